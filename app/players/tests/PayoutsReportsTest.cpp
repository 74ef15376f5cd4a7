// The payouts screen's reports and the mail of a player's wagers, on both back-ends: the wager
// ID list from the grid, the checks before a run, runs of the real report controls writing their
// files, and the mail file and link.

#include "app/players/frmPlayerPayouts.h"
#include "business/wagerbook/CWagers.h"
#include "controls/hyperlink/LinkOpener.h"
#include "platform/grid/DataGrid.h"
#include "productinfo/tests/MakerTestDatabase.h"
#include "reports/AllReports.h"
#include "reports/host/OutputFile.h"
#include "reports/host/ReportHost.h"
#include "reports/tests/DummyReport.h"
#include "testing/DbFixture.h"
#include "testing/PromptRecorder.h"
#include "testing/RecordingSaveDialog.h"
#include "testing/SmallBook.h"
#include "testing/WorkbookReader.h"
#include "common/LineBreak.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QListWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QUrlQuery>

using namespace Corbalt;
using namespace Corbalt::Testing;
using Players::frmPlayerPayouts;

namespace {

// Fifty equals signs. The mail test builds its expected text from this, so the rule the screen
// writes must match it character for character.
const QString kRule = QString(50, QLatin1Char('='));

// Takes the place of the program's link opener, so that the tests see the mail link and start no
// mail program. SetUp installs it for each test and TearDown removes it.
class RecordingOpener final : public Controls::LinkOpener
{
public:
    bool Open(const QUrl &url) override
    {
        // The fully encoded form keeps escapes such as %2B and %0D%0A as they were sent. A decoded
        // form would hide whether the screen encoded them.
        opened << url.toString(QUrl::FullyEncoded);
        return answer;
    }
    QStringList opened;
    // Set to false to play a mail program that does not start. The link is recorded before the
    // answer is given, so a refused link still counts as one attempt.
    bool answer = true;
};

// Each test runs once per back-end against a fresh book with one game. The usual order in a test
// is to add players and wagers, call open(), then choose(), pick() or highlight(), and then click.
// The window reaches the outside only through the recorders below, which the test reads
// afterwards.
class PayoutsReportsTest : public BackendTest
{
protected:
    void SetUp() override
    {
        BackendTest::SetUp();
        Reports::RegisterAllReports();
        // This hands out the address of a member, so TearDown has to set it back to null before
        // the fixture is destroyed.
        Controls::SetLinkOpener(&opener);
        // The game lies after every wager that wager() adds: those are taken in December 2099 and
        // the game is on 3 January 2100.
        game = book().Game().Teams("Dallas", "Miami").On(QDate(2100, 1, 3)).Add();
        book().Line().Game(game).Spread("-3.5").Add();
    }
    void TearDown() override
    {
        // The window goes first, because its context holds the database connection, the catalogue
        // and the addresses of fixture members. The catalogue is closed next, and the base comes
        // last. qzv is null in tests that called open(false).
        window.reset();
        if (qzv)
            qzv->CloseConnection();
        Controls::SetLinkOpener(nullptr);
        BackendTest::TearDown();
    }

    // Wagers taken a day apart, so that the grid (newest first) shows them in reverse.
    int wager(int player, int day, bool won = true)
    {
        // A stake of 110 at -110 wins 100, which is the amount passed to Won below. The day is the
        // day of December 2099, so a higher day means a newer wager and a higher place in the
        // grid.
        auto row = book().Wager().Player(player).Amount("110").TakenAt(QDateTime(QDate(2099, 12, day), QTime(12, 0)))
                       .Pick(game).Spread(Side::Away, "+3.5", "-110");
        if (won)
            row.Won("100");
        else
            row.Lost();
        return row.Add();
    }

    // Builds and loads a fresh window. Pass false when the test runs no report, and no catalogue
    // database is made. A second call replaces the window but keeps the existing catalogue, so
    // edits a test made to it are seen by the new window.
    frmPlayerPayouts &open(bool catalogue = true)
    {
        if (catalogue && !qzv) {
            maker = std::make_unique<MakerTestDatabase>(GetParam());
            qzv = std::make_shared<CQZV>(QDir::tempPath());
            maker->Open(*qzv);
            qzv->Product()->SetCode(QStringLiteral("XQB"));
        }
        Players::PayoutsContext context;
        context.connection = db();
        context.qzv = qzv;
        // The list is read at each question, not copied here, so a test can deny a right after the
        // window is open.
        context.permissions = [this](const QString &function) { return !denied.contains(function); };
        context.showAccessDenied = [this](const QString &extra) { deniedShown << extra; };
        // The window gets the addresses of the fixture's own recorders, so it must not outlive
        // them.
        context.reportDialog = &dialog;
        context.reportPresenter = &presenter;
        window = std::make_unique<frmPlayerPayouts>(std::move(context));
        window->bCalledFromMain = true;
        window->Form_Load();
        // A widget counts as visible only when its window is shown, so helpShown() would always be
        // false without this.
        window->show();
        return *window;
    }

    // Goes through the same clicks as a clerk: the player list first, then the player, then his
    // wagers, which fill the grid. A player who is not in the list is a non-fatal failure, so the
    // test carries on without one chosen.
    void choose(int playerID)
    {
        window->optPlayers_Click(1);
        QListWidget *list = window->lstPlayers();
        for (int row = 0; row < list->count(); ++row) {
            // Players are matched by the ID stored with the item, so neither the order of the list
            // nor its texts matter.
            if (list->item(row)->data(Qt::UserRole).toInt() == playerID) {
                list->setCurrentRow(row);
                window->optWagers_Click(1);
                return;
            }
        }
        ADD_FAILURE() << "player " << playerID << " is not in the list";
    }

    // The name is the widget's object name. The result is null for a name the window does not
    // have, and callers use it unchecked.
    QComboBox *box(const char *name) { return window->findChild<QComboBox *>(QLatin1String(name)); }
    // The report, its option and its output as the clerk picks them; an empty text picks none.
    void pick(const QString &report, const QString &option, const QString &output)
    {
        // The report has to come first, since choosing another one replaces the options. findText
        // gives -1 for a text that is not in the box, and index -1 clears the choice. That is how
        // an empty text picks none, but a misspelt one does the same without a word.
        box("cboReport")->setCurrentIndex(box("cboReport")->findText(report));
        box("cboReportOptions")->setCurrentIndex(box("cboReportOptions")->findText(option));
        box("cboReportOutput")->setCurrentIndex(box("cboReportOutput")->findText(output));
    }
    // The current row, then the rows added to the selection, as Ctrl+click leaves them.
    void highlight(int current, const QList<int> &more)
    {
        Platform::DataGrid *grid = window->grdSearch();
        // The current row is set before the selection is cleared, because moving to a row can
        // select it too. Clearing the selection leaves the current row where it is.
        grid->SetCurrentRow(current);
        QItemSelectionModel *selection = grid->view()->selectionModel();
        selection->clearSelection();
        // The index needs some column, but the Rows flag widens it to the whole row. Select
        // without Clear adds each row to those before it.
        for (int row : more)
            selection->select(grid->view()->model()->index(row, 6),
                              QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    // Finds the control of the last run by its object name, or null if none was loaded. The window
    // owns it and a later run replaces it, so fetch it again after each run.
    const Reports::ReportControl *hosted(const char *name)
    {
        const auto *report = window->findChild<Reports::HostedReport *>(QLatin1String(name));
        return report ? &report->Control() : nullptr;
    }
    bool helpShown() { return window->findChild<QFrame *>(QStringLiteral("shpHelp"))->isVisible(); }

    int game = 0;
    PromptRecorder prompts;
    RecordingOpener opener;
    RecordingSaveDialog dialog;
    Reports::Testing::RecordingPresenter presenter;
    QStringList denied;
    QStringList deniedShown;
    // Kept for the whole test so that the report catalogue can be edited while a window exists.
    std::unique_ptr<MakerTestDatabase> maker;
    std::shared_ptr<CQZV> qzv;
    // Declared after the recorders and the catalogue it uses, so it is also destroyed before them.
    std::unique_ptr<frmPlayerPayouts> window;
    // A folder of its own for the files a run writes; it is deleted with the fixture.
    QTemporaryDir out;
};

// The highlighted list is the selected rows together with the current row, each once and in grid
// order, whatever order they were picked in.
TEST_P(PayoutsReportsTest, WagerIDListIsInGridOrderAndTakesTheCurrentRowWithTheSelection)
{
    const int ann = book().Player().Alias("Ann").Add();
    const int first = wager(ann, 1);
    const int second = wager(ann, 2);
    const int third = wager(ann, 3);
    open(false);
    choose(ann);
    // The third wager is the newest, so it stands in row 0 and the first in row 2.
    const QString all = QStringLiteral("%1,%2,%3").arg(third).arg(second).arg(first);
    EXPECT_EQ(window->WagerIDList(false).join(u','), all);

    struct Row
    {
        const char *name;
        int current;
        QList<int> selected;
        QString highlighted;
    };
    // Row numbers in the names count from 1, those in the data from 0. In the last case the
    // current row 2 holds the first wager and the selected row 0 the third. The result is third,
    // first: grid order, not current row first.
    const Row rows[] = {
        {"nothing selected: the current row", 1, {}, QString::number(second)},
        {"rows 2 and 3 selected, row 1 current", 0, {1, 2}, all},
        {"the last row current, the first selected", 2, {0}, QStringLiteral("%1,%2").arg(third).arg(first)},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        highlight(row.current, row.selected);
        EXPECT_EQ(window->WagerIDList(true).join(u','), row.highlighted);
        EXPECT_EQ(window->WagerIDList(false).join(u','), all);
        // Building either list must leave the clerk on the row where he was.
        EXPECT_EQ(window->grdSearch()->CurrentRow(), row.current);
    }
}

// Covers the order of the checks as well as their texts. The first case lacks both a report and an
// option, and only the report is named.
TEST_P(PayoutsReportsTest, RunReportNamesWhatIsMissingBeforeAnythingIsAsked)
{
    const int ann = book().Player().Alias("Ann").Add();
    wager(ann, 1);
    open();
    // Nothing is chosen when the screen opens.
    EXPECT_EQ(box("cboReport")->currentIndex(), -1);
    EXPECT_EQ(box("cboReportOutput")->currentIndex(), -1);

    struct Row
    {
        const char *name;
        bool player;
        QString report, option, output;
        QString text, title;
    };
    const Row rows[] = {
        {"no report", true, "", "", "Text", "Please select a report.", "No Report Selected"},
        {"tickets without a player", false, "Wager Tickets", "All wagers in grid", "Text",
         "There are no wagers to print.", "Nothing To Print"},
        {"one player's balance without a player", false, "Balance Summary", "Selected Player", "Text",
         "Please select a player.", "Nothing To Print"},
        {"no option", true, "Wager Tickets", "", "Text", "Please select a report option.", "No Report Option"},
        {"no output", true, "Balance Summary", "All Players", "", "Please select a report output format.",
         "No Report Output Format"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        // The cases share one window, so this click has to drop the player left chosen by the case
        // before. Otherwise the cases without a player would find Ann.
        window->optPlayers_Click(1);
        if (row.player)
            choose(ann);
        pick(row.report, row.option, row.output);
        prompts.clear();
        window->cmdRunReport_Click();
        // Exactly one prompt: the run stops at the first thing missing and does not go on to name
        // the next.
        ASSERT_EQ(prompts.prompts().size(), 1);
        EXPECT_EQ(prompts.last().text, row.text);
        EXPECT_EQ(prompts.last().title, row.title);
    }
    // None of the five refused runs got as far as asking for a file name.
    EXPECT_TRUE(dialog.calls.isEmpty());

    // Another report replaces the options, and none is chosen.
    pick(QStringLiteral("Balance Summary"), QStringLiteral("All Players"), QStringLiteral("Text"));
    pick(QStringLiteral("Wager Tickets"), QString(), QStringLiteral("Text"));
    auto *options = box("cboReportOptions");
    EXPECT_EQ(options->count(), 2);
    EXPECT_EQ(options->itemText(0), QStringLiteral("All wagers in grid"));
    EXPECT_EQ(options->currentIndex(), -1);

    // Without the reporting right the run stops first.
    denied << QStringLiteral("Reporting");
    // No option is chosen at this point, which would normally bring a prompt. That none appears
    // below shows that the right is checked before the choices.
    prompts.clear();
    window->cmdRunReport_Click();
    // One refusal with an empty extra text, which is not the same as an empty list.
    EXPECT_EQ(deniedShown, QStringList{QString()});
    EXPECT_TRUE(prompts.empty());
}

// The help is tied to opening the options box, so the test opens and closes the popup instead of
// calling a handler.
TEST_P(PayoutsReportsTest, OptionsHelpIsShownForTheTicketsOnlyAndTheRunHidesIt)
{
    const int ann = book().Player().Alias("Ann").Add();
    wager(ann, 1);
    open();
    choose(ann);
    pick(QStringLiteral("Balance Summary"), QString(), QString());
    // The popup is closed again at once so that it does not stay open over the rest of the test;
    // the help is expected to outlast it.
    box("cboReportOptions")->showPopup();
    box("cboReportOptions")->hidePopup();
    EXPECT_FALSE(helpShown());
    pick(QStringLiteral("Wager Tickets"), QString(), QString());
    box("cboReportOptions")->showPopup();
    box("cboReportOptions")->hidePopup();
    EXPECT_TRUE(helpShown());
    const auto *label = window->findChild<QLabel *>(QStringLiteral("lblHelp"));
    EXPECT_TRUE(label->text().startsWith(
        QStringLiteral("Select 'All wagers in grid' to include all the wagers listed in the wager grid. \r\n\r\n")));
    // The tip floats above the print options, tall enough for all of its text.
    EXPECT_GE(label->height(), label->heightForWidth(label->width()));
    EXPECT_LT(window->findChild<QFrame *>(QStringLiteral("shpHelp"))->geometry().bottom(),
              window->findChild<QWidget *>(QStringLiteral("fraReports"))->geometry().top());

    // A cancelled dialog leaves the help and adds no control.
    pick(QStringLiteral("Wager Tickets"), QStringLiteral("All wagers in grid"), QStringLiteral("Text"));
    box("cboReportOptions")->showPopup();
    box("cboReportOptions")->hidePopup();
    // No answer has been given to the dialog yet, which the screen sees as a cancelled one.
    window->cmdRunReport_Click();
    ASSERT_EQ(dialog.calls.size(), 1);
    EXPECT_TRUE(helpShown());
    // The report control is created only once a file name is known.
    EXPECT_FALSE(window->IsControlLoaded(QStringLiteral("XBWagerTicketRpt")));

    dialog.answer = out.filePath(QStringLiteral("tickets.txt"));
    // The choices from the cancelled run still stand, so only the dialog's answer differs this
    // time.
    window->cmdRunReport_Click();
    EXPECT_FALSE(helpShown());
}

// Follows one run from the choices through the control's parameters to the file and the viewer,
// then runs again with another option and format.
TEST_P(PayoutsReportsTest, TicketsRunForTheChosenWagersAndWriteTheirFile)
{
    const int ann = book().Player().Alias("Ann").Add();
    const int first = wager(ann, 1);
    const int second = wager(ann, 2, false);
    wager(ann, 3);
    open();
    choose(ann);
    // Row 2 is current and holds the first wager; row 1 is selected and holds the second. The
    // third wager in row 0 stays out, so the ID list below has to be second, first.
    highlight(2, {1});

    pick(QStringLiteral("Wager Tickets"), QStringLiteral("Highlighted wagers in grid"), QStringLiteral("Text"));
    dialog.answer = out.filePath(QStringLiteral("tickets.txt"));
    window->cmdRunReport_Click();
    // The text after << is evaluated only when the check fails, so last() is not asked of an empty
    // recorder.
    EXPECT_TRUE(prompts.empty()) << prompts.last().text.toStdString();
    ASSERT_EQ(dialog.calls.size(), 1);
    // The recorded call holds the title, the suggested path and the filter. The suggestion is made
    // of the default folder and the report's name, while the file goes where the dialog answered.
    EXPECT_EQ(dialog.calls.at(0),
              (QStringList{QStringLiteral("Export To Tab Delimited File"),
                           QDir(Reports::DefaultOutputFolder()).filePath(QStringLiteral("Wager Tickets.txt")),
                           QStringLiteral("Text File (*.txt)")}));
    const Reports::ReportControl *tickets = hosted("XBWagerTicketRpt");
    ASSERT_NE(tickets, nullptr);
    EXPECT_EQ(tickets->Parameter(0).toString(), QStringLiteral("Player"));
    EXPECT_EQ(tickets->Parameter(1), QVariant(qint32(ann)));
    EXPECT_EQ(tickets->Parameter(3).toString(), QStringLiteral(","));
    EXPECT_EQ(tickets->Parameter(4).toString(), QStringLiteral(","));
    EXPECT_EQ(tickets->Parameter(7).toString(), QStringLiteral("%1,%2").arg(second).arg(first));
    EXPECT_EQ(tickets->OutputFormat(), QStringLiteral("TEXT"));
    EXPECT_EQ(tickets->ReportName(), QStringLiteral("Wager Tickets"));
    // Running on highlighted wagers must not move the grid's current row.
    EXPECT_EQ(window->grdSearch()->CurrentRow(), 2);
    QFile text(dialog.answer);
    ASSERT_TRUE(text.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(text.readAll()).contains(QStringLiteral("Ann")));
    ASSERT_FALSE(presenter.calls.isEmpty());
    EXPECT_TRUE(presenter.calls.last().startsWith(QStringLiteral("viewer ") + dialog.answer));

    // A second run replaces the first run's control; a workbook is an .xlsx file.
    pick(QStringLiteral("Wager Tickets"), QStringLiteral("All wagers in grid"), QStringLiteral("Excel"));
    dialog.answer = out.filePath(QStringLiteral("tickets.xlsx"));
    window->cmdRunReport_Click();
    EXPECT_TRUE(prompts.empty()) << prompts.last().text.toStdString();
    EXPECT_EQ(dialog.calls.last().at(1),
              QDir(Reports::DefaultOutputFolder()).filePath(QStringLiteral("Wager Tickets.xlsx")));
    EXPECT_EQ(dialog.calls.last().at(0), QStringLiteral("Export To Excel File"));
    // Counting the children shows that the first run's control is really gone, not just hidden
    // behind one of the same name.
    EXPECT_EQ(window->findChildren<Reports::HostedReport *>().size(), 1);
    EXPECT_TRUE(window->IsControlLoaded(QStringLiteral("XBWagerTicketRpt")));
    // Two commas mean three IDs: all the wagers in the grid, although two rows were highlighted
    // for the first run.
    EXPECT_EQ(hosted("XBWagerTicketRpt")->Parameter(7).toString().count(u','), 2);
    // Reads the file back as a workbook, so text written under an .xlsx name would not pass.
    const WorkbookReader sheet(dialog.answer);
    EXPECT_TRUE(sheet.Error().isEmpty()) << sheet.Error().toStdString();
    EXPECT_FALSE(sheet.Addresses().isEmpty());
}

// One test walks through four runs: all players, one player, a player with nothing to report, and
// a control that cannot be created.
TEST_P(PayoutsReportsTest, BalanceSummaryTakesThePlayerOnlyWhenAskedAndListsTheRunsErrors)
{
    const int ann = book().Player().Alias("Ann").Add();
    wager(ann, 1);
    open();

    // All players runs with no player chosen.
    pick(QStringLiteral("Balance Summary"), QStringLiteral("All Players"), QStringLiteral("Text"));
    dialog.answer = out.filePath(QStringLiteral("balances.txt"));
    window->cmdRunReport_Click();
    EXPECT_TRUE(prompts.empty()) << prompts.last().text.toStdString();
    const Reports::ReportControl *summary = hosted("XBBalanceSummRpt");
    ASSERT_NE(summary, nullptr);
    // With all players the ID parameter is empty, though the parameter before it still says
    // Player.
    EXPECT_EQ(summary->Parameter(1).toString(), QString());
    EXPECT_EQ(summary->Parameter(0).toString(), QStringLiteral("Player"));
    EXPECT_TRUE(QFile::exists(dialog.answer));

    choose(ann);
    pick(QStringLiteral("Balance Summary"), QStringLiteral("Selected Player"), QStringLiteral("Text"));
    window->cmdRunReport_Click();
    // Fetched anew, because summary pointed to the control of the run before.
    EXPECT_EQ(hosted("XBBalanceSummRpt")->Parameter(1), QVariant(qint32(ann)));

    // A player without wagers: the control's own error, one line each.
    const int bob = book().Player().Alias("Bob").Add();
    // Bob was added after the window opened, so this also relies on the click in choose() reading
    // the players again.
    choose(bob);
    prompts.clear();
    // Report, option and output are still those of Ann's run; only the player has changed.
    window->cmdRunReport_Click();
    ASSERT_EQ(prompts.prompts().size(), 1);
    EXPECT_EQ(prompts.last().title, QStringLiteral("Error Processing Report"));
    // Each error takes one line, with a star in front and a line feed at the end.
    EXPECT_EQ(prompts.last().text, QStringLiteral(" * No Records Match Your Criteria.\n"));
    EXPECT_FALSE(helpShown());

    // A control the program does not have is named in a critical box.
    maker->Exec(QStringLiteral("UPDATE Report SET Object = 'QZXBNoSuchRpt.XBNoSuchRpt' WHERE Name = 'Balance Summary'"));
    // The new window reads the same catalogue, now with the changed row. It opens with nothing
    // chosen, so the choices have to be made again.
    open();
    pick(QStringLiteral("Balance Summary"), QStringLiteral("All Players"), QStringLiteral("Text"));
    prompts.clear();
    window->cmdRunReport_Click();
    ASSERT_EQ(prompts.prompts().size(), 1);
    // The error number is part of the title here, unlike the title for errors the control itself
    // reports.
    EXPECT_EQ(prompts.last().title, QStringLiteral("Error Processing Report - %1").arg(Reports::kCannotCreateReport));
    EXPECT_EQ(prompts.last().style, MsgBox::Critical);
    EXPECT_FALSE(helpShown());
}

// The name and address hold an ampersand, spaces and a plus sign, which change the meaning of a
// mail link when they are not encoded.
TEST_P(PayoutsReportsTest, EmailWritesTheTicketsAndOpensAnEncodedMailLink)
{
    const int bob = book().Player().Alias("Bob & Sons").Email("bob+sons@example.com").Add();
    const int first = wager(bob, 1);
    const int second = wager(bob, 2, false);
    open(false);
    choose(bob);
    highlight(0, {1});
    dialog.answer = out.filePath(QStringLiteral("Bob & Sons Wagers.txt"));

    window->cmdEmail_Click();
    EXPECT_TRUE(prompts.empty()) << prompts.last().text.toStdString();
    ASSERT_EQ(dialog.calls.size(), 1);
    EXPECT_EQ(dialog.calls.at(0).at(1),
              QDir(Reports::DefaultOutputFolder()).filePath(QStringLiteral("Bob & Sons Wagers.txt")));
    EXPECT_EQ(dialog.calls.at(0).at(0), QStringLiteral("Export To Tab Delimited File"));

    // Caption and amount are read from the screen, so the mail must repeat what the clerk sees
    // there, whatever the balance is.
    const QString caption = window->findChild<QLabel *>(QStringLiteral("lblAmtOwed"))->text();
    const QString amount = window->findChild<QLineEdit *>(QStringLiteral("txtAmtOwed"))->text().trimmed();
    ASSERT_FALSE(amount.isEmpty());
    const QString balance = kRule + kCrLf + QStringLiteral("Your Current Balance is") + kCrLf + caption +
                            QStringLiteral(" $") + amount + kCrLf + kRule + kCrLf + kCrLf;
    // The link's body has the sentence about the attached file, and the file itself does not. Both
    // share the greeting and the balance block.
    const QString body = QStringLiteral("Bob & Sons,") + kCrLf + kCrLf +
                         QStringLiteral("The attached file contains your wager information.") + kCrLf + kCrLf + balance;

    // The tickets in grid order (the newer first), their pick rules of macrons taken out.
    QString tickets;
    // The expected tickets come from the wager book itself, so the test does not depend on their
    // exact layout.
    CWagers wagers;
    wagers.SetActiveConnection(db());
    for (int id : {second, first}) {
        QString ticket;
        wagers.ResultInfo(id, &ticket);
        // Makes sure there are macrons to take out; without them the comparison below would prove
        // nothing about their removal.
        ASSERT_TRUE(ticket.contains(QChar(0x00AF)));
        // remove() changes the ticket in place and returns it. Each ticket is followed by a rule
        // and a line break.
        tickets += ticket.remove(QChar(0x00AF)) + kRule + kCrLf;
    }
    QFile file(dialog.answer);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The whole file is compared, including the one extra line break after the last ticket.
    EXPECT_EQ(QString::fromUtf8(file.readAll()), QStringLiteral("Bob & Sons,") + kCrLf + kCrLf + balance + tickets + kCrLf);

    ASSERT_EQ(opener.opened.size(), 1);
    const QString link = opener.opened.at(0);
    // The plus becomes %2B, a space %20, the ampersand %26 and a line break %0D%0A, while the @
    // stays as it is.
    EXPECT_TRUE(link.startsWith(QStringLiteral("mailto:bob%2Bsons@example.com?subject=Wager%20Information&body=Bob%20%26%20Sons%2C%0D%0A")))
        << link.toStdString();
    // The query is split while still encoded. Decoded first, the ampersand in the name would end
    // the body early.
    const QUrlQuery query(QUrl(link).query(QUrl::FullyEncoded));
    EXPECT_EQ(query.queryItemValue(QStringLiteral("body"), QUrl::FullyDecoded), body);
    // Just subject and body: a bare ampersand from the name would show up as a third item.
    EXPECT_EQ(query.queryItems().size(), 2);
}

// The steps share one window and get further each time: no player, a cancelled dialog, a file that
// cannot be written, and a mail program that does not start.
TEST_P(PayoutsReportsTest, EmailFailuresAreToldAndAFailedWriteOpensNoMail)
{
    const int ann = book().Player().Alias("Ann").Add();
    wager(ann, 1);
    open(false);

    // No player chosen.
    window->cmdEmail_Click();
    ASSERT_EQ(prompts.prompts().size(), 1);
    EXPECT_EQ(prompts.last().text, QStringLiteral("There are no wagers to email."));
    EXPECT_EQ(prompts.last().title, QStringLiteral("Nothing To Email"));
    EXPECT_TRUE(dialog.calls.isEmpty());

    choose(ann);
    // Cancelled: nothing written, nothing opened.
    prompts.clear();
    // The dialog has no answer yet, which counts as cancelled and is not treated as an error.
    window->cmdEmail_Click();
    EXPECT_TRUE(prompts.empty());
    EXPECT_TRUE(opener.opened.isEmpty());

    // A folder that is not there: the failure is shown and no mail opens.
    dialog.answer = out.filePath(QStringLiteral("gone/Ann Wagers.txt"));
    window->cmdEmail_Click();
    // The cancelled run left no prompt, so this single one belongs to the failed write.
    ASSERT_EQ(prompts.prompts().size(), 1);
    EXPECT_EQ(prompts.last().style, MsgBox::Critical);
    EXPECT_TRUE(prompts.last().text.contains(QStringLiteral("could not be written"))) << prompts.last().text.toStdString();
    // The file is written before the link is opened, so a failed write ends the job there.
    EXPECT_TRUE(opener.opened.isEmpty());

    // No address, and a mail program that does not start: the file is written all the same.
    dialog.answer = out.filePath(QStringLiteral("Ann Wagers.txt"));
    opener.answer = false;
    prompts.clear();
    window->cmdEmail_Click();
    EXPECT_TRUE(QFile::exists(dialog.answer));
    ASSERT_EQ(opener.opened.size(), 1);
    // Ann has no address, so nothing stands between mailto: and the question mark; the clerk can
    // still fill it in.
    EXPECT_TRUE(opener.opened.at(0).startsWith(QStringLiteral("mailto:?subject=Wager%20Information&body=Ann%2C")));
    ASSERT_EQ(prompts.prompts().size(), 1);
    EXPECT_EQ(prompts.last().text, QStringLiteral("Unable to run your email program"));
    EXPECT_EQ(prompts.last().title, QStringLiteral("Email"));
    EXPECT_EQ(prompts.last().style, MsgBox::OKCancel | MsgBox::Exclamation);
}

// Creates the runs of the tests above for the back-ends; a TEST_P has no runs of its own without
// this.
CORBALT_INSTANTIATE_BACKENDS(PayoutsReportsTest);

} // namespace
