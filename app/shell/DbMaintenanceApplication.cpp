#include "app/shell/DbMaintenanceApplication.h"

#include "app/shell/Application.h"
#include "app/shell/DbMaintenanceLocal.h"
#include "app/shell/DbMaintenanceServer.h"

namespace Corbalt::Shell {

Platform::Connection ApplicationProductLink::Connection() const
{
    return m_application.oCorbalt().ActiveConnection();
}

void ApplicationProductLink::Close()
{
    m_application.oCorbalt().CloseConnection();
}

void ApplicationProductLink::Reopen()
{
    m_application.oCorbalt().OpenConnection(m_application.sDataPath, m_application.sPassword,
                                            m_application.bClientServer);
    const Platform::Connection connection = m_application.oCorbalt().ActiveConnection();
    m_application.oUser().SetActiveConnection(connection);
    m_application.oRole().SetActiveConnection(connection);
    m_application.oAppConfig().SetActiveConnection(connection);
}

ApplicationDbMaintenance::ApplicationDbMaintenance(Application &application)
    : link(application)
{
    const QString product = application.oQZV().Product()->Name();
    if (!application.bClientServer) {
        service = std::make_unique<LocalDbMaintenance>(application.sDataPath, product, link);
        return;
    }
    // Where the open connection went, whichever form the data path had; the password the
    // PostgreSQL way unless start-up had one.
    const QSqlDatabase db = link.Connection().database();
    Platform::ServerLogin login;
    login.host = db.hostName();
    login.port = db.port() > 0 ? db.port() : 5432;
    login.database = db.databaseName();
    login.user = db.userName();
    login.password = application.sPassword;
    service = std::make_unique<ServerDbMaintenance>(ServerDbMaintenance::DefaultBackupFolder(), login, product, link);
}

} // namespace Corbalt::Shell
