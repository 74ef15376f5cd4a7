#include "controls/datepicker/DateText.h"

#include "common/Conversion.h"
#include "common/CorbaltError.h"

#include <exception>
#include <optional>

namespace Corbalt::Controls {

namespace {

// Month, day and year are whole numbers rounded half to even into 16 bits, as stored dates
// held them; a number that does not fit is not a date.
std::optional<int> Whole(double value)
{
    try {
        return Conv::CInt(value);
    } catch (const CorbaltError &) {
        return std::nullopt;
    }
}

} // namespace

QString ParseDateText(const QString &input, const QDate &today)
{
    const QString error = QString::fromLatin1(kDateTextError);
    const QString text = Conv::Trim(input);
    if (text.isEmpty())
        return {};
    const qsizetype length = text.size();
    // Positions count from 1; beyond the end there is no character, which sorts below '0'.
    const auto at = [&](qsizetype pos) { return pos >= 1 && pos <= length ? text.at(pos - 1) : QChar(); };
    const auto isDigit = [&](qsizetype pos) {
        const QChar c = at(pos);
        return c >= QLatin1Char('0') && c <= QLatin1Char('9');
    };
    const auto skipToDigit = [&](qsizetype &pos) {
        while (!isDigit(pos) && pos < length)
            ++pos;
    };

    // A month of "2" to "9" (or a letter) has one character, as does one followed by a separator.
    const qsizetype monthLength = (!isDigit(2) || at(1) > QLatin1Char('1')) ? 1 : 2;
    double month = Conv::Val(text.left(monthLength));
    double day = 0;
    double year = 0;

    qsizetype pos = monthLength + 1;
    skipToDigit(pos);
    if (pos <= length) {
        // Days of the 10th and later begin with 0 to 3; a 4 to 9 is a day of its own.
        if (at(pos) <= QLatin1Char('3')) {
            day = Conv::Val(text.mid(pos - 1, 2));
            pos += 2;
        } else {
            day = Conv::Val(text.mid(pos - 1, 1));
            pos += 1;
        }
        skipToDigit(pos);
        if (pos <= length) {
            year = Conv::Val(text.mid(pos - 1));
            if (year > 9999 || year < 0)
                return error;
        }
    }

    const std::optional<int> m = Whole(month);
    const std::optional<int> d = Whole(day);
    const std::optional<int> y0 = Whole(year);
    if (!m || !d || !y0)
        return error;
    int y = *y0;
    if (*m == 0 && *d == 0 && y == 0)
        return {};
    if (*m < 1 || *m > 12 || *d < 1 || *d > 31 || y < 0)
        return error;
    if (y < 100)
        y += today.year() - today.year() % 100;
    if (y < 1900 || y > 9999)
        return error;
    if (!QDate::isValid(y, *m, *d))
        return error;
    return QStringLiteral("%1/%2/%3").arg(*m).arg(*d).arg(y);
}

bool ReadDateText(const QString &text, const QString &format, QString &result, QDate &date, const QDate &today)
{
    result.clear();
    date = QDate();
    if (text.isEmpty())
        return true;
    try {
        const QString parsed = ParseDateText(text, today);
        if (parsed.isEmpty())
            return true;
        if (!Conv::IsDate(parsed))
            return false;
        const QDate read = Conv::DateValue(parsed);
        const QString formatted = Conv::Format(read, format.isEmpty() ? QStringLiteral("mm/dd/yyyy") : format);
        result = formatted;
        date = read;
        return true;
    } catch (const std::exception &) {
        result.clear();
        date = QDate();
        return false;
    }
}

bool FormatDateText(const QString &text, const QString &format, QString &result, const QDate &today)
{
    QDate date;
    return ReadDateText(text, format, result, date, today);
}

} // namespace Corbalt::Controls
