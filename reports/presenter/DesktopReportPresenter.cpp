/*
 * Shows finished reports on the desktop: text files go to the report viewer and other documents to
 * the program the system has for them. A document that cannot be opened is reported by a thrown
 * CorbaltError. The error list of a failed run is turned into one message for the host.
 */
#include "reports/presenter/DesktopReportPresenter.h"

#include "common/CorbaltError.h"
#include "printing/viewer/CViewer.h"
#include "reports/ReportControl.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QUrl>

namespace Corbalt::Reports {

void DesktopReportPresenter::RestorePointer()
{
    // Qt keeps override cursors on a stack, and this takes back only the top one.
    if (QGuiApplication::overrideCursor())
        QGuiApplication::restoreOverrideCursor();
}

void DesktopReportPresenter::ShowTextFile(const QString &path, int fontSize, int orientation, int zoomFactor)
{
    Printing::CViewer viewer;
    viewer.SetFileName(path);
    viewer.SetFontSize(fontSize);
    viewer.SetOrientation(orientation);
    viewer.Show(Printing::CViewer::Modeless, zoomFactor);
}

void DesktopReportPresenter::OpenDocument(const QString &path)
{
    // Only a local file that exists: a report never hands the desktop a link or a command.
    if (!QFileInfo(path).isFile())
        throw CorbaltError(ObjectError(2001), QStringLiteral("Open Report"), QStringLiteral("File not found."));
    // The path is made absolute first, so the file URL does not depend on the working directory.
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath())))
        throw CorbaltError(ObjectError(2001), QStringLiteral("Open Report"),
                           QStringLiteral("No program could open %1.").arg(QDir::toNativeSeparators(path)));
}

QString ErrorListMessage(const ReportControl &control)
{
    QString message;
    // The control's errors count from 1, so the last index equals the count.
    for (short i = 1; i <= control.ErrorListCount(); ++i)
        message += QStringLiteral(" * ") + control.ErrorText(i) + QLatin1Char('\n');
    return message.trimmed().isEmpty() ? QString() : message;
}

} // namespace Corbalt::Reports
