// The payment history screen on both back-ends: opening, the rows and their layout, criteria,
// comment saving and deleting with and without "Update Payments", filters, sorts, exports and
// print.

#include "app/players/frmPaymentHistory.h"
#include "app/search/DisplayWagerResult.h"
#include "app/search/frmWagerInfo.h"

#include "business/accounts/CPlayer.h"
#include "common/PromptService.h"
#include "common/Variant.h"
#include "controls/datepicker/DatePicker.h"
#include "controls/lookup/Lookup.h"
#include "platform/grid/DataGrid.h"
#include "platform/recordset/Command.h"
#include "testing/DbFixture.h"
#include "testing/LoggedPayment.h"
#include "testing/PromptRecorder.h"
#include "testing/SmallBook.h"
#include "testing/TestClock.h"
#include "testing/TestSupport.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPageSize>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

using namespace Corbalt;
using namespace Corbalt::Testing;
using Players::frmPaymentHistory;

namespace {

// Opens the screen on a small book with four known payments and works it through its buttons,
// menus, filter cells and headings, comparing the payment IDs in the grid with those the fixture
// noted when it wrote them. SetUp fills the book, open() builds the window with callbacks that
// read or write the fixture's rights, denied and help, and shown(), cell() and count() look at the
// grid and the database afterwards. The rights are looked up at the moment the screen asks, so a
// test may change them at any time. A test that calls open() again must drop its earlier
// reference.
class PaymentHistoryTest : public BackendTest
{
protected:
    void SetUp() override
    {
        BackendTest::SetUp();
        // Returning from the base SetUp does not stop this one after a skip or a fatal failure,
        // and book() and db() are used from here on.
        if (IsSkipped() || HasFatalFailure())
            return;
        day = book().Day();
        clock = std::make_unique<FixedClock>(QDateTime(day, QTime(8, 0)));
        // The balance of 15 is there for the delete test, which checks that removing a payment
        // leaves it alone.
        smith = book().Player().Alias("Smith, J").OverPayment("15").Add();
        ann = book().Player().Alias("Ann").Add();
        // Has no payments, for the message shown when a player's history is empty.
        quiet = book().Player().Alias("Quiet").Add();
        // Smith: three payments over three days; Ann: one.
        smithOld = pay(smith, "Manager", "1234.5", QDateTime(day.addDays(-2), QTime(23, 59, 59)), "First line\nsecond line");
        // Midnight, one second after the payment before it: the two lie on either side of a day's
        // end, which the date range test relies on.
        smithMid = pay(smith, "Player", "20", QDateTime(day.addDays(-1), QTime(0, 0)), "");
        smithNew = pay(smith, "Other", "-5", QDateTime(day, QTime(9, 30)), "adjusted");
        annOnly = pay(ann, "Player", "75.25", QDateTime(day.addDays(-1), QTime(12, 0)), "");
        // The login that added them differs per machine; the files compared need one.
        Platform::Command(db()).Execute(QStringLiteral("UPDATE PaymentHistory SET AddedBy = ?"), QVariantList{"clerk"});
    }
    // The window goes before the clock and the database connection that its context was given.
    void TearDown() override
    {
        window.reset();
        clock.reset();
        BackendTest::TearDown();
    }
    // Logs one payment and returns its ID, taken as the highest in the table. That holds while
    // nothing else writes payments between the two statements. The default kind is the one the
    // grid shows as "Cash".
    int pay(int player, const QString &to, const QString &amount, const QDateTime &when, const QString &comment,
            PaymentKind kind = PaymentKind::Payment)
    {
        LogPayment(db(), player, to, Currency::FromDouble(amount.toDouble()), when, kind, comment);
        return Platform::Command(db()).ExecuteScalar(QStringLiteral("SELECT MAX(PaymentHistoryID) FROM PaymentHistory")).toInt();
    }
    frmPaymentHistory &open(qint32 playerID)
    {
        Players::PaymentHistoryContext context;
        context.connection = db();
        context.permissions = [this](const QString &functions) { return rights.contains(functions); };
        context.showAccessDenied = [this](const QString &extra) { denied << extra; };
        context.showHelp = [this](int id) { help << id; };
        window = std::make_unique<frmPaymentHistory>(std::move(context));
        window->Form_Load();
        // The player is handed over as a property, after Form_Load and before show(), so it is in
        // place when the window appears. Both 0 and -1 mean no player and open an empty grid.
        window->setProperty("playerID", playerID);
        window->show();
        return *window;
    }
    // The IDs of the rows as the grid holds them now, so the order reflects the sort and the
    // number reflects the filter. The ID column is hidden, but the model still delivers it.
    QList<int> shown() const
    {
        QList<int> ids;
        const Platform::DataGrid *grid = window->grdSearch();
        for (int row = 0; row < grid->RowCount(); ++row)
            ids << grid->model()->index(row, frmPaymentHistory::colPaymentHistoryID).data(Qt::EditRole).toInt();
        return ids;
    }
    // The text as displayed, such as "$1234.50", not the value behind it.
    QString cell(int row, int column) const { return window->grdSearch()->model()->index(row, column).data().toString(); }
    // Finds the filter cell by its object name, "filter" and the column number, and adds the text
    // to what is already in it. A failed ASSERT_NE leaves this helper but not the calling test.
    void typeFilter(int column, const QString &text)
    {
        auto *edit = window->grdSearch()->findChild<QLineEdit *>(QStringLiteral("filter%1").arg(column));
        ASSERT_NE(edit, nullptr);
        QTest::keyClicks(edit, text);
    }
    QString filterText(int column) const { return window->grdSearch()->FilterText(column); }
    int count(const QString &sql, const QVariantList &values = {})
    {
        return Variant::Text(Platform::Command(db()).ExecuteScalar(sql, values)).toInt();
    }
    // Opened without text mode, so "\r\n" arrives as written and the exports can be split on it.
    // EXPECT_TRUE is used because a fatal assertion cannot stand in a function that returns a
    // value; a file that does not open yields an empty string and a recorded failure.
    QString readBack(const QString &path) const
    {
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
        return QString::fromUtf8(file.readAll());
    }

    QDate day;
    std::unique_ptr<FixedClock> clock;
    int smith = 0, ann = 0, quiet = 0;
    int smithOld = 0, smithMid = 0, smithNew = 0, annOnly = 0;
    // Holds what most tests need; a test takes the right away by clearing the list before it acts.
    QStringList rights{QStringLiteral("Update Payments")};
    // One entry for each refusal, holding the extra text passed along, which may be empty.
    QStringList denied;
    QList<int> help;
    PromptRecorder prompts;
    // Declared last and so destroyed first: its callbacks capture the fixture and use the members
    // above.
    std::unique_ptr<frmPaymentHistory> window;
};

TEST_P(PaymentHistoryTest, OpensEmptyWithItsCaptionsOrOnThePlayer)
{
    for (const qint32 none : {0, -1}) {
        SCOPED_TRACE(none);
        frmPaymentHistory &w = open(none);
        EXPECT_EQ(w.windowTitle(), "Payment History");
        EXPECT_EQ(w.grdSearch()->RowCount(), 0);
        EXPECT_TRUE(prompts.empty()) << "no message for an empty start";
        QStringList captions;
        // Runs in the model's column order, where Kind comes last. On the screen and in the
        // exports Kind stands beside the amount, because only its visual position differs.
        for (int c = 0; c < w.grdSearch()->ColumnCount(); ++c) {
            if (w.grdSearch()->ColumnVisible(c))
                captions << w.grdSearch()->ColumnCaption(c);
        }
        EXPECT_EQ(captions,
                  (QStringList{"Player", "Payment Made To", "Payment Amt", "Payment Date", "Added By", "Comment", "Kind"}));
        EXPECT_EQ(w.StatusText("Prompt"), "Enter your search criteria & click the 'Search' button.");
        // The date comes from the fixed clock and is padded with two blanks on both sides.
        EXPECT_EQ(w.StatusText("Date"), "  " + QLocale::c().toString(day, "MMMM d, yyyy") + "  ");
    }

    frmPaymentHistory &w = open(smith);
    EXPECT_EQ(w.luPlayer()->Text(), "Smith, J");
    EXPECT_EQ(shown(), (QList<int>{smithNew, smithMid, smithOld})) << "newest first";
    EXPECT_EQ(w.txtComment()->toPlainText(), "adjusted") << "the first row's comment";
    EXPECT_TRUE(prompts.empty());

    // This destroys the window that w refers to, so the checks below go through the fixture's
    // pointer.
    open(quiet);
    EXPECT_EQ(window->grdSearch()->RowCount(), 0);
    ASSERT_EQ(prompts.prompts().size(), 1);
    EXPECT_EQ(prompts.last().text, "No payment history on file.");
    EXPECT_EQ(prompts.last().title, "No Payment History");
    EXPECT_EQ(prompts.last().style, MsgBox::Exclamation);
}

// The end date takes in its whole day but not the following midnight. With the range ending two
// days back, the payment at 23:59:59 is found and the one a second later is not; with yesterday as
// both ends, the midnight payment is found together with Ann's at noon. Without a player the rows
// come by alias, so Ann's stand before Smith's.
TEST_P(PaymentHistoryTest, EveryPlayerAndTheDateRangeWithTheWholeEndDay)
{
    frmPaymentHistory &w = open(-1);
    struct Case
    {
        const char *name;
        QDate from, to; // null: empty box
        QList<int> payments;
    };
    const QDate none;
    const Case cases[] = {
        {"every player: by alias, newest first", none, none, {annOnly, smithNew, smithMid, smithOld}},
        {"the end day to its last second", none, day.addDays(-2), {smithOld}},
        {"the next midnight belongs to the next day", day.addDays(-1), day.addDays(-1), {annOnly, smithMid}},
        {"from a day on", day, none, {smithNew}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Both boxes are set for each case, an empty text included, so no date is left over from
        // the case before.
        w.dtpPaymentDate(0)->SetText(c.from.isNull() ? QString() : c.from.toString("M/d/yyyy"));
        w.dtpPaymentDate(1)->SetText(c.to.isNull() ? QString() : c.to.toString("M/d/yyyy"));
        w.cmdButton(frmPaymentHistory::btnSearch)->click();
        EXPECT_EQ(shown(), c.payments);
    }
    EXPECT_TRUE(prompts.empty());

    // The layout: money without separators, the recipient's colour.
    w.mnuClear();
    // Without criteria the search returns all four payments: Ann's in row 0, then Smith's from the
    // newest in row 1 to the oldest in row 3. The row numbers below follow from that.
    w.mnuSearch();
    ASSERT_EQ(shown().size(), 4);
    EXPECT_EQ(cell(3, frmPaymentHistory::colPaymentAmt), "$1234.50");
    EXPECT_EQ(cell(2, frmPaymentHistory::colPaymentAmt), "$20.00");
    const auto colour = [&w](int row) {
        return w.grdSearch()->model()->index(row, frmPaymentHistory::colRecipient).data(Qt::ForegroundRole).value<QColor>();
    };
    EXPECT_EQ(colour(3), QColor(255, 0, 0)) << "paid to the manager";
    EXPECT_EQ(colour(2), QColor(0, 128, 0)) << "paid to the player";
    // A cell without a colour of its own gives an invalid QColor, so the grid draws it in its
    // usual one.
    EXPECT_FALSE(colour(1).isValid()) << "any other recipient keeps the grid's colour";
}

// A regrade's move and a netting are told apart from cash by their kind and colour, and the
// total of cash handed counts only cash: she was handed 314.50, not 529.00.
TEST_P(PaymentHistoryTest, MovesNettingsAndAdjustmentsAreNotCash)
{
    const int sue = book().Player().Alias("Sue").Add();
    // The payments below are a minute apart, which fixes their order in the grid: the last one
    // logged comes first.
    const QDateTime at(day.addDays(-1), QTime(10, 0));
    pay(sue, "Player", "100", at, "Cash");
    pay(sue, "Player", "214.50", at.addSecs(60), "Cash again");
    pay(sue, "Player", "214.50", at.addSecs(120), "Wager 9 regraded: paid 214.50 moved to debit/credit", PaymentKind::Move);
    // The netting of 60 and the adjustment of 25 are logged for the manager like the 40 in cash.
    // Counted together they would make 125.00, where the total must read 40.00.
    pay(sue, "Manager", "60", at.addSecs(180), "Losses paid in full: 60.00 of the debit/credit netted against them",
        PaymentKind::Netting);
    pay(sue, "Manager", "25", at.addSecs(240), "Goodwill", PaymentKind::Adjustment);
    pay(sue, "Manager", "40", at.addSecs(300), "Paid his losses");
    frmPaymentHistory &w = open(sue);
    ASSERT_EQ(w.grdSearch()->RowCount(), 6);
    const auto colour = [&w](int row, int column) {
        return w.grdSearch()->model()->index(row, column).data(Qt::ForegroundRole).value<QColor>();
    };
    // Newest first: the cash to the manager, then the adjustment, the netting, the move, and cash.
    const QStringList kinds{"Cash", "Debit/credit adjustment", "Netted with debit/credit", "Moved to debit/credit",
                            "Cash", "Cash"};
    for (int row = 0; row < 6; ++row) {
        SCOPED_TRACE(row);
        EXPECT_EQ(cell(row, frmPaymentHistory::colPaymentType), kinds.at(row));
        const bool cash = kinds.at(row) == QLatin1String("Cash");
        // Comparing both sides as truth values checks two things at once: moves, nettings and
        // adjustments are purple in these columns, and cash rows are not.
        for (int column : {frmPaymentHistory::colRecipient, frmPaymentHistory::colPaymentAmt})
            EXPECT_EQ(colour(row, column) == QColor(128, 0, 128), !cash);
    }
    EXPECT_EQ(w.lblCashTotal()->text(),
              "Cash handed in the rows shown: $314.50 to the player, $40.00 to the manager (moves, nettings and "
              "adjustments of the debit/credit are not cash).");
    // The total follows the rows the filter leaves.
    typeFilter(frmPaymentHistory::colRecipient, "Player");
    // Three rows remain, the two cash payments and the move. The move is still shown but not
    // added, so the player's total stays at 314.50 while the manager's falls to 0.00.
    EXPECT_EQ(w.lblCashTotal()->text(),
              "Cash handed in the rows shown: $314.50 to the player, $0.00 to the manager (moves, nettings and "
              "adjustments of the debit/credit are not cash).");
}

// A move's kind stays on the screen beside its amount, however long the comments are.
TEST_P(PaymentHistoryTest, TheKindOfAMoveIsShownBesideItsAmount)
{
    const int sue = book().Player().Alias("Sue").Add();
    pay(sue, "Player", "300", QDateTime(day.addDays(-1), QTime(10, 0)),
        "Season 2025 NFL Football deleted at its end: wager 12 won 300.00, unpaid, moved to the player's debit/credit "
        "with the rest of his balance",
        PaymentKind::Move);
    frmPaymentHistory &w = open(sue);
    ASSERT_EQ(w.grdSearch()->RowCount(), 1);
    const QTableView &view = *w.grdSearch()->view();
    const QHeaderView &header = *view.horizontalHeader();
    // Visual positions are compared, because by its index in the model Kind is the last of the
    // shown columns and not the one after the amount.
    EXPECT_EQ(header.visualIndex(frmPaymentHistory::colPaymentType), header.visualIndex(frmPaymentHistory::colPaymentAmt) + 1);
    const int right = view.columnViewportPosition(frmPaymentHistory::colPaymentType)
        + view.columnWidth(frmPaymentHistory::colPaymentType);
    // The right edge is measured from the left of the viewport, so Kind is readable without
    // scrolling sideways, even beside a comment as long as this one.
    EXPECT_LE(right, view.viewport()->width());
    EXPECT_EQ(cell(0, frmPaymentHistory::colPaymentType), "Moved to debit/credit");
}

// A round robin won 12, paid 5 in the wager result window, then brought to 12, then lowered to 10:
// the log holds what changed hands each time (5 and 7 to her, 2 back), and the screen's cash total
// is what she holds, not the totals paid added up.
TEST_P(PaymentHistoryTest, AWagerPaidInSeveralVisitsCountsItsCashOnce)
{
    const int rita = book().Player().Alias("Rita").Add();
    const int bet = book().CustomBet().RoundRobin(3, 2).Add();
    SmallBook::WagerRow robin = book().Wager().Player(rita).Bet(bet).Amount("5");
    // Three picks, one for each of the 3 in RoundRobin(3, 2), each on a game and a line of its
    // own.
    for (int leg = 0; leg < 3; ++leg) {
        const int game = book().Game().On(day).Score(10, 20).Add();
        book().Line().Game(game).Spread("-3.5").Add();
        robin.Pick(game).Spread(Side::Home);
    }
    const int wager = robin.Won("12").Add();

    Search::WagerResultContext context;
    context.connection = db();
    context.permissions = [](const QString &) { return true; };
    // Shows the dialog and returns at once; a modal run would hold the test until somebody closed
    // it.
    context.runDialog = [](QDialog &d) { d.show(); };
    // The box takes the total paid so far, not the change. Going from 5 to 12.00 logs 7.00 to the
    // player, and going down to 10 logs 2.00 back to the manager.
    for (const char *paid : {"5", "12.00", "10"}) {
        SCOPED_TRACE(paid);
        // Loaded afresh on every visit, so the window starts from the amount paid that the last
        // save left.
        std::unique_ptr<Search::frmWagerInfo> result = modPicks::LoadWagerResult(context, wager, QString(), false);
        result->ShowMessage();
        result->Form_Activate();
        result->txtAmtPaid()->setText(QString::fromLatin1(paid));
        result->cmdSave_Click();
        ASSERT_EQ(result->result(), QDialog::Accepted);
    }

    frmPaymentHistory &w = open(rita);
    ASSERT_EQ(w.grdSearch()->RowCount(), 3);
    const QString id = QString::number(wager);
    // The last save comes first. The clock stands still through all three visits, so a time taken
    // from it could not tell them apart.
    const QStringList expected[] = {
        {"Manager", "$2.00", "Wager " + id + ": 2.00 paid back, 10.00 now paid in all", "Cash"},
        {"Player", "$7.00", "Wager " + id + ": 7.00 paid, 12.00 now paid in all", "Cash"},
        {"Player", "$5.00", "Wager " + id + ": 5.00 paid, 5.00 now paid in all", "Cash"},
    };
    for (int row = 0; row < 3; ++row) {
        SCOPED_TRACE(row);
        EXPECT_EQ((QStringList{cell(row, frmPaymentHistory::colRecipient), cell(row, frmPaymentHistory::colPaymentAmt),
                               cell(row, frmPaymentHistory::colComment), cell(row, frmPaymentHistory::colPaymentType)}),
                  expected[row]);
    }
    // 5 + 7 = 12.00 went to the player and 2.00 came back, which leaves her with the 10 of the
    // last visit.
    EXPECT_EQ(w.lblCashTotal()->text(),
              "Cash handed in the rows shown: $12.00 to the player, $2.00 to the manager (moves, nettings and "
              "adjustments of the debit/credit are not cash).");
}

TEST_P(PaymentHistoryTest, SavingACommentKeepsFilterSortAndRow)
{
    frmPaymentHistory &w = open(-1);
    w.mnuSearch();
    typeFilter(frmPaymentHistory::colAlias, "Smith");
    w.grdSearch_HeadClick(frmPaymentHistory::colPaymentAmt);
    // Ascending by amount is -5, 20, 1234.50, which happens to be the newest-first order as well.
    ASSERT_EQ(shown(), (QList<int>{smithNew, smithMid, smithOld})) << "by amount, ascending";
    w.grdSearch()->SetCurrentRow(1);
    EXPECT_EQ(w.txtComment()->toPlainText(), "");
    // Both kinds of quotes and a semicolon must reach the database unchanged and come back the
    // same way after the reload.
    const QString typed = QStringLiteral("O'Brien's \"late\" pay; paid 'cash'");
    w.txtComment()->setPlainText(typed);
    w.cmdSave()->click();

    EXPECT_TRUE(prompts.empty());
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM PaymentHistory WHERE PaymentHistoryID = ? AND Comment = ?"),
                    {smithMid, typed}),
              1);
    EXPECT_EQ(shown(), (QList<int>{smithNew, smithMid, smithOld})) << "the filter and sort kept";
    EXPECT_EQ(filterText(frmPaymentHistory::colAlias), "Smith");
    EXPECT_EQ(w.grdSearch()->CurrentRow(), 1) << "back on the row";
    EXPECT_EQ(w.txtComment()->toPlainText(), typed);

    // A second click on the heading sorts the other way.
    w.grdSearch_HeadClick(frmPaymentHistory::colPaymentAmt);
    // This also shows that the sort outlived the save: a first click sorts ascending, as above, so
    // a screen that had lost its sort would not turn to descending here.
    EXPECT_EQ(shown(), (QList<int>{smithOld, smithMid, smithNew}));
}

TEST_P(PaymentHistoryTest, SavingAndDeletingNeedUpdatePayments)
{
    rights.clear();
    frmPaymentHistory &w = open(smith);
    w.txtComment()->setPlainText("changed");
    w.cmdSave_Click();
    w.mnuDelete();
    // Two refusals, one from the save and one from the delete, each without extra text.
    EXPECT_EQ(denied, (QStringList{QString(), QString()}));
    EXPECT_TRUE(prompts.empty()) << "denied before the question";
    // All four payments of the fixture, Ann's among them, are still there.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM PaymentHistory")), 4);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM PaymentHistory WHERE Comment = 'changed'")), 0);
}

TEST_P(PaymentHistoryTest, DeleteAsksThenReloadsWithoutFilterAndLeavesTheBalance)
{
    frmPaymentHistory &w = open(smith);
    w.grdSearch_HeadClick(frmPaymentHistory::colPaymentAmt);
    typeFilter(frmPaymentHistory::colComment, "adj");
    // "adj" matches the comment "adjusted" of the newest payment, which is therefore the row that
    // both delete attempts work on.
    ASSERT_EQ(shown(), QList<int>{smithNew});

    // The answer is set before the trigger, because the question comes up while the menu action
    // runs.
    prompts.Answer(MsgBox::No);
    w.MenuItem("mnuDelete")->trigger();
    ASSERT_EQ(prompts.prompts().size(), 1);
    EXPECT_EQ(prompts.last().text,
              "Are you sure you want to delete this payment?\r\n\r\nNote: This won't affect the player's balance.");
    // DefaultButton2 makes No the preselected answer, so a hasty Enter deletes nothing.
    EXPECT_EQ(prompts.last().style, MsgBox::YesNo | MsgBox::Exclamation | MsgBox::DefaultButton2);
    EXPECT_EQ(prompts.last().title, "Warning");
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM PaymentHistory")), 4);

    prompts.Answer(MsgBox::Yes);
    // Goes by the button where the first attempt used the menu item, so both ways to the deletion
    // are covered.
    w.cmdButton(frmPaymentHistory::btnDelete)->click();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM PaymentHistory WHERE PaymentHistoryID = ?"), {smithNew}), 0);
    EXPECT_EQ(shown(), (QList<int>{smithMid, smithOld})) << "newest first again, no filter";
    // The balance is still the 15 from SetUp, as the question promised.
    EXPECT_EQ(Variant::Text(Platform::Command(db()).ExecuteScalar(
                  QStringLiteral("SELECT OverPayment FROM Player WHERE PlayerID = ?"), QVariantList{smith})).toDouble(),
              15.0);
}

TEST_P(PaymentHistoryTest, FiltersOfTheGrid)
{
    frmPaymentHistory &w = open(-1);
    w.mnuSearch();
    typeFilter(frmPaymentHistory::colAlias, "Zed");
    // A filter without a match does not empty the grid: its text stays in the cell, all rows stay
    // visible and no message appears.
    EXPECT_EQ(shown().size(), 4) << "nothing matches: every row";
    EXPECT_EQ(filterText(frmPaymentHistory::colAlias), "Zed");
    EXPECT_TRUE(prompts.empty());

    // Dates cannot be filtered. The first key brings the message and empties the other cells too,
    // here the "Zed" still standing in the alias cell.
    typeFilter(frmPaymentHistory::colPaymentDate, "1");
    ASSERT_FALSE(prompts.empty());
    EXPECT_EQ(prompts.last().text, "Filter not supported at this time.");
    EXPECT_EQ(prompts.last().title, "Unsupported Function");
    EXPECT_EQ(prompts.last().style, MsgBox::Information);
    EXPECT_EQ(filterText(frmPaymentHistory::colAlias), "") << "every filter cell emptied";
    EXPECT_EQ(filterText(frmPaymentHistory::colPaymentDate), "");

    // The cell was emptied above, so it now holds just "an". Case does not matter: it finds "Ann".
    typeFilter(frmPaymentHistory::colAlias, "an");
    EXPECT_EQ(shown(), QList<int>{annOnly});
    // Clear empties the criteria and filters; the rows of the search stay.
    w.luPlayer()->SetValue(smith);
    w.mnuClear();
    EXPECT_EQ(w.luPlayer()->Text(), "");
    EXPECT_EQ(filterText(frmPaymentHistory::colAlias), "");
    // The four rows of the earlier search are back once the "an" filter is gone. The player set in
    // the lookup was not searched for, so he does not narrow them.
    EXPECT_EQ(shown().size(), 4);
}

TEST_P(PaymentHistoryTest, ExportsReadBackAndPrintUnderItsTitle)
{
    frmPaymentHistory &w = open(smith);
    QTemporaryDir dir;
    QStringList defaults;
    // Takes the place of the save dialog: notes the file name proposed and keeps it, but in the
    // temporary folder.
    w.SetExportFileDialog([&](QWidget *, const ScreenKit::ExportDialogRequest &request) {
        defaults << QFileInfo(request.defaultPath).fileName();
        return dir.filePath(QFileInfo(request.defaultPath).fileName());
    });
    for (const char *name : {"mnuExcel", "mnuTabDelimitted", "mnuCommaDelimitted", "mnuHTML"})
        w.MenuItem(QLatin1String(name))->trigger();
    EXPECT_EQ(defaults, (QStringList{"PaymentHistory.xls", "PaymentHistory.txt", "PaymentHistory.csv", "PaymentHistory.html"}));
    EXPECT_EQ(prompts.prompts().size(), 4);

    const QString when = cell(2, frmPaymentHistory::colPaymentDate);
    const QStringList csv = readBack(dir.filePath("PaymentHistory.csv")).split("\r\n");
    // The headings, three payments and the empty piece after the last "\r\n". The line break
    // inside the comment is a bare "\n" and does not split its row.
    ASSERT_EQ(csv.size(), 5);
    // The columns as the grid shows them: the kind beside the amount.
    EXPECT_EQ(csv[0], "Player,Payment Made To,Payment Amt,Kind,Payment Date,Added By,Comment");
    // Alias and comment are quoted for their comma and line break; the amount needs no quotes,
    // having no thousands separator.
    EXPECT_EQ(csv[3], "\"Smith, J\",Manager,$1234.50,Cash," + when + ",clerk,\"First line\nsecond line\"");
    const QStringList tsv = readBack(dir.filePath("PaymentHistory.txt")).split("\r\n");
    // Tab-delimited text has no quotes, so the line break in the comment becomes a blank to keep
    // the payment on one line.
    EXPECT_EQ(tsv[3], "Smith, J\tManager\t$1234.50\tCash\t" + when + "\tclerk\tFirst line second line");

    // The HTML table, against the file kept beside the tests (the dates of this run put in).
    QFile golden(QStringLiteral(CORBALT_PLAYERS_TEST_DATA "/PaymentHistory.html"));
    ASSERT_TRUE(golden.open(QIODevice::ReadOnly));
    QString expected = QString::fromUtf8(golden.readAll());
    // The payment dates depend on the book's day, so the kept file has {date0} to {date2} in their
    // place, numbered by grid row.
    for (int row = 0; row < 3; ++row)
        expected.replace(QStringLiteral("{date%1}").arg(row), cell(row, frmPaymentHistory::colPaymentDate));
    const QString html = readBack(dir.filePath("PaymentHistory.html"));
    EXPECT_EQ(html, expected);
    // The .xls export is the same HTML table under another file name.
    EXPECT_EQ(readBack(dir.filePath("PaymentHistory.xls")), html);

    const QString pdf = dir.filePath("payments.pdf");
    // Answers in place of the page setup dialog and sends the output to a PDF, whose text can be
    // read back. Returning true lets the print go on.
    w.SetPageSetup([&pdf](QPrinter &printer, QWidget *) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        printer.setPageSize(QPageSize(QPageSize::Letter));
        return true;
    });
    w.cmdButton(frmPaymentHistory::btnPrint)->click();
    QProcess pdftotext;
    // The "-" sends the text to standard output, and -layout keeps the columns side by side. The
    // pdftotext program must be installed, or the wait below fails the test.
    pdftotext.start(QStandardPaths::findExecutable(QStringLiteral("pdftotext")), {QStringLiteral("-layout"), pdf, "-"});
    ASSERT_TRUE(pdftotext.waitForFinished(30000));
    const QString printed = QString::fromUtf8(pdftotext.readAllStandardOutput());
    EXPECT_TRUE(printed.contains("Payment History"));
    EXPECT_TRUE(printed.contains("Payment Made To")) << "the print font's headings are not cut";
    EXPECT_TRUE(printed.contains(cell(2, frmPaymentHistory::colPaymentDate))) << "nor a date";
    EXPECT_TRUE(printed.contains("Page 1 of 1"));
}

// The save dialog starts in the documents folder when there is one, else in the home folder:
// never in the folder the program runs in.
TEST_P(PaymentHistoryTest, TheExportStartsInTheDocumentsFolderWhenThereIsOne)
{
    QTemporaryDir home;
    const QByteArray oldHome = qgetenv("HOME");
    const QByteArray oldConfig = qgetenv("XDG_CONFIG_HOME");
    // Restores the environment however the test ends, a failed assertion included, so later tests
    // see the real home. Being declared after the temporary folder, it runs before that folder is
    // removed.
    const auto restore = qScopeGuard([&] {
        qputenv("HOME", oldHome);
        // qgetenv gives a null array for a variable that was not set; such a variable is unset
        // again, not set to an empty text.
        if (oldConfig.isNull())
            qunsetenv("XDG_CONFIG_HOME");
        else
            qputenv("XDG_CONFIG_HOME", oldConfig);
    });
    qputenv("HOME", QFile::encodeName(home.path()));
    // Qt reads the user's own choice of documents folder from the configuration folder. Without
    // this a real setting could take the place of the temporary home.
    qunsetenv("XDG_CONFIG_HOME");
    frmPaymentHistory &w = open(smith);
    QStringList folders;
    w.SetExportFileDialog([&](QWidget *, const ScreenKit::ExportDialogRequest &request) {
        folders << QFileInfo(request.defaultPath).absolutePath();
        // An empty path cancels, so the folder is noted and nothing is exported.
        return QString();
    });
    w.MenuItem(QStringLiteral("mnuExcel"))->trigger();
    // Created between two exports of the same window: the start folder is worked out anew for each
    // export, not once at opening.
    ASSERT_TRUE(QDir(home.path()).mkdir(QStringLiteral("Documents")));
    w.MenuItem(QStringLiteral("mnuCommaDelimitted"))->trigger();
    EXPECT_EQ(folders, (QStringList{QDir(home.path()).absolutePath(), QDir(home.path()).absoluteFilePath("Documents")}));
}

TEST_P(PaymentHistoryTest, KeysAndHelp)
{
    frmPaymentHistory &w = open(-1);
    // Enter in the criteria searches; in the comment it starts a new line.
    QTest::keyClick(w.luPlayer()->textBox(), Qt::Key_Return);
    EXPECT_EQ(shown().size(), 4);
    w.grdSearch()->SetCurrentRow(0);
    w.activateWindow();
    // The default button follows the focus, and focus changes take effect in an active window, so
    // the test waits for that first.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    w.txtComment()->setFocus();
    // While the comment has the focus Search must not be the default button, or Enter would start
    // a search in place of a new line.
    EXPECT_FALSE(w.cmdButton(frmPaymentHistory::btnSearch)->isDefault());
    w.txtComment()->setPlainText("a");
    w.txtComment()->moveCursor(QTextCursor::End);
    QTest::keyClick(w.txtComment(), Qt::Key_Return);
    EXPECT_EQ(w.txtComment()->toPlainText(), "a\n");
    w.txtComment()->setPlainText(QString(1200, QLatin1Char('x')));
    // The limit also cuts text set in one go, here 1200 characters, not just text typed key by
    // key.
    EXPECT_EQ(w.txtComment()->toPlainText().size(), frmPaymentHistory::kCommentLength);
    w.grdSearch()->view()->setFocus();
    // Leaving the comment for the grid makes Search the default again.
    EXPECT_TRUE(w.cmdButton(frmPaymentHistory::btnSearch)->isDefault());

    w.MenuItem("mnuHelp")->trigger();
    EXPECT_EQ(help, QList<int>{1840});
    QTest::keyClick(w.grdSearch()->view(), Qt::Key_Escape);
    EXPECT_FALSE(w.isVisible());
}

} // namespace

// Creates the runs of the TEST_P bodies above; they are only patterns until they are instantiated.
CORBALT_INSTANTIATE_BACKENDS(PaymentHistoryTest);
