/*
 * Checks how CCommon turns a date and time of one zone into another, and how it keeps the eastern
 * hour difference in TimeZone.ini. A conversion takes one of two routes: a stored difference
 * shifts eastern times by plain hours, while without one the zone database applies each date's
 * daylight-saving rules. The fixture gives each test an empty temporary folder for the INI file
 * and one CCommon object, through which all conversions run. That object holds on to the target
 * zone once it is loaded, so the order of calls matters until ClearTimeZones is called.
 */
#include "common/CCommon.h"

#include "UtilityTestSupport.h"
#include "testing/TestClock.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Corbalt;
using Corbalt::UtilityTest::ReadBytes;
using Corbalt::UtilityTest::WriteBytes;

namespace {

const QString Eastern = QStringLiteral("Eastern Standard Time");
const QString Pacific = QStringLiteral("Pacific Standard Time");

// One conversion without a named target. The expected text is the whole returned string, because a
// result at midnight is the date with no time after it.
struct ConversionRow
{
    const char *name;
    const char *date;
    const char *time;
    const char *from;
    const char *expected;
};

// Every test runs in the Pacific zone unless it says otherwise, with TimeZone.ini in a folder of
// its own and the zone state cleared around it.
class CCommonTimeZone : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CCommon::SetTimeZoneINIFolder(m_dir.path());
        m_common.ClearTimeZones();
    }
    void TearDown() override
    {
        m_common.ClearTimeZones();
        // The folder is static state of CCommon and would outlive this fixture, so it is reset
        // before the temporary folder is deleted.
        CCommon::SetTimeZoneINIFolder(QString());
    }

    void writeIni(const QByteArray &difference)
    {
        // ASSERT_TRUE returns from this helper only; the calling test runs on after a failed
        // write.
        ASSERT_TRUE(WriteBytes(CCommon::TimeZoneINIFile(), "[TimeZone]\r\nEasternTimeDifference=" + difference + "\r\n"));
    }

    // Leaving out the target passes a null string, which means the computer's own zone unless a
    // target is already loaded.
    QString convert(const char *date, const char *time, const QString &from, const QString &to = QString())
    {
        return m_common.ConvertTimeZone(QString::fromLatin1(date), QString::fromLatin1(time), from, to);
    }

    // The rows share m_common, so a target loaded by one row is still in force for the next. A
    // failing row does not stop those after it.
    void expectRows(const std::initializer_list<ConversionRow> &rows)
    {
        for (const ConversionRow &row : rows) {
            SCOPED_TRACE(row.name);
            EXPECT_EQ(convert(row.date, row.time, QString::fromLatin1(row.from)), QString::fromLatin1(row.expected));
        }
    }

    // Declared first so that the zone is set before m_common is constructed and restored after it
    // is destroyed.
    Testing::ScopedTimeZone m_zone{"America/Los_Angeles"};
    QTemporaryDir m_dir;
    CCommon m_common;
};

} // namespace

TEST_F(CCommonTimeZone, TheIniDifferenceShiftsEasternTime)
{
    writeIni("-3");
    // The difference is added as it stands: 7:30 PM with -3 gives 4:30 PM, and 1:00 AM falls back
    // to 10:00 PM of the day before. The 3/14 row tells the two routes apart: plain hours give
    // 12:30 AM, whereas the zone database would give 11:30 PM on 3/13. A zone other than eastern
    // is only reformatted, here losing its leading zero and gaining seconds.
    expectRows({
        {"evening", "7/4/2010", "7:30 PM", "Eastern Standard Time", "7/4/2010 4:30:00 PM"},
        {"into the day before", "7/4/2010", "1:00 AM", "Eastern Standard Time", "7/3/2010 10:00:00 PM"},
        {"midnight gives the date alone", "7/5/2010", "3:00 AM", "Eastern Standard Time", "7/5/2010"},
        {"no daylight-saving rule applies", "3/14/2010", "3:30 AM", "Eastern Standard Time", "3/14/2010 12:30:00 AM"},
        {"other zones come back unshifted", "7/4/2010", "07:30 PM", "Central Standard Time", "7/4/2010 7:30:00 PM"},
    });
    // The new value counts at once, with no ClearTimeZones in between.
    writeIni("2.5");
    expectRows({{"half hours", "7/4/2010", "7:30 PM", "Eastern Standard Time", "7/4/2010 10:00:00 PM"}});
}

TEST_F(CCommonTimeZone, PacificToEasternAddsThreeHoursWhenTheIniExists)
{
    // The stored value plays no part in this direction: -3 and an empty value both give three
    // hours more. 10:15 PM thus passes midnight to 1:15 AM of the next day.
    for (const QByteArray &difference : {QByteArray("-3"), QByteArray()}) {
        SCOPED_TRACE(difference.constData());
        writeIni(difference);
        EXPECT_EQ(convert("7/4/2010", "4:30 PM", Pacific, Eastern), QStringLiteral("7/4/2010 7:30:00 PM"));
        EXPECT_EQ(convert("1/4/2010", "10:15 PM", Pacific, Eastern), QStringLiteral("1/5/2010 1:15:00 AM"));
    }
}

TEST_F(CCommonTimeZone, WithoutADifferenceTheZoneDatabaseConverts)
{
    // 10:00 PM is 02:00 universal time in July (UTC-4) and 03:00 in January (UTC-5). Both come out
    // as 7:00 PM, as the Pacific offset moves along. The same rows run with no file, an empty
    // value and a blank one, since all three count as having no difference.
    const std::initializer_list<ConversionRow> rows = {
        {"July", "7/15/2010", "10:00 PM", "Eastern Standard Time", "7/15/2010 7:00:00 PM"},
        {"January", "1/15/2010", "10:00 PM", "Eastern Standard Time", "1/15/2010 7:00:00 PM"},
    };
    expectRows(rows);
    writeIni("");
    expectRows(rows);
    writeIni("   ");
    expectRows(rows);
}

// Daylight-saving time began on 3/14/2010 and ended on 11/7/2010, at 2:00 AM on each coast.
TEST_F(CCommonTimeZone, DaylightSavingChanges)
{
    // Results do not simply rise with the input. 2:00 AM is read as standard time (UTC-5), so
    // 07:00 universal time and 11:00 PM Pacific, but 2:30 AM is read as daylight time (UTC-4), so
    // 06:30 and 10:30 PM. In November 3:30 AM and 4:30 AM eastern both give 1:30 AM, because the
    // Pacific clock goes back between them.
    expectRows({
        {"last minute of standard time", "3/14/2010", "1:59 AM", "Eastern Standard Time", "3/13/2010 10:59:00 PM"},
        {"the very start is standard time", "3/14/2010", "2:00 AM", "Eastern Standard Time", "3/13/2010 11:00:00 PM"},
        {"the skipped hour is daylight time", "3/14/2010", "2:30 AM", "Eastern Standard Time", "3/13/2010 10:30:00 PM"},
        {"first hour of daylight time", "3/14/2010", "3:00 AM", "Eastern Standard Time", "3/13/2010 11:00:00 PM"},
        {"target still in standard time", "3/14/2010", "5:59 AM", "Eastern Standard Time", "3/14/2010 1:59:00 AM"},
        {"target's change", "3/14/2010", "6:00 AM", "Eastern Standard Time", "3/14/2010 3:00:00 AM"},
        {"last minute of daylight time", "11/7/2010", "12:59 AM", "Eastern Standard Time", "11/6/2010 9:59:00 PM"},
        {"the repeated hour is daylight time", "11/7/2010", "1:30 AM", "Eastern Standard Time", "11/6/2010 10:30:00 PM"},
        {"the very end is standard time, at midnight", "11/7/2010", "2:00 AM", "Eastern Standard Time", "11/7/2010"},
        {"target's repeated hour, first time", "11/7/2010", "3:30 AM", "Eastern Standard Time", "11/7/2010 1:30:00 AM"},
        {"target's repeated hour, second time", "11/7/2010", "4:30 AM", "Eastern Standard Time", "11/7/2010 1:30:00 AM"},
    });
}

// The April row tells the old rules from the later ones: 3:00 AM eastern is 07:00 universal time,
// still 11:00 PM standard time in the Pacific zone. With a start in March it would already be
// midnight there.
TEST_F(CCommonTimeZone, PastYearsKeepTheirOwnRules)
{
    // Until 2006 daylight-saving time began on the first Sunday of April.
    expectRows({
        {"second Sunday of March 2006 was standard time", "3/12/2006", "12:00 PM", "Eastern Standard Time",
         "3/12/2006 9:00:00 AM"},
        {"first Sunday of April 2006", "4/2/2006", "3:00 AM", "Eastern Standard Time", "4/1/2006 11:00:00 PM"},
        {"last Sunday of October 2006", "10/29/2006", "1:30 AM", "Eastern Standard Time", "10/28/2006 10:30:00 PM"},
    });
}

TEST_F(CCommonTimeZone, ZonesOfOtherRules)
{
    // Sydney's noon is 01:00 universal time in January (UTC+11) and 02:00 in July (UTC+10). A name
    // that is not found, which includes a known one in the wrong case, raises no error and counts
    // as universal time: 12:00 PM becomes 5:00 AM.
    expectRows({
        {"southern summer in January", "1/15/2010", "12:00 PM", "AUS Eastern Standard Time", "1/14/2010 5:00:00 PM"},
        {"southern winter in July", "7/15/2010", "12:00 PM", "AUS Eastern Standard Time", "7/14/2010 7:00:00 PM"},
        {"no daylight-saving time, January", "1/15/2010", "12:00 PM", "US Mountain Standard Time", "1/15/2010 11:00:00 AM"},
        {"no daylight-saving time, July", "7/15/2010", "12:00 PM", "US Mountain Standard Time", "7/15/2010 12:00:00 PM"},
        {"an unknown zone is universal time", "7/4/2010", "12:00 PM", "Nowhere Standard Time", "7/4/2010 5:00:00 AM"},
        {"zone names compare with case", "7/4/2010", "12:00 PM", "eastern standard time", "7/4/2010 5:00:00 AM"},
    });
}

TEST_F(CCommonTimeZone, TheTargetStaysWhatItWasWhenLoaded)
{
    // This first call loads Eastern as the target, and the next one, which names none, still
    // converts to it.
    EXPECT_EQ(convert("7/4/2010", "4:30 PM", Pacific, Eastern), QStringLiteral("7/4/2010 7:30:00 PM"));
    EXPECT_EQ(convert("7/4/2010", "4:30 PM", Pacific), QStringLiteral("7/4/2010 7:30:00 PM"));
    m_common.ClearTimeZones();
    EXPECT_EQ(convert("7/4/2010", "4:30 PM", Pacific), QStringLiteral("7/4/2010 4:30:00 PM"));
    // The call before loaded the computer's Pacific zone as target, so naming Eastern here changes
    // nothing.
    EXPECT_EQ(convert("7/4/2010", "7:30 PM", Eastern, Eastern), QStringLiteral("7/4/2010 4:30:00 PM"))
        << "the named target is not looked at once loaded";
}

TEST_F(CCommonTimeZone, OnAComputerInTheEasternZone)
{
    // Overrides the fixture's zone until the test body ends, so TearDown runs in the Pacific zone
    // again.
    Testing::ScopedTimeZone eastern("America/New_York");
    m_common.ClearTimeZones();
    EXPECT_EQ(convert("7/4/2010", "7:30 PM", Eastern), QStringLiteral("7/4/2010 7:30:00 PM"));
    EXPECT_EQ(convert("11/7/2010", "1:30 AM", Eastern), QStringLiteral("11/7/2010 1:30:00 AM"));
    EXPECT_EQ(convert("7/4/2010", "4:30 PM", Pacific), QStringLiteral("7/4/2010 7:30:00 PM"));
    EXPECT_EQ(convert("1/4/2010", "9:00 PM", Pacific), QStringLiteral("1/5/2010"));
}

TEST_F(CCommonTimeZone, InputsThatCannotBeConverted)
{
    // The pass without the file has to come first, as nothing removes the file once it is written.
    // A blank date, time or zone gives an empty string, while text that cannot be read, such as
    // 2/30, comes back as date, space and time unchanged.
    for (const bool withIni : {false, true}) {
        SCOPED_TRACE(withIni ? "with the INI file" : "without the INI file");
        if (withIni)
            writeIni("-3");
        EXPECT_EQ(convert("", "7:30 PM", Eastern), QString());
        EXPECT_EQ(convert("7/4/2010", "  ", Eastern), QString());
        EXPECT_EQ(convert("7/4/2010", "7:30 PM", QStringLiteral(" ")), QString());
        EXPECT_EQ(convert("not a date", "7:30 PM", Eastern), QStringLiteral("not a date 7:30 PM"));
        EXPECT_EQ(convert("7/4/2010", "7:30 PM ET", Eastern), QStringLiteral("7/4/2010 7:30 PM ET"));
        EXPECT_EQ(convert("2/30/2010", "7:30 PM", Eastern), QStringLiteral("2/30/2010 7:30 PM"));
    }
}

TEST_F(CCommonTimeZone, SaveTimeZoneINIWritesOnlyANumberOfHours)
{
    struct Row
    {
        const char *value;
        bool saved;
        const char *stored;
    };
    // Surrounding blanks are trimmed, but the number is stored as typed: 1.0 does not become 1.
    // Exponents, a decimal comma and trailing words are refused.
    const Row rows[] = {
        {"-3", true, "-3"},     {"0", true, "0"},       {"-3.5", true, "-3.5"},  {"1.0", true, "1.0"},
        {" +2 ", true, "+2"},   {"10.75", true, "10.75"}, {"abc", false, nullptr}, {"3 hours", false, nullptr},
        {"99", false, nullptr}, {"1e1", false, nullptr}, {"0.01", false, nullptr}, {"-", false, nullptr},
        {"2,5", false, nullptr},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.value);
        // No row saves -1, so finding it afterwards proves that a refused value did not touch the
        // file.
        writeIni("-1");
        EXPECT_EQ(m_common.SaveTimeZoneINI(QString::fromLatin1(row.value)), row.saved);
        if (row.saved) {
            EXPECT_EQ(ReadBytes(CCommon::TimeZoneINIFile()),
                      QByteArray("[TimeZone]\r\nEasternTimeDifference=") + row.stored + "\r\n");
            EXPECT_EQ(m_common.ReadTimeZoneINI(), QString::fromLatin1(row.stored));
        } else {
            EXPECT_EQ(m_common.ReadTimeZoneINI(), QStringLiteral("-1")) << "the file is left as it was";
        }
    }
}

TEST_F(CCommonTimeZone, AFailedSaveKeepsTheStoredDifference)
{
    writeIni("-3");
    // Starts as true so that only the return value of the failed save can make the check below
    // pass.
    bool saved = true;
    {
        // The limit ends with this block, before the value is read back. The old difference has to
        // survive a write that fails part way.
        UtilityTest::FileSizeLimit full(10);
        saved = m_common.SaveTimeZoneINI(QStringLiteral("-2"));
    }
    EXPECT_FALSE(saved);
    EXPECT_EQ(m_common.ReadTimeZoneINI(), QStringLiteral("-3"));
}

TEST_F(CCommonTimeZone, AnEmptyDifferenceRemovesTheFile)
{
    writeIni("-3");
    EXPECT_TRUE(m_common.TimeZoneINIExists());
    // Saving an empty difference deletes the file instead of storing an empty value, and succeeds
    // even when there is no file.
    EXPECT_TRUE(m_common.SaveTimeZoneINI(QString()));
    EXPECT_FALSE(m_common.TimeZoneINIExists());
    EXPECT_EQ(m_common.ReadTimeZoneINI(), QString());
    EXPECT_TRUE(m_common.SaveTimeZoneINI(QString())) << "nothing to remove";
    EXPECT_TRUE(m_common.SaveTimeZoneINI(QStringLiteral("-3")));
    EXPECT_TRUE(m_common.TimeZoneINIExists());
    EXPECT_EQ(convert("7/4/2010", "7:30 PM", Eastern), QStringLiteral("7/4/2010 4:30:00 PM"));
}

TEST_F(CCommonTimeZone, TheIniLivesInTheProgramFolderByDefault)
{
    CCommon::SetTimeZoneINIFolder(QString());
    EXPECT_EQ(QFileInfo(CCommon::TimeZoneINIFile()).fileName(), QStringLiteral("TimeZone.ini"));
    // On Linux /proc/self/exe links to the running program; canonicalPath follows the link and
    // gives its folder.
    EXPECT_EQ(QFileInfo(CCommon::TimeZoneINIFile()).absolutePath(),
              QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath());
}
