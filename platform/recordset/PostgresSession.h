#pragma once

#include "platform/recordset/Connection.h"

#include <QByteArrayView>
#include <QLoggingCategory>
#include <QString>

namespace Corbalt::Platform {

// What QtSql does not offer of a PostgreSQL session, done over the driver's own connection with
// the libpq that Qt's driver itself loads.

// The log's category of the server's notices ("table ... does not exist, skipping" and the like):
// a notice is no fault, so it is written at the info level, which the log leaves out unless
// asked (QT_LOGGING_RULES="corbalt.server.notice.info=true"); a server's warning always shows.
const QLoggingCategory &ServerNotices();

// Sends the notices the server gives the session to the log (ServerNotices) rather than to
// standard error, where libpq writes them by default. Every server connection of the program
// gets it when it opens (Connection::OpenPostgreSQL).
void KeepNoticesInLog(const QSqlDatabase &db);

// Rows handed to the server's COPY ... FROM STDIN over the connection's own session. The
// statement is the caller's; what Write sends is data to the COPY alone, never read as a
// statement, whatever it holds. Nothing else may run on the connection until Finish. A copy left
// unfinished is ended as failed, so the server keeps none of it. Raises DatabaseError with the
// server's text.
class CopyIn
{
public:
    CopyIn(const Connection &connection, const QString &statement);
    ~CopyIn();
    CopyIn(const CopyIn &) = delete;
    CopyIn &operator=(const CopyIn &) = delete;

    void Write(QByteArrayView data);
    // Ends the data; raises when the server refuses the rows.
    void Finish();

private:
    Connection m_connection;
    void *m_session = nullptr; // the driver's PGconn; not owned
    bool m_open = false;
};

} // namespace Corbalt::Platform
