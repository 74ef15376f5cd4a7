#include "reports/acctsummary/AcctSummaryReport.h"

#include "reports/ReportRegistry.h"
#include "reports/acctsummary/AcctSummaryQuery.h"
#include "reports/acctsummary/AcctSummaryWriters.h"

namespace Corbalt::Reports::AcctSummary {

void RegisterAcctSummaryReport()
{
    const ReportKindInfo *kind = FindStandardReportKind(QString::fromLatin1(kClassIdentifier));
    if (!kind)
        return;
    ReportVariant variant;
    variant.buildQuery = [](ReportControl &control) {
        return BuildAcctSummarySQL(AcctSummaryParameters::Of(control));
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
    variant.writerTextParameter = 0;
    // Every format but the workbook gets the text file, shown in the report viewer.
    variant.formats = {{QStringLiteral("EXCEL"), Presentation::Workbook},
                       {QStringLiteral("TEXT"), Presentation::Viewer},
                       {QStringLiteral("HTML"), Presentation::Viewer}};
    variant.viewerFontSize = 7;
    variant.viewerOrientation = 2;
    ReportRegistry::Instance().Register(*kind, variant);
}

} // namespace Corbalt::Reports::AcctSummary
