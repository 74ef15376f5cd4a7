/*
 * Opens and tracks the windows of the program. The login and the main menu are kept in guarded
 * pointers that clear themselves when the window is destroyed, so a later request builds a new
 * one. Other screens come from factories stored by screen number, and each call makes a fresh
 * window. SetApplication has to come first, because the login, menu and time zone calls return
 * without doing anything while no application is set.
 */
#include "app/shell/QtNavigation.h"
#include "app/shell/frmTimeZone.h"
#include "app/shell/Application.h"

#include "app/shell/frmCorbalt.h"
#include "app/shell/frmLogin.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>

namespace Corbalt::Shell {

QtNavigation::QtNavigation(Display display)
    : m_display(display)
{
}

QtNavigation::~QtNavigation()
{
    delete m_login;
    delete m_main;
}

frmCorbalt *QtNavigation::MainMenu() const
{
    return m_main.data();
}

frmLogin *QtNavigation::Login() const
{
    return m_login.data();
}

void QtNavigation::RegisterScreen(Screen screen, ScreenFactory factory)
{
    m_screens.insert(static_cast<int>(screen), std::move(factory));
}

void QtNavigation::ShowLogin()
{
    if (!m_app)
        return;
    if (!m_login) {
        m_login = new frmLogin(*m_app, *this);
        m_login->setAttribute(Qt::WA_DeleteOnClose);
    }
    m_login->show();
}

void QtNavigation::ShowMainMenu()
{
    if (!m_app)
        return;
    if (!m_main) {
        m_main = new frmCorbalt(*m_app, *this);
        // Set before Load, so the exit callback is in place however early the window unloads.
        // m_onClosed is read when it fires, so a callback set later still counts.
        m_main->SetOnUnload([this] {
            if (m_onClosed)
                m_onClosed();
        });
        // The advice, when due, comes before the menu shows.
        m_main->Load();
    }
    m_main->show();
}

// Start-up waits for the answer.
void QtNavigation::ShowTimeZoneSetup()
{
    if (!m_app)
        return;
    frmTimeZone window(m_app->oQZV().Product() ? m_app->oQZV().Product()->Name() : QString());
    window.exec();
}

void QtNavigation::StartUpFailed(const CorbaltError &e) { ReportStartUpError(e, m_display); }

void QtNavigation::ShowPackingNotice(const QString &text)
{
    if (!m_main)
        return;
    auto *date = m_main->findChild<QLabel *>(QStringLiteral("lblDate"));
    if (!date)
        return;
    date->setText(text);
    // The width follows the new text: 180 pixels of text give a label of 182.
    date->setFixedWidth(QFontMetrics(date->font()).horizontalAdvance(text) + 2);
    m_main->repaint();
}

void QtNavigation::SetBusy(bool busy)
{
    // Qt stacks override cursors, so a repeated true would need a second restore. Acting only on a
    // change keeps one push to one pop.
    if (busy == m_busy)
        return;
    m_busy = busy;
    if (busy)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

bool QtNavigation::CanShowScreen(Screen screen) const
{
    return m_screens.contains(static_cast<int>(screen));
}

bool QtNavigation::ShowScreen(Screen screen, ScreenSetUp setUp, std::function<void()> onClosed)
{
    const auto factory = m_screens.find(static_cast<int>(screen));
    if (factory == m_screens.end())
        return false;
    QWidget *window = (*factory)();
    if (!window)
        return false;
    // The set-up runs before the close handler is connected, so a throw here deletes the window
    // without calling onClosed.
    if (setUp) {
        try {
            setUp(*window);
        } catch (...) {
            // Never shown: nothing closes it, and the caller's resume must not run.
            delete window;
            throw;
        }
    }
    // Closing must delete the window, since its destruction is what runs onClosed.
    window->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(window, &QObject::destroyed, [onClosed = std::move(onClosed)] {
        if (onClosed)
            onClosed();
    });
    window->show();
    return true;
}

} // namespace Corbalt::Shell
