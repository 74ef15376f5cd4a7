#pragma once

#include "app/screenkit/Navigation.h"
#include "app/shell/StartUp.h"

#include <QHash>
#include <QPointer>
#include <QWidget>

#include <functional>

namespace Corbalt::Shell {

class Application;
class frmCorbalt;
class frmLogin;

// The program's windows: the login, the main menu and the screens the menus open. Closing the
// main menu runs the exit callback.
class QtNavigation final : public ScreenKit::Navigation
{
public:
    explicit QtNavigation(Display display);
    ~QtNavigation() override;

    // The application the windows serve; set before start-up shows any.
    void SetApplication(Application *application) { m_app = application; } // not owned
    void SetOnMainMenuClosed(std::function<void()> onClosed) { m_onClosed = std::move(onClosed); }
    frmCorbalt *MainMenu() const;
    frmLogin *Login() const;

    // A built screen joins the menus here: its factory makes the window (a top-level widget, not
    // yet shown, deleted when it closes).
    using ScreenFactory = std::function<QWidget *()>;
    void RegisterScreen(Screen screen, ScreenFactory factory);

    void ShowLogin() override;
    void ShowMainMenu() override;
    void ShowTimeZoneSetup() override;
    void StartUpFailed(const CorbaltError &e) override;
    void ShowPackingNotice(const QString &text) override;
    void SetBusy(bool busy) override;
    bool CanShowScreen(Screen screen) const override;
    using Navigation::ShowScreen;
    bool ShowScreen(Screen screen, ScreenSetUp setUp, std::function<void()> onClosed) override;

private:
    Display m_display;
    Application *m_app = nullptr; // not owned
    QPointer<frmCorbalt> m_main;
    QPointer<frmLogin> m_login;
    QHash<int, ScreenFactory> m_screens;
    std::function<void()> m_onClosed;
    bool m_busy = false;
};

} // namespace Corbalt::Shell
