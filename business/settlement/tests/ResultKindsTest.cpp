/*
 * Checks how stored results are turned into result kinds and back, and the small rules that
 * pricing builds on them. The first tests go from the result rows to identifiers, from a stored
 * value to a kind, and from a bet style number to its text. The later ones build wagers with the
 * fixtures and check the player's own vig, the lost parlay charged at that vig, the teaser that
 * becomes No Action, and the counts of selected and pushed parts. The tests share nothing but the
 * Installed rows, so they can run in any order.
 */
#include "PricingFixtures.h"

using namespace Corbalt;
using namespace Corbalt::Settlement;
using namespace Corbalt::Settlement::Testing;

namespace {

// The four result rows with the texts the lookup matches on. The identifiers come from these texts
// and not from the position of a row.
QList<WagerResultRow> Installed()
{
    return {{1, QStringLiteral("Pending")}, {2, QStringLiteral("Player Won")}, {3, QStringLiteral("Player Lost")},
            {4, QStringLiteral("No Action")}};
}

TEST(ResultKinds, IdentifiersFromTheResultRows)
{
    const ResultIds ids = ResultIds::From(Installed());
    EXPECT_EQ(ids.won, 2);
    EXPECT_EQ(ids.lost, 3);
    EXPECT_EQ(ids.noAction, 4);
    EXPECT_EQ(ids.pending, 1);

    // Identifiers 7 to 9 lie outside the range of the kinds, so a lookup that handed back the
    // kind's own number would be caught here.
    const QList<WagerResultRow> odd = {{7, QStringLiteral("  Player Won ")}, {8, QStringLiteral("player lost")}, {9, QString()}};
    EXPECT_EQ(GetWagerResultID(static_cast<int>(ResultKind::Won), odd), 7) << "blanks around the text match";
    EXPECT_EQ(GetWagerResultID(static_cast<int>(ResultKind::Lost), odd), 0) << "other letter case does not";
    EXPECT_EQ(GetWagerResultID(5, odd), 9) << "a kind outside 1 to 4 matches a blank result only";
    EXPECT_EQ(GetWagerResultID(5, Installed()), 0);

    // The rows are searched by identifier: 2 is not among the odd rows and is found in the
    // installed ones appended after them.
    EXPECT_EQ(GetWagerResultName(2, odd + Installed()), QVariant(QStringLiteral("Player Won")));
    EXPECT_FALSE(GetWagerResultName(42, Installed()).isValid()) << "no row: an empty variant, not \"\"";
    EXPECT_EQ(ResultText(ResultKind::NoAction), QStringLiteral("No Action"));
}

TEST(ResultKinds, KindOfAStoredResult)
{
    const ResultIds ids = ResultIds::From(Installed());
    // A null value and an empty text both mean not graded yet. A value that is there but matches
    // no identifier, 0 included, is Other, so the two cases must stay apart.
    EXPECT_EQ(ids.KindOf(QVariant()), ResultKind::Ungraded);
    EXPECT_EQ(ids.KindOf(QVariant(QString())), ResultKind::Ungraded);
    EXPECT_EQ(ids.KindOf(QVariant(3)), ResultKind::Lost);
    // Text is accepted as well as a number, with blanks around it: " 4 " is read as 4.
    EXPECT_EQ(ids.KindOf(QVariant(QStringLiteral(" 4 "))), ResultKind::NoAction);
    EXPECT_EQ(ids.KindOf(QVariant(0)), ResultKind::Other);
    EXPECT_EQ(ids.KindOf(QVariant(9)), ResultKind::Other);
    EXPECT_EQ(ids.IdOf(ResultKind::Pending), 1);
    EXPECT_EQ(ResultIds{}.KindOf(QVariant(0)), ResultKind::Other) << "identifiers not looked up match nothing";
}

TEST(ResultKinds, PayoutBetStyle)
{
    // The numbers -99 and -96 give the combined style whatever the text says, and -100 and 0 give
    // an empty one even with a text. A positive number such as 12 passes the text through,
    // trimmed.
    EXPECT_EQ(PayoutBetStyle(-99, QString()), QStringLiteral("Point Spread & Money Line"));
    EXPECT_EQ(PayoutBetStyle(-96, QStringLiteral("Money Line")), QStringLiteral("Point Spread & Money Line"));
    EXPECT_EQ(PayoutBetStyle(-100, QStringLiteral("Money Line")), QString());
    EXPECT_EQ(PayoutBetStyle(0, QStringLiteral("Money Line")), QString());
    EXPECT_EQ(PayoutBetStyle(12, QStringLiteral(" Money Line ")), QStringLiteral("Money Line"));
}

TEST(ResultKinds, PlayerVigByBetType)
{
    PricingWager player = Wager("Parlay", "100", K::Pending, {});
    player.playerParlayVig = QStringLiteral(" -120 ");
    player.playerReverseVig = QStringLiteral("+105");
    struct Case
    {
        const char *betType;
        bool found;
        const char *vig;
    } cases[] = {
        {"Parlay", true, "-120"}, {" parlay ", true, "-120"}, {"Reverse", true, "+105"},
        {"Round Robin", false, "kept"}, {"Teaser", false, "kept"}, {"Parlay Card", false, "kept"}, {"", false, "kept"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.betType);
        // A marker for the output argument: when no vig is found, the caller's value must be left
        // as it was, not emptied.
        QString vig = QStringLiteral("kept");
        EXPECT_EQ(GetPlayerVig(player, QString::fromUtf8(c.betType), vig), c.found);
        EXPECT_EQ(vig, QString::fromUtf8(c.vig));
    }
    PricingWager noVig = player;
    // Blanks alone count as no vig, so the function returns false just as it does for a wager
    // without a player.
    noVig.playerParlayVig = QStringLiteral("  ");
    QString vig = QStringLiteral("kept");
    EXPECT_FALSE(GetPlayerVig(noVig, QStringLiteral("Parlay"), vig));
    EXPECT_EQ(vig, QStringLiteral("kept"));
    PricingWager noPlayer = player;
    noPlayer.playerId = 0;
    EXPECT_FALSE(GetPlayerVig(noPlayer, QStringLiteral("Parlay"), vig));
}

TEST(ResultKinds, LostParlayAtThePlayersVig)
{
    // The loss is the stake times the vig's number over 100, whichever sign the vig has: 50 at
    // -110 loses 55, and 50 at +120 loses 60. Even money, an empty vig or player 0 gives 0 rather
    // than the plain stake.
    struct Case
    {
        const char *vig;
        const char *stake;
        qint32 playerId;
        const char *amount;
    } cases[] = {
        {"-110", "50", 7, "-55"}, {"+120", "50", 7, "-60"}, {"even", "50", 7, "0"}, {"1/1", "50", 7, "0"},
        {"", "50", 7, "0"},       {"-110", "50", 0, "0"},
        {"-110.55", "1", 7, "-1.1055"}, // to the ten-thousandth, not to the cent
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.vig) + " on " + c.stake);
        PricingWager wager = Wager("Parlay", c.stake, K::Lost, {});
        wager.playerId = c.playerId;
        wager.playerParlayVig = QString::fromUtf8(c.vig);
        EXPECT_EQ(ComputePayoutWithPlayerParlayVig(wager), Money(c.amount));
    }
}

TEST(ResultKinds, NoActionTeaser)
{
    // The first row meets each condition, and each later row breaks one of them: the setting, the
    // exact bet type, a loss so far, at least one push, or a count of won and pushed parts that
    // reaches the selected count.
    struct Case
    {
        const char *name;
        const char *betType;
        K resultSoFar;
        int noAction, wonOrNoAction, selected;
        bool setting, expected;
    } cases[] = {
        {"won and pushed", "Teaser", K::Pending, 1, 2, 2, true, true},
        {"setting off", "Teaser", K::Pending, 1, 2, 2, false, false},
        {"other case of the bet type", "teaser", K::Pending, 1, 2, 2, true, false},
        {"lost", "Teaser", K::Lost, 1, 2, 2, true, false},
        {"nothing pushed", "Teaser", K::Pending, 0, 2, 2, true, false},
        {"a part still pending", "Teaser", K::Pending, 1, 1, 2, true, false},
        {"a parlay", "Parlay", K::Pending, 1, 2, 2, true, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(IsNoActionTeaser(QString::fromUtf8(c.betType), c.resultSoFar, c.noAction, c.wonOrNoAction, c.selected, c.setting),
                  c.expected);
    }
}

TEST(ResultKinds, SelectedAndNoActionParts)
{
    PricedPart unchosen;
    // Selected are the money line, the spread and the second pick's total, which makes 3. The
    // money line and that total are pushed, which makes 2.
    PricingWager wager = Wager("Parlay", "10", K::Pending,
                               {Pick(MoneyLine("+150", K::NoAction), Line("-3", "-110", K::Won), unchosen),
                                Pick({}, {}, Line("41", "-110", K::NoAction))});
    EXPECT_EQ(SelectedParts(wager), 3);
    EXPECT_EQ(NoActionCount(wager), 2);
    // With futurePicks set, only the spread's place is read. The first pick's spread is selected
    // and won, and the second has none, so the counts fall to 1 and 0.
    wager.futurePicks = true; // one part a pick: the entity in the spread's place
    EXPECT_EQ(SelectedParts(wager), 1);
    EXPECT_EQ(NoActionCount(wager), 0);
}

} // namespace
