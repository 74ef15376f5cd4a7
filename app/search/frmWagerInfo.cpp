/*
 * Shows one wager's ticket with the amounts owed, paid and still due, and records a payment on it.
 * The caller constructs the window, fills the public fields and the standard ticket, then calls
 * ShowMessage. The first activation runs Form_Activate, which reads the stored payment into
 * m_paymentBasis and enables payment just for a won or lost wager. Changes to the paid box pass
 * through txtAmtPaid_Change, which keeps balance and tick box in step. cmdSave_Click checks that
 * basis against the window before writing, then refreshes the calling screen and closes. Print and
 * mail read the widgets, so they follow the screen.
 */
#include "app/search/frmWagerInfo.h"

#include "app/screenkit/Icons.h"
#include "app/screenkit/MessageTexts.h"
#include "app/screenkit/Navigation.h"
#include "app/screenkit/PaymentMoment.h"
#include "app/screenkit/ResultColours.h"
#include "app/screenkit/ScopedGuards.h"
#include "app/screenkit/ScreenControls.h"
#include "app/screenkit/WindowSize.h"
#include "app/screenkit/frmMessage.h"
#include "business/accounts/CManager.h"
#include "business/datacore/CAppConfig.h"
#include "business/datacore/WriteGuard.h"
#include "business/wagerbook/CWagers.h"
#include "common/CCommon.h"
#include "common/Clock.h"
#include "common/Conversion.h"
#include "common/MoneyText.h"
#include "common/PromptService.h"
#include "common/Variant.h"
#include "controls/datepicker/DatePicker.h"
#include "controls/hyperlink/LinkOpener.h"
#include "printing/print/CPrint.h"
#include "printing/print/PrinterChoice.h"
#include "printing/print/PainterSurface.h"

#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTextEdit>
#include <QTimeEdit>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

namespace Corbalt::Search {

using ScreenKit::kCrLf;

namespace {

const QString kInfoMoneyFormat = QStringLiteral("###,###0.#0");
// Compared letter for letter with WagerResult, which the caller sets. A result that is neither won
// nor lost leaves payment disabled, so a change of wording here must be matched where the result
// text is made.
const QString kInfoWon = QStringLiteral("Player Won");
const QString kInfoLost = QStringLiteral("Player Lost");
const QString kInfoPending = QStringLiteral("Pending");

QString infoMoney(Currency amount)
{
    return amount.Format(kInfoMoneyFormat);
}

// The comparison is exact, so it relies on Form_Load having trimmed the code and put it in upper
// case. A match shows the switch button, makes Form_Activate read a custom ticket, and drops the
// amount lines from print and mail.
bool infoCustomBook(const QString &code)
{
    return code == QLatin1String("KT") || code == QLatin1String("RW");
}

// Changes a copy of the palette and sets it back, so the widget's other colour roles stay as they
// were.
void infoTextColour(QWidget *widget, const QColor &colour)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Text, colour);
    palette.setColor(QPalette::Base, Qt::white);
    widget->setPalette(palette);
}

// The button shows an icon without text, so the tip also serves as its accessible name for screen
// readers.
QToolButton *infoPictureButton(QWidget *parent, const char *name, const QString &tip, const QString &icon)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setIcon(ScreenKit::Icon(icon));
    button->setIconSize(QSize(24, 24));
    button->setToolTip(tip);
    button->setAccessibleName(tip);
    return button;
}

} // namespace

// For example, "Amount Owed To Manager:" has 23 characters and gets two spaces, and "$150.00" has
// 7 and gets three in front, which makes a line of 35. "$1,234,567.00" has 13 characters, so that
// line grows to 38. A caption over 25 characters is cut.
QString AmountLine(const QString &caption, const QString &amount)
{
    // An amount is never cut: one longer than ten characters widens the line instead.
    return caption.leftJustified(25, u' ', true) + (QStringLiteral("$") + amount).rightJustified(10, u' ');
}

// The child widgets are parented to the dialog, which deletes them, so the raw pointers kept as
// members need no clean-up. The public fields still have their defaults here; whatever depends on
// the wager waits for Form_Activate.
frmWagerInfo::frmWagerInfo(WagerResultContext context, QWidget *parent)
    : QDialog(parent)
    , m_context(std::move(context))
{
    setObjectName(QStringLiteral("frmWagerInfo"));
    setModal(true);
    auto *layout = new QVBoxLayout(this);

    m_txtMessage = new QTextEdit(this);
    m_txtMessage->setObjectName(QStringLiteral("txtMessage"));
    m_txtMessage->setReadOnly(true);
    m_txtMessage->setAcceptRichText(false);
    // Without wrapping, and in a fixed-pitch font, text lined up with spaces keeps its columns;
    // long lines scroll instead.
    m_txtMessage->setLineWrapMode(QTextEdit::NoWrap);
    m_txtMessage->setFont(ScreenKit::FixedPitchFont());
    infoTextColour(m_txtMessage, ScreenKit::kResultBlack);
    layout->addWidget(m_txtMessage, 1);

    auto *tools = new QHBoxLayout;
    m_cmdSwitchView = infoPictureButton(this, "cmdSwitchView", QStringLiteral("Switch to custom ticket view"),
                                    QStringLiteral("wagers"));
    m_cmdPrint = infoPictureButton(this, "cmdPrint", QStringLiteral("Print"), QStringLiteral("print"));
    m_cmdEmail = infoPictureButton(this, "cmdEmail", QStringLiteral("Email"), QStringLiteral("email"));
    m_cmdPaymentHistory = infoPictureButton(this, "cmdPaymentHistory", QStringLiteral("View Payment History"),
                                        QStringLiteral("payouts"));
    tools->addWidget(m_cmdSwitchView);
    tools->addWidget(m_cmdPrint);
    tools->addWidget(m_cmdEmail);
    tools->addStretch(1);
    tools->addWidget(m_cmdPaymentHistory);
    layout->addLayout(tools);

    auto *amounts = new QGridLayout;
    const auto amountBox = [this](const char *name) {
        return ScreenKit::AmountBox(this, QLatin1String(name), QStringLiteral("0,000,000,000.00"));
    };
    const auto caption = [this](const char *name) {
        auto *label = new QLabel(this);
        label->setObjectName(QLatin1String(name));
        return label;
    };
    m_lblAmtOwed = caption("lblAmtOwed");
    m_lblAmtPaid = caption("lblAmtPaid");
    m_lblBalance = caption("lblBalance");
    m_txtAmtOwed = amountBox("txtAmtOwed");
    m_txtAmtOwed->setReadOnly(true);
    m_txtAmtPaid = amountBox("txtAmtPaid");
    m_txtBalance = amountBox("txtBalance");
    m_txtBalance->setReadOnly(true);
    QFont bold = m_txtBalance->font();
    bold.setBold(true);
    m_txtBalance->setFont(bold);
    m_chkPaidInFull = new QCheckBox(QStringLiteral("Paid In Full"), this);
    m_chkPaidInFull->setObjectName(QStringLiteral("chkPaidInFull"));
    // The longest captions, so that the column never cuts one.
    const int captionWidth = fontMetrics().horizontalAdvance(QStringLiteral("Amount Owed To Manager:")) + 8;
    // Widening one label is enough, because the captions share grid column 0 and a column is as
    // wide as its widest cell.
    m_lblAmtOwed->setMinimumWidth(captionWidth);
    amounts->addWidget(m_lblAmtOwed, 0, 0);
    amounts->addWidget(m_txtAmtOwed, 0, 1);
    amounts->addWidget(m_lblAmtPaid, 1, 0);
    amounts->addWidget(m_txtAmtPaid, 1, 1);
    amounts->addWidget(m_chkPaidInFull, 1, 2);
    amounts->addWidget(m_lblBalance, 2, 0);
    amounts->addWidget(m_txtBalance, 2, 1);

    auto *dateLabel = new QLabel(QStringLiteral("Payment Date/Time:"), this);
    dateLabel->setObjectName(QStringLiteral("lblPaymentDate"));
    m_dtpPaymentDate = new Controls::DatePicker(this);
    m_dtpPaymentDate->setObjectName(QStringLiteral("dtpPaymentDate"));
    m_dtpPaymentTime = new QTimeEdit(this);
    m_dtpPaymentTime->setObjectName(QStringLiteral("dtpPaymentTime"));
    m_dtpPaymentTime->setDisplayFormat(QStringLiteral("h:mm AP"));
    auto *when = new QHBoxLayout;
    when->addWidget(m_dtpPaymentDate);
    when->addWidget(m_dtpPaymentTime);
    when->addStretch(1);
    amounts->addWidget(dateLabel, 3, 0);
    amounts->addLayout(when, 3, 1, 1, 2);
    amounts->setColumnStretch(3, 1);
    layout->addLayout(amounts);

    auto *buttons = new QHBoxLayout;
    m_cmdSave = new QPushButton(QStringLiteral("&Save Payment"), this);
    m_cmdSave->setObjectName(QStringLiteral("cmdSave"));
    m_cmdExit = new QPushButton(QStringLiteral("E&xit"), this);
    m_cmdExit->setObjectName(QStringLiteral("cmdExit"));
    m_cmdExit->setToolTip(QStringLiteral("Exit this screen"));
    buttons->addStretch(1);
    buttons->addWidget(m_cmdSave);
    buttons->addWidget(m_cmdExit);
    layout->addLayout(buttons);

    m_chkDontShow = new QCheckBox(QStringLiteral("Don't show this screen when saving a wager"), this);
    m_chkDontShow->setObjectName(QStringLiteral("chkDontShow"));
    // Hidden until ShowMessage knows from ShowDontShowOption whether the caller offers it.
    m_chkDontShow->hide();
    layout->addWidget(m_chkDontShow);

    // Push buttons in a QDialog are auto-default, so Enter in the amount box would otherwise click
    // one of them, and that could save a payment half typed.
    for (QAbstractButton *button : std::initializer_list<QAbstractButton *>{m_cmdSave, m_cmdExit})
        static_cast<QPushButton *>(button)->setAutoDefault(false);

    // Each call links one pair, so the pairs must run in sequence to form a single chain. It
    // starts at the paid amount, the box a clerk usually needs first.
    QWidget *order[] = {m_txtAmtPaid,    m_chkPaidInFull, m_dtpPaymentDate, m_dtpPaymentTime, m_cmdSave,
                        m_cmdExit,       m_cmdSwitchView, m_cmdPrint,       m_cmdEmail,       m_cmdPaymentHistory,
                        m_txtMessage,    m_chkDontShow};
    for (size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);

    connect(m_cmdSwitchView, &QToolButton::clicked, this, &frmWagerInfo::cmdSwitchView_Click);
    connect(m_cmdPrint, &QToolButton::clicked, this, &frmWagerInfo::cmdPrint_Click);
    connect(m_cmdEmail, &QToolButton::clicked, this, &frmWagerInfo::cmdEmail_Click);
    connect(m_cmdPaymentHistory, &QToolButton::clicked, this, &frmWagerInfo::cmdPaymentHistory_Click);
    // The tick boxes are connected by clicked, which setChecked from code does not emit. With
    // toggled, filling in the window would run these handlers as if the user had ticked the box.
    connect(m_chkDontShow, &QCheckBox::clicked, this, &frmWagerInfo::chkDontShow_Click);
    // textChanged also fires for setText, so loading the stored amount, tidying it on leaving the
    // box and ticking Paid In Full all update the balance through this one handler.
    connect(m_txtAmtPaid, &QLineEdit::textChanged, this, &frmWagerInfo::txtAmtPaid_Change);
    connect(m_chkPaidInFull, &QCheckBox::clicked, this, &frmWagerInfo::chkPaidInFull_Click);
    connect(m_cmdSave, &QPushButton::clicked, this, &frmWagerInfo::cmdSave_Click);
    connect(m_cmdExit, &QPushButton::clicked, this, &QDialog::reject);
    // The filter sees the box's keys before the box does, and tells when focus leaves it.
    m_txtAmtPaid->installEventFilter(this);

    Form_Load();
}

frmWagerInfo::~frmWagerInfo() = default;

// Runs from the constructor and empties the mail fields, so the caller has to set them after
// constructing the window.
void frmWagerInfo::Form_Load()
{
    PlayerEmail.clear();
    EmailSubject.clear();
    EmailBody.clear();
    m_bCustomShown = false;
    try {
        CAppConfig config;
        config.SetActiveConnection(m_context.connection);
        m_sBookCode = config.GetValue(QStringLiteral("CorbaltCode"), QString()).trimmed().toUpper();
        m_sBookName = config.GetValue(QStringLiteral("CorbaltName"), QCoreApplication::applicationName());
    } catch (const CorbaltError &) {
        // When the settings can't be read the window still opens. The empty code matches no custom
        // book, so the standard ticket and the amount lines are used.
        m_sBookCode.clear();
        m_sBookName = QCoreApplication::applicationName();
    }
    m_cmdSwitchView->setVisible(infoCustomBook(m_sBookCode));
}

// Keeps the text as well as showing it, because Form_Activate may put the custom ticket in its
// place and cmdSwitchView_Click needs this one to switch back.
void frmWagerInfo::SetTicket(const QString &text)
{
    m_sStandardTicket = text;
    ShowTicket(text);
}

void frmWagerInfo::ShowTicket(const QString &text)
{
    m_txtMessage->setPlainText(text);
}

// The mail fields and ShowDontShowOption are read here, once, so they must be set before the call;
// setting them later does not change which controls show.
void frmWagerInfo::ShowMessage()
{
    if (!EmailSubject.trimmed().isEmpty()) {
        m_cmdEmail->show();
        if (PlayerEmail.trimmed().isEmpty())
            EmailBody.clear();
    } else {
        m_cmdEmail->hide();
    }
    m_chkDontShow->setVisible(ShowDontShowOption);
    // Sized after the option's visibility is set, since a hidden widget takes no room in a Qt
    // layout. The two heights differ by 500 twips, the space for the option.
    ScreenKit::SizeFromLayout(*this, QSize(kDesignWidth, ShowDontShowOption ? kHeightWithOption : kHeightWithoutOption));
    if (m_context.runDialog)
        m_context.runDialog(*this);
    else
        exec();
}

bool frmWagerInfo::event(QEvent *event)
{
    const bool handled = QDialog::event(event);
    // Laid out when it first shows and again when the payment history closes (below); not after
    // each message box over it or a return from another program, which would throw away an
    // amount being typed.
    if (event->type() == QEvent::WindowActivate && m_bActivatePending) {
        // Cleared before the layout runs, so that a further activation event during it can't start
        // it a second time.
        m_bActivatePending = false;
        Form_Activate();
    }
    return handled;
}

// Returning true swallows the key, so the box never receives it. Other events pass on, including
// FocusOut, which the line edit still needs for itself.
bool frmWagerInfo::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_txtAmtPaid) {
        if (event->type() == QEvent::KeyPress) {
            const auto *key = static_cast<QKeyEvent *>(event);
            const QString typed = key->text();
            // Backspace, Tab, Enter and Ctrl shortcuts give no text or a control character below
            // 32, so they skip the check and keep working.
            if (typed.size() == 1 && typed.at(0).unicode() >= 32) {
                // One decimal point is allowed: with "12" in the box a point is accepted, with
                // "12.5" just digits are.
                const QString pattern = m_txtAmtPaid->text().contains(u'.') ? QStringLiteral("[0-9]")
                                                                            : QStringLiteral("[0-9.]");
                CCommon common;
                if (typed.at(0).unicode() > 255 || common.ValChar(typed.at(0).unicode(), pattern, true) == 0)
                    return true;
            }
        } else if (event->type() == QEvent::FocusOut) {
            txtAmtPaid_LostFocus();
        }
    }
    return QDialog::eventFilter(watched, event);
}

bool frmWagerInfo::PaymentResult() const
{
    return PaymentDirection() != PaymentLedger::Direction::None;
}

// Decides both whether a payment is possible and which way the money goes. None makes
// Form_Activate disable the paid box and Save, and makes txtAmtPaid_Change do nothing.
PaymentLedger::Direction frmWagerInfo::PaymentDirection() const
{
    if (WagerResult == kInfoWon)
        return PaymentLedger::Direction::ToPlayer;
    if (WagerResult == kInfoLost)
        return PaymentLedger::Direction::ToManager;
    return PaymentLedger::Direction::None;
}

// Reads the formatted box and not AmountOwed, so comparisons with the paid amount use the figure
// the user sees.
Currency frmWagerInfo::OwedAmount() const
{
    return LeadingMoney(m_txtAmtOwed->text(), u",");
}

Currency frmWagerInfo::PaidAmount() const
{
    return LeadingMoney(m_txtAmtPaid->text(), u",");
}

// The basis is dropped first, so a read that throws leaves none behind, and cmdSave_Click then
// refuses to save instead of working from old figures. A null paid amount empties the box, which
// stays distinct from a paid zero.
void frmWagerInfo::LoadAmountPaid()
{
    m_paymentBasis.reset();
    CWagers wagers;
    wagers.SetActiveConnection(m_context.connection);
    m_paymentBasis = wagers.LoadPayment(WagerID);
    const QVariant &paid = m_paymentBasis->amtPaid;
    m_txtAmtPaid->setText(Variant::IsNull(paid) ? QString() : infoMoney(Conv::CCur(paid)));
}

void frmWagerInfo::Form_Activate()
{
    try {
        LoadAmountPaid();
    } catch (const CorbaltError &) {
        // The box keeps what it showed; Save reports the wager as changed.
    }
    // Taken from the box after the read, before any typing, so that the save can tell what the
    // user started from. It must come before the branch below, which overwrites the box for
    // results without a payment.
    m_loadedPaid = PaidAmount();
    setWindowTitle(QStringLiteral("Wager Result: ") + WagerResult);

    const QColor text = ScreenKit::ResultColour(WagerResult, false);
    QColor balance = ScreenKit::kResultBlack;
    const bool payable = PaymentResult();
    if (WagerResult == kInfoWon || WagerResult == kInfoLost) {
        const QString to = WagerResult == kInfoWon ? QStringLiteral("Player:") : QStringLiteral("Manager:");
        m_lblAmtOwed->setText(QStringLiteral("Amount Owed To ") + to);
        m_lblAmtPaid->setText(QStringLiteral("Amount Paid To ") + to);
        m_lblBalance->setText(QStringLiteral("Balance Due To ") + to);
        balance = text;
        // With 150 owed and 50 paid the balance is 100 and the box stays unticked; with 150 paid
        // the balance is 0 and it is ticked.
        m_txtAmtOwed->setText(infoMoney(LeadingMoney(AmountOwed, u",")));
        m_txtBalance->setText(infoMoney(LeadingMoney(AmountOwed, u",") - PaidAmount()));
        // Set again here because, on the first activation, loading the paid amount ran
        // txtAmtPaid_Change while the owed box was still empty.
        m_chkPaidInFull->setChecked(OwedAmount() == PaidAmount());
    } else {
        m_lblAmtOwed->setText(QStringLiteral("Amount Owed:"));
        m_lblAmtPaid->setText(QStringLiteral("Amount Paid:"));
        m_lblBalance->setText(QStringLiteral("Balance:"));
        // A pending wager has no amounts yet, hence "N/A"; other results without a payment show
        // zeros. Setting the paid box here fires txtAmtPaid_Change, which returns at once for
        // these results.
        const QString none = WagerResult == kInfoPending ? QStringLiteral("N/A") : QStringLiteral("0.00");
        for (QLineEdit *box : {m_txtAmtOwed, m_txtAmtPaid, m_txtBalance})
            box->setText(none);
    }
    infoTextColour(m_txtMessage, text);
    QPalette palette = m_txtBalance->palette();
    palette.setColor(QPalette::Text, balance);
    m_txtBalance->setPalette(palette);
    m_txtAmtPaid->setEnabled(payable);
    m_cmdSave->setEnabled(payable);
    m_chkPaidInFull->setVisible(payable);
    // Must follow the enabling of Save, because it takes its state from that button.
    SetPaymentDateState();

    // The customer ticket is read again each time; the standard ticket stays the one the window
    // was given, so that switching back always finds it.
    m_sCustomTicket.clear();
    if (infoCustomBook(m_sBookCode)) {
        try {
            CWagers wagers;
            wagers.SetActiveConnection(m_context.connection);
            m_sCustomTicket = wagers.CustomTicketInfo(WagerID).trimmed();
        } catch (const CorbaltError &) {
        }
    }
    // No custom ticket, whether the book has none, the text is blank or the read failed, means the
    // standard one is shown.
    m_bCustomShown = !m_sCustomTicket.isEmpty();
    ShowTicket(m_bCustomShown ? m_sCustomTicket : m_sStandardTicket);

    if (payable)
        m_txtAmtPaid->setFocus();
    else
        m_cmdExit->setFocus();
}

// The date and time can be edited exactly when Save is enabled, so Save's state is the one rule
// for all three. The date and time are also reset on each run, which drops a moment the user had
// picked.
void frmWagerInfo::SetPaymentDateState()
{
    const bool save = m_cmdSave->isEnabled();
    ScreenKit::ResetPaymentMoment(*m_dtpPaymentDate, *m_dtpPaymentTime, save);
    m_dtpPaymentDate->SetEnabled(save);
    m_dtpPaymentTime->setEnabled(save);
}

void frmWagerInfo::cmdSwitchView_Click()
{
    if (m_bCustomShown) {
        ShowTicket(m_sStandardTicket);
        m_bCustomShown = false;
    } else {
        // Falls back to the standard ticket so that the text box doesn't go blank when there is no
        // custom one.
        ShowTicket(m_sCustomTicket.isEmpty() ? m_sStandardTicket : m_sCustomTicket);
        m_bCustomShown = true;
    }
    m_cmdExit->setFocus();
}

// Takes captions and amounts from the widgets, so a paid amount typed but not yet saved appears in
// the printout and the mail, together with its balance.
QStringList frmWagerInfo::AmountLines() const
{
    if (infoCustomBook(m_sBookCode))
        return {};
    return {AmountLine(m_lblAmtOwed->text(), m_txtAmtOwed->text()),
            AmountLine(m_lblAmtPaid->text(), m_txtAmtPaid->text()),
            AmountLine(m_lblBalance->text(), m_txtBalance->text())};
}

// Prints whichever ticket the text box holds. The fixed-pitch font matters, because AmountLine
// lines up its columns with spaces. Font and frame are set before InitializePrint, and EndDoc
// comes last to finish the document.
void frmWagerInfo::PrintOn(Printing::PrintSurface &surface)
{
    Printing::CPrint print(surface);
    print.SetFontName(QStringLiteral("Courier New"));
    print.SetFontSize(10);
    Printing::SetDatePrintedFrame(print, m_sBookName, Printing::CPrint::fsBold + Printing::CPrint::fsUnderline);
    print.InitializePrint(true);
    print.BuildLine(Printing::CPrint::aAppendPrint, m_txtMessage->toPlainText(), 1, 0);
    for (const QString &line : AmountLines())
        print.BuildLine(Printing::CPrint::aAppendPrint, line, 1, 0);
    print.EndDoc();
}

void frmWagerInfo::cmdPrint_Click()
{
    QPrinter printer(QPrinter::HighResolution);
    // A choosePrinter function from the context replaces the system dialog altogether; cancelling
    // either one prints nothing.
    const bool chosen = m_context.choosePrinter ? m_context.choosePrinter(printer)
                                                : QPrintDialog(&printer, this).exec() == QDialog::Accepted;
    if (!chosen) {
        m_cmdExit->setFocus();
        return;
    }
    ScreenKit::BusyCursor busy;
    try {
        Printing::PainterSurface surface(printer);
        PrintOn(surface);
        // Released before the message, here and in the handler, so the user doesn't answer a
        // message box under a busy cursor.
        busy.release();
        // When printing goes to a file, the message names the file instead of the printer.
        const QString device = printer.outputFileName().isEmpty() ? printer.printerName() : printer.outputFileName();
        Prompts().Show(QStringLiteral("Output has been sent to ") + device, MsgBox::Information,
                       QStringLiteral("Printing Completed"));
    } catch (const CorbaltError &e) {
        busy.release();
        Prompts().Show(QStringLiteral("An error occurred printing.") + kCrLf + e.Description(), MsgBox::Critical,
                       QStringLiteral("Error: %1").arg(e.Number()));
    }
    m_cmdExit->setFocus();
}

QString frmWagerInfo::EmailLink() const
{
    const QString ticket = m_txtMessage->toPlainText();
    // With no ticket text the amounts are left out as well, since they would mean nothing on their
    // own.
    if (ticket.trimmed().isEmpty())
        return ScreenKit::MailtoLink(PlayerEmail, EmailSubject, EmailBody, QString());
    QString text = ticket;
    const QStringList lines = AmountLines();
    if (!lines.isEmpty()) {
        // The amounts start on a line of their own.
        if (!text.endsWith(u'\n'))
            text += kCrLf;
        text += lines.join(kCrLf);
    }
    // The ticket has bare line feeds while the amount lines are already joined with CR LF. The
    // first replace turns "a\nb\r\nc" into "a\r\nb\r\r\nc", and the second folds the doubled CR
    // back, giving "a\r\nb\r\nc". Swapping the two would leave doubled CRs in the mail.
    return ScreenKit::MailtoLink(PlayerEmail, EmailSubject, EmailBody, text.replace(QStringLiteral("\n"), kCrLf)
                                                                            .replace(QStringLiteral("\r\r\n"), kCrLf));
}

void frmWagerInfo::cmdEmail_Click()
{
    // The link is always our own mailto with every part encoded, so it goes straight to the
    // opener: the general link rule refuses a mail without an address, which a player without
    // one needs (the clerk fills it in).
    if (!Controls::Opener().Open(QUrl(EmailLink(), QUrl::StrictMode)))
        Prompts().Show(QStringLiteral("Unable to run your email program"), MsgBox::OKCancel | MsgBox::Exclamation,
                       QStringLiteral("Email"));
    m_cmdExit->setFocus();
}

void frmWagerInfo::cmdPaymentHistory_Click()
{
    using Screen = ScreenKit::Navigation::Screen;
    ScreenKit::Navigation *navigation = m_context.navigation;
    if (!navigation || !navigation->CanShowScreen(Screen::PaymentHistory))
        return;
    // An id below 1 is passed on as 0, so the history screen gets one value for "no player".
    const qint32 player = PlayerID >= 1 ? PlayerID : 0;
    try {
        // The second function runs when the history closes. By then this window may have been
        // destroyed, so it holds a QPointer, which turns null in that case, and not a bare this.
        navigation->ShowScreen(
            Screen::PaymentHistory, [player](QWidget &screen) { screen.setProperty("playerID", player); },
            [window = QPointer<frmWagerInfo>(this)] {
                if (!window)
                    return;
                // Payments may have changed in the history, so the stored amount is read again; an
                // amount typed but not saved is replaced. The date gets the focus afterwards
                // because Form_Activate moves it to the paid box or Exit.
                window->Form_Activate();
                window->m_dtpPaymentDate->setFocus();
            });
    } catch (const CorbaltError &) {
        // The window stays as it was.
    }
}

void frmWagerInfo::chkDontShow_Click()
{
    // Kept as the book has it: the box writes the manager's own setting, for whoever saves wagers.
    const bool ticked = m_chkDontShow->isChecked();
    try {
        CManager manager;
        manager.SetActiveConnection(m_context.connection);
        manager.GetManager();
        Platform::Recordset &rst = manager.rstData();
        // Without an open record with a non-zero ManagerID there is nothing to store the setting
        // on, so the click changes just the box.
        if (rst.IsOpen() && !rst.IsEOF() && Conv::Val(Variant::TrimmedText(rst.Value(QStringLiteral("ManagerID")))) != 0) {
            // The stored value has the opposite sense to the box: ticking "Don't show" stores 0,
            // unticking stores 1.
            rst.SetValue(QStringLiteral("ShowWagerResult"), ticked ? 0 : 1);
            // Save reports failure by its return value. Throwing here sends it through the same
            // handler as a failed read, which puts the box back and shows the error.
            if (!manager.Save())
                throw CorbaltError(0, QStringLiteral("Save Manager"),
                                   ScreenKit::CollectionToBulletList(manager.Errors()).trimmed());
        }
    } catch (const CorbaltError &e) {
        // The setting stays as stored, and the box shows it again.
        QSignalBlocker quiet(m_chkDontShow);
        m_chkDontShow->setChecked(!ticked);
        ShowError(e);
    }
}

// Runs for typing and for setText alike. With 150 owed, typing 50 shows a balance of 100, and
// going on to 150 shows 0 and ticks Paid In Full.
void frmWagerInfo::txtAmtPaid_Change()
{
    if (!PaymentResult())
        return;
    try {
        const std::optional<Currency> paid = LeadingMoneyInRange(m_txtAmtPaid->text(), u",");
        if (paid) {
            m_txtBalance->setText(infoMoney(LeadingMoney(AmountOwed, u",") - *paid));
            // setChecked doesn't emit clicked, so this can't run chkPaidInFull_Click and write the
            // owed amount back over what is being typed.
            m_chkPaidInFull->setChecked(OwedAmount() == *paid);
            return;
        }
    } catch (const CorbaltError &) {
    }
    // Digits past the range of money: no balance to show, and the save says why.
    m_txtBalance->clear();
    m_chkPaidInFull->setChecked(false);
}

// Puts a typed amount into the money format on leaving the box. Blank or non-numeric text is left
// alone, which lets the save tell an empty box from a zero.
void frmWagerInfo::txtAmtPaid_LostFocus()
{
    // An amount money cannot hold stays as typed, so that the save can say so.
    const QString text = m_txtAmtPaid->text();
    if (text.trimmed().isEmpty() || !Conv::IsNumeric(text))
        return;
    if (const std::optional<Currency> paid = LeadingMoneyInRange(text, u","))
        m_txtAmtPaid->setText(infoMoney(*paid));
}

// Ticking copies the owed amount into the paid box, whose change handler then sets the balance.
// Unticking leaves the amount as it is, and nothing is stored until Save.
void frmWagerInfo::chkPaidInFull_Click()
{
    if (m_chkPaidInFull->isChecked())
        m_txtAmtPaid->setText(m_txtAmtOwed->text());
}

// The steps run in order: the right to update payments, the typed amount, the wager's state, the
// write. A failure at any of them returns with the window open and the typed amount kept.
void frmWagerInfo::cmdSave_Click()
{
    // When the context supplies no permission function the check is skipped.
    if (m_context.permissions && !m_context.permissions(WriteGuard::kUpdatePaymentsRight)) {
        if (m_context.showAccessDenied)
            m_context.showAccessDenied(QString());
        return;
    }
    const QString typed = m_txtAmtPaid->text();
    // If the last read failed, the amount first shown stands in for the stored one, so the typed
    // amount can still be judged; the missing basis then stops the save further down.
    const Currency storedPaid = m_paymentBasis ? StoredMoney(m_paymentBasis->amtPaid) : m_loadedPaid;
    // An amount outside the range of money arrives as an empty optional, and the separate flag for
    // empty text keeps that case apart from a box left blank.
    const PaymentLedger::WagerPayment payment = PaymentLedger::ComputeWagerPayment(
        {OwedAmount(), m_loadedPaid, storedPaid, LeadingMoneyInRange(typed, u","), typed.isEmpty(), PaymentDirection()});
    if (!payment.refusal.isEmpty()) {
        Prompts().Show(payment.refusal, MsgBox::Exclamation, QStringLiteral("Invalid Data"));
        return;
    }
    // A blank date means the payment is made now; otherwise the picked date is joined with the
    // time box.
    QDateTime when = Clock::Now();
    if (!m_dtpPaymentDate->Text().trimmed().isEmpty())
        when = QDateTime(m_dtpPaymentDate->Value().toDate(), m_dtpPaymentTime->time());
    ScreenKit::BusyCursor busy;
    try {
        // The wager must still be the one the window shows: a regrade since it opened makes the
        // amount owed another one, perhaps owed the other way.
        const std::optional<Currency> open = m_paymentBasis ? m_paymentBasis->OpenAmount() : std::nullopt;
        // The test for a missing open amount comes first because it also covers a missing basis,
        // which the following terms dereference. The open amount goes through the same format and
        // parse as the owed box, so a difference the format hides doesn't count as a change.
        if (!open || m_paymentBasis->result != WagerResult || LeadingMoney(infoMoney(*open), u",") != OwedAmount())
            throw CWagers::PaymentChanged(WagerID);
        CWagers wagers;
        wagers.SetActiveConnection(m_context.connection);
        // Receives the basis the window was filled from along with the new amount, so the write is
        // tied to the state the user saw.
        wagers.SavePayment(WagerID, *m_paymentBasis, payment.amtPaid, when);
    } catch (const CorbaltError &e) {
        busy.release();
        ShowError(e);
        return;
    }
    // Reached just after a successful save, and limited to the two screens that show a wager grid.
    // The grid is refreshed before accept closes this window.
    if (m_context.caller
        && (CallingForm == QLatin1String("frmFindPicks") || CallingForm == QLatin1String("frmPlayerPayouts")))
        m_context.caller->RefreshAfterPayment();
    busy.release();
    accept();
}

} // namespace Corbalt::Search
