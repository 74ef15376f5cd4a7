// The write guard on both back-ends, a second connection standing in for the other computer: a
// user the manager disables is stopped at his next wager save, payment, line change or delete; a
// screen read before a restore saves nothing, and a screen opened again saves; a player key that
// names another player than the screen showed takes no wager.

#include "business/accounts/CPlayer.h"
#include "business/datacore/WriteGuard.h"
#include "business/games/CLinesOdds.h"
#include "business/wagerbook/CWager.h"
#include "business/wagerbook/CWagers.h"
#include "business/wagerbook/tests/WagerBook.h"
#include "common/CorbaltError.h"
#include "common/Variant.h"
#include "dbtools/schema/Migrations.h"
#include "platform/recordset/Command.h"
#include "platform/recordset/Recordset.h"
#include "platform/recordset/TransactionGuard.h"
#include "testing/TestClock.h"
#include "testing/TestSupport.h"

#include <functional>

namespace Corbalt::Testing {
namespace {

class WriteGuardTest : public WagerBook
{
protected:
    void SetUp() override
    {
        WagerBook::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        sea = season(kNFL);
        g1 = game(sea, QStringLiteral("Bears"), QStringLiteral("Lions"), day, QStringLiteral("01:00 PM"));
        straight = customBet(kStraight, 1, QStringLiteral("Straight"));
        run(QStringLiteral("UPDATE CustomBet SET Odds = '1/1' WHERE CustomBetID = ?"), {straight});
        pat = player();
    }

    // The wager entry screen: a new straight wager on the away side, for the player shown as `alias`.
    CWager *newWager(CWagers &wagers, int playerID, const QString &alias)
    {
        if (!wagers.ActiveConnection().IsOpen())
            wagers.SetActiveConnection(db());
        EXPECT_TRUE(wagers.AddNew(sea, dayText));
        CWager *wager = wagers.Item(wagers.Count());
        if (!wager)
            return nullptr;
        wager->Fields().Item(QStringLiteral("PlayerID"))->SetValue(id(playerID));
        wager->Fields().Item(QStringLiteral("CustomBetID"))->SetValue(id(straight));
        wager->SetCustomBetID(straight);
        wager->Fields().Item(QStringLiteral("WagerAmt"))->SetValue(QStringLiteral("50"));
        wager->SetPlayerAlias(alias);
        set(pickOn(wager->Picks(), g1), {{"LineTeamID", id(g1.away)}, {"Line", QStringLiteral("+3.5")},
                                          {"LineVigAmt", QStringLiteral("-110")}});
        return wager;
    }
    // The change a restore makes once the point's data is in, made by the other computer.
    void restoreElsewhere(const Platform::Connection &other)
    {
        Platform::Command(other).Execute(
            Schema::MoveSetupMarksStatement(Schema::Database::Product, backend(), Schema::CurrentVersion(other)));
    }
    // The write is refused with the text, as a CorbaltError.
    static void expectRefused(const std::function<bool()> &write, const QString &text)
    {
        try {
            const bool written = write();
            ADD_FAILURE() << (written ? "the write went through" : "the write was refused otherwise");
        } catch (const CorbaltError &e) {
            EXPECT_TRUE(e.Description().contains(text)) << e.Description().toStdString();
        }
    }
    int wagers() { return count(QStringLiteral("Wager")); }
    // A role for the clerk's work here: adding and deleting wagers, a line changed on the board,
    // payments.
    int clerksRole() { return book().Role().Grants({1, 4, 9, 13}).Add(); }
    // A clerk of `role` at work on this connection, with `wagers` pending wagers made before.
    QList<int> clerkWithWagers(int role, std::size_t wagers)
    {
        const QString clerk = book().User().Login(QStringLiteral("clerk")).Role(role).Add();
        QList<int> made;
        for (std::size_t i = 0; i < wagers; ++i)
            made << book().Wager().Player(pat).Amount("110").Pick(g1.id).Spread(Side::Home).Add();
        WriteGuard::Watch(db(), clerk);
        return made;
    }
    // The manager's change of the role on another computer: it grants exactly `functions`.
    static void grantOnly(const Platform::Connection &other, int role, const QList<int> &functions)
    {
        const Platform::Command command(other);
        command.Execute(QStringLiteral("DELETE FROM RoleAppFunction WHERE RoleID = ?"), QVariantList{role});
        for (const int function : functions)
            command.Execute(QStringLiteral("INSERT INTO RoleAppFunction (RoleID, AppFunctionID) VALUES (?, ?)"),
                            QVariantList{role, function});
    }

    FixedClock clock{QDateTime(day, QTime(9, 0))};
    int sea = 0, straight = 0, pat = 0;
    Game g1;
};

TEST_P(WriteGuardTest, ADisabledUserIsStoppedAtHisNextWrite)
{
    const QString clerk = book().User().Login(QStringLiteral("clerk")).Role(clerksRole()).Add();
    const int won = book().Wager().Player(pat).Amount("110").Pick(g1.id).Spread(Side::Home).Won("100").Add();
    WriteGuard::Watch(db(), QStringLiteral("Clerk")); // the account's name in another case

    // The screens as the clerk opened them, before the manager's change: each write passes.
    CWagers entry;
    ASSERT_NE(newWager(entry, pat, QStringLiteral("Pat")), nullptr);
    ASSERT_TRUE(entry.Save(sea, dayText)) << "an active user saves";
    CWagers payouts;
    payouts.SetActiveConnection(db());
    const CWagers::PaymentBasis basis = payouts.LoadPayment(won);
    CLinesOdds lines;
    lines.SetActiveConnection(db());
    ASSERT_TRUE(lines.GetLinesOdds(sea, dayText, false, QDateTime(), 0, false, false, 0, 0, false));
    const QString lineKey = QString::number(
        key(QStringLiteral("SELECT LinesOddsID FROM LinesOdds WHERE ScheduleID = ? AND Period IS NULL"), {g1.id}));
    ASSERT_NE(lines.Item(lineKey), nullptr);
    lines.Item(lineKey)->Fields().Item(QStringLiteral("Line"))->SetValue(QStringLiteral("-4"));
    CWagers search;
    search.SetActiveConnection(db());
    search.GetWagers(0, WagerSearchType::SummaryGrid);

    Platform::Connection other = otherConnection();
    Platform::Command(other).Execute(QStringLiteral("UPDATE \"user\" SET Active = 0 WHERE UserID = ?"), QVariantList{clerk});
    const int before = wagers();
    const QString refused = WriteGuard::UserRefusedText(QStringLiteral("Clerk"));
    ASSERT_NE(newWager(entry, pat, QStringLiteral("Pat")), nullptr);
    expectRefused([&] { return entry.Save(sea, dayText); }, refused);
    expectRefused([&] { return payouts.SavePayment(won, basis, Money("100"), QDateTime::currentDateTime()); }, refused);
    expectRefused([&] { return lines.SaveLine(lineKey); }, refused);
    expectRefused([&] { return search.Delete(won); }, refused);

    EXPECT_EQ(wagers(), before);
    EXPECT_TRUE(Variant::IsNull(scalar(QStringLiteral("SELECT AmtPaid FROM Wager WHERE WagerID = ?"), {won})));
    EXPECT_EQ(Variant::TrimmedText(scalar(QStringLiteral("SELECT Line FROM LinesOdds WHERE LinesOddsID = ?"), {lineKey})),
              QStringLiteral("-3.5"));
    EXPECT_EQ(count(QStringLiteral("PaymentHistory")), 0);
}

// However the account stops being an active user, his next save is refused; made active again,
// he saves (no restart needed).
TEST_P(WriteGuardTest, AUserRemovedOrWhoseRoleIsDisabledSavesNothing)
{
    struct Case
    {
        const char *name;
        const char *change;
        const char *undo;
    };
    const Case cases[] = {
        {"user inactive", "UPDATE \"user\" SET Active = 0 WHERE UserID = ?", "UPDATE \"user\" SET Active = 1 WHERE UserID = ?"},
        {"role inactive", "UPDATE Role SET Active = 0 WHERE RoleID = (SELECT RoleID FROM \"user\" WHERE UserID = ?)",
         "UPDATE Role SET Active = 1 WHERE RoleID = (SELECT RoleID FROM \"user\" WHERE UserID = ?)"},
        {"user removed", "DELETE FROM \"user\" WHERE UserID = ?",
         "INSERT INTO \"user\" (UserID, UserName, RoleID, Active) VALUES (?, 'Clerk', (SELECT MAX(RoleID) FROM Role), 1)"},
    };
    const QString clerk = book().User().Login(QStringLiteral("clerk")).Role(clerksRole()).Add(); // the newest role
    WriteGuard::Watch(db(), clerk);
    Platform::Connection other = otherConnection();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        CWagers entry;
        ASSERT_NE(newWager(entry, pat, QStringLiteral("Pat")), nullptr);
        Platform::Command(other).Execute(QString::fromLatin1(c.change), QVariantList{clerk});
        const int before = wagers();
        expectRefused([&] { return entry.Save(sea, dayText); }, WriteGuard::UserRefusedText(clerk));
        EXPECT_EQ(wagers(), before);
        Platform::Command(other).Execute(QString::fromLatin1(c.undo), QVariantList{clerk});
        EXPECT_TRUE(entry.Save(sea, dayText));
        EXPECT_EQ(wagers(), before + 1);
    }
}

// Each delete of wagers stands on its right as the role holds it when the delete is made: the
// manager takes the right away on another computer while the clerk's screen is open, and the
// delete is refused with nothing deleted; with the right held it deletes.
TEST_P(WriteGuardTest, ARightTakenAwayElsewhereStopsTheDeleteItGuards)
{
    enum Right { kDelete = 4, kBeforeStart = 5, kFullMaintenance = 15 };
    struct Case
    {
        const char *name;
        QList<int> held;  // what the role holds when the delete is made
        bool deletes;
        std::function<bool(int wager)> remove;
    };
    const auto wagerBook = [this] {
        auto wagers = std::make_shared<CWagers>();
        wagers->SetActiveConnection(db());
        wagers->GetWagers(0, WagerSearchType::SummaryGrid);
        return wagers;
    };
    const auto one = [&](int wager) { return wagerBook()->Delete(wager); };
    const auto heldToStart = [&](int wager) { return wagerBook()->DeleteBeforeGameStart(nullptr, wager, 0); };
    const auto list = [&](int wager) { return wagerBook()->DeleteWagers({wager}); };
    const auto all = [&](int) { return wagerBook()->DeleteAll(); };
    const auto players = [&](int) {
        CPlayer player;
        player.SetActiveConnection(db());
        player.TakeReadMark(); // as the player's screen read him
        const AskedDelete asked = player.WhatGoes(pat, false);
        return player.DeleteWagers(pat, &asked);
    };
    const Case cases[] = {
        {"a wager", {kBeforeStart}, false, one},
        {"a wager", {kDelete}, true, one},
        {"a wager held to game start", {}, false, heldToStart},
        {"a wager held to game start", {kBeforeStart}, true, heldToStart},
        {"a list of wagers", {kBeforeStart, kFullMaintenance}, false, list},
        {"a list of wagers", {kDelete}, true, list},
        {"a player's wagers", {kBeforeStart, kFullMaintenance}, false, players},
        {"a player's wagers", {kDelete}, true, players},
        {"every wager", {kDelete}, false, all},
        {"every wager", {kFullMaintenance}, false, all},
        {"every wager", {kDelete, kFullMaintenance}, true, all},
    };
    const int role = book().Role().Add();
    QList<int> made = clerkWithWagers(role, std::size(cases));
    Platform::Connection other = otherConnection();
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.name) + (c.deletes ? " with the right" : " without it"));
        const int wager = made.takeFirst();
        const int before = wagers();
        grantOnly(other, role, c.held); // the manager's change, made as the clerk's screen stands open
        if (c.deletes) {
            EXPECT_TRUE(c.remove(wager));
            EXPECT_EQ(count(QStringLiteral("Wager"), QStringLiteral("WagerID = ?"), {wager}), 0);
        } else {
            try {
                c.remove(wager);
                ADD_FAILURE() << "the delete went through";
            } catch (const CorbaltError &e) {
                EXPECT_EQ(e.Number(), WriteGuard::kWriteRefused) << e.Description().toStdString();
                EXPECT_TRUE(e.Description().contains(QStringLiteral("permission"))) << e.Description().toStdString();
            }
            EXPECT_EQ(wagers(), before);
        }
    }
}

// A saved wager changed stands on the right to change wagers as the role holds it at the save, and
// a user held to games not yet begun is held to them at the save: a game that began while he typed
// refuses the change, nothing saved.
TEST_P(WriteGuardTest, AChangedWagerStandsOnItsRightAndTheGamesStartAtTheSave)
{
    enum Right { kModify = 2, kModifyBeforeStart = 3 };
    struct Case
    {
        const char *name;
        QList<int> held;      // what the role holds at the save
        bool begun;           // the game began while the clerk typed
        const char *refusal;  // null: saved
    };
    const Case cases[] = {
        {"the wider right, the game begun", {kModify}, true, nullptr},
        {"the narrower right, the game not begun", {kModifyBeforeStart}, false, nullptr},
        {"the narrower right, the game begun", {kModifyBeforeStart}, true, "games that have begun"},
        {"both rights, the game begun", {kModify, kModifyBeforeStart}, true, "games that have begun"},
        {"neither right", {}, false, "permission"},
    };
    const int role = book().Role().Add();
    QList<int> made = clerkWithWagers(role, std::size(cases));
    Platform::Connection other = otherConnection();
    const QString ticket = QStringLiteral("SELECT ExtWagerID FROM Wager WHERE WagerID = ?");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const int wager = made.takeFirst();
        const Platform::Command elsewhere(other);
        elsewhere.Execute(QStringLiteral("UPDATE Schedule SET GameTime = '01:00 PM' WHERE ScheduleID = ?"), QVariantList{g1.id});
        grantOnly(other, role, c.held);
        CWagers entry;
        entry.SetActiveConnection(db());
        ASSERT_TRUE(entry.GetWagers(wager, WagerSearchType::Normal, sea, dayText));
        ASSERT_NE(entry.Item(id(wager)), nullptr);
        const QString typed = QStringLiteral("T-%1").arg(wager); // a ticket number is the wager's own
        entry.Item(id(wager))->Fields().Item(QStringLiteral("ExtWagerID"))->SetValue(typed);
        if (c.begun)  // moved to an hour already past
            elsewhere.Execute(QStringLiteral("UPDATE Schedule SET GameTime = '08:00 AM' WHERE ScheduleID = ?"),
                              QVariantList{g1.id});
        bool saved = false;
        QString told;
        try {
            saved = entry.Save(sea, dayText);
            for (const QString &error : entry.Item(id(wager)) ? entry.Item(id(wager))->Errors() : QStringList())
                told += error;
        } catch (const CorbaltError &e) {
            EXPECT_EQ(e.Number(), WriteGuard::kWriteRefused);
            told = e.Description();
        }
        if (!c.refusal) {
            EXPECT_TRUE(saved) << told.toStdString();
            EXPECT_EQ(Variant::TrimmedText(scalar(ticket, {wager})), typed);
            continue;
        }
        EXPECT_FALSE(saved);
        EXPECT_TRUE(told.contains(QString::fromLatin1(c.refusal))) << told.toStdString();
        EXPECT_TRUE(Variant::TrimmedText(scalar(ticket, {wager})).isEmpty());
    }
}

// A restore on another computer: the wager, the payment, the line and the delete of screens read
// before it save nothing; the wager entered again on a screen opened afterwards is saved.
TEST_P(WriteGuardTest, AScreenReadBeforeARestoreSavesNothing)
{
    const int won = book().Wager().Player(pat).Amount("110").Pick(g1.id).Spread(Side::Home).Won("100").Add();
    CWagers entry;
    ASSERT_NE(newWager(entry, pat, QStringLiteral("Pat")), nullptr);
    CWagers payouts;
    payouts.SetActiveConnection(db());
    const CWagers::PaymentBasis basis = payouts.LoadPayment(won);
    CLinesOdds lines;
    lines.SetActiveConnection(db());
    ASSERT_TRUE(lines.GetLinesOdds(sea, dayText, false, QDateTime(), 0, false, false, 0, 0, false));
    const QString lineKey = QString::number(
        key(QStringLiteral("SELECT LinesOddsID FROM LinesOdds WHERE ScheduleID = ? AND Period IS NULL"), {g1.id}));
    ASSERT_NE(lines.Item(lineKey), nullptr);
    lines.Item(lineKey)->Fields().Item(QStringLiteral("Line"))->SetValue(QStringLiteral("-4"));
    CWagers search;
    search.SetActiveConnection(db());
    search.GetWagers(0, WagerSearchType::SummaryGrid);
    // A wager's window loads its payment on one collection and saves it through another.
    const CWagers::PaymentBasis windowBasis = [&] {
        CWagers loader;
        loader.SetActiveConnection(db());
        return loader.LoadPayment(won);
    }();

    restoreElsewhere(otherConnection());
    CWagers saver;
    saver.SetActiveConnection(db());
    expectRefused([&] { return saver.SavePayment(won, windowBasis, Money("100"), QDateTime::currentDateTime()); }, WriteGuard::RestoredText());
    const int before = wagers();
    expectRefused([&] { return entry.Save(sea, dayText); }, WriteGuard::RestoredText());
    expectRefused([&] { return payouts.SavePayment(won, basis, Money("100"), QDateTime::currentDateTime()); }, WriteGuard::RestoredText());
    expectRefused([&] { return lines.SaveLine(lineKey); }, WriteGuard::RestoredText());
    expectRefused([&] { return search.Delete(won); }, WriteGuard::RestoredText());
    expectRefused([&] { return entry.Save(sea, dayText); }, WriteGuard::RestoredText()); // a second try too
    EXPECT_EQ(wagers(), before);
    EXPECT_EQ(count(QStringLiteral("Picks"), QStringLiteral("WagerID <> ?"), {won}), 0);
    EXPECT_TRUE(Variant::IsNull(scalar(QStringLiteral("SELECT AmtPaid FROM Wager WHERE WagerID = ?"), {won})));
    EXPECT_EQ(Variant::TrimmedText(scalar(QStringLiteral("SELECT Line FROM LinesOdds WHERE LinesOddsID = ?"), {lineKey})),
              QStringLiteral("-3.5"));

    // The screen closed and opened again reads the book anew.
    CWagers reopened;
    ASSERT_NE(newWager(reopened, pat, QStringLiteral("Pat")), nullptr);
    EXPECT_TRUE(reopened.Save(sea, dayText));
    EXPECT_EQ(wagers(), before + 1);
    CWagers payoutsAgain;
    payoutsAgain.SetActiveConnection(db());
    EXPECT_TRUE(payoutsAgain.SavePayment(won, payoutsAgain.LoadPayment(won), Money("100"), QDateTime::currentDateTime()));
}

// The wager was confirmed for Pat; meanwhile his key came to name another player (a restore gave
// it out again). The wager is not charged to the other player; the alias shown in another case
// is the same player.
TEST_P(WriteGuardTest, AWagerIsNotChargedToAnotherPlayerUnderTheSameKey)
{
    CWagers sameCase;
    ASSERT_NE(newWager(sameCase, pat, QStringLiteral("PAT")), nullptr);
    ASSERT_TRUE(sameCase.Save(sea, dayText));
    const int before = wagers();

    CWagers entry;
    ASSERT_NE(newWager(entry, pat, QStringLiteral("Pat")), nullptr);
    Platform::Connection other = otherConnection();
    Platform::Command(other).Execute(QStringLiteral("DELETE FROM Wager WHERE PlayerID = ?"), QVariantList{pat});
    Platform::Command(other).Execute(QStringLiteral("DELETE FROM Player WHERE PlayerID = ?"), QVariantList{pat});
    Platform::Command(other).Execute(QStringLiteral("INSERT INTO Player (PlayerID, Alias) VALUES (?, 'Green')"), QVariantList{pat});
    expectRefused([&] { return entry.Save(sea, dayText); },
                  WriteGuard::PlayerChangedText(pat, QStringLiteral("Pat"), QStringLiteral("Green")));
    EXPECT_EQ(count(QStringLiteral("Wager"), QStringLiteral("PlayerID = ?"), {pat}), 0);

    // No player under the key at all: the checks before the write refuse it already.
    Platform::Command(other).Execute(QStringLiteral("DELETE FROM Player WHERE PlayerID = ?"), QVariantList{pat});
    EXPECT_FALSE(entry.Save(sea, dayText));
    EXPECT_EQ(wagers(), before - 1) << "only the other computer's delete";
}

// The reopened connection's notice: once per restore it has not told of, and not after a
// refusal that told of it already.
TEST_P(WriteGuardTest, ARestoreIsToldOnceAfterTheConnectionIsReopened)
{
    WriteGuard::Watch(db(), QString());
    EXPECT_FALSE(WriteGuard::RestoredSinceKnown(db()));
    Platform::Connection other = otherConnection();
    restoreElsewhere(other);
    EXPECT_TRUE(WriteGuard::RestoredSinceKnown(db()));
    EXPECT_FALSE(WriteGuard::RestoredSinceKnown(db()));

    CWagers entry;
    ASSERT_NE(newWager(entry, pat, QStringLiteral("Pat")), nullptr);
    restoreElsewhere(other);
    expectRefused([&] { return entry.Save(sea, dayText); }, WriteGuard::RestoredText());
    EXPECT_FALSE(WriteGuard::RestoredSinceKnown(db())) << "the refusal told of it";
}

// On a watched connection a statement that changes the book runs only inside a BookWrite: alone
// in autocommit, or in a transaction opened beside the guard, it is refused and writes nothing,
// whichever way of the data layer makes it. Reads pass; inside a BookWrite the write is made; a
// connection nobody watches (an installer's) writes as before.
TEST_P(WriteGuardTest, AWriteOutsideABookWriteIsRefused)
{
    WriteGuard::Watch(db(), QString());
    const QString sportOf = QStringLiteral("SELECT Sport FROM Sport WHERE SportID = ?");
    const QString before = Variant::TrimmedText(scalar(sportOf, {kNFL}));
    const int sports = count(QStringLiteral("Sport"));
    const auto execute = [this](const char *sql) {
        return [this, sql] { Platform::Command(db()).Execute(QString::fromLatin1(sql), QVariantList{kNFL}); };
    };
    const auto recordset = [this](bool batch) {
        return [this, batch] {
            Platform::Recordset rs;
            rs.Open(QStringLiteral("SELECT SportID, Sport FROM Sport WHERE SportID = ?"), db(), QVariantList{kNFL});
            rs.SetValue(QStringLiteral("Sport"), QStringLiteral("Renamed"));
            batch ? rs.UpdateBatch() : rs.Update();
        };
    };
    struct Case
    {
        const char *name;
        std::function<void()> write;
    };
    const Case cases[] = {
        {"an update", execute("UPDATE Sport SET Sport = 'Renamed' WHERE SportID = ?")},
        {"an insert", execute("INSERT INTO Sport (Sport, Active) SELECT 'Renamed', Active FROM Sport WHERE SportID = ?")},
        {"a delete", execute("DELETE FROM Sport WHERE SportID = ?")},
        {"after a comment", execute("/* rename */ UPDATE Sport SET Sport = 'Renamed' WHERE SportID = ?")},
        {"under a WITH", execute("WITH s AS (SELECT ? AS id) UPDATE Sport SET Sport = 'Renamed' "
                                 "WHERE SportID IN (SELECT id FROM s)")},
        {"a recordset's row", recordset(false)},
        {"a recordset's batch", recordset(true)},
        {"in a transaction beside the guard",
         [&] {
             Platform::TransactionGuard transaction(db());
             execute("UPDATE Sport SET Sport = 'Renamed' WHERE SportID = ?")();
             transaction.Commit();
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        try {
            c.write();
            ADD_FAILURE() << "the write went through";
        } catch (const CorbaltError &e) {
            EXPECT_EQ(e.Number(), WriteGuard::kWriteRefused) << e.Description().toStdString();
        }
        EXPECT_EQ(Variant::TrimmedText(scalar(sportOf, {kNFL})), before);
        EXPECT_EQ(count(QStringLiteral("Sport")), sports);
    }

    {
        BookWrite write(db(), QStringLiteral("Rename"), WriteGuard::ReadMark(db()));
        execute("UPDATE Sport SET Sport = 'Renamed' WHERE SportID = ?")();
        write.Commit();
    }
    EXPECT_EQ(Variant::TrimmedText(scalar(sportOf, {kNFL})), QStringLiteral("Renamed"));
    Platform::Command(otherConnection())
        .Execute(QStringLiteral("UPDATE Sport SET Sport = ? WHERE SportID = ?"), QVariantList{before, kNFL});
    EXPECT_EQ(Variant::TrimmedText(scalar(sportOf, {kNFL})), before);
}

CORBALT_INSTANTIATE_BACKENDS(WriteGuardTest);

} // namespace
} // namespace Corbalt::Testing
