/*
 * Starts the reporting program and owns what it holds while it runs. Main takes the product code
 * from the command line, finds and opens the databases, loads the product, checks the user's
 * rights and only then builds the window. The maker's database is opened for each code, the
 * product's own only for "XQB". Release undoes the opening and is shared by a denied start, a
 * failed start, the window's unloading and the destructor. ListenForActivation lets a local client
 * bring the window to the front, and needs the product code that Main has set.
 */
#include "reporting/ReportingMain.h"

#include "app/screenkit/ReportingProgram.h"
#include "app/screenkit/UserRights.h"
#include "app/shell/Permissions.h"
#include "business/accounts/CUser.h"
#include "common/CCommon.h"
#include "common/Conversion.h"
#include "common/PromptService.h"
#include "common/Variant.h"
#include "productinfo/MakerConnection.h"
#include "reporting/frmReports.h"
#include "reports/AllReports.h"
#include "common/LineBreak.h"

#include <QDesktopServices>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QUrl>
#include <QVersionNumber>

#include <cstdio>

namespace Corbalt::Reporting {

namespace {

const QString kProduct = QStringLiteral("XQB");
const QString kCodeSwitch = QStringLiteral("/CODE=");
const QString kContactManager = QStringLiteral("Please contact the sportsbook manager for assistance.");

ApplicationInfo ReportingInfo()
{
    const QVersionNumber version = QVersionNumber::fromString(QStringLiteral(CORBALT_VERSION));
    ApplicationInfo info;
    info.Major = version.majorVersion();
    info.Minor = version.minorVersion();
    info.Revision = version.microVersion();
    info.LegalCopyright = QStringLiteral("Copyright © {Year} QZV Systems");
    return info;
}

// One line on standard error for every start-up failure, never with a password.
void Tell(const CorbaltError &e)
{
    const QByteArray text =
        (QStringLiteral("QZVReporting: ") + e.Source() + QStringLiteral(": ") + e.Description()).toLocal8Bit() + '\n';
    std::fwrite(text.constData(), 1, static_cast<std::size_t>(text.size()), stderr);
}

} // namespace

// An empty line counts as "/CODE=XQB". "/code=abc" gives "ABC", and all that follows the switch
// belongs to the code. A line with /APPPATH= but no /CODE= gives no value, which the caller
// reports. Another line without the switch loses its first five characters, so a shorter one gives
// an empty code, which is not the same as no value.
std::optional<QString> ProductCodeOf(const QString &commandLine)
{
    QString line = commandLine.toUpper().trimmed();
    if (line.isEmpty())
        line = kCodeSwitch + kProduct;
    if (line.contains(QStringLiteral("/APPPATH=")) && !line.contains(kCodeSwitch))
        return std::nullopt;
    const qsizetype at = line.indexOf(kCodeSwitch);
    return (at >= 0 ? line.mid(at + kCodeSwitch.size()) : line.mid(5)).trimmed();
}

bool ParseReportingCommandLine(const QString &commandLine, QString &sProductCode)
{
    const std::optional<QString> code = ProductCodeOf(commandLine);
    if (!code) {
        Prompts().Show(QStringLiteral("Product information required for the reporting module."), MsgBox::Critical,
                       QStringLiteral("Product Info Missing"));
        return false;
    }
    sProductCode = *code;
    return true;
}

DataSources ReadDataSources(const QString &programFolder)
{
    // The files lie beside the program's folder, not in it: for /opt/qzv/bin the ini file is
    // /opt/qzv/QZVSystems.ini and the maker's default folder /opt/qzv/Data/.
    QDir root(QDir(programFolder).absolutePath());
    root.cdUp();
    DataSources sources;
    sources.sINIFile = root.filePath(QStringLiteral("QZVSystems.ini"));
    CCommon common;
    if (common.FileExists(sources.sINIFile)) {
        sources.sDataPath = common.ReadINI(sources.sINIFile, QStringLiteral("[QZV Systems]"), QStringLiteral("DataPath")).trimmed();
        sources.sCorbaltDataPath = common.ReadINI(sources.sINIFile, QStringLiteral("[Corbalt]"), QStringLiteral("DataPath")).trimmed();
    }
    // Each database has its own switch: a folder is never taken for a server's name.
    sources.bQZVClientServer = !sources.sDataPath.isEmpty();
    if (!sources.bQZVClientServer)
        sources.sDataPath = root.filePath(QStringLiteral("Data")) + u'/';
    sources.bClientServer = !sources.sCorbaltDataPath.isEmpty();
    if (!sources.bClientServer)
        sources.sCorbaltDataPath = root.filePath(QStringLiteral("Corbalt/Data")) + u'/';
    return sources;
}

void DatabaseOpener::OpenMaker(CQZV &qzv, const DataSources &sources)
{
    qzv.SetClientServer(sources.bQZVClientServer);
    qzv.OpenConnection(sources.sDataPath, MakerPassword(), sources.bQZVClientServer);
}

// No password of the program's own: a server's comes from ~/.pgpass or PGPASSWORD.
void DatabaseOpener::OpenProduct(CCorbalt &corbalt, const DataSources &sources)
{
    corbalt.OpenConnection(sources.sCorbaltDataPath, QString(), sources.bClientServer);
}

ReportingProgram::ReportingProgram(const QString &programFolder, DatabaseOpener *opener)
    : m_programFolder(QDir(programFolder).absolutePath())
    , m_opener(opener ? opener : &m_defaultOpener)
    , m_loginName([] { return Variant::Text(CCommon().GetUser()); })
    , m_openDocument([](const QString &file) { QDesktopServices::openUrl(QUrl::fromLocalFile(file)); })
{
}

// The server goes first so that no request can reach a window being destroyed, and the window goes
// before the connections it works with. If the window's unloading has already called Release, the
// call here finds null pointers and does nothing.
ReportingProgram::~ReportingProgram()
{
    m_server.reset();
    m_window.reset();
    Release();
}

ReportingProgram::Start ReportingProgram::Main(const QString &commandLine)
{
    if (!ParseReportingCommandLine(commandLine, m_sProductCode))
        return Start::Refused;
    try {
        m_qzv = std::make_shared<CQZV>();
        m_appConfig = std::make_unique<CAppConfig>();
        m_sources = ReadDataSources(m_programFolder);
        m_opener->OpenMaker(*m_qzv, m_sources);
        if (m_sProductCode == kProduct) {
            m_corbalt = std::make_unique<CCorbalt>();
            m_opener->OpenProduct(*m_corbalt, m_sources);
            // The configuration can be read only once it has the product's connection. With
            // another product code it gets none, and the Corbalt code and name are not read.
            m_appConfig->SetActiveConnection(m_corbalt->ActiveConnection());
            m_sCorbaltCode = m_appConfig->GetValue(QStringLiteral("CorbaltCode"), QString()).toUpper();
            m_sCorbaltName = m_appConfig->GetValue(QStringLiteral("CorbaltName"), QStringLiteral("Corbalt"));
            if (m_sCorbaltName.trimmed().isEmpty())
                m_sCorbaltName = QStringLiteral("Corbalt");
        }
        m_qzv->SetAppInfo(ReportingInfo());
        // Product() exists only after OpenMaker has succeeded. The code is set before the rights
        // are checked because the refusal message names the product.
        m_qzv->Product()->SetCode(m_sProductCode);
        if (!mayRunReports()) {
            Release();
            return Start::Denied;
        }

        frmReports::Context context;
        context.qzv = m_qzv;
        context.programFolder = m_programFolder;
        // The window calls back into this object, so it must not outlive it; the destructor resets
        // the window for that reason.
        context.onUnload = [this] { Release(); };
        context.openDocument = m_openDocument;
        context.productCode = m_sProductCode;
        context.corbaltCode = m_sCorbaltCode;
        context.corbaltName = m_sCorbaltName;
        if (m_corbalt)
            context.product = m_corbalt->ActiveConnection();
        // The report controls the catalogue names are made by the program's own registry.
        Reports::RegisterAllReports();
        m_window = std::make_unique<frmReports>(std::move(context));
        m_window->Form_Load();
        m_window->show();
        return Start::Shown;
    } catch (const CorbaltError &e) {
        Tell(e);
        Prompts().Show(e.Description(), MsgBox::Critical, ErrorTitle(e));
        // The window may exist already if Form_Load failed, so it is destroyed before the
        // connections are closed.
        m_window.reset();
        Release();
        return Start::Failed;
    }
}

// The main menu opens the reporting program only to a user who holds "Reporting"; started by
// itself, the program asks the same. Only the product database knows the users: without it
// (another product's code) there is no book to read.
bool ReportingProgram::mayRunReports()
{
    if (!m_corbalt)
        return true;
    const bool multiUser =
        m_appConfig->GetValue(QStringLiteral("InstallationMode")).compare(QStringLiteral("MultiUser"), Qt::CaseInsensitive) == 0;
    if (!multiUser)
        return true;
    // As the main program: the program folder's Corbalt.ini may grant every right (read by the
    // key's whole name), and a book without users has nobody to identify yet.
    QDir root(m_programFolder);
    root.cdUp();
    const QString productIni = root.filePath(QStringLiteral("Corbalt/Corbalt.ini"));
    CCommon common;
    if (common.FileExists(productIni) &&
        Conv::Val(common.ReadINIKey(productIni, QStringLiteral("[Manager]"), QStringLiteral("FullAccess")).trimmed()) == 1.0)
        return true;
    CUser user;
    user.SetActiveConnection(m_corbalt->ActiveConnection());
    // Asks without a name, to learn whether the book has users at all. The next call reuses the
    // same object for the login, so the count has to be read in between.
    user.GetUsers(QString(), nullptr, false);
    if (user.rstData().RecordCount() == 0)
        return true;

    const QString login = m_loginName();
    user.GetUsers(login, nullptr, true);
    // A blank login is refused whatever the query returned, since an empty name was enough above
    // to get the users.
    if (login.trimmed().isEmpty() || user.rstData().RecordCount() == 0) {
        Prompts().Show(QStringLiteral("You do not have permission to access ") + m_qzv->Product()->Name() +
                           QStringLiteral(".") + kCrLf + kCrLf + kContactManager,
                       MsgBox::Critical, QStringLiteral("Access Denied - ") + login);
        return false;
    }
    // The rights have to be loaded for this login before HoldsAnyFunction looks at them.
    user.GetAppFunctions(login);
    if (!ScreenKit::HoldsAnyFunction(user, Shell::Permissions::kReports)) {
        Prompts().Show(QStringLiteral("You do not have the necessary permissions to perform this function. ") + kCrLf +
                           kCrLf + kContactManager,
                       MsgBox::Critical, QStringLiteral("Access Denied"));
        return false;
    }
    return true;
}

bool ReportingProgram::ListenForActivation()
{
    const QString name = ScreenKit::ReportingServerName(m_sProductCode);
    m_server = std::make_unique<QLocalServer>();
    // Only this account may ask the window to the front.
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    // Where local sockets are files, one left on disk makes listen fail although nobody answers on
    // it. The name is removed and tried once more; a second failure returns false.
    if (!m_server->listen(name)) {
        // A name left behind by a copy that ended without letting it go.
        QLocalServer::removeServer(name);
        if (!m_server->listen(name))
            return false;
    }
    QObject::connect(m_server.get(), &QLocalServer::newConnection, m_server.get(), [this] {
        while (QLocalSocket *socket = m_server->nextPendingConnection()) {
            QObject::connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            QObject::connect(socket, &QLocalSocket::readyRead, socket, [this, socket] {
                // Data may arrive in pieces, so only whole lines are taken and an unfinished one
                // waits for the next readyRead. A line other than "activate" is read and ignored.
                while (socket->canReadLine()) {
                    if (socket->readLine().trimmed() == "activate")
                        Activate();
                }
            });
        }
    });
    return true;
}

// Requests can arrive while there is no window, before Main has made one or after a failed start,
// and are then dropped. showNormal comes first because raising alone does not restore a minimised
// window.
void ReportingProgram::Activate()
{
    if (!m_window)
        return;
    m_window->showNormal();
    m_window->raise();
    m_window->activateWindow();
}

// Can be called repeatedly: each pointer is null after the first call. The maker's connection is
// closed explicitly because the window's context shares m_qzv, and dropping this reference alone
// would leave it open.
void ReportingProgram::Release()
{
    if (m_corbalt)
        m_opener->CloseProduct(*m_corbalt);
    m_corbalt.reset();
    m_appConfig.reset();
    if (m_qzv)
        m_qzv->CloseConnection();
    m_qzv.reset();
}

} // namespace Corbalt::Reporting
