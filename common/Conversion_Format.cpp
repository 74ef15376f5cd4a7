/*
 * Formats a value as text by a number or date pattern. Format settles empty values and named
 * formats first, then picks a route by the type of the value: dates go to formatDateValue, numbers
 * to formatNumberValue, and other text to the date parser if the pattern holds date letters. Both
 * routes cut the pattern into tokens and then fill them in. Numbers travel as Decimal, so shifting
 * and rounding work on decimal digits. Depending on the placeholders in the pattern, a number may
 * still end in formatDate as a serial, and a date in formatNumber.
 */
#include "common/Conversion.h"
#include "common/Conversion_p.h"
#include "common/CorbaltError.h"
#include "common/Variant.h"

#include <algorithm>
#include <vector>

namespace Corbalt::Conv {

using detail::Decimal;

namespace {

// ---- Sections and named formats -----------------------------------------------------------

QStringList splitSections(const QString &pattern)
{
    // Cuts at ';' outside quotes and escapes. Quotes and backslashes stay in the text because
    // tokenizeNumber reads them again. The last piece is appended even when empty, so there is at
    // least one section, and "0;" gives two, the second empty.
    QStringList sections;
    QString current;
    bool quoted = false;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern[i];
        if (quoted) {
            current += c;
            quoted = c != QLatin1Char('"');
        } else if (c == QLatin1Char('"')) {
            current += c;
            quoted = true;
        } else if (c == QLatin1Char('\\')) {
            current += c;
            if (i + 1 < pattern.size())
                current += pattern[++i];
        } else if (c == QLatin1Char(';')) {
            sections.append(current);
            current.clear();
        } else {
            current += c;
        }
    }
    sections.append(current);
    return sections;
}

enum class Named { None, GeneralNumber, YesNo, TrueFalse, OnOff };

// Named formats that are ordinary patterns, and those handled on their own.
QString expandNamed(const QString &pattern, Named &special)
{
    // While special stays None, the returned text is the pattern to use; otherwise special alone
    // decides and the returned text does not matter.
    special = Named::None;
    const QString name = pattern.trimmed().toLower();
    // Currency carries a second section, so -1234.5 shows as ($1,234.50) with no minus sign.
    static const QList<std::pair<QLatin1String, QLatin1String>> patterns = {
        {QLatin1String("currency"), QLatin1String("$#,##0.00;($#,##0.00)")},
        {QLatin1String("fixed"), QLatin1String("0.00")},
        {QLatin1String("standard"), QLatin1String("#,##0.00")},
        {QLatin1String("percent"), QLatin1String("0.00%")},
        {QLatin1String("scientific"), QLatin1String("0.00E+00")},
        {QLatin1String("general date"), QLatin1String("c")},
        {QLatin1String("long date"), QLatin1String("dddd, mmmm dd, yyyy")},
        {QLatin1String("medium date"), QLatin1String("dd-mmm-yy")},
        {QLatin1String("short date"), QLatin1String("m/d/yyyy")},
        {QLatin1String("long time"), QLatin1String("h:mm:ss AM/PM")},
        {QLatin1String("medium time"), QLatin1String("hh:mm AM/PM")},
        {QLatin1String("short time"), QLatin1String("hh:mm")},
    };
    for (const auto &[key, expansion] : patterns) {
        if (name == key)
            return expansion;
    }
    if (name == QLatin1String("general number"))
        special = Named::GeneralNumber;
    else if (name == QLatin1String("yes/no"))
        special = Named::YesNo;
    else if (name == QLatin1String("true/false"))
        special = Named::TrueFalse;
    else if (name == QLatin1String("on/off"))
        special = Named::OnOff;
    return pattern;
}

QString plainText(const Decimal &value)
{
    // Built straight into the QString: GCC 12 misreads an assignment into the std::string here
    // (its inlined replace) as a copy of unbounded size.
    const std::string integer = value.IntegerDigits();
    QString text = integer.empty() ? QStringLiteral("0")
                                   : QString::fromLatin1(integer.data(), qsizetype(integer.size()));
    // A negative exponent is the number of decimal digits held: digits 125 with exponent -2 show
    // as 1.25.
    if (value.exponent < 0) {
        const std::string fraction = value.FractionDigits(-value.exponent);
        text += QLatin1Char('.') + QString::fromLatin1(fraction.c_str());
    }
    return value.negative && !value.IsZero() ? QLatin1Char('-') + text : text;
}

// ---- Number patterns ----------------------------------------------------------------------

struct NumToken
{
    // Point and Exponent occur at most once in a section; tokenizeNumber turns later ones into
    // literals.
    enum Kind { Zero, Hash, Point, Comma, Percent, Exponent, Literal } kind;
    QString text;            // Literal, Percent
    QChar exponentLetter;    // Exponent: 'E' or 'e'
    bool exponentPlus = false;
    int exponentDigits = 0;  // Exponent: '0's after the sign

    bool IsDigit() const { return kind == Zero || kind == Hash; }
};

std::vector<NumToken> tokenizeNumber(const QString &section)
{
    // Reads the section once from left to right. Quoted and escaped text becomes literals, which
    // no later step takes for placeholders.
    std::vector<NumToken> tokens;
    bool point = false;
    bool exponent = false;
    const auto literal = [&](const QString &text) { tokens.push_back({NumToken::Literal, text, {}, false, 0}); };
    for (qsizetype i = 0; i < section.size(); ++i) {
        const QChar c = section[i];
        if (c == QLatin1Char('"')) {
            const qsizetype close = section.indexOf(QLatin1Char('"'), i + 1);
            // An unclosed quote runs to the end. Setting i to the closing quote lets the loop step
            // over it.
            const qsizetype end = close < 0 ? section.size() : close;
            literal(section.mid(i + 1, end - i - 1));
            i = end;
        } else if (c == QLatin1Char('\\')) {
            if (i + 1 < section.size())
                literal(QString(section[++i]));
        } else if (c == QLatin1Char('0')) {
            tokens.push_back({NumToken::Zero, {}, {}, false, 0});
        } else if (c == QLatin1Char('#')) {
            tokens.push_back({NumToken::Hash, {}, {}, false, 0});
        } else if (c == QLatin1Char('.') && !point && !exponent) {
            point = true;
            tokens.push_back({NumToken::Point, {}, {}, false, 0});
        } else if (c == QLatin1Char(',')) {
            tokens.push_back({NumToken::Comma, {}, {}, false, 0});
        } else if (c == QLatin1Char('%')) {
            tokens.push_back({NumToken::Percent, QStringLiteral("%"), {}, false, 0});
        } else if ((c == QLatin1Char('E') || c == QLatin1Char('e')) && !exponent && i + 1 < section.size()
                   && (section[i + 1] == QLatin1Char('+') || section[i + 1] == QLatin1Char('-'))) {
            // An E counts as an exponent only with a sign behind it; otherwise it is a literal.
            // From here on a '.' is a literal too, so a Point token stands left of the exponent,
            // as formatNumberSection expects.
            exponent = true;
            NumToken token{NumToken::Exponent, {}, c, section[i + 1] == QLatin1Char('+'), 0};
            i += 2;
            for (; i < section.size() && (section[i] == QLatin1Char('0') || section[i] == QLatin1Char('#')); ++i)
                token.exponentDigits += section[i] == QLatin1Char('0') ? 1 : 0;
            // The inner loop stopped on the first character after the exponent; stepping back
            // makes up for the ++i of the outer loop.
            --i;
            tokens.push_back(token);
        } else {
            literal(QString(c));
        }
    }
    return tokens;
}

QString formatNumberSection(Decimal value, const QString &section)
{
    // Expects a magnitude, as formatNumber adds the sign. Placeholders are counted first, then the
    // value is scaled and rounded, and only then are digits laid out, because rounding may add
    // one: 9.995 under "0.00" becomes 10.00.
    const std::vector<NumToken> tokens = tokenizeNumber(section);
    const int count = static_cast<int>(tokens.size());
    int pointAt = count;
    int exponentAt = count;
    for (int i = 0; i < count; ++i) {
        if (tokens[i].kind == NumToken::Point)
            pointAt = i;
        else if (tokens[i].kind == NumToken::Exponent)
            exponentAt = i;
    }
    // Without a point or exponent both positions equal count, so the integer part is the whole
    // section. pointAt < fractionEnd therefore holds just when there is a point.
    const int integerEnd = std::min(pointAt, exponentAt);
    const int fractionEnd = exponentAt;

    int percents = 0;
    for (const NumToken &t : tokens)
        percents += t.kind == NumToken::Percent ? 1 : 0;

    // Commas between placeholders group; commas after the last integer placeholder scale.
    bool grouping = false;
    int scaling = 0;
    std::vector<bool> literalComma(count, false);
    int firstDigit = -1;
    int lastDigit = -1;
    int firstZero = -1;
    for (int i = 0; i < integerEnd; ++i) {
        if (tokens[i].IsDigit()) {
            if (firstDigit < 0)
                firstDigit = i;
            lastDigit = i;
            if (firstZero < 0 && tokens[i].kind == NumToken::Zero)
                firstZero = i;
        }
    }
    // A comma with a placeholder to its right turns grouping on for the whole integer part; one
    // after the last placeholder divides by 1000. So "#,##0,," shows 1234567890 as 1,235: the
    // first comma groups and the other two divide by a million.
    for (int i = 0; i < integerEnd; ++i) {
        if (tokens[i].kind != NumToken::Comma)
            continue;
        if (lastDigit > i)
            grouping = true;
        else if (firstDigit >= 0 && firstDigit < i)
            ++scaling;
        else
            literalComma[i] = true;
    }
    // Counts placeholders from the first '0' on, '#' included: "0###" forces four digits.
    int minInteger = 0;
    if (firstZero >= 0) {
        for (int i = firstZero; i < integerEnd; ++i)
            minInteger += tokens[i].IsDigit() ? 1 : 0;
    }
    int places = 0;
    // The last '0' fixes how many decimals must stay: ".0#" keeps at least one, ".#0" two.
    int minPlaces = 0;
    if (pointAt < fractionEnd) {
        for (int i = pointAt + 1; i < fractionEnd; ++i) {
            if (tokens[i].IsDigit()) {
                ++places;
                if (tokens[i].kind == NumToken::Zero)
                    minPlaces = places;
            }
        }
    }

    // Each '%' moves the point two places right and each scaling comma three left. Doing it before
    // rounding makes 0.125 under "0%" first 12.5 and then 13%.
    value = value.Shifted(2 * percents - 3 * scaling);
    int exponent = 0;
    if (exponentAt < count) {
        int integerPlaces = 0;
        for (int i = 0; i < integerEnd; ++i)
            integerPlaces += tokens[i].IsDigit() ? 1 : 0;
        integerPlaces = std::max(integerPlaces, 1);
        if (!value.IsZero()) {
            // lead is the power of ten of the first digit. For 1234.5, digits 12345 with exponent
            // -1, it is 5 - 1 - 1 = 3, so "0.00E+00" gives 1.23E+03; two integer placeholders
            // would leave an exponent of 2. Zero has no leading digit and keeps exponent 0.
            const int lead = static_cast<int>(value.digits.size()) - 1 + value.exponent;
            exponent = lead - (integerPlaces - 1);
            Decimal mantissa = value.Shifted(-exponent).Rounded(places, Decimal::Rounding::HalfAwayFromZero);
            // Rounding can add an integer digit: 9996 gives 9.996, which rounds to 10.00. The
            // exponent then goes up by one and the mantissa is taken again from the unrounded
            // value, giving 1.00E+04.
            if (static_cast<int>(mantissa.IntegerDigits().size()) > integerPlaces) {
                ++exponent;
                mantissa = value.Shifted(-exponent).Rounded(places, Decimal::Rounding::HalfAwayFromZero);
            }
            value = mantissa;
        }
    }
    value = value.Rounded(places, Decimal::Rounding::HalfAwayFromZero);

    std::string digits = value.IntegerDigits();
    // Zeros are added ahead of the layout, so the loop below can treat '0' and '#' alike.
    if (static_cast<int>(digits.size()) < minInteger)
        digits.insert(0, minInteger - digits.size(), '0');

    QString integerText;
    // With no integer placeholder, literals come first and the integer digits follow only if the
    // pattern has decimal places: "$.00" shows 12.5 as $12.50, while a section of text alone shows
    // just the text.
    if (firstDigit < 0) {
        for (int i = 0; i < integerEnd; ++i) {
            if (tokens[i].kind == NumToken::Literal || tokens[i].kind == NumToken::Percent)
                integerText += tokens[i].text;
            else if (tokens[i].kind == NumToken::Comma)
                integerText += QLatin1Char(',');
        }
        if (places > 0)
            integerText += QString::fromLatin1(digits.c_str());
    } else {
        // Digits fill the placeholders from the right; the leftmost takes all that remain.
        QString reversed;
        // The text is built backwards and turned round at the end. k counts the digits taken so
        // far from the right, and a comma goes in after three of them if another follows: 1234567
        // under "#,##0" grows as 765,432,1 and ends as 1,234,567.
        const int n = static_cast<int>(digits.size());
        int k = 0;
        const auto emitDigit = [&] {
            if (grouping && k > 0 && k % 3 == 0)
                reversed += QLatin1Char(',');
            reversed += QLatin1Char(digits[n - 1 - k]);
            ++k;
        };
        for (int i = integerEnd - 1; i >= 0; --i) {
            const NumToken &t = tokens[i];
            if (t.IsDigit()) {
                // Surplus digits go here in one run, so literals further right keep their places:
                // "000-0000" shows 25551234 as 2555-1234.
                if (i == firstDigit) {
                    while (k < n)
                        emitDigit();
                } else if (k < n) {
                    emitDigit();
                }
            } else if (t.kind == NumToken::Comma) {
                if (literalComma[i])
                    reversed += QLatin1Char(',');
            } else {
                // A literal of several characters is added back to front, as the whole text is
                // reversed below.
                for (qsizetype j = t.text.size() - 1; j >= 0; --j)
                    reversed += t.text[j];
            }
        }
        std::reverse(reversed.begin(), reversed.end());
        integerText = reversed;
    }

    QString text = integerText;
    if (pointAt < fractionEnd) {
        text += QLatin1Char('.');
        std::string fraction = value.FractionDigits(places);
        // Zeros past the required places are dropped: 1.5 under "0.0##" has the fraction 500 and
        // keeps 5.
        while (static_cast<int>(fraction.size()) > minPlaces && fraction.back() == '0')
            fraction.pop_back();
        std::size_t next = 0;
        for (int i = pointAt + 1; i < fractionEnd; ++i) {
            const NumToken &t = tokens[i];
            if (t.IsDigit()) {
                if (next < fraction.size())
                    text += QLatin1Char(fraction[next]);
                ++next;
            } else if (t.kind == NumToken::Literal || t.kind == NumToken::Percent) {
                text += t.text;
            }
        }
    }
    if (exponentAt < count) {
        const NumToken &t = tokens[exponentAt];
        text += t.exponentLetter;
        // A minus is shown for both forms, a plus only for "E+". The digits are padded to the
        // number of '0's: 3 under "E+00" is +03.
        if (exponent < 0)
            text += QLatin1Char('-');
        else if (t.exponentPlus)
            text += QLatin1Char('+');
        text += QStringLiteral("%1").arg(std::abs(exponent), t.exponentDigits, 10, QLatin1Char('0'));
        for (int i = exponentAt + 1; i < count; ++i)
            text += tokens[i].kind == NumToken::Comma ? QStringLiteral(",") : tokens[i].text;
    }
    return text;
}

QString formatNumber(const Decimal &value, const QString &pattern)
{
    const QStringList sections = splitSections(pattern);
    const bool negative = value.negative && !value.IsZero();
    QString section = sections.front();
    bool minus = negative;
    // Tested before rounding: under 0.00;;"none" an exact 0 shows none, but 0.001 shows 0.00.
    if (value.IsZero() && sections.size() >= 3 && !sections[2].isEmpty()) {
        section = sections[2];
    } else if (negative && sections.size() >= 2 && !sections[1].isEmpty()) {
        // The second section stands for the sign itself, so -5 under "0;(0)" is (5). If that
        // section is empty, as in "0;", the first is used and the minus stays, giving -5.
        section = sections[1];
        minus = false;
    }
    Decimal magnitude = value;
    magnitude.negative = false;
    const QString body = section.isEmpty() ? plainText(magnitude) : formatNumberSection(magnitude, section);
    return minus ? QLatin1Char('-') + body : body;
}

// ---- Date patterns ------------------------------------------------------------------------

struct DateToken
{
    // MonthOrMinute lasts only until the second pass of tokenizeDate, which needs both neighbours
    // to settle it.
    enum Kind {
        Literal, Day, ShortDate, LongDate, WeekdayNumber, WeekOfYear, Month, MonthOrMinute, Minute,
        Quarter, DayOfYear, Year2, Year4, Hour, Second, AmPm, General, LongTime
    } kind;
    int width = 0;       // repeated letters; AmPm: 0 "AM/PM", 1 "A/P", 2 "AMPM"
    bool upper = true;   // AmPm
    QString text;        // Literal
};

std::vector<DateToken> tokenizeDate(const QString &pattern)
{
    // Works in two passes: the first cuts the pattern into letter runs and literals, the second
    // settles each m or mm. A character that starts no token becomes a literal.
    std::vector<DateToken> tokens;
    const auto run = [&](qsizetype i, QChar letter) {
        qsizetype n = 0;
        while (i + n < pattern.size() && pattern[i + n].toLower() == letter)
            ++n;
        return static_cast<int>(n);
    };
    const auto startsWith = [&](qsizetype i, QLatin1String word) {
        return QStringView(pattern).mid(i, word.size()).compare(word, Qt::CaseInsensitive) == 0;
    };
    const auto add = [&](DateToken::Kind kind, int width = 0) { tokens.push_back({kind, width, true, {}}); };
    for (qsizetype i = 0; i < pattern.size();) {
        const QChar c = pattern[i];
        const QChar lower = c.toLower();
        int consumed = 1;
        if (c == QLatin1Char('"')) {
            const qsizetype close = pattern.indexOf(QLatin1Char('"'), i + 1);
            const qsizetype end = close < 0 ? pattern.size() : close;
            tokens.push_back({DateToken::Literal, 0, true, pattern.mid(i + 1, end - i - 1)});
            consumed = static_cast<int>(end - i + 1);
        } else if (c == QLatin1Char('\\')) {
            if (i + 1 < pattern.size())
                tokens.push_back({DateToken::Literal, 0, true, QString(pattern[i + 1])});
            consumed = 2;
        } else if (lower == QLatin1Char('d')) {
            const int n = run(i, lower);
            // A run longer than the longest token is cut and the remainder read afresh: seven d's
            // give a long date and then a day.
            consumed = std::min(n, 6);
            if (consumed == 6)
                add(DateToken::LongDate);
            else if (consumed == 5)
                add(DateToken::ShortDate);
            else
                add(DateToken::Day, consumed);
        } else if (lower == QLatin1Char('w')) {
            consumed = std::min(run(i, lower), 2);
            add(consumed == 2 ? DateToken::WeekOfYear : DateToken::WeekdayNumber);
        } else if (lower == QLatin1Char('m')) {
            consumed = std::min(run(i, lower), 4);
            add(consumed >= 3 ? DateToken::Month : DateToken::MonthOrMinute, consumed);
        } else if (lower == QLatin1Char('n')) {
            consumed = std::min(run(i, lower), 2);
            add(DateToken::Minute, consumed);
        } else if (lower == QLatin1Char('q')) {
            add(DateToken::Quarter);
        } else if (lower == QLatin1Char('y')) {
            const int n = run(i, lower);
            // Three y's make a two-digit year followed by a day of the year.
            consumed = n >= 4 ? 4 : n >= 2 ? 2 : 1;
            add(consumed == 4 ? DateToken::Year4 : consumed == 2 ? DateToken::Year2 : DateToken::DayOfYear);
        } else if (lower == QLatin1Char('h')) {
            consumed = std::min(run(i, lower), 2);
            add(DateToken::Hour, consumed);
        } else if (lower == QLatin1Char('s')) {
            consumed = std::min(run(i, lower), 2);
            add(DateToken::Second, consumed);
        } else if (lower == QLatin1Char('c')) {
            add(DateToken::General);
        } else if (lower == QLatin1Char('t') && run(i, lower) >= 5) {
            consumed = 5;
            add(DateToken::LongTime);
        } else if (lower == QLatin1Char('a') && startsWith(i, QLatin1String("am/pm"))) {
            consumed = 5;
            // The case of the first letter decides for the whole marker.
            tokens.push_back({DateToken::AmPm, 0, c.isUpper(), {}});
        } else if (lower == QLatin1Char('a') && startsWith(i, QLatin1String("ampm"))) {
            consumed = 4;
            tokens.push_back({DateToken::AmPm, 2, true, {}});
        } else if (lower == QLatin1Char('a') && startsWith(i, QLatin1String("a/p"))) {
            consumed = 3;
            tokens.push_back({DateToken::AmPm, 1, c.isUpper(), {}});
        } else {
            tokens.push_back({DateToken::Literal, 0, true, QString(c)});
        }
        i += consumed;
    }

    // m and mm are minutes right after an hour or right before seconds.
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        if (tokens[i].kind != DateToken::MonthOrMinute)
            continue;
        // Looks past literals such as ':' to the nearest token on each side. In "m/d/yyyy h:mm"
        // the first m is followed by the day and is a month, while mm follows the hour and is
        // minutes.
        DateToken::Kind before = DateToken::Literal;
        DateToken::Kind after = DateToken::Literal;
        for (std::size_t j = i; j-- > 0;) {
            if (tokens[j].kind != DateToken::Literal) {
                before = tokens[j].kind;
                break;
            }
        }
        for (std::size_t j = i + 1; j < tokens.size(); ++j) {
            if (tokens[j].kind != DateToken::Literal) {
                after = tokens[j].kind;
                break;
            }
        }
        tokens[i].kind = (before == DateToken::Hour || after == DateToken::Second) ? DateToken::Minute
                                                                                  : DateToken::Month;
    }
    return tokens;
}

bool hasDateTokens(const QString &pattern)
{
    // Uses the tokenizer itself, so letters that are quoted or escaped do not count as date
    // letters.
    const auto tokens = tokenizeDate(pattern);
    return std::any_of(tokens.begin(), tokens.end(), [](const DateToken &t) { return t.kind != DateToken::Literal; });
}

bool hasDigitPlaceholders(const QString &pattern)
{
    const auto tokens = tokenizeNumber(pattern);
    return std::any_of(tokens.begin(), tokens.end(), [](const NumToken &t) { return t.IsDigit(); });
}

QString pad2(int n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); }

QString formatDate(const QDateTime &input, const QString &pattern);

// Shown to the nearest second.
QDateTime roundedToSecond(const QDateTime &value)
{
    const int msec = value.time().msec();
    if (msec == 0)
        return value;
    // Half a second rounds up: 10:29:59.500 shows as 10:30:00. At 23:59:59.700 the sum is a full
    // day, which QTime cannot hold, so the date moves on instead.
    const int msecs = value.time().msecsSinceStartOfDay() - msec + (msec >= 500 ? 1000 : 0);
    QDate date = value.date();
    QTime time;
    if (msecs >= 86400000) {
        date = date.addDays(1);
        time = QTime(0, 0);
    } else {
        time = QTime::fromMSecsSinceStartOfDay(msecs);
    }
    return QDateTime(date, time, Qt::UTC);
}

// Walks the tokens in order and appends the text of each. Short date, long date, general and long
// time call it again with fixed patterns that hold none of those four, so the recursion ends after
// one step. The value passed on is already rounded.
QString formatDate(const QDateTime &input, const QString &pattern)
{
    const QDateTime value = roundedToSecond(input);
    const QDate date = value.date();
    const QTime time = value.time();
    const auto tokens = tokenizeDate(pattern);
    // A marker changes hours before it as well as after it, so the whole list is searched first.
    const bool twelveHour = std::any_of(tokens.begin(), tokens.end(), [](const DateToken &t) {
        return t.kind == DateToken::AmPm;
    });
    QString text;
    for (const DateToken &t : tokens) {
        switch (t.kind) {
        case DateToken::Literal:
            text += t.text;
            break;
        case DateToken::Day:
            text += t.width == 1 ? QString::number(date.day())
                : t.width == 2   ? pad2(date.day())
                                 : WeekdayName(Weekday(date), t.width == 3);
            break;
        case DateToken::ShortDate:
            text += formatDate(value, QStringLiteral("m/d/yyyy"));
            break;
        case DateToken::LongDate:
            text += formatDate(value, QStringLiteral("dddd, mmmm dd, yyyy"));
            break;
        case DateToken::WeekdayNumber:
            text += QString::number(Weekday(date));
            break;
        case DateToken::WeekOfYear:
            // Week 1 holds January 1, and weeks begin on Sunday. In 2026 January 1 is a Thursday,
            // weekday 5: January 3 gives (3 + 5 - 2) / 7 + 1 = 1 and January 4, a Sunday, gives 2.
            text += QString::number((date.dayOfYear() + Weekday(QDate(date.year(), 1, 1)) - 2) / 7 + 1);
            break;
        case DateToken::Month:
        case DateToken::MonthOrMinute:
            text += t.width == 1 ? QString::number(date.month())
                : t.width == 2   ? pad2(date.month())
                                 : MonthName(date.month(), t.width == 3);
            break;
        case DateToken::Minute:
            text += t.width == 1 ? QString::number(time.minute()) : pad2(time.minute());
            break;
        case DateToken::Quarter:
            text += QString::number((date.month() - 1) / 3 + 1);
            break;
        case DateToken::DayOfYear:
            text += QString::number(date.dayOfYear());
            break;
        case DateToken::Year2:
            text += pad2(date.year() % 100);
            break;
        case DateToken::Year4:
            text += QString::number(date.year());
            break;
        case DateToken::Hour: {
            int hour = time.hour();
            if (twelveHour) {
                // Hours 0 and 12 both show as 12, and 13 as 1.
                hour %= 12;
                if (hour == 0)
                    hour = 12;
            }
            text += t.width == 1 ? QString::number(hour) : pad2(hour);
            break;
        }
        case DateToken::Second:
            text += t.width == 1 ? QString::number(time.second()) : pad2(time.second());
            break;
        case DateToken::AmPm: {
            const bool pm = time.hour() >= 12;
            QString marker = t.width == 1 ? (pm ? QStringLiteral("P") : QStringLiteral("A"))
                                          : (pm ? QStringLiteral("PM") : QStringLiteral("AM"));
            text += t.upper ? marker : marker.toLower();
            break;
        }
        case DateToken::General: {
            QStringList parts;
            // Day 0 marks a time alone and midnight a date alone, so that part is left out. Day 0
            // at midnight shows as 12:00:00 AM instead of nothing.
            if (date != ZeroDate())
                parts << formatDate(value, QStringLiteral("m/d/yyyy"));
            if (time != QTime(0, 0) || parts.isEmpty())
                parts << formatDate(value, QStringLiteral("h:mm:ss AM/PM"));
            text += parts.join(QLatin1Char(' '));
            break;
        }
        case DateToken::LongTime:
            text += formatDate(value, QStringLiteral("h:mm:ss AM/PM"));
            break;
        }
    }
    return text;
}

// ---- Dispatch by the kind of value ----------------------------------------------------------

QString formatNumberValue(const Decimal &value, const QString &pattern)
{
    // Digit placeholders win over letters: "0.00 USD" holds s and d, yet formats a number. A
    // pattern without them, such as "c", reads the number as a serial: 1.5 becomes 12/31/1899
    // 12:00:00 PM.
    if (hasDateTokens(pattern) && !hasDigitPlaceholders(pattern)) {
        const auto serial = value.ToDouble();
        try {
            if (serial)
                return formatDate(SerialToDate(*serial), pattern);
        } catch (const CorbaltError &) {
            // beyond the calendar: shown as the number it is
        }
        return plainText(value);
    }
    return formatNumber(value, pattern);
}

QString formatDateValue(const QDateTime &value, const QString &pattern)
{
    // Here date letters win: "HH:MM:SS.000" holds zeros but stays a date pattern. With digit
    // placeholders alone the serial is formatted: 1/1/1900 under "0.00" is 2.00.
    if (hasDigitPlaceholders(pattern) && !hasDateTokens(pattern))
        return formatNumber(Decimal::FromDouble(DateToSerial(value), 15), pattern);
    return formatDate(value, pattern);
}

QString formatSpecial(const QVariant &value, Named special)
{
    // Dates count as their serial, so day 0 at midnight is "No", "False" or "Off". A value that
    // yields no number comes back as its ordinary text.
    std::optional<Decimal> number = detail::NumberDecimal(value, 15);
    if (!number && detail::IsDateType(value) && detail::DateOfType(value).isValid())
        number = Decimal::FromDouble(DateToSerial(detail::DateOfType(value)), 15);
    if (!number)
        return Variant::Text(value);
    if (special == Named::GeneralNumber) {
        if (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float)
            return Variant::Text(value.toDouble());
        return plainText(*number);
    }
    // Negative numbers are on as well, such as the -1 of True.
    const bool on = !number->IsZero();
    switch (special) {
    case Named::YesNo:
        return on ? QStringLiteral("Yes") : QStringLiteral("No");
    case Named::TrueFalse:
        return on ? QStringLiteral("True") : QStringLiteral("False");
    // This is OnOff: Format does not call with None, and general number has returned above.
    default:
        return on ? QStringLiteral("On") : QStringLiteral("Off");
    }
}

} // namespace

QString Format(const QVariant &value, const QString &pattern)
{
    if (Variant::IsEmpty(value) || Variant::IsNull(value))
        return QString();
    if (pattern.isEmpty())
        return Variant::Text(value);
    Named special;
    const QString effective = expandNamed(pattern, special);
    if (special != Named::None)
        return formatSpecial(value, special);

    if (detail::IsDateType(value)) {
        const QDateTime date = detail::DateOfType(value);
        return date.isValid() ? formatDateValue(date, effective) : QString();
    }
    // Numeric text is caught here as well, so the date parser below sees only text that gave no
    // number.
    if (const auto number = detail::NumberDecimal(value, 15))
        return formatNumberValue(*number, effective);
    if (value.typeId() == QMetaType::QString) {
        const QString text = value.toString();
        // Text is read as a date only when the pattern has a date part to show; "12/14/2026" under
        // "0.00" comes back as written.
        if (hasDateTokens(effective)) {
            if (const auto date = detail::ParseDateText(text))
                return formatDate(*date, effective);
        }
        return text;
    }
    return Variant::Text(value);
}

} // namespace Corbalt::Conv
