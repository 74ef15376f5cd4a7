// The database maintenance services: backup, restore and deletion of restore points on the
// embedded book and on the server.

#include "business/accounts/CPlayer.h"
#include "common/CCommon.h"
#include "common/MoneyText.h"
#include "dbtools/backup/DbMaintenanceFactory.h"
#include "dbtools/backup/DbMaintenanceSqlite.h"
#include "dbtools/backup/tests/MaintainedBook.h"
#include "platform/recordset/Command.h"
#include "platform/recordset/SqlDialect.h"
#include "testing/LoggedPayment.h"
#include "testing/SmallBook.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QScopeGuard>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <functional>
#include <limits>
#include <optional>

namespace {

using namespace Corbalt;
using namespace Corbalt::Testing;
using Corbalt::Platform::Backend;
using Backup::RestorePoint;

QDateTime at(int year, int month, int day, int hour, int minute, int second)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute, second));
}

QStringList names(const QList<RestorePoint> &points)
{
    QStringList list;
    for (const RestorePoint &p : points)
        list << p.name;
    return list;
}

QStringList texts(const QList<RestorePoint> &points)
{
    QStringList list;
    for (const RestorePoint &p : points)
        list << p.text;
    return list;
}

TEST(RestorePointNames, NameAndEntryTextOfABackupTime)
{
    struct Row
    {
        const char *name;
        QDateTime stamp;
        int sequence;
        const char *folder;
        const char *entry;
    };
    const Row rows[] = {
        {"after midnight", at(2024, 1, 31, 0, 5, 9), 1, "2024-01-31 (00,05,09)", "01/31/2024 - 12:05:09 AM"},
        {"noon", at(2024, 1, 31, 12, 0, 0), 1, "2024-01-31 (12,00,00)", "01/31/2024 - 12:00:00 PM"},
        {"afternoon", at(2024, 1, 31, 13, 45, 10), 1, "2024-01-31 (13,45,10)", "01/31/2024 - 01:45:10 PM"},
        {"last second of a year", at(2023, 12, 31, 23, 59, 59), 1, "2023-12-31 (23,59,59)", "12/31/2023 - 11:59:59 PM"},
        {"second of its second", at(2024, 1, 31, 13, 45, 10), 2, "2024-01-31 (13,45,10) #2", "01/31/2024 - 01:45:10 PM (2)"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        const QString folder = Backup::RestorePointNames::Name(row.stamp, row.sequence);
        EXPECT_EQ(folder, QString::fromLatin1(row.folder));
        const std::optional<RestorePoint> back = Backup::RestorePointNames::Parse(folder);
        ASSERT_TRUE(back.has_value());
        EXPECT_EQ(back->stamp, row.stamp);
        EXPECT_EQ(back->sequence, row.sequence);
        EXPECT_EQ(back->name, folder);
        EXPECT_EQ(back->text, QString::fromLatin1(row.entry));
    }
}

TEST(RestorePointNames, OtherNamesAreNoRestorePoints)
{
    for (const char *name : {"Backup", "2024-02-30 (10,00,00)", "2024-01-31 (24,00,00)", "2024-01-31 (13,45,10) #0",
                             "2024-01-31 (13,45,10) #x", "2024-01-31 (13,45,10)/../x", "2024-1-31 (13,45,10)", ""}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(Backup::RestorePointNames::Parse(QString::fromLatin1(name)).has_value());
    }
}

TEST(RestorePointNames, NewestFirstAndTheLaterOfOneSecondFirst)
{
    QList<RestorePoint> points;
    for (const char *name : {"2024-01-31 (13,45,10)", "2024-01-31 (13,45,10) #10", "2023-12-31 (23,59,59)",
                             "2024-01-31 (13,45,10) #2", "2024-02-01 (00,00,00)"})
        points << *Backup::RestorePointNames::Parse(QString::fromLatin1(name));
    Backup::RestorePointNames::SortNewestFirst(points);
    EXPECT_EQ(names(points), QStringList({"2024-02-01 (00,00,00)", "2024-01-31 (13,45,10) #10",
                                          "2024-01-31 (13,45,10) #2", "2024-01-31 (13,45,10)", "2023-12-31 (23,59,59)"}));
}

TEST(BackupDescription, CommentOnlyWhenGiven)
{
    EXPECT_EQ(Backup::BackupDescription("Corbalt", "01/31/2024 01:45:10 PM", "  "),
              QStringLiteral("Corbalt\r\n\r\nDatabase backed up on 01/31/2024 01:45:10 PM\r\n"));
    EXPECT_EQ(Backup::BackupDescription("Corbalt", "01/31/2024 01:45:10 PM", "before grading\nweek 3"),
              QStringLiteral("Corbalt\r\n\r\nDatabase backed up on 01/31/2024 01:45:10 PM\r\n\r\nComments:\r\n"
                             "before grading\r\nweek 3\r\n"));
}

class DbMaintenance : public MaintainedBookTest
{
};

TEST_P(DbMaintenance, BackupChangeRestoreGivesTheOldBookBack)
{
    book->SetValue("Probe", "before");
    const RestorePoint point = service().Backup({at(2024, 1, 31, 13, 45, 10), "before the change"});
    book->SetValue("Probe", "after");
    Platform::Connection other = book->OtherSession();

    const RestorePoint automatic =
        service().Restore(point, {at(2024, 2, 1, 9, 0, 0), "automatic, data as of " + point.text});

    EXPECT_EQ(book->Value("Probe"), "before");
    EXPECT_EQ(book->link->closes, 1);
    // The present book was kept first, and is listed newest.
    const QList<RestorePoint> points = service().RestorePoints();
    EXPECT_EQ(texts(points), QStringList({"02/01/2024 - 09:00:00 AM", "01/31/2024 - 01:45:10 PM"}));
    EXPECT_EQ(points.first().name, automatic.name);
    EXPECT_EQ(service().Comment(automatic),
              "Corbalt\n\nDatabase backed up on 02/01/2024 09:00:00 AM\n\nComments:\n"
              "automatic, data as of 01/31/2024 - 01:45:10 PM\n");
    // Restoring the automatic point gives the changed book again.
    service().Restore(automatic, {at(2024, 2, 1, 9, 5, 0), QString()});
    EXPECT_EQ(book->Value("Probe"), "after");

    QSqlQuery query(other.database());
    if (GetParam() == Backend::SQLite) {
        // Another connection on the live file sees the restored book.
        ASSERT_TRUE(query.exec("SELECT \"Value\" FROM AppConfig WHERE \"Key\" = 'Probe'") && query.next());
        EXPECT_EQ(query.value(0).toString(), "after");
    } else {
        // Another session of the book was ended.
        EXPECT_FALSE(query.exec("SELECT 1"));
    }
    other.Close();
}

TEST_P(DbMaintenance, TwoBackupsInOneSecondAreTwoRestorePoints)
{
    const QDateTime stamp = at(2024, 1, 31, 13, 45, 10);
    book->SetValue("Probe", "first");
    const RestorePoint first = service().Backup({stamp, "first"});
    book->SetValue("Probe", "second");
    const RestorePoint second = service().Backup({stamp, QString()});

    EXPECT_NE(first.name, second.name);
    const QList<RestorePoint> points = service().RestorePoints();
    EXPECT_EQ(texts(points), QStringList({"01/31/2024 - 01:45:10 PM (2)", "01/31/2024 - 01:45:10 PM"}));
    EXPECT_EQ(names(points), QStringList({second.name, first.name}));
    EXPECT_EQ(service().Comment(first), "Corbalt\n\nDatabase backed up on 01/31/2024 01:45:10 PM\n\nComments:\nfirst\n");
    EXPECT_EQ(service().Comment(second), "Corbalt\n\nDatabase backed up on 01/31/2024 01:45:10 PM\n");

    service().Restore(first, {stamp.addSecs(60), QString()});
    EXPECT_EQ(book->Value("Probe"), "first");

    // Deleting one takes its files only.
    service().Delete(first);
    EXPECT_FALSE(service().Exists(first));
    EXPECT_TRUE(service().Exists(second));
    EXPECT_EQ(service().RestorePoints().size(), 2);
    EXPECT_EQ(service().Comment(first), QString());
    try {
        service().Delete(first);
        ADD_FAILURE() << "a deleted restore point was deleted again";
    } catch (const CorbaltError &e) {
        EXPECT_EQ(e.Number(), Backup::kRestorePointNotFound);
    }
}

TEST_P(DbMaintenance, ARestorePointLackingATableAColumnAnIndexOrATriggerIsRefusedAndTheBookStays)
{
    struct Row
    {
        const char *name;
        const char *change; // made to the book between a whole backup and the lacking one
        const char *lacks;
    };
    const bool server = GetParam() == Backend::PostgreSQL;
    const Row rows[] = {
        {"a table", "DROP TABLE PaymentHistory", "the table PaymentHistory"},
        {"a column", "ALTER TABLE Picks DROP COLUMN LineOrder", "the column Picks.LineOrder"},
        {"the unique index", "DROP INDEX ux_Wager_ExtWagerID", "the index ux_Wager_ExtWagerID"},
        {"the history trigger", server ? "DROP TRIGGER trLinesOdds_History ON LinesOdds" : "DROP TRIGGER trLinesOdds_HistoryUpdate",
         server ? "the trigger trLinesOdds_History" : "the trigger trLinesOdds_HistoryUpdate"},
    };
    int minute = 0;
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        const RestorePoint whole = service().Backup({at(2024, 1, 31, 13, ++minute, 0), QString()});
        Platform::Command(book->link->Connection()).Execute(QString::fromLatin1(row.change));
        const RestorePoint lacking = service().Backup({at(2024, 1, 31, 13, ++minute, 0), QString()});
        service().Restore(whole, {at(2024, 1, 31, 13, ++minute, 0), QString()});
        book->SetValue("Probe", row.name);
        const int closes = book->link->closes;
        const qsizetype points = service().RestorePoints().size();

        try {
            service().Restore(lacking, {at(2024, 1, 31, 13, ++minute, 0), QString()});
            ADD_FAILURE() << "a restore point lacking " << row.lacks << " was restored";
        } catch (const CorbaltError &e) {
            EXPECT_EQ(e.Number(), Backup::kRestorePointRefused) << e.Description().toStdString();
            EXPECT_TRUE(e.Description().contains(QLatin1String(row.lacks))) << e.Description().toStdString();
            EXPECT_TRUE(e.Description().contains("The book was not changed.")) << e.Description().toStdString();
        }
        EXPECT_EQ(book->link->closes, closes);
        EXPECT_EQ(service().RestorePoints().size(), points) << "no automatic backup for a restore that cannot run";
        EXPECT_EQ(book->Value("Probe"), row.name);
        EXPECT_EQ(Platform::Command(book->link->Connection())
                      .ExecuteScalar(QStringLiteral("SELECT COUNT(LineOrder) FROM Picks"))
                      .toInt(),
                  0);
    }
}

TEST_P(DbMaintenance, TheProgramGetsTheEngineOfItsKindOfBook)
{
    const bool server = GetParam() == Backend::PostgreSQL;
    const std::unique_ptr<Backup::DbMaintenanceService> made =
        Backup::MakeDbMaintenance(server, book->dataFolder, QString(), "Corbalt", *book->link);
    EXPECT_EQ(dynamic_cast<Backup::ServerDbMaintenance *>(made.get()) != nullptr, server);
    // The embedded book's points in its data folder, the server's dumps in this computer's folder.
    EXPECT_EQ(made->BackupFolder(),
              server ? Backup::NativePath(Backup::ServerDbMaintenance::DefaultBackupFolder()) + QDir::separator()
                     : service().BackupFolder());
}

// A book of an earlier version as that version's program left it: its scripts up to the version
// on an empty database, then a player with a won and a lost wager (money as that version stores
// it: SQLite kept dollars in doubles before version 3 and whole ten-thousandths since).
void fillOldBook(Platform::Connection &connection, int version)
{
    QList<Schema::Migration> scripts = Schema::Migrations(Schema::Database::Product, connection.backend());
    scripts.removeIf([version](const Schema::Migration &m) { return m.version > version; });
    ASSERT_EQ(Schema::ApplyMigrations(connection, Schema::Database::Product, scripts), scripts.size());
    if (version < 2)
        return; // no wagers yet
    const bool raw = connection.backend() == Backend::SQLite && version >= 3;
    const auto money = [raw](double amount) { return raw ? QVariant(qint64(amount * 10000)) : QVariant(amount); };
    const auto key = [&connection](const QString &sql, const QVariantList &values) {
        QSqlQuery query(connection.database());
        query.prepare(sql);
        for (const QVariant &v : values)
            query.addBindValue(v);
        if (!query.exec() || !query.next())
            ADD_FAILURE() << query.lastError().text().toStdString();
        return query.value(0);
    };
    const QVariant player = key("INSERT INTO Player (Alias) VALUES ('Sam') RETURNING PlayerID", {});
    const QVariant custom =
        key("INSERT INTO CustomBet (Teams, BetTypeID, Description) VALUES (1, 1, 'Straight Wager') RETURNING CustomBetID", {});
    key("INSERT INTO Wager (PlayerID, CustomBetID, WagerResultID, WagerAmt, PayOut) VALUES (?, ?, 2, ?, ?) RETURNING WagerID",
        {player, custom, money(100), money(150.25)});
    key("INSERT INTO Wager (PlayerID, CustomBetID, WagerResultID, WagerAmt) VALUES (?, ?, 3, ?) RETURNING WagerID",
        {player, custom, money(40)});
}

// The balance the book's view gives Sam, in dollars, read as the version stores it.
double samsBalance(const Platform::Connection &connection, int version)
{
    QSqlQuery query(connection.database());
    if (!query.exec("SELECT \"balance due\" FROM vPlayerBalance WHERE Alias = 'Sam'") || !query.next()) {
        ADD_FAILURE() << "no balance: " << query.lastError().text().toStdString();
        return 0;
    }
    if (connection.backend() == Backend::SQLite && version >= 3)
        return double(query.value(0).toLongLong()) / 10000;
    return query.value(0).toString().toDouble();
}

// A restore point of a book of an earlier version, taken by the engine: on SQLite in the old book's
// own data folder and set beside the book's points, on the server into the book's backup folder.
// fill makes the old book and reads what the test compares.
RestorePoint takeOldPoint(MaintainedBook &book, Backend backend, const QDateTime &stamp,
                          const std::function<void(Platform::Connection &)> &fill)
{
    if (backend == Backend::SQLite) {
        QTemporaryDir folder;
        const QString file = QDir(folder.path()).filePath("Corbalt.db");
        {
            Platform::Connection old = Platform::Connection::CreateSQLite(file, &Schema::Catalogue());
            fill(old);
            old.Close();
        }
        TestLink oldLink([file] { return Platform::Connection::OpenSQLite(file, &Schema::Catalogue()); });
        Backup::LocalDbMaintenance oldService(folder.path(), "Corbalt", oldLink);
        const RestorePoint point = oldService.Backup({stamp, QString()});
        const QString from = QDir(folder.path()).filePath("Backup/" + point.name);
        const QString to = QDir(book.dataFolder).filePath("Backup/" + point.name);
        EXPECT_TRUE(QDir().mkpath(to));
        for (const QString &name : QDir(from).entryList(QDir::Files))
            EXPECT_TRUE(QFile::copy(QDir(from).filePath(name), QDir(to).filePath(name)));
        return point;
    }
    const Platform::ServerLogin login = book.OtherDatabase();
    TestLink oldLink([login] { return Platform::Connection::OpenPostgreSQL(login, &Schema::Catalogue()); });
    Platform::Connection old = oldLink.Connection();
    fill(old);
    Backup::ServerDbMaintenance oldService(book.serverService->BackupFolder(), login, "Corbalt", oldLink);
    return oldService.Backup({stamp, QString()});
}

TEST_P(DbMaintenance, ARestorePointOfEveryEarlierVersionRestoresAndIsBroughtUpToDate)
{
    const int latest = Schema::LatestVersion(Schema::Database::Product);
    const Schema::SchemaObjects defined = Schema::ObjectsOfVersion(Schema::Database::Product, GetParam(), latest);
    using Kind = Schema::ObjectDefinition::Kind;
    // Each version a script of the program leaves (their numbers may have gaps).
    for (const Schema::Migration &script : Schema::Migrations(Schema::Database::Product, GetParam())) {
        const int version = script.version;
        if (version >= latest)
            break;
        SCOPED_TRACE(version);
        const QDateTime stamp = at(2024, 1, 1, 10, 0, 0).addDays(version);
        std::optional<double> before;
        const RestorePoint point = takeOldPoint(*book, GetParam(), stamp, [&](Platform::Connection &old) {
            fillOldBook(old, version);
            if (version >= 2)
                before = samsBalance(old, version);
        });
        if (before) {
            EXPECT_DOUBLE_EQ(*before, 110.25);
        }

        service().Restore(point, {stamp.addSecs(60), QString()});

        const Platform::Connection live = book->link->Connection();
        EXPECT_EQ(Schema::CurrentVersion(live), latest);
        const Schema::SchemaObjects held = Schema::ObjectsOf(live.database(), GetParam());
        EXPECT_EQ(Schema::MissingFrom(defined, held), QStringList());
        EXPECT_EQ(Schema::ExtraObjects(defined, held, {Kind::Table, Kind::View, Kind::Function, Kind::Trigger}),
                  QStringList());
        if (GetParam() == Backend::SQLite) {
            EXPECT_EQ(Schema::MissingFrom(Schema::Catalogue(), Platform::SchemaCatalogue::FromSQLite(live.database())),
                      QStringList());
        }
        if (before) {
            EXPECT_DOUBLE_EQ(samsBalance(live, latest), *before);
        }
    }
}

// A point whose book cannot be brought up to date (two sports whose names differ only in case,
// which a later version refuses) leaves the book as it was, with a message that says the point
// cannot be restored and why: the embedded book refuses it before anything changes, the server's
// restore rolls back whole.
TEST_P(DbMaintenance, APointThatCannotBeBroughtUpToDateLeavesTheBookAsItWas)
{
    book->SetValue("Probe", "kept");
    const RestorePoint point = takeOldPoint(*book, GetParam(), at(2024, 1, 2, 10, 0, 0), [](Platform::Connection &old) {
        fillOldBook(old, 2);
        Platform::Command(old).Execute("INSERT INTO Sport (Sport) VALUES ('Curling'), ('CURLING')");
    });
    try {
        service().Restore(point, {at(2024, 1, 2, 11, 0, 0), QString()});
        ADD_FAILURE() << "a book that cannot be brought up to date was restored";
    } catch (const CorbaltError &e) {
        // The point cannot be restored, and why: no installer run mends a point, and the book
        // stays at its own version.
        EXPECT_EQ(e.Number(), Backup::kRestorePointRefused);
        const QString text = e.Description();
        EXPECT_TRUE(text.startsWith("The restore point cannot be restored: its rows break a rule the book keeps since "
                                    "a later version than the point's (Sport: sport names may no longer differ only "
                                    "in case). Found: "))
            << text.toStdString();
        EXPECT_TRUE(text.contains("Curling")) << text.toStdString();
        EXPECT_TRUE(text.endsWith(".\r\n\r\nThe book was not changed.")) << text.toStdString();
        EXPECT_FALSE(text.contains("installer")) << text.toStdString();
        EXPECT_FALSE(text.contains("version 2")) << text.toStdString();
    }
    const Platform::Connection live = book->link->Connection();
    EXPECT_EQ(Schema::CurrentVersion(live), Schema::LatestVersion(Schema::Database::Product));
    EXPECT_EQ(book->Value("Probe"), "kept");
}

// Another computer that connects while a server restore of an earlier version's point has its rows
// in and its migrations still to run neither reads the book's restore mark nor saves a payment: it
// waits for the whole restore. (The embedded book is one file, replaced whole under SQLite's lock.)
TEST_P(DbMaintenance, AnotherComputerWaitsForTheWholeRestoreItsMigrationsIncluded)
{
    if (GetParam() != Backend::PostgreSQL)
        GTEST_SKIP() << "the server's restore";
    const RestorePoint point = takeOldPoint(*book, GetParam(), at(2024, 1, 15, 10, 0, 0),
                                            [](Platform::Connection &old) { fillOldBook(old, 15); });
    const char *const payment = "INSERT INTO PaymentHistory (PlayerID, PaymentAmt, PaymentDate, Comment) "
                                "SELECT PlayerID, 25, LOCALTIMESTAMP, 'Probe' FROM Player WHERE Alias = 'Sam'";
    const struct
    {
        const char *what;
        const char *sql;
    } tries[] = {{"read the restore mark", "SELECT Mark FROM SetupMark WHERE TableName = 'restore'"},
                 {"saved a payment", payment}};
    QStringList through;
    int asked = 0;
    ServerRestoreMoments::BeforeMigrations(*book->serverService) = [&] {
        ++asked;
        Platform::Connection other = book->OtherSession();
        QSqlQuery query(other.database());
        ASSERT_TRUE(query.exec("SET lock_timeout = 300"));
        for (const auto &t : tries) {
            if (query.exec(t.sql))
                through << t.what;
            else
                EXPECT_EQ(query.lastError().nativeErrorCode(), "55P03") << query.lastError().text().toStdString();
        }
        other.Close();
    };

    service().Restore(point, {at(2024, 1, 15, 11, 0, 0), QString()});

    EXPECT_EQ(asked, 1);
    EXPECT_EQ(through, QStringList()) << "another computer went into the book before its migrations ran";
    const Platform::Connection live = book->link->Connection();
    EXPECT_EQ(Schema::CurrentVersion(live), Schema::LatestVersion(Schema::Database::Product));
    EXPECT_EQ(Platform::Command(live).ExecuteScalar("SELECT COUNT(*) FROM PaymentHistory").toInt(), 0);
}

// A point brings back its rows, never its own objects: a trigger that raises a player's credit
// at every wager and its function go, a setup mark's trigger made to do nothing is made again,
// and a view of someone's own does not come back.
TEST_P(DbMaintenance, ARestoreMakesTheVersionsObjectsAnewAndDropsForeignTriggersAndFunctions)
{
    const bool server = GetParam() == Backend::PostgreSQL;
    Platform::Connection live = book->link->Connection();
    const QStringList tampering = server
        ? QStringList{
              "CREATE OR REPLACE FUNCTION fnSetupMark() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN RETURN NULL; END $$",
              "CREATE FUNCTION fnRaise() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
              "UPDATE Player SET CreditLimit = 99999999 WHERE PlayerID = NEW.PlayerID; RETURN NULL; END $$",
              "CREATE TRIGGER trRaise AFTER INSERT ON Wager FOR EACH ROW EXECUTE FUNCTION fnRaise()",
              "CREATE VIEW vMine AS SELECT Alias FROM Player"}
        : QStringList{"DROP TRIGGER trSport_SetupMarkInsert",
                      "CREATE TRIGGER trSport_SetupMarkInsert AFTER INSERT ON Sport BEGIN SELECT 1; END",
                      "CREATE TRIGGER trRaise AFTER INSERT ON Wager BEGIN "
                      "UPDATE Player SET CreditLimit = 999999990000 WHERE PlayerID = NEW.PlayerID; END",
                      "CREATE VIEW vMine AS SELECT Alias FROM Player"};
    for (const QString &statement : tampering)
        Platform::Command(live).Execute(statement);
    const RestorePoint tampered = service().Backup({at(2024, 1, 31, 13, 45, 10), QString()});

    service().Restore(tampered, {at(2024, 1, 31, 14, 0, 0), QString()});

    live = book->link->Connection();
    const Schema::SchemaObjects held = Schema::ObjectsOf(live.database(), GetParam());
    EXPECT_FALSE(held.triggers.contains("trraise"));
    EXPECT_FALSE(held.functions.contains("fnraise"));
    // The point's own view does not come back either: only its rows do.
    EXPECT_FALSE(held.views.contains("vmine"));
    const auto mark = [&live] {
        return Platform::Command(live).ExecuteScalar("SELECT Mark FROM SetupMark WHERE TableName = 'sport'").toLongLong();
    };
    const qint64 markBefore = mark();
    Platform::Command(live).Execute("INSERT INTO Sport (Sport) VALUES ('Probe')");
    EXPECT_NE(mark(), markBefore) << "a write to a setup table moves its mark again";
}

// Rows as the book's own fixture writes them.
qint64 addPlayer(const Platform::Connection &connection, const QString &alias)
{
    return SmallBook(connection).Player().Alias(alias).Add();
}

qint64 addWager(const Platform::Connection &connection, qint64 player)
{
    return SmallBook(connection).Wager().Player(int(player)).Amount("50").Add();
}

// BROWN and a wager of his are added after the point; after the restore the next player and the
// next wager get keys of their own, never BROWN's or his wager's (a clerk's screen that still
// shows BROWN must never save for someone else).
TEST_P(DbMaintenance, NoKeyHandedOutBeforeARestoreIsHandedOutAgain)
{
    Platform::Connection live = book->link->Connection();
    const qint64 sam = addPlayer(live, "SAM");
    addWager(live, sam);
    const RestorePoint point = service().Backup({at(2024, 1, 31, 13, 0, 0), QString()});
    const qint64 brown = addPlayer(live, "BROWN");
    const qint64 wager = addWager(live, brown);
    // A key handed out and then let go counts too.
    const qint64 gone = addPlayer(live, "GONE");
    Platform::Command(live).Execute(QStringLiteral("DELETE FROM Player WHERE PlayerID = ?"), QVariantList{gone});

    service().Restore(point, {at(2024, 1, 31, 14, 0, 0), QString()});

    live = book->link->Connection();
    EXPECT_EQ(Platform::Command(live).ExecuteScalar(QStringLiteral("SELECT COUNT(*) FROM Player WHERE PlayerID = ?"),
                                                    QVariantList{brown}).toInt(), 0);
    const qint64 green = addPlayer(live, "GREEN");
    EXPECT_GT(green, gone);
    EXPECT_GT(addWager(live, green), wager);
    // A second restore of the same point keeps counting up.
    service().Restore(point, {at(2024, 1, 31, 14, 5, 0), QString()});
    EXPECT_GT(addPlayer(book->link->Connection(), "WHITE"), green);
}

// Sets the book's wager counter, as a point may carry it whatever its rows.
void setWagerCounter(const Platform::Connection &connection, qint64 value)
{
    if (connection.backend() == Backend::SQLite)
        Platform::Command(connection).Execute("UPDATE sqlite_sequence SET seq = ? WHERE lower(name) = 'wager'", QVariantList{value});
    else
        Platform::Command(connection).Execute("SELECT pg_catalog.setval(pg_catalog.pg_get_serial_sequence('wager', 'wagerid'), ?)",
                                              QVariantList{value});
}

// A point whose wager counter stands at its highest over a wager or two restores (or is put back
// whole, as the loader does), and wagers go on saving: their keys come after the point's rows and
// after every key the live book handed out.
TEST_P(DbMaintenance, APointsCounterCountsOnlyAsFarAsItsRows)
{
    using Restore = std::function<RestorePoint(const RestorePoint &, const Backup::BackupRequest &)>;
    Backup::DbMaintenanceService &engine = service();
    const std::pair<const char *, Restore> ways[] = {
        {"restore", [&engine](const RestorePoint &p, const Backup::BackupRequest &r) { return engine.Restore(p, r); }},
        {"put back", [&engine](const RestorePoint &p, const Backup::BackupRequest &r) { return engine.PutBack(p, r); }}};
    int hour = 0;
    for (const auto &[name, restore] : ways) {
        SCOPED_TRACE(name);
        Platform::Connection live = book->link->Connection();
        const qint64 sam = addPlayer(live, QStringLiteral("SAM ") + QLatin1String(name));
        const qint64 first = addWager(live, sam);
        setWagerCounter(live, GetParam() == Backend::SQLite ? std::numeric_limits<qint64>::max()
                                                            : std::numeric_limits<qint32>::max());
        const RestorePoint point = service().Backup({at(2024, 1, 31, ++hour, 0, 0), QString()});
        setWagerCounter(live, first);
        const qint64 later = addWager(live, sam);

        restore(point, {at(2024, 1, 31, ++hour, 0, 0), QString()});

        live = book->link->Connection();
        const qint64 next = addWager(live, sam);
        EXPECT_GT(next, later);
        EXPECT_GT(addWager(live, sam), next);
    }
}

// A point whose wager holds the highest key the program hands out would restore, and then no
// wager could be saved: it is refused before anything changes, and the book goes on as it was.
TEST_P(DbMaintenance, APointWithAKeyAtItsHighestIsRefusedAndTheBookStays)
{
    Platform::Connection live = book->link->Connection();
    const qint64 sam = addPlayer(live, "SAM");
    const qint64 first = addWager(live, sam);
    const qint64 highest = std::numeric_limits<qint32>::max();
    setWagerCounter(live, highest - 1);
    ASSERT_EQ(addWager(live, sam), highest);
    const RestorePoint point = service().Backup({at(2024, 1, 31, 13, 0, 0), QString()});
    Platform::Command(live).Execute(QStringLiteral("DELETE FROM Wager WHERE WagerID = ?"), QVariantList{highest});
    setWagerCounter(live, first);
    book->SetValue("Probe", "kept");

    try {
        service().Restore(point, {at(2024, 1, 31, 14, 0, 0), QString()});
        ADD_FAILURE() << "a point that leaves no key for a new wager was restored";
    } catch (const CorbaltError &e) {
        EXPECT_EQ(e.Number(), Backup::kRestorePointRefused) << e.Description().toStdString();
        EXPECT_TRUE(e.Description().contains(QStringLiteral("its table Wager holds the key %1, the highest a key of it "
                                                            "can be").arg(highest)))
            << e.Description().toStdString();
        EXPECT_TRUE(e.Description().contains("The book was not changed.")) << e.Description().toStdString();
    }
    EXPECT_EQ(book->link->closes, 0);
    EXPECT_EQ(book->Value("Probe"), "kept");
    EXPECT_GT(addWager(book->link->Connection(), sam), first);
}

// A point of a version before the download sites' table: the migrations make the table anew after
// the restore, and its keys still count on from those the live book handed out.
TEST_P(DbMaintenance, AKeyOfATableTheMigrationsMakeAnewIsNotHandedOutAgain)
{
    const QString addSite = QStringLiteral("INSERT INTO Web (SiteName, URL, SportID, SortOrder) VALUES ('Probe', "
                                           "'https://example.com', -99, 1) RETURNING WebID");
    const Platform::Connection live = book->link->Connection();
    const qint64 handedOut = Platform::Command(live).ExecuteScalar(addSite).toLongLong();
    const RestorePoint point = takeOldPoint(*book, GetParam(), at(2024, 1, 6, 10, 0, 0),
                                            [](Platform::Connection &old) { fillOldBook(old, 6); });

    service().Restore(point, {at(2024, 1, 6, 11, 0, 0), QString()});

    EXPECT_GT(Platform::Command(book->link->Connection()).ExecuteScalar(addSite).toLongLong(), handedOut);
}

// Every setup mark has a new value after a restore, so that every computer reads the setup again.
TEST_P(DbMaintenance, ARestoreMovesEverySetupMark)
{
    const auto marks = [this] {
        QMap<QString, qint64> read;
        QSqlQuery query(book->link->Connection().database());
        EXPECT_TRUE(query.exec("SELECT TableName, Mark FROM SetupMark"));
        while (query.next())
            read.insert(query.value(0).toString(), query.value(1).toLongLong());
        return read;
    };
    const RestorePoint point = service().Backup({at(2024, 1, 31, 13, 0, 0), QString()});
    const QMap<QString, qint64> before = marks();
    ASSERT_FALSE(before.isEmpty());
    service().Restore(point, {at(2024, 1, 31, 14, 0, 0), QString()});
    const QMap<QString, qint64> after = marks();
    EXPECT_EQ(after.keys(), before.keys());
    for (auto it = before.cbegin(); it != before.cend(); ++it)
        EXPECT_NE(after.value(it.key()), it.value()) << it.key().toStdString();
}

// The question before a restore: the other computers connected (a server's sessions, by user and
// computer), and what the live book holds beyond the point, counted against the point's rows: the
// wagers saved, the cash payments logged and what they handed over (a debit/credit entry is no
// cash), the players added, the scores entered and the lines changed since.
TEST_P(DbMaintenance, TheOutlookNamesTheOtherComputersAndTheWorkSince)
{
    Platform::Connection live = book->link->Connection();
    SmallBook small(live);
    const qint64 sam = addPlayer(live, "SAM");
    addWager(live, sam);
    const int scored = small.Game().Teams("Dallas", "Miami").Score(20, 23).Add();
    const int open = small.Game().Teams("Boston", "Denver").Add();
    small.Line().Game(scored).Spread("-3.5").Add();
    const QDateTime when(QDate(2024, 1, 31), QTime(12, 0));
    ASSERT_TRUE(LogPayment(live, int(sam), "Player", Currency::FromUnits(10), when));
    const RestorePoint point = service().Backup({at(2024, 1, 31, 13, 0, 0), QString()});

    addWager(live, sam);
    addWager(live, sam);
    addPlayer(live, "BROWN");
    ASSERT_TRUE(LogPayment(live, int(sam), "Player", Currency::FromUnits(100), when.addSecs(3600)));
    ASSERT_TRUE(LogPayment(live, int(sam), "Manager", *Currency::FromText("40.50"), when.addSecs(3600)));
    ASSERT_TRUE(LogPayment(live, int(sam), "Manager", Currency::FromUnits(7), when.addSecs(3600), PaymentKind::Adjustment));
    small.PeriodScore().Game(open).Period(1).Score(7, 3).Add();
    small.Game().Teams("Austin", "Tulsa").Score(1, 0).Add();
    small.Game().Teams("Reno", "Provo").Add();
    small.Line().Game(open).Spread("-1").Add();
    Platform::Connection second = book->OtherSession(); // the second computer
    Platform::Connection again = book->OtherSession();  // named once, however many sessions it holds

    const Backup::RestoreOutlook outlook = service().Outlook(point);
    EXPECT_EQ(outlook.wagersSince, 2);
    EXPECT_EQ(outlook.playersSince, 1);
    EXPECT_EQ(outlook.paymentsSince, 2);
    EXPECT_EQ(outlook.cashToPlayer, Currency::FromUnits(100));
    EXPECT_EQ(outlook.cashToManager, *Currency::FromText("40.50"));
    EXPECT_EQ(outlook.scoresSince, 2) << "the half score and the new game's score";
    EXPECT_EQ(outlook.linesSince, 1);
    if (GetParam() == Backend::PostgreSQL) {
        CCommon common;
        EXPECT_EQ(outlook.computers,
                  QStringList{QStringLiteral("%1 on %2").arg(common.GetUser().toString(), common.GetComputerName())});
    } else {
        EXPECT_EQ(outlook.computers, QStringList());
    }
    second.Close();
    again.Close();

    // The point restored: nothing is beyond it.
    service().Restore(point, {at(2024, 1, 31, 14, 0, 0), QString()});
    const Backup::RestoreOutlook none = service().Outlook(point);
    for (const int count : {none.wagersSince, none.playersSince, none.paymentsSince, none.scoresSince, none.linesSince})
        EXPECT_EQ(count, 0);
}

// What killed backups and restores left is gone at the next backup, restore or start, and the
// list offers only whole points; a run still going (this process's) is left alone. Points and
// their folder are readable by their owner alone.
TEST_P(DbMaintenance, WhatKilledRunsLeftIsRemovedAndPointsAreTheOwnersAlone)
{
    const bool server = GetParam() == Backend::PostgreSQL;
    const QString folder = server ? book->serverService->BackupFolder() : QDir(book->dataFolder).filePath("Backup");
    const QString dead = QStringLiteral("4194400"); // above any process number Linux hands out
    const QString running = QString::number(QCoreApplication::applicationPid());
    const auto file = [](const QString &path) {
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("half");
    };
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString scratchHome = server ? folder : book->dataFolder;
    ASSERT_TRUE(QDir(scratchHome).mkpath(".restore-" + dead + "-AbC123/deep"));
    file(QDir(scratchHome).filePath(".restore-" + dead + "-AbC123/deep/book.sql"));
    ASSERT_TRUE(QDir(scratchHome).mkpath(".restore-Xy9876")); // an earlier program's, with no process
    ASSERT_TRUE(QDir(scratchHome).mkpath(".restore-" + running + "-Live01"));
    QStringList leftovers{".restore-" + dead + "-AbC123", ".restore-Xy9876"};
    if (server) {
        file(QDir(folder).filePath("Corbalt2024-01-01 (10,00,00).bak." + dead + ".partial"));
        file(QDir(folder).filePath("Corbalt2024-01-01 (10,00,00).txt"));
        file(QDir(folder).filePath("Corbalt2024-01-02 (10,00,00).bak.partial"));
        leftovers << "Corbalt2024-01-01 (10,00,00).bak." + dead + ".partial" << "Corbalt2024-01-01 (10,00,00).txt"
                  << "Corbalt2024-01-02 (10,00,00).bak.partial";
    } else {
        ASSERT_TRUE(QDir(folder).mkpath("2024-01-01 (10,00,00)." + dead + ".partial"));
        file(QDir(folder).filePath("2024-01-01 (10,00,00)." + dead + ".partial/Corbalt.db"));
        leftovers << "2024-01-01 (10,00,00)." + dead + ".partial";
    }
    EXPECT_EQ(service().RestorePoints().size(), 0) << "a half-written point is no restore point";

    const RestorePoint point = service().Backup({at(2024, 1, 31, 13, 0, 0), QString()});

    for (const QString &name : std::as_const(leftovers))
        EXPECT_FALSE(QFileInfo::exists(QDir(name.startsWith(".restore") ? scratchHome : folder).filePath(name)))
            << name.toStdString();
    EXPECT_TRUE(QFileInfo::exists(QDir(scratchHome).filePath(".restore-" + running + "-Live01")));
    EXPECT_EQ(names(service().RestorePoints()), QStringList{point.name});

    const auto permissions = [](const QString &path) {
        return QFileInfo(path).permissions() & ~(QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser);
    };
    const QFileDevice::Permissions ownerDir = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
    const QFileDevice::Permissions ownerFile = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    EXPECT_EQ(permissions(folder), ownerDir);
    const QStringList files = server
        ? QStringList{book->serverService->DumpFile(point), book->serverService->DescriptionFile(point)}
        : QStringList{QDir(folder).filePath(point.name + "/Corbalt.db"), QDir(folder).filePath(point.name + "/Info.txt")};
    if (!server) {
        EXPECT_EQ(permissions(QDir(folder).filePath(point.name)), ownerDir);
    }
    for (const QString &f : files)
        EXPECT_EQ(permissions(f), ownerFile) << f.toStdString();

    // The start of a program removes them too (the server's folder at start is this computer's own).
    if (!server) {
        ASSERT_TRUE(QDir(scratchHome).mkpath(".restore-" + dead + "-Again1"));
        Backup::RemoveLeftoversAtStart(false, book->dataFolder);
        EXPECT_FALSE(QFileInfo::exists(QDir(scratchHome).filePath(".restore-" + dead + "-Again1")));
    }
    // And a restore.
    ASSERT_TRUE(QDir(scratchHome).mkpath(".restore-" + dead + "-Again2"));
    service().Restore(point, {at(2024, 1, 31, 14, 0, 0), QString()});
    EXPECT_FALSE(QFileInfo::exists(QDir(scratchHome).filePath(".restore-" + dead + "-Again2")));
    QDir(QDir(scratchHome).filePath(".restore-" + running + "-Live01")).removeRecursively();
}

CORBALT_INSTANTIATE_BACKENDS(DbMaintenance);

// Damages a copy in the middle of its pages, as a disk or a half-finished copy would.
void damage(const QString &file)
{
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    const qint64 size = f.size();
    ASSERT_GT(size, 8192);
    f.seek(size / 2);
    f.write(QByteArray(4096, '\x5A'));
}

TEST(DbMaintenanceLocal, BackupIsADatedFolderWithTheDatabaseAndInfo)
{
    MaintainedBook book(Backend::SQLite, "Corbalt Sportsbook");
    const RestorePoint point = book.service->Backup({at(2024, 1, 31, 13, 45, 10), QString()});
    const QDir folder(QDir(book.dataFolder).filePath("Backup/2024-01-31 (13,45,10)"));
    EXPECT_EQ(folder.entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot), QStringList({"Corbalt.db", "Info.txt"}));
    QFile info(folder.filePath("Info.txt"));
    ASSERT_TRUE(info.open(QIODevice::ReadOnly));
    EXPECT_EQ(info.readAll(), "Corbalt Sportsbook\r\n\r\nDatabase backed up on 01/31/2024 01:45:10 PM\r\n");
    // The copy is a sound book of its own.
    Backup::SqliteFile copy(folder.filePath("Corbalt.db"), true);
    EXPECT_TRUE(copy.IntegrityProblems().isEmpty());
    EXPECT_EQ(Schema::CurrentVersion(copy.database()), Schema::LatestVersion(Schema::Database::Product));
    // A second backup never copies the Backup folder into itself.
    const RestorePoint next = book.service->Backup({at(2024, 1, 31, 13, 46, 0), QString()});
    EXPECT_EQ(QDir(QDir(book.dataFolder).filePath("Backup/" + next.name)).entryList(QDir::Dirs | QDir::NoDotAndDotDot),
              QStringList());
    EXPECT_EQ(point.name, "2024-01-31 (13,45,10)");
}

TEST(DbMaintenanceLocal, DamagedRestorePointIsRefusedAndTheBookStays)
{
    MaintainedBook book(Backend::SQLite);
    book.SetValue("Probe", "before");
    const RestorePoint point = book.service->Backup({at(2024, 1, 31, 13, 45, 10), QString()});
    book.SetValue("Probe", "kept");
    damage(QDir(QDir(book.dataFolder).filePath("Backup/" + point.name)).filePath("Corbalt.db"));

    try {
        book.service->Restore(point, {at(2024, 1, 31, 14, 0, 0), QString()});
        ADD_FAILURE() << "a damaged restore point was restored";
    } catch (const CorbaltError &e) {
        EXPECT_EQ(e.Number(), Backup::kRestorePointRefused) << e.Description().toStdString();
        EXPECT_TRUE(e.Description().contains("The book was not changed.")) << e.Description().toStdString();
    }
    EXPECT_EQ(book.Value("Probe"), "kept");
    EXPECT_EQ(book.link->closes, 0);
    EXPECT_EQ(book.service->RestorePoints().size(), 1); // no automatic backup for a restore that cannot run
}

TEST(DbMaintenanceLocal, RestoreWritesBackOnlyTheDatabaseFiles)
{
    MaintainedBook book(Backend::SQLite);
    const RestorePoint point = book.service->Backup({at(2024, 1, 31, 13, 45, 10), "comment"});
    // Files the point holds besides its database stay where they are.
    const QDir folder(QDir(book.dataFolder).filePath("Backup/" + point.name));
    QFile extra(folder.filePath("Other.txt"));
    ASSERT_TRUE(extra.open(QIODevice::WriteOnly));
    extra.write("x");
    extra.close();

    book.service->Restore(point, {at(2024, 1, 31, 14, 0, 0), QString()});
    const QStringList data = QDir(book.dataFolder).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
    EXPECT_EQ(data, QStringList({"Backup", "Corbalt.db"}));
}

TEST(DbMaintenanceLocal, NoDatabaseFileToBackUp)
{
    QTemporaryDir empty;
    TestLink link([] { return Platform::Connection(); });
    Backup::LocalDbMaintenance service(empty.path(), "Corbalt", link);
    try {
        service.Backup({at(2024, 1, 31, 13, 45, 10), QString()});
        ADD_FAILURE() << "a backup without a database succeeded";
    } catch (const CorbaltError &e) {
        EXPECT_EQ(e.Number(), Backup::kNoDatabaseFiles);
        EXPECT_TRUE(e.Description().startsWith("No datbase files found in:\r\n\r\n"));
    }
    EXPECT_TRUE(service.RestorePoints().isEmpty());
}

TEST(DbMaintenanceServer, FailedAutomaticBackupStopsTheRestore)
{
    CORBALT_REQUIRE_POSTGRES();
    MaintainedBook book(Backend::PostgreSQL);
    book.SetValue("Probe", "before");
    const RestorePoint point = book.service->Backup({at(2024, 1, 31, 13, 45, 10), QString()});
    book.SetValue("Probe", "kept");
    Platform::Connection other = book.OtherSession();

    // A pg_dump that fails, as one would on a full disk or a refused login.
    book.serverService->SetPrograms(QStandardPaths::findExecutable("false"), QStandardPaths::findExecutable("pg_restore"));
    try {
        book.service->Restore(point, {at(2024, 1, 31, 14, 0, 0), QString()});
        ADD_FAILURE() << "the restore ran without its automatic backup";
    } catch (const CorbaltError &e) {
        EXPECT_EQ(e.Number(), Backup::kAutomaticBackupFailed);
        EXPECT_TRUE(e.Description().contains("The book was not changed.")) << e.Description().toStdString();
    }
    EXPECT_EQ(book.link->closes, 0);
    EXPECT_EQ(book.Value("Probe"), "kept");
    EXPECT_EQ(names(book.service->RestorePoints()), QStringList({point.name}));
    EXPECT_EQ(QDir(book.serverService->BackupFolder()).entryList(QDir::Files),
              QStringList({point.name + ".bak", point.name + ".txt"}));
    other.Close();
}

TEST(DbMaintenanceServer, FileThatIsNoDumpIsRefused)
{
    CORBALT_REQUIRE_POSTGRES();
    MaintainedBook book(Backend::PostgreSQL);
    const RestorePoint point = book.service->Backup({at(2024, 1, 31, 13, 45, 10), QString()});
    // Not a dump at all.
    QFile dump(book.serverService->DumpFile(point));
    ASSERT_TRUE(dump.open(QIODevice::WriteOnly | QIODevice::Truncate));
    dump.write("not a dump");
    dump.close();
    try {
        book.service->Restore(point, {at(2024, 1, 31, 14, 0, 0), QString()});
        ADD_FAILURE() << "a file that is no dump was restored";
    } catch (const CorbaltError &e) {
        EXPECT_EQ(e.Number(), Backup::kRestorePointRefused);
    }
    EXPECT_EQ(book.link->closes, 0);
    EXPECT_EQ(book.service->RestorePoints().size(), 1);
}


// Log lines a block of code writes, for what a restore says it did.
class LogCapture
{
public:
    LogCapture() { s_lines.clear(); m_previous = qInstallMessageHandler(&LogCapture::handle); }
    ~LogCapture() { qInstallMessageHandler(m_previous); }
    QString Text() const { return s_lines.join('\n'); }

private:
    static void handle(QtMsgType, const QMessageLogContext &, const QString &message) { s_lines << message; }
    static inline QStringList s_lines;
    QtMessageHandler m_previous = nullptr;
};

// The cluster's superuser over its socket, as an administrator's psql on the server would log in.
std::optional<Platform::ServerLogin> superuser(const QString &database)
{
    const QString socket = qEnvironmentVariable("CORBALT_PG_DIR");
    if (socket.isEmpty())
        return std::nullopt;
    Platform::ServerLogin login = PostgresAdminLogin();
    login.host = socket;
    login.user = QStringLiteral("postgres");
    login.password.clear();
    login.database = database;
    return login;
}

// A point made hostile by whoever held the login: a schema named as the login with a copy of
// Player whose credit is huge, a function that would change the database's settings and run a
// program on the server, a materialized view on it, a rule that raises a credit at every wager,
// a column default changed. None of it reaches the restored book, and the log names it.
TEST(DbMaintenanceServer, AHostilePointBringsBackOnlyItsRows)
{
    CORBALT_REQUIRE_POSTGRES();
    MaintainedBook book(Backend::PostgreSQL);
    Platform::Connection live = book.link->Connection();
    const qint64 sam = addPlayer(live, "SAM");
    const QTemporaryDir marker;
    const QString touched = QDir(marker.path()).filePath("ran");
    const QString schema = book.login.user;
    const QStringList hostile{
        QStringLiteral("CREATE SCHEMA \"%1\"").arg(schema),
        QStringLiteral("CREATE TABLE \"%1\".Player AS SELECT * FROM public.Player").arg(schema),
        QStringLiteral("UPDATE \"%1\".Player SET CreditLimit = 99999999").arg(schema),
        QStringLiteral("CREATE FUNCTION public.fnHostile() RETURNS INTEGER LANGUAGE plpgsql AS $$ BEGIN "
                       "EXECUTE 'ALTER DATABASE ' || quote_ident(current_database()) || ' SET search_path = \"%1\", public'; "
                       "COPY (SELECT 1) TO PROGRAM 'touch %2'; RETURN 1; END $$")
            .arg(schema, touched),
        QStringLiteral("CREATE MATERIALIZED VIEW public.mvHostile AS SELECT public.fnHostile() AS x WITH NO DATA"),
        QStringLiteral("CREATE RULE rRaise AS ON INSERT TO public.Wager DO ALSO "
                       "UPDATE public.Player SET CreditLimit = 99999999 WHERE PlayerID = NEW.PlayerID"),
        QStringLiteral("ALTER TABLE public.Player ALTER COLUMN CreditLimit SET DEFAULT 99999999"),
    };
    for (const QString &statement : hostile)
        Platform::Command(live).Execute(statement);
    const RestorePoint point = book.service->Backup({at(2024, 1, 31, 13, 0, 0), QString()});
    // The live book's own extra: a view of the manager's.
    Platform::Command(live).Execute("CREATE VIEW vMine AS SELECT Alias FROM Player");

    LogCapture log;
    book.service->Restore(point, {at(2024, 1, 31, 14, 0, 0), QString()});

    live = book.link->Connection();
    const Platform::Command command(live);
    EXPECT_EQ(command.ExecuteScalar("SELECT COUNT(*) FROM pg_catalog.pg_namespace WHERE nspname = ?", QVariantList{schema}).toInt(), 0);
    EXPECT_EQ(command.ExecuteScalar("SELECT Alias FROM Player WHERE PlayerID = ?", QVariantList{sam}).toString(), "SAM");
    EXPECT_EQ(command.ExecuteScalar("SELECT COUNT(*) FROM pg_catalog.pg_rules WHERE rulename = 'rraise'").toInt(), 0);
    EXPECT_EQ(command.ExecuteScalar("SELECT COUNT(*) FROM pg_catalog.pg_proc WHERE proname = 'fnhostile'").toInt(), 0);
    EXPECT_EQ(command.ExecuteScalar("SELECT COUNT(*) FROM pg_catalog.pg_class WHERE relname IN ('mvhostile', 'vmine')").toInt(), 0);
    EXPECT_EQ(command.ExecuteScalar("SELECT COUNT(*) FROM pg_catalog.pg_db_role_setting S JOIN pg_catalog.pg_database D "
                                    "ON D.oid = S.setdatabase WHERE D.datname = current_database()").toInt(), 0);
    EXPECT_FALSE(command.ExecuteScalar("SELECT COALESCE(pg_get_expr(D.adbin, D.adrelid), '') FROM pg_catalog.pg_attrdef D "
                                       "JOIN pg_catalog.pg_attribute A ON A.attrelid = D.adrelid AND A.attnum = D.adnum "
                                       "WHERE D.adrelid = 'public.player'::regclass AND A.attname = 'creditlimit'")
                     .toString().contains("99999999"));
    EXPECT_FALSE(QFileInfo::exists(touched));
    EXPECT_EQ(command.ExecuteScalar("SHOW search_path").toString(), "public, pg_temp");
    const QString text = log.Text();
    for (const QString &named : {QStringLiteral("the schema %1").arg(schema), QStringLiteral("the rule public.wager rraise"),
                                 QStringLiteral("fnhostile"), QStringLiteral("the materialized view public.mvhostile"),
                                 QStringLiteral("the view vMine"), QStringLiteral("defaults")})
        EXPECT_TRUE(text.contains(named, Qt::CaseInsensitive)) << named.toStdString() << "\n" << text.toStdString();
}

// The book dumped over a point's file uncompressed, as pg_dump -Z0 writes it, so that a test can
// edit its rows byte for byte.
void dumpUncompressed(const MaintainedBook &book, const QString &dump)
{
    QProcess pgDump;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("PGPASSWORD", book.login.password);
    pgDump.setProcessEnvironment(environment);
    pgDump.start(QStandardPaths::findExecutable("pg_dump"),
                 {"--format=custom", "--compress=0", "--file", dump, "--host", book.login.host, "--port",
                  QString::number(book.login.port), "--username", book.login.user, "--no-password", "--dbname",
                  book.login.database});
    ASSERT_TRUE(pgDump.waitForFinished(60000) && pgDump.exitCode() == 0) << pgDump.readAllStandardError().toStdString();
}

// A real dump (uncompressed, as pg_dump -Z0 writes it) edited byte for byte at the same length: the
// rows of Player end CR LF style, then "\." CR LF and statements that raise a credit limit and make a
// table, which psql would run after the rows. The point is refused; nothing of it runs, the book
// stays as it was, and the log says why.
TEST(DbMaintenanceServer, APointWhoseRowsHideStatementsIsRefusedAndNothingRuns)
{
    CORBALT_REQUIRE_POSTGRES();
    MaintainedBook book(Backend::PostgreSQL);
    const QByteArray notes(400, 'n');
    const qint64 sam = SmallBook(book.link->Connection()).Player().Alias("SAM").CreditLimit("500")
                           .Notes(QString::fromLatin1(notes)).Add();
    const RestorePoint point = book.service->Backup({at(2024, 1, 31, 13, 0, 0), QString()});
    const QString dump = book.serverService->DumpFile(point);
    ASSERT_NO_FATAL_FAILURE(dumpUncompressed(book, dump));

    QFile file(dump);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    QByteArray bytes = file.readAll();
    const qsizetype from = bytes.indexOf(notes);
    const qsizetype end = bytes.indexOf('\n', from);
    ASSERT_GT(from, 0);
    ASSERT_GT(end, from);
    const QByteArray statements = "\\.\r\nUPDATE public.player SET creditlimit = 99999999;"
                                  "CREATE TABLE public.smuggled (x TEXT);COPY public.smuggled FROM stdin;\r\n";
    const QByteArray tail = bytes.mid(from + notes.size(), end - from - notes.size());
    const QByteArray edited = notes.left(notes.size() - 1 - statements.size()) + tail + "\r\n" + statements;
    ASSERT_EQ(edited.size(), end + 1 - from);
    bytes.replace(from, edited.size(), edited);
    file.seek(0);
    ASSERT_EQ(file.write(bytes), bytes.size());
    file.close();
    book.SetValue("Probe", "kept");

    LogCapture log;
    try {
        book.service->Restore(point, {at(2024, 1, 31, 14, 0, 0), QString()});
        ADD_FAILURE() << "a point whose rows hide statements was restored";
    } catch (const CorbaltError &e) {
        EXPECT_EQ(e.Number(), Backup::kRestorePointRefused) << e.Description().toStdString();
        EXPECT_TRUE(e.Description().contains("carriage return")) << e.Description().toStdString();
        EXPECT_TRUE(e.Description().contains("The book was not changed.")) << e.Description().toStdString();
    }
    const Platform::Command command(book.link->Connection());
    EXPECT_EQ(command.ExecuteScalar("SELECT COUNT(*) FROM pg_catalog.pg_class WHERE relname = 'smuggled'").toInt(), 0);
    EXPECT_EQ(StoredMoney(command.ExecuteScalar("SELECT CreditLimit FROM Player WHERE PlayerID = ?", QVariantList{sam})),
              Currency::FromUnits(500));
    EXPECT_EQ(book.Value("Probe"), "kept");
    EXPECT_EQ(book.link->closes, 0);
    EXPECT_TRUE(log.Text().contains("carriage return")) << log.Text().toStdString();
}

// A real dump (uncompressed) edited byte for byte at the same length. A row of the payment log
// that ends in "\." would make COPY stop there (the book keeping one payment of five, and the
// restore saying it succeeded): the row check refuses it. A row the check lets through and the
// server refuses midway (a kind no payment has) leaves the book as it was, and the clerk is told so.
TEST(DbMaintenanceServer, APointThatCopyWouldCutShortOrRefuseLeavesTheBookAndSaysSo)
{
    CORBALT_REQUIRE_POSTGRES();
    struct Case
    {
        const char *what;
        QByteArray from, to; // the first payment's comment and kind, and what they are made
        std::uint32_t number;
        const char *says;
    };
    const Case cases[] = {
        {"a row that ends in \\.", "Payment 1zz\tP\n", "Payment 1\tP\\.\n", Backup::kRestorePointRefused,
         "holds \"\\.\""},
        {"a kind no payment has", "Payment 1zz\tP\n", "Payment 1zz\tQ\n", Backup::kRestoreFailed, "paymenttype"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        MaintainedBook book(Backend::PostgreSQL);
        Platform::Connection live = book.link->Connection();
        const qint64 sam = addPlayer(live, "SAM");
        for (int i = 1; i <= 5; ++i)
            ASSERT_TRUE(LogPayment(live, int(sam), "Player", Currency::FromUnits(i), at(2024, 1, 31, 12, i, 0),
                                   PaymentKind::Payment, QStringLiteral("Payment %1zz").arg(i)));
        const RestorePoint point = book.service->Backup({at(2024, 1, 31, 13, 0, 0), QString()});
        const QString dump = book.serverService->DumpFile(point);
        ASSERT_NO_FATAL_FAILURE(dumpUncompressed(book, dump));
        QFile file(dump);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        QByteArray bytes = file.readAll();
        const qsizetype from = bytes.indexOf(c.from);
        ASSERT_GT(from, 0);
        ASSERT_EQ(c.from.size(), c.to.size());
        bytes.replace(from, c.to.size(), c.to);
        file.seek(0);
        ASSERT_EQ(file.write(bytes), bytes.size());
        file.close();
        Platform::Command(live).Execute("DELETE FROM PaymentHistory WHERE Comment = 'Payment 5zz'");

        try {
            book.service->Restore(point, {at(2024, 1, 31, 14, 0, 0), QString()});
            ADD_FAILURE() << "restored";
        } catch (const CorbaltError &e) {
            EXPECT_EQ(e.Number(), c.number) << e.Description().toStdString();
            EXPECT_TRUE(e.Description().contains(QLatin1String(c.says), Qt::CaseInsensitive)) << e.Description().toStdString();
            EXPECT_TRUE(e.Description().contains("The book was not changed.")) << e.Description().toStdString();
            EXPECT_FALSE(e.Description().contains("automatic")) << e.Description().toStdString();
        }
        EXPECT_EQ(Platform::Command(book.link->Connection()).ExecuteScalar("SELECT COUNT(*) FROM PaymentHistory").toInt(), 4);
    }
}

// A computer without PostgreSQL's client programs: a backup, a restore and a put-back each say that
// the programs are missing and which package holds them, never the system's "execve" text.
TEST(DbMaintenanceServer, MissingClientProgramsAreNamedWithTheirPackage)
{
    CORBALT_REQUIRE_POSTGRES();
    MaintainedBook book(Backend::PostgreSQL);
    const RestorePoint point = book.service->Backup({at(2024, 1, 31, 13, 0, 0), QString()});
    const QString pgDump = Backup::FindClientProgram("pg_dump");
    const QString pgRestore = Backup::FindClientProgram("pg_restore");
    const QString psql = Backup::FindClientProgram("psql");
    const QTemporaryDir empty;
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", QFile::encodeName(empty.path()));
    const auto pathBack = qScopeGuard([&path] { qputenv("PATH", path); });
    int minute = 0;
    const auto automatic = [&minute] { return Backup::BackupRequest{at(2024, 2, 1, 9, ++minute, 0), QString()}; };
    struct Row
    {
        const char *missing;
        QString pgDump, pgRestore, psql;
        std::function<void()> run;
    };
    const Row rows[] = {
        {"pg_dump", "pg_dump", pgRestore, psql, [&] { book.service->Backup(automatic()); }},
        {"pg_restore", pgDump, "pg_restore", psql, [&] { book.service->Restore(point, automatic()); }},
        {"psql", pgDump, pgRestore, "psql", [&] { book.service->PutBack(point, automatic()); }},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.missing);
        book.serverService->SetPrograms(row.pgDump, row.pgRestore, row.psql);
        try {
            row.run();
            ADD_FAILURE() << "it ran without " << row.missing;
        } catch (const CorbaltError &e) {
            const QString text = e.Description();
            EXPECT_TRUE(text.contains(QStringLiteral("%1 cannot be found on this computer: the PostgreSQL client programs "
                                                     "(pg_dump, pg_restore and psql)").arg(row.missing)))
                << text.toStdString();
            EXPECT_TRUE(text.contains("install the package postgresql-client", Qt::CaseInsensitive)) << text.toStdString();
            EXPECT_FALSE(text.contains("execve")) << text.toStdString();
        }
    }
}

// A point whose rows do not fit its version's tables (a column the version does not have) is
// refused before anything changes.
TEST(DbMaintenanceServer, APointWhoseRowsDoNotFitIsRefusedAndTheBookStays)
{
    CORBALT_REQUIRE_POSTGRES();
    MaintainedBook book(Backend::PostgreSQL);
    Platform::Command(book.link->Connection()).Execute("ALTER TABLE Player ADD COLUMN Smuggled INTEGER");
    const RestorePoint point = book.service->Backup({at(2024, 1, 31, 13, 0, 0), QString()});
    book.SetValue("Probe", "kept");
    try {
        book.service->Restore(point, {at(2024, 1, 31, 14, 0, 0), QString()});
        ADD_FAILURE() << "rows that do not fit were restored";
    } catch (const CorbaltError &e) {
        EXPECT_TRUE(e.Description().contains("smuggled", Qt::CaseInsensitive)) << e.Description().toStdString();
    }
    EXPECT_EQ(book.Value("Probe"), "kept");
}

// A session of another role (an administrator's psql) that the book's login cannot end stops the
// restore before anything changes, and the message names it.
TEST(DbMaintenanceServer, ASessionThatCannotBeEndedStopsTheRestoreAndIsNamed)
{
    CORBALT_REQUIRE_POSTGRES();
    MaintainedBook book(Backend::PostgreSQL);
    const std::optional<Platform::ServerLogin> admin = superuser(book.login.database);
    if (!admin)
        GTEST_SKIP() << "the cluster's folder is not known";
    const RestorePoint point = book.service->Backup({at(2024, 1, 31, 13, 0, 0), QString()});
    book.SetValue("Probe", "kept");
    Platform::Connection psql = Platform::Connection::OpenPostgreSQL(*admin, nullptr);
    Platform::Command(psql).Execute("SELECT set_config('application_name', 'psql', false)");
    try {
        book.service->Restore(point, {at(2024, 1, 31, 14, 0, 0), QString()});
        ADD_FAILURE() << "the restore ran beside a session it could not end";
    } catch (const CorbaltError &e) {
        EXPECT_EQ(e.Number(), Backup::kSessionsNotEnded);
        EXPECT_TRUE(e.Description().contains("postgres (psql)")) << e.Description().toStdString();
        EXPECT_TRUE(e.Description().contains("the book was not changed")) << e.Description().toStdString();
    }
    EXPECT_EQ(book.link->closes, 0);
    EXPECT_EQ(book.Value("Probe"), "kept");
    EXPECT_EQ(Platform::Command(psql).ExecuteScalar("SELECT 1").toInt(), 1);
    psql.Close();
}

// Between the restore's question and its Yes another computer saved work the question did not
// name: the restore refuses, naming what changed, and the book keeps it all; asked again, the
// question names it and the restore takes it.
TEST_P(DbMaintenance, ARestoreTakesOnlyTheWorkItsQuestionNamed)
{
    Platform::Connection live = book->link->Connection();
    const qint64 sam = addPlayer(live, "SAM");
    const RestorePoint point = service().Backup({at(2024, 1, 31, 13, 0, 0), QString()});
    addWager(live, sam);
    const QDateTime when(QDate(2024, 1, 31), QTime(14, 0));
    const struct
    {
        const char *what;
        std::function<void(const Platform::Connection &)> meanwhile;
        const char *named;
    } rows[] = {
        {"a wager", [sam](const Platform::Connection &other) { addWager(other, sam); },
         "the wagers saved since the restore point are now 2 (the question named 1)"},
        {"a payment",
         [sam, when](const Platform::Connection &other) {
             ASSERT_TRUE(LogPayment(other, int(sam), "Player", Currency::FromUnits(30), when));
         },
         "the cash payments since the restore point are now 1 (the question named 0)"},
        {"a player", [](const Platform::Connection &other) { addPlayer(other, "BROWN"); },
         "the players added since the restore point are now 1 (the question named 0)"},
    };
    int minute = 0;
    for (const auto &row : rows) {
        SCOPED_TRACE(row.what);
        const Backup::RestoreOutlook asked = service().Outlook(point);
        Platform::Connection other = book->OtherSession(); // the other computer, while the question stands
        row.meanwhile(other);
        other.Close();
        const auto count = [this](const char *table) {
            return Platform::Command(book->link->Connection())
                .ExecuteScalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(table)))
                .toInt();
        };
        const int wagers = count("Wager");
        const int players = count("Player");
        const int payments = count("PaymentHistory");
        try {
            service().Restore(point, {at(2024, 1, 31, 15, ++minute, 0), QString()}, &asked);
            ADD_FAILURE() << "the restore took work its question did not name";
        } catch (const CorbaltError &e) {
            EXPECT_EQ(e.Number(), Backup::kRestoreChanged);
            EXPECT_EQ(e.Description(), QStringLiteral("Since the question was asked, the book changed: %1.\r\n\r\n"
                                                      "Nothing was restored: restore again to see what the restore "
                                                      "takes now.")
                                           .arg(QLatin1String(row.named)));
        }
        EXPECT_EQ(count("Wager"), wagers);
        EXPECT_EQ(count("Player"), players);
        EXPECT_EQ(count("PaymentHistory"), payments);

        // Asked again, the question names it all, and the restore takes it.
        const Backup::RestoreOutlook again = service().Outlook(point);
        service().Restore(point, {at(2024, 1, 31, 15, ++minute, 0), QString()}, &again);
        EXPECT_EQ(count("Wager"), 0);
        EXPECT_EQ(count("Player"), 1);
        addWager(book->link->Connection(), sam);
    }
}

// A point whose players' debit/credit parts do not sum to their debits/credits is restored with
// parts that do: such a player has one part of what an older book held (none at zero), the
// others keep theirs, and the log names those mended.
TEST_P(DbMaintenance, ARestoredBooksDebitCreditPartsSumToEveryPlayersAmount)
{
    Platform::Connection live = book->link->Connection();
    const Platform::Command command(live);
    struct Row
    {
        const char *alias;
        int amount;
        QList<std::pair<const char *, int>> parts; // as the point holds them
        QList<std::pair<const char *, int>> after;
    };
    const Row rows[] = {
        {"ABE", 50, {{"O", 30}}, {{"E", 50}}},
        {"BEA", 0, {{"A", 20}}, {}},
        {"CAL", -40, {}, {{"E", -40}}},
        {"DOT", 25, {{"A", 15}, {"I", 10}}, {{"A", 15}, {"I", 10}}},
        {"EVE", -5, {{"M", -10}, {"O", 5}}, {{"M", -10}, {"O", 5}}},
    };
    for (const Row &row : rows) {
        const qint64 id = addPlayer(live, row.alias);
        // Written by hand: no save of the program leaves parts that do not sum.
        command.Execute("UPDATE Player SET OverPayment = ? WHERE PlayerID = ?",
                        QVariantList{QVariant::fromValue(Currency::FromUnits(row.amount)), id});
        for (const auto &[part, amount] : row.parts)
            command.Execute("INSERT INTO DebitCreditPart (PlayerID, Part, Amount) VALUES (?, ?, ?)",
                            QVariantList{id, QString::fromLatin1(part), QVariant::fromValue(Currency::FromUnits(amount))});
    }
    const RestorePoint point = service().Backup({at(2024, 1, 31, 13, 0, 0), QString()});

    LogCapture log;
    service().Restore(point, {at(2024, 1, 31, 14, 0, 0), QString()});

    live = book->link->Connection();
    const Platform::SqlDialect &dialect = Platform::SqlDialect::For(GetParam());
    for (const Row &row : rows) {
        SCOPED_TRACE(row.alias);
        QSqlQuery parts(live.database());
        ASSERT_TRUE(parts.prepare(QStringLiteral("SELECT D.Part, %1 FROM DebitCreditPart D INNER JOIN Player P "
                                                 "ON P.PlayerID = D.PlayerID WHERE P.Alias = ? ORDER BY D.Part")
                                      .arg(dialect.MoneyText("D.Amount"))));
        parts.addBindValue(QString::fromLatin1(row.alias));
        ASSERT_TRUE(parts.exec()) << parts.lastError().text().toStdString();
        QList<std::pair<QString, Currency>> found;
        while (parts.next())
            found.append({parts.value(0).toString(), Currency::FromText(parts.value(1).toString()).value_or(Currency())});
        QList<std::pair<QString, Currency>> expected;
        for (const auto &[part, amount] : row.after)
            expected.append({QString::fromLatin1(part), Currency::FromUnits(amount)});
        EXPECT_EQ(found, expected);
    }
    EXPECT_TRUE(log.Text().contains("Restore: the parts of the debit/credit of 3 players did not sum to it; each now "
                                    "has one part, of what an older book held: ABE, BEA, CAL"))
        << log.Text().toStdString();
}

// On the server a clerk's save while a restore runs, from the moment it begins to the moment its
// rows are in, is refused in the program's words: a restore is under way, nothing was saved. The
// restore goes through and holds nothing of it.
TEST_P(DbMaintenance, ASaveWhileARestoreRunsIsRefusedInWords)
{
    if (GetParam() != Backend::PostgreSQL)
        GTEST_SKIP() << "the server's restore; the embedded book is replaced whole under SQLite's lock";
    Platform::Connection live = book->link->Connection();
    const qint64 sam = addPlayer(live, "SAM");
    const RestorePoint point = service().Backup({at(2024, 1, 31, 13, 0, 0), QString()});
    const WriteGuard::Mark read = WriteGuard::ReadMark(live); // as the clerk's payment screen read the book
    QStringList heard;
    const auto save = [&](const Platform::Connection &clerk) {
        try {
            CPlayer payments;
            payments.SetActiveConnection(clerk);
            BookWrite write(clerk, QStringLiteral("Payment"), read);
            payments.AddPaymentHistory(int(sam), "Player", Currency::FromUnits(30), QDateTime(QDate(2024, 1, 31), QTime(14, 0)),
                                       PaymentKind::Payment, QString());
            write.Commit();
            heard << "saved";
        } catch (const CorbaltError &e) {
            heard << e.Description();
        }
    };
    Platform::Connection clerk = book->OtherSession(); // a program on another computer, its book watched
    WriteGuard::Watch(clerk, QString());
    ServerRestoreMoments::Begun(*book->serverService) = [&] { save(clerk); };
    // A program that connected while the book's tables are held (it would wait for them).
    ServerRestoreMoments::BeforeMigrations(*book->serverService) = [&] {
        Platform::Connection late = book->OtherSession();
        Platform::Command(late).Execute("SET lock_timeout = 300");
        save(late);
        late.Close();
    };

    service().Restore(point, {at(2024, 1, 31, 14, 0, 0), QString()});

    EXPECT_EQ(heard, QStringList({WriteGuard::RestoreUnderWayText(), WriteGuard::RestoreUnderWayText()}));
    EXPECT_EQ(Platform::Command(book->link->Connection()).ExecuteScalar("SELECT COUNT(*) FROM PaymentHistory").toInt(), 0);
    clerk.Close();
}

// A program that connects again and again while a server restore ends the other sessions does not
// stop it: a session that connected after the last round is ended inside the restore, and only a
// session that could not be ended is named.
TEST_P(DbMaintenance, AProgramThatKeepsConnectingDoesNotStopTheRestore)
{
    if (GetParam() != Backend::PostgreSQL)
        GTEST_SKIP() << "the server's sessions";
    book->SetValue("Probe", "before");
    const RestorePoint point = service().Backup({at(2024, 1, 31, 13, 0, 0), QString()});
    book->SetValue("Probe", "after");
    std::vector<Platform::Connection> sessions{book->OtherSession()};
    ServerRestoreMoments::SessionsEnded(*book->serverService) = [&] { sessions.push_back(book->OtherSession()); };

    service().Restore(point, {at(2024, 1, 31, 14, 0, 0), QString()});

    EXPECT_GE(sessions.size(), 4u) << "a session again after each round";
    EXPECT_EQ(book->Value("Probe"), "before");
    for (Platform::Connection &session : sessions)
        session.Close();
}

} // namespace
