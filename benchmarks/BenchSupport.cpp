/*
 * Supplies the benchmarks with databases, generated wagers, plain Qt SQL reads and writes, and
 * memory and row counters. A database is created on first request for a purpose and backend, then
 * shared until DropDatabases. The column list, the column kinds and the generated values describe
 * the same row by position, and the bare insert and read rely on that match. Money and dates are
 * stored differently on SQLite and PostgreSQL, so BareBind and BareReadRow must mirror each other.
 */
#include "benchmarks/BenchSupport.h"

#include "common/Variant.h"
#include "platform/recordset/Command.h"
#include "testing/DbFixture.h"

#include <QFile>
#include <QSqlError>

#include <malloc.h>

#include <map>
#include <memory>

namespace Corbalt::Bench {

using Platform::Backend;
using Platform::Connection;

namespace {

// Owns one test database and remembers the player its wagers belong to.
struct BenchDatabase
{
    std::unique_ptr<Testing::TestDatabase> database;
    qint32 playerId = 0;
};

// Built on first use. A std::map keeps its entries in place as others are added, so references
// into it hold until the map is cleared.
std::map<std::pair<Purpose, Backend>, BenchDatabase> &databases()
{
    static std::map<std::pair<Purpose, Backend>, BenchDatabase> all;
    return all;
}

// Creates the database the first time a pair is asked for and adds one player for the wagers to
// refer to. Later calls find the entry filled and return it at once.
BenchDatabase &benchDatabase(Purpose purpose, Backend backend)
{
    BenchDatabase &entry = databases()[{purpose, backend}];
    if (!entry.database) {
        entry.database = Testing::TestDatabase::Create(backend);
        Platform::Command command(entry.database->connection());
        command.Execute(QStringLiteral("INSERT INTO Player (Alias, Active) VALUES (?, ?)"),
                        QVariantList{QStringLiteral("bench"), 1});
        // Reading the highest ID back works the same on both backends; it relies on the new player
        // having the highest one.
        entry.playerId = command.ExecuteScalar(QStringLiteral("SELECT MAX(PlayerID) FROM Player")).toInt();
    }
    return entry;
}

[[noreturn]] void fail(const QSqlQuery &query, const QString &what)
{
    throw CorbaltError(Platform::kDatabaseFailure, QStringLiteral("Bench"),
                       QStringLiteral("%1: %2").arg(what, query.lastError().text()));
}

// Returns the number after the key in the process status, or -1 if the file cannot be opened or
// the key is absent. For a line "VmRSS:   51200 kB" the prefix is cut off, the blanks are trimmed
// and the first word gives 51200.
long statusKB(const char *key)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray prefix(key);
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith(prefix))
            return line.mid(prefix.size()).trimmed().split(' ').value(0).toLong();
    return -1;
}

// Takes two digit characters without checking them: '4' and '7' give 4 * 10 + 7 = 47.
int twoDigits(const QChar *p) { return (p[0].unicode() - '0') * 10 + (p[1].unicode() - '0'); }

} // namespace

Settings &settings()
{
    static Settings s;
    return s;
}

Connection &Database(Purpose purpose, Backend backend)
{
    return benchDatabase(purpose, backend).database->connection();
}

Platform::ServerLogin ServerLoginOf(Purpose purpose)
{
    return benchDatabase(purpose, Backend::PostgreSQL).database->serverLogin();
}

qint32 BenchPlayer(Purpose purpose, Backend backend)
{
    return benchDatabase(purpose, backend).playerId;
}

// Opens a second connection to the same database, by file on SQLite and by login on PostgreSQL,
// and passes on the first connection's catalogue.
Connection OpenAnother(Purpose purpose, Backend backend)
{
    Testing::TestDatabase &db = *benchDatabase(purpose, backend).database;
    const Platform::SchemaCatalogue *catalogue = db.connection().catalogue();
    return backend == Backend::SQLite ? Connection::OpenSQLite(db.sqliteFile(), catalogue)
                                      : Connection::OpenPostgreSQL(db.serverLogin(), catalogue);
}

// Destroys the databases, so connections obtained from Database() must not be used afterwards. A
// later request creates a new one.
void DropDatabases()
{
    databases().clear();
}

// The order is a contract: WagerKinds() follows it entry by entry, and WagerValues() follows it
// from PlayerID on. A column added here needs its place in both.
const QStringList &WagerColumns()
{
    static const QStringList columns = {
        QStringLiteral("WagerID"),      QStringLiteral("PlayerID"),     QStringLiteral("CustomBetID"),
        QStringLiteral("WagerResultID"), QStringLiteral("WagerAmt"),    QStringLiteral("OrigWagerAmt"),
        QStringLiteral("PayOut"),       QStringLiteral("TotalPayout"),  QStringLiteral("AmtPaid"),
        QStringLiteral("ParlayCard"),   QStringLiteral("TeaserCard"),   QStringLiteral("Period"),
        QStringLiteral("AddDate"),      QStringLiteral("ModifiedDate"), QStringLiteral("AddedBy"),
        QStringLiteral("ModifiedBy"),   QStringLiteral("ExportStatus"), QStringLiteral("ExportDate"),
        QStringLiteral("ExtWagerID"),
    };
    return columns;
}

QString WagerSelect()
{
    return QStringLiteral("SELECT %1 FROM Wager").arg(WagerColumns().join(QStringLiteral(", ")));
}

const QList<BareKind> &WagerKinds()
{
    using K = BareKind;
    static const QList<BareKind> kinds = {
        K::Integer, K::Integer, K::Integer, K::Integer, K::Money,    K::Money,    K::Money,
        K::Money,   K::Money,   K::Integer, K::Integer, K::Integer, K::DateTime, K::DateTime,
        K::Text,    K::Text,    K::Text,    K::DateTime, K::Text,
    };
    return kinds;
}

// Depends on nothing but its arguments, so the same row number and player give the same wager in
// each run and on both backends.
QVariantList WagerValues(int i, qint32 playerId)
{
    // Spread amounts and stamps so that sorting has real work; about a third of the rows are
    // full-game wagers (Period Null) and settled ones carry a paid amount and an export date.
    static const QDateTime base(QDate(2024, 9, 1), QTime(12, 0));
    // 7919 shares no factor with 20000, so stakes repeat only after 20000 rows. Row 3 gives 23757
    // % 20000 + 1 = 3758, times 500 is 1879000 raw, or 187.90. The cast to 64 bits keeps the
    // product from overflowing.
    const qint64 stake = (static_cast<qint64>(i) * 7919 % 20000 + 1) * 500; // 0.05 .. 1000.00
    const Currency amount = Currency::FromRaw(stake);
    const bool settled = i % 4 == 1;
    const QVariant null = Variant::Null();
    const QDateTime added = base.addSecs(static_cast<qint64>(i) * 37);
    // Row 5 shows a settled wager: 5 % 4 is 1, so the result is 2, the export status "E" and the
    // paid amount equals the total payout. Its period is 5 % 4 + 1 = 2.
    return {
        playerId,
        null,
        settled ? 2 : 1,
        QVariant::fromValue(amount),
        QVariant::fromValue(amount),
        QVariant::fromValue(amount * 0.9090909),
        QVariant::fromValue(amount + amount * 0.9090909),
        settled ? QVariant::fromValue(amount + amount * 0.9090909) : null,
        i % 7 == 0 ? 1 : 0,
        0,
        i % 3 == 0 ? null : QVariant(i % 4 + 1),
        added,
        added.addSecs(60),
        QStringLiteral("clerk"),
        settled ? QVariant(QStringLiteral("grader")) : null,
        settled ? QStringLiteral("E") : QStringLiteral("R"),
        settled ? QVariant(added.addDays(1)) : null,
        QStringLiteral("EXT-%1").arg(i),
    };
}

// Converts a value to the form its backend stores: money as the raw integer on SQLite and as
// decimal text on PostgreSQL, date and time as text on SQLite. Nulls pass through first, before a
// conversion could turn them into a value.
QVariant BareBind(const QVariant &value, Backend backend)
{
    if (value.isNull())
        return value;
    if (value.metaType() == QMetaType::fromType<Currency>()) {
        const Currency amount = value.value<Currency>();
        return backend == Backend::SQLite ? QVariant(amount.Raw()) : QVariant(amount.ToString());
    }
    if (backend == Backend::SQLite && value.typeId() == QMetaType::QDateTime)
        return value.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    return value;
}

// Keeps the wagers per row count and player, so repeated calls do not pay for generating them
// again. The returned reference stays valid because the map is not cleared.
const QList<QVariantList> &GeneratedWagers(int rows, qint32 playerId)
{
    static std::map<std::pair<int, qint32>, QList<QVariantList>> made;
    QList<QVariantList> &wagers = made[{rows, playerId}];
    if (wagers.isEmpty()) {
        wagers.reserve(rows);
        for (int i = 0; i < rows; ++i)
            wagers.append(WagerValues(i, playerId));
    }
    return wagers;
}

// Writes the wagers in one transaction with one prepared statement, so a failed row leaves none of
// them behind.
void BareInsert(const Connection &connection, const QList<QVariantList> &wagers)
{
    const Backend backend = connection.backend();
    QSqlDatabase db = connection.database();
    // WagerID is left out for the database to assign, which leaves 18 columns for the 18 values of
    // a row.
    const QStringList columns = WagerColumns().mid(1);
    QStringList marks;
    for (qsizetype i = 0; i < columns.size(); ++i)
        marks << QStringLiteral("?");
    if (!db.transaction())
        throw CorbaltError(Platform::kDatabaseFailure, QStringLiteral("Bench"), db.lastError().text());
    try {
        // Declared inside the try block so that the statement is destroyed before the rollback or
        // the commit runs.
        QSqlQuery insert(db);
        if (!insert.prepare(QStringLiteral("INSERT INTO Wager (%1) VALUES (%2)")
                                .arg(columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")))))
            fail(insert, QStringLiteral("prepare"));
        for (const QVariantList &values : wagers) {
            for (qsizetype c = 0; c < values.size(); ++c)
                insert.bindValue(static_cast<int>(c), BareBind(values[c], backend));
            if (!insert.exec())
                fail(insert, QStringLiteral("insert"));
        }
    } catch (...) {
        db.rollback();
        throw;
    }
    if (!db.commit())
        throw CorbaltError(Platform::kDatabaseFailure, QStringLiteral("Bench"), db.lastError().text());
}

// Returns an invalid QDateTime for text under 19 characters and ignores what follows the 19th. In
// "2024-09-01 12:00:37" the year is 20 * 100 + 24, and the other parts start at 5, 8, 11, 14 and
// 17.
QDateTime ParseStoredDateTime(const QString &text)
{
    // "yyyy-MM-dd HH:mm:ss", the form the layer stores; fixed positions need no format parser.
    if (text.size() < 19)
        return QDateTime();
    const QChar *p = text.constData();
    const int year = twoDigits(p) * 100 + twoDigits(p + 2);
    return QDateTime(QDate(year, twoDigits(p + 5), twoDigits(p + 8)),
                     QTime(twoDigits(p + 11), twoDigits(p + 14), twoDigits(p + 17)));
}

// Expects the query to stand on a row of WagerSelect(), since values are fetched by position.
// DoNotOptimize keeps the compiler from dropping conversions whose results go unused, which would
// leave nothing to measure.
void BareReadRow(const QSqlQuery &query, Backend backend)
{
    const QList<BareKind> &kinds = WagerKinds();
    for (int c = 0; c < kinds.size(); ++c) {
        const QVariant raw = query.value(c);
        if (raw.isNull())
            continue;
        switch (kinds[c]) {
        case BareKind::Integer: {
            const int n = raw.toInt();
            benchmark::DoNotOptimize(n);
            break;
        }
        case BareKind::Money: {
            // Reverses BareBind: a raw integer on SQLite, text on PostgreSQL. Text that does not
            // parse counts as a default Currency instead of stopping the run.
            const Currency amount = backend == Backend::SQLite
                                        ? Currency::FromRaw(raw.toLongLong())
                                        : Currency::FromText(raw.toString()).value_or(Currency());
            benchmark::DoNotOptimize(amount);
            break;
        }
        case BareKind::DateTime: {
            const QDateTime stamp =
                backend == Backend::SQLite ? ParseStoredDateTime(raw.toString()) : raw.toDateTime();
            benchmark::DoNotOptimize(stamp);
            break;
        }
        case BareKind::Text: {
            const QString text = raw.toString();
            benchmark::DoNotOptimize(text);
            break;
        }
        }
    }
}

// SQLite has no TRUNCATE. PostgreSQL refuses to truncate a table that another references by
// foreign key unless both are named in the command.
void ClearWagers(const Connection &connection)
{
    QSqlQuery query(connection.database());
    const QString sql = connection.backend() == Backend::PostgreSQL ? QStringLiteral("TRUNCATE Picks, Wager")
                                                                    : QStringLiteral("DELETE FROM Wager");
    if (!query.exec(sql))
        fail(query, sql);
}

// The order matters: hand free heap memory back to the system, reset the kernel's peak mark, then
// read the baseline. Without the trim, memory left over from earlier work would raise the baseline
// and hide growth.
void PeakMemory::Start()
{
    ::malloc_trim(0);
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    m_ok = clear.open(QIODevice::WriteOnly) && clear.write("5") == 1;
    // QFile buffers its writes, so closing is what passes the 5 to the kernel, ahead of the
    // baseline reading.
    clear.close();
    m_baseKB = statusKB("VmRSS:");
    m_ok = m_ok && m_baseKB >= 0;
}

// Gives no value if Start() failed or the peak cannot be read. A baseline of 51200 kB and a peak
// of 61440 kB give 10240 / 1024 = 10 MB; a peak below the baseline counts as 0.
std::optional<double> PeakMemory::PeakGrowthMB() const
{
    const long peak = statusKB("VmHWM:");
    if (!m_ok || peak < 0)
        return std::nullopt;
    return static_cast<double>(std::max(0L, peak - m_baseKB)) / 1024.0;
}

QStringList &Notes()
{
    static QStringList notes;
    return notes;
}

// Call it after the measuring loop, when the iteration count is final. 1000 rows over 50
// iterations make 50000, which the library divides by the elapsed time.
void CountRows(benchmark::State &state, int rowsPerIteration)
{
    state.counters[QStringLiteral("rows/s").toStdString()] =
        benchmark::Counter(static_cast<double>(rowsPerIteration) * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate);
}

// Reports a plain number, not a rate, so the size of the answer can be compared between runs.
void CountAnswer(benchmark::State &state, qint64 rows)
{
    state.counters["rows"] = static_cast<double>(rows);
}

// For failures without a query at hand; the text is passed on as given, with no database error
// added.
void Fail(const QString &what)
{
    throw CorbaltError(Platform::kDatabaseFailure, QStringLiteral("Bench"), what);
}

} // namespace Corbalt::Bench
