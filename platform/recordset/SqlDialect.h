#pragma once

// The SQL that SQLite and PostgreSQL spell differently, in one object per back-end: SqlDialect
// speaks SQLite, PostgreSqlDialect overrides only what PostgreSQL spells otherwise. Code outside
// platform/ asks its connection (connection.Dialect()) instead of testing the back-end.
//
// Members give fragments of SQL. Every name or expression they are handed and put into the text
// (a column, a table, an expression, a placeholder) comes from our own code, never from input;
// values never go into the text: they reach the database as bound parameters, through the
// placeholders the fragments keep.

#include "platform/recordset/Connection.h"

#include <QString>
#include <QStringList>

#include <chrono>
#include <memory>

namespace Corbalt::Platform {

class StatementTimeLimit; // StatementTimeLimit.h

// How the server plans the statements a time limit covers. ForValues: each statement is planned
// for the values it runs with rather than once for any values. A report's statement over skewed
// columns (one result of four, the dates asked for) wants one plan for a day and another for
// years, and a statement kept prepared would otherwise keep a plan made for neither. SQLite plans
// every run for its values; nothing is done there.
enum class StatementPlans { Kept, ForValues };

// The parts of a date read by SqlDialect::DatePartOf.
enum class DatePart { Year, Month, Day, Weekday };

class SqlDialect
{
public:
    virtual ~SqlDialect() = default;
    SqlDialect(const SqlDialect &) = delete;
    SqlDialect &operator=(const SqlDialect &) = delete;

    // The one shared dialect of a back-end (Connection::Dialect gives its connection's).
    static const SqlDialect &For(Backend backend);

    virtual Backend backend() const { return Backend::SQLite; }

    // --- Transactions and row locks
    // What opens a transaction. SQLite takes its write lock there (BEGIN IMMEDIATE), so that two
    // writers wait for each other instead of failing when a read lock would have to grow.
    virtual QString BeginStatement() const { return QStringLiteral("BEGIN IMMEDIATE"); }
    // Whether rows read for an update must be locked (ForUpdateClause) to keep another writer off
    // them until the transaction ends; SQLite's transaction already holds the whole database.
    virtual bool LocksRowsForUpdate() const { return false; }
    // Appended to a SELECT that reads rows for an update; empty where no lock is needed.
    virtual QString ForUpdateClause() const { return {}; }
    // The lock of rows read to be changed but not removed: other writers of them wait, while rows
    // that refer to them (a game's line, a pick on it) may still be written.
    virtual QString ForNoKeyUpdateClause() const { return {}; }
    // The lock of rows read to decide a write by: many such readers share them, while a writer
    // that changes them (a game's scores) waits for the readers, and they for it.
    virtual QString ForShareClause() const { return {}; }
    // How long a long run of writes (the grading run's batches) may go before it commits; 0:
    // after every batch. An SQLite commit waits for the disk twice (the journal, then the file),
    // which on a busy machine costs more than a batch's work, so batches of about a second share
    // one commit and a clerk's save waits no longer than that for the write lock. PostgreSQL
    // commits every batch, keeping its row locks short.
    virtual qint64 BatchCommitIntervalMs() const { return 1000; }

    // --- Read-only work
    // What opens a transaction in which the database refuses every write, and what ends it: a
    // statement that came from outside the program (a catalogue's list query) runs inside it.
    // SQLite's switch belongs to the connection, so the end turns it off again.
    virtual QStringList BeginReadOnlyStatements() const
    {
        return {QStringLiteral("PRAGMA query_only = ON"), QStringLiteral("BEGIN")};
    }
    virtual QStringList EndReadOnlyStatements() const
    {
        return {QStringLiteral("ROLLBACK"), QStringLiteral("PRAGMA query_only = OFF")};
    }

    // --- Money
    // A money expression as text with two decimals, rounded to the cent half away from zero
    // without going through a double: "1234.50", "-0.25", "0.00"; Null for Null.
    virtual QString MoneyText(const QString &amount) const;
    // A number expression of dollars as a money column stores it (SQLite: whole ten-thousandths,
    // rounded half away from zero, as PostgreSQL rounds into NUMERIC(19,4)).
    virtual QString MoneyFromNumber(const QString &dollars) const;
    // A money expression rounded to the cent, half away from zero, still in the form a money
    // column stores (so that sums of it stay exact): the amount MoneyText shows; Null for Null.
    virtual QString MoneyToCent(const QString &amount) const;

    // --- Dates and the server's clock
    // A date (or date and time) bound where the statement does not show its type, as in a select
    // list: PostgreSQL must be told it; SQLite stores the bound ISO text as it comes.
    virtual QString DateParameter(const QString &placeholder = QStringLiteral("?"), bool withTime = false) const;
    // The year, month, day or day of the week (1 = Sunday to 7 = Saturday, as Conv::Weekday) of a
    // date or date-time expression, as an integer; Null for Null.
    virtual QString DatePartOf(DatePart part, const QString &expression) const;
    // The day of a date or date-time expression as a date (its wall-clock day: the stored
    // stamps carry no zone); Null for Null.
    virtual QString DateOf(const QString &expression) const;
    // One row of one column: the database's local date and time to the whole second, cut (not
    // rounded) as SQLite cuts it.
    virtual QString ServerNowStatement() const;
    // Whether the database is a server's, shared by several computers (client/server mode).
    virtual bool IsClientServer() const { return false; }
    // Whether the server keeps a time zone of its own (ServerTimeZoneStatement reads its name);
    // otherwise the database's clock is this computer's, in this computer's zone.
    virtual bool ServerSuppliesTimeZone() const { return false; }
    virtual QString ServerTimeZoneStatement() const { return {}; }

    // --- Many rows in one statement
    // The most placeholders one statement may bind (SQLite's 32,766, PostgreSQL's 65,535): a
    // statement of many rows is cut into chunks below it.
    virtual int MaxBoundParameters() const { return 32766; }
    // How many values a statement of many rows should bind, at most MaxBoundParameters: SQLite
    // looks each bound value's placeholder up in a list as long as the statement's, so binding
    // costs the square of the count and smaller statements write faster.
    virtual int PreferredBoundParameters() const { return 999; }
    // "VALUES (?, ...), ..." of `rows` rows, a placeholder for each of the columns, whose SQL types
    // are given, to be read as FROM (...) AS V: the columns are V.column1, V.column2, ... on both.
    // PostgreSQL is told the types in the first row (the other rows take them from it); SQLite
    // stores each value as it is bound.
    virtual QString ValuesRows(const QStringList &columnTypes, int rows) const;

    // --- Upkeep
    // The statements that compact the database and refresh its statistics for the given tables
    // (SQLite packs the whole file in one VACUUM). They cannot run inside a transaction.
    virtual QStringList CompactStatements(const QStringList &tables) const;

    // --- Names and text
    // A name as the catalogue of the database stores it: PostgreSQL folded the schema's unquoted
    // names to lower case. Quoted, the stored name finds the table or column on either back-end.
    virtual QString StoredName(const QString &name) const { return name; }
    // expression LIKE the pattern bound to placeholder, without regard to case; "\%" and "\_" match
    // a literal % and _ (see SqlText.h: the same text on both back-ends).
    QString LikeNoCase(const QString &expression, const QString &placeholder = QStringLiteral("?")) const;
    // The key of a name people type (a player's alias, a team): blanks at either end, case and
    // accents aside, as Corbalt::NameKey makes it; Null for Null. Two names are one name when
    // their keys are equal; a look-up compares NameKey(column) = NameKey(placeholder).
    QString NameKey(const QString &expression) const;
    // What a list of names orders by, Nulls first: the key, compared character by character on
    // both back-ends (PostgreSQL's collation would otherwise order it by its own locale), then
    // the name itself: "ABE, bea, Cal", accented letters beside their plain ones, alike on both.
    virtual QString NameOrder(const QString &expression) const;
    // expression LIKE the pattern bound to placeholder, both as name keys (see LikeNoCase for
    // the pattern's escapes): "emi%" finds an accented "Emile".
    QString NameLike(const QString &expression, const QString &placeholder = QStringLiteral("?")) const;
    // An aggregate: the texts of expression over a group, joined by the separator bound to
    // placeholder, in no set order; Null over no rows or only Nulls.
    virtual QString StringAggregate(const QString &expression,
                                    const QString &separatorPlaceholder = QStringLiteral("?")) const;

    // --- Time limits
    // Stops any statement run on the connection that takes longer than limit, while the guard
    // lives (SQLite: an interrupt from its progress handler; PostgreSQL: statement_timeout).
    // The stopped statement fails as any other; the guard's Expired() tells the two apart. The
    // session's settings are put back when the guard goes (one round trip each way).
    virtual std::unique_ptr<StatementTimeLimit> LimitStatementTime(const Connection &connection,
                                                                   std::chrono::milliseconds limit,
                                                                   StatementPlans plans = StatementPlans::Kept) const;

protected:
    SqlDialect() = default;
    // ValuesRows with the first row's placeholders as given.
    static QString ValuesOf(const QStringList &firstRow, int rows);
};

class PostgreSqlDialect final : public SqlDialect
{
public:
    Backend backend() const override { return Backend::PostgreSQL; }

    QString BeginStatement() const override { return QStringLiteral("BEGIN"); }
    bool LocksRowsForUpdate() const override { return true; }
    qint64 BatchCommitIntervalMs() const override { return 0; }
    QStringList BeginReadOnlyStatements() const override { return {QStringLiteral("BEGIN READ ONLY")}; }
    QStringList EndReadOnlyStatements() const override { return {QStringLiteral("ROLLBACK")}; }
    QString ForUpdateClause() const override { return QStringLiteral(" FOR UPDATE"); }
    QString ForNoKeyUpdateClause() const override { return QStringLiteral(" FOR NO KEY UPDATE"); }
    QString ForShareClause() const override { return QStringLiteral(" FOR SHARE"); }

    QString MoneyText(const QString &amount) const override;
    QString MoneyFromNumber(const QString &dollars) const override;
    QString MoneyToCent(const QString &amount) const override;

    QString DateParameter(const QString &placeholder, bool withTime) const override;
    QString DatePartOf(DatePart part, const QString &expression) const override;
    QString DateOf(const QString &expression) const override;
    QString ServerNowStatement() const override;
    bool IsClientServer() const override { return true; }
    bool ServerSuppliesTimeZone() const override { return true; }
    QString ServerTimeZoneStatement() const override;

    int MaxBoundParameters() const override { return 65535; }
    int PreferredBoundParameters() const override { return 65535; }
    QString ValuesRows(const QStringList &columnTypes, int rows) const override;

    QStringList CompactStatements(const QStringList &tables) const override;

    QString StoredName(const QString &name) const override { return name.toLower(); }
    QString NameOrder(const QString &expression) const override;
    QString StringAggregate(const QString &expression, const QString &separatorPlaceholder) const override;

    std::unique_ptr<StatementTimeLimit> LimitStatementTime(const Connection &connection,
                                                           std::chrono::milliseconds limit,
                                                           StatementPlans plans = StatementPlans::Kept) const override;

private:
    friend class SqlDialect; // For() makes the one instance
    PostgreSqlDialect() = default;
};

} // namespace Corbalt::Platform
