#pragma once

#include "common/CorbaltError.h"
#include "common/PromptService.h"

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <memory>

namespace Corbalt::ScreenKit {
class QtProgressWindow;
}

namespace Corbalt::Shell {

// Whether anyone can see the program's windows, decided before the application object exists.
enum class Display {
    Visible, // a screen (or a platform the user chose with -platform)
    Hidden,  // the offscreen or minimal platform: windows exist, nobody sees them
    Missing, // no platform chosen and no X11 or Wayland display to show windows on
};
Display DisplayOf(const QStringList &arguments, const QProcessEnvironment &environment);

// A start-up failure as standard error shows it: "Corbalt: <source>: <description>", line
// ends as the terminal's.
QString StartUpErrorText(const CorbaltError &e);

// Every start-up failure goes to standard error, so that it reaches a terminal or a log; a box
// shows it too only where a window can be seen, so nothing ever waits on a box nobody sees.
void ReportStartUpError(const CorbaltError &e, Display display);

// The "Please Wait..." window, made when a long operation first reports rather than before the
// first window shows: most starts never need it.
class ProgressWindowOnDemand final : public ProgressReporter
{
public:
    ProgressWindowOnDemand();
    ~ProgressWindowOnDemand() override;

    void Start(const QString &caption, int maximum) override;
    void SetValue(int value) override;
    void SetCaption(const QString &caption) override;
    void Finish() override;
    bool Cancelled() const override;
    // The window once made, else null.
    ScreenKit::QtProgressWindow *Window() const { return m_window.get(); }

private:
    ScreenKit::QtProgressWindow &window();

    std::unique_ptr<ScreenKit::QtProgressWindow> m_window;
};

} // namespace Corbalt::Shell
