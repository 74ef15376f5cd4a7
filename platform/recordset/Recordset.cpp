/*
 * Holds the rows of a query in memory, lets them be moved through, filtered, sorted and edited,
 * and writes edits back to one base table. load fills one ColumnStore per column; from then on a
 * row is a slot number, listed in rows as read and in view after filter and sort, with pos an
 * index into view. A read takes the slot's edit when it has one, else the store. SetValue makes
 * the edit, Update or UpdateBatch sends it out by a WritePlan, and accept then appends the written
 * values to the store and drops the edit. The recordset and its Field objects share one
 * RecordsetState, and callbacks registered for a rollback check its generation before they touch
 * it.
 */
#include "platform/recordset/Recordset.h"

#include "platform/recordset/ColumnStore.h"
#include "platform/recordset/FilterConditions.h"
#include "platform/recordset/RecordsetFilter.h"
#include "platform/recordset/Recordset_p.h"
#include "platform/recordset/SqlErrors.h"
#include "platform/recordset/SqlStatements.h"
#include "platform/recordset/SqlValues.h"
#include "platform/recordset/SqliteSteps.h"
#include "platform/recordset/StatementAnalysis.h"
#include "platform/recordset/TransactionGuard.h"

#include "common/Variant.h"

#include <QSet>
#include <QSqlField>
#include <QSqlRecord>

#include <algorithm>
#include <numeric>

namespace Corbalt::Platform {

namespace {

const QString kSource = QStringLiteral("Recordset");

const QString kNoCurrentRecordText = QStringLiteral(
    "Either BOF or EOF is True, or the current record has been deleted. Requested operation requires a current "
    "record.");
const QString kItemNotFoundText =
    QStringLiteral("Item cannot be found in the collection corresponding to the requested name or ordinal.");
const QString kObjectClosedText = QStringLiteral("Operation is not allowed when the object is closed.");
using detail::kConnectionClosedText;
const QString kRowNotFoundText =
    QStringLiteral("Row cannot be located for updating. Some values may have been changed since it was last read.");
const QString kNoBaseTableText = QStringLiteral("Insufficient base table information for updating or refreshing.");

// Declared noreturn, so code after a failed check may count on the condition it tested.
[[noreturn]] void raise(std::uint32_t number, const QString &description)
{
    throw CorbaltError(number, kSource, description);
}

} // namespace

namespace detail {

// AddNew gives Added; SetValue turns Unchanged into Modified and leaves Added as it is; accept and
// revert lead back to Unchanged.
enum class RowStatus : quint8 { Unchanged, Modified, Added };

// The values of an edited or new row. A row unchanged since it was read has none: its values are
// the store's.
struct WritePlan;

struct RowEdit
{
    // The whole row, one value per recordset column, including those nobody changed.
    QList<QVariant> values;
    // Parallel to values: true once SetValue wrote the column, even with an equal value. An insert
    // leaves columns that are not dirty to the table's defaults; an update compares the dirty ones
    // with what was read.
    QList<bool> dirty;
    // The plan whose column rules SetValue converted the values with: values converted by the
    // plan they are written with need no second conversion.
    std::shared_ptr<const WritePlan> rules;
    // Set by the first SetValue. It is separate from rules because rules may rightly be null, when
    // no plan could be made.
    bool rulesKnown = false;
    // Set when a later SetValue found another plan in force, and not cleared while the edit lives;
    // the write then converts every value again.
    bool rulesMixed = false;
};

struct RowSlot
{
    // accept moves this to a newly appended store row and leaves the former one in place, so a
    // rollback can point back to it.
    int stored = -1; // its row in the store, as read or as last written; -1: never written
    RowStatus status = RowStatus::Unchanged;
    std::unique_ptr<RowEdit> edit;
};

struct ColumnInfo
{
    QString name;
    ColumnKind kind = ColumnKind::Unknown;
    int type = 0;
    int definedSize = 0;
    // Points into the connection's catalogue; not owned.
    const CatalogueColumn *catalogued = nullptr; // the stored column it reads, when known
    CatalogueColumn rule;                        // name, kind and size, for the columns without one
};

// How rows reach their base table, made once per recordset and base table.
struct WritePlan
{
    const CatalogueTable *table = nullptr;
    // Holds just the writable columns, whereas targets and quoted have an entry for every
    // recordset column, so the indexes found here can be used in both.
    QList<int> columns;                     // recordset indexes of the table's columns, each once
    QList<const CatalogueColumn *> targets; // per recordset column: the table's column it writes, or null
    QStringList quoted;                     // per recordset column: the target's quoted name
    // Stays -1 when the query does not select the key: inserts still work, while updates and
    // deletes are refused by keyOf.
    int keyIndex = -1;                      // recordset index of the key column
    QString quotedTable;
    QString quotedKey;

    // Statement texts by the set of columns they write (recordsets of up to 64 columns).
    struct InsertTexts
    {
        QString insert;  // PostgreSQL: with RETURNING the key and the defaults
        QString defaults; // SQLite: reads the defaults back by key; empty when there are none
    };
    // Column i sets bit i, so writing columns 1 and 3 gives the key 2 + 8 = 10. Mutable because
    // the texts are added while a const plan is in use.
    mutable QHash<quint64, InsertTexts> insertTexts;
    mutable QHash<quint64, QString> updateTexts;
};

// Shared by the recordset and its fields. It derives from enable_shared_from_this so that rollback
// callbacks can hold a weak pointer to it.
struct RecordsetState : std::enable_shared_from_this<RecordsetState>
{
    bool open = false;
    Connection connection;
    QString sql;
    SqlParameters params;
    ColumnKinds declaredKinds; // as Open was given them
    QStringList tables; // as the statement names them after FROM and JOIN
    QString explicitBaseTable;
    // Rollback callbacks keep the number they were made under and do nothing if it has changed,
    // because their slot numbers would then mean other rows.
    quint64 generation = 0; // a new one whenever the rows are read again or dropped

    QList<ColumnInfo> columns;
    QHash<QString, int> byExactName; // a column's name as given -> that column, when it is the first of its name
    QHash<QString, int> byName;      // lower-case name -> first column of that name
    std::vector<ColumnStore> store;
    int storedRows = 0;
    // Indexed by slot number. Removed rows leave rows and view but not this vector, so a slot
    // number holds until clearRows.
    std::vector<RowSlot> rowSlots;
    std::vector<int> rows; // slots as read, new rows at the end
    std::vector<int> view; // the rows that pass the filter, in sort order
    int pos = 0;           // -1 BOF, view.size() EOF
    // Set by Delete, which leaves pos where it was; the row after the deleted one is then already
    // at pos, but does not count as current until a move.
    bool currentDeleted = false;
    // Lets CancelUpdate go back to that row; -1 when there was none.
    int beforeAdd = -1; // the slot that was current before AddNew

    QString filterText;
    std::shared_ptr<const RowFilter> filter;
    // The alternative to the text filter: setting either one clears the other.
    FilterConditions conditions;
    std::shared_ptr<const ConditionFilter> conditionFilter;
    QString sortText;
    QList<SortKey> sortKeys;

    std::shared_ptr<const WritePlan> plan;
    // Remembers that tryPlan failed, so that each SetValue does not try again. writePlan ignores
    // it and tries anew, so that the reason is raised.
    bool planUnavailable = false;

    void requireOpen() const
    {
        if (!open)
            raise(kObjectClosed, kObjectClosedText);
    }

    int viewSize() const { return static_cast<int>(view.size()); }
    // False for an empty view too, where pos is 0 and so not below the size.
    bool hasCurrent() const { return open && !currentDeleted && pos >= 0 && pos < viewSize(); }

    int currentSlot() const
    {
        requireOpen();
        if (!hasCurrent())
            raise(kNoCurrentRecord, kNoCurrentRecordText);
        return view[static_cast<std::size_t>(pos)];
    }

    // The slot must have an edit or a stored row. Added rows have an edit until accept gives them
    // a stored row, so -1 does not reach the store.
    QVariant valueAt(int slot, int column) const
    {
        const RowSlot &s = rowSlots[static_cast<std::size_t>(slot)];
        if (s.edit)
            return s.edit->values[column];
        return store[static_cast<std::size_t>(column)].value(s.stored);
    }

    QString textAt(int slot, int column) const
    {
        const RowSlot &s = rowSlots[static_cast<std::size_t>(slot)];
        if (s.edit)
            return Variant::Text(s.edit->values[column]);
        return store[static_cast<std::size_t>(column)].text(s.stored);
    }

    // The value as read or last written, whatever the edit holds. A row never written gives Empty,
    // which is not the same as Null.
    QVariant originalAt(int slot, int column) const
    {
        const RowSlot &s = rowSlots[static_cast<std::size_t>(slot)];
        return s.stored >= 0 ? store[static_cast<std::size_t>(column)].value(s.stored) : Variant::Empty();
    }

    SortValue sortValueAt(int slot, int column) const
    {
        const RowSlot &s = rowSlots[static_cast<std::size_t>(slot)];
        if (s.edit)
            return SortValueOf(s.edit->values[column]);
        return store[static_cast<std::size_t>(column)].sortValue(s.stored);
    }

    // The first call copies the whole row out of the store, after which reads of this row no
    // longer touch the store. The reference holds until accept or revert drops the edit.
    RowEdit &editOf(int slot)
    {
        RowSlot &s = rowSlots[static_cast<std::size_t>(slot)];
        if (!s.edit) {
            auto edit = std::make_unique<RowEdit>();
            const int n = columns.size();
            edit->values.reserve(n);
            for (int c = 0; c < n; ++c)
                edit->values.append(store[static_cast<std::size_t>(c)].value(s.stored));
            edit->dirty = QList<bool>(n, false);
            s.edit = std::move(edit);
        }
        return *s.edit;
    }

    // Tries the name as given first, which saves the lower-casing. With columns "Name" and "NAME",
    // both spellings find the first: "NAME" is not in byExactName and falls through to the
    // lower-case map. Returns -1 when there is none.
    int lookup(const QString &name) const
    {
        const auto exact = byExactName.constFind(name);
        if (exact != byExactName.constEnd())
            return exact.value();
        return byName.value(name.toLower(), -1);
    }

    // Fields keep an index while the columns may change under them, so it is checked at each use;
    // after Close there are no columns and every index is refused.
    int checkedIndex(int index) const
    {
        if (index < 0 || index >= columns.size())
            raise(kItemNotFound, kItemNotFoundText);
        return index;
    }

    QList<ColumnKind> kinds() const
    {
        QList<ColumnKind> k;
        for (const ColumnInfo &c : columns)
            k.append(c.kind);
        return k;
    }

    // Captures this, so the function must not be kept beyond the state's life.
    ColumnLookup lookupFunction() const
    {
        return [this](const QString &name) { return lookup(name); };
    }

    // Builds view afresh from rows, filter first and then sort, and puts the cursor on the first
    // row. Unsaved rows are tested by their edited values; one that fails the filter leaves view
    // but stays in rows, where UpdateBatch still finds it.
    void rebuildView()
    {
        view.clear();
        if (filter || conditionFilter) {
            view.reserve(rows.size());
            int slot = -1;
            // Reads slot by reference, so this one function serves every row as the loop moves
            // slot on.
            const RowFilter::RowValues value = [this, &slot](int column) { return valueAt(slot, column); };
            for (const int row : rows) {
                slot = row;
                if ((!filter || filter->Matches(value)) && (!conditionFilter || conditionFilter->Matches(value)))
                    view.push_back(row);
            }
        } else {
            view = rows;
        }
        if (!sortKeys.isEmpty())
            sortView();
        pos = 0;
        currentDeleted = false;
    }

    // Each row's sort values are taken out once; the sort then compares those.
    void sortView()
    {
        const std::size_t n = view.size();
        const std::size_t k = static_cast<std::size_t>(sortKeys.size());
        // One flat array, row after row: with three sort keys, key 1 of row 2 is at 2 * 3 + 1 = 7.
        std::vector<SortValue> keys(n * k);
        for (std::size_t r = 0; r < n; ++r)
            for (std::size_t j = 0; j < k; ++j)
                keys[r * k + j] = sortValueAt(view[r], sortKeys[static_cast<int>(j)].column);
        std::vector<int> order(n);
        std::iota(order.begin(), order.end(), 0);
        // Row numbers are sorted rather than the keys. The sort is stable, so rows equal in every
        // key keep the order they have in rows.
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
            for (std::size_t j = 0; j < k; ++j) {
                int c = CompareSortValues(keys[static_cast<std::size_t>(a) * k + j],
                                          keys[static_cast<std::size_t>(b) * k + j]);
                if (sortKeys[static_cast<int>(j)].descending)
                    c = -c;
                if (c != 0)
                    return c < 0;
            }
            // Equal rows must compare false both ways, or the order would not be a valid one for
            // the sort.
            return false;
        });
        std::vector<int> sorted(n);
        for (std::size_t r = 0; r < n; ++r)
            sorted[r] = view[static_cast<std::size_t>(order[r])];
        view = std::move(sorted);
    }

    // A name set by SetBaseTable wins and is returned even when the catalogue does not know it, so
    // that makePlan can name it in its error. Otherwise it is the statement's first table, or
    // empty when that is a view or unknown.
    QString baseTable() const
    {
        const SchemaCatalogue *catalogue = connection.catalogue();
        if (!explicitBaseTable.isEmpty()) {
            const CatalogueTable *t = catalogue ? catalogue->Table(explicitBaseTable) : nullptr;
            return t ? t->name : explicitBaseTable;
        }
        if (!catalogue || tables.isEmpty())
            return QString();
        const CatalogueTable *t = catalogue->Table(tables.first());
        return t && !t->view ? t->name : QString();
    }

    // Needed whenever the columns or the base table change, as a plan holds column indexes and
    // names of one table.
    void forgetPlan()
    {
        plan.reset();
        planUnavailable = false;
    }

    const WritePlan &writePlan()
    {
        // Done before IsOpen is asked, so a connection that could be brought back is not reported
        // as closed.
        detail::ReviveConnection(connection);
        if (!connection.IsOpen())
            raise(kConnectionClosed, kConnectionClosedText);
        if (!plan)
            plan = makePlan();
        return *plan;
    }

    // The plan when there is one; never throws (for the conversions of SetValue).
    const WritePlan *tryPlan()
    {
        // A plan already made is used even while the connection is closed, so values can still be
        // converted.
        if (plan)
            return plan.get();
        if (planUnavailable || !connection.IsOpen())
            return nullptr;
        try {
            plan = makePlan();
        } catch (const CorbaltError &) {
            planUnavailable = true;
            return nullptr;
        }
        return plan.get();
    }

    // Matches the recordset's columns by name with those of the base table. Raises unless the
    // table is in the catalogue, is not a view and has a key column, because written rows are
    // found again by that key.
    std::shared_ptr<const WritePlan> makePlan() const
    {
        const SchemaCatalogue *catalogue = connection.catalogue();
        const QString base = baseTable();
        if (base.isEmpty())
            raise(kDatabaseFailure, kNoBaseTableText + QStringLiteral(" The recordset has no base table to write to."));
        const CatalogueTable *table = catalogue ? catalogue->Table(base) : nullptr;
        if (!table || table->view)
            raise(kDatabaseFailure,
                  kNoBaseTableText + QStringLiteral(" The table \"%1\" is not in the schema catalogue.").arg(base));
        if (table->keyColumn.isEmpty())
            raise(kDatabaseFailure,
                  kNoBaseTableText + QStringLiteral(" The table \"%1\" has no single generated key.").arg(base));
        auto plan = std::make_shared<WritePlan>();
        plan->table = table;
        plan->quotedTable = quote(table->name);
        plan->quotedKey = quote(table->keyColumn);
        QSet<QString> seen;
        for (int i = 0; i < columns.size(); ++i) {
            const CatalogueColumn *c = catalogue->Column(table->name, columns[i].name);
            if (c && seen.contains(c->name))
                c = nullptr; // the column again: written from its first place only
            // A column read from another table that has one of the same name is not this one.
            const CatalogueColumn *source = columns[i].catalogued;
            // For a query joining orders and customers with orders as the base, a "name" read from
            // customers is left out although orders has a "name" as well. A column read through a
            // view is let through, since the view may be showing the base table's own column.
            if (c && source && source->table.compare(table->name, Qt::CaseInsensitive) != 0) {
                const CatalogueTable *from = catalogue->Table(source->table);
                if (from && !from->view)
                    c = nullptr;
            }
            // Appended for every column, null and empty ones included, before the loop skips any;
            // otherwise the indexes would no longer match the recordset's.
            plan->targets.append(c);
            plan->quoted.append(c ? quote(c->name) : QString());
            if (!c)
                continue;
            seen.insert(c->name);
            if (c->name == table->keyColumn)
                plan->keyIndex = i;
            plan->columns.append(i);
        }
        return plan;
    }

    // The rule a value written into a column must follow: its base table's column, else the
    // stored column it reads, else its kind and size.
    const CatalogueColumn &ruleFor(int column)
    {
        // tryPlan may make the plan here, and SetValue relies on that when it notes afterwards
        // which plan its value was converted by.
        if (const WritePlan *p = tryPlan(); p && p->targets[column])
            return *p->targets[column];
        const ColumnInfo &info = columns[column];
        return info.catalogued ? *info.catalogued : info.rule;
    }

    QVariant keyOf(int slot, const WritePlan &plan) const
    {
        if (plan.keyIndex < 0)
            raise(kDatabaseFailure, kNoBaseTableText + QStringLiteral(" The key column \"%1\" is not among the "
                                                                      "recordset's columns.")
                                                           .arg(plan.table->keyColumn));
        // The key as read, not as edited, so that a row whose key was changed is still found under
        // its old one.
        const QVariant key = originalAt(slot, plan.keyIndex);
        if (Variant::IsNull(key) || Variant::IsEmpty(key))
            raise(kDatabaseFailure, kNoBaseTableText + QStringLiteral(" The row has no key."));
        return key;
    }

    QString quote(const QString &name) const { return QuoteIdentifier(name, connection.backend()); }

    // A change of a column the base table does not have (a joined or computed column) cannot be
    // written: refused before anything is, rather than dropped.
    void refuseUnwritable(int slot, const WritePlan &plan) const
    {
        const RowSlot &s = rowSlots[static_cast<std::size_t>(slot)];
        if (!s.edit)
            return;
        for (int i = 0; i < columns.size(); ++i) {
            if (!s.edit->dirty[i] || plan.targets[i])
                continue;
            const QVariant &value = s.edit->values[i];
            // In a new row, a Null set in such a column loses nothing and is let through; in a
            // read row, setting the value it already had is no change.
            const bool changed = s.status == RowStatus::Added ? !Variant::IsNull(value)
                                                              : !SameValue(value, originalAt(slot, i));
            if (changed)
                raise(kDatabaseFailure,
                      kNoBaseTableText +
                          QStringLiteral(" The column \"%1\" is not a column of the table \"%2\"; its change "
                                         "cannot be saved.")
                              .arg(columns[i].name, plan.table->name));
        }
    }

    // Inserts a new row. Returns the row as stored: the key and the columns whose default
    // applied come back from the database, the rest is what was written.
    QList<QVariant> insert(int slot, const WritePlan &plan) const
    {
        // Leaves the in-memory row as it is; the caller passes the result to accept, which
        // UpdateBatch does only after its commit.
        const RowEdit &edit = *rowSlots[static_cast<std::size_t>(slot)].edit;
        const Backend backend = connection.backend();
        // True when every value was converted by this very plan; then only the step to the
        // driver's form is left. In other cases BindValue applies the column's rule again.
        const bool converted = edit.rulesKnown && !edit.rulesMixed && edit.rules.get() == &plan;
        QVariantList bound;
        QList<int> written, returned;
        quint64 mask = 0;
        for (const int i : plan.columns) {
            if (!edit.dirty[i]) {
                returned.append(i); // the table's default applies
                continue;
            }
            written.append(i);
            // A shift by 64 or more is undefined. The columns left out of the mask do no harm,
            // since wider recordsets do not use the cached texts.
            if (i < 64)
                mask |= quint64(1) << i;
            bound.append(converted ? ToSqlValue(edit.values[i], backend)
                                   : BindValue(edit.values[i], plan.targets[i], backend));
        }
        // A keyIndex of -1 matches nothing in the list, so this is harmless when the key is not
        // selected.
        if (backend == Backend::SQLite)
            returned.removeAll(plan.keyIndex); // the row id the insert gives
        const bool cacheable = columns.size() <= 64;
        WritePlan::InsertTexts texts;
        // The mask settles returned as well, as that is what remains of plan.columns; a cached
        // text thus lists its columns in the order readReturned expects.
        if (cacheable && plan.insertTexts.contains(mask)) {
            texts = plan.insertTexts.value(mask);
        } else {
            texts = insertTexts(plan, written, returned);
            if (cacheable)
                plan.insertTexts.insert(mask, texts);
        }

        // Starts from what was written, so columns outside the base table keep their edited
        // values; the key and defaults are put over it below.
        QList<QVariant> stored = edit.values;
        const auto readReturned = [&](QSqlQuery &query) {
            // The row was just inserted, so having none to read counts as a failure of the
            // statement.
            if (!query.next()) {
                NoteStatementFailure(connection);
                ThrowStatementFailure(connection, query.lastError(), kSource);
            }
            for (int k = 0; k < returned.size(); ++k) {
                const int i = returned[k];
                stored[i] = ReadValue(query.value(k), query.isNull(k), columns[i].kind);
            }
        };
        if (backend == Backend::PostgreSQL) {
            // One round trip: the key and the defaults come back with the insert.
            Statement statement(connection);
            statement.RunBound(texts.insert, bound, kSource);
            readReturned(statement.query());
            return stored;
        }
        // SQLite gathers RETURNING rows in a table of their own, a cost per row; its key is the
        // row id the insert gives, and only defaults need reading back.
        qint64 key = 0;
        {
            // The inner block ends the insert's statement before the defaults are read with
            // another.
            Statement statement(connection);
            statement.RunBound(texts.insert, bound, kSource);
            key = statement.query().lastInsertId().toLongLong();
        }
        // A key the caller set itself is kept as it was written.
        if (plan.keyIndex >= 0 && !edit.dirty[plan.keyIndex])
            stored[plan.keyIndex] = ReadValue(key, false, columns[plan.keyIndex].kind);
        // Empty when every column but the key was written, which saves the second statement.
        if (!texts.defaults.isEmpty()) {
            Statement statement(connection);
            statement.RunBound(texts.defaults, QVariantList{key}, kSource);
            readReturned(statement.query());
        }
        return stored;
    }

    // With a and b written and id and c left to the database, PostgreSQL gets INSERT INTO t (a, b)
    // VALUES (?, ?) RETURNING id, c. SQLite gets the insert alone, plus SELECT c FROM t WHERE id =
    // ? as the text for the defaults.
    WritePlan::InsertTexts insertTexts(const WritePlan &plan, const QList<int> &written,
                                       const QList<int> &returned) const
    {
        QString names, marks, returning;
        for (const int i : written) {
            names += (names.isEmpty() ? QString() : QStringLiteral(", ")) + plan.quoted[i];
            marks += marks.isEmpty() ? QStringLiteral("?") : QStringLiteral(", ?");
        }
        for (const int i : returned)
            returning += (returning.isEmpty() ? QString() : QStringLiteral(", ")) + plan.quoted[i];
        WritePlan::InsertTexts texts;
        // An empty column list is not valid SQL, so a new row in which nothing was set uses
        // DEFAULT VALUES.
        texts.insert = QStringLiteral("INSERT INTO ") + plan.quotedTable +
                       (names.isEmpty() ? QStringLiteral(" DEFAULT VALUES")
                                        : QStringLiteral(" (") + names + QStringLiteral(") VALUES (") + marks +
                                              QLatin1Char(')'));
        // RETURNING names the key even when no column needs reading back, because readReturned
        // expects a row to come.
        if (connection.backend() == Backend::PostgreSQL)
            texts.insert += QStringLiteral(" RETURNING ") + (returning.isEmpty() ? plan.quotedKey : returning);
        else if (!returning.isEmpty())
            texts.defaults = QStringLiteral("SELECT ") + returning + QStringLiteral(" FROM ") + plan.quotedTable +
                             QStringLiteral(" WHERE ") + plan.quotedKey + QStringLiteral(" = ?");
        return texts;
    }

    // Writes the changed columns of an edited row, only those, so that another user's change of
    // another column survives; the row is found by its key and by those columns' values as read,
    // so that a change another user made to the same columns meanwhile is an error, never
    // overwritten.
    void update(int slot, const WritePlan &plan) const
    {
        const RowEdit &edit = *rowSlots[static_cast<std::size_t>(slot)].edit;
        const Backend backend = connection.backend();
        const bool converted = edit.rulesKnown && !edit.rulesMixed && edit.rules.get() == &plan;
        QVariantList bound, originals;
        QList<int> changed;
        quint64 mask = 0;
        for (const int i : plan.columns) {
            const QVariant original = originalAt(slot, i);
            // A column set to the value it already had is left out of both the assignments and the
            // conditions.
            if (!edit.dirty[i] || SameValue(edit.values[i], original))
                continue;
            changed.append(i);
            if (i < 64)
                mask |= quint64(1) << i;
            bound.append(converted ? ToSqlValue(edit.values[i], backend)
                                   : BindValue(edit.values[i], plan.targets[i], backend));
            originals.append(ToSqlValue(original, backend));
        }
        // No statement is sent; the callers still pass the row to accept, which makes it
        // Unchanged.
        if (changed.isEmpty())
            return;
        // The order must follow the placeholders: new values, key, old values. With a and b
        // changed, the text is SET a = ?, b = ? WHERE id = ? and a condition for each, so it binds
        // new a, new b, id, old a, old b.
        bound.append(ToSqlValue(keyOf(slot, plan), backend));
        bound.append(originals);
        const bool cacheable = columns.size() <= 64;
        QString sql = cacheable ? plan.updateTexts.value(mask) : QString();
        // Either not cached yet or too wide to cache; a finished text is never empty.
        if (sql.isEmpty()) {
            QString assignments, conditions;
            for (const int i : changed) {
                assignments += (assignments.isEmpty() ? QString() : QStringLiteral(", ")) + plan.quoted[i] +
                               QStringLiteral(" = ?");
                conditions += QStringLiteral(" AND ") + unchanged(plan.quoted[i], plan.targets[i]->kind);
            }
            sql = QStringLiteral("UPDATE ") + plan.quotedTable + QStringLiteral(" SET ") + assignments +
                  QStringLiteral(" WHERE ") + plan.quotedKey + QStringLiteral(" = ?") + conditions;
            if (cacheable)
                plan.updateTexts.insert(mask, sql);
        }
        Statement statement(connection);
        statement.RunBound(sql, bound, kSource);
        // No row matched: it was deleted, or one of the changed columns no longer holds the value
        // read.
        if (statement.query().numRowsAffected() == 0)
            raise(kRowNotFound, kRowNotFoundText);
    }

    // The condition that a column still holds the value bound for it (Null included).
    QString unchanged(const QString &quoted, ColumnKind kind) const
    {
        // A plain = is never true for Null, so a column read as Null would never match; IS treats
        // two Nulls as equal, as IS NOT DISTINCT FROM does in PostgreSQL. There, times are
        // compared by the second: 10:15:30.123456 in the table and 10:15:30.123 as read both
        // become 10:15:30.
        if (connection.backend() == Backend::SQLite)
            return quoted + QStringLiteral(" IS ?");
        // A time read back carries milliseconds at most; PostgreSQL keeps microseconds.
        if (kind == ColumnKind::DateTime)
            return QStringLiteral("date_trunc('second', ") + quoted +
                   QStringLiteral(") IS NOT DISTINCT FROM date_trunc('second', ?::timestamp)");
        return quoted + QStringLiteral(" IS NOT DISTINCT FROM ?");
    }

    // Finds the row by its key alone; unlike update, it does not compare the other columns with
    // what was read.
    void remove(int slot, const WritePlan &plan) const
    {
        const QString sql = QStringLiteral("DELETE FROM ") + plan.quotedTable + QStringLiteral(" WHERE ") +
                            plan.quotedKey + QStringLiteral(" = ?");
        Statement statement(connection);
        statement.RunBound(sql, QVariantList{ToSqlValue(keyOf(slot, plan), connection.backend())}, kSource);
        if (statement.query().numRowsAffected() == 0)
            raise(kRowNotFound, kRowNotFoundText);
    }

    // The row as written becomes the row as read. Inside a transaction the row is put back as it
    // was (values, edit, a new row new again) if the transaction does not commit.
    void accept(int slot, const QList<QVariant> &values)
    {
        RowSlot &s = rowSlots[static_cast<std::size_t>(slot)];
        // The written row becomes a new row at the end of the store. The former one is not
        // overwritten, as a rollback may need it.
        const int accepted = storedRows++;
        // Every column takes exactly one value, or the stores would no longer line up on the same
        // row number.
        for (std::size_t c = 0; c < store.size(); ++c)
            store[c].append(values[static_cast<int>(c)]);
        if (connection.TransactionDepth() > 0 && s.edit) {
            // The edit as it was is the row as written, less what the insert filled in.
            OnRollback(connection, [self = weak_from_this(), generation = generation, slot, accepted,
                                    stored = s.stored, status = s.status, dirty = s.edit->dirty]() {
                // The pointer is weak, so a waiting callback does not keep a discarded recordset
                // alive.
                const auto state = self.lock();
                if (!state || state->generation != generation)
                    return;
                // Made without rules, so values put back are converted again by the column rules
                // when next written, unless a later SetValue notes a plan.
                auto edit = std::make_unique<RowEdit>();
                edit->dirty = dirty;
                for (int c = 0; c < dirty.size(); ++c) {
                    // What the database supplied goes back to Null, as AddNew left it: a generated
                    // key of 57 belongs to a row that no longer exists, and the next Update must
                    // ask for a new one.
                    const bool filledIn = status == RowStatus::Added && !dirty[c];
                    edit->values.append(filledIn ? Variant::Null()
                                                 : state->store[static_cast<std::size_t>(c)].value(accepted));
                }
                RowSlot &restored = state->rowSlots[static_cast<std::size_t>(slot)];
                restored.stored = stored;
                restored.status = status;
                restored.edit = std::move(edit);
            });
        }
        // Comes after the callback is registered, because that copies the former stored row,
        // status and dirty flags.
        s.stored = accepted;
        s.edit.reset();
        s.status = RowStatus::Unchanged;
    }

    // For Modified rows, which have a stored row to fall back on; an Added one has none and is
    // dropped instead.
    void revert(int slot)
    {
        RowSlot &s = rowSlots[static_cast<std::size_t>(slot)];
        s.edit.reset();
        s.status = RowStatus::Unchanged;
    }

    // The slot itself stays in rowSlots, edit included, so other slot numbers do not shift and a
    // rollback can list this one again. pos is left to the caller.
    void dropRow(int slot)
    {
        rows.erase(std::remove(rows.begin(), rows.end(), slot), rows.end());
        view.erase(std::remove(view.begin(), view.end(), slot), view.end());
    }

    // A deleted row comes back where it was when its transaction does not commit.
    void restoreOnRollback(int slot, std::size_t rowAt, std::size_t viewAt)
    {
        OnRollback(connection, [self = weak_from_this(), generation = generation, slot, rowAt, viewAt]() {
            const auto state = self.lock();
            if (!state || state->generation != generation)
                return;
            auto &rows = state->rows;
            auto &view = state->view;
            // Held to the present size, as other rows may have been removed since the delete.
            rows.insert(rows.begin() + static_cast<std::ptrdiff_t>(std::min(rowAt, rows.size())), slot);
            const std::size_t at = std::min(viewAt, view.size());
            view.insert(view.begin() + static_cast<std::ptrdiff_t>(at), slot);
            const int index = static_cast<int>(at);
            // A cursor still on the gap left by the delete returns to the row. Otherwise one at or
            // behind the place moves along with its own row: if row 3 was deleted and the cursor
            // is at 5, it goes to 6. EOF stays EOF in the same way.
            if (state->pos == index && state->currentDeleted)
                state->currentDeleted = false; // back on the row it was on
            else if (state->pos >= index)
                ++state->pos;
        });
    }

    void clearRows()
    {
        // Turns waiting rollback callbacks into no-ops, since slot numbers start again from 0.
        ++generation;
        store.clear();
        storedRows = 0;
        rowSlots.clear();
        rows.clear();
        view.clear();
        pos = 0;
        currentDeleted = false;
        beforeAdd = -1;
    }

    void setColumns(QList<ColumnInfo> newColumns)
    {
        columns = std::move(newColumns);
        byName.clear();
        byExactName.clear();
        // Of several columns with the same name regardless of case, the first is found by name;
        // the others can be reached by index alone.
        for (int i = 0; i < columns.size(); ++i) {
            const QString lower = columns[i].name.toLower();
            if (byName.contains(lower))
                continue;
            byName.insert(lower, i);
            byExactName.insert(columns[i].name, i);
        }
        forgetPlan();
    }
};

} // namespace detail

using detail::RowStatus;

// ---------------------------------------------------------------------------------------------
// Field

Field::Field(std::shared_ptr<detail::RecordsetState> state, int index)
    : m_state(std::move(state))
    , m_index(index)
{
}

QString Field::Name() const
{
    return m_state->columns[m_state->checkedIndex(m_index)].name;
}

// A field has no row of its own: it reads whichever row is current at the time of the call.
QVariant Field::Value() const
{
    const int i = m_state->checkedIndex(m_index);
    return m_state->valueAt(m_state->currentSlot(), i);
}

// Differs from Value while the row has unsaved changes, and shows the value read or last written.
QVariant Field::OriginalValue() const
{
    const int i = m_state->checkedIndex(m_index);
    return m_state->originalAt(m_state->currentSlot(), i);
}

int Field::Type() const
{
    return m_state->columns[m_state->checkedIndex(m_index)].type;
}

ColumnKind Field::Kind() const
{
    return m_state->columns[m_state->checkedIndex(m_index)].kind;
}

int Field::DefinedSize() const
{
    return m_state->columns[m_state->checkedIndex(m_index)].definedSize;
}

void Field::SetValue(const QVariant &value) const
{
    detail::RecordsetState &s = *m_state;
    const int i = s.checkedIndex(m_index);
    const int slot = s.currentSlot();
    // Converted before the edit is made, so a value the conversion refuses leaves the row as it
    // was.
    const QVariant converted = detail::ConvertForColumn(value, s.ruleFor(i));
    detail::RowEdit &edit = s.editOf(slot);
    edit.values[i] = converted;
    edit.dirty[i] = true;
    // s.plan is looked at after ruleFor, which may just have made it, so this is the plan the
    // value was converted by.
    if (!edit.rulesKnown) {
        edit.rules = s.plan;
        edit.rulesKnown = true;
    } else if (edit.rules != s.plan) {
        edit.rulesMixed = true;
    }
    detail::RowSlot &row = s.rowSlots[static_cast<std::size_t>(slot)];
    // An Added row stays Added, or Update would try to change a row the table does not have yet.
    if (row.status == RowStatus::Unchanged)
        row.status = RowStatus::Modified;
}

// ---------------------------------------------------------------------------------------------
// Opening

Recordset::Recordset()
    : d(std::make_shared<detail::RecordsetState>())
{
}

namespace {

detail::ColumnInfo columnInfo(const QString &name, ColumnKind kind, int definedSize,
                              const CatalogueColumn *catalogued)
{
    detail::ColumnInfo info;
    info.name = name;
    info.kind = kind;
    info.type = TypeCode(kind);
    info.definedSize = definedSize;
    info.catalogued = catalogued;
    // The rule of last resort for SetValue, for a column found neither in the base table nor in
    // the catalogue.
    info.rule.name = name;
    info.rule.kind = kind;
    info.rule.definedSize = definedSize;
    return info;
}

// SQLite hands back dates of computed columns as the text it stores; read them as dates when
// every value of the column has that form, as PostgreSQL's would be.
void readStoredDates(QList<QVariant> &values)
{
    // Each text is read once: the first pass keeps what it read for the second.
    QList<std::optional<QDateTime>> dates;
    dates.reserve(values.size());
    bool any = false, timed = false;
    for (const QVariant &v : values) {
        if (Variant::IsNull(v)) {
            dates.append(std::nullopt);
            continue;
        }
        bool hasTime = false;
        // One value of another type ends the attempt for the whole column. Nothing has been
        // replaced yet, so the column is left exactly as read.
        if (v.typeId() != QMetaType::QString)
            return;
        std::optional<QDateTime> date = detail::StoredDateText(v.toString(), &hasTime);
        if (!date)
            return;
        dates.append(std::move(date));
        any = true;
        timed = timed || hasTime;
    }
    // Nulls alone say nothing about the kind, so such a column is not touched.
    if (!any)
        return;
    for (qsizetype i = 0; i < values.size(); ++i) {
        // One value with a time makes the whole column date-times, so that it does not mix two
        // types; with none, all become plain dates. Nulls stay as they are.
        if (const std::optional<QDateTime> &dt = dates[i])
            values[i] = timed ? QVariant(*dt) : QVariant(dt->date());
    }
}

// The declared kinds put over the ones the statement's reading found.
void declareKinds(QList<detail::ResultColumn> &result, const ColumnKinds &kinds)
{
    if (kinds.isEmpty())
        return;
    QHash<QString, ColumnKind> byName;
    // Names are matched without regard to case; a declared name that the result lacks is ignored.
    for (auto it = kinds.cbegin(); it != kinds.cend(); ++it)
        byName.insert(it.key().toLower(), it.value());
    for (detail::ResultColumn &c : result) {
        const auto found = byName.constFind(c.name.toLower());
        if (found == byName.cend() || *found == c.kind)
            continue;
        c.kind = *found;
        // The size belonged to the kind just replaced.
        c.definedSize = 0;
    }
}

// Runs the statement and gathers rows and columns in local variables; the state is changed only
// after all of it has succeeded. A failing Requery thus keeps the rows it had. The view is not
// built here: the caller does that with rebuildView.
void load(detail::RecordsetState &s, const QString &sql, const Connection &connection, const SqlParameters &params,
          const ColumnKinds &kinds)
{
    detail::ReviveConnection(connection);
    if (!connection.IsOpen())
        raise(kConnectionClosed, kConnectionClosedText);
    const auto analysis = detail::StatementAnalysis::Of(sql, connection.catalogue());
    const Backend backend = connection.backend();

    detail::Statement statement(connection);
    statement.Run(sql, params, kSource, &analysis->Placeholders());
    QSqlQuery &query = statement.query();

    const QSqlRecord record = query.record();
    QStringList driverNames;
    for (int i = 0; i < record.count(); ++i)
        driverNames.append(record.fieldName(i));
    QList<detail::ResultColumn> result = analysis->ResultColumns(driverNames);
    declareKinds(result, kinds);
    std::vector<detail::ColumnStore> store;
    store.reserve(static_cast<std::size_t>(result.size()));
    // Each reader is chosen from the column's kind before any row is read, so declared kinds must
    // be applied first.
    for (int i = 0; i < result.size(); ++i)
        store.emplace_back(detail::ColumnReader::For(detail::ResultKind(result[i].kind, result[i].definedSize),
                                                     record, i, backend));

    int count = 0;
    const int width = static_cast<int>(store.size());
    // When this is found, SQLite rows are stepped and read straight from the statement; if it is
    // null, they are read through QSqlQuery as PostgreSQL's are.
    sqlite3_stmt *native = backend == Backend::SQLite ? detail::SqliteSteps::StatementOf(query) : nullptr;
    if (native) {
        detail::SqliteSteps steps(native, connection, kSource);
        while (steps.Next()) {
            for (int i = 0; i < width; ++i)
                store[static_cast<std::size_t>(i)].appendSqlite(native, i);
            ++count;
        }
    } else {
        while (query.next()) {
            for (int i = 0; i < width; ++i)
                store[static_cast<std::size_t>(i)].appendRead(query, i);
            ++count;
        }
    }
    // next() returns false at the end and on failure alike, so without this check a read broken
    // off halfway would pass for a short result.
    if (!native && query.lastError().isValid()) {
        detail::NoteStatementFailure(connection);
        detail::ThrowStatementFailure(connection, query.lastError(), kSource);
    }

    QList<detail::ColumnInfo> columns;
    for (int i = 0; i < result.size(); ++i) {
        detail::ColumnStore &values = store[static_cast<std::size_t>(i)];
        ColumnKind kind = values.kind();
        if (kind == ColumnKind::Unknown && values.holdsVariants()) {
            // Columns the catalogue does not type take their kind from what they hold.
            if (backend == Backend::SQLite)
                readStoredDates(values.variants());
            // A Null of the driver's own type for the column, so a column without a single value
            // still gets a kind from that type.
            QVariant sample = QVariant(record.field(i).metaType());
            for (const QVariant &v : values.variants()) {
                if (!Variant::IsNull(v)) {
                    sample = v;
                    break;
                }
            }
            kind = detail::KindOfValue(sample);
            values.setKind(kind);
        }
        columns.append(columnInfo(result[i].name, kind, result[i].definedSize, result[i].column));
    }

    // Must come before the new store is moved in, as it empties the store and row lists.
    s.clearRows();
    s.open = true;
    s.connection = connection;
    s.sql = sql;
    s.params = params;
    s.declaredKinds = kinds;
    s.tables = analysis->Tables();
    s.setColumns(std::move(columns));
    s.store = std::move(store);
    s.storedRows = count;
    s.rowSlots = std::vector<detail::RowSlot>(static_cast<std::size_t>(count));
    s.rows.resize(static_cast<std::size_t>(count));
    // To begin with, slot r reads stored row r; the two part once a row is written and accept
    // appends to the store.
    for (int r = 0; r < count; ++r) {
        s.rowSlots[static_cast<std::size_t>(r)].stored = r;
        s.rows[static_cast<std::size_t>(r)] = r;
    }
}

} // namespace

void Recordset::Open(const QString &sql, const Connection &connection, const SqlParameters &params,
                     const ColumnKinds &kinds)
{
    // Unlike Requery, a statement that fails leaves the recordset closed and without rows.
    Close();
    load(*d, sql, connection, params, kinds);
    d->rebuildView();
}

void Recordset::OpenEmpty(const QString &table, const Connection &connection)
{
    // The condition is never true, so the statement would give columns and no rows. It is also
    // kept as the source when it is not run, which is what Requery then runs.
    const QString sql =
        QStringLiteral("SELECT * FROM %1 WHERE 1 = 0").arg(detail::QuoteIdentifier(table, connection.backend()));
    const SchemaCatalogue *catalogue = connection.catalogue();
    const CatalogueTable *catalogued = catalogue ? catalogue->Table(table) : nullptr;
    // The ordinary way in: it asks the database for the columns, and revives a closed connection
    // or raises.
    if (!catalogued || !connection.IsOpen()) {
        Open(sql, connection);
        return;
    }
    // The catalogue has the columns SELECT * would give, in table order: no statement needed.
    Close();
    detail::RecordsetState &s = *d;
    // A data class opens one of these for every new row: the columns, their names and the write
    // plan are made once per table and shared (per thread, as connections are).
    struct Layout
    {
        QList<detail::ColumnInfo> columns;
        QHash<QString, int> byName;
        QHash<QString, int> byExactName;
        std::shared_ptr<const detail::WritePlan> plan;
    };
    thread_local QHash<QString, std::shared_ptr<Layout>> layouts;
    // A layout holds pointers into the catalogue, so one made under another revision must not be
    // found again.
    const QString key = QStringLiteral("%1/%2/%3")
                            .arg(catalogue->Revision())
                            .arg(static_cast<int>(connection.backend()))
                            .arg(catalogued->name);
    // A reference into the hash, null for a table met for the first time; nothing else may be
    // inserted before it is filled below.
    std::shared_ptr<Layout> &layout = layouts[key];
    // No rows are read, but accept needs a store for each column to append to once a new row is
    // written.
    for (const CatalogueColumn &c : catalogued->columns) {
        detail::ColumnReader reader;
        reader.kind = c.kind;
        s.store.emplace_back(reader);
    }
    s.open = true;
    s.connection = connection;
    s.sql = sql;
    s.params = SqlParameters();
    s.declaredKinds.clear();
    // Set before tryPlan, which works out the base table from the connection and this list.
    s.tables = QStringList{catalogued->name};
    if (!layout) {
        QList<detail::ColumnInfo> columns;
        for (const CatalogueColumn &c : catalogued->columns)
            columns.append(columnInfo(c.name, c.kind, c.definedSize, &c));
        s.setColumns(std::move(columns));
        s.tryPlan();
        // The plan may be null here; each recordset then looks for one itself when it needs it.
        layout = std::make_shared<Layout>(Layout{s.columns, s.byName, s.byExactName, s.plan});
    } else {
        s.columns = layout->columns;
        s.byName = layout->byName;
        s.byExactName = layout->byExactName;
        s.forgetPlan();
        s.plan = layout->plan;
    }
    s.rebuildView();
}

void Recordset::Requery()
{
    d->requireOpen();
    // Copies, because load writes to these same members while its arguments still refer to them.
    const QString sql = d->sql;
    const Connection connection = d->connection;
    const SqlParameters params = d->params;
    const ColumnKinds kinds = d->declaredKinds;
    load(*d, sql, connection, params, kinds);
    // The new result may have other columns, so the filter is parsed again rather than reused. One
    // that no longer fits is dropped, so that the rows just read remain usable; the conditions and
    // the sort below are treated alike, each on its own.
    try {
        d->filter = d->filterText.isEmpty()
            ? nullptr
            : detail::RowFilter::Parse(d->filterText, d->lookupFunction(), d->kinds());
    } catch (const CorbaltError &) {
        d->filter.reset();
        d->filterText.clear();
    }
    try {
        d->conditionFilter = detail::ConditionFilter::Make(d->conditions, d->lookupFunction());
    } catch (const CorbaltError &) {
        d->conditionFilter.reset();
        d->conditions.clear();
    }
    try {
        d->sortKeys = detail::ParseSort(d->sortText, d->lookupFunction());
    } catch (const CorbaltError &) {
        d->sortKeys.clear();
        d->sortText.clear();
    }
    d->rebuildView();
}

void Recordset::Close()
{
    d->open = false;
    d->clearRows();
    // Without columns, a Field kept from before raises instead of reading a row that is gone. The
    // statement and the connection stay, so Source still answers.
    d->setColumns({});
    d->filter.reset();
    d->filterText.clear();
    d->sortKeys.clear();
    d->sortText.clear();
}

bool Recordset::IsOpen() const
{
    return d->open;
}

QString Recordset::Source() const
{
    return d->sql;
}

Connection Recordset::ActiveConnection() const
{
    return d->connection;
}

// ---------------------------------------------------------------------------------------------
// Navigation

int Recordset::RecordCount() const
{
    d->requireOpen();
    // Counts the rows that pass the filter, unsaved new ones included.
    return d->viewSize();
}

bool Recordset::IsBOF() const
{
    d->requireOpen();
    // An empty view is at BOF and EOF at once, whatever pos is.
    return d->view.empty() || d->pos < 0;
}

bool Recordset::IsEOF() const
{
    d->requireOpen();
    return d->view.empty() || d->pos >= d->viewSize();
}

void Recordset::MoveFirst()
{
    d->requireOpen();
    d->currentDeleted = false;
    d->pos = 0;
}

void Recordset::MoveLast()
{
    d->requireOpen();
    d->currentDeleted = false;
    // On an empty view pos goes to 0 and nothing is raised; BOF and EOF both remain true.
    d->pos = d->view.empty() ? 0 : d->viewSize() - 1;
}

void Recordset::MoveNext()
{
    d->requireOpen();
    // With rows A, B, C and B deleted at 1, C now stands at 1, and moving on must not skip it. If
    // the last row was deleted, pos equals the size, which is EOF.
    if (d->currentDeleted) {
        // The row after a deleted one has moved into its place.
        d->currentDeleted = false;
        return;
    }
    if (IsEOF())
        raise(kNoCurrentRecord, kNoCurrentRecordText);
    ++d->pos;
}

void Recordset::MovePrevious()
{
    d->requireOpen();
    if (d->currentDeleted) {
        d->currentDeleted = false;
        // After B is deleted from A, B, C this goes from 1 to 0, which is A; after the first row
        // it gives -1, BOF.
        d->pos = std::max(-1, d->pos - 1);
        return;
    }
    if (IsBOF())
        raise(kNoCurrentRecord, kNoCurrentRecordText);
    // From EOF, where pos equals the size, this lands on the last row.
    --d->pos;
}

int Recordset::AbsolutePosition() const
{
    d->requireOpen();
    if (d->view.empty() || d->currentDeleted)
        return kPositionUnknown;
    if (d->pos < 0)
        return kPositionBOF;
    if (d->pos >= d->viewSize())
        return kPositionEOF;
    // Positions count from 1 for callers and from 0 inside.
    return d->pos + 1;
}

void Recordset::SetAbsolutePosition(int position)
{
    d->requireOpen();
    // Takes positions of rows only; BOF and EOF cannot be set this way.
    if (position < 1 || position > d->viewSize())
        raise(kInvalidArgument, detail::kInvalidArgumentText);
    d->pos = position - 1;
    d->currentDeleted = false;
}

// ---------------------------------------------------------------------------------------------
// Fields

int Recordset::FieldCount() const
{
    d->requireOpen();
    return d->columns.size();
}

Field Recordset::Field(const QString &name) const
{
    d->requireOpen();
    const int index = d->lookup(name);
    if (index < 0)
        raise(kItemNotFound, kItemNotFoundText);
    // Qualified because Field alone names this method inside the class. The field shares the
    // state, so it keeps working data alive even after the recordset object is gone.
    return Platform::Field(d, index);
}

Field Recordset::Field(int index) const
{
    d->requireOpen();
    return Platform::Field(d, d->checkedIndex(index));
}

QList<Field> Recordset::Fields() const
{
    d->requireOpen();
    QList<Platform::Field> fields;
    for (int i = 0; i < d->columns.size(); ++i)
        fields.append(Platform::Field(d, i));
    return fields;
}

QVariant Recordset::Value(const QString &name) const
{
    d->requireOpen();
    const int index = d->lookup(name);
    if (index < 0)
        raise(kItemNotFound, kItemNotFoundText);
    return d->valueAt(d->currentSlot(), index);
}

void Recordset::SetValue(const QString &name, const QVariant &value)
{
    Field(name).SetValue(value);
}

QVariant Recordset::ValueAt(int position, int column) const
{
    d->requireOpen();
    if (position < 1 || position > d->viewSize())
        raise(kInvalidArgument, detail::kInvalidArgumentText);
    // The position counts from 1 within the filtered and sorted view, the column from 0; the
    // cursor does not move.
    return d->valueAt(d->view[static_cast<std::size_t>(position - 1)], d->checkedIndex(column));
}

QString Recordset::Text(int column) const
{
    const int slot = d->currentSlot();
    return d->textAt(slot, d->checkedIndex(column));
}

QString Recordset::TextAt(int position, int column) const
{
    d->requireOpen();
    if (position < 1 || position > d->viewSize())
        raise(kInvalidArgument, detail::kInvalidArgumentText);
    return d->textAt(d->view[static_cast<std::size_t>(position - 1)], d->checkedIndex(column));
}

// ---------------------------------------------------------------------------------------------
// Editing

QString Recordset::BaseTable() const
{
    return d->baseTable();
}

void Recordset::SetBaseTable(const QString &table)
{
    // An empty name goes back to the table found from the statement.
    d->explicitBaseTable = table.trimmed();
    // Edits already made keep the former plan in their rules, so they are converted again by the
    // new table's columns when written.
    d->forgetPlan();
}

QString Recordset::KeyColumn() const
{
    const SchemaCatalogue *catalogue = d->connection.catalogue();
    const CatalogueTable *table = catalogue ? catalogue->Table(d->baseTable()) : nullptr;
    return table ? table->keyColumn : QString();
}

void Recordset::AddNew()
{
    d->requireOpen();
    auto edit = std::make_unique<detail::RowEdit>();
    const int n = d->columns.size();
    // All Null and nothing dirty: whatever the caller does not set is left to the table's
    // defaults.
    edit->values = QList<QVariant>(n, Variant::Null());
    edit->dirty = QList<bool>(n, false);
    detail::RowSlot slot;
    slot.status = RowStatus::Added;
    slot.edit = std::move(edit);
    const int id = static_cast<int>(d->rowSlots.size());
    // Taken before pos moves to the new row; -1 when no row is current.
    d->beforeAdd = d->hasCurrent() ? d->view[static_cast<std::size_t>(d->pos)] : -1;
    d->rowSlots.push_back(std::move(slot));
    d->rows.push_back(id);
    // Goes to the end whatever the filter and the sort say; they apply to it at the next
    // rebuildView.
    d->view.push_back(id);
    d->pos = d->viewSize() - 1;
    d->currentDeleted = false;
}

void Recordset::Update()
{
    const int slot = d->currentSlot();
    const RowStatus status = d->rowSlots[static_cast<std::size_t>(slot)].status;
    // Returns before a plan is asked for, so an untouched row needs neither a base table nor an
    // open connection.
    if (status == RowStatus::Unchanged)
        return;
    const detail::WritePlan &plan = d->writePlan();
    // The row is accepted only after the write has gone through; if anything here throws, its edit
    // and status remain and Update can be called again.
    d->refuseUnwritable(slot, plan);
    if (status == RowStatus::Added) {
        d->accept(slot, d->insert(slot, plan));
    } else {
        d->update(slot, plan);
        // A copy, since accept drops the edit these values live in.
        const QList<QVariant> written = d->rowSlots[static_cast<std::size_t>(slot)].edit->values;
        d->accept(slot, written);
    }
}

void Recordset::CancelUpdate()
{
    d->requireOpen();
    // Nothing current is nothing to cancel, so this returns quietly where Update would raise.
    if (!d->hasCurrent())
        return;
    const int slot = d->view[static_cast<std::size_t>(d->pos)];
    const RowStatus status = d->rowSlots[static_cast<std::size_t>(slot)].status;
    if (status == RowStatus::Added) {
        d->dropRow(slot);
        // The earlier row may have left the view in the meantime; the cursor then goes to the
        // first row.
        const auto at = std::find(d->view.begin(), d->view.end(), d->beforeAdd);
        d->pos = d->beforeAdd >= 0 && at != d->view.end() ? static_cast<int>(at - d->view.begin()) : 0;
        d->currentDeleted = false;
    } else if (status == RowStatus::Modified) {
        d->revert(slot);
    }
}

void Recordset::Delete()
{
    const int slot = d->currentSlot();
    const detail::RowSlot &row = d->rowSlots[static_cast<std::size_t>(slot)];
    // A new row that was never written exists only in memory, so it is dropped without a plan or a
    // statement.
    if (row.status != RowStatus::Added) {
        const detail::WritePlan &plan = d->writePlan();
        d->remove(slot, plan);
        // Both places are taken before dropRow, after which they could no longer be found.
        const auto rowAt = std::find(d->rows.begin(), d->rows.end(), slot) - d->rows.begin();
        d->restoreOnRollback(slot, static_cast<std::size_t>(rowAt), static_cast<std::size_t>(d->pos));
    }
    d->dropRow(slot);
    // pos is unchanged and now falls on the following row; MoveNext and MovePrevious allow for
    // that.
    d->currentDeleted = true;
}

void Recordset::UpdateBatch()
{
    d->requireOpen();
    QList<int> pending;
    // Goes through rows, not view, so changes hidden by the filter are written as well.
    for (const int slot : d->rows)
        if (d->rowSlots[static_cast<std::size_t>(slot)].status != RowStatus::Unchanged)
            pending.append(slot);
    if (pending.isEmpty())
        return;
    const detail::WritePlan &plan = d->writePlan();
    // Every row is checked before the first is written, so one that cannot be saved stops the
    // batch before it touches the database.
    for (const int slot : pending)
        d->refuseUnwritable(slot, plan);
    // The rows take what was written only once all of it is committed.
    QList<QList<QVariant>> stored;
    {
        // A throw inside the block leaves it without Commit, and the edits of all rows are still
        // there for another try.
        TransactionGuard transaction(d->connection);
        for (const int slot : pending) {
            if (d->rowSlots[static_cast<std::size_t>(slot)].status == RowStatus::Added) {
                stored.append(d->insert(slot, plan));
            } else {
                d->update(slot, plan);
                stored.append(d->rowSlots[static_cast<std::size_t>(slot)].edit->values);
            }
        }
        transaction.Commit();
    }
    // stored runs parallel to pending. If an outer transaction is still open, accept also arranges
    // for its rollback.
    for (int i = 0; i < pending.size(); ++i)
        d->accept(pending[i], stored[i]);
}

// Undoes unsaved edits and new rows. Deleted rows do not come back, because Delete writes to the
// database at once.
void Recordset::CancelBatch()
{
    d->requireOpen();
    const std::vector<int> rows = d->rows;
    for (const int slot : rows) {
        const RowStatus status = d->rowSlots[static_cast<std::size_t>(slot)].status;
        if (status == RowStatus::Modified)
            d->revert(slot);
    }
    const auto added = [this](int slot) { return d->rowSlots[static_cast<std::size_t>(slot)].status == RowStatus::Added; };
    d->rows.erase(std::remove_if(d->rows.begin(), d->rows.end(), added), d->rows.end());
    d->view.erase(std::remove_if(d->view.begin(), d->view.end(), added), d->view.end());
    d->pos = 0;
    d->currentDeleted = false;
}

int Recordset::EditMode() const
{
    // Asks hasCurrent rather than currentSlot, so a closed recordset or one without a current row
    // answers kEditNone instead of raising.
    if (!d->hasCurrent())
        return kEditNone;
    switch (d->rowSlots[static_cast<std::size_t>(d->view[static_cast<std::size_t>(d->pos)])].status) {
    case RowStatus::Added:
        return kEditAdd;
    case RowStatus::Modified:
        return kEditInProgress;
    case RowStatus::Unchanged:
        break;
    }
    return kEditNone;
}

// ---------------------------------------------------------------------------------------------
// Filter and sort

QString Recordset::Filter() const
{
    return d->filterText;
}

void Recordset::SetFilter(const QString &filter)
{
    d->requireOpen();
    if (filter.trimmed().isEmpty()) {
        d->filter.reset();
        d->filterText.clear();
    } else {
        // Parsed before anything is replaced, so a text that cannot be parsed leaves the filter in
        // force and the view as it was.
        d->filter = detail::RowFilter::Parse(filter, d->lookupFunction(), d->kinds());
        d->filterText = filter;
    }
    d->conditionFilter.reset();
    d->conditions.clear();
    d->rebuildView();
}

FilterConditions Recordset::Conditions() const
{
    return d->conditions;
}

void Recordset::SetFilter(const FilterConditions &conditions)
{
    d->requireOpen();
    d->conditionFilter = detail::ConditionFilter::Make(conditions, d->lookupFunction());
    // Without a filter made from them there is nothing to test, so the conditions are kept empty
    // too.
    d->conditions = d->conditionFilter ? conditions : FilterConditions();
    d->filter.reset();
    d->filterText.clear();
    d->rebuildView();
}

QString Recordset::Sort() const
{
    return d->sortText;
}

void Recordset::SetSort(const QString &sort)
{
    d->requireOpen();
    // Without keys, rebuildView leaves the rows in the order of rows, so an empty text undoes an
    // earlier sort.
    d->sortKeys = detail::ParseSort(sort, d->lookupFunction());
    d->sortText = d->sortKeys.isEmpty() ? QString() : sort;
    d->rebuildView();
}

// Takes positions in rows, not slot numbers, each of 0 to n-1 exactly once: rows 4, 7, 9 with the
// order 2, 0, 1 become 9, 4, 7. A sort in force still applies on top of it.
void Recordset::ArrangeRows(const std::vector<int> &order)
{
    d->requireOpen();
    const std::size_t n = d->rows.size();
    std::vector<int> arranged;
    arranged.reserve(n);
    std::vector<bool> taken(n, false);
    for (const int at : order) {
        if (at < 0 || static_cast<std::size_t>(at) >= n || taken[static_cast<std::size_t>(at)])
            break;
        taken[static_cast<std::size_t>(at)] = true;
        arranged.push_back(d->rows[static_cast<std::size_t>(at)]);
    }
    // A position out of range or used twice ended the loop early and left arranged short. The size
    // of order is tested as well, to catch extra entries after n good ones. Nothing has been
    // changed at this point.
    if (order.size() != n || arranged.size() != n)
        raise(kInvalidArgument, detail::kInvalidArgumentText);
    d->rows = std::move(arranged);
    d->rebuildView();
}

} // namespace Corbalt::Platform
