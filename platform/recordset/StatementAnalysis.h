#pragma once

// What the data layer reads from a statement's text, once per text and catalogue: the tables it
// names, the name, kind and size of each result column, and the catalogued column each
// placeholder is written to or compared with. Internal to platform/recordset.

#include "platform/recordset/SchemaCatalogue.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

namespace Corbalt::Platform::detail {

struct ResultColumn
{
    QString name;                           // canonical for a catalogued column, else as written
    ColumnKind kind = ColumnKind::Unknown;  // Unknown: the values tell (see KindOfValue)
    int definedSize = 0;
    const CatalogueColumn *column = nullptr; // the stored column it reads, when it reads one
};

struct PlaceholderTargets
{
    QList<const CatalogueColumn *> positional;        // one per '?', in order; null when unknown
    QHash<QString, const CatalogueColumn *> named;    // by lower-case name without ':'
};

class StatementAnalysis
{
public:
    // The analysis of a text, made once and shared (thread-safe). catalogue may be null.
    static std::shared_ptr<const StatementAnalysis> Of(const QString &sql, const SchemaCatalogue *catalogue);

    const QStringList &Tables() const { return m_tables; } // after FROM and JOIN, in order
    // The result columns for the names the driver gives, in order.
    QList<ResultColumn> ResultColumns(const QStringList &driverNames) const;
    const PlaceholderTargets &Placeholders() const { return m_placeholders; }

private:
    QString m_sql;
    const SchemaCatalogue *m_catalogue = nullptr;
    QStringList m_tables;
    QHash<QString, QString> m_aliases;
    PlaceholderTargets m_placeholders;
};

} // namespace Corbalt::Platform::detail
