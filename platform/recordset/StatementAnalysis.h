#pragma once

// What the data layer reads from a statement's text, once per text and catalogue: the tables it
// names, the name, kind and size of each result column, and the catalogued column each
// placeholder is written to or compared with. Internal to platform/recordset.
//
// The grammar it reads: [WITH [RECURSIVE] ...] SELECT [DISTINCT [ON (...)]] list [FROM sources]
// [WHERE] [GROUP BY] [HAVING] [WINDOW] [ORDER BY] [LIMIT/OFFSET/FETCH] [FOR ...], joined by UNION,
// INTERSECT or EXCEPT, and VALUES rows; INSERT [OR ...] INTO t [(columns)] VALUES/SELECT/DEFAULT
// VALUES [ON CONFLICT ...], UPDATE t SET ... [FROM ...] [WHERE], DELETE FROM t [USING ...] [WHERE],
// each [RETURNING list]. Sources are tables, subqueries, common tables and table functions, with
// aliases, joined by commas or [NATURAL] [LEFT|RIGHT|FULL|INNER|CROSS] JOIN ... ON/USING.
// Expressions are column references, literals, placeholders (? and :name), arithmetic and ||,
// comparisons with LIKE, IS [NOT] [DISTINCT FROM], [NOT] IN, BETWEEN, CASE, CAST and ::, DATE
// '...' literals, subqueries and calls. A call is typed only where its arguments give the kind
// (count, sum, avg, min, max, coalesce, ifnull, least, greatest, abs, round, nullif); any other
// call, a window function's among them, is of unknown kind, and so is a union's column whose
// branches disagree (money with a numeric cast, say).
//
// Its soft stop: at the first token outside that grammar it gives up on the rest of the text, and
// what it read before stands: the tables so far, the placeholders paired so far (the others bind
// their values as given, unconverted). A select list it did not read through gives its columns by
// name alone: a catalogued column of the listed tables, else the driver's name, of unknown kind.
// A column of unknown kind takes its kind from the values it holds (KindOfValue): SQLite's money
// then reads as its whole ten-thousandths, PostgreSQL's as a double. The reader does not grow to
// cover more SQL: a caller declares the kinds of such columns when it opens a recordset
// (ColumnKinds, Recordset.h). A test build reports every soft stop (StatementChecks.h).

#include "platform/recordset/Connection.h"
#include "platform/recordset/SchemaCatalogue.h"

#include <QHash>
#include <QSet>
#include <QList>
#include <QString>
#include <QStringList>

#include <atomic>
#include <cstddef>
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
    // Which of them store their value (INSERT values, UPDATE SET) rather than compare with it.
    QList<bool> positionalWrites;
    QSet<QString> namedWrites;
};

enum class StatementEffect { Reads, MayWrite, Several }; // see EffectOf

class StatementAnalysis
{
public:
    // The analysis of a text, made once and shared (thread-safe). catalogue may be null.
    static std::shared_ptr<const StatementAnalysis> Of(const QString &sql, const SchemaCatalogue *catalogue);
    // How many analyses the shared cache holds now; it keeps at most kCacheCapacity, the most
    // recently used.
    static std::size_t CachedCount();
    static constexpr std::size_t kCacheCapacity = 2048;

    // The tables the outer statement reads (after FROM and JOIN) or writes (INSERT INTO, UPDATE),
    // as written, in order.
    const QStringList &Tables() const { return m_tables; }
    // The result columns for the names the driver gives, in order: by position from the select
    // (or RETURNING) list when it was read and agrees with the driver's names, else by name among
    // the listed tables.
    QList<ResultColumn> ResultColumns(const QStringList &driverNames) const;
    const PlaceholderTargets &Placeholders() const { return m_placeholders; }

    // The select (or RETURNING) list as read, `*` expanded; false when it could not be read. A
    // column computed without an alias has an empty name here (the driver names it).
    bool ResultListRead() const { return m_listRead; }
    const QList<ResultColumn> &ListedColumns() const { return m_listed; }
    // The outer result aliases as written, by case-folded name.
    const QHash<QString, QString> &Aliases() const { return m_aliases; }

    // EffectOf the text on that back-end, read once and kept with the analysis.
    StatementEffect Effect(Backend backend) const;

private:
    friend class StatementParser;

    QString m_sql;
    mutable std::atomic<int> m_effects[2] = {-1, -1}; // by back-end; -1 until read

    const SchemaCatalogue *m_catalogue = nullptr; // not owned
    QStringList m_tables;
    bool m_listRead = false;
    QList<ResultColumn> m_listed;
    QStringList m_expectedNames; // per listed column, the name the driver must give; empty: any
    QHash<QString, QString> m_aliases;
    PlaceholderTargets m_placeholders;
};

// A token of a statement text. Comments are dropped; quoted texts keep their contents without
// the quotes. depth counts the open parentheses before the token ('(' has the depth outside it,
// ')' too).
struct SqlToken
{
    enum Kind { Word, Quoted, String, Number, Operator, Placeholder };
    Kind kind;
    QString text; // words and identifiers as written; "?" or ":name" for placeholders
    int depth;
};
// How the text is read where the back-ends differ. Either: names in brackets and backticks too,
// as the statement reader takes any text. PostgreSQL: $tag$ texts, E'' texts with backslash
// escapes and nested comments, and no brackets or backticks around names. `closed`, when given,
// tells whether the text ended outside every quote and comment.
enum class SqlLexing { Either, SQLite, PostgreSQL };
QList<SqlToken> TokenizeSql(const QString &sql, SqlLexing lexing = SqlLexing::Either, bool *closed = nullptr);

// What a statement text may do to the database, as the back-end reads it (the write gate's
// question), read anew each call: StatementAnalysis::Effect keeps it with the text's analysis.
// Reads: what is known to read: a query (SELECT, WITH, VALUES) that names no writing verb, no
// INTO, no FOR UPDATE/SHARE and calls only functions known to read; EXPLAIN of such a query;
// SHOW; the transaction and savepoint words; a PRAGMA that only reads. Several: more than one
// statement. MayWrite: anything else, a text with an unended quote or comment among it.
StatementEffect EffectOf(const QString &sql, Backend backend);

// What a statement text tells of its tables and result aliases (outer statement only).
struct SqlScan
{
    QStringList tables;              // as StatementAnalysis::Tables
    QHash<QString, QString> aliases; // case-folded -> as written after AS
};
SqlScan ScanSql(const QString &sql);

struct ResolvedColumn
{
    QString name;
    ColumnKind kind = ColumnKind::Unknown;
    int definedSize = 0;
};
// A result column found by name alone: a catalogued column of the listed tables, else the alias
// as the statement writes it, of unknown kind. Never a column of some other table that happens
// to share the name.
ResolvedColumn ResolveColumn(const QString &driverName, const SchemaCatalogue *catalogue,
                             const QStringList &tables, const QHash<QString, QString> &aliases);

} // namespace Corbalt::Platform::detail
