// The wager entry screen's choices: the game choice and its date list, the period list, the save
// question before the wager under entry is replaced, the board's reset before a load, and placing
// the wager on the page just loaded.
#include "app/wagerboard/frmPicks.h"

#include "app/screenkit/CloseQuestion.h"
#include "app/screenkit/MessageTexts.h"
#include "app/screenkit/RecordScreen.h"
#include "app/screenkit/ScopedGuards.h"
#include "app/wagerboard/BoardLayout.h"
#include "app/wagerboard/DateList.h"
#include "business/wagerbook/CWager.h"
#include "common/Conversion.h"
#include "common/PromptService.h"
#include "common/widgets/Twips.h"
#include "controls/lookup/Lookup.h"
#include "controls/winscroll/WinScroll.h"
#include "platform/pickcontrols/XBLinesPick.h"
#include "platform/pickcontrols/XBOddsPick.h"
#include "platform/pickcontrols/XBWagrex.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QToolButton>

#include <optional>

namespace Corbalt::WagerBoard {

namespace {

const QString kTodaysGamesText = QStringLiteral("Todays Games");
const QString kMultipleStraightText = QStringLiteral("Multiple Straight Wagers");
const QString kFutureStyle = QStringLiteral("Future");

} // namespace

qint16 frmPicks::checkValue(const QCheckBox *box) const
{
    // A check box's value as the settings store it: 0 clear, 1 ticked, 2 grey.
    switch (box->checkState()) {
    case Qt::Checked:
        return 1;
    case Qt::PartiallyChecked:
        return 2;
    case Qt::Unchecked:
        break;
    }
    return 0;
}

void frmPicks::focusBoard()
{
    // Fails harmlessly before a board is shown.
    if (m_state.iBoard == 0 || m_state.iBoard == 1) {
        if (m_picInner[m_state.iBoard]->isVisible())
            m_picInner[m_state.iBoard]->setFocus();
    }
}

void frmPicks::choiceFailed(const CorbaltError &e, bool periodTitle)
{
    if (periodTitle)
        Prompts().Show(QStringLiteral("The following error has occurred:") + ScreenKit::kCrLf + ScreenKit::kCrLf
                           + e.Description(),
                       MsgBox::Critical, QStringLiteral("Error: %1").arg(e.Number()));
    else
        ShowError(e);
}

void frmPicks::readBoardLines(qint16 iDaysToShow)
{
    // With the book's player vigs on, a chosen player's board carries his own vigs (never saved).
    const qint32 lPlayerID = m_luPlayer->Value() > 0 && m_state.bPlayerVigs ? m_luPlayer->Value() : 0;
    if (m_state.bAutoInactivate)
        m_oLinesOdds->InactivateInProgressGames(m_state.sDateOrWeek);
    m_state.bInclude1HGames = m_chkShow1HGames->checkState() == Qt::Checked && m_state.iPeriod == 0
        && (m_state.sCorbaltCode == QLatin1String("KT") || m_state.sCorbaltCode == QLatin1String("RW"));
    m_boardPlayer = lPlayerID;
    m_boardDaysToShow = iDaysToShow;
    // A wager typed on this board stands on it: with no wager held, the board read anew is the
    // screen's whole read again.
    if (m_oWager->Count() == 0)
        m_oWager->TakeReadMark();
    m_oLinesOdds->GetLinesOdds(m_state.lSeasonID, m_state.sDateOrWeek, true, m_state.dWagerDate, qint16(m_state.iPeriod),
                               m_state.bSortByRot, m_state.bActiveGamesOnly, lPlayerID, iDaysToShow,
                               m_state.bInclude1HGames);
}

void frmPicks::cboData_Click(int Index)
{
    if (Loading())
        return;
    m_tools.value(QStringLiteral("FindTeam"))->setEnabled(true);
    WagerHasEntries();
    if (m_state.bChoiceRestored) {
        // The save from the question failed and the boxes show the wager's own choice again: the
        // clerk's click is undone and the board keeps the wager.
        m_state.bChoiceRestored = false;
        m_state.bCheckEntries = true;
        return;
    }
    std::optional<ScreenKit::BusyCursor> busy;
    try {
        m_state.bCheckEntries = false;
        if (m_cboData[0]->currentIndex() < 0)
            return; // nothing chosen: nothing to load
        m_state.lSeasonID = m_cboData[0]->currentData().toInt();
        m_state.iFirstGame = 1;
        LoadScheduleForDate(false);
        busy.emplace();
        const QString choice = m_cboData[0]->currentText();

        if (Index == 0) {
            Platform::Recordset dates = m_lookups->GetData(GetDataType::GameDates, nullptr, QVariant(m_state.lSeasonID));
            FillDateList(*m_cboData[1], dates);
            {
                // A refilled list chooses no wager type of its own.
                const QSignalBlocker quiet(m_cboCustomBet);
                ScreenKit::ComboListBox types(*m_cboCustomBet);
                m_lookups->GetData(GetDataType::WagerCustomBet, &types, QVariant(m_state.lSeasonID), WagerNumber() <= 0);
                m_cboCustomBet->setCurrentIndex(-1);
            }
            m_state.sDateOrWeek = m_oSchedules->GetUpcomingGameDate(m_state.lSeasonID);
            m_state.sSeasonBetStyle = m_oSeason->SeasonBetStyle(m_state.lSeasonID);
            m_state.bAllowTies = m_state.lSeasonID >= 1 ? m_oSeason->AllowTies(m_state.lSeasonID) : false;
            const bool isFuture = m_state.sSeasonBetStyle == kFutureStyle;
            if (!isFuture) {
                m_state.iBoard = 0;
                m_cboCustomBet->setEnabled(true);
                if (m_state.lSeasonID != kParlayCard && m_state.lSeasonID != kTeaserCard && m_state.bChoiceEvents)
                    SelectByText(*m_cboCustomBet, QStringLiteral("Straight Wager"));
            } else {
                m_state.iBoard = 1;
                SelectByText(*m_cboCustomBet, kFutureStyle);
                m_cboCustomBet->setEnabled(false);
            }
            const int dateCount = m_cboData[1]->count();
            if (dateCount > 0)
                m_state.bWeeks = IsWeekList(m_cboData[1]->itemText(0));
            m_lblGameDate->setText(m_state.bWeeks ? QStringLiteral("Week:")
                                   : isFuture     ? QStringLiteral("Event Date:")
                                                  : QStringLiteral("Game Date:"));
            if (m_state.bChoiceEvents) {
                if (!m_state.sDateOrWeek.isEmpty()) {
                    m_cmdGameDate->setEnabled(true);
                    // Choosing the date loads its lines (the handler again, for the date list).
                    const int upcoming = FindDateOrWeek(*m_cboData[1], m_state.sDateOrWeek);
                    if (upcoming >= 0)
                        m_cboData[1]->setCurrentIndex(upcoming);
                } else {
                    if (isFuture)
                        ShowOddsBoard();
                    else
                        ShowLinesBoard();
                    if (dateCount == 0) {
                        ShowNoScheduleMessage();
                        m_cmdGameDate->setEnabled(false);
                    } else {
                        // Nothing from today on: the latest date or week.
                        m_cboData[1]->setCurrentIndex(dateCount - 1);
                        m_cmdGameDate->setEnabled(true);
                    }
                }
            }
        } else {
            const bool isFuture = m_state.sSeasonBetStyle == kFutureStyle;
            const bool collective = choice == kMultipleStraightText || choice == kTodaysGamesText;
            const qint16 iDaysToShow = collective ? checkValue(m_chkTodaysGames) : 0;
            ShowAmountControls(choice != kMultipleStraightText);
            if (m_state.bChoiceEvents) {
                // Refilled without running the period list's own handler.
                const ScreenKit::FlagGuard quiet(Loading());
                LoadPeriodList();
            }
            if (isFuture)
                ShowOddsBoard();
            else
                ShowLinesBoard();
            // The entry's own date (or week), never its shown text read back.
            m_state.sDateOrWeek = DateOrWeekOf(*m_cboData[1], m_cboData[1]->currentIndex());
            readBoardLines(iDaysToShow);
            if (isFuture) {
                LoadOddsPage();
                LoadWagerOnOddsBoard();
            } else {
                LoadLinesPage();
                LoadWagerOnLinesBoard();
            }
            m_state.bCheckEntries = true;
            if (choice == kTodaysGamesText)
                m_controller.Commands().LoadCustomBetChoices();
        }
        busy.reset();
        m_controller.Commands().ShowWagerStatus(QString());
        focusBoard();
    } catch (const CorbaltError &e) {
        busy.reset();
        choiceFailed(e, false);
    }
}

void frmPicks::ShowGameDateCaption()
{
    // The boxes change without their handlers running.
    const ScreenKit::FlagGuard quiet(Loading());
    m_state.bChoiceRestored = true;
    const int season = m_cboData[0]->findData(m_state.lSeasonID);
    if (season >= 0)
        m_cboData[0]->setCurrentIndex(season);
    const int period = m_cboPeriod->findData(m_state.iPeriod);
    if (period >= 0)
        m_cboPeriod->setCurrentIndex(period);
    if (!m_state.sDateOrWeek.isEmpty()) {
        const int date = FindDateOrWeek(*m_cboData[1], m_state.sDateOrWeek);
        if (date >= 0)
            m_cboData[1]->setCurrentIndex(date);
    }
    if (!m_state.sCustomBetDesc.isEmpty())
        SelectByText(*m_cboCustomBet, m_state.sCustomBetDesc);
}

void frmPicks::LoadPeriodList()
{
    try {
        ScreenKit::ComboListBox periods(*m_cboPeriod);
        if (m_oSeason->PeriodWagering(m_state.lSeasonID, &periods)) {
            m_cboPeriod->setCurrentIndex(0); // "Full Game"
            m_cboPeriod->setVisible(true);
            m_cboPeriod->setEnabled(true);
            m_state.bPeriodWagering = true;
            m_chkShow1HGames->setVisible(true);
        } else {
            m_cboPeriod->setVisible(false);
            m_state.bPeriodWagering = false;
            m_chkShow1HGames->setVisible(false);
        }
        m_state.iPeriod = 0;
    } catch (const CorbaltError &e) {
        choiceFailed(e, true);
    }
    if (QWidget *label = findChild<QWidget *>(QStringLiteral("lblPeriod")))
        label->setVisible(m_cboPeriod->isVisibleTo(this));
}

void frmPicks::cboPeriod_Click()
{
    if (Loading())
        return;
    WagerHasEntries();
    if (m_state.bChoiceRestored) {
        m_state.bChoiceRestored = false;
        m_state.bCheckEntries = true;
        return;
    }
    m_state.bCheckEntries = false;
    std::optional<ScreenKit::BusyCursor> busy;
    busy.emplace();
    try {
        if (m_cboPeriod->currentIndex() < 0)
            return; // nothing chosen
        m_state.iPeriod = m_cboPeriod->currentData().toInt();
        m_chkShow1HGames->setVisible(m_state.iPeriod == 0);
        LoadScheduleForDate(false);
        const QString choice = m_cboData[0]->currentText();
        readBoardLines(choice == kMultipleStraightText || choice == kTodaysGamesText ? checkValue(m_chkTodaysGames) : 0);
        m_state.bWagerOnBoard = false;
        // Periods exist only on the lines board; the board stays on its page.
        LoadLinesPage();
        LoadWagerOnLinesBoard();
        m_state.bCheckEntries = true;
        m_controller.Commands().ShowWagerStatus(QString());
        focusBoard();
        busy.reset();
    } catch (const CorbaltError &e) {
        busy.reset();
        choiceFailed(e, true);
    }
}

void frmPicks::WagerHasEntries(bool closing)
{
    if (!m_state.bCheckEntries)
        return;
    const auto changed = [this] {
        // RecordChanged is answered below, once the test has answered.
        const QSignalBlocker quiet(m_oWager.get());
        CWager *wager = m_oWager->Item(QVariant(1));
        if (!wager)
            return false;
        const bool entries = !m_txtWager->Text().isEmpty() || !m_cboCustomBet->currentText().isEmpty();
        // A new wager without an amount, a type or a pick has nothing to lose; a saved one is
        // always tested.
        return ((entries && wager->State() == 2 && wager->Picks().Selected() > 0) || wager->State() == 1)
            && m_oWager->DataChanged();
    };
    bool ask = false;
    if (closing) {
        ask = ScreenKit::ChangedOrUnknown(changed);
    } else {
        try {
            ask = changed();
        } catch (const CorbaltError &) {
            // A board choice goes on as if nothing had changed.
        }
    }
    if (ask)
        m_controller.Commands().oWager_RecordChanged();
}

void frmPicks::LoadScheduleForDate(bool bHideMessages)
{
    // Each step may fail without stopping the others.
    const auto step = [](const std::function<void()> &action) {
        try {
            action();
        } catch (const CorbaltError &) {
        }
    };
    const int board = m_state.iBoard;
    const bool known = board == 0 || board == 1;
    if (known)
        m_picInner[board]->hide();
    // The window of the current board in whole rows.
    const int sized = board == 1 ? 1 : 0;
    const int windowHeight = int(Widgets::PixelsToTwipsY(frameGeometry().height(), this));
    const int statusHeight = int(Widgets::PixelsToTwipsY(m_stbStatus->sizeHint().height(), this));
    const int rowHeight = sized == 0 ? m_state.iLinesRowHeight : m_state.iOddsRowHeight;
    m_outerHeight[sized] = BoardHeight(windowHeight, FrameTop(), statusHeight, rowHeight);
    applyBoardGeometry(sized);
    m_vsrScroll->SetVisible(false);
    ShowPageLinks(true);
    if (known) {
        if (bHideMessages)
            step([this] { HideBoardMessages(); });
        else
            step([this] { ShowLoadingMessage(); });
    }
    if (!m_state.bWagerOnBoard)
        return;
    // The rows let go of the wager's picks.
    for (Platform::XBLinesPick *row : std::as_const(m_linesRows))
        row->SetPickID(Platform::kNoPick);
    for (Platform::XBOddsPick *row : std::as_const(m_oddsRows))
        row->SetPickID(Platform::kNoPick);
    {
        const ScreenKit::FlagGuard quiet(Loading());
        m_state.bWagerOnBoard = false;
    }
    step([this] {
        if (CWager *wager = m_oWager->Item(QVariant(1)))
            wager->Picks().Clear();
    });
    step([this] { m_oLinesOdds->Clear(); });
    update();
}

void frmPicks::LoadWagerOnLinesBoard()
{
    loadWagerOnBoard(0);
}

void frmPicks::LoadWagerOnOddsBoard()
{
    loadWagerOnBoard(1);
}

void frmPicks::loadWagerOnBoard(int board)
{
    if (m_cboData[1]->currentIndex() < 0 || m_oLinesOdds->Count() == 0)
        return;
    std::optional<ScreenKit::FlagGuard> loading;
    try {
        if (!m_state.bWagerOnBoard) {
            const qint32 number = WagerNumber();
            if (number <= 0) {
                const bool multiple = board == 0 && m_cboData[0]->currentText() == kMultipleStraightText;
                m_oWager->AddNew(m_state.lSeasonID, m_state.sDateOrWeek, 0, multiple, 0);
            } else {
                m_oWager->GetWagers(number, WagerSearchType::Normal, m_state.lSeasonID, m_state.sDateOrWeek, 0, 0, 0);
            }
        }
        // The header's values into the wager, as leaving each box would write them.
        RunValidate(QStringLiteral("luPlayer"));
        RunValidate(QStringLiteral("cboCustomBet"));
        RunValidate(QStringLiteral("txtWager"));
        if (board == 0)
            RunValidate(QStringLiteral("cboPeriod"));
        loading.emplace(Loading());
        if (board == 0) {
            if (CWager *wager = currentWager())
                ShowWagerPicks(wager->Picks(), false);
        } else {
            showOddsPicks();
        }
        if (m_state.bFromPayoutScreen) {
            // Opened from the payouts screen: this screen comes to the front once the wager is on it.
            show();
            raise();
            activateWindow();
        }
        // The scrolled picture holds the rows filled; the window shows whole rows of it.
        m_innerHeight[board] = (m_state.iNextRow - 1) * m_state.iLinesRowHeight;
        if (m_innerHeight[board] > m_outerHeight[board]) {
            m_vsrScroll->SetMax(m_innerHeight[board] - m_outerHeight[board]);
            m_vsrScroll->SetVisible(true);
        } else {
            m_vsrScroll->SetVisible(false);
            m_outerHeight[board] = m_innerHeight[board];
        }
        applyBoardGeometry(board);
        ShowPageLinks(false);
        m_picInner[board]->show();
        m_lblLoadingLines[board]->hide();
        m_controller.Commands().ShowWagerStatus(QString());
        update();
        m_state.bWagerOnBoard = true;
        loading.reset();
        focusBoard();
    } catch (const CorbaltError &e) {
        loading.reset();
        ShowError(e);
    }
}

} // namespace Corbalt::WagerBoard
