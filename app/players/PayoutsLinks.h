#pragma once

#include <QString>
#include <QtGlobal>

#include <functional>

class QWidget;

namespace Corbalt::ScreenKit {
class Navigation;
}

namespace Corbalt::Players {

// What the scores screen asks of a loaded payouts screen: after it has graded wagers, the grid
// requeried with the same wager current and the panels read again; and, when the scores screen
// closes, the payouts screen closed with it. The scores screen holds the payouts screen through
// this interface only.
class PayoutsRefresh
{
public:
    virtual ~PayoutsRefresh() = default;
    // Whether the wager grid holds rows: only then is a refresh asked for.
    virtual bool HasWagerRows() const = 0;
    virtual void RefreshAfterGrading() = 0;
    virtual void CloseForScores() = 0;
};

// The wager entry screen as the payouts screen opens it. The dynamic property
// "bCalledFromPayouts" (true) is set on the wager screen before it shows: the flag by which it
// knows its caller. onClosed runs once when the wager screen has closed (the payouts screen's
// resume).
struct PayoutsWagerEntry
{
    // A new wager for the player of that alias (empty: none chosen). False when the wager
    // screen cannot be shown.
    std::function<bool(const QString &playerAlias, std::function<void()> onClosed)> newWager;
    // The stored wager loaded for editing. False when the wager screen cannot be shown or did
    // not find the wager (it has said so).
    std::function<bool(qint32 wagerID, qint16 period, std::function<void()> onClosed)> editWager;
};

// The wager entry screen reached through the program's screens (Screen::Picks): the player's
// alias in its player box and the focus on its first display option for a new wager; its
// automatic copy cleared and GetWager for an edit.
PayoutsWagerEntry WagerEntryThrough(ScreenKit::Navigation &navigation);

} // namespace Corbalt::Players
