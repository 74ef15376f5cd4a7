#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QTimeZone>

#include <exception>

// Text steps that several outside lines readers share.
namespace Corbalt::LinesFeed {

// A part of a page or feed that a reader must have is missing or unreadable; the reason names it.
class FeedFormatError : public std::exception
{
public:
    explicit FeedFormatError(QString reason) : m_reason(std::move(reason)), m_what(m_reason.toUtf8()) {}
    const QString &Reason() const { return m_reason; }
    const char *what() const noexcept override { return m_what.constData(); }

private:
    QString m_reason;
    QByteArray m_what;
};

// Every one-half sign (the feeds' single character) as ".5".
QString HalfToDecimal(QString text);
// The text before its first "(", trimmed; the text itself when it has none.
QString BeforeParenthesis(const QString &text);
// The text after its first "(" without any ")"; the text itself when it has none.
QString InsideParenthesis(const QString &text);
// A number as a plain decimal text, never "-0"; without leadingZero a magnitude below 1 is
// written without its "0" (-0.5 as "-.5").
QString NumberText(double value, bool leadingZero = true);
// The leading number of a text times -1, as NumberText writes it.
QString NegatedText(const QString &text, bool leadingZero = true);
// A text that reads as a date written "mm/dd/yyyy"; any other text unchanged.
QString DateText(const QString &text);
// A text that reads as a time (or date and time) written "HH:MM"; any other text unchanged.
QString ClockText(const QString &text);

// The zone the book keeps its game times in.
QTimeZone EasternZone();
// A feed's wall-clock moment in the zone `from` as the Eastern wall clock, by the zone
// database's rules for that day; invalid when the date or the time is.
QDateTime ToEastern(const QDate &date, const QTime &time, const QTimeZone &from);

} // namespace Corbalt::LinesFeed
