#pragma once

// What a report registers about its run: its query, its writer, the formats it writes and how
// each is presented. The run procedure (ReportControl::RunReport) is the same for all.

#include "platform/recordset/Recordset.h"
#include "platform/sheet/Worksheet.h"
#include "reports/ReportKinds.h"

#include <QHash>
#include <QList>
#include <QFile>
#include <QStringEncoder>
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>

namespace Corbalt::Reports {

class ReportControl;

// The number of the output file's failures (the runtime's "file not found" family: path/file
// access error).
inline constexpr std::uint32_t kFileErrorNumber = 75;

// The first worksheet of a report's workbook, with the constants of its control kind that the
// spreadsheet helpers apply (SpreadsheetHelpers.h).
class ReportSheet : public Sheet::Worksheet
{
public:
    explicit ReportSheet(SheetConstants constants)
        : m_constants(std::move(constants))
    {
    }
    const SheetConstants &Constants() const { return m_constants; }

private:
    SheetConstants m_constants;
};

// The text or HTML output file of a run: UTF-8, lines ended by CR LF. It is written under a
// temporary name beside FileName and renamed over it only when the run succeeds, so a failed run
// never leaves half a file over a good one. The file is not synced to disk before the rename: a
// report is read back at once and can be run again, and the sync would cost a small report more
// than its query (a file lost to a crash of the computer in that moment is the one thing given up).
class ReportTextFile
{
public:
    // Throws CorbaltError when the file cannot be opened.
    explicit ReportTextFile(const QString &path);
    ~ReportTextFile(); // a file not committed goes, and FileName stays as it was
    ReportTextFile(const ReportTextFile &) = delete;
    ReportTextFile &operator=(const ReportTextFile &) = delete;
    void Write(const QString &text);     // as it stands
    void WriteLine(const QString &line = {}); // and CR LF
    // A fixed-width column: text padded with blanks on the right, or cut, to width characters.
    static QString Column(const QString &text, int width);
    QString Path() const { return m_path; }
    // Puts the file in place; throws CorbaltError when it cannot.
    void Commit();

private:
    void append(QStringView text);
    void writePending();
    [[noreturn]] void fail(const QString &what, const QString &why) const;

    QString m_path;   // FileName
    QString m_target; // the file FileName names (a link's target)
    QFile m_file;     // the temporary beside it
    // The text written, as UTF-8, goes to the file in large pieces.
    QByteArray m_pending;
    QStringEncoder m_utf8{QStringEncoder::Utf8, QStringEncoder::Flag::Stateless};
    bool m_committed = false;
};

// The command of a stored-procedure report: the procedure's name and the parameters its setter
// appended, in order.
class ProcedureCall
{
public:
    explicit ProcedureCall(QString name)
        : m_name(std::move(name))
    {
    }
    QString Name() const { return m_name; }
    void Append(const QString &parameter, const QVariant &value) { m_parameters.append({parameter, value}); }
    const QList<std::pair<QString, QVariant>> &Parameters() const { return m_parameters; }
    // The value of a parameter by name (without regard to case); invalid when absent.
    QVariant Value(const QString &parameter) const;

private:
    QString m_name;
    QList<std::pair<QString, QVariant>> m_parameters;
};

// A statement with its bound values, and the kinds of its computed columns.
struct ReportQuery
{
    QString sql;
    Platform::SqlParameters parameters;
    Platform::ColumnKinds kinds;
};

// A report's "stored procedure": C++ that reads the rows on the run's connection.
using ReportProcedure = std::function<Platform::Recordset(const Platform::Connection &, const ProcedureCall &)>;

// How option 2 presents a format's output.
enum class Presentation {
    Workbook, // the workbook saved under FileName and opened
    Viewer,   // the text file shown in the report viewer
    Page,     // the HTML page opened in the desktop's browser
};

// What a writer is handed: the rows and the open output (the sheet for "EXCEL", the file for
// every other format).
struct ReportOutput
{
    ReportControl &control;
    Platform::Recordset &rows;
    ReportSheet *sheet = nullptr;   // not owned
    ReportTextFile *file = nullptr; // not owned
    int viewerOrientation = 2;      // the writer may choose the viewer's orientation
};

using ReportWriter = std::function<void(ReportOutput &output, const QString &text)>;

struct ReportVariant
{
    // SQL-text reports: the statement, built from the control's parameters.
    std::function<ReportQuery(ReportControl &)> buildQuery;
    // Stored-procedure reports: the procedure's name (registered with the registry) and the
    // setter that appends its parameters; a setter failure ends the run with its description.
    QString procedure;
    std::function<void(ReportControl &, ProcedureCall &)> setParameters;
    // Whether the run first asks CountOverpayments (ReportControl::OverpaymentsExist).
    bool countsOverpayments = false;
    // Whether the writer has groups of its own when the query gives no row (players listed with
    // their debits/credits alone): the run then writes rather than finding no records.
    std::function<bool(const ReportControl &)> listsWithoutRows;

    ReportWriter writer;
    int writerTextParameter = -1; // the parameter whose text the writer gets; -1: none

    // The output formats the report writes, by their exact text, and how each is presented.
    QHash<QString, Presentation> formats;
    int viewerFontSize = 7;
    int viewerOrientation = 2; // 1 portrait, 2 landscape
    int viewerZoom = -1;

    // The preset of a report with no page of its own: every format but the workbook ("HTML"
    // too) is its text layout, shown in the report viewer at font size 7 in landscape.
    static ReportVariant WorkbookOrViewer()
    {
        ReportVariant variant;
        variant.formats = {{QStringLiteral("EXCEL"), Presentation::Workbook},
                           {QStringLiteral("TEXT"), Presentation::Viewer},
                           {QStringLiteral("HTML"), Presentation::Viewer}};
        variant.viewerFontSize = 7;
        variant.viewerOrientation = 2;
        return variant;
    }
};

} // namespace Corbalt::Reports
