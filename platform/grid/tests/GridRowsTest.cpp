/*
 * Runs a grid over a recordset read from a temporary SQLite file, to check that clearing filters
 * and restoring a position keep the two in step. Each test gets its own file and six rows, so
 * filters and cursor moves don't carry over. The recordset must be open before the grid is given
 * it.
 */
#include "platform/grid/DataGrid.h"
#include "platform/grid/GridFilter.h"

#include "common/CorbaltError.h"
#include "platform/recordset/Command.h"
#include "platform/recordset/Recordset.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

namespace Corbalt::Platform {
namespace {

// Six teams in a grid, as a screen shows them.
class GridRows : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Opening for writing creates the file, empty, before SQLite opens it; the temporary QFile
        // closes it again at the end of the statement.
        const QString file = m_folder.filePath(QStringLiteral("grid.db"));
        ASSERT_TRUE(QFile(file).open(QIODevice::WriteOnly));
        m_connection = Connection::OpenSQLite(file, nullptr);
        Command sql(m_connection);
        sql.Execute(QStringLiteral("CREATE TABLE Team (TeamID INTEGER PRIMARY KEY, Team TEXT)"));
        // The empty table numbers its keys from 1 in insertion order, so Bears is 1 and Rams 6,
        // matching the row positions.
        for (const char *team : {"Bears", "Bills", "Colts", "Jets", "Lions", "Rams"})
            sql.Execute(QStringLiteral("INSERT INTO Team (Team) VALUES (?)"), QVariantList{QString::fromLatin1(team)});
        m_rst.Open(QStringLiteral("SELECT TeamID, Team FROM Team ORDER BY TeamID"), m_connection);
        m_grid.resize(400, 400);
        m_grid.SetRecordset(m_rst);
    }
    void TearDown() override { m_connection.Close(); }

    // Members are destroyed in reverse order, so the folder is removed last, after everything that
    // uses its file.
    QTemporaryDir m_folder;
    Connection m_connection;
    Recordset m_rst;
    DataGrid m_grid;
};

} // namespace

TEST_F(GridRows, ClearingTheFiltersShowsEveryRowAgain)
{
    m_grid.SetFilterText(1, QStringLiteral("B*"));
    m_rst.SetFilter(QStringLiteral("Team LIKE 'B*'"));
    m_grid.Refresh();
    // Bears and Bills match. Without this check, six rows at the end could mean the filter had
    // never worked.
    ASSERT_EQ(m_grid.RowCount(), 2);
    ClearGridFilter(m_grid, m_rst);
    EXPECT_EQ(m_grid.FilterText(1), QString());
    EXPECT_EQ(m_rst.Filter(), QString());
    EXPECT_EQ(m_grid.RowCount(), 6);
}

TEST_F(GridRows, RestoringThePositionFallsBackToTheNearestEarlierRow)
{
    m_grid.SetBookmark(5);
    EXPECT_EQ(m_rst.Value(QStringLiteral("Team")).toString(), QStringLiteral("Lions")) << "the cursor follows the grid";
    RestoreGridPosition(m_grid, 2, 1);
    EXPECT_EQ(m_grid.Bookmark(), QVariant(2));
    // Rows went away since the bookmark was saved: the last one still there is taken.
    RestoreGridPosition(m_grid, 9, 1);
    EXPECT_EQ(m_grid.Bookmark(), QVariant(6));
    // Nothing saved: the grid stays where it is.
    RestoreGridPosition(m_grid, QVariant(), 1);
    // Row 3 exists, yet the 0 as last argument keeps the grid on row 6.
    RestoreGridPosition(m_grid, 3, 0);
    EXPECT_EQ(m_grid.Bookmark(), QVariant(6));
    // Bookmarks count from 1.
    EXPECT_THROW(m_grid.SetBookmark(0), CorbaltError);
}

} // namespace Corbalt::Platform
