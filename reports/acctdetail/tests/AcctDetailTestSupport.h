#pragma once

// A fixture that runs the account detail report on the test's book, the way a host runs it.

#include "reports/acctdetail/AcctDetailReport.h"
#include "reports/tests/ReportTestSupport.h"

#include "platform/recordset/Command.h"

namespace Corbalt::Reports::Testing {

class AcctDetailTest : public SummaryReportTest
{
protected:
    void SetUp() override
    {
        SummaryReportTest::SetUp();
        RegisterAcctDetailReport();
    }

    ReportControl &control(const QString &grouping, const QString &format = QStringLiteral("TEXT"))
    {
        ReportControl &report =
            SummaryReportTest::control(kAcctDetailIdentifier, QStringLiteral("Account Detail"), format);
        report.SetParameter(0, grouping);
        return report;
    }

    // The report's rows, as its query gives them.
    Platform::Recordset rows(const ReportControl &report)
    {
        return SummaryReportTest::rows(AcctDetail::BuildAcctDetailSQL(report));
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
};

} // namespace Corbalt::Reports::Testing
