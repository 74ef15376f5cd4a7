#include "reports/AllReports.h"

#include "reports/acctdetail/AcctDetailReport.h"
#include "reports/acctsummary/AcctSummaryReport.h"
#include "reports/picksheet/PickSheetReport.h"

namespace Corbalt::Reports {

void RegisterAllReports()
{
    // Each report folder adds its registration here as it joins the build.
    RegisterAcctDetailReport();
    AcctSummary::RegisterAcctSummaryReport();
    PickSheet::RegisterPickSheetReport();
}

} // namespace Corbalt::Reports
