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

namespace detail {
// Whether this build checks statements.
bool StatementChecksOn();
void ReportStatementCheck(const QString &finding);
} // namespace detail

} // namespace Corbalt::Platform
