// The payouts screen's two panels: the payment panel (which way the balance goes, how much) and
// the information panel (profit or loss of the book and of the player, his balance line and his
// available credit).

#include "app/players/PayoutsGridStyle.h"
#include "app/players/frmPlayerPayouts.h"
#include "app/screenkit/KeyedStatusBar.h"
#include "app/screenkit/PlayerInformation.h"
#include "business/wagerbook/PaymentLedger.h"
#include "common/MoneyText.h"
#include "common/Variant.h"
#include "controls/hyperlink/HyperlinkLabel.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace Corbalt::Players {

namespace {

// Fills the payment and information panels from the player's row and the profit queries. A
// positive balance is owed to the player, a negative one to the manager, and the boxes show the
// amount without its sign, so m_direction carries the side. GetPlayerBalance has to run before
// GetWagerProfitLossInfo, which builds the balance line from the boxes, colour and direction the
// first one left. The payment commands later compare m_direction, m_dOverPayment and the owed text
// with a freshly read ledger.
QString boxMoney(Currency amount)
{
    return amount.Format(QStringLiteral("###,###0.#0"));
}

// "Profits" or "Losses" with its colour, by the sign of the profit.
void showProfit(QLabel &label, QLineEdit &box, const QString &lead, const Platform::Recordset &rst)
{
    // A closed or empty recordset gives an invalid value, which takes the same "N/A" path as a
    // stored null.
    const QVariant profit = rst.IsOpen() && !rst.IsEOF() ? rst.Value(QStringLiteral("Player Profit")) : QVariant();
    if (Variant::IsNull(profit) || !profit.isValid()) {
        label.setText(lead + QStringLiteral("Profits"));
        box.setText(QStringLiteral("N/A"));
        SetForeColor(box, Qt::black);
        return;
    }
    const Currency amount = StoredMoney(profit);
    label.setText(lead + (amount < Currency() ? QStringLiteral("Losses") : QStringLiteral("Profits")));
    // Zero is neither: it keeps the caption "Profits" but is drawn in black. An amount of -50
    // reads "Losses" in red.
    SetForeColor(box, amount < Currency() ? ScreenKit::kResultRed : amount > Currency() ? ScreenKit::kResultGreen : QColor(Qt::black));
    box.setText(ScreenKit::MoneyText(amount));
}

} // namespace

void frmPlayerPayouts::GetPlayerBalance()
{
    const qint32 playerID = SelectedPlayerID();
    if (playerID == 0)
        return;
    const QString alias = SelectedAlias();
    // Two look-ups that differ in the last argument: if the first finds no row, the second still
    // fetches the player, so that his debit/credit can be shown. outstandingRow remembers which
    // one answered.
    m_oPlayer->GetPlayers(playerID, nullptr, true);
    bool outstandingRow = true;
    if (!m_oPlayer->rstData().IsOpen() || m_oPlayer->rstData().RecordCount() == 0) {
        ResetPaymentEntry(QString());
        m_oPlayer->GetPlayers(playerID, nullptr, false);
        outstandingRow = false;
    }
    Platform::Recordset &rst = m_oPlayer->rstData();
    const bool row = rst.IsOpen() && !rst.IsEOF();
    // The sign tells the kind: above zero is a player debit, below zero a player credit. The
    // signed value is kept because loadShownLedger compares it with the stored one before a
    // payment is written.
    m_dOverPayment = row ? StoredMoney(rst.Value(QStringLiteral("OverPayment"))) : Currency();

    if (m_dOverPayment == Currency()) {
        m_lblOverpayment->hide();
        m_lblOverPayment2->hide();
    } else {
        const QString amount = ScreenKit::MoneyText(m_dOverPayment.Abs());
        const bool debit = m_dOverPayment > Currency();
        m_lblOverpayment->SetCaption(QStringLiteral("Includes ") + amount +
                                     (debit ? QStringLiteral(" player debit") : QStringLiteral(" player credit")));
        m_lblOverPayment2->SetCaption(QStringLiteral("Adjusted by ") + amount + QStringLiteral(" ") +
                                      (debit ? QStringLiteral("player debit") : QStringLiteral("player credit")));
        m_lblOverpayment->show();
        m_lblOverPayment2->show();
    }

    const Currency balance = row ? StoredMoney(rst.Value(QStringLiteral("Balance Due"))) : Currency();
    if (balance == Currency()) {
        // Only a player found by the first look-up is called "Paid In Full"; for the fallback row
        // the text stays empty.
        ResetPaymentEntry(outstandingRow ? QStringLiteral("Paid In Full") : QString());
    } else {
        // A balance of 150 is due to the player and -150 to the manager; both put 150 in the
        // boxes, and only the captions, the colour and m_direction differ.
        const bool toPlayer = balance > Currency();
        m_fraPayables->setTitle(toPlayer ? QStringLiteral("Total Payment Due To ") + alias
                                         : QStringLiteral("Total Payment Due To Manager From ") + alias);
        const QString who = toPlayer ? QStringLiteral("Player:") : QStringLiteral("Manager:");
        m_lblAmtOwed->setText(QStringLiteral("Amount Owed To ") + who);
        m_lblAmtPaid->setText(QStringLiteral("Amount Paid To ") + who);
        m_lblBalance->setText(QStringLiteral("Balance Due To ") + who);
        // loadShownLedger formats the ledger's balance with the same pattern and compares the
        // texts. If the format here changed alone, each payment would be refused as changed by
        // another user.
        m_txtAmtOwed->setText(boxMoney(balance.Abs()));
        m_txtAmtPaid->clear();
        m_txtBalance->setText(boxMoney(balance.Abs()));
        m_txtAmtPaid->setEnabled(true);
        m_cmdSave->setEnabled(true);
        m_chkPaidInFull->setEnabled(true);
        m_chkPaidInFull->show();
        m_direction = toPlayer ? BalanceDirection::ToPlayer : BalanceDirection::ToManager;
        // The colour only shows the direction; the direction itself is kept as a value.
        SetForeColor(*m_txtBalance, toPlayer ? ScreenKit::kResultGreen : ScreenKit::kResultRed);
        // The focus is moved only on a visible screen, so a reload behind another screen leaves it
        // alone.
        if (isVisible())
            m_txtAmtPaid->setFocus();
    }
    // Has to come last, since it reads from the Save button whether there is a payment to enter.
    SetPaymentDateDefaults();
}

void frmPlayerPayouts::GetWagerProfitLossInfo(int)
{
    try {
        // The book's total does not depend on the chosen player, so it is read once and kept until
        // a command clears the flag.
        if (!m_bookProfitRead) {
            const Platform::Recordset overall = m_oWager->GetProfitLoss(0, 0, QString(), 0, 0, -99);
            showProfit(*m_lblOAPlayerProfit, *m_txtOAPlayerProfit, QStringLiteral("Overall Player "), overall);
            // Set only after the query and the display have succeeded; an error leaves it off, and
            // the next call tries again.
            m_bookProfitRead = true;
        }

        const qint32 playerID = SelectedPlayerID();
        const QString alias = SelectedAlias();
        if (playerID == 0) {
            // Without a player only his own figures are hidden; the overall profit filled in above
            // stays.
            for (QWidget *w : {static_cast<QWidget *>(m_lblPlayerProfit), static_cast<QWidget *>(m_txtPlayerProfit),
                               static_cast<QWidget *>(m_lblPlayerBalance), static_cast<QWidget *>(m_txtPlayerBalance)})
                w->hide();
            return;
        }
        const Platform::Recordset mine = m_oWager->GetProfitLoss(0, 0, QString(), playerID, 0, -99);
        if (!mine.IsOpen() || mine.RecordCount() == 0) {
            m_lblPlayerProfit->hide();
            m_txtPlayerProfit->hide();
        } else {
            showProfit(*m_lblPlayerProfit, *m_txtPlayerProfit, alias + QStringLiteral("'s "), mine);
            // Where overpayments are allowed the player's profit is filled in but kept hidden.
            m_lblPlayerProfit->setVisible(!m_bAllowOverPayments);
            m_txtPlayerProfit->setVisible(!m_bAllowOverPayments);
        }

        m_lblPlayerBalance->setText(alias + QStringLiteral("'s Balance"));
        m_lblPlayerBalance->show();
        m_txtPlayerBalance->show();
        // Text in the balance box means there is an amount due, and its colour is taken over. With
        // 150 in the box the line reads "Owes $150" towards the manager and "To Receive $150"
        // towards the player.
        if (!m_txtBalance->text().trimmed().isEmpty()) {
            SetForeColor(*m_txtPlayerBalance, ForeColor(*m_txtBalance));
            if (m_direction == BalanceDirection::ToManager)
                m_txtPlayerBalance->setText(QStringLiteral("Owes $") + m_txtBalance->text());
            else if (m_direction == BalanceDirection::ToPlayer)
                m_txtPlayerBalance->setText(QStringLiteral("To Receive $") + m_txtBalance->text());
        } else {
            // No amount due: the owed box supplies the wording, and an empty one becomes "N/A".
            // ShowInitialBalanceHint and the test at the end of this method compare these exact
            // texts.
            const QString owed = m_txtAmtOwed->text().trimmed();
            m_txtPlayerBalance->setText(owed.isEmpty() ? QStringLiteral("N/A") : m_txtAmtOwed->text());
            SetForeColor(*m_txtPlayerBalance, Qt::black);
        }

        Currency creditLimit, wagerLimit, balanceInclPending;
        // Has its own try, so that a failed credit look-up costs only the credit figure and the
        // steps after it still run.
        try {
            ScreenKit::GetPlayerCreditInfo(m_context.connection, playerID, creditLimit, wagerLimit, balanceInclPending);
            QColor colour = ScreenKit::kResultGreen;
            const std::optional<Currency> available = PaymentLedger::AvailableCredit(creditLimit, balanceInclPending);
            // No value means there is no limit to measure against, which is different from an
            // available credit of zero; a negative value is shown as the amount exceeded.
            if (!available) {
                m_txtAvailableCredit->SetCaption(QStringLiteral("Unlimited"));
            } else if (*available < Currency()) {
                m_txtAvailableCredit->SetCaption(QStringLiteral("Exceeded by ")
                                                 + ScreenKit::MoneyText(available->Abs()));
                colour = ScreenKit::kResultRed;
            } else {
                m_txtAvailableCredit->SetCaption(ScreenKit::MoneyText(*available));
            }
            // The link has three states; giving them one colour keeps green or red from changing
            // under the pointer.
            m_txtAvailableCredit->SetLinkActiveColor(colour);
            m_txtAvailableCredit->SetLinkInactiveColor(colour);
            m_txtAvailableCredit->SetLinkHotColor(colour);
        } catch (const CorbaltError &) {
            // Zeros would read as "Unlimited": the credit is said to be unknown instead.
            m_txtAvailableCredit->SetCaption(QStringLiteral("Unknown"));
            m_txtAvailableCredit->SetLinkActiveColor(ScreenKit::kResultRed);
            m_txtAvailableCredit->SetLinkInactiveColor(ScreenKit::kResultRed);
            m_txtAvailableCredit->SetLinkHotColor(ScreenKit::kResultRed);
        }
        // Uses the caption just set, so the status bar agrees with the panel in the "Unlimited"
        // and "Unknown" cases too.
        if (!m_bAllowOverPayments)
            m_stbStatus->SetText(QStringLiteral("AvailCredit"), QStringLiteral("  Avail. Credit: ") +
                                                                     m_txtAvailableCredit->Caption() +
                                                                     QStringLiteral("  "));

        const QString shown = m_txtPlayerBalance->text();
        // Runs after the balance line is written, because the line is built from the boxes of the
        // payment entry that is reset here.
        if ((shown == QLatin1String("Paid In Full") || shown == QLatin1String("N/A")) && m_bAllowOverPayments)
            ResetPaymentEntry(QString());
    } catch (const CorbaltError &e) {
        showError(e);
    }
}

} // namespace Corbalt::Players
