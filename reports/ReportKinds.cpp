/*
 * Holds the page and font constants of the report controls in one table, built on first use and
 * not changed afterwards, and finds an entry by its class identifier.
 */
#include "reports/ReportKinds.h"

namespace Corbalt::Reports {

namespace {

ReportKindInfo kind(const char *identifier, short parameters, const char *font, int size, int orientation,
                    bool numbersAsTextOff)
{
    // The one size given serves twice, as the page font size and as the default cell font size.
    return {QString::fromLatin1(identifier), parameters,
            SheetConstants{QString::fromLatin1(font), size, orientation, numbersAsTextOff, size}};
}

} // namespace

const QList<ReportKindInfo> &StandardReportKinds()
{
    static const QList<ReportKindInfo> kinds = {
        kind("QZXBAcctSummRpt.XBAcctSummRpt", 6, "Arial", 9, 2, false),
        kind("QZXBPickSheetRpt.XBPickSheetRpt", 5, "Arial", 10, 2, true),
        kind("QZXBAcctDetailRpt.XBAcctDetailRpt", 7, "Arial", 9, 2, false),
        kind("QZXBWagerTicketRpt.XBWagerTicketRpt", 8, "Courier New", 9, 2, false),
        kind("QZXBActivitySummRpt.XBActivitySummRpt", 7, "Arial", 9, 2, false),
        kind("QZXBBalanceSummRpt.XBBalanceSummRpt", 4, "Arial", 9, 1, false),
        kind("QZXBExposureRpt.XBExposureRpt", 3, "Arial", 10, 1, true),
        kind("QZXBHotGameRpt.XBHotGameRpt", 5, "Arial", 10, 2, true),
    };
    return kinds;
}

const ReportKindInfo *FindStandardReportKind(const QString &classIdentifier)
{
    // The match is case-sensitive, and the pointer returned stays valid because the table lives
    // until the program ends.
    for (const ReportKindInfo &kind : StandardReportKinds())
        if (kind.classIdentifier == classIdentifier)
            return &kind;
    return nullptr;
}

} // namespace Corbalt::Reports
