/*
 * Builds SQL text only: nothing here runs a statement, so callers put the fragments into their own
 * statements and bind the values. For hands out the shared dialect of a back-end, and virtual
 * calls on it choose between the SQLite text in the first half and the PostgreSQL text in the
 * second. Money takes two forms: SQLite works on whole ten-thousandths held as integers,
 * PostgreSQL on NUMERIC. NameKey, NameLike, LikeNoCase and ValuesOf serve both back-ends, so a
 * change to one of them reaches both.
 */
#include "platform/recordset/SqlDialect.h"

#include "platform/recordset/SqlText.h"

namespace Corbalt::Platform {

const SqlDialect &SqlDialect::For(Backend backend)
{
    static const SqlDialect sqlite;
    static const PostgreSqlDialect postgres;
    return backend == Backend::PostgreSQL ? static_cast<const SqlDialect &>(postgres) : sqlite;
}

// ---------------------------------------------------------------------------------------------
// SQLite

namespace {

// Whole ten-thousandths rounded to whole cents with integer arithmetic, so that no amount goes
// through a double.
QString sqliteCents(const QString &amount)
{
    // SQLite's integer division cuts towards zero, so adding 50 with the amount's own sign first
    // rounds half away from zero: 12350 gives 12400 / 100 = 124, -12350 gives -124, 12349 gives
    // 123. The amount must be an integer expression, since a real one would keep its fraction. It
    // is pasted in three times, so a bare ? in it would take three bound values.
    return QStringLiteral("(CASE WHEN (%1) < 0 THEN ((%1) - 50) / 100 ELSE ((%1) + 50) / 100 END)").arg(amount);
}

} // namespace

QString SqlDialect::MoneyText(const QString &amount) const
{
    // The sign is printed apart because -2500 is -25 cents and -25 / 100 is 0, which would lose
    // it; with abs the text becomes "-0.25". Testing the rounded cents, not the amount, keeps -49
    // from showing as "-0.00".
    const QString cents = sqliteCents(amount);
    // Built by concatenation: the printf pattern's own % signs must not meet QString::arg. printf
    // would show a Null as 0.00.
    return QStringLiteral("CASE WHEN (") + amount + QStringLiteral(") IS NOT NULL THEN printf('%s%d.%02d', CASE WHEN ")
        + cents + QStringLiteral(" < 0 THEN '-' ELSE '' END, abs(") + cents + QStringLiteral(") / 100, abs(") + cents
        + QStringLiteral(") % 100) END");
}

QString SqlDialect::MoneyFromNumber(const QString &dollars) const
{
    // round gives a real even for a whole result; the cast makes it the integer sqliteCents needs:
    // 12.34 becomes 123400.
    return QStringLiteral("CAST(round((") + dollars + QStringLiteral(") * 10000) AS INTEGER)");
}

QString SqlDialect::MoneyToCent(const QString &amount) const
{
    // Times 100 leads from cents back to ten-thousandths: 12350 becomes 124, then 12400.
    return QLatin1Char('(') + sqliteCents(amount) + QStringLiteral(" * 100)");
}

QString SqlDialect::DateParameter(const QString &placeholder, bool) const
{
    return placeholder;
}

QString SqlDialect::DatePartOf(DatePart part, const QString &expression) const
{
    // strftime reads the ISO texts the dates are stored as; %w counts from Sunday = 0.
    switch (part) {
    case DatePart::Year:
        return QStringLiteral("CAST(strftime('%Y', ") + expression + QStringLiteral(") AS INTEGER)");
    case DatePart::Month:
        return QStringLiteral("CAST(strftime('%m', ") + expression + QStringLiteral(") AS INTEGER)");
    case DatePart::Day:
        return QStringLiteral("CAST(strftime('%d', ") + expression + QStringLiteral(") AS INTEGER)");
    case DatePart::Weekday:
        return QStringLiteral("(CAST(strftime('%w', ") + expression + QStringLiteral(") AS INTEGER) + 1)");
    }
    return {};
}

QString SqlDialect::DateOf(const QString &expression) const
{
    return QStringLiteral("date(") + expression + QLatin1Char(')');
}

QString SqlDialect::ServerNowStatement() const
{
    return QStringLiteral("SELECT datetime('now', 'localtime')");
}

QString SqlDialect::ValuesOf(const QStringList &firstRow, int rows)
{
    // A VALUES list needs at least one row and one column; without them the caller gets an empty
    // string, not a statement.
    if (rows < 1 || firstRow.isEmpty())
        return {};
    QString plain = QStringLiteral("(?");
    for (qsizetype i = 1; i < firstRow.size(); ++i)
        plain += QStringLiteral(", ?");
    plain += QLatin1Char(')');
    QString sql = QStringLiteral("VALUES (") + firstRow.join(QStringLiteral(", ")) + QLatin1Char(')');
    // Each further row adds the plain row and the two characters of ", ".
    sql.reserve(sql.size() + (plain.size() + 2) * (rows - 1));
    for (int row = 1; row < rows; ++row)
        sql += QStringLiteral(", ") + plain;
    return sql;
}

QString SqlDialect::ValuesRows(const QStringList &columnTypes, int rows) const
{
    QStringList marks;
    for (qsizetype i = 0; i < columnTypes.size(); ++i)
        marks << QStringLiteral("?");
    return ValuesOf(marks, rows);
}

QStringList SqlDialect::CompactStatements(const QStringList &) const
{
    return {QStringLiteral("VACUUM")};
}

QString SqlDialect::LikeNoCase(const QString &expression, const QString &placeholder) const
{
    // The qualifier reaches the free function; the bare name would find this member and call
    // itself without end.
    return Platform::LikeNoCase(expression, placeholder);
}

QString SqlDialect::NameKey(const QString &expression) const
{
    // corbalt_name is built into neither database, so it must be defined there before a statement
    // uses it.
    return QStringLiteral("corbalt_name(%1)").arg(expression);
}

QString SqlDialect::NameOrder(const QString &expression) const
{
    // The name itself settles the order of names whose keys are equal, such as "abe" and "ABE".
    return QStringLiteral("%1 NULLS FIRST, %2").arg(NameKey(expression), expression);
}

QString SqlDialect::NameLike(const QString &expression, const QString &placeholder) const
{
    // SQLite's LIKE has no escape character unless one is named. The doubled backslash is C++
    // spelling; the SQL holds one.
    return QStringLiteral("%1 LIKE %2 ESCAPE '\\'").arg(NameKey(expression), NameKey(placeholder));
}

QString SqlDialect::StringAggregate(const QString &expression, const QString &separatorPlaceholder) const
{
    return QStringLiteral("group_concat(%1, %2)").arg(expression, separatorPlaceholder);
}

// ---------------------------------------------------------------------------------------------
// PostgreSQL

QString PostgreSqlDialect::NameOrder(const QString &expression) const
{
    // PostgreSQL sorts Nulls last in ascending order unless told otherwise.
    return QStringLiteral("%1 COLLATE \"C\" NULLS FIRST, %2 COLLATE \"C\"").arg(NameKey(expression), expression);
}

QString PostgreSqlDialect::MoneyText(const QString &amount) const
{
    // FM drops the padding blanks, and the 0 before the point gives "0.25" where a 9 would give
    // ".25".
    return QStringLiteral("to_char(%1, 'FM999999999999990.00')").arg(amount);
}

QString PostgreSqlDialect::MoneyFromNumber(const QString &dollars) const
{
    // Cast, not only bracketed: a bare placeholder there would be taken for the column's money.
    return QStringLiteral("CAST((%1) AS NUMERIC)").arg(dollars);
}

QString PostgreSqlDialect::MoneyToCent(const QString &amount) const
{
    // NUMERIC rounds half away from zero, as to_char does for MoneyText.
    return QStringLiteral("ROUND(%1, 2)").arg(amount);
}

QString PostgreSqlDialect::DateParameter(const QString &placeholder, bool withTime) const
{
    return QStringLiteral("CAST(%1 AS %2)")
        .arg(placeholder, withTime ? QStringLiteral("TIMESTAMP") : QStringLiteral("DATE"));
}

QString PostgreSqlDialect::DatePartOf(DatePart part, const QString &expression) const
{
    switch (part) {
    case DatePart::Year:
        return QStringLiteral("CAST(EXTRACT(YEAR FROM %1) AS INTEGER)").arg(expression);
    case DatePart::Month:
        return QStringLiteral("CAST(EXTRACT(MONTH FROM %1) AS INTEGER)").arg(expression);
    case DatePart::Day:
        return QStringLiteral("CAST(EXTRACT(DAY FROM %1) AS INTEGER)").arg(expression);
    case DatePart::Weekday:
        return QStringLiteral("(CAST(EXTRACT(DOW FROM %1) AS INTEGER) + 1)").arg(expression);
    }
    return {};
}

QString PostgreSqlDialect::DateOf(const QString &expression) const
{
    return QStringLiteral("CAST(%1 AS DATE)").arg(expression);
}

QString PostgreSqlDialect::ServerNowStatement() const
{
    // LOCALTIMESTAMP(0) would round up into the next second, ahead of the server's clock.
    return QStringLiteral("SELECT date_trunc('second', LOCALTIMESTAMP)");
}

QString PostgreSqlDialect::ServerTimeZoneStatement() const
{
    return QStringLiteral("SELECT current_setting('TimeZone')");
}

QString PostgreSqlDialect::ValuesRows(const QStringList &columnTypes, int rows) const
{
    // An untyped placeholder in VALUES would be text, which compares with no number.
    QStringList marks;
    // The types go into the text as SQL, and only the first row carries them: INTEGER and TEXT
    // over two rows give "VALUES (CAST(? AS INTEGER), CAST(? AS TEXT)), (?, ?)".
    for (const QString &type : columnTypes)
        marks << QStringLiteral("CAST(? AS %1)").arg(type);
    return ValuesOf(marks, rows);
}

QStringList PostgreSqlDialect::CompactStatements(const QStringList &tables) const
{
    QStringList statements;
    // The names stand unquoted, so PostgreSQL folds them to lower case as StoredName does. An
    // empty list gives no statements, whereas SQLite's VACUUM ignores the list.
    for (const QString &table : tables)
        statements << QStringLiteral("VACUUM ANALYZE %1").arg(table);
    return statements;
}

QString PostgreSqlDialect::StringAggregate(const QString &expression, const QString &separatorPlaceholder) const
{
    // string_agg has no form for numbers, so the expression is cast; the cast on the separator
    // gives its placeholder a type.
    return QStringLiteral("string_agg(CAST(%1 AS TEXT), CAST(%2 AS TEXT))").arg(expression, separatorPlaceholder);
}

} // namespace Corbalt::Platform
