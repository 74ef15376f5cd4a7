// Deleting wagers from the search on both back-ends: the single delete's rights, game-start and
// alias tests, the entry screen cleared when it shows the deleted wager, the wagers in the grid
// (all or none), and the whole book.

#include "app/search/frmFindPicks.h"

#include "business/accounts/CPlayer.h"
#include "common/MoneyText.h"
#include "common/PromptService.h"
#include "common/Variant.h"
#include "platform/grid/DataGrid.h"
#include "platform/recordset/Command.h"
#include "testing/DbFixture.h"
#include "testing/LoggedPayment.h"
#include "testing/PromptRecorder.h"
#include "testing/SmallBook.h"
#include "testing/TestClock.h"
#include "testing/TestSupport.h"

#include <gtest/gtest.h>

#include <QLineEdit>

#include <algorithm>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>

using namespace Corbalt;
using namespace Corbalt::Testing;
using Search::frmFindPicks;

namespace {

// Handed to showAccessDenied as its extra text and compared whole, so the leading line end is part
// of it.
const QString kBegun = QStringLiteral("\r\nYou are not allowed to delete wagers that contain games that have begun.");
// The login ID in brackets is what the context's userName answers in open(); the two must be
// changed together.
const QString kAlias =
    QStringLiteral("\r\nYou are not allowed to delete wagers where the player alias does not match your login ID (annl)");

// The entry screen showing one wager (0: a new wager), recording what the search asks of it.
class ShownWager final : public Search::IWagerEntry
{
public:
    void GetWager(qint32, qint32) override {}
    CWagers &oWager() override { return wagers; }
    void NewWager(bool bCopy, const QString &sGameChoice) override
    {
        // The flag prints as 0 or 1, so a plain new wager is recorded as: NewWager 0 "".
        calls << QStringLiteral("NewWager %1 \"%2\"").arg(bCopy).arg(sGameChoice);
        // From here the screen shows no wager, so a later delete finds nothing of its own on it.
        shown = 0;
    }
    QString panWagerID() const override
    {
        // The ID stands on a second line under the heading: 7 gives "Wager ID\r\n7", and an empty
        // screen the heading alone.
        return shown > 0 ? QStringLiteral("Wager ID\r\n%1").arg(shown) : QStringLiteral("Wager ID");
    }
    void EnableToolbarButton(const QString &) override {}
    void ShowEntryScreen() override {}

    CWagers wagers;
    qint32 shown = 0;
    // Kept over repeated calls of open(), so a test's checks see every call since it began.
    QStringList calls;
};

// Each test puts its wagers in the book, opens the form with chosen rights and runs the delete
// commands against it. The outcome is seen from four sides: stored() reads the table directly,
// shown() reads the grid, `denied` holds the refusals and `entry` what was asked of the entry
// screen. Open the form after adding wagers, since open() runs the search.
class WagerDeleteTest : public BackendTest
{
protected:
    void SetUp() override
    {
        BackendTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        day = book().Day();
        clock = std::make_unique<FixedClock>(QDateTime(day, QTime(8, 0)));
        // This alias is also the login ID that open() gives the user.
        ann = book().Player().Alias("annl").Add();
        bob = book().Player().Alias("Bob").Add();
        // The season has halves, so the games can take wagers on periods 1 and 2 as well as on the
        // full game.
        const int season = book().Season().Halves().Add();
        // Measured against the clock fixed at 8:00 on the book's day: this game has begun, the
        // next one is a day ahead.
        yesterday = book().Game().Season(season).On(day.addDays(-1)).Add();
        tomorrow = book().Game().Season(season).On(day.addDays(1)).Add();
        for (int game : {yesterday, tomorrow})
            book().Line().Game(game).Spread("-3.5").MoneyLines("+150", "-170").Add();
        // Only yesterday's game gets lines for its halves, so the half wagers in wagerOf must pick
        // that game.
        for (int period : {1, 2})
            book().Line().Game(yesterday).Period(period).Spread("-1.5").MoneyLines("+120", "-140").Add();
    }
    // What the game-start test can tell apart: full game, first half, second half, a second half
    // already graded, and a game still ahead.
    enum class Kind { BegunFull, BegunFirstHalf, BegunSecondHalf, LostSecondHalf, Ahead };
    int wagerOf(Kind kind, int player)
    {
        switch (kind) {
        case Kind::BegunFull: return book().Wager().Player(player).Amount("110").Pick(yesterday).Spread(Side::Away).Add();
        case Kind::BegunFirstHalf:
            return book().Wager().Player(player).Amount("50").Period(1).Pick(yesterday).Spread(Side::Home).Add();
        case Kind::BegunSecondHalf:
            return book().Wager().Player(player).Amount("40").Period(2).Pick(yesterday).Spread(Side::Home).Add();
        case Kind::LostSecondHalf:
            return book().Wager().Player(player).Amount("40").Period(2).Pick(yesterday).Spread(Side::Home).Lost().Add();
        // Ahead leaves the switch for the return below it, which also gives every path a value.
        case Kind::Ahead: break;
        }
        return book().Wager().Player(player).Amount("1234.5").Pick(tomorrow).MoneyLine(Side::Home).Add();
    }
    void TearDown() override
    {
        // The form holds the entry screen, the flag and the database, so it is destroyed before
        // the rest is taken down.
        window.reset();
        clock.reset();
        BackendTest::TearDown();
    }

    // The search as a user with these rights sees it, every wager found.
    frmFindPicks &open(const QStringList &rights, bool multiUser = true, bool fullAccess = false, int tiedTo = 0)
    {
        Search::SearchContext context{db(), {}, {}, &suppress};
        // The form may ask for several functions joined by '*', and holding one of them is enough.
        // Asked for "Delete Wagers*Delete Wagers Before Game Start", a user with either right gets
        // true. The names must match whole. The rights are captured by value because the lambda
        // lives on after open() returns.
        context.permissions = [rights](const QString &functions) {
            for (const QString &f : functions.split(QLatin1Char('*'))) {
                if (rights.contains(f))
                    return true;
            }
            return false;
        };
        context.multiUser = multiUser;
        context.fullAccess = fullAccess;
        // Records the refusal instead of showing it; a refusal without a special reason adds an
        // empty string.
        context.showAccessDenied = [this](const QString &extra) { denied << extra; };
        // 0 means the login is tied to no player and matches all of them; otherwise only the
        // wagers of that one player are its own.
        context.userMatchesPlayer = [tiedTo](qint32 player, qint32) { return tiedTo == 0 || tiedTo == player; };
        context.userName = [] { return QStringLiteral("annl"); };
        // When a test opens the form again, the new one is built before the old one is destroyed,
        // so both exist for a moment.
        window = std::make_unique<frmFindPicks>(std::move(context));
        window->SetWagerEntry(&entry);
        window->Form_Load();
        window->ShowFromPicks();
        // The search fills the grid once, here. Wagers added later are not in it until the next
        // search.
        window->mnuSearch();
        return *window;
    }
    QList<int> stored()
    {
        // Read with plain SQL and not through the form, so the checks do not depend on the code
        // they test. The IDs come in ascending order.
        QList<int> ids;
        QSqlQuery query(db().database());
        EXPECT_TRUE(query.exec(QStringLiteral("SELECT WagerID FROM Wager ORDER BY WagerID")));
        while (query.next())
            ids << query.value(0).toInt();
        return ids;
    }
    QList<int> shown() const
    {
        // The IDs come in the grid's own order and only for the rows the filter leaves.
        QList<int> ids;
        const Platform::DataGrid *grid = window->grdSearch();
        for (int row = 0; row < grid->RowCount(); ++row)
            ids << grid->model()->index(row, frmFindPicks::colWagerID).data(Qt::EditRole).toInt();
        return ids;
    }
    // The delete commands work on the current row, so the wager must be found first. A failed
    // ASSERT leaves only this helper, and the test goes on after it.
    void select(int wagerID) { ASSERT_GE(window->grdSearch()->FindFirst(QStringLiteral("Wager ID"), wagerID), 0); }
    void typeFilter(int position, const QString &text)
    {
        // The grid names its filter editors by column position, "filter" and the number. The text
        // is typed as key events, so the filter runs as for a user.
        auto *cell = window->grdSearch()->findChild<QLineEdit *>(QStringLiteral("filter%1").arg(position));
        ASSERT_NE(cell, nullptr);
        QTest::keyClicks(cell, text);
    }
    // Deleting one wager through the trigger's statement fails.
    void refuseDeleting(int wagerID)
    {
        QSqlQuery query(db().database());
        // SQLite can raise the error in the trigger itself, while PostgreSQL needs a function for
        // the trigger to call. The ID is written into the text because a trigger's definition
        // takes no bound values. Only that one row is refused, so other rows of the same delete do
        // go through before the failure.
        const QString sql =
            backend() == Platform::Backend::SQLite
                ? QStringLiteral("CREATE TRIGGER trRefuse BEFORE DELETE ON Wager WHEN OLD.WagerID = %1 "
                                 "BEGIN SELECT RAISE(ABORT, 'refused'); END")
                      .arg(wagerID)
                : QStringLiteral("CREATE FUNCTION refuse_row() RETURNS trigger LANGUAGE plpgsql AS "
                                 "$$ BEGIN RAISE EXCEPTION 'refused'; END $$;"
                                 "CREATE TRIGGER trRefuse BEFORE DELETE ON Wager FOR EACH ROW "
                                 "WHEN (OLD.WagerID = %1) EXECUTE FUNCTION refuse_row()")
                      .arg(wagerID);
        ASSERT_TRUE(query.exec(sql)) << query.lastError().text().toStdString();
    }

    QDate day;
    std::unique_ptr<FixedClock> clock;
    int ann = 0, bob = 0, yesterday = 0, tomorrow = 0;
    bool suppress = false;
    QStringList denied;
    PromptRecorder prompts;
    // Declared before the window and so destroyed after it, since the form keeps a pointer to this
    // object.
    ShownWager entry;
    std::unique_ptr<frmFindPicks> window;
};

const QString kDeleteWagers = QStringLiteral("Delete Wagers");
const QString kBeforeStart = QStringLiteral("Delete Wagers Before Game Start");

TEST_P(WagerDeleteTest, DeleteChecksRightsGameStartAndAliasBeforeAsking)
{
    struct Case
    {
        const char *name;
        QStringList rights;
        bool multiUser;
        bool fullAccess;
        bool tiedToBob;
        Kind kind;
        // Points to the extra text expected. An empty text, as in the first case, is still a
        // refusal and differs from null.
        const QString *refusal; // null: asked, then deleted
    };
    const QString none;
    // The game-start test comes with the "Before Game Start" right: holding "Delete Wagers" alone
    // skips it, and holding both does not lift it. Full access and single-user mode do lift it. A
    // second half passes although its game was yesterday, until it is graded.
    const Case cases[] = {
        {"no delete right: refused before the question", {}, true, false, false, Kind::Ahead, &none},
        {"Delete Wagers: a begun game is no matter", {kDeleteWagers}, true, false, false, Kind::BegunFull, nullptr},
        {"before game start: a begun full game", {kBeforeStart}, true, false, false, Kind::BegunFull, &kBegun},
        {"before game start: a begun first half", {kBeforeStart}, true, false, false, Kind::BegunFirstHalf, &kBegun},
        {"before game start: a second half is not tested", {kBeforeStart}, true, false, false, Kind::BegunSecondHalf,
         nullptr},
        {"before game start: a graded second half", {kBeforeStart}, true, false, false, Kind::LostSecondHalf, &kBegun},
        {"before game start: a game ahead", {kBeforeStart}, true, false, false, Kind::Ahead, nullptr},
        {"both rights are tested too", {kDeleteWagers, kBeforeStart}, true, false, false, Kind::BegunFull, &kBegun},
        {"full access lifts the test", {kBeforeStart}, true, true, false, Kind::BegunFull, nullptr},
        {"single-user: no test", {kBeforeStart}, false, false, false, Kind::BegunFull, nullptr},
        {"a login tied to another player", {kDeleteWagers}, true, false, true, Kind::Ahead, &kAlias},
    };
    // The refused wagers stay in the book, so later cases run with them in the grid. Each case
    // therefore selects its own wager and checks only that ID.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Ann's wager; the tied login belongs to Bob's player.
        const int wager = wagerOf(c.kind, ann);
        denied.clear();
        open(c.rights, c.multiUser, c.fullAccess, c.tiedToBob ? bob : 0);
        select(wager);
        // Cleared after the search, so what follows was said by the delete.
        prompts.clear();
        prompts.Answer(MsgBox::Yes);
        window->mnuDelete();
        if (c.refusal) {
            // Exactly one refusal, with exactly this text.
            EXPECT_EQ(denied, QStringList{*c.refusal});
            EXPECT_TRUE(prompts.empty()) << "no question after a refusal";
            EXPECT_TRUE(stored().contains(wager));
            continue;
        }
        EXPECT_TRUE(denied.isEmpty());
        ASSERT_FALSE(prompts.empty());
        EXPECT_EQ(prompts.prompts().first().text, QStringLiteral("Are you sure you want to delete Wager ID %1?").arg(wager));
        // The second button is the default, so pressing Enter by habit answers No.
        EXPECT_EQ(prompts.prompts().first().style, MsgBox::YesNo | MsgBox::Exclamation | MsgBox::DefaultButton2);
        EXPECT_EQ(prompts.prompts().first().title, "Warning");
        EXPECT_FALSE(stored().contains(wager));
        EXPECT_FALSE(shown().contains(wager)) << "searched again";
        // The grid lists the highest ID first, so the stored IDs are turned round before
        // comparing. This covers the order as well as the refused wagers left from earlier cases.
        QList<int> newestFirst = stored();
        std::reverse(newestFirst.begin(), newestFirst.end());
        EXPECT_EQ(shown(), newestFirst);
    }
}

// A won wager paid to the player and a lost one the player paid on: the questions say what was
// paid, and the deletes keep that money in the players' debits/credits.
// A delete refused because its wager changed after the question is no error: the box is titled by
// the delete, not by a number, and nothing goes.
TEST_P(WagerDeleteTest, ARefusedDeleteIsTitledByItsAction)
{
    // A pointer to the command lets the single delete and the grid delete go through the same
    // steps.
    const struct
    {
        const char *title;
        void (frmFindPicks::*command)();
    } cases[] = {
        {"Delete Wager", &frmFindPicks::mnuDelete},
        {"Delete Wagers", &frmFindPicks::mnuDeleteAllInGrid},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.title);
        const int taken = wagerOf(Kind::Ahead, ann);
        open({kDeleteWagers});
        select(taken);
        prompts.clear();
        // Paid on another computer while the clerk read the question.
        prompts.AnswerAfter(
            [&] {
                // Runs after the question is shown and before its Yes is returned. The stored
                // AmtPaid then differs from what the form read when it asked, and the delete has
                // to notice that.
                Platform::Command(db()).Execute(QStringLiteral("UPDATE Wager SET AmtPaid = 5 WHERE WagerID = ?"),
                                                QVariantList{taken});
            },
            MsgBox::Yes);
        (window.get()->*c.command)();
        // The question, then the box that says why nothing was deleted.
        ASSERT_EQ(prompts.prompts().size(), 2);
        EXPECT_EQ(prompts.last().title, QLatin1String(c.title));
        // Only the icon is compared: an exclamation mark, where a real error shows the critical
        // one.
        EXPECT_EQ(prompts.last().style & MsgBox::IconMask, MsgBox::Exclamation);
        EXPECT_TRUE(prompts.last().text.startsWith(QLatin1String("Since the question was asked"))) << prompts.last().text.toStdString();
        EXPECT_TRUE(stored().contains(taken));
        // Empties the book, so the grid of the next case holds only its own wager.
        Platform::Command(db()).Execute(QStringLiteral("DELETE FROM Wager"));
    }
}

TEST_P(WagerDeleteTest, DeletingPaidWagersNamesWhatWasPaidAndMovesIt)
{
    // Ann won 100 and was paid all of it; Bob lost 60 and paid all of it. The third wager has no
    // money on it and must not be counted among the "2 of these wagers".
    const int annWon = book().Wager().Player(ann).Amount("110").Pick(yesterday).Spread(Side::Away).Won("100").Paid("100").Add();
    book().Wager().Player(bob).Amount("60").Pick(yesterday).Spread(Side::Home).Lost().Paid("60").Add();
    const int ahead = wagerOf(Kind::Ahead, bob);
    // The sign carries the direction: above zero the player owes the manager, below zero the
    // manager owes the player.
    const auto owes = [this](int player) {
        return StoredMoney(Platform::Command(db()).ExecuteScalar(
            QStringLiteral("SELECT OverPayment FROM Player WHERE PlayerID = ?"), QVariantList{player}));
    };
    open({kDeleteWagers});
    select(annWon);
    prompts.Answer(MsgBox::No);
    window->mnuDelete();
    ASSERT_EQ(prompts.prompts().size(), 1);
    EXPECT_EQ(prompts.last().text,
              QStringLiteral("Wager ID %1: Player Won, 100.00 paid to the player. Deleting it moves the 100.00 to the "
                             "player's debit/credit (the player owes it to the manager).\r\n\r\nAre you sure you want to "
                             "delete Wager ID %1?")
                  .arg(annWon));
    EXPECT_TRUE(stored().contains(annWon)) << "No deletes nothing";
    // The question describes the move, but a No must not make it.
    EXPECT_EQ(owes(ann), Currency());

    prompts.clear();
    prompts.Answer(MsgBox::Yes);
    // No filter is set, so this takes all three wagers. Ann's 100 ends as 100 and Bob's 60 as -60,
    // matching the two lines of the question.
    window->mnuDeleteAllInGrid();
    ASSERT_FALSE(prompts.empty());
    EXPECT_EQ(prompts.prompts().first().text,
              "Money was paid on 2 of these wagers: 100.00 to players and 60.00 by players. Deleting them moves it to "
              "the players' debits/credits:\r\n    annl: 100.00 (the player owes it to the manager)\r\n    Bob: 60.00 (the "
              "manager owes it to the player)\r\n\r\nAre you sure you want to delete all wagers in the grid from your "
              "sportsbook?");
    EXPECT_FALSE(stored().contains(ahead));
    EXPECT_EQ(owes(ann), Money("100"));
    EXPECT_EQ(owes(bob), Money("-60"));
    // Two paid wagers of two players leave two entries of type M in the payment history; the
    // unpaid wager adds none.
    EXPECT_EQ(Variant::Text(Platform::Command(db()).ExecuteScalar(
                  QStringLiteral("SELECT COUNT(*) FROM PaymentHistory WHERE PaymentType = 'M'")))
                  .toInt(),
              2);
}

// A parlay of a football and a basketball game is one wager: one row, one in the count, and the
// delete of the grid asks about it as about one wager.
TEST_P(WagerDeleteTest, AWagerOfTwoSportsIsOneRowAndOneWagerToDelete)
{
    // A second season of another sport, so the two picks of the parlay belong to different sports.
    const int basketball = book().Season().Sport(SmallBookKeys::kNBA).Add();
    const int court = book().Game().Season(basketball).On(day.addDays(-1)).Add();
    book().Line().Game(court).Spread("-5.5").Add();
    const int parlay = book().CustomBet().Parlay(2).Add();
    // Won 26 but paid only 6, so the question must name 6.00: just the money that changed hands is
    // moved, not the 20 still open.
    const int mixed = book().Wager().Player(ann).Bet(parlay).Amount("10").Pick(yesterday).Spread(Side::Away)
                          .Pick(court).Spread(Side::Home).Won("26").Paid("6").Add();
    open({kDeleteWagers});
    EXPECT_EQ(shown(), QList<int>{mixed});
    EXPECT_EQ(window->StatusText("WagerCount"), "  Wagers: 1  ");

    prompts.Answer(MsgBox::No);
    window->mnuDeleteAllInGrid();
    ASSERT_EQ(prompts.prompts().size(), 1);
    // With one wager in the grid the text names it by its ID, as the single delete does, and only
    // the closing question speaks of the whole grid.
    EXPECT_EQ(prompts.last().text,
              QStringLiteral("Wager ID %1: Player Won, 6.00 paid to the player. Deleting it moves the 6.00 to the "
                             "player's debit/credit (the player owes it to the manager).\r\n\r\nAre you sure you want to "
                             "delete all wagers in the grid from your sportsbook?")
                  .arg(mixed));
    EXPECT_EQ(stored(), QList<int>{mixed});
}

TEST_P(WagerDeleteTest, DeletingTheWagerOnTheEntryScreenClearsIt)
{
    const int first = wagerOf(Kind::Ahead, ann);
    const int second = wagerOf(Kind::Ahead, bob);
    open({kDeleteWagers});
    // The entry screen shows one wager while another is selected, so the delete has to compare the
    // two IDs before it clears anything.
    entry.shown = first;
    select(second);
    prompts.Answer(MsgBox::Yes);
    window->mnuDelete();
    EXPECT_TRUE(entry.calls.isEmpty()) << "another wager: the entry screen keeps its own";

    // The first delete searched again and rebuilt the rows, so the wager has to be found anew.
    select(first);
    prompts.Answer(MsgBox::No);
    window->mnuDelete();
    EXPECT_EQ(stored(), QList<int>{first}) << "No deletes nothing";
    prompts.Answer(MsgBox::Yes);
    window->mnuDelete();
    // One call in all, although the delete was asked for twice: the No did not clear the screen.
    EXPECT_EQ(entry.calls, QStringList{"NewWager 0 \"\""});
    EXPECT_TRUE(stored().isEmpty());
}

TEST_P(WagerDeleteTest, DeleteInGridTakesTheFilteredRowsAllOrNone)
{
    const int annFirst = wagerOf(Kind::BegunFull, ann);
    const int annSecond = wagerOf(Kind::Ahead, ann);
    const int bobs = wagerOf(Kind::Ahead, bob);

    // Without "Delete Wagers" (the game-start right is not enough).
    open({kBeforeStart});
    // Refused with no extra text and before any question, whatever the start of the games.
    window->mnuDeleteAllInGrid();
    EXPECT_EQ(denied, QStringList{QString()});
    EXPECT_TRUE(prompts.empty());

    // A login tied to Ann may not while Bob's wager is shown.
    denied.clear();
    // Every row shown must belong to the tied player, so Bob's one wager refuses the whole delete.
    open({kDeleteWagers}, true, false, ann);
    window->mnuDeleteAllInGrid();
    EXPECT_EQ(denied, QStringList{kAlias});
    EXPECT_EQ(stored().size(), 3);

    // With Bob's row filtered out, the same login may delete what is left. The same form is used
    // on, as a new search by open() would bring his row back.
    typeFilter(frmFindPicks::colPlayer, QStringLiteral("ann"));
    ASSERT_EQ(window->grdSearch()->RowCount(), 2);
    // The entry screen shows one of the two wagers to be deleted, so it must stay as it is when
    // the delete fails and be cleared when it succeeds.
    entry.shown = annSecond;
    // A failure on the second row leaves the first too, and the grid as it was.
    refuseDeleting(annFirst);
    prompts.clear();
    prompts.Answer(MsgBox::Yes);
    window->mnuDeleteAllInGrid();
    // The question first, then the error.
    ASSERT_EQ(prompts.prompts().size(), 2);
    EXPECT_EQ(prompts.prompts().at(0).text, "Are you sure you want to delete all wagers in the grid from your sportsbook?");
    EXPECT_TRUE(prompts.prompts().at(1).text.startsWith("The following error has occurred:\r\n\r\n"));
    EXPECT_TRUE(prompts.prompts().at(1).title.startsWith("Delete Wagers (Error: "));
    EXPECT_EQ(prompts.prompts().at(1).style, MsgBox::Critical);
    // All three are still there, so the whole delete is undone and not just the refused row.
    EXPECT_EQ(stored(), (QList<int>{annFirst, annSecond, bobs}));
    EXPECT_EQ(window->grdSearch()->RowCount(), 2);
    // The flag has to drop after a failure too, not only when the delete succeeds.
    EXPECT_FALSE(window->DeletingWagers());
    EXPECT_TRUE(entry.calls.isEmpty());

    QSqlQuery drop(db().database());
    // PostgreSQL wants the table named when a trigger is dropped; SQLite takes the trigger's name
    // alone.
    ASSERT_TRUE(drop.exec(QStringLiteral("DROP TRIGGER trRefuse") +
                          (backend() == Platform::Backend::SQLite ? QString() : QStringLiteral(" ON Wager"))));
    prompts.clear();
    prompts.Answer(MsgBox::Yes);
    window->mnuDeleteAllInGrid();
    EXPECT_EQ(prompts.prompts().size(), 1);
    EXPECT_EQ(stored(), QList<int>{bobs}) << "only the rows the filter left";
    EXPECT_EQ(entry.calls, QStringList{"NewWager 0 \"\""}) << "it showed one of them";
    EXPECT_EQ(window->grdSearch()->RowCount(), 0) << "cleared";
    EXPECT_FALSE(window->DeletingWagers());
}

TEST_P(WagerDeleteTest, DeleteAllEmptiesTheBookWithBothRights)
{
    wagerOf(Kind::Ahead, ann);
    wagerOf(Kind::BegunFull, bob);
    // Gives Ann a debit with no paid wager behind it, and the next call a payment to go with it.
    // Deleting the wagers alone would leave both, so the checks at the end can tell whether they
    // were wiped.
    Platform::Command(db()).Execute(QStringLiteral("UPDATE Player SET OverPayment = ? WHERE PlayerID = ?"),
                                    QVariantList{QVariant::fromValue(Currency::FromUnits(25)), ann});
    LogPayment(db(), ann, QStringLiteral("Manager"), Currency::FromUnits(25), QDateTime(day, QTime(9, 0)));
    const auto count = [this](const QString &sql) {
        return Variant::Text(Platform::Command(db()).ExecuteScalar(sql)).toInt();
    };

    open({kDeleteWagers});
    window->mnuDeleteAll();
    // The permissions in open() say yes when any function of a list is held, so the two rights
    // must be asked for separately for this refusal to come.
    EXPECT_EQ(denied, QStringList{QString()}) << "\"Delete Wagers\" alone is not enough";
    EXPECT_EQ(stored().size(), 2);

    open({kDeleteWagers, QStringLiteral("Full Maintenance Access")});
    prompts.clear();
    prompts.Answer(MsgBox::No);
    window->mnuDeleteAll();
    ASSERT_EQ(prompts.prompts().size(), 1);
    EXPECT_EQ(prompts.last().text, "Are you sure you want to delete all wagers from your sportsbook?\r\n\r\n"
                                   "Note: This will also delete player debits/credits and payment history.");
    // Both rights are held now, so only the answer No keeps the book.
    EXPECT_EQ(stored().size(), 2);
    EXPECT_EQ(window->grdSearch()->RowCount(), 2) << "No leaves the grid";
    EXPECT_TRUE(entry.calls.isEmpty());

    prompts.Answer(MsgBox::Yes);
    window->mnuDeleteAll();
    EXPECT_TRUE(stored().isEmpty());
    // This and the next check hold the delete to the note in its question: payment history and
    // debits/credits go with the wagers.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM PaymentHistory")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Player WHERE OverPayment <> 0")), 0);
    // `entry.shown` was never set, so here the entry screen is cleared even though it shows no
    // wager.
    EXPECT_EQ(entry.calls, QStringList{"NewWager 0 \"\""});
    EXPECT_EQ(window->grdSearch()->RowCount(), 0);
    // A search of the emptied book finds nothing and says so, which shows that the form still
    // works after the delete.
    window->mnuSearch();
    EXPECT_EQ(prompts.last().title, "No Wagers Found");
}

} // namespace

CORBALT_INSTANTIATE_BACKENDS(WagerDeleteTest);
