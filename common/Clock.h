#pragma once

#include <QDateTime>

// The computer's clock, which tests replace by a fixed one. The database server's clock, the
// one "now" of stamps and game-start tests, is read by the data layer and honours the same
// replacement.
namespace Corbalt::Clock {

QDateTime Now();
bool IsFixed();
void SetFixed(const QDateTime &now); // an invalid value returns to the real clock

} // namespace Corbalt::Clock
