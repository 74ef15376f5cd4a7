#pragma once

#include "app/screenkit/Navigation.h"
#include "common/CorbaltError.h"

namespace Corbalt::Testing {

// A navigation for screen tests: the program-level calls (login, menus, start-up, busy pointer)
// do nothing, and a test overrides only the screens it lets a window open.
class QuietNavigation : public ScreenKit::Navigation
{
public:
    void ShowLogin() override {}
    void ShowMainMenu() override {}
    void ShowTimeZoneSetup() override {}
    void StartUpFailed(const CorbaltError &) override {}
    void ShowPackingNotice(const QString &) override {}
    void SetBusy(bool) override {}
};

} // namespace Corbalt::Testing
