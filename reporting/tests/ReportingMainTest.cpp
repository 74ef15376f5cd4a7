// The reporting program's start: its command line, where the company INI file puts each
// database, the settings of the book, the user's right to run reports, and the installed
// catalogue against the report controls.

#include "reporting/tests/ReportingFixture.h"

#include "app/screenkit/ReportingProgram.h"
#include "business/datacore/CAppConfig.h"
#include "common/PromptService.h"
#include "reporting/frmReports.h"
#include "reports/AllReports.h"
#include "reports/ReportRegistry.h"

#include <QFile>
#include <QLocalServer>
#include <QScopeGuard>
#include <QTemporaryDir>

using namespace Corbalt;
using namespace Corbalt::Testing;
using Reporting::ReportingProgram;

namespace {

// Checks the start of the reporting program in two layers. The plain TEST cases call the free
// functions for the command line, the data sources and the socket name, and need no database. The
// TEST_P cases run ReportingProgram::Main() on the fixture's databases and compare its result, the
// window and the recorded prompts. Rows, settings and INI files are written before Main(), which
// reads them as it runs, and each start takes a new program from Program().
void WriteFile(const QString &path, const QByteArray &text)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text);
}

// The names come in list order, so comparing the result with a QStringList checks the sorting as
// well as the content.
QStringList ListedReports(const Reporting::frmReports &window)
{
    QStringList names;
    for (int i = 0; i < window.lstReports()->count(); ++i)
        names << window.lstReports()->item(i)->text();
    return names;
}

} // namespace

TEST(ReportingCommandLine, TheProductCodeIsReadFromTheWholeCommandLine)
{
    struct Row
    {
        const char *line;
        bool accepted;
        const char *code;
    };
    // A blank line stands for XQB. The case of the switch does not matter, and the code is trimmed
    // and put in capitals. A line with "/APPPATH=" but no "/CODE=" is refused before the
    // sixth-character rule applies; otherwise "/APPPATH=/opt/qzv" would give the code
    // "ATH=/OPT/QZV".
    const Row rows[] = {
        {"", true, "XQB"},
        {"   ", true, "XQB"},
        {"/code=xqb", true, "XQB"},
        {"/Code=ZzZ", true, "ZZZ"},
        {"  /CODE=  xqb  ", true, "XQB"},
        {"/APPPATH=/opt/qzv /CODE=xqb", true, "XQB"},
        // Everything after "/CODE=" is the code, a later switch included.
        {"/CODE=XQB /APPPATH=x", true, "XQB /APPPATH=X"},
        // Without "/CODE=" the code starts at the sixth character.
        {"ABCDEFGH", true, "FGH"},
        {"/APPPATH=/opt/qzv", false, ""},
        {"/apppath=", false, ""},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.line);
        // A recorder for each row, so that the counts below start at zero.
        PromptRecorder prompts;
        // A marker that no row produces: it shows that a refused line leaves the caller's code
        // alone.
        QString code = QStringLiteral("unchanged");
        EXPECT_EQ(Reporting::ParseReportingCommandLine(QString::fromLatin1(row.line), code), row.accepted);
        if (row.accepted) {
            EXPECT_EQ(code, QString::fromLatin1(row.code));
            EXPECT_TRUE(prompts.empty());
        } else {
            EXPECT_EQ(code, QStringLiteral("unchanged"));
            ASSERT_EQ(prompts.prompts().size(), 1);
            EXPECT_EQ(prompts.last().title, QStringLiteral("Product Info Missing"));
            EXPECT_EQ(prompts.last().text, QStringLiteral("Product information required for the reporting module."));
            EXPECT_EQ(prompts.last().style & 0x70, MsgBox::Critical);
        }
    }
}

// Each database takes its back-end from its own DataPath; a folder is never a server's name.
// Two accounts of one computer: each one's socket is in his own runtime folder, and the main
// program of one never reaches the reporting program of the other.
TEST(ReportingActivation, TheSocketIsTheUsersOwn)
{
    QTemporaryDir first, second;
    const QByteArray before = qgetenv("XDG_RUNTIME_DIR");
    const auto putBack = qScopeGuard([&before] { qputenv("XDG_RUNTIME_DIR", before); });
    QFile::setPermissions(first.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QFile::setPermissions(second.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);

    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(first.path()));
    const QString firstName = ScreenKit::ReportingServerName(QStringLiteral("XQB"));
    EXPECT_TRUE(firstName.startsWith(first.path() + u'/')) << firstName.toStdString();
    // A bare listening server plays the running program of the first user. No reporting program is
    // started in this test.
    QLocalServer running;
    ASSERT_TRUE(running.listen(firstName)) << running.errorString().toStdString();
    // The server listens under the name made from "XQB" and is found under the one made from
    // "xqb": both spellings must lead to the same socket.
    EXPECT_TRUE(ScreenKit::ActivateReportingProgram(ScreenKit::ReportingServerName(QStringLiteral("xqb"))));

    // The folder is read from the environment at each call, so the next name belongs to the second
    // user. The first server is still listening, and it is the different path alone that keeps it
    // from being reached.
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(second.path()));
    EXPECT_TRUE(ScreenKit::ReportingServerName(QStringLiteral("XQB")).startsWith(second.path() + u'/'));
    EXPECT_FALSE(ScreenKit::ActivateReportingProgram(ScreenKit::ReportingServerName(QStringLiteral("XQB")), 200));
}

TEST(ReportingDataSources, EachDatabaseHasItsOwnSwitch)
{
    struct Row
    {
        const char *name;
        const char *ini; // nullptr: no file
        bool makerServer;
        const char *makerSource; // "" for the embedded folder
        bool productServer;
        const char *productSource;
    };
    // The value is trimmed, so a DataPath of blanks counts as empty and means the embedded folder.
    // Anything else is taken as a server and passed on as written: the port in "dbhost:5433"
    // stays, and so does the backslash in the last row, which an INI reader that handles escapes
    // would change.
    const Row rows[] = {
        {"no INI file", nullptr, false, "", false, ""},
        {"both empty", "[QZV Systems]\r\nDataPath=\r\n\r\n[Corbalt]\r\nDataPath=  \r\n", false, "", false, ""},
        {"maker on a server only", "[QZV Systems]\r\nDataPath= dbhost:5433 \r\n\r\n[Corbalt]\r\nDataPath=\r\n", true,
         "dbhost:5433", false, ""},
        {"both on servers", "[QZV Systems]\r\nDataPath=one\r\n[Corbalt]\r\nDataPath=two\\15/main\r\n", true, "one", true,
         "two\\15/main"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        QTemporaryDir root;
        const QString folder = root.filePath(QStringLiteral("Reports"));
        QDir().mkpath(folder);
        if (row.ini)
            WriteFile(root.filePath(QStringLiteral("QZVSystems.ini")), row.ini);
        const Reporting::DataSources sources = Reporting::ReadDataSources(folder);
        // The INI file is looked for one level above the program folder, and its path is reported
        // even when there is no such file.
        EXPECT_EQ(sources.sINIFile, QDir(root.path()).filePath(QStringLiteral("QZVSystems.ini")));
        EXPECT_EQ(sources.bQZVClientServer, row.makerServer);
        // Without a server the maker's data is in <root>/Data/ and the product's in
        // <root>/Corbalt/Data/, both with the closing slash.
        EXPECT_EQ(sources.sDataPath, row.makerServer ? QString::fromLatin1(row.makerSource)
                                                     : QDir(root.path()).filePath(QStringLiteral("Data")) + u'/');
        EXPECT_EQ(sources.bClientServer, row.productServer);
        EXPECT_EQ(sources.sCorbaltDataPath, row.productServer
                                                ? QString::fromLatin1(row.productSource)
                                                : QDir(root.path()).filePath(QStringLiteral("Corbalt/Data")) + u'/');
    }
}

using ReportingStartTest = ReportingTest;

TEST_P(ReportingStartTest, TheProductStartsWithItsSettingsAndItsReports)
{
    CAppConfig settings;
    settings.SetActiveConnection(db());
    settings.TakeReadMark();
    // Stored in small letters to show that the program puts the code in capitals. CorbaltName is
    // left unsaved, so its default is seen below.
    ASSERT_TRUE(settings.SaveValue(QStringLiteral("CorbaltCode"), QStringLiteral("kt")));

    ReportingProgram &reporting = Program();
    // An empty command line is enough here, since it stands for the product XQB.
    ASSERT_EQ(reporting.Main(QString()), ReportingProgram::Start::Shown);
    EXPECT_TRUE(prompts.empty());
    EXPECT_EQ(reporting.sProductCode(), QStringLiteral("XQB"));
    EXPECT_EQ(reporting.sCorbaltCode(), QStringLiteral("KT"));
    EXPECT_EQ(reporting.sCorbaltName(), QStringLiteral("Corbalt")); // no setting
    EXPECT_EQ(opener->productOpens, 1);
    ASSERT_NE(reporting.oCorbalt(), nullptr);
    // The opener keeps the sources it was given, which shows that Main() passed on what it worked
    // out from the installation folder. The database actually opened is the fixture's.
    EXPECT_EQ(opener->opened.sDataPath, QDir(root.path()).filePath(QStringLiteral("Data")) + u'/');

    Reporting::frmReports *window = reporting.Window();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Corbalt Reports"));
    EXPECT_EQ(ListedReports(*window),
              (QStringList{"Pick Sheet", "Account Summary", "Account Detail", "Wager Tickets", "Activity Summary",
                           "Balance Summary", "Exposure Report", "Hot Game Report"}));

    // The main program's "activate" finds this copy on its socket.
    ASSERT_TRUE(reporting.ListenForActivation());
    EXPECT_TRUE(ScreenKit::ActivateReportingProgram(ScreenKit::ReportingServerName(QStringLiteral("xqb"))));

    // Closing the window also gives up both database objects, so just the program is asked from
    // here on.
    window->close();
    EXPECT_EQ(reporting.oCorbalt(), nullptr);
    EXPECT_EQ(reporting.oQZV(), nullptr);
}

TEST_P(ReportingStartTest, AnotherProductHasNoBookToOpen)
{
    // The product and its report must be in the tables before Main() looks for the code. "zz9" on
    // the command line finds ZZ9 because the parser puts it in capitals.
    maker->Exec(QStringLiteral("INSERT INTO Product (ProductID, ProductCode, Product) VALUES (7, 'ZZ9', 'Other')"));
    maker->Exec(QStringLiteral("UPDATE Product SET Description = 'Other reports', Active = 1, CompanyID = 1 WHERE ProductID = 7"));
    maker->Exec(QStringLiteral("INSERT INTO Report (ReportID, ProductID, Name, Active, SortOrder) VALUES (70, 7, 'Other Report', 1, 1)"));
    ReportingProgram &reporting = Program();
    ASSERT_EQ(reporting.Main(QStringLiteral("/CODE=zz9")), ReportingProgram::Start::Shown);
    // The product database is opened for XQB but not for this product, so everything read from it
    // stays null or empty.
    EXPECT_EQ(opener->productOpens, 0);
    EXPECT_EQ(reporting.oCorbalt(), nullptr);
    EXPECT_TRUE(reporting.sCorbaltCode().isEmpty());
    EXPECT_TRUE(reporting.sCorbaltName().isEmpty());
    // The stored description is "Other reports" with a small r, so a window that showed it
    // unchanged would fail here.
    EXPECT_EQ(reporting.Window()->windowTitle(), QStringLiteral("Other Reports"));
    EXPECT_EQ(ListedReports(*reporting.Window()), QStringList{QStringLiteral("Other Report")});
}

TEST_P(ReportingStartTest, ARefusedLineOrAFailedConnectionShowsNoWindow)
{
    {
        SCOPED_TRACE("no product code");
        ReportingProgram &reporting = Program();
        EXPECT_EQ(reporting.Main(QStringLiteral("/APPPATH=/opt/qzv")), ReportingProgram::Start::Refused);
        EXPECT_EQ(reporting.Window(), nullptr);
        EXPECT_EQ(prompts.last().title, QStringLiteral("Product Info Missing"));
    }
    {
        SCOPED_TRACE("the maker's database does not open");
        // The fixture's recorder still holds the prompt of the block above, which would spoil the
        // count of one.
        prompts.clear();
        // Makes OpenMaker throw. Main() has to catch that itself and turn it into one prompt and
        // the result Failed.
        opener->failWith = QStringLiteral("The database could not be reached.");
        ReportingProgram &reporting = Program();
        EXPECT_EQ(reporting.Main(QString()), ReportingProgram::Start::Failed);
        EXPECT_EQ(reporting.Window(), nullptr);
        ASSERT_EQ(prompts.prompts().size(), 1);
        EXPECT_EQ(prompts.last().text, QStringLiteral("The database could not be reached."));
        // The title is the error's source followed by its number: the object error base
        // -2147221504 plus 2099 gives -2147219405.
        EXPECT_EQ(prompts.last().title, QStringLiteral("Open Connection (Error: -2147219405)"));
        EXPECT_EQ(prompts.last().style & 0x70, MsgBox::Critical);
        EXPECT_EQ(reporting.oQZV(), nullptr);
    }
}

// In multi-user mode the program asks what the main menu asks before it starts it: started by
// itself, it cannot be used to get round the menu.
TEST_P(ReportingStartTest, InMultiUserModeOnlyAUserWithReportingMayStartIt)
{
    CAppConfig settings;
    settings.SetActiveConnection(db());
    settings.TakeReadMark();
    // The mode is kept in the product database, so the program has to open that database before it
    // can decide whether the user may go on.
    ASSERT_TRUE(settings.SaveValue(QStringLiteral("InstallationMode"), QStringLiteral("MultiUser")));
    // The two roles differ just in the right they grant: a user with 17 may start the program, one
    // with 1 may not.
    const int reportingRole = book().Role().Grants({17}).Add();
    const int clerkRole = book().Role().Grants({1}).Add();
    book().User().Login(QStringLiteral("ann")).Role(reportingRole).Add();
    book().User().Login(QStringLiteral("bob")).Role(clerkRole).Add();

    struct Row
    {
        const char *login;
        ReportingProgram::Start start;
        const char *title;
    };
    // "ANN" is stored as "ann", so logins are compared without regard to case. A known user who
    // lacks the right gets the plain title; a login that is not in the table has its name added to
    // it.
    const Row rows[] = {
        {"ANN", ReportingProgram::Start::Shown, nullptr},
        {"bob", ReportingProgram::Start::Denied, "Access Denied"},
        {"stranger", ReportingProgram::Start::Denied, "Access Denied - stranger"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.login);
        prompts.clear();
        ReportingProgram &reporting = Program(QString::fromLatin1(row.login));
        EXPECT_EQ(reporting.Main(QString()), row.start);
        if (row.title) {
            EXPECT_EQ(reporting.Window(), nullptr);
            ASSERT_EQ(prompts.prompts().size(), 1);
            EXPECT_EQ(prompts.last().title, QString::fromLatin1(row.title));
            // A denied start lets go of the product database it opened to check the right.
            EXPECT_EQ(reporting.oCorbalt(), nullptr);
        } else {
            EXPECT_TRUE(prompts.empty());
            EXPECT_NE(reporting.Window(), nullptr);
        }
    }

    // The program folder's Corbalt.ini may grant every right, as it does to the main program.
    WriteFile(root.filePath(QStringLiteral("Corbalt/Corbalt.ini")), "[Manager]\r\nFullAccess=1\r\n");
    // bob was denied above and his role has not changed. The new program reads the INI file at its
    // own start, so the file just written is what lets him in.
    prompts.clear();
    EXPECT_EQ(Program(QStringLiteral("bob")).Main(QString()), ReportingProgram::Start::Shown);
    EXPECT_TRUE(prompts.empty());
}

// Every installed report asks for as many values as its control takes, the n-th parameter
// becoming the control's Parameter(n - 1); a control registered here stands for those the
// program has not registered yet.
TEST_P(ReportingStartTest, EveryInstalledReportAsksForItsControlsParameters)
{
    const QString testControl = QStringLiteral("QZXBTestRpt.XBTestRpt");
    // The control is registered with two parameters, and the report added below gets exactly two
    // rows in ReportParameter, so it must pass the same checks as the installed ones.
    Reports::ReportRegistry::Instance().Register(
        Reports::ReportKindInfo{testControl, 2, Reports::SheetConstants{QStringLiteral("Arial"), 10, 1, true, 10}},
        Reports::ReportVariant{});
    maker->Exec(QStringLiteral("INSERT INTO Report (ReportID, ProductID, Name, Active, Object, SortOrder) VALUES (20, 1, 'Test', 1, ?, 20)"),
                {testControl});
    for (int order : {1, 2})
        maker->Exec(QStringLiteral("INSERT INTO ReportParameter (ReportID, Name, ControlTypeID, DataType, SortOrder) VALUES (20, ?, 1, 'String', ?)"),
                    {QStringLiteral("Value %1").arg(order), order});
    Reports::RegisterAllReports();

    ReportingProgram &reporting = Program();
    ASSERT_EQ(reporting.Main(QString()), ReportingProgram::Start::Shown);
    const CReports &catalogue = reporting.Window()->oReports();
    // The eight installed reports and the one added here.
    ASSERT_EQ(catalogue.Count(), 9);
    int checkedAgainstControls = 0;
    for (const CReport &report : catalogue) {
        SCOPED_TRACE(report.Name().toStdString());
        // Null for a control that is not among the standard kinds. The test control is the one
        // name allowed to be missing, so a misspelt Object in the catalogue fails here.
        const Reports::ReportKindInfo *kind = Reports::FindStandardReportKind(report.ObjectName());
        if (kind)
            EXPECT_EQ(report.Parameters().Count(), kind->parameterCount);
        else
            EXPECT_EQ(report.ObjectName(), testControl);
        // Where a control is registered, one is created and asked for its own count, which catches
        // a catalogue that agrees with the table of kinds but not with the control.
        if (Reports::ReportRegistry::Instance().Contains(report.ObjectName())) {
            EXPECT_EQ(report.Parameters().Count(), Reports::ReportRegistry::Instance().Create(report.ObjectName())->ParameterCount());
            ++checkedAgainstControls;
        }
        // Starts again for each report: the ids must be positive and rise strictly, so the order
        // of the parameters is also the order of their ids.
        qint32 last = 0;
        for (const CParameter &parameter : report.Parameters()) {
            EXPECT_FALSE(parameter.Name().isEmpty());
            EXPECT_FALSE(parameter.Control().isEmpty()) << parameter.Name().toStdString();
            EXPECT_TRUE(QStringList({"Long", "String", "Date"}).contains(parameter.DataType())) << parameter.Name().toStdString();
            EXPECT_GT(parameter.ParameterID(), last);
            last = parameter.ParameterID();
        }
    }
    // Keeps the comparison with real controls from passing because none was made; the test control
    // alone satisfies it.
    EXPECT_GE(checkedAgainstControls, 1);
    // The registry is shared by the whole process, so the entry must not stay behind for later
    // tests.
    Reports::ReportRegistry::Instance().Unregister(testControl);
}

// The option lists of the installed parameters run on the maker's database of either back-end.
TEST_P(ReportingStartTest, TheInstalledOptionListsRun)
{
    // Reads the stored statements straight from the table, without starting the program, so a
    // failure here points to the SQL and not to the window.
    Platform::Recordset lists;
    lists.Open(QStringLiteral("SELECT Name, SourceSQL FROM ReportParameter WHERE SourceSQL IS NOT NULL ORDER BY ReportParameterID"),
               maker->connection());
    int ran = 0;
    for (lists.MoveFirst(); !lists.IsEOF(); lists.MoveNext(), ++ran) {
        const QString sql = lists.Value(QStringLiteral("SourceSQL")).toString();
        SCOPED_TRACE(sql.toStdString());
        Platform::Recordset options;
        options.Open(sql, maker->connection());
        // A list with fewer than two entries fails, and the text of its first entry must not be
        // empty.
        EXPECT_GE(options.RecordCount(), 2);
        options.MoveFirst();
        EXPECT_FALSE(options.Field(1).Value().toString().isEmpty());
    }
    // Without this floor the test would pass if the query found no statement to run.
    EXPECT_GE(ran, 8);
}

// Runs the TEST_P cases on each back-end; the command line, socket and data source tests are plain
// TESTs and run once.
CORBALT_INSTANTIATE_BACKENDS(ReportingStartTest);
