// The player list: its rows and colours, the filter row, heading sorts and the deletes, on both
// back-ends.

#include "app/players/frmPlayers.h"
#include "business/accounts/CPlayer.h"
#include "common/PromptService.h"
#include "platform/grid/DataGrid.h"
#include "platform/grid/GridExport.h"
#include "platform/recordset/Command.h"
#include "testing/DbFixture.h"
#include "testing/PromptRecorder.h"
#include "testing/SmallBook.h"
#include "testing/TestSupport.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QLabel>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <QToolButton>

using namespace Corbalt;
using namespace Corbalt::Testing;
using Players::frmPlayers;

namespace {

// Drives a real player list window against a seeded database and checks the grid, the status
// panels, the recorded prompts and the rows left in the tables. A test seeds its players first,
// then opens the window, since opening loads the grid, and sets the answer to a question before
// the call that asks it. Permissions and the delete callback lead back into fixture fields, so a
// test can change the rights or count deletes while the window is open. Grid columns are counted
// with the two hidden ones, 0 and 1, so Alias is 2 and Phone, four headings later, is 6.
constexpr int kAliasColumn = 2, kFirstNameColumn = 3, kLastNameColumn = 4, kPhoneColumn = 6;

// GoogleTest builds a new fixture object for each test and back-end, so the counters, rights and
// prompts start fresh. The window's callbacks hold this object's address, so a window must go
// before the fixture does; the tests keep it in a local variable.
class PlayerListTest : public BackendTest
{
protected:
    // Binds the values to the ? marks in order. A NULL or a text that is no number also reads as 0
    // through toInt, so the checks for 0 here use COUNT(*).
    int scalar(const QString &sql, const QVariantList &values = {})
    {
        return Platform::Command(db()).ExecuteScalar(sql, values).toInt();
    }
    // Sets the callbacks before loading, then loads and shows. Rows added to the database after
    // this call are not on the list until the window loads again.
    std::unique_ptr<frmPlayers> openList()
    {
        auto window = std::make_unique<frmPlayers>(db());
        window->SetOnRecordsDeleted([this] { ++deletes; });
        // Reads the rights at the time of the question, not at opening, so a test may change them
        // on an open window. The whole name has to match an entry.
        window->SetPermissions([this](const QString &functions) { return rights.contains(functions); });
        window->LoadGrid();
        window->show();
        return window;
    }
    // Takes the rows in the order the grid's model gives them, so one comparison covers both the
    // filter and the sort.
    static QStringList aliases(const frmPlayers &window)
    {
        QStringList texts;
        const Platform::DataGrid *grid = window.grdSearch();
        for (int row = 0; row < grid->RowCount(); ++row)
            texts << grid->model()->index(row, kAliasColumn).data().toString();
        return texts;
    }
    // Sends real key presses to the cell named "filter" plus the column, such as filter4 for the
    // last name, so the window filters by its own handling and the test need not call
    // FilterChange.
    static void typeFilter(frmPlayers &window, int column, const QString &text)
    {
        auto *cell = window.grdSearch()->findChild<QLineEdit *>(QStringLiteral("filter%1").arg(column));
        // ASSERT_NE returns from this helper alone, not from the test that called it.
        ASSERT_NE(cell, nullptr);
        // Key presses are added to what the cell holds, so a second filter on the same column
        // would otherwise be appended to the first.
        cell->clear();
        QTest::keyClicks(cell, text);
    }
    // Adds the players out of alias order, so a sorted list can't come from insertion order by
    // chance. Two last names begin with Smith, one holds an apostrophe, and one player is
    // inactive.
    void threePlayers()
    {
        smith = book().Player().Alias("Smith, J").Name("John", "Smith").Add();
        obrien = book().Player().Alias("Paddy").Name("Patrick", "O'Brien").Inactive().Add();
        book().Player().Alias("Annie").Name("Ann", "Smithers").Add();
    }

    // Records the messages the window raises and gives the answer set beforehand, so no message
    // box waits for a user.
    PromptRecorder prompts;
    // The one right granted at the start; a test clears or extends the list.
    QStringList rights{QStringLiteral("Delete Wagers")};
    // Counts the window's reports of a finished delete; a refused or declined delete must leave it
    // at 0.
    int deletes = 0;
    // The PlayerIDs that threePlayers stores; they stay 0 in a test that doesn't call it.
    int smith = 0, obrien = 0;
};

TEST_P(PlayerListTest, ListsEveryPlayerByAliasWithInactiveInRed)
{
    threePlayers();
    auto window = openList();
    const Platform::DataGrid *grid = window->grdSearch();
    EXPECT_EQ(aliases(*window), (QStringList{"Annie", "Paddy", "Smith, J"}));
    EXPECT_FALSE(grid->ColumnVisible(0));
    EXPECT_FALSE(grid->ColumnVisible(1));
    EXPECT_EQ(grid->ColumnCaption(kFirstNameColumn), "First Name");
    // Row 1 is Paddy, the inactive player, in alias order.
    EXPECT_EQ(grid->model()->index(1, kAliasColumn).data(Qt::ForegroundRole).value<QBrush>().color(),
              QColor(255, 0, 0));
    // A role without a brush would also read as black here, since a default QBrush is black.
    EXPECT_EQ(grid->model()->index(0, kAliasColumn).data(Qt::ForegroundRole).value<QBrush>().color(),
              QColor(Qt::black));
    EXPECT_EQ(window->PanelText("PlayerCount"), "Total Players: 3");
    EXPECT_EQ(window->PanelText("Prompt"), "Add or edit a player.");
    EXPECT_TRUE(window->ToolButton("Delete")->isEnabled());
    EXPECT_FALSE(window->lblNoPlayers()->isVisible());
}

TEST_P(PlayerListTest, NoPlayersSaysSoAndDeleteIsOff)
{
    auto window = openList();
    EXPECT_TRUE(window->lblNoPlayers()->isVisible());
    // The label takes the grid's place: one is visible exactly when the other is not.
    EXPECT_FALSE(window->grdSearch()->isVisible());
    EXPECT_FALSE(window->ToolButton("Delete")->isEnabled());
    EXPECT_FALSE(window->ToolButton("Edit")->isEnabled());
    EXPECT_EQ(window->PanelText("Prompt"), "Add new a player by clicking on the 'Add' button on the toolbar.");
    EXPECT_EQ(window->PanelText("PlayerCount"), "Total Players: 0");
    // Ctrl+D does nothing while its button is off.
    QTest::keyClick(window.get(), Qt::Key_D, Qt::ControlModifier);
    // An empty record shows that the shortcut stopped before the delete's question.
    EXPECT_TRUE(prompts.empty());
}

TEST_P(PlayerListTest, FilterCellsMatchBeginningsJoinedWithAnd)
{
    threePlayers();
    auto window = openList();
    // Lower case has to find O'Brien, and the apostrophe has to count as part of the text, on both
    // back-ends.
    typeFilter(*window, kLastNameColumn, "o'b");
    EXPECT_EQ(aliases(*window), QStringList{"Paddy"});
    // Replaces "o'b" and finds both Smith and Smithers, since a match on the beginning is enough.
    typeFilter(*window, kLastNameColumn, "Smith");
    EXPECT_EQ(aliases(*window), (QStringList{"Annie", "Smith, J"}));
    // The last name filter still stands: John Smith passes both, while Ann Smithers fails on the
    // first name.
    typeFilter(*window, kFirstNameColumn, "J");
    EXPECT_EQ(aliases(*window), QStringList{"Smith, J"});
    // The panel counts the rows shown, 1 here, not the 3 players stored.
    EXPECT_EQ(window->PanelText("PlayerCount"), "Total Players: 1");
    // No match: every player again, the text kept.
    typeFilter(*window, kFirstNameColumn, "Zed");
    // Three rows, not two: the last name cell still says "Smith", so a filter without a match is
    // dropped as a whole rather than cell by cell.
    EXPECT_EQ(window->grdSearch()->RowCount(), 3);
    EXPECT_EQ(window->grdSearch()->FilterText(kFirstNameColumn), "Zed");
    EXPECT_TRUE(prompts.empty());
}

TEST_P(PlayerListTest, LettersInTheNumberColumnAreRefusedAndClearTheFilters)
{
    threePlayers();
    auto window = openList();
    // Gives the refusal below a working filter to clear; without it the later count of 3 would
    // prove nothing.
    typeFilter(*window, kAliasColumn, "S");
    ASSERT_EQ(window->grdSearch()->RowCount(), 1);
    // Column 0 is hidden, so its text is set directly and FilterChange is called by hand. The text
    // begins with a digit, yet it must be refused as a whole because it isn't a whole number.
    window->grdSearch()->SetFilterText(0, "1 OR 1=1");
    window->FilterChange();
    ASSERT_EQ(prompts.prompts().size(), 1);
    EXPECT_EQ(prompts.last().text, "Filter not supported at this time.");
    EXPECT_EQ(prompts.last().title, "Unsupported Function");
    // The "S" filter had left one row; three rows and an empty alias cell show that the refusal
    // cleared the other filter too.
    EXPECT_EQ(window->grdSearch()->RowCount(), 3);
    EXPECT_EQ(window->grdSearch()->FilterText(kAliasColumn), QString());
    // A whole number is taken.
    window->grdSearch()->SetFilterText(0, QString::number(smith));
    window->FilterChange();
    // The earlier refusal left the other cells empty, so the PlayerID alone picks this row.
    EXPECT_EQ(aliases(*window), QStringList{"Smith, J"});
}

TEST_P(PlayerListTest, HeadingClicksTurnOnThePreviousSortText)
{
    threePlayers();
    auto window = openList();
    // The first click sorts ascending and leaves "[Alias] Asc" as the text that the next click
    // turns on, whichever column it is on.
    window->HeadClick(kAliasColumn);
    EXPECT_EQ(window->Player().rstData().Sort(), "[Alias] Asc");
    EXPECT_EQ(aliases(*window), (QStringList{"Annie", "Paddy", "Smith, J"}));
    // After an ascending sort, another column sorts descending.
    window->HeadClick(kLastNameColumn);
    EXPECT_EQ(window->Player().rstData().Sort(), "[Last Name] Desc");
    // Descending by last name gives Smithers, Smith, O'Brien.
    EXPECT_EQ(aliases(*window), (QStringList{"Annie", "Smith, J", "Paddy"}));
}

TEST_P(PlayerListTest, DeletingAPlayerTakesHisWagersPicksAndPaymentsAndKeepsTheFilter)
{
    threePlayers();
    const int game = book().Game().Teams("Dallas", "Miami").Add();
    book().Line().Game(game).Spread("-3.5").Add();
    // Both players bet on the same game, so the counts after the delete show that smith's rows
    // went and obrien's stayed.
    book().Wager().Player(smith).Amount("110").Pick(game).Spread(Side::Away).Add();
    book().Wager().Player(obrien).Amount("55").Pick(game).Spread(Side::Home).Add();
    Platform::Command(db()).Execute(
        "INSERT INTO PaymentHistory (PlayerID, Recipient, PaymentAmt) VALUES (?, 'Player', 10)", QVariantList{smith});
    // One pick for each wager; the delete must take this from 2 to 1.
    ASSERT_EQ(scalar("SELECT COUNT(*) FROM Picks"), 2);
    auto window = openList();
    typeFilter(*window, kLastNameColumn, "Smith");
    // The first click sorts by alias ascending and the second turns it to descending, which puts
    // "Smith, J" above "Annie".
    window->HeadClick(kAliasColumn);
    window->HeadClick(kAliasColumn);
    window->grdSearch()->SetBookmark(1); // "Smith, J" first in descending order
    // Stops the test here if another row is current, as the delete would then take the wrong
    // player and the later checks would mislead.
    ASSERT_EQ(window->CurrentPlayerID(), smith);

    // The answer has to be set first, because the question is asked and answered inside the delete
    // call.
    prompts.Answer(MsgBox::Yes);
    window->DeleteSelectedPlayer();
    EXPECT_EQ(prompts.last().text, "Are you sure you want to delete this player?\r\n\r\n"
                                   "Note: This will also delete all wagers made by this player.\r\n\r\n"
                                   "This deletes the player with 1 wager, the payment history (1 cash payment). "
                                   "The player's balance due is 0.00.");
    EXPECT_EQ(prompts.last().title, "Warning");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM Player WHERE PlayerID = ?", {smith}), 0);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM Wager WHERE PlayerID = ?", {smith}), 0);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM PaymentHistory WHERE PlayerID = ?", {smith}), 0);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM Picks"), 1);
    // The other player's wager on the same game must survive.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM Wager WHERE PlayerID = ?", {obrien}), 1);
    EXPECT_EQ(deletes, 1);
    // The list kept its filter and order.
    EXPECT_EQ(aliases(*window), QStringList{"Annie"});
    // One row is left, so the list can't show its order; the sort text has to be checked instead.
    EXPECT_EQ(window->Player().rstData().Sort(), "[Alias] Desc");
}

// Between the question and Yes another computer logs a payment of the player's: Delete Player and
// Delete Wagers refuse, say what changed, and delete nothing.
TEST_P(PlayerListTest, APaymentLoggedWhileTheQuestionStoodRefusesTheDelete)
{
    threePlayers();
    // Gives Delete Wagers something to delete, so its refusal comes from the payment and not from
    // an empty set.
    book().Wager().Player(smith).Amount("110").Lost().Add();
    const Platform::Connection other = otherConnection();
    // Writes through the second connection, as another computer would. The commit comes before Yes
    // is given, so the payment is already stored when the delete goes on.
    const auto logPayment = [&] {
        CPlayer payments;
        payments.SetActiveConnection(other);
        BookWrite write(other, QStringLiteral("Payment"), WriteGuard::ReadMark(other));
        payments.AddPaymentHistory(smith, QStringLiteral("Manager"), Money("50"), QDateTime(book().Day(), QTime(9, 0)));
        write.Commit();
    };
    auto window = openList();
    // Both deletes run against the same player: the first refusal has to leave him and his wager
    // in place for the second pass.
    for (const bool withPlayer : {true, false}) {
        SCOPED_TRACE(withPlayer ? "Delete Player" : "Delete Wagers");
        window->ShowPlayer(smith);
        ASSERT_EQ(window->CurrentPlayerID(), smith);
        // Counted afresh on each pass, because the payment logged in the first one stays: the
        // passes expect 1 and then 2 rows.
        const int payments = scalar("SELECT COUNT(*) FROM PaymentHistory WHERE PlayerID = ?", {smith});
        // Runs logPayment while the question is up and then answers Yes, which puts the change
        // between what the user was told and the delete itself.
        prompts.AnswerAfter(logPayment, MsgBox::Yes);
        if (withPlayer)
            window->DeleteSelectedPlayer();
        else
            window->DeleteSelectedPlayerWagers();
        EXPECT_TRUE(prompts.last().text.contains("a payment was added")) << prompts.last().text.toStdString();
        EXPECT_TRUE(prompts.last().text.contains("Nothing was deleted")) << prompts.last().text.toStdString();
        // A refusal, titled by the delete, not an error's number.
        EXPECT_EQ(prompts.last().title, withPlayer ? QStringLiteral("Delete Player") : QStringLiteral("Delete Player Wagers"));
        EXPECT_EQ(scalar("SELECT COUNT(*) FROM Player WHERE PlayerID = ?", {smith}), 1);
        EXPECT_EQ(scalar("SELECT COUNT(*) FROM Wager WHERE PlayerID = ?", {smith}), 1);
        EXPECT_EQ(scalar("SELECT COUNT(*) FROM PaymentHistory WHERE PlayerID = ?", {smith}), payments + 1);
        EXPECT_EQ(deletes, 0);
    }
}

TEST_P(PlayerListTest, NoOnTheQuestionDeletesNothing)
{
    threePlayers();
    auto window = openList();
    prompts.Answer(MsgBox::No);
    window->DeleteSelectedPlayer();
    // No row was chosen first, so the whole table is counted rather than one player.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM Player"), 3);
    EXPECT_EQ(deletes, 0);
}

TEST_P(PlayerListTest, WagersNeedTheDeleteWagersRight)
{
    threePlayers();
    const int game = book().Game().Teams("Dallas", "Miami").Add();
    book().Line().Game(game).Spread("-3.5").Add();
    book().Wager().Player(smith).Amount("110").Pick(game).Spread(Side::Away).Add();
    // The permission check now finds no right at all. Smith has a wager, so this blocks deleting
    // the player as well as deleting his wagers.
    rights.clear();
    auto window = openList();
    window->ShowPlayer(smith);
    ASSERT_EQ(window->CurrentPlayerID(), smith);
    // Yes stands ready, so if the delete went as far as its question it would go through; the
    // title checked below shows that it was stopped for the missing right.
    prompts.Answer(MsgBox::Yes);
    window->DeleteSelectedPlayerWagers();
    EXPECT_EQ(prompts.last().title, "Access Denied");
    prompts.Answer(MsgBox::Yes);
    window->DeleteSelectedPlayer();
    EXPECT_EQ(prompts.last().title, "Access Denied");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM Wager WHERE PlayerID = ?", {smith}), 1);
    EXPECT_EQ(deletes, 0);
    // A player without wagers needs no such right.
    window->ShowPlayer(obrien);
    // The rights are still empty here, so this delete succeeds just because obrien has no wagers.
    prompts.Answer(MsgBox::Yes);
    window->DeleteSelectedPlayer();
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM Player WHERE PlayerID = ?", {obrien}), 0);

    // With the right, the wagers go and the player stays.
    rights << QStringLiteral("Delete Wagers");
    // Chooses smith again, as the last delete removed the row that was current.
    window->ShowPlayer(smith);
    prompts.Answer(MsgBox::Yes);
    window->DeleteSelectedPlayerWagers();
    // Compares the beginning alone, since an account of what will be deleted follows it.
    EXPECT_TRUE(prompts.last().text.startsWith("Are you sure you want to delete all the wagers for this player?"));
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM Wager WHERE PlayerID = ?", {smith}), 0);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM Player WHERE PlayerID = ?", {smith}), 1);
}

TEST_P(PlayerListTest, ExportsTheShownRowsAsTheyRead)
{
    // Alias and notes bring a comma, double quotes and a line break, the characters the delimited
    // formats have to treat specially.
    book().Player().Alias("Smith, J").Name("John", "Smith").Phone("555-1").Notes("Pays \"late\"\non Fridays").Add();
    // Brings markup for the HTML export and a tab for the tab-delimited one; its email, fax and
    // notes stay empty.
    book().Player().Alias("<b>Bold</b>").Name("Bo", "Tab\tby").Phone("555-2").Add();
    book().Player().Alias("Zed").Name("Zed", "Filtered").Phone("777").Add();
    auto window = openList();
    // The rows shown, in their order: Zed filtered out, then descending by alias.
    typeFilter(*window, kPhoneColumn, "555");
    window->HeadClick(kAliasColumn);
    window->HeadClick(kAliasColumn);
    ASSERT_EQ(window->grdSearch()->RowCount(), 2);

    QTemporaryDir dir;
    // Uses EXPECT_TRUE because a GoogleTest ASSERT can't be used in a function that returns a
    // value.
    const auto readBack = [&dir](const QString &name) {
        QFile file(dir.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return QString::fromUtf8(file.readAll());
    };
    Platform::ExportGrid(*window->grdSearch(), dir.filePath("p.csv"), Platform::GridExportFormat::CommaDelimited);
    // Records end in CR LF, while the line break inside the notes is a bare LF, so this split
    // keeps the notes in one piece.
    const QStringList csv = readBack("p.csv").split("\r\n");
    // The two hidden columns are left out of the file.
    EXPECT_EQ(csv.at(0), "Alias,First Name,Last Name,Email,Phone,Fax,Notes");
    // Fields with a comma, a quote or a line break are put in quotes and their inner quotes
    // doubled; John stays bare, and the empty email and fax still keep their commas.
    EXPECT_EQ(csv.at(1), "\"Smith, J\",John,Smith,,555-1,,\"Pays \"\"late\"\"\non Fridays\"");
    EXPECT_EQ(csv.at(2), "<b>Bold</b>,Bo,Tab\tby,,555-2,,");
    EXPECT_EQ(csv.size(), 4); // the headings, two rows and the last line's end

    Platform::ExportGrid(*window->grdSearch(), dir.filePath("p.txt"), Platform::GridExportFormat::TabDelimited);
    const QStringList tab = readBack("p.txt").split("\r\n");
    // Quotes go out unchanged here; a line break or tab inside a value becomes a space, so it
    // can't start a new row or column.
    EXPECT_EQ(tab.at(1), "Smith, J\tJohn\tSmith\t\t555-1\t\tPays \"late\" on Fridays");
    EXPECT_EQ(tab.at(2), "<b>Bold</b>\tBo\tTab by\t\t555-2\t\t");

    Platform::ExportGrid(*window->grdSearch(), dir.filePath("p.htm"), Platform::GridExportFormat::Html);
    const QString html = readBack("p.htm");
    EXPECT_TRUE(html.contains("<tr><th>Alias</th><th>First Name</th>"));
    EXPECT_TRUE(html.contains("<td>&lt;b&gt;Bold&lt;/b&gt;</td>"));
    // The alias's own tag must not come through as markup; the <br> that stands for a line break
    // doesn't match this text.
    EXPECT_FALSE(html.contains("<b>"));
    EXPECT_TRUE(html.contains("<td>Pays &quot;late&quot;<br>on Fridays</td>"));

    // A folder that is not there: an error, no file.
    EXPECT_THROW(Platform::ExportGrid(*window->grdSearch(), dir.filePath("none/p.csv"),
                                      Platform::GridExportFormat::CommaDelimited),
                 CorbaltError);
}

// The page setup chose a PDF file; its text as pdftotext reads it, pages apart.
QStringList pdfPages(const QString &pdf)
{
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    EXPECT_FALSE(pdftotext.isEmpty()) << "pdftotext (poppler-utils) is needed";
    QProcess process;
    // The "-" sends the text to standard output, and -layout keeps the arrangement of the page.
    process.start(pdftotext, {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    EXPECT_TRUE(process.waitForFinished(30000));
    // A form feed ends each page, so two pages split into three pieces, the last of them empty. No
    // output at all splits into one empty piece and ends as zero pages.
    QStringList pages = QString::fromUtf8(process.readAllStandardOutput()).split(u'\f');
    pages.removeLast(); // after the last page's form feed
    return pages;
}

TEST_P(PlayerListTest, PrintsTheRowsShownWithHeadingsAndPageCountOnEveryPage)
{
    // The zero-padded names run from P001 to P100, so alias order is also number order.
    for (int i = 1; i <= 100; ++i)
        book().Player().Alias(QStringLiteral("P%1").arg(i, 3, 10, QLatin1Char('0'))).Name("First", "Last").Add();
    auto window = openList();
    QTemporaryDir dir;
    const QString pdf = dir.filePath("players.pdf");
    bool asked = false;
    // Stands in for the page setup dialog: true goes on with the print, false cancels it. The
    // fixed page size keeps the page count from depending on a default printer. It stays set, so
    // the later print writes to the same file.
    window->SetPageSetup([&](QPrinter &printer, QWidget *) {
        asked = true;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        printer.setPageSize(QPageSize(QPageSize::Letter));
        return true;
    });
    QTest::keyClick(window.get(), Qt::Key_P, Qt::ControlModifier);
    ASSERT_TRUE(asked);
    const QStringList pages = pdfPages(pdf);
    ASSERT_EQ(pages.size(), 2) << pages.join("\f").toStdString();
    for (int page = 1; page <= 2; ++page) {
        SCOPED_TRACE(page);
        EXPECT_TRUE(pages[page - 1].contains(QStringLiteral("Page %1 of 2").arg(page)));
        EXPECT_TRUE(pages[page - 1].contains("Players"));
        EXPECT_TRUE(pages[page - 1].contains("First Name"));
    }
    EXPECT_TRUE(pages[0].contains("P001"));
    EXPECT_TRUE(pages[1].contains("P100"));

    // Rows the user selected print alone; a cancelled page setup prints nothing.
    QItemSelectionModel *selection = window->grdSearch()->view()->selectionModel();
    // Without this, rows already selected would be printed too.
    selection->clearSelection();
    // Grid rows count from 0, so 4 and 9 are P005 and P010. The Rows flag widens the one cell to
    // its row, and Select adds to the selection instead of replacing it.
    for (int row : {4, 9})
        selection->select(window->grdSearch()->model()->index(row, 2),
                          QItemSelectionModel::Select | QItemSelectionModel::Rows);
    window->PrintPlayers();
    const QStringList selected = pdfPages(pdf);
    ASSERT_EQ(selected.size(), 1);
    EXPECT_TRUE(selected[0].contains("Page 1 of 1"));
    EXPECT_TRUE(selected[0].contains("P005"));
    EXPECT_TRUE(selected[0].contains("P010"));
    EXPECT_FALSE(selected[0].contains("P001"));
    // The earlier print left this file behind; it has to go before its absence can show that the
    // cancelled print wrote nothing.
    QFile::remove(pdf);
    window->SetPageSetup([](QPrinter &, QWidget *) { return false; });
    window->PrintPlayers();
    EXPECT_FALSE(QFile::exists(pdf));

    QString caption;
    // Takes the place of showing the preview, which would wait for a user, and keeps its title.
    window->SetPreviewOpener([&caption](QPrintPreviewDialog &preview) { caption = preview.windowTitle(); });
    QTest::keyClick(window.get(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(caption, "Players");
    EXPECT_TRUE(prompts.empty());
}

TEST_P(PlayerListTest, TheExportCommandWritesTheChosenKindOfFile)
{
    threePlayers();
    auto window = openList();
    QTemporaryDir dir;
    QString path = dir.filePath("players.csv");
    // The chooser returns whatever path holds at the click, so changing the variable changes the
    // next choice.
    window->SetExportFileChooser([&path](QWidget *) { return path; });
    window->ToolButton("Export")->click();
    QFile csv(path);
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
    EXPECT_TRUE(csv.readAll().contains("\"Smith, J\",John,Smith"));
    ASSERT_EQ(prompts.prompts().size(), 1);
    EXPECT_EQ(prompts.last().title, "File Exported");
    EXPECT_EQ(prompts.last().text, "Your file has been successfully exported to:\r\n\r\n" + path);
    path = dir.filePath("players.htm");
    // The chooser hands over a path and nothing else, so the ending .htm is what makes this file
    // HTML where .csv gave commas.
    window->ToolButton("Export")->click();
    QFile html(path);
    ASSERT_TRUE(html.open(QIODevice::ReadOnly));
    EXPECT_TRUE(html.readAll().contains("<td>Smith, J</td>"));
    // Cancelled: nothing written, nothing said.
    path.clear();
    window->ToolButton("Export")->click();
    // Two messages from the two files written; the cancelled export adds none.
    EXPECT_EQ(prompts.prompts().size(), 2);
}

TEST_P(PlayerListTest, AnEmptyListHasNothingToExport)
{
    auto window = openList();
    bool asked = false;
    window->SetExportFileChooser([&asked](QWidget *) {
        asked = true;
        return QString();
    });
    window->ToolButton("Export")->click();
    // The empty list is noticed before a file name is asked for.
    EXPECT_FALSE(asked);
    ASSERT_EQ(prompts.prompts().size(), 1);
    EXPECT_EQ(prompts.last().text, "Nothing to export.");
}

} // namespace

// TEST_P tests need parameters to run; this supplies the back-ends for the suite, so it has to
// name the fixture class.
CORBALT_INSTANTIATE_BACKENDS(PlayerListTest);
