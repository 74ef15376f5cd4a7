/*
 * Tests the helpers that reports use to prepare their data. The first group asks the database
 * about overpayments and wager vigs and runs on each backend. The second turns Eastern game times
 * into the computer's time under a fixed zone, and the third splits a date range parameter at its
 * comma and reads the two sides as dates.
 */
#include "reports/ReportDataHelpers.h"

#include "common/CCommon.h"
#include "reports/ReportControl.h"
#include "testing/DbFixture.h"
#include "testing/TestClock.h"
#include "testing/TestSupport.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

namespace Corbalt::Reports {
namespace {

class ReportDataTest : public Corbalt::Testing::BackendTest
{
};

TEST_P(ReportDataTest, OverpaymentsCountOnlyWhenAPlayerHasOne)
{
    book().Player().Alias(QStringLiteral("Ann")).Add(); // overpayment 0
    book().Player().Alias(QStringLiteral("Bob")).OverPayment(QString()).Add(); // none
    EXPECT_FALSE(CountOverpayments(db()));
    // One cent below zero is enough: an amount counts whatever its sign, while 0 and an empty
    // value do not.
    book().Player().Alias(QStringLiteral("Cy")).OverPayment(QStringLiteral("-0.01")).Add();
    EXPECT_TRUE(CountOverpayments(db()));
    EXPECT_FALSE(CountOverpayments(Platform::Connection())); // a failure is false
}

TEST_P(ReportDataTest, WagerVigIsThePlayersParlayOrReverseVig)
{
    // The blanks around -120 are there to be trimmed; the first case expects "-120". The three
    // vigs differ, so a result shows which column it came from.
    const int ann = book().Player().Alias(QStringLiteral("Ann")).ParlayVig(QStringLiteral(" -120 ")).ReverseVig(QStringLiteral("-105")).StraightVig(QStringLiteral("-115")).Add();
    const int bob = book().Player().Alias(QStringLiteral("Bob")).Add();
    const int game = book().Game().Add();
    const int annsWager = book().Wager().Player(ann).Pick(game).Add();
    const int bobsWager = book().Wager().Player(bob).Pick(game).Add();

    struct Case
    {
        const char *name;
        int wager;
        const char *betType;
        bool found;
        // Where found is false this is "kept", the text put in beforehand: a lookup that finds
        // nothing must leave the caller's value alone.
        const char *vig;
    } cases[] = {
        {"parlay in any case", annsWager, "2 Team PaRLay", true, "-120"},
        {"reverse", annsWager, "Reverse", true, "-105"},
        {"straight is not asked", annsWager, "Straight", false, "kept"},
        {"player without a vig", bobsWager, "Parlay", false, "kept"},
        {"no such wager", 999999, "Parlay", false, "kept"},
        {"wager 0", 0, "Parlay", false, "kept"},
        {"empty bet type", annsWager, "", false, "kept"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QString vig = QStringLiteral("kept");
        EXPECT_EQ(GetWagerVig(db(), c.wager, QString::fromUtf8(c.betType), vig), c.found);
        EXPECT_EQ(vig, QString::fromUtf8(c.vig));
    }
}

// TEST_P bodies run only once the suite is instantiated, here for the backends under test.
CORBALT_INSTANTIATE_BACKENDS(ReportDataTest);

class EasternTimeTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The folder is static and outlives the test, so TearDown sets it back. The zones are
        // cleared after the folder is set, so that none read under an earlier folder is used.
        CCommon::SetTimeZoneINIFolder(m_dir.path()); // no fixed difference: the zone database
        CCommon().ClearTimeZones();
    }
    void TearDown() override
    {
        CCommon().ClearTimeZones();
        CCommon::SetTimeZoneINIFolder(QString());
    }
    QTemporaryDir m_dir;
    // No daylight-saving time: Eastern is two hours ahead in winter, three in summer.
    Corbalt::Testing::ScopedTimeZone m_zone{"America/Phoenix"};
};

TEST_F(EasternTimeTest, EasternTimesBecomeTheComputersTime)
{
    // In January Eastern is UTC-5 and Phoenix UTC-7, so 7:05 PM becomes 5:05 PM. In July Eastern
    // is UTC-4 and the same time becomes 4:05 PM.
    EXPECT_EQ(FromEasternTime(QStringLiteral("1/15/2025"), QStringLiteral("7:05 PM ET")),
              QStringLiteral("01/15/2025 5:05 PM"));
    EXPECT_EQ(FromEasternTime(QStringLiteral("7/4/2025"), QStringLiteral("7:05 PM ET")),
              QStringLiteral("07/04/2025 4:05 PM"));
    // Three hours before 1:30 AM is 10:30 PM of the day before, so the date must move too. The
    // mark is accepted in lower case and with a blank after it.
    EXPECT_EQ(FromEasternTime(QStringLiteral("7/4/2025"), QStringLiteral("1:30 AM et ")),
              QStringLiteral("07/03/2025 10:30 PM"));
}

TEST_F(EasternTimeTest, OtherTimesComeBackAsTheyAre)
{
    // Without the ET mark nothing is converted: the time is trimmed and joined to the date, which
    // keeps its single-digit month instead of becoming 01/15/2025.
    EXPECT_EQ(FromEasternTime(QStringLiteral("1/15/2025"), QStringLiteral(" 7:05 PM ")),
              QStringLiteral("1/15/2025 7:05 PM"));
    // The mark alone is not enough; a text that is no time stays whole, mark included.
    EXPECT_EQ(FromEasternTime(QStringLiteral("1/15/2025"), QStringLiteral("TBA ET")),
              QStringLiteral("1/15/2025 TBA ET"));
    EXPECT_EQ(FromEasternTime(QString(), QString()), QStringLiteral(" "));
}

// The sides as the reporting program's date boxes show them, before any date is read.
TEST(DateRangeTest, SplitsAtTheFirstComma)
{
    // An open side is a missing value, which is not the same as an empty text: ",," expects an
    // open start but an end that is present and empty.
    const std::optional<QString> open;
    struct Case
    {
        const char *value;
        std::optional<QString> start, end;
    } cases[] = {
        {"", open, open},
        {",", open, open},
        {",5/9/2026", open, QStringLiteral("5/9/2026")},
        {"5/1/2026,", QStringLiteral("5/1/2026"), open},
        {",,", open, QString()},
        {"5/1/2026,5/9/2026", QStringLiteral("5/1/2026"), QStringLiteral("5/9/2026")},
        {"1,2,3", QStringLiteral("1"), QStringLiteral("2,3")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.value);
        const DateRangeSides sides = SplitDateRange(QString::fromLatin1(c.value));
        EXPECT_EQ(sides.start, c.start);
        EXPECT_EQ(sides.end, c.end);
    }
    try {
        SplitDateRange(QStringLiteral("5/1/2026"));
        ADD_FAILURE() << "a text without a comma was split";
    } catch (const CorbaltError &e) {
        EXPECT_EQ(e.Number(), kReportError);
        EXPECT_EQ(e.Description(), QStringLiteral("Could not set parameters."));
    }
}

TEST(DateRangeTest, ReadsEitherSideOrNone)
{
    // An open side becomes the far limit, 1/1/1900 or 12/31/2100, so a query can compare with two
    // dates in every case. Leading zeros and a blank after the comma are accepted.
    struct Case
    {
        const char *name;
        QVariant parameter;
        QDate start, end;
    } cases[] = {
        {"no value", QVariant(), QDate(1900, 1, 1), QDate(2100, 12, 31)},
        {"empty", QString(), QDate(1900, 1, 1), QDate(2100, 12, 31)},
        {"comma alone", QStringLiteral(","), QDate(1900, 1, 1), QDate(2100, 12, 31)},
        {"open end", QStringLiteral("3/7/2024,"), QDate(2024, 3, 7), QDate(2100, 12, 31)},
        {"open start", QStringLiteral(",12/25/2024"), QDate(1900, 1, 1), QDate(2024, 12, 25)},
        {"both", QStringLiteral("03/07/2024, 3/14/2024"), QDate(2024, 3, 7), QDate(2024, 3, 14)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QDate start, end;
        GetDateRange(c.parameter, start, end);
        EXPECT_EQ(start, c.start);
        EXPECT_EQ(end, c.end);
    }
}

TEST(DateRangeTest, WhatIsNoRangeCannotSetParameters)
{
    // In turn: no comma, an end that is present but empty, a month and day that do not exist, a
    // date in year-first order, and a word as the end. One bad side refuses the range even if the
    // other is good.
    for (const char *text : {"3/7/2024", ",,", "13/45/2024,", "2024-03-07,", "3/7/2024,tomorrow"}) {
        SCOPED_TRACE(text);
        QDate start, end;
        try {
            GetDateRange(QString::fromUtf8(text), start, end);
            FAIL() << "read";
        } catch (const CorbaltError &e) {
            EXPECT_EQ(e.Number(), kReportError);
            EXPECT_EQ(e.Description(), QStringLiteral("Could not set parameters."));
        }
    }
}

} // namespace
} // namespace Corbalt::Reports
