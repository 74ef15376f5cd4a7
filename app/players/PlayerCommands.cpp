/*
 * Holds the steps around deleting a player or his wagers: the check of the right, the question to
 * the clerk and the menu that offers both deletes. Nothing is deleted here; the menu runs the
 * functions it is given, and the question hands back what it named for a later delete.
 */
#include "app/players/PlayerCommands.h"

#include "app/screenkit/MessageTexts.h"
#include "business/accounts/CPlayer.h"
#include "business/datacore/WriteGuard.h"
#include "common/PromptService.h"

#include <QMenu>
#include <QToolButton>

namespace Corbalt::Players {

bool MayDeleteWagersOf(const ScreenKit::PermissionCheck &permissions, CPlayer &player, qint32 playerID)
{
    // An empty permission check allows the delete. The wagers are counted only when the right is
    // lacking.
    if (!permissions || permissions(WriteGuard::kDeleteWagersRight))
        return true;
    if (player.WagerCount(playerID) == 0)
        return true;
    Prompts().Show(QStringLiteral("You do not have the necessary permissions to perform this function. ") +
                       ScreenKit::kCrLf + ScreenKit::kCrLf +
                       QStringLiteral("Please contact the sportsbook manager for assistance."),
                   MsgBox::Critical, QStringLiteral("Access Denied"));
    return false;
}

std::optional<AskedDelete> AskDeleteOf(CPlayer &player, qint32 playerID, bool withPlayer)
{
    // The question is worded from the same value that is returned, so the delete can be held to
    // what the clerk read.
    AskedDelete what = player.WhatGoes(playerID, withPlayer);
    // An answer other than Yes counts as a refusal.
    if (Prompts().Show(CPlayer::DeleteQuestion(what, withPlayer), MsgBox::YesNo | MsgBox::Exclamation,
                       QStringLiteral("Warning")) != MsgBox::Yes)
        return std::nullopt;
    return what;
}

QMenu *AddPlayerDeleteMenu(QToolButton *button, const std::function<void()> &deletePlayer,
                           const std::function<void()> &deleteWagers)
{
    // The button owns the menu and is also the context of both connections, so they end with it.
    auto *menu = new QMenu(button);
    menu->setObjectName(QStringLiteral("mnuDelete"));
    QAction *player = menu->addAction(QStringLiteral("Delete Player"));
    player->setObjectName(QStringLiteral("DeletePlayer"));
    QAction *wagers = menu->addAction(QStringLiteral("Delete Wagers"));
    wagers->setObjectName(QStringLiteral("DeleteWagers"));
    QObject::connect(player, &QAction::triggered, button, deletePlayer);
    QObject::connect(wagers, &QAction::triggered, button, deleteWagers);
    button->setMenu(menu);
    // The arrow opens the menu, while a click on the button's face still raises its own clicked
    // signal.
    button->setPopupMode(QToolButton::MenuButtonPopup);
    return menu;
}

} // namespace Corbalt::Players
