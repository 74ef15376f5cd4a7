// The scores screen's three lists and its calendar: what a choice of season, date or week and
// period loads, the change check before it, and the choice given back after a failed save.

#include "app/scores/frmScores.h"

#include "app/scores/ScoresLayout.h"
#include "app/scores/ScoresScreenParts.h"
#include "app/screenkit/BoardPaging.h"
#include "app/screenkit/RecordScreen.h"
#include "app/screenkit/ScopedGuards.h"
#include "app/screenkit/SeasonDateBar.h"
#include "common/CorbaltError.h"

#include <QComboBox>
#include <QDate>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

namespace Corbalt::Scores {

// ---- The choices -------------------------------------------------------------------------------

void frmScores::CheckForChanges()
{
    // RecordChanged, raised when something changed, is where the save is offered.
    if (bTrackChanges)
        m_oSchedules->DataChanged();
}

// Puts the lists back to the season, period and date that the board still shows. This works
// because the click handlers overwrite these members only after CheckForChanges has returned.
void frmScores::RestoreSelection()
{
    // Tells the handler that is still running its change check to stop there; cboData_Click and
    // cboPeriod_Click each clear it as they read it.
    bSelectionRestored = true;
    ScreenKit::FlagGuard loading(Loading());
    m_bar->Restore(lSeasonID, iPeriod, sDateOrWeek);
}

// Index 0 is the season list, any other the date or week list. A season choice fills the dates,
// picks one and then calls this method again with 1, which is where the games are read.
void frmScores::cboData_Click(int Index)
{
    if (Loading())
        return;
    m_tools.value(QStringLiteral("FindTeam"))->setEnabled(true);
    CheckForChanges();
    // The lists are back on the old choice and its records are still held, so nothing is read and
    // tracking goes on for the unsaved scores.
    if (bSelectionRestored) {
        bSelectionRestored = false;
        bTrackChanges = true;
        return;
    }
    // Stays off until a date has loaded completely, so the nested call for the date does not ask
    // again, and a failed load leaves it off.
    bTrackChanges = false;
    const int seasonIndex = m_cboData[0]->currentIndex();
    if (seasonIndex < 0)
        return; // no season chosen: nothing to read
    ScreenKit::BusyCursor busy;
    try {
        lSeasonID = m_cboData[0]->itemData(seasonIndex).toInt();
        iFirstRow = 1;
        ClearBoard();
        if (Index == 0) {
            {
                // The guard must end with this block: while Loading() is true, the
                // cboData_Click(1) further down would return at once.
                ScreenKit::FlagGuard loading(Loading());
                ScreenKit::FillSeasonDateList(*m_cboData[1], m_context.connection, lSeasonID);
            }
            sDateOrWeek = m_oSchedules->GetUpcomingGameDate(lSeasonID);
            sBetStyle = m_oSeason->SeasonBetStyle(lSeasonID);
            iBoard = sBetStyle == kFuture ? kBoardPropositions : kBoardGames;
            if (m_cboData[1]->count() > 0)
                bWeeks = ScreenKit::IsWeekList(m_cboData[1]->itemText(0));
            m_lblGameDate->setText(bWeeks ? QStringLiteral("Week:")
                                   : iBoard == kBoardPropositions ? QStringLiteral("Event Date:")
                                                                  : QStringLiteral("Game Date:"));
            int entry = -1;
            if (!sDateOrWeek.isEmpty()) {
                m_cmdGameDate->setEnabled(true);
                // A date the list does not hold selects nothing (error 383 passed over).
                entry = ScreenKit::FindDateOrWeek(*m_cboData[1], sDateOrWeek);
            } else {
                if (iBoard == kBoardPropositions)
                    ShowOddsBoard();
                else
                    ShowLinesBoard();
                if (m_cboData[1]->count() == 0) {
                    m_cmdGameDate->setEnabled(false);
                    ShowNoSchedule();
                } else {
                    m_cmdGameDate->setEnabled(true);
                    // With no upcoming date the last entry is taken: a list of 12 gives index 11.
                    entry = m_cboData[1]->count() - 1;
                }
            }
            if (entry >= 0) {
                // The entry's own choice loads the board, as the clerk's would.
                {
                    // Muted so that the date loads once, through the direct call below, even if
                    // the list already stood on this entry.
                    ScreenKit::FlagGuard loading(Loading());
                    m_cboData[1]->setCurrentIndex(entry);
                }
                cboData_Click(1);
            }
        } else {
            const int dateIndex = m_cboData[1]->currentIndex();
            if (dateIndex < 0)
                return;
            {
                // Resets iPeriod to 0, so it has to come before the read below, which then gets
                // period 0 and true as its last argument.
                ScreenKit::FlagGuard loading(Loading());
                LoadPeriodComboBox();
            }
            if (iBoard == kBoardPropositions)
                ShowOddsBoard();
            else
                ShowLinesBoard();
            sDateOrWeek = ScreenKit::DateOrWeekOf(*m_cboData[1], dateIndex);
            m_oSchedules->GetScheduleForDate(lSeasonID, sDateOrWeek, false, iPeriod, false, iPeriod == 0);
            if (sBetStyle == kFuture)
                LoadOddsScores();
            else
                LoadLinesScores();
            SetWebButton();
            bTrackChanges = true;
        }
        UpdateStatusBar(QString());
        focusRows();
    } catch (const CorbaltError &e) {
        // The hourglass goes before the failure is shown, not after it is answered.
        busy.release();
        showFailure(e);
    }
}

void frmScores::cboPeriod_Click()
{
    if (Loading())
        return;
    CheckForChanges();
    if (bSelectionRestored) {
        bSelectionRestored = false;
        bTrackChanges = true;
        return;
    }
    const int index = m_cboPeriod->currentIndex();
    if (index < 0 || lSeasonID == 0)
        return;
    // Set only after the early returns, so a choice that loads nothing leaves tracking as it was.
    bTrackChanges = false;
    ScreenKit::BusyCursor busy;
    try {
        iPeriod = qint16(m_cboPeriod->itemData(index).toInt());
        m_cmdPushToFull->hide();
        // Hidden first, then shown for these two book codes in period 1 only: "KT" with period 1
        // shows the button, "KT" with period 2 does not.
        if ((sBookCode == QLatin1String("KT") || sBookCode == QLatin1String("RW")) && iPeriod == 1)
            m_cmdPushToFull->show();
        ClearBoard();
        m_oSchedules->GetScheduleForDate(lSeasonID, sDateOrWeek, false, iPeriod, false, iPeriod == 0);
        bBoardLoaded = false;
        LoadLinesScores();
        RefreshLinesScores();
        SetWebButton();
        bTrackChanges = true;
        UpdateStatusBar(QString());
        focusRows();
    } catch (const CorbaltError &e) {
        busy.release();
        showFailure(e);
    }
}

void frmScores::LoadPeriodComboBox()
{
    // Choosing the first period raises cboPeriod_Click unless the caller set bLoadingControls.
    const bool halves = m_bar->LoadPeriods([&](QComboBox &list) {
        ScreenKit::ComboListBox periods(list);
        return m_oSeason->PeriodWagering(lSeasonID, &periods);
    });
    m_lblMessage->setVisible(halves);
    // Set here because a muted list does not run cboPeriod_Click; the push button belongs to
    // period 1, so it goes too.
    iPeriod = 0;
    m_cmdPushToFull->hide();
}

// ---- Calendar ----------------------------------------------------------------------------------

void frmScores::cmdGameDate_Click()
{
    m_bar->OpenCalendar(bWeeks, true);
}

void frmScores::mvGameDate_DateClick(const QDate &DateClicked)
{
    // The function gives the list index for the day, or -1 when its week is not found. It holds
    // DateClicked by reference, so it may run only during this call.
    m_bar->ChooseDay(
        [&] {
            if (bWeeks) {
                const QString week = m_oSchedules->GetWeekOfGameDate(lSeasonID, DateClicked);
                return week.isEmpty() ? -1 : ScreenKit::FindDateOrWeek(*m_cboData[1], week);
            }
            // The lookup text is zero-padded, the one passed below is not: March 5, 2024 is sought
            // as 03/05/2024 and passed as 3/5/2024.
            return ScreenKit::FindDateOrWeek(*m_cboData[1], DateClicked.toString(QStringLiteral("MM/dd/yyyy")));
        },
        DateClicked.toString(QStringLiteral("M/d/yyyy")), // the program's short date
        sBetStyle == kFuture);
}

void frmScores::mvGameDate_Validate()
{
    m_bar->CloseCalendar();
}

} // namespace Corbalt::Scores
