// Grading is a function of the scores, not of the order they come in: if-win, if-action and
// reverse wagers of two and three legs, each leg won, pushed or lost, graded after every save of
// the scores screen in every order of their games (and with a score corrected once) end with the
// result, amounts and balance of the wagers whose games were scored at once; while undecided they
// keep their stake and what they risk.

#include "business/accounts/CCustomBets.h"
#include "business/games/CSchedule.h"
#include "business/games/CSchedules.h"
#include "business/wagerbook/CWagers.h"
#include "business/wagerbook/PaymentLedger.h"
#include "common/Variant.h"
#include "platform/recordset/Recordset.h"
#include "platform/recordset/TransactionGuard.h"
#include "testing/DbFixture.h"
#include "testing/SmallBook.h"
#include "testing/TestSupport.h"

#include <QMap>

#include <algorithm>
#include <array>
#include <optional>
#include <vector>

using namespace Corbalt;
using Corbalt::Testing::Money;
using Corbalt::Testing::Side;
using Corbalt::Testing::SmallBook;

namespace {

// A game of the book's day ends 20 (away) to 23 (home): the away side's legs at +3.5 win, at +3
// push and at +2.5 lose. A wrong first score of 10 to 30 loses all three.
struct Score
{
    int away;
    int home;
};
constexpr Score kFinal{20, 23}, kWrong{10, 30};
const char *const kLine[] = {"+3.5", "+3", "+2.5"}; // won, pushed, lost
const char *const kOutcome[] = {"W", "P", "L"};

// One way of scoring a set's three games: at each save, the games scored and the score each gets.
struct Step
{
    int game; // 0, 1, 2: the set's games in leg order
    Score score;
};
struct Order
{
    const char *name;
    std::vector<std::vector<Step>> saves;
};

std::vector<Order> Orders()
{
    std::vector<Order> orders{{"at once", {{{0, kFinal}, {1, kFinal}, {2, kFinal}}}}};
    std::array<int, 3> games{0, 1, 2};
    static const char *const names[] = {"ABC", "ACB", "BAC", "BCA", "CAB", "CBA"};
    int n = 0;
    do {
        Order plain{names[n], {}};
        for (int g : games)
            plain.saves.push_back({{g, kFinal}});
        orders.push_back(plain);
        // Every other order again with its first game scored wrong, corrected after the last.
        if (n % 2 == 0) {
            Order corrected{plain};
            corrected.name = names[n];
            corrected.saves.front().front().score = kWrong;
            corrected.saves.push_back({{games.front(), kFinal}});
            orders.push_back(corrected);
        }
        ++n;
    } while (std::next_permutation(games.begin(), games.end()));
    return orders;
}

struct Stored
{
    int result = 0;
    Currency wagerAmt, origWagerAmt, payOut, totalPayout, atRisk;
    friend bool operator==(const Stored &, const Stored &) = default;
};

std::ostream &operator<<(std::ostream &os, const Stored &s)
{
    return os << "result " << s.result << ", WagerAmt " << s.wagerAmt.ToString().toStdString() << ", OrigWagerAmt "
              << s.origWagerAmt.ToString().toStdString() << ", PayOut " << s.payOut.ToString().toStdString()
              << ", TotalPayout " << s.totalPayout.ToString().toStdString() << ", at risk "
              << s.atRisk.ToString().toStdString();
}

class GradingOrderTest : public Corbalt::Testing::BackendTest
{
protected:
    Currency money(const QVariant &value)
    {
        if (value.typeId() == qMetaTypeId<Currency>())
            return value.value<Currency>();
        return Currency::FromText(Variant::Text(value)).value_or(Currency());
    }

    // Every wager as stored, with what it risks while pending.
    QMap<int, Stored> readWagers()
    {
        QMap<int, Stored> all;
        Platform::Recordset rs;
        rs.Open(QStringLiteral("SELECT W.WagerID, W.WagerResultID, W.WagerAmt, W.OrigWagerAmt, W.PayOut, W.TotalPayout, "
                               "R.AtRisk FROM Wager W INNER JOIN vWagerAtRisk R ON R.WagerID = W.WagerID"),
                db());
        for (; !rs.IsEOF(); rs.MoveNext())
            all.insert(rs.Value(QStringLiteral("WagerID")).toInt(),
                       {rs.Value(QStringLiteral("WagerResultID")).toInt(), money(rs.Value(QStringLiteral("WagerAmt"))),
                        money(rs.Value(QStringLiteral("OrigWagerAmt"))), money(rs.Value(QStringLiteral("PayOut"))),
                        money(rs.Value(QStringLiteral("TotalPayout"))), money(rs.Value(QStringLiteral("AtRisk")))});
        return all;
    }

    Currency balance(int player)
    {
        // PostgreSQL keeps the view's quoted alias in lower case.
        const QString due = backend() == Platform::Backend::SQLite ? QStringLiteral("Balance Due")
                                                                   : QStringLiteral("balance due");
        Platform::Recordset rs;
        rs.Open(QStringLiteral("SELECT \"%1\" FROM vPlayerBalance WHERE PlayerID = ?").arg(due), db(),
                QVariantList{player});
        return rs.IsEOF() ? Currency() : money(rs.Fields()[0].Value());
    }

    // The scores screen's save of the day's full-game scores, then its grading run; what the run
    // lists for the manager, none when the scores were not saved.
    std::optional<QStringList> saveScoresAndGrade(int season, const QMap<int, Score> &scores)
    {
        const QString day = book->Day().toString(QStringLiteral("M/d/yyyy"));
        CSchedules games;
        games.SetActiveConnection(db());
        games.GetScheduleForDate(season, day, false, 0, false, false);
        for (auto it = scores.cbegin(); it != scores.cend(); ++it) {
            CSchedule *game = games.Item(QString::number(it.key()));
            if (!game) {
                ADD_FAILURE() << "game " << it.key() << " not on the scores board";
                return std::nullopt;
            }
            game->Fields().Item(QStringLiteral("Postponed"))->SetValue(QStringLiteral("0"));
            game->Fields().Item(QStringLiteral("AwayScore"))->SetValue(QString::number(it->away));
            game->Fields().Item(QStringLiteral("HomeScore"))->SetValue(QString::number(it->home));
        }
        if (!games.Save(true, 0)) {
            ADD_FAILURE() << "scores refused: " << games.Errors().join(u';').toStdString();
            return std::nullopt;
        }
        CWagers grading;
        grading.SetActiveConnection(db());
        grading.SetSilent(true);
        grading.UpdateResults(season, day, 0);
        EXPECT_TRUE(grading.GradingErrors().isEmpty()) << grading.GradingErrors().join(u';').toStdString();
        return grading.GradingProblems();
    }

    std::unique_ptr<SmallBook> book;
};

TEST_P(GradingOrderTest, EveryOrderOfScoresGradesAsScoresGivenAtOnce)
{
    using namespace Corbalt::Testing::SmallBookKeys;
    book = std::make_unique<SmallBook>(db());
    const int season = book->DefaultSeason();
    struct Bet
    {
        const char *name;
        int legs;
        int id;
    };
    std::vector<Bet> bets;
    for (int legs : {2, 3}) {
        bets.push_back({"if win", legs, book->CustomBet().IfWin(legs).Add()});
        bets.push_back({"if action", legs, book->CustomBet().IfAction(legs).Add()});
        bets.push_back({"reverse", legs, book->CustomBet().Reverse(legs).Add()});
    }

    // A set of three games and a player for each order; in it, every bet with every outcome of its
    // legs, the legs played in the order of the games.
    const std::vector<Order> orders = Orders();
    struct Set
    {
        int player = 0;
        std::array<int, 3> games{};
        QMap<QString, int> wagers; // by bet and outcomes: "if win 2 WL"
    };
    std::vector<Set> sets(orders.size());
    // The book is written in one go: a commit per wager would be most of the test's time.
    Platform::TransactionGuard building(db());
    for (size_t s = 0; s < orders.size(); ++s) {
        Set &set = sets[s];
        set.player = book->Player().Add();
        for (int &game : set.games) {
            game = book->Game().Season(season).Add();
            book->Line().Game(game).Add();
        }
        for (const Bet &bet : bets) {
            int combinations = 1;
            for (int i = 0; i < bet.legs; ++i)
                combinations *= 3;
            for (int c = 0; c < combinations; ++c) {
                SmallBook::WagerRow wager = book->Wager().Player(set.player).Bet(bet.id).Amount(QStringLiteral("220"));
                QString outcomes;
                for (int leg = 0, rest = c; leg < bet.legs; ++leg, rest /= 3) {
                    wager.Pick(set.games[size_t(leg)]).Spread(Side::Away, QString::fromLatin1(kLine[rest % 3])).Order(leg + 1);
                    outcomes += QString::fromLatin1(kOutcome[rest % 3]);
                }
                set.wagers.insert(QStringLiteral("%1 %2 %3").arg(QString::fromLatin1(bet.name)).arg(bet.legs).arg(outcomes),
                                  wager.Add());
            }
        }
    }
    building.Commit();
    const QMap<int, Stored> taken = readWagers();

    // The saves go step by step, every set's save of that step in the same save of the scores.
    size_t steps = 0;
    for (const Order &order : orders)
        steps = std::max(steps, order.saves.size());
    for (size_t step = 0; step < steps; ++step) {
        QMap<int, Score> scores;
        for (size_t s = 0; s < orders.size(); ++s)
            if (step < orders[s].saves.size())
                for (const Step &scored : orders[s].saves[step])
                    scores.insert(sets[s].games[size_t(scored.game)], scored.score);
        if (!saveScoresAndGrade(season, scores))
            return;
        // An undecided wager keeps its stake and risks what it risked when it was taken.
        const QMap<int, Stored> now = readWagers();
        for (size_t s = 0; s < orders.size(); ++s)
            for (auto it = sets[s].wagers.cbegin(); it != sets[s].wagers.cend(); ++it) {
                const Stored &w = now[it.value()];
                if (w.result != kPending)
                    continue;
                const Stored &first = taken[it.value()];
                EXPECT_TRUE(w.wagerAmt == first.wagerAmt && w.origWagerAmt == first.origWagerAmt
                            && w.atRisk == first.atRisk)
                    << orders[s].name << (orders[s].saves.size() > 3 ? " corrected" : "") << ", after save "
                    << step + 1 << ": " << it.key().toStdString() << " pending with " << w << "; taken with " << first;
            }
    }

    // Whatever the order, each wager ends as its twin scored at once, and each player's balance
    // with it.
    const QMap<int, Stored> graded = readWagers();
    const Set &once = sets.front();
    for (auto it = once.wagers.cbegin(); it != once.wagers.cend(); ++it)
        EXPECT_NE(graded[it.value()].result, kPending) << it.key().toStdString();
    for (size_t s = 1; s < orders.size(); ++s) {
        const std::string order = std::string(orders[s].name) + (orders[s].saves.size() > 3 ? " corrected" : "");
        for (auto it = once.wagers.cbegin(); it != once.wagers.cend(); ++it)
            EXPECT_EQ(graded[sets[s].wagers.value(it.key())], graded[it.value()]) << order << ": " << it.key().toStdString();
        EXPECT_EQ(balance(sets[s].player), balance(once.player)) << order;
    }

    // The chain's figures: an if-win of 220 whose first leg lost owes its stake; whose first leg
    // won and second lost owes the net 20 of its 220; a reverse of two split legs takes 1.2 times.
    const auto expect = [&](const char *wager, int result, const char *amount, const char *original) {
        const Stored &w = graded[once.wagers.value(QString::fromLatin1(wager))];
        EXPECT_EQ(w.result, result) << wager;
        EXPECT_EQ(w.wagerAmt, Money(amount)) << wager;
        EXPECT_EQ(w.origWagerAmt, Money(original)) << wager;
    };
    expect("if win 2 LL", kLost, "220", "220");
    expect("if win 2 WL", kLost, "20", "220");
    expect("if win 2 WW", kWon, "220", "220");
    expect("if win 2 PL", kNoAction, "220", "220");
    expect("if action 2 PL", kLost, "220", "220");
    expect("reverse 2 WL", kLost, "264", "220");
}

// A reverse of 22 lost on both legs owes 48.40 and is paid; a corrected score splits its legs and it
// owes 26.40. What it owes changed, so its payment is treated as a changed payout's: the 48.40
// moves to the player's debit/credit with its row, and the clerk reads why. Losses paid in full
// then leave the book owing the player the 11 it owes him.
TEST_P(GradingOrderTest, ARegradeThatChangesWhatALossOwesMovesItsPayment)
{
    using namespace Corbalt::Testing::SmallBookKeys;
    book = std::make_unique<SmallBook>(db());
    const int season = book->DefaultSeason();
    const int player = book->Player().Add();
    std::array<int, 3> games{};
    for (int &game : games) {
        game = book->Game().Season(season).Add();
        book->Line().Game(game).Add();
    }
    const int reverse = book->Wager()
                            .Player(player)
                            .Bet(book->CustomBet().Reverse(2).Add())
                            .Amount(QStringLiteral("22"))
                            .Pick(games[0])
                            .Spread(Side::Away, QStringLiteral("+2.5"))
                            .Pick(games[1])
                            .Spread(Side::Away, QStringLiteral("+2.5"))
                            .Add();
    const int straight = book->Wager().Player(player).Amount(QStringLiteral("11")).Pick(games[2]).Spread(Side::Away, QStringLiteral("+2.5")).Add();
    EXPECT_EQ(saveScoresAndGrade(season, {{games[0], kFinal}, {games[1], kFinal}, {games[2], kFinal}}), QStringList());
    const auto stored = [&](const char *column, int wager) {
        Platform::Recordset rs;
        rs.Open(QStringLiteral("SELECT %1 FROM Wager WHERE WagerID = ?").arg(QString::fromLatin1(column)), db(),
                QVariantList{wager});
        return rs.Fields()[0].Value();
    };
    EXPECT_EQ(money(stored("WagerAmt", reverse)), Money("48.40"));

    CWagers ledger;
    ledger.SetActiveConnection(db());
    const auto pay = [&](PaymentLedger::Mode mode, const char *amount) {
        PaymentLedger::Input in = ledger.LoadLedger(player);
        in.mode = mode;
        in.amount = Money(amount);
        in.direction = PaymentLedger::Direction::ToManager;
        EXPECT_TRUE(ledger.SaveLedger(player, in.overPayment, PaymentLedger::Compute(in), QDateTime(book->Day(), QTime(22, 0)),
                                      QString(), &in));
    };
    pay(PaymentLedger::Mode::Save, "48.40");
    EXPECT_EQ(money(stored("AmtPaid", reverse)), Money("48.40"));
    EXPECT_EQ(balance(player), Money("-11"));

    // The second game was 24 to 20: the reverse is 2-101, taken at 1.2 times its stake.
    const QStringList listed = saveScoresAndGrade(season, {{games[1], Score{24, 20}}}).value_or(QStringList());
    EXPECT_EQ(stored("WagerResultID", reverse).toInt(), kLost);
    EXPECT_EQ(money(stored("WagerAmt", reverse)), Money("26.40"));
    EXPECT_TRUE(Variant::IsNull(stored("AmtPaid", reverse)));
    EXPECT_EQ(listed, QStringList{QStringLiteral("Wager ID %1: owes now 26.40, was 48.40; the 48.40 paid to the manager "
                                                 "moved to the player's debit/credit.")
                                      .arg(reverse)});
    Platform::Recordset moved;
    moved.Open(QStringLiteral("SELECT PaymentType, Recipient, PaymentAmt, Comment FROM PaymentHistory "
                              "WHERE PlayerID = ? AND PaymentType = 'M'"),
               db(), QVariantList{player});
    ASSERT_FALSE(moved.IsEOF());
    EXPECT_EQ(Variant::Text(moved.Value(QStringLiteral("Recipient"))), "Manager");
    EXPECT_EQ(money(moved.Value(QStringLiteral("PaymentAmt"))), Money("48.40"));
    EXPECT_EQ(Variant::Text(moved.Value(QStringLiteral("Comment"))),
              QStringLiteral("Wager %1 regraded: paid 48.40 moved to debit/credit").arg(reverse));
    EXPECT_EQ(balance(player), Money("11"));

    pay(PaymentLedger::Mode::LossesPaidInFull, "0");
    EXPECT_EQ(money(stored("AmtPaid", reverse)), Money("26.40"));
    EXPECT_EQ(money(stored("AmtPaid", straight)), Money("11"));
    EXPECT_EQ(balance(player), Money("11"));
}

// A parlay taken and paid at 6/1 (150 on 25) whose custom bet is saved at 5/1 is priced again when
// a corrected score grades it again, though its result stays: the run names the payout change and
// the 150.00 paid moves to the player's debit/credit.
TEST_P(GradingOrderTest, NewOddsOfAPaidParlayAreNamedAtItsNextGrading)
{
    book = std::make_unique<SmallBook>(db());
    const int season = book->DefaultSeason();
    const int player = book->Player().Add();
    const int parlay = book->CustomBet().Parlay(3).Add();
    SmallBook::WagerRow taken = book->Wager().Player(player).Bet(parlay).Amount(QStringLiteral("25"));
    QMap<int, Score> scores;
    for (int i = 0; i < 3; ++i) {
        const int game = book->Game().Season(season).Add();
        book->Line().Game(game).Add();
        taken.Pick(game).Spread(Side::Away, QStringLiteral("+3.5"));
        scores.insert(game, kFinal);
    }
    const int wager = taken.Add();
    EXPECT_EQ(saveScoresAndGrade(season, scores), QStringList());
    CWagers ledger;
    ledger.SetActiveConnection(db());
    PaymentLedger::Input in = ledger.LoadLedger(player);
    in.mode = PaymentLedger::Mode::WinsPaidInFull;
    EXPECT_TRUE(ledger.SaveLedger(player, in.overPayment, PaymentLedger::Compute(in), QDateTime(book->Day(), QTime(22, 0)),
                                  QString(), &in));

    CCustomBets bets;
    bets.SetActiveConnection(db());
    ASSERT_TRUE(bets.GetCustomBets(GetDataType(0), 0, parlay));
    bets.Item(1)->Fields().Item(QStringLiteral("Odds"))->SetValue(QStringLiteral("5/1"));
    EXPECT_TRUE(bets.RepricingNotice().startsWith(QStringLiteral("1 wager uses \"3 team parlay\": 1 graded, 1 paid.")))
        << bets.RepricingNotice().toStdString();
    ASSERT_TRUE(bets.Save()) << bets.Errors().join(u';').toStdString();

    scores.first() = Score{21, 23}; // still covered
    EXPECT_EQ(saveScoresAndGrade(season, {{scores.firstKey(), scores.first()}}),
              QStringList{QStringLiteral("Wager ID %1: payout now 125.00, was 150.00; the 150.00 paid to the player "
                                         "moved to the player's debit/credit.")
                              .arg(wager)});
    EXPECT_EQ(balance(player), Money("-25"));
}

} // namespace

CORBALT_INSTANTIATE_BACKENDS(GradingOrderTest);
