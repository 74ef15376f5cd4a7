/*
 * Exercises CPlayer against a small book in a test database: balances, player lists, alias
 * look-up, saving, deleting and the payment log. The tests fill the book through the helpers of
 * AccountsBook or plain SQL, call one operation and then read either the player's current
 * recordset or the tables themselves. Each Get call replaces what rstData shows, so a result has
 * to be read before the next call. Balances are seen from the player's side: above zero the
 * manager owes him, below zero he owes the manager. Payment log entries and the clearing of
 * debits/credits work only inside an open write, which inWrite supplies.
 */
#include "business/accounts/CPlayer.h"
#include "business/accounts/tests/AccountsBook.h"
#include "business/datacore/modCorbalt.h"
#include "testing/DebitCreditPartsOf.h"
#include "testing/ListBoxRecorder.h"

#include <functional>

using namespace Corbalt;
using Testing::Money;

namespace {

// Adds a connected CPlayer to the book of AccountsBook, together with helpers for the two things
// the tests do most: running part of a write and reading balances.
class PlayerTest : public Testing::AccountsBook
{
protected:
    void SetUp() override
    {
        AccountsBook::SetUp();
        // A skip or fatal failure in the base SetUp does not end this function by itself, and
        // without a database there is nothing to connect to.
        if (IsSkipped() || HasFatalFailure())
            return;
        player.SetActiveConnection(db());
        player.TakeReadMark(); // as the player's screen read what it writes
    }

    // A write that is only ever part of another (a payment's log entry, the manager's clearing of
    // debits/credits), inside the write it belongs to.
    bool inWrite(const std::function<bool()> &part)
    {
        // Takes its own read mark at this moment, so the write is held against the book as it
        // stands now and not against the mark taken in SetUp.
        BookWrite write(db(), QStringLiteral("Test"), WriteGuard::ReadMark(db()));
        const bool done = part();
        // Reached whatever the part returned; only an exception from it leaves the write
        // uncommitted.
        write.Commit();
        return done;
    }

    // Alias and balance due of every row of rstData, in order.
    QList<std::pair<QString, Currency>> balances()
    {
        QList<std::pair<QString, Currency>> rows;
        Platform::Recordset &rst = player.rstData();
        // Starts from the first row each time, so it can be called repeatedly, and leaves the
        // recordset past its last row.
        for (rst.MoveFirst(); !rst.IsEOF(); rst.MoveNext())
            rows.append({rst.Value(QStringLiteral("Alias")).toString(),
                         rst.Value(QStringLiteral("Balance Due")).value<Currency>()});
        return rows;
    }

    CPlayer player;
};

} // namespace

// A won wager unpaid, a lost one partly paid, a pending one, an adjustment that settles a
// balance, a credit without wagers, an overpaid loss, sums that doubles would not hold exactly,
// and players with nothing graded.
TEST_P(PlayerTest, BalanceFormsOnASmallBook)
{
    // Ann's balance is 90: 150 due on the won wager, less the 60 still open on the lost one (100
    // staked, 40 paid). Her pending 25 is left out until it is graded.
    const qint32 ann = addPlayer(QStringLiteral("Ann"));
    addWager(ann, kWon, "100", "150");
    addWager(ann, kLost, "100", "0", "40");
    addWager(ann, kPending, "25");
    // The same two wagers as Ann's, with a debit of 90 that brings the balance to exactly 0.
    const qint32 bob = addPlayer(QStringLiteral("Bob"), Money("90"));
    addWager(bob, kWon, "100", "150");
    addWager(bob, kLost, "100", "0", "40");
    // A negative OverPayment is in the player's favour, so -25 without a wager gives a balance of
    // 25.
    const qint32 cy = addPlayer(QStringLiteral("Cy"), Money("-25"));
    const qint32 dee = addPlayer(QStringLiteral("Dee"));
    addWager(dee, kPending, "30");
    const qint32 eve = addPlayer(QStringLiteral("Eve"));
    const qint32 fay = addPlayer(QStringLiteral("Fay"));
    // He lost 50 but paid 60.5, so 10.5 is owed back to him.
    addWager(fay, kLost, "50", "0", "60.5");
    const qint32 gus = addPlayer(QStringLiteral("Gus"));
    // 0.1 and 0.2 added as doubles give slightly more than 0.3; the expected -0.3 holds only if
    // the sum is made in exact decimals.
    addWager(gus, kLost, "0.1");
    addWager(gus, kLost, "0.2");
    addWager(gus, 4, "80"); // no action counts for nothing

    // Asked for everybody, the balance list leaves out those who stand at zero: Bob is settled,
    // and Dee and Eve have nothing graded.
    ASSERT_TRUE(player.GetPlayers(0, nullptr, true));
    EXPECT_EQ(balances(), (QList<std::pair<QString, Currency>>{{"Ann", Money("90")},
                                                               {"Cy", Money("25")},
                                                               {"Fay", Money("10.5")},
                                                               {"Gus", Money("-0.3")}}));

    const struct
    {
        qint32 player;
        std::optional<Currency> due; // no row when empty
    } one[] = {{ann, Money("90")}, {bob, Money("0")}, {cy, Money("25")}, {dee, {}}, {eve, {}}, {gus, Money("-0.3")}};
    // Asked for one player, the same call does give a row for Bob's zero, because he has graded
    // wagers. Dee and Eve still give none.
    for (const auto &c : one) {
        SCOPED_TRACE(c.player);
        ASSERT_TRUE(player.GetPlayers(c.player, nullptr, true));
        if (!c.due) {
            EXPECT_EQ(player.rstData().RecordCount(), 0);
            continue;
        }
        ASSERT_EQ(player.rstData().RecordCount(), 1);
        EXPECT_EQ(player.rstData().Value(QStringLiteral("Balance Due")).value<Currency>(), *c.due);
    }

    // One player's row of the balance view, read by his key as the screens read it: the figure and
    // who is owed it, a balance of exactly 0 owed to the manager.
    const struct
    {
        qint32 player;
        const char *due;
        const char *recipient;
    } own[] = {{ann, "90", "To Player"},    {bob, "0", "To Manager"},     {cy, "25", "To Player"},
               {dee, "0", "To Manager"},    {fay, "10.5", "To Player"},   {gus, "-0.3", "To Manager"}};
    for (const auto &c : own) {
        SCOPED_TRACE(c.player);
        // Unlike the list above, this view has a row for Dee too, with a balance of 0, so a screen
        // can show her without a special case.
        ASSERT_TRUE(player.GetPlayerBalance(c.player));
        ASSERT_EQ(player.rstData().RecordCount(), 1);
        EXPECT_EQ(player.rstData().Value(QStringLiteral("Balance Due")).value<Currency>(), Money(c.due));
        EXPECT_EQ(player.rstData().Value(QStringLiteral("Recipient")).toString(), QString::fromLatin1(c.recipient));
    }

    // The pending stake counts as owed by the player in the views that include it.
    ASSERT_TRUE(player.GetPlayerBalanceIncludingPending(ann));
    // The graded balance of 90 less the pending stake of 25.
    EXPECT_EQ(player.rstData().Value(QStringLiteral("Balance Due")).value<Currency>(), Money("65"));
    ASSERT_TRUE(player.GetPlayerPendingWagerAmt(ann));
    EXPECT_EQ(player.rstData().Value(QStringLiteral("Balance Due")).value<Currency>(), Money("-25"));
    ASSERT_TRUE(player.GetPlayerBalanceIncludingPending(0));
    // Key 0 stands for every player, and this view drops nobody: all seven are there, Dee and Eve
    // included.
    EXPECT_EQ(balances().size(), 7);
    EXPECT_EQ(balances().first().first, QStringLiteral("Ann"));
    EXPECT_EQ(balances().last(), (std::pair<QString, Currency>{"Gus", Money("-0.3")}));
    // Eve has no wager and no debit/credit and still gets a row.
    ASSERT_TRUE(player.GetPlayerCredit(eve));
    EXPECT_EQ(player.rstData().RecordCount(), 1);
}

TEST_P(PlayerTest, ListShowsEveryPlayerByAliasAndFillsTheBox)
{
    // Added first, inactive and with a trailing blank, so that order, flag and trimming all show
    // in the list.
    const qint32 zed = addPlayer(QStringLiteral("Zed "), std::nullopt, 0);
    const qint32 amy = addPlayer(QStringLiteral("Amy"));
    Testing::ListBoxRecorder box;
    ASSERT_TRUE(player.GetPlayers(0, &box));
    EXPECT_EQ(box.items, (QStringList{"Amy", "Zed"}));
    // The keys stand beside the names in the same order; a pick in the box finds its player
    // through them.
    EXPECT_EQ(box.data, (QList<qint32>{amy, zed}));
    // Filling the box runs through the rows, and the recordset must be back on the first one for
    // the caller.
    EXPECT_EQ(player.rstData().AbsolutePosition(), 1);
    // The list gives the flag as a word, whereas a single loaded player holds it as a number.
    EXPECT_EQ(player.rstData().Value(QStringLiteral("Active")).toString(), QStringLiteral("Yes"));
    player.rstData().MoveLast();
    EXPECT_EQ(player.rstData().Value(QStringLiteral("Active")).toString(), QStringLiteral("No"));
    EXPECT_EQ(player.rstData().Value(QStringLiteral("First Name")), Variant::Null());
}

// Every list of players stands in one order on both back-ends: case aside, an accented letter
// beside its plain one.
TEST_P(PlayerTest, EveryListOfPlayersStandsInTheOneOrderOfNames)
{
    const QStringList ordered = {QStringLiteral("ABE"), QStringLiteral("bea"), QStringLiteral("Cal"),
                                 QStringLiteral("DOT"), QStringLiteral("\u00c9mile"), QStringLiteral("eve"),
                                 QStringLiteral("FAY"), QStringLiteral("gus"), QStringLiteral("hal")};
    // Added out of order, so that the order of the keys cannot pass for the order of names. The
    // -10 gives each player a balance and a debit/credit, without which the payouts list and the
    // clearing question would be empty.
    for (const int i : {4, 8, 1, 6, 0, 3, 7, 2, 5})
        addPlayer(ordered[i], Money("-10"));
    // Reads on from the current row without going back to the start, so it also relies on each Get
    // call leaving the recordset on its first row.
    const auto aliases = [this] {
        QStringList found;
        for (Platform::Recordset &rst = player.rstData(); !rst.IsEOF(); rst.MoveNext())
            found << rst.Value(QStringLiteral("Alias")).toString();
        return found;
    };
    Testing::ListBoxRecorder box;
    ASSERT_TRUE(player.GetPlayers(0, &box));
    EXPECT_EQ(box.items, ordered) << "the player list and the reports' pickers";
    ASSERT_TRUE(player.GetPlayers(0, nullptr, true));
    EXPECT_EQ(aliases(), ordered) << "the payouts list";
    ASSERT_TRUE(player.GetPlayerCredit());
    EXPECT_EQ(aliases(), ordered) << "the players' credit";
    QStringList cleared;
    for (const PaymentLedger::DebitCredit &d : player.DebitsCredits())
        cleared << d.player;
    EXPECT_EQ(cleared, ordered) << "the manager's clearing question";
}

// An alias typed in another case, without its accents or with blanks around it finds its player,
// and an alias that would read as another's is refused.
TEST_P(PlayerTest, AnAliasFindsItsPlayerWhateverItsCaseAndAccents)
{
    const qint32 emile = addPlayer(QStringLiteral("\u00c9mile"));
    const qint32 zoe = addPlayer(QStringLiteral("zo\u00eb"));
    // The accent may be missing, in the other case or written as a separate combining mark after
    // the E, and blanks or a tab around the alias do not count. A mere beginning such as "Emil"
    // finds nobody and gives 0.
    const struct
    {
        QString typed;
        qint32 found;
    } cases[] = {
        {QStringLiteral("\u00e9mile"), emile}, {QStringLiteral("EMILE"), emile}, {QStringLiteral(" Emile\t"), emile},
        {QStringLiteral("E\u0301MILE"), emile}, {QStringLiteral("ZOE"), zoe}, {QStringLiteral("Zo\u00cb"), zoe},
        {QStringLiteral("Emil"), 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        EXPECT_EQ(player.GetPlayerIDByAlias(c.typed), c.found);
    }
    // Saved, an alias that reads as another's is another's; the player's own in capitals is his.
    ASSERT_TRUE(player.GetPlayers(zoe));
    // Without its accent this is the alias of the other player, so saving it here would leave two
    // players one look-up could not tell apart.
    player.rstData().SetValue(QStringLiteral("Alias"), QStringLiteral("EMILE"));
    EXPECT_FALSE(player.Save());
    EXPECT_EQ(player.Errors(), QStringList{QStringLiteral("Alias already exists")});
    // Loads the row again to drop the refused alias before the next try.
    ASSERT_TRUE(player.GetPlayers(zoe));
    player.rstData().SetValue(QStringLiteral("Alias"), QStringLiteral("ZOE"));
    EXPECT_TRUE(player.Save()) << player.Errors().join(u';').toStdString();
}

// A new player differs from a new manager here: the cancel set by the BeforeRecordAdd handler is
// not heeded. The event is still raised, ahead of the save and add events.
TEST_P(PlayerTest, ANewPlayerIsAddedWhateverTheHandlerSaysAndReadBackAfterItsSave)
{
    QStringList events;
    QObject::connect(&player, &CDataEvents::BeforeRecordAdd, [&](short &cancel) {
        events << "BeforeAdd";
        cancel = 1;
    });
    QObject::connect(&player, &CDataEvents::RecordSaveComplete, [&] { events << "Save"; });
    QObject::connect(&player, &CDataEvents::RecordAddComplete, [&] { events << "Add"; });

    // Key -1 starts a new row instead of loading one, with the player active by default.
    ASSERT_TRUE(player.GetPlayers(-1));
    Platform::Recordset &rst = player.rstData();
    EXPECT_EQ(rst.Value(QStringLiteral("Active")).toInt(), 1);
    rst.SetValue(QStringLiteral("Alias"), QStringLiteral("Newton"));
    rst.SetValue(QStringLiteral("OverPayment"), QVariant::fromValue(Money("12.34")));
    ASSERT_TRUE(player.Save());
    EXPECT_EQ(events, (QStringList{"BeforeAdd", "Save", "Add"}));
    // The recordset is asked for again because the save reads the row back, and that is how the
    // new key and the balance get into it.
    const qint32 key = player.rstData().Value(QStringLiteral("PlayerID")).toInt();
    EXPECT_GT(key, 0);
    // The initial 12.34 is a debit, owed by the player, so it lowers his balance below zero.
    EXPECT_EQ(player.rstData().Value(QStringLiteral("Balance Due")).value<Currency>(), Money("-12.34"));
    EXPECT_EQ(Testing::DebitCreditPartsOf(db(), key), QStringLiteral("I 12.34")) << "kept as his initial balance";
    EXPECT_FALSE(player.DataChanged());
    EXPECT_EQ(player.GetPlayerIDByAlias(QStringLiteral("Newton")), key);
}

// An initial balance and the manager setting that allows it are written together or not at all.
TEST_P(PlayerTest, TheOverpaymentSwitchIsWrittenWithThePlayerRowOnly)
{
    const auto allowed = [this] { return count(QStringLiteral("SELECT AllowOverPayments FROM Manager")); };
    // The setting has to start at 0, or the later checks for 0 and 1 would prove nothing.
    ASSERT_EQ(allowed(), 0);
    ASSERT_TRUE(player.GetPlayers(-1));
    player.rstData().SetValue(QStringLiteral("Alias"), QStringLiteral("Newton"));
    player.rstData().SetValue(QStringLiteral("OverPayment"), QVariant::fromValue(Money("-250")));

    // A refused row (its alias taken) leaves the manager as it was, and the switch is spent.
    addPlayer(QStringLiteral("Taken"));
    // Differs from the existing "Taken" only in case, which is enough for a refusal.
    player.rstData().SetValue(QStringLiteral("Alias"), QStringLiteral("taken"));
    player.SetAllowOverPaymentsOnSave(true);
    EXPECT_FALSE(player.Save());
    // The switch counts for one save, successful or not; it has to be set again before each
    // further try.
    EXPECT_FALSE(player.AllowOverPaymentsOnSave());
    EXPECT_EQ(allowed(), 0);

    // No manager row: nothing is written, and the caller hears why.
    const QVariant managers = scalar(QStringLiteral("SELECT COUNT(*) FROM Manager"));
    player.rstData().SetValue(QStringLiteral("Alias"), QStringLiteral("Newton"));
    // Keeps a copy of the manager's row so that the same book can go on after the row has been
    // deleted.
    sql().Execute(QStringLiteral("CREATE TABLE ManagerKept AS SELECT * FROM Manager"));
    sql().Execute(QStringLiteral("DELETE FROM Manager"));
    player.SetAllowOverPaymentsOnSave(true);
    try {
        player.Save();
        ADD_FAILURE() << "a missing manager row must be raised";
    } catch (const CorbaltError &e) {
        // Raised as an error and not returned as false, because the fault lies in the book and not
        // in anything typed.
        EXPECT_EQ(e.Number(), CPlayer::kManagerNotUpdated);
        EXPECT_EQ(e.Source(), QStringLiteral("Save Player"));
    }
    // The player's row belongs to the same write as the setting and must not survive alone.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Player WHERE Alias = 'Newton'")), 0);
    sql().Execute(QStringLiteral("INSERT INTO Manager SELECT * FROM ManagerKept"));
    ASSERT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM Manager")), managers);

    player.SetAllowOverPaymentsOnSave(true);
    // Still the new row begun at the top: neither the refusal nor the raised error has used it up.
    ASSERT_TRUE(player.Save());
    EXPECT_EQ(allowed(), 1);
    // The new row was read back from the database.
    EXPECT_EQ(player.rstData().Value(QStringLiteral("OverPayment")).value<Currency>(), Money("-250"));
}

TEST_P(PlayerTest, ALoadedPlayerComesBackTrimmedAndUnchanged)
{
    // Written with plain SQL because the outer blanks should reach the table as they are.
    sql().Execute(QStringLiteral("INSERT INTO Player (Alias, FirstName, StraightVig) VALUES (' Kay ', 'Kathy  ', ?)"),
                  QVariantList{Variant::Null()});
    const qint32 kay = scalar(QStringLiteral("SELECT PlayerID FROM Player")).toInt();
    ASSERT_TRUE(player.GetPlayers(kay));
    EXPECT_EQ(player.rstData().Value(QStringLiteral("Alias")).toString(), QStringLiteral("Kay"));
    EXPECT_EQ(player.rstData().Value(QStringLiteral("FirstName")).toString(), QStringLiteral("Kathy"));
    // The row in memory now differs from the stored one by its blanks, and that must not look like
    // an edit of the user's.
    EXPECT_FALSE(player.DataChanged());
    // The active flag is not validated, but a change of it is a change.
    player.rstData().SetValue(QStringLiteral("Active"), 0);
    EXPECT_TRUE(player.DataChanged());
}

TEST_P(PlayerTest, SaveChecksAliasAndTheVigsTheBookReads)
{
    addPlayer(QStringLiteral("Ann"));
    const qint32 bob = addPlayer(QStringLiteral("Bob"));
    QStringList invalid;
    QObject::connect(&player, &CDataEvents::RecordInvalid, [&](QStringList &errors) { invalid = errors; });

    // An empty vig passes, and the teaser vig is not checked at all. The other three are checked
    // even after the alias has failed, so one save reports every problem, with the column named
    // before each vig message.
    const struct
    {
        const char *name;
        const char *alias, *straight, *parlay, *reverse, *teaser;
        QStringList errors;
    } cases[] = {
        {"own alias again", "Bob", "", "", "", "", {}},
        {"vigs that read", "Bob", "110", "-105", "EVEN", "nonsense", {}},
        {"blank alias", "  ", "", "", "", "", {"Alias is required"}},
        {"alias of another in other case", " ann ", "", "", "", "", {"Alias already exists"}},
        {"every check fails, in column order", "ANN", "11O", "+-5", "x", "",
         {"Alias already exists", "Straight Vig: Invalid vig amount", "Parlay Vig: Invalid vig amount",
          "Reverse Vig: Invalid vig amount"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // A save that succeeds raises no RecordInvalid, so messages left from the case before
        // would otherwise still be here.
        invalid.clear();
        ASSERT_TRUE(player.GetPlayers(bob));
        Platform::Recordset &rst = player.rstData();
        rst.SetValue(QStringLiteral("Alias"), QString::fromLatin1(c.alias));
        rst.SetValue(QStringLiteral("StraightVig"), QString::fromLatin1(c.straight));
        rst.SetValue(QStringLiteral("ParlayVig"), QString::fromLatin1(c.parlay));
        rst.SetValue(QStringLiteral("ReverseVig"), QString::fromLatin1(c.reverse));
        rst.SetValue(QStringLiteral("TeaserVig"), QString::fromLatin1(c.teaser));
        EXPECT_EQ(player.Save(), c.errors.isEmpty());
        EXPECT_EQ(player.Errors(), c.errors);
        EXPECT_EQ(invalid, c.errors);
    }
    // The text comes from the second case, the last one that was saved; the refused cases after it
    // wrote nothing.
    EXPECT_EQ(scalar(QStringLiteral("SELECT TeaserVig FROM Player WHERE PlayerID = ?"), {bob}).toString(),
              QStringLiteral("nonsense"));
}

TEST_P(PlayerTest, AliasLookUpIgnoresCaseAndOuterBlanks)
{
    // The apostrophe belongs to the alias: it must neither upset the query nor be skipped in the
    // comparison, so "OBrien" is nobody.
    const qint32 obrien = addPlayer(QStringLiteral("O'Brien"));
    EXPECT_EQ(player.GetPlayerIDByAlias(QStringLiteral("o'brien ")), obrien);
    EXPECT_EQ(player.GetPlayerIDByAlias(QStringLiteral("OBrien")), 0);
    EXPECT_EQ(player.GetPlayerIDByAlias(QString()), 0);
}

TEST_P(PlayerTest, DeletingAPlayerTakesHisPaymentsAndWagers)
{
    const qint32 ann = addPlayer(QStringLiteral("Ann"));
    const qint32 bob = addPlayer(QStringLiteral("Bob"));
    addWager(ann, kLost, "10");
    addWager(bob, kLost, "10");
    // Logged through inWrite, since AddPaymentHistory raises an error outside a write.
    ASSERT_TRUE(inWrite([&] { return player.AddPaymentHistory(ann, QStringLiteral("Manager"), Money("10"), QDateTime::currentDateTime()); }));
    int deleted = 0;
    QObject::connect(&player, &CDataEvents::RecordDeleteComplete, [&] { ++deleted; });
    // The cancel set here has no effect on a player's deletion, which goes through and raises its
    // complete event once.
    QObject::connect(&player, &CDataEvents::BeforeRecordDelete, [&](short &cancel) { cancel = 1; });

    ASSERT_TRUE(player.Delete(ann));
    EXPECT_EQ(deleted, 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Player")), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Wager WHERE PlayerID = ?"), {ann}), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM PaymentHistory")), 0);
    // Bob's wager shows that the deletion was limited to Ann's key.
    EXPECT_EQ(player.WagerCount(bob), 1);
}

TEST_P(PlayerTest, DeleteWagersClearsTheAccountAndKeepsThePlayer)
{
    // The debit of 50 has to go with the wagers: with the lost 10 it makes a balance of -60 now,
    // and 0 is expected at the end.
    const qint32 ann = addPlayer(QStringLiteral("Ann"), Money("50"));
    const qint32 bob = addPlayer(QStringLiteral("Bob"), Money("5"));
    addWager(ann, kLost, "10");
    addWager(ann, kPending, "20");
    addWager(bob, kLost, "10");
    ASSERT_TRUE(inWrite([&] { return player.AddPaymentHistory(ann, QStringLiteral("Manager"), Money("10"), QDateTime::currentDateTime()); }));
    int completes = 0;
    QObject::connect(&player, &CPlayer::RecordDeleteWagersComplete, [&] { ++completes; });

    EXPECT_EQ(player.WagerCount(ann), 2);
    // Key 0 counts the wagers of the whole book, Ann's two and Bob's one.
    EXPECT_EQ(player.WagerCount(0), 3);
    ASSERT_TRUE(player.DeleteWagers(ann));
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(player.WagerCount(ann), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM PaymentHistory")), 0);
    ASSERT_TRUE(player.GetPlayers(ann, nullptr, true));
    EXPECT_EQ(player.rstData().RecordCount(), 0) << "no balance left to list";
    ASSERT_TRUE(player.GetPlayerBalance(ann));
    // This view has a row for a player without wagers, so it can show that the debit was reset too
    // and not merely left out of a list.
    EXPECT_EQ(player.rstData().Value(QStringLiteral("Balance Due")).value<Currency>(), Money("0"));
    EXPECT_EQ(player.WagerCount(bob), 1);
}

TEST_P(PlayerTest, DeleteWagersIsAllOrNothing)
{
    const qint32 ann = addPlayer(QStringLiteral("Ann"), Money("50"));
    addWager(ann, kLost, "10");
    ASSERT_TRUE(inWrite([&] { return player.AddPaymentHistory(ann, QStringLiteral("Manager"), Money("10"), QDateTime::currentDateTime()); }));
    // The last step, the adjustment's reset, is refused.
    if (backend() == Platform::Backend::SQLite) {
        sql().Execute(QStringLiteral("CREATE TRIGGER tr_refuse BEFORE UPDATE ON Player "
                                     "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    } else {
        // PostgreSQL takes a trigger's body from a function, so it needs two statements where
        // SQLite needs one.
        sql().Execute(QStringLiteral("CREATE FUNCTION refuse() RETURNS trigger LANGUAGE plpgsql AS "
                                     "$$ BEGIN RAISE EXCEPTION 'refused'; END $$"));
        sql().Execute(QStringLiteral("CREATE TRIGGER tr_refuse BEFORE UPDATE ON Player "
                                     "FOR EACH ROW EXECUTE FUNCTION refuse()"));
    }
    int completes = 0;
    QObject::connect(&player, &CPlayer::RecordDeleteWagersComplete, [&] { ++completes; });
    try {
        player.DeleteWagers(ann);
        ADD_FAILURE() << "the refused reset must be raised";
    } catch (const CorbaltError &e) {
        EXPECT_EQ(e.Source(), QStringLiteral("Delete Player Wagers"));
        EXPECT_TRUE(e.Description().contains(QStringLiteral("refused"))) << e.Description().toStdString();
    }
    // The complete event must wait for a write that held; listeners would otherwise refresh over a
    // deletion that was undone.
    EXPECT_EQ(completes, 0);
    EXPECT_EQ(player.WagerCount(ann), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM PaymentHistory")), 1);
}

// The end date is given as a day, yet payments carry a time. A range to 3/15 has to take 23:59:59
// of that day and leave out 0:00:00 of the next.
TEST_P(PlayerTest, PaymentRangesTakeTheWholeEndDayAndNoMore)
{
    const qint32 ann = addPlayer(QStringLiteral("Ann"));
    const qint32 bob = addPlayer(QStringLiteral("Bob"));
    const auto at = [](int month, int day, int h, int m, int s) {
        return QDateTime(QDate(2026, month, day), QTime(h, m, s));
    };
    // Ann's payments sit right on the edges: the last second of February, the first of March, and
    // both sides of midnight after March 15.
    const struct
    {
        qint32 player;
        QDateTime when;
        const char *comment;
    } payments[] = {
        {ann, at(2, 28, 23, 59, 59), "feb"},      {ann, at(3, 1, 0, 0, 0), "first"},
        {ann, at(3, 15, 23, 59, 59), "last second"}, {ann, at(3, 16, 0, 0, 0), "next day"},
        {bob, at(3, 10, 12, 0, 0), "bob"},
    };
    for (const auto &p : payments)
        ASSERT_TRUE(inWrite([&] { return player.AddPaymentHistory(p.player, QStringLiteral("Player"), Money("1"), p.when, PaymentKind::Payment,
                                             QString::fromLatin1(p.comment)); }));

    const auto comments = [&] {
        QStringList list;
        Platform::Recordset &rst = player.rstData();
        for (rst.MoveFirst(); !rst.IsEOF(); rst.MoveNext())
            list << rst.Value(QStringLiteral("Comment")).toString();
        return list;
    };
    // Within a player the newest payment comes first, hence "last second" before "first". For
    // every player the alias leads: bob's payment of March 10 lies between Ann's two in time but
    // comes after both.
    const struct
    {
        const char *name;
        qint32 player;
        const char *start, *end;
        QStringList expected;
    } ranges[] = {
        {"first half of March", ann, "3/1/2026", "3/15/2026", {"last second", "first"}},
        {"second half of March", ann, "3/16/2026", "3/31/2026", {"next day"}},
        {"from a start only", ann, "3/15/2026", "", {"next day", "last second"}},
        {"to an end only", ann, "", "2/28/2026", {"feb"}},
        {"every player, by alias then newest", 0, "3/1/2026", "3/15/2026", {"last second", "first", "bob"}},
    };
    for (const auto &r : ranges) {
        SCOPED_TRACE(r.name);
        ASSERT_TRUE(player.GetPaymentHistory(r.player, QString::fromLatin1(r.start), QString::fromLatin1(r.end)));
        EXPECT_EQ(comments(), r.expected);
    }
    // Without a player or dates the whole log is given, one row for each of the five payments.
    ASSERT_TRUE(player.GetPaymentHistory());
    EXPECT_EQ(player.rstData().RecordCount(), 5);
    EXPECT_EQ(player.rstData().Value(QStringLiteral("Alias")).toString(), QStringLiteral("Ann"));
    EXPECT_EQ(player.rstData().Value(QStringLiteral("PaymentDate")).toDateTime(), at(3, 16, 0, 0, 0));
}

TEST_P(PlayerTest, AMalformedDateIsRefusedByName)
{
    try {
        // The start is a real date and the end is not, so the message has to name the right one of
        // the two.
        player.GetPaymentHistory(0, QStringLiteral("3/1/2026"), QStringLiteral("2/30/2026"));
        ADD_FAILURE() << "a date that is none must be refused";
    } catch (const CorbaltError &e) {
        EXPECT_EQ(e.Source(), QStringLiteral("Get Payment History"));
        EXPECT_EQ(e.Description(), QStringLiteral("The end date \"2/30/2026\" is not a date."));
    }
    EXPECT_EQ(player.Errors(), QStringList{QStringLiteral("The end date \"2/30/2026\" is not a date.")});
    // Refused before anything is read, so no rows are left that could pass for the answer.
    EXPECT_FALSE(player.rstData().IsOpen());
}

TEST_P(PlayerTest, APaymentIsLoggedAsGivenAndOnlyItsCommentChanges)
{
    const qint32 ann = addPlayer(QStringLiteral("Ann"));
    addWager(ann, kWon, "10", "19.0909");
    // The blanks around it, the quotes and the dashes must come back unchanged; a comment is not
    // trimmed as an alias is.
    const QString comment = QStringLiteral(" Paid Ann's \"winnings\" -- in cash ");
    ASSERT_TRUE(inWrite([&] { return player.AddPaymentHistory(ann, QStringLiteral("Player"), Money("19.0909"),
                                         QDateTime(QDate(2026, 3, 1), QTime(14, 5, 6, 789)), PaymentKind::Payment,
                                         comment); }));
    // Called outside inWrite on purpose. The single row counted below shows that it left nothing
    // behind.
    EXPECT_THROW(player.AddPaymentHistory(ann, QStringLiteral("Player"), Money("1"), QDateTime(QDate(2026, 3, 1), QTime(15, 0))),
                 CorbaltError)
        << "only inside the payment it logs";
    ASSERT_TRUE(player.GetPaymentHistory(ann));
    Platform::Recordset &rst = player.rstData();
    EXPECT_EQ(rst.RecordCount(), 1);
    EXPECT_EQ(rst.Value(QStringLiteral("Comment")).toString(), comment);
    EXPECT_EQ(rst.Value(QStringLiteral("PaymentAmt")).value<Currency>(), Money("19.0909"));
    // Logged with 789 milliseconds and read back in whole seconds.
    EXPECT_EQ(rst.Value(QStringLiteral("PaymentDate")).toDateTime(), QDateTime(QDate(2026, 3, 1), QTime(14, 5, 6)));
    EXPECT_EQ(rst.Value(QStringLiteral("AddedBy")).toString(), loginName());
    EXPECT_EQ(rst.Value(QStringLiteral("Recipient")).toString(), QStringLiteral("Player"));
    const qint32 id = rst.Value(QStringLiteral("PaymentHistoryID")).toInt();

    // No payment has key 0; the call answers false and raises nothing.
    EXPECT_FALSE(player.UpdatePaymentHistory(0, QStringLiteral("x")));
    ASSERT_TRUE(player.UpdatePaymentHistory(id, QStringLiteral("it's corrected")));
    EXPECT_EQ(scalar(QStringLiteral("SELECT Comment FROM PaymentHistory")).toString(), QStringLiteral("it's corrected"));

    // The log is no part of the balance.
    ASSERT_TRUE(player.DeletePaymentHistory(id));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM PaymentHistory")), 0);
    ASSERT_TRUE(player.GetPlayers(ann, nullptr, true));
    // The won wager counts 19.0909 with or without its log entry, as a balance comes from the
    // wagers and the debit/credit.
    EXPECT_EQ(player.rstData().Value(QStringLiteral("Balance Due")).value<Currency>(), Money("19.0909"));
}

TEST_P(PlayerTest, OverpaymentsAreFoundAndCleared)
{
    addPlayer(QStringLiteral("Ann"));
    // Bob's adjustment is a stored zero and Ann's was not given; neither counts as an overpayment.
    const qint32 bob = addPlayer(QStringLiteral("Bob"), Money("0"));
    EXPECT_FALSE(player.OverpaymentsExist()) << "missing and zero adjustments";
    // One unit in the fourth decimal, and negative: neither a small amount nor a credit may be
    // overlooked.
    sql().Execute(QStringLiteral("UPDATE Player SET OverPayment = ? WHERE PlayerID = ?"),
                  QVariantList{QVariant::fromValue(Money("-0.0001")), bob});
    EXPECT_TRUE(player.OverpaymentsExist());
    const auto named = player.DebitsCredits();
    ASSERT_EQ(named.size(), 1);
    EXPECT_EQ(named[0].playerID, bob);
    // Refused outside a write, and the amount is still there afterwards. The same list then works
    // inside one.
    EXPECT_THROW(player.ClearOverpayments(named), CorbaltError) << "only inside the manager's save";
    EXPECT_TRUE(player.OverpaymentsExist());
    ASSERT_TRUE(inWrite([&] { return player.ClearOverpayments(named); }));
    EXPECT_FALSE(player.OverpaymentsExist());
}

TEST_P(PlayerTest, FailuresAreRaisedUnderTheirOperationOrCountAsNoWagers)
{
    addWager(addPlayer(QStringLiteral("Ann")), kLost, "10");
    // Takes the connection away after the book was filled, so the reads below have nothing to read
    // from.
    player.SetActiveConnection(Platform::Connection());
    // The wager count answers 0 where GetPlayers raises an error, so here a 0 can also mean that
    // the count failed.
    EXPECT_EQ(player.WagerCount(0), 0);
    try {
        player.GetPlayers();
        ADD_FAILURE() << "no connection, no players";
    } catch (const CorbaltError &e) {
        EXPECT_EQ(e.Number(), modCorbalt::kReadFailed);
        EXPECT_EQ(e.Source(), QStringLiteral("Get Players"));
        EXPECT_EQ(player.Errors(), QStringList{e.Description()});
    }
}

CORBALT_INSTANTIATE_BACKENDS(PlayerTest);
