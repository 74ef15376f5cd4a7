/*
 * Pins the texts in which game times, money lines, spreads, totals and vigs appear, on the wager
 * screen and on a sheet with other options. Most tests run a table through the formatting
 * functions and compare whole strings. The two time tests also depend on state outside them: the
 * process's time zone, the folder of the time-zone file and the zone data kept behind CCommon.
 * They set the zone and folder first, then clear the kept data, and undo this at the end.
 */
#include "business/tickets/LineTexts.h"
#include "common/CCommon.h"
#include "testing/TestClock.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Corbalt;
using namespace Corbalt::Tickets;

namespace {

// The wager screen's forms (the defaults) with the vig shown or not.
LineTextOptions screen(bool showVig)
{
    // Just showVig varies here. The tables below show what the other defaults mean: a missing line
    // reads OFF and a home spread of 7 gets no plus.
    LineTextOptions options;
    options.showVig = showVig;
    return options;
}

TEST(LineTexts, GameTimeConvertsEasternTimesAndKeepsOthersAsStored)
{
    Testing::ScopedTimeZone zone("America/Chicago");
    QTemporaryDir dir;
    // The folder is new and empty, so no fixed Eastern difference is found and the conversion goes
    // by the two zones.
    CCommon::SetTimeZoneINIFolder(dir.path());
    // Clearing must follow the zone and folder settings, or zone data kept from an earlier test
    // could still answer.
    CCommon().ClearTimeZones();
    struct Row
    {
        const char *name, *date, *time, *dateText, *timeText;
    } rows[] = {
        {"eastern", "12/14/2026", "7:30 PM ET", "12/14/2026", "6:30 PM"},
        {"past midnight", "12/14/2026", "12:30 AM ET", "12/13/2026", "11:30 PM"},
        {"no marker", "3/5/2026", " 7:05 PM ", "03/05/2026", "7:05 PM"},
        {"to be announced", "3/5/2026", "TBA", "03/05/2026", "TBA"},
        {"no time", "3/5/2026", "  ", "03/05/2026", "Time: TBD"},
        {"marker alone", "3/5/2026", "ET", "03/05/2026", "ET"},
        {"lower-case marker", "3/5/2026", "7:05 PM et", "03/05/2026", "7:05 PM et"},
        {"no date", "", "7:05 PM", "", "7:05 PM"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        // The outputs start as x so that the row without a date proves that an empty result is
        // written, not just left alone.
        QString dateText = QStringLiteral("x"), timeText = QStringLiteral("x");
        // The date is rewritten with two-digit month and day even when the time has no ET marker:
        // 3/5/2026 becomes 03/05/2026, while the time is merely trimmed.
        FormatGameTime(QString::fromLatin1(row.date), QString::fromLatin1(row.time), dateText, timeText);
        EXPECT_EQ(dateText, QString::fromLatin1(row.dateText));
        EXPECT_EQ(timeText, QString::fromLatin1(row.timeText));
    }
    // The temporary folder is deleted when the test ends, so neither its path nor zone data read
    // under it may stay behind for the next test.
    CCommon().ClearTimeZones();
    CCommon::SetTimeZoneINIFolder(QString());
}

// A Pacific computer: the three hours, the day before for early games, both clock-change days,
// a time that does not exist in Eastern time, and the fixed difference of the time-zone file.
TEST(LineTexts, GameTimeOnAPacificComputer)
{
    Testing::ScopedTimeZone zone("America/Los_Angeles");
    QTemporaryDir dir;
    CCommon::SetTimeZoneINIFolder(dir.path());
    CCommon().ClearTimeZones();
    struct Row
    {
        const char *name, *date, *time, *dateText, *timeText;
    } rows[] = {
        {"evening", "12/14/2026", "7:30 PM ET", "12/14/2026", "4:30 PM"},
        {"early game", "12/14/2026", "12:30 AM ET", "12/13/2026", "9:30 PM"},
        {"spring forward day", "3/8/2026", "7:30 PM ET", "03/08/2026", "4:30 PM"},
        {"before the spring change", "3/8/2026", "12:30 AM ET", "03/07/2026", "9:30 PM"},
        {"fall back day", "11/1/2026", "7:30 PM ET", "11/01/2026", "4:30 PM"},
        {"before the fall change", "11/1/2026", "12:30 AM ET", "10/31/2026", "9:30 PM"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        QString dateText, timeText;
        FormatGameTime(QString::fromLatin1(row.date), QString::fromLatin1(row.time), dateText, timeText);
        EXPECT_EQ(dateText, QString::fromLatin1(row.dateText));
        EXPECT_EQ(timeText, QString::fromLatin1(row.timeText));
    }
    // A clock time that Eastern time skips still converts: the evening before, never the stored text.
    QString gapDate, gapTime;
    // 2:30 AM falls in the hour skipped on 3/8/2026. Read as 1:30 or as 3:30 it gives 10:30 PM or
    // 11:30 PM Pacific, so the date is certain, and of the time just the PM is checked.
    FormatGameTime(QStringLiteral("3/8/2026"), QStringLiteral("2:30 AM ET"), gapDate, gapTime);
    EXPECT_EQ(gapDate, QStringLiteral("03/07/2026"));
    EXPECT_TRUE(gapTime.endsWith(QLatin1String(" PM"))) << qPrintable(gapTime);

    // The file's fixed difference stands in for the zones, on every day of the year.
    QFile ini(dir.filePath(QStringLiteral("TimeZone.ini")));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("[TimeZone]\r\nEasternTimeDifference=-2\r\n");
    // Closed before the next conversion, as buffered text might otherwise not yet be in the file.
    ini.close();
    // The rows above were converted without a file, so the data kept from them must go before the
    // new difference counts.
    CCommon().ClearTimeZones();
    QString dateText, timeText;
    // In July the zones are three hours apart and would give 9:30 PM, so 10:30 PM on the day
    // before shows that the file's -2 was used.
    FormatGameTime(QStringLiteral("7/4/2026"), QStringLiteral("12:30 AM ET"), dateText, timeText);
    EXPECT_EQ(dateText, QStringLiteral("07/03/2026"));
    EXPECT_EQ(timeText, QStringLiteral("10:30 PM"));
    CCommon().ClearTimeZones();
    CCommon::SetTimeZoneINIFolder(QString());
}

// Spreads are stored from the home team's view: Away turns the sign, so -3.5 becomes +3.5 and 7
// becomes -7, while words such as PICK pass through. The side is matched by exact case, so "away"
// yields an empty text.
TEST(LineTexts, ScreenFormsOfLinesTotalsAndVigs)
{
    struct Row
    {
        const char *kind, *input, *side, *expected;
    } rows[] = {
        {"money", "", "", "OFF"},
        {"money", "off", "", "off"},
        {"money", "even", "", "EVEN"},
        {"money", "0", "", "EVEN"},
        {"money", "+0", "", "EVEN"},
        {"money", "+120", "", "+$120"},
        {"money", "120", "", "$120"},
        {"money", " -105 ", "", "-$105"},
        {"spread", "-3.5", "Away", "+3.5"},
        {"spread", "-3.5", "Home", "-3.5"},
        {"spread", "7", "Away", "-7"},
        {"spread", "+7", "Away", "-7"},
        {"spread", "7", "Home", "7"},
        {"spread", "OFF", "Away", "OFF"},
        {"spread", "PICK", "Away", "PICK"},
        {"spread", "PICK", "Home", "PICK"},
        {"spread", "", "Home", "OFF"},
        {"spread", "-3.5", "away", ""},
        {"total", "", "", "OFF"},
        {"total", " 47.5 ", "", "47.5"},
        {"vig", "-110", "", "(-110)"},
        {"vig", "even money", "", "(Even)"},
        {"vig", "  ", "", "()"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(std::string(row.kind) + " " + row.input + " " + row.side);
        const QString input = QString::fromLatin1(row.input), side = QString::fromLatin1(row.side);
        QString got;
        // std::string makes == compare the letters; two const char pointers would be compared by
        // address.
        if (std::string(row.kind) == "money")
            got = FormatMoneyLineText(input);
        else if (std::string(row.kind) == "spread")
            got = FormatSpreadText(input, side);
        else if (std::string(row.kind) == "total")
            got = FormatTotalText(input);
        else
            got = FormatVigText(input, screen(true));
        EXPECT_EQ(got, QString::fromLatin1(row.expected));
    }
    // Without the manager's vig setting no vig shows, whatever is stored.
    EXPECT_EQ(FormatVigText(QStringLiteral("-110"), screen(false)), QString());
    // Called without options, which shows that the vig is hidden by default.
    EXPECT_EQ(FormatVigText(QStringLiteral("EVEN MONEY")), QString());
}

TEST(LineTexts, LinesWithTheirVigsBehind)
{
    LineTextOptions sheet;
    sheet.showVig = true;
    sheet.blankWhenMissing = true;
    sheet.plusOnHomeSpread = true;
    const auto spread = [&](const char *line, const char *side, const char *vig) {
        return FormatSpreadWithVig(QString::fromLatin1(line), QString::fromLatin1(side), QString::fromLatin1(vig), sheet);
    };
    EXPECT_EQ(spread("-3.5", "Home", "-110"), QStringLiteral("-3.5(-110)"));
    EXPECT_EQ(spread("-3.5", "Away", "-110"), QStringLiteral("+3.5(-110)"));
    EXPECT_EQ(spread("7", "Home", ""), QStringLiteral("+7"));
    EXPECT_EQ(spread("PK", "Away", "-110"), QStringLiteral("PK(-110)"));
    // An empty spread is blank on the sheet but keeps its vig, unlike the written "off" in the
    // next case and unlike an empty total below, which drops it.
    EXPECT_EQ(spread("", "Away", "-110"), QStringLiteral("(-110)"));
    EXPECT_EQ(spread("off", "Away", "-110"), QStringLiteral("off"));
    EXPECT_EQ(spread("7", "Neither", "-110"), QString());
    // The screen's forms: an empty line is off and carries no vig.
    EXPECT_EQ(FormatSpreadWithVig(QString(), QStringLiteral("Home"), QStringLiteral("-110"), screen(true)),
              QStringLiteral("OFF"));

    const auto total = [&](const char *points, const char *side) {
        return FormatTotalWithVig(QString::fromLatin1(points), QString::fromLatin1(side), QStringLiteral("-110"), sheet);
    };
    EXPECT_EQ(total("45.5", "Over"), QStringLiteral("o45.5(-110)"));
    EXPECT_EQ(total("45.5", "Under"), QStringLiteral("u45.5(-110)"));
    // Zero is a real total and gets its prefix and vig, while a money line of 0 reads EVEN.
    EXPECT_EQ(total("0", "Over"), QStringLiteral("o0(-110)"));
    EXPECT_EQ(total("OFF", "Over"), QStringLiteral("OFF"));
    EXPECT_EQ(total("", "Over"), QString());
    EXPECT_EQ(total("45.5", "over"), QString());
}

// The lines screen's print and exports: spreads and totals with the vig of their side behind
// them when the book applies vigs.
TEST(LineTexts, LinesScreenSpreadsAndTotalsWithVigs)
{
    struct Row
    {
        const char *kind, *value, *side, *vig;
        bool applyVig;
        const char *expected;
    } rows[] = {
        {"spread", "-7", "Away", "-110", true, "+7(-110)"},
        {"spread", "-7", "Home", "-110", true, "-7(-110)"},
        {"spread", "3.5", "Away", "-105", true, "-3.5(-105)"},
        {"spread", "3.5", "Home", "-115", true, "3.5(-115)"},
        {"spread", "PICK", "Away", "-110", true, "PICK(-110)"},
        {"spread", "-7", "Away", "-110", false, "+7"},
        {"spread", "", "Home", "-110", true, "OFF"},
        {"spread", "OFF", "Away", "-110", true, "OFF"},
        {"spread", "-7", "Away", "", true, "+7()"},
        {"total", "45.5", "Over", "-110", true, "o45.5(-110)"},
        {"total", "45.5", "Under", "even money", true, "u45.5(Even)"},
        {"total", "45.5", "Over", "-110", false, "o45.5"},
        {"total", "OFF", "Under", "-110", true, "OFF"},
        {"total", "", "Over", "-110", true, "OFF"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(std::string(row.kind) + " " + row.value + " " + row.side + " " + row.vig);
        const QString value = QString::fromLatin1(row.value), side = QString::fromLatin1(row.side),
                      vig = QString::fromLatin1(row.vig);
        // The row's applyVig becomes showVig. With vigs on, an empty vig still prints its
        // brackets, +7(), where the sheet options above leave them out.
        const QString got = std::string(row.kind) == "spread" ? FormatSpreadWithVig(value, side, vig, screen(row.applyVig))
                                                              : FormatTotalWithVig(value, side, vig, screen(row.applyVig));
        EXPECT_EQ(got, QString::fromLatin1(row.expected));
    }
}

} // namespace
