#pragma once

#include "common/CorbaltError.h"
#include "common/KeyedCollection.h"
#include "platform/recordset/Connection.h"
#include "platform/recordset/Recordset.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

// Shared helpers of the business objects.
namespace Corbalt::modCorbalt {

// Error numbers the business objects raise.
inline constexpr std::uint32_t kSaveFailed = ObjectError(2000);
inline constexpr std::uint32_t kAddFailed = ObjectError(2001);
inline constexpr std::uint32_t kReadFailed = ObjectError(2004);

// Replaces rst by a new, unopened recordset for the connection.
void NewRecordset(Platform::Recordset &rst, const Platform::Connection &oConnection);

// The largest value of a column; table and column names come from code only. A blank name gives
// 0 without a query; a table without rows raises (source "GetID"), as a Null has no number.
qint32 GetMaxID(const QString &sField, const QString &sTable, const Platform::Connection &oConnection);

// The database server's current date and time on either back-end (the one "now" of stamps and
// game-start tests); a fixed test clock wins; any failure gives the computer's clock.
QDateTime GetServerDate(const Platform::Connection &oConnection);
// The same from the server's clock as a statement of the caller's read it (the dialect's
// ServerNowStatement column), with the same fallback to the computer's clock.
QDateTime ServerDateOf(const QVariant &value);

template <typename T>
bool CollectionHasKey(const KeyedCollection<T> &oCollection, const QString &sKey)
{
    return oCollection.HasKey(sKey);
}

// The messages one per line, each "   * " + message + CR LF.
QString ErrorListText(const QStringList &oCollection);

// Whether the connection is the network server's: business objects take the back-end from the
// open connection, never from the settings files, so the two cannot disagree.
bool IsClientServer(const Platform::Connection &oConnection);

// A money line as text: "OFF" and "EVEN" in any case in capitals, a text that reads as 0 (or as
// no number) "EVEN", otherwise "$" after the sign: "+$150", "-$110", "$150".
QString MoneyLineText(const QString &sMoneyLine);

// The number of days of games the lines and picks lists show ("DaysToShow", default 3).
qint16 GetDaysToShow(const Platform::Connection &oConnection);

} // namespace Corbalt::modCorbalt
