#pragma once

#include "platform/service/DatabaseService.h"

#include <QString>

#include <memory>

namespace Corbalt {

// The state a caller asks of the database server's service.
enum ServiceState : int { sqlStop = 1, sqlPause = 2, sqlStart = 3, sqlAutoStart = 4 };

// Reads and changes the state of the database server's service on this computer, showing the
// "Please Wait..." progress while a change takes effect.
class CSQL
{
public:
    // The service defaults to this computer's PostgreSQL clusters; tests give their own.
    explicit CSQL(std::shared_ptr<Platform::DatabaseService> service = {}, int waitMilliseconds = 5000);

    int GetSQLStatus(const QString &ServerName);
    // UserID and Password are kept for callers; a cluster starts without a database login.
    bool SetSQLService(const QString &ServerName, int State, const QString &UserID, const QString &Password,
                       bool DisplayMessage);
    bool SetAutoStart(const QString &ServerName, bool AutoStart);

private:
    void ShowServiceMessage(const QString &title, const QString &message);

    std::shared_ptr<Platform::DatabaseService> m_service;
    int m_waitMilliseconds;
};

} // namespace Corbalt
