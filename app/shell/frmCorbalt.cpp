/*
 * Runs the main menu window: it builds the buttons, opens the chosen screen and hides itself until
 * that screen reports back. Load prepares the menu before it is first shown, and SetupMainMenu is
 * run again at each return, so title, picture, link and date follow the current state. Button
 * numbers lead to cmdButton_Click, which asks for the permission before it opens anything guarded
 * by one. Screens and the maintenance menu come back through callbacks that end in ResumeMain or
 * in closing the window. Every way out passes through closeEvent, where the exit sequence is
 * started once.
 */
#include "app/shell/frmCorbalt.h"

#include "app/screenkit/Icons.h"
#include "app/screenkit/MessageTexts.h"
#include "app/screenkit/WindowSize.h"
#include "app/screenkit/frmMessage.h"
#include "app/shell/Application.h"
#include "app/shell/HelpContext.h"
#include "app/shell/Permissions.h"
#include "app/shell/frmAbout.h"
#include "app/shell/frmMaintenance.h"
#include "business/wagerbook/CWagers.h"
#include "common/Conversion.h"
#include "common/PromptService.h"
#include "controls/hyperlink/HyperlinkLabel.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QToolButton>
#include <QVBoxLayout>

namespace Corbalt::Shell {

using ScreenKit::frmMessage;
using ScreenKit::kCrLf;

namespace {

// Goes into both the socket name and the start arguments of the reporting program; the two uses
// must agree, or a running copy would not be found.
const QString kProductCode = QStringLiteral("XQB");

// The product's own version numbers win over the built-in version, as in the about box.
QString VersionText(Application &app)
{
    if (const auto &info = app.oQZV().Product()->AppInfo())
        return QStringLiteral("%1.%2.%3").arg(info->Major).arg(info->Minor).arg(info->Revision);
    return QStringLiteral(CORBALT_VERSION);
}

} // namespace

QString WagerCountAdvice(qint64 wagerCount, const QString &productName)
{
    // The limit itself is still accepted: 15000 wagers give no advice, 15001 do.
    if (wagerCount <= kWagerCountAdviceLimit)
        return QString();
    // The text names the limit and not the count, because CheckWagerCount stops counting just past
    // the limit and has no true total to show.
    const QString limit = Conv::Format(static_cast<double>(kWagerCountAdviceLimit), QStringLiteral("###,###,###"));
    return kCrLf + QStringLiteral(" You have more than ") + limit + QStringLiteral(" wagers in your sportsbook.") +
        kCrLf + QStringLiteral(" To keep ") + productName + QStringLiteral(" running efficiently,") + kCrLf +
        QStringLiteral(" consider deleting old seasons.") + kCrLf + kCrLf +
        QStringLiteral(" A season can be deleted from the Seasons & Schedules") + kCrLf +
        QStringLiteral(" Maintenance screen.");
}

frmCorbalt::frmCorbalt(Application &application, ScreenKit::Navigation &navigation, QWidget *parent)
    : Switchboard(parent)
    , m_app(application)
    , m_navigation(navigation)
    , m_imgImage(new QLabel(this))
    , m_hlLinks(new Controls::HyperlinkLabel(this))
    , m_starter(DetachedStarter())
{
    setObjectName(QStringLiteral("frmCorbalt"));
    setWindowFlag(Qt::Window);
    m_imgImage->setObjectName(QStringLiteral("imgImage"));
    m_imgImage->setAlignment(Qt::AlignCenter);
    m_hlLinks->setObjectName(QStringLiteral("hlLinks"));
    m_hlLinks->SetCaption(QStringLiteral("Links"));
    m_hlLinks->setFixedSize(m_hlLinks->size()); // fitted to its caption
    // The links page opens in the browser through the control itself.
    connect(m_hlLinks, &Controls::HyperlinkLabel::Click, this,
            [](const QString &, bool &openHyperlink) { openHyperlink = true; });

    using ScreenKit::Icon;
    using Screen = ScreenKit::Navigation::Screen;
    // The first number is the one cmdButton_Click switches on, and it is independent of the
    // button's place: Payouts is number 8 but follows Scores, number 3. Enabling asks only whether
    // the screen can be shown, once, at construction; the user's permission is checked at each
    // click.
    AddButton(1, 0, 0, QStringLiteral("Lines & Odds"), QStringLiteral("Maintain Lines & Odds"), Icon(QStringLiteral("lines")))
        ->setEnabled(m_navigation.CanShowScreen(Screen::LinesOdds));
    AddButton(2, 1, 0, QStringLiteral("Picks & Wagers"), QStringLiteral("Maintain Picks & Wagers"),
              Icon(QStringLiteral("wagers")))
        ->setEnabled(m_navigation.CanShowScreen(Screen::Picks));
    AddButton(3, 2, 0, QStringLiteral("Scores"), QStringLiteral("Maintain Scores"), Icon(QStringLiteral("scores")))
        ->setEnabled(m_navigation.CanShowScreen(Screen::Scores));
    AddButton(8, 3, 0, QStringLiteral("Payouts"), QStringLiteral("View pay outs"), Icon(QStringLiteral("payouts")))
        ->setEnabled(m_navigation.CanShowScreen(Screen::Payouts));
    AddButton(4, 0, 1, QStringLiteral("Reports"), QStringLiteral("Generate Reports"), Icon(QStringLiteral("reports")));
    AddButton(5, 1, 1, QStringLiteral("Maintenance"), QStringLiteral("Corbalt Maintenance"),
              Icon(QStringLiteral("maintenance")));
    AddButton(6, 2, 1, QStringLiteral("Help"), QStringLiteral("Help"), Icon(QStringLiteral("help")));
    auto *exit = AddButton(7, 3, 1, QStringLiteral("Exit"), QString(), Icon(QStringLiteral("exit")));
    exit->setIconSize(QSize(24, 24));
    exit->setMinimumSize(36, 36);
    SetExitButton(7);

    auto *about = new QToolButton(this);
    about->setObjectName(QStringLiteral("cmdAbout"));
    about->setToolTip(QStringLiteral("About Corbalt"));
    about->setIcon(Icon(QStringLiteral("about")));
    about->setIconSize(QSize(24, 24));
    connect(about, &QToolButton::clicked, this, &frmCorbalt::cmdAbout_Click);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_imgImage);
    layout->addWidget(m_lblTitle);
    layout->addLayout(m_buttons);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(about);
    bottom->addWidget(m_hlLinks);
    bottom->addStretch();
    bottom->addWidget(m_lblDate);
    layout->addLayout(bottom);
    ScreenKit::SizeFromLayout(*this, QSize(8400, 6900));
}

frmCorbalt::~frmCorbalt()
{
    // The maintenance menu is created without this window as parent, so it is deleted here. The
    // QPointer is null when the menu was never opened or is already gone, and deleting null does
    // nothing.
    delete m_maintenance;
}

frmMaintenance *frmCorbalt::MaintenanceMenu() const
{
    // Null until Maintenance has been opened for the first time.
    return m_maintenance.data();
}

void frmCorbalt::Load()
{
    // The help address and the menu's texts are in place before the wager advice, which may put up
    // a message.
    SetHelpWebSite(m_app.oQZV().Product()->WebSite());
    SetupMainMenu();
    CheckWagerCount();
}

void frmCorbalt::SetupMainMenu()
{
    // Also run on returning from a screen and after the about box, so each branch below sets both
    // visible and hidden parts; otherwise the state of an earlier run would remain.
    const QString product = m_app.oQZV().Product()->Name();
    setWindowTitle(product + QStringLiteral(" - Version ") + VersionText(m_app));
    m_lblDate->setVisible(true);
    const QString picture = QDir(m_app.ProgramFolder()).filePath(QStringLiteral("Graphics/Corbalt.jpg"));
    QPixmap pixmap;
    // A missing picture is no error: the welcome title takes its place.
    if (QFileInfo(picture).isFile() && pixmap.load(picture)) {
        m_imgImage->setPixmap(pixmap);
        m_imgImage->setVisible(true);
        m_lblTitle->setVisible(false);
    } else {
        m_lblTitle->setText(QStringLiteral("Welcome To\n") + product);
        m_imgImage->setVisible(false);
        m_lblTitle->setVisible(true);
    }
    // Without an address the link is hidden, and a later run shows it again once one is set.
    if (!m_app.sLinksURL.isEmpty()) {
        m_hlLinks->SetHyperlink(m_app.sLinksURL);
        m_hlLinks->setVisible(true);
    } else {
        m_hlLinks->setVisible(false);
    }
    m_lblDate->setText(MenuDate());
}

void frmCorbalt::CheckWagerCount()
{
    // Advice only: a book that cannot be counted says nothing.
    try {
        CWagers wagers;
        wagers.SetActiveConnection(m_app.oCorbalt().ActiveConnection());
        // Counted one past the limit: the advice needs no more, and a whole count of a large
        // book held up the first window.
        const QString advice =
            WagerCountAdvice(wagers.WagerCountUpTo(kWagerCountAdviceLimit + 1), m_app.oQZV().Product()->Name());
        if (advice.isEmpty())
            return;
        frmMessage &message = frmMessage::Shared();
        // The message window is shared, so text, caption and style are all set before it is shown.
        message.SetText(advice);
        message.SetCaption(m_app.oQZV().Product()->Name());
        message.SetMessageStyle(MsgBox::Exclamation);
        message.ShowMessage();
    } catch (const CorbaltError &) {
    }
}

void frmCorbalt::ResumeMain()
{
    // The exit flag is tested before anything is refreshed, so a program that is ending does not
    // flash its menu again. Closing leads to closeEvent and the exit sequence.
    if (m_app.bExitApplication) {
        close();
        return;
    }
    SetupMainMenu();
    show();
    repaint();
}

void frmCorbalt::OpenScreen(ScreenKit::Navigation::Screen screen)
{
    // The menu hides only when the screen really opened; otherwise it stays, and the user is not
    // left without a window. The callback holds a QPointer because the screen may close after the
    // menu has been destroyed.
    if (m_navigation.ShowScreen(screen, [menu = QPointer<frmCorbalt>(this)] {
            if (menu)
                menu->ResumeMain();
        }))
        hide();
}

void frmCorbalt::cmdButton_Click(int index)
{
    using Screen = ScreenKit::Navigation::Screen;
    // Refusal is reported here, so a case only has to skip its action. Help and Exit do not ask.
    const auto allowed = [this](const QString &functions) {
        if (m_app.HasPermission(functions))
            return true;
        m_app.ShowAccessDenied(QString());
        return false;
    };
    switch (index) {
    case 1:
        if (allowed(Permissions::kLinesOdds))
            OpenScreen(Screen::LinesOdds);
        break;
    case 2:
        if (allowed(Permissions::kWagers))
            OpenScreen(Screen::Picks);
        break;
    case 3:
        if (allowed(Permissions::kScores))
            OpenScreen(Screen::Scores);
        break;
    case 4:
        if (allowed(Permissions::kReports))
            StartReports();
        break;
    case 5:
        if (allowed(Permissions::kMaintenance)) {
            // Created at the first use and then kept: later clicks reuse the window with the
            // callback it already has, and Load runs at every opening.
            if (!m_maintenance) {
                m_maintenance = new frmMaintenance(m_app, m_navigation);
                m_maintenance->SetOnUnload([menu = QPointer<frmCorbalt>(this)](bool exitApplication) {
                    if (!menu)
                        return;
                    // An exit chosen in the maintenance menu closes this menu too, and with it the
                    // program; otherwise the main menu returns.
                    if (exitApplication)
                        menu->close();
                    else
                        menu->ResumeMain();
                });
            }
            m_maintenance->Load();
            m_maintenance->show();
            hide();
        }
        break;
    case 6:
        ShowHelp(10);
        break;
    case 7:
        close();
        break;
    case 8:
        if (allowed(Permissions::kPayouts))
            OpenScreen(Screen::Payouts);
        break;
    default:
        break;
    }
}

void frmCorbalt::StartReports()
{
    // The running copy of this user answers on its socket: it comes to the front, no second
    // copy starts. Its window title proves nothing about whose program it is.
    if (ActivateReportingProgram(ReportingServerName(kProductCode)))
        return;
    const QString program = ReportingProgramFile(m_app.ProgramFolder());
    // The order matters: a file that is missing or not executable is never handed to the starter.
    // Both failures give the same message, with the path that was tried.
    if (!QFileInfo(program).isExecutable() || !m_starter(program, ReportingArguments(kProductCode)))
        ShowError(CorbaltError(5, QStringLiteral("Reports"),
                               QStringLiteral("The reporting program could not be started: ") + program));
}

void frmCorbalt::cmdAbout_Click()
{
    frmAbout about(AboutInfoOf(m_app), this);
    // Blocks until the box is closed, so the box can live on the stack.
    about.exec();
    SetupMainMenu();
}

void frmCorbalt::closeEvent(QCloseEvent *event)
{
    // Hidden first, so that the maintenance menu does not stay on screen after the main menu has
    // gone.
    if (m_maintenance)
        m_maintenance->hide();
    // A window can be closed more than once. The flag is set before the callback runs, so a close
    // that the exit sequence itself causes does not start it a second time.
    if (!m_unloaded) {
        m_unloaded = true;
        if (m_onUnload)
            m_onUnload();
    }
    // Accepted in every case: the exit sequence cannot keep the window open.
    event->accept();
}

} // namespace Corbalt::Shell
