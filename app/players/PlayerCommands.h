#pragma once

#include "app/screenkit/PermissionCheck.h"

#include "business/accounts/CPlayer.h"

#include <QtGlobal>

#include <functional>
#include <optional>

class QMenu;
class QToolButton;

namespace Corbalt::Players {

// Deleting a player who has wagers, or a player's wagers, needs "Delete Wagers", as deleting one
// wager does; a player without wagers needs no such right. Says "Access Denied" when refused.
bool MayDeleteWagersOf(const ScreenKit::PermissionCheck &permissions, CPlayer &player, qint32 playerID);

// Asks before a player's wagers (withPlayer: the player with them) are deleted, naming what goes
// with them and the balance due that goes (No is the default): what the question named, for the
// delete to hold to, or nullopt when the clerk said No. A failed read is raised.
std::optional<AskedDelete> AskDeleteOf(CPlayer &player, qint32 playerID, bool withPlayer);

// The Delete button's menu of the player screens: "Delete Player" (key DeletePlayer) and "Delete
// Wagers" (key DeleteWagers); the button itself keeps deleting the player.
QMenu *AddPlayerDeleteMenu(QToolButton *button, const std::function<void()> &deletePlayer,
                           const std::function<void()> &deleteWagers);

} // namespace Corbalt::Players
