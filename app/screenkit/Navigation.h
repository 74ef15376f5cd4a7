#pragma once

#include "common/CorbaltError.h"

#include <QString>

#include <functional>

class QWidget;

namespace Corbalt::ScreenKit {

// The windows that start-up and exit open or touch, so that both run without screens in tests.
class Navigation
{
public:
    virtual ~Navigation() = default;

    virtual void ShowLogin() = 0;
    virtual void ShowMainMenu() = 0;
    // The time-zone window, modal; returns when it closes.
    virtual void ShowTimeZoneSetup() = 0;
    // A start-up failure, after which the program ends.
    virtual void StartUpFailed(const CorbaltError &e) = 0;
    // The main menu's notice while the database is packed at exit.
    virtual void ShowPackingNotice(const QString &text) = 0;
    // The busy pointer over the whole program while on.
    virtual void SetBusy(bool busy) = 0;

    // The screens the two menus open. A screen that is not built yet cannot be shown: its
    // menu button is disabled.
    enum class Screen {
        LinesOdds,
        Picks,
        Scores,
        Payouts,
        ManagerSettings,
        Players,
        SportsTeams,
        Schedule,
        CustomBets,
        DatabaseMaintenance,
        WagerSearch,
        // Set up with the dynamic property "playerID" (qint32): 1 or more opens on that player's
        // payments; 0 or below (no player chosen, a player not yet saved) on an empty grid.
        PaymentHistory,
    };
    virtual bool CanShowScreen(Screen) const { return false; }
    // What one screen hands another it opens: the player of the payouts screen, the date and
    // season of the lines screen, the wager of the search window.
    using ScreenSetUp = std::function<void(QWidget &screen)>;
    // Shows the screen modeless; onClosed runs once when it has closed (the menu's resume).
    // False when the screen cannot be shown.
    virtual bool ShowScreen(Screen screen, std::function<void()> onClosed)
    {
        return ShowScreen(screen, ScreenSetUp(), std::move(onClosed));
    }
    // The same with setUp run on the screen before it shows; never run when the screen cannot be
    // shown.
    virtual bool ShowScreen(Screen screen, ScreenSetUp setUp, std::function<void()> onClosed)
    {
        (void)screen;
        (void)setUp;
        (void)onClosed;
        return false;
    }
};

} // namespace Corbalt::ScreenKit
