/*
 * Reaches the PostgreSQL session beneath a Qt connection through libpq functions resolved at run
 * time, for two jobs: sending the server's notices to a log category and streaming rows into a
 * COPY. Both need the same two things, the LibPq function table and the pg_conn that sessionOf
 * takes out of the driver's handle. A copy runs from the constructor through calls of Write to
 * Finish, with m_open telling whether the server still takes data. However a copy ends,
 * drainResults empties the session, since libpq is ready for another command only once PQgetResult
 * has returned null.
 */
#include "platform/recordset/PostgresSession.h"

#include "platform/recordset/DriverLibrary.h"
#include "platform/recordset/SqlStatements.h"

#include <QDebug>
#include <QSqlDriver>
#include <QVariant>

#include <algorithm>

// Declared at global scope because libpq's own struct tags live there; the pointers are passed on
// and never dereferenced here.
struct pg_conn;
struct pg_result;

namespace Corbalt::Platform {

Q_LOGGING_CATEGORY(ServerNotices, "corbalt.server.notice", QtWarningMsg)

namespace {

const QString kCopySource = QStringLiteral("Copy Rows");

// libpq's C interface values used here (libpq-fe.h, postgres_ext.h).
constexpr int kCommandOk = 1; // PGRES_COMMAND_OK
constexpr int kCopyIn = 4;    // PGRES_COPY_IN
constexpr int kSeverity = 'V'; // PG_DIAG_SEVERITY_NONLOCALIZED: "NOTICE", "WARNING", ... in any language
// The most one call hands libpq (its length is an int).
constexpr qsizetype kMostPerCall = 1 << 20;

// QtSql offers neither a notice receiver nor COPY. They are taken from the libpq that Qt's
// PostgreSQL driver itself loads (libpq.so.5), so the program needs no header or link of its own.
struct LibPq
{
    using NoticeReceiver = void (*)(void *, const pg_result *);
    NoticeReceiver (*setNoticeReceiver)(pg_conn *, NoticeReceiver, void *) = nullptr;
    char *(*resultErrorField)(const pg_result *, int) = nullptr;
    char *(*resultErrorMessage)(const pg_result *) = nullptr;
    int (*resultStatus)(const pg_result *) = nullptr;
    void (*clear)(pg_result *) = nullptr;
    pg_result *(*exec)(pg_conn *, const char *) = nullptr;
    pg_result *(*getResult)(pg_conn *) = nullptr;
    int (*putCopyData)(pg_conn *, const char *, int) = nullptr;
    int (*putCopyEnd)(pg_conn *, const char *) = nullptr;
    char *(*errorMessage)(const pg_conn *) = nullptr;
    // Tested before the first call through a pointer. The later members of CopyIn do not test it
    // again: they rely on its constructor having done so.
    QString failure;

    // Nothing when the library cannot be had (failure says why).
    static const LibPq &Get()
    {
        // Resolved once, on first use; a failure is kept as well, so the library is not looked for
        // a second time.
        static const LibPq api = [] {
            LibPq a;
            DriverLibrary library(QStringLiteral("pq"), 5);
            library.Resolve(a.setNoticeReceiver, "PQsetNoticeReceiver");
            library.Resolve(a.resultErrorField, "PQresultErrorField");
            library.Resolve(a.resultErrorMessage, "PQresultErrorMessage");
            library.Resolve(a.resultStatus, "PQresultStatus");
            library.Resolve(a.clear, "PQclear");
            library.Resolve(a.exec, "PQexec");
            library.Resolve(a.getResult, "PQgetResult");
            library.Resolve(a.putCopyData, "PQputCopyData");
            library.Resolve(a.putCopyEnd, "PQputCopyEnd");
            library.Resolve(a.errorMessage, "PQerrorMessage");
            a.failure = library.Failure();
            return a;
        }();
        return api;
    }
};

pg_conn *sessionOf(const QSqlDatabase &db)
{
    const QVariant handle = db.driver() ? db.driver()->handle() : QVariant();
    // Qt names the driver's handle by libpq's struct or its typedef.
    if (!handle.isValid() || (qstrcmp(handle.typeName(), "pg_conn*") != 0 && qstrcmp(handle.typeName(), "PGconn*") != 0))
        return nullptr;
    // The variant holds the pointer itself, so data() is the address of a pg_conn pointer, hence
    // the extra indirection.
    return *static_cast<pg_conn *const *>(handle.data());
}

// Called by libpq from inside its own calls. The result stays libpq's, which frees it afterwards,
// so it is not cleared here. A notice without the severity field gives null, which qstrcmp
// accepts, and goes to the info level.
void logNotice(void *, const pg_result *result)
{
    const LibPq &pq = LibPq::Get();
    const QString text = QString::fromUtf8(pq.resultErrorMessage(result)).trimmed();
    if (qstrcmp(pq.resultErrorField(result, kSeverity), "WARNING") == 0)
        qCWarning(ServerNotices).noquote() << text;
    else
        qCInfo(ServerNotices).noquote() << text;
}

DatabaseError copyFailure(const QString &text)
{
    return DatabaseError(DatabaseError::Kind::Other, kDatabaseFailure, kCopySource,
                         text.trimmed().isEmpty() ? QStringLiteral("The server ended the copy of rows.") : text.trimmed());
}

// Takes every result the session has left; returns the first failure's text (empty when none).
QString drainResults(const LibPq &pq, pg_conn *session)
{
    QString failure;
    // Runs until libpq returns null; stopping at the first failure would leave the session busy
    // for the next statement.
    while (pg_result *result = pq.getResult(session)) {
        if (pq.resultStatus(result) != kCommandOk && failure.isEmpty())
            failure = QString::fromUtf8(pq.resultErrorMessage(result));
        pq.clear(result);
    }
    return failure;
}

// A copy cannot go on without the library, so its absence is raised here, where KeepNoticesInLog
// merely warns.
const LibPq &libPqOrRaise()
{
    const LibPq &pq = LibPq::Get();
    if (!pq.failure.isEmpty())
        throw copyFailure(QStringLiteral("PostgreSQL's client library is not available: ") + pq.failure);
    return pq;
}

} // namespace

void KeepNoticesInLog(const QSqlDatabase &db)
{
    const LibPq &pq = LibPq::Get();
    pg_conn *session = sessionOf(db);
    if (!pq.failure.isEmpty() || !session) {
        qWarning().noquote() << "The server's notices stay on standard error:"
                             << (pq.failure.isEmpty() ? QStringLiteral("the driver gives no session") : pq.failure);
        return;
    }
    // The receiver keeps no state of its own, so its argument is null.
    pq.setNoticeReceiver(session, &logNotice, nullptr);
}

CopyIn::CopyIn(const Connection &connection, const QString &statement)
    : m_connection(connection)
{
    const LibPq &pq = libPqOrRaise();
    pg_conn *session = sessionOf(connection.database());
    if (!session)
        throw copyFailure(QStringLiteral("Rows can be copied into a PostgreSQL book only."));
    // The statement goes to libpq directly rather than through detail::Statement, so the gate is
    // called here, before anything is sent.
    detail::PassWriteGate(connection, statement, kCopySource);
    pg_result *result = pq.exec(session, statement.toUtf8().constData());
    // PQexec gives null when it has no result at all, as on a lost connection; -1 then counts as
    // not being a COPY, and the message comes from the session.
    const int status = result ? pq.resultStatus(result) : -1;
    QString failure;
    if (status != kCopyIn)
        failure = result ? QString::fromUtf8(pq.resultErrorMessage(result)) : QString::fromUtf8(pq.errorMessage(session));
    if (result)
        pq.clear(result);
    // A statement that succeeds without being a COPY FROM STDIN ends here too; its message is
    // empty, so copyFailure supplies its own text.
    if (status != kCopyIn) {
        drainResults(pq, session);
        detail::NoteStatementFailure(connection);
        throw copyFailure(failure);
    }
    m_session = session;
    // Set last. A constructor that throws runs no destructor, which is why the failure path above
    // drains the session itself.
    m_open = true;
}

CopyIn::~CopyIn()
{
    if (!m_open)
        return;
    const LibPq &pq = LibPq::Get();
    auto *session = static_cast<pg_conn *>(m_session);
    // A non-null message makes the server fail the COPY. The outcome is dropped, as a destructor
    // must not throw.
    pq.putCopyEnd(session, "the copy was not finished");
    drainResults(pq, session);
}

void CopyIn::Write(QByteArrayView data)
{
    const LibPq &pq = LibPq::Get();
    auto *session = static_cast<pg_conn *>(m_session);
    while (m_open && !data.isEmpty()) {
        // Pieces are cut by size, not at row ends, which COPY allows: 2.5 MiB goes out as 1, 1 and
        // 0.5 MiB.
        const qsizetype size = std::min(data.size(), kMostPerCall);
        if (pq.putCopyData(session, data.data(), int(size)) != 1) {
            // Copied before the drain, whose libpq calls may replace the session's message.
            const QString failure = QString::fromUtf8(pq.errorMessage(session));
            m_open = false;
            drainResults(pq, session);
            detail::NoteStatementFailure(m_connection);
            throw copyFailure(failure);
        }
        data = data.sliced(size);
    }
}

void CopyIn::Finish()
{
    if (!m_open)
        return;
    const LibPq &pq = LibPq::Get();
    auto *session = static_cast<pg_conn *>(m_session);
    // Cleared before anything can throw, so the destructor does not end the same copy a second
    // time.
    m_open = false;
    QString failure;
    if (pq.putCopyEnd(session, nullptr) != 1)
        failure = QString::fromUtf8(pq.errorMessage(session));
    // Rows are only queued by Write, so a refused value or a duplicate key often shows up first
    // here.
    const QString refused = drainResults(pq, session);
    if (failure.isEmpty())
        failure = refused;
    if (!failure.isEmpty()) {
        detail::NoteStatementFailure(m_connection);
        throw copyFailure(failure);
    }
}

} // namespace Corbalt::Platform
