/*
 * Checks how the text of an SQL statement is analysed: the names and kinds of its result columns,
 * the stored columns its placeholders meet, and whether it may write. Much of it is table driven:
 * a row holds a statement and the expected answer, and a loop analyses the text and compares. The
 * first tests read statements against a small fixed catalogue without running them, while the
 * back-end suite runs queries on real connections and maps the driver's column names onto the
 * analysed kinds. Analyses come from one cache shared by the whole process, so two tests look at
 * its identity rules and its bound. The last table asks for a statement's effect once per
 * back-end, because the same text can be split differently by each.
 */
#include "RecordsetTestSupport.h"

#include "platform/recordset/SqlErrors.h"
#include "platform/recordset/SqlStatements.h"
#include "platform/recordset/SqlValues.h"
#include "platform/recordset/StatementAnalysis.h"

#include <QSqlQuery>
#include <QSqlRecord>

#include <algorithm>
#include <thread>
#include <vector>

namespace Corbalt::Platform {

// Failure messages name the kind.
static void PrintTo(ColumnKind kind, std::ostream *os)
{
    // Indexed by the enum's numeric value, so the order here must follow the declaration of
    // ColumnKind, and a kind added there needs its name at the same place. GoogleTest finds
    // PrintTo by argument-dependent lookup, which is why it stands in this namespace and not in
    // the unnamed one below.
    static const char *const names[] = {"Unknown", "Integer", "Double",   "Numeric", "Currency",
                                        "Date",    "DateTime", "Text", "LongText"};
    *os << names[static_cast<int>(kind)];
}

namespace {

using detail::ResultColumn;
using detail::StatementAnalysis;

// Two tables and a view, enough to show every rule without the whole product schema.
const SchemaCatalogue &bookCatalogue()
{
    // Built once, on the first call. Initialisation of a function's static is thread-safe in C++,
    // which the cache test relies on when several threads come here through analyse().
    static const SchemaCatalogue catalogue = [] {
        // An in-memory database exists as long as its connection does, so the tables, the view and
        // the reading of the catalogue must share this one.
        Connection db = Connection::CreateSQLite(QStringLiteral(":memory:"), nullptr);
        Command run(db);
        // The check on Active allows 0 and 1 but gives it no kind of its own: the star rows below
        // expect a plain Integer.
        run.Execute(QStringLiteral("CREATE TABLE Player (PlayerID INTEGER PRIMARY KEY AUTOINCREMENT, "
                                   "Alias VARCHAR(50), CreditLimit MONEY, Active SMALLINT CHECK (Active IN (0, 1)))"));
        // One column for nearly every kind: MONEY reads as Currency, TIMESTAMP as DateTime,
        // NUMERIC(9,2) as Numeric, DOUBLE PRECISION as Double, VARCHAR(1) as Text with a defined
        // size of 1, and TEXT as LongText. Changing a type here changes what many rows expect.
        run.Execute(QStringLiteral("CREATE TABLE Wager (WagerID INTEGER PRIMARY KEY AUTOINCREMENT, PlayerID INTEGER, "
                                   "WagerAmt MONEY, Period SMALLINT, AddDate TIMESTAMP, Points NUMERIC(9,2), "
                                   "Ratio DOUBLE PRECISION, ExportStatus VARCHAR(1), Notes TEXT)"));
        run.Execute(QStringLiteral("CREATE VIEW vBalance AS SELECT PlayerID, SUM(WagerAmt) AS \"Balance Due\" "
                                   "FROM Wager GROUP BY PlayerID"));
        // Must come before Close(), which ends the in-memory database. From here on the catalogue
        // stands by itself, without a connection.
        SchemaCatalogue built = SchemaCatalogue::FromSQLite(db.database());
        db.Close();
        // SQLite gives no declared type for a computed column of a view, so SUM(WagerAmt) would
        // arrive untyped. The type is declared by hand, and the rows that select "Balance Due"
        // expect Currency because of it.
        built.DeclareColumnType(QStringLiteral("vBalance"), QStringLiteral("Balance Due"), QStringLiteral("MONEY"));
        return built;
    }();
    return catalogue;
}

// The catalogue goes in by address. It is a static, so the column pointers that the tests later
// hand to nameOf() stay good for the whole run.
std::shared_ptr<const StatementAnalysis> analyse(const QString &sql)
{
    return StatementAnalysis::Of(sql, &bookCatalogue());
}

// "Table.Column" of a catalogued column, "" for none.
std::string nameOf(const CatalogueColumn *c)
{
    return c ? (c->table + QLatin1Char('.') + c->name).toStdString() : std::string();
}

// Short names keep the expectation tables readable. Date has none, so the one row that needs it,
// the cast to date, writes it in full.
constexpr ColumnKind I = ColumnKind::Integer, D = ColumnKind::Double, N = ColumnKind::Numeric,
                     M = ColumnKind::Currency, T = ColumnKind::Text, LT = ColumnKind::LongText,
                     DT = ColumnKind::DateTime, U = ColumnKind::Unknown;

// One expected result column, used both for the columns read from a text and for those mapped from
// driver names.
struct Expected
{
    const char *name; // "" for a computed column the driver names
    ColumnKind kind;
};

TEST(StatementAnalysisTest, ResultColumnsTakeTheirKindsFromTheStatement)
{
    // The columns stand in select list order, with stars already expanded, since they are compared
    // by position.
    struct Row
    {
        const char *name;
        const char *sql;
        std::vector<Expected> columns;
    };
    // The rules for mixed kinds show best in the arithmetic rows. Money times or divided by a
    // plain number stays money, money over money is a Double ratio, and money times money or money
    // plus a Double is Unknown. Integer with Numeric gives Numeric, and Double wins over both in a
    // product. In CASE and COALESCE an integer zero beside money leaves it money and a NULL branch
    // has no say, but money beside text is Unknown, and Text beside LongText becomes LongText.
    const Row rows[] = {
        {"qualified column keeps its kind under an alias", "SELECT W.WagerAmt AS Amount FROM Wager W", {{"Amount", M}}},
        {"names are read without regard to case",
         "select wageramt, ALIAS from wager join player on player.playerid = wager.playerid",
         {{"WagerAmt", M}, {"Alias", T}}},
        {"star expands in table order", "SELECT * FROM Player",
         {{"PlayerID", I}, {"Alias", T}, {"CreditLimit", M}, {"Active", I}}},
        {"table star beside a column",
         "SELECT P.*, W.Period FROM Player AS P INNER JOIN Wager AS W ON W.PlayerID = P.PlayerID",
         {{"PlayerID", I}, {"Alias", T}, {"CreditLimit", M}, {"Active", I}, {"Period", I}}},
        {"count named like a stored money column", "SELECT COUNT(*) AS WagerAmt FROM Wager", {{"WagerAmt", I}}},
        {"sum of money is money", "SELECT SUM(WagerAmt) AS Balance, SUM(Period) FROM Wager", {{"Balance", M}, {"", I}}},
        {"an empty sum made zero stays money", "SELECT COALESCE(SUM(W.WagerAmt), 0) AS Total FROM Wager W",
         {{"Total", M}}},
        {"money with integers and numbers",
         "SELECT WagerAmt * 2 AS a, Ratio * WagerAmt AS b, WagerAmt / 3 AS c, WagerAmt + Period AS d, "
         "WagerAmt - 0.5 AS e, WagerAmt / CreditLimit AS f, WagerAmt * CreditLimit AS g, WagerAmt + Ratio AS h "
         "FROM Wager, Player",
         {{"a", M}, {"b", M}, {"c", M}, {"d", M}, {"e", M}, {"f", D}, {"g", U}, {"h", U}}},
        {"numbers widen", "SELECT Period + 1 AS a, Period * 1.5 AS b, Period / 2 AS c, Points + Period AS d, "
                          "Points * Ratio AS e, Period % 7 AS f FROM Wager",
         {{"a", I}, {"b", D}, {"c", I}, {"d", N}, {"e", D}, {"f", I}}},
        {"aggregates", "SELECT AVG(Period) AS a, AVG(WagerAmt) AS b, MAX(AddDate) AS c, MIN(Alias) AS d, "
                       "MAX(WagerAmt) AS e FROM Wager, Player",
         {{"a", D}, {"b", M}, {"c", DT}, {"d", T}, {"e", M}}},
        {"functions that keep the kind",
         "SELECT ABS(WagerAmt) AS a, ROUND(Points, 1) AS b, -WagerAmt AS c, (WagerAmt) AS d, "
         "IFNULL(Period, 0) AS e, NULLIF(Alias, '') AS f, ((-(Period))) AS g FROM Wager, Player",
         {{"a", M}, {"b", N}, {"c", M}, {"d", M}, {"e", I}, {"f", T}, {"g", I}}},
        {"case takes its branches' kind",
         "SELECT CASE WHEN Period IS NULL THEN WagerAmt ELSE 0 END AS a, "
         "CASE WHEN Period > 1 THEN 'Yes' ELSE 'No' END AS b, "
         "CASE Period WHEN 1 THEN WagerAmt ELSE Alias END AS c, "
         "CASE WHEN Period = 0 THEN NULL ELSE AddDate END AS d, "
         "CASE WHEN Period = 0 THEN Alias ELSE 'none' END AS e, "
         "CASE WHEN Period = 0 THEN Notes ELSE Alias END AS f FROM Wager, Player",
         {{"a", M}, {"b", T}, {"c", U}, {"d", DT}, {"e", T}, {"f", LT}}},
        {"literals", "SELECT 'R' AS a, 1 AS b, 2.5 AS c, NULL AS d, 1e3 AS e FROM Wager",
         {{"a", T}, {"b", I}, {"c", D}, {"d", U}, {"e", D}}},
        {"casts", "SELECT CAST(Period AS VARCHAR(10)) AS a, CAST(WagerAmt AS DOUBLE PRECISION) AS b, "
                  "Period::numeric(9, 2) AS c, CAST(Alias AS INTEGER) AS d, AddDate::date AS e FROM Wager, Player",
         {{"a", T}, {"b", D}, {"c", N}, {"d", I}, {"e", ColumnKind::Date}}},
        {"scalar subquery against its own FROM",
         "SELECT P.Alias, (SELECT SUM(W.WagerAmt) FROM Wager W WHERE W.PlayerID = P.PlayerID) AS Due FROM Player P",
         {{"Alias", T}, {"Due", M}}},
        {"anything else is unknown", "SELECT lower(Alias) AS a, Alias || 'x' AS b, Period = 1 AS c FROM Wager, Player",
         {{"a", U}, {"b", U}, {"c", U}}},
        {"quoted names with blanks", "SELECT \"Balance Due\", [Balance Due] AS [Amount Due], b.\"Balance Due\" "
                                     "\"Due\" FROM vBalance b",
         {{"Balance Due", M}, {"Amount Due", M}, {"Due", M}}},
        {"alias without AS", "SELECT W.WagerAmt Amount, W.Period FROM Wager W", {{"Amount", M}, {"Period", I}}},
        {"derived table", "SELECT T.Total, T.PlayerID FROM (SELECT PlayerID, SUM(WagerAmt) AS Total FROM Wager "
                          "GROUP BY PlayerID) AS T",
         {{"Total", M}, {"PlayerID", I}}},
        {"common table expression",
         "WITH t AS (SELECT PlayerID, SUM(WagerAmt) AS Total FROM Wager GROUP BY PlayerID) "
         "SELECT P.Alias, t.Total FROM Player P JOIN t ON t.PlayerID = P.PlayerID",
         {{"Alias", T}, {"Total", M}}},
        {"union keeps agreeing kinds", "SELECT WagerAmt, Period FROM Wager UNION ALL SELECT 0, Alias FROM Player",
         {{"WagerAmt", M}, {"Period", U}}},
        {"returning", "INSERT INTO Wager (PlayerID) VALUES (?) RETURNING WagerID, WagerAmt AS Amount",
         {{"WagerID", I}, {"Amount", M}}},
        {"a column of no listed table", "SELECT Alias FROM Wager", {{"Alias", U}}},
        {"functions around FROM", "SELECT SUBSTRING(Alias FROM 2) AS a, EXTRACT(YEAR FROM AddDate) AS b, "
                                  "COUNT(DISTINCT PlayerID) AS c FROM Wager, Player",
         {{"a", U}, {"b", U}, {"c", I}}},
    };
    for (const Row &row : rows) {
        // Adds the row's name to a failure message, as the checks below share the same lines for
        // the whole table.
        SCOPED_TRACE(row.name);
        const auto analysis = analyse(QString::fromLatin1(row.sql));
        // An ASSERT leaves the test function, so a list that cannot be read ends the table here
        // and later rows go unchecked. The EXPECT checks below let the loop go on.
        ASSERT_TRUE(analysis->ResultListRead());
        const QList<ResultColumn> &columns = analysis->ListedColumns();
        // The sizes must agree before the loop indexes both lists with the same i.
        ASSERT_EQ(columns.size(), qsizetype(row.columns.size()));
        for (size_t i = 0; i < row.columns.size(); ++i) {
            SCOPED_TRACE(i);
            // Compared with regard to case: "select wageramt" must come back as the catalogue's
            // WagerAmt. An unnamed computed column matches "", since Qt treats a null and an empty
            // string as equal.
            EXPECT_EQ(columns[i].name, QString::fromLatin1(row.columns[i].name));
            EXPECT_EQ(columns[i].kind, row.columns[i].kind);
        }
    }
}

TEST(StatementAnalysisTest, ColumnsThatReadAStoredColumnNameIt)
{
    // One column that passes a stored value through under an alias, and one that computes from a
    // stored column.
    const auto analysis = analyse(QStringLiteral("SELECT W.ExportStatus AS Status, SUM(W.WagerAmt) FROM Wager W"));
    const QList<ResultColumn> &columns = analysis->ListedColumns();
    ASSERT_EQ(columns.size(), 2);
    // The alias Status changes the name of the result but not its source, so the catalogued column
    // is still found.
    EXPECT_EQ(nameOf(columns[0].column), "Wager.ExportStatus");
    // The size comes from VARCHAR(1) in the catalogue.
    EXPECT_EQ(columns[0].definedSize, 1);
    // SUM reads WagerAmt but its result is no stored value, so it keeps the money kind without
    // pointing at a column.
    EXPECT_EQ(columns[1].column, nullptr);
    // Tables are given by their own names, not by the alias W.
    EXPECT_EQ(analysis->Tables(), QStringList{QStringLiteral("Wager")});
}

TEST(StatementAnalysisTest, DriverNamesMapByPositionOrElseByName)
{
    // Three cases in one list: an alias, a computed column without a name, and a quoted stored
    // column.
    const auto analysis = analyse(QStringLiteral("SELECT W.WagerAmt AS Amount, COUNT(*), \"Period\" FROM Wager W"));
    // PostgreSQL folds the names it gives; the alias keeps the statement's spelling.
    const QList<ResultColumn> mapped =
        analysis->ResultColumns({QStringLiteral("amount"), QStringLiteral("count"), QStringLiteral("period")});
    ASSERT_EQ(mapped.size(), 3);
    EXPECT_EQ(mapped[0].name, QStringLiteral("Amount"));
    EXPECT_EQ(mapped[0].kind, M);
    EXPECT_EQ(nameOf(mapped[0].column), "Wager.WagerAmt");
    EXPECT_EQ(mapped[1].name, QStringLiteral("count"));
    EXPECT_EQ(mapped[1].kind, I);
    EXPECT_EQ(mapped[2].name, QStringLiteral("Period"));

    // Counts that disagree, or names that do, fall back to the listed tables by name.
    struct Row
    {
        const char *name;
        QStringList driverNames;
        std::vector<Expected> columns;
    };
    // In the first row two driver names meet three listed columns. In the second the counts agree,
    // but the third name is Points where the statement lists Period. In both, the whole mapping
    // goes by name: Amount is no column of Wager and becomes Unknown, even though its position
    // would have fitted, while WagerAmt, Period and Points are found there. The first row also
    // shows that "amount" still gets the alias's spelling when its kind is lost.
    const Row rows[] = {
        {"count differs", {QStringLiteral("amount"), QStringLiteral("WagerAmt")}, {{"Amount", U}, {"WagerAmt", M}}},
        {"names differ",
         {QStringLiteral("Amount"), QStringLiteral("Period"), QStringLiteral("Points")},
         {{"Amount", U}, {"Period", I}, {"Points", N}}},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        const QList<ResultColumn> columns = analysis->ResultColumns(row.driverNames);
        ASSERT_EQ(columns.size(), qsizetype(row.columns.size()));
        for (size_t i = 0; i < row.columns.size(); ++i) {
            EXPECT_EQ(columns[i].name, QString::fromLatin1(row.columns[i].name));
            EXPECT_EQ(columns[i].kind, row.columns[i].kind);
        }
    }

    // An unreadable select list: only the listed tables are searched, never another table's
    // column of the same name.
    const auto unreadable = analyse(QStringLiteral("SELECT *, X.* FROM Wager"));
    // X is no table of this statement, so its star cannot be expanded and the list as a whole
    // counts as unread.
    EXPECT_FALSE(unreadable->ResultListRead());
    const QList<ResultColumn> byName =
        unreadable->ResultColumns({QStringLiteral("wageramt"), QStringLiteral("CreditLimit")});
    // The name found in the catalogue replaces the driver's spelling "wageramt".
    EXPECT_EQ(byName[0].name, QStringLiteral("WagerAmt"));
    EXPECT_EQ(byName[0].kind, M);
    // CreditLimit exists in the catalogue, but in Player, which the statement does not list.
    EXPECT_EQ(byName[1].kind, U);
    const QStringList wagerOnly{QStringLiteral("Wager")};
    // The same rule asked of the resolver directly, with the table list given by hand.
    EXPECT_EQ(detail::ResolveColumn(QStringLiteral("CreditLimit"), &bookCatalogue(), wagerOnly, {}).kind, U);
}

TEST(StatementAnalysisTest, PlaceholdersFindTheColumnsTheyMeet)
{
    // The positional names follow the order of the question marks in the text, across clauses and
    // subqueries.
    struct Row
    {
        const char *name;
        const char *sql;
        std::vector<const char *> positional; // "" where no column
    };
    // A placeholder takes a column when it stands directly opposite it: assigned to it, inserted
    // into it, or compared with it from either side, including each member of IN and both ends of
    // BETWEEN. Anything in between breaks the link: in "CreditLimit > ? + 1" the value is part of
    // a sum, and in "SUM(WagerAmt) > ?" the other side is an aggregate. INSERT without a column
    // list goes by table order, so four values meet PlayerID, Alias, CreditLimit and Active, and a
    // second VALUES row starts again at the first column.
    const Row rows[] = {
        {"insert with columns", "INSERT INTO Wager (PlayerID, WagerAmt, AddDate) VALUES (?, ?, ?)",
         {"Wager.PlayerID", "Wager.WagerAmt", "Wager.AddDate"}},
        {"insert of several rows", "INSERT INTO Player (Alias, CreditLimit) VALUES (?, ?), (?, ?)",
         {"Player.Alias", "Player.CreditLimit", "Player.Alias", "Player.CreditLimit"}},
        {"insert of every column", "INSERT INTO Player VALUES (?, ?, ?, ?)",
         {"Player.PlayerID", "Player.Alias", "Player.CreditLimit", "Player.Active"}},
        {"insert from a select", "INSERT INTO Wager (PlayerID, WagerAmt) SELECT ?, ? FROM Player WHERE Alias = ?",
         {"", "", "Player.Alias"}},
        {"insert of expressions", "INSERT INTO Wager (PlayerID, WagerAmt) VALUES (?, ? * 2)", {"Wager.PlayerID", ""}},
        {"update", "UPDATE Wager SET WagerAmt = ?, AddDate = ? WHERE WagerID = ? AND WagerAmt IS ?",
         {"Wager.WagerAmt", "Wager.AddDate", "Wager.WagerID", "Wager.WagerAmt"}},
        {"update as the recordset writes it",
         "UPDATE \"wager\" SET \"WagerAmt\" = ? WHERE \"WagerID\" = ? AND \"Period\" IS NOT DISTINCT FROM ?",
         {"Wager.WagerAmt", "Wager.WagerID", "Wager.Period"}},
        {"arithmetic is no column", "UPDATE Wager SET WagerAmt = WagerAmt + ? WHERE PlayerID = ?",
         {"", "Wager.PlayerID"}},
        {"comparisons either way round",
         "SELECT * FROM Wager W JOIN Player P ON P.PlayerID = W.PlayerID AND P.Active = ? "
         "WHERE ? <= W.WagerAmt AND W.Period IN (?, ?) AND W.AddDate BETWEEN ? AND ? AND P.Alias LIKE ? "
         "AND W.Period <> ? AND NOT W.Points > ? OR W.Ratio != ? AND W.ExportStatus NOT IN (?)",
         {"Player.Active", "Wager.WagerAmt", "Wager.Period", "Wager.Period", "Wager.AddDate", "Wager.AddDate",
          "Player.Alias", "Wager.Period", "Wager.Points", "Wager.Ratio", "Wager.ExportStatus"}},
        {"functions and arithmetic are no column",
         "SELECT * FROM Player P WHERE lower(P.Alias) = lower(?) AND ABS(CreditLimit) > ? AND CreditLimit + ? > 0 "
         "AND CreditLimit > ? + 1 LIMIT ? OFFSET ?",
         {"", "", "", "", "", ""}},
        {"case", "SELECT CASE WHEN WagerAmt > ? THEN ? ELSE 0 END, CASE Period WHEN ? THEN 1 END FROM Wager",
         {"Wager.WagerAmt", "", "Wager.Period"}},
        {"subqueries",
         "SELECT * FROM Player P WHERE EXISTS (SELECT 1 FROM Wager W WHERE W.PlayerID = P.PlayerID AND "
         "W.WagerAmt > ?) AND PlayerID IN (SELECT PlayerID FROM Wager WHERE Period = ?) AND "
         "CreditLimit > (SELECT MAX(WagerAmt) FROM Wager WHERE Period = ?)",
         {"Wager.WagerAmt", "Wager.Period", "Wager.Period"}},
        {"having", "SELECT PlayerID FROM Wager GROUP BY PlayerID HAVING SUM(WagerAmt) > ? AND PlayerID <> ?",
         {"", "Wager.PlayerID"}},
        {"delete", "DELETE FROM Wager WHERE WagerID = ?", {"Wager.WagerID"}},
        {"quoted texts and comments hold none",
         "SELECT '?', \"Alias\" FROM Player -- a comment?\n WHERE Alias = ? /* or ? */ AND Alias <> 'it''s ?'",
         {"Player.Alias"}},
        {"view columns", "SELECT * FROM vBalance WHERE \"Balance Due\" > ?", {"vBalance.Balance Due"}},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        const auto analysis = analyse(QString::fromLatin1(row.sql));
        const QList<const CatalogueColumn *> &found = analysis->Placeholders().positional;
        // A placeholder without a column still has its entry, a null one, so that later entries
        // keep their positions. The row on quoted texts and comments holds five question marks, of
        // which just one is a placeholder.
        ASSERT_EQ(found.size(), qsizetype(row.positional.size()));
        for (size_t i = 0; i < row.positional.size(); ++i) {
            SCOPED_TRACE(i);
            // nameOf() turns a null entry into "", which is how the rows write a placeholder that
            // meets no column.
            EXPECT_EQ(nameOf(found[i]), row.positional[i]);
        }
    }
}

TEST(StatementAnalysisTest, NamedPlaceholdersFindTheirColumns)
{
    // Two colons here start no placeholder: the cast in Period::text and the one inside the quoted
    // text ':not'. The name :min occurs twice, once on either side of a comparison.
    const auto analysis = analyse(QStringLiteral(
        "SELECT Period::text FROM Wager WHERE PlayerID = :Player AND WagerAmt >= :min AND :min <= WagerAmt "
        "AND AddDate < :until + 1 AND ExportStatus = ':not'"));
    const QHash<QString, const CatalogueColumn *> &named = analysis->Placeholders().named;
    // Three names from four uses, since both uses of :min share one entry.
    EXPECT_EQ(named.size(), 3);
    // The keys are lower case and have no colon: the text says :Player.
    EXPECT_EQ(nameOf(named.value(QStringLiteral("player"))), "Wager.PlayerID");
    EXPECT_EQ(nameOf(named.value(QStringLiteral("min"))), "Wager.WagerAmt");
    // Checked apart from the value, because QHash::value() also gives a null pointer for a missing
    // key. The name :until must be known and yet have no column, as it stands in a sum.
    EXPECT_TRUE(named.contains(QStringLiteral("until")));
    EXPECT_EQ(named.value(QStringLiteral("until")), nullptr);
    EXPECT_TRUE(analysis->Placeholders().positional.isEmpty());
}

TEST(StatementAnalysisTest, MalformedTextsAreReadAsFarAsTheyGo)
{
    // Every prefix of some long statements, and a few broken ones: never a crash, and a list
    // that cannot be read falls back to names. The reader stopping short is what this tests.
    TestSupport::StatementFindings findings;
    // Long statements that between them hold common tables, nested calls, collations, upserts and
    // row assignments, so that cutting them at each length stops the reader in many different
    // states.
    const QStringList statements = {
        QStringLiteral("WITH t (p, total) AS (SELECT PlayerID, SUM(WagerAmt) FROM Wager GROUP BY PlayerID) "
                       "SELECT DISTINCT P.Alias COLLATE NOCASE AS \"Name\", t.total, "
                       "CASE WHEN t.total > ? THEN 'big' END, "
                       "CAST(P.CreditLimit AS NUMERIC(9,2)) FROM Player P LEFT OUTER JOIN t ON (t.p = P.PlayerID) "
                       "WHERE P.Alias COLLATE NOCASE NOT LIKE ? ESCAPE '!' AND P.Active IS NOT NULL "
                       "ORDER BY 2 DESC NULLS LAST LIMIT ? OFFSET ?"),
        QStringLiteral("INSERT OR REPLACE INTO Wager (PlayerID, WagerAmt) VALUES (?, ?) ON CONFLICT (WagerID) "
                       "DO UPDATE SET WagerAmt = excluded.WagerAmt WHERE Wager.Period = ? RETURNING *"),
        QStringLiteral("UPDATE Wager AS w SET WagerAmt = p.CreditLimit, (Period, Points) = (?, ?) FROM Player p "
                       "WHERE p.PlayerID = w.PlayerID AND w.AddDate::date = ? RETURNING w.WagerID"),
    };
    for (const QString &sql : statements) {
        // Both ends count: length 0 gives an empty text and sql.size() the whole statement.
        for (qsizetype length = 0; length <= sql.size(); ++length) {
            const auto analysis = analyse(sql.left(length));
            // The result is dropped on purpose. Coming back from the call, for a text cut at this
            // place, is the whole check.
            analysis->ResultColumns({QStringLiteral("WagerAmt")});
        }
    }
    // Unbalanced brackets, quotes and comments left open, and clauses with their operands missing.
    const char *const broken[] = {
        "SELECT (WagerAmt FROM Wager WHERE Period = ?",
        "SELECT WagerAmt) FROM Wager WHERE Period = ?",
        "SELECT 'open FROM Wager WHERE Period = ?",
        "SELECT \"open FROM Wager",
        "SELECT [x FROM Wager",
        "SELECT FROM WHERE = ? AND",
        "SELECT WagerAmt FROM Wager WHERE Period = ? /* open",
        "UPDATE SET = ?",
        "INSERT INTO (",
        ") ( ? ,",
        "SELECT CASE WHEN THEN END FROM Wager",
    };
    for (const char *text : broken) {
        SCOPED_TRACE(text);
        const auto analysis = analyse(QString::fromLatin1(text));
        const QList<ResultColumn> columns = analysis->ResultColumns({QStringLiteral("WagerAmt")});
        // However little was read, one driver name must give one column, so a caller can still
        // index the result by the driver's positions.
        ASSERT_EQ(columns.size(), 1);
    }
    // What was read before the text went wrong stands.
    EXPECT_EQ(nameOf(analyse(QStringLiteral("SELECT * FROM Wager WHERE Period = ? AND Points ! ?"))
                         ->Placeholders()
                         .positional.value(0)),
              "Wager.Period");
}

TEST(StatementAnalysisTest, AnalysesAreSharedUntilTheCatalogueChanges)
{
    // A copy, because the test declares a type on it and the shared catalogue has to stay as the
    // other tests expect it.
    SchemaCatalogue catalogue = bookCatalogue();
    const QString sql = QStringLiteral("SELECT \"Balance Due\" FROM vBalance WHERE PlayerID = ?");
    const auto first = StatementAnalysis::Of(sql, &catalogue);
    // Shared pointers compare by address, so this asks for the very same object and not for an
    // equal one.
    EXPECT_EQ(StatementAnalysis::Of(sql, &catalogue), first);
    EXPECT_EQ(first->ListedColumns().value(0).kind, M);

    // The catalogue changes in place and keeps its address, so text and address are not enough to
    // recognise an analysis that has gone stale.
    catalogue.DeclareColumnType(QStringLiteral("vBalance"), QStringLiteral("Balance Due"), QStringLiteral("TEXT"));
    const auto changed = StatementAnalysis::Of(sql, &catalogue);
    // The first analysis is still held here, so its address cannot have been used again for the
    // new one and the comparison means what it says.
    EXPECT_NE(changed, first);
    // TEXT reads as LongText, which proves that the new declaration was used.
    EXPECT_EQ(changed->ListedColumns().value(0).kind, LT);
    EXPECT_EQ(nameOf(changed->Placeholders().positional.value(0)), "vBalance.PlayerID");

    // Without a catalogue there is nothing to take kinds or columns from, but the text is still
    // read: the placeholder keeps its entry.
    const auto without = StatementAnalysis::Of(sql, nullptr);
    EXPECT_EQ(without->ListedColumns().value(0).kind, U);
    EXPECT_EQ(without->Placeholders().positional.size(), 1);
}

TEST(StatementAnalysisTest, ManyThreadsShareOneBoundedCache)
{
    // More texts than the cache keeps, read from several threads at once: each answer is the
    // one for its own text.
    constexpr int kThreads = 4;
    // The 500 texts beyond the capacity force entries out of the cache while other threads are
    // reading.
    constexpr int kTexts = int(StatementAnalysis::kCacheCapacity) + 500;
    std::vector<std::thread> threads;
    // One counter per thread. No two threads write the same element and the vector does not grow,
    // so no lock is needed.
    std::vector<int> wrong(kThreads, 0);
    for (int t = 0; t < kThreads; ++t) {
        // t is captured by value because the loop goes on changing it. The counters are taken by
        // reference and outlive the threads, which are joined below.
        threads.emplace_back([t, &wrong] {
            for (int k = 0; k < kTexts; ++k) {
                // k runs over kTexts values, so the remainder meets each text once whatever the
                // offset. Thread 0 starts at text 0 and thread 1 is 613 further on, so the threads
                // reach the same text at different times and hits mix with fresh readings.
                const int n = (k + t * 613) % kTexts; // every text, from its own offset
                // The number in the alias makes each text distinct and lets the answer be matched
                // to its question.
                const QString sql = QStringLiteral("SELECT WagerAmt AS a%1 FROM Wager WHERE Period = ?").arg(n);
                const auto analysis = analyse(sql);
                if (analysis->ListedColumns().value(0).name != QStringLiteral("a%1").arg(n) ||
                    nameOf(analysis->Placeholders().positional.value(0)) != "Wager.Period")
                    ++wrong[t];
            }
        });
    }
    // The counters may be read once the threads have ended. A std::thread destroyed while still
    // joinable would end the program.
    for (std::thread &thread : threads)
        thread.join();
    EXPECT_EQ(wrong, std::vector<int>(kThreads, 0));
    // More distinct texts were read than fit, so the cache must be exactly full: a smaller count
    // would mean entries lost, a larger one a bound not kept.
    EXPECT_EQ(StatementAnalysis::CachedCount(), StatementAnalysis::kCacheCapacity);
}

// Real statements on both back-ends: the driver's names (folded on PostgreSQL) map onto the
// kinds the statement gives.
class StatementAnalysisBackendTest : public Testing::BackendTest
{
protected:
    // Runs a query on the suite's connection and returns its first row, each value read with the
    // kind the analysis gives its column. The column names go out through names. It uses QSqlQuery
    // directly, so that the driver's own names reach ResultColumns() unchanged.
    QList<QVariant> readRow(const QString &sql, const QVariantList &params, QStringList *names)
    {
        QSqlQuery query(db().database());
        EXPECT_TRUE(query.prepare(sql)) << detail::DriverMessage(query.lastError()).toStdString();
        for (const QVariant &p : params)
            query.addBindValue(detail::ToSqlValue(p, backend()));
        EXPECT_TRUE(query.exec()) << detail::DriverMessage(query.lastError()).toStdString();
        // After exec() the query stands before the first row, and value() gives nothing until
        // next() has moved onto it.
        EXPECT_TRUE(query.next());
        QStringList driverNames;
        for (int i = 0; i < query.record().count(); ++i)
            driverNames.append(query.record().fieldName(i));
        // The analysis uses the back-end's own catalogue here, not the small one above, because
        // the tables are the real ones.
        const QList<ResultColumn> columns = StatementAnalysis::Of(sql, &catalogue())->ResultColumns(driverNames);
        QList<QVariant> values;
        names->clear();
        // Column i of the analysis is taken for column i of the query, which holds as long as
        // ResultColumns() returns one entry per driver name and in the same order.
        for (int i = 0; i < columns.size(); ++i) {
            names->append(columns[i].name);
            values.append(detail::ReadValue(query.value(i), query.isNull(i), columns[i].kind));
        }
        return values;
    }

    // Adds a player with one wager for each amount and returns the player's ID. The Period is 2 in
    // all of them, which the average in the test below counts on.
    int addPlayerWithWagers(const QString &alias, const QList<Currency> &amounts)
    {
        const int player = TestSupport::AddPlayer(db(), alias);
        for (const Currency &amount : amounts)
            Command(db()).Execute(QStringLiteral("INSERT INTO Wager (PlayerID, WagerAmt, Period) VALUES (?, ?, ?)"),
                                  QVariantList{player, QVariant::fromValue(amount), 2});
        return player;
    }
};

TEST_P(StatementAnalysisBackendTest, ComputedColumnsReadWithTheStatementsKinds)
{
    // A raw amount counts ten-thousandths, so these are 12.50 and 0.10.
    const int player =
        addPlayerWithWagers(QStringLiteral("Kinds"), {Currency::FromRaw(125000), Currency::FromRaw(1000)});
    QStringList names;
    const QList<QVariant> values = readRow(
        QStringLiteral("SELECT SUM(W.WagerAmt) AS Balance, COUNT(*) AS WagerAmt, MAX(W.WagerAmt) AS \"Largest Bet\", "
                       "SUM(W.WagerAmt) / COUNT(*) AS Average, AVG(W.Period) AS Period FROM Wager W "
                       "WHERE W.PlayerID = ?"),
        {player}, &names);
    // PostgreSQL reports the unquoted aliases in lower case, so these spellings can come only from
    // the statement. "Largest Bet" is quoted and keeps its case either way.
    EXPECT_EQ(names, (QStringList{QStringLiteral("Balance"), QStringLiteral("WagerAmt"), QStringLiteral("Largest Bet"),
                                  QStringLiteral("Average"), QStringLiteral("Period")}));
    ASSERT_EQ(values.size(), 5);
    // 125000 + 1000 raw, which is 12.60, read as money although the driver sees just a computed
    // number.
    EXPECT_EQ(values[0], QVariant::fromValue(Currency::FromRaw(126000)));
    EXPECT_EQ(values[1], QVariant(2)); // a count, not 0.0002 of money
    EXPECT_EQ(values[2], QVariant::fromValue(Currency::FromRaw(125000)));
    // Money divided by a count stays money: 126000 / 2 = 63000 raw, or 6.30.
    EXPECT_EQ(values[3], QVariant::fromValue(Currency::FromRaw(63000)));
    // The average of an integer column is a Double, even under the name Period, whose stored
    // column is an Integer.
    EXPECT_EQ(values[4], QVariant(2.0));
}

TEST_P(StatementAnalysisBackendTest, StarFollowsTheDriversColumnOrder)
{
    const int player = addPlayerWithWagers(QStringLiteral("Star"), {Currency::FromRaw(5000)});
    QStringList names;
    const QList<QVariant> values =
        readRow(QStringLiteral("SELECT w.*, p.Alias FROM Wager w JOIN Player p ON p.PlayerID = w.PlayerID "
                               "WHERE p.PlayerID = ?"),
                {player}, &names);
    // The expected names come from the catalogue of the back-end under test, so the star is
    // checked against the column order it holds and a column added to Wager needs no change here.
    QStringList expected;
    for (const CatalogueColumn &c : catalogue().Table(QStringLiteral("Wager"))->columns)
        expected.append(c.name);
    expected.append(QStringLiteral("Alias"));
    EXPECT_EQ(names, expected);
    // Looked up by name, so this also fails if names and values have slipped against each other.
    EXPECT_EQ(values[names.indexOf(QStringLiteral("WagerAmt"))], QVariant::fromValue(Currency::FromRaw(5000)));
    EXPECT_EQ(values.last(), QVariant(QStringLiteral("Star")));
}

// Report queries the reader does not type (a window function, a union of unlike columns) read
// with the kinds their caller declares, and Requery keeps them.
TEST_P(StatementAnalysisBackendTest, ADeclaredKindWinsWhereTheReaderGivesUp)
{
    const int player = TestSupport::AddPlayer(db(), QStringLiteral("Declared"));
    // The time of day is there to be lost: the row that declares Date expects the day alone.
    const QDateTime first(QDate(2024, 3, 1), QTime(9, 30));
    // The text must parse, since the result is dereferenced unchecked. It is used with literals
    // only.
    const auto money = [](const char *text) {
        return QVariant::fromValue(*Currency::FromText(QString::fromLatin1(text)));
    };
    // The wagers go in one after the other, 10.50 and then 25 a day later, and the window
    // functions below order by WagerID to see them in that sequence.
    for (const auto &[amount, when] : {std::pair{"10.50", first}, std::pair{"25", first.addDays(1)}})
        Command(db()).Execute(QStringLiteral("INSERT INTO Wager (PlayerID, WagerAmt, AddDate) VALUES (?, ?, ?)"),
                              QVariantList{player, money(amount), when});
    // The values are those of the one named column, down the rows of the result.
    struct Row
    {
        const char *name;
        QString sql;
        QVariantList params;
        QString column;
        ColumnKind declared;
        QList<QVariant> values;
    };
    // LAG has no row before the first, hence null and then 10.50. FIRST_VALUE gives the first
    // wager's date on both rows, without its 9:30. The union adds 7.25 to the two stored amounts
    // and sorts by value, so it comes first.
    const Row rows[] = {
        {"a window function over money",
         QStringLiteral("SELECT WagerID, LAG(WagerAmt) OVER (ORDER BY WagerID) AS \"Previous\" FROM Wager "
                        "WHERE PlayerID = ? ORDER BY WagerID"),
         {player}, QStringLiteral("Previous"), ColumnKind::Currency, {Variant::Null(), money("10.50")}},
        {"a window function over a date-time, read as a date",
         QStringLiteral("SELECT WagerID, FIRST_VALUE(AddDate) OVER (ORDER BY WagerID) AS \"Opened\" FROM Wager "
                        "WHERE PlayerID = ? ORDER BY WagerID"),
         {player}, QStringLiteral("Opened"), ColumnKind::Date, {QVariant(first.date()), QVariant(first.date())}},
        {"a union of money and a numeric cast",
         QStringLiteral("SELECT WagerAmt AS \"Amount\" FROM Wager WHERE PlayerID = ? "
                        "UNION ALL SELECT CAST(? AS NUMERIC(12,2)) ORDER BY 1"),
         {player, money("7.25")}, QStringLiteral("Amount"), ColumnKind::Currency,
         {money("7.25"), money("10.50"), money("25")}},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        const auto analysis = StatementAnalysis::Of(row.sql, &catalogue());
        // The list itself is read in these statements; what stays open is the kind of the last
        // column. The check also comes before last(), which needs a list that is not empty.
        ASSERT_TRUE(analysis->ResultListRead());
        ASSERT_EQ(analysis->ListedColumns().last().kind, ColumnKind::Unknown) << "the reader types it after all";
        // The counter-check: without a declaration the column gets some other kind, so the match
        // below is due to the declaration.
        Recordset undeclared;
        undeclared.Open(row.sql, db(), row.params);
        EXPECT_NE(undeclared.Field(row.column).Kind(), row.declared);

        Recordset rs;
        // Declared kinds are keyed by the column name in lower case, while Field() and Value() are
        // asked with the statement's spelling.
        rs.Open(row.sql, db(), row.params, ColumnKinds{{row.column.toLower(), row.declared}});
        EXPECT_EQ(rs.Field(row.column).Kind(), row.declared);
        QList<QVariant> values;
        for (rs.MoveFirst(); !rs.IsEOF(); rs.MoveNext())
            values.append(rs.Value(row.column));
        EXPECT_EQ(values, row.values);
        // Runs the statement again after the loop has moved past the last row. The kinds were
        // given to Open() alone and must still hold.
        rs.Requery();
        EXPECT_EQ(rs.Field(row.column).Kind(), row.declared);
    }
}

// Runs the parameterised tests above once per back-end. GoogleTest does not run a parameterised
// suite that nothing instantiates.
CORBALT_INSTANTIATE_BACKENDS(StatementAnalysisBackendTest);

// What the write gate is told of a text, on the back-end that runs it: where the back-ends read a
// text differently (PostgreSQL's $$ and E'' texts, nested comments, brackets; SQLite's $names),
// what hides a second statement or a writing call from one reading must not hide it from the gate.
TEST(StatementAnalysisTest, EffectsAreReadAsTheBackEndReadsTheText)
{
    using detail::EffectOf;
    using detail::StatementEffect;
    // Local names for the three answers: reads, may write, and more than one statement.
    constexpr StatementEffect R = StatementEffect::Reads, W = StatementEffect::MayWrite,
                              S = StatementEffect::Several;
    // The two expectations differ where the back-ends disagree on where a text, a name or a
    // comment ends.
    struct Case
    {
        const char *sql;
        StatementEffect sqlite, postgres;
    };
    // Take $q$'$q$; DELETE ...; --'. For PostgreSQL the first part is a text holding one quote, so
    // the DELETE is a second statement. For SQLite $q$ is a name and the quote opens a text that
    // runs to the last character, so nothing but a SELECT is left. A semicolon at the very end
    // adds no statement. In doubt the answer is MayWrite: for a text left open, and for a call not
    // known to read, so public.lower() may write where pg_catalog.lower() reads.
    const Case cases[] = {
        {"SELECT Alias FROM Player WHERE Alias <> 'x; DELETE FROM Player' -- ; DELETE", R, R},
        {"SELECT 'it''s'; DELETE FROM Player", S, S},
        {"SELECT 1;", R, R},
        {"SELECT $q$'$q$; DELETE FROM Player; --'", R, S},
        {"SELECT E'\\''; DELETE FROM Player; --'", R, S},
        {"SELECT 1 /* /* */ ' */ ; DELETE FROM Player; --'", R, S},
        {"SELECT ARRAY['x]']; DELETE FROM Player; --'", R, S},
        {"SELECT $lower(') , load_extension('x') --')", W, R}, // PostgreSQL: a syntax error
        {"SELECT 'unended", W, W},
        {"SELECT 1 /* unended", W, W},
        // calls: only those known to read
        {"SELECT lower(Alias), COUNT(*), coalesce(SUM(CreditLimit), 0) FROM Player GROUP BY lower(Alias)", R, R},
        {"SELECT CAST(Alias AS VARCHAR(8)), Points::NUMERIC(9, 2) FROM Wager AS w(a, b)", R, R},
        {"WITH w(a) AS (SELECT 1) SELECT a FROM w", R, R},
        {"SELECT pg_catalog.lower('A')", R, R},
        {"SELECT nextval('s')", W, W},
        {"SELECT pg_catalog.setval('s', 1)", W, W},
        {"SELECT \"setval\"('s', 1)", W, W},
        {"SELECT public.lower('A')", W, W},
        {"SELECT * FROM pragma_table_info('Player')", R, W},
        // a call followed by AS is a call still; a session's setting set may write
        {"SELECT nextval('sport_sportid_seq') AS n", W, W},
        {"SELECT setval('sport_sportid_seq', 3000000) AS v", W, W},
        {"SELECT CAST(setval('s', 1) AS BIGINT)", W, W},
        {"SELECT 1 AS a, lo_create(0) AS o", W, W},
        {"SELECT pg_advisory_lock(4242) AS l", W, W},
        {"SELECT set_config('search_path', 'elsewhere', false)", W, W},
        {"SELECT current_setting('search_path') AS path", R, R},
        // a derived table's columns without AS; a common table's, materialized or not
        {"SELECT x FROM (VALUES (1)) V(x)", R, R},
        {"SELECT n FROM generate_series(1, 3) g(n)", R, R},
        {"WITH RECURSIVE a(x) AS (SELECT 1), b(y) AS NOT MATERIALIZED (SELECT 2) SELECT x, y FROM a, b", R, R},
        {"WITH a AS (SELECT 1), b(y) AS MATERIALIZED (SELECT setval('s', 1)) SELECT y FROM b", W, W},
        // row locks, a table made, a writing common table
        {"SELECT Alias FROM Player FOR UPDATE", W, W},
        {"SELECT Alias FROM Player FOR KEY SHARE", W, W},
        {"SELECT Alias INTO Copy FROM Player", W, W},
        {"WITH gone AS (DELETE FROM Player RETURNING PlayerID) SELECT COUNT(*) FROM gone", W, W},
        {"WITH w AS (SELECT 1) DELETE FROM Player", W, W},
        {"VALUES (1, 'a'), (2, 'b')", R, R},
        {"(SELECT 1) UNION (SELECT 2)", R, R},
        // the other statements
        {"EXPLAIN ANALYZE SELECT 1", R, R},
        {"EXPLAIN QUERY PLAN SELECT 1", R, R},
        {"EXPLAIN (ANALYZE, FORMAT JSON) DELETE FROM Player", W, W},
        {"SHOW TimeZone", R, R},
        {"BEGIN IMMEDIATE", R, R},
        {"ROLLBACK TO SAVEPOINT corbalt_savepoint_2", R, R},
        {"COMMIT PREPARED 'other'", W, W},
        {"PRAGMA user_version", R, R},
        {"PRAGMA main.table_info(Player)", R, R},
        {"PRAGMA user_version = 7", W, W},
        {"PRAGMA user_version(7)", W, W},
        {"PRAGMA optimize", W, W},
        {"SET client_min_messages = warning", W, W},
        {"DO $$BEGIN DELETE FROM Player; END$$", S, W}, // SQLite: $$BEGIN is a name
        {"COMMENT ON TABLE Player IS 'x'", W, W},
        {"INSERT INTO Player (Alias) VALUES ('SELECT')", W, W},
    };
    for (const Case &c : cases) {
        const QString sql = QString::fromUtf8(c.sql);
        // Both readings are checked even if the first fails, and the message names the text and
        // the back-end, as there is no trace around the loop.
        EXPECT_EQ(EffectOf(sql, Backend::SQLite), c.sqlite) << c.sql << " on SQLite";
        EXPECT_EQ(EffectOf(sql, Backend::PostgreSQL), c.postgres) << c.sql << " on PostgreSQL";
    }
}

} // namespace
} // namespace Corbalt::Platform
