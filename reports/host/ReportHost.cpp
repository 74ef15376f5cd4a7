/*
 * Keeps report controls on a window as named child objects, so that the window's lifetime bounds
 * theirs and a second control of the same name takes the place of the first.
 */
#include "reports/host/ReportHost.h"

#include "reports/ReportRegistry.h"

namespace Corbalt::Reports {

// The window becomes the QObject parent and deletes this object, and the control with it, when it
// goes.
HostedReport::HostedReport(std::unique_ptr<ReportControl> control, const QString &name, QObject *window)
    : QObject(window)
    , m_control(std::move(control))
{
    setObjectName(name);
}

bool ControlExists(const QObject &window, const QString &name, int *position)
{
    const QList<QObject *> controls = window.findChildren<QObject *>();
    for (int i = 0; i < controls.size(); ++i) {
        if (controls.at(i)->objectName() == name) {
            if (position)
                *position = i;
            return true;
        }
    }
    return false;
}

// "QZXBHostRpt.XBHostRpt" gives "XBHostRpt"; an identifier without a dot gives an empty name.
QString ReportControlName(const QString &classIdentifier) { return classIdentifier.section(QLatin1Char('.'), 1); }

HostedReport &AddReportControl(QObject &window, const QString &classIdentifier)
{
    const QString name = ReportControlName(classIdentifier);
    // Made first: an identifier that is not installed leaves the window's control as it was.
    std::unique_ptr<ReportControl> control = ReportRegistry::Instance().Create(classIdentifier);
    if (ControlExists(window, name)) {
        // Only hosted reports are deleted; another child that happens to bear the name stays. The
        // deletion is immediate, so a reference returned earlier for this name is dead from here
        // on.
        const QList<HostedReport *> old = window.findChildren<HostedReport *>(name);
        qDeleteAll(old);
    }
    return *new HostedReport(std::move(control), name, &window);
}

} // namespace Corbalt::Reports
