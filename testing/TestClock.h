#pragma once

#include <QByteArray>
#include <QDateTime>

namespace Corbalt::Testing {

// Fixes "now" for the lifetime of the object.
class FixedClock
{
public:
    explicit FixedClock(const QDateTime &now);
    ~FixedClock();
    FixedClock(const FixedClock &) = delete;
    FixedClock &operator=(const FixedClock &) = delete;
};

// Sets the local time zone of the process (TZ) for the lifetime of the object.
class ScopedTimeZone
{
public:
    explicit ScopedTimeZone(const char *ianaId);
    ~ScopedTimeZone();
    ScopedTimeZone(const ScopedTimeZone &) = delete;
    ScopedTimeZone &operator=(const ScopedTimeZone &) = delete;

private:
    QByteArray m_previous;
    bool m_hadPrevious = false;
};

} // namespace Corbalt::Testing
