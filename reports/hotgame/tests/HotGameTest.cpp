/*
 * Tests how the hot game report turns its control's parameters into the arguments of a procedure
 * call, whether the report catalogue agrees with the registry, and how a wager count is laid out.
 * The two tests that use the registry call RegisterAllReports themselves, so neither depends on
 * the other having run, and the call has to bear being repeated in one process. In the parameter
 * test each case binds into a fresh ProcedureCall, while the control is shared and keeps its
 * values from case to case.
 */
#include "reports/hotgame/HotGameReport.h"
#include "reports/hotgame/HotGameWriters.h"

#include "common/CorbaltError.h"
#include "reports/AllReports.h"
#include "reports/ReportKinds.h"
#include "reports/ReportRegistry.h"

#include <gtest/gtest.h>

namespace Corbalt::Reports::HotGame {
namespace {

TEST(HotGameParameters, ListsOfWholeNumbersBoundAsSuch)
{
    RegisterAllReports();
    auto control = ReportRegistry::Instance().Create(QString::fromLatin1(kClassIdentifier));
    // The first three texts go in, the last three must come out. Blanks around numbers are
    // dropped, and -99 anywhere in the seasons empties that list: "7,-99" passes "", just as no
    // season does.
    const struct { const char *betTypes, *periods, *seasons, *passedBetTypes, *passedPeriods, *passedSeasons; } cases[] = {
        {"", "", "", "", "", ""},
        {"3", "0,1", "-99", "3", "0,1", ""},
        {" 4 , 5 ", "2", "7,-99", "4,5", "2", ""},
        {"", "", "7, 8", "", "", "7,8"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.betTypes) + "|" + c.periods + "|" + c.seasons);
        control->SetParameter(0, QString::fromLatin1(c.betTypes));
        // A start date with nothing after the comma leaves the range open, so the end date
        // expected below is 12/31/2100.
        control->SetParameter(1, QStringLiteral("12/14/2026,"));
        control->SetParameter(2, QString::fromLatin1(c.periods));
        control->SetParameter(3, QString::fromLatin1(c.seasons));
        control->SetParameter(4, QStringLiteral("not read"));
        ProcedureCall call(QString::fromLatin1(kProcedureName));
        SetHotGameParameters(*control, call);
        QStringList names;
        for (const auto &parameter : call.Parameters())
            names << parameter.first;
        EXPECT_EQ(names, QStringList({"BetTypes", "StartGameDate", "EndGameDate", "Periods", "Seasons"}));
        EXPECT_EQ(call.Value(QStringLiteral("BetTypes")).toString(), QLatin1String(c.passedBetTypes));
        EXPECT_EQ(call.Value(QStringLiteral("Periods")).toString(), QLatin1String(c.passedPeriods));
        EXPECT_EQ(call.Value(QStringLiteral("Seasons")).toString(), QLatin1String(c.passedSeasons));
        EXPECT_EQ(call.Value(QStringLiteral("StartGameDate")).toDate(), QDate(2026, 12, 14));
        EXPECT_EQ(call.Value(QStringLiteral("EndGameDate")).toDate(), QDate(2100, 12, 31));
    }

    // Anything but such a list stops the run before a statement is made.
    const struct { int index; const char *value; } refused[] = {
        {0, "1;DROP TABLE Wager"}, {2, "1,,2"}, {3, "7 OR 1=1"}, {3, "1.5"}, {0, "99999999999"}, {1, "12/14/2026"},
    };
    // The other parameters are cleared first, so a throw can come only from the one value under
    // test.
    for (const auto &r : refused) {
        control->SetParameter(0, QString());
        control->SetParameter(1, QString());
        control->SetParameter(2, QString());
        control->SetParameter(3, QString());
        control->SetParameter(short(r.index), QString::fromLatin1(r.value));
        ProcedureCall call(QString::fromLatin1(kProcedureName));
        EXPECT_THROW(SetHotGameParameters(*control, call), CorbaltError) << r.value;
    }
}

// The reporting program creates every report of its catalogue through the registry.
TEST(HotGameRegistration, EveryReportKindIsRegistered)
{
    RegisterAllReports();
    for (const ReportKindInfo &kind : StandardReportKinds()) {
        EXPECT_TRUE(ReportRegistry::Instance().Contains(kind.classIdentifier)) << kind.classIdentifier.toStdString();
        EXPECT_EQ(ReportRegistry::Instance().Create(kind.classIdentifier)->ParameterCount(), kind.parameterCount);
    }
}

TEST(HotGameText, WagerCountRightAlignedInFourPlacesOrWhole)
{
    // One blank, then the count right-aligned in four places: "12" gets three blanks in front.
    // Five digits are not cut, and an empty count gives five blanks.
    const struct { const char *count, *shown; } cases[] = {
        {"5", "    5"}, {"12", "   12"}, {"1234", " 1234"}, {"12345", " 12345"}, {"", "     "},
    };
    for (const auto &c : cases)
        EXPECT_EQ(WagerCountText(QString::fromLatin1(c.count)), QLatin1String(c.shown)) << c.count;
}

} // namespace
} // namespace Corbalt::Reports::HotGame
