#pragma once

// The book the exposure tests read: pending straight wagers on an NFL season with halves and on
// a soccer season with ties, between 12/14/2026 and 12/20/2026, and the wagers the report leaves
// out (graded, parlay, the day after). Each wager's figure, the stake plus the win at its pick's
// price, is worked out beside it.

#include "testing/SmallBook.h"

#include <QDate>

namespace Corbalt::Reports::Exposure::TestBook {

struct ExposureBook
{
    int nfl = 0, soccer = 0;
    int ann = 0, bob = 0;
    int dallas = 0, lastDay = 0, nextDay = 0, tie = 0, postponed = 0;
};

inline ExposureBook MakeExposureBook(Corbalt::Testing::SmallBook &b)
{
    using namespace Corbalt::Testing;
    using namespace Corbalt::Testing::SmallBookKeys;
    ExposureBook ids;
    ids.nfl = b.Season().Sport(kNFL).Year(2026).Halves().Add();
    ids.soccer = b.Season().Sport(7).Year(2026).Ties().BetStyle(kMoneyLine).Add();
    ids.ann = b.Player().Alias(QStringLiteral("Ann")).Add();
    ids.bob = b.Player().Alias(QStringLiteral("Bob")).Add();

    // Money line, spread and total on the full game, a total on the first half.
    ids.dallas = b.Game().Season(ids.nfl).Teams(QStringLiteral("Dallas"), QStringLiteral("Miami"))
                     .On(QDate(2026, 12, 14)).At(QStringLiteral("7:30 PM")).Add();
    b.Line().Game(ids.dallas).Add();
    b.Line().Game(ids.dallas).Period(1).Spread(QStringLiteral("-2")).Total(QStringLiteral("21.5")).Add();
    // 100 at +150: 250; 400.20 at +150: 1,000.50.
    b.Wager().Player(ids.ann).Pick(ids.dallas).MoneyLine(Side::Away).Add();
    b.Wager().Player(ids.bob).Amount(QStringLiteral("400.2")).Pick(ids.dallas).MoneyLine(Side::Away).Add();
    // 100 at -110: 90.909... wins 90.91, 190.91; 50 at -110 in the first half: 95.45.
    b.Wager().Player(ids.ann).Pick(ids.dallas).Spread(Side::Home).Add();
    b.Wager().Player(ids.bob).Amount(QStringLiteral("50")).Period(1).Pick(ids.dallas).Total(TotalSide::Under).Add();
    // Left out: graded, a parlay, a bet on the game after the range.
    b.Wager().Player(ids.ann).Pick(ids.dallas).MoneyLine(Side::Home).Won(QStringLiteral("58.82")).Add();
    b.Wager().Player(ids.ann).Bet(b.CustomBet().Parlay(2).Add()).Pick(ids.dallas).MoneyLine(Side::Home)
        .Pick(ids.dallas).Total(TotalSide::Over).Add();

    // The last day of the range, whatever its time; a postponed game.
    ids.lastDay = b.Game().Season(ids.nfl).Teams(QStringLiteral("Chicago"), QStringLiteral("Green Bay"))
                      .On(QDate(2026, 12, 20)).At(QStringLiteral("11:00 PM")).Add();
    b.Line().Game(ids.lastDay).Spread(QStringLiteral("PK")).Add();
    // 110 at -110 on a pick'em: 210.
    b.Wager().Player(ids.bob).Amount(QStringLiteral("110")).Pick(ids.lastDay).Spread(Side::Away).Add();
    ids.postponed = b.Game().Season(ids.nfl).Teams(QStringLiteral("Denver"), QStringLiteral("Las Vegas"))
                        .On(QDate(2026, 12, 15)).At(QStringLiteral("4:05 PM")).Postponed().Add();
    b.Line().Game(ids.postponed).Add();
    // 100 at -170: 58.8235... wins 58.82, 158.82.
    b.Wager().Player(ids.ann).Pick(ids.postponed).MoneyLine(Side::Home).Add();
    ids.nextDay = b.Game().Season(ids.nfl).On(QDate(2026, 12, 21)).Add();
    b.Line().Game(ids.nextDay).Add();
    b.Wager().Player(ids.ann).Pick(ids.nextDay).MoneyLine(Side::Home).Add();

    // A tie on the money line.
    ids.tie = b.Game().Season(ids.soccer).Teams(QStringLiteral("Seattle"), QStringLiteral("Portland"))
                  .On(QDate(2026, 12, 14)).At(QStringLiteral("7:00 PM")).Add();
    b.Line().Game(ids.tie).MoneyLines(QStringLiteral("+210"), QStringLiteral("+140"), QStringLiteral("+230")).Add();
    // 100 on the tie at +230: 330.
    b.Wager().Player(ids.bob).Pick(ids.tie).Tie().Add();
    return ids;
}

} // namespace Corbalt::Reports::Exposure::TestBook
