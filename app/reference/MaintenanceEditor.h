#pragma once

#include "app/screenkit/RecordScreen.h"

#include <functional>

namespace Corbalt {
class CDataObject;
class WagerRemover;
}

namespace Corbalt::Reference {

// What sets one record editor apart from the others on the shared frame.
struct EditorRules
{
    QString noun;          // "team": the toolbar tips, the questions and the prompts
    QString kind;          // "Team": the titles of the problem and the closing boxes
    QString deleteNote;    // the second paragraph of the delete question
    int helpContext = 0;
    int minimumHeightTwips = 0; // 0: the height the window opened at
    bool repaintOnToolbar = true;
    bool busyWhileDeleting = false;
};

// The frame of the maintenance editors (a sport, a team): a record screen whose record class
// reports through its events. New disables "New" (the new-record state), a save makes the row
// an existing one and refreshes the browser, undo reads the row of the record key again, delete
// asks with the record's note and closes. The toolbar commits the field being typed in before
// any command, and no error of a command leaves its slot: it is shown and the editor stays open.
class MaintenanceEditor : public ScreenKit::RecordScreen
{
    Q_OBJECT

public:
    MaintenanceEditor(const EditorRules &rules, QWidget *parent = nullptr);
    ~MaintenanceEditor() override;

    // The program's flag that quiets list handlers while code fills them; a flag of the
    // editor's own when not given.
    void SetLoadingFlag(bool *loading) { m_loading = loading ? loading : &m_ownLoading; }
    bool Loading() const { return *m_loading; }
    // A delete happened (the book is packed at exit).
    void SetOnRecordsDeleted(std::function<void()> deleted) { m_onRecordsDeleted = std::move(deleted); }
    // The wager book, through which a delete takes the wagers on the record (not owned).
    void SetWagerRemover(WagerRemover *remover);

    qint32 RecordKey() const { return m_lRecordKey; }
    // The Editable column of the row on screen, read as a number: only 1 is editable.
    bool RowEditable();

    void LoadControls() override;

protected:
    // The record class behind the editor and its steps.
    virtual CDataObject &Record() = 0;
    virtual const CDataObject &Record() const = 0;
    virtual QString KeyColumn() const = 0;
    virtual void ReadRow(qint32 key) = 0;  // Get of one row
    virtual void ReadNewRow() = 0;         // Get of a new row
    virtual bool SaveRow() = 0;            // the class's Save
    virtual void DeleteRow(qint32 key) = 0;
    // The browser after a save (reload, the saved row made current) and after a delete.
    virtual void RefreshBrowserAfterSave() {}
    virtual void RefreshBrowserAfterDelete() {}
    // Which fields may be typed in, after the controls are bound.
    virtual void EnableFields() {}
    virtual void SetToolbarState() = 0;
    // The prompt when no field has one of its own.
    virtual QString DefaultPrompt() const = 0;

    // Add and Get of the public entry points.
    void AddRecord();
    void GetRecord(qint32 key);
    void RefreshPrompt(const QString &fieldPrompt = QString());
    void SetRecordKey(qint32 key) { m_lRecordKey = key; }
    bool ButtonEnabled(const QString &key) const;
    void EnableButton(const QString &key, bool enabled);
    const EditorRules &Rules() const { return m_rules; }
    void recordsDeleted();

    Platform::Recordset &Row() override;
    bool SaveRecord() override;
    void UndoChanges() override;
    void NewRecord() override;
    void DeleteRecord() override;
    int HelpContext() const override { return m_rules.helpContext; }
    bool RecordChanged() const override;
    bool SaveBeforeClose() override;
    void ToolbarClick(const QString &key) override;
    void showEvent(QShowEvent *event) override;

    // Connects the record's events to the frame's answers; the constructor of a subclass calls
    // it once its record exists.
    void ConnectRecordEvents();

private:
    void afterSave();

    EditorRules m_rules;
    qint32 m_lRecordKey = 0;
    bool m_ownLoading = false;
    bool *m_loading = &m_ownLoading; // not owned when the program's
    std::function<void()> m_onRecordsDeleted;
};

} // namespace Corbalt::Reference
