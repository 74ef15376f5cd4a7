#pragma once

#include "business/weblines/TextWalk.h"

#include <QList>
#include <QString>

#include <exception>
#include <initializer_list>

namespace Corbalt::ScorePage {

// A game block without a marker its reader needs: the reader ends there.
struct MissingMarker : std::exception
{
    const char *what() const noexcept override { return "a score page lacks a marker of its game"; }
};

// Skips past the marker, which must be in the remaining text.
inline void Skip(TextWalk &walk, const QString &marker)
{
    if (walk.Find(marker) < 1)
        throw MissingMarker();
    walk.CutPast(marker);
}

// The text before the end marker; the walk goes on past it.
inline QString TakeBefore(TextWalk &walk, const QString &end)
{
    const QString value = walk.ValueBefore(end);
    Skip(walk, end);
    return value;
}

// The text between the marker and the end that follows it; the walk goes on past the end.
inline QString Between(TextWalk &walk, const QString &marker, const QString &end)
{
    Skip(walk, marker);
    const QString value = walk.ValueBefore(end);
    Skip(walk, end);
    return value;
}

// Reads the game blocks of a page whose first block is read from where the walk stands: after each
// block the walk moves past the next marker, and the page ends where there is none.
template <typename ReadBlock>
void EachBlock(TextWalk &walk, const QString &marker, ReadBlock readBlock)
{
    if (walk.Find(marker) < 1)
        return;
    for (;;) {
        readBlock();
        if (walk.Find(marker) < 1)
            return;
        walk.CutPast(marker);
    }
}

inline QString WithoutLineBreaks(QString text)
{
    return text.remove(QChar(10)).remove(QChar(9));
}

// A poll ranking in front of a college team ("(12) Boise State") is not part of its name.
inline QString WithoutRanking(const QString &name)
{
    if (name.size() >= 2 && name.at(0) == u'(' && name.at(1) >= u'1' && name.at(1) <= u'9') {
        const qsizetype close = name.indexOf(QStringLiteral(") "));
        if (close >= 0)
            return name.mid(close + 2);
    }
    return name;
}

// The sum of the chosen cells' leading numbers, as plain decimal text. A cell the list lacks
// counts 0.
inline QString Sum(const QList<QString> &cells, std::initializer_list<int> numbers)
{
    long long total = 0;
    for (const int n : numbers) {
        if (n >= 0 && n < cells.size())
            total += TextWalk::CellNumber(cells.at(n));
    }
    return QString::number(total);
}

} // namespace Corbalt::ScorePage
