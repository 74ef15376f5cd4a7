#pragma once

#include <QString>

#include <sys/types.h>
#include <unistd.h>

namespace Corbalt::Shell {

// Whether a program runs on this computer under this account, found by its file name: the
// processes listed in a /proc folder, each known by the base name of its executable, of its
// first argument (a Windows program under a loader keeps its own name there) and by its short
// name. Names compare whole and without case, with or without ".exe" ("TAMBOREL" finds
// "Tamborel.exe"); a process that cannot be read, or has ended meanwhile, is passed over.
class ProcessTable
{
public:
    // procRoot: the folder that lists the processes; tests hand in one of their own. user: the
    // account whose processes count.
    explicit ProcessTable(QString procRoot = QStringLiteral("/proc"), uid_t user = ::getuid());

    bool IsProcessRunning(const QString &sName) const;

private:
    QString m_root;
    uid_t m_user;
};

// The download program is asked for this way: IsProcessRunning("Tamborel.exe").
bool IsProcessRunning(const QString &sName);

} // namespace Corbalt::Shell
