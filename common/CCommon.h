#pragma once

#include "common/VersionMarker.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <concepts>
#include <cstdint>
#include <type_traits>

class QObject;

namespace Corbalt {

// How OpenFile (and CLogFile) opens a text file.
enum class FileActionType : int {
    Initialize = 0, // an existing file is deleted and the file starts empty
    Append = 1,     // lines go after the existing ones; a missing file is created
};

// Which blanks SpaceOut removes: the sum of left 1, middle 2, right 4.
enum class SpaceOutModeType : int {
    soLeftOnly = 1,
    soMiddleOnly = 2,
    soLeftMiddle = 3,
    soRightOnly = 4,
    soLeftRight = 5,
    soMiddleRight = 6,
    soAll = 7,
};

enum class TranslateType : int { Translate = 0, UnTranslate = 1 };

enum class RunAtLoginActionType : int { RunAlways = 0, RunOnce = 1, DontRunAtStartup = 2 };

// The root keys of the settings store, with the registry handle values that callers pass.
enum class RegKeyType : std::uint32_t {
    ClassesRoot = 0x80000000u,
    CurrentUser = 0x80000001u,
    LocalMachine = 0x80000002u,
    Users = 0x80000003u,
    CurrentConfig = 0x80000005u,
};

// File attribute bits as ChangeFileAttrib takes them. Only read-only has a meaning here; the
// others are accepted and ignored.
namespace FileAttribute {
inline constexpr int Normal = 0;
inline constexpr int ReadOnly = 1;
inline constexpr int Hidden = 2;
inline constexpr int System = 4;
inline constexpr int Directory = 16;
inline constexpr int Archive = 32;
} // namespace FileAttribute

// One row of FilesInDirectory: name without folder, size in bytes as digits, last-modified
// local time as general date text ("8/29/2010 1:42:02 PM").
struct FileListEntry
{
    QString Name;
    QString Size;
    QString Modified;
};

// The common utility class: files and folders, INI and text files, key and text tests, system
// information, time zones, the short date format and the settings store. Objects keep nothing
// but three cached folder names; what is shared (open text files, the time-zone state) is kept
// once for the whole program. Paths use '/'.
class CCommon
{
public:
    // ---- Files and folders ----------------------------------------------------------------
    bool FileDelete(const QString &sFileName);
    bool PurgeOldFiles(const QString &sFileName, qint16 iOlderThanDays);
    bool FileCopy(const QString &sFileName, const QString &sCopyName, bool bOverWrite = false);
    bool FileRename(const QString &sOriginalName, const QString &sNewName, bool bOverWrite = false);
    bool FileIsOpen(const QString &sFilePathName);
    bool FileExists(const QString &sFilePathName);
    bool DirExists(const QString &sPath);
    QString TempDir();
    QString SystemDir();
    QString WindowsDir();
    QString PathFileToPath(const QString &sFilePathName);
    QString PathFileToFile(const QString &sFilePathName);
    QString FullPathName(const QString &sPath = QString());
    qint32 FileCompare(const QString &sFile1, const QString &sFile2);
    QString FileFind(const QString &sFileName, const QString &sRootPath);
    void FilesInDirectory(QList<FileListEntry> &asFiles, const QString &sPath,
                          const QString &sFileFilter = QString(), const QDate &dDateFilter = QDate());
    void FoldersInDirectory(QStringList &asFolders, const QString &sPath, bool bDescending = false);
    void BubbleSort(QStringList &aArray, bool bDescending = false);
    double FreeDriveSpace(const QString &sDriveLetter);
    bool FileSetDate(const QString &sFileName, const QDateTime &dFileDate, bool bSetCreationTime = false,
                     bool bSetLastAccessedTime = false, bool bSetLastWriteTime = false);
    bool IsFileReadOnly(const QString &sFilePathName);
    bool ChangeFileAttrib(const QString &sFilePathName, int vbAttrib);
    // There is no component registration here: a missing file raises base + 2006 as ever, any
    // other file base + 2007 saying so.
    bool RegisterComponent(const QString &sFileName, bool bUnRegister = false, bool bHideResults = false);

    // Closes an open object (State() == 1, or IsOpen() as the recordset layer has it) and empties
    // the caller's reference: a smart pointer is reset, a raw pointer set to null (not deleted:
    // the caller's reference is released, its owner keeps the object), a value object replaced
    // by a default one. Failures are ignored.
    template <typename T>
    void KillObject(T &oObject);

    // ---- INI and text files ---------------------------------------------------------------
    QString ReadINI(const QString &sINIFile, const QString &sSection, const QString &sKey);
    // The strict reading: the section is a line holding its name alone, the key a line of that
    // section, not a comment (';' or '#'), whose name before the first "=" is the whole key;
    // the value as ReadINI gives it, empty when not found. The errors of ReadINI.
    QString ReadINIKey(const QString &sINIFile, const QString &sSection, const QString &sKey);
    qint16 OpenFile(FileActionType Action, const QString &sFile, QString &sReturnMsg);
    bool UpdateFile(qint16 iFileNum, const QString &sText, QString &sReturnMsg);
    bool CloseFile(qint16 iFileNum, QString &sReturnMsg);

    // ---- Text, keys and system --------------------------------------------------------------
    QVariant GetUser();
    QString GetComputerName();
    bool IsEmpty(const QVariant &sText);
    // iKeyIn is a key code 0 to 255; anything else raises 5 "Invalid procedure call or argument".
    int ValChar(int iKeyIn, const QString &sValidChars, bool bControlKeys);
    bool ValString(const QString &sStringToCheck, const QString &sValidChars);
    bool IsAlpha(const QString &sStringToCheck);
    // A mode of 0 means soAll; the by-reference form tells the caller so.
    QString SpaceOut(const QString &sField, SpaceOutModeType &iMode);
    QString SpaceOut(const QString &sField, const SpaceOutModeType &iMode = SpaceOutModeType::soAll);
    QString DayOfWeek(const QDate &dtDate);
    double JulianDate(const QDate &dtDate);
    QString CheckSpelling(const QString &sTextToCheck, bool bSilent);
    // Takes the close button off a QWindow (for a widget, pass widget->windowHandle()); does
    // nothing for anything else.
    void DisableX(QObject *hwnd);
    // True while a program holds the running marker of this caption (AppInstanceLock); the
    // caption compares without regard to case.
    bool IsAppRunning(const QString &sCaption);
    bool ActiveInternetConnection();
    bool IsVistaOS();
    // The scroll-bar colour fix kept the platform from painting one window's scroll bars in its
    // own colours. Qt draws standard scroll bars, so only the hook's bookkeeping remains: one
    // window per thread, a second Enable changes nothing, Disable forgets it.
    void EnableScrollFix(QObject *hwnd);
    void DisableScrollFix();

    // ---- Time zones -----------------------------------------------------------------------
    void ClearTimeZones();
    bool TimeZoneINIExists();
    QString ConvertTimeZone(const QString &sDate, const QString &sTime, const QString &sFromTimeZone,
                            const QString &sToTimeZone);
    bool SaveTimeZoneINI(const QString &sHourDiff);
    QString ReadTimeZoneINI();

    // "TimeZone.ini" lives in the program folder; tests point it at a folder of their own
    // (an empty folder returns to the program folder).
    static QString TimeZoneINIFile();
    static void SetTimeZoneINIFolder(const QString &folder);

    // ---- Short date format and settings store -----------------------------------------------
    QString GetShortDateFormat();
    bool SetShortDateFormat(const QString &sNewFormat, bool bPostMessage = false);
    bool RunAtStartUp(RunAtLoginActionType Action, const QString &AppTitle = QString(),
                      const QString &AppPath = QString());
    bool SetRegistryValue(RegKeyType hKey, const QString &KeyName, const QString &ValueName, const QVariant &value);
    bool DeleteRegistryValue(RegKeyType hKey, const QString &KeyName, const QString &ValueName);

    // The settings store stands in for the registry; its keys exist once something is stored in
    // them or they are created here. Needed because the store starts empty.
    bool CreateRegistryKey(RegKeyType hKey, const QString &KeyName);
    // The store's file, in the user's configuration folder.
    static QString RegistryFile();
    // The folder of the user's autostart entries (RunAtStartUp).
    static QString AutostartFolder();

private:
    QStringList readINILines(const QString &sINIFile);

    QString m_tempDir;
    QString m_systemDir;
    QString m_windowsDir;
};

template <typename T>
void CCommon::KillObject(T &oObject)
{
    if constexpr (std::is_pointer_v<T> || requires { oObject.reset(); }) {
        if (!oObject)
            return;
        try {
            if constexpr (requires { oObject->State(); oObject->Close(); }) {
                if (oObject->State() == 1)
                    oObject->Close();
            } else if constexpr (requires { oObject->IsOpen(); oObject->Close(); }) {
                if (oObject->IsOpen())
                    oObject->Close();
            }
        } catch (...) {
        }
        if constexpr (std::is_pointer_v<T>)
            oObject = nullptr;
        else
            oObject.reset();
    } else {
        try {
            if constexpr (requires { oObject.State(); oObject.Close(); }) {
                if (oObject.State() == 1)
                    oObject.Close();
            } else if constexpr (requires { oObject.IsOpen(); oObject.Close(); }) {
                if (oObject.IsOpen())
                    oObject.Close();
            }
        } catch (...) {
        }
        oObject = T{};
    }
}

} // namespace Corbalt
