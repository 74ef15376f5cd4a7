#pragma once

#include "common/CSQL.h"
#include "platform/recordset/Connection.h"
#include "productinfo/ApplicationInfo.h"
#include "productinfo/CProduct.h"
#include "productinfo/ProductInfoErrors.h"

#include <QString>

#include <memory>
#include <optional>

namespace Corbalt {

// The program's connection to the maker's database (the product, its company and the report
// catalogue), and the product of the running program. Every program holds one for its whole run:
// create it, OpenConnection, SetAppInfo, Product()->SetCode("XQB"), CloseConnection at exit.
class CQZV
{
public:
    // ClientServer comes from the company INI file "QZVSystems.ini" in iniFolder: set when its
    // "[QZV Systems]" DataPath is not empty. By default the folder is the installation's root,
    // the one above the program's folder, where the program's own start-up reads it too.
    explicit CQZV(const QString &iniFolder = QString(), std::shared_ptr<CSQL> sql = {});
    CQZV(const CQZV &) = delete;
    CQZV &operator=(const CQZV &) = delete;

    // The installation's back-end switch for the maker's database. The product database keeps
    // its own, and business objects take theirs from their open connection.
    bool ClientServer() const { return m_clientServer; }
    void SetClientServer(bool clientServer) { m_clientServer = clientServer; }

    const Platform::Connection &ActiveConnection() const { return m_connection; }
    // Replaces the held connection without opening or closing anything; the product keeps its own.
    void SetActiveConnection(const Platform::Connection &connection);

    // Written before a product exists, the information is handed to the product when it is made.
    const std::optional<ApplicationInfo> &AppInfo() const { return m_appInfo; }
    void SetAppInfo(const std::optional<ApplicationInfo> &info);

    // The running product; null until a successful OpenConnection and after CloseConnection.
    CProduct *Product() { return m_product.get(); }
    const CProduct *Product() const { return m_product.get(); }

    // sDataSource: the data folder of QZV.db, or for client/server "SERVER", "SERVER:port",
    // "[v6addr]:port" or "SERVER\INSTANCE" (see OpenMakerDatabase). Programs pass MakerPassword();
    // an empty one leaves a server's password to libpq, and the embedded file needs none.
    // A blank data source or a refused login is kMakerInvalidLogin, a missing database
    // kMakerDatabaseNotFound naming the data source, anything else kMakerOpenFailed with the
    // cause's own text; no password ever reaches an error text. Does nothing while a connection
    // object is held, also after a failed attempt: CloseConnection makes a new attempt possible.
    void OpenConnection(const QString &sDataSource, const QString &sPassword, bool bClientServer = false);
    // Closes the connection and lets the product go.
    void CloseConnection();

private:
    bool m_clientServer = false;
    std::optional<Platform::Connection> m_held; // held from the first attempt until closed
    Platform::Connection m_connection;
    std::optional<ApplicationInfo> m_appInfo;
    std::unique_ptr<CProduct> m_product;
    std::shared_ptr<CSQL> m_sql;
};

} // namespace Corbalt
