#include "platform/recordset/SchemaCatalogue.h"

#include "platform/recordset/Connection.h"

#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>

namespace Corbalt::Platform {

namespace {

const QString kSource = QStringLiteral("Schema Catalogue");

[[noreturn]] void fail(const QSqlQuery &query)
{
    throw CorbaltError(kDatabaseFailure, kSource, query.lastError().text().trimmed());
}

struct DeclaredType
{
    ColumnKind kind = ColumnKind::Unknown;
    int size = 0;
};

// The kind from the type text as the DDL declares it. The order matters: "DATETIME" also
// contains "DATE", "SMALLINT" contains "INT".
DeclaredType readDeclaredType(const QString &declared)
{
    static const QRegularExpression sized(QStringLiteral("CHAR(?:ACTER)?(?:\\s+VARYING)?\\s*\\(\\s*(\\d+)\\s*\\)"));
    const QString t = declared.toUpper();
    if (t.contains(QLatin1String("INT")))
        return {ColumnKind::Integer, 0};
    if (t.contains(QLatin1String("DOUBLE")) || t.contains(QLatin1String("REAL")) || t.contains(QLatin1String("FLOAT")))
        return {ColumnKind::Double, 0};
    if (t.contains(QLatin1String("MONEY")))
        return {ColumnKind::Currency, 0};
    if (t.contains(QLatin1String("NUMERIC")) || t.contains(QLatin1String("DECIMAL")))
        return {ColumnKind::Numeric, 0};
    if (t.contains(QLatin1String("TIMESTAMP")) || t.contains(QLatin1String("DATETIME")))
        return {ColumnKind::DateTime, 0};
    if (t.contains(QLatin1String("DATE")))
        return {ColumnKind::Date, 0};
    const QRegularExpressionMatch m = sized.match(t);
    if (m.hasMatch())
        return {ColumnKind::Text, m.captured(1).toInt()};
    if (t.contains(QLatin1String("TEXT")) || t.contains(QLatin1String("CHAR")) || t.contains(QLatin1String("CLOB")))
        return {ColumnKind::LongText, 0};
    return {};
}

CatalogueTable readTable(const QSqlDatabase &db, const QString &name, bool view)
{
    CatalogueTable table;
    table.name = name;
    table.view = view;

    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!query.prepare(QStringLiteral("SELECT name, type, \"notnull\", pk FROM pragma_table_info(?) ORDER BY cid")))
        fail(query);
    query.addBindValue(name);
    if (!query.exec())
        fail(query);

    QList<int> keyColumns;
    while (query.next()) {
        CatalogueColumn column;
        column.table = name;
        column.name = query.value(0).toString();
        const QString declared = query.value(1).toString();
        const DeclaredType type = readDeclaredType(declared);
        column.kind = type.kind;
        column.definedSize = type.size;
        column.notNull = query.value(2).toInt() != 0;
        if (query.value(3).toInt() > 0) {
            // Only INTEGER spelled so is SQLite's alias of the row id, the key it generates.
            column.key = declared.trimmed().compare(QLatin1String("INTEGER"), Qt::CaseInsensitive) == 0;
            keyColumns.append(table.columns.size());
        }
        table.columns.append(column);
    }
    if (keyColumns.size() == 1 && table.columns[keyColumns.first()].key) {
        table.keyColumn = table.columns[keyColumns.first()].name;
        table.columns[keyColumns.first()].notNull = true;
    } else {
        for (const int i : keyColumns)
            table.columns[i].key = false;
    }
    return table;
}

} // namespace

int TypeCode(ColumnKind kind)
{
    switch (kind) {
    case ColumnKind::Integer:
        return 2;
    case ColumnKind::Double:
    case ColumnKind::Numeric:
        return 5;
    case ColumnKind::Currency:
        return 6;
    case ColumnKind::Date:
    case ColumnKind::DateTime:
        return 7;
    case ColumnKind::Text:
    case ColumnKind::LongText:
        return 8;
    case ColumnKind::Unknown:
        break;
    }
    return 0;
}

SchemaCatalogue SchemaCatalogue::FromSQLite(const QSqlDatabase &db)
{
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!query.exec(QStringLiteral("SELECT name, type FROM sqlite_master WHERE type IN ('table', 'view') "
                                   "AND name NOT LIKE 'sqlite!_%' ESCAPE '!' ORDER BY type, name")))
        fail(query);
    QList<QPair<QString, bool>> names;
    while (query.next())
        names.append({query.value(0).toString(), query.value(1).toString() == QLatin1String("view")});
    query.finish();

    // Tables before views ("table" sorts first), so that a column name keeps its table's case.
    SchemaCatalogue catalogue;
    for (const auto &[name, view] : names)
        catalogue.AddTable(readTable(db, name, view));
    return catalogue;
}

const CatalogueTable *SchemaCatalogue::Table(const QString &name) const
{
    const auto it = m_tables.constFind(name.toLower());
    return it == m_tables.constEnd() ? nullptr : &it.value();
}

const CatalogueColumn *SchemaCatalogue::Column(const QString &table, const QString &column) const
{
    const CatalogueTable *t = Table(table);
    if (!t)
        return nullptr;
    for (const CatalogueColumn &c : t->columns)
        if (c.name.compare(column, Qt::CaseInsensitive) == 0)
            return &c;
    return nullptr;
}

QList<const CatalogueColumn *> SchemaCatalogue::ColumnsNamed(const QString &column) const
{
    QList<const CatalogueColumn *> found;
    for (const QString &name : TableNames()) {
        if (const CatalogueColumn *c = Column(name, column))
            found.append(c);
    }
    return found;
}

std::optional<QString> SchemaCatalogue::CanonicalColumnName(const QString &name) const
{
    const auto it = m_canonicalColumns.constFind(name.toLower());
    if (it == m_canonicalColumns.constEnd())
        return std::nullopt;
    return it.value();
}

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

void SchemaCatalogue::DeclareColumnType(const QString &table, const QString &column, const QString &declaredType)
{
    const auto it = m_tables.find(table.toLower());
    if (it == m_tables.end())
        return;
    for (CatalogueColumn &c : it->columns) {
        if (c.name.compare(column, Qt::CaseInsensitive) == 0) {
            const DeclaredType type = readDeclaredType(declaredType);
            c.kind = type.kind;
            c.definedSize = type.size;
        }
    }
}

void SchemaCatalogue::AddTable(const CatalogueTable &table)
{
    m_tables.insert(table.name.toLower(), table);
    for (const CatalogueColumn &c : table.columns) {
        const QString key = c.name.toLower();
        // A table's spelling wins over a view's; otherwise the first one added.
        if (!m_canonicalColumns.contains(key) || (!table.view && m_canonicalFromView.contains(key))) {
            m_canonicalColumns.insert(key, c.name);
            if (table.view)
                m_canonicalFromView.insert(key);
            else
                m_canonicalFromView.remove(key);
        }
    }
}

} // namespace Corbalt::Platform
