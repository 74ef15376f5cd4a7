#pragma once

#include <QString>

// The key by which two names people type are the same name: a sport, season, team or player
// alias matched by a load, a look-up or a sort. Made once in the program, so that both back-ends
// match and order alike (SQLite's own lower() folds ASCII only).
namespace Corbalt {

// The name with blanks of every kind at either end removed (tabs, no-break spaces), accents
// taken off and case folded: "  CÚRLING\u00a0" and "curling" have one key.
QString NameKey(const QString &name);

} // namespace Corbalt
