#pragma once

#include "business/datacore/CField.h"
#include "platform/recordset/Connection.h"
#include "platform/recordset/Recordset.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>

// What the saves of games, scores and lines share: which fields a screen changed since it read
// them, whether a stored value moved since then, and how a refusal names what moved.
namespace Corbalt::SavedFields {

// Two values of a field as a save compares them: a score as text (a blank score is no 0), any
// other number by value (a blank flag is 0), a date by its day, a text without blanks around it.
bool Same(const CField &field, const QVariant &a, const QVariant &b);
// The field differs from what was read.
inline bool Changed(const CField &field) { return !Same(field, field.Value(), field.OriginalValue()); }
// A stored value moved since the screen read it, to something other than what the save writes.
inline bool Moved(const CField &field, const QVariant &stored, const QVariant &written)
{
    return !Same(field, stored, field.OriginalValue()) && !Same(field, stored, written);
}
// The day a date field's value names (a stored date, "12/14/2026" or an ISO text).
QDate DayOf(const QVariant &value);

// How a save's write of one row ended.
enum class RowWrite
{
    Written,
    Duplicate, // a new row the unique key refused: another computer's first row came in between
    Moved,     // the stored row no longer held what the save read (another computer's write)
};
// Writes the current row of rst inside the caller's BookWrite (outside one it refuses); a new
// row in a savepoint of its own, so that the save goes on to list every refusal. Any other
// failure raises.
RowWrite WriteRow(Platform::Recordset &rst, const Platform::Connection &connection, bool isNew);

// A value as a refusal shows it: "blank", a date as MM/dd/yyyy, a flag as yes or no.
QString Shown(const QVariant &value, bool flag = false);
// "<caption> is now <stored> (this screen read <read>)", both as Shown.
QString MovedText(const QString &caption, const QString &stored, const QString &read);
// One "   * " line per field.
QString Bullets(const QStringList &fields);
// One block of a refusal: the title on its line, then the fields' Bullets.
QString Block(const QString &title, const QStringList &fields);

// A game as a refusal names it, read from the book: "Away @ Home, MM/dd/yyyy" (a proposition
// by its entity); "game <key>" when it is not stored.
QString GameTitle(const Platform::Connection &connection, qint32 scheduleID);
// The refusal of a save of games or scores: what moved, game by game (Block), and what to do.
QString GamesMovedText(const QStringList &blocks);

} // namespace Corbalt::SavedFields
