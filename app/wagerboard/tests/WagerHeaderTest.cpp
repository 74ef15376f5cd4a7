// The wager header's money and bet types, and a wager's picks on a row, apart from the screen.

#include "app/wagerboard/BetTypeName.h"
#include "app/wagerboard/HeaderMoney.h"
#include "app/wagerboard/WagerPicks.h"
#include "common/RuntimeErrors.h"
#include "testing/TestSupport.h"

#include <QMap>

#include <gtest/gtest.h>

using namespace Corbalt;
using namespace Corbalt::WagerBoard;
using Corbalt::Testing::Money;

namespace {

// Dollar signs, commas and spaces are skipped, and reading stops at the first character that
// cannot belong to a number: "12abc" gives 12, "1 000" gives 1000 and "abc" gives 0.
TEST(HeaderMoneyTest, AnAmountBoxIsReadWithoutDollarsAndCommas)
{
    const struct
    {
        const char *text;
        const char *amount;
    } cases[] = {
        {"$1,250.50", "1250.50"}, {"abc", "0"}, {"", "0"}, {"12abc", "12"}, {"-5", "-5"}, {" .25", "0.25"},
        {"$-1,000", "-1000"}, {"1 000", "1000"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(HeaderAmount(QLatin1String(c.text)), Money(c.amount)) << c.text;
    // Past the range of money is an error, never 0.
    EXPECT_CORBALT_ERROR(HeaderAmount(QStringLiteral("$999,999,999,999,999")), RuntimeError::Overflow);
}

// Each label has a rule of its own, and the cases mix them. Available credit is the credit plus
// the balance, which is negative when the player owes: 1000 - 100.50 = 899.50. A credit or limit
// of zero reads as unlimited, and so does a negative limit.
TEST(HeaderMoneyTest, TheBalanceLabelsAsATable)
{
    const struct
    {
        // No amount due and an amount of 0 both read as paid in full. A positive amount is to be
        // received; a negative one is owed and shown in red.
        std::optional<Currency> due;
        Currency credit, limit, balance;
        const char *balanceText;
        bool balanceRed;
        const char *limitText;
        const char *creditText;
        bool creditRed;
    } cases[] = {
        {std::nullopt, Money("500"), Money("0"), Money("-650"), "Balance: Paid In Full", false,
         "Wager Limit: Unlimited", "Avail Credit: Exceeded by $150.00", true},
        {Money("0"), Money("0"), Money("-5"), Money("-650"), "Balance: Paid In Full", false, "Wager Limit: Unlimited",
         "Avail Credit: Unlimited", false},
        {Money("25"), Money("1000"), Money("250"), Money("-100.5"), "Balance: To Receive $25.00", false,
         "Wager Limit: $250.00", "Avail Credit: $899.50", false},
        {Money("-1234.5"), Money("2000"), Money("1500"), Money("-1234.5"), "Balance: Owes $1,234.50", true,
         "Wager Limit: $1,500.00", "Avail Credit: $765.50", false},
        // Exact money: 0.10 and 0.20 owed use up a credit of 0.30, no more.
        {Money("-0.30"), Money("0.30"), Money("0"), -(Money("0.10") + Money("0.20")), "Balance: Owes $0.30", true,
         "Wager Limit: Unlimited", "Avail Credit: $0.00", false},
    };
    for (const auto &c : cases) {
        const BalanceLabels labels = PlayerBalanceLabels(c.due, c.credit, c.limit, c.balance);
        EXPECT_EQ(labels.balance, QLatin1String(c.balanceText));
        EXPECT_EQ(labels.balanceRed, c.balanceRed) << c.balanceText;
        EXPECT_EQ(labels.wagerLimit, QLatin1String(c.limitText));
        EXPECT_EQ(labels.availCredit, QLatin1String(c.creditText));
        EXPECT_EQ(labels.creditRed, c.creditRed) << c.creditText;
    }
}

// The whole bet type has to match, apart from case and blanks at the end. That is why "2 team
// parlay" is no parlay, while "if win wager " still is an if wager.
TEST(BetTypeNameTest, TheKindsByTheBetTypeNotTheName)
{
    const struct
    {
        const char *betType;
        bool ifWager, ifWin, reverse, roundRobin, parlay, teaser;
    } cases[] = {
        {"If Win Wager", true, true, false, false, false, false},
        {"If Action Wager", true, false, false, false, false, false},
        {"if win wager ", true, true, false, false, false, false},
        {"Reverse", false, false, true, false, false, false},
        {"Round Robin", false, false, false, true, false, false},
        {"Parlay", false, false, false, false, true, false},
        {"Teaser", false, false, false, false, false, true},
        {"Straight Wager", false, false, false, false, false, false},
        {"Future", false, false, false, false, false, false},
        // Descriptions the manager may give: none tells a kind.
        {"If Win Wager (3 team max)", false, false, false, false, false, false},
        {"2 team parlay", false, false, false, false, false, false},
        {"", false, false, false, false, false, false},
    };
    for (const auto &c : cases) {
        const BetTypeName kind(QLatin1String(c.betType));
        EXPECT_EQ(kind.IfWager(), c.ifWager) << c.betType;
        EXPECT_EQ(kind.IfWin(), c.ifWin) << c.betType;
        EXPECT_EQ(kind.Reverse(), c.reverse) << c.betType;
        EXPECT_EQ(kind.RoundRobin(), c.roundRobin) << c.betType;
        EXPECT_EQ(kind.Parlay(), c.parlay) << c.betType;
        EXPECT_EQ(kind.Teaser(), c.teaser) << c.betType;
    }
    // The argument says whether player vigs are on. It decides for a parlay; a round robin is of
    // the owed kind without it, and a teaser is not even with it.
    EXPECT_TRUE(BetTypeName(QStringLiteral("Round Robin")).OwedKind(false));
    EXPECT_FALSE(BetTypeName(QStringLiteral("Parlay")).OwedKind(false));
    EXPECT_TRUE(BetTypeName(QStringLiteral("Parlay")).OwedKind(true));
    EXPECT_FALSE(BetTypeName(QStringLiteral("Teaser")).OwedKind(true));
}

TEST(WagerPicksTest, OwnLinesAndOrdersAsTheRowShowsThem)
{
    const struct
    {
        // The turned line carries no plus sign and no zero before the point: "-0.5" becomes ".5".
        // "PK", "0" and an empty line have no other side and stay as they are.
        const char *line, *away;
    } lines[] = {{"-3.5", "3.5"}, {"7", "-7"}, {"-0.5", ".5"}, {"0.5", "-.5"}, {"PK", "PK"}, {"0", "0"}, {"", ""}};
    for (const auto &c : lines)
        EXPECT_EQ(AwayLineOf(QLatin1String(c.line)), QLatin1String(c.away)) << c.line;
    const struct
    {
        const char *text;
        qint16 order;
    } orders[] = {{"", 0}, {"2.5", 2}, {"3.5", 4}, {"1", 1}, {"x", 0}};
    // Halves round to the even number, so 2.5 gives 2 but 3.5 gives 4. Empty text and text that is
    // no number give 0.
    for (const auto &c : orders)
        EXPECT_EQ(OrderOf(QLatin1String(c.text)), c.order) << c.text;
    EXPECT_TRUE(MatchesID(QStringLiteral("27"), 27));
    // A missing key must not match the key 0, although empty text read as a number would be 0.
    EXPECT_FALSE(MatchesID(QString(), 0));
}

// A game row as the lines page leaves it: teams 10 and 20, over 1 and under 2.
Platform::LinesPickValues headerGameRow(bool ties = false)
{
    Platform::LinesPickValues row(3);
    row.SetAwayTeamID(10);
    row.SetHomeTeamID(20);
    row.SetOverID(1);
    row.SetUnderID(2);
    row.SetTiesAllowed(ties);
    // Both sides show the same +3, which no real pair would, so a line that was turned or
    // rewritten stands out.
    row.SetAwayLine(QStringLiteral("+3"));
    row.SetHomeLine(QStringLiteral("+3"));
    row.SetOverAmt(QStringLiteral("44"));
    row.SetUnderAmt(QStringLiteral("44"));
    row.SetTieMoneySelected(1); // left from before
    return row;
}

FieldText fields(const QMap<QString, QString> &values)
{
    // The map is captured by value because the callers pass temporaries. A name that is not in it
    // gives empty text, so a case lists just the fields it is about.
    return [values](const QString &name) { return values.value(name); };
}

// ShowPickOnRow reads the pick's fields by name and marks the row's cells by comparing the keys:
// team 20 is the home side, 10 the away side, and 2 the under. A fresh row is taken for each part
// so that marks do not carry over.
TEST(WagerPicksTest, APickOnItsRow)
{
    PickOnRow in;
    in.wagerDate = QDate(2026, 12, 14);

    // A home money line pick on a game without ties leaves the tie cell as it was.
    Platform::LinesPickValues plain = headerGameRow();
    ShowPickOnRow(plain, fields({{"PickID", "77"}, {"ScheduleID", "5"}, {"MoneyLineTeamID", "20"}, {"LineOrder", "2.5"}}),
                  in);
    EXPECT_EQ(plain.PickID(), 77);
    EXPECT_EQ(plain.ScheduleID(), 5);
    EXPECT_EQ(plain.WagerDate(), in.wagerDate);
    EXPECT_EQ(plain.HomeMoneySelected(), 1);
    EXPECT_EQ(plain.AwayMoneySelected(), 0);
    // This is the 1 that headerGameRow left there. The cell is written only for games that allow
    // ties.
    EXPECT_EQ(plain.TieMoneySelected(), 1);
    EXPECT_EQ(plain.LineOrder(), 2);

    // With ties: the tie pick carries the home team and MoneyLineTie 1.
    const struct
    {
        const char *tie;
        qint16 home, draw;
    } tieCases[] = {{"1", 0, 1}, {"0", 1, 0}, {"", 1, 0}};
    // A tie pick names the home team as well, so the tie flag has to be looked at first. With "1"
    // the draw is marked and home is not; with "0" or nothing it is the home team's pick.
    for (const auto &c : tieCases) {
        Platform::LinesPickValues row = headerGameRow(true);
        ShowPickOnRow(row, fields({{"MoneyLineTeamID", "20"}, {"MoneyLineTie", QLatin1String(c.tie)}}), in);
        EXPECT_EQ(row.HomeMoneySelected(), c.home) << c.tie;
        EXPECT_EQ(row.TieMoneySelected(), c.draw) << c.tie;
    }

    // The pick's own lines, only where it carries them.
    Platform::LinesPickValues own = headerGameRow();
    ShowPickOnRow(own, fields({{"LineTeamID", "10"}, {"OverUnderID", "2"}, {"PlayerSpecificLine", "1"}, {"Line", "-3.5"},
                               {"LineVigAmt", "-110"}, {"OUAmt", "47"}, {"OUVigAmt", "-105"}}),
                  in);
    EXPECT_EQ(own.AwaySelected(), 1);
    // The pick's line is the away team's own; the home side shows it turned.
    EXPECT_EQ(own.AwayLine(), QStringLiteral("-3.5"));
    // The row's turned line has its plus sign, unlike the bare "3.5" that AwayLineOf gives.
    EXPECT_EQ(own.HomeLine(), QStringLiteral("+3.5"));
    EXPECT_EQ(own.VigLineAway(), QStringLiteral("-110"));
    EXPECT_EQ(own.UnderSelected(), 1);
    // The pick is on the under, yet the over box shows 47 too, as both sides share one total.
    EXPECT_EQ(own.OverAmt(), QStringLiteral("47"));
    EXPECT_EQ(own.VigUnder(), QStringLiteral("-105"));
    Platform::LinesPickValues book = headerGameRow();
    // Without PlayerSpecificLine the pick's -3.5 is not shown, and the row keeps the +3 of the
    // book.
    ShowPickOnRow(book, fields({{"LineTeamID", "10"}, {"Line", "-3.5"}}), in);
    EXPECT_EQ(book.AwayLine(), QStringLiteral("+3"));

    // Buy points: the sport's price opens both parts; points bought open their part; OFF closes.
    Platform::LinesPickValues bought = headerGameRow();
    // A sport price of 0 opens neither part by itself. The line is open here because a point was
    // bought on it, and the total stays closed.
    ShowPickOnRow(bought, fields({{"SportBuyPointsPrice", "0"}, {"LineBuyPoints", "1"}}), in);
    EXPECT_TRUE(bought.AllowLineBuyPoints());
    EXPECT_TRUE(bought.LinePointsBought());
    EXPECT_FALSE(bought.AllowOUBuyPoints());
    Platform::LinesPickValues off = headerGameRow();
    off.SetAwayLine(QStringLiteral("OFF"));
    // A price of 10 would open both parts, but the line is OFF and stays closed, while the total
    // at 44 opens.
    ShowPickOnRow(off, fields({{"SportBuyPointsPrice", "10"}}), in);
    EXPECT_FALSE(off.AllowLineBuyPoints());
    EXPECT_TRUE(off.AllowOUBuyPoints());

    // The parts' amounts show for multiple straight wagers only.
    Platform::LinesPickValues amounts = headerGameRow();
    // Old text in the cell shows that an amount which does not apply is blanked, not merely left
    // unwritten.
    amounts.SetLineWagerAmt(QStringLiteral("old"));
    ShowPickOnRow(amounts, fields({{"LineWagerAmt", "25"}}), in);
    EXPECT_TRUE(amounts.LineWagerAmt().isEmpty());
    // This changes the shared input for whatever follows, so it belongs at the end of the test.
    in.multipleStraight = true;
    ShowPickOnRow(amounts, fields({{"LineWagerAmt", "25"}}), in);
    EXPECT_EQ(amounts.LineWagerAmt(), QStringLiteral("25"));
}

// The way back from row to pick: TakeRowLines hands the chosen parts to the setter and returns
// whether there were any.
TEST(WagerPicksTest, TheRowsChosenLinesGoIntoThePick)
{
    Platform::LinesPickValues row = headerGameRow();
    QMap<QString, QString> pick;
    const SetField set = [&pick](const QString &name, const QVariant &value) { pick[name] = value.toString(); };
    // headerGameRow leaves the tie cell marked, and that would count as a chosen part. It is
    // cleared so that the row has none.
    row.SetTieMoneySelected(0);
    EXPECT_FALSE(TakeRowLines(row, set));
    EXPECT_TRUE(pick.isEmpty());

    row.SetHomeSelected(1);
    row.SetHomeLine(QStringLiteral("-2.5"));
    row.SetVigLineHome(QStringLiteral("-115"));
    row.SetOverSelected(1);
    row.SetVigOver(QStringLiteral("-120"));
    EXPECT_TRUE(TakeRowLines(row, set));
    EXPECT_EQ(pick.value(QStringLiteral("Line")), QStringLiteral("-2.5"));
    EXPECT_EQ(pick.value(QStringLiteral("LineVigAmt")), QStringLiteral("-115"));
    // The over amount was not set in this test; the 44 comes from headerGameRow, so a chosen part
    // is copied whole, amount and vig.
    EXPECT_EQ(pick.value(QStringLiteral("OUAmt")), QStringLiteral("44"));
    EXPECT_EQ(pick.value(QStringLiteral("OUVigAmt")), QStringLiteral("-120"));
    // No money line is chosen, so its field is not even written as empty, and a value already in
    // the pick would stay.
    EXPECT_FALSE(pick.contains(QStringLiteral("MoneyLine")));
}

} // namespace
