#pragma once

#include <QHash>
#include <QString>

namespace Corbalt::Platform {

class DataGrid;

// The grid's rows as a file: the rows shown (after filter and sort), its shown columns, each
// cell's displayed text, the headings first.
enum class GridExportFormat { Html, TabDelimited, CommaDelimited };

// Comma-delimited: a field holding a comma, a quote or a line break is quoted, its quotes
// doubled. Tab-delimited: a tab or line break inside a field becomes one blank. HTML: a table,
// every text escaped. In both delimited kinds control characters other than tab, CR and LF are
// dropped, and a field that begins with =, +, - or @ and is no number or amount as a whole gets a
// leading apostrophe, so that a spreadsheet shows it as text rather than running it.
// formats: a number format by column caption that this export uses instead of the column's
// own (the comma-delimited money without thousands separators); the grid is not changed.
using GridExportFormats = QHash<QString, QString>;
QString GridExportText(const DataGrid &grid, GridExportFormat format, const GridExportFormats &formats = {});

// Writes GridExportText to the file whole or not at all (the old file stays on a failure).
// Throws CorbaltError (source "Export Grid") when the file cannot be written.
void ExportGrid(const DataGrid &grid, const QString &path, GridExportFormat format,
                const GridExportFormats &formats = {});

} // namespace Corbalt::Platform
