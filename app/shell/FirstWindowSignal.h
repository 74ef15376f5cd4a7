#pragma once

// For timing a start-up from outside the process: once a window has been exposed (and so drawn),
// the first time a line goes to standard output, and every time the event loops end, a modal
// window's too. The program and the empty window it is measured against share it, so both stop
// their clocks at the same moment. Header-only: the empty window links Qt alone.

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QTimer>
#include <QWindow>

#include <cstdio>

namespace Corbalt::Shell {

inline constexpr char kFirstWindowShownLine[] = "first window shown";

class FirstWindowSignal : public QObject
{
public:
    explicit FirstWindowSignal(QCoreApplication &app) { app.installEventFilter(this); }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Expose)
            return false;
        const auto *window = qobject_cast<QWindow *>(watched);
        if (!window || !window->isExposed())
            return false;
        // After the expose has been handled, which paints the window.
        QTimer::singleShot(0, this, [this] {
            if (!m_told) {
                m_told = true;
                std::printf("%s\n", kFirstWindowShownLine);
                std::fflush(stdout);
            }
            // exit(), not quit(): quit() does nothing while only a modal window's loop runs.
            QCoreApplication::exit(0);
        });
        return false;
    }

private:
    bool m_told = false;
};

} // namespace Corbalt::Shell
