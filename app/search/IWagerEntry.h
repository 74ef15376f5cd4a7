#pragma once

#include <QString>

namespace Corbalt {
class CWagers;
}

namespace Corbalt::Search {

// The wager entry screen as the wager search reaches it: the entry screen hands itself in this
// shape when it opens the search, so the search never needs the screen's own class (and tests
// hand in a recorder).
class IWagerEntry
{
public:
    virtual ~IWagerEntry() = default;

    // Loads the stored wager of that number and period onto the entry screen; when it is not
    // found the entry screen says so itself ("Wager Not Found") and oWager's rows stay empty.
    virtual void GetWager(qint32 lWagerID, qint32 iPeriod) = 0;
    // The entry screen's wager collection: after GetWager, a row in its rstData means the wager
    // was loaded.
    virtual CWagers &oWager() = 0;
    // Clears the entry screen for a new wager (the search passes false and "").
    virtual void NewWager(bool bCopy, const QString &sGameChoice) = 0;
    // The caption of the entry screen's wager number panel: "Wager ID", a line break and the
    // number shown (only "Wager ID" for a new wager).
    virtual QString panWagerID() const = 0;
    // Enables the button of that key on the entry screen's toolbar (the search enables "Save"
    // after it opened a wager there).
    virtual void EnableToolbarButton(const QString &key) = 0;
    // Shows the entry screen again (without waiting) and repaints it; the search has hidden
    // itself.
    virtual void ShowEntryScreen() = 0;
};

} // namespace Corbalt::Search
