/*
 * Runs the SQL fragments that SqlDialect builds on the back-end they are meant for and compares
 * the results with values worked out in the program. A test usually stores a few rows, sets a
 * fragment into a small statement and reads one value back, so that the same table of expected
 * results holds for SQLite and PostgreSQL. Where the back-ends really differ, as in row locks,
 * time zones, compaction and parameter limits, the test branches on backend() or on the dialect's
 * own answer. The later tests cover writing many rows in one statement, through ValuesRows with
 * one parameter per value and through BulkRows with a few parameters for all rows.
 */
#include "RecordsetTestSupport.h"

#include "common/NameKey.h"
#include "platform/recordset/BulkRows.h"
#include "platform/recordset/RowReader.h"
#include "platform/recordset/SqlDialect.h"
#include "platform/recordset/TransactionGuard.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTimeZone>

#include <algorithm>

namespace Corbalt::Platform {
namespace {

using TestSupport::AddPlayer;

// Every fragment runs on the database of its back-end: a text that only looks right fails here.
class SqlDialectTest : public TestSupport::EmptyTablesTest
{
protected:
    const SqlDialect &dialect() { return db().Dialect(); }

    // Gets the new key from the insert's RETURNING clause. Without a date the column is stored as
    // Null, which the date tests use.
    int addPayment(int player, const QVariant &amount, const QVariant &when = QVariant())
    {
        return Command(db())
            .ExecuteScalar(QStringLiteral("INSERT INTO PaymentHistory (PlayerID, PaymentAmt, PaymentDate) "
                                          "VALUES (?, ?, ?) RETURNING PaymentHistoryID"),
                           QVariantList{player, amount, when})
            .toInt();
    }

    QVariant scalar(const QString &sql, const QVariantList &params = {})
    {
        return Command(db()).ExecuteScalar(sql, params);
    }

    // The aliases of the players a condition passes with the pattern bound, sorted.
    QStringList aliasesWhere(const QString &condition, const char *pattern)
    {
        Recordset rs;
        rs.Open(QStringLiteral("SELECT Alias FROM Player WHERE ") + condition, db(),
                QVariantList{QString::fromUtf8(pattern)});
        // Sorted in the program, since the databases may order names differently. This sort
        // compares character codes, so capitals come before small letters and the expected lists
        // have SMITHERS before Smith.
        QStringList found = TestSupport::ColumnTexts(rs, QStringLiteral("Alias"));
        found.sort();
        return found;
    }

    // The one value of a statement read as the given kind, as a report reads its columns.
    QVariant scalarAs(ColumnKind kind, const QString &sql, const QVariantList &params)
    {
        Recordset rows;
        // The kind is tied to the column name V, so a statement passed in has to name its column
        // V. Without the kind a computed column could come back as the plain number or text the
        // database uses for it.
        rows.Open(sql, db(), params, ColumnKinds{{QStringLiteral("V"), kind}});
        return rows.IsEOF() ? QVariant() : rows.Value(QStringLiteral("V"));
    }
};

// The text must be an amount Currency::FromText can parse, because the result is dereferenced
// straight away.
QVariant money(const char *text)
{
    return QVariant::fromValue(*Currency::FromText(QString::fromLatin1(text)));
}

TEST_P(SqlDialectTest, TheConnectionGivesTheSharedDialectOfItsBackEnd)
{
    // Compares addresses: the connection has to hand out the one shared object, not an equal copy.
    EXPECT_EQ(&dialect(), &SqlDialect::For(backend()));
    EXPECT_EQ(dialect().backend(), backend());
    EXPECT_EQ(dialect().IsClientServer(), backend() == Backend::PostgreSQL);
}

// PostgreSQL locks the player's row; SQLite's transaction holds the whole file from BEGIN. Either
// way a second writer is kept off the row until the first one's transaction ends.
TEST_P(SqlDialectTest, ARowReadForUpdateIsKeptFromAnotherWriterUntilTheTransactionEnds)
{
    const int player = AddPlayer(db(), QStringLiteral("Locked"));
    const QString change = QStringLiteral("UPDATE Player SET Alias = 'Taken' WHERE PlayerID = %1").arg(player);
    const QString name = QStringLiteral("dialect-second-writer");
    {
        // Qt wants no database or query object left on a connection when removeDatabase is called.
        // The block ends the lifetime of both before that call.
        QSqlDatabase other;
        if (backend() == Backend::SQLite) {
            other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            other.setDatabaseName(database().sqliteFile());
            // Without a wait the refused write fails at once. Both connections belong to this
            // thread, so nobody could release the lock while it waited.
            other.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=0"));
        } else {
            const ServerLogin login = database().serverLogin();
            other = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
            other.setHostName(login.host);
            other.setPort(login.port);
            other.setDatabaseName(login.database);
            other.setUserName(login.user);
            other.setPassword(login.password);
        }
        ASSERT_TRUE(other.open()) << other.lastError().text().toStdString();
        QSqlQuery second(other);
        if (backend() == Backend::PostgreSQL) {
            // PostgreSQL waits for a row lock without limit by default, and here the holder is the
            // waiting thread itself. The timeout turns that into an error after 200 milliseconds.
            ASSERT_TRUE(second.exec(QStringLiteral("SET lock_timeout = '200ms'")));
        }
        {
            TransactionGuard transaction(db());
            // Beginning a transaction locks no row on PostgreSQL, so the row has to be read with
            // the locking clause. On SQLite the guard alone is enough.
            if (dialect().LocksRowsForUpdate())
                Command(db()).Execute(QStringLiteral("SELECT PlayerID FROM Player WHERE PlayerID = ?") +
                                          dialect().ForUpdateClause(),
                                      QVariantList{player});
            EXPECT_FALSE(second.exec(change)) << "the row was not held";
        }
        // The very same statement passes after the guard has ended, which shows that the lock was
        // the reason for the refusal and not the statement.
        EXPECT_TRUE(second.exec(change)) << second.lastError().text().toStdString();
        // Replacing the query releases its result before the connection it runs on is closed.
        second = QSqlQuery();
        other.close();
    }
    QSqlDatabase::removeDatabase(name);
}

TEST_P(SqlDialectTest, MoneyTextAndMoneyToCentRoundToTheCentHalfAwayFromZero)
{
    const int player = AddPlayer(db(), QStringLiteral("Payer"));
    struct Row
    {
        const char *name;
        QVariant amount;
        QVariant text;
    };
    // Exact halves show the rounding rule: 0.005 becomes 0.01, where rounding to the even cent
    // would give 0.00, and -0.005 becomes -0.01, away from zero. 2.0049 lies under the half and
    // stays 2.00, while 99.995 carries over into 100.00. The amount in the hundreds of billions
    // checks that no digits are lost on the way.
    const Row rows[] = {
        {"whole", money("1234"), QStringLiteral("1234.00")},
        {"cents", money("1234.5"), QStringLiteral("1234.50")},
        {"negative", money("-0.25"), QStringLiteral("-0.25")},
        {"zero", money("0"), QStringLiteral("0.00")},
        {"half a cent up", money("0.005"), QStringLiteral("0.01")},
        {"half a cent down", money("-0.005"), QStringLiteral("-0.01")},
        {"under half a cent", money("2.0049"), QStringLiteral("2.00")},
        {"carries into the dollars", money("99.995"), QStringLiteral("100.00")},
        {"hundreds of billions", money("123456789012.3456"), QStringLiteral("123456789012.35")},
        {"null", QVariant(), Variant::Null()},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        const int payment = addPayment(player, row.amount);
        // The fragment becomes part of the statement's text, while the key is bound. Each case
        // reads the payment it has just added.
        const QVariant text = scalar(QStringLiteral("SELECT %1 FROM PaymentHistory WHERE PaymentHistoryID = ?")
                                         .arg(dialect().MoneyText(QStringLiteral("PaymentAmt"))),
                                     {payment});
        EXPECT_EQ(text, row.text);
        // Rounded the same way, kept as money: sums of it are exact.
        const QVariant cent = scalarAs(ColumnKind::Currency,
                                       QStringLiteral("SELECT %1 AS V FROM PaymentHistory WHERE PaymentHistoryID = ?")
                                           .arg(dialect().MoneyToCent(QStringLiteral("PaymentAmt"))),
                                       {payment});
        // The expected money is made from the expected text, so both fragments are held to one
        // rounding: 99.995 has to give the text 100.00 and the amount 100.
        if (row.text.isNull())
            EXPECT_TRUE(Variant::IsNull(cent));
        else
            EXPECT_EQ(cent, money(row.text.toString().toLatin1().constData()));
    }
    // An expression of money, as the searches write it.
    const int payment = addPayment(player, money("10.5"));
    // The argument is a difference, so the fragment has to treat it as a unit: 10.5 - 3 * 10.5 is
    // -21. A cast or division applied to its last term alone would give something else.
    EXPECT_EQ(scalar(QStringLiteral("SELECT %1 FROM PaymentHistory WHERE PaymentHistoryID = ?")
                         .arg(dialect().MoneyText(QStringLiteral("COALESCE(PaymentAmt, 0) - 3 * PaymentAmt"))),
                     {payment}),
              QVariant(QStringLiteral("-21.00")));
}

TEST_P(SqlDialectTest, MoneyFromNumberStoresDollarsAsAMoneyColumnHoldsThem)
{
    const int player = AddPlayer(db(), QStringLiteral("Limited"));
    struct Row
    {
        const char *name;
        QString dollars;
        QVariantList params;
        QVariant stored;
    };
    // The amounts are dollars, not the raw stored form. The expression works out as 5000 + 3 *
    // 1000 = 8000, and its outer sum has to be converted as a whole.
    const Row rows[] = {
        {"a whole number", QStringLiteral("1000"), {}, money("1000")},
        {"an expression", QStringLiteral("5000 + (3 % 10) * 1000"), {}, money("8000")},
        {"a bound amount", QStringLiteral("?"), {12.25}, money("12.25")},
        {"a bound negative amount", QStringLiteral("?"), {-7.5}, money("-7.5")},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        QVariantList params = row.params;
        // The player's key goes last because its placeholder stands in the WHERE clause, behind
        // any placeholder in the amount.
        params << player;
        Command(db()).Execute(QStringLiteral("UPDATE Player SET CreditLimit = %1 WHERE PlayerID = ?")
                                  .arg(dialect().MoneyFromNumber(row.dollars)),
                              params);
        // Read back as a money column. Where money is kept as whole ten-thousandths, 1000 stored
        // without conversion would come back as 0.1.
        EXPECT_EQ(scalar(QStringLiteral("SELECT CreditLimit FROM Player WHERE PlayerID = ?"), {player}), row.stored);
    }
}

// No column stands beside the parameter to give it a type, so the fragment itself has to make the
// result a date. Passing true keeps the time of day as well, here down to the second.
TEST_P(SqlDialectTest, ADateBoundInASelectListComesBackADate)
{
    const QDate day(2024, 2, 29);
    EXPECT_EQ(scalar(QStringLiteral("SELECT %1").arg(dialect().DateParameter()), {day}), QVariant(day));
    const QDateTime stamp(day, QTime(23, 59, 58));
    EXPECT_EQ(scalar(QStringLiteral("SELECT %1").arg(dialect().DateParameter(QStringLiteral("?"), true)), {stamp}),
              QVariant(stamp));
}

TEST_P(SqlDialectTest, DatePartsAndTheDayOfStoredAndBoundDates)
{
    const int player = AddPlayer(db(), QStringLiteral("Dated"));
    struct Row
    {
        const char *name;
        QDateTime when;
        int year, month, day, weekday; // weekday: 1 = Sunday
    };
    // Weekdays count from Sunday as 1, so Thursday 29 February 2024 is 5 and Saturday 4 January
    // 2025 is 7. The last second of a day and midnight show whether a time zone or rounding shifts
    // the date.
    const Row rows[] = {
        {"leap day, last second", QDateTime(QDate(2024, 2, 29), QTime(23, 59, 59)), 2024, 2, 29, 5},
        {"new year's eve, midnight (a Sunday)", QDateTime(QDate(2023, 12, 31), QTime(0, 0)), 2023, 12, 31, 1},
        {"a Saturday noon", QDateTime(QDate(2025, 1, 4), QTime(12, 0)), 2025, 1, 4, 7},
    };
    const DatePart parts[] = {DatePart::Year, DatePart::Month, DatePart::Day, DatePart::Weekday};
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        const int payment = addPayment(player, money("1"), row.when);
        // Has to keep the order of parts above, as one index runs through both.
        const int expected[] = {row.year, row.month, row.day, row.weekday};
        for (int k = 0; k < 4; ++k) {
            SCOPED_TRACE(k);
            EXPECT_EQ(scalar(QStringLiteral("SELECT %1 FROM PaymentHistory WHERE PaymentHistoryID = ?")
                                 .arg(dialect().DatePartOf(parts[k], QStringLiteral("PaymentDate"))),
                             {payment}),
                      QVariant(expected[k]));
            // The same part taken from a bound date with no table involved, so the fragments must
            // also work when one is nested in the other.
            EXPECT_EQ(scalar(QStringLiteral("SELECT %1")
                                 .arg(dialect().DatePartOf(parts[k], dialect().DateParameter())),
                             {row.when.date()}),
                      QVariant(expected[k]));
        }
        // The time is cut off, not rounded: 23:59:59 on 29 February still belongs to that day.
        EXPECT_EQ(scalarAs(ColumnKind::Date,
                           QStringLiteral("SELECT %1 AS V FROM PaymentHistory WHERE PaymentHistoryID = ?")
                               .arg(dialect().DateOf(QStringLiteral("PaymentDate"))),
                           {payment}),
                  QVariant(row.when.date()));
    }
    // A payment without a date has neither a year nor a day. Null has to come through both
    // fragments instead of a zero or some default date.
    const int undated = addPayment(player, money("1"));
    EXPECT_TRUE(Variant::IsNull(scalar(QStringLiteral("SELECT %1 FROM PaymentHistory WHERE PaymentHistoryID = ?")
                                           .arg(dialect().DatePartOf(DatePart::Year, QStringLiteral("PaymentDate"))),
                                       {undated})));
    EXPECT_TRUE(Variant::IsNull(scalarAs(ColumnKind::Date,
                                         QStringLiteral("SELECT %1 AS V FROM PaymentHistory WHERE PaymentHistoryID = ?")
                                             .arg(dialect().DateOf(QStringLiteral("PaymentDate"))),
                                         {undated})));
}

// The test cluster runs on this computer, so its clock is this one's.
TEST_P(SqlDialectTest, TheServersClockAndZone)
{
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    Recordset now;
    now.Open(dialect().ServerNowStatement(), db());
    ASSERT_EQ(now.Field(0).Value().typeId(), QMetaType::QDateTime);
    const QDateTime stamp = now.Field(0).Value().toDateTime();
    EXPECT_EQ(stamp.time().msec(), 0) << "whole seconds";
    // The server's stamp has no milliseconds, so the lower bound is cut to the whole second too.
    // If the test starts at 12:00:05.700, before is 12:00:04.700 and the bound 12:00:04.000. The
    // second taken off above leaves room for a change of second.
    EXPECT_GE(stamp, before.addMSecs(-before.time().msec()));
    EXPECT_LE(stamp, QDateTime::currentDateTime());

    EXPECT_EQ(dialect().ServerSuppliesTimeZone(), backend() == Backend::PostgreSQL);
    if (dialect().ServerSuppliesTimeZone()) {
        // The server's answer must be a zone name that Qt knows, or the program could not convert
        // times with it.
        const QString zone = Variant::Text(scalar(dialect().ServerTimeZoneStatement()));
        EXPECT_TRUE(QTimeZone(zone.toUtf8()).isValid()) << zone.toStdString();
    } else {
        // A back-end without a zone of its own gives an empty statement, so callers have to ask
        // ServerSuppliesTimeZone before running it.
        EXPECT_TRUE(dialect().ServerTimeZoneStatement().isEmpty());
    }
}

TEST_P(SqlDialectTest, CompactionRunsOutsideATransaction)
{
    Command run(db());
    const QStringList tables{QStringLiteral("Picks"), QStringLiteral("Wager")};
    const QStringList statements = dialect().CompactStatements(tables);
    if (backend() == Backend::SQLite) {
        {
            // One transaction for all the inserts spares a commit per row. The 200 values of 200
            // characters fill several pages, which the delete below then leaves free in the file.
            TransactionGuard fill(db());
            for (int i = 0; i < 200; ++i)
                run.Execute(QStringLiteral("INSERT INTO AppConfig (\"key\", \"value\") VALUES (?, ?)"),
                            QVariantList{QStringLiteral("Pack%1").arg(i), QString(200, QLatin1Char('x'))});
            fill.Commit();
        }
        run.Execute(QStringLiteral("DELETE FROM AppConfig"));
        const QString freePages = QStringLiteral("SELECT freelist_count FROM pragma_freelist_count()");
        // Makes sure that there is something to reclaim. With no free pages beforehand the zero
        // checked afterwards would prove nothing.
        ASSERT_GT(run.ExecuteScalar(freePages).toInt(), 0);
        for (const QString &statement : statements)
            run.Execute(statement);
        EXPECT_EQ(run.ExecuteScalar(freePages).toInt(), 0);
    } else {
        // On PostgreSQL there is one statement for each table, while the SQLite branch runs
        // whatever list it gets and checks the file as a whole.
        ASSERT_EQ(statements.size(), tables.size());
        for (const QString &statement : statements)
            run.Execute(statement);
        // The names are in lower case because PostgreSQL stores unquoted names that way. Both time
        // stamps have to be set, so each table must have been vacuumed and analyzed.
        EXPECT_EQ(run.ExecuteScalar(QStringLiteral("SELECT COUNT(*) FROM pg_stat_user_tables WHERE relname IN "
                                                   "('picks', 'wager') AND last_vacuum IS NOT NULL AND "
                                                   "last_analyze IS NOT NULL"))
                      .toInt(),
                  2);
    }
    TransactionGuard transaction(db());
    // Both databases refuse VACUUM inside a transaction. Callers therefore have to run these
    // statements with no guard open.
    EXPECT_THROW(run.Execute(statements.first()), CorbaltError);
}

TEST_P(SqlDialectTest, AStoredNameQuotedFindsItsTableAndColumn)
{
    struct Row
    {
        const char *table;
        const char *column;
    };
    const Row rows[] = {{"Player", "CreditLimit"}, {"PaymentHistory", "PaymentDate"}, {"AppConfig", "key"}};
    for (const Row &row : rows) {
        SCOPED_TRACE(row.table);
        const QString table = QString::fromLatin1(row.table), column = QString::fromLatin1(row.column);
        // PostgreSQL folds a name to lower case when it is created unquoted but matches a quoted
        // one exactly, so the folded form is needed between quotes. SQLite keeps the name as
        // given.
        EXPECT_EQ(dialect().StoredName(table), backend() == Backend::PostgreSQL ? table.toLower() : table);
        EXPECT_NO_THROW(scalar(QStringLiteral("SELECT COUNT(\"%1\") FROM \"%2\"")
                                   .arg(dialect().StoredName(column), dialect().StoredName(table))));
    }
}

TEST_P(SqlDialectTest, LikeNoCaseMatchesAlikeOnBoth)
{
    for (const char *alias : {"Smith", "SMITHERS", "blacksmith", "Smi_th", "50%off", "Jones"})
        AddPlayer(db(), QString::fromLatin1(alias));
    struct Row
    {
        const char *pattern;
        QStringList aliases;
    };
    // The pattern has to cover the whole alias, so smith finds only Smith and smith% leaves out
    // blacksmith. An underscore stands for exactly one character, which is why smi_th does not
    // find the five letters of Smith. After a backslash the underscore and the percent sign stand
    // for themselves: %\%% finds the alias that contains a percent sign.
    const Row rows[] = {
        {"smith%", {QStringLiteral("SMITHERS"), QStringLiteral("Smith")}},
        {"%SMITH", {QStringLiteral("Smith"), QStringLiteral("blacksmith")}},
        {"smi_th", {QStringLiteral("Smi_th")}},
        {"smi\\_th", {QStringLiteral("Smi_th")}},
        {"%\\%%", {QStringLiteral("50%off")}},
        {"j_NES", {QStringLiteral("Jones")}},
        {"smith", {QStringLiteral("Smith")}},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.pattern);
        EXPECT_EQ(aliasesWhere(dialect().LikeNoCase(QStringLiteral("Alias")), row.pattern), row.aliases);
    }
}

// The database's key of a name is the program's own (Corbalt::NameKey), so that a look-up in SQL
// and one in the program agree on which names are one.
TEST_P(SqlDialectTest, NameKeyIsTheProgramsKeyOnBoth)
{
    // Chosen where simple case folding goes wrong: the same accented letter as one character and
    // as a letter with a combining mark, a no-break space and a tab at the end, sharp s, a
    // ligature, a Roman numeral character, the Greek final sigma, the Kelvin sign, and Cyrillic.
    // The last entry is a null string and stands for Null.
    const QString names[] = {
        QStringLiteral("ABE"),
        QStringLiteral("\u00c9mile"),
        QStringLiteral("E\u0301MILE"),
        QStringLiteral("  Cal\u00a0\t"),
        QStringLiteral("Stra\u00dfe"),
        QStringLiteral("\u00c5SA \u00d8stby"),
        QStringLiteral("Fran\u00e7ois-Ren\u00e9"),
        QStringLiteral("Bj\u00f6rk \u2163"),
        QStringLiteral("\ufb01nn O'Neil"),
        QStringLiteral("\u0160koda \u017dnidar\u0161i\u010d"),
        QStringLiteral("Nguy\u1ec5n Th\u1ecb"),
        QStringLiteral("\u0419\u041e\u0428\u041a\u0410"),
        QStringLiteral("\u039f\u0394\u03a5\u03a3\u03a3\u0395\u03a5\u03a3 \u03c3\u03bf\u03c6\u03cc\u03c2"),
        QStringLiteral("\u1e9e \u017ft \u212a"),
        QStringLiteral("50% off_"),
        QString(),
    };
    for (const QString &name : names) {
        SCOPED_TRACE(name.toStdString());
        // The name is bound, so the fragment must also work on a bare parameter and not only on a
        // column.
        const QVariant key = scalar(QStringLiteral("SELECT ") + dialect().NameKey(QStringLiteral("?")),
                                    {name.isNull() ? QVariant() : QVariant(name)});
        // A null name is bound as an empty QVariant and must give Null, not the key of a blank
        // name.
        if (name.isNull())
            EXPECT_TRUE(key.isNull());
        else
            EXPECT_EQ(key.toString(), NameKey(name));
    }
}

TEST_P(SqlDialectTest, NamesOrderAlikeOnBothWithAccentsBesideTheirLetters)
{
    // Ordering by character code would put all the capitals first and the accented name after hal.
    // Here case does not count and the accent stands beside its letter, so the name falls between
    // DOT and eve.
    const QStringList ordered = {QStringLiteral("ABE"), QStringLiteral("bea"), QStringLiteral("Cal"),
                                 QStringLiteral("DOT"), QStringLiteral("\u00c9mile"), QStringLiteral("eve"),
                                 QStringLiteral("FAY"), QStringLiteral("gus"), QStringLiteral("hal")};
    // Added out of order, so that rows coming back as they were inserted cannot pass for sorted
    // ones.
    for (const int i : {4, 8, 1, 6, 0, 3, 7, 2, 5})
        AddPlayer(db(), ordered[i]);
    Recordset rs;
    rs.Open(QStringLiteral("SELECT Alias FROM Player ORDER BY ") + dialect().NameOrder(QStringLiteral("Alias")), db());
    EXPECT_EQ(TestSupport::ColumnTexts(rs, QStringLiteral("Alias")), ordered);
}

TEST_P(SqlDialectTest, NameLikeMatchesWithoutCaseOrAccents)
{
    for (const char *alias : {"\u00c9mile", "EMMA", "Zo\u00eb", "Smi_th", "Smith"})
        AddPlayer(db(), QString::fromUtf8(alias));
    struct Row
    {
        const char *pattern;
        QStringList aliases;
    };
    // Accents are ignored on both sides: emi% finds the accented name, and a pattern with an
    // accent also finds EMMA. Wildcards and escapes still work: sm_th allows one character in the
    // middle and finds Smith, while the escaped underscore finds only Smi_th.
    const Row rows[] = {
        {"emi%", {QStringLiteral("\u00c9mile")}},
        {"\u00c9M%", {QStringLiteral("EMMA"), QStringLiteral("\u00c9mile")}},
        {"zoe", {QStringLiteral("Zo\u00eb")}},
        {"smi\\_th", {QStringLiteral("Smi_th")}},
        {"sm_th", {QStringLiteral("Smith")}},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.pattern);
        EXPECT_EQ(aliasesWhere(dialect().NameLike(QStringLiteral("Alias")), row.pattern), row.aliases);
    }
}

TEST_P(SqlDialectTest, StringAggregateJoinsAGroupsTexts)
{
    struct Row
    {
        const char *name;
        QVariantList aliases;
        QString expression;
        QString separator;
        QStringList parts; // in any order; none: Null
    };
    // The numbers case passes an integer expression, so the fragment has to turn it into text
    // itself: the lengths of Ann and Cy, 3 and 2, are joined with a plus sign. The case with a
    // Null alias expects no separator left over for it.
    const Row rows[] = {
        {"three names", {QStringLiteral("Ann"), QStringLiteral("Bob"), QStringLiteral("Cy")}, QStringLiteral("Alias"),
         QStringLiteral(", "), {QStringLiteral("Ann"), QStringLiteral("Bob"), QStringLiteral("Cy")}},
        {"one name", {QStringLiteral("Solo")}, QStringLiteral("Alias"), QStringLiteral("; "), {QStringLiteral("Solo")}},
        {"nulls left out", {QVariant(), QStringLiteral("Al")}, QStringLiteral("Alias"), QStringLiteral(","),
         {QStringLiteral("Al")}},
        {"numbers", {QStringLiteral("Ann"), QStringLiteral("Cy")}, QStringLiteral("length(Alias)"),
         QStringLiteral("+"), {QStringLiteral("2"), QStringLiteral("3")}},
        {"no rows", {}, QStringLiteral("Alias"), QStringLiteral(","), {}},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        Command(db()).Execute(QStringLiteral("DELETE FROM Player"));
        for (const QVariant &alias : row.aliases)
            Command(db()).Execute(QStringLiteral("INSERT INTO Player (Alias) VALUES (?)"), QVariantList{alias});
        // The separator is the statement's one parameter, so it may be any text without quoting.
        const QVariant joined = scalar(
            QStringLiteral("SELECT %1 FROM Player").arg(dialect().StringAggregate(row.expression)), {row.separator});
        // An aggregate over no rows is Null rather than a blank text, and callers have to expect
        // that.
        if (row.parts.isEmpty()) {
            EXPECT_TRUE(Variant::IsNull(joined)) << Variant::Text(joined).toStdString();
            continue;
        }
        QStringList parts = Variant::Text(joined).split(row.separator);
        // No order is asked of the aggregate, so the parts are sorted before they are compared.
        parts.sort();
        EXPECT_EQ(parts, row.parts);
    }
}

// Rows of values joined in one UPDATE, as a batch writes many rows at once, each only while the
// row still holds what it was read with.
TEST_P(SqlDialectTest, ValuesRowsJoinedInAnUpdateWriteEachMatchingRow)
{
    const int ann = AddPlayer(db(), QStringLiteral("Ann"));
    const int bob = AddPlayer(db(), QStringLiteral("Bob"));
    const int cy = AddPlayer(db(), QStringLiteral("Cy"));
    struct Row
    {
        int player;
        QVariant limit;
        QVariant aliasRead; // the guard
    };
    // Bob's limit is Null, which has to be written as a value and not be taken for a column to
    // leave alone. Cy's guard names an alias that the row does not hold.
    const Row rows[] = {
        {ann, money("1250.75"), QStringLiteral("Ann")},
        {bob, QVariant(), QStringLiteral("Bob")},
        {cy, money("99"), QStringLiteral("Someone else")}, // changed since it was read: left alone
    };
    QVariantList params;
    // The values go in row by row in the column order of the list: three rows of three columns
    // make nine parameters.
    for (const Row &row : rows)
        params << row.player << row.limit << row.aliasRead;
    // Gives Cy a limit beforehand, so that a row left alone can be told from one set to Null.
    Command(db()).Execute(QStringLiteral("UPDATE Player SET CreditLimit = ? WHERE PlayerID = ?"),
                          QVariantList{money("5"), cy});
    // The column types are passed along because a bound Null does not carry one. The joined rows
    // are addressed as column1 to column3, the names the databases give to the columns of VALUES.
    // IS NOT DISTINCT FROM treats two Nulls as equal, so the guard also holds for an alias that
    // was Null when read.
    const QString sql = QStringLiteral("UPDATE Player SET CreditLimit = V.column2 FROM (")
        + dialect().ValuesRows({QStringLiteral("INTEGER"), QStringLiteral("NUMERIC(19,4)"), QStringLiteral("VARCHAR(50)")},
                               3)
        + QStringLiteral(") AS V WHERE Player.PlayerID = V.column1 AND Player.Alias IS NOT DISTINCT FROM V.column3");
    // Execute returns the number of rows changed: Ann and Bob match, Cy does not. A batch can tell
    // from a smaller count that some row had changed.
    EXPECT_EQ(Command(db()).Execute(sql, params), 2);
    for (const Row &row : rows) {
        SCOPED_TRACE(row.player);
        const QVariant stored = scalar(QStringLiteral("SELECT CreditLimit FROM Player WHERE PlayerID = ?"), {row.player});
        if (row.player == cy)
            EXPECT_EQ(stored, money("5"));
        else if (row.limit.isValid())
            EXPECT_EQ(stored, row.limit);
        else
            EXPECT_TRUE(Variant::IsNull(stored));
    }
    // No rows give an empty text, so a caller must not build a statement around it.
    EXPECT_TRUE(dialect().ValuesRows({QStringLiteral("INTEGER")}, 0).isEmpty());
}

// Many rows bound as a few values: each row finds its player only while the guard holds, and texts
// that would break an array or JSON literal (quotes, backslashes, braces, the word NULL, a blank
// text) arrive as they were given.
TEST_P(SqlDialectTest, BulkRowsJoinedInAnUpdateWriteEachMatchingRowAsGiven)
{
    struct Row
    {
        QString aliasRead;
        QVariant limit;
        QVariant alias;
    };
    // Besides the awkward texts the rows carry the smallest step of money, -0.0001, a Null limit
    // and a null string that has to arrive as Null. The text NULL in Bob's row must stay a word.
    const Row rows[] = {
        {QStringLiteral("Ann"), money("1250.75"), QStringLiteral("say \"hi\" \\ {a,b}")},
        {QStringLiteral("Bob"), QVariant(), QStringLiteral("NULL")},
        {QStringLiteral("Cy"), money("-0.0001"), QString::fromUtf8("Zo\u00eb's\ttab")},
        {QStringLiteral("Di"), money("99"), QString()},
        {QStringLiteral("Ed"), money("7"), QStringLiteral("'); DROP TABLE Player; --")},
    };
    QList<int> players;
    // The columns are the key, the new limit, the new alias and the guard. Values are added one at
    // a time, so each row has to supply all four in just this order.
    BulkRows bulk(dialect(), {QStringLiteral("INTEGER"), QStringLiteral("NUMERIC(19,4)"), QStringLiteral("VARCHAR(50)"),
                              QStringLiteral("VARCHAR(50)")});
    for (const Row &row : rows) {
        players << AddPlayer(db(), row.aliasRead);
        bulk.Add(players.last());
        bulk.Add(row.limit);
        bulk.Add(row.alias);
        // Ed's guard is given a wrong alias on purpose, so his row must not be written.
        bulk.Add(row.aliasRead == QLatin1String("Ed") ? QStringLiteral("Someone else") : row.aliasRead);
    }
    EXPECT_EQ(bulk.Rows(), 5);
    const QString sql = QStringLiteral("UPDATE Player SET CreditLimit = V.column2, Alias = V.column3 FROM ")
        + bulk.Source() + QStringLiteral(" WHERE Player.PlayerID = V.column1 AND Player.Alias IS NOT DISTINCT FROM V.column4");
    // Twenty values travel in four parameters at most, so the number of rows does not run into the
    // limit on bound parameters.
    EXPECT_LE(bulk.Parameters().size(), 4);
    EXPECT_EQ(Command(db()).Execute(sql, bulk.Parameters()), 4);
    for (qsizetype i = 0; i < players.size(); ++i) {
        const Row &row = rows[i];
        SCOPED_TRACE(row.aliasRead.toStdString());
        const QVariant alias = scalar(QStringLiteral("SELECT Alias FROM Player WHERE PlayerID = ?"), {players[i]});
        const QVariant limit = scalar(QStringLiteral("SELECT CreditLimit FROM Player WHERE PlayerID = ?"), {players[i]});
        if (row.aliasRead == QLatin1String("Ed")) {
            EXPECT_EQ(alias, row.aliasRead); // changed since it was read: left alone
            continue;
        }
        // A null string inside a QVariant still makes a valid QVariant, so the string itself has
        // to be asked.
        if (row.alias.toString().isNull())
            EXPECT_TRUE(Variant::IsNull(alias));
        else
            EXPECT_EQ(alias, row.alias);
        if (row.limit.isValid())
            EXPECT_EQ(limit, row.limit);
        else
            EXPECT_TRUE(Variant::IsNull(limit));
    }

    // Unlike ValuesRows, a source without rows can still stand in a FROM clause and simply gives
    // none.
    BulkRows none(dialect(), {QStringLiteral("INTEGER")});
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM ") + none.Source(), none.Parameters()).toInt(), 0);
    BulkRows half(dialect(), {QStringLiteral("INTEGER"), QStringLiteral("INTEGER")});
    // One value in a row of two columns leaves the row unfinished. That is refused when the
    // parameters are asked for, before a shifted row could reach the database.
    half.Add(1);
    EXPECT_THROW(half.Parameters(), CorbaltError);
}

// Each kind of value comes back as it went in: a whole number beyond 32 bits, a fraction, an empty
// text apart from Null. On SQLite the rows are packed bytes, and bytes that are not such rows (cut
// short, of an unknown kind, no column count) are refused with a message, never read past their end.
TEST_P(SqlDialectTest, BulkRowsKeepEachKindOfValueAndRefuseMalformedBytes)
{
    BulkRows rows(dialect(), {QStringLiteral("BIGINT"), QStringLiteral("DOUBLE PRECISION"), QStringLiteral("VARCHAR(10)")});
    // Five thousand million exceeds 4294967296, the number of values 32 bits can tell apart, so a
    // narrower type on the way would change it.
    rows.Add(qint64(5000000000));
    rows.Add(-2.5);
    rows.Add(QStringLiteral(""));
    RowReader read;
    // The fourth column lets the database itself say whether the blank text arrived as Null,
    // independently of how the reader reports it.
    read.Open(QStringLiteral("SELECT V.column1, V.column2, V.column3, V.column3 IS NULL FROM ") + rows.Source(), db(),
              rows.Parameters());
    ASSERT_TRUE(read.Next());
    EXPECT_EQ(read.Value(0).toLongLong(), 5000000000LL);
    EXPECT_DOUBLE_EQ(read.Value(1).toDouble(), -2.5);
    // A null QString also equals a blank one, so this line alone would accept Null. The check
    // after it tells them apart.
    EXPECT_EQ(read.Value(2).toString(), QString());
    EXPECT_FALSE(Variant::IsNull(read.Value(2)));
    EXPECT_EQ(read.Value(3).toInt(), 0);
    EXPECT_FALSE(read.Next());

    // Every form of Null is Null; a whole number and money come back as given, money exactly.
    BulkRows keys(dialect(), {QStringLiteral("INTEGER"), QStringLiteral("NUMERIC(19,4)")});
    // Typed but empty QVariants are included, because such a value would otherwise turn into the
    // default of its type, for instance 0 for an int.
    const QVariant nulls[] = {QVariant(), Variant::Null(), QVariant(QMetaType::fromType<int>()),
                              QVariant(QMetaType::fromType<qlonglong>()), QVariant(QMetaType::fromType<Currency>())};
    for (const QVariant &null : nulls) {
        keys.Add(null);
        keys.Add(null);
    }
    keys.Add(-7);
    keys.Add(QVariant::fromValue(Currency::FromRaw(-12345)));
    const QVariant money = QVariant::fromValue(Currency::FromRaw(-12345));
    // The money is compared inside the database, so a conversion in the reader cannot hide a lost
    // digit. Its placeholder stands in the select list, ahead of the source, so its value has to
    // be bound before those of the rows.
    read.Open(QStringLiteral("SELECT V.column1 IS NULL, V.column2 IS NULL, V.column1, V.column2 = ? FROM ") + keys.Source(),
              db(), QVariantList{money} + keys.Parameters());
    for (const QVariant &null : nulls) {
        SCOPED_TRACE(null.metaType().name());
        ASSERT_TRUE(read.Next());
        EXPECT_EQ(read.Value(0).toInt(), 1);
        EXPECT_EQ(read.Value(1).toInt(), 1);
    }
    ASSERT_TRUE(read.Next());
    EXPECT_EQ(read.Value(2).toInt(), -7);
    EXPECT_EQ(read.Value(3).toInt(), 1);
    EXPECT_FALSE(read.Next());

    // The remaining checks concern the packed form and its SQL function, which are used on SQLite
    // only.
    if (backend() != Backend::SQLite)
        return;
    EXPECT_THROW(BulkRows(dialect(), QStringList(65, QStringLiteral("INTEGER"))), CorbaltError);
    // A well-formed start for two columns, so that the cases built on it fail in their row data
    // and not in the column count.
    const QByteArray twoColumns("\x02\0\0\0", 4);
    // The lengths are given explicitly because the data contains zero bytes, at which a plain C
    // string would end.
    const QByteArray malformed[] = {
        QByteArray("\x01\0", 2),                                  // no whole column count
        QByteArray("\0\0\0\0", 4),                              // no columns
        twoColumns + QByteArray("\x01\x05\0", 3),                // a whole number cut short
        twoColumns + QByteArray("\0\x09", 2),                     // an unknown kind of value
        twoColumns + QByteArray("\0\x03\xff\xff\xff\x7f", 6), // a text longer than the bytes
        twoColumns + QByteArray("\0", 1),                          // a row cut short
    };
    for (const QByteArray &bytes : malformed) {
        SCOPED_TRACE(bytes.toHex().toStdString());
        // The function is called directly with the bytes bound, as BulkRows itself would not
        // produce such data.
        EXPECT_THROW(scalar(QStringLiteral("SELECT COUNT(*) FROM corbalt_rows(?) AS V"), {bytes}), CorbaltError);
    }
}

// A statement binds as many values as the back-end allows, and no chunk need be smaller.
TEST_P(SqlDialectTest, AStatementBindsTheMostParametersTheBackEndAllows)
{
    const int most = dialect().MaxBoundParameters();
    // PostgreSQL's protocol counts parameters in 16 bits, hence 65535; 32766 is SQLite's usual
    // default. The preferred number may be lower but must not exceed the limit.
    EXPECT_EQ(most, backend() == Backend::PostgreSQL ? 65535 : 32766);
    EXPECT_LE(dialect().PreferredBoundParameters(), most);
    QVariantList params;
    params.reserve(most);
    for (int i = 0; i < most; ++i)
        params << i;
    // Each row holds a single value, so the count of rows equals the number of parameters that
    // arrived. The statement has to run at exactly the limit, not just below it.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM (")
                         + dialect().ValuesRows({QStringLiteral("INTEGER")}, most) + QStringLiteral(") AS V"),
                     params)
                  .toInt(),
              most);
}

CORBALT_INSTANTIATE_BACKENDS(SqlDialectTest);

} // namespace
} // namespace Corbalt::Platform
