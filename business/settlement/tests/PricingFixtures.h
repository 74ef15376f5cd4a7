/*
 * Builds wagers, picks, custom-bet rows and reverse setup rows in memory, so that a pricing case
 * can be written as one nested expression. Parts from MoneyLine and Line go into Pick, the picks
 * go into Wager, and the wager goes to the pricing function under test. A default PricedPart
 * counts as not chosen; the two part builders are what mark a part as selected.
 * EXPECT_PAYOUT_FAILURE covers the other outcome: it fails when the statement raises nothing, and
 * it leaves exceptions other than CorbaltError to the test framework.
 */
#pragma once

#include "business/settlement/Pricing.h"
#include "testing/TestSupport.h"

#include <initializer_list>
#include <optional>

// Small builders for wagers priced without a database.
namespace Corbalt::Settlement::Testing {

using K = ResultKind;

using Corbalt::Testing::Money;

// The price stays text, so "even", "OFF" or an empty string reaches the pricing code unparsed.
// Without an order the part holds an empty optional, which is not the same as order 0.
inline PricedPart MoneyLine(const char *price, K result = K::Pending, std::optional<int> order = {})
{
    PricedPart part;
    part.selected = true;
    part.price = QString::fromUtf8(price);
    part.result = result;
    part.order = order;
    return part;
}

// A spread or total part: its line, vig, result and, when given, bought points and their price.
inline PricedPart Line(const char *line, const char *vig, K result = K::Pending, const char *buyPoints = "",
                       const char *buyPointsPrice = "", std::optional<int> order = {})
{
    PricedPart part;
    part.selected = true;
    part.line = QString::fromUtf8(line);
    part.price = QString::fromUtf8(vig);
    // Left at "", the bought points and their price are empty strings, as on a part with no points
    // bought.
    part.buyPoints = QString::fromUtf8(buyPoints);
    part.buyPointsPrice = QString::fromUtf8(buyPointsPrice);
    part.result = result;
    part.order = order;
    return part;
}

// The braces fill PricedPick by position: money line, spread, total. All three have the same type,
// so swapped arguments would compile and price the wrong part.
inline PricedPick Pick(PricedPart moneyLine = {}, PricedPart spread = {}, PricedPart total = {})
{
    return PricedPick{std::move(moneyLine), std::move(spread), std::move(total)};
}
inline PricedPick SpreadPick(PricedPart spread) { return Pick({}, std::move(spread)); }
// A -3 spread pick at a vig (at -110).
inline PricedPick Spread(const char *vig, K result = K::Pending) { return SpreadPick(Line("-3", vig, result)); }
// Chosen by argument type: Spread(K::Won) comes here and takes -110, while Spread("+120") goes to
// the overload with a vig and stays pending.
inline PricedPick Spread(K result) { return Spread("-110", result); }
inline PricedPick TotalPick(PricedPart total) { return Pick({}, {}, std::move(total)); }

inline PricingWager Wager(const char *betType, const char *amount, K result, std::initializer_list<PricedPick> picks,
                          qint32 customBetId = 1)
{
    PricingWager w;
    w.customBetId = customBetId;
    w.betType = QString::fromUtf8(betType);
    w.wagerAmt = Money(amount);
    w.result = result;
    // Not 0, because a wager whose player is 0 gets no player's vig; a test of that case sets it
    // back to 0.
    w.playerId = 7;
    // The parameter is an initializer list, so a test table that keeps its picks in a QList passes
    // {} and assigns wager.picks afterwards.
    w.picks = QList<PricedPick>(picks);
    return w;
}

inline CustomBetRow Row(qint32 id, int teams, const char *betType, qint32 betTypeId, const char *odds,
                        const char *points = "", std::optional<qint32> sportId = {})
{
    CustomBetRow row;
    row.customBetId = id;
    row.teams = teams;
    row.betType = QString::fromUtf8(betType);
    row.betTypeId = betTypeId;
    row.odds = QString::fromUtf8(odds);
    row.points = QString::fromUtf8(points);
    row.sportId = sportId;
    return row;
}

// The reverse table the installer writes (take is what the player loses, pay what he wins, per
// unit of the stake), rows in key order.
inline QList<ReverseSetupRow> InstalledReverseSetup()
{
    // The digits after the dash count the won, pushed and lost parts, so 3-201 is two won and one
    // lost of three. Of the three-team outcomes just 3-300 and 3-201 have rows here; another one,
    // such as 3-111, finds no setup.
    const char *rows[][3] = {
        {"2-200", "Take", "0"},   {"2-200", "Pay", "4"},  {"2-110", "Take", "0"},   {"2-110", "Pay", "2"},
        {"2-020", "Take", "0"},   {"2-020", "Pay", "0"},  {"2-101", "Take", "1.2"}, {"2-101", "Pay", "0"},
        {"2-011", "Take", "2.2"}, {"2-011", "Pay", "0"},  {"2-002", "Take", "2.2"}, {"2-002", "Pay", "0"},
        {"3-300", "Take", "0"},   {"3-300", "Pay", "18"}, {"3-201", "Take", "0.6"}, {"3-201", "Pay", "0"},
    };
    QList<ReverseSetupRow> setup;
    for (const auto &r : rows)
        setup.append({QString::fromUtf8(r[0]), QString::fromUtf8(r[1]), QString::fromUtf8(r[2])});
    return setup;
}

// Runs statement and checks the payout failure it raises: its number, source and description.
#define EXPECT_PAYOUT_FAILURE(statement, description)                                                \
    do {                                                                                             \
        bool thrown_ = false;                                                                        \
        try {                                                                                        \
            (void)(statement);                                                                       \
        } catch (const Corbalt::CorbaltError &e) {                                                   \
            thrown_ = true;                                                                          \
            EXPECT_EQ(e.Number(), Corbalt::Settlement::kPayoutFailed);                               \
            EXPECT_EQ(e.Source(), QStringLiteral("Compute Payout"));                                 \
            EXPECT_EQ(e.Description(), QString::fromUtf8(description));                              \
        }                                                                                            \
        EXPECT_TRUE(thrown_) << "no CorbaltError from " #statement;                                   \
    } while (false)

inline const char *kFixed = "Payout could not be computed for this wager.";

} // namespace Corbalt::Settlement::Testing
