#pragma once

#include "app/screenkit/Navigation.h"
#include "app/screenkit/PermissionCheck.h"
#include "business/accounts/CRole.h"
#include "business/accounts/CUser.h"
#include "business/datacore/CAppConfig.h"
#include "business/datacore/CCorbalt.h"
#include "business/datacore/WagerRemover.h"
#include "common/CCommon.h"
#include "dbtools/schema/InstalledDatabase.h"
#include "productinfo/CQZV.h"

#include <QString>

#include <functional>
#include <memory>

namespace Corbalt::Shell {

// The installation mode (see InstalledDatabase.h): the installer sets it.
inline const QString &kInstallationModeKey = Schema::kInstallationModeKey;
inline const QString &kMultiUserMode = Schema::kMultiUserMode;
inline const QString &kSingleUserMode = Schema::kSingleUserMode;

// How start-up opens the two databases; tests hand in databases of their own.
class DatabaseOpener
{
public:
    virtual ~DatabaseOpener() = default;
    virtual void OpenMaker(CQZV &qzv, const QString &dataSource, const QString &password, bool clientServer);
    virtual void OpenProduct(CCorbalt &corbalt, const QString &dataSource, const QString &password,
                             bool clientServer);
    // Told before OpenMaker which product database OpenProduct will be asked for, so that an
    // opener may start on it meanwhile. Nothing by default.
    virtual void BeginOpenProduct(CCorbalt &, const QString &, const QString &, bool) {}
};

// The program's opener: a product database on a server is opened while the maker's is.
class ProgramDatabaseOpener final : public DatabaseOpener
{
public:
    void BeginOpenProduct(CCorbalt &corbalt, const QString &dataSource, const QString &password,
                          bool clientServer) override;
};

// The main program's state for the whole run and its start-up, permissions and exit.
class Application
{
public:
    enum class Start {
        Login,        // the login window was shown
        MainMenu,     // the main menu was shown
        AccessDenied, // the account is no active user: told so, no window
        Failed,       // a start-up error: reported, no window
    };

    // programFolder: the folder of the program file; its parent holds the company INI file.
    Application(const QString &programFolder, ScreenKit::Navigation &navigation, DatabaseOpener *opener = nullptr);
    ~Application();
    Application(const Application &) = delete;
    Application &operator=(const Application &) = delete;

    // Opens both databases, loads the product, identifies the user and shows the first window.
    Start Main();
    // Run once when the main menu closes: packs when rows were deleted or the database is on a
    // server, closes both connections, gives back the short date format. A denied or failed
    // start closes down the same way without the pack.
    void ExitSequence();

    void ShowTimeZoneSetup();
    void SetUSShortDateFormat();
    void RestoreShortDateFormat();

    // One application function or several joined by "*": whether the user holds any of them.
    bool HasPermission(const QString &functions);
    // HasPermission as a screen gets it; the application outlives every screen.
    ScreenKit::PermissionCheck UserPermissions();
    // Reads the logged-in user's rights again (after the users and roles list closes). A user no
    // longer found (deleted, inactive, his role inactive), or a read that fails, holds no right
    // for the rest of the run and is told so.
    void RefreshUserRights();
    void ShowAccessDenied(const QString &extraText = QString());
    // Has every write on the product connection checked (WriteGuard): that this user is still
    // active (multi-user mode, unless every right is granted) and that the book was not restored
    // under a screen. A connection the server broke off and that was opened again is followed,
    // once the action that reopened it is done, by TellOfRestore. Run at start-up, and after the
    // product database was opened anew (a restore of this computer's own).
    void GuardWrites();
    // After the connection was opened again: when the book was restored meanwhile, tells the user
    // so and that the open screens must be opened again. True when told.
    bool TellOfRestore();
    // Whether this account may handle a wager of player lCurrentPlayerID that was player
    // lOrigPlayerID's (0: a new wager; -99: nothing to compare). A failed look-up refuses.
    bool CheckUserMatchesPlayer(qint32 lCurrentPlayerID, qint32 lOrigPlayerID);
    // Whether this account is tied to a player; a failed look-up counts as tied.
    bool CheckUserMustMatchPlayer();

    // The product INI file's values (see ShellHelpers.h).
    bool ReadINIBoolean(const QString &section, const QString &key, bool defaultValue) const;
    QString ReadINIString(const QString &section, const QString &key, const QString &defaultValue) const;

    // The login name in multi-user mode: the operating-system account of the process. Tests
    // name one of their own.
    void SetLoginNameSource(std::function<QString()> source) { m_loginName = std::move(source); }

    CQZV &oQZV() { return *m_qzv; }
    CCorbalt &oCorbalt() { return *m_corbalt; }
    CCommon &oCommon();
    CUser &oUser() { return *m_user; }
    CRole &oRole() { return *m_role; }
    CAppConfig &oAppConfig() { return *m_appConfig; }
    // The wager book as the deletes of games and reference rows reach it; the screens that
    // delete those are handed it.
    WagerRemover &WagerBook() { return *m_wagerBook; }

    bool MultiUser() const { return m_multiUser; }
    QString ProgramFolder() const { return m_programFolder; }
    QString LoginName() const { return m_login; }

    // The product database's back-end switch, and the maker's own: one never moves the other.
    bool bClientServer = false;
    bool bQZVClientServer = false;
    bool bFullAccess = false;
    bool bRecordsDeleted = false;
    bool bExitApplication = false;
    bool bLoading = false;
    QString sCompanyINIFile;
    QString sProductINIFile;
    QString sQZVDataPath;
    QString sQZVPassword;
    QString sDataPath;
    QString sPassword;
    QString sLinksURL;
    QString sShortDateFormat;

private:
    Start identifyUser();
    void closeDown(bool pack);
    void release();

    QString m_programFolder;
    ScreenKit::Navigation &m_navigation;
    ProgramDatabaseOpener m_defaultOpener;
    DatabaseOpener *m_opener;
    std::function<QString()> m_loginName;
    QString m_login;
    bool m_multiUser = false;
    bool m_exited = false;
    // The reopening's queued notice reaches the application only while it lives.
    std::shared_ptr<Application *> m_self = std::make_shared<Application *>(this);

    std::unique_ptr<CQZV> m_qzv;
    std::unique_ptr<CCorbalt> m_corbalt;
    std::unique_ptr<CCommon> m_common;
    std::unique_ptr<CUser> m_user;
    std::unique_ptr<CRole> m_role;
    std::unique_ptr<CAppConfig> m_appConfig;
    std::unique_ptr<WagerRemover> m_wagerBook;
};

} // namespace Corbalt::Shell
