/*
 * Opens one of the installation's databases, from a file or on a PostgreSQL server, and hands it
 * back after its identity and version are checked. OpenInstalledDatabase picks the way in;
 * openServer may first start a local cluster and puts login failures into the program's words.
 */
#include "dbtools/schema/InstalledDatabase.h"

#include "common/CCommon.h"
#include "dbtools/schema/ServerLoginFailure.h"

#include <QDir>

namespace Corbalt::Schema {

using Platform::Connection;

namespace {

const Platform::SchemaCatalogue &catalogueOf(Database database)
{
    return database == Database::Maker ? MakerCatalogue() : Catalogue();
}

// The embedded database file of a data folder ("...\Data\" or ".../Data/").
QString databaseFile(const InstalledDatabase &which, const QString &sDataSource)
{
    QString folder = sDataSource.trimmed();
    // Outside Windows a backslash is an ordinary character in a file name, so a folder written the
    // Windows way would not be found without this.
    folder.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return QDir(folder).filePath(which.fileName);
}

Connection openServer(const InstalledDatabase &which, const QString &sDataSource, const QString &sPassword, CSQL &sql)
{
    QString address = sDataSource.trimmed();
    const qsizetype slash = address.indexOf(QLatin1Char('\\'));
    // For "SRV\MAIN" the host is "SRV", compared without regard to case, and the address becomes
    // "SRV". Without a backslash no service is touched.
    if (slash >= 0) {
        // A cluster of this computer is brought up (and set to start with it) before connecting.
        const QString host = address.left(slash).toUpper().trimmed();
        if (host == CCommon().GetComputerName().toUpper().trimmed())
            sql.SetSQLService(sDataSource, sqlAutoStart, which.serverLogin, sPassword, true);
        address = address.left(slash).trimmed();
    }
    Platform::ServerLogin login;
    login.SetAddress(address);
    login.database = which.serverDatabase;
    login.user = which.serverLogin;
    login.password = sPassword;
    try {
        return Connection::OpenPostgreSQL(login, &catalogueOf(which.database));
    } catch (const Platform::DatabaseError &e) {
        // Said in the program's words; libpq's own text goes to the log.
        LoginFailure failure = LoginFailureOf(e.Description());
        // The message text is classified first; the error's kind decides only when the text tells
        // nothing.
        if (failure == LoginFailure::None && e.kind() == Platform::DatabaseError::Kind::AuthenticationFailed)
            failure = LoginFailure::WrongPassword;
        // Other database errors go on unchanged and are not logged here.
        if (failure == LoginFailure::None)
            throw;
        LogLoginFailure(login, e.Description());
        if (failure == LoginFailure::Unreachable)
            throw Platform::DatabaseError(Platform::DatabaseError::Kind::ConnectionLost, e.Number(), e.Source(),
                                          LoginFailureText(failure, login));
        // Any recognised failure but Unreachable becomes an authentication failure with one fixed
        // number; Unreachable keeps the number it came with.
        throw Platform::DatabaseError(Platform::DatabaseError::Kind::AuthenticationFailed, Platform::kAuthenticationFailed,
                                      e.Source(), LoginFailureText(failure, login));
    }
}

} // namespace

QString DefaultServerLogin(const QSettings &settings)
{
    return settings.value(QStringLiteral("Database/ServerLogin"), QStringLiteral("sa")).toString();
}

Connection OpenInstalledDatabase(const InstalledDatabase &which, const QString &sDataSource, const QString &sPassword,
                                 bool bClientServer, CSQL &sql)
{
    Connection connection = bClientServer
        ? openServer(which, sDataSource, sPassword, sql)
        : Connection::OpenSQLite(databaseFile(which, sDataSource), &catalogueOf(which.database));
    try {
        // Identity comes before version: a foreign file has no version table, so it would
        // otherwise be reported as version 0 and in need of the installer.
        CheckApplicationId(connection, which.database);
        CheckVersion(connection, which.database);
    } catch (...) {
        connection.Close();
        throw;
    }
    return connection;
}

} // namespace Corbalt::Schema
