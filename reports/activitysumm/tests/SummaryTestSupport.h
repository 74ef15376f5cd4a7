#pragma once

// A fixture that runs a summary report on the test's book, the way a host runs it: through the
// registry, into a file of a temporary folder, presenting nothing.

#include "reports/ReportPresenter.h"
#include "reports/ReportRegistry.h"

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

class PresentNothing final : public ReportPresenter
{
public:
    void RestorePointer() override {}
    void ShowTextFile(const QString &, int, int, int) override {}
    void OpenDocument(const QString &) override {}
};

class SummaryReportTest : public BackendTest
{
protected:
    void SetUp() override
    {
        BackendTest::SetUp();
        ASSERT_TRUE(m_dir.isValid());
    }
    void TearDown() override
    {
        // The kind's connection is shared by its controls; the next test's is another.
        if (m_control)
            m_control->SetActiveConnection(Platform::Connection());
        m_control.reset();
        BackendTest::TearDown();
    }

    ReportControl &control(const QString &identifier, const QString &reportName, const QString &format)
    {
        m_control = ReportRegistry::Instance().Create(identifier);
        m_control->SetActiveConnection(db());
        m_control->SetReportName(reportName);
        m_control->SetOutputFormat(format);
        const QString suffix = format == QLatin1String("EXCEL") ? QStringLiteral("xlsx")
            : format == QLatin1String("HTML")                   ? QStringLiteral("html")
                                                                : QStringLiteral("txt");
        m_control->SetFileName(m_dir.filePath(QStringLiteral("report.") + suffix));
        m_control->SetPresenter(&m_presenter);
        return *m_control;
    }

    Platform::Recordset rows(const ReportQuery &query)
    {
        Platform::Recordset result;
        result.Open(query.sql, db(), query.parameters, query.kinds);
        return result;
    }

    // Runs the report (option 2) on 12/14/2026 and gives its file, or an empty text after a failure.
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
        FixedClock clock(QDateTime(QDate(2026, 12, 14), QTime(9, 30)));
        report.RunReport(2);
        EXPECT_EQ(report.ErrorListCount(), 0) << report.ErrorText(1).toStdString();
        return WorkbookReader(report.FileName());
    }

    // Lines as compared: each between bars, so trailing blanks show.
    static QStringList linesOf(const QString &text)
    {
        QStringList lines;
        for (const QString &line : text.split(QStringLiteral("\r\n")))
            lines << QLatin1Char('|') + line + QLatin1Char('|');
        return lines;
    }

    QTemporaryDir m_dir;
    PresentNothing m_presenter;
    std::unique_ptr<ReportControl> m_control;
};

} // namespace Corbalt::Reports::Testing
