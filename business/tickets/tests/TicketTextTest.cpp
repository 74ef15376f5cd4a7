/*
 * Checks the pieces of ticket text without a database: game date and time, period names, numbers
 * and money, the teaser and bought-point notes, and the block that lists the legs of an if-wager.
 * The small formatters get plain values and are compared as whole strings. The leg tests build
 * rows with pickRow and pass them to FormatOrderedPicks together with a counter that it adds to.
 * Tests that convert Eastern times hold a ZoneScope, because the computer's zone and the zone data
 * kept behind CCommon are shared by the process.
 */
#include "business/tickets/TicketText.h"
#include "common/CCommon.h"
#include "common/Currency.h"
#include "common/Variant.h"
#include "testing/TestClock.h"

#include <QLocale>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Corbalt;
using namespace Corbalt::Tickets;

namespace {

// A fixed computer zone, no hand-set Eastern difference, and the zone state read afresh.
class ZoneScope
{
public:
    // m_zone and m_dir are complete before this body runs, so the clearing comes after the zone
    // change and the next conversion starts from the new zone and an empty folder.
    explicit ZoneScope(const char *zone)
        : m_zone(zone)
    {
        CCommon::SetTimeZoneINIFolder(m_dir.path());
        CCommon().ClearTimeZones();
    }
    // The body runs before the members are destroyed, so the folder path is dropped while the
    // folder still exists. Then m_dir goes, and m_zone last.
    ~ZoneScope()
    {
        CCommon().ClearTimeZones();
        CCommon::SetTimeZoneINIFolder(QString());
    }

private:
    Testing::ScopedTimeZone m_zone;
    QTemporaryDir m_dir;
};

// Without an ET marker the date and time are joined by a blank just as stored, so 3/5/2005 keeps
// its single digits and a missing time leaves a trailing blank. A converted time has its date
// rewritten as 03/05/2005.
TEST(TicketText, GameTimesInEasternTimeShowInTheComputersZone)
{
    struct Row
    {
        const char *zone;
        const char *date;
        const char *time;
        const char *expected;
    } rows[] = {
        {"America/Chicago", "3/5/2005", "7:05 PM ET", "03/05/2005 6:05 PM"},
        {"America/Chicago", "3/5/2005", "7:05 PM", "3/5/2005 7:05 PM"},           // no marker: as stored
        {"America/Chicago", "3/5/2005", " 07:05 PM ET ", "03/05/2005 6:05 PM"},    // blanks around
        {"America/Chicago", "3/5/2005", "", "3/5/2005 "},                          // no time
        {"America/Chicago", "", "", " "},                                          // nothing at all
        {"America/Chicago", "3/5/2005", "ET", "3/5/2005 ET"},                      // the marker alone
        {"America/Chicago", "3/5/2005", "7:05 PM et", "3/5/2005 7:05 PM et"},      // lower case: unreadable, as stored
        {"America/Los_Angeles", "1/1/2026", "1:00 AM ET", "12/31/2025 10:00 PM"}, // back over midnight and the year
        // Phoenix keeps no daylight time: the same March day is 2 hours behind Eastern under the
        // rules of 2006 and 3 hours under those of 2007, when Eastern's daylight time began earlier.
        {"America/Phoenix", "3/20/2006", "7:05 PM ET", "03/20/2006 5:05 PM"},
        {"America/Phoenix", "3/20/2007", "7:05 PM ET", "03/20/2007 4:05 PM"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(std::string(row.zone) + " " + row.date + " " + row.time);
        // Each row has a scope of its own, since zone data read for Chicago must not serve Los
        // Angeles or Phoenix.
        ZoneScope zone(row.zone);
        EXPECT_EQ(FormatGameDateTime(QString::fromLatin1(row.date), QString::fromLatin1(row.time)),
                  QString::fromLatin1(row.expected));
    }
}

TEST(TicketText, TextsDoNotFollowTheLocale)
{
    ZoneScope zone("America/Chicago");
    const QLocale before;
    // German would write 1.234,50 and 2,5, so a formatter that asked the default locale would fail
    // the comparisons.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const QString when = FormatGameDateTime(QStringLiteral("12/5/2026"), QStringLiteral("9:30 PM ET"));
    const QString money = DollarText(QVariant::fromValue(*Currency::FromText(QStringLiteral("1234.5"))));
    const QString number = SignedNumberText(2.5);
    // The default locale belongs to the whole process, so it is put back as soon as the three
    // texts exist.
    QLocale::setDefault(before);
    EXPECT_EQ(when, QStringLiteral("12/05/2026 8:30 PM"));
    EXPECT_EQ(money, QStringLiteral("$1,234.50"));
    EXPECT_EQ(number, QStringLiteral("+2.5"));
}

// The name is matched in any letter case but printed as given, so HALF yields (1st HALF). Period 0
// adds nothing, and neither do Quarter or an empty name. The leading blank is part of the text, so
// it can be appended to a team or bet directly.
TEST(TicketText, PeriodTexts)
{
    struct Row
    {
        int period;
        const char *name;
        const char *expected;
    } rows[] = {
        {0, "Half", ""},           {1, "Half", " (1st Half)"}, {2, "Half", " (2nd Half)"},
        {3, "Half", " (3rd Half)"}, {4, "Half", " (4th Half)"}, {1, "half", " (1st half)"},
        {1, "HALF", " (1st HALF)"}, {1, "Quarter", ""},         {1, "", ""},
        {11, "Half", " (11st Half)"}, {12, "Half", " (12nd Half)"}, {-1, "Half", " (-1st Half)"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(std::to_string(row.period) + " " + row.name);
        EXPECT_EQ(FormatPeriodText(qint16(row.period), QString::fromLatin1(row.name)), QString::fromLatin1(row.expected));
    }

    // A period above 0 picks the second value, otherwise the first, trimmed either way. A blank
    // period value stays empty and does not fall back to the full-game 24.
    EXPECT_EQ(SelectPeriodValue(0, QStringLiteral(" 24 "), QStringLiteral("10")), QStringLiteral("24"));
    EXPECT_EQ(SelectPeriodValue(-1, QStringLiteral("24"), QStringLiteral("10")), QStringLiteral("24"));
    EXPECT_EQ(SelectPeriodValue(1, QStringLiteral("24"), QStringLiteral(" 10")), QStringLiteral("10"));
    EXPECT_EQ(SelectPeriodValue(2, QStringLiteral("24"), QStringLiteral("   ")), QString());
}

TEST(TicketText, NumbersAndMoney)
{
    struct Row
    {
        double value;
        const char *plain, *withSign, *bought;
    } rows[] = {
        {-7 + 6, "-1", "-1", "-1"}, {-3 + 3, "0", "0", "0"}, {2.5, "2.5", "+2.5", "2.5"},
        {0.5, "0.5", "+0.5", ".5"}, {1, "1", "+1", "1"},     {1.5, "1.5", "+1.5", "1.5"},
        {44, "44", "+44", "44"},    {-0.5, "-0.5", "-0.5", "-.5"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.plain);
        // Three forms of one number: 0.5 reads 0.5 plain, +0.5 signed and .5 as bought points.
        // Zero takes no plus.
        EXPECT_EQ(NumberText(row.value), QString::fromLatin1(row.plain));
        EXPECT_EQ(SignedNumberText(row.value), QString::fromLatin1(row.withSign));
        EXPECT_EQ(BoughtPointsText(row.value), QString::fromLatin1(row.bought));
    }
    // The amount is wrapped in a variant because DollarText must also accept a database null.
    // FromText's result is dereferenced at once, so the literal has to be a readable amount.
    const auto money = [](const char *text) { return QVariant::fromValue(*Currency::FromText(QString::fromLatin1(text))); };
    EXPECT_EQ(DollarText(money("1234.5")), QStringLiteral("$1,234.50"));
    EXPECT_EQ(DollarText(money("0")), QStringLiteral("$0.00"));
    EXPECT_EQ(DollarText(money("-120")), QStringLiteral("-$120.00"));
    // The half cent goes up: .005 becomes .01, where rounding half to even would give .00.
    EXPECT_EQ(DollarText(money("1234567.005")), QStringLiteral("$1,234,567.01"));
    // Null is not zero: it prints nothing, while 0 prints $0.00.
    EXPECT_EQ(DollarText(Variant::Null()), QString());
    EXPECT_EQ(AmountText(money("1234.5")), QStringLiteral("1,234.50"));

    // Zero line points give no note, whatever the second number says. Equal points are named once,
    // different ones as a pair with the line's points first.
    EXPECT_EQ(TeaserNote(0, 4), QString());
    EXPECT_EQ(TeaserNote(6, 6), QStringLiteral("* Note: The Line & Over/Under have been adjusted\r\n        by 6 points\r\n"));
    EXPECT_EQ(TeaserNote(6.5, 4),
              QStringLiteral("* Note: The Line & Over/Under have been adjusted\r\n        by 6.5 & 4 points respectively\r\n"));
    EXPECT_EQ(BoughtPointsNote(0, QStringLiteral("10"), QStringLiteral("x")), QString());
}

// A pick row as the result query gives it, every column the formatter reads present.
TicketRow pickRow(const QVariantHash &values)
{
    TicketRow row;
    // The keys must exist even where the value is null: a row without Home Team yields an empty
    // text, as IfWagerEdgeCases shows.
    for (const char *column :
         {"MoneyLine", "MoneyLineOrder", "Money Line Picked Team", "Money Line Result", "Line", "LineOrder",
          "Line Picked Team", "Line Result", "LineBuyPoints", "LineBuyPointsPrice", "OverUnder", "OUOrder", "OUAmt",
          "OU Result", "OUBuyPoints", "OUBuyPointsPrice", "Away Team", "Home Team", "Period", "Game Date", "Game Time",
          "Postponed", "Away Score", "Home Score", "NotRegGame", "Postponed Period", "Away Score Period",
          "Home Score Period"})
        row.values.insert(QString::fromLatin1(column), Variant::Null());
    row.values.insert(QStringLiteral("Away Team"), QStringLiteral("Away"));
    row.values.insert(QStringLiteral("Home Team"), QStringLiteral("Home"));
    row.values.insert(QStringLiteral("Game Date"), QDate(2026, 12, 13));
    row.values.insert(QStringLiteral("Game Time"), QStringLiteral("7:30 PM"));
    // The caller's values go in last and replace nulls and defaults alike, so a test can override
    // the teams, the date or the time.
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        row.values.insert(it.key(), it.value());
    return row;
}

TEST(TicketText, IfWagerLegsInThePlayersOrderByNumber)
{
    ZoneScope zone("America/Chicago");
    // Two rows hold four legs, numbered 10, 3, 1 and 2, so that neither the row order nor a sort
    // as text, which puts 10 before 2, gives the right list.
    const TicketRows rows{
        pickRow({{"MoneyLine", "-110"}, {"MoneyLineOrder", 10}, {"Money Line Picked Team", "Away"},
                 {"Money Line Result", "Player Won"}, {"Line", "-3.5"}, {"LineOrder", 3},
                 {"Line Picked Team", "Away"}, {"Line Result", "No Action"}, {"OverUnder", "Over"}, {"OUOrder", 1},
                 {"OUAmt", "45.5"}, {"OU Result", "No Action"}, {"Away Score", 20}, {"Home Score", 17},
                 {"NotRegGame", 1}, {"Period", 0}}),
        pickRow({{"Line", "3"}, {"LineOrder", 2}, {"Line Picked Team", "Home"}, {"Line Result", "Pending"},
                 {"LineBuyPoints", 0.5}, {"LineBuyPointsPrice", "20"}, {"Away Score", 3}}),
    };
    // Starts at 1 to show that the two No Action legs are added to the count and not stored over
    // it: 1 + 2 = 3.
    int noAction = 1;
    const QString text = FormatOrderedPicks(rows, 6, 4, noAction);
    const QString rule = PickSeparator() + QStringLiteral("\r\n");
    // The 6 moves the spreads, -3.5 + 6 = +2.5 and 3 + 6 = +9.5, and the 4 the total, Over 45.5 -
    // 4 = 41.5; the money line stays. The not-regulation note stands on the spread and total legs
    // but not on the money line of the same game. With one score missing the game is not FINAL.
    EXPECT_EQ(text, QStringLiteral("Pick  1 : Over 41.5 (No Action)\r\n"
                                   "Score   : Away 20\r\n"
                                   "          Home 17\r\n"
                                   "          FINAL - Not a regulation game (12/13/2026 7:30 PM)\r\n") +
                        rule +
                        QStringLiteral("Pick  2 : +9.5 Home (Pending)\r\n"
                                       "Score   : Away 3\r\n"
                                       "          Home \r\n"
                                       "          12/13/2026 7:30 PM\r\n"
                                       "\r\n"
                                       "Note:     .5 point(s) bought (20 per 1/2 point)\r\n"
                                       "          Line has been adjusted\r\n"
                                       "\r\n") +
                        rule +
                        QStringLiteral("Pick  3 : +2.5 Away (No Action)\r\n"
                                       "Score   : Away 20\r\n"
                                       "          Home 17\r\n"
                                       "          FINAL - Not a regulation game (12/13/2026 7:30 PM)\r\n") +
                        rule +
                        QStringLiteral("Pick 10 : -$110 Away (Player Won)\r\n"
                                       "Score   : Away 20\r\n"
                                       "          Home 17\r\n"
                                       "          FINAL (12/13/2026 7:30 PM)\r\n") +
                        rule);
    EXPECT_EQ(noAction, 3);
}

TEST(TicketText, IfWagerEdgeCases)
{
    int noAction = 0;
    EXPECT_EQ(FormatOrderedPicks({}, 0, 0, noAction), QString());
    EXPECT_EQ(noAction, 0);

    // A period wager shows the period scores and no status line; a long order its last two digits.
    const TicketRows period{pickRow({{"OverUnder", "Under"}, {"OUOrder", 123}, {"OUAmt", "45"}, {"OU Result", "Pending"},
                                     {"Period", 2}, {"Away Score", 30}, {"Away Score Period", 7},
                                     {"Home Score Period", 3}, {"Postponed", 1}})};
    // Under moves the other way than Over: 45 + 4 = 49. The period's 7 and 3 replace the full-game
    // score of 30, and Postponed leaves no line here.
    EXPECT_EQ(FormatOrderedPicks(period, 0, 4, noAction),
              QStringLiteral("Pick 23 : Under 49 (Pending)\r\nScore   : Away 7\r\n          Home 3\r\n") +
                  PickSeparator() + QStringLiteral("\r\n"));

    // A postponed game says so even with scores; a row lacking a column fails quietly.
    const TicketRows postponed{pickRow({{"MoneyLine", "0"}, {"MoneyLineOrder", 1}, {"Money Line Picked Team", "Tie"},
                                        {"Away Score", 1}, {"Home Score", 1}, {"Postponed", 1}})};
    EXPECT_TRUE(FormatOrderedPicks(postponed, 0, 0, noAction)
                    .startsWith(QStringLiteral("Pick  1 : EVEN Tie ()\r\nScore   : Away 1\r\n          Home 1\r\n"
                                               "          ** GAME POSTPONED ** (12/13/2026 7:30 PM)\r\n")));
    TicketRow broken = postponed.first();
    broken.values.remove(QStringLiteral("Home Team"));
    // The failure shows as an empty text rather than an exception, and the count below stays as it
    // was.
    EXPECT_EQ(FormatOrderedPicks({broken}, 0, 0, noAction), QString());
    EXPECT_EQ(noAction, 0);
}

} // namespace
