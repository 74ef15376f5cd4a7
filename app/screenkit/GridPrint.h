// The data grid's print engine, shared by every screen with a grid: the rows shown (or the rows
// the user selected) with their displayed texts, under a page header, with the column headings
// repeated on every page and a footer that counts the pages ("Page \p of \P"); printed through
// CPrint, previewed in the print preview window, printed after the page setup dialog.
#pragma once

#include "printing/print/CPrint.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QPrinter;
class QPrintPreviewDialog;
class QWidget;

namespace Corbalt::Platform {
class DataGrid;
}

namespace Corbalt::ScreenKit {

// What the grid prints around its rows (the grid's print settings).
struct GridPrintInfo
{
    QString previewCaption;
    QString pageHeader;
    int pageHeaderStyle = Printing::CPrint::fsCenter | Printing::CPrint::fsBold | Printing::CPrint::fsUnderline;
    // "\p" is the page's number, "\P" the number of pages.
    QString pageFooter;
    bool repeatColumnHeaders = true;
    bool previewMaximize = true;
    int previewInitZoom = 100; // per cent
    // The screens' "MS Sans Serif" prints in this font.
    QString fontName = QStringLiteral("Arial");
    int fontSize = 9;
};

// The rows to print: the shown columns (captions, widths in twips, alignment) and the displayed
// texts of the rows.
struct GridPrintRows
{
    QStringList headings;
    QList<int> widths;
    QList<Qt::Alignment> alignments;
    QList<QStringList> rows;
};

// The rows shown, after filter and sort; only those the user selected when he selected more than
// one (a single selected row is the current row, which the grid always selects).
GridPrintRows GridRowsToPrint(const Platform::DataGrid &grid);

// The date and time of the footer, as the program writes them ("12/14/2026 3:05:09 PM").
QString PrintedAt();

// Prints the rows and ends the document; returns the number of pages. Columns wider together
// than the page are narrowed in proportion; a cell's text is cut to its column, its line breaks
// printed as blanks. Failures are raised (CorbaltError from CPrint).
int PrintGridRows(const GridPrintRows &rows, const GridPrintInfo &info, Printing::PrintSurface &surface);
// The same on a printer (its page layout as set).
int PrintGridRows(const GridPrintRows &rows, const GridPrintInfo &info, QPrinter &printer);

// The page setup dialog on the printer, modal: false when the user cancelled it.
using PageSetup = std::function<bool(QPrinter &printer, QWidget *parent)>;
bool ShowPageSetupDialog(QPrinter &printer, QWidget *parent);

// The print preview window of the rows, captioned and zoomed as info says; it keeps copies of
// both, and its Print button prints them.
std::unique_ptr<QPrintPreviewDialog> GridPreviewDialog(const GridPrintRows &rows, const GridPrintInfo &info,
                                                       QWidget *parent);
// Shows that window through open (modal by default: exec).
using PreviewOpener = std::function<void(QPrintPreviewDialog &preview)>;
void PreviewGridRows(const GridPrintRows &rows, const GridPrintInfo &info, QWidget *parent,
                     const PreviewOpener &open = {});

} // namespace Corbalt::ScreenKit
