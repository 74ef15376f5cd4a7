#pragma once

#include <QIcon>
#include <QString>
#include <QStringList>

namespace Corbalt::ScreenKit {

// The program's pictures ship inside it, one per meaning, so that no window depends on the
// desktop's icon theme (without one, buttons showed stand-in letters and menus unrelated
// pictures). The icon of a meaning: "save", "undo", "new", "delete", "help", "about", "exit",
// "print", "email", "lines", "wagers", "scores", "payouts", "players", "reports", "maintenance",
// "manager", "sports", "schedule", "custombets", "database", "user", "login", "critical",
// "warning", "question", "information". A name not shipped gives a null icon.
QIcon Icon(const QString &name);

// Every name Icon knows, in the order above.
const QStringList &IconNames();

} // namespace Corbalt::ScreenKit
