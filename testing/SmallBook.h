#pragma once

#include "platform/recordset/Connection.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariant>

#include <optional>

// A small book written row by row, for tests and the gallery: each builder fills one table's row
// with a default for every column the program always writes, takes what the test names, and
// writes it with Add(), which gives the new row's key:
//
//     SmallBook book(db());
//     const int ann = book.Player().Alias("AnnL").CreditLimit("1000").Add();
//     const int game = book.Game().Teams("Dallas", "Miami").Score(20, 23).Add();
//     book.Line().Game(game).Spread("-3.5").Add();
//     book.Wager().Player(ann).Amount("110").Pick(game).Spread(Side::Away).Won("100").Add();
//
// Every value is bound and reaches its column through the recordset layer's conversion, so money
// and dates take the stored form of the back-end (SQLite: money as whole ten-thousandths). The
// reference rows the installer writes are used by their fixed keys (SmallBookKeys below).
namespace Corbalt::Testing {

// The installed reference rows.
namespace SmallBookKeys {
// Sports.
inline constexpr int kNFL = 1, kNCAAF = 2, kNBA = 3, kNCAAB = 4, kMLB = 5, kNHL = 6;
// Bet types.
inline constexpr int kStraight = 1, kParlay = 2, kTeaser = 3, kRoundRobin = 4, kReverse = 5, kIfWin = 6,
                     kIfAction = 7, kFuture = 8;
// Bet styles.
inline constexpr int kPointSpread = 1, kMoneyLine = 2, kSpreadAndMoneyLine = 3, kFutureStyle = 4;
// The period type of halves.
inline constexpr int kHalf = 1;
// Wager results.
inline constexpr int kPending = 1, kWon = 2, kLost = 3, kNoAction = 4;
} // namespace SmallBookKeys

// WagerResult keys, which the pick results share.
enum class Result { Pending = 1, Won = 2, Lost = 3, NoAction = 4 };
enum class Side { Away, Home };
enum class TotalSide { Over = 1, Under = 2 };

class SmallBook
{
public:
    explicit SmallBook(Platform::Connection connection);

    // The day games are played on and wagers taken on (at noon) unless a builder says otherwise.
    QDate Day() const { return m_day; }
    void SetDay(const QDate &day) { m_day = day; }

    class SportRow;
    class TeamRow;
    class SeasonRow;
    class GameRow;
    class LineRow;
    class PeriodScoreRow;
    class PlayerRow;
    class CustomBetRow;
    class WagerRow;
    class RoleRow;
    class UserRow;

    SportRow Sport();
    TeamRow Team();
    SeasonRow Season();
    GameRow Game();
    LineRow Line();
    PeriodScoreRow PeriodScore();
    PlayerRow Player();
    CustomBetRow CustomBet();
    WagerRow Wager();
    RoleRow Role();
    UserRow User();

    // What the builders fall back on, made on first need: an NFL season by dates around the
    // book's day, taking halves; a player "Player"; the straight-wager custom bet.
    int DefaultSeason();
    int DefaultPlayer();
    int StraightBet();
    // Every line copied into the lines' history as of `when`: a saved wager's board is read as
    // the lines stood when it was taken.
    void StampLinesHistory(const QDateTime &when);

    const Platform::Connection &connection() const { return m_connection; }

private:
    int NextNumber() { return ++m_counter; }

    Platform::Connection m_connection;
    QDate m_day{2026, 12, 14};
    int m_counter = 0;
    int m_season = 0;
    int m_player = 0;
};

class SmallBook::SportRow
{
public:
    explicit SportRow(SmallBook &book) : m_book(book) {}
    SportRow &Name(const QString &name) { m_name = name; return *this; }
    SportRow &Reverse(bool on = true) { m_reverse = on; return *this; }
    SportRow &BuyPoints(const QString &price, double most) { m_buyPrice = price; m_maxBuy = most; return *this; }
    SportRow &Inactive() { m_active = false; return *this; }
    int Add(); // SportID

private:
    SmallBook &m_book;
    QString m_name; // "Sport <n>"
    bool m_reverse = false;
    bool m_active = true;
    QVariant m_buyPrice, m_maxBuy;
};

class SmallBook::TeamRow
{
public:
    explicit TeamRow(SmallBook &book) : m_book(book) {}
    TeamRow &Name(const QString &name) { m_name = name; return *this; }
    TeamRow &Sport(int sportID) { m_sport = sportID; return *this; }
    // Installed teams cannot be edited by the user.
    TeamRow &Editable(bool on) { m_editable = on; return *this; }
    int Add(); // TeamID

private:
    SmallBook &m_book;
    QString m_name; // "Team <n>"
    int m_sport = SmallBookKeys::kNFL;
    bool m_editable = true;
};

class SmallBook::SeasonRow
{
public:
    explicit SeasonRow(SmallBook &book) : m_book(book) {}
    SeasonRow &Sport(int sportID) { m_sport = sportID; return *this; }
    SeasonRow &Year(int year) { m_year = year; return *this; }
    SeasonRow &BetStyle(int betStyleID) { m_betStyle = betStyleID; return *this; }
    // Games by dates (the default), or by weeks (games carry a week). The season's own dates
    // are for the schedule download; none unless given.
    SeasonRow &Dates(const QDate &start, const QDate &end) { m_start = start; m_end = end; return *this; }
    SeasonRow &ByWeeks() { m_weeks = true; return *this; }
    // Period wagers on two halves.
    SeasonRow &Halves() { m_halves = true; return *this; }
    // Propositions with odds instead of games (bet style Future).
    SeasonRow &Futures() { m_betStyle = SmallBookKeys::kFutureStyle; return *this; }
    SeasonRow &Ties(bool on = true) { m_ties = on; return *this; }
    SeasonRow &Inactive() { m_active = false; return *this; }
    int Add(); // SeasonID

private:
    SmallBook &m_book;
    int m_sport = SmallBookKeys::kNFL;
    std::optional<int> m_year; // the year after the sport's latest season, 2026 for its first
    int m_betStyle = SmallBookKeys::kSpreadAndMoneyLine;
    std::optional<QDate> m_start, m_end;
    bool m_weeks = false, m_halves = false, m_ties = false, m_active = true;
};

class SmallBook::GameRow
{
public:
    explicit GameRow(SmallBook &book) : m_book(book) {}
    GameRow &Season(int seasonID) { m_season = seasonID; return *this; }
    // Teams by key, or by name (made in the season's sport when missing). By default two new
    // teams.
    GameRow &Teams(int awayID, int homeID) { m_away = awayID; m_home = homeID; return *this; }
    GameRow &Teams(const QString &away, const QString &home) { m_awayName = away; m_homeName = home; return *this; }
    GameRow &On(const QDate &date) { m_date = date; return *this; }
    GameRow &At(const QString &time) { m_time = time; return *this; }
    // A week of a season by weeks (the installed Week n has key n); week 1 by default there.
    GameRow &Week(int week) { m_week = week; return *this; }
    GameRow &Score(int away, int home) { m_awayScore = away; m_homeScore = home; return *this; }
    GameRow &Postponed() { m_postponed = true; return *this; }
    GameRow &NotRegular() { m_notRegular = true; return *this; }
    // A futures proposition: one team at fractional odds, no home team.
    GameRow &Proposition(int teamID, const QString &odds) { m_away = teamID; m_odds = odds; m_proposition = true; return *this; }
    int Add(); // ScheduleID

private:
    SmallBook &m_book;
    int m_season = 0; // the book's season
    int m_away = 0, m_home = 0;
    QString m_awayName, m_homeName;
    std::optional<QDate> m_date;
    QString m_time = QStringLiteral("07:30 PM");
    std::optional<int> m_week;
    QVariant m_awayScore, m_homeScore, m_odds;
    bool m_postponed = false, m_notRegular = false, m_proposition = false;
};

// A line of a game: the home team's spread, the money lines and the total, each vig -110 unless
// given. Rotation numbers follow the game's key.
class SmallBook::LineRow
{
public:
    explicit LineRow(SmallBook &book) : m_book(book) {}
    LineRow &Game(int scheduleID) { m_game = scheduleID; return *this; }
    LineRow &Period(int period) { m_period = period; return *this; }
    LineRow &Spread(const QString &homeSpread, const QString &awayVig = QStringLiteral("-110"),
                    const QString &homeVig = QStringLiteral("-110"))
    {
        m_spread = homeSpread; m_vigAway = awayVig; m_vigHome = homeVig; return *this;
    }
    LineRow &MoneyLines(const QString &away, const QString &home, const QString &tie = QString())
    {
        m_mlAway = away; m_mlHome = home; m_mlTie = tie.isEmpty() ? QVariant() : QVariant(tie); return *this;
    }
    LineRow &Total(const QString &points, const QString &overVig = QStringLiteral("-110"),
                   const QString &underVig = QStringLiteral("-110"))
    {
        m_total = points; m_vigOver = overVig; m_vigUnder = underVig; return *this;
    }
    LineRow &Rotation(const QString &away, const QString &home) { m_rotAway = away; m_rotHome = home; return *this; }
    LineRow &Inactive() { m_inactive = true; return *this; }
    int Add(); // LinesOddsID

private:
    SmallBook &m_book;
    int m_game = 0; // a new game
    QVariant m_period; // the full game
    QString m_spread = QStringLiteral("-3.5"), m_vigAway = QStringLiteral("-110"), m_vigHome = QStringLiteral("-110");
    QString m_mlAway = QStringLiteral("+150"), m_mlHome = QStringLiteral("-170");
    QVariant m_mlTie;
    QString m_total = QStringLiteral("45.5"), m_vigOver = QStringLiteral("-110"), m_vigUnder = QStringLiteral("-110");
    QString m_rotAway, m_rotHome;
    bool m_inactive = false;
};

class SmallBook::PeriodScoreRow
{
public:
    explicit PeriodScoreRow(SmallBook &book) : m_book(book) {}
    PeriodScoreRow &Game(int scheduleID) { m_game = scheduleID; return *this; }
    PeriodScoreRow &Period(int period) { m_period = period; return *this; }
    PeriodScoreRow &Score(int away, int home) { m_away = away; m_home = home; return *this; }
    PeriodScoreRow &Postponed() { m_postponed = true; return *this; }
    int Add(); // PeriodScoreID

private:
    SmallBook &m_book;
    int m_game = 0; // a new game
    int m_period = 1;
    QVariant m_away, m_home;
    bool m_postponed = false;
};

class SmallBook::PlayerRow
{
public:
    explicit PlayerRow(SmallBook &book) : m_book(book) {}
    PlayerRow &Alias(const QString &alias) { m_alias = alias; return *this; }
    PlayerRow &Name(const QString &first, const QString &last) { m_first = first; m_last = last; return *this; }
    PlayerRow &Phone(const QString &phone) { m_phone = phone; return *this; }
    PlayerRow &Email(const QString &email) { m_email = email; return *this; }
    PlayerRow &Notes(const QString &notes) { m_notes = notes; return *this; }
    // Money as typed: "1000", "1,234.50"; an empty text stores none (Null).
    PlayerRow &CreditLimit(const QString &amount) { m_credit = amount; return *this; }
    PlayerRow &WagerLimit(const QString &amount) { m_wagerLimit = amount; return *this; }
    PlayerRow &OverPayment(const QString &amount) { m_overPayment = amount; return *this; }
    // The player's own vigs, by bet kind ("-120"); the manager's apply where none is set.
    PlayerRow &StraightVig(const QString &vig) { m_straightVig = vig; return *this; }
    PlayerRow &ParlayVig(const QString &vig) { m_parlayVig = vig; return *this; }
    PlayerRow &TeaserVig(const QString &vig) { m_teaserVig = vig; return *this; }
    PlayerRow &ReverseVig(const QString &vig) { m_reverseVig = vig; return *this; }
    PlayerRow &RoundRobinVig(const QString &vig) { m_roundRobinVig = vig; return *this; }
    PlayerRow &IfVig(const QString &vig) { m_ifVig = vig; return *this; }
    PlayerRow &Inactive() { m_active = false; return *this; }
    int Add(); // PlayerID

private:
    SmallBook &m_book;
    QString m_alias; // "Player <n>"
    QVariant m_first, m_last, m_phone, m_email, m_notes;
    QString m_credit = QStringLiteral("0"), m_wagerLimit = QStringLiteral("0"), m_overPayment = QStringLiteral("0");
    QVariant m_straightVig, m_parlayVig, m_teaserVig, m_reverseVig, m_roundRobinVig, m_ifVig;
    bool m_active = true;
};

// A custom bet of one kind, described as the program describes it. The straight wager and the
// future are the two fixed rows the program writes once: Add() gives the existing row's key.
class SmallBook::CustomBetRow
{
public:
    explicit CustomBetRow(SmallBook &book) : m_book(book) {}
    CustomBetRow &Straight() { return kind(SmallBookKeys::kStraight, 1); }
    CustomBetRow &Future() { return kind(SmallBookKeys::kFuture, 1); }
    // Odds by the number of teams from the installed list (2: 13/5, 3: 6/1, 4: 12/1, ...).
    CustomBetRow &Parlay(int teams);
    // Points on spreads (and on totals when TotalPoints says so), in one sport (NFL unless
    // given), at -110 unless given.
    CustomBetRow &Teaser(int teams, double points, int sportID = SmallBookKeys::kNFL);
    CustomBetRow &TotalPoints(double points) { m_ouPoints = points; return *this; }
    // Every combination of `way` picks out of `teams`.
    CustomBetRow &RoundRobin(int teams, int way);
    CustomBetRow &Reverse(int teams) { return kind(SmallBookKeys::kReverse, teams); }
    CustomBetRow &IfWin(int teams) { return kind(SmallBookKeys::kIfWin, teams); }
    CustomBetRow &IfAction(int teams) { return kind(SmallBookKeys::kIfAction, teams); }
    CustomBetRow &Odds(const QString &odds) { m_odds = odds; return *this; }
    CustomBetRow &Description(const QString &text) { m_description = text; return *this; }
    CustomBetRow &WagerAmounts(const QString &amounts) { m_wagerAmts = amounts; return *this; }
    CustomBetRow &Inactive() { m_inactive = true; return *this; }
    int Add(); // CustomBetID

private:
    CustomBetRow &kind(int betType, int teams) { m_betType = betType; m_teams = teams; return *this; }

    SmallBook &m_book;
    int m_betType = SmallBookKeys::kStraight;
    int m_teams = 1;
    QVariant m_odds, m_points, m_ouPoints, m_sport, m_description, m_wagerAmts;
    bool m_inactive = false;
};

// A wager and its picks, written in one transaction. Pick(game) starts a pick; the part calls
// after it (Spread, MoneyLine, Tie, Total, BoughtPoints, Order, PickResult) shape that pick. A
// part's line and vig come from the game's line of the wager's period when not given. The wager
// is pending unless graded with Won, Lost or NoAction; the picks of a graded wager take its
// result unless PickResult says otherwise.
class SmallBook::WagerRow
{
public:
    explicit WagerRow(SmallBook &book) : m_book(book) {}
    WagerRow &Player(int playerID) { m_player = playerID; return *this; }
    WagerRow &Bet(int customBetID) { m_bet = customBetID; return *this; }
    WagerRow &Amount(const QString &stake) { m_amount = stake; return *this; }
    // The stake before a lost wager's amount was restored (the program's OrigWagerAmt).
    WagerRow &OriginalAmount(const QString &stake) { m_original = stake; return *this; }
    WagerRow &Period(int period) { m_period = period; return *this; }
    WagerRow &TakenAt(const QDateTime &when) { m_taken = when; return *this; }
    WagerRow &By(const QString &clerk) { m_clerk = clerk; return *this; }
    WagerRow &ExternalID(const QString &id) { m_external = id; return *this; }

    WagerRow &Pick(int scheduleID) { m_picks.append(PickPlan{}); m_picks.last().game = scheduleID; return *this; }
    // The side's spread as the side takes it ("+3.5" for the away team of a -3.5 line).
    WagerRow &Spread(Side side, const QString &line = QString(), const QString &vig = QString())
    {
        current().spread = side; current().line = line; current().lineVig = vig; return *this;
    }
    WagerRow &MoneyLine(Side side, const QString &odds = QString())
    {
        current().moneyLine = side; current().odds = odds; return *this;
    }
    WagerRow &Tie(const QString &odds = QString()) { current().tie = true; current().odds = odds; return *this; }
    WagerRow &Total(TotalSide side, const QString &points = QString(), const QString &vig = QString())
    {
        current().total = side; current().points = points; current().totalVig = vig; return *this;
    }
    // Points bought on the pick's spread or total (whichever it has; the spread when both).
    WagerRow &BoughtPoints(double points, const QString &price)
    {
        PickPlan &pick = current();
        pick.buyPoints = points; pick.buyPrice = price; pick.buyOnTotal = !pick.spread && pick.total; return *this;
    }
    // The place of the pick in an if-wager.
    WagerRow &Order(int order) { current().order = order; return *this; }
    WagerRow &PickResult(Result result) { current().result = result; return *this; }

    WagerRow &Won(const QString &payout) { m_result = Result::Won; m_payout = payout; return *this; }
    WagerRow &Lost() { m_result = Result::Lost; return *this; }
    WagerRow &NoAction() { m_result = Result::NoAction; return *this; }
    // The payout a pending wager shows: 0 unless given, none (Null) for an empty text.
    WagerRow &Payout(const QString &payout) { m_payout = payout; return *this; }
    WagerRow &Paid(const QString &amount) { m_paid = amount; return *this; }
    int Add(); // WagerID

    struct PickPlan
    {
        int game = 0;
        std::optional<Side> spread, moneyLine;
        std::optional<TotalSide> total;
        bool tie = false;
        QString line, lineVig, odds, points, totalVig;
        QVariant buyPoints, buyPrice;
        bool buyOnTotal = false;
        QVariant order;
        std::optional<Result> result;
    };

private:
    PickPlan &current();

    SmallBook &m_book;
    int m_player = 0; // the book's player
    int m_bet = 0;    // the straight wager
    QString m_amount = QStringLiteral("100");
    QString m_original;
    QVariant m_period;
    std::optional<QDateTime> m_taken; // noon of the book's day
    QString m_clerk = QStringLiteral("Clerk");
    QVariant m_external;
    Result m_result = Result::Pending;
    QString m_payout = QStringLiteral("0");
    QString m_paid; // none
    QList<PickPlan> m_picks;
};

class SmallBook::RoleRow
{
public:
    explicit RoleRow(SmallBook &book) : m_book(book) {}
    RoleRow &Name(const QString &name) { m_name = name; return *this; }
    RoleRow &Description(const QString &text) { m_description = text; return *this; }
    // The AppFunction keys the role grants (1 Add Wagers ... 17 Reporting).
    RoleRow &Grants(const QList<int> &functions) { m_grants = functions; return *this; }
    RoleRow &Inactive() { m_active = false; return *this; }
    int Add(); // RoleID

private:
    SmallBook &m_book;
    QString m_name; // "Role <n>"
    QVariant m_description;
    QList<int> m_grants;
    bool m_active = true;
};

class SmallBook::UserRow
{
public:
    explicit UserRow(SmallBook &book) : m_book(book) {}
    UserRow &Login(const QString &userID) { m_login = userID; return *this; }
    UserRow &Name(const QString &name) { m_name = name; return *this; }
    UserRow &Role(int roleID) { m_role = roleID; return *this; }
    // The stored form of the password (PasswordHash::Make), asked for at login.
    UserRow &Password(const QString &stored) { m_password = stored; m_required = true; return *this; }
    UserRow &TiedToAlias() { m_tied = true; return *this; }
    UserRow &Inactive() { m_active = false; return *this; }
    QString Add(); // UserID

private:
    SmallBook &m_book;
    QString m_login; // "user<n>"
    QString m_name;  // "Name of <login>"
    int m_role = 0;  // a new role granting nothing
    QVariant m_password;
    bool m_required = false, m_tied = false, m_active = true;
};

inline SmallBook::SportRow SmallBook::Sport() { return SportRow(*this); }
inline SmallBook::TeamRow SmallBook::Team() { return TeamRow(*this); }
inline SmallBook::SeasonRow SmallBook::Season() { return SeasonRow(*this); }
inline SmallBook::GameRow SmallBook::Game() { return GameRow(*this); }
inline SmallBook::LineRow SmallBook::Line() { return LineRow(*this); }
inline SmallBook::PeriodScoreRow SmallBook::PeriodScore() { return PeriodScoreRow(*this); }
inline SmallBook::PlayerRow SmallBook::Player() { return PlayerRow(*this); }
inline SmallBook::CustomBetRow SmallBook::CustomBet() { return CustomBetRow(*this); }
inline SmallBook::WagerRow SmallBook::Wager() { return WagerRow(*this); }
inline SmallBook::RoleRow SmallBook::Role() { return RoleRow(*this); }
inline SmallBook::UserRow SmallBook::User() { return UserRow(*this); }

} // namespace Corbalt::Testing
