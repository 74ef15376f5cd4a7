#include "dbtools/backup/DbMaintenanceServer.h"

#include "dbtools/schema/Migrations.h"
#include "dbtools/schema/ServerLoginFailure.h"
#include "dbtools/schema/SqlScript.h"

#include <QCollator>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSettings>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextStream>

namespace Corbalt::Backup {

namespace {

const QString kPrefix = QStringLiteral("Corbalt");
const QString kDumpSuffix = QStringLiteral(".bak");
const QString kDescriptionSuffix = QStringLiteral(".txt");
const QString kPartialSuffix = QStringLiteral(".partial");
// How long a restore waits for each session it ends, and for a lock another session holds.
constexpr int kTerminateWaitMs = 5000;
constexpr int kRestoreLockWaitMs = 30000;
constexpr int kSessionRounds = 3;

// The newest of PostgreSQL's own folders, which is what Debian's wrapper on the PATH would pick
// for a server of another computer, without the wrapper's start-up; else the PATH.
QString findProgram(const QString &name)
{
    QDir versions(QStringLiteral("/usr/lib/postgresql"));
    QStringList found = versions.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    QCollator numeric;
    numeric.setNumericMode(true);
    std::sort(found.begin(), found.end(), [&](const QString &a, const QString &b) { return numeric.compare(a, b) > 0; });
    for (const QString &version : found) {
        const QString program = versions.filePath(version + QStringLiteral("/bin/") + name);
        if (QFileInfo(program).isExecutable())
            return program;
    }
    const QString onPath = QStandardPaths::findExecutable(name);
    return onPath.isEmpty() ? name : onPath; // a bare name: QProcess then says it cannot start it
}

QString lastLines(const QByteArray &text)
{
    QStringList lines = QString::fromLocal8Bit(text).trimmed().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    if (lines.size() > 8)
        lines = lines.mid(lines.size() - 8);
    return lines.join(QStringLiteral("\r\n"));
}

// Empties the book before a restore writes it anew: every schema but public goes, and public
// loses every relation, routine and type that no extension brought, so that nothing of a newer
// version (or anyone's) stands in the restore's way. The names are gathered before anything is
// dropped, as one drop takes others with it; a sequence of a table's column goes with its table.
const char *const kEmptyBook = R"(SET client_min_messages = warning;
DO $$
DECLARE
    item text;
BEGIN
    FOREACH item IN ARRAY COALESCE((SELECT array_agg(format('DROP SCHEMA IF EXISTS %I CASCADE', nspname))
        FROM pg_catalog.pg_namespace WHERE nspname NOT IN ('public', 'pg_catalog', 'information_schema')
        AND nspname NOT LIKE 'pg\_%'), '{}') LOOP
        EXECUTE item;
    END LOOP;
    FOREACH item IN ARRAY COALESCE((SELECT array_agg(format('DROP %s IF EXISTS public.%I CASCADE',
            CASE C.relkind WHEN 'v' THEN 'VIEW' WHEN 'm' THEN 'MATERIALIZED VIEW' WHEN 'S' THEN 'SEQUENCE'
                           WHEN 'f' THEN 'FOREIGN TABLE' ELSE 'TABLE' END, C.relname))
        FROM pg_catalog.pg_class C WHERE C.relnamespace = 'public'::regnamespace
        AND C.relkind IN ('r', 'p', 'v', 'm', 'S', 'f')
        AND NOT EXISTS (SELECT 1 FROM pg_catalog.pg_depend D WHERE D.classid = 'pg_catalog.pg_class'::regclass
                        AND D.objid = C.oid AND D.deptype IN ('e', 'a', 'i'))), '{}') LOOP
        EXECUTE item;
    END LOOP;
    FOREACH item IN ARRAY COALESCE((SELECT array_agg(format('DROP %s IF EXISTS public.%I(%s) CASCADE',
            CASE P.prokind WHEN 'a' THEN 'AGGREGATE' ELSE 'ROUTINE' END, P.proname,
            pg_catalog.pg_get_function_identity_arguments(P.oid)))
        FROM pg_catalog.pg_proc P WHERE P.pronamespace = 'public'::regnamespace
        AND NOT EXISTS (SELECT 1 FROM pg_catalog.pg_depend D WHERE D.classid = 'pg_catalog.pg_proc'::regclass
                        AND D.objid = P.oid AND D.deptype = 'e')), '{}') LOOP
        EXECUTE item;
    END LOOP;
    FOREACH item IN ARRAY COALESCE((SELECT array_agg(format('DROP TYPE IF EXISTS public.%I CASCADE', T.typname))
        FROM pg_catalog.pg_type T WHERE T.typnamespace = 'public'::regnamespace
        AND (T.typtype IN ('d', 'e', 'r', 'm')
             OR (T.typtype = 'c' AND (SELECT relkind FROM pg_catalog.pg_class WHERE oid = T.typrelid) = 'c'))
        AND NOT EXISTS (SELECT 1 FROM pg_catalog.pg_depend D WHERE D.classid = 'pg_catalog.pg_type'::regclass
                        AND D.objid = T.oid AND D.deptype = 'e')), '{}') LOOP
        EXECUTE item;
    END LOOP;
END
$$;
)";

void writeScript(const QString &file, const QString &text)
{
    QFile out(file);
    if (!out.open(QIODevice::WriteOnly | QIODevice::NewOnly) || out.write(text.toUtf8()) < 0 || !out.flush())
        throw CorbaltError(kRestoreFailed, kRestoreSource,
                           QStringLiteral("Could not write %1: %2").arg(NativePath(file), out.errorString()));
}

QProcessEnvironment loginEnvironment(const Platform::ServerLogin &login)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (!login.password.isEmpty())
        env.insert(QStringLiteral("PGPASSWORD"), login.password);
    env.insert(QStringLiteral("PGAPPNAME"), QStringLiteral("Corbalt maintenance"));
    env.insert(QStringLiteral("PGCONNECT_TIMEOUT"), QStringLiteral("15"));
    return env;
}

QStringList loginArgumentsOf(const Platform::ServerLogin &login)
{
    return {QStringLiteral("--host"),     login.host, QStringLiteral("--port"),   QString::number(login.port),
            QStringLiteral("--username"), login.user, QStringLiteral("--no-password")};
}

// Runs a program to its end; returns its standard output, raises number with its error text.
QByteArray runProgram(const QString &program, const QStringList &arguments, std::uint32_t number,
                      const QString &source, const QProcessEnvironment &environment)
{
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    process.setProcessEnvironment(environment);
    process.setStandardInputFile(QProcess::nullDevice());
    process.start();
    if (!process.waitForStarted())
        throw CorbaltError(number, source,
                           QStringLiteral("Could not start %1: %2").arg(program, process.errorString()));
    process.waitForFinished(-1);
    const QByteArray output = process.readAllStandardOutput();
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        const QString errors = lastLines(process.readAllStandardError());
        // A server that cannot be reached, or that refuses the login, is said in the program's
        // words; the tool's text goes to the log.
        if (const Schema::LoginFailure failure = Schema::LoginFailureOf(errors); failure != Schema::LoginFailure::None) {
            const auto after = [&arguments](const char *option) {
                const qsizetype at = arguments.indexOf(QLatin1String(option));
                return at >= 0 && at + 1 < arguments.size() ? arguments[at + 1] : QString();
            };
            Platform::ServerLogin login;
            login.host = after("--host");
            login.port = after("--port").toInt();
            login.user = after("--username");
            Schema::LogLoginFailure(login, errors);
            throw CorbaltError(number, source, Schema::LoginFailureText(failure, login));
        }
        throw CorbaltError(number, source,
                           QStringLiteral("%1 failed%2").arg(QFileInfo(program).fileName(),
                                                             errors.isEmpty() ? QStringLiteral(".")
                                                                              : QStringLiteral(":\r\n") + errors));
    }
    return output;
}

} // namespace

ServerDbMaintenance::ServerDbMaintenance(QString backupFolder, Platform::ServerLogin login, QString productName,
                                         ProductDatabaseLink &link)
    : DbMaintenanceService(std::move(productName))
    , m_folder(QDir(backupFolder).absolutePath())
    , m_login(std::move(login))
    , m_link(link)
    , m_pgDump(findProgram(QStringLiteral("pg_dump")))
    , m_pgRestore(findProgram(QStringLiteral("pg_restore")))
    , m_psql(findProgram(QStringLiteral("psql")))
{
}

QString ServerDbMaintenance::DefaultBackupFolder()
{
    const QString set = QSettings().value(QStringLiteral("Database/BackupFolder")).toString().trimmed();
    if (!set.isEmpty())
        return set;
    return QDir(QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation))
        .filePath(QStringLiteral("Backup"));
}

void ServerDbMaintenance::SetPrograms(QString pgDump, QString pgRestore)
{
    m_pgDump = std::move(pgDump);
    m_pgRestore = std::move(pgRestore);
}

QString ServerDbMaintenance::BackupFolder() const
{
    return NativePath(m_folder) + QDir::separator();
}

QString ServerDbMaintenance::DumpFile(const RestorePoint &point) const
{
    return QDir(m_folder).filePath(point.name + kDumpSuffix);
}

QString ServerDbMaintenance::DescriptionFile(const RestorePoint &point) const
{
    return QDir(m_folder).filePath(point.name + kDescriptionSuffix);
}

void DumpDatabase(const Platform::ServerLogin &login, const QString &dumpFile, std::uint32_t number,
                  const QString &source)
{
    runProgram(findProgram(QStringLiteral("pg_dump")),
               QStringList{QStringLiteral("--format=custom"), QStringLiteral("--file"), dumpFile} +
                   loginArgumentsOf(login) + QStringList{QStringLiteral("--dbname"), login.database},
               number, source, loginEnvironment(login));
}

void RestoreIntoEmptyDatabase(const Platform::ServerLogin &login, const QString &dumpFile, std::uint32_t number,
                              const QString &source)
{
    // --no-owner: the objects belong to the login role, whoever owned them where the dump was taken.
    runProgram(findProgram(QStringLiteral("pg_restore")),
               QStringList{QStringLiteral("--single-transaction"), QStringLiteral("--exit-on-error"),
                           QStringLiteral("--no-owner"), QStringLiteral("--no-privileges")} +
                   loginArgumentsOf(login) + QStringList{QStringLiteral("--dbname"), login.database, dumpFile},
               number, source, loginEnvironment(login));
}

RestorePoint ServerDbMaintenance::Backup(const BackupRequest &request)
{
    QDir folder(m_folder);
    if (!folder.mkpath(QStringLiteral(".")))
        throw CorbaltError(kBackupFailed, kBackupSource,
                           QStringLiteral("Could not make the backup folder %1.").arg(NativePath(m_folder)));

    // The name is taken by making its description file: a backup in the same second finds it
    // taken and uses the next number, so it never replaces another backup.
    RestorePoint point;
    QFile description;
    for (int sequence = 1;; ++sequence) {
        if (sequence > kMostPerSecond)
            throw CorbaltError(kBackupFailed, kBackupSource, QStringLiteral("Too many backups in one second."));
        point.name = kPrefix + RestorePointNames::Name(request.stamp, sequence);
        description.setFileName(DescriptionFile(point));
        if (QFileInfo::exists(DumpFile(point)))
            continue;
        if (description.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            break;
        if (!description.exists())
            throw CorbaltError(kBackupFailed, kBackupSource,
                               QStringLiteral("Could not write %1: %2")
                                   .arg(NativePath(description.fileName()), description.errorString()));
    }
    const QString dump = DumpFile(point);
    const QString partial = dump + kPartialSuffix;
    try {
        runProgram(m_pgDump,
                   QStringList{QStringLiteral("--format=custom"), QStringLiteral("--file"), partial} +
                       loginArgumentsOf(m_login) + QStringList{QStringLiteral("--dbname"), m_login.database},
                   kBackupFailed, kBackupSource, loginEnvironment(m_login));
        if (!QFile::rename(partial, dump))
            throw CorbaltError(kBackupFailed, kBackupSource, QStringLiteral("Could not name the dump %1.").arg(NativePath(dump)));
        const QByteArray text = Description(request).toUtf8();
        if (description.write(text) != text.size() || !description.flush())
            throw CorbaltError(kBackupFailed, kBackupSource,
                               QStringLiteral("Could not write %1: %2")
                                   .arg(NativePath(description.fileName()), description.errorString()));
        description.close();
    } catch (const CorbaltError &) {
        description.close();
        QFile::remove(partial);
        QFile::remove(dump);
        QFile::remove(description.fileName());
        throw;
    }
    RestorePoint made = *RestorePointNames::Parse(point.name.mid(kPrefix.size()));
    made.name = point.name;
    return made;
}

QList<RestorePoint> ServerDbMaintenance::RestorePoints() const
{
    QList<RestorePoint> points;
    const QDir folder(m_folder);
    for (const QString &file : folder.entryList({kPrefix + QLatin1Char('*') + kDumpSuffix}, QDir::Files)) {
        const QString name = file.chopped(kDumpSuffix.size());
        if (std::optional<RestorePoint> point = RestorePointNames::Parse(name.mid(kPrefix.size()))) {
            point->name = name;
            points << *point;
        }
    }
    RestorePointNames::SortNewestFirst(points);
    return points;
}

bool ServerDbMaintenance::Exists(const RestorePoint &point) const
{
    // Only a name of the points' own form names a file, never a path elsewhere.
    return point.name.startsWith(kPrefix) && RestorePointNames::Parse(point.name.mid(kPrefix.size())).has_value() &&
           QFileInfo(DumpFile(point)).isFile();
}

QString ServerDbMaintenance::Comment(const RestorePoint &point) const
{
    if (!Exists(point))
        return QString();
    QFile file(DescriptionFile(point));
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    QTextStream in(&file);
    QString text;
    QString line;
    while (in.readLineInto(&line))
        text += line + QLatin1Char('\n');
    return text;
}

int ServerDbMaintenance::DumpVersion(const QString &dumpFile) const
{
    // pg_restore writes the table's rows as COPY text: the header names the columns, then one
    // line per row with tab-separated values, up to "\.".
    const QByteArray script =
        runProgram(m_pgRestore,
            {QStringLiteral("--data-only"), QStringLiteral("--table=schemaversion"), QStringLiteral("--file=-"), dumpFile},
            kRestorePointRefused, kRestoreSource, loginEnvironment(m_login));
    QTextStream in(script);
    QString line;
    int column = -1;
    int version = 0;
    while (in.readLineInto(&line)) {
        if (column < 0) {
            if (!line.startsWith(QLatin1String("COPY ")) || !line.contains(QLatin1String("schemaversion (")))
                continue;
            const qsizetype open = line.indexOf(QLatin1Char('('));
            const qsizetype close = line.indexOf(QLatin1Char(')'), open);
            const QStringList columns = line.mid(open + 1, close - open - 1).split(QLatin1Char(','));
            for (qsizetype i = 0; i < columns.size(); ++i) {
                if (columns.at(i).trimmed().compare(QLatin1String("version"), Qt::CaseInsensitive) == 0)
                    column = int(i);
            }
            if (column < 0)
                break;
            continue;
        }
        if (line == QLatin1String("\\."))
            break;
        const QStringList values = line.split(QLatin1Char('\t'));
        if (column < values.size())
            version = std::max(version, values.at(column).toInt());
    }
    return version;
}

namespace {

// A name of pg_dump's DDL at text[at]: "picks", "\"user\"" (quotes doubled inside); at moves past it.
QString sqlName(const QString &text, qsizetype &at)
{
    QString name;
    if (at < text.size() && text[at] == u'"') {
        for (++at; at < text.size(); ++at) {
            if (text[at] == u'"') {
                if (at + 1 < text.size() && text[at + 1] == u'"')
                    ++at;
                else
                    break;
            }
            name += text[at];
        }
        ++at;
        return name;
    }
    while (at < text.size() && text[at] != u' ' && text[at] != u'.' && text[at] != u'(' && text[at] != u',')
        name += text[at++];
    return name;
}

// The last part of a qualified name, "public.picks" -> "picks".
QString objectName(const QString &text)
{
    qsizetype at = 0;
    QString name = sqlName(text, at);
    while (at < text.size() && text[at] == u'.')
        name = sqlName(text, ++at);
    return name;
}

} // namespace

Platform::SchemaCatalogue ServerDbMaintenance::DumpSchema(const QString &dumpFile, Schema::SchemaObjects *objects) const
{
    // pg_restore writes the dump's DDL: a table as "CREATE TABLE public.name (", one column a
    // line (constraints stand apart, or on lines of their own beginning CONSTRAINT), then ");".
    const QByteArray script = runProgram(m_pgRestore, {QStringLiteral("--schema-only"), QStringLiteral("--file=-"), dumpFile},
                                  kRestorePointRefused, kRestoreSource, loginEnvironment(m_login));
    const QLatin1String createTable("CREATE TABLE ");
    const QLatin1String createView("CREATE VIEW ");
    Platform::SchemaCatalogue schema;
    std::optional<Platform::CatalogueTable> table;
    QTextStream in(script);
    QString line;
    while (in.readLineInto(&line)) {
        if (table) {
            if (line.startsWith(u')')) {
                schema.AddTable(*table);
                table.reset();
                continue;
            }
            qsizetype at = 0;
            const QString text = line.trimmed();
            const QString column = sqlName(text, at);
            if (!column.isEmpty() && column != QLatin1String("CONSTRAINT"))
                table->columns << Platform::CatalogueColumn{table->name, column};
        } else if (line.startsWith(createTable)) {
            table = Platform::CatalogueTable{objectName(line.mid(createTable.size())), {}, QString(), false};
        } else if (line.startsWith(createView)) {
            schema.AddTable({objectName(line.mid(createView.size())), {}, QString(), true});
        }
    }
    if (objects)
        *objects = Schema::ObjectsOfStatements(Schema::SplitSqlScript(QString::fromUtf8(script)));
    return schema;
}

QList<ServerDbMaintenance::Session> ServerDbMaintenance::endOtherSessions() const
{
    const QSqlDatabase db = m_link.Connection().database();
    const auto list = [&] {
        QSqlQuery query(db);
        query.setForwardOnly(true);
        if (!query.exec(QStringLiteral("SELECT pid, usename, application_name, COALESCE(host(client_addr), '') "
                                       "FROM pg_stat_activity WHERE datname = current_database() "
                                       "AND pid <> pg_backend_pid() AND backend_type = 'client backend' ORDER BY pid")))
            throw CorbaltError(kRestoreFailed, kRestoreSource,
                               QStringLiteral("Could not list the sessions of the book: ") +
                                   query.lastError().text().trimmed());
        QList<Session> sessions;
        while (query.next())
            sessions << Session{query.value(0).toInt(), query.value(1).toString(), query.value(2).toString(),
                                query.value(3).toString()};
        return sessions;
    };
    QList<Session> left = list();
    // A session may connect while others are ended: a few rounds catch those too.
    for (int round = 0; round < kSessionRounds && !left.isEmpty(); ++round) {
        for (const Session &session : std::as_const(left)) {
            // A session this login may not end raises an error; it stays in the list.
            QSqlQuery end(db);
            end.prepare(QStringLiteral("SELECT pg_terminate_backend(?, ?)"));
            end.addBindValue(session.pid);
            end.addBindValue(qint64(kTerminateWaitMs));
            // Whoever lost a session to the restore can be told from the log.
            if (end.exec() && end.next() && end.value(0).toBool())
                qInfo().noquote() << QStringLiteral("Restore: ended the session of ") +
                        describe({session}).trimmed().mid(2);
        }
        left = list();
    }
    return left;
}

QString ServerDbMaintenance::describe(const QList<Session> &sessions)
{
    QStringList lines;
    for (const Session &s : sessions) {
        QString line = QStringLiteral("   * %1").arg(s.user);
        if (!s.client.isEmpty())
            line += QStringLiteral(" from %1").arg(s.client);
        if (!s.application.isEmpty())
            line += QStringLiteral(" (%1)").arg(s.application);
        line += QStringLiteral(", process %1").arg(s.pid);
        lines << line;
    }
    return lines.join(QStringLiteral("\r\n"));
}

RestorePoint ServerDbMaintenance::Restore(const RestorePoint &point, const BackupRequest &automatic)
{
    if (!Exists(point))
        throw CorbaltError(kRestorePointNotFound, kRestoreSource,
                           QStringLiteral("Could not find the file of this restore point. It may have already been "
                                          "deleted."));
    const QString dump = DumpFile(point);
    int version = 0;
    try {
        version = DumpVersion(dump);
    } catch (const CorbaltError &e) {
        throw CorbaltError(kRestorePointRefused, kRestoreSource,
                           QStringLiteral("The restore point cannot be read. The book was not changed.\r\n\r\n") +
                               e.Description());
    }
    const int latest = Schema::LatestVersion(Schema::Database::Product);
    if (version == 0 || version > latest)
        throw CorbaltError(kRestorePointRefused, kRestoreSource,
                           (version == 0 ? QStringLiteral("The restore point holds no book.")
                                         : QStringLiteral("The restore point was written by a newer program (version "
                                                          "%1; this program has version %2).")
                                               .arg(version)
                                               .arg(latest)) +
                               QStringLiteral(" The book was not changed."));
    // A dump of a known version may still have lost a table, a column, an index or a trigger.
    QStringList missing;
    Schema::SchemaObjects objects;
    try {
        const Platform::SchemaCatalogue schema = DumpSchema(dump, &objects);
        missing = Schema::MissingFrom(Schema::CatalogueOfVersion(Schema::Database::Product, version), schema)
                  + Schema::MissingFrom(
                      Schema::ObjectsOfVersion(Schema::Database::Product, Platform::Backend::PostgreSQL, version), objects);
    } catch (const CorbaltError &e) {
        throw CorbaltError(kRestorePointRefused, kRestoreSource,
                           QStringLiteral("The restore point cannot be read. The book was not changed.\r\n\r\n") +
                               e.Description());
    }
    if (!missing.isEmpty())
        throw CorbaltError(kRestorePointRefused, kRestoreSource,
                           QStringLiteral("The restore point lacks %1. The book was not changed.")
                               .arg(missing.join(QStringLiteral(", "))));

    const auto inUse = [](const QList<Session> &sessions, const QString &lead) {
        return CorbaltError(kSessionsNotEnded, kRestoreSource,
                            lead + QStringLiteral("\r\n\r\n") + describe(sessions) +
                                QStringLiteral("\r\n\r\nClose Corbalt on those computers, then restore again."));
    };
    QList<Session> left = endOtherSessions();
    if (!left.isEmpty())
        throw inUse(left, QStringLiteral("The restore was not run and the book was not changed: these sessions of "
                                         "the book could not be ended:"));

    RestorePoint automaticPoint;
    try {
        automaticPoint = Backup(automatic);
    } catch (const CorbaltError &e) {
        throw AutomaticBackupFailure(e);
    }
    // Sessions that connected while the backup ran.
    left = endOtherSessions();
    if (!left.isEmpty())
        throw inUse(left, QStringLiteral("The restore was not run and the book was not changed (the automatic backup "
                                         "was taken): these sessions of the book could not be ended:"));

    std::optional<CorbaltError> failure;
    m_link.Close();
    try {
        restoreDump(dump, version);
        logExtras(objects, version);
    } catch (const CorbaltError &e) {
        failure = RestoreFailure(e, automaticPoint);
    }
    if (!failure && version < latest) {
        // A point from before the program's last update: its book is brought up to date, or the
        // book as it was comes back.
        try {
            Platform::Connection connection = Platform::Connection::OpenPostgreSQL(m_login, &Schema::Catalogue());
            Schema::Migrate(connection, Schema::Database::Product);
            connection.Close();
        } catch (const CorbaltError &e) {
            QString outcome = QStringLiteral("The book was put back as it was before the restore.");
            try {
                restoreDump(DumpFile(automaticPoint), latest);
            } catch (const CorbaltError &back) {
                outcome = QStringLiteral("Putting the book back failed too: %1\r\n\r\nThe automatic restore point of "
                                         "%2 holds the book as it was before.")
                              .arg(back.Description(), automaticPoint.text);
            }
            failure = CorbaltError(kRestoreFailed, kRestoreSource,
                                   QStringLiteral("The restore point's book could not be brought up to this "
                                                  "program's version: %1\r\n\r\n%2")
                                       .arg(e.Description(), outcome));
        }
    }
    return m_link.FinishRestore(std::move(failure), automaticPoint);
}

void ServerDbMaintenance::restoreDump(const QString &dump, int version) const
{
    // The dump's statements go to psql between two of ours, in one transaction: the book emptied
    // first, and after the dump every view, function, trigger and index of its version made anew
    // from the scripts, so that a point brings back its rows and none of its routines. A failure
    // anywhere leaves the book as it was.
    QTemporaryDir work(QDir(m_folder).filePath(QStringLiteral(".restore-XXXXXX")));
    if (!work.isValid())
        throw CorbaltError(kRestoreFailed, kRestoreSource,
                           QStringLiteral("Could not make a scratch folder in %1.").arg(NativePath(m_folder)));
    const QString before = work.filePath(QStringLiteral("empty.sql"));
    const QString book = work.filePath(QStringLiteral("book.sql"));
    const QString after = work.filePath(QStringLiteral("objects.sql"));
    writeScript(before, QString::fromLatin1(kEmptyBook));
    // The dump's own settings (an empty search path among them) end with it.
    writeScript(after, QStringLiteral("RESET ALL;\n") +
                           Schema::RebuildStatements(Schema::Database::Product, Platform::Backend::PostgreSQL, version)
                               .join(QStringLiteral(";\n")) +
                           QStringLiteral(";\n"));
    // A script written whole before psql starts: a pg_restore that stopped midway must never
    // hand psql half a book to commit.
    runProgram(m_pgRestore, {QStringLiteral("--no-owner"), QStringLiteral("--file"), book, dump}, kRestoreFailed,
               kRestoreSource, loginEnvironment(m_login));
    // A session that holds a lock the restore needs makes it fail after a while, rather than
    // wait for ever.
    QProcessEnvironment env = loginEnvironment(m_login);
    env.insert(QStringLiteral("PGOPTIONS"), QStringLiteral("-c lock_timeout=%1").arg(kRestoreLockWaitMs));
    runProgram(m_psql,
               QStringList{QStringLiteral("--no-psqlrc"), QStringLiteral("--quiet"), QStringLiteral("--single-transaction"),
                           QStringLiteral("--set=ON_ERROR_STOP=1"), QStringLiteral("--file"), before,
                           QStringLiteral("--file"), book, QStringLiteral("--file"), after} +
                   loginArgumentsOf(m_login) + QStringList{QStringLiteral("--dbname"), m_login.database},
               kRestoreFailed, kRestoreSource, env);
}

void ServerDbMaintenance::logExtras(const Schema::SchemaObjects &held, int version)
{
    using Kind = Schema::ObjectDefinition::Kind;
    const Schema::SchemaObjects defined =
        Schema::ObjectsOfVersion(Schema::Database::Product, Platform::Backend::PostgreSQL, version);
    LogRestoreExtras(Schema::ExtraObjects(defined, held, {Kind::Trigger, Kind::Function}),
                     Schema::ExtraObjects(defined, held, {Kind::Table, Kind::View, Kind::Index}));
}

void ServerDbMaintenance::Delete(const RestorePoint &point)
{
    if (!Exists(point))
        throw CorbaltError(kRestorePointNotFound, kDeleteSource,
                           QStringLiteral("Could not find the file of this restore point. It may have already been "
                                          "deleted."));
    if (!QFile::remove(DumpFile(point)))
        throw CorbaltError(kDeleteFailed, kDeleteSource, QStringLiteral("Could not delete %1.").arg(NativePath(DumpFile(point))));
    if (QFileInfo::exists(DescriptionFile(point)) && !QFile::remove(DescriptionFile(point)))
        throw CorbaltError(kDeleteFailed, kDeleteSource,
                           QStringLiteral("Could not delete %1.").arg(NativePath(DescriptionFile(point))));
}

} // namespace Corbalt::Backup
