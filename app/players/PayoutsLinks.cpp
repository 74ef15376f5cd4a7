/*
 * Builds the two callbacks by which the payouts screen opens the wager screen, both going through
 * Navigation::ShowScreen with a set-up step that prepares the screen. A new wager gets the
 * player's alias and the focus, while an edit loads the stored wager and gives up by exception
 * when there is none. The callers see only true or false, and onClosed is handed on to the
 * navigation.
 */
#include "app/players/PayoutsLinks.h"

#include "app/screenkit/Navigation.h"
#include "app/screenkit/ScreenControls.h"
#include "app/wagerboard/frmPicks.h"
#include "business/wagerbook/CWagers.h"
#include "controls/lookup/Lookup.h"

#include <QCheckBox>
#include <QRadioButton>

namespace Corbalt::Players {

namespace {

// Thrown out of the set-up so that the navigation never shows a wager screen without its wager.
struct WagerNotLoaded
{
};

// Dynamic property set by both callbacks; its spelling must match what the wager screen reads.
constexpr const char *kCalledFromPayouts = "bCalledFromPayouts";

} // namespace

// The callbacks hold the navigation by reference, so it must outlive the returned entry.
PayoutsWagerEntry WagerEntryThrough(ScreenKit::Navigation &navigation)
{
    using Screen = ScreenKit::Navigation::Screen;
    PayoutsWagerEntry entry;
    entry.newWager = [&navigation](const QString &playerAlias, std::function<void()> onClosed) {
        return navigation.ShowScreen(
            Screen::Picks,
            [playerAlias](QWidget &screen) {
                screen.setProperty(kCalledFromPayouts, true);
                if (!playerAlias.isEmpty()) {
                    if (auto *player = screen.findChild<Controls::Lookup *>(QStringLiteral("luPlayer")))
                        player->SetText(playerAlias);
                }
                if (auto *display = screen.findChild<QRadioButton *>(ScreenKit::ControlArrayName("optDisplay", 0)))
                    display->setFocus();
            },
            std::move(onClosed));
    };
    entry.editWager = [&navigation](qint32 wagerID, qint16 period, std::function<void()> onClosed) {
        try {
            return navigation.ShowScreen(
                Screen::Picks,
                [wagerID, period](QWidget &screen) {
                    auto *picks = qobject_cast<WagerBoard::frmPicks *>(&screen);
                    if (!picks)
                        throw WagerNotLoaded();
                    if (auto *autoCopy = screen.findChild<QCheckBox *>(QStringLiteral("chkAutoCopy")))
                        autoCopy->setChecked(false);
                    // Set before GetWager, so the flag is already there while the wager loads.
                    screen.setProperty(kCalledFromPayouts, true);
                    picks->GetWager(wagerID, period);
                    Platform::Recordset &rst = picks->oWager().rstData();
                    // IsOpen is tested first, so a closed recordset is not asked for its count.
                    if (!rst.IsOpen() || rst.RecordCount() == 0)
                        throw WagerNotLoaded();
                },
                std::move(onClosed));
        } catch (const WagerNotLoaded &) {
            // Gives the caller the same false as a screen that could not be shown.
            return false;
        }
    };
    return entry;
}

} // namespace Corbalt::Players
