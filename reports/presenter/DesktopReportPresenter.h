#pragma once

#include "reports/ReportPresenter.h"

class QWidget;

namespace Corbalt::Reports {

// The presenter of the programs that host report controls: text in the report viewer window,
// workbooks and pages in the desktop's program for their kind of file, and the wait pointer the
// host set before the run taken back.
class DesktopReportPresenter final : public ReportPresenter
{
public:
    void RestorePointer() override;
    void ShowTextFile(const QString &path, int fontSize, int orientation, int zoomFactor) override;
    void OpenDocument(const QString &path) override;
};

// The message a host shows after a run that failed (" * " and the text, a line each), under the
// title "Error Processing Report"; empty after a run without errors.
class ReportControl;
QString ErrorListMessage(const ReportControl &control);

} // namespace Corbalt::Reports
