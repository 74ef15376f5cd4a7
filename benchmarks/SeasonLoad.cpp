// A season's schedule from the staging tables as the reference load brings it in: --walk-rows
// (100,000) staged games of one season (200 teams, 100 games a day) through ReferenceLoad::LoadSchedule (the staged
// names resolved, the conflicts looked for, the games inserted and marked for the web, the
// unresolved listed), beside the insert of the same games alone, their teams resolved beforehand.
// The season's games are deleted between passes, off the clock.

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

constexpr int kTeams = 200;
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

std::map<Backend, std::unique_ptr<SeasonBook>> &seasonBooks()
{
    static std::map<Backend, std::unique_ptr<SeasonBook>> books;
    return books;
}

QVariant scalar(const Connection &db, const QString &sql, const QVariantList &values = {})
{
    QSqlQuery query = BareQuery(db, sql, values);
    return query.next() ? query.value(0) : QVariant();
}

// The sport, its teams and its season in the book, the season's games staged; made once per
// back-end, off the clock.
SeasonBook &seasonBook(Backend backend)
{
    std::unique_ptr<SeasonBook> &book = seasonBooks()[backend];
    if (book)
        return *book;
    book = std::make_unique<SeasonBook>();
    book->connection = Database(Purpose::Load, backend);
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
        book->service = std::make_unique<Backup::ServerDbMaintenance>(book->folder.path(), ServerLoginOf(Purpose::Load),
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
    for (int t = 0; t < kTeams; ++t) {
        team.addBindValue(QStringLiteral("Team %1").arg(t, 3, 10, QLatin1Char('0')));
        team.addBindValue(book->sport);
        if (!team.exec())
            Fail(QStringLiteral("a team: ") + team.lastError().text());
    }
    // Each day every team plays once: 100 games a day.
    book->games = settings().walkRows;
    QSqlQuery game(db.database());
    game.prepare(QStringLiteral("INSERT INTO staging.ScheduleStaging (Season, GameDate, GameTime, AwayTeam, HomeTeam, "
                                "Web, IgnoreWeb) VALUES (?, ?, ?, ?, ?, 0, 0)"));
    for (int g = 0; g < book->games; ++g) {
        const int pair = g % (kTeams / 2);
        game.addBindValue(kSeason);
        game.addBindValue(BareBind(QVariant(QDateTime(QDate(2030, 1, 1).addDays(g / (kTeams / 2)), QTime(0, 0))), backend));
        game.addBindValue(QStringLiteral("1:00 PM"));
        game.addBindValue(QStringLiteral("Team %1").arg(2 * pair, 3, 10, QLatin1Char('0')));
        game.addBindValue(QStringLiteral("Team %1").arg(2 * pair + 1, 3, 10, QLatin1Char('0')));
        if (!game.exec())
            Fail(QStringLiteral("a staged game: ") + game.lastError().text());
    }
    fill.Commit();
    Analyse(db);
    return *book;
}

// Between passes: the season without games, the staged games unresolved.
void emptySeason(const SeasonBook &book)
{
    BareQuery(book.connection, QStringLiteral("DELETE FROM Schedule WHERE SeasonID = ?"), {book.season});
    BareQuery(book.connection, QStringLiteral("UPDATE staging.ScheduleStaging SET SeasonID = NULL, WeekID = NULL, "
                                              "AwayTeamID = NULL, HomeTeamID = NULL"));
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

void loadBare(benchmark::State &state, Backend backend)
{
    SeasonBook &book = seasonBook(backend);
    for (auto _ : state) {
        state.PauseTiming();
        emptySeason(book);
        BareQuery(book.connection,
                  QStringLiteral("UPDATE staging.ScheduleStaging AS SS SET SeasonID = ?, "
                                 "AwayTeamID = (SELECT T.TeamID FROM Team T WHERE T.SportID = ? AND T.Team = SS.AwayTeam), "
                                 "HomeTeamID = (SELECT T.TeamID FROM Team T WHERE T.SportID = ? AND T.Team = SS.HomeTeam)"),
                  {book.season, book.sport, book.sport});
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

void loadSeason(benchmark::State &state, Backend backend)
{
    SeasonBook &book = seasonBook(backend);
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
        {"SeasonLoad", "Bare", loadBare},
        {"SeasonLoad", "Schedule", loadSeason},
    };
}

} // namespace Corbalt::Bench
