/*
 * Builds and runs the modal dialog that resets or adjusts one player's debit/credit. Open fills it
 * from the stored amount, and from then on text changes drive it: Current plus Adjustment gives
 * Final, and the Adjustment decides whether date, time and comment can be used. Key presses and
 * focus changes pass through eventFilter, which limits what can be typed and rewrites amounts as
 * numbers. Save lets PaymentLedger work out the result and CPlayer store it, together with the
 * signed amount and the read mark kept since Open. The dialog closes as accepted only after the
 * store has succeeded.
 */
#include "app/players/frmAdjOverpayment.h"

#include "app/screenkit/Icons.h"
#include "app/screenkit/MessageTexts.h"
#include "app/screenkit/Navigation.h"
#include "app/screenkit/ScreenControls.h"
#include "app/screenkit/WindowSize.h"
#include "business/accounts/CPlayer.h"
#include "business/wagerbook/PaymentLedger.h"
#include "common/CCommon.h"
#include "common/Clock.h"
#include "common/Conversion.h"
#include "common/MoneyText.h"
#include "common/PromptService.h"
#include "common/Variant.h"
#include "controls/datepicker/DatePicker.h"
#include "controls/hyperlink/HyperlinkLabel.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimeEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include <optional>

namespace Corbalt::Players {

using ScreenKit::kCrLf;

namespace {

// Shared by FormatBox and the computed Final, so typed and calculated amounts read alike.
const QString kAdjustFormat = QStringLiteral("######0.#0");

QString adjustFormat(Currency amount)
{
    return amount.Format(kAdjustFormat);
}

} // namespace

frmAdjOverpayment::frmAdjOverpayment(AdjOverpaymentContext context, QWidget *parent)
    : QDialog(parent)
    , m_context(std::move(context))
{
    setObjectName(QStringLiteral("frmAdjOverpayment"));
    setWindowTitle(QStringLiteral("Adjust Debits/Credits"));
    setModal(true);
    auto *layout = new QVBoxLayout(this);

    m_lblMessage = new QLabel(QStringLiteral("Reset the amount or make an adjustment."), this);
    m_lblMessage->setObjectName(QStringLiteral("lblMessage"));
    QFont bold = m_lblMessage->font();
    bold.setBold(true);
    m_lblMessage->setFont(bold);
    layout->addWidget(m_lblMessage);

    auto *grid = new QGridLayout;
    const auto amountBox = [this](const char *name) {
        QLineEdit *box = ScreenKit::AmountBox(this, QLatin1String(name), QStringLiteral("-000000000.00"));
        // Routes the box's keys and its loss of focus to eventFilter, which recognises the three
        // amount boxes by pointer.
        box->installEventFilter(this);
        return box;
    };
    m_txtOrig = amountBox("txtOrig");
    m_txtAdjustment = amountBox("txtAdjustment");
    m_txtOverpayment = amountBox("txtOverpayment");
    grid->addWidget(new QLabel(QStringLiteral("Current"), this), 0, 1, Qt::AlignHCenter);
    grid->addWidget(new QLabel(QStringLiteral("Adjustment"), this), 0, 3, Qt::AlignHCenter);
    grid->addWidget(new QLabel(QStringLiteral("Final"), this), 0, 5, Qt::AlignHCenter);
    grid->addWidget(new QLabel(QStringLiteral("Amount:"), this), 1, 0);
    grid->addWidget(m_txtOrig, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("+"), this), 1, 2);
    grid->addWidget(m_txtAdjustment, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("="), this), 1, 4);
    grid->addWidget(m_txtOverpayment, 1, 5);

    m_cboOwedTo = new QComboBox(this);
    m_cboOwedTo->setObjectName(QStringLiteral("cboOwedTo"));
    // Each entry carries its Direction as item data. Open selects by that data and Save reads it
    // back, so the captions can change without touching either.
    m_cboOwedTo->addItem(QStringLiteral("Manager"), static_cast<int>(PaymentLedger::Direction::ToManager));
    m_cboOwedTo->addItem(QStringLiteral("Player"), static_cast<int>(PaymentLedger::Direction::ToPlayer));
    m_cboOwedTo->setCurrentIndex(-1);
    grid->addWidget(new QLabel(QStringLiteral("Owed To:"), this), 2, 0);
    grid->addWidget(m_cboOwedTo, 2, 1);

    m_dtpPaymentDate = new Controls::DatePicker(this);
    m_dtpPaymentDate->setObjectName(QStringLiteral("dtpPaymentDate"));
    m_dtpPaymentTime = new QTimeEdit(this);
    m_dtpPaymentTime->setObjectName(QStringLiteral("dtpPaymentTime"));
    m_dtpPaymentTime->setDisplayFormat(QStringLiteral("h:mm AP"));
    auto *when = new QHBoxLayout;
    when->addWidget(m_dtpPaymentDate);
    when->addWidget(m_dtpPaymentTime);
    when->addStretch(1);
    grid->addWidget(new QLabel(QStringLiteral("Adjustment Date/Time:"), this), 3, 0);
    grid->addLayout(when, 3, 1, 1, 5);

    m_txtComment = new QPlainTextEdit(this);
    m_txtComment->setObjectName(QStringLiteral("txtComment"));
    m_txtComment->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Tab moves on to the next control instead of going into the comment as a character.
    m_txtComment->setTabChangesFocus(true);
    m_txtComment->installEventFilter(this);
    grid->addWidget(new QLabel(QStringLiteral("Comment:"), this), 4, 0, Qt::AlignTop);
    grid->addWidget(m_txtComment, 4, 1, 1, 5);
    grid->setColumnStretch(6, 1);
    layout->addLayout(grid, 1);

    m_lblMessage2 = new QLabel(this);
    m_lblMessage2->setObjectName(QStringLiteral("lblMessage2"));
    m_lblMessage2->setWordWrap(true);
    layout->addWidget(m_lblMessage2);

    auto *buttons = new QHBoxLayout;
    m_hlHelp = new Controls::HyperlinkLabel(this);
    m_hlHelp->setObjectName(QStringLiteral("hlHelp"));
    m_hlHelp->SetCaption(QStringLiteral("How to manage prior week payments"));
    m_cmdPaymentHistory = new QToolButton(this);
    m_cmdPaymentHistory->setObjectName(QStringLiteral("cmdPaymentHistory"));
    m_cmdPaymentHistory->setIcon(ScreenKit::Icon(QStringLiteral("payouts")));
    m_cmdPaymentHistory->setIconSize(QSize(24, 24));
    m_cmdPaymentHistory->setToolTip(QStringLiteral("View Payment History"));
    m_cmdPaymentHistory->setAccessibleName(QStringLiteral("View Payment History"));
    m_cmdButton[0] = new QPushButton(QStringLiteral("&Save"), this);
    m_cmdButton[0]->setObjectName(ScreenKit::ControlArrayName("cmdButton", 0));
    m_cmdButton[0]->setToolTip(QStringLiteral("Save adjustment"));
    m_cmdButton[0]->setDefault(true);
    m_cmdButton[1] = new QPushButton(QStringLiteral("&Cancel"), this);
    m_cmdButton[1]->setObjectName(ScreenKit::ControlArrayName("cmdButton", 1));
    m_cmdButton[1]->setToolTip(QStringLiteral("Cancel changes"));
    // Keeps Cancel from becoming the default button when it takes the focus.
    m_cmdButton[1]->setAutoDefault(false);
    buttons->addWidget(m_hlHelp);
    buttons->addStretch(1);
    buttons->addWidget(m_cmdPaymentHistory);
    buttons->addWidget(m_cmdButton[0]);
    buttons->addWidget(m_cmdButton[1]);
    layout->addLayout(buttons);

    // The tab order follows this array, not the order of creation: payment history and help come
    // after Save and Cancel. A new control has to be put in here to get its place.
    QWidget *order[] = {m_txtOrig,        m_txtAdjustment, m_txtOverpayment, m_cboOwedTo,
                        m_dtpPaymentDate, m_dtpPaymentTime, m_txtComment,    m_cmdButton[0],
                        m_cmdButton[1],   m_cmdPaymentHistory, m_hlHelp};
    for (size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);

    // Final has no such connection: a Final typed by hand stays until the text of Current or
    // Adjustment changes, and is then calculated again.
    connect(m_txtOrig, &QLineEdit::textChanged, this, &frmAdjOverpayment::AmountChanged);
    connect(m_txtAdjustment, &QLineEdit::textChanged, this, [this] {
        AmountChanged();
        AdjustmentChanged();
    });
    connect(m_txtComment, &QPlainTextEdit::textChanged, this, [this] {
        // The log keeps at most this much of a comment; a longer paste is cut there.
        const QString text = m_txtComment->toPlainText();
        if (text.size() > kCommentLength) {
            // Setting the text raises textChanged again, but the second pass finds exactly
            // kCommentLength characters and stops. A paste of 1200 characters is cut to 1000 this
            // way. The cursor is then moved to the end because setPlainText puts it at the start.
            m_txtComment->setPlainText(text.left(kCommentLength));
            m_txtComment->moveCursor(QTextCursor::End);
        }
    });
    connect(m_cmdButton[0], &QPushButton::clicked, this, [this] { cmdButton_Click(0); });
    connect(m_cmdButton[1], &QPushButton::clicked, this, [this] { cmdButton_Click(1); });
    connect(m_cmdPaymentHistory, &QToolButton::clicked, this, &frmAdjOverpayment::cmdPaymentHistory_Click);
    connect(m_hlHelp, &Controls::HyperlinkLabel::Click, this, [this](const QString &, bool &open) {
        // The label has no address of its own: it opens the help topic.
        open = false;
        hlHelp_Click();
    });

    // Runs before the sizing, so the layout is measured with the long note already in its label.
    Form_Load();
    ScreenKit::SizeFromLayout(*this, QSize(kDesignWidth, kDesignHeight));
}

frmAdjOverpayment::~frmAdjOverpayment() = default;

void frmAdjOverpayment::Form_Load()
{
    m_lblMessage2->setText(
        QStringLiteral("\n* If the amount is owed to the 'Manager', then the Player must pay back the amount to the "
                       "Manager (i.e. a player debit).\n\n* If the amount is owed to the 'Player', then the Manager "
                       "must pay back the amount to the Player (i.e. a player credit)."));
    // Read once, so that date and time belong to the same moment even around midnight.
    const QDateTime now = Clock::Now();
    m_dtpPaymentDate->SetValue(now.date());
    m_dtpPaymentTime->setTime(now.time());
    m_txtComment->clear();
}

// Must be called before the dialog is shown for a player, since Save relies on the player, the
// mark and the signed amount kept here.
void frmAdjOverpayment::Open(qint32 playerID, Currency storedOverPayment, const WriteGuard::Mark &shownMark)
{
    lPlayerID = playerID;
    m_readMark = shownMark;
    // The boxes show the amount without its sign, and Owed To carries the sign instead: a stored
    // -40 shows as 40 owed to the Player.
    const QString amount = Variant::Text(QVariant(storedOverPayment.Abs().ToDouble()));
    m_txtOrig->setText(amount);
    // Comes after Current, whose change has already made AmountChanged write to this box, so that
    // the stored amount is what remains.
    m_txtOverpayment->setText(amount);
    m_txtAdjustment->clear();
    m_cboOwedTo->setCurrentIndex(
        m_cboOwedTo->findData(static_cast<int>(PaymentLedger::OwedTo(storedOverPayment))));
    // Kept with its sign, which the boxes no longer show, for Save to hand over as the amount
    // expected in the store.
    m_openedWith = storedOverPayment;
}

bool frmAdjOverpayment::event(QEvent *event)
{
    // The base class handles the activation first, so the focus set by Form_Activate is the last
    // word. This also happens on the return from a message box, which puts the clerk back in
    // Adjustment.
    const bool handled = QDialog::event(event);
    if (event->type() == QEvent::WindowActivate)
        Form_Activate();
    return handled;
}

bool frmAdjOverpayment::eventFilter(QObject *watched, QEvent *event)
{
    auto *box = qobject_cast<QLineEdit *>(watched);
    if (box && (box == m_txtOrig || box == m_txtAdjustment || box == m_txtOverpayment)) {
        if (event->type() == QEvent::KeyPress) {
            const QString typed = static_cast<QKeyEvent *>(event)->text();
            // Only single printable characters are checked. Backspace, Enter and Tab have codes
            // below 32 and arrow keys have no text, so they pass on to the box.
            if (typed.size() == 1 && typed.at(0).unicode() >= 32) {
                // A box that already holds a point takes no second one: with 12.5 in it, digits
                // still go in but a point is swallowed.
                const bool point = box->text().contains(u'.');
                QString pattern;
                // Only the Adjustment may be negative. The direction of Current and Final comes
                // from Owed To, so their patterns leave out the minus sign.
                if (box == m_txtAdjustment)
                    pattern = point ? QStringLiteral("[0-9-]") : QStringLiteral("[0-9.-]");
                else
                    pattern = point ? QStringLiteral("[0-9]") : QStringLiteral("[0-9.]");
                CCommon common;
                // Returning true swallows the key before the box sees it. Codes above 255 are
                // refused without asking ValChar, whose 0 means that the character does not fit
                // the pattern.
                if (typed.at(0).unicode() > 255 || common.ValChar(typed.at(0).unicode(), pattern, true) == 0)
                    return true;
            }
        } else if (event->type() == QEvent::FocusOut) {
            FormatBox(box);
        }
    } else if (watched == m_txtComment) {
        // Enter starts a new line of the comment instead of saving.
        if (event->type() == QEvent::FocusIn)
            m_cmdButton[0]->setDefault(false);
        else if (event->type() == QEvent::FocusOut)
            m_cmdButton[0]->setDefault(true);
    }
    return QDialog::eventFilter(watched, event);
}

void frmAdjOverpayment::FormatBox(QLineEdit *box)
{
    // An amount money cannot hold stays as typed, so that the save can say so.
    const QString text = box->text();
    // An empty box stays empty instead of turning into a zero.
    if (!text.isEmpty() && LeadingMoneyInRange(text, u","))
        box->setText(Conv::Format(text, kAdjustFormat));
}

void frmAdjOverpayment::FormatAmounts()
{
    // Final comes last because rewriting the first two can calculate it anew.
    for (QLineEdit *box : {m_txtOrig, m_txtAdjustment, m_txtOverpayment})
        FormatBox(box);
}

void frmAdjOverpayment::Form_Activate()
{
    FormatAmounts();
    m_txtAdjustment->setFocus();
}

// Writes Final as the sum of the other two boxes: 100 with an adjustment of -25 gives 75. Runs on
// each change of their text, so it also meets half-typed amounts and must not show a message.
void frmAdjOverpayment::AmountChanged()
{
    const std::optional<Currency> current = LeadingMoneyInRange(m_txtOrig->text(), u",");
    const std::optional<Currency> adjustment = LeadingMoneyInRange(m_txtAdjustment->text(), u",");
    try {
        // Both amounts can be in range while their sum is not. A CorbaltError raised by the
        // addition therefore ends like an amount that could not be read, with Final emptied.
        if (current && adjustment) {
            m_txtOverpayment->setText(adjustFormat(*current + *adjustment));
            return;
        }
    } catch (const CorbaltError &) {
    }
    // Digits past the range of money: no final amount, and the save says why.
    m_txtOverpayment->clear();
}

// Opens or closes the date, time and comment, which belong to an adjustment and not to a plain
// reset of the amount.
void frmAdjOverpayment::AdjustmentChanged()
{
    const std::optional<Currency> adjustment = LeadingMoneyInRange(m_txtAdjustment->text(), u",");
    // An amount out of range counts as an adjustment, so the fields stay usable while the clerk
    // corrects it.
    const bool adjusting = !adjustment || !adjustment->IsZero();
    if (!adjusting) {
        // An empty date is the sign that no adjustment is being made: the branch below tests it
        // before filling in the present time, and Save tests it too.
        m_dtpPaymentDate->SetValue(QVariant());
        m_dtpPaymentTime->setTime(QTime(0, 0));
        // A comment already typed is lost here and does not come back. Typing 0.5 passes through
        // 0, so it clears the comment on the way.
        m_txtComment->clear();
    } else if (m_dtpPaymentDate->Text().isEmpty()) {
        // Filled in only when the date is empty, so a date the clerk has chosen survives further
        // changes to the amount.
        const QDateTime now = Clock::Now();
        m_dtpPaymentDate->SetValue(now.date());
        m_dtpPaymentTime->setTime(now.time());
    }
    m_dtpPaymentDate->SetEnabled(adjusting);
    m_dtpPaymentTime->setEnabled(adjusting);
    m_txtComment->setEnabled(adjusting);
}

void frmAdjOverpayment::cmdButton_Click(int Index)
{
    if (Index != 0) {
        reject();
        return;
    }
    // No selection reads as None, which stores the amount as a debit as the book always did.
    const auto owedTo = static_cast<PaymentLedger::Direction>(m_cboOwedTo->currentData().toInt());
    // Amounts out of range go in as empty optionals, so that refusing them is left to
    // ComputeAdjustment with the other checks.
    const PaymentLedger::Adjustment adjustment = PaymentLedger::ComputeAdjustment(
        {LeadingMoneyInRange(m_txtOrig->text(), u","), LeadingMoneyInRange(m_txtAdjustment->text(), u","),
         LeadingMoneyInRange(m_txtOverpayment->text(), u","), owedTo});
    // A refusal leaves the dialog open with the entries as they are.
    if (!adjustment.refusal.isEmpty()) {
        Prompts().Show(adjustment.refusal, MsgBox::Exclamation, QStringLiteral("Invalid Data"));
        return;
    }
    // The present time stands in when the date is empty, as it is after a zero adjustment.
    // Otherwise the chosen date and time are joined.
    QDateTime when = Clock::Now();
    if (!m_dtpPaymentDate->Text().trimmed().isEmpty())
        when = QDateTime(m_dtpPaymentDate->Value().toDate(), m_dtpPaymentTime->time());
    // When there is nothing to log, a default row supplies the amount and recipient that
    // AdjustOverPayment takes as arguments.
    const PaymentLedger::HistoryRow history = adjustment.history.value_or(PaymentLedger::HistoryRow{});
    try {
        CPlayer player;
        player.SetActiveConnection(m_context.connection);
        // The mark and m_openedWith come from the same call of Open and have to stay a pair:
        // together they say what the clerk saw before changing it.
        player.SetReadMark(m_readMark);
        player.AdjustOverPayment(lPlayerID, m_openedWith, adjustment.overPayment, history.amount, history.recipient,
                                 when, m_txtComment->toPlainText());
    } catch (const CorbaltError &e) {
        // After a failed store the dialog stays open with its entries, so the clerk can try again
        // or cancel.
        ShowError(e);
        return;
    }
    accept();
}

void frmAdjOverpayment::cmdPaymentHistory_Click()
{
    using Screen = ScreenKit::Navigation::Screen;
    ScreenKit::Navigation *navigation = m_context.navigation;
    try {
        // The navigation may be null; then, as when the screen cannot be shown, the focus just
        // goes back to Adjustment.
        if (navigation && navigation->CanShowScreen(Screen::PaymentHistory)) {
            // A player number below 1 is passed on as 0.
            const qint32 player = lPlayerID < 1 ? 0 : lPlayerID;
            navigation->ShowScreen(
                Screen::PaymentHistory, [player](QWidget &screen) { screen.setProperty("playerID", player); },
                [dialog = QPointer<frmAdjOverpayment>(this)] {
                    // The history screen may close after this dialog has been destroyed; the
                    // QPointer is then null and the focus step is skipped.
                    if (dialog)
                        dialog->m_txtAdjustment->setFocus();
                });
            // Leaves without setting the focus, which the closing callback does once the history
            // screen is gone.
            return;
        }
    } catch (const CorbaltError &) {
        // Straight back to the adjustment.
    }
    m_txtAdjustment->setFocus();
}

void frmAdjOverpayment::hlHelp_Click()
{
    // Without a help function in the context the link does nothing.
    if (m_context.showHelp)
        m_context.showHelp(kHelpContext);
}

} // namespace Corbalt::Players
