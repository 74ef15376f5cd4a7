// The scores screen's arithmetic: flags and scores as a row shows them, the not-a-regulation-game
// rule, the board's scroll bar for a page and the wheel's bounds.

#include "app/scores/ScoresLayout.h"
#include "common/Variant.h"

#include <gtest/gtest.h>

using namespace Corbalt;
using namespace Corbalt::Scores;

// The value columns mix real numbers, text and the two kinds of missing value, because ScoreFlag
// has to bring them all down to 0 or 1. Padding is ignored, so " 1 " reads as 1 and blank text as
// 0.
TEST(ScoresLayoutTest, FlagsReadAsZeroOrOne)
{
    struct Case
    {
        const char *name;
        QVariant value;
        qint16 flag;
    };
    const Case cases[] = {
        {"Null", Variant::Null(), 0},     {"never set", QVariant(), 0},      {"empty text", QString(), 0},
        {"blank text", QStringLiteral("  "), 0}, {"text 0", QStringLiteral("0"), 0}, {"text 1", QStringLiteral("1"), 1},
        {"number 1", 1, 1},              {"number 0", 0, 0},                {"short 1", QVariant::fromValue(qint16(1)), 1},
        {"padded 1", QStringLiteral(" 1 "), 1},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ScoreFlag(c.value), c.flag) << c.name;
}

TEST(ScoresLayoutTest, ScoresShowAsTextAndNullAsEmpty)
{
    EXPECT_EQ(ScoreText(Variant::Null()), QString());
    EXPECT_EQ(ScoreText(QVariant()), QString());
    EXPECT_EQ(ScoreText(21), QStringLiteral("21"));
    EXPECT_EQ(ScoreText(QStringLiteral("0")), QStringLiteral("0"));
}

// The season name is matched with case, so "MLB" counts anywhere in the name while "mlb" and "Mlb"
// do not. The second argument must be 0, the full game.
TEST(ScoresLayoutTest, OnlyFullGamesOfAnMlbSeasonOfferTheNotRegulationMark)
{
    EXPECT_TRUE(AllowsNotRegGame(QStringLiteral("2027 MLB"), 0));
    EXPECT_TRUE(AllowsNotRegGame(QStringLiteral("MLB Spring Training"), 0));
    EXPECT_FALSE(AllowsNotRegGame(QStringLiteral("2027 mlb"), 0));
    EXPECT_FALSE(AllowsNotRegGame(QStringLiteral("2027 Mlb"), 0));
    EXPECT_FALSE(AllowsNotRegGame(QStringLiteral("2027 MLB"), 1));
    EXPECT_FALSE(AllowsNotRegGame(QStringLiteral("2026 NFL"), 0));
}

TEST(ScoresLayoutTest, PageThatFitsShrinksTheWindowAndATallerOneShowsTheBar)
{
    // Ten rows of 810 need 8100, which fits the 9720 on offer, so the outer height shrinks to the
    // rows.
    const BoardScroll ten = BoardScrollOf(10, kGamesRowHeight, 9720);
    EXPECT_FALSE(ten.barVisible);
    EXPECT_EQ(ten.innerHeight, 8100);
    EXPECT_EQ(ten.outerHeight, 8100);

    // Fifteen rows need 12150. The outer height stays at the 9720 available and the bar covers the
    // hidden rest: 12150 - 9720 = 2430.
    const BoardScroll fifteen = BoardScrollOf(15, kGamesRowHeight, 9720);
    EXPECT_TRUE(fifteen.barVisible);
    EXPECT_EQ(fifteen.outerHeight, 9720);
    EXPECT_EQ(fifteen.barMax, 2430);
    EXPECT_EQ(fifteen.barHeight, 10210);
    EXPECT_EQ(fifteen.barTop, 290);

    // Exactly full: no bar.
    EXPECT_FALSE(BoardScrollOf(12, kGamesRowHeight, 9720).barVisible);
    // No rows give a height of 0, not a minimum height or the full 9120.
    EXPECT_EQ(BoardScrollOf(0, kPropositionsRowHeight, 9120).outerHeight, 0);
}

TEST(ScoresLayoutTest, WheelStepsOneRowWithinTheRange)
{
    struct Case
    {
        const char *name;
        int value, rotation, expected;
    };
    // Each turn moves one row of 810 and is then held between 0 and 2430. From 2000 a step down
    // would reach 2810, so it stops at 2430. Only a negative rotation moves down, which is why 0
    // takes 810 back to 0.
    const Case cases[] = {
        {"toward the user moves down", 0, -120, 810},
        {"away moves up", 1620, 120, 810},
        {"no rotation counts as away", 810, 0, 0},
        {"top stays at the top", 0, 120, 0},
        {"bottom stays at the bottom", 2430, -120, 2430},
        {"near the bottom stops at it", 2000, -120, 2430},
    };
    for (const Case &c : cases)
        EXPECT_EQ(WheelValue(c.value, 810, c.rotation, 0, 2430), c.expected) << c.name;
}

TEST(ScoresLayoutTest, StatusTextsByBoard)
{
    EXPECT_EQ(DefaultPrompt(kNoBoard), QStringLiteral("Select a season."));
    EXPECT_EQ(DefaultPrompt(kBoardGames), QStringLiteral("Update scores."));
    EXPECT_EQ(DefaultPrompt(kBoardPropositions), QStringLiteral("Select winner."));
    // The two blanks on either side belong to the panel text, and a count of 0 is still written
    // out.
    EXPECT_EQ(CountText(kBoardGames, 12), QStringLiteral("  Games Scheduled: 12  "));
    EXPECT_EQ(CountText(kBoardPropositions, 0), QStringLiteral("  Propositions: 0  "));
}
