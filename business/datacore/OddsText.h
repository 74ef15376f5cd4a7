#pragma once

#include <QString>

// The checks of the odds and line texts a user types: vigs, fractional odds, money lines, point
// spreads and totals. Plain functions over the text, so that the manager, the sports, the custom
// bets and the lines all judge a text the same way without reading the book. Each answers whether
// the text is valid; on a refusal sMsg gets the message to show, and a valid text leaves it as it was.
namespace Corbalt::OddsText {

// "EVEN" (any case, no blanks around it) or a signed whole number ("-110", "+105").
bool ValidVig(const QString &sVig, QString &sMsg);
// Fractional odds "a/b" of whole numbers ("2/1", "5/2"); blanks around the text and either
// number are allowed.
bool ValidFractionalOdds(const QString &sOdds, QString &sMsg);
// "OFF", "EVEN" or a number of digits, '.', '+' and '-' that reads whole in the C locale.
bool ValidMoneyLine(const QString &sMoneyLine, QString &sMsg);
// "OFF", "PICK" or a number as for a money line.
bool ValidPointSpread(const QString &sLine, QString &sMsg);
// "OFF" or a number of digits and '.' that is not below 0.
bool ValidOverUnder(const QString &sOverUnder, QString &sMsg);

} // namespace Corbalt::OddsText
