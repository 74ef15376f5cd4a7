#pragma once

#include "common/CorbaltError.h"
#include "platform/recordset/Connection.h"
#include "platform/recordset/TransactionGuard.h"

#include <QString>

#include <optional>

// The check at the start of every write a user makes (a wager save, a payment, a delete, a line
// change, a record screen's save), made inside the write's transaction so that nothing the user
// saw goes stale between the check and the write:
// - in multi-user mode, the user the program runs as still exists and is still active with an
//   active role: a user the manager disables is stopped at his next save, not at his next start;
// - the book was not restored since the screen read what it saves: a restore (and an upgrade)
//   moves the 'restore' mark of SetupMark, and a screen holds the mark it read with its data;
// - the player key a wager is saved under still names the player the screen showed.
namespace Corbalt::WriteGuard {

// The book's restore mark as a screen read it with its data; empty: not read, not compared.
using Mark = std::optional<qint64>;

// The guard's refusals; nothing of the write was kept.
inline constexpr std::uint32_t kWriteRefused = ObjectError(2020);

// The mark the book holds now. Throws when it cannot be read.
Mark ReadMark(const Platform::Connection &connection);

// The program's writes on this connection are a user's: `login` in multi-user mode (a login
// that is no user, or a run with every right, passes empty: no user to check). Also takes the
// restore mark as the one this computer knows.
void Watch(const Platform::Connection &connection, const QString &login);

// A wager's player as the screen showed him: his key and the alias the clerk confirmed.
struct ShownPlayer
{
    qint32 playerID = 0;
    QString alias; // empty: not shown, not compared
};

// Called first inside the write's transaction. Throws a CorbaltError (kWriteRefused, `source`)
// whose description tells the user what happened and what to do.
void Check(const Platform::Connection &connection, const QString &source, const Mark &readMark = {},
           const std::optional<ShownPlayer> &player = {});

// After the connection was opened again: true once when the book was restored since this
// computer last knew its mark (from Watch, a refusal that told of it, or an earlier call).
bool RestoredSinceKnown(const Platform::Connection &connection);

// What the user is told.
QString UserRefusedText(const QString &login);
QString RestoredText();
QString PlayerChangedText(qint32 playerID, const QString &shownAlias, const QString &storedAlias);
QString RestoredNoticeText();

} // namespace Corbalt::WriteGuard

namespace Corbalt {

// The one way a write of the book opens: a transaction whose first statement is the guard's
// check with the mark the writing object read its data under. A write with no mark refuses
// (the object read nothing the write could stand on: a fault of the program, not of the user),
// so no write can skip the comparison. Commit() keeps the work; leaving without it rolls back.
class BookWrite
{
public:
    BookWrite(const Platform::Connection &connection, const QString &source, const WriteGuard::Mark &readMark,
              const std::optional<WriteGuard::ShownPlayer> &player = {});
    BookWrite(const BookWrite &) = delete;
    BookWrite &operator=(const BookWrite &) = delete;

    void Commit() { m_transaction.Commit(); }

private:
    Platform::TransactionGuard m_transaction;
};

} // namespace Corbalt
