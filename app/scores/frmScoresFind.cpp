// The scores screen's team search, the game time texts of the print, the commit of pending
// entries and closing.

#include "app/players/PayoutsLinks.h"
#include "app/scores/ScoresLayout.h"
#include "app/scores/frmScores.h"
#include "app/wagercommands/frmTeamSearch.h"
#include "business/tickets/LineTexts.h"
#include "common/Conversion.h"
#include "common/CorbaltError.h"
#include "common/PromptService.h"
#include "controls/winscroll/WinScroll.h"
#include "platform/pickcontrols/XBLinesScore.h"
#include "platform/pickcontrols/XBOddsScore.h"

#include <QApplication>
#include <QLabel>
#include <QToolButton>

namespace Corbalt::Scores {

namespace {

constexpr qint32 kFoundColour = 0xC0E0FF; // light orange

} // namespace

int frmScores::runDialog(QDialog &dialog)
{
    return m_context.runDialog ? m_context.runDialog(dialog) : dialog.exec();
}

void frmScores::LocateTeam()
{
    QToolButton *findTeam = m_tools.value(QStringLiteral("FindTeam"));
    if (!findTeam || !findTeam->isEnabled())
        return;
    try {
        const bool games = iBoard == kBoardGames;
        WagerCommands::frmTeamSearch search(this);
        search.ShowSport = false;
        const int count = m_oSchedules->Count();
        search.InitArray(qint16(games ? 2 * count : count));
        for (auto &item : *m_oSchedules) {
            const CSchedule &game = *item;
            const auto scheduleID = qint32(game.Number(QStringLiteral("ScheduleID")));
            if (games) {
                search.AddRow(qint32(game.Number(QStringLiteral("AwayTeamID"))), game.Text(QStringLiteral("Away Team")),
                              scheduleID, QString(), QString());
                search.AddRow(qint32(game.Number(QStringLiteral("HomeTeamID"))), game.Text(QStringLiteral("Home Team")),
                              scheduleID, QString(), QString());
            } else {
                search.AddRow(qint32(game.Number(QStringLiteral("EntityID"))), game.Text(QStringLiteral("Entity")),
                              scheduleID, QString(), QString());
            }
        }
        search.FormatGrid();
        runDialog(search);
        if (search.Team.isEmpty())
            return; // cancelled

        const int board = shownPage();
        int current = 1;
        if (m_lblPage[board]->isVisibleTo(this)) {
            QString caption = m_lblPage[board]->text();
            caption.remove(QStringLiteral("Page "));
            current = int(Conv::Val(caption.left(caption.toUpper().indexOf(QLatin1String("OF")))));
        }
        int position = 0;
        bool away = false;
        int n = 0;
        for (auto &item : *m_oSchedules) {
            ++n;
            const CSchedule &game = *item;
            if (qint32(game.Number(QStringLiteral("ScheduleID"))) != search.ScheduleID)
                continue;
            if (games) {
                away = qint32(game.Number(QStringLiteral("AwayTeamID"))) == search.TeamID;
                if (!away && qint32(game.Number(QStringLiteral("HomeTeamID"))) != search.TeamID)
                    continue;
            } else if (qint32(game.Number(QStringLiteral("EntityID"))) != search.TeamID) {
                continue;
            }
            position = n;
            break;
        }
        if (position == 0) {
            Prompts().Show(QStringLiteral("Could not find team: ") + search.Team, MsgBox::OKOnly + MsgBox::Exclamation,
                           QStringLiteral("Team Not Found"));
            return;
        }
        const int page = position / iRowsPerPage + (position % iRowsPerPage != 0 ? 1 : 0);
        const int row = position % iRowsPerPage == 0 ? iRowsPerPage : position % iRowsPerPage;
        for (int p = current; p > page; --p)
            hlPrev_Click(iBoard);
        for (int p = current; p < page; ++p)
            hlNext_Click(iBoard);
        if (m_vsrScroll->Visible())
            m_vsrScroll->SetValue((row - 1) * iRowHeight);
        if (games) {
            if (Platform::XBLinesScore *shown = LinesRow(row)) {
                if (away)
                    shown->SetAwayBackColor(kFoundColour);
                else
                    shown->SetHomeBackColor(kFoundColour);
            }
        } else if (Platform::XBOddsScore *shown = OddsRow(row)) {
            shown->SetEntityBackColor(kFoundColour);
        }
        repaint();
    } catch (const CorbaltError &) {
        // The search ends without a message.
    }
}

void frmScores::GameDateTimeText(const QString &sGameDate, const QString &sGameTime, QString &sDateText,
                                 QString &sTimeText)
{
    // The tickets' conversion: a time marked "ET" becomes the computer's time of that moment,
    // the date following it across midnight; other times print as stored.
    Tickets::FormatGameTime(sGameDate, sGameTime, sDateText, sTimeText);
}

void frmScores::ValidateAllControls()
{
    // The boxes of the screen write nothing on leaving them; only the score being typed on a row
    // of the games board has yet to reach its record.
    if (iBoard == kBoardGames)
        CommitAllEntries();
}

void frmScores::Form_QueryUnload(int &Cancel, int UnloadMode)
{
    if (UnloadMode == 0 || bExitRequested)
        ValidateAllControls();
    bTrackChanges = true;
    const ScreenKit::ChangesOutcome outcome = askToSaveScores([this] {
        const ScreenKit::FlagGuard quiet(bTrackChanges, false); // asked here, not by RecordChanged
        return m_oSchedules->DataChanged();
    });
    if (!ScreenKit::MayClose(outcome)) {
        // The save offered failed: the screen stays open with the unsaved scores.
        bTrackChanges = true;
        bExitRequested = false;
        Cancel = 1;
    }
}

void frmScores::Form_Unload()
{
    ScreenKit::BusyCursor busy;
    m_oSchedules->Clear();
    // The wheel and the keys came through the application's filter.
    qApp->removeEventFilter(this);
    // A payouts screen left hidden by its return to this one goes with it.
    if (Players::PayoutsRefresh *payouts = PayoutsScreen())
        payouts->CloseForScores();
    m_payouts.clear();
    // Rows made at run time go; row 1 of each board stays.
    while (m_linesRows.size() > 1)
        delete m_linesRows.takeLast();
    while (m_oddsRows.size() > 1)
        delete m_oddsRows.takeLast();
    m_rowsOnPage = std::min(m_rowsOnPage, 1);
}

} // namespace Corbalt::Scores
