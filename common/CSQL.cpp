/*
 * Changes the state of a database service by sending the one request that fits its current status.
 * SetSQLService reads the status, sends at most one of Stop, Pause, Continue and Start, and shows
 * the progress if asked. For sqlAutoStart it then also switches on automatic starting.
 */
#include "common/CSQL.h"

#include "common/PromptService.h"

#include <QThread>

namespace Corbalt {

using Platform::ServiceStatus;

CSQL::CSQL(std::shared_ptr<Platform::DatabaseService> service, int waitMilliseconds)
    : m_service(service ? std::move(service) : std::make_shared<Platform::PostgresClusterService>())
    , m_waitMilliseconds(waitMilliseconds)
{
}

int CSQL::GetSQLStatus(const QString &ServerName)
{
    return static_cast<int>(m_service->Status(ServerName));
}

bool CSQL::SetSQLService(const QString &ServerName, int State, const QString &, const QString &, bool DisplayMessage)
{
    if (State < sqlStop || State > sqlAutoStart)
        return false;
    const QString title = QStringLiteral("Service Manager");
    QString message;
    // sqlAutoStart includes starting: a stopped service is started and a paused one continued
    // before the automatic start is set.
    const bool starting = State == sqlStart || State == sqlAutoStart;
    // Stays true when no request is needed, so asking a running service to start succeeds, with an
    // empty message and hence no progress window.
    bool accepted = true;
    switch (static_cast<ServiceStatus>(GetSQLStatus(ServerName))) {
    case ServiceStatus::Running:
        if (State == sqlStop) {
            accepted = m_service->Stop(ServerName);
            message = QStringLiteral("Stopping Database Service");
        } else if (State == sqlPause) {
            accepted = m_service->Pause(ServerName);
            message = QStringLiteral("Pausing Database Service");
        }
        break;
    case ServiceStatus::Paused:
        if (starting) {
            accepted = m_service->Continue(ServerName);
            message = QStringLiteral("Restarting Database Service");
        } else if (State == sqlStop) {
            accepted = m_service->Stop(ServerName);
            message = QStringLiteral("Stopping Database Service");
        }
        break;
    case ServiceStatus::Stopped:
        if (starting) {
            accepted = m_service->Start(ServerName);
            message = QStringLiteral("Starting Database Service");
        } else if (State == sqlPause) {
            accepted = m_service->Pause(ServerName);
            message = QStringLiteral("Pausing Database Service");
        }
        break;
    default:
        break;
    }
    // A refused request ends here, before any message or wait and before the automatic start is
    // touched.
    if (!accepted)
        return false;
    if (!message.isEmpty() && DisplayMessage)
        ShowServiceMessage(title, message);
    if (State == sqlAutoStart)
        SetAutoStart(ServerName, true);
    return true;
}

bool CSQL::SetAutoStart(const QString &ServerName, bool AutoStart)
{
    return m_service->SetAutoStart(ServerName, AutoStart);
}

// Blocks the calling thread for the whole wait, 5 seconds by default, so SetSQLService returns
// only afterwards.
void CSQL::ShowServiceMessage(const QString &title, const QString &message)
{
    ProgressReporter &progress = Progress();
    progress.Start(title, 0);
    progress.SetCaption(message);
    // The service needs a moment after it accepted the request; the wait is fixed, not polled.
    QThread::msleep(static_cast<unsigned long>(m_waitMilliseconds));
    progress.Finish();
}

} // namespace Corbalt
