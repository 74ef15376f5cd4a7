#pragma once

// The constants of each kind of report control: its class identifier, parameter count and the
// page and cell fonts of its workbook.

#include <QList>
#include <QString>

namespace Corbalt::Reports {

// What SetupExcelPage and WriteExcelCell take from the control kind.
struct SheetConstants
{
    QString pageFontName = QStringLiteral("Arial");
    int pageFontSize = 9;
    int orientation = 2;           // 1 portrait, 2 landscape
    bool numbersAsTextOff = false; // the spreadsheet leaves numbers kept as text unmarked
    int defaultCellFontSize = 9;
};

struct ReportKindInfo
{
    QString classIdentifier; // "QZXBPickSheetRpt.XBPickSheetRpt": the report catalogue's Object
    short parameterCount = 0;
    SheetConstants sheet;

    // The class name: the part of the identifier after its first ".", which hosts name the
    // control by.
    QString ClassName() const { return classIdentifier.section(QLatin1Char('.'), 1); }
};

// The eight report controls of the system.
const QList<ReportKindInfo> &StandardReportKinds();
// The standard kind of a class identifier (exactly as written); null when there is none.
const ReportKindInfo *FindStandardReportKind(const QString &classIdentifier);

} // namespace Corbalt::Reports
