/*
 * Checks grading from single parts up to whole wagers. The first tests hand scores and tie rules
 * straight to the graders for money lines, spreads, totals and futures, and check how a line's
 * text becomes a number. The middle group pairs priced picks with their games and lets GradeWager
 * write results into the parts and the wager. The round robin tests start one step later, from
 * parts that already hold results, and check the parlays built from them, their net amount and the
 * result its sign gives.
 */
#include "business/settlement/Grading.h"
#include "business/settlement/tests/PricingFixtures.h"
#include "business/wagerbook/PaymentLedger.h"

#include "common/CorbaltError.h"
#include "common/RoundRobin.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace Corbalt;
using namespace Corbalt::Settlement;
using namespace Corbalt::Settlement::Testing;

namespace {

constexpr qint32 kAway = 10, kHome = 20;

// The away score comes first, so Game(20, 23) is a home win by 3. Either score can be std::nullopt
// for a game without one. The team ids are fixed, so a case varies only in scores and flags.
GameScore Game(std::optional<qint64> away, std::optional<qint64> home, bool postponed = false, bool notReg = false)
{
    GameScore g;
    g.awayTeamId = kAway;
    g.homeTeamId = kHome;
    g.awayScore = away;
    g.homeScore = home;
    g.postponed = postponed;
    g.notRegGame = notReg;
    return g;
}

// TieRules is filled by position, so the arguments must stay in the order of its fields. All four
// are bool, and a swapped pair would compile and silently test another rule.
TieRules Rules(bool ties = false, bool parlayTiesLose = false, bool teaserTiesPush = false, bool noActionTeaser = false)
{
    return TieRules{ties, parlayTiesLose, teaserTiesPush, noActionTeaser};
}

} // namespace

// The rules matter only on a level score. In a season with ties a team pick then loses; without
// them it is No Action, except in a parlay when parlay ties lose. That same switch leaves a teaser
// at No Action. A missing score gives Pending, while a game flagged notRegGame is still graded,
// unlike in the spread and total tests.
TEST(GradingParts, MoneyLine)
{
    struct Case
    {
        const char *name;
        GameScore game;
        qint32 team;
        bool tie;
        const char *betType;
        TieRules rules;
        K expected;
    } cases[] = {
        {"away wins", Game(3, 1), kAway, false, "Straight Wager", Rules(), K::Won},
        {"home wins against the away pick", Game(1, 3), kAway, false, "Straight Wager", Rules(), K::Lost},
        {"home pick wins", Game(1, 3), kHome, false, "Parlay", Rules(), K::Won},
        {"tie pick on a level score, whatever the rules", Game(3, 3), 0, true, "Parlay", Rules(true, true), K::Won},
        {"tie pick when the home team wins", Game(1, 2), 0, true, "Straight Wager", Rules(), K::Lost},
        {"level in a season with ties", Game(3, 3), kHome, false, "Straight Wager", Rules(true), K::Lost},
        {"level parlay part, parlay ties lose", Game(3, 3), kAway, false, "Parlay", Rules(false, true), K::Lost},
        {"level teaser part, parlay ties lose: no action", Game(3, 3), kAway, false, "Teaser", Rules(false, true),
         K::NoAction},
        {"level straight wager", Game(3, 3), kAway, false, "Straight Wager", Rules(), K::NoAction},
        {"postponed", Game(3, 1, true), kAway, false, "Straight Wager", Rules(), K::NoAction},
        {"not a regulation game is still graded", Game(3, 1, false, true), kAway, false, "Straight Wager", Rules(),
         K::Won},
        {"away score missing", Game(std::nullopt, 4), kAway, false, "Straight Wager", Rules(), K::Pending},
        {"a team on neither side loses", Game(3, 1), 99, false, "Straight Wager", Rules(), K::Lost},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(GetTeamResult(c.game, c.team, c.tie, QString::fromLatin1(c.betType), c.rules), c.expected);
    }
}

// The picked team's adjusted score is compared with the other score, and equality is a push. At
// 20-23 the home team at -3.5 has 19.5 against 20 and loses; half a point bought makes it 20
// against 20. The bet type decides what a push is worth: No Action for a straight wager, a loss
// for a teaser unless one of its two settings is on, a loss for a parlay only when parlay ties
// lose.
TEST(GradingParts, Spread)
{
    struct Case
    {
        const char *name;
        GameScore game;
        qint32 team;
        // All three are added to the picked team's score: -7 with 1 bought and 6 from the teaser
        // is 0. The values are whole or half points, which a double holds exactly, so a push is a
        // true equality.
        double line, bought, teaser;
        const char *betType;
        TieRules rules;
        // A team on neither side gives Other here but Lost in the money line test, a difference to
        // keep if the two graders ever share code.
        K expected;
    } cases[] = {
        {"away +3.5 losing by 3 covers", Game(20, 23), kAway, 3.5, 0, 0, "Straight Wager", Rules(), K::Won},
        {"away +3 losing by 3 pushes", Game(20, 23), kAway, 3, 0, 0, "Straight Wager", Rules(), K::NoAction},
        {"home -3.5 winning by 3 does not cover", Game(20, 23), kHome, -3.5, 0, 0, "Straight Wager", Rules(), K::Lost},
        {"a bought half point turns -3.5 into -3: push", Game(20, 23), kHome, -3.5, 0.5, 0, "Straight Wager",
         Rules(), K::NoAction},
        {"teaser 6 and 1 bought on -7: adjusted 0, home wins by 1", Game(20, 21), kHome, -7, 1, 6, "Teaser",
         Rules(false, false, true), K::Won},
        {"teaser 6 and 1 bought on -7: adjusted 0, level", Game(21, 21), kHome, -7, 1, 6, "Teaser",
         Rules(false, false, true), K::NoAction},
        {"teaser push loses without either setting", Game(20, 23), kAway, 3, 0, 0, "Teaser", Rules(), K::Lost},
        {"teaser push with no-action teaser", Game(20, 23), kAway, 3, 0, 0, "Teaser", Rules(false, false, false, true),
         K::NoAction},
        {"parlay push with parlay ties lose", Game(20, 23), kAway, 3, 0, 0, "Parlay", Rules(false, true), K::Lost},
        {"parlay push", Game(20, 23), kAway, 3, 0, 0, "Parlay", Rules(), K::NoAction},
        {"not a regulation game", Game(20, 23, false, true), kAway, 3.5, 0, 0, "Straight Wager", Rules(), K::NoAction},
        {"postponed", Game(std::nullopt, std::nullopt, true), kAway, 3.5, 0, 0, "Straight Wager", Rules(),
         K::NoAction},
        {"home score missing", Game(20, std::nullopt), kAway, 3.5, 0, 0, "Straight Wager", Rules(), K::Pending},
        {"a team on neither side has no result", Game(20, 23), 99, 3.5, 0, 0, "Straight Wager", Rules(), K::Other},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(GetSpreadResult(c.game, c.team, c.line, c.bought, c.teaser, QString::fromLatin1(c.betType), c.rules),
                  c.expected);
    }
}

// Bought and teaser points move the total in the bettor's favour: down for the over, up for the
// under. One bought point puts the over at 44.5, which 45 beats; ten teaser points put the under
// at 55.5, above the 55 scored. Landing on the total is No Action for a straight wager but a loss
// in a teaser under the default rules used here.
TEST(GradingParts, Total)
{
    using S = TotalSide;
    struct Case
    {
        const char *name;
        GameScore game;
        S side;
        double total, bought, teaser;
        const char *betType;
        K expected;
    } cases[] = {
        {"45 under 45.5: the over loses", Game(20, 25), S::Over, 45.5, 0, 0, "Straight Wager", K::Lost},
        {"45 under 45.5: the under wins", Game(20, 25), S::Under, 45.5, 0, 0, "Straight Wager", K::Won},
        {"one bought point takes the over to 44.5", Game(20, 25), S::Over, 45.5, 1, 0, "Straight Wager", K::Won},
        {"teaser points raise the under's total", Game(30, 25), S::Under, 45.5, 0, 10, "Teaser", K::Won},
        {"on the total: push", Game(20, 25), S::Under, 45, 0, 0, "Straight Wager", K::NoAction},
        {"on the total in a teaser: lost", Game(20, 25), S::Under, 45, 0, 0, "Teaser", K::Lost},
        {"not a regulation game", Game(20, 25, false, true), S::Over, 45.5, 0, 0, "Straight Wager", K::NoAction},
        {"neither over nor under", Game(20, 25), S::Neither, 45.5, 0, 0, "Straight Wager", K::Other},
        {"no score yet", Game(std::nullopt, std::nullopt), S::Over, 45.5, 0, 0, "Straight Wager", K::Pending},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(GetOverUnderResult(c.game, c.side, c.total, c.bought, c.teaser, QString::fromLatin1(c.betType), Rules()),
                  c.expected);
    }
}

// A future compares the winning id with the picked one, and no winner yet means Pending. The flag
// in front outranks the comparison, so 7 against 7 can still be No Action. LineValue reads PICK as
// 0 whatever its case, but throws on blank or partly numeric text, so an unreadable line cannot
// pass as 0.
TEST(GradingParts, FutureAndLines)
{
    EXPECT_EQ(GetFutureResult(false, 7, 7), K::Won);
    EXPECT_EQ(GetFutureResult(false, 8, 7), K::Lost);
    EXPECT_EQ(GetFutureResult(false, std::nullopt, 7), K::Pending);
    EXPECT_EQ(GetFutureResult(true, 7, 7), K::NoAction);

    EXPECT_EQ(LineValue(QStringLiteral(" PICK "), QStringLiteral("line")), 0);
    EXPECT_EQ(LineValue(QStringLiteral("pick"), QStringLiteral("line")), 0);
    EXPECT_EQ(LineValue(QStringLiteral("+3.5"), QStringLiteral("line")), 3.5);
    EXPECT_EQ(LineValue(QStringLiteral("-7"), QStringLiteral("line")), -7);
    for (const char *bad : {"", "3.5x", "OFF"}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(LineValue(QString::fromLatin1(bad), QStringLiteral("line")), CorbaltError);
    }
}

// A line is read to the same double as the general parser reads it, to the last bit, whatever
// its form: fractions with no exact binary value, the most digits read directly and beyond.
TEST(GradingParts, ALineReadsAsTheGeneralParserReadsIt)
{
    for (const char *text : {"0.1", "-0.3", "+0", "-0", "2.675", "210.55", "-110", "0.000000000000001",
                             "123456789012345", "1234567890123456", "99999999999999.9", "1.", ".5", " 3.5 ", "007.50"}) {
        SCOPED_TRACE(text);
        bool ok = false;
        const double parsed = QString::fromLatin1(text).trimmed().toDouble(&ok);
        ASSERT_TRUE(ok);
        const double read = LineValue(QString::fromLatin1(text), QStringLiteral("line"));
        // Comparing bytes tells -0 from +0, which == treats as equal, and catches a difference in
        // the last bit that the printed values may not show.
        EXPECT_EQ(std::memcmp(&read, &parsed, sizeof read), 0) << read << " against " << parsed;
    }
}

// ---- One wager -------------------------------------------------------------------------------

namespace {

// A pick on one game: a money line on the away team, a spread on the away team, or the over.
struct GradingCase
{
    PricingWager wager;
    QList<PickGame> games;
};

// The ids say what was picked on this game, with 0 for a part not picked. They are held here and
// not in the PricedPick, so a test has to keep the two in step. Clearing found afterwards stands
// for a game that could not be read.
PickGame On(GameScore score, qint32 moneyLineTeam, qint32 lineTeam, qint32 overUnder)
{
    PickGame g;
    g.found = true;
    g.score = score;
    g.moneyLineTeamId = moneyLineTeam;
    g.lineTeamId = lineTeam;
    g.overUnderId = overUnder;
    return g;
}

PricingBook BookOf(std::initializer_list<CustomBetRow> rows, bool noActionTeaser = false)
{
    PricingBook book;
    book.customBets = QList<CustomBetRow>(rows);
    book.noActionTeaser = noActionTeaser;
    return book;
}

// Takes the tie settings from the same book that GradeWager receives, so the two cannot disagree.
// A setting has to be changed on the book before this is called.
GradingRules RunRules(const PricingBook &book)
{
    return GradingRules{1, 2, book.parlayTiesLose, book.teaserTiesPush, book.noActionTeaser};
}

} // namespace

// A lost part settles a parlay even while another is pending; without a loss, one pending part
// keeps the wager pending. Pushed parts are passed over as long as another part won, and a wager
// with nothing but a push is No Action. The no-action teaser setting is the exception: there one
// push turns a teaser with a winning part into No Action.
TEST(GradingWager, CountsPartsByBetType)
{
    const GameScore won = Game(30, 10), lost = Game(10, 30), push = Game(20, 23), unscored = Game({}, {});
    PricingBook book = BookOf({Row(1, 1, "Straight Wager", 1, "1/1"), Row(2, 3, "Parlay", 2, "6/1"),
                               Row(3, 2, "Teaser", 3, "-110", "6")});
    book.teaserTiesPush = true; // a teaser's push stays a push
    const PricingBook noActionTeaserBook = BookOf({Row(3, 2, "Teaser", 3, "-110", "6")}, true);
    const auto ml = [](const GameScore &g) { return std::pair{Pick(MoneyLine("+150")), On(g, kAway, 0, 0)}; };
    // The teaser row in the book adds its 6 points to these lines. At +3 the away team then gets
    // 9, so 20-29 is a push at 29 to 29, although the line alone would lose; -3 becomes +3 and
    // 30-10 wins.
    const auto spread = [](const GameScore &g, const char *line = "+3") {
        return std::pair{SpreadPick(Line(line, "-110")), On(g, 0, kAway, 0)};
    };

    struct Case
    {
        const char *name;
        const char *betType;
        qint32 customBet;
        QList<std::pair<PricedPick, PickGame>> picks;
        const PricingBook *book;
        K expected;
    } cases[] = {
        {"parlay won, won, pending: pending", "Parlay", 2, {ml(won), ml(won), ml(unscored)}, &book, K::Pending},
        {"parlay won, lost, pending: lost", "Parlay", 2, {ml(won), ml(lost), ml(unscored)}, &book, K::Lost},
        {"parlay push and two won: won", "Parlay", 2, {spread(push), ml(won), ml(won)}, &book, K::Won},
        {"straight push: no action", "Straight Wager", 1, {spread(push)}, &book, K::NoAction},
        {"teaser won and pushed: won", "Teaser", 3, {spread(won, "-3"), spread(Game(20, 29))}, &book, K::Won},
        {"teaser won and pushed, no-action teaser", "Teaser", 3, {spread(won, "-3"), spread(Game(20, 29))},
         &noActionTeaserBook, K::NoAction},
        {"a spread of PICK grades as 0: level is a push", "Straight Wager", 1, {spread(Game(21, 21), "PICK")}, &book,
         K::NoAction},
    };
    for (Case &c : cases) {
        SCOPED_TRACE(c.name);
        PricingWager w = Wager(c.betType, "100", K::Pending, {}, c.customBet);
        QList<PickGame> games;
        // Picks and games are matched by index, so both lists must grow together.
        for (const auto &[pick, game] : c.picks) {
            w.picks.append(pick);
            games.append(game);
        }
        const WagerGrade grade = GradeWager(w, games, *c.book, RunRules(*c.book));
        EXPECT_EQ(grade.result, c.expected);
        EXPECT_EQ(w.result, c.expected);
    }
}

// The wager and its games are reused with small changes between calls, so the steps depend on
// their order, and regrading has to overwrite what an earlier call stored.
TEST(GradingWager, PartsNotPickedFuturesAndFailures)
{
    const PricingBook book = BookOf({Row(1, 1, "Straight Wager", 1, "1/1"), Row(8, 1, "Future", 8, "1/1")});

    // A row with nothing picked (ids stored as 0) is left out: the spread alone decides.
    PricingWager w = Wager("Straight Wager", "100", K::Won, {SpreadPick(Line("+3.5", "-110")), Pick()});
    // A planted result, so that the Ungraded checked below can only come from the grading itself.
    w.picks[1].moneyLine.result = K::Won;
    QList<PickGame> games{On(Game(20, 23), 0, kAway, 0), On(Game(1, 0), 0, 0, 0)};
    EXPECT_EQ(GradeWager(w, games, book, RunRules(book)).result, K::Won);
    EXPECT_EQ(w.picks[1].moneyLine.result, K::Ungraded);

    // A spread part whose game could not be read has no result: the wager stays pending.
    w.picks[0].spread.result = K::Won;
    games[0].found = false;
    EXPECT_EQ(GradeWager(w, games, book, RunRules(book)).result, K::Pending);
    EXPECT_EQ(w.picks[0].spread.result, K::Other);

    // A future: only the spread's place is graded; the others keep what they held.
    PricingWager future = Wager("Future", "40", K::Pending, {SpreadPick(Line("5/2", ""))}, 8);
    // This flag leads to the futures grading, where the line's place holds odds. Read as a spread
    // line, 5/2 would fail as no number.
    future.futurePicks = true;
    future.picks[0].total.result = K::Lost;
    PickGame entity = On(Game({}, {}), 0, kAway, 0);
    entity.futureWinner = kAway;
    EXPECT_EQ(GradeWager(future, {entity}, book, RunRules(book)).result, K::Won);
    EXPECT_EQ(future.picks[0].spread.result, K::Won);
    EXPECT_EQ(future.picks[0].total.result, K::Lost);
    // Regrading without a winner takes the same future from Won back to Pending, so an earlier
    // result is not final.
    entity.futureWinner.reset();
    EXPECT_EQ(GradeWager(future, {entity}, book, RunRules(book)).result, K::Pending);

    // A line that is no number fails the whole wager.
    PricingWager bad = Wager("Straight Wager", "100", K::Pending, {SpreadPick(Line("abc", "-110"))});
    // The error's number and text are checked as well as the throw, hence the try block;
    // ADD_FAILURE catches a call that returns normally.
    try {
        GradeWager(bad, {On(Game(20, 23), 0, kAway, 0)}, book, RunRules(book));
        ADD_FAILURE() << "a line that is no number must fail";
    } catch (const CorbaltError &e) {
        EXPECT_EQ(e.Number(), kGradingFailed);
        EXPECT_TRUE(e.Description().contains(QStringLiteral("abc")));
    }
}

// ---- Round robins ----------------------------------------------------------------------------

TEST(RoundRobin, Combinations)
{
    // The expected order counts: index lists ascend, and each list rises within itself. Asking for
    // more than there are gives no combination at all, while asking for 0 gives one empty
    // combination.
    EXPECT_EQ(Combinations(4, 2), (QList<QList<int>>{{0, 1}, {0, 2}, {0, 3}, {1, 2}, {1, 3}, {2, 3}}));
    EXPECT_EQ(Combinations(6, 2).size(), 15);
    EXPECT_EQ(Combinations(6, 3).size(), 20);
    EXPECT_EQ(Combinations(3, 3), (QList<QList<int>>{{0, 1, 2}}));
    EXPECT_TRUE(Combinations(2, 3).isEmpty());
    EXPECT_EQ(Combinations(3, 0), (QList<QList<int>>{{}}));
}

TEST(RoundRobin, PartsAndNetByTheSignOfTheParlays)
{
    // A, B and C by 2 at 10 each: AB and AC lose 10 each, BC pays the 2-team parlay price p.
    // A pick with both a money line and a spread gives two parts.
    const auto roundRobin = [](K a, K b, K c) {
        PricingWager w = Wager("Round Robin", "10", K::Pending,
                               {SpreadPick(Line("+3", "-110", a)), Pick(MoneyLine("+100", b), Line("+3", "-110", c))}, 4);
        w.seasonId = 1;
        w.seasonBetStyle = QStringLiteral("Point Spread");
        return w;
    };
    EXPECT_EQ(RoundRobinParts(roundRobin(K::Won, K::Won, K::Won)).size(), 3);

    struct Case
    {
        // With 10 on each parlay, the two lost ones cost 20 and the third wins 10 times these
        // odds: 26, 20 or 10.
        const char *odds; // of the 2-team parlay
        const char *net;
        K result;
    } cases[] = {
        {"13/5", "6.00", K::Won}, // 26 - 20
        {"2/1", "0.00", K::NoAction},
        {"1/1", "-10.00", K::Lost},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.odds);
        PricingBook book = BookOf({Row(2, 2, "Parlay", 2, c.odds), Row(4, 3, "Round Robin", 4, "", "2")});
        const PricingWager w = roundRobin(K::Lost, K::Won, K::Won);
        EXPECT_EQ(ComputeRoundRobinPayout(w, book), Money(c.net));
        const RoundRobinGrade grade = GetRoundRobinResult(w, book);
        EXPECT_EQ(grade.result, c.result);
        EXPECT_EQ(grade.graded, 3);
        // A net of zero makes the whole round robin No Action, and all three parts are then
        // counted as such though none of them was pushed.
        EXPECT_EQ(grade.noAction, c.result == K::NoAction ? 3 : 0);
    }

    // A part not graded yet: pending, and nothing is priced (the book could not price it).
    const PricingBook empty;
    // The check for ungraded parts has to come before pricing, which would throw on this empty
    // book as the next block shows. Only settled parts are counted, here two of three.
    const RoundRobinGrade pending = GetRoundRobinResult(roundRobin(K::Won, K::Pending, K::Won), empty);
    EXPECT_EQ(pending.result, K::Pending);
    EXPECT_EQ(pending.graded, 2);

    // Fully graded but unpriceable: raised under the round robin's own source.
    try {
        GetRoundRobinResult(roundRobin(K::Won, K::Won, K::Won), empty);
        ADD_FAILURE() << "a round robin without its custom bet cannot be priced";
    } catch (const CorbaltError &e) {
        EXPECT_EQ(e.Number(), kPayoutFailed);
        EXPECT_EQ(e.Source(), kRoundRobinSource);
    }
}

// Points of 2.5 take two teams a parlay (halves to even), the count the credit check and the
// balance views hold a pending round robin to: three parts lost are three parlays lost.
TEST(RoundRobin, PointsTakeHalvesToEvenAsTheCreditCheckCounts)
{
    // Were 2.5 rounded up to 3, the same three parts would form a single parlay and lose 10
    // instead of 30.
    const PricingBook book = BookOf({Row(2, 2, "Parlay", 2, "13/5"), Row(4, 3, "Round Robin", 4, "", "2.5")});
    PricingWager w = Wager("Round Robin", "10", K::Pending,
                           {SpreadPick(Line("+3", "-110", K::Lost)), SpreadPick(Line("+3", "-110", K::Lost)),
                            SpreadPick(Line("+3", "-110", K::Lost))},
                           4);
    w.seasonId = 1;
    w.seasonBetStyle = QStringLiteral("Point Spread");
    const std::optional<Currency> counted =
        PaymentLedger::RoundRobinAtRisk(Money("10"), 3, Corbalt::RoundRobinPerParlay(2.5));
    ASSERT_TRUE(counted.has_value());
    EXPECT_EQ(*counted, Money("30"));
    EXPECT_EQ(ComputeRoundRobinPayout(w, book), -*counted);
}

TEST(RoundRobin, NoActionPartsAreDroppedFromTheirParlays)
{
    // 3 by 2 at 10, one part pushed: the two parlays holding it price as one team at -110
    // (10 x 100/110 = 9.09 each) and the third as a 2-team parlay at 13/5 (26).
    const PricingBook book = BookOf({Row(1, 1, "Straight Wager", 1, "1/1"), Row(2, 2, "Parlay", 2, "13/5"),
                                     Row(4, 3, "Round Robin", 4, "", "2")});
    PricingWager w = Wager("Round Robin", "10", K::Pending,
                           {SpreadPick(Line("+3", "-110", K::NoAction)), SpreadPick(Line("+3", "-110", K::Won)),
                            SpreadPick(Line("+3", "-110", K::Won))},
                           4);
    w.seasonId = 1;
    w.seasonBetStyle = QStringLiteral("Point Spread");
    // 26 + 9.09 + 9.09 = 44.18. Counting the pushed part as lost would give 26 - 20 = 6 instead.
    EXPECT_EQ(ComputeRoundRobinPayout(w, book), Money("44.18"));
}
