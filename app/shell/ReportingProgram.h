#pragma once

#include <QString>
#include <QStringList>

#include <functional>

namespace Corbalt::Shell {

// The reporting program of an installation: <root>/Reports/QZVReporting beside the program
// folder <root>/Corbalt, started with the product code as "/Code=<code>".
QString ReportingProgramFile(const QString &programFolder);
QStringList ReportingArguments(const QString &productCode);

// The local socket the running reporting program listens on, one per computer account and
// product: the program that holds it is this user's, whatever its window is called. The
// reporting program listens on this name and brings its window to the front when a line
// "activate" arrives.
QString ReportingServerName(const QString &productCode);

// Asks a running reporting program to come to the front; false when none answers.
bool ActivateReportingProgram(const QString &serverName, int timeoutMs = 1000);

// Starts a program with an argument list, no shell in between; false when it cannot start.
using ProgramStarter = std::function<bool(const QString &program, const QStringList &arguments)>;
ProgramStarter DetachedStarter();

} // namespace Corbalt::Shell
