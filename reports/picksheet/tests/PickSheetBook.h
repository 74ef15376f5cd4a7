/*
 * Fills a test book with seasons, games and lines that bring the pick sheet's special cases, and
 * hands back the keys under which they were stored. Games name their season by key and lines name
 * their game, so a parent is added before what hangs on it. Whatever a builder is not told falls
 * to SmallBook's defaults. The query and output tests spell out the rows this book yields, so a
 * change to one game here changes their expected results too.
 */
#pragma once

// The book the pick sheet tests read: an NFL season with halves, a soccer season with ties and a
// futures season, between 12/14/2026 and 12/21/2026.

#include "testing/SmallBook.h"

#include <QDate>

namespace Corbalt::Reports::PickSheet::TestBook {

struct PickSheetBook
{
    // Zero until MakePickSheetBook stores the keys the builders return.
    int nfl = 0, soccer = 0, futures = 0;
    int eastern = 0, twoRows = 0, inactive = 0, noLines = 0, lastDay = 0, nextDay = 0, tie = 0, proposition = 0;
};

inline PickSheetBook MakePickSheetBook(Corbalt::Testing::SmallBook &b)
{
    using namespace Corbalt::Testing::SmallBookKeys;
    PickSheetBook ids;
    ids.nfl = b.Season().Sport(kNFL).Year(2026).Halves().Add();
    ids.soccer = b.Season().Sport(7).Year(2026).Ties().BetStyle(kMoneyLine).Add();
    ids.futures = b.Season().Sport(kNCAAF).Year(2027).Futures().Add();

    // An Eastern time with both halves lined.
    ids.eastern = b.Game().Season(ids.nfl).Teams(QStringLiteral("Dallas"), QStringLiteral("Miami"))
                      .On(QDate(2026, 12, 14)).At(QStringLiteral("7:30 PM ET")).Add();
    // Left to the defaults: the query test reads this line back with a spread of -3.5 and an away
    // rotation number of 100 + 2 * the game's key.
    b.Line().Game(ids.eastern).Add();
    b.Line().Game(ids.eastern).Period(1).Spread(QStringLiteral("-2")).MoneyLines(QStringLiteral("+120"), QStringLiteral("-140"))
        .Total(QStringLiteral("21.5")).Add();
    // Odds in words and as zero: a money line of "0" prints as nothing, and a vig of "EVEN MONEY"
    // is shortened to "(Even)".
    b.Line().Game(ids.eastern).Period(2).Spread(QStringLiteral("+1.5"), QStringLiteral("-105"), QStringLiteral("-115"))
        .MoneyLines(QStringLiteral("EVEN"), QStringLiteral("0")).Total(QStringLiteral("24"), QStringLiteral("-115"), QStringLiteral("EVEN MONEY"))
        .Add();
    // A full-game line with its rotation numbers as stored (a game holds one line per period).
    ids.twoRows = b.Game().Season(ids.nfl).Teams(QStringLiteral("Chicago"), QStringLiteral("Green Bay"))
                      .On(QDate(2026, 12, 15)).At(QStringLiteral("1:00 PM")).Add();
    // The away number has four digits and the home number five, so the pair tries both widths.
    b.Line().Game(ids.twoRows).Spread(QStringLiteral("-7")).Rotation(QStringLiteral("9999"), QStringLiteral("10000")).Add();
    ids.inactive = b.Game().Season(ids.nfl).Teams(QStringLiteral("Denver"), QStringLiteral("Las Vegas"))
                       .On(QDate(2026, 12, 15)).At(QStringLiteral("4:05 PM")).Add();
    b.Line().Game(ids.inactive).Inactive().Add();
    // No line yet and a time still to be announced.
    ids.noLines = b.Game().Season(ids.nfl).Teams(QStringLiteral("Boston"), QStringLiteral("New York"))
                      .On(QDate(2026, 12, 16)).At(QStringLiteral("TBA")).Add();
    // Names a page must keep as text.
    ids.lastDay = b.Game().Season(ids.nfl).Teams(QStringLiteral("Texas A&M"), QStringLiteral("<~HomeTeam>"))
                      .On(QDate(2026, 12, 20)).At(QStringLiteral("11:00 PM")).Add();
    b.Line().Game(ids.lastDay).Spread(QStringLiteral("PK")).MoneyLines(QStringLiteral("-105"), QStringLiteral("-115"))
        .Total(QStringLiteral("OFF")).Add();
    // One day past the 12/20 end the output tests ask for, so it must stay off their sheets.
    ids.nextDay = b.Game().Season(ids.nfl).On(QDate(2026, 12, 21)).Add();
    b.Line().Game(ids.nextDay).Add();

    ids.tie = b.Game().Season(ids.soccer).Teams(QStringLiteral("Seattle"), QStringLiteral("Portland"))
                  .On(QDate(2026, 12, 14)).At(QStringLiteral("7:00 PM")).Add();
    // The tie odds differ by period, +240 here and +230 for the full game, so a mix-up of periods
    // shows in the output.
    b.Line().Game(ids.tie).Spread(QStringLiteral("-0.5")).MoneyLines(QStringLiteral("+200"), QStringLiteral("+150"), QStringLiteral("+240"))
        .Total(QStringLiteral("2.5")).Period(1).Add();
    b.Line().Game(ids.tie).MoneyLines(QStringLiteral("+210"), QStringLiteral("+140"), QStringLiteral("+230")).Total(QStringLiteral("2.5"))
        .Add();

    // Added by itself because a proposition is given the team's key, not its name.
    const int kansas = b.Team().Sport(kNCAAF).Name(QStringLiteral("Kansas State")).Add();
    ids.proposition = b.Game().Season(ids.futures).Proposition(kansas, QStringLiteral("5/2")).On(QDate(2026, 12, 17))
                          .At(QString()).Add();
    return ids;
}

} // namespace Corbalt::Reports::PickSheet::TestBook
