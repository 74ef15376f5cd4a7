#include "common/Currency.h"
#include "dbtools/schema/Migrations.h"
#include "platform/recordset/Command.h"
#include "platform/recordset/Recordset.h"
#include "common/Variant.h"
#include "dbtools/tests/SchemaQueries.h"
#include "testing/DbFixture.h"

#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdlib>
#include <latch>
#include <thread>

using namespace Corbalt;
using Platform::Backend;
using Platform::ColumnKind;
using Schema::Database;

namespace {

class MigrationsTest : public Testing::BackendTest
{
};

using SchemaTests::run;

using SchemaTests::scalar;

// The scripts up to a version: a database as an older program left it.
QList<Schema::Migration> scriptsUpTo(Database database, Backend backend, int version)
{
    QList<Schema::Migration> scripts;
    for (const Schema::Migration &m : Schema::Migrations(database, backend))
        if (m.version <= version)
            scripts.append(m);
    return scripts;
}

bool tableExists(const Platform::Connection &db, const QString &lowerName)
{
    const QString sql = db.backend() == Backend::SQLite
        ? QStringLiteral("SELECT 1 FROM sqlite_master WHERE lower(name) = ?")
        : QStringLiteral("SELECT 1 FROM information_schema.tables WHERE table_name = ?");
    QSqlQuery q(db.database());
    q.prepare(sql);
    q.addBindValue(lowerName);
    return q.exec() && q.next();
}

} // namespace

TEST_P(MigrationsTest, FreshDatabaseIsAtTheLatestVersionAndMigratingAgainDoesNothing)
{
    EXPECT_EQ(Schema::CurrentVersion(db()), Schema::LatestVersion(Database::Product));
    EXPECT_EQ(Schema::Migrate(db()), 0);
    EXPECT_EQ(Schema::CurrentVersion(db()), Schema::LatestVersion(Database::Product));
}

TEST_P(MigrationsTest, RefusesADatabaseNewerThanTheProgram)
{
    Platform::Command(db()).Execute(QStringLiteral("INSERT INTO SchemaVersion (Version, AppliedAt) VALUES (?, ?)"),
                                    QVariantList{Schema::LatestVersion(Database::Product) + 1,
                                                 QDateTime(QDate(2026, 1, 1), QTime(0, 0))});
    try {
        Schema::Migrate(db());
        FAIL() << "a newer database was accepted";
    } catch (const CorbaltError &e) {
        EXPECT_EQ(e.Number(), Schema::kSchemaTooNew);
        EXPECT_TRUE(e.Description().contains(QStringLiteral("newer than this program")));
    }
}

TEST_P(MigrationsTest, AFailingScriptLeavesTheDatabaseAsItWas)
{
    const int latest = Schema::CurrentVersion(db());
    QList<Schema::Migration> scripts = Schema::Migrations(Database::Product, backend());
    scripts.append({latest + 1, QStringLiteral("9999_broken.sql"),
                    QStringLiteral("CREATE TABLE Scratch (ScratchID INTEGER);\nINSERT INTO NoSuchTable VALUES (1);")});
    EXPECT_THROW(Schema::ApplyMigrations(db(), Database::Product, scripts), CorbaltError);
    EXPECT_EQ(Schema::CurrentVersion(db()), latest);
    EXPECT_FALSE(tableExists(db(), QStringLiteral("scratch")));
}

// The version row tells when a script ran in this computer's local time on both back-ends, as
// every other stamp of the book does.
TEST_P(MigrationsTest, AVersionIsStampedWithTheLocalClock)
{
    const int latest = Schema::CurrentVersion(db());
    QList<Schema::Migration> scripts = Schema::Migrations(Database::Product, backend());
    scripts.append({latest + 1, QStringLiteral("9999_nothing.sql"), QStringLiteral("SELECT 1;")});
    ASSERT_EQ(Schema::ApplyMigrations(db(), Database::Product, scripts), 1);
    const QDateTime applied = Platform::Command(db())
                                  .ExecuteScalar(QStringLiteral("SELECT AppliedAt FROM SchemaVersion WHERE Version = ?"),
                                                 QVariantList{latest + 1})
                                  .toDateTime();
    EXPECT_LT(std::llabs(applied.secsTo(QDateTime::currentDateTime())), 120) << applied.toString().toStdString();
}

TEST_P(MigrationsTest, AProgramOpensOnlyADatabaseOfItsOwnVersion)
{
    EXPECT_NO_THROW(Schema::CheckVersion(db(), Database::Product));
    const int latest = Schema::LatestVersion(Database::Product);
    struct Row
    {
        const char *name;
        QString change;
        QVariantList values;
        std::uint32_t number;
        const char *says;
    };
    // Each row changes the database further.
    const Row rows[] = {
        {"newer", QStringLiteral("INSERT INTO SchemaVersion (Version, AppliedAt) VALUES (?, ?)"),
         {latest + 1, QStringLiteral("2026-01-01 00:00:00")}, Schema::kSchemaTooNew, "newer than this program"},
        {"older", QStringLiteral("DELETE FROM SchemaVersion WHERE Version >= ?"), {latest}, Schema::kSchemaTooOld,
         "Run the installer"},
        {"never set up", QStringLiteral("DROP TABLE SchemaVersion"), {}, Schema::kSchemaTooOld, "version 0"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        run(db(), row.change, row.values);
        try {
            Schema::CheckVersion(db(), Database::Product);
            ADD_FAILURE() << "the database was accepted";
        } catch (const CorbaltError &e) {
            EXPECT_EQ(e.Number(), row.number);
            EXPECT_TRUE(e.Description().contains(QString::fromLatin1(row.says))) << e.what();
        }
    }
}

// A guard of a script refuses the script, and names what it found, when its query finds rows;
// a guard that finds none lets the script run.
TEST_P(MigrationsTest, AGuardThatFindsRowsRefusesItsScript)
{
    const int latest = Schema::CurrentVersion(db());
    const auto withScript = [&](const char *guard) {
        QList<Schema::Migration> scripts = Schema::Migrations(Database::Product, backend());
        scripts.append({latest + 1, QStringLiteral("9999_guarded.sql"),
                        QStringLiteral("-- @refuse Sport: these sports stand in the way.\n%1;\n"
                                       "CREATE TABLE Scratch (ScratchID INTEGER);")
                            .arg(QString::fromLatin1(guard))});
        return scripts;
    };
    try {
        Schema::ApplyMigrations(db(), Database::Product,
                                withScript("SELECT Sport FROM Sport WHERE SportID IN (1, 2) ORDER BY SportID"));
        FAIL() << "the guard let the script run";
    } catch (const CorbaltError &e) {
        EXPECT_EQ(e.Number(), Schema::kMigrationFailed);
        EXPECT_TRUE(e.Description().startsWith(QStringLiteral("Sport: these sports stand in the way. "
                                                              "Found: \"NFL Football\", \"NCAA Football\".")))
            << e.what();
    }
    EXPECT_EQ(Schema::CurrentVersion(db()), latest);
    EXPECT_FALSE(tableExists(db(), QStringLiteral("scratch")));

    EXPECT_EQ(Schema::ApplyMigrations(db(), Database::Product, withScript("SELECT Sport FROM Sport WHERE SportID < 0")),
              1);
    EXPECT_TRUE(tableExists(db(), QStringLiteral("scratch")));
}

// Two installers at work on one database at once: the version each reads is read under the lock
// of the transaction that applies the next script, so every script runs once and neither fails.
TEST_P(MigrationsTest, TwoConnectionsMigratingAtOnceApplyEachScriptOnce)
{
    const int latest = Schema::CurrentVersion(db());
    QList<Schema::Migration> scripts = Schema::Migrations(Database::Product, backend());
    // Scripts that take a moment, so that both connections are at work at the same time.
    const QString slow = backend() == Backend::SQLite
        ? QStringLiteral("CREATE TABLE Scratch%1 AS WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                         "WHERE i < 20000) SELECT i FROM n")
        : QStringLiteral("CREATE TABLE Scratch%1 AS SELECT generate_series(1, 20000) AS i");
    for (int i = 1; i <= 3; ++i)
        scripts.append({latest + i, QStringLiteral("999%1_scratch.sql").arg(i), slow.arg(i)});

    struct Installer
    {
        int applied = -1;
        QString failure;
    };
    Installer installers[2];
    std::latch start(2);
    const auto install = [&](Installer *installer) {
        try {
            Platform::Connection connection =
                backend() == Backend::SQLite
                    ? Platform::Connection::OpenSQLite(database().sqliteFile(), &Schema::Catalogue())
                    : Platform::Connection::OpenPostgreSQL(database().serverLogin(), &Schema::Catalogue());
            start.arrive_and_wait();
            installer->applied = Schema::ApplyMigrations(connection, Database::Product, scripts);
            connection.Close();
        } catch (const CorbaltError &e) {
            installer->failure = e.Description();
        }
    };
    std::thread first(install, &installers[0]);
    std::thread second(install, &installers[1]);
    first.join();
    second.join();
    for (const Installer &installer : installers)
        EXPECT_TRUE(installer.failure.isEmpty()) << installer.failure.toStdString();
    EXPECT_EQ(installers[0].applied + installers[1].applied, 3);
    EXPECT_EQ(scalar(db(), QStringLiteral("SELECT COUNT(*) FROM SchemaVersion WHERE Version > ?"), {latest}).toInt(), 3);
    EXPECT_EQ(Schema::CurrentVersion(db()), latest + 3);
}

CORBALT_INSTANTIATE_BACKENDS(MigrationsTest);

TEST(SchemaCatalogue, KnowsCanonicalNamesKindsSizesAndKeys)
{
    const Platform::SchemaCatalogue &catalogue = Schema::Catalogue();
    ASSERT_NE(catalogue.Table(QStringLiteral("sport")), nullptr);
    EXPECT_EQ(catalogue.Table(QStringLiteral("sport"))->name, QStringLiteral("Sport"));
    EXPECT_EQ(catalogue.Table(QStringLiteral("Sport"))->keyColumn, QStringLiteral("SportID"));

    struct Row
    {
        const char *table;
        const char *column;
        ColumnKind kind;
        int typeCode;
        int size;
    };
    const Row rows[] = {
        {"Sport", "SportID", ColumnKind::Integer, 2, 0},
        {"Sport", "Sport", ColumnKind::Text, 8, 50},
        {"Sport", "MaxBuyPoints", ColumnKind::Numeric, 5, 0},
        {"AppConfig", "Key", ColumnKind::Text, 8, 50},
        {"Player", "OverPayment", ColumnKind::Currency, 6, 0},
        {"Player", "Notes", ColumnKind::LongText, 8, 0},
        {"PaymentHistory", "PaymentDate", ColumnKind::DateTime, 7, 0},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(std::string(row.table) + "." + row.column);
        const Platform::CatalogueColumn *c =
            catalogue.Column(QString::fromLatin1(row.table), QString::fromLatin1(row.column).toLower());
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->name, QString::fromLatin1(row.column));
        EXPECT_EQ(c->kind, row.kind);
        EXPECT_EQ(Platform::TypeCode(c->kind), row.typeCode);
        EXPECT_EQ(c->definedSize, row.size);
    }
    EXPECT_EQ(catalogue.CanonicalColumnName(QStringLiteral("paymenthistoryid")), QStringLiteral("PaymentHistoryID"));
}

// The catalogue is read from the SQLite scripts; the PostgreSQL scripts must say the same.
TEST(SchemaCatalogue, PostgresScriptsMatchTheCatalogue)
{
    CORBALT_REQUIRE_POSTGRES();
    auto database = Testing::TestDatabase::Create(Backend::PostgreSQL);
    const Platform::SchemaCatalogue &catalogue = Schema::Catalogue();
    for (const QString &tableName : catalogue.TableNames()) {
        SCOPED_TRACE(tableName.toStdString());
        const Platform::CatalogueTable *table = catalogue.Table(tableName);
        QSqlQuery q(database->connection().database());
        q.prepare(QStringLiteral("SELECT column_name, data_type, character_maximum_length, numeric_precision, "
                                 "numeric_scale FROM information_schema.columns "
                                 "WHERE table_schema = current_schema() AND table_name = ? ORDER BY ordinal_position"));
        q.addBindValue(tableName.toLower());
        ASSERT_TRUE(q.exec());
        int index = 0;
        while (q.next()) {
            ASSERT_LT(index, table->columns.size()) << "extra column " << q.value(0).toString().toStdString();
            const Platform::CatalogueColumn &c = table->columns.at(index++);
            SCOPED_TRACE(c.name.toStdString());
            EXPECT_EQ(q.value(0).toString(), c.name.toLower());
            if (table->view)
                continue;
            const QString type = q.value(1).toString();
            ColumnKind kind = ColumnKind::Unknown;
            if (type == QLatin1String("integer") || type == QLatin1String("smallint") || type == QLatin1String("bigint"))
                kind = ColumnKind::Integer;
            else if (type == QLatin1String("double precision") || type == QLatin1String("real"))
                kind = ColumnKind::Double;
            else if (type == QLatin1String("numeric"))
                kind = q.value(3).toInt() == 19 && q.value(4).toInt() == 4 ? ColumnKind::Currency : ColumnKind::Numeric;
            else if (type == QLatin1String("date"))
                kind = ColumnKind::Date;
            else if (type.startsWith(QLatin1String("timestamp")))
                kind = ColumnKind::DateTime;
            else if (type == QLatin1String("character varying") || type == QLatin1String("character"))
                kind = ColumnKind::Text;
            else if (type == QLatin1String("text"))
                kind = ColumnKind::LongText;
            EXPECT_EQ(kind, c.kind) << type.toStdString();
            if (kind == ColumnKind::Text) {
                EXPECT_EQ(q.value(2).toInt(), c.definedSize);
            }
        }
        EXPECT_EQ(index, table->columns.size()) << "missing columns on PostgreSQL";
    }
}

TEST(ApplicationId, RefusesAnotherProgramsSQLiteFile)
{
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("other.db"));
    {
        Platform::Connection other = Platform::Connection::CreateSQLite(file, nullptr);
        Platform::Command(other).Execute(QStringLiteral("PRAGMA application_id = 12345"));
        Platform::Command(other).Execute(QStringLiteral("CREATE TABLE Foreign1 (x INTEGER)"));
        other.Close();
    }
    Platform::Connection connection = Platform::Connection::OpenSQLite(file, &Schema::Catalogue());
    try {
        Schema::Migrate(connection);
        FAIL() << "another program's file was migrated";
    } catch (const CorbaltError &e) {
        EXPECT_EQ(e.Number(), Schema::kNotOurDatabase);
    }
    EXPECT_EQ(Schema::CurrentVersion(connection), 0);
}

// A database of its own on either back-end, for scripts from the first on.
using Testing::EmptyDatabaseTest;

// A book written by the program of version 2, with money as the double it bound then and a flag
// set to the old true (-1), keeps every row through the upgrade: money becomes exact, the flag 1,
// no cascade takes a child of a rebuilt parent, no key is handed out twice, and the line history
// gains no version from the upgrade.
TEST_P(EmptyDatabaseTest, AnUpgradedBookKeepsEveryRowWithExactMoney)
{
    ASSERT_EQ(Schema::ApplyMigrations(db(), Database::Product, scriptsUpTo(Database::Product, backend(), 2)), 2);
    const auto key = [this](const QString &sql, const QVariantList &values = {}) {
        return scalar(db(), sql, values).toInt();
    };
    const int gone = key(QStringLiteral("INSERT INTO Player (Alias) VALUES ('Gone') RETURNING PlayerID"));
    run(db(), QStringLiteral("DELETE FROM Player WHERE PlayerID = ?"), {gone});
    const int sam = key(QStringLiteral("INSERT INTO Player (Alias, Active, OverPayment, CreditLimit) VALUES (?, ?, ?, ?) "
                                       "RETURNING PlayerID"),
                        {QStringLiteral("Sam"), -1, 0.3, 500.25});
    const int custom = key(QStringLiteral("INSERT INTO CustomBet (Teams, BetTypeID, Description) "
                                          "VALUES (1, 1, 'Straight Wager') RETURNING CustomBetID"));
    const int won = key(QStringLiteral("INSERT INTO Wager (PlayerID, CustomBetID, WagerResultID, WagerAmt, PayOut) "
                                       "VALUES (?, ?, 2, ?, ?) RETURNING WagerID"),
                        {sam, custom, 100.2, 150.1});
    key(QStringLiteral("INSERT INTO Wager (PlayerID, CustomBetID, WagerResultID, WagerAmt, AmtPaid) "
                       "VALUES (?, ?, 1, ?, ?) RETURNING WagerID"),
        {sam, custom, 0.1, 0.05});
    const int season = key(QStringLiteral("INSERT INTO Season (Year, SportID) VALUES (2008, 1) RETURNING SeasonID"));
    const int team = key(QStringLiteral("INSERT INTO Team (Team, SportID) VALUES ('Giants', 1) RETURNING TeamID"));
    const int game = key(QStringLiteral("INSERT INTO Schedule (SeasonID, AwayTeamID, HomeTeamID) VALUES (?, ?, ?) "
                                        "RETURNING ScheduleID"),
                         {season, team, team});
    const int line = key(QStringLiteral("INSERT INTO LinesOdds (SeasonID, ScheduleID, Line, Inactive, VigLineAway, "
                                        "VigLineHome, VigOver) VALUES (?, ?, '-3', -1, 0, 105, -110) RETURNING LinesOddsID"),
                         {season, game});
    run(db(), QStringLiteral("INSERT INTO Picks (WagerID, SeasonID, ScheduleID, LineTeamID) VALUES (?, ?, ?, ?)"),
        {won, season, game, team});
    run(db(), QStringLiteral("INSERT INTO PaymentHistory (PlayerID, PaymentAmt) VALUES (?, ?)"), {sam, 40.1});
    const auto counts = [this] {
        QStringList found;
        for (const char *table : {"Player", "Wager", "Picks", "PaymentHistory", "Season", "Schedule", "Team",
                                  "LinesOdds", "LinesOddsH", "CustomBet", "Sport"})
            found << QStringLiteral("%1 %2").arg(QString::fromLatin1(table))
                         .arg(scalar(db(), QStringLiteral("SELECT COUNT(*) FROM %1").arg(QString::fromLatin1(table))).toInt());
        return found;
    };
    const QStringList before = counts();

    // Every script after version 2 runs (the numbers need not follow one another).
    const QList<Schema::Migration> scripts = Schema::Migrations(Database::Product, backend());
    const auto later = std::count_if(scripts.cbegin(), scripts.cend(),
                                     [](const Schema::Migration &m) { return m.version > 2; });
    EXPECT_EQ(Schema::Migrate(db(), Database::Product), static_cast<int>(later));
    EXPECT_EQ(counts(), before);

    // The amounts read exactly, and the balance views add them up.
    Platform::Recordset rs;
    rs.Open(QStringLiteral("SELECT OverPayment, CreditLimit, Active FROM Player WHERE PlayerID = ?"), db(), QVariantList{sam});
    EXPECT_EQ(rs.Value(QStringLiteral("OverPayment")).value<Currency>(), Currency::FromRaw(3000));
    EXPECT_EQ(rs.Value(QStringLiteral("CreditLimit")).value<Currency>(), Currency::FromRaw(5002500));
    EXPECT_EQ(rs.Value(QStringLiteral("Active")).toInt(), 1);
    // The debit/credit held before its parts were kept is one part, "earlier", of the same amount.
    rs.Open(QStringLiteral("SELECT Part, Amount FROM DebitCreditPart"), db(), {},
            Platform::ColumnKinds{{QStringLiteral("Amount"), ColumnKind::Currency}});
    EXPECT_EQ(rs.Value(QStringLiteral("Part")).toString() + u' ' + rs.Value(QStringLiteral("Amount")).value<Currency>().ToString(),
              QStringLiteral("E 0.3"));
    rs.MoveNext();
    EXPECT_TRUE(rs.IsEOF());
    EXPECT_EQ(scalar(db(), QStringLiteral("SELECT Inactive FROM LinesOdds WHERE LinesOddsID = ?"), {line}).toInt(), 1);
    // Vigs become the texts the board shows: 0 was EVEN, a positive vig gets its "+".
    EXPECT_EQ(scalar(db(), QStringLiteral("SELECT VigLineAway || ' ' || VigLineHome || ' ' || VigOver || ' ' || "
                                          "COALESCE(VigUnder, 'none') FROM LinesOdds WHERE LinesOddsID = ?"),
                     {line})
                  .toString(),
              QStringLiteral("EVEN +105 -110 none"));
    EXPECT_TRUE(scalar(db(), QStringLiteral("SELECT AmtPaid FROM Wager WHERE WagerID = ?"), {won}).isNull());
    // Won 150.1 - adjustment 0.3 - pending (0.1 - 0.05) = 149.75; available 500.25 + 149.75 = 650.
    const QString due = backend() == Backend::SQLite ? QStringLiteral("\"Balance Due\", \"Available Credit\"")
                                                     : QStringLiteral("\"balance due\", \"available credit\"");
    rs.Open(QStringLiteral("SELECT %1 FROM vPlayerCredit WHERE PlayerID = ?").arg(due), db(), QVariantList{sam});
    EXPECT_EQ(rs.Value(QStringLiteral("Balance Due")).value<Currency>(), Currency::FromRaw(1497500));
    EXPECT_EQ(rs.Value(QStringLiteral("Available Credit")).value<Currency>(), Currency::FromUnits(650));
    if (backend() == Backend::SQLite) {
        EXPECT_EQ(scalar(db(), QStringLiteral("SELECT typeof(PaymentAmt) || ' ' || PaymentAmt FROM PaymentHistory")).toString(),
                  QStringLiteral("integer 401000"));
        EXPECT_EQ(scalar(db(), QStringLiteral("PRAGMA foreign_keys")).toInt(), 1);
    }

    // The keys go on after the last one handed out; the line history writes versions again.
    EXPECT_GT(key(QStringLiteral("INSERT INTO Player (Alias) VALUES ('New') RETURNING PlayerID")), gone);
    run(db(), QStringLiteral("UPDATE LinesOdds SET Line = '-3.5' WHERE LinesOddsID = ?"), {line});
    EXPECT_EQ(scalar(db(), QStringLiteral("SELECT COUNT(*) FROM LinesOddsH WHERE LinesOddsID = ?"), {line}).toInt(), 2);
}

namespace {

// Rows the previous version logged, and each one's kind, recipient and amount after the upgrade.
struct LoggedRow
{
    const char *recipient, *amount, *comment;
    const char *after;
    int minutesAgo = 30; // when the clerk dated it, for a row logged with its kind
};
const LoggedRow kLoggedBefore[] = {
    {"Player", "100", "Cash", "P Player 100"},
    {"Manager", "70", "Losses paid in full", "P Manager 70"},
    {"Player", "80", "Wins paid in full", "P Player 80"},
    {"Manager", "-214.5", "Wager 9 regraded: paid 214.50 moved to debit/credit", "M Player 214.5"},
    {"Player", "-200", "Losses paid in full: 200.00 of the debit/credit netted against them", "N Manager 200"},
    {"Manager", "60", "Wins paid in full: 60.00 of the debit/credit netted against them", "N Manager 60"},
    // A move whose comment a clerk extended, after and before.
    {"Manager", "-1234.5", "Wager 7 given to another player: paid 1,234.50 moved to debit/credit, Sue asked",
     "M Player 1234.5"},
    {"Player", "50", "Sue: Wager 3 deleted: paid 50.00 moved to debit/credit", "M Player 50"},
    // ... and one whose clerk's words before it hold "Wager " too.
    {"Player", "60", "Wager 11 queried by phone. Wager 11 regraded: paid 60.00 moved to debit/credit", "M Player 60"},
    {"Manager", "-60", "Wager 12 queried by phone. Wager 12 deleted: paid 60.00 moved to debit/credit",
     "M Player 60"},
    // Cash whose comment only looks like a move: a clerk's own words, a form in other case.
    {"Player", "40", "Wager 12 refund moved to debit/credit", "P Player 40"},
    {"Player", "15", "wager 9 regraded: paid 15.00 moved to debit/credit", "P Player 15"},
    {"Manager", "5", "Losses paid in full: 5 netted against them", "P Manager 5"},
    // No payment was ever logged negative: an adjustment.
    {"Manager", "-25", "Goodwill", "A Manager -25"},
};
// The cash of those rows: 100 + 80 + 40 + 15 to the player, 70 + 5 to the manager.
const char *const kCashBefore = "Manager 75, Player 235";

// The program's stamp of a row logged that many minutes ago, in whole seconds.
QDateTime minutesAgo(int minutes)
{
    const QDateTime now = QDateTime::currentDateTime().addSecs(-60 * minutes);
    return QDateTime(now.date(), QTime(now.time().hour(), now.time().minute(), now.time().second()));
}

void logRow(Platform::Connection &db, int player, const QString &recipient, const char *amount, const QString &comment,
            const QVariant &kind = QVariant(), const QDateTime &when = minutesAgo(3 * 24 * 60))
{
    // Bound as the program binds: money in its stored form.
    const QVariant money = QVariant::fromValue(*Currency::FromText(QLatin1String(amount)));
    if (kind.isValid())
        Platform::Command(db).Execute(QStringLiteral("INSERT INTO PaymentHistory (PlayerID, Recipient, PaymentAmt, "
                                                     "PaymentDate, Comment, PaymentType) VALUES (?, ?, ?, ?, ?, ?)"),
                                      QVariantList{player, recipient, money, when, comment, kind});
    else
        Platform::Command(db).Execute(QStringLiteral("INSERT INTO PaymentHistory (PlayerID, Recipient, PaymentAmt, "
                                                     "PaymentDate, Comment) VALUES (?, ?, ?, ?, ?)"),
                                      QVariantList{player, recipient, money, when, comment});
}

int logRowsBefore(Platform::Connection &db)
{
    const int sue = Platform::Command(db)
                        .ExecuteScalar(QStringLiteral("INSERT INTO Player (Alias) VALUES ('Sue') RETURNING PlayerID"))
                        .toInt();
    for (const LoggedRow &row : kLoggedBefore)
        logRow(db, sue, QString::fromLatin1(row.recipient), row.amount, QString::fromUtf8(row.comment));
    return sue;
}

// Rows the program logged with their kinds once it had the kind column: an opening balance and a
// netting the clerk dated back to before the upgrade, a netting whose comment the clerk typed (that
// version wrote it onto the cash row too) in words the looser test took for a netting, cash with a
// look-alike comment, an adjustment, a move whose comment the clerk retyped in lower case.
const LoggedRow kLoggedWithKinds[] = {
    {"Player", "50", "Opening balance", "A Player 50", 30 * 24 * 60},
    {"Manager", "60", "Paid Friday", "N Manager 60", 5 * 24 * 60},
    {"Player", "50", "Losses paid in full: 70.00 in cash, the rest netted against them", "N Player 50"},
    {"Manager", "70", "Losses paid in full: 70.00 in cash, the rest netted against them", "P Manager 70"},
    {"Manager", "60", "Paid Friday", "N Manager 60"},
    {"Player", "20", "Wager 4 refund moved to debit/credit", "P Player 20"},
    {"Manager", "-10", "Wager 5 regraded: paid 10.00 moved", "A Manager -10"},
    {"Player", "60", "wager 11 regraded: paid 60.00 moved to debit/credit", "M Player 60"},
};

// `clerkAhead`: how many minutes the clerk's clock runs ahead of the server's.
void logRowsWithKinds(Platform::Connection &db, int player, int clerkAhead)
{
    for (const LoggedRow &row : kLoggedWithKinds)
        logRow(db, player, QString::fromLatin1(row.recipient), row.amount, QString::fromUtf8(row.comment),
               QString(QLatin1Char(row.after[0])), minutesAgo(row.minutesAgo - clerkAhead));
}

// The marking of the payment kinds as the earlier form of script 0016 shipped it.
const char *const kShippedMarking = R"(
UPDATE PaymentHistory SET PaymentType = 'M' WHERE Comment LIKE 'Wager % moved to debit/credit';
UPDATE PaymentHistory SET PaymentType = 'N'
WHERE Comment LIKE 'Wins paid in full: % netted against them'
   OR Comment LIKE 'Losses paid in full: % netted against them';
UPDATE PaymentHistory
SET PaymentAmt = -PaymentAmt,
    Recipient = CASE Recipient WHEN 'Manager' THEN 'Player' ELSE 'Manager' END
WHERE PaymentType IN ('M', 'N') AND PaymentAmt < 0;
)";

// Script 0019 as it shipped, the embedded book's form (the server's reads strpos for instr).
const char *const kShipped0019 = R"(
WITH Moves (ID, Rest) AS (
    SELECT PaymentHistoryID, substr(Comment, instr(Comment, 'Wager ') + 6)
    FROM PaymentHistory WHERE instr(Comment, 'Wager ') > 0),
-- What follows the wager's key and why.
MovesPaid (ID, Rest) AS (
    SELECT ID, CASE WHEN substr(T, 1, 16) = ' regraded: paid ' THEN substr(T, 17)
                    WHEN substr(T, 1, 31) = ' given to another player: paid ' THEN substr(T, 32)
                    WHEN substr(T, 1, 15) = ' deleted: paid ' THEN substr(T, 16) END
    FROM (SELECT ID, Rest, ltrim(Rest, '0123456789') AS T FROM Moves) K
    WHERE length(T) < length(Rest)),
Amounts (ID, Kind, Rest, Tail) AS (
    SELECT ID, 'M', Rest, ' moved to debit/credit' FROM MovesPaid WHERE Rest IS NOT NULL
    UNION ALL
    SELECT PaymentHistoryID, 'N', substr(Comment, instr(Comment, 'Wins paid in full: ') + 19),
           ' of the debit/credit netted against them'
    FROM PaymentHistory WHERE instr(Comment, 'Wins paid in full: ') > 0
    UNION ALL
    SELECT PaymentHistoryID, 'N', substr(Comment, instr(Comment, 'Losses paid in full: ') + 21),
           ' of the debit/credit netted against them'
    FROM PaymentHistory WHERE instr(Comment, 'Losses paid in full: ') > 0),
-- The amount: a digit, digits and commas, a point, two digits; then the form's last words.
Forms (ID, Kind) AS (
    SELECT ID, Kind
    FROM (SELECT ID, Kind, Rest, Tail, ltrim(Rest, '0123456789,') AS T FROM Amounts) A
    WHERE length(Rest) > 0 AND ltrim(substr(Rest, 1, 1), '0123456789') = ''
      AND substr(T, 1, 1) = '.' AND length(T) >= 3 AND ltrim(substr(T, 2, 2), '0123456789') = ''
      AND substr(T, 4, length(Tail)) = Tail)
UPDATE PaymentHistory
SET PaymentType = COALESCE(
        (SELECT MIN(F.Kind) FROM Forms F WHERE F.ID = PaymentHistory.PaymentHistoryID),
        CASE WHEN PaymentType = 'P' AND PaymentAmt < 0 THEN 'A'
             -- The earlier test, on purpose: it picks out the rows that test marked.
             WHEN PaymentType IN ('M', 'N')
                  AND (Comment LIKE 'Wager % moved to debit/credit'
                       OR Comment LIKE 'Wins paid in full: % netted against them'
                       OR Comment LIKE 'Losses paid in full: % netted against them') THEN 'P'
             ELSE PaymentType END)
WHERE PaymentType IN ('P', 'M', 'N');
UPDATE PaymentHistory
SET PaymentAmt = -PaymentAmt,
    Recipient = CASE Recipient WHEN 'Manager' THEN 'Player' ELSE 'Manager' END
WHERE PaymentType IN ('M', 'N') AND PaymentAmt < 0;
)";

// A book as each earlier version left it: the rows logged before the kind column, and those the
// program logged with their kinds since.
enum class Shape { BeforeKinds, ShippedMarking, Shipped0019 };

void upgradeBook(Platform::Connection &db, Shape shape, int clerkAhead = 0)
{
    const Backend backend = db.backend();
    QList<Schema::Migration> scripts = scriptsUpTo(Database::Product, backend, shape == Shape::Shipped0019 ? 20 : 18);
    const auto shipped = [&scripts](int version, const QString &sql) {
        for (Schema::Migration &m : scripts)
            if (m.version == version)
                m.script += sql;
    };
    if (shape != Shape::BeforeKinds)
        shipped(16, QString::fromLatin1(kShippedMarking));
    if (shape == Shape::Shipped0019)
        shipped(19, backend == Backend::SQLite ? QString::fromLatin1(kShipped0019)
                                               : QString::fromLatin1(kShipped0019).replace("instr(", "strpos("));
    ASSERT_EQ(Schema::ApplyMigrations(db, Database::Product, scriptsUpTo(Database::Product, backend, 15)), 15);
    const int sue = logRowsBefore(db);
    if (shape == Shape::BeforeKinds) {
        Schema::Migrate(db, Database::Product);
        return;
    }
    scripts.removeIf([](const Schema::Migration &m) { return m.version <= 15; });
    ASSERT_EQ(Schema::ApplyMigrations(db, Database::Product, scripts), scripts.size());
    // Version 16 applied an hour ago, and the rows logged since.
    run(db, QStringLiteral("UPDATE SchemaVersion SET AppliedAt = ? WHERE Version = 16"), {minutesAgo(60)});
    logRowsWithKinds(db, sue, clerkAhead);
    Schema::Migrate(db, Database::Product);
}

// Each row's kind, recipient and amount as the upgrade should leave it.
QStringList kindsExpected(Shape shape)
{
    QStringList expected;
    for (const LoggedRow &row : kLoggedBefore)
        expected << QLatin1String(row.after);
    if (shape != Shape::BeforeKinds)
        for (const LoggedRow &row : kLoggedWithKinds)
            expected << QLatin1String(row.after);
    return expected;
}

// Each row's kind, recipient and amount in key order.
QStringList kindsLogged(Platform::Connection &db)
{
    Platform::Recordset rs;
    rs.Open(QStringLiteral("SELECT PaymentType, Recipient, PaymentAmt FROM PaymentHistory ORDER BY PaymentHistoryID"),
            db);
    QStringList kinds;
    for (; !rs.IsEOF(); rs.MoveNext())
        kinds << Variant::Text(rs.Value(QStringLiteral("PaymentType"))) + u' '
                     + Variant::Text(rs.Value(QStringLiteral("Recipient"))) + u' '
                     + rs.Value(QStringLiteral("PaymentAmt")).value<Currency>().ToString();
    return kinds;
}

// The cash handed each way, as the payment history adds it up: the payments alone.
QString cashHanded(Platform::Connection &db)
{
    Platform::Recordset rs;
    rs.Open(QStringLiteral("SELECT Recipient, PaymentAmt FROM PaymentHistory WHERE PaymentType = 'P'"), db);
    Currency toManager, toPlayer;
    for (; !rs.IsEOF(); rs.MoveNext())
        (Variant::Text(rs.Value(QStringLiteral("Recipient"))) == QLatin1String("Player") ? toPlayer : toManager) +=
            rs.Value(QStringLiteral("PaymentAmt")).value<Currency>();
    return QStringLiteral("Manager %1, Player %2").arg(toManager.ToString(), toPlayer.ToString());
}

} // namespace

// A book with payments, moves, nettings and adjustments logged before the kind column, as each
// earlier version left it: after the upgrade each of those rows has its kind by the program's own
// comments read exactly (case and all, wherever they stand), the move and the netting unsigned
// with what they did to the debit/credit kept, a negative row an adjustment; each row the program
// logged with its kind keeps it; and the cash total is the cash handed, the same on both back-ends.
TEST_P(EmptyDatabaseTest, AnUpgradedBookOfNoKindsTellsItsMovesAndNettingsFromCash)
{
    upgradeBook(db(), Shape::BeforeKinds);
    EXPECT_EQ(kindsLogged(db()), kindsExpected(Shape::BeforeKinds));
    EXPECT_EQ(cashHanded(db()), QLatin1String(kCashBefore));
}

// ... a book that the earlier form of script 0016 marked, by comments read loosely (without case
// on the embedded book), and that logged rows with their kinds since.
TEST_P(EmptyDatabaseTest, AnUpgradedBookMendsTheKindsAnEarlierUpgradeGaveIt)
{
    upgradeBook(db(), Shape::ShippedMarking);
    EXPECT_EQ(kindsLogged(db()), kindsExpected(Shape::ShippedMarking));
    EXPECT_EQ(cashHanded(db()), QStringLiteral("Manager 145, Player 255"));
}

// ... a book that script 0019 as it shipped marked again, and that logged rows with their kinds since.
TEST_P(EmptyDatabaseTest, AnUpgradedBookMendsTheKindsTheShippedScriptGaveIt)
{
    upgradeBook(db(), Shape::Shipped0019);
    EXPECT_EQ(kindsLogged(db()), kindsExpected(Shape::Shipped0019));
    EXPECT_EQ(cashHanded(db()), QStringLiteral("Manager 145, Player 255"));
}

// ... and the same book where the clerk's clock ran three hours ahead of the server's: every row
// logged since version 16 is dated after the upgrade's now, and still keeps its kind.
TEST_P(EmptyDatabaseTest, AnUpgradedBookKeepsTheKindsOfRowsDatedByAClockAheadOfTheServer)
{
    upgradeBook(db(), Shape::Shipped0019, 3 * 60);
    EXPECT_EQ(kindsLogged(db()), kindsExpected(Shape::Shipped0019));
    EXPECT_EQ(cashHanded(db()), QStringLiteral("Manager 145, Player 255"));
}

// A book of version 12 with a pending round robin and a pending reverse: after the upgrade its
// balance views count each at what it risks.
TEST_P(EmptyDatabaseTest, AnUpgradedBookCountsItsPendingRoundRobinsAndReversesAtRisk)
{
    ASSERT_EQ(Schema::ApplyMigrations(db(), Database::Product, scriptsUpTo(Database::Product, backend(), 12)), 12);
    // Bound as the program binds: money in its stored form.
    const auto key = [this](const QString &sql, const QVariantList &values = {}) {
        return Platform::Command(db()).ExecuteScalar(sql, values).toInt();
    };
    const auto money = [](qint64 units) { return QVariant::fromValue(Currency::FromUnits(units)); };
    const int sam = key(QStringLiteral("INSERT INTO Player (Alias, CreditLimit) VALUES ('Sam', ?) RETURNING PlayerID"),
                        {money(2000)});
    const int roundRobin = key(QStringLiteral("INSERT INTO CustomBet (Teams, BetTypeID, Points, Description) "
                                              "VALUES (4, 4, 2, '4 Team 2 Way Round Robin') RETURNING CustomBetID"));
    const int reverse = key(QStringLiteral("INSERT INTO CustomBet (Teams, BetTypeID, Description) "
                                           "VALUES (2, 5, '2 Team Reverse') RETURNING CustomBetID"));
    const auto pending = [&](int customBet, qint64 amount, int picks) {
        const int wager = key(QStringLiteral("INSERT INTO Wager (PlayerID, CustomBetID, WagerResultID, WagerAmt, "
                                             "OrigWagerAmt) VALUES (?, ?, 1, ?, ?) RETURNING WagerID"),
                              {sam, customBet, money(amount), money(amount)});
        for (int team = 1; team <= picks; ++team)
            key(QStringLiteral("INSERT INTO Picks (WagerID, LineTeamID) VALUES (?, ?) RETURNING PickID"), {wager, team});
    };
    pending(roundRobin, 200, 4);
    pending(reverse, 50, 2);
    const QString available = backend() == Backend::SQLite ? QStringLiteral("\"Available Credit\"")
                                                            : QStringLiteral("\"available credit\"");
    const auto credit = [&] {
        Platform::Recordset rs;
        rs.Open(QStringLiteral("SELECT %1 FROM vPlayerCredit WHERE PlayerID = ?").arg(available), db(),
                QVariantList{sam});
        return rs.Value(QStringLiteral("Available Credit")).value<Currency>();
    };
    EXPECT_EQ(credit(), Currency::FromUnits(2000 - 200 - 50));

    const qsizetype later = Schema::Migrations(Database::Product, backend()).size()
        - scriptsUpTo(Database::Product, backend(), 12).size();
    EXPECT_EQ(Schema::Migrate(db(), Database::Product), later);
    // Six parlays of 200, and 50 at the installed Take multiple of 2.2.
    EXPECT_EQ(credit(), Currency::FromUnits(2000 - 1200 - 110));
}

// A book of version 16 whose games hold two lines for one period (two first lines saved at the
// same instant): the upgrade keeps the newest of each, the latest stamp and then the highest key,
// and every version stays in the history.
TEST_P(EmptyDatabaseTest, AnUpgradedBookKeepsTheNewestOfTwoLinesForOnePeriod)
{
    ASSERT_EQ(Schema::ApplyMigrations(db(), Database::Product, scriptsUpTo(Database::Product, backend(), 16)), 16);
    const auto key = [this](const QString &sql, const QVariantList &values = {}) {
        return Platform::Command(db()).ExecuteScalar(sql, values).toInt();
    };
    const int sport = key(QStringLiteral("INSERT INTO Sport (Sport) VALUES ('Darts') RETURNING SportID"));
    const int season = key(QStringLiteral("INSERT INTO Season (Year, SportID, BetStyleID) VALUES (2026, ?, 3) "
                                          "RETURNING SeasonID"),
                           {sport});
    const int away = key(QStringLiteral("INSERT INTO Team (Team, SportID) VALUES ('Arrows', ?) RETURNING TeamID"), {sport});
    const int home = key(QStringLiteral("INSERT INTO Team (Team, SportID) VALUES ('Bulls', ?) RETURNING TeamID"), {sport});
    const auto game = [&] {
        return key(QStringLiteral("INSERT INTO Schedule (SeasonID, AwayTeamID, HomeTeamID, GameDate) "
                                  "VALUES (?, ?, ?, ?) RETURNING ScheduleID"),
                   {season, away, home, QDate(2026, 12, 14)});
    };
    const int one = game(), two = game();
    const QDateTime ten(QDate(2026, 12, 14), QTime(10, 0));
    const struct
    {
        int game;
        QVariant period;
        const char *line;
        QDateTime stamp;
    } rows[] = {
        {one, QVariant(), "-3", ten.addSecs(60)}, // the full game: the later stamp stays, though saved first
        {one, 0, "-4", ten},
        {one, 1, "-1", ten}, // the first half: the same stamp, so the higher key stays
        {one, 1, "-2", ten},
        {two, QVariant(), "+5", ten}, // a game's only line stays
    };
    for (const auto &row : rows)
        key(QStringLiteral("INSERT INTO LinesOdds (SeasonID, ScheduleID, Period, Line, ModifiedDate) "
                           "VALUES (?, ?, ?, ?, ?) RETURNING LinesOddsID"),
            {season, row.game, row.period.isValid() ? row.period : Variant::Null(), QString::fromLatin1(row.line), row.stamp});
    Schema::Migrate(db(), Database::Product);
    Platform::Recordset rs;
    rs.Open(QStringLiteral("SELECT ScheduleID, COALESCE(Period, 0) AS Period, Line FROM LinesOdds "
                           "ORDER BY ScheduleID, COALESCE(Period, 0)"),
            db());
    QStringList kept;
    for (; !rs.IsEOF(); rs.MoveNext())
        kept << QStringLiteral("%1/%2 %3").arg(QLatin1String(rs.Value(QStringLiteral("ScheduleID")).toInt() == one ? "one" : "two"),
                                                Variant::Text(rs.Value(QStringLiteral("Period"))),
                                                Variant::Text(rs.Value(QStringLiteral("Line"))));
    EXPECT_EQ(kept, (QStringList{"one/0 -3", "one/1 -2", "two/0 +5"}));
    EXPECT_EQ(scalar(db(), QStringLiteral("SELECT COUNT(*) FROM LinesOddsH")).toInt(), 5);
}

// A book whose names users typed differ only in case cannot take the unique indexes: it is
// refused as it is, with the names, and stays at its version with every row as it was.
TEST_P(EmptyDatabaseTest, AnUpgradeIsRefusedWhenNamesDifferOnlyInCase)
{
    ASSERT_EQ(Schema::ApplyMigrations(db(), Database::Product, scriptsUpTo(Database::Product, backend(), 2)), 2);
    for (const char *alias : {"Sam", "SAM", "Kim"})
        run(db(), QStringLiteral("INSERT INTO Player (Alias, OverPayment) VALUES (?, ?)"), {QString::fromLatin1(alias), 0.3});
    try {
        Schema::Migrate(db(), Database::Product);
        FAIL() << "the upgrade went on";
    } catch (const CorbaltError &e) {
        EXPECT_EQ(e.Number(), Schema::kMigrationFailed);
        EXPECT_TRUE(e.Description().startsWith(QStringLiteral("Player: "))) << e.what();
        EXPECT_TRUE(e.Description().contains(QStringLiteral("Sam")) && e.Description().contains(QStringLiteral("SAM")))
            << e.what();
        EXPECT_FALSE(e.Description().contains(QStringLiteral("Kim"))) << e.what();
    }
    EXPECT_EQ(Schema::CurrentVersion(db()), 2);
    EXPECT_EQ(scalar(db(), QStringLiteral("SELECT COUNT(*) FROM Player")).toInt(), 3);
    if (backend() == Backend::SQLite) {
        EXPECT_EQ(scalar(db(), QStringLiteral("SELECT typeof(OverPayment) FROM Player WHERE Alias = 'Kim'")).toString(),
                  QStringLiteral("real"));
    }
}

// What a restore expects of a copy of each version: the indexes and triggers its back-end's
// scripts leave, read from their text, are those the database holds at that version.
TEST_P(EmptyDatabaseTest, TheScriptsNameTheIndexesAndTriggersOfEachVersion)
{
    // Each version a script leaves (their numbers may have gaps).
    for (const Schema::Migration &script : Schema::Migrations(Database::Product, backend())) {
        const int version = script.version;
        SCOPED_TRACE(version);
        ASSERT_EQ(Schema::ApplyMigrations(db(), Database::Product, scriptsUpTo(Database::Product, backend(), version)), 1);
        const Schema::SchemaObjects expected = Schema::ObjectsOfVersion(Database::Product, backend(), version);
        const Schema::SchemaObjects found = Schema::ObjectsOf(db().database(), backend());
        EXPECT_EQ(Schema::MissingFrom(expected, found), QStringList());
        // PostgreSQL lists the indexes of keys and UNIQUE constraints besides.
        if (backend() == Backend::SQLite)
            EXPECT_EQ(Schema::MissingFrom(found, expected), QStringList());
    }
    const Schema::SchemaObjects latestObjects =
        Schema::ObjectsOfVersion(Database::Product, backend(), Schema::LatestVersion(Database::Product));
    EXPECT_TRUE(latestObjects.indexes.contains(QStringLiteral("ux_wager_extwagerid")));
    EXPECT_FALSE(latestObjects.triggers.isEmpty());
    EXPECT_FALSE(Schema::ObjectsOfVersion(Database::Product, backend(), 8).indexes.contains(QStringLiteral("ux_wager_extwagerid")));
}

INSTANTIATE_TEST_SUITE_P(Backends, EmptyDatabaseTest,
                         ::testing::Values(Backend::SQLite, Backend::PostgreSQL), Testing::BackendParamName);

// A script marked "-- @rebuild" runs with foreign keys off, so that dropping a parent to build it
// anew does not take its children; every key is checked before the script counts as applied.
TEST(RebuildScript, KeepsTheChildrenOfARebuiltTableAndRefusesABrokenKey)
{
    QTemporaryDir folder;
    Platform::Connection db =
        Platform::Connection::CreateSQLite(folder.filePath(QStringLiteral("rebuild.db")), &Schema::Catalogue());
    const QList<Schema::Migration> first = {
        {1, QStringLiteral("0001_first.sql"),
         QStringLiteral("CREATE TABLE SchemaVersion (Version INTEGER PRIMARY KEY, AppliedAt TIMESTAMP NOT NULL);\n"
                        "CREATE TABLE Parent (ParentID INTEGER PRIMARY KEY, Name TEXT);\n"
                        "CREATE TABLE Child (ChildID INTEGER PRIMARY KEY,\n"
                        "    ParentID INTEGER NOT NULL REFERENCES Parent (ParentID) ON DELETE CASCADE);\n"
                        "INSERT INTO Parent VALUES (1, 'a');\nINSERT INTO Child VALUES (10, 1);")}};
    ASSERT_EQ(Schema::ApplyMigrations(db, Database::Product, first), 1);
    const auto rebuild = [&](const char *copy) {
        QList<Schema::Migration> scripts = first;
        scripts.append({2, QStringLiteral("0002_rebuild.sql"),
                        QStringLiteral("-- @rebuild\n"
                                       "CREATE TABLE Parent_new (ParentID INTEGER PRIMARY KEY,\n"
                                       "    Name VARCHAR(10) CHECK (length(Name) <= 10));\n"
                                       "INSERT INTO Parent_new SELECT * FROM Parent %1;\n"
                                       "DROP TABLE Parent;\nALTER TABLE Parent_new RENAME TO Parent;")
                            .arg(QString::fromLatin1(copy))});
        return scripts;
    };

    try {
        Schema::ApplyMigrations(db, Database::Product, rebuild("WHERE ParentID <> 1"));
        FAIL() << "a child without its parent was kept";
    } catch (const CorbaltError &e) {
        EXPECT_TRUE(e.Description().contains(QStringLiteral("row 10 of Child refers to a missing row of Parent")))
            << e.what();
    }
    EXPECT_EQ(Schema::CurrentVersion(db), 1);
    EXPECT_EQ(scalar(db, QStringLiteral("SELECT COUNT(*) FROM Parent")).toInt(), 1);
    EXPECT_EQ(scalar(db, QStringLiteral("PRAGMA foreign_keys")).toInt(), 1);

    EXPECT_EQ(Schema::ApplyMigrations(db, Database::Product, rebuild("")), 1);
    EXPECT_EQ(scalar(db, QStringLiteral("SELECT COUNT(*) FROM Child")).toInt(), 1);
    EXPECT_EQ(scalar(db, QStringLiteral("PRAGMA foreign_keys")).toInt(), 1);
    // The rebuilt parent's key still holds: its delete takes the child.
    run(db, QStringLiteral("DELETE FROM Parent"));
    EXPECT_EQ(scalar(db, QStringLiteral("SELECT COUNT(*) FROM Child")).toInt(), 0);
}

namespace {

void expectSameCatalogue(const Platform::SchemaCatalogue &built, const Platform::SchemaCatalogue &expected)
{
    ASSERT_EQ(built.TableNames(), expected.TableNames());
    for (const QString &name : expected.TableNames()) {
        SCOPED_TRACE(name.toStdString());
        const Platform::CatalogueTable *a = built.Table(name);
        const Platform::CatalogueTable *b = expected.Table(name);
        EXPECT_EQ(a->name, b->name);
        EXPECT_EQ(a->view, b->view);
        EXPECT_EQ(a->keyColumn, b->keyColumn);
        ASSERT_EQ(a->columns.size(), b->columns.size());
        for (int i = 0; i < b->columns.size(); ++i) {
            const Platform::CatalogueColumn &x = a->columns[i];
            const Platform::CatalogueColumn &y = b->columns[i];
            SCOPED_TRACE(y.name.toStdString());
            EXPECT_EQ(x.table, y.table);
            EXPECT_EQ(x.name, y.name);
            EXPECT_EQ(x.kind, y.kind);
            EXPECT_EQ(x.definedSize, y.definedSize);
            EXPECT_EQ(x.key, y.key);
            EXPECT_EQ(x.notNull, y.notNull);
            EXPECT_EQ(x.precision, y.precision);
            EXPECT_EQ(x.scale, y.scale);
            EXPECT_EQ(x.flag, y.flag);
            EXPECT_EQ(x.minValue, y.minValue);
            EXPECT_EQ(x.maxValue, y.maxValue);
            EXPECT_EQ(built.CanonicalColumnName(y.name.toLower()), expected.CanonicalColumnName(y.name.toLower()));
        }
    }
}

} // namespace

// The catalogue compiled in at build time is the one the scripts give now.
TEST(SchemaCatalogue, TheBuiltInCatalogueIsTheOneTheScriptsGive)
{
    {
        SCOPED_TRACE("product");
        expectSameCatalogue(Schema::Catalogue(), Schema::CatalogueFromScripts(Database::Product));
    }
    {
        SCOPED_TRACE("maker");
        expectSameCatalogue(Schema::MakerCatalogue(), Schema::CatalogueFromScripts(Database::Maker));
    }
}

// What a restore compares a copy with: the tables and columns of the copy's own version.
TEST(SchemaCatalogue, AnOlderVersionIsJudgedByItsOwnScriptsAndViewsByName)
{
    const Platform::SchemaCatalogue beforeWebSites = Schema::CatalogueOfVersion(Database::Product, 6);
    EXPECT_EQ(beforeWebSites.Table(QStringLiteral("Web")), nullptr);
    const QStringList lacking = Schema::MissingFrom(
        Schema::CatalogueOfVersion(Database::Product, Schema::LatestVersion(Database::Product)), beforeWebSites);
    EXPECT_TRUE(lacking.contains(QStringLiteral("the table Web"))) << lacking.join(u';').toStdString();
    EXPECT_TRUE(Schema::MissingFrom(beforeWebSites, beforeWebSites).isEmpty());

    Platform::SchemaCatalogue expected;
    expected.AddTable({QStringLiteral("Wager"), {{QStringLiteral("Wager"), QStringLiteral("WagerID")},
                                                {QStringLiteral("Wager"), QStringLiteral("ExtWagerID")}}, QString(), false});
    expected.AddTable({QStringLiteral("vPlayerBalance"), {{QStringLiteral("vPlayerBalance"), QStringLiteral("Balance")}},
                       QString(), true});
    Platform::SchemaCatalogue found; // as a PostgreSQL dump names them
    found.AddTable({QStringLiteral("wager"), {{QStringLiteral("wager"), QStringLiteral("wagerid")}}, QString(), false});
    EXPECT_EQ(Schema::MissingFrom(expected, found),
              (QStringList{QStringLiteral("the view vPlayerBalance"), QStringLiteral("the column Wager.ExtWagerID")}));
    found.AddTable({QStringLiteral("vplayerbalance"), {}, QString(), true});
    EXPECT_EQ(Schema::MissingFrom(expected, found), QStringList{QStringLiteral("the column Wager.ExtWagerID")});
}

TEST(SchemaObjects, StatementsLeaveTheirObjectsAndADroppedTableTakesItsOwn)
{
    const Schema::SchemaObjects objects = Schema::ObjectsOfStatements({
        QStringLiteral("CREATE TABLE \"User\" (UserID TEXT)"),
        QStringLiteral("-- the login names\nCREATE UNIQUE INDEX ux_User_UserID ON \"User\" (lower(UserID))"),
        QStringLiteral("create index if not exists ix_Old ON Old (x)"),
        QStringLiteral("CREATE INDEX ix_Gone ON Old (y)"),
        QStringLiteral("DROP INDEX ix_Gone"),
        QStringLiteral("CREATE TRIGGER trOld AFTER INSERT OR UPDATE ON Old FOR EACH ROW EXECUTE FUNCTION f()"),
        // A rebuild: the new table takes the old one's name; the old one's objects go with it.
        QStringLiteral("CREATE INDEX ix_New ON Old_new (x)"),
        QStringLiteral("DROP TABLE Old"),
        QStringLiteral("ALTER TABLE Old_new RENAME TO Old"),
        QStringLiteral("CREATE INDEX \"IX_Quoted\" ON staging.ScheduleStaging (Season)"),
        QStringLiteral("CREATE TRIGGER trNew AFTER UPDATE OF x ON public.old BEGIN SELECT 1; END"),
        QStringLiteral("DROP TABLE old"), // the renamed table: its index and trigger go too
    });
    EXPECT_EQ(objects.indexes.keys(), (QStringList{QStringLiteral("ix_quoted"), QStringLiteral("ux_user_userid")}));
    EXPECT_EQ(objects.indexes.value(QStringLiteral("ux_user_userid")), QStringLiteral("ux_User_UserID"));
    EXPECT_TRUE(objects.triggers.isEmpty());

    Schema::SchemaObjects expected;
    expected.indexes.insert(QStringLiteral("ux_wager_extwagerid"), QStringLiteral("ux_Wager_ExtWagerID"));
    expected.triggers.insert(QStringLiteral("trlinesodds_history"), QStringLiteral("trLinesOdds_History"));
    Schema::SchemaObjects found; // as PostgreSQL names them
    found.indexes.insert(QStringLiteral("ux_wager_extwagerid"), QStringLiteral("ux_wager_extwagerid"));
    EXPECT_EQ(Schema::MissingFrom(expected, found), QStringList{QStringLiteral("the trigger trLinesOdds_History")});
    EXPECT_EQ(Schema::MissingFrom(expected, Schema::SchemaObjects()),
              (QStringList{QStringLiteral("the index ux_Wager_ExtWagerID"), QStringLiteral("the trigger trLinesOdds_History")}));
}

// What PostgreSQL enforces by type the SQLite tables check: every SMALLINT is a flag of 0 or 1 or
// holds SMALLINT's range, every VARCHAR(n) at most n characters, every amount whole
// ten-thousandths.
TEST(SchemaCatalogue, EverySQLiteColumnChecksWhatItsTypeHoldsOnPostgres)
{
    QTemporaryDir folder;
    for (const Database database : {Database::Product, Database::Maker}) {
        SCOPED_TRACE(database == Database::Product ? "product" : "maker");
        Platform::Connection db = Platform::Connection::CreateSQLite(
            folder.filePath(database == Database::Product ? QStringLiteral("p.db") : QStringLiteral("m.db")), nullptr);
        Schema::Migrate(db, database);
        QSqlQuery columns = run(db, QStringLiteral("SELECT m.name, m.sql, c.name, c.type FROM sqlite_master m, "
                                                   "pragma_table_info(m.name) c WHERE m.type = 'table' "
                                                   "AND m.name NOT LIKE 'sqlite!_%' ESCAPE '!'"));
        int checked = 0;
        while (columns.next()) {
            const QString ddl = columns.value(1).toString();
            const QString column = columns.value(2).toString();
            const QString type = columns.value(3).toString().toUpper();
            SCOPED_TRACE((columns.value(0).toString() + QLatin1Char('.') + column).toStdString());
            // Reserved names are quoted in the DDL.
            const QString name = QStringLiteral("(?:%1|\"%1\")").arg(QRegularExpression::escape(column));
            QString check;
            static const QRegularExpression varchar(QStringLiteral("^VARCHAR\\((\\d+)\\)$"));
            if (const QRegularExpressionMatch m = varchar.match(type); m.hasMatch())
                check = QStringLiteral("CHECK \\(length\\(%1\\) <= %2\\)").arg(name, m.captured(1));
            else if (type == QLatin1String("SMALLINT"))
                check = QStringLiteral("CHECK \\((?:%1 IN \\(0, 1\\)|%1 BETWEEN -32768 AND 32767)\\)").arg(name);
            else if (type == QLatin1String("MONEY"))
                check = QStringLiteral("CHECK \\(typeof\\(%1\\) = 'integer' OR %1 IS NULL\\)").arg(name);
            else
                continue;
            ++checked;
            EXPECT_TRUE(QRegularExpression(check).match(ddl).hasMatch()) << check.toStdString();
        }
        EXPECT_GT(checked, 0);
        db.Close();
    }
}

// The flags of the SQLite tables are the flags PostgreSQL checks, and no others.
TEST(SchemaCatalogue, PostgresChecksTheFlagsOfTheSQLiteScripts)
{
    CORBALT_REQUIRE_POSTGRES();
    auto product = Testing::TestDatabase::Create(Backend::PostgreSQL);
    auto sqlite = Testing::TestDatabase::Create(Backend::SQLite);
    static const QRegularExpression flag(QStringLiteral("\\b(\\w+) SMALLINT[^,\\n]* CHECK \\(\\1 IN \\(0, 1\\)\\)"));
    QStringList sqliteFlags;
    QSqlQuery tables = run(sqlite->connection(), QStringLiteral("SELECT name, sql FROM sqlite_master WHERE type = 'table'"));
    while (tables.next()) {
        QRegularExpressionMatchIterator it = flag.globalMatch(tables.value(1).toString());
        while (it.hasNext())
            sqliteFlags << (tables.value(0).toString() + QLatin1Char('.') + it.next().captured(1)).toLower();
    }
    sqliteFlags.sort();
    EXPECT_GT(sqliteFlags.size(), 40);

    QStringList postgresFlags;
    QSqlQuery checks = run(product->connection(),
                           QStringLiteral("SELECT cl.relname, pg_get_constraintdef(c.oid) FROM pg_constraint c "
                                          "JOIN pg_class cl ON cl.oid = c.conrelid WHERE c.contype = 'c' "
                                          "AND c.connamespace = current_schema()::regnamespace"));
    static const QRegularExpression postgresFlag(QStringLiteral("^CHECK \\(\\((\\w+) = ANY \\(ARRAY\\[0, 1\\]\\)\\)\\)$"));
    while (checks.next()) {
        const QRegularExpressionMatch m = postgresFlag.match(checks.value(1).toString());
        if (m.hasMatch())
            postgresFlags << checks.value(0).toString() + QLatin1Char('.') + m.captured(1);
    }
    postgresFlags.sort();
    EXPECT_EQ(postgresFlags, sqliteFlags);
}
