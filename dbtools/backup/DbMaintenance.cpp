#include "dbtools/backup/DbMaintenance.h"

#include "common/LineBreak.h"
#include "platform/recordset/TransactionGuard.h"

#include <QDebug>
#include <QDir>
#include <QLocale>
#include <QRegularExpression>

#include <algorithm>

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
        qWarning().noquote() << QStringLiteral("Restore: dropped what the program does not define and would act on the "
                                               "book's writes: ") + dropped.join(QStringLiteral(", "));
    if (!kept.isEmpty())
        qInfo().noquote() << QStringLiteral("Restore: left in place what the program does not define: ") +
                kept.join(QStringLiteral(", "));
}

void RebuildRestoredObjects(Platform::Connection &connection, Schema::Database database)
{
    Platform::TransactionGuard transaction(connection);
    const Schema::RebuildReport report = Schema::RebuildObjects(connection, database);
    transaction.Commit();
    LogRestoreExtras(report.dropped, report.kept);
}

} // namespace Corbalt::Backup
