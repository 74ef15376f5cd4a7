#pragma once

#include <QString>

// The printed vocabulary of a game's time and lines, shared by the wager screen's printouts and
// review and by the pick sheet report: "OFF" and "EVEN", signed spreads, the "$" of a money line,
// "o"/"u" before a total and the vig in brackets. The defaults give the wager screen's forms; the
// pick sheet sets the options it differs in. Texts are the same whatever the computer's locale.
namespace Corbalt::Tickets {

struct LineTextOptions
{
    // Vigs are shown (the manager's "ApplyVig"; the pick sheet's vig parameter).
    bool showVig = false;
    // An empty line, total or vig and a 0 money line show nothing, instead of "OFF", "EVEN"
    // and "()".
    bool blankWhenMissing = false;
    // A positive home spread gets its "+" as an away spread does.
    bool plusOnHomeSpread = false;
    // A money line carries "$" after its sign (a book that prints odds only leaves it out).
    bool dollarSign = true;
};

// The game's date and time texts: a time stored with "ET" is converted from Eastern time to the
// computer's zone, date and time together ("12/15/2026", "1:30 AM"); any other keeps the stored
// date as "mm/dd/yyyy" (a date that does not read as one, as stored) and the trimmed time, or
// "Time: TBD" when there is none.
void FormatGameTime(const QString &sDate, const QString &sTime, QString &sDateText, QString &sTimeText);

// "-$150", "+$130", "$130"; "OFF" and "EVEN" as words; a money line of 0 is "EVEN".
QString FormatMoneyLineText(const QString &sMoneyLine, const LineTextOptions &options = {});

// The stored home spread as sSide ("Away" or "Home", exactly) takes it: the away side reverses
// the sign. "OFF", "PK" and other texts without a number are the same for both sides; an
// unknown side gives "".
QString FormatSpreadText(const QString &sLine, const QString &sSide, const LineTextOptions &options = {});

// The total, trimmed; "OFF" when there is none.
QString FormatTotalText(const QString &sTotal, const LineTextOptions &options = {});

// "(-110)", "(Even)" for even money; "" when vigs are not shown.
QString FormatVigText(const QString &sVig, const LineTextOptions &options = {});

// A spread with the vig of that side right behind it ("+3.5(-110)"); a line that is off, or a
// side that is not known, carries no vig.
QString FormatSpreadWithVig(const QString &sLine, const QString &sSide, const QString &sVig,
                            const LineTextOptions &options = {});

// A total with "o" (sSide "Over") or "u" ("Under") before it as stored and its vig behind it
// ("o45.5(-110)"); an empty or off total stays as it is; another side gives "".
QString FormatTotalWithVig(const QString &sTotal, const QString &sSide, const QString &sVig,
                           const LineTextOptions &options = {});

} // namespace Corbalt::Tickets
