// The windows of app/custombets: the custom bet setup screen on each of its five tabs, with no
// custom bets, and its print preview; its tie rules without a manager record and without the
// right to change them, its wager amounts hints on the Reverse and If Wager tabs; the custom bet
// dialog for a new parlay, teaser and round robin and for a stored teaser.

#include "testing/gallery/Gallery.h"

#include "app/custombets/IfWagerSettings.h"
#include "app/custombets/ReverseSettings.h"
#include "app/custombets/frmCustomBetMaint.h"
#include "app/custombets/frmCustomBets.h"
#include "platform/recordset/Command.h"
#include "platform/recordset/TransactionGuard.h"

#include <QLineEdit>
#include <QPrintPreviewDialog>
#include <QTabWidget>

namespace Corbalt::Gallery {

namespace {

using CustomBets::frmCustomBetMaint;
using CustomBets::frmCustomBets;

std::unique_ptr<frmCustomBets> setupScreen(Demo &demo, int tab, bool mayChangeRules = true)
{
    auto window = std::make_unique<frmCustomBets>(demo.connection());
    window->SetCustomBetEditor([](frmCustomBets &, GetDataType, qint32) {});
    window->SetPermissionCheck([mayChangeRules](const QString &) { return mayChangeRules; });
    window->SetProductName(QStringLiteral("Corbalt"));
    window->Form_Load();
    window->tabCustomBet()->setCurrentIndex(tab);
    return window;
}

std::unique_ptr<frmCustomBetMaint> customBetDialog(Demo &demo, GetDataType kind, qint32 id)
{
    auto window = std::make_unique<frmCustomBetMaint>(demo.connection());
    window->SetCustomBetKind(kind);
    if (id == 0)
        window->AddCustomBet();
    else
        window->GetCustomBet(id);
    return window;
}

qint32 firstOf(Demo &demo, const QString &betType)
{
    return Platform::Command(demo.connection())
        .ExecuteScalar(QStringLiteral("SELECT MIN(CB.CustomBetID) FROM CustomBet CB INNER JOIN BetType BT "
                                      "ON BT.BetTypeID = CB.BetTypeID WHERE BT.BetType = ?"),
                       QVariantList{betType})
        .toInt();
}

} // namespace

void AddCustomBetsEntries(Table &table)
{
    const struct
    {
        const char *state;
        int tab;
    } tabs[] = {{"", frmCustomBets::ParlayTab},
                {"-Teasers", frmCustomBets::TeaserTab},
                {"-Reverse", frmCustomBets::ReverseTab},
                {"-IfWager", frmCustomBets::IfWagerTab},
                {"-RoundRobin", frmCustomBets::RoundRobinTab}};
    for (const auto &tab : tabs) {
        const int index = tab.tab;
        table.Add(QStringLiteral("frmCustomBets") + QLatin1String(tab.state),
                  [index](Demo &demo) { return setupScreen(demo, index); });
    }
    // No custom teasers (they are made futures for the moment); undone after the window is made.
    table.Add(QStringLiteral("frmCustomBets-NoTeasers"), [](Demo &demo) {
        Platform::TransactionGuard undone(demo.connection());
        Platform::Command(demo.connection())
            .Execute(QStringLiteral("UPDATE CustomBet SET BetTypeID = (SELECT BetTypeID FROM BetType WHERE BetType = "
                                    "'Future') WHERE BetTypeID = (SELECT BetTypeID FROM BetType WHERE BetType = 'Teaser')"));
        return setupScreen(demo, frmCustomBets::TeaserTab);
    });
    // The tie rules before the manager record is completed; undone after the window is made.
    for (const auto &[state, tab] : {std::pair{"-NoManager", int(frmCustomBets::ParlayTab)},
                                     std::pair{"-TeasersNoManager", int(frmCustomBets::TeaserTab)}}) {
        const int index = tab;
        table.Add(QStringLiteral("frmCustomBets") + QLatin1String(state), [index](Demo &demo) {
            Platform::TransactionGuard undone(demo.connection());
            Platform::Command(demo.connection()).Execute(QStringLiteral("DELETE FROM Manager"));
            return setupScreen(demo, index);
        });
    }
    table.Add(QStringLiteral("frmCustomBets-TeasersViewOnly"),
              [](Demo &demo) { return setupScreen(demo, frmCustomBets::TeaserTab, false); });
    // The amounts boxes with their hints.
    table.Add(QStringLiteral("frmCustomBets-ReverseAmounts"), [](Demo &demo) {
        auto screen = setupScreen(demo, frmCustomBets::ReverseTab);
        screen->show();
        screen->reverseSettings().txtRevData()->setFocus();
        return screen;
    });
    table.Add(QStringLiteral("frmCustomBets-IfWagerAmounts"), [](Demo &demo) {
        auto screen = setupScreen(demo, frmCustomBets::IfWagerTab);
        screen->show();
        screen->ifWagerSettings().txtIfData(1)->setFocus();
        return screen;
    });
    table.Add(QStringLiteral("frmCustomBets-Preview"), [](Demo &demo) {
        auto screen = setupScreen(demo, frmCustomBets::ParlayTab);
        std::unique_ptr<QPrintPreviewDialog> preview = ScreenKit::GridPreviewDialog(
            ScreenKit::GridRowsToPrint(*screen->Grid(Parlay)), screen->PrintSettings(), nullptr);
        preview->setWindowState(Qt::WindowNoState);
        preview->resize(900, 700);
        return preview;
    });

    table.Add(QStringLiteral("frmCustomBetMaint"), [](Demo &demo) { return customBetDialog(demo, Parlay, 0); });
    table.Add(QStringLiteral("frmCustomBetMaint-Teaser"), [](Demo &demo) { return customBetDialog(demo, Teaser, 0); });
    table.Add(QStringLiteral("frmCustomBetMaint-RoundRobin"),
              [](Demo &demo) { return customBetDialog(demo, RoundRobin, 0); });
    table.Add(QStringLiteral("frmCustomBetMaint-EditTeaser"), [](Demo &demo) {
        return customBetDialog(demo, Teaser, firstOf(demo, QStringLiteral("Teaser")));
    });
    table.Add(QStringLiteral("frmCustomBetMaint-EditParlay"), [](Demo &demo) {
        return customBetDialog(demo, Parlay, firstOf(demo, QStringLiteral("Parlay")));
    });
}

} // namespace Corbalt::Gallery
