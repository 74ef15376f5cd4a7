#pragma once

#include <QString>

namespace Corbalt {

// Which reader's rules: the lines feeds also spell out a leading "S " as "SOUTH "; the
// schedule feed leaves it.
enum class CollegeNameRules { Lines, Schedule };

// An outside feed's college team name in the form the book's teams and translations use:
// upper case, no neutral-site mark, no trailing " U", " STA"/" STAT" as " ST", the feeds' short
// prefixes and a few whole names written out. Never fails.
QString NormalizeCollegeName(const QString &sTeam, CollegeNameRules rules = CollegeNameRules::Lines);

} // namespace Corbalt
