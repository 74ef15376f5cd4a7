// The order of an if-wager's picks on the wager entry screen, on a small book of both back-ends:
// the Order command writing the order into the picks, Cancel leaving them, the orders shown back
// as saved, the save of an ordered wager, and a part whose game left the board.

#include "app/screenkit/frmMessage.h"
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
    enum class Kind { IfWin, IfAction, Parlay };

    // An If Win wager: the away spread and the over of game 1, the home spread of game 2.
    std::unique_ptr<frmPicks> ifWinWager(const char *description = "If Win Wager (3 team max)", Kind kind = Kind::IfWin)
    {
        player = book().Player().Add();
        if (kind == Kind::IfWin)
            book().CustomBet().IfWin(3).Description(QLatin1String(description)).Add();
        else if (kind == Kind::IfAction)
            book().CustomBet().IfAction(3).Description(QLatin1String(description)).Add();
        else
            book().CustomBet().Parlay(3).Description(QLatin1String(description)).Add();
        const int seasonID = season(2);
        auto window = openScreen();
        // A refused save lists its reasons in a window of its own: kept, not shown.
        commands->ShowMessageWindow = [this](ScreenKit::frmMessage &shown) { refusals << shown.Text(); };
        enterWager(*window, seasonID);
        window->LinesPick(1)->ClickOver();
        window->LinesPick(2)->ClickHome();
        auto *betType = window->findChild<QComboBox *>(QStringLiteral("cboCustomBet"));
        EXPECT_TRUE(SelectByText(*betType, QLatin1String(description)));
        window->cboCustomBet_Validate();
        return window;
    }

    QStringList refusals;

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
    auto window = ifWinWager("If Action Wager (3 team max)", Kind::IfAction);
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

// The kind is the custom bet's bet type: a manager's own names order and save as the bet type
// says, and a name beginning "If" on another kind is no if-wager.
TEST_P(OrderPicksTest, AnIfWagerIsKnownByItsBetTypeNotItsName)
{
    const struct
    {
        const char *description;
        Kind kind;
        const char *afterTheFirst;
    } cases[] = {
        {"2 team if win", Kind::IfWin, "after the first non-winning wager."},
        {"Action, then the next", Kind::IfAction, "after the first losing wager."},
        {"If all three win parlay", Kind::Parlay, nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.description);
        Platform::Command(db()).Execute(QStringLiteral("DELETE FROM Picks"));
        Platform::Command(db()).Execute(QStringLiteral("DELETE FROM Wager"));
        auto window = ifWinWager(c.description, c.kind);
        EXPECT_EQ(window->ToolbarButtonVisible(QStringLiteral("Order")), c.afterTheFirst != nullptr);
        EXPECT_EQ(window->ToolbarButtonVisible(QStringLiteral("Review")), c.afterTheFirst == nullptr);
        if (!c.afterTheFirst)
            continue;
        arrangeOrder = lastFirst;
        commands->SaveWagerCommand();
        EXPECT_TRUE(orderMessage.endsWith(QLatin1String(c.afterTheFirst))) << orderMessage.toStdString();
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Wager")), 1);
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Picks WHERE LineOrder = 2 AND OUOrder = 3")), 1);
        EXPECT_EQ(refusals, QStringList{});
        arrangeOrder = nullptr;
        orderRows.clear();
    }
}

// A saved if-wager whose legs are on two dates opens on the board of the first; the leg of the
// second is listed with the others, and its new order is saved with theirs.
TEST_P(OrderPicksTest, ASavedIfWagerOverTwoDatesIsOrderedWhole)
{
    player = book().Player().Add();
    const int bet = book().CustomBet().IfWin(3).Description(QStringLiteral("If Win Wager (3 team max)")).Add();
    const int seasonID = season(1);
    const int first = game;
    const int second = book().Game().Season(seasonID).On(kGameDay.addDays(1)).At(QStringLiteral("7:30 PM")).Add();
    book().Line().Game(second).Spread(QStringLiteral("-3")).Total(QStringLiteral("40")).Add();
    // Taken after its lines were set: a saved wager's board shows the lines as they stood then,
    // and the book stamps a line with the server's clock.
    const int wager = book().Wager().Player(player).Bet(bet).Amount(QStringLiteral("100"))
                          .TakenAt(QDateTime::currentDateTime().addSecs(60))
                          .Pick(first).Spread(Side::Away).Order(1)
                          .Pick(second).Spread(Side::Home).Order(2)
                          .Add();
    auto window = openScreen();
    commands->ShowMessageWindow = [this](ScreenKit::frmMessage &shown) { refusals << shown.Text(); };
    window->GetWager(wager, 0);
    ASSERT_EQ(window->oWager().Item(QVariant(1))->Picks().Selected(), 1) << "the second date is not on this board";

    arrangeOrder = lastFirst;
    commands->SaveWagerCommand();
    EXPECT_EQ(promptTitles(), QStringList{}) << "no refusal of a wager of two legs";
    ASSERT_EQ(orderRows.size(), 2);
    EXPECT_TRUE(orderRows[1].endsWith(QLatin1String(" (-3)"))) << orderRows[1].toStdString();
    EXPECT_EQ(count(QStringLiteral("SELECT LineOrder FROM Picks WHERE ScheduleID = ?"), {second}), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT LineOrder FROM Picks WHERE ScheduleID = ?"), {first}), 2);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Picks WHERE WagerID = ?"), {wager}), 2);
}

CORBALT_INSTANTIATE_BACKENDS(OrderPicksTest);

} // namespace
