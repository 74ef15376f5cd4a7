/*
 * Drives the life of an editor for one record: read a row, fill the controls, then save, undo,
 * start a new row or delete. Subclasses supply the record and the single steps through virtuals
 * such as ReadRow, SaveRow and SetToolbarState, and the frame fixes their order. A save is
 * answered in two places: SaveRecord shows a thrown error, while the record's RecordSaveComplete
 * event leads to afterSave, which takes the key and refreshes the browser. The state they share is
 * m_lRecordKey: undo reads that row again and delete passes it to DeleteRow.
 */
#include "app/reference/MaintenanceEditor.h"

#include "app/reference/MaintenanceHelpers.h"
#include "app/screenkit/DeleteFailure.h"
#include "app/screenkit/MessageTexts.h"
#include "app/screenkit/ScopedGuards.h"
#include "business/datacore/CDataObject.h"
#include "common/PromptService.h"
#include "common/widgets/Twips.h"

#include <QApplication>
#include <QLayout>
#include <QToolButton>

namespace Corbalt::Reference {

MaintenanceEditor::MaintenanceEditor(const EditorRules &rules, QWidget *parent)
    : RecordScreen(rules.kind, parent)
    , m_rules(rules)
{
    SetQuestionKind(rules.noun);
    AddRecordToolButtons(rules.noun);
}

MaintenanceEditor::~MaintenanceEditor() = default;

// Record() is pure virtual in this class, so the base constructor cannot make these connections
// itself. A second call would connect again and run each handler twice for one event.
void MaintenanceEditor::ConnectRecordEvents()
{
    CDataObject &record = Record();
    connect(&record, &CDataObject::BeforeRecordAdd, this, [this](short &) {
        EnableButton(QStringLiteral("New"), false);
        RefreshPrompt();
    });
    connect(&record, &CDataObject::RecordSaveComplete, this, [this] { afterSave(); });
    connect(&record, &CDataObject::RecordInvalid, this, [this](QStringList &errors) { ShowInvalid(errors); });
}

Platform::Recordset &MaintenanceEditor::Row()
{
    return Record().rstData();
}

// A key that has no button reads as disabled.
bool MaintenanceEditor::ButtonEnabled(const QString &key) const
{
    const QToolButton *button = ToolButton(key);
    return button && button->isEnabled();
}

void MaintenanceEditor::EnableButton(const QString &key, bool enabled)
{
    if (QToolButton *button = ToolButton(key))
        button->setEnabled(enabled);
}

bool MaintenanceEditor::RowEditable()
{
    try {
        // The tests for a current row come before the read of the column. No row, or a read that
        // throws, counts as not editable.
        const Platform::Recordset &row = Row();
        if (!row.IsOpen() || row.IsEOF() || row.IsBOF())
            return false;
        return IsEditable(row.Value(QStringLiteral("Editable")));
    } catch (const CorbaltError &) {
        return false;
    }
}

void MaintenanceEditor::RefreshPrompt(const QString &fieldPrompt)
{
    SetStatusPrompt(fieldPrompt.trimmed().isEmpty() ? DefaultPrompt() : fieldPrompt);
    RefreshDate();
}

void MaintenanceEditor::LoadControls()
{
    {
        // The flag is held only while the base class fills the controls. Fields, toolbar and
        // prompt are set after the inner block ends, when the controls already hold the new row.
        ScreenKit::FlagGuard loading(*m_loading);
        RecordScreen::LoadControls();
    }
    EnableFields();
    SetToolbarState();
    RefreshPrompt();
}

// Leaves m_lRecordKey alone, so after New it is still the key of the record shown before, and undo
// goes back to that one. Errors pass to the caller; NewRecord shows them.
void MaintenanceEditor::AddRecord()
{
    ReadNewRow();
    LoadControls();
}

void MaintenanceEditor::GetRecord(qint32 key)
{
    m_lRecordKey = key;
    ReadRow(key);
    LoadControls();
}

void MaintenanceEditor::afterSave()
{
    try {
        // The key is taken before the browser refresh, so that a subclass can find the saved row
        // through RecordKey(). If the read throws, the former key stays and the steps below still
        // run.
        m_lRecordKey = KeyValue(Row().Value(KeyColumn()));
    } catch (const CorbaltError &) {
    }
    RefreshBrowserAfterSave();
    EnableButton(QStringLiteral("New"), true);
    SetToolbarState();
    RefreshPrompt();
}

bool MaintenanceEditor::SaveRecord()
{
    try {
        return SaveRow();
    } catch (const CorbaltError &e) {
        Prompts().Show(e.Description(), MsgBox::Exclamation, e.Source());
        return false;
    }
}

bool MaintenanceEditor::SaveBeforeClose()
{
    // A refused or failed save keeps the editor open with the row as typed.
    return SaveRecord();
}

bool MaintenanceEditor::RecordChanged() const
{
    return Record().DataChanged();
}

void MaintenanceEditor::UndoChanges()
{
    // Key 0 stands for no record: there is no row to read back, so the user is only told so.
    if (m_lRecordKey != 0) {
        EnableButton(QStringLiteral("New"), true);
        try {
            ReadRow(m_lRecordKey);
            LoadControls();
        } catch (const CorbaltError &e) {
            ShowCriticalError(e);
        }
    } else {
        Prompts().Show(QStringLiteral("Nothing to undo."), MsgBox::Information, QStringLiteral("Nothing To Undo"));
    }
    RefreshPrompt();
}

void MaintenanceEditor::NewRecord()
{
    try {
        AddRecord();
    } catch (const CorbaltError &e) {
        ShowCriticalError(e);
    }
}

void MaintenanceEditor::SetWagerRemover(WagerRemover *remover)
{
    Record().SetWagerRemover(remover);
}

void MaintenanceEditor::recordsDeleted()
{
    if (m_onRecordsDeleted)
        m_onRecordsDeleted();
}

void MaintenanceEditor::DeleteRecord()
{
    const QString question = QStringLiteral("Are you sure you want to delete this %1?").arg(m_rules.noun) +
                             ScreenKit::kCrLf + ScreenKit::kCrLf + m_rules.deleteNote;
    // The wording is read inside ConfirmDelete, so a failure to read it is shown there and ends
    // the delete before DeleteRow is reached.
    if (!ConfirmDelete([&] { return Record().DeleteQuestion(m_lRecordKey, question); }))
        return;
    try {
        // Stays empty unless the rules ask for a busy cursor. It belongs to the outer try block,
        // so it also covers the browser refresh but not the closing of the window.
        std::optional<ScreenKit::BusyCursor> busy;
        if (m_rules.busyWhileDeleting)
            busy.emplace();
        try {
            DeleteRow(m_lRecordKey);
        } catch (...) {
            if (busy)
                busy->release();
            throw;
        }
        recordsDeleted();
        RefreshBrowserAfterDelete();
    } catch (const CorbaltError &e) {
        ScreenKit::ShowDeleteFailure(e, QStringLiteral("Delete"));
        return;
    }
    // The row is gone: closing asks nothing about it.
    Record().rstData() = Platform::Recordset();
    close();
}

void MaintenanceEditor::ToolbarClick(const QString &key)
{
    if (m_rules.repaintOnToolbar)
        repaint();
    // The toolbar takes no focus: the field being typed in is written first, so no typed value
    // is lost; the save itself copies nothing more.
    if (QWidget *focus = QApplication::focusWidget(); focus && isAncestorOf(focus))
        Commit(focus);
    if (key == QLatin1String("Save"))
        SaveRecord();
    else if (key == QLatin1String("Undo"))
        UndoChanges();
    else if (key == QLatin1String("New"))
        NewRecord();
    else if (key == QLatin1String("Delete"))
        DeleteRecord();
    else
        RecordScreen::ToolbarClick(key);
}

void MaintenanceEditor::showEvent(QShowEvent *event)
{
    RecordScreen::showEvent(event);
    // A fixed least height replaces the opening height, but never below what the layout needs.
    if (m_rules.minimumHeightTwips > 0) {
        // The larger of the two wins: a rule that comes to 300 pixels with a layout that needs 340
        // gives 340.
        const int least = Widgets::TwipsToPixelsY(m_rules.minimumHeightTwips, this);
        const int layoutLeast = layout() ? layout()->minimumSize().height() : 0;
        setMinimumHeight(std::max(least, layoutLeast));
    }
}

} // namespace Corbalt::Reference
