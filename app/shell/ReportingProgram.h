#pragma once

#include "app/screenkit/ReportingProgram.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace Corbalt::Shell {

// The reporting program of an installation: <root>/Reports/QZVReporting beside the program
// folder <root>/Corbalt, started with the product code as "/Code=<code>".
QString ReportingProgramFile(const QString &programFolder);
QStringList ReportingArguments(const QString &productCode);

// Shared with the reporting program, which answers on that socket.
using ScreenKit::ActivateReportingProgram;
using ScreenKit::ReportingServerName;

// Starts a program with an argument list, no shell in between; false when it cannot start.
using ProgramStarter = std::function<bool(const QString &program, const QStringList &arguments)>;
ProgramStarter DetachedStarter();

} // namespace Corbalt::Shell
