#pragma once

// A fixture that runs the account detail report on the test's book, the way a host runs it.

#include "reports/ReportPresenter.h"
#include "reports/ReportRegistry.h"
#include "reports/acctdetail/AcctDetailReport.h"

#include "platform/recordset/Command.h"
#include "platform/recordset/Recordset.h"
#include "testing/DbFixture.h"
#include "testing/SmallBook.h"
#include "testing/TestClock.h"
#include "testing/WorkbookReader.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

namespace Corbalt::Reports::Testing {

using namespace Corbalt::Testing;

class ShowNothing final : public ReportPresenter
{
public:
    void RestorePointer() override {}
    void ShowTextFile(const QString &, int, int, int) override {}
    void OpenDocument(const QString &) override {}
};

class AcctDetailTest : public BackendTest
{
protected:
    void SetUp() override
    {
        BackendTest::SetUp();
        ASSERT_TRUE(m_dir.isValid());
        RegisterAcctDetailReport();
    }
    void TearDown() override
    {
        // The kind's connection is shared by its controls; the next test's is another.
        if (m_control)
            m_control->SetActiveConnection(Platform::Connection());
        m_control.reset();
        BackendTest::TearDown();
    }

    ReportControl &control(const QString &grouping, const QString &format = QStringLiteral("TEXT"))
    {
        m_control = ReportRegistry::Instance().Create(kAcctDetailIdentifier);
        m_control->SetActiveConnection(db());
        m_control->SetReportName(QStringLiteral("Account Detail"));
        m_control->SetOutputFormat(format);
        m_control->SetFileName(m_dir.filePath(format == QLatin1String("EXCEL") ? QStringLiteral("detail.xlsx")
                                                                              : QStringLiteral("detail.txt")));
        m_control->SetPresenter(&m_presenter);
        m_control->SetParameter(0, grouping);
        return *m_control;
    }

    // The report's rows, as its query gives them.
    Platform::Recordset rows(const ReportControl &report)
    {
        const ReportQuery query = AcctDetail::BuildAcctDetailSQL(report);
        Platform::Recordset result;
        result.Open(query.sql, db(), query.parameters, query.kinds);
        return result;
    }

    // Runs the report (option 2) and gives the text file, or an empty text after a failure.
    QString runText(ReportControl &report)
    {
        FixedClock clock(QDateTime(QDate(2026, 12, 14), QTime(9, 30)));
        report.RunReport(2);
        EXPECT_EQ(report.ErrorListCount(), 0) << report.ErrorText(1).toStdString();
        QFile file(report.FileName());
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }
    WorkbookReader runWorkbook(ReportControl &report)
    {
        report.RunReport(2);
        EXPECT_EQ(report.ErrorListCount(), 0) << report.ErrorText(1).toStdString();
        return WorkbookReader(report.FileName());
    }

    // A season's game with a line, ready for picks.
    int game(int season)
    {
        const int id = book().Game().Season(season).Add();
        book().Line().Game(id).Add();
        return id;
    }
    void makeCard(int wagerID, const char *flag)
    {
        Platform::Command(db()).Execute(QStringLiteral("UPDATE Wager SET %1 = 1 WHERE WagerID = ?").arg(QLatin1String(flag)),
                                        QVariantList{wagerID});
    }

    QTemporaryDir m_dir;
    ShowNothing m_presenter;
    std::unique_ptr<ReportControl> m_control;
};

} // namespace Corbalt::Reports::Testing
