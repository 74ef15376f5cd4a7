/*
 * Edits one user record held by a CUser, with a CRole used to fill the role list. AddUser or
 * GetUser loads the row, LoadControls copies it into the boxes, and SaveRecord, UndoChanges and
 * DeleteRecord act on the same object. m_currentUserID is the stored login name and is empty while
 * a new user is being typed, so undo and the password note depend on it. The enabled state of the
 * New button doubles as the new-or-stored flag that UpdateStatus reads. Changes reach the users
 * list through two optional callbacks.
 */
#include "app/shell/frmUserMaint.h"
#include "app/screenkit/Icons.h"
#include "app/screenkit/MessageTexts.h"

#include "business/datacore/CAppConfig.h"
#include "common/PromptService.h"
#include "common/Variant.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace Corbalt::Shell {

using ScreenKit::ComboListBox;
using ScreenKit::kCrLf;

namespace {

// These are control indexes, not positions on the form: the same value goes to AddText and later
// to txtData, txtData_Validate and TextFocus.
enum UserText { UserID = 0, UserName, UserPassword, UserVerify };
// Indexes for AddCheck and chkData, separate from UserText, so 0 is the User ID among the texts
// and the password switch among the checks.
enum UserCheck { UserPasswordRequired = 0, UserActive, UserIDMatchAlias };

void showCritical(const CorbaltError &e)
{
    Prompts().Show(QStringLiteral("The following error has occurred:") + kCrLf + kCrLf + e.Description(),
                   MsgBox::Critical, QStringLiteral("Error: %1").arg(e.Number()));
}

} // namespace

// Builds the whole form but loads no user; the caller follows with AddUser or GetUser.
frmUserMaint::frmUserMaint(const Platform::Connection &connection, QWidget *parent)
    : RecordScreen(QStringLiteral("User"), parent)
    , m_user(std::make_unique<CUser>())
    , m_role(std::make_unique<CRole>())
{
    setObjectName(QStringLiteral("frmUserMaint"));
    setWindowTitle(QStringLiteral("User Maintance"));
    SetQuestionKind(QStringLiteral("user"));
    m_user->SetActiveConnection(connection);
    m_role->SetActiveConnection(connection);
    // A failed read leaves the book code empty, which only keeps the alias box hidden. The value
    // is trimmed and put in upper case before it is compared, so " kt " counts as "KT".
    try {
        CAppConfig config;
        config.SetActiveConnection(connection);
        m_bookCode = config.GetValue(QStringLiteral("CorbaltCode"), QString()).trimmed().toUpper();
    } catch (const CorbaltError &) {
    }

    // The buttons must exist before UpdateStatus and setSavedButtons run, since both look them up
    // by key.
    AddRecordToolButtons(QStringLiteral("user"));

    auto *layout = new QVBoxLayout(m_body);
    auto *fraUser = new QGroupBox(QStringLiteral("User Information"), m_body);
    fraUser->setObjectName(QStringLiteral("fraUser"));
    auto *user = new QGridLayout(fraUser);
    user->addWidget(new QLabel(QStringLiteral("User ID:"), fraUser), 0, 0);
    user->addWidget(AddText(UserID, QStringLiteral("UserID"), fraUser), 0, 1);
    m_lblMessage = new QLabel(QStringLiteral("This is the user's Network Login ID"), fraUser);
    m_lblMessage->setObjectName(QStringLiteral("lblMessage"));
    // Shown only while the User ID has the focus, in a row that keeps its room: the fields below
    // stay where the clerk aims at them.
    QSizePolicy keepRoom = m_lblMessage->sizePolicy();
    keepRoom.setRetainSizeWhenHidden(true);
    m_lblMessage->setSizePolicy(keepRoom);
    m_lblMessage->setVisible(false);
    user->addWidget(m_lblMessage, 1, 1);
    user->addWidget(new QLabel(QStringLiteral("Full Name:"), fraUser), 2, 0);
    user->addWidget(AddText(UserName, QStringLiteral("UserName"), fraUser), 2, 1);
    user->addWidget(new QLabel(QStringLiteral("Role:"), fraUser), 3, 0);
    user->addWidget(AddCombo(0, QStringLiteral("RoleID"), false, true, fraUser), 3, 1);
    user->addWidget(AddCheck(UserActive, QStringLiteral("Active"), QStringLiteral("Active"), fraUser), 4, 1);
    user->addWidget(AddCheck(UserIDMatchAlias, QStringLiteral("UserIDMatchAlias"),
                             QStringLiteral("User ID must match Player Alias"), fraUser),
                    5, 1);
    layout->addWidget(fraUser);

    auto *fraSecurity = new QGroupBox(QStringLiteral("Security"), m_body);
    fraSecurity->setObjectName(QStringLiteral("fraSecurity"));
    auto *security = new QGridLayout(fraSecurity);
    security->addWidget(AddCheck(UserPasswordRequired, QStringLiteral("PasswordRequired"),
                                 QStringLiteral("Prompt for password when Corbalt starts-up"), fraSecurity),
                        0, 0, 1, 2);
    security->addWidget(new QLabel(QStringLiteral("New Password:"), fraSecurity), 1, 0);
    security->addWidget(AddText(UserPassword, QStringLiteral("Password"), fraSecurity), 1, 1);
    security->addWidget(new QLabel(QStringLiteral("Verify Password:"), fraSecurity), 2, 0);
    // The verify box is no column of the row: txtData_Validate sends its text to CUser, and
    // LoadControls empties it by hand.
    security->addWidget(AddText(UserVerify, QString(), fraSecurity), 2, 1);
    txtData(UserPassword)->setEchoMode(QLineEdit::Password);
    txtData(UserVerify)->setEchoMode(QLineEdit::Password);
    m_lblPasswordSet = new QLabel(QStringLiteral("A password is set. Leave both boxes empty to keep it."), fraSecurity);
    m_lblPasswordSet->setObjectName(QStringLiteral("lblPasswordSet"));
    m_lblPasswordSet->setWordWrap(true);
    m_lblPasswordSet->setVisible(false);
    security->addWidget(m_lblPasswordSet, 3, 0, 1, 2);
    layout->addWidget(fraSecurity);
    layout->addStretch();

    connect(m_user.get(), &CUser::RecordInvalid, this, [this](QStringList &errors) { ShowInvalid(errors); });
    // Puts the screen in its new-user state. New is disabled first because UpdateStatus reads it
    // to choose the prompt, and the empty ID makes UndoChanges answer that there is nothing to
    // undo.
    connect(m_user.get(), &CUser::BeforeRecordAdd, this, [this](short &) {
        setSavedButtons(false);
        m_currentUserID.clear();
        UpdateStatus();
    });
    // The deletion callback goes out from this signal and not from DeleteRecord, so it follows a
    // delete that CUser reports as complete.
    connect(m_user.get(), &CUser::RecordDeleteComplete, this, [this] {
        if (m_onUsersChanged)
            m_onUsersChanged(QString());
        if (m_onRecordsDeleted)
            m_onRecordsDeleted();
    });

    // Every role, active or not, by name, each with its key.
    try {
        ComboListBox roles(*cboData(0));
        m_role->GetRoles(0, &roles);
    } catch (const CorbaltError &e) {
        showCritical(e);
    }
    // A combo box selects its first entry as soon as it is filled; -1 takes that back, so no role
    // looks chosen before a user is loaded.
    cboData(0)->setCurrentIndex(-1);
    UpdateStatus();
    chkData(UserIDMatchAlias)->setVisible(m_bookCode == QLatin1String(kAliasBookCode));
    WatchKeys();
    SetDesignSize(QSize(6300, 6000));
}

frmUserMaint::~frmUserMaint() = default;

// Call this before UpdateStatus, which takes the New button's state as the sign of a stored user.
void frmUserMaint::setSavedButtons(bool saved)
{
    ToolButton(QStringLiteral("Delete"))->setEnabled(saved);
    ToolButton(QStringLiteral("New"))->setEnabled(saved);
}

// Passes "-1" where GetUser passes a login name. The buttons and m_currentUserID are left to the
// BeforeRecordAdd handler; if the call throws, the controls keep what they showed.
void frmUserMaint::AddUser()
{
    try {
        m_user->GetUsers(QStringLiteral("-1"));
    } catch (const CorbaltError &e) {
        showCritical(e);
        return;
    }
    LoadControls();
    txtData(UserID)->setFocus();
}

void frmUserMaint::GetUser(const QString &sUserID)
{
    // Set before LoadControls, because SetPasswordControls asks CUser about the stored password of
    // this ID.
    m_currentUserID = sUserID;
    try {
        m_user->GetUsers(sUserID);
    } catch (const CorbaltError &e) {
        showCritical(e);
        return;
    }
    // Comes before LoadControls, whose last step picks the "Update user information." prompt from
    // the New button.
    setSavedButtons(true);
    LoadControls();
}

// The verify box is emptied first so that text typed for one user is not carried to the next.
// SetPasswordControls has to follow the base load, as it reads the password check box that the
// load fills.
void frmUserMaint::LoadControls()
{
    txtData(UserVerify)->clear();
    RecordScreen::LoadControls();
    SetPasswordControls();
    UpdateStatus();
}

void frmUserMaint::UpdateStatus()
{
    SetStatusPrompt(ToolButton(QStringLiteral("New"))->isEnabled() ? QStringLiteral("Update user information.")
                                                                   : QStringLiteral("Add new user information."));
    RefreshDate();
}

// Brings the two password boxes, CUser's verify text and the note into line with the check box. It
// runs after a load, after a save and on each click of that box.
void frmUserMaint::SetPasswordControls()
{
    const bool required = chkData(UserPasswordRequired)->isChecked();
    const QString typed = SyncPasswordBoxes(UserPassword, UserVerify, required);
    if (required)
        m_user->SetVerifyPassword(typed);
    // The stored password is never shown; the note says there is one.
    bool stored = false;
    // Asks by the stored ID, not by what is typed in the User ID box. A new user has no stored ID
    // and is not looked up; a failed lookup counts as no password, so the note stays hidden.
    try {
        stored = !m_currentUserID.isEmpty() && m_user->StoredPasswordExists(m_currentUserID);
    } catch (const CorbaltError &) {
    }
    m_lblPasswordSet->setVisible(stored && chkData(UserPasswordRequired)->isChecked());
}

// The repeated password goes straight to CUser for its comparison; the other boxes take the base
// class's path.
void frmUserMaint::txtData_Validate(int index)
{
    if (index == UserVerify) {
        m_user->SetVerifyPassword(txtData(UserVerify)->text());
        return;
    }
    RecordScreen::txtData_Validate(index);
}

void frmUserMaint::chkData_Click(int index)
{
    if (index == UserPasswordRequired)
        SetPasswordControls();
}

// Returns true only when CUser stored the row. An exception is shown here with its source as the
// title; a plain false shows nothing here, as the reasons for an invalid record arrive through
// RecordInvalid.
bool frmUserMaint::SaveRecord()
{
    bool saved = false;
    try {
        saved = m_user->Save();
    } catch (const CorbaltError &e) {
        Prompts().Show(e.Description(), MsgBox::Exclamation, e.Source());
        return false;
    }
    if (!saved)
        return false;
    try {
        // Read back from the row because the login name may be new or changed. It must precede the
        // callback, which hands this ID to the list; if the read fails, the earlier ID stays.
        m_currentUserID = Variant::TrimmedText(Row().Value(QStringLiteral("UserID")));
    } catch (const CorbaltError &) {
    }
    if (m_onUsersChanged)
        m_onUsersChanged(m_currentUserID);
    // A user just added becomes a stored one here, so Delete and New open up and the prompt
    // changes to updating.
    setSavedButtons(true);
    // The password just stored is no longer shown.
    txtData(UserPassword)->clear();
    txtData(UserVerify)->clear();
    SetPasswordControls();
    UpdateStatus();
    return true;
}

// Undo means reading the stored row again, so it needs a stored ID. If the read fails, the edits
// stay on screen.
void frmUserMaint::UndoChanges()
{
    if (!m_currentUserID.isEmpty()) {
        try {
            m_user->GetUsers(m_currentUserID);
        } catch (const CorbaltError &e) {
            showCritical(e);
            return;
        }
        LoadControls();
        setSavedButtons(true);
    } else {
        Prompts().Show(QStringLiteral("Nothing to undo."), MsgBox::Information, QStringLiteral("Nothing To Undo"));
    }
    UpdateStatus();
}

// Any answer but Yes leaves everything untouched, and a failed delete shows its error and keeps
// the window open.
void frmUserMaint::DeleteRecord()
{
    if (Prompts().Show(QStringLiteral("Are you sure you want to delete this user?"), MsgBox::YesNo | MsgBox::Exclamation,
                       QStringLiteral("Warning")) != MsgBox::Yes)
        return;
    try {
        m_user->Delete(m_currentUserID);
    } catch (const CorbaltError &e) {
        showCritical(e);
        return;
    }
    if (m_onUsersChanged)
        m_onUsersChanged(QString());
    // The row is gone: closing asks nothing about it.
    m_user->rstData() = Platform::Recordset();
    close();
}

// Only the User ID box moves the hint: gaining focus shows it, losing focus hides it.
void frmUserMaint::TextFocus(int index, bool in, Qt::FocusReason)
{
    if (index == UserID)
        m_lblMessage->setVisible(in);
}

} // namespace Corbalt::Shell
