/*
 * Runs reports from start to end: a query or a registered procedure gives the rows, the variant's
 * writer turns them into a text file or workbook, and a recording presenter notes what would be
 * shown. RunReport() reports failures through the control's error list instead of throwing, so the
 * tests read the list, the folder and the recorded calls. The connection, parameters and errors
 * belong to the kind, so a control must be set up after it is made and before another is made. One
 * test writes a ReportTextFile directly, without a database.
 */
#include "reports/ReportControl.h"

#include "DummyReport.h"
#include "platform/recordset/Command.h"
#include "reports/ReportDataHelpers.h"
#include "reports/SpreadsheetHelpers.h"
#include "testing/DbFixture.h"
#include "testing/TestSupport.h"
#include "testing/WorkbookReader.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <functional>

namespace Corbalt::Reports {
namespace {

using Testing::MakeDummy;
using Testing::RecordingPresenter;

// The alias pattern is bound to the placeholder, and the ORDER BY fixes the order of lines, which
// the tests compare byte for byte.
const QString kPlayers = QStringLiteral("SELECT Alias, CreditLimit FROM Player WHERE Alias LIKE ? ORDER BY Alias");

// Lists the players whose alias starts with Parameter(0): a line each, or a row of the sheet.
ReportVariant playerList()
{
    ReportVariant variant;
    variant.buildQuery = [](ReportControl &control) {
        // "Ann" becomes the pattern "Ann%", which finds Ann, Ann1 and Ann2; an empty parameter
        // becomes "%" and lists all players that have an alias.
        return ReportQuery{kPlayers, QVariantList{control.Parameter(0).toString() + QLatin1Char('%')}, {}};
    };
    // The title handed to the writer is the text of Parameter(1), which control() sets to "Players
    // é".
    variant.writerTextParameter = 1;
    variant.writer = [](ReportOutput &out, const QString &title) {
        // One writer serves both formats: sheet is set for a workbook and null for a text run,
        // where file takes the lines.
        if (out.sheet) {
            SetupExcelPage(*out.sheet, QStringLiteral("Players"), 0);
            WriteExcelCell(title, *out.sheet, 1, 1, 1, 2, kStyleMerge | kStyleBold);
        } else {
            out.file->WriteLine(title);
        }
        // Rows start at 2 because the title has row 1. The loop begins at the current row, so the
        // recordset must arrive on its first one.
        for (int row = 2; !out.rows.IsEOF(); out.rows.MoveNext(), ++row) {
            const QString alias = out.rows.Value(QStringLiteral("Alias")).toString();
            // A player named Bad makes the writer fail halfway, after the title and the aliases
            // sorted before it have been written.
            if (alias == QLatin1String("Bad"))
                throw CorbaltError(ObjectError(2005), QStringLiteral("Write"), QStringLiteral("The writer broke."));
            if (out.sheet)
                WriteExcelCell(alias, *out.sheet, row, row, 1, 1);
            else
                out.file->WriteLine(ReportTextFile::Column(alias, 8) + QStringLiteral("|"));
        }
    };
    // The key is the name given to SetOutputFormat(); the value decides how the finished file is
    // presented.
    variant.formats = {{QStringLiteral("EXCEL"), Presentation::Workbook},
                       {QStringLiteral("TEXT"), Presentation::Viewer}};
    return variant;
}

// playerList() from the procedure "spDummy", registered here: it lets look see the call and its
// connection, then lists the players whose alias starts with "A". The caller unregisters it.
ReportVariant playerProcedure(std::function<void(const Platform::Connection &, const ProcedureCall &)> look)
{
    // The lambda keeps its own copy of look because the registry holds it after this function
    // returns. Whatever look itself refers to must live until the procedure is unregistered.
    ReportRegistry::Instance().RegisterProcedure(
        QStringLiteral("spDummy"), [look](const Platform::Connection &connection, const ProcedureCall &call) {
            look(connection, call);
            Platform::Recordset rows;
            rows.Open(kPlayers, connection, QVariantList{QStringLiteral("A%")});
            return rows;
        });
    ReportVariant variant = playerList();
    // The statement is taken away so that the rows can come only from the procedure; writer and
    // formats stay those of playerList().
    variant.buildQuery = nullptr;
    variant.procedure = QStringLiteral("spDummy");
    return variant;
}

// Gives a test a database, a folder of its own and a presenter that records calls, and builds
// controls that are ready to run.
class ReportRunTest : public Corbalt::Testing::BackendTest
{
protected:
    void SetUp() override
    {
        BackendTest::SetUp();
        ASSERT_TRUE(m_dir.isValid());
    }
    void TearDown() override
    {
        // The kind's connection is shared by its controls; the next test's is not this one.
        MakeDummy(ReportVariant{})->SetActiveConnection(Platform::Connection());
        BackendTest::TearDown();
    }

    std::unique_ptr<ReportControl> control(const ReportVariant &variant, const QString &format,
                                           const QString &file = QStringLiteral("out.txt"))
    {
        // Making the control empties the parameters and errors of its kind, so the settings follow
        // it, and a test finishes with one control before it asks for the next.
        auto report = MakeDummy(variant);
        report->SetActiveConnection(db());
        report->SetOutputFormat(format);
        report->SetFileName(path(file));
        report->SetParameter(0, QStringLiteral("Ann"));
        report->SetParameter(1, QStringLiteral("Players é"));
        // The control is given the address of a fixture member, which outlives the controls held
        // in a test's body.
        report->SetPresenter(&m_presenter);
        return report;
    }
    QString path(const QString &name) const { return m_dir.filePath(name); }
    static QByteArray contents(const QString &file)
    {
        QFile f(file);
        // A file that cannot be opened gives a text that no report writes, so it cannot be
        // mistaken for an empty file.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
    QStringList files() const { return QDir(m_dir.path()).entryList(QDir::Files); }

    QTemporaryDir m_dir;
    RecordingPresenter m_presenter;
};

TEST_P(ReportRunTest, TextOutputIsWrittenAndShownInTheViewer)
{
    // Ann2 is added first, so that Ann1 coming first in the file shows the query's order and not
    // the order of insertion.
    book().Player().Alias(QStringLiteral("Ann2")).Add();
    book().Player().Alias(QStringLiteral("Ann1")).Add();
    auto report = control(playerList(), QStringLiteral("TEXT"));
    report->RunReport(2);

    EXPECT_EQ(report->ErrorListCount(), 0);
    // Error texts count from 1, and an index past the end gives an empty text.
    EXPECT_EQ(report->ErrorText(1), QString());
    EXPECT_FALSE(report->QueryProcessing());
    // The file is UTF-8, é taking two bytes, with CR LF line ends. Column() fills "Ann1" with four
    // blanks to its width of 8 before the bar.
    EXPECT_EQ(contents(path(QStringLiteral("out.txt"))), QByteArray("Players \xc3\xa9\r\nAnn1    |\r\nAnn2    |\r\n"));
    // The pointer is restored before the viewer is called, so that the user does not meet the
    // window under a wait cursor.
    EXPECT_EQ(m_presenter.calls,
              (QStringList{QStringLiteral("pointer"), QStringLiteral("viewer %1 7 2 -1").arg(path(QStringLiteral("out.txt")))}));
    EXPECT_EQ(report->CurrentControl(), report.get());
}

TEST_P(ReportRunTest, NoRowsLeaveTheOneTextAndNoFile)
{
    auto report = control(playerList(), QStringLiteral("TEXT"));
    report->RunReport(2);
    // Finding no rows counts as an error of the run, not as an empty report, and it comes before
    // any file or call to the presenter.
    ASSERT_EQ(report->ErrorListCount(), 1);
    EXPECT_EQ(report->ErrorText(1), QStringLiteral("No Records Match Your Criteria."));
    EXPECT_EQ(report->ErrorText(2), QString());
    EXPECT_TRUE(files().isEmpty());
    EXPECT_TRUE(m_presenter.calls.isEmpty());
    EXPECT_FALSE(report->QueryProcessing());
}

TEST_P(ReportRunTest, AWriterFailureKeepsTheOldFileAndPresentsNothing)
{
    book().Player().Alias(QStringLiteral("Ann")).Add();
    book().Player().Alias(QStringLiteral("Bad")).Add();
    QFile old(path(QStringLiteral("out.txt")));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("good");
    old.close();
    auto report = control(playerList(), QStringLiteral("TEXT"));
    // control() has set "Ann", which would leave Bad out. With the empty text Ann is written first
    // and Bad then breaks the run, so part of a report exists when it fails.
    report->SetParameter(0, QString()); // both players
    report->RunReport(2);
    ASSERT_EQ(report->ErrorListCount(), 1);
    EXPECT_EQ(report->ErrorText(1), QStringLiteral("The writer broke."));
    // The unfinished output never reaches the target's name: the earlier content is still there,
    // and the folder holds no second file.
    EXPECT_EQ(contents(path(QStringLiteral("out.txt"))), QByteArray("good"));
    EXPECT_EQ(files(), QStringList{QStringLiteral("out.txt")});
    EXPECT_TRUE(m_presenter.calls.isEmpty());
}

// A run's file takes the earlier one's place whole, with the earlier one's permissions, and
// nothing it was written through is left beside it.
TEST_P(ReportRunTest, ARunReplacesTheEarlierFileWholeKeepingItsPermissions)
{
    book().Player().Alias(QStringLiteral("Ann1")).Add();
    QFile old(path(QStringLiteral("out.txt")));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    // The old text is longer than the new report, so writing over it without cutting it off would
    // leave a tail that the comparison below finds.
    old.write("an earlier and much longer report than the run's");
    old.close();
    const QFileDevice::Permissions kept = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup;
    ASSERT_TRUE(QFile::setPermissions(path(QStringLiteral("out.txt")), kept));

    auto report = control(playerList(), QStringLiteral("TEXT"));
    report->RunReport(0);
    ASSERT_EQ(report->ErrorListCount(), 0);
    EXPECT_EQ(contents(path(QStringLiteral("out.txt"))), QByteArray("Players \xc3\xa9\r\nAnn1    |\r\n"));
    // Qt also reports the current user's rights, which were not part of what was set. The mask
    // leaves those bits out and compares owner, group and others.
    EXPECT_EQ(QFile::permissions(path(QStringLiteral("out.txt"))) & 0x7077, kept);
    EXPECT_EQ(files(), QStringList{QStringLiteral("out.txt")});
}

// A long report goes to the file in pieces: every character of it arrives, in order, as UTF-8,
// whatever piece a character falls at the end of; nothing is in place before the commit.
TEST(ReportTextFileTest, ALongReportArrivesWholeAsUtf8)
{
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("long.txt"));
    QByteArray expected;
    {
        ReportTextFile file(target);
        // The line mixes characters of one, two, three and four UTF-8 bytes; the four-byte one is
        // also two QChars, which a cut between pieces could part. The growing number in front
        // shifts the places where cuts fall.
        const QString line = QStringLiteral("Zo\u00eb \U0001F3C8 \u2014 ") + QString(97, QLatin1Char('x'));
        for (int i = 0; i < 2000; ++i) {
            file.Write(QString::number(i) + QLatin1Char(' '));
            file.WriteLine(line);
            expected += QString::number(i).toUtf8() + ' ' + line.toUtf8() + "\r\n";
        }
        file.WriteLine();
        expected += "\r\n";
        // Everything has been written by now, yet the target must not exist until Commit() puts it
        // there.
        EXPECT_FALSE(QFile::exists(target));
        file.Commit();
    }
    // Guards the test itself: a line takes 115 to 118 bytes with its number and line end, so 2000
    // of them make about 234,900 bytes, above the 196,608 asked for.
    ASSERT_GT(expected.size(), 3 * 64 * 1024);
    QFile written(target);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(), expected);
}

TEST_P(ReportRunTest, AViewerOrDesktopFailureIsTheRunsErrorAndKeepsTheNewFile)
{
    book().Player().Alias(QStringLiteral("Ann")).Add();
    // The recording presenter notes the call and then throws this text, so the failure comes after
    // the file has been written.
    m_presenter.failWith = QStringLiteral("File not found.");
    // The earlier file of the name is replaced by the run's before it is shown; that one stays.
    for (const char *format : {"TEXT", "EXCEL"}) {
        SCOPED_TRACE(format);
        const QString name = QString::fromLatin1(format) == QLatin1String("TEXT") ? QStringLiteral("out.txt")
                                                                                  : QStringLiteral("out.xlsx");
        QFile old(path(name));
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old");
        old.close();
        auto report = control(playerList(), QString::fromLatin1(format), name);
        report->RunReport(2);
        ASSERT_EQ(report->ErrorListCount(), 1);
        EXPECT_EQ(report->ErrorText(1), QStringLiteral("File not found."));
        EXPECT_TRUE(files().contains(name));
        // The old content "old" must be gone in both formats: a failure to show the report does
        // not bring the earlier file back, unlike a failure of the writer.
        if (name == QLatin1String("out.txt"))
            EXPECT_EQ(contents(path(name)), QByteArray("Players \xc3\xa9\r\nAnn     |\r\n"));
        else
            EXPECT_EQ(Corbalt::Testing::WorkbookReader(path(name)).Cell(QStringLiteral("A2")).value, QStringLiteral("Ann"));
    }
    // Both passes share the folder, so it ends with out.txt and out.xlsx and nothing left over
    // from writing them.
    EXPECT_EQ(files().size(), 2) << files().join(QLatin1Char(' ')).toStdString();
}

TEST_P(ReportRunTest, AQueryOverItsTimeEndsAsTimedOut)
{
    ReportVariant variant = playerList();
    variant.buildQuery = [](ReportControl &) {
        // Counts for ever and finds nothing: only the limit ends it.
        return ReportQuery{QStringLiteral("WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c) "
                                          "SELECT x AS Alias FROM c WHERE x < 0"),
                           {},
                           {}};
    };
    auto report = control(variant, QStringLiteral("TEXT"));
    // Kept short because the test waits for the whole limit: the statement cannot end by itself.
    report->SetQueryTimeLimit(std::chrono::milliseconds(300));
    report->RunReport(2);
    ASSERT_EQ(report->ErrorListCount(), 1);
    EXPECT_EQ(report->ErrorText(1), QStringLiteral("Report has timed-out. Select more parameter values."));
    EXPECT_FALSE(report->QueryProcessing());
    EXPECT_TRUE(files().isEmpty());

    // The limit ends with the run: the connection's next statements run unbounded.
    book().Player().Alias(QStringLiteral("Ann")).Add();
    // The second run uses the same connection; a limit or cancelled state left on it would show up
    // here as an error.
    auto again = control(playerList(), QStringLiteral("TEXT"));
    again->RunReport(0);
    EXPECT_EQ(again->ErrorListCount(), 0) << again->ErrorText(1).toStdString();
}

TEST_P(ReportRunTest, AChoiceWithoutAStatementEndsWithItsOwnMessage)
{
    book().Player().Alias(QStringLiteral("Ann")).Add();
    ReportVariant variant = playerList();
    // A query without a statement is how a variant says that it has nothing for the chosen
    // parameters. It gets a message of its own, not the one for no records, although a player
    // exists.
    variant.buildQuery = [](ReportControl &) { return ReportQuery{}; };
    auto report = control(variant, QStringLiteral("TEXT"));
    report->RunReport(2);
    ASSERT_EQ(report->ErrorListCount(), 1);
    EXPECT_EQ(report->ErrorText(1), QStringLiteral("The report has no layout for the parameters chosen."));
    EXPECT_FALSE(report->QueryProcessing());
    EXPECT_TRUE(files().isEmpty());
}

TEST_P(ReportRunTest, OptionZeroWritesButPresentsNothing)
{
    book().Player().Alias(QStringLiteral("Ann")).Add();
    auto text = control(playerList(), QStringLiteral("TEXT"));
    text->RunReport(0);
    EXPECT_EQ(text->ErrorListCount(), 0);
    EXPECT_TRUE(QFile::exists(path(QStringLiteral("out.txt"))));

    auto workbook = control(playerList(), QStringLiteral("EXCEL"), QStringLiteral("out.xlsx"));
    workbook->CancelProcessing(); // changes nothing
    // Option 1 differs from 0 in that it leaves no workbook in the folder; it records no error
    // either, and the presenter is not called.
    workbook->RunReport(1);
    EXPECT_EQ(workbook->ErrorListCount(), 0);
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("out.xlsx"))));
    EXPECT_TRUE(m_presenter.calls.isEmpty());
}

TEST_P(ReportRunTest, FormatsTheReportDoesNotWriteAreRefused)
{
    book().Player().Alias(QStringLiteral("Ann")).Add();
    // Format names must match exactly, so "excel" is refused although EXCEL is written. A player
    // exists, so the refusal cannot come from a lack of rows.
    for (const QString &format : {QStringLiteral("excel"), QStringLiteral("HTML"), QString()}) {
        SCOPED_TRACE(format.toStdString());
        auto report = control(playerList(), format);
        report->RunReport(2);
        ASSERT_EQ(report->ErrorListCount(), 1);
        EXPECT_EQ(report->ErrorText(1), QStringLiteral("Output format not supported."));
        EXPECT_TRUE(files().isEmpty());
        EXPECT_TRUE(m_presenter.calls.isEmpty());
    }
}

TEST_P(ReportRunTest, AnXlsWorkbookIsSavedAsXlsxAndOpened)
{
    book().Player().Alias(QStringLiteral("Ann")).Add();
    auto report = control(playerList(), QStringLiteral("EXCEL"), QStringLiteral("out.xls"));
    report->RunReport(2);
    ASSERT_EQ(report->ErrorListCount(), 0) << report->ErrorText(1).toStdString();
    const QString saved = path(QStringLiteral("out.xlsx"));
    EXPECT_EQ(files(), QStringList{QStringLiteral("out.xlsx")});
    // The presenter gets the name the workbook was saved under, not the one that was set. Opening
    // a document does not restore the pointer first, as showing a text does.
    EXPECT_EQ(m_presenter.calls, QStringList{QStringLiteral("open ") + saved});

    const Corbalt::Testing::WorkbookReader workbook(saved);
    ASSERT_EQ(workbook.Error(), QString());
    EXPECT_EQ(workbook.SheetName(), QStringLiteral("Players"));
    EXPECT_EQ(workbook.Cell(QStringLiteral("A1")).value, QStringLiteral("Players é"));
    EXPECT_TRUE(workbook.Cell(QStringLiteral("A1")).bold);
    // The writer merges row 1 over columns 1 to 2, which the file holds as A1:B1; the title is
    // stored in the first cell.
    EXPECT_EQ(workbook.Merges(), QStringList{QStringLiteral("A1:B1")});
    EXPECT_EQ(workbook.Cell(QStringLiteral("A2")).value, QStringLiteral("Ann"));
    EXPECT_EQ(workbook.Cell(QStringLiteral("A2")).fontSize, 10);
    EXPECT_EQ(workbook.Attribute(QStringLiteral("pageSetup.orientation")), QStringLiteral("portrait"));
    EXPECT_EQ(workbook.Attribute(QStringLiteral("pageSetup.scale")), QStringLiteral("70"));
    EXPECT_EQ(workbook.Attribute(QStringLiteral("ignoredError.numberStoredAsText")), QStringLiteral("1"));
}

TEST_P(ReportRunTest, APageIsOpenedOnlyUnderItsOwnExtension)
{
    book().Player().Alias(QStringLiteral("Ann")).Add();
    ReportVariant variant = playerList();
    variant.formats.insert(QStringLiteral("HTML"), Presentation::Page);
    auto report = control(variant, QStringLiteral("HTML"), QStringLiteral("page.sh"));
    report->RunReport(2);
    ASSERT_EQ(report->ErrorListCount(), 0) << report->ErrorText(1).toStdString();
    // The extension is added after the name, not put in place of the old one: page.sh becomes
    // page.sh.html, so the desktop chooses its program by .html and does not treat the report as a
    // script.
    EXPECT_EQ(files(), QStringList{QStringLiteral("page.sh.html")});
    EXPECT_EQ(m_presenter.calls, QStringList{QStringLiteral("open ") + path(QStringLiteral("page.sh.html"))});
}

TEST_P(ReportRunTest, AProcedureReportGetsItsParametersFromItsSetter)
{
    book().Player().Alias(QStringLiteral("Ann")).Add();
    // The procedure fills this list by reference, so it is declared before the variant and the
    // procedure is unregistered before the test ends.
    QVariantList seen;
    ReportVariant variant = playerProcedure([&seen](const Platform::Connection &, const ProcedureCall &call) {
        seen = {call.Value(QStringLiteral("StartGameDate")), call.Value(QStringLiteral("EndGameDate"))};
    });
    // Runs before the procedure is called: the one range text in Parameter(2) becomes two named
    // dates, which the procedure reads back by the same names.
    variant.setParameters = [](ReportControl &control, ProcedureCall &call) {
        QDate start, end;
        GetDateRange(control.Parameter(2), start, end);
        call.Append(QStringLiteral("StartGameDate"), start);
        call.Append(QStringLiteral("EndGameDate"), end);
    };
    auto report = control(variant, QStringLiteral("TEXT"));
    // The comma with nothing after it leaves the end open, so the procedure sees 3/1/2024 and
    // 12/31/2100.
    report->SetParameter(2, QStringLiteral("3/1/2024,"));
    report->RunReport(0);
    EXPECT_EQ(report->ErrorListCount(), 0) << report->ErrorText(1).toStdString();
    EXPECT_EQ(seen, (QVariantList{QDate(2024, 3, 1), QDate(2100, 12, 31)}));

    // Without the comma GetDateRange() throws inside the setter, and the run turns that into its
    // single error. The same control is run again, so the count also shows that errors do not pile
    // up.
    report->SetParameter(2, QStringLiteral("3/1/2024"));
    report->RunReport(0);
    ASSERT_EQ(report->ErrorListCount(), 1);
    EXPECT_EQ(report->ErrorText(1), QStringLiteral("Could not set parameters."));
    ReportRegistry::Instance().UnregisterProcedure(QStringLiteral("spDummy"));
}

// A report's statement is planned for the values of its run (a day or years of games), not with
// a plan kept from runs with other values; the connection's setting is put back after the run.
TEST_P(ReportRunTest, AReportsStatementIsPlannedForTheValuesOfItsRun)
{
    if (backend() != Platform::Backend::PostgreSQL)
        GTEST_SKIP() << "SQLite plans every run for its values";
    book().Player().Alias(QStringLiteral("Ann")).Add();
    const Platform::Command command(db());
    // This is neither the server's default, auto, nor the value a run needs. A run that left the
    // setting alone would be seen in during, and one that reset it to the default would be seen
    // afterwards.
    command.Execute(QStringLiteral("SET plan_cache_mode = force_generic_plan"));
    QString during;
    const ReportVariant variant = playerProcedure([&during](const Platform::Connection &connection, const ProcedureCall &) {
        // Read on the connection the run hands to the procedure, because the setting belongs to a
        // session; another connection would show its own value.
        during = Platform::Command(connection)
                     .ExecuteScalar(QStringLiteral("SELECT current_setting('plan_cache_mode')"))
                     .toString();
    });
    auto report = control(variant, QStringLiteral("TEXT"));
    report->RunReport(0);
    ReportRegistry::Instance().UnregisterProcedure(QStringLiteral("spDummy"));
    EXPECT_EQ(report->ErrorListCount(), 0) << report->ErrorText(1).toStdString();
    EXPECT_EQ(during, QStringLiteral("force_custom_plan"));
    // command uses the connection that was given to the report, so it sees whether the run put
    // back the earlier setting and not merely some setting.
    EXPECT_EQ(command.ExecuteScalar(QStringLiteral("SELECT current_setting('plan_cache_mode')")).toString(),
              QStringLiteral("force_generic_plan"));
}

TEST_P(ReportRunTest, AnUnopenedConnectionIsTheRunsError)
{
    // Made without control(), which would set the open test database. The connection is set
    // explicitly because the kind keeps the one given to an earlier control.
    auto report = MakeDummy(playerList());
    report->SetActiveConnection(Platform::Connection());
    report->SetOutputFormat(QStringLiteral("TEXT"));
    report->SetFileName(path(QStringLiteral("out.txt")));
    report->RunReport(2);
    ASSERT_EQ(report->ErrorListCount(), 1);
    EXPECT_EQ(report->ErrorText(1), QStringLiteral("Operation is not allowed when the object is closed."));
}

// Repeats the TEST_P cases for the backends under test; the plain ReportTextFile test is not part
// of this and runs once.
CORBALT_INSTANTIATE_BACKENDS(ReportRunTest);

} // namespace
} // namespace Corbalt::Reports
