/*
 * Builds an in-memory description of a database's tables, views and columns and answers lookups on
 * it by name, without regard to case. FromSQLite lists the tables and views, reads each one's
 * columns and flags, and hands the result to AddTable, which stores it and brings the lookup
 * indexes up to date. The indexes hold column positions and case-folded names derived from
 * m_tables, so they must be rebuilt or extended whenever a table is put in. Declared type text
 * becomes a kind, size and range in one place, ReadDeclaredType, used both on loading and when a
 * type is declared later. Each change of contents takes a fresh revision from a counter shared by
 * all catalogues, so a revision number stands for one state of one catalogue.
 */
#include "platform/recordset/SchemaCatalogue.h"

#include "platform/recordset/Connection.h"
#include "platform/recordset/StatementAnalysis.h"

#include "common/Variant.h"

#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>
#include <atomic>
#include <limits>

namespace Corbalt::Platform {

namespace {

const QString kCatalogueSource = QStringLiteral("Schema Catalogue");

// Call it straight after the failing step, while the query still holds that error. It never
// returns, so callers go on without a check of their own.
[[noreturn]] void fail(const QSqlQuery &query)
{
    throw CorbaltError(kDatabaseFailure, kCatalogueSource, query.lastError().text().trimmed());
}

quint64 nextRevision()
{
    // One counter for the whole process, and the increment is atomic: catalogues built on
    // different threads still get different numbers. The first number given is 1.
    static std::atomic<quint64> last{0};
    return ++last;
}

// The form in which names are index keys: both storing and looking up must go through it, or
// "WagerAmt" and "wageramt" would be two entries.
QString fold(const QString &name)
{
    return name.toCaseFolded();
}

// Both limits are inclusive.
void setRange(DeclaredType &type, qint64 min, qint64 max)
{
    type.minValue = min;
    type.maxValue = max;
}

// A quoted token is a name whatever it spells, which lets a column be called by a keyword.
bool isName(const detail::SqlToken &t)
{
    return t.kind == detail::SqlToken::Word || t.kind == detail::SqlToken::Quoted;
}

bool isOperator(const detail::SqlToken &t, QLatin1StringView text)
{
    return t.kind == detail::SqlToken::Operator && t.text == text;
}

// Matches unquoted words only, so a quoted name spelled like a keyword is not taken for one.
bool isWord(const detail::SqlToken &t, QLatin1StringView word)
{
    return t.kind == detail::SqlToken::Word && t.text.compare(word, Qt::CaseInsensitive) == 0;
}

// The columns that CREATE TABLE text marks as flags: CHECK (Name IN (0, 1)) in the column's
// definition (or as a table constraint), the one form the schema scripts write a flag in.
QSet<QString> flagColumns(const QString &ddl)
{
    QSet<QString> flags;
    const QList<detail::SqlToken> tokens = detail::TokenizeSql(ddl);
    const qsizetype n = tokens.size();
    // Skips to the parenthesis that opens the column list. Without one, open ends at n, the loop
    // below does not run and the result is empty.
    qsizetype open = 0;
    while (open < n && !isOperator(tokens[open], QLatin1StringView("(")))
        ++open;
    QString column; // of the definition being read; empty for a table constraint
    bool atItemStart = true;
    for (qsizetype i = open + 1; i < n && tokens[i].depth > 0; ++i) {
        const detail::SqlToken &t = tokens[i];
        // Only a comma at depth 1 separates definitions; those inside NUMERIC(10, 2) or IN (0, 1)
        // lie deeper and must not start a new item.
        if (t.depth == 1 && isOperator(t, QLatin1StringView(","))) {
            atItemStart = true;
            continue;
        }
        if (atItemStart) {
            atItemStart = false;
            static const QStringList constraints = {QStringLiteral("constraint"), QStringLiteral("primary"),
                                                    QStringLiteral("unique"), QStringLiteral("check"),
                                                    QStringLiteral("foreign")};
            // The first word of an item tells a table constraint from a column. The list is in
            // lower case to match the folded text, and a quoted "check" still counts as a column.
            const bool constraint = t.kind == detail::SqlToken::Word && constraints.contains(fold(t.text));
            column = !constraint && isName(t) ? fold(t.text) : QString();
        }
        // CHECK ( name IN ( 0 , 1 ) )
        if (!isWord(t, QLatin1StringView("check")) || i + 9 >= n)
            continue;
        // p[0] to p[8] are the nine tokens after CHECK; the bound tested above guarantees that the
        // last of them, tokens[i + 9], exists.
        const detail::SqlToken *p = &tokens[i + 1];
        if (!isOperator(p[0], QLatin1StringView("(")) || !isName(p[1]) || !isWord(p[2], QLatin1StringView("in")) ||
            !isOperator(p[3], QLatin1StringView("(")) || p[4].kind != detail::SqlToken::Number ||
            !isOperator(p[5], QLatin1StringView(",")) || p[6].kind != detail::SqlToken::Number ||
            !isOperator(p[7], QLatin1StringView(")")) || !isOperator(p[8], QLatin1StringView(")")))
            continue;
        // As a set, (1, 0) matches as well as (0, 1), while (0, 0) shrinks to one element and does
        // not.
        const QSet<QString> values = {p[4].text, p[6].text};
        const QString name = fold(p[1].text);
        // Inside a column's definition the check must name that same column; in a table constraint
        // it may name any. "Active INTEGER CHECK (Active IN (0, 1))" gives "active".
        if (values == QSet<QString>{QStringLiteral("0"), QStringLiteral("1")} && (column.isEmpty() || name == column))
            flags.insert(name);
    }
    return flags;
}

CatalogueTable readTable(const QSqlDatabase &db, const QString &name, bool view, const QString &ddl)
{
    CatalogueTable table;
    table.name = name;
    table.view = view;
    // A view's text is a query with no column definitions, so it has no flags to find.
    const QSet<QString> flags = view ? QSet<QString>() : flagColumns(ddl);

    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!query.prepare(QStringLiteral("SELECT name, type, \"notnull\", pk FROM pragma_table_info(?) ORDER BY cid")))
        fail(query);
    query.addBindValue(name);
    if (!query.exec())
        fail(query);

    // Positions rather than pointers, since appending to table.columns may move its elements.
    QList<int> keyColumns;
    while (query.next()) {
        CatalogueColumn column;
        column.table = name;
        column.name = query.value(0).toString();
        const QString declared = query.value(1).toString();
        const DeclaredType type = ReadDeclaredType(declared);
        column.kind = type.kind;
        column.definedSize = type.definedSize;
        column.precision = type.precision;
        column.scale = type.scale;
        column.minValue = type.minValue;
        column.maxValue = type.maxValue;
        column.flag = flags.contains(fold(column.name));
        column.notNull = query.value(2).toInt() != 0;
        // pk is 0 outside the primary key, otherwise the column's place in it, counted from 1. The
        // key mark set here is provisional until all columns have been read.
        if (query.value(3).toInt() > 0) {
            // Only INTEGER spelled so is SQLite's alias of the row id, the key it generates.
            column.key = declared.trimmed().compare(QLatin1String("INTEGER"), Qt::CaseInsensitive) == 0;
            keyColumns.append(table.columns.size());
        }
        table.columns.append(column);
    }
    // Only a sole primary key column can be the row id. With PRIMARY KEY (A, B) neither column is
    // generated, even if both are INTEGER.
    if (keyColumns.size() == 1 && table.columns[keyColumns.first()].key) {
        CatalogueColumn &key = table.columns[keyColumns.first()];
        table.keyColumn = key.name;
        key.notNull = true;
        // A generated key holds what its back-end generates: 64 bits on SQLite; the server's own
        // type refuses what it cannot hold.
        key.minValue = std::numeric_limits<qint64>::min();
        key.maxValue = std::numeric_limits<qint64>::max();
    } else {
        // Takes back the provisional marks: INTEGER columns of a composite key hold ordinary
        // values.
        for (const int i : keyColumns)
            table.columns[i].key = false;
    }
    return table;
}

} // namespace

// Several kinds share one code: Numeric reads as Double, Date and DateTime both as Date. Unknown
// falls out of the switch and gives Empty.
int TypeCode(ColumnKind kind)
{
    switch (kind) {
    case ColumnKind::Integer:
        return VarType::Integer;
    case ColumnKind::Double:
    case ColumnKind::Numeric:
        return VarType::Double;
    case ColumnKind::Currency:
        return VarType::Currency;
    case ColumnKind::Date:
    case ColumnKind::DateTime:
        return VarType::Date;
    case ColumnKind::Text:
    case ColumnKind::LongText:
        return VarType::String;
    case ColumnKind::Unknown:
        break;
    }
    return VarType::Empty;
}

// The kind as SQLite's rules of affinity read the type text, so that the catalogue and the
// stored values agree (PostgreSQL's INTERVAL and POINT, which casts may name, aside). The order
// matters: "DATETIME" also contains "DATE", "SMALLINT" "INT".
DeclaredType ReadDeclaredType(const QString &declared)
{
    // Captures the length: 50 from "VARCHAR(50)", 20 from "CHARACTER VARYING(20)". Both patterns
    // are case-sensitive and rely on the upper-cased text below.
    static const QRegularExpression sized(QStringLiteral("CHAR(?:ACTER)?(?:\\s+VARYING)?\\s*\\(\\s*(\\d+)\\s*\\)"));
    static const QRegularExpression numeric(
        QStringLiteral("(?:NUMERIC|DECIMAL)\\s*\\(\\s*(\\d+)\\s*(?:,\\s*(\\d+)\\s*)?\\)"));
    const QString t = declared.toUpper();
    DeclaredType type;
    if (t.contains(QLatin1String("INT")) && !t.contains(QLatin1String("INTERVAL")) &&
        !t.contains(QLatin1String("POINT"))) {
        // The width is looked for inside the type text: "SMALLINT" gives -32768 to 32767, and a
        // plain "INTEGER" falls through to the 32-bit range.
        type.kind = ColumnKind::Integer;
        // PostgreSQL holds INTEGER in 32 bits: both back-ends refuse the same values.
        if (t.contains(QLatin1String("BIGINT")) || t.contains(QLatin1String("INT8")))
            setRange(type, std::numeric_limits<qint64>::min(), std::numeric_limits<qint64>::max());
        else if (t.contains(QLatin1String("SMALLINT")) || t.contains(QLatin1String("TINYINT")) ||
                 t.contains(QLatin1String("INT2")))
            setRange(type, std::numeric_limits<qint16>::min(), std::numeric_limits<qint16>::max());
        else
            setRange(type, std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max());
    } else if (t.contains(QLatin1String("DOUBLE")) || t.contains(QLatin1String("REAL")) ||
               t.contains(QLatin1String("FLOAT"))) {
        type.kind = ColumnKind::Double;
    } else if (t.contains(QLatin1String("MONEY"))) {
        // Money has a fixed shape, so any digits written in the declaration are not read.
        type.kind = ColumnKind::Currency;
        type.precision = 19;
        type.scale = 4;
    } else if (t.contains(QLatin1String("NUMERIC")) || t.contains(QLatin1String("DECIMAL"))) {
        type.kind = ColumnKind::Numeric;
        // "NUMERIC(10, 2)" gives precision 10 and scale 2, "NUMERIC(10)" scale 0. Without
        // parentheses both stay at their initial values.
        if (const QRegularExpressionMatch m = numeric.match(t); m.hasMatch()) {
            type.precision = m.captured(1).toInt();
            type.scale = m.hasCaptured(2) ? m.captured(2).toInt() : 0;
        }
    } else if (t.contains(QLatin1String("TIMESTAMP")) || t.contains(QLatin1String("DATETIME"))) {
        type.kind = ColumnKind::DateTime;
    } else if (t.contains(QLatin1String("DATE"))) {
        type.kind = ColumnKind::Date;
    } else if (const QRegularExpressionMatch m = sized.match(t); m.hasMatch()) {
        // Text is a character type with a stated length. "VARCHAR" without one goes to the next
        // branch and becomes LongText.
        type.kind = ColumnKind::Text;
        type.definedSize = m.captured(1).toInt();
    } else if (t.contains(QLatin1String("TEXT")) || t.contains(QLatin1String("CHAR")) ||
               t.contains(QLatin1String("CLOB"))) {
        type.kind = ColumnKind::LongText;
    }
    // A type that no branch knows, such as BLOB or an empty text, leaves the result as
    // DeclaredType starts out.
    return type;
}

SchemaCatalogue::SchemaCatalogue() : m_revision(nextRevision()) {}

// The copy has the same contents but its own revision, because the two can change separately from
// here on.
SchemaCatalogue::SchemaCatalogue(const SchemaCatalogue &other)
    : m_tables(other.m_tables), m_columnPositions(other.m_columnPositions),
      m_tablesWithColumn(other.m_tablesWithColumn), m_canonicalColumns(other.m_canonicalColumns),
      m_canonicalFromView(other.m_canonicalFromView), m_revision(nextRevision())
{
}

SchemaCatalogue::SchemaCatalogue(SchemaCatalogue &&other) noexcept
    : m_tables(std::move(other.m_tables)), m_columnPositions(std::move(other.m_columnPositions)),
      m_tablesWithColumn(std::move(other.m_tablesWithColumn)), m_canonicalColumns(std::move(other.m_canonicalColumns)),
      m_canonicalFromView(std::move(other.m_canonicalFromView)), m_revision(nextRevision())
{
    // The source has lost its contents, so its former revision must no longer describe it.
    other.m_revision = nextRevision();
}

SchemaCatalogue &SchemaCatalogue::operator=(const SchemaCatalogue &other)
{
    // Assigning a catalogue to itself changes nothing and keeps the revision.
    if (this != &other) {
        m_tables = other.m_tables;
        m_columnPositions = other.m_columnPositions;
        m_tablesWithColumn = other.m_tablesWithColumn;
        m_canonicalColumns = other.m_canonicalColumns;
        m_canonicalFromView = other.m_canonicalFromView;
        m_revision = nextRevision();
    }
    return *this;
}

SchemaCatalogue &SchemaCatalogue::operator=(SchemaCatalogue &&other) noexcept
{
    if (this != &other) {
        m_tables = std::move(other.m_tables);
        m_columnPositions = std::move(other.m_columnPositions);
        m_tablesWithColumn = std::move(other.m_tablesWithColumn);
        m_canonicalColumns = std::move(other.m_canonicalColumns);
        m_canonicalFromView = std::move(other.m_canonicalFromView);
        m_revision = nextRevision();
        other.m_revision = nextRevision();
    }
    return *this;
}

SchemaCatalogue SchemaCatalogue::FromSQLite(const QSqlDatabase &db)
{
    QSqlQuery query(db);
    query.setForwardOnly(true);
    // The escape makes the underscore literal: "sqlite_sequence" is left out, while a table named
    // "sqliteLog" stays in.
    if (!query.exec(QStringLiteral("SELECT name, type, sql FROM sqlite_master WHERE type IN ('table', 'view') "
                                   "AND name NOT LIKE 'sqlite!_%' ESCAPE '!' ORDER BY type, name")))
        fail(query);
    struct Entry
    {
        QString name;
        bool view;
        QString ddl;
    };
    // The list is read to its end first, since readTable runs further statements on the same
    // connection.
    QList<Entry> entries;
    while (query.next())
        entries.append({query.value(0).toString(), query.value(1).toString() == QLatin1String("view"),
                        query.value(2).toString()});
    query.finish();

    // Tables before views ("table" sorts first), so that a column name keeps its table's case.
    SchemaCatalogue catalogue;
    for (const Entry &e : entries)
        catalogue.AddTable(readTable(db, e.name, e.view, e.ddl));
    return catalogue;
}

// Null when there is no such table. The pointer leads into m_tables, so don't hold it across a
// change to the catalogue.
const CatalogueTable *SchemaCatalogue::Table(const QString &name) const
{
    const auto it = m_tables.constFind(fold(name));
    return it == m_tables.constEnd() ? nullptr : &it.value();
}

const CatalogueColumn *SchemaCatalogue::Column(const QString &table, const QString &column) const
{
    const CatalogueTable *t = Table(table);
    return t ? Column(*t, column) : nullptr;
}

const CatalogueColumn *SchemaCatalogue::Column(const CatalogueTable &table, const QString &column) const
{
    const QString key = fold(table.name);
    // Stored positions fit only the table object held here, hence the comparison by address. Even
    // an equal copy of it is searched column by column, and the result then points into that copy.
    const auto own = m_tables.constFind(key);
    if (own == m_tables.constEnd() || &own.value() != &table) { // a table of some other catalogue
        for (const CatalogueColumn &c : table.columns) {
            if (c.name.compare(column, Qt::CaseInsensitive) == 0)
                return &c;
        }
        return nullptr;
    }
    // -1 stands for a name that the table doesn't have. For a repeated name the position is that
    // of its first column, as in the search above.
    const qsizetype i = m_columnPositions.value(key).value(fold(column), -1);
    return i >= 0 ? &table.columns[i] : nullptr;
}

// The result is ordered by folded table name, the order index() keeps, and has at most one column
// from each table.
QList<const CatalogueColumn *> SchemaCatalogue::ColumnsNamed(const QString &column) const
{
    QList<const CatalogueColumn *> found;
    const QString key = fold(column);
    for (const QString &table : m_tablesWithColumn.value(key)) {
        // Neither lookup is checked: index() records a table under a column name only together
        // with its position, and for tables already in m_tables.
        const CatalogueTable &t = m_tables.find(table).value();
        found.append(&t.columns[m_columnPositions.value(table).value(key)]);
    }
    return found;
}

// Gives the spelling chosen by index(), or nothing when no table or view has such a column.
std::optional<QString> SchemaCatalogue::CanonicalColumnName(const QString &name) const
{
    const auto it = m_canonicalColumns.constFind(fold(name));
    if (it == m_canonicalColumns.constEnd())
        return std::nullopt;
    return it.value();
}

// Views are included. The names keep their own spelling and are sorted without regard to case.
QStringList SchemaCatalogue::TableNames() const
{
    QStringList names;
    names.reserve(m_tables.size());
    for (const CatalogueTable &t : m_tables)
        names.append(t.name);
    std::sort(names.begin(), names.end(),
              [](const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    return names;
}

// Replaces what the type text decides and leaves the name, key, notNull and flag alone. An unknown
// table or column is passed over silently, without a new revision.
void SchemaCatalogue::DeclareColumnType(const QString &table, const QString &column, const QString &declaredType)
{
    const auto it = m_tables.find(fold(table));
    if (it == m_tables.end())
        return;
    const qsizetype i = m_columnPositions.value(it.key()).value(fold(column), -1);
    if (i < 0)
        return;
    const DeclaredType type = ReadDeclaredType(declaredType);
    // Changed in place: names and positions stay as they are, so the indexes remain valid.
    CatalogueColumn &c = it->columns[i];
    c.kind = type.kind;
    c.definedSize = type.definedSize;
    c.precision = type.precision;
    c.scale = type.scale;
    c.minValue = type.minValue;
    c.maxValue = type.maxValue;
    m_revision = nextRevision();
}

void SchemaCatalogue::AddTable(const CatalogueTable &table)
{
    const QString key = fold(table.name);
    // Must be asked before the insert, after which the key is always present. A replaced table may
    // have left behind columns it no longer has, which only a full rebuild removes; a new one can
    // simply be added to the indexes.
    const bool replaced = m_tables.contains(key);
    m_tables.insert(key, table);
    if (replaced)
        reindex();
    else
        index(table);
    m_revision = nextRevision();
}

// Expects a table that is already in m_tables and has no positions recorded yet.
void SchemaCatalogue::index(const CatalogueTable &table)
{
    const QString tableKey = fold(table.name);
    QHash<QString, qsizetype> &positions = m_columnPositions[tableKey];
    for (qsizetype i = 0; i < table.columns.size(); ++i) {
        const CatalogueColumn &c = table.columns[i];
        const QString key = fold(c.name);
        if (positions.contains(key))
            continue; // a view may repeat a name; the first one is the one a lookup by name gives
        positions.insert(key, i);
        QStringList &tables = m_tablesWithColumn[key];
        // Keeps the list sorted as it grows: "order" goes between "customer" and "play". The test
        // above has skipped repeats, so a table enters a list once.
        tables.insert(std::lower_bound(tables.begin(), tables.end(), tableKey) - tables.begin(), tableKey);
        // A table's spelling wins over a view's; otherwise the first one added.
        if (!m_canonicalColumns.contains(key) || (!table.view && m_canonicalFromView.contains(key))) {
            m_canonicalColumns.insert(key, c.name);
            // Remembers that the spelling came from a view, so a table can still replace it. After
            // a view's "playerid", a table's "PlayerId" takes over, and a second table's
            // "PLAYERID" then changes nothing.
            if (table.view)
                m_canonicalFromView.insert(key);
            else
                m_canonicalFromView.remove(key);
        }
    }
}

// Rebuilds the four indexes from m_tables alone. All are cleared first, because index() skips a
// column whose position it already finds.
void SchemaCatalogue::reindex()
{
    m_columnPositions.clear();
    m_tablesWithColumn.clear();
    m_canonicalColumns.clear();
    m_canonicalFromView.clear();
    QList<const CatalogueTable *> tables;
    for (const CatalogueTable &t : std::as_const(m_tables))
        tables.append(&t);
    // The order in which tables were added is not stored, so a fixed one takes its place: tables
    // before views, then by folded name. Where tables spell a column differently, the first by
    // name decides.
    std::sort(tables.begin(), tables.end(), [](const CatalogueTable *a, const CatalogueTable *b) {
        return a->view != b->view ? !a->view : fold(a->name) < fold(b->name);
    });
    for (const CatalogueTable *t : tables)
        index(*t);
}

} // namespace Corbalt::Platform
