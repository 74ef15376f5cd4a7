// The search grid's colour table and the texts of the totals panels.

#include "app/search/SearchRules.h"

#include "common/Currency.h"
#include "common/Variant.h"

#include <gtest/gtest.h>

using namespace Corbalt;
using namespace Corbalt::Search;

namespace {

// Compared with QColor's ==, which looks at the kind of colour as well as its values. Black is a
// valid colour here and differs from the invalid one expected on current and selected rows.
const QColor kBlue(0, 0, 255), kDarkGreen(0, 128, 0), kRed(255, 0, 0), kBlack(0, 0, 0);

// Drawn normally, each cell has its result's colour; on the current or a selected row every cell
// keeps the grid's own colour (invalid), the selection's text colour, so it can be read.
TEST(SearchRulesTest, CellColoursFollowTheResultAndTheBalance)
{
    struct Case
    {
        const char *name;
        const char *result;
        const char *balance;
        SearchCell cell;
        QColor normal;
    };
    // The result's colour follows the result alone, while the balance takes that colour only as
    // long as money is owed. "Player Won" with "Paid In Full" therefore gives a dark green result
    // beside a black balance.
    const Case cases[] = {
        {"pending result", "Pending", "N/A", SearchCell::Result, kBlue},
        {"pending balance", "Pending", "N/A", SearchCell::Balance, kBlack},
        {"won result", "Player Won", "$90.91 To Player", SearchCell::Result, kDarkGreen},
        {"won, not paid", "Player Won", "$90.91 To Player", SearchCell::Balance, kDarkGreen},
        {"won, paid in full", "Player Won", "Paid In Full", SearchCell::Balance, kBlack},
        {"won result stays green when paid", "Player Won", "Paid In Full", SearchCell::Result, kDarkGreen},
        {"lost result", "Player Lost", "$110.00 To Manager", SearchCell::Result, kRed},
        {"lost, not paid", "Player Lost", "$110.00 To Manager", SearchCell::Balance, kRed},
        {"lost, paid in full", "Player Lost", "Paid In Full", SearchCell::Balance, kBlack},
        {"no action", "No Action", "N/A", SearchCell::Result, kBlack},
        {"no action balance", "No Action", "N/A", SearchCell::Balance, kBlack},
        {"unknown result", "", "", SearchCell::Result, kBlack},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString result = QString::fromLatin1(c.result), balance = QString::fromLatin1(c.balance);
        EXPECT_EQ(SearchCellColour(result, balance, c.cell, false), c.normal);
        EXPECT_FALSE(SearchCellColour(result, balance, c.cell, true).isValid());
    }
}

TEST(SearchRulesTest, TotalTextFormatsMoneyWithATrailingBlank)
{
    // Raw values are ten-thousandths: 12345678 is 1234.5678, which rounds to 1,234.57.
    EXPECT_EQ(TotalText(QVariant::fromValue(Currency::FromRaw(12345678))), "$1,234.57 ");
    EXPECT_EQ(TotalText(QVariant::fromValue(Currency::FromRaw(5000))), "$0.50 ");
    EXPECT_EQ(TotalText(QVariant::fromValue(Currency())), "$0.00 ");
    EXPECT_EQ(TotalText(QVariant::fromValue(Currency::FromRaw(-1100000))), "-$110.00 ");
    // A Null sum leaves only the trailing blank, while a sum of zero above reads "$0.00 ".
    EXPECT_EQ(TotalText(Variant::Null()), " ") << "an empty sum: no wager";
}

TEST(SearchRulesTest, BalanceIsTheNetOwedEachWay)
{
    struct Case
    {
        const char *name;
        qint64 toPlayer, toManager; // ten-thousandths
        // Tells a settled balance from an empty search: both net to 0, but only the first reads
        // "Paid In Full".
        bool rows;
        const char *text;
        QColor colour;
    };
    // The net is the first amount less the second: 2000000 - 1100000 = 900000, or $90.00 to the
    // player. In the last case the raw 1 is 0.0001, which prints as $0.00 and still counts as owed
    // to the player, so the direction and colour come from the exact net and not from the rounded
    // text.
    const Case cases[] = {
        {"owed to the manager", 0, 1100000, true, "$110.00 To Manager", kRed},
        {"owed to the player", 909100, 0, true, "$90.91 To Player", kDarkGreen},
        {"both ways, net to the player", 2000000, 1100000, true, "$90.00 To Player", kDarkGreen},
        {"net exactly 0 with rows", 1100000, 1100000, true, "Paid In Full", kBlack},
        {"net 0 without rows", 0, 0, false, "", kBlack},
        {"a cent each way counts", 1, 0, true, "$0.00 To Player", kDarkGreen},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const BalanceShown shown = BalanceText(Currency::FromRaw(c.toPlayer), Currency::FromRaw(c.toManager), c.rows);
        EXPECT_EQ(shown.text, QString::fromLatin1(c.text));
        EXPECT_EQ(shown.colour, c.colour);
    }
}

} // namespace
