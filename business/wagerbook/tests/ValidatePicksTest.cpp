/*
 * Runs pick validation against a database at two levels: a whole board through ValidatePicks, for
 * the count, teaser and reverse rules, and a single pick through ValidatePick. A test loads a
 * board, writes fields as a clerk would type them, validates, and reads the messages from the
 * board or from the pick, which keep separate lists. Setup and line rows are often changed by SQL
 * after the board is loaded, and the next validation has to see the change without a reload. Later
 * steps of a test build on the fields that earlier steps left in the pick.
 */
#include "business/wagerbook/tests/WagerBook.h"
#include "common/CorbaltError.h"
#include "testing/TestClock.h"

namespace Corbalt::Testing {
namespace {

// Supplies three games of one NFL season, all on the same day, and helpers that fill in a spread
// or a total. The season and games are made anew for each test, so a test may alter their rows
// freely.
class ValidatePicksTest : public WagerBook
{
protected:
    // Handed to ValidatePick on each call of validate(). With it, a spread on one team and a money
    // line on the other pass together in one pick.
    const QString kBoth = QStringLiteral("Point Spread & Money Line");

    void SetUp() override
    {
        // The base class goes first, because the season and the games are added on top of what it
        // prepares.
        WagerBook::SetUp();
        sea = season(kNFL);
        // The start time matters: the test of started games sets its clock to one minute before
        // and one minute after 1:00 PM.
        g1 = game(sea, QStringLiteral("Bears"), QStringLiteral("Lions"), day, QStringLiteral("01:00 PM"));
        g2 = game(sea, QStringLiteral("Packers"), QStringLiteral("Vikings"), day, QStringLiteral("02:00 PM"));
        g3 = game(sea, QStringLiteral("Jets"), QStringLiteral("Giants"), day, QStringLiteral("03:00 PM"));
    }
    // A spread on the away team as the board shows it (+3.5 at -110).
    void spread(CPicks &board, const Game &g, const QString &order = QString())
    {
        set(pickOn(board, g), {{"LineTeamID", id(g.away)}, {"Line", QStringLiteral("+3.5")},
                               {"LineVigAmt", QStringLiteral("-110")}, {"LineOrder", order}});
    }
    // Fills only the fields of the total, so it can be laid over a spread on the same game. That
    // one CPick then counts as two picks.
    void total(CPicks &board, const Game &g)
    {
        set(pickOn(board, g), {{"OverUnderID", id(kOver)}, {"OUAmt", QStringLiteral("45.5")},
                               {"OUVigAmt", QStringLiteral("-110")}});
    }
    // The defaults switch off the comparison with current lines, the start time check and the
    // filling in of the vig, so a test turns on just the check it is about.
    bool validate(CPick *pick, const QString &betType, bool verifyLines = false, bool ignoreInactive = false,
                  bool preventStarted = false, qint16 period = 0, bool applyVig = false)
    {
        // The order differs from the helper's own: applyVig is third here and last there. Both are
        // bool like their neighbours, so a mix-up would compile.
        return pick->ValidatePick(betType, kBoth, applyVig, verifyLines, ignoreInactive, preventStarted, period);
    }

    int sea = 0;
    Game g1, g2, g3;
};

// Without a season and a date there is nothing to check picks against, so validation stops there:
// the empty board does not also report that no picks were made.
TEST_P(ValidatePicksTest, SeasonAndDateAreRequiredAndNothingElseIsChecked)
{
    CPicks board;
    board.SetActiveConnection(db());
    int invalid = 0;
    // Counts the signal, which is raised once for the failed validation and not once per message:
    // two messages, one signal.
    QObject::connect(&board, &CPicks::RecordInvalid, [&invalid] { ++invalid; });
    EXPECT_FALSE(board.ValidatePicks(false, false, false, 0));
    EXPECT_EQ(board.Errors(), (QStringList{QStringLiteral("Season is required."), QStringLiteral("Game Date is required.")}));
    EXPECT_EQ(invalid, 1);
}

// The number of teams is an exact count for parlays and straight wagers but only an upper limit
// for if-wagers.
TEST_P(ValidatePicksTest, NumberOfPicksMustFitTheCustomBet)
{
    struct Case
    {
        const char *name;
        int betType;
        int teams;
        int spreads;     // games g1.. with a spread, ordered for if-wagers
        bool withTotal;  // a total on g1 as well
        const char *message; // nullptr: the count passes
    };
    // Parts are counted, not games: spreads on g1 and g2 plus a total on g1 make the 3 picks of a
    // 3-team parlay. Two picks fit an if-wager of 3 teams, and three picks are too many for one of
    // 2.
    const Case cases[] = {
        {"parlay short", kParlay, 3, 2, false, "3 picks must be made. You made 2 picks."},
        {"parlay of spread and total", kParlay, 3, 2, true, nullptr},
        {"straight over", kStraight, 1, 2, false, "Only 1 pick can be made. You made 2 picks."},
        {"straight exact", kStraight, 1, 1, false, nullptr},
        {"straight none", kStraight, 1, 0, false, "1 pick must be made. You made 0 picks."},
        {"if over", kIfWin, 2, 3, false, "A maximum of 2 picks can be made. You made 3 picks."},
        {"if short", kIfWin, 3, 2, false, nullptr},
        {"if none", kIfWin, 2, 0, false, "No picks have been made."},
        {"no teams", kParlay, 0, 0, false, "No picks have been made."},
    };
    // A row may ask for at most three spreads, one for each game here.
    const Game games[] = {g1, g2, g3};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const int bet = customBet(c.betType, c.teams, QString::fromLatin1(c.name));
        CPicks board;
        load(board, sea, dayText, 0, bet);
        // If-wagers get the orders 1, 2, 3, since an unordered pick would be refused for that and
        // hide the count being tested.
        for (int i = 0; i < c.spreads; ++i)
            spread(board, games[i], c.betType == kIfWin ? id(i + 1) : QString());
        if (c.withTotal)
            total(board, g1);
        EXPECT_EQ(board.ValidatePicks(false, false, false, 0), c.message == nullptr);
        EXPECT_EQ(board.Errors(), c.message ? QStringList{QString::fromLatin1(c.message)} : QStringList());
    }

    // A custom bet that is gone cannot be counted against.
    CPicks board;
    // No custom bet has been added under this id, so the number of teams is unknown, and an
    // unknown count is refused rather than let through.
    load(board, sea, dayText, 0, 987654);
    spread(board, g1);
    EXPECT_FALSE(board.ValidatePicks(false, false, false, 0));
    EXPECT_EQ(board.Errors(), QStringList{QStringLiteral("Could not determine number of teams for bet type.")});
}

// Two rules are kept apart here: the sports must belong to one group, and the sport of each spread
// must offer a teaser of that name.
TEST_P(ValidatePicksTest, TeasersStayWithinOneGroupOfSportsThatOfferThem)
{
    const int mens = sport(QStringLiteral("Men's Basketball"));
    const int college = season(kNCAAF), preseason = season(9), nba = season(kNBA), hockey = season(kNHL),
              mensSeason = season(mens);
    const Game ncaa = game(college, QStringLiteral("Ducks"), QStringLiteral("Beavers"), day);
    const Game pre = game(preseason, QStringLiteral("Pre A"), QStringLiteral("Pre B"), day);
    const Game hoops = game(nba, QStringLiteral("Celtics"), QStringLiteral("Knicks"), day);
    const Game puck = game(hockey, QStringLiteral("Bruins"), QStringLiteral("Rangers"), day);
    const Game m1 = game(mensSeason, QStringLiteral("Huskies"), QStringLiteral("Wildcats"), day);
    const Game m2 = game(mensSeason, QStringLiteral("Tar Heels"), QStringLiteral("Blue Devils"), day);
    const QString six = QStringLiteral("6 Point Teaser");
    const int teaser = customBet(kTeaser, 2, six, kNFL);
    // The same name under a second sport is what lets the college game into the NFL teaser. The
    // sport of the preseason game gets none, so that pair is refused for the missing offer and not
    // as cross-sport.
    customBet(kTeaser, 2, six, kNCAAF);
    const int mensTeaser = customBet(kTeaser, 2, QStringLiteral("Men's 4 Point Teaser"), mens);

    struct Case
    {
        const char *name;
        QList<Game> spreads;
        int customBet;
        const char *message; // nullptr: valid
    };
    // Men's Basketball is a group of its own, so {m1, hoops} is cross-sport although both are
    // basketball, while {m1, m2} passes.
    const QList<Case> cases = {
        {"football group", {g1, ncaa}, teaser, nullptr},
        {"a sport without it", {g1, pre}, teaser, "Some of the picks selected do not support a 6 Point Teaser"},
        {"football and basketball", {g1, hoops}, teaser, "Cross-sport teasers are not allowed."},
        {"men's and nba", {m1, hoops}, mensTeaser, "Cross-sport teasers are not allowed."},
        {"men's alone", {m1, m2}, mensTeaser, nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        CPicks board;
        // The first number stands where other tests pass a season id; the board has to take games
        // of several seasons.
        load(board, -96, dayText, 0, c.customBet);
        for (const Game &g : c.spreads)
            spread(board, g);
        EXPECT_EQ(board.ValidatePicks(false, false, false, 0), c.message == nullptr) << board.Errors().join(u';').toStdString();
        EXPECT_EQ(board.Errors(), c.message ? QStringList{QString::fromLatin1(c.message)} : QStringList());
    }

    // A money line takes no part in the sport rule (the pick rules refuse it on their own).
    CPicks board;
    load(board, -96, dayText, 0, teaser);
    spread(board, g1);
    set(pickOn(board, puck), {{"MoneyLineTeamID", id(puck.home)}, {"MoneyLine", QStringLiteral("-170")}});
    // The board still fails, but through the message on the hockey pick; its own list must not
    // name the mixed sports.
    EXPECT_FALSE(board.ValidatePicks(false, false, false, 0));
    EXPECT_FALSE(board.Errors().contains(QStringLiteral("Cross-sport teasers are not allowed.")));
    EXPECT_EQ(messages(pickOn(board, puck)), QStringList{QStringLiteral("Money Line picks cannot be made for teasers.")});

    // A pick whose season has no sport cannot pass the sport rule.
    spread(board, g2);
    set(pickOn(board, g2), {{"SeasonID", QStringLiteral("999999")}});
    // This case is thrown, not added to Errors(), so a caller of ValidatePicks has to be ready for
    // an exception as well as for false.
    EXPECT_THROW(board.ValidatePicks(false, false, false, 0), CorbaltError);
}

// A reverse passes two gates: the sport of the season must allow reverses, and each kind of pick
// must be enabled in ReverseSetup.
TEST_P(ValidatePicksTest, ReversesFollowTheSeasonAndTheEnabledStyles)
{
    const int reverse = customBet(kReverse, 2, QStringLiteral("2 Team Reverse"));
    CPicks board;
    load(board, sea, dayText, 0, reverse);
    spread(board, g1);
    spread(board, g2);
    // The sport has not been switched on for reverses yet, so two otherwise good spreads are
    // refused by the board.
    EXPECT_FALSE(board.ValidatePicks(false, false, false, 0));
    EXPECT_EQ(board.Errors(), QStringList{QStringLiteral("Reverse picks are not allowed.")});

    // The parlay card spans seasons: no season rule.
    CPicks card;
    load(card, -99, dayText, 0, reverse);
    spread(card, g1);
    spread(card, g2);
    EXPECT_TRUE(card.ValidatePicks(false, false, false, 0)) << card.Errors().join(u';').toStdString();

    // Opens the first gate. The board is not loaded again, so the flag has to be read when it
    // validates.
    run(QStringLiteral("UPDATE Sport SET Reverse = 1 WHERE SportID = ?"), {kNFL});
    // Leaves the point spread as the only enabled style, so the spreads already on both games pass
    // and just the parts added next are refused.
    run(QStringLiteral("UPDATE ReverseSetup SET SetupValue = '0' WHERE Category = 'BetStyle' AND SetupDesc <> 'Point Spread'"));
    set(pickOn(board, g1), {{"MoneyLineTeamID", id(g1.home)}, {"MoneyLine", QStringLiteral("-170")},
                            {"LineBuyPoints", QStringLiteral("1")}, {"LineBuyPointsPrice", QStringLiteral("-110")}});
    total(board, g2);
    EXPECT_FALSE(board.ValidatePicks(false, false, false, 0));
    // The spread of g1 brings no message, and bought points are refused even on the style that is
    // enabled.
    EXPECT_EQ(messages(pickOn(board, g1)), (QStringList{QStringLiteral("Money Line picks not allowed for Reverse wagers."),
                                                        QStringLiteral("Cannot buy points for Reverse wagers.")}));
    EXPECT_EQ(messages(pickOn(board, g2)), QStringList{QStringLiteral("Over/Under picks not allowed for Reverse wagers.")});

    // Offered by the setup or not, a money-line part is refused with its cause: a reverse is
    // settled on spreads and totals only.
    run(QStringLiteral("UPDATE ReverseSetup SET SetupValue = '1' WHERE Category = 'BetStyle' AND SetupDesc = 'Money Line'"));
    // With the style enabled the "not allowed" message no longer applies, and the reason about
    // settling comes in its place.
    EXPECT_FALSE(validate(pickOn(board, g1), QStringLiteral("Reverse")));
    EXPECT_EQ(messages(pickOn(board, g1)).first(),
              QStringLiteral("Money Line picks cannot be settled in a Reverse wager; choose the spread or the total."));

    // With no style enabled, every kind is refused.
    run(QStringLiteral("UPDATE ReverseSetup SET SetupValue = '0' WHERE Category = 'BetStyle'"));
    // The pick still carries a money line and bought points, which bring messages of their own, so
    // the test only looks for the spread's message among them.
    EXPECT_FALSE(validate(pickOn(board, g1), QStringLiteral("Reverse")));
    EXPECT_TRUE(messages(pickOn(board, g1)).contains(QStringLiteral("ATS picks not allowed for Reverse wagers.")));
}

// One call reports all problems of a pick, so the clerk can correct them together. The order is
// money line, spread, total, then the buy rules, then values that cannot be stored.
TEST_P(ValidatePicksTest, OnePickCollectsEveryMessageInColumnOrder)
{
    CPicks board;
    load(board, sea, dayText);
    CPick *pick = pickOn(board, g1);
    set(pick, {{"MoneyLineTeamID", id(g1.home)}, {"Line", QStringLiteral("-3.5")}, {"OUAmt", QStringLiteral("45.5")},
               {"LineBuyPoints", QStringLiteral("1.5x")}});
    EXPECT_FALSE(validate(pick, QStringLiteral("Parlay")));
    const QStringList found = pick->Errors();
    // Asserted, not just expected, because the entries are read by index below and a shorter list
    // would be read past its end.
    ASSERT_EQ(found.size(), 5) << found.join(u';').toStdString();
    EXPECT_EQ(found.mid(0, 3), (QStringList{QStringLiteral("Team for money line wager could not be identified."),
                                            QStringLiteral("Team for point spread wager could not be identified."),
                                            QStringLiteral("Over/Under amount could not be identified.")}));
    // "1.5x" reads as 1.5 for the buy rules but is no number to store.
    EXPECT_EQ(found[3], QStringLiteral("Price per 1/2 point cannot be 0 for the ATS pick."));
    // Only the ending is compared, so the words before it are not fixed by this test.
    EXPECT_TRUE(found[4].endsWith(QStringLiteral("must be a number"))) << found[4].toStdString();

    // The other way round: a team without its line.
    set(pick, {{"MoneyLineTeamID", QString()}, {"Line", QString()}, {"OUAmt", QString()}, {"LineBuyPoints", QString()},
               {"LineTeamID", id(g1.away)}, {"OverUnderID", id(kOver)}});
    EXPECT_FALSE(validate(pick, QStringLiteral("Parlay")));
    // The list starts afresh with each validation: none of the five earlier messages remains.
    EXPECT_EQ(pick->Errors(), (QStringList{QStringLiteral("Team could not be identified."),
                                           QStringLiteral("Over/Under could not be identified.")}));
}

// Both vigs are left empty at first, and the pick takes the away spread and the under.
TEST_P(ValidatePicksTest, VigIsFilledInAndASideTakenOnce)
{
    CPicks board;
    load(board, sea, dayText);
    CPick *pick = pickOn(board, g1);
    set(pick, {{"LineTeamID", id(g1.away)}, {"Line", QStringLiteral("+3.5")}, {"OverUnderID", id(kUnder)},
               {"OUAmt", QStringLiteral("45.5")}});
    // The last argument turns on applyVig, which writes EVEN into each empty vig of a part that
    // was taken.
    EXPECT_TRUE(validate(pick, QStringLiteral("Parlay"), false, false, false, 0, true)) << pick->Errors().join(u';').toStdString();
    EXPECT_EQ(pick->Text(QStringLiteral("LineVigAmt")), QStringLiteral("EVEN"));
    EXPECT_EQ(pick->Text(QStringLiteral("OUVigAmt")), QStringLiteral("EVEN"));

    set(pick, {{"MoneyLineTeamID", id(g1.away)}, {"MoneyLine", QStringLiteral("+150")}});
    // The spread is already on the away team, so a money line on that team takes the same side
    // twice. Moved to the home team, it passes.
    EXPECT_FALSE(validate(pick, QStringLiteral("Parlay")));
    EXPECT_EQ(pick->Errors(), QStringList{QStringLiteral("Money Line & Spread picks cannot be made for the same team.")});
    set(pick, {{"MoneyLineTeamID", id(g1.home)}, {"MoneyLine", QStringLiteral("-170")}});
    EXPECT_TRUE(validate(pick, QStringLiteral("Parlay")));
}

// Teasers refuse bought points outright; for a parlay the maximum is checked first and the price
// after it.
TEST_P(ValidatePicksTest, BoughtPointsFollowTheBetTypeAndTheSportMaximum)
{
    run(QStringLiteral("UPDATE Sport SET MaxBuyPoints = 1.5 WHERE SportID = ?"), {kNFL});
    CPicks board;
    load(board, sea, dayText);
    CPick *pick = pickOn(board, g1);
    set(pick, {{"LineTeamID", id(g1.away)}, {"Line", QStringLiteral("+3.5")}, {"LineVigAmt", QStringLiteral("-110")},
               {"LineBuyPoints", QStringLiteral("2")}, {"LineBuyPointsPrice", QStringLiteral("110")}});
    // The price of 110 is wrong too, but 2 points are over the maximum of 1.5 and only that is
    // reported.
    EXPECT_FALSE(validate(pick, QStringLiteral("Parlay")));
    EXPECT_EQ(pick->Errors(), QStringList{QStringLiteral("A maximum of 1.5 points can be bought for the ATS pick.")});
    // The bet type decides before the maximum or the price is looked at, so this is the only
    // message.
    EXPECT_FALSE(validate(pick, QStringLiteral("Teaser")));
    EXPECT_EQ(pick->Errors(), QStringList{QStringLiteral("Cannot buy points for teasers (ATS).")});
    set(pick, {{"LineBuyPoints", QStringLiteral("1.5")}});
    // 1.5 points are just at the maximum, so the check now goes on to the price, where a positive
    // 110 is refused.
    EXPECT_FALSE(validate(pick, QStringLiteral("Parlay")));
    EXPECT_EQ(pick->Errors(), QStringList{QStringLiteral("Price per 1/2 point is invalid for the ATS pick.")});
    // The price check works on a copy: the field keeps what was typed.
    EXPECT_EQ(pick->Text(QStringLiteral("LineBuyPointsPrice")), QStringLiteral("110"));

    // An over may not be bought below nothing; an under may.
    run(QStringLiteral("UPDATE Sport SET MaxBuyPoints = NULL WHERE SportID = ?"), {kNFL});
    // A second board with a total of 3 and no maximum on the sport, so 3.5 points are stopped by
    // nothing but the total itself.
    CPicks totals;
    load(totals, sea, dayText);
    CPick *over = pickOn(totals, g2);
    set(over, {{"OverUnderID", id(kOver)}, {"OUAmt", QStringLiteral("3")}, {"OUVigAmt", QStringLiteral("-110")},
               {"OUBuyPoints", QStringLiteral("3.5")}, {"OUBuyPointsPrice", QStringLiteral("-110")}});
    // Points bought on an over lower the total: 3 - 3.5 = -0.5, which is below zero. On an under
    // they raise it, to 6.5.
    EXPECT_FALSE(validate(over, QStringLiteral("Parlay")));
    EXPECT_EQ(over->Errors(), QStringList{QStringLiteral("Cannot reduce total points below 0.0")});
    set(over, {{"OverUnderID", id(kUnder)}});
    EXPECT_TRUE(validate(over, QStringLiteral("Parlay"))) << over->Errors().join(u';').toStdString();
    EXPECT_FALSE(validate(over, QStringLiteral("Teaser")));
    EXPECT_EQ(over->Errors(), QStringList{QStringLiteral("Cannot buy points for teasers (O/U).")});
}

// Validation changes the pick here: it clears order numbers that have no meaning for the bet type
// or for a part that was not taken.
TEST_P(ValidatePicksTest, OrderNumbersBelongToIfWagersOnly)
{
    CPicks board;
    load(board, sea, dayText);
    CPick *pick = pickOn(board, g1);
    set(pick, {{"LineTeamID", id(g1.away)}, {"Line", QStringLiteral("+3.5")}, {"LineVigAmt", QStringLiteral("-110")},
               {"LineOrder", QStringLiteral("0")}, {"MoneyLineOrder", QStringLiteral("2")}});
    // An order of 0 counts as no order at all.
    EXPECT_FALSE(validate(pick, QStringLiteral("If Win Wager")));
    EXPECT_EQ(pick->Errors(), QStringList{QStringLiteral("Pick must be ordered for an 'If Wager'")});
    // A part not taken loses its order even in an if-wager.
    EXPECT_EQ(pick->Text(QStringLiteral("MoneyLineOrder")), QString());

    set(pick, {{"LineOrder", QStringLiteral("1")}});
    // If-action wagers need an order just as if-win wagers do, and a valid one is left in place.
    EXPECT_TRUE(validate(pick, QStringLiteral("If Action Wager")));
    EXPECT_EQ(pick->Text(QStringLiteral("LineOrder")), QStringLiteral("1"));

    // A reverse or a parlay is played in no order: the numbers go.
    for (const char *betType : {"Reverse", "Parlay"}) {
        set(pick, {{"LineOrder", QStringLiteral("1")}});
        // The verdict is ignored on purpose; the loop is about the order being cleared as a side
        // effect.
        validate(pick, QString::fromLatin1(betType));
        EXPECT_TRUE(Variant::IsNull(pick->Fields().Item(QStringLiteral("LineOrder"))->Value())) << betType;
    }
}

// A line of the board with nothing taken passes, loses the order numbers typed on it, and still
// answers for what was typed into it that cannot be stored or bought.
TEST_P(ValidatePicksTest, ALineWithNothingTakenKeepsTheRulesOfWhatWasTypedOnIt)
{
    // Each row types one value into an otherwise empty pick, so the message can only come from
    // that field.
    struct Case
    {
        const char *name;
        const char *betType;
        const char *field;
        const char *value;
        const char *message; // nullptr: passes
    };
    // Plain "x" reads as no points, so only the storing rule complains, whereas "1.5x" on a pick
    // also sets off the price rule.
    const Case cases[] = {
        {"order in an if-wager", "If Win Wager", "LineOrder", "2", nullptr},
        {"order in a parlay", "Parlay", "OUOrder", "1", nullptr},
        {"points bought on a teaser", "Teaser", "LineBuyPoints", "1", "Cannot buy points for teasers (ATS)."},
        {"points without a price", "Parlay", "OUBuyPoints", "1", "Price per 1/2 point cannot be 0 for the O/U pick."},
        {"no number", "Parlay", "LineBuyPoints", "x", "must be a number"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        CPicks board;
        load(board, sea, dayText);
        CPick *pick = pickOn(board, g1);
        set(pick, {{c.field, QString::fromLatin1(c.value)}});
        const bool valid = validate(pick, QString::fromLatin1(c.betType));
        if (!c.message) {
            EXPECT_TRUE(valid) << pick->Errors().join(u';').toStdString();
            // Passing is not enough: the order number typed on the line must be null afterwards,
            // or it would be kept without a pick.
            EXPECT_TRUE(Variant::IsNull(pick->Fields().Item(QString::fromLatin1(c.field))->Value()));
            continue;
        }
        EXPECT_FALSE(valid);
        // Stops the test when the list is empty, since first() needs an entry.
        ASSERT_EQ(pick->Errors().size(), 1) << pick->Errors().join(u';').toStdString();
        EXPECT_TRUE(pick->Errors().first().endsWith(QString::fromLatin1(c.message))) << pick->Errors().first().toStdString();
    }
}

// The line is stored from the home team's side, so an away pick is compared with the home spread
// turned round. Wording does not count as a change, only value, sign and vig.
TEST_P(ValidatePicksTest, PicksAreComparedWithTheCurrentLineOfTheirSide)
{
    CPicks board;
    load(board, sea, dayText);
    CPick *pick = pickOn(board, g1);
    // The away team took +3.5 against a home spread of -3.5.
    set(pick, {{"LineTeamID", id(g1.away)}, {"Line", QStringLiteral("+3.5")}, {"LineVigAmt", QStringLiteral("(-110)")}});
    // The home line of -3.5 turns to +3.5 and matches, and the brackets around the vig are
    // ignored.
    EXPECT_TRUE(validate(pick, QStringLiteral("Parlay"), true)) << pick->Errors().join(u';').toStdString();

    struct Case
    {
        const char *name;
        const char *homeLine;
        int vigAway;
        const char *message; // nullptr: unchanged
    };
    // For the away side "-3.50" becomes +3.50 and still equals +3.5, "+3.5" becomes -3.5 and "-4"
    // becomes +4, both of which are changes. A line taken off the board equals no number.
    const Case cases[] = {
        {"same spread written without sign", "-3.50", -110, nullptr},
        {"moved across zero", "+3.5", -110, "The Spread has changed."},
        {"moved half a point", "-4", -110, "The Spread has changed."},
        {"taken off", "OFF", -110, "The Spread has changed."},
        {"vig moved", "-3.5", -120, "The Spread vig has changed."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Both columns are written for each row, so no row depends on the one before. The pick
        // stays the same, and the line is read again at each validation.
        run(QStringLiteral("UPDATE LinesOdds SET Line = ?, VigLineAway = ? WHERE ScheduleID = ?"),
            {QString::fromLatin1(c.homeLine), c.vigAway, g1.id});
        EXPECT_EQ(validate(pick, QStringLiteral("Parlay"), true), c.message == nullptr);
        EXPECT_EQ(pick->Errors(), c.message ? QStringList{QString::fromLatin1(c.message)} : QStringList());
    }
    // The home side reads the line as it stands: -3.5 taken on a home line of +3.5 has moved.
    run(QStringLiteral("UPDATE LinesOdds SET Line = '+3.5', VigLineAway = '-110' WHERE ScheduleID = ?"), {g1.id});
    set(pick, {{"LineTeamID", id(g1.home)}, {"Line", QStringLiteral("-3.5")}});
    EXPECT_FALSE(validate(pick, QStringLiteral("Parlay"), true));
    EXPECT_EQ(pick->Errors(), QStringList{QStringLiteral("The Spread has changed.")});
    // A line set for the player by hand is not compared.
    set(pick, {{"PlayerSpecificLine", QStringLiteral("1")}});
    // The pick still disagrees with the stored line, as the refusal just before shows; the flag
    // alone makes it pass.
    EXPECT_TRUE(validate(pick, QStringLiteral("Parlay"), true));

    // Money lines by side and on the draw; totals by over and under.
    CPick *other = pickOn(board, g2);
    set(other, {{"MoneyLineTeamID", id(g2.away)}, {"MoneyLine", QStringLiteral("+$150")}, {"OverUnderID", id(kOver)},
                {"OUAmt", QStringLiteral("45.5")}, {"OUVigAmt", QStringLiteral("-110")}});
    // The currency sign in "+$150" is ignored when the amounts are compared.
    EXPECT_TRUE(validate(other, QStringLiteral("Parlay"), true)) << other->Errors().join(u';').toStdString();
    set(other, {{"MoneyLine", QStringLiteral("+160")}, {"OverUnderID", id(kUnder)}});
    // +160 no longer matches the away price of +150, and the under has its own vig, so the over's
    // -110 counts as changed.
    EXPECT_FALSE(validate(other, QStringLiteral("Parlay"), true));
    EXPECT_EQ(other->Errors(), (QStringList{QStringLiteral("The Money Line amount has changed."),
                                            QStringLiteral("The Over/Under vig has changed.")}));
    set(other, {{"MoneyLine", QStringLiteral("+250")}, {"MoneyLineTie", QStringLiteral("1")},
                {"OUVigAmt", QStringLiteral("-105")}, {"OUAmt", QStringLiteral("44")}});
    EXPECT_FALSE(validate(other, QStringLiteral("Parlay"), true));
    // The draw price is now the one compared, although an away team is still set, and +250 matches
    // it. The vig fits the under as well, which leaves only the total: 44 against 45.5.
    EXPECT_EQ(other->Errors(), QStringList{QStringLiteral("The Over/Under amount has changed.")});
}

// When the current line is missing or does not fit the pick, the answer is a refusal with its
// reason, not a pass.
TEST_P(ValidatePicksTest, ALineThatCannotBeComparedNeverPasses)
{
    CPicks board;
    load(board, sea, dayText);
    CPick *pick = pickOn(board, g1);
    set(pick, {{"MoneyLineTeamID", id(g1.home)}, {"MoneyLine", QStringLiteral("-170")}});

    run(QStringLiteral("UPDATE LinesOdds SET Inactive = 1 WHERE ScheduleID = ?"), {g1.id});
    EXPECT_FALSE(validate(pick, QStringLiteral("Straight Wager"), true));
    EXPECT_EQ(pick->Errors(), QStringList{QStringLiteral("The game is no longer active.")});
    // Ignoring the inactive mark lifts just that refusal; the -170 is still compared, and it
    // matches.
    EXPECT_TRUE(validate(pick, QStringLiteral("Straight Wager"), true, true));

    // No line for the first half: no proof that nothing changed.
    EXPECT_FALSE(validate(pick, QStringLiteral("Straight Wager"), true, true, false, 1));
    EXPECT_EQ(pick->Errors(), QStringList{QStringLiteral("The current line of the game could not be found.")});
    // With one, the half's line is the one compared.
    line(g1, 1);
    // Only the first half's price is moved. The full game keeps -170, so a change can be reported
    // only if the line of period 1 was read.
    run(QStringLiteral("UPDATE LinesOdds SET MoneyLineHome = '-120' WHERE ScheduleID = ? AND Period = 1"), {g1.id});
    EXPECT_FALSE(validate(pick, QStringLiteral("Straight Wager"), true, true, false, 1));
    EXPECT_EQ(pick->Errors(), QStringList{QStringLiteral("The Money Line amount has changed.")});

    // A team that does not play in the game.
    set(pick, {{"MoneyLineTeamID", id(g2.home)}});
    // Neither the home nor the away price can be chosen for a team of g2, so there is nothing to
    // compare.
    EXPECT_FALSE(validate(pick, QStringLiteral("Straight Wager"), true, true));
    EXPECT_EQ(pick->Errors(), QStringList{QStringLiteral("The team of the pick does not play in this game.")});
}

// The start check applies only when preventStarted is passed, and it goes by the clock the test
// has fixed.
TEST_P(ValidatePicksTest, AGameThatHasStartedTakesNoPick)
{
    CPicks board;
    load(board, sea, dayText);
    CPick *pick = pickOn(board, g1); // 1:00 PM
    set(pick, {{"MoneyLineTeamID", id(g1.home)}, {"MoneyLine", QStringLiteral("-170")}});
    const QString started = QStringLiteral("Wager not allowed since game is in-progress or completed");
    {
        // Held in its own block so that this clock is gone before the next one is set.
        const FixedClock clock(QDateTime(day, QTime(12, 59)));
        // One minute before the start, the pick is still taken.
        EXPECT_TRUE(validate(pick, QStringLiteral("Straight Wager"), false, false, true));
    }
    const FixedClock clock(QDateTime(day, QTime(13, 1)));
    EXPECT_FALSE(validate(pick, QStringLiteral("Straight Wager"), false, false, true));
    EXPECT_EQ(pick->Errors(), QStringList{started});
    // The clock still stands at 1:01 PM; without the flag the same pick passes.
    EXPECT_TRUE(validate(pick, QStringLiteral("Straight Wager")));

    // A pick that already has a problem hears of that one only.
    set(pick, {{"MoneyLineTeamID", QString()}, {"LineTeamID", id(g1.home)}, {"Line", QStringLiteral("-3.5")}});
    // The amount of -170 is still there while its team was cleared. The game has also started, but
    // that is not added to a pick that has already failed.
    EXPECT_FALSE(validate(pick, QStringLiteral("Straight Wager"), false, false, true));
    EXPECT_EQ(pick->Errors(), QStringList{QStringLiteral("Money Line could not be identified.")});

    // A game whose date is unknown has not been shown to be in the future.
    CPick *undated = pickOn(board, g2);
    set(undated, {{"MoneyLineTeamID", id(g2.home)}, {"MoneyLine", QStringLiteral("-170")}});
    // The date is removed after the board was loaded, so the start has to be read from the
    // database when the pick is validated.
    run(QStringLiteral("UPDATE Schedule SET GameDate = NULL WHERE ScheduleID = ?"), {g2.id});
    EXPECT_FALSE(validate(undated, QStringLiteral("Straight Wager"), false, false, true));
    EXPECT_EQ(undated->Errors(), QStringList{QStringLiteral("The start of the game could not be determined.")});
}

// Registers the tests for the back-ends; parameterised tests run only when they are instantiated.
CORBALT_INSTANTIATE_BACKENDS(ValidatePicksTest);

} // namespace
} // namespace Corbalt::Testing
