#pragma once

#include "common/CorbaltError.h"

#include <QString>

namespace Corbalt::Printing {

// Shows a report's text output file in the viewer window. The caller sets the file, caption,
// print font size and orientation, then calls Show.
class CViewer
{
public:
    enum OrientationType : int { Portrait = 1, Landscape = 2 };
    enum ZoomType : int { In = 1, Out = 2 };
    enum ShowMode : int { Modeless = 0, Modal = 1 };

    static constexpr std::uint32_t kErrNoFile = 0x800407D0u;
    static constexpr std::uint32_t kErrFileNotFound = 0x800407D1u;
    // The print sizes the window's arrows offer; anything else is stored as 10.
    static constexpr int kMinFontSize = 5;
    static constexpr int kMaxFontSize = 35;

    QString FileName() const { return m_fileName.trimmed(); }
    void SetFileName(const QString &name) { m_fileName = name; }
    QString Caption() const;
    void SetCaption(const QString &caption) { m_caption = caption; }
    int FontSize() const { return m_fontSize; }
    void SetFontSize(int points);
    int Orientation() const { return m_orientation; }
    void SetOrientation(int orientation);

    // Opens the viewer window on the file (the one window of the program: a second Show while it
    // is open replaces its content). A zoom factor other than 0 sets the display size to
    // 10 + factor. Throws CorbaltError with the source "Show File".
    void Show(int mode, int zoomFactor);

private:
    QString m_fileName;
    QString m_caption;
    int m_fontSize = 10;
    int m_orientation = Portrait;
};

} // namespace Corbalt::Printing
