// A login to the database server that fails is told in the program's words (what happened, what
// to do, naming the server and the login), against the test cluster: a port nobody listens on, a
// wrong password in ~/.pgpass, and the same failures met by pg_dump. libpq's own text never
// reaches the message.

#include "common/CSQL.h"
#include "common/CorbaltError.h"
#include "dbtools/backup/DbMaintenanceServer.h"
#include "dbtools/schema/InstalledDatabase.h"
#include "dbtools/schema/ServerLoginFailure.h"
#include "testing/DbFixture.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Corbalt;

namespace {

// libpq's words, which the program's must not repeat.
void expectNoToolText(const QString &text)
{
    // The search is case-sensitive, so each entry has to be spelled as the tool prints it.
    // "pg_dump" is listed because the same check runs on backup errors, where the tool's name
    // could come along with its output.
    for (const char *word : {"QPSQL", "Connection refused", "Is the server running", "FATAL", "pg_dump",
                             "password authentication failed"})
        EXPECT_FALSE(text.contains(QLatin1String(word))) << text.toStdString();
}

// Passwords from a ~/.pgpass of the test's own, and none from the environment, while it lives.
class ScopedPgpass
{
public:
    // The old values are read in the initializer list, before the body changes the environment;
    // reading them later would save the test's own settings.
    explicit ScopedPgpass(const QString &line)
        : m_file(m_home.filePath(QStringLiteral("pgpass")))
        , m_password(qgetenv("PGPASSWORD"))
        , m_passfile(qgetenv("PGPASSFILE"))
    {
        QFile file(m_file);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(line.toUtf8() + '\n');
        file.close();
        // On Unix libpq ignores a password file that group or others can read, so without this the
        // wrong password would never be tried.
        file.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        // libpq prefers PGPASSWORD to the password file, so a value left from the caller's
        // environment would hide the line under test.
        qunsetenv("PGPASSWORD");
        qputenv("PGPASSFILE", QFile::encodeName(m_file));
    }
    // The body runs before the members are destroyed, so PGPASSFILE no longer names the file when
    // m_home deletes its folder.
    ~ScopedPgpass()
    {
        restore("PGPASSWORD", m_password);
        restore("PGPASSFILE", m_passfile);
    }

private:
    static void restore(const char *name, const QByteArray &value)
    {
        // A null value means the variable was not set at all; putting it back as an empty string
        // would leave a different environment for later tests.
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, value);
    }
    // Must stay declared before m_file: members are initialized in declaration order, and the path
    // is built from this folder.
    QTemporaryDir m_home;
    QString m_file;
    QByteArray m_password, m_passfile;
};

// Carries only the database and user of the login. Host, port and password go to
// OpenInstalledDatabase separately, which lets a test pair a real database with a wrong address or
// password.
Schema::InstalledDatabase productOn(const Platform::ServerLogin &login)
{
    return {Schema::Database::Product, QStringLiteral("Corbalt.db"), login.database, login.user};
}

} // namespace

TEST(ServerLoginFailure, LibpqsTextsAreReadForWhatHappened)
{
    using F = Schema::LoginFailure;
    // The last two rows mark the limits: a missing database or relation shares the words "does not
    // exist" with a missing role, yet only the role counts as a login failure.
    const struct
    {
        const char *text;
        F failure;
    } cases[] = {
        {"connection to server at \"127.0.0.1\", port 1 failed: Connection refused\n\tIs the server running on that "
         "host and accepting TCP/IP connections?\nQPSQL: Unable to connect",
         F::Unreachable},
        {"could not translate host name \"dbserver\" to address: Name or service not known", F::Unreachable},
        {"timeout expired", F::Unreachable},
        {"FATAL:  the database system is shutting down", F::Unreachable},
        {"FATAL:  password authentication failed for user \"sa\"", F::WrongPassword},
        {"fe_sendauth: no password supplied", F::NoPassword},
        {"FATAL:  no pg_hba.conf entry for host \"10.0.0.7\", user \"sa\", database \"corbalt\"", F::NotAdmitted},
        {"FATAL:  role \"sa\" does not exist", F::NoSuchRole},
        {"FATAL:  database \"corbalt\" does not exist", F::None},
        {"ERROR:  relation \"player\" does not exist", F::None},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Schema::LoginFailureOf(QString::fromUtf8(c.text)), c.failure);
    }
    EXPECT_TRUE(Schema::LoginFailureText(F::None, {}).isEmpty());
}

TEST(ServerLoginFailure, APortNobodyListensOnIsAServerThatCannotBeReached)
{
    CORBALT_REQUIRE_POSTGRES();
    Platform::ServerLogin login = Testing::PostgresAdminLogin();
    CSQL sql;
    try {
        // Only the address text gets port 1 here, so host "localhost" becomes "localhost:1";
        // login.port keeps the real port until the backup half below.
        Schema::OpenInstalledDatabase(productOn(login), QStringLiteral("%1:1").arg(login.host), login.password, true, sql);
        // Reached only if no exception came; without it a successful open would let the test pass.
        ADD_FAILURE() << "opened on a port nobody listens on";
    } catch (const Platform::DatabaseError &e) {
        EXPECT_EQ(e.kind(), Platform::DatabaseError::Kind::ConnectionLost);
        EXPECT_TRUE(e.Description().startsWith(
            QStringLiteral("The database server at %1:1 cannot be reached.\r\n\r\nCheck that the server computer is on")
                .arg(login.host)))
            << e.Description().toStdString();
        expectNoToolText(e.Description());
    }

    // pg_dump meets the same: a backup says it as plainly.
    QTemporaryDir folder;
    // DumpDatabase takes its address from the login itself, so the unused port has to be set
    // there. The expected message then names the same "host:1" as above.
    login.port = 1;
    try {
        Backup::DumpDatabase(login, folder.filePath(QStringLiteral("book.bak")), 0x80040001u, QStringLiteral("Backup"));
        ADD_FAILURE() << "dumped from a port nobody listens on";
    } catch (const CorbaltError &e) {
        EXPECT_TRUE(e.Description().startsWith(QStringLiteral("The database server at %1:1 cannot be reached.").arg(login.host)))
            << e.Description().toStdString();
        expectNoToolText(e.Description());
    }
}

TEST(ServerLoginFailure, AWrongPasswordInPgpassNamesTheLoginAndTheLine)
{
    CORBALT_REQUIRE_POSTGRES();
    const Platform::ServerLogin admin = Testing::PostgresAdminLogin();
    // The fields are host:port:database:user:password, and the * matches any database. For host
    // localhost, port 5432 and user sa the line is "localhost:5432:*:sa:not-the-password-42".
    const ScopedPgpass pgpass(QStringLiteral("%1:%2:*:%3:not-the-password-42").arg(admin.host).arg(admin.port).arg(admin.user));
    const QString address = QStringLiteral("%1:%2").arg(admin.host).arg(admin.port);
    // %1 and %2 each occur twice and are filled at every place, so the advice repeats the address
    // and login of the first sentence. <password> stays as literal text for the reader to replace.
    const QString expected =
        QStringLiteral("The server at %1 refused the login \"%2\" named in ~/.pgpass of this computer account (or "
                       "PGPASSWORD): its password is wrong.\r\n\r\nAsk the administrator for the login's password and "
                       "correct the line %1:*:%2:<password> in ~/.pgpass")
            .arg(address, admin.user);
    CSQL sql;
    try {
        // The password is left empty so that the one in the password file is used.
        Schema::OpenInstalledDatabase(productOn(admin), address, QString(), true, sql);
        ADD_FAILURE() << "a wrong password was accepted";
    } catch (const Platform::DatabaseError &e) {
        EXPECT_EQ(e.kind(), Platform::DatabaseError::Kind::AuthenticationFailed);
        EXPECT_TRUE(e.Description().startsWith(expected)) << e.Description().toStdString();
        // The message may name the login and the line to correct, but must not show the password
        // that was tried.
        EXPECT_FALSE(e.Description().contains(QStringLiteral("not-the-password-42")));
        expectNoToolText(e.Description());
    }
    QTemporaryDir folder;
    Platform::ServerLogin login = admin;
    // With the admin's own password left in, the dump could log in with it and never meet the
    // wrong line in the file.
    login.password.clear();
    try {
        Backup::DumpDatabase(login, folder.filePath(QStringLiteral("book.bak")), 0x80040001u, QStringLiteral("Backup"));
        ADD_FAILURE() << "dumped with a wrong password";
    } catch (const CorbaltError &e) {
        EXPECT_TRUE(e.Description().startsWith(expected)) << e.Description().toStdString();
        expectNoToolText(e.Description());
    }
}
