#pragma once

#include "business/weblines/WebProgress.h"

#include <QDialog>

#include <memory>

class QLabel;
class QProgressBar;

namespace Corbalt::ScreenKit {

// One of the two download windows: a header, a detail line, a bar and "Please Wait...".
class WebDownloadWindow final : public QDialog
{
public:
    WebDownloadWindow(const QString &name, QWidget *parent = nullptr);

    void ShowText(const WebProgressView::WindowText &text, bool showBar);
    void SetProgress(int value, int maximum);
    // Called when the user closes the window; cleared when the program hides it.
    void SetOnUserClose(std::function<void()> onClose) { m_onUserClose = std::move(onClose); }

protected:
    void closeEvent(QCloseEvent *event) override;
    void reject() override; // Escape closes as the close button does

private:
    QLabel *m_header;     // owned by the window
    QLabel *m_record;     // owned by the window
    QProgressBar *m_bar;  // owned by the window
    std::function<void()> m_onUserClose;
};

// The transfer and progress windows of the web downloads on screen, and their messages as
// message boxes through the prompt service.
class QtWebProgressWindows final : public WebProgressView
{
public:
    explicit QtWebProgressWindows(QWidget *parent = nullptr);
    ~QtWebProgressWindows() override;

    void ShowTransfer(const WindowText &text, bool showBar, std::function<void()> onUserClose) override;
    void SetTransferProgress(int value, int maximum) override;
    void HideTransfer() override;
    void ShowStatus(const WindowText &text) override;
    void SetStatusProgress(int value, int maximum) override;
    void HideStatus() override;
    void Notify(const QString &message, const QString &title) override;

    WebDownloadWindow *TransferWindow() const { return &transfer(); }
    WebDownloadWindow *StatusWindow() const { return &status(); }

private:
    // Each window is made when first needed: most runs download nothing, and two windows laid
    // out at start-up held up the first one.
    WebDownloadWindow &transfer() const;
    WebDownloadWindow &status() const;

    QWidget *m_parent;
    mutable std::unique_ptr<WebDownloadWindow> m_transfer;
    mutable std::unique_ptr<WebDownloadWindow> m_status;
};

} // namespace Corbalt::ScreenKit
