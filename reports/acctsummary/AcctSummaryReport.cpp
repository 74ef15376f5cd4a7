/*
 * Joins the statement builder and the writers in one variant and registers it, so a run needs only
 * the control, the output and the grouping word.
 */
#include "reports/acctsummary/AcctSummaryReport.h"

#include "reports/ReportRegistry.h"
#include "reports/acctsummary/AcctSummaryQuery.h"
#include "reports/acctsummary/AcctSummaryWriters.h"

namespace Corbalt::Reports::AcctSummary {

void RegisterAcctSummaryReport()
{
    const ReportKindInfo *kind = FindStandardReportKind(QString::fromLatin1(kClassIdentifier));
    // Without a standard kind for the identifier nothing is registered, and no error is raised.
    if (!kind)
        return;
    ReportVariant variant = ReportVariant::WorkbookOrViewer();
    variant.buildQuery = [](ReportControl &control) {
        return BuildAcctSummarySQL(AcctSummaryParameters::Of(control), control.ActiveConnection().Dialect());
    };
    variant.countsOverpayments = true;
    variant.writer = [](ReportOutput &output, const QString &groupingWord) {
        if (groupingWord == kBySeasonPlayer)
            WriteSeasonPlayerSummary(output);
        else if (groupingWord == kByBetTypePlayer)
            WriteBetTypePlayerSummary(output);
        else
            WriteAcctSummary(output, groupingWord);
    };
    // Slot 0 holds the grouping word, the one AcctSummaryParameters::Of reads as grouping.
    variant.writerTextParameter = 0;
    ReportRegistry::Instance().Register(*kind, variant);
}

} // namespace Corbalt::Reports::AcctSummary
