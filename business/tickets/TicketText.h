#pragma once

#include "common/LineBreak.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>

// The text pieces every wager ticket is built from: game date and time, period names, the line
// rules (labels, separators, numbers, money, status lines and bought-points notes), and the pick
// section of if-wagers. Texts are the same whatever the computer's locale: U.S. separators and
// English AM/PM.
namespace Corbalt::Tickets {

// ---- Game date, time and period ---------------------------------------------------------------

// The game's start as a ticket shows it: a time stored with the marker "ET" is Eastern time and
// is shown in the computer's zone ("03/05/2005 6:05 PM" in U.S. Central), through the zone
// database so that an old season follows the rules of its own year; a time without the marker
// keeps the stored forms ("3/5/2005 7:05 PM"). Always the date, one blank and the time.
QString FormatGameDateTime(const QString &sDate, const QString &sTime);
// The moment of a game time stored with the marker "ET", in the computer's zone; invalid when the
// time has no marker or the zone service could not read it.
QDateTime EasternGameMoment(const QString &sDate, const QString &sTime);

// " (1st Half)" for period 1 of the period type Half (any case); empty for the full game and for
// any other period type.
QString FormatPeriodText(qint16 iPeriod, const QString &sPeriodName);

// The full-game value for a period below 1, else the period value; trimmed.
QString SelectPeriodValue(qint16 iPeriod, const QString &sFullGameValue, const QString &sPeriodValue);

// ---- Line rules --------------------------------------------------------------------------------

using Corbalt::kCrLf;
// 50 "=" close the header; 50 macrons (U+00AF) separate picks; 21 underline a proposition.
QString HeaderRule();
QString PickSeparator();
QString PropositionRule();

// A computed spread or total in its shortest decimal form ("3.5", "-7", "0.5"); Signed puts "+"
// before a value above 0.
QString NumberText(double value);
QString SignedNumberText(double value);
// Bought points as a note writes them: no zero before the point (half a point is ".5").
QString BoughtPointsText(double value);
// Money as "$1,234.50" (Dollars) or "1,234.50"; Null gives "".
QString DollarText(const QVariant &value);
QString AmountText(const QVariant &value);

// ---- Ticket query rows -------------------------------------------------------------------------

// One row of a ticket query by column name, as read. Reading a column the row lacks raises: a
// missing column is a fault of the query, never a blank.
class TicketRow
{
public:
    QHash<QString, QVariant> values;

    QVariant Value(const char *column) const;
    bool IsNull(const char *column) const;
    // The value as text, Null as "", trimmed of blanks.
    QString Text(const char *column) const;
    // The decimal number at the start of the text; 0 when there is none.
    double Number(const char *column) const;
    // The text of a value that a printed part cannot do without: Null raises 94 (invalid use of
    // Null), so a ticket never prints a blank where a value belongs.
    QString Required(const char *column) const;
};
using TicketRows = QList<TicketRow>;

// Which of a status line's two forms: a money-line part never shows the not-a-regulation mark.
enum class StatusPart { MoneyLine, SpreadOrTotal };
// The status line of a pick part for the wager's period (number of Period): postponed, final or
// the game's date and time. Ends with CR LF.
QString StatusLine(const TicketRow &row, StatusPart part);
// The note on bought points of a spread or total part (nothing when none were bought).
QString BoughtPointsNote(double boughtPoints, const QString &sPrice, const QString &sAdjusted);
// The note under the picks of a teaser; nothing when the teaser points are not above 0.
QString TeaserNote(double teaserPoints, double totalTeaserPoints);

// The teaser points of a wager's row: Points, and OUPoints (or Points when it is 0) for totals;
// both 0 unless the bet type names a teaser.
struct TeaserPoints
{
    double line = 0;
    double total = 0;
};
TeaserPoints TeaserPointsOf(const TicketRow &row);
// The same rule from the bet type's name and its custom bet's Points and OUPoints.
TeaserPoints TeaserPointsOf(const QString &betType, double points, double ouPoints);

// The pick section of an if-wager: its pick parts in the player's order (by number, parts
// without an order first, equal orders as gathered), each with its score, status and notes.
// iNoActionCount grows by one per part whose result is "No Action". Any failure gives "".
QString FormatOrderedPicks(const TicketRows &rows, double dLinePoints, double dOUPoints, int &iNoActionCount);

} // namespace Corbalt::Tickets
