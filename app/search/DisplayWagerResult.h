#pragma once

#include "app/search/frmWagerInfo.h"

#include <memory>

namespace Corbalt::ScreenKit {
class KeyedStatusBar;
}

namespace Corbalt::modPicks {

// The result window of a stored wager, filled from its ticket query: the caller's name
// ("frmFindPicks", "frmPlayerPayouts" or empty for the wager entry screen) and whether the
// don't-show option is offered. A wager without a ticket row is raised ("Display Wager Result").
std::unique_ptr<Search::frmWagerInfo> LoadWagerResult(const Search::WagerResultContext &context, qint32 lWagerID,
                                                      const QString &sCallingForm, bool bShowDontShow);

// Opens the result window of the wager modally and returns when it has closed. Nothing happens
// for a number below 1. The status bar (may be null) says that the ticket is being built; a
// failure is shown in the standard error box and no window opens.
void DisplayWagerResult(const Search::WagerResultContext &context, qint32 lWagerID,
                        ScreenKit::KeyedStatusBar *statusBar, const QString &sCallingForm, bool bShowDontShow);

} // namespace Corbalt::modPicks
