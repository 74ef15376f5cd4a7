#include "testing/BookGenerator.h"

#include "common/CorbaltError.h"
#include "platform/recordset/Command.h"
#include "platform/recordset/SqlDialect.h"
#include "platform/recordset/TransactionGuard.h"

#include <QDateTime>

namespace Corbalt::Testing {

namespace {

using Platform::Backend;

constexpr int kSport = 3;        // NBA Basketball: a game every day
constexpr int kStyle = 3;        // Point Spread & Money Line
constexpr int kPending = 1;
// Installed bet types.
constexpr int kStraightType = 1, kParlayType = 2, kTeaserType = 3, kRoundRobinType = 4, kReverseType = 5,
              kIfWinType = 6, kIfActionType = 7;

// The rows 0 .. count-1 as a table seq(n); the count is the fragment's one placeholder.
QString Sequence(Backend backend)
{
    if (backend == Backend::PostgreSQL)
        return QStringLiteral("generate_series(0, CAST(? AS BIGINT) - 1) AS seq(n)");
    return QStringLiteral("(WITH RECURSIVE s(n) AS (SELECT 0 UNION ALL SELECT n + 1 FROM s WHERE n + 1 < ?) "
                          "SELECT n FROM s) AS seq");
}

class Writer
{
public:
    explicit Writer(const Platform::Connection &connection) : m_command(connection), m_backend(connection.backend()) {}

    qint64 Key(const QString &sql, const QVariantList &values = {}) const
    {
        return m_command.ExecuteScalar(sql, values).toLongLong();
    }
    void Run(const QString &sql, const QVariantList &values = {}) const { m_command.Execute(sql, values); }
    Backend backend() const { return m_backend; }
    const Platform::SqlDialect &dialect() const { return m_command.ActiveConnection().Dialect(); }

    // Teasers are priced by the table of their sport.
    int CustomBet(int betType, int teams, const QString &odds, const QVariant &points, const QString &description) const
    {
        const QVariant sport = betType == kTeaserType ? QVariant(kSport) : QVariant();
        return static_cast<int>(Key(QStringLiteral("INSERT INTO CustomBet (Teams, BetTypeID, Odds, Points, OUPoints, "
                                                   "SportID, Description, Inactive) VALUES (?, ?, ?, ?, ?, ?, ?, 0) "
                                                   "RETURNING CustomBetID"),
                                    {teams, betType, odds, points, points, sport, description}));
    }

    // The first key of rows just written in one statement, checked to run without gaps (the
    // generator computes keys from it).
    qint64 FirstOfRun(const QString &table, const QString &key, const QString &where, const QVariantList &values,
                      qint64 expected) const
    {
        const qint64 first = Key(QStringLiteral("SELECT MIN(%1) FROM %2 WHERE %3").arg(key, table, where), values);
        const qint64 count = Key(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2").arg(table, where), values);
        const qint64 last = Key(QStringLiteral("SELECT MAX(%1) FROM %2 WHERE %3").arg(key, table, where), values);
        if (count != expected || last - first + 1 != count)
            throw CorbaltError(kDatabaseFailureCode, QStringLiteral("Generate Book"),
                               QStringLiteral("The %1 rows were not numbered in one run.").arg(table));
        return first;
    }

    static constexpr std::uint32_t kDatabaseFailureCode = 0x80004005u;

private:
    Platform::Command m_command;
    Backend m_backend;
};

void WriteTeamsAndGames(const Writer &w, const BookSize &size, GeneratedBook &book)
{
    const int teams = 2 * size.gamesPerDay;
    const QString tag = QStringLiteral("Gen %1 ").arg(size.year);
    w.Run(QStringLiteral("INSERT INTO Team (Team, SportID, Editable) SELECT ? || CAST(n AS VARCHAR(10)), ?, 1 FROM ")
              + Sequence(w.backend()),
          {tag, kSport, teams});
    const qint64 firstTeam = w.FirstOfRun(QStringLiteral("Team"), QStringLiteral("TeamID"),
                                          QStringLiteral("SportID = ? AND Team LIKE ?"), {kSport, tag + QLatin1Char('%')},
                                          teams);

    // A day's games pair every team once; the pairs turn from day to day.
    const QString games = QStringLiteral(
        "INSERT INTO Schedule (SeasonID, GameDate, GameTime, AwayTeamID, HomeTeamID, Postponed, PropWinner, Web, "
        "IgnoreWeb, NotRegGame) "
        "SELECT CAST(? AS INTEGER), %1, '07:00 PM', ? + ((2 * n + ?) % ?), ? + ((2 * n + 1 + ?) % ?), 0, 0, 0, 0, 0 "
        "FROM ").arg(w.dialect().DateParameter())
        + Sequence(w.backend());
    for (int day = 0; day < size.days; ++day)
        w.Run(games, {book.seasonId, size.firstDay.addDays(day), firstTeam, day, teams, firstTeam, day, teams,
                      size.gamesPerDay});
    const qint64 count = qint64(size.days) * size.gamesPerDay;
    book.firstScheduleId = static_cast<int>(w.FirstOfRun(QStringLiteral("Schedule"), QStringLiteral("ScheduleID"),
                                                         QStringLiteral("SeasonID = ?"), {book.seasonId}, count));

    // The home side lays x.5 points, x from 1 to 8; totals from 40.5 to 49.5.
    w.Run(QStringLiteral("INSERT INTO LinesOdds (SeasonID, ScheduleID, RotAway, RotHome, MoneyLineAway, MoneyLineHome, "
                         "Line, OverUnder, VigLineAway, VigLineHome, VigOver, VigUnder, Inactive, IgnoreWeb) "
                         "SELECT SeasonID, ScheduleID, CAST(2 * ScheduleID AS VARCHAR(10)), "
                         "CAST(2 * ScheduleID + 1 AS VARCHAR(10)), '+150', '-170', "
                         "'-' || CAST(ScheduleID % 8 + 1 AS VARCHAR(10)) || '.5', "
                         "CAST(40 + ScheduleID % 10 AS VARCHAR(10)) || '.5', -110, -110, -110, -110, 0, 0 "
                         "FROM Schedule WHERE SeasonID = ?"),
          {book.seasonId});
    if (size.scored)
        w.Run(QStringLiteral("UPDATE Schedule SET AwayScore = 80 + (ScheduleID * 7) % 40, "
                             "HomeScore = 80 + (ScheduleID * 11) % 40 WHERE SeasonID = ?"),
              {book.seasonId});
}

void WritePlayers(const Writer &w, const BookSize &size, GeneratedBook &book)
{
    const QString tag = QStringLiteral("Gen %1 Player ").arg(size.year);
    w.Run(QStringLiteral("INSERT INTO Player (Active, Alias, OverPayment, CreditLimit, WagerLimit) "
                         "SELECT 1, ? || CAST(n AS VARCHAR(10)), 0, %1, %2 FROM ")
                  .arg(w.dialect().MoneyFromNumber(QStringLiteral("5000 + (n % 10) * 1000")),
                       w.dialect().MoneyFromNumber(QStringLiteral("1000")))
              + Sequence(w.backend()),
          {tag, size.players});
    book.firstPlayerId = static_cast<int>(w.FirstOfRun(QStringLiteral("Player"), QStringLiteral("PlayerID"),
                                                       QStringLiteral("Alias LIKE ?"), {tag + QLatin1Char('%')},
                                                       size.players));
}

void WriteCustomBets(const Writer &w, const BookSize &size, GeneratedBook &book)
{
    const QString y = QString::number(size.year);
    book.straight = w.CustomBet(kStraightType, 1, QStringLiteral("1/1"), QVariant(), y + QStringLiteral(" Straight"));
    book.parlay2 = w.CustomBet(kParlayType, 2, QStringLiteral("13/5"), QVariant(), y + QStringLiteral(" 2 Team Parlay"));
    book.parlay3 = w.CustomBet(kParlayType, 3, QStringLiteral("6/1"), QVariant(), y + QStringLiteral(" 3 Team Parlay"));
    book.parlay4 = w.CustomBet(kParlayType, 4, QStringLiteral("10/1"), QVariant(), y + QStringLiteral(" 4 Team Parlay"));
    book.teaser = w.CustomBet(kTeaserType, 2, QStringLiteral("10/11"), 6, y + QStringLiteral(" 6 Point Teaser"));
    book.roundRobin = w.CustomBet(kRoundRobinType, 3, QStringLiteral("1/1"), 2,
                                  y + QStringLiteral(" 3 team 2 way round robin"));
    book.ifWin = w.CustomBet(kIfWinType, 2, QStringLiteral("-110"), QVariant(), y + QStringLiteral(" If Win"));
    book.ifAction = w.CustomBet(kIfActionType, 2, QStringLiteral("-110"), QVariant(), y + QStringLiteral(" If Action"));
    book.reverse = w.CustomBet(kReverseType, 2, QStringLiteral("-110"), QVariant(), y + QStringLiteral(" Reverse"));
}

void WriteWagers(const Writer &w, const BookSize &size, GeneratedBook &book)
{
    const qint64 before = w.Key(QStringLiteral("SELECT COALESCE(MAX(WagerID), 0) FROM Wager"));
    const QDateTime taken(size.firstDay, QTime(12, 0));
    // A wager is taken at noon of the day its games are on, so that searches by date find a day's
    // share of the book. Its key rises with the time it is taken, as in a real book: the book's
    // first wagers are on its first day. (Keys dealt out over the days in turn put every day on
    // every page, so that grading one day rewrote the whole book.) The keys follow `before` in
    // one run, which FirstOfRun checks below.
    const QString takenOn = w.backend() == Backend::PostgreSQL
        ? QStringLiteral("(CAST(? AS TIMESTAMP) + CAST(n * ? / ? AS INTEGER) * INTERVAL '1 day')")
        : QStringLiteral("datetime(?, '+' || (n * ? / ?) || ' days')");
    // Of every hundred wagers: 13 straights, 10 two-team, 15 three-team and 47 four-team parlays,
    // 5 teasers, 5 round robins, 2 if-win, 1 if-action and 2 reverses: about three picks a wager,
    // the book the grading run is measured on. $5 to $100.
    const QString amount = w.dialect().MoneyFromNumber(QStringLiteral("5 * (n % 20 + 1)"));
    w.Run(QStringLiteral("INSERT INTO Wager (PlayerID, CustomBetID, WagerResultID, WagerAmt, OrigWagerAmt, PayOut, "
                         "TotalPayout, AmtPaid, ParlayCard, TeaserCard, AddDate, ModifiedDate, AddedBy) "
                         "SELECT ? + n % ?, CAST(CASE WHEN n % 100 < 13 THEN ? WHEN n % 100 < 23 THEN ? "
                         "WHEN n % 100 < 38 THEN ? WHEN n % 100 < 85 THEN ? WHEN n % 100 < 90 THEN ? "
                         "WHEN n % 100 < 95 THEN ? WHEN n % 100 < 97 THEN ? WHEN n % 100 < 98 THEN ? ELSE ? END "
                         "AS INTEGER), "
                         "CAST(? AS INTEGER), %1, %1, 0, 0, 0, 0, 0, %2, %2, 'generator' FROM ")
                  .arg(amount, takenOn)
              + Sequence(w.backend()),
          {book.firstPlayerId, size.players, book.straight, book.parlay2, book.parlay3, book.parlay4, book.teaser,
           book.roundRobin, book.ifWin, book.ifAction, book.reverse, kPending, taken, size.days, size.wagers, taken,
           size.days, size.wagers, size.wagers});
    book.firstWagerId = w.FirstOfRun(QStringLiteral("Wager"), QStringLiteral("WagerID"), QStringLiteral("WagerID > ?"),
                                     {before}, size.wagers);
    book.wagers = size.wagers;
}

void WritePicks(const Writer &w, const BookSize &size, GeneratedBook &book)
{
    // A wager's k-th pick is on game (7 x id + k) mod the day's games of the wager's day, so its
    // picks are on different games of one day. Of every ten parts six are spreads, two money
    // lines (spreads on a teaser) and two totals; away or home, over or under, turn by turn.
    // If-wagers number their legs.
    const QString part = QStringLiteral("((W.WagerID + K.k) % 10)");
    const QString spread = QStringLiteral("(%1 < 6 OR (%1 < 8 AND CB.BetTypeID = %2))").arg(part).arg(kTeaserType);
    const QString moneyLine = QStringLiteral("(%1 >= 6 AND %1 < 8 AND CB.BetTypeID <> %2)").arg(part).arg(kTeaserType);
    const QString total = QStringLiteral("(%1 >= 8)").arg(part);
    const QString away = QStringLiteral("((W.WagerID / 3 + K.k) % 2 = 0)");
    const QString order = QStringLiteral("CASE WHEN CB.BetTypeID IN (%1, %2) THEN K.k + 1 END").arg(kIfWinType).arg(kIfActionType);
    const QString points = QStringLiteral("CAST(G.ScheduleID % 8 + 1 AS VARCHAR(10)) || '.5'");
    const QString sql =
        QStringLiteral(
            "INSERT INTO Picks (WagerID, SeasonID, ScheduleID, LineTeamID, Line, LineVigAmt, LineOrder, "
            "MoneyLineTeamID, MoneyLine, MoneyLineTie, MoneyLineOrder, OverUnderID, OUAmt, OUVigAmt, OUOrder, "
            "PlayerSpecificLine, AddDate) "
            "SELECT W.WagerID, CAST(? AS INTEGER), G.ScheduleID, "
            "CASE WHEN %1 THEN CASE WHEN %4 THEN G.AwayTeamID ELSE G.HomeTeamID END END, "
            "CASE WHEN %1 THEN CASE WHEN %4 THEN '+' ELSE '-' END || %6 END, "
            "CASE WHEN %1 THEN '-110' END, CASE WHEN %1 THEN %5 END, "
            "CASE WHEN %2 THEN CASE WHEN %4 THEN G.AwayTeamID ELSE G.HomeTeamID END END, "
            "CASE WHEN %2 THEN CASE WHEN %4 THEN '+150' ELSE '-170' END END, 0, CASE WHEN %2 THEN %5 END, "
            "CASE WHEN %3 THEN CASE WHEN %4 THEN 1 ELSE 2 END END, "
            "CASE WHEN %3 THEN CAST(40 + G.ScheduleID % 10 AS VARCHAR(10)) || '.5' END, "
            "CASE WHEN %3 THEN '-110' END, CASE WHEN %3 THEN %5 END, 0, W.AddDate "
            "FROM Wager W INNER JOIN CustomBet CB ON CB.CustomBetID = W.CustomBetID "
            "INNER JOIN (SELECT n AS k FROM ")
            .arg(spread, moneyLine, total, away, order, points)
        + Sequence(w.backend())
        + QStringLiteral(") K ON K.k < CB.Teams "
                         "INNER JOIN Schedule G ON G.ScheduleID = ? + ((W.WagerID - ?) * ? / ?) * ? + (W.WagerID * 7 + K.k) % ? "
                         "WHERE W.WagerID >= ?");
    w.Run(sql, {book.seasonId, 4, book.firstScheduleId, book.firstWagerId, size.days, size.wagers, size.gamesPerDay,
                size.gamesPerDay, book.firstWagerId});
    book.picks = w.Key(QStringLiteral("SELECT COUNT(*) FROM Picks WHERE WagerID >= ?"), {book.firstWagerId});
}

} // namespace

GeneratedBook GenerateBook(const Platform::Connection &connection, const BookSize &size)
{
    if (size.gamesPerDay < 4 || size.days < 1 || size.players < 1 || size.wagers < 0)
        throw CorbaltError(Writer::kDatabaseFailureCode, QStringLiteral("Generate Book"),
                           QStringLiteral("A book needs a day, a player and four games a day."));
    Writer w(connection);
    GeneratedBook book;
    Platform::TransactionGuard transaction(connection);
    book.seasonId = static_cast<int>(
        w.Key(QStringLiteral("INSERT INTO Season (Year, SportID, BetStyleID, Weeks, Active, StartDate, EndDate, Ties) "
                             "VALUES (?, ?, ?, 0, 1, ?, ?, 0) RETURNING SeasonID"),
              {size.year, kSport, kStyle, size.firstDay, size.firstDay.addDays(size.days - 1)}));
    WriteTeamsAndGames(w, size, book);
    WritePlayers(w, size, book);
    WriteCustomBets(w, size, book);
    // A book without wagers is a board to read and to bet on.
    if (size.wagers > 0) {
        WriteWagers(w, size, book);
        WritePicks(w, size, book);
    }
    transaction.Commit();
    return book;
}

} // namespace Corbalt::Testing
