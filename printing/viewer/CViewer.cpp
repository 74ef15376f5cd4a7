/*
 * Holds the settings for showing a report and hands them to the single FileViewerWindow. Show
 * checks the file name first, then sets the title, sizes and orientation, loads the file and shows
 * the window last.
 */
#include "CViewer.h"

#include "FileViewerWindow.h"

#include <QFileInfo>

namespace Corbalt::Printing {

namespace {
const QString kSource = QStringLiteral("Show File");
}

QString CViewer::Caption() const
{
    const QString caption = m_caption.trimmed();
    return caption.isEmpty() ? QStringLiteral("Viewing ") : caption;
}

void CViewer::SetFontSize(int points)
{
    m_fontSize = points >= kMinFontSize && points <= kMaxFontSize ? points : 10;
}

void CViewer::SetOrientation(int orientation)
{
    m_orientation = orientation == Landscape ? Landscape : Portrait;
}

void CViewer::Show(int mode, int zoomFactor)
{
    const QString file = FileName();
    if (file.isEmpty())
        throw CorbaltError(kErrNoFile, kSource, QStringLiteral("File to view was not supplied."));
    // Checked before Instance() is called, so a wrong path neither creates a window nor changes an
    // open one.
    if (!QFileInfo(file).isFile())
        throw CorbaltError(kErrFileNotFound, kSource, QStringLiteral("File not found."));
    try {
        FileViewerWindow &window = FileViewerWindow::Instance();
        window.setWindowTitle(Caption() + QStringLiteral(" - ") + file);
        window.SetPrintFontSize(m_fontSize);
        // Zero leaves the display size the window already has.
        if (zoomFactor != 0)
            window.SetDisplayFontSize(10 + zoomFactor);
        window.SetPrintOrientation(m_orientation);
        window.LoadFile(file);
        window.ShowWith(mode == Modal);
    } catch (const CorbaltError &e) {
        throw e.withSource(kSource);
    }
}

} // namespace Corbalt::Printing
