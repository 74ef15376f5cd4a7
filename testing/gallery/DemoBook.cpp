/*
 * Fills the gallery's demo database with one small, fixed book that the pictured windows then
 * read. Each builder chain ends in Add(), whose returned key feeds later rows, so players, season,
 * games and bet types are written before the wagers that name them. The keys windows need are left
 * in the Demo; the rest stay local. GalleryDemo::Start calls it once, after the write gate is
 * lifted and the SmallBook is constructed.
 */
#include "testing/gallery/Gallery.h"

#include "business/accounts/PasswordHash.h"
#include "common/Currency.h"
#include "platform/recordset/Command.h"
#include "testing/SmallBook.h"

namespace Corbalt::Gallery {

namespace {

using Testing::Side;
using Testing::TotalSide;

struct GamePlan
{
    const char *away, *home, *time;
    int awayScore, homeScore; // -1: not played yet
};

} // namespace

void WriteDemoBook(Demo &demo)
{
    Testing::SmallBook &book = demo.book();
    // There is no WHERE, so this changes every Manager row. FromText's result is dereferenced
    // unchecked: the text must stay a valid amount.
    Platform::Command(demo.connection())
        .Execute(QStringLiteral("UPDATE Manager SET FirstName = ?, LastName = ?, Balance = ?, ApplyVig = 1"),
                 QVariantList{QStringLiteral("Pat"), QStringLiteral("Moss"),
                              QVariant::fromValue(*Currency::FromText(QStringLiteral("12500")))});

    demo.ann = book.Player().Alias("AnnL").Name("Ann", "Lee").Phone("555-0100").Email("ann@example.com")
                   .CreditLimit("1000").WagerLimit("500").StraightVig("-105").Notes("Pays on Fridays.").Add();
    const int bob = book.Player().Alias("BobK").Name("Bob", "King").CreditLimit("2500").OverPayment("40").Add();
    book.Player().Alias("CarlM").Name("Carl", "Moore").Phone("555-0142").Inactive().Add();

    demo.season = book.Season().Halves().Dates(QDate(2026, 9, 10), QDate(2027, 1, 10)).Add();
    // The order matters: the wagers below pick games by position, 0 and 1 with scores, 2 and 3
    // without.
    const GamePlan plans[] = {
        {"Buffalo Bills", "Miami Dolphins", "1:00 PM", 24, 17},
        {"Los Angeles Chargers", "Denver Broncos", "4:25 PM", 20, 20},
        {"Green Bay Packers", "Chicago Bears", "4:25 PM", -1, -1},
        {"New York Jets", "New England Patriots", "8:20 PM", -1, -1},
    };
    for (const GamePlan &plan : plans) {
        auto game = book.Game().Season(demo.season).Teams(plan.away, plan.home).At(plan.time);
        // Only the away score is tested, so an unplayed game needs -1 there; 0 counts as a played
        // score.
        if (plan.awayScore >= 0)
            game.Score(plan.awayScore, plan.homeScore);
        const int id = game.Add();
        book.Line().Game(id).Add();
        book.Line().Game(id).Period(1).Spread("-1.5").MoneyLines("+120", "-140").Total("21.5").Add();
        demo.games << id;
    }
    book.PeriodScore().Game(demo.games[0]).Period(1).Score(14, 7).Add();

    const int parlay = book.CustomBet().Parlay(2).Add();
    const int teaser = book.CustomBet().Teaser(2, 6).Add();
    const int robin = book.CustomBet().RoundRobin(3, 2).Add();
    const int reverse = book.CustomBet().Reverse(2).Add();
    const int ifWin = book.CustomBet().IfWin(2).Add();
    const int ifAction = book.CustomBet().IfAction(2).Add();
    const int future = book.CustomBet().Future().Add();
    const QList<int> &g = demo.games;

    // Graded on the first two games; pending on the others.
    book.Wager().Player(demo.ann).Amount("110").Pick(g[0]).Spread(Side::Away).Won("100").Add();
    book.Wager().Player(demo.ann).Amount("250").Pick(g[1]).MoneyLine(Side::Home).Lost().Add();
    book.Wager().Player(demo.ann).Amount("55").Pick(g[1]).Total(TotalSide::Over, "41").NoAction().Add();
    book.Wager().Player(demo.ann).Bet(parlay).Amount("50").Pick(g[2]).Spread(Side::Home).Pick(g[3]).Total(TotalSide::Under).Add();
    // Each spread already includes the teaser's 6 points: +9.5 is +3.5 plus 6, and +2.5 is -3.5
    // plus 6.
    book.Wager().Player(demo.ann).Bet(teaser).Amount("110").Pick(g[2]).Spread(Side::Away, "+9.5")
        .Pick(g[3]).Spread(Side::Home, "+2.5").Add();
    // Three picks taken two at a time make three pairs: games 0 and 2, 0 and 3, 2 and 3.
    book.Wager().Player(bob).Bet(robin).Amount("30").Pick(g[0]).Spread(Side::Away).Pick(g[2]).MoneyLine(Side::Home)
        .Pick(g[3]).Total(TotalSide::Over).Add();
    book.Wager().Player(bob).Bet(reverse).Amount("20").Pick(g[2]).Spread(Side::Home).Pick(g[3]).Spread(Side::Away).Add();
    book.Wager().Player(bob).Bet(ifWin).Amount("110").Pick(g[2]).MoneyLine(Side::Away).Order(1)
        .Pick(g[3]).Spread(Side::Home).Order(2).Add();
    // Order follows the sequence of the picks, not of the games: here game 3 comes first.
    book.Wager().Player(bob).Bet(ifAction).Amount("55").Pick(g[3]).Total(TotalSide::Under).Order(1)
        .Pick(g[2]).Total(TotalSide::Over).Order(2).Add();
    // The first half ended 14-7, a margin of 7. Winning 90.91 on 100 is the -110 price: 100 x 100
    // / 110, rounded.
    book.Wager().Player(bob).Amount("100").Period(1).Pick(g[0]).Spread(Side::Away).Won("90.91").Add();

    const int futures = book.Season().Futures().Year(2027).Add();
    // Kept out of demo.games, which holds just the four games of the plan. Its date falls after
    // the regular season's end, under the futures season.
    const int champion = book.Game().Season(futures).Proposition(book.Team().Name("Kansas City Chiefs").Add(), "5/1")
                             .On(QDate(2027, 2, 7)).Add();
    book.Wager().Player(bob).Bet(future).Amount("20").Pick(champion).Spread(Side::Away, "5/1").Add();

    const int clerk = book.Role().Name("Clerk").Description("Takes wagers at the counter").Grants({1, 17}).Add();
    // The login must stay "jdoe": the gallery's multi-user start supplies that name and throws
    // unless it is asked to log in.
    book.User().Login("jdoe").Name("Jane Doe").Role(clerk).Password(PasswordHash::Make(QStringLiteral("secret"))).Add();
}

} // namespace Corbalt::Gallery
