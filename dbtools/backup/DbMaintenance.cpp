#include "dbtools/backup/DbMaintenance.h"

#include "common/LineBreak.h"
#include "platform/recordset/TransactionGuard.h"

#include <QSqlQuery>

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

QString NativePath(const QString &path) { return QDir::toNativeSeparators(QDir::cleanPath(path)); }

namespace RestorePointNames {

QString Name(const QDateTime &stamp, int sequence)
{
    QString name = QLocale::c().toString(stamp, QStringLiteral("yyyy-MM-dd (HH,mm,ss)"));
    if (sequence > 1)
        name += QStringLiteral(" #%1").arg(sequence);
    return name;
}

std::optional<RestorePoint> Parse(const QString &name)
{
    static const QRegularExpression form(
        QStringLiteral("^(\\d{4})-(\\d{2})-(\\d{2}) \\((\\d{2}),(\\d{2}),(\\d{2})\\)(?: #([1-9]\\d{0,5}))?$"));
    const QRegularExpressionMatch m = form.match(name);
    if (!m.hasMatch())
        return std::nullopt;
    const QDate date(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    const QTime time(m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).toInt());
    if (!date.isValid() || !time.isValid())
        return std::nullopt;
    RestorePoint point;
    point.name = name;
    point.stamp = QDateTime(date, time);
    point.sequence = m.captured(7).isEmpty() ? 1 : m.captured(7).toInt();
    point.text = EntryText(point.stamp, point.sequence);
    return point;
}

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
        lines.replace(crlf, QStringLiteral("\n")).replace(QLatin1Char('\n'), crlf);
        text += crlf + QStringLiteral("Comments:") + crlf + lines + crlf;
    }
    return text;
}

CorbaltError AutomaticBackupFailure(const CorbaltError &cause)
{
    return CorbaltError(kAutomaticBackupFailed, QStringLiteral("Restore Data"),
                        QStringLiteral("The restore was not run, because the automatic backup of the present book "
                                       "failed. The book was not changed.\r\n\r\n") +
                            cause.Description());
}

CorbaltError RestoreFailure(const CorbaltError &cause, const RestorePoint &automaticPoint)
{
    return CorbaltError(kRestoreFailed, QStringLiteral("Restore Data"),
                        QStringLiteral("The restore failed: %1\r\n\r\nThe automatic restore point of %2 holds the "
                                       "book as it was.")
                            .arg(cause.Description(), automaticPoint.text));
}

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

const QString kPartialSuffix = QStringLiteral(".partial");
const QString kRestoreWork = QStringLiteral(".restore-");

bool processRuns(qint64 pid)
{
    if (pid <= 0 || pid > std::numeric_limits<pid_t>::max())
        return false;
    return ::kill(pid_t(pid), 0) == 0 || errno == EPERM;
}

// The process a scratch name carries; 0 for one of an earlier program, which carries none.
qint64 processOf(const QString &name)
{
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

QStringList RemoveLeftovers(const QString &folder)
{
    QStringList removed;
    const QDir dir(folder);
    if (!dir.exists())
        return removed;
    const QFileInfoList entries = dir.entryInfoList(QDir::Files | QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const QFileInfo &entry : entries) {
        const QString name = entry.fileName();
        const bool scratch = name.endsWith(kPartialSuffix) || (entry.isDir() && name.startsWith(kRestoreWork));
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
    LogRestoreExtras(report.dropped, report.kept);
}

int WagersSavedSince(const Platform::Connection &connection, qint64 highestInPoint)
{
    QSqlQuery count(connection.database());
    count.prepare(QStringLiteral("SELECT COUNT(*) FROM Wager WHERE WagerID > ?"));
    count.addBindValue(highestInPoint);
    return count.exec() && count.next() ? count.value(0).toInt() : -1;
}

} // namespace Corbalt::Backup
