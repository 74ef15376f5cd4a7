#pragma once

#include "platform/recordset/Connection.h"
#include "platform/recordset/SchemaCatalogue.h"
#include "testing/SmallBook.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <functional>
#include <memory>
#include <ostream>

namespace Corbalt::Platform {
// Test names and messages show the back-end by name.
inline void PrintTo(Backend backend, std::ostream *os) { *os << BackendName(backend).toStdString(); }
} // namespace Corbalt::Platform

namespace Corbalt::Testing {

// A fresh product database with the current schema, on either back-end: an SQLite file in a
// temporary folder, or on the throwaway PostgreSQL cluster a database copied from a template
// database and never used before (see PoolSlot in DbFixture.cpp: each test connects once).
class TestDatabase
{
public:
    ~TestDatabase();
    TestDatabase(const TestDatabase &) = delete;
    TestDatabase &operator=(const TestDatabase &) = delete;

    static std::unique_ptr<TestDatabase> Create(Platform::Backend backend);

    Platform::Connection &connection() { return m_connection; }
    Platform::Backend backend() const { return m_backend; }
    // For SQLite the file, for PostgreSQL the login of the test database.
    QString sqliteFile() const { return m_sqliteFile; }
    Platform::ServerLogin serverLogin() const { return m_login; }

private:
    struct PoolSlot;
    TestDatabase();
    void leaveFreshCopy();

    Platform::Backend m_backend = Platform::Backend::SQLite;
    Platform::Connection m_connection;
    std::unique_ptr<QTemporaryDir> m_folder;
    QString m_sqliteFile;
    Platform::ServerLogin m_login;
    std::unique_ptr<PoolSlot> m_slot;
};

// The throwaway cluster that ./check starts, from CORBALT_TEST_PGHOST/PORT/USER/PASSWORD.
bool PostgresConfigured();
Platform::ServerLogin PostgresAdminLogin(); // database "postgres"

// Parameterized base of the tests that run once per back-end. Outside CI a missing cluster skips
// the PostgreSQL half with a note; in CI it fails.
class BackendTest : public ::testing::TestWithParam<Platform::Backend>
{
protected:
    void SetUp() override;
    void TearDown() override;

    Platform::Connection &db() { return m_database->connection(); }
    const Platform::SchemaCatalogue &catalogue();
    Platform::Backend backend() const { return GetParam(); }
    TestDatabase &database() { return *m_database; }
    // A connection of its own to the test's database, as a second computer holds one.
    Platform::Connection otherConnection();
    // The same as a function that any thread may call (a second computer on a thread of its own).
    std::function<Platform::Connection()> connectionOpener();
    // The test's rows, written into its database (see SmallBook.h).
    SmallBook &book();

private:
    std::unique_ptr<TestDatabase> m_database;
    std::unique_ptr<SmallBook> m_book;
};

// Parameterized base of the tests that start from a database of either back-end before any
// migration (the scripts and upgrades themselves): an SQLite file in a temporary folder, or a new
// database on the test cluster, dropped after the test.
class EmptyDatabaseTest : public ::testing::TestWithParam<Platform::Backend>
{
protected:
    void SetUp() override;
    void TearDown() override;

    Platform::Connection &db() { return m_connection; }
    Platform::Backend backend() const { return GetParam(); }

private:
    QTemporaryDir m_folder;
    Platform::ServerLogin m_login;
    Platform::Connection m_connection;
};

bool InCI();

std::string BackendParamName(const ::testing::TestParamInfo<Platform::Backend> &info);

// Overwrites the first page of a table's rows in a closed SQLite file, as a failing disk might:
// PRAGMA quick_check then finds the file damaged. Returns false (with a failure) when it cannot.
bool DamageTablePage(const QString &file, const QString &table);

} // namespace Corbalt::Testing

#define CORBALT_INSTANTIATE_BACKENDS(Suite)                                                                  \
    INSTANTIATE_TEST_SUITE_P(Backends, Suite,                                                                \
                             ::testing::Values(::Corbalt::Platform::Backend::SQLite,                         \
                                               ::Corbalt::Platform::Backend::PostgreSQL),                    \
                             ::Corbalt::Testing::BackendParamName)

// Skips (outside CI) or fails (in CI) the current test when no PostgreSQL cluster is configured.
#define CORBALT_REQUIRE_POSTGRES()                                                                           \
    do {                                                                                                     \
        if (!::Corbalt::Testing::PostgresConfigured()) {                                                     \
            if (::Corbalt::Testing::InCI())                                                                  \
                FAIL() << "no PostgreSQL test cluster configured; CI runs both back-ends";                   \
            GTEST_SKIP() << "no PostgreSQL test cluster configured (./check starts one); skipped";           \
        }                                                                                                    \
    } while (false)
