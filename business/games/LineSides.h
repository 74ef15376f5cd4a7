#pragma once

#include <QString>

#include <optional>

// The one rule for reading a game's spread from either side. LinesOdds.Line holds the home
// team's spread; the away team's spread is its negation. A pick's Line holds the spread as the
// picked team took it, with that team's sign. Validation, grading, tickets and downloads all go
// through these functions, so the sides can never be read two ways.
namespace Corbalt::LineSides {

// The spread of one side from the home team's spread: the home side takes it as it stands, the
// away side with the sign turned ("-3.5" gives "+3.5", "7" gives "-7", "0" stays "0"). Texts
// that are no signed number ("PICK", "OFF", "", futures odds "5/2") are the same for both sides
// and come back trimmed.
QString SideSpread(const QString &homeLine, bool bAwaySide);

// The spread of the team lTeamID in a game whose away team is lAwayTeamID.
QString TeamSpread(const QString &homeLine, qint32 lTeamID, qint32 lAwayTeamID);

// The number a spread text stands for: "PICK" (any case) is 0, "+3.5" and "3.5" are 3.5; nullopt
// for "OFF", an empty text or anything that is no plain signed number.
std::optional<double> SpreadValue(const QString &spread);

// Whether two spreads taken from the same side are the same: numbers by value ("+3.5" is "3.5",
// "PICK" is "0"), anything else by its trimmed text without regard to case.
bool SameSpread(const QString &a, const QString &b);

} // namespace Corbalt::LineSides
