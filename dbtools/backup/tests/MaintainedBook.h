#pragma once

// A book whose backup and restore the tests exercise, on either back-end, with the program's hold
// on it stood in for by a link that counts its closes.

#include "business/datacore/CAppConfig.h"
#include "dbtools/backup/DbMaintenanceLocal.h"
#include "dbtools/backup/DbMaintenanceServer.h"
#include "dbtools/schema/Migrations.h"
#include "testing/DbFixture.h"

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QRandomGenerator>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <functional>
#include <memory>

namespace Corbalt::Testing {

class TestLink final : public Backup::ProductDatabaseLink
{
public:
    explicit TestLink(std::function<Platform::Connection()> open)
        : m_open(std::move(open))
        , m_connection(m_open())
    {
    }
    Platform::Connection Connection() const override { return m_connection; }
    void Close() override
    {
        ++closes;
        m_connection.Close();
        if (whenClosed)
            whenClosed();
    }
    void Reopen() override { m_connection = m_open(); }
    // Another connection to the same book, as another computer has.
    Platform::Connection OpenAnother() const { return m_open(); }

    int closes = 0;
    // What another computer does while a restore has let go of the program's connection.
    std::function<void()> whenClosed;

private:
    std::function<Platform::Connection()> m_open;
    Platform::Connection m_connection;
};

// The moments of a server's restore at which a test acts as another computer would.
class ServerRestoreMoments
{
public:
    // The restore holds the book: from now every save is refused.
    static std::function<void()> &Begun(Backup::ServerDbMaintenance &service) { return service.m_moments.begun; }
    // After each round of ending the other sessions, before they are listed again.
    static std::function<void()> &SessionsEnded(Backup::ServerDbMaintenance &service)
    {
        return service.m_moments.sessionsEnded;
    }
    // The point's rows are in, their migrations still to run.
    static std::function<void()> &BeforeMigrations(Backup::ServerDbMaintenance &service)
    {
        return service.m_moments.beforeMigrations;
    }
};

// SQLite: the fixture's file in its own folder, which is the data folder. PostgreSQL: a
// database made for the test on the throwaway cluster (and dropped after it), with the dumps
// in a temporary folder.
class MaintainedBook
{
public:
    explicit MaintainedBook(Platform::Backend backend, const QString &productName = QStringLiteral("Corbalt"))
        : m_backend(backend)
    {
        if (backend == Platform::Backend::SQLite) {
            m_fixture = TestDatabase::Create(backend);
            m_fixture->connection().Close(); // the link holds the program's connection
            const QString file = m_fixture->sqliteFile();
            dataFolder = QFileInfo(file).absolutePath();
            link = std::make_unique<TestLink>(
                [file] { return Platform::Connection::OpenSQLite(file, &Schema::Catalogue()); });
            service = std::make_unique<Backup::LocalDbMaintenance>(dataFolder, productName, *link);
            return;
        }
        m_admin = Platform::Connection::OpenPostgreSQL(PostgresAdminLogin(), nullptr);
        login = PostgresAdminLogin();
        login.database = QStringLiteral("corbalt_dbm_%1").arg(QRandomGenerator::system()->generate64(), 16, 16,
                                                                QLatin1Char('0'));
        // A database name cannot be bound; this one is made here from digits.
        adminExec(QStringLiteral("CREATE DATABASE ") + login.database);
        {
            Platform::Connection c = Platform::Connection::OpenPostgreSQL(login, &Schema::Catalogue());
            Schema::Migrate(c, Schema::Database::Product);
            c.Close();
        }
        const Platform::ServerLogin where = login;
        link = std::make_unique<TestLink>(
            [where] { return Platform::Connection::OpenPostgreSQL(where, &Schema::Catalogue()); });
        auto server = std::make_unique<Backup::ServerDbMaintenance>(m_dumps.path(), login, productName, *link);
        serverService = server.get();
        service = std::move(server);
    }

    ~MaintainedBook()
    {
        service.reset();
        link.reset();
        if (m_backend == Platform::Backend::PostgreSQL) {
            for (const QString &database : QStringList{login.database} + m_others) {
                QSqlQuery drop(m_admin.database());
                if (!drop.exec(QStringLiteral("DROP DATABASE IF EXISTS ") + database))
                    ADD_FAILURE() << "could not drop " << database.toStdString() << ": "
                                  << drop.lastError().text().toStdString();
            }
            m_admin.Close();
        }
    }

    // PostgreSQL: an empty database beside the book on the same cluster, dropped with it.
    Platform::ServerLogin OtherDatabase()
    {
        Platform::ServerLogin other = login;
        other.database = login.database + QStringLiteral("_%1").arg(m_others.size() + 1);
        adminExec(QStringLiteral("CREATE DATABASE ") + other.database);
        m_others << other.database;
        return other;
    }

    // A setting of the book, read and written through the settings class.
    QString Value(const QString &key) const
    {
        CAppConfig config;
        config.SetActiveConnection(link->Connection());
        return config.GetValue(key, QStringLiteral("(none)"));
    }
    void SetValue(const QString &key, const QString &value)
    {
        CAppConfig config;
        config.SetActiveConnection(link->Connection());
        config.TakeReadMark();
        ASSERT_TRUE(config.SaveValue(key, value));
    }

    // Another session on the same book, as another program would hold.
    Platform::Connection OtherSession() const
    {
        if (m_backend == Platform::Backend::SQLite)
            return Platform::Connection::OpenSQLite(m_fixture->sqliteFile(), &Schema::Catalogue());
        return Platform::Connection::OpenPostgreSQL(login, &Schema::Catalogue());
    }

    QString LiveFile() const { return m_fixture ? m_fixture->sqliteFile() : QString(); }

    QString dataFolder;
    Platform::ServerLogin login;
    std::unique_ptr<TestLink> link;
    std::unique_ptr<Backup::DbMaintenanceService> service;
    Backup::ServerDbMaintenance *serverService = nullptr; // in service, PostgreSQL only

private:
    void adminExec(const QString &sql)
    {
        QSqlQuery query(m_admin.database());
        if (!query.exec(sql))
            throw CorbaltError(0, QStringLiteral("Test"), query.lastError().text());
    }

    Platform::Backend m_backend;
    std::unique_ptr<TestDatabase> m_fixture;
    Platform::Connection m_admin;
    QTemporaryDir m_dumps;
    QStringList m_others;
};

// A test of the engine on either back-end, with its book (the PostgreSQL half needs the cluster).
class MaintainedBookTest : public ::testing::TestWithParam<Platform::Backend>
{
protected:
    void SetUp() override
    {
        if (GetParam() == Platform::Backend::PostgreSQL) {
            CORBALT_REQUIRE_POSTGRES();
        }
        book = std::make_unique<MaintainedBook>(GetParam());
    }
    void TearDown() override { book.reset(); }

    Backup::DbMaintenanceService &service() { return *book->service; }

    std::unique_ptr<MaintainedBook> book;
};

} // namespace Corbalt::Testing
