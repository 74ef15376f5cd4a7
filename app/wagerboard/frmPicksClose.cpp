// Closing the wager entry screen: the save question of a changed wager, which can keep the screen
// open, and the unload.
#include "app/wagerboard/frmPicks.h"

#include "app/screenkit/ScopedGuards.h"
#include "app/screenkit/CloseQuestion.h"
#include "platform/pickcontrols/XBLinesPick.h"

#include <QCloseEvent>
#include <QDynamicPropertyChangeEvent>

namespace Corbalt::WagerBoard {

namespace {

constexpr char kCalledFromPayouts[] = "bCalledFromPayouts";

// One step of the unload: a failure does not keep the others from running.
void unloadStep(const std::function<void()> &action)
{
    try {
        action();
    } catch (const CorbaltError &) {
    }
}

} // namespace

bool frmPicks::event(QEvent *event)
{
    if (event->type() == QEvent::DynamicPropertyChange
        && static_cast<QDynamicPropertyChangeEvent *>(event)->propertyName() == kCalledFromPayouts)
        m_state.bFromPayoutScreen = property(kCalledFromPayouts).toBool();
    return QWidget::event(event);
}

void frmPicks::closeEvent(QCloseEvent *event)
{
    ScreenKit::CloseWithQuery(
        event, m_unloaded, [this](int &cancel, int mode) { Form_QueryUnload(cancel, mode); },
        [this] { Form_Unload(); });
}

void frmPicks::Form_QueryUnload(int &Cancel, int UnloadMode)
{
    // A pending entry in a header box belongs to the wager the question is about.
    if (UnloadMode == 0 || m_state.bCloseRequested)
        m_controller.Commands().ValidateHeaderControls();
    // Multiple straight wagers already saved leave nothing to ask about.
    m_state.bCheckEntries = !(multipleStraight() && !ToolbarButtonEnabled(QStringLiteral("Save")));
    WagerHasEntries(true);
    if (m_state.bChoiceRestored) {
        // The save asked for failed: the screen stays open with the wager as it was.
        m_state.bChoiceRestored = false;
        m_state.bCheckEntries = true;
        Cancel = 1;
    }
}

void frmPicks::Form_Unload()
{
    ScreenKit::BusyCursor busy;
    // The objects themselves go with the window, as its handlers still reach them until then;
    // what they hold goes now.
    unloadStep([this] { m_oWager->Clear(); });
    unloadStep([this] { m_oLinesOdds->Clear(); });
    unloadStep([this] {
        for (QWidget *inner : m_picInner)
            inner->removeEventFilter(this); // the wheel
    });
    unloadStep([this] { m_controller.Commands().UnloadWagerSearch(); });
    unloadStep([this] {
        const ScreenKit::FlagGuard loading(Loading());
        while (m_linesRows.size() > 1)
            delete m_linesRows.takeLast();
    });
    // The opener's resume runs once the window has gone: the payouts screen reads its wagers
    // again, the main menu shows itself (or ends the program when it is ending).
    m_state.bFromPayoutScreen = false;
    busy.release();
    hide();
}

} // namespace Corbalt::WagerBoard
