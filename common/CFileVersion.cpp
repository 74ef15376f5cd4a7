/*
 * Finds the version text that a program file carries behind a marker, and checks, formats and
 * compares version texts by their numbers. GetFileVersion fills the caller's struct from what
 * embeddedVersion finds in the file's bytes. FormatVersion and CompareVersions both read their
 * texts through parseVersion, so they accept and refuse the same ones. A refusal travels up as an
 * empty optional, its reason in a message that ends up in the caller's sErrorMsg. Nothing is kept
 * between calls.
 */
#include "common/CFileVersion.h"

#include "common/Conversion.h"
#include "common/CorbaltError.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <array>
#include <cmath>
#include <exception>
#include <optional>

namespace Corbalt {

namespace {

const QString NoVersionInfo = QStringLiteral("No version information available for this file");
const QString FixedVersionInfo = QStringLiteral("Fixed version information exists in this file ");
const QString Unavailable = QStringLiteral("Unavailable");
const QString InvalidFormat = QStringLiteral("Invalid version format.");
const QString InvalidMajor = QStringLiteral("Invalid major version.");

// The version text a program built here carries, or nothing. The marker's text is put together
// at run time so that this search never finds itself.
std::optional<QString> embeddedVersion(const QString &fileName)
{
    QFile file(fileName);
    // A folder, a missing file and one that cannot be opened give the same answer as a file
    // without a marker, so GetFileVersion reports NoVersionInfo for all of them.
    if (!QFileInfo(fileName).isFile() || !file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray marker = QByteArray(1, '\001') + QByteArray("CorbaltFile") + QByteArray("Version=");
    // An empty file or a failed mapping falls back to readAll. Mapped bytes are not copied into
    // contents, so it may be used only while file is alive; the returned version is a copy of its
    // own.
    const uchar *data = file.size() > 0 ? file.map(0, file.size()) : nullptr;
    const QByteArray contents = data ? QByteArray::fromRawData(reinterpret_cast<const char *>(data), file.size())
                                     : file.readAll();
    const qsizetype at = contents.indexOf(marker);
    if (at < 0)
        return std::nullopt;
    const qsizetype start = at + marker.size();
    const qsizetype end = contents.indexOf('\001', start);
    // Only the first marker is looked at, and its version must be closed by another byte 1 within
    // 64 characters, so a chance match cannot pull in a long run of binary data.
    if (end < 0 || end - start > 64)
        return std::nullopt;
    const QString version = QString::fromLatin1(contents.mid(start, end - start));
    for (const QChar c : version) {
        if (!c.isDigit() && c != QLatin1Char('.'))
            return std::nullopt;
    }
    return version.isEmpty() ? std::nullopt : std::optional<QString>(version);
}

QString fileType(const QString &fileName)
{
    const QString name = QFileInfo(fileName).fileName();
    // Judged by the name alone, with the folder already removed. The second test catches libraries
    // with a number after the ending, such as "libx.so.1.2".
    if (name.endsWith(QLatin1String(".so")) || name.contains(QLatin1String(".so.")))
        return QStringLiteral("Dynamic link library");
    if (name.endsWith(QLatin1String(".a")))
        return QStringLiteral("Static link library");
    return QStringLiteral("Application");
}

struct Version
{
    qint64 major = 0;
    qint64 minor = 0;
    qint64 revision = 0;
};

// One number of a version: the whole number at the start of its text. Negative or absurdly
// large numbers are no version.
std::optional<qint64> versionNumber(const QString &text)
{
    const double value = std::trunc(Conv::Val(text));
    // Must come before the cast, because converting a double outside the range of qint64 is
    // undefined.
    if (value < 0 || value > 999999999)
        return std::nullopt;
    return static_cast<qint64>(value);
}

// Reads major.minor[.revision] without cutting any number to its width, so that every version
// orders by its numbers; sErrorMsg gets the reason a text is no version.
std::optional<Version> readVersion(const QString &sVersion, QString &sErrorMsg)
{
    const QString version = Conv::Trim(sVersion);
    // A plain "5" is refused here although it is a number: at least major and minor are required.
    if (Conv::Val(version) == 0 || !version.contains(QLatin1Char('.'))) {
        sErrorMsg = InvalidFormat;
        return std::nullopt;
    }
    const qsizetype point = version.indexOf(QLatin1Char('.'));
    const QString rest = version.mid(point + 1);
    const qsizetype second = rest.indexOf(QLatin1Char('.'));
    const QString minorText = second < 0 ? rest : rest.left(second);
    QString revisionText = second < 0 ? QString() : rest.mid(second + 1);
    // "5.1.2600.7" leaves "2600.7" here, cut to "2600". Without a further point indexOf gives -1,
    // and left(-1) keeps the whole text.
    revisionText = revisionText.left(revisionText.indexOf(QLatin1Char('.'))); // a fourth number is not compared

    const auto major = versionNumber(version.left(point));
    if (!major || *major == 0) {
        sErrorMsg = InvalidMajor;
        return std::nullopt;
    }
    const auto minor = versionNumber(minorText);
    // A missing revision counts as 0, so "5.1" and "5.1.0" compare as equal.
    const auto revision = revisionText.isEmpty() ? std::optional<qint64>(0) : versionNumber(revisionText);
    if (!minor || !revision) {
        sErrorMsg = InvalidFormat;
        return std::nullopt;
    }
    return Version{*major, *minor, *revision};
}

// As readVersion, with a failure (a number too large to read) reported like any other reason.
std::optional<Version> parseVersion(const QString &sVersion, QString &sErrorMsg)
{
    try {
        return readVersion(sVersion, sErrorMsg);
    } catch (const CorbaltError &e) {
        sErrorMsg = e.Description();
        return std::nullopt;
    }
}

QString padded(qint64 number, int width)
{
    return QStringLiteral("%1").arg(number, width, 10, QLatin1Char('0'));
}

} // namespace

void CFileVersion::GetFileVersion(const QString &FileName, FileVersionInfo &FileVersion)
{
    const auto version = embeddedVersion(FileName);
    if (!version) {
        FileVersion.InfoAvailable = NoVersionInfo;
        return;
    }
    FileVersion.InfoAvailable = FixedVersionInfo;
    FileVersion.VerFileType = fileType(FileName);
    QStringList parts = version->split(QLatin1Char('.'));
    while (parts.size() < 4)
        parts << QStringLiteral("0");
    std::array<quint16, 4> numbers{};
    for (int i = 0; i < 4; ++i)
        numbers[static_cast<std::size_t>(i)] = static_cast<quint16>(parts.at(i).toUInt());
    FileVersion.VerFileVersion = QStringLiteral("%1.%2.%3.%4").arg(numbers[0]).arg(numbers[1]).arg(numbers[2]).arg(numbers[3]);
    FileVersion.VerProductVersion = QStringLiteral("%1.%2").arg(numbers[0]).arg(numbers[1]);
    FileVersion.DescCompany = QStringLiteral("QZV Systems");
    FileVersion.DescCopyRight = Unavailable;
    FileVersion.DescFileDesc = Unavailable;
    FileVersion.DescFileVersion = *version;
}

QString CFileVersion::FormatVersion(const QString &sVersion, bool bIncludeDecimals, QString &sErrorMsg)
{
    sErrorMsg.clear();
    try {
        const auto version = parseVersion(sVersion, sErrorMsg);
        if (!version)
            return QString();
        const QString separator = bIncludeDecimals ? QStringLiteral(".") : QString();
        // The widths are minimums, and a missing revision still takes four digits: "5.1" becomes
        // "05.01.0000", or "05010000" without the points.
        return padded(version->major, 2) + separator + padded(version->minor, 2) + separator + padded(version->revision, 4);
    } catch (const std::exception &e) {
        sErrorMsg = QString::fromUtf8(e.what());
        return QString();
    }
}

// Compares the numbers of the two versions one by one, never the joined digits, which stop
// ordering once a number outgrows its width.
VersionCompareType CFileVersion::CompareVersions(const QString &sAppVersion, const QString &sTestVersion,
                                                 QString &sErrorMsg)
{
    sErrorMsg.clear();
    try {
        // Kept apart from sErrorMsg so that the reason can be prefixed with which of the two texts
        // failed. The application version is read first, and its failure ends the comparison.
        QString message;
        const auto app = parseVersion(sAppVersion, message);
        if (!app) {
            sErrorMsg = QStringLiteral("Problem with Application version:\r\n\r\n") + message;
            return VersionCompareType::Unknown;
        }
        const auto test = parseVersion(sTestVersion, message);
        if (!test) {
            sErrorMsg = QStringLiteral("Problem with Test version:\r\n\r\n") + message;
            return VersionCompareType::Unknown;
        }
        // Arrays compare element by element, so the first differing number decides: 5.100 is older
        // than 6.1 because 5 < 6. Joined digits would give 051000000 against 06010000 and turn the
        // order round.
        const auto key = [](const Version &v) { return std::array<qint64, 3>{v.major, v.minor, v.revision}; };
        if (key(*app) == key(*test))
            return VersionCompareType::VersionsEqual;
        return key(*app) > key(*test) ? VersionCompareType::AppVersionNewer : VersionCompareType::AppVersionOlder;
    } catch (const std::exception &e) {
        sErrorMsg = QString::fromUtf8(e.what());
        return VersionCompareType::Unknown;
    }
}

} // namespace Corbalt
