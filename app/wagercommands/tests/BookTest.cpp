// The dialogs over a small book: the team search filled from a day's board as the lines screen
// fills it, and the line history shown in the grid's recordset mode.

#include "app/wagercommands/LineHistoryDataGrid.h"
#include "app/wagercommands/frmTeamSearch.h"

#include "business/games/CLineOdd.h"
#include "business/games/CLinesOdds.h"
#include "common/Conversion.h"
#include "common/widgets/Twips.h"
#include "platform/grid/DataGrid.h"
#include "testing/DbFixture.h"
#include "testing/SmallBook.h"

#include <gtest/gtest.h>

#include <QHeaderView>
#include <QLineEdit>
#include <QTableView>
#include <QTest>

#include "testing/TestSupport.h"

namespace Corbalt::WagerCommands {
namespace {

// Two games, each with a spread, are stored and read back into one board before each test, so the
// tests work on what the database returns. Boston plays in both games, which gives the team search
// a name that occurs twice.
class WagerDialogsBookTest : public Testing::BackendTest
{
protected:
    void SetUp() override
    {
        BackendTest::SetUp();
        // A skip or a fatal failure in the base SetUp returns only from that function, so it has
        // to be looked for here; otherwise the code below would go on without a usable database.
        if (IsSkipped() || HasFatalFailure())
            return;
        first = book().Game().Teams(QStringLiteral("Chicago"), QStringLiteral("Boston")).Add();
        second = book().Game().Teams(QStringLiteral("Boston"), QStringLiteral("Baltimore")).Add();
        line = book().Line().Game(first).Spread(QStringLiteral("-3.5")).Add();
        book().Line().Game(second).Spread(QStringLiteral("+1")).Add();
        board.SetActiveConnection(db());
        // The board is asked for by season as well as by day, and the season id is read back from
        // the stored game.
        season = Conv::CLng(seasonOf(first));
        ASSERT_TRUE(board.GetLinesOdds(season, book().Day().toString(QStringLiteral("MM/dd/yyyy")), false, QDateTime(),
                                       0, false, false, 0, 0, false));
    }
    QVariant seasonOf(int game)
    {
        Platform::Recordset rst;
        rst.Open(QStringLiteral("SELECT SeasonID FROM Schedule WHERE ScheduleID = ?"), db(), QVariantList{game});
        return rst.Field(0).Value();
    }

    CLinesOdds board;
    int first = 0, second = 0, line = 0;
    qint32 season = 0;
};

TEST_P(WagerDialogsBookTest, TheTeamSearchListsTheBoardsTeamsAndFindsTheChosenGame)
{
    frmTeamSearch dialog;
    dialog.ShowSport = false;
    // Room is reserved before the first AddRow, two rows a game for the away and the home team:
    // two games give 4.
    dialog.InitArray(static_cast<qint16>(2 * board.Count()));
    for (const auto &item : board) {
        dialog.AddRow(Conv::CLng(item->Text(QStringLiteral("AwayTeamID"))), item->Text(QStringLiteral("Away Team")),
                      Conv::CLng(item->Text(QStringLiteral("ScheduleID"))), QString(), QString());
        dialog.AddRow(Conv::CLng(item->Text(QStringLiteral("HomeTeamID"))), item->Text(QStringLiteral("Home Team")),
                      Conv::CLng(item->Text(QStringLiteral("ScheduleID"))), QString(), QString());
    }
    dialog.FormatGrid();
    dialog.show();
    // The rows went in game by game but are expected by name, with Boston kept twice because its
    // rows belong to different games.
    QStringList teams;
    for (int r = 0; r < dialog.TeamArray->RowCount(); ++r)
        teams << dialog.TeamArray->Value(r, 1);
    EXPECT_EQ(teams, (QStringList{"Baltimore", "Boston", "Boston", "Chicago"}));

    QTest::keyClicks(dialog.txtTeam(), QStringLiteral("bo"));
    dialog.cmdOK_Click();
    EXPECT_EQ(dialog.Team, QStringLiteral("Boston"));
    // Either of Boston's rows may be the one found, so both games are right; -99 would mean that
    // no team was taken.
    EXPECT_NE(dialog.TeamID, -99);
    EXPECT_TRUE(dialog.ScheduleID == first || dialog.ScheduleID == second);
}

TEST_P(WagerDialogsBookTest, TheLineHistoryFillsTheGridWithTwoHeadLines)
{
    Platform::DataGrid grid;
    grid.resize(900, 300);
    grid.show();
    LineHistoryDataGrid history(grid);
    ASSERT_TRUE(board.GetHistory(season, line, &history, false));
    EXPECT_FALSE(grid.ArrayMode());
    ASSERT_GE(grid.RowCount(), 1);
    EXPECT_EQ(grid.HeadLines(), 2);
    const int away = history.ColumnOf(QStringLiteral("Away Team"));
    const int stamp = history.ColumnOf(QStringLiteral("Modified Date/Time"));
    const int moneyLine = history.ColumnOf(QStringLiteral("Money Line (Away)"));
    // A column that is not found must stop the test here, because the numbers serve as indexes
    // below.
    ASSERT_GE(away, 0);
    ASSERT_GE(stamp, 0);
    ASSERT_GE(moneyLine, 0);
    EXPECT_TRUE(grid.view()->isColumnHidden(away));
    // The width is given in twips, 1440 to the inch, so the pixels depend on the screen: 2200 is
    // about 146 at 96 dots an inch.
    EXPECT_EQ(grid.view()->columnWidth(stamp), Widgets::TwipsToPixelsX(2200, grid.view()));
    EXPECT_EQ(grid.ColumnNumberFormat(stamp), QStringLiteral("mm/dd/yyyy hh:mm:ss AMPM"));
    const QString shown = grid.view()->model()->index(0, stamp).data().toString();
    EXPECT_TRUE(shown.endsWith(QLatin1String("AM")) || shown.endsWith(QLatin1String("PM"))) << shown.toStdString();
    const int heading = grid.view()->model()->headerData(moneyLine, Qt::Horizontal, Qt::TextAlignmentRole).toInt();
    EXPECT_TRUE(heading & Qt::AlignHCenter);
    EXPECT_TRUE(heading & Qt::TextWordWrap) << "two heading lines";
    // Word wrap alone would not make room, so the header's height is checked against two lines of
    // its own font.
    EXPECT_GE(grid.view()->horizontalHeader()->height(), 2 * QFontMetrics(grid.view()->horizontalHeader()->font()).lineSpacing());
}

CORBALT_INSTANTIATE_BACKENDS(WagerDialogsBookTest);

} // namespace
} // namespace Corbalt::WagerCommands
