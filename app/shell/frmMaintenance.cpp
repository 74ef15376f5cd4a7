/*
 * Builds a menu of buttons for the maintenance screens and steps aside while one of those screens
 * is open. A click arrives in cmdButton_Click with the button's index; for a screen it goes on to
 * OpenScreen, which asks the navigation to show it and hands over a callback that leads back to
 * ResumeMaintenance. The application's exit flag is read on the way back and again on closing, so
 * an exit asked for elsewhere travels through this menu to the unload handler. The constructor
 * makes the widgets, while SetupMaintenanceMenu fills in the title, version and date.
 */
#include "app/shell/frmMaintenance.h"

#include "app/screenkit/Icons.h"
#include "app/screenkit/WindowSize.h"
#include "app/shell/Application.h"
#include "app/shell/HelpContext.h"
#include "app/shell/Permissions.h"
#include "app/shell/frmAbout.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QToolButton>
#include <QVBoxLayout>

namespace Corbalt::Shell {

frmMaintenance::frmMaintenance(Application &application, ScreenKit::Navigation &navigation, QWidget *parent)
    : Switchboard(parent)
    , m_app(application)
    , m_navigation(navigation)
{
    setObjectName(QStringLiteral("frmMaintenance"));
    setWindowFlag(Qt::Window);
    using ScreenKit::Icon;
    using Screen = ScreenKit::Navigation::Screen;
    // The index ties a button to its case in cmdButton_Click, while row and column only place it.
    // Whether a screen can be shown is asked once, here, so the button keeps that state as long as
    // the menu lives.
    const auto screenButton = [this](int index, int row, int column, const QString &label, const QString &tip,
                                     const QIcon &icon, Screen screen) {
        AddButton(index, row, column, label, tip, icon)->setEnabled(m_navigation.CanShowScreen(screen));
    };
    screenButton(0, 0, 0, QStringLiteral("Corbalt Manager"), QStringLiteral("Maintain Corbalt Manager Info"),
                 Icon(QStringLiteral("manager")), Screen::ManagerSettings);
    screenButton(1, 1, 0, QStringLiteral("Players"), QStringLiteral("Maintain Players"),
                 Icon(QStringLiteral("players")), Screen::Players);
    screenButton(2, 2, 0, QStringLiteral("Sports & Teams"), QStringLiteral("Maintain Sports & Teams"),
                 Icon(QStringLiteral("sports")), Screen::SportsTeams);
    screenButton(3, 3, 0, QStringLiteral("Seasons & Schedules"), QStringLiteral("Maintain Seasons & Schedules"),
                 Icon(QStringLiteral("schedule")), Screen::Schedule);
    screenButton(4, 0, 1, QStringLiteral("Custom Wagers"), QStringLiteral("Custom Wagers"),
                 Icon(QStringLiteral("custombets")), Screen::CustomBets);
    screenButton(8, 1, 1, QStringLiteral("Database Maintenance"), QStringLiteral("Database Maintenance"),
                 Icon(QStringLiteral("database")), Screen::DatabaseMaintenance);
    AddButton(5, 2, 1, QStringLiteral("Help"), QStringLiteral("Help"), Icon(QStringLiteral("help")));
    auto *exit = AddButton(7, 3, 1, QStringLiteral("Exit"), QString(), Icon(QStringLiteral("exit")));
    exit->setIconSize(QSize(24, 24));
    exit->setMinimumSize(36, 36);
    SetExitButton(7);

    // About sits in the bottom row, outside the button grid made by AddButton, so its click is
    // connected by hand to index 6.
    auto *about = new QToolButton(this);
    about->setObjectName(QStringLiteral("cmdButton6"));
    about->setToolTip(QStringLiteral("About Corbalt"));
    about->setIcon(Icon(QStringLiteral("about")));
    about->setIconSize(QSize(24, 24));
    connect(about, &QToolButton::clicked, this, [this] { cmdButton_Click(6); });

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_lblTitle);
    layout->addLayout(m_buttons);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(about);
    bottom->addStretch();
    bottom->addWidget(m_lblDate);
    layout->addLayout(bottom);
    ScreenKit::SizeFromLayout(*this, QSize(8400, 6000));
}

void frmMaintenance::Load()
{
    SetupMaintenanceMenu();
}

void frmMaintenance::SetupMaintenanceMenu()
{
    // The pointer is dereferenced at once, so the application must have its product before Load is
    // called.
    const CProduct &product = *m_app.oQZV().Product();
    // The built-in version is the fallback when the product has no AppInfo. With Major 3, Minor 2
    // and Revision 14 the title ends in "Version 3.2.14".
    QString version = QStringLiteral(CORBALT_VERSION);
    if (const auto &info = product.AppInfo())
        version = QStringLiteral("%1.%2.%3").arg(info->Major).arg(info->Minor).arg(info->Revision);
    setWindowTitle(product.Name() + QStringLiteral(" - Version ") + version);
    m_lblDate->setVisible(true);
    m_lblTitle->setText(product.Name() + QStringLiteral(" Maintenance"));
    m_lblDate->setText(MenuDate());
}

void frmMaintenance::ResumeMaintenance()
{
    if (m_app.bExitApplication) {
        // The menu is hidden at this point, but Qt delivers a close event to hidden widgets too,
        // so closeEvent still runs the unload handler.
        close();
        return;
    }
    SetupMaintenanceMenu();
    show();
}

void frmMaintenance::OpenScreen(ScreenKit::Navigation::Screen screen)
{
    // The guarded pointer turns null if the menu is destroyed while the screen is open, and the
    // callback then does nothing. The menu hides only when ShowScreen returns true; otherwise it
    // stays up, so the user is not left without a window.
    if (m_navigation.ShowScreen(screen, [menu = QPointer<frmMaintenance>(this)] {
            if (menu)
                menu->ResumeMaintenance();
        }))
        hide();
}

void frmMaintenance::cmdButton_Click(int index)
{
    using Screen = ScreenKit::Navigation::Screen;
    // Backup and restore replace the whole book: as the manager's settings, full access only.
    const auto fullAccess = [this] {
        // The permission is checked at the click and not through the button's enabled state, so a
        // user without it gets a message instead of a dead button.
        if (m_app.HasPermission(Permissions::kManagerSettings))
            return true;
        m_app.ShowAccessDenied(QString());
        return false;
    };
    switch (index) {
    case 0:
        if (fullAccess())
            OpenScreen(Screen::ManagerSettings);
        break;
    case 1:
        OpenScreen(Screen::Players);
        break;
    case 2:
        OpenScreen(Screen::SportsTeams);
        break;
    case 3:
        OpenScreen(Screen::Schedule);
        break;
    case 4:
        OpenScreen(Screen::CustomBets);
        break;
    case 5:
        ShowHelp(1760);
        break;
    case 6: {
        frmAbout about(AboutInfoOf(m_app), this);
        about.exec();
        // The title and date are built again because the dialog may have stayed open for some
        // time.
        SetupMaintenanceMenu();
        break;
    }
    case 7:
        close();
        break;
    case 8:
        if (fullAccess())
            OpenScreen(Screen::DatabaseMaintenance);
        break;
    default:
        break;
    }
}

// Reached from the Exit button, the close box and ResumeMaintenance alike. The close is accepted
// without a question, and the handler gets the exit flag as it stands now.
void frmMaintenance::closeEvent(QCloseEvent *event)
{
    event->accept();
    if (m_onUnload)
        m_onUnload(m_app.bExitApplication);
}

} // namespace Corbalt::Shell
