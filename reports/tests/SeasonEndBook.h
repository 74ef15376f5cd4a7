#pragma once

// A season's end as a bookmaker makes it: the wagers graded and partly paid, then the season
// deleted as its screen deletes it, which takes the wagers and leaves each player's balance in
// his debit/credit.

#include "reports/tests/ReportTestSupport.h"

#include "business/reference/CSeason.h"
#include "platform/recordset/Command.h"
#include "testing/WagerBookRemover.h"

namespace Corbalt::Reports::Testing {

// Ann won 100 on 110 and lost 50 (50 owed to her), Bob lost 300 and paid 100 (he owes 200), Cid's
// pending wager goes with nothing owed. No wager is left in the book.
inline void EndSeason(SmallBook &book, const Platform::Connection &db)
{
    const int season = book.Season().Sport(SmallBookKeys::kNFL).Year(2025).Add();
    const int game = book.Game().Season(season).Add();
    book.Line().Game(game).Add();
    const int ann = book.Player().Alias(QStringLiteral("Ann")).Add();
    const int bob = book.Player().Alias(QStringLiteral("Bob")).Add();
    const int cid = book.Player().Alias(QStringLiteral("Cid")).Add();
    book.Wager().Player(ann).Amount(QStringLiteral("110")).Pick(game).Spread(Side::Away).Won(QStringLiteral("100")).Add();
    book.Wager().Player(ann).Amount(QStringLiteral("50")).Pick(game).Spread(Side::Home).Lost().Add();
    book.Wager().Player(bob).Amount(QStringLiteral("300")).Pick(game).Spread(Side::Home).Lost()
        .Paid(QStringLiteral("100")).Add();
    book.Wager().Player(cid).Amount(QStringLiteral("20")).Pick(game).Spread(Side::Home).Add();

    WagerBookRemover wagerBook;
    CSeason seasons;
    seasons.SetActiveConnection(db);
    seasons.SetWagerRemover(&wagerBook);
    ASSERT_TRUE(seasons.GetSeasons(0));
    seasons.DeleteQuestion(season, QStringLiteral("Delete?"));
    ASSERT_TRUE(seasons.Delete(season));
    ASSERT_EQ(Platform::Command(db).ExecuteScalar(QStringLiteral("SELECT COUNT(*) FROM Wager")).toInt(), 0);
}

// The groups and balances an account report lists for every player after it (BalanceLines).
inline QStringList SeasonEndLines()
{
    return {QStringLiteral("Player: Ann"), QStringLiteral("Totals For: Ann (0 wagers) = $50.00 To Player *"),
            QStringLiteral("Player: Bob"), QStringLiteral("Totals For: Bob (0 wagers) = $200.00 To Manager *"),
            QStringLiteral("Grand Total For 0 Wagers = $150.00 To Manager *")};
}

} // namespace Corbalt::Reports::Testing
