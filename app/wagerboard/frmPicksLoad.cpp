// A saved wager opened on the screen by its number: the header from the wager's summary row, its
// season, date or week, period and wager type chosen (which load its board), and the game choice
// locked until a new wager.
#include "app/wagerboard/frmPicks.h"

#include "app/screenkit/RecordScreen.h"
#include "app/screenkit/ScopedGuards.h"
#include "app/wagerboard/DateList.h"
#include "business/wagerbook/CWager.h"
#include "common/Conversion.h"
#include "common/PromptService.h"
#include "platform/recordset/Recordset.h"
#include "common/Variant.h"
#include "controls/lookup/Lookup.h"
#include "platform/pickcontrols/XBWagrex.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QToolButton>

namespace Corbalt::WagerBoard {

namespace {

const QString kBoxMoney = QStringLiteral("###,###0.#0");
const QString kTotalMoney = QStringLiteral("$###,###0.#0");

QString moneyText(const QString &text, const QString &format)
{
    return text.isEmpty() ? QString() : Conv::Format(QVariant(text), format);
}

} // namespace

void frmPicks::wagerNotFound(qint32 lWagerID)
{
    Prompts().Show(QStringLiteral("Could not find Wager ID %1. It may have been deleted.").arg(lWagerID),
                   MsgBox::OKOnly | MsgBox::Critical, QStringLiteral("Wager Not Found"));
}

qint32 frmPicks::CountFirstHalfPicks(qint32 lWagerID)
{
    try {
        CWagers wagers;
        wagers.SetActiveConnection(m_context.connection);
        if (!wagers.GetWagers(lWagerID, WagerSearchType::MadePicksOnly))
            return 0;
        CWager *wager = wagers.Item(QVariant(1));
        return wager ? wager->Picks().Selected1H() : 0;
    } catch (const CorbaltError &) {
        return 0; // the box then stays clear
    }
}

void frmPicks::GetWager(qint32 lWagerID, qint32 iGamePeriod)
{
    if (lWagerID < 1)
        return;
    try {
        LoadScheduleForDate(false);
        m_oWager->Clear();
        m_oWager->GetWagers(lWagerID, WagerSearchType::Summary, 0, QString(), 0, 0, qint16(iGamePeriod));
        Platform::Recordset &rst = m_oWager->rstData();
        if (!rst.IsOpen() || rst.IsEOF()) {
            wagerNotFound(lWagerID);
            return;
        }
        const auto text = [&rst](const char *column) { return Variant::TrimmedText(rst.Value(QLatin1String(column))); };

        m_panWagerID->setText(QStringLiteral("Wager ID\n%1").arg(lWagerID));
        m_panWagerID->setProperty("Tag", QString::number(lWagerID));
        m_panWagerID->show();
        m_state.dWagerDate = Conv::CDate(rst.Value(QStringLiteral("Wager Date")));
        m_txtWager->SetValue(moneyText(text("Wager Amt"), kBoxMoney));

        // The wager's own player, inactive ones too, by his key: an alias read back as text could
        // find another player.
        m_luPlayer->SetLookupIDFieldFK(QString());
        m_luPlayer->SetLookupIDFieldFKValue(0);
        m_luPlayer->SetValue(Conv::CLng(QVariant(Conv::Val(text("PlayerID")))));
        // His own limit and credit, whether or not the wager's board loads below.
        ShowPlayerBalance();

        for (QWidget *w : {static_cast<QWidget *>(m_lblPayout), static_cast<QWidget *>(m_lblPayoutDollar),
                           static_cast<QWidget *>(m_txtPayout)})
            w->show();
        m_txtPayout->setText(moneyText(text("Wager Payout"), kBoxMoney));
        m_txtOrigWagerAmt->setText(moneyText(text("OrigWagerAmt"), kBoxMoney));
        const bool pending = text("Wager Result") == QLatin1String("Pending");
        if (pending) {
            m_txtTotalPaid->clear();
        } else {
            m_txtTotalPaid->setText(moneyText(text("Total Payout"), kTotalMoney));
            m_lblEqual->show();
            m_txtTotalPaid->show();
        }

        // The choices load the wager's board without their own defaults.
        m_state.bChoiceEvents = false;
        {
            const ScreenKit::FlagGuard quiet(Loading());
            m_cboData[0]->clear();
            ScreenKit::ComboListBox seasons(*m_cboData[0]);
            m_oSeason->GetSeasons(0, &seasons, true, false, true, true, true);
            m_cboData[0]->setCurrentIndex(-1);
        }
        if (Conv::Val(text("ParlayCard")) == 1) {
            m_state.lSeasonID = kParlayCard;
            SelectByText(*m_cboData[0], QStringLiteral("Parlay Card"));
        } else if (Conv::Val(text("TeaserCard")) == 1) {
            m_state.lSeasonID = kTeaserCard;
            SelectByText(*m_cboData[0], QStringLiteral("Teaser Card"));
        } else {
            SelectByText(*m_cboData[0], text("Year") + QLatin1Char(' ') + text("Sport"));
        }

        const qint32 period = Conv::CLng(QVariant(Conv::Val(text("Period"))));
        {
            const ScreenKit::FlagGuard quiet(Loading());
            LoadPeriodList();
            if (period > 0) {
                const int entry = m_cboPeriod->findData(period);
                m_cboPeriod->setCurrentIndex(entry >= 0 ? entry : period);
                m_state.iPeriod = period;
                m_chkShow1HGames->hide();
            } else {
                m_state.iPeriod = 0;
                if (m_cboPeriod->count() > 0)
                    m_cboPeriod->setCurrentIndex(0);
                m_chkShow1HGames->setCheckState(CountFirstHalfPicks(lWagerID) >= 1 ? Qt::Checked : Qt::Unchecked);
            }
        }

        const QString week = text("Week");
        const QString dateOrWeek = !week.isEmpty() ? week : Conv::CDate(rst.Value(QStringLiteral("GameDate"))).toString(QStringLiteral("MM/dd/yyyy"));
        const int entry = FindDateOrWeek(*m_cboData[1], dateOrWeek);
        if (entry >= 0)
            m_cboData[1]->setCurrentIndex(entry);

        for (QWidget *w : {static_cast<QWidget *>(m_cboData[0]), static_cast<QWidget *>(m_cboData[1]),
                           static_cast<QWidget *>(m_cmdGameDate), static_cast<QWidget *>(m_cboPeriod)})
            w->setEnabled(false);
        m_chkShow1HGames->hide();
        m_state.bChoiceEvents = true;

        const double customBet = Conv::Val(text("CustomBetID"));
        // A bet the board no longer offers (a reverse its sport's setup has since turned off) is
        // still the wager's own: it is shown, so that the wager is saved as what it is.
        if (customBet >= 1 && m_cboCustomBet->findData(qint32(customBet)) < 0 && !text("Bet Type").isEmpty()) {
            const QSignalBlocker quiet(m_cboCustomBet);
            m_cboCustomBet->addItem(text("Bet Type"), qint32(customBet));
        }
        for (int i = 0; i < m_cboCustomBet->count(); ++i) {
            if (m_cboCustomBet->itemData(i).toDouble() != customBet)
                continue;
            m_cboCustomBet->setCurrentIndex(i);
            m_state.sCustomBetDesc = m_cboCustomBet->currentText();
            if (m_state.sCustomBetDesc == QLatin1String("Future"))
                m_controller.Commands().SetComputePayout();
            break;
        }
        SetPayoutLabels();
        // The saved payout in the place the preview shares with it (the board's load showed both).
        m_txtComputePayout->hide();
        m_txtPayout->show();
        if (pending) {
            // After the payout layout, which shows the total for every kind: a pending wager has none.
            m_lblEqual->hide();
            m_txtTotalPaid->hide();
            m_lblResult->hide();
        }
        for (const char *key : {"New", "Copy", "Delete"}) {
            if (QToolButton *button = m_tools.value(QLatin1String(key)))
                button->setEnabled(true);
        }
        m_controller.Commands().PositionResultButton();
    } catch (const CorbaltError &e) {
        m_state.bChoiceEvents = true;
        if (e.Number() == Platform::kNoCurrentRecord)
            wagerNotFound(lWagerID);
        else
            ShowError(e);
    }
}

} // namespace Corbalt::WagerBoard
