/*
 * Turns the setup package's raw command line into databases installed from backup files.
 * ParseInstallerCommandLine splits the text and fills in the switches; InstallFromBackups resolves
 * the names in them to database kinds, takes the folder's lock and works through the names in
 * order. For each name the company INI file decides between a server and a local file, and a local
 * file is either migrated in place or built by restoreNew. The lock is held across the whole loop,
 * and an exception from a step ends the run without returning the outcomes gathered so far.
 */
#include "dbtools/install/InstallerCommandLine.h"

#include "common/CCommon.h"
#include "common/PromptService.h"
#include "dbtools/backup/DbMaintenance.h"
#include "dbtools/backup/DbMaintenanceSqlite.h"

#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QUuid>

namespace Corbalt::Install {

namespace {


// Kinds other than Maker get the product's file name, so this suits the two kinds NamedDatabases
// can return and not Staging.
QString fileNameOf(Schema::Database database)
{
    return database == Schema::Database::Maker ? QStringLiteral("QZV.db") : QStringLiteral("Corbalt.db");
}

// A new database from its backup: a consistent copy under a name of its own, checked and brought
// up to date there, then renamed into place. The file's own name never holds a half-made one.
Outcome restoreNew(const QString &backup, const QString &file, Schema::Database database)
{
    if (!QFileInfo::exists(backup))
        throw CorbaltError(Schema::kMigrationFailed, kInstallSource,
                           QStringLiteral("Cannot find the backup %1.").arg(QDir::toNativeSeparators(backup)));
    // Six hex digits of a new UUID end the name, as in Corbalt.db.installing-3fa9c1. The copy lies
    // in the target's own folder, so a rename is enough to put it in place.
    const QString building = file + QLatin1String(kTemporarySuffix) + QUuid::createUuid().toString(QUuid::Id128).left(6);
    try {
        {
            // Kind and integrity are checked on the backup itself, before anything is copied; the
            // block ends its use before the copy is opened.
            Backup::SqliteFile source(backup, true);
            Schema::CheckApplicationId(source.database(), database);
            Schema::CheckIntegrity(source.database());
            source.VacuumInto(building);
        }
        {
            Platform::Connection restored = Platform::Connection::OpenSQLite(building, nullptr);
            Backup::RebuildRestoredObjects(restored, database);
            restored.Close();
        }
        // The file exists by now, so InstallLocal migrates it, and its outcome describes the
        // temporary file. That is why database and created are set again after the rename.
        Outcome outcome = InstallLocal(building, database);
        {
            Platform::Connection check = Platform::Connection::OpenSQLite(building, nullptr);
            Schema::CheckVersion(check, database);
            check.Close();
        }
        // QFile::rename does not overwrite: when the target has appeared meanwhile it returns
        // false, and the handler below removes the copy.
        if (!QFile::rename(building, file))
            throw CorbaltError(Schema::kMigrationFailed, kInstallSource,
                               QStringLiteral("The new database cannot be moved to %1.").arg(QDir::toNativeSeparators(file)));
        outcome.database = QDir::toNativeSeparators(file);
        outcome.created = true;
        return outcome;
    } catch (...) {
        RemoveDatabaseFiles(building);
        throw;
    }
}

} // namespace

// The text is read once, character by character. For example, /DB=Corbalt*QZV* "/BAK_PATH=C:\My
// Bak" gives the two arguments /DB=Corbalt*QZV* and /BAK_PATH=C:\My Bak. A quote that is never
// closed runs to the end of the text.
QStringList SplitInstallerArguments(const QString &raw, int maxArguments)
{
    QStringList arguments;
    QString current;
    bool quoted = false;
    bool inArgument = false;
    for (const QChar c : raw) {
        if (c == QLatin1Char('"')) {
            quoted = !quoted;
            // Set by the quote itself, so that an empty pair of quotes still counts as an (empty)
            // argument.
            inArgument = true;
        } else if (!quoted && (c == QLatin1Char(' ') || c == QLatin1Char('\t'))) {
            if (inArgument) {
                arguments << current;
                current.clear();
                inArgument = false;
            }
        } else {
            current += c;
            inArgument = true;
        }
    }
    // The last argument usually has no blank after it to end it.
    if (inArgument)
        arguments << current;
    return arguments.mid(0, maxArguments);
}

// "C:\Bak" becomes "C:\Bak/", while "C:\Bak\" stays as it is. Callers can then append a file name
// directly.
QString EnsureTrailingBackslash(const QString &folder, const QString &installerFolder)
{
    if (folder == QLatin1String("."))
        return QDir(installerFolder).absolutePath() + QLatin1Char('/');
    if (folder.endsWith(QLatin1Char('/')) || folder.endsWith(QLatin1Char('\\')))
        return folder;
    return folder + QLatin1Char('/');
}

// Each argument is tested for every switch, and what remains once the switch is removed is its
// value: "/DB=Corbalt*QZV*" leaves "Corbalt*QZV*". When a switch is repeated, the later argument
// wins. On false, out still holds whatever was read.
bool ParseInstallerCommandLine(const QString &raw, const QString &installerFolder, InstallerCommandLine &out,
                               int maxArguments)
{
    out = {};
    const QString db = QStringLiteral("/DB=");
    const QString bak = QStringLiteral("/BAK_PATH=");
    const QString instance = QStringLiteral("/SQL_INSTANCE_PATH=");
    const QString splash = QStringLiteral("/SHOW_SPLASH");
    for (const QString &argument : SplitInstallerArguments(raw, maxArguments)) {
        if (argument.contains(db, Qt::CaseSensitive))
            out.sDatabases = QString(argument).remove(db, Qt::CaseSensitive);
        if (argument.contains(bak, Qt::CaseSensitive))
            out.sBakPath = EnsureTrailingBackslash(QString(argument).remove(bak, Qt::CaseSensitive), installerFolder);
        if (argument.contains(instance, Qt::CaseSensitive))
            out.sSQLInstancePath = EnsureTrailingBackslash(
                QString(argument).remove(instance, Qt::CaseSensitive).remove(QLatin1Char('"')), installerFolder);
        if (argument.contains(splash, Qt::CaseSensitive))
            out.bShowSplash = true;
    }
    if (out.sDatabases.isEmpty()) {
        Prompts().Show(QStringLiteral("Database information not specified"), MsgBox::Critical,
                       QStringLiteral("Database Info Not Found"));
        return false;
    }
    if (out.sBakPath.isEmpty()) {
        Prompts().Show(QStringLiteral("Cannot find databases to install"), MsgBox::Critical,
                       QStringLiteral("BAK Files Not Found"));
        return false;
    }
    return true;
}

QString GetComputerNameText() { return CCommon().GetComputerName(); }

// "Corbalt*QZV*" splits into "Corbalt", "QZV" and an empty rest, which is dropped; "Corbalt"
// without a "*" names nothing. An empty name, as in "Corbalt**", is refused like an unknown one.
// Repeated names are kept.
QList<Schema::Database> NamedDatabases(const QString &sDatabases)
{
    QList<Schema::Database> databases;
    QStringList names = sDatabases.split(QLatin1Char('*'));
    names.removeLast(); // what follows the last "*"
    for (const QString &name : names) {
        if (name.compare(QLatin1String("Corbalt"), Qt::CaseInsensitive) == 0)
            databases << Schema::Database::Product;
        else if (name.compare(QLatin1String("QZV"), Qt::CaseInsensitive) == 0)
            databases << Schema::Database::Maker;
        else
            throw CorbaltError(Schema::kNotOurDatabase, kInstallSource,
                               QStringLiteral("\"%1\" is not a database this installer installs (Corbalt, QZV).").arg(name));
    }
    return databases;
}

QList<Outcome> InstallFromBackups(const InstallerCommandLine &commandLine, const LocalTree &tree,
                                  const std::function<void(const QString &)> &message, const ServerNames *servers)
{
    const ServerNames serverNames = servers ? *servers : ServerNames::FromSettings();
    const QString companyIni = QDir(tree.root).filePath(QStringLiteral("QZVSystems.ini"));
    // Each server is reached once, and stays reached under the address that answered.
    QHash<QString, Platform::ServerLogin> reached;
    // The cache is keyed by the DataPath text, so two databases with the same path probe the
    // server once. A failed probe throws before anything is stored.
    const auto serverOf = [&](const QString &dataPath, Schema::Database database) {
        Platform::ServerLogin login = ServerLoginOf(dataPath, serverNames, database);
        if (!reached.contains(dataPath))
            reached.insert(dataPath, ReachServer(login, GetComputerNameText(), [](Platform::ServerLogin tried) {
                               // The probe goes to the server's maintenance database, since the
                               // one to be installed may not exist yet. tried is a copy, so the
                               // login keeps its own database name.
                               tried.database = QStringLiteral("postgres");
                               Platform::Connection::OpenPostgreSQL(tried, nullptr).Close();
                           }));
        // Only the host is taken over: the cached login carries the database name of whichever
        // database came first.
        login.host = reached.value(dataPath).host;
        return login;
    };

    // Resolved before the lock and before any file is touched, so an unknown name anywhere in the
    // list stops the run with nothing installed.
    const QList<Schema::Database> databases = NamedDatabases(commandLine.sDatabases);
    // Split the same way as in NamedDatabases, so names[i] belongs to databases[i]; the extra last
    // entry is never reached. The text is kept as typed because it forms the backup's file name.
    const QStringList names = commandLine.sDatabases.split(QLatin1Char('*'));
    const QString dataFolder = commandLine.sSQLInstancePath.isEmpty()
        ? QString()
        : QDir(commandLine.sSQLInstancePath).filePath(QStringLiteral("Data"));
    const QString lockFile = dataFolder.isEmpty() ? tree.LockFile() : QDir(dataFolder).filePath(QStringLiteral("InstallXBdb.lock"));
    // QLockFile does not create missing folders, so the lock's folder must exist first.
    QDir().mkpath(QFileInfo(lockFile).absolutePath());
    QLockFile lock(lockFile);
    // With zero a lock does not go stale by age, so an installation that runs longer than Qt's
    // default limit keeps its lock.
    lock.setStaleLockTime(0);
    // Waits up to two minutes (120000 ms). The lock is released when it goes out of scope, on
    // return as well as on an exception.
    if (!lock.tryLock(120000))
        throw CorbaltError(Schema::kInstallerBusy, kInstallSource,
                           QStringLiteral("Another installer is at work on %1. Try again when it has finished.")
                               .arg(QDir::toNativeSeparators(QFileInfo(lockFile).absolutePath())));

    QList<Outcome> outcomes;
    for (qsizetype i = 0; i < databases.size(); ++i) {
        const Schema::Database database = databases[i];
        const QString file = dataFolder.isEmpty()
            ? (database == Schema::Database::Maker ? tree.MakerDatabaseFile() : tree.ProductDatabaseFile())
            : QDir(dataFolder).filePath(fileNameOf(database));
        if (message)
            message(QStringLiteral("Restoring %1 Database").arg(names[i]));
        const QString backup = commandLine.sBakPath + names[i] + QStringLiteral(".bak");
        const QString dataPath = ServerDataPath(companyIni, database);
        // A database on a server skips the local file and the local staging database below.
        if (!dataPath.isEmpty()) {
            // On a server the staging tables are a schema of the product database.
            outcomes << InstallServerFromBackup(backup, serverOf(dataPath, database), database);
            continue;
        }
        QDir().mkpath(QFileInfo(file).absolutePath());
        if (QFileInfo::exists(file)) {
            // Never replaced: a book in use keeps its data, brought up to date.
            outcomes << InstallLocal(file, database);
        } else {
            outcomes << restoreNew(backup, file, database);
        }
        // Done for a kept product database as well as for a new one, so a missing staging file is
        // created on a later run too.
        if (database == Schema::Database::Product)
            outcomes << InstallLocal(QFileInfo(file).dir().filePath(QStringLiteral("Staging.db")), Schema::Database::Staging);
    }
    return outcomes;
}

} // namespace Corbalt::Install
