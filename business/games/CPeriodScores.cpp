/*
 * Reads, checks and saves the score row of one game in one half, chosen by the game and period set
 * on the object. A read makes an item even for a half with no stored row, marked as an addition,
 * so there is something to fill in. Saving compares the row now stored with what was read, and one
 * conflict keeps the whole save from being committed. WriteResult does a similar guarded write for
 * callers that hold plain values instead of items. The read mark kept from the last load ties a
 * save to the state its items were read in.
 */
#include "business/games/CPeriodScores.h"

#include "business/datacore/FieldLoader.h"
#include "business/datacore/WriteGuard.h"
#include "business/datacore/modCorbalt.h"
#include "business/games/SavedFields.h"
#include "common/Conversion.h"
#include "common/CorbaltError.h"
#include "common/Variant.h"
#include "platform/recordset/Command.h"
#include "platform/recordset/Connection.h"
#include "platform/recordset/Recordset.h"

namespace Corbalt {

using namespace Platform;

namespace {

const FieldTypeRules kPeriodRules{false, false, true};

// The flags need telling apart from the scores because a blank flag is stored as 0 and a blank
// score as Null, and because the conflict messages show them differently.
bool isPeriodFlag(const QString &name)
{
    return name.compare(QLatin1String("Postponed"), Qt::CaseInsensitive) == 0
        || name.compare(QLatin1String("IgnoreWeb"), Qt::CaseInsensitive) == 0;
}

// The value written for a score or flag field: flags 0 and scores Null when blank.
QVariant periodValue(const CField &field)
{
    const QString text = Variant::TrimmedText(field.Value());
    if (text.isEmpty())
        return isPeriodFlag(field.Name()) ? QVariant(0) : Variant::Null();
    // The cast would cut off a fraction; Save runs ValidatePeriodScores before it writes, and that
    // refuses a score that is not a whole number.
    return static_cast<int>(Conv::Val(text));
}

// The columns a user edits; the key, the game and the period are the row's own.
bool isEditedColumn(const QString &name)
{
    // Write uses this list both to find the user's changes and to choose what is compared with the
    // stored row, so a column added here is neither saved nor checked for conflicts.
    for (const char *own : {"PeriodScoreID", "ScheduleID", "Period"}) {
        if (name.compare(QLatin1String(own), Qt::CaseInsensitive) == 0)
            return false;
    }
    return true;
}

QString halfName(qint16 period)
{
    switch (period) {
    case 1:
        return QStringLiteral("1st half");
    case 2:
        return QStringLiteral("2nd half");
    default:
        return QStringLiteral("Period %1").arg(period);
    }
}

} // namespace

// "AwayScore" in period 1 gives "1st half away score"; a column without a wording of its own keeps
// its name after the half.
QString CPeriodScores::Caption(const QString &column, qint16 period)
{
    QString what = column;
    if (column.compare(QLatin1String("AwayScore"), Qt::CaseInsensitive) == 0)
        what = QStringLiteral("away score");
    else if (column.compare(QLatin1String("HomeScore"), Qt::CaseInsensitive) == 0)
        what = QStringLiteral("home score");
    else if (column.compare(QLatin1String("Postponed"), Qt::CaseInsensitive) == 0)
        what = QStringLiteral("postponed");
    else if (column.compare(QLatin1String("IgnoreWeb"), Qt::CaseInsensitive) == 0)
        what = QStringLiteral("ignore web");
    return halfName(period) + QLatin1Char(' ') + what;
}

// The stored value is set against the value originally read, not against what the user typed, so
// the message tells what happened on the other computer. An empty list means no conflict.
QStringList CPeriodScores::MovedText(const std::vector<SavedFields::Compared> &row, qint16 period)
{
    QStringList found;
    for (const SavedFields::Compared *moved : SavedFields::MovedByUnit(row, SavedFields::ResultUnits())) {
        const QString name = moved->field->Name();
        found << SavedFields::MovedText(Caption(name, period), SavedFields::Shown(moved->stored, isPeriodFlag(name)),
                                        SavedFields::Shown(moved->field->OriginalValue(), isPeriodFlag(name)));
    }
    return found;
}

QVariant CPeriodScores::WrittenValue(const CField &field) { return periodValue(field); }

CPeriodScores::CPeriodScores(QObject *parent)
    : CCollectionEvents(parent)
{
}

// Items already loaded get the new number in their ScheduleID field as well, but nothing is read
// again: their scores stay those of the earlier load.
void CPeriodScores::SetScheduleID(qint32 lScheduleID)
{
    m_scheduleID = lScheduleID;
    for (auto &item : m_items) {
        if (CField *field = item->Fields().Item(QStringLiteral("ScheduleID")))
            field->SetValue(QString::number(lScheduleID));
    }
}

// With bNoCollection set, this opens m_rstData, tells whether the query gave a row and leaves the
// items alone. Otherwise the items are replaced. False means that the game or period is not set,
// or that the game is not in Schedule; a game without a stored score still returns true.
bool CPeriodScores::GetPeriodScores(bool bNoCollection)
{
    if (m_period == 0 || m_scheduleID == 0)
        return false;
    try {
        // The items a save writes from stand on this read.
        if (!bNoCollection)
            m_readMark.WholeRead(m_connection);
        modCorbalt::NewRecordset(m_rstData, m_connection);
        // The join starts from Schedule, so a game with no stored half still gives one row, with
        // Null in the score columns. The period is passed as a value of its own so that it is
        // filled in on such a row too.
        m_rstData.Open(QStringLiteral("SELECT P.PeriodScoreID, Sch.ScheduleID, CAST(? AS INTEGER) AS Period, "
                                      "P.AwayScore, P.HomeScore, P.Postponed, P.IgnoreWeb "
                                      "FROM Schedule Sch LEFT JOIN PeriodScore P "
                                      "ON Sch.ScheduleID = P.ScheduleID AND P.Period = ? "
                                      "WHERE Sch.ScheduleID = ?"),
                       m_connection, QVariantList{int(m_period), int(m_period), m_scheduleID});
        if (bNoCollection)
            return !(m_rstData.IsBOF() && m_rstData.IsEOF());
        m_items.Clear();
        if (m_rstData.IsEOF())
            return false;
        // Rows without a stored key count down from -99, then -100. The sign is what matters:
        // LoadPeriodScore takes a negative key for a row to be added and ignores 0.
        qint16 nextTemporary = -99;
        while (!m_rstData.IsEOF()) {
            const qint32 stored = static_cast<qint32>(Conv::Val(Variant::Text(m_rstData.Value(QStringLiteral("PeriodScoreID")))));
            LoadPeriodScore(m_rstData, stored != 0 ? stored : nextTemporary--);
            m_rstData.MoveNext();
        }
        // The loop ran to the end, so the recordset is set back to its first row for whoever reads
        // it next.
        m_rstData.MoveFirst();
        return true;
    } catch (const CorbaltError &e) {
        m_errors.append(e.Description());
        m_rstData = Recordset();
        throw CorbaltError(modCorbalt::kReadFailed, QStringLiteral("Get Period Scores"), e.Description());
    }
}

// The values must be bound in the order of the text: the period, those in joins, the period again,
// then those in condition. The sort keeps the rows of one game together, which LoadFrom relies on.
QString CPeriodScores::ManyGamesSql(const QString &joins, const QString &condition)
{
    return QStringLiteral("SELECT P.PeriodScoreID, S.ScheduleID, CAST(? AS INTEGER) AS Period, P.AwayScore, "
                          "P.HomeScore, P.Postponed, P.IgnoreWeb FROM Schedule S ")
        + joins + QStringLiteral(" LEFT JOIN PeriodScore P ON S.ScheduleID = P.ScheduleID AND P.Period = ? WHERE ")
        + condition + QStringLiteral(" ORDER BY S.ScheduleID, P.PeriodScoreID");
}

// Takes the rows of this game from the current position and stops at the first row of another.
// With rows for games 12, 12 and 15 and this object set to 12, two are read and the cursor is left
// on 15 for the next object. Objects must therefore be filled in ScheduleID order, with the game
// and period set beforehand. If the cursor stands on another game, the items end up empty and the
// cursor doesn't move.
void CPeriodScores::LoadFrom(Platform::Recordset &rows, const WriteGuard::Mark &readMark)
{
    m_readMark = readMark;
    m_items.Clear();
    qint16 nextTemporary = -99;
    const auto gameOf = [&rows] { return static_cast<qint32>(Conv::Val(Variant::Text(rows.Value(QStringLiteral("ScheduleID"))))); };
    while (!rows.IsEOF() && gameOf() == m_scheduleID) {
        const qint32 stored = static_cast<qint32>(Conv::Val(Variant::Text(rows.Value(QStringLiteral("PeriodScoreID")))));
        LoadPeriodScore(rows, stored != 0 ? stored : nextTemporary--);
        rows.MoveNext();
    }
}

void CPeriodScores::LoadPeriodScore(const Platform::Recordset &rst, qint32 key)
{
    if (key == 0)
        return;
    auto item = std::make_shared<CPeriodScore>();
    LoadFields(item->Fields(), rst, kPeriodRules, QStringLiteral("PeriodScoreID"), key);
    item->SetActiveConnection(m_connection);
    // Write reads this state to choose between looking up the row by its key and looking it up by
    // game and period.
    item->SetState(key >= 0 ? kEditInProgress : kEditAdd);
    const QString itemKey = QString::number(m_period);
    // The key is the period, so the collection holds one item at most; should a second row come
    // for the same half, it takes the place of the first.
    m_items.Remove(itemKey);
    m_items.Add(item, itemKey);
}

bool CPeriodScores::DataChanged()
{
    bool changed = false;
    for (const auto &item : m_items) {
        for (const auto &field : item->Fields()) {
            if (field->Name().compare(QStringLiteral("PeriodScoreID"), Qt::CaseInsensitive) == 0)
                continue;
            // Numbers are compared by value, so "07" against a stored 7 is no change, whereas
            // CPeriodScore::DataChanged compares the text and would report one.
            const bool numeric = field->DataType() == VarType::Integer || field->DataType() == VarType::Double;
            const bool differs = numeric
                ? Conv::Val(Variant::TrimmedText(field->Value())) != Conv::Val(Variant::TrimmedText(field->OriginalValue()))
                : Variant::TrimmedText(field->Value()) != Variant::TrimmedText(field->OriginalValue());
            if (differs) {
                changed = true;
                // This leaves the loop over the fields; the remaining items are still looked at,
                // and RecordChanged is raised once at the end.
                break;
            }
        }
    }
    if (changed)
        Q_EMIT RecordChanged();
    return changed;
}

bool CPeriodScores::ValidatePeriodScores()
{
    m_errors.clear();
    bool valid = true;
    // The call stands before the && so that it runs for each item even after one has failed. The
    // messages stay in the items' own error lists.
    for (auto &item : m_items)
        valid = item->ValidatePeriodScore() && valid;
    if (!valid)
        Q_EMIT RecordInvalid();
    return valid;
}

// Returns false if a listener cancels or the scores are not valid, and throws if the write is
// refused or fails. The right is checked and the game held before a row is read for comparison, so
// the comparison and the write happen under the same hold.
bool CPeriodScores::Save()
{
    // A screen read before a restore hears of the restore before any rule or question of the save.
    WriteGuard::RefuseIfRestored(m_connection, QStringLiteral("Save Period Scores"), m_readMark);
    short cancel = 0;
    Q_EMIT BeforeRecordSave(cancel);
    if (cancel != 0)
        return false;
    if (!ValidatePeriodScores())
        return false;
    const QString source = QStringLiteral("Save Period Scores");
    try {
        BookWrite write(m_connection, source, m_readMark);
        WriteGuard::RequireRight(m_connection, source, WriteGuard::kUpdateScoresRight);
        // Every write of a game's results holds the game first (as the scores screen's save does).
        SavedFields::HoldGames(m_connection, source, {m_scheduleID});
        QStringList moved;
        const int written = Write(moved);
        // Write goes through the items before reporting, so the message covers the conflicts
        // together. Throwing here passes Commit by, so a row written in the same run is not
        // committed either.
        if (!moved.isEmpty())
            throw CorbaltError(kScoreMoved, source,
                               SavedFields::GamesMovedText({SavedFields::Block(
                                   SavedFields::GameTitle(m_connection, m_scheduleID), moved)}));
        write.Commit();
        // After a write the items still carry the old originals, and a new row its temporary key;
        // without this read the next save would compare against outdated values.
        if (written > 0)
            ReadAgain();
    } catch (const CorbaltError &e) {
        m_errors.append(e.Description());
        // The guard's refusal keeps its number, as every write tells it.
        const bool kept = e.Number() == kScoreMoved || e.Number() == WriteGuard::kWriteRefused;
        throw CorbaltError(kept ? e.Number() : modCorbalt::kSaveFailed, source, e.Description());
    }
    Q_EMIT RecordSaveComplete();
    return true;
}

// Returns the number of rows written and adds a line to moved for each conflict. It commits
// nothing itself; Save does that, and only when moved is empty.
int CPeriodScores::Write(QStringList &moved)
{
    const QString source = QStringLiteral("Save Period Scores");
    int written = 0;
    for (auto &item : m_items) {
        CFields &fields = item->Fields();
        // Only what a user changed is written; another computer's value of the rest stays.
        QList<const CField *> changed;
        for (const auto &field : fields) {
            if (isEditedColumn(field->Name()) && SavedFields::Changed(*field))
                changed.append(field.get());
        }
        if (changed.isEmpty())
            continue;
        // The whole set of edited columns goes into the comparison, but only a changed one carries
        // the value about to be written; the others carry nullopt.
        const auto movedFields = [&](const Recordset &stored) {
            std::vector<SavedFields::Compared> row;
            for (const auto &field : fields) {
                if (isEditedColumn(field->Name()))
                    row.push_back({field.get(), stored.Value(field->Name()),
                                   changed.contains(field.get()) ? std::optional(periodValue(*field)) : std::nullopt});
            }
            return MovedText(row, m_period);
        };
        // A half read without a row may have got one on another computer since: it is that row
        // the save compares and writes.
        const bool readStored = item->State() != kEditAdd;
        const QString select = readStored ? QStringLiteral("SELECT * FROM PeriodScore WHERE PeriodScoreID = ?")
                                          : QStringLiteral("SELECT * FROM PeriodScore WHERE ScheduleID = ? AND Period = ?");
        // The key has to match the placeholders of the select chosen above, and both are used
        // again for the second read after a Moved outcome.
        const QVariantList key = readStored ? QVariantList{static_cast<qint32>(Conv::Val(Variant::Text(
                                                  fields.Item(QStringLiteral("PeriodScoreID"))->Value())))}
                                            : QVariantList{m_scheduleID, int(m_period)};
        Recordset rst;
        SavedFields::ReadHeld(rst, m_connection, source, select, key);
        const bool isNew = rst.IsEOF();
        // The half was stored when it was read and is gone now. It is reported rather than
        // inserted again, which would undo the removal.
        if (isNew && readStored) {
            moved << QStringLiteral("the %1 score is no longer stored; another computer removed it").arg(halfName(m_period));
            continue;
        }
        if (!isNew) {
            if (const QStringList found = movedFields(rst); !found.isEmpty()) {
                moved << found;
                continue;
            }
        } else {
            // The game and the period are not edited columns, so the loop below would not fill
            // them; a new row needs them set here.
            rst.AddNew();
            rst.SetValue(QStringLiteral("ScheduleID"), m_scheduleID);
            rst.SetValue(QStringLiteral("Period"), int(m_period));
        }
        for (const CField *field : std::as_const(changed))
            rst.SetValue(field->Name(), periodValue(*field));
        const SavedFields::RowWrite outcome = SavedFields::WriteRow(rst, m_connection, isNew);
        // No row was there at the read above, but one for the same half was stored before this
        // insert.
        if (outcome == SavedFields::RowWrite::Duplicate) {
            moved << QStringLiteral("a %1 score was entered for this game on another computer").arg(halfName(m_period));
            continue;
        }
        if (outcome == SavedFields::RowWrite::Moved) {
            // Written on another computer between the read above and this write.
            Recordset now;
            now.Open(select, m_connection, key);
            QStringList found = now.IsEOF() ? QStringList() : movedFields(now);
            // The row may be gone, or may show no difference by now. A line is added all the same,
            // because Save takes an empty list as success and would commit.
            if (found.isEmpty())
                found << QStringLiteral("the %1 score was changed on another computer while this one saved it")
                             .arg(halfName(m_period));
            moved << found;
            continue;
        }
        ++written;
    }
    return written;
}

// An empty list means the result was stored; otherwise the list tells what is stored now. With
// read given the row is updated, without it one is inserted. The result must hold away score, home
// score and postponed in that order, since they are bound by position.
QStringList CPeriodScores::WriteResult(const Platform::Connection &connection, const QString &source,
                                       qint32 scheduleID, qint16 period, const QVariantList &result,
                                       const std::optional<StoredResult> &read, const MovedOf &movedOf,
                                       const QString &changed)
{
    // Both statements name the three results first, then the game and the period, so one list
    // serves both; the update adds the values read.
    const QVariantList values = result + QVariantList{scheduleID, int(period)};
    bool written = false;
    if (read) {
        // The row is updated if it still holds the values read. IS NOT DISTINCT FROM counts two
        // Nulls as equal; with a plain = a half read without scores would not match. No row
        // updated means that it changed or is gone.
        written = Command(connection).Execute(
                      QStringLiteral("UPDATE PeriodScore SET AwayScore = ?, HomeScore = ?, Postponed = ? "
                                     "WHERE ScheduleID = ? AND Period = ? AND PeriodScoreID = ? "
                                     "AND AwayScore IS NOT DISTINCT FROM ? AND HomeScore IS NOT DISTINCT FROM ? "
                                     "AND Postponed IS NOT DISTINCT FROM ?"),
                      values + QVariantList{read->periodScoreID, read->awayScore, read->homeScore, read->postponed},
                      source)
            > 0;
    } else {
        // A duplicate is an expected outcome here, so the insert is a part of its own: the
        // violation is swallowed below and the connection goes on to read the stored row.
        BookWritePart insert(connection, source);
        try {
            Command(connection).Execute(QStringLiteral("INSERT INTO PeriodScore (AwayScore, HomeScore, Postponed, "
                                                       "ScheduleID, Period, IgnoreWeb) VALUES (?, ?, ?, ?, ?, 0)"),
                                        values, source);
            insert.Commit();
            written = true;
        } catch (const CorbaltError &e) {
            const auto *database = dynamic_cast<const DatabaseError *>(&e);
            // Other errors, such as a lost connection, are no conflict and go on to the caller.
            if (!database || database->kind() != DatabaseError::Kind::UniqueViolation)
                throw;
        }
    }
    if (written)
        return {};
    // Stored on another computer between the read and this write: what it is now.
    Recordset now;
    now.Open(QStringLiteral("SELECT AwayScore, HomeScore, Postponed FROM PeriodScore WHERE ScheduleID = ? AND Period = ?"),
             connection, QVariantList{scheduleID, int(period)});
    QStringList fields;
    if (!now.IsEOF())
        fields = movedOf([&now](const QString &column) { return now.Value(column); });
    // The caller knows a failed write by a list that is not empty, so the general text stands in
    // when no field differs.
    if (fields.isEmpty())
        fields << changed;
    return fields;
}

void CPeriodScores::ReadAgain()
{
    if (m_period == 0 || m_scheduleID == 0 || m_items.Count() == 0)
        return;
    // GetPeriodScores opens m_rstData anew, so the earlier recordset is held aside and put back:
    // the save renews the items and their mark, not the recordset.
    const Recordset kept = m_rstData;
    GetPeriodScores(false);
    m_rstData = kept;
}

// Drops the items but leaves the game, the period, the recordset and the read mark as they are.
// The result is false in either case, whether there were items or not.
bool CPeriodScores::Clear()
{
    m_items.Clear();
    return false;
}

// Returns null when nothing is found. The collection keeps the item, so the pointer should not be
// held across a read, a Clear or a Save, which can replace the items.
CPeriodScore *CPeriodScores::Item(const QVariant &vIndex)
{
    auto *item = m_items.FindItem(vIndex);
    return item ? item->get() : nullptr;
}

} // namespace Corbalt
