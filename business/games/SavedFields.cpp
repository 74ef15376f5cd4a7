/*
 * Helps a save of game rows notice what another computer stored after the screen read them.
 * HoldGames and ReadHeld go through BookWrite to hold and read the rows, MovedByUnit compares the
 * stored values with those read and those about to be written, and WriteRow writes one row and
 * reports how it ended. The remaining functions word the conflicts for the user, from a single
 * value up to the whole message. HoldGames and WriteRow need the caller's BookWrite to be under
 * way.
 */
#include "business/games/SavedFields.h"

#include "business/datacore/WriteGuard.h"
#include "common/Conversion.h"
#include "common/CorbaltError.h"
#include "common/LineBreak.h"
#include "common/Variant.h"
#include "platform/recordset/BulkRows.h"
#include "platform/recordset/RowReader.h"

#include <QHash>

#include <optional>

namespace Corbalt::SavedFields {

namespace {

bool isScoreColumn(const QString &name)
{
    return name.compare(QLatin1String("AwayScore"), Qt::CaseInsensitive) == 0
        || name.compare(QLatin1String("HomeScore"), Qt::CaseInsensitive) == 0;
}

} // namespace

QDate DayOf(const QVariant &value)
{
    if (value.typeId() == QMetaType::QDate)
        return value.toDate();
    if (value.typeId() == QMetaType::QDateTime)
        return value.toDateTime().date();
    const QString text = Variant::TrimmedText(value);
    // Blank or unreadable text gives a null QDate, which callers test with isValid.
    return !text.isEmpty() && Conv::IsDate(text) ? Conv::DateValue(text) : QDate();
}

bool Same(const CField &field, const QVariant &a, const QVariant &b)
{
    const QString first = Variant::TrimmedText(a);
    const QString second = Variant::TrimmedText(b);
    // Scores are compared as text before the type is looked at, so a blank score differs from "0".
    if (isScoreColumn(field.Name()))
        return first == second;
    switch (field.DataType()) {
    case VarType::Integer:
    case VarType::Double:
        return Conv::Val(first) == Conv::Val(second);
    case VarType::Date:
        // Only the day counts: a different time of day is no change, and two values without a
        // readable date are the same.
        return DayOf(a) == DayOf(b);
    default:
        return first == second;
    }
}

// All result columns form one unit, so a save that writes AwayScore also conflicts with a
// HomeScore changed elsewhere.
const Units &ResultUnits()
{
    static const Units units{
        {QStringLiteral("AwayScore"), QStringLiteral("HomeScore"), QStringLiteral("Postponed"),
         QStringLiteral("NotRegGame"), QStringLiteral("PropWinner")}};
    return units;
}

// Spread, total and money line are separate units: writing OverUnder does not conflict with a Line
// that moved, but writing VigLineHome does.
const Units &PriceUnits()
{
    static const Units units{
        {QStringLiteral("Line"), QStringLiteral("VigLineAway"), QStringLiteral("VigLineHome")},
        {QStringLiteral("OverUnder"), QStringLiteral("VigOver"), QStringLiteral("VigUnder")},
        {QStringLiteral("MoneyLineAway"), QStringLiteral("MoneyLineHome")}};
    return units;
}

// Returns the columns that changed since the read, but only in units this save writes into and
// whose stored values differ from what the save would leave. The pointers refer to elements of
// row, so row must outlive the result and not be resized meanwhile.
std::vector<const Compared *> MovedByUnit(const std::vector<Compared> &row, const Units &units)
{
    // The unit of a column: its place in units, or a unit of its own after them.
    const auto unitOf = [&units](const Compared &column, qsizetype own) {
        for (qsizetype u = 0; u < units.size(); ++u) {
            if (units.at(u).contains(column.field->Name(), Qt::CaseInsensitive))
                return u;
        }
        // A column outside the units gets a number past them, by its own place: with 3 units, the
        // column at index 4 becomes unit 7 and is judged alone.
        return units.size() + own;
    };
    std::vector<qsizetype> unit;
    unit.reserve(row.size());
    for (size_t c = 0; c < row.size(); ++c)
        unit.push_back(unitOf(row[c], static_cast<qsizetype>(c)));
    // Per unit: written into, moved since the read, stored as the save leaves it.
    QHash<qsizetype, bool> written, moved, asLeft;
    for (size_t c = 0; c < row.size(); ++c) {
        const Compared &column = row[c];
        const CField &field = *column.field;
        const QVariant &leaves = column.written ? *column.written : field.OriginalValue();
        written[unit[c]] = written.value(unit[c]) || column.written.has_value();
        moved[unit[c]] = moved.value(unit[c]) || !Same(field, column.stored, field.OriginalValue());
        // The default must be true, as one differing column turns the unit false. If Line was read
        // as -3, is stored as -3.5 and this save also writes -3.5, the unit is as left and nothing
        // is reported, provided its vig columns agree too.
        asLeft[unit[c]] = asLeft.value(unit[c], true) && Same(field, column.stored, leaves);
    }
    std::vector<const Compared *> found;
    for (size_t c = 0; c < row.size(); ++c) {
        const Compared &column = row[c];
        if (written.value(unit[c]) && moved.value(unit[c]) && !asLeft.value(unit[c])
            && !Same(*column.field, column.stored, column.field->OriginalValue()))
            found.push_back(&column);
    }
    return found;
}

void HoldGames(const Platform::Connection &connection, const QString &source, const QList<qint32> &scheduleIDs)
{
    Platform::BulkRows games(connection.Dialect(), {QStringLiteral("INTEGER")});
    for (const qint32 id : scheduleIDs) {
        // IDs of zero or below name no stored game and are dropped. When none remain, the
        // BookWrite is still required, but no rows are held.
        if (id > 0)
            games.Add(id);
    }
    if (games.IsEmpty()) {
        BookWrite::Require(connection, source);
        return;
    }
    // The sort makes saves that share games ask for them in the same order, whatever the order of
    // scheduleIDs.
    BookWrite::Hold(connection, source,
                    QStringLiteral("SELECT S.ScheduleID FROM Schedule S WHERE S.ScheduleID IN (SELECT G.column1 FROM %1) "
                                   "ORDER BY S.ScheduleID")
                        .arg(games.Source(QStringLiteral("G"))),
                    games.Parameters());
}

void ReadHeld(Platform::Recordset &rst, const Platform::Connection &connection, const QString &source,
              const QString &select, const QVariantList &parameters)
{
    rst.Open(BookWrite::Holding(connection, source, select), connection, parameters);
}

// The caller sets the fields of rst first. A refused duplicate and a vanished row come back as
// results; other errors go on to the caller.
RowWrite WriteRow(Platform::Recordset &rst, const Platform::Connection &connection, bool isNew)
{
    const QString source = QStringLiteral("Write Row");
    // Only inside the caller's BookWrite, whose guard has checked the user and the mark.
    BookWrite::Require(connection, source);
    try {
        // The server lets another computer's first row through the look-up before the write
        // until it commits, and then the unique key refuses this one.
        std::optional<BookWritePart> insert;
        // Being declared inside the try, insert is destroyed uncommitted before the handler runs
        // when Update throws. Commit must therefore follow a successful Update.
        if (isNew)
            insert.emplace(connection, source);
        rst.Update();
        if (insert)
            insert->Commit();
        return RowWrite::Written;
    } catch (const CorbaltError &e) {
        const auto *database = dynamic_cast<const Platform::DatabaseError *>(&e);
        if (isNew && database && database->kind() == Platform::DatabaseError::Kind::UniqueViolation)
            return RowWrite::Duplicate;
        // For an existing row only kRowNotFound means Moved; a unique key error there is thrown
        // on, as is any other failure of a new row.
        if (isNew || e.Number() != Platform::kRowNotFound)
            throw;
        return RowWrite::Moved;
    }
}

QString Shown(const QVariant &value, bool flag)
{
    const QString text = value.typeId() == QMetaType::QDate ? value.toDate().toString(QStringLiteral("MM/dd/yyyy"))
                                                            : Variant::TrimmedText(value);
    // A flag is always shown as yes or no, never as "blank".
    if (flag)
        return Conv::Val(text) != 0 ? QStringLiteral("yes") : QStringLiteral("no");
    return text.isEmpty() ? QStringLiteral("blank") : text;
}

QString MovedText(const QString &caption, const QString &stored, const QString &read)
{
    // The three texts go into one arg call, so a "%1" inside a caption or value is not replaced.
    return QStringLiteral("%1 is now %2 (this screen read %3)").arg(caption, stored, read);
}

QString Bullets(const QStringList &fields)
{
    QString lines;
    // Every line ends with a break, the last included; GamesMovedText relies on this, as its join
    // then leaves an empty line between games.
    for (const QString &field : fields)
        lines += QStringLiteral("   * ") + field + kCrLf;
    return lines;
}

QString Block(const QString &title, const QStringList &fields) { return title + kCrLf + Bullets(fields); }

QString GameTitle(const Platform::Connection &connection, qint32 scheduleID)
{
    Platform::RowReader row;
    // The left joins keep a game whose team rows are missing, so its date can still be shown.
    row.Open(QStringLiteral("SELECT A.Team, H.Team, S.GameDate FROM Schedule S LEFT JOIN Team A ON A.TeamID = S.AwayTeamID "
                            "LEFT JOIN Team H ON H.TeamID = S.HomeTeamID WHERE S.ScheduleID = ?"),
             connection, QVariantList{scheduleID});
    if (!row.Next())
        return QStringLiteral("game %1").arg(scheduleID);
    const QString away = Variant::TrimmedText(row.Value(0));
    const QString home = Variant::TrimmedText(row.Value(1));
    const QDate day = DayOf(row.Value(2));
    const QString teams = home.isEmpty() ? away : away + QStringLiteral(" @ ") + home;
    return day.isValid() ? teams + QStringLiteral(", ") + day.toString(QStringLiteral("MM/dd/yyyy")) : teams;
}

QString GamesMovedText(const QStringList &blocks)
{
    return QStringLiteral("Games or scores were changed on another computer after this screen read them, so nothing "
                          "was saved:")
        + kCrLf + kCrLf + blocks.join(kCrLf) + kCrLf
        + QStringLiteral("Read them again to see them as they are stored now (Undo reads them again), then enter your "
                         "changes once more and save.");
}

} // namespace Corbalt::SavedFields
