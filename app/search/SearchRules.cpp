#include "app/search/SearchRules.h"

#include "common/Conversion.h"
#include "common/Variant.h"

namespace Corbalt::Search {

namespace {
const QColor kBlue(0, 0, 255);
const QColor kDarkGreen(0, 128, 0);
const QColor kRed(255, 0, 0);
const QColor kBlack(0, 0, 0);
} // namespace

QColor SearchCellColour(const QString &result, const QString &balance, SearchCell cell, bool highlighted)
{
    // On the selection the light colours could not be read: the selection's own text colour.
    if (highlighted)
        return {};
    const bool paidInFull = balance == QLatin1String("Paid In Full");
    if (result == QLatin1String("Pending"))
        return cell == SearchCell::Result ? kBlue : kBlack;
    if (result == QLatin1String("Player Won"))
        return cell == SearchCell::Balance && paidInFull ? kBlack : kDarkGreen;
    if (result == QLatin1String("Player Lost"))
        return cell == SearchCell::Balance && paidInFull ? kBlack : kRed;
    return kBlack;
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
