#pragma once

// The statement checks of the test programs (platform/recordset/StatementChecks.h): each
// finding goes to the handler, and a value that is not money at a money column is refused
// (kValueNotAccepted). The test programs' main() installs them with a handler that fails the
// running test.

#include <QString>

namespace Corbalt::Testing {

using StatementFindingHandler = void (*)(const QString &finding);
// Installs the checks for the rest of the program with the handler.
void InstallStatementChecks(StatementFindingHandler handler);
// Replaces the handler of the installed checks; returns the one before.
StatementFindingHandler SetStatementFindingHandler(StatementFindingHandler handler);

} // namespace Corbalt::Testing
