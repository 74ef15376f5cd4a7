#include "reports/AllReports.h"

namespace Corbalt::Reports {

void RegisterAllReports()
{
    // Each report folder adds its registration here as it joins the build.
}

} // namespace Corbalt::Reports
