// The order of an if-wager's picks on the wager entry screen, on a small book of both back-ends:
// the Order command writing the order into the picks, Cancel leaving them, the orders shown back
// as saved, the save of an ordered wager, and a part whose game left the board.

#include "app/wagercommands/picks/tests/PicksScreenFixture.h"

#include "business/datacore/CField.h"
#include "business/wagerbook/CPicks.h"
#include "business/wagerbook/CWagers.h"

using namespace Corbalt;
using namespace Corbalt::Testing;
using namespace Corbalt::WagerBoard;
using namespace Corbalt::WagerCommands;
using namespace PicksScreenTests;

namespace {

class OrderPicksTest : public PicksCommandsTest
{
protected:
    // An If Win wager: the away spread and the over of game 1, the home spread of game 2.
    std::unique_ptr<frmPicks> ifWinWager(const char *description = "If Win Wager (3 team max)")
    {
        player = book().Player().Add();
        if (QLatin1String(description).startsWith(QLatin1String("If Win")))
            book().CustomBet().IfWin(3).Description(QLatin1String(description)).Add();
        else
            book().CustomBet().IfAction(3).Description(QLatin1String(description)).Add();
        const int seasonID = season(2);
        auto window = openScreen();
        enterWager(*window, seasonID);
        window->LinesPick(1)->ClickOver();
        window->LinesPick(2)->ClickHome();
        auto *betType = window->findChild<QComboBox *>(QStringLiteral("cboCustomBet"));
        EXPECT_TRUE(SelectByText(*betType, QLatin1String(description)));
        window->cboCustomBet_Validate();
        return window;
    }

    // Each pick's spread and total orders, in pick order.
    static QStringList orders(frmPicks &window)
    {
        QStringList values;
        for (auto &pick : window.oWager().Item(QVariant(1))->Picks())
            values << pick->Text(QStringLiteral("LineOrder")).trimmed() + QLatin1Char('/')
                          + pick->Text(QStringLiteral("OUOrder")).trimmed();
        return values;
    }

    // The last row moved to the top, then OK.
    static void lastFirst(frmIfWager &order)
    {
        order.grdTeam()->SetCurrentRow(order.TeamArray.RowCount() - 1);
        while (order.grdTeam()->CurrentRow() > 0)
            order.cmdUp_Click();
        order.cmdOK_Click();
    }
};

TEST_P(OrderPicksTest, OkWritesTheOrderIntoEachPartAndCancelLeavesIt)
{
    auto window = ifWinWager();
    arrangeOrder = lastFirst;
    commands->tlbSearch_ButtonClick(QStringLiteral("Order"));
    ASSERT_EQ(orderRows.size(), 3) << "never ordered: listed in the order they were picked";
    EXPECT_TRUE(orderRows[0].endsWith(QLatin1String(" (+6.5)"))) << orderRows[0].toStdString();
    EXPECT_EQ(orderRows[1], QStringLiteral("Over 44.5"));
    EXPECT_TRUE(orderRows[2].endsWith(QLatin1String(" (-6.5)"))) << orderRows[2].toStdString();
    EXPECT_TRUE(orderMessage.endsWith(QLatin1String("after the first non-winning wager.")));
    EXPECT_EQ(orders(*window), (QStringList{"2/3", "1/"}));

    // Shown again as saved; Cancel touches nothing.
    const QStringList ordered{orderRows[2], orderRows[0], orderRows[1]};
    arrangeOrder = nullptr;
    commands->tlbSearch_ButtonClick(QStringLiteral("Order"));
    EXPECT_EQ(orderRows, ordered);
    EXPECT_EQ(orders(*window), (QStringList{"2/3", "1/"}));
    EXPECT_TRUE(prompts.prompts().isEmpty());
}

TEST_P(OrderPicksTest, AnOrderedIfWagerIsSavedWithItsOrders)
{
    auto window = ifWinWager("If Action Wager (3 team max)");
    arrangeOrder = lastFirst;
    commands->SaveWagerCommand();
    EXPECT_TRUE(orderMessage.endsWith(QLatin1String("after the first losing wager.")));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Wager")), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Picks WHERE LineOrder = 1 AND OUOrder IS NULL")), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Picks WHERE LineOrder = 2 AND OUOrder = 3")), 1);
}

TEST_P(OrderPicksTest, ACancelledOrderRefusesTheSave)
{
    auto window = ifWinWager();
    commands->SaveWagerCommand();
    EXPECT_EQ(orderRows.size(), 3);
    EXPECT_EQ(promptTitles(), QStringList{QStringLiteral("Order Picks")});
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Wager")), 0);
    EXPECT_EQ(orders(*window), (QStringList{"/", "/"}));
}

TEST_P(OrderPicksTest, APartWhoseGameLeftTheBoardRefusesTheOrder)
{
    auto window = ifWinWager();
    // The second pick's game is no longer among the loaded lines.
    CPick *moved = window->oWager().Item(QVariant(1))->Picks().Item(QVariant(2));
    ASSERT_NE(moved, nullptr);
    moved->Fields().Item(QVariant(QStringLiteral("ScheduleID")))->SetValue(QStringLiteral("99999"));
    bool ordered = true;
    commands->OrderPicks(ordered);
    EXPECT_FALSE(ordered);
    EXPECT_TRUE(orderRows.isEmpty()) << "no list with a leg left out";
    ASSERT_EQ(promptTitles(), QStringList{QStringLiteral("Order Picks")});
    EXPECT_EQ(prompts.prompts()[0].text,
              QStringLiteral("A pick of this wager is not on the board, so the order cannot be set."));
    EXPECT_EQ(orders(*window), (QStringList{"/", "/"}));
}

CORBALT_INSTANTIATE_BACKENDS(OrderPicksTest);

} // namespace
