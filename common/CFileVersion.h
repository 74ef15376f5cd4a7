#pragma once

#include "common/VersionMarker.h"

#include <QString>

namespace Corbalt {

// What GetFileVersion found out about a file; every field is text.
struct FileVersionInfo
{
    QString InfoAvailable;
    QString DescCompany;
    QString DescFileDesc;
    QString DescCopyRight;
    QString DescFileVersion;
    QString VerFileVersion;
    QString VerProductVersion;
    QString VerFileType;
};

enum class VersionCompareType : int { Unknown = 0, AppVersionNewer = 1, AppVersionOlder = 2, VersionsEqual = 3 };

// Versions of files and comparison of version texts major.minor[.revision].
//
// A program built by this project carries its build version (see VersionMarker.h), so an
// installed program's version is read from its file; other files have no version information.
class CFileVersion
{
public:
    // Fills only what it finds; fields it does not reach keep the caller's values.
    void GetFileVersion(const QString &FileName, FileVersionInfo &FileVersion);
    VersionCompareType CompareVersions(const QString &sAppVersion, const QString &sTestVersion, QString &sErrorMsg);
    // Two digits of major, two of minor, four of revision ("05.01.2600", or "05012600" without
    // the points); a larger number keeps all its digits ("123.04.0000", "05.100.12345").
    QString FormatVersion(const QString &sVersion, bool bIncludeDecimals, QString &sErrorMsg);
};

} // namespace Corbalt
