#include "app/shell/Application.h"

#include "app/screenkit/MessageTexts.h"
#include "app/screenkit/UserRights.h"
#include "app/shell/ShellHelpers.h"
#include "business/accounts/CManager.h"
#include "business/datacore/WriteGuard.h"
#include "business/wagerbook/CWagers.h"
#include "common/Conversion.h"
#include "common/PromptService.h"
#include "common/Variant.h"
#include "dbtools/backup/DbMaintenanceFactory.h"
#include "platform/recordset/SessionSettings.h"
#include "productinfo/MakerConnection.h"

#include <QCoreApplication>
#include <QDir>
#include <QTimer>
#include <QVersionNumber>

namespace Corbalt::Shell {

using ScreenKit::kCrLf;

namespace {

const QString kContactManager = QStringLiteral("Please contact the sportsbook manager for assistance.");
// The short date formats that already read month first, as "*FORMAT*" entries.
const QString kUSFormats = QStringLiteral("*M/D/YYYY*M/D/YY*MM/DD/YY*MM/DD/YYYY*");

ApplicationInfo RunningProgram()
{
    const QVersionNumber version = QVersionNumber::fromString(QStringLiteral(CORBALT_VERSION));
    ApplicationInfo info;
    info.Major = version.majorVersion();
    info.Minor = version.minorVersion();
    info.Revision = version.microVersion();
    info.LegalCopyright = QStringLiteral("Copyright © {Year} QZV Systems");
    return info;
}

} // namespace

void DatabaseOpener::OpenMaker(CQZV &qzv, const QString &dataSource, const QString &password, bool clientServer)
{
    qzv.OpenConnection(dataSource, password, clientServer);
}

void DatabaseOpener::OpenProduct(CCorbalt &corbalt, const QString &dataSource, const QString &password,
                                 bool clientServer)
{
    corbalt.OpenConnection(dataSource, password, clientServer);
}

void ProgramDatabaseOpener::BeginOpenProduct(CCorbalt &corbalt, const QString &dataSource, const QString &password,
                                             bool clientServer)
{
    corbalt.BeginOpenConnection(dataSource, password, clientServer);
}

Application::Application(const QString &programFolder, ScreenKit::Navigation &navigation, DatabaseOpener *opener)
    : m_programFolder(QDir(programFolder).absolutePath())
    , m_navigation(navigation)
    , m_opener(opener ? opener : &m_defaultOpener)
    , m_loginName([] { return Variant::Text(CCommon().GetUser()); })
    , m_wagerBook(std::make_unique<CWagers::Remover>())
{
}

// A run that never reached the exit sequence still lets its connections go.
Application::~Application()
{
    release();
}

CCommon &Application::oCommon()
{
    if (!m_common)
        m_common = std::make_unique<CCommon>();
    return *m_common;
}

Application::Start Application::Main()
{
    QDir parent(m_programFolder);
    parent.cdUp();
    try {
        m_qzv = std::make_unique<CQZV>(parent.path());
        m_corbalt = std::make_unique<CCorbalt>();
        auto manager = std::make_unique<CManager>();
        m_user = std::make_unique<CUser>();
        m_role = std::make_unique<CRole>();
        m_appConfig = std::make_unique<CAppConfig>();

        SetUSShortDateFormat();
        sCompanyINIFile = parent.filePath(QStringLiteral("QZVSystems.ini"));
        sProductINIFile = QDir(m_programFolder).filePath(QStringLiteral("Corbalt.ini"));
        const bool companyIni = oCommon().FileExists(sCompanyINIFile);

        // Each database has its own switch: a maker's database on a server never puts the
        // product database on one with a folder for its server.
        if (companyIni)
            sQZVDataPath = oCommon().ReadINI(sCompanyINIFile, QStringLiteral("[QZV Systems]"), QStringLiteral("DataPath"));
        bQZVClientServer = !sQZVDataPath.trimmed().isEmpty();
        sQZVDataPath = bQZVClientServer ? sQZVDataPath.trimmed() : parent.filePath(QStringLiteral("Data")) + u'/';
        sQZVPassword = MakerPassword();
        m_qzv->SetClientServer(bQZVClientServer);

        if (companyIni)
            sDataPath = oCommon().ReadINI(sCompanyINIFile, QStringLiteral("[Corbalt]"), QStringLiteral("DataPath"));
        bClientServer = !sDataPath.trimmed().isEmpty();
        sDataPath = bClientServer ? sDataPath.trimmed() : QDir(m_programFolder).filePath(QStringLiteral("Data")) + u'/';
        // The server's password comes from ~/.pgpass or PGPASSWORD; the embedded file has none.
        sPassword.clear();
        // The maker's database is opened (and its failure told) first; a server's product
        // database, a session of its own, opens meanwhile.
        m_opener->BeginOpenProduct(*m_corbalt, sDataPath, sPassword, bClientServer);
        m_opener->OpenMaker(*m_qzv, sQZVDataPath, sQZVPassword, bQZVClientServer);
        m_opener->OpenProduct(*m_corbalt, sDataPath, sPassword, bClientServer);
        Backup::RemoveLeftoversAtStart(bClientServer, sDataPath);

        const Platform::Connection &connection = m_corbalt->ActiveConnection();
        manager->SetActiveConnection(connection);
        m_user->SetActiveConnection(connection);
        m_role->SetActiveConnection(connection);
        m_appConfig->SetActiveConnection(connection);

        m_qzv->SetAppInfo(RunningProgram());
        m_qzv->Product()->SetCode(QStringLiteral("XQB"));

        if (oCommon().IsVistaOS() && !oCommon().TimeZoneINIExists())
            ShowTimeZoneSetup();

        const CProduct &product = *m_qzv->Product();
        if (!product.Company().LinksURL().trimmed().isEmpty())
            sLinksURL = product.Company().LinksURL();
        else if (!product.LinksURL().trimmed().isEmpty())
            sLinksURL = product.LinksURL();
        else
            sLinksURL.clear();

        m_multiUser = m_appConfig->GetValue(kInstallationModeKey).compare(kMultiUserMode, Qt::CaseInsensitive) == 0;
        if (m_multiUser)
            return identifyUser();
        const bool login = manager->PasswordRequired();
        GuardWrites();
        if (login)
            m_navigation.ShowLogin();
        else
            m_navigation.ShowMainMenu();
        return login ? Start::Login : Start::MainMenu;
    } catch (const CorbaltError &e) {
        closeDown(false);
        m_navigation.StartUpFailed(e);
        return Start::Failed;
    }
}

Application::Start Application::identifyUser()
{
    // Anyone who can edit the program folder could grant himself every right here: the
    // installation keeps that folder out of the clerks' reach. Read by whole key names, so a
    // note such as ";FullAccessNote=1" grants nothing.
    bFullAccess = Shell::ReadINIBooleanStrict(sProductINIFile, QStringLiteral("[Manager]"), QStringLiteral("FullAccess"), false);
    // No users yet: nobody to identify, the manager is setting up.
    if (!bFullAccess) {
        m_user->GetUsers(QString(), nullptr, false);
        bFullAccess = m_user->rstData().RecordCount() == 0;
    }
    if (bFullAccess) {
        GuardWrites();
        m_navigation.ShowMainMenu();
        return Start::MainMenu;
    }
    m_login = m_loginName();
    m_user->GetUsers(m_login, nullptr, true);
    if (m_login.trimmed().isEmpty() || m_user->rstData().RecordCount() == 0) {
        Prompts().Show(QStringLiteral("You do not have permission to access ") + m_qzv->Product()->Name() +
                           QStringLiteral(".") + kCrLf + kCrLf + kContactManager,
                       MsgBox::Critical, QStringLiteral("Access Denied - ") + m_login);
        closeDown(false);
        return Start::AccessDenied;
    }
    m_user->GetAppFunctions(m_login);
    Platform::Recordset &user = m_user->rstData();
    user.MoveFirst();
    // A flag no row should hold, or no row to read, asks for the password rather than waive it.
    bool login = true;
    try {
        login = Platform::StoredFlagOn(user.Value(QStringLiteral("PasswordRequired")), Platform::UnreadableFlag::CountsAsOn);
    } catch (const CorbaltError &) {
    }
    GuardWrites();
    if (login)
        m_navigation.ShowLogin();
    else
        m_navigation.ShowMainMenu();
    return login ? Start::Login : Start::MainMenu;
}

void Application::ShowTimeZoneSetup()
{
    try {
        m_navigation.ShowTimeZoneSetup();
    } catch (...) {
        // Start-up goes on without the time zone: the window asks again at the next start.
    }
}

// The format is the program's own setting (the conversion module writes dates month first
// whatever it holds); nothing of the desktop's locale changes.
void Application::SetUSShortDateFormat()
{
    sShortDateFormat = oCommon().GetShortDateFormat();
    if (!kUSFormats.contains(u'*' + sShortDateFormat.toUpper() + u'*'))
        oCommon().SetShortDateFormat(QStringLiteral("M/d/yyyy"), false);
}

void Application::RestoreShortDateFormat()
{
    if (sShortDateFormat.isEmpty())
        return;
    if (oCommon().GetShortDateFormat().toUpper() != sShortDateFormat.toUpper())
        oCommon().SetShortDateFormat(sShortDateFormat, false);
}

void Application::ExitSequence()
{
    closeDown(true);
}

// A denied or failed start closes down too, without the pack: nothing was done to pack for.
void Application::closeDown(bool pack)
{
    if (m_exited)
        return;
    m_exited = true;
    m_self.reset();
    m_navigation.SetBusy(true);
    if (pack && m_corbalt && (bRecordsDeleted || bClientServer)) {
        const QString name = m_qzv && m_qzv->Product() ? m_qzv->Product()->Name() : QString();
        m_navigation.ShowPackingNotice(QStringLiteral("Packing ") + name + QStringLiteral("..."));
        m_corbalt->PackTables(bClientServer, sDataPath);
    }
    if (m_corbalt)
        m_corbalt->CloseConnection();
    if (m_qzv)
        m_qzv->CloseConnection();
    try {
        RestoreShortDateFormat();
    } catch (const CorbaltError &) {
    }
    release();
    m_navigation.SetBusy(false);
}

void Application::release()
{
    m_common.reset();
    m_appConfig.reset();
    m_role.reset();
    m_user.reset();
    if (m_corbalt)
        m_corbalt->CloseConnection();
    m_corbalt.reset();
    if (m_qzv)
        m_qzv->CloseConnection();
    m_qzv.reset();
}

bool Application::HasPermission(const QString &functions)
{
    if (!m_multiUser || bFullAccess)
        return true;
    bool found = false;
    try {
        found = ScreenKit::HoldsAnyFunction(*m_user, functions);
    } catch (const CorbaltError &e) {
        ShowError(e, QStringLiteral("Error validating security information: "));
    }
    return found;
}

void Application::RefreshUserRights()
{
    if (!m_multiUser || bFullAccess || !m_user)
        return;
    bool found = false;
    try {
        m_user->GetUsers(m_login, nullptr, true);
        found = m_user->rstData().RecordCount() > 0 && m_user->GetAppFunctions(m_login);
    } catch (const CorbaltError &) {
        found = false;
    }
    if (found)
        return;
    // Rights that can no longer be read are none: the old ones may have been taken away.
    m_user->SetrstAppFunctions(Platform::Recordset());
    Prompts().Show(QStringLiteral("Your user account or its role is no longer active, or your permissions could not be "
                                  "read. You hold no permissions until ") +
                       (m_qzv && m_qzv->Product() ? m_qzv->Product()->Name() : QStringLiteral("the program")) +
                       QStringLiteral(" is started again.") + kCrLf + kCrLf + kContactManager,
                   MsgBox::Exclamation, QStringLiteral("Access Denied"));
}

void Application::GuardWrites()
{
    const Platform::Connection &connection = m_corbalt->ActiveConnection();
    WriteGuard::Watch(connection, m_multiUser && !bFullAccess ? m_login : QString());
    // The notice waits for the action that reopened the connection to end: that action's own
    // message (a save refused for the restore) comes first, and tells it already.
    Platform::SetReopenedHandler(connection, [self = std::weak_ptr<Application *>(m_self)] {
        QTimer::singleShot(0, [self] {
            if (const auto application = self.lock())
                (*application)->TellOfRestore();
        });
    });
}

bool Application::TellOfRestore()
{
    if (!m_corbalt)
        return false;
    try {
        if (!WriteGuard::RestoredSinceKnown(m_corbalt->ActiveConnection()))
            return false;
    } catch (const CorbaltError &) {
        // The server went away again: the next action says so.
        return false;
    }
    Prompts().Show(WriteGuard::RestoredNoticeText(), MsgBox::Exclamation, QStringLiteral("Book Restored"));
    return true;
}

ScreenKit::PermissionCheck Application::UserPermissions()
{
    return [this](const QString &functions) { return HasPermission(functions); };
}

void Application::ShowAccessDenied(const QString &extraText)
{
    Prompts().Show(QStringLiteral("You do not have the necessary permissions to perform this function. ") + extraText +
                       kCrLf + kCrLf + kContactManager,
                   MsgBox::Critical, QStringLiteral("Access Denied"));
    QCoreApplication::processEvents();
}

bool Application::CheckUserMatchesPlayer(qint32 lCurrentPlayerID, qint32 lOrigPlayerID)
{
    CUser user;
    user.SetActiveConnection(m_corbalt ? m_corbalt->ActiveConnection() : Platform::Connection());
    try {
        return user.UserMatchesPlayer(lCurrentPlayerID, lOrigPlayerID);
    } catch (const CorbaltError &e) {
        // Refused, never let through: nobody could tell whom this account may handle.
        ShowError(e, QStringLiteral("Whether you may handle this player's wagers could not be checked:"));
        return false;
    }
}

bool Application::CheckUserMustMatchPlayer()
{
    CUser user;
    user.SetActiveConnection(m_corbalt ? m_corbalt->ActiveConnection() : Platform::Connection());
    return user.UserMustMatchPlayer();
}

bool Application::ReadINIBoolean(const QString &section, const QString &key, bool defaultValue) const
{
    return Shell::ReadINIBoolean(sProductINIFile, section, key, defaultValue);
}

QString Application::ReadINIString(const QString &section, const QString &key, const QString &defaultValue) const
{
    return Shell::ReadINIString(sProductINIFile, section, key, defaultValue);
}

} // namespace Corbalt::Shell
