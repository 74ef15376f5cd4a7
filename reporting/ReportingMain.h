#pragma once

#include "business/datacore/CAppConfig.h"
#include "business/datacore/CCorbalt.h"
#include "productinfo/CQZV.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QLocalServer;

namespace Corbalt::Reporting {

class frmReports;

// The product the reporting program runs for, from its command line (the arguments joined by
// blanks): "/CODE=<code>" in any letter case, "/APPPATH=<folder>" allowed before it, an empty
// line meaning "/CODE=XQB". The code is everything after the first "/CODE=", trimmed and in
// upper case, so "/CODE=XQB /APPPATH=x" reads "XQB /APPPATH=X". A line with "/APPPATH=" and no
// "/CODE=" shows "Product Info Missing" and gives false.
bool ParseReportingCommandLine(const QString &commandLine, QString &sProductCode);
// The same reading without the message: no value for a refused line.
std::optional<QString> ProductCodeOf(const QString &commandLine);

// Where the company INI file "QZVSystems.ini" (in the installation folder, the one above the
// program's) puts the two databases. Each takes its back-end from its own "DataPath": empty or
// missing means the embedded database of the installation, anything else the server it names.
struct DataSources
{
    QString sINIFile;
    QString sDataPath;        // the maker's database
    bool bQZVClientServer = false;
    QString sCorbaltDataPath; // the product database
    bool bClientServer = false;
};
DataSources ReadDataSources(const QString &programFolder);

// How start-up opens the two databases; tests hand in databases of their own.
class DatabaseOpener
{
public:
    virtual ~DatabaseOpener() = default;
    virtual void OpenMaker(CQZV &qzv, const DataSources &sources);
    virtual void OpenProduct(CCorbalt &corbalt, const DataSources &sources);
    virtual void CloseProduct(CCorbalt &corbalt) { corbalt.CloseConnection(); }
};

// The reporting program's state for its whole run and its start-up.
class ReportingProgram
{
public:
    enum class Start {
        Shown,   // the report window is up
        Refused, // the command line names no product: told so, no window
        Denied,  // the account may not run reports: told so, no window
        Failed,  // a start-up error: reported, no window
    };

    // programFolder: the folder of the program file, <root>/Reports.
    explicit ReportingProgram(const QString &programFolder, DatabaseOpener *opener = nullptr);
    ~ReportingProgram();
    ReportingProgram(const ReportingProgram &) = delete;
    ReportingProgram &operator=(const ReportingProgram &) = delete;

    // Reads the command line, opens the maker's database and, for the product "XQB", the product
    // database with its two settings; loads the product; in multi-user mode checks that the
    // account holds "Reporting"; shows the report window.
    Start Main(const QString &commandLine);

    // Listens on the socket the main program asks through (ReportingServerName) and brings the
    // window to the front on "activate". False when the name cannot be taken.
    bool ListenForActivation();
    // The window to the front, as an "activate" asks.
    void Activate();

    // The login name in multi-user mode: the operating-system account of the process. Tests
    // name one of their own.
    void SetLoginNameSource(std::function<QString()> source) { m_loginName = std::move(source); }
    // Opens the manual; the desktop's by default.
    void SetDocumentOpener(std::function<void(const QString &)> opener) { m_openDocument = std::move(opener); }

    frmReports *Window() const { return m_window.get(); }
    // Lets the connections and the program-wide objects go; the window's unload calls it.
    void Release();

    // The program-wide objects the window and the catalogue read.
    const std::shared_ptr<CQZV> &oQZV() const { return m_qzv; }
    CCorbalt *oCorbalt() const { return m_corbalt.get(); }
    CAppConfig *oAppConfig() const { return m_appConfig.get(); }
    const QString &sProductCode() const { return m_sProductCode; }
    const QString &sCorbaltCode() const { return m_sCorbaltCode; }
    const QString &sCorbaltName() const { return m_sCorbaltName; }
    const DataSources &Sources() const { return m_sources; }
    QString ProgramFolder() const { return m_programFolder; }

private:
    bool mayRunReports();

    QString m_programFolder;
    DatabaseOpener m_defaultOpener;
    DatabaseOpener *m_opener; // not owned
    std::function<QString()> m_loginName;
    std::function<void(const QString &)> m_openDocument;

    std::shared_ptr<CQZV> m_qzv;
    std::unique_ptr<CCorbalt> m_corbalt;
    std::unique_ptr<CAppConfig> m_appConfig;
    QString m_sProductCode;
    QString m_sCorbaltCode;
    QString m_sCorbaltName;
    DataSources m_sources;
    std::unique_ptr<frmReports> m_window;
    std::unique_ptr<QLocalServer> m_server;
};

} // namespace Corbalt::Reporting
