#pragma once

// What a report run asks of its host to present its output. The reports' libraries show no
// window themselves: the program that hosts a report control implements this (the viewer window,
// the desktop's handling of a workbook or a page, its busy pointer).

#include <QString>

namespace Corbalt::Reports {

class ReportPresenter
{
public:
    virtual ~ReportPresenter() = default;

    // The host's pointer back to normal, before a window of the report opens.
    virtual void RestorePointer() {}
    // Shows a text file in the report viewer, modeless (the run goes on and the window stays).
    // Throws CorbaltError with the viewer's text when it cannot.
    virtual void ShowTextFile(const QString &path, int fontSize, int orientation, int zoomFactor) = 0;
    // Opens a file the run has just written (a workbook or an HTML page) with the desktop's
    // program for it. Throws CorbaltError when it cannot.
    virtual void OpenDocument(const QString &path) = 0;

    // The presenter of controls that were given none (set once by the host program; not owned).
    static ReportPresenter *Default();
    static void SetDefault(ReportPresenter *presenter);
};

} // namespace Corbalt::Reports
