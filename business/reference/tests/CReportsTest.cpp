// The report catalogue of the running product, read on the maker's connection.

#include "business/reference/CReports.h"
#include "business/datacore/modCorbalt.h"
#include "productinfo/tests/MakerTestDatabase.h"
#include "testing/ListBoxRecorder.h"

#include <QDir>

using namespace Corbalt;
using Corbalt::Testing::MakerTest;

namespace {

// Gives the tests a small catalogue: product 1 has reports 30, 7, 0 and 12 in sort order, and
// product 2 has report 40. The rows are written through maker(), while m_qzv reads them as the
// product whose code is XQB.
class CReportsTest : public MakerTest
{
protected:
    void SetUp() override
    {
        MakerTest::SetUp();
        // A skip in the base SetUp returns only from that function, so without this test the
        // inserts below would still run.
        if (IsSkipped())
            return;
        // The installed reports give way to the test's own.
        maker().Exec(QStringLiteral("DELETE FROM Report"));
        // XQB's reports: one without a sort order (it comes first), an inactive one, one whose
        // ID is 0 (listed, never loaded); another product's report that must not show.
        maker().Exec(QStringLiteral("INSERT INTO Product (ProductID, ProductCode) VALUES (2, 'ZZZ')"));
        const QString insert = QStringLiteral(
            "INSERT INTO Report (ReportID, ProductID, Name, Description, Active, Object, SortOrder) VALUES (?, ?, ?, ?, ?, ?, ?)");
        // A typed null, bound as SQL NULL. Databases differ on whether NULL sorts first or last,
        // so expecting report 30 in front pins the order on whichever backend runs.
        const QVariant noOrder(QMetaType::fromType<int>());
        // The outer blanks are deliberate: the name and description must come back trimmed, and
        // the filter by name must still find the row.
        maker().Exec(insert, {12, 1, QStringLiteral(" Pick Sheet "), QStringLiteral("Games and lines "), 1,
                              QStringLiteral("QZXBPickSheetRpt.XBPickSheetRpt"), 3});
        maker().Exec(insert, {7, 1, QStringLiteral("Exposure Report"), QString(), 0,
                              QStringLiteral("QZXBExposureRpt.XBExposureRpt"), 1});
        maker().Exec(insert, {30, 1, QStringLiteral("Balance Summary"), QString(), 1,
                              QStringLiteral("QZXBBalanceSummRpt.XBBalanceSummRpt"), noOrder});
        maker().Exec(insert, {0, 1, QStringLiteral("Placeholder"), QString(), 1, QString(), 2});
        // It shares its name with report 12 and has the lowest sort number, so a reading that
        // forgot the product would show it at once, both in the full list and in the search by
        // name.
        maker().Exec(insert, {40, 2, QStringLiteral("Pick Sheet"), QString(), 1, QStringLiteral("Other.Rpt"), 0});

        m_qzv = std::make_shared<CQZV>(QDir::tempPath());
        maker().Open(*m_qzv);
        // The code decides whose reports are read; one test below changes it on this same object.
        m_qzv->Product()->SetCode(QStringLiteral("XQB"));
    }
    void TearDown() override
    {
        // After a skipped SetUp there is no m_qzv to close.
        if (m_qzv)
            m_qzv->CloseConnection(); // before its database goes
        MakerTest::TearDown();
    }

    std::shared_ptr<CQZV> m_qzv;
};

// Keeps the catalogue's own order, so comparing with an expected list checks the sorting as well
// as the choice of reports.
QList<qint32> ids(const CReports &reports)
{
    QList<qint32> list;
    for (const CReport &report : reports)
        list << report.ReportID();
    return list;
}

} // namespace

// Loaded and listed differ on purpose. The sort orders NULL, 1, 2 and 3 put the reports as 30, 7,
// 0, 12: the box shows four names, while the catalogue holds 30, 7 and 12 because ID 0 is listed
// without being loaded.
TEST_P(CReportsTest, FiltersByNameAndActiveFlagInSortOrder)
{
    struct Row
    {
        const char *name;
        QString report;
        bool activeOnly;
        QList<qint32> loaded;
        QStringList listed;
    };
    // The last row's text would match two reports if it were pasted into a quoted list; taken as a
    // single name it matches none.
    const Row rows[] = {
        {"every report", QString(), false, {30, 7, 12},
         {"Balance Summary", "Exposure Report", "Placeholder", "Pick Sheet"}},
        {"active only", QString(), true, {30, 12}, {"Balance Summary", "Placeholder", "Pick Sheet"}},
        {"by name, without case and outer blanks", QStringLiteral("  pick SHEET "), false, {12}, {"Pick Sheet"}},
        {"an inactive name, active only", QStringLiteral("Exposure Report"), true, {}, {}},
        {"a name as a quoted list is one name", QStringLiteral("Pick Sheet','Exposure Report"), false, {}, {}},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        CReports reports;
        reports.SetoQZV(m_qzv);
        Testing::ListBoxRecorder box;
        // The old entry must be gone afterwards, even in the cases that list nothing.
        box.AddItem(QStringLiteral("left over"));
        // Finding no report is not a failure: the result is true for the empty cases too.
        EXPECT_TRUE(reports.GetReports(row.report, row.activeOnly, &box));
        EXPECT_EQ(ids(reports), row.loaded);
        EXPECT_EQ(reports.Count(), row.loaded.size());
        EXPECT_EQ(box.items, row.listed);
        EXPECT_TRUE(reports.Errors().isEmpty());
    }
}

// Item takes either a text, which is a report's key, or a number, which is a position counted from
// 1. With 30, 7 and 12 loaded, the text "12" and the position 3 lead to the same object.
TEST_P(CReportsTest, ItemsAreFoundByKeyOrPosition)
{
    CReports reports;
    reports.SetoQZV(m_qzv);
    Testing::ListBoxRecorder box;
    ASSERT_TRUE(reports.GetReports(QString(), false, &box));
    // The list carries every row's ID, the placeholder's 0 too.
    EXPECT_EQ(box.data, (QList<qint32>{30, 7, 0, 12}));

    const CReport *pick = reports.Item(QStringLiteral("12"));
    // The lines below read through this pointer, so a missing report has to end the test here.
    ASSERT_NE(pick, nullptr);
    EXPECT_EQ(pick->Name(), QStringLiteral("Pick Sheet"));
    EXPECT_EQ(pick->Description(), QStringLiteral("Games and lines"));
    EXPECT_EQ(pick->ObjectName(), QStringLiteral("QZXBPickSheetRpt.XBPickSheetRpt"));
    EXPECT_TRUE(pick->Active());
    EXPECT_FALSE(reports.Item(QStringLiteral("7"))->Active());
    EXPECT_EQ(reports.Item(1)->ReportID(), 30);
    EXPECT_EQ(reports.Item(3), pick);
    // Four ways to miss: the placeholder's ID is listed but not loaded, 40 belongs to another
    // product, a name is not a key, and an empty text matches nothing.
    for (const QString &absent : {QStringLiteral("0"), QStringLiteral("40"), QStringLiteral("Pick Sheet"), QString()})
        EXPECT_EQ(reports.Item(absent), nullptr) << absent.toStdString();
    // Positions run from 1 to 3 here, so 0 and 4 are the first ones outside on either side.
    EXPECT_EQ(reports.Item(0), nullptr);
    EXPECT_EQ(reports.Item(4), nullptr);
}

// The product code is bound: an apostrophe in it is searched for, never part of the statement.
TEST_P(CReportsTest, AProductCodeWithAnApostropheIsSearchedForAsItIs)
{
    maker().Exec(QStringLiteral("INSERT INTO Product (ProductID, ProductCode, CompanyID) VALUES (3, ?, 1)"),
                 {QStringLiteral("O'B")});
    maker().Exec(QStringLiteral("INSERT INTO Report (ReportID, ProductID, Name, Active, SortOrder) VALUES (50, 3, 'Quoted', 1, 1)"));
    struct Row
    {
        const char *code;
        QList<qint32> loaded;
    };
    // Pasted into the statement between quotes, the second code would make the condition true for
    // other products' rows. As a bound value it names no product, so nothing is loaded and the
    // reading still succeeds.
    for (const Row &row : {Row{"O'B", {50}}, Row{"XQB' OR '1'='1", {}}}) {
        SCOPED_TRACE(row.code);
        m_qzv->Product()->SetCode(QString::fromUtf8(row.code));
        // The default reading and the reporting program's are both tried, since either has to pass
        // the code on unchanged.
        for (const CReports::Options &options : {CReports::Options(), CReports::ReportingProgramOptions()}) {
            CReports reports(options);
            reports.SetoQZV(m_qzv);
            EXPECT_TRUE(reports.GetReports(QString(), false));
            EXPECT_EQ(ids(reports), row.loaded);
        }
    }
}

// With default options a failed reading throws, and the reports loaded before the failure stay in
// the catalogue. The three blocks reach that point by different ways but expect the same number
// and source.
TEST_P(CReportsTest, FailuresAreRaisedAndKeepWhatWasLoaded)
{
    const auto expectFailure = [](CReports &reports) {
        try {
            reports.GetReports(QString(), false);
            // Reached only when GetReports did not throw; without it a reading that wrongly
            // succeeded would pass unnoticed.
            ADD_FAILURE() << "no error";
        } catch (const CorbaltError &e) {
            EXPECT_EQ(e.Number(), modCorbalt::kReadFailed);
            EXPECT_EQ(e.Source(), QStringLiteral("Get Reports"));
            EXPECT_FALSE(e.Description().isEmpty());
        }
    };
    {
        SCOPED_TRACE("a catalogue of its own has no connection");
        // SetoQZV is left out, so there is nothing to read from and the count stays 0.
        CReports reports;
        expectFailure(reports);
        EXPECT_EQ(reports.Count(), 0);
    }
    {
        SCOPED_TRACE("a second load repeats the keys");
        CReports reports;
        reports.SetoQZV(m_qzv);
        ASSERT_TRUE(reports.GetReports(QString(), false));
        // The keys 30, 7 and 12 are already taken by the first load. The default options raise on
        // the repeat, unlike the reporting program's, which replace the reports.
        expectFailure(reports);
        EXPECT_EQ(ids(reports), (QList<qint32>{30, 7, 12}));
    }
    {
        SCOPED_TRACE("an ID beyond 16 bits");
        // 40000 is above 32767, the largest signed 16-bit number. Sort order 9 puts the row last,
        // so the three good reports are already loaded when it fails.
        maker().Exec(QStringLiteral("INSERT INTO Report (ReportID, ProductID, Name, Active, SortOrder) VALUES (40000, 1, 'Big', 1, 9)"));
        CReports reports;
        reports.SetoQZV(m_qzv);
        expectFailure(reports);
        EXPECT_EQ(ids(reports), (QList<qint32>{30, 7, 12}));
    }
}

// The reporting program's reading: every report with its parameters in their order; a row
// without an ID gets a temporary one; a parameter whose kind is unknown has none.
TEST_P(CReportsTest, TheReportingProgramReadsEachReportWithItsParameters)
{
    const QString insert = QStringLiteral(
        "INSERT INTO ReportParameter (ReportParameterID, ReportID, Name, ControlTypeID, SourceSQL, Required, Prompt, "
        "Description, DataType, SortOrder) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    const QVariant none(QMetaType::fromType<int>());
    // The rows go in out of order: the sort numbers 3, 1 and 2 belong to 501, 500 and 502, so the
    // positions must come out as 500, 502, 501.
    maker().Exec(insert, {501, 12, QStringLiteral(" Display Vig "), 2, QStringLiteral(" SELECT 1, 'Yes' "), 0,
                          QStringLiteral("Shown?{crlf}Yes or no"), QStringLiteral("Vig"), QStringLiteral("Long"), 3});
    maker().Exec(insert, {500, 12, QStringLiteral("Game Date Range"), 6, QString(), 1, QString(), QString(),
                          QStringLiteral("Date"), 1});
    // Two gaps in one row: a control type with no known control, which reads as an empty name, and
    // a Null Required, which reads as false.
    maker().Exec(insert, {502, 12, QStringLiteral("Odd Kind"), 999, QString(), none, QString(), QString(),
                          QStringLiteral("String"), 2});
    // Belongs to the inactive report 7, which the reading for active reports leaves out.
    maker().Exec(insert, {503, 7, QStringLiteral("Season"), 2, QString(), 0, QString(), QString(), QString(), 1});

    CReports reports(CReports::ReportingProgramOptions());
    reports.SetoQZV(m_qzv);
    Testing::ListBoxRecorder box;
    ASSERT_TRUE(reports.GetReports(QString(), true, &box));
    EXPECT_EQ(reports.Errors(), QStringList());
    EXPECT_EQ(ids(reports), (QList<qint32>{30, 12}));
    // The placeholder is active, so its 0 is in the box although the catalogue skips it.
    EXPECT_EQ(box.data, (QList<qint32>{30, 0, 12}));

    const CParameters &pick = reports.Item(QStringLiteral("12"))->Parameters();
    ASSERT_EQ(pick.Count(), 3);
    EXPECT_EQ(pick.ReportID(), 12);
    EXPECT_EQ(pick.Item(1)->Name(), QStringLiteral("Game Date Range"));
    EXPECT_TRUE(pick.Item(1)->Required());
    EXPECT_EQ(pick.Item(1)->Control(), QStringLiteral("DateRange"));
    EXPECT_EQ(pick.Item(2)->Control(), QString());
    EXPECT_FALSE(pick.Item(2)->Required());
    const CParameter *vig = pick.Item(QStringLiteral("501"));
    // Key 501 and position 3 must give the same object; it has the highest sort number of the
    // three.
    ASSERT_EQ(vig, pick.Item(3));
    EXPECT_EQ(vig->Name(), QStringLiteral("Display Vig"));
    EXPECT_EQ(vig->SourceSQL(), QStringLiteral("SELECT 1, 'Yes'"));
    // The {crlf} mark comes through as stored; reading does not turn it into a line break.
    EXPECT_EQ(vig->Prompt(), QStringLiteral("Shown?{crlf}Yes or no"));
    EXPECT_EQ(vig->DataType(), QStringLiteral("Long"));
    EXPECT_EQ(vig->ReportID(), 12);
    // A report without parameters stays in the catalogue with an empty set.
    EXPECT_EQ(reports.Item(QStringLiteral("30"))->Parameters().Count(), 0);
    // The inactive report was not asked for: its parameters were not read either.
    EXPECT_EQ(reports.Item(QStringLiteral("7")), nullptr);

    // A second reading replaces the reports rather than failing on their keys.
    EXPECT_TRUE(reports.GetReports(QString(), true));
    // The same two IDs, not four: the reports of the first reading are gone.
    EXPECT_EQ(ids(reports), (QList<qint32>{30, 12}));
}

// Missing IDs are numbered downwards from -99 in reading order, so that rows without a key can
// still be held under different ones. A row with an ID of its own keeps it and uses up no
// temporary number.
TEST_P(CReportsTest, ParameterRowsWithoutAnIDGetTemporaryOnes)
{
    CParameters parameters;
    EXPECT_FALSE(parameters.GetParameters(maker().connection())); // no report: nothing read
    parameters.SetReportID(12);
    EXPECT_FALSE(parameters.GetParameters(maker().connection())); // no rows
    // The identity column cannot hold a missing ID: a view stands in for a table carried over
    // from a database that allowed one.
    maker().Exec(QStringLiteral("ALTER TABLE ReportParameter RENAME TO ReportParameterRows"));
    // The view takes the table's name, so GetParameters reads it unawares. IDs above 900 come out
    // as 0: 901 and 902 look missing, while 20 passes through.
    maker().Exec(QStringLiteral(
        "CREATE VIEW ReportParameter AS SELECT CASE WHEN ReportParameterID > 900 THEN 0 ELSE ReportParameterID END "
        "AS ReportParameterID, ReportID, Name, ControlTypeID, SourceSQL, Required, Prompt, Description, DataType, "
        "SortOrder FROM ReportParameterRows"));
    const QString insert = QStringLiteral(
        "INSERT INTO ReportParameterRows (ReportParameterID, ReportID, Name, DataType, SortOrder) VALUES (?, 12, ?, 'Long', ?)");
    maker().Exec(insert, {901, QStringLiteral("First"), 1});
    maker().Exec(insert, {20, QStringLiteral("Kept"), 2});
    maker().Exec(insert, {902, QStringLiteral("Second"), 3});
    ASSERT_TRUE(parameters.GetParameters(maker().connection()));
    ASSERT_EQ(parameters.Count(), 3);
    // First and Second are the first and third rows; the kept row 20 between them leaves no gap,
    // so the numbers are -99 and -100.
    EXPECT_EQ(parameters.Item(QStringLiteral("-99"))->Name(), QStringLiteral("First"));
    EXPECT_EQ(parameters.Item(QStringLiteral("-100"))->Name(), QStringLiteral("Second"));
    EXPECT_EQ(parameters.Item(QStringLiteral("20"))->ParameterID(), 20);
    EXPECT_EQ(parameters.Item(4), nullptr);
}

// A report whose parameters cannot be read stays in the list but not in the catalogue; the
// reporting program goes on without a word, the default reading raises.
TEST_P(CReportsTest, AReportWhoseParametersCannotBeReadIsLeftOut)
{
    // With the table renamed, reading the parameters of any report fails, while the reports
    // themselves can still be read.
    maker().Exec(QStringLiteral("ALTER TABLE ReportParameter RENAME TO ReportParameterGone"));
    CReports reports(CReports::ReportingProgramOptions());
    reports.SetoQZV(m_qzv);
    Testing::ListBoxRecorder box;
    ASSERT_TRUE(reports.GetReports(QString(), true, &box));
    EXPECT_EQ(box.items, (QStringList{"Balance Summary", "Placeholder", "Pick Sheet"}));
    EXPECT_EQ(reports.Count(), 0);
    EXPECT_EQ(reports.Item(QStringLiteral("12")), nullptr);
    // Reports 30 and 12 are both left out, yet Errors holds a single entry.
    EXPECT_EQ(reports.Errors().size(), 1);

    // The same failure on a CParameters with default options throws instead of being passed over.
    CParameters parameters;
    parameters.SetReportID(12);
    try {
        parameters.GetParameters(maker().connection());
        ADD_FAILURE() << "no error";
    } catch (const CorbaltError &e) {
        EXPECT_EQ(e.Number(), modCorbalt::kReadFailed);
        EXPECT_EQ(e.Source(), QStringLiteral("Get Parameters"));
    }
    // The error is kept in Errors as well as thrown.
    EXPECT_EQ(parameters.Errors().size(), 1);
}

// TEST_P bodies run only once they are given parameters; this supplies the backends.
CORBALT_INSTANTIATE_BACKENDS(CReportsTest);
