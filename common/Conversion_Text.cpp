/*
 * Provides pattern matching and string functions whose positions count from 1, with 0 meaning not
 * found. Arguments are checked before Qt is called, because Qt accepts negative lengths and
 * positions that must raise InvalidProcedureCall here. Like first parses its whole pattern into
 * items and then walks the text against them. The functions keep no state and return new strings,
 * leaving their arguments unchanged.
 */
#include "common/Conversion.h"
#include "common/Conversion_p.h"
#include "common/RuntimeErrors.h"

#include <vector>

namespace Corbalt::Conv {

using detail::ConvSource;

namespace {

using detail::raise;

// QString's left and right return the whole string for a negative length, so the error has to be
// raised before calling them.
void requireNonNegative(qsizetype n)
{
    if (n < 0)
        raise(RuntimeError::InvalidProcedureCall);
}

// One parsed pattern element. Except for Star, it stands for exactly one character of text, which
// Like relies on to advance both positions together.
struct LikeItem
{
    enum Kind { Char, Any, Digit, Star, Class } kind = Char;
    QChar ch;
    QList<std::pair<QChar, QChar>> ranges; // Class: inclusive ranges
    bool negated = false;

    bool Matches(QChar c) const
    {
        switch (kind) {
        case Char:
            return c == ch;
        case Any:
            return true;
        case Digit:
            return c >= QLatin1Char('0') && c <= QLatin1Char('9');
        case Class: {
            bool in = false;
            for (const auto &[low, high] : ranges)
                in = in || (c >= low && c <= high);
            return in != negated;
        }
        // Like handles stars before it calls Matches, so a star never matches a character by
        // itself.
        case Star:
            break;
        }
        return false;
    }
};

// Splits a pattern into items, raising InvalidPatternString for an unclosed bracket or a
// descending range. Special characters lose their meaning inside brackets, so "[*]" matches a
// literal star.
std::vector<LikeItem> parseLike(const QString &pattern)
{
    std::vector<LikeItem> items;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern[i];
        LikeItem item;
        if (c == QLatin1Char('*')) {
            // A run of stars means the same as one.
            if (!items.empty() && items.back().kind == LikeItem::Star)
                continue;
            item.kind = LikeItem::Star;
        } else if (c == QLatin1Char('?')) {
            item.kind = LikeItem::Any;
        } else if (c == QLatin1Char('#')) {
            item.kind = LikeItem::Digit;
        } else if (c == QLatin1Char('[')) {
            // The first closing bracket ends the class, so a class cannot contain that character.
            // Outside a class it is an ordinary literal.
            const qsizetype close = pattern.indexOf(QLatin1Char(']'), i + 1);
            if (close < 0)
                raise(RuntimeError::InvalidPatternString);
            QStringView body = QStringView(pattern).mid(i + 1, close - i - 1);
            i = close;
            if (body.isEmpty())
                continue; // "[]" matches nothing, taking no character
            item.kind = LikeItem::Class;
            // A lone exclamation mark is a literal, so "[!]" matches "!", while "[!a]" matches any
            // character but a.
            if (body.size() > 1 && body.front() == QLatin1Char('!')) {
                item.negated = true;
                body = body.mid(1);
            }
            for (qsizetype j = 0; j < body.size(); ++j) {
                // A hyphen forms a range only with a character on both sides. In "[a-c]" it spans
                // a to c; in "[a-]" it is a literal.
                if (j + 2 < body.size() && body[j + 1] == QLatin1Char('-')) {
                    if (body[j] > body[j + 2])
                        raise(RuntimeError::InvalidPatternString);
                    item.ranges.append({body[j], body[j + 2]});
                    j += 2;
                } else {
                    item.ranges.append({body[j], body[j]});
                }
            }
        } else {
            item.ch = c;
        }
        items.push_back(item);
    }
    return items;
}

} // namespace

// Matches the whole text, comparing characters by exact code. The pattern is parsed first, so a
// malformed one raises even when the text is empty.
bool Like(const QString &text, const QString &pattern)
{
    const std::vector<LikeItem> items = parseLike(pattern);
    // Every item but '*' takes exactly one character, so one back-tracking point (the last
    // star) is enough.
    std::size_t p = 0;
    qsizetype t = 0;
    // An index equal to items.size() means no star has been seen yet.
    std::size_t starItem = items.size();
    qsizetype starText = 0;
    while (t < text.size()) {
        if (p < items.size() && items[p].kind == LikeItem::Star) {
            starItem = p++;
            starText = t;
        } else if (p < items.size() && items[p].Matches(text[t])) {
            ++p;
            // A star first takes no characters, and each later mismatch makes it take one more.
            // With "a*bd" on "abcbd", the first b matches but c fails against d, so the star grows
            // until the second b and d fit.
            ++t;
        } else if (starItem < items.size()) {
            p = starItem + 1;
            t = ++starText;
        } else {
            return false;
        }
    }
    // The text is used up, so only stars, which can match nothing, may remain.
    while (p < items.size() && items[p].kind == LikeItem::Star)
        ++p;
    return p == items.size();
}

// Removes plain spaces only, as RTrim does; tabs and line breaks stay.
QString LTrim(const QString &text)
{
    qsizetype i = 0;
    while (i < text.size() && text[i] == QLatin1Char(' '))
        ++i;
    return text.mid(i);
}

QString RTrim(const QString &text)
{
    qsizetype n = text.size();
    while (n > 0 && text[n - 1] == QLatin1Char(' '))
        --n;
    return text.left(n);
}

QString Trim(const QString &text) { return LTrim(RTrim(text)); }

QString Left(const QString &text, qsizetype length)
{
    requireNonNegative(length);
    return text.left(length);
}

QString Right(const QString &text, qsizetype length)
{
    requireNonNegative(length);
    return text.right(length);
}

// A length of -1 takes everything to the end. A start beyond the text gives an empty string, but a
// start below 1 is an error.
QString Mid(const QString &text, qsizetype start, qsizetype length)
{
    if (start < 1 || length < -1)
        raise(RuntimeError::InvalidProcedureCall);
    if (start > text.size())
        return QString();
    return text.mid(start - 1, length);
}

qsizetype InStr(const QString &text, const QString &find, Qt::CaseSensitivity cs)
{
    return InStr(1, text, find, cs);
}

// An empty find matches at start, except that empty text or a start past the end gives 0 first.
qsizetype InStr(qsizetype start, const QString &text, const QString &find, Qt::CaseSensitivity cs)
{
    if (start < 1)
        raise(RuntimeError::InvalidProcedureCall);
    if (text.isEmpty() || start > text.size())
        return 0;
    if (find.isEmpty())
        return start;
    // Adding 1 turns a zero-based index into a position and Qt's -1 into 0.
    return text.indexOf(find, start - 1, cs) + 1;
}

// Finds the last match lying wholly within the first start characters; -1 means the full length.
// Searching "abcab" for "ab" gives 4 from start 5, but 1 from start 4, where the later match is
// cut off.
qsizetype InStrRev(const QString &text, const QString &find, qsizetype start, Qt::CaseSensitivity cs)
{
    if (start == 0 || start < -1)
        raise(RuntimeError::InvalidProcedureCall);
    if (start == -1)
        start = text.size();
    if (text.isEmpty() || start > text.size())
        return 0;
    if (find.isEmpty())
        return start;
    return text.left(start).lastIndexOf(find, -1, cs) + 1;
}

// The result begins at start and drops the text before it: replacing "X" by "-" in "aXbX" from 3
// gives "b-". A count of -1 sets no limit.
QString Replace(const QString &expression, const QString &find, const QString &replacement, qsizetype start,
                qsizetype count, Qt::CaseSensitivity cs)
{
    if (start < 1 || count < -1)
        raise(RuntimeError::InvalidProcedureCall);
    if (start > expression.size())
        return QString();
    const QString text = expression.mid(start - 1);
    // An empty find would match at the same place forever without advancing from.
    if (find.isEmpty() || count == 0)
        return text;
    QString result;
    qsizetype from = 0;
    qsizetype done = 0;
    while (count < 0 || done < count) {
        const qsizetype at = text.indexOf(find, from, cs);
        if (at < 0)
            break;
        result += QStringView(text).mid(from, at - from);
        result += replacement;
        // Searching resumes after the match in the original text, so matches do not overlap and
        // inserted text is never searched again.
        from = at + find.size();
        ++done;
    }
    result += QStringView(text).mid(from);
    return result;
}

// Lowercases everything, then capitalises the first character after the start, whitespace or a
// null character. Punctuation does not start a word, so "o'neil-smith" becomes "O'neil-smith".
QString StrConvProper(const QString &text)
{
    QString result = text.toLower();
    bool wordStart = true;
    for (QChar &c : result) {
        if (c.isSpace() || c.isNull()) {
            wordStart = true;
        } else {
            if (wordStart)
                c = c.toUpper();
            wordStart = false;
        }
    }
    return result;
}

QString Space(qsizetype count)
{
    requireNonNegative(count);
    return QString(count, QLatin1Char(' '));
}

QString String(qsizetype count, QChar character)
{
    requireNonNegative(count);
    return QString(count, character);
}

} // namespace Corbalt::Conv
