#pragma once

#include <QString>

#include <functional>

namespace Corbalt::ScreenKit {

// A screen's "save your changes?" question, worded as its screen words it.
struct SaveQuestion
{
    QString text;
    QString caption;
};

// How the question ended.
enum class ChangesOutcome {
    Unchanged, // nothing to ask about
    Discarded, // the clerk said No
    Saved,     // Yes, and the save went through
    Kept,      // Yes, but the save did not go through: the screen stays with the changes
};

// The rule of the close question: a change test that cannot answer (it throws CorbaltError)
// counts as a change, so an edit is asked about rather than lost.
bool ChangedOrUnknown(const std::function<bool()> &changed);

// The close question of every screen. changed() is the screen's change test, read by the rule
// above; with a change, the clerk is asked (Yes/No); Yes runs save(), which tells its own
// failures and gives whether the changes were written.
ChangesOutcome AskAboutChanges(const std::function<bool()> &changed, const SaveQuestion &question,
                               const std::function<bool()> &save);

// The one outcome that keeps a closing screen open.
inline bool MayClose(ChangesOutcome outcome) { return outcome != ChangesOutcome::Kept; }

} // namespace Corbalt::ScreenKit
