#pragma once

#include "business/datacore/WriteGuard.h"
#include "common/CorbaltError.h"
#include "common/Currency.h"
#include "platform/recordset/Connection.h"
#include "platform/recordset/SqlParameters.h"

#include <QList>
#include <QString>

// Deletes of games, game dates, teams, seasons and sports take the wagers with a pick on what
// they delete. Only the wager book removes a wager: it keeps what was paid on it in the player's
// debit/credit. The book reaches these deletes through this interface, handed to the deleting
// object by its caller (the screens; the program and the tests wire the book in).
namespace Corbalt {

// What a delete would take of the wagers: how many go, how many of them are graded, and what
// was paid on them, each way.
struct WagersGoing
{
    qint32 wagers = 0;
    qint32 graded = 0;   // a result other than pending
    qint32 paid = 0;     // with money paid on them
    Currency toPlayers;  // paid to players on won wagers
    Currency byPlayers;  // paid by players on lost wagers
};

class WagerRemover
{
public:
    virtual ~WagerRemover() = default;
    // The stored wagers of the list as a delete of them would find them now.
    virtual WagersGoing ReadGoing(const Platform::Connection &connection, const QList<qint32> &wagerIDs) = 0;
    // Inside the caller's transaction on `connection`: deletes the stored wagers of the list with
    // their picks and moves what was paid on each to its player's debit/credit.
    virtual void RemoveWagers(const Platform::Connection &connection, const QList<qint32> &wagerIDs,
                              const QString &source) = 0;
};

// A delete that would take wagers without the wager book to remove them; nothing was deleted.
inline constexpr std::uint32_t kWagersNeedTheBook = ObjectError(2021);

// The delete question led by what goes of the wagers ("This deletes 2 wagers, 1 of them
// graded. ..."); the question alone when no wager goes.
QString WagersGoingQuestion(const WagersGoing &going, const QString &question);

// The wagers a delete takes with it: the one query that finds their keys (a SELECT of WagerID)
// and the wager book that removes them; without a book, a delete that would take a wager is
// refused.
struct WagersOf
{
    WagerRemover *remover = nullptr; // not owned
    QString sql;                     // empty: the delete takes no wagers
    Platform::SqlParameters params;

    // The keys, in key order, each once.
    QList<qint32> Keys(const Platform::Connection &connection, const QString &source) const;
    // The question before the delete, from a list read under readMark: a list read before a
    // restore is told of the restore instead (WriteGuard::RestoredText), before anything is asked.
    QString Question(const Platform::Connection &connection, const QString &question,
                     const WriteGuard::Mark &readMark) const;
    // Inside the delete's transaction, before the rows the picks hang on go.
    void Remove(const Platform::Connection &connection, const QString &source) const;
};

} // namespace Corbalt
