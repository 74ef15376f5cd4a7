/*
 * Runs the final scores screen: it shows one page of a schedule collection at a time in reused row
 * widgets and writes what is entered there back into the same records. A row keeps only its game's
 * ID, so the row handlers look the record up again in m_oSchedules before they write. A board load
 * sets iBoard, iFirstRow, m_rowsOnPage and bBoardLoaded, and the refresh, resize and commit steps
 * rely on them. Loading() is raised while code changes marks, so that the mark handlers do not
 * treat those changes as clicks.
 */
#include "app/scores/frmScores.h"

#include "app/scores/ScoresLayout.h"
#include "app/scores/ScoresScreenParts.h"
#include "app/screenkit/KeyedStatusBar.h"
#include "app/screenkit/MessageTexts.h"
#include "app/screenkit/RecordScreen.h"
#include "app/screenkit/SeasonDateBar.h"
#include "app/screenkit/ScopedGuards.h"
#include "app/screenkit/CloseQuestion.h"
#include "app/screenkit/WindowKeys.h"
#include "app/screenkit/WindowPlacement.h"
#include "app/screenkit/BoardPaging.h"
#include "business/datacore/CAppConfig.h"
#include "business/datacore/CField.h"
#include "business/datacore/WriteGuard.h"
#include "business/datacore/modCorbalt.h"
#include "common/Clock.h"
#include "common/Conversion.h"
#include "common/CorbaltError.h"
#include "common/PromptService.h"
#include "common/Variant.h"
#include "common/widgets/Twips.h"
#include "controls/hyperlink/HyperlinkLabel.h"
#include "controls/winscroll/WinScroll.h"
#include "platform/pickcontrols/XBLinesScore.h"
#include "platform/pickcontrols/XBOddsScore.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QScrollArea>
#include <QToolBar>
#include <QToolButton>
#include <QWheelEvent>

#include <algorithm>

namespace Corbalt::Scores {

namespace {

constexpr qint32 kEmptyRow = Platform::EntryRow::kNoRecord;

// A missing field gives an empty text. A value that is no date passes through as its own text
// instead of being dropped, and Null becomes empty.
QString dateText(const CField *field)
{
    if (!field)
        return {};
    const QVariant value = field->Value();
    if (Conv::IsDate(value))
        return Conv::CDate(value).date().toString(QStringLiteral("MM/dd/yyyy"));
    return ScoreText(value);
}

} // namespace

// Commands are matched by the key's text, and an unknown key does nothing beyond the validation.
// FormKey sends several shortcuts through here as well, so button and shortcut act alike. "Find"
// opens the payouts; the team search is "FindTeam".
void frmScores::runTool(const QString &key)
{
    repaint();
    // The toolbar takes no focus: the score being typed is written to its game first, so that no
    // command works on what was there before it.
    ValidateAllControls();
    if (key == QLatin1String("Save")) {
        SaveScores();
    } else if (key == QLatin1String("Undo")) {
        UndoChanges();
    } else if (key == QLatin1String("FindTeam")) {
        LocateTeam();
    } else if (key == QLatin1String("Find")) {
        ShowPayouts();
    } else if (key == QLatin1String("Print")) {
        PrintScores();
    } else if (key == QLatin1String("Web")) {
        DownloadScores();
    } else if (key == QLatin1String("About")) {
        if (m_context.showAbout)
            m_context.showAbout();
    } else if (key == QLatin1String("Help")) {
        if (m_context.showHelp)
            m_context.showHelp(kHelpContext);
    } else if (key == QLatin1String("Exit")) {
        close();
    }
}

void frmScores::showFailure(const CorbaltError &e)
{
    Prompts().Show(QStringLiteral("The following error has occurred:") + ScreenKit::kCrLf + ScreenKit::kCrLf + e.Description(),
                   MsgBox::Critical, ErrorTitle(e));
}

// ---- Opening and layout ------------------------------------------------------------------------

void frmScores::Form_Load()
{
    // Both collections get their connection before the first read, which is the season list below.
    m_oSeason->SetActiveConnection(m_context.connection);
    m_oSchedules->SetActiveConnection(m_context.connection);
    LoadScoresSettings();
    {
        // The guard covers both the filling and the reset to -1, so that neither counts as the
        // user choosing a season. It drops at the end of the block.
        ScreenKit::FlagGuard loading(Loading());
        ScreenKit::ComboListBox seasons(*m_cboData[0]);
        m_oSeason->GetSeasons(0, &seasons, false, true, false, false, false);
        m_cboData[0]->setCurrentIndex(-1);
    }
    UpdateStatusBar(QString());
    ArrangeBoard();
    ShowBoard(2);
    ScreenKit::FillWorkAreaHeight(*this);
    // Arranged a second time because the call before it changes the window's height, and the
    // number of visible rows follows from that height.
    ArrangeBoard();
    m_cboData[0]->setFocus();
}

void frmScores::LoadScoresSettings()
{
    m_scrollWidth = 235;
    lSeasonID = 0;
    sDateOrWeek.clear();
    iPeriod = 0;
    sBetStyle.clear();
    bWeeks = false;
    // With no board, DefaultPrompt falls through to the season prompt, CommitAllEntries does
    // nothing and resizeEvent leaves the rows alone.
    iBoard = kNoBoard;
    bBoardLoaded = bTrackChanges = bSelectionRestored = bExitRequested = false;
    iRowHeight = kGamesRowHeight;
    iOddsRowHeight = kPropositionsRowHeight;
    // Positions in the schedule count from 1: the first page is 1 to 35, the second starts at 36.
    iFirstRow = 1;
    iLastRow = kRowsPerPage;
    iRowsPerPage = kRowsPerPage;
    CAppConfig config;
    config.SetActiveConnection(m_context.connection);
    // A missing setting gives an empty code; a present one is held in upper case.
    sBookCode = config.GetValue(QStringLiteral("CorbaltCode"), QString()).toUpper();
}

void frmScores::ArrangeBoard()
{
    // iVisibleRows is both input and result, so the previous count feeds the next layout.
    // ResetBoardScroll and resizeEvent multiply it by the row height to get the window's height:
    // 10 rows of 810 make 8100.
    iVisibleRows = layoutPages(kGamesRowHeight, iOddsRowHeight, iVisibleRows);
}

void frmScores::fitOuter(int i)
{
    // Page 1 is measured in proposition rows and page 0 in game rows. Geometry is applied only
    // when fitWindow reports true.
    if (fitWindow(i, i == 1 ? iOddsRowHeight : kGamesRowHeight))
        applyGeometry(i);
}

void frmScores::ShowBoard(int iWhich)
{
    // Only 1 selects the propositions page; any other value, such as the 2 passed by callers, lays
    // out page 0. The bar, 235 wide, has to end inside the frame: 7655 + 235 = 7890 of 7930 for
    // games, 4650 + 235 = 4885 of 4930 for propositions. applyScroll places the bar at
    // m_scrollLeft, so this must run before a page is loaded.
    if (iWhich == 1) {
        m_outerWidth[1] = 4495;
        m_frameWidth[1] = 4930;
        m_scrollLeft = 4650;
    } else {
        m_outerWidth[0] = 7490;
        m_frameWidth[0] = 7930;
        m_scrollLeft = 7655;
    }
    applyGeometry(iWhich == 1 ? 1 : 0);
    update();
}

void frmScores::Form_Activate()
{
    focusRows();
}

void frmScores::Form_Click()
{
    m_mvGameDate->hide();
}

void frmScores::SetWebButton()
{
    QToolButton *web = m_tools.value(QStringLiteral("Web"));
    // Disabled first, so that each way out below, an early return, a date that cannot be read or
    // an error, leaves the button off.
    web->setEnabled(false);
    if (sBetStyle == kFuture)
        return;
    try {
        QDate reference;
        if (bWeeks) {
            // A board of weeks has no single date, so the latest valid game date is taken. This
            // early date is only the floor that real game dates replace.
            reference = QDate(1900, 1, 1);
            for (auto &game : *m_oSchedules) {
                const QDate day = GameDateOf(dateText(game->Fields().Item(QStringLiteral("GameDate"))));
                if (day.isValid() && day > reference)
                    reference = day;
            }
        } else {
            reference = QDate::fromString(ScreenKit::DateOrWeekOf(*m_cboData[1], m_cboData[1]->currentIndex()),
                                          QStringLiteral("MM/dd/yyyy"));
        }
        // fromString gives an invalid date for text of another form, and the && then skips the
        // call. Otherwise the answer of DownloadFromWeb alone decides whether the button is
        // enabled.
        if (reference.isValid() && m_oSchedules->DownloadFromWeb(lSeasonID, reference, true))
            web->setEnabled(true);
    } catch (const CorbaltError &) {
        // The button stays disabled.
    }
}

void frmScores::ClearBoard()
{
    try {
        const int i = shownPage();
        // The rows are hidden before their games are taken away, so the page is not seen half
        // cleared.
        m_picInner[i]->hide();
        fitOuter(i);
        m_vsrScroll->SetVisible(false);
        ShowLoadingSchedule();
        ShowPageLinks(1);
        // A board that is already cleared skips the read and the row loops; only the notice, bar
        // and links are set again.
        if (bBoardLoaded) {
            m_oSchedules->GetScheduleForDate(-1, Clock::Now().date().toString(QStringLiteral("MM/dd/yyyy")), false, 0,
                                             false, false);
            // Each row widget is emptied, including those beyond the current page. With kEmptyRow
            // as ID, a late event from a row returns early instead of looking for a game that is
            // gone.
            for (Platform::XBLinesScore *row : std::as_const(m_linesRows))
                row->SetScheduleID(kEmptyRow);
            for (Platform::XBOddsScore *row : std::as_const(m_oddsRows))
                row->SetScheduleID(kEmptyRow);
            bBoardLoaded = false;
            m_oSchedules->Clear();
            update();
        }
    } catch (const CorbaltError &) {
        // Clearing goes on as far as it can; the next load reads the schedule again.
        bBoardLoaded = false;
        m_oSchedules->Clear();
    }
}

// ---- Payouts -----------------------------------------------------------------------------------

void frmScores::ShowPayouts()
{
    // With no permissions callback set, access is allowed; the callback can only take it away.
    const bool allowed = !m_context.permissions || m_context.permissions(WriteGuard::kPaymentsRights);
    if (!allowed) {
        if (m_context.showAccessDenied)
            m_context.showAccessDenied(QString());
        return;
    }
    bTrackChanges = true;
    CheckForChanges();
    // When CheckForChanges leaves this flag set, the move to the payouts is dropped. The flag is
    // cleared here so that it does not stop the next attempt as well.
    if (bSelectionRestored) {
        bSelectionRestored = false;
        bTrackChanges = true;
        return;
    }
    bTrackChanges = true;
    ScreenKit::Navigation *navigation = m_context.navigation;
    if (!navigation || !navigation->CanShowScreen(ScreenKit::Navigation::Screen::Payouts))
        return;
    const bool shown = navigation->ShowScreen(
        ScreenKit::Navigation::Screen::Payouts,
        [this](QWidget &payouts) {
            payouts.setProperty("bCalledFromScores", true);
            // Runs with the payouts widget in hand, so that this screen marks it as called from
            // here and keeps hold of it through SetPayoutsScreen.
            SetPayoutsScreen(&payouts);
        },
        [self = QPointer<frmScores>(this)] {
            // A payouts screen closed by this one's own closing brings nothing back.
            if (!self || self->m_closed)
                return;
            self->show();
            self->raise();
        });
    // This screen hides only when the payouts did show; otherwise the user would be left with
    // neither.
    if (shown)
        hide();
    update();
    QCoreApplication::processEvents();
}

// ---- Status bar --------------------------------------------------------------------------------

void frmScores::UpdateStatusBar(const QString &sPrompt)
{
    showStatus(sPrompt, DefaultPrompt(iBoard), *m_oSchedules);
}

// ---- The board ---------------------------------------------------------------------------------

CFields &frmScores::scoreRecordOf(CSchedule &game)
{
    // Picks the record that holds the scores: the game's own fields for the full game, else the
    // period's record. A missing period record throws, so callers get a usable reference without a
    // null test but must be ready to catch.
    if (iPeriod == 0)
        return game.Fields();
    CPeriodScores &scores = game.PeriodScores();
    CPeriodScore *score = scores.Item(QString::number(scores.Period()));
    if (!score)
        throw CorbaltError(modCorbalt::kReadFailed, QStringLiteral("Period Scores"),
                           QStringLiteral("The game has no score record for period %1.").arg(iPeriod));
    return score->Fields();
}

void frmScores::fillLinesRow(Platform::XBLinesScore &row, CSchedule &game, int position)
{
    // A field the record lacks reads as a null value, which ScoreText turns into an empty score
    // and ScoreFlag into 0.
    const auto value = [](CFields &fields, const char *name) {
        const CField *field = fields.Item(QLatin1String(name));
        return field ? field->Value() : QVariant();
    };
    row.SetScheduleID(qint32(game.Number(QStringLiteral("ScheduleID"))));
    row.SetText(QStringLiteral("GameDate"), dateText(game.Fields().Item(QStringLiteral("GameDate"))));
    row.SetText(QStringLiteral("GameTime"), game.Text(QStringLiteral("GameTime")));
    row.SetText(QStringLiteral("AwayTeam"), game.Text(QStringLiteral("Away Team")));
    row.SetAwayTeamID(qint32(game.Number(QStringLiteral("AwayTeamID"))));
    row.SetText(QStringLiteral("HomeTeam"), game.Text(QStringLiteral("Home Team")));
    row.SetHomeTeamID(qint32(game.Number(QStringLiteral("HomeTeamID"))));
    try {
        CFields &scores = scoreRecordOf(game);
        row.SetAwayScore(ScoreText(value(scores, "AwayScore")));
        row.SetHomeScore(ScoreText(value(scores, "HomeScore")));
        row.SetPostponed(ScoreFlag(value(scores, "Postponed")));
        row.SetIgnoreWeb(ScoreFlag(value(scores, "IgnoreWeb")));
    } catch (const CorbaltError &) {
        // A game without its period's record keeps what the row showed, as the load skips what it cannot read.
    }
    // This mark is read from the game itself, not from the score record, because it concerns the
    // full game only. xbLinesScore_NotRegGameClick writes it to the same place.
    if (iPeriod == 0)
        row.SetNotRegGame(ScoreFlag(value(game.Fields(), "NotRegGame")));
    row.SetAllowNotRegGame(AllowsNotRegGame(m_cboData[0]->currentText(), iPeriod));
    // The colour follows the position in the whole list, not the row on the page: the first row of
    // page two is coloured as position 36.
    row.SetBackColor(ScreenKit::RowColour(position));
}

void frmScores::fillOddsRow(Platform::XBOddsScore &row, CSchedule &game, int position)
{
    // Propositions keep both marks in their own fields; no period record is involved, so nothing
    // here goes through scoreRecordOf.
    const CField *winner = game.Fields().Item(QStringLiteral("PropWinner"));
    const CField *postponed = game.Fields().Item(QStringLiteral("Postponed"));
    row.SetScheduleID(qint32(game.Number(QStringLiteral("ScheduleID"))));
    row.SetText(QStringLiteral("GameDate"), dateText(game.Fields().Item(QStringLiteral("GameDate"))));
    row.SetText(QStringLiteral("Entity"), game.Text(QStringLiteral("Entity")));
    row.SetEntityID(qint32(game.Number(QStringLiteral("EntityID"))));
    row.SetPropWinner(ScoreFlag(winner ? winner->Value() : QVariant()));
    row.SetPostponed(ScoreFlag(postponed ? postponed->Value() : QVariant()));
    row.SetBackColor(ScreenKit::RowColour(position));
}

void frmScores::applyScroll(int i, int rows)
{
    // BoardScrollOf may shrink the window to a short page, and the result is stored as the new
    // outer height: 3 game rows cut it to 2430. The stored height is also the next call's limit,
    // so it must be put back to full size before another page is measured, as resizeEvent does.
    const BoardScroll scroll = BoardScrollOf(rows, i == 1 ? kPropositionsRowHeight : kGamesRowHeight, m_outerHeight[i]);
    m_innerHeight[i] = scroll.innerHeight;
    m_outerHeight[i] = scroll.outerHeight;
    applyGeometry(i);
    if (scroll.barVisible) {
        // Range and place are set before the bar is made visible, so that it does not appear with
        // the values of the page before.
        m_vsrScroll->SetMax(scroll.barMax);
        placeTwips(m_scrollHost, m_scrollLeft, scroll.barTop, m_scrollWidth, scroll.barHeight);
        m_vsrScroll->setGeometry(m_scrollHost->rect());
        m_scrollHost->raise();
    }
    m_vsrScroll->SetVisible(scroll.barVisible);
}

void frmScores::LoadLinesScores()
{
    ScreenKit::BusyCursor busy;
    // Row height and board are set before ResetBoardScroll, which computes the full window height
    // from iRowHeight. In the other order the height of the board shown before would be used.
    iRowHeight = kGamesRowHeight;
    iBoard = kBoardGames;
    ResetBoardScroll();
    const int count = m_oSchedules->Count();
    // With nothing to show, the rows of both boards are hidden. m_rowsOnPage becomes 0, so neither
    // CommitAllEntries nor resizeEvent works on rows left from an earlier page.
    if (count == 0) {
        for (Platform::XBLinesScore *row : std::as_const(m_linesRows))
            row->hide();
        for (Platform::XBOddsScore *row : std::as_const(m_oddsRows))
            row->hide();
        m_rowsOnPage = 0;
        ShowNoSchedule();
        return;
    }
    if (!bBoardLoaded)
        ShowLoadingSchedule();
    // A period with fewer games than the page's first row shows its last page.
    iFirstRow = ScreenKit::FirstRowWithin(iFirstRow, iRowsPerPage, count);
    iLastRow = SetPageNavigation(count);
    int k = 0;
    // position runs through the schedule and k through the page: on the second page, position 36
    // fills row 1. Item with an int looks up by position, unlike gameOf, which passes a text key.
    for (int position = iFirstRow; position <= iLastRow; ++position) {
        CSchedule *game = m_oSchedules->Item(position);
        if (!game)
            break;
        Platform::XBLinesScore *row = linesRow(++k);
        fillLinesRow(*row, *game, position);
        row->show();
    }
    m_rowsOnPage = k;
    // Rows of a longer page before stay hidden, out of the Tab order, and hold no game.
    for (int r = k + 1; r <= m_linesRows.size(); ++r) {
        m_linesRows.at(r - 1)->hide();
        m_linesRows.at(r - 1)->SetScheduleID(kEmptyRow);
    }
    // Takes k, the number of rows really filled, which is smaller than the planned page when the
    // loop stopped at a missing game.
    applyScroll(0, k);
    ShowPageLinks(0);
    m_picInner[0]->show();
    m_lblLoadingSchedule[0]->hide();
    update();
    // From here on a refresh works from the records in memory instead of reading the schedule
    // again.
    bBoardLoaded = true;
    focusRows();
}

void frmScores::LoadOddsScores()
{
    ScreenKit::BusyCursor busy;
    // As on the games board, these come before ResetBoardScroll, here with rows of 570 instead of
    // 810.
    iRowHeight = kPropositionsRowHeight;
    iBoard = kBoardPropositions;
    ResetBoardScroll();
    const int count = m_oSchedules->Count();
    if (count == 0) {
        for (Platform::XBLinesScore *row : std::as_const(m_linesRows))
            row->hide();
        for (Platform::XBOddsScore *row : std::as_const(m_oddsRows))
            row->hide();
        m_rowsOnPage = 0;
        ShowNoSchedule();
        return;
    }
    if (!bBoardLoaded)
        ShowLoadingSchedule();
    iFirstRow = ScreenKit::FirstRowWithin(iFirstRow, iRowsPerPage, count);
    iLastRow = SetPageNavigation(count);
    int k = 0;
    bool postponed = false;
    for (int position = iFirstRow; position <= iLastRow; ++position) {
        CSchedule *game = m_oSchedules->Item(position);
        if (!game)
            break;
        Platform::XBOddsScore *row = oddsRow(++k);
        fillOddsRow(*row, *game, position);
        // One postponed proposition on the page is enough to tick the box, since the mark stands
        // for the whole event.
        postponed = postponed || row->Postponed() == 1;
        row->show();
    }
    m_rowsOnPage = k;
    for (int r = k + 1; r <= m_oddsRows.size(); ++r) {
        m_oddsRows.at(r - 1)->hide();
        m_oddsRows.at(r - 1)->SetScheduleID(kEmptyRow);
    }
    // Comes after the loop because a change of the box walks through the records and row widgets,
    // which should all be filled by then.
    setEventPostponed(postponed);
    applyScroll(1, k);
    ShowPageLinks(0);
    m_picInner[1]->show();
    m_lblLoadingSchedule[1]->hide();
    update();
    bBoardLoaded = true;
    focusRows();
}

// When the box already has this state, setChecked changes nothing and the click handling does not
// run, so a load or refresh that agrees with the box rewrites no record.
void frmScores::setEventPostponed(bool postponed)
{
    // A change of the box's state runs its click handling, which rewrites every proposition.
    m_chkOddsPostponed->setChecked(postponed);
}

// Updates the scores and marks of the rows on screen in place, without changing the page, the
// scroll position or the row order. The schedule is read again only when the board is not loaded;
// otherwise the records in memory, with their unsaved changes, are the source.
void frmScores::RefreshLinesScores()
{
    try {
        if (!bBoardLoaded)
            m_oSchedules->GetScheduleForDate(lSeasonID, sDateOrWeek, false, iPeriod, false, iPeriod == 0);
        {
            ScreenKit::FlagGuard loading(Loading());
            // A shown row is found by its game; rows the page does not use hold none.
            QHash<qint32, Platform::XBLinesScore *> shown;
            // Bounded by both the page's row count and the number of widgets. Rows are numbered
            // from 1, the list from 0.
            for (int r = 1; r <= m_rowsOnPage && r <= m_linesRows.size(); ++r)
                shown.insert(m_linesRows.at(r - 1)->ScheduleID(), m_linesRows.at(r - 1));
            for (auto &game : *m_oSchedules) {
                // A game on another page is not in the table; value() then gives a null pointer
                // and the game is skipped.
                Platform::XBLinesScore *row = shown.value(qint32(game->Number(QStringLiteral("ScheduleID"))));
                if (!row)
                    continue;
                // A missing period record ends the whole refresh with a message, whereas
                // fillLinesRow passes over it and goes on with the next row.
                CFields &scores = scoreRecordOf(*game);
                const auto value = [&scores](const char *name) {
                    const CField *field = scores.Item(QLatin1String(name));
                    return field ? field->Value() : QVariant();
                };
                row->SetAwayScore(ScoreText(value("AwayScore")));
                row->SetHomeScore(ScoreText(value("HomeScore")));
                row->SetPostponed(ScoreFlag(value("Postponed")));
                row->SetIgnoreWeb(ScoreFlag(value("IgnoreWeb")));
                if (iPeriod == 0) {
                    const CField *mark = game->Fields().Item(QStringLiteral("NotRegGame"));
                    row->SetNotRegGame(ScoreFlag(mark ? mark->Value() : QVariant()));
                }
            }
        }
        update();
        bBoardLoaded = true;
        focusRows();
    } catch (const CorbaltError &e) {
        showFailure(e);
    }
}

// The counterpart for propositions, always read with period 0. xbOddsScore_PropWinnerClick calls
// it to bring the visible rows in line after it has changed other records.
void frmScores::RefreshOddsScores()
{
    try {
        if (!bBoardLoaded)
            m_oSchedules->GetScheduleForDate(lSeasonID, sDateOrWeek, false, 0, false, false);
        bool postponed = false;
        {
            ScreenKit::FlagGuard loading(Loading());
            QHash<qint32, Platform::XBOddsScore *> shown;
            for (int r = 1; r <= m_rowsOnPage && r <= m_oddsRows.size(); ++r)
                shown.insert(m_oddsRows.at(r - 1)->ScheduleID(), m_oddsRows.at(r - 1));
            for (auto &game : *m_oSchedules) {
                Platform::XBOddsScore *row = shown.value(qint32(game->Number(QStringLiteral("ScheduleID"))));
                if (!row)
                    continue;
                const CField *winner = game->Fields().Item(QStringLiteral("PropWinner"));
                const CField *mark = game->Fields().Item(QStringLiteral("Postponed"));
                row->SetPropWinner(ScoreFlag(winner ? winner->Value() : QVariant()));
                row->SetPostponed(ScoreFlag(mark ? mark->Value() : QVariant()));
                postponed = postponed || row->Postponed() == 1;
            }
        }
        // Called after the Loading guard above has ended; the box's handler raises its own guard
        // while it sets the rows.
        setEventPostponed(postponed);
        update();
        bBoardLoaded = true;
        focusRows();
    } catch (const CorbaltError &e) {
        showFailure(e);
    }
}

// ---- Paging ------------------------------------------------------------------------------------

int frmScores::SetPageNavigation(int count)
{
    // The returned number is the position of the page's last row, which both loads use as the end
    // of their loop.
    return setPageLinks(shownPage(), iFirstRow, iRowsPerPage, count);
}

void frmScores::ShowPageLinks(int flag)
{
    showPageLinks(flag != 0);
}

// Moves back one page, from row 36 to row 1. The range is not checked here: the load passes
// iFirstRow through FirstRowWithin before using it. Index names the board, 0 for games and 1 for
// propositions.
void frmScores::hlPrev_Click(int Index)
{
    iFirstRow -= iRowsPerPage;
    if (Index == 0)
        LoadLinesScores();
    else if (Index == 1)
        LoadOddsScores();
}

void frmScores::hlNext_Click(int Index)
{
    // The same one-page step forward, from 1 to 36, again left to the load to bring within the
    // list.
    iFirstRow += iRowsPerPage;
    if (Index == 0)
        LoadLinesScores();
    else if (Index == 1)
        LoadOddsScores();
}

void frmScores::ResetBoardScroll()
{
    // Passes the full height of the visible rows, for example 10 rows of 570 make 5700, rather
    // than the height a short page may have left.
    resetRowsScroll(shownPage(), iRowHeight, iVisibleRows * iRowHeight);
}

void frmScores::ShowLinesBoard()
{
    m_fra[1]->hide();
    m_fra[0]->show();
    // The postponed box speaks for a whole event of propositions; on the games board each row has
    // its own mark.
    m_chkOddsPostponed->hide();
    ShowBoard(2);
    update();
}

void frmScores::ShowOddsBoard()
{
    m_fra[0]->hide();
    m_fra[1]->show();
    m_chkOddsPostponed->show();
    // Sets the narrower widths and the bar's place for page 1, which applyScroll uses when the
    // propositions are loaded.
    ShowBoard(1);
    update();
}

void frmScores::ShowLoadingSchedule()
{
    // The two notices exclude each other: each is shown only after the other has been hidden.
    HideNoSchedule();
    showNotice(m_lblLoadingSchedule[shownPage()]);
}

void frmScores::ShowNoSchedule()
{
    HideLoadingSchedule();
    showNotice(m_lblNoSchedule[shownPage()]);
}

void frmScores::HideLoadingSchedule()
{
    m_lblLoadingSchedule[shownPage()]->hide();
    update();
}

void frmScores::HideNoSchedule()
{
    m_lblNoSchedule[shownPage()]->hide();
}

// ---- Row events --------------------------------------------------------------------------------

CSchedule *frmScores::gameOf(qint32 scheduleID)
{
    // An empty row has no game, so callers get null without a lookup. Null also has to be expected
    // for an ID the schedule does not hold; the row handlers report that as an error.
    if (scheduleID == kEmptyRow)
        return nullptr;
    // The ID is passed as text because the collection takes a text as a key. As an int it would be
    // taken for a position: ID 12 would fetch the twelfth game.
    return m_oSchedules->Item(QString::number(scheduleID));
}

void frmScores::xbLinesScore_PostponedClick(int Index, const QString &field)
{
    // Filling or refreshing rows sets marks too. Without this test such a change would be written
    // back as if the user had clicked.
    if (Loading())
        return;
    Platform::XBLinesScore *row = LinesRow(Index);
    if (!row || row->ScheduleID() == kEmptyRow)
        return;
    try {
        CSchedule *game = gameOf(row->ScheduleID());
        if (!game)
            throw CorbaltError(modCorbalt::kReadFailed, QStringLiteral("Scores"),
                               QStringLiteral("Game %1 is not loaded.").arg(row->ScheduleID()));
        // The mark goes to the record the row was filled from: the game's in the full-game view,
        // the period's otherwise. Postponing one period therefore leaves the full game's scores
        // alone.
        CFields &record = scoreRecordOf(*game);
        const qint16 postponed = row->Postponed();
        if (CField *target = record.Item(field))
            target->SetValue(postponed);
        if (postponed == 1) {
            // A postponed game has no score; for the full game it is no shortened game either.
            for (const char *name : {"AwayScore", "HomeScore"})
                if (CField *score = record.Item(QLatin1String(name)))
                    score->SetValue(Variant::Null());
            if (iPeriod == 0)
                if (CField *mark = game->Fields().Item(QStringLiteral("NotRegGame")))
                    mark->SetValue(Variant::Null());
        }
    } catch (const CorbaltError &e) {
        showFailure(e);
    }
}

void frmScores::xbLinesScore_IgnoreWebClick(int Index, const QString &field)
{
    if (Loading())
        return;
    Platform::XBLinesScore *row = LinesRow(Index);
    if (!row || row->ScheduleID() == kEmptyRow)
        return;
    try {
        CSchedule *game = gameOf(row->ScheduleID());
        if (!game)
            throw CorbaltError(modCorbalt::kReadFailed, QStringLiteral("Scores"),
                               QStringLiteral("Game %1 is not loaded.").arg(row->ScheduleID()));
        // Only the mark itself is written; scores and the other marks are left as they are.
        if (CField *target = scoreRecordOf(*game).Item(field))
            target->SetValue(row->IgnoreWeb());
    } catch (const CorbaltError &e) {
        // Unlike the other row handlers, this one shows the error's own source as title, with an
        // exclamation instead of the critical icon.
        Prompts().Show(e.Description(), MsgBox::Exclamation, e.Source());
    }
}

void frmScores::xbLinesScore_NotRegGameClick(int Index, const QString &field)
{
    if (Loading())
        return;
    Platform::XBLinesScore *row = LinesRow(Index);
    if (!row || row->ScheduleID() == kEmptyRow)
        return;
    try {
        CSchedule *game = gameOf(row->ScheduleID());
        if (!game)
            throw CorbaltError(modCorbalt::kReadFailed, QStringLiteral("Scores"),
                               QStringLiteral("Game %1 is not loaded.").arg(row->ScheduleID()));
        const qint16 mark = row->NotRegGame();
        // Written to the game's own fields whatever the period, as fillLinesRow reads it from
        // there. Null in Postponed below reads as 0 through ScoreFlag.
        if (CField *target = game->Fields().Item(field))
            target->SetValue(mark);
        // A game cut short was played: it is not postponed. A period's own mark stays.
        if (mark == 1)
            if (CField *postponed = game->Fields().Item(QStringLiteral("Postponed")))
                postponed->SetValue(Variant::Null());
    } catch (const CorbaltError &e) {
        showFailure(e);
    }
}

void frmScores::xbLinesScore_ScoreValidate(int Index, const QString &field)
{
    // Scores are written while the board is filled too: only the marks are guarded.
    Platform::XBLinesScore *row = LinesRow(Index);
    if (!row || row->ScheduleID() == kEmptyRow)
        return;
    try {
        CSchedule *game = gameOf(row->ScheduleID());
        if (!game)
            throw CorbaltError(modCorbalt::kReadFailed, QStringLiteral("Scores"),
                               QStringLiteral("Game %1 is not loaded.").arg(row->ScheduleID()));
        // The entry is stored as the text the row holds; no check for a number is made here. The
        // field name given by the row decides which of the scores is written.
        if (CField *target = scoreRecordOf(*game).Item(field))
            target->SetValue(row->Text(field));
    } catch (const CorbaltError &e) {
        showFailure(e);
    }
}

void frmScores::xbOddsScore_PropWinnerClick(int Index, const QString &field)
{
    if (Loading())
        return;
    Platform::XBOddsScore *row = OddsRow(Index);
    if (!row || row->ScheduleID() == kEmptyRow)
        return;
    try {
        CSchedule *proposition = gameOf(row->ScheduleID());
        if (!proposition)
            throw CorbaltError(modCorbalt::kReadFailed, QStringLiteral("Scores"),
                               QStringLiteral("Proposition %1 is not loaded.").arg(row->ScheduleID()));
        const qint16 winner = row->PropWinner();
        // Marking a winner changes the other propositions too, while taking the mark off changes
        // only this one. With 40 propositions, a new winner writes 1 to its own record and 0 to
        // the other 39, including those on pages not shown.
        if (winner == 1) {
            if (CField *target = proposition->Fields().Item(field))
                target->SetValue(winner);
            // One winner for the whole date or week, on every page.
            for (auto &other : *m_oSchedules) {
                if (qint32(other->Number(QStringLiteral("ScheduleID"))) == row->ScheduleID())
                    continue;
                if (CField *target = other->Fields().Item(field))
                    target->SetValue(qint16(0));
            }
        } else if (CField *target = proposition->Fields().Item(field)) {
            target->SetValue(qint16(0));
        }
        // Rows on screen still show the earlier winner until they are read again from the changed
        // records.
        RefreshOddsScores();
    } catch (const CorbaltError &e) {
        showFailure(e);
    }
}

void frmScores::xbLinesScore_Validate(int Index)
{
    // An index without a row is ignored.
    if (Platform::XBLinesScore *row = LinesRow(Index))
        row->CommitEntry();
}

void frmScores::CommitAllEntries()
{
    // Only the games board has scores to type; the propositions are set by clicks, which write at
    // once.
    if (iBoard != kBoardGames)
        return;
    for (int r = 1; r <= m_rowsOnPage && r <= m_linesRows.size(); ++r)
        xbLinesScore_Validate(r);
}

void frmScores::chkOddsPostponed_Click()
{
    // The rows' marks are set below. With Loading() raised, xbOddsScore_PropWinnerClick returns at
    // once instead of handling them as clicks.
    ScreenKit::FlagGuard loading(Loading());
    const bool postponed = m_chkOddsPostponed->isChecked();
    for (auto &proposition : *m_oSchedules) {
        // A postponed event has no winner, so ticking the box clears the winners. Unticking it
        // only resets the postponed marks; the earlier winner does not come back.
        if (postponed)
            if (CField *winner = proposition->Fields().Item(QStringLiteral("PropWinner")))
                winner->SetValue(qint16(0));
        if (CField *mark = proposition->Fields().Item(QStringLiteral("Postponed")))
            mark->SetValue(qint16(postponed ? 1 : 0));
    }
    // Goes through all row widgets, not just those on the page, so that hidden ones carry the same
    // state.
    for (Platform::XBOddsScore *row : std::as_const(m_oddsRows)) {
        row->SetPostponed(postponed ? 1 : 0);
        if (postponed)
            row->SetPropWinner(0);
    }
}

// ---- Keys, clicks and closing ------------------------------------------------------------------

bool frmScores::eventFilter(QObject *watched, QEvent *event)
{
    // The form previews every key of its own widgets, as its commands work from any field.
    if (const std::optional<ScreenKit::WindowKey> key = ScreenKit::KeyPressIn(this, watched, event)) {
        // A disabled screen (a download under way) runs no command from a key.
        if (!isEnabled())
            return true;
        // Tested before the form's commands; otherwise the Esc meant for the calendar would close
        // the whole screen.
        if (m_bar->InCalendar(key->widget)) {
            // The calendar keeps its keys to move between days; Esc closes it.
            if (key->key != Qt::Key_Escape)
                return false;
            mvGameDate_Validate();
            return true;
        }
        // A key pressed anywhere else puts the calendar away first. When FormKey returns false,
        // the key goes on to the widget that has the focus.
        m_mvGameDate->hide();
        return FormKey(key->key, key->modifiers);
    }
    if (boardEvent(watched, event))
        return true;
    if (watched == this && event->type() == QEvent::WindowActivate)
        Form_Activate();
    return QWidget::eventFilter(watched, event);
}

// Returns true when the key has been used up. Esc and Enter count only without modifiers, the
// letters only with Ctrl alone, so Ctrl+Shift+S is left to others.
bool frmScores::FormKey(int key, Qt::KeyboardModifiers modifiers)
{
    if (modifiers == Qt::NoModifier && key == Qt::Key_Escape) {
        // Set before close(), which sends the close event at once; the closing code would
        // otherwise run without knowing that an exit was asked for.
        bExitRequested = true;
        close();
        return true;
    }
    const auto save = [this] {
        if (m_cboData[0]->currentIndex() == -1)
            return; // nothing chosen, nothing to save
        // The entry still being typed has to reach its record before the save, as a key press does
        // not move the focus out of the field.
        ValidateAllControls();
        SaveScores();
    };
    if (modifiers == Qt::NoModifier && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
        save();
        return true;
    }
    if (modifiers != Qt::ControlModifier)
        return false;
    // A shortcut runs its button's command only while the button is enabled.
    const auto whenEnabled = [this](const char *tool) {
        QToolButton *button = m_tools.value(QLatin1String(tool));
        // A disabled button's shortcut does nothing but still counts as handled, so the key is not
        // passed on to the field.
        if (button && button->isEnabled())
            runTool(QLatin1String(tool));
        return true;
    };
    switch (key) {
    case Qt::Key_S:
        save();
        return true;
    case Qt::Key_F:
        return whenEnabled("FindTeam");
    case Qt::Key_Y:
        // Ctrl+Y stands for the "Find" button, which runTool turns into the payouts.
        return whenEnabled("Find");
    case Qt::Key_W:
        return whenEnabled("Web");
    case Qt::Key_Z:
        return whenEnabled("Undo");
    case Qt::Key_P:
        return whenEnabled("Print");
    case Qt::Key_H:
        if (m_context.showHelp)
            m_context.showHelp(kHelpContext);
        return true;
    case Qt::Key_Q:
        bExitRequested = true;
        close();
        return true;
    default:
        return false;
    }
}

void frmScores::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // A minimized window has no useful height; arranging by it would spoil the row count for when
    // it is restored.
    if (isMinimized())
        return;
    // The window's size is settled only once it shows: the boards follow its height, as the
    // lines screen's pages do, so that the page links stay in sight.
    ArrangeBoard();
    if (bBoardLoaded && m_rowsOnPage > 0 && iBoard != kNoBoard) {
        // Puts back the full height before measuring, since an earlier call may have shrunk it to
        // a short page. With 5 game rows, 4050 high, and room for 10, the window shrinks to 4050
        // and the bar hides; with room for only 4, it is 3240 and the bar covers the remaining
        // 810.
        m_outerHeight[shownPage()] = iVisibleRows * iRowHeight;
        applyScroll(shownPage(), m_rowsOnPage);
    }
}

void frmScores::mousePressEvent(QMouseEvent *event)
{
    // A click on the form's own area closes the calendar before the usual handling.
    Form_Click();
    QWidget::mousePressEvent(event);
}

// Form_QueryUnload receives cancel by reference, so it can report that the screen should stay
// open. m_closed is the flag that the payouts' return callback tests before it shows this screen
// again.
void frmScores::closeEvent(QCloseEvent *event)
{
    // A close the clerk asked for (the close box, Esc, Ctrl+Q) commits the entry being typed.
    ScreenKit::CloseWithQuery(
        event, m_closed, [this](int &cancel, int mode) { Form_QueryUnload(cancel, mode); },
        [this] { Form_Unload(); });
}

} // namespace Corbalt::Scores
