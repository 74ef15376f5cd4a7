// What an amount pays on a part of a lines row in the multiple straight wagers.

#include "app/wagerboard/RowPricing.h"

#include <gtest/gtest.h>

#include <functional>

using namespace Corbalt;
using namespace Corbalt::WagerBoard;
using Platform::PickPart;

namespace {

// Builds the lines row that the pricing cases start from, with gaps left on purpose: the away side
// has its own vig of -105, the home side and the totals have none, and the draw is OFF. A case
// picks a side on its own copy, and RowPartPayout then has to find the right odds or give an empty
// text.
Platform::LinesPickValues game()
{
    Platform::LinesPickValues row;
    row.SetMoneyLineAway(QStringLiteral("+150"));
    row.SetMoneyLineHome(QStringLiteral("-170"));
    row.SetMoneyLineTie(QStringLiteral("OFF"));
    row.SetAwayLine(QStringLiteral("+3.5"));
    row.SetHomeLine(QStringLiteral("-3.5"));
    row.SetVigLineAway(QStringLiteral("-105"));
    row.SetOverAmt(QStringLiteral("44.5"));
    row.SetUnderAmt(QStringLiteral("44.5"));
    return row;
}

// Plus odds pay amount * odds / 100, so 100 at +150 gives 150.00. Minus odds pay amount * 100 /
// odds: 1234.50 at -170 is 726.176, rounded to 726.18. Where the row has no vig, the -110 passed
// in applies, so 55 on the under pays 50.00.
TEST(RowPricingTest, EachPartAtItsOwnOdds)
{
    struct Case
    {
        const char *name;
        std::function<void(Platform::LinesPickValues &)> choose;
        PickPart part;
        const char *amount;
        const char *payout;
    };
    const Case cases[] = {
        {"away money line +150", [](auto &r) { r.SetAwayMoneySelected(1); }, PickPart::MoneyLine, "100", "150.00"},
        {"home money line -170", [](auto &r) { r.SetHomeMoneySelected(1); }, PickPart::MoneyLine, "1234.50", "726.18"},
        {"the draw is off", [](auto &r) { r.SetTieMoneySelected(1); }, PickPart::MoneyLine, "100", ""},
        {"away spread at its vig", [](auto &r) { r.SetAwaySelected(1); }, PickPart::Spread, "105", "100.00"},
        {"home spread at the standard vig", [](auto &r) { r.SetHomeSelected(1); }, PickPart::Spread, "110", "100.00"},
        {"under at the standard vig", [](auto &r) { r.SetUnderSelected(1); }, PickPart::Total, "55", "50.00"},
        {"nothing chosen", [](auto &) {}, PickPart::Spread, "100", ""},
        {"not an amount", [](auto &r) { r.SetAwayMoneySelected(1); }, PickPart::MoneyLine, "lots", ""},
        {"a large amount", [](auto &r) { r.SetAwayMoneySelected(1); }, PickPart::MoneyLine, "10000", "15,000.00"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A new row for each case, so a side chosen by one case is not still chosen in the next.
        Platform::LinesPickValues row = game();
        c.choose(row);
        EXPECT_EQ(RowPartPayout(row, c.part, QLatin1String(c.amount), QStringLiteral("-110")), QLatin1String(c.payout));
    }
}

} // namespace
