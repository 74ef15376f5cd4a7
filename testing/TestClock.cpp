/*
 * Overrides the clock and TZ in constructors and undoes that in destructors.
 */
#include "testing/TestClock.h"

#include "common/Clock.h"

#include <ctime>

namespace Corbalt::Testing {

FixedClock::FixedClock(const QDateTime &now) { Clock::SetFixed(now); }
FixedClock::~FixedClock() { Clock::SetFixed(QDateTime()); }

ScopedTimeZone::ScopedTimeZone(const char *ianaId)
    : m_previous(qgetenv("TZ"))
    , m_hadPrevious(qEnvironmentVariableIsSet("TZ"))
{
    qputenv("TZ", ianaId);
    ::tzset();
}

ScopedTimeZone::~ScopedTimeZone()
{
    // An unset TZ means the system's zone, an empty one UTC, so unset is restored as unset.
    if (m_hadPrevious)
        qputenv("TZ", m_previous);
    else
        qunsetenv("TZ");
    ::tzset();
}

} // namespace Corbalt::Testing
