#include "dbtools/backup/DbMaintenanceServer.h"

#include "dbtools/backup/PointScript.h"

#include "dbtools/schema/Migrations.h"
#include "dbtools/schema/ServerLoginFailure.h"
#include "dbtools/schema/SqlScript.h"
#include "platform/recordset/Command.h"
#include "platform/recordset/PostgresSession.h"
#include "platform/recordset/TransactionGuard.h"

#include <QCollator>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSet>
#include <QSettings>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <functional>
#include <memory>

namespace Corbalt::Backup {

namespace {

const QString kPrefix = QStringLiteral("Corbalt");
const QString kDumpSuffix = QStringLiteral(".bak");
const QString kDescriptionSuffix = QStringLiteral(".txt");
// How long a restore waits for each session it ends, and for a lock another session holds.
constexpr int kTerminateWaitMs = 5000;
constexpr int kRestoreLockWaitMs = 30000;
constexpr int kSessionRounds = 3;

} // namespace

// The newest of PostgreSQL's own folders, which is what Debian's wrapper on the PATH would pick
// for a server of another computer, without the wrapper's start-up; else the PATH.
QString FindClientProgram(const QString &name)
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
    return onPath.isEmpty() ? name : onPath; // a bare name: the run then says the programs are missing
}

QString MissingClientPrograms(const QString &program)
{
    return QStringLiteral("%1 cannot be found on this computer: the PostgreSQL client programs (pg_dump, pg_restore "
                          "and psql), which back up and restore a book on a server, are not installed. Install the "
                          "package postgresql-client (as root: apt-get install postgresql-client), then try again.")
        .arg(QFileInfo(program).fileName());
}

namespace {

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
const char *const kEmptyBook = R"(DO $$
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

// Run inside the restore's transaction, before and once the book's tables are held: ends the sessions that
// connected after the restore ended the others (a program that opened its connection again
// meanwhile). Such a session took the book's restore mark as it was, and would keep it through the
// restore, never hearing of it; ended here, it opens again after the commit and finds the mark
// moved. A session connecting from now on waits for the tables until the restore is done. One this
// login may not end stays: it was not there when the restore asked the user.
const char *const kEndLateSessions = R"(DO $$
DECLARE
    session int;
BEGIN
    FOR session IN SELECT A.pid FROM pg_catalog.pg_stat_activity A WHERE A.datname = current_database()
        AND A.pid <> pg_backend_pid() AND A.usesysid IS NOT NULL
        AND (A.backend_type = 'client backend' OR A.backend_type IS NULL) AND %2 LOOP
        BEGIN
            PERFORM pg_catalog.pg_terminate_backend(session, %1);
        EXCEPTION WHEN insufficient_privilege THEN
            NULL;
        END;
    END LOOP;
END
$$;
)";

// A failure of the restore's transaction (rolled back) whose message is the restore's whole: a
// point of an earlier version whose migrations failed or refused its rows.
class WholeMessage : public CorbaltError
{
public:
    explicit WholeMessage(const CorbaltError &message)
        : CorbaltError(message)
    {
    }
};

CorbaltError notBroughtUpToDate(const CorbaltError &cause)
{
    return CorbaltError(kRestoreFailed, kRestoreSource,
                        QStringLiteral("The restore point's book could not be brought up to this program's version: "
                                       "%1\r\n\r\nThe book was not changed.")
                            .arg(cause.Description()));
}

// The condition on a session of pg_stat_activity A that it is no restore's own: a restore never
// ends the session that holds the restore lock (its key is the program's constant).
QString noRestoresOwn()
{
    const auto key = quint64(Schema::kRestoreLock);
    return QStringLiteral("NOT EXISTS (SELECT 1 FROM pg_catalog.pg_locks L WHERE L.pid = A.pid "
                          "AND L.locktype = 'advisory' AND L.classid = %1 AND L.objid = %2 AND L.objsubid = 1 "
                          "AND L.mode = 'ExclusiveLock' AND L.granted)")
        .arg(key >> 32)
        .arg(key & 0xffffffffu);
}

QString endLateSessions()
{
    return QString::fromLatin1(kEndLateSessions).arg(kTerminateWaitMs).arg(noRestoresOwn());
}

// Holds every table of the book for the restore's transaction, in one statement (holdWholeBook).
const char *const kHoldWholeBook = R"(DO $$
DECLARE
    names text;
BEGIN
    SELECT string_agg(format('%I.%I', N.nspname, C.relname), ', ') INTO names
        FROM pg_catalog.pg_class C JOIN pg_catalog.pg_namespace N ON N.oid = C.relnamespace
        WHERE C.relkind IN ('r', 'p')
        AND N.nspname NOT IN ('pg_catalog', 'information_schema') AND N.nspname NOT LIKE 'pg\_%';
    IF names IS NOT NULL THEN
        EXECUTE 'LOCK TABLE ' || names || ' IN ACCESS EXCLUSIVE MODE';
    END IF;
END
$$;
)";

// Sets every sequence of a column of the book's tables past the column's highest value and its
// floor in pg_temp.restore_key_floor (the highest key handed out before).
const char *const kSetKeySequences = R"(DO $$
DECLARE
    r record;
    top bigint;
BEGIN
    FOR r IN SELECT S.oid::regclass AS seq, N.nspname || '.' || S.relname AS name, T.oid::regclass AS tbl,
                    A.attname AS col
             FROM pg_catalog.pg_depend D
             JOIN pg_catalog.pg_class S ON S.oid = D.objid AND S.relkind = 'S'
             JOIN pg_catalog.pg_namespace N ON N.oid = S.relnamespace
             JOIN pg_catalog.pg_class T ON T.oid = D.refobjid
             JOIN pg_catalog.pg_attribute A ON A.attrelid = T.oid AND A.attnum = D.refobjsubid
             WHERE D.classid = 'pg_catalog.pg_class'::regclass AND D.refclassid = 'pg_catalog.pg_class'::regclass
             AND D.deptype IN ('a', 'i') AND N.nspname IN ('public', 'staging') LOOP
        EXECUTE format('SELECT max(%I) FROM %s', r.col, r.tbl) INTO top;
        top := GREATEST(COALESCE(top, 0),
                        COALESCE((SELECT F.floor FROM pg_temp.restore_key_floor F WHERE F.name = lower(r.name)), 0));
        IF top > 0 THEN
            PERFORM pg_catalog.setval(r.seq, top, true);
        ELSE
            PERFORM pg_catalog.setval(r.seq, 1, false);
        END IF;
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
    if (!process.waitForStarted()) {
        const bool missing = QFileInfo(program).isAbsolute() ? !QFileInfo::exists(program)
                                                             : QStandardPaths::findExecutable(program).isEmpty();
        if (missing)
            throw CorbaltError(number, source, MissingClientPrograms(program));
        throw CorbaltError(number, source,
                           QStringLiteral("Could not start %1: %2").arg(program, process.errorString()));
    }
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
    , m_pgDump(FindClientProgram(QStringLiteral("pg_dump")))
    , m_pgRestore(FindClientProgram(QStringLiteral("pg_restore")))
    , m_psql(FindClientProgram(QStringLiteral("psql")))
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

void ServerDbMaintenance::SetPrograms(QString pgDump, QString pgRestore, QString psql)
{
    m_pgDump = std::move(pgDump);
    m_pgRestore = std::move(pgRestore);
    if (!psql.isEmpty())
        m_psql = std::move(psql);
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
    runProgram(FindClientProgram(QStringLiteral("pg_dump")),
               QStringList{QStringLiteral("--format=custom"), QStringLiteral("--file"), dumpFile} +
                   loginArgumentsOf(login) + QStringList{QStringLiteral("--dbname"), login.database},
               number, source, loginEnvironment(login));
}

void RestoreIntoEmptyDatabase(const Platform::ServerLogin &login, const QString &dumpFile, std::uint32_t number,
                              const QString &source)
{
    // --no-owner: the objects belong to the login role, whoever owned them where the dump was taken.
    runProgram(FindClientProgram(QStringLiteral("pg_restore")),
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
    OwnerOnly(m_folder, kBackupFailed, kBackupSource);
    RemoveLeftovers();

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
    // The dump is written under a name of its own and named as a restore point only when whole:
    // the list never offers half a dump.
    const QString partial = PartialName(dump);
    try {
        OwnerOnly(description.fileName(), kBackupFailed, kBackupSource);
        QFile made(partial);
        if (!made.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            throw CorbaltError(kBackupFailed, kBackupSource,
                               QStringLiteral("Could not write %1: %2").arg(NativePath(partial), made.errorString()));
        made.close();
        OwnerOnly(partial, kBackupFailed, kBackupSource);
        runProgram(m_pgDump,
                   QStringList{QStringLiteral("--format=custom"), QStringLiteral("--file"), partial} +
                       loginArgumentsOf(m_login) + QStringList{QStringLiteral("--dbname"), m_login.database},
                   kBackupFailed, kBackupSource, loginEnvironment(m_login));
        OwnerOnly(partial, kBackupFailed, kBackupSource);
        const QByteArray text = Description(request).toUtf8();
        if (description.write(text) != text.size() || !description.flush())
            throw CorbaltError(kBackupFailed, kBackupSource,
                               QStringLiteral("Could not write %1: %2")
                                   .arg(NativePath(description.fileName()), description.errorString()));
        description.close();
        if (!QFile::rename(partial, dump))
            throw CorbaltError(kBackupFailed, kBackupSource, QStringLiteral("Could not name the dump %1.").arg(NativePath(dump)));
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

QStringList ServerDbMaintenance::RemoveLeftovers() const
{
    QStringList removed = Backup::RemoveLeftovers(m_folder);
    // A description whose dump never came whole: its backup was killed (none still writes it).
    const QDir folder(m_folder);
    const QStringList partials = folder.entryList({QStringLiteral("*") + kDumpSuffix + QStringLiteral(".*.partial")}, QDir::Files);
    for (const QString &file : folder.entryList({kPrefix + QLatin1Char('*') + kDescriptionSuffix}, QDir::Files)) {
        const QString dump = file.chopped(kDescriptionSuffix.size()) + kDumpSuffix;
        const bool writing = std::any_of(partials.cbegin(), partials.cend(),
                                         [&dump](const QString &p) { return p.startsWith(dump + QLatin1Char('.')); });
        if (!folder.exists(dump) && !writing && QFile::remove(folder.filePath(file)))
            removed << file;
    }
    return removed;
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

namespace {

// One entry of a dump's table of contents as pg_restore --list writes it:
// "3345; 0 16385 TABLE DATA public player sa".
struct TocEntry
{
    QString id;
    QString kind;   // "TABLE DATA", "SEQUENCE SET", "RULE" ...
    QString schema; // "-" for an entry of no schema
    QString name;   // the tag: a table's name, a function's with its arguments, "table rule" ...
    QString Text() const
    {
        return schema == QLatin1String("-") ? QStringLiteral("the %1 %2").arg(kind.toLower(), name)
                                            : QStringLiteral("the %1 %2.%3").arg(kind.toLower(), schema, name);
    }
};

QList<TocEntry> readToc(const QByteArray &listing)
{
    // The kinds of more than one word, longest first.
    static const QStringList kinds{
        QStringLiteral("MATERIALIZED VIEW DATA"), QStringLiteral("TEXT SEARCH CONFIGURATION"),
        QStringLiteral("TEXT SEARCH DICTIONARY"), QStringLiteral("TEXT SEARCH PARSER"),
        QStringLiteral("TEXT SEARCH TEMPLATE"), QStringLiteral("FOREIGN DATA WRAPPER"),
        QStringLiteral("DATABASE PROPERTIES"), QStringLiteral("SEQUENCE OWNED BY"), QStringLiteral("MATERIALIZED VIEW"),
        QStringLiteral("PUBLICATION TABLE"), QStringLiteral("PUBLICATION TABLES IN SCHEMA"),
        QStringLiteral("USER MAPPING"), QStringLiteral("DEFAULT ACL"), QStringLiteral("EVENT TRIGGER"),
        QStringLiteral("FK CONSTRAINT"), QStringLiteral("CHECK CONSTRAINT"), QStringLiteral("FOREIGN TABLE"),
        QStringLiteral("LARGE OBJECT"), QStringLiteral("BLOB METADATA"), QStringLiteral("TABLE DATA"),
        QStringLiteral("SEQUENCE SET"), QStringLiteral("INDEX ATTACH"), QStringLiteral("SERVER"),
        QStringLiteral("ACCESS METHOD"), QStringLiteral("OPERATOR CLASS"), QStringLiteral("OPERATOR FAMILY"),
        QStringLiteral("PROCEDURAL LANGUAGE"), QStringLiteral("SHELL TYPE"), QStringLiteral("STATISTICS DATA"),
        QStringLiteral("BLOBS"), QStringLiteral("BLOB")};
    static const QRegularExpression entry(QStringLiteral("^(\\d+); \\d+ \\d+ (.*)$"));
    QList<TocEntry> entries;
    QTextStream in(listing);
    QString line;
    while (in.readLineInto(&line)) {
        const QRegularExpressionMatch m = entry.match(line);
        if (!m.hasMatch())
            continue;
        TocEntry e;
        e.id = m.captured(1);
        QString rest = m.captured(2);
        for (const QString &kind : kinds) {
            if (rest.startsWith(kind + QLatin1Char(' '))) {
                e.kind = kind;
                break;
            }
        }
        if (e.kind.isEmpty())
            e.kind = rest.section(QLatin1Char(' '), 0, 0);
        rest = rest.mid(e.kind.size() + 1);
        e.schema = rest.section(QLatin1Char(' '), 0, 0);
        rest = rest.mid(e.schema.size() + 1);
        // The owner stands last.
        const qsizetype owner = rest.lastIndexOf(QLatin1Char(' '));
        e.name = owner > 0 ? rest.left(owner) : rest;
        entries << e;
    }
    return entries;
}

// Writes a list of entries for pg_restore --use-list, in the order given.
QString writeList(const QString &folder, const QList<TocEntry> &entries)
{
    const QString file = QDir(folder).filePath(QStringLiteral("entries.list"));
    QString text;
    for (const TocEntry &e : entries)
        text += QStringLiteral("%1; 0 0 %2 %3 %4 -\n").arg(e.id, e.kind, e.schema, e.name);
    QFile::remove(file);
    writeScript(file, text);
    return file;
}

} // namespace

int ServerDbMaintenance::DumpVersion(const QString &dumpFile) const
{
    // The version is the book's own table's, in the book's schema: a point may hold another
    // SchemaVersion elsewhere.
    const QList<TocEntry> toc = readToc(runProgram(m_pgRestore, {QStringLiteral("--list"), dumpFile}, kRestorePointRefused,
                                                   kRestoreSource, loginEnvironment(m_login)));
    const auto found = std::find_if(toc.cbegin(), toc.cend(), [](const TocEntry &e) {
        return e.kind == QLatin1String("TABLE DATA") && e.schema == QLatin1String("public") &&
               e.name == QLatin1String("schemaversion");
    });
    if (found == toc.cend())
        return 0;
    QTemporaryDir work(RestoreWorkTemplate(m_folder));
    if (!work.isValid())
        throw CorbaltError(kRestorePointRefused, kRestoreSource,
                           QStringLiteral("Could not make a scratch folder in %1.").arg(NativePath(m_folder)));
    // pg_restore writes the table's rows as COPY text: the header names the columns, then one
    // line per row with tab-separated values, up to "\.".
    const QByteArray script =
        runProgram(m_pgRestore,
                   {QStringLiteral("--data-only"), QStringLiteral("--use-list"), writeList(work.path(), {*found}),
                    QStringLiteral("--file=-"), dumpFile},
                   kRestorePointRefused, kRestoreSource, loginEnvironment(m_login));
    QTextStream in(script);
    QString line;
    int column = -1;
    int version = 0;
    while (in.readLineInto(&line)) {
        if (column < 0) {
            if (!line.startsWith(QLatin1String("COPY public.schemaversion (")))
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

// The last part of a qualified name, "public.picks" -> "picks".
QString objectName(const QString &text)
{
    qsizetype at = 0;
    QString name = SqlName(text, at);
    while (at < text.size() && text[at] == u'.')
        name = SqlName(text, ++at);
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
            const QString column = SqlName(text, at);
            if (!column.isEmpty() && column != QLatin1String("CONSTRAINT"))
                table->columns << Platform::CatalogueColumn{table->name, column};
        } else if (line.startsWith(createTable)) {
            // Only the book's own schemas: a copy of a table elsewhere is no part of the book.
            const QString name = line.mid(createTable.size());
            if (name.startsWith(QLatin1String("public.")) || name.startsWith(QLatin1String("staging.")))
                table = Platform::CatalogueTable{objectName(name), {}, QString(), false};
        } else if (line.startsWith(createView)) {
            schema.AddTable({objectName(line.mid(createView.size())), {}, QString(), true});
        }
    }
    if (objects)
        *objects = Schema::ObjectsOfStatements(Schema::SplitSqlScript(QString::fromUtf8(script)));
    return schema;
}

QList<ServerDbMaintenance::Session> ServerDbMaintenance::otherSessions() const
{
    // A session of another role shows no backend_type to this login (only a superuser's sees
    // it): an administrator's psql counts as much as a clerk's program. The server's own workers
    // have no role.
    QSqlQuery query(m_link.Connection().database());
    query.setForwardOnly(true);
    if (!query.exec(QStringLiteral("SELECT A.pid, COALESCE(A.usename, ''), COALESCE(A.application_name, ''), "
                                   "COALESCE(host(A.client_addr), '') FROM pg_catalog.pg_stat_activity A "
                                   "WHERE A.datname = current_database() AND A.pid <> pg_backend_pid() "
                                   "AND A.usesysid IS NOT NULL "
                                   "AND (A.backend_type = 'client backend' OR A.backend_type IS NULL) AND %1 "
                                   "ORDER BY A.pid")
                        .arg(noRestoresOwn())))
        throw CorbaltError(kRestoreFailed, kRestoreSource,
                           QStringLiteral("Could not list the sessions of the book: ") + query.lastError().text().trimmed());
    QList<Session> sessions;
    while (query.next())
        sessions << Session{query.value(0).toInt(), query.value(1).toString(), query.value(2).toString(),
                            query.value(3).toString()};
    return sessions;
}

QList<ServerDbMaintenance::Session> ServerDbMaintenance::endOtherSessions() const
{
    const QSqlDatabase db = m_link.Connection().database();
    QList<Session> left = otherSessions();
    // A session may connect while others are ended: a few rounds catch those too. One that
    // connected after the last round is no session that could not be ended: the restore's
    // transaction ends it, and its saves are refused meanwhile.
    QSet<int> tried;
    for (int round = 0; round < kSessionRounds && !left.isEmpty(); ++round) {
        for (const Session &session : std::as_const(left)) {
            tried.insert(session.pid);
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
        if (m_moments.sessionsEnded)
            m_moments.sessionsEnded();
        left = otherSessions();
    }
    left.removeIf([&tried](const Session &session) { return !tried.contains(session.pid); });
    return left;
}

namespace {

// "clerk on desk-2" from a program's application name "Corbalt clerk@desk-2"; else the role with
// where it came from and what it runs.
QString computerOf(const QString &user, const QString &application, const QString &client)
{
    static const QRegularExpression program(QStringLiteral("^Corbalt (.+)@([^@]+)$"));
    const QRegularExpressionMatch m = program.match(application);
    if (m.hasMatch())
        return QStringLiteral("%1 on %2").arg(m.captured(1), m.captured(2));
    QString text = user;
    if (!client.isEmpty())
        text += QStringLiteral(" from %1").arg(client);
    if (!application.isEmpty())
        text += QStringLiteral(" (%1)").arg(application);
    return text;
}

} // namespace

QString ServerDbMaintenance::describe(const QList<Session> &sessions)
{
    QStringList lines;
    for (const Session &s : sessions)
        lines << QStringLiteral("   * %1, process %2").arg(computerOf(s.user, s.application, s.client)).arg(s.pid);
    return lines.join(QStringLiteral("\r\n"));
}

RestoreOutlook ServerDbMaintenance::Outlook(const RestorePoint &point) const
{
    RestoreOutlook outlook;
    // A program holds several sessions: it is named once.
    for (const Session &s : otherSessions())
        outlook.computers << computerOf(s.user, s.application, s.client);
    outlook.computers.removeDuplicates();
    if (!Exists(point))
        return outlook;
    try {
        countWorkSince(DumpFile(point), outlook);
    } catch (const CorbaltError &e) {
        qWarning().noquote() << "The work since the restore point could not be counted:" << e.Description();
    }
    return outlook;
}

QMap<QString, qint64> ServerDbMaintenance::keysHandedOut() const
{
    QSqlQuery query(m_link.Connection().database());
    query.setForwardOnly(true);
    if (!query.exec(QStringLiteral("SELECT schemaname || '.' || sequencename, last_value FROM pg_catalog.pg_sequences "
                                   "WHERE schemaname IN ('public', 'staging') AND last_value IS NOT NULL")))
        throw CorbaltError(kRestoreFailed, kRestoreSource,
                           QStringLiteral("Could not read the book's key sequences: ") + query.lastError().text().trimmed());
    QMap<QString, qint64> keys;
    while (query.next())
        keys.insert(SequenceKey(query.value(0).toString()), query.value(1).toLongLong());
    return keys;
}

struct ServerDbMaintenance::PointData
{
    std::unique_ptr<QTemporaryDir> work;
    int version = 0;
    QString script;      // pg_restore's script of the rows, in the work folder
    QString encoding;    // of the rows' text; empty for the server's own
    QList<CopyBlock> blocks;
    QStringList leftOut; // what the point held besides its version's objects
};

namespace {

QString quoted(const QString &name)
{
    return QLatin1Char('"') + QString(name).replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
}

// Runs a statement of a restore on its session, the values bound; raises with the server's text.
void runStatement(const Platform::Connection &connection, const QString &sql, const QVariantList &values = {})
{
    QSqlQuery query(connection.database());
    query.setForwardOnly(true);
    // A statement with no values runs as it is: the server prepares no DDL nor DO block.
    bool ok = values.isEmpty() || query.prepare(sql);
    for (const QVariant &v : values)
        query.addBindValue(v);
    if (!ok || !(values.isEmpty() ? query.exec(sql) : query.exec()))
        throw CorbaltError(kRestoreFailed, kRestoreSource, query.lastError().text().trimmed());
}

// The rows of blocks, from the script, handed to COPY on the session in that order: data alone,
// which the server never reads as a statement, in the encoding the script names.
void copyRows(const Platform::Connection &connection, const QString &file, const QString &encoding,
              const QList<CopyBlock> &blocks)
{
    constexpr qint64 kChunk = 1 << 20;
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly))
        throw CorbaltError(kRestoreFailed, kRestoreSource,
                           QStringLiteral("Could not read %1: %2").arg(NativePath(file), in.errorString()));
    if (!encoding.isEmpty())
        runStatement(connection, QStringLiteral("SELECT pg_catalog.set_config('client_encoding', ?, false)"), {encoding});
    for (const CopyBlock &block : blocks) {
        QStringList columns;
        for (const QString &c : block.columns)
            columns << quoted(c);
        Platform::CopyIn copy(connection, QStringLiteral("COPY %1.%2 (%3) FROM STDIN")
                                              .arg(quoted(block.table.section(QLatin1Char('.'), 0, 0)),
                                                   quoted(block.table.section(QLatin1Char('.'), 1)),
                                                   columns.join(QStringLiteral(", "))));
        if (!in.seek(block.begin))
            throw CorbaltError(kRestoreFailed, kRestoreSource,
                               QStringLiteral("Could not read %1: %2").arg(NativePath(file), in.errorString()));
        for (qint64 left = block.end - block.begin; left > 0;) {
            const QByteArray chunk = in.read(std::min(left, kChunk));
            if (chunk.isEmpty())
                throw CorbaltError(kRestoreFailed, kRestoreSource,
                                   QStringLiteral("Could not read %1: %2").arg(NativePath(file), in.errorString()));
            copy.Write(chunk);
            left -= chunk.size();
        }
        copy.Finish();
    }
    if (!encoding.isEmpty())
        runStatement(connection, QStringLiteral("SELECT pg_catalog.set_config('client_encoding', 'UTF8', false)"));
}

// Where a block's rows hold each of an outlook table's columns, as far as the block has them.
QList<qsizetype> columnsAt(const CopyBlock &block, const OutlookTable &table)
{
    QList<qsizetype> at;
    for (const QString &column : table.columns) {
        const auto found = std::find_if(block.columns.cbegin(), block.columns.cend(), [&column](const QString &c) {
            return c.compare(column, Qt::CaseInsensitive) == 0;
        });
        if (found == block.columns.cend())
            break;
        at << (found - block.columns.cbegin());
    }
    return at;
}

// Holds every table of the book before the restore's transaction changes any: a reader's statement
// that holds one table and waits for another the restore holds would be a circle, which the server
// ends by aborting one of the two, and a worker of the server's own may hold a table a while. So
// the hold waits a short while at most, inside a savepoint; when it fails, the sessions in the way
// are ended and it is tried again.
void holdWholeBook(const Platform::Connection &connection)
{
    constexpr int kHoldWaitMs = 2000;
    constexpr int kHoldTries = 5;
    for (int round = 1;; ++round) {
        runStatement(connection, endLateSessions());
        try {
            Platform::TransactionGuard hold(connection);
            runStatement(connection, QStringLiteral("SELECT pg_catalog.set_config('lock_timeout', ?, true)"),
                         {QString::number(kHoldWaitMs)});
            runStatement(connection, QString::fromLatin1(kHoldWholeBook));
            hold.Commit();
            break;
        } catch (const CorbaltError &e) {
            if (round == kHoldTries)
                throw CorbaltError(kRestoreFailed, kRestoreSource,
                                   QStringLiteral("The book's tables could not be held for the restore: ") +
                                       e.Description());
        }
    }
    runStatement(connection, QStringLiteral("SELECT pg_catalog.set_config('lock_timeout', ?, true)"),
                 {QString::number(kRestoreLockWaitMs)});
}

} // namespace

ServerDbMaintenance::PointData ServerDbMaintenance::readPointData(const QString &dump, int version) const
{
    const auto refuse = [&dump](const QString &why) {
        qWarning().noquote() << QStringLiteral("Restore: the restore point %1 was refused, as its data does not fit its "
                                               "version's tables: %2")
                                    .arg(NativePath(dump), why);
        return CorbaltError(kRestorePointRefused, kRestoreSource,
                            QStringLiteral("The restore point's data does not fit its version's tables: %1 The book was "
                                           "not changed.")
                                .arg(why));
    };
    PointData data;
    data.version = version;
    data.work = std::make_unique<QTemporaryDir>(RestoreWorkTemplate(m_folder));
    if (!data.work->isValid())
        throw CorbaltError(kRestoreFailed, kRestoreSource,
                           QStringLiteral("Could not make a scratch folder in %1.").arg(NativePath(m_folder)));

    // The version's tables by "schema.table" as the server folds them, in the order of their keys.
    using Kind = Schema::ObjectDefinition::Kind;
    QStringList order;
    QSet<QString> schemas{QStringLiteral("public")};
    QSet<QString> tables;
    for (const Schema::ObjectDefinition &d : Schema::TablesInKeyOrder(Schema::Database::Product, Platform::Backend::PostgreSQL, version)) {
        const QString name = d.sqlName.toLower().remove(QLatin1Char('"'));
        const QString key = name.contains(QLatin1Char('.')) ? name : QStringLiteral("public.") + name;
        schemas.insert(key.section(QLatin1Char('.'), 0, 0));
        tables.insert(key);
        order << key;
    }
    const Schema::SchemaObjects defined =
        Schema::ObjectsOfVersion(Schema::Database::Product, Platform::Backend::PostgreSQL, version);
    // Whether an entry of the dump's definitions is one the scripts make too (made by them here,
    // so not worth a word); everything else the point held is named in the log.
    const auto tableOwn = [&](const QString &schema, const QString &table) {
        return tables.contains(schema + QLatin1Char('.') + table);
    };
    const auto versionsOwn = [&](const TocEntry &e) {
        const QString first = e.name.section(QLatin1Char(' '), 0, 0);
        const QString last = e.name.section(QLatin1Char(' '), -1);
        if (e.kind == QLatin1String("SCHEMA"))
            return schemas.contains(e.name);
        if (!schemas.contains(e.schema))
            return e.kind == QLatin1String("COMMENT") && e.name == QLatin1String("SCHEMA public");
        if (e.kind == QLatin1String("TABLE"))
            return tableOwn(e.schema, e.name);
        // A view of the version that pg_dump wrote as a table and its rule.
        if (e.kind == QLatin1String("RULE") && last == QLatin1String("_RETURN"))
            return defined.Of(Kind::View).contains(first);
        if (e.kind == QLatin1String("VIEW"))
            return defined.Of(Kind::View).contains(e.name);
        if (e.kind == QLatin1String("FUNCTION"))
            return defined.Of(Kind::Function).contains(e.name.section(QLatin1Char('('), 0, 0));
        if (e.kind == QLatin1String("INDEX"))
            return defined.Of(Kind::Index).contains(e.name);
        if (e.kind == QLatin1String("TRIGGER"))
            return tableOwn(e.schema, first) && defined.Of(Kind::Trigger).contains(last);
        if (e.kind == QLatin1String("CONSTRAINT") || e.kind == QLatin1String("FK CONSTRAINT") ||
            e.kind == QLatin1String("DEFAULT"))
            return tableOwn(e.schema, first);
        if (e.kind == QLatin1String("SEQUENCE") || e.kind == QLatin1String("SEQUENCE OWNED BY"))
            return std::any_of(order.cbegin(), order.cend(), [&](const QString &t) {
                return e.name.startsWith(t.section(QLatin1Char('.'), 1) + QLatin1Char('_')) &&
                       t.section(QLatin1Char('.'), 0, 0) == e.schema;
            });
        return false;
    };

    const QList<TocEntry> toc = readToc(runProgram(m_pgRestore, {QStringLiteral("--list"), dump}, kRestorePointRefused,
                                                   kRestoreSource, loginEnvironment(m_login)));
    QList<TocEntry> taken;
    for (const QString &table : std::as_const(order)) {
        for (const TocEntry &e : toc)
            if (e.kind == QLatin1String("TABLE DATA") && e.schema + QLatin1Char('.') + e.name == table)
                taken << e;
    }
    for (const TocEntry &e : toc) {
        // The sequences of the version's tables stand past the rows' keys after the restore.
        if (e.kind == QLatin1String("SEQUENCE SET") && versionsOwn({e.id, QStringLiteral("SEQUENCE"), e.schema, e.name}))
            continue;
        if (!(e.kind == QLatin1String("TABLE DATA") && tableOwn(e.schema, e.name)) && !versionsOwn(e))
            data.leftOut << e.Text();
    }

    // pg_restore writes the rows it was given as a plain script. Nothing of it runs: it is
    // checked here whole, before anything changes, and the restore hands its rows to COPY.
    data.script = data.work->filePath(QStringLiteral("point.sql"));
    runProgram(m_pgRestore,
               {QStringLiteral("--data-only"), QStringLiteral("--use-list"), writeList(data.work->path(), taken),
                QStringLiteral("--file"), data.script, dump},
               kRestoreFailed, kRestoreSource, loginEnvironment(m_login));
    QFile in(data.script);
    if (!in.open(QIODevice::ReadOnly))
        throw CorbaltError(kRestoreFailed, kRestoreSource,
                           QStringLiteral("Could not read %1: %2").arg(NativePath(data.script), in.errorString()));
    const Platform::SchemaCatalogue catalogue = Schema::CatalogueOfVersion(Schema::Database::Product, version);
    QSet<QString> loaded;
    RowsScript rows = ReadRowsScript(in, refuse, [&](CopyBlock &block) {
        const QString table = block.table.toLower();
        if (!tables.contains(table) || loaded.contains(table))
            throw refuse(QStringLiteral("it writes into %1 twice or outside the book.").arg(block.table));
        loaded.insert(table);
        // A column the version's table does not have is refused here, before anything changes.
        if (const Platform::CatalogueTable *known = catalogue.Table(table.section(QLatin1Char('.'), 1))) {
            for (qsizetype i = 0; i < block.columns.size(); ++i) {
                if (!catalogue.Column(*known, block.columns[i]))
                    throw refuse(QStringLiteral("it holds the column %1.%2, which its version's table lacks.")
                                     .arg(known->name, block.columns[i]));
                if (block.columns[i].compare(known->keyColumn, Qt::CaseInsensitive) == 0)
                    block.keyColumn = i;
            }
        }
    });
    // A key at the highest would restore, and then the book could add no row to its table:
    // every new wager would fail.
    for (const CopyBlock &block : std::as_const(rows.blocks)) {
        if (block.highestKey && *block.highestKey >= kHighestKey)
            throw refuse(NoRoomForKeys(catalogue.Table(block.table.section(QLatin1Char('.'), 1))->name, *block.highestKey));
    }
    data.encoding = rows.encoding;
    data.blocks = std::move(rows.blocks);
    return data;
}

void ServerDbMaintenance::setKeyFloors(Platform::Connection &connection, const QMap<QString, qint64> &floors)
{
    Platform::TransactionGuard transaction(connection);
    try {
        runStatement(connection, QStringLiteral("CREATE TEMPORARY TABLE restore_key_floor (name TEXT PRIMARY KEY, "
                                                "floor BIGINT NOT NULL) ON COMMIT DROP"));
        for (auto it = floors.cbegin(); it != floors.cend(); ++it)
            runStatement(connection, QStringLiteral("INSERT INTO pg_temp.restore_key_floor VALUES (?, ?)"), {it.key(), it.value()});
        runStatement(connection, QString::fromLatin1(kSetKeySequences));
    } catch (const CorbaltError &e) {
        throw CorbaltError(kRestoreFailed, kRestoreSource, QStringLiteral("Could not set the book's key sequences: ") + e.Description());
    }
    transaction.Commit();
}

Schema::RebuildReport ServerDbMaintenance::restoreData(const Platform::Connection &restoring, const PointData &data,
                                                       const QMap<QString, qint64> &keys,
                                                       const Schema::SchemaObjects &held) const
{
    // The book emptied, then the version's schema from the program's own scripts (their seed rows
    // cleared again), the point's rows with the triggers quiet, the later versions' migrations,
    // then the key sequences and the setup marks: in one transaction on a session of the program's
    // own, so that a failure anywhere leaves the book as it was and no other computer reads the
    // book between the point's rows and their migrations. The statements are all the program's;
    // the point gives rows alone, which reach the server as COPY data.
    const int latest = Schema::LatestVersion(Schema::Database::Product);
    QStringList order;
    for (const Schema::ObjectDefinition &d : Schema::TablesInKeyOrder(Schema::Database::Product, Platform::Backend::PostgreSQL, data.version))
        order << d.sqlName;
    Platform::Connection connection = restoring;
    Schema::RebuildReport extras;
    try {
        Platform::TransactionGuard transaction(connection);
        // A session that holds a lock the restore needs makes it fail after a while, rather
        // than wait for ever.
        runStatement(connection, QStringLiteral("SELECT pg_catalog.set_config('lock_timeout', ?, true)"),
                     {QString::number(kRestoreLockWaitMs)});
        runStatement(connection, QStringLiteral("SELECT pg_catalog.set_config('client_min_messages', 'warning', true)"));
        holdWholeBook(connection);
        runStatement(connection, endLateSessions());
        runStatement(connection, QString::fromLatin1(kEmptyBook));
        for (const Schema::Migration &m : Schema::Migrations(Schema::Database::Product, Platform::Backend::PostgreSQL)) {
            if (m.version > data.version)
                continue;
            for (const Schema::SqlStatement &statement : Schema::ReadSqlScript(m.script))
                if (statement.refusal.isEmpty())
                    runStatement(connection, statement.sql);
        }
        runStatement(connection, QStringLiteral("TRUNCATE %1").arg(order.join(QStringLiteral(", "))));
        for (const QString &table : std::as_const(order))
            runStatement(connection, QStringLiteral("ALTER TABLE %1 DISABLE TRIGGER USER").arg(table));
        copyRows(connection, data.script, data.encoding, data.blocks);
        for (const QString &table : std::as_const(order))
            runStatement(connection, QStringLiteral("ALTER TABLE %1 ENABLE TRIGGER USER").arg(table));
        if (m_moments.beforeMigrations)
            m_moments.beforeMigrations();
        if (data.version < latest) {
            try {
                Schema::Migrate(connection, Schema::Database::Product);
            } catch (const Schema::MigrationRefusal &e) {
                throw WholeMessage(PointBreaksALaterRule(e));
            } catch (const CorbaltError &e) {
                throw WholeMessage(notBroughtUpToDate(e));
            }
        }
        MendDebitCreditParts(connection.database());
        // No key handed out before the restore is handed out again: each sequence stands past the
        // live book's and the rows' own (a table the migrations made anew too). The point's own
        // sequences do not count: one standing past its rows (however high) would stop every later key.
        setKeyFloors(connection, keys);
        const QString marks = Schema::MoveSetupMarksStatement(Schema::Database::Product, Platform::Backend::PostgreSQL, latest);
        if (!marks.isEmpty())
            runStatement(connection, marks);
        extras = Schema::ExtrasAfter(Schema::ObjectsOfVersion(Schema::Database::Product, Platform::Backend::PostgreSQL, latest),
                                     held, Schema::ObjectsOf(connection.database(), Platform::Backend::PostgreSQL));
        transaction.Commit();
    } catch (const Platform::DatabaseError &e) {
        throw CorbaltError(kRestoreFailed, kRestoreSource, e.Description());
    }
    return extras;
}

void ServerDbMaintenance::countWorkSince(const QString &dump, RestoreOutlook &outlook) const
{
    // The rows of a table that only tell its highest key are read once, for that key, as the
    // script goes by; the scores and lines the counts compare are loaded beside the book into
    // temporary tables of a session of the counting's own, which go with it. The book is only read.
    QMap<QString, OutlookTable> wanted;
    for (const OutlookTable &t : OutlookTables())
        wanted.insert(t.table.toLower(), t);
    const QList<TocEntry> toc = readToc(runProgram(m_pgRestore, {QStringLiteral("--list"), dump}, kRestorePointRefused,
                                                   kRestoreSource, loginEnvironment(m_login)));
    QList<TocEntry> entries;
    for (const TocEntry &e : toc)
        if (e.kind == QLatin1String("TABLE DATA") && e.schema == QLatin1String("public") && wanted.contains(e.name))
            entries << e;
    QTemporaryDir work(RestoreWorkTemplate(m_folder));
    if (!work.isValid())
        throw CorbaltError(kRestoreFailed, kRestoreSource,
                           QStringLiteral("Could not make a scratch folder in %1.").arg(NativePath(m_folder)));
    const QString file = work.filePath(QStringLiteral("outlook.sql"));
    QList<CopyBlock> blocks;
    if (!entries.isEmpty()) {
        runProgram(m_pgRestore,
                   {QStringLiteral("--data-only"), QStringLiteral("--use-list"), writeList(work.path(), entries),
                    QStringLiteral("--file"), file, dump},
                   kRestorePointRefused, kRestoreSource, loginEnvironment(m_login));
        QFile in(file);
        if (!in.open(QIODevice::ReadOnly))
            throw CorbaltError(kRestoreFailed, kRestoreSource,
                               QStringLiteral("Could not read %1: %2").arg(NativePath(file), in.errorString()));
        const auto refuse = [](const QString &why) {
            return CorbaltError(kRestorePointRefused, kRestoreSource,
                                QStringLiteral("The restore point's data cannot be read: ") + why);
        };
        blocks = ReadRowsScript(in, refuse, [&wanted](CopyBlock &block) {
                     const OutlookTable table = wanted.value(block.table.section(QLatin1Char('.'), 1));
                     if (table.keyOnly)
                         block.keyColumn = columnsAt(block, table).value(0, -1);
                 }).blocks;
    }
    QMap<QString, qint64> highestKeys;
    QFile in(file);
    if (!blocks.isEmpty() && !in.open(QIODevice::ReadOnly))
        throw CorbaltError(kRestoreFailed, kRestoreSource,
                           QStringLiteral("Could not read %1: %2").arg(NativePath(file), in.errorString()));
    Platform::Connection connection = Platform::Connection::OpenPostgreSQL(m_login, nullptr);
    const auto close = qScopeGuard([&connection] { connection.Close(); });
    for (const CopyBlock &block : std::as_const(blocks)) {
        const OutlookTable table = wanted.value(block.table.section(QLatin1Char('.'), 1));
        if (table.keyOnly) {
            if (block.keyColumn >= 0)
                highestKeys.insert(table.table, block.highestKey.value_or(0));
            continue;
        }
        const QList<qsizetype> at = columnsAt(block, table);
        if (at.size() != table.columns.size())
            continue; // a point of a version without the column: that count cannot be told
        runStatement(connection, QStringLiteral("CREATE TEMPORARY TABLE %1 (%2 BIGINT)")
                                     .arg(table.table, table.columns.join(QStringLiteral(" BIGINT, "))));
        Platform::CopyIn copy(connection, QStringLiteral("COPY pg_temp.%1 (%2) FROM STDIN")
                                              .arg(table.table, table.columns.join(QStringLiteral(", "))));
        in.seek(block.begin);
        QByteArray rows;
        while (in.pos() < block.end) {
            const QList<QByteArray> values = in.readLine().chopped(1).split('\t');
            for (qsizetype i = 0; i < at.size(); ++i)
                rows += values.value(at[i]) + (i + 1 < at.size() ? '\t' : '\n');
            if (rows.size() > (1 << 20)) {
                copy.Write(rows);
                rows.clear();
            }
        }
        copy.Write(rows);
        copy.Finish();
    }
    CountWorkSince(connection.database(), Platform::Backend::PostgreSQL, QStringLiteral("pg_temp."), outlook, highestKeys);
}

void ServerDbMaintenance::restoreWhole(const QString &dump, int version, const QMap<QString, qint64> &keys) const
{
    QTemporaryDir work(RestoreWorkTemplate(m_folder));
    if (!work.isValid())
        throw CorbaltError(kRestoreFailed, kRestoreSource,
                           QStringLiteral("Could not make a scratch folder in %1.").arg(NativePath(m_folder)));
    const QString before = work.filePath(QStringLiteral("empty.sql"));
    const QString book = work.filePath(QStringLiteral("book.sql"));
    const QString after = work.filePath(QStringLiteral("objects.sql"));
    writeScript(before, QStringLiteral("SET client_min_messages = warning;\n"
                                       "SELECT pg_catalog.set_config('search_path', 'public, pg_temp', false);\n") +
                            QString::fromLatin1(kEmptyBook) + endLateSessions());
    QString objects = QStringLiteral("RESET ALL;\nSELECT pg_catalog.set_config('search_path', 'public, pg_temp', false);\n") +
                      Schema::RebuildStatements(Schema::Database::Product, Platform::Backend::PostgreSQL, version)
                          .join(QStringLiteral(";\n")) +
                      QStringLiteral(";\nCREATE TEMPORARY TABLE restore_key_floor (name TEXT PRIMARY KEY, floor BIGINT "
                                     "NOT NULL) ON COMMIT DROP;\n");
    static const QRegularExpression plainName(QStringLiteral("^[a-z0-9_$]+\\.[a-z0-9_$]+$"));
    for (auto it = keys.cbegin(); it != keys.cend(); ++it)
        if (plainName.match(it.key()).hasMatch())
            objects += QStringLiteral("INSERT INTO pg_temp.restore_key_floor VALUES ('%1', %2);\n").arg(it.key()).arg(it.value());
    writeScript(after, objects + QString::fromLatin1(kSetKeySequences));
    // A script written whole before psql starts: a pg_restore that stopped midway must never
    // hand psql half a book to commit.
    runProgram(m_pgRestore, {QStringLiteral("--no-owner"), QStringLiteral("--file"), book, dump}, kRestoreFailed,
               kRestoreSource, loginEnvironment(m_login));
    QProcessEnvironment env = loginEnvironment(m_login);
    env.insert(QStringLiteral("PGOPTIONS"), QStringLiteral("-c lock_timeout=%1").arg(kRestoreLockWaitMs));
    runProgram(m_psql,
               QStringList{QStringLiteral("--no-psqlrc"), QStringLiteral("--quiet"), QStringLiteral("--single-transaction"),
                           QStringLiteral("--set=ON_ERROR_STOP=1"), QStringLiteral("--output=/dev/null"),
                           QStringLiteral("--file"), before, QStringLiteral("--file"), book, QStringLiteral("--file"), after} +
                   loginArgumentsOf(m_login) + QStringList{QStringLiteral("--dbname"), m_login.database},
               kRestoreFailed, kRestoreSource, env);
}

RestorePoint ServerDbMaintenance::Restore(const RestorePoint &point, const BackupRequest &automatic,
                                          const RestoreOutlook *asked)
{
    return restore(point, automatic, false, asked);
}

RestorePoint ServerDbMaintenance::PutBack(const RestorePoint &point, const BackupRequest &automatic)
{
    return restore(point, automatic, true, nullptr);
}

namespace {

// Takes the restore lock on the restore's own session, for as long as the session lasts: it
// waits for the saves under way (each holds the lock shared until its write ends), and from then
// every save of the book is refused.
void takeRestoreLock(const Platform::Connection &restoring)
{
    runStatement(restoring, QStringLiteral("SELECT pg_catalog.set_config('lock_timeout', ?, false)"),
                 {QString::number(kRestoreLockWaitMs)});
    QSqlQuery lock(restoring.database());
    lock.prepare(QStringLiteral("SELECT pg_catalog.pg_advisory_lock(?)"));
    lock.addBindValue(Schema::kRestoreLock);
    if (lock.exec())
        return;
    qWarning().noquote() << QStringLiteral("Restore: the restore lock could not be taken: ") +
            lock.lastError().text().trimmed();
    throw CorbaltError(kRestoreFailed, kRestoreSource,
                       QStringLiteral("The restore was not run and the book was not changed: a save or a restore on "
                                      "another computer did not end within %1 seconds. Restore again when it has "
                                      "ended.")
                           .arg(kRestoreLockWaitMs / 1000));
}

} // namespace

RestorePoint ServerDbMaintenance::restore(const RestorePoint &point, const BackupRequest &automatic, bool whole,
                                          const RestoreOutlook *asked)
{
    if (!Exists(point))
        throw CorbaltError(kRestorePointNotFound, kRestoreSource,
                           QStringLiteral("Could not find the file of this restore point. It may have already been "
                                          "deleted."));
    RemoveLeftovers();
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
    const PointData data = whole ? PointData{} : readPointData(dump, version);

    Platform::Connection restoring = Platform::Connection::OpenPostgreSQL(m_login, nullptr);
    const auto closeRestoring = qScopeGuard([&restoring] { restoring.Close(); });
    takeRestoreLock(restoring);
    // No save commits from here: the work the question named is counted again, and is all the
    // restore takes.
    if (asked) {
        RestoreOutlook now;
        try {
            countWorkSince(dump, now);
        } catch (const CorbaltError &e) {
            qWarning().noquote() << "The work since the restore point could not be counted:" << e.Description();
        }
        RefuseChangedRestore(OutlookChanges(*asked, now));
    }
    if (m_moments.begun)
        m_moments.begun();

    const auto inUse = [](const QList<Session> &sessions, const QString &lead) {
        return CorbaltError(kSessionsNotEnded, kRestoreSource,
                            lead + QStringLiteral("\r\n\r\n") + describe(sessions) +
                                QStringLiteral("\r\n\r\nClose Corbalt on those computers (and any other program "
                                               "using the book), then restore again."));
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
    QMap<QString, qint64> keys;
    Schema::SchemaObjects held;
    try {
        keys = keysHandedOut();
        held = Schema::ObjectsOf(m_link.Connection().database(), Platform::Backend::PostgreSQL);
    } catch (const CorbaltError &e) {
        failure = RestoreFailure(e);
    }
    m_link.Close();
    if (!failure) {
        try {
            if (whole) {
                restoreWhole(dump, version, keys);
            } else {
                const Schema::RebuildReport extras = restoreData(restoring, data, keys, held);
                LogRestoreExtras(extras.dropped, extras.kept);
            }
            if (!data.leftOut.isEmpty())
                qWarning().noquote() << QStringLiteral("Restore: the restore point held besides its version's tables, "
                                                       "which were not taken: ") +
                        data.leftOut.join(QStringLiteral(", "));
            if (!whole)
                qInfo().noquote() << QStringLiteral("Restore: the book's schema was made from the program's scripts of "
                                                    "version %1 and only the point's rows were taken; its own "
                                                    "definitions (columns' defaults, rules, routines) were not.")
                                         .arg(version);
        } catch (const WholeMessage &e) {
            failure = CorbaltError(e);
        } catch (const CorbaltError &e) {
            failure = RestoreFailure(e);
        }
    }
    if (!failure && whole) {
        // The whole dump is psql's own transaction: a dump from before the program's last update
        // is brought up to date after it, or the book as it was comes back. A dump of this
        // version had its marks moved inside that transaction and needs nothing more.
        try {
            Platform::Connection connection = Platform::Connection::OpenPostgreSQL(m_login, &Schema::Catalogue());
            const auto close = qScopeGuard([&connection] { connection.Close(); });
            if (version < latest) {
                Schema::Migrate(connection, Schema::Database::Product);
                // A table the migrations made anew counts its keys from where the live book's stood.
                setKeyFloors(connection, keys);
                const QString marks =
                    Schema::MoveSetupMarksStatement(Schema::Database::Product, Platform::Backend::PostgreSQL, latest);
                if (!marks.isEmpty())
                    Platform::Command(connection).Execute(marks);
            }
            const Schema::RebuildReport extras = Schema::ExtrasAfter(
                Schema::ObjectsOfVersion(Schema::Database::Product, Platform::Backend::PostgreSQL, latest), held,
                Schema::ObjectsOf(connection.database(), Platform::Backend::PostgreSQL));
            LogRestoreExtras(extras.dropped, extras.kept);
        } catch (const CorbaltError &e) {
            QString outcome = QStringLiteral("The book was put back as it was before the restore.");
            try {
                restoreWhole(DumpFile(automaticPoint), latest, keys);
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
