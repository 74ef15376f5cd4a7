#pragma once

#include "app/lines/frmLinesOdds.h"
#include "app/scores/frmScores.h"
#include "app/reference/frmSchedule.h"
#include "app/wagerboard/frmPicks.h"

#include <memory>

namespace Corbalt::ScreenKit {
class Navigation;
}

namespace Corbalt::Shell {

class Application;
class QtNavigation;

// The built screens the menus open, each with its factory. The program and the gallery both
// register them here, so the gallery's menus enable what the program's do.
void RegisterProgramScreens(QtNavigation &navigation, Application &application);

// What the wager entry screen takes from the program: its connection, the user's rights and
// player, the INI file, help and the loading flag.
WagerBoard::PicksContext PicksContextOf(Application &application, ScreenKit::Navigation &navigation);
// The schedule screen loaded and set up as the maintenance menu opens it (the lines screen opens
// it too).
std::unique_ptr<Reference::frmSchedule> MakeScheduleScreen(Application &application);
// What the lines screen takes from the program: its connection, the user's rights, help, the
// program's title, the loading flag, the schedule screen and the maker's report catalogue.
Lines::LinesContext LinesContextOf(Application &application);
// What the scores screen takes from the program: its connection, the user's rights, the
// navigation to the payouts screen, help, the about box and the loading flag.
Scores::ScoresContext ScoresContextOf(Application &application, ScreenKit::Navigation &navigation);

} // namespace Corbalt::Shell
