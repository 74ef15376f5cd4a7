/*
 * Fills a SmallBook with the season, bets, games, line moves and wagers the hot game tests expect,
 * and hands back the keys. MakeHotGameBook adds the season and bets first, then the games, and
 * only then the moves and wagers, which refer to the games by key. The expected rows, counts and
 * cell addresses in the tests follow from this data, so a change here moves them.
 */
#pragma once

// The book the hot game tests read: straight wagers and a parlay on four NFL games between
// 12/14/2026 and 12/20/2026 whose line histories hold five, three, one and no moves, and a
// wager on the day after.

#include "platform/recordset/Command.h"
#include "testing/SmallBook.h"

#include <QDate>
#include <QDateTime>

namespace Corbalt::Reports::HotGame::TestBook {

// Keys of the season, the two bets and the five games, as the book gave them out; tests compare
// against these rather than fixed numbers.
struct HotGameBook
{
    int nfl = 0, parlay = 0, straight = 0;
    int fourMoves = 0, threeMoves = 0, oneMove = 0, noMoves = 0, nextDay = 0;
};

// A line move of the game's history, made n hours into 12/13/2026.
inline void AddMove(Corbalt::Testing::SmallBook &b, int season, int game, int period, int hour, const QString &line)
{
    // Period 0, the full game, is stored as Null; other periods keep their number. The money lines
    // and the total are the same for every move, so a test tells moves apart by time and line.
    Platform::Command(b.connection())
        .Execute(QStringLiteral("INSERT INTO LinesOddsH (LinesOddsID, SeasonID, ScheduleID, Period, MoneyLineAway, "
                                "MoneyLineHome, Line, OverUnder, ModifiedDate, HistoryDate) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                 QVariantList{game, season, game, period == 0 ? QVariant() : QVariant(period), QStringLiteral("+150"),
                              QStringLiteral("-170"), line, QStringLiteral("45.5"),
                              QDateTime(QDate(2026, 12, 13), QTime(hour, 0)), QDateTime(QDate(2026, 12, 13), QTime(hour, 0))});
}

inline HotGameBook MakeHotGameBook(Corbalt::Testing::SmallBook &b)
{
    using namespace Corbalt::Testing;
    using namespace Corbalt::Testing::SmallBookKeys;
    HotGameBook ids;
    ids.nfl = b.Season().Sport(kNFL).Year(2026).Halves().Add();
    ids.straight = b.StraightBet();
    ids.parlay = b.CustomBet().Parlay(2).Add();
    const auto game = [&](const char *away, const char *home, const QDate &day) {
        return b.Game().Season(ids.nfl).Teams(QString::fromLatin1(away), QString::fromLatin1(home)).On(day)
            .At(QStringLiteral("7:30 PM")).Add();
    };
    ids.fourMoves = game("Dallas", "Miami", QDate(2026, 12, 14));
    ids.threeMoves = game("Chicago", "Green Bay", QDate(2026, 12, 15));
    ids.oneMove = game("Denver", "Utah", QDate(2026, 12, 16));
    ids.noMoves = game("Boston", "New York", QDate(2026, 12, 20));
    ids.nextDay = game("Tampa", "Atlanta", QDate(2026, 12, 21));
    // Five moves, of which the four newest show; moves of another period do not.
    for (int hour = 1; hour <= 5; ++hour)
        AddMove(b, ids.nfl, ids.fourMoves, 0, hour, QStringLiteral("-%1").arg(hour));
    // The latest move of the game but in period 1: if periods were mixed, "-9" would lead the full
    // game's list.
    AddMove(b, ids.nfl, ids.fourMoves, 1, 9, QStringLiteral("-9"));
    for (int hour = 1; hour <= 3; ++hour)
        AddMove(b, ids.nfl, ids.threeMoves, 0, hour, QStringLiteral("+%1").arg(hour));
    // Stands under period 1 only, matching the period of the wager on this game.
    AddMove(b, ids.nfl, ids.oneMove, 1, 1, QStringLiteral("-1.5"));

    const QString spread = QStringLiteral("+3.5"), vig = QStringLiteral("-110");
    // The counts differ on purpose of order: three on Dallas, two on the Chicago game's Over, one
    // on each other side.
    for (int i = 0; i < 3; ++i)
        b.Wager().Pick(ids.fourMoves).Spread(Side::Away, spread, vig).Add();
    // A wager already lost still counts in the report.
    b.Wager().Pick(ids.fourMoves).MoneyLine(Side::Home, QStringLiteral("-170")).Lost().Add();
    for (int i = 0; i < 2; ++i)
        b.Wager().Pick(ids.threeMoves).Total(TotalSide::Over, QStringLiteral("45.5"), vig).Add();
    b.Wager().Period(1).Pick(ids.oneMove).MoneyLine(Side::Away, QStringLiteral("+120")).Add();
    b.Wager().Pick(ids.noMoves).MoneyLine(Side::Away, QStringLiteral("+120")).Add();
    b.Wager().Pick(ids.nextDay).MoneyLine(Side::Away, QStringLiteral("+120")).Add();
    // One parlay with two picks on the same game gives two rows under its own bet type, Dallas and
    // Over, and adds nothing to the straight counts.
    b.Wager().Bet(ids.parlay).Pick(ids.fourMoves).Spread(Side::Away, spread, vig)
        .Pick(ids.fourMoves).Total(TotalSide::Over, QStringLiteral("45.5"), vig).Add();
    return ids;
}

} // namespace Corbalt::Reports::HotGame::TestBook
