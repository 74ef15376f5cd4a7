#pragma once

#include <QString>

// The lists of application functions that the menu commands pass to Application::HasPermission:
// a command is open to a user who holds any of them.
namespace Corbalt::Shell::Permissions {

inline const QString kLinesOdds = QStringLiteral("Modify Lines/Odds*View Only Lines/Odds");
inline const QString kWagers = QStringLiteral("Add Wagers*Modify Wagers*Modify Wagers Before Game Start*Delete Wagers*"
                                              "Delete Wagers Before Game Start*View Only Wagers");
inline const QString kScores = QStringLiteral("Update Scores*View Only Scores");
inline const QString kReports = QStringLiteral("Reporting");
inline const QString kMaintenance = QStringLiteral("Limited Maintenance Access*Full Maintenance Access");
inline const QString kPayouts = QStringLiteral("Update Payments*View Only Payments");
inline const QString kManagerSettings = QStringLiteral("Full Maintenance Access");

// The extra text of a refused deletion of a wager whose games have begun.
inline const QString kGamesBegunExtra =
    QStringLiteral("\r\nYou are not allowed to delete wagers that contain games that have begun.");

} // namespace Corbalt::Shell::Permissions
