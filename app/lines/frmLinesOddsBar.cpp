// The lines screen's three lists and its calendar: what a choice of season, date or week and
// period loads, the change check before it, and the choice given back after a failed save.

#include "app/lines/frmLinesOdds.h"

#include "app/lines/LinesLayout.h"
#include "app/lines/LinesScreenParts.h"
#include "app/screenkit/BoardPaging.h"
#include "app/screenkit/MessageTexts.h"
#include "app/screenkit/RecordScreen.h"
#include "app/screenkit/ScopedGuards.h"
#include "app/screenkit/SeasonDateBar.h"
#include "common/Clock.h"
#include "common/Conversion.h"
#include "common/CorbaltError.h"
#include "common/PromptService.h"
#include "controls/winscroll/WinScroll.h"
#include "platform/pickcontrols/XBLines.h"
#include "platform/pickcontrols/XBOdds.h"

#include <QComboBox>
#include <QDate>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>

namespace Corbalt::Lines {

// ---- The three lists ---------------------------------------------------------------------------

void frmLinesOdds::CheckForChanges()
{
    // False until a load has finished, so the first choice after opening, or one after a failed
    // load, has no lines to ask about.
    if (bCheckChanges)
        m_oLinesOdds->DataChanged(); // raises RecordChanged, which may ask to save
}

// The answer comes back through bKeepChoice, not a return value: RestoreSelection sets it, and it
// is read straight after the check. It must be cleared here, or every later choice would be
// refused too.
bool frmLinesOdds::GiveUpChanges()
{
    CheckForChanges();
    if (bKeepChoice) {
        // The save asked for failed: the changed lines and the choice stay.
        bKeepChoice = false;
        // The edits are still on screen, so the next choice has to ask about them again.
        bCheckChanges = true;
        return false;
    }
    // Switched off before the load: a season choice calls cboData_Click again for the date, and
    // that nested pass must not ask a second time.
    bCheckChanges = false;
    return true;
}

void frmLinesOdds::choiceFailed(const CorbaltError &e)
{
    Prompts().Show(QStringLiteral("The following error has occurred:") + ScreenKit::kCrLf + ScreenKit::kCrLf + e.Description(),
                   MsgBox::Critical, QStringLiteral("Error: ") + QString::number(e.Number()));
}

// Index 0 is the season list; any other index is the date or week list. A season choice loads no
// rows itself: it refills the date list, picks an entry and calls this method again with 1, which
// reads the schedule and fills the page.
void frmLinesOdds::cboData_Click(int Index)
{
    if (Loading())
        return;
    m_tools.value(QStringLiteral("FindTeam"))->setEnabled(true);
    if (!GiveUpChanges())
        return;
    const int seasonIndex = m_cboData[0]->currentIndex();
    if (seasonIndex < 0)
        return; // no season chosen: nothing to read
    // Set only after the change check, so that a save question is not asked under the wait cursor.
    ScreenKit::BusyCursor busy;
    try {
        lSeasonID = m_cboData[0]->itemData(seasonIndex).toInt();
        iFirstRow = 1;
        ResetEntryPage();
        if (Index == 0) {
            {
                // Refilling the list changes its selection; the flag makes handlers raised by that
                // return at once.
                ScreenKit::FlagGuard loading(Loading());
                ScreenKit::FillSeasonDateList(*m_cboData[1], m_context.connection, lSeasonID);
            }
            sDateOrWeek = m_oSchedules->GetUpcomingGameDate(lSeasonID);
            sBetStyle = m_oSeason->SeasonBetStyle(lSeasonID);
            bAllowTies = sBetStyle == QLatin1String("Money Line") && m_oSeason->AllowTies(lSeasonID);
            // 1 is the odds page, 0 the lines page. It must be known before the nested date
            // choice, which picks its frame and its load by it.
            iPageKind = sBetStyle == kFuture ? 1 : 0;
            bWeeks = m_oSeason->Weeks(lSeasonID);
            m_lblGameDate->setText(bWeeks ? QStringLiteral("Week:")
                                   : iPageKind == 1 ? QStringLiteral("Event Date:")
                                                    : QStringLiteral("Game Date:"));
            // When false, a season choice stops with the date list filled and no rows loaded, and
            // a date choice leaves the period list as it is.
            if (bGetGameDate) {
                if (!sDateOrWeek.isEmpty()) {
                    m_cmdGameDate->setEnabled(true);
                    // The nested load of the date or week, run as the list's own choice.
                    const int entry = ScreenKit::FindDateOrWeek(*m_cboData[1], sDateOrWeek);
                    if (entry >= 0) {
                        // The guard must end before the nested call below, which would otherwise
                        // return on its Loading() test and load nothing.
                        ScreenKit::FlagGuard loading(Loading());
                        m_cboData[1]->setCurrentIndex(entry);
                    }
                    if (entry >= 0)
                        cboData_Click(1);
                } else {
                    if (iPageKind == 1)
                        ShowOddsFrame();
                    else
                        ShowLinesFrame();
                    if (m_cboData[1]->count() == 0) {
                        ShowNoSchedule();
                        SetWebImportButtons();
                        m_cmdGameDate->setEnabled(false);
                    } else {
                        m_cmdGameDate->setEnabled(true);
                        {
                            ScreenKit::FlagGuard loading(Loading());
                            // With no upcoming date the last entry is taken: of 12 entries, index
                            // 11.
                            m_cboData[1]->setCurrentIndex(m_cboData[1]->count() - 1);
                        }
                        cboData_Click(1);
                    }
                }
            }
        } else {
            const int dateIndex = m_cboData[1]->currentIndex();
            if (dateIndex < 0)
                return;
            if (bGetGameDate) {
                ScreenKit::FlagGuard loading(Loading());
                // Runs before the schedule is read, because it sets iPeriod back to 0: a date
                // chosen while period 2 is shown loads period 0. The guard keeps the refilled list
                // from starting a load of its own through cboPeriod_Click.
                LoadPeriodComboBox();
            }
            if (iPageKind == 1)
                ShowOddsFrame();
            else
                ShowLinesFrame();
            sDateOrWeek = ScreenKit::DateOrWeekOf(*m_cboData[1], dateIndex);
            m_oSchedules->GetScheduleForDate(lSeasonID, sDateOrWeek, false, iPeriod, bSortByRot, iPeriod == 0);
            if (iPageKind == 1) {
                LoadOddsPage();
                FillOddsPage();
            } else {
                LoadLinesPage();
                FillLinesPage();
            }
            SetWebImportButtons();
            // Reached only when the load succeeded; an error leaves the check off, so a
            // half-loaded page is not offered for saving.
            bCheckChanges = true;
        }
        ShowStatusPrompt(QString());
        focusRows();
    } catch (const CorbaltError &e) {
        // The wait cursor goes before the error box opens.
        busy.release();
        choiceFailed(e);
    }
}

// Season and date come from lSeasonID and sDateOrWeek as the last load left them, not from the
// lists. Unlike cboData_Click, this does not set iFirstRow back to 1.
void frmLinesOdds::cboPeriod_Click()
{
    if (Loading())
        return;
    if (!GiveUpChanges())
        return;
    const int index = m_cboPeriod->currentIndex();
    if (index < 0 || m_cboData[0]->currentIndex() < 0)
        return;
    ScreenKit::BusyCursor busy;
    try {
        iPeriod = qint16(m_cboPeriod->itemData(index).toInt());
        ResetEntryPage();
        m_oSchedules->GetScheduleForDate(lSeasonID, sDateOrWeek, false, iPeriod, bSortByRot, iPeriod == 0);
        bRowsLoaded = false;
        LoadLinesPage();
        FillLinesPage();
        SetWebImportButtons();
        bCheckChanges = true;
        ShowStatusPrompt(QString());
        focusRows();
    } catch (const CorbaltError &e) {
        busy.release();
        choiceFailed(e);
    }
}

void frmLinesOdds::LoadPeriodComboBox()
{
    // Choosing the first period raises cboPeriod_Click unless the caller set bLoading.
    bPeriodWagering = m_bar->LoadPeriods([&](QComboBox &list) {
        ScreenKit::ComboListBox periods(list);
        return m_oSeason->PeriodWagering(lSeasonID, &periods);
    });
    // Set here because a caller holding the loading flag gets no cboPeriod_Click to set it.
    iPeriod = 0;
}

// Empties the page before new rows are read. The schedule call in it can fail, so both callers run
// it inside their try block.
void frmLinesOdds::ResetEntryPage()
{
    const int page = shownPage();
    m_picInner[page]->hide();
    if (fitWindow(page, page == 1 ? iOddsRowHeight : kLinesRowHeight))
        applyGeometry(page);
    m_vsrScroll->SetVisible(false);
    ShowLoadingSchedule();
    ShowPageLinks(true);
    // A season choice comes through here twice, once itself and once in the nested date choice.
    // The first pass clears bRowsLoaded, so the second only repeats the hiding and the prompt.
    if (bRowsLoaded) {
        m_oSchedules->GetScheduleForDate(-1, Clock::Now().date().toString(QStringLiteral("MM/dd/yyyy")), false, 0, false, false);
        // Rows let go of their records before the lines are cleared, so that none stays bound to a
        // record that is gone.
        for (Platform::XBLines *row : std::as_const(m_linesRows))
            row->SetLinesOddsID(Platform::EntryRow::kNoRecord);
        for (Platform::XBOdds *row : std::as_const(m_oddsRows))
            row->SetLinesOddsID(Platform::EntryRow::kNoRecord);
        bRowsLoaded = false;
        m_oLinesOdds->Clear();
        m_oSchedules->Clear();
        update();
    }
}

// The three members still describe the loaded lines, since the list handlers overwrite them only
// after GiveUpChanges has returned true. That order must stay, or the lists would go back to the
// refused choice.
void frmLinesOdds::RestoreSelection()
{
    bKeepChoice = true;
    ScreenKit::FlagGuard loading(Loading());
    m_bar->Restore(lSeasonID, iPeriod, sDateOrWeek);
}

// ---- Calendar ----------------------------------------------------------------------------------

void frmLinesOdds::cmdGameDate_Click()
{
    m_bar->OpenCalendar(bWeeks, false);
}

void frmLinesOdds::mvGameDate_DateClick(const QDate &DateClicked)
{
    // The function passed in turns the day into an index of the date list, or -1 when the list has
    // no entry for it.
    m_bar->ChooseDay(
        [&] {
            if (bWeeks) {
                // A day is first turned into its week, so different days of one week lead to the
                // same entry; a day outside any week gives an empty text and so -1.
                const QString week = m_oSchedules->GetWeekOfGameDate(lSeasonID, DateClicked);
                return week.isEmpty() ? -1 : ScreenKit::FindDateOrWeek(*m_cboData[1], week);
            }
            // Matching is by text, so the day must be written in the same format as the list's
            // entries.
            return ScreenKit::SelectByText(*m_cboData[1], Conv::Format(DateClicked, kListDate))
                       ? m_cboData[1]->currentIndex()
                       : -1;
        },
        QLocale().toString(DateClicked, QLocale::ShortFormat), sBetStyle == kFuture);
}

void frmLinesOdds::mvGameDate_Validate()
{
    m_bar->CloseCalendar();
}

} // namespace Corbalt::Lines
