#include "app/screenkit/WindowPlacement.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QSet>
#include <QStyle>
#include <QWidget>
#include <QWindow>

#include <algorithm>

namespace Corbalt::ScreenKit {

namespace {

// How much of the work area a window keeps to whenever it is shown.
const char *const kFills = "FillsWorkArea";
enum Fill { NoFill = 0, FillHeight = 1, FillWhole = 2 };

Fill fillOf(const QWidget &window)
{
    return static_cast<Fill>(window.property(kFills).toInt());
}

// The frame the desktop drew around the last window it framed: every window of one desktop gets
// the same, so a window not yet framed is placed with it.
QMargins g_lastFrame;

QRect workAreaOf(const QWidget &window)
{
    const QScreen *screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

QMargins ownFrame(const QWidget &window)
{
    const QWindow *handle = window.windowHandle();
    return handle ? handle->frameMargins() : QMargins();
}

// A window the desktop frames: the program's windows and dialogs, not its menus, tips and popups.
bool framedByDesktop(const QWidget &window)
{
    if (!window.isWindow() || window.testAttribute(Qt::WA_DontShowOnScreen) ||
        window.windowFlags().testFlag(Qt::FramelessWindowHint))
        return false;
    const Qt::WindowType type = window.windowType();
    return type == Qt::Window || type == Qt::Dialog || type == Qt::Tool;
}

QWidget *widgetOf(const QWindow *handle)
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (widget->windowHandle() == handle)
            return widget;
    }
    return nullptr;
}

QRect wantedFrame(const QWidget &window, const QRect &work, const QRect &frame)
{
    switch (fillOf(window)) {
    case FillWhole:
        return work;
    case FillHeight: {
        QRect bounded = frame;
        bounded.setWidth(std::min(frame.width(), work.width()));
        return FrameAtWorkAreaTop(work, bounded);
    }
    case NoFill:
        break;
    }
    return FrameWithinWorkArea(work, frame);
}

// Before the window is mapped: a window placed by code goes where its frame fits, one placed by
// nobody in the middle of the work area; a dialog is only kept from being larger than the work area.
void placeBeforeMapping(QWidget &window)
{
    const QRect work = workAreaOf(window);
    if (work.isEmpty())
        return;
    const QMargins frame = FrameMargins(window);
    const QRect current = window.geometry().marginsAdded(frame);
    if (fillOf(window) != NoFill || window.testAttribute(Qt::WA_Moved)) {
        const QRect client = wantedFrame(window, work, current).marginsRemoved(frame);
        if (client != window.geometry())
            window.setGeometry(client);
    } else if (window.windowType() == Qt::Window) {
        // A window nobody placed opens where the main menu does, in the middle of the work area:
        // a desktop's own placement may put it in a corner, its status bar at the screen's edge.
        // Dialogs are left to Qt, which centres them over their parent.
        QRect centred(QPoint(), current.size().boundedTo(work.size()));
        centred.moveCenter(work.center());
        window.setGeometry(centred.marginsRemoved(frame));
    } else if (const QSize bounded = current.size().boundedTo(work.size()); bounded != current.size()) {
        window.resize(bounded.shrunkBy(frame));
    }
}

// Once the desktop has framed and placed the window: a frame that leaves the work area comes back.
void placeAfterFraming(QWidget &window)
{
    const QMargins frame = ownFrame(window);
    if (!frame.isNull())
        g_lastFrame = frame;
    const QRect work = workAreaOf(window);
    if (work.isEmpty())
        return;
    const QRect current = window.geometry().marginsAdded(frame);
    const QRect wanted = wantedFrame(window, work, current);
    if (wanted != current)
        window.setGeometry(wanted.marginsRemoved(frame));
}

class WindowPlacer final : public QObject
{
public:
    explicit WindowPlacer(QObject *parent)
        : QObject(parent)
    {
        setObjectName(QStringLiteral("WindowPlacer"));
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The show event of a window's handle comes after the widget's own (and the sizes its
        // show gives it), just before the handle is mapped.
        const QEvent::Type type = event->type();
        if (type != QEvent::Show && type != QEvent::Expose && type != QEvent::Hide)
            return false;
        auto *handle = qobject_cast<QWindow *>(watched);
        if (!handle)
            return false;
        if (type == QEvent::Hide) {
            m_awaitingFrame.remove(handle);
            return false;
        }
        QWidget *window = widgetOf(handle);
        if (!window || !framedByDesktop(*window))
            return false;
        if (type == QEvent::Show) {
            placeBeforeMapping(*window);
            m_awaitingFrame.insert(handle);
        } else if (handle->isExposed() && m_awaitingFrame.remove(handle)) {
            placeAfterFraming(*window);
        }
        return false;
    }

private:
    QSet<const QWindow *> m_awaitingFrame; // shown, not yet exposed; compared only
};

} // namespace

void KeepWindowsInWorkArea(QApplication &application)
{
    if (application.findChild<WindowPlacer *>(QStringLiteral("WindowPlacer"), Qt::FindDirectChildrenOnly))
        return;
    application.installEventFilter(new WindowPlacer(&application));
}

QMargins FrameMargins(const QWidget &window)
{
    if (const QMargins own = ownFrame(window); !own.isNull())
        return own;
    if (!g_lastFrame.isNull())
        return g_lastFrame;
    const int border = 4;
    const int titleBar = window.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &window);
    return {border, titleBar + border, border, border};
}

QRect FrameWithinWorkArea(const QRect &workArea, const QRect &frame)
{
    const QSize size = frame.size().boundedTo(workArea.size());
    const int left = std::clamp(frame.left(), workArea.left(), workArea.left() + workArea.width() - size.width());
    const int top = std::clamp(frame.top(), workArea.top(), workArea.top() + workArea.height() - size.height());
    return {QPoint(left, top), size};
}

QRect FrameAtWorkAreaTop(const QRect &workArea, const QRect &frame)
{
    return {QPoint(workArea.left() + (workArea.width() - frame.width()) / 2, workArea.top()),
            QSize(frame.width(), workArea.height())};
}

namespace {

void fill(QWidget &window, Fill how)
{
    window.setProperty(kFills, static_cast<int>(how));
    const QRect work = workAreaOf(window);
    if (work.isEmpty())
        return;
    const QMargins frame = FrameMargins(window);
    const QRect client = wantedFrame(window, work, window.geometry().marginsAdded(frame)).marginsRemoved(frame);
    if (client != window.geometry())
        window.setGeometry(client);
}

} // namespace

void FillWorkAreaHeight(QWidget &window)
{
    fill(window, FillHeight);
}

void FillWorkArea(QWidget &window)
{
    fill(window, FillWhole);
}

} // namespace Corbalt::ScreenKit
