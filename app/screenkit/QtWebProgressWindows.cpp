/*
 * Puts the progress of web downloads on screen in two windows of one class, one for the transfer
 * and one for the status. QtWebProgressWindows makes each window on first use and passes texts and
 * bar values on to it. ShowTransfer also sets a wait cursor and a callback for the user's close,
 * and HideTransfer undoes both, so the two calls belong in pairs. Closing the transfer window runs
 * that callback, while a hide by the program does not.
 */
#include "app/screenkit/QtWebProgressWindows.h"

#include "app/screenkit/WindowSize.h"
#include "common/PromptService.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

namespace Corbalt::ScreenKit {

namespace {
// At 15 twips to a pixel (96 dpi), 220 / 15 = 14.67, rounded up to 15.
constexpr int kBarHeight = 15; // 220 twips
} // namespace

WebDownloadWindow::WebDownloadWindow(const QString &name, QWidget *parent)
    : QDialog(parent)
    , m_header(new QLabel(this))
    , m_record(new QLabel(this))
    , m_bar(new QProgressBar(this))
{
    setObjectName(name);
    m_header->setObjectName(QStringLiteral("lblHeader"));
    m_record->setObjectName(QStringLiteral("lblRecord"));
    m_bar->setObjectName(QStringLiteral("pbProgress"));
    m_bar->setFixedHeight(kBarHeight);
    m_bar->setTextVisible(false);
    auto *wait = new QLabel(QStringLiteral("Please Wait..."), this);
    wait->setObjectName(QStringLiteral("Label1"));
    QFont bold = m_header->font();
    bold.setBold(true);
    m_header->setFont(bold);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_header);
    layout->addWidget(m_record);
    layout->addWidget(m_bar);
    layout->addWidget(wait);
    setWindowTitle(QStringLiteral("Downloading"));
    SizeFromLayout(*this, QSize(5955, 2025));
}

void WebDownloadWindow::ShowText(const WebProgressView::WindowText &text, bool showBar)
{
    setWindowTitle(text.caption.isEmpty() ? QStringLiteral("Downloading") : text.caption);
    m_header->setText(text.header);
    m_record->setText(text.record);
    m_bar->setVisible(showBar);
    show();
    raise();
    // Paints at once instead of waiting for the event loop, so the new text shows even if the
    // caller goes straight on with its work.
    repaint();
}

// The range goes first because QProgressBar ignores a value outside it: with 0 to 50 still set, a
// value of 120 out of 200 would be lost.
void WebDownloadWindow::SetProgress(int value, int maximum)
{
    m_bar->setRange(0, maximum);
    m_bar->setValue(value);
}

void WebDownloadWindow::closeEvent(QCloseEvent *event)
{
    if (m_onUserClose) {
        // The callback cancels the fetch; the fetch's end then hides the window.
        auto onClose = m_onUserClose;
        // A copy is run because the callback may lead to HideTransfer, which clears m_onUserClose
        // and would destroy the function while it is still running.
        onClose();
    }
    QDialog::closeEvent(event);
}

void WebDownloadWindow::reject()
{
    // close() sends a close event, so Escape also reaches closeEvent and its callback.
    close();
}

QtWebProgressWindows::QtWebProgressWindows(QWidget *parent)
    : m_parent(parent)
{
}

// const, with a mutable member behind it, so that TransferWindow() can build the window on demand
// too.
WebDownloadWindow &QtWebProgressWindows::transfer() const
{
    if (!m_transfer)
        m_transfer = std::make_unique<WebDownloadWindow>(QStringLiteral("frmWeb"), m_parent);
    return *m_transfer;
}

WebDownloadWindow &QtWebProgressWindows::status() const
{
    if (!m_status)
        m_status = std::make_unique<WebDownloadWindow>(QStringLiteral("frmStatus"), m_parent);
    return *m_status;
}

QtWebProgressWindows::~QtWebProgressWindows()
{
    // Unregisters only itself; another view set in the meantime stays in place.
    if (&WebProgress() == this)
        SetWebProgressView(nullptr);
}

void QtWebProgressWindows::ShowTransfer(const WindowText &text, bool showBar, std::function<void()> onUserClose)
{
    // A page fetch keeps the other windows from input while it runs, as the caller waits on it.
    WebDownloadWindow &window = transfer();
    // Set before the window is shown, since Qt does not apply a change of modality to a window
    // already visible.
    window.setWindowModality(showBar ? Qt::ApplicationModal : Qt::NonModal);
    window.SetOnUserClose(std::move(onUserClose));
    window.SetProgress(0, 50);
    window.ShowText(text, showBar);
    // Qt stacks override cursors: each call here pushes one and HideTransfer pops one.
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

void QtWebProgressWindows::SetTransferProgress(int value, int maximum)
{
    transfer().SetProgress(value, maximum);
}

void QtWebProgressWindows::HideTransfer()
{
    // Tests the pointer rather than calling transfer(), which would build a window just to hide
    // it.
    if (m_transfer) {
        m_transfer->SetOnUserClose(nullptr);
        m_transfer->hide();
    }
    if (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
}

void QtWebProgressWindows::ShowStatus(const WindowText &text)
{
    status().ShowText(text, true);
}

void QtWebProgressWindows::SetStatusProgress(int value, int maximum)
{
    status().SetProgress(value, maximum);
}

void QtWebProgressWindows::HideStatus()
{
    if (m_status)
        m_status->hide();
}

void QtWebProgressWindows::Notify(const QString &message, const QString &title)
{
    Prompts().Show(message, MsgBox::Exclamation, title);
}

} // namespace Corbalt::ScreenKit
