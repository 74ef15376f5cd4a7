#pragma once

#include "common/Currency.h"

#include <QDateTime>
#include <QString>
#include <QVariant>

// The system's text, number and date conversions, in one place: no other part of the system
// reads a number, a date or a pattern of its own. US conventions and the "C" locale throughout;
// month and day names in English whatever the user's locale.
//
// Errors are CorbaltError with the system's runtime error numbers (common/RuntimeErrors.h):
// 5 invalid argument, 6 overflow, 13 type mismatch, 93 invalid Like pattern, 94 invalid use of Null.
namespace Corbalt::Conv {

// ---- Numbers ------------------------------------------------------------------------------

// Blanks (spaces, tabs, line feeds) anywhere are ignored; an optional sign, digits, one decimal
// point and an exponent (E or D) are read up to the first character that cannot continue the
// number; "&H1F" and "&O17" are hex and octal. No number gives 0. Val("1,000") is 1.
// "&HFFFF" is -1: radix values that fit 16 bits are 16-bit.
double Val(const QString &text);

// IsNumeric: blanks around the text, a sign before or after, "$", "," between
// integer digits, one '.', an exponent, parentheses for a negative amount, "&H"/"&O".
// Empty text is not numeric; the Empty variant is, Null is not; booleans and numbers are;
// dates are not.
bool IsNumeric(const QString &text);
bool IsNumeric(const QVariant &value);
inline bool IsNumeric(const char *text) { return IsNumeric(QString::fromUtf8(text)); }

// Whole numbers, halves to even (CInt(2.5) = 2, CInt(3.5) = 4). Text goes through IsNumeric's
// rules (else 13 "Type mismatch"); out of range is 6 "Overflow"; Null is 94.
// True is -1, Empty is 0 and a date is its serial number (days since 12/30/1899).
qint16 CInt(double value);
qint16 CInt(Currency value);
qint16 CInt(const QVariant &value);
qint32 CLng(double value);
qint32 CLng(Currency value);
qint32 CLng(const QVariant &value);
double CDbl(const QVariant &value);
// Numeric text converts exactly; doubles round half to even on their shortest decimal text.
Currency CCur(double value);
Currency CCur(const QVariant &value);

// ---- Format -------------------------------------------------------------------------------

// Format. An empty pattern gives Variant::Text(value); Empty and Null give "".
//
// Number patterns: up to three sections "positive;negative;zero". With one section a negative
// value is formatted by it with "-" put in front of everything (so "$#,##0.00" gives
// "-$1,234.57"); a second section gets the magnitude and no sign; an empty section falls back
// to the first. The section is chosen by the value before rounding, so
// Format(-0.001, "0.00") is "-0.00". '0' shows a digit or a zero, '#' a digit if there is one;
// integer digits beyond the placeholders all show; a '0' anywhere in the integer part forces
// digits from there rightwards ("#000000" gives at least six). ',' between placeholders groups
// by thousands; ',' just before the point (or the end) divides by 1000. '%' multiplies by 100.
// A '.' in the pattern always shows ("#.##" on 5 is "5."). Rounding is half away from zero on
// the decimal value (0.125 -> "0.13"; doubles are taken to 15 significant digits first,
// Currency exactly). "E+00"/"E-00" give scientific notation. Anything else, quoted text and
// \-escaped characters are shown as they are.
//
// Date patterns (any case): d dd ddd dddd ddddd(short date) dddddd(long date), w ww q y,
// m mm mmm mmmm (m/mm is minutes right after an hour or right before seconds), n nn,
// yy yyyy, h hh (12-hour when an AM/PM marker is present), s ss, ttttt, c,
// "AM/PM" "am/pm" "A/P" "a/p" and "AMPM" (always "AM"/"PM"). In a date pattern every other
// character is literal, so "HH:MM:SS.000" shows ".000" as written.
//
// Named formats: General Number, Currency, Fixed, Standard, Percent, Scientific, Yes/No,
// True/False, On/Off, General Date, Long Date, Medium Date, Short Date, Long Time, Medium Time,
// Short Time.
//
// Values: numbers (int, double, Currency, bool as -1/0) use number patterns; dates (QDate,
// QDateTime, QTime on day 0) use date patterns; numeric text formats as its number; other text
// that is a date formats as that date under a date pattern, and is returned unchanged otherwise.
// A number under a pattern with date letters and no digit placeholders is a date serial; a date
// under a pattern of digit placeholders only is its serial number.
QString Format(const QVariant &value, const QString &pattern = QString());

// ---- Like ---------------------------------------------------------------------------------

// Like under Option Compare Binary (case-sensitive), matching the whole text:
// '*' any run, '?' any one character, '#' one digit, "[A-Z]" ranges, "[!0-9]" negated,
// "[abc]" sets; "[[]" is a literal '['. A malformed class throws 93.
bool Like(const QString &text, const QString &pattern);

// ---- Dates --------------------------------------------------------------------------------

// Day 0 of the date serials that books store; a time alone is a time on this day.
inline QDate ZeroDate() { return QDate(1899, 12, 30); }

// Texts read as dates: "M/d/yyyy", "mm/dd/yyyy", "M/d/yy" and "M-d-yyyy" (two-digit years
// 00-29 are 2000s, 30-99 1900s), ISO "yyyy-MM-dd", month names ("December 14, 2026",
// "Dec 14, 2026", "14-Dec-2026", an optional leading weekday "Monday, "), each optionally
// followed by a time ("7:30 PM", "19:30", "19:30:05"; after an ISO date also with 'T' and
// fractional seconds); and a time alone ("h:mm AM/PM", "h:mm:ss PM", "7 PM", "HH:mm"), on day 0.
// Invalid calendar dates (2/30/2026) are not dates; neither are numbers. Years 100-9999.
// Results are local times (QDateTime's default), wall-clock fields as written; a time in an hour
// skipped by a daylight-saving change, which has no local QDateTime, keeps its fields at the
// offset in force before the change.
bool IsDate(const QVariant &value);
// As IsDate, plus numbers as date serials and Empty as day 0; text that is not a date throws 13,
// Null throws 94.
QDateTime CDate(const QVariant &value);
QDate DateValue(const QVariant &value);
QTime TimeValue(const QVariant &value);

// Days since 12/30/1899 with the time as the fraction; negative serials carry a positive time
// (-1.25 is 12/29/1899 6:00 AM).
double DateToSerial(const QDateTime &value);
QDateTime SerialToDate(double serial); // throws 6 outside years 100-9999

// Months and days beyond their range carry over: DateSerial(2026, 13, 1) is 1/1/2027 and day 0
// is the last day of the previous month. Years 0-29 are 2000s and 30-99 1900s.
QDate DateSerial(int year, int month, int day);

// Intervals "yyyy", "q", "m", "y", "d", "w", "ww", "h", "n", "s" (any case; others throw 5).
// Month steps keep the day where it exists, else the month's last day. Hours, minutes and
// seconds count on the wall clock, as stored dates have no zone.
QDateTime DateAdd(const QString &interval, qint64 number, const QDateTime &date);
QDate DateAdd(const QString &interval, qint64 number, const QDate &date);
// Boundaries crossed from date1 to date2 (negative when date2 is earlier): DateDiff("d",
// 11:59 PM, 12:01 AM the next day) is 1, DateDiff("yyyy", 12/31, 1/1) is 1. "w" counts whole
// weeks, "ww" Sundays crossed.
qint64 DateDiff(const QString &interval, const QDateTime &date1, const QDateTime &date2);
qint64 DateDiff(const QString &interval, const QDate &date1, const QDate &date2);

// 1 for the first day of the week (Sunday by default) to 7.
int Weekday(const QDate &date, int firstDayOfWeek = 1);
QString MonthName(int month, bool abbreviate = false);     // 1 = January
QString WeekdayName(int weekday, bool abbreviate = false); // 1 = Sunday

// ---- Text ---------------------------------------------------------------------------------
// Positions count from 1; a position or length out of range throws 5.

QString Trim(const QString &text); // spaces only, unlike QString::trimmed
QString LTrim(const QString &text);
QString RTrim(const QString &text);
QString Left(const QString &text, qsizetype length);
QString Right(const QString &text, qsizetype length);
QString Mid(const QString &text, qsizetype start, qsizetype length = -1); // -1: to the end
// Position of find in text from start, 0 when absent; an empty find gives start.
qsizetype InStr(const QString &text, const QString &find, Qt::CaseSensitivity cs = Qt::CaseSensitive);
qsizetype InStr(qsizetype start, const QString &text, const QString &find,
                Qt::CaseSensitivity cs = Qt::CaseSensitive);
// Last position of find lying wholly within the first `start` characters (-1: all), 0 when absent.
qsizetype InStrRev(const QString &text, const QString &find, qsizetype start = -1,
                   Qt::CaseSensitivity cs = Qt::CaseSensitive);
// The result begins at `start` (the text before it is dropped) and at most
// `count` replacements are made (-1: all).
QString Replace(const QString &expression, const QString &find, const QString &replacement,
                qsizetype start = 1, qsizetype count = -1, Qt::CaseSensitivity cs = Qt::CaseSensitive);
// First letter of every word capital, the rest small; words are separated by blanks only
// ("o'neil" gives "O'neil").
QString StrConvProper(const QString &text);
QString Space(qsizetype count);
QString String(qsizetype count, QChar character);

} // namespace Corbalt::Conv
