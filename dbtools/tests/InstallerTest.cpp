/*
 * Checks what installing the two databases of a local tree, or of a PostgreSQL server, creates,
 * refuses, waits for or leaves alone. Most cases call the install functions in this process; the
 * case of two installers at once and the cases of the mode option start the installer program and
 * judge it by its exit code and output. Each case that makes local files has a temporary directory
 * of its own, so cases can run in any order. Helpers read bytes, schema version, left-over files
 * and installation mode back from the database itself, so a check need not rest on the installer's
 * own report.
 */
#include "dbtools/install/Installer.h"
#include "testing/DbFixture.h"

#include "testing/DbFixture.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSqlQuery>
#include <QTemporaryDir>

using namespace Corbalt;

TEST(Installer, CreatesBothDatabasesOfATreeAndLeavesThemOnASecondRun)
{
    QTemporaryDir root;
    const Install::LocalTree tree{root.path()};
    const Install::Outcome maker = Install::InstallLocal(tree.MakerDatabaseFile(), Schema::Database::Maker);
    const Install::Outcome product = Install::InstallLocal(tree.ProductDatabaseFile(), Schema::Database::Product);
    EXPECT_TRUE(maker.created);
    EXPECT_TRUE(product.created);
    EXPECT_EQ(product.toVersion, Schema::LatestVersion(Schema::Database::Product));
    // The paths are spelled out instead of taken from the tree, so a changed layout fails here
    // even when the installer and LocalTree still agree with each other.
    EXPECT_TRUE(QFile::exists(root.filePath(QStringLiteral("Corbalt/Data/Corbalt.db"))));
    EXPECT_TRUE(QFile::exists(root.filePath(QStringLiteral("Data/QZV.db"))));

    // With nothing left to migrate, the version found and the version reached are the same, which
    // is what tells this run from an upgrade.
    const Install::Outcome again = Install::InstallLocal(tree.ProductDatabaseFile(), Schema::Database::Product);
    EXPECT_FALSE(again.created);
    EXPECT_EQ(again.fromVersion, again.toVersion);
    EXPECT_TRUE(Install::Describe(again).contains(QStringLiteral("up to date")));
}

TEST(Installer, LeavesAFileThatIsNoDatabaseUntouched)
{
    QTemporaryDir root;
    const QString file = root.filePath(QStringLiteral("Corbalt.db"));
    const QByteArray garbage("this is a letter, not a database\n");
    {
        // The inner block closes the file, so the bytes are flushed to disk before the installer
        // opens it.
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(garbage);
    }
    EXPECT_THROW(Install::InstallLocal(file, Schema::Database::Product), CorbaltError);
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), garbage);
}

// The file here is a sound database at its own schema, so a version number alone would not give it
// away; the install must throw instead of running the product's scripts on the maker's tables.
TEST(Installer, ProductDatabaseOfTheMakerIsRefused)
{
    QTemporaryDir root;
    const Install::LocalTree tree{root.path()};
    Install::InstallLocal(tree.MakerDatabaseFile(), Schema::Database::Maker);
    EXPECT_THROW(Install::InstallLocal(tree.MakerDatabaseFile(), Schema::Database::Product), CorbaltError);
}

namespace {

// A file that cannot be opened gives the same empty array as an empty file, so compare the result
// only for files known to hold data.
QByteArray contents(const QString &file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// QFile does not create missing folders, hence the mkpath first. The function returns void because
// ASSERT_TRUE needs that; a failed assertion leaves this helper but not the test that called it.
void write(const QString &file, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(file).absolutePath());
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// What a stopped installer may have left beside a database file.
QStringList leftovers(const QString &file)
{
    const QFileInfo info(file);
    // The trailing wildcard covers both the varying part of a temporary name and whatever SQLite
    // adds to it, such as "-journal". A folder that does not exist gives an empty list.
    return info.absoluteDir().entryList({info.fileName() + QLatin1String(Install::kTemporarySuffix) + QLatin1Char('*')},
                                        QDir::Files | QDir::Hidden);
}

// Opens the file anew, so the version comes from what was stored and not from an Outcome.
int versionOf(const QString &file)
{
    Platform::Connection connection = Platform::Connection::OpenSQLite(file, nullptr);
    const int version = Schema::CurrentVersion(connection);
    connection.Close();
    return version;
}

} // namespace

// Two installers started together on one new tree: one creates each database, the other waits
// for it and finds it up to date; nothing is deleted or left half-made.
TEST(Installer, TwoInstallersOnOneNewTreeEndWithBothDatabases)
{
    QTemporaryDir root;
    QProcess installers[2];
    // Both processes are started before either is waited for; waiting inside this loop would run
    // them one after the other and test nothing about the lock.
    for (QProcess &installer : installers)
        installer.start(QStringLiteral(CORBALT_INSTALLER_PROGRAM), {QStringLiteral("--local"), root.path()});
    QString output;
    for (QProcess &installer : installers) {
        ASSERT_TRUE(installer.waitForFinished(120000));
        EXPECT_EQ(installer.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(installer.exitCode(), 0) << installer.readAllStandardError().toStdString();
        // The outputs are joined because either process may win, and not necessarily the same one
        // for both databases.
        output += QString::fromLocal8Bit(installer.readAllStandardOutput());
    }
    const Install::LocalTree tree{root.path()};
    for (const QString &file : {tree.MakerDatabaseFile(), tree.ProductDatabaseFile()}) {
        SCOPED_TRACE(file.toStdString());
        const QString name = QDir::toNativeSeparators(file);
        // One "created" and one "up to date" for each file, over both outputs, means the second
        // process accepted the first one's work; two of "created" would mean the database was made
        // twice.
        EXPECT_EQ(output.count(name + QStringLiteral(": created")), 1) << output.toStdString();
        EXPECT_EQ(output.count(name + QStringLiteral(": up to date")), 1) << output.toStdString();
        EXPECT_TRUE(leftovers(file).isEmpty());
    }
    EXPECT_EQ(versionOf(tree.ProductDatabaseFile()), Schema::LatestVersion(Schema::Database::Product));
    EXPECT_EQ(versionOf(tree.MakerDatabaseFile()), Schema::LatestVersion(Schema::Database::Maker));
}

// An installer that finds the tree's lock taken waits for it, and past its time says so and
// creates nothing.
TEST(Installer, AnotherInstallerAtWorkIsRefusedAfterTheWait)
{
    QTemporaryDir root;
    const Install::LocalTree tree{root.path()};
    QLockFile other(tree.LockFile());
    // A second QLockFile on the same path is refused even within one process, so this object can
    // play the other installer.
    ASSERT_TRUE(other.tryLock(0));
    try {
        // A wait of zero makes the refusal come at once instead of holding up the test.
        Install::InstallTree(tree, std::chrono::milliseconds(0));
        FAIL() << "the installer went on beside another";
    } catch (const CorbaltError &e) {
        EXPECT_EQ(e.Number(), Schema::kInstallerBusy);
        EXPECT_TRUE(e.Description().startsWith(QStringLiteral("Another installer is at work on"))) << e.what();
    }
    EXPECT_FALSE(QFile::exists(tree.ProductDatabaseFile()));
    other.unlock();
    // The same call goes through once the lock is free, so the lock was the only obstacle. It
    // returns three outcomes; the tests below take the one at index 1 for the product database.
    EXPECT_EQ(Install::InstallTree(tree, std::chrono::milliseconds(0)).size(), 3);
}

// A database an installer was stopped while creating never had the file's own name; the next
// installer clears it away and creates the database.
TEST(Installer, ALeftOverOfAStoppedInstallerIsCleared)
{
    QTemporaryDir root;
    const Install::LocalTree tree{root.path()};
    const QString leftover = tree.ProductDatabaseFile() + QLatin1String(Install::kTemporarySuffix) + QStringLiteral("Ab12Cd");
    write(leftover, QByteArray(5000, 'x'));
    // SQLite names a rollback journal after its database file plus "-journal", so a stopped
    // creation can leave two files, and both have to go.
    write(leftover + QStringLiteral("-journal"), QByteArray(512, 'y'));
    const QList<Install::Outcome> outcomes = Install::InstallTree(tree, std::chrono::milliseconds(0));
    // Asserted, not expected, because the next line reads index 1 and a shorter list would be read
    // out of bounds.
    ASSERT_EQ(outcomes.size(), 3);
    EXPECT_TRUE(outcomes[1].created);
    EXPECT_TRUE(leftovers(tree.ProductDatabaseFile()).isEmpty());
    EXPECT_EQ(versionOf(tree.ProductDatabaseFile()), Schema::LatestVersion(Schema::Database::Product));
}

// An up-to-date database is only looked at: a file that may not be written passes, and not a
// byte of it changes.
TEST(Installer, AnUpToDateDatabaseIsNotWritten)
{
    QTemporaryDir root;
    const Install::LocalTree tree{root.path()};
    Install::InstallTree(tree, std::chrono::milliseconds(0));
    const QString file = tree.ProductDatabaseFile();
    // Bytes and time are taken after the first run, so they describe the finished database that
    // the second run must not touch.
    const QByteArray before = contents(file);
    const QDateTime modified = QFileInfo(file).lastModified();
    // Without write permission, a run that needs to write fails instead of slipping through with a
    // harmless change.
    ASSERT_TRUE(QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther));

    const QList<Install::Outcome> outcomes = Install::InstallTree(tree, std::chrono::milliseconds(0));
    ASSERT_EQ(outcomes.size(), 3);
    EXPECT_FALSE(outcomes[1].created);
    EXPECT_TRUE(Install::Describe(outcomes[1]).contains(QStringLiteral("up to date")));
    EXPECT_EQ(contents(file), before);
    EXPECT_EQ(QFileInfo(file).lastModified(), modified);
    EXPECT_FALSE(QFile::exists(file + QStringLiteral("-journal")));
    // Write permission is given back so that the temporary directory can delete the file; Windows
    // refuses to delete a read-only one.
    QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

// A damaged database is reported as such before anything is migrated or declared sound, and the
// file stays as it was.
TEST(Installer, ADamagedDatabaseIsReportedAndLeftAsItIs)
{
    QTemporaryDir root;
    const QString file = root.filePath(QStringLiteral("Corbalt.db"));
    Install::InstallLocal(file, Schema::Database::Product);
    // The page of a table's rows, overwritten as a failing disk might.
    ASSERT_TRUE(Testing::DamageTablePage(file, QStringLiteral("Week")));
    // Read after the damage, since the file must keep even its broken bytes: an attempted repair
    // would show as a difference.
    const QByteArray damaged = contents(file);
    try {
        Install::InstallLocal(file, Schema::Database::Product);
        FAIL() << "a damaged database was declared sound";
    } catch (const CorbaltError &e) {
        EXPECT_EQ(e.Number(), Schema::kDatabaseDamaged);
        EXPECT_TRUE(e.Description().contains(QStringLiteral("is damaged"))) << e.what();
    }
    EXPECT_EQ(contents(file), damaged);
}

namespace {

// The exit code stays -1 when the program does not start, runs out of time or crashes, so such a
// run matches neither the expected 0 nor the expected 2.
struct InstallerRun
{
    int exitCode = -1;
    QString output;
};

InstallerRun runInstaller(const QStringList &arguments, const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment())
{
    QProcess installer;
    // The environment has to be set before start(); a running process keeps the one it was given.
    installer.setProcessEnvironment(environment);
    installer.start(QStringLiteral(CORBALT_INSTALLER_PROGRAM), arguments);
    InstallerRun run;
    if (installer.waitForFinished(120000) && installer.exitStatus() == QProcess::NormalExit)
        run.exitCode = installer.exitCode();
    // Standard output comes first and standard error after it, whatever order they were written
    // in, so search the text for phrases and do not rely on their order.
    run.output = QString::fromLocal8Bit(installer.readAllStandardOutput() + installer.readAllStandardError());
    return run;
}

// Joins the values of all matching rows, so comparing with one name also proves there is exactly
// one row: a duplicate would read "SingleUser|SingleUser", and a missing row gives an empty
// string.
QString modeOf(const Platform::Connection &book)
{
    QSqlQuery query(book.database());
    // The quoted names are in lower case because PostgreSQL compares quoted names exactly, while
    // SQLite ignores their case.
    EXPECT_TRUE(query.exec(QStringLiteral("SELECT \"value\" FROM AppConfig WHERE \"key\" = 'InstallationMode'")));
    QStringList values;
    while (query.next())
        values << query.value(0).toString();
    return values.join(QLatin1Char('|'));
}

QString modeOf(const QString &file)
{
    Platform::Connection book = Platform::Connection::OpenSQLite(file, nullptr);
    const QString mode = modeOf(book);
    book.Close();
    return mode;
}

} // namespace

TEST(InstallationMode, TheInstallerReadsTheModesNames)
{
    // Case, surrounding blanks and the hyphen do not matter, so " Multi-User " gives "MultiUser".
    // A shortened word such as "multi" is not completed but gives an empty mode.
    const struct
    {
        const char *text;
        QString mode;
    } cases[] = {
        {"single-user", QStringLiteral("SingleUser")}, {" Multi-User ", QStringLiteral("MultiUser")},
        {"multiuser", QStringLiteral("MultiUser")},    {"SingleUser", QStringLiteral("SingleUser")},
        {"multi", QString()},                          {"", QString()},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Install::InstallationModeOf(QString::fromLatin1(c.text)), c.mode) << c.text;
}

// A new book is single-user; --mode changes the mode of an existing book, and a run without it
// leaves the mode as it is; an unknown mode is refused before anything is made.
TEST(InstallationMode, ANewBookIsSingleUserAndTheModeChangesOnlyWhenAsked)
{
    QTemporaryDir root;
    const Install::LocalTree tree{root.path()};
    const InstallerRun refused = runInstaller({QStringLiteral("--local"), root.path(), QStringLiteral("--mode"), QStringLiteral("both")});
    EXPECT_EQ(refused.exitCode, 2);
    EXPECT_TRUE(refused.output.contains(QStringLiteral("single-user or multi-user"))) << refused.output.toStdString();
    EXPECT_FALSE(QFile::exists(tree.ProductDatabaseFile()));

    // The runs share one tree and build on each other, so their order matters. The third gives no
    // mode and must find the "MultiUser" of the second, which shows that the default is written
    // for a new book only.
    const struct
    {
        QStringList mode;
        const char *stored;
    } runs[] = {
        {{}, "SingleUser"},
        {{QStringLiteral("--mode"), QStringLiteral("multi-user")}, "MultiUser"},
        {{}, "MultiUser"},
        {{QStringLiteral("--mode"), QStringLiteral("single-user")}, "SingleUser"},
    };
    for (const auto &run : runs) {
        SCOPED_TRACE(run.mode.join(QLatin1Char(' ')).toStdString());
        const InstallerRun done = runInstaller(QStringList{QStringLiteral("--local"), root.path()} + run.mode);
        // Asserted because each later run starts from the state this one leaves.
        ASSERT_EQ(done.exitCode, 0) << done.output.toStdString();
        EXPECT_EQ(modeOf(tree.ProductDatabaseFile()), QLatin1String(run.stored));
    }
}

// On a server the installer logs in as the programs do: the role of their settings store when
// --user is left out, its password from PGPASSWORD; the new book is single-user.
TEST(InstallationMode, OnAServerTheInstallerTakesTheProgramsLoginRole)
{
    CORBALT_REQUIRE_POSTGRES();
    const Platform::ServerLogin admin = Testing::PostgresAdminLogin();
    // The process number keeps test processes that share a cluster apart: process 4711 makes
    // corbalt_install_book_4711. The names are all lower case, since PostgreSQL folds unquoted
    // names and the installer is given the same text.
    const QString suffix = QString::number(QCoreApplication::applicationPid());
    Platform::ServerLogin book = admin;
    book.database = QStringLiteral("corbalt_install_book_") + suffix;
    const QString maker = QStringLiteral("corbalt_install_qzv_") + suffix;
    // Stays connected to the administrator's own database throughout, because PostgreSQL cannot
    // drop a database from a session connected to it.
    Platform::Connection server = Platform::Connection::OpenPostgreSQL(admin, nullptr);
    const auto adminExec = [&](const QString &sql) {
        QSqlQuery query(server.database());
        EXPECT_TRUE(query.exec(sql)) << sql.toStdString();
    };
    // Names made from the process number: a database name cannot be a bound value.
    adminExec(QStringLiteral("CREATE DATABASE ") + book.database);
    adminExec(QStringLiteral("CREATE DATABASE ") + maker);

    QTemporaryDir config;
    QDir(config.path()).mkpath(QStringLiteral("QZV Systems"));
    {
        QFile settings(config.filePath(QStringLiteral("QZV Systems/Corbalt.conf")));
        ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
        settings.write("[Database]\nServerLogin=" + admin.user.toUtf8() + "\n");
    }
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Sends the child process to the settings written above instead of those of the user running
    // the tests; this process keeps its own environment.
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), config.path());
    environment.insert(QStringLiteral("PGPASSWORD"), admin.password);
    // No --user is passed, so the run depends on the role in the settings file.
    const InstallerRun done = runInstaller({QStringLiteral("--server"), QStringLiteral("%1:%2").arg(admin.host).arg(admin.port),
                                            QStringLiteral("--product-db"), book.database, QStringLiteral("--maker-db"), maker},
                                           environment);
    // Expected, not asserted: an assertion would return here and leave both databases on the
    // cluster.
    EXPECT_EQ(done.exitCode, 0) << done.output.toStdString();
    {
        Platform::Connection connection = Platform::Connection::OpenPostgreSQL(book, nullptr);
        EXPECT_EQ(modeOf(connection), QStringLiteral("SingleUser"));
        connection.Close();
    }
    // FORCE ends sessions still connected to the database, which would otherwise make the drop
    // fail.
    adminExec(QStringLiteral("DROP DATABASE ") + book.database + QStringLiteral(" WITH (FORCE)"));
    adminExec(QStringLiteral("DROP DATABASE ") + maker + QStringLiteral(" WITH (FORCE)"));
    server.Close();
}
