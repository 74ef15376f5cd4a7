// The windows of app/players: the player list as it opens (an inactive player in red) and with
// a filter typed.

#include "testing/gallery/Gallery.h"

#include "app/players/frmPlayers.h"
#include "platform/grid/DataGrid.h"

namespace Corbalt::Gallery {

namespace {

std::unique_ptr<Players::frmPlayers> playerList(Demo &demo)
{
    auto window = std::make_unique<Players::frmPlayers>(demo.connection());
    window->SetNavigation(&demo.navigation());
    window->SetPlayerEditor([](Players::frmPlayers &, qint32) {});
    window->LoadGrid();
    return window;
}

} // namespace

void AddPlayersEntries(Table &table)
{
    table.Add(QStringLiteral("frmPlayers"), [](Demo &demo) { return playerList(demo); });
    table.Add(QStringLiteral("frmPlayers-Filtered"), [](Demo &demo) {
        auto window = playerList(demo);
        window->grdSearch()->SetFilterText(3, QStringLiteral("B"));
        window->FilterChange();
        return window;
    });
}

} // namespace Corbalt::Gallery
