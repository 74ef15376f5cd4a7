#pragma once

#include "common/CorbaltError.h"
#include "platform/recordset/Connection.h"

#include <QString>

#include <memory>
#include <optional>

// The check at the start of every write a user makes (a wager save, a payment, a delete, a line
// change, a record screen's save), made inside the write's transaction so that nothing the user
// saw goes stale between the check and the write:
// - in multi-user mode, the user the program runs as still exists and is still active with an
//   active role: a user the manager disables is stopped at his next save, not at his next start;
// - the book was not restored since the screen read what it saves: a restore (and an upgrade)
//   moves the 'restore' mark of SetupMark, and a screen holds the mark it read with its data;
// - the player key a wager is saved under still names the player the screen showed;
// - on a server, no restore is under way (Schema::kRestoreLock): a save then is refused in words
//   before it touches a table the restore replaces.
namespace Corbalt::WriteGuard {

// The book's restore mark as a screen read it with its data; empty: not read, not compared.
using Mark = std::optional<qint64>;

// The mark an object's rows were read under, held for its writes. A whole read (what the object
// holds is read anew) takes the book's mark; an added read (rows read beside those held) keeps
// the mark they were read under and takes one only when none is held. An object whose reads are
// a part of another object's read is handed that one's mark: its own reads keep it.
class HeldMark
{
public:
    void WholeRead(const Platform::Connection &connection);
    void AddedRead(const Platform::Connection &connection);
    // A whole read, or an added one.
    void Read(const Platform::Connection &connection, bool whole);
    void Hand(const Mark &mark);
    HeldMark &operator=(const Mark &mark); // a mark the object was given for one write
    void reset();
    const Mark &Get() const { return m_mark; }
    operator const Mark &() const { return m_mark; }
    explicit operator bool() const { return m_mark.has_value(); }

private:
    Mark m_mark;
    bool m_handed = false;
};

// The guard's refusals; nothing of the write was kept.
inline constexpr std::uint32_t kWriteRefused = ObjectError(2020);

// The mark the book holds now. Throws when it cannot be read.
Mark ReadMark(const Platform::Connection &connection);

// The program's writes on this connection are a user's: `login` in multi-user mode (a login
// that is no user, or a run with every right, passes empty: no user to check). Also takes the
// restore mark as the one this computer knows. From then on the connection refuses any statement
// that changes the book outside a BookWrite (BookWrite::Require).
void Watch(const Platform::Connection &connection, const QString &login);

// A wager's player as the screen showed him: his key and the alias the clerk confirmed.
struct ShownPlayer
{
    qint32 playerID = 0;
    QString alias; // empty: not shown, not compared
};

// Called first inside the write's transaction, by BookWrite once it counts the write open (on a
// server its first statement takes the restore lock, which the write gate lets through only
// there). Throws a CorbaltError (kWriteRefused, `source`)
// whose description tells the user what happened and what to do.
void Check(const Platform::Connection &connection, const QString &source, const Mark &readMark = {},
           const std::optional<ShownPlayer> &player = {});

// Inside the write's transaction, after its Check: the user the writes are made as holds any of
// `functions` ("A*B", as the screens name them) now, not only when his screen opened, so that a
// right the manager took away on another computer stops the write it guards. A write made as no
// user (single-user, a login with every right) passes. Throws kWriteRefused (`source`) naming the
// functions; nothing of the write was kept.
void RequireRight(const Platform::Connection &connection, const QString &source, const QString &functions);

// Whether the user the writes are made as holds any of `functions` now; false when the writes
// are made as no user. For a rule that holds a user to a narrower right (a wager changed only
// before its games start), inside the write's transaction.
bool UserHolds(const Platform::Connection &connection, const QString &functions);

// The rights the book's wagers and payments stand on, as the roles name them.
inline const QString kAddWagersRight = QStringLiteral("Add Wagers");
inline const QString kModifyWagersRight = QStringLiteral("Modify Wagers");
inline const QString kModifyBeforeStartRight = QStringLiteral("Modify Wagers Before Game Start");
inline const QString kDeleteWagersRight = QStringLiteral("Delete Wagers");
inline const QString kDeleteBeforeStartRight = QStringLiteral("Delete Wagers Before Game Start");
inline const QString kFullMaintenanceRight = QStringLiteral("Full Maintenance Access");
inline const QString kUpdatePaymentsRight = QStringLiteral("Update Payments");
// And those of the lines, the scores and the schedule.
inline const QString kModifyLinesRight = QStringLiteral("Modify Lines/Odds");
inline const QString kLinesOnTheFlyRight = QStringLiteral("Modify Lines On-The-Fly");
inline const QString kUpdateScoresRight = QStringLiteral("Update Scores");
inline const QString kMaintenanceRights = QStringLiteral("Limited Maintenance Access*Full Maintenance Access");
// The rest the screens check, and the lists of them the screens and the writes share.
inline const QString kViewOnlyWagersRight = QStringLiteral("View Only Wagers");
inline const QString kViewOnlyLinesRight = QStringLiteral("View Only Lines/Odds");
inline const QString kDisplayInactiveGamesRight = QStringLiteral("Display Inactive Games");
inline const QString kViewOnlyScoresRight = QStringLiteral("View Only Scores");
inline const QString kViewOnlyPaymentsRight = QStringLiteral("View Only Payments");
inline const QString kLimitedMaintenanceRight = QStringLiteral("Limited Maintenance Access");
inline const QString kReportingRight = QStringLiteral("Reporting");
inline const QString kModifyWagersRights = kModifyWagersRight + QLatin1Char('*') + kModifyBeforeStartRight;
inline const QString kDeleteWagersRights = kDeleteWagersRight + QLatin1Char('*') + kDeleteBeforeStartRight;
inline const QString kLinesOddsRights = kModifyLinesRight + QLatin1Char('*') + kViewOnlyLinesRight;
inline const QString kScoresRights = kUpdateScoresRight + QLatin1Char('*') + kViewOnlyScoresRight;
inline const QString kPaymentsRights = kUpdatePaymentsRight + QLatin1Char('*') + kViewOnlyPaymentsRight;

// The refusal of a restore, before a save's own checks: a screen read before a restore hears of
// the restore, not of a lookup or a comparison that fails on the restored book. One small read
// of the mark (none with `now`, a mark the caller read already); an empty readMark is left for
// the write's own refusal. The check inside the write's transaction is still made. A save made
// inside an open transaction (a batch of rows) reads nothing here: no screen asks between its
// rows, and each row's write is checked.
void RefuseIfRestored(const Platform::Connection &connection, const QString &source, const Mark &readMark);
void RefuseIfRestored(const Platform::Connection &connection, const QString &source, const Mark &readMark,
                      const Mark &now);

// After the connection was opened again: true once when the book was restored since this
// computer last knew its mark (from Watch, a refusal that told of it, or an earlier call).
bool RestoredSinceKnown(const Platform::Connection &connection);

// What the user is told.
QString UserRefusedText(const QString &login);
QString RestoredText();
QString RestoreUnderWayText();
QString RightRefusedText(const QString &functions);
QString PlayerChangedText(qint32 playerID, const QString &shownAlias, const QString &storedAlias);
QString RestoredNoticeText();

} // namespace Corbalt::WriteGuard

namespace Corbalt {

// The one way a write of the book opens: a transaction whose first statement is the guard's
// check with the mark the writing object read its data under. A write with no mark refuses
// (the object read nothing the write could stand on: a fault of the program, not of the user),
// so no write can skip the comparison. Commit() keeps the work; leaving without it rolls back.
// Inside another BookWrite of the connection it is a savepoint, checked with its own mark.
class BookWrite
{
public:
    BookWrite(const Platform::Connection &connection, const QString &source, const WriteGuard::Mark &readMark,
              const std::optional<WriteGuard::ShownPlayer> &player = {});
    ~BookWrite();
    BookWrite(const BookWrite &) = delete;
    BookWrite &operator=(const BookWrite &) = delete;

    void Commit();

    // For a write that is only ever a part of a larger one (a payment's log entry, a wager's
    // picks): refused (kWriteRefused, nothing written) unless a BookWrite of the connection is
    // open, whose check covers it.
    static void Require(const Platform::Connection &connection, const QString &source);

    // The book's one order of holds. Every write takes the rows it holds in this order, each
    // kind in key order in one statement, so that two writes never wait on each other in a
    // circle:
    //   1. the manager's row (the house settings a clearing compares);
    //   2. players, by PlayerID;
    //   3. sports, seasons and teams a reference delete removes;
    //   4. games (Schedule rows), by ScheduleID (a wager's save holds its picks' games to read:
    //      saves on one game do not wait on each other, a change of its scores waits for them);
    //   5. wagers, by WagerID (their picks go with them);
    //   6. the log: payment rows, line and score history.
    // A write that learns what it must hold only from rows further down the order (a game's
    // delete, which finds its wagers' players through the wagers; a wager given to another
    // player, whose first player is read from the wager) reads those without a hold, holds in the
    // order above, then reads again under the hold and refuses what moved.
    // What rows are held for.
    enum class HeldFor {
        Change, // changed, or compared for a change: rows that refer to them may still be written
        Remove, // removed with what refers to them: a row referring to them meanwhile waits too
        Read,   // read to decide the write (a wager's games, graded by): held alike by many such
                // writes at once, while one that changes or removes them waits, and they for it
    };
    // What a write compares before it writes (a stored score, a debit/credit, a count its question
    // named), read so that the comparison and the write are one step: inside an open BookWrite of
    // the connection (outside one it refuses, as Require), the rows the text reads stay held until
    // the write ends, where the server locks rows (another computer's write of them waits, and
    // this read waits for one under way and then reads what it committed); SQLite's write holds
    // the whole book from its start. `select` reads rows of one table, or of tables joined without
    // an outer side, with no aggregate, DISTINCT or GROUP BY (a count is made over the held rows of
    // its parent: Hold the parent first).
    static QString Holding(const Platform::Connection &connection, const QString &source, const QString &select,
                           HeldFor heldFor = HeldFor::Change);
    // Runs Holding(select) with `parameters` for its locks alone: the parent rows that every write
    // of the children takes first (a player's row before his wagers and payments).
    static void Hold(const Platform::Connection &connection, const QString &source, const QString &select,
                     const QVariantList &parameters, HeldFor heldFor = HeldFor::Change);

private:
    struct Open; // the transaction, counted among the connection's open writes until it ends
    std::unique_ptr<Open> m_open;
};

// A part of an open BookWrite that may fail alone (a savepoint), under the check the write made:
// a grading run's wager, a batch that falls back to its rows one by one. Refused like Require
// outside a BookWrite.
class BookWritePart
{
public:
    BookWritePart(const Platform::Connection &connection, const QString &source);
    ~BookWritePart();
    BookWritePart(const BookWritePart &) = delete;
    BookWritePart &operator=(const BookWritePart &) = delete;

    void Commit();

private:
    struct Savepoint;
    std::unique_ptr<Savepoint> m_savepoint;
};

} // namespace Corbalt
