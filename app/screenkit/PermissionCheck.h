#pragma once

#include <QString>

#include <functional>

namespace Corbalt::ScreenKit {

// The user's rights as a screen sees them: whether the user holds any of the application
// functions joined by "*", as the menus name them. A screen made from a connection gets this
// with it, to open its commands, instead of the whole application object.
using PermissionCheck = std::function<bool(const QString &functions)>;

} // namespace Corbalt::ScreenKit
