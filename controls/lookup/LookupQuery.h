#pragma once

#include "platform/recordset/Connection.h"

#include <QList>
#include <QString>
#include <QVariantList>

namespace Corbalt::Controls {

// The error source of the lookup box and its search window.
inline constexpr const char *kLookupSource = "QzLookup.Lookup";

// One entry of a lookup's result list, "column [AS alias]": FirstName AS [First Name].
struct LookupListEntry
{
    QString column; // as written, without brackets or quotes
    QString alias;  // empty when none

    // What the search window shows for it: the alias, else the column.
    QString Caption() const { return alias.isEmpty() ? column : alias; }
};

struct LookupStatement
{
    QString sql;
    QVariantList params;
};

// The statements of the lookup box and its search window. The host names the table and columns;
// each is checked against the connection's schema catalogue and written as the catalogue spells
// it, quoted by the driver, so nothing the host or the user typed becomes SQL text. Typed text
// is bound: completion and search use a LIKE pattern in which '*' and '?' are the user's
// wildcards and a typed '%', '_' or '\' matches itself. Texts compare without regard to case.
class LookupQuery
{
public:
    // Throws CorbaltError (source kLookupSource): no open connection, no catalogue, or a table
    // or column the catalogue does not have. The filter applies when fkValue is not 0 and fk is
    // not blank.
    LookupQuery(const Platform::Connection &connection, const QString &table, const QString &field,
                const QString &id, const QString &fk, int fkValue);

    // Column 0 the key, column 1 the display text; the first row in display order whose text
    // begins with the typed text.
    LookupStatement Completion(const QString &typed) const;
    // The rows whose display text equals text (no wildcards).
    LookupStatement ExactMatch(const QString &text) const;
    // The display text of the row with that key.
    LookupStatement TextById(int id) const;
    // The key, then the result list's columns, of the rows where each criterion's column begins
    // with its text, ordered by the first listed column. criteria pairs a column name with the
    // typed text; an empty text still requires a value (a Null never matches).
    LookupStatement Search(const QList<LookupListEntry> &list, const QList<QPair<QString, QString>> &criteria) const;

    // "Alias,FirstName AS [First Name],LastName As [Last Name]". Only the syntax is read here;
    // Search checks the columns. Throws CorbaltError for an entry it cannot read.
    static QList<LookupListEntry> ParseResultList(const QString &list);
    // typed with its wildcards translated and its literal %, _ and \ escaped, ending in '%'.
    static QString LikePattern(const QString &typed);

    const QString &Table() const { return m_table; }
    const QString &Field() const { return m_field; }
    const QString &Id() const { return m_id; }

private:
    QString Quote(const QString &name) const;
    QString Column(const QString &name) const; // canonical; throws when the table lacks it
    QString TextExpression(const QString &column) const;
    QString FilterClause(QVariantList &params) const;

    Platform::Connection m_connection;
    QString m_table;
    QString m_field;
    QString m_id;
    QString m_fk; // empty: no filter
    int m_fkValue = 0;
};

} // namespace Corbalt::Controls
