/*
 * Writes log files by passing each call on to one CCommon member and turning a std::exception into
 * a failure value with its text as the message. The overloads without sReturnMsg drop that
 * message. The number from OpenLogFile is what the update and close calls take, so opening comes
 * first.
 */
#include "common/CLogFile.h"

#include "common/Clock.h"
#include "common/Variant.h"

#include <exception>

namespace Corbalt {

qint16 CLogFile::OpenLogFile(FileActionType Action, const QString &sFileName, QString &sReturnMsg)
{
    try {
        return m_common.OpenFile(Action, sFileName, sReturnMsg);
    } catch (const std::exception &e) {
        sReturnMsg = QString::fromUtf8(e.what());
        return -99;
    }
}

qint16 CLogFile::OpenLogFile(FileActionType Action, const QString &sFileName)
{
    QString ignored;
    return OpenLogFile(Action, sFileName, ignored);
}

bool CLogFile::UpdateLogFile(qint16 iFileNum, QString &sLogEntry, bool bShowTime, QString &sReturnMsg)
{
    try {
        // The stamp goes into the caller's own variable before the write, so logging that variable
        // again puts a second stamp in front.
        if (bShowTime)
            sLogEntry = Variant::Text(Clock::Now()) + QStringLiteral(": ") + sLogEntry;
        return m_common.UpdateFile(iFileNum, sLogEntry, sReturnMsg);
    } catch (const std::exception &e) {
        sReturnMsg = QString::fromUtf8(e.what());
        return false;
    }
}

bool CLogFile::UpdateLogFile(qint16 iFileNum, QString &sLogEntry, bool bShowTime)
{
    QString ignored;
    return UpdateLogFile(iFileNum, sLogEntry, bShowTime, ignored);
}

bool CLogFile::UpdateLogFile(qint16 iFileNum, const QString &sLogEntry, bool bShowTime, QString &sReturnMsg)
{
    // The copy protects the caller's text and also picks the overload: passing the const sLogEntry
    // on would call this same method again without end.
    QString entry = sLogEntry;
    return UpdateLogFile(iFileNum, entry, bShowTime, sReturnMsg);
}

bool CLogFile::UpdateLogFile(qint16 iFileNum, const QString &sLogEntry, bool bShowTime)
{
    QString entry = sLogEntry;
    QString ignored;
    return UpdateLogFile(iFileNum, entry, bShowTime, ignored);
}

bool CLogFile::CloseLogFile(qint16 iFileNum, QString &sReturnMsg)
{
    try {
        return m_common.CloseFile(iFileNum, sReturnMsg);
    } catch (const std::exception &e) {
        sReturnMsg = QString::fromUtf8(e.what());
        return false;
    }
}

bool CLogFile::CloseLogFile(qint16 iFileNum)
{
    QString ignored;
    return CloseLogFile(iFileNum, ignored);
}

QString CLogFile::LogFileNameFor(const QString &sDataFile)
{
    const qsizetype slash = sDataFile.lastIndexOf(QLatin1Char('/'));
    const qsizetype dot = sDataFile.lastIndexOf(QLatin1Char('.'));
    // In "/v1.2/Lines" the last dot is at 3 and the last slash at 5, so the dot belongs to the
    // folder and ".log" is appended.
    if (dot > slash)
        return sDataFile.left(dot + 1) + QStringLiteral("log");
    return sDataFile + QStringLiteral(".log");
}

} // namespace Corbalt
