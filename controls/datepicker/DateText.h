#pragma once

#include <QDate>
#include <QString>

// How the date picker reads what a user typed. Month always comes first and day second,
// whatever the computer's regional order; a two-digit (or missing) year falls in the century of
// today, which the caller passes in so that the rule can be tested at any date.
namespace Corbalt::Controls {

// The marker ParseDateText returns for a text that is not a date.
inline constexpr const char *kDateTextError = "ERROR";

// Free-form text, with or without separators ("010205", "1/2/05", "12252005", "2/3") as
// "M/d/yyyy", empty text when nothing (or only zeros) was typed, or kDateTextError.
QString ParseDateText(const QString &text, const QDate &today);

// The parsed text formatted with format ("mm/dd/yyyy" when empty) into result. True with an
// empty result for empty or all-zero text; false with an empty result for text that is not a
// date. Never throws.
bool FormatDateText(const QString &text, const QString &format, QString &result, const QDate &today);

// As FormatDateText, also giving the date read (null when result is empty), so that the picker
// keeps the date itself rather than reading its formatted text back.
bool ReadDateText(const QString &text, const QString &format, QString &result, QDate &date, const QDate &today);

} // namespace Corbalt::Controls
