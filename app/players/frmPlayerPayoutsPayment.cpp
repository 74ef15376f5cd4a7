// The payouts screen's payment entry: the remaining balance while an amount is typed, saving a
// payment, the three paid-in-full buttons and their help texts. The money rules are the payment
// ledger's; the screen reads the player's open wagers, asks the ledger, and has the ledger's
// writes stored in one transaction, so that a payment is stored whole or not at all.

#include "app/players/PaymentRights.h"
#include "app/players/PayoutsGridStyle.h"
#include "app/players/frmPlayerPayouts.h"
#include "app/screenkit/MessageTexts.h"
#include "app/screenkit/ScopedGuards.h"
#include "common/CCommon.h"
#include "common/Clock.h"
#include "common/Conversion.h"
#include "common/MoneyText.h"
#include "common/PromptService.h"
#include "controls/datepicker/DatePicker.h"
#include "platform/grid/DataGrid.h"

#include <QCheckBox>
#include <QEvent>
#include <QFrame>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTextEdit>
#include <QTimeEdit>

#include <iterator>
#include <optional>

namespace Corbalt::Players {

using ScreenKit::kCrLf;

namespace {

const QString kBoxMoney = QStringLiteral("###,###0.#0");
const QString kAllPaid = QStringLiteral("All wagers have been paid in full for this player.");
const QString kInvalidData = QStringLiteral("Invalid Data");

// The typed payment, the whole text: nothing when it is not a number or beyond the range of money.
std::optional<Currency> typedAmount(const QLineEdit &box)
{
    const QString text = box.text().remove(QLatin1Char(',')).trimmed();
    if (text.isEmpty())
        return Currency();
    return WholeMoney(text);
}

PaymentLedger::Direction ledgerDirection(BalanceDirection direction)
{
    switch (direction) {
    case BalanceDirection::ToManager: return PaymentLedger::Direction::ToManager;
    case BalanceDirection::ToPlayer: return PaymentLedger::Direction::ToPlayer;
    case BalanceDirection::None: break;
    }
    return PaymentLedger::Direction::None;
}

QColor directionColour(BalanceDirection direction)
{
    switch (direction) {
    case BalanceDirection::ToManager: return ScreenKit::kResultRed;
    case BalanceDirection::ToPlayer: return ScreenKit::kResultGreen;
    case BalanceDirection::None: break;
    }
    return QColor(Qt::black);
}

} // namespace

void frmPlayerPayouts::wirePaymentEntry()
{
    connect(m_txtAmtPaid, &QLineEdit::textEdited, this, [this] { txtAmtPaid_Change(); });
    connect(m_chkPaidInFull, &QCheckBox::clicked, this, [this] { chkPaidInFull_Click(); });
    connect(m_cmdSave, &QPushButton::clicked, this, &frmPlayerPayouts::cmdSave_Click);
    for (int i = 0; i < 3; ++i) {
        connect(m_cmdPaidInFull[i], &QPushButton::clicked, this, [this, i] { cmdPaidInFull_Click(i); });
        m_cmdPaidInFull[i]->setMouseTracking(true);
    }
    // Tab goes through the wager frame, the ticket, then the payment from its amount on.
    QWidget *const order[] = {m_optWagers[1], m_cmdPaidInFull[0], m_cmdPaidInFull[1], m_cmdPaidInFull[2], m_txtMessage,
                              m_txtAmtPaid, m_chkPaidInFull, m_dtpPaymentDate->focusProxy(), m_dtpPaymentTime};
    for (std::size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);
    // Their events come through the screen's event filter (paymentEntryEvent).
    m_txtAmtPaid->setMouseTracking(true);
    // The pointer over the rest of the screen puts the help panel away again.
    for (QWidget *area : {static_cast<QWidget *>(this), m_fraWagers->parentWidget(), static_cast<QWidget *>(m_fraWagers),
                          static_cast<QWidget *>(m_fraReports), m_grdSearch->view()->viewport()})
        area->setMouseTracking(true);
}

bool frmPlayerPayouts::paymentEntryEvent(QObject *watched, QEvent *event)
{
    if (watched == m_txtAmtPaid) {
        switch (event->type()) {
        case QEvent::KeyPress: {
            const QString typed = static_cast<QKeyEvent *>(event)->text();
            return typed.size() == 1 && !txtAmtPaid_KeyPress(typed.at(0));
        }
        case QEvent::FocusIn:
        case QEvent::MouseMove:
            ShowInitialBalanceHint();
            break;
        case QEvent::FocusOut:
            txtAmtPaid_LostFocus();
            break;
        default:
            break;
        }
        return false;
    }
    if (event->type() != QEvent::MouseMove)
        return false;
    for (int i = 0; i < 3; ++i) {
        if (watched == m_cmdPaidInFull[i]) {
            cmdPaidInFull_MouseMove(i);
            return false;
        }
    }
    // Over the bare area only: a move a button ignores travels on to the frame it sits in.
    auto *area = qobject_cast<QWidget *>(watched);
    const bool bare = area && !area->childAt(static_cast<QMouseEvent *>(event)->position().toPoint());
    if (bare && (area == this || area == m_fraWagers->parentWidget() || area == m_fraWagers || area == m_fraReports ||
                 area == m_grdSearch->view()->viewport()))
        HideHelp();
    return false;
}

// ---- typing the amount ----

bool frmPlayerPayouts::txtAmtPaid_KeyPress(QChar typed)
{
    if (typed.unicode() < 32)
        return true; // control keys
    const QString pattern = m_txtAmtPaid->text().contains(QLatin1Char('.')) ? QStringLiteral("[0-9]")
                                                                            : QStringLiteral("[0-9.]");
    CCommon common;
    return typed.unicode() <= 255 && common.ValChar(typed.unicode(), pattern, true) != 0;
}

void frmPlayerPayouts::txtAmtPaid_Change()
{
    if (m_bReloading)
        return;
    if (m_txtAmtOwed->text() == QLatin1String("Paid In Full"))
        m_txtAmtOwed->clear();
    Currency owed, paid, balance;
    try {
        owed = LeadingMoney(m_txtAmtOwed->text(), u",");
        paid = LeadingMoney(m_txtAmtPaid->text(), u",");
        balance = owed - paid;
    } catch (const CorbaltError &) {
        // Digits past the range of money: no balance to show, and the save says why.
        m_txtBalance->clear();
        m_chkPaidInFull->setChecked(false);
        return;
    }
    m_txtBalance->setText(balance.Format(kBoxMoney));
    // Paying more than is owed turns the balance over to the other side.
    const QColor colour = directionColour(m_direction);
    if (balance < Currency())
        SetForeColor(*m_txtBalance, colour == ScreenKit::kResultGreen ? ScreenKit::kResultRed : ScreenKit::kResultGreen);
    else
        SetForeColor(*m_txtBalance, colour);
    // Ticked without copying the owed text over what is being typed: "100" on the way to "1000".
    m_chkPaidInFull->setChecked(owed == paid);
}

void frmPlayerPayouts::txtAmtPaid_LostFocus()
{
    // A text that is no number stays as typed, so that the save can say so.
    const std::optional<Currency> amount = typedAmount(*m_txtAmtPaid);
    if (!m_txtAmtPaid->text().trimmed().isEmpty() && amount)
        m_txtAmtPaid->setText(amount->Format(kBoxMoney));
    HideHelp();
}

void frmPlayerPayouts::chkPaidInFull_Click()
{
    if (!m_chkPaidInFull->isChecked())
        return;
    m_txtAmtPaid->setText(m_txtAmtOwed->text());
    txtAmtPaid_Change();
}

// ---- the help panel ----

void frmPlayerPayouts::cmdPaidInFull_MouseMove(int Index)
{
    switch (Index) {
    case 0:
        showHelp(QStringLiteral("Click this button to automatically set all the wagers the Player Won to 'Paid In Full'"));
        break;
    case 1:
        showHelp(QStringLiteral("Click this button to automatically set all the wagers the Player Lost to 'Paid In Full'"));
        break;
    default:
        showHelp(QStringLiteral("Click this button to automatically apply paid amounts to wagers that offset one another. "
                                "For example, if you have a wager where the Player Won $100 and another wager where the "
                                "Player Lost $250, Corbalt will apply the $100 payout of the wager the Player Won "
                                "to the wager that lost. This would yield a remaining balance of $150 for the wager the Player lost."));
        break;
    }
}

void frmPlayerPayouts::HideHelp()
{
    m_lblHelp->hide();
    m_shpHelp->hide();
}

// ---- the ledger ----

// The player's open wagers, as long as they still make the balance the clerk is looking at:
// otherwise another clerk changed them and nothing is worked out on what the screen shows.
PaymentLedger::Input frmPlayerPayouts::loadShownLedger(qint32 playerID)
{
    PaymentLedger::Input input = m_oWager->LoadLedger(playerID);
    const Currency due = PaymentLedger::BalanceDue(input.won, input.lost, input.overPayment);
    const BalanceDirection direction = due > Currency()   ? BalanceDirection::ToPlayer
                                       : due < Currency() ? BalanceDirection::ToManager
                                                          : BalanceDirection::None;
    const QString owed = m_txtAmtOwed->text();
    const bool sameOwed = (owed.isEmpty() || owed == QLatin1String("Paid In Full")) ? due.IsZero()
                                                                                    : owed == due.Abs().Format(kBoxMoney);
    if (direction != m_direction || !sameOwed || input.overPayment != m_dOverPayment)
        throw CorbaltError(CWagers::kPaymentChanged, QStringLiteral("Save Payment"),
                           QStringLiteral("The player's balance was changed by another user. Select the player "
                                          "again to see what is owed."));
    input.direction = ledgerDirection(m_direction);
    input.allowOverPayments = m_bAllowOverPayments;
    return input;
}

void frmPlayerPayouts::cmdSave_Click()
{
    if (!allowed(kUpdatePayments)) {
        accessDenied();
        return;
    }
    const qint32 playerID = SelectedPlayerID();
    if (playerID == 0) {
        // The list's choice can be taken back (Ctrl and a click) while Save stays enabled.
        Prompts().Show(QStringLiteral("A player must be selected."), MsgBox::Exclamation,
                       QStringLiteral("No Player Selected"));
        return;
    }
    const std::optional<Currency> amount = typedAmount(*m_txtAmtPaid);
    if (!amount) {
        const bool tooLarge = Conv::IsNumeric(m_txtAmtPaid->text().remove(QLatin1Char(',')).trimmed());
        Prompts().Show(tooLarge ? QStringLiteral("Invalid Amount Paid. The amount entered is too large.")
                                : QStringLiteral("Invalid Amount Paid. The amount entered is not a number."),
                       MsgBox::Exclamation, kInvalidData);
        return;
    }
    QDateTime when = Clock::Now();
    const QString day = m_dtpPaymentDate->Text().trimmed();
    if (!day.isEmpty()) {
        if (!Conv::IsDate(day)) {
            Prompts().Show(QStringLiteral("Invalid Payment Date. Enter the date as mm/dd/yyyy."), MsgBox::Exclamation,
                           kInvalidData);
            return;
        }
        when = QDateTime(Conv::DateValue(day), m_dtpPaymentTime->time());
    }

    try {
        PaymentLedger::Input loaded = loadShownLedger(playerID);
        loaded.mode = PaymentLedger::Mode::Save;
        loaded.amount = *amount;
        const PaymentLedger::Result writes = PaymentLedger::Compute(loaded);
        if (!writes.refusal.isEmpty()) {
            Prompts().Show(writes.refusal, MsgBox::Exclamation, kInvalidData);
            return;
        }
        // What a wager was paid beyond what it owes goes to the debit/credit: the clerk is told first.
        const QString moved = PaymentLedger::PaidInFullQuestion(loaded.mode, writes);
        if (!moved.isEmpty()
            && Prompts().Show(moved, MsgBox::YesNo | MsgBox::Question | MsgBox::DefaultButton2, QStringLiteral("Payment"))
                   != MsgBox::Yes)
            return;
        if (writes.createsDebitCredit &&
            Prompts().Show(PaymentLedger::DebitCreditQuestion(writes),
                           MsgBox::YesNo | MsgBox::Exclamation, QStringLiteral("Debit/Credit")) != MsgBox::Yes)
            return;
        ScreenKit::BusyCursor busy;
        m_oWager->SaveLedger(playerID, loaded.overPayment, writes, when, m_txtComment->text());
    } catch (const CorbaltError &e) {
        showError(e);
        return;
    }
    m_txtComment->clear();
    m_sPayoutMessage = kAllPaid;
    m_bookProfitRead = false;
    lstPlayers_Click();
    m_sPayoutMessage.clear();
}

void frmPlayerPayouts::cmdPaidInFull_Click(int Index)
{
    m_grdSearch->view()->setFocus();
    if (!allowed(kUpdatePayments)) {
        accessDenied();
        return;
    }
    const qint32 playerID = SelectedPlayerID();
    if (playerID == 0 || !HasWagerRows()) {
        Prompts().Show(QStringLiteral("There are no wagers to adjust."), MsgBox::Exclamation,
                       QStringLiteral("Nothing To Adjust"));
        HideHelp();
        return;
    }
    ScreenKit::BusyCursor busy;
    QString netted; // the message after a command that netted the debit/credit
    try {
        if (Index == 2 && !m_txtAmtPaid->text().isEmpty()) {
            m_txtAmtPaid->clear();
            txtAmtPaid_Change();
        }
        PaymentLedger::Input loaded = loadShownLedger(playerID);
        loaded.mode = Index == 0   ? PaymentLedger::Mode::WinsPaidInFull
                      : Index == 1 ? PaymentLedger::Mode::LossesPaidInFull
                                   : PaymentLedger::Mode::AutoAdjust;
        const PaymentLedger::Result writes = PaymentLedger::Compute(loaded);
        // Nothing to offset: the auto adjust leaves the screen as it is.
        if (Index == 2 && writes.wagers.isEmpty() && !writes.overPayment)
            return;
        // What the debit/credit gives up and what changes hands, before anything is written; a
        // paid-in-full write then checks that the player's wagers and debit/credit are still
        // those it was worked out on.
        const QString question = PaymentLedger::PaidInFullQuestion(loaded.mode, writes);
        if (!question.isEmpty()) {
            busy.release();
            if (Prompts().Show(question, MsgBox::YesNo | MsgBox::Exclamation, QStringLiteral("Paid In Full")) != MsgBox::Yes)
                return;
            netted = PaymentLedger::PaidInFullMessage(loaded.mode, writes);
        }
        m_oWager->SaveLedger(playerID, loaded.overPayment, writes, Clock::Now(), QString(), Index == 2 ? nullptr : &loaded);
    } catch (const CorbaltError &e) {
        busy.release();
        showError(e);
        return;
    }
    // A netting command names both amounts afterwards: through the reload's message when the
    // player's list empties, else on its own; one box either way.
    busy.release();
    m_sPayoutMessage = netted.isEmpty() ? kAllPaid : netted;
    m_bookProfitRead = false;
    lstPlayers_Click();
    if (!netted.isEmpty() && !m_sPayoutMessage.isEmpty())
        Prompts().Show(netted, MsgBox::Information, QStringLiteral("Payouts"));
    m_sPayoutMessage.clear();
}

} // namespace Corbalt::Players
