#pragma once

#include "business/datacore/WriteGuard.h"
#include "common/CorbaltError.h"
#include "common/Currency.h"
#include "platform/recordset/Connection.h"
#include "platform/recordset/SqlParameters.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QVariantList>

#include <optional>

// Deletes of games, game dates, teams, seasons and sports take the wagers with a pick on what
// they delete. Only the wager book removes a wager and moves its money to the player's
// debit/credit. The book reaches these deletes through this interface, handed to the deleting
// object by its caller (the screens; the program and the tests wire the book in).
namespace Corbalt {

// What a delete does with the money of the wagers it takes.
enum class WagerDeleteRule {
    // A wager deleted on its own (payouts, search, wager entry) is void: what was paid on it
    // changed hands all the same and moves to the player's debit/credit.
    Void,
    // A wager cleared away with its games (game, date, team, season, sport): every balance stays
    // as it stands. What a graded wager still owes, either way, moves to the debit/credit; what was
    // settled stays settled; a pending wager goes with nothing owed.
    KeepBalance,
};

// One stored wager as a delete finds it.
struct WagerGoing
{
    qint32 wagerID = 0;
    qint32 playerID = 0;
    QString player;      // the player's alias
    QString result;      // its name, "Player Won", ...; empty when not graded
    bool graded = false; // a result other than pending
    // What the delete moves to the player's debit/credit (> 0 the player owes it); none when
    // nothing moves.
    std::optional<Currency> toDebitCredit;
    // The stored columns the money depends on, as read: a change of any of them since a question
    // makes the delete refuse.
    QVariantList stored;
};

// What a delete would take of the wagers, in key order, and by which rule.
struct WagersGoing
{
    WagerDeleteRule rule = WagerDeleteRule::Void;
    QList<WagerGoing> wagers;
};

class WagerRemover
{
public:
    virtual ~WagerRemover() = default;
    // The stored wagers of the list as a delete of them would find them now; with lock, inside
    // the caller's write, held where the server locks rows.
    virtual WagersGoing ReadGoing(const Platform::Connection &connection, const QList<qint32> &wagerIDs,
                                  WagerDeleteRule rule, bool lock) = 0;
    // Inside the caller's transaction on `connection`: deletes the wagers read (with their picks)
    // and writes their moves to the debits/credits, one statement per table.
    virtual void Remove(const Platform::Connection &connection, const WagersGoing &going, const QString &source) = 0;
};

// A delete that would take wagers without the wager book to remove them; nothing was deleted.
inline constexpr std::uint32_t kWagersNeedTheBook = ObjectError(2021);
// A delete whose wagers or games changed since its question was asked; nothing was deleted.
inline constexpr std::uint32_t kDeleteChanged = ObjectError(2022);

// The delete question led by what goes of the wagers and what it changes in each player's
// balance; the question alone when no wager goes. The one builder of every delete question that
// takes wagers.
QString WagersGoingQuestion(const WagersGoing &going, const QString &question);

// What changed between the wagers a question named and those a delete finds now, one clause per
// wager ("wager 12 was added"); empty when nothing did.
QStringList WagersChanged(const WagersGoing &asked, const WagersGoing &now);

// The refusal of a delete whose question no longer holds: what changed, and that nothing was
// deleted.
[[noreturn]] void RefuseChangedDelete(const QStringList &changes, const QString &source);

// A player's money that a delete of his wagers takes with them, as read: each row of his payment
// log (its key and the columns its money depends on), his debit/credit (> 0 he owes it) and his
// balance due (> 0 owed to him).
struct PlayerMoneyGoing
{
    QList<QVariantList> payments;
    Currency debitCredit;
    Currency balanceDue;
};

// What changed between a player's money a question named and what a delete finds now, one clause
// per change ("a payment was added"); empty when nothing did.
QStringList PlayerMoneyChanged(const PlayerMoneyGoing &asked, const PlayerMoneyGoing &now);

// What a delete question named, kept by the object that asked, so that the delete at Yes takes
// exactly that: the delete it was asked for, the games of a date, the wagers as read and, for a
// delete of a player's wagers, his money.
struct AskedDelete
{
    QString of;          // the object's own name of the delete ("season 4"); empty: nothing asked
    QList<qint32> games; // a delete of a date's games: the games it named
    WagersGoing wagers;
    PlayerMoneyGoing money = {};

    // Every change since the question: the wagers', then the money's.
    QStringList Changed(const AskedDelete &now) const;

    bool For(const QString &what) const { return !of.isEmpty() && of == what; }
};

// The players of the wagers `wagersSql` finds (a SELECT of their keys), read without a hold and
// held in key order in one statement, inside the delete's write: the book's order holds players
// before the games and wagers a delete holds next, whose wagers' moves then change the players'
// debits/credits. Their keys; none where the back-end's write holds the whole book (SQLite).
QSet<qint32> HoldPlayersOfWagers(const Platform::Connection &connection, const QString &source,
                                 const QString &wagersSql, const Platform::SqlParameters &params);

// After the wagers were read under their hold: refuses (kDeleteChanged, nothing written) a wager
// whose player was not held before them (one saved for him or given to him meanwhile), whose row
// would otherwise be held out of the book's order. Nothing to compare where the back-end's write
// holds the whole book.
void RefuseUnheldPlayers(const Platform::Connection &connection, const WagersGoing &going,
                         const QSet<qint32> &held, const QString &source);

// Rows a delete holds before it reads its wagers (a SELECT of their keys, in key order).
struct HeldRows
{
    QString sql;
    QVariantList params;
};

// Whether a delete takes all that its question named, or a part of it (a game of the date the
// screen kept back): then each wager it takes must be one the question named, as named.
enum class AskedPart {
    Whole,
    Part,
};

// The wagers a delete takes with it: the one query that finds their keys (a SELECT of WagerID)
// and the wager book that removes them; without a book, a delete that would take a wager is
// refused. They go by the rule of the deletes of reference rows: balances stay as they stand.
struct WagersOf
{
    WagerRemover *remover = nullptr; // not owned
    QString sql;                     // empty: the delete takes no wagers
    Platform::SqlParameters params;
    // What the delete takes first inside its write, in this order (the parent, then its games):
    // a pick another computer writes on one of them meanwhile has committed before the wagers
    // are read (the delete then finds it and refuses as changed since its question), or waits
    // for the delete. Every delete that takes games holds them.
    QList<HeldRows> held;

    // These wagers, with rows held before them (after those held already).
    WagersOf Holding(const QString &heldSql, const QVariantList &heldParams) const
    {
        WagersOf copy = *this;
        copy.held.append({heldSql, heldParams});
        return copy;
    }

    // The name of a delete of these wagers under `source`, for AskedDelete.
    QString Of(const QString &source) const;
    // The keys, in key order, each once.
    QList<qint32> Keys(const Platform::Connection &connection, const QString &source) const;
    // The question before the delete, from a list read under readMark: a list read before a
    // restore is told of the restore instead (WriteGuard::RestoredText), before anything is asked.
    // What it names goes into asked->wagers when given.
    QString Question(const Platform::Connection &connection, const QString &question,
                     const WriteGuard::Mark &readMark, AskedDelete *asked = nullptr) const;
    // The players of these wagers held (HoldPlayersOfWagers): for a delete that holds rows of its
    // own before Remove, first.
    QSet<qint32> HoldPlayers(const Platform::Connection &connection, const QString &source) const;
    // Inside the delete's transaction, before the rows the picks hang on go: the wagers' players
    // first (unless `players` names those the delete held already), then `held`, then the wagers.
    // With the wagers a question named, refuses (kDeleteChanged, nothing written) when they are
    // not those found now.
    void Remove(const Platform::Connection &connection, const QString &source,
                const WagersGoing *asked = nullptr, AskedPart part = AskedPart::Whole,
                const QSet<qint32> *players = nullptr) const;
};

} // namespace Corbalt
