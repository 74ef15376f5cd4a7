/*
 * Builds and shows the result window of one stored wager. DisplayWagerResult keeps the busy cursor
 * and the status text up while LoadWagerResult runs the ticket query and copies the current row
 * into the window's fields, and it shows the window once that is done. A CorbaltError on the way
 * leads to an error box, with the status text back at Ready.
 */
#include "app/search/DisplayWagerResult.h"

#include "app/screenkit/KeyedStatusBar.h"
#include "app/screenkit/MessageTexts.h"
#include "app/screenkit/ScopedGuards.h"
#include "business/wagerbook/CWagers.h"
#include "common/CorbaltError.h"
#include "common/PromptService.h"
#include "common/Variant.h"

#include <QApplication>

namespace Corbalt::modPicks {

namespace {

constexpr std::uint32_t kNoTicket = ObjectError(2012);

void showResultStatus(ScreenKit::KeyedStatusBar *statusBar, const QString &text)
{
    if (statusBar)
        statusBar->SetText(QStringLiteral("Prompt"), text);
}

} // namespace

std::unique_ptr<Search::frmWagerInfo> LoadWagerResult(const Search::WagerResultContext &context, qint32 lWagerID,
                                                      const QString &sCallingForm, bool bShowDontShow)
{
    CWagers wagers;
    wagers.SetActiveConnection(context.connection);
    QString ticket;
    Platform::Recordset rst = wagers.ResultInfo(lWagerID, &ticket);
    // Checked before the window is built, so a caller gets either a filled window or an exception.
    if (!rst.IsOpen() || rst.IsEOF())
        throw CorbaltError(kNoTicket, QStringLiteral("Display Wager Result"),
                           QStringLiteral("Wager ID %1 was not found, or it has no picks.").arg(lWagerID));
    auto window = std::make_unique<Search::frmWagerInfo>(context, context.parent);
    const QString result = Variant::TrimmedText(rst.Value(QStringLiteral("Wager Result")));
    window->CallingForm = sCallingForm;
    window->PlayerID = Variant::Text(rst.Value(QStringLiteral("PlayerID"))).toInt();
    window->ShowDontShowOption = bShowDontShow;
    window->WagerID = Variant::Text(rst.Value(QStringLiteral("WagerID"))).toInt();
    window->WagerResult = result;
    window->PlayerEmail = Variant::TrimmedText(rst.Value(QStringLiteral("Player Email")));
    window->EmailSubject = QStringLiteral("Wager ID %1 (Result: %2)").arg(lWagerID).arg(result);
    window->EmailBody = Variant::TrimmedText(rst.Value(QStringLiteral("Alias"))) + QStringLiteral(",") + ScreenKit::kCrLf
                        + ScreenKit::kCrLf + QStringLiteral("Here is your wager ticket:") + ScreenKit::kCrLf
                        + ScreenKit::kCrLf;
    window->SetTicket(ticket);
    // A win owes the payout and a loss the amount wagered; for other results AmountOwed is left as
    // the window was built. The match is exact, case included.
    if (result == QLatin1String("Player Won"))
        window->AmountOwed = Variant::TrimmedText(rst.Value(QStringLiteral("Wager Payout")));
    else if (result == QLatin1String("Player Lost"))
        window->AmountOwed = Variant::TrimmedText(rst.Value(QStringLiteral("Wager Amt")));
    return window;
}

void DisplayWagerResult(const Search::WagerResultContext &context, qint32 lWagerID,
                        ScreenKit::KeyedStatusBar *statusBar, const QString &sCallingForm, bool bShowDontShow)
{
    if (lWagerID <= 0)
        return;
    std::unique_ptr<Search::frmWagerInfo> window;
    {
        // This inner scope ends the busy cursor before ShowMessage starts to wait for the user.
        ScreenKit::BusyCursor busy;
        showResultStatus(statusBar, QStringLiteral("Generating Result. Please wait..."));
        try {
            window = LoadWagerResult(context, lWagerID, sCallingForm, bShowDontShow);
        } catch (const CorbaltError &e) {
            // Released by hand, because the scope would end only after the error box was closed.
            busy.release();
            showResultStatus(statusBar, QStringLiteral("Ready"));
            ShowError(e);
            return;
        }
    }
    showResultStatus(statusBar, QStringLiteral("Ready"));
    window->ShowMessage();
    // Destroyed before the events are processed, so that the screens behind it can repaint with
    // the window already gone.
    window.reset();
    QApplication::processEvents();
}

} // namespace Corbalt::modPicks
