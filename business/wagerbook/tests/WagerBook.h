#pragma once

#include "business/wagerbook/CPicks.h"
#include "common/Variant.h"
#include "platform/recordset/Command.h"
#include "testing/DbFixture.h"

#include <QDate>

namespace Corbalt::Testing {

// A small book written straight to the tables: sports, teams, seasons, games and their lines,
// custom bets, a player and his wagers. The installed data gives the bet types (1 Straight
// Wager, 2 Parlay, 3 Teaser, 5 Reverse, 6 If Win Wager, 8 Future), the bet styles (1 Point
// Spread, 3 Point Spread & Money Line, 4 Future), Over 1 / Under 2 and the sports 1 NFL
// Football, 2 NCAA Football, 3 NBA Basketball, 6 NHL Hockey.
class WagerBook : public BackendTest
{
protected:
    static constexpr int kStraight = 1, kParlay = 2, kTeaser = 3, kReverse = 5, kIfWin = 6;
    static constexpr int kNFL = 1, kNCAAF = 2, kNBA = 3, kNHL = 6;
    static constexpr int kOver = 1, kUnder = 2;

    QVariant scalar(const QString &sql, const QVariantList &values = {})
    {
        return Platform::Command(db()).ExecuteScalar(sql, values);
    }
    int key(const QString &sql, const QVariantList &values = {}) { return scalar(sql, values).toInt(); }
    void run(const QString &sql, const QVariantList &values = {}) { Platform::Command(db()).Execute(sql, values); }
    int count(const QString &table, const QString &where = QStringLiteral("1 = 1"), const QVariantList &values = {})
    {
        return key(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2").arg(table, where), values);
    }

    int sport(const QString &name)
    {
        return key(QStringLiteral("INSERT INTO Sport (Sport) VALUES (?) RETURNING SportID"), {name});
    }
    int team(int sportID, const QString &name)
    {
        return key(QStringLiteral("INSERT INTO Team (Team, SportID) VALUES (?, ?) RETURNING TeamID"), {name, sportID});
    }
    int season(int sportID, int betStyleID = 3, int year = 2026)
    {
        return key(QStringLiteral("INSERT INTO Season (Year, SportID, BetStyleID) VALUES (?, ?, ?) RETURNING SeasonID"),
                   {year, sportID, betStyleID});
    }
    struct Game
    {
        int season = 0;
        int id = 0;
        int away = 0;
        int home = 0;
    };
    // A game between two new teams of the season's sport, with a full-game line.
    Game game(int seasonID, const QString &away, const QString &home, const QDate &date,
              const QString &time = QStringLiteral("07:30 PM"))
    {
        const int sportID = key(QStringLiteral("SELECT SportID FROM Season WHERE SeasonID = ?"), {seasonID});
        Game g;
        g.season = seasonID;
        g.away = team(sportID, away);
        g.home = team(sportID, home);
        g.id = key(QStringLiteral("INSERT INTO Schedule (SeasonID, AwayTeamID, HomeTeamID, GameDate, GameTime) "
                                  "VALUES (?, ?, ?, ?, ?) RETURNING ScheduleID"),
                   {seasonID, g.away, g.home, date, time.isEmpty() ? Variant::Null() : QVariant(time)});
        line(g, QVariant());
        return g;
    }
    // A line of the game: the home team's spread -3.5 at -110 both ways, money lines +150 /
    // -170, a total of 45.5 at -110.
    int line(const Game &g, const QVariant &period, const QString &homeSpread = QStringLiteral("-3.5"))
    {
        return key(QStringLiteral("INSERT INTO LinesOdds (SeasonID, ScheduleID, Period, Line, VigLineAway, VigLineHome, "
                                  "MoneyLineAway, MoneyLineHome, MoneyLineTie, OverUnder, VigOver, VigUnder) "
                                  "VALUES (?, ?, ?, ?, '-110', '-110', '+150', '-170', '+250', '45.5', '-110', '-105') "
                                  "RETURNING LinesOddsID"),
                   {g.season, g.id, period.isValid() ? period : Variant::Null(), homeSpread});
    }
    int customBet(int betTypeID, int teams, const QString &description, const QVariant &sportID = QVariant())
    {
        return key(QStringLiteral("INSERT INTO CustomBet (Teams, BetTypeID, SportID, Description, Odds) "
                                  "VALUES (?, ?, ?, ?, '-110') RETURNING CustomBetID"),
                   {teams, betTypeID, sportID.isValid() ? sportID : Variant::Null(), description});
    }
    int player()
    {
        return key(QStringLiteral("INSERT INTO Player (Alias) VALUES ('Pat') RETURNING PlayerID"));
    }
    int wager(int playerID, int customBetID)
    {
        return key(QStringLiteral("INSERT INTO Wager (PlayerID, CustomBetID, WagerResultID) VALUES (?, ?, 1) "
                                  "RETURNING WagerID"),
                   {playerID, customBetID});
    }
    // A stored spread pick on the away team of the game.
    int storedPick(int wagerID, const Game &g, const QString &line = QStringLiteral("+3.5"))
    {
        return key(QStringLiteral("INSERT INTO Picks (WagerID, SeasonID, ScheduleID, LineTeamID, Line, LineVigAmt) "
                                  "VALUES (?, ?, ?, ?, ?, '-110') RETURNING PickID"),
                   {wagerID, g.season, g.id, g.away, line});
    }

    // A board of a new wager, or of a stored one, loaded.
    void load(CPicks &picks, int seasonID, const QString &date, int wagerID = 0, int customBetID = 0)
    {
        picks.SetActiveConnection(db());
        picks.SetWagerID(wagerID);
        picks.SetSeasonID(seasonID);
        picks.SetDateOrWeek(date);
        picks.SetCustomBetID(customBetID);
        picks.GetPicks();
    }
    // The board's pick on the game (the first one).
    CPick *pickOn(CPicks &picks, const Game &g)
    {
        for (auto &pick : picks) {
            if (pick->Number(QStringLiteral("ScheduleID")) == g.id)
                return pick.get();
        }
        return nullptr;
    }
    static void set(CPick *pick, const QList<std::pair<const char *, QString>> &values)
    {
        ASSERT_NE(pick, nullptr);
        for (const auto &[name, value] : values) {
            CField *field = pick->Fields().Item(QString::fromLatin1(name));
            ASSERT_NE(field, nullptr) << name;
            field->SetValue(value);
        }
    }
    static QString id(int number) { return QString::number(number); }
    static QStringList messages(const CPick *pick) { return pick ? pick->Errors() : QStringList{QStringLiteral("no pick")}; }

    const QDate day{2026, 12, 14};
    const QString dayText = QStringLiteral("12/14/2026");
};

} // namespace Corbalt::Testing
