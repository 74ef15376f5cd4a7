#pragma once

#include <QFrame>
#include <QHash>
#include <QString>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace Corbalt::Platform {

// What the lines screen's two entry rows share: text cells by their record column, shown labels,
// check boxes and the history button, each placed in twips on a row of fixed height. A cell's
// event is raised after the row holds its new text; a check box set from code raises its click as
// the clerk's does, a text set from code raises nothing.
class EntryRow : public QFrame
{
    Q_OBJECT

public:
    static constexpr qint32 kNoRecord = -9999; // LinesOddsID of a row bound to no record

    int Index() const { return m_index; }

    // Texts by record column (a cell's, or a shown label's); "" for a column the row has not.
    QString Text(const QString &dataField) const;
    void SetText(const QString &dataField, const QString &text);
    bool HasCell(const QString &dataField) const { return m_cells.contains(dataField); }
    QLineEdit *Cell(const QString &dataField) const { return m_cells.value(dataField); }

    qint32 ScheduleID() const { return m_scheduleID; }
    void SetScheduleID(qint32 id) { m_scheduleID = id; }
    qint32 LinesOddsID() const { return m_linesOddsID; }
    void SetLinesOddsID(qint32 id) { m_linesOddsID = id; }
    bool ApplyVig() const { return m_applyVig; }
    void SetApplyVig(bool on);
    QString BetStyle() const { return m_betStyle; }
    void SetBetStyle(const QString &style);
    qint16 Inactive() const { return m_inactive; }
    void SetInactive(qint16 value) { setCheck(m_inactiveBox, m_inactive, value); }
    // Colours as the host gives them (BGR, as stored).
    qint32 BackColor() const { return m_backColor; }
    void SetBackColor(qint32 bgr);

    // Finishes the entry being typed: a cell whose text differs from the row's raises its event.
    void ValidateEntry();

signals:
    // The ...Validate family: the cell of dataField was left with a new text, already in the row.
    // Cancel keeps the focus in the cell.
    void CellValidate(int index, const QString &dataField, bool &cancel);
    void InactiveClick(int index, const QString &dataField);
    void HistoryClick(int index);

protected:
    EntryRow(int index, int rowHeightTwips, QWidget *parent);

    QLineEdit *addCell(const QString &dataField, int left, int top, int width);
    QLabel *addLabel(const QString &dataField, int left, int top, int width);
    QCheckBox *addCheck(const QString &name, int left, int width);
    void addHistory(int left, int width);
    void setCheck(QCheckBox *box, qint16 &value, qint16 to);
    // A shown label's own background (BGR), as a side of the row is highlighted.
    void setLabelColour(const QString &dataField, qint32 bgr);
    // Which cells show for the row's settings.
    virtual void arrange() = 0;
    void place(QWidget *widget, int left, int top, int width, int height);

    QCheckBox *m_inactiveBox = nullptr;
    qint16 m_inactive = 0;

private:
    void commit(const QString &dataField);

    int m_index;
    int m_rowHeight;
    QHash<QString, QLineEdit *> m_cells;
    QHash<QString, QLabel *> m_labels;
    QHash<QString, QString> m_texts;
    qint32 m_scheduleID = 0;
    qint32 m_linesOddsID = kNoRecord;
    bool m_applyVig = false;
    QString m_betStyle;
    qint32 m_backColor = 0xE0E0E0;
};

} // namespace Corbalt::Platform
