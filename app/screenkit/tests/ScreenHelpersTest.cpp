/*
 * Checks the helper functions that screens share, from the text of message lists to links, grid
 * positions and keyboard commands. The text helpers are compared with tables of expected results.
 * The link test puts a recorder in place of the program-wide opener and takes it out again at the
 * end, while a prompt recorder collects the messages shown. The grid tests share a fixture with a
 * small SQLite database, in which the grid and its recordset are bound together.
 */
#include "app/screenkit/ScreenHelpers.h"
#include "controls/hyperlink/LinkOpener.h"
#include "platform/recordset/Command.h"
#include "testing/PromptRecorder.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <QWidget>

using namespace Corbalt;
using namespace Corbalt::Testing;

TEST(ScreenHelpers, ListsOfMessages)
{
    const QStringList messages{QStringLiteral("Bet Type is required."), QStringLiteral("Wager amount cannot be zero.")};
    // A bulleted line is three blanks, a star and a blank, then the text. Every line ends in CRLF,
    // the last one included, so more text can follow directly.
    EXPECT_EQ(ScreenKit::CollectionToBulletList(messages),
              QStringLiteral("   * Bet Type is required.\r\n   * Wager amount cannot be zero.\r\n"));
    // The first flag asks for the indent and the second for the star; with both set the result is
    // the bullet list.
    EXPECT_EQ(ScreenKit::CollectionToList(messages, true, true), ScreenKit::CollectionToBulletList(messages));
    EXPECT_EQ(ScreenKit::CollectionToList(messages, false, true),
              QStringLiteral("* Bet Type is required.\r\n* Wager amount cannot be zero.\r\n"));
    EXPECT_EQ(ScreenKit::CollectionToList(messages, true, false),
              QStringLiteral("   Bet Type is required.\r\n   Wager amount cannot be zero.\r\n"));
    EXPECT_EQ(ScreenKit::CollectionToBulletList({}), QString());
}

TEST(ScreenHelpers, TitledListsUnderlineNineTenthsOfTheTitleHalvesToEvenAtMost48)
{
    struct Case
    {
        int length, macrons;
    };
    // 0.9 x 17 = 15.3; 0.9 x 5 = 4.5 goes to 4, 0.9 x 15 = 13.5 to 14; 60 is held at 48.
    const Case cases[] = {{0, 0}, {5, 4}, {10, 9}, {15, 14}, {17, 15}, {25, 22}, {53, 48}, {60, 48}, {200, 48}};
    // 25 gives 22.5, which also goes down to the even 22. 53 gives 47.7 and reaches 48 by rounding
    // alone, while 60 gives 54 and 200 gives 180, and both are cut to 48.
    for (const Case &c : cases) {
        const QString line = ScreenKit::MacronUnderline(c.length);
        EXPECT_EQ(line.size(), c.macrons) << c.length;
        // Together with the size, this count shows that the line holds nothing but macrons.
        EXPECT_EQ(line.count(QChar(0x00AF)), c.macrons) << c.length;
    }
    // "A @ B" has 5 characters, so 4 macrons go under it. The titled list ends with an extra empty
    // line, which keeps it apart from whatever follows.
    const QString macrons(4, QChar(0x00AF));
    EXPECT_EQ(ScreenKit::TitledBulletList(QStringLiteral("A @ B"), {QStringLiteral("No score.")}),
              QStringLiteral("A @ B\r\n") + macrons + QStringLiteral("\r\n   * No score.\r\n\r\n"));
}

TEST(ScreenHelpers, FormatWordCase)
{
    struct Row
    {
        const char *word;
        int mode;
        const char *expected;
    };
    // Mode 1 capitalises each word, 2 gives capitals and 3 small letters; 5 shows a mode outside
    // these, which leaves the letters as typed. Outer blanks are dropped and an s is added unless
    // the word ends in one of either case: "UnitS" becomes "Units", not "Unitss". A word that is
    // empty or all blanks stays empty and gets no s.
    for (const Row &row : {Row{" unit ", 1, "Units"}, Row{"dollar", 2, "DOLLARS"}, Row{"POINTS", 3, "points"},
                           Row{"UnitS", 1, "Units"}, Row{"", 2, ""}, Row{"   ", 1, ""}, Row{" uNit ", 5, "uNits"},
                           Row{"big unit", 1, "Big Units"}}) {
        EXPECT_EQ(ScreenKit::FormatWordCase(QString::fromLatin1(row.word), row.mode), QString::fromLatin1(row.expected))
            << '"' << row.word << "\" " << row.mode;
    }
}

TEST(ScreenHelpers, IsInCollection)
{
    KeyedCollection<QString> pushed;
    // Add takes the item first and its key second, so this stores an empty item under "101-1".
    pushed.Add(QString(), QStringLiteral("101-1"));
    pushed.Add(QStringLiteral("x"), QStringLiteral("102-1"));
    EXPECT_TRUE(ScreenKit::IsInCollection(pushed, QStringLiteral("101-1"))) << "an empty item is still there";
    EXPECT_TRUE(ScreenKit::IsInCollection(pushed, QStringLiteral("102-1")));
    EXPECT_FALSE(ScreenKit::IsInCollection(pushed, QStringLiteral("103-1")));
    EXPECT_FALSE(ScreenKit::IsInCollection(pushed, QString()));
    // A number asks by position, counted from 1: with two items 2 is there and 3 is not.
    EXPECT_TRUE(ScreenKit::IsInCollection(pushed, 2));
    EXPECT_FALSE(ScreenKit::IsInCollection(pushed, 3));
}

TEST(ScreenHelpers, ScreenResolution)
{
    EXPECT_EQ(ScreenKit::ScreenResolution(QSize(1920, 1080)), QStringLiteral("1920 X 1080"));
    EXPECT_EQ(ScreenKit::ScreenResolution(QSize(1024, 768)), QStringLiteral("1024 X 768"));
}

TEST(ScreenHelpers, OpenURLOpensOnlyWebMailAndHelpLinks)
{
    struct Recorder final : Controls::LinkOpener
    {
        bool Open(const QUrl &url) override
        {
            // The link is noted whatever the answer, so the list shows every link that got as far
            // as the opener, a failed one included.
            opened << url.toString();
            return answer;
        }
        QStringList opened;
        bool answer = true;
    } recorder;
    // The opener is held as a pointer to this local recorder, so it is set back to null at the end
    // of the test, before the recorder goes out of scope.
    Controls::SetLinkOpener(&recorder);
    PromptRecorder prompts;
    EXPECT_TRUE(ScreenKit::OpenURL(QStringLiteral("https://example.com/links")));
    EXPECT_TRUE(ScreenKit::OpenURL(QStringLiteral("mailto:book@example.com")));
    EXPECT_TRUE(prompts.empty());
    // A file link and a bare path are turned down before the opener sees them, which the list
    // below confirms by holding just the two earlier links. Each refusal shows one prompt.
    EXPECT_FALSE(ScreenKit::OpenURL(QStringLiteral("file:///etc/passwd")));
    EXPECT_FALSE(ScreenKit::OpenURL(QStringLiteral("/usr/bin/xterm")));
    EXPECT_EQ(recorder.opened,
              (QStringList{QStringLiteral("https://example.com/links"), QStringLiteral("mailto:book@example.com")}));
    // From here the opener itself reports failure, so an allowed link also ends in false and a
    // prompt. That makes three prompts: two refusals and this one.
    recorder.answer = false;
    EXPECT_FALSE(ScreenKit::OpenURL(QStringLiteral("http://example.com")));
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
        // SQLite takes an empty file as a new database. The temporary QFile closes the file again
        // at the end of the statement.
        ASSERT_TRUE(QFile(file).open(QIODevice::WriteOnly));
        m_connection = Platform::Connection::OpenSQLite(file, nullptr);
        Platform::Command sql(m_connection);
        // SQLite numbers an INTEGER PRIMARY KEY itself, here 1 to 6 in the order of the inserts.
        // With the rows sorted by TeamID, a team's key is therefore also its row position in the
        // grid.
        sql.Execute(QStringLiteral("CREATE TABLE Team (TeamID INTEGER PRIMARY KEY, Team TEXT)"));
        for (const char *team : {"Bears", "Bills", "Colts", "Jets", "Lions", "Rams"})
            sql.Execute(QStringLiteral("INSERT INTO Team (Team) VALUES (?)"), QVariantList{QString::fromLatin1(team)});
        m_rst.Open(QStringLiteral("SELECT TeamID, Team FROM Team ORDER BY TeamID"), m_connection);
        m_grid.resize(400, 400);
        m_grid.SetRecordset(m_rst);
    }
    void TearDown() override { m_connection.Close(); }

    // Declared first and so destroyed last: the folder with the database file outlives the
    // connection, recordset and grid that use it.
    QTemporaryDir m_folder;
    Platform::Connection m_connection;
    Platform::Recordset m_rst;
    Platform::DataGrid m_grid;
};

} // namespace

TEST_F(GridHelpers, ClearingTheFiltersShowsEveryRowAgain)
{
    // The text in the grid's filter row and the filter on the recordset are two separate states.
    // Both are set here, leaving Bears and Bills, and the helper has to clear both.
    m_grid.SetFilterText(1, QStringLiteral("B*"));
    m_rst.SetFilter(QStringLiteral("Team LIKE 'B*'"));
    m_grid.Refresh();
    ASSERT_EQ(m_grid.RowCount(), 2);
    ScreenKit::ClearGridFilters(m_grid, m_rst);
    EXPECT_EQ(m_grid.FilterText(1), QString());
    EXPECT_EQ(m_rst.Filter(), QString());
    EXPECT_EQ(m_grid.RowCount(), 6);
}

TEST_F(GridHelpers, RestoringThePositionFallsBackToTheNearestEarlierRow)
{
    // Bookmarks are row positions counted from 1, so 5 is Lions.
    m_grid.SetBookmark(5);
    EXPECT_EQ(m_rst.Value(QStringLiteral("Team")).toString(), QStringLiteral("Lions")) << "the cursor follows the grid";
    ScreenKit::RestoreGridPosition(m_grid, 2, 1);
    EXPECT_EQ(m_grid.Bookmark(), QVariant(2));
    // Rows went away since the bookmark was saved: the last one still there is taken.
    ScreenKit::RestoreGridPosition(m_grid, 9, 1);
    // 9 lies beyond the six rows, so the position falls back to 6, the last row.
    EXPECT_EQ(m_grid.Bookmark(), QVariant(6));
    // Nothing saved: the grid stays where it is.
    ScreenKit::RestoreGridPosition(m_grid, QVariant(), 1);
    // Bookmark 3 is a good row, but the 0 given with it also counts as nothing saved, so the grid
    // stays on 6.
    ScreenKit::RestoreGridPosition(m_grid, 3, 0);
    EXPECT_EQ(m_grid.Bookmark(), QVariant(6));
    // SetBookmark does not fall back as the helper does: a position below the first row throws.
    EXPECT_THROW(m_grid.SetBookmark(0), CorbaltError);
}

TEST(ScreenHelpers, ListScreenKeysCloseAndRunEnabledCommandsOnly)
{
    struct Case
    {
        int key;
        Qt::KeyboardModifiers modifiers;
        bool taken, closes;
        QString ran;
    };
    // New's button is on, Delete's off; Help has no button.
    const Case cases[] = {
        {Qt::Key_Escape, Qt::NoModifier, true, true, {}},
        {Qt::Key_Q, Qt::ControlModifier, true, true, {}},
        {Qt::Key_N, Qt::ControlModifier, true, false, QStringLiteral("New")},
        {Qt::Key_D, Qt::ControlModifier, true, false, {}}, // taken, though its button is off
        {Qt::Key_H, Qt::ControlModifier, true, false, QStringLiteral("Help")},
        {Qt::Key_N, Qt::ControlModifier | Qt::ShiftModifier, false, false, {}},
        {Qt::Key_N, Qt::NoModifier, false, false, {}},
        {Qt::Key_X, Qt::ControlModifier, false, false, {}},
        {Qt::Key_Escape, Qt::ShiftModifier, false, false, {}},
    };
    for (const Case &c : cases) {
        // Each case gets its own window, because the keys that close it would leave it hidden for
        // the cases after.
        QWidget window;
        window.show();
        QString ran;
        // A command holds its key, the name of its button and what it runs. The check passed below
        // is asked about the button and says no to "Delete" alone; a command with no button name
        // runs without it.
        const std::vector<ScreenKit::ListKeyCommand> commands{
            {Qt::Key_N, QStringLiteral("New"), [&ran] { ran = QStringLiteral("New"); }},
            {Qt::Key_D, QStringLiteral("Delete"), [&ran] { ran = QStringLiteral("Delete"); }},
            {Qt::Key_H, QString(), [&ran] { ran = QStringLiteral("Help"); }}};
        const bool taken = ScreenKit::ListScreenKey(window, {c.key, c.modifiers, &window}, commands,
                                                    [](const QString &button) { return button != "Delete"; });
        // The result says whether the key was used up, not whether a command ran: Ctrl+D returns
        // true and runs nothing.
        EXPECT_EQ(taken, c.taken) << c.key;
        EXPECT_EQ(!window.isVisible(), c.closes) << c.key;
        EXPECT_EQ(ran, c.ran) << c.key;
    }
}
