#pragma once

// A report control hosted by a window: made by the framework's compiled-in registry from the
// catalogue's class identifier, named after the identifier's class name and kept on the window,
// hidden, until the host removes it or the window goes.

#include "reports/ReportControl.h"

#include <QObject>

#include <memory>

class QWidget;

namespace Corbalt::Reports {

class HostedReport final : public QObject
{
    Q_OBJECT

public:
    HostedReport(std::unique_ptr<ReportControl> control, const QString &name, QObject *window);
    ReportControl &Control() const { return *m_control; }

private:
    std::unique_ptr<ReportControl> m_control;
};

// Whether an object of the window (the window's own children and theirs, in creation order) is
// named exactly name. position, when given, receives the match's place in that order.
bool ControlExists(const QObject &window, const QString &name, int *position = nullptr);

// The control name of a class identifier: its text after the first ".".
QString ReportControlName(const QString &classIdentifier);

// Replaces the window's control of that identifier's name with a new one made by the registry.
// An identifier the registry does not know throws (ReportRegistry::Create); no library is loaded
// by name.
HostedReport &AddReportControl(QObject &window, const QString &classIdentifier);

} // namespace Corbalt::Reports
