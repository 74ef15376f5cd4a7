#pragma once

#include "platform/recordset/Connection.h"

#include <QString>
#include <QVariant>
#include <QVariantList>

#include <cstdint>

#include <functional>
#include <memory>
#include <vector>

// Two computers at the same instant: one has begun a write and holds rows (an UPDATE it has not
// committed, a SELECT ... FOR UPDATE) while the other saves through the program's own classes.
namespace Corbalt::Testing {

// A connection to the test's book, opened on the calling thread.
using OpenConnection = std::function<Platform::Connection()>;

// One statement the holding computer runs inside its open transaction.
struct HeldStatement
{
    QString sql;
    QVariantList values;
};

// How the saving computer's write ended.
struct HeldOutcome
{
    bool waited = false;      // it waited for the held rows (PostgreSQL; SQLite's queue cannot be watched)
    QString refusal;          // empty: it went through; else the error it raised, or why it did not write
    std::uint32_t number = 0; // the number of the CorbaltError it raised; 0 for none
    bool Written() const { return refusal.isEmpty(); }
};

// What the holding computer does inside its open transaction: statements, or a write through the
// program's own classes on its connection.
using HoldOn = std::function<void(const Platform::Connection &)>;

// A save prepared on its computer (its screen read, the clerk's entries typed): it returns an
// empty text when it wrote, else why not; a CorbaltError it raises is its refusal.
using PreparedSave = std::function<QString()>;

// `prepare` runs on a thread of its own with a connection that `open` makes there (the screen is
// read before the other computer writes); then `holder` begins a transaction and runs `hold`; then
// the prepared save runs, and the holder commits once the save waits on a lock (PostgreSQL) or
// has begun (SQLite, whose writer waits for the holder's and then reads anew), or has ended.
HeldOutcome WriteWhileHeld(const Platform::Connection &holder, const std::vector<HeldStatement> &hold,
                           const OpenConnection &open,
                           const std::function<PreparedSave(const Platform::Connection &)> &prepare);
HeldOutcome WriteWhileHeld(const Platform::Connection &holder, const HoldOn &hold, const OpenConnection &open,
                           const std::function<PreparedSave(const Platform::Connection &)> &prepare);

// Another computer's write under way while this thread (a screen's) saves: made on a thread of
// its own, it begins a transaction and runs `hold` before the constructor returns; it commits
// once this thread's save waits on a lock (PostgreSQL), or once Saving() was called (SQLite, whose
// writer then waits for it), or at Done(). Call Saving() just before the save and Done() after it.
// Held until Done, it commits at Done() alone: a computer that stopped mid-write, which the save
// waits for until its limit.
class HeldElsewhere
{
public:
    enum class Until { SaveWaits, Done };
    HeldElsewhere(Platform::Backend backend, const OpenConnection &open, std::vector<HeldStatement> hold,
                  Until until = Until::SaveWaits);
    HeldElsewhere(Platform::Backend backend, const OpenConnection &open, HoldOn hold, Until until = Until::SaveWaits);
    ~HeldElsewhere();
    HeldElsewhere(const HeldElsewhere &) = delete;
    HeldElsewhere &operator=(const HeldElsewhere &) = delete;

    void Saving();
    void Done();
    // The save waited for the held rows (PostgreSQL only; SQLite's queue cannot be watched).
    bool Waited() const;

private:
    struct State;
    std::unique_ptr<State> m_state;
};

// The limit of a wait for another computer's write (the setting Platform::LockWaitLimit reads)
// for the connections opened while it lives, in seconds; the setting as it was afterwards.
class LockWaitSetting
{
public:
    explicit LockWaitSetting(const QString &seconds);
    ~LockWaitSetting();
    LockWaitSetting(const LockWaitSetting &) = delete;
    LockWaitSetting &operator=(const LockWaitSetting &) = delete;

private:
    QVariant m_before;
};

// `count` clerks, each on a thread and a connection of its own: each prepares its save (reads its
// screen, types), then all press Save together. Returns each one's refusal (empty: written), in
// order.
QStringList WriteAtOnce(int count, const OpenConnection &open,
                        const std::function<PreparedSave(int, const Platform::Connection &)> &prepare);

} // namespace Corbalt::Testing
