#pragma once

#include <QString>

namespace Corbalt::ScreenKit {

// The local socket the running reporting program listens on, one per computer account and
// product, in the user's runtime folder: the program that holds it is this user's, whatever its
// window is called. The
// reporting program listens on this name and brings its window to the front when a line
// "activate" arrives.
QString ReportingServerName(const QString &productCode);

// Asks a running reporting program to come to the front; false when none answers.
bool ActivateReportingProgram(const QString &serverName, int timeoutMs = 1000);

} // namespace Corbalt::ScreenKit
