/*
 * Lets the maintenance services close and reopen the product connection of the running program.
 * The link keeps no connection itself but asks the application's CCorbalt each time, so a caller
 * gets the new one after Reopen.
 */
#include "app/shell/DbMaintenanceApplication.h"

#include "app/shell/Application.h"
#include "dbtools/backup/DbMaintenanceFactory.h"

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
    // Fetched after the opening, since these three objects would otherwise go on with the closed
    // connection.
    const Platform::Connection connection = m_application.oCorbalt().ActiveConnection();
    m_application.oUser().SetActiveConnection(connection);
    m_application.oRole().SetActiveConnection(connection);
    m_application.oAppConfig().SetActiveConnection(connection);
    m_application.GuardWrites();
}

// The link is declared before the service, so it exists when the service is given it and is
// destroyed after it.
ApplicationDbMaintenance::ApplicationDbMaintenance(Application &application)
    : link(application)
    , service(Backup::MakeDbMaintenance(application.bClientServer, application.sDataPath, application.sPassword,
                                        application.oQZV().Product()->Name(), link))
{
}

} // namespace Corbalt::Shell
