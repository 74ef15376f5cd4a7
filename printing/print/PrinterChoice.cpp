/*
 * Offers the printer dialog and pairs the accepted printer with a surface to draw on, and
 * separately sets the header and footer of a printout.
 */
#include "PrinterChoice.h"

#include "CPrint.h"
#include "PainterSurface.h"
#include "common/Clock.h"
#include "common/Conversion.h"

#include <QPrintDialog>
#include <QPrinter>

namespace Corbalt::Printing {

std::optional<ChosenPrinter> ChoosePrinterInDialog(QWidget *parent)
{
    struct Job
    {
        QPrinter printer{QPrinter::HighResolution};
        std::unique_ptr<PainterSurface> surface; // goes before its printer
    };
    // Shared ownership keeps the printer at one address, which the surface refers to for as long
    // as it lives.
    auto job = std::make_shared<Job>();
    QPrintDialog dialog(&job->printer, parent);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    job->surface = std::make_unique<PainterSurface>(job->printer);
    ChosenPrinter chosen;
    chosen.surface = job->surface.get();
    chosen.deviceName = job->printer.printerName().isEmpty() ? job->printer.outputFileName() : job->printer.printerName();
    // The pointer to void still destroys a Job properly, as its deleter was fixed by make_shared.
    chosen.keep = job;
    return chosen;
}

void SetDatePrintedFrame(CPrint &print, const QString &header, int headerStyle)
{
    print.SetHeader(header);
    print.SetHeaderFontSize(10);
    print.SetHeaderFontName(print.FontName());
    print.SetHeaderStyle(headerStyle);
    // The time becomes text here, so it is the moment of this call and not of each page.
    print.SetFooter(QStringLiteral("Date Printed: ") + Conv::Format(Clock::Now(), QStringLiteral("mm/dd/yyyy hh:mm:ss AMPM")));
    print.SetFooterFontSize(8);
    print.SetFooterFontName(print.FontName());
    print.SetFooterStyle(CPrint::fsRightJustify);
}

} // namespace Corbalt::Printing
