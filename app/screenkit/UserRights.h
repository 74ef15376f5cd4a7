#pragma once

#include <QString>

namespace Corbalt {
class CUser;
}

namespace Corbalt::ScreenKit {

// Whether the application functions read into user.rstAppFunctions() (CUser::GetAppFunctions)
// hold any of the functions joined by "*", compared without case. A read failure is raised.
bool HoldsAnyFunction(CUser &user, const QString &functions);

} // namespace Corbalt::ScreenKit
