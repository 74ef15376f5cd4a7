// The INI reader and the line-by-line text files of the common utility class.

#include "common/CCommon.h"

#include "common/CCommon_p.h"
#include "common/CorbaltError.h"

#include <QFile>
#include <QSaveFile>
#include <QMutex>
#include <QMutexLocker>

#include <array>
#include <memory>

namespace Corbalt {

namespace {

// Lines end at CR LF, at a lone CR, or at a lone LF (the line end of files written here by
// hand); a line end at the very end of the file starts no further line.
QStringList splitLines(const QString &text)
{
    QStringList lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c != QLatin1Char('\r') && c != QLatin1Char('\n'))
            continue;
        lines << text.mid(start, i - start);
        if (c == QLatin1Char('\r') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n'))
            ++i;
        start = i + 1;
    }
    if (start < text.size())
        lines << text.mid(start);
    return lines;
}

// The process's open text files by number, 1 to 255; the lowest free number is given out. A file
// begun anew is a QSaveFile: its text goes to a temporary file that takes the final name only
// when it is closed whole, so a failure part way leaves the old file as it was.
constexpr int MaxFileNumber = 255;
QMutex g_filesMutex;
struct OpenTextFile
{
    std::unique_ptr<QFileDevice> device;
    QString failure; // the first write that failed: a file begun anew is then never put in place
};
std::array<OpenTextFile, MaxFileNumber + 1> g_files;

const QString BadFileNumber = QStringLiteral("Bad file name or number");

OpenTextFile *openFile(qint16 number)
{
    if (number < 1 || number > MaxFileNumber || !g_files[number].device)
        return nullptr;
    return &g_files[number];
}

} // namespace

// The lines of an INI file, with ReadINI's errors.
QStringList CCommon::readINILines(const QString &sINIFile)
{
    static const QString source = QStringLiteral("ReadINI");
    if (!FileExists(sINIFile))
        throw CorbaltError(ObjectError(2004), source, QStringLiteral("Cannot find INI file: ") + sINIFile);

    QFile file(sINIFile);
    if (!file.open(QIODevice::ReadOnly))
        throw CorbaltError(ObjectError(2005), source, file.errorString());
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw CorbaltError(ObjectError(2005), source, file.errorString());
    file.close();

    const QStringList lines = splitLines(detail::DecodeSettingsText(bytes));
    if (lines.isEmpty())
        throw CorbaltError(ObjectError(2005), source, QStringLiteral("Input past end of file"));
    return lines;
}

// Read loosely, as hand-edited files need: the first line holding the section text opens the section, the
// first line after it holding the key text is the key line (even inside a longer name or a
// comment), and a line beginning with "[" or the end of the file closes the section.
QString CCommon::ReadINI(const QString &sINIFile, const QString &sSection, const QString &sKey)
{
    const QStringList lines = readINILines(sINIFile);
    QString result;
    bool stop = false;
    qsizetype index = 0;
    const qsizetype last = lines.size() - 1;
    while (index < last && !stop) {
        if (lines.at(index).contains(sSection)) {
            while (index < last && !stop) {
                const QString &line = lines.at(++index);
                if (line.contains(sKey)) {
                    stop = true;
                    const qsizetype equals = line.indexOf(QLatin1Char('='));
                    if (equals >= 0)
                        result = SpaceOut(line.mid(equals + 1), SpaceOutModeType::soLeftRight);
                } else if (line.startsWith(QLatin1Char('[')) || index == last) {
                    stop = true;
                }
            }
        }
        if (!stop)
            ++index;
    }
    return result;
}

// ReadINI's loose matching lets a comment or a longer name stand for the key: a setting that
// grants rights is read by whole names only.
QString CCommon::ReadINIKey(const QString &sINIFile, const QString &sSection, const QString &sKey)
{
    const QStringList lines = readINILines(sINIFile);
    qsizetype index = 0;
    while (index < lines.size() && lines.at(index).trimmed() != sSection)
        ++index;
    for (++index; index < lines.size(); ++index) {
        const QString line = lines.at(index).trimmed();
        if (line.startsWith(QLatin1Char('[')))
            break;
        if (line.startsWith(QLatin1Char(';')) || line.startsWith(QLatin1Char('#')))
            continue;
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (equals > 0 && line.left(equals).trimmed() == sKey)
            return SpaceOut(line.mid(equals + 1), SpaceOutModeType::soLeftRight);
    }
    return QString();
}

qint16 CCommon::OpenFile(FileActionType Action, const QString &sFile, QString &sReturnMsg)
{
    QMutexLocker lock(&g_filesMutex);
    qint16 number = 0;
    for (int n = 1; n <= MaxFileNumber && number == 0; ++n) {
        if (!g_files[n].device)
            number = static_cast<qint16>(n);
    }
    if (number == 0) {
        sReturnMsg = QStringLiteral("Too many files");
        return -99;
    }
    std::unique_ptr<QFileDevice> file;
    switch (Action) {
    case FileActionType::Initialize:
        // The old file is replaced at CloseFile, not deleted here.
        file = std::make_unique<QSaveFile>(sFile);
        break;
    case FileActionType::Append:
        file = std::make_unique<QFile>(sFile);
        break;
    default:
        return number; // a number, but no file behind it
    }
    const QIODevice::OpenMode mode =
        Action == FileActionType::Append ? QIODevice::WriteOnly | QIODevice::Append : QIODevice::WriteOnly;
    if (sFile.isEmpty() || !file->open(mode)) {
        sReturnMsg = sFile.isEmpty() ? QStringLiteral("Bad file name or number") : file->errorString();
        return -99;
    }
    g_files[number] = OpenTextFile{std::move(file), QString()};
    return number;
}

// Lines end with CR LF, as existing settings files do; the text is UTF-8, the system's own
// encoding here.
bool CCommon::UpdateFile(qint16 iFileNum, const QString &sText, QString &sReturnMsg)
{
    QMutexLocker lock(&g_filesMutex);
    OpenTextFile *file = openFile(iFileNum);
    if (!file) {
        sReturnMsg = BadFileNumber;
        return false;
    }
    const QByteArray line = (sText + QStringLiteral("\r\n")).toUtf8();
    if (file->device->write(line) != line.size() || !file->device->flush()) {
        sReturnMsg = file->device->errorString();
        if (file->failure.isEmpty())
            file->failure = sReturnMsg;
        return false;
    }
    return true;
}

bool CCommon::CloseFile(qint16 iFileNum, QString &sReturnMsg)
{
    QMutexLocker lock(&g_filesMutex);
    OpenTextFile *file = openFile(iFileNum);
    if (!file) {
        sReturnMsg = BadFileNumber;
        return false;
    }
    QFileDevice &device = *file->device;
    // commit() does not see a write that fails in its own flush: the flush comes first.
    if (!device.flush() && file->failure.isEmpty())
        file->failure = device.errorString();
    if (auto *saveFile = dynamic_cast<QSaveFile *>(&device)) {
        if (!file->failure.isEmpty())
            saveFile->cancelWriting(); // the temporary file goes; the old file stays
        if (!saveFile->commit() && file->failure.isEmpty())
            file->failure = saveFile->errorString();
    } else {
        device.close();
    }
    const QString failure = file->failure;
    *file = OpenTextFile();
    if (!failure.isEmpty()) {
        sReturnMsg = failure;
        return false;
    }
    return true;
}

} // namespace Corbalt
