#include "app/screenkit/CloseQuestion.h"

#include "common/CorbaltError.h"
#include "common/PromptService.h"

namespace Corbalt::ScreenKit {

bool ChangedOrUnknown(const std::function<bool()> &changed)
{
    try {
        return changed();
    } catch (const CorbaltError &) {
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

} // namespace Corbalt::ScreenKit
