/*
 * Shows and edits one player: contact data, limits, vigs, notes and either an initial balance or
 * the balance due. Edits go from the controls into the row held by m_player, and SaveRecord then
 * saves that row. The player object reports back through signals wired in the constructor, which
 * keep m_lPlayerID, the toolbar buttons and the status line in step. m_lPlayerID of 0 or less
 * means a player not yet saved. m_bInitialBalanceAllowed, decided on each load, says whether the
 * amount box may write to the row. The manager record must be read before the frames are arranged,
 * as it decides which of them show.
 */
#include "app/players/frmPlayerMaint.h"

#include "app/players/PlayerCommands.h"
#include "app/screenkit/DeleteFailure.h"
#include "app/screenkit/MessageTexts.h"
#include "app/screenkit/ScopedGuards.h"
#include "app/screenkit/WindowSize.h"
#include "business/datacore/CCorbalt.h"
#include "common/CCommon.h"
#include "common/Conversion.h"
#include "common/MoneyText.h"
#include "common/PromptService.h"
#include "common/Variant.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace Corbalt::Players {

using ScreenKit::ComboListBox;
using ScreenKit::FlagGuard;
using ScreenKit::kCrLf;

namespace {

const QString kMoneyFormat = QStringLiteral("###,###0.#0");
const QColor kBalanceBlack(0, 0, 0);
const QColor kBalanceGreen(0, 128, 0);
const QColor kBalanceRed(255, 0, 0);
// "Type mismatch": a text that is no amount.
constexpr std::uint32_t kNotAnAmount = 13;

// A key the bracket pattern refuses; control keys pass.
bool refusedKey(QChar typed, const QString &pattern)
{
    CCommon common;
    // ValChar is asked only about characters up to 255; anything above is refused beforehand, so
    // the pattern never has to deal with it.
    return typed.unicode() > 255 || common.ValChar(typed.unicode(), pattern, true) == 0;
}

// Used where reading a player fails; saving and deleting word their own messages.
void showMaintError(const CorbaltError &e)
{
    Prompts().Show(QStringLiteral("The following error has occurred:") + kCrLf + kCrLf + e.Description(),
                   MsgBox::Critical, QStringLiteral("Error: %1").arg(e.Number()));
}

// Starts from the label's own palette so that only its text colour changes and its other colours
// stay as they are.
void setColour(QLabel *label, const QColor &colour)
{
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
}

} // namespace

// Runs in a fixed order: both objects get the connection before anything is read, the controls
// exist before the handlers that touch them can run, and the manager is read before ArrangeFrames,
// which needs its ManagerID and the vigs setting. No player is loaded here; AddPlayer or GetPlayer
// does that afterwards.
frmPlayerMaint::frmPlayerMaint(const Platform::Connection &connection, QWidget *parent)
    : RecordScreen(QStringLiteral("Player"), parent)
    , m_player(std::make_unique<CPlayer>())
    , m_manager(std::make_unique<CManager>())
    , m_connection(connection)
{
    setObjectName(QStringLiteral("frmPlayerMaint"));
    setWindowTitle(QStringLiteral("Player Maintenance"));
    SetQuestionKind(QStringLiteral("player"));
    m_player->SetActiveConnection(connection);
    m_manager->SetActiveConnection(connection);

    AddRecordToolButtons(QStringLiteral("player"));
    QToolButton *del = ToolButton(QStringLiteral("Delete"));
    m_deleteMenu = AddPlayerDeleteMenu(del, [this] { DeletePlayer(); }, [this] { DeletePlayerWagers(); });

    buildWindow();

    connect(m_player.get(), &CPlayer::RecordInvalid, this, [this](QStringList &errors) { ShowInvalid(errors); });
    // The one handler that marks the screen as holding a new player. Setting m_lPlayerID to 0
    // makes LoadInitialBalance offer the options without asking about wagers, and makes both
    // delete commands return at once. The buttons go off before ShowStatus, which reads its
    // wording from them.
    connect(m_player.get(), &CPlayer::BeforeRecordAdd, this, [this](short &) {
        setSavedButtons(false);
        m_lPlayerID = 0;
        ShowStatus();
    });
    connect(m_player.get(), &CPlayer::BeforeRecordSave, this, [this](short &) {
        // Any doubt here leaves the setting alone: the player is saved as typed.
        try {
            // Only an initial balance this save sets up: a debit/credit typed, not 0.
            const Platform::Field field = m_player->rstData().Field(QStringLiteral("OverPayment"));
            const Currency typed = StoredMoney(field.Value());
            // A new player counts with any amount but 0; a saved one only when the amount differs
            // from the stored one. With 50 stored, saving 50 again changes nothing in the manager,
            // while saving 75 may switch the setting on.
            const bool setsUp = !typed.IsZero()
                                && (m_lPlayerID <= 0 || typed != StoredMoney(field.OriginalValue()));
            // Read as the payouts screen reads it, so the two never disagree on the mode.
            const bool allowed = Platform::StoredFlagOn(m_manager->rstData().Value(QStringLiteral("AllowOverPayments")),
                                                        Platform::UnreadableFlag::CountsAsOff);
            if (!allowed && m_bInitialBalanceAllowed && setsUp) {
                m_player->SetAllowOverPaymentsOnSave(true);
                // Remembered until RecordSaveComplete, so the user hears of the change to the
                // manager only once the player has really been saved.
                m_switchingManager = true;
            }
        } catch (const CorbaltError &) {
        }
    });
    // The new ID is picked up first because the m_onPlayerSaved callback is handed it. If it can't
    // be read, the ID held before stays.
    connect(m_player.get(), &CPlayer::RecordSaveComplete, this, [this] {
        try {
            m_lPlayerID = m_player->rstData().Value(QStringLiteral("PlayerID")).toInt();
        } catch (const CorbaltError &) {
        }
        if (m_switchingManager) {
            m_switchingManager = false;
            Prompts().Show(QStringLiteral("The Manager information was changed to allow payments that exceed the "
                                          "balance due.") +
                               kCrLf + QStringLiteral("This is necessary in order to set-up an initial balance."),
                           MsgBox::Information, QStringLiteral("Manager Updated"));
            // The manager was changed through the player's save, so this screen's own copy is out
            // of date. Without the fresh read the next save would still find the setting off and
            // announce the switch again.
            try {
                m_manager->GetManager();
            } catch (const CorbaltError &e) {
                ShowError(e);
            }
        }
        if (m_onPlayerSaved)
            m_onPlayerSaved(m_lPlayerID);
        setSavedButtons(true);
        ShowStatus();
    });
    connect(m_player.get(), &CPlayer::RecordDeleteComplete, this, [this] {
        if (m_onPlayerDeleted)
            m_onPlayerDeleted();
        if (m_onRecordsDeleted)
            m_onRecordsDeleted();
    });
    // Without wagers the player may be offered an initial balance again, so the player is
    // reloaded, which decides that anew and swaps the contents of the balance frame to match.
    connect(m_player.get(), &CPlayer::RecordDeleteWagersComplete, this, [this] {
        {
            FlagGuard loading(m_bLoadingControls);
            ArrangeFrames();
        }
        GetPlayer(m_lPlayerID);
        if (m_onRecordsDeleted)
            m_onRecordsDeleted();
    });

    // A failed read is reported and the window still opens; only the settings that depend on the
    // manager are missing.
    try {
        m_manager->GetManager();
        m_bPlayerVigs = Platform::StoredFlagOn(m_manager->rstData().Value(QStringLiteral("PlayerVigs")),
                                               Platform::UnreadableFlag::CountsAsOff);
    } catch (const CorbaltError &e) {
        ShowError(e);
    }
    {
        FlagGuard loading(m_bLoadingControls);
        ArrangeFrames();
    }
    ShowStatus();
    WatchKeys();
}

frmPlayerMaint::~frmPlayerMaint() = default;

// Creates every control once; later methods only show, hide or move them. The balance frame holds
// two views in the same grid cells: the three options with the amount beside them, and the balance
// label laid across rows 0 to 2. LoadInitialBalance picks which view is visible, so a control
// added here needs its visibility set there and in ArrangeFrames too.
void frmPlayerMaint::buildWindow()
{
    auto *layout = new QVBoxLayout(m_body);

    auto *fraPlayerInfo = new QGroupBox(QStringLiteral("Player Demographics"), m_body);
    fraPlayerInfo->setObjectName(QStringLiteral("fraPlayerInfo"));
    auto *info = new QGridLayout(fraPlayerInfo);
    const std::pair<Text, QString> contacts[] = {
        {Alias, QStringLiteral("Alias")}, {FirstName, QStringLiteral("FirstName")}, {LastName, QStringLiteral("LastName")},
        {Email, QStringLiteral("Email")}, {Phone, QStringLiteral("Phone")},         {Fax, QStringLiteral("Fax")}};
    // Matched to the contacts by position, not by index value: a new contact needs its caption at
    // the same place in this list.
    const QString captions[] = {QStringLiteral("Alias:"), QStringLiteral("First Name:"), QStringLiteral("Last Name:"),
                                QStringLiteral("Email:"), QStringLiteral("Phone:"),      QStringLiteral("Fax:")};
    int row = 0;
    for (const auto &[index, column] : contacts) {
        auto *label = new QLabel(captions[row], fraPlayerInfo);
        QLineEdit *box = AddText(index, column, fraPlayerInfo);
        label->setBuddy(box);
        info->addWidget(label, row, 0);
        info->addWidget(box, row, 1);
        ++row;
    }
    info->addWidget(AddCheck(0, QStringLiteral("Active"), QStringLiteral("Active"), fraPlayerInfo), row, 1);
    layout->addWidget(fraPlayerInfo);

    auto *fraLimits = new QGroupBox(QStringLiteral("Player Limits"), m_body);
    fraLimits->setObjectName(QStringLiteral("fraLimits"));
    auto *limits = new QGridLayout(fraLimits);
    const std::pair<Text, QString> limitColumns[] = {{CreditLimit, QStringLiteral("CreditLimit")},
                                                     {WagerLimit, QStringLiteral("WagerLimit")}};
    const QString limitCaptions[] = {QStringLiteral("Credit Limit:"), QStringLiteral("Wager Limit:")};
    for (int i = 0; i < 2; ++i) {
        auto *label = new QLabel(limitCaptions[i], fraLimits);
        label->setBuddy(AddText(limitColumns[i].first, limitColumns[i].second, fraLimits));
        limits->addWidget(label, i, 0);
        limits->addWidget(label->buddy(), i, 1);
    }
    limits->setColumnStretch(2, 1);
    // The vigs stand beside the limits: under the notes they made the window taller than a
    // laptop's screen.
    auto *limitsAndVigs = new QHBoxLayout;
    limitsAndVigs->addWidget(fraLimits, 1);
    layout->addLayout(limitsAndVigs);

    m_fraBalance = new QGroupBox(QStringLiteral("Initial Balance"), m_body);
    m_fraBalance->setObjectName(QStringLiteral("fraBalance"));
    m_balanceLayout = new QGridLayout(m_fraBalance);
    auto *options = new QButtonGroup(m_fraBalance);
    const std::pair<Balance, QString> choices[] = {{PaidInFull, QStringLiteral("Paid In Full")},
                                                   {PlayerOwesManager, QStringLiteral("Player Owes Manager")},
                                                   {ManagerOwesPlayer, QStringLiteral("Manager Owes Player")}};
    for (const auto &[index, caption] : choices) {
        auto *option = new QRadioButton(caption, m_fraBalance);
        option->setObjectName(QStringLiteral("optBalance_%1").arg(index));
        // The option's index serves as its ID in the group, as its key in m_optBalance and, less
        // 1, as its grid row. placeAmount relies on the same sum, so the indexes have to run from
        // 1 to 3.
        options->addButton(option, index);
        m_optBalance.insert(index, option);
        m_balanceLayout->addWidget(option, index - 1, 0);
    }
    // idClicked follows a click, not setChecked, so loading code can check an option without
    // running optBalance_Click and overwriting the row.
    connect(options, &QButtonGroup::idClicked, this, &frmPlayerMaint::optBalance_Click);
    m_lblDollar = new QLabel(QStringLiteral("$"), m_fraBalance);
    m_lblDollar->setObjectName(QStringLiteral("lblDollar"));
    QLineEdit *amount = AddText(Overpayment, QStringLiteral("OverPayment"), m_fraBalance);
    amount->setAlignment(Qt::AlignRight);
    m_balanceLayout->addWidget(m_lblDollar, 0, 1, Qt::AlignRight);
    m_balanceLayout->addWidget(amount, 0, 2);
    m_balanceLayout->setColumnStretch(3, 1);
    // The rows keep their height when the amount comes and goes beside an option.
    for (int row = 0; row < 3; ++row)
        m_balanceLayout->setRowMinimumHeight(row, amount->sizeHint().height());
    m_lblBalanceMsg = new QLabel(QStringLiteral("To activate this section, the manager screen must be completed."),
                                 m_fraBalance);
    m_lblBalanceMsg->setObjectName(QStringLiteral("lblBalanceMsg"));
    m_lblBalanceMsg->setWordWrap(true);
    m_balanceLayout->addWidget(m_lblBalanceMsg, 3, 0, 1, 4);
    m_lblBalance = new QLabel(QStringLiteral("Balance:"), m_fraBalance);
    m_lblBalance->setObjectName(QStringLiteral("lblBalance"));
    QFont bold = m_lblBalance->font();
    bold.setBold(true);
    m_lblBalance->setFont(bold);
    m_lblBalance->setAlignment(Qt::AlignCenter);
    m_balanceLayout->addWidget(m_lblBalance, 0, 0, 3, 4, Qt::AlignCenter);
    m_lblNote = new QLabel(QStringLiteral("* Excludes Pending Wagers"), m_fraBalance);
    m_lblNote->setObjectName(QStringLiteral("lblNote"));
    m_balanceLayout->addWidget(m_lblNote, 4, 0, 1, 4);
    layout->addWidget(m_fraBalance);

    auto *fraNotes = new QGroupBox(QStringLiteral("Player Notes"), m_body);
    fraNotes->setObjectName(QStringLiteral("fraNotes"));
    auto *notes = new QVBoxLayout(fraNotes);
    m_txtNotes = new QPlainTextEdit(fraNotes);
    m_txtNotes->setObjectName(QStringLiteral("txtData_10"));
    m_txtNotes->setTabChangesFocus(true);
    m_txtNotes->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Four lines where the screen has room, two where a tall face leaves less.
    m_txtNotes->setMinimumHeight(m_txtNotes->fontMetrics().lineSpacing() * 2 + 12);
    m_txtNotes->setMaximumHeight(m_txtNotes->fontMetrics().lineSpacing() * 4 + 12);
    notes->addWidget(m_txtNotes);
    layout->addWidget(fraNotes);

    m_fraVigs = new QGroupBox(QStringLiteral("Player Vigs"), m_body);
    m_fraVigs->setObjectName(QStringLiteral("fraVigs"));
    auto *vigs = new QGridLayout(m_fraVigs);
    const std::pair<Combo, QString> vigColumns[] = {{StraightVig, QStringLiteral("StraightVig")},
                                                    {ParlayVig, QStringLiteral("ParlayVig")},
                                                    {ReverseVig, QStringLiteral("ReverseVig")}};
    const QString vigCaptions[] = {QStringLiteral("Straight Wager:"), QStringLiteral("Parlay:"),
                                   QStringLiteral("Reverse:")};
    for (const auto &[index, column] : vigColumns) {
        QComboBox *box = AddCombo(index, column, true, false, m_fraVigs);
        // Here the index itself picks both caption and grid row, so the three vig indexes must be
        // 0, 1 and 2 in the order of the captions.
        auto *label = new QLabel(vigCaptions[index], m_fraVigs);
        label->setBuddy(box);
        vigs->addWidget(label, index, 0);
        vigs->addWidget(box, index, 1);
    }
    vigs->setColumnStretch(2, 1);
    limitsAndVigs->addWidget(m_fraVigs, 1);

    auto *commands = new QHBoxLayout();
    commands->addStretch();
    m_cmdPaymentHistory = new QPushButton(QStringLiteral("View Payment History"), m_body);
    m_cmdPaymentHistory->setObjectName(QStringLiteral("cmdPaymentHistory"));
    m_cmdPaymentHistory->setEnabled(false);
    connect(m_cmdPaymentHistory, &QPushButton::clicked, this, &frmPlayerMaint::cmdPaymentHistory_Click);
    commands->addWidget(m_cmdPaymentHistory);
    layout->addLayout(commands);
    layout->addStretch();

    for (int index : {Overpayment, CreditLimit, WagerLimit})
        txtData(index)->setMaxLength(kAmountLength);
    // Each call puts its second control right behind its first, so the pairs have to be given in
    // sequence as one chain. The vigs come after the notes although they stand higher in the
    // window.
    setTabOrder(chkData(0), txtData(CreditLimit));
    setTabOrder(txtData(CreditLimit), txtData(WagerLimit));
    setTabOrder(txtData(WagerLimit), m_optBalance.value(PaidInFull));
    setTabOrder(m_optBalance.value(PaidInFull), txtData(Overpayment));
    setTabOrder(txtData(Overpayment), m_txtNotes);
    setTabOrder(m_txtNotes, cboData(StraightVig));
    setTabOrder(cboData(StraightVig), cboData(ParlayVig));
    setTabOrder(cboData(ParlayVig), cboData(ReverseVig));
    setTabOrder(cboData(ReverseVig), m_cmdPaymentHistory);
}

// May be called with null: the history button then goes off, and cmdPaymentHistory_Click returns
// without doing anything.
void frmPlayerMaint::SetNavigation(ScreenKit::Navigation *navigation)
{
    m_navigation = navigation;
    m_cmdPaymentHistory->setEnabled(navigation &&
                                    navigation->CanShowScreen(ScreenKit::Navigation::Screen::PaymentHistory));
}

// Tells whether a manager record with an ID other than 0 has been read. A ManagerID that is
// missing, blank or unreadable counts as not saved, which keeps the initial balance closed.
bool frmPlayerMaint::managerSaved() const
{
    try {
        return Conv::Val(Variant::TrimmedText(m_manager->rstData().Value(QStringLiteral("ManagerID")))) != 0;
    } catch (const CorbaltError &) {
        return false;
    }
}

// Sets the frames to their starting state for the manager as last read, then fits the window. It
// knows nothing of the player: LoadInitialBalance has to follow to choose the option and the
// amount that belong to the row.
void frmPlayerMaint::ArrangeFrames()
{
    // The design heights, in twips: the base, then the vigs frame with its gap when shown.
    int leastHeight = 0;
    if (!managerSaved()) {
        leastHeight = 8250;
        m_lblBalance->setVisible(false);
        m_lblNote->setVisible(false);
        txtData(Overpayment)->setVisible(false);
        m_lblDollar->setVisible(false);
        for (QRadioButton *option : std::as_const(m_optBalance)) {
            option->setVisible(true);
            option->setEnabled(false);
        }
        m_lblBalanceMsg->setVisible(true);
    } else {
        leastHeight = 7950;
        m_lblBalanceMsg->setVisible(false);
        for (QRadioButton *option : std::as_const(m_optBalance)) {
            option->setVisible(true);
            option->setEnabled(true);
        }
        // Only a starting choice; LoadInitialBalance replaces it when the row holds an amount
        // other than 0.
        m_optBalance.value(PaidInFull)->setChecked(true);
    }
    if (m_bPlayerVigs) {
        m_fraVigs->setVisible(true);
        // The odds list does not change while the window is open.
        if (!m_vigListsFilled) {
            // Set before the lists are read, so a list that fails is not tried again on later
            // calls. Each list has its own try, and one failure leaves the other two to fill.
            m_vigListsFilled = true;
            CCorbalt corbalt;
            corbalt.SetActiveConnection(m_connection);
            for (int index : {StraightVig, ParlayVig, ReverseVig}) {
                try {
                    ComboListBox list(*cboData(index));
                    corbalt.GetData(GetDataType::VigOdds, &list, QVariant(), false);
                } catch (const CorbaltError &) {
                }
                // Filling a list may select an entry; with -1 the box starts empty and shows no
                // vig that the player does not have.
                cboData(index)->setCurrentIndex(-1);
                cboData(index)->lineEdit()->setMaxLength(10);
            }
        }
        // With a saved manager and the vigs shown this comes to 7950 + 1515 + 75 = 9540; without a
        // saved manager it is 8250 + 1590 = 9840.
        leastHeight += 1515 + 75;
    } else {
        m_fraVigs->setVisible(false);
    }
    ScreenKit::SizeFromLayout(*this, QSize(6000, leastHeight));
}

// Starts a new player by asking for ID -1. It leaves m_lPlayerID alone: the BeforeRecordAdd
// handler sets that to 0. The row has to be there before LoadControls, which fills the controls
// from it. If the read fails, the controls are left as they were.
void frmPlayerMaint::AddPlayer()
{
    try {
        m_player->GetPlayers(-1);
    } catch (const CorbaltError &e) {
        showMaintError(e);
        return;
    }
    {
        FlagGuard loading(m_bLoadingControls);
        ArrangeFrames();
    }
    LoadControls();
    txtData(Alias)->setFocus();
}

// The ID is stored first because LoadInitialBalance, reached through LoadControls, uses it to ask
// about the player's wagers and balance.
void frmPlayerMaint::GetPlayer(qint32 lPlayerID)
{
    m_lPlayerID = lPlayerID;
    try {
        m_player->GetPlayers(lPlayerID);
    } catch (const CorbaltError &e) {
        showMaintError(e);
        return;
    }
    // Has to come before LoadControls, whose ShowStatus takes its wording from the New button.
    setSavedButtons(true);
    LoadControls();
}

// Copies the row into the controls. The loading flag is held for the whole method so that
// optBalance_Click does nothing meanwhile. The notes are read here by themselves, as they sit in a
// plain text box of this screen; Null shows as empty.
void frmPlayerMaint::LoadControls()
{
    FlagGuard loading(m_bLoadingControls);
    RecordScreen::LoadControls();
    try {
        const QVariant notes = Row().Value(QStringLiteral("Notes"));
        m_txtNotes->setPlainText(Variant::IsNull(notes) ? QString() : Variant::Text(notes));
    } catch (const CorbaltError &) {
        m_txtNotes->clear();
    }
    LoadInitialBalance();
    ShowStatus();
}

void frmPlayerMaint::placeAmount(int option)
{
    // The dollar sign level with the chosen option and the amount beside it.
    QLineEdit *amount = txtData(Overpayment);
    // Both widgets leave their old cells before they are added again, so each has just one place
    // in the grid. For option 3 that is row 2, columns 1 and 2.
    m_balanceLayout->removeWidget(m_lblDollar);
    m_balanceLayout->removeWidget(amount);
    m_balanceLayout->addWidget(m_lblDollar, option - 1, 1, Qt::AlignRight);
    m_balanceLayout->addWidget(amount, option - 1, 2);
    m_lblDollar->setVisible(true);
    amount->setVisible(true);
}

// Decides between three states of the balance frame: options with an amount, options switched off
// because no manager is saved, or just the balance due. The result stays in
// m_bInitialBalanceAllowed, which txtData_Validate and the BeforeRecordSave handler read later.
void frmPlayerMaint::LoadInitialBalance()
{
    try {
        // Only a player without wagers whose debit/credit is none or an initial balance alone
        // has one; any other debit/credit is changed by an adjustment, which logs it.
        m_bInitialBalanceAllowed = m_lPlayerID <= 0 || m_player->OffersInitialBalance(m_lPlayerID);
        if (m_bInitialBalanceAllowed && !managerSaved()) {
            // The options stay off and no amount comes beside them: their rows need no height of their own.
            for (int row = 0; row < 3; ++row)
                m_balanceLayout->setRowMinimumHeight(row, 0);
            ArrangeFrames();
            // Cleared although the player would qualify: with the options off, nothing may write
            // OverPayment or switch the manager's setting.
            m_bInitialBalanceAllowed = false;
            return;
        }
        QLineEdit *amount = txtData(Overpayment);
        if (m_bInitialBalanceAllowed) {
            m_fraBalance->setTitle(QStringLiteral("Initial Balance"));
            for (int row = 0; row < 3; ++row)
                m_balanceLayout->setRowMinimumHeight(row, amount->sizeHint().height());
            m_lblBalance->setVisible(false);
            m_lblNote->setVisible(false);
            for (QRadioButton *option : std::as_const(m_optBalance))
                option->setVisible(true);
            // The sign of OverPayment tells who owes, and the box shows the amount without it. A
            // stored -25 checks Manager Owes Player and shows 25; a stored 25 checks Player Owes
            // Manager. txtData_Validate puts the sign back.
            const Currency owed = StoredMoney(Row().Value(QStringLiteral("OverPayment")));
            amount->setText(owed.Abs().Format(kMoneyFormat));
            if (owed.IsZero()) {
                m_optBalance.value(PaidInFull)->setChecked(true);
                amount->setVisible(false);
                m_lblDollar->setVisible(false);
            } else {
                const int option = owed < Currency() ? ManagerOwesPlayer : PlayerOwesManager;
                m_optBalance.value(option)->setChecked(true);
                placeAmount(option);
            }
        } else {
            m_fraBalance->setTitle(QStringLiteral("Balance Information"));
            // Without the options their rows need no height of their own.
            for (int row = 0; row < 3; ++row)
                m_balanceLayout->setRowMinimumHeight(row, 0);
            for (QRadioButton *option : std::as_const(m_optBalance))
                option->setVisible(false);
            amount->setVisible(false);
            m_lblDollar->setVisible(false);
            m_lblBalanceMsg->setVisible(false);
            GetPlayerBalance();
            m_lblBalance->setVisible(true);
            m_lblNote->setVisible(true);
        }
    } catch (const CorbaltError &e) {
        showMaintError(e);
    }
}

// Fills the balance label from the Balance Due column. Its sign runs the other way from
// OverPayment: above 0 the manager owes the player, so 40 gives "Balance Due To Player" in green,
// and -40 gives "Balance Due To Manager" with 40 in red.
void frmPlayerMaint::GetPlayerBalance()
{
    try {
        // A second object: the edited row stays as it is.
        CPlayer balance;
        balance.SetActiveConnection(m_player->ActiveConnection());
        balance.GetPlayers(m_lPlayerID, nullptr, true);
        // Set before the row is looked at, so an empty result or a balance of exactly 0 keeps this
        // text and colour.
        m_lblBalance->setText(QStringLiteral("Paid In Full"));
        setColour(m_lblBalance, kBalanceBlack);
        const Platform::Recordset &rst = balance.rstData();
        if (rst.IsOpen() && !rst.IsEOF()) {
            const Currency due = StoredMoney(rst.Value(QStringLiteral("Balance Due")));
            if (due > Currency()) {
                m_lblBalance->setText(QStringLiteral("Balance Due To Player: $") + due.Format(kMoneyFormat));
                setColour(m_lblBalance, kBalanceGreen);
            } else if (due < Currency()) {
                m_lblBalance->setText(QStringLiteral("Balance Due To Manager: $") + due.Abs().Format(kMoneyFormat));
                setColour(m_lblBalance, kBalanceRed);
            }
        }
    } catch (const CorbaltError &e) {
        Prompts().Show(e.Description(), MsgBox::Exclamation, e.Source());
    }
}

// Gives the index of the checked option, or 0 when none is checked. txtData_Validate treats that 0
// like Paid In Full.
int frmPlayerMaint::chosenBalance() const
{
    for (auto it = m_optBalance.cbegin(); it != m_optBalance.cend(); ++it) {
        if (it.value()->isChecked())
            return it.key();
    }
    return 0;
}

// Shows or hides the amount for the option clicked, then writes the row at once, because the same
// text means something else under another option. With 25 in the box, going from Player Owes
// Manager to Manager Owes Player turns the row's 25 into -25.
void frmPlayerMaint::optBalance_Click(int index)
{
    if (m_bLoadingControls)
        return;
    if (index == PaidInFull) {
        m_lblDollar->setVisible(false);
        txtData(Overpayment)->setVisible(false);
        txtData(Overpayment)->clear();
    } else {
        placeAmount(index);
        // What is typed replaces the amount shown ("0.00" for none).
        txtData(Overpayment)->setFocus();
        txtData(Overpayment)->selectAll();
    }
    txtData_Validate(Overpayment);
}

// Turns typed text into money. Blank text gives no value rather than 0, so each caller decides
// what blank means; "1,250.50" is read with its comma; a text such as "abc" throws, which
// writeValue catches and passes to WriteFailed.
std::optional<Currency> frmPlayerMaint::amountOf(const QString &text) const
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    // The grouping commas the format shows are read with the rest; nothing goes through a double.
    const std::optional<Currency> amount = Currency::FromText(trimmed);
    if (!amount)
        throw CorbaltError(kNotAnAmount, QStringLiteral("Player Maintenance"),
                           QStringLiteral("\"%1\" is not an amount.").arg(trimmed));
    return amount;
}

// Writes one control's value to its column, if there is a current row. The value comes as a
// function so that it is worked out inside the try: text that is no amount is then handled like a
// write the row refuses. The function is called before this method returns, so it may capture the
// caller's locals by reference.
void frmPlayerMaint::writeValue(const QWidget *control, const std::function<QVariant()> &value)
{
    Platform::Recordset &row = Row();
    if (!row.IsOpen() || row.IsEOF() || row.IsBOF())
        return;
    try {
        row.SetValue(ColumnOf(control), value());
    } catch (const CorbaltError &e) {
        WriteFailed(e);
    }
}

// Writes a text box to the row. The money columns are handled here, since a blank must become Null
// and OverPayment needs its sign from the chosen option; other boxes go to the base class.
void frmPlayerMaint::txtData_Validate(int index)
{
    const auto money = [this](const QString &text) -> QVariant {
        const std::optional<Currency> amount = amountOf(text);
        return amount ? QVariant::fromValue(*amount) : Variant::Null();
    };
    switch (index) {
    case CreditLimit:
    case WagerLimit:
        writeValue(txtData(index), [this, index, &money] { return money(txtData(index)->text()); });
        return;
    case Overpayment:
        if (!m_bInitialBalanceAllowed)
            return;
        writeValue(txtData(index), [this, &money]() -> QVariant {
            const QString text = txtData(Overpayment)->text();
            switch (chosenBalance()) {
            case ManagerOwesPlayer:
                // A blank amount counts as 0 under this option, while under Player Owes Manager it
                // becomes Null.
                return QVariant::fromValue(-amountOf(text).value_or(Currency()));
            case PlayerOwesManager:
                return money(text);
            default: {
                // A stored 0 is Paid In Full already: nothing typed, nothing changed.
                const QVariant stored = Row().Field(QStringLiteral("OverPayment")).OriginalValue();
                return !Variant::IsEmpty(stored) && !Variant::IsNull(stored) && StoredMoney(stored).IsZero()
                           ? stored
                           : Variant::Null();
            }
            }
        });
        return;
    default:
        RecordScreen::txtData_Validate(index);
    }
}

// A blank vig is stored as Null; other text goes to the row just as it stands in the box, spaces
// included.
void frmPlayerMaint::cboData_Validate(int index)
{
    QComboBox *box = cboData(index);
    writeValue(box, [box] {
        const QString text = box->currentText();
        return text.trimmed().isEmpty() ? Variant::Null() : QVariant(text);
    });
}

// The notes box has no part in txtData_Validate, so its text reaches the row only through here:
// when the box loses focus, before a save and before closing. Without a current row it does
// nothing.
void frmPlayerMaint::commitNotes()
{
    Platform::Recordset &row = Row();
    if (!row.IsOpen() || row.IsEOF() || row.IsBOF())
        return;
    try {
        row.SetValue(QStringLiteral("Notes"), m_txtNotes->toPlainText());
    } catch (const CorbaltError &e) {
        WriteFailed(e);
    }
}

// Returns true only when the player was saved. The notes go to the row first, as the cursor may
// still be in them and no loss of focus has passed them on.
bool frmPlayerMaint::SaveRecord()
{
    commitNotes();
    m_switchingManager = false;
    bool saved = false;
    try {
        saved = m_player->Save();
    } catch (const CorbaltError &e) {
        m_switchingManager = false;
        if (e.Number() == CPlayer::kManagerNotUpdated)
            Prompts().Show(QStringLiteral("Player information could not be saved, since there was a problem updating "
                                          "the Manager.") +
                               kCrLf +
                               QStringLiteral("Please set the Initial Balance to 'Paid In Full' and save the player "
                                              "information again."),
                           MsgBox::Exclamation, QStringLiteral("Error Saving"));
        else
            Prompts().Show(e.Description(), MsgBox::Exclamation, e.Source());
        return false;
    }
    // A save that ends without RecordSaveComplete would otherwise leave the flag set for a later
    // one. That handler has already used and cleared it after a good save.
    m_switchingManager = false;
    return saved;
}

// Drops the edits by reading the saved player again. With an ID of 0 there is no saved row to go
// back to, so the user is only told so.
void frmPlayerMaint::UndoChanges()
{
    if (m_lPlayerID != 0) {
        try {
            m_player->GetPlayers(m_lPlayerID);
        } catch (const CorbaltError &e) {
            showMaintError(e);
            return;
        }
        LoadControls();
        setSavedButtons(true);
    } else {
        Prompts().Show(QStringLiteral("Nothing to undo."), MsgBox::Information, QStringLiteral("Nothing To Undo"));
    }
    // Needed although LoadControls has already called it: the buttons were set after that, and the
    // wording depends on them.
    ShowStatus();
}

bool frmPlayerMaint::RecordChanged() const
{
    return m_player->DataChanged();
}

bool frmPlayerMaint::CanClose()
{
    // Text still in the notes box has to reach the row before RecordChanged can count it as a
    // change.
    commitNotes();
    return true;
}

// Deletes the shown player after two hurdles: the user's answer, then the permission check, which
// is asked only if the user agreed. What the user was asked travels on to Delete. After success
// the window closes, while a failure or a refusal leaves it open with the player still shown.
void frmPlayerMaint::DeletePlayer()
{
    if (m_lPlayerID <= 0)
        return;
    try {
        const std::optional<AskedDelete> asked = AskDeleteOf(*m_player, m_lPlayerID, true);
        if (!asked || !MayDeleteWagersOf(m_permissions, *m_player, m_lPlayerID))
            return;
        m_player->Delete(m_lPlayerID, &*asked);
    } catch (const CorbaltError &e) {
        ScreenKit::ShowDeleteFailure(e, QStringLiteral("Delete Player"));
        return;
    }
    // The row is gone: closing asks nothing about it.
    m_player->rstData() = Platform::Recordset();
    close();
}

// Follows the same steps as DeletePlayer, but the player stays. The RecordDeleteWagersComplete
// handler does the refresh, so nothing is reloaded here.
void frmPlayerMaint::DeletePlayerWagers()
{
    if (m_lPlayerID <= 0)
        return;
    try {
        const std::optional<AskedDelete> asked = AskDeleteOf(*m_player, m_lPlayerID, false);
        if (!asked || !MayDeleteWagersOf(m_permissions, *m_player, m_lPlayerID))
            return;
        m_player->DeleteWagers(m_lPlayerID, &*asked);
    } catch (const CorbaltError &e) {
        ScreenKit::ShowDeleteFailure(e, QStringLiteral("Delete Player Wagers"));
    }
}

void frmPlayerMaint::cmdPaymentHistory_Click()
{
    if (!m_navigation)
        return;
    // A player not yet saved has no payments.
    const qint32 playerID = m_lPlayerID > 0 ? m_lPlayerID : -1;
    // The ID is captured by value and handed over as a property of the history screen, so that
    // screen needs no link back to this one. An unsaved player is passed as -1.
    m_navigation->ShowScreen(
        ScreenKit::Navigation::Screen::PaymentHistory,
        [playerID](QWidget &screen) { screen.setProperty("playerID", playerID); }, {});
    txtData(Alias)->setFocus();
}

// Delete and New go on and off together: both make sense only for a saved player. ShowStatus uses
// the state of New to tell a new player from a saved one, so call this first and ShowStatus after
// it.
void frmPlayerMaint::setSavedButtons(bool saved)
{
    ToolButton(QStringLiteral("Delete"))->setEnabled(saved);
    ToolButton(QStringLiteral("New"))->setEnabled(saved);
}

void frmPlayerMaint::ShowStatus()
{
    SetStatusPrompt(ToolButton(QStringLiteral("New"))->isEnabled() ? QStringLiteral("Update player information.")
                                                                   : QStringLiteral("Add new player information."));
    RefreshDate();
}

// Allows one decimal point: "12" accepts a point, "12.5" accepts digits only.
bool frmPlayerMaint::refusedAmountKey(const QLineEdit *box, QChar typed) const
{
    return refusedKey(typed, box->text().contains(QLatin1Char('.')) ? QStringLiteral("[0-9]") : QStringLiteral("[0-9.]"));
}

// Not a plain test, as it may empty the box and set its column to Null before judging the key. It
// allows one sign in the text: an empty box takes "-", but once it holds "-1" only digits pass.
bool frmPlayerMaint::refusedVigKey(int index, QChar typed)
{
    QLineEdit *edit = cboData(index)->lineEdit();
    // Typing over the whole text (an empty box too) empties it and its column first.
    if (edit->selectedText().size() == edit->text().size()) {
        edit->clear();
        cboData_Validate(index);
    }
    const QString text = edit->text();
    // Judged on the text left after the clearing above, so a sign can be typed over a fully
    // selected "-110".
    return refusedKey(typed, text.contains(QLatin1Char('+')) || text.contains(QLatin1Char('-'))
                                 ? QStringLiteral("[0-9]")
                                 : QStringLiteral("[0-9+-]"));
}

// Answers true for a character the watched box must not take. Keys that give no text, or more than
// one character, are left alone, and so are control characters below 32, such as Backspace, so
// that editing keeps working.
bool frmPlayerMaint::ScreenKey(QObject *watched, QKeyEvent *event)
{
    const QString typed = event->text();
    if (typed.size() != 1)
        return false;
    const QChar c = typed.at(0);
    for (int index : {Overpayment, CreditLimit, WagerLimit}) {
        if (watched == txtData(index))
            return c.unicode() >= 32 && refusedAmountKey(txtData(index), c);
    }
    for (int index : {StraightVig, ParlayVig, ReverseVig}) {
        QComboBox *box = cboData(index);
        // The key may arrive at the combo box or at the line edit inside it, so both are checked.
        if (watched == box || watched == box->lineEdit()) {
            const bool refused = refusedVigKey(index, c);
            return c.unicode() >= 32 && refused;
        }
    }
    return false;
}

bool frmPlayerMaint::eventFilter(QObject *watched, QEvent *event)
{
    // Enter in the notes is a new line; anywhere else it saves.
    if (watched == m_txtNotes) {
        if (event->type() == QEvent::KeyPress) {
            const auto *key = static_cast<QKeyEvent *>(event);
            // The Enter key of the number pad carries the keypad modifier, which is masked out so
            // that it counts as a plain Enter. With Shift, Ctrl or Alt held, the key goes on to
            // the base class.
            if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
                (key->modifiers() & ~Qt::KeyboardModifiers(Qt::KeypadModifier)) == Qt::NoModifier) {
                m_txtNotes->textCursor().insertText(QStringLiteral("\n"));
                // Stops the key here; passed on, it would save the record as it does elsewhere in
                // the window.
                return true;
            }
        } else if (event->type() == QEvent::FocusOut) {
            // Does not end the event: the base class still gets the loss of focus below.
            commitNotes();
        }
    }
    return RecordScreen::eventFilter(watched, event);
}

} // namespace Corbalt::Players
