// Finding a team on the board, the return from the lines screen, and the wager review.

#include "app/wagercommands/picks/PicksCommands.h"

#include "app/screenkit/MessageTexts.h"
#include "app/wagercommands/frmConfirmWager.h"
#include "app/wagercommands/picks/AtRiskText.h"
#include "app/wagercommands/frmTeamSearch.h"
#include "app/wagercommands/picks/ReviewLines.h"
#include "app/wagerboard/BetTypeName.h"
#include "app/wagerboard/frmPicks.h"
#include "business/accounts/CCustomBets.h"
#include "business/games/CLineOdd.h"
#include "business/tickets/TicketText.h"
#include "business/wagerbook/CPick.h"
#include "business/wagerbook/CWager.h"
#include "common/Conversion.h"
#include "common/PromptService.h"
#include "common/Variant.h"
#include "controls/lookup/Lookup.h"
#include "controls/winscroll/WinScroll.h"
#include "platform/pickcontrols/XBLinesPick.h"
#include "platform/pickcontrols/XBOddsPick.h"
#include "platform/pickcontrols/XBWagrex.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

namespace Corbalt::WagerCommands {

namespace {

// Goes through a number because the line hands its fields out as text; the IDs can then be
// compared as integers.
qint32 lineID(const CLineOdd &line, const char *name)
{
    return Conv::CLng(QVariant(Conv::Val(line.Text(QLatin1String(name)))));
}

} // namespace

// Runs when the board comes back into use and may offer to reload its lines. Agreeing costs the
// picks made so far, so the question is put first, and a refusal leaves the board as it is.
void PicksCommands::ResumePicks()
{
    WagerBoard::frmPicks &f = m_form;
    WagerBoard::PicksState &st = f.State();
    // A disabled New button marks a wager still being entered, the state NewWager sets up. A board
    // with no game choice has nothing to reload.
    const bool offer = f.m_cboData[0]->currentIndex() >= 0 && !f.ToolbarButtonEnabled(QStringLiteral("New"))
        && st.bReloadPicks;
    if (offer
        && Prompts().Show(QStringLiteral("Do you want to update the lines?") + ScreenKit::kCrLf + ScreenKit::kCrLf
                              + QStringLiteral("Note: If the lines are updated, you'll need to reselect your picks."),
                          MsgBox::YesNo | MsgBox::Question, QStringLiteral("Update Lines"))
            == MsgBox::Yes) {
        // Both flags go down before the handlers below run, because the user has just agreed to
        // lose the picks.
        st.bWagerOnBoard = false;
        st.bCheckEntries = false;
        // The reload goes through whichever box decides the lines: the period box when it is in
        // use, otherwise the date or week box, which has index 1.
        if (f.m_cboPeriod->isVisibleTo(&f))
            f.cboPeriod_Click();
        else
            f.cboData_Click(1);
    }
    // Cleared whatever the answer, so the same change is not asked about twice.
    st.bReloadPicks = false;
}

// Brings a team's row into view and highlights it. With schedule 0 the user picks the team in the
// search dialog; any other schedule is looked up directly, as ReviewWager does. The steps are:
// find the game's position among the loaded lines, turn that into page and row, turn pages,
// scroll, then colour.
void PicksCommands::LocateTeam(qint32 lScheduleID, qint32 lTeamID)
{
    WagerBoard::frmPicks &f = m_form;
    WagerBoard::PicksState &st = f.State();
    try {
        CLinesOdds &lines = f.oLinesOdds();
        // On the odds board a line carries one entity; on the lines board it carries an away and a
        // home team. The ID fields, the pager and the row controls used below all follow from
        // this.
        const bool odds = st.iBoard == 1;
        qint32 teamID = lTeamID;
        qint32 scheduleID = lScheduleID;
        if (lScheduleID == 0) {
            if (!f.ToolbarButtonEnabled(QStringLiteral("FindTeam")))
                return;
            frmTeamSearch dialog(&f);
            const qint32 count = lines.Count();
            if (odds) {
                dialog.ShowSport = false;
                dialog.InitArray(qint16(count));
            } else {
                // Two rows per game here, one for each team, so 10 games need room for 20.
                dialog.InitArray(qint16(2 * count));
                const QString choice = f.m_cboData[0]->currentText();
                // Boards that can hold games of several sports and dates.
                dialog.ShowSport = choice == QLatin1String("Multiple Straight Wagers") || choice == QLatin1String("Todays Games")
                    || choice == QLatin1String("Teaser Card") || choice == QLatin1String("Parlay Card");
            }
            for (qint32 i = 1; i <= count; ++i) {
                const CLineOdd *line = lines.Item(QVariant(i));
                if (!line)
                    continue;
                const qint32 game = lineID(*line, "ScheduleID");
                if (odds) {
                    dialog.AddRow(lineID(*line, "EntityID"), line->Text(QStringLiteral("Entity")), game, QString(), QString());
                } else {
                    const QString sport = line->Text(QStringLiteral("Sport"));
                    const QString date = line->Text(QStringLiteral("GameDate"));
                    dialog.AddRow(lineID(*line, "AwayTeamID"), line->Text(QStringLiteral("Away Team")), game, sport, date);
                    dialog.AddRow(lineID(*line, "HomeTeamID"), line->Text(QStringLiteral("Home Team")), game, sport, date);
                }
            }
            dialog.FormatGrid();
            runDialog(dialog);
            m_lastTeam = dialog.Team;
            if (dialog.Team.isEmpty())
                return; // cancelled
            teamID = dialog.TeamID;
            scheduleID = dialog.ScheduleID;
        }

        // The page shown, from its caption ("Page 3 of 7").
        qint32 current = 1;
        QLabel *caption = f.m_lblPage[odds ? 1 : 0];
        // With the caption hidden, the board is taken to be on page 1.
        if (!caption->isHidden()) {
            QString text = caption->text();
            text.remove(QStringLiteral("Page "));
            // "Page 3 of 7" loses its "Page " and is cut at "of", leaving 3. A caption without
            // "of" gives no page to count from, so the search ends there.
            const qsizetype of = text.indexOf(QLatin1String("OF"), 0, Qt::CaseInsensitive);
            if (of < 0)
                return;
            current = Conv::CLng(QVariant(Conv::Val(text.left(of))));
        }

        // The position counts from 1 over all loaded lines, not just the page shown; 0 means not
        // found. The schedule must match as well as the team, since a team can appear in more than
        // one game.
        qint32 found = 0;
        bool away = false;
        for (qint32 k = 1; k <= lines.Count() && !found; ++k) {
            const CLineOdd *line = lines.Item(QVariant(k));
            if (!line || lineID(*line, "ScheduleID") != scheduleID)
                continue;
            if (odds) {
                if (lineID(*line, "EntityID") == teamID)
                    found = k;
            } else if (lineID(*line, "HomeTeamID") == teamID || lineID(*line, "AwayTeamID") == teamID) {
                found = k;
                away = lineID(*line, "AwayTeamID") == teamID;
            }
        }
        if (!found) {
            Prompts().Show(QStringLiteral("Could not find team: ") + m_lastTeam, MsgBox::Exclamation,
                           QStringLiteral("Team Not Found"));
            return;
        }
        // The board's pages hold iGamesPerPage games each.
        const qint32 perPage = st.iGamesPerPage > 0 ? st.iGamesPerPage : 35;
        // Rounds up to a page and gives a row counted from 1. With 35 games a page, position 40 is
        // page 74 / 35 = 2 and row 39 % 35 + 1 = 5; position 35 is still page 1, row 35.
        const qint32 page = (found + perPage - 1) / perPage;
        const qint32 row = (found - 1) % perPage + 1;
        // Pages are turned one at a time through the pager's own handlers, so the board loads each
        // as if clicked. At most one of the two loops runs.
        for (qint32 turn = current; turn < page; ++turn)
            f.hlNext_Click(odds ? 1 : 0);
        for (qint32 turn = current; turn > page; --turn)
            f.hlPrev_Click(odds ? 1 : 0);
        if (f.ScrollBar().Visible())
            f.ScrollBar().SetValue((row - 1) * (odds ? st.iOddsRowHeight : st.iLinesRowHeight));
        if (odds) {
            if (Platform::XBOddsPick *pick = f.OddsPick(row))
                pick->SetEntityBackColor(kHighlight);
        } else if (Platform::XBLinesPick *pick = f.LinesPick(row)) {
            // A game the review hands in is coloured on both sides.
            if (away || lScheduleID != 0)
                pick->SetAwayBackColor(kHighlight);
            // After a search just the side found is coloured: the away side when its team matched,
            // else the home side.
            if (!away || lScheduleID != 0)
                pick->SetHomeBackColor(kHighlight);
        }
        f.update();
    } catch (const CorbaltError &) {
        // The board stays at whatever page and row it reached.
    }
}

// Shows the wager's picks in the confirm dialog, then jumps to a game chosen there. bConfirmed is
// written in mode 0 only; in other modes, and on every early return or error, it keeps the
// caller's value, so callers must set it first.
void PicksCommands::ReviewWager(qint32 lReviewMode, bool &bConfirmed)
{
    WagerBoard::frmPicks &f = m_form;
    const WagerBoard::PicksState &st = f.State();
    try {
        CWager *wager = f.currentWager();
        if (f.m_cboData[0]->currentText().isEmpty() || f.oWager().Count() == 0 || !wager) {
            Prompts().Show(QStringLiteral("Nothing to review."), MsgBox::Exclamation, m_env.productName);
            return;
        }
        const bool multiple = f.m_cboData[0]->currentText() == QLatin1String("Multiple Straight Wagers");
        QList<ReviewRow> rows;
        // Futures are read from the selected rows of the odds board itself; other wagers are read
        // from the picks held by the wager.
        if (st.sCustomBetDesc == QLatin1String("Future")) {
            for (int i = 1; i <= f.OddsRowCount(); ++i) {
                const Platform::XBOddsPick *row = f.OddsPick(i);
                if (!row || row->PickID() == Platform::kNoPick || row->Selected() != 1)
                    continue;
                rows.append({row->GameDate(), row->Entity(), row->Line() + ScreenKit::kCrLf, row->ScheduleID(),
                             row->EntityID()});
            }
        } else {
            // The loaded lines once, then each pick's parts against them.
            QList<FieldText> lines;
            CLinesOdds &odds = f.oLinesOdds();
            for (qint32 i = 1; i <= odds.Count(); ++i) {
                // Each reader holds a pointer to a loaded line, not a copy, so the lines must not
                // be reloaded until the rows have been built.
                if (const CLineOdd *line = odds.Item(QVariant(i)))
                    lines.append([line](const QString &name) { return line->Text(name); });
            }
            ReviewInputs in{st.iOverID, multiple};
            // A teaser's legs read at their teased lines, by the ticket's rule.
            const QString betType = f.m_cboCustomBet->currentText();
            // The teaser's points come from the custom bet chosen in the box, looked up by the ID
            // stored with the entry. If no record comes back, the legs are shown at their ordinary
            // lines.
            if (WagerBoard::BetTypeName(st.sCustomBetType).Teaser() && f.m_cboCustomBet->currentIndex() >= 0) {
                CCustomBets bets;
                bets.SetActiveConnection(f.m_context.connection);
                bets.GetCustomBets(GetDataType(0), 0, f.m_cboCustomBet->currentData().toInt());
                Platform::Recordset &bet = bets.rstData();
                if (bet.IsOpen() && !bet.IsEOF()) {
                    const Tickets::TeaserPoints teased
                        = Tickets::TeaserPointsOf(betType, Conv::Val(Variant::Text(bet.Value(QStringLiteral("Points")))),
                                                  Conv::Val(Variant::Text(bet.Value(QStringLiteral("OUPoints")))));
                    in.teaser = true;
                    in.teaserLine = teased.line;
                    in.teaserTotal = teased.total;
                }
            }
            for (auto &pick : wager->Picks()) {
                const CPick *one = pick.get();
                rows += PickReviewRows([one](const QString &name) { return one->Text(name); }, lines, in);
            }
        }

        frmConfirmWager dialog(&f);
        dialog.Mode = lReviewMode;
        // One row per line shown: a part whose game left the board still has its own.
        dialog.InitArray(qint16(rows.size()));
        for (const ReviewRow &row : std::as_const(rows))
            dialog.AddRow(row.date, row.game, row.pick, row.scheduleID, row.teamID);
        dialog.txtPlayer()->setText(f.m_luPlayer->Text());
        dialog.txtSeason()->setText(f.m_cboData[0]->currentText());
        dialog.txtGameDate()->setText(f.m_cboData[1]->currentText());
        // Asks whether the box would show with the form, so a form that is itself hidden does not
        // change the answer.
        const bool periods = f.m_cboPeriod->isVisibleTo(&f);
        QString betType = f.m_cboCustomBet->currentText();
        if (periods)
            betType += QStringLiteral(" - ") + f.m_cboPeriod->currentText();
        dialog.txtBetType()->setText(betType);
        // Every bet type is paired with every period when periods are in use: 3 types and 2
        // periods give 6 entries. The text is built the same way as betType above, so the current
        // type matches its entry in the list.
        QStringList betTypes;
        for (int bet = 0; bet < f.m_cboCustomBet->count(); ++bet) {
            for (int period = 0; period < (periods ? f.m_cboPeriod->count() : 1); ++period)
                betTypes << f.m_cboCustomBet->itemText(bet)
                        + (periods ? QStringLiteral(" - ") + f.m_cboPeriod->itemText(period) : QString());
        }
        dialog.SetBetTypes(betTypes);
        const WagerBoard::BetTypeName kind(st.sCustomBetType);
        // A parlay counts here only when player vigs are on and this player has a parlay vig for
        // the bet.
        const bool ownVigParlay = kind.Parlay() && st.bPlayerVigs && !GetPlayerParlayVig(st.sCustomBetDesc).isEmpty();
        if (kind.Reverse() || kind.IfWager() || kind.RoundRobin() || ownVigParlay) {
            // These kinds take their payout from the payout box, not the computed preview. A lost
            // wager shows the original amount and a blank payout.
            if (f.m_lblResult->text() == QLatin1String("Player Lost")) {
                dialog.txtWager()->setText(f.m_txtOrigWagerAmt->text());
                dialog.txtPayout()->clear();
            } else {
                dialog.txtWager()->setText(f.m_txtWager->Value());
                dialog.txtPayout()->setText(f.m_txtPayout->text());
            }
        } else {
            dialog.txtWager()->setText(f.m_txtWager->Value());
            dialog.txtPayout()->setText(f.m_txtComputePayout->text());
        }
        // The at-risk text describes one wager, and a board of multiple straight wagers has no
        // single figure to give.
        if (!multiple)
            dialog.SetAtRisk(WagerAtRiskText(*wager));
        dialog.FormatGrid();
        dialog.SetupForm(multiple);
        runDialog(dialog);
        if (lReviewMode == 0)
            bConfirmed = dialog.Confirmed;
        // Read after the dialog closes; -99 in either value means there is no game to go to.
        // Passing a real schedule makes LocateTeam skip its search and colour both sides of the
        // game.
        const qint32 schedule = dialog.ScheduleID;
        const qint32 team = dialog.HomeTeamID;
        if (schedule != -99 && team != -99)
            LocateTeam(schedule, team);
        f.update();
    } catch (const CorbaltError &e) {
        ShowError(e);
    }
}

} // namespace Corbalt::WagerCommands
