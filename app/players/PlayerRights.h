#pragma once

#include "app/screenkit/PermissionCheck.h"

#include <QtGlobal>

namespace Corbalt {
class CPlayer;
}

namespace Corbalt::Players {

// Deleting a player who has wagers, or a player's wagers, needs "Delete Wagers", as deleting one
// wager does; a player without wagers needs no such right. Says "Access Denied" when refused.
bool MayDeleteWagersOf(const ScreenKit::PermissionCheck &permissions, CPlayer &player, qint32 playerID);

} // namespace Corbalt::Players
