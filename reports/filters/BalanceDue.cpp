/*
 * Writes a wager's balance as text inside the query, reads that text back as a signed amount, and
 * words a sum of such amounts. The markers "To Manager" and "To Player" are spelled out in each
 * function, so a change to the SQL's wording must be made in the reader as well.
 */
#include "reports/filters/BalanceDue.h"

#include "common/MoneyText.h"

namespace Corbalt::Reports {

QString BalanceDueSql(const Platform::SqlDialect &dialect)
{
    // A lost wager owes its stake less what was paid, a won one its payout less what was paid.
    // Nulls count as 0, so a wager with no payment yet still compares and subtracts as a number.
    const QString lost = QStringLiteral("COALESCE(W.WagerAmt,0) - COALESCE(W.AmtPaid,0)");
    const QString won = QStringLiteral("COALESCE(W.Payout,0) - COALESCE(W.AmtPaid,0)");
    return QStringLiteral("       CASE ")
        + QStringLiteral("          WHEN WR.Result = 'Player Lost' THEN ")
        + QStringLiteral("               CASE WHEN ") + lost + QStringLiteral(" = 0 THEN ")
        + QStringLiteral("                    'Paid In Full' ") + QStringLiteral("               ELSE ")
        + QStringLiteral("                    '$' || ") + dialect.MoneyText(lost) + QStringLiteral(" || ' To Manager' ")
        + QStringLiteral("               END ") + QStringLiteral("          WHEN WR.Result = 'Player Won' THEN ")
        + QStringLiteral("               CASE WHEN ") + won + QStringLiteral(" = 0 THEN ")
        + QStringLiteral("                   'Paid In Full' ") + QStringLiteral("               ELSE ")
        + QStringLiteral("                   '$' || ") + dialect.MoneyText(won) + QStringLiteral(" || ' To Player' ")
        + QStringLiteral("               END ") + QStringLiteral("          ELSE ") + QStringLiteral("              'N/A' ")
        + QStringLiteral("       END");
}

Currency BalanceDueValue(const QString &text)
{
    // "$1,234.50 To Player" is cut down to "1234.50 " before the amount is read; the sign for the
    // direction is put on by the caller below.
    const auto amount = [&text](const QString &marker) {
        QString rest = text;
        rest.remove(marker).remove(QLatin1Char('$')).remove(QLatin1Char(','));
        return LeadingMoney(rest);
    };
    if (text.contains(QLatin1String("To Manager")))
        return amount(QStringLiteral("To Manager"));
    if (text.contains(QLatin1String("To Player")))
        return -amount(QStringLiteral("To Player"));
    return {};
}

QString BalanceDueTotalText(Currency total)
{
    if (total.IsZero())
        return QStringLiteral("Paid In Full");
    const QString amount = total.Abs().Format(QStringLiteral("$#,##0.00"));
    return total < Currency() ? amount + QStringLiteral(" To Player") : amount + QStringLiteral(" To Manager");
}

} // namespace Corbalt::Reports
