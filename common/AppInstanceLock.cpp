/*
 * Maps a caption to one lock file path, which the constructor locks and IsHeld only probes. Both
 * must derive the path through LockFile, or a running program would go unnoticed.
 */
#include "common/AppInstanceLock.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QStandardPaths>

#include <unistd.h>

namespace Corbalt {

QString AppInstanceLock::RuntimeFolder()
{
    QString folder;
    if (qEnvironmentVariableIsSet("XDG_RUNTIME_DIR"))
        folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty()) {
        // User id 1000 gets "corbalt-runtime-1000", so users sharing the temporary folder get
        // separate names.
        folder = QDir::temp().filePath(QStringLiteral("corbalt-runtime-%1").arg(::geteuid()));
        if (QDir().mkpath(folder))
            QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        if (QFileInfo(folder).ownerId() != ::geteuid()) // someone else's: let Qt find the user's place
            folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    }
    return folder;
}

QString AppInstanceLock::LockFile(const QString &caption)
{
    const QString folder = RuntimeFolder();
    // The hash gives 40 hex digits, so a caption containing '/' still makes a valid file name;
    // "Mail" and "MAIL" share one key.
    const QByteArray key = QCryptographicHash::hash(caption.toCaseFolded().toUtf8(), QCryptographicHash::Sha1).toHex();
    return QDir(folder).filePath(QStringLiteral("corbalt-running-") + QString::fromLatin1(key) + QStringLiteral(".lock"));
}

AppInstanceLock::AppInstanceLock(const QString &caption)
    : m_lock(std::make_unique<QLockFile>(LockFile(caption)))
{
    m_lock->setStaleLockTime(0); // only a dead holder makes a marker stale, never its age
    // A timeout of 0 returns at once instead of waiting for the holder.
    m_locked = m_lock->tryLock(0);
}

// Defaulted here because unique_ptr needs the complete QLockFile, whose destructor releases the
// lock.
AppInstanceLock::~AppInstanceLock() = default;

bool AppInstanceLock::IsLocked() const
{
    return m_locked;
}

bool AppInstanceLock::IsHeld(const QString &caption)
{
    QLockFile probe(LockFile(caption));
    probe.setStaleLockTime(0);
    if (probe.tryLock(0)) {
        probe.unlock();
        return false;
    }
    // Other failures, such as missing permission, count as not held.
    return probe.error() == QLockFile::LockFailedError;
}

} // namespace Corbalt
