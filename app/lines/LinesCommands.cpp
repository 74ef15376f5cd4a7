// The lines screen's Print command and the Text and HTML entries of its Export popup.

#include "app/lines/LinesPrint.h"
#include "app/lines/frmLinesOdds.h"
#include "app/screenkit/ScopedGuards.h"
#include "app/screenkit/ScreenHelpers.h"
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

const QString kNothingLoaded = QStringLiteral("A season and game date must be selected.");

QString errorTitle(const CorbaltError &e)
{
    return QStringLiteral("Error: ") + QString::number(static_cast<qint32>(e.Number()));
}

void writeWhole(const QString &file, const QByteArray &bytes)
{
    // The file takes its name only once every byte is written: a failed export leaves what was there.
    QSaveFile out(file);
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.commit())
        throw CorbaltError(75, QStringLiteral("Export Lines"),
                           QStringLiteral("The file could not be written: ") + out.errorString());
}

// The mail program with a new message about the file; the file itself is not attached.
void mailAbout(const QString &file)
{
    const QUrl link = ExportMailLink(QFileInfo(file).fileName());
    if (!Controls::Opener().Open(link))
        ScreenKit::ShowError(CorbaltError(5, QStringLiteral("Open URL"),
                                          QStringLiteral("No program of this computer could open ") + link.toString()));
}

} // namespace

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
    output.rows = LinesOutputRows(*m_oLinesOdds);
    return output;
}

void frmLinesOdds::PrintLinesOdds()
{
    if (m_oLinesOdds->Count() == 0) {
        Prompts().Show(kNothingLoaded, MsgBox::Exclamation, QStringLiteral("Nothing To Print"));
        return;
    }
    QPrinter printer(QPrinter::HighResolution);
    const bool chosen = m_context.choosePrinter ? m_context.choosePrinter(printer)
                                                : QPrintDialog(&printer, this).exec() == QDialog::Accepted;
    if (!chosen) {
        ShowStatusPrompt(QString());
        return;
    }
    std::optional<ScreenKit::BusyCursor> busy(std::in_place);
    ShowStatusPrompt(QStringLiteral("Formatting Output..."));
    QCoreApplication::processEvents();
    repaint();
    try {
        const LinesOutput output = Output();
        {
            Printing::PainterSurface surface(printer);
            PrintLinesOn(surface, output,
                         printer.pageLayout().orientation() == QPageLayout::Landscape ? Printing::CPrint::oLandscape
                                                                                     : Printing::CPrint::oPortrait);
        }
        busy.reset();
        QCoreApplication::processEvents();
        ShowStatusPrompt(QString());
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
        Prompts().Show(QStringLiteral("An error occurred printing.") + ScreenKit::kCrLf + QString::fromLocal8Bit(e.what()),
                       MsgBox::Critical, QStringLiteral("Error"));
        ShowStatusPrompt(QString());
    }
}

void frmLinesOdds::mnuTextExport_Click()
{
    // The "KT" book's exports are its pick sheet, which this version does not make.
    if (sBookCode == QLatin1String("KT")) {
        Prompts().Show(QStringLiteral("The Pick Sheet command is not available in this version."), MsgBox::Information,
                       windowTitle());
        return;
    }
    ExportLinesText();
}

void frmLinesOdds::mnuHTMLExport_Click()
{
    if (sBookCode == QLatin1String("KT")) {
        Prompts().Show(QStringLiteral("The Pick Sheet command is not available in this version."), MsgBox::Information,
                       windowTitle());
        return;
    }
    ExportLinesHTML();
}

void frmLinesOdds::ExportLinesText() { exportLines(false); }

void frmLinesOdds::ExportLinesHTML() { exportLines(true); }

QString frmLinesOdds::chooseSaveFile(const QString &title, const QString &filter, const QString &proposed)
{
    if (m_context.chooseSaveFile)
        return m_context.chooseSaveFile(title, filter, proposed);
    QFileDialog dialog(this, title);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilter(filter);
    dialog.setDefaultSuffix(QFileInfo(proposed).suffix());
    dialog.selectFile(proposed);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().constFirst();
}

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
        output.asOf = Clock::Now();
        QByteArray bytes;
        if (html) {
            HtmlPageOptions options;
            CAppConfig config;
            config.SetActiveConnection(m_context.connection);
            options.refreshInterval = config.GetValue(QStringLiteral("HTMLAutoRefreshInterval"), QString());
            options.link = m_context.poweredBy ? m_context.poweredBy() : PoweredByLink{true, {}, {}};
            bytes = AnsiBytes(LinesExportHtml(output, options), true);
        } else {
            bytes = AnsiBytes(LinesExportText(output));
        }
        writeWhole(file, bytes);
        busy.reset();
        QCoreApplication::processEvents();
        ShowStatusPrompt(QString());
    } catch (const CorbaltError &e) {
        busy.reset();
        Prompts().Show(QStringLiteral("An error occurred exporting file.") + ScreenKit::kCrLf + e.Description(),
                       MsgBox::Critical, errorTitle(e));
        ShowStatusPrompt(QString());
        return;
    }
    const QString question = QStringLiteral("File has been exported to:") + ScreenKit::kCrLf + QDir::toNativeSeparators(file)
        + ScreenKit::kCrLf + ScreenKit::kCrLf + QStringLiteral("Do you want to email this file?");
    if (Prompts().Show(question, MsgBox::YesNo | MsgBox::Information, QStringLiteral("File Exported")) == MsgBox::Yes)
        mailAbout(file);
}

} // namespace Corbalt::Lines
