#pragma once

#include <QString>

namespace Corbalt::Testing {

// The throwaway cluster ./check starts (tools/pgcluster.sh exports CORBALT_PG_DIR, CORBALT_PG_BIN
// and CORBALT_PG_OPTIONS), stopped and started again by a test, as an update or a reboot of the
// server would. Every session on it ends, so such a test's suite is named "...Alone": ctest runs
// it with no other test beside it (see cmake/CorbaltTestGroups.cmake).
bool ClusterControlAvailable();
// A fast shutdown: the server ends every session, as it does when it restarts. Returns pg_ctl's
// complaint, empty when it worked.
QString StopCluster();
QString StartCluster();

} // namespace Corbalt::Testing
