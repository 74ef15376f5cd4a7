/*
 * Stages database connections that collide: a transaction holds rows while a prepared save runs on
 * another thread, and it commits once the save is seen to wait, to have begun or to have ended.
 * WriteWhileHeld holds on the caller's thread and saves on a new one. HeldElsewhere turns that
 * round, so its caller must announce the save with Saving() and finish with Done(). Barriers fix
 * the order between the threads, and atomic flags tell the polling loops when to commit.
 * WriteAtOnce holds nothing and releases several prepared saves together.
 */
#include "testing/HeldRows.h"

#include "common/CorbaltError.h"
#include "common/Variant.h"
#include "platform/recordset/Command.h"
#include "platform/recordset/TransactionGuard.h"

#include <QSettings>

#include <atomic>
#include <barrier>
#include <chrono>
#include <optional>
#include <thread>

namespace Corbalt::Testing {

namespace {

// Turns the end of a write into one text, empty when it went through. CorbaltError and
// std::exception are caught here because an exception that leaves a thread's function ends the
// program. A CorbaltError without a description becomes "refused (7)" for number 7, so that it
// does not read as written.
QString Run(const OpenConnection &open, const std::function<QString(const Platform::Connection &)> &write,
            std::uint32_t *number = nullptr)
{
    try {
        Platform::Connection connection = open();
        QString refusal = write(connection);
        connection.Close();
        return refusal;
    } catch (const CorbaltError &e) {
        if (number)
            *number = e.Number();
        return e.Description().isEmpty() ? QStringLiteral("refused (%1)").arg(e.Number()) : e.Description();
    } catch (const std::exception &e) {
        return QString::fromUtf8(e.what());
    }
}

// The returned function owns the statements, so it can run on another thread after the caller's
// list is gone. They run in list order.
HoldOn Statements(std::vector<HeldStatement> hold)
{
    return [hold = std::move(hold)](const Platform::Connection &connection) {
        Platform::Command command(connection);
        for (const HeldStatement &statement : hold)
            command.Execute(statement.sql, statement.values);
    };
}

} // namespace

HeldOutcome WriteWhileHeld(const Platform::Connection &holder, const std::vector<HeldStatement> &hold,
                           const OpenConnection &open,
                           const std::function<PreparedSave(const Platform::Connection &)> &prepare)
{
    return WriteWhileHeld(holder, Statements(hold), open, prepare);
}

HeldOutcome WriteWhileHeld(const Platform::Connection &holder, const HoldOn &hold, const OpenConnection &open,
                           const std::function<PreparedSave(const Platform::Connection &)> &prepare)
{
    const bool server = holder.backend() == Platform::Backend::PostgreSQL;
    // A third computer watches the server's sessions: the holder's own view is fixed for its
    // transaction.
    std::optional<Platform::Connection> watcher;
    if (server)
        watcher = open();
    HeldOutcome outcome;
    std::atomic<bool> begun{false}, ended{false};
    std::barrier step(2); // the screen read; then the rows held
    {
        std::optional<Platform::TransactionGuard> held;
        std::thread saving([&] {
            bool stepped = false;
            outcome.refusal = Run(
                open,
                [&](const Platform::Connection &connection) {
                    const PreparedSave save = prepare(connection);
                    stepped = true;
                    step.arrive_and_wait();
                    step.arrive_and_wait();
                    // Set before save(), since on SQLite the save may block until the holder
                    // commits, and the loop below goes by this flag.
                    begun = true;
                    return save();
                },
                &outcome.number);
            // A save that failed before the barrier gives up its place. The count falls from 2 to
            // 1, so the holder's first arrival is released, and its second passes alone if it has
            // not yet seen `ended`.
            if (!stepped) {
                step.arrive_and_drop();
            }
            ended = true;
        });
        step.arrive_and_wait();
        if (!ended) {
            held.emplace(holder);
            hold(holder);
            step.arrive_and_wait();
        }
        // After 60 seconds the holder commits anyway, so a save that is never seen to wait cannot
        // keep this loop running.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!ended && std::chrono::steady_clock::now() < deadline) {
            if (!server && begun)
                break;
            if (server) {
                const qint64 waiting = Variant::TrimmedText(
                    Platform::Command(*watcher).ExecuteScalar(
                        QStringLiteral("SELECT COUNT(*) FROM pg_stat_activity WHERE datname = current_database() "
                                       "AND wait_event_type = 'Lock'")))
                                           .toLongLong();
                if (waiting > 0) {
                    outcome.waited = true;
                    break;
                }
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1)); // a poll, not a wait for time
        }
        // The commit must come before the join: a save blocked on the held rows cannot go on while
        // they are locked.
        if (held)
            held->Commit();
        saving.join();
    }
    if (watcher)
        watcher->Close();
    return outcome;
}

// Shared by the calling thread and the holder's thread: `server` and `until` are set before that
// thread starts, and the flags that change later are atomic.
struct HeldElsewhere::State
{
    bool server = false;
    Until until = Until::SaveWaits;
    std::atomic<bool> saving{false}, done{false}, waited{false};
    std::barrier<> ready{2};
    std::thread holder;
    QString failure;
};

HeldElsewhere::HeldElsewhere(Platform::Backend backend, const OpenConnection &open, std::vector<HeldStatement> hold,
                             Until until)
    : HeldElsewhere(backend, open, Statements(std::move(hold)), until)
{
}

HeldElsewhere::HeldElsewhere(Platform::Backend backend, const OpenConnection &open, HoldOn hold, Until until)
    : m_state(std::make_unique<State>())
{
    State &state = *m_state;
    state.server = backend == Platform::Backend::PostgreSQL;
    state.until = until;
    // `open` and `hold` are kept by value, since the constructor returns while the thread still
    // runs. `state` can be a reference because the destructor joins the thread before m_state
    // goes.
    state.holder = std::thread([&state, open, hold = std::move(hold)] {
        bool arrived = false;
        try {
            Platform::Connection connection = open();
            std::optional<Platform::Connection> watcher;
            if (state.server)
                watcher = open();
            {
                Platform::TransactionGuard held(connection);
                hold(connection);
                arrived = true;
                state.ready.arrive_and_wait();
                const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
                const bool untilDone = state.until == Until::Done;
                while (!state.done && std::chrono::steady_clock::now() < deadline) {
                    if (!state.server && state.saving && !untilDone)
                        break;
                    // A lock counts only after Saving(), and the query is no longer sent once one
                    // was seen. With Until::Done the wait is recorded but the transaction stays
                    // open.
                    if (state.server && state.saving && !state.waited
                        && Variant::TrimmedText(
                               Platform::Command(*watcher).ExecuteScalar(QStringLiteral(
                                   "SELECT COUNT(*) FROM pg_stat_activity WHERE datname = current_database() "
                                   "AND wait_event_type = 'Lock'")))
                                   .toLongLong()
                               > 0) {
                        state.waited = true;
                        if (!untilDone)
                            break;
                    }
                    std::this_thread::sleep_for(std::chrono::milliseconds(1)); // a poll, not a wait for time
                }
                held.Commit();
            }
            if (watcher)
                watcher->Close();
            connection.Close();
        } catch (const CorbaltError &e) {
            state.failure = e.Description();
        }
        // When opening or `hold` raises a CorbaltError, dropping out of the barrier releases the
        // constructor, which would otherwise wait for ever.
        if (!arrived)
            state.ready.arrive_and_drop();
    });
    state.ready.arrive_and_wait();
}

HeldElsewhere::~HeldElsewhere()
{
    Done();
}

void HeldElsewhere::Saving()
{
    m_state->saving = true;
}

// Ends the polling loop, so that the holder commits if it has not done so, then joins its thread.
// A second call, such as the destructor's, finds nothing to join.
void HeldElsewhere::Done()
{
    m_state->done = true;
    if (m_state->holder.joinable())
        m_state->holder.join();
}

bool HeldElsewhere::Waited() const
{
    return m_state->waited;
}

namespace {

const QString kLockWaitKey = QStringLiteral("Database/LockWaitSeconds");

} // namespace

LockWaitSetting::LockWaitSetting(const QString &seconds)
    : m_before(QSettings().value(kLockWaitKey))
{
    QSettings().setValue(kLockWaitKey, seconds);
}

LockWaitSetting::~LockWaitSetting()
{
    // An invalid value means the key was absent before, so it is removed again instead of being
    // written back.
    if (m_before.isValid())
        QSettings().setValue(kLockWaitKey, m_before);
    else
        QSettings().remove(kLockWaitKey);
}

QStringList WriteAtOnce(int count, const OpenConnection &open,
                        const std::function<PreparedSave(int, const Platform::Connection &)> &prepare)
{
    // With a count of 3 and one clerk who cannot connect, the barrier falls to 2 and the other two
    // still save together.
    std::barrier together(count);
    QStringList refusals;
    // The list gets its full length before the threads start, so that each assigns its own element
    // and none resizes it.
    for (int n = 0; n < count; ++n)
        refusals << QString();
    std::vector<std::thread> writers;
    for (int n = 0; n < count; ++n) {
        writers.emplace_back([&, n] {
            bool arrived = false;
            refusals[n] = Run(open, [&](const Platform::Connection &connection) {
                const PreparedSave save = prepare(n, connection);
                arrived = true;
                together.arrive_and_wait();
                return save();
            });
            // A clerk who never got to Save must not leave the others waiting.
            if (!arrived)
                together.arrive_and_drop();
        });
    }
    for (std::thread &writer : writers)
        writer.join();
    return refusals;
}

} // namespace Corbalt::Testing
