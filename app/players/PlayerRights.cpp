/*
 * Decides whether the clerk may go on with a delete that takes a player's wagers with it, and
 * tells him when he may not.
 */
#include "app/players/PlayerRights.h"

#include "app/screenkit/ScreenHelpers.h"
#include "business/accounts/CPlayer.h"
#include "common/PromptService.h"

namespace Corbalt::Players {

bool MayDeleteWagersOf(const ScreenKit::PermissionCheck &permissions, CPlayer &player, qint32 playerID)
{
    // With no permission check supplied the answer is yes.
    if (!permissions || permissions(QStringLiteral("Delete Wagers")))
        return true;
    // Reached only without the right: a count of 0 lets the delete go on.
    if (player.WagerCount(playerID) == 0)
        return true;
    Prompts().Show(QStringLiteral("You do not have the necessary permissions to perform this function. ") +
                       ScreenKit::kCrLf + ScreenKit::kCrLf +
                       QStringLiteral("Please contact the sportsbook manager for assistance."),
                   MsgBox::Critical, QStringLiteral("Access Denied"));
    return false;
}

} // namespace Corbalt::Players
