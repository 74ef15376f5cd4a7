#pragma once

#include <functional>
#include <optional>

#include "app/screenkit/KeyedStatusBar.h"
#include "business/datacore/ListBox.h"
#include "common/CorbaltError.h"
#include "platform/recordset/Recordset.h"

#include <QMap>
#include <QString>
#include <QStringList>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QToolBar;
class QToolButton;

namespace Corbalt::Controls {
class DatePicker;
class Lookup;
} // namespace Corbalt::Controls

namespace Corbalt::Platform {
class DataGrid;
}

namespace Corbalt::ScreenKit {

// A screen's toolbar button, keyed by its caption: reached by its key and the mouse, not by Tab
// (the window opens in its first field and Tab walks the fields).
QToolButton *AddKeyedToolButton(QToolBar *toolbar, const QString &key, const QString &toolTip, const QIcon &icon);

// A combo box as the box a lookup Get fills: the entries' texts with their keys as item data.
class ComboListBox final : public ListBox
{
public:
    explicit ComboListBox(QComboBox &combo)
        : m_combo(combo)
    {
    }
    void Clear() override;
    void AddItem(const QString &text) override;
    int ListCount() const override;
    void SetItemData(int index, qint32 data) override;

private:
    QComboBox &m_combo;
};

// The screens that edit one record: text boxes, combo boxes, check boxes, lookups (the column
// holds the chosen row's key) and date boxes bound to the columns of the record's current row
// (the txtData, cboData, chkData, luData and dtData arrays, by index), and grids of the record's
// child rows (grdData). LoadControls fills them from the row; each control's check routine writes
// it back into the row when the user leaves it, and code that changes a control commits it by
// calling the routine; nothing reaches the database before the record's save. The child grids
// show again after LoadControls and after a save. The window sees every key first: Enter and
// Ctrl+S save, Ctrl+Z undo, Ctrl+N new, Ctrl+D delete (each only while its toolbar button is
// enabled), Ctrl+H help, Esc and Ctrl+Q close. The toolbar is reached by those keys and the mouse,
// not by Tab: the window opens with the focus in its first field. It opens at the size its layout
// asks for, at least its design size (SetDesignSize). Closing commits the controls and, when the
// record changed, asks whether to save it.
class RecordScreen : public QWidget
{
    Q_OBJECT

public:
    // kind names the record in the messages: "Problem Saving <kind> Information".
    explicit RecordScreen(const QString &kind, QWidget *parent = nullptr);
    ~RecordScreen() override;

    // What the "About" button and the help (button, Ctrl+H) open; nothing when not given.
    void SetOnAbout(std::function<void()> about) { m_onAbout = std::move(about); }
    void SetOnHelp(std::function<void(int)> help) { m_onHelp = std::move(help); }

    QLineEdit *txtData(int index) const { return m_txt.value(index); }
    QComboBox *cboData(int index) const { return m_cbo.value(index); }
    QCheckBox *chkData(int index) const { return m_chk.value(index); }
    Controls::Lookup *luData(int index) const { return m_lu.value(index); }
    Controls::DatePicker *dtData(int index) const { return m_dt.value(index); }
    Platform::DataGrid *grdData(int index) const { return m_grd.value(index); }
    QToolButton *ToolButton(const QString &key) const { return m_tools.value(key); }
    // The status bar: the panels "Prompt" (the room left) and "Date" (centred); a screen adds
    // its own by key.
    KeyedStatusBar &StatusBar() const { return *m_stbStatus; }
    QString StatusPrompt() const;
    QString StatusDate() const;

    // Fills every bound control from the current row of Row(); a control whose column is
    // missing or whose value cannot be shown is skipped or emptied. A check box whose value
    // changes runs its click rule, as a user's click would.
    virtual void LoadControls();
    // The check routine of every bound control, in index order per array.
    void ValidateAllControls();

    // The check routines: write the control into the row. A failure is shown (WriteFailed).
    virtual void txtData_Validate(int index);
    virtual void cboData_Validate(int index);
    virtual void chkData_Validate(int index);
    // A lookup writes its row's key, null when it has none; a date box its date or null.
    virtual void luData_Validate(int index);
    virtual void dtData_Validate(int index);
    // Every child grid shows its rows again (after the rows were read or written).
    void RefreshChildGrids();
    // A user's click of a check box (after its state changed).
    virtual void chkData_Click(int index) { (void)index; }

    // The standard record messages: the problems of a refused save, and the close question.
    void ShowInvalid(const QStringList &errors) const;
    QString ChangedQuestion() const;

    // Runs the window modal until it closes (a window opened from a list).
    void ShowModal();

protected:
    // A box the user may not type in looks it: the window's colour instead of white.
    static void PaintBox(QWidget *box, bool enabled);
    // The password boxes follow the "prompt for password" box: open and kept equal while it is
    // checked, emptied (and written back) otherwise. Gives the text to verify against.
    QString SyncPasswordBoxes(int password, int verify, bool required);
    enum class Action { Save, Undo, New, Delete, Help, Close };

    // The row the controls are bound to; closed or without a current row: nothing is loaded or
    // written.
    virtual Platform::Recordset &Row() = 0;
    // The screen's commands. SaveRecord answers whether the record was saved.
    virtual bool SaveRecord() = 0;
    virtual void UndoChanges() = 0;
    virtual void NewRecord() {}
    virtual void DeleteRecord() {}
    // The help page of the screen; ShowHelp hands it to the help given by SetOnHelp.
    virtual int HelpContext() const { return 0; }
    virtual void ShowHelp()
    {
        if (m_onHelp)
            m_onHelp(HelpContext());
    }
    // Whether the record has edits not yet saved.
    virtual bool RecordChanged() const = 0;
    // A save asked for by the close question; false keeps the window open.
    virtual bool SaveBeforeClose() { return SaveRecord(); }
    // Runs first when the window is asked to close; false refuses the close without the question.
    virtual bool CanClose() { return true; }
    // Runs after the close question, whatever its outcome (closing: whether the window closes).
    virtual void AfterCloseQuestion(bool closing) { (void)closing; }
    // The toolbar's buttons, by key.
    virtual void ToolbarClick(const QString &key);
    // A control could not be written into the row.
    virtual void WriteFailed(const CorbaltError &e);
    // A key the window did not take; true when the screen took it.
    virtual bool ScreenKey(QObject *watched, QKeyEvent *event)
    {
        (void)watched;
        (void)event;
        return false;
    }
    // A bound text box gained or lost the focus.
    virtual void TextFocus(int index, bool in, Qt::FocusReason reason)
    {
        (void)index;
        (void)in;
        (void)reason;
    }

    // Building the window: a bound control per array index, its column the data field. A keyed
    // combo box stores its entry's item data; any other stores its text.
    QLineEdit *AddText(int index, const QString &column, QWidget *parent);
    QComboBox *AddCombo(int index, const QString &column, bool editable, bool keyed, QWidget *parent);
    QCheckBox *AddCheck(int index, const QString &column, const QString &caption, QWidget *parent);
    // The screen sets the lookup's table, fields and connection.
    Controls::Lookup *AddLookup(int index, const QString &column, QWidget *parent);
    Controls::DatePicker *AddDate(int index, const QString &column, QWidget *parent);
    // A grid of child rows; SetChildRows hands it the rows. A recordset's copies share its rows,
    // so reading the same recordset again needs no second hand-over.
    Platform::DataGrid *AddChildGrid(int index, QWidget *parent);
    void SetChildRows(int index, const Platform::Recordset &rows);
    QToolButton *AddToolButton(const QString &key, const QString &toolTip, const QIcon &icon);
    // The toolbar of a screen that edits one kind of record: Save, Undo, New, Delete, About, Help
    // and Exit, the tips naming the record ("Save role info (Ctrl+S)", "Add a role (Ctrl+N)").
    void AddRecordToolButtons(const QString &noun);
    // Call after the controls are built: every key of the window passes the screen first.
    void WatchKeys();
    // The least size the window opens at, in twips; the layout may ask for more.
    void SetDesignSize(QSize twips);
    // The field that gets the focus when the window opens: the first of the Tab chain.
    QWidget *FirstField() const;
    // The kind as the close question writes it ("The user information has changed.").
    void SetQuestionKind(const QString &kind) { m_questionKind = kind; }
    void SetStatusPrompt(const QString &text);
    // The Date panel: today, "  December 14, 2026  ".
    void RefreshDate();
    void Act(Action action);
    // Commits a control whose value code has changed.
    void Commit(QWidget *control);
    QString ColumnOf(const QWidget *control) const;
    int IndexOf(const QWidget *control) const;

    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;

    QToolBar *m_tlbSearch = nullptr;
    KeyedStatusBar *m_stbStatus = nullptr;
    QWidget *m_body = nullptr; // the screen's controls go here

private:
    std::function<void()> m_onAbout;
    std::function<void(int)> m_onHelp;
    void loadText(int index, QLineEdit *box);
    void loadCombo(int index, QComboBox *box);
    void loadCheck(int index, QCheckBox *box);
    void loadLookup(Controls::Lookup *box);
    void loadDate(Controls::DatePicker *box);
    bool hasCurrentRow();
    // Writes what value gives into the control's column (nothing for nullopt); a refused value
    // goes to WriteFailed.
    void writeColumn(const QWidget *box, const std::function<std::optional<QVariant>()> &value);
    // The bound control a widget belongs to: itself, or the lookup or date box whose text box
    // it is; null for any other.
    QWidget *boundControl(QWidget *widget) const;

    QString m_kind;
    QString m_questionKind;
    QMap<int, QLineEdit *> m_txt;
    QMap<int, QComboBox *> m_cbo;
    QMap<int, QCheckBox *> m_chk;
    QMap<int, Controls::Lookup *> m_lu;
    QMap<int, Controls::DatePicker *> m_dt;
    QMap<int, Platform::DataGrid *> m_grd;
    QMap<QString, QToolButton *> m_tools;
    bool m_sized = false;
};

} // namespace Corbalt::ScreenKit
