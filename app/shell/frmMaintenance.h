#pragma once

#include "app/screenkit/Navigation.h"
#include "app/shell/Switchboard.h"

#include <functional>

namespace Corbalt::Shell {

class Application;

// The maintenance menu, opened from the main menu: the manager's settings, players, sports and
// teams, seasons and schedules, custom wagers and database maintenance. Closing it returns to
// the main menu (or, while the exit flag is set, ends the program).
class frmMaintenance : public Switchboard
{
    Q_OBJECT

public:
    frmMaintenance(Application &application, ScreenKit::Navigation &navigation, QWidget *parent = nullptr);

    // Runs when the menu closes; the argument is the exit flag at that moment.
    void SetOnUnload(std::function<void(bool exitApplication)> onUnload) { m_onUnload = std::move(onUnload); }

    void Load();
    // A maintenance screen has closed: the menu comes back with a fresh date, or closes while
    // the exit flag is set.
    void ResumeMaintenance();
    void SetupMaintenanceMenu();

    void cmdButton_Click(int index) override;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void OpenScreen(ScreenKit::Navigation::Screen screen);

    Application &m_app;
    ScreenKit::Navigation &m_navigation;
    std::function<void(bool)> m_onUnload;
};

} // namespace Corbalt::Shell
