#pragma once

#include "common/CCommon.h"

#include <QString>

namespace Corbalt {

// Plain-text log files written a line at a time through CCommon's text files, each line
// optionally stamped with the date and time ("8/29/2010 1:42:02 PM: entry"). The caller keeps
// the file number OpenLogFile gives. Nothing is raised: failures come back as -99 or false with
// the reason in sReturnMsg.
class CLogFile
{
public:
    qint16 OpenLogFile(FileActionType Action, const QString &sFileName, QString &sReturnMsg);
    qint16 OpenLogFile(FileActionType Action, const QString &sFileName);

    // With bShowTime the caller's entry becomes the stamped line.
    bool UpdateLogFile(qint16 iFileNum, QString &sLogEntry, bool bShowTime, QString &sReturnMsg);
    bool UpdateLogFile(qint16 iFileNum, QString &sLogEntry, bool bShowTime = false);
    bool UpdateLogFile(qint16 iFileNum, const QString &sLogEntry, bool bShowTime, QString &sReturnMsg);
    bool UpdateLogFile(qint16 iFileNum, const QString &sLogEntry, bool bShowTime = false);

    bool CloseLogFile(qint16 iFileNum, QString &sReturnMsg);
    bool CloseLogFile(qint16 iFileNum);

    // The log beside a data file: the data file's name up to its last '.', then "log"
    // ("/exports/v1.2/Lines.xml" logs to "/exports/v1.2/Lines.log"); a name without '.' gets
    // ".log" added. A dot in a folder name never cuts the name.
    static QString LogFileNameFor(const QString &sDataFile);

private:
    CCommon m_common;
};

} // namespace Corbalt
