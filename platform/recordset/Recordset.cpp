#include "platform/recordset/Recordset.h"

#include "platform/recordset/RecordsetFilter.h"
#include "platform/recordset/SqlSupport.h"
#include "platform/recordset/TransactionGuard.h"

#include "common/Variant.h"

#include <QSet>
#include <QSqlField>
#include <QSqlRecord>

#include <algorithm>

namespace Corbalt::Platform {

namespace {

const QString kSource = QStringLiteral("Recordset");

const QString kNoCurrentRecordText = QStringLiteral(
    "Either BOF or EOF is True, or the current record has been deleted. Requested operation requires a current "
    "record.");
const QString kItemNotFoundText =
    QStringLiteral("Item cannot be found in the collection corresponding to the requested name or ordinal.");
const QString kObjectClosedText = QStringLiteral("Operation is not allowed when the object is closed.");
const QString kConnectionClosedText = QStringLiteral(
    "The connection cannot be used to perform this operation. It is either closed or invalid in this context.");
const QString kRowNotFoundText =
    QStringLiteral("Row cannot be located for updating. Some values may have been changed since it was last read.");
const QString kNoBaseTableText = QStringLiteral("Insufficient base table information for updating or refreshing.");

[[noreturn]] void raise(std::uint32_t number, const QString &description)
{
    throw CorbaltError(number, kSource, description);
}

} // namespace

namespace detail {

enum class RowStatus { Unchanged, Modified, Added };

struct Row
{
    QList<QVariant> values;
    QList<QVariant> original;
    QList<bool> dirty;
    RowStatus status = RowStatus::Unchanged;
};
using RowPtr = std::shared_ptr<Row>;

struct ColumnInfo
{
    QString name;
    ColumnKind kind = ColumnKind::Unknown;
    int type = 0;
    int definedSize = 0;
};

// How a row reaches its base table: which columns of the recordset are columns of that table.
struct WritePlan
{
    const CatalogueTable *table = nullptr;
    QList<int> columns;  // recordset column indexes
    QStringList names;   // their canonical names in the table
    int keyIndex = -1;   // recordset index of the key column
};

struct RecordsetState
{
    bool open = false;
    Connection connection;
    QString sql;
    SqlParameters params;
    QStringList tables; // as the statement names them after FROM and JOIN
    QString explicitBaseTable;

    QList<ColumnInfo> columns;
    QHash<QString, int> byName; // lower-case name -> first column of that name
    QList<RowPtr> rows;         // as read, new rows at the end
    QList<RowPtr> view;         // the rows that pass the filter, in sort order
    int pos = 0;                // -1 BOF, view.size() EOF
    bool currentDeleted = false;
    std::weak_ptr<Row> beforeAdd;

    QString filterText;
    std::shared_ptr<const RowFilter> filter;
    QString sortText;
    QList<SortKey> sortKeys;

    void requireOpen() const
    {
        if (!open)
            raise(kObjectClosed, kObjectClosedText);
    }

    bool hasCurrent() const { return open && !currentDeleted && pos >= 0 && pos < view.size(); }

    Row &current()
    {
        requireOpen();
        if (!hasCurrent())
            raise(kNoCurrentRecord, kNoCurrentRecordText);
        return *view[pos];
    }

    int lookup(const QString &name) const { return byName.value(name.toLower(), -1); }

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

    ColumnLookup lookupFunction() const
    {
        return [this](const QString &name) { return lookup(name); };
    }

    void rebuildView()
    {
        view.clear();
        for (const RowPtr &row : rows)
            if (!filter || filter->Matches(row->values))
                view.append(row);
        if (!sortKeys.isEmpty()) {
            std::stable_sort(view.begin(), view.end(), [this](const RowPtr &a, const RowPtr &b) {
                for (const SortKey &key : sortKeys) {
                    int c = CompareForSort(a->values[key.column], b->values[key.column]);
                    if (key.descending)
                        c = -c;
                    if (c != 0)
                        return c < 0;
                }
                return false;
            });
        }
        pos = 0;
        currentDeleted = false;
    }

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

    WritePlan writePlan() const
    {
        if (!connection.IsOpen())
            raise(kConnectionClosed, kConnectionClosedText);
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
        WritePlan plan;
        plan.table = table;
        QSet<QString> seen;
        for (int i = 0; i < columns.size(); ++i) {
            const CatalogueColumn *c = catalogue->Column(table->name, columns[i].name);
            if (!c || seen.contains(c->name))
                continue;
            seen.insert(c->name);
            if (c->name == table->keyColumn)
                plan.keyIndex = i;
            plan.columns.append(i);
            plan.names.append(c->name);
        }
        return plan;
    }

    QVariant keyOf(const Row &row, const WritePlan &plan) const
    {
        if (plan.keyIndex < 0)
            raise(kDatabaseFailure, kNoBaseTableText + QStringLiteral(" The key column \"%1\" is not among the "
                                                                      "recordset's columns.")
                                                           .arg(plan.table->keyColumn));
        const QVariant key = row.original[plan.keyIndex];
        if (Variant::IsNull(key) || Variant::IsEmpty(key))
            raise(kDatabaseFailure, kNoBaseTableText + QStringLiteral(" The row has no key."));
        return key;
    }

    QString quote(const QString &name) const { return QuoteIdentifier(name, connection.backend()); }

    // Inserts a new row; returns the base table's columns as the database stored them.
    QList<QVariant> insert(const Row &row, const WritePlan &plan) const
    {
        QStringList names, marks, returning;
        QVariantList values;
        for (int k = 0; k < plan.columns.size(); ++k) {
            const int i = plan.columns[k];
            returning.append(quote(plan.names[k]));
            if (!row.dirty[i])
                continue; // the table's default applies
            names.append(quote(plan.names[k]));
            marks.append(QStringLiteral("?"));
            values.append(row.values[i]);
        }
        if (returning.isEmpty())
            returning.append(quote(plan.table->keyColumn));
        QString sql = QStringLiteral("INSERT INTO ") + quote(plan.table->name);
        if (names.isEmpty())
            sql += QStringLiteral(" DEFAULT VALUES");
        else
            sql += QStringLiteral(" (%1) VALUES (%2)").arg(names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
        sql += QStringLiteral(" RETURNING ") + returning.join(QStringLiteral(", "));

        QSqlQuery query(connection.database());
        Run(query, sql, values, connection, kSource);
        if (!query.next())
            Fail(query, connection, kSource);
        QList<QVariant> stored;
        for (int k = 0; k < plan.columns.size(); ++k)
            stored.append(ReadValue(query.value(k), query.isNull(k), columns[plan.columns[k]].kind));
        return stored;
    }

    // Writes the changed columns of an edited row; only those, so that another user's change of
    // another column survives.
    void update(const Row &row, const WritePlan &plan) const
    {
        QStringList assignments;
        QVariantList values;
        for (int k = 0; k < plan.columns.size(); ++k) {
            const int i = plan.columns[k];
            if (!row.dirty[i] || SameValue(row.values[i], row.original[i]))
                continue;
            assignments.append(quote(plan.names[k]) + QStringLiteral(" = ?"));
            values.append(row.values[i]);
        }
        if (assignments.isEmpty())
            return;
        values.append(keyOf(row, plan));
        const QString sql = QStringLiteral("UPDATE %1 SET %2 WHERE %3 = ?")
                                .arg(quote(plan.table->name), assignments.join(QStringLiteral(", ")),
                                     quote(plan.table->keyColumn));
        QSqlQuery query(connection.database());
        Run(query, sql, values, connection, kSource);
        if (query.numRowsAffected() == 0)
            raise(kRowNotFound, kRowNotFoundText);
    }

    void remove(const Row &row, const WritePlan &plan) const
    {
        const QString sql =
            QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(quote(plan.table->name), quote(plan.table->keyColumn));
        QSqlQuery query(connection.database());
        Run(query, sql, QVariantList{keyOf(row, plan)}, connection, kSource);
        if (query.numRowsAffected() == 0)
            raise(kRowNotFound, kRowNotFoundText);
    }

    static void accept(Row &row, const WritePlan &plan, const QList<QVariant> &stored)
    {
        for (int k = 0; k < stored.size(); ++k)
            row.values[plan.columns[k]] = stored[k];
        row.original = row.values;
        row.dirty.fill(false);
        row.status = RowStatus::Unchanged;
    }

    static void revert(Row &row)
    {
        row.values = row.original;
        row.dirty.fill(false);
        row.status = RowStatus::Unchanged;
    }

    void dropRow(const RowPtr &row)
    {
        rows.removeOne(row);
        view.removeOne(row);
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

QVariant Field::Value() const
{
    const int i = m_state->checkedIndex(m_index);
    return m_state->current().values[i];
}

QVariant Field::OriginalValue() const
{
    const int i = m_state->checkedIndex(m_index);
    return m_state->current().original[i];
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
    const int i = m_state->checkedIndex(m_index);
    detail::Row &row = m_state->current();
    const detail::ColumnInfo &column = m_state->columns[i];
    row.values[i] = detail::ConvertForColumn(value, column.kind, column.definedSize, column.name);
    row.dirty[i] = true;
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

// SQLite hands back dates of computed columns as the text it stores; read them as dates when
// every value of the column has that form, as PostgreSQL's would be.
void readStoredDates(QList<detail::RowPtr> &rows, int column)
{
    // Each text is read once: the first pass keeps what it read for the second.
    QList<std::optional<QDateTime>> dates;
    dates.reserve(rows.size());
    bool any = false, timed = false;
    for (const detail::RowPtr &row : rows) {
        const QVariant &v = row->values[column];
        if (Variant::IsNull(v)) {
            dates.append(std::nullopt);
            continue;
        }
        bool hasTime = false;
        if (v.typeId() != QMetaType::QString)
            return;
        std::optional<QDateTime> date = detail::StoredDateText(v.toString(), &hasTime);
        if (!date)
            return;
        dates.append(std::move(date));
        any = true;
        timed = timed || hasTime;
    }
    if (!any)
        return;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        if (const std::optional<QDateTime> &dt = dates[i])
            rows[i]->values[column] = timed ? QVariant(*dt) : QVariant(dt->date());
    }
}

void load(detail::RecordsetState &s, const QString &sql, const Connection &connection, const SqlParameters &params)
{
    if (!connection.IsOpen())
        raise(kConnectionClosed, kConnectionClosedText);
    const detail::SqlScan scan = detail::ScanSql(sql);
    QStringList tables = scan.tables;
    if (!s.explicitBaseTable.isEmpty())
        tables.prepend(s.explicitBaseTable);

    QSqlQuery query(connection.database());
    detail::Run(query, sql, params, connection, kSource);

    const QSqlRecord record = query.record();
    QList<detail::ColumnInfo> columns;
    for (int i = 0; i < record.count(); ++i) {
        const detail::ResolvedColumn r =
            detail::ResolveColumn(record.fieldName(i), connection.catalogue(), tables, scan.aliases);
        columns.append({r.name, r.kind, TypeCode(r.kind), r.definedSize});
    }
    QList<detail::RowPtr> rows;
    while (query.next()) {
        auto row = std::make_shared<detail::Row>();
        row->values.reserve(columns.size());
        for (int i = 0; i < columns.size(); ++i)
            row->values.append(detail::ReadValue(query.value(i), query.isNull(i), columns[i].kind));
        rows.append(row);
    }
    if (query.lastError().isValid())
        detail::Fail(query, connection, kSource);
    query.finish();

    // Columns the catalogue does not type take their kind from what they hold.
    for (int i = 0; i < columns.size(); ++i) {
        if (columns[i].kind != ColumnKind::Unknown)
            continue;
        if (connection.backend() == Backend::SQLite)
            readStoredDates(rows, i);
        QVariant sample = QVariant(record.field(i).metaType());
        for (const detail::RowPtr &row : rows) {
            if (!Variant::IsNull(row->values[i])) {
                sample = row->values[i];
                break;
            }
        }
        columns[i].kind = detail::KindOfValue(sample);
        columns[i].type = TypeCode(columns[i].kind);
    }
    for (const detail::RowPtr &row : rows) {
        row->original = row->values;
        row->dirty = QList<bool>(columns.size(), false);
    }

    s.open = true;
    s.connection = connection;
    s.sql = sql;
    s.params = params;
    s.tables = scan.tables;
    s.columns = columns;
    s.byName.clear();
    for (int i = 0; i < columns.size(); ++i)
        if (!s.byName.contains(columns[i].name.toLower()))
            s.byName.insert(columns[i].name.toLower(), i);
    s.rows = rows;
    s.beforeAdd.reset();
}

} // namespace

void Recordset::Open(const QString &sql, const Connection &connection, const SqlParameters &params)
{
    Close();
    load(*d, sql, connection, params);
    d->filter.reset();
    d->filterText.clear();
    d->sortKeys.clear();
    d->sortText.clear();
    d->rebuildView();
}

void Recordset::OpenEmpty(const QString &table, const Connection &connection)
{
    Open(QStringLiteral("SELECT * FROM %1 WHERE 1 = 0").arg(detail::QuoteIdentifier(table, connection.backend())),
         connection);
}

void Recordset::Requery()
{
    d->requireOpen();
    const QString sql = d->sql;
    const Connection connection = d->connection;
    const SqlParameters params = d->params;
    load(*d, sql, connection, params);
    try {
        d->filter = d->filterText.isEmpty()
            ? nullptr
            : detail::RowFilter::Parse(d->filterText, d->lookupFunction(), d->kinds());
    } catch (const CorbaltError &) {
        d->filter.reset();
        d->filterText.clear();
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
    d->columns.clear();
    d->byName.clear();
    d->rows.clear();
    d->view.clear();
    d->pos = 0;
    d->currentDeleted = false;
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
    return d->view.size();
}

bool Recordset::IsBOF() const
{
    d->requireOpen();
    return d->view.isEmpty() || d->pos < 0;
}

bool Recordset::IsEOF() const
{
    d->requireOpen();
    return d->view.isEmpty() || d->pos >= d->view.size();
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
    d->pos = d->view.isEmpty() ? 0 : d->view.size() - 1;
}

void Recordset::MoveNext()
{
    d->requireOpen();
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
        d->pos = std::max(-1, d->pos - 1);
        return;
    }
    if (IsBOF())
        raise(kNoCurrentRecord, kNoCurrentRecordText);
    --d->pos;
}

int Recordset::AbsolutePosition() const
{
    d->requireOpen();
    if (d->view.isEmpty() || d->currentDeleted)
        return kPositionUnknown;
    if (d->pos < 0)
        return kPositionBOF;
    if (d->pos >= d->view.size())
        return kPositionEOF;
    return d->pos + 1;
}

void Recordset::SetAbsolutePosition(int position)
{
    d->requireOpen();
    if (position < 1 || position > d->view.size())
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
    return Field(name).Value();
}

void Recordset::SetValue(const QString &name, const QVariant &value)
{
    Field(name).SetValue(value);
}

// ---------------------------------------------------------------------------------------------
// Editing

QString Recordset::BaseTable() const
{
    return d->baseTable();
}

void Recordset::SetBaseTable(const QString &table)
{
    d->explicitBaseTable = table.trimmed();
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
    auto row = std::make_shared<detail::Row>();
    const int n = d->columns.size();
    row->values = QList<QVariant>(n, Variant::Null());
    row->original = QList<QVariant>(n, Variant::Empty());
    row->dirty = QList<bool>(n, false);
    row->status = RowStatus::Added;
    d->beforeAdd = d->hasCurrent() ? d->view[d->pos] : nullptr;
    d->rows.append(row);
    d->view.append(row);
    d->pos = d->view.size() - 1;
    d->currentDeleted = false;
}

void Recordset::Update()
{
    detail::Row &row = d->current();
    if (row.status == RowStatus::Unchanged)
        return;
    const detail::WritePlan plan = d->writePlan();
    if (row.status == RowStatus::Added) {
        detail::RecordsetState::accept(row, plan, d->insert(row, plan));
    } else {
        d->update(row, plan);
        detail::RecordsetState::accept(row, plan, {});
    }
}

void Recordset::CancelUpdate()
{
    d->requireOpen();
    if (!d->hasCurrent())
        return;
    const detail::RowPtr row = d->view[d->pos];
    if (row->status == RowStatus::Added) {
        d->dropRow(row);
        const detail::RowPtr before = d->beforeAdd.lock();
        const int at = before ? d->view.indexOf(before) : -1;
        d->pos = at >= 0 ? at : 0;
        d->currentDeleted = false;
    } else if (row->status == RowStatus::Modified) {
        detail::RecordsetState::revert(*row);
    }
}

void Recordset::Delete()
{
    detail::Row &current = d->current();
    const detail::RowPtr row = d->view[d->pos];
    if (current.status != RowStatus::Added) {
        const detail::WritePlan plan = d->writePlan();
        d->remove(current, plan);
    }
    d->dropRow(row);
    d->currentDeleted = true;
}

void Recordset::UpdateBatch()
{
    d->requireOpen();
    QList<detail::RowPtr> pending;
    for (const detail::RowPtr &row : d->rows)
        if (row->status != RowStatus::Unchanged)
            pending.append(row);
    if (pending.isEmpty())
        return;
    const detail::WritePlan plan = d->writePlan();
    // The rows take what was written only once all of it is committed.
    QList<QList<QVariant>> stored;
    {
        TransactionGuard transaction(d->connection);
        for (const detail::RowPtr &row : pending) {
            if (row->status == RowStatus::Added) {
                stored.append(d->insert(*row, plan));
            } else {
                d->update(*row, plan);
                stored.append(QList<QVariant>());
            }
        }
        transaction.Commit();
    }
    for (int i = 0; i < pending.size(); ++i)
        detail::RecordsetState::accept(*pending[i], plan, stored[i]);
}

void Recordset::CancelBatch()
{
    d->requireOpen();
    const QList<detail::RowPtr> rows = d->rows;
    for (const detail::RowPtr &row : rows) {
        if (row->status == RowStatus::Added)
            d->dropRow(row);
        else if (row->status == RowStatus::Modified)
            detail::RecordsetState::revert(*row);
    }
    d->pos = 0;
    d->currentDeleted = false;
}

int Recordset::EditMode() const
{
    if (!d->hasCurrent())
        return kEditNone;
    switch (d->view[d->pos]->status) {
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
        d->filter = detail::RowFilter::Parse(filter, d->lookupFunction(), d->kinds());
        d->filterText = filter;
    }
    d->rebuildView();
}

QString Recordset::Sort() const
{
    return d->sortText;
}

void Recordset::SetSort(const QString &sort)
{
    d->requireOpen();
    d->sortKeys = detail::ParseSort(sort, d->lookupFunction());
    d->sortText = d->sortKeys.isEmpty() ? QString() : sort;
    d->rebuildView();
}

} // namespace Corbalt::Platform
