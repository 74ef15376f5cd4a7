#pragma once

#include <QString>

namespace Corbalt::Loader {

// The loader's command line: one flag per switch, found by a plain substring search of the
// trimmed, upper-cased line, so switches stand in any order and letter case.
struct LoaderSwitches
{
    QString sCommandLine;
    bool bSport = false;
    bool bSeason = false;
    bool bTeams = false;
    bool bTeamTranslate = false;
    bool bDeleteStaging = false;
    bool bBackupDatabase = false;
    bool bWeb = false;
    bool bLogo = false;
    bool bModifyDatabase = false;
    bool bVersion = false;
    bool bConvert = false;
    bool bDbConn = false;
    bool bVelmar = false;
    bool bNoImport = false;
    bool bNoWeb = false;
    QString sDbConn; // the value of "/DB CONN=" (ParseDbConnSwitch)
};

LoaderSwitches ReadSwitches(const QString &commandLine);

// The combination rules: what may stand together, and that at least one operation is named.
bool ValidCombination(const LoaderSwitches &s);

// Takes everything behind "/DB CONN=" to the end of the line into sDbConn; true only for
// "CORBALT" or "QZV".
bool ParseDbConnSwitch(LoaderSwitches &s);

// The one operation of a run, the first that applies in this order.
enum class Operation { Version, BackupDatabase, ModifyDatabase, Convert, LoadData };
Operation OperationOf(const LoaderSwitches &s);

} // namespace Corbalt::Loader
