/*
 * Looks for a running program of one user by walking the numbered folders of a /proc tree. For
 * each process of that user, three sources of its name are tried in turn: the executable link, the
 * first argument and the short name. Both the wanted name and the found ones go through bareName,
 * so they compare in the same form. Nothing is cached, so each call sees the processes of that
 * moment.
 */
#include "app/shell/ProcessRunning.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

#include <unistd.h>

namespace Corbalt::Shell {

namespace {

// The name without a folder (either slash) and without a last ".exe", in capitals.
QString bareName(QString name)
{
    // "C:\Games\Tamborel.exe" becomes "TAMBOREL": the later of the two slash kinds wins, and with
    // neither present both searches give -1 and the name stays whole.
    name = name.trimmed();
    const qsizetype slash = std::max(name.lastIndexOf(QLatin1Char('/')), name.lastIndexOf(QLatin1Char('\\')));
    if (slash >= 0)
        name = name.mid(slash + 1);
    if (name.endsWith(QLatin1String(".exe"), Qt::CaseInsensitive))
        name.chop(4);
    return name.toUpper();
}

QByteArray readSmall(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // Files in /proc report a size of zero, so a fixed upper limit is read instead of asking for
    // the size.
    return file.read(64 * 1024);
}

// The real user of the process: the first number of the status file's "Uid:" line.
bool ownerOf(const QString &folder, uid_t &owner)
{
    const QByteArray status = readSmall(folder + QStringLiteral("/status"));
    for (const QByteArray &line : status.split('\n')) {
        if (!line.startsWith("Uid:"))
            continue;
        // "Uid:", a tab and "1000 1000 1000 1000" leaves four fields, of which the first is the
        // real user; an empty line makes the conversion fail and ok false.
        const QList<QByteArray> fields = line.mid(4).simplified().split(' ');
        bool ok = false;
        owner = static_cast<uid_t>(fields.value(0).toULong(&ok));
        return ok;
    }
    return false;
}

} // namespace

ProcessTable::ProcessTable(QString procRoot, uid_t user)
    : m_root(std::move(procRoot))
    , m_user(user)
{
}

bool ProcessTable::IsProcessRunning(const QString &sName) const
{
    const QString wanted = bareName(sName);
    // An empty name, or just ".exe", matches nothing.
    if (wanted.isEmpty())
        return false;
    const QDir root(m_root);
    const QStringList entries = root.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &entry : entries) {
        bool numeric = false;
        // Only the success flag matters: process folders are named by number, others such as "sys"
        // are skipped.
        entry.toLongLong(&numeric);
        if (!numeric)
            continue;
        const QString folder = root.filePath(entry);
        uid_t owner = 0;
        if (!ownerOf(folder, owner) || owner != m_user)
            continue;
        // The link target is empty when it cannot be read, and the search goes on to the next
        // source.
        const QString executable = QFileInfo(folder + QStringLiteral("/exe")).symLinkTarget();
        if (!executable.isEmpty() && bareName(executable) == wanted)
            return true;
        const QByteArray arguments = readSmall(folder + QStringLiteral("/cmdline"));
        // Arguments in cmdline are separated by zero bytes, so the first one ends at the first
        // zero.
        const QString first = QString::fromLocal8Bit(arguments.left(arguments.indexOf('\0')));
        if (!first.isEmpty() && bareName(first) == wanted)
            return true;
        // The kernel cuts this name to 15 characters, so a longer program name has to be found by
        // the two tests above.
        const QString shortName = QString::fromLocal8Bit(readSmall(folder + QStringLiteral("/comm"))).trimmed();
        if (!shortName.isEmpty() && bareName(shortName) == wanted)
            return true;
    }
    return false;
}

bool IsProcessRunning(const QString &sName)
{
    return ProcessTable().IsProcessRunning(sName);
}

} // namespace Corbalt::Shell
