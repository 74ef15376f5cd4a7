#pragma once

#include "common/CorbaltError.h"
#include "platform/recordset/Command.h"
#include "platform/recordset/Connection.h"

#include <QElapsedTimer>
#include <QThread>

#include <atomic>
#include <functional>
#include <string>
#include <thread>

#include <gtest/gtest.h>

namespace Corbalt::Testing {

// What a write made while another computer held its rows ended in: the error it raised, if any.
struct HeldOutcome
{
    bool raised = false;
    std::uint32_t number = 0;
    QString description;
};

// PostgreSQL only. `hold` has opened a transaction on another connection that changed (and so
// locked) a row the write reads; `write` then runs on a thread of its own, on a connection it
// opens, and the hold is committed by `release` once the server shows the write waiting for a
// lock, or once the write ended without waiting. The write's outcome is returned.
inline HeldOutcome WriteWhileHeld(const Platform::Connection &watch, const std::function<void()> &release,
                                  const std::function<void()> &write)
{
    HeldOutcome outcome;
    std::atomic<bool> done{false};
    std::thread writer([&] {
        try {
            write();
        } catch (const CorbaltError &e) {
            outcome.raised = true;
            outcome.number = e.Number();
            outcome.description = e.Description();
        }
        done = true;
    });
    QElapsedTimer waited;
    waited.start();
    const Platform::Command command(watch);
    while (!done && waited.elapsed() < 60000) {
        // This test's database only: the cluster serves other tests at the same time.
        if (command.ExecuteScalar(QStringLiteral("SELECT COUNT(*) FROM pg_stat_activity WHERE datname = "
                                                 "current_database() AND wait_event_type = 'Lock'"))
                .toInt()
            > 0)
            break;
        QThread::yieldCurrentThread();
    }
    EXPECT_LT(waited.elapsed(), 60000) << "the write neither waited nor ended";
    release();
    writer.join();
    return outcome;
}

} // namespace Corbalt::Testing
