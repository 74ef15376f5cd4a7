#pragma once

#include "business/datacore/WagerRemover.h"
#include "business/datacore/WriteGuard.h"
#include "common/CorbaltError.h"
#include "common/PromptService.h"

#include <QString>

namespace Corbalt::ScreenKit {

// A delete that did not happen, as every screen that deletes tells it. A refusal (the write
// guard's, or a delete whose rows changed since its question) is no fault: it is titled by the
// delete's action ("Delete Wager", "Delete Team") and says what it says, nothing deleted. Any other
// failure shows in the standard error box under the same title, with its number. `action` names
// the delete when the error does not.
inline void ShowDeleteFailure(const CorbaltError &e, const QString &action = QStringLiteral("Delete"))
{
    const QString title = e.Source().trimmed().isEmpty() ? action : e.Source();
    if (e.Number() == WriteGuard::kWriteRefused || e.Number() == kDeleteChanged) {
        Prompts().Show(e.Description(), MsgBox::Exclamation, title);
        return;
    }
    ShowError(e.Source().trimmed().isEmpty() ? e.withSource(title) : e);
}

} // namespace Corbalt::ScreenKit
