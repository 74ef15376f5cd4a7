#pragma once

#include "platform/recordset/Connection.h"

#include <QColor>
#include <QIcon>
#include <QWidget>

class QLineEdit;
class QToolButton;

namespace Corbalt::Controls {

class frmLookup;
class LookupQuery;

// A text box for choosing one row of a table by its display text, with a button that opens the
// search window. While the user types, the box either completes the text with the first row
// whose display text begins with it (AutoComplete, '*' and '?' as wildcards; a trailing wildcard
// waits for the search window) or checks it for an exact match. Value is the chosen row's key,
// -1 when none; Valid tells whether the last lookup found a row. Texts compare without regard to
// case. The host names the table and columns (checked against the schema catalogue) and hands
// over the connection; a lookup that fails shows "Lookup Error" and leaves the box usable.
class Lookup : public QWidget
{
    Q_OBJECT

public:
    enum LookupPos : int { Above = 0, Below = 1 };
    static constexpr int kMinimumFormHeight = 1300; // twips

    explicit Lookup(QWidget *parent = nullptr);
    ~Lookup() override;

    Platform::Connection ActiveConnection() const { return m_connection; }
    void SetActiveConnection(const Platform::Connection &connection) { m_connection = connection; }
    QIcon Picture() const { return m_picture; }
    void SetPicture(const QIcon &picture);
    // Kept for the host; tables are always those of the connection's database.
    QString Database() const { return m_database; }
    void SetDatabase(const QString &name) { m_database = name; }
    int FormWidth() const { return m_formWidth; } // twips
    void SetFormWidth(int twips);
    int FormHeight() const { return m_formHeight; } // twips
    void SetFormHeight(int twips);                  // below kMinimumFormHeight stores the minimum
    bool FilterBar() const { return m_filterBar; }
    void SetFilterBar(bool show);
    bool AutoComplete() const { return m_autoComplete; }
    void SetAutoComplete(bool complete);
    bool Valid() const { return m_valid; }
    QString LookupTable() const { return m_table; }
    void SetLookupTable(const QString &table);
    QString LookupResultListFields() const { return m_resultList; }
    void SetLookupResultListFields(const QString &list);
    QString LookupField() const { return m_field; }
    void SetLookupField(const QString &field);
    QString LookupIDField() const { return m_idField; }
    void SetLookupIDField(const QString &field);
    QString LookupIDFieldFK() const { return m_fkField; }
    void SetLookupIDFieldFK(const QString &field);
    int LookupIDFieldFKValue() const { return m_fkValue; } // 0: no filter
    void SetLookupIDFieldFKValue(int value);
    QString DataField() const { return m_dataField; }
    void SetDataField(const QString &name);
    QString DataTable() const { return m_dataTable; }
    void SetDataTable(const QString &name);
    bool Enabled() const { return m_enabled; }
    void SetEnabled(bool enabled);
    // The text as the user left the box, or as it stood after Text or Value was set.
    QString EnteredText() const { return m_entered; }
    QString Text() const;
    void SetText(const QString &text); // completes it, then raises Change
    int Value() const { return m_value; }
    void SetValue(int value); // shows the row's text (or none), then raises Change
    QColor ForeColor() const;
    void SetForeColor(const QColor &colour);
    QColor BackColor() const;
    void SetBackColor(const QColor &colour);
    LookupPos LookupPosition() const { return m_position; }
    void SetLookupPosition(LookupPos position);
    bool FullLookup() const { return m_fullLookup; }
    void SetFullLookup(bool full) { m_fullLookup = full; }
    bool Locked() const;
    void SetLocked(bool locked); // read-only text and no button

    QLineEdit *textBox() const { return m_text; }
    QToolButton *button() const { return m_button; }
    // The search window of the process while one is open, else null.
    static frmLookup *OpenSearchWindow();

    // The checked statements for the current settings (throws as LookupQuery does).
    LookupQuery Query() const;
    // Shows a failed lookup's error box: "Lookup Error", its number and description.
    static void ShowLookupError(const std::exception &error);

    QSize sizeHint() const override;

signals:
    void TextChange();
    void Change();
    void ButtonClick();
    void ValidChange();
    // A persisted property changed ("LookupTable", "Value", ...), for a designer.
    void PropertyChanged(const QString &name);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void SetValid(bool valid);
    void AutoCompleteLookup();
    void ExactMatchLookup();
    void LookupTextByID();
    void KeyReleased(int key);
    // The keys pressed in the text box and not yet released there. A release whose press went to
    // another window (the Return that closed an error box) is no keystroke in the box.
    QList<int> m_keysDown;
    void OpenSearch();
    void Layout();

    Platform::Connection m_connection;
    QLineEdit *m_text;     // owned by this widget
    QToolButton *m_button; // owned by this widget
    QIcon m_picture;
    QString m_database;
    int m_formWidth = 4710;
    int m_formHeight = 3675;
    bool m_filterBar = false;
    bool m_autoComplete = true;
    bool m_valid = false;
    QString m_table;
    QString m_resultList;
    QString m_field;
    QString m_idField;
    QString m_fkField;
    int m_fkValue = 0;
    QString m_dataField;
    QString m_dataTable;
    bool m_enabled = true;
    QString m_entered;
    int m_value = -1;
    LookupPos m_position = Below;
    bool m_fullLookup = false;
};

} // namespace Corbalt::Controls
