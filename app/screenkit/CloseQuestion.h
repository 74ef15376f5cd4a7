#pragma once

#include <QString>

#include <functional>

class QCloseEvent;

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

// A screen's close request through its close question (Form_QueryUnload: mode 0 for the close box,
// Esc and Ctrl+Q, 1 for a close made by code) and its unload, once: the close the unload itself
// causes passes straight through.
void CloseWithQuery(QCloseEvent *event, bool &closed, const std::function<void(int &cancel, int mode)> &queryUnload,
                    const std::function<void()> &unload);
// A list screen's close, which asks nothing: accepted, and its unload (once, however often it
// closes) told.
void CloseListScreen(QCloseEvent *event, bool &unloaded, const std::function<void()> &onUnload);

} // namespace Corbalt::ScreenKit
