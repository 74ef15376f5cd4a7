// The question before a restore, on a book whose line history holds as many rows as --wagers
// (1,000,000): counting what the book holds beyond a restore point of it, against the backup
// that took the point, which is its yardstick (the clerk waits as long for either).

#include "benchmarks/BenchSupport.h"
#include "benchmarks/HeldBook.h"
#include "benchmarks/WagerRoad.h"
#include "dbtools/backup/DbMaintenanceLocal.h"
#include "dbtools/backup/DbMaintenanceServer.h"
#include "dbtools/schema/Migrations.h"
#include "platform/recordset/Command.h"

#include <QDir>
#include <QTemporaryDir>

#include <map>
#include <memory>

namespace Corbalt::Bench {

using Platform::Backend;
using Platform::Connection;

namespace {

struct RestoreBook
{
    QTemporaryDir folder; // the embedded book and every restore point
    std::unique_ptr<HeldBook> link;
    std::unique_ptr<Backup::DbMaintenanceService> service;
    Backup::RestorePoint point;
    int stamp = 0;
    Backup::BackupRequest Next() { return {QDateTime(QDate(2024, 1, 1), QTime(0, 0)).addSecs(++stamp), QString()}; }
};

// The line history doubled until it holds the rows asked for, then a point taken and a few rows
// added since; made once per back-end, off the clock.
std::map<Backend, std::unique_ptr<RestoreBook>> &restoreBooks()
{
    static std::map<Backend, std::unique_ptr<RestoreBook>> books;
    return books;
}

RestoreBook &restoreBook(Backend backend)
{
    std::unique_ptr<RestoreBook> &book = restoreBooks()[backend];
    if (book)
        return *book;
    book = std::make_unique<RestoreBook>();
    Connection connection;
    if (backend == Backend::SQLite) {
        connection = Connection::CreateSQLite(QDir(book->folder.path()).filePath(QStringLiteral("Corbalt.db")),
                                              &Schema::Catalogue());
        Schema::Migrate(connection, Schema::Database::Product);
        book->link = std::make_unique<HeldBook>(connection);
        book->service = std::make_unique<Backup::LocalDbMaintenance>(book->folder.path(), QStringLiteral("Corbalt"),
                                                                      *book->link);
    } else {
        connection = Database(Purpose::Restore, backend);
        book->link = std::make_unique<HeldBook>(connection);
        book->service = std::make_unique<Backup::ServerDbMaintenance>(book->folder.path(), ServerLoginOf(Purpose::Restore),
                                                                       QStringLiteral("Corbalt"), *book->link);
    }
    const Platform::Command command(connection);
    const QString copy = QStringLiteral(
        "INSERT INTO LinesOddsH (LinesOddsID, SeasonID, ScheduleID, Period, MoneyLineAway, MoneyLineHome, Line, "
        "OverUnder, ModifiedDate, HistoryDate) SELECT LinesOddsID + %1, SeasonID, ScheduleID, Period, MoneyLineAway, "
        "MoneyLineHome, Line, OverUnder, ModifiedDate, HistoryDate FROM LinesOddsH");
    const QDateTime when(QDate(2025, 12, 1), QTime(8, 0));
    command.Execute(QStringLiteral("INSERT INTO LinesOddsH (LinesOddsID, SeasonID, ScheduleID, Period, MoneyLineAway, "
                                   "MoneyLineHome, Line, OverUnder, ModifiedDate, HistoryDate) "
                                   "VALUES (1, 1, 1, 0, '-110', '+100', '-3.5', '41', ?, ?)"),
                    QVariantList{when, when});
    for (qint64 rows = 1; rows < settings().bookWagers; rows *= 2)
        command.Execute(copy.arg(rows));
    book->point = book->service->Backup(book->Next());
    command.Execute(copy.arg(0) + QStringLiteral(" WHERE LinesOddsHID <= 3"));
    return *book;
}

void backupBare(benchmark::State &state, Backend backend)
{
    RestoreBook &book = restoreBook(backend);
    for (auto _ : state) {
        const Backup::RestorePoint point = book.service->Backup(book.Next());
        state.PauseTiming();
        book.service->Delete(point);
        state.ResumeTiming();
    }
    CountRows(state, settings().bookWagers);
}

void restoreQuestion(benchmark::State &state, Backend backend)
{
    RestoreBook &book = restoreBook(backend);
    for (auto _ : state) {
        const Backup::RestoreOutlook outlook = book.service->Outlook(book.point);
        if (outlook.linesSince != 3 || outlook.wagersSince != 0)
            Fail(QStringLiteral("the question counted %1 lines and %2 wagers since, where 3 and 0 were added")
                     .arg(outlook.linesSince)
                     .arg(outlook.wagersSince));
    }
    CountRows(state, settings().bookWagers);
}

} // namespace

void DropRestoreBooks()
{
    restoreBooks().clear();
}

QList<Case> RestoreCases()
{
    return {
        {"Restore", "Bare", backupBare},
        {"Restore", "Question", restoreQuestion, 1.0},
    };
}

} // namespace Corbalt::Bench
