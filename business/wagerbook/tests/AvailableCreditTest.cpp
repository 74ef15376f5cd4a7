// The available credit the screens show and the view vPlayerCredit, on one book per back-end.

#include "business/wagerbook/PaymentLedger.h"

#include "business/datacore/CEnum.h"
#include "business/wagerbook/CWager.h"
#include "business/wagerbook/CWagers.h"
#include "common/Variant.h"
#include "platform/recordset/Command.h"

#include "platform/recordset/Recordset.h"
#include "testing/DbFixture.h"
#include "testing/SmallBook.h"
#include "testing/TestSupport.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSqlError>
#include <QSqlQuery>

#include <array>
#include <functional>
#include <optional>

using namespace Corbalt;
using namespace Corbalt::Testing;

namespace {

class AvailableCreditTest : public BackendTest
{
protected:
    // Games of the book's day, each with a spread and a total.
    std::array<int, 4> gamesWithLines()
    {
        std::array<int, 4> games{};
        for (int &game : games) {
            game = book().Game().On(book().Day()).Add();
            book().Line().Game(game).Spread("-3.5").Total("45.5").Add();
        }
        return games;
    }
};

std::optional<Currency> moneyOrNone(const QVariant &value)
{
    if (value.isNull())
        return std::nullopt;
    return value.value<Currency>();
}

TEST_P(AvailableCreditTest, AsTheViewGivesIt)
{
    const auto [gameA, gameB, gameC, gameD] = gamesWithLines();
    const int reverse = book().CustomBet().Reverse(2).Add();
    const int roundRobin = book().CustomBet().RoundRobin(4, 2).Add();
    // Four spreads: six parlays.
    const auto fourTeams = [&](int player, const char *amount) {
        return book().Wager().Player(player).Bet(roundRobin).Amount(QLatin1String(amount)).Pick(gameA).Spread(
            Side::Away).Pick(gameB).Spread(Side::Away).Pick(gameC).Spread(Side::Home).Pick(gameD).Spread(Side::Home);
    };
    const auto straight = [&](int player, const char *amount) {
        return book().Wager().Player(player).Amount(QLatin1String(amount)).Pick(gameA).Spread(Side::Away);
    };

    struct Row
    {
        const char *name;
        const char *creditLimit; // "" stores none
        const char *overPayment;
        std::function<void(int player)> wagers;
        std::optional<Currency> available; // none: unlimited
    };
    const auto units = [](qint64 n) { return std::optional<Currency>(Currency::FromUnits(n)); };
    const Row rows[] = {
        {"no limit", "0", "0", [&](int p) { straight(p, "50").Lost().Add(); }, std::nullopt},
        {"limit never set", "", "0", [&](int p) { straight(p, "50").Lost().Add(); }, std::nullopt},
        {"won less lost", "1000", "0",
         [&](int p) {
             straight(p, "110").Won("100").Add();
             straight(p, "110").Lost().Add();
         },
         units(990)},
        {"lost partly paid", "500", "0", [&](int p) { straight(p, "110").Lost().Paid("60").Add(); }, units(450)},
        // What it risks: 50 at the installed Take multiple of 2.2 for two teams.
        {"pending 2-team reverse of 50", "500", "0",
         [&](int p) {
             book().Wager().Player(p).Bet(reverse).Amount("50").Pick(gameA).Spread(Side::Away).Pick(gameB).Spread(
                 Side::Home).Add();
         },
         units(390)},
        {"pending round robin of 200, six parlays", "1500", "0", [&](int p) { fourTeams(p, "200").Add(); },
         units(300)},
        {"pending round robin partly paid", "1500", "0", [&](int p) { fourTeams(p, "200").Paid("100").Add(); },
         units(400)},
        // A spread and a total on each of two games are four parts: six parlays again.
        {"pending round robin of two parts a pick", "1000", "0",
         [&](int p) {
             book().Wager().Player(p).Bet(roundRobin).Amount("10").Pick(gameA).Spread(Side::Away).Total(
                 TotalSide::Over).Pick(gameB).Spread(Side::Home).Total(TotalSide::Under).Add();
         },
         units(940)},
        // Graded, it stores what the player owes: that and no more.
        {"lost round robin", "1500", "0", [&](int p) { fourTeams(p, "200").Lost().Add(); }, units(1300)},
        {"pending partly paid", "300", "0", [&](int p) { straight(p, "100").Paid("40").Add(); }, units(240)},
        {"used up to the cent", "100", "0", [&](int p) { straight(p, "100").Add(); }, units(0)},
        {"exceeded", "100", "0", [&](int p) { straight(p, "150.25").Lost().Add(); },
         std::optional<Currency>(-*Currency::FromText(QStringLiteral("50.25")))},
        {"player debit", "200", "30", [](int) {}, units(170)},
        {"player credit", "200", "-30", [](int) {}, units(230)},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        const int player = book()
                               .Player()
                               .Alias(QLatin1String(row.name))
                               .CreditLimit(QLatin1String(row.creditLimit))
                               .OverPayment(QLatin1String(row.overPayment))
                               .Add();
        row.wagers(player);

        Platform::Recordset view;
        view.Open(QStringLiteral("SELECT * FROM vPlayerCredit WHERE PlayerID = ?"), db(), QVariantList{player});
        ASSERT_FALSE(view.IsEOF());
        const std::optional<Currency> limit = moneyOrNone(view.Value(QStringLiteral("CreditLimit")));
        const std::optional<Currency> balance = moneyOrNone(view.Value(QStringLiteral("Balance Due")));
        ASSERT_TRUE(balance.has_value());
        const std::optional<Currency> byView = moneyOrNone(view.Value(QStringLiteral("Available Credit")));
        const std::optional<Currency> byLedger = PaymentLedger::AvailableCredit(limit.value_or(Currency()), *balance);
        EXPECT_EQ(byLedger, byView);
        EXPECT_EQ(byLedger, row.available);
    }
}

// A pending reverse and round robin count the same in the balance views as in the save's check,
// whatever the reverse setup's Take text and the round robin's Points: a Take that is no number
// above 0 cannot be read (the check refuses, the views count the stake).
TEST_P(AvailableCreditTest, TheViewsCountWhatTheCheckWeighs)
{
    const auto [gameA, gameB, gameC, gameD] = gamesWithLines();
    const int player = book().Player().Alias("Rule").CreditLimit("100000").Add();
    const int reverse = book().CustomBet().Reverse(2).Add();
    const int roundRobin = book().CustomBet().RoundRobin(4, 2).Add();
    const int reverseWager = book().Wager().Player(player).Bet(reverse).Amount("50").Pick(gameA).Spread(
        Side::Away).Pick(gameB).Spread(Side::Home).Add();
    const int roundRobinWager = book().Wager().Player(player).Bet(roundRobin).Amount("200").Pick(gameA).Spread(
        Side::Away).Pick(gameB).Spread(Side::Away).Pick(gameC).Spread(Side::Home).Pick(gameD).Spread(Side::Home).Add();
    const auto run = [&](const QString &sql, const QVariantList &values) {
        Platform::Command(db()).Execute(sql, values);
    };
    const auto byView = [&](int wagerID) {
        return Platform::Command(db())
            .ExecuteScalar(QStringLiteral("SELECT AtRisk FROM vWagerAtRisk WHERE WagerID = ?"), QVariantList{wagerID})
            .value<Currency>();
    };
    // The stored wager as the save's check weighs it.
    const auto byCheck = [&](int wagerID, QString *refusal) {
        CWagers wagers;
        wagers.SetActiveConnection(db());
        EXPECT_TRUE(wagers.GetWagers(wagerID, WagerSearchType::Normal));
        CWager *wager = wagers.Item(QString::number(wagerID));
        EXPECT_NE(wager, nullptr);
        if (!wager)
            return std::optional<Currency>();
        if (refusal && !wager->CheckLimits(*refusal) && refusal->isEmpty())
            *refusal = QStringLiteral("refused without a message");
        const std::optional<PaymentLedger::AtRisk> weight = wager->AtRisk();
        return weight ? std::optional<Currency>(weight->risk) : std::nullopt;
    };
    const auto money = [](const char *text) { return *Currency::FromText(QLatin1String(text)); };

    struct TakeRow
    {
        const char *name;
        QVariant take;
        const char *category; // of the two-team all-lost rows
        std::optional<Currency> risk; // none: unreadable
        const char *subCategory = "Take";
    };
    const TakeRow takes[] = {
        {"NULL", QVariant(QMetaType(QMetaType::QString)), "2-002", std::nullopt},
        {"empty", QStringLiteral(""), "2-002", std::nullopt},
        {"no number", QStringLiteral("abc"), "2-002", std::nullopt},
        {"zero", QStringLiteral("0"), "2-002", std::nullopt},
        {"below zero", QStringLiteral("-2"), "2-002", std::nullopt},
        {"radix text", QStringLiteral("&H10"), "2-002", std::nullopt},
        {"an exponent", QStringLiteral("1e1"), "2-002", money("500")},
        {"a D exponent", QStringLiteral("0.3D1"), "2-002", money("150")},
        {"a blank before", QStringLiteral(" 3"), "2-002", money("150")},
        {"blanks inside", QStringLiteral("2 .5"), "2-002", money("125")},
        {"text after", QStringLiteral("2.2x"), "2-002", money("110")},
        {"category with blanks after", QStringLiteral("2.2"), "2-002   ", money("110")},
        // Every blank the program trims, a no-break space among them, is trimmed by every reading.
        {"a no-break space before", QStringLiteral("\u00A02"), "2-002", money("100")},
        {"no-break spaces around", QStringLiteral("\u00A0 2.2\u00A0"), "2-002", money("110")},
        {"tabs and line breaks around", QStringLiteral("\t\r\n3\r\n\t"), "2-002", money("150")},
        {"category with a no-break space after", QStringLiteral("2.2"), "2-002\u00A0", money("110")},
        {"category with a tab and line breaks after", QStringLiteral("2.2"), "2-002\t\r\n", money("110")},
        {"subcategory with blanks around", QStringLiteral("2.2"), "2-002", money("110"), "\u00A0\tTake\r\n"},
        // The 2- and 3-team rows are those whose category begins with their number.
        {"category with a no-break space before", QStringLiteral("2.2"), "\u00A02-002", std::nullopt},
        {"category with a tab before", QStringLiteral("2.2"), "\t2-002", std::nullopt},
    };
    // The two-team all-lost rows, by key: their texts change from row to row.
    Platform::Recordset allLost;
    allLost.Open(QStringLiteral("SELECT ReverseSetupID, SubCategory FROM ReverseSetup WHERE Category = '2-002'"), db());
    QVariantList allLostKeys;
    QVariant takeKey;
    for (; !allLost.IsEOF(); allLost.MoveNext()) {
        allLostKeys << allLost.Value(QStringLiteral("ReverseSetupID"));
        if (Variant::TrimmedText(allLost.Value(QStringLiteral("SubCategory"))) == QLatin1String("Take"))
            takeKey = allLost.Value(QStringLiteral("ReverseSetupID"));
    }
    ASSERT_EQ(allLostKeys.size(), 2);
    ASSERT_TRUE(takeKey.isValid());
    for (const TakeRow &row : takes) {
        SCOPED_TRACE(row.name);
        for (const QVariant &key : allLostKeys)
            run(QStringLiteral("UPDATE ReverseSetup SET Category = ? WHERE ReverseSetupID = ?"),
                {QString::fromUtf8(row.category), key});
        run(QStringLiteral("UPDATE ReverseSetup SET SetupValue = ?, SubCategory = ? WHERE ReverseSetupID = ?"),
            {row.take, QString::fromUtf8(row.subCategory), takeKey});
        QString refusal;
        const std::optional<Currency> checked = byCheck(reverseWager, &refusal);
        EXPECT_EQ(checked, row.risk);
        if (row.risk) {
            EXPECT_EQ(byView(reverseWager), *row.risk);
            EXPECT_EQ(refusal, QString());
        } else {
            EXPECT_EQ(byView(reverseWager), money("50")); // at least its stake
            EXPECT_TRUE(refusal.startsWith(QStringLiteral("The reverse setup has no risk for a 2-team reverse")))
                << refusal.toStdString();
        }
    }

    // Four parts: Points rounded with halves to even, as grading takes them.
    struct PointsRow
    {
        const char *points;
        Currency risk;
    };
    const PointsRow points[] = {
        {"2.5", money("1200")}, // two a parlay: six parlays
        {"3.5", money("200")},  // four: one
        {"0.5", money("200")},  // none a parlay: the stake once
        {"2.4", money("1200")},
        {"3", money("800")},
    };
    for (const PointsRow &row : points) {
        SCOPED_TRACE(row.points);
        run(QStringLiteral("UPDATE CustomBet SET Points = ? WHERE CustomBetID = ?"),
            {QString::fromLatin1(row.points).toDouble(), roundRobin});
        EXPECT_EQ(byCheck(roundRobinWager, nullptr), row.risk);
        EXPECT_EQ(byView(roundRobinWager), row.risk);
    }
}

// How many times a plan's nodes on one table ran, over the whole plan.
int loopsOn(const QJsonObject &node, const QString &table)
{
    int loops = node.value(QStringLiteral("Relation Name")).toString() == table
        ? node.value(QStringLiteral("Actual Loops")).toInt()
        : 0;
    for (const QJsonValue &child : node.value(QStringLiteral("Plans")).toArray())
        loops += loopsOn(child.toObject(), table);
    return loops;
}

// A player's balance works out the reverse setup's Take once per read, not once per pending wager,
// even in a plan that joins by nested loops (as a cached plan does when the statistics expect one
// wager): each save reads it, and it grew with every wager a player had pending.
TEST_P(AvailableCreditTest, ABalanceReadsTheReverseSetupOnceWhateverThePlan)
{
    if (backend() != Platform::Backend::PostgreSQL)
        GTEST_SKIP() << "the embedded book's planner works each Take out once per statement";
    const std::array<int, 4> games = gamesWithLines();
    const int gameA = games[0];
    const int gameB = games[1];
    const int player = book().Player().Alias("Many").CreditLimit("100000").Add();
    const int reverse = book().CustomBet().Reverse(2).Add();
    for (int i = 0; i < 6; ++i) {
        book().Wager().Player(player).Bet(reverse).Amount("50").Pick(gameA).Spread(Side::Away).Pick(gameB).Spread(
            Side::Home).Add();
        book().Wager().Player(player).Amount("20").Pick(gameA).Spread(Side::Away).Add();
    }
    Platform::Command command(db());
    for (const char *off : {"SET enable_hashjoin = off", "SET enable_mergejoin = off", "SET enable_material = off"})
        command.Execute(QString::fromLatin1(off));
    // EXPLAIN takes no parameters: the player's key goes in through a table of the session.
    command.Execute(QStringLiteral("CREATE TEMP TABLE Chosen (PlayerID INTEGER)"));
    command.Execute(QStringLiteral("INSERT INTO Chosen (PlayerID) VALUES (?)"), QVariantList{player});
    QSqlQuery explain(db().database());
    ASSERT_TRUE(explain.exec(QStringLiteral("EXPLAIN (ANALYZE, FORMAT JSON) SELECT \"balance due\" "
                                            "FROM vPlayerBalanceDueIncludingPending "
                                            "WHERE PlayerID = (SELECT PlayerID FROM Chosen)")))
        << explain.lastError().text().toStdString();
    ASSERT_TRUE(explain.next());
    const QString plan = explain.value(0).toString();
    command.Execute(QStringLiteral("RESET ALL"));
    const QJsonArray plans = QJsonDocument::fromJson(plan.toUtf8()).array();
    ASSERT_FALSE(plans.isEmpty()) << plan.toStdString();
    // Two team counts, each its first all-lost row and its Take row.
    EXPECT_LE(loopsOn(plans.first().toObject().value(QStringLiteral("Plan")).toObject(), QStringLiteral("reversesetup")),
              4);
}

CORBALT_INSTANTIATE_BACKENDS(AvailableCreditTest);

// The parlays of a round robin, as grading makes them: every way of taking its parts so many at a
// time.
TEST(RoundRobinParlays, CountsEveryCombinationOfItsParts)
{
    struct Row
    {
        const char *name;
        int parts, perParlay;
        std::optional<qint64> parlays;
    };
    const Row rows[] = {
        {"4 team 2 way", 4, 2, 6},
        {"4 team 3 way", 4, 3, 4},
        {"6 team 3 way", 6, 3, 20},
        {"all in one parlay", 3, 3, 1},
        {"fewer parts than a parlay takes", 2, 3, 0},
        {"no parts", 0, 2, 0},
        {"60 by 30", 60, 30, 118264581564861424LL},
        {"beyond 64 bits", 70, 35, std::nullopt},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(PaymentLedger::RoundRobinParlays(row.parts, row.perParlay), row.parlays);
    }
    EXPECT_EQ(PaymentLedger::RoundRobinAtRisk(*Currency::FromText(QStringLiteral("200.05")), 4, 2),
              Currency::FromText(QStringLiteral("1200.30")));
    EXPECT_EQ(PaymentLedger::RoundRobinAtRisk(Currency::FromUnits(1000000000), 60, 30), std::nullopt);
}

} // namespace
