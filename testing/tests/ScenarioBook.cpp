/*
 * Builds a small betting book with known results through the business classes, and carries it one
 * day further. Builder runs the steps in order, and the keys each one obtains go into m_book for
 * the later ones: sport and teams before seasons and games, games before lines, lines before
 * wagers, scores before grading. The plans use names such as "g1", "Parlay2" or "Wolves", which
 * are exchanged for stored keys when fields are set. A step that is rejected ends the work with an
 * exception. Build and NextDay fix the clock, so stamps do not depend on the day the tests run.
 */
#include "testing/tests/Scenario.h"

#include "business/accounts/CCustomBet.h"
#include "business/accounts/CCustomBets.h"
#include "business/accounts/CManager.h"
#include "business/accounts/CPlayer.h"
#include "business/accounts/CReverse.h"
#include "business/datacore/CEnum.h"
#include "business/games/CLineOdd.h"
#include "business/games/CLinesOdds.h"
#include "business/games/CPeriodScore.h"
#include "business/games/CPeriodScores.h"
#include "business/games/CSchedule.h"
#include "business/games/CSchedules.h"
#include "business/reference/CSeason.h"
#include "business/reference/CSport.h"
#include "business/reference/CTeam.h"
#include "business/wagerbook/CPick.h"
#include "business/wagerbook/CPicks.h"
#include "business/wagerbook/CWager.h"
#include "business/wagerbook/CWagers.h"
#include "business/wagerbook/PaymentLedger.h"
#include "common/Clock.h"
#include "common/Currency.h"
#include "testing/TestClock.h"
#include "testing/WagerSaveReasons.h"

#include <QDateTime>

#include <stdexcept>
#include <tuple>
#include <utility>

namespace Corbalt::Testing {
namespace {

using Values = QList<std::pair<const char *, QString>>;

// Being noreturn lets callers go straight on with a pointer or result they have just checked. The
// two-argument form of arg fills both places in one pass, so a percent sign and digit inside a
// message stay as they are. Step "Team" with messages a and b reads "Team refused: a; b".
[[noreturn]] void refused(const QString &step, const QStringList &messages)
{
    throw std::runtime_error(QStringLiteral("%1 refused: %2").arg(step, messages.join(QStringLiteral("; "))).toStdString());
}

// The first day gives "12/14/2026", the form passed to the collections and to the GameDate field.
QString dateText(const QDate &date) { return date.toString(QStringLiteral("MM/dd/yyyy")); }
QString id(int key) { return QString::number(key); }

// Writes the values as text, in list order. A name the collection does not know stops the scenario
// at once, so a misspelt field cannot leave a game or wager half filled without notice.
void setFields(CFields &fields, const Values &values, const QString &step)
{
    for (const auto &[name, value] : values) {
        CField *field = fields.Item(QString::fromLatin1(name));
        if (!field)
            refused(step, {QStringLiteral("no field ") + QString::fromLatin1(name)});
        field->SetValue(value);
    }
}

// One game of the scenario: its teams, the full-game line (the home team's spread, the money
// lines and the total, every vig -110) and the first-half line where it has one.
struct GamePlan
{
    // The name under which the game's key is stored in ScenarioBook::games; wagers and scores
    // refer to the game by it.
    const char *name;
    QDate date;
    const char *away;
    const char *home;
    // Seen from the home team, so the away side has the opposite sign: g1 has -3.5 for the Hornets
    // and a wager on the Wolves takes +3.5; g6 has +2.5 for the Rattlers and the Foxes lay -2.5.
    const char *homeSpread;
    const char *moneyLineAway;
    const char *moneyLineHome;
    const char *total;
    const char *halfHomeSpread; // nullptr: no first-half line
    // Read only when halfHomeSpread is set, so the two are given or left out together.
    const char *halfTotal;
};

// Holds the connection, the growing result and the team keys for one run. The constructor decides
// whether it starts from nothing or from a book already built.
class Builder
{
public:
    explicit Builder(const Platform::Connection &connection)
        : m_db(connection)
    {
    }
    // Takes the teams back out of the book, because Wager turns team names into keys through
    // m_teams and the next day creates no teams.
    Builder(const Platform::Connection &connection, const ScenarioBook &book)
        : m_db(connection)
        , m_book(book)
        , m_teams(book.teams)
    {
    }

    ScenarioBook Build(ScenarioStage stage)
    {
        // Every stamp and every "has the game started" test reads this clock: the morning of
        // the first day, before any game.
        FixedClock clock(QDateTime(kScenarioDay1, QTime(9, 0)));
        Manager();
        SportTeamsSeasons();
        // Needs the sport to exist: the teaser stores its key and the reverse bet names it.
        CustomBets();
        ReverseSettings();
        Players();
        Games();
        Lines();
        // Set before the early return, so a board without wagers hands out its team keys too.
        m_book.teams = m_teams;
        if (stage == ScenarioStage::Board)
            return m_book;
        // The wagers are taken on games not yet scored. Grading comes last, because it decides
        // them from the saved scores.
        Wagers();
        Scores();
        Grade();
        return m_book;
    }

private:
    void Manager()
    {
        CManager manager;
        manager.SetActiveConnection(m_db);
        manager.GetManager();
        auto &row = manager.rstData();
        row.SetValue(QStringLiteral("Alias"), QStringLiteral("Boss"));
        row.SetValue(QStringLiteral("FirstName"), QStringLiteral("Max"));
        row.SetValue(QStringLiteral("LastName"), QStringLiteral("Book"));
        row.SetValue(QStringLiteral("CurrencyUnit"), QStringLiteral("Dollar"));
        row.SetValue(QStringLiteral("Balance"), QStringLiteral("10000"));
        row.SetValue(QStringLiteral("ApplyVig"), 1);
        row.SetValue(QStringLiteral("VigAmt"), QStringLiteral("-110"));
        row.SetValue(QStringLiteral("PlayerVigs"), 1);
        row.SetValue(QStringLiteral("ParlayTiesLose"), 0);
        row.SetValue(QStringLiteral("TeaserTiesPush"), 1);
        row.SetValue(QStringLiteral("NoActionTeaser"), 0);
        row.SetValue(QStringLiteral("ConfirmWager"), 0);
        if (!manager.Save())
            refused(QStringLiteral("Manager"), manager.Errors());
        m_book.managerId = manager.rstData().Value(QStringLiteral("ManagerID")).toInt();
    }

    void SportTeamsSeasons()
    {
        CSport sports;
        sports.SetActiveConnection(m_db);
        // With -1 in place of a key, the values set next become a new sport; teams, seasons and
        // players are made the same way.
        sports.GetSports(-1);
        sports.rstData().SetValue(QStringLiteral("Sport"), QStringLiteral("Arena Football"));
        sports.rstData().SetValue(QStringLiteral("BuyPointsPrice"), QStringLiteral("-110"));
        sports.rstData().SetValue(QStringLiteral("MaxBuyPoints"), QStringLiteral("1.5"));
        sports.rstData().SetValue(QStringLiteral("Reverse"), 1);
        if (!sports.Save())
            refused(QStringLiteral("Sport"), sports.Errors());
        m_book.sportId = sports.rstData().Value(QStringLiteral("SportID")).toInt();

        CTeam teams;
        teams.SetActiveConnection(m_db);
        // The first six games bring twelve different teams and the third day's games repeat six of
        // them, so this loop saves twelve.
        for (const GamePlan &plan : kGames) {
            for (const char *name : {plan.away, plan.home}) {
                if (m_teams.contains(QString::fromLatin1(name)))
                    continue; // the third day's games are played by teams of the first two
                // Read again for each team, so that the next save makes a new row and does not
                // rename the team just saved.
                teams.GetTeams(m_book.sportId, -1);
                teams.rstData().SetValue(QStringLiteral("Team"), QString::fromLatin1(name));
                if (!teams.Save())
                    refused(QStringLiteral("Team"), teams.Errors());
                m_teams[QString::fromLatin1(name)] = teams.rstData().Value(QStringLiteral("TeamID")).toInt();
            }
        }

        teams.GetTeams(m_book.sportId, -1);
        // The Sharks play no game, so the loop above does not reach them; they are the team of the
        // second proposition.
        teams.rstData().SetValue(QStringLiteral("Team"), QStringLiteral("Sharks"));
        if (!teams.Save())
            refused(QStringLiteral("Team"), teams.Errors());
        m_teams[QStringLiteral("Sharks")] = teams.rstData().Value(QStringLiteral("TeamID")).toInt();

        // Bet style 3 is used for the season of dated games and 4 for the season of propositions.
        // Both belong to the one sport, under different years.
        m_book.seasonId = Season(2026, 3, true);
        m_book.futuresSeasonId = Season(2027, 4, false);
    }

    int Season(int year, int betStyle, bool halves)
    {
        CSeason seasons;
        seasons.SetActiveConnection(m_db);
        seasons.GetSeasons(-1);
        auto &row = seasons.rstData();
        row.SetValue(QStringLiteral("Year"), year);
        row.SetValue(QStringLiteral("SportID"), m_book.sportId);
        row.SetValue(QStringLiteral("BetStyleID"), betStyle);
        // Two periods give the season its halves, and the lines and scores of period 1 rely on
        // them. The futures season leaves these fields untouched.
        if (halves) {
            row.SetValue(QStringLiteral("PeriodWagering"), 1);
            row.SetValue(QStringLiteral("Periods"), 2);
            row.SetValue(QStringLiteral("PeriodTypeID"), 1);
        }
        if (!seasons.Save())
            refused(QStringLiteral("Season"), seasons.Errors());
        return seasons.rstData().Value(QStringLiteral("SeasonID")).toInt();
    }

    void CustomBets()
    {
        CCustomBets bets;
        bets.SetActiveConnection(m_db);
        // The first read of an empty table writes the fixed "Straight Wager" and "Future" rows.
        bets.GetCustomBets(static_cast<GetDataType>(0), 0, 0);
        struct Plan
        {
            const char *name;
            GetDataType kind;
            Values fields;
        };
        // Points has two uses here. For the teaser it is the points given, so 6 moves a line of
        // -2.5 to +3.5. For the round robin it is the size of the parlays: 3 teams by 2 make the
        // three parlays AB, AC and BC.
        const Plan plans[] = {
            {"Parlay2", Parlay, {{"Teams", "2"}, {"Odds", "13/5"}}},
            {"Parlay3", Parlay, {{"Teams", "3"}, {"Odds", "6/1"}}},
            {"Teaser", Teaser, {{"Teams", "2"}, {"Points", "6"}, {"SportID", id(m_book.sportId)}, {"Odds", "-110"}}},
            {"RoundRobin", RoundRobin, {{"Teams", "3"}, {"Points", "2"}}},
            {"Reverse", Reverse, {{"Teams", "2"}}},
            {"IfWin", IfWinWager, {{"Teams", "2"}}},
            {"IfAction", IfActionWager, {{"Teams", "2"}}},
        };
        for (const Plan &plan : plans) {
            // One bet to a save: after Clear and AddNew the new bet is the sole item, so Item(1)
            // below is the one whose key is stored under the plan's name.
            bets.Clear();
            bets.AddNew(plan.kind);
            CCustomBet *bet = bets.Item(bets.Count());
            setFields(bet->Fields(), plan.fields, QString::fromLatin1(plan.name));
            // A reverse carries the book's reverse settings: the sports and bet styles that take
            // reverses (spreads and totals here, not money lines).
            if (plan.kind == Reverse) {
                // The sport is given by name, so this text must match the one saved in
                // SportTeamsSeasons.
                bet->SetReverseSports({QStringLiteral("Arena Football")});
                bet->SetReverseBetStyles({QStringLiteral("Point Spread"), QStringLiteral("Total Points (O/U)")});
            }
            if (!bets.Save()) {
                // The reason for a rejected save may be on the collection or on the bet, so both
                // lists go into the exception.
                QStringList all = bets.Errors();
                for (auto &bet : bets)
                    all << bet->Errors();
                refused(QString::fromLatin1(plan.name), all);
            }
            m_book.customBets[QString::fromLatin1(plan.name)] = bets.Item(1)->Text(QStringLiteral("CustomBetID")).toInt();
        }
        // A new read brings in the two fixed rows, which no plan created. They are recognised by
        // their type text and stored under the short names the wagers use.
        bets.Clear();
        bets.GetCustomBets(static_cast<GetDataType>(0), 0, 0);
        for (auto &bet : bets) {
            const QString type = bet->Text(QStringLiteral("Bet Type"));
            if (type == QLatin1String("Straight Wager"))
                m_book.customBets[QStringLiteral("Straight")] = bet->Text(QStringLiteral("CustomBetID")).toInt();
            else if (type == QLatin1String("Future"))
                m_book.customBets[QStringLiteral("Future")] = bet->Text(QStringLiteral("CustomBetID")).toInt();
        }
    }

    // The manager pays 2.5 times the amount (not the installed 2) for a two-team reverse with one
    // side won and one pushed.
    void ReverseSettings()
    {
        CReverse reverse;
        reverse.SetActiveConnection(m_db);
        reverse.TakeReadMark(); // as the reverse settings read the odds they save
        if (!reverse.GetReverseOdds())
            refused(QStringLiteral("Reverse odds"), {QStringLiteral("none installed")});
        auto &rows = reverse.rstData();
        // Two columns name a setting, and both must match before the value is replaced; trimming
        // takes off padding around the stored text. Other rows keep the odds they were read with.
        for (rows.MoveFirst(); !rows.IsEOF(); rows.MoveNext()) {
            if (rows.Value(QStringLiteral("Category")).toString().trimmed() == QLatin1String("2-110")
                && rows.Value(QStringLiteral("SubCategory")).toString().trimmed() == QLatin1String("Pay"))
                rows.SetValue(QStringLiteral("SetupValue"), QStringLiteral("2.5"));
        }
        if (!reverse.SaveReverseOdds())
            refused(QStringLiteral("Reverse odds"), reverse.Errors());
    }

    // Fields that a caller leaves out are not touched and keep what the new row starts with, as
    // the parlay vig does for Abe and Cy.
    int Player(const Values &values)
    {
        CPlayer players;
        players.SetActiveConnection(m_db);
        players.GetPlayers(-1);
        for (const auto &[name, value] : values)
            players.rstData().SetValue(QString::fromLatin1(name), value);
        if (!players.Save())
            refused(QStringLiteral("Player"), players.Errors());
        return players.rstData().Value(QStringLiteral("PlayerID")).toInt();
    }

    void Players()
    {
        // Abe: a large credit line. Bea: her own parlay vig. Cy: a small credit line.
        m_book.abe = Player({{"Alias", "Abe"}, {"FirstName", "Abe"}, {"CreditLimit", "5000"}, {"WagerLimit", "1000"}});
        m_book.bea = Player({{"Alias", "Bea"}, {"FirstName", "Bea"}, {"CreditLimit", "2000"}, {"WagerLimit", "500"},
                             {"ParlayVig", "-120"}});
        // Small stakes are enough to reach this limit: Cy has 70 at risk when the first refusal
        // comes, and the full 100 after the third day's wagers.
        m_book.cy = Player({{"Alias", "Cy"}, {"FirstName", "Cy"}, {"CreditLimit", "100"}, {"WagerLimit", "100"}});
    }

    void Games()
    {
        CSchedules games;
        games.SetActiveConnection(m_db);
        for (const GamePlan &plan : kGames) {
            // One game to a save, so that Item(1) is the game the key belongs to.
            games.Clear();
            games.AddNew(m_book.seasonId);
            CSchedule *game = games.Item(1);
            // The start at 7:30 PM lies after the 9:00 clock, so the day's games are still open
            // when wagers are taken. The third day's games are stored now as well, though they get
            // no scores.
            setFields(game->Fields(),
                      {{"AwayTeamID", id(m_teams[QString::fromLatin1(plan.away)])},
                       {"HomeTeamID", id(m_teams[QString::fromLatin1(plan.home)])},
                       {"GameDate", dateText(plan.date)},
                       {"GameTime", QStringLiteral("07:30 PM")}},
                      QStringLiteral("Game"));
            // The first argument is false where the schedule itself is saved and true where scores
            // or a winner are.
            if (!games.Save(false, 0))
                refused(QStringLiteral("Game"), games.Errors() + game->Errors());
            m_book.games[QString::fromLatin1(plan.name)] = games.Item(1)->Text(QStringLiteral("ScheduleID")).toInt();
        }
        // Two propositions of the futures season: who takes the title.
        for (const auto &[name, team, odds] : {std::tuple{"f1", "Rattlers", "5/2"}, std::tuple{"f2", "Sharks", "7/1"}}) {
            // A proposition fills the away team alone and carries its odds on the game; Lines
            // later checks that this save produced a line from them.
            games.Clear();
            games.AddNew(m_book.futuresSeasonId);
            CSchedule *game = games.Item(1);
            setFields(game->Fields(),
                      {{"AwayTeamID", id(m_teams[QString::fromLatin1(team)])},
                       {"GameDate", dateText(kScenarioDay1)},
                       {"Odds", QString::fromLatin1(odds)}},
                      QStringLiteral("Proposition"));
            if (!games.Save(false, 0))
                refused(QStringLiteral("Proposition"), games.Errors() + game->Errors());
            m_book.games[QString::fromLatin1(name)] = games.Item(1)->Text(QStringLiteral("ScheduleID")).toInt();
        }
    }

    void Lines()
    {
        for (const QDate &date : {kScenarioDay1, kScenarioDay2, kScenarioDay3}) {
            for (qint16 period : {qint16(0), qint16(1)}) {
                // Three dates by two periods give six boards, each read into a new collection.
                // Four of them are saved: the full games of the three days and the first half of
                // day one.
                CLinesOdds board;
                board.SetActiveConnection(m_db);
                board.GetLinesOdds(m_book.seasonId, dateText(date), false, QDateTime(), period, false, false, 0, 0, false);
                // Stays false when no line was given a value, as for the first halves of days two
                // and three, and such a board is not saved.
                bool any = false;
                for (auto &line : board) {
                    // The board knows games by key, so the plan is found through the stored keys;
                    // a game without a plan is left as it is.
                    const GamePlan *plan = PlanOf(line->Text(QStringLiteral("ScheduleID")).toInt());
                    if (!plan)
                        continue;
                    if (period == 0) {
                        setFields(line->Fields(),
                                  {{"Line", QString::fromLatin1(plan->homeSpread)},
                                   {"MoneyLineAway", QString::fromLatin1(plan->moneyLineAway)},
                                   {"MoneyLineHome", QString::fromLatin1(plan->moneyLineHome)},
                                   {"OverUnder", QString::fromLatin1(plan->total)}},
                                  QStringLiteral("Line"));
                        any = true;
                    } else if (plan->halfHomeSpread) {
                        // g1 is the one game with a first-half line, made up of a spread and a
                        // total without money lines.
                        setFields(line->Fields(),
                                  {{"Line", QString::fromLatin1(plan->halfHomeSpread)},
                                   {"OverUnder", QString::fromLatin1(plan->halfTotal)}},
                                  QStringLiteral("Half line"));
                        any = true;
                    }
                }
                if (any && !board.Save(false)) {
                    QStringList all = board.Errors();
                    for (auto &line : board)
                        all << line->Errors();
                    refused(QStringLiteral("Lines"), all);
                }
            }
        }
        // The schedule's save gave each proposition its line at its odds: the futures board shows
        // them stored, with nothing to save.
        CLinesOdds board;
        board.SetActiveConnection(m_db);
        board.GetLinesOdds(m_book.futuresSeasonId, dateText(kScenarioDay1), false, QDateTime(), 0, false, false, 0, 0,
                           false);
        QStringList missing;
        for (auto &line : board) {
            const int scheduleId = line->Text(QStringLiteral("ScheduleID")).toInt();
            // There are two propositions, so one that is not f1 is expected to carry the odds of
            // f2.
            const QString odds = scheduleId == m_book.games.value(QStringLiteral("f1")) ? QStringLiteral("5/2")
                                                                                        : QStringLiteral("7/1");
            // A key above 0 shows that the line is stored and not just an unsaved row of the
            // board.
            if (line->Text(QStringLiteral("LinesOddsID")).toInt() <= 0 || line->Text(QStringLiteral("Line")) != odds)
                missing << QStringLiteral("proposition %1 has no line at %2").arg(scheduleId).arg(odds);
        }
        // The count is checked as well, because an empty board would leave the list of missing
        // lines empty too.
        if (board.Count() != 2 || !missing.isEmpty())
            refused(QStringLiteral("Futures lines"), missing);
    }

    // Works once Games has stored the keys. The pointer leads into the static table, so it stays
    // valid after the call; null means that the game is not in the table.
    const GamePlan *PlanOf(int scheduleId) const
    {
        for (const GamePlan &plan : kGames) {
            if (m_book.games.value(QString::fromLatin1(plan.name)) == scheduleId)
                return &plan;
        }
        return nullptr;
    }

    // ---- Wagers --------------------------------------------------------------------------------

    struct PickPlan
    {
        const char *game;
        Values fields;
    };

    // A new wager on the board of the season and date, its picks chosen as the clerk clicks them,
    // saved. Returns the stored key; a refusal is thrown, or with refusal given written there.
    int Wager(const QString &name, int seasonId, const QDate &date, qint16 period, int playerId, const QString &bet,
              const QString &amount, const QList<PickPlan> &picks, QString *refusal = nullptr)
    {
        // A new collection for each wager, so that SaveOutcomes speaks of this one alone.
        CWagers wagers;
        wagers.SetActiveConnection(m_db);
        wagers.SetSilent(true);
        // The new wager comes with picks for the games on the board of this season, date and
        // period, which is why the loop below searches for a pick instead of adding one.
        if (!wagers.AddNew(seasonId, dateText(date), period))
            refused(name, {QStringLiteral("no new wager")});
        CWager *wager = wagers.Item(1);
        const int customBet = m_book.customBets.value(bet);
        setFields(wager->Fields(), {{"PlayerID", id(playerId)}, {"CustomBetID", id(customBet)}, {"WagerAmt", amount}}, name);
        wager->SetCustomBetID(customBet);
        for (const PickPlan &plan : picks) {
            const int scheduleId = m_book.games.value(QString::fromLatin1(plan.game));
            CPick *chosen = nullptr;
            for (auto &pick : wager->Picks()) {
                if (pick->Number(QStringLiteral("ScheduleID")) == scheduleId) {
                    chosen = pick.get();
                    break;
                }
            }
            // Happens when the game is not on this board, for example because it is played on
            // another date.
            if (!chosen)
                refused(name, {QStringLiteral("no pick on the board for ") + QString::fromLatin1(plan.game)});
            Values fields;
            // "Hornets" becomes its key as text, while "-3.5" or "1" is no team name and passes
            // through unchanged.
            for (const auto &[field, value] : plan.fields) {
                // Team names stand for their keys.
                const QString text = m_teams.contains(value) ? id(m_teams.value(value)) : value;
                fields.append({field, text});
            }
            setFields(chosen->Fields(), fields, name);
        }
        const bool saved = wagers.Save({.seasonID = seasonId, .dateOrWeek = dateText(date), .period = period});
        // A caller that expects a refusal gets the text and no exception. Empty text means that
        // the wager was taken. The return comes before the key is recorded, so m_book.wagers gets
        // no entry on this path.
        if (refusal) {
            *refusal = saved ? QString() : Why(wagers);
            return 0;
        }
        // A true result from Save is not enough: there must be exactly one outcome, and it must be
        // Saved, before its key is used.
        if (!saved || wagers.SaveOutcomes().size() != 1 || wagers.SaveOutcomes().first().kind != CWagers::SaveOutcome::Saved)
            refused(name, {Why(wagers)});
        const int stored = wagers.SaveOutcomes().first().wagerID;
        m_book.wagers[name] = stored;
        return stored;
    }

    static QString Why(CWagers &wagers) { return WagerSaveReasons(wagers); }

    void Wagers()
    {
        // A stake of 110 at -110 wins 100, which keeps the balances easy to check by hand.
        // SpreadStraight wins, as the Hornets lay 3.5 and finish 24 to 20.
        const int season = m_book.seasonId;
        // Straights, one part each, at the line's own vig.
        Wager(QStringLiteral("SpreadStraight"), season, kScenarioDay1, 0, m_book.abe, QStringLiteral("Straight"),
              QStringLiteral("110"), {{"g1", {{"LineTeamID", "Hornets"}, {"Line", "-3.5"}, {"LineVigAmt", "-110"}}}});
        // OverUnderID 1 is the over and 2 the under. The total of g1 is 20 + 24 = 44, below 45.5,
        // so this wager loses its 110.
        Wager(QStringLiteral("TotalStraight"), season, kScenarioDay1, 0, m_book.abe, QStringLiteral("Straight"),
              QStringLiteral("110"), {{"g1", {{"OverUnderID", "1"}, {"OUAmt", "45.5"}, {"OUVigAmt", "-110"}}}});
        // g3 ends 24 to 24, so the money line has no winner and the wager neither wins nor loses.
        Wager(QStringLiteral("MoneyLineStraight"), season, kScenarioDay1, 0, m_book.abe, QStringLiteral("Straight"),
              QStringLiteral("100"), {{"g3", {{"MoneyLineTeamID", "Comets"}, {"MoneyLine", "+150"}}}});
        // The Dragons finish 3 ahead, a push at -3; the half point bought makes the line -2.5 and
        // the wager a win. IfWin below takes the same side without buying and pushes.
        Wager(QStringLiteral("BoughtPoints"), season, kScenarioDay1, 0, m_book.bea, QStringLiteral("Straight"),
              QStringLiteral("120"),
              {{"g2", {{"LineTeamID", "Dragons"}, {"Line", "-3"}, {"LineVigAmt", "-110"}, {"LineBuyPoints", "0.5"},
                       {"LineBuyPointsPrice", "-110"}}}});
        // Period 1 opens the first-half board, where the Hornets lay 1.5. The Wolves lead 10 to 7
        // at the half, so 55 wins 50 even though they lose the game.
        Wager(QStringLiteral("FirstHalf"), season, kScenarioDay1, 1, m_book.abe, QStringLiteral("Straight"),
              QStringLiteral("55"), {{"g1", {{"LineTeamID", "Wolves"}, {"Line", "+1.5"}, {"LineVigAmt", "-110"}}}});
        // Multi-part wagers.
        Wager(QStringLiteral("Parlay"), season, kScenarioDay2, 0, m_book.bea, QStringLiteral("Parlay2"),
              QStringLiteral("100"),
              {{"g5", {{"LineTeamID", "Eagles"}, {"Line", "+6.5"}, {"LineVigAmt", "-110"}}},
               {"g6", {{"LineTeamID", "Foxes"}, {"Line", "-2.5"}, {"LineVigAmt", "-110"}}}});
        // The lines are entered as they stand on the board, and the six points come from the
        // custom bet. Herons -6.5 plays as -0.5 and Foxes -2.5 as +3.5; with the first scores both
        // cover.
        Wager(QStringLiteral("Teaser"), season, kScenarioDay2, 0, m_book.abe, QStringLiteral("Teaser"),
              QStringLiteral("110"),
              {{"g5", {{"LineTeamID", "Herons"}, {"Line", "-6.5"}, {"LineVigAmt", "-110"}}},
               {"g6", {{"LineTeamID", "Foxes"}, {"Line", "-2.5"}, {"LineVigAmt", "-110"}}}});
        // The 10 is staked on each of three two-team parlays. The Wolves at +3.5 lose by 4, the
        // under 41 wins with 37 points and the Comets at +7 win with a tie. Two parlays lose 20
        // and the third pays 26 at 13/5, which leaves Cy 6 ahead.
        Wager(QStringLiteral("RoundRobin"), season, kScenarioDay1, 0, m_book.cy, QStringLiteral("RoundRobin"),
              QStringLiteral("10"),
              {{"g1", {{"LineTeamID", "Wolves"}, {"Line", "+3.5"}, {"LineVigAmt", "-110"}}},
               {"g2", {{"OverUnderID", "2"}, {"OUAmt", "41"}, {"OUVigAmt", "-110"}}},
               {"g3", {{"LineTeamID", "Comets"}, {"Line", "+7"}, {"LineVigAmt", "-110"}}}});
        // LineOrder says which pick is settled first, and the second counts only if the first
        // wins. The Hornets win and the Dragons push, so what remains is the 100 of the first
        // pick.
        Wager(QStringLiteral("IfWin"), season, kScenarioDay1, 0, m_book.bea, QStringLiteral("IfWin"),
              QStringLiteral("110"),
              {{"g1", {{"LineTeamID", "Hornets"}, {"Line", "-3.5"}, {"LineVigAmt", "-110"}, {"LineOrder", "1"}}},
               {"g2", {{"LineTeamID", "Dragons"}, {"Line", "-3"}, {"LineVigAmt", "-110"}, {"LineOrder", "2"}}}});
        // With if-action the second pick also stands when the first has no action, as here where
        // g4 is postponed. The 48 points of g3 go over 47.5 and win 100. The order is held in
        // OUOrder for a total and in LineOrder for a spread.
        Wager(QStringLiteral("IfAction"), season, kScenarioDay1, 0, m_book.abe, QStringLiteral("IfAction"),
              QStringLiteral("110"),
              {{"g4", {{"LineTeamID", "Geckos"}, {"Line", "+1"}, {"LineVigAmt", "-110"}, {"LineOrder", "1"}}},
               {"g3", {{"OverUnderID", "1"}, {"OUAmt", "47.5"}, {"OUVigAmt", "-110"}, {"OUOrder", "2"}}}});
        // The Hornets cover 3.5 with a lead of 4 and the Bison push, losing by exactly 3. That is
        // the case whose pay ReverseSettings changed, so the 100 brings 250 and not 200.
        Wager(QStringLiteral("Reverse"), season, kScenarioDay1, 0, m_book.abe, QStringLiteral("Reverse"),
              QStringLiteral("100"),
              {{"g1", {{"LineTeamID", "Hornets"}, {"Line", "-3.5"}, {"LineVigAmt", "-110"}}},
               {"g2", {{"LineTeamID", "Bison"}, {"Line", "+3"}, {"LineVigAmt", "-110"}}}});
        // A proposition's odds go into the Line field. Scores marks the Rattlers as winner, so 40
        // at 5/2 brings 100.
        Wager(QStringLiteral("Future"), m_book.futuresSeasonId, kScenarioDay1, 0, m_book.cy, QStringLiteral("Future"),
              QStringLiteral("40"), {{"f1", {{"LineTeamID", "Rattlers"}, {"Line", "5/2"}}}});
        // Cy has 100 of credit and 70 at risk (the round robin's three parlays of 10 and the
        // future's 40): 40 more is refused, and nothing is written.
        Wager(QStringLiteral("Refused"), season, kScenarioDay2, 0, m_book.cy, QStringLiteral("Straight"),
              QStringLiteral("40"), {{"g5", {{"LineTeamID", "Herons"}, {"Line", "-6.5"}, {"LineVigAmt", "-110"}}}},
              &m_book.refusal);
    }

    // ---- Scores and grading --------------------------------------------------------------------

    struct Score
    {
        // Scores are held as text, so a postponed game can leave them empty.
        const char *game;
        const char *away;
        const char *home;
        bool postponed;
    };

    void Scores()
    {
        // Full games: g1 home by 4, g2 home by 3 (the spread of 3 pushes), g3 level, g4 not
        // played, g5 home by 18, g6 away by 17.
        const Score full[] = {{"g1", "20", "24", false}, {"g2", "17", "20", false}, {"g3", "24", "24", false},
                              {"g4", "", "", true},       {"g5", "10", "28", false}, {"g6", "31", "14", false}};
        // Halves: only g1's first half carries a wager; every game gets its half all the same.
        const Score half[] = {{"g1", "10", "7", false}, {"g2", "7", "10", false}, {"g3", "14", "14", false},
                              {"g4", "", "", true},     {"g5", "3", "14", false}, {"g6", "17", "7", false}};
        // Both lists are passed for both dates, which makes four saves; full games and halves are
        // saved apart because each save is for one period.
        for (const QDate &date : {kScenarioDay1, kScenarioDay2}) {
            SaveScores(date, 0, full);
            SaveScores(date, 1, half);
        }
        // The futures season's event: the Rattlers take the title.
        CSchedules futures;
        futures.SetActiveConnection(m_db);
        futures.GetScheduleForDate(m_book.futuresSeasonId, dateText(kScenarioDay1), false, 0, false, false);
        // Marks f1 alone; f2 is saved without a mark.
        setFields(futures.Item(id(m_book.games.value(QStringLiteral("f1"))))->Fields(), {{"PropWinner", "1"}},
                  QStringLiteral("Winner"));
        if (!futures.Save(true, 0))
            refused(QStringLiteral("Winner"), futures.Errors());
    }

    // The scores screen's save of one date and period; games of other dates are passed over.
    template <std::size_t N>
    void SaveScores(const QDate &date, qint16 period, const Score (&scores)[N])
    {
        // Taking the array by reference lets N follow from the argument: six scores when the book
        // is built, one when g6 is corrected.
        CSchedules games;
        games.SetActiveConnection(m_db);
        games.GetScheduleForDate(m_book.seasonId, dateText(date), false, period, false, false);
        for (const Score &score : scores) {
            const int scheduleId = m_book.games.value(QString::fromLatin1(score.game));
            CSchedule *game = games.Item(id(scheduleId));
            if (!game)
                continue; // a game of the other day
            // Postponed is written as "0" too, so a score entered later also clears an earlier
            // postponement.
            const Values values{{"Postponed", score.postponed ? QStringLiteral("1") : QStringLiteral("0")},
                                {"AwayScore", QString::fromLatin1(score.away)},
                                {"HomeScore", QString::fromLatin1(score.home)}};
            if (period == 0) {
                setFields(game->Fields(), values, QStringLiteral("Scores"));
            } else {
                // Full-game scores are fields of the game itself, while those of the first half
                // are in a collection of their own under the key "1".
                CPeriodScore *halfScores = game->PeriodScores().Item(QStringLiteral("1"));
                if (!halfScores)
                    refused(QStringLiteral("Half scores"), {QStringLiteral("no first half")});
                setFields(halfScores->Fields(), values, QStringLiteral("Half scores"));
            }
        }
        if (!games.Save(true, period)) {
            QStringList all = games.Errors();
            for (auto &game : games)
                all << game->Errors() << game->PeriodScores().Errors();
            refused(QStringLiteral("Scores"), all);
        }
    }

    // As the scores screen does after each save: a new collection per run.
    void GradeRun(int season, const QDate &date, qint16 period)
    {
        CWagers grading;
        grading.SetActiveConnection(m_db);
        grading.SetSilent(true);
        // Each run of the scenario has wagers to grade.
        if (!grading.UpdateResults(season, dateText(date), period))
            refused(QStringLiteral("Grading"), {QStringLiteral("no wager selected on ") + dateText(date)});
        // The check above fails when the run finds nothing to grade; this one fails when the run
        // reports a problem with what it did find.
        if (!grading.GradingErrors().isEmpty())
            refused(QStringLiteral("Grading"), grading.GradingErrors());
    }

    void Grade()
    {
        // One run for each board that has wagers. The first half of day two has none, and a run on
        // it would be refused as empty.
        GradeRun(m_book.seasonId, kScenarioDay1, 0);
        GradeRun(m_book.seasonId, kScenarioDay1, 1);
        GradeRun(m_book.seasonId, kScenarioDay2, 0);
        GradeRun(m_book.futuresSeasonId, kScenarioDay1, 0);
    }

public:
    // ---- The next day --------------------------------------------------------------------------

    void NextDay()
    {
        {
            // The evening of the second day: Abe and Cy are paid the 490 and 106 owed them, Bea's
            // wins and losses are set paid in full.
            FixedClock evening(QDateTime(kScenarioDay2, QTime(23, 0)));
            Pay(m_book.abe, PaymentLedger::Mode::Save, "490", PaymentLedger::Direction::ToPlayer);
            Pay(m_book.bea, PaymentLedger::Mode::WinsPaidInFull);
            Pay(m_book.bea, PaymentLedger::Mode::LossesPaidInFull);
            // The round robin's 6 and the future's 100. Once they are paid, Cy's balance is level
            // and his credit of 100 is whole for the third day.
            Pay(m_book.cy, PaymentLedger::Mode::Save, "106", PaymentLedger::Direction::ToPlayer);
        }
        // The evening clock ended with its block before this one starts. At 9:00 the third day's
        // games are still ahead, so wagers on them can be taken.
        FixedClock morning(QDateTime(kScenarioDay3, QTime(9, 0)));
        // g6 was Rattlers 21, Foxes 14: Abe's teaser (Foxes +3.5) is lost after he was paid it.
        const Score corrected[] = {{"g6", "14", "21", false}};
        SaveScores(kScenarioDay2, 0, corrected);
        // Grades the day a second time, so the run has to take wagers that are already decided.
        // The teaser goes from +100 to -110, and that difference is the 210 Abe pays next. Bea's
        // parlay does not change, as it was already lost with the Eagles.
        GradeRun(m_book.seasonId, kScenarioDay2, 0);
        Pay(m_book.abe, PaymentLedger::Mode::Save, "210", PaymentLedger::Direction::ToManager);

        const int season = m_book.seasonId;
        const QList<PickPlan> roundRobin = {{"g7", {{"LineTeamID", "Wolves"}, {"Line", "-3"}, {"LineVigAmt", "-110"}}},
                                            {"g8", {{"LineTeamID", "Bison"}, {"Line", "-2.5"}, {"LineVigAmt", "-110"}}},
                                            {"g9", {{"LineTeamID", "Comets"}, {"Line", "-1"}, {"LineVigAmt", "-110"}}}};
        // Takes 40 of Cy's 100 and leaves 60. Three parlays at 21 come to 63 and are refused; at
        // 20 they come to 60 and just fit.
        Wager(QStringLiteral("CyStraight"), season, kScenarioDay3, 0, m_book.cy, QStringLiteral("Straight"),
              QStringLiteral("40"), {{"g8", {{"LineTeamID", "Bison"}, {"Line", "-2.5"}, {"LineVigAmt", "-110"}}}});
        Wager(QStringLiteral("RoundRobin3"), season, kScenarioDay3, 0, m_book.cy, QStringLiteral("RoundRobin"),
              QStringLiteral("21"), roundRobin, &m_book.roundRobinRefusal);
        Wager(QStringLiteral("RoundRobinNearLimit"), season, kScenarioDay3, 0, m_book.cy, QStringLiteral("RoundRobin"),
              QStringLiteral("20"), roundRobin);
        // NextDay ends without scoring g7, so this wager and the next stay open.
        Wager(QStringLiteral("PendingSpread"), season, kScenarioDay3, 0, m_book.bea, QStringLiteral("Straight"),
              QStringLiteral("110"), {{"g7", {{"LineTeamID", "Wolves"}, {"Line", "-3"}, {"LineVigAmt", "-110"}}}});
        Wager(QStringLiteral("PendingMoneyLine"), season, kScenarioDay3, 0, m_book.abe, QStringLiteral("Straight"),
              QStringLiteral("100"), {{"g7", {{"MoneyLineTeamID", "Hornets"}, {"MoneyLine", "+150"}}}});
    }

    // Includes the wagers and the refusal added by NextDay. It is a reference into the builder, so
    // the caller has to copy it while the builder lives.
    const ScenarioBook &Book() const { return m_book; }

private:
    // The payouts screen's payment of a player: his open wagers and debit/credit read, the
    // ledger's rows written. amount is the typed payment (Save only).
    void Pay(int playerId, PaymentLedger::Mode mode, const char *amount = nullptr,
             PaymentLedger::Direction direction = PaymentLedger::Direction::None)
    {
        CWagers wagers;
        wagers.SetActiveConnection(m_db);
        PaymentLedger::Input input = wagers.LoadLedger(playerId);
        input.mode = mode;
        input.direction = direction;
        // The paid-in-full modes come without an amount and leave the loaded value alone. Text
        // that cannot be read as money falls back to a default Currency.
        if (amount)
            input.amount = Currency::FromText(QString::fromLatin1(amount)).value_or(Currency());
        const PaymentLedger::Result writes = PaymentLedger::Compute(input);
        // Checked before SaveLedger, so a refused payment writes no rows.
        if (!writes.refusal.isEmpty())
            refused(QStringLiteral("Payment"), {writes.refusal});
        // Clock::Now reads the fixed clock, so payments are stamped 23:00 of day two or 9:00 of
        // day three.
        if (!wagers.SaveLedger(playerId, input.overPayment, writes, Clock::Now(), QString()))
            refused(QStringLiteral("Payment"), wagers.Errors());
    }

    // The size is spelled out because the loops in the member functions need it, while the values
    // follow after the class.
    static const GamePlan kGames[9];

    Platform::Connection m_db;
    ScenarioBook m_book;
    // Filled while the teams are being made and copied into m_book.teams when the board is
    // complete; Wager and Games look names up here.
    QMap<QString, int> m_teams;
};

// Every line at -110 both ways.
const GamePlan Builder::kGames[9] = {
    {"g1", kScenarioDay1, "Wolves", "Hornets", "-3.5", "+150", "-170", "45.5", "-1.5", "21.5"},
    {"g2", kScenarioDay1, "Bison", "Dragons", "-3", "+130", "-150", "41", nullptr, nullptr},
    {"g3", kScenarioDay1, "Comets", "Pumas", "-7", "+150", "-170", "47.5", nullptr, nullptr},
    {"g4", kScenarioDay1, "Geckos", "Ravens", "-1", "-105", "-115", "50", nullptr, nullptr},
    {"g5", kScenarioDay2, "Eagles", "Herons", "-6.5", "+200", "-240", "44", nullptr, nullptr},
    {"g6", kScenarioDay2, "Foxes", "Rattlers", "+2.5", "-130", "+110", "50.5", nullptr, nullptr},
    // The third day's, left unplayed: the pending wagers of the next day.
    {"g7", kScenarioDay3, "Hornets", "Wolves", "-3", "+150", "-170", "44", nullptr, nullptr},
    {"g8", kScenarioDay3, "Dragons", "Bison", "-2.5", "+120", "-140", "40", nullptr, nullptr},
    {"g9", kScenarioDay3, "Pumas", "Comets", "-1", "-105", "-115", "48", nullptr, nullptr},
};

} // namespace

void PlayScenarioNextDay(const Platform::Connection &connection, ScenarioBook &book)
{
    Builder builder(connection, book);
    builder.NextDay();
    // Reached only when the whole day went through. If a step throws, the caller's book keeps its
    // old contents, while rows saved by earlier steps are not undone here.
    book = builder.Book();
}

ScenarioBook BuildScenarioBook(const Platform::Connection &connection, ScenarioStage stage)
{
    return Builder(connection).Build(stage);
}

} // namespace Corbalt::Testing
