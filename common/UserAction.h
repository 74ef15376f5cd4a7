#pragma once

#include <QString>

namespace Corbalt {

// One action of the user (a click, a key) while it lives. The first error box shown in it (the
// critical icon, or a lookup's failed read) is shown, and every later one only goes to the log:
// they tell of the same failure (a save that could not read the player cannot read its bet type
// either), and the action stops at the first. Actions nest, each answered on its own (a window one
// opens), and a failure of an inner one is its outer one's failure too. One thread's.
class UserAction
{
public:
    UserAction();
    ~UserAction();
    UserAction(const UserAction &) = delete;
    UserAction &operator=(const UserAction &) = delete;

    // Whether the innermost action of this thread has met a failure.
    static bool Failed();
    // Called for each box shown: false when the box must not be shown.
    static bool Admit(const QString &text, int style, const QString &title);

private:
    UserAction *m_outer; // not owned
    bool m_failed = false;
};

} // namespace Corbalt
