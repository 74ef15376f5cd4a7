/*
 * Opens the maker's database, turns failures into the errors callers expect, and creates the
 * product that works on the connection. The optional m_held records that an attempt was made,
 * apart from whether it succeeded, and blocks further attempts until CloseConnection. Program
 * information is stored here too, so it can be given before or after the product exists, though it
 * has to precede the product's SetCode to reach the description.
 */
#include "productinfo/CQZV.h"

#include "common/CCommon.h"
#include "productinfo/MakerConnection.h"

#include <QCoreApplication>
#include <QDir>

namespace Corbalt {

using Platform::Connection;
using Platform::DatabaseError;

namespace {

const QString kSource = QStringLiteral("Open Connection");

CorbaltError invalidLogin()
{
    return CorbaltError(kMakerInvalidLogin, kSource, QStringLiteral("Invalid QZV Systems username/password supplied."));
}

// A program in /opt/app/bin gives /opt/app.
QString installationRoot()
{
    QDir folder(QCoreApplication::applicationDirPath());
    folder.cdUp();
    return folder.path();
}

} // namespace

CQZV::CQZV(const QString &iniFolder, std::shared_ptr<CSQL> sql)
    : m_sql(sql ? std::move(sql) : std::make_shared<CSQL>())
{
    CCommon common;
    const QString ini = QDir(iniFolder.isEmpty() ? installationRoot() : iniFolder).filePath(QStringLiteral("QZVSystems.ini"));
    // Without the file the switch keeps its default, false.
    if (common.FileExists(ini))
        m_clientServer = !common.ReadINI(ini, QStringLiteral("[QZV Systems]"), QStringLiteral("DataPath")).isEmpty();
}

void CQZV::SetActiveConnection(const Connection &connection)
{
    // Setting m_held as well makes a later OpenConnection return at once.
    m_connection = connection;
    m_held = connection;
}

void CQZV::SetAppInfo(const std::optional<ApplicationInfo> &info)
{
    m_appInfo = info;
    if (m_product)
        m_product->SetAppInfo(info);
}

void CQZV::OpenConnection(const QString &sDataSource, const QString &sPassword, bool bClientServer)
{
    if (m_held)
        return;
    // A blank data source fails before any connection object is held, so a later call with a
    // good one opens.
    if (sDataSource.trimmed().isEmpty())
        throw invalidLogin();
    // Held before the attempt, so it stays set when the opening throws.
    m_held = Connection();
    try {
        m_connection = OpenMakerDatabase(sDataSource, sPassword, bClientServer, *m_sql);
        m_held = m_connection;
    } catch (const DatabaseError &e) {
        // A server's refusal says which login and what to do (the opening's own words).
        if (e.kind() == DatabaseError::Kind::AuthenticationFailed)
            throw bClientServer && !e.Description().isEmpty()
                ? CorbaltError(kMakerInvalidLogin, kSource, e.Description())
                : invalidLogin();
        if (e.kind() == DatabaseError::Kind::DatabaseMissing)
            throw CorbaltError(kMakerDatabaseNotFound, kSource,
                               QStringLiteral("Could not find QZV Systems database.\r\n\r\nData Source = ") + sDataSource);
        throw CorbaltError(kMakerOpenFailed, QStringLiteral("Open Connection - QZV Systems"), e.Description());
    } catch (const CorbaltError &e) {
        throw CorbaltError(kMakerOpenFailed, QStringLiteral("Open Connection - QZV Systems"), e.Description());
    }
    // Reached only on success, since each handler above throws. The product is fully set up before
    // a caller can give it a code.
    m_product = std::make_unique<CProduct>();
    m_product->SetActiveConnection(m_connection);
    m_product->SetAppInfo(m_appInfo);
}

void CQZV::CloseConnection()
{
    m_connection.Close();
    m_connection = Connection();
    m_held.reset();
    // Pointers obtained from Product() are invalid from here on. The program information stays for
    // the next opening.
    m_product.reset();
}

} // namespace Corbalt
