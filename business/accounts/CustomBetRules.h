#pragma once

#include <QString>

// The rules of a custom bet that need no database: the description the book shows, the odds,
// points and wager-amount checks and the stored form of the odds.
namespace Corbalt::CustomBetRules {

// The number a text starts with, as free text reads: "3 teams" is 3, "abc" and "" are 0.
double NumberOf(const QString &text);

// The name every list, ticket and import shows, from the bet type and the Teams and Points texts
// as they were typed (so "6.5" stays "6.5" whatever the column's scale).
QString Description(const QString &betType, const QString &teams, const QString &points);

// Parlays take fractional odds; teasers and the fixed entries money-line or fractional odds;
// the other kinds are not checked.
bool ValidateOdds(const QString &odds, const QString &betType, QString &message);
// Odds as stored: capitals, and a "+" before a money line that has no sign ("125" is "+125").
// "OFF" is a word, not a number, and stays as it is.
QString StoredOdds(const QString &odds);

// Teaser points (at least 0.5); over/under points may be left out.
bool ValidatePoints(const QString &points, bool overUnder, QString &message);

// Whole amounts other than 0, separated by commas ("25, 50, 75"); empty allows any amount.
bool ValidateWagerAmts(const QString &amounts, QString &message);

// The refusal of a deletion that would leave a gap in the kind's numbers of teams.
QString DeletionRefusal(const QString &betType);

} // namespace Corbalt::CustomBetRules
