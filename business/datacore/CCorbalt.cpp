#include "business/datacore/CCorbalt.h"

#include "common/CCommon.h"
#include "dbtools/schema/Migrations.h"
#include "platform/recordset/Command.h"

#include <QDir>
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

// The embedded database file of a data folder ("...\Data\" or ".../Data/").
QString databaseFile(const QString &sDataSource)
{
    QString folder = sDataSource.trimmed();
    folder.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return QDir(folder).filePath(QStringLiteral("Corbalt.db"));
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
        if (sDataSource.trimmed().isEmpty() || sPassword.trimmed().isEmpty())
            throw invalidLogin();
        if (bClientServer) {
            m_connection = openServer(sDataSource, sPassword);
        } else {
            // The embedded database has no login of its own; the password check above stays so
            // that both modes ask the same of their caller.
            // A file that is not ours is closed again, not left as the active connection.
            Connection opened = Connection::OpenSQLite(databaseFile(sDataSource), &Schema::Catalogue());
            Schema::CheckApplicationId(opened, Schema::Database::Product);
            m_connection = opened;
        }
        m_held = m_connection;
    } catch (const DatabaseError &e) {
        switch (e.kind()) {
        case DatabaseError::Kind::AuthenticationFailed:
            throw invalidLogin();
        case DatabaseError::Kind::DatabaseMissing:
            throw CorbaltError(kDatabaseNotFound, kSource,
                               QStringLiteral("Could not find Corbalt database.\r\n\r\nData Source = ") + sDataSource);
        case DatabaseError::Kind::UniqueViolation:
        case DatabaseError::Kind::Other:
            break;
        }
        throw CorbaltError(kOpenConnectionFailed, QStringLiteral("Open Connection  - Corbalt"), e.Description());
    } catch (const CorbaltError &e) {
        if (e.Number() == kInvalidLogin && e.Source() == kSource)
            throw;
        throw CorbaltError(kOpenConnectionFailed, QStringLiteral("Open Connection  - Corbalt"), e.Description());
    }
}

Connection CCorbalt::openServer(const QString &sDataSource, const QString &sPassword)
{
    QString server = sDataSource.trimmed();
    const qsizetype slash = server.indexOf(QLatin1Char('\\'));
    if (slash >= 0) {
        // A cluster of this computer is brought up (and set to start with it) before connecting.
        const QString host = server.left(slash).toUpper().trimmed();
        if (host == CCommon().GetComputerName().toUpper().trimmed())
            m_sql->SetSQLService(sDataSource, sqlAutoStart, ServerLogin(), sPassword, true);
        server = server.left(slash).trimmed();
    }
    Platform::ServerLogin login;
    login.SetAddress(server);
    login.database = QStringLiteral("corbalt");
    login.user = ServerLogin();
    login.password = sPassword;
    return Connection::OpenPostgreSQL(login, &Schema::Catalogue());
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
