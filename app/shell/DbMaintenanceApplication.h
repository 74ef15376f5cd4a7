#pragma once

#include "dbtools/backup/DbMaintenance.h"

#include <memory>

namespace Corbalt::Shell {

class Application;

// Glue between the backup engine and the running program: it holds the application object,
// which the headless engine must not know.

// The program's product connection as the maintenance services see it: closed and opened
// again through CCorbalt with the data path and password of start-up; after a reopen the
// application's own user, role and settings objects are handed the new connection.
class ApplicationProductLink final : public Backup::ProductDatabaseLink
{
public:
    explicit ApplicationProductLink(Application &application)
        : m_application(application)
    {
    }
    Platform::Connection Connection() const override;
    void Close() override;
    void Reopen() override;

private:
    Application &m_application; // not owned
};

// The maintenance services of the running program with the link they work through (see
// Backup::MakeDbMaintenance).
struct ApplicationDbMaintenance
{
    explicit ApplicationDbMaintenance(Application &application);
    ApplicationProductLink link;
    std::unique_ptr<Backup::DbMaintenanceService> service;
};

} // namespace Corbalt::Shell
