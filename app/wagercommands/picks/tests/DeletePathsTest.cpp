// The three ways to delete one wager (the search, the payouts screen and the wager entry screen)
// held to the same game-start rule for a clerk with only "Delete Wagers Before Game Start", on a
// small book of both back-ends: begun games of the full game and the first half, and a graded
// wager of any period.

#include "app/players/frmPlayerPayouts.h"
#include "app/wagercommands/picks/tests/PicksScreenFixture.h"
#include "common/MoneyText.h"
#include "testing/TestSupport.h"

#include <QListWidget>

#include <functional>

using namespace PicksScreenTests;

namespace {

// The extra text each path hands to its access-denied callback. The tests compare it whole,
// leading line break included.
const QString kBegun = QStringLiteral("\r\nYou are not allowed to delete wagers that contain games that have begun.");

// Drives one delete through any of the three screens and records what the clerk saw: refusals go
// to denied, questions to prompts. A test sets its rights first, then calls deleteBy, which queues
// the Yes just before the delete itself.
class DeletePathsTest : public PicksCommandsTest
{
protected:
    enum class Path { Search, Payouts, Entry };

    // Follows the "*" convention of the screens' permission calls: holding any one of the joined
    // functions is enough, and an empty list is refused.
    bool allowed(const QString &functions) const
    {
        for (const QString &name : functions.split(QLatin1Char('*'), Qt::SkipEmptyParts))
            if (rights.contains(name))
                return true;
        return false;
    }

    // What the screen asked before the delete is no matter: the question is answered Yes, after
    // what another computer does meanwhile.
    std::function<void()> meanwhile;
    void answerYes()
    {
        // Clearing first leaves only the questions of the delete in prompts, which the tests count
        // and read afterwards.
        prompts.clear();
        if (meanwhile)
            prompts.AnswerAfter(meanwhile, MsgBox::Yes);
        else
            prompts.Answer(MsgBox::Yes);
    }
    // The clerk selects the wager and deletes it.
    void deleteBy(Path path, int wagerID, int wagerPlayer, int period)
    {
        // An ASSERT in here leaves only this function, so callers test HasFatalFailure() before
        // they go on.
        switch (path) {
        case Path::Search: {
            Search::SearchContext context{db(), {}, {}, nullptr};
            context.permissions = [this](const QString &f) { return allowed(f); };
            context.multiUser = multiUser;
            context.showAccessDenied = [this](const QString &extra) { denied << extra; };
            Search::frmFindPicks search(std::move(context));
            search.Form_Load();
            search.show();
            search.mnuSearch();
            ASSERT_GE(search.grdSearch()->FindFirst(QStringLiteral("Wager ID"), wagerID), 0);
            answerYes();
            search.mnuDelete();
            break;
        }
        case Path::Payouts: {
            Players::PayoutsContext context;
            context.connection = db();
            context.permissions = [this](const QString &f) { return allowed(f); };
            context.multiUser = multiUser;
            context.showAccessDenied = [this](const QString &extra) { denied << extra; };
            Players::frmPlayerPayouts payouts(std::move(context));
            payouts.bCalledFromMain = true;
            payouts.Form_Load();
            payouts.show();
            payouts.optPlayers_Click(1); // every player, every wager
            QListWidget *list = payouts.lstPlayers();
            for (int row = 0; row < list->count(); ++row)
                if (list->item(row)->data(Qt::UserRole).toInt() == wagerPlayer)
                    list->setCurrentRow(row);
            payouts.lstPlayers_Click();
            payouts.optWagers_Click(1);
            // Each case adds a player of its own with one wager, so exactly one row is expected
            // once that player is selected.
            ASSERT_EQ(payouts.grdSearch()->RowCount(), 1);
            answerYes();
            payouts.cmdDelete_Click();
            break;
        }
        case Path::Entry: {
            auto window = openScreen();
            window->GetWager(wagerID, period);
            // Confirms that the wager is loaded, since DeleteWager() gets no ID and works on what
            // the screen holds.
            ASSERT_EQ(window->WagerNumber(), wagerID);
            answerYes();
            commands->DeleteWager();
            break;
        }
        }
    }
};

// Runs seven cases on three paths, 21 deletes in all, and expects the same verdict from each path.
// A refusal must come with the exact text, before any question, and leave the row; an allowed
// delete must remove it without a refusal.
TEST_P(DeletePathsTest, BegunGamesAndGradedWagersAreRefusedOnEveryPath)
{
    rights = {QStringLiteral("Add Wagers"), QStringLiteral("Modify Wagers"),
              QStringLiteral("Delete Wagers Before Game Start")};
    multiUser = true;
    const int seasonID = season(); // its game starts at 7:30 PM; it is noon
    const int ahead = game;
    const int begun = book().Game().Season(seasonID).On(kGameDay).At(QStringLiteral("9:00 AM")).Add();
    book().Line().Game(begun).Spread(QStringLiteral("-6.5")).Total(QStringLiteral("44.5")).Add();
    // Gives both games a line row for each half, as the cases also take wagers of periods 1 and 2.
    for (int g : {ahead, begun})
        for (int period : {1, 2})
            book().Line().Game(g).Period(period).Spread(QStringLiteral("-3.5")).Add();
    // The entry screen loads a wager with the lines as they stood when it was taken.
    const QDateTime taken(kGameDay, QTime(8, 0));
    // The lines are dated 7:00 AM, an hour before the wagers are taken at 8:00, which in turn is
    // before the 9:00 game begins.
    book().StampLinesHistory(taken.addSecs(-3600));

    enum class Result { Pending, Won, Lost, NoAction };
    struct Case
    {
        const char *name;
        Result result;
        int period;
        bool gameBegun;
        bool refused;
    };
    // The start rule covers periods 0 and 1, so the pending second half can be deleted though its
    // game has begun. Once graded, a wager is refused whatever its period, and even when its game
    // lies ahead, as the won case shows.
    const Case cases[] = {
        {"pending full game, not begun", Result::Pending, 0, false, false},
        {"pending full game, begun", Result::Pending, 0, true, true},
        {"pending first half, begun", Result::Pending, 1, true, true},
        {"pending second half, begun", Result::Pending, 2, true, false},
        {"lost second half", Result::Lost, 2, true, true},
        {"won full game, its game not begun", Result::Won, 0, false, true},
        {"no action second half", Result::NoAction, 2, true, true},
    };
    const std::pair<Path, const char *> paths[] = {
        {Path::Search, "search"}, {Path::Payouts, "payouts"}, {Path::Entry, "wager entry"}};
    for (const Case &c : cases) {
        for (const auto &[path, pathName] : paths) {
            SCOPED_TRACE(std::string(c.name) + " by the " + pathName);
            // A new player and wager for each run: an allowed delete uses the wager up, and the
            // payouts path counts on a single row.
            const int owner = book().Player().Add();
            auto row = book().Wager().Player(owner).Amount(QStringLiteral("100")).TakenAt(taken).Pick(c.gameBegun ? begun : ahead)
                           .Spread(Side::Away, QStringLiteral("+3.5"), QStringLiteral("-110"));
            if (c.period)
                row.Period(c.period);
            // 100 at -110 wins 100 * 100 / 110 = 90.91.
            if (c.result == Result::Won)
                row.Won(QStringLiteral("90.91"));
            else if (c.result == Result::Lost)
                row.Lost();
            else if (c.result == Result::NoAction)
                row.NoAction();
            const int wagerID = row.Add();
            denied.clear();
            deleteBy(path, wagerID, owner, c.period);
            if (HasFatalFailure())
                return;
            const int stored = count(QStringLiteral("SELECT COUNT(*) FROM Wager WHERE WagerID = ?"), {wagerID});
            QStringList asked;
            for (const auto &prompt : prompts.prompts())
                asked << prompt.text;
            if (c.refused) {
                EXPECT_EQ(denied, QStringList{kBegun});
                EXPECT_EQ(stored, 1);
                EXPECT_TRUE(asked.isEmpty()) << "no question after a refusal: " << asked.join(u'|').toStdString();
            } else {
                EXPECT_TRUE(denied.isEmpty()) << denied.join(u'|').toStdString();
                EXPECT_EQ(stored, 0) << asked.join(u'|').toStdString();
            }
        }
    }
}

// A pending second-half wager is asked about (its game start is not tested); while the question
// is open another computer grades the half. Yes deletes nothing on any path: the check is made
// again inside the delete.
TEST_P(DeletePathsTest, AWagerGradedWhileTheQuestionIsOpenIsNotDeleted)
{
    rights = {QStringLiteral("Add Wagers"), QStringLiteral("Modify Wagers"),
              QStringLiteral("Delete Wagers Before Game Start")};
    multiUser = true;
    const int seasonID = season();
    const int begun = book().Game().Season(seasonID).On(kGameDay).At(QStringLiteral("9:00 AM")).Add();
    book().Line().Game(begun).Spread(QStringLiteral("-6.5")).Add();
    book().Line().Game(begun).Period(2).Spread(QStringLiteral("-3.5")).Add();
    const QDateTime taken(kGameDay, QTime(8, 0));
    book().StampLinesHistory(taken.addSecs(-3600));
    // The away side takes the half 10 to 3, so the +3.5 taken below makes 13.5 against 3 and
    // grades as won.
    book().PeriodScore().Game(begun).Period(2).Score(10, 3).Add();
    // A second connection plays the other computer, so the grading reaches the delete only through
    // the database.
    Platform::Connection other = otherConnection();
    // Runs while the question is open, after the first check has let the wager through and before
    // the Yes is handed back.
    meanwhile = [&] {
        CWagers grading;
        grading.SetActiveConnection(other);
        EXPECT_TRUE(grading.UpdateResults(seasonID, kGameDay.toString(QStringLiteral("M/d/yyyy")), 2));
    };
    for (const auto &[path, pathName] : {std::pair{Path::Search, "search"}, std::pair{Path::Payouts, "payouts"},
                                         std::pair{Path::Entry, "wager entry"}}) {
        SCOPED_TRACE(pathName);
        // Each path needs a wager that is still pending, as the grading has settled the one
        // before.
        const int owner = book().Player().Add();
        const int wagerID = book().Wager().Player(owner).Amount(QStringLiteral("100")).TakenAt(taken).Period(2)
                                .Pick(begun).Spread(Side::Away, QStringLiteral("+3.5"), QStringLiteral("-110")).Add();
        denied.clear();
        deleteBy(path, wagerID, owner, 2);
        if (HasFatalFailure())
            return;
        // Exactly one question shows that the first check passed; the refusal expected next must
        // then come from the check inside the delete.
        ASSERT_EQ(prompts.prompts().size(), 1);
        EXPECT_EQ(denied, QStringList{kBegun});
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Wager WHERE WagerID = ?"), {wagerID}), 1);
        // Shows that the grading really took place, so the wager was kept because of its result
        // and not by chance.
        EXPECT_EQ(count(QStringLiteral("SELECT WagerResultID FROM Wager WHERE WagerID = ?"), {wagerID}),
                  int(Testing::Result::Won));
    }
    // The callback refers to locals of this test, so it is dropped before the connection it uses
    // is closed.
    meanwhile = nullptr;
    other.Close();
}

// A won wager paid to the player, deleted on each path: the question names its result and the
// amount, and the amount moves to the player's debit/credit with a row that says so.
TEST_P(DeletePathsTest, APaidWagerDeletedOnEveryPathKeepsItsMoneyInTheDebitCredit)
{
    // The full delete right is held here, so a graded wager is not refused.
    rights = {QStringLiteral("Add Wagers"), QStringLiteral("Modify Wagers"), QStringLiteral("Delete Wagers")};
    season();
    const QDateTime taken(kGameDay, QTime(8, 0));
    book().StampLinesHistory(taken.addSecs(-3600));
    for (const auto &[path, pathName] : {std::pair{Path::Search, "search"}, std::pair{Path::Payouts, "payouts"},
                                         std::pair{Path::Entry, "wager entry"}}) {
        SCOPED_TRACE(pathName);
        // With a new player each time the debit/credit holds 100 after the delete, not the sum of
        // the earlier paths.
        const int owner = book().Player().Add();
        // 110 at -110 wins 100, and all of it is paid, so the whole 100 has to move.
        const int wagerID = book().Wager().Player(owner).Amount(QStringLiteral("110")).TakenAt(taken).Pick(game)
                                .Spread(Side::Away, QStringLiteral("+3.5"), QStringLiteral("-110"))
                                .Won(QStringLiteral("100")).Paid(QStringLiteral("100")).Add();
        deleteBy(path, wagerID, owner, 0);
        if (HasFatalFailure())
            return;
        ASSERT_FALSE(prompts.prompts().isEmpty());
        EXPECT_TRUE(prompts.prompts().first().text.startsWith(
            QStringLiteral("Wager ID %1: Player Won, 100.00 paid to the player. Deleting it moves the 100.00 to the "
                           "player's debit/credit")
                .arg(wagerID)))
            << prompts.prompts().first().text.toStdString();
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Wager WHERE WagerID = ?"), {wagerID}), 0);
        EXPECT_EQ(StoredMoney(Platform::Command(db()).ExecuteScalar(
                      QStringLiteral("SELECT OverPayment FROM Player WHERE PlayerID = ?"), QVariantList{owner})),
                  Corbalt::Testing::Money("100"));
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM PaymentHistory WHERE PlayerID = ? AND PaymentType = 'M'"),
                        {owner}),
                  1);
    }
}

} // namespace

// TEST_P bodies run only for the parameters a suite is instantiated with; here those are the
// back-ends.
CORBALT_INSTANTIATE_BACKENDS(DeletePathsTest);
