// Files and folders of the common utility class.

#include "common/CCommon.h"

#include "common/Clock.h"
#include "common/Conversion.h"
#include "common/CorbaltError.h"
#include "common/Variant.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>
#include <QTemporaryFile>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace Corbalt {

namespace {

bool hasWildcard(const QString &name)
{
    return name.contains(QLatin1Char('*')) || name.contains(QLatin1Char('?'));
}

// The files a name stands for: itself when it names an ordinary file, or the ordinary files of
// its folder that match the wildcard of its file name ("*.*" matches every file, as it always did).
QStringList matchingFiles(const QString &name)
{
    if (name.isEmpty())
        return {};
    const int slash = name.lastIndexOf(QLatin1Char('/'));
    const QString folder = slash < 0 ? QString() : name.left(slash + 1);
    QString pattern = name.mid(slash + 1);
    if (!hasWildcard(pattern)) {
        const QFileInfo info(name);
        return info.exists() && !info.isDir() ? QStringList{name} : QStringList{};
    }
    if (hasWildcard(folder))
        return {};
    if (pattern == QLatin1String("*.*"))
        pattern = QStringLiteral("*");
    const QDir dir(folder.isEmpty() ? QStringLiteral(".") : folder);
    QStringList files;
    for (const QString &file : dir.entryList({pattern}, QDir::Files, QDir::Name))
        files << folder + file;
    return files;
}

[[noreturn]] void raiseError(std::uint32_t offset, const QString &source, const QString &description)
{
    throw CorbaltError(ObjectError(offset), source, description);
}

QString withSlash(const QString &folder)
{
    return folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

// Two names of one file, whatever the spelling: deleting the one would lose the other.
bool sameFile(const QString &first, const QString &second)
{
    const QString canonical = QFileInfo(first).canonicalFilePath();
    return !canonical.isEmpty() && canonical == QFileInfo(second).canonicalFilePath();
}

} // namespace

bool CCommon::FileExists(const QString &sFilePathName)
{
    if (sFilePathName.isEmpty() || hasWildcard(sFilePathName) || sFilePathName.endsWith(QLatin1Char('/')))
        return false;
    const QFileInfo info(sFilePathName);
    return info.exists() && !info.isDir();
}

bool CCommon::DirExists(const QString &sPath)
{
    if (sPath.isEmpty() || sPath == QLatin1String(".") || sPath == QLatin1String("..") || sPath == QLatin1String("/"))
        return false;
    return QFileInfo(withSlash(sPath)).isDir();
}

bool CCommon::FileDelete(const QString &sFileName)
{
    const QStringList files = matchingFiles(sFileName);
    if (files.isEmpty())
        return false;
    bool deleted = true;
    for (const QString &file : files)
        deleted = QFile::remove(file) && deleted;
    return deleted;
}

bool CCommon::PurgeOldFiles(const QString &sFileName, qint16 iOlderThanDays)
{
    try {
        const QString folder = PathFileToPath(sFileName);
        QList<FileListEntry> files;
        FilesInDirectory(files, folder, PathFileToFile(sFileName));
        if (files.isEmpty())
            return false;
        const QDate today = Clock::Now().date();
        for (const FileListEntry &file : files) {
            if (Conv::Trim(file.Name).isEmpty())
                break;
            const QString path = withSlash(folder) + file.Name;
            const QDate modified = QFileInfo(path).lastModified().date();
            // The listed file alone: its name is no pattern, though it may hold '*' or '?'.
            if (modified.daysTo(today) > iOlderThanDays)
                QFile::remove(path);
        }
        return true;
    } catch (...) {
        return false;
    }
}

bool CCommon::FileCopy(const QString &sFileName, const QString &sCopyName, bool bOverWrite)
{
    if (!FileExists(sFileName) || sCopyName.isEmpty())
        return false;
    if (!QFileInfo::exists(sCopyName))
        return QFile::copy(sFileName, sCopyName);
    // Without bOverWrite an existing copy is kept, never replaced. With it, the old copy gives
    // way only to a complete new one: a copy that fails part way (a full disk), or a file copied
    // onto itself, leaves it as it was.
    if (!bOverWrite || sameFile(sFileName, sCopyName))
        return false;
    QString partial;
    {
        QTemporaryFile reserved(sCopyName + QStringLiteral(".XXXXXX"));
        if (!reserved.open())
            return false;
        partial = reserved.fileName();
    } // removed again: QFile::copy writes a new file of that name
    if (!QFile::copy(sFileName, partial))
        return false;
    if (std::rename(QFile::encodeName(partial).constData(), QFile::encodeName(sCopyName).constData()) != 0) {
        QFile::remove(partial);
        return false;
    }
    return true;
}

bool CCommon::FileRename(const QString &sOriginalName, const QString &sNewName, bool bOverWrite)
{
    static const QString source = QStringLiteral("FileRename");
    if (!FileExists(sOriginalName))
        return false;
    if (bOverWrite && FileExists(sNewName)) {
        if (sameFile(sOriginalName, sNewName)) // removing the "old" name would delete the file
            raiseError(2003, source, QStringLiteral("File already exists"));
        QFile::remove(sNewName);
    }
    if (QFileInfo::exists(sNewName))
        raiseError(2003, source, QStringLiteral("File already exists"));
    QFile file(sOriginalName);
    if (!file.rename(sNewName))
        raiseError(2003, source, file.errorString());
    return true;
}

// Another program "has the file open" when it holds a lock on it (office programs and our own
// writers lock what they edit) or when an office program's lock file sits beside it.
bool CCommon::FileIsOpen(const QString &sFilePathName)
{
    static const QString source = QStringLiteral("FileIsOpen");
    static const QString inUse = QStringLiteral("File is already opened by another user.");
    const QByteArray path = QFile::encodeName(sFilePathName);
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        const int error = errno;
        if (error == EACCES || error == EPERM || error == ETXTBSY)
            raiseError(2001, source, inUse);
        raiseError(2002, source, QString::fromLocal8Bit(std::strerror(error)));
    }
    bool locked = false;
    struct flock probe = {};
    probe.l_type = F_WRLCK;
    probe.l_whence = SEEK_SET;
    if (::fcntl(fd, F_GETLK, &probe) == 0 && probe.l_type != F_UNLCK)
        locked = true;
    if (!locked) {
        if (::flock(fd, LOCK_SH | LOCK_NB) != 0)
            locked = errno == EWOULDBLOCK;
        else
            ::flock(fd, LOCK_UN);
    }
    ::close(fd);
    const QFileInfo info(sFilePathName);
    if (!locked && QFileInfo::exists(info.absolutePath() + QStringLiteral("/.~lock.") + info.fileName() + QLatin1Char('#')))
        locked = true;
    if (locked)
        raiseError(2001, source, inUse);
    return false;
}

QString CCommon::TempDir()
{
    if (m_tempDir.isEmpty())
        m_tempDir = withSlash(QDir::tempPath());
    return m_tempDir;
}

// The folders of the system's libraries and of the system itself.
QString CCommon::SystemDir()
{
    if (m_systemDir.isEmpty())
        m_systemDir = QStringLiteral("/usr/lib/");
    return m_systemDir;
}

QString CCommon::WindowsDir()
{
    if (m_windowsDir.isEmpty())
        m_windowsDir = QStringLiteral("/usr/");
    return m_windowsDir;
}

QString CCommon::PathFileToPath(const QString &sFilePathName)
{
    const int slash = sFilePathName.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? QString() : sFilePathName.left(slash + 1);
}

QString CCommon::PathFileToFile(const QString &sFilePathName)
{
    const int slash = sFilePathName.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? QString() : sFilePathName.mid(slash + 1);
}

// The current folder without its trailing '/': the root gives "", so that appending "/" and a
// name always makes a path.
QString CCommon::FullPathName(const QString &)
{
    QString folder = QDir::currentPath();
    while (folder.endsWith(QLatin1Char('/')))
        folder.chop(1);
    return folder;
}

qint32 CCommon::FileCompare(const QString &sFile1, const QString &sFile2)
{
    if (!FileExists(sFile1) || !FileExists(sFile2))
        return -1;
    QFile first(sFile1);
    QFile second(sFile2);
    if (!first.open(QIODevice::ReadOnly) || !second.open(QIODevice::ReadOnly))
        return -1;
    if (first.size() != second.size())
        return 0;
    constexpr qint64 BlockSize = 1000;
    const qint64 size = first.size();
    for (qint64 done = 0; done < size;) {
        const qint64 length = std::min(BlockSize, size - done);
        const QByteArray a = first.read(length);
        const QByteArray b = second.read(length);
        if (a.size() != length || b.size() != length)
            return -1;
        if (a != b)
            return 0;
        done += length;
    }
    return 1;
}

QString CCommon::FileFind(const QString &sFileName, const QString &sRootPath)
{
    if (sFileName.isEmpty() || !QFileInfo(sRootPath).isDir())
        return QString();
    QDirIterator it(sRootPath, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        if (it.fileName() == sFileName)
            return it.fileInfo().absoluteFilePath();
    }
    return QString();
}

void CCommon::FilesInDirectory(QList<FileListEntry> &asFiles, const QString &sPath, const QString &sFileFilter,
                               const QDate &dDateFilter)
{
    asFiles.clear();
    const QString folder = withSlash(sPath);
    if (!DirExists(folder))
        return;
    if (!QFileInfo(folder).isReadable())
        raiseError(2003, QStringLiteral("FilesInDirectory"), QStringLiteral("Permission denied"));
    QString pattern = sFileFilter.isEmpty() ? QStringLiteral("*") : sFileFilter;
    if (pattern == QLatin1String("*.*"))
        pattern = QStringLiteral("*");
    const bool filterByDate = dDateFilter.isValid() && dDateFilter != Conv::ZeroDate();
    const QFileInfoList entries = QDir(folder).entryInfoList({pattern}, QDir::Files, QDir::Name);
    for (const QFileInfo &entry : entries) {
        const QDateTime modified = entry.lastModified();
        if (filterByDate && modified.date() != dDateFilter)
            continue;
        asFiles.append({entry.fileName(), QString::number(entry.size()), Variant::Text(modified)});
    }
}

void CCommon::FoldersInDirectory(QStringList &asFolders, const QString &sPath, bool bDescending)
{
    asFolders.clear();
    if (sPath.isEmpty())
        return;
    asFolders = QDir(sPath).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Unsorted);
    if (bDescending && !asFolders.isEmpty())
        BubbleSort(asFolders, true);
}

// By character codes; equal texts keep their order.
void CCommon::BubbleSort(QStringList &aArray, bool bDescending)
{
    if (bDescending)
        std::stable_sort(aArray.begin(), aArray.end(), [](const QString &a, const QString &b) { return b < a; });
    else
        std::stable_sort(aArray.begin(), aArray.end());
}

// The bytes in use on the file system that holds the path, as the caller sees them (total less
// what is available to the caller).
double CCommon::FreeDriveSpace(const QString &sDriveLetter)
{
    if (sDriveLetter.isEmpty())
        return 0;
    const QStorageInfo storage(sDriveLetter);
    if (!storage.isValid() || !storage.isReady())
        return 0;
    return static_cast<double>(storage.bytesTotal() - storage.bytesAvailable());
}

bool CCommon::FileSetDate(const QString &sFileName, const QDateTime &dFileDate, bool bSetCreationTime,
                          bool bSetLastAccessedTime, bool bSetLastWriteTime)
{
    const QDateTime when(dFileDate.date(), QTime(dFileDate.time().hour(), dFileDate.time().minute(),
                                                 dFileDate.time().second()));
    QFile file(sFileName);
    const bool opened = !sFileName.isEmpty() && file.open(QIODevice::ReadOnly | QIODevice::ExistingOnly);
    bool result = true;
    // The file system keeps no settable creation time.
    if (bSetCreationTime)
        result = false;
    if (bSetLastAccessedTime && !(opened && file.setFileTime(when, QFileDevice::FileAccessTime)))
        result = false;
    if (bSetLastWriteTime && !(opened && file.setFileTime(when, QFileDevice::FileModificationTime)))
        result = false;
    return result;
}

// Read-only is the owner's missing write permission.
bool CCommon::IsFileReadOnly(const QString &sFilePathName)
{
    if (sFilePathName.isEmpty())
        return false;
    const QFileInfo info(sFilePathName);
    return info.exists() && !(info.permissions() & QFileDevice::WriteOwner);
}

bool CCommon::ChangeFileAttrib(const QString &sFilePathName, int vbAttrib)
{
    if (sFilePathName.isEmpty() || !QFileInfo::exists(sFilePathName))
        return false;
    QFileDevice::Permissions permissions = QFile::permissions(sFilePathName);
    constexpr QFileDevice::Permissions Writers =
        QFileDevice::WriteOwner | QFileDevice::WriteUser | QFileDevice::WriteGroup | QFileDevice::WriteOther;
    if (vbAttrib & FileAttribute::ReadOnly)
        permissions &= ~Writers;
    else
        permissions |= QFileDevice::WriteOwner | QFileDevice::WriteUser;
    return QFile::setPermissions(sFilePathName, permissions);
}

bool CCommon::RegisterComponent(const QString &sFileName, bool, bool)
{
    static const QString source = QStringLiteral("RegisterComponent");
    if (!FileExists(sFileName))
        raiseError(2006, source, QStringLiteral("Unable to locate file: ") + sFileName);
    raiseError(2007, source, QStringLiteral("Components are not registered on this system."));
}

} // namespace Corbalt
