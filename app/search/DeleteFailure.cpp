/*
 * Tells the user about a failed wager delete, as a plain exclamation prompt or in the standard
 * error box, depending on the error's number.
 */
#include "app/search/DeleteFailure.h"

#include "business/datacore/WagerRemover.h"
#include "business/datacore/WriteGuard.h"
#include "common/CorbaltError.h"
#include "common/PromptService.h"

namespace Corbalt::Search {

void ShowDeleteFailure(const CorbaltError &e)
{
    const QString action = e.Source().trimmed().isEmpty() ? QStringLiteral("Delete Wager") : e.Source();
    if (e.Number() == WriteGuard::kWriteRefused || e.Number() == kDeleteChanged) {
        Prompts().Show(e.Description(), MsgBox::Exclamation, action);
        return;
    }
    // An error that names its source keeps it; only a blank one is given the default title.
    ShowError(e.Source().trimmed().isEmpty() ? e.withSource(action) : e);
}

} // namespace Corbalt::Search
