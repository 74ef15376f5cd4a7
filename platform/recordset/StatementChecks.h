#pragma once

// Test builds (configured with the tests) check every statement they run: the statement reader
// stopping short of a text's end (its placeholders past that point bind their values unconverted,
// so SQLite would store 12.5 where money's ten-thousandths belong), and a value that is not money
// bound to a money column (refused, as the bind would be wrong wherever the reader is not sure of
// the column). Each finding goes to the handler; the test programs' handler fails the running
// test. Other builds check nothing.

#include <QString>

namespace Corbalt::Platform {

using StatementCheckHandler = void (*)(const QString &finding);
// Replaces the handler (null: a warning on the log); returns the one before.
StatementCheckHandler SetStatementCheckHandler(StatementCheckHandler handler);

// Test builds also tell each statement sent to the database (a transaction's BEGIN and COMMIT
// included) to the observer, so that a test can pin the round trips a piece of work takes.
// Other builds tell nothing.
using StatementObserver = void (*)(const QString &sql);
// Replaces the observer (null: none); returns the one before.
StatementObserver SetStatementObserver(StatementObserver observer);

namespace detail {
void ObserveStatement(const QString &sql);
// Whether this build checks statements.
bool StatementChecksOn();
void ReportStatementCheck(const QString &finding);
} // namespace detail

} // namespace Corbalt::Platform
