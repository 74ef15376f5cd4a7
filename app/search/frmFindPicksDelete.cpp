// The wager search's deletions (the current row's wager, the wagers in the grid, the whole book),
// its four exports and its print.

#include "app/search/frmFindPicks.h"

#include "app/screenkit/DeleteFailure.h"

#include "app/screenkit/MessageTexts.h"
#include "app/screenkit/ScopedGuards.h"
#include "business/datacore/WriteGuard.h"
#include "common/Conversion.h"
#include "common/PromptService.h"
#include "common/Variant.h"
#include "platform/grid/DataGrid.h"

#include <QSet>

namespace Corbalt::Search {

using ScreenKit::kCrLf;

namespace {

// Bound as references to the write guard's own names, so this screen asks for a right under the
// same text the guard holds.
const QString &kDeleteWagers = WriteGuard::kDeleteWagersRight;
const QString &kDeleteBeforeStart = WriteGuard::kDeleteBeforeStartRight;
const QString &kFullMaintenance = WriteGuard::kFullMaintenanceRight;
const QString kSearchPrintTitle = QStringLiteral("Wagers");
const QString kSearchExportName = QStringLiteral("Payouts");
// The grid's money format without its comma: an amount of 1250 gets no separator after the 1.
const QString kMoneyWithoutSeparators = QStringLiteral("$######0.#0");

// Goes through text so that one helper serves both a recordset value and a grid cell's edit data.
// mnuDelete takes a result of 0 as no wager.
qint32 wholeNumber(const QVariant &value)
{
    return static_cast<qint32>(Conv::Val(Variant::TrimmedText(value)));
}

// Any answer but Yes counts as a refusal, and the callers then return before anything is deleted.
bool confirmed(const QString &question)
{
    return Prompts().Show(question, MsgBox::YesNo | MsgBox::Exclamation, QStringLiteral("Warning")) == MsgBox::Yes;
}

} // namespace

// Without a permission callback the answer is true for whatever is asked. The argument may hold
// one right or, as in mnuDelete, two joined by an asterisk.
bool frmFindPicks::hasPermission(const QString &functions) const
{
    return !m_context.permissions || m_context.permissions(functions);
}

// The extra text follows the first sentence directly, so callers that have one start it with a
// line break; an empty string adds nothing.
void frmFindPicks::accessDenied(const QString &extraText)
{
    if (m_context.showAccessDenied) {
        m_context.showAccessDenied(extraText);
        return;
    }
    Prompts().Show(QStringLiteral("You do not have the necessary permissions to perform this function. ") + extraText +
                       kCrLf + kCrLf + QStringLiteral("Please contact the sportsbook manager for assistance."),
                   MsgBox::Critical, QStringLiteral("Access Denied"));
}

void frmFindPicks::showDeleteError(const CorbaltError &e)
{
    ScreenKit::ShowDeleteFailure(e, QStringLiteral("Delete Wager"));
}

// Compares by the text of the entry screen's ID panel. "Wager ID", a line break and "1234" is cut
// down to "1234", which matches wager 1234. A panel with nothing left after the caption shows no
// saved wager and matches none.
bool frmFindPicks::entryShowsWager(qint32 wagerID) const
{
    if (!m_entry)
        return false;
    QString shown = m_entry->panWagerID();
    shown.remove(QStringLiteral("Wager ID"));
    shown = shown.trimmed(); // the line break after the caption
    return !shown.isEmpty() && shown == QString::number(wagerID);
}

// The refusals come first, in the order right, begun games, player alias; the clerk is asked to
// confirm only a wager that has passed them. An error raised on the way, by a check or by the
// delete itself, ends in the same failure message.
void frmFindPicks::mnuDelete()
{
    if (!hasRows() || m_grdSearch->CurrentRow() < 0)
        return;
    const Platform::Recordset &rst = m_oWager->rstData();
    const qint32 wagerID = wholeNumber(rst.Value(QStringLiteral("Wager ID")));
    if (wagerID == 0)
        return;
    try {
        if (!hasPermission(kDeleteWagers + QLatin1Char('*') + kDeleteBeforeStart)) {
            accessDenied(QString());
            return;
        }
        // The before-start limit applies when three things hold together: the login has that
        // right, the installation is multi-user, and access is not full. In a single-user
        // installation the value is false even for a login with the right.
        const bool heldToStart = hasPermission(kDeleteBeforeStart) && m_context.multiUser && !m_context.fullAccess;
        const qint16 period = static_cast<qint16>(wholeNumber(rst.Value(QStringLiteral("Period"))));
        const QString begunText =
            kCrLf + QStringLiteral("You are not allowed to delete wagers that contain games that have begun.");
        // Tested before the question, so the clerk is not asked about a wager that would then be
        // refused.
        if (heldToStart && m_oWager->DeleteRefusedBeforeGameStart(nullptr, wagerID, period)) {
            accessDenied(begunText);
            return;
        }
        if (m_context.userMatchesPlayer &&
            !m_context.userMatchesPlayer(wholeNumber(rst.Value(QStringLiteral("PlayerID"))), -99)) {
            accessDenied(kCrLf +
                         QStringLiteral("You are not allowed to delete wagers where the player alias does not match "
                                        "your login ID (") +
                         (m_context.userName ? m_context.userName() : QString()) + QLatin1Char(')'));
            return;
        }
        // The question names the wager's result and what was paid on it, which the delete moves
        // to the player's debit/credit.
        if (!confirmed(m_oWager->DeleteQuestion({wagerID}, QStringLiteral("Are you sure you want to delete Wager ID %1?")
                                                               .arg(wagerID))))
            return;
        // Asked again inside the delete: the wager may have been graded while the clerk answered.
        if (heldToStart) {
            // A false result means the wager was refused at this second test. The return below
            // must stay, or a refused wager would go on to the unconditional delete.
            if (!m_oWager->DeleteBeforeGameStart(nullptr, wagerID, period))
                accessDenied(begunText);
            return;
        }
        // Reached only by logins that are not held to the game start.
        m_oWager->Delete(wagerID);
    } catch (const CorbaltError &e) {
        showDeleteError(e);
    }
}

// While the grid's wagers are deleted together this does nothing: mnuDeleteAllInGrid reports the
// deletion and clears the entry screen itself, once, instead of searching again for each wager.
void frmFindPicks::oWager_RecordDeleteComplete()
{
    if (bDeletingWagers)
        return;
    if (m_context.onRecordsDeleted)
        m_context.onRecordsDeleted();
    // The grid still holds the deleted wager's row until the search below.
    const qint32 wagerID = wholeNumber(m_oWager->rstData().Value(QStringLiteral("Wager ID")));
    // The entry screen is emptied only if it shows the deleted wager; another wager the clerk has
    // open there stays.
    if (bFromPicks && entryShowsWager(wagerID))
        m_entry->NewWager(false, QString());
    mnuSearch();
}

void frmFindPicks::mnuDeleteAllInGrid()
{
    if (m_grdSearch->RowCount() == 0)
        return;
    // The before-start right alone is not enough here, because this path does not test the wagers
    // one by one for begun games.
    if (!hasPermission(kDeleteWagers)) {
        accessDenied(QString());
        return;
    }
    // The rows the grid shows, after its filter and in its order.
    QList<qint32> wagerIDs;
    // A set, so each player is checked once: 40 rows of 3 players lead to at most 3 calls below.
    QSet<qint32> players;
    const Platform::RecordsetModel *model = m_grdSearch->model();
    // Looked up by name because PlayerID is among the hidden columns and has no fixed position in
    // the Column list.
    const int wagerColumn = model->ColumnIndex(QStringLiteral("Wager ID"));
    const int playerColumn = model->ColumnIndex(QStringLiteral("PlayerID"));
    for (int row = 0; row < m_grdSearch->RowCount(); ++row) {
        wagerIDs << wholeNumber(model->index(row, wagerColumn).data(Qt::EditRole));
        players.insert(wholeNumber(model->index(row, playerColumn).data(Qt::EditRole)));
    }
    // A login tied to a player deletes his own wagers only, as a single deletion does.
    if (m_context.userMatchesPlayer) {
        // One player who does not match refuses the whole command before anything is deleted, so
        // the grid's wagers are never deleted in part for this reason.
        for (const qint32 player : players) {
            if (!m_context.userMatchesPlayer(player, -99)) {
                accessDenied(kCrLf +
                             QStringLiteral("You are not allowed to delete wagers where the player alias does not "
                                            "match your login ID (") +
                             (m_context.userName ? m_context.userName() : QString()) + QLatin1Char(')'));
                return;
            }
        }
    }
    try {
        if (!confirmed(m_oWager->DeleteQuestion(
                wagerIDs, QStringLiteral("Are you sure you want to delete all wagers in the grid from your sportsbook?"))))
            return;
        ScreenKit::BusyCursor busy;
        // Lives to the end of the try block, on an exception too, so oWager_RecordDeleteComplete
        // stays quiet during the deletion and the clearing.
        const ScreenKit::FlagGuard deleting(bDeletingWagers);
        m_oWager->DeleteWagers(wagerIDs);
        if (m_context.onRecordsDeleted)
            m_context.onRecordsDeleted();
        // Works from the IDs gathered earlier, not from the grid. The entry screen shows one wager
        // at most, so the first match ends the loop.
        for (const qint32 wagerID : wagerIDs) {
            if (bFromPicks && entryShowsWager(wagerID)) {
                m_entry->NewWager(false, QString());
                break;
            }
        }
        busy.release();
        // Ends with Clear, not with a new search as a single deletion does.
        mnuClear();
    } catch (const CorbaltError &e) {
        showDeleteError(e);
    }
}

void frmFindPicks::mnuDeleteAll()
{
    // The whole book with its payments: as weighty as restoring a backup.
    if (!hasPermission(kDeleteWagers) || !hasPermission(kFullMaintenance)) {
        accessDenied(QString());
        return;
    }
    if (!confirmed(QStringLiteral("Are you sure you want to delete all wagers from your sportsbook?") + kCrLf + kCrLf +
                   QStringLiteral("Note: This will also delete player debits/credits and payment history.")))
        return;
    try {
        ScreenKit::BusyCursor busy;
        m_oWager->DeleteAll();
        if (m_context.onRecordsDeleted)
            m_context.onRecordsDeleted();
        // No comparison of IDs is needed: whatever wager the entry screen shows has just been
        // deleted, whether or not the search was opened from there.
        if (m_entry)
            m_entry->NewWager(false, QString());
        busy.release();
        mnuClear();
    } catch (const CorbaltError &e) {
        showDeleteError(e);
    }
}

// ---- Exports and printing ---------------------------------------------------------------------------

void frmFindPicks::exportGrid(ScreenKit::ExportKind kind)
{
    // The money columns without thousands separators in the comma-delimited file only.
    Platform::GridExportFormats commaFormats;
    // A thousands separator, as in $1,250.00, is the same character that parts the fields of a
    // comma-delimited file.
    for (const char *caption : {"Wager Amt", "Wager Payout", "Total Payout"})
        commaFormats.insert(QLatin1String(caption), kMoneyWithoutSeparators);
    ScreenKit::ExportGridCommand(this, *m_grdSearch, kind, kSearchExportName, commaFormats, m_exportDialog);
}

// The four commands differ only in the kind they pass; file name, formats and save dialog are
// settled in exportGrid.
void frmFindPicks::mnuExcel() { exportGrid(ScreenKit::ExportKind::Excel); }
void frmFindPicks::mnuTabDelimitted() { exportGrid(ScreenKit::ExportKind::TabDelimited); }
void frmFindPicks::mnuCommaDelimitted() { exportGrid(ScreenKit::ExportKind::CommaDelimited); }
void frmFindPicks::mnuHTML() { exportGrid(ScreenKit::ExportKind::Html); }

void frmFindPicks::mnuPrint()
{
    ScreenKit::PrintGridCommand(this, *m_grdSearch, kSearchPrintTitle, m_pageSetup);
}

} // namespace Corbalt::Search
