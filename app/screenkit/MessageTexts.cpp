/*
 * Builds the plain-text pieces of messages: bullet lists, underlined titles and plural words. The
 * list functions all end in CollectionToList, which gives an empty text for no items.
 */
#include "app/screenkit/MessageTexts.h"

#include "common/Conversion.h"

#include <algorithm>

namespace Corbalt::ScreenKit {

QString CollectionToBulletList(const QStringList &items)
{
    return CollectionToList(items, true, true);
}

QString MacronUnderline(int titleLength)
{
    // A length of 10 gives 9, 5 gives 4.5 and so 4, and 60 gives 54, cut to 48.
    const int n = Conv::CInt(std::min(0.9 * titleLength, 48.0));
    return QString(std::max(n, 0), QChar(0x00AF));
}

QString TitledBulletList(const QString &title, const QStringList &items)
{
    return title + kCrLf + MacronUnderline(int(title.size())) + kCrLf + CollectionToBulletList(items) + kCrLf;
}

QString CollectionToList(const QStringList &items, bool indent, bool bullet)
{
    const QString prefix = (indent ? QStringLiteral("   ") : QString()) + (bullet ? QStringLiteral("* ") : QString());
    QString list;
    for (const QString &item : items)
        list += prefix + item + kCrLf;
    return list;
}

QString PluralWordInCase(QString word, int mode)
{
    word = word.trimmed();
    if (!word.isEmpty() && !word.endsWith(QLatin1Char('s'), Qt::CaseInsensitive))
        word += QLatin1Char('s');
    // The case is set after the "s" is added, so it covers that letter too: "PLAYER" gives
    // "PLAYERs" by default but "PLAYERS" in mode 2.
    switch (mode) {
    case 1:
        return Conv::StrConvProper(word);
    case 2:
        return word.toUpper();
    case 3:
        return word.toLower();
    default:
        return word;
    }
}

} // namespace Corbalt::ScreenKit
