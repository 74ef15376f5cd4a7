#pragma once

#include "business/datacore/CField.h"
#include "platform/recordset/Connection.h"
#include "platform/recordset/Recordset.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>
#include <vector>

// What the saves of games, scores and lines share: which fields a screen changed since it read
// them, whether a stored value moved since then, and how a refusal names what moved.
namespace Corbalt::SavedFields {

// Two values of a field as a save compares them: a score as text (a blank score is no 0), any
// other number by value (a blank flag is 0), a date by its day, a text without blanks around it.
bool Same(const CField &field, const QVariant &a, const QVariant &b);
// The field differs from what was read.
inline bool Changed(const CField &field) { return !Same(field, field.Value(), field.OriginalValue()); }

// One column of a stored row as a save compares it: its field (what the screen read is the
// field's original value), the value stored now, and what the save writes into it (none when
// the save leaves it as stored).
struct Compared
{
    const CField *field = nullptr;
    QVariant stored;
    std::optional<QVariant> written;
};
// Columns that hold one fact together, by name: a save that writes any of them stands on all of
// them as read. A column of no unit is a unit of its own.
using Units = QList<QStringList>;
// A period's result: its scores and its marks (a proposition's winner with them).
const Units &ResultUnits();
// A line's prices: a spread with the vigs of its sides, a total with its over and under vigs,
// the two sides of a money line.
const Units &PriceUnits();
// The columns that moved, unit by unit: of each unit the save writes into, whose stored values
// are no longer the ones read, every column that moved; nothing of a unit stored already as the
// save leaves it (what it writes, and what it read of the rest). In the row's order.
std::vector<const Compared *> MovedByUnit(const std::vector<Compared> &row, const Units &units);

// The day a date field's value names (a stored date, "12/14/2026" or an ISO text).
QDate DayOf(const QVariant &value);

// How a save's write of one row ended.
enum class RowWrite
{
    Written,
    Duplicate, // a new row the unique key refused: another computer's first row came in between
    Moved,     // the stored row no longer held what the save read (another computer's write)
};
// Every save of games, their scores or their lines holds the rows of the games it writes first,
// in key order and in one statement, inside its BookWrite: two computers saving the same games
// then take turns (the second reads what the first committed) and never wait on each other in a
// circle. Games not stored yet (key 0 or less) hold nothing.
void HoldGames(const Platform::Connection &connection, const QString &source, const QList<qint32> &scheduleIDs);
// Opens into rst the stored row a save compares with what its screen read, held until the save's
// write ends (BookWrite::Holding): the comparison and the write it guards are one step.
void ReadHeld(Platform::Recordset &rst, const Platform::Connection &connection, const QString &source,
              const QString &select, const QVariantList &parameters);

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
