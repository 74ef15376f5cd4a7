// The window of reporting/: the report window on the demo installation's catalogue, as it opens,
// with a report chosen (one that offers HTML and has required values, one that does not, one
// whose multi-value rows need the scroll bar), and with each of the panel's messages.

#include "testing/gallery/Gallery.h"

#include "app/shell/Application.h"
#include "reporting/frmReports.h"

namespace Corbalt::Gallery {

namespace {

std::unique_ptr<Reporting::frmReports> ReportWindow(Demo &demo, const QString &report = QString())
{
    Reporting::frmReports::Context context;
    // The demo program owns its maker's object and outlives the window.
    context.qzv = std::shared_ptr<CQZV>(&demo.application().oQZV(), [](CQZV *) {});
    context.programFolder = demo.folder();
    context.productCode = QStringLiteral("XQB");
    context.corbaltCode = QStringLiteral("KT");
    context.corbaltName = QStringLiteral("Demo Book");
    context.product = demo.connection();
    auto window = std::make_unique<Reporting::frmReports>(std::move(context));
    window->Form_Load();
    if (!report.isEmpty()) {
        const QList<QListWidgetItem *> found = window->lstReports()->findItems(report, Qt::MatchExactly);
        if (!found.isEmpty())
            window->lstReports()->setCurrentItem(found.first());
    }
    return window;
}

} // namespace

void AddReportingEntries(Table &table)
{
    table.Add(QStringLiteral("frmReports"), [](Demo &demo) { return ReportWindow(demo); });
    table.Add(QStringLiteral("frmReports-PickSheet"), [](Demo &demo) {
        auto window = ReportWindow(demo, QStringLiteral("Pick Sheet"));
        window->optFormat(Reporting::frmReports::Html)->setChecked(true);
        return window;
    });
    table.Add(QStringLiteral("frmReports-ExposureReport"),
              [](Demo &demo) { return ReportWindow(demo, QStringLiteral("Exposure Report")); });
    table.Add(QStringLiteral("frmReports-AccountDetail"),
              [](Demo &demo) { return ReportWindow(demo, QStringLiteral("Account Detail")); });
    table.Add(QStringLiteral("frmReports-Loading"), [](Demo &demo) {
        // As a build shows it: the panel cleared, its rows not yet shown.
        auto window = ReportWindow(demo, QStringLiteral("Account Summary"));
        window->ClearParameterPanel();
        return window;
    });
    table.Add(QStringLiteral("frmReports-NoParameters"), [](Demo &demo) {
        // As a report without parameters leaves it.
        auto window = ReportWindow(demo, QStringLiteral("Balance Summary"));
        window->ClearParameterPanel();
        window->PositionRequiredNote(false);
        window->ShowNoParameters();
        return window;
    });
}

} // namespace Corbalt::Gallery
