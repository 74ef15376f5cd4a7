#include "reports/AllReports.h"

#include "reports/acctdetail/AcctDetailReport.h"
#include "reports/acctsummary/AcctSummaryReport.h"
#include "reports/activitysumm/ActivitySummReport.h"
#include "reports/balancesumm/BalanceSummReport.h"

namespace Corbalt::Reports {

void RegisterAllReports()
{
    // Each report folder adds its registration here as it joins the build.
    RegisterAcctDetailReport();
    AcctSummary::RegisterAcctSummaryReport();
    ActivitySumm::RegisterActivitySummReport();
    BalanceSumm::RegisterBalanceSummReport();
}

} // namespace Corbalt::Reports
