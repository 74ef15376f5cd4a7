// The payouts screen: its panels for each kind of balance, the available credit, the two display
// modes, the wager grid, deleting a wager under the house rules, the wager screens, the notes
// right, the refresh after grading and leaving the screen, on both back-ends.

#include "app/players/PayoutsGridStyle.h"
#include "app/players/frmPlayerPayouts.h"
#include "app/screenkit/KeyedStatusBar.h"
#include "common/MoneyText.h"
#include "common/Variant.h"
#include "controls/hyperlink/HyperlinkLabel.h"
#include "platform/grid/DataGrid.h"
#include "platform/recordset/Command.h"
#include "productinfo/tests/MakerTestDatabase.h"
#include "testing/DbFixture.h"
#include "testing/PromptRecorder.h"
#include "testing/SmallBook.h"
#include "testing/TestClock.h"
#include "testing/TestSupport.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTest>
#include <QTextEdit>

using namespace Corbalt;
using namespace Corbalt::Testing;
using Players::BalanceDirection;
using Players::frmPlayerPayouts;

namespace {

// The colours the screen is expected to use for money: green for a player's gain or money due to
// him, red for a loss or money he owes, black where nothing is owed either way.
const QColor kGreen(0, 128, 0);
const QColor kRed(255, 0, 0);
const QColor kBlack(0, 0, 0);
// Compared whole with the extra text handed to showAccessDenied, so the leading line break is part
// of the expected value.
const QString kGamesBegun =
    QStringLiteral("\r\nYou are not allowed to delete wagers that contain games that have begun.");

class PayoutsTest : public BackendTest
{
protected:
    // Runs before each test, so every test starts with one game far in the future. The base set-up
    // comes first because the book used on the next lines belongs to that fixture.
    void SetUp() override
    {
        BackendTest::SetUp();
        game = book().Game().Teams("Dallas", "Miami").On(QDate(2100, 1, 3)).Add();
        // The other side of the +3.5 that wager() takes on the away team, so the default pick has
        // a line to match.
        book().Line().Game(game).Spread("-3.5").Add();
    }

    // Reads through the connection the screen is given in open(), so a test can check what is
    // stored and not only what is displayed.
    QVariant scalar(const QString &sql, const QVariantList &values = {})
    {
        return Platform::Command(db()).ExecuteScalar(sql, values);
    }
    void exec(const QString &sql, const QVariantList &values = {}) { Platform::Command(db()).Execute(sql, values); }

    // Adds one wager and returns its ID. A result other than "won" or "lost", such as "pending",
    // leaves the wager ungraded. The payout is used only for "won", and an empty paid text records
    // no payment. For example, 100 won with payout 190.91 and 50 paid leaves 140.91 due to the
    // player.
    int wager(int player, const QString &amount, const char *result, const QString &payout = QString(),
              const QString &paid = QString(), int period = 0, int onGame = 0)
    {
        // Zero for onGame means the game made in SetUp. Another game needs a line of its own, as
        // the tests that pass one add it first.
        auto row = book().Wager().Player(player).Amount(amount).Pick(onGame ? onGame : game).Spread(Side::Away, "+3.5", "-110");
        // Period 0 is not passed on, so the builder's own default stands.
        if (period)
            row.Period(period);
        if (QLatin1String(result) == QLatin1String("won"))
            row.Won(payout);
        else if (QLatin1String(result) == QLatin1String("lost"))
            row.Lost();
        if (!paid.isEmpty())
            row.Paid(paid);
        return row.Add();
    }

    // Opens the screen as its caller would, with every outside service replaced by a lambda that
    // answers from the fixture's fields or records the call. multiUser, fullAccess and
    // qzvForScreen are copied here, so a test must set them before opening. The rights,
    // userMatches and editFinds are read at each call, so changing them also affects a window
    // already open. The lambdas hold this, so the window must not outlive the test object.
    std::unique_ptr<frmPlayerPayouts> open()
    {
        Players::PayoutsContext context;
        context.connection = db();
        context.qzv = qzvForScreen;
        // The screen asks for several rights in one string joined by asterisks, and holding one of
        // them is enough: with rights {"B"}, a request for "A*B" is granted. allRights skips the
        // list.
        context.permissions = [this](const QString &functions) {
            if (allRights)
                return true;
            for (const QString &function : functions.split(QLatin1Char('*')))
                if (rights.contains(function))
                    return true;
            return false;
        };
        context.multiUser = multiUser;
        context.fullAccess = fullAccess;
        context.showAccessDenied = [this](const QString &extra) { denied << extra; };
        // The player ID is not looked at; the second argument is checked in every call, and the
        // answer is whatever the test set in userMatches.
        context.userMatchesPlayer = [this](qint32, qint32 orig) {
            EXPECT_EQ(orig, -99);
            return userMatches;
        };
        context.userName = [] { return QStringLiteral("jdoe"); };
        context.onRecordsDeleted = [this] { ++deletes; };
        // Nothing is opened. The callback is kept so that the test can play the closing of the
        // wager screen by calling closeWagerScreen() when it chooses.
        context.wagerEntry.newWager = [this](const QString &alias, std::function<void()> onClosed) {
            opened << QStringLiteral("new:") + alias;
            closeWagerScreen = std::move(onClosed);
            return true;
        };
        // The call is recorded and the callback kept even when editFinds is false; false only
        // tells the screen that no wager was found to edit.
        context.wagerEntry.editWager = [this](qint32 wagerID, qint16 period, std::function<void()> onClosed) {
            opened << QStringLiteral("edit:%1:%2").arg(wagerID).arg(period);
            closeWagerScreen = std::move(onClosed);
            return editFinds;
        };
        // The context is moved into the window, so nothing may read it after this line. The caller
        // flag is set before Form_Load, and the window is shown last because the tests on leaving
        // and resuming check isVisible().
        auto window = std::make_unique<frmPlayerPayouts>(std::move(context));
        window->bCalledFromMain = true;
        window->Form_Load();
        window->show();
        return window;
    }

    // The player chosen in the list as a click chooses him; the list of every player when asked.
    static void choose(frmPlayerPayouts &window, int playerID, bool allPlayers = false)
    {
        // Without this only players with an outstanding balance are listed, so a settled player,
        // or one with only pending wagers, must be chosen with allPlayers set.
        if (allPlayers)
            window.optPlayers_Click(1);
        QListWidget *list = window.lstPlayers();
        // The list carries the player ID in the user role, so the search does not depend on
        // aliases or on their order. The click handler is called directly once the row is current.
        for (int row = 0; row < list->count(); ++row) {
            if (list->item(row)->data(Qt::UserRole).toInt() == playerID) {
                list->setCurrentRow(row);
                window.lstPlayers_Click();
                return;
            }
        }
        // This failure does not stop the test: it goes on with whichever player was current
        // before.
        ADD_FAILURE() << "player " << playerID << " is not in the list";
    }

    // The widget type defaults to QLineEdit because most lookups are for text boxes; other kinds
    // must name their class.
    template <class W = QLineEdit>
    static W *child(const frmPlayerPayouts &window, const char *name)
    {
        return Testing::NamedChild<W>(window, QLatin1String(name));
    }
    static QString text(const frmPlayerPayouts &window, const char *name) { return child(window, name)->text(); }
    static QString caption(const frmPlayerPayouts &window, const char *name)
    {
        // Link labels are read through Caption() and not through a label's text(), so text() above
        // does not serve for them.
        return child<Controls::HyperlinkLabel>(window, name)->Caption();
    }
    // Asks whether the widget would be visible if the window were, so the answer depends on the
    // widget's own state and its parents' and not on the window being on screen.
    static bool shown(const frmPlayerPayouts &window, const char *name)
    {
        return child<QWidget>(window, name)->isVisibleTo(&window);
    }
    // Finds the column by its heading, hidden columns included, so tests do not depend on column
    // order. An unknown heading returns a marker text that shows up in the failed comparison; read
    // as a number, it gives 0.
    static QString gridText(const frmPlayerPayouts &window, int row, const QString &column)
    {
        const Platform::DataGrid *grid = window.grdSearch();
        for (int c = 0; c < grid->ColumnCount(); ++c)
            if (grid->ColumnCaption(c) == column)
                return grid->model()->index(row, c).data().toString();
        return QStringLiteral("<no column %1>").arg(column);
    }
    int wagerCount(int wagerID) { return scalar("SELECT COUNT(*) FROM Wager WHERE WagerID = ?", {wagerID}).toInt(); }

    // Set in SetUp; wager() falls back on it when no other game is given.
    int game = 0;
    // Records the message boxes the screen raises. Tests clear it just before the action under
    // test, so that the first or last entry belongs to that action.
    PromptRecorder prompts;
    // While true, the rights list is ignored. A test about permissions must clear it first.
    bool allRights = true;
    QStringList rights;
    bool multiUser = false, fullAccess = false, userMatches = true, editFinds = true;
    // The extra text of each refusal, in order. An entry with empty text is still a refusal, so an
    // empty list and a list holding "" mean different things.
    QStringList denied, opened;
    int deletes = 0;
    // Empty until the screen has asked for a new or edited wager; calling an empty function object
    // throws, so the click must come first.
    std::function<void()> closeWagerScreen;
    // Left null except in the report test, which uses it to give the screen a catalogue.
    std::shared_ptr<CQZV> qzvForScreen;
};

TEST_P(PayoutsTest, PanelsShowTheDirectionAndAmountOfEachKindOfBalance)
{
    // One kind of balance and all that the panels should say about it. make is a function so that
    // each case's rows are stored only when its turn comes; rows of earlier cases stay in the
    // database.
    struct Case
    {
        const char *name;
        std::function<int()> make;
        QString payables, owedLabel, owed, balance;
        QColor balanceColour;
        QString playerBalance;
        QColor playerBalanceColour;
        BalanceDirection direction;
        QString includes, adjusted; // empty: the links are hidden
    };
    // The expected amount is what is still open: 190.91 less 50 paid gives 140.91 to the player,
    // while an unpaid lost stake of 1210 is owed to the manager in full. A positive OverPayment is
    // a debit the player owes, and a negative one is a credit due to him, so -75.5 reads "To
    // Receive $75.50".
    const Case cases[] = {
        {"WonPartlyPaid",
         [this] {
             const int p = book().Player().Alias("Ann").Add();
             wager(p, "100", "won", "190.91", "50");
             return p;
         },
         "Total Payment Due To Ann", "Amount Owed To Player:", "140.91", "140.91", kGreen, "To Receive $140.91", kGreen,
         BalanceDirection::ToPlayer, "", ""},
        {"LostUnpaid",
         [this] {
             const int p = book().Player().Alias("Bob").Add();
             wager(p, "1210", "lost");
             return p;
         },
         "Total Payment Due To Manager From Bob", "Amount Owed To Manager:", "1,210.00", "1,210.00", kRed,
         "Owes $1,210.00", kRed, BalanceDirection::ToManager, "", ""},
        {"AllPaid",
         [this] {
             // One wager each way, both fully paid: the sides are settled separately and nothing
             // is left to either.
             const int p = book().Player().Alias("Cal").Add();
             wager(p, "100", "won", "190.91", "190.91");
             wager(p, "50", "lost", QString(), "50");
             return p;
         },
         "Total Payment Due", "Amount Owed:", "Paid In Full", "", kBlack, "Paid In Full", kBlack,
         BalanceDirection::None, "", ""},
        {"NoGradedWager",
         [this] {
             // A pending wager alone gives "N/A" and an empty amount, which keeps "nothing graded
             // yet" apart from "Paid In Full".
             const int p = book().Player().Alias("Dee").Add();
             wager(p, "100", "pending");
             return p;
         },
         "Total Payment Due", "Amount Owed:", "", "", kBlack, "N/A", kBlack, BalanceDirection::None, "", ""},
        {"DebitOnly",
         [this] { return book().Player().Alias("Eve").OverPayment("250").Add(); },
         "Total Payment Due To Manager From Eve", "Amount Owed To Manager:", "250.00", "250.00", kRed, "Owes $250.00",
         kRed, BalanceDirection::ToManager, "Includes $250.00 player debit", "Adjusted by $250.00 player debit"},
        {"CreditOnly",
         [this] { return book().Player().Alias("Fay").OverPayment("-75.5").Add(); },
         "Total Payment Due To Fay", "Amount Owed To Player:", "75.50", "75.50", kGreen, "To Receive $75.50", kGreen,
         BalanceDirection::ToPlayer, "Includes $75.50 player credit", "Adjusted by $75.50 player credit"},
    };
    for (const Case &row : cases) {
        SCOPED_TRACE(row.name);
        const int player = row.make();
        auto window = open();
        // Set before the player is chosen, so that paid and pending wagers are also within what
        // the screen is asked to show.
        window->optWagers(1)->setChecked(true);
        // Every player is asked for because the settled and the pending cases are not in the
        // outstanding list.
        choose(*window, player, true);
        prompts.clear();
        EXPECT_EQ(child<QGroupBox>(*window, "fraPayables")->title(), row.payables);
        EXPECT_EQ(child<QLabel>(*window, "lblAmtOwed")->text(), row.owedLabel);
        EXPECT_EQ(text(*window, "txtAmtOwed"), row.owed);
        EXPECT_EQ(text(*window, "txtBalance"), row.balance);
        EXPECT_EQ(Players::ForeColor(*child(*window, "txtBalance")), row.balanceColour);
        EXPECT_EQ(text(*window, "txtPlayerBalance"), row.playerBalance);
        EXPECT_EQ(Players::ForeColor(*child(*window, "txtPlayerBalance")), row.playerBalanceColour);
        EXPECT_EQ(window->Direction(), row.direction);
        // The two links are expected together or not at all, so each is compared with its own text
        // being empty, and the captions are read only where there is something to show.
        EXPECT_EQ(shown(*window, "lblOverpayment"), !row.includes.isEmpty());
        EXPECT_EQ(shown(*window, "lblOverPayment2"), !row.adjusted.isEmpty());
        if (!row.includes.isEmpty()) {
            EXPECT_EQ(caption(*window, "lblOverpayment"), row.includes);
            EXPECT_EQ(caption(*window, "lblOverPayment2"), row.adjusted);
        }
    }
}

TEST_P(PayoutsTest, ProfitLinesNameProfitsAndLossesInTheirColours)
{
    const int ann = book().Player().Alias("Ann").Add();
    const int bob = book().Player().Alias("Bob").Add();
    wager(ann, "100", "won", "90");
    wager(bob, "300", "lost");
    auto window = open();
    EXPECT_EQ(child<QLabel>(*window, "lblOAPlayerProfit")->text(), "Overall Player Losses");
    // The winner's 90 less the loser's 300 is -210 over all players. The result is negative, so
    // the label says losses and the colour is red.
    EXPECT_EQ(text(*window, "txtOAPlayerProfit"), "-$210.00");
    EXPECT_EQ(Players::ForeColor(*child(*window, "txtOAPlayerProfit")), kRed);
    // With no player chosen only the book's line is filled.
    EXPECT_FALSE(shown(*window, "lblPlayerProfit"));
    EXPECT_FALSE(shown(*window, "txtPlayerBalance"));

    choose(*window, ann);
    EXPECT_EQ(child<QLabel>(*window, "lblPlayerProfit")->text(), "Ann's Profits");
    EXPECT_EQ(text(*window, "txtPlayerProfit"), "$90.00");
    EXPECT_EQ(Players::ForeColor(*child(*window, "txtPlayerProfit")), kGreen);
    EXPECT_EQ(child<QLabel>(*window, "lblPlayerBalance")->text(), "Ann's Balance");
    choose(*window, bob);
    EXPECT_EQ(child<QLabel>(*window, "lblPlayerProfit")->text(), "Bob's Losses");
    EXPECT_EQ(Players::ForeColor(*child(*window, "txtPlayerProfit")), kRed);

    // Stored after the window opened, so the list has to be read again, with every player in it,
    // before she can be chosen.
    const int dee = book().Player().Alias("Dee").Add();
    wager(dee, "100", "pending");
    choose(*window, dee, true);
    EXPECT_EQ(text(*window, "txtPlayerProfit"), "N/A");
}

// The book's line is read when the screen opens and after a change to the book, not for every
// player chosen: a wager stored meanwhile shows only after the grading refresh or a reload.
TEST_P(PayoutsTest, TheBooksProfitIsReadOnOpeningAndAfterARefreshNotForEachPlayer)
{
    const int ann = book().Player().Alias("Ann").Add();
    const int bob = book().Player().Alias("Bob").Add();
    wager(ann, "100", "won", "90");
    auto window = open();
    EXPECT_EQ(text(*window, "txtOAPlayerProfit"), "$90.00");
    // Stored behind the open screen. Choosing Ann next reads her own figures but must leave the
    // book's line at 90.
    wager(bob, "300", "lost");
    choose(*window, ann);
    EXPECT_EQ(text(*window, "txtOAPlayerProfit"), "$90.00");
    EXPECT_EQ(text(*window, "txtPlayerProfit"), "$90.00");
    window->RefreshAfterGrading();
    // 90 less Bob's 300.
    EXPECT_EQ(text(*window, "txtOAPlayerProfit"), "-$210.00");
    wager(bob, "50", "lost");
    // A further 50 lost takes the line from -210 to -260. It is the reading of the list that
    // refreshes it, not the choice of Bob.
    choose(*window, bob, true); // the list read again
    EXPECT_EQ(text(*window, "txtOAPlayerProfit"), "-$260.00");
}

// A result is drawn in its colour; on a selected row in the selection's text colour, which reads
// on the selection where the light colours did not.
TEST_P(PayoutsTest, ASelectedRowsResultTakesTheSelectionsTextColour)
{
    const int ann = book().Player().Alias("Ann").Add();
    wager(ann, "100", "won", "90");
    wager(ann, "50", "pending");
    auto window = open();
    choose(*window, ann, true);
    QTableView *view = child<Platform::DataGrid>(*window, "grdSearch")->view();
    // The loop below checks whatever rows are listed, so an empty grid would pass without testing
    // anything.
    ASSERT_GE(view->model()->rowCount(), 1);
    int result = -1;
    for (int c = 0; c < view->model()->columnCount(); ++c)
        if (view->model()->headerData(c, Qt::Horizontal).toString() == QLatin1String("Wager Result"))
            result = c;
    ASSERT_GE(result, 0);
    // initStyleOption is protected, and only a derived class may name it. The member pointer taken
    // through Reader still has the base class's type, so it can be applied to the grid's own
    // delegate, and as the function is virtual the delegate's override runs. No Reader object is
    // ever made.
    struct Reader : QStyledItemDelegate
    {
        static QStyleOptionViewItem read(QAbstractItemView *view, const QModelIndex &index, bool selected)
        {
            QStyleOptionViewItem option;
            // initFrom overwrites the state flags, so the selected flag has to be added after it.
            option.initFrom(view);
            option.widget = view;
            if (selected)
                option.state |= QStyle::State_Selected;
            // The view returns the abstract delegate type. This cast holds only while the grid's
            // delegates derive from QStyledItemDelegate.
            auto *delegate = static_cast<QStyledItemDelegate *>(view->itemDelegateForIndex(index));
            (delegate->*(&Reader::initStyleOption))(&option, index);
            return option;
        }
    };
    const QColor selectionText = view->palette().color(QPalette::HighlightedText);
    for (int row = 0; row < view->model()->rowCount(); ++row) {
        const QModelIndex cell = view->model()->index(row, result);
        const QString text = cell.data().toString().trimmed();
        SCOPED_TRACE(text.toStdString());
        // Any result other than "Player Won" is expected in blue, which suits the wagers made
        // here; a result with another colour would need its own branch.
        const QColor plain = text == QLatin1String("Player Won") ? kGreen : QColor(0, 0, 255);
        EXPECT_EQ(Reader::read(view, cell, false).palette.color(QPalette::Text), plain);
        EXPECT_EQ(Reader::read(view, cell, true).palette.color(QPalette::HighlightedText), selectionText);
    }
}

TEST_P(PayoutsTest, AvailableCreditIsUnlimitedExceededOrTheAmountLeft)
{
    struct Case
    {
        const char *name;
        const char *limit;
        QString caption;
    };
    // Each player has 250 lost and unpaid counted against his limit: 100 less 250 is exceeded by
    // 150, and 1000 less 250 leaves 750. A limit of 0 means no limit, not no credit.
    const Case cases[] = {
        {"NoLimit", "0", "Unlimited"},
        {"Exceeded", "100", "Exceeded by $150.00"},
        {"Left", "1000", "$750.00"},
    };
    for (const Case &row : cases) {
        SCOPED_TRACE(row.name);
        const int player = book().Player().CreditLimit(row.limit).Add();
        wager(player, "250", "lost");
        auto window = open();
        choose(*window, player);
        // Read as a link label although the name begins with txt.
        EXPECT_EQ(caption(*window, "txtAvailableCredit"), row.caption);
        // The status bar repeats the caption and pads it with two spaces on both sides, which the
        // comparison includes.
        EXPECT_EQ(window->PanelText("AvailCredit"), "  Avail. Credit: " + row.caption + "  ");
    }
}

TEST_P(PayoutsTest, DisplayModeIsFixedByTheManagersSettingAtLoad)
{
    const int cal = book().Player().Alias("Cal").Add();
    wager(cal, "100", "won", "190.91", "190.91");
    {
        // This window is closed at the end of the block, before the setting changes, so each mode
        // is seen by a window that loaded under it.
        auto window = open();
        EXPECT_FALSE(window->AllowOverPayments());
        EXPECT_EQ(child<QGroupBox>(*window, "fraProfit")->title(), "Profit/Loss Information");
        for (int i = 0; i < 3; ++i)
            EXPECT_TRUE(window->cmdPaidInFull(i)->isVisibleTo(window.get())) << i;
        EXPECT_TRUE(shown(*window, "lblMessage"));
        EXPECT_FALSE(shown(*window, "cmdAdjustDebitCredit"));
        EXPECT_TRUE(window->PanelVisible("AvailCredit"));
    }
    // Must come before the next open(), since the screen takes its mode from the setting as it
    // loads.
    exec("UPDATE Manager SET AllowOverPayments = 1");
    auto window = open();
    EXPECT_TRUE(window->AllowOverPayments());
    EXPECT_EQ(child<QGroupBox>(*window, "fraProfit")->title(), "Balance Information");
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(window->cmdPaidInFull(i)->isVisibleTo(window.get())) << i;
    for (const char *name : {"lblMessage", "lblOAPlayerProfit", "txtOAPlayerProfit"})
        EXPECT_FALSE(shown(*window, name)) << name;
    EXPECT_TRUE(shown(*window, "cmdAdjustDebitCredit"));
    EXPECT_FALSE(window->PanelVisible("AvailCredit"));

    // A settled player: no payment can be entered, and the hint tells how to set up a balance.
    choose(*window, cal, true);
    // The player's profit stays hidden in this mode even with a player chosen; only his balance is
    // shown.
    EXPECT_FALSE(shown(*window, "txtPlayerProfit"));
    EXPECT_EQ(text(*window, "txtPlayerBalance"), "Paid In Full");
    EXPECT_FALSE(child<QPushButton>(*window, "cmdSave")->isEnabled());
    EXPECT_FALSE(child(*window, "txtAmtPaid")->isEnabled());
    EXPECT_FALSE(child(*window, "txtComment")->isEnabled());
    window->ShowInitialBalanceHint();
    EXPECT_TRUE(shown(*window, "lblHelp"));
    EXPECT_TRUE(child<QLabel>(*window, "lblHelp")->text().startsWith("To set up an intial balance: \r\n\r\n"));
}

// A round robin of football and basketball legs is one wager in the grid and its count, so what
// the rows' balances add up to is what the player is owed.
TEST_P(PayoutsTest, AWagerOfTwoSportsIsOneRow)
{
    const int ann = book().Player().Alias("Ann").Add();
    // Basketball needs its own season, and each of its games its own line, before they can be
    // picked beside the football game from SetUp.
    const int basketball = book().Season().Sport(SmallBookKeys::kNBA).Add();
    const int court = book().Game().Season(basketball).On(QDate(2100, 1, 3)).Add();
    book().Line().Game(court).Spread("-5.5").Add();
    const int second = book().Game().Season(basketball).On(QDate(2100, 1, 3)).Add();
    book().Line().Game(second).Spread("-2.5").Add();
    const int robin = book().CustomBet().RoundRobin(3, 2).Add();
    // The three picks match the 3 given to the round robin. The wager is graded as a whole, so it
    // has one payout of 12 however many games and sports it covers.
    const int mixed = book().Wager().Player(ann).Bet(robin).Amount("5").Pick(game).Spread(Side::Away)
                          .Pick(court).Spread(Side::Home).Pick(second).Spread(Side::Home).Won("12").Add();
    // Paid only in part, with 54 of the 100 left, so it stays outstanding and is listed beside the
    // round robin without asking for every wager.
    const int straight = wager(ann, "100", "lost", QString(), "46");
    auto window = open();
    choose(*window, ann);
    ASSERT_EQ(window->grdSearch()->RowCount(), 2);
    // The straight wager was stored last and so comes first.
    EXPECT_EQ(gridText(*window, 0, "Wager ID").toInt(), straight);
    EXPECT_EQ(gridText(*window, 1, "Wager ID").toInt(), mixed);
    EXPECT_EQ(gridText(*window, 1, "Balance Due"), "$12.00 To Player");
    EXPECT_EQ(window->PanelText("WagerCount"), "  Wagers: 2  ");
}

TEST_P(PayoutsTest, PlayerListAndGridShowOutstandingRowsUnlessAllAreAsked)
{
    const int ann = book().Player().Alias("Ann").Add();
    const int cal = book().Player().Alias("Cal").Add();
    // Of Ann's three wagers only this one has money still open, 190.91 less 50. The next two, one
    // paid in full and one pending, are there to be left out of the first view.
    const int open1 = wager(ann, "100", "won", "190.91", "50");
    const int paid = wager(ann, "100", "lost", QString(), "100");
    const int pending = wager(ann, "20", "pending");
    wager(cal, "100", "won", "190.91", "190.91");
    auto window = open();
    // Cal's only wager is paid in full, so he is not in the opening list.
    ASSERT_EQ(window->lstPlayers()->count(), 1);
    EXPECT_EQ(window->lstPlayers()->item(0)->text(), "Ann");

    choose(*window, ann);
    ASSERT_EQ(window->grdSearch()->RowCount(), 1);
    EXPECT_EQ(gridText(*window, 0, "Wager ID").toInt(), open1);
    EXPECT_EQ(gridText(*window, 0, "Balance Due"), "$140.91 To Player");
    EXPECT_EQ(gridText(*window, 0, "Wager Amt"), "$100.00");
    EXPECT_EQ(window->PanelText("WagerCount"), "  Wagers: 1  ");
    // These columns may carry data for the screen's own use but must not be displayed.
    for (const char *hidden : {"PlayerID", "Period", "Total Payout", "OrigWagerAmt", "Player"}) {
        const Platform::DataGrid *grid = window->grdSearch();
        for (int c = 0; c < grid->ColumnCount(); ++c)
            if (grid->ColumnCaption(c) == QLatin1String(hidden))
                EXPECT_FALSE(grid->ColumnVisible(c)) << hidden;
    }
    // The ticket of the current wager, in the colour of its result.
    EXPECT_FALSE(child<QTextEdit>(*window, "txtMessage")->toPlainText().isEmpty());

    // The option takes effect at once for the player already chosen; he need not be chosen again.
    window->optWagers_Click(1);
    ASSERT_EQ(window->grdSearch()->RowCount(), 3);
    EXPECT_EQ(gridText(*window, 0, "Wager ID").toInt(), pending); // newest first
    // A pending wager has no balance yet, so it is told apart from the settled one below it.
    EXPECT_EQ(gridText(*window, 0, "Balance Due"), "N/A");
    EXPECT_EQ(gridText(*window, 1, "Balance Due"), "Paid In Full");
    EXPECT_EQ(gridText(*window, 1, "Wager ID").toInt(), paid);
    EXPECT_EQ(window->PanelText("WagerCount"), "  Wagers: 3  ");

    // The rows vanish behind the screen's back. Asking for the outstanding list again finds
    // nobody, and the message takes the place of the list, the prompt returns and the wager count
    // goes.
    exec("DELETE FROM Wager");
    window->optPlayers_Click(0);
    // text() reads this as a line edit although its name begins with lbl.
    EXPECT_EQ(text(*window, "lblNoPlayers"), "No Players With An Outstanding Balance");
    EXPECT_TRUE(shown(*window, "lblNoPlayers"));
    EXPECT_FALSE(shown(*window, "lstPlayers"));
    EXPECT_EQ(window->PanelText("Prompt"), "Modify payments made to the player or manager.");
    EXPECT_FALSE(window->PanelVisible("WagerCount"));
}

TEST_P(PayoutsTest, GridSortsByHeadingAndRefusesADateFilter)
{
    const int ann = book().Player().Alias("Ann").Add();
    const int small = wager(ann, "20", "lost");
    const int large = wager(ann, "300", "lost");
    auto window = open();
    choose(*window, ann);
    ASSERT_EQ(window->grdSearch()->RowCount(), 2);
    int amount = -1, date = -1, id = -1;
    for (int c = 0; c < window->grdSearch()->ColumnCount(); ++c) {
        const QString name = window->grdSearch()->ColumnCaption(c);
        if (name == "Wager Amt")
            amount = c;
        else if (name == "Wager Date")
            date = c;
        else if (name == "Wager ID")
            id = c;
    }
    // The grid opens newest first, with the 300 on top. The first click on the heading sorts
    // upwards and brings the 20 to the top; the second turns the order round.
    window->grdSearch_HeadClick(amount);
    EXPECT_EQ(gridText(*window, 0, "Wager ID").toInt(), small);
    window->grdSearch_HeadClick(amount);
    EXPECT_EQ(gridText(*window, 0, "Wager ID").toInt(), large);

    // Setting the text alone does not stand for typing: the handler is called as the grid would
    // call it.
    window->grdSearch()->SetFilterText(id, QString::number(small));
    window->grdSearch_FilterChange();
    ASSERT_EQ(window->grdSearch()->RowCount(), 1);
    EXPECT_EQ(gridText(*window, 0, "Wager ID").toInt(), small);

    prompts.clear();
    window->grdSearch()->SetFilterText(date, "1/1");
    window->grdSearch_FilterChange();
    ASSERT_FALSE(prompts.empty());
    EXPECT_EQ(prompts.last().text, "Filter not supported for this column.");
    EXPECT_EQ(prompts.last().title, "Unsupported Filter");
    // The refusal drops all the filters and not only the date's, so the wager ID filter is gone
    // too and both rows are back.
    EXPECT_EQ(window->grdSearch()->RowCount(), 2);
    EXPECT_TRUE(window->grdSearch()->FilterText(id).isEmpty());
}

TEST_P(PayoutsTest, DeleteFollowsRightsModesAndTheLoginsPlayer)
{
    // Begun long before the fixed clock below, unlike the game from SetUp, which is still to come.
    // It gets a line for each period the cases bet on.
    const int begun = book().Game().Teams("Denver", "Boston").On(QDate(2000, 1, 2)).Add();
    for (int period : {0, 1, 2})
        book().Line().Game(begun).Period(period).Add();
    // Kept in scope for the whole test. Its year, 2050, lies between the begun game's 2000 and the
    // default game's 2100.
    const FixedClock now(QDateTime(QDate(2050, 6, 1), QTime(12, 0)));
    // The answer matters only where the question is expected. In denied, "" is a refusal without
    // extra text, while "-" means no refusal at all.
    struct Case
    {
        const char *name;
        QStringList rights;
        int period;
        bool multiUser, fullAccess, userMatches;
        int answer;
        bool deleted;
        QString denied; // "-": not denied
    };
    const QString none = QStringLiteral("-");
    const QString beforeStart = QStringLiteral("Delete Wagers Before Game Start");
    // The right to delete before the start is refused for a begun game only in multi-user mode
    // without full access; the same wager goes through when multiUser is false or fullAccess is
    // true. Answering No is not a refusal: nothing is recorded as denied and the wager stays.
    const Case cases[] = {
        {"NoRight", {"Update Payments"}, 0, true, false, true, MsgBox::Yes, false, ""},
        {"DeleteWagers", {"Delete Wagers"}, 0, true, false, true, MsgBox::Yes, true, none},
        {"BeforeStartGameBegun", {beforeStart}, 0, true, false, true, MsgBox::Yes, false, kGamesBegun},
        {"BeforeStartFirstHalfBegun", {beforeStart}, 1, true, false, true, MsgBox::Yes, false, kGamesBegun},
        // The screen lists graded wagers: a later period's is held to the game start too.
        {"BeforeStartGradedSecondHalf", {beforeStart}, 2, true, false, true, MsgBox::Yes, false, kGamesBegun},
        {"BeforeStartSingleUser", {beforeStart}, 0, false, false, true, MsgBox::Yes, true, none},
        {"BeforeStartFullAccess", {beforeStart}, 0, true, true, true, MsgBox::Yes, true, none},
        {"LoginTiedToAnotherPlayer", {"Delete Wagers"}, 0, true, false, false, MsgBox::Yes, false,
         "\r\nYou are not allowed to delete wagers where the player alias does not match your login ID (jdoe)"},
        {"AnsweredNo", {"Delete Wagers"}, 0, false, false, true, MsgBox::No, false, none},
    };
    for (const Case &row : cases) {
        SCOPED_TRACE(row.name);
        const int player = book().Player().Add();
        const int id = wager(player, "100", "lost", QString(), QString(), row.period, begun);
        // All of these are set before open(), which copies multiUser and fullAccess into the
        // screen's context.
        allRights = false;
        rights = row.rights;
        multiUser = row.multiUser;
        fullAccess = row.fullAccess;
        userMatches = row.userMatches;
        denied.clear();
        deletes = 0;
        auto window = open();
        choose(*window, player);
        prompts.clear();
        // An answer is queued only where the question will be asked, as a refusal must come before
        // any question.
        if (row.denied == none)
            prompts.Answer(row.answer);
        window->cmdDelete_Click();
        // A refused or declined delete must leave the row in place and must not report a deletion;
        // a real one reports exactly once.
        EXPECT_EQ(wagerCount(id), row.deleted ? 0 : 1);
        EXPECT_EQ(deletes, row.deleted ? 1 : 0);
        if (row.denied == none) {
            EXPECT_TRUE(denied.isEmpty()) << denied.join('|').toStdString();
            ASSERT_FALSE(prompts.empty());
            EXPECT_EQ(prompts.prompts().first().text,
                      QStringLiteral("Wager ID %1: Player Lost, nothing paid on it.\r\n\r\nAre you sure you want to "
                                     "delete Wager ID %1?")
                          .arg(id));
            EXPECT_EQ(prompts.prompts().first().title, "Warning");
        } else {
            // Exactly one refusal, with exactly this text.
            EXPECT_EQ(denied, QStringList{row.denied});
        }
    }
}

// A won wager paid 100 in cash, deleted: the question says so, and the 100 the player holds stays
// owed through his debit/credit with a row that says what it is.
TEST_P(PayoutsTest, DeletingAPaidWagerNamesWhatWasPaidAndKeepsItInTheDebitCredit)
{
    const int pat = book().Player().Alias("Pat").Add();
    const int id = wager(pat, "110", "won", QStringLiteral("100"), QStringLiteral("100"));
    // Keeps Pat in the outstanding list, since his other wager is settled, and shows afterwards
    // that only the intended wager was deleted.
    const int open2 = wager(pat, "50", "lost");
    auto window = open();
    choose(*window, pat);
    window->optWagers_Click(1); // every wager: the paid one is no longer open
    // The unpaid wager is newer and so stands first. The delete below is expected to hit the paid
    // one, so the test relies on this search also making the found row current.
    ASSERT_GE(window->grdSearch()->FindFirst(QStringLiteral("Wager ID"), id), 0);
    prompts.clear();
    prompts.Answer(MsgBox::Yes);
    window->cmdDelete_Click();
    ASSERT_FALSE(prompts.empty());
    EXPECT_EQ(prompts.prompts().first().text,
              QStringLiteral("Wager ID %1: Player Won, 100.00 paid to the player. Deleting it moves the 100.00 to the "
                             "player's debit/credit (the player owes it to the manager).\r\n\r\nAre you sure you want to "
                             "delete Wager ID %1?")
                  .arg(id));
    EXPECT_EQ(wagerCount(id), 0);
    EXPECT_EQ(wagerCount(open2), 1);
    // Positive, so a debit: the player holds 100 for a wager that no longer exists and owes it
    // back.
    EXPECT_EQ(StoredMoney(scalar("SELECT OverPayment FROM Player WHERE PlayerID = ?", {pat})), Money("100"));
    EXPECT_EQ(Variant::Text(scalar("SELECT Comment FROM PaymentHistory WHERE PlayerID = ? AND PaymentType = 'M'", {pat})),
              QStringLiteral("Wager %1 deleted: paid 100.00 moved to debit/credit").arg(id));
}

TEST_P(PayoutsTest, DeleteWithNoWagersSaysSo)
{
    // The debit of 10 puts Dee in the outstanding list although she has no wagers, which is how
    // the screen can have a player and an empty grid.
    const int dee = book().Player().Alias("Dee").OverPayment("10").Add();
    auto window = open();
    choose(*window, dee);
    prompts.clear();
    window->cmdDelete_Click();
    ASSERT_FALSE(prompts.empty());
    EXPECT_EQ(prompts.last().text, "There are no wagers to delete.");
    EXPECT_EQ(prompts.last().title, "No Wagers Exist");
}

TEST_P(PayoutsTest, NewAndEditOpenTheWagerScreenAndComeBackToTheSameWager)
{
    const int ann = book().Player().Alias("Ann").Add();
    wager(ann, "100", "lost");
    // Stored for period 2, so the edit call can be seen to pass the wager's own period and not a
    // default.
    const int second = wager(ann, "200", "lost", QString(), QString(), 2);
    wager(ann, "300", "lost");
    auto window = open();
    choose(*window, ann);
    ASSERT_EQ(window->grdSearch()->RowCount(), 3);

    window->cmdNew_Click();
    EXPECT_EQ(opened, QStringList{"new:Ann"});
    // New hides this screen until the wager screen closes, whereas Edit, further down, leaves it
    // visible.
    EXPECT_FALSE(window->isVisible());
    closeWagerScreen();
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->grdSearch()->RowCount(), 3);

    // Newest first puts the wager of 200 in the middle. A row other than the first is needed to
    // show that the place is kept, since falling back to row 0 would look the same.
    window->grdSearch()->SetCurrentRow(1);
    ASSERT_EQ(gridText(*window, 1, "Wager ID").toInt(), second);
    window->cmdEdit_Click();
    EXPECT_EQ(opened.last(), QStringLiteral("edit:%1:2").arg(second));
    EXPECT_TRUE(window->isVisible());
    closeWagerScreen();
    EXPECT_EQ(window->grdSearch()->CurrentRow(), 1);

    // A wager deleted meanwhile: the first row is current.
    exec("DELETE FROM Wager WHERE WagerID = ?", {second});
    window->ResumePayouts();
    EXPECT_EQ(window->grdSearch()->CurrentRow(), 0);

    // Read when the callback runs, so the window already open sees the change.
    editFinds = false;
    prompts.clear();
    window->cmdEdit_Click();
    ASSERT_FALSE(prompts.empty());
    EXPECT_EQ(prompts.last().text, "Please select a wager to edit.");
    EXPECT_EQ(prompts.last().title, "Select Wager");

    // Shared with the window opened earlier, which from here on has the lesser right too.
    allRights = false;
    rights = {"Update Payments"};
    opened.clear();
    auto limited = open();
    choose(*limited, ann);
    limited->cmdNew_Click();
    limited->cmdEdit_Click();
    EXPECT_TRUE(opened.isEmpty());
    // One refusal for each button and no call recorded, so the right is checked before the wager
    // screen is asked for.
    EXPECT_EQ(denied, (QStringList{"", ""}));
}

TEST_P(PayoutsTest, RefreshAfterGradingKeepsTheCurrentWager)
{
    const int ann = book().Player().Alias("Ann").Add();
    wager(ann, "100", "lost");
    const int second = wager(ann, "200", "lost");
    wager(ann, "300", "lost");
    auto window = open();
    choose(*window, ann);
    window->grdSearch()->SetCurrentRow(1);
    ASSERT_EQ(gridText(*window, 1, "Wager ID").toInt(), second);
    ASSERT_TRUE(window->HasWagerRows());

    // Leaves 150 open on the middle wager. With the other two untouched, the total becomes 100 +
    // 150 + 300 = 550.
    exec("UPDATE Wager SET AmtPaid = ? WHERE WagerID = ?", {QVariant::fromValue(Currency::FromUnits(50)), second});
    window->RefreshAfterGrading();
    EXPECT_EQ(window->grdSearch()->CurrentRow(), 1);
    EXPECT_EQ(gridText(*window, 1, "Balance Due"), "$150.00 To Manager");
    EXPECT_EQ(text(*window, "txtBalance"), "550.00");

    // The current wager is gone, so there is nothing to come back to and the first row becomes
    // current.
    exec("DELETE FROM Wager WHERE WagerID = ?", {second});
    window->RefreshAfterGrading();
    EXPECT_EQ(window->grdSearch()->RowCount(), 2);
    EXPECT_EQ(window->grdSearch()->CurrentRow(), 0);
}

TEST_P(PayoutsTest, ExitGoesBackToTheScreenThatOpenedIt)
{
    const int ann = book().Player().Alias("Ann").Add();
    wager(ann, "100", "lost");
    auto window = open();
    // open() marks the window as called from the main screen, so that mark is taken off to test
    // the way back to the scores screen alone.
    window->bCalledFromMain = false;
    window->bCalledFromScores = true;
    int scoresShown = 0;
    window->SetOnReturnToScores([&scoresShown] { ++scoresShown; });
    choose(*window, ann);
    window->cmdExit_Click();
    EXPECT_EQ(scoresShown, 1);
    // Exit hides the window but does not destroy it, which is what lets the scores screen show it
    // again with its player and wagers in place.
    EXPECT_FALSE(window->isVisible());
    // Exit clears the mark, so whoever shows the window again must set it anew, as the next step
    // does.
    EXPECT_FALSE(window->bCalledFromScores);
    // The scores screen shows it again: the same player and wagers.
    window->bCalledFromScores = true;
    window->show();
    EXPECT_EQ(window->SelectedPlayerID(), ann);
    EXPECT_EQ(window->grdSearch()->RowCount(), 1);

    auto fromMain = open();
    fromMain->cmdExit_Click();
    EXPECT_FALSE(fromMain->isVisible());
    EXPECT_FALSE(fromMain->bCalledFromMain);

    // Esc is Exit too.
    auto byEsc = open();
    // The key goes to the list and not to the window, so Esc must work while a child widget has
    // the focus.
    QTest::keyClick(byEsc->lstPlayers(), Qt::Key_Escape);
    EXPECT_FALSE(byEsc->isVisible());
    EXPECT_FALSE(byEsc->bCalledFromMain);

    // The close box is Exit: from the scores screen it shows that screen again.
    window->close();
    EXPECT_EQ(scoresShown, 2);
    EXPECT_FALSE(window->bCalledFromScores);
    EXPECT_FALSE(window->bCalledFromMain);

    // Closed by the scores screen as it closes: no way back to it is taken.
    auto closedByScores = open();
    closedByScores->bCalledFromScores = true;
    // The callback is set on purpose: the count staying at 2 shows that CloseForScores() does not
    // call it.
    closedByScores->SetOnReturnToScores([&scoresShown] { ++scoresShown; });
    closedByScores->CloseForScores();
    EXPECT_EQ(scoresShown, 2);
    EXPECT_FALSE(closedByScores->isVisible());
    EXPECT_FALSE(closedByScores->bCalledFromScores);
}

TEST_P(PayoutsTest, NotesAreSavedOnlyWithTheRightToUpdatePayments)
{
    const int ann = book().Player().Alias("Ann").Notes("Pays Fridays").Add();
    wager(ann, "100", "lost");
    allRights = false;
    rights = {"View Only Payments"};
    {
        auto window = open();
        choose(*window, ann);
        auto *notes = child<QPlainTextEdit>(*window, "txtPlayerNotes");
        EXPECT_EQ(notes->toPlainText(), "Pays Fridays");
        EXPECT_TRUE(notes->isReadOnly());
        EXPECT_FALSE(child<QPushButton>(*window, "cmdSaveNotes")->isEnabled());
        // Read-only stops typing but not setPlainText, and calling the handler passes by the
        // disabled button. The save must therefore check the right itself, and the stored notes
        // must stay as they were.
        notes->setPlainText("Changed");
        window->cmdSaveNotes_Click();
        EXPECT_EQ(denied, QStringList{""});
        EXPECT_EQ(scalar("SELECT Notes FROM Player WHERE PlayerID = ?", {ann}).toString(), "Pays Fridays");
    }
    // A new window is opened under the new right, as the box and button are expected to reflect
    // the rights the window was opened with.
    rights = {"Update Payments"};
    auto window = open();
    choose(*window, ann);
    auto *notes = child<QPlainTextEdit>(*window, "txtPlayerNotes");
    EXPECT_FALSE(notes->isReadOnly());
    notes->setPlainText("Pays Mondays");
    window->cmdSaveNotes_Click();
    EXPECT_EQ(scalar("SELECT Notes FROM Player WHERE PlayerID = ?", {ann}).toString(), "Pays Mondays");
}

TEST_P(PayoutsTest, EnterInTheNotesDoesNotSaveAPayment)
{
    const int ann = book().Player().Alias("Ann").Add();
    wager(ann, "100", "lost");
    auto window = open();
    window->activateWindow();
    choose(*window, ann);
    auto *save = child<QPushButton>(*window, "cmdSave");
    // A disabled button would count no clicks either, and the test would then prove nothing.
    ASSERT_TRUE(save->isEnabled());
    int clicks = 0;
    QObject::connect(save, &QPushButton::clicked, [&clicks] { ++clicks; });
    auto *notes = child<QPlainTextEdit>(*window, "txtPlayerNotes");
    notes->setFocus();
    // Focus events are sent by hand, so the result does not depend on the window system giving
    // this window the focus.
    QFocusEvent in(QEvent::FocusIn);
    QApplication::sendEvent(notes, &in);
    // While the notes have the focus, Save gives up being the default button, so Return stays with
    // the notes; leaving them gives it back.
    EXPECT_FALSE(save->isDefault());
    QTest::keyClick(notes, Qt::Key_Return);
    EXPECT_EQ(clicks, 0);
    QFocusEvent out(QEvent::FocusOut);
    QApplication::sendEvent(notes, &out);
    EXPECT_TRUE(save->isDefault());
    // Elsewhere Enter is the Save button's.
    QTest::keyClick(child(*window, "txtAmtPaid"), Qt::Key_Return);
    EXPECT_EQ(clicks, 1);
}

TEST_P(PayoutsTest, ReportListComesFromTheCatalogueInItsOrder)
{
    {
        // With no catalogue the screen falls back on two fixed reports and has no report objects.
        auto window = open();
        const auto *reports = child<QComboBox>(*window, "cboReport");
        ASSERT_EQ(reports->count(), 2);
        EXPECT_EQ(reports->itemText(0), "Wager Ticket");
        EXPECT_EQ(reports->itemText(1), "Balance Summary");
        EXPECT_EQ(window->ReportObjects().Count(), 0);
    }
    MakerTestDatabase maker(GetParam());
    auto qzv = std::make_shared<CQZV>(QDir::tempPath());
    maker.Open(*qzv);
    qzv->Product()->SetCode(QStringLiteral("XQB"));
    // The catalogue's sort order decides the list's.
    maker.Exec("UPDATE Report SET SortOrder = 1 WHERE Name = 'Balance Summary'");
    // Must be set before open(), and after the sort order is changed, since the list is read for
    // the new window.
    qzvForScreen = qzv;
    auto window = open();
    const auto *reports = child<QComboBox>(*window, "cboReport");
    ASSERT_EQ(reports->count(), 2);
    EXPECT_EQ(reports->itemText(0), "Balance Summary");
    // The catalogue's "Wager Tickets" differs from the fixed "Wager Ticket", which shows that the
    // list no longer comes from the fallback.
    EXPECT_EQ(reports->itemText(1), "Wager Tickets");
    ASSERT_EQ(window->ReportObjects().Count(), 2);
    EXPECT_EQ(*window->ReportObjects().Find("6"), "QZXBBalanceSummRpt.XBBalanceSummRpt");
    EXPECT_EQ(child<QComboBox>(*window, "cboReportOutput")->count(), 2);
    // The window shares the catalogue object through its context, so it is destroyed before the
    // connection is closed.
    window.reset();
    qzv->CloseConnection();
}

// Runs every test above once for each back-end; GetParam() in the report test is the back-end of
// the current run.
CORBALT_INSTANTIATE_BACKENDS(PayoutsTest);

} // namespace
