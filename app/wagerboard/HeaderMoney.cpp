/*
 * Reads the header's amount boxes as Currency and turns a player's figures into label texts. The
 * sign of the balance due picks the balance wording, and the result of
 * PaymentLedger::AvailableCredit picks the credit wording. Nothing is kept between calls.
 */
#include "app/wagerboard/HeaderMoney.h"

#include "business/wagerbook/PaymentLedger.h"

#include "common/MoneyText.h"

namespace Corbalt::WagerBoard {

namespace {

const QString kMoneyFormat = QStringLiteral("$###,###0.#0");

QString money(Currency amount)
{
    return amount.Format(kMoneyFormat);
}

} // namespace

Currency HeaderAmount(const QString &text)
{
    return LeadingMoney(text, u"$,");
}

BalanceLabels PlayerBalanceLabels(const std::optional<Currency> &balanceDue, Currency creditLimit,
                                  Currency wagerLimit, Currency balance)
{
    BalanceLabels labels;
    // A missing balance counts as zero and so reads as paid in full.
    const Currency due = balanceDue.value_or(Currency());
    if (due > Currency()) {
        labels.balance = QStringLiteral("Balance: To Receive ") + money(due);
    } else if (due < Currency()) {
        // The wording already carries the sign, so a due of -25 is shown as owing 25.
        labels.balance = QStringLiteral("Balance: Owes ") + money(due.Abs());
        labels.balanceRed = true;
    } else {
        labels.balance = QStringLiteral("Balance: Paid In Full");
    }
    labels.wagerLimit = wagerLimit <= Currency() ? QStringLiteral("Wager Limit: Unlimited")
                                                 : QStringLiteral("Wager Limit: ") + money(wagerLimit);
    // An empty result means unlimited credit; a result of exactly zero is an amount and is shown
    // as one.
    const std::optional<Currency> available = PaymentLedger::AvailableCredit(creditLimit, balance);
    if (!available) {
        labels.availCredit = QStringLiteral("Avail Credit: Unlimited");
    } else if (*available < Currency()) {
        labels.availCredit = QStringLiteral("Avail Credit: Exceeded by ") + money(available->Abs());
        labels.creditRed = true;
    } else {
        labels.availCredit = QStringLiteral("Avail Credit: ") + money(*available);
    }
    return labels;
}

} // namespace Corbalt::WagerBoard
