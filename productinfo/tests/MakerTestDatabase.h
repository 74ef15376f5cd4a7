#pragma once

// A maker's database of its own for a test, on either back-end, and the way CQZV reaches it.

#include "dbtools/install/Installer.h"
#include "dbtools/schema/Migrations.h"
#include "platform/recordset/Command.h"
#include "productinfo/CQZV.h"
#include "testing/DbFixture.h"

#include <QCoreApplication>
#include <QSettings>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QThread>

#include <atomic>
#include <memory>

namespace Corbalt::Testing {

class MakerTestDatabase
{
public:
    // SQLite: <temporary folder>/QZV.db as the installer makes it. PostgreSQL: a database of its
    // own on the test cluster, with the settings of the server login and the maker's database
    // name pointed at it (each test runs in a process of its own, with settings of its own).
    explicit MakerTestDatabase(Platform::Backend backend)
        : m_backend(backend)
    {
        if (backend == Platform::Backend::SQLite) {
            const QString file = m_folder.filePath(QStringLiteral("QZV.db"));
            Install::InstallLocal(file, Schema::Database::Maker);
            m_connection = Platform::Connection::OpenSQLite(file, &Schema::MakerCatalogue());
            return;
        }
        static std::atomic<int> counter{0};
        m_login = PostgresAdminLogin();
        m_login.database =
            QStringLiteral("corbalt_qzv_%1_%2").arg(QCoreApplication::applicationPid()).arg(++counter);
        admin(QStringLiteral("CREATE DATABASE %1").arg(m_login.database));
        m_connection = Platform::Connection::OpenPostgreSQL(m_login, &Schema::MakerCatalogue());
        Schema::Migrate(m_connection, Schema::Database::Maker);
        QSettings().setValue(QStringLiteral("Database/ServerLogin"), m_login.user);
        QSettings().setValue(QStringLiteral("Database/MakerDatabase"), m_login.database);
    }

    ~MakerTestDatabase()
    {
        m_connection.Close();
        if (m_backend == Platform::Backend::PostgreSQL) {
            QSettings().remove(QStringLiteral("Database"));
            // A server's own worker (autovacuum on a busy machine) may hold the database for a
            // moment, and no test login may end it: it is waited for.
            const QString drop = QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(m_login.database);
            for (int attempt = 1; attempt <= 20 && !admin(drop, attempt == 20); ++attempt)
                QThread::msleep(250);
        }
    }

    Platform::Connection &connection() { return m_connection; }
    bool clientServer() const { return m_backend == Platform::Backend::PostgreSQL; }
    QString dataSource() const
    {
        return clientServer() ? QStringLiteral("%1:%2").arg(m_login.host).arg(m_login.port)
                              : m_folder.path() + QLatin1Char('/');
    }
    // The embedded file has no password; on the server the test login's, as an argument.
    QString password() const { return clientServer() ? m_login.password : QString(); }

    void Open(CQZV &qzv) const { qzv.OpenConnection(dataSource(), password(), clientServer()); }

    // A statement of the test's own set-up, with bound values.
    void Exec(const QString &sql, const QVariantList &params = {})
    {
        Platform::Command(m_connection).Execute(sql, params);
    }

private:
    // Whether the statement ran; a failure counts as the test's only when reported.
    static bool admin(const QString &sql, bool report = true)
    {
        Platform::Connection server = Platform::Connection::OpenPostgreSQL(PostgresAdminLogin(), nullptr);
        bool ran = false;
        {
            QSqlQuery query(server.database());
            ran = query.exec(sql);
            if (!ran && report)
                ADD_FAILURE() << sql.toStdString() << ": " << query.lastError().text().toStdString();
        }
        server.Close();
        return ran;
    }

    Platform::Backend m_backend;
    QTemporaryDir m_folder;
    Platform::ServerLogin m_login;
    Platform::Connection m_connection;
};

// Tests that run once per back-end on a maker's database of their own.
class MakerTest : public ::testing::TestWithParam<Platform::Backend>
{
protected:
    void SetUp() override
    {
        if (GetParam() == Platform::Backend::PostgreSQL)
            CORBALT_REQUIRE_POSTGRES();
        m_maker = std::make_unique<MakerTestDatabase>(GetParam());
    }
    void TearDown() override { m_maker.reset(); }

    MakerTestDatabase &maker() { return *m_maker; }

private:
    std::unique_ptr<MakerTestDatabase> m_maker;
};

} // namespace Corbalt::Testing
