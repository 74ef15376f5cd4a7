#pragma once

#include <QString>

#include <memory>

class QLockFile;

namespace Corbalt {

// The running marker of a program: held for the life of the object, it tells CCommon's
// IsAppRunning of the same user that a program with this caption is running. Captions compare
// without regard to case; a marker left by a program that died counts as released.
class AppInstanceLock
{
public:
    explicit AppInstanceLock(const QString &caption);
    ~AppInstanceLock();
    AppInstanceLock(const AppInstanceLock &) = delete;
    AppInstanceLock &operator=(const AppInstanceLock &) = delete;

    // False when another program of the user already holds the marker.
    bool IsLocked() const;

    static bool IsHeld(const QString &caption);
    // The marker's file, in the user's runtime folder.
    static QString LockFile(const QString &caption);
    // The user's runtime folder ($XDG_RUNTIME_DIR), or without one a folder of the user's own in
    // the temporary folder: where every marker, lock and activation socket of the programs lives,
    // so that two users of one computer never meet each other's.
    static QString RuntimeFolder();

private:
    std::unique_ptr<QLockFile> m_lock;
    bool m_locked = false;
};

} // namespace Corbalt
