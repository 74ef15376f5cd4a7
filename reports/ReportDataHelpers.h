#pragma once

// Data routines that several reports share: whether any player has an overpayment, the vig of a
// wager's player, Eastern game times in the computer's zone, and date-range parameters.

#include "platform/recordset/Connection.h"

#include <QDate>
#include <QString>
#include <QVariant>

#include <optional>

namespace Corbalt::Reports {

// Whether at least one player has a non-zero overpayment. Any failure gives false.
bool CountOverpayments(const Platform::Connection &connection);

// The parlay vig (a bet type containing "parlay") or reverse vig ("reverse") of the wager's
// player, into sVig, when that text is not empty: then true. A wager id of 0 or less or an empty
// bet type asks nothing. Any failure gives false and leaves sVig as it was.
bool GetWagerVig(const Platform::Connection &connection, qint32 lWagerID, const QString &sBetType, QString &sVig);

// A game's date and time: a time ending in "ET" (either case) is converted from Eastern time to
// the computer's zone, as "MM/dd/yyyy h:mm AM"; any other, or one that cannot be converted,
// comes back as it is, trimmed. The two parts are joined by one blank.
QString FromEasternTime(const QString &sDate, const QString &sTime);

// The two sides of a date-range parameter ("start,end") as texts, before any date is read;
// an open side is nullopt. Empty text or "," is no range; a leading comma names the end alone
// and a trailing one the start alone (every comma removed); otherwise the texts before and
// after the first comma (further commas stay in the end). A text without a comma throws
// CorbaltError 99 "Could not set parameters.". The reporting program's date boxes show the
// sides through it, and GetDateRange reads them.
struct DateRangeSides
{
    std::optional<QString> start;
    std::optional<QString> end;
};
DateRangeSides SplitDateRange(const QString &range);

// Reads a date-range parameter ("start,end", either side may be empty; empty or "," for no
// range) into dStart and dEnd, 1/1/1900 and 12/31/2100 standing for an open side. Dates are
// M/d/yyyy whatever the locale. A text that is not such a range throws CorbaltError 99
// "Could not set parameters."; dStart and dEnd then hold what was set before.
void GetDateRange(const QVariant &parameter, QDate &dStart, QDate &dEnd);

} // namespace Corbalt::Reports
