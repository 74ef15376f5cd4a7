// The wager entry screen's status bar and result label, the player's own parlay vig, and the
// header boxes' validation that a command or the close runs before it reads the wager.
#include "app/wagercommands/picks/PicksCommands.h"

#include "app/screenkit/KeyedStatusBar.h"
#include "app/wagerboard/frmPicks.h"
#include "business/accounts/CPlayer.h"
#include "business/datacore/CField.h"
#include "business/wagerbook/CWager.h"
#include "common/Clock.h"
#include "common/Conversion.h"
#include "common/Variant.h"
#include "controls/lookup/Lookup.h"

#include <QLabel>

namespace Corbalt::WagerCommands {

namespace {

const QString kPrompt = QStringLiteral("Prompt");
const QString kWagerDate = QStringLiteral("WagerDate");
const QString kWagerResult = QStringLiteral("WagerResult");

const QColor kGreen(0, 128, 0);
const QColor kRed(255, 0, 0);
const QColor kBlack(0, 0, 0);

} // namespace

void PicksCommands::ShowWagerStatus(const QString &sPrompt)
{
    WagerBoard::frmPicks &f = m_form;
    ScreenKit::KeyedStatusBar &bar = *f.m_stbStatus;
    const qint32 wagerID = f.WagerNumber();
    // Each part is written on its own: one that fails leaves the others as they should be.
    Quietly([&] {
        if (!sPrompt.trimmed().isEmpty())
            bar.SetText(kPrompt, sPrompt);
        else
            bar.SetText(kPrompt, wagerID > 0 ? QStringLiteral("Modify this wager.") : QStringLiteral("Add a new wager."));
    });
    Quietly([&] { bar.SetPanelVisible(QStringLiteral("GameCount"), false); });
    CWager *wager = f.currentWager();
    Quietly([&] {
        const CField *added = wager ? wager->Fields().Item(QStringLiteral("AddDate")) : nullptr;
        if (wagerID > 0 && added) {
            bar.SetText(kWagerDate, QStringLiteral("  Wager Date: ")
                                        + Conv::Format(Conv::CDate(added->Value()), QStringLiteral("mm/dd/yyyy"))
                                        + QStringLiteral("   "));
            bar.SetPanelVisible(kWagerDate, true);
        } else {
            bar.SetPanelVisible(kWagerDate, false);
        }
    });
    Quietly([&] {
        bar.SetPanelVisible(kWagerResult, false);
        const QString result = wager ? wager->Result() : QString();
        QLabel &label = *f.m_lblResult;
        if (result == QLatin1String("Player Won") || result == QLatin1String("Player Lost")
            || result == QLatin1String("No Action")) {
            label.setText(result);
            const QColor &colour = result == QLatin1String("Player Won")    ? kGreen
                                   : result == QLatin1String("Player Lost") ? kRed
                                                                            : kBlack;
            WagerBoard::frmPicks::PaintLabel(label, colour);
            label.show();
        } else if (result == QLatin1String("Pending")) {
            // A pending wager has no result beside the board: the status bar says it.
            label.clear();
            label.hide();
            bar.SetText(kWagerResult, QStringLiteral("  Result ") + result + QStringLiteral("  "));
            bar.SetPanelVisible(kWagerResult, true);
        } else {
            label.clear();
            WagerBoard::frmPicks::PaintLabel(label, kBlack);
            label.hide();
        }
    });
    Quietly([&] {
        bar.SetText(QStringLiteral("Date"),
                    QStringLiteral("  ") + Conv::Format(Clock::Now().date(), QStringLiteral("mmmm d, yyyy")) + QStringLiteral("  "));
        bar.SetCentred(QStringLiteral("Date"), true);
    });
}

QString PicksCommands::GetPlayerParlayVig(const QString &sBetType)
{
    const qint32 playerID = m_form.m_luPlayer->Value();
    // Only a parlay takes the player's own vig, so no other bet type reads the player.
    if (playerID < 1 || !sBetType.toLower().contains(QLatin1String("parlay")))
        return QString();
    try {
        CPlayer player;
        player.SetActiveConnection(m_form.m_context.connection);
        player.GetPlayers(playerID);
        Platform::Recordset &rst = player.rstData();
        if (!rst.IsOpen() || rst.IsEOF())
            return QString();
        return Variant::TrimmedText(rst.Value(QStringLiteral("ParlayVig")));
    } catch (const CorbaltError &) {
        // No vig read: the payout goes by the house's.
        return QString();
    }
}

void PicksCommands::ValidateHeaderControls()
{
    WagerBoard::frmPicks &f = m_form;
    const ScreenKit::FlagGuard forced(f.State().bForcedValidation);
    // The header boxes in the screen's order, each as if it had lost the focus; one that fails
    // does not keep the others from writing their fields.
    for (const char *name : {"luPlayer", "cboCustomBet", "txtOrigWagerAmt", "txtWager", "cboPeriod"})
        Quietly([&] { f.RunValidate(QLatin1String(name)); });
}

} // namespace Corbalt::WagerCommands
