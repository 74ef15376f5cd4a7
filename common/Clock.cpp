/*
 * Gives the computer's current time, or the fixed time while a valid one is held.
 */
#include "common/Clock.h"

namespace Corbalt::Clock {

namespace {
QDateTime g_fixed;
}

QDateTime Now() { return g_fixed.isValid() ? g_fixed : QDateTime::currentDateTime(); }
bool IsFixed() { return g_fixed.isValid(); }
void SetFixed(const QDateTime &now) { g_fixed = now; }

} // namespace Corbalt::Clock
