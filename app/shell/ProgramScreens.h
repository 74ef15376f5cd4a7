#pragma once

namespace Corbalt::Shell {

class Application;
class QtNavigation;

// The built screens the menus open, each with its factory. The program and the gallery both
// register them here, so the gallery's menus enable what the program's do.
void RegisterProgramScreens(QtNavigation &navigation, Application &application);

} // namespace Corbalt::Shell
