/*
 * Pins down how the INI readers fall back, by writing small files into a temporary folder and
 * reading them through Shell::ReadINIBoolean and Shell::ReadINIString. The two differ in when the
 * default applies: the boolean reader takes it for a missing file, key or value, the string reader
 * only for a missing file. Each test has a folder of its own, removed when the test ends.
 */
#include "app/shell/ShellHelpers.h"
#include "app/tests/ShellTestSupport.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

using namespace Corbalt;
using namespace Corbalt::Testing;

TEST(ShellHelpers, ReadINIBooleanIsTrueOnlyForTheNumberOne)
{
    QTemporaryDir folder;
    const QString ini = folder.filePath(QStringLiteral("Corbalt.ini"));
    const QString missing = folder.filePath(QStringLiteral("none.ini"));
    // Both defaults are tried on the missing file, so a reader with a fixed answer cannot pass.
    EXPECT_FALSE(Shell::ReadINIBoolean(missing, QStringLiteral("[Manager]"), QStringLiteral("FullAccess"), false));
    EXPECT_TRUE(Shell::ReadINIBoolean(missing, QStringLiteral("[Manager]"), QStringLiteral("FullAccess"), true));
    struct Row
    {
        const char *value;
        bool expected;
    };
    // The value counts as a number: " 1 " and "1.0" equal 1, while "2" and "-1" are not zero and
    // still give false.
    for (const Row &row : {Row{"1", true}, Row{" 1 ", true}, Row{"1.0", true}, Row{"TRUE", false}, Row{"yes", false},
                           Row{"2", false}, Row{"0", false}, Row{"-1", false}}) {
        WriteText(ini, QByteArray("[Manager]\r\nFullAccess=") + row.value + "\r\n");
        EXPECT_EQ(Shell::ReadINIBoolean(ini, QStringLiteral("[Manager]"), QStringLiteral("FullAccess"), false),
                  row.expected)
            << row.value;
    }
    // Empty values and missing keys take the default, whichever it is.
    WriteText(ini, "[Manager]\r\nFullAccess=\r\n[LinesOdds]\r\n");
    for (bool fallback : {false, true}) {
        EXPECT_EQ(Shell::ReadINIBoolean(ini, QStringLiteral("[Manager]"), QStringLiteral("FullAccess"), fallback), fallback);
        EXPECT_EQ(Shell::ReadINIBoolean(ini, QStringLiteral("[LinesOdds]"), QStringLiteral("HideHTMLLink"), fallback),
                  fallback);
    }
}

TEST(ShellHelpers, ReadINIStringTakesTheDefaultOnlyWithoutAFile)
{
    QTemporaryDir folder;
    const QString ini = folder.filePath(QStringLiteral("Corbalt.ini"));
    EXPECT_EQ(Shell::ReadINIString(ini, QStringLiteral("[A]"), QStringLiteral("Key"), QStringLiteral("fallback")),
              QStringLiteral("fallback"));
    WriteText(ini, "[A]\r\nKey= spaced \r\n");
    // The file exists but lacks the key, so the result is empty and not "fallback".
    EXPECT_EQ(Shell::ReadINIString(ini, QStringLiteral("[A]"), QStringLiteral("Other"), QStringLiteral("fallback")),
              QString());
    // Two different defaults must give the same text once the key is found.
    EXPECT_EQ(Shell::ReadINIString(ini, QStringLiteral("[A]"), QStringLiteral("Key"), QString()),
              Shell::ReadINIString(ini, QStringLiteral("[A]"), QStringLiteral("Key"), QStringLiteral("x")));
    EXPECT_TRUE(Shell::ReadINIString(ini, QStringLiteral("[A]"), QStringLiteral("Key"), QString()).contains(QStringLiteral("spaced")));
}
