// The screen's keys, headless: the controller with a window and a command half that record.

#include "app/wagerboard/PicksCommandsStandIn.h"
#include "app/wagerboard/PicksController.h"
#include "app/wagerboard/tests/RecordingCommands.h"
#include "testing/PromptRecorder.h"

#include <QSet>

#include <gtest/gtest.h>

using namespace Corbalt;
using namespace Corbalt::WagerBoard;

namespace {

class FakeView final : public IPicksView
{
public:
    // Buttons count as enabled and visible unless a test names them, so a case lists only its
    // exceptions.
    bool ToolbarButtonEnabled(const QString &key) const override { return !disabled.contains(key); }
    bool ToolbarButtonVisible(const QString &key) const override { return !hidden.contains(key); }
    // Counted apart from the other calls, since it comes with every key and would otherwise appear
    // in each expected list.
    void HideCalendar() override { ++calendarHidden; }
    void CloseScreen() override { calls << QStringLiteral("Close"); }
    void ShowHelp(int contextID) override { calls << QStringLiteral("Help %1").arg(contextID); }
    void SetStatusText(const QString &panel, const QString &text) override { status[panel] = text; }
    void SetComputePayoutText(const QString &text) override { payout = text; }
    qint32 WagerNumber() const override { return wagerNumber; }
    void ShowTestMode(const QString &player) override { testMode = player; }

    QSet<QString> disabled;
    QSet<QString> hidden;
    int calendarHidden = 0;
    QStringList calls;
    QHash<QString, QString> status;
    // Starts with a text so that an empty payout afterwards proves it was written; the test mode
    // text below starts filled for the same reason.
    QString payout = QStringLiteral("stale");
    qint32 wagerNumber = 0;
    QString testMode = QStringLiteral("on");
};

// The order of the members matters: the commands are built on the view's list, and the controller
// on the three members before it.
struct Fixture
{
    FakeView view;
    PicksState state;
    RecordingCommands commands{view.calls};
    PicksController controller{state, view, commands};
};

TEST(PicksKeysTest, CommandKeysActWithCtrlAloneAndAnEnabledButton)
{
    struct Case
    {
        const char *name;
        int key;
        Qt::KeyboardModifiers modifiers;
        QStringList disabled;
        QStringList hidden;
        bool taken;
        QStringList calls;
    };
    const Qt::KeyboardModifiers ctrl = Qt::ControlModifier;
    // Keys heed different things: New, Copy and Delete need an enabled button, Order a visible
    // one, and Save neither. Ctrl+S and Ctrl+F validate first, so the entry being typed is dealt
    // with before the command runs.
    const Case cases[] = {
        {"Ctrl+N", Qt::Key_N, ctrl, {}, {}, true, {QStringLiteral("NewWager new ''")}},
        {"Ctrl+N with New disabled", Qt::Key_N, ctrl, {QStringLiteral("New")}, {}, false, {}},
        {"Ctrl+Shift+N", Qt::Key_N, ctrl | Qt::ShiftModifier, {}, {}, false, {}},
        {"Alt+N", Qt::Key_N, Qt::AltModifier, {}, {}, false, {}},
        {"N alone", Qt::Key_N, Qt::NoModifier, {}, {}, false, {}},
        {"Ctrl+C", Qt::Key_C, ctrl, {}, {}, true, {QStringLiteral("NewWager copy ''")}},
        {"Ctrl+C with Copy disabled", Qt::Key_C, ctrl, {QStringLiteral("Copy")}, {}, false, {}},
        {"Ctrl+S whatever the buttons", Qt::Key_S, ctrl, {QStringLiteral("Save")}, {}, true,
         {QStringLiteral("Validate"), QStringLiteral("Save")}},
        {"Ctrl+F", Qt::Key_F, ctrl, {}, {}, true, {QStringLiteral("Validate"), QStringLiteral("LocateTeam 0 0")}},
        {"Ctrl+O with Order shown", Qt::Key_O, ctrl, {}, {}, true, {QStringLiteral("Order")}},
        {"Ctrl+O with Order hidden", Qt::Key_O, ctrl, {}, {QStringLiteral("Order")}, false, {}},
        {"Ctrl+D", Qt::Key_D, ctrl, {}, {}, true, {QStringLiteral("Delete")}},
        {"Ctrl+D with Delete disabled", Qt::Key_D, ctrl, {QStringLiteral("Delete")}, {}, false, {}},
        {"Ctrl+Z", Qt::Key_Z, ctrl, {}, {}, true, {QStringLiteral("Undo")}},
        {"Ctrl+P with Print disabled", Qt::Key_P, ctrl, {QStringLiteral("Print")}, {}, false, {}},
        {"Ctrl+L", Qt::Key_L, ctrl, {}, {}, true, {QStringLiteral("LinesOdds")}},
        {"Ctrl+H", Qt::Key_H, ctrl, {}, {}, true, {QStringLiteral("Help 140")}},
        {"Ctrl+Q", Qt::Key_Q, ctrl, {}, {}, true, {QStringLiteral("Close")}},
        {"Ctrl+K", Qt::Key_K, ctrl, {}, {}, false, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh set for each case, so the calendar count of 1 and the flags belong to this key
        // alone.
        Fixture f;
        for (const QString &key : c.disabled)
            f.view.disabled.insert(key);
        for (const QString &key : c.hidden)
            f.view.hidden.insert(key);
        EXPECT_EQ(f.controller.Form_KeyDown(c.key, c.modifiers), c.taken);
        EXPECT_EQ(f.view.calls, c.calls);
        EXPECT_EQ(f.view.calendarHidden, 1); // every key first hides the calendar
        // Only a New or Copy that was really taken turns on the checking of changes; a disabled
        // button or a wrong modifier must leave it off.
        EXPECT_EQ(f.state.bCheckEntries, c.key == Qt::Key_N || c.key == Qt::Key_C ? c.taken : false);
        EXPECT_EQ(f.state.bCloseRequested, c.key == Qt::Key_Q);
    }
}

TEST(PicksKeysTest, CtrlXEndsTestMode)
{
    Testing::PromptRecorder prompts;
    Fixture f;
    f.state.sTestPlayer = QStringLiteral("AnnL");
    EXPECT_TRUE(f.controller.Form_KeyDown(Qt::Key_X, Qt::ControlModifier));
    EXPECT_TRUE(f.state.sTestPlayer.isEmpty());
    EXPECT_TRUE(f.view.testMode.isEmpty());
    ASSERT_EQ(prompts.prompts().size(), 1);
    EXPECT_EQ(prompts.last().text, QStringLiteral("Test mode is OFF"));
    // Compares the whole style, so an added icon or a second button would fail here.
    EXPECT_EQ(prompts.last().style, MsgBox::OKOnly);
}

TEST(PicksKeysTest, EnterSavesAndEscCloses)
{
    Fixture f;
    // 13 is the character code of Enter and 27 that of Esc.
    EXPECT_TRUE(f.controller.Form_KeyPress(13));
    EXPECT_EQ(f.view.calls, (QStringList{QStringLiteral("Validate"), QStringLiteral("Save")}));
    EXPECT_FALSE(f.controller.Form_KeyPress('a'));
    EXPECT_TRUE(f.controller.Form_KeyPress(27));
    EXPECT_TRUE(f.state.bCloseRequested);
    EXPECT_EQ(f.view.calls.last(), QStringLiteral("Close"));
    // Three presses, three times hidden: the letter that was not taken counts too.
    EXPECT_EQ(f.view.calendarHidden, 3);
}

TEST(PicksKeysTest, TheStandInShowsTheStatusAndAnEmptyPayout)
{
    FakeView view;
    PicksState state;
    PicksCommandsStandIn standIn(view, state);
    // With no text the status depends on the wager number: 0 asks for a new wager and 12 speaks of
    // changing this one. Blanks alone count as no text, and anything else is shown as it is.
    standIn.ShowWagerStatus(QString());
    EXPECT_EQ(view.status.value(QStringLiteral("Prompt")), QStringLiteral("Add a new wager."));
    view.wagerNumber = 12;
    standIn.ShowWagerStatus(QStringLiteral("  "));
    EXPECT_EQ(view.status.value(QStringLiteral("Prompt")), QStringLiteral("Modify this wager."));
    standIn.ShowWagerStatus(QStringLiteral("Saving..."));
    EXPECT_EQ(view.status.value(QStringLiteral("Prompt")), QStringLiteral("Saving..."));
    standIn.SetComputePayout();
    EXPECT_TRUE(view.payout.isEmpty());
    // The three amounts start at 5 units each and are changed by the call itself; a sum of 0
    // instead of 15 shows that they were reset.
    Currency credit = Currency::FromUnits(5), limit = credit, balance = credit;
    standIn.CheckPlayerCredit(credit, limit, balance);
    EXPECT_TRUE((credit + limit + balance).IsZero());

    // The save question of a changed wager is answered No, and only while changes are checked.
    state.bChoiceRestored = true;
    standIn.oWager_RecordChanged();
    EXPECT_TRUE(state.bChoiceRestored);
    state.bCheckEntries = true;
    standIn.oWager_RecordChanged();
    EXPECT_FALSE(state.bChoiceRestored);
    EXPECT_FALSE(state.bCheckEntries);
}

} // namespace
