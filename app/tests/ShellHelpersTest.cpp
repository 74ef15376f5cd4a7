#include "app/shell/ShellHelpers.h"
#include "app/tests/ShellTestSupport.h"
#include "controls/hyperlink/LinkOpener.h"
#include "platform/recordset/Command.h"
#include "testing/PromptRecorder.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

using namespace Corbalt;
using namespace Corbalt::Testing;

TEST(ShellHelpers, ReadINIBooleanIsTrueOnlyForTheNumberOne)
{
    QTemporaryDir folder;
    const QString ini = folder.filePath(QStringLiteral("Corbalt.ini"));
    const QString missing = folder.filePath(QStringLiteral("none.ini"));
    EXPECT_FALSE(Shell::ReadINIBoolean(missing, QStringLiteral("[Manager]"), QStringLiteral("FullAccess"), false));
    EXPECT_TRUE(Shell::ReadINIBoolean(missing, QStringLiteral("[Manager]"), QStringLiteral("FullAccess"), true));
    struct Row
    {
        const char *value;
        bool expected;
    };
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
    EXPECT_EQ(Shell::ReadINIString(ini, QStringLiteral("[A]"), QStringLiteral("Other"), QStringLiteral("fallback")),
              QString());
    EXPECT_EQ(Shell::ReadINIString(ini, QStringLiteral("[A]"), QStringLiteral("Key"), QString()),
              Shell::ReadINIString(ini, QStringLiteral("[A]"), QStringLiteral("Key"), QStringLiteral("x")));
    EXPECT_TRUE(Shell::ReadINIString(ini, QStringLiteral("[A]"), QStringLiteral("Key"), QString()).contains(QStringLiteral("spaced")));
}

TEST(ShellHelpers, ListsOfMessages)
{
    const QStringList messages{QStringLiteral("Bet Type is required."), QStringLiteral("Wager amount cannot be zero.")};
    EXPECT_EQ(Shell::CollectionToBulletList(messages),
              QStringLiteral("   * Bet Type is required.\r\n   * Wager amount cannot be zero.\r\n"));
    EXPECT_EQ(Shell::CollectionToList(messages, true, true), Shell::CollectionToBulletList(messages));
    EXPECT_EQ(Shell::CollectionToList(messages, false, true),
              QStringLiteral("* Bet Type is required.\r\n* Wager amount cannot be zero.\r\n"));
    EXPECT_EQ(Shell::CollectionToList(messages, true, false),
              QStringLiteral("   Bet Type is required.\r\n   Wager amount cannot be zero.\r\n"));
    EXPECT_EQ(Shell::CollectionToBulletList({}), QString());
}

TEST(ShellHelpers, FormatWordCase)
{
    struct Row
    {
        const char *word;
        int mode;
        const char *expected;
    };
    for (const Row &row : {Row{" unit ", 1, "Units"}, Row{"dollar", 2, "DOLLARS"}, Row{"POINTS", 3, "points"},
                           Row{"UnitS", 1, "Units"}, Row{"", 2, ""}, Row{"   ", 1, ""}, Row{" uNit ", 5, "uNits"},
                           Row{"big unit", 1, "Big Units"}}) {
        EXPECT_EQ(Shell::FormatWordCase(QString::fromLatin1(row.word), row.mode), QString::fromLatin1(row.expected))
            << '"' << row.word << "\" " << row.mode;
    }
}

TEST(ShellHelpers, IsInCollection)
{
    KeyedCollection<QString> pushed;
    pushed.Add(QString(), QStringLiteral("101-1"));
    pushed.Add(QStringLiteral("x"), QStringLiteral("102-1"));
    EXPECT_TRUE(Shell::IsInCollection(pushed, QStringLiteral("101-1"))) << "an empty item is still there";
    EXPECT_TRUE(Shell::IsInCollection(pushed, QStringLiteral("102-1")));
    EXPECT_FALSE(Shell::IsInCollection(pushed, QStringLiteral("103-1")));
    EXPECT_FALSE(Shell::IsInCollection(pushed, QString()));
    EXPECT_TRUE(Shell::IsInCollection(pushed, 2));
    EXPECT_FALSE(Shell::IsInCollection(pushed, 3));
}

TEST(ShellHelpers, ScreenResolutionAndTheWorkArea)
{
    EXPECT_EQ(Shell::ScreenResolution(QSize(1920, 1080)), QStringLiteral("1920 X 1080"));
    EXPECT_EQ(Shell::ScreenResolution(QSize(1024, 768)), QStringLiteral("1024 X 768"));
    // A task bar at the bottom: full height of the work area, at its top, centred across.
    EXPECT_EQ(Shell::FitToWorkArea(QRect(0, 0, 1920, 1040), QRect(300, 200, 1000, 600)), QRect(460, 0, 1000, 1040));
    // A task bar at the top: the window stays inside the work area.
    EXPECT_EQ(Shell::FitToWorkArea(QRect(0, 40, 1920, 1040), QRect(0, 0, 1001, 600)), QRect(459, 40, 1001, 1040));
}

TEST(ShellHelpers, OpenURLOpensOnlyWebMailAndHelpLinks)
{
    struct Recorder final : Controls::LinkOpener
    {
        bool Open(const QUrl &url) override
        {
            opened << url.toString();
            return answer;
        }
        QStringList opened;
        bool answer = true;
    } recorder;
    Controls::SetLinkOpener(&recorder);
    PromptRecorder prompts;
    EXPECT_TRUE(Shell::OpenURL(QStringLiteral("https://example.com/links")));
    EXPECT_TRUE(Shell::OpenURL(QStringLiteral("mailto:book@example.com")));
    EXPECT_TRUE(prompts.empty());
    EXPECT_FALSE(Shell::OpenURL(QStringLiteral("file:///etc/passwd")));
    EXPECT_FALSE(Shell::OpenURL(QStringLiteral("/usr/bin/xterm")));
    EXPECT_EQ(recorder.opened,
              (QStringList{QStringLiteral("https://example.com/links"), QStringLiteral("mailto:book@example.com")}));
    recorder.answer = false;
    EXPECT_FALSE(Shell::OpenURL(QStringLiteral("http://example.com")));
    ASSERT_EQ(prompts.prompts().size(), 3);
    EXPECT_EQ(prompts.last().title, QStringLiteral("Open URL (Error: 5)"));
    EXPECT_TRUE(prompts.last().text.startsWith(QStringLiteral("The following error has occurred:\r\n\r\n")));
    Controls::SetLinkOpener(nullptr);
}

namespace {

// Six teams in a grid, as a screen shows them.
class GridHelpers : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const QString file = m_folder.filePath(QStringLiteral("grid.db"));
        ASSERT_TRUE(QFile(file).open(QIODevice::WriteOnly));
        m_connection = Platform::Connection::OpenSQLite(file, nullptr);
        Platform::Command sql(m_connection);
        sql.Execute(QStringLiteral("CREATE TABLE Team (TeamID INTEGER PRIMARY KEY, Team TEXT)"));
        for (const char *team : {"Bears", "Bills", "Colts", "Jets", "Lions", "Rams"})
            sql.Execute(QStringLiteral("INSERT INTO Team (Team) VALUES (?)"), QVariantList{QString::fromLatin1(team)});
        m_rst.Open(QStringLiteral("SELECT TeamID, Team FROM Team ORDER BY TeamID"), m_connection);
        m_grid.resize(400, 400);
        m_grid.SetRecordset(m_rst);
    }
    void TearDown() override { m_connection.Close(); }

    QTemporaryDir m_folder;
    Platform::Connection m_connection;
    Platform::Recordset m_rst;
    Platform::DataGrid m_grid;
};

} // namespace

TEST_F(GridHelpers, ClearingTheFiltersShowsEveryRowAgain)
{
    m_grid.SetFilterText(1, QStringLiteral("B*"));
    m_rst.SetFilter(QStringLiteral("Team LIKE 'B*'"));
    m_grid.Refresh();
    ASSERT_EQ(m_grid.RowCount(), 2);
    Shell::ClearGridFilters(m_grid, m_rst);
    EXPECT_EQ(m_grid.FilterText(1), QString());
    EXPECT_EQ(m_rst.Filter(), QString());
    EXPECT_EQ(m_grid.RowCount(), 6);
}

TEST_F(GridHelpers, RestoringThePositionFallsBackToTheNearestEarlierRow)
{
    m_grid.SetBookmark(5);
    EXPECT_EQ(m_rst.Value(QStringLiteral("Team")).toString(), QStringLiteral("Lions")) << "the cursor follows the grid";
    Shell::RestoreGridPosition(m_grid, 2, 1);
    EXPECT_EQ(m_grid.Bookmark(), QVariant(2));
    // Rows went away since the bookmark was saved: the last one still there is taken.
    Shell::RestoreGridPosition(m_grid, 9, 1);
    EXPECT_EQ(m_grid.Bookmark(), QVariant(6));
    // Nothing saved: the grid stays where it is.
    Shell::RestoreGridPosition(m_grid, QVariant(), 1);
    Shell::RestoreGridPosition(m_grid, 3, 0);
    EXPECT_EQ(m_grid.Bookmark(), QVariant(6));
    EXPECT_THROW(m_grid.SetBookmark(0), CorbaltError);
}
