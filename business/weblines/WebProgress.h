#pragma once

#include <QString>

#include <functional>

namespace Corbalt {

// What the transfer window and the progress window of the downloads show. The business library
// runs headless and never opens a window or a message box itself: the program's Qt windows
// implement this, and tests record it. Nothing here may block; a fetch waits in its own loop,
// and the view reports a window the user closed through the callback it was given.
class WebProgressView
{
public:
    struct WindowText
    {
        QString caption;
        QString header;
        QString record;
    };

    virtual ~WebProgressView() = default;

    // The transfer window is shown for one fetch; showBar is set for page fetches. onUserClose,
    // called when the user closes the window, cancels the fetch.
    virtual void ShowTransfer(const WindowText &text, bool showBar, std::function<void()> onUserClose) = 0;
    virtual void SetTransferProgress(int value, int maximum) = 0;
    virtual void HideTransfer() = 0;

    virtual void ShowStatus(const WindowText &text) = 0;
    virtual void SetStatusProgress(int value, int maximum) = 0;
    virtual void HideStatus() = 0;

    // A message that a download shows the user (the download also keeps it in its Errors).
    virtual void Notify(const QString &message, const QString &title) = 0;
};

// The view the download windows report to. Until a screen layer installs one, nothing is shown.
WebProgressView &WebProgress();
void SetWebProgressView(WebProgressView *view); // not owned; nullptr restores the silent view

} // namespace Corbalt
