/*
 * Asks for a password and either opens the main menu or marks the program for exit. In multi-user
 * mode the name is fixed and the user object checks the password; otherwise a manager's alias is
 * typed and CManager checks both. OK, Cancel and Escape meet in cmdButton_Click, while closeEvent
 * covers the close box. m_closing tells closeEvent that the outcome is already settled.
 */
#include "app/shell/frmLogin.h"

#include "app/screenkit/Navigation.h"
#include "app/screenkit/Icons.h"
#include "app/screenkit/WindowSize.h"
#include "app/shell/Application.h"
#include "business/accounts/CManager.h"
#include "common/PromptService.h"

#include <QCloseEvent>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace Corbalt::Shell {

frmLogin::frmLogin(Application &application, ScreenKit::Navigation &navigation, QWidget *parent)
    : QDialog(parent)
    , m_app(application)
    , m_navigation(navigation)
    , m_manager(std::make_unique<CManager>())
    , m_lblField0(new QLabel(this))
    , m_txtAlias(new QLineEdit(this))
    , m_txtPassword(new QLineEdit(this))
{
    setObjectName(QStringLiteral("frmLogin"));
    m_lblField0->setObjectName(QStringLiteral("lblField0"));
    m_txtAlias->setObjectName(QStringLiteral("txtAlias"));
    m_txtPassword->setObjectName(QStringLiteral("txtPassword"));
    m_txtPassword->setEchoMode(QLineEdit::Password);
    // Has to be set before EntryValid asks the manager to check a password.
    m_manager->SetActiveConnection(m_app.oCorbalt().ActiveConnection());

    setWindowTitle(m_app.oQZV().Product()->Name() + QStringLiteral(" Login"));
    if (m_app.MultiUser()) {
        m_lblField0->setText(QStringLiteral("User ID:"));
        m_txtAlias->setText(m_app.LoginName());
        m_txtAlias->setEnabled(false);
    } else {
        m_lblField0->setText(QStringLiteral("Manager's Alias:"));
        m_txtAlias->clear();
        m_txtAlias->setEnabled(true);
    }

    auto *picture = new QLabel(this);
    picture->setObjectName(QStringLiteral("Picture1"));
    picture->setPixmap(ScreenKit::Icon(QStringLiteral("login")).pixmap(32, 32));
    auto *ok = new QPushButton(QStringLiteral("&OK"), this);
    ok->setObjectName(QStringLiteral("cmdButton0"));
    ok->setDefault(true);
    auto *cancel = new QPushButton(QStringLiteral("&Cancel"), this);
    cancel->setObjectName(QStringLiteral("cmdButton1"));
    connect(ok, &QPushButton::clicked, this, [this] { cmdButton_Click(0); });
    connect(cancel, &QPushButton::clicked, this, [this] { cmdButton_Click(1); });

    auto *fields = new QFormLayout;
    auto *password = new QLabel(QStringLiteral("Password:"), this);
    password->setObjectName(QStringLiteral("lblField1"));
    fields->addRow(m_lblField0, m_txtAlias);
    fields->addRow(password, m_txtPassword);
    auto *top = new QHBoxLayout;
    top->addWidget(picture, 0, Qt::AlignTop);
    top->addLayout(fields);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(buttons);
    setTabOrder(m_txtAlias, m_txtPassword);
    // A disabled box cannot take the focus, so typing starts at the password when the name is
    // fixed.
    if (!m_txtAlias->isEnabled())
        m_txtPassword->setFocus();
    ScreenKit::SizeFromLayout(*this, QSize(5700, 2250));
}

frmLogin::~frmLogin() = default;

// Picks the checker by the same mode test the constructor used for the fields. A CorbaltError
// passes through to cmdButton_Click, which treats it apart from a wrong password.
bool frmLogin::EntryValid()
{
    // The typed text is handed straight to the hash comparison and kept nowhere else.
    if (m_app.MultiUser())
        return m_app.oUser().PasswordValid(m_app.LoginName(), m_txtPassword->text());
    return m_manager->PasswordValid(m_txtAlias->text(), m_txtPassword->text());
}

// Index 1 gives up the login; any other index tries it.
void frmLogin::cmdButton_Click(int index)
{
    if (index == 1) {
        m_app.bExitApplication = true;
        m_txtPassword->clear();
        m_closing = true;
        // Named with its class because the override of reject() calls back into this method; a
        // plain call would recurse without end.
        QDialog::reject();
        return;
    }
    bool valid = false;
    try {
        valid = EntryValid();
    } catch (const CorbaltError &e) {
        // The book could not be read: no way in, and the window stays for another try.
        ShowError(e);
        return;
    }
    if (!valid) {
        Prompts().Show(m_app.MultiUser() ? QStringLiteral("Invalid password.")
                                         : QStringLiteral("Invalid alias and/or password."),
                       MsgBox::Exclamation, QStringLiteral("Invalid Password"));
        // Selected rather than cleared, so the next keystroke replaces the rejected entry.
        m_txtPassword->selectAll();
        m_txtPassword->setFocus();
        return;
    }
    m_txtPassword->clear();
    // Comes before the dialog closes, since Qt by default ends the program when its last visible
    // window closes.
    m_navigation.ShowMainMenu();
    // Set ahead of accept, so that a close event that follows does not turn a successful login
    // into an exit.
    m_closing = true;
    QDialog::accept();
}

// Escape arrives here, and is sent through the Cancel path so that the exit flag gets set.
void frmLogin::reject()
{
    cmdButton_Click(1);
}

void frmLogin::closeEvent(QCloseEvent *event)
{
    // The close box gives up the login, as Cancel does.
    if (!m_closing)
        m_app.bExitApplication = true;
    m_txtPassword->clear();
    QDialog::closeEvent(event);
}

} // namespace Corbalt::Shell
