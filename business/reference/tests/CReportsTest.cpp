// The report catalogue of the running product, read on the maker's connection.

#include "business/reference/CReports.h"
#include "business/datacore/modCorbalt.h"
#include "productinfo/tests/MakerTestDatabase.h"
#include "testing/ListBoxRecorder.h"

#include <QDir>

using namespace Corbalt;
using Corbalt::Testing::MakerTest;

namespace {

class CReportsTest : public MakerTest
{
protected:
    void SetUp() override
    {
        MakerTest::SetUp();
        if (IsSkipped())
            return;
        // XQB's reports: one without a sort order (it comes first), an inactive one, one whose
        // ID is 0 (listed, never loaded); another product's report that must not show.
        maker().Exec(QStringLiteral("INSERT INTO Product (ProductID, ProductCode) VALUES (2, 'ZZZ')"));
        const QString insert = QStringLiteral(
            "INSERT INTO Report (ReportID, ProductID, Name, Description, Active, Object, SortOrder) VALUES (?, ?, ?, ?, ?, ?, ?)");
        const QVariant noOrder(QMetaType::fromType<int>());
        maker().Exec(insert, {12, 1, QStringLiteral(" Pick Sheet "), QStringLiteral("Games and lines "), 1,
                              QStringLiteral("QZXBPickSheetRpt.XBPickSheetRpt"), 3});
        maker().Exec(insert, {7, 1, QStringLiteral("Exposure Report"), QString(), 0,
                              QStringLiteral("QZXBExposureRpt.XBExposureRpt"), 1});
        maker().Exec(insert, {30, 1, QStringLiteral("Balance Summary"), QString(), 1,
                              QStringLiteral("QZXBBalanceSummRpt.XBBalanceSummRpt"), noOrder});
        maker().Exec(insert, {0, 1, QStringLiteral("Placeholder"), QString(), 1, QString(), 2});
        maker().Exec(insert, {40, 2, QStringLiteral("Pick Sheet"), QString(), 1, QStringLiteral("Other.Rpt"), 0});

        m_qzv = std::make_shared<CQZV>(QDir::tempPath());
        maker().Open(*m_qzv);
        m_qzv->Product()->SetCode(QStringLiteral("XQB"));
    }
    void TearDown() override
    {
        if (m_qzv)
            m_qzv->CloseConnection(); // before its database goes
        MakerTest::TearDown();
    }

    std::shared_ptr<CQZV> m_qzv;
};

QList<qint32> ids(const CReports &reports)
{
    QList<qint32> list;
    for (const CReport &report : reports)
        list << report.ReportID();
    return list;
}

} // namespace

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
        box.AddItem(QStringLiteral("left over"));
        EXPECT_TRUE(reports.GetReports(row.report, row.activeOnly, &box));
        EXPECT_EQ(ids(reports), row.loaded);
        EXPECT_EQ(reports.Count(), row.loaded.size());
        EXPECT_EQ(box.items, row.listed);
        EXPECT_TRUE(reports.Errors().isEmpty());
    }
}

TEST_P(CReportsTest, ItemsAreFoundByKeyOrPosition)
{
    CReports reports;
    reports.SetoQZV(m_qzv);
    Testing::ListBoxRecorder box;
    ASSERT_TRUE(reports.GetReports(QString(), false, &box));
    // The list carries every row's ID, the placeholder's 0 too.
    EXPECT_EQ(box.data, (QList<qint32>{30, 7, 0, 12}));

    const CReport *pick = reports.Item(QStringLiteral("12"));
    ASSERT_NE(pick, nullptr);
    EXPECT_EQ(pick->Name(), QStringLiteral("Pick Sheet"));
    EXPECT_EQ(pick->Description(), QStringLiteral("Games and lines"));
    EXPECT_EQ(pick->ObjectName(), QStringLiteral("QZXBPickSheetRpt.XBPickSheetRpt"));
    EXPECT_TRUE(pick->Active());
    EXPECT_FALSE(reports.Item(QStringLiteral("7"))->Active());
    EXPECT_EQ(reports.Item(1)->ReportID(), 30);
    EXPECT_EQ(reports.Item(3), pick);
    for (const QString &absent : {QStringLiteral("0"), QStringLiteral("40"), QStringLiteral("Pick Sheet"), QString()})
        EXPECT_EQ(reports.Item(absent), nullptr) << absent.toStdString();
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
    for (const Row &row : {Row{"O'B", {50}}, Row{"XQB' OR '1'='1", {}}}) {
        SCOPED_TRACE(row.code);
        m_qzv->Product()->SetCode(QString::fromUtf8(row.code));
        CReports reports;
        reports.SetoQZV(m_qzv);
        EXPECT_TRUE(reports.GetReports(QString(), false));
        EXPECT_EQ(ids(reports), row.loaded);
    }
}

TEST_P(CReportsTest, FailuresAreRaisedAndKeepWhatWasLoaded)
{
    const auto expectFailure = [](CReports &reports) {
        try {
            reports.GetReports(QString(), false);
            ADD_FAILURE() << "no error";
        } catch (const CorbaltError &e) {
            EXPECT_EQ(e.Number(), modCorbalt::kReadFailed);
            EXPECT_EQ(e.Source(), QStringLiteral("Get Reports"));
            EXPECT_FALSE(e.Description().isEmpty());
        }
    };
    {
        SCOPED_TRACE("a catalogue of its own has no connection");
        CReports reports;
        expectFailure(reports);
        EXPECT_EQ(reports.Count(), 0);
    }
    {
        SCOPED_TRACE("a second load repeats the keys");
        CReports reports;
        reports.SetoQZV(m_qzv);
        ASSERT_TRUE(reports.GetReports(QString(), false));
        expectFailure(reports);
        EXPECT_EQ(ids(reports), (QList<qint32>{30, 7, 12}));
    }
    {
        SCOPED_TRACE("an ID beyond 16 bits");
        maker().Exec(QStringLiteral("INSERT INTO Report (ReportID, ProductID, Name, Active, SortOrder) VALUES (40000, 1, 'Big', 1, 9)"));
        CReports reports;
        reports.SetoQZV(m_qzv);
        expectFailure(reports);
        EXPECT_EQ(ids(reports), (QList<qint32>{30, 7, 12}));
    }
}

CORBALT_INSTANTIATE_BACKENDS(CReportsTest);
