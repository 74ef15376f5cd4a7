/*
 * Pins down the SQL text and the bound values that the account summary builds from its parameters,
 * without running a statement. The tests fill an AcctSummaryParameters slot by slot, then compare
 * the WHERE clause, the whole statement or the overpayment decision with what is expected. The
 * clause is built twice from the same parameters, once for the main select and once for a
 * sub-select, and the two may differ in their table aliases only. Filter input that cannot be read
 * must end in a CorbaltError before there is a statement to run.
 */
#include "reports/acctsummary/AcctSummaryQuery.h"

#include "common/CorbaltError.h"
#include "reports/ReportControl.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QDateTime>

namespace Corbalt::Reports::AcctSummary {
namespace {

// One filter and the clauses it must give: main uses the aliases W, P, PK and Sch, sub the same
// names with a 2 appended. A single value list serves both, since the alias does not change what
// is bound.
struct WhereCase
{
    const char *name;
    AcctSummaryParameters parameters;
    const char *main;
    const char *sub;
    QVariantList values;
};

// The statement's text as the embedded book gets it; both back-ends run it in AcctSummaryRunTest.
const Platform::SqlDialect &sqlite()
{
    return Platform::SqlDialect::For(Platform::Backend::SQLite);
}

// Sets one parameter by its slot number and leaves the others empty. The grouping starts as
// kByPlayer, so only index 0 replaces it. The index must lie in 0 to 6, as nothing checks it here.
AcctSummaryParameters with(int index, const QString &text)
{
    AcctSummaryParameters p;
    p.grouping = kByPlayer;
    // The order is that of the report's parameter slots, so with(3, text) sets the game dates.
    // Moving an entry would silently send the texts of the cases below to another filter.
    QString *fields[] = {&p.grouping, &p.players, &p.seasons, &p.gameDates, &p.wagerDates, &p.betTypes, &p.extra};
    *fields[index] = text;
    return p;
}

TEST(AcctSummaryWhere, BuildsEachFilterWithBoundValues)
{
    // The card choices -99 and -96 become flag conditions and bind nothing; real season numbers
    // are bound. The conditions come out as parlay, teaser, seasons whatever the order typed, so
    // "-96,12,-99" binds only 12. Seasons without a card choice also shut the cards out, and a
    // lone comma counts as no filter.
    const WhereCase cases[] = {
        {"no filter", with(0, kByPlayer), "", "", {}},
        {"players", with(1, QStringLiteral("3, 5")), " WHERE P.PlayerID IN (?, ?)", " WHERE P2.PlayerID IN (?, ?)", {3, 5}},
        {"parlay cards", with(2, QStringLiteral("-99")), " WHERE W.ParlayCard = 1", " WHERE W2.ParlayCard = 1", {}},
        {"teaser cards", with(2, QStringLiteral("-96")), " WHERE W.TeaserCard = 1", " WHERE W2.TeaserCard = 1", {}},
        {"both cards", with(2, QStringLiteral("-99,-96")), " WHERE (W.ParlayCard = 1 OR W.TeaserCard = 1)",
         " WHERE (W2.ParlayCard = 1 OR W2.TeaserCard = 1)", {}},
        {"season and parlay cards", with(2, QStringLiteral("12,-99")),
         " WHERE (W.ParlayCard = 1 OR PK.SeasonID IN (?))", " WHERE (W2.ParlayCard = 1 OR PK2.SeasonID IN (?))", {12}},
        {"season and both cards", with(2, QStringLiteral("-96,12,-99")),
         " WHERE (W.ParlayCard = 1 OR W.TeaserCard = 1 OR PK.SeasonID IN (?))",
         " WHERE (W2.ParlayCard = 1 OR W2.TeaserCard = 1 OR PK2.SeasonID IN (?))", {12}},
        {"seasons only", with(2, QStringLiteral("12,15")),
         " WHERE ((W.ParlayCard = 0 AND W.TeaserCard = 0) AND PK.SeasonID IN (?, ?))",
         " WHERE ((W2.ParlayCard = 0 AND W2.TeaserCard = 0) AND PK2.SeasonID IN (?, ?))", {12, 15}},
        {"a lone comma of seasons", with(2, QStringLiteral(",")), "", "", {}},
        {"game dates to an end", with(3, QStringLiteral(",12/31/2026")), " WHERE Sch.GameDate <= ?",
         " WHERE Sch2.GameDate <= ?", {QDate(2026, 12, 31)}},
        {"game dates from a start", with(3, QStringLiteral("1/5/2026,")), " WHERE Sch.GameDate >= ?",
         " WHERE Sch2.GameDate >= ?", {QDate(2026, 1, 5)}},
        {"game dates both sides", with(3, QStringLiteral("01/05/2026,12/31/2026")),
         " WHERE (Sch.GameDate >= ? AND Sch.GameDate <= ?)", " WHERE (Sch2.GameDate >= ? AND Sch2.GameDate <= ?)",
         {QDate(2026, 1, 5), QDate(2026, 12, 31)}},
        {"game dates a lone comma", with(3, QStringLiteral(",")), "", "", {}},
        // A wager taken any time on the last day is in.
        {"wager dates", with(4, QStringLiteral("12/1/2026,12/14/2026")),
         " WHERE (W.AddDate >= ? AND W.AddDate < ?)", " WHERE (W2.AddDate >= ? AND W2.AddDate < ?)",
         {QDateTime(QDate(2026, 12, 1), QTime(0, 0)), QDateTime(QDate(2026, 12, 15), QTime(0, 0))}},
        {"bet types", with(5, QStringLiteral("4")),
         " WHERE W.CustomBetID IN (SELECT CustomBetID FROM CustomBet WHERE Description IN (SELECT Description FROM "
         "CustomBet WHERE CustomBetID IN (?)))",
         " WHERE W2.CustomBetID IN (SELECT CustomBetID FROM CustomBet WHERE Description IN (SELECT Description FROM "
         "CustomBet WHERE CustomBetID IN (?)))",
         {4}},
    };
    for (const WhereCase &c : cases) {
        SCOPED_TRACE(c.name);
        const SqlClause main = BuildAcctSummaryWhere(c.parameters, false);
        const SqlClause sub = BuildAcctSummaryWhere(c.parameters, true);
        EXPECT_EQ(main.sql, QString::fromLatin1(c.main));
        EXPECT_EQ(sub.sql, QString::fromLatin1(c.sub));
        // The placeholders are positional, so both clauses need the same values in the same order.
        EXPECT_EQ(main.values, c.values);
        EXPECT_EQ(sub.values, c.values);
    }
}

TEST(AcctSummaryWhere, JoinsSeveralConditionsInOrder)
{
    // Conditions are joined with AND in slot order. A wager range with an open start leaves only
    // its upper bound, which is the exclusive comparison.
    AcctSummaryParameters p = with(1, QStringLiteral("7"));
    p.seasons = QStringLiteral("-99");
    p.wagerDates = QStringLiteral(",12/14/2026");
    EXPECT_EQ(BuildAcctSummaryWhere(p, false).sql,
              QStringLiteral(" WHERE P.PlayerID IN (?) AND W.ParlayCard = 1 AND W.AddDate < ?"));
}

TEST(AcctSummaryWhere, RefusesListsThatAreNotWholeNumbersAndBadDates)
{
    // It begins with a valid number, so a reader that stops at the first character that is no
    // digit would let it through.
    const QString injection = QStringLiteral("1) OR 1=1; DROP TABLE Player; --");
    // Slots 1, 2 and 5 are the number lists. One bad item refuses the whole list: "1,,2" fails for
    // its empty middle item although a lone comma passes as no filter.
    for (int index : {1, 2, 5})
        for (const QString &text : {injection, QStringLiteral("1,,2"), QStringLiteral("1.5"), QStringLiteral("abc")}) {
            SCOPED_TRACE(QStringLiteral("%1: %2").arg(index).arg(text).toStdString());
            try {
                BuildAcctSummarySQL(with(index, text), sqlite());
                // Reached only when no exception was thrown, and it turns the missing refusal into
                // a failure.
                ADD_FAILURE() << "accepted";
            } catch (const CorbaltError &error) {
                EXPECT_EQ(error.Description(), kCouldNotSetParametersText);
            }
        }
    // Slots 3 and 4 are the date ranges. The three texts fail for different reasons: year first,
    // no comma to make it a range, and a month of 13.
    for (int index : {3, 4})
        for (const QString &text : {QStringLiteral("2026-01-01,"), QStringLiteral("1/1/2026"), QStringLiteral("13/1/2026,")}) {
            SCOPED_TRACE(QStringLiteral("%1: %2").arg(index).arg(text).toStdString());
            EXPECT_THROW(BuildAcctSummarySQL(with(index, text), sqlite()), CorbaltError);
        }
}

TEST(AcctSummarySql, BindsTheFilterInEverySubSelectAndNoParameterText)
{
    AcctSummaryParameters p = with(1, QStringLiteral("3,5"));
    p.seasons = QStringLiteral("12");
    const ReportQuery query = BuildAcctSummarySQL(p, sqlite());
    // The one pass takes the players and the season once; the players without wagers the players
    // again.
    EXPECT_EQ(query.parameters.Positional(), QVariantList({3, 5, 12, 3, 5}));
    // The season may travel only as a bound value, so its digits must not turn up in the statement
    // at all.
    EXPECT_FALSE(query.sql.contains(QLatin1String("12")));
    // Sorting is applied to the united result U, with the name order the dialect supplies.
    EXPECT_TRUE(query.sql.endsWith(QStringLiteral("ORDER BY ") + sqlite().NameOrder(QStringLiteral("U.\"Player\""))));
    // The second half of the union adds the players without wagers, which is why 3 and 5 are bound
    // twice above.
    EXPECT_TRUE(query.sql.contains(QLatin1String(" UNION SELECT ")));
}

// An unknown word gives an empty statement, not an exception. The match is exact: lower-case
// "player" is refused like an empty word.
TEST(AcctSummarySql, NoStatementForAWordThatIsNoGrouping)
{
    for (const QString &word : {kRawData, QStringLiteral("player"), QString()})
        EXPECT_TRUE(BuildAcctSummarySQL(with(0, word), sqlite()).sql.isEmpty()) << word.toStdString();
}

// The function answers twice: its result says whether players with only an overpayment are listed,
// and the flag says that overpayments exist but are left out. With no overpayment in the book both
// are false, whatever the filters.
TEST(IncludeOverpaymentPlayersTest, OnlyForAllPlayersOfAnUnfilteredPlayerReport)
{
    struct Case
    {
        const char *name;
        AcctSummaryParameters parameters;
        bool overpayments, include, excluded;
    };
    AcctSummaryParameters byPlayerWithList = with(1, QStringLiteral("3"));
    const Case cases[] = {
        {"no overpayment in the book", with(3, QStringLiteral("1/1/2026,")), false, false, false},
        {"by player, a player list", byPlayerWithList, true, true, false},
        {"another grouping", with(0, kByBetType), true, false, true},
        {"a season list", with(2, QStringLiteral("12")), true, false, true},
        {"a game-date range", with(3, QStringLiteral("1/1/2026,")), true, false, true},
        {"a lone comma of game dates", with(3, QStringLiteral(",")), true, true, false},
        {"a wager-date range", with(4, QStringLiteral(",1/1/2026")), true, false, true},
        {"a bet type list", with(5, QStringLiteral("4")), true, false, true},
        {"the slot past the six", with(6, QStringLiteral("x")), true, false, true},
    };
    // Each case is copied because the table is const and the overpayment flag still has to be set
    // on its parameters.
    for (Case c : cases) {
        SCOPED_TRACE(c.name);
        c.parameters.overpaymentsExist = c.overpayments;
        // Starting from the opposite of the expected answer makes a case fail when the function
        // leaves the flag unwritten.
        bool excluded = !c.excluded;
        EXPECT_EQ(IncludeOverpaymentPlayers(c.parameters, excluded), c.include);
        EXPECT_EQ(excluded, c.excluded);
    }
}

} // namespace
} // namespace Corbalt::Reports::AcctSummary
