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

private:
    std::unique_ptr<QLockFile> m_lock;
    bool m_locked = false;
};

} // namespace Corbalt
