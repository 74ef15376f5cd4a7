#pragma once

#include "common/CorbaltError.h"

#include <QString>

#include <functional>

namespace Corbalt::Shell {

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
    // The database maintenance window, modeless (frmDBMaint::Show builds it for the running
    // program); onClosed runs when it closes, so that the maintenance menu shows itself again.
    // A navigation without that window ignores it.
    virtual void ShowDatabaseMaintenance(std::function<void()> onClosed) { (void)onClosed; }
};

} // namespace Corbalt::Shell
