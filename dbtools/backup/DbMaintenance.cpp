/*
 * Common steps for backing up a book and restoring it: naming restore points, wording failures,
 * clearing scratch that dead processes left, counting what a restore would take away and mending
 * restored rows. A stamp and sequence go out through Name and come back through Parse, which also
 * fills in the text the list shows. CountWorkSince fills a RestoreOutlook, OutlookChanges compares
 * two of them, and RefuseChangedRestore turns a difference into an exception. The scratch names
 * made here carry a process id, and RemoveLeftovers reads it back to spare the work of a run still
 * going. No function keeps changing state between calls; failures leave as CorbaltError, except
 * that a failed count or removal is only logged.
 */
#include "dbtools/backup/DbMaintenance.h"

#include "common/LineBreak.h"
#include "common/MoneyText.h"
#include "platform/recordset/SqlDialect.h"
#include "platform/recordset/TransactionGuard.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <QCoreApplication>
#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QDir>
#include <QLocale>
#include <QRegularExpression>

#include <algorithm>
#include <cerrno>
#include <limits>

#include <signal.h>

namespace Corbalt::Backup {

// Cleaning comes first, so that doubled separators and ".." parts are gone before the path is
// shown with the platform's own separators.
QString NativePath(const QString &path) { return QDir::toNativeSeparators(QDir::cleanPath(path)); }

namespace RestorePointNames {

QString Name(const QDateTime &stamp, int sequence)
{
    // The C locale keeps the name the same whatever the user's regional settings are; Parse
    // matches exactly this form, so the two must change together.
    QString name = QLocale::c().toString(stamp, QStringLiteral("yyyy-MM-dd (HH,mm,ss)"));
    if (sequence > 1)
        name += QStringLiteral(" #%1").arg(sequence);
    return name;
}

// Reads a name back in two steps: the pattern checks its shape, then the date and time classes
// check its values. Other entries of a backup folder simply give nothing, so a caller can pass
// every name it finds.
std::optional<RestorePoint> Parse(const QString &name)
{
    // The sequence has no leading zero and at most six digits, so its conversion to int cannot
    // overflow.
    static const QRegularExpression form(
        QStringLiteral("^(\\d{4})-(\\d{2})-(\\d{2}) \\((\\d{2}),(\\d{2}),(\\d{2})\\)(?: #([1-9]\\d{0,5}))?$"));
    const QRegularExpressionMatch m = form.match(name);
    if (!m.hasMatch())
        return std::nullopt;
    const QDate date(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    const QTime time(m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).toInt());
    // The pattern alone would let through month 13 or hour 25; both are turned away here.
    if (!date.isValid() || !time.isValid())
        return std::nullopt;
    RestorePoint point;
    point.name = name;
    // The name holds no time zone and no milliseconds, so the stamp comes back as local time on a
    // whole second. It can therefore differ from the stamp that Name was given.
    point.stamp = QDateTime(date, time);
    // A name without "#" is the first of its second: "2024-01-31 (13,45,10)" gives 1, and the same
    // name with " #2" gives 2.
    point.sequence = m.captured(7).isEmpty() ? 1 : m.captured(7).toInt();
    point.text = EntryText(point.stamp, point.sequence);
    return point;
}

// Wording for the eye only, on a 12-hour clock: 13:45:10 with sequence 2 reads "01/31/2024 -
// 01:45:10 PM (2)". Nothing parses it back.
QString EntryText(const QDateTime &stamp, int sequence)
{
    QString text = QLocale::c().toString(stamp, QStringLiteral("MM/dd/yyyy - hh:mm:ss AP"));
    if (sequence > 1)
        text += QStringLiteral(" (%1)").arg(sequence);
    return text;
}

QString DateText(const QDateTime &stamp)
{
    return QLocale::c().toString(stamp, QStringLiteral("MM/dd/yyyy hh:mm:ss AP"));
}

void SortNewestFirst(QList<RestorePoint> &points)
{
    // Sequences are compared as numbers, so #10 comes before #9; ordering the names as text would
    // put them the other way round.
    std::sort(points.begin(), points.end(), [](const RestorePoint &a, const RestorePoint &b) {
        if (a.stamp != b.stamp)
            return a.stamp > b.stamp;
        return a.sequence > b.sequence;
    });
}

} // namespace RestorePointNames

QString BackupDescription(const QString &productName, const QString &dateText, const QString &comment)
{
    const QString &crlf = kCrLf;
    QString text = productName + crlf + crlf + QStringLiteral("Database backed up on ") + dateText + crlf;
    if (!comment.trimmed().isEmpty())
    {
        // A comment typed over several lines keeps them, each ended as the file's others are.
        QString lines = comment;
        // Existing CR LF pairs are first reduced to LF and then every LF is widened. Widening
        // directly would turn a CR LF already there into CR CR LF.
        lines.replace(crlf, QStringLiteral("\n")).replace(QLatin1Char('\n'), crlf);
        text += crlf + QStringLiteral("Comments:") + crlf + lines + crlf;
    }
    return text;
}

// Only the description of the cause is carried on; its number and source give way to those of the
// restore, by which a caller tells this failure from others. RestoreFailure does the same.
CorbaltError AutomaticBackupFailure(const CorbaltError &cause)
{
    return CorbaltError(kAutomaticBackupFailed, QStringLiteral("Restore Data"),
                        QStringLiteral("The restore was not run, because the automatic backup of the present book "
                                       "failed. The book was not changed.\r\n\r\n") +
                            cause.Description());
}

CorbaltError RestoreFailure(const CorbaltError &cause)
{
    return CorbaltError(kRestoreFailed, QStringLiteral("Restore Data"),
                        QStringLiteral("The restore failed: %1\r\n\r\nThe book was not changed.").arg(cause.Description()));
}

CorbaltError PointBreaksALaterRule(const Schema::MigrationRefusal &cause)
{
    return CorbaltError(kRestorePointRefused, kRestoreSource,
                        QStringLiteral("The restore point cannot be restored: its rows break a rule the book keeps "
                                       "since a later version than the point's (%1). Found: %2.\r\n\r\nThe book "
                                       "was not changed.")
                            .arg(cause.Rule(), cause.Found().join(QStringLiteral(", "))));
}

// Compares the two outlooks kind by kind and gives one phrase for each difference. A count that
// could be had before and cannot now (3 against -1) is a difference too, while -1 on both sides
// counts as agreement.
QStringList OutlookChanges(const RestoreOutlook &asked, const RestoreOutlook &now)
{
    QStringList changes;
    const auto count = [](int n) { return n < 0 ? QStringLiteral("could not be counted") : QString::number(n); };
    const auto kind = [&](int before, int after, const char *what) {
        if (before != after)
            changes << QStringLiteral("the %1 since the restore point are now %2 (the question named %3)")
                           .arg(QLatin1String(what), count(after), count(before));
    };
    kind(asked.wagersSince, now.wagersSince, "wagers saved");
    kind(asked.paymentsSince, now.paymentsSince, "cash payments");
    // The sums are compared only when the number of payments is the same, since a changed number
    // has already been reported above. This catches, say, two payments of which one was altered
    // from 50 to 80.
    if (asked.paymentsSince == now.paymentsSince &&
        (asked.cashToPlayer != now.cashToPlayer || asked.cashToManager != now.cashToManager))
        changes << QStringLiteral("the cash payments since the restore point now hand %1 to players and %2 to the "
                                  "manager (the question named %3 and %4)")
                       .arg(ClerkAmount(now.cashToPlayer), ClerkAmount(now.cashToManager),
                            ClerkAmount(asked.cashToPlayer), ClerkAmount(asked.cashToManager));
    kind(asked.playersSince, now.playersSince, "players added");
    kind(asked.scoresSince, now.scoresSince, "scores entered or changed");
    kind(asked.linesSince, now.linesSince, "lines added, changed or removed");
    return changes;
}

void RefuseChangedRestore(const QStringList &changes)
{
    // No difference means the restore may go on; the caller learns of a refusal only by the
    // exception.
    if (changes.isEmpty())
        return;
    throw CorbaltError(kRestoreChanged, kRestoreSource,
                       QStringLiteral("Since the question was asked, the book changed: %1.\r\n\r\nNothing was "
                                      "restored: restore again to see what the restore takes now.")
                           .arg(changes.join(QStringLiteral("; "))));
}

// Finds the players whose parts and debit/credit disagree, deletes all parts of those players and
// then writes one part for each whose debit/credit is not zero. For example, a debit/credit of 50
// with parts of 30 and 10 ends as a single part of 50; a debit/credit of 0 with a part of 10 ends
// with no part. The steps depend on each other, so they need the caller's transaction: a failure
// between them would otherwise leave players without parts.
int MendDebitCreditParts(const QSqlDatabase &db)
{
    const auto run = [&db](const QString &sql) {
        QSqlQuery query(db);
        query.setForwardOnly(true);
        if (!query.exec(sql))
            throw CorbaltError(kRestoreFailed, kRestoreSource,
                               QStringLiteral("The parts of the players' debits/credits could not be checked: ") +
                                   query.lastError().text().trimmed());
        return query;
    };
    // A player's parts, with none counting as 0, against his debit/credit.
    const QString unlike = QStringLiteral(
        "COALESCE(P.OverPayment, 0) <> COALESCE((SELECT SUM(D.Amount) FROM DebitCreditPart D "
        "WHERE D.PlayerID = P.PlayerID), 0)");
    // The aliases are collected before anything is deleted, because afterwards the condition no
    // longer picks out the same players.
    QStringList aliases;
    QSqlQuery found = run(QStringLiteral("SELECT P.Alias FROM Player P WHERE %1 ORDER BY P.PlayerID").arg(unlike));
    while (found.next())
        aliases << found.value(0).toString().trimmed();
    if (aliases.isEmpty())
        return 0;
    // The same condition as in the search, so exactly the players named in the log lose their
    // parts.
    run(QStringLiteral("DELETE FROM DebitCreditPart WHERE PlayerID IN (SELECT P.PlayerID FROM Player P WHERE %1)")
            .arg(unlike));
    // Those players now have no part; neither has any player whose debit/credit is zero.
    run(QStringLiteral("INSERT INTO DebitCreditPart (PlayerID, Part, Amount) SELECT P.PlayerID, 'E', P.OverPayment "
                       "FROM Player P WHERE COALESCE(P.OverPayment, 0) <> 0 AND NOT EXISTS "
                       "(SELECT 1 FROM DebitCreditPart D WHERE D.PlayerID = P.PlayerID)"));
    qWarning().noquote() << QStringLiteral("Restore: the parts of the debit/credit of %1 did not sum to it; each now "
                                           "has one part, of what an older book held: %2")
                                .arg(aliases.size() == 1 ? QStringLiteral("1 player")
                                                         : QStringLiteral("%1 players").arg(aliases.size()),
                                     aliases.join(QStringLiteral(", ")));
    return int(aliases.size());
}

QString NoRoomForKeys(const QString &table, qint64 key)
{
    return QStringLiteral("its table %1 holds the key %2, the highest a key of it can be, so the book could add no "
                          "row to %1 after the restore.")
        .arg(table)
        .arg(key);
}

// Lost objects are logged as a warning and kept ones as information; an empty list writes nothing.
void LogRestoreExtras(const QStringList &dropped, const QStringList &kept)
{
    if (!dropped.isEmpty())
        qWarning().noquote() << QStringLiteral("Restore: these objects the program does not define are gone: ") +
                dropped.join(QStringLiteral(", "));
    if (!kept.isEmpty())
        qInfo().noquote() << QStringLiteral("Restore: these objects the program does not define were kept: ") +
                kept.join(QStringLiteral(", "));
}

namespace {

// These two spellings are repeated in the patterns of processOf. If one changes without the other,
// the process id is no longer found and the scratch of a running process counts as left over.
const QString kPartialSuffix = QStringLiteral(".partial");
const QString kRestoreWork = QStringLiteral(".restore-");

// Signal 0 delivers nothing and only asks whether the process exists. EPERM also means that it
// exists, but belongs to another user.
bool processRuns(qint64 pid)
{
    // To kill, 0 and negative numbers mean process groups, so 0 would wrongly look like a running
    // process. A number too large for pid_t would be cut down to some other process's id.
    if (pid <= 0 || pid > std::numeric_limits<pid_t>::max())
        return false;
    return ::kill(pid_t(pid), 0) == 0 || errno == EPERM;
}

// The process a scratch name carries; 0 for one of an earlier program, which carries none.
qint64 processOf(const QString &name)
{
    // For "2024-01-31 (13,45,10).4321.partial" this captures 4321.
    static const QRegularExpression partial(QStringLiteral("\\.(\\d+)\\.partial$"));
    static const QRegularExpression work(QStringLiteral("^\\.restore-(\\d+)-"));
    QRegularExpressionMatch m = partial.match(name);
    if (!m.hasMatch())
        m = work.match(name);
    return m.hasMatch() ? m.captured(1).toLongLong() : 0;
}

} // namespace

QString PartialName(const QString &name)
{
    return name + QStringLiteral(".%1").arg(QCoreApplication::applicationPid()) + kPartialSuffix;
}

QString RestoreWorkTemplate(const QString &folder)
{
    return QDir(folder).filePath(kRestoreWork + QStringLiteral("%1-XXXXXX").arg(QCoreApplication::applicationPid()));
}

// Goes through the direct entries of folder and deletes those that have a scratch name and no
// living process. The caller's own scratch stays, since its process is running. An entry that
// cannot be deleted is logged and passed over, so leftovers do not stop a backup or restore.
QStringList RemoveLeftovers(const QString &folder)
{
    QStringList removed;
    const QDir dir(folder);
    if (!dir.exists())
        return removed;
    // Hidden entries must be asked for, because the work folders begin with a dot.
    const QFileInfoList entries = dir.entryInfoList(QDir::Files | QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const QFileInfo &entry : entries) {
        const QString name = entry.fileName();
        // A partial restore point may be a file or a folder, but a restore's work is taken for
        // scratch only when it is a folder.
        const bool scratch = name.endsWith(kPartialSuffix) || (entry.isDir() && name.startsWith(kRestoreWork));
        // A name without a process id gives 0, which processRuns reports as not running, so such
        // an entry is removed. Symbolic links are left alone, so no deletion is started through
        // one.
        if (!scratch || entry.isSymLink() || processRuns(processOf(name)))
            continue;
        const bool gone = entry.isDir() ? QDir(entry.filePath()).removeRecursively() : QFile::remove(entry.filePath());
        if (gone)
            removed << name;
        else
            qWarning().noquote() << QStringLiteral("Could not remove %1, left by a backup or restore that did not end.")
                                        .arg(NativePath(entry.filePath()));
    }
    if (!removed.isEmpty())
        qInfo().noquote() << QStringLiteral("Removed what a backup or restore that did not end left in %1: %2")
                                 .arg(NativePath(folder), removed.join(QStringLiteral(", ")));
    return removed;
}

void OwnerOnly(const QString &path, std::uint32_t number, const QString &source)
{
    // A folder also needs the execute right, without which its owner could not reach the files in
    // it.
    const QFileDevice::Permissions owner = QFileInfo(path).isDir()
        ? QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
        : QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    if (!QFile::setPermissions(path, owner))
        throw CorbaltError(number, source,
                           QStringLiteral("Could not make %1 readable by its owner alone.").arg(NativePath(path)));
}

void RebuildRestoredObjects(Platform::Connection &connection, Schema::Database database)
{
    Platform::TransactionGuard transaction(connection);
    const Schema::RebuildReport report = Schema::RebuildObjects(connection, database);
    transaction.Commit();
    // Logged only after the commit, so the log does not tell of objects dropped by a transaction
    // that did not go through.
    LogRestoreExtras(report.dropped, report.kept);
}

// The tables marked true are needed only for their highest key, since a higher key marks a row as
// new. The others are compared row by row: scores by value, and LinesOdds by key to find lines
// that are gone.
const QList<OutlookTable> &OutlookTables()
{
    static const QList<OutlookTable> tables{
        {QStringLiteral("Wager"), {QStringLiteral("WagerID")}, true},
        {QStringLiteral("Player"), {QStringLiteral("PlayerID")}, true},
        {QStringLiteral("PaymentHistory"), {QStringLiteral("PaymentHistoryID")}, true},
        {QStringLiteral("Schedule"), {QStringLiteral("ScheduleID"), QStringLiteral("AwayScore"), QStringLiteral("HomeScore")}},
        {QStringLiteral("PeriodScore"),
         {QStringLiteral("ScheduleID"), QStringLiteral("Period"), QStringLiteral("AwayScore"), QStringLiteral("HomeScore")}},
        {QStringLiteral("LinesOdds"), {QStringLiteral("LinesOddsID")}},
        {QStringLiteral("LinesOddsH"), {QStringLiteral("LinesOddsHID")}, true},
    };
    return tables;
}

// Each kind is counted by its own query, and one that fails leaves its fields in outlook as they
// were, so a caller starting from a fresh RestoreOutlook sees -1 there. The other kinds are still
// counted.
void CountWorkSince(const QSqlDatabase &db, Platform::Backend backend, const QString &point, RestoreOutlook &outlook,
                    const QMap<QString, qint64> &highestKeys)
{
    // The first row of a count; nothing (and a word in the log) when it cannot be had, as when
    // the point is of a version without the table.
    const auto count = [&db](const QString &what, const QString &sql, const QVariantList &values = {}) {
        QVariantList row;
        QSqlQuery query(db);
        query.setForwardOnly(true);
        bool ok = query.prepare(sql);
        for (const QVariant &v : values)
            query.addBindValue(v);
        if (ok && query.exec() && query.next()) {
            for (int i = 0; i < query.record().count(); ++i)
                row << query.value(i);
        } else {
            qWarning().noquote() << QStringLiteral("The %1 since the restore point could not be counted: %2")
                                        .arg(what, query.lastError().text().trimmed());
        }
        return row;
    };
    // A key past the point's highest is a row added since it was taken: the highest given, or
    // read from the point's rows.
    QVariantList keys;
    // Returns the condition for new rows and, as a side effect, sets keys to the values it needs
    // bound. With a given highest key of 120 that is "WagerID > ?" and 120; otherwise a subquery
    // reads the point's rows and keys is emptied. Each count must therefore run before the next
    // call of since replaces keys.
    const auto since = [&point, &highestKeys, &keys](const QString &table, const QString &key) {
        if (highestKeys.contains(table)) {
            keys = {highestKeys.value(table)};
            return QStringLiteral("%1 > ?").arg(key);
        }
        keys.clear();
        // An empty table in the point has no MAX; 0 takes its place, so every live row with a
        // positive key counts as new.
        return QStringLiteral("%1 > (SELECT COALESCE(MAX(%1), 0) FROM %2%3)").arg(key, point, table);
    };
    QString sql = QStringLiteral("SELECT COUNT(*) FROM Wager WHERE %1").arg(since(QStringLiteral("Wager"), QStringLiteral("WagerID")));
    if (const QVariantList r = count(QStringLiteral("wagers saved"), sql, keys); !r.isEmpty())
        outlook.wagersSince = r[0].toInt();
    sql = QStringLiteral("SELECT COUNT(*) FROM Player WHERE %1").arg(since(QStringLiteral("Player"), QStringLiteral("PlayerID")));
    if (const QVariantList r = count(QStringLiteral("players added"), sql, keys); !r.isEmpty())
        outlook.playersSince = r[0].toInt();
    // Only money handed over: moves, nettings and adjustments of the debit/credit are no cash.
    const Platform::SqlDialect &dialect = Platform::SqlDialect::For(backend);
    // The recipient is compared without regard to case or outer spaces, and a sum over no rows
    // becomes 0 instead of null. A payment to any other recipient is in the count but in neither
    // sum.
    const QString toWhom = QStringLiteral("COALESCE(SUM(CASE WHEN lower(trim(Recipient)) = '%1' THEN PaymentAmt ELSE 0 END), 0)");
    sql = QStringLiteral("SELECT COUNT(*), %1, %2 FROM PaymentHistory WHERE PaymentType = 'P' AND %3")
              .arg(dialect.MoneyText(toWhom.arg(QLatin1String("player"))),
                   dialect.MoneyText(toWhom.arg(QLatin1String("manager"))),
                   since(QStringLiteral("PaymentHistory"), QStringLiteral("PaymentHistoryID")));
    // The count and both sums come in one row, so they are set together or not at all. The sums
    // travel as text and are read back as Currency; one that cannot be read becomes zero.
    if (const QVariantList r = count(QStringLiteral("cash payments"), sql, keys); r.size() == 3) {
        outlook.paymentsSince = r[0].toInt();
        outlook.cashToPlayer = Currency::FromText(r[1].toString()).value_or(Currency());
        outlook.cashToManager = Currency::FromText(r[2].toString()).value_or(Currency());
    }
    // A game's or a half's score that the point does not hold as it stands now.
    const QString differs = QStringLiteral("COALESCE(S.AwayScore, -1) <> COALESCE(O.AwayScore, -1) "
                                           "OR COALESCE(S.HomeScore, -1) <> COALESCE(O.HomeScore, -1)");
    // A missing score stands as -1, and so does a row the point does not have. A game added since
    // then counts only once it has a score, and a score cleared from 7 to nothing counts as
    // changed. Games and periods are added up, so a game whose own score and one period score
    // changed counts as 2.
    if (const QVariantList r = count(QStringLiteral("scores entered"),
                                     QStringLiteral("SELECT (SELECT COUNT(*) FROM Schedule S LEFT JOIN %1Schedule O "
                                                    "ON O.ScheduleID = S.ScheduleID WHERE %2) + "
                                                    "(SELECT COUNT(*) FROM PeriodScore S LEFT JOIN %1PeriodScore O "
                                                    "ON O.ScheduleID = S.ScheduleID AND O.Period = S.Period WHERE %2)")
                                         .arg(point, differs));
        !r.isEmpty())
        outlook.scoresSince = r[0].toInt();
    // Every save of a line writes its history: the lines with a version since the point, and
    // those the point holds that are gone now.
    sql = QStringLiteral("SELECT COUNT(*) FROM (SELECT LinesOddsID FROM LinesOddsH WHERE %1 "
                         "UNION SELECT O.LinesOddsID FROM %2LinesOdds O WHERE NOT EXISTS "
                         "(SELECT 1 FROM LinesOdds L WHERE L.LinesOddsID = O.LinesOddsID)) Changed")
              .arg(since(QStringLiteral("LinesOddsH"), QStringLiteral("LinesOddsHID")), point);
    // UNION drops duplicates, so a line saved three times since the point counts once, as does one
    // that was changed and then removed.
    if (const QVariantList r = count(QStringLiteral("lines changed"), sql, keys); !r.isEmpty())
        outlook.linesSince = r[0].toInt();
}

} // namespace Corbalt::Backup
