#pragma once

#include <QColor>
#include <QDate>
#include <QPointer>
#include <QVariant>
#include <QWidget>

class QLineEdit;
class QToolButton;

namespace Corbalt::Controls {

class frmDate;

// A text box for one date, typed in free form (month first: "010205", "1/2/05", "12/25") or
// picked from the drop-down calendar of the button at its right end. The control keeps a stored
// date (or none) beside the visible text: typing updates the stored date whenever the text reads
// as one; leaving the text box commits it, showing the date in DataFormat or putting the last
// good date back. Moving the focus to a control that causes validation first assigns the text to
// Value, and restores the value from before the edit when the text is not a date.
//
// A widget that receives the focus causes validation unless its dynamic property
// kCausesValidation is false (the CausesValidation setting).
class DatePicker : public QWidget
{
    Q_OBJECT

public:
    enum CalPos : int { Above = 0, Below = 1 };
    static constexpr const char *kCausesValidation = "CausesValidation";
    static constexpr const char *kDefaultFormat = "MM/DD/YYYY";

    explicit DatePicker(QWidget *parent = nullptr);
    ~DatePicker() override;

    bool AllowNull() const { return m_allowNull; }
    // Turning it off while no date is held sets today's date.
    void SetAllowNull(bool allow);
    QString DataField() const { return m_dataField; }
    void SetDataField(const QString &name);
    QString DataTable() const { return m_dataTable; }
    void SetDataTable(const QString &name);
    bool Enabled() const { return m_enabled; }
    void SetEnabled(bool enabled);
    QString Text() const;
    // A text that reads as a date is rewritten "mm/dd/yyyy" first; then it is committed.
    void SetText(const QString &text);
    // Null when no date is held, else the date (QDate); never the zero date.
    QVariant Value() const;
    // Null or 0 clears the date; a date, date text or date serial sets it and raises Change.
    // Text that is not a date (empty text included) throws CorbaltError 13 and changes nothing.
    void SetValue(const QVariant &value);
    QString DataFormat() const { return m_format; }
    // A blank format becomes kDefaultFormat; the text is shown again in the new format.
    void SetDataFormat(const QString &format);
    QColor ForeColor() const;
    void SetForeColor(const QColor &colour);
    QColor BackColor() const;
    void SetBackColor(const QColor &colour);
    // Stored for the host; the calendar opens below the control unless the screen has no room.
    CalPos CalendarPosition() const { return m_position; }
    void SetCalendarPosition(CalPos position) { m_position = position; }
    bool Locked() const;
    void SetLocked(bool locked); // read-only text and no button

    QLineEdit *textBox() const { return m_text; }
    QToolButton *button() const { return m_button; }
    // The calendar window of the process while one is open, else null.
    static frmDate *OpenCalendar();

    QSize sizeHint() const override;

signals:
    void TextChange();
    void Change();
    void ButtonClick();
    // A persisted property changed ("AllowNull", "Value", ...), for a designer.
    void PropertyChanged(const QString &name);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    friend class frmDate;

    bool HasDate() const;
    QDate Today() const;
    QString Formatted(const QDate &date) const;
    void TextChanged();
    void UpdateDateFromText();
    void CommitText();
    void ValidateText();
    void ShowCalendar();
    void Layout();

    QLineEdit *m_text;     // owned by this widget
    QToolButton *m_button; // owned by this widget
    bool m_allowNull = true;
    QString m_dataField;
    QString m_dataTable;
    bool m_enabled = true;
    QString m_format = QString::fromLatin1(kDefaultFormat);
    CalPos m_position = Below;
    QDate m_date;       // null: no date held
    QVariant m_saved;   // Value when the current edit began; Null when no edit is under way
};

} // namespace Corbalt::Controls
