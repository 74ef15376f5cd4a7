/*
 * Prices one chosen part of a lines row as a wager of its own and returns the payout as text. The
 * stake is parsed first, then the chosen side's odds, line and bought points go into a single
 * pick, and that pick is priced inside a pending wager. An amount that does not parse, a part with
 * no side chosen, a missing or "OFF" price and a CorbaltError from the pricing all end in an empty
 * string, so the caller needs no error handling for them.
 */
#include "app/wagerboard/RowPricing.h"

#include "business/settlement/Pricing.h"
#include "common/Conversion.h"
#include "common/CorbaltError.h"
#include "common/Currency.h"

namespace Corbalt::WagerBoard {

namespace {

// Blank text and "OFF" in either letter case count as no price; other text passes, so "off" is
// turned away and "PK" is let through.
bool priced(const QString &text)
{
    const QString trimmed = Conv::Trim(text);
    return !trimmed.isEmpty() && trimmed.compare(QLatin1String("OFF"), Qt::CaseInsensitive) != 0;
}

} // namespace

QString RowPartPayout(const Platform::ILinesPickRow &row, Platform::PickPart part, const QString &amount,
                      const QString &standardVig)
{
    const std::optional<Currency> stake = Currency::FromText(amount);
    if (!stake)
        return QString();
    // The row's own vig wins; the standard vig stands in when the row's text is blank after
    // trimming.
    const auto vig = [&standardVig](const QString &own) { return Conv::Trim(own).isEmpty() ? standardVig : own; };

    Settlement::PricedPick pick;
    switch (part) {
    case Platform::PickPart::MoneyLine: {
        // Away is asked before home and home before tie, so the first chosen cell gives the price.
        // With none chosen the price stays empty and priced() ends the method.
        const QString price = row.AwayMoneySelected() == 1 ? row.MoneyLineAway()
            : row.HomeMoneySelected() == 1              ? row.MoneyLineHome()
            : row.TieMoneySelected() == 1               ? row.MoneyLineTie()
                                                        : QString();
        if (!priced(price))
            return QString();
        pick.moneyLine.selected = true;
        pick.moneyLine.price = price;
        break;
    }
    case Platform::PickPart::Spread: {
        if (row.AwaySelected() != 1 && row.HomeSelected() != 1)
            return QString();
        const bool away = row.AwaySelected() == 1;
        pick.spread.selected = true;
        pick.spread.line = away ? row.AwayLine() : row.HomeLine();
        pick.spread.price = vig(away ? row.VigLineAway() : row.VigLineHome());
        pick.spread.buyPoints = row.LineBuyPoints();
        pick.spread.buyPointsPrice = row.LineBuyPointsPrice();
        if (!priced(pick.spread.line))
            return QString();
        break;
    }
    case Platform::PickPart::Total: {
        if (row.OverSelected() != 1 && row.UnderSelected() != 1)
            return QString();
        const bool over = row.OverSelected() == 1;
        pick.total.selected = true;
        pick.total.line = over ? row.OverAmt() : row.UnderAmt();
        pick.total.price = vig(over ? row.VigOver() : row.VigUnder());
        pick.total.buyPoints = row.OUBuyPoints();
        pick.total.buyPointsPrice = row.OUBuyPointsPrice();
        if (!priced(pick.total.line))
            return QString();
        break;
    }
    }
    Settlement::PricingWager wager;
    wager.result = Settlement::ResultKind::Pending;
    wager.wagerAmt = *stake;
    wager.picks = {pick};
    // The formatting stands inside the try as well, so a CorbaltError from either call gives the
    // empty text.
    try {
        // One part alone: its multiplied odds are its own odds.
        return Conv::Format(QVariant::fromValue(Settlement::ComputeMoneyLinePayout(wager)),
                            QStringLiteral("###,###0.#0"));
    } catch (const CorbaltError &) {
        return QString();
    }
}

} // namespace Corbalt::WagerBoard
