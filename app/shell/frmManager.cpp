/*
 * Edits the manager's record: personal data, security, vig, bank roll and options. GetManager
 * reads the row and LoadControls fills the controls; the validate methods write changes back into
 * the row in memory, and SaveRecord stores it. The balance, the vig box and the password boxes get
 * their own handling on top of what RecordScreen does for plain fields. The time zone is not part
 * of the row: it is read from an INI setting by the constructor and written by AfterCloseQuestion,
 * so saving or undoing the record leaves it alone.
 */
#include "app/shell/frmManager.h"

#include "app/screenkit/Icons.h"
#include "app/screenkit/MessageTexts.h"
#include "app/shell/Application.h"
#include "app/shell/HelpContext.h"
#include "app/shell/TimeZoneChoice.h"
#include "app/shell/frmAbout.h"
#include "app/shell/frmINISettings.h"
#include "app/shell/frmUsers.h"
#include "business/datacore/CCorbalt.h"
#include "common/CCommon.h"
#include "common/Conversion.h"
#include "common/MoneyText.h"
#include "common/PromptService.h"
#include "common/Variant.h"
#include "controls/hyperlink/HyperlinkLabel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace Corbalt::Shell {

using ScreenKit::ComboListBox;
using ScreenKit::PluralWordInCase;
using ScreenKit::kCrLf;

namespace {

// These names bind the controls in buildWindow and also address the row directly, so both uses
// must keep the same spelling.
const QString kBalance = QStringLiteral("Balance");
const QString kVigAmt = QStringLiteral("VigAmt");

// The values are the control indexes passed to AddText, AddCombo and AddCheck, and they come back
// as the index in the validate and click methods. Each enum counts from 0 on its own, so Alias,
// CurrencyUnit and PasswordRequired are all 0 and are told apart by txtData, cboData and chkData.
enum Text { Alias = 0, FirstName, LastName, Email, Phone, Fax, Password, Balance, Verify };
enum Combo { CurrencyUnit = 0, VigAmount, GameSort };
enum Check { PasswordRequired = 0, ApplyVig, ReverseVig, InactivateGames, ShowWagerResult, AllowOverPayments,
             ConfirmWager };

QLabel *caption(const QString &text, QWidget *parent)
{
    return new QLabel(text, parent);
}

} // namespace

// The order matters: the connection is set before anything is read, and buildWindow runs before
// the lookup lists are filled, because cboData has no boxes to give until then. The manager's row
// is not read here; GetManager does that.
frmManager::frmManager(const Platform::Connection &connection, const QString &productName, bool multiUser,
                       QWidget *parent)
    : RecordScreen(QStringLiteral("Manager"), parent)
    , m_manager(std::make_unique<CManager>())
    , m_player(std::make_unique<CPlayer>())
    , m_multiUser(multiUser)
    , m_productName(productName)
{
    setObjectName(QStringLiteral("frmManager"));
    setWindowTitle(QStringLiteral("Manager Maintenance"));
    m_manager->SetActiveConnection(connection);
    m_player->SetActiveConnection(connection);
    // An empty optional means the prompt was cancelled, which differs from an empty text confirmed
    // with OK.
    m_input = [this](const QString &prompt, const QString &title) -> std::optional<QString> {
        bool ok = false;
        const QString text = QInputDialog::getText(this, title, prompt, QLineEdit::Normal, QString(), &ok);
        if (!ok)
            return std::nullopt;
        return text;
    };
    connect(m_manager.get(), &CManager::RecordInvalid, this, [this](QStringList &errors) { ShowInvalid(errors); });
    connect(m_manager.get(), &CManager::BeforeRecordAdd, this, [this](short &) { UpdateStatus(); });

    buildWindow(productName);

    // The lookup lists; a list that cannot be read stays empty.
    CCorbalt corbalt;
    corbalt.SetActiveConnection(connection);
    const std::pair<GetDataType, QComboBox *> lists[] = {{GetDataType::Unit, cboData(CurrencyUnit)},
                                                         {GetDataType::VigOdds, cboData(VigAmount)},
                                                         {GetDataType::GameSort, cboData(GameSort)}};
    // Each list has its own try block, so one that fails does not keep the others from being
    // filled. Qt selects the first item added to an empty combo box; setting -1 afterwards takes
    // that back, so no value seems chosen before the row is loaded.
    for (const auto &[kind, box] : lists) {
        try {
            ComboListBox list(*box);
            corbalt.GetData(kind, &list);
        } catch (const CorbaltError &) {
        }
        box->setCurrentIndex(-1);
    }
    LoadTimeZoneDiff();
    m_fraSecurityMulti->setVisible(m_multiUser);
    m_fraSecurity->setVisible(!m_multiUser);
    UpdateStatus();
    WatchKeys();
    SetDesignSize(QSize(9600, 7200));
}

frmManager::~frmManager() = default;

// Creates the controls and binds them to their columns. It must run just once, before any code
// that uses txtData, cboData, chkData or the frame pointers.
void frmManager::buildWindow(const QString &productName)
{
    using ScreenKit::Icon;
    AddToolButton(QStringLiteral("Save"), QStringLiteral("Save manager info (Ctrl+S)"), Icon(QStringLiteral("save")));
    AddToolButton(QStringLiteral("Undo"), QStringLiteral("Undo changes (Ctrl+Z)"), Icon(QStringLiteral("undo")));
    AddToolButton(QStringLiteral("About"), QStringLiteral("About ") + productName, Icon(QStringLiteral("about")));
    AddToolButton(QStringLiteral("Help"), QStringLiteral("Help (Ctrl+H)"), Icon(QStringLiteral("help")));
    AddToolButton(QStringLiteral("Exit"), QStringLiteral("Exit (Ctrl+Q)"), Icon(QStringLiteral("exit")));

    auto *grid = new QGridLayout(m_body);

    auto *fraManager = new QGroupBox(QStringLiteral("Manager Information"), m_body);
    fraManager->setObjectName(QStringLiteral("fraManager"));
    auto *managerGrid = new QGridLayout(fraManager);
    const std::pair<QString, QString> fields[] = {
        {QStringLiteral("Alias:"), QStringLiteral("Alias")},        {QStringLiteral("First Name:"), QStringLiteral("FirstName")},
        {QStringLiteral("Last Name:"), QStringLiteral("LastName")}, {QStringLiteral("Email:"), QStringLiteral("Email")},
        {QStringLiteral("Phone:"), QStringLiteral("Phone")},        {QStringLiteral("Fax:"), QStringLiteral("Fax")}};
    // The loop counter serves as both grid row and control index, so the table above must follow
    // the Text enum from Alias (0) to Fax (5). Swapping two entries would bind a box to the wrong
    // column.
    for (int i = 0; i < 6; ++i) {
        managerGrid->addWidget(caption(fields[i].first, fraManager), i, 0);
        managerGrid->addWidget(AddText(i, fields[i].second, fraManager), i, 1);
    }
    grid->addWidget(fraManager, 0, 0, 2, 1);

    // The two security frames share one place: single-user mode shows the password, multi-user
    // mode the entry to the users and roles.
    m_fraSecurity = new QGroupBox(QStringLiteral("Security"), m_body);
    m_fraSecurity->setObjectName(QStringLiteral("fraSecurity"));
    auto *security = new QGridLayout(m_fraSecurity);
    security->addWidget(AddCheck(PasswordRequired, QStringLiteral("PasswordRequired"),
                                 QStringLiteral("Prompt for password when ") + productName + QStringLiteral(" starts-up"),
                                 m_fraSecurity),
                        0, 0, 1, 2);
    security->addWidget(caption(QStringLiteral("New Password:"), m_fraSecurity), 1, 0);
    security->addWidget(AddText(Password, QStringLiteral("Password"), m_fraSecurity), 1, 1);
    security->addWidget(caption(QStringLiteral("Verify Password:"), m_fraSecurity), 2, 0);
    security->addWidget(AddText(Verify, QString(), m_fraSecurity), 2, 1);
    txtData(Password)->setEchoMode(QLineEdit::Password);
    txtData(Verify)->setEchoMode(QLineEdit::Password);
    m_lblPasswordSet = new QLabel(QStringLiteral("A password is set. Leave both boxes empty to keep it."), m_fraSecurity);
    m_lblPasswordSet->setObjectName(QStringLiteral("lblPasswordSet"));
    m_lblPasswordSet->setWordWrap(true);
    m_lblPasswordSet->setVisible(false);
    security->addWidget(m_lblPasswordSet, 3, 0, 1, 2);

    m_fraSecurityMulti = new QGroupBox(QStringLiteral("Security"), m_body);
    m_fraSecurityMulti->setObjectName(QStringLiteral("fraSecurityMulti"));
    auto *multi = new QHBoxLayout(m_fraSecurityMulti);
    auto *users = new QLabel(QStringLiteral("Setup the users that have access to the sportsbook and their role. The "
                                            "role a user plays dictates the areas of the system they have access to."),
                             m_fraSecurityMulti);
    users->setWordWrap(true);
    m_cmdUsers = new QPushButton(QStringLiteral("Setup"), m_fraSecurityMulti);
    m_cmdUsers->setObjectName(QStringLiteral("cmdUsers"));
    m_cmdUsers->setToolTip(QStringLiteral("Setup users and roles"));
    m_cmdUsers->setEnabled(false); // until the users and roles list is there to open
    connect(m_cmdUsers, &QPushButton::clicked, this, [this] { cmdUsers_Click(); });
    multi->addWidget(users, 1);
    multi->addWidget(m_cmdUsers);
    grid->addWidget(m_fraSecurity, 0, 1);
    grid->addWidget(m_fraSecurityMulti, 0, 1);

    auto *fraVig = new QGroupBox(QStringLiteral("Vigorish Information"), m_body);
    fraVig->setObjectName(QStringLiteral("fraVig"));
    auto *vig = new QGridLayout(fraVig);
    vig->addWidget(caption(QStringLiteral("Apply Vig:"), fraVig), 0, 0);
    vig->addWidget(AddCheck(ApplyVig, QStringLiteral("ApplyVig"), QString(), fraVig), 0, 1);
    vig->addWidget(caption(QStringLiteral("Vigorish Amt:"), fraVig), 1, 0);
    vig->addWidget(AddCombo(VigAmount, kVigAmt, true, false, fraVig), 1, 1);
    // Kept hidden: the column is only read and written back.
    auto *reverseLabel = caption(QStringLiteral("Reverse Vig For Straight Wagers:"), fraVig);
    reverseLabel->setVisible(false);
    AddCheck(ReverseVig, QStringLiteral("ReverseVig"), QString(), fraVig)->setVisible(false);
    // Matches an unticked Apply Vig box; chkData_Click repaints the box when the tick changes.
    PaintBox(cboData(VigAmount), false);
    grid->addWidget(fraVig, 1, 1);

    auto *fraBank = new QGroupBox(QStringLiteral("Bank Roll Information"), m_body);
    fraBank->setObjectName(QStringLiteral("fraBankRoll"));
    auto *bank = new QGridLayout(fraBank);
    bank->addWidget(caption(QStringLiteral("Currency Units:"), fraBank), 0, 0);
    bank->addWidget(AddCombo(CurrencyUnit, QStringLiteral("CurrencyUnit"), true, false, fraBank), 0, 1, 1, 2);
    bank->addWidget(caption(QStringLiteral("Remaining Bank Roll:"), fraBank), 1, 0);
    QLineEdit *balanceBox = AddText(Balance, kBalance, fraBank);
    // Read-only, because the bank roll is changed by an amount through cmdAdjustFunds_Click and
    // not by typing a new total.
    balanceBox->setReadOnly(true);
    balanceBox->setAlignment(Qt::AlignRight);
    // Room for a bank roll in the millions, negative too.
    balanceBox->setMinimumWidth(balanceBox->fontMetrics().horizontalAdvance(QStringLiteral("-999,999,999.00")) + 12);
    bank->addWidget(balanceBox, 1, 1);
    m_cmdAdjustFunds = new QPushButton(QStringLiteral("Adjust Funds"), fraBank);
    m_cmdAdjustFunds->setObjectName(QStringLiteral("cmdAdjustFunds"));
    connect(m_cmdAdjustFunds, &QPushButton::clicked, this, [this] { cmdAdjustFunds_Click(); });
    bank->addWidget(m_cmdAdjustFunds, 1, 2);
    // The frame is as tall as the options beside it: its rows stay together at the top.
    bank->setRowStretch(2, 1);
    grid->addWidget(fraBank, 2, 0);

    auto *fraOptions = new QGroupBox(QStringLiteral("Game, Wager, && Payment Options"), m_body);
    fraOptions->setObjectName(QStringLiteral("fraOptions"));
    auto *options = new QGridLayout(fraOptions);
    options->addWidget(caption(QStringLiteral("Sort Games By:"), fraOptions), 0, 0);
    options->addWidget(AddCombo(GameSort, QStringLiteral("GameSortID"), false, true, fraOptions), 0, 1);
    options->addWidget(AddCheck(InactivateGames, QStringLiteral("InactivateGames"),
                                QStringLiteral("Inactivate Game If No Line Found When Downloading"), fraOptions),
                       1, 0, 1, 2);
    options->addWidget(AddCheck(ShowWagerResult, QStringLiteral("ShowWagerResult"),
                                QStringLiteral("Display Wager Ticket After Saving Wager"), fraOptions),
                       2, 0, 1, 2);
    options->addWidget(AddCheck(AllowOverPayments, QStringLiteral("AllowOverPayments"),
                                QStringLiteral("Allow Payments That Exceed Balance Due"), fraOptions),
                       3, 0, 1, 2);
    options->addWidget(AddCheck(ConfirmWager, QStringLiteral("ConfirmWager"),
                                QStringLiteral("Confirm Picks Before Wager Is Saved"), fraOptions),
                       4, 0, 1, 2);
    m_hlAdvancedSettings = new Controls::HyperlinkLabel(fraOptions);
    m_hlAdvancedSettings->setObjectName(QStringLiteral("hlAdvancedSettings"));
    m_hlAdvancedSettings->SetCaption(QStringLiteral("Advanced Settings"));
    connect(m_hlAdvancedSettings, &Controls::HyperlinkLabel::Click, this,
            [this](const QString &, bool &) { hlAdvancedSettings_Click(); });
    options->addWidget(m_hlAdvancedSettings, 5, 0, 1, 2, Qt::AlignRight);
    grid->addWidget(fraOptions, 2, 1);

    auto *fraTimeZone = new QGroupBox(QStringLiteral("Time Zone Information"), m_body);
    fraTimeZone->setObjectName(QStringLiteral("fraTimeZone"));
    auto *zone = new QHBoxLayout(fraTimeZone);
    m_cboTimeZoneDiff = new QComboBox(fraTimeZone);
    m_cboTimeZoneDiff->setObjectName(QStringLiteral("cboTimeZoneDiff"));
    m_cboTimeZoneDiff->addItems(TimeZoneChoice::Entries());
    // A new book sets no difference: the list's first, empty entry.
    m_cboTimeZoneDiff->setToolTip(
        QStringLiteral("Empty: game times follow this computer's own time zone settings"));
    m_hlHelp = new Controls::HyperlinkLabel(fraTimeZone);
    m_hlHelp->setObjectName(QStringLiteral("hlHelp"));
    m_hlHelp->SetCaption(QStringLiteral("Help"));
    connect(m_hlHelp, &Controls::HyperlinkLabel::Click, this, [this](const QString &, bool &) { hlHelp_Click(); });
    zone->addWidget(caption(QStringLiteral("My time zone is"), fraTimeZone));
    zone->addWidget(m_cboTimeZoneDiff);
    zone->addWidget(caption(QStringLiteral("the Eastern Standard time zone"), fraTimeZone));
    zone->addStretch();
    zone->addWidget(m_hlHelp);
    grid->addWidget(fraTimeZone, 3, 0, 1, 2);
}

// Creates the window, connects its handlers and loads the manager, then returns it; there is no
// call to show() here. The window gets no parent, so no parent object deletes it. The About and
// users handlers hold a reference to the application, which must therefore outlive the window.
frmManager *frmManager::Show(Application &application)
{
    auto *window = new frmManager(application.oCorbalt().ActiveConnection(), application.oQZV().Product()->Name(),
                                  application.MultiUser());
    window->SetOnAbout([&application, window] {
        frmAbout about(AboutInfoOf(application), window);
        about.exec();
    });
    window->SetOnHelp([](int contextID) { Shell::ShowHelp(contextID); });
    // The users and roles list stands in for this screen while it is open.
    window->SetOnSetupUsers([&application, window] { frmUsers::Show(application, window); });
    window->GetManager();
    return window;
}

// If the row cannot be read, the error is shown and the controls and m_managerID stay as they
// were.
void frmManager::GetManager()
{
    try {
        m_manager->GetManager();
    } catch (const CorbaltError &e) {
        ShowError(e);
        return;
    }
    LoadControls();
    // Reset first, so an ID that cannot be read leaves 0, the value UndoChanges takes as nothing
    // to go back to.
    m_managerID = 0;
    try {
        m_managerID = Variant::TrimmedText(Row().Value(QStringLiteral("ManagerID"))).toInt();
    } catch (const CorbaltError &) {
    }
}

// The base class fills the bound controls first. ShowBalance then replaces the balance with its
// grouped form, and SetPasswordControls comes after the load because it depends on the Password
// Required tick.
void frmManager::LoadControls()
{
    RecordScreen::LoadControls();
    UpdateStatus();
    ShowBalance();
    SetPasswordControls();
}

// The Setup button is enabled exactly while there is a handler to call; passing an empty function
// disables it again.
void frmManager::SetOnSetupUsers(std::function<void()> open)
{
    m_onSetupUsers = std::move(open);
    m_cmdUsers->setEnabled(static_cast<bool>(m_onSetupUsers));
}

// Reads the row and not the text box, so calculations do not start from formatted text.
Currency frmManager::balance() const
{
    return StoredMoney(m_manager->rstData().Value(kBalance));
}

// Groups thousands and shows two decimals: 1234.5 becomes "1,234.50" and zero becomes "0.00".
QString frmManager::BalanceText(Currency balance)
{
    return balance.Format(QStringLiteral("#,##0.00"));
}

// The result is a change to the bank roll, not a new total, so -250 on 1,000 leaves 750. Text with
// other characters, such as "$500", gives no value, and cmdAdjustFunds_Click asks again.
std::optional<Currency> frmManager::AdjustmentAmount(const QString &text)
{
    // The characters are checked, the number is not: "12-3" passes and adds 12.
    if (!CCommon().ValString(text, QStringLiteral("[0-9.,-]")))
        return std::nullopt;
    return LeadingMoney(text, u",");
}

// Without a current row the box keeps its text.
void frmManager::ShowBalance()
{
    QLineEdit *box = txtData(Balance);
    try {
        if (!m_manager->rstData().IsOpen() || m_manager->rstData().IsEOF())
            return;
        // QLineEdit cuts text that exceeds its limit, so the limit is set before the text.
        // "-999,999,999.00" needs 15 of the 20 characters.
        box->setMaxLength(20);
        box->setText(BalanceText(balance()));
    } catch (const CorbaltError &) {
    }
}

// The colour is taken from the text in the balance box, not from the row, so after a change to the
// balance ShowBalance has to run before this. Text that is not an amount counts as not negative
// and is painted black.
void frmManager::UpdateStatus()
{
    SetStatusPrompt(QStringLiteral("Update manager information."));
    RefreshDate();
    bool negative = false;
    try {
        const auto shown = Currency::FromText(txtData(Balance)->text());
        negative = shown && *shown < Currency();
    } catch (const CorbaltError &) {
    }
    QPalette palette = txtData(Balance)->palette();
    palette.setColor(QPalette::Text, negative ? QColor(Qt::red) : QColor(Qt::black));
    palette.setColor(QPalette::Base, Qt::white);
    txtData(Balance)->setPalette(palette);
}

// Called after a load, after a save and when Password Required is clicked, so that the boxes, the
// verify text held by the manager and the note agree with the tick.
void frmManager::SetPasswordControls()
{
    const bool required = chkData(PasswordRequired)->isChecked();
    const QString typed = SyncPasswordBoxes(Password, Verify, required);
    if (required)
        m_manager->SetVerifyPassword(typed);
    // The stored password is never shown; the note says there is one.
    bool stored = false;
    try {
        stored = m_manager->rstData().IsOpen() && !m_manager->rstData().IsEOF() && m_manager->HasStoredPassword();
    } catch (const CorbaltError &) {
    }
    // The note needs both a stored password and the tick. A manager who ticks the box for the
    // first time, with nothing stored, does not see it.
    m_lblPasswordSet->setVisible(stored && chkData(PasswordRequired)->isChecked());
}

// Verify is handed to the manager object instead of being written to a column. The balance is
// converted from its formatted text to a Currency value before it goes into the row. The other
// boxes take the base class's way.
void frmManager::txtData_Validate(int index)
{
    try {
        if (index == Verify) {
            m_manager->SetVerifyPassword(txtData(Verify)->text());
            return;
        }
        if (index == Balance) {
            if (!m_manager->rstData().IsOpen() || m_manager->rstData().IsEOF())
                return;
            const auto shown = Currency::FromText(txtData(Balance)->text());
            // Text that is no amount writes nothing, and ShowBalance then brings the stored
            // balance back into the box.
            if (shown)
                m_manager->rstData().SetValue(kBalance, QVariant::fromValue(*shown));
            ShowBalance();
            return;
        }
    } catch (const CorbaltError &e) {
        WriteFailed(e);
        return;
    }
    RecordScreen::txtData_Validate(index);
}

// The vig is stored as the text in the box, not as a list position, so "-115" is kept even if the
// list does not offer it. Empty text or blanks alone are stored as Null.
void frmManager::cboData_Validate(int index)
{
    if (index != VigAmount) {
        RecordScreen::cboData_Validate(index);
        return;
    }
    try {
        if (!m_manager->rstData().IsOpen() || m_manager->rstData().IsEOF())
            return;
        const QString text = cboData(VigAmount)->currentText();
        m_manager->rstData().SetValue(kVigAmt, text.trimmed().isEmpty() ? Variant::Null() : QVariant(text));
    } catch (const CorbaltError &e) {
        WriteFailed(e);
    }
}

void frmManager::WriteFailed(const CorbaltError &)
{
    // A control that cannot be written keeps its state; the save tells what is wrong.
}

bool frmManager::overpaymentsAllowed() const
{
    return chkData(AllowOverPayments)->isChecked();
}

// True only for a change from on to off. The tick is compared with the column's value from before
// the edit: with 1 stored and the box unticked the answer is true, with 0 stored it is false. A
// stored -1 counts as on as well, while Null or empty counts as never turned on.
bool frmManager::turnedOffOverpayments() const
{
    if (overpaymentsAllowed())
        return false;
    const QVariant stored = m_manager->rstData().Field(QStringLiteral("AllowOverPayments")).OriginalValue();
    return !Variant::IsNull(stored) && !Variant::IsEmpty(stored) && Conv::Val(Variant::Text(stored)) != 0;
}

// Password Required, Apply Vig and Allow Over Payments have effects on the screen; the other boxes
// need nothing here.
void frmManager::chkData_Click(int index)
{
    switch (index) {
    case PasswordRequired:
        SetPasswordControls();
        break;
    case ApplyVig:
        if (chkData(ApplyVig)->isChecked()) {
            PaintBox(cboData(VigAmount), true);
        } else {
            PaintBox(cboData(VigAmount), false);
            cboData(VigAmount)->setEditText(QString());
            // Called by hand because changing the text from code is not the user leaving the box.
            // Without it the row would keep the old vig although the box is empty.
            cboData_Validate(VigAmount);
        }
        break;
    case AllowOverPayments:
        if (overpaymentsAllowed())
            break;
        // Runs only when the box is unticked. Nothing is cleared at this point, and ticking the
        // box again before saving means SaveRecord has nothing to clear.
        try {
            if (m_player->OverpaymentsExist())
                Prompts().Show(QStringLiteral("There are players that have a debit or credit.") + kCrLf + kCrLf +
                                   QStringLiteral("All debits/credits will be set to zero when the Manager "
                                                  "information is saved."),
                               MsgBox::Exclamation, QStringLiteral("Player Debits/Credits Exist"));
        } catch (const CorbaltError &) {
            // Only a warning: the save clears what it finds.
        }
        break;
    default:
        break;
    }
}

// Returns false when the clerk declines, when the row is refused and when an error is thrown; the
// refresh of the controls below is then skipped, so what was typed stays on the screen.
bool frmManager::SaveRecord()
{
    bool saved = false;
    try {
        // Only the save that turns debits/credits off clears them, and only those the clerk was
        // shown: deletes and regrades make debits/credits whatever the box says, and a later save
        // (a phone number) must not take them. The row and the clearing stay together or not at all.
        // With nobody named the save still clears: a debit/credit made meanwhile refuses it.
        if (turnedOffOverpayments() && m_manager->ValidRow()) {
            // The row has already passed ValidRow, so the clerk is not asked about clearing for a
            // save that would be refused anyway. The list is read once and serves both the
            // question and the save, which keeps the two from differing.
            const QList<PaymentLedger::DebitCredit> cleared = m_player->DebitsCredits();
            // An empty list has nobody to name and skips the question. With names, only Yes goes
            // on; any other answer leaves before Save is called.
            if (!cleared.isEmpty()
                && Prompts().Show(PaymentLedger::ClearDebitsCreditsQuestion(cleared), MsgBox::YesNo | MsgBox::Exclamation,
                                  QStringLiteral("Player Debits/Credits Exist"))
                       != MsgBox::Yes)
                return false;
            m_manager->SetClearDebitsCreditsOnSave(cleared);
        }
        saved = m_manager->Save();
    } catch (const CorbaltError &e) {
        Prompts().Show(e.Description(), MsgBox::Exclamation, e.Source());
        return false;
    }
    if (!saved)
        return false;
    try {
        // Read again because a row saved for the first time may only now have its ID, and
        // UndoChanges needs one other than 0.
        m_managerID = Variant::TrimmedText(Row().Value(QStringLiteral("ManagerID"))).toInt();
        const QVariant vig = Row().Value(kVigAmt);
        // The box shows what the row holds after the save, with Null as an empty box.
        cboData(VigAmount)->setEditText(vig.isNull() ? QString() : Variant::Text(vig));
    } catch (const CorbaltError &) {
    }
    ShowBalance();
    UpdateStatus();
    // The password just stored is no longer shown.
    txtData(Password)->clear();
    txtData(Verify)->clear();
    // Runs after both boxes are emptied, so the saved text is not picked up again, and the note
    // appears once a first password is stored.
    SetPasswordControls();
    return true;
}

// There is no undo by field: the whole row is read again, which also drops a bank roll adjustment
// not yet saved. The time zone list keeps its choice, since GetManager does not touch it.
void frmManager::UndoChanges()
{
    if (m_managerID != 0) {
        GetManager();
    } else {
        Prompts().Show(QStringLiteral("Nothing to undo."), MsgBox::Information, QStringLiteral("Nothing To Undo"));
    }
    UpdateStatus();
}

// Filters typing in the vig box; true means the key is refused. Both the combo box and its inner
// line edit are checked, as the key event may be reported for either one. Keys for other controls
// are left alone.
bool frmManager::ScreenKey(QObject *watched, QKeyEvent *event)
{
    QComboBox *vig = cboData(VigAmount);
    if (watched != vig && watched != vig->lineEdit())
        return false;
    const QString typed = event->text();
    if (typed.isEmpty() || !vig->lineEdit())
        return false;
    const QChar c = typed.at(0);
    // Tab, Enter and Ctrl shortcuts carry control characters and must pass. Backspace is held back
    // from this exit because of the full-selection step below.
    if (c.category() == QChar::Other_Control && c != QLatin1Char('\b'))
        return false;
    QLineEdit *edit = vig->lineEdit();
    // Typing over the whole text replaces it.
    if (!edit->text().isEmpty() && edit->selectedText().size() == edit->text().size()) {
        // Emptied before the sign is looked for; otherwise "+" typed over a fully selected "-110"
        // would be refused because of the sign it replaces. The validate call puts Null into the
        // row at the same time.
        edit->clear();
        cboData_Validate(VigAmount);
    }
    // Backspace is then left to the box itself. It came this far so that deleting a full selection
    // also clears the vig in the row.
    if (c == QLatin1Char('\b'))
        return false;
    const QString text = edit->text();
    const bool hasSign = text.contains(QLatin1Char('+')) || text.contains(QLatin1Char('-'));
    const bool digit = c >= QLatin1Char('0') && c <= QLatin1Char('9');
    const bool sign = c == QLatin1Char('+') || c == QLatin1Char('-');
    // Digits pass, and a sign passes while there is none yet. With "-11" in the box "0" is
    // accepted, while a second "-" or a letter is refused. The position of the sign is not
    // checked.
    return !(digit || (sign && !hasSign));
}

// Offers to adjust the funds when the user enters the read-only balance box.
void frmManager::TextFocus(int index, bool in, Qt::FocusReason reason)
{
    if (index != Balance || !in)
        return;
    // Only a user's move into the box asks, not the focus coming back after a message.
    if (reason != Qt::MouseFocusReason && reason != Qt::TabFocusReason && reason != Qt::BacktabFocusReason &&
        reason != Qt::ShortcutFocusReason)
        return;
    // The question waits until the focus event has been handled, since a modal message opened in
    // the middle of a focus change would move the focus again. With this as context, Qt drops the
    // call if the window is destroyed first.
    QTimer::singleShot(0, this, [this] {
        if (Prompts().Show(QStringLiteral("Do you want to adjust the remaining bank roll balance?"),
                           MsgBox::YesNo | MsgBox::Information, QStringLiteral("Modify Bank Roll")) == MsgBox::Yes)
            cmdAdjustFunds_Click();
    });
}

void frmManager::cmdAdjustFunds_Click()
{
    if (!m_manager->rstData().IsOpen() || m_manager->rstData().IsEOF())
        return;
    // The count of 3 stands for more than one, because the prompt speaks of amounts such as 1,000
    // and 500.
    const QString unit = PluralWordInCase(cboData(CurrencyUnit)->currentText(), 3);
    const QString prompt = QStringLiteral("Enter an amount to adjust the bank roll by.") + kCrLf + kCrLf +
                           QStringLiteral("For example, if your current bank roll is 1,000 ") + unit +
                           QStringLiteral(" and you enter 500 ") + unit +
                           QStringLiteral(", your new bank roll will be set to 1500 ") + unit + QStringLiteral(".") +
                           kCrLf + kCrLf + QStringLiteral("Enter a negative number to decrease the bank roll.");
    // Repeats until an amount is accepted. Cancel and a blank answer both leave the bank roll
    // unchanged.
    for (;;) {
        const std::optional<QString> answer = m_input(prompt, QStringLiteral("Adjust Bank Roll"));
        if (!answer || answer->trimmed().isEmpty())
            return;
        try {
            const std::optional<Currency> amount = AdjustmentAmount(*answer);
            if (!amount) {
                Prompts().Show(QStringLiteral("Amount must be numeric."), MsgBox::Exclamation,
                               QStringLiteral("Invalid Amount"));
                continue;
            }
            // The amount is added to the balance in the row: 1,000 and an entry of 500 give 1,500.
            // This changes the row in memory, and SaveRecord stores it. An error while adding or
            // writing is shown and the prompt comes back.
            m_manager->rstData().SetValue(kBalance, QVariant::fromValue(balance() + *amount));
        } catch (const CorbaltError &e) {
            Prompts().Show(e.Description(), MsgBox::Exclamation, QStringLiteral("Invalid Amount"));
            continue;
        }
        // The new text must be in the box first, because UpdateStatus picks red or black from it.
        ShowBalance();
        UpdateStatus();
        return;
    }
}

// Hides this window before the handler runs. Bringing it back is up to the handler, as nothing
// here shows it again.
void frmManager::cmdUsers_Click()
{
    if (!m_onSetupUsers)
        return;
    hide();
    m_onSetupUsers();
}

void frmManager::hlAdvancedSettings_Click()
{
    frmINISettings settings(m_manager->ActiveConnection(), this);
    settings.SetOnHelp([](int contextID) { Shell::ShowHelp(contextID); });
    settings.exec();
}

void frmManager::hlHelp_Click()
{
    Prompts().Show(TimeZoneChoice::HelpText(m_productName), MsgBox::Information, QStringLiteral("Time Zone Help"));
}

// Selects the entry for the stored time zone and remembers its position in m_loadedTimeZone, by
// which SaveTimeZoneDiff later sees a change. With nothing stored, the empty entry at position 0
// is selected.
void frmManager::LoadTimeZoneDiff()
{
    CCommon common;
    m_storedTimeZone = common.ReadTimeZoneINI().trimmed();
    const int entries = TimeZoneChoice::Entries().size();
    int index = 0;
    if (!m_storedTimeZone.isEmpty()) {
        // A value that matches no entry gives -1, and 0 is the empty entry. Neither can stand for
        // a stored value, so both lead to the extra entry below.
        index = TimeZoneChoice::Entries().indexOf(TimeZoneChoice::EntryText(m_storedTimeZone));
        // A value written in another form is shown as it is, and kept unless the manager
        // chooses another entry.
        if (index <= 0) {
            // Removes an extra entry added earlier, so there is at most one and its position
            // equals the number of standard entries. With 25 entries at 0 to 24, the extra one is
            // at 25.
            while (m_cboTimeZoneDiff->count() > entries)
                m_cboTimeZoneDiff->removeItem(entries);
            m_cboTimeZoneDiff->addItem(m_storedTimeZone);
            index = entries;
        }
    }
    m_cboTimeZoneDiff->setCurrentIndex(index);
    m_loadedTimeZone = index;
}

// Writes only when the selection differs from the one last loaded or saved, so the setting is not
// rewritten when nobody touched the list. True also covers the case of nothing to write.
bool frmManager::SaveTimeZoneDiff()
{
    const int index = m_cboTimeZoneDiff->currentIndex();
    if (index == m_loadedTimeZone)
        return true;
    const int entries = TimeZoneChoice::Entries().size();
    // A position past the standard entries is the extra one, whose raw text is written back
    // without conversion. This happens when another entry was chosen and saved and the manager
    // then returns to the extra one.
    const QString value =
        index >= entries ? m_storedTimeZone : TimeZoneChoice::StoredValue(m_cboTimeZoneDiff->currentText());
    CCommon common;
    if (!common.SaveTimeZoneINI(value)) {
        Prompts().Show(QStringLiteral("The time zone could not be saved in ") + CCommon::TimeZoneINIFile() +
                           QStringLiteral("."),
                       MsgBox::Exclamation, QStringLiteral("Time Zone Not Saved"));
        return false;
    }
    // Updated only after a successful write, so a failed one is tried again at the next call.
    m_loadedTimeZone = index;
    return true;
}

// Where IsVistaOS answers true, the window cannot close while the time zone is empty. Elsewhere
// the empty entry is a valid choice.
bool frmManager::CanClose()
{
    CCommon common;
    if (common.IsVistaOS() && m_cboTimeZoneDiff->currentText().isEmpty()) {
        Prompts().Show(QStringLiteral("Please provide your time zone information."), MsgBox::Exclamation,
                       QStringLiteral("Time Zone Info Required"));
        return false;
    }
    return true;
}

// The time zone is written whether or not the window goes on to close. The result is not used,
// because SaveTimeZoneDiff has already told the user about a failure.
void frmManager::AfterCloseQuestion(bool closing)
{
    (void)closing;
    SaveTimeZoneDiff();
}

} // namespace Corbalt::Shell
