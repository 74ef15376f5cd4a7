/*
 * Checks the small functions that turn a game's raw texts into what the report shows, and the
 * reading of the report's parameters, without a database. The text tests pass literals or a
 * hand-filled ExposureGame straight to the formatters and compare whole strings, so padding and
 * signs count. The parameter test creates a registered report, sets its three texts and looks at
 * the procedure call that SetExposureParameters fills.
 */
#include "reports/exposure/ExposureGame.h"
#include "reports/exposure/ExposureReport.h"
#include "reports/exposure/ExposureWriters.h"

#include "common/CorbaltError.h"
#include "reports/AllReports.h"
#include "reports/ReportRegistry.h"

#include <gtest/gtest.h>

namespace Corbalt::Reports::Exposure {
namespace {

// The stored number is the home team's: side 0 shows it with an explicit plus, side 1 with its
// sign turned, so "7" gives "+7" and "-7". Zero gets no sign, "PK" and "OFF" are trimmed but keep
// their letter case, and the tie, side 2, has no spread.
TEST(ExposureTexts, SpreadOfEachTeamFromTheHomeNumber)
{
    const struct { const char *line; int side; const char *shown; } cases[] = {
        {"-3.5", 1, "+3.5"}, {"-3.5", 0, "-3.5"}, {"7", 0, "+7"}, {"7", 1, "-7"}, {"+7", 1, "-7"}, {"+7", 0, "+7"},
        {"PK", 1, "PK"},     {"PK", 0, "PK"},     {"0", 1, "0"},  {" off ", 1, "off"}, {"OFF", 0, "OFF"},
        {"", 0, ""},         {"-3.5", 2, ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ExposureLineText(QString::fromLatin1(c.line), c.side), QLatin1String(c.shown))
            << c.line << " side " << c.side;
}

// An unsigned price gets a dollar but no plus. Words come out in capitals, unlike in the spread,
// and zero or a text that is no price gives an empty cell.
TEST(ExposureTexts, MoneyLineWithTheDollarAfterItsSign)
{
    const struct { const char *line; const char *shown; } cases[] = {
        {"-110", "-$110"}, {"+150", "+$150"}, {"150", "$150"}, {"even", "EVEN"}, {"off", "OFF"},
        {"0", ""},         {"", ""},           {"abc", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ExposureMoneyLineText(QString::fromLatin1(c.line)), QLatin1String(c.shown)) << c.line;
}

// The width adds up as 14 for date or time, 40 for the team, 10 for the score and 35 for each of
// three markets: 64 + 105 = 169. The names are cut, since a longer one would push the later
// columns out of line.
TEST(ExposureTexts, GameLinesAre169CharactersWithNamesCutAt40)
{
    ExposureGame game;
    game.GameDateTime = QStringLiteral("12/14/2026 7:30 PM");
    game.AwayTeam = QStringLiteral("(1H) The Very Long Name Of An Away Team Of Some College");
    game.HomeTeam = QStringLiteral("(1H) Miami");
    game.HomeScore = QStringLiteral(" PPD");
    game.MoneyLineAway = QStringLiteral("+150");
    game.MoneyLineTie = QStringLiteral("+230");
    game.AwayMoneyExposure = QStringLiteral("1250.5");
    game.HomeMoneyExposure = QStringLiteral("No Bets");
    game.TieExposure = QStringLiteral("-20");
    game.Spread = QStringLiteral("-3.5");
    game.Total = QStringLiteral("OFF");
    const QString away = ExposureTextLine(game, 1);
    const QString home = ExposureTextLine(game, 0);
    const QString tie = ExposureTextLine(game, 2);
    for (const QString &line : {away, home, tie})
        EXPECT_EQ(line.size(), 169) << line.toStdString();
    // The cut at 40 falls just after "Team ", so one of the three blanks belongs to the name and
    // two to the score column.
    EXPECT_TRUE(away.startsWith(QStringLiteral("12/14/2026    (1H) The Very Long Name Of An Away Team   ")));
    EXPECT_EQ(away.mid(64), QStringLiteral("  | +$150         | $1,250.50     |  | +3.5          |               |"
                                           "  | OFF           |               |"));
    EXPECT_TRUE(home.startsWith(QStringLiteral("7:30 PM       (1H) Miami")));
    EXPECT_EQ(home.mid(54, 10), QStringLiteral("   PPD    "));
    EXPECT_EQ(home.mid(64, 35), QStringLiteral("  |               | No Bets       |"));
    // A tie exists only on the money line, so spread and total stay blank although the game has
    // -3.5 and "OFF". The minus goes before the dollar sign.
    EXPECT_EQ(tie, QString(14, QLatin1Char(' ')) + QStringLiteral("Tie") + QString(47, QLatin1Char(' ')) +
                       QStringLiteral("  | +$230         | -$20.00       |  |               |               |"
                                      "  |               |               |"));
}

TEST(ExposureTexts, ATimeThatIsNoDateStaysAsItIs)
{
    EXPECT_EQ(FormatGameDateTime(QStringLiteral("12/14/2026 7:30 PM"), QStringLiteral("mm/dd/yyyy")), QStringLiteral("12/14/2026"));
    EXPECT_EQ(FormatGameDateTime(QStringLiteral("12/14/2026 7:30 PM"), QStringLiteral("h:mm AMPM")), QStringLiteral("7:30 PM"));
    // When the time cannot be read the whole joined text comes back, date included, even though
    // only the time was asked for.
    EXPECT_EQ(FormatGameDateTime(QStringLiteral("12/14/2026 TBA"), QStringLiteral("h:mm AMPM")), QStringLiteral("12/14/2026 TBA"));
    EXPECT_EQ(TotalText(QStringLiteral("o"), QStringLiteral("45.5")), QStringLiteral("o45.5"));
    EXPECT_EQ(TotalText(QStringLiteral("u"), QStringLiteral("off")), QStringLiteral("off"));
    EXPECT_EQ(TotalText(QStringLiteral("u"), QString()), QString());
}

TEST(ExposureParameters, NumbersByTheirLeadingDigitsAndTheOpenRange)
{
    RegisterAllReports();
    auto control = ReportRegistry::Instance().Create(QString::fromLatin1(kClassIdentifier));
    // An empty end of the range opens it to 1900 or 2100. A season of -99 means no season and
    // becomes 0, as an empty text does, and 7.6 is rounded to 8.
    const struct { const char *player, *season, *range; int playerID, seasonID; QDate start, end; } cases[] = {
        {"", "", "", 0, 0, QDate(1900, 1, 1), QDate(2100, 12, 31)},
        {"12abc", "-99", "12/14/2026,", 12, 0, QDate(2026, 12, 14), QDate(2100, 12, 31)},
        {"abc", "7.6", ",12/20/2026", 0, 8, QDate(1900, 1, 1), QDate(2026, 12, 20)},
        {"3", "-99x", "12/14/2026,12/20/2026", 3, 0, QDate(2026, 12, 14), QDate(2026, 12, 20)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.player) + "|" + c.season + "|" + c.range);
        // One control serves all cases, so each sets all three parameters and nothing of the case
        // before is left.
        control->SetParameter(0, QString::fromLatin1(c.player));
        control->SetParameter(1, QString::fromLatin1(c.season));
        control->SetParameter(2, QString::fromLatin1(c.range));
        ProcedureCall call(QString::fromLatin1(kProcedureName));
        SetExposureParameters(*control, call);
        // Stops the test before the index below if the call is not filled.
        ASSERT_EQ(call.Parameters().size(), 4);
        EXPECT_EQ(call.Parameters()[0].first, QStringLiteral("PlayerID"));
        EXPECT_EQ(call.Value(QStringLiteral("PlayerID")).toInt(), c.playerID);
        EXPECT_EQ(call.Value(QStringLiteral("SeasonID")).toInt(), c.seasonID);
        EXPECT_EQ(call.Value(QStringLiteral("StartGameDate")).toDate(), c.start);
        EXPECT_EQ(call.Value(QStringLiteral("EndGameDate")).toDate(), c.end);
    }
    // A range without its comma, a player key beyond the keys' range.
    const std::pair<const char *, const char *> refused[] = {{"", "12/14/2026"}, {"99999999999", ""}};
    for (const auto &[player, range] : refused) {
        control->SetParameter(0, QString::fromLatin1(player));
        control->SetParameter(2, QString::fromLatin1(range));
        ProcedureCall call(QString::fromLatin1(kProcedureName));
        EXPECT_THROW(SetExposureParameters(*control, call), CorbaltError) << player << range;
    }
}

} // namespace
} // namespace Corbalt::Reports::Exposure
