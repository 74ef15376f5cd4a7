#include "testing/DbFixture.h"

#include "dbtools/schema/Migrations.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace Corbalt::Testing {

using Platform::Backend;
using Platform::Connection;
using Platform::ServerLogin;

namespace {

// Any fixed key: serialises template creation among the test processes that ctest runs at once.
constexpr qint64 kTemplateLock = 0x436F7262616C74; // "Corbalt"

QString env(const char *name)
{
    return qEnvironmentVariable(name);
}

void exec(const Connection &connection, const QString &sql)
{
    QSqlQuery query(connection.database());
    if (!query.exec(sql))
        throw CorbaltError(Platform::kDatabaseFailure, QStringLiteral("Test database"),
                           QStringLiteral("%1: %2").arg(sql, query.lastError().text()));
}

// For the pool's own upkeep after a test, which may have left its session unable to run more.
bool tryExec(const Connection &connection, const QString &sql)
{
    QSqlQuery query(connection.database());
    return query.exec(sql);
}

bool databaseExists(const Connection &admin, const QString &name)
{
    QSqlQuery query(admin.database());
    query.prepare(QStringLiteral("SELECT 1 FROM pg_database WHERE datname = ?"));
    query.addBindValue(name);
    return query.exec() && query.next();
}

void migrateSQLite(const QString &path)
{
    Connection connection = Connection::CreateSQLite(path, &Schema::Catalogue());
    Schema::Migrate(connection, Schema::Database::Product);
    connection.Close();
}

// Holds an exclusive flock on a file for its lifetime; the kernel lets go if the process dies.
class FileLock
{
public:
    explicit FileLock(const QString &path)
    {
        m_fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (m_fd < 0 || ::flock(m_fd, LOCK_EX) != 0)
            throw CorbaltError(Platform::kDatabaseFailure, QStringLiteral("Test database"),
                               QStringLiteral("cannot lock %1: %2")
                                   .arg(path, QString::fromLocal8Bit(std::strerror(errno))));
    }
    ~FileLock()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    FileLock(const FileLock &) = delete;
    FileLock &operator=(const FileLock &) = delete;

private:
    int m_fd = -1;
};

// The migrated SQLite book every test copies. Migrating is most of a small test's cost, so where
// the runner names a folder for the run (CORBALT_TEST_TEMPLATES, set by ./check) the first test
// process makes it there for all, under a lock, named by the scripts' digest and renamed into
// place only when complete; elsewhere each process makes its own once.
QString sqliteTemplate()
{
    static QTemporaryDir ownFolder;
    static QString file;
    if (!file.isEmpty())
        return file;
    const QString shared = env("CORBALT_TEST_TEMPLATES");
    if (shared.isEmpty()) {
        const QString path = ownFolder.filePath(QStringLiteral("template.db"));
        migrateSQLite(path);
        file = path;
        return file;
    }
    if (!QDir().mkpath(shared))
        throw CorbaltError(Platform::kDatabaseFailure, QStringLiteral("Test database"),
                           QStringLiteral("cannot make the folder %1").arg(shared));
    const QString digest =
        QString::fromLatin1(Schema::MigrationsDigest(Schema::Database::Product, Backend::SQLite).left(16));
    const QString path = shared + QStringLiteral("/product-%1.db").arg(digest);
    if (!QFile::exists(path)) {
        FileLock lock(path + QStringLiteral(".lock"));
        if (!QFile::exists(path)) {
            const QString building = path + QStringLiteral(".building");
            QFile::remove(building); // left by a process that died while making it
            migrateSQLite(building);
            if (::rename(QFile::encodeName(building).constData(), QFile::encodeName(path).constData()) != 0)
                throw CorbaltError(Platform::kDatabaseFailure, QStringLiteral("Test database"),
                                   QStringLiteral("cannot rename %1").arg(building));
        }
    }
    file = path;
    return file;
}

QString schemaDigest()
{
    return QString::fromLatin1(Schema::MigrationsDigest(Schema::Database::Product, Backend::PostgreSQL).left(16));
}

// The template's name carries the scripts' digest, so a changed script never meets a stale one.
QString templateName()
{
    return QStringLiteral("corbalt_tmpl_") + schemaDigest();
}

// The migrated product schema on the cluster, made once by whichever test process comes first. It
// is built under another name and renamed when complete, so a process that dies while building it
// leaves no half-made template behind.
void ensureTemplate(const Connection &admin)
{
    const QString name = templateName();
    if (databaseExists(admin, name))
        return;
    exec(admin, QStringLiteral("SELECT pg_advisory_lock(%1)").arg(kTemplateLock));
    try {
        if (!databaseExists(admin, name)) {
            const QString building = name + QStringLiteral("_new");
            if (databaseExists(admin, building))
                exec(admin, QStringLiteral("DROP DATABASE %1").arg(building));
            exec(admin, QStringLiteral("CREATE DATABASE %1").arg(building));
            ServerLogin login = PostgresAdminLogin();
            login.database = building;
            Connection connection = Connection::OpenPostgreSQL(login, &Schema::Catalogue());
            Schema::Migrate(connection, Schema::Database::Product);
            connection.Close();
            exec(admin, QStringLiteral("ALTER DATABASE %1 RENAME TO %2").arg(building, name));
        }
    } catch (...) {
        exec(admin, QStringLiteral("SELECT pg_advisory_unlock(%1)").arg(kTemplateLock));
        throw;
    }
    exec(admin, QStringLiteral("SELECT pg_advisory_unlock(%1)").arg(kTemplateLock));
}

// A copy of the template. PostgreSQL 15 copies block by block through the WAL unless told
// otherwise; for a template this small the file copy of older servers is several times faster
// (its checkpoints cost little on a test cluster, which writes without fsync).
void createFromTemplate(const Connection &session, const QString &name)
{
    static int serverVersion = 0;
    if (serverVersion == 0) {
        QSqlQuery query(session.database());
        if (query.exec(QStringLiteral("SELECT current_setting('server_version_num')::int")) && query.next())
            serverVersion = query.value(0).toInt();
    }
    exec(session, QStringLiteral("CREATE DATABASE %1 TEMPLATE %2%3")
                      .arg(name, templateName(),
                           serverVersion >= 150000 ? QStringLiteral(" STRATEGY FILE_COPY") : QString()));
}

QString newDatabaseName()
{
    quint64 token = QRandomGenerator::system()->generate64();
    return QStringLiteral("corbalt_t_%1").arg(token, 16, 16, QLatin1Char('0'));
}

// Names read back from a slot file reach SQL text (a database name cannot be bound), so only the
// form the fixture writes is taken.
bool isDatabaseName(const QString &name)
{
    static const QRegularExpression form(QStringLiteral("^corbalt_t_[0-9a-f]{16}$"));
    return form.match(name).hasMatch();
}

} // namespace

// One place in the pool of PostgreSQL test databases. Making a database from the template and
// dropping it each take a connection to another database besides the test's own, and connecting
// is the dearest step of all; so a test leaves behind, through its own session, a fresh copy of
// the template for the next test of its place, and drops the database of the test before it.
// A test thus connects once: to the fresh copy its place holds. Places are files locked with
// flock for as long as a test database lives (the kernel lets go when a process dies); each
// records the fresh copy and the databases still to drop. A name is taken out of "fresh" before
// it is used, so a test that dies leaves its database to be dropped, never to be used again.
struct TestDatabase::PoolSlot
{
    int fd = -1;
    QString fresh;
    QStringList used;

    ~PoolSlot()
    {
        if (fd >= 0)
            ::close(fd); // lets go of the lock
    }

    // The folder of the places of one cluster, login and schema: CORBALT_TEST_PGPOOL (which
    // ./check points into its throwaway cluster's folder), else the temporary folder.
    static QString folder()
    {
        QString base = env("CORBALT_TEST_PGPOOL");
        if (base.isEmpty())
            base = QDir::tempPath() + QStringLiteral("/corbalt-test-pool-%1").arg(::getuid());
        const ServerLogin login = PostgresAdminLogin();
        QString key = QStringLiteral("%1-%2-%3-%4").arg(login.host).arg(login.port).arg(login.user, schemaDigest());
        key.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9._-]")), QStringLiteral("_"));
        return base + QLatin1Char('/') + key;
    }

    // The first place no other test holds.
    static std::unique_ptr<PoolSlot> Claim()
    {
        const QString dir = folder();
        if (!QDir().mkpath(dir))
            throw CorbaltError(Platform::kDatabaseFailure, QStringLiteral("Test database"),
                               QStringLiteral("cannot make the folder %1").arg(dir));
        for (int place = 1;; ++place) {
            const QByteArray file = QFile::encodeName(dir + QStringLiteral("/slot-%1").arg(place));
            const int fd = ::open(file.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
            if (fd < 0)
                throw CorbaltError(Platform::kDatabaseFailure, QStringLiteral("Test database"),
                                   QStringLiteral("cannot open %1").arg(QFile::decodeName(file)));
            if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
                const int error = errno;
                ::close(fd);
                if (error == EWOULDBLOCK)
                    continue; // another test holds it
                throw CorbaltError(Platform::kDatabaseFailure, QStringLiteral("Test database"),
                                   QStringLiteral("cannot lock %1: %2")
                                       .arg(QFile::decodeName(file), QString::fromLocal8Bit(std::strerror(error))));
            }
            auto slot = std::make_unique<PoolSlot>();
            slot->fd = fd;
            slot->read();
            return slot;
        }
    }

    void read()
    {
        QByteArray text;
        char buffer[4096];
        ssize_t n;
        off_t offset = 0;
        while ((n = ::pread(fd, buffer, sizeof buffer, offset)) > 0) {
            text.append(buffer, n);
            offset += n;
        }
        for (const QByteArray &line : text.split('\n')) {
            const QString name = QString::fromLatin1(line.mid(line.indexOf(' ') + 1)).trimmed();
            if (!isDatabaseName(name))
                continue;
            if (line.startsWith("fresh "))
                fresh = name;
            else if (line.startsWith("used ") && !used.contains(name))
                used << name;
        }
    }

    void write() const
    {
        QByteArray text;
        if (!fresh.isEmpty())
            text += "fresh " + fresh.toLatin1() + '\n';
        for (const QString &name : used)
            text += "used " + name.toLatin1() + '\n';
        if (::ftruncate(fd, 0) != 0 || ::pwrite(fd, text.constData(), text.size(), 0) != text.size())
            throw CorbaltError(Platform::kDatabaseFailure, QStringLiteral("Test database"),
                               QStringLiteral("cannot write a test database pool file"));
    }
};

bool PostgresConfigured()
{
    return !env("CORBALT_TEST_PGHOST").isEmpty() && !env("CORBALT_TEST_PGPORT").isEmpty();
}

ServerLogin PostgresAdminLogin()
{
    ServerLogin login;
    login.host = env("CORBALT_TEST_PGHOST");
    login.port = env("CORBALT_TEST_PGPORT").toInt();
    login.user = env("CORBALT_TEST_PGUSER");
    login.password = env("CORBALT_TEST_PGPASSWORD");
    login.database = QStringLiteral("postgres");
    return login;
}

TestDatabase::TestDatabase() = default;

std::unique_ptr<TestDatabase> TestDatabase::Create(Backend backend)
{
    std::unique_ptr<TestDatabase> db(new TestDatabase);
    db->m_backend = backend;
    if (backend == Backend::SQLite) {
        db->m_folder = std::make_unique<QTemporaryDir>();
        db->m_sqliteFile = db->m_folder->filePath(QStringLiteral("Corbalt.db"));
        if (!QFile::copy(sqliteTemplate(), db->m_sqliteFile))
            throw CorbaltError(Platform::kDatabaseFailure, QStringLiteral("Test database"),
                               QStringLiteral("cannot copy the SQLite template"));
        QFile::setPermissions(db->m_sqliteFile, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        db->m_connection = Connection::OpenSQLite(db->m_sqliteFile, &Schema::Catalogue());
        return db;
    }

    db->m_slot = PoolSlot::Claim();
    PoolSlot &slot = *db->m_slot;
    db->m_login = PostgresAdminLogin();
    if (!slot.fresh.isEmpty()) {
        db->m_login.database = slot.fresh;
        slot.used << slot.fresh;
        slot.fresh.clear();
        slot.write();
        try {
            db->m_connection = Connection::OpenPostgreSQL(db->m_login, &Schema::Catalogue());
            return db;
        } catch (const Platform::DatabaseError &e) {
            // A cluster made anew since (same address): the copy is gone with the old one.
            if (e.kind() != Platform::DatabaseError::Kind::DatabaseMissing)
                throw;
        }
    }
    // The first test of a place, or one after a test that could not leave a copy: make one.
    db->m_login.database = newDatabaseName();
    slot.used << db->m_login.database;
    slot.write();
    {
        Connection admin = Connection::OpenPostgreSQL(PostgresAdminLogin(), nullptr);
        ensureTemplate(admin);
        createFromTemplate(admin, db->m_login.database);
        admin.Close();
    }
    db->m_connection = Connection::OpenPostgreSQL(db->m_login, &Schema::Catalogue());
    return db;
}

TestDatabase::~TestDatabase()
{
    if (m_backend == Backend::PostgreSQL && m_slot) {
        try {
            leaveFreshCopy();
        } catch (const CorbaltError &e) {
            ADD_FAILURE() << "keeping the test database pool failed: " << e.what();
        }
    }
    m_connection.Close();
}

void TestDatabase::leaveFreshCopy()
{
    PoolSlot &slot = *m_slot;
    if (m_connection.IsOpen()) {
        // The databases of earlier tests of this place: their sessions ended with their tests.
        // Without FORCE: a role that is no superuser may not end the server's autovacuum
        // worker, which FORCE would try; a plain drop stops that worker itself. One that
        // cannot go yet stays listed for the next test.
        QStringList left;
        tryExec(m_connection, QStringLiteral("SET client_min_messages TO warning")); // no "does not exist" notes
        for (const QString &name : std::as_const(slot.used)) {
            if (name != m_login.database &&
                !tryExec(m_connection, QStringLiteral("DROP DATABASE IF EXISTS %1").arg(name)))
                left << name;
        }
        left << m_login.database;
        const QString next = newDatabaseName();
        slot.used = left;
        slot.used << next; // listed first, so a test that dies here leaves it to be dropped
        slot.write();
        try {
            // Fails where the test left its session inside a transaction or the template went:
            // the next test then makes its own.
            createFromTemplate(m_connection, next);
            slot.used.removeAll(next);
            slot.fresh = next;
        } catch (const CorbaltError &) {
        }
    }
    m_connection.Close();
    slot.write();
    m_slot.reset();
}

bool InCI()
{
    return !env("CI").isEmpty();
}

void BackendTest::SetUp()
{
    if (GetParam() == Backend::PostgreSQL)
        CORBALT_REQUIRE_POSTGRES();
    m_database = TestDatabase::Create(GetParam());
}

void BackendTest::TearDown()
{
    m_book.reset();
    m_database.reset();
}

SmallBook &BackendTest::book()
{
    if (!m_book)
        m_book = std::make_unique<SmallBook>(db());
    return *m_book;
}

void EmptyDatabaseTest::SetUp()
{
    if (GetParam() == Backend::SQLite) {
        m_connection = Connection::CreateSQLite(m_folder.filePath(QStringLiteral("Corbalt.db")), &Schema::Catalogue());
        return;
    }
    CORBALT_REQUIRE_POSTGRES();
    // Named by process and count: the test programs of a run share the cluster.
    static int counter = 0;
    m_login = PostgresAdminLogin();
    m_login.database = QStringLiteral("corbalt_e_%1_%2").arg(QCoreApplication::applicationPid()).arg(++counter);
    Connection admin = Connection::OpenPostgreSQL(PostgresAdminLogin(), nullptr);
    exec(admin, QStringLiteral("CREATE DATABASE %1").arg(m_login.database));
    admin.Close();
    m_connection = Connection::OpenPostgreSQL(m_login, &Schema::Catalogue());
}

void EmptyDatabaseTest::TearDown()
{
    m_connection.Close();
    if (m_login.database.isEmpty())
        return;
    Connection admin = Connection::OpenPostgreSQL(PostgresAdminLogin(), nullptr);
    exec(admin, QStringLiteral("DROP DATABASE IF EXISTS %1").arg(m_login.database));
    admin.Close();
}

const Platform::SchemaCatalogue &BackendTest::catalogue()
{
    return Schema::Catalogue();
}

Platform::Connection BackendTest::otherConnection()
{
    return backend() == Backend::SQLite ? Platform::Connection::OpenSQLite(database().sqliteFile(), &catalogue())
                                        : Platform::Connection::OpenPostgreSQL(database().serverLogin(), &catalogue());
}

std::function<Platform::Connection()> BackendTest::connectionOpener()
{
    const bool sqlite = backend() == Backend::SQLite;
    const QString file = sqlite ? database().sqliteFile() : QString();
    const Platform::ServerLogin login = sqlite ? Platform::ServerLogin() : database().serverLogin();
    const Platform::SchemaCatalogue *schema = &catalogue();
    return [sqlite, file, login, schema] {
        return sqlite ? Platform::Connection::OpenSQLite(file, schema) : Platform::Connection::OpenPostgreSQL(login, schema);
    };
}

std::string BackendParamName(const ::testing::TestParamInfo<Backend> &info)
{
    return Platform::BackendName(info.param).toStdString();
}

bool DamageTablePage(const QString &file, const QString &table)
{
    qint64 page = 0;
    qint64 pageSize = 0;
    {
        Platform::Connection connection = Platform::Connection::OpenSQLite(file, nullptr);
        QSqlQuery query(connection.database());
        query.prepare(QStringLiteral("SELECT rootpage, (SELECT page_size FROM pragma_page_size()) FROM sqlite_master "
                                     "WHERE name = ?"));
        query.addBindValue(table);
        if (query.exec() && query.next()) {
            page = query.value(0).toLongLong();
            pageSize = query.value(1).toLongLong();
        }
        query.finish();
        connection.Close();
    }
    QFile f(file);
    if (page < 2 || !f.open(QIODevice::ReadWrite) || !f.seek((page - 1) * pageSize)
        || f.write(QByteArray(static_cast<int>(pageSize), '\xA5')) != pageSize) {
        ADD_FAILURE() << "the page of " << table.toStdString() << " in " << file.toStdString() << " was not overwritten";
        return false;
    }
    return true;
}

} // namespace Corbalt::Testing
