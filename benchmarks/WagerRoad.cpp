// The wager road: saving wagers, grading a book, reading the board of a day and searching
// wagers, each through the business classes beside the bare SQL that does the same work.

#include "benchmarks/WagerRoad.h"

#include "benchmarks/BenchSupport.h"
#include "business/accounts/CPlayer.h"
#include "business/games/CLinesOdds.h"
#include "business/wagerbook/CPick.h"
#include "business/wagerbook/CWager.h"
#include "business/wagerbook/CWagers.h"
#include "common/CorbaltError.h"
#include "platform/recordset/Command.h"
#include "platform/recordset/Recordset.h"
#include "testing/BookGenerator.h"

#include <QElapsedTimer>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <algorithm>
#include <array>
#include <barrier>
#include <cmath>
#include <iterator>
#include <map>
#include <thread>
#include <type_traits>
#include <vector>

namespace Corbalt::Bench {

using Platform::Backend;
using Platform::Connection;

namespace {

constexpr int kPending = 1;

// A value as hand-written code binds it: BareBind, and dates as SQLite stores them.
QVariant bare(const QVariant &value, Backend backend)
{
    if (backend == Backend::SQLite && value.typeId() == QMetaType::QDate)
        return value.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    return BareBind(value, backend);
}

// A statement through QtSql alone; the query is positioned before its first row.
QSqlQuery exec(const Connection &db, const QString &sql, const QVariantList &values = {})
{
    QSqlQuery query(db.database());
    query.setForwardOnly(true);
    query.setNumericalPrecisionPolicy(QSql::HighPrecision);
    // Without values the text goes as it is: PostgreSQL prepares no utility statement.
    const bool ok = values.isEmpty() ? query.exec(sql) : query.prepare(sql) && [&] {
        for (qsizetype i = 0; i < values.size(); ++i)
            query.bindValue(static_cast<int>(i), bare(values[i], db.backend()));
        return query.exec();
    }();
    if (!ok)
        Fail(sql + QStringLiteral(": ") + query.lastError().text());
    return query;
}

// A read as the product runs it: prepared once per connection and text and kept for the next
// pass (the product's statement cache), its values bound in the product's forms (stamps as ISO
// text on both back-ends, money as BareBind gives it). A fresh statement per pass would time PostgreSQL's
// PREPARE, planning and DEALLOCATE, which the product pays once. A case forgets its statements
// when it ends, before any database is dropped.
std::map<std::pair<QString, QString>, QSqlQuery> g_kept;
void forgetKept() { g_kept.clear(); }

QSqlQuery &execKept(const Connection &db, const QString &sql, const QVariantList &values)
{
    auto &kept = g_kept;
    const std::pair<QString, QString> key{db.database().connectionName(), sql};
    auto found = kept.find(key);
    if (found == kept.end()) {
        QSqlQuery query(db.database());
        query.setForwardOnly(true);
        query.setNumericalPrecisionPolicy(db.backend() == Backend::PostgreSQL ? QSql::HighPrecision
                                                                             : QSql::LowPrecisionDouble);
        if (!query.prepare(sql))
            Fail(sql + QStringLiteral(": ") + query.lastError().text());
        found = kept.emplace(key, std::move(query)).first;
    }
    QSqlQuery &query = found->second;
    for (qsizetype i = 0; i < values.size(); ++i)
        query.bindValue(static_cast<int>(i),
                        values[i].typeId() == QMetaType::QDateTime
                            ? QVariant(values[i].toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")))
                            : bare(values[i], db.backend()));
    if (!query.exec())
        Fail(sql + QStringLiteral(": ") + query.lastError().text());
    return query;
}

qint64 scalar(const Connection &db, const QString &sql, const QVariantList &values = {})
{
    QSqlQuery query = exec(db, sql, values);
    return query.next() ? query.value(0).toLongLong() : 0;
}

// Reads every value of every row, as the least a screen does with them.
int readAll(QSqlQuery &query)
{
    int rows = 0;
    const int columns = query.record().count();
    while (query.next()) {
        for (int c = 0; c < columns; ++c)
            benchmark::DoNotOptimize(query.value(c));
        ++rows;
    }
    return rows;
}

// Statistics for the planner, as a book in use has them.
void analyse(const Connection &db)
{
    // PostgreSQL's plain ANALYZE warns of every catalogue a non-superuser cannot analyse.
    exec(db, db.backend() == Backend::PostgreSQL
                 ? QStringLiteral("ANALYZE Wager, Picks, Schedule, LinesOdds, Player, CustomBet, Season, Team")
                 : QStringLiteral("ANALYZE"));
}

QString dayText(const QDate &day) { return day.toString(QStringLiteral("M/d/yyyy")); }

// p-th quantile of the latencies (nearest rank), in milliseconds.
double quantile(std::vector<double> sorted, double p)
{
    if (sorted.empty())
        return 0;
    std::sort(sorted.begin(), sorted.end());
    const auto rank = static_cast<size_t>(std::ceil(p * static_cast<double>(sorted.size())));
    return sorted[std::min(sorted.size() - 1, rank == 0 ? 0 : rank - 1)];
}

// Wager save ---------------------------------------------------------------------------------

struct GameRow
{
    qint32 id = 0, away = 0, home = 0;
    QString homeSpread, total;
};

// A day of games a week ahead with their lines, a player per client and the custom bets; the
// players' credit is wide, so the check runs in full and never refuses.
struct SaveBook
{
    Testing::GeneratedBook book;
    QDate day;
    QList<GameRow> games;
};

const SaveBook &saveBook(Backend backend)
{
    static std::map<Backend, SaveBook> made;
    auto found = made.find(backend);
    if (found != made.end())
        return found->second;
    Connection &db = Database(Purpose::Save, backend);
    SaveBook b;
    Testing::BookSize size;
    size.players = std::max(settings().clients, 1);
    size.days = 1;
    size.gamesPerDay = 10;
    size.wagers = 0;
    size.firstDay = b.day = QDate::currentDate().addDays(7);
    size.year = 2040;
    size.scored = false;
    b.book = Testing::GenerateBook(db, size);
    Platform::Command(db).Execute(
        QStringLiteral("UPDATE Player SET CreditLimit = ?, WagerLimit = ? WHERE PlayerID >= ?"),
        QVariantList{QVariant::fromValue(*Currency::FromText(QStringLiteral("100000000"))),
                     QVariant::fromValue(*Currency::FromText(QStringLiteral("1000"))), b.book.firstPlayerId});
    QSqlQuery games = exec(db, QStringLiteral("SELECT S.ScheduleID, S.AwayTeamID, S.HomeTeamID, L.Line, L.OverUnder "
                                              "FROM Schedule S INNER JOIN LinesOdds L ON L.ScheduleID = S.ScheduleID "
                                              "WHERE S.SeasonID = ? ORDER BY S.ScheduleID"),
                           {b.book.seasonId});
    while (games.next())
        b.games.append({games.value(0).toInt(), games.value(1).toInt(), games.value(2).toInt(),
                        games.value(3).toString().trimmed(), games.value(4).toString().trimmed()});
    analyse(db);
    return made.emplace(backend, std::move(b)).first->second;
}

// The i-th wager of the mix: six straights on a spread, three two-team parlays (a spread and a
// total) and one two-team teaser (two spreads) in ten; $10 to $50.
struct MixPick
{
    const GameRow *game;
    enum { Away, Home, Over } side;
};
struct MixWager
{
    int customBetID = 0;
    QString amount;
    QList<MixPick> picks;
};

MixWager mixWager(const SaveBook &b, int i)
{
    MixWager w;
    const GameRow &g0 = b.games[i % b.games.size()];
    const GameRow &g1 = b.games[(i + 1) % b.games.size()];
    w.amount = QString::number(10 + (i % 5) * 10);
    const int kind = i % 10;
    if (kind < 6) {
        w.customBetID = b.book.straight;
        w.picks = {{&g0, MixPick::Away}};
    } else if (kind < 9) {
        w.customBetID = b.book.parlay2;
        w.picks = {{&g0, MixPick::Away}, {&g1, MixPick::Over}};
    } else {
        w.customBetID = b.book.teaser;
        w.picks = {{&g0, MixPick::Away}, {&g1, MixPick::Home}};
    }
    return w;
}

QString awaySpread(const GameRow &g)
{
    return g.homeSpread.startsWith(u'-') ? QStringLiteral("+") + g.homeSpread.mid(1) : g.homeSpread;
}

// A clerk's save: the wager entered on the board of the day before the clock runs, then
// CWagers::Save (validation, limits, the player's row locked and the credit checked again in the
// wager's one transaction). The screen's reload after the save is left out (bNoRefresh).
class ClerkClient
{
public:
    ClerkClient(const Connection &db, const SaveBook &b, qint32 player) : m_db(db), m_book(b), m_player(player) {}

    void Prepare(int i)
    {
        auto wagers = std::make_unique<CWagers>();
        wagers->SetActiveConnection(m_db);
        if (!wagers->AddNew(m_book.book.seasonId, dayText(m_book.day)))
            Fail(QStringLiteral("no new wager"));
        CWager *wager = wagers->Item(1);
        const MixWager mix = mixWager(m_book, i);
        set(wager->Fields(), "PlayerID", QString::number(m_player));
        set(wager->Fields(), "CustomBetID", QString::number(mix.customBetID));
        wager->SetCustomBetID(mix.customBetID);
        set(wager->Fields(), "WagerAmt", mix.amount);
        for (const MixPick &p : mix.picks) {
            CPick *pick = nullptr;
            for (auto &candidate : wager->Picks())
                if (candidate->Number(QStringLiteral("ScheduleID")) == p.game->id)
                    pick = candidate.get();
            if (!pick)
                Fail(QStringLiteral("game %1 is not on the board").arg(p.game->id));
            if (p.side == MixPick::Over) {
                set(pick->Fields(), "OverUnderID", QStringLiteral("1"));
                set(pick->Fields(), "OUAmt", p.game->total);
                set(pick->Fields(), "OUVigAmt", QStringLiteral("-110"));
            } else {
                const bool away = p.side == MixPick::Away;
                set(pick->Fields(), "LineTeamID", QString::number(away ? p.game->away : p.game->home));
                set(pick->Fields(), "Line", away ? awaySpread(*p.game) : p.game->homeSpread);
                set(pick->Fields(), "LineVigAmt", QStringLiteral("-110"));
            }
        }
        m_prepared.push_back(std::move(wagers));
    }

    void Save(int n)
    {
        CWagers &wagers = *m_prepared[static_cast<size_t>(n)];
        if (!wagers.Save({.seasonID = m_book.book.seasonId, .dateOrWeek = dayText(m_book.day), .noRefresh = true})) {
            QStringList why = wagers.Errors();
            for (auto &wager : wagers) {
                why << wager->Errors() << wager->Picks().Errors();
                for (auto &pick : wager->Picks())
                    why << pick->Errors();
            }
            Fail(QStringLiteral("save refused: ") + why.join(QStringLiteral("; ")));
        }
    }

private:
    static void set(CFields &fields, const char *name, const QString &value)
    {
        CField *field = fields.Item(QString::fromLatin1(name));
        if (!field)
            Fail(QStringLiteral("no field ") + QLatin1String(name));
        field->SetValue(value);
    }

    Connection m_db;
    const SaveBook &m_book;
    qint32 m_player;
    std::vector<std::unique_ptr<CWagers>> m_prepared;
};

// The same wager and pick rows written with bare INSERTs, one transaction per wager; the
// statements are prepared once, as the product keeps its own prepared. With locksPlayer (the
// clients saving for one player), each transaction first takes the player's row and reads his
// balance, as any save that checks his credit must before it writes: on PostgreSQL the row
// locked, then the balance read with a statement of its own; on SQLite the transaction's write
// lock, taken at its start.
class BareClient
{
public:
    BareClient(const Connection &db, const SaveBook &b, qint32 player, bool locksPlayer = false)
        : m_db(db), m_book(b), m_player(player), m_locksPlayer(locksPlayer), m_wager(db.database()),
          m_pick(db.database()), m_lock(db.database()), m_balance(db.database())
    {
        prepare(m_wager, QStringLiteral("INSERT INTO Wager (PlayerID, CustomBetID, WagerResultID, WagerAmt, "
                                        "OrigWagerAmt, PayOut, TotalPayout, AmtPaid, ParlayCard, TeaserCard, "
                                        "AddDate, ModifiedDate, AddedBy, ModifiedBy, ExportStatus) "
                                        "VALUES (?, ?, ?, ?, ?, ?, ?, NULL, 0, 0, ?, ?, ?, ?, 'R') "
                                        "RETURNING WagerID"));
        prepare(m_pick, QStringLiteral("INSERT INTO Picks (WagerID, SeasonID, ScheduleID, LineTeamID, Line, "
                                       "LineVigAmt, OverUnderID, OUAmt, OUVigAmt, MoneyLineTie, PlayerSpecificLine, "
                                       "AddDate) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, 0, 0, ?)"));
        if (m_locksPlayer) {
            const bool server = db.backend() == Backend::PostgreSQL;
            if (server)
                prepare(m_lock, QStringLiteral("SELECT CreditLimit FROM Player WHERE PlayerID = ? FOR UPDATE"));
            prepare(m_balance, QStringLiteral("SELECT \"balance due\" FROM vPlayerBalanceDueIncludingPending "
                                              "WHERE PlayerID = ?"));
        }
    }

    void Prepare(int i) { m_prepared.push_back(mixWager(m_book, i)); }

    void Save(int n)
    {
        const MixWager &w = m_prepared[static_cast<size_t>(n)];
        const Currency stake = *Currency::FromText(w.amount);
        const QDateTime now = QDateTime::currentDateTime();
        QSqlDatabase db = m_db.database();
        const bool sqlite = m_db.backend() == Backend::SQLite;
        if (m_locksPlayer && sqlite) {
            QSqlQuery begin(db);
            if (!begin.exec(QStringLiteral("BEGIN IMMEDIATE")))
                Fail(begin.lastError().text());
        } else if (!db.transaction()) {
            Fail(db.lastError().text());
        }
        if (m_locksPlayer) {
            if (!sqlite)
                readAll(m_lock, {m_player});
            readAll(m_balance, {m_player});
        }
        run(m_wager, {m_player, w.customBetID, kPending, QVariant::fromValue(stake), QVariant::fromValue(stake),
                      QVariant::fromValue(stake * 0.9090909), QVariant::fromValue(Currency()), now, now,
                      QStringLiteral("clerk"), QStringLiteral("clerk")});
        if (!m_wager.next())
            Fail(QStringLiteral("no WagerID"));
        const qint32 wagerID = m_wager.value(0).toInt();
        m_wager.finish();
        for (const MixPick &p : w.picks) {
            const bool total = p.side == MixPick::Over;
            const bool away = p.side == MixPick::Away;
            const QVariant none(QMetaType::fromType<QString>());
            run(m_pick, {wagerID, m_book.book.seasonId, p.game->id,
                         total ? none : QVariant(away ? p.game->away : p.game->home),
                         total ? none : QVariant(away ? awaySpread(*p.game) : p.game->homeSpread),
                         total ? none : QVariant(QStringLiteral("-110")), total ? QVariant(1) : none,
                         total ? QVariant(p.game->total) : none, total ? QVariant(QStringLiteral("-110")) : none, now});
        }
        if (m_locksPlayer && sqlite) {
            QSqlQuery commit(db);
            if (!commit.exec(QStringLiteral("COMMIT")))
                Fail(commit.lastError().text());
        } else if (!db.commit()) {
            Fail(db.lastError().text());
        }
    }

private:
    static void prepare(QSqlQuery &query, const QString &sql)
    {
        query.setForwardOnly(true);
        query.setNumericalPrecisionPolicy(QSql::HighPrecision);
        if (!query.prepare(sql))
            Fail(sql + QStringLiteral(": ") + query.lastError().text());
    }
    void run(QSqlQuery &query, const QVariantList &values)
    {
        for (qsizetype i = 0; i < values.size(); ++i)
            query.bindValue(static_cast<int>(i), bare(values[i], m_db.backend()));
        if (!query.exec())
            Fail(query.lastQuery() + QStringLiteral(": ") + query.lastError().text());
    }

    void readAll(QSqlQuery &query, const QVariantList &values)
    {
        run(query, values);
        while (query.next())
            benchmark::DoNotOptimize(query.value(0));
        query.finish();
    }

    Connection m_db;
    const SaveBook &m_book;
    qint32 m_player;
    bool m_locksPlayer;
    QSqlQuery m_wager, m_pick, m_lock, m_balance;
    std::vector<MixWager> m_prepared;
};

template <typename Client>
Client makeClient(const Connection &db, const SaveBook &b, qint32 player, bool onePlayer)
{
    if constexpr (std::is_same_v<Client, BareClient>)
        return BareClient(db, b, player, onePlayer);
    else
        return Client(db, b, player);
}

// A straight, a parlay and a teaser of the mix (mixWager's kinds).
constexpr int kWarmUpKinds[] = {0, 6, 9};

// Every client (one on SQLite, which has one writer; settings().clients on PostgreSQL, each on
// its own connection and thread) enters its wagers off the clock, then all save at once. The
// pass is the wall time of all saves; p50 and p99 are of single saves over every pass.
template <typename Client>
void measureSaves(benchmark::State &state, Backend backend, bool onePlayer)
{
    const SaveBook &b = saveBook(backend);
    const int clients = backend == Backend::PostgreSQL ? std::max(settings().clients, 1) : 1;
    const int saves = settings().saves;
    std::vector<double> latencies;
    qint64 answer = 0; // the wager and pick rows a pass wrote
    for (auto _ : state) {
        state.PauseTiming();
        ClearWagers(Database(Purpose::Save, backend));
        std::barrier ready(clients + 1);
        std::vector<std::vector<double>> times(static_cast<size_t>(clients));
        std::vector<std::string> failures(static_cast<size_t>(clients));
        std::vector<std::thread> threads;
        for (int c = 0; c < clients; ++c) {
            threads.emplace_back([&, c] {
                bool arrived = false;
                try {
                    Connection db = OpenAnother(Purpose::Save, backend);
                    {
                        Client client = makeClient<Client>(db, b, b.book.firstPlayerId + (onePlayer ? 0 : c),
                                                           onePlayer);
                        for (int i = 0; i < saves; ++i)
                            client.Prepare(c * saves + i);
                        // One wager of each kind of the mix saved off the clock, so that each side's
                        // statements are prepared on this new connection before the clock runs, as
                        // they stay prepared in a program that has saved once.
                        for (const int kind : kWarmUpKinds)
                            client.Prepare(kind);
                        for (int i = 0; i < int(std::size(kWarmUpKinds)); ++i)
                            client.Save(saves + i);
                        arrived = true;
                        ready.arrive_and_wait();
                        for (int i = 0; i < saves; ++i) {
                            QElapsedTimer clock;
                            clock.start();
                            client.Save(i);
                            times[static_cast<size_t>(c)].push_back(static_cast<double>(clock.nsecsElapsed()) / 1e6);
                        }
                    }
                    db.Close();
                } catch (const CorbaltError &e) {
                    failures[static_cast<size_t>(c)] = e.Description().toStdString();
                } catch (const std::exception &e) {
                    failures[static_cast<size_t>(c)] = e.what();
                }
                if (!arrived)
                    ready.arrive_and_wait();
            });
        }
        ready.arrive_and_wait();
        state.ResumeTiming();
        for (std::thread &t : threads)
            t.join();
        state.PauseTiming();
        for (const std::string &failure : failures) {
            if (!failure.empty()) {
                state.SkipWithError(failure.c_str());
                return;
            }
        }
        for (const auto &client : times)
            latencies.insert(latencies.end(), client.begin(), client.end());
        const Connection &written = Database(Purpose::Save, backend);
        answer = scalar(written, QStringLiteral("SELECT COUNT(*) FROM Wager"))
            + scalar(written, QStringLiteral("SELECT COUNT(*) FROM Picks"));
        state.ResumeTiming();
    }
    CountRows(state, clients * saves);
    CountAnswer(state, answer);
    state.counters["p50ms"] = quantile(latencies, 0.50);
    state.counters["p99ms"] = quantile(latencies, 0.99);
}

void saveBare(benchmark::State &state, Backend backend) { measureSaves<BareClient>(state, backend, false); }
void saveWagers(benchmark::State &state, Backend backend) { measureSaves<ClerkClient>(state, backend, false); }
// Every client saving for the same player: each waits for the one before to release his row.
void saveOnePlayer(benchmark::State &state, Backend backend) { measureSaves<ClerkClient>(state, backend, true); }
void saveBareOnePlayer(benchmark::State &state, Backend backend) { measureSaves<BareClient>(state, backend, true); }

// The generated book: grading and searches ---------------------------------------------------

struct BigBook
{
    Testing::GeneratedBook book;
    Testing::BookSize size;
    bool snapshot = false; // BenchGradedWager / BenchGradedPick hold the graded values
};

BigBook &bigBook(Backend backend)
{
    static std::map<Backend, BigBook> made;
    auto found = made.find(backend);
    if (found != made.end())
        return found->second;
    Connection &db = Database(Purpose::Book, backend);
    BigBook b;
    b.size.wagers = settings().bookWagers;
    b.size.players = 100;
    b.size.days = 30;
    b.size.gamesPerDay = 10;
    b.size.firstDay = QDate(2025, 11, 1);
    b.size.year = 2025;
    QElapsedTimer clock;
    clock.start();
    b.book = Testing::GenerateBook(db, b.size);
    const double seconds = static_cast<double>(clock.elapsed()) / 1000.0;
    clock.restart();
    analyse(db);
    Notes().append(QStringLiteral("%1: the book of %2 wagers and %3 picks was generated in %4 s (statistics %5 s)")
                       .arg(Platform::BackendName(backend))
                       .arg(b.book.wagers)
                       .arg(b.book.picks)
                       .arg(seconds, 0, 'f', 1)
                       .arg(static_cast<double>(clock.elapsed()) / 1000.0, 0, 'f', 1));
    return made.emplace(backend, std::move(b)).first->second;
}

// Every wager pending again, as generated, in one set-based pass.
void ungrade(const Connection &db)
{
    QSqlDatabase sql = db.database();
    sql.transaction();
    exec(db, QStringLiteral("UPDATE Picks SET MoneyLineResultID = NULL, LineResultID = NULL, OUResultID = NULL"));
    exec(db, QStringLiteral("UPDATE Wager SET WagerResultID = ?, WagerAmt = OrigWagerAmt, PayOut = 0"), {kPending});
    if (!sql.commit())
        Fail(sql.lastError().text());
}

// The grading run of every day of the book through CWagers::UpdateResults.
void gradeAll(const Connection &db, const BigBook &b)
{
    CWagers wagers;
    wagers.SetActiveConnection(db);
    for (int day = 0; day < b.size.days; ++day)
        wagers.UpdateResults(b.book.seasonId, dayText(b.size.firstDay.addDays(day)), 0);
    if (!wagers.GradingErrors().isEmpty())
        Fail(wagers.GradingErrors().first());
}

// The values the grading wrote, kept for the bare case to write them again.
void keepGrades(const Connection &db, BigBook &b)
{
    exec(db, QStringLiteral("DROP TABLE IF EXISTS BenchGradedWager"));
    exec(db, QStringLiteral("DROP TABLE IF EXISTS BenchGradedPick"));
    exec(db, QStringLiteral("CREATE TABLE BenchGradedWager AS "
                            "SELECT WagerID, WagerResultID, WagerAmt, PayOut FROM Wager"));
    exec(db, QStringLiteral("CREATE TABLE BenchGradedPick AS "
                            "SELECT PickID, WagerID, MoneyLineResultID, LineResultID, OUResultID "
                            "FROM Picks"));
    exec(db, QStringLiteral("CREATE UNIQUE INDEX ix_BenchGradedWager ON BenchGradedWager (WagerID)"));
    exec(db, QStringLiteral("CREATE UNIQUE INDEX ix_BenchGradedPick ON BenchGradedPick (PickID)"));
    exec(db, db.backend() == Backend::PostgreSQL ? QStringLiteral("ANALYZE BenchGradedWager, BenchGradedPick")
                                                 : QStringLiteral("ANALYZE"));
    b.snapshot = true;
}

// One set-based UPDATE of the wagers and one of the picks to their graded values.
void bareGrade(const Connection &db)
{
    QSqlDatabase sql = db.database();
    sql.transaction();
    exec(db, QStringLiteral("UPDATE Picks SET MoneyLineResultID = G.MoneyLineResultID, LineResultID = G.LineResultID, "
                            "OUResultID = G.OUResultID FROM BenchGradedPick G WHERE G.PickID = Picks.PickID"));
    exec(db, QStringLiteral("UPDATE Wager SET WagerResultID = G.WagerResultID, WagerAmt = G.WagerAmt, "
                            "PayOut = G.PayOut "
                            "FROM BenchGradedWager G WHERE G.WagerID = Wager.WagerID"));
    if (!sql.commit())
        Fail(sql.lastError().text());
}

// The least the grading run's writes can cost: the same rows written to the same values with its
// statements, each wager inside its own savepoint and a commit every 2,000 wagers, without reading
// or pricing anything. It shows how much of the run is the per-wager writes themselves.
void savepointGrade(const Connection &db)
{
    struct Row
    {
        QVariant wagerID, result, amount, payout;
    };
    std::vector<Row> wagers;
    QSqlQuery read = exec(db, QStringLiteral("SELECT WagerID, WagerResultID, WagerAmt, PayOut FROM BenchGradedWager "
                                             "ORDER BY WagerID"));
    while (read.next())
        wagers.push_back({read.value(0), read.value(1), read.value(2), read.value(3)});
    std::multimap<qint64, std::array<QVariant, 4>> picks;
    QSqlQuery readPicks = exec(db, QStringLiteral("SELECT WagerID, PickID, MoneyLineResultID, LineResultID, OUResultID "
                                                  "FROM BenchGradedPick"));
    while (readPicks.next())
        picks.emplace(readPicks.value(0).toLongLong(), std::array<QVariant, 4>{readPicks.value(2), readPicks.value(3),
                                                                               readPicks.value(4), readPicks.value(1)});

    QSqlDatabase sql = db.database();
    QSqlQuery savepoint(sql), release(sql), pick(sql), wager(sql);
    pick.prepare(QStringLiteral("UPDATE Picks SET MoneyLineResultID = ?, LineResultID = ?, OUResultID = ? "
                                "WHERE PickID = ?"));
    wager.prepare(QStringLiteral("UPDATE Wager SET WagerResultID = ?, WagerAmt = ?, PayOut = ? WHERE WagerID = ?"));
    const auto run = [](QSqlQuery &query, const QString &text = QString()) {
        if (!(text.isEmpty() ? query.exec() : query.exec(text)))
            Fail(query.lastError().text());
    };
    for (size_t at = 0; at < wagers.size(); at += 2000) {
        sql.transaction();
        for (size_t i = at; i < std::min(wagers.size(), at + 2000); ++i) {
            const Row &w = wagers[i];
            run(savepoint, QStringLiteral("SAVEPOINT w"));
            const auto [from, to] = picks.equal_range(w.wagerID.toLongLong());
            for (auto p = from; p != to; ++p) {
                for (int c = 0; c < 4; ++c)
                    pick.bindValue(c, p->second[static_cast<size_t>(c)]);
                run(pick);
            }
            wager.bindValue(0, w.result);
            wager.bindValue(1, w.amount);
            wager.bindValue(2, w.payout);
            wager.bindValue(3, w.wagerID);
            run(wager);
            run(release, QStringLiteral("RELEASE SAVEPOINT w"));
        }
        if (!sql.commit())
            Fail(sql.lastError().text());
    }
}

// The book graded, whichever case ran before.
const BigBook &gradedBook(Backend backend)
{
    BigBook &b = bigBook(backend);
    const Connection &db = Database(Purpose::Book, backend);
    if (scalar(db, QStringLiteral("SELECT COUNT(*) FROM Wager WHERE WagerResultID = ?"), {kPending}) == 0)
        return b;
    if (b.snapshot) {
        bareGrade(db);
    } else {
        gradeAll(db, b);
        keepGrades(db, b);
    }
    return b;
}

template <typename Pass>
void measureGrading(benchmark::State &state, Backend backend, Pass pass)
{
    BigBook &b = bigBook(backend);
    const Connection &db = Database(Purpose::Book, backend);
    PeakMemory memory;
    double peakMB = -1;
    qint64 answer = 0; // wagers and picks graded
    for (auto _ : state) {
        state.PauseTiming();
        ungrade(db);
        memory.Start();
        state.ResumeTiming();
        pass(db, b);
        state.PauseTiming();
        if (const auto growth = memory.PeakGrowthMB())
            peakMB = std::max(peakMB, *growth);
        const qint64 pending =
            scalar(db, QStringLiteral("SELECT COUNT(*) FROM Wager WHERE WagerResultID = ?"), {kPending});
        if (pending != 0) {
            state.SkipWithError(QStringLiteral("%1 wagers still pending").arg(pending).toUtf8().constData());
            return;
        }
        answer = scalar(db, QStringLiteral("SELECT COUNT(*) FROM Wager"))
            + scalar(db, QStringLiteral("SELECT COUNT(*) FROM Picks WHERE COALESCE(MoneyLineResultID, LineResultID, "
                                        "OUResultID) IS NOT NULL"));
        if (!b.snapshot)
            keepGrades(db, b);
        state.ResumeTiming();
    }
    CountRows(state, static_cast<int>(b.book.wagers));
    CountAnswer(state, answer);
    if (peakMB >= 0)
        state.counters["peakMB"] = peakMB;
}

void gradeWagers(benchmark::State &state, Backend backend)
{
    measureGrading(state, backend, [](const Connection &db, BigBook &b) { gradeAll(db, b); });
}

void gradeSavepoints(benchmark::State &state, Backend backend)
{
    gradedBook(backend);
    measureGrading(state, backend, [](const Connection &db, BigBook &) { savepointGrade(db); });
}

void gradeBare(benchmark::State &state, Backend backend)
{
    gradedBook(backend); // makes the graded values when the grading case did not run
    measureGrading(state, backend, [](const Connection &db, BigBook &) { bareGrade(db); });
}

// Searches: one player over two days, and the wagers of one day with one result. The screen's summary (one
// row per wager and game with its names) beside a hand-written query of the same rows.
struct Search
{
    qint32 player = 0; // 0: every player
    qint32 result = 0; // 0: every result
    QDate from, to;
};

// Of a wager of the book (the fourth): its player and day, so that any size finds rows.
Search searchOf(const Connection &db, const BigBook &b, bool byResult)
{
    QSqlQuery wager = exec(db, QStringLiteral("SELECT PlayerID, AddDate, WagerResultID FROM Wager WHERE WagerID = ?"),
                           {b.book.firstWagerId + std::min<qint64>(3, b.book.wagers - 1)});
    if (!wager.next())
        Fail(QStringLiteral("the book has no wagers"));
    Search s;
    s.from = QDate::fromString(wager.value(1).toString().left(10), Qt::ISODate);
    if (byResult) {
        s.result = wager.value(2).toInt();
        s.to = s.from;
    } else {
        s.player = wager.value(0).toInt();
        s.to = s.from.addDays(1);
    }
    return s;
}

int searchWagers(const Connection &db, const Search &s)
{
    CWagers wagers;
    wagers.SetActiveConnection(db);
    wagers.SetSearchStartDate(s.from);
    wagers.SetSearchEndDate(s.to);
    wagers.SetSearchWagerResultID(s.result);
    wagers.GetWagers(0, WagerSearchType::Summary, 0, QString(), s.player, 0, -1);
    Platform::Recordset &rows = wagers.rstData();
    const QList<Platform::Field> fields = rows.Fields();
    int read = 0;
    for (rows.MoveFirst(); !rows.IsEOF(); rows.MoveNext()) {
        for (const Platform::Field &field : fields)
            benchmark::DoNotOptimize(field.Value());
        ++read;
    }
    return read;
}

int searchBare(const Connection &db, const Search &s)
{
    QString where = QStringLiteral("W.AddDate >= ? AND W.AddDate < ?");
    QVariantList values{QDateTime(s.from, QTime(0, 0)), QDateTime(s.to.addDays(1), QTime(0, 0))};
    if (s.player > 0) {
        where += QStringLiteral(" AND W.PlayerID = ?");
        values << s.player;
    }
    if (s.result > 0) {
        where += QStringLiteral(" AND W.WagerResultID = ?");
        values << s.result;
    }
    QSqlQuery &query = execKept(
        db,
        QStringLiteral("SELECT DISTINCT W.PlayerID, Sea.SeasonID, Sea.Year, Sp.Sport, Sch.GameDate, WK.Week, "
                       "W.WagerID, "
                       "W.CustomBetID, W.WagerResultID, W.AddDate, R.Result, PL.Alias, CB.Description, W.WagerAmt, "
                       "W.PayOut, W.TotalPayout, W.ParlayCard, W.TeaserCard, W.Period, W.AmtPaid, W.OrigWagerAmt "
                       "FROM Wager W INNER JOIN Picks P ON P.WagerID = W.WagerID "
                       "LEFT JOIN Player PL ON PL.PlayerID = W.PlayerID "
                       "LEFT JOIN CustomBet CB ON CB.CustomBetID = W.CustomBetID "
                       "LEFT JOIN WagerResult R ON R.WagerResultID = W.WagerResultID "
                       "LEFT JOIN Schedule Sch ON Sch.SeasonID = P.SeasonID AND Sch.ScheduleID = P.ScheduleID "
                       "LEFT JOIN Week WK ON WK.WeekID = Sch.WeekID "
                       "LEFT JOIN Season Sea ON Sea.SeasonID = Sch.SeasonID "
                       "LEFT JOIN Sport Sp ON Sp.SportID = Sea.SportID WHERE ")
            + where
            + QStringLiteral(" ORDER BY W.WagerID DESC, Sea.SeasonID NULLS FIRST, WK.Week NULLS FIRST, "
                             "Sch.GameDate NULLS FIRST"),
        values);
    return readAll(query);
}

template <typename Pass>
void measureSearch(benchmark::State &state, Backend backend, bool byResult, Pass pass)
{
    const BigBook &b = gradedBook(backend);
    const Connection &db = Database(Purpose::Book, backend);
    const Search s = searchOf(db, b, byResult);
    int rows = 0;
    for (auto _ : state) {
        rows = pass(db, s);
        if (rows == 0) {
            forgetKept();
            state.SkipWithError("the search found nothing");
            return;
        }
    }
    forgetKept();
    CountRows(state, rows);
    CountAnswer(state, rows);
}

void searchPlayerBare(benchmark::State &state, Backend backend) { measureSearch(state, backend, false, searchBare); }
void searchPlayerWagers(benchmark::State &state, Backend backend)
{
    measureSearch(state, backend, false, searchWagers);
}
void searchResultBare(benchmark::State &state, Backend backend) { measureSearch(state, backend, true, searchBare); }
void searchResultWagers(benchmark::State &state, Backend backend)
{
    measureSearch(state, backend, true, searchWagers);
}

// A player's balance: the view the screens read beside the direct sum over his wagers -----------

// The book's first player, with his share of the graded book.
qint32 balancePlayer(Backend backend) { return gradedBook(backend).book.firstPlayerId; }

Currency bareMoney(const QVariant &raw, Backend backend)
{
    return backend == Backend::SQLite ? Currency::FromRaw(raw.toLongLong())
                                      : Currency::FromText(raw.toString()).value_or(Currency());
}

// What he won less what he lost, less what he paid over, as the view sums it.
Currency bareBalance(const Connection &db, qint32 player)
{
    QSqlQuery &query =
        execKept(db,
             QStringLiteral("SELECT COALESCE(SUM(CASE W.WagerResultID WHEN 2 THEN COALESCE(W.PayOut, 0) - "
                            "COALESCE(W.AmtPaid, 0) WHEN 3 THEN COALESCE(W.AmtPaid, 0) - COALESCE(W.WagerAmt, 0) "
                            "ELSE 0 END), 0) - (SELECT COALESCE(P.OverPayment, 0) FROM Player P WHERE P.PlayerID = ?) "
                            "FROM Wager W WHERE W.PlayerID = ?"),
             {player, player});
    if (!query.next())
        Fail(QStringLiteral("no balance"));
    return bareMoney(query.value(0), db.backend());
}

Currency viewBalance(const Connection &db, qint32 player)
{
    CPlayer players;
    players.SetActiveConnection(db);
    players.GetPlayerBalance(player);
    Platform::Recordset &row = players.rstData();
    if (row.IsEOF())
        Fail(QStringLiteral("no balance row"));
    return row.Value(QStringLiteral("Balance Due")).value<Currency>();
}

template <typename Pass>
void measureBalance(benchmark::State &state, Backend backend, Pass pass)
{
    const qint32 player = balancePlayer(backend);
    const Connection &db = Database(Purpose::Book, backend);
    const Currency expected = bareBalance(db, player);
    for (auto _ : state) {
        const Currency balance = pass(db, player);
        if (balance != expected) {
            forgetKept();
            state.SkipWithError(QStringLiteral("balance %1, the sum over his wagers %2")
                                    .arg(balance.ToString(), expected.ToString())
                                    .toUtf8()
                                    .constData());
            return;
        }
    }
    forgetKept();
    CountRows(state, 1);
    CountAnswer(state, 1);
}

void balanceBareCase(benchmark::State &state, Backend backend) { measureBalance(state, backend, bareBalance); }
void balanceViewCase(benchmark::State &state, Backend backend) { measureBalance(state, backend, viewBalance); }

// The board of a day ------------------------------------------------------------------------

struct BoardBook
{
    Testing::GeneratedBook book;
    QDate day;
};

// One day of settings().boardGames games with full-game lines; the player has his own straight
// vig, which the board shows in its vig columns.
const BoardBook &boardBook(Backend backend)
{
    static std::map<Backend, BoardBook> made;
    auto found = made.find(backend);
    if (found != made.end())
        return found->second;
    Connection &db = Database(Purpose::Board, backend);
    BoardBook b;
    Testing::BookSize size;
    size.players = 1;
    size.days = 1;
    size.gamesPerDay = std::max(4, settings().boardGames);
    size.wagers = 0;
    size.firstDay = b.day = QDate(2026, 3, 2);
    size.year = 2026;
    size.scored = false;
    b.book = Testing::GenerateBook(db, size);
    Platform::Command(db).Execute(QStringLiteral("UPDATE Player SET StraightVig = '-105' WHERE PlayerID = ?"),
                                  QVariantList{b.book.firstPlayerId});
    analyse(db);
    return made.emplace(backend, std::move(b)).first->second;
}

int boardWagers(const Connection &db, const BoardBook &b)
{
    CLinesOdds lines;
    lines.SetActiveConnection(db);
    lines.GetLinesOdds(b.book.seasonId, dayText(b.day), false, QDateTime(), 0, false, false, b.book.firstPlayerId, 0,
                       false);
    return lines.Count();
}

int boardBare(const Connection &db, const BoardBook &b)
{
    const auto vig = [](const char *column) {
        return QStringLiteral("CASE WHEN trim(COALESCE(P.StraightVig, '')) <> '' THEN trim(P.StraightVig) "
                              "WHEN LO.LinesOddsID IS NULL THEN M.VigAmt ELSE LO.%1 END AS %1")
            .arg(QLatin1String(column));
    };
    QSqlQuery query = exec(
        db,
        QStringLiteral("SELECT LO.LinesOddsID, Sch.SeasonID, Sch.ScheduleID, LO.IgnoreWeb, LO.MoneyLineAway, "
                       "LO.MoneyLineHome, LO.Line, LO.OverUnder, ")
            + vig("VigLineAway") + QStringLiteral(", ") + vig("VigLineHome") + QStringLiteral(", ") + vig("VigOver")
            + QStringLiteral(", ") + vig("VigUnder")
            + QStringLiteral(", Sch.GameDate, Sch.GameTime, Sch.AwayTeamID, Sch.HomeTeamID, Sch.Web, A.Team, H.Team, "
                             "W.Week, LO.ModifiedDate, LO.RotAway, LO.RotHome, LO.Inactive, LO.MoneyLineTie, "
                             "LO.InfoAway, "
                             "LO.InfoHome, Spt.Sport, Sea.Ties, LO.Period "
                             "FROM Schedule Sch LEFT JOIN LinesOdds LO ON LO.SeasonID = Sch.SeasonID AND "
                             "LO.ScheduleID = Sch.ScheduleID AND COALESCE(LO.Period, 0) = 0 "
                             "LEFT JOIN Season Sea ON Sea.SeasonID = Sch.SeasonID "
                             "LEFT JOIN Sport Spt ON Spt.SportID = Sea.SportID "
                             "LEFT JOIN Manager M ON M.ManagerID = (SELECT MIN(M2.ManagerID) FROM Manager M2) "
                             "LEFT JOIN Player P ON P.PlayerID = ? LEFT JOIN Week W ON W.WeekID = Sch.WeekID "
                             "INNER JOIN Team H ON H.TeamID = Sch.HomeTeamID "
                             "INNER JOIN Team A ON A.TeamID = Sch.AwayTeamID "
                             "WHERE Sch.SeasonID = ? AND Sch.GameDate = ? "
                             "ORDER BY Sch.GameDate NULLS FIRST, Sch.GameTime NULLS FIRST, A.Team, Sch.ScheduleID"),
        {b.book.firstPlayerId, b.book.seasonId, b.day});
    return readAll(query);
}

template <typename Pass>
void measureBoard(benchmark::State &state, Backend backend, Pass pass)
{
    const BoardBook &b = boardBook(backend);
    const Connection &db = Database(Purpose::Board, backend);
    const int games = std::max(4, settings().boardGames);
    for (auto _ : state) {
        const int read = pass(db, b);
        if (read != games) {
            state.SkipWithError(QStringLiteral("read %1 games, expected %2").arg(read).arg(games).toUtf8().constData());
            return;
        }
    }
    CountRows(state, games);
    CountAnswer(state, games);
}

void boardBareCase(benchmark::State &state, Backend backend) { measureBoard(state, backend, boardBare); }
void boardWagersCase(benchmark::State &state, Backend backend) { measureBoard(state, backend, boardWagers); }

} // namespace

const Testing::GeneratedBook &GradedBook(Backend backend) { return gradedBook(backend).book; }

void Analyse(const Connection &db) { analyse(db); }

QSqlQuery BareQuery(const Connection &db, const QString &sql, const QVariantList &values)
{
    return exec(db, sql, values);
}

QList<Case> WagerRoadCases()
{
    return {
        {"Save", "Bare", saveBare, 0},
        {"Save", "Wagers", saveWagers, 3.0},
        {"SaveOnePlayer", "Bare", saveBareOnePlayer, 0},
        {"SaveOnePlayer", "Wagers", saveOnePlayer, 3.0},
        // The run reads and writes a batch of wagers at a time: its memory is the batch's.
        {.group = "Grade", .name = "Wagers", .run = gradeWagers, .target = 3.0, .smallBookTarget = 2.0,
         .peakTargetMB = 16.0, .peakWhateverTheSize = true},
        {"Grade", "Bare", gradeBare, 0},
        {"Grade", "Savepoints", gradeSavepoints, 0},
        {"Board", "Bare", boardBareCase, 0},
        {"Board", "Lines", boardWagersCase, 2.0},
        {"SearchPlayer", "Bare", searchPlayerBare, 0, 0, 9},
        {"SearchPlayer", "Wagers", searchPlayerWagers, 2.0, 0, 9},
        {"SearchResult", "Bare", searchResultBare, 0, 0, 9},
        {"SearchResult", "Wagers", searchResultWagers, 2.0, 0, 9},
        {"Balance", "Bare", balanceBareCase, 0, 0, 9},
        {"Balance", "View", balanceViewCase, 2.0, 0, 9},
    };
}

} // namespace Corbalt::Bench
