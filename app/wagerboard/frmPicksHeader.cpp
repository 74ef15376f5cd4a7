// The wager header: the player and his balance, the amounts, the period and the wager type with
// the payout area, and the bet calculator's events. Each Validate handler writes its field of the
// current wager (item 1 of oWager) and never holds the focus.
#include "app/wagerboard/frmPicks.h"

#include "app/screenkit/ScopedGuards.h"
#include "app/wagerboard/BetTypeName.h"
#include "app/wagerboard/BoardPages.h"
#include "app/wagerboard/HeaderMoney.h"
#include "app/wagerboard/WagerPicks.h"
#include "business/accounts/CCustomBets.h"
#include "business/games/CLineOdd.h"
#include "business/wagerbook/CPick.h"
#include "business/wagerbook/CWager.h"
#include "common/Conversion.h"
#include "common/PromptService.h"
#include "common/Variant.h"
#include "controls/lookup/Lookup.h"
#include "platform/pickcontrols/XBLinesPick.h"
#include "platform/pickcontrols/XBWagrex.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

namespace Corbalt::WagerBoard {

namespace {

const QColor kBlue(0, 0, 255);
const QColor kRed(255, 0, 0);

// A field's text as the header compares it: the empty text for none or Null.
QString fieldText(const QVariant &value)
{
    return Variant::TrimmedText(value);
}

} // namespace

void frmPicks::PaintLabel(QLabel &label, const QColor &colour)
{
    QPalette palette = label.palette();
    palette.setColor(QPalette::WindowText, colour);
    label.setPalette(palette);
}

CWager *frmPicks::currentWager() const
{
    return m_oWager->Item(QVariant(1));
}

bool frmPicks::setWagerField(const QString &name, const QVariant &value)
{
    CWager *wager = currentWager();
    CField *field = wager ? wager->Fields().Item(name) : nullptr;
    if (!field)
        return false; // no wager under entry: the handlers skip the step
    field->SetValue(value);
    return true;
}

// ---- The player ---------------------------------------------------------------------------------

void frmPicks::luPlayer_LostFocus()
{
    // With auto-complete the validation alone writes the player.
    if (!m_luPlayer->AutoComplete())
        setWagerField(m_luPlayer->DataField(), m_luPlayer->Value());
}

void frmPicks::luPlayer_Validate()
{
    setWagerField(m_luPlayer->DataField(), m_luPlayer->Value());
    ShowPlayerBalance();
    takePlayersLines();
}

void frmPicks::takePlayersLines()
{
    const qint32 player = m_luPlayer->Value() > 0 && m_state.bPlayerVigs ? m_luPlayer->Value() : 0;
    if (player == m_boardPlayer || !m_state.bWagerOnBoard || m_state.iBoard != 0 || m_oLinesOdds->Count() == 0)
        return;
    try {
        const ScreenKit::BusyCursor busy;
        // The same board as loaded, only with his vigs: games are not taken off it here.
        m_boardPlayer = player;
        m_oLinesOdds->GetLinesOdds(m_state.lSeasonID, m_state.sDateOrWeek, true, m_state.dWagerDate,
                                   qint16(m_state.iPeriod), m_state.bSortByRot, m_state.bActiveGamesOnly, player,
                                   m_boardDaysToShow, m_state.bInclude1HGames);
        const auto lineOfGame = [this](qint32 game) -> CLineOdd * {
            for (int i = 1; i <= m_oLinesOdds->Count(); ++i) {
                CLineOdd *line = m_oLinesOdds->Item(QVariant(i));
                if (line && MatchesID(line->Text(QStringLiteral("ScheduleID")), game))
                    return line;
            }
            return nullptr;
        };
        CWager *wager = currentWager();
        if (!wager)
            return;
        // Each chosen part of the wager takes its line as the row would now show it.
        LinesRowInputs in;
        in.overID = m_state.iOverID;
        in.underID = m_state.iUnderID;
        for (auto &item : wager->Picks()) {
            CPick &pick = *item;
            const FieldText text = [&pick](const QString &name) {
                const CField *field = pick.Fields().Item(name);
                return field ? Variant::TrimmedText(field->Value()) : QString();
            };
            CLineOdd *line = lineOfGame(Conv::CLng(QVariant(Conv::Val(text(QStringLiteral("ScheduleID"))))));
            if (!line)
                continue;
            Platform::LinesPickValues row;
            FillLinesRow(row, [line](const QString &column) { return line->Text(column); }, in);
            ShowPickOnRow(row, text, PickOnRow{});
            TakeRowLines(row, [&pick](const QString &name, const QVariant &value) {
                if (CField *field = pick.Fields().Item(name))
                    field->SetValue(value);
            });
        }
        {
            const ScreenKit::FlagGuard quiet(Loading());
            for (int j = 1; j < m_state.iNextRow; ++j) {
                Platform::XBLinesPick *row = LinesPick(j);
                if (CLineOdd *line = row ? lineOfGame(row->ScheduleID()) : nullptr)
                    ShowBookLines(*row, [line](const QString &column) { return line->Text(column); });
            }
            ShowWagerPicks(wager->Picks(), false);
        }
        m_controller.Commands().SetComputePayout();
    } catch (const CorbaltError &e) {
        ShowError(e);
    }
}

void frmPicks::ShowPlayerBalance()
{
    const qint32 player = m_luPlayer->Value();
    if (player < 1) {
        for (QLabel *label : {m_lblBalance, m_lblAvailCredit, m_lblWagerLimt})
            label->hide();
        return;
    }
    try {
        m_oPlayer->GetPlayers(player, nullptr, true);
        std::optional<Currency> due;
        Platform::Recordset &rst = m_oPlayer->rstData();
        if (rst.IsOpen() && !rst.IsEOF())
            due = HeaderAmount(Variant::Text(rst.Value(QStringLiteral("Balance Due"))));
        Currency creditLimit, wagerLimit, balance;
        m_controller.Commands().CheckPlayerCredit(creditLimit, wagerLimit, balance);
        const BalanceLabels labels = PlayerBalanceLabels(due, creditLimit, wagerLimit, balance);
        m_lblBalance->setText(labels.balance);
        PaintLabel(*m_lblBalance, labels.balanceRed ? kRed : kBlue);
        m_lblWagerLimt->setText(labels.wagerLimit);
        m_lblAvailCredit->setText(labels.availCredit);
        PaintLabel(*m_lblAvailCredit, labels.creditRed ? kRed : kBlue);
        for (QLabel *label : {m_lblBalance, m_lblAvailCredit, m_lblWagerLimt})
            label->show();
    } catch (const CorbaltError &e) {
        ShowError(e);
    }
}

// ---- Amounts, period and wager type ---------------------------------------------------------------

void frmPicks::txtOrigWagerAmt_Validate()
{
    if (!m_txtOrigWagerAmt->isVisibleTo(this))
        return;
    try {
        setWagerField(QStringLiteral("OrigWagerAmt"), HeaderAmount(m_txtOrigWagerAmt->text()).ToString());
    } catch (const CorbaltError &) {
        // An amount money cannot hold is skipped, as any failing step of these handlers.
    }
}

void frmPicks::txtWager_Validate()
{
    if (!m_txtWager->Editable())
        return;
    try {
        setWagerField(m_txtWager->DataField(), HeaderAmount(m_txtWager->Value()).ToString());
    } catch (const CorbaltError &) {
        // An amount money cannot hold is skipped; the totals still follow.
    }
    ShowTotalPayout();
}

void frmPicks::cboPeriod_Validate()
{
    if (Loading())
        return;
    // The period the period list's handler chose, never the box's text.
    setWagerField(QStringLiteral("Period"), m_state.iPeriod == 0 ? QVariant() : QVariant(m_state.iPeriod));
}

void frmPicks::cboCustomBet_Click()
{
    // Runs while loading too: the toolbar follows the wager type whoever chose it.
    const auto showOrder = [this] {
        const bool ifWager = BetTypeName(m_state.sCustomBetType).IfWager();
        m_toolActions.value(QStringLiteral("Order"))->setVisible(ifWager);
        m_toolActions.value(QStringLiteral("Review"))->setVisible(!ifWager);
    };
    m_state.iCustomBetTeams = 0;
    m_state.sCustomBetType.clear();
    m_state.sCustomBetOdds.clear();
    m_state.sCustomBetVigAmt.clear();
    try {
        if (m_cboCustomBet->currentIndex() >= 0) {
            CCustomBets customBets;
            customBets.SetActiveConnection(m_context.connection);
            customBets.GetCustomBets(GetDataType(0), 0, m_cboCustomBet->currentData().toInt());
            Platform::Recordset &rst = customBets.rstData();
            if (rst.IsOpen() && !rst.IsEOF()) {
                m_state.iCustomBetTeams = qint32(Conv::Val(Variant::Text(rst.Value(QStringLiteral("Teams")))));
                m_state.sCustomBetType = Variant::TrimmedText(rst.Value(QStringLiteral("Bet Type")));
                m_state.sCustomBetOdds = Variant::Text(rst.Value(QStringLiteral("Odds")));
                m_state.sCustomBetVigAmt = Variant::Text(rst.Value(QStringLiteral("VigAmt")));
            }
        }
        showOrder();
        // Outside loading the wager takes the clerk's choice at once, so that the payout box
        // prices the wager type shown, not the one before.
        if (!Loading())
            cboCustomBet_Validate();
        m_controller.Commands().SetComputePayout();
    } catch (const CorbaltError &e) {
        showOrder();
        Prompts().Show(e.Description(), MsgBox::Exclamation, e.Source());
    }
}

void frmPicks::cboCustomBet_Validate()
{
    if (Loading())
        return;
    if (m_cboCustomBet->currentIndex() >= 0) {
        const qint32 id = m_cboCustomBet->currentData().toInt();
        try {
            if (CWager *wager = currentWager())
                wager->SetCustomBetID(id);
        } catch (const CorbaltError &) {
            // a failing step is skipped
        }
        setWagerField(QStringLiteral("CustomBetID"), id);
    }
    m_state.sCustomBetDesc = m_cboCustomBet->currentText();
    ShowTotalPayout();
}

bool frmPicks::RunValidate(const QString &controlName)
{
    // The header controls whose Validate handler others run by the control's name.
    static const QList<QPair<QString, void (frmPicks::*)()>> handlers = {
        {QStringLiteral("luPlayer"), &frmPicks::luPlayer_Validate},
        {QStringLiteral("cboCustomBet"), &frmPicks::cboCustomBet_Validate},
        {QStringLiteral("txtOrigWagerAmt"), &frmPicks::txtOrigWagerAmt_Validate},
        {QStringLiteral("txtWager"), &frmPicks::txtWager_Validate},
        {QStringLiteral("cboPeriod"), &frmPicks::cboPeriod_Validate},
    };
    for (const auto &[name, handler] : handlers) {
        if (name == controlName) {
            (this->*handler)();
            return true;
        }
    }
    return false;
}

// ---- The bet calculator -------------------------------------------------------------------------

void frmPicks::txtWager_BeforeCalculate()
{
    m_txtWager->SetWagers(m_oWager.get());
    m_txtWager->SetCustomBet(m_cboCustomBet->currentText().trimmed());
    // The date the business objects take, not the shown text.
    m_txtWager->SetDateOrWeek(m_state.sDateOrWeek);
    m_txtWager->SetSeasonID(m_state.lSeasonID);
    m_txtWager->SetCustomBetID(m_cboCustomBet->currentIndex() >= 0 ? m_cboCustomBet->currentData().toInt() : -1);
}

void frmPicks::txtWager_AmountCalculated()
{
    PreviewPayoutFor(m_txtWager->Value());
}

void frmPicks::PreviewPayoutFor(const QString &amount)
{
    // A preview: the wager's amount, also a first one not yet written (Null), is put back after
    // the payout is worked out.
    CWager *wager = currentWager();
    CField *field = wager ? wager->Fields().Item(QStringLiteral("WagerAmt")) : nullptr;
    if (!field)
        return;
    const QVariant before = field->Value();
    field->SetValue(QString(amount).remove(QLatin1Char(',')));
    try {
        m_controller.Commands().SetComputePayout();
    } catch (const CorbaltError &) {
    }
    field->SetValue(before);
}

// ---- The payout area ------------------------------------------------------------------------------

void frmPicks::placeAmounts(bool owed)
{
    // One row holds the amounts: the wager, then the payout. A lost wager of the owed kind shows
    // its original stake in the wager's place and what the player owes after "Owes:".
    QHBoxLayout *row = m_amountsRow;
    for (QWidget *w : {static_cast<QWidget *>(m_txtWager), static_cast<QWidget *>(m_txtOrigWagerAmt), m_payoutBoxes})
        row->removeWidget(w);
    const int wagerAt = row->indexOf(m_lblWagerDollar) + 1;
    row->insertWidget(wagerAt, owed ? static_cast<QWidget *>(m_txtOrigWagerAmt) : m_txtWager);
    if (!owed)
        row->insertWidget(wagerAt + 1, m_txtOrigWagerAmt);
    int payoutAt = row->indexOf(m_lblPayoutDollar) + 1;
    if (owed)
        row->insertWidget(payoutAt++, m_txtWager);
    row->insertWidget(payoutAt, m_payoutBoxes);
    m_payoutBoxes->setVisible(!owed);
}

void frmPicks::SetPayoutLabels()
{
    const BetTypeName kind(m_state.sCustomBetType);
    const bool ownVigParlay = kind.Parlay() && m_state.bPlayerVigs
        && !m_controller.Commands().GetPlayerParlayVig(m_state.sCustomBetDesc).isEmpty();
    const bool lost = m_lblResult->text() == QLatin1String("Player Lost");
    const bool owed = kind.OwedKind(ownVigParlay) && lost;
    placeAmounts(owed);
    if (owed) {
        m_txtOrigWagerAmt->setVisible(true);
        m_txtOrigWagerAmt->setEnabled(true);
        m_lblPayout->setText(QStringLiteral("Owes:"));
        m_lblEqual->hide();
        m_txtTotalPaid->hide();
        m_txtWager->SetButtonVisible(false);
        m_txtWager->SetEditable(false);
        return;
    }
    // Every other wager gets the payout layout back, also after a lost wager of the owed kind.
    if (!kind.OwedKind(ownVigParlay))
        m_cboCustomBet->setEnabled(true);
    m_txtOrigWagerAmt->setVisible(false);
    m_lblPayout->setText(QStringLiteral("Payout:"));
    m_lblEqual->show();
    m_txtTotalPaid->show();
    m_txtWager->SetEditable(true);
    m_txtWager->SetButtonVisible(true);
}

void frmPicks::ShowTotalPayout()
{
    CWager *wager = currentWager();
    if (!wager)
        return;
    const CFields &fields = wager->Fields();
    const auto same = [&fields](const char *name) {
        const CField *field = fields.Item(QLatin1String(name));
        return field && fieldText(field->Value()) == fieldText(field->OriginalValue());
    };
    if (same("WagerAmt") && same("CustomBetID")) {
        const auto shown = [&fields](const char *name, const QString &format) {
            const CField *field = fields.Item(QLatin1String(name));
            const QString text = field ? fieldText(field->Value()) : QString();
            if (text.isEmpty())
                return QString();
            const std::optional<Currency> amount = Currency::FromText(text);
            return amount ? amount->Format(format) : text;
        };
        m_txtPayout->setText(shown("PayOut", QStringLiteral("###,###0.#0")));
        m_txtTotalPaid->setText(shown("TotalPayout", QStringLiteral("$###,###0.#0")));
    } else {
        m_txtPayout->clear();
        m_txtTotalPaid->clear();
    }
}

} // namespace Corbalt::WagerBoard
