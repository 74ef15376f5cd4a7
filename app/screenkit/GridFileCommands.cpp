/*
 * Takes a grid from a menu command to a file or to paper. An export checks for rows, gets a path
 * from a dialog, then writes and reports through one shared routine; its format comes from the
 * command's kind or from the chosen file's extension. Printing measures the columns on the printer
 * first, so that the page setup can open with a fitting orientation, and then hands the rows to
 * the print engine. An empty string or 0 pages tells the caller that nothing was produced,
 * whatever the cause.
 */
#include "app/screenkit/GridFileCommands.h"

#include "app/screenkit/MessageTexts.h"
#include "app/screenkit/ScopedGuards.h"
#include "common/CorbaltError.h"
#include "common/PromptService.h"
#include "platform/grid/DataGrid.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QPrinter>
#include <QStandardPaths>

#include <cmath>

namespace Corbalt::ScreenKit {

namespace {

struct KindText
{
    ExportKind kind;
    // Serves both as the key GetExportFileName looks up and as the extension of the default file
    // name.
    const char *code;
    const char *title;
    const char *filter;
    Platform::GridExportFormat format;
};
// "Excel" is the HTML table under the .xls name, which spreadsheet programs open.
const KindText kKinds[] = {
    {ExportKind::Excel, "xls", "Export To Excel File", "Excel File (*.xls)", Platform::GridExportFormat::Html},
    {ExportKind::TabDelimited, "txt", "Export To Tab Delimited File", "Text File (*.txt)",
     Platform::GridExportFormat::TabDelimited},
    {ExportKind::CommaDelimited, "csv", "Export To Comma Delimited File", "Comma Delimited File (*.csv)",
     Platform::GridExportFormat::CommaDelimited},
    {ExportKind::Html, "html", "Export To HTML File", "HTML File (*.html)", Platform::GridExportFormat::Html},
};

const KindText &kindText(ExportKind kind)
{
    for (const KindText &k : kKinds) {
        if (k.kind == kind)
            return k;
    }
    // A kind without an entry in kKinds is treated as Excel, so a new ExportKind needs its own
    // entry.
    return kKinds[0];
}

QString platformSaveDialog(QWidget *parent, const ExportDialogRequest &request)
{
    // QFileDialog asks before replacing an existing file and gives "" on Cancel.
    return QFileDialog::getSaveFileName(parent, request.title, request.defaultPath, request.filter);
}

// A column's width is the least: the print font's heading (bold) or text never gets less room
// than it needs, while the page has room for it.
GridPrintRows widenedToTheirText(GridPrintRows rows, const GridPrintInfo &info,
                                            const QPrinter &printer)
{
    QFont font(info.fontName);
    font.setPointSizeF(info.fontSize);
    QFont bold = font;
    bold.setBold(true);
    // Both metrics are made for the printer, not the screen, so the widths come out in printer
    // dots.
    const QFontMetricsF text(font, &printer);
    const QFontMetricsF heading(bold, &printer);
    // There are 1440 twips to the inch: at 1200 dots per inch a dot is 1.2 twips. The lower bound
    // of 1 keeps the division from a zero resolution.
    const double twipsPerDot = 1440.0 / std::max(printer.resolution(), 1);
    constexpr double kSpare = 30; // twips, against rounding between measure and print
    for (int c = 0; c < rows.widths.size(); ++c) {
        double need = heading.horizontalAdvance(rows.headings.value(c));
        for (const QStringList &row : rows.rows) {
            QString cell = row.value(c);
            // Line breaks become blanks because the cell is printed on one line. A CR LF pair
            // counts as two blanks here and prints as one, so this measure errs on the wide side.
            cell.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
            need = std::max(need, text.horizontalAdvance(cell));
        }
        // At 1.2 twips per dot, a text of 600 dots needs 600 * 1.2 + 30 = 750 twips: a column of
        // 500 grows to 750, one of 1440 stays as it is.
        rows.widths[c] = std::max(rows.widths[c], int(std::ceil(need * twipsPerDot + kSpare)));
    }
    return rows;
}

} // namespace

QString ExportKindCode(ExportKind kind)
{
    return QLatin1String(kindText(kind).code);
}

QString GetExportFileName(QWidget *parent, const QString &sDefaultFile, const QString &sKind,
                          const ExportFileDialog &dialog)
{
    for (const KindText &k : kKinds) {
        if (sKind.compare(QLatin1String(k.code), Qt::CaseInsensitive) != 0)
            continue;
        // The documents folder when there is one; else the home folder, never the folder the
        // program runs in (the dialog's own choice for a folder that does not exist).
        QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        // writableLocation can name a folder that does not exist, so the name alone is not enough.
        if (folder.isEmpty() || !QFileInfo(folder).isDir())
            folder = QDir::homePath();
        const ExportDialogRequest request{QLatin1String(k.title), QDir(folder).filePath(sDefaultFile),
                                          QLatin1String(k.filter)};
        return dialog ? dialog(parent, request) : platformSaveDialog(parent, request);
    }
    return QString();
}

namespace {

bool nothingToExport(const Platform::DataGrid &grid)
{
    // Tested before a dialog opens, so the user is not asked for the name of a file that would not
    // be written.
    if (grid.RowCount() != 0)
        return false;
    Prompts().Show(QStringLiteral("Nothing to export."), MsgBox::Exclamation, QStringLiteral("Nothing To Export"));
    return true;
}

QString writeExport(const Platform::DataGrid &grid, const QString &sFile, Platform::GridExportFormat format,
                    const Platform::GridExportFormats &formats)
{
    try {
        // Lives only inside the try block, so it is destroyed before either the success or the
        // failure message is shown.
        BusyCursor busy;
        // The other money format is this export's own: the grid on screen keeps its formats.
        Platform::ExportGrid(grid, sFile, format, formats);
    } catch (const CorbaltError &e) {
        // Written through a temporary file: any failure is the file that could not be written.
        Prompts().Show(QStringLiteral("The following error has occurred. The file may be in use.") + kCrLf + kCrLf +
                           e.Description(),
                       MsgBox::Critical, QStringLiteral("Error: %1").arg(e.Number()));
        return QString();
    }
    Prompts().Show(QStringLiteral("Your file has been successfully exported to:") + kCrLf + kCrLf + sFile,
                   MsgBox::Information, QStringLiteral("File Exported"));
    return sFile;
}

} // namespace

QString ExportGridCommand(QWidget *parent, const Platform::DataGrid &grid, ExportKind kind, const QString &sBaseName,
                          const Platform::GridExportFormats &commaFormats, const ExportFileDialog &dialog)
{
    if (nothingToExport(grid))
        return QString();
    const KindText &k = kindText(kind);
    const QString sFile = GetExportFileName(parent, sBaseName + QLatin1Char('.') + QLatin1String(k.code),
                                            QLatin1String(k.code), dialog);
    if (sFile.trimmed().isEmpty())
        return QString();
    // The format follows the command, not the name: a path ending in .txt chosen under the Html
    // kind is still written as HTML.
    return writeExport(grid, sFile, k.format,
                       kind == ExportKind::CommaDelimited ? commaFormats : Platform::GridExportFormats());
}

QString ExportGridToChosenFile(QWidget *parent, const Platform::DataGrid &grid, const ExportFileChooser &choose)
{
    if (nothingToExport(grid))
        return QString();
    // choose has no default and is called directly, so the caller must pass a callable one; an
    // empty std::function throws.
    const QString sFile = choose(parent);
    if (sFile.trimmed().isEmpty())
        return QString();
    // The suffix is what follows the last dot, in lower case: "Report.CSV" is written
    // comma-delimited, and a name without a dot has an empty suffix and is written tab-delimited.
    const QString suffix = QFileInfo(sFile).suffix().toLower();
    const Platform::GridExportFormat format = suffix == QLatin1String("htm") || suffix == QLatin1String("html")
                                                  ? Platform::GridExportFormat::Html
                                              : suffix == QLatin1String("csv") ? Platform::GridExportFormat::CommaDelimited
                                                                               : Platform::GridExportFormat::TabDelimited;
    return writeExport(grid, sFile, format, {});
}

GridPrintInfo SetupGridPrint(const QString &sTitle)
{
    GridPrintInfo info;
    info.previewCaption = sTitle;
    info.pageHeader = sTitle;
    info.pageHeaderStyle = Printing::CPrint::fsCenter | Printing::CPrint::fsBold | Printing::CPrint::fsUnderline;
    // The time is fixed here, once, so the pages of one printout carry the same one. The page
    // marks stay in the text until the print engine fills them in.
    info.pageFooter = PrintedAt() + QString(10, QLatin1Char(' ')) + QStringLiteral("Page \\p of \\P");
    info.repeatColumnHeaders = true;
    info.fontName = QStringLiteral("Arial");
    return info;
}

int PrintGridCommand(QWidget *parent, const Platform::DataGrid &grid, const QString &sTitle,
                     const PageSetup &pageSetup)
{
    // Unlike the exports, an empty grid ends here without a message.
    if (grid.RowCount() == 0)
        return 0;
    try {
        const GridPrintInfo info = SetupGridPrint(sTitle);
        QPrinter printer(QPrinter::HighResolution);
        const GridPrintRows rows = widenedToTheirText(GridRowsToPrint(grid), info, printer);
        // Columns wider together than an upright page would be cut: the page setup offers the
        // page on its side first, and the user may still turn it back.
        int widthTwips = 0;
        for (const int width : rows.widths)
            widthTwips += width;
        // Ten columns of 1440 twips make 10 inches, more than an upright Letter page offers, so
        // the page is turned. The gaps between columns are not in this sum; columns still too wide
        // for the chosen page are narrowed when printed.
        if (widthTwips / 1440.0 > printer.pageLayout().paintRect(QPageLayout::Inch).width())
            printer.setPageOrientation(QPageLayout::Landscape);
        const bool chosen = pageSetup ? pageSetup(printer, parent) : ShowPageSetupDialog(printer, parent);
        if (!chosen)
            return 0;
        // Begun after the page setup has closed, so the busy cursor covers just the printing.
        BusyCursor busy;
        return PrintGridRows(rows, info, printer);
    } catch (const CorbaltError &e) {
        Prompts().Show(QStringLiteral("The following error has occurred:") + kCrLf + kCrLf + e.Description(),
                       MsgBox::Critical, QStringLiteral("Error: %1").arg(e.Number()));
    }
    // Reached only after a failure was shown.
    return 0;
}

} // namespace Corbalt::ScreenKit
