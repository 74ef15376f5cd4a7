#include "app/search/SearchRules.h"

#include "app/screenkit/ResultColours.h"
#include "common/Conversion.h"
#include "common/Variant.h"

namespace Corbalt::Search {

QColor SearchCellColour(const QString &result, const QString &balance, SearchCell cell, bool highlighted)
{
    // On the selection the light colours could not be read: the selection's own text colour.
    if (highlighted)
        return {};
    // A balance is coloured only while something is owed on a graded wager.
    if (cell == SearchCell::Balance && (result == QLatin1String("Pending") || balance == QLatin1String("Paid In Full")))
        return ScreenKit::kResultBlack;
    return ScreenKit::ResultColour(result, false);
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
        return {Conv::Format(QVariant::fromValue(net.Abs()), kMoneyFormat) + QStringLiteral(" To Manager"), ScreenKit::kResultRed};
    if (net > Currency())
        return {Conv::Format(QVariant::fromValue(net), kMoneyFormat) + QStringLiteral(" To Player"), ScreenKit::kResultGreen};
    return {gridHasRows ? QStringLiteral("Paid In Full") : QString(), ScreenKit::kResultBlack};
}

} // namespace Corbalt::Search
