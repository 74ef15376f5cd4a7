// The lines screen's Print command and its Export popup: the text and HTML exports, the pick sheet
// of the "KT" book and the push of the first half's lines to the full game.

#include "app/lines/LinesPrint.h"
#include "app/lines/frmLinesOdds.h"
#include "app/screenkit/BoardPaging.h"
#include "business/datacore/CField.h"
#include "business/datacore/WriteGuard.h"
#include "business/games/CLineOdd.h"
#include "business/games/CSchedule.h"
#include "business/reference/CReports.h"
#include "reports/host/OutputFile.h"
#include "reports/host/ReportHost.h"
#include "reports/presenter/DesktopReportPresenter.h"
#include "app/screenkit/MessageTexts.h"
#include "app/screenkit/ScopedGuards.h"
#include "business/datacore/CAppConfig.h"
#include "common/Clock.h"
#include "common/CorbaltError.h"
#include "common/PromptService.h"
#include "controls/hyperlink/LinkOpener.h"
#include "printing/print/CPrint.h"
#include "printing/print/PainterSurface.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QPrintDialog>
#include <QPrinter>
#include <QSaveFile>
#include <QStandardPaths>

#include <optional>

namespace Corbalt::Lines {

namespace {

// Shown by both the print and the exports: a collection without lines is taken to mean that no
// season and date have been chosen.
const QString kNothingLoaded = QStringLiteral("A season and game date must be selected.");

// The enum value is cast because the title shows the bare number: a file that writeWhole could not
// write gives "Error: 75".
QString errorTitle(const CorbaltError &e)
{
    return QStringLiteral("Error: ") + QString::number(static_cast<qint32>(e.Number()));
}

void writeWhole(const QString &file, const QByteArray &bytes)
{
    // The file takes its name only once every byte is written: a failed export leaves what was there.
    QSaveFile out(file);
    // The tests run left to right and stop at the first failure, so commit() is reached only after
    // the full byte count was accepted. When it is not reached, QSaveFile drops its temporary file
    // on destruction. The throw also keeps exportLines from asking about mail.
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.commit())
        throw CorbaltError(75, QStringLiteral("Export Lines"),
                           QStringLiteral("The file could not be written: ") + out.errorString());
}

// The mail program with a new message about the file; the file itself is not attached.
void mailAbout(const QString &file)
{
    // The path is stripped first: the subject carries the file's name and not the folders of this
    // computer.
    const QUrl link = ExportMailLink(QFileInfo(file).fileName());
    // A failure is shown here instead of thrown, because the export itself has already succeeded
    // by now.
    if (!Controls::Opener().Open(link))
        ShowError(CorbaltError(5, QStringLiteral("Open URL"),
                               QStringLiteral("No program of this computer could open ") + link.toString()));
}

} // namespace

// Copies the screen's choices and lines into one value. exportLines takes it before its save
// dialog opens, so the file holds what was on the screen when the command was given.
LinesOutput frmLinesOdds::Output()
{
    LinesOutput output;
    output.seasonText = m_cboData[0]->currentText();
    output.dateOrWeekText = m_cboData[1]->currentText();
    output.periodText = m_cboPeriod->currentText();
    output.betStyle = sBetStyle;
    output.weeks = bWeeks;
    output.allowTies = bAllowTies;
    output.applyVig = bApplyVig;
    output.period = iPeriod;
    output.asOf = Clock::Now();
    // The rows are text copies, so a later change of the collection does not reach an output
    // already taken.
    output.rows = LinesOutputRows(*m_oLinesOdds);
    return output;
}

// Asks for a printer, takes the output, prints it and reports the result. The empty collection is
// refused before the printer dialog, so the user is not asked for a printer with nothing to print.
void frmLinesOdds::PrintLinesOdds()
{
    if (m_oLinesOdds->Count() == 0) {
        Prompts().Show(kNothingLoaded, MsgBox::Exclamation, QStringLiteral("Nothing To Print"));
        return;
    }
    QPrinter printer(QPrinter::HighResolution);
    // A chooser set in the context takes the place of the dialog. It gets the printer by
    // reference, since the choice has to be stored in this very object.
    const bool chosen = m_context.choosePrinter ? m_context.choosePrinter(printer)
                                                : QPrintDialog(&printer, this).exec() == QDialog::Accepted;
    if (!chosen) {
        ShowStatusPrompt(QString());
        return;
    }
    // Held in an optional so that reset() can end the busy cursor before a message box opens. It
    // is declared outside the try so that the handlers can reach it too.
    std::optional<ScreenKit::BusyCursor> busy(std::in_place);
    ShowStatusPrompt(QStringLiteral("Formatting Output..."));
    // Lets the closed dialog disappear and the status text be drawn before the formatting holds up
    // the event loop.
    QCoreApplication::processEvents();
    repaint();
    try {
        const LinesOutput output = Output();
        {
            // The inner block destroys the surface before the message says that the output was
            // sent, and before the printer it was built on goes away.
            Printing::PainterSurface surface(printer);
            // The orientation is read from the printer after the choice, so a change made in the
            // dialog decides the layout.
            PrintLinesOn(surface, output,
                         printer.pageLayout().orientation() == QPageLayout::Landscape ? Printing::CPrint::oLandscape
                                                                                     : Printing::CPrint::oPortrait);
        }
        busy.reset();
        QCoreApplication::processEvents();
        ShowStatusPrompt(QString());
        // A printer without a name, as when the output goes to a file, is reported by its file
        // name.
        const QString device = printer.printerName().isEmpty() ? printer.outputFileName() : printer.printerName();
        Prompts().Show(QStringLiteral("Output has been sent to ") + device, MsgBox::Information,
                       QStringLiteral("Printing Completed"));
    } catch (const CorbaltError &e) {
        busy.reset();
        Prompts().Show(QStringLiteral("An error occurred printing.") + ScreenKit::kCrLf + e.Description(), MsgBox::Critical,
                       errorTitle(e));
        ShowStatusPrompt(QString());
    } catch (const std::exception &e) {
        // A printer that cannot start its first page fails before the page printing does.
        busy.reset();
        // what() gives plain bytes, read here in the system's encoding. This kind of exception has
        // no number, so the title is just "Error".
        Prompts().Show(QStringLiteral("An error occurred printing.") + ScreenKit::kCrLf + QString::fromLocal8Bit(e.what()),
                       MsgBox::Critical, QStringLiteral("Error"));
        ShowStatusPrompt(QString());
    }
}

void frmLinesOdds::mnuTextExport_Click()
{
    // The "KT" book's exports are its pick sheet.
    if (sBookCode == QLatin1String("KT"))
        ExportPickSheet(QStringLiteral("TXT"));
    else
        ExportLinesText();
}

// The kind passed on serves twice: "HTML" gives the extension ".html" and the report format
// "HTML", while "TXT" gives ".txt" and the format "TEXT".
void frmLinesOdds::mnuHTMLExport_Click()
{
    if (sBookCode == QLatin1String("KT"))
        ExportPickSheet(QStringLiteral("HTML"));
    else
        ExportLinesHTML();
}

// Checks the reporting right before any dialog, proposes a file name, then sets up the report
// control and runs it into the chosen file. Giving up the file choice ends it without a message.
void frmLinesOdds::ExportPickSheet(const QString &kind)
{
    if (m_context.permissions && !m_context.permissions(WriteGuard::kReportingRight)) {
        accessDenied();
        return;
    }
    const QString chosen = ScreenKit::DateOrWeekOf(*m_cboData[1], m_cboData[1]->currentIndex());
    // An invalid day means that the entry is not a date in this form, such as a week's name; the
    // box's own text then goes into the file name.
    const QDate chosenDay = QDate::fromString(chosen, QStringLiteral("MM/dd/yyyy"));
    // "NFL 10-12-2008 Pick Sheet": the sport of the season's "year sport" text, the date (a week's
    // name as it is), blanks as hyphens.
    const QString dateText = chosenDay.isValid() ? chosenDay.toString(QStringLiteral("MM-dd-yyyy")) : m_cboData[1]->currentText();
    // mid(5) drops the four digits of the year and the blank after them: "2008 NFL" leaves "NFL".
    QString name = m_cboData[0]->currentText().mid(5) + QLatin1Char(' ') + dateText + QStringLiteral(" Pick Sheet");
    name.replace(QLatin1Char(' '), QLatin1Char('-'));
    // The extension is added after the name has been cleaned, so its dot does not pass through
    // SafeFileName.
    name = Reports::SafeFileName(name) + QLatin1Char('.') + kind.toLower();
    Reports::OutputFileOptions options;
    options.dialog = m_context.reportDialog;
    const QString file = Reports::ChooseOutputFile(this, name, kind.toLower(), options);
    if (file.isEmpty())
        return;
    std::optional<ScreenKit::BusyCursor> busy(std::in_place);
    QCoreApplication::processEvents();
    try {
        CReports reports;
        reports.SetoQZV(m_context.qzv);
        reports.GetReports(QStringLiteral("Pick Sheet"), false);
        // Leaving here also ends the busy cursor, through the optional's destructor.
        if (reports.Count() == 0)
            return;
        // Made by the compiled-in registry only; it replaces the control of an earlier run.
        Reports::ReportControl &report = Reports::AddReportControl(*this, reports.Item(qsizetype(1))->ObjectName()).Control();
        if (m_context.reportPresenter)
            report.SetPresenter(m_context.reportPresenter);
        // The bounds are kept as the text read from the lines; the parsed dates beside them serve
        // the comparison.
        QString first;
        QString last;
        const QString season = m_cboData[0]->currentText();
        if (season.contains(QLatin1String("NCAA Football")) || season.contains(QLatin1String("NFL"))) {
            // A football week: from the earliest to the latest game date of the loaded games.
            QDate earliest;
            QDate latest;
            for (int i = 1; i <= m_oLinesOdds->Count(); ++i) {
                const CLineOdd *line = m_oLinesOdds->Item(QVariant(i));
                const QString text = line ? GameDateText(line->Fields().Item(QStringLiteral("GameDate"))) : QString();
                // A line without a valid date is skipped, so it cannot become either bound.
                const QDate day = GameDateOf(text);
                if (!day.isValid())
                    continue;
                if (!earliest.isValid() || day < earliest) {
                    earliest = day;
                    first = text;
                }
                // A second test and not an else: the first valid date has to set both bounds.
                // Games on the 9th, 12th and 13th give the 9th and the 13th; a single game gives
                // the same day twice.
                if (!latest.isValid() || day > latest) {
                    latest = day;
                    last = text;
                }
            }
        } else {
            // Other seasons use the one chosen date as a range of a single day, so the report gets
            // "first,last" in either case.
            first = last = chosen;
        }
        // isVisibleTo asks whether the box would show together with the form, so the answer holds
        // even while the form itself is hidden. Without the box the period goes out as "0".
        const bool periods = m_cboPeriod->isVisibleTo(this);
        // The report takes its parameters by position, so the order of these five must stay as the
        // report reads it.
        report.SetParameter(0, lSeasonID);
        report.SetParameter(1, first + QLatin1Char(',') + last);
        report.SetParameter(2, periods ? QString::number(iPeriod) : QStringLiteral("0"));
        report.SetParameter(3, QString());
        report.SetParameter(4, QStringLiteral("3"));
        report.SetOutputFormat(kind == QLatin1String("TXT") ? QStringLiteral("TEXT") : kind);
        report.SetReportName(QStringLiteral("Pick Sheet"));
        report.SetFileName(file);
        report.SetCorbaltCode(sBookCode);
        report.SetCorbaltName(sBookName);
        report.SetActiveConnection(m_context.connection);
        // Runs last: the parameters, format, file, book and connection must be on the control
        // before it starts.
        report.RunReport(2);
        // Errors the report collected without throwing are fetched here; a list that comes out
        // blank counts as no error.
        const QString errors = report.ErrorListCount() > 0 ? Reports::ErrorListMessage(report) : QString();
        if (!errors.trimmed().isEmpty()) {
            busy.reset();
            Prompts().Show(errors, MsgBox::Exclamation, QStringLiteral("Error Processing Report"));
        }
    } catch (const CorbaltError &e) {
        busy.reset();
        Prompts().Show(e.Description(), MsgBox::Critical,
                       QStringLiteral("Error Processing Report - ") + QString::number(static_cast<qint32>(e.Number())));
    }
}

// Saves the lines, gathers the game dates concerned and copies the first half to the full game
// date by date.
void frmLinesOdds::mnuPushToFullGame_Click()
{
    // It writes lines like Save: the same right.
    if (!mayModify()) {
        accessDenied();
        return;
    }
    if (m_oLinesOdds->Count() == 0)
        return;
    try {
        // The save's own events tell how it went; a refused save copies nothing.
        if (!m_oLinesOdds->Save(false))
            return;
        QStringList dates;
        // A week can span several dates while the copy takes one at a time. Lines dated Thursday,
        // Sunday, Sunday and Monday give three copies, not four.
        if (bWeeks) {
            // Each date of the week once, in the order first met.
            for (int i = 1; i <= m_oLinesOdds->Count(); ++i) {
                const CLineOdd *line = m_oLinesOdds->Item(QVariant(i));
                const QString text = line ? GameDateText(line->Fields().Item(QStringLiteral("GameDate"))) : QString();
                if (!text.isEmpty() && !dates.contains(text))
                    dates << text;
            }
        } else {
            dates << sDateOrWeek;
        }
        for (const QString &date : std::as_const(dates)) {
            // A copy function set in the context replaces the collection's own; either answers
            // false when it fails.
            const bool copied = m_context.copyFirstHalf ? m_context.copyFirstHalf(*m_oLinesOdds, lSeasonID, date)
                                                        : m_oLinesOdds->Copy1HLinesToFull(lSeasonID, date);
            // A false answer becomes an exception, so it reaches the same message as other errors,
            // and the remaining dates are not tried.
            if (!copied)
                throw CorbaltError(5, QStringLiteral("Copy 1H Lines To Full"),
                                   QStringLiteral("The first-half lines of %1 could not be copied to the full game.").arg(date));
        }
    } catch (const CorbaltError &e) {
        // The busy state and status text are cleared first, because the message box waits for the
        // user and they would stay on behind it.
        endBusy();
        ShowStatusPrompt(QString());
        Prompts().Show(e.Description(), MsgBox::Critical, errorTitle(e));
    }
}

void frmLinesOdds::ExportLinesText() { exportLines(false); }

void frmLinesOdds::ExportLinesHTML() { exportLines(true); }

// An empty result means that the user gave up. A chooser set in the context has to keep to that
// too, since exportLines tests for it.
QString frmLinesOdds::chooseSaveFile(const QString &title, const QString &filter, const QString &proposed)
{
    if (m_context.chooseSaveFile)
        return m_context.chooseSaveFile(title, filter, proposed);
    QFileDialog dialog(this, title);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilter(filter);
    // Taken from the proposed name, so a name typed without an extension still gets "txt" or
    // "html".
    dialog.setDefaultSuffix(QFileInfo(proposed).suffix());
    dialog.selectFile(proposed);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().constFirst();
}

// Both formats share these steps: take the output, ask for the file, build the bytes, write them
// and offer the mail. The flag decides the extension, the builder and the way characters are
// encoded.
void frmLinesOdds::exportLines(bool html)
{
    if (m_oLinesOdds->Count() == 0) {
        Prompts().Show(kNothingLoaded, MsgBox::Exclamation, QStringLiteral("Nothing To Export"));
        return;
    }
    LinesOutput output = Output();
    // In the user's documents: the root of a drive is seldom writable.
    const QString proposed = QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation))
                                 .filePath(ProposedExportName(output) + (html ? QStringLiteral(".html") : QStringLiteral(".txt")));
    const QString file = chooseSaveFile(QStringLiteral("Save Lines"),
                                        html ? QStringLiteral("HTML (*.html)") : QStringLiteral("Text (*.txt)"), proposed);
    if (file.isEmpty()) {
        ShowStatusPrompt(QString());
        return;
    }
    repaint();
    std::optional<ScreenKit::BusyCursor> busy(std::in_place);
    ShowStatusPrompt(QStringLiteral("Exporting file..."));
    QCoreApplication::processEvents();
    repaint();
    try {
        // Taken again because the save dialog may have stood open for a long time since Output()
        // set it.
        output.asOf = Clock::Now();
        QByteArray bytes;
        if (html) {
            HtmlPageOptions options;
            CAppConfig config;
            config.SetActiveConnection(m_context.connection);
            // An empty interval is allowed: the page is then built without a refresh.
            options.refreshInterval = config.GetValue(QStringLiteral("HTMLAutoRefreshInterval"), QString());
            // With no function to supply the link, the first member is true, which hides the
            // "Powered By" row.
            options.link = m_context.poweredBy ? m_context.poweredBy() : PoweredByLink{true, {}, {}};
            // The page asks for numeric references for characters the code page lacks. A text file
            // would show such a reference literally, so the branch below leaves the flag off and
            // gets "?".
            bytes = AnsiBytes(LinesExportHtml(output, options), true);
        } else {
            bytes = AnsiBytes(LinesExportText(output));
        }
        // The bytes are complete before the file is touched, so an error while building them
        // leaves an existing file as it was.
        writeWhole(file, bytes);
        busy.reset();
        QCoreApplication::processEvents();
        ShowStatusPrompt(QString());
    } catch (const CorbaltError &e) {
        busy.reset();
        Prompts().Show(QStringLiteral("An error occurred exporting file.") + ScreenKit::kCrLf + e.Description(),
                       MsgBox::Critical, errorTitle(e));
        ShowStatusPrompt(QString());
        // Without this return the question below would speak of a file that was not written.
        return;
    }
    // The separators are changed for display only; the path itself stays in Qt's form.
    const QString question = QStringLiteral("File has been exported to:") + ScreenKit::kCrLf + QDir::toNativeSeparators(file)
        + ScreenKit::kCrLf + ScreenKit::kCrLf + QStringLiteral("Do you want to email this file?");
    if (Prompts().Show(question, MsgBox::YesNo | MsgBox::Information, QStringLiteral("File Exported")) == MsgBox::Yes)
        mailAbout(file);
}

} // namespace Corbalt::Lines
