/*
 * Connects the program's screens to the running application. RegisterProgramScreens gives the
 * navigation one function per screen that builds the window, and the context functions below it
 * gather what the larger screens need: connection, permissions, dialogs and callbacks. The
 * callbacks lead back to the one Application, whose flags for deleted rows and loading are shared
 * between screens. Application and navigation are captured by reference, so both must outlive the
 * windows and the registered functions. As a rule a window is given its callbacks and permissions
 * first and is loaded last.
 */
#include "app/shell/ProgramScreens.h"

#include "app/screenkit/WindowPlacement.h"
#include "app/shell/Application.h"
#include "app/shell/HelpContext.h"
#include "app/shell/QtNavigation.h"
#include "app/shell/frmDBMaint.h"
#include "app/shell/frmAbout.h"
#include "app/shell/frmManager.h"
#include "app/custombets/frmCustomBets.h"
#include "app/players/frmAdjOverpayment.h"
#include "app/players/frmPaymentHistory.h"
#include "app/players/frmPlayerPayouts.h"
#include "app/players/frmPlayers.h"
#include "app/screenkit/PlayerInformation.h"
#include "app/reference/frmSchedule.h"
#include "app/reference/frmSportsTeams.h"
#include "app/scores/frmScores.h"
#include "app/search/DisplayWagerResult.h"
#include "app/search/frmFindPicks.h"
#include "app/wagerboard/frmPicks.h"
#include "app/wagercommands/picks/PicksCommands.h"
#include "app/shell/ProcessRunning.h"
#include "common/CCommon.h"
#include "common/PromptService.h"
#include "productinfo/CQZV.h"

#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <QCoreApplication>

#include <memory>

namespace Corbalt::Shell {

namespace {

// What the wager result window takes from the program; the caller adds itself.
Search::WagerResultContext WagerResultContextOf(Application &application, ScreenKit::Navigation &navigation)
{
    // Built anew for each result window, so the connection is the one in use at that moment, even
    // after the database was closed and opened again.
    Search::WagerResultContext context;
    context.connection = application.oCorbalt().ActiveConnection();
    context.permissions = application.UserPermissions();
    context.showAccessDenied = [&application](const QString &extra) { application.ShowAccessDenied(extra); };
    context.navigation = &navigation;
    return context;
}

// The wager entry screen's result window: no status bar and no grid to refresh; the don't-show
// option right after a save. It belongs to the entry screen, which outlives its commands.
class PicksResultWindow final : public QObject, public WagerCommands::IWagerResultWindow
{
public:
    // Passing the screen as QObject parent makes the screen delete this object, so nobody else may
    // delete it.
    PicksResultWindow(Application &application, ScreenKit::Navigation &navigation, QWidget &screen)
        : QObject(&screen)
        , m_application(application)
        , m_navigation(navigation)
        , m_screen(screen)
    {
    }
    void DisplayWagerResult(qint32 lWagerID, bool bFromSave) override
    {
        Search::WagerResultContext context = WagerResultContextOf(m_application, m_navigation);
        // The result window is placed over the entry screen, but the entry screen is not named as
        // its caller: the null pointer below says there is nothing to refresh.
        context.parent = &m_screen;
        modPicks::DisplayWagerResult(context, lWagerID, nullptr, QString(), bFromSave);
    }

private:
    Application &m_application;
    ScreenKit::Navigation &m_navigation;
    QWidget &m_screen;
};

} // namespace

// Registers the builders only; no window is made here. A builder returns a loaded window whose
// ownership passes to the navigation's side, or null when it has already reported a load error
// itself.
void RegisterProgramScreens(QtNavigation &navigation, Application &application)
{
    using Screen = ScreenKit::Navigation::Screen;
    navigation.RegisterScreen(Screen::DatabaseMaintenance, [&application]() -> QWidget * {
        // No parent and an empty closing callback: a window opened by this route has no menu
        // waiting to show itself again.
        frmDBMaint *window = frmDBMaint::Create(application, nullptr, {});
        window->SetOnHelp([](int contextID) { ShowHelp(contextID); });
        return window;
    });
    navigation.RegisterScreen(Screen::ManagerSettings, [&application]() -> QWidget * {
        return frmManager::Show(application);
    });
    navigation.RegisterScreen(Screen::Players, [&application, &navigation]() -> QWidget * {
        auto *window = new Players::frmPlayers(application.oCorbalt().ActiveConnection());
        // The raw window pointer is captured by a callback that the window itself holds, so it is
        // not used after the window is gone.
        window->SetOnAbout([&application, window] {
            frmAbout about(AboutInfoOf(application), window);
            about.exec();
        });
        window->SetOnHelp([](int contextID) { ShowHelp(contextID); });
        // Tells the application that rows were deleted, which makes ExitSequence pack the database
        // when the main menu closes.
        window->SetOnRecordsDeleted([&application] { application.bRecordsDeleted = true; });
        window->SetPermissions(application.UserPermissions());
        window->SetNavigation(&navigation);
        // Comes after the permissions and the navigation, so that both are in place when the rows
        // appear.
        window->LoadGrid();
        return window;
    });
    navigation.RegisterScreen(Screen::Payouts, [&application, &navigation]() -> QWidget * {
        // The payouts window takes its whole environment at construction, so the context must be
        // complete before it is moved into the window below.
        Players::PayoutsContext context;
        context.connection = application.oCorbalt().ActiveConnection();
        // The application owns the maker's connection for the whole run.
        context.qzv = std::shared_ptr<CQZV>(&application.oQZV(), [](CQZV *) {});
        context.permissions = application.UserPermissions();
        context.navigation = &navigation;
        // Copied as plain values when the window is built, unlike the callbacks below, which ask
        // the application at each call.
        context.multiUser = application.MultiUser();
        context.fullAccess = application.bFullAccess;
        context.showAccessDenied = [&application](const QString &extra) { application.ShowAccessDenied(extra); };
        // The application does the look-up, and a look-up that fails counts as a refusal.
        context.userMatchesPlayer = [&application](qint32 player, qint32 orig) {
            return application.CheckUserMatchesPlayer(player, orig);
        };
        context.userName = [&application] { return application.oCommon().GetUser().toString(); };
        context.showHelp = [](int contextID) { ShowHelp(contextID); };
        context.onRecordsDeleted = [&application] { application.bRecordsDeleted = true; };
        // Carries its own copy of the connection, since the context itself is moved away before
        // this callback can run.
        context.showPlayerInformation = [connection = context.connection](qint32 playerID, const QString &alias) {
            ScreenKit::ShowPlayerInformation(connection, playerID, alias);
        };
        context.wagerEntry = Players::WagerEntryThrough(navigation);
        // The payouts window is made below; the result window refreshes it after a payment.
        auto payouts = std::make_shared<QPointer<Players::frmPlayerPayouts>>();
        // This callback is stored before the window exists, so it captures a shared holder that is
        // filled after construction. The holder contains a QPointer, which turns null when the
        // window is destroyed, so a late call finds no caller instead of a dead one.
        context.showWagerResult = [&application, &navigation, payouts](qint32 wagerID) {
            Search::WagerResultContext result = WagerResultContextOf(application, navigation);
            result.caller = payouts->data();
            result.parent = payouts->data();
            modPicks::DisplayWagerResult(result, wagerID, nullptr, QStringLiteral("frmPlayerPayouts"), false);
        };
        // Opens the adjustment dialog over the payouts window. The mark of what the user was shown
        // is passed on to the dialog unchanged together with the player and the amount.
        context.adjustDebitCredit = [&application, &navigation, payouts](qint32 playerID, Currency overPayment,
                                                                           const WriteGuard::Mark &shownMark) {
            Players::AdjOverpaymentContext adjust;
            adjust.connection = application.oCorbalt().ActiveConnection();
            adjust.navigation = &navigation;
            adjust.showHelp = [](int contextID) { ShowHelp(contextID); };
            Players::frmAdjOverpayment dialog(std::move(adjust), payouts->data());
            // The player is loaded before exec, which blocks until the dialog closes; the dialog
            // lives on the stack and is gone when the callback returns.
            dialog.Open(playerID, overPayment, shownMark);
            dialog.exec();
        };
        // Held in a unique_ptr until the end, so an error raised by Form_Load deletes the window
        // on its way out.
        auto window = std::make_unique<Players::frmPlayerPayouts>(std::move(context));
        *payouts = window.get();
        // Set before Form_Load, so that the loading code can already see it.
        window->bCalledFromMain = true;
        window->Form_Load();
        // Gives up ownership only once loading has succeeded; from here the receiver answers for
        // the window.
        return window.release();
    });
    navigation.RegisterScreen(Screen::SportsTeams, [&application]() -> QWidget * {
        auto *window = new Reference::frmSportsTeams(application.oCorbalt().ActiveConnection());
        // The application keeps the remover for its whole run; the window gets its address and
        // must not delete it.
        window->SetWagerRemover(&application.WagerBook());
        window->SetOnAbout([&application, window] {
            frmAbout about(AboutInfoOf(application), window);
            about.exec();
        });
        window->SetOnHelp([](int contextID) { ShowHelp(contextID); });
        window->SetOnRecordsDeleted([&application] { application.bRecordsDeleted = true; });
        // The window works on the application's own flag, not a copy, so a change made here is
        // seen by the schedule, lines, scores and wager entry screens too.
        window->SetLoadingFlag(&application.bLoading);
        window->Form_Load();
        return window;
    });
    navigation.RegisterScreen(Screen::CustomBets, [&application]() -> QWidget * {
        auto window = std::make_unique<CustomBets::frmCustomBets>(application.oCorbalt().ActiveConnection());
        // The callback needs a plain pointer, because the unique_ptr is emptied by release when
        // the window is handed over.
        QWidget *const shown = window.get();
        window->SetOnAbout([&application, shown] {
            frmAbout about(AboutInfoOf(application), shown);
            about.exec();
        });
        window->SetOnHelp([](int contextID) { ShowHelp(contextID); });
        window->SetPermissionCheck(application.UserPermissions());
        // Read once, when the window is built; the name does not follow later changes.
        window->SetProductName(application.oQZV().Product()->Name());
        window->Form_Load();
        return window.release();
    });
    navigation.RegisterScreen(Screen::Schedule, [&application]() -> QWidget * {
        Reference::frmSchedule *window = MakeScheduleScreen(application).release();
        // Opened from the menu, it takes the desktop's work area.
        QTimer::singleShot(0, window, [window] { ScreenKit::FillWorkAreaHeight(*window); });
        return window;
    });
    navigation.RegisterScreen(Screen::LinesOdds, [&application]() -> QWidget * {
        auto window = std::make_unique<Lines::frmLinesOdds>(LinesContextOf(application));
        // A load error is shown here and turned into null. The unique_ptr then deletes the
        // half-loaded window, and the caller must be ready for no window at all.
        try {
            window->Form_Load();
        } catch (const CorbaltError &e) {
            ShowError(e);
            return nullptr;
        }
        return window.release();
    });
    navigation.RegisterScreen(Screen::Scores, [&application, &navigation]() -> QWidget * {
        auto window = std::make_unique<Scores::frmScores>(ScoresContextOf(application, navigation));
        // As with the lines screen, a failed load is reported once, here, and no window is
        // returned.
        try {
            window->Form_Load();
        } catch (const CorbaltError &e) {
            ShowError(e);
            return nullptr;
        }
        return window.release();
    });
    // The wager search: the wager entry screen's Find hands it the entry screen and keeps it.
    navigation.RegisterScreen(Screen::WagerSearch, [&application, &navigation]() -> QWidget * {
        // Filled like the payouts context, but without a navigation; the window gets its result
        // window through a setter further down.
        Search::SearchContext context;
        context.connection = application.oCorbalt().ActiveConnection();
        context.showHelp = [](int contextID) { ShowHelp(contextID); };
        context.permissions = application.UserPermissions();
        context.multiUser = application.MultiUser();
        context.fullAccess = application.bFullAccess;
        context.showAccessDenied = [&application](const QString &extra) { application.ShowAccessDenied(extra); };
        context.userMatchesPlayer = [&application](qint32 player, qint32 orig) {
            return application.CheckUserMatchesPlayer(player, orig);
        };
        // Asked at the time of use through the application's CCommon, not stored as text.
        context.userName = [&application] { return application.oCommon().GetUser().toString(); };
        context.onRecordsDeleted = [&application] { application.bRecordsDeleted = true; };
        auto window = std::make_unique<Search::frmFindPicks>(std::move(context));
        // Two plain pointers to the same window are kept: this one as a widget for the About box,
        // and one of its full type below for the result window's caller.
        QWidget *const shown = window.get();
        window->SetOnAbout([&application, shown] {
            frmAbout about(AboutInfoOf(application), shown);
            about.exec();
        });
        Search::frmFindPicks *const search = window.get();
        // Set after construction because the callback needs the window itself. The search acts as
        // both caller and parent, and the name of the calling screen is passed through as
        // received. The last argument is false because nothing has just been saved.
        window->SetResultWindow([&application, &navigation, search](qint32 wagerID, const QString &callingScreen) {
            Search::WagerResultContext result = WagerResultContextOf(application, navigation);
            result.caller = search;
            result.parent = search;
            modPicks::DisplayWagerResult(result, wagerID, nullptr, callingScreen, false);
        });
        // Loading starts only after the result window callback is set; on an error the window is
        // deleted and null returned.
        try {
            window->Form_Load();
        } catch (const CorbaltError &e) {
            ShowError(e);
            return nullptr;
        }
        return window.release();
    });
    // Opened by the player screens for their player (the property "playerID"), modal.
    navigation.RegisterScreen(Screen::PaymentHistory, [&application]() -> QWidget * {
        Players::PaymentHistoryContext context;
        context.connection = application.oCorbalt().ActiveConnection();
        context.permissions = application.UserPermissions();
        context.showAccessDenied = [&application](const QString &extra) { application.ShowAccessDenied(extra); };
        context.showHelp = [](int contextID) { ShowHelp(contextID); };
        auto window = std::make_unique<Players::frmPaymentHistory>(std::move(context));
        QWidget *const shown = window.get();
        window->SetOnAbout([&application, shown] {
            frmAbout about(AboutInfoOf(application), shown);
            about.exec();
        });
        // Must be set before the window is shown, because Qt does not apply a change of modality
        // to a window already visible.
        window->setWindowModality(Qt::ApplicationModal);
        // Not caught here: a load error passes to whoever asked for the screen, and the unique_ptr
        // deletes the window.
        window->Form_Load();
        return window.release();
    });
    navigation.RegisterScreen(Screen::Picks, [&application, &navigation]() -> QWidget * {
        // The context holds a function that makes the screen's commands, so the screen can be
        // built first and its commands afterwards.
        WagerBoard::PicksContext context = PicksContextOf(application, navigation);
        auto window = std::make_unique<WagerBoard::frmPicks>(std::move(context));
        try {
            window->Form_Load();
        } catch (const CorbaltError &e) {
            ShowError(e);
            return nullptr;
        }
        return window.release();
    });
}

// Gathers what the wager entry screen needs. Apart from the connection, the permissions and the
// pointers, the entries are callbacks that look at the application when they are called.
WagerBoard::PicksContext PicksContextOf(Application &application, ScreenKit::Navigation &navigation)
{
    WagerBoard::PicksContext context;
    context.connection = application.oCorbalt().ActiveConnection();
    context.permissions = application.UserPermissions();
    context.navigation = &navigation;
    // The third argument is the default that comes back when the product INI file has no such key.
    context.iniString = [&application](const QString &section, const QString &key, const QString &value) {
        return application.ReadINIString(section, key, value);
    };
    // A failed look-up answers true, so the screen then treats the account as tied to a player.
    context.userMustMatchPlayer = [&application] { return application.CheckUserMustMatchPlayer(); };
    context.userName = [&application] { return application.oCommon().GetUser().toString(); };
    context.showHelp = [](int contextID) { ShowHelp(contextID); };
    // A pointer to the shared flag, so it stays valid only as long as the application.
    context.loading = &application.bLoading;
    context.showAccessDenied = [&application](const QString &extraText) { application.ShowAccessDenied(extraText); };
    // Called later with the finished screen, since the commands need a screen to work on and none
    // exists while the context is being filled. The application and the navigation are captured by
    // reference for that reason.
    context.makeCommands = [&application, &navigation](WagerBoard::frmPicks &screen) -> std::unique_ptr<WagerBoard::IPicksCommands> {
        WagerCommands::PicksEnvironment environment;
        // Given as functions, not values, so that a command sees the state at the moment it runs;
        // full access, for example, can be changed after the screen was opened.
        environment.multiUser = [&application] { return application.MultiUser(); };
        environment.fullAccess = [&application] { return application.bFullAccess; };
        environment.programFolder = [&application] { return application.ProgramFolder(); };
        environment.fileExists = [](const QString &path) { return CCommon().FileExists(path); };
        environment.processRunning = [](const QString &name) { return Shell::IsProcessRunning(name); };
        environment.userMatchesPlayer = [&application](qint32 current, qint32 original) {
            return application.CheckUserMatchesPlayer(current, original);
        };
        // The screen hands in the parent itself, so this callback does not need to hold a window
        // pointer.
        environment.showAbout = [&application](QWidget &parent) {
            frmAbout about(AboutInfoOf(application), &parent);
            about.exec();
        };
        environment.productName = QCoreApplication::applicationName();
        auto commands = std::make_unique<WagerCommands::PicksCommands>(screen, std::move(environment));
        // The plain new has an owner: the result window makes itself a child of the screen in its
        // constructor, and the commands get just the pointer.
        commands->SetResultWindow(new PicksResultWindow(application, navigation, screen));
        return commands;
    };
    return context;
}

// Builds the schedule window for two routes, the menu and the lines screen. It comes back loaded
// but not shown, and still owned by the unique_ptr; only the menu route goes on to stretch it over
// the work area.
std::unique_ptr<Reference::frmSchedule> MakeScheduleScreen(Application &application)
{
    auto window = std::make_unique<Reference::frmSchedule>(application.oCorbalt().ActiveConnection());
    // Set before loading, so deletes of games from this window reach the wager book the
    // application owns.
    window->SetWagerRemover(&application.WagerBook());
    Reference::frmSchedule *const shown = window.get();
    window->SetOnAbout([&application, shown] {
        frmAbout about(AboutInfoOf(application), shown);
        about.exec();
    });
    window->SetOnHelp([](int contextID) { ShowHelp(contextID); });
    window->SetOnRecordsDeleted([&application] { application.bRecordsDeleted = true; });
    window->SetLoadingFlag(&application.bLoading);
    // An error raised here leaves the function and deletes the window; the caller decides how to
    // report it.
    window->Form_Load();
    return window;
}

// Gathers what the lines screen needs. It takes no navigation: the one other window it opens, the
// schedule, comes through makeSchedule.
Lines::LinesContext LinesContextOf(Application &application)
{
    Lines::LinesContext context;
    context.connection = application.oCorbalt().ActiveConnection();
    context.permissions = application.UserPermissions();
    context.showHelp = [](int contextID) { ShowHelp(contextID); };
    // The lines screen names the window the About box should lie over, and exec blocks until the
    // box closes.
    context.showAbout = [&application](QWidget *over) {
        frmAbout about(AboutInfoOf(application), over);
        about.exec();
    };
    context.applicationTitle = QCoreApplication::applicationName();
    context.loading = &application.bLoading;
    context.showAccessDenied = [&application](const QString &extraText) { application.ShowAccessDenied(extraText); };
    // Makes a new schedule window at each call and passes its ownership to the lines screen.
    context.makeSchedule = [&application] { return MakeScheduleScreen(application); };
    // The application owns the maker's connection for the whole run.
    context.qzv = std::shared_ptr<CQZV>(&application.oQZV(), [](CQZV *) {});
    // Worked out on request, so the INI file and the product are read when the link is wanted, not
    // when the screen is built.
    context.poweredBy = [&application] {
        Lines::PoweredByLink link;
        // The default is false, so the link is shown unless the INI file says to hide it.
        link.hidden = application.ReadINIBoolean(QStringLiteral("[LinesOdds]"), QStringLiteral("HideHTMLLink"), false);
        // Without a loaded product the name and the web site stay empty, and the hidden setting
        // still counts.
        if (const CProduct *product = application.oQZV().Product()) {
            link.productName = product->Name();
            link.webSite = product->Company().WebSite();
        }
        return link;
    };
    return context;
}

// Gathers what the scores screen needs; the navigation is passed as a pointer that the screen does
// not own.
Scores::ScoresContext ScoresContextOf(Application &application, ScreenKit::Navigation &navigation)
{
    Scores::ScoresContext context;
    context.connection = application.oCorbalt().ActiveConnection();
    context.permissions = application.UserPermissions();
    context.navigation = &navigation;
    context.showHelp = [](int contextID) { ShowHelp(contextID); };
    context.showAccessDenied = [&application](const QString &extraText) { application.ShowAccessDenied(extraText); };
    context.showAbout = [&application] {
        // This callback receives no window, so the box is placed over whichever window is active;
        // when none is, the parent is null and the box stands alone.
        frmAbout about(AboutInfoOf(application), QApplication::activeWindow());
        about.exec();
    };
    // The same flag the other screens are given, so it must not be replaced by a copy.
    context.loading = &application.bLoading;
    return context;
}

} // namespace Corbalt::Shell
