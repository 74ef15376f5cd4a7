#pragma once

// The test programs check every statement the layer runs: the statement reader stopping short of
// a text's end (its placeholders past that point bind their values unconverted, so SQLite would
// store 12.5 where money's ten-thousandths belong), and a value that is not money bound to a money
// column (refused there, as the bind would be wrong wherever the reader is not sure of the
// column). The layer carries no check of its own: it hands what it sees to the checker a test
// program installs (testing/StatementChecks.h). The programs install none, so whatever the build's
// options they check and refuse nothing.

#include <QString>
#include <QVariant>

namespace Corbalt::Platform {

class StatementChecker
{
public:
    virtual ~StatementChecker() = default;
    // The statement reader stopped short of sql's end near `near`.
    virtual void ReaderStoppedShort(const QString &near, const QString &sql) = 0;
    // value, which is not money, is about to be bound to the money column; raising refuses the
    // statement.
    virtual void NotMoneyAtMoneyColumn(const QVariant &value, const QString &column, const QString &sql) = 0;
};
// Installs a checker (null: none, as in the programs); returns the one before. Not owned.
StatementChecker *SetStatementChecker(StatementChecker *checker);

// Each statement sent to the database (a transaction's BEGIN and COMMIT included) is told to the
// observer a test installs, so that it can pin the round trips a piece of work takes.
using StatementObserver = void (*)(const QString &sql);
// Replaces the observer (null: none); returns the one before.
StatementObserver SetStatementObserver(StatementObserver observer);

namespace detail {
void ObserveStatement(const QString &sql);
StatementChecker *InstalledStatementChecker();
} // namespace detail

} // namespace Corbalt::Platform
