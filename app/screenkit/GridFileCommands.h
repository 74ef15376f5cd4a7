// The grid's exports and printing as the wager search, the payment history and the player list
// offer them: the save dialog per export kind, the "Nothing to export." and "File Exported"
// messages, the comma-delimited money without thousands separators, and the print settings. The
// writing is the grid's export engine, the printing the screen kit's print engine.
#pragma once

#include "app/screenkit/GridPrint.h"
#include "platform/grid/GridExport.h"

#include <QString>

#include <functional>

class QWidget;

namespace Corbalt::Platform {
class DataGrid;
}

namespace Corbalt::ScreenKit {

// The four export commands by their kind code ("xls", "txt", "csv", "html").
enum class ExportKind { Excel, TabDelimited, CommaDelimited, Html };

// What the save dialog of one kind shows.
struct ExportDialogRequest
{
    QString title;       // "Export To Excel File" ...
    QString defaultPath; // the screen's file name in the user's documents folder
    QString filter;      // "Excel File (*.xls)" ...
};
// The save dialog (asks before replacing a file): the chosen path, "" when cancelled.
using ExportFileDialog = std::function<QString(QWidget *parent, const ExportDialogRequest &request)>;

// The kind's code, as the menus pass it to GetExportFileName.
QString ExportKindCode(ExportKind kind);

// The save dialog for the kind, compared without case ("XLS", "CSV", "HTML", "TXT"); sDefaultFile
// is a bare file name ("Payouts.xls"), put in the documents folder. The chosen path, or "" when
// the user cancelled or the kind is unknown. A null dialog is the platform's save dialog.
QString GetExportFileName(QWidget *parent, const QString &sDefaultFile, const QString &sKind,
                          const ExportFileDialog &dialog = {});

// One export command: "Nothing to export." on an empty grid; the save dialog with
// sBaseName + the kind's extension; the file written from the rows shown (commaFormats only in
// the comma-delimited kind, by column caption); "File Exported" naming the path, or the
// write-failure message. The path written, or "" when nothing was.
QString ExportGridCommand(QWidget *parent, const Platform::DataGrid &grid, ExportKind kind, const QString &sBaseName,
                          const Platform::GridExportFormats &commaFormats = {}, const ExportFileDialog &dialog = {});

// A file chosen by the screen's own dialog (an empty path cancels), written in the kind its
// extension names (.htm/.html a table, .csv comma-delimited, anything else tab-delimited), with
// the same messages as ExportGridCommand. The path written, or "" when nothing was.
using ExportFileChooser = std::function<QString(QWidget *parent)>;
QString ExportGridToChosenFile(QWidget *parent, const Platform::DataGrid &grid, const ExportFileChooser &choose);

// The print settings under a page header (also the preview's caption).
GridPrintInfo SetupGridPrint(const QString &sTitle);

// The print command: nothing on an empty grid; the page setup (a cancel prints nothing); then the
// rows the user selected, or every row shown. A failure shows its message. The pages printed.
int PrintGridCommand(QWidget *parent, const Platform::DataGrid &grid, const QString &sTitle,
                     const PageSetup &pageSetup = {});

} // namespace Corbalt::ScreenKit
