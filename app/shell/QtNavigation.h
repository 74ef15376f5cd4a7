#pragma once

#include "app/shell/Navigation.h"
#include "app/shell/StartUp.h"

#include <QMainWindow>
#include <QPointer>

#include <functional>

class QLabel;


namespace Corbalt::Shell {

// The program's windows for start-up and exit. Until the login window and the main menu are
// built, both show the program's main window; closing it runs the exit callback.
class QtNavigation final : public Navigation
{
public:
    explicit QtNavigation(Display display);
    ~QtNavigation() override;

    void SetOnMainMenuClosed(std::function<void()> onClosed) { m_onClosed = std::move(onClosed); }
    QMainWindow *MainWindow() const { return m_main; }

    void ShowLogin() override;
    void ShowMainMenu() override;
    void ShowTimeZoneSetup() override;
    void StartUpFailed(const CorbaltError &e) override;
    void ShowPackingNotice(const QString &text) override;
    void SetBusy(bool busy) override;

private:
    void showMain();

    Display m_display;
    QPointer<QMainWindow> m_main;
    QPointer<QLabel> m_date;
    std::function<void()> m_onClosed;
    bool m_busy = false;
};

} // namespace Corbalt::Shell
