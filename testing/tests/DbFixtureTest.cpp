/*
 * Checks how TestDatabase hands out PostgreSQL databases from a pool: a new one starts as the
 * template, two open ones do not share rows, and a used one is gone once the next is made. Each
 * test points the pool at a folder of its own through an environment variable, then creates
 * databases in blocks whose end closes them. Names kept from serverLogin outlive the blocks and
 * are looked up over a separate admin connection. The pool object is declared before the
 * databases, so it is destroyed after them.
 */
#include "testing/DbFixture.h"

#include "platform/recordset/Command.h"

#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <cstdlib>

using namespace Corbalt;
using Platform::Backend;
using Platform::Command;

namespace {

// A pool of test databases of this test's own, so that no other test process takes its places.
class PrivatePool
{
public:
    PrivatePool()
        : m_previous(qgetenv("CORBALT_TEST_PGPOOL"))
    {
        // The old value was read in the initialiser list, before this overwrites it.
        qputenv("CORBALT_TEST_PGPOOL", QFile::encodeName(m_folder.path()));
    }
    // Runs before the members are destroyed, so the variable no longer names the folder when
    // QTemporaryDir removes it.
    ~PrivatePool() { qputenv("CORBALT_TEST_PGPOOL", m_previous); }
    QString path() const { return m_folder.path(); }

private:
    QTemporaryDir m_folder;
    QByteArray m_previous;
};

bool databaseExists(const QString &name)
{
    Platform::Connection admin = Platform::Connection::OpenPostgreSQL(Testing::PostgresAdminLogin(), nullptr);
    bool exists = false;
    {
        // The query has a block of its own because it must be gone before the connection it uses
        // is closed.
        QSqlQuery query(admin.database());
        query.prepare(QStringLiteral("SELECT 1 FROM pg_database WHERE datname = ?"));
        query.addBindValue(name);
        exists = query.exec() && query.next();
    }
    admin.Close();
    return exists;
}

QVariant scalar(Testing::TestDatabase &db, const QString &sql, const QVariantList &values = {})
{
    return Command(db.connection()).ExecuteScalar(sql, values);
}

} // namespace

TEST(TestDatabasePool, ANewDatabaseHoldsTheTemplatesRowsOnly)
{
    CORBALT_REQUIRE_POSTGRES();
    PrivatePool pool;
    QString first;
    QVariant sport;
    {
        auto db = Testing::TestDatabase::Create(Backend::PostgreSQL);
        first = db->serverLogin().database;
        sport = scalar(*db, QStringLiteral("SELECT Sport FROM Sport ORDER BY SportID LIMIT 1"));
        // One row is added and one changed, since clearing out new rows alone would still leave
        // edits to the template's rows behind.
        Command(db->connection())
            .Execute(QStringLiteral("INSERT INTO Player (Alias) VALUES (?)"), QVariantList{QStringLiteral("left")});
        Command(db->connection())
            .Execute(QStringLiteral("UPDATE Sport SET Sport = Sport || ?"), QVariantList{QStringLiteral(" changed")});
    }
    auto db = Testing::TestDatabase::Create(Backend::PostgreSQL);
    // A different name shows that this is another database and not the first one emptied.
    EXPECT_NE(db->serverLogin().database, first);
    EXPECT_EQ(scalar(*db, QStringLiteral("SELECT COUNT(*) FROM Player")).toInt(), 0);
    EXPECT_EQ(scalar(*db, QStringLiteral("SELECT Sport FROM Sport ORDER BY SportID LIMIT 1")), sport);
    // Keys start where the template's do.
    EXPECT_EQ(scalar(*db, QStringLiteral("INSERT INTO Player (Alias) VALUES (?) RETURNING PlayerID"),
                     QVariantList{QStringLiteral("new")})
                  .toInt(),
              1);
}

TEST(TestDatabasePool, TheDatabaseOfAnEarlierTestIsDroppedByTheNextOne)
{
    CORBALT_REQUIRE_POSTGRES();
    PrivatePool pool;
    QString first, second;
    {
        auto db = Testing::TestDatabase::Create(Backend::PostgreSQL);
        first = db->serverLogin().database;
    }
    // Closing does not drop the database; that happens when the next one is made.
    EXPECT_TRUE(databaseExists(first));
    {
        auto db = Testing::TestDatabase::Create(Backend::PostgreSQL);
        second = db->serverLogin().database;
    }
    EXPECT_FALSE(databaseExists(first));
    EXPECT_TRUE(databaseExists(second));
}

TEST(TestDatabasePool, TwoDatabasesOpenAtOnceAreSeparate)
{
    CORBALT_REQUIRE_POSTGRES();
    PrivatePool pool;
    auto a = Testing::TestDatabase::Create(Backend::PostgreSQL);
    auto b = Testing::TestDatabase::Create(Backend::PostgreSQL);
    // Both objects are alive here, so the second cannot be given the place the first still holds.
    EXPECT_NE(a->serverLogin().database, b->serverLogin().database);
    Command(a->connection())
        .Execute(QStringLiteral("INSERT INTO Player (Alias) VALUES (?)"), QVariantList{QStringLiteral("a")});
    EXPECT_EQ(scalar(*b, QStringLiteral("SELECT COUNT(*) FROM Player")).toInt(), 0);
}

// A test process that dies holds no place any more; what it wrote must never reach another test.
TEST(TestDatabasePool, TheDatabaseOfATestThatDiedIsNeverUsedAgain)
{
    CORBALT_REQUIRE_POSTGRES();
    PrivatePool pool;
    {
        // A place with a fresh copy in it, which the dying test takes.
        auto db = Testing::TestDatabase::Create(Backend::PostgreSQL);
    }
    // A child process cannot hand a variable back to this one, so it leaves the name of its
    // database in a file.
    const QString nameFile = pool.path() + QStringLiteral("/died");
    // The statement runs in a child process. It closes the file by hand, because _Exit runs no
    // destructor that would write out the buffered name.
    EXPECT_EXIT(
        {
            auto db = Testing::TestDatabase::Create(Backend::PostgreSQL);
            Command(db->connection())
                .Execute(QStringLiteral("INSERT INTO Player (Alias) VALUES (?)"), QVariantList{QStringLiteral("x")});
            QFile file(nameFile);
            if (file.open(QIODevice::WriteOnly))
                file.write(db->serverLogin().database.toLatin1());
            file.close();
            std::_Exit(0); // no destructors: as a crash would leave it
        },
        ::testing::ExitedWithCode(0), "");
    QFile file(nameFile);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString died = QString::fromLatin1(file.readAll());
    // An empty name would satisfy the name checks below without testing anything.
    ASSERT_FALSE(died.isEmpty());

    {
        auto db = Testing::TestDatabase::Create(Backend::PostgreSQL);
        EXPECT_NE(db->serverLogin().database, died);
        EXPECT_EQ(scalar(*db, QStringLiteral("SELECT COUNT(*) FROM Player")).toInt(), 0);
    }
    EXPECT_FALSE(databaseExists(died));
}
