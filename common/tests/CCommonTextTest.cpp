/*
 * Checks the text, date, user and window helpers of CCommon, mostly by table: each row gives an
 * input and the exact result. Key and string filters work with patterns on the characters of a
 * one-byte code page, so values outside it are tested as well. Tests that depend on surroundings
 * control them: environment variables are overridden, prompts are recorded, and a small QObject
 * takes the place of a window. The instance test holds an AppInstanceLock and expects IsAppRunning
 * to follow its lifetime.
 */
#include "common/AppInstanceLock.h"
#include "common/CCommon.h"
#include "common/Variant.h"

#include "testing/TestSupport.h"
#include "UtilityTestSupport.h"
#include "testing/PromptRecorder.h"

#include <QObject>
#include <QSysInfo>
#include <QUuid>

#include <gtest/gtest.h>

#include <pwd.h>
#include <unistd.h>

using namespace Corbalt;

// ValChar returns the key itself when it is accepted and 0 when it is refused, so a key handler
// can use the result directly.
TEST(CCommonText, ValCharFiltersKeys)
{
    struct Row
    {
        const char *name;
        int key;
        const char *pattern;
        bool controlKeys;
        int expected;
    };
    // Control keys bypass the pattern: backspace, 8, passes "[0-9]" with the flag and becomes 0
    // without it. A minus at the end of a list stands for itself, so 45 passes "[0-9+-]". Code 128
    // is compared as the euro sign, its character in the code page, not as the Unicode character
    // of that number.
    const Row rows[] = {
        {"backspace with control keys", 8, "[0-9]", true, 8},
        {"backspace without control keys", 8, "[0-9]", false, 0},
        {"digit", '7', "[0-9]", false, '7'},
        {"point allowed", 46, "[0-9.]", true, 46},
        {"point refused", 46, "[0-9]", true, 0},
        {"minus at the end of a list", 45, "[0-9+-]", true, 45},
        {"plus", 43, "[0-9+-]", true, 43},
        {"comma", ',', "[0-9.,-]", true, ','},
        {"blank", ' ', "[0-9 ]", true, ' '},
        {"letter", 'a', "[0-9.+-]", true, 0},
        {"negated list", 'a', "[!0-9]", false, 'a'},
        {"any character", 200, "?", false, 200},
        {"euro sign of the code page", 128, "[\u20ac]", false, 128},
        {"negative code with control keys passes as a control key", -1, "[0-9]", true, -1},
    };
    CCommon common;
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(common.ValChar(row.key, QString::fromUtf8(row.pattern), row.controlKeys), row.expected);
    }
    // 256 lies beyond the one-byte codes and raises even with control keys allowed. -1 raises only
    // without them, as the table's last row shows. A list without its closing bracket has an error
    // number of its own.
    EXPECT_CORBALT_ERROR(common.ValChar(256, QStringLiteral("[0-9]"), true), 5u);
    EXPECT_CORBALT_ERROR(common.ValChar(-1, QStringLiteral("[0-9]"), false), 5u);
    EXPECT_CORBALT_ERROR(common.ValChar('1', QStringLiteral("[0-9"), false), 93u);
}

TEST(CCommonText, ValStringAndIsAlpha)
{
    CCommon common;
    // With no character to refuse, an empty string passes any pattern; IsAlpha treats it the same
    // way.
    EXPECT_TRUE(common.ValString(QString(), QStringLiteral("[0-9.]")));
    EXPECT_TRUE(common.ValString(QStringLiteral("12.5"), QStringLiteral("[0-9.]")));
    EXPECT_FALSE(common.ValString(QStringLiteral("12,5"), QStringLiteral("[0-9.]")));
    EXPECT_TRUE(common.ValString(QStringLiteral("-110"), QStringLiteral("[0-9+-]")));
    EXPECT_FALSE(common.ValString(QStringLiteral("1\u4e002"), QStringLiteral("[0-9]"))) << "a character the code page lacks";

    // Blanks count as alphabetic here, while tabs, digits and accented letters do not.
    EXPECT_TRUE(common.IsAlpha(QStringLiteral("Ab c")));
    EXPECT_TRUE(common.IsAlpha(QString()));
    EXPECT_FALSE(common.IsAlpha(QStringLiteral("A1")));
    EXPECT_FALSE(common.IsAlpha(QStringLiteral("A\tb")));
    EXPECT_FALSE(common.IsAlpha(QStringLiteral("Caf\u00e9")));
}

TEST(CCommonText, SpaceOutModes)
{
    struct Row
    {
        SpaceOutModeType mode;
        const char *expected;
    };
    // Each mode removes the blanks at the places it names and keeps the others, so " a b " with
    // soLeftMiddle becomes "ab ". The value 8 changes nothing, while 0 acts like soAll.
    const Row rows[] = {
        {SpaceOutModeType::soLeftOnly, "a b "},   {SpaceOutModeType::soMiddleOnly, " ab "},
        {SpaceOutModeType::soLeftMiddle, "ab "},  {SpaceOutModeType::soRightOnly, " a b"},
        {SpaceOutModeType::soLeftRight, "a b"},   {SpaceOutModeType::soMiddleRight, " ab"},
        {SpaceOutModeType::soAll, "ab"},          {static_cast<SpaceOutModeType>(8), " a b "},
        {static_cast<SpaceOutModeType>(0), "ab"},
    };
    CCommon common;
    for (const Row &row : rows) {
        SCOPED_TRACE(static_cast<int>(row.mode));
        EXPECT_EQ(common.SpaceOut(QStringLiteral(" a b "), row.mode), QString::fromLatin1(row.expected));
        // Text of blanks alone comes back unchanged in every mode, even those that would strip it
        // to nothing.
        EXPECT_EQ(common.SpaceOut(QStringLiteral("   "), row.mode), QStringLiteral("   "));
    }
    EXPECT_EQ(common.SpaceOut(QStringLiteral(" \ta b\t ")), QStringLiteral("\tab\t")) << "tabs are no blanks";
    EXPECT_EQ(common.SpaceOut(QString()), QString());

    // A variable that is not const, because the call writes the mode it used back into it.
    SpaceOutModeType mode = static_cast<SpaceOutModeType>(0);
    EXPECT_EQ(common.SpaceOut(QStringLiteral(" a "), mode), QStringLiteral("a"));
    EXPECT_EQ(mode, SpaceOutModeType::soAll) << "the caller learns the mode used";
}

TEST(CCommonText, IsEmpty)
{
    CCommon common;
    EXPECT_TRUE(common.IsEmpty(Variant::Null()));
    EXPECT_TRUE(common.IsEmpty(Variant::Empty()));
    EXPECT_TRUE(common.IsEmpty(QStringLiteral("")));
    EXPECT_TRUE(common.IsEmpty(QStringLiteral("   ")));
    // Zero is a value, not an absence. Only null, empty and text made of nothing but blanks count
    // as empty, and a tab is no blank.
    EXPECT_FALSE(common.IsEmpty(0));
    EXPECT_FALSE(common.IsEmpty(QStringLiteral("\t")));
    EXPECT_FALSE(common.IsEmpty(QStringLiteral(" x ")));
}

TEST(CCommonText, JulianDateAndDayOfWeek)
{
    CCommon common;
    EXPECT_EQ(common.JulianDate(QDate(2000, 1, 1)), 2451545.0);
    EXPECT_EQ(common.DayOfWeek(QDate(2000, 1, 1)), QStringLiteral("Saturday"));
    EXPECT_EQ(common.DayOfWeek(QDate(2000, 1, 2)), QStringLiteral("Sunday"));

    // After its threshold the formula is the Gregorian day number, so every weekday follows.
    static const char *const names[] = {"", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"};
    // A step of 97 days is 13 weeks and 6 days, so each round moves the weekday back by one and
    // seven rounds cover the whole week.
    for (QDate day(1586, 1, 1); day < QDate(2040, 1, 1); day = day.addDays(97)) {
        SCOPED_TRACE(day.toString(Qt::ISODate).toStdString());
        EXPECT_EQ(common.JulianDate(day), static_cast<double>(day.toJulianDay()));
        // QDate counts weekdays from 1 for Monday to 7 for Sunday, so the table holds an unused
        // name at index 0.
        EXPECT_EQ(common.DayOfWeek(day), QString::fromLatin1(names[day.dayOfWeek()]));
    }
}

TEST(CCommonText, GetUserIsTheProcessOwnerNotTheEnvironment)
{
    UtilityTest::ScopedEnv user("USER", "impostor");
    UtilityTest::ScopedEnv logname("LOGNAME", "impostor");
    // The expected name comes from the account of the effective user id, so it stays right while
    // both variables carry a false name.
    const passwd *entry = ::getpwuid(::geteuid());
    ASSERT_NE(entry, nullptr);
    CCommon common;
    const QVariant name = common.GetUser();
    EXPECT_EQ(name.typeId(), QMetaType::QString);
    EXPECT_EQ(name.toString(), QString::fromLocal8Bit(entry->pw_name));
    EXPECT_EQ(common.GetComputerName(), QSysInfo::machineHostName());
}

TEST(CCommonText, CheckSpellingWithoutAWordProcessor)
{
    // Must exist before the first call so that prompts are recorded from the start. With true as
    // second argument the calls stay silent; with false they explain why nothing was checked. The
    // text comes back unchanged in both cases.
    Testing::PromptRecorder prompts;
    CCommon common;
    EXPECT_EQ(common.CheckSpelling(QStringLiteral("   "), true), QStringLiteral("   "));
    EXPECT_EQ(common.CheckSpelling(QStringLiteral("Teh game"), true), QStringLiteral("Teh game"));
    EXPECT_TRUE(prompts.empty());

    EXPECT_EQ(common.CheckSpelling(QStringLiteral("   "), false), QStringLiteral("   "));
    // Checked with an assertion because last() below needs at least one recorded prompt.
    ASSERT_EQ(prompts.prompts().size(), 1);
    EXPECT_EQ(prompts.last().text, QStringLiteral("There's nothing to spell check."));
    EXPECT_EQ(prompts.last().title, QStringLiteral("Spell Check"));
    EXPECT_EQ(prompts.last().style, 64);

    EXPECT_EQ(common.CheckSpelling(QStringLiteral("Teh game"), false), QStringLiteral("Teh game"));
    EXPECT_EQ(prompts.last().text, QStringLiteral("Could not start spell check."));
    EXPECT_EQ(prompts.last().style, 64);
}

namespace {

// Stands for a QWindow, whose window flags are a property.
class FakeWindow : public QObject
{
    Q_OBJECT
    Q_PROPERTY(Qt::WindowFlags flags READ flags WRITE setFlags)
public:
    // DisableX receives a plain QObject and has to find these through the property named flags, so
    // renaming the property would cut the connection.
    Qt::WindowFlags flags() const { return m_flags; }
    void setFlags(Qt::WindowFlags flags) { m_flags = flags; }

private:
    Qt::WindowFlags m_flags = Qt::Window;
};

} // namespace

TEST(CCommonText, DisableXTakesTheCloseButtonAway)
{
    CCommon common;
    FakeWindow window;
    common.DisableX(&window);
    EXPECT_FALSE(window.flags() & Qt::WindowCloseButtonHint);
    // This hint switches off the default window decorations. The title hint must therefore be set
    // explicitly, or the title bar would go along with the close button.
    EXPECT_TRUE(window.flags() & Qt::CustomizeWindowHint);
    EXPECT_TRUE(window.flags() & Qt::WindowTitleHint);
    EXPECT_TRUE(window.flags() & Qt::Window);

    // An object without the property must be left as it is. Setting it regardless would add a
    // dynamic property, which the check would find valid. A null pointer is accepted as well.
    QObject notAWindow;
    common.DisableX(&notAWindow);
    EXPECT_FALSE(notAWindow.property("flags").isValid());
    common.DisableX(nullptr);
}

TEST(CCommonText, IsAppRunningWhileTheMarkerIsHeld)
{
    // The random part keeps a parallel test run or an installed program from holding the same
    // marker.
    const QString caption = QStringLiteral("Corbalt Reports ") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    CCommon common;
    EXPECT_FALSE(common.IsAppRunning(caption));
    {
        // The marker is held until the end of this block, and the check after the block expects it
        // to be free again.
        AppInstanceLock running(caption);
        ASSERT_TRUE(running.IsLocked());
        EXPECT_TRUE(common.IsAppRunning(caption));
        EXPECT_TRUE(common.IsAppRunning(caption.toUpper())) << "the caption compares without case";
        // Case is ignored, but a trailing blank makes a different caption.
        EXPECT_FALSE(common.IsAppRunning(caption + QLatin1Char(' ')));
        // A second lock on the caption fails even within the same process, so the marker belongs
        // to one holder at a time.
        AppInstanceLock second(caption);
        EXPECT_FALSE(second.IsLocked());
    }
    EXPECT_FALSE(common.IsAppRunning(caption));
    EXPECT_FALSE(common.IsVistaOS());
}

#include "CCommonTextTest.moc"
