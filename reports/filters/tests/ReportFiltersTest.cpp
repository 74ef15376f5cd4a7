/*
 * Checks how the values of a report control become the WHERE clause and bound parameters of the
 * wager reports, and when overpayments may be shown beside them. The first tests set parameters by
 * index on a fresh control and compare the clause text and the bound values without a database.
 * The fixture at the end runs the account detail clause against a seeded book, so that the edges
 * of a date range are proved on stored rows. What an index means depends on the report: 2 holds
 * cards and seasons for the account detail but a date range for the activity and balance
 * summaries.
 */
#include "reports/filters/ReportFilters.h"

#include "common/CorbaltError.h"
#include "platform/recordset/Recordset.h"
#include "testing/DbFixture.h"
#include "testing/SmallBook.h"

#include <gtest/gtest.h>

namespace Corbalt::Reports {
namespace {

// A new control with eight parameters, so indexes 0 to 7 can be set. Cases take a fresh one each,
// because a value left from an earlier case would add its own clause to the next.
std::unique_ptr<ReportControl> filterControl()
{
    return std::make_unique<GenericReportControl>(
        ReportKindInfo{QStringLiteral("QZXBFilterTestRpt.XBFilterTestRpt"), 8, {}}, ReportVariant{});
}

// One parameter value and the clause it must give. With ids left null the bound values of the row
// are not compared, which is how the date rows are written.
struct ClauseCase
{
    const char *name;
    short index;
    QVariant value;
    const char *clause; // null: refused
    const char *ids = nullptr; // the bound ids, when the clause has any
};

TEST(ReportFilterClause, TextsOfTheParameterForms)
{
    // In the list of index 2 the negative numbers are markers, not ids: -99 becomes W.ParlayCard =
    // 1 and -96 becomes W.TeaserCard = 1, and neither is bound. So "31,-99,35" gives two marks,
    // for 31 and 35, joined to the card test by OR. With seasons and no marker, both kinds of card
    // are shut out instead. At index 1 the same -99 is refused, as are texts that are not whole
    // lists of ids. An open range "," counts as nothing set, while a single date without its comma
    // is an error.
    const ClauseCase cases[] = {
        {"nothing set", 1, QString(), ""},
        {"open ranges", 3, QStringLiteral(","), ""},
        {"players only", 1, QStringLiteral("12"), " WHERE  P.PlayerID IN (?) ", "12"},
        {"a player id as a number", 1, 12, " WHERE  P.PlayerID IN (?) ", "12"},
        {"cards and seasons", 2, QStringLiteral("31,-99,35"), " WHERE  (W.ParlayCard = 1 OR PK.SeasonID IN (?, ?)) ", "31,35"},
        {"both cards", 2, QStringLiteral("-99,-96"), " WHERE  (W.ParlayCard = 1 OR W.TeaserCard = 1) "},
        {"teaser cards", 2, QStringLiteral("-96"), " WHERE  W.TeaserCard = 1 "},
        {"seasons without cards", 2, QStringLiteral("31,35"),
         " WHERE  ((W.ParlayCard = 0 AND W.TeaserCard = 0) AND PK.SeasonID IN (?, ?)) ", "31,35"},
        {"results", 5, QStringLiteral("2,3"), " WHERE  W.WagerResultID IN (?, ?) ", "2,3"},
        {"bet types by description", 6, QStringLiteral("4"),
         " WHERE  W.CustomBetID IN (SELECT CustomBetID FROM   CustomBet WHERE  Description IN            (SELECT "
         "Description             FROM   CustomBet             WHERE  CustomBetID IN (?))) ", "4"},
        {"wager ids", 7, QStringLiteral("1041,1043"), " WHERE  W.WagerID IN (?, ?) ", "1041,1043"},
        {"game dates, end only", 3, QStringLiteral(",03/31/2008"), " WHERE   Sch.GameDate < ? "},
        {"wager dates, start only", 4, QStringLiteral("1/1/2008,"), " WHERE   W.AddDate >= ? "},
        {"wager dates, both", 4, QStringLiteral("01/01/2008,3/31/2008"),
         " WHERE   (W.AddDate >= ? AND    W.AddDate < ?) "},
        {"sql in an id list", 1, QStringLiteral("1) OR (1=1"), nullptr},
        {"a negative player", 1, QStringLiteral("-99"), nullptr},
        {"a trailing comma", 5, QStringLiteral("2,"), nullptr},
        {"a fraction", 1, 7.5, nullptr},
        {"a date that is none", 3, QStringLiteral("13/45/2008,"), nullptr},
        {"a date in another form", 4, QStringLiteral("2008-01-01,"), nullptr},
        {"a range without a comma", 4, QStringLiteral("01/01/2008"), nullptr},
    };
    for (const ClauseCase &c : cases) {
        auto control = filterControl();
        control->SetParameter(c.index, c.value);
        if (!c.clause) {
            // A refusal must be a CorbaltError with the report error number. ADD_FAILURE does not
            // throw, so a clause that is wrongly accepted is recorded and the loop goes on to the
            // next case.
            try {
                WagerTicketFilterClause(*control);
                ADD_FAILURE() << c.name << ": not refused";
            } catch (const CorbaltError &error) {
                EXPECT_EQ(error.Number(), kReportError) << c.name;
            }
            continue;
        }
        const FilterClause clause = WagerTicketFilterClause(*control);
        // Compared character by character, including the doubled blanks and the one at each end,
        // so a change of spacing in the clause builder fails here too.
        EXPECT_EQ(clause.text.toStdString(), c.clause) << c.name;
        if (c.ids) {
            // The ids are turned back into the comma form of the table, which checks their number
            // and their order against the marks in one comparison.
            QStringList bound;
            for (const QVariant &id : clause.parameters)
                bound << QString::number(id.toLongLong());
            EXPECT_EQ(bound.join(QLatin1Char(',')).toStdString(), c.ids) << c.name;
        }
    }
}

// The marks are positional, so the values must be bound in the order in which the clauses stand in
// the text. The three reports place the date range differently, and each one is checked for it.
TEST(ReportFilterClause, JoinsTheClausesInEachReportsOrder)
{
    auto control = filterControl();
    control->SetParameter(1, QStringLiteral("12"));
    control->SetParameter(2, QStringLiteral("4"));
    control->SetParameter(3, QStringLiteral("01/01/2008,01/31/2008"));
    control->SetParameter(6, QStringLiteral("2"));
    const FilterClause detail = AcctDetailFilterClause(*control);
    // Index 2 holds the season 4 without a card marker, so its clause starts with the test that
    // shuts out both kinds of card.
    EXPECT_TRUE(detail.text.startsWith(QStringLiteral(" WHERE  P.PlayerID IN (?) AND  ((W.ParlayCard = 0")));
    EXPECT_TRUE(detail.text.contains(QStringLiteral("(Sch.GameDate >= ? AND    Sch.GameDate < ?) AND  W.CustomBetID")));
    // Ids and game dates are bound in the clause's order; game dates as dates, the whole last day in.
    EXPECT_EQ(detail.parameters, (QVariantList{qint64(12), qint64(4), QDate(2008, 1, 1), QDate(2008, 2, 1), qint64(2)}));

    // The activity summary: the range of 2 comes last.
    control = filterControl();
    // An open end: only the start is tested and bound. The same control then serves both reports
    // below, since both read index 2 as a date range.
    control->SetParameter(2, QStringLiteral("01/01/2008,"));
    control->SetParameter(6, QStringLiteral("2"));
    EXPECT_EQ(ActivityFilterClause(*control, QStringLiteral("Wager Date")).text,
              QStringLiteral(" WHERE  W.CustomBetID IN (SELECT CustomBetID FROM   CustomBet WHERE  Description IN  "
                             "          (SELECT Description             FROM   CustomBet             WHERE  "
                             "CustomBetID IN (?))) AND   W.AddDate >= ? "));
    // The second argument chooses the date column. For "Game Date" the start is expected as a
    // plain date, after the bet type id 2, because the range is the last clause.
    EXPECT_EQ(ActivityFilterClause(*control, QStringLiteral("Game Date")).parameters,
              (QVariantList{qint64(2), QDate(2008, 1, 1)}));
    // The balance summary reads its wager dates from 2.
    EXPECT_EQ(BalanceSummaryFilterClause(*control).parameters,
              (QVariantList{QDateTime(QDate(2008, 1, 1), QTime(0, 0))}));
}

// A grouping (index 0) and one further parameter, with the two answers expected. exist says
// whether there are overpayments at all; excluded is the out parameter that reports that they
// exist but were left out.
struct OverpaymentCase
{
    const char *name;
    bool exist;
    QString grouping;
    short index;
    QString value;
    bool include, excluded;
};

TEST(ReportFilterClause, OverpaymentsBelongOnlyToWholeAccounts)
{
    // Player ids, wager ids and open ranges keep the overpayments; a real date, season, result or
    // bet type drops them, as does a grouping other than exactly "Player". The first row has both
    // a foreign grouping and a season, yet excluded stays false: where nobody has an overpayment,
    // nothing was left out.
    const OverpaymentCase cases[] = {
        {"nobody has one", false, QStringLiteral("Bet Type"), 2, QStringLiteral("31"), false, false},
        {"players only", true, QStringLiteral("Player"), 1, QStringLiteral("12,15"), true, false},
        {"open ranges", true, QStringLiteral("Player"), 3, QStringLiteral(","), true, false},
        {"wager ids", true, QStringLiteral("Player"), 7, QStringLiteral("1041"), true, false},
        {"an end date", true, QStringLiteral("Player"), 4, QStringLiteral(",03/31/2008"), false, true},
        {"seasons", true, QStringLiteral("Player"), 2, QStringLiteral("-99"), false, true},
        {"results", true, QStringLiteral("Player"), 5, QStringLiteral("3"), false, true},
        {"bet types", true, QStringLiteral("Player"), 6, QStringLiteral("2"), false, true},
        {"another grouping", true, QStringLiteral("Season"), 1, QString(), false, true},
        {"letter case counts", true, QStringLiteral("player"), 1, QString(), false, true},
    };
    for (const OverpaymentCase &c : cases) {
        auto control = filterControl();
        control->SetParameter(0, c.grouping);
        control->SetParameter(c.index, c.value);
        // Starts as the opposite of the expected answer, so the check fails if the function leaves
        // the variable unwritten.
        bool excluded = !c.excluded;
        EXPECT_EQ(IncludeOverpaymentPlayers(*control, c.exist, excluded), c.include) << c.name;
        EXPECT_EQ(excluded, c.excluded) << c.name;
    }
    // The balance summary's own parameters.
    auto control = filterControl();
    // Here the date range is at index 2 and the bet type at 3. The open range keeps the
    // overpayments, and setting a bet type on the same control then drops them.
    control->SetParameter(0, QStringLiteral("Player"));
    control->SetParameter(2, QStringLiteral(","));
    bool excluded = true;
    EXPECT_TRUE(IncludeOverpaymentPlayersBalance(*control, true, excluded));
    EXPECT_FALSE(excluded);
    control->SetParameter(3, QStringLiteral("2"));
    EXPECT_FALSE(IncludeOverpaymentPlayersBalance(*control, true, excluded));
    EXPECT_TRUE(excluded);
}

class ReportFilterRangeTest : public Testing::BackendTest
{
protected:
    // Returns the wagers the account detail clause lets through for one range, 3 being game dates
    // and 4 wager dates. The joins supply the aliases W, PK, Sch and P that the clause refers to,
    // and DISTINCT keeps a wager with several picks from appearing more than once.
    QList<int> wagersIn(short index, const QString &range)
    {
        auto control = filterControl();
        control->SetParameter(index, range);
        const FilterClause filter = AcctDetailFilterClause(*control);
        Platform::Recordset rows;
        rows.Open(QStringLiteral("SELECT DISTINCT W.WagerID FROM Wager W INNER JOIN Picks PK ON PK.WagerID = W.WagerID "
                                 "LEFT JOIN Schedule Sch ON Sch.SeasonID = PK.SeasonID AND Sch.ScheduleID = PK.ScheduleID "
                                 "LEFT JOIN Player P ON P.PlayerID = W.PlayerID")
                      + filter.text + QStringLiteral(" ORDER BY W.WagerID"),
                  db(), filter.parameters);
        QList<int> ids;
        for (; !rows.IsEOF(); rows.MoveNext())
            ids << rows.Value(QStringLiteral("WagerID")).toInt();
        return ids;
    }
};

// Three wagers sit on the edges of the ranges: the last second of March 31, midnight of April 1
// and midnight of March 1. The first and third are on the March 31 game, the second on the April 1
// game. The expected lists are in creation order, which relies on wager ids rising as wagers are
// added.
TEST_P(ReportFilterRangeTest, RangesHoldWholeDaysOnBothBackEnds)
{
    using namespace Testing;
    const int march31 = book().Game().On(QDate(2008, 3, 31)).Add();
    const int april1 = book().Game().On(QDate(2008, 4, 1)).Add();
    book().Line().Game(march31).Add();
    book().Line().Game(april1).Add();
    const int late = book().Wager().Pick(march31).Spread(Side::Away).TakenAt(QDateTime(QDate(2008, 3, 31), QTime(23, 59, 59))).Add();
    const int midnight = book().Wager().Pick(april1).Spread(Side::Away).TakenAt(QDateTime(QDate(2008, 4, 1), QTime(0, 0))).Add();
    const int early = book().Wager().Pick(march31).Spread(Side::Away).TakenAt(QDateTime(QDate(2008, 3, 1), QTime(0, 0))).Add();

    // An end of March 31 is tested as before April 1, 00:00, so 23:59:59 is in and midnight is
    // out.
    EXPECT_EQ(wagersIn(4, QStringLiteral(",03/31/2008")), (QList<int>{late, early}));
    EXPECT_EQ(wagersIn(4, QStringLiteral("3/31/2008,")), (QList<int>{late, midnight}));
    // The start is inclusive: the wager taken on March 1 at 00:00 is in. Moving the start to March
    // 2 in the next check drops it.
    EXPECT_EQ(wagersIn(4, QStringLiteral("03/01/2008,03/31/2008")), (QList<int>{late, early}));
    EXPECT_EQ(wagersIn(4, QStringLiteral("3/2/2008,3/31/2008")), (QList<int>{late}));
    // A range of one day still holds that whole day. By game date the early wager counts as well,
    // although it was taken on March 1, because its game is on March 31.
    EXPECT_EQ(wagersIn(3, QStringLiteral("03/31/2008,03/31/2008")), (QList<int>{late, early}));
    EXPECT_EQ(wagersIn(3, QStringLiteral("04/01/2008,")), (QList<int>{midnight}));
}

// A TEST_P suite runs only through an instantiation; without this line the range test would not
// run on any back end.
CORBALT_INSTANTIATE_BACKENDS(ReportFilterRangeTest);

} // namespace
} // namespace Corbalt::Reports
