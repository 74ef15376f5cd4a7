/*
 * Shows a clerk the players, the chosen player's wagers and ticket, his balance, and a panel for
 * entering a payment. The constructor builds and connects the controls, and Form_Load must follow
 * it, because that creates the wager, player and manager objects the handlers work on. From there
 * optPlayers_Click fills the list, lstPlayers_Click reads the chosen player's wagers into
 * m_oWager, and grdSearch_RowColChange shows the ticket of the current row. The grid is bound to
 * m_oWager's recordset, so sorting, filtering and the current wager ID all go through that
 * recordset, and a new read has to be bound again. m_bReloading keeps list signals from starting a
 * second load while one is running.
 */
#include "app/players/frmPlayerPayouts.h"

#include "app/players/PayoutsGridStyle.h"
#include "app/screenkit/Icons.h"
#include "app/screenkit/KeyedStatusBar.h"
#include "app/screenkit/ListWidgetBox.h"
#include "app/screenkit/MessageTexts.h"
#include "app/screenkit/ScopedGuards.h"
#include "app/screenkit/ScreenControls.h"
#include "app/screenkit/WindowPlacement.h"
#include "app/screenkit/WindowSize.h"
#include "business/reference/CReports.h"
#include "productinfo/CQZV.h"
#include "common/Conversion.h"
#include "common/MoneyText.h"
#include "common/PromptService.h"
#include "common/Variant.h"
#include "common/widgets/CAnchor.h"
#include "common/widgets/Twips.h"
#include "controls/datepicker/DatePicker.h"
#include "controls/hyperlink/HyperlinkLabel.h"
#include "platform/grid/DataGrid.h"
#include "platform/grid/GridFilter.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTextEdit>
#include <QTableView>
#include <QTimeEdit>
#include <QVBoxLayout>

namespace Corbalt::Players {

using ScreenKit::kCrLf;

namespace {

// The columns the grid keeps in its rows but does not show.
const QStringList kHiddenColumns{
    QStringLiteral("PlayerID"), QStringLiteral("SeasonID"), QStringLiteral("Year"), QStringLiteral("Sport"),
    QStringLiteral("GameDate"), QStringLiteral("Player"), QStringLiteral("Week"), QStringLiteral("CustomBetID"),
    QStringLiteral("WagerResultID"), QStringLiteral("ParlayCard"), QStringLiteral("TeaserCard"), QStringLiteral("Period"),
    QStringLiteral("Total Payout"), QStringLiteral("OrigWagerAmt")};

// The least width of the Balance Due column: SetColumnWidths starts it at this value, and
// SizeBalanceDueColumn returns to it when the other columns leave too little room.
constexpr int kBalanceDueLeast = 1820; // twips
const QString kGridMoney = QStringLiteral("$###,###0.#0");

// Makes a box that code fills and the clerk cannot type in. Without a focus policy it is skipped
// by Tab and by mouse clicks, so it needs no place in the constructor's tab order. The parent owns
// the box.
QLineEdit *readOnlyBox(QWidget *parent, const char *name)
{
    auto *box = new QLineEdit(parent);
    box->setObjectName(QLatin1String(name));
    box->setReadOnly(true);
    box->setFocusPolicy(Qt::NoFocus);
    return box;
}

QLabel *namedLabel(const QString &text, QWidget *parent, const char *name)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    return label;
}

QPushButton *namedButton(const QString &text, QWidget *parent, const QString &name)
{
    auto *button = new QPushButton(text, parent);
    button->setObjectName(name);
    return button;
}

} // namespace

frmPlayerPayouts::frmPlayerPayouts(PayoutsContext context, QWidget *parent)
    : QWidget(parent)
    , m_context(std::move(context))
{
    // The Window flag makes this a window of its own even when a parent is given; the parent then
    // still owns it but does not contain it.
    setWindowFlag(Qt::Window);
    setObjectName(QStringLiteral("frmPlayerPayouts"));
    setWindowTitle(QStringLiteral("Payout Maintenance"));

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    auto *body = new QWidget(this);
    auto *grid = new QGridLayout(body);
    // buildPlayers returns nothing and leaves its frame in m_fraPlayers, so it has to run before
    // that member is placed. The other build functions return the frame they made.
    buildPlayers(body);
    grid->addWidget(m_fraPlayers, 0, 0, 3, 1);
    grid->addWidget(buildWagers(body), 0, 1, 1, 2);
    grid->addWidget(buildTicket(body), 1, 1);
    grid->addWidget(buildProfit(body), 1, 2);
    grid->addWidget(buildPayables(body), 2, 1);
    auto *rightBottom = new QVBoxLayout;
    m_shpHelp = new QFrame(body);
    m_shpHelp->setObjectName(QStringLiteral("shpHelp"));
    m_shpHelp->setFrameShape(QFrame::Box);
    auto *helpLayout = new QVBoxLayout(m_shpHelp);
    m_lblHelp = namedLabel(QString(), m_shpHelp, "lblHelp");
    m_lblHelp->setWordWrap(true);
    helpLayout->addWidget(m_lblHelp);
    m_shpHelp->hide();
    // The tip floats over the screen, as tall as its text, without pushing the frames about.
    m_shpHelp->setAutoFillBackground(true);
    rightBottom->addWidget(buildReports(body));
    grid->addLayout(rightBottom, 2, 2);
    watchHelpPlacement();
    // Row 0 and column 1 take the spare room. The wagers frame lies in row 0 across columns 1 and
    // 2, so enlarging the window mostly enlarges the wager grid.
    grid->setRowStretch(0, 1);
    grid->setColumnStretch(1, 1);
    outer->addWidget(body, 1);

    m_stbStatus = new ScreenKit::KeyedStatusBar(this);
    m_stbStatus->setObjectName(QStringLiteral("stbStatus"));
    // The first argument is the key by which later code reaches a panel: ApplyDisplayMode shows or
    // hides AvailCredit by it, and ClearPlayerInfo empties the same panel. A renamed key must be
    // changed there too.
    m_stbStatus->AddPanel(QStringLiteral("Prompt"), QString(), {3000, true, false, true});
    m_stbStatus->AddPanel(QStringLiteral("WagerCount"), QString(), {1300, false, true, false});
    m_stbStatus->AddPanel(QStringLiteral("AvailCredit"), QString(), {2200, false, true, true});
    m_stbStatus->AddPanel(QStringLiteral("Date"), QString(), {2200, false, true, true});
    outer->addWidget(m_stbStatus);

    // Each call places its second control directly after its first, so the calls form one chain
    // and must stay in this order. A control added in the middle needs a link from its predecessor
    // and another to its successor. The controls must already exist, which is why this follows the
    // build functions.
    setTabOrder(m_optPlayers[0], m_optPlayers[1]);
    setTabOrder(m_optPlayers[1], m_lstPlayers);
    setTabOrder(m_lstPlayers, m_txtPlayerNotes);
    setTabOrder(m_txtPlayerNotes, m_cmdSaveNotes);
    setTabOrder(m_cmdSaveNotes, m_grdSearch->view());
    setTabOrder(m_grdSearch->view(), m_cmdNew);
    setTabOrder(m_cmdNew, m_cmdEdit);
    setTabOrder(m_cmdEdit, m_cmdDelete);
    setTabOrder(m_cmdDelete, m_cmdEmail);
    setTabOrder(m_cmdEmail, m_optWagers[0]);
    setTabOrder(m_optWagers[0], m_optWagers[1]);
    setTabOrder(m_optWagers[1], m_txtAmtPaid);
    setTabOrder(m_txtAmtPaid, m_chkPaidInFull);
    setTabOrder(m_chkPaidInFull, m_dtpPaymentDate);
    setTabOrder(m_dtpPaymentDate, m_dtpPaymentTime);
    setTabOrder(m_dtpPaymentTime, m_txtComment);
    setTabOrder(m_txtComment, m_cmdSave);
    setTabOrder(m_cmdSave, m_cmdExit);
    wirePaymentEntry();

    // From here on, events of the whole application pass through this screen's eventFilter before
    // they reach their target, not just events of its own controls. The filter therefore has to
    // let through what does not concern this screen.
    qApp->installEventFilter(this);
    ScreenKit::SizeFromLayout(*this, QSize(kDesignWidth, kDesignHeight));
    // Its grid's columns and the payment panel's captions want all the width a laptop has once a
    // player is chosen: the screen takes the whole work area from the start, so that it keeps one
    // size in every state.
    ScreenKit::FillWorkArea(*this);
}

frmPlayerPayouts::~frmPlayerPayouts()
{
    // Takes back the application-wide filter set in the constructor, so that no event is offered
    // to a screen that is being torn down.
    qApp->removeEventFilter(this);
}

void frmPlayerPayouts::buildPlayers(QWidget *parent)
{
    m_fraPlayers = new QGroupBox(QStringLiteral("Players"), parent);
    m_fraPlayers->setObjectName(QStringLiteral("fraPlayers"));
    auto *layout = new QVBoxLayout(m_fraPlayers);
    const QString captions[2] = {QStringLiteral("Show players with an outstanding balance"),
                                 QStringLiteral("Show all players")};
    // The index is captured by value, so each button reports its own number: 0 for outstanding
    // balances, 1 for all players. optPlayers_Click relies on that meaning when it passes Index ==
    // 0 to the read.
    for (int i = 0; i < 2; ++i) {
        m_optPlayers[i] = new QRadioButton(captions[i], m_fraPlayers);
        m_optPlayers[i]->setObjectName(ScreenKit::ControlArrayName("optPlayers", i));
        layout->addWidget(m_optPlayers[i]);
        connect(m_optPlayers[i], &QRadioButton::clicked, this, [this, i] { optPlayers_Click(i); });
    }
    // Checking a button from code emits no clicked signal, so this loads nothing. The first load
    // comes from Form_Load, which calls optPlayers_Click(0) itself, once the business objects
    // exist.
    m_optPlayers[0]->setChecked(true);
    m_lstPlayers = new QListWidget(m_fraPlayers);
    m_lstPlayers->setObjectName(QStringLiteral("lstPlayers"));
    m_lstPlayers->setMinimumWidth(Widgets::TwipsToPixelsX(2400, this));
    layout->addWidget(m_lstPlayers, 1);
    connect(m_lstPlayers, &QListWidget::itemClicked, this, [this] { lstPlayers_Click(); });
    // This serves the keyboard, while itemClicked serves the mouse. A mouse press also changes the
    // current row, but with the button still down, so the mouseButtons test drops it; without that
    // test one click would load the player twice. A row of -1 means the list lost its current
    // item, and m_bReloading means the list or the player's rows are being read.
    connect(m_lstPlayers, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0 && !m_bReloading && QApplication::mouseButtons() == Qt::NoButton)
            lstPlayers_Click();
    });
    m_lblNoPlayers = readOnlyBox(m_fraPlayers, "lblNoPlayers");
    m_lblNoPlayers->setText(QStringLiteral("No Players"));
    m_lblNoPlayers->setAlignment(Qt::AlignCenter);
    m_lblNoPlayers->setFrame(false);
    m_lblNoPlayers->hide();
    layout->addWidget(m_lblNoPlayers);
    // Without players the notice stays under the options.
    layout->addStretch(0);
    m_lblPlayerNotes = namedLabel(QStringLiteral("Player Notes:"), m_fraPlayers, "lblPlayerNotes");
    layout->addWidget(m_lblPlayerNotes);
    m_txtPlayerNotes = new QPlainTextEdit(m_fraPlayers);
    m_txtPlayerNotes->setObjectName(QStringLiteral("txtPlayerNotes"));
    // Tab would otherwise be typed into the notes, and the clerk could not reach the Save button
    // along the tab order.
    m_txtPlayerNotes->setTabChangesFocus(true);
    m_txtPlayerNotes->setFixedHeight(Widgets::TwipsToPixelsX(1300, this));
    layout->addWidget(m_txtPlayerNotes);
    m_cmdSaveNotes = namedButton(QStringLiteral("&Save"), m_fraPlayers, QStringLiteral("cmdSaveNotes"));
    m_cmdSaveNotes->setToolTip(QStringLiteral("Save Player Notes"));
    m_cmdSaveNotes->setAutoDefault(false);
    layout->addWidget(m_cmdSaveNotes, 0, Qt::AlignRight);
    connect(m_cmdSaveNotes, &QPushButton::clicked, this, &frmPlayerPayouts::cmdSaveNotes_Click);
    m_txtPlayerNotes->installEventFilter(this);
}

QWidget *frmPlayerPayouts::buildWagers(QWidget *parent)
{
    m_fraWagers = new QGroupBox(QStringLiteral("Wagers"), parent);
    m_fraWagers->setObjectName(QStringLiteral("fraWagers"));
    auto *layout = new QVBoxLayout(m_fraWagers);
    auto *top = new QHBoxLayout;
    top->addStretch(1);
    // Makes one button with an icon and no caption. The tip doubles as the accessible name, since
    // a screen reader would otherwise have nothing to announce. The stretch added before the first
    // button pushes the row to the right, and the order of the calls below is the order from left
    // to right.
    const auto pictureButton = [this, top](const char *name, const QString &tip, const QString &icon) {
        auto *button = namedButton(QString(), m_fraWagers, QLatin1String(name));
        button->setIcon(ScreenKit::Icon(icon));
        button->setToolTip(tip);
        button->setAccessibleName(tip);
        button->setAutoDefault(false);
        top->addWidget(button);
        return button;
    };
    m_cmdNew = pictureButton("cmdNew", QStringLiteral("Add a New Wager"), QStringLiteral("new"));
    m_cmdEdit = pictureButton("cmdEdit", QStringLiteral("Edit Selected Wager"), QStringLiteral("wagers"));
    m_cmdDelete = pictureButton("cmdDelete", QStringLiteral("Delete Selected Wager"), QStringLiteral("delete"));
    m_cmdEmail = pictureButton("cmdEmail", QStringLiteral("Email"), QStringLiteral("email"));
    connect(m_cmdNew, &QPushButton::clicked, this, &frmPlayerPayouts::cmdNew_Click);
    connect(m_cmdEdit, &QPushButton::clicked, this, &frmPlayerPayouts::cmdEdit_Click);
    connect(m_cmdDelete, &QPushButton::clicked, this, &frmPlayerPayouts::cmdDelete_Click);
    connect(m_cmdEmail, &QPushButton::clicked, this, &frmPlayerPayouts::cmdEmail_Click);
    layout->addLayout(top);

    m_grdSearch = new Platform::DataGrid(m_fraWagers);
    m_grdSearch->setObjectName(QStringLiteral("grdSearch"));
    m_grdSearch->SetFilterBarVisible(true);
    m_grdSearch->SetKeyColumn(QStringLiteral("Wager ID"));
    // Ctrl+click chooses the wagers a report or a mail takes.
    m_grdSearch->SetMultiSelect(true);
    // A header emits sectionClicked only while its sections are clickable, so sorting by a click
    // on a heading depends on this setting.
    m_grdSearch->view()->horizontalHeader()->setSectionsClickable(true);
    layout->addWidget(m_grdSearch, 1);
    connect(m_grdSearch->view()->horizontalHeader(), &QHeaderView::sectionClicked, this,
            &frmPlayerPayouts::grdSearch_HeadClick);
    connect(m_grdSearch, &Platform::DataGrid::FilterChange, this, &frmPlayerPayouts::grdSearch_FilterChange);
    connect(m_grdSearch, &Platform::DataGrid::DblClick, this, &frmPlayerPayouts::grdSearch_DblClick);
    // The signal also comes when only the column changes. Comparing the rows avoids reading the
    // same ticket again as the clerk moves sideways through one wager.
    connect(m_grdSearch, &Platform::DataGrid::RowColChange, this, [this](int lastRow, int) {
        if (lastRow != m_grdSearch->CurrentRow())
            grdSearch_RowColChange();
    });

    auto *options = new QHBoxLayout;
    const QString captions[2] = {QStringLiteral("Show wagers with an outstanding balance"),
                                 QStringLiteral("Show all wagers for player")};
    for (int i = 0; i < 2; ++i) {
        m_optWagers[i] = new QRadioButton(captions[i], m_fraWagers);
        m_optWagers[i]->setObjectName(ScreenKit::ControlArrayName("optWagers", i));
        options->addWidget(m_optWagers[i]);
        connect(m_optWagers[i], &QRadioButton::clicked, this, [this, i] { optWagers_Click(i); });
    }
    // As with the player options, this only sets the starting state. lstPlayers_Click reads button
    // 0 when it loads a player, so the first player chosen shows only wagers with an outstanding
    // balance.
    m_optWagers[0]->setChecked(true);
    options->addStretch(1);
    m_lblAvailableCredit = namedLabel(QStringLiteral("Available Credit:"), m_fraWagers, "lblAvailableCredit");
    options->addWidget(m_lblAvailableCredit);
    m_txtAvailableCredit = new Controls::HyperlinkLabel(m_fraWagers);
    m_txtAvailableCredit->setObjectName(QStringLiteral("txtAvailableCredit"));
    m_txtAvailableCredit->setMinimumWidth(Widgets::TwipsToPixelsX(1400, this));
    options->addWidget(m_txtAvailableCredit);
    connect(m_txtAvailableCredit, &Controls::HyperlinkLabel::Click, this, [this](const QString &, bool &open) {
        open = false;
        txtAvailableCredit_Click();
    });
    layout->addLayout(options);

    auto *paid = new QHBoxLayout;
    paid->addStretch(1);
    const QString paidCaptions[3] = {QStringLiteral("Set all player wins as Paid In Full by Manager"),
                                     QStringLiteral("Set all player losses as Paid In Full by Player"),
                                     QStringLiteral("Auto adjust wager payouts/payins")};
    for (int i = 0; i < 3; ++i) {
        m_cmdPaidInFull[i] = namedButton(paidCaptions[i], m_fraWagers, ScreenKit::ControlArrayName("cmdPaidInFull", i));
        m_cmdPaidInFull[i]->setAutoDefault(false);
        paid->addWidget(m_cmdPaidInFull[i]);
    }
    // Hidden until ApplyDisplayMode decides: it shows this third button only when overpayments are
    // not allowed.
    m_cmdPaidInFull[2]->hide();
    layout->addLayout(paid);
    return m_fraWagers;
}

QWidget *frmPlayerPayouts::buildTicket(QWidget *parent)
{
    m_fraWagerTicket = new QGroupBox(QStringLiteral("Wager Ticket"), parent);
    m_fraWagerTicket->setObjectName(QStringLiteral("fraWagerTicket"));
    auto *layout = new QVBoxLayout(m_fraWagerTicket);
    m_txtMessage = new QTextEdit(m_fraWagerTicket);
    m_txtMessage->setObjectName(QStringLiteral("txtMessage"));
    m_txtMessage->setReadOnly(true);
    // The fixed-pitch font and the switched-off wrapping keep text that is lined up with spaces in
    // its columns. A long line scrolls sideways instead of breaking.
    m_txtMessage->setFont(ScreenKit::FixedPitchFont());
    m_txtMessage->setLineWrapMode(QTextEdit::NoWrap);
    m_txtMessage->setMinimumHeight(Widgets::TwipsToPixelsX(1500, this));
    layout->addWidget(m_txtMessage);
    return m_fraWagerTicket;
}

QWidget *frmPlayerPayouts::buildProfit(QWidget *parent)
{
    m_fraProfit = new QGroupBox(QStringLiteral("Profit/Loss Information"), parent);
    m_fraProfit->setObjectName(QStringLiteral("fraProfit"));
    auto *layout = new QVBoxLayout(m_fraProfit);
    // Makes a caption with a read-only box below it and stores both in the members passed in,
    // which is why the pointers are taken by reference. The order of the calls is the order from
    // top to bottom.
    const auto line = [this, layout](QLabel *&label, const QString &caption, const char *labelName, QLineEdit *&box,
                                     const char *boxName) {
        label = namedLabel(caption, m_fraProfit, labelName);
        label->setAlignment(Qt::AlignCenter);
        box = readOnlyBox(m_fraProfit, boxName);
        box->setAlignment(Qt::AlignCenter);
        layout->addWidget(label);
        layout->addWidget(box);
    };
    line(m_lblOAPlayerProfit, QStringLiteral("Overall Player Profits"), "lblOAPlayerProfit", m_txtOAPlayerProfit,
         "txtOAPlayerProfit");
    line(m_lblPlayerProfit, QStringLiteral("Player Profit:"), "lblPlayerProfit", m_txtPlayerProfit, "txtPlayerProfit");
    line(m_lblPlayerBalance, QStringLiteral("Player Balance"), "lblPlayerBalance", m_txtPlayerBalance,
         "txtPlayerBalance");
    m_lblOverPayment2 = new Controls::HyperlinkLabel(m_fraProfit);
    m_lblOverPayment2->setObjectName(QStringLiteral("lblOverPayment2"));
    m_lblOverPayment2->SetCaption(QStringLiteral("Adjust debit/credit"));
    layout->addWidget(m_lblOverPayment2, 0, Qt::AlignHCenter);
    connect(m_lblOverPayment2, &Controls::HyperlinkLabel::Click, this, [this](const QString &, bool &open) {
        open = false;
        lblOverPayment2_Click();
    });
    m_lblMessage = namedLabel(QStringLiteral("* Profit/Loss amts don't include pending wagers."), m_fraProfit,
                              "lblMessage");
    m_lblMessage->setWordWrap(true);
    layout->addWidget(m_lblMessage);
    layout->addStretch(1);
    m_fraProfit->setMinimumWidth(Widgets::TwipsToPixelsX(3600, this));
    return m_fraProfit;
}

// Builds the payment panel. The amount owed and the balance are read-only and filled by code; the
// clerk enters the amount paid, the date and time, and a comment. Whether the amount, the check
// box and Save can be used is decided later, by ResetPaymentEntry and lstPlayers_Click.
QWidget *frmPlayerPayouts::buildPayables(QWidget *parent)
{
    m_fraPayables = new QGroupBox(QStringLiteral("Total Payment Due"), parent);
    m_fraPayables->setObjectName(QStringLiteral("fraPayables"));
    auto *layout = new QGridLayout(m_fraPayables);
    m_lblAmtOwed = namedLabel(QStringLiteral("Amount Owed:"), m_fraPayables, "lblAmtOwed");
    m_txtAmtOwed = readOnlyBox(m_fraPayables, "txtAmtOwed");
    m_lblAmtPaid = namedLabel(QStringLiteral("Amount Paid:"), m_fraPayables, "lblAmtPaid");
    m_txtAmtPaid = new QLineEdit(m_fraPayables);
    m_txtAmtPaid->setObjectName(QStringLiteral("txtAmtPaid"));
    m_lblBalance = namedLabel(QStringLiteral("Balance:"), m_fraPayables, "lblBalance");
    m_txtBalance = readOnlyBox(m_fraPayables, "txtBalance");
    for (QLineEdit *box : {m_txtAmtOwed, m_txtAmtPaid, m_txtBalance}) {
        box->setAlignment(Qt::AlignRight);
        box->setMinimumWidth(Widgets::TwipsToPixelsX(1500, this));
    }
    // Room for the longest captions the panel takes, so that the window is sized for them.
    for (QLabel *label : {m_lblAmtOwed, m_lblAmtPaid, m_lblBalance})
        label->setMinimumWidth(label->fontMetrics().horizontalAdvance(QStringLiteral("Amount Owed To Manager:")) + 4);
    m_chkPaidInFull = new QCheckBox(QStringLiteral("Paid In Full"), m_fraPayables);
    m_chkPaidInFull->setObjectName(QStringLiteral("chkPaidInFull"));
    m_cboPaymentTo = new QComboBox(m_fraPayables);
    m_cboPaymentTo->setObjectName(QStringLiteral("cboPaymentTo"));
    m_cboPaymentTo->addItems({QStringLiteral("To Manager"), QStringLiteral("To Player")});
    m_cboPaymentTo->hide();
    layout->addWidget(m_lblAmtOwed, 0, 0);
    layout->addWidget(m_txtAmtOwed, 0, 1);
    layout->addWidget(m_lblAmtPaid, 1, 0);
    layout->addWidget(m_txtAmtPaid, 1, 1);
    layout->addWidget(m_chkPaidInFull, 1, 2);
    layout->addWidget(m_lblBalance, 2, 0);
    layout->addWidget(m_txtBalance, 2, 1);

    auto *dateLabel = namedLabel(QStringLiteral("Payment Date/Time:"), m_fraPayables, "lblPaymentDate");
    m_dtpPaymentDate = new Controls::DatePicker(m_fraPayables);
    m_dtpPaymentDate->setObjectName(QStringLiteral("dtpPaymentDate"));
    m_dtpPaymentDate->SetAllowNull(true);
    m_dtpPaymentDate->setMinimumWidth(Widgets::TwipsToPixelsX(2300, this));
    m_dtpPaymentTime = new QTimeEdit(m_fraPayables);
    m_dtpPaymentTime->setObjectName(QStringLiteral("dtpPaymentTime"));
    m_dtpPaymentTime->setDisplayFormat(QStringLiteral("h:mm AP"));
    m_dtpPaymentTime->setMinimumWidth(m_dtpPaymentTime->sizeHint().width() + Widgets::TwipsToPixelsX(150, this));
    layout->addWidget(dateLabel, 0, 3);
    layout->addWidget(m_dtpPaymentDate, 0, 4);
    layout->addWidget(m_dtpPaymentTime, 0, 5);
    auto *commentLabel = namedLabel(QStringLiteral("Comment:"), m_fraPayables, "lblComment");
    m_txtComment = new QLineEdit(m_fraPayables);
    m_txtComment->setObjectName(QStringLiteral("txtComment"));
    m_txtComment->installEventFilter(this);
    layout->addWidget(commentLabel, 1, 3);
    layout->addWidget(m_txtComment, 1, 4, 1, 2);
    m_lblOverpayment = new Controls::HyperlinkLabel(m_fraPayables);
    m_lblOverpayment->setObjectName(QStringLiteral("lblOverpayment"));
    m_lblOverpayment->SetCaption(QStringLiteral("Adjust debit/credit"));
    layout->addWidget(m_lblOverpayment, 2, 3, 1, 3);
    // This link and the one in the profit frame run the same handler, so a change to
    // lblOverPayment2_Click affects both.
    connect(m_lblOverpayment, &Controls::HyperlinkLabel::Click, this, [this](const QString &, bool &open) {
        open = false;
        lblOverPayment2_Click();
    });

    auto *divider = new QFrame(m_fraPayables);
    divider->setObjectName(QStringLiteral("linDivider"));
    divider->setFrameShape(QFrame::HLine);
    divider->setFrameShadow(QFrame::Sunken);
    layout->addWidget(divider, 3, 0, 1, 6);
    auto *buttons = new QHBoxLayout;
    m_cmdAdjustDebitCredit = namedButton(QStringLiteral("Adjust Debits/Credits"), m_fraPayables,
                                         QStringLiteral("cmdAdjustDebitCredit"));
    m_cmdPaymentHistory = namedButton(QStringLiteral("View Payment History"), m_fraPayables,
                                      QStringLiteral("cmdPaymentHistory"));
    m_cmdSave = namedButton(QStringLiteral("&Save"), m_fraPayables, QStringLiteral("cmdSave"));
    m_cmdExit = namedButton(QStringLiteral("E&xit"), m_fraPayables, QStringLiteral("cmdExit"));
    m_cmdHelp = namedButton(QStringLiteral("Help"), m_fraPayables, QStringLiteral("cmdHelp"));
    for (QPushButton *button : {m_cmdAdjustDebitCredit, m_cmdPaymentHistory, m_cmdSave, m_cmdExit, m_cmdHelp})
        buttons->addWidget(button);
    // Position 2 lies between View Payment History and Save: the first two buttons stay at the
    // left, while Save, Exit and Help move to the right. A button added to the list ahead of Save
    // shifts that point, and this number has to follow.
    buttons->insertStretch(2, 1);
    layout->addLayout(buttons, 4, 0, 1, 6);
    layout->setColumnStretch(4, 1);
    m_cmdSave->setDefault(true);
    connect(m_cmdAdjustDebitCredit, &QPushButton::clicked, this, &frmPlayerPayouts::cmdAdjustDebitCredit_Click);
    connect(m_cmdPaymentHistory, &QPushButton::clicked, this, &frmPlayerPayouts::cmdPaymentHistory_Click);
    connect(m_cmdExit, &QPushButton::clicked, this, &frmPlayerPayouts::cmdExit_Click);
    connect(m_cmdHelp, &QPushButton::clicked, this, &frmPlayerPayouts::cmdHelp_Click);
    return m_fraPayables;
}

QWidget *frmPlayerPayouts::buildReports(QWidget *parent)
{
    m_fraReports = new QGroupBox(QStringLiteral("Print Options"), parent);
    m_fraReports->setObjectName(QStringLiteral("fraReports"));
    auto *layout = new QGridLayout(m_fraReports);
    m_cboReport = new QComboBox(m_fraReports);
    m_cboReport->setObjectName(QStringLiteral("cboReport"));
    m_cboReportOptions = newReportOptionsBox(m_fraReports);
    m_cboReportOptions->setObjectName(QStringLiteral("cboReportOptions"));
    m_cboReportOutput = new QComboBox(m_fraReports);
    m_cboReportOutput->setObjectName(QStringLiteral("cboReportOutput"));
    layout->addWidget(namedLabel(QStringLiteral("Report:"), m_fraReports, "lblReport"), 0, 0);
    layout->addWidget(m_cboReport, 0, 1);
    layout->addWidget(namedLabel(QStringLiteral("Options:"), m_fraReports, "lblReportOptions"), 1, 0);
    layout->addWidget(m_cboReportOptions, 1, 1);
    layout->addWidget(namedLabel(QStringLiteral("Output To:"), m_fraReports, "lblReportOutput"), 2, 0);
    layout->addWidget(m_cboReportOutput, 2, 1);
    m_cmdRunReport = namedButton(QStringLiteral("&Run Report"), m_fraReports, QStringLiteral("cmdRunReport"));
    m_cmdRunReport->setAutoDefault(false);
    // currentIndexChanged comes for changes made by code as well as by the clerk, so
    // cboReport_Click also runs while LoadReportList fills and resets the box.
    connect(m_cboReport, &QComboBox::currentIndexChanged, this, &frmPlayerPayouts::cboReport_Click);
    connect(m_cmdRunReport, &QPushButton::clicked, this, &frmPlayerPayouts::cmdRunReport_Click);
    layout->addWidget(m_cmdRunReport, 3, 1, Qt::AlignRight);
    layout->setColumnStretch(1, 1);
    return m_fraReports;
}

// ---- set-up ----

void frmPlayerPayouts::Form_Load()
{
    m_oWager = std::make_unique<CWagers>();
    m_oPlayer = std::make_unique<CPlayer>();
    m_oManager = std::make_unique<CManager>();
    // Each object gets the connection before its first read. ClearPlayerInfo and optPlayers_Click,
    // called further down, already use the wager and player objects.
    m_oWager->SetActiveConnection(m_context.connection);
    m_oPlayer->SetActiveConnection(m_context.connection);
    m_oManager->SetActiveConnection(m_context.connection);

    // The text must equal one of these three exactly for the window to be maximized here. A screen
    // reported as 1920 X 1080, for example, keeps the size the constructor gave it.
    const QString resolution = ScreenKit::ScreenResolutionText();
    if (resolution == QLatin1String("1600 X 1200") || resolution == QLatin1String("1680 X 1050") ||
        resolution == QLatin1String("1920 X 1200"))
        setWindowState(Qt::WindowMaximized);

    // The setting has to be known before ApplyDisplayMode and ClearPlayerInfo run, since both
    // branch on m_bAllowOverPayments, the second through ResetPaymentEntry. A closed recordset, a
    // missing manager row and an unreadable flag all count as not allowed.
    try {
        m_oManager->GetManager();
        Platform::Recordset &rst = m_oManager->rstData();
        m_bAllowOverPayments = rst.IsOpen() && !rst.IsEOF() &&
                               Platform::StoredFlagOn(rst.Value(QStringLiteral("AllowOverPayments")),
                                                      Platform::UnreadableFlag::CountsAsOff);
    } catch (const CorbaltError &e) {
        // Without the setting the screen runs in profit mode, as a book that never allowed them.
        showError(e);
        m_bAllowOverPayments = false;
    }
    ApplyDisplayMode();
    m_dOverPayment = Currency();
    ClearPlayerInfo();
    optPlayers_Click(0);
    LoadReportList();
    SetStatusPrompt(QString());
    // Runs after the first load because it measures what the layout needs with the controls as
    // they stand now, including those the display mode has shown or hidden.
    AnchorControls();
    updateCommands();
}

// Switches between the balance view, used when overpayments are allowed, and the profit view. The
// two branches are not mirror images: the profit branch leaves the frame title, the pending-wagers
// note and the first two Paid In Full buttons as the constructor made them, so it expects a
// freshly built screen.
void frmPlayerPayouts::ApplyDisplayMode()
{
    if (m_bAllowOverPayments) {
        // The casts give the list a single element type. Labels and line edits are different
        // classes, and the loop could not deduce a common one by itself.
        for (QWidget *w : {static_cast<QWidget *>(m_lblOAPlayerProfit), static_cast<QWidget *>(m_lblPlayerProfit),
                           static_cast<QWidget *>(m_txtOAPlayerProfit), static_cast<QWidget *>(m_txtPlayerProfit),
                           static_cast<QWidget *>(m_lblMessage)})
            w->hide();
        for (QPushButton *button : m_cmdPaidInFull)
            button->hide();
        m_stbStatus->SetPanelVisible(QStringLiteral("AvailCredit"), false);
        m_fraProfit->setTitle(QStringLiteral("Balance Information"));
        m_cmdAdjustDebitCredit->show();
    } else {
        for (QWidget *w : {static_cast<QWidget *>(m_lblOAPlayerProfit), static_cast<QWidget *>(m_lblPlayerProfit),
                           static_cast<QWidget *>(m_txtOAPlayerProfit), static_cast<QWidget *>(m_txtPlayerProfit),
                           static_cast<QWidget *>(m_cmdPaidInFull[2])})
            w->show();
        m_cmdAdjustDebitCredit->hide();
        m_stbStatus->SetPanelVisible(QStringLiteral("AvailCredit"), true);
    }
}

void frmPlayerPayouts::AnchorControls()
{
    // The layouts keep the frames in place; the anchor object keeps the window between its least
    // and the screen's size. The least is what the layout has needed in the states shown so far
    // (a chosen player's texts whole), never what a filled grid would like: one size for every
    // state, also after a dialog.
    if (!m_oAnchor)
        m_oAnchor = std::make_unique<CAnchor>();
    // expandedTo takes the larger value in each direction, so the remembered size only grows. With
    // 900 by 600 remembered and a state that needs 850 by 640, it becomes 900 by 640.
    if (const QLayout *own = layout())
        m_leastSize = m_leastSize.expandedTo(own->totalMinimumSize());
    const QSize design(Widgets::TwipsToPixelsX(kDesignWidth, this), Widgets::TwipsToPixelsY(kDesignHeight, this));
    // The order decides which limit wins: the layout's need is first raised to the design size and
    // then cut to the room on the screen, so a small screen beats both. With 1200 needed, 1000
    // designed and 1100 available, the least width is 1100. The largest size below is never less
    // than this one, which keeps the two limits consistent.
    const QSize least = m_leastSize.expandedTo(design).boundedTo(ScreenKit::WindowRoom(*this));
    const QScreen *screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    const QSize most = screen ? screen->availableSize().expandedTo(least) : least;
    try {
        m_oAnchor->SetFormDimensions(this, static_cast<qint32>(Widgets::PixelsToTwipsX(least.width(), this)),
                                     static_cast<qint32>(Widgets::PixelsToTwipsX(most.width(), this)),
                                     static_cast<qint32>(Widgets::PixelsToTwipsY(least.height(), this)),
                                     static_cast<qint32>(Widgets::PixelsToTwipsY(most.height(), this)));
    } catch (const CorbaltError &) {
        // A screen too large for the anchor's numbers keeps the window's own limits.
    }
}

// ---- the player list ----

void frmPlayerPayouts::optPlayers_Click(int Index)
{
    // Cleared before GetWagerProfitLossInfo wherever the book's own figures may have changed:
    // here, after the wager dialog and after grading. Choosing another player or changing the
    // filter leaves it alone.
    m_bookProfitRead = false;
    ScreenKit::BusyCursor busy;
    try {
        // Needed for the calls that come from code, in Form_Load and at the end of
        // lstPlayers_Click. It emits no clicked signal, so the handler does not call itself.
        m_optPlayers[Index]->setChecked(true);
        ClearPlayerInfo();
        {
            // Filling the list and resetting its row can emit currentRowChanged, and each such
            // signal would load a player. The flag holds them off, and the braces limit it to the
            // refill. Row -1 leaves nobody chosen, so SelectedPlayerID gives 0 until the clerk
            // picks someone.
            ScreenKit::FlagGuard reloading(m_bReloading);
            ScreenKit::ListWidgetBox box(*m_lstPlayers);
            m_oPlayer->GetPlayers(0, &box, Index == 0);
            m_lstPlayers->setCurrentRow(-1);
        }
        // With an empty list, the list and the notes controls give way to the notice. The two
        // options stay visible, so the clerk can still switch to all players.
        const bool none = m_lstPlayers->count() == 0;
        for (QWidget *w : {static_cast<QWidget *>(m_lstPlayers), static_cast<QWidget *>(m_lblPlayerNotes),
                           static_cast<QWidget *>(m_txtPlayerNotes), static_cast<QWidget *>(m_cmdSaveNotes)})
            w->setVisible(!none);
        if (none) {
            m_lblNoPlayers->setText(m_optPlayers[0]->isChecked() ? QStringLiteral("No Players With An Outstanding Balance")
                                                                  : QStringLiteral("No Players Found"));
            m_lblNoPlayers->show();
        } else {
            m_lblNoPlayers->hide();
            m_grdSearch->view()->setFocus();
        }
        GetWagerProfitLossInfo(0);
        // The emptied grid has no wagers to count.
        SetStatusPrompt(QString());
        updateCommands();
    } catch (const CorbaltError &e) {
        // The wait cursor is released before the message appears; otherwise it would stay over the
        // box until the clerk answered. The other handlers that show messages under a busy cursor
        // do the same.
        busy.release();
        showError(e);
    }
}

void frmPlayerPayouts::optWagers_Click(int Index)
{
    ScreenKit::BusyCursor busy;
    // The option must be checked before the reload, because lstPlayers_Click reads button 0 to
    // decide whether only outstanding wagers are wanted. With no player chosen, that call ends in
    // its prompt to select one.
    m_optWagers[Index]->setChecked(true);
    lstPlayers_Click();
}

// Gives 0 when no player is chosen, and callers test for that. The item must be selected as well
// as current, since Qt can keep a current item while nothing is selected. The ID is taken from the
// item's user data; an item without it also gives 0.
qint32 frmPlayerPayouts::SelectedPlayerID() const
{
    const QListWidgetItem *item = m_lstPlayers->currentItem();
    return item && item->isSelected() ? item->data(Qt::UserRole).toInt() : 0;
}

QString frmPlayerPayouts::SelectedAlias() const
{
    const QListWidgetItem *item = m_lstPlayers->currentItem();
    return item && item->isSelected() ? item->text() : QString();
}

// Empties what is shown about a player. The try covers only the grid, so if that read fails the
// ticket, the notes, the credit and the payment entry are still cleared.
void frmPlayerPayouts::ClearPlayerInfo()
{
    try {
        // The summary's columns with no rows: the empty grid keeps its headings.
        m_oWager->GetWagers(-1, WagerSearchType::SummaryGrid, 0, QString(), 0, 0, 0);
        bindGrid();
    } catch (const CorbaltError &) {
        // The grid stays as it was.
    }
    m_txtMessage->clear();
    m_txtPlayerNotes->clear();
    m_txtAvailableCredit->SetCaption(QString());
    m_stbStatus->SetText(QStringLiteral("AvailCredit"), QString());
    ResetPaymentEntry(QString());
    m_lblOverpayment->hide();
    m_lblOverPayment2->hide();
    m_direction = BalanceDirection::None;
}

// Closes the payment entry and puts its captions back, then opens it again if a payment is
// possible. Callers pass the text for the amount owed. It looks at the player balance box and at
// the list's selection, so both should be up to date before the call.
void frmPlayerPayouts::ResetPaymentEntry(const QString &sAmountOwed)
{
    m_fraPayables->setTitle(QStringLiteral("Total Payment Due"));
    m_lblAmtOwed->setText(QStringLiteral("Amount Owed:"));
    m_lblAmtPaid->setText(QStringLiteral("Amount Paid:"));
    m_lblBalance->setText(QStringLiteral("Balance:"));
    m_txtAmtOwed->setText(sAmountOwed);
    m_txtAmtPaid->clear();
    m_txtBalance->clear();
    m_txtAmtPaid->setEnabled(false);
    m_cmdSave->setEnabled(false);
    m_chkPaidInFull->setChecked(false);
    m_chkPaidInFull->setEnabled(false);
    SetForeColor(*m_txtBalance, Qt::black);
    m_direction = BalanceDirection::None;
    const QString shown = m_txtPlayerBalance->text();
    const bool settled = shown == QLatin1String("Paid In Full") || shown == QLatin1String("N/A");
    // Entry stays closed when no player is chosen, or when overpayments are allowed and the
    // balance box reads Paid In Full or N/A. The same words in profit mode leave it open. The test
    // compares displayed text, so rewording those captions changes the outcome. The check box is
    // shown but stays disabled here; lstPlayers_Click enables it when an amount is owed.
    if ((settled && m_bAllowOverPayments) || SelectedPlayerID() == 0) {
        m_chkPaidInFull->hide();
    } else {
        m_chkPaidInFull->show();
        m_cmdSave->setEnabled(true);
        m_txtAmtPaid->setEnabled(true);
    }
    SetPaymentDateDefaults();
    // Moves the focus only once the window is showing, so the clearing done during Form_Load does
    // not touch it.
    if (isVisible())
        m_cmdExit->setFocus();
}

// ---- selecting a player ----

void frmPlayerPayouts::lstPlayers_Click()
{
    // A signal that arrives while the list or a player's rows are being read is dropped here,
    // whichever route it took.
    if (m_bReloading)
        return;
    const qint32 playerID = SelectedPlayerID();
    if (playerID == 0) {
        if (isVisible())
            Prompts().Show(QStringLiteral("A player must be selected."), MsgBox::Exclamation,
                           QStringLiteral("No Player Selected"));
        return;
    }
    ScreenKit::BusyCursor busy;
    bool reloadList = false;
    try {
        {
            // No pending input runs while the player's rows are read again, and none is taken.
            ScreenKit::FlagGuard reloading(m_bReloading);
            m_txtMessage->clear();
            // The search settings live on m_oWager, which outlasts this call, so they are set
            // again for each player rather than carried over from an earlier search. They must be
            // in place before GetWagers.
            m_oWager->SetSearchWagerResultID(0);
            m_oWager->SetSearchStartDate(QDate());
            m_oWager->SetSearchEndDate(QDate());
            m_oWager->SetOutstandingBalanceOnly(m_optWagers[0]->isChecked());
            m_oWager->GetWagers(0, WagerSearchType::SummaryGrid, 0, QString(), playerID, 0, -99);
            bindGrid();
            GetPlayerBalance();
            GetWagerProfitLossInfo(0);
            LoadPlayerNotes();
            SetStatusPrompt(QString());
        }
        const bool rows = HasWagerRows();
        // isHidden tells whether the link itself was hidden, whatever the state of its window, so
        // the test gives the same answer before the screen is shown. If the link is showing, the
        // player still has a debit or credit to adjust, and an empty grid is no reason to reset
        // the entry.
        if (!rows && m_lblOverpayment->isHidden()) {
            ResetPaymentEntry(QString());
            // A waiting payout message takes the place of the notice that no wagers were found,
            // and it is cleared once shown so that the next player does not get it again. The
            // plain notice appears only when the window is visible.
            if (!m_sPayoutMessage.trimmed().isEmpty()) {
                busy.release();
                Prompts().Show(m_sPayoutMessage, MsgBox::Information, QStringLiteral("Payouts"));
                m_sPayoutMessage.clear();
                // The player may have left the list of outstanding balances.
                reloadList = m_optPlayers[0]->isChecked() && SelectedPlayerID() != 0;
            } else if (isVisible()) {
                busy.release();
                Prompts().Show(QStringLiteral("No wagers found matching the search criteria."), MsgBox::Information,
                               QStringLiteral("No Wagers Found"));
                if (m_txtAmtPaid->isEnabled())
                    m_txtAmtPaid->setFocus();
            }
        }
        // With wagers in the grid, payment entry depends on the amount owed box alone: zero hides
        // the check box and disables Save and the amount. This overrides what ResetPaymentEntry
        // set, and it must follow the balance calls above.
        if (rows) {
            const bool owed = !LeadingMoney(m_txtAmtOwed->text(), u",").IsZero();
            m_chkPaidInFull->setVisible(owed);
            m_chkPaidInFull->setEnabled(owed);
            m_cmdSave->setEnabled(owed);
            m_txtAmtPaid->setEnabled(owed);
        }
        SetPaymentDateDefaults();
        // Called directly so that the ticket of the current wager appears without the clerk moving
        // in the grid. With no rows it returns at once, and the ticket box stays empty as cleared
        // above.
        grdSearch_RowColChange();
        updateCommands();
    } catch (const CorbaltError &e) {
        busy.release();
        showError(e);
        return;
    }
    // The reload waits until the flag above is released and the work on the chosen player is
    // finished, because it empties the screen, refills the list and leaves nobody selected. A
    // failure has already returned by now.
    if (reloadList)
        optPlayers_Click(0);
}

// ---- the wager grid ----

void frmPlayerPayouts::bindGrid()
{
    // Has to be repeated after each GetWagers or Requery whose rows the grid should show, with the
    // columns laid out afterwards to match the new fields.
    m_grdSearch->SetRecordset(m_oWager->rstData());
    SetColumnWidths();
}

// Lays out the grid from the fields of the current recordset, using each field name as the
// caption. It throws if a column meant to be hidden is missing, and a closed recordset has no
// fields and therefore throws too, so callers run it inside a try.
void frmPlayerPayouts::SetColumnWidths()
{
    Platform::Recordset &rst = m_oWager->rstData();
    const int count = rst.IsOpen() ? rst.FieldCount() : 0;
    QStringList fields;
    for (int i = 0; i < count; ++i)
        fields << rst.Field(i).Name();
    for (const QString &hidden : kHiddenColumns) {
        if (!fields.contains(hidden, Qt::CaseInsensitive))
            throw CorbaltError(Platform::kItemNotFound, QStringLiteral("SetColumnWidths"),
                               QStringLiteral("The grid has no column \"%1\".").arg(hidden));
    }
    Platform::GridLayout layout;
    for (int position = 0; position < count; ++position) {
        Platform::GridColumn column;
        column.field = fields.at(position);
        column.caption = fields.at(position);
        column.readOnly = true;
        column.hidden = kHiddenColumns.contains(column.field, Qt::CaseInsensitive);
        column.alignment = Qt::AlignLeft | Qt::AlignVCenter;
        // Positions count from 0 over all fields, hidden ones included. Hiding goes by name but
        // widths go by place, so a field inserted into the query shifts each case after it, as
        // well as the money columns and the special position 20 below.
        switch (position) {
        case 6: column.widthTwips = 820; break;
        case 9: column.widthTwips = 1000; column.format = QStringLiteral("mm/dd/yyyy"); break;
        case 10: column.widthTwips = 1100; break;
        case 11: column.widthTwips = 1650; break;
        case 12: column.widthTwips = 2200; break;
        case 13:
        case 14: column.widthTwips = 1142; break;
        case 19: column.widthTwips = 900; break;
        case 20: column.widthTwips = kBalanceDueLeast; break;
        default: break;
        }
        if (position == 13 || position == 14 || position == 19) {
            column.alignment = Qt::AlignRight | Qt::AlignVCenter;
            column.format = kGridMoney;
        }
        layout.columns << column;
    }
    // Applied before measuring, because the size hints below come from the view and its header as
    // they are laid out. It is applied a second time only if some column had to grow.
    m_grdSearch->SetLayout(layout);
    // The widths were made for a smaller font: a column whose heading or cells need more room
    // widens to them, so that nothing is cut. The layout keeps the widths the grid goes back to.
    QTableView *view = m_grdSearch->view();
    const QFontMetrics heading(view->horizontalHeader()->font());
    bool widened = false;
    for (int position = 0; position < count; ++position) {
        Platform::GridColumn &column = layout.columns[position];
        // Position 20 is left out because SizeBalanceDueColumn sets its width from the room the
        // other columns leave.
        if (column.hidden || position == 20)
            continue;
        // Takes the widest of the cells, the header's own hint and the caption plus 16 pixels. The
        // cast is needed because QTableView makes sizeHintForColumn protected while its base class
        // leaves it public.
        const int needed = std::max({static_cast<const QAbstractItemView *>(view)->sizeHintForColumn(position), view->horizontalHeader()->sectionSizeHint(position),
                                     heading.horizontalAdvance(column.caption) + 16});
        // The extra twip makes up for the fraction the cast cuts off. At 96 dots per inch a pixel
        // is 15 twips, so 80 pixels give 1201, which is more than 1142 and widens a money column;
        // 70 pixels give 1051 and leave it as it is.
        const int twips = static_cast<int>(Widgets::PixelsToTwipsX(needed, this)) + 1;
        if (twips > column.widthTwips) {
            column.widthTwips = twips;
            widened = true;
        }
    }
    if (widened)
        m_grdSearch->SetLayout(layout);
    // The column is found by name, and without it no delegate is set. A view does not take
    // ownership of a delegate, so the view is passed as its parent.
    const int result = fields.indexOf(QStringLiteral("Wager Result"));
    if (result >= 0)
        m_grdSearch->view()->setItemDelegateForColumn(result, new WagerResultDelegate(m_grdSearch->view()));
    SizeBalanceDueColumn();
}

void frmPlayerPayouts::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    SizeBalanceDueColumn();
}

// Columns laid out while the screen was loading were sized before the viewport had its final
// width, so Balance Due is measured again once the window is shown.
void frmPlayerPayouts::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    SizeBalanceDueColumn();
}

// Gives Balance Due the width the other visible columns leave, less 565 twips, but at least
// kBalanceDueLeast. With a viewport of 12000 twips and others of 9000 it gets 2435; with others of
// 10000 the result would be 1435, so it gets 1820. When the others already fill the viewport it
// also gets 1820, and the grid is wider than its view. It does nothing while the grid has no
// column with that caption.
void frmPlayerPayouts::SizeBalanceDueColumn()
{
    int balanceDue = -1;
    double others = 0;
    for (int column = 0; column < m_grdSearch->ColumnCount(); ++column) {
        if (m_grdSearch->ColumnCaption(column) == QLatin1String("Balance Due"))
            balanceDue = column;
        else if (m_grdSearch->ColumnVisible(column))
            others += m_grdSearch->ColumnWidth(column);
    }
    if (balanceDue < 0)
        return;
    const double gridWidth = Widgets::PixelsToTwipsX(m_grdSearch->view()->viewport()->width(), this);
    int width = others < gridWidth ? static_cast<int>(gridWidth - others - 565) : kBalanceDueLeast;
    if (width < kBalanceDueLeast)
        width = kBalanceDueLeast;
    m_grdSearch->SetColumnWidth(balanceDue, width);
}

// Reads a field of the current wager and gives an empty text when there is no current row, or when
// the read fails, as for an unknown field. Callers therefore need no error handling, but they
// cannot tell an empty field from a missing one.
QString frmPlayerPayouts::currentText(const QString &field) const
{
    try {
        const Platform::Recordset &rst = m_oWager->rstData();
        if (!rst.IsOpen() || rst.RecordCount() == 0 || rst.IsEOF() || rst.IsBOF())
            return QString();
        return Variant::TrimmedText(rst.Value(field));
    } catch (const CorbaltError &) {
        return QString();
    }
}

// Callers take 0 or less to mean that no wager is current, so they test the result before using
// it.
qint32 frmPlayerPayouts::currentWagerID() const
{
    return static_cast<qint32>(Conv::Val(currentText(QStringLiteral("Wager ID"))));
}

// The null test lets this be asked before Form_Load has created the wager object, so handlers that
// begin with it simply return during set-up.
bool frmPlayerPayouts::HasWagerRows() const
{
    return m_oWager && m_oWager->rstData().IsOpen() && m_oWager->rstData().RecordCount() > 0;
}

void frmPlayerPayouts::grdSearch_RowColChange()
{
    if (!HasWagerRows())
        return;
    const qint32 wagerID = currentWagerID();
    if (wagerID <= 0)
        return;
    ScreenKit::BusyCursor busy;
    try {
        // A separate object reads the ticket, because running the query on m_oWager would disturb
        // the recordset the grid is bound to.
        CWagers wagers;
        wagers.SetActiveConnection(m_context.connection);
        QString ticket;
        Platform::Recordset rows = wagers.ResultInfo(wagerID, &ticket);
        const QString result = rows.IsOpen() && !rows.IsEOF()
            ? Variant::TrimmedText(rows.Value(QStringLiteral("Wager Result")))
            : QString();
        busy.release();
        m_txtMessage->setPlainText(ticket);
        m_txtMessage->setTextColor(ScreenKit::ResultColour(result, false));
        // setTextColor sets the format at the box's own cursor, not that of text already there, so
        // a second cursor selects the whole document and recolours it. Merging changes the
        // foreground only and keeps the rest of the format.
        QTextCursor all(m_txtMessage->document());
        all.select(QTextCursor::Document);
        QTextCharFormat colour;
        colour.setForeground(ScreenKit::ResultColour(result, false));
        all.mergeCharFormat(colour);
    } catch (const CorbaltError &e) {
        busy.release();
        showError(e);
    }
}

// Sorts by the clicked column, starting from the current sort so that a repeated click can toggle
// it. The caption can serve as the sort field only because SetColumnWidths uses field names as
// captions; a friendlier caption would break this. The layout is applied again after the refresh.
void frmPlayerPayouts::grdSearch_HeadClick(int column)
{
    Platform::Recordset &rst = m_oWager->rstData();
    try {
        if (!rst.IsOpen() || column < 0 || column >= rst.FieldCount())
            return;
        rst.SetSort(Platform::ToggledSort(rst.Sort(), m_grdSearch->ColumnCaption(column)));
        m_grdSearch->Refresh();
        SetColumnWidths();
    } catch (const CorbaltError &) {
        // The rows keep their order.
    }
}

void frmPlayerPayouts::grdSearch_FilterChange()
{
    Platform::Recordset &rst = m_oWager->rstData();
    if (!rst.IsOpen())
        return;
    // No rows and no filter means the player has no wagers at all, so there is nothing to narrow
    // down and the typed filter is cleared. No rows with a filter set is different: the clerk may
    // be changing a filter that matched nothing, so it goes on.
    if (rst.RecordCount() == 0 && rst.Filter().isEmpty()) {
        Platform::ClearGridFilter(*m_grdSearch, rst);
        return;
    }
    // After the message the filter is cleared and the handler carries on, so the grid, the prompt
    // and the buttons are brought in line with the unfiltered rows.
    if (Platform::ApplyGridFilter(*m_grdSearch, rst) != Platform::GridFilter::Outcome::Filter) {
        Prompts().Show(QStringLiteral("Filter not supported for this column."), MsgBox::Information,
                       QStringLiteral("Unsupported Filter"));
        Platform::ClearGridFilter(*m_grdSearch, rst);
    }
    m_grdSearch->Refresh();
    // The profit figures are read again only when rows are shown and no filter cell is filled,
    // which is the case after the last filter has been removed.
    if (rst.RecordCount() > 0 && Platform::FilledFilterCells(*m_grdSearch, rst).isEmpty())
        GetWagerProfitLossInfo(0);
    SetStatusPrompt(QString());
    updateCommands();
}

void frmPlayerPayouts::grdSearch_DblClick()
{
    if (!HasWagerRows() || !m_context.showWagerResult)
        return;
    const qint32 wagerID = currentWagerID();
    if (wagerID <= 0)
        return;
    try {
        // The anchor object is dropped while the wager window is open, and AnchorControls creates
        // a new one on return, with limits taken from the layout as it is then. The balance and
        // profit follow, since both may have changed.
        m_oAnchor.reset();
        m_context.showWagerResult(wagerID);
        AnchorControls();
        GetPlayerBalance();
        m_bookProfitRead = false; // a payment or a regrade may have been made there
        GetWagerProfitLossInfo(0);
    } catch (const CorbaltError &e) {
        showError(e);
    }
}

// Makes the given wager current again after the rows were read anew. Positions count from 1.
void frmPlayerPayouts::moveToWager(qint32 wagerID)
{
    if (!HasWagerRows())
        return;
    const Platform::Recordset &rst = m_oWager->rstData();
    int column = -1;
    for (int i = 0; i < rst.FieldCount(); ++i) {
        if (rst.Field(i).Name().compare(QLatin1String("Wager ID"), Qt::CaseInsensitive) == 0)
            column = i;
    }
    if (column < 0)
        return;
    // Row 1 is the fallback for a wager that is no longer among the rows. With IDs 501, 507 and
    // 512, looking for 507 gives position 2, while 509 gives 1.
    int found = 1;
    for (int position = 1; position <= rst.RecordCount(); ++position) {
        if (static_cast<qint32>(Conv::Val(Variant::TrimmedText(rst.ValueAt(position, column)))) ==
            wagerID) {
            found = position;
            break;
        }
    }
    try {
        m_grdSearch->SetBookmark(found);
    } catch (const CorbaltError &) {
    }
}

void frmPlayerPayouts::RefreshAfterGrading()
{
    if (!HasWagerRows())
        return;
    // Noted before the requery, because afterwards the current row need not be the same wager.
    // moveToWager can use it only once the new rows are bound to the grid.
    const qint32 wagerID = currentWagerID();
    try {
        m_oWager->rstData().Requery();
        m_grdSearch->SetRecordset(m_oWager->rstData());
        SetColumnWidths();
        moveToWager(wagerID);
        GetPlayerBalance();
        m_bookProfitRead = false;
        GetWagerProfitLossInfo(0);
        updateCommands();
    } catch (const CorbaltError &e) {
        showError(e);
    }
}

// ---- notes ----

void frmPlayerPayouts::LoadPlayerNotes()
{
    const qint32 playerID = SelectedPlayerID();
    if (playerID == 0)
        return;
    try {
        // Reads into the same m_oPlayer that cmdSaveNotes_Click later saves through. The read mark
        // of this call is the one that save refers to, so another read on the object in between
        // would change what the save stands on.
        m_oPlayer->GetPlayers(playerID);
        Platform::Recordset &rst = m_oPlayer->rstData();
        m_txtPlayerNotes->setPlainText(rst.IsOpen() && !rst.IsEOF() ? Variant::Text(rst.Value(QStringLiteral("Notes")))
                                                                    : QString());
    } catch (const CorbaltError &) {
        // The notes stay empty.
    }
}

void frmPlayerPayouts::cmdSaveNotes_Click()
{
    const qint32 playerID = SelectedPlayerID();
    if (playerID == 0) {
        Prompts().Show(QStringLiteral("Please select a player."), MsgBox::Exclamation, QStringLiteral("Select Player"));
        m_txtPlayerNotes->setFocus();
        return;
    }
    // Checked before anything is read or written, so a refused clerk leaves the player's row and
    // the typed notes untouched.
    if (!allowed(kUpdatePayments)) {
        accessDenied();
        return;
    }
    try {
        // The row is read again for the save; the notes typed stand on the read that showed them.
        const WriteGuard::Mark shown = m_oPlayer->ReadMark();
        // The mark has to be taken before this read and put back after it. Without that, the save
        // would rest on the fresh read instead of the one whose notes the clerk was looking at.
        m_oPlayer->GetPlayers(playerID);
        m_oPlayer->SetReadMark(shown);
        m_oPlayer->rstData().Field(QStringLiteral("Notes")).SetValue(m_txtPlayerNotes->toPlainText());
        m_oPlayer->Save();
        m_txtPlayerNotes->setFocus();
    } catch (const CorbaltError &e) {
        showError(e);
    }
}

void frmPlayerPayouts::txtAvailableCredit_Click()
{
    const qint32 playerID = SelectedPlayerID();
    // The player window is supplied by whoever opens this screen. Without it, or with no player
    // chosen, the link does nothing.
    if (playerID == 0 || !m_context.showPlayerInformation)
        return;
    try {
        m_context.showPlayerInformation(playerID, SelectedAlias());
    } catch (const CorbaltError &e) {
        showError(e);
    }
}

// ---- reports ----

void frmPlayerPayouts::LoadReportList()
{
    const QStringList names{QStringLiteral("Wager Ticket"), QStringLiteral("Balance Summary")};
    // Our catalogue names the ticket report in the plural.
    const QStringList catalogueNames = names + QStringList{QStringLiteral("Wager Tickets")};
    try {
        m_cboReport->clear();
        m_colReportObjects = KeyedCollection<QString>();
        // With an open catalogue the list takes its reports and their order from there, and
        // m_colReportObjects maps each report ID, as text, to its object name. Without one the two
        // fixed names are offered and the collection stays empty, so code that looks up an object
        // name must allow for finding none.
        if (m_context.qzv && m_context.qzv->ActiveConnection().IsOpen()) {
            // The whole catalogue in its order, of which the two this screen runs.
            CReports reports;
            reports.SetoQZV(m_context.qzv);
            reports.GetReports(QString(), false);
            for (const CReport &report : reports) {
                if (!catalogueNames.contains(report.Name(), Qt::CaseInsensitive))
                    continue;
                m_cboReport->addItem(report.Name());
                m_colReportObjects.Add(report.ObjectName(), QString::number(report.ReportID()));
            }
        } else {
            m_cboReport->addItems(names);
        }
    } catch (const CorbaltError &e) {
        showError(e);
        return;
    }
    // Nothing is chosen until the clerk chooses: the run asks for each.
    m_cboReport->setCurrentIndex(-1);
    // Emptied after the report choice was reset, because that reset may run cboReport_Click; in
    // this order both boxes end up empty whatever the handler put in them.
    m_cboReportOptions->clear();
    m_cboReportOutput->clear();
    // The workbook is written by the program itself: it is always offered.
    m_cboReportOutput->addItems({QStringLiteral("Excel"), QStringLiteral("Text")});
    m_cboReportOutput->setCurrentIndex(-1);
}

// ---- small helpers ----

bool frmPlayerPayouts::allowed(const QString &functions) const
{
    // The check is optional: when the context brings none, every function is allowed. Otherwise
    // its answer decides.
    return !m_context.permissions || m_context.permissions(functions);
}

void frmPlayerPayouts::accessDenied(const QString &extraText) const
{
    // A display supplied by the context takes precedence, and the message below is only the
    // fallback. Either way extraText is passed on, so callers can add a reason of their own.
    if (m_context.showAccessDenied) {
        m_context.showAccessDenied(extraText);
        return;
    }
    Prompts().Show(QStringLiteral("You do not have the necessary permissions to perform this function. ") + extraText +
                       kCrLf + kCrLf + QStringLiteral("Please contact the sportsbook manager for assistance."),
                   MsgBox::Critical, QStringLiteral("Access Denied"));
}

void frmPlayerPayouts::showError(const CorbaltError &e) const
{
    ShowError(e);
}

QString frmPlayerPayouts::PanelText(const QString &key) const
{
    return m_stbStatus->Text(key);
}

bool frmPlayerPayouts::PanelVisible(const QString &key) const
{
    return m_stbStatus->PanelVisible(key);
}

} // namespace Corbalt::Players
