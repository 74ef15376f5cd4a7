#include "app/search/SearchRules.h"

#include "common/Conversion.h"
#include "common/Variant.h"

namespace Corbalt::Search {

namespace {
const QColor kBlue(0, 0, 255);
const QColor kCyan(0, 255, 255);
const QColor kDarkGreen(0, 128, 0);
const QColor kLime(0, 255, 0);
const QColor kRed(255, 0, 0);
const QColor kBlack(0, 0, 0);
const QColor kWhite(255, 255, 255);
} // namespace

QColor SearchCellColour(const QString &result, const QString &balance, SearchCell cell, bool highlighted)
{
    const bool paidInFull = balance == QLatin1String("Paid In Full");
    if (result == QLatin1String("Pending")) {
        if (cell == SearchCell::Result)
            return highlighted ? kCyan : kBlue;
        return highlighted ? kWhite : kBlack;
    }
    if (result == QLatin1String("Player Won")) {
        if (cell == SearchCell::Balance && paidInFull)
            return highlighted ? kWhite : kBlack;
        return highlighted ? kLime : kDarkGreen;
    }
    if (result == QLatin1String("Player Lost")) {
        if (cell == SearchCell::Balance && paidInFull)
            return highlighted ? kWhite : kBlack;
        return kRed;
    }
    return highlighted ? QColor() : kBlack;
}

QString TotalText(const QVariant &sum)
{
    if (Variant::IsNull(sum) || Variant::IsEmpty(sum) || Variant::Text(sum).trimmed().isEmpty())
        return QStringLiteral(" ");
    return Conv::Format(QVariant::fromValue(Conv::CCur(sum)), kMoneyFormat) + QStringLiteral(" ");
}

BalanceShown BalanceText(Currency owedToPlayer, Currency owedToManager, bool gridHasRows)
{
    const Currency net = owedToPlayer - owedToManager;
    if (net < Currency())
        return {Conv::Format(QVariant::fromValue(net.Abs()), kMoneyFormat) + QStringLiteral(" To Manager"), kRed};
    if (net > Currency())
        return {Conv::Format(QVariant::fromValue(net), kMoneyFormat) + QStringLiteral(" To Player"), kDarkGreen};
    return {gridHasRows ? QStringLiteral("Paid In Full") : QString(), kBlack};
}

} // namespace Corbalt::Search
