#include "reports/filters/BalanceDue.h"

#include "common/Conversion.h"
#include "common/Variant.h"

#include <QRegularExpression>

namespace Corbalt::Reports {

namespace {

Currency leadingAmount(QString text)
{
    static const QRegularExpression number(QStringLiteral("^[-+]?(\\d+(\\.\\d*)?|\\.\\d+)"));
    text.remove(QLatin1Char(' '));
    const QRegularExpressionMatch match = number.match(text);
    if (!match.hasMatch())
        return {};
    return Currency::FromText(match.captured(0)).value_or(Currency());
}

} // namespace

QString BalanceDueSql(const Platform::SqlDialect &dialect)
{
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
    const auto amount = [&text](const QString &marker) {
        QString rest = text;
        rest.remove(marker).remove(QLatin1Char('$')).remove(QLatin1Char(','));
        return leadingAmount(rest);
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

Currency AmountOf(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return {};
    if (value.canConvert<Currency>() && value.metaType() == QMetaType::fromType<Currency>())
        return value.value<Currency>();
    if (value.metaType() == QMetaType::fromType<double>())
        return Currency::FromDouble(value.toDouble());
    return leadingAmount(Variant::Text(value));
}

} // namespace Corbalt::Reports
