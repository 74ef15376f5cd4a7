#pragma once

#include "platform/recordset/Connection.h"

namespace Corbalt::Platform {

// A transaction for as long as the guard lives: it begins one on the connection, or a savepoint
// when a guard of the connection is already open. Commit() makes the work stay (releases the
// savepoint); a guard that goes without Commit() rolls its work back, so a thrown error undoes
// everything since the guard began. Guards of one connection end in the reverse order of their
// beginning.
class TransactionGuard
{
public:
    explicit TransactionGuard(Connection connection);
    ~TransactionGuard();
    TransactionGuard(const TransactionGuard &) = delete;
    TransactionGuard &operator=(const TransactionGuard &) = delete;

    void Commit();
    bool IsNested() const { return m_level > 1; }

private:
    void end();

    Connection m_connection;
    int m_level = 0;
    bool m_active = false;
};

// A transaction in which the database refuses every write, for as long as the guard lives; it
// always ends in a rollback. It cannot begin inside another transaction (its reads would then
// see, and its refusal cover, work it does not own): that throws and changes nothing.
class ReadOnlyTransaction
{
public:
    explicit ReadOnlyTransaction(Connection connection);
    ~ReadOnlyTransaction();
    ReadOnlyTransaction(const ReadOnlyTransaction &) = delete;
    ReadOnlyTransaction &operator=(const ReadOnlyTransaction &) = delete;

private:
    Connection m_connection;
};

} // namespace Corbalt::Platform
