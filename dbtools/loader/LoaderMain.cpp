/*
 * Turns the loader's command line into one operation and an exit status. The switches are checked
 * first; then the company INI file decides where the maker's and the product's databases are, both
 * are opened, and embedded ones are checked for damage. The operation runs through CLoader or
 * ReferenceLoad, after which the tables are packed and the failure flags become the status. The
 * CCorbalt object is shared: the link closes and reopens it during a restore, and the packing at
 * the end uses it in whatever state that left. The objects refer to one another, so their order of
 * declaration matters.
 */
#include "dbtools/loader/LoaderMain.h"

#include "business/datacore/CCorbalt.h"
#include "common/CCommon.h"
#include "common/PromptService.h"
#include "dbtools/backup/DbMaintenanceFactory.h"
#include "dbtools/loader/CLoader.h"
#include "dbtools/loader/ReferenceLoad.h"
#include "dbtools/loader/frmLoadCorbalt.h"
#include "dbtools/loader/frmOptions.h"
#include "dbtools/schema/Migrations.h"
#include "productinfo/CQZV.h"

#include <QApplication>
#include <QDir>
#include <QVersionNumber>

#include <cstdio>

namespace Corbalt::Loader {

namespace {

// The loader's hold on the product database, which a restore lets go of and takes again.
class LoaderProductLink final : public Backup::ProductDatabaseLink
{
public:
    // Keeps the arguments of the first opening, so that Reopen() comes back to the same database
    // in the same mode.
    LoaderProductLink(CCorbalt &corbalt, QString dataSource, bool clientServer)
        : m_corbalt(corbalt)
        , m_dataSource(std::move(dataSource))
        , m_clientServer(clientServer)
    {
    }
    // Asks for the current connection at each call; after Close() and Reopen() a caller has to
    // fetch it again instead of using one it kept.
    Platform::Connection Connection() const override { return m_corbalt.ActiveConnection(); }
    void Close() override { m_corbalt.CloseConnection(); }
    // The password comes from ~/.pgpass or PGPASSWORD, as at the start.
    void Reopen() override { m_corbalt.OpenConnection(m_dataSource, QString(), m_clientServer); }

private:
    CCorbalt &m_corbalt; // not owned
    QString m_dataSource;
    bool m_clientServer;
};

// Where the company INI file puts a database: the server it names, else the embedded file's folder.
struct DataSource
{
    // The server's address when clientServer is true, else the data folder with a slash at its
    // end.
    QString path;
    bool clientServer = false;
};

// A missing INI file is no error: it leaves the name empty, as a blank DataPath does, and the
// embedded folder is used. For the folder /opt/qzv that gives /opt/qzv/Data/.
DataSource DataSourceOf(const QString &companyIni, const QString &section, const QString &embeddedFolder)
{
    CCommon common;
    QString named;
    if (common.FileExists(companyIni))
        named = common.ReadINI(companyIni, section, QStringLiteral("DataPath")).trimmed();
    if (!named.isEmpty())
        return {named, true};
    return {QDir(embeddedFolder).filePath(QStringLiteral("Data")) + QLatin1Char('/'), false};
}

ApplicationInfo LoaderInfo()
{
    // "5.2.1" gives 5, 2 and 1; a part that is absent counts as 0.
    const QVersionNumber version = QVersionNumber::fromString(QStringLiteral(CORBALT_VERSION));
    ApplicationInfo info;
    info.Major = version.majorVersion();
    info.Minor = version.minorVersion();
    info.Revision = version.microVersion();
    info.LegalCopyright = QStringLiteral("Copyright © {Year} QZV Systems");
    return info;
}

void Tell(const QString &line)
{
    // Written by byte count and without a format string, so a percent sign in an error text is
    // printed as it is.
    const QByteArray text = (QStringLiteral("SQLLoadCorbalt: ") + line).toLocal8Bit() + '\n';
    std::fwrite(text.constData(), 1, static_cast<std::size_t>(text.size()), stderr);
}

} // namespace

int LoaderMain(const QString &folder, const QString &commandLine)
{
    // Both refusals below come before any database is opened and have a status of their own, apart
    // from that of a failed operation.
    LoaderSwitches switches = ReadSwitches(commandLine);
    if (!ValidCombination(switches)) {
        Prompts().Show(QStringLiteral("Invalid command line switch combinations."),
                       MsgBox::Exclamation | MsgBox::OKOnly, QStringLiteral("Invalid Command Line"));
        return kLoaderRefusedCommandLine;
    }
    if (switches.bDbConn && !ParseDbConnSwitch(switches)) {
        Tell(QStringLiteral("\"/DB CONN=\" names neither CORBALT nor QZV"));
        return kLoaderRefusedCommandLine;
    }

    const QString programFolder = QDir(folder).absolutePath();
    QDir parent(programFolder);
    parent.cdUp();
    const QString companyIni = parent.filePath(QStringLiteral("QZVSystems.ini"));
    try {
        // The two embedded folders differ: for a loader in /opt/qzv/Corbalt the maker's is
        // /opt/qzv/Data/ and the product's /opt/qzv/Corbalt/Data/, while the INI file is looked
        // for in /opt/qzv.
        const DataSource maker = DataSourceOf(companyIni, QStringLiteral("[QZV Systems]"), parent.path());
        const DataSource product = DataSourceOf(companyIni, QStringLiteral("[Corbalt]"), programFolder);

        // No password of the program's own: a server's comes from ~/.pgpass or PGPASSWORD.
        CQZV qzv(parent.path());
        qzv.SetClientServer(maker.clientServer);
        qzv.OpenConnection(maker.path, QString(), maker.clientServer);
        CCorbalt corbalt;
        corbalt.OpenConnection(product.path, QString(), product.clientServer);
        // A damaged file is refused before any operation writes to it, as the installer does.
        if (!maker.clientServer)
            Schema::CheckIntegrity(qzv.ActiveConnection().database());
        if (!product.clientServer)
            Schema::CheckIntegrity(corbalt.ActiveConnection().database());
        qzv.SetAppInfo(LoaderInfo());
        qzv.Product()->SetCode(QStringLiteral("XQB"));
        const QString productName = qzv.Product()->Name();

        // The maintenance service is given this link, and the loader both of them. Locals are
        // destroyed in reverse order, so each has to be declared before the objects that use it.
        LoaderProductLink link(corbalt, product.path, product.clientServer);
        const std::unique_ptr<Backup::DbMaintenanceService> maintenance =
            Backup::MakeDbMaintenance(product.clientServer, product.path, QString(), productName, link);

        frmLoadCorbalt window(productName, programFolder, switches.bLogo);
        window.show();
        // No event loop is started here; handling the waiting events lets the window appear before
        // the operation begins.
        QApplication::processEvents();
        CLoader loader(programFolder, switches, qzv, link, *maintenance, window);
        switch (OperationOf(switches)) {
        case Operation::Version:
            loader.ValidVersion(true);
            break;
        case Operation::BackupDatabase:
            loader.BackupDatabase();
            break;
        case Operation::ModifyDatabase:
            loader.ModifyDatabase();
            break;
        case Operation::Convert:
            loader.ConvertDatabase();
            break;
        case Operation::LoadData: {
            // The embedded book's staging tables are in Staging.db beside it.
            const QString staging =
                product.clientServer ? QString() : QDir(product.path).filePath(kStagingFile);
            // This case packs and returns by itself because its objects end with the block, and
            // the status needs load.LoadFailed() as well as the loader's own flag. Either one
            // makes the run a failure.
            QtLoadDialogs dialogs(&window);
            ReferenceLoad load(switches, link, loader, window, dialogs, staging, productName);
            load.LoadData();
            corbalt.PackTables(product.clientServer, QString());
            return load.LoadFailed() || loader.Failed() ? kLoaderFailed : kLoaderSucceeded;
        }
        }
        // Whatever the operation's outcome; a closed product connection is left alone.
        corbalt.PackTables(product.clientServer, QString());
        // An error raised by the packing above goes to the handler instead, so the run then ends
        // as failed even if its operation succeeded.
        return loader.Failed() ? kLoaderFailed : kLoaderSucceeded;
    } catch (const CorbaltError &e) {
        // Reached by errors that the operations did not handle themselves, such as those from
        // opening a database or from the integrity check. They are told on stderr as well as in a
        // box.
        Tell(e.Source() + QStringLiteral(": ") + e.Description());
        Prompts().Show(e.Description(), MsgBox::Critical, ErrorTitle(e));
        return kLoaderFailed;
    }
}

} // namespace Corbalt::Loader
