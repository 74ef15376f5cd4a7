#pragma once

namespace Corbalt::Reports {

// Registers every report of the program with ReportRegistry::Instance() (their controls and
// procedures). Hosts call it once at start-up; a second call changes nothing.
void RegisterAllReports();

} // namespace Corbalt::Reports
