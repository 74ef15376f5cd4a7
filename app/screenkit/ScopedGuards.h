// Guards for a screen's flags and the busy pointer: each gives back what it found when it goes out
// of scope, so an early return or a thrown error never leaves a screen believing it is still loading.
#pragma once

namespace Corbalt::ScreenKit {

// Sets a flag for the guard's life and then restores the value it had, so nested loads keep the
// outer load's flag set.
class FlagGuard
{
public:
    explicit FlagGuard(bool &flag, bool value = true)
        : m_flag(flag),
          m_before(flag)
    {
        m_flag = value;
    }
    ~FlagGuard() { m_flag = m_before; }
    FlagGuard(const FlagGuard &) = delete;
    FlagGuard &operator=(const FlagGuard &) = delete;

    bool before() const { return m_before; }

private:
    bool &m_flag;
    bool m_before;
};

// The hourglass while a step runs. release() takes it away early, before a message box is shown.
class BusyCursor
{
public:
    BusyCursor();
    ~BusyCursor();
    BusyCursor(const BusyCursor &) = delete;
    BusyCursor &operator=(const BusyCursor &) = delete;

    void release();

private:
    bool m_on = true;
};

} // namespace Corbalt::ScreenKit
