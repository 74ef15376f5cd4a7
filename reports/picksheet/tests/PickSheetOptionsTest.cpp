/*
 * Checks how the pick sheet turns raw parameters and stored texts into period layouts, flags,
 * procedure parameters and printed texts. The functions are called directly, on a bare
 * PickSheetRun or on a control from the registry, so no report is run and no rows are read. The
 * larger checks are tables of inputs and expected results walked in a loop, where the trace names
 * the row that failed.
 */
#include "reports/picksheet/PickSheetReport.h"
#include "reports/picksheet/PickSheetRun.h"
#include "reports/picksheet/PickSheetWriters.h"

#include "reports/ReportControl.h"
#include "reports/ReportRegistry.h"
#include "testing/TestSupport.h"

#include <gtest/gtest.h>

namespace Corbalt::Reports::PickSheet {
namespace {

using L = PeriodLayout;

// Registers the report first, since the registry creates a control from the class identifier it
// was registered under.
std::unique_ptr<ReportControl> pickSheet()
{
    RegisterPickSheetReport();
    return ReportRegistry::Instance().Create(QString::fromLatin1(kClassIdentifier));
}

// The digits count, not their order or the commas between them: "10" and "0,1" both give the full
// game and first half. Nothing asked means every period, while a text that matches no known set,
// such as "3" or "0," with its trailing comma, gives LayoutNone.
TEST(PickSheetOptions, PeriodLayoutFromTheDigitsAsked)
{
    const struct
    {
        // A QVariant, because a parameter may arrive as text or as a number: the integer 12 reads
        // like the text "12", and the integer 0 is the full game, not an absent value.
        QVariant parameter;
        PeriodLayout layout;
    } rows[] = {
        {QVariant(), L::LayoutAll},          {QString(), L::LayoutAll},          {QStringLiteral("012"), L::LayoutAll},
        {QStringLiteral("2,1,0"), L::LayoutAll}, {QStringLiteral("0"), L::LayoutFull}, {0, L::LayoutFull},
        {QStringLiteral(" 1 "), L::Layout1st}, {QStringLiteral("2"), L::Layout2nd}, {QStringLiteral("0,1"), L::LayoutFull1st},
        {QStringLiteral("10"), L::LayoutFull1st}, {QStringLiteral("02"), L::LayoutFull2nd}, {12, L::Layout1st2nd},
        {QStringLiteral("0,"), L::LayoutNone}, {QStringLiteral("3"), L::LayoutNone},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.parameter.toString().toStdString());
        EXPECT_EQ(LayoutOf(row.parameter), row.layout);
    }
    // The list's order matters as well as its content: the full game comes before the half.
    EXPECT_EQ(ShownPeriods(L::LayoutFull2nd), QList<Period>({kFullGame, kSecondHalf}));
    EXPECT_TRUE(ShownPeriods(L::LayoutNone).isEmpty());
}

// The two flags have opposite defaults. An absent active-games parameter means active games only,
// and an absent vig parameter means no vigs. The first ignores case and outer blanks but wants the
// whole word, so "Y" counts as no. For the vig, blanks around "1" are dropped, but " 2" with a
// blank is not taken as "2".
TEST(PickSheetOptions, ActiveGamesAndVigReadings)
{
    const struct
    {
        QVariant parameter;
        bool value;
    } active[] = {{QStringLiteral("yes"), true}, {QStringLiteral(" YES "), true}, {QString(), true},
                  {QVariant(), true},            {QStringLiteral("NO"), false}, {QStringLiteral("Y"), false}};
    for (const auto &row : active) {
        SCOPED_TRACE(row.parameter.toString().toStdString());
        EXPECT_EQ(ActiveGamesOnlyOf(row.parameter), row.value);
    }
    const struct
    {
        QVariant parameter;
        bool value;
    } vig[] = {{QStringLiteral("1"), true}, {QStringLiteral(" 1 "), true}, {QStringLiteral("2"), true}, {1, true},
               {2, true}, {QStringLiteral(" 2"), false}, {QStringLiteral("3"), false}, {QVariant(), false}};
    for (const auto &row : vig) {
        SCOPED_TRACE(row.parameter.toString().toStdString());
        EXPECT_EQ(ShowVigOf(row.parameter), row.value);
    }
}

// Covers the printed form of spreads, money lines and totals. A spread is stored from the home
// side, so type 0 prints it as it is and type 1 turns the sign: "-3.5" becomes "+3.5" for the away
// team. An unsigned "7" counts as positive, giving "+7" at home and "-7" away.
TEST(PickSheetOptions, DisplayTextsOfLinesAndOdds)
{
    PickSheetRun run;
    run.ShowVig = true;
    // Captures run by reference, so the later changes to ShowVig and CorbaltCode reach the same
    // helpers without building them again.
    const auto spread = [&](const char *line, qint32 type, const char *vig) {
        return SpreadText(run, QString::fromLatin1(line), type, QString::fromLatin1(vig));
    };
    const auto money = [&](const char *line) { return PickSheetMoneyLineText(run, QString::fromLatin1(line)); };
    // The side is matched by exact case: "Over" and "Under" give the prefixes o and u, and "over"
    // gives an empty text.
    const auto total = [&](const char *points, const char *side, const char *vig) {
        return TotalText(run, QString::fromLatin1(points), QString::fromLatin1(side), QString::fromLatin1(vig));
    };
    // The three kinds treat missing values differently. An empty spread still prints its vig,
    // "(-110)", but an empty total prints nothing. A money line of "0" is blank, yet a total of
    // "0" prints as "o0(-110)". An "off" spread or total drops its vig.
    const struct
    {
        const char *name;
        QString got;
        const char *expected;
    } rows[] = {
        {"home favourite", spread("-3.5", 0, "-110"), "-3.5(-110)"},
        {"away underdog", spread("-3.5", 1, "-110"), "+3.5(-110)"},
        {"home underdog gets +", spread("7", 0, ""), "+7"},
        {"away of unsigned", spread("7", 1, ""), "-7"},
        {"away of signed", spread("+7", 1, ""), "-7"},
        {"pick", spread("PK", 0, "-110"), "PK(-110)"},
        {"zero", spread("0", 1, "-110"), "0(-110)"},
        {"no spread", spread("", 0, "-110"), "(-110)"},
        {"off", spread("off", 1, "-110"), "off"},
        {"unknown side", spread("-3.5", 2, "-110"), ""},
        {"even money vig", spread("-3.5", 0, "Even Money"), "-3.5(Even)"},
        {"blank vig", spread("-3.5", 0, "   "), "-3.5"},
        {"money favourite", money("-150"), "-$150"},
        {"money underdog", money("+130"), "+$130"},
        {"money unsigned", money("130"), "$130"},
        {"money even", money("even"), "EVEN"},
        {"money zero", money("0"), ""},
        {"money none", money(""), ""},
        {"over", total("45.5", "Over", "-110"), "o45.5(-110)"},
        {"under", total("45.5", "Under", "-105"), "u45.5(-105)"},
        {"total zero shown", total("0", "Over", "-110"), "o0(-110)"},
        {"total off", total("OFF", "Over", "-110"), "OFF"},
        {"no total", total("", "Under", "-110"), ""},
        {"side in lower case", total("45.5", "over", "-110"), ""},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.got, QString::fromLatin1(row.expected));
    }

    // Without vigs, and for the book that prints odds without "$".
    run.ShowVig = false;
    EXPECT_EQ(spread("-3.5", 1, "-110"), QStringLiteral("+3.5"));
    EXPECT_EQ(total("45.5", "Over", "-110"), QStringLiteral("o45.5"));
    // This code removes only the dollar sign; the stored plus or minus, or its absence, stays.
    run.CorbaltCode = QStringLiteral("KT");
    EXPECT_EQ(money("-150"), QStringLiteral("-150"));
    EXPECT_EQ(money("+130"), QStringLiteral("+130"));
    EXPECT_EQ(money("130"), QStringLiteral("130"));
}

// Follows the season key and the date range from the control into the procedure call. A null
// season asks for every season, and -99, as a number or as text with blanks, is read as null too.
TEST(PickSheetOptions, SeasonAndDatesReachTheProcedure)
{
    auto control = pickSheet();
    // Each value gets a new ProcedureCall, so the key read back can only come from this setting.
    // The control is shared, and the last value set on it remains.
    const auto season = [&](const QVariant &value) {
        control->SetParameter(0, value);
        ProcedureCall call(QString::fromLatin1(kProcedureName));
        SetPickSheetParameters(*control, call);
        return call.Value(QStringLiteral("SeasonID"));
    };
    EXPECT_TRUE(season(QVariant()).isNull());
    EXPECT_TRUE(season(-99).isNull());
    EXPECT_TRUE(season(QStringLiteral(" -99 ")).isNull());
    EXPECT_EQ(season(12), QVariant(12));
    EXPECT_EQ(season(QStringLiteral("12")), QVariant(12));
    // A key that is not a whole number is refused: nothing runs on a guess.
    EXPECT_CORBALT_ERROR(season(QStringLiteral("12; DROP TABLE Season")), kReportError);
    EXPECT_CORBALT_ERROR(season(QStringLiteral("1.5")), kReportError);

    // Clears the "1.5" left by the last season check, which would otherwise make the next call
    // throw before the dates are looked at.
    control->SetParameter(0, QVariant());
    control->SetParameter(1, QStringLiteral("12/1/2026,12/31/2026"));
    ProcedureCall call(QString::fromLatin1(kProcedureName));
    SetPickSheetParameters(*control, call);
    ASSERT_EQ(call.Parameters().size(), 3);
    // The position is checked as well as the name: the season comes first, ahead of the two dates.
    EXPECT_EQ(call.Parameters().at(0).first, QStringLiteral("SeasonID"));
    EXPECT_EQ(call.Value(QStringLiteral("StartGameDate")).toDate(), QDate(2026, 12, 1));
    EXPECT_EQ(call.Value(QStringLiteral("EndGameDate")).toDate(), QDate(2026, 12, 31));
    // A single date without a comma is not taken as a range of one day; it is refused.
    control->SetParameter(1, QStringLiteral("12/1/2026"));
    ProcedureCall bad(QString::fromLatin1(kProcedureName));
    EXPECT_CORBALT_ERROR(SetPickSheetParameters(*control, bad), kReportError);
}

TEST(PickSheetOptions, GameDateAndTimeTexts)
{
    // The date as shown, whether read straight from its digits or as a date.
    const std::pair<const char *, const char *> dates[] = {
        {"12/4/2026 7:05 PM", "12/04/2026"}, {"1/2/2026", "01/02/2026"},   {"02/29/2028 1:00 PM", "02/29/2028"},
        {"2/30/2026 1:00 PM", "2/30/2026"},  {"1/2/26 1:00 PM", "01/02/2026"}, {"2026-01-02 1:00 PM", "01/02/2026"},
        {"TBA", "TBA"},                      {"", ""},                         {"1//2026", "1//2026"},
    };
    // A text that is no real date comes back unchanged, as 2/30/2026 does, while a two-digit year
    // is completed, 1/2/26 becoming 01/02/2026.
    for (const auto &[stored, shown] : dates)
        EXPECT_EQ(GameDateText(QString::fromLatin1(stored)), QString::fromLatin1(shown)) << stored;
    // Leading zeros and 24-hour times both end in the same short form: 07:05 PM and 19:05 each
    // give 7:05 PM.
    EXPECT_EQ(GameTimeText(QStringLiteral("12/4/2026 07:05 PM")), QStringLiteral("7:05 PM"));
    EXPECT_EQ(GameTimeText(QStringLiteral("12/4/2026 19:05")), QStringLiteral("7:05 PM"));
    EXPECT_EQ(GameTimeText(QStringLiteral("12/4/2026 TBA")), QStringLiteral("TBA"));
    // With nothing after the date, the time reads as midnight.
    EXPECT_EQ(GameTimeText(QStringLiteral("12/4/2026 ")), QStringLiteral("12:00 AM"));
}

} // namespace
} // namespace Corbalt::Reports::PickSheet
