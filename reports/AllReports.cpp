/*
 * Gathers the registration calls of the separate report folders into one list, run top to bottom,
 * so that a later run can find its procedure by name in the registry.
 */
#include "reports/AllReports.h"

#include "reports/acctdetail/AcctDetailReport.h"
#include "reports/acctsummary/AcctSummaryReport.h"
#include "reports/picksheet/PickSheetReport.h"
#include "reports/activitysumm/ActivitySummReport.h"
#include "reports/balancesumm/BalanceSummReport.h"
#include "reports/exposure/ExposureReport.h"
#include "reports/hotgame/HotGameReport.h"
#include "reports/wagerticket/WagerTicketReport.h"

namespace Corbalt::Reports {

void RegisterAllReports()
{
    // Each report folder adds its registration here as it joins the build.
    RegisterAcctDetailReport();
    // From here on each function sits in its folder's own namespace, so the call must be
    // qualified.
    AcctSummary::RegisterAcctSummaryReport();
    PickSheet::RegisterPickSheetReport();
    ActivitySumm::RegisterActivitySummReport();
    BalanceSumm::RegisterBalanceSummReport();
    WagerTicket::RegisterWagerTicketReport();
    Exposure::RegisterExposureReport();
    HotGame::RegisterHotGameReport();
}

} // namespace Corbalt::Reports
