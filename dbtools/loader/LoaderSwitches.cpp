/*
 * Turns the loader's command line into flags, checks that the flags may stand together and picks
 * the operation a run performs. ReadSwitches comes first, because ParseDbConnSwitch searches the
 * upper-cased line it keeps, while ValidCombination and OperationOf look at nothing but the flags.
 */
#include "dbtools/loader/LoaderSwitches.h"

namespace Corbalt::Loader {

namespace {
const QString kDbConn = QStringLiteral("/DB CONN=");
}

LoaderSwitches ReadSwitches(const QString &commandLine)
{
    LoaderSwitches s;
    // The literals below are upper case, so this is what makes "/sport" match; the value behind
    // "/DB CONN=" is upper-cased along with it.
    s.sCommandLine = commandLine.trimmed().toUpper();
    const auto has = [&s](const char *name) { return s.sCommandLine.contains(QLatin1String(name)); };
    s.bSport = has("/SPORT");
    s.bSeason = has("/SEASON");
    s.bTeams = has("/TEAMS");
    s.bTeamTranslate = has("/TEAM TRANSLATE");
    s.bDeleteStaging = has("/DELETE STAGING");
    s.bBackupDatabase = has("/BACKUP DATABASE");
    s.bWeb = has("/WEB");
    s.bLogo = has("/LOGO");
    s.bModifyDatabase = has("/MODIFY DATABASE");
    s.bVersion = has("/VERSION");
    s.bConvert = has("/CONVERT");
    s.bDbConn = s.sCommandLine.contains(kDbConn);
    s.bVelmar = has("/VELMAR");
    s.bNoImport = has("/NO_IMPORT");
    s.bNoWeb = has("/NO_WEB");
    return s;
}

bool ValidCombination(const LoaderSwitches &s)
{
    const bool load = s.bSport || s.bSeason || s.bTeams || s.bTeamTranslate || s.bWeb;
    if (s.bSport && (s.bTeams || s.bTeamTranslate || s.bWeb))
        return false;
    if (s.bTeams && s.bTeamTranslate)
        return false;
    if (s.bBackupDatabase && (load || s.bModifyDatabase || s.bVersion || s.bDbConn))
        return false;
    if (s.bModifyDatabase && (!s.bDbConn || load || s.bBackupDatabase || s.bVersion))
        return false;
    // With the test before it this ties the two switches together: neither "/MODIFY DATABASE" nor
    // "/DB CONN=" passes without the other.
    if (s.bDbConn && !s.bModifyDatabase)
        return false;
    if (s.bVersion && (load || s.bBackupDatabase || s.bModifyDatabase || s.bDbConn))
        return false;
    return load || s.bBackupDatabase || s.bModifyDatabase || s.bVersion || s.bConvert || s.bVelmar;
}

bool ParseDbConnSwitch(LoaderSwitches &s)
{
    const qsizetype at = s.sCommandLine.indexOf(kDbConn);
    // "/MODIFY DATABASE /DB CONN=QZV" gives "QZV"; a switch written after the value becomes part
    // of it, and the comparison below then fails.
    s.sDbConn = at < 0 ? QString() : s.sCommandLine.mid(at + kDbConn.size());
    return s.sDbConn == QLatin1String("CORBALT") || s.sDbConn == QLatin1String("QZV");
}

Operation OperationOf(const LoaderSwitches &s)
{
    if (s.bVersion)
        return Operation::Version;
    if (s.bBackupDatabase)
        return Operation::BackupDatabase;
    if (s.bModifyDatabase)
        return Operation::ModifyDatabase;
    // ValidCombination lets "/CONVERT" stand beside the load switches, so "/SPORT /CONVERT"
    // arrives here and gives Convert.
    if (s.bConvert)
        return Operation::Convert;
    return Operation::LoadData;
}

} // namespace Corbalt::Loader
