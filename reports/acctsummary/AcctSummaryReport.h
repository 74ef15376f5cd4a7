#pragma once

namespace Corbalt::Reports::AcctSummary {

inline constexpr const char *kClassIdentifier = "QZXBAcctSummRpt.XBAcctSummRpt";

// Registers the account summary report control (XBAcctSummRpt) with the report registry.
void RegisterAcctSummaryReport();

} // namespace Corbalt::Reports::AcctSummary
