// The texts of the wager entry screen's reports and the line check of one choice, as values.

#include "app/wagercommands/picks/WagerReports.h"
#include "testing/TestSupport.h"

#include <gtest/gtest.h>

using namespace Corbalt;
using namespace Corbalt::WagerCommands;
using Corbalt::Testing::Money;

namespace {

// The sign goes before the dollar sign, cents are padded to two places (0.5 gives $0.50), and a
// default-built Currency prints as zero, not as empty text.
TEST(WagerReports, MoneyTextKeepsCentsSignAndThousands)
{
    EXPECT_EQ(MoneyText(Money("1234.5")), QStringLiteral("$1,234.50"));
    EXPECT_EQ(MoneyText(Money("-1234.5")), QStringLiteral("-$1,234.50"));
    EXPECT_EQ(MoneyText(Money("0.5")), QStringLiteral("$0.50"));
    EXPECT_EQ(MoneyText(Currency()), QStringLiteral("$0.00"));
}

TEST(WagerReports, TheCollectionsMessageStandsAlone)
{
    // Three of the four lists hold something, yet only the first comes out: a message there drops
    // the player's and the games' problems from the report.
    const QString text = InvalidWagerReport({QStringLiteral("Nothing to save.")}, {QStringLiteral("Player is required.")},
                                            {}, {{QStringLiteral("A @ B"), {QStringLiteral("Off")}}}, false);
    EXPECT_EQ(text, QStringLiteral("   * Nothing to save.\r\n"));
}

TEST(WagerReports, AnInvalidWagerIsReportedByLevelThenByGame)
{
    const QString macrons30(30, QChar(0x00AF));
    // Nobody has an empty problem list and so gets no heading. The two wager-level lists run
    // together without a gap, one blank line parts them from the first game, and two part the
    // reported games.
    const QString text = InvalidWagerReport(
        {}, {QStringLiteral("Player is required.")}, {QStringLiteral("Too many picks.")},
        {{QStringLiteral("Jets @ Bills"), {QStringLiteral("Spread has changed."), QStringLiteral("Game started.")}},
         {QStringLiteral("Nobody"), {}},
         {QStringLiteral("Cats @ Dogs"), {QStringLiteral("The game is no longer active.")}}},
        false);
    EXPECT_EQ(text, QStringLiteral("   * Player is required.\r\n   * Too many picks.\r\n\r\n"
                                   "Jets @ Bills\r\n")
                        + macrons30
                        + QStringLiteral("\r\n   * Spread has changed.\r\n   * Game started.\r\n\r\n\r\nCats @ Dogs\r\n")
                        + macrons30 + QStringLiteral("\r\n   * The game is no longer active.\r\n\r\n"));
    // Pick problems alone; the futures board's entity under 45 macrons.
    EXPECT_EQ(InvalidWagerReport({}, {}, {}, {{QStringLiteral("Chiefs"), {QStringLiteral("Odds changed.")}}}, true),
              QStringLiteral("Chiefs\r\n") + QString(45, QChar(0x00AF)) + QStringLiteral("\r\n   * Odds changed.\r\n\r\n"));
}

TEST(WagerReports, CreditCountsOnlyWhatThePlayerOwes)
{
    // What the player owes is the balance with its sign turned, and the total is added to it: 400
    // + 600 is 1000, which is allowed, while 400 + 600.01 is over. A balance that is not negative,
    // or a zero limit, gives false without regard to the sum.
    struct Case
    {
        const char *limit, *balance, *total;
        bool exceeds;
    } cases[] = {
        {"1000", "-400", "700", true},   // 1100
        {"1000", "-400", "600", false},  // exactly the limit
        {"1000", "-400", "600.01", true},
        {"1000", "0", "5000", false},    // owes nothing: no test
        {"1000", "250", "5000", false},  // the book owes him
        {"0", "-400", "700", false},     // no limit
    };
    for (const Case &c : cases)
        EXPECT_EQ(ExceedsCredit(Money(c.limit), Money(c.balance), Money(c.total)), c.exceeds)
            << c.limit << " " << c.balance << " " << c.total;
}

TEST(WagerReports, TheLineCheckComparesTheSideAndTheNumbers)
{
    // The spread is stored once, from the home side: home at -3 means that the away team, id 10,
    // is offered +3. Vigs and money lines are stored per side, so the picked id decides which
    // field is compared.
    CurrentLine now;
    now.awayTeamID = 10;
    now.line = QStringLiteral("-3");
    now.vigLineAway = QStringLiteral("-110");
    now.vigLineHome = QStringLiteral("-110");
    now.moneyLineAway = QStringLiteral("+150");
    now.moneyLineHome = QStringLiteral("-170");
    now.moneyLineTie = QStringLiteral("+600");
    now.overUnder = QStringLiteral("44.5");
    now.vigOver = QStringLiteral("-110");
    now.vigUnder = QStringLiteral("-105");
    // An over/under pick is not a team id: this value marks the over, and 2 stands for the under
    // below.
    const qint32 over = 1;
    // Each row is a taken line with the reason expected; an empty reason means nothing changed.
    // Texts are compared by their number, so $+150, 150 and +150 agree, as do (-110) and -110.0.
    // With tie at 1 the tie price is used though team 20 is picked.
    struct Case
    {
        const char *type;
        qint32 picked;
        const char *line, *vig;
        int tie;
        const char *reason;
    } cases[] = {
        {"ATS", 20, "-3", "-110", 0, ""},                                 // home side as it stands
        {"ATS", 10, "+3", "(-110)", 0, ""},                               // away side, vig in brackets
        {"ATS", 10, "3", "-110.0", 0, ""},                                // numbers, not texts
        {"ATS", 10, "-3", "-110", 0, "Spread has changed."},              // the sign counts
        {"ATS", 20, "+3", "-110", 0, "Spread has changed."},
        {"ats", 20, "-3", "-115", 0, "Spread vig amount has changed."},
        {"ML", 10, "$+150", "", 0, ""},
        {"ML", 10, "150", "", 0, ""},
        {"ML", 20, "-160", "", 0, "Money Line has changed."},
        {"ML", 20, "+600", "", 1, ""},                                    // the tie, whoever is picked
        {"OU", over, "44.5", "-110", 0, ""},
        {"OU", 2, "44.5", "-110", 0, "O/U vig amt has changed."},         // the under's vig is -105
        {"OU", 2, "45", "-105", 0, "O/U amt has changed."},
        {"XX", 10, "-3", "", 0, ""},                                      // no such kind
    };
    for (const Case &c : cases) {
        const TakenLine taken{QLatin1String(c.type), c.picked, QLatin1String(c.line), QLatin1String(c.vig), c.tie};
        EXPECT_EQ(LineChangeReason(now, taken, over, false), QLatin1String(c.reason)) << c.type << " " << c.line;
    }
    // Words count as numbers too: PICK matches pick, and turning its sign for the away team
    // changes nothing, while EVEN equals a taken +100.
    CurrentLine even = now;
    even.line = QStringLiteral("PICK");
    even.moneyLineAway = QStringLiteral("EVEN");
    EXPECT_EQ(LineChangeReason(even, {QStringLiteral("ATS"), 10, QStringLiteral("pick"), QStringLiteral("-110")}, over, false),
              QString());
    EXPECT_EQ(LineChangeReason(even, {QStringLiteral("ML"), 10, QStringLiteral("+100")}, over, false), QString());
}

TEST(WagerReports, AnInactiveGameIsReportedBeforeAnyComparison)
{
    CurrentLine now;
    now.inactive = true;
    now.awayTeamID = 10;
    now.line = QStringLiteral("-3");
    now.vigLineAway = QStringLiteral("-110");
    // Away at +3 mirrors the home line of -3, so the numbers agree and a reason can come only from
    // the inactive flag.
    const TakenLine same{QStringLiteral("ATS"), 10, QStringLiteral("+3"), QStringLiteral("-110")};
    EXPECT_EQ(LineChangeReason(now, same, 1, false), QStringLiteral("The game is no longer active."));
    // True as the last argument passes over the inactive flag but not the comparison: the pick at
    // +4 below still differs from the +3 now offered.
    EXPECT_EQ(LineChangeReason(now, same, 1, true), QString());
    const TakenLine moved{QStringLiteral("ATS"), 10, QStringLiteral("+4"), QStringLiteral("-110")};
    EXPECT_EQ(LineChangeReason(now, moved, 1, true), QStringLiteral("Spread has changed."));
}

TEST(WagerReports, TheStraightWagersReportJoinsItsSectionsInOrder)
{
    StraightProblems p;
    p.missingAmounts << QStringLiteral("  * A @ B (Money pick)");
    p.lines << QStringLiteral("  * C @ D - Game in-progress or completed");
    // The rule stands between two sections, with none after the last. A section without entries
    // leaves neither a heading nor a rule.
    const QString rule(75, QLatin1Char('-'));
    EXPECT_EQ(StraightWagersReport(p),
              QStringLiteral("A wager amount is required for the following games:\r\n\r\n  * A @ B (Money pick)\r\n") + rule
                  + QStringLiteral("\r\n\r\nThe lines have changed or the games is off the board for the following:\r\n"
                                   "  * C @ D - Game in-progress or completed\r\n"));
    // With no problems the text is empty, so a caller can test for that to see whether there is
    // anything to report.
    EXPECT_EQ(StraightWagersReport(StraightProblems()), QString());
    StraightProblems unread;
    unread.limitsUnreadable = QStringLiteral("The player 7 was not found.");
    EXPECT_TRUE(StraightWagersReport(unread).startsWith(QStringLiteral("The player's limits could not be read:\r\nThe player 7")));
}

} // namespace
