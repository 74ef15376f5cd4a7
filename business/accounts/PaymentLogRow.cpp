/*
 * Turns changes of a player's debit/credit into payment log rows and back, keeps the breakdown of
 * a debit/credit by part, and words the question and the row used when debits/credits are cleared.
 * Above zero the player owes, but a row holds just a size, so its recipient carries the sign and
 * DebitCreditHistory and DebitCreditChange must stay inverse to one another. The clearing question
 * and the clearing row take their amounts through the same helper, so both word an amount alike.
 */
#include "business/accounts/PaymentLogRow.h"

#include "common/MoneyText.h"

#include <QStringList>

namespace Corbalt::PaymentLedger {

HistoryRow DebitCreditHistory(Currency change, const QString &comment, PaymentKind kind)
{
    // A change of 25 becomes "Player" 25 and -25 becomes "Manager" 25. Zero is no rise, so it goes
    // to the "Manager".
    if (change > Currency())
        return {QStringLiteral("Player"), change, comment, kind};
    return {QStringLiteral("Manager"), change.Abs(), comment, kind};
}

Currency DebitCreditChange(const HistoryRow &row)
{
    // Only the exact text "Player" counts as a rise; with any other recipient the amount is
    // negated, so "Manager" 25 reads back as -25.
    return row.recipient == QLatin1String("Player") ? row.amount : -row.amount;
}

QString CommentAmount(Currency amount)
{
    return ClerkAmount(amount);
}

QString DebitCreditPartCode(DebitCreditPart part)
{
    // DebitCreditPartOf searches by these codes, so two parts must never share one.
    switch (part) {
    case DebitCreditPart::Earlier: return QStringLiteral("E");
    case DebitCreditPart::InitialBalance: return QStringLiteral("I");
    case DebitCreditPart::Overpayment: return QStringLiteral("O");
    case DebitCreditPart::MovedPayment: return QStringLiteral("M");
    case DebitCreditPart::DeletedBalance: return QStringLiteral("D");
    case DebitCreditPart::Adjustment: return QStringLiteral("A");
    case DebitCreditPart::Netting: return QStringLiteral("N");
    }
    return {};
}

std::optional<DebitCreditPart> DebitCreditPartOf(const QString &code)
{
    // A part missing from kDebitCreditParts could be written but not read back. Blanks around the
    // code are ignored while case counts: " M " finds MovedPayment, "m" finds nothing.
    for (const DebitCreditPart part : kDebitCreditParts)
        if (DebitCreditPartCode(part) == code.trimmed())
            return part;
    return std::nullopt;
}

void DebitCreditParts::Add(DebitCreditPart part, Currency amount)
{
    // operator[] creates a new part at zero, so a zero sum has to be erased again: 20 and then -20
    // leaves no entry. A leftover zero would make equal breakdowns compare unequal and spoil the
    // one-part test in partsText.
    const Currency sum = amounts[part] + amount;
    if (sum.IsZero())
        amounts.erase(part);
    else
        amounts[part] = sum;
}

Currency DebitCreditParts::Total() const
{
    Currency total;
    for (const auto &[part, amount] : amounts)
        total += amount;
    return total;
}

namespace {

// An amount of a debit/credit as the clearing takes it: to the cent, unless that would name a
// debit/credit of less than a cent "0.00" while the clearing still sets it to zero with a row.
QString clearedAmount(Currency amount)
{
    const QString cents = CommentAmount(amount);
    if (amount.IsZero() || cents != QLatin1String("0.00"))
        return cents;
    // The sign is dropped because the words around the amount name the side: 0.004 reads "0.0040
    // (less than a cent)".
    return amount.Abs().Format(QStringLiteral("0.0000")) + QStringLiteral(" (less than a cent)");
}

QString owedBy(Currency amount)
{
    return amount > Currency() ? QStringLiteral("owed by the player") : QStringLiteral("owed to the player");
}

QString partName(DebitCreditPart part)
{
    switch (part) {
    case DebitCreditPart::Earlier: return QStringLiteral("earlier amounts");
    case DebitCreditPart::InitialBalance: return QStringLiteral("initial balance");
    case DebitCreditPart::Overpayment: return QStringLiteral("payments beyond the balance due");
    case DebitCreditPart::MovedPayment: return QStringLiteral("moved payments");
    case DebitCreditPart::DeletedBalance: return QStringLiteral("balances of deleted wagers");
    case DebitCreditPart::Adjustment: return QStringLiteral("adjustments");
    case DebitCreditPart::Netting: return QStringLiteral("set against open wagers");
    }
    return {};
}

// "moved payments: 20.00 owed to the player; balances of deleted wagers: 180.00 owed to the
// player"; a debit/credit of one part is named by it alone.
QString partsText(const DebitCreditParts &parts)
{
    if (parts.amounts.size() == 1)
        return partName(parts.amounts.begin()->first);
    QStringList texts;
    // The map is ordered by its key, so the parts are named in the order the enum declares them.
    for (const auto &[part, amount] : parts.amounts)
        texts << QStringLiteral("%1: %2 %3").arg(partName(part), clearedAmount(amount), owedBy(amount));
    return texts.join(QStringLiteral("; "));
}

} // namespace

QString ClearDebitsCreditsQuestion(const QList<DebitCredit> &debitsCredits)
{
    QStringList lines;
    for (const DebitCredit &d : debitsCredits) {
        // Both texts go into one arg call, so a "%2" inside an alias stays as typed instead of
        // taking the amount.
        QString line = (d.overPayment > Currency() ? QStringLiteral("   %1 owes %2") : QStringLiteral("   %1 is owed %2"))
                           .arg(d.player, clearedAmount(d.overPayment));
        if (d.parts && !d.parts->amounts.empty())
            line += QStringLiteral(" (") + partsText(*d.parts) + QLatin1Char(')');
        lines << line;
    }
    return QStringLiteral("Payments that exceed the balance due are no longer allowed. Saving sets these players' "
                          "debits/credits to zero, each with an adjustment in the payment history:\r\n\r\n")
        + lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n\r\nDo you want to save and set them to zero?");
}

HistoryRow ClearingHistory(Currency overPayment)
{
    // The logged change is the opposite of what is held, which brings it to zero: 40 owed by the
    // player becomes a "Manager" row of 40, while the comment still tells the amount and side
    // before the clearing.
    return DebitCreditHistory(-overPayment,
                              QStringLiteral("Debits/credits no longer allowed: %1 %2 set to zero")
                                  .arg(clearedAmount(overPayment), owedBy(overPayment)),
                              PaymentKind::Adjustment);
}

} // namespace Corbalt::PaymentLedger
