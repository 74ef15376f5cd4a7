#pragma once

#include "business/datacore/WriteGuard.h"

#include <QString>

// The lists of application functions that the menu commands pass to Application::HasPermission:
// a command is open to a user who holds any of them. Named by the write guard's names, which the
// writes read again.
namespace Corbalt::Shell::Permissions {

inline const QString &kLinesOdds = WriteGuard::kLinesOddsRights;
inline const QString kWagers = WriteGuard::kAddWagersRight + QLatin1Char('*') + WriteGuard::kModifyWagersRights
    + QLatin1Char('*') + WriteGuard::kDeleteWagersRights + QLatin1Char('*') + WriteGuard::kViewOnlyWagersRight;
inline const QString &kScores = WriteGuard::kScoresRights;
inline const QString &kReports = WriteGuard::kReportingRight;
inline const QString &kMaintenance = WriteGuard::kMaintenanceRights;
inline const QString &kPayouts = WriteGuard::kPaymentsRights;
inline const QString &kManagerSettings = WriteGuard::kFullMaintenanceRight;

// The extra text of a refused deletion of a wager whose games have begun.
inline const QString kGamesBegunExtra =
    QStringLiteral("\r\nYou are not allowed to delete wagers that contain games that have begun.");

} // namespace Corbalt::Shell::Permissions
