#pragma once

#include "common/LineBreak.h"

#include <QString>
#include <QStringList>

namespace Corbalt::ScreenKit {

using Corbalt::kCrLf;

// One line per item, each ending in CR LF: "   * " + item for the bullet list; for the list, the
// three-blank indent and the "* " bullet each when asked for.
QString CollectionToBulletList(const QStringList &items);
QString CollectionToList(const QStringList &items, bool indent, bool bullet);

// The underline of a title in a list of problems: the macron (U+00AF) as many times as 0.9 of
// the title's length, halves to even, at most 48 (the width of the window's line).
QString MacronUnderline(int titleLength);
// A titled block of a list of problems: the title, its underline, the bullet list, a blank line.
QString TitledBulletList(const QString &title, const QStringList &items);

// The trimmed word in plural form ("s" appended unless it ends in s or S; an empty word stays
// empty), then mode 1 proper case, 2 upper, 3 lower, any other as it is.
QString PluralWordInCase(QString word, int mode);

} // namespace Corbalt::ScreenKit
