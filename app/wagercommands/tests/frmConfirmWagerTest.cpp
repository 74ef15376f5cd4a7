/*
 * Fills the window that lists a wager's picks and closes it by key, double click and close box, to
 * check what it leaves for the caller. Rows go in through InitArray and AddRow, then FormatGrid
 * and SetupForm dress the window for its mode, 0 to confirm and 1 to review. The answer is read
 * from fields after closing: Enter sets Confirmed, while a double click puts the row's ids in
 * ScheduleID and HomeTeamID, which otherwise read -99.
 */
#include "app/wagercommands/frmConfirmWager.h"

#include "common/widgets/Twips.h"
#include "platform/grid/DataGrid.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTest>

#include "testing/TestSupport.h"

namespace Corbalt::WagerCommands {
namespace {

// Two picks of a parlay, filled as the entry screen fills the window.
void fill(frmConfirmWager &window, int mode, const QString &betType = QStringLiteral("Parlay"), bool multiple = false)
{
    window.Mode = mode;
    window.InitArray(2);
    // The last two values are the game's and the home team's ids. They land in hidden columns, and
    // a double click hands them back.
    window.AddRow(QStringLiteral("12/14 7:05 PM"), QStringLiteral("Dallas @ Miami"), QStringLiteral("Dallas +3.5 -110"),
                  101, 7);
    window.AddRow(QStringLiteral("12/14 9:35 PM"), QStringLiteral("Boston @ Denver"),
                  QStringLiteral("Over 44.5\r\n-110"), 102, 8);
    window.txtPlayer()->setText(QStringLiteral("AnnL"));
    window.txtBetType()->setText(betType);
    window.txtWager()->setText(QStringLiteral("100.00"));
    window.txtPayout()->setText(QStringLiteral("364.46"));
    window.FormatGrid();
    window.SetupForm(multiple);
    window.show();
    // Qt gives a widget the keyboard focus only in an active window, and tests below send keys and
    // read the focus.
    window.activateWindow();
}

TEST(ConfirmWager, APickTextGetsOneLineBreakInFrontUnlessItHasOne)
{
    frmConfirmWager window;
    fill(window, 0);
    EXPECT_EQ(window.TeamArray->Value(0, 2), QStringLiteral("\r\nDallas +3.5 -110"));
    EXPECT_EQ(window.TeamArray->Value(1, 2), QStringLiteral("Over 44.5\r\n-110"));
    EXPECT_EQ(window.TeamArray->Value(1, 3), QStringLiteral("102"));
    EXPECT_EQ(window.TeamArray->Value(1, 4), QStringLiteral("8"));
    const QTableView *view = window.grdTeam()->view();
    EXPECT_TRUE(view->isColumnHidden(3));
    EXPECT_TRUE(view->isColumnHidden(4));
    EXPECT_EQ(window.grdTeam()->ColumnAlignment(0), Qt::AlignHCenter);
    EXPECT_EQ(window.grdTeam()->ColumnWidth(2), 4800);
}

// The bet type shows whole from its start, the box as wide as the book's longest bet type; a
// one-line pick is drawn without the line break it is stored behind, in the middle of its row.
TEST(ConfirmWager, TheBetTypeShowsWholeAndAOneLinePickStandsInTheMiddle)
{
    const QString longest = QStringLiteral("3 team 2 way round robin - Full Game");
    frmConfirmWager window;
    // The box is sized for the longest type in this list, not for the one it shows, so the list
    // goes in before the window is filled.
    window.SetBetTypes({QStringLiteral("Straight Wager - Full Game"), longest});
    fill(window, 0, QStringLiteral("Straight Wager - Full Game"));
    QLineEdit *box = window.txtBetType();
    // setText leaves a QLineEdit's cursor at the end, which would scroll the start of a long type
    // out of sight.
    EXPECT_EQ(box->cursorPosition(), 0);
    box->setText(longest);
    box->setCursorPosition(0);
    EXPECT_GE(box->width(), box->fontMetrics().horizontalAdvance(longest) + 4);

    QTableView *view = window.grdTeam()->view();
    // initStyleOption is protected, but a derived struct may take its address. The pointer belongs
    // to QStyledItemDelegate, so it can be called on the view's real delegate, and being virtual
    // it runs that delegate's own override. No Reader object is created.
    struct Reader : QStyledItemDelegate
    {
        static QString text(QAbstractItemView *view, const QModelIndex &index)
        {
            QStyleOptionViewItem option;
            option.widget = view;
            // The cast is unchecked: the delegate must derive from QStyledItemDelegate.
            auto *delegate = static_cast<QStyledItemDelegate *>(view->itemDelegateForIndex(index));
            (delegate->*(&Reader::initStyleOption))(&option, index);
            return option.text;
        }
    };
    // Drawing drops the break in front, and the one inside becomes Qt's line separator, which
    // splits the line when the item is laid out.
    EXPECT_EQ(Reader::text(view, view->model()->index(0, 2)), QStringLiteral("Dallas +3.5 -110"));
    EXPECT_EQ(Reader::text(view, view->model()->index(1, 2)), QStringLiteral("Over 44.5") + QChar::LineSeparator +
                                                                   QStringLiteral("-110"));
}

TEST(ConfirmWager, ConfirmModeAsksAndCountsThePicks)
{
    frmConfirmWager window;
    fill(window, 0);
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Confirm Wager"));
    EXPECT_EQ(window.cmdOK()->text(), QStringLiteral("Confirm"));
    EXPECT_EQ(window.cmdOK()->toolTip(), QStringLiteral("Confirm the picks"));
    EXPECT_TRUE(window.cmdCancel()->isVisible());
    EXPECT_EQ(window.lblPicksCount()->text(), QStringLiteral("Total Picks: 2"));
    EXPECT_TRUE(window.txtWager()->isVisible());
    EXPECT_EQ(window.focusWidget(), window.grdTeam()->view());
    EXPECT_DOUBLE_EQ(window.grdTeam()->FontSize(), 8.25);
    EXPECT_DOUBLE_EQ(window.grdTeam()->RowHeight(), 675);
    // Widths are in twips, 9930 in all, of which 4800 is the pick column; the hidden id columns
    // add nothing.
    EXPECT_GE(window.grdTeam()->width(), Widgets::TwipsToPixelsX(1400 + 3400 + 4800 + 330, &window));
}

TEST(ConfirmWager, ReviewModeHasOneButtonAndFuturesOneLineRows)
{
    frmConfirmWager window;
    fill(window, 1, QStringLiteral("Future"), true);
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Review Wager"));
    EXPECT_EQ(window.cmdOK()->text(), QStringLiteral("OK"));
    EXPECT_EQ(window.cmdOK()->toolTip(), QString());
    EXPECT_FALSE(window.cmdCancel()->isVisible());
    EXPECT_EQ(window.lblPicksCount()->text(), QStringLiteral("Total Wagers: 2"));
    EXPECT_FALSE(window.txtWager()->isVisible());
    EXPECT_FALSE(window.txtPayout()->isVisible());
    EXPECT_DOUBLE_EQ(window.grdTeam()->FontSize(), 9);
    // One text line needs far less than the 675 twips that confirm mode gives its two-line picks,
    // even with the larger font.
    EXPECT_DOUBLE_EQ(window.grdTeam()->RowHeight(), 225.5);
}

// Esc and Enter act whatever has the focus, in both modes.
TEST(ConfirmWager, EscCancelsAndEnterConfirmsFromAnyControl)
{
    struct Case
    {
        const char *name;
        int mode;
        Qt::Key key;
        bool onButton;
        bool confirmed;
    };
    // Enter on a focused Cancel button would normally press it in a dialog, yet here it must
    // confirm. Return and the keypad's Enter are different key codes, so both are tried.
    for (const Case &c : {Case{"confirm Enter in the grid", 0, Qt::Key_Return, false, true},
                          Case{"confirm Esc in the grid", 0, Qt::Key_Escape, false, false},
                          Case{"confirm Enter on Cancel", 0, Qt::Key_Enter, true, true},
                          Case{"review Esc", 1, Qt::Key_Escape, false, false},
                          Case{"review Enter", 1, Qt::Key_Return, false, true}}) {
        SCOPED_TRACE(c.name);
        frmConfirmWager window;
        fill(window, c.mode);
        QWidget *target = c.onButton ? static_cast<QWidget *>(window.cmdCancel()) : window.grdTeam()->view();
        target->setFocus();
        QTest::keyClick(target, c.key);
        EXPECT_FALSE(window.isVisible());
        EXPECT_EQ(window.Confirmed, c.confirmed);
        EXPECT_EQ(window.ScheduleID, -99);
        EXPECT_EQ(window.HomeTeamID, -99);
        // The rows are gone once the window has closed, so a caller can read only the plain
        // fields.
        EXPECT_EQ(window.TeamArray, nullptr);
    }
}

TEST(ConfirmWager, DoubleClickNamesTheLinesGameAndDoesNotConfirm)
{
    for (int mode : {0, 1}) {
        SCOPED_TRACE(mode);
        frmConfirmWager window;
        fill(window, mode);
        QTableView *view = window.grdTeam()->view();
        // Item views get their mouse events through the viewport, so the click goes there. Row 1
        // is the second pick, hence 102 and 8.
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, {},
                           view->visualRect(view->model()->index(1, 1)).center());
        EXPECT_FALSE(window.isVisible());
        // Confirmed is false as after a cancel, so a caller tells the two apart by a ScheduleID
        // other than -99.
        EXPECT_FALSE(window.Confirmed);
        EXPECT_EQ(window.ScheduleID, 102);
        EXPECT_EQ(window.HomeTeamID, 8);
    }
}

TEST(ConfirmWager, TheCloseBoxConfirmsNothingAndNamesNoGame)
{
    frmConfirmWager window;
    fill(window, 0);
    window.close();
    EXPECT_FALSE(window.isVisible());
    EXPECT_FALSE(window.Confirmed);
    EXPECT_EQ(window.ScheduleID, -99);
    EXPECT_EQ(window.HomeTeamID, -99);
}

TEST(ConfirmWager, ADoubleClickWithoutRowsDoesNothing)
{
    frmConfirmWager window;
    window.InitArray(0);
    window.FormatGrid();
    window.SetupForm(false);
    window.show();
    // There is no cell to click, so the handler is called directly. It must not read a row or
    // close the window.
    window.grdTeam_DblClick();
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.lblPicksCount()->text(), QStringLiteral("Total Picks: 0"));
}

} // namespace
} // namespace Corbalt::WagerCommands
