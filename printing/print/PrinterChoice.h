#pragma once

#include <QString>

#include <memory>
#include <optional>

class QWidget;

namespace Corbalt::Printing {

class CPrint;
class PrintSurface;

// A printer the clerk chose, with the surface a printout draws on; keep holds both alive.
struct ChosenPrinter
{
    PrintSurface *surface = nullptr;
    QString deviceName; // what "Output has been sent to" names: the printer, or the file printed to
    std::shared_ptr<void> keep;
};

// The platform's printer dialog (printer and copies) over a printer of high resolution; nothing
// when the clerk cancels it.
std::optional<ChosenPrinter> ChoosePrinterInDialog(QWidget *parent);

// The frame of the screens' printouts: the header over every page in 10 points, and "Date
// Printed: " with the time, right-justified in 8 points, under every page; both in the
// document's font.
void SetDatePrintedFrame(CPrint &print, const QString &header, int headerStyle);

} // namespace Corbalt::Printing
