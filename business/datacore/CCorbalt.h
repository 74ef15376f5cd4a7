#pragma once

#include "business/datacore/CEnum.h"
#include "business/datacore/ListBox.h"
#include "common/CSQL.h"
#include "common/CorbaltError.h"
#include "platform/recordset/Connection.h"
#include "platform/recordset/Recordset.h"

#include <QString>
#include <QVariant>

#include <memory>
#include <optional>

namespace Corbalt {

// Error numbers of opening the product database.
inline constexpr std::uint32_t kInvalidLogin = ObjectError(2000);
inline constexpr std::uint32_t kDatabaseNotFound = ObjectError(2001);
inline constexpr std::uint32_t kOpenConnectionFailed = ObjectError(2099);

// The program's one connection to the product database, on the embedded SQLite file or on a
// PostgreSQL server, and the packing of the database at exit.
class CCorbalt
{
public:
    explicit CCorbalt(std::shared_ptr<CSQL> sql = {});
    ~CCorbalt();

    const Platform::Connection &ActiveConnection() const { return m_connection; }
    void SetActiveConnection(const Platform::Connection &connection);

    // sDataSource: the data folder for the embedded database, or for client/server "SERVER",
    // "SERVER:port", "[v6addr]:port" or "SERVER\INSTANCE" (a cluster of this computer, started
    // first when down); OpenProductDatabase tells the rest. An empty sPassword lets a server's
    // come from ~/.pgpass or PGPASSWORD. A blank data source is an invalid login (kInvalidLogin),
    // a missing database kDatabaseNotFound, anything else (another program's file, a database
    // newer or older than this program) kOpenConnectionFailed with the cause's own text.
    // Does nothing when a connection object is already held, also after a failed attempt:
    // CloseConnection makes a new attempt possible.
    void OpenConnection(const QString &sDataSource, const QString &sPassword, bool bClientServer = false);
    // Starts opening a server's database ("SERVER" or "SERVER:port") on a thread of its own, so
    // that the caller's other work (the maker's database) overlaps it; OpenConnection with the
    // same arguments then takes that connection, or its error, as its own. Does nothing for the
    // embedded file or a cluster of this computer, which OpenConnection opens itself.
    void BeginOpenConnection(const QString &sDataSource, const QString &sPassword, bool bClientServer);
    void CloseConnection();
    // Compacts the database; a statement the server refuses is skipped.
    void PackTables(bool bClientServer = false, const QString &ServerName = QString());

    // The rows of a lookup list, in their display order, and the box filled with them when one
    // is given (the trimmed second column as text, the first as item data). lID narrows the
    // kinds BetStyle and WagerResult to one key and names the row of OverUnderDesc; bActiveOnly
    // is for WagerCustomBet. Any failure raises with the source "Get Data". Defined in
    // games/CCorbalt_GetData.cpp, above the rooms whose classes read the delegated lists.
    Platform::Recordset GetData(GetDataType GetWhat, ListBox *vBox = nullptr, const QVariant &lID = QVariant(),
                                bool bActiveOnly = false);
    // A money line as tickets show it: "EVEN", "OFF", "+$150", "-$110", "$150".
    static QString FormatMoneyLine(const QString &sMoneyLine);

    // The logins are settings, with defaults that existing books use (server "sa", embedded "AdsSys").
    static QString ServerLogin();
    static QString LocalLogin();

private:
    // The lists that other classes read (teams, seasons, game dates, custom bets for a season).
    Platform::Recordset DelegatedList(GetDataType GetWhat, ListBox *vBox, const QVariant &lID, bool bActiveOnly);
    // A lookup table read directly: the statement and its values for one list kind, or false when
    // the kind is not one of them.
    static bool LookupStatement(GetDataType kind, const QVariant &lID, QString &sql, QVariantList &values);
    // Hashes what clear-text passwords the book carried over, on every opening; a failure is only
    // logged. Defined in accounts/CCorbalt_Passwords.cpp, beside the rows it hashes.
    static void SealCarriedPasswords(const Platform::Connection &connection);

    struct EarlyOpen;
    std::unique_ptr<EarlyOpen> m_early; // begun, not yet taken
    std::optional<Platform::Connection> m_held; // held from the first attempt until closed
    Platform::Connection m_connection;
    std::shared_ptr<CSQL> m_sql;
};

} // namespace Corbalt
