/*
 * Opens, holds and closes the program's connection to the product database, builds the statements
 * of its lookup lists and compacts its tables. An opening can be split: BeginOpenConnection starts
 * it on another thread, and OpenConnection takes the result when its arguments are the same, or
 * else opens the database itself. m_held is set by the first attempt, even a failed one, and
 * blocks further openings until CloseConnection clears it. Failures leave OpenConnection under the
 * error numbers that the header declares.
 */
#include "business/datacore/CCorbalt.h"

#include "business/datacore/ProductConnection.h"
#include "business/datacore/modCorbalt.h"
#include "dbtools/schema/InstalledDatabase.h"
#include "common/Conversion.h"
#include "platform/recordset/Command.h"
#include "platform/recordset/SqlDialect.h"

#include <QSettings>

#include <future>

namespace Corbalt {

using Platform::Connection;
using Platform::DatabaseError;

namespace {

// Also works as a mark: OpenConnection lets an invalid login pass unchanged only when it carries
// exactly this source.
const QString kSource = QStringLiteral("Open Connection");

CorbaltError invalidLogin()
{
    return CorbaltError(kInvalidLogin, kSource, QStringLiteral("Invalid Corbalt username/password supplied."));
}

} // namespace

// Each case names a table and its key and calls at most one of the three helpers. They overwrite
// the filter but append to the values, so a second call would leave more values than marks.
// BetStyle with key 3 gives SELECT * FROM BetStyle WHERE BetStyleID = ? ORDER BY SortOrder NULLS
// FIRST, BetStyleID, with 3 as the one value.
bool CCorbalt::LookupStatement(GetDataType kind, const QVariant &lID, QString &sql, QVariantList &values)
{
    QString table;
    QString filter;
    // The place of nulls is spelled out because the back-ends differ: ascending, SQLite puts them
    // first by default and PostgreSQL last.
    QString order = QStringLiteral("SortOrder NULLS FIRST");
    // Names of installed rows compare as the book's names do: without regard to case.
    const auto named = [&](const QString &column, const QStringList &names) {
        // One mark and one value for each name, in step: Parlay and Teaser give lower(BetType) IN
        // (lower(?), lower(?)).
        QStringList marks;
        for (const QString &name : names) {
            marks << QStringLiteral("lower(?)");
            values << name;
        }
        filter = QStringLiteral("lower(%1) IN (%2)").arg(column, marks.join(QStringLiteral(", ")));
    };
    const auto flagged = [&](const QString &column) {
        filter = column + QStringLiteral(" = ?");
        values << 1;
    };
    // A given key narrows the list to its row; it reads as a whole number.
    const auto keyed = [&](const QString &column) {
        filter = column + QStringLiteral(" = ?");
        values << Conv::CLng(lID);
    };
    QString key;
    switch (kind) {
    case Unit:
        table = QStringLiteral("Unit"), key = QStringLiteral("UnitID");
        break;
    case AllBetTypes:
        table = QStringLiteral("BetType"), key = QStringLiteral("BetTypeID");
        break;
    case CustomBetType:
        table = QStringLiteral("BetType"), key = QStringLiteral("BetTypeID");
        named(QStringLiteral("BetType"), {QStringLiteral("Parlay"), QStringLiteral("Teaser")});
        break;
    case VigOdds:
    case ParlayTeaserOdds:
    case MoneyLineOdds:
        table = QStringLiteral("CustomBetOdds"), key = QStringLiteral("CustomBetOddsID");
        // Three lists share one table; the flag column chosen here tells their rows apart.
        flagged(kind == VigOdds ? QStringLiteral("Vig")
                                : kind == ParlayTeaserOdds ? QStringLiteral("ParlayTeaser") : QStringLiteral("MoneyLine"));
        break;
    case BetStyle:
        table = QStringLiteral("BetStyle"), key = QStringLiteral("BetStyleID");
        if (lID.isValid())
            keyed(key);
        break;
    case Sport:
        table = QStringLiteral("Sport"), key = QStringLiteral("SportID");
        order = QStringLiteral("lower(Sport) NULLS FIRST");
        break;
    case Week:
        table = QStringLiteral("Week"), key = QStringLiteral("WeekID");
        break;
    case OverUnder:
        table = QStringLiteral("OverUnder"), key = QStringLiteral("OverUnderID");
        break;
    case Over:
    case Under:
        table = QStringLiteral("OverUnder"), key = QStringLiteral("OverUnderID");
        named(QStringLiteral("OverUnder"), {kind == Over ? QStringLiteral("Over") : QStringLiteral("Under")});
        break;
    case OverUnderDesc:
        table = QStringLiteral("OverUnder"), key = QStringLiteral("OverUnderID");
        // This kind describes a single row, so a missing key raises instead of widening the read
        // to the whole table.
        if (!lID.isValid())
            throw CorbaltError(modCorbalt::kReadFailed, QStringLiteral("Get Data"),
                               QStringLiteral("The over/under list needs the key of its row."));
        keyed(key);
        break;
    case WagerResult:
        table = QStringLiteral("WagerResult"), key = QStringLiteral("WagerResultID");
        if (lID.isValid())
            keyed(key);
        break;
    case Parlay:
    case Teaser:
    case Reverse:
    case IfWinWager:
    case IfActionWager:
    case RoundRobin: {
        table = QStringLiteral("BetType"), key = QStringLiteral("BetTypeID");
        const QString name = kind == Parlay          ? QStringLiteral("Parlay")
                             : kind == Teaser        ? QStringLiteral("Teaser")
                             : kind == Reverse       ? QStringLiteral("Reverse")
                             : kind == IfWinWager    ? QStringLiteral("If Win Wager")
                             : kind == IfActionWager ? QStringLiteral("If Action Wager")
                                                     : QStringLiteral("Round Robin");
        named(QStringLiteral("BetType"), {name});
        break;
    }
    case Download:
        table = QStringLiteral("Download"), key = QStringLiteral("DownloadID");
        break;
    case GameSort:
        table = QStringLiteral("GameSort"), key = QStringLiteral("GameSortID");
        break;
    default:
        // Tells the caller that the kind is not read directly from a table; sql and values are
        // left as they came.
        return false;
    }
    // Rows of equal place keep the order of their keys on both back-ends.
    sql = QStringLiteral("SELECT * FROM %1%2 ORDER BY %3, %4")
              .arg(table, filter.isEmpty() ? QString() : QStringLiteral(" WHERE ") + filter, order, key);
    return true;
}

// An opening in progress. The arguments are kept so that OpenConnection can tell whether it is the
// one asked for; the future brings the connection or the error. The header only declares this
// type, so the destructor has to be defined below it, where unique_ptr can see the whole type.
struct CCorbalt::EarlyOpen
{
    QString dataSource;
    QString password;
    std::future<Connection> connection;
};

CCorbalt::CCorbalt(std::shared_ptr<CSQL> sql)
    : m_sql(sql ? std::move(sql) : std::make_shared<CSQL>())
{
}

// An opening begun and never taken is waited for and closed.
CCorbalt::~CCorbalt() = default;

// Marks the connection as held too, so a later OpenConnection leaves it in place instead of
// opening another.
void CCorbalt::SetActiveConnection(const Connection &connection)
{
    m_connection = connection;
    m_held = connection;
}

QString CCorbalt::ServerLogin()
{
    return Schema::DefaultServerLogin();
}

QString CCorbalt::LocalLogin()
{
    return QSettings().value(QStringLiteral("Database/LocalLogin"), QStringLiteral("AdsSys")).toString();
}

void CCorbalt::BeginOpenConnection(const QString &sDataSource, const QString &sPassword, bool bClientServer)
{
    // A second call also stops here, so the first opening begun is kept. A backslash means a
    // cluster of this computer, which OpenConnection opens itself.
    if (m_held || m_early || !bClientServer || sDataSource.trimmed().isEmpty() || sDataSource.contains(u'\\'))
        return;
    m_early = std::make_unique<EarlyOpen>();
    m_early->dataSource = sDataSource;
    m_early->password = sPassword;
    // Runs on another thread, perhaps after the caller's strings are gone, so it holds copies and
    // its own share of the CSQL object rather than this object.
    m_early->connection = Connection::OpenMeanwhile([sDataSource, sPassword, sql = m_sql] {
        return OpenProductDatabase(sDataSource, sPassword, true, *sql);
    });
}

void CCorbalt::OpenConnection(const QString &sDataSource, const QString &sPassword, bool bClientServer)
{
    if (m_held)
        return;
    // Moved out of the member, so this attempt either uses the early opening or drops it on
    // return; a later attempt cannot meet an old one.
    const std::unique_ptr<EarlyOpen> early = std::move(m_early);
    // Set before anything can fail: an attempt that throws still counts as held, and the next call
    // returns at once until CloseConnection.
    m_held = Connection();
    try {
        // A password is not asked for: the embedded file has no login, and a server's comes
        // from ~/.pgpass or PGPASSWORD when none is given.
        if (sDataSource.trimmed().isEmpty())
            throw invalidLogin();
        // An opening begun for another source or password is not used. get() rethrows an error of
        // the other thread here, so early and direct openings go through the same handlers.
        if (early && bClientServer && early->dataSource == sDataSource && early->password == sPassword)
            m_connection = early->connection.get();
        else
            m_connection = OpenProductDatabase(sDataSource, sPassword, bClientServer, *m_sql);
        m_held = m_connection;
        SealCarriedPasswords(m_connection);
    } catch (const DatabaseError &e) {
        // A server's refusal says which login and what to do (the opening's own words).
        if (e.kind() == DatabaseError::Kind::AuthenticationFailed)
            throw bClientServer && !e.Description().isEmpty() ? CorbaltError(kInvalidLogin, kSource, e.Description())
                                                              : invalidLogin();
        if (e.kind() == DatabaseError::Kind::DatabaseMissing)
            throw CorbaltError(kDatabaseNotFound, kSource,
                               QStringLiteral("Could not find Corbalt database.\r\n\r\nData Source = ") + sDataSource);
        throw CorbaltError(kOpenConnectionFailed, QStringLiteral("Open Connection  - Corbalt"), e.Description());
    } catch (const CorbaltError &e) {
        // The blank data source thrown above arrives here and keeps its number. Other errors
        // become kOpenConnectionFailed with the cause's text. What the handler above throws does
        // not come through this one.
        if (e.Number() == kInvalidLogin && e.Source() == kSource)
            throw;
        throw CorbaltError(kOpenConnectionFailed, QStringLiteral("Open Connection  - Corbalt"), e.Description());
    }
}

QString CCorbalt::FormatMoneyLine(const QString &sMoneyLine)
{
    return modCorbalt::MoneyLineText(sMoneyLine);
}

void CCorbalt::CloseConnection()
{
    // Waits for an opening still under way before the held connection is closed. m_held keeps a
    // copy of the connection, so it is cleared as well, and that is what allows a new
    // OpenConnection.
    m_early.reset();
    m_connection.Close();
    m_connection = Connection();
    m_held.reset();
}

void CCorbalt::PackTables(bool, const QString &)
{
    // Nothing to pack before an opening or after a failed one. The dialect supplies the statements
    // because each back-end compacts in its own way, and each runs in its own try, so one refusal
    // does not stop the rest.
    if (!m_connection.IsOpen())
        return;
    // The tables the book grows and shrinks.
    const QStringList statements = m_connection.Dialect().CompactStatements(
        {QStringLiteral("Picks"), QStringLiteral("Wager"), QStringLiteral("LinesOddsH"), QStringLiteral("LinesOdds"),
         QStringLiteral("Schedule"), QStringLiteral("PeriodScore"), QStringLiteral("Season")});
    Platform::Command command(m_connection);
    for (const QString &statement : statements) {
        try {
            command.Execute(statement, {}, QStringLiteral("Pack Tables"));
        } catch (const CorbaltError &) {
            // A statement the server refuses is skipped; the next one still runs.
        }
    }
}

} // namespace Corbalt
