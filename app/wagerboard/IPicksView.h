#pragma once

#include <QString>

namespace Corbalt::WagerBoard {

// What the screen's handlers ask of its window, so that they run headless in tests.
class IPicksView
{
public:
    virtual ~IPicksView() = default;

    // The toolbar button of a key ("New", "Copy", "Order", ...): enabled, and shown.
    virtual bool ToolbarButtonEnabled(const QString &key) const = 0;
    virtual bool ToolbarButtonVisible(const QString &key) const = 0;
    virtual void HideCalendar() = 0;
    // Unloads the screen through its close handling.
    virtual void CloseScreen() = 0;
    virtual void ShowHelp(int contextID) = 0;
    // The status bar's panel of the key.
    virtual void SetStatusText(const QString &panel, const QString &text) = 0;
    // The payout preview box txtComputePayout.
    virtual void SetComputePayoutText(const QString &text) = 0;
    // The number of the wager shown (the tag of panWagerID read as a number), 0 for a new one.
    virtual qint32 WagerNumber() const = 0;
    // While the test player is set the status bar says so.
    virtual void ShowTestMode(const QString &sTestPlayer) = 0;
};

} // namespace Corbalt::WagerBoard
