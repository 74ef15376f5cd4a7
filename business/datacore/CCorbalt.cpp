#include "business/datacore/CCorbalt.h"

#include "business/datacore/ProductConnection.h"
#include "platform/recordset/Command.h"

#include <QSettings>

namespace Corbalt {

using Platform::Connection;
using Platform::DatabaseError;

namespace {

const QString kSource = QStringLiteral("Open Connection");

CorbaltError invalidLogin()
{
    return CorbaltError(kInvalidLogin, kSource, QStringLiteral("Invalid Corbalt username/password supplied."));
}

} // namespace

CCorbalt::CCorbalt(std::shared_ptr<CSQL> sql)
    : m_sql(sql ? std::move(sql) : std::make_shared<CSQL>())
{
}

void CCorbalt::SetActiveConnection(const Connection &connection)
{
    m_connection = connection;
    m_held = connection;
}

QString CCorbalt::ServerLogin()
{
    return QSettings().value(QStringLiteral("Database/ServerLogin"), QStringLiteral("sa")).toString();
}

QString CCorbalt::LocalLogin()
{
    return QSettings().value(QStringLiteral("Database/LocalLogin"), QStringLiteral("AdsSys")).toString();
}

void CCorbalt::OpenConnection(const QString &sDataSource, const QString &sPassword, bool bClientServer)
{
    if (m_held)
        return;
    m_held = Connection();
    try {
        // A password is not asked for: the embedded file has no login, and a server's comes
        // from ~/.pgpass or PGPASSWORD when none is given.
        if (sDataSource.trimmed().isEmpty())
            throw invalidLogin();
        m_connection = OpenProductDatabase(sDataSource, sPassword, bClientServer, *m_sql);
        m_held = m_connection;
    } catch (const DatabaseError &e) {
        if (e.kind() == DatabaseError::Kind::AuthenticationFailed)
            throw invalidLogin();
        if (e.kind() == DatabaseError::Kind::DatabaseMissing)
            throw CorbaltError(kDatabaseNotFound, kSource,
                               QStringLiteral("Could not find Corbalt database.\r\n\r\nData Source = ") + sDataSource);
        throw CorbaltError(kOpenConnectionFailed, QStringLiteral("Open Connection  - Corbalt"), e.Description());
    } catch (const CorbaltError &e) {
        if (e.Number() == kInvalidLogin && e.Source() == kSource)
            throw;
        throw CorbaltError(kOpenConnectionFailed, QStringLiteral("Open Connection  - Corbalt"), e.Description());
    }
}

void CCorbalt::CloseConnection()
{
    m_connection.Close();
    m_connection = Connection();
    m_held.reset();
}

void CCorbalt::PackTables(bool, const QString &)
{
    if (!m_connection.IsOpen())
        return;
    QStringList statements;
    if (m_connection.backend() == Platform::Backend::SQLite) {
        statements << QStringLiteral("VACUUM");
    } else {
        for (const char *table : {"Picks", "Wager", "LinesOddsH", "LinesOdds", "Schedule", "PeriodScore", "Season"})
            statements << QStringLiteral("VACUUM ANALYZE %1").arg(QLatin1String(table));
    }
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
