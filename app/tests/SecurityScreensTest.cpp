// The users and roles list, role maintenance and the installation's shared settings, on both
// back-ends.

#include "app/shell/frmINISettings.h"
#include "app/shell/frmRoleMaint.h"
#include "app/shell/frmUserMaint.h"
#include "app/shell/frmUsers.h"
#include "business/datacore/CAppConfig.h"
#include "common/Variant.h"
#include "platform/grid/DataGrid.h"
#include "platform/recordset/Command.h"
#include "testing/DbFixture.h"
#include "testing/PromptRecorder.h"
#include "testing/SmallBook.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

using namespace Corbalt;
using namespace Corbalt::Testing;
using Shell::frmINISettings;
using Shell::frmRoleMaint;
using Shell::frmUsers;

namespace {

// AppFunction keys of the installed rows.
constexpr int kAddWagers = 1, kReporting = 17;

// Reads through the grid's model by row number, so the texts come back in the order the grid holds
// after filtering and sorting. Comparing the whole list therefore checks which rows show and their
// order at once.
QStringList columnTexts(const Platform::DataGrid &grid, int column)
{
    QStringList texts;
    for (int row = 0; row < grid.RowCount(); ++row)
        texts << grid.model()->index(row, column).data().toString();
    return texts;
}

// Keeps the list's own order, which the move tests depend on: they compare where a function lands,
// not just whether it is there.
QStringList items(const QListWidget *list)
{
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        texts << list->item(i)->text();
    return texts;
}

// Fixture for the list, role and settings screens, run once for each back-end. SmallBook puts rows
// in the test database, the screens work on the same connection, and the tests then check both
// what the widgets show and what SQL reads back. Message boxes go to the recorder, so an answer
// has to be given before the action that asks for it.
class SecurityScreensTest : public BackendTest
{
protected:
    void SetUp() override
    {
        BackendTest::SetUp();
        // A skip in the base SetUp leaves that function alone, not this one. Without the check,
        // the book would be built on a connection the skipped back-end may not have.
        if (IsSkipped())
            return;
        book = std::make_unique<SmallBook>(db());
    }
    void TearDown() override
    {
        // The book was built on the base fixture's connection, so it goes before the base class
        // tears that down.
        book.reset();
        BackendTest::TearDown();
    }

    QVariant scalar(const QString &sql, const QVariantList &values = {})
    {
        // The values fill the statement's ? marks in order, which keeps quotes in test data out of
        // the SQL text.
        return Platform::Command(db()).ExecuteScalar(sql, values);
    }
    void run(const QString &sql, const QVariantList &values = {}) { Platform::Command(db()).Execute(sql, values); }
    QList<int> grants(int roleID)
    {
        // Reads the stored grants rather than a window's lists. The ORDER BY gives a fixed
        // ascending order, so a list taken from the screen must be sorted before it is compared
        // with this one.
        Platform::Recordset rst;
        rst.Open(QStringLiteral("SELECT AppFunctionID FROM RoleAppFunction WHERE RoleID = ? ORDER BY AppFunctionID"),
                 db(), QVariantList{roleID});
        QList<int> ids;
        for (; !rst.IsEOF(); rst.MoveNext())
            ids << rst.Value(QStringLiteral("AppFunctionID")).toInt();
        return ids;
    }
    // The list on the test's book; its maintenance windows go to `maintain` instead of waiting.
    std::unique_ptr<frmUsers> openList()
    {
        auto window = std::make_unique<frmUsers>(db());
        // Counts notifications, not deleted rows: a role delete that takes two users with it still
        // adds one.
        window->SetOnRecordsDeleted([this] { ++deletes; });
        // Stands in for opening the maintenance window. The name is recorded first, then the
        // test's `maintain` runs if it has set one; with none set, the request is just noted and
        // control returns to the list.
        window->SetMaintenanceOpener([this](ScreenKit::RecordScreen &screen) {
            opened << screen.objectName();
            if (maintain)
                maintain(screen);
        });
        // The handlers are in place before the list loads and shows, so no later click or key can
        // reach the window without them.
        window->Load();
        window->show();
        return window;
    }
    // Types into a filter cell as the user does (the grid signals the change).
    static void typeFilter(Platform::DataGrid *grid, int column, const QString &text)
    {
        // Filter cells are found by object name, made from the column number: column 2 is
        // "filter2". Hidden columns count too, so the user name is column 2 although column 1 is
        // not shown.
        auto *cell = grid->findChild<QLineEdit *>(QStringLiteral("filter%1").arg(column));
        // A fatal assertion returns from this helper alone. The calling test goes on and then
        // fails on its own expectations as well.
        ASSERT_NE(cell, nullptr);
        // The old text goes first, so each call replaces a filter instead of adding to it. The new
        // text then arrives key by key, and the grid filters on the partial texts on the way.
        cell->clear();
        QTest::keyClicks(cell, text);
    }

    // Held by pointer because it can be built only once the base SetUp has made the connection
    // ready.
    std::unique_ptr<SmallBook> book;
    PromptRecorder prompts;
    int deletes = 0;
    QStringList opened;
    // Plays the user inside a maintenance window. It receives the base screen type, so it must
    // cast to the screen that the next click opens, and it must be replaced before a click that
    // opens another kind.
    std::function<void(ScreenKit::RecordScreen &)> maintain;
};

// The filters of different columns combine, ignore letter case and outlive a change to another
// cell, so each step below starts from what the earlier ones left. A leading star lets the text
// match anywhere in the value.
TEST_P(SecurityScreensTest, TheFilterRowTakesEachCellAsALiteralPrefix)
{
    const int clerk = book->Role().Name("Clerk").Add();
    book->User().Login("admin").Name("O'Brien, Pat").Role(clerk).Add();
    book->User().Login("adams").Name("Adams, Kim").Role(clerk).Add();
    book->User().Login("bob").Name("O'Brien, Bob").Role(clerk).Add();
    auto window = openList();
    Platform::DataGrid *grid = window->grdUsers();
    ASSERT_EQ(grid->RowCount(), 3);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Security Main Menu"));

    typeFilter(grid, 0, QStringLiteral("ad"));
    EXPECT_EQ(columnTexts(*grid, 0), (QStringList{QStringLiteral("adams"), QStringLiteral("admin")}));
    // Both filters hold now: "ad" leaves adams and admin, and of these only admin's "O'Brien, Pat"
    // begins with "o'b". The apostrophe also shows that typed text cannot break the filter
    // expression.
    typeFilter(grid, 2, QStringLiteral("o'b"));
    EXPECT_EQ(columnTexts(*grid, 0), QStringList{QStringLiteral("admin")});
    typeFilter(grid, 2, QStringLiteral("*bob"));
    EXPECT_EQ(grid->RowCount(), 3) << "no user ID beginning with ad has bob in his name: every row shows";
    // A lone star accepts every user ID, so "*bob" in the name column decides alone and finds
    // "O'Brien, Bob".
    typeFilter(grid, 0, QStringLiteral("*"));
    EXPECT_EQ(columnTexts(*grid, 0), QStringList{QStringLiteral("bob")});
    // Nothing matches: every row shows and the typed text stays.
    typeFilter(grid, 2, QStringLiteral("zz"));
    EXPECT_EQ(grid->RowCount(), 3);
    // Falling back to every row does not clear the cells, so the user can correct the text that
    // found nothing.
    EXPECT_EQ(grid->FilterText(2), QStringLiteral("zz"));
    EXPECT_TRUE(prompts.empty());
    EXPECT_EQ(window->StatusPrompt(), QStringLiteral("Add or edit a user."));
}

// User IDs, names and roles are chosen so that each sort gives a different order: by name Xavier,
// Young, Zed is bea, amy, carl, which is neither the order of adding nor that of the IDs.
TEST_P(SecurityScreensTest, HeadingClicksSortAndTurnTheDirection)
{
    const int a = book->Role().Name("Alpha").Add();
    const int b = book->Role().Name("Bravo").Add();
    book->User().Login("carl").Name("Zed").Role(a).Add();
    book->User().Login("amy").Name("Young").Role(b).Add();
    book->User().Login("bea").Name("Xavier").Role(a).Add();
    auto window = openList();
    Platform::DataGrid *grid = window->grdUsers();
    QHeaderView *header = grid->view()->horizontalHeader();
    EXPECT_EQ(header->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("User ID"));
    EXPECT_EQ(header->model()->headerData(2, Qt::Horizontal).toString(), QStringLiteral("User Name"));
    // Hidden sections keep their numbers, so the visible columns stay 0, 2 and 3 in the clicks and
    // reads below.
    EXPECT_TRUE(header->isSectionHidden(1));
    EXPECT_TRUE(header->isSectionHidden(4));

    // Emitting the header's signal runs the connected sort directly, with no need for mouse
    // positions or a laid-out header.
    emit header->sectionClicked(2); // user name, ascending
    EXPECT_EQ(columnTexts(*grid, 0), (QStringList{QStringLiteral("bea"), QStringLiteral("amy"), QStringLiteral("carl")}));
    // The first click on this heading already gives descending order, unlike the first click on
    // the name heading before it.
    emit header->sectionClicked(0); // then user ID: descending
    EXPECT_EQ(columnTexts(*grid, 0), (QStringList{QStringLiteral("carl"), QStringLiteral("bea"), QStringLiteral("amy")}));
    emit header->sectionClicked(3); // then role: ascending, the order within a role kept
    EXPECT_EQ(columnTexts(*grid, 3), (QStringList{QStringLiteral("Alpha"), QStringLiteral("Alpha"), QStringLiteral("Bravo")}));
}

// Checks the colour twice: as the model reports it, and as it is really painted. The second is
// needed because Qt's standard item painting swaps a selected row's text colour for the
// highlight's, whatever the model says.
TEST_P(SecurityScreensTest, AnInactiveUserStaysRedWhenSelected)
{
    const int clerk = book->Role().Name("Clerk").Add();
    book->User().Login("ann").Role(clerk).Add();
    book->User().Login("old").Role(clerk).Inactive().Add();
    auto window = openList();
    Platform::DataGrid *grid = window->grdUsers();
    ASSERT_EQ(grid->RowCount(), 2);
    // Rows stand in user ID order, so "ann" is row 0 and the inactive "old" is row 1.
    EXPECT_EQ(grid->model()->index(1, 0).data(Qt::ForegroundRole).value<QBrush>().color(), QColor(255, 0, 0));
    EXPECT_EQ(grid->model()->index(0, 0).data(Qt::ForegroundRole).value<QBrush>().color(), QColor(Qt::black));

    // Grabs the painted viewport and counts the red pixels in the row's first cell. The image and
    // visualRect share the viewport's coordinates, so the rectangle can be used on the image as it
    // is.
    const auto redPixels = [grid](int row) {
        const QImage image = grid->view()->viewport()->grab().toImage();
        const QRect rect = grid->view()->visualRect(grid->model()->index(row, 0));
        int red = 0;
        // QRect's bottom and right are the last pixels inside the rectangle, hence <= in both
        // loops.
        for (int y = rect.top(); y <= rect.bottom(); ++y)
            for (int x = rect.left(); x <= rect.right(); ++x) {
                const QColor c = image.pixelColor(x, y);
                // The limits let in softened letter edges as well as pure red: (255, 0, 0) counts,
                // while white (255, 255, 255) fails on green and blue. The comparison adds 1 or 0.
                red += c.red() > 180 && c.green() < 90 && c.blue() < 90;
            }
        return red;
    };
    grid->view()->setCurrentIndex(grid->model()->index(1, 0));
    grid->view()->selectRow(1);
    // Without a real selection the pixel count would pass for the wrong reason, so the test stops
    // here if the row is not selected.
    ASSERT_TRUE(grid->view()->selectionModel()->isRowSelected(1, QModelIndex()));
    EXPECT_GT(redPixels(1), 0) << "the selected inactive row is drawn in red";
    // The active row is the control: it has no red pixels, so those counted in row 1 come from the
    // inactive user's text and not from grid lines or background.
    EXPECT_EQ(redPixels(0), 0);
}

TEST_P(SecurityScreensTest, NoUsersSaysSoAndOnlyNewWorks)
{
    // A role but no user: the users tab is empty while the roles tab still has a row for Ctrl+E to
    // open.
    book->Role().Name("Clerk").Add();
    auto window = openList();
    EXPECT_TRUE(window->lblNoUsers()->isVisibleTo(window.get()));
    EXPECT_EQ(window->lblNoUsers()->text(), QStringLiteral("No Users Setup"));
    EXPECT_FALSE(window->grdUsers()->isVisibleTo(window.get()));
    EXPECT_FALSE(window->ToolButton(QStringLiteral("Edit"))->isEnabled());
    EXPECT_FALSE(window->ToolButton(QStringLiteral("Delete"))->isEnabled());
    // The shortcuts must follow the buttons' disabled state. Neither key opens a window, and
    // Ctrl+D does not even ask its question.
    QTest::keyClick(window.get(), Qt::Key_E, Qt::ControlModifier);
    QTest::keyClick(window.get(), Qt::Key_D, Qt::ControlModifier);
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_TRUE(prompts.empty());
    QTest::keyClick(window.get(), Qt::Key_N, Qt::ControlModifier);
    EXPECT_EQ(opened, QStringList{QStringLiteral("frmUserMaint")});

    // The roles tab: its own prompt, tool tips and commands.
    window->tabSecurity()->setCurrentIndex(frmUsers::RolesTab);
    EXPECT_EQ(window->StatusPrompt(), QStringLiteral("Add or edit a role."));
    EXPECT_EQ(window->ToolButton(QStringLiteral("Edit"))->toolTip(), QStringLiteral("Edit selected role (Ctrl+E)"));
    EXPECT_TRUE(window->grdRoles()->isVisibleTo(window.get()));
    // The key goes to the grid's inner view, where the focus would be, so the shortcut has to work
    // from there too and act on the tab now showing.
    QTest::keyClick(window->grdRoles()->view(), Qt::Key_E, Qt::ControlModifier);
    EXPECT_EQ(opened.last(), QStringLiteral("frmRoleMaint"));
}

// Clerk has ann and cid, Desk has bob. Deleting Clerk must leave one role and one user in the
// grids and one row in the user table.
TEST_P(SecurityScreensTest, DeletingARoleTakesItsUsersFromBothGrids)
{
    const int clerk = book->Role().Name("Clerk").Add();
    const int desk = book->Role().Name("Desk").Add();
    book->User().Login("ann").Role(clerk).Add();
    book->User().Login("bob").Role(desk).Add();
    book->User().Login("cid").Role(clerk).Add();
    auto window = openList();
    window->tabSecurity()->setCurrentIndex(frmUsers::RolesTab);
    // Bookmarks count from 1, while model rows count from 0.
    window->grdRoles()->SetBookmark(1); // Clerk
    // The answer is set before the click because the question is asked, and answered, within it.
    // No must leave both roles in place.
    prompts.Answer(MsgBox::No);
    window->ToolButton(QStringLiteral("Delete"))->click();
    EXPECT_EQ(window->grdRoles()->RowCount(), 2);
    prompts.Answer(MsgBox::Yes);
    window->ToolButton(QStringLiteral("Delete"))->click();
    EXPECT_EQ(prompts.last().text, QStringLiteral("Are you sure you want to delete this role?\r\n\r\n"
                                                  "Note: This will also delete any user assigned to the role."));
    EXPECT_EQ(columnTexts(*window->grdRoles(), 2), QStringList{QStringLiteral("Desk")});
    EXPECT_EQ(columnTexts(*window->grdUsers(), 0), QStringList{QStringLiteral("bob")});
    // The refused delete did not notify, and the accepted one did so once although two users went
    // with the role.
    EXPECT_EQ(deletes, 1);
    // The table name is quoted because USER is a reserved word in SQL.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM \"user\"")).toInt(), 1);

    window->tabSecurity()->setCurrentIndex(frmUsers::UsersTab);
    prompts.Answer(MsgBox::Yes);
    // bob is the last user, so this delete also has to bring back the "No Users Setup" label in
    // place of the grid.
    QTest::keyClick(window->grdUsers()->view(), Qt::Key_D, Qt::ControlModifier);
    EXPECT_EQ(prompts.last().text, QStringLiteral("Are you sure you want to delete this user?"));
    EXPECT_TRUE(window->lblNoUsers()->isVisibleTo(window.get()));
    EXPECT_EQ(deletes, 2);
}

TEST_P(SecurityScreensTest, EditOpensTheCurrentRowsMaintenanceAndItsSavesReachTheGrids)
{
    const int clerk = book->Role().Name("Clerk").Grants({kAddWagers}).Add();
    book->User().Login("ann").Name("Ann").Role(clerk).Add();
    auto window = openList();
    // Runs inside the Edit click below, so the save is finished before the grid is compared. The
    // cast is right only because the users tab is in front, where Edit opens the user screen.
    maintain = [](ScreenKit::RecordScreen &screen) {
        auto &user = static_cast<Shell::frmUserMaint &>(screen);
        EXPECT_EQ(user.txtData(0)->text(), QStringLiteral("ann"));
        user.txtData(1)->setText(QStringLiteral("Annie"));
        QTest::keyClick(user.txtData(1), Qt::Key_S, Qt::ControlModifier);
    };
    window->grdUsers()->SetBookmark(1);
    window->ToolButton(QStringLiteral("Edit"))->click();
    EXPECT_EQ(columnTexts(*window->grdUsers(), 2), QStringList{QStringLiteral("Annie")});

    window->tabSecurity()->setCurrentIndex(frmUsers::RolesTab);
    // Replaced before New is clicked on the roles tab: the earlier lambda would cast a role screen
    // to the user screen.
    maintain = [](ScreenKit::RecordScreen &screen) {
        auto &role = static_cast<frmRoleMaint &>(screen);
        role.AddRole();
        role.txtData(0)->setText(QStringLiteral("Auditor"));
        role.ToolButton(QStringLiteral("Save"))->click();
    };
    window->ToolButton(QStringLiteral("New"))->click();
    // Auditor sorts before Clerk, so the new role takes row 0. The grid's recordset is on it as
    // well, which shows that the position follows the saved role and not the old row number.
    EXPECT_EQ(columnTexts(*window->grdRoles(), 2), (QStringList{QStringLiteral("Auditor"), QStringLiteral("Clerk")}));
    EXPECT_EQ(window->Roles().rstData().Value(QStringLiteral("Role")).toString(), QStringLiteral("Auditor"))
        << "the grid stands on the role just saved";
    EXPECT_TRUE(prompts.empty());
}

// Starts from three grants, adds one and takes one away, so the saved set has the same size but
// different members. A save that only added rows would leave the removed grant behind and fail the
// comparison.
TEST_P(SecurityScreensTest, ARoleSavesItsFunctionsInPlaceOfTheOldGrants)
{
    const int clerk = book->Role().Name("Clerk").Description("Counter").Grants({kAddWagers, 3, kReporting}).Add();
    frmRoleMaint window(db());
    window.show();
    window.GetRole(clerk);
    EXPECT_EQ(window.windowTitle(), QStringLiteral("User Role Maintenance"));
    EXPECT_EQ(window.StatusPrompt(), QStringLiteral("Update role information."));
    EXPECT_EQ(window.lstSelected()->count(), 3);
    const QString first = window.lstSelected()->item(0)->text();

    // ">" moves the highlighted function to the end; the one before it is highlighted next.
    window.lstAvailable()->setCurrentRow(1);
    const QString moved = window.lstAvailable()->currentItem()->text();
    window.MoveButton(QStringLiteral(">"))->click();
    // Three functions held rows 0 to 2, so the moved one lands on row 3. On the other side the
    // highlight goes from row 1 to row 0, and the description box follows it.
    EXPECT_EQ(window.lstSelected()->item(3)->text(), moved);
    EXPECT_EQ(window.lstAvailable()->currentRow(), 0);
    EXPECT_TRUE(window.FunctionDescription()->toPlainText().startsWith(window.lstAvailable()->item(0)->text() + u':'));
    window.lstSelected()->setCurrentRow(0);
    window.MoveButton(QStringLiteral("<"))->click();
    // Moving back also appends: the function goes to the end of the available list, not to its
    // earlier place.
    EXPECT_EQ(items(window.lstAvailable()).last(), first);

    const QList<qint32> selected = window.GetSelectedFunctionIDs();
    // Three granted, one added, one removed: three again.
    ASSERT_EQ(selected.size(), 3);
    window.ToolButton(QStringLiteral("Save"))->click();
    QList<int> expected(selected.begin(), selected.end());
    // The window gives the IDs in list order, while grants() reads them in ascending order.
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(grants(clerk), expected);
    EXPECT_TRUE(prompts.empty());

    // A name another role has in other letter case is refused and nothing is written.
    book->Role().Name("Desk").Add();
    window.txtData(0)->setText(QStringLiteral("DESK"));
    QTest::keyClick(window.txtData(0), Qt::Key_S, Qt::ControlModifier);
    ASSERT_FALSE(prompts.empty());
    EXPECT_EQ(prompts.last().title, QStringLiteral("Problem Saving Role Information"));
    EXPECT_TRUE(prompts.last().text.contains(QStringLiteral("   * Role already exists\r\n")));
    // Read from the table, because the box still shows the refused "DESK".
    EXPECT_EQ(scalar(QStringLiteral("SELECT Role FROM Role WHERE RoleID = ?"), {clerk}).toString(),
              QStringLiteral("Clerk"));
    // The typed name is saved by the toolbar too, without leaving the box.
    window.txtData(0)->setText(QStringLiteral("Counter clerk"));
    // click() from code does not move the focus, so the name box never loses it. The save must
    // take the text straight from the box.
    window.ToolButton(QStringLiteral("Save"))->click();
    EXPECT_EQ(scalar(QStringLiteral("SELECT Role FROM Role WHERE RoleID = ?"), {clerk}).toString(),
              QStringLiteral("Counter clerk"));
}

TEST_P(SecurityScreensTest, AllFunctionsMoveInListOrderAndMovingThemIsAChange)
{
    const int clerk = book->Role().Name("Clerk").Grants({kReporting}).Add();
    frmRoleMaint window(db());
    window.show();
    window.GetRole(clerk);
    const QStringList available = items(window.lstAvailable());
    const QStringList granted = items(window.lstSelected());
    window.MoveButton(QStringLiteral(">>"))->click();
    EXPECT_TRUE(items(window.lstAvailable()).isEmpty());
    // Functions already granted keep their place at the top and the available ones follow in their
    // order.
    EXPECT_EQ(items(window.lstSelected()), granted + available);
    window.MoveButton(QStringLiteral("<<"))->click();
    // The emptied list takes over the order of the other one, so the granted function is now
    // first: moving everything there and back does not restore the first order. Nothing is
    // highlighted afterwards, so the description is empty.
    EXPECT_EQ(items(window.lstAvailable()), granted + available);
    EXPECT_TRUE(window.FunctionDescription()->toPlainText().isEmpty());

    // Closing asks; No keeps the old grants.
    prompts.Answer(MsgBox::No);
    // No function is selected now, while the table still grants one. That difference is enough to
    // make closing ask.
    window.close();
    ASSERT_EQ(prompts.prompts().size(), 1);
    EXPECT_EQ(prompts.last().title, QStringLiteral("Role Information Changed"));
    EXPECT_EQ(prompts.last().text, QStringLiteral("The role information has changed.\r\n\r\nDo you want to save your changes?"));
    EXPECT_EQ(grants(clerk), QList<int>{kReporting});

    // Yes saves them.
    prompts.clear();
    // A second window reads the grants afresh. As No wrote nothing, the one function is back on
    // row 0 and can be taken away.
    frmRoleMaint again(db());
    again.show();
    again.GetRole(clerk);
    again.lstSelected()->setCurrentRow(0);
    again.MoveButton(QStringLiteral("<"))->click();
    prompts.Answer(MsgBox::Yes);
    again.close();
    EXPECT_FALSE(again.isVisible());
    EXPECT_TRUE(grants(clerk).isEmpty());
}

// Follows one window from adding a role, through a refused and an accepted save, to deleting it,
// and checks that its commands and status text change from adding to updating once the role is
// stored.
TEST_P(SecurityScreensTest, ANewRoleThenItsDeleteClosesWithoutTheQuestion)
{
    book->User().Login("ann").Add();
    frmRoleMaint window(db());
    qint32 saved = 0;
    int deleted = 0;
    window.SetOnRoleSaved([&saved](qint32 id) { saved = id; });
    window.SetOnRoleDeleted([&deleted] { ++deleted; });
    window.show();
    window.AddRole();
    EXPECT_FALSE(window.ToolButton(QStringLiteral("Delete"))->isEnabled());
    EXPECT_FALSE(window.ToolButton(QStringLiteral("New"))->isEnabled());
    EXPECT_EQ(window.StatusPrompt(), QStringLiteral("Add new role."));
    window.ToolButton(QStringLiteral("Undo"))->click();
    EXPECT_EQ(prompts.last().text, QStringLiteral("Nothing to undo."));
    // The name box is still empty, so the save is refused with a message and the window stays in
    // its adding state.
    window.ToolButton(QStringLiteral("Save"))->click();
    EXPECT_EQ(prompts.last().title, QStringLiteral("Problem Saving Role Information")) << "a role needs its name";

    prompts.clear();
    window.txtData(0)->setText(QStringLiteral("Night desk"));
    window.lstAvailable()->setCurrentRow(0);
    window.cmdSelect_Click();
    // Enter in the name box saves. The callback then delivers the new role's ID, which the queries
    // below need, so the test stops if none came.
    QTest::keyClick(window.txtData(0), Qt::Key_Return);
    ASSERT_GT(saved, 0);
    EXPECT_EQ(window.RoleID(), saved);
    EXPECT_EQ(grants(saved).size(), 1);
    EXPECT_TRUE(window.ToolButton(QStringLiteral("Delete"))->isEnabled());
    EXPECT_EQ(window.StatusPrompt(), QStringLiteral("Update role information."));
    // Puts ann in the new role, so that deleting the role has to delete her as well; the last
    // check expects an empty user table.
    run(QStringLiteral("UPDATE \"user\" SET RoleID = ?"), {saved});

    // Leaves an unsaved change on purpose: closing would normally ask about it, but after the
    // delete there is no role left to save.
    window.txtDescription()->setPlainText(QStringLiteral("typed, not saved"));
    prompts.Answer(MsgBox::Yes);
    QTest::keyClick(window.txtDescription(), Qt::Key_D, Qt::ControlModifier);
    EXPECT_FALSE(window.isVisible());
    ASSERT_EQ(prompts.prompts().size(), 1) << "the delete's question alone";
    EXPECT_EQ(deleted, 1);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM Role WHERE RoleID = ?"), {saved}).toInt(), 0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM \"user\"")).toInt(), 0);
}

// The description runs over several lines: Enter saves as everywhere on the screen, and still
// starts a new line there.
TEST_P(SecurityScreensTest, TheRoleDescriptionTakesNewLinesAndEnterStillSaves)
{
    const int clerk = book->Role().Name("Clerk").Description("Counter").Add();
    frmRoleMaint window(db());
    window.show();
    window.GetRole(clerk);
    QPlainTextEdit *description = window.txtDescription();
    EXPECT_EQ(description->toPlainText(), QStringLiteral("Counter"));
    // Queries the table at each call, so every comparison sees what the latest save wrote, not
    // what the box holds.
    const auto stored = [this, clerk] {
        return scalar(QStringLiteral("SELECT Description FROM Role WHERE RoleID = ?"), {clerk}).toString();
    };
    description->setFocus();
    // The caret goes behind "Counter", so the typed " desk" is appended.
    description->moveCursor(QTextCursor::End);
    QTest::keyClicks(description, " desk");
    QTest::keyClick(description, Qt::Key_Return);
    // The save comes before the line break is inserted: the table has "Counter desk" and the box
    // "Counter desk\n". The break is stored with the next save.
    EXPECT_EQ(stored(), QStringLiteral("Counter desk"));
    EXPECT_EQ(description->toPlainText(), QStringLiteral("Counter desk\n"));
    QTest::keyClicks(description, "Nights only");
    window.ToolButton(QStringLiteral("Save"))->click();
    EXPECT_EQ(stored(), QStringLiteral("Counter desk\nNights only"));
    EXPECT_TRUE(prompts.empty());
}

TEST_P(SecurityScreensTest, SettingsShowTheirDefaultsOnAnEmptyTable)
{
    // Starts with no stored settings at all, so each value checked below is the screen's own
    // default.
    run(QStringLiteral("DELETE FROM AppConfig"));
    frmINISettings window(db());
    window.show();
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Advanced Settings"));
    EXPECT_TRUE(prompts.empty());
    EXPECT_TRUE(window.txtAutoRefresh->text().isEmpty());
    EXPECT_FALSE(window.chkAutoInactivate->isChecked());
    EXPECT_TRUE(window.txtAutoInactivateDelay->text().isEmpty());
    EXPECT_EQ(window.cboRoundLines->currentIndex(), 0);
    EXPECT_TRUE(window.chkAutoCopyOnLoad->isChecked());
    EXPECT_FALSE(window.chkCopyPicks->isChecked());
    EXPECT_TRUE(window.chkPlayerAutoComplete->isChecked());
    EXPECT_FALSE(window.chkOnlyTodaysGames->isChecked());
    EXPECT_TRUE(window.chkCombineMultiStraight->isChecked());
    EXPECT_EQ(window.txtDaysToShow->text(), QStringLiteral("3"));
    EXPECT_TRUE(window.txtCorbaltCode->text().isEmpty());
    EXPECT_TRUE(window.txtCorbaltName->text().isEmpty());
    // This row belongs to book KT, and the code is empty here. isVisibleTo asks about the widget's
    // own state within the window.
    EXPECT_FALSE(window.chkAutoInactivate->isVisibleTo(&window));

    // The number boxes take digits only, typed or pasted, up to their length.
    window.txtDaysToShow->clear();
    // The x is refused, 1 is taken, and 2 is over the box's length of one.
    QTest::keyClicks(window.txtDaysToShow, QStringLiteral("x12"));
    EXPECT_EQ(window.txtDaysToShow->text(), QStringLiteral("1"));
    QTest::keyClick(window.txtDaysToShow, Qt::Key_Backspace);
    EXPECT_TRUE(window.txtDaysToShow->text().isEmpty());
    // Pasted text is taken whole or not at all: "4a" leaves the box empty and does not shorten to
    // "4".
    QApplication::clipboard()->setText(QStringLiteral("4a"));
    window.txtAutoRefresh->paste();
    EXPECT_TRUE(window.txtAutoRefresh->text().isEmpty());
    QApplication::clipboard()->setText(QStringLiteral("45"));
    window.txtAutoRefresh->paste();
    EXPECT_EQ(window.txtAutoRefresh->text(), QStringLiteral("45"));
}

// Opens the screen several times in a row, each in its own block, so every window is gone before
// the next one reads what was saved.
TEST_P(SecurityScreensTest, SettingsSaveEveryKeyAsItsRuleSays)
{
    run(QStringLiteral("DELETE FROM AppConfig"));
    {
        frmINISettings window(db());
        window.show();
        // Saved as "KT": the trailing space is dropped and the letters are raised. The later
        // windows rely on this code to show the in-progress row.
        window.txtCorbaltCode->setText(QStringLiteral("kt "));
        window.txtCorbaltName->setText(QStringLiteral("Corner Book"));
        window.chkAutoCopyOnLoad->setChecked(false);
        window.cboRoundLines->setCurrentIndex(2);
        window.txtDaysToShow->setText(QStringLiteral("5"));
        window.cmdOK_Click();
        EXPECT_FALSE(window.isVisible());
    }
    // One object serves the whole test. It is asked again after later saves and must return the
    // new values.
    CAppConfig config;
    config.SetActiveConnection(db());
    EXPECT_EQ(config.GetValue(QStringLiteral("CorbaltCode")), QStringLiteral("KT"));
    EXPECT_EQ(config.GetValue(QStringLiteral("CorbaltName")), QStringLiteral("Corner Book"));
    EXPECT_EQ(config.GetValue(QStringLiteral("AutoCopy")), QStringLiteral("0"));
    EXPECT_EQ(config.GetValue(QStringLiteral("RoundingOption")), QStringLiteral("Down"));
    EXPECT_EQ(config.GetValue(QStringLiteral("DaysToShow")), QStringLiteral("5"));
    EXPECT_EQ(config.GetValue(QStringLiteral("AutoInactivateInProgressGames")), QStringLiteral("0"));
    // OK writes a row for every setting, including those not touched and those in the hidden row,
    // so the empty table ends with 12.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM AppConfig")).toInt(), 12);

    {
        // Book KT shows the in-progress row; ticking it and a delay saves both.
        frmINISettings window(db());
        window.show();
        EXPECT_TRUE(window.chkAutoInactivate->isVisibleTo(&window));
        EXPECT_TRUE(window.txtAutoInactivateDelay->isVisibleTo(&window));
        EXPECT_EQ(window.cboRoundLines->currentText(), QStringLiteral("Down"));
        window.chkAutoInactivate->setChecked(true);
        window.txtAutoInactivateDelay->setText(QStringLiteral("15"));
        window.cmdOK_Click();
    }
    EXPECT_EQ(config.GetValue(QStringLiteral("AutoInactivateDelayMin")), QStringLiteral("15"));
    {
        // Unticked: "0", and the delay box, emptied at opening, saved empty.
        frmINISettings window(db());
        window.show();
        EXPECT_EQ(window.txtAutoInactivateDelay->text(), QStringLiteral("15"));
        window.chkAutoInactivate->setChecked(false);
        window.cmdOK_Click();
    }
    EXPECT_EQ(config.GetValue(QStringLiteral("AutoInactivateInProgressGames")), QStringLiteral("0"));
    // Unticking does not empty the delay box, so 15 is still stored after this save. Clearing it
    // takes one more opening.
    EXPECT_EQ(scalar(QStringLiteral("SELECT \"value\" FROM AppConfig WHERE \"key\" = 'AutoInactivateDelayMin'")).toString(),
              QStringLiteral("15"));
    {
        // The constructor fills the boxes, so the window need not be shown. With the tick stored
        // as "0" it leaves the delay empty, and OK then saves that over the 15.
        frmINISettings window(db());
        EXPECT_TRUE(window.txtAutoInactivateDelay->text().isEmpty());
        window.cmdOK_Click();
    }
    EXPECT_TRUE(Variant::Text(scalar(QStringLiteral("SELECT \"value\" FROM AppConfig WHERE \"key\" = 'AutoInactivateDelayMin'")))
                    .isEmpty());
    {
        // Cancel writes nothing.
        frmINISettings window(db());
        window.show();
        window.txtCorbaltName->setText(QStringLiteral("Other"));
        // Takes the dialog's cancel path with a changed name in the box, which must not reach the
        // table.
        window.reject();
    }
    EXPECT_EQ(config.GetValue(QStringLiteral("CorbaltName")), QStringLiteral("Corner Book"));
    EXPECT_TRUE(prompts.empty());
}

TEST_P(SecurityScreensTest, SettingsAreWrittenAllOrNone)
{
    run(QStringLiteral("DELETE FROM AppConfig"));
    // A key held twice in other letter case makes its save refuse: the keys before it go back.
    run(QStringLiteral("INSERT INTO AppConfig (\"key\", \"value\") VALUES ('daystoshow', '4')"));
    // The table holds one row under "daystoshow", which clashes with the screen's own key
    // "DaysToShow" when that is saved.
    frmINISettings window(db());
    window.show();
    window.txtCorbaltName->setText(QStringLiteral("Changed"));
    window.cmdOK_Click();
    ASSERT_FALSE(prompts.empty());
    EXPECT_TRUE(prompts.last().text.startsWith(QStringLiteral("Error Saving Values: ")));
    EXPECT_TRUE(window.isVisible());
    // Just the row inserted above is left. Had the keys saved before the failure stayed, the count
    // would be higher. The window remains open, so the typed values are not lost.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM AppConfig")).toInt(), 1);
}

// TEST_P only defines the tests; this line creates them for the back-ends, and without it none of
// the bodies above would run.
CORBALT_INSTANTIATE_BACKENDS(SecurityScreensTest);

} // namespace
