// The game date calendar under the date list, and the board filters (first-half games, today's
// games, active or all games), which reload the current choice's games with the wager.
#include "app/wagerboard/frmPicks.h"

#include "app/screenkit/MessageTexts.h"
#include "app/screenkit/ScopedGuards.h"
#include "app/wagerboard/DateList.h"
#include "business/datacore/WriteGuard.h"
#include "business/wagerbook/CWager.h"
#include "common/Clock.h"
#include "common/Conversion.h"
#include "common/PromptService.h"
#include "controls/datepicker/DatePicker.h"
#include "controls/datepicker/frmDate.h"
#include "controls/lookup/Lookup.h"
#include "platform/pickcontrols/XBLinesPick.h"
#include "platform/pickcontrols/XBOddsPick.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QGuiApplication>
#include <QRadioButton>
#include <QScreen>
#include <QSignalBlocker>

namespace Corbalt::WagerBoard {

namespace {

// The season bet style that puts games on the odds board; other styles use the lines board.
const QString kFutureBetStyle = QStringLiteral("Future");

} // namespace

void frmPicks::cmdGameDate_Click()
{
    try {
        // The chosen date, or today for a season by weeks or an empty list.
        QDate date = Clock::Now().date();
        // Week entries are not dates, so only a season by dates is converted. A date that cannot
        // be read leaves today in place.
        if (!m_cboData[1]->currentText().trimmed().isEmpty() && !m_state.bWeeks) {
            const QDateTime chosen = Conv::CDate(DateOrWeekOf(*m_cboData[1], m_cboData[1]->currentIndex()));
            if (chosen.isValid())
                date = chosen.date();
        }
        m_mvGameDate->setSelectedDate(date);
        // The month is set as well, because selecting the date already selected need not bring
        // back a page the user has browsed away from.
        m_mvGameDate->setCurrentPage(date.year(), date.month());
        m_mvGameDate->adjustSize();
        // The list's place is turned into screen coordinates, the same ones the available area
        // uses, so the two can be compared. With no screen at all, an area of 65536 by 65536
        // stands in.
        const QRect list(m_cboData[1]->mapToGlobal(QPoint(0, 0)), m_cboData[1]->size());
        const QScreen *shown = screen() ? screen() : QGuiApplication::primaryScreen();
        const QRect area = shown ? shown->availableGeometry() : QRect(0, 0, 1 << 16, 1 << 16);
        m_mvGameDate->move(Controls::frmDate::Placement(list, m_mvGameDate->sizeHint(), area));
        m_mvGameDate->show();
        m_mvGameDate->setFocus();
    } catch (const CorbaltError &e) {
        showFailure(e);
    }
}

void frmPicks::mvGameDate_DateClick(const QDate &date)
{
    // Hidden first, so the calendar is gone on every path, also before the message below.
    HideCalendar();
    // -1 means no entry. It stays so when the week lookup fails, which then ends in the same
    // message as a date that is not listed.
    int entry = -1;
    try {
        entry = m_state.bWeeks
            ? FindDateOrWeek(*m_cboData[1], m_oSchedules->GetWeekOfGameDate(m_state.lSeasonID, QVariant(date)))
            : FindDateOrWeek(*m_cboData[1], date.toString(QStringLiteral("MM/dd/yyyy")));
    } catch (const CorbaltError &) {
        // Told as a date without games below.
    }
    if (entry >= 0) {
        // Choosing the entry loads its games.
        m_cboData[1]->setCurrentIndex(entry);
        return;
    }
    const bool future = m_state.sSeasonBetStyle == kFutureBetStyle;
    const QString shortDate = Conv::Format(QVariant(date), QStringLiteral("Short Date"));
    Prompts().Show((future ? QStringLiteral("No events scheduled on ") : QStringLiteral("No games scheduled on ")) + shortDate,
                   MsgBox::OKOnly | MsgBox::Information,
                   future ? QStringLiteral("No Events Found") : QStringLiteral("No Games Found"));
}

// True means the caller may reload. That is also the answer, with nothing cleared, when there is
// no wager, no selected pick or no change to the picks. On false the picks are untouched and the
// caller must put its control back.
bool frmPicks::resetPicksAgreed()
{
    CWager *wager = currentWager();
    if (!wager)
        return true;
    CPicks &picks = wager->Picks();
    // Both conditions are needed for the question: three selected picks without changes are kept
    // and not asked about.
    if (picks.Selected() < 1 || !picks.DataChanged())
        return true;
    if (Prompts().Show(QStringLiteral("Selected picks for this wager will be cleared.") + ScreenKit::kCrLf + ScreenKit::kCrLf
                           + QStringLiteral("Do you want to continue?"),
                       MsgBox::YesNo | MsgBox::Question, QStringLiteral("Reset Picks"))
        != MsgBox::Yes)
        return false;
    picks.ClearPicks();
    return true;
}

// The order matters: read the lines, release the rows from their picks, show the games, then place
// the wager on the rows that now hold them.
void frmPicks::reloadFilteredBoard()
{
    const ScreenKit::BusyCursor busy;
    const QString choice = m_cboData[0]->currentText();
    // The today's games tick counts only for these two choices; any other choice reads its lines
    // with 0.
    const bool collective = choice == QLatin1String("Todays Games") || choice == QLatin1String("Multiple Straight Wagers");
    readBoardLines(collective ? checkValue(m_chkTodaysGames) : 0);
    // A row may now stand for another game: only the wager's placing gives it a pick again.
    for (Platform::XBLinesPick *row : std::as_const(m_linesRows))
        row->SetPickID(Platform::kNoPick);
    // Both boards' rows are released, whichever board is shown next, so no hidden row keeps an old
    // pick ID.
    for (Platform::XBOddsPick *row : std::as_const(m_oddsRows))
        row->SetPickID(Platform::kNoPick);
    if (m_state.sSeasonBetStyle != kFutureBetStyle) {
        LoadLinesPage();
        LoadWagerOnLinesBoard();
    } else {
        LoadOddsPage();
        LoadWagerOnOddsBoard();
    }
}

// askWhen is the box value, 0 or 1, that narrows the board and so may hide picked games. Only a
// change to that value asks first; the other way reloads at once.
void frmPicks::checkBoxFilter(QCheckBox *box, qint16 askWhen, bool reportFailure)
{
    if (m_state.lSeasonID == 0 || !currentWager())
        return;
    try {
        // The box has already changed when this runs. With askWhen 0, unticking gives 0 and asks;
        // the answer No ticks it again, with signals blocked so that the correction does not start
        // this handler anew.
        if (checkValue(box) == askWhen && !resetPicksAgreed()) {
            const QSignalBlocker quiet(box);
            box->setCheckState(askWhen == 0 ? Qt::Checked : Qt::Unchecked);
            return;
        }
        reloadFilteredBoard();
    } catch (const CorbaltError &e) {
        if (reportFailure)
            showFailure(e);
    }
}

void frmPicks::chkShow1HGames_Click()
{
    // Unticking may hide games with picks; a failure leaves the board as it was, silently.
    checkBoxFilter(m_chkShow1HGames, 0, false);
}

void frmPicks::chkTodaysGames_Click()
{
    // Here ticking is the narrowing step, so the question comes at 1, and a failure is shown.
    checkBoxFilter(m_chkTodaysGames, 1, true);
}

// Index 0 shows active games only, 1 all games. The flag and the option buttons must agree on
// every way out, so a refused choice sets both back.
void frmPicks::optDisplay_Click(int Index)
{
    const auto choose = [this](int option) {
        const QSignalBlocker quiet(m_optDisplay[option]);
        m_optDisplay[option]->setChecked(true);
    };
    if (Index == 1) {
        // Without a permissions callback the right counts as not granted.
        const bool allowed = m_context.permissions && m_context.permissions(WriteGuard::kDisplayInactiveGamesRight);
        if (!allowed) {
            if (m_context.showAccessDenied)
                m_context.showAccessDenied(QString());
            m_state.bActiveGamesOnly = true;
            choose(0);
            return;
        }
    }
    const bool activeOnly = Index == 0;
    // Choosing the option in force neither asks nor reloads.
    if (m_state.bActiveGamesOnly == activeOnly)
        return; // the option already in force
    m_state.bActiveGamesOnly = activeOnly;
    // With no season or no wager the new value waits for the next load.
    if (m_state.lSeasonID == 0 || !currentWager())
        return;
    try {
        // Only the change to active games can take picked games off the board. Declining returns
        // to all games, and no reload is needed because the board has not changed yet.
        if (activeOnly && !resetPicksAgreed()) {
            m_state.bActiveGamesOnly = false;
            choose(1);
            return;
        }
        reloadFilteredBoard();
    } catch (const CorbaltError &e) {
        showFailure(e);
    }
}

} // namespace Corbalt::WagerBoard
