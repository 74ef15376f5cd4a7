// A season's schedule from the staging tables as the reference load brings it in: --walk-rows
// (100,000) staged games of one season through ReferenceLoad::LoadSchedule (the staged names
// resolved, the conflicts looked for, the games inserted and marked for the web, the unresolved
// listed), beside the insert of the same games alone, their teams resolved beforehand. Two sports:
// 200 teams (100 games a day) and 2,000 (1,000 a day). The book is as a load finds it: the staged
// games, the teams and the schedule never analysed (no ANALYZE here, and autovacuum kept off
// them). The season's games are deleted between passes, off the clock.

#include "benchmarks/BenchSupport.h"
#include "benchmarks/HeldBook.h"
#include "benchmarks/WagerRoad.h"
#include "dbtools/backup/DbMaintenanceLocal.h"
#include "dbtools/backup/DbMaintenanceServer.h"
#include "dbtools/loader/ReferenceLoad.h"
#include "dbtools/schema/Migrations.h"
#include "platform/recordset/Command.h"
#include "platform/recordset/TransactionGuard.h"
#include "productinfo/CQZV.h"

#include <QDir>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <map>
#include <memory>

namespace Corbalt::Bench {

using Platform::Backend;
using Platform::Connection;

namespace {

constexpr int kFewTeams = 200;
constexpr int kManyTeams = 2000;
const QString kSeason = QStringLiteral("2030 Curling");

class QuietView final : public Loader::StepView
{
public:
    void ShowStepMessage(const QString &) override {}
    void HideWindow() override {}
    void ShowWindow() override {}
    void CloseWindow() override {}
};

// A load with nothing to ask; an issues window fails the case after the pass.
class NoDialogs final : public Loader::LoadDialogs
{
public:
    Loader::OptionsAnswer AskOptions(const Loader::OptionsQuestion &) override { return {}; }
    void ShowIssues(const QString &caption, const QString &text) override
    {
        issues = caption + QStringLiteral(": ") + text.left(300);
    }
    QString issues;
};

struct SeasonBook
{
    QTemporaryDir folder; // the embedded book's staging database and the loader's folder
    Connection connection;
    std::unique_ptr<HeldBook> link;
    std::unique_ptr<Backup::DbMaintenanceService> service;
    CQZV qzv;
    QuietView view;
    NoDialogs dialogs;
    std::unique_ptr<Loader::CLoader> loader;
    std::unique_ptr<Loader::ReferenceLoad> load;
    qint32 sport = 0;
    qint32 season = 0;
    int games = 0;
};

std::map<std::pair<Backend, int>, std::unique_ptr<SeasonBook>> &seasonBooks()
{
    static std::map<std::pair<Backend, int>, std::unique_ptr<SeasonBook>> books;
    return books;
}

QString teamName(int t) { return QStringLiteral("Team %1").arg(t, 4, 10, QLatin1Char('0')); }

QVariant scalar(const Connection &db, const QString &sql, const QVariantList &values = {})
{
    QSqlQuery query = BareQuery(db, sql, values);
    return query.next() ? query.value(0) : QVariant();
}

// The sport, its teams and its season in the book, the season's games staged; made once per
// back-end and number of teams, off the clock, in a database of its own.
SeasonBook &seasonBook(Backend backend, int teams)
{
    std::unique_ptr<SeasonBook> &book = seasonBooks()[{backend, teams}];
    if (book)
        return *book;
    book = std::make_unique<SeasonBook>();
    const Purpose purpose = teams == kFewTeams ? Purpose::Load : Purpose::LoadManyTeams;
    book->connection = Database(purpose, backend);
    book->link = std::make_unique<HeldBook>(book->connection);
    QString stagingFile;
    if (backend == Backend::SQLite) {
        stagingFile = QDir(book->folder.path()).filePath(Loader::kStagingFile);
        Connection staging = Connection::CreateSQLite(stagingFile, nullptr);
        Schema::Migrate(staging, Schema::Database::Staging);
        staging.Close();
        book->service = std::make_unique<Backup::LocalDbMaintenance>(book->folder.path(), QStringLiteral("Corbalt"),
                                                                      *book->link);
    } else {
        book->service = std::make_unique<Backup::ServerDbMaintenance>(book->folder.path(), ServerLoginOf(purpose),
                                                                       QStringLiteral("Corbalt"), *book->link);
    }
    const Loader::LoaderSwitches switches = Loader::ReadSwitches(QStringLiteral("/SEASON"));
    book->loader = std::make_unique<Loader::CLoader>(book->folder.path(), switches, book->qzv, *book->link,
                                                     *book->service, book->view);
    book->load = std::make_unique<Loader::ReferenceLoad>(switches, *book->link, *book->loader, book->view, book->dialogs,
                                                         stagingFile, QStringLiteral("Corbalt"));
    book->load->AttachStaging();

    const Connection &db = book->connection;
    const Platform::Command command(db);
    book->sport = command.ExecuteScalar(QStringLiteral("INSERT INTO Sport (Sport, Editable, Active) VALUES ('Curling', 1, 1) "
                                                       "RETURNING SportID")).toInt();
    book->season = command.ExecuteScalar(QStringLiteral("INSERT INTO Season (Year, SportID, BetStyleID, Weeks, Editable, Active, "
                                             "StartDate, EndDate, Import) SELECT 2030, ?, MIN(BetStyleID), 0, 1, 1, ?, ?, 1 "
                                             "FROM BetStyle RETURNING SeasonID"),
                                         QVariantList{book->sport, QDate(2030, 1, 1), QDate(2033, 12, 31)})
                       .toInt();
    Platform::TransactionGuard fill(db);
    QSqlQuery team(db.database());
    team.prepare(QStringLiteral("INSERT INTO Team (Team, SportID, Editable) VALUES (?, ?, 1)"));
    for (int t = 0; t < teams; ++t) {
        team.addBindValue(teamName(t));
        team.addBindValue(book->sport);
        if (!team.exec())
            Fail(QStringLiteral("a team: ") + team.lastError().text());
    }
    // Each day every team plays once: half as many games a day as teams.
    book->games = settings().walkRows;
    QSqlQuery game(db.database());
    game.prepare(QStringLiteral("INSERT INTO staging.ScheduleStaging (Season, GameDate, GameTime, AwayTeam, HomeTeam, "
                                "Web, IgnoreWeb) VALUES (?, ?, ?, ?, ?, 0, 0)"));
    for (int g = 0; g < book->games; ++g) {
        const int pair = g % (teams / 2);
        game.addBindValue(kSeason);
        game.addBindValue(BareBind(QVariant(QDateTime(QDate(2030, 1, 1).addDays(g / (teams / 2)), QTime(0, 0))), backend));
        game.addBindValue(QStringLiteral("1:00 PM"));
        game.addBindValue(teamName(2 * pair));
        game.addBindValue(teamName(2 * pair + 1));
        if (!game.exec())
            Fail(QStringLiteral("a staged game: ") + game.lastError().text());
    }
    fill.Commit();
    // A load finds what was just staged without statistics: the server's own analysis is kept
    // off these tables for the run.
    if (backend == Backend::PostgreSQL) {
        for (const char *table : {"staging.ScheduleStaging", "Team", "Schedule"})
            BareQuery(db, QStringLiteral("ALTER TABLE %1 SET (autovacuum_enabled = false)").arg(QLatin1String(table)));
    }
    return *book;
}

// Between passes: the season without games, the staged games unresolved. On the server the dead
// rows go (VACUUM, which makes no statistics), so that each pass finds tables of the same size.
void emptySeason(const SeasonBook &book)
{
    BareQuery(book.connection, QStringLiteral("DELETE FROM Schedule WHERE SeasonID = ?"), {book.season});
    BareQuery(book.connection, QStringLiteral("UPDATE staging.ScheduleStaging SET SeasonID = NULL, WeekID = NULL, "
                                              "AwayTeamID = NULL, HomeTeamID = NULL"));
    if (book.connection.backend() == Backend::PostgreSQL)
        BareQuery(book.connection, QStringLiteral("VACUUM staging.ScheduleStaging, Schedule"));
}

void checkLoaded(const SeasonBook &book, benchmark::State &state)
{
    const qint64 games = scalar(book.connection, QStringLiteral("SELECT COUNT(*) FROM Schedule WHERE SeasonID = ?"),
                                {book.season})
                             .toLongLong();
    if (games != book.games)
        Fail(QStringLiteral("%1 games loaded of %2 staged").arg(games).arg(book.games));
    if (!book.dialogs.issues.isEmpty())
        Fail(book.dialogs.issues);
    CountAnswer(state, games);
}

void loadBare(benchmark::State &state, Backend backend, int teams)
{
    SeasonBook &book = seasonBook(backend, teams);
    for (auto _ : state) {
        state.PauseTiming();
        emptySeason(book);
        BareQuery(book.connection, QStringLiteral("UPDATE staging.ScheduleStaging SET SeasonID = ?"), {book.season});
        for (const char *side : {"Away", "Home"})
            BareQuery(book.connection,
                      QStringLiteral("UPDATE staging.ScheduleStaging AS SS SET %1TeamID = T.TeamID FROM Team T "
                                     "WHERE T.SportID = ? AND T.Team = SS.%1Team")
                          .arg(QLatin1String(side)),
                      {book.sport});
        state.ResumeTiming();
        BareQuery(book.connection,
                  QStringLiteral("INSERT INTO Schedule (SeasonID, WeekID, GameDate, GameTime, AwayTeamID, HomeTeamID, Odds, "
                                 "Web, IgnoreWeb) SELECT SS.SeasonID, SS.WeekID, SS.GameDate, SS.GameTime, SS.AwayTeamID, "
                                 "SS.HomeTeamID, SS.Odds, 1, 0 FROM staging.ScheduleStaging SS"));
        state.PauseTiming();
        checkLoaded(book, state);
        state.ResumeTiming();
    }
    CountRows(state, book.games);
}

void loadSeason(benchmark::State &state, Backend backend, int teams)
{
    SeasonBook &book = seasonBook(backend, teams);
    for (auto _ : state) {
        state.PauseTiming();
        emptySeason(book);
        state.ResumeTiming();
        if (!book.load->LoadSchedule(book.season, book.sport, QStringLiteral("2030"), QStringLiteral("Curling"), 0))
            Fail(QStringLiteral("the season's load failed"));
        state.PauseTiming();
        checkLoaded(book, state);
        if (scalar(book.connection, QStringLiteral("SELECT COUNT(*) FROM Schedule WHERE SeasonID = ? AND Web = 1"),
                   {book.season})
                .toLongLong() != book.games)
            Fail(QStringLiteral("the loaded games were not all marked for the web"));
        state.ResumeTiming();
    }
    CountRows(state, book.games);
}

} // namespace

void DropSeasonBooks()
{
    seasonBooks().clear();
}

QList<Case> SeasonLoadCases()
{
    return {
        {"SeasonLoad", "Bare", [](benchmark::State &s, Backend b) { loadBare(s, b, kFewTeams); }},
        {"SeasonLoad", "Schedule", [](benchmark::State &s, Backend b) { loadSeason(s, b, kFewTeams); }, 3.0},
        {"SeasonLoad2000", "Bare", [](benchmark::State &s, Backend b) { loadBare(s, b, kManyTeams); }},
        {"SeasonLoad2000", "Schedule", [](benchmark::State &s, Backend b) { loadSeason(s, b, kManyTeams); }, 3.0},
    };
}

} // namespace Corbalt::Bench
