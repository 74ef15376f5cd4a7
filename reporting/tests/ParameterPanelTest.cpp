// The parameter panel and the run of a report, on a maker's and a product database of either
// back-end: the rows stacked in twips and the scroll range, the defaults of two reports, the
// option lists of the catalogue, the checks before a run, a run of a control of the tests' own
// with a recorded save dialog, and a run of the account summary on a small book.

#include "reporting/frmReports.h"
#include "reporting/rptParameter.h"

#include "platform/recordset/Command.h"
#include "platform/recordset/TransactionGuard.h"
#include "reporting/tests/ReportingFixture.h"
#include "reports/AllReports.h"
#include "reports/ReportRegistry.h"
#include "reports/host/OutputFile.h"
#include "reports/host/ReportHost.h"
#include "reports/tests/DummyReport.h"
#include "testing/RecordingSaveDialog.h"
#include "testing/SmallBook.h"
#include "testing/TestClock.h"

#include <QFile>

using namespace Corbalt;
using namespace Corbalt::Testing;
using Reporting::frmReports;
using Reporting::rptParameter;

namespace {

// The part after the dot is the name under which the window hosts the control, and the tests look
// it up by that name.
const QString kFakeIdentifier = QStringLiteral("QZXBFakeRpt.XBFakeRpt");

using RecordingDialog = Corbalt::Testing::RecordingSaveDialog;

// One row for the ReportParameter table. A null sourceSQL is stored as a database NULL, not as an
// empty text.
struct Param
{
    const char *name;
    int controlType; // 1 TextBox, 2 ComboBox, 3 DatePicker, 4 LookUp, 5 MultiValue, 6 DateRange
    const char *dataType;
    bool required = false;
    const char *sourceSQL = nullptr;
};

// Holds the window together with what it borrows. The window's context points to the dialog and
// the presenter held here, so both have to outlive it.
class ParameterPanelTest : public ReportingTest
{
protected:
    void TearDown() override
    {
        // The window goes first because it shares qzv and may still use its connection, which is
        // closed next.
        window.reset();
        if (qzv)
            qzv->CloseConnection();
        // The registry is one for the whole process, and the fake's query builder captures this
        // fixture. Left registered, it would point to a destroyed object in the next test.
        Reports::ReportRegistry::Instance().Unregister(kFakeIdentifier);
        ReportingTest::TearDown();
    }

    // Opens the window on the test databases as product XQB, so the rows fill their own lists. The
    // reference is valid until window is reset or this is called again. Reports are added
    // beforehand; a test that adds some later has to open a new window.
    frmReports &Window(const QString &corbaltCode = QStringLiteral("AB"))
    {
        qzv = std::make_shared<CQZV>(QDir::tempPath());
        maker->Open(*qzv);
        qzv->Product()->SetCode(QStringLiteral("XQB"));
        frmReports::Context context;
        context.qzv = qzv;
        context.programFolder = root.filePath(QStringLiteral("Reports"));
        context.productCode = QStringLiteral("XQB");
        context.corbaltCode = corbaltCode;
        context.corbaltName = QStringLiteral("Test Book");
        context.product = db();
        context.dialog = &dialog;
        context.presenter = &presenter;
        window = std::make_unique<frmReports>(std::move(context));
        // Called by hand before show(), so the form is loaded when the tests start to use it.
        window->Form_Load();
        window->show();
        return *window;
    }

    // The report's key doubles as its sort order, so reports are listed in the order of their
    // numbers. Parameters are numbered from 1, which matches the index that Row() takes.
    void AddReport(int id, const QString &name, const QString &object, const QList<Param> &params)
    {
        maker->Exec(QStringLiteral("INSERT INTO Report (ReportID, ProductID, Name, Active, Object, SortOrder) VALUES (?, 1, ?, 1, ?, ?)"),
                    {id, name, object, id});
        int order = 0;
        for (const Param &p : params)
            maker->Exec(QStringLiteral("INSERT INTO ReportParameter (ReportID, Name, ControlTypeID, DataType, Required, SourceSQL, SortOrder) "
                                       "VALUES (?, ?, ?, ?, ?, ?, ?)"),
                        {id, QString::fromLatin1(p.name), p.controlType, QString::fromLatin1(p.dataType), p.required ? 1 : 0,
                         p.sourceSQL ? QVariant(QString::fromLatin1(p.sourceSQL)) : QVariant(), ++order});
    }

    // Choosing the list entry is what loads the report's rows. A failed ASSERT leaves only this
    // helper, not the calling test, which then goes on with the earlier selection.
    void Choose(frmReports &form, const QString &name)
    {
        const QList<QListWidgetItem *> found = form.lstReports()->findItems(name, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << name.toStdString();
        form.lstReports()->setCurrentItem(found.first());
    }

    // The fake control: four parameters; its query records what the run handed it and finds no rows.
    void RegisterFake()
    {
        // Any run of this report ends in the same known error because its query returns no rows.
        // The tests can thus check what was handed over without a real report or its tables.
        Reports::ReportVariant variant;
        variant.buildQuery = [this](Reports::ReportControl &control) {
            // Emptied at each run, so that a second run does not append to the first one's values.
            handed.clear();
            for (short i = 0; i < control.ParameterCount(); ++i)
                handed << control.Parameter(i).toString();
            return Reports::ReportQuery{QStringLiteral("SELECT 1 AS X WHERE 1 = 0"), {}, {}};
        };
        variant.writer = [](Reports::ReportOutput &, const QString &) {};
        variant.formats = {{QStringLiteral("EXCEL"), Reports::Presentation::Workbook},
                           {QStringLiteral("TEXT"), Reports::Presentation::Viewer}};
        // The 4 is the number of parameters the control takes, the same number the report using it
        // has in the catalogue.
        Reports::ReportRegistry::Instance().Register(
            Reports::ReportKindInfo{kFakeIdentifier, 4, Reports::SheetConstants{}}, variant);
    }

    std::shared_ptr<CQZV> qzv;
    std::unique_ptr<frmReports> window;
    RecordingDialog dialog;
    Reports::Testing::RecordingPresenter presenter;
    QStringList handed;
};

} // namespace

TEST_P(ParameterPanelTest, RowsStackInTwipsAndTheScrollBarTakesWhatDoesNotFit)
{
    // "Note" is none of the names with a built-in list, so these rows run no queries and only
    // their heights matter.
    const Param standard{"Note", 1, "String"};
    const Param multi{"Note", 5, "String"};
    AddReport(20, QStringLiteral("Nine"), kFakeIdentifier, QList<Param>(9, standard));
    AddReport(21, QStringLiteral("Ten"), kFakeIdentifier, QList<Param>(10, standard));
    AddReport(22, QStringLiteral("Multi"), kFakeIdentifier, QList<Param>{multi} + QList<Param>(5, standard));
    AddReport(23, QStringLiteral("Three"), kFakeIdentifier, QList<Param>(3, standard));
    frmReports &form = Window();
    struct Case
    {
        const char *report;
        bool scroll;
        int max;         // when scrolling
        int outerHeight; // picOutter
        QList<int> tops;
        int shown;
        int made; // rows made so far: they grow to the most shown
    };
    // The visible area holds at most 3915 twips, nine rows of 435. Ten rows need 4350 and scroll
    // by 435. One multi-value row with five standard ones needs 1755 + 5 * 435 = 3930 and scrolls
    // by 15. Three rows shrink the area to 1305. The order of the cases matters for the last
    // column: once Ten has been shown, ten rows exist and stay.
    const Case cases[] = {
        {"Nine", false, 0, 3915, {0, 435, 870}, 9, 9},
        {"Ten", true, 435, 3915, {0, 435, 870}, 10, 10},
        {"Multi", true, 15, 3915, {0, 1755, 2190}, 6, 10},
        {"Three", false, 0, 1305, {0, 435, 870}, 3, 10},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.report);
        Choose(form, QString::fromLatin1(c.report));
        EXPECT_TRUE(form.bParametersLoaded());
        EXPECT_EQ(form.vsrScroll()->isVisibleTo(&form), c.scroll);
        EXPECT_EQ(form.lblScroll()->isVisibleTo(&form), c.scroll);
        if (c.scroll)
            EXPECT_EQ(form.vsrScroll()->Max(), c.max);
        EXPECT_EQ(form.picOutterTwips().height(), c.outerHeight);
        // The table lists tops from index 0, rows count from 1.
        for (int i = 0; i < c.tops.size(); ++i)
            EXPECT_EQ(form.RowTop(i + 1), c.tops.at(i)) << "row " << i + 1;
        // Rows are made once and reused; those beyond the report's count are hidden.
        EXPECT_EQ(form.RowCount(), c.made);
        for (int i = 1; i <= form.RowCount(); ++i)
            EXPECT_EQ(form.Row(i)->isVisibleTo(&form), i <= c.shown) << "row " << i;
    }
    EXPECT_TRUE(prompts.empty());
}

TEST_P(ParameterPanelTest, TwoReportsStartWithTheirDates)
{
    // A day close to the year's end, so that the pick sheet's range has to cross into the next
    // year.
    FixedClock clock(QDateTime(QDate(2026, 12, 30), QTime(9, 0)));
    // The two codes differ in one default only, the pick sheet's "Display Vig"; the dates are the
    // same for both.
    for (const char *code : {"KT", "AB"}) {
        SCOPED_TRACE(code);
        frmReports &form = Window(QString::fromLatin1(code));
        Choose(form, QStringLiteral("Exposure Report"));
        EXPECT_EQ(form.Row(1)->Value(), QStringLiteral("0")); // a lookup with no player
        EXPECT_EQ(form.Row(2)->Value(), QString());
        EXPECT_EQ(form.Row(3)->Value(), QStringLiteral("12/30/2026,12/30/2026"));

        Choose(form, QStringLiteral("Pick Sheet"));
        EXPECT_EQ(form.Row(2)->ParameterName(), QStringLiteral("Game Date Range"));
        // The range runs to six days after the start, seven days with both ends counted: 12/30 to
        // 1/5.
        EXPECT_EQ(form.Row(2)->Value(), QStringLiteral("12/30/2026,1/5/2027"));
        EXPECT_EQ(form.Row(5)->ParameterName(), QStringLiteral("Display Vig"));
        // Its list: Yes 1, No 3, from the catalogue's query.
        EXPECT_EQ(form.Row(5)->Value(), QString::fromLatin1(QByteArray(code) == "KT" ? "3" : ""));
        // The other report's rows start empty.
        Choose(form, QStringLiteral("Account Summary"));
        // The rows are reused, so the dates of the report shown before must not remain; an
        // untouched range reads as a lone comma.
        EXPECT_EQ(form.Row(4)->Value(), QStringLiteral(","));
        // The window is closed before its connection, and both before the next pass opens a new
        // pair on the same databases.
        window.reset();
        qzv->CloseConnection();
    }
    EXPECT_TRUE(prompts.empty());
}

// A catalogue's list query gets the report's key for its marker and runs read-only: a query
// that is not one SELECT is refused with the list empty, and the connection writes again after.
TEST_P(ParameterPanelTest, OptionListsAreTheCataloguesReadOnlyQueries)
{
    // The first query is good and shows the replacement: its key becomes 30, the report's own, and
    // the lower-case marker stays as text. The next three each fail in their own way: a statement
    // that is no SELECT, a second statement after a SELECT, and a key that is not a number.
    AddReport(30, QStringLiteral("Lists"), kFakeIdentifier,
              {{"Group By", 2, "Long", false, "SELECT {{ReportID}}, ' Player ' UNION ALL SELECT 2, '{{reportid}}'"},
               {"Period", 2, "Long", false, "DELETE FROM Report"},
               {"Display Vig", 2, "Long", false, "SELECT 1, 'a'; DELETE FROM Report"},
               {"Summarize By", 2, "Long", false, "SELECT 'x', 'not a key'"}});
    frmReports &form = Window();
    Choose(form, QStringLiteral("Lists"));
    QComboBox *groups = form.Row(1)->cboValue();
    ASSERT_EQ(groups->count(), 2);
    // The query returned the text with a space on each side; the list holds it trimmed.
    EXPECT_EQ(groups->itemText(0), QStringLiteral("Player"));
    EXPECT_EQ(groups->itemData(0).toInt(), 30);
    EXPECT_EQ(groups->itemText(1), QStringLiteral("{{reportid}}"));
    EXPECT_EQ(groups->currentIndex(), -1);
    for (int row : {2, 3, 4})
        EXPECT_EQ(form.Row(row)->cboValue()->count(), 0) << row;
    // One prompt for each refused list, in row order, and the rows after a failure are still
    // built. The first is error 5 for the DELETE, the last error 13 for the key that is not a
    // number.
    ASSERT_EQ(prompts.prompts().size(), 3);
    EXPECT_EQ(prompts.prompts().at(0).title, QStringLiteral("Error: 5"));
    EXPECT_EQ(prompts.prompts().at(0).style & MsgBox::IconMask, MsgBox::Critical);
    EXPECT_EQ(prompts.prompts().at(2).title, QStringLiteral("Error: 13"));
    EXPECT_EQ(maker->connection().IsOpen(), true);

    // The database itself refuses a write in the transaction the lists run in.
    {
        // The guard is confined to this block. Its end closes the read-only transaction, without
        // which the delete after the block would be refused as well.
        Platform::ReadOnlyTransaction readOnly(qzv->ActiveConnection());
        EXPECT_THROW(Platform::Command(qzv->ActiveConnection()).Execute(QStringLiteral("DELETE FROM ReportParameter")),
                     CorbaltError);
    }
    // The same connection that served the lists accepts a write again.
    Platform::Command(qzv->ActiveConnection()).Execute(QStringLiteral("DELETE FROM ReportParameter WHERE ReportID = 30"));
}

TEST_P(ParameterPanelTest, ARunNeedsAReportAndItsRequiredValues)
{
    frmReports &form = Window();
    // Nothing is selected yet, so the run stops at its first check.
    form.cmdRunReport_Click();
    ASSERT_EQ(prompts.prompts().size(), 1);
    EXPECT_EQ(prompts.last().text, QStringLiteral("Please select a report."));
    EXPECT_EQ(prompts.last().title, QStringLiteral("No Report Selected"));

    AddReport(31, QStringLiteral("Nothing Asked"), kFakeIdentifier, {});
    AddReport(32, QStringLiteral("Dates Asked"), kFakeIdentifier, {{"Wager Dates", 6, "Date", true}});
    // The open window does not know the two new reports, so it is closed together with its
    // connection and opened afresh.
    window.reset();
    qzv->CloseConnection();
    frmReports &again = Window();
    prompts.clear();
    Choose(again, QStringLiteral("Nothing Asked"));
    EXPECT_TRUE(again.lblNoParameters()->isVisibleTo(&again));
    // A report without parameters ends quietly at this point: the label already says there are
    // none, and no prompt follows.
    again.cmdRunReport_Click();
    EXPECT_TRUE(prompts.empty());

    Choose(again, QStringLiteral("Dates Asked"));
    EXPECT_TRUE(again.Row(1)->isVisibleTo(&again));
    // An empty range is not an empty text, so the check for required values has to treat the lone
    // comma as missing.
    EXPECT_EQ(again.Row(1)->Value(), QStringLiteral(","));
    again.cmdRunReport_Click();
    ASSERT_EQ(prompts.prompts().size(), 1);
    EXPECT_EQ(prompts.last().text, QStringLiteral("Wager Dates parameter is required."));
    EXPECT_EQ(prompts.last().title, QStringLiteral("Parameter Required"));
    // This covers both runs so far: neither the report without parameters nor the one with a
    // missing date reached the save dialog.
    EXPECT_TRUE(dialog.calls.isEmpty());

    // One date is enough; the cancelled dialog ends the run without a word.
    again.Row(1)->SetValue(QStringLiteral("5/1/2026,"));
    again.cmdRunReport_Click();
    EXPECT_EQ(dialog.calls.size(), 1);
    // Still the one prompt from before. The fake control is not registered in this test, so a run
    // that went on past the cancelled dialog would have reported an error.
    EXPECT_EQ(prompts.prompts().size(), 1);
    EXPECT_FALSE(Reports::ControlExists(again, QStringLiteral("XBFakeRpt")));
}

TEST_P(ParameterPanelTest, ARunHandsTheControlItsValuesAndListsItsErrors)
{
    // Registered before the run, which finds the control by the identifier stored with the report.
    RegisterFake();
    AddReport(33, QStringLiteral("Fake Report"), kFakeIdentifier,
              {{"Player Alias", 4, "Long"},
               {"Group By", 2, "String", true, "SELECT 1, 'Player' UNION ALL SELECT 2, 'Season'"},
               {"Game Date Range", 6, "Date"},
               {"Wager ID", 1, "String"}});
    QTemporaryDir out;
    // A file name makes the recorded dialog answer as if the user had accepted; left unset, it
    // counts as cancelled.
    dialog.answer = out.filePath(QStringLiteral("fake.xlsx"));
    frmReports &form = Window(QStringLiteral("KT"));
    Choose(form, QStringLiteral("Fake Report"));
    // The text has to equal an entry of the list that the row's own query filled.
    form.Row(2)->SetValue(QStringLiteral("Season"));
    form.Row(3)->SetValue(QStringLiteral("5/1/2026,5/9/2026"));
    form.Row(4)->txtValue()->setText(QStringLiteral("12"));
    form.optFormat(frmReports::Excel)->setChecked(true);
    form.cmdRunReport_Click();

    ASSERT_EQ(dialog.calls.size(), 1);
    // The title and the filter follow the chosen format, and the suggested file is the report's
    // name in the default output folder.
    EXPECT_EQ(dialog.calls.at(0),
              QStringList({QStringLiteral("Export To Excel File"),
                           QDir(Reports::DefaultOutputFolder()).filePath(QStringLiteral("Fake Report.xlsx")),
                           QStringLiteral("Excel File (*.xlsx)")}));
    // Each parameter keeps its place. The lookup without a player gives "0", and the text box
    // gives an empty value although "12" was typed, because text boxes are not passed to a report.
    // Leaving it out would have shifted any parameter after it.
    EXPECT_EQ(handed, QStringList({QStringLiteral("0"), QStringLiteral("Season"), QStringLiteral("5/1/2026,5/9/2026"), QString()}));
    // The control remains on the window after the run, so what it was given can be read from it.
    Reports::HostedReport *hosted = form.HostedControl(QStringLiteral("XBFakeRpt"));
    ASSERT_NE(hosted, nullptr);
    const Reports::ReportControl &control = hosted->Control();
    EXPECT_EQ(control.OutputFormat(), QStringLiteral("EXCEL"));
    EXPECT_EQ(control.ReportName(), QStringLiteral("Fake Report"));
    EXPECT_EQ(control.FileName(), dialog.answer);
    EXPECT_EQ(control.CorbaltName(), QStringLiteral("Test Book"));
    EXPECT_EQ(control.CorbaltCode(), QStringLiteral("KT"));
    ASSERT_EQ(prompts.prompts().size(), 1);
    // Errors of a run are gathered into one message, each on its own line with a leading star.
    EXPECT_EQ(prompts.last().text, QStringLiteral(" * No Records Match Your Criteria.\n"));
    EXPECT_EQ(prompts.last().title, QStringLiteral("Error Processing Report"));
    EXPECT_EQ(prompts.last().style & MsgBox::IconMask, MsgBox::Exclamation);
    // After a failed run too, the window must be ready for the next one: notice hidden, button
    // enabled, running flag cleared.
    EXPECT_FALSE(form.lblProcessing()->isVisibleTo(&form));
    EXPECT_TRUE(form.cmdRunReport()->isEnabled());
    EXPECT_FALSE(form.IsRunning());

    // The same report again: one control of its name on the window, a new one.
    form.optFormat(frmReports::TextFile)->setChecked(true);
    form.cmdRunReport_Click();
    EXPECT_EQ(form.findChildren<QObject *>(QStringLiteral("XBFakeRpt")).size(), 1);
    EXPECT_NE(form.HostedControl(QStringLiteral("XBFakeRpt")), hosted);
    // Index 1 is the second run's dialog. Only the format was changed in between, and title,
    // filter and output format all follow it.
    EXPECT_EQ(dialog.calls.at(1).at(0), QStringLiteral("Export To Tab Delimited File"));
    EXPECT_EQ(dialog.calls.at(1).at(2), QStringLiteral("Text File (*.txt)"));
    EXPECT_EQ(form.HostedControl(QStringLiteral("XBFakeRpt"))->Control().OutputFormat(), QStringLiteral("TEXT"));
}

// An identifier the registry does not know is the run's error; no library is looked for.
TEST_P(ParameterPanelTest, AnUnknownControlIsTheRunsError)
{
    // The list parameter has no query, so its row stays empty without a prompt and the single
    // prompt counted below belongs to the run.
    AddReport(34, QStringLiteral("Not Installed"), QStringLiteral("/tmp/libevil.so.XBEvil"), {{"Group By", 2, "String"}});
    // The dialog has to be answered, since a cancelled one would end the run before the control is
    // asked for.
    dialog.answer = QDir::temp().filePath(QStringLiteral("never.txt"));
    frmReports &form = Window();
    Choose(form, QStringLiteral("Not Installed"));
    form.cmdRunReport_Click();
    ASSERT_EQ(prompts.prompts().size(), 1);
    EXPECT_EQ(prompts.last().title, QStringLiteral("Error Processing Report - 429"));
    EXPECT_EQ(prompts.last().style & MsgBox::IconMask, MsgBox::Critical);
    EXPECT_FALSE(form.lblProcessing()->isVisibleTo(&form));
    // The report list is usable again after the error.
    EXPECT_TRUE(form.lstReports()->isEnabled());
}

// The account summary of a small book, run from the window: its players' list, its grouping,
// the text file written and shown.
TEST_P(ParameterPanelTest, TheAccountSummaryRunsFromTheWindow)
{
    Reports::RegisterAllReports();
    SmallBook &b = book();
    // Built from the top down, because each record needs the key of the one before: season, game,
    // then its line.
    const int season = b.Season().Sport(SmallBookKeys::kNFL).Year(2026).Add();
    const int game = b.Game().Season(season).Add();
    b.Line().Game(game).Add();
    const int ann = b.Player().Alias(QStringLiteral("Ann")).Add();
    const int bob = b.Player().Alias(QStringLiteral("Bob")).Add();
    // Both players bet on the same game, so the player chosen in the window is what decides
    // whether a bet appears in the output.
    b.Wager().Player(ann).Amount(QStringLiteral("110")).Pick(game).Spread(Side::Home).Won(QStringLiteral("100")).Add();
    b.Wager().Player(bob).Amount(QStringLiteral("55")).Pick(game).Spread(Side::Away).Lost().Add();

    QTemporaryDir out;
    dialog.answer = out.filePath(QStringLiteral("summary.txt"));
    // Opened after the players were added, since the picker's list is read from the database when
    // the report is chosen.
    frmReports &form = Window();
    Choose(form, QStringLiteral("Account Summary"));
    form.Row(1)->SetValue(QStringLiteral("Player"));
    Reporting::RptMultiValue *players = form.Row(2)->mltValue();
    const QList<QListWidgetItem *> found = players->lstValues()->findItems(QStringLiteral("Ann"), Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1);
    players->lstValues()->setCurrentItem(found.first());
    players->cmdSelect_Click();
    // The row's value is Ann's key, not her alias, so the report filters by key.
    EXPECT_EQ(form.Row(2)->Value(), QString::number(ann));
    form.optFormat(frmReports::TextFile)->setChecked(true);
    form.cmdRunReport_Click();

    // On failure the text of the last prompt is printed, which tells why the run stopped.
    EXPECT_TRUE(prompts.empty()) << (prompts.empty() ? std::string() : prompts.last().text.toStdString());
    ASSERT_TRUE(QFile::exists(dialog.answer));
    QFile file(dialog.answer);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    EXPECT_TRUE(text.contains(QStringLiteral("Ann")));
    // Bob's bet is in the book as well; his absence shows that the chosen key reached the query.
    EXPECT_FALSE(text.contains(QStringLiteral("Bob")));
    ASSERT_FALSE(presenter.calls.isEmpty());
    // A text file goes to the viewer, and the presenter records the path it was given.
    EXPECT_TRUE(presenter.calls.last().startsWith(QStringLiteral("viewer ") + dialog.answer));
    Reports::ReportRegistry::Instance()
        .Create(QStringLiteral("QZXBAcctSummRpt.XBAcctSummRpt"))
        ->SetActiveConnection(Platform::Connection());
}

// The pick sheet of a small book, run from the window for one season and a range of dates: the
// games inside the range are written, the one after it is not.
TEST_P(ParameterPanelTest, ThePickSheetRunsFromTheWindow)
{
    Reports::RegisterAllReports();
    SmallBook &b = book();
    const int season = b.Season().Sport(SmallBookKeys::kNFL).Year(2026).Add();
    const QDate day = b.Day();
    // The two games differ in their teams and lie nine days apart, so the names in the output tell
    // which of them was written.
    b.Line().Game(b.Game().Season(season).Teams(QStringLiteral("Denver"), QStringLiteral("Oakland")).On(day).Add()).Add();
    b.Line().Game(b.Game().Season(season).Teams(QStringLiteral("Miami"), QStringLiteral("Buffalo")).On(day.addDays(9)).Add()).Add();

    QTemporaryDir out;
    dialog.answer = out.filePath(QStringLiteral("picks.txt"));
    frmReports &form = Window();
    Choose(form, QStringLiteral("Pick Sheet"));
    form.Row(1)->SetValue(QString::number(season));
    // The range ends two days after the first game and seven days before the second. Both sides
    // are joined with a comma, the form a date range row takes.
    form.Row(2)->SetValue(day.toString(QStringLiteral("M/d/yyyy")) + u',' + day.addDays(2).toString(QStringLiteral("M/d/yyyy")));
    form.optFormat(frmReports::TextFile)->setChecked(true);
    form.cmdRunReport_Click();

    EXPECT_TRUE(prompts.empty()) << (prompts.empty() ? std::string() : prompts.last().text.toStdString());
    QFile file(dialog.answer);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    // Both teams of the game inside the range have to appear, which also guards the next check
    // against passing on an empty file.
    EXPECT_TRUE(text.contains(QStringLiteral("Denver")) && text.contains(QStringLiteral("Oakland")));
    EXPECT_FALSE(text.contains(QStringLiteral("Miami")));
    ASSERT_FALSE(presenter.calls.isEmpty());
    EXPECT_TRUE(presenter.calls.last().startsWith(QStringLiteral("viewer ") + dialog.answer));
}

// Runs each TEST_P above once for each back-end; without an instantiation GoogleTest would not run
// their bodies.
CORBALT_INSTANTIATE_BACKENDS(ParameterPanelTest);
