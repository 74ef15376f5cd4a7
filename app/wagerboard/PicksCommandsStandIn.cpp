#include "app/wagerboard/PicksCommandsStandIn.h"

#include "app/wagerboard/IPicksView.h"
#include "app/wagerboard/PicksState.h"

namespace Corbalt::WagerBoard {

void PicksCommandsStandIn::ShowWagerStatus(const QString &sPrompt)
{
    QString prompt = sPrompt;
    // A prompt of blanks counts as empty, and wager number 0 selects the text for a new wager.
    if (prompt.trimmed().isEmpty())
        prompt = m_view.WagerNumber() > 0 ? QStringLiteral("Modify this wager.") : QStringLiteral("Add a new wager.");
    m_view.SetStatusText(QStringLiteral("Prompt"), prompt);
}

void PicksCommandsStandIn::SetComputePayout()
{
    m_view.SetComputePayoutText(QString());
}

void PicksCommandsStandIn::CheckPlayerCredit(Currency &creditLimit, Currency &wagerLimit, Currency &balance)
{
    // All three outputs are overwritten, so no figures of an earlier player remain in the caller's
    // variables.
    creditLimit = Currency();
    wagerLimit = Currency();
    balance = Currency();
}

void PicksCommandsStandIn::oWager_RecordChanged()
{
    // No save question yet: the answer is No, and the changes go with the old wager.
    if (!m_state.bCheckEntries)
        return;
    m_state.bChoiceRestored = false;
    m_state.bCheckEntries = false;
}

void PicksCommandsStandIn::tlbSearch_ButtonClick(const QString &key)
{
    if (key == QLatin1String("Help")) {
        m_view.ShowHelp(140);
    } else if (key == QLatin1String("Exit")) {
        // Set first, so the flag already holds while the screen closes.
        m_state.bCloseRequested = true;
        m_view.CloseScreen();
    }
}

} // namespace Corbalt::WagerBoard
