// Every command of the reference screens that takes wagers with what it deletes, on both
// back-ends: the question names what goes of the wagers and what was paid on them, and after Yes
// the money that changed hands on them is still owed through the players' debits/credits.

#include "app/reference/frmSchedule.h"
#include "app/reference/frmSportsTeams.h"
#include "app/reference/tests/ReferenceFixture.h"
#include "app/screenkit/RecordScreen.h"
#include "platform/recordset/Command.h"
#include "testing/PaidWagers.h"

#include <gtest/gtest.h>

#include <QToolButton>

#include <functional>

namespace Corbalt::Testing {
namespace {

using Reference::frmSchedule;
using Reference::frmSportsTeams;

// An editor opened by a screen's command: its Delete button pressed.
void PressDelete(QWidget &editor)
{
    QToolButton *button = static_cast<ScreenKit::RecordScreen &>(editor).ToolButton(QStringLiteral("Delete"));
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(button->isEnabled());
    button->click();
}

// A command of a screen that deletes, as the clerk gives it on the staged book.
struct DeleteCommand
{
    const char *name;
    std::function<void(const PaidWagers &)> command;
};

class WagerDeletesTest : public ReferenceScreenTest
{
protected:
    // A screen as the program opens it; the editors it opens have their Delete pressed.
    template <typename Screen>
    std::unique_ptr<Screen> open()
    {
        auto window = std::make_unique<Screen>(db());
        window->SetWagerRemover(&wagerBook);
        window->SetLoadingFlag(&loading);
        window->SetModalRunner(PressDelete);
        window->Form_Load();
        return window;
    }
    // The seasons and schedule screen on the staged season and its game.
    std::unique_ptr<frmSchedule> scheduleOn(const PaidWagers &s)
    {
        auto window = open<frmSchedule>();
        EXPECT_TRUE(window->ShowSeason(s.season));
        window->LoadSchedulesGrid(s.season);
        EXPECT_EQ(window->CurrentScheduleID(), s.game);
        return window;
    }
    // The sports and teams screen on the staged sport and its home team.
    std::unique_ptr<frmSportsTeams> sportsOn(const PaidWagers &s)
    {
        auto window = open<frmSportsTeams>();
        window->ShowSport(s.sport);
        window->LoadTeamsGrid(s.sport);
        window->ShowTeam(s.home);
        EXPECT_EQ(window->CurrentTeamID(), s.home);
        return window;
    }
    // Every command of the screens that deletes what wagers stand on.
    QList<DeleteCommand> everyCommand();
};

QList<DeleteCommand> WagerDeletesTest::everyCommand()
{
    return {
        {"the schedule's game", [this](const PaidWagers &s) { scheduleOn(s)->DeleteSelectedGame(); }},
        {"the game's editor", [this](const PaidWagers &s) { scheduleOn(s)->EditScheduleItem(); }},
        {"the games of the date", [this](const PaidWagers &s) { scheduleOn(s)->DeleteGamesOfDate(); }},
        {"the seasons' season", [this](const PaidWagers &s) { scheduleOn(s)->DeleteSeason(); }},
        {"the season's editor", [this](const PaidWagers &s) { scheduleOn(s)->EditSeason(); }},
        {"the sports' sport", [this](const PaidWagers &s) { sportsOn(s)->DeleteSport(); }},
        {"the sport's editor", [this](const PaidWagers &s) { sportsOn(s)->EditSport(); }},
        {"the teams' team", [this](const PaidWagers &s) { sportsOn(s)->DeleteTeam(); }},
        {"the team's editor", [this](const PaidWagers &s) { sportsOn(s)->EditTeam(); }},
    };
}

TEST_P(WagerDeletesTest, EveryDeleteCommandAsksWithWhatWasPaidAndKeepsIt)
{
    const QList<DeleteCommand> commands = everyCommand();
    for (const auto &c : commands) {
        SCOPED_TRACE(c.name);
        const PaidWagers s = PaidWagers::Stage(book());
        prompts.clear();
        prompts.Answer(MsgBox::Yes);
        c.command(s);
        ASSERT_FALSE(prompts.empty());
        EXPECT_TRUE(prompts.prompts().first().text.startsWith(s.QuestionLead()))
            << prompts.prompts().first().text.toStdString();
        EXPECT_EQ(prompts.prompts().size(), 1) << prompts.last().text.toStdString();
        s.ExpectKept(db());
    }
}

// A wager graded on another computer while the question stood: every command refuses, deletes
// nothing, and tells the clerk in a box titled by its delete, not by an error's number.
TEST_P(WagerDeletesTest, EveryDeleteCommandRefusedForAChangeSaysSoUnderItsOwnTitle)
{
    const QList<DeleteCommand> commands = everyCommand();
    const Platform::Connection other = otherConnection();
    for (const auto &c : commands) {
        SCOPED_TRACE(c.name);
        const PaidWagers s = PaidWagers::Stage(book());
        prompts.clear();
        prompts.AnswerAfter(
            [&] {
                Platform::Command(other).Execute(QStringLiteral("UPDATE Wager SET WagerResultID = ? WHERE WagerID = ?"),
                                                 QVariantList{SmallBookKeys::kLost, s.pending});
            },
            MsgBox::Yes);
        c.command(s);
        ASSERT_EQ(prompts.prompts().size(), 2);
        EXPECT_TRUE(prompts.last().text.contains(QStringLiteral("wager %1 was graded again").arg(s.pending)))
            << prompts.last().text.toStdString();
        EXPECT_TRUE(prompts.last().title.startsWith(QStringLiteral("Delete "))) << prompts.last().title.toStdString();
        EXPECT_FALSE(prompts.last().title.contains(QStringLiteral("Error"))) << prompts.last().title.toStdString();
        EXPECT_EQ(s.WagersLeft(db()), 4);
    }
}

CORBALT_INSTANTIATE_BACKENDS(WagerDeletesTest);

} // namespace
} // namespace Corbalt::Testing
