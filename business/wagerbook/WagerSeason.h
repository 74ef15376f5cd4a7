#pragma once

// A wager's season as the lists and reports read it: one reading per wager, however many seasons
// its picks lie in, so that no list shows a wager twice and no total adds it twice. Written out
// here alone (the reports take it without the business library).

#include <QString>

namespace Corbalt::WagerSeason {

// The sport of a wager whose picks lie in seasons of more than one sport.
inline constexpr const char *kMixedSport = "Mixed";

// The window of one wager's rows, for a statement that keeps a row per pick.
inline constexpr const char *kPerWager = " OVER (PARTITION BY W.WagerID)";

namespace Detail {

// The value the wager's picks share, else `otherwise`. MIN and MAX pass over a pick without a
// season, as the joins leave it.
inline QString Shared(const char *key, const char *value, const char *over, const QString &otherwise)
{
    return QStringLiteral("CASE WHEN MIN(%1)%3 = MAX(%1)%3 THEN MIN(%2)%3 WHEN MIN(%1)%3 IS NOT NULL THEN %4 END")
        .arg(QLatin1String(key), QLatin1String(value), QLatin1String(over), otherwise);
}

} // namespace Detail

// SQL expressions over the rows of one wager's picks joined to Season Sea (the pick's season),
// Sport Spt (the season's) and Week WK (the game's), with the wager as W: aggregates of a
// statement grouped by W.WagerID (`over` empty), or the same over kPerWager. A parlay or teaser
// card is a season of its own (SeasonID -99 or -96, year 9999, no sport and no week). Picks in
// one season read its key, year and sport. Picks in several read no season key, the year they
// share (none when the years differ), the sport they share or else kMixedSport, and the week
// they share (none when they differ).
inline QString SeasonID(const char *over = "")
{
    return QStringLiteral("CASE WHEN W.ParlayCard = 1 THEN -99 WHEN W.TeaserCard = 1 THEN -96 ELSE %1 END")
        .arg(Detail::Shared("Sea.SeasonID", "Sea.SeasonID", over, QStringLiteral("NULL")));
}

inline QString Year(const char *over = "")
{
    return QStringLiteral("CASE WHEN W.ParlayCard = 1 OR W.TeaserCard = 1 THEN 9999 ELSE %1 END")
        .arg(Detail::Shared("Sea.Year", "Sea.Year", over, QStringLiteral("NULL")));
}

inline QString Sport(const char *over = "")
{
    // The name is a constant of the program, written into the text as the result names are.
    return QStringLiteral("CASE WHEN W.ParlayCard = 0 AND W.TeaserCard = 0 THEN %1 END")
        .arg(Detail::Shared("Sea.SportID", "Spt.Sport", over,
                            QLatin1Char('\'') + QLatin1String(kMixedSport) + QLatin1Char('\'')));
}

inline QString Week(const char *over = "")
{
    return QStringLiteral("CASE WHEN W.ParlayCard = 0 AND W.TeaserCard = 0 THEN %1 END")
        .arg(Detail::Shared("WK.Week", "WK.Week", over, QStringLiteral("NULL")));
}

} // namespace Corbalt::WagerSeason
