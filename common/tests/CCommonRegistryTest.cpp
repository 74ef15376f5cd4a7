/*
 * Checks the parts of CCommon that keep settings in a registry-like store and in autostart
 * entries, both below the user's configuration folder. The fixture points XDG_CONFIG_HOME at a
 * temporary folder, so the tests start with an empty store and leave the real user's settings
 * alone. Registry values can be set only after CreateRegistryKey has made their key, which is why
 * the value tests begin with that call. Results are checked through return values, and also by
 * reading the INI store or the desktop files directly.
 */
#include "common/CCommon.h"

#include "UtilityTestSupport.h"

#include <QDateTime>
#include <QDir>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Corbalt;
using Corbalt::UtilityTest::ReadBytes;

namespace {

// Key paths use backslashes between their parts, as the callers of CCommon pass them.
const QString Software = QStringLiteral("Software\\QZV Systems\\Corbalt");

// The user's configuration folder is a folder of the test's own.
class CCommonRegistry : public ::testing::Test
{
protected:
    // Reads through a separate QSettings instead of CCommon, so a value is checked in the form in
    // which it is stored.
    QVariant stored(const QString &key) const
    {
        return QSettings(CCommon::RegistryFile(), QSettings::IniFormat).value(key);
    }
    QString entry(const QString &name) const { return QDir(CCommon::AutostartFolder()).filePath(name); }

    QTemporaryDir m_dir;
    // The order of these members matters. The initialiser reads the path of m_dir, which must
    // already exist, and m_common comes last so that the variable is set before CCommon is
    // constructed.
    UtilityTest::ScopedEnv m_config{"XDG_CONFIG_HOME", QFile::encodeName(m_dir.path())};
    CCommon m_common;
};

} // namespace

TEST_F(CCommonRegistry, TheStoreLivesInTheUsersConfigurationFolder)
{
    EXPECT_TRUE(CCommon::RegistryFile().startsWith(m_dir.path() + QLatin1Char('/')));
    EXPECT_EQ(CCommon::AutostartFolder(), m_dir.path() + QStringLiteral("/autostart"));
}

TEST_F(CCommonRegistry, ShortDateFormatIsTheProgramsOwnSetting)
{
    // Nothing has been stored yet, so this is the built-in default.
    EXPECT_EQ(m_common.GetShortDateFormat(), QStringLiteral("M/d/yyyy"));
    EXPECT_TRUE(m_common.SetShortDateFormat(QStringLiteral("dd/MM/yyyy")));
    EXPECT_EQ(m_common.GetShortDateFormat(), QStringLiteral("dd/MM/yyyy"));
    EXPECT_EQ(CCommon().GetShortDateFormat(), QStringLiteral("dd/MM/yyyy")) << "kept for every object";

    // A blank or null format is refused and the earlier one stays in force, as the next read
    // shows.
    EXPECT_FALSE(m_common.SetShortDateFormat(QStringLiteral("   "), true));
    EXPECT_FALSE(m_common.SetShortDateFormat(QString()));
    EXPECT_EQ(m_common.GetShortDateFormat(), QStringLiteral("dd/MM/yyyy"));
    EXPECT_TRUE(m_common.SetShortDateFormat(QStringLiteral("M/d/yyyy"), false));
    EXPECT_EQ(m_common.GetShortDateFormat(), QStringLiteral("M/d/yyyy"));
}

TEST_F(CCommonRegistry, ValuesGoOnlyIntoExistingKeys)
{
    // The same call is made twice on purpose. Had the first one created the key while failing, the
    // second would succeed.
    EXPECT_FALSE(m_common.SetRegistryValue(RegKeyType::CurrentUser, Software, QStringLiteral("Name"), QStringLiteral("x")));
    EXPECT_FALSE(m_common.SetRegistryValue(RegKeyType::CurrentUser, Software, QStringLiteral("Name"), QStringLiteral("x")))
        << "the failed call created nothing";

    ASSERT_TRUE(m_common.CreateRegistryKey(RegKeyType::CurrentUser, Software));
    EXPECT_TRUE(m_common.SetRegistryValue(RegKeyType::CurrentUser, Software, QStringLiteral("Name"), QStringLiteral("x")));
    // This must reach the value written just before as Name, not add a second one. The deletions
    // below prove it: NAME removes the value, and a following delete of Name finds nothing.
    EXPECT_TRUE(m_common.SetRegistryValue(RegKeyType::CurrentUser, QStringLiteral("SOFTWARE\\qzv systems\\CORBALT"),
                                          QStringLiteral("name"), QStringLiteral("y")))
        << "keys and value names compare without case";
    EXPECT_TRUE(m_common.DeleteRegistryValue(RegKeyType::CurrentUser, Software, QStringLiteral("NAME")));
    EXPECT_FALSE(m_common.DeleteRegistryValue(RegKeyType::CurrentUser, Software, QStringLiteral("Name")));
    EXPECT_TRUE(m_common.SetRegistryValue(RegKeyType::CurrentUser, Software, QStringLiteral("Again"), 1))
        << "the key outlives its last value";

    // The key was created under CurrentUser, and the same path under LocalMachine is a different
    // key that does not exist.
    EXPECT_FALSE(m_common.SetRegistryValue(RegKeyType::LocalMachine, Software, QStringLiteral("Name"), QStringLiteral("x")))
        << "another root";
    EXPECT_FALSE(m_common.SetRegistryValue(static_cast<RegKeyType>(0x80000004u), Software, QStringLiteral("Name"),
                                           QStringLiteral("x")));
    EXPECT_FALSE(m_common.DeleteRegistryValue(RegKeyType::CurrentUser, QStringLiteral("Software\\Missing"),
                                              QStringLiteral("Name")));
}

TEST_F(CCommonRegistry, ValueKinds)
{
    ASSERT_TRUE(m_common.CreateRegistryKey(RegKeyType::CurrentUser, Software));
    // The stored form of the key: the root name in capitals, then the path in lower case with
    // slashes for backslashes. Lower case matters because QSettings compares INI keys with case on
    // Unix.
    const QString group = QStringLiteral("HKEY_CURRENT_USER/software/qzv systems/corbalt/");
    struct Row
    {
        const char *name;
        QVariant value;
        bool storedOk;
        QVariant expected;
    };
    // A qint16 of -1 is widened with its sign to 32 bits and kept unsigned, giving 4294967295;
    // widening without the sign would give 65535. The byte row states its length of 3 because its
    // last byte is zero and would otherwise end the array early. Dates, doubles, booleans and
    // empty values are refused.
    const Row rows[] = {
        {"text", QStringLiteral("C:\\Program Files\\x.exe"), true, QStringLiteral("C:\\Program Files\\x.exe")},
        {"16-bit -1 keeps its sign", QVariant::fromValue<qint16>(-1), true, QVariant(0xFFFFFFFFu)},
        {"32-bit", 70000, true, QVariant(70000u)},
        {"bytes", QByteArray("\x01\x02\x00", 3), true, QByteArray("\x01\x02\x00", 3)},
        {"date", QDateTime(QDate(2010, 8, 29), QTime(0, 0)), false, {}},
        {"double", 1.5, false, {}},
        {"boolean", true, false, {}},
        {"empty", QVariant(), false, {}},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        // The row's name doubles as the value's name, so the rows do not overwrite each other.
        const QString name = QString::fromLatin1(row.name).replace(QLatin1Char(' '), QLatin1Char('_'));
        EXPECT_EQ(m_common.SetRegistryValue(RegKeyType::CurrentUser, Software, name, row.value), row.storedOk);
        const QVariant value = stored(group + name.toLower());
        if (row.storedOk) {
            // An INI file holds text, so numbers may come back as strings. Comparing both sides as
            // text makes 70000 equal "70000".
            EXPECT_EQ(value.toString(), row.expected.toString());
        } else {
            // A refused kind must leave no entry behind, not even an empty one.
            EXPECT_FALSE(value.isValid());
        }
    }
}

TEST_F(CCommonRegistry, RunAtStartUpWritesAutostartEntries)
{
    const QString title = QStringLiteral("Corbalt Reports");
    const QString program = QStringLiteral("/opt/QZV Systems/Reports/qzvreporting");

    EXPECT_FALSE(m_common.RunAtStartUp(RunAtLoginActionType::DontRunAtStartup, title)) << "no entry yet";

    // The blanks before the title are cut; otherwise the file name read on the next line would not
    // match.
    ASSERT_TRUE(m_common.RunAtStartUp(RunAtLoginActionType::RunAlways, QStringLiteral("  ") + title, program));
    const QByteArray always = ReadBytes(entry(QStringLiteral("Corbalt Reports.desktop")));
    EXPECT_TRUE(always.contains("\nName=Corbalt Reports\n"));
    // The path holds a blank, so it must be quoted, or the part after the blank would be taken as
    // an argument.
    EXPECT_TRUE(always.contains("\nExec=\"/opt/QZV Systems/Reports/qzvreporting\"\n")) << always.constData();

    // A single run gets a file of its own, so it can stand beside the permanent entry of the same
    // title.
    ASSERT_TRUE(m_common.RunAtStartUp(RunAtLoginActionType::RunOnce, title, QStringLiteral("/usr/bin/corbalt")));
    const QByteArray once = ReadBytes(entry(QStringLiteral("Corbalt Reports-RunOnce.desktop")));
    EXPECT_TRUE(once.startsWith("[Desktop Entry]\n"));
    // Two levels of escaping apply in a desktop file, one for the string and one for the quoted
    // argument. Once both are undone, the shell runs: rm -f "$0"; exec "$1". The removal must come
    // first, because exec replaces the shell and nothing after it would run. The program is the
    // last argument, which arrives as $1.
    EXPECT_TRUE(once.contains("Exec=sh -c \"rm -f \\\\\"\\\\$0\\\\\"; exec \\\\\"\\\\$1\\\\\"\" ")) << once.constData();
    EXPECT_TRUE(once.contains(" /usr/bin/corbalt\n")) << "a path without blanks is written as it is";

    // Removes just the permanent entry. The run-once file stays, and it does not make the repeated
    // call below succeed.
    EXPECT_TRUE(m_common.RunAtStartUp(RunAtLoginActionType::DontRunAtStartup, title));
    EXPECT_FALSE(QFile::exists(entry(QStringLiteral("Corbalt Reports.desktop"))));
    EXPECT_TRUE(QFile::exists(entry(QStringLiteral("Corbalt Reports-RunOnce.desktop"))));
    EXPECT_FALSE(m_common.RunAtStartUp(RunAtLoginActionType::DontRunAtStartup, title));
}

TEST_F(CCommonRegistry, AFailedWriteKeepsTheAutostartEntry)
{
    const QString title = QStringLiteral("Corbalt Reports");
    ASSERT_TRUE(m_common.RunAtStartUp(RunAtLoginActionType::RunAlways, title, QStringLiteral("/usr/bin/corbalt")));
    const QByteArray before = ReadBytes(entry(QStringLiteral("Corbalt Reports.desktop")));
    // Starts as true so that the check below passes only if the call itself returned false.
    bool written = true;
    {
        // The line "Name=Corbalt Reports" has 20 characters before its line end, so no complete
        // entry fits. The new program path differs from the old one, so a replaced entry would
        // show in the comparison.
        UtilityTest::FileSizeLimit full(20);
        written = m_common.RunAtStartUp(RunAtLoginActionType::RunAlways, title, QStringLiteral("/usr/bin/qzvreporting"));
    }
    EXPECT_FALSE(written);
    EXPECT_EQ(ReadBytes(entry(QStringLiteral("Corbalt Reports.desktop"))), before);
}

TEST_F(CCommonRegistry, RunAtStartUpDefaultsToThisProgram)
{
    ASSERT_TRUE(m_common.RunAtStartUp(RunAtLoginActionType::RunAlways));
    const QStringList entries = QDir(CCommon::AutostartFolder()).entryList(QDir::Files);
    // The default title is not assumed here. Exactly one entry must exist, and its name is taken
    // from the listing.
    ASSERT_EQ(entries.size(), 1);
    const QByteArray text = ReadBytes(entry(entries.first()));
    // On Linux /proc/self/exe links to the running program, here the test itself. The link is
    // resolved first, because the entry must hold the real path.
    EXPECT_TRUE(text.contains(QFile::encodeName(QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath())))
        << text.constData();
}
