#include "business/wagerbook/CWager.h"
#include "business/wagerbook/CWagers.h"
#include "business/wagerbook/tests/WagerBook.h"
#include "common/CCommon.h"
#include "common/CorbaltError.h"
#include "common/MoneyText.h"
#include "common/Variant.h"
#include "platform/recordset/Command.h"
#include "platform/recordset/RowReader.h"
#include "platform/recordset/TransactionGuard.h"
#include "testing/QuickHashes.h"
#include "testing/StatementLog.h"
#include "testing/TestClock.h"

#include <QSet>

#include <barrier>
#include <thread>

namespace Corbalt::Testing {
namespace {

// Wagers of one player on a day of NFL games, entered through the collection as a clerk would.
class WagerSaveTest : public WagerBook
{
protected:
    void SetUp() override
    {
        WagerBook::SetUp();
        sea = season(kNFL);
        g1 = game(sea, QStringLiteral("Bears"), QStringLiteral("Lions"), day, QStringLiteral("01:00 PM"));
        g2 = game(sea, QStringLiteral("Packers"), QStringLiteral("Vikings"), day, QStringLiteral("02:00 PM"));
        straight = customBet(kStraight, 1, QStringLiteral("Straight"));
        // A straight wager is priced at its pick's own vig.
        run(QStringLiteral("UPDATE CustomBet SET Odds = '1/1' WHERE CustomBetID = ?"), {straight});
        pat = player();
    }

    // A new straight wager of the amount on the away side of the game, on the board of the day.
    CWager *enter(CWagers &wagers, const QString &amount, int playerID, const Game &g, qint16 period = 0)
    {
        wagers.SetActiveConnection(wagers.ActiveConnection().IsOpen() ? wagers.ActiveConnection() : db());
        EXPECT_TRUE(wagers.AddNew(sea, dayText, period));
        CWager *wager = wagers.Item(wagers.Count()); // the one just added
        if (!wager)
            return nullptr;
        wager->Fields().Item(QStringLiteral("PlayerID"))->SetValue(id(playerID));
        wager->Fields().Item(QStringLiteral("CustomBetID"))->SetValue(id(straight));
        wager->SetCustomBetID(straight);
        wager->Fields().Item(QStringLiteral("WagerAmt"))->SetValue(amount);
        for (auto &pick : wager->Picks()) {
            if (pick->Number(QStringLiteral("ScheduleID")) == g.id) {
                set(pick.get(), {{"LineTeamID", id(g.away)}, {"Line", QStringLiteral("+3.5")},
                                 {"LineVigAmt", QStringLiteral("-110")}});
                break;
            }
        }
        return wager;
    }
    static std::string why(CWagers &wagers)
    {
        QStringList all = wagers.Errors();
        for (auto &wager : wagers) {
            all << wager->Errors() << wager->Picks().Errors();
            for (auto &pick : wager->Picks())
                all << pick->Errors();
        }
        return all.join(u';').toStdString();
    }
    void limits(int playerID, const QVariant &credit, const QVariant &wagerLimit)
    {
        run(QStringLiteral("UPDATE Player SET CreditLimit = ?, WagerLimit = ? WHERE PlayerID = ?"),
            {credit, wagerLimit, playerID});
    }
    Currency money(const QVariant &value) { return value.value<Currency>(); }

    FixedClock clock{QDateTime(day, QTime(9, 0))};
    int sea = 0, straight = 0, pat = 0;
    Game g1, g2;
};

TEST_P(WagerSaveTest, AddNewHoldsOnePendingWagerUnderATemporaryKey)
{
    CWagers wagers;
    wagers.SetActiveConnection(db());
    try {
        wagers.AddNew(0, QString());
        ADD_FAILURE() << "no season taken";
    } catch (const CorbaltError &e) {
        EXPECT_EQ(e.Description(), QStringLiteral("A season is required."));
        EXPECT_EQ(e.Number(), CWagers::kSeasonRequired);
    }
    EXPECT_THROW(wagers.AddNew(sea, QString()), CorbaltError);

    ASSERT_TRUE(wagers.AddNew(sea, dayText, 2));
    CWager *first = wagers.Item(QStringLiteral("-99"));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->State(), 2);
    EXPECT_EQ(first->Result(), QStringLiteral("Pending"));
    EXPECT_EQ(first->Fields().Item(QStringLiteral("ExportStatus"))->Value().toString(), QStringLiteral("R"));
    EXPECT_EQ(first->Fields().Item(QStringLiteral("Period"))->Value().toString(), QStringLiteral("2"));
    EXPECT_EQ(first->Picks().Count(), 2);

    // A second new wager replaces the first; a lower temporary key set by the caller moves the next one.
    ASSERT_TRUE(wagers.AddNew(-99, dayText));
    EXPECT_EQ(wagers.Count(), 1);
    CWager *card = wagers.Item(1);
    EXPECT_TRUE(card->ParlayCard());
    EXPECT_EQ(card->Fields().Item(QStringLiteral("ParlayCard"))->Value().toInt(), 1);
    EXPECT_EQ(card->Fields().Item(QStringLiteral("Period"))->Value().toString(), QString());
    card->Fields().Item(QStringLiteral("WagerID"))->SetValue(QStringLiteral("-150"));
    ASSERT_TRUE(wagers.AddNew(sea, dayText));
    EXPECT_EQ(wagers.Count(), 2);
    EXPECT_NE(wagers.Item(QStringLiteral("-151")), nullptr);

    short cancel = 1;
    QObject::connect(&wagers, &CWagers::BeforeRecordAdd, [&cancel](short &c) { c = cancel; });
    EXPECT_FALSE(wagers.AddNew(sea, dayText));
    EXPECT_FALSE(wagers.Clear());
    EXPECT_EQ(wagers.Count(), 0);
}

TEST_P(WagerSaveTest, NewWagerIsStoredWithItsPicksAndHeldAgainUnderItsKey)
{
    CWagers wagers;
    CWager *wager = enter(wagers, QStringLiteral("100"), pat, g1);
    ASSERT_NE(wager, nullptr);
    int confirmations = 0, completions = 0;
    QObject::connect(&wagers, &CWagers::ConfirmWager, [&](short &) { ++confirmations; });
    QObject::connect(&wagers, &CWagers::RecordSaveComplete, [&] { ++completions; });
    ASSERT_TRUE(wagers.Save(sea, dayText)) << why(wagers);
    EXPECT_EQ(confirmations, 1);
    EXPECT_EQ(completions, 1);

    ASSERT_EQ(wagers.SaveOutcomes().size(), 1);
    const CWagers::SaveOutcome outcome = wagers.SaveOutcomes().first();
    EXPECT_EQ(outcome.kind, CWagers::SaveOutcome::Saved);
    EXPECT_EQ(outcome.heldKey, -99);
    const int w = outcome.wagerID;
    EXPECT_EQ(count(QStringLiteral("Picks"), QStringLiteral("WagerID = ? AND LineTeamID = ?"), {w, g1.away}), 1);

    Platform::Recordset row;
    row.Open(QStringLiteral("SELECT * FROM Wager WHERE WagerID = ?"), db(), QVariantList{w});
    ASSERT_FALSE(row.IsEOF());
    const QString login = Variant::Text(CCommon().GetUser()).left(50);
    EXPECT_EQ(money(row.Value(QStringLiteral("WagerAmt"))), Currency::FromUnits(100));
    EXPECT_EQ(money(row.Value(QStringLiteral("OrigWagerAmt"))), Currency::FromUnits(100));
    EXPECT_EQ(money(row.Value(QStringLiteral("PayOut"))), *Currency::FromText(QStringLiteral("90.91")));
    EXPECT_EQ(money(row.Value(QStringLiteral("TotalPayout"))), Currency()); // pending
    EXPECT_TRUE(Variant::IsNull(row.Value(QStringLiteral("AmtPaid"))));
    EXPECT_TRUE(Variant::IsNull(row.Value(QStringLiteral("Period"))));
    EXPECT_TRUE(Variant::IsNull(row.Value(QStringLiteral("ExportDate"))));
    EXPECT_EQ(row.Value(QStringLiteral("ExportStatus")).toString(), QStringLiteral("R"));
    EXPECT_EQ(row.Value(QStringLiteral("AddedBy")).toString(), login);
    EXPECT_EQ(row.Value(QStringLiteral("ModifiedBy")).toString(), login);
    EXPECT_EQ(row.Value(QStringLiteral("AddDate")).toDateTime(), QDateTime(day, QTime(9, 0)));
    EXPECT_EQ(row.Value(QStringLiteral("ModifiedDate")).toDateTime(), QDateTime(day, QTime(9, 0)));

    EXPECT_EQ(wagers.Item(QStringLiteral("-99")), nullptr);
    CWager *stored = wagers.Item(id(w));
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->State(), 1);
    EXPECT_FALSE(stored->DataChanged());

    // Unchanged, it is confirmed and completed again but nothing is written.
    ASSERT_TRUE(wagers.Save(sea, dayText));
    EXPECT_EQ(wagers.SaveOutcomes().first().kind, CWagers::SaveOutcome::Unchanged);
    EXPECT_EQ(confirmations, 2);
    EXPECT_EQ(count(QStringLiteral("Wager")), 1);
}

// A save reads the book's setup and the player's row once, and holds the player's row only for
// the credit check, the games it grades by and the writes: a read that creeps back in shows here
// first.
TEST_P(WagerSaveTest, TheSetupIsReadOnceWhileItsMarksStayAndTheLockCoversOnlyTheCheckAndTheWrites)
{
    const bool sqlite = backend() == Platform::Backend::SQLite;
    limits(pat, QVariant::fromValue(Currency::FromUnits(1000)), QVariant::fromValue(Currency::FromUnits(500)));
    CWagers wagers;
    const auto save = [&](const Game &g) {
        EXPECT_NE(enter(wagers, QStringLiteral("100"), pat, g), nullptr);
        StatementLog log;
        EXPECT_TRUE(wagers.Save({.seasonID = sea, .dateOrWeek = dayText, .noRefresh = true})) << why(wagers);
        const QStringList sent = log.Take();
        const qsizetype begin = sent.indexOf(sqlite ? QStringLiteral("BEGIN IMMEDIATE") : QStringLiteral("BEGIN"));
        EXPECT_GE(begin, 0) << sent.join(u'\n').toStdString();
        return std::pair{sent.mid(0, std::max<qsizetype>(begin, 0)), sent.mid(std::max<qsizetype>(begin, 0))};
    };

    // The first save of a connection: the setup's marks, then the custom bets, the reverse setup,
    // the manager (with whether a password waits to be hashed), the user, the player with his
    // balance, the season's bet style and the over/under keys.
    const auto [first, firstLocked] = save(g1);
    const std::string all = (first + firstLocked).join(u'\n').toStdString();
    ASSERT_EQ(first.size(), 8) << all;
    EXPECT_TRUE(first[0].contains(QStringLiteral("SetupMark"))) << all;
    EXPECT_EQ(first.size(), QSet<QString>(first.begin(), first.end()).size()) << all;

    // The next save reads the marks and the player with his balance: the setup stays.
    const auto [next, locked] = save(g2);
    const std::string nextAll = (next + locked).join(u'\n').toStdString();
    ASSERT_EQ(next.size(), 2) << nextAll;
    EXPECT_TRUE(next[0].contains(QStringLiteral("SetupMark"))) << nextAll;
    EXPECT_TRUE(next[1].contains(QStringLiteral("vPlayerBalanceDueIncludingPending"))) << nextAll;

    // In the transaction: on PostgreSQL the restore lock taken shared (no restore under way), then
    // the write guard's one read (the restore mark, the user, the player), then under the lock the
    // player's limits with his balance (on PostgreSQL his row locked first, in the same round trip;
    // read inside SQLite's write lock by the limits' check), the game held, then read to grade by,
    // the wager, its pick.
    const qsizetype at = sqlite ? 0 : 1;
    ASSERT_EQ(locked.size(), 8 + at) << nextAll;
    if (!sqlite)
        EXPECT_TRUE(locked[1].contains(QStringLiteral("pg_try_advisory_xact_lock_shared"))) << nextAll;
    EXPECT_TRUE(locked[1 + at].contains(QStringLiteral("SetupMark"))) << nextAll;
    const qsizetype player = sqlite ? 4 : 2 + at, games = sqlite ? 2 : 3 + at;
    EXPECT_TRUE(locked[player].contains(sqlite ? QStringLiteral("vPlayerBalanceDueIncludingPending")
                                               : QStringLiteral("fnLockPlayerForSave")))
        << nextAll;
    EXPECT_TRUE(locked[games].contains(sqlite ? QStringLiteral("FROM Schedule S") : QStringLiteral("FOR SHARE"))) << nextAll;
    EXPECT_TRUE(locked[games + 1].contains(QStringLiteral("FROM Schedule Sch"))) << nextAll;
    EXPECT_TRUE(locked[5 + at].startsWith(QStringLiteral("INSERT INTO \"Wager\""), Qt::CaseInsensitive)) << nextAll;
    EXPECT_TRUE(locked[6 + at].startsWith(QStringLiteral("INSERT INTO \"Picks\""), Qt::CaseInsensitive)) << nextAll;
    EXPECT_EQ(locked[7 + at], QStringLiteral("COMMIT")) << nextAll;
}

// What a connection keeps between saves is read only from tables whose every write moves a setup
// mark: a statement of the first save that the next one leaves out reads the kept setup, and
// each table it reads must carry a mark's trigger, or a change there would never reach a clerk
// whose connection kept the setup.
TEST_P(WagerSaveTest, TheKeptSetupReadsOnlyTablesThatCarryAMark)
{
    const auto sent = [&](const Game &g) {
        CWagers wagers;
        EXPECT_NE(enter(wagers, QStringLiteral("100"), pat, g), nullptr);
        StatementLog log;
        EXPECT_TRUE(wagers.Save({.seasonID = sea, .dateOrWeek = dayText, .noRefresh = true})) << why(wagers);
        const QStringList statements = log.Take();
        return QSet<QString>(statements.begin(), statements.end());
    };
    const QSet<QString> first = sent(g1);
    const QSet<QString> kept = first - sent(g2);
    ASSERT_FALSE(kept.isEmpty()) << "the second save read the setup again";

    static const QRegularExpression table(QStringLiteral("\\b(?:FROM|JOIN)\\s+\"?([A-Za-z_]\\w*)\"?"),
                                          QRegularExpression::CaseInsensitiveOption);
    QSet<QString> read;
    for (const QString &statement : kept)
        for (const QRegularExpressionMatch &m : table.globalMatch(statement))
            read.insert(m.captured(1).toLower());
    ASSERT_TRUE(read.contains(QStringLiteral("custombet"))) << "the pricing's table is among those read";

    const QString marked = backend() == Platform::Backend::SQLite
        ? QStringLiteral("SELECT DISTINCT lower(tbl_name) FROM sqlite_master WHERE type = 'trigger' "
                         "AND sql LIKE '%SetupMark%'")
        : QStringLiteral("SELECT DISTINCT lower(C.relname) FROM pg_trigger T JOIN pg_class C ON C.oid = T.tgrelid "
                         "JOIN pg_proc P ON P.oid = T.tgfoid WHERE NOT T.tgisinternal AND P.prosrc ILIKE '%SetupMark%'");
    QSet<QString> withMark;
    Platform::RowReader rows;
    rows.Open(marked, db());
    while (rows.Next())
        withMark.insert(rows.Value(0).toString());
    for (const QString &name : std::as_const(read))
        EXPECT_TRUE(withMark.contains(name)) << "the kept setup reads " << name.toStdString()
                                              << ", whose writes move no mark";
}

// The setup kept between saves gives way to a change made from another connection, and to one
// rolled back there: the next save reads it again.
TEST_P(WagerSaveTest, ASetupChangedElsewhereIsMetByTheNextSave)
{
    const QString login = Variant::Text(CCommon().GetUser());
    ASSERT_FALSE(login.isEmpty());
    book().User().Login(login).Role(book().Role().Name(QStringLiteral("Clerks")).Add()).Add();
    const auto saved = [&](const Game &g) {
        CWagers wagers;
        EXPECT_NE(enter(wagers, QStringLiteral("100"), pat, g), nullptr);
        return wagers.Save({.seasonID = sea, .dateOrWeek = dayText, .noRefresh = true});
    };
    ASSERT_TRUE(saved(g1));

    const bool sqlite = backend() == Platform::Backend::SQLite;
    Platform::Connection other = sqlite ? Platform::Connection::OpenSQLite(database().sqliteFile(), &catalogue())
                                        : Platform::Connection::OpenPostgreSQL(database().serverLogin(), &catalogue());
    const auto elsewhere = [&](const QString &sql, bool commit) {
        Platform::TransactionGuard transaction(other);
        Platform::Command(other).Execute(sql, {}, QStringLiteral("test"));
        if (commit)
            transaction.Commit();
    };
    // Tied to a player of his own name, which pat is not: refused.
    elsewhere(QStringLiteral("UPDATE \"user\" SET UserIDMatchAlias = 1"), true);
    EXPECT_FALSE(saved(g1));
    // A change rolled back leaves him tied.
    elsewhere(QStringLiteral("UPDATE \"user\" SET UserIDMatchAlias = 0"), false);
    EXPECT_FALSE(saved(g2));
    elsewhere(QStringLiteral("UPDATE \"user\" SET UserIDMatchAlias = 0"), true);
    EXPECT_TRUE(saved(g2));
    other.Close();
}

// The manager's row is read for the pricing with one statement; a password carried over in
// clear is still hashed on the way, as the manager's own read does.
TEST_P(WagerSaveTest, ASaveHashesAManagerPasswordCarriedInClear)
{
    QuickHashes quick;
    run(QStringLiteral("UPDATE Manager SET PasswordHash = ?"), {QStringLiteral("plain$ Old Pw ")});
    CWagers wagers;
    ASSERT_NE(enter(wagers, QStringLiteral("100"), pat, g1), nullptr);
    ASSERT_TRUE(wagers.Save({.seasonID = sea, .dateOrWeek = dayText, .noRefresh = true})) << why(wagers);
    EXPECT_TRUE(PasswordHash::Matches(Variant::Text(scalar(QStringLiteral("SELECT PasswordHash FROM Manager"))),
                                      QStringLiteral("old pw")));
}

TEST_P(WagerSaveTest, AHalfWagerKeepsItsPeriodAcrossReloadAndSave)
{
    line(g1, 2);
    CWagers wagers;
    ASSERT_NE(enter(wagers, QStringLiteral("50"), pat, g1, 2), nullptr);
    ASSERT_TRUE(wagers.Save({.seasonID = sea, .dateOrWeek = dayText, .period = 2})) << why(wagers);
    const int w = wagers.SaveOutcomes().first().wagerID;
    EXPECT_EQ(key(QStringLiteral("SELECT Period FROM Wager WHERE WagerID = ?"), {w}), 2);

    CWager *stored = wagers.Item(id(w));
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->Fields().Item(QStringLiteral("Period"))->Value().toString(), QStringLiteral("2"));
    stored->Fields().Item(QStringLiteral("WagerAmt"))->SetValue(QStringLiteral("60"));
    ASSERT_TRUE(wagers.Save({.seasonID = sea, .dateOrWeek = dayText, .period = 2})) << why(wagers);
    EXPECT_EQ(key(QStringLiteral("SELECT Period FROM Wager WHERE WagerID = ?"), {w}), 2);
    EXPECT_EQ(money(scalar(QStringLiteral("SELECT WagerAmt FROM Wager WHERE WagerID = ?"), {w})), Currency::FromUnits(60));
}

// The named options default as the positional arguments do: the limits are checked unless
// ignored, and the period reaches the stored wager.
TEST_P(WagerSaveTest, SaveOptionsTakeWhatThePositionalSaveTakes)
{
    line(g1, 2);
    limits(pat, Variant::Null(), QVariant::fromValue(Currency::FromUnits(500)));
    CWagers wagers;
    ASSERT_NE(enter(wagers, QStringLiteral("600"), pat, g1, 2), nullptr);
    EXPECT_FALSE(wagers.Save({.seasonID = sea, .dateOrWeek = dayText, .period = 2}));
    EXPECT_EQ(count(QStringLiteral("Wager")), 0);

    ASSERT_TRUE(wagers.Save({.seasonID = sea, .dateOrWeek = dayText, .period = 2, .ignoreLimits = true}))
        << why(wagers);
    ASSERT_EQ(wagers.SaveOutcomes().size(), 1);
    EXPECT_EQ(wagers.SaveOutcomes().first().kind, CWagers::SaveOutcome::Saved);
    const int w = wagers.SaveOutcomes().first().wagerID;
    EXPECT_EQ(key(QStringLiteral("SELECT Period FROM Wager WHERE WagerID = ?"), {w}), 2);
}

TEST_P(WagerSaveTest, PicksThatCannotBeWrittenLeaveNoWagerAndTheWagerAsItWas)
{
    CWagers wagers;
    CWager *wager = enter(wagers, QStringLiteral("100"), pat, g1);
    ASSERT_NE(wager, nullptr);
    // After the checks passed, a pick is spoiled: its row can no longer be written.
    QObject::connect(&wagers, &CWagers::ConfirmWager, [&](short &) {
        for (auto &pick : wager->Picks()) {
            if (pick->Number(QStringLiteral("ScheduleID")) == g1.id)
                pick->Fields().Item(QStringLiteral("LineTeamID"))->SetValue(QStringLiteral("Bears"));
        }
    });
    try {
        wagers.Save(sea, dayText);
        ADD_FAILURE() << "the failed picks went unheard";
    } catch (const CorbaltError &e) {
        EXPECT_EQ(e.Source(), QStringLiteral("Save Wagers"));
    }
    EXPECT_EQ(count(QStringLiteral("Wager")), 0);
    EXPECT_EQ(count(QStringLiteral("Picks")), 0);
    ASSERT_EQ(wagers.Item(QStringLiteral("-99")), wager);
    EXPECT_EQ(wager->State(), 2);
    EXPECT_EQ(wager->Fields().Item(QStringLiteral("OrigWagerAmt"))->Value().toString(), QString());
    EXPECT_EQ(wagers.SaveOutcomes().first().kind, CWagers::SaveOutcome::Failed);
}

TEST_P(WagerSaveTest, AmountPaidStaysWhileResultAndPayoutStay)
{
    CWagers wagers;
    ASSERT_NE(enter(wagers, QStringLiteral("100"), pat, g1), nullptr);
    ASSERT_TRUE(wagers.Save(sea, dayText)) << why(wagers);
    const int w = wagers.SaveOutcomes().first().wagerID;
    run(QStringLiteral("UPDATE Wager SET AmtPaid = ? WHERE WagerID = ?"), {QVariant::fromValue(Currency::FromUnits(50)), w});

    wagers.Clear();
    ASSERT_TRUE(wagers.GetWagers(w, WagerSearchType::Normal, sea, dayText));
    wagers.Item(id(w))->Fields().Item(QStringLiteral("ExtWagerID"))->SetValue(QStringLiteral("T-1"));
    ASSERT_TRUE(wagers.Save(sea, dayText)) << why(wagers);
    EXPECT_EQ(money(scalar(QStringLiteral("SELECT AmtPaid FROM Wager WHERE WagerID = ?"), {w})), Currency::FromUnits(50));
    EXPECT_EQ(scalar(QStringLiteral("SELECT ExtWagerID FROM Wager WHERE WagerID = ?"), {w}).toString(), QStringLiteral("T-1"));

    // A new stake is a new payout: what was paid against the old one is cleared from the wager
    // and held for the player in his debit/credit.
    wagers.Item(id(w))->Fields().Item(QStringLiteral("WagerAmt"))->SetValue(QStringLiteral("200"));
    ASSERT_TRUE(wagers.Save(sea, dayText)) << why(wagers);
    EXPECT_TRUE(Variant::IsNull(scalar(QStringLiteral("SELECT AmtPaid FROM Wager WHERE WagerID = ?"), {w})));
    EXPECT_EQ(money(scalar(QStringLiteral("SELECT OverPayment FROM Player WHERE PlayerID = ?"), {pat})),
              -Currency::FromUnits(50));
    // Logged as the debit/credit dialog logs a credit of 50, and the clerk is told.
    EXPECT_EQ(count(QStringLiteral("PaymentHistory")), 1);
    EXPECT_EQ(scalar(QStringLiteral("SELECT Recipient FROM PaymentHistory")).toString(), QStringLiteral("Manager"));
    EXPECT_EQ(money(scalar(QStringLiteral("SELECT PaymentAmt FROM PaymentHistory"))), Currency::FromUnits(50));
    EXPECT_EQ(scalar(QStringLiteral("SELECT Comment FROM PaymentHistory")).toString(),
              QStringLiteral("Wager %1 regraded: paid 50.00 moved to debit/credit").arg(w));
    EXPECT_EQ(wagers.SaveOutcomes().first().moved,
              QStringLiteral("Wager ID %1: payout now 181.82, was 90.91; the 50.00 paid to the manager moved to the "
                             "player's debit/credit.")
                  .arg(w));
}

// A won wager paid to its player and then given to another: the payment stays with the first
// player (he owes it back through his debit/credit), and the second is owed the whole payout.
TEST_P(WagerSaveTest, AWagerGivenToAnotherPlayerLeavesItsPaymentWithTheFirst)
{
    const int bob = key(QStringLiteral("INSERT INTO Player (Alias) VALUES ('Bob') RETURNING PlayerID"));
    run(QStringLiteral("UPDATE Schedule SET AwayScore = 20, HomeScore = 21 WHERE ScheduleID = ?"), {g1.id});
    CWagers wagers;
    ASSERT_NE(enter(wagers, QStringLiteral("110"), pat, g1), nullptr);
    ASSERT_TRUE(wagers.Save(sea, dayText)) << why(wagers);
    const int w = wagers.SaveOutcomes().first().wagerID;
    ASSERT_EQ(money(scalar(QStringLiteral("SELECT PayOut FROM Wager WHERE WagerID = ?"), {w})), Currency::FromUnits(100));
    const Currency hundred = Currency::FromUnits(100);
    ASSERT_TRUE(wagers.SavePayment(w, wagers.LoadPayment(w), hundred, QDateTime(day, QTime(10, 0))));
    // vPlayerBalance: > 0 the book owes the player.
    const QString due = backend() == Platform::Backend::SQLite ? QStringLiteral("Balance Due")
                                                               : QStringLiteral("balance due");
    const auto balance = [&](int player) {
        return StoredMoney(scalar(QStringLiteral("SELECT \"%1\" FROM vPlayerBalance WHERE PlayerID = ?").arg(due), {player}));
    };
    EXPECT_EQ(balance(pat), Currency());
    EXPECT_EQ(balance(bob), Currency());

    wagers.Clear();
    ASSERT_TRUE(wagers.GetWagers(w, WagerSearchType::Normal, sea, dayText));
    wagers.Item(id(w))->Fields().Item(QStringLiteral("PlayerID"))->SetValue(id(bob));
    ASSERT_TRUE(wagers.Save(sea, dayText)) << why(wagers);

    EXPECT_TRUE(Variant::IsNull(scalar(QStringLiteral("SELECT AmtPaid FROM Wager WHERE WagerID = ?"), {w})));
    EXPECT_EQ(key(QStringLiteral("SELECT PlayerID FROM Wager WHERE WagerID = ?"), {w}), bob);
    EXPECT_EQ(balance(pat), -hundred) << "Pat owes back what he was handed";
    EXPECT_EQ(balance(bob), hundred) << "Bob was paid nothing yet";
    EXPECT_EQ(money(scalar(QStringLiteral("SELECT OverPayment FROM Player WHERE PlayerID = ?"), {pat})), hundred);
    EXPECT_EQ(count(QStringLiteral("PaymentHistory"), QStringLiteral("PlayerID = ?"), {bob}), 0);
    ASSERT_EQ(count(QStringLiteral("PaymentHistory"), QStringLiteral("PlayerID = ?"), {pat}), 2);
    const QString moved = QStringLiteral("SELECT %1 FROM PaymentHistory WHERE PlayerID = ? AND PaymentType = 'M'");
    EXPECT_EQ(scalar(moved.arg(QStringLiteral("Recipient")), {pat}).toString(), QStringLiteral("Player"));
    EXPECT_EQ(money(scalar(moved.arg(QStringLiteral("PaymentAmt")), {pat})), hundred);
    EXPECT_EQ(scalar(moved.arg(QStringLiteral("Comment")), {pat}).toString(),
              QStringLiteral("Wager %1 given to another player: paid 100.00 moved to debit/credit").arg(w));
    EXPECT_TRUE(wagers.SaveOutcomes().first().moved.contains(QStringLiteral("the 100.00 paid to the player stays with")));

    // Saved again for Bob: nothing more moves.
    wagers.Item(id(w))->Fields().Item(QStringLiteral("ExtWagerID"))->SetValue(QStringLiteral("B-1"));
    ASSERT_TRUE(wagers.Save(sea, dayText)) << why(wagers);
    EXPECT_TRUE(wagers.SaveOutcomes().first().moved.isEmpty());
    EXPECT_EQ(count(QStringLiteral("PaymentHistory")), 2);
    EXPECT_EQ(balance(pat), -hundred);
}

TEST_P(WagerSaveTest, WagerChecksCollectEveryMessageOfItsColumns)
{
    CWagers wagers;
    wagers.SetActiveConnection(db());
    ASSERT_TRUE(wagers.AddNew(sea, dayText));
    CWager *wager = wagers.Item(1);
    int invalid = 0, confirmations = 0;
    QObject::connect(&wagers, &CWagers::RecordInvalid, [&] { ++invalid; });
    QObject::connect(&wagers, &CWagers::ConfirmWager, [&](short &) { ++confirmations; });
    EXPECT_FALSE(wagers.Save(sea, dayText));
    EXPECT_EQ(wager->Errors(), (QStringList{QStringLiteral("Player Alias is invalid or missing."),
                                            QStringLiteral("Bet Type is required."),
                                            QStringLiteral("Wager amount cannot be zero.")}));
    EXPECT_EQ(invalid, 1);
    EXPECT_EQ(confirmations, 0);

    wager->Fields().Item(QStringLiteral("PlayerID"))->SetValue(id(pat));
    wager->Fields().Item(QStringLiteral("CustomBetID"))->SetValue(QStringLiteral("-1"));
    wager->Fields().Item(QStringLiteral("WagerAmt"))->SetValue(QStringLiteral("-5"));
    EXPECT_FALSE(wager->ValidateWager(false, false, false, false));
    EXPECT_EQ(wager->Errors(), QStringList{QStringLiteral("Wager amount cannot be negative.")});
    // An empty player list gives -1: one message for it, none about that player's limits.
    wager->Fields().Item(QStringLiteral("PlayerID"))->SetValue(QStringLiteral("-1"));
    wager->Fields().Item(QStringLiteral("WagerAmt"))->SetValue(QStringLiteral("100"));
    EXPECT_FALSE(wager->ValidateWager(false, false, false, false));
    EXPECT_EQ(wager->Errors(), QStringList{QStringLiteral("Player Alias is invalid or missing.")});

    CWagers none;
    none.SetActiveConnection(db());
    EXPECT_FALSE(none.Save(sea, dayText));
    EXPECT_EQ(none.Errors(), QStringList{QStringLiteral("Nothing to save.")});
}

TEST_P(WagerSaveTest, LimitsOfThePlayerAndAllowedAmounts)
{
    const int reverse = customBet(kReverse, 2, QStringLiteral("2 Team Reverse"));
    const int ifWin = customBet(kIfWin, 2, QStringLiteral("2 Team If Win"));
    const int parlay = customBet(kParlay, 2, QStringLiteral("2 Team Parlay"));
    run(QStringLiteral("UPDATE CustomBet SET WagerAmts = '10,25,50' WHERE CustomBetID IN (?, ?)"), {ifWin, parlay});
    const int owes = key(QStringLiteral("INSERT INTO Player (Alias) VALUES ('Owes') RETURNING PlayerID"));
    const int owed = key(QStringLiteral("INSERT INTO Player (Alias) VALUES ('Owed') RETURNING PlayerID"));
    // A lost wager of 900 and a won one paying 900: the first owes the book, the book owes the second.
    const int lost = wager(owes, straight);
    run(QStringLiteral("UPDATE Wager SET WagerResultID = 3, WagerAmt = ? WHERE WagerID = ?"),
        {QVariant::fromValue(Currency::FromUnits(900)), lost});
    const int won = wager(owed, straight);
    run(QStringLiteral("UPDATE Wager SET WagerResultID = 2, WagerAmt = ?, PayOut = ? WHERE WagerID = ?"),
        {QVariant::fromValue(Currency::FromUnits(100)), QVariant::fromValue(Currency::FromUnits(900)), won});
    limits(pat, Variant::Null(), QVariant::fromValue(Currency::FromUnits(500)));
    limits(owes, QVariant::fromValue(Currency::FromUnits(1000)), Variant::Null());
    limits(owed, QVariant::fromValue(Currency::FromUnits(1000)), Variant::Null());

    struct Case
    {
        const char *name;
        int playerID;
        int customBet;
        const char *amount;
        const char *result;
        QString message; // empty: passes
    };
    const Case cases[] = {
        {"over the wager limit", pat, straight, "600", "Pending",
         QStringLiteral("Amount wagered exceeds the player's wager limit of $500.00")},
        {"at the wager limit", pat, straight, "500", "Pending", QString()},
        {"over the credit limit", owes, straight, "200", "Pending",
         QStringLiteral("This wager will cause the player to exceed their credit limit of $1,000.00.\r\n"
                        "     Current balance is $900.00")},
        {"the book owes him", owed, straight, "200", "Pending", QString()},
        // What the book owes him is not counted: no credit check at all, though over the limit.
        {"the book owes him, over the credit limit", owed, straight, "1200", "Pending", QString()},
        {"the book owes him, reverse risk over the credit limit", owed, reverse, "600", "Pending", QString()},
        {"reverse risk over the credit limit", owes, reverse, "100", "Pending",
         QStringLiteral("A wager amount of $100.00 means the player will be risking $220.00.\r\n"
                        "     This will cause the player to exceed their credit limit of $1,000.00.\r\n"
                        "     The player's current balance is $900.00.")},
        {"reverse risk over the wager limit", pat, reverse, "250", "Pending",
         QStringLiteral("A wager amount of $250.00 means the player will be risking $550.00.\r\n"
                        "     This will cause the player to exceed their wager limit of $500.00.")},
        {"lost reverse checked at its original stake", pat, reverse, "9000", "Player Lost", QString()},
        {"no such player", 987654, straight, "10", "Pending", QStringLiteral("The player's limits could not be checked")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        CWagers wagers;
        wagers.SetActiveConnection(db());
        ASSERT_TRUE(wagers.AddNew(sea, dayText));
        CWager *w = wagers.Item(1);
        w->Fields().Item(QStringLiteral("PlayerID"))->SetValue(id(c.playerID));
        w->Fields().Item(QStringLiteral("CustomBetID"))->SetValue(id(c.customBet));
        w->SetCustomBetID(c.customBet);
        w->Fields().Item(QStringLiteral("WagerAmt"))->SetValue(QString::fromLatin1(c.amount));
        w->Fields().Item(QStringLiteral("OrigWagerAmt"))->SetValue(QStringLiteral("100"));
        w->SetResult(QString::fromLatin1(c.result));
        QString message;
        EXPECT_EQ(w->CheckLimits(message), c.message.isEmpty());
        EXPECT_TRUE(message.startsWith(c.message)) << message.toStdString();
    }

    // Without its setup row a reverse's risk cannot be known: refused.
    run(QStringLiteral("DELETE FROM ReverseSetup WHERE Category = '2-002'"));
    CWagers wagers;
    wagers.SetActiveConnection(db());
    ASSERT_TRUE(wagers.AddNew(sea, dayText));
    CWager *w = wagers.Item(1);
    w->Fields().Item(QStringLiteral("PlayerID"))->SetValue(id(pat));
    w->SetCustomBetID(reverse);
    w->Fields().Item(QStringLiteral("WagerAmt"))->SetValue(QStringLiteral("10"));
    QString message;
    EXPECT_FALSE(w->CheckLimits(message));
    EXPECT_TRUE(message.startsWith(QStringLiteral("The reverse setup has no risk for a 2-team reverse")));

    // Allowed amounts bind if-wagers and reverses only.
    for (const auto &[bet, amount, refused] : {std::tuple{ifWin, "30", true}, std::tuple{ifWin, "25", false},
                                                std::tuple{parlay, "30", false}}) {
        w->Fields().Item(QStringLiteral("CustomBetID"))->SetValue(id(bet));
        w->SetCustomBetID(bet);
        w->Fields().Item(QStringLiteral("WagerAmt"))->SetValue(QString::fromLatin1(amount));
        w->ValidateWager(false, false, false, false);
        EXPECT_EQ(w->Errors().contains(QStringLiteral("Invalid wager amount. Acceptable amounts are: 10,25,50")), refused)
            << amount;
    }
    // Ignoring limits skips every limit and amount check.
    w->Fields().Item(QStringLiteral("WagerAmt"))->SetValue(QStringLiteral("30"));
    w->SetCustomBetID(ifWin);
    w->ValidateWager(true, false, false, false);
    EXPECT_FALSE(w->Errors().contains(QStringLiteral("Invalid wager amount. Acceptable amounts are: 10,25,50")));
}

// A 4 team 2 way round robin of 200 is six parlays of 200: it takes 1,200 of credit when it is
// saved and while it is pending, and a lost one is checked at its original stake.
TEST_P(WagerSaveTest, ARoundRobinTakesCreditForEveryParlay)
{
    const Game g3 = game(sea, QStringLiteral("Rams"), QStringLiteral("Seahawks"), day, QStringLiteral("03:00 PM"));
    const Game g4 = game(sea, QStringLiteral("Jets"), QStringLiteral("Bills"), day, QStringLiteral("04:00 PM"));
    const int roundRobin = customBet(4, 4, QStringLiteral("4 Team 2 Way Round Robin"));
    run(QStringLiteral("UPDATE CustomBet SET Points = 2 WHERE CustomBetID = ?"), {roundRobin});
    customBet(kParlay, 2, QStringLiteral("2 Team Parlay"));
    const auto enterRoundRobin = [&](CWagers &wagers, const QString &amount) {
        wagers.SetActiveConnection(db());
        EXPECT_TRUE(wagers.AddNew(sea, dayText));
        CWager *w = wagers.Item(1);
        w->Fields().Item(QStringLiteral("PlayerID"))->SetValue(id(pat));
        w->Fields().Item(QStringLiteral("CustomBetID"))->SetValue(id(roundRobin));
        w->SetCustomBetID(roundRobin);
        w->Fields().Item(QStringLiteral("WagerAmt"))->SetValue(amount);
        for (const Game &g : {g1, g2, g3, g4})
            set(pickOn(w->Picks(), g), {{"LineTeamID", id(g.away)}, {"Line", QStringLiteral("+3.5")},
                                        {"LineVigAmt", QStringLiteral("-110")}});
        return w;
    };
    const auto available = [&] {
        return money(scalar(QStringLiteral("SELECT \"available credit\" FROM vPlayerCredit WHERE PlayerID = ?"), {pat}));
    };

    limits(pat, QVariant::fromValue(Currency::FromUnits(990)), Variant::Null());
    {
        CWagers wagers;
        const CWager *refused = enterRoundRobin(wagers, QStringLiteral("200"));
        EXPECT_FALSE(wagers.Save(sea, dayText));
        EXPECT_EQ(refused->Errors(),
                  QStringList{QStringLiteral("A wager amount of $200.00 means the player will be risking $1,200.00.\r\n"
                                 "     This will cause the player to exceed their credit limit of $990.00.\r\n"
                                 "     The player's current balance is $0.00.")})
            << why(wagers);
        EXPECT_EQ(count(QStringLiteral("Wager")), 0);
    }

    limits(pat, QVariant::fromValue(Currency::FromUnits(1200)), Variant::Null());
    CWagers wagers;
    enterRoundRobin(wagers, QStringLiteral("200"));
    ASSERT_TRUE(wagers.Save(sea, dayText)) << why(wagers);
    EXPECT_EQ(count(QStringLiteral("Wager")), 1);
    EXPECT_EQ(available(), Currency());
    // Used up to the cent: a straight of 0.01 more does not fit.
    CWagers more;
    ASSERT_NE(enter(more, QStringLiteral("0.01"), pat, g1), nullptr);
    EXPECT_FALSE(more.Save(sea, dayText));

    // Its wager limit stays on the amount of one parlay.
    limits(pat, Variant::Null(), QVariant::fromValue(Currency::FromUnits(200)));
    CWagers atLimit;
    CWager *w = enterRoundRobin(atLimit, QStringLiteral("200"));
    QString message;
    EXPECT_TRUE(w->CheckLimits(message)) << message.toStdString();

    // A lost round robin stores its loss as its amount and is checked at its stake.
    limits(pat, QVariant::fromValue(Currency::FromUnits(2000)), Variant::Null());
    w->Fields().Item(QStringLiteral("WagerAmt"))->SetValue(QStringLiteral("1200"));
    w->Fields().Item(QStringLiteral("OrigWagerAmt"))->SetValue(QStringLiteral("100"));
    w->SetResult(QStringLiteral("Player Lost"));
    EXPECT_TRUE(w->CheckLimits(message)) << message.toStdString(); // 1,200 owed + 600
    w->Fields().Item(QStringLiteral("OrigWagerAmt"))->SetValue(QStringLiteral("200"));
    EXPECT_FALSE(w->CheckLimits(message)); // 1,200 owed + 1,200
    EXPECT_TRUE(message.startsWith(QStringLiteral("A wager amount of $200.00 means the player will be risking "
                                                  "$1,200.00.")))
        << message.toStdString();
}

// A stored pending wager corrected at the credit limit counts its new figure only, not its stored
// one beside it: re-saved with another pick it is taken, raised by a cent it is refused.
TEST_P(WagerSaveTest, ACorrectedWagerAtTheLimitCountsItsOwnFigureOnce)
{
    const int reverse = customBet(kReverse, 2, QStringLiteral("2 Team Reverse"));
    run(QStringLiteral("UPDATE Sport SET Reverse = 1 WHERE SportID = ?"), {kNFL});
    struct Case
    {
        const char *name;
        int customBet;
        const char *amount, *raised;
        const char *creditLimit; // what the wager risks: the player's whole credit
    };
    const Case cases[] = {
        {"straight", straight, "500", "500.01", "500"},
        {"reverse at the Take of 2.2", reverse, "50", "50.01", "110"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        run(QStringLiteral("DELETE FROM Wager WHERE PlayerID = ?"), {pat});
        limits(pat, QVariant::fromValue(*Currency::FromText(QLatin1String(c.creditLimit))), Variant::Null());
        CWagers wagers;
        CWager *w = enter(wagers, QString::fromLatin1(c.amount), pat, g1);
        ASSERT_NE(w, nullptr);
        w->Fields().Item(QStringLiteral("CustomBetID"))->SetValue(id(c.customBet));
        w->SetCustomBetID(c.customBet);
        if (c.customBet == reverse) // of two teams
            set(pickOn(w->Picks(), g2), {{"LineTeamID", id(g2.away)}, {"Line", QStringLiteral("+3.5")},
                                         {"LineVigAmt", QStringLiteral("-110")}});
        ASSERT_TRUE(wagers.Save(sea, dayText)) << why(wagers);
        const int stored = wagers.SaveOutcomes().first().wagerID;
        EXPECT_EQ(money(scalar(QStringLiteral("SELECT \"available credit\" FROM vPlayerCredit WHERE PlayerID = ?"),
                               {pat})),
                  Currency());

        // Another pick: the other side of the first game.
        wagers.Clear();
        ASSERT_TRUE(wagers.GetWagers(stored, WagerSearchType::Normal, sea, dayText));
        CWager *again = wagers.Item(id(stored));
        ASSERT_NE(again, nullptr);
        set(pickOn(again->Picks(), g1), {{"LineTeamID", id(g1.home)}, {"Line", QStringLiteral("-3.5")}});
        ASSERT_TRUE(wagers.Save(sea, dayText)) << why(wagers);
        EXPECT_EQ(scalar(QStringLiteral("SELECT LineTeamID FROM Picks WHERE WagerID = ? AND ScheduleID = ?"),
                         {stored, g1.id})
                      .toInt(),
                  g1.home);

        // A cent more does not fit.
        wagers.Clear();
        ASSERT_TRUE(wagers.GetWagers(stored, WagerSearchType::Normal, sea, dayText));
        again = wagers.Item(id(stored));
        ASSERT_NE(again, nullptr);
        again->Fields().Item(QStringLiteral("WagerAmt"))->SetValue(QString::fromLatin1(c.raised));
        EXPECT_FALSE(wagers.Save(sea, dayText));
        ASSERT_FALSE(again->Errors().isEmpty());
        EXPECT_TRUE(again->Errors().first().contains(QStringLiteral("exceed their credit limit of $") + c.creditLimit))
            << why(wagers);
        EXPECT_EQ(money(scalar(QStringLiteral("SELECT WagerAmt FROM Wager WHERE WagerID = ?"), {stored})),
                  *Currency::FromText(QLatin1String(c.amount)));
    }
}

TEST_P(WagerSaveTest, SeveralWagersReportEachOutcomeAndTheLastCreditIsCheckedAtTheWrite)
{
    limits(pat, QVariant::fromValue(Currency::FromUnits(1000)), Variant::Null());
    CWagers wagers;
    CWager *first = enter(wagers, QStringLiteral("600"), pat, g1);
    ASSERT_NE(first, nullptr);
    first->Fields().Item(QStringLiteral("WagerID"))->SetValue(QStringLiteral("-150"));
    ASSERT_NE(enter(wagers, QStringLiteral("600"), pat, g2), nullptr);
    ASSERT_EQ(wagers.Count(), 2);
    CWager *second = wagers.Item(QStringLiteral("-151"));
    ASSERT_NE(second, nullptr);

    // Each fits alone, so both pass the checks; written one after the other, the second does not.
    EXPECT_FALSE(wagers.Save(sea, dayText)) << why(wagers);
    ASSERT_EQ(wagers.SaveOutcomes().size(), 2);
    EXPECT_EQ(wagers.SaveOutcomes()[0].kind, CWagers::SaveOutcome::Saved);
    EXPECT_EQ(wagers.SaveOutcomes()[1].kind, CWagers::SaveOutcome::Refused);
    EXPECT_TRUE(wagers.SaveOutcomes()[1].message.startsWith(
        QStringLiteral("This wager will cause the player to exceed their credit limit of $1,000.00.")));
    EXPECT_EQ(count(QStringLiteral("Wager")), 1);
    EXPECT_EQ(count(QStringLiteral("Picks")), 1);
    EXPECT_EQ(wagers.Item(QStringLiteral("-151")), second);
    EXPECT_EQ(second->Errors().size(), 1);
}

// A second clerk on his own connection saves while the first reads the confirmation: the first
// one's wager no longer fits once his write begins.
TEST_P(WagerSaveTest, CreditSpentByAnotherClerkDuringTheConfirmationIsRefused)
{
    limits(pat, QVariant::fromValue(Currency::FromUnits(1000)), Variant::Null());
    Platform::Connection other = backend() == Platform::Backend::SQLite
        ? Platform::Connection::OpenSQLite(database().sqliteFile(), &catalogue())
        : Platform::Connection::OpenPostgreSQL(database().serverLogin(), &catalogue());
    CWagers first, second;
    second.SetActiveConnection(other);
    ASSERT_NE(enter(first, QStringLiteral("600"), pat, g1), nullptr);
    ASSERT_NE(enter(second, QStringLiteral("600"), pat, g2), nullptr);
    bool secondSaved = false;
    QObject::connect(&first, &CWagers::ConfirmWager, [&](short &) { secondSaved = second.Save(sea, dayText); });

    EXPECT_FALSE(first.Save(sea, dayText));
    EXPECT_TRUE(secondSaved) << why(second);
    EXPECT_EQ(first.SaveOutcomes().first().kind, CWagers::SaveOutcome::Refused);
    EXPECT_EQ(count(QStringLiteral("Wager")), 1);
    EXPECT_EQ(count(QStringLiteral("Picks"), QStringLiteral("ScheduleID = ?"), {g2.id}), 1);
    other.Close();
}

// Two clerks save at the same moment on two connections: the player's locked row (PostgreSQL)
// or the write lock taken at the transaction's start (SQLite) lets exactly one spend the credit.
TEST_P(WagerSaveTest, TwoClerksAtTheCreditLimitAtOnceSaveOneWager)
{
    limits(pat, QVariant::fromValue(Currency::FromUnits(1000)), Variant::Null());
    const bool sqlite = backend() == Platform::Backend::SQLite;
    const QString file = sqlite ? database().sqliteFile() : QString();
    const Platform::ServerLogin login = sqlite ? Platform::ServerLogin() : database().serverLogin();
    const Platform::SchemaCatalogue *schema = &catalogue();
    std::barrier ready(2);
    bool saved[2] = {false, false};
    std::string failure[2];
    const auto clerk = [&](int n, const Game &g) {
        bool arrived = false;
        try {
            Platform::Connection connection = sqlite ? Platform::Connection::OpenSQLite(file, schema)
                                                     : Platform::Connection::OpenPostgreSQL(login, schema);
            {
                CWagers wagers;
                wagers.SetActiveConnection(connection);
                if (!enter(wagers, QStringLiteral("600"), pat, g))
                    throw CorbaltError(1, QStringLiteral("test"), QStringLiteral("no wager"));
                QObject::connect(&wagers, &CWagers::ConfirmWager, [&](short &) {
                    arrived = true;
                    ready.arrive_and_wait();
                });
                saved[n] = wagers.Save(sea, dayText);
                if (!saved[n] && wagers.SaveOutcomes().isEmpty())
                    failure[n] = why(wagers);
            }
            connection.Close();
        } catch (const CorbaltError &e) {
            failure[n] = e.Description().toStdString();
        }
        // A clerk who never reached the confirmation must not leave the other waiting.
        if (!arrived)
            ready.arrive_and_drop();
    };
    std::thread a(clerk, 0, g1);
    std::thread b(clerk, 1, g2);
    a.join();
    b.join();
    EXPECT_EQ(failure[0], "");
    EXPECT_EQ(failure[1], "");
    EXPECT_EQ(int(saved[0]) + int(saved[1]), 1);
    EXPECT_EQ(count(QStringLiteral("Wager")), 1);
}

TEST_P(WagerSaveTest, DeleteTakesTheWagerWithItsPicksAndDeleteAllEmptiesTheBook)
{
    CWagers wagers;
    ASSERT_NE(enter(wagers, QStringLiteral("100"), pat, g1), nullptr);
    ASSERT_TRUE(wagers.Save(sea, dayText)) << why(wagers);
    const int w = wagers.SaveOutcomes().first().wagerID;
    EXPECT_FALSE(wagers.Delete(0));
    EXPECT_FALSE(wagers.Delete(-99));
    EXPECT_TRUE(wagers.Delete(w));
    EXPECT_EQ(wagers.Count(), 0);
    EXPECT_EQ(count(QStringLiteral("Wager")), 0);
    EXPECT_EQ(count(QStringLiteral("Picks")), 0);

    wager(pat, straight);
    run(QStringLiteral("UPDATE Player SET OverPayment = ? WHERE PlayerID = ?"), {QVariant::fromValue(Currency::FromUnits(5)), pat});
    run(QStringLiteral("INSERT INTO PaymentHistory (PlayerID, Recipient, PaymentAmt, PaymentDate) VALUES (?, 'To Manager', ?, ?)"),
        {pat, QVariant::fromValue(Currency::FromUnits(20)), QDateTime(day, QTime(8, 0))});
    EXPECT_TRUE(wagers.DeleteAll());
    EXPECT_EQ(count(QStringLiteral("Wager")), 0);
    EXPECT_EQ(count(QStringLiteral("PaymentHistory")), 0);
    EXPECT_EQ(count(QStringLiteral("Player"), QStringLiteral("OverPayment <> 0")), 0);
}

TEST_P(WagerSaveTest, StartedGamesOfTheStoredWagerOrOfTheOneOnTheBoard)
{
    const int w = wager(pat, straight);
    storedPick(w, g2); // 2 PM
    CWagers wagers;
    wagers.SetActiveConnection(db());
    EXPECT_FALSE(wagers.WagerContainsInProgressGames(nullptr, w));
    {
        const FixedClock later(QDateTime(day, QTime(15, 0)));
        EXPECT_TRUE(wagers.WagerContainsInProgressGames(nullptr, w));
    }
    // The board's wager has a chosen pick on the 1 PM game, and one on the 2 PM game with no choice.
    CWager *board = enter(wagers, QStringLiteral("10"), pat, g1);
    ASSERT_NE(board, nullptr);
    const FixedClock between(QDateTime(day, QTime(13, 30)));
    EXPECT_TRUE(wagers.WagerContainsInProgressGames(board, w));
    for (auto &pick : board->Picks())
        pick->Fields().Item(QStringLiteral("LineTeamID"))->SetValue(QString());
    EXPECT_FALSE(wagers.WagerContainsInProgressGames(board, w));

    EXPECT_THROW(wagers.WagerContainsInProgressGames(nullptr, 987654), CorbaltError);
    EXPECT_FALSE(wagers.Errors().isEmpty());
}

// The rule the three delete commands share for a user held to the game start: a graded wager is
// refused whatever its period; a pending one only on the full game or the first half, once a
// game of it has begun.
TEST_P(WagerSaveTest, DeletingBeforeGameStartRefusesBegunGamesAndGradedWagers)
{
    struct Case
    {
        const char *name;
        int result; // 1 Pending, 2 Won, 3 Lost, 4 No Action
        qint16 period;
        bool begun;
        bool refused;
    };
    const Case cases[] = {
        {"pending full game, ahead", 1, 0, false, false},
        {"pending full game, begun", 1, 0, true, true},
        {"pending first half, begun", 1, 1, true, true},
        {"pending second half, begun", 1, 2, true, false},
        {"lost second half", 3, 2, true, true},
        {"won third period", 2, 3, true, true},
        {"no action second half", 4, 2, true, true},
        {"lost full game, its game ahead", 3, 0, false, true},
    };
    CWagers wagers;
    wagers.SetActiveConnection(db());
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const int w = wager(pat, straight);
        storedPick(w, g2); // 2 PM
        run(QStringLiteral("UPDATE Wager SET WagerResultID = ?, Period = ? WHERE WagerID = ?"),
            {c.result, int(c.period), w});
        const FixedClock at(QDateTime(day, c.begun ? QTime(15, 0) : QTime(9, 0)));
        EXPECT_EQ(wagers.DeleteRefusedBeforeGameStart(nullptr, w, c.period), c.refused);
    }
    EXPECT_THROW(wagers.DeleteRefusedBeforeGameStart(nullptr, 987654, 2), CorbaltError);
}

// A ticket may be entered after its game: the save asks whoever answers, naming the game and its
// score (its period's for a period wager), and writes nothing on No.
TEST_P(WagerSaveTest, AWagerOnAFinishedGameIsSavedOnlyWhenTheQuestionIsAnsweredYes)
{
    run(QStringLiteral("UPDATE Schedule SET AwayScore = 21, HomeScore = 17 WHERE ScheduleID = ?"), {g1.id});
    run(QStringLiteral("INSERT INTO PeriodScore (ScheduleID, Period, AwayScore, HomeScore) VALUES (?, 1, 10, 3)"), {g1.id});
    for (const int period : {1, 2})
        line(g1, period);
    struct Case
    {
        const char *name;
        const Game *game;
        qint16 period;
        QStringList asked; // the games named; none asks nothing
        short answer;
        bool saved;
    } cases[] = {
        {"a game not yet played", &g2, 0, {}, 1, true},
        {"a final game, No", &g1, 0, {QStringLiteral("Bears 21 @ Lions 17")}, 1, false},
        {"a final game, Yes", &g1, 0, {QStringLiteral("Bears 21 @ Lions 17")}, 0, true},
        {"its first half scored, No", &g1, 1, {QStringLiteral("Bears 10 @ Lions 3 (period 1)")}, 1, false},
        {"the second half not scored", &g1, 2, {}, 1, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const int before = count(QStringLiteral("Wager"));
        CWagers wagers;
        ASSERT_NE(enter(wagers, QStringLiteral("110"), pat, *c.game, c.period), nullptr);
        QStringList asked;
        int confirmations = 0;
        QObject::connect(&wagers, &CWagers::GamesFinished, [&](const QStringList &games, short &cancel) {
            asked << games;
            cancel = c.answer;
        });
        QObject::connect(&wagers, &CWagers::ConfirmWager, [&](short &) { ++confirmations; });
        EXPECT_EQ(wagers.Save(sea, dayText, false, c.period), c.saved) << why(wagers);
        EXPECT_EQ(asked, c.asked);
        EXPECT_EQ(count(QStringLiteral("Wager")), before + (c.saved ? 1 : 0));
        EXPECT_EQ(confirmations, c.saved ? 1 : 0) << "No ends the save before the confirmation";
        if (!c.saved) {
            EXPECT_EQ(wagers.Errors(), QStringList{QStringLiteral("Not saved: ") + c.asked.join(QString())
                                                   + QStringLiteral(" is final.")});
        }
    }

    // A stored wager changed on a final game is asked about again; one saved unchanged is not.
    CWagers stored;
    ASSERT_NE(enter(stored, QStringLiteral("110"), pat, g1), nullptr);
    ASSERT_TRUE(stored.Save(sea, dayText)) << "nobody to ask: saved as before";
    int questions = 0;
    QObject::connect(&stored, &CWagers::GamesFinished, [&](const QStringList &, short &cancel) {
        ++questions;
        cancel = 1;
    });
    EXPECT_TRUE(stored.Save(sea, dayText));
    EXPECT_EQ(questions, 0);
    stored.Item(1)->Fields().Item(QStringLiteral("WagerAmt"))->SetValue(QStringLiteral("120"));
    EXPECT_FALSE(stored.Save(sea, dayText));
    EXPECT_EQ(questions, 1);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM Wager WHERE WagerAmt = ?"),
                     {QVariant::fromValue(*Currency::FromText(QStringLiteral("120")))})
                  .toInt(),
              0);
}

} // namespace

CORBALT_INSTANTIATE_BACKENDS(WagerSaveTest);

} // namespace Corbalt::Testing
