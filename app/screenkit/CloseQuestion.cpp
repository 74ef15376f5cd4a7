/*
 * Carries a screen's close through its change test, its Yes/No question and its unload, all passed
 * in as callbacks. The closed and unloaded flags belong to the caller and must outlive a single
 * event, since they are what keeps the unload from running twice.
 */
#include "app/screenkit/CloseQuestion.h"

#include "common/CorbaltError.h"
#include "common/PromptService.h"

#include <QCloseEvent>

namespace Corbalt::ScreenKit {

bool ChangedOrUnknown(const std::function<bool()> &changed)
{
    try {
        return changed();
    } catch (const CorbaltError &) {
        // Other exception types are not read as a change and leave this function.
        return true;
    }
}

ChangesOutcome AskAboutChanges(const std::function<bool()> &changed, const SaveQuestion &question,
                               const std::function<bool()> &save)
{
    if (!ChangedOrUnknown(changed))
        return ChangesOutcome::Unchanged;
    if (Prompts().Show(question.text, MsgBox::YesNo | MsgBox::Question, question.caption) != MsgBox::Yes)
        return ChangesOutcome::Discarded;
    return save() ? ChangesOutcome::Saved : ChangesOutcome::Kept;
}

void CloseWithQuery(QCloseEvent *event, bool &closed, const std::function<void(int &cancel, int mode)> &queryUnload,
                    const std::function<void()> &unload)
{
    if (closed) {
        event->accept();
        return;
    }
    int cancel = 0;
    queryUnload(cancel, event->spontaneous() ? 0 : 1);
    if (cancel != 0) {
        event->ignore();
        return;
    }
    // Set before unload(), so a close event raised inside it takes the early accept above and does
    // not ask again.
    closed = true;
    unload();
    event->accept();
}

void CloseListScreen(QCloseEvent *event, bool &unloaded, const std::function<void()> &onUnload)
{
    event->accept();
    if (unloaded)
        return;
    unloaded = true;
    if (onUnload)
        onUnload();
}

} // namespace Corbalt::ScreenKit
