/*
 * Turns record values into the flags and texts shown on score rows and printed games, and works
 * out the scroll range of a page of rows. No function here keeps state or touches a widget, so
 * each result depends on the arguments alone.
 */
#include "app/scores/ScoresLayout.h"

#include "common/Conversion.h"
#include "common/Variant.h"

#include <algorithm>

namespace Corbalt::Scores {

qint16 ScoreFlag(const QVariant &value)
{
    const QString text = Variant::TrimmedText(value);
    if (text.isEmpty())
        return 0;
    // A nonzero number of either sign gives 1: "-1" and "2" both come back as 1, "0" as 0.
    return Conv::Val(text) != 0 ? 1 : 0;
}

QString ScoreText(const QVariant &value)
{
    return Variant::IsNull(value) || Variant::IsEmpty(value) ? QString() : Variant::Text(value);
}

bool AllowsNotRegGame(const QString &seasonText, qint16 period)
{
    return period == 0 && seasonText.contains(QLatin1String("MLB"), Qt::CaseSensitive);
}

BoardScroll BoardScrollOf(int rows, int rowHeight, int outerHeight)
{
    BoardScroll scroll;
    scroll.innerHeight = std::max(rows, 0) * rowHeight;
    // With 35 rows of 810 the content is 28350 high; a window of 8100 leaves barMax at 20250 and
    // barHeight at 8590.
    if (scroll.innerHeight <= outerHeight) {
        scroll.outerHeight = scroll.innerHeight;
        return scroll;
    }
    scroll.outerHeight = outerHeight;
    scroll.barVisible = true;
    scroll.barTop = 290;
    scroll.barMax = scroll.innerHeight - outerHeight;
    scroll.barHeight = outerHeight + 490;
    return scroll;
}

QString DefaultPrompt(int board)
{
    if (board == kBoardGames)
        return QStringLiteral("Update scores.");
    if (board == kBoardPropositions)
        return QStringLiteral("Select winner.");
    return QStringLiteral("Select a season.");
}

PrintedGame PrintedScores(const QVariant &awayScore, const QVariant &homeScore, const QVariant &postponed,
                          const QVariant &notRegGame)
{
    const auto flag = [](const QVariant &value) { return Conv::Val(Variant::Text(value)); };
    PrintedGame printed;
    // Postponed wins: the function returns before either score or the NRG mark is read, leaving
    // homeScore empty.
    if (flag(postponed) == 1) {
        printed.awayScore = QStringLiteral("Postponed");
        return printed;
    }
    printed.awayScore = Variant::TrimmedText(awayScore);
    if (flag(notRegGame) == 1)
        printed.awayScore += QStringLiteral(" (NRG)");
    printed.homeScore = Variant::TrimmedText(homeScore);
    return printed;
}

} // namespace Corbalt::Scores
