/*
 * Checks three jobs of CFileVersion: padding a dotted version text, ordering two such texts, and
 * reading the version details held in a file. The first two run from tables, and their error text
 * comes back through a reference argument that is rewritten on success as well. The reading tests
 * fill a FileVersionInfo that the caller owns. They take the running test program as the file with
 * version data, and a text file, a missing path and a folder as the cases without.
 */
#include "common/CFileVersion.h"

#include "UtilityTestSupport.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Corbalt;

// Major and minor are padded to two digits and the revision to four, while a fourth part is
// dropped. "12.3.45" gives 12, 03 and 0045, joined with points when decimals is true and run
// together when it is false.
TEST(CFileVersion, FormatVersion)
{
    struct Row
    {
        const char *version;
        bool decimals;
        const char *expected;
        // Empty on success. A row with an error has an empty expected text, so a failed call must
        // not return half a version.
        const char *error;
    };
    const Row rows[] = {
        {"5.1", true, "05.01.0000", ""},
        {"12.3.45", false, "12030045", ""},
        {"5.1.2600.0", true, "05.01.2600", ""},
        {"5.1.2600.7", true, "05.01.2600", ""},
        {" 2.0 ", false, "02000000", ""},
        {"5.", true, "05.00.0000", ""},
        // Large numbers keep all their digits.
        {"123.4", true, "123.04.0000", ""},
        {"100.2", true, "100.02.0000", ""},
        {"5.100", true, "05.100.0000", ""},
        {"5.1.12345", false, "050112345", ""},
        {"0.9", true, "", "Invalid major version."},
        {"-1.2", true, "", "Invalid major version."},
        {"5", true, "", "Invalid version format."},
        {"abc.1", true, "", "Invalid version format."},
        {"", true, "", "Invalid version format."},
        {"1.-2", true, "", "Invalid version format."},
        {"1e400.1", true, "", "Overflow"},
    };
    CFileVersion versions;
    for (const Row &row : rows) {
        SCOPED_TRACE(row.version);
        // Starts with leftover text, so the rows without an error also prove that a successful
        // call clears the argument.
        QString error = QStringLiteral("stale");
        EXPECT_EQ(versions.FormatVersion(QString::fromLatin1(row.version), row.decimals, error),
                  QString::fromLatin1(row.expected));
        EXPECT_EQ(error, QString::fromLatin1(row.error));
    }
}

TEST(CFileVersion, CompareVersions)
{
    struct Row
    {
        const char *app;
        const char *test;
        VersionCompareType expected;
    };
    // Parts compare as numbers from left to right, and a missing part counts as zero. Comparing
    // the padded texts would go wrong for long parts: 1.0.10000 pads to 010010000 and 1.1 to
    // 01010000, which as plain numbers would put the older version on top.
    const Row rows[] = {
        {"2.0", "1.9.5", VersionCompareType::AppVersionNewer},
        {"1.9.5", "2.0", VersionCompareType::AppVersionOlder},
        {"1.2.3", "1.2.3.0", VersionCompareType::VersionsEqual},
        {"01.02", "1.2.0", VersionCompareType::VersionsEqual},
        // Minor numbers from 100 and revisions from 10000 still order.
        {"1.100", "1.99", VersionCompareType::AppVersionNewer},
        {"1.0.10000", "1.0.9999", VersionCompareType::AppVersionNewer},
        {"1.0.10000", "1.1", VersionCompareType::AppVersionOlder},
        {"100.0", "99.0", VersionCompareType::AppVersionNewer},
        {"1.100", "2.0", VersionCompareType::AppVersionOlder},
    };
    CFileVersion versions;
    for (const Row &row : rows) {
        SCOPED_TRACE(std::string(row.app) + " / " + row.test);
        QString error = QStringLiteral("stale");
        EXPECT_EQ(versions.CompareVersions(QString::fromLatin1(row.app), QString::fromLatin1(row.test), error), row.expected);
        EXPECT_EQ(error, QString());
    }

    QString error;
    // A bad text on either side gives Unknown, and the error names that side ahead of the reason
    // FormatVersion would give.
    EXPECT_EQ(versions.CompareVersions(QStringLiteral("1.0"), QStringLiteral("x"), error), VersionCompareType::Unknown);
    EXPECT_EQ(error, QStringLiteral("Problem with Test version:\r\n\r\nInvalid version format."));
    EXPECT_EQ(versions.CompareVersions(QStringLiteral("0.5"), QStringLiteral("1.0"), error), VersionCompareType::Unknown);
    EXPECT_EQ(error, QStringLiteral("Problem with Application version:\r\n\r\nInvalid major version."));
    EXPECT_EQ(versions.CompareVersions(QStringLiteral("1.0"), QStringLiteral("1.1e400"), error), VersionCompareType::Unknown);
    EXPECT_EQ(error, QStringLiteral("Problem with Test version:\r\n\r\nOverflow"));
}

TEST(CFileVersion, OurProgramsCarryTheBuildVersion)
{
    // On Linux this link leads to the running program, and the canonical path resolves it to the
    // real file.
    const QString program = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
    FileVersionInfo info;
    CFileVersion().GetFileVersion(program, info);
    EXPECT_EQ(info.InfoAvailable, QStringLiteral("Fixed version information exists in this file "));
    EXPECT_EQ(info.DescFileVersion, QStringLiteral(CORBALT_VERSION));
    // Pads the build version to the four parts stored in the file, so 2.3 would become 2.3.0.0. It
    // also makes parts[1] below valid for a version of one part.
    QStringList parts = QStringLiteral(CORBALT_VERSION).split(QLatin1Char('.'));
    while (parts.size() < 4)
        parts << QStringLiteral("0");
    EXPECT_EQ(info.VerFileVersion, parts.join(QLatin1Char('.')));
    EXPECT_EQ(info.VerProductVersion, parts[0] + QLatin1Char('.') + parts[1]);
    EXPECT_EQ(info.VerFileType, QStringLiteral("Application"));
    EXPECT_EQ(info.DescCompany, QStringLiteral("QZV Systems"));
    EXPECT_EQ(info.DescCopyRight, QStringLiteral("Unavailable"));

    QString error;
    EXPECT_EQ(CFileVersion().CompareVersions(info.VerFileVersion, QStringLiteral(CORBALT_VERSION), error),
              VersionCompareType::VersionsEqual);
}

TEST(CFileVersion, OtherFilesHaveNoVersion)
{
    QTemporaryDir dir;
    const QString text = QDir(dir.path()).filePath(QStringLiteral("notes.txt"));
    ASSERT_TRUE(UtilityTest::WriteBytes(text, "no version here"));
    // Having no version is an ordinary outcome here, reported in InfoAvailable.
    for (const QString &file : {text, QDir(dir.path()).filePath(QStringLiteral("missing.exe")), dir.path()}) {
        SCOPED_TRACE(file.toStdString());
        FileVersionInfo info;
        // The marks show that the call leaves these fields as they were. A caller that reuses an
        // info object must look at InfoAvailable before using the rest.
        info.VerFileVersion = QStringLiteral("kept");
        info.DescCompany = QStringLiteral("kept");
        CFileVersion().GetFileVersion(file, info);
        EXPECT_EQ(info.InfoAvailable, QStringLiteral("No version information available for this file"));
        EXPECT_EQ(info.VerFileVersion, QStringLiteral("kept"));
        EXPECT_EQ(info.DescCompany, QStringLiteral("kept"));
    }
}
