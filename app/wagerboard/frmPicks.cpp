#include "app/wagerboard/frmPicks.h"

#include "app/screenkit/BoardScreen.h"
#include "app/screenkit/Icons.h"
#include "app/screenkit/KeyedStatusBar.h"
#include "app/screenkit/RecordScreen.h"
#include "app/screenkit/ScreenControls.h"
#include "app/screenkit/WindowKeys.h"
#include "app/screenkit/WindowPlacement.h"
#include "app/screenkit/WindowSize.h"
#include "app/wagerboard/BoardLayout.h"
#include "app/wagerboard/BoardPages.h"
#include "app/wagerboard/PicksCommandsStandIn.h"
#include "app/wagerboard/PicksSettings.h"
#include "app/wagerboard/RowPricing.h"
#include "business/accounts/CCustomBets.h"
#include "business/datacore/CAppConfig.h"
#include "business/datacore/WriteGuard.h"
#include "common/Clock.h"
#include "common/Conversion.h"
#include "common/CorbaltError.h"
#include "common/RuntimeErrors.h"
#include "common/Variant.h"
#include "common/widgets/Twips.h"
#include "controls/hyperlink/HyperlinkLabel.h"
#include "controls/lookup/Lookup.h"
#include "controls/winscroll/WinScroll.h"
#include "platform/pickcontrols/XBLinesPick.h"
#include "platform/pickcontrols/XBOddsPick.h"
#include "platform/pickcontrols/XBWagrex.h"

#include <QAction>
#include <QApplication>
#include <algorithm>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QToolBar>
#include <QToolButton>
#include <QWheelEvent>
#include <QScrollBar>
#include <QShowEvent>

#include <utility>
#include <QVBoxLayout>

namespace Corbalt::WagerBoard {

namespace {

// These positions and heights are in twips, and pass through placeTwips or PlaceColumnHeader on
// their way to the screen.
constexpr int kHeaderTop = 300;
constexpr int kHeaderHeight = 300;
constexpr int kMessageHeight = 375;
constexpr int kLinkHeight = 300;
constexpr int kFrameLeft = 60;
constexpr int kCalculatorHelp = 1830; // the help topic of the bet calculator

QString arrayName(const char *name, int index)
{
    return ScreenKit::ControlArrayName(name, index);
}

QLabel *headerBox(const QString &name, const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setAlignment(Qt::AlignCenter);
    label->setFrameShape(QFrame::Panel);
    label->setFrameShadow(QFrame::Sunken);
    label->setAutoFillBackground(true);
    return label;
}

} // namespace

frmPicks::frmPicks(PicksContext context, QWidget *parent)
    : QWidget(parent)
    , m_context(std::move(context))
    , m_standIn(std::make_unique<PicksCommandsStandIn>(*this, m_state))
    , m_controller(m_state, *this, *m_standIn)
{
    setObjectName(QStringLiteral("frmPicks"));
    setWindowTitle(QStringLiteral("Picks & Wagers"));
    setWindowIcon(ScreenKit::Icon(QStringLiteral("wagers")));

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    m_tlbSearch = ScreenKit::ScreenToolBar(this, true);
    addTool(QStringLiteral("New"), QStringLiteral("New"), QStringLiteral("new"), QStringLiteral("New wager (Ctrl+N)"));
    QToolButton *copy = addTool(QStringLiteral("Copy"), QStringLiteral("Copy"), QStringLiteral("wagers"),
                                QStringLiteral("Copy this player's wager (Ctrl+C)"));
    addTool(QStringLiteral("Delete"), QStringLiteral("Delete"), QStringLiteral("delete"), QStringLiteral("Delete wager (Ctrl+D)"));
    addTool(QStringLiteral("Find"), QStringLiteral("Search"), QStringLiteral("reports"), QStringLiteral("Search for existing wagers"));
    addTool(QStringLiteral("FindTeam"), QStringLiteral("Find"), QStringLiteral("sports"), QStringLiteral("Find a team (Ctrl+F)"));
    addTool(QStringLiteral("Save"), QStringLiteral("Save"), QStringLiteral("save"), QStringLiteral("Save wager (Ctrl+S)"));
    addTool(QStringLiteral("Undo"), QStringLiteral("Undo"), QStringLiteral("undo"), QStringLiteral("Undo changes (Ctrl+Z)"));
    addTool(QStringLiteral("Order"), QStringLiteral("Order"), QStringLiteral("schedule"), QStringLiteral("Order If Bet (Ctrl+O)"));
    addTool(QStringLiteral("Review"), QStringLiteral("Review"), QStringLiteral("information"), QStringLiteral("Review Wager (Ctrl+R)"))
        ->setAccessibleDescription(QStringLiteral("Review Wager"));
    addTool(QStringLiteral("Print"), QStringLiteral("Print"), QStringLiteral("print"), QStringLiteral("Print wager (Ctrl+P)"));
    addTool(QStringLiteral("LinesOdds"), QStringLiteral("Lines"), QStringLiteral("lines"), QStringLiteral("View lines/odds screen (Ctrl+L)"));
    addTool(QStringLiteral("About"), QStringLiteral("About"), QStringLiteral("about"), QStringLiteral("About Corbalt"));
    addTool(QStringLiteral("Help"), QStringLiteral("Help"), QStringLiteral("help"), QStringLiteral("Help (Ctrl+H)"));
    addTool(QStringLiteral("Exit"), QStringLiteral("Exit"), QStringLiteral("exit"), QStringLiteral("Exit (Ctrl+Q)"));
    // The Copy button's menu: the header alone, or the header with the picks.
    auto *copyMenu = new QMenu(copy);
    copyMenu->setObjectName(QStringLiteral("mnuCopy"));
    // The doubled ampersand shows as one; a single one would mark the next letter as the entry's
    // shortcut key.
    for (const auto &[key, text] : {std::pair{"CopyMain", "Copy Main Wager Info Only"}, std::pair{"CopyAll", "Copy Wager Info && Picks"}}) {
        QAction *entry = copyMenu->addAction(QLatin1String(text));
        entry->setObjectName(QLatin1String(key));
        connect(entry, &QAction::triggered, this, [this, key = QString::fromLatin1(key)] {
            m_controller.Commands().tlbSearch_ButtonMenuClick(key);
        });
    }
    connect(copyMenu, &QMenu::aboutToShow, this, [this] { m_controller.Commands().tlbSearch_ButtonDropDown(); });
    copy->setMenu(copyMenu);
    // The body of the button still sends its own click, which copies by the "Copy" key; only the
    // arrow beside it opens the menu.
    copy->setPopupMode(QToolButton::MenuButtonPopup);
    layout->addWidget(m_tlbSearch);

    m_Line1[0] = ScreenKit::SeparatorLine(this, arrayName("Line1", 0));
    layout->addWidget(m_Line1[0]);
    auto *header = new QWidget(this);
    layout->addWidget(header);
    m_linSeperator = ScreenKit::SeparatorLine(this, QStringLiteral("linSeperator"));
    layout->addWidget(m_linSeperator);
    m_boardHost = new QWidget(this);
    m_boardHost->setObjectName(QStringLiteral("boardHost"));
    // The stretch of 1 gives the board area the spare height, while the toolbar, header, lines and
    // status bar keep the height they ask for.
    layout->addWidget(m_boardHost, 1);
    m_Line1[1] = ScreenKit::SeparatorLine(this, arrayName("Line1", 1));
    layout->addWidget(m_Line1[1]);
    m_stbStatus = new ScreenKit::KeyedStatusBar(this);
    m_stbStatus->setObjectName(QStringLiteral("stbStatus"));
    m_stbStatus->AddPanel(QStringLiteral("Prompt"), QString(), {.spring = true});
    m_stbStatus->AddPanel(QStringLiteral("TestMode"), QString(), {.visible = false});
    m_stbStatus->AddPanel(QStringLiteral("WagerDate"), QString(), {.widthTwips = 2400, .visible = false});
    m_stbStatus->AddPanel(QStringLiteral("WagerResult"), QString(), {.widthTwips = 1400, .visible = false});
    m_stbStatus->AddPanel(QStringLiteral("GameCount"), QString(), {.widthTwips = 1400, .visible = false});
    m_stbStatus->AddPanel(QStringLiteral("Date"), ScreenKit::StatusDateText(Clock::Now().date()), {.centred = true});
    layout->addWidget(m_stbStatus);

    buildHeader(header);
    buildBoards();

    // Step 1 of the loading: the business objects.
    m_oWager = std::make_unique<CWagers>();
    m_oPlayer = std::make_unique<CPlayer>();
    m_oLinesOdds = std::make_unique<CLinesOdds>();
    m_oSeason = std::make_unique<CSeason>();
    m_oSchedules = std::make_unique<CSchedules>();
    m_oManager = std::make_unique<CManager>();
    m_lookups = std::make_unique<CCorbalt>();
    // Commands() is asked when the signal arrives, not now, so the call reaches whichever command
    // half is set at that moment. The other connections to the command half work the same way.
    connect(m_oWager.get(), &CWagers::RecordChanged, this, [this] { m_controller.Commands().oWager_RecordChanged(); });

    // The controller gets look-ups instead of the rows themselves, because rows are added as pages
    // need them. Both look-ups give null for a row that does not exist.
    m_controller.SetRows([this](int index) -> Platform::ILinesPickRow * { return LinesPick(index); },
                         [this](int index) -> Platform::IOddsPickRow * { return OddsPick(index); });
    m_txtWager->SetPayoutFunction({}); // the command half prices the wager (SetComputePayout)
    // Has to follow buildHeader and buildBoards: it walks the child widgets that exist at this
    // point.
    watchKeys();
    ScreenKit::SizeFromLayout(*this, QSize(kDesignWidth, kDesignHeight));
    if (m_context.makeCommands) {
        m_commands = m_context.makeCommands(*this);
        SetCommands(m_commands.get());
    }
}

frmPicks::~frmPicks()
{
    // The command half goes first; nothing may reach it while the widgets go.
    SetCommands(nullptr);
    m_commands.reset();
}

void frmPicks::SetCommands(IPicksCommands *commands)
{
    m_controller.SetCommands(commands ? *commands : static_cast<IPicksCommands &>(*m_standIn));
}

// Creates one toolbar button and files it under its key twice: the button itself in m_tools, for
// enabling, and its toolbar action in m_toolActions, for showing and hiding. The key is also what
// the command half receives on a click, so changing a key here means changing it there.
QToolButton *frmPicks::addTool(const QString &key, const QString &caption, const QString &icon, const QString &tip)
{
    QToolButton *button = ScreenKit::AddToolButton(m_tlbSearch, key, caption, icon, tip);
    // Read straight after the button is added, while its action is still the last on the toolbar.
    QAction *action = m_tlbSearch->actions().constLast(); // the button's place on the toolbar
    action->setObjectName(QStringLiteral("tlbAction") + key);
    m_tools.insert(key, button);
    m_toolActions.insert(key, action);
    connect(button, &QToolButton::clicked, this, [this, key] { m_controller.Commands().tlbSearch_ButtonClick(key); });
    return button;
}

// Lays the header out on a grid whose columns 0 to 11 hold the boxes and whose column 12 takes the
// spare width. The signals are connected near the end, after the first values are set, so that
// setting up the boxes runs none of the handlers.
void frmPicks::buildHeader(QWidget *header)
{
    auto *grid = new QGridLayout(header);
    grid->setContentsMargins(8, 6, 8, 6);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(4);

    const auto label = [header](const char *name, const QString &text) {
        auto *l = new QLabel(text, header);
        l->setObjectName(QLatin1String(name));
        return l;
    };
    // Row 0: the player and his figures, the wager's number.
    auto *lblPlayer = label("lblPlayer", QStringLiteral("Player:"));
    m_luPlayer = new Controls::Lookup(header);
    m_luPlayer->setObjectName(QStringLiteral("luPlayer"));
    m_luPlayer->SetLookupTable(QStringLiteral("Player"));
    m_luPlayer->SetLookupField(QStringLiteral("Alias"));
    m_luPlayer->SetLookupIDField(QStringLiteral("PlayerID"));
    m_luPlayer->SetLookupResultListFields(QStringLiteral("Alias,FirstName AS [First Name],LastName AS [Last Name]"));
    m_luPlayer->SetFilterBar(true);
    // Active players only, the filter a new wager restores.
    m_luPlayer->SetLookupIDFieldFK(QStringLiteral("Active"));
    m_luPlayer->SetLookupIDFieldFKValue(1);
    m_luPlayer->SetDataField(QStringLiteral("PlayerID"));
    lblPlayer->setBuddy(m_luPlayer);
    m_hlPlayer = new Controls::HyperlinkLabel(header);
    m_hlPlayer->setObjectName(QStringLiteral("hlPlayer"));
    m_hlPlayer->SetCaption(QStringLiteral("View Player Balance"));
    m_hlPlayer->setToolTip(QStringLiteral("View Player Balance"));
    m_lblBalance = label("lblBalance", QStringLiteral("Balance:"));
    m_lblWagerLimt = label("lblWagerLimt", QStringLiteral("Wager Limit:"));
    m_lblAvailCredit = label("lblAvailCredit", QStringLiteral("Avail Credit:"));
    m_panWagerID = label("panWagerID", QStringLiteral("Wager ID"));
    m_panWagerID->setFrameShape(QFrame::Panel);
    m_panWagerID->setFrameShadow(QFrame::Sunken);
    m_panWagerID->setAlignment(Qt::AlignCenter);
    m_panWagerID->setMinimumWidth(Widgets::TwipsToPixelsX(1400, this));
    // The Tag holds the wager's number, and WagerNumber reads it from there; an empty Tag counts
    // as number 0.
    m_panWagerID->setProperty("Tag", QString());
    grid->addWidget(lblPlayer, 0, 0);
    grid->addWidget(m_luPlayer, 0, 1, 1, 2);
    grid->addWidget(m_hlPlayer, 0, 3, 1, 2);
    grid->addWidget(m_lblBalance, 0, 5, 1, 2);
    grid->addWidget(m_lblWagerLimt, 0, 7, 1, 2);
    grid->addWidget(m_lblAvailCredit, 0, 9, 1, 2);
    grid->addWidget(m_panWagerID, 0, 11);

    // Row 1: the game choice, its date or week, the period and the wager type.
    auto *Label1 = label("Label1", QStringLiteral("Season:"));
    m_cboData[0] = new QComboBox(header);
    m_cboData[0]->setObjectName(arrayName("cboData", 0));
    m_cboData[0]->setMinimumContentsLength(18);
    Label1->setBuddy(m_cboData[0]);
    auto *lblGameDate = label("lblGameDate", QStringLiteral("Game Date:"));
    m_lblGameDate = lblGameDate;
    m_cboData[1] = new QComboBox(header);
    m_cboData[1]->setObjectName(arrayName("cboData", 1));
    m_cboData[1]->setMinimumContentsLength(16);
    lblGameDate->setBuddy(m_cboData[1]);
    m_cmdGameDate = new QPushButton(QStringLiteral("..."), header);
    m_cmdGameDate->setObjectName(QStringLiteral("cmdGameDate"));
    m_cmdGameDate->setToolTip(QStringLiteral("Choose the game date on a calendar"));
    m_cmdGameDate->setFixedWidth(Widgets::TwipsToPixelsX(450, this));
    auto *lblPeriod = label("lblPeriod", QStringLiteral("Period:"));
    m_cboPeriod = new QComboBox(header);
    m_cboPeriod->setObjectName(QStringLiteral("cboPeriod"));
    m_cboPeriod->setMinimumContentsLength(10);
    lblPeriod->setBuddy(m_cboPeriod);
    auto *Label4 = label("Label4", QStringLiteral("Bet Type:"));
    m_cboCustomBet = new QComboBox(header);
    m_cboCustomBet->setObjectName(QStringLiteral("cboCustomBet"));
    m_cboCustomBet->setMinimumContentsLength(14);
    Label4->setBuddy(m_cboCustomBet);
    grid->addWidget(Label1, 1, 0);
    grid->addWidget(m_cboData[0], 1, 1, 1, 2);
    grid->addWidget(lblGameDate, 1, 3);
    grid->addWidget(m_cboData[1], 1, 4, 1, 2);
    grid->addWidget(m_cmdGameDate, 1, 6);
    grid->addWidget(lblPeriod, 1, 7);
    grid->addWidget(m_cboPeriod, 1, 8);
    grid->addWidget(Label4, 1, 9);
    grid->addWidget(m_cboCustomBet, 1, 10, 1, 2);

    // Row 2: the amounts.
    auto *lblWager = label("lblWager", QStringLiteral("Wager:"));
    auto *lblWagerDollar = label("lblWagerDollar", QStringLiteral("$"));
    m_lblWagerDollar = lblWagerDollar;
    m_txtWager = new Platform::XBWagrex(header);
    m_txtWager->setObjectName(QStringLiteral("txtWager"));
    m_txtWager->setMinimumWidth(Widgets::TwipsToPixelsX(1700, this));
    lblWager->setBuddy(m_txtWager);
    m_txtOrigWagerAmt = new QLineEdit(header);
    m_txtOrigWagerAmt->setObjectName(QStringLiteral("txtOrigWagerAmt"));
    m_txtOrigWagerAmt->setToolTip(QStringLiteral("Original wager amount"));
    m_txtOrigWagerAmt->setAlignment(Qt::AlignRight);
    auto *lblEqual = label("lblEqual", QStringLiteral("="));
    auto *lblPayout = label("lblPayout", QStringLiteral("Payout:"));
    auto *lblPayoutDollar = label("lblPayoutDollar", QStringLiteral("$"));
    m_lblEqual = lblEqual;
    m_lblPayout = lblPayout;
    m_lblPayoutDollar = lblPayoutDollar;
    // The payout and its preview share one place; the command half shows the one that applies.
    auto *payouts = new QWidget(header);
    payouts->setObjectName(QStringLiteral("payoutBoxes"));
    m_payoutBoxes = payouts;
    auto *stack = new QGridLayout(payouts);
    stack->setContentsMargins(0, 0, 0, 0);
    m_txtPayout = new QLineEdit(payouts);
    m_txtPayout->setObjectName(QStringLiteral("txtPayout"));
    m_txtComputePayout = new QLineEdit(payouts);
    m_txtComputePayout->setObjectName(QStringLiteral("txtComputePayout"));
    // Both boxes go into cell 0,0 and so lie on top of each other. Click focus keeps them out of
    // the Tab order while their text can still be selected and copied.
    for (QLineEdit *box : {m_txtPayout, m_txtComputePayout}) {
        box->setAlignment(Qt::AlignRight);
        box->setReadOnly(true);
        box->setFocusPolicy(Qt::ClickFocus);
        stack->addWidget(box, 0, 0);
    }
    m_txtPayout->hide();
    lblPayout->setBuddy(m_txtComputePayout);
    m_txtTotalPaid = new QLineEdit(header);
    m_txtTotalPaid->setObjectName(QStringLiteral("txtTotalPaid"));
    m_txtTotalPaid->setToolTip(QStringLiteral("Total payout"));
    m_txtTotalPaid->setAlignment(Qt::AlignRight);
    m_txtTotalPaid->setReadOnly(true);
    m_txtTotalPaid->setFocusPolicy(Qt::ClickFocus);
    m_txtTotalPaid->hide(); // shown by the payout labels for a wager with a total
    m_lblResult = label("lblResult", QString());
    m_cmdResult = new QPushButton(QStringLiteral("Result"), header);
    m_cmdResult->setObjectName(QStringLiteral("cmdResult"));
    m_cmdResult->setToolTip(QStringLiteral("View wager results"));
    m_cmdResult->hide(); // placed and shown for a wager with a result
    auto *amounts = new QHBoxLayout;
    // The amounts sit in a row layout of their own across nine grid columns, so that their widths
    // do not follow the boxes above them.
    m_amountsRow = amounts;
    amounts->setSpacing(4);
    amounts->addWidget(lblWager);
    amounts->addWidget(lblWagerDollar);
    amounts->addWidget(m_txtWager);
    amounts->addWidget(m_txtOrigWagerAmt);
    amounts->addWidget(lblEqual);
    amounts->addWidget(lblPayout);
    amounts->addWidget(lblPayoutDollar);
    amounts->addWidget(payouts);
    amounts->addWidget(m_txtTotalPaid);
    amounts->addWidget(m_lblResult);
    amounts->addWidget(m_cmdResult);
    amounts->addStretch(1);
    grid->addLayout(amounts, 2, 0, 1, 9);

    // The board filters of the screen: active or all games, and copying after a save.
    auto *Frame1 = new QGroupBox(QStringLiteral("Display"), header);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    auto *display = new QHBoxLayout(Frame1);
    display->setContentsMargins(6, 2, 6, 2);
    m_optDisplay[0] = new QRadioButton(QStringLiteral("Active Games"), Frame1);
    m_optDisplay[0]->setToolTip(QStringLiteral("Display only active games"));
    m_optDisplay[1] = new QRadioButton(QStringLiteral("All Games"), Frame1);
    m_optDisplay[1]->setToolTip(QStringLiteral("Display all games"));
    for (int i = 0; i < 2; ++i) {
        m_optDisplay[i]->setObjectName(arrayName("optDisplay", i));
        display->addWidget(m_optDisplay[i]);
    }
    m_optDisplay[0]->setChecked(true);
    m_chkAutoCopy = new QCheckBox(QStringLiteral("Auto Copy"), header);
    m_chkAutoCopy->setObjectName(QStringLiteral("chkAutoCopy"));
    m_chkAutoCopy->setToolTip(QStringLiteral("Automatically copy wagers when saving"));
    grid->addWidget(Frame1, 2, 9, 1, 2);
    grid->addWidget(m_chkAutoCopy, 2, 11);
    grid->setColumnStretch(12, 1);

    // One layout for every state of the screen, so that no box moves between a new and a saved
    // wager: a box shown for some wagers only keeps its place while hidden, and the texts that
    // change with the player or the wager have room for their long forms.
    QList<QWidget *> placed = header->findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
    placed << m_txtWager->findChild<QToolButton *>(QStringLiteral("Calculate")); // hidden for an owed amount
    // findChild gives null when the wager box has no button of that name; the null must go before
    // the loop calls into the widgets.
    placed.removeAll(nullptr);
    for (QWidget *widget : std::as_const(placed)) {
        QSizePolicy policy = widget->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        widget->setSizePolicy(policy);
    }
    // Sets a label's minimum width to its widest expected text plus margin and frame on both
    // sides, and never lowers a minimum already set. A text 60 pixels wide in a label with no
    // margin and a frame of 1 needs 62 pixels.
    const auto roomFor = [](QLabel *label, const QStringList &texts) {
        int widest = 0;
        for (const QString &text : texts)
            widest = std::max(widest, label->fontMetrics().horizontalAdvance(text));
        label->setMinimumWidth(std::max(label->minimumWidth(), widest + 2 * (label->margin() + label->frameWidth())));
    };
    roomFor(m_lblBalance, {QStringLiteral("Balance: To Receive $999,999.99"), QStringLiteral("Balance: Owes $999,999.99")});
    roomFor(m_lblWagerLimt, {QStringLiteral("Wager Limit: $999,999.99"), QStringLiteral("Wager Limit: Unlimited")});
    roomFor(m_lblAvailCredit, {QStringLiteral("Avail Credit: $999,999.99")});
    // The lists take the width of their longest usual entry, not of the entries a choice brings.
    const std::pair<QComboBox *, int> lists[] = {{m_cboData[0], 18}, {m_cboData[1], 18}, {m_cboPeriod, 10},
                                                 {m_cboCustomBet, 24}};
    for (const auto &[list, characters] : lists) {
        // These lengths replace the ones given when the lists were made: the date list goes from
        // 16 to 18 characters and the bet type list from 14 to 24.
        list->setMinimumContentsLength(characters);
        list->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    }
    // The wager's number under its caption: two lines, for a new wager too.
    m_panWagerID->setMinimumHeight(2 * m_panWagerID->fontMetrics().lineSpacing() + 2 * m_panWagerID->frameWidth());
    roomFor(m_panWagerID, {QStringLiteral("Wager ID"), QStringLiteral("99999999")});
    roomFor(m_lblPayout, {QStringLiteral("Payout:"), QStringLiteral("Owes:")});
    roomFor(m_lblGameDate, {QStringLiteral("Game Date:"), QStringLiteral("Event Date:"), QStringLiteral("Week:")});
    roomFor(m_lblResult, {QStringLiteral("Player Won"), QStringLiteral("Player Lost"), QStringLiteral("No Action"),
                          QStringLiteral("Pending")});

    // The calendar opens over the screen under the date list; hidden except while choosing.
    // One month in a popup: a click elsewhere closes it, as leaving the calendar hides it.
    m_mvGameDate = new QCalendarWidget(this);
    m_mvGameDate->setObjectName(QStringLiteral("mvGameDate"));
    m_mvGameDate->setWindowFlags(Qt::Popup);
    m_mvGameDate->setGridVisible(true);
    m_mvGameDate->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    m_mvGameDate->hide();
    connect(m_cmdGameDate, &QPushButton::clicked, this, [this] { cmdGameDate_Click(); });
    // Two signals lead to one handler, so a date can be taken with the mouse or with Enter.
    connect(m_mvGameDate, &QCalendarWidget::clicked, this, &frmPicks::mvGameDate_DateClick);
    connect(m_mvGameDate, &QCalendarWidget::activated, this, &frmPicks::mvGameDate_DateClick);
    // The clerk's clicks only: a box or option set back in code reloads nothing.
    connect(m_optDisplay[0], &QRadioButton::clicked, this, [this] { optDisplay_Click(0); });
    connect(m_optDisplay[1], &QRadioButton::clicked, this, [this] { optDisplay_Click(1); });

    // A choice made in code runs the handlers as the clerk's does; bLoading keeps them out.
    connect(m_cboData[0], &QComboBox::currentIndexChanged, this, [this] { cboData_Click(0); });
    connect(m_cboData[1], &QComboBox::currentIndexChanged, this, [this] { cboData_Click(1); });
    connect(m_cboPeriod, &QComboBox::currentIndexChanged, this, [this] { cboPeriod_Click(); });
    connect(m_cboCustomBet, &QComboBox::currentIndexChanged, this, [this] { cboCustomBet_Click(); });
    connect(m_txtWager, &Platform::XBWagrex::Validate, this, [this](short &) { txtWager_Validate(); });
    connect(m_txtWager, &Platform::XBWagrex::BeforeCalculate, this, &frmPicks::txtWager_BeforeCalculate);
    connect(m_txtWager, &Platform::XBWagrex::AmountCalculated, this, &frmPicks::txtWager_AmountCalculated);
    // The payout box follows the amount as it is typed.
    connect(m_txtWager->Editor(), &QLineEdit::textEdited, this, [this] {
        if (!Loading())
            PreviewPayoutFor(m_txtWager->Value());
    });
    connect(m_cmdResult, &QPushButton::clicked, this, [this] { m_controller.Commands().cmdResult_Click(); });
    connect(m_txtWager, &Platform::XBWagrex::HelpRequest, this, [this] { ShowHelp(kCalculatorHelp); });
    connect(m_hlPlayer, &Controls::HyperlinkLabel::Click, this,
            [this](const QString &, bool &) { m_controller.Commands().hlPlayer_Click(); });

    // Each call ties one box to the next, and the second box of a call is the first of the
    // following one; a box added to the header has to be put into this chain at its place.
    setTabOrder(m_luPlayer, m_cboData[0]);
    setTabOrder(m_cboData[0], m_cboData[1]);
    setTabOrder(m_cboData[1], m_cmdGameDate);
    setTabOrder(m_cmdGameDate, m_cboPeriod);
    setTabOrder(m_cboPeriod, m_cboCustomBet);
    setTabOrder(m_cboCustomBet, m_txtWager);
    setTabOrder(m_txtWager, m_txtOrigWagerAmt);
    setTabOrder(m_txtOrigWagerAmt, m_optDisplay[0]);
    setTabOrder(m_optDisplay[0], m_optDisplay[1]);
    setTabOrder(m_optDisplay[1], m_chkAutoCopy);
}

// Converts both edges and subtracts, instead of converting the width and height, so that
// neighbours meet without gaps. At 15 twips to the pixel a row of 850 twips is 56 2/3 pixels high:
// 35 heights rounded to 57 would end at 1995 pixels, while the true edge at 29750 twips lies near
// 1983. The sums are made as double so that they cannot overflow an int.
void frmPicks::placeTwips(QWidget *widget, int left, int top, int width, int height) const
{
    const int x = Widgets::TwipsToPixelsX(left, this);
    const int y = Widgets::TwipsToPixelsY(top, this);
    widget->setGeometry(x, y, Widgets::TwipsToPixelsX(double(left) + width, this) - x,
                        Widgets::TwipsToPixelsY(double(top) + height, this) - y);
}

// Builds one board, and i is its index in the paired arrays: 0 for lines, 1 for odds, the same
// values iBoard takes while a board is shown. The picture (picInner) sits inside a window
// (picOutter) that clips it, and scrolling moves the picture.
QGroupBox *frmPicks::buildBoard(int i)
{
    auto *frame = new QGroupBox(QStringLiteral("Picks"), m_boardHost);
    frame->setObjectName(i == 0 ? QStringLiteral("fraLines") : QStringLiteral("fraOdds"));
    m_fra[i] = frame;
    if (i == 0) {
        m_Text41 = headerBox(QStringLiteral("Text41"), QStringLiteral("Game Time"), frame);
        m_Text42 = headerBox(QStringLiteral("Text42"), QStringLiteral("Teams"), frame);
        m_lblMoneyHeader = headerBox(QStringLiteral("lblMoneyHeader"), QStringLiteral("Money Line"), frame);
        m_lblLinesHeader = headerBox(QStringLiteral("lblLinesHeader"), QStringLiteral("Spread (Vig)"), frame);
        m_lblOUHeader = headerBox(QStringLiteral("lblOUHeader"), QStringLiteral("Over/Under (Vig)"), frame);
        // The Tags keep the headers' normal widths in twips. SetColumnHeaders reads them back, so
        // they must stay equal to the widths placed below.
        m_lblMoneyHeader->setProperty("Tag", QStringLiteral("1185"));
        m_lblLinesHeader->setProperty("Tag", QStringLiteral("2205"));
        m_lblOUHeader->setProperty("Tag", QStringLiteral("2685"));
        // Neighbouring headers overlap by 45 twips so that their borders fall together: the first
        // ends at 120 + 1365 = 1485 and the second starts at 1440.
        ScreenKit::PlaceColumnHeader(m_Text41, this, 120, kHeaderTop, 1365, kHeaderHeight);
        ScreenKit::PlaceColumnHeader(m_Text42, this, 1440, kHeaderTop, 3405, kHeaderHeight);
        ScreenKit::PlaceColumnHeader(m_lblMoneyHeader, this, 4800, kHeaderTop, 1185, kHeaderHeight);
        ScreenKit::PlaceColumnHeader(m_lblLinesHeader, this, 5940, kHeaderTop, 2205, kHeaderHeight);
        ScreenKit::PlaceColumnHeader(m_lblOUHeader, this, 8100, kHeaderTop, 2685, kHeaderHeight);
    } else {
        m_lblOddsGameDateHeader = headerBox(QStringLiteral("lblOddsGameDateHeader"), QStringLiteral("Event Date"), frame);
        m_lblOddsTeamsHeader = headerBox(QStringLiteral("lblOddsTeamsHeader"), QStringLiteral("Proposition"), frame);
        m_lblOddsHeader = headerBox(QStringLiteral("lblOddsHeader"), QStringLiteral("Odds"), frame);
        ScreenKit::PlaceColumnHeader(m_lblOddsGameDateHeader, this, 120, kHeaderTop, 1110, kHeaderHeight);
        ScreenKit::PlaceColumnHeader(m_lblOddsTeamsHeader, this, 1200, kHeaderTop, 2850, kHeaderHeight);
        ScreenKit::PlaceColumnHeader(m_lblOddsHeader, this, 3975, kHeaderTop, 1170, kHeaderHeight);
    }

    m_picOutter[i] = new QFrame(frame);
    m_picOutter[i]->setObjectName(arrayName("picOutter", i));
    m_picOutter[i]->setFrameShape(QFrame::NoFrame);
    m_picInner[i] = new QWidget(m_picOutter[i]);
    m_picInner[i]->setObjectName(arrayName("picInner", i));
    m_picInner[i]->setFocusPolicy(Qt::StrongFocus); // activation gives it the focus
    // Row 1 is made at once, so a first row is there before a page has loaded; the page loads add
    // the others.
    if (i == 0)
        newLinesRow(1);
    else
        newOddsRow(1);
    // The wheel turns the shown board's rows; a click on the frame closes the calendar.
    m_picInner[i]->installEventFilter(this);
    frame->installEventFilter(this);

    const auto message = [frame, i](const char *name, const QString &text) {
        return ScreenKit::NoticeLabel(frame, arrayName(name, i), text);
    };
    m_lblLoadingLines[i] = message("lblLoadingLines", i == 0 ? QStringLiteral("Loading Lines...") : QStringLiteral("Loading Odds..."));
    m_lblNoLines[i] = message("lblNoLines", i == 0 ? QStringLiteral("Lines Have Not Been Set") : QStringLiteral("Odds Have Not Been Set"));
    m_lblNoSchedule[i] = message("lblNoSchedule", QStringLiteral("No Schedule Available"));

    const ScreenKit::PagingLine paging = ScreenKit::MakePagingLine(
        frame, i, [this, i] { hlPrev_Click(i); }, [this, i] { hlNext_Click(i); });
    m_hlPrev[i] = paging.hlPrev;
    m_hlNext[i] = paging.hlNext;
    m_lblPrev[i] = paging.lblPrev;
    m_lblNext[i] = paging.lblNext;
    m_lblPage[i] = paging.lblPage;
    if (i == 0) {
        m_chkTodaysGames = new QCheckBox(QStringLiteral("Only Show Todays Games"), frame);
        m_chkTodaysGames->setObjectName(QStringLiteral("chkTodaysGames"));
        m_chkShow1HGames = new QCheckBox(QStringLiteral("Show 1H Games"), frame);
        m_chkShow1HGames->setObjectName(QStringLiteral("chkShow1HGames"));
        // clicked tells of the clerk's own clicks, so the state LoadPicksSettings sets from the
        // settings does not run the handler.
        connect(m_chkTodaysGames, &QCheckBox::clicked, this, [this] { chkTodaysGames_Click(); });
        connect(m_chkShow1HGames, &QCheckBox::clicked, this, [this] { chkShow1HGames_Click(); });
    }
    return frame;
}

// Both boards and the scroll bar have to exist before the geometry is applied, because
// applyBoardGeometry ends by placing the scroll bar.
void frmPicks::buildBoards()
{
    buildBoard(0);
    buildBoard(1);
    m_fra[1]->hide(); // the lines board stands until a choice shows the odds board

    m_scrollHost = new QWidget(m_boardHost);
    m_scrollHost->setObjectName(QStringLiteral("vsrScrollHost"));
    m_vsrScroll = new Controls::WinScroll(m_scrollHost, Controls::esbcVertical);
    m_vsrScroll->setObjectName(QStringLiteral("vsrScroll"));
    m_vsrScroll->setFocusPolicy(Qt::NoFocus); // the keys and the wheel stay with the board
    m_vsrScroll->scrollBar()->setFocusPolicy(Qt::NoFocus);
    connect(m_vsrScroll, &Controls::WinScroll::Change, this, &frmPicks::vsrScroll_Change);
    connect(m_vsrScroll, &Controls::WinScroll::Scroll, this, &frmPicks::vsrScroll_Scroll);
    m_boardHost->setMinimumSize(Widgets::TwipsToPixelsX(11400, this), Widgets::TwipsToPixelsY(2600, this));
    for (int i = 0; i < 2; ++i)
        applyBoardGeometry(i);
}

// Turns the board's stored twips into widget positions. Other methods change the members (widths,
// heights, tops) and then call this, so a change to a member shows only after the call. Rows are
// placed from their 1-based index: at a height of 850, row 3 of the lines board starts at 2 x 850
// = 1700.
void frmPicks::applyBoardGeometry(int i)
{
    placeTwips(m_fra[i], kFrameLeft, 0, m_frameWidth[i], m_frameHeight[i]);
    placeTwips(m_picOutter[i], m_outerLeft, m_outerTop, m_outerWidth[i], m_outerHeight[i]);
    placeInner(i);
    const int rowHeight = i == 0 ? m_state.iLinesRowHeight : m_state.iOddsRowHeight;
    if (i == 0) {
        for (Platform::XBLinesPick *row : std::as_const(m_linesRows))
            placeTwips(row, 0, (row->Index() - 1) * rowHeight, m_innerWidth[0], rowHeight);
    } else {
        for (Platform::XBOddsPick *row : std::as_const(m_oddsRows))
            placeTwips(row, 10, 10 + (row->Index() - 1) * rowHeight, m_innerWidth[1], rowHeight);
    }
    // The paging line under the board's window.
    const int linksTop = m_linksTop[i];
    // Each link shares its rectangle with a label, hlPrev with lblPrev and hlNext with lblNext;
    // ShowPageLinks shows them by the flags SetPageLinks stored. The page caption is 1800 wide and
    // starts 1900 left of the next link, which leaves a gap of 100.
    placeTwips(m_hlPrev[i], m_outerLeft, linksTop, 1000, kLinkHeight);
    placeTwips(m_lblPrev[i], m_outerLeft, linksTop, 1000, kLinkHeight);
    // The caption stands beside the next link, clear of the lines board's two filter boxes.
    placeTwips(m_lblPage[i], m_outerLeft + m_outerWidth[i] - 1000 - 1900, linksTop, 1800, kLinkHeight);
    placeTwips(m_hlNext[i], m_outerLeft + m_outerWidth[i] - 1000, linksTop, 1000, kLinkHeight);
    placeTwips(m_lblNext[i], m_outerLeft + m_outerWidth[i] - 1000, linksTop, 1000, kLinkHeight);
    if (i == 0) {
        placeTwips(m_chkTodaysGames, 1400, linksTop + 60, 2900, kLinkHeight);
        placeTwips(m_chkShow1HGames, 4500, linksTop + 60, 2200, kLinkHeight);
    }
    placeScrollBar();
}

// Kept apart from applyBoardGeometry so that scrolling moves the one picture widget and does not
// place every row again.
void frmPicks::placeInner(int i)
{
    // The odds board's picture sits 10 twips into its window's corner.
    const int innerLeft = i == 0 ? 0 : -10;
    const int innerTop = i == 0 ? m_innerTop[0] : m_innerTop[1] - 10;
    placeTwips(m_picInner[i], innerLeft, innerTop, m_innerWidth[i], m_innerHeight[i]);
}

// Makes a lines row, connects its signals and appends it to m_linesRows. LinesPick finds row n at
// place n - 1 of that list, so rows must be made in index order without gaps; the page load does
// so by asking for each index in turn.
Platform::XBLinesPick *frmPicks::newLinesRow(int index)
{
    auto *row = new Platform::XBLinesPick(index, m_picInner[0]);
    // A row made later takes the setting here; rows that exist when the settings are read get it
    // in LoadPicksSettings.
    row->SetApplyVig(m_state.bApplyVig);
    // m_standardVig is read when the row asks for a payout. Row 1 is made in the constructor,
    // before Form_Load has read the standard vig, and still prices with it afterwards.
    row->SetPayoutFunction([this](const Platform::ILinesPickRow &r, Platform::PickPart part, const QString &amount) {
        return RowPartPayout(r, part, amount, m_standardVig);
    });
    connect(row, &Platform::XBLinesPick::LinesUpdated, this,
            [this](int i, bool &bAllPlayers) { xbLinesPick_LinesUpdated(i, bAllPlayers); });
    connect(row, &Platform::XBLinesPick::HelpRequest, this, [this](int) { ShowHelp(kCalculatorHelp); });
    using Platform::PickPart;
    using Row = Platform::XBLinesPick;
    // Joins seven cell signals to one handler and tells it by LineCell which cell was clicked; the
    // signal itself brings the row's index.
    const auto cell = [this, row](void (Row::*signal)(int), LineCell which) {
        connect(row, signal, this, [this, which](int i) { xbLinesPick_CellClick(i, which); });
    };
    cell(&Row::AwayMoneyClick, LineCell::AwayMoney);
    cell(&Row::HomeMoneyClick, LineCell::HomeMoney);
    cell(&Row::TieMoneyClick, LineCell::TieMoney);
    cell(&Row::AwayClick, LineCell::Away);
    cell(&Row::HomeClick, LineCell::Home);
    cell(&Row::OverClick, LineCell::Over);
    cell(&Row::UnderClick, LineCell::Under);
    // Does the same for signals that belong to a part of the row, with the handler chosen as well,
    // so that spread and total share their code.
    const auto part = [this, row](void (Row::*signal)(int), void (frmPicks::*handler)(int, PickPart), PickPart which) {
        connect(row, signal, this, [this, handler, which](int i) { (this->*handler)(i, which); });
    };
    part(&Row::MoneyOrderChange, &frmPicks::xbLinesPick_OrderChange, PickPart::MoneyLine);
    part(&Row::LineOrderChange, &frmPicks::xbLinesPick_OrderChange, PickPart::Spread);
    part(&Row::OUOrderChange, &frmPicks::xbLinesPick_OrderChange, PickPart::Total);
    part(&Row::LineBuyPointsClick, &frmPicks::xbLinesPick_BuyPointsClick, PickPart::Spread);
    part(&Row::OUBuyPointsClick, &frmPicks::xbLinesPick_BuyPointsClick, PickPart::Total);
    part(&Row::ClearLineBuyPoints, &frmPicks::xbLinesPick_ClearBuyPoints, PickPart::Spread);
    part(&Row::ClearOUBuyPoints, &frmPicks::xbLinesPick_ClearBuyPoints, PickPart::Total);
    connect(row, &Row::MoneyWagerAmtValidate, this,
            [this](int i, short &) { xbLinesPick_WagerAmtValidate(i, PickPart::MoneyLine); });
    connect(row, &Row::LineWagerAmtValidate, this,
            [this](int i, short &) { xbLinesPick_WagerAmtValidate(i, PickPart::Spread); });
    connect(row, &Row::OUWagerAmtValidate, this,
            [this](int i, short &) { xbLinesPick_WagerAmtValidate(i, PickPart::Total); });
    m_linesRows.append(row);
    return row;
}

// As with the lines rows, the place in the list must match the index, so rows are made in order.
Platform::XBOddsPick *frmPicks::newOddsRow(int index)
{
    auto *row = new Platform::XBOddsPick(index, m_picInner[1]);
    connect(row, &Platform::XBOddsPick::OddsClick, this, &frmPicks::xbOddsPick_OddsClick);
    m_oddsRows.append(row);
    return row;
}

// One scroll bar serves both boards and takes the height of the shown one. While iBoard is -99 and
// no board is chosen, it stands beside the lines board. A negative height is raised to 0.
void frmPicks::placeScrollBar()
{
    const int board = m_state.iBoard == 1 ? 1 : 0;
    // The width table's lefts count from the frames' left edge, which stands kFrameLeft into the
    // board's area.
    placeTwips(m_scrollHost, kFrameLeft + m_scrollLeft, m_outerTop, m_scrollWidth, qMax(m_outerHeight[board], 0));
    // Raised because it overlaps the frames, which are its siblings in the board area and would
    // otherwise be able to cover it.
    m_scrollHost->raise();
}

int frmPicks::FrameTop() const
{
    // Before the window first shows, its layout has placed nothing yet.
    if (layout())
        layout()->activate();
    return int(Widgets::PixelsToTwipsY(m_boardHost->y(), this));
}

// Rows count from 1. Null for an index outside the list is a normal answer: the page load takes it
// as the sign to make the row.
Platform::XBLinesPick *frmPicks::LinesPick(int index) const
{
    return index >= 1 && index <= m_linesRows.size() ? m_linesRows.at(index - 1) : nullptr;
}

Platform::XBOddsPick *frmPicks::OddsPick(int index) const
{
    return index >= 1 && index <= m_oddsRows.size() ? m_oddsRows.at(index - 1) : nullptr;
}

// Key presses go to the widget that has the focus, so the window watches its children to see Esc,
// Enter and the shortcuts first. The same filter serves the focus changes of the header boxes.
void frmPicks::watchKeys()
{
    installEventFilter(this);
    const auto children = findChildren<QWidget *>();
    for (QWidget *child : children)
        child->installEventFilter(this);
}

// ---- Loading, activation, resizing -----------------------------------------------------------

void frmPicks::Form_Load()
{
    // The connections come first, as everything below reads through them. After that the manager's
    // record is read before the settings, which take fields from it, and ArrangeBoard runs before
    // SetColumnHeaders, which needs the width table ArrangeBoard fills.
    const Platform::Connection &connection = m_context.connection;
    m_oWager->SetActiveConnection(connection);
    m_oPlayer->SetActiveConnection(connection);
    m_oSeason->SetActiveConnection(connection);
    m_oSchedules->SetActiveConnection(connection);
    m_oManager->SetActiveConnection(connection);
    m_oLinesOdds->SetActiveConnection(connection);
    m_luPlayer->SetActiveConnection(connection);
    m_lookups->SetActiveConnection(connection);

    // A new book has no custom bets until something writes its defaults: the wager types list
    // would stay empty.
    {
        CCustomBets defaults;
        defaults.SetActiveConnection(connection);
        defaults.InitializeCustomBets();
    }

    // LoadPicksSettings reads fields of this record, so it has to be fetched first.
    m_oManager->GetManager();
    m_standardVig = Variant::TrimmedText(m_oManager->rstData().Value(QStringLiteral("VigAmt")));
    LoadPicksSettings();

    ScreenKit::ComboListBox seasons(*m_cboData[0]);
    {
        const QSignalBlocker quiet(m_cboData[0]); // filling the list chooses nothing
        m_oSeason->GetSeasons(0, &seasons, true, true, true, true, true);
        // The list starts without a choice. Form_Activate finds its text empty and picks "Todays
        // Games", this time with the signals on, so the choice handler runs.
        m_cboData[0]->setCurrentIndex(-1);
    }

    // The over/under list: "Over" and "Under" by their trimmed text; any other row is no side.
    m_rstOverUnder = m_lookups->GetData(GetDataType::OverUnder, nullptr, QVariant(), false);
    // The count is tested first so that MoveFirst is not called on an empty list; both identifiers
    // then stay 0.
    if (m_rstOverUnder.RecordCount() > 0) {
        for (m_rstOverUnder.MoveFirst(); !m_rstOverUnder.IsEOF(); m_rstOverUnder.MoveNext()) {
            const QString side = Variant::TrimmedText(m_rstOverUnder.Value(QStringLiteral("OverUnder")));
            const qint32 id = Conv::CInt(m_rstOverUnder.Field(0).Value());
            if (side == QLatin1String("Over"))
                m_state.iOverID = id;
            else if (side == QLatin1String("Under"))
                m_state.iUnderID = id;
        }
    }

    m_controller.Commands().ShowWagerStatus(QString());
    // Fills the width table; without it SetColumnHeaders would read zero widths and the board
    // would have no width.
    ArrangeBoard();
    SetColumnHeaders(3);
}

// Puts the screen's state back to its starting values and then lays the stored settings over it.
// It needs the manager's record already read and the header already built, since it sets boxes as
// well as state.
void frmPicks::LoadPicksSettings()
{
    // -99 stands for no board. The methods that hide messages accept it, while those that show
    // them or set the paging raise an error.
    m_state.iBoard = -99;
    m_state.iLinesRowHeight = 850;
    m_state.iOddsRowHeight = 570;
    m_state.iPeriod = 0;
    m_panWagerID->setText(QStringLiteral("Wager ID"));
    m_panWagerID->setProperty("Tag", QString());
    m_state.dWagerDate = QDateTime();
    m_state.bChoiceEvents = true;
    m_state.bActiveGamesOnly = true;
    m_state.bCheckEntries = false;
    m_state.bReloadPicks = false;
    m_state.bPeriodWagering = false;
    m_scrollWidth = 235;

    CAppConfig settings;
    // This object lives for this call only. The function that reads through it holds it by
    // reference, so the sources must not be kept beyond ReadPicksSettings.
    settings.SetActiveConnection(m_context.connection);
    PicksSettingsSources sources;
    sources.managerField = [this](const QString &field) {
        return Variant::Text(m_oManager->rstData().Value(field));
    };
    sources.gameSorting = [this](qint32 id) { return m_oManager->GetGameSorting(id); };
    sources.setting = [&settings](const QString &key, const QString &def) { return settings.GetValue(key, def); };
    // The context's functions may be unset: the default is then returned here, and the player
    // match below counts as not required.
    sources.iniString = [this](const QString &section, const QString &key, const QString &def) {
        return m_context.iniString ? m_context.iniString(section, key, def) : def;
    };
    sources.userMustMatchPlayer = [this] {
        return m_context.userMustMatchPlayer ? m_context.userMustMatchPlayer() : false;
    };
    const PicksSettings read = ReadPicksSettings(sources);
    m_state.bApplyVig = read.bApplyVig;
    m_state.bConfirmWager = read.bConfirmWager;
    m_state.bShowWagerResult = read.bShowWagerResult;
    m_state.bPlayerVigs = read.bPlayerVigs;
    m_state.bAutoInactivate = read.bAutoInactivate;
    m_state.bUserMustMatchPlayer = read.bUserMustMatchPlayer;
    m_state.sTestPlayer = read.sTestPlayer;
    m_state.sCorbaltCode = read.sCorbaltCode;
    // A stored 1 ticks the box, 2 gives the half-ticked state and any other value leaves it clear.
    const auto checkValue = [](qint16 value) { return value == 1 ? Qt::Checked : value == 2 ? Qt::PartiallyChecked : Qt::Unchecked; };
    m_chkAutoCopy->setCheckState(checkValue(read.autoCopy));
    m_chkTodaysGames->setCheckState(checkValue(read.onlyTodaysGames));
    m_luPlayer->SetAutoComplete(read.playerAutoComplete);
    // The player box stays disabled until Form_Activate switches it on.
    m_luPlayer->SetEnabled(false);
    m_state.bCopyPicks = read.bCopyPicks;
    m_state.bAskToCombine = read.bAskToCombine;
    m_state.bSortByRot = read.bSortByRot;
    m_state.iGamesPerPage = 35;
    m_state.iFirstGame = 1;
    m_state.iLastGame = 35;
    // As high as the desktop's work area, also once shown: the board shows as many rows as fit.
    const QScreen *desktop = screen() ? screen() : QGuiApplication::primaryScreen();
    // Without a screen to measure, the size from the constructor stays. The height is never set
    // below the design height, even on a smaller work area.
    if (desktop) {
        const int workHeight = int(Widgets::PixelsToTwipsY(desktop->availableGeometry().height(), this));
        ScreenKit::SizeFromLayout(*this, QSize(kDesignWidth, std::max(workHeight, int(kDesignHeight))));
    }
    ScreenKit::FillWorkAreaHeight(*this);
    m_txtWager->SetButtonVisible(true);
    // A toolbar's button shows and hides through its action.
    m_toolActions.value(QStringLiteral("Order"))->setVisible(false);
    m_txtWager->SetActiveConnection(m_context.connection);
    // When the user must be the player, the user's name is looked up as an alias and that player
    // is filled in; with no name function the alias is empty.
    if (m_state.bUserMustMatchPlayer)
        m_luPlayer->SetValue(m_oPlayer->GetPlayerIDByAlias(m_context.userName ? m_context.userName() : QString()));
    ShowTestMode(m_state.sTestPlayer);
    // The rows made in the constructor took the default of bApplyVig and are brought up to the
    // setting here.
    for (Platform::XBLinesPick *row : std::as_const(m_linesRows))
        row->SetApplyVig(m_state.bApplyVig);
}

// Runs on showing and on each later activation, so its steps have to bear repeating: the game
// choice is made only while the list's text is empty, and the player box takes the focus only
// while it is empty.
void frmPicks::Form_Activate()
{
    // Each step may fail without stopping the others.
    const auto step = [](const std::function<void()> &action) {
        // Only a CorbaltError is swallowed, and it ends its own step alone; other exceptions go on
        // to the caller.
        try {
            action();
        } catch (const CorbaltError &) {
        }
    };
    step([this] {
        // iBoard may still be -99, which would index outside the array.
        if (m_state.iBoard == 0 || m_state.iBoard == 1)
            m_picInner[m_state.iBoard]->setFocus();
    });
    step([this] {
        if (m_cboData[0]->currentText().isEmpty()) {
            // Making the choice in code runs the same handler as the clerk's choice.
            const int today = m_cboData[0]->findText(QStringLiteral("Todays Games"));
            if (today >= 0)
                m_cboData[0]->setCurrentIndex(today);
        }
    });
    step([this] {
        m_luPlayer->SetEnabled(true);
        if (m_luPlayer->Text().isEmpty())
            m_luPlayer->setFocus();
    });
    step([this] {
        // With a test player set, activation enters a wager by itself: the player, a stake of 100
        // and the away side of row 1. The header is validated before the save, since no box has
        // been left by hand to write its field.
        if (m_state.sTestPlayer.isEmpty())
            return;
        m_luPlayer->SetText(m_state.sTestPlayer);
        m_txtWager->SetValue(QStringLiteral("100"));
        if (Platform::XBLinesPick *row = LinesPick(1))
            row->SetAwaySelected(1);
        m_controller.Commands().ValidateHeaderControls();
        m_controller.Commands().SaveWagerCommand();
    });
}

void frmPicks::Form_Resize()
{
    // The separator lines sit in the window's layout, which stretches them across the screen at
    // every size; a minimized window keeps them as they were.
    if (isMinimized())
        return;
    for (QFrame *line : {m_linSeperator, m_Line1[0], m_Line1[1]})
        line->updateGeometry();
}

void frmPicks::Form_Click()
{
    HideCalendar();
}

// Losing the activation clears the flag. Gaining it reads and clears the flag in one step: if it
// was set, the showing has just done the set-up and this activation is skipped. Shown, activated,
// left and activated again therefore gives two runs of Form_Activate, one for the showing and one
// for the return.
void frmPicks::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() != QEvent::ActivationChange)
        return;
    if (!isActiveWindow())
        m_activatedByShowing = false;
    else if (!std::exchange(m_activatedByShowing, false))
        Form_Activate();
}

void frmPicks::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // A desktop may open the window without activating it: the showing does the set-up then, and
    // the activation that follows the showing does not do it again.
    if (!event->spontaneous()) {
        // Spontaneous show events come from the window system, as when a minimized window is
        // restored, and do not count as a showing. The flag is set before the set-up, so that an
        // activation arriving during it is skipped too.
        m_activatedByShowing = true;
        Form_Activate();
    }
}

void frmPicks::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    Form_Resize();
}

void frmPicks::mousePressEvent(QMouseEvent *event)
{
    Form_Click();
    QWidget::mousePressEvent(event);
}

// Sees the events of the window and its watched children before they do. Returning true ends the
// event here, which happens for the wheel over a board and for keys the controller takes; mouse
// presses and focus changes are acted on and then passed along.
bool frmPicks::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Wheel && (watched == m_picInner[0] || watched == m_picInner[1])) {
        // Only the shown board takes the wheel.
        if (watched == m_picInner[m_state.iBoard == 1 ? 1 : 0])
            MWheel1_Rotate(static_cast<QWheelEvent *>(event)->angleDelta().y());
        // Ends the event for the hidden board as well, so that the wheel does not travel on to a
        // parent widget.
        return true;
    }
    if (event->type() == QEvent::MouseButtonPress && (watched == m_fra[0] || watched == m_fra[1])) {
        if (watched == m_fra[0])
            fraLines_Click();
        else
            fraOdds_Click();
    }
    // The event still reaches the box afterwards, so its own handling of the lost focus goes on as
    // usual.
    if (event->type() == QEvent::FocusOut) {
        // Leaving a header box writes its field of the wager.
        if (watched == m_txtOrigWagerAmt)
            txtOrigWagerAmt_Validate();
        else if (watched == m_cboPeriod)
            cboPeriod_Validate();
        else if (watched == m_cboCustomBet)
            cboCustomBet_Validate();
        else if (watched == m_luPlayer->textBox() && !m_luPlayer->isAncestorOf(QApplication::focusWidget())) {
            // Reached only when the focus has left the whole look-up box; a move from its text to
            // another part of it does not count as leaving. The field is validated before the
            // lost-focus work runs.
            luPlayer_Validate();
            luPlayer_LostFocus();
        }
    }
    // An open drop-down list (a window of its own) takes its own keys: Esc closes the list and
    // Enter chooses in it, never the screen's close or save.
    if (ScreenKit::KeyPressIn(this, watched, event)) {
        auto *key = static_cast<QKeyEvent *>(event);
        // Form_KeyDown gets the key first, and a key it takes never becomes a character for
        // Form_KeyPress.
        if (m_controller.Form_KeyDown(key->key(), key->modifiers()))
            return true;
        // The numeric pad's Enter carries the keypad modifier; dropping it lets that key pass the
        // test for plain Enter.
        const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeyboardModifiers(Qt::KeypadModifier);
        int ascii = 0;
        if (key->key() == Qt::Key_Escape)
            ascii = 27;
        else if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && modifiers == Qt::NoModifier)
            ascii = 13;
        else if (!key->text().isEmpty())
            ascii = key->text().at(0).unicode();
        // Keys without text, such as the arrows, leave ascii at 0 and go on to the widget. A typed
        // "a" arrives as 97.
        if (ascii != 0 && m_controller.Form_KeyPress(ascii))
            return true;
    }
    return QWidget::eventFilter(watched, event);
}

// ---- Board layout -----------------------------------------------------------------------------

void frmPicks::ArrangeBoard()
{
    // Works out both boards' heights from the window's height, the top of the board area and the
    // status bar, then applies them. It uses the row heights in m_state, so a caller that changes
    // a row height must do so before the call.
    const int windowHeight = int(Widgets::PixelsToTwipsY(frameGeometry().height(), this));
    const int statusHeight = int(Widgets::PixelsToTwipsY(m_stbStatus->sizeHint().height(), this));
    const int frameTop = FrameTop();
    // The odds board first, then the lines board; each window holds whole rows.
    for (int i : {1, 0}) {
        const int rowHeight = i == 0 ? m_state.iLinesRowHeight : m_state.iOddsRowHeight;
        m_outerHeight[i] = BoardHeight(windowHeight, frameTop, statusHeight, rowHeight);
        // The extra 1000 twips hold the column headers above the board's window and the paging
        // line below it.
        m_frameHeight[i] = m_outerHeight[i] + 1000;
        // Turns the picture back to its top. The bar's value is not touched here; LoadLinesPage
        // calls ResetBoardScroll next, which sets it to 0 too.
        m_innerTop[i] = 0;
        m_innerHeight[i] = m_outerHeight[i];
        m_linksTop[i] = m_outerTop + m_outerHeight[i] + 30;
        // Whole rows only, since the division drops the rest: 5950 / 850 gives 7. A row height of
        // 0 gives 0 rows instead of a division by zero.
        if (i == 0)
            m_state.iLinesRowsPerPage = rowHeight > 0 ? m_outerHeight[0] / rowHeight : 0;
        applyBoardGeometry(i);
    }
    FillBoardWidths(m_state);
    setWindowTitle(QStringLiteral("Picks & Wagers"));
}

// Sets header texts, visible columns and board widths for a mode. A mode HeaderLayoutOf does not
// know leaves the texts and widths alone and only returns the money line header to its normal
// width.
void frmPicks::SetColumnHeaders(int iMode)
{
    m_moneyHeaderWidth = int(Conv::Val(m_lblMoneyHeader->property("Tag").toString()));
    const HeaderLayout layout = HeaderLayoutOf(iMode);
    if (layout.known) {
        m_lblLinesHeader->setVisible(layout.spreadColumns);
        m_lblOUHeader->setVisible(layout.spreadColumns);
        if (layout.setVigTexts) {
            m_lblLinesHeader->setText(SpreadHeader(m_state.bApplyVig));
            m_lblOUHeader->setText(TotalHeader(m_state.bApplyVig));
        }
        if (layout.moneyLineText)
            m_lblMoneyHeader->setText(QStringLiteral("Money Line"));
        if (layout.moneySpans) {
            const auto tag = [](QLabel *header) { return int(Conv::Val(header->property("Tag").toString())); };
            // The money line header spreads over the space of the two hidden columns. The 90 takes
            // out the two overlaps of 45: 2205 + 2685 + 1185 - 90 = 5985, and from 4800 that ends
            // at 10785, where the over/under header ends (8100 + 2685).
            m_moneyHeaderWidth = tag(m_lblLinesHeader) + tag(m_lblOUHeader) + tag(m_lblMoneyHeader) - 90;
        }
        const int element = m_state.bApplyVig ? 0 : 1;
        const PicksState::BoardWidths &widths = m_state.boardWidths[layout.widths];
        // Only the layout's own board gets new widths; the other one keeps what it had. The scroll
        // bar's left is a single value that both boards use.
        const int board = layout.oddsBoard ? 1 : 0;
        m_outerWidth[board] = widths.picture[element];
        m_frameWidth[board] = widths.frame[element];
        m_scrollLeft = widths.scrollLeft[element];
    }
    ScreenKit::PlaceColumnHeader(m_lblMoneyHeader, this, 4800, kHeaderTop, m_moneyHeaderWidth, kHeaderHeight);
    // The picture is as wide as its window, so the boards scroll up and down only.
    m_innerWidth[0] = m_outerWidth[0];
    m_innerWidth[1] = m_outerWidth[1];
    applyBoardGeometry(0);
    applyBoardGeometry(1);
}

// ---- Board messages ---------------------------------------------------------------------------

void frmPicks::showMessage(QLabel *const (&message)[2], bool disableFindTeam)
{
    // Needs a chosen board, since iBoard picks the label and the width; -99 raises the error
    // instead of reading outside the arrays.
    const int board = m_state.iBoard;
    if (board != 0 && board != 1)
        RuntimeError::Raise(RuntimeError::SubscriptOutOfRange, QStringLiteral("frmPicks"));
    QLabel *box = message[board];
    const double toolbar = Widgets::PixelsToTwipsY(m_tlbSearch->height(), this);
    const int top = MessageTop(m_frameHeight[0], kMessageHeight, toolbar);
    m_messageTwips[board] = QRect(m_outerLeft + 30, top, m_outerWidth[board] - 100, kMessageHeight);
    placeTwips(box, m_outerLeft + 30, top, m_outerWidth[board] - 100, kMessageHeight);
    box->show();
    // The label shares the frame with the board's window and has to lie above it to be seen.
    box->raise();
    if (disableFindTeam)
        m_tools.value(QStringLiteral("FindTeam"))->setEnabled(false);
    // Paints at once. The load that follows keeps the event loop waiting, and a normal update
    // would show the message only when the load is over.
    repaint();
}

// The three Show methods each hide the other two messages first, so that one message at most
// stands on the board.
void frmPicks::ShowLoadingMessage()
{
    HideNoScheduleMessage();
    HideNoLinesMessage();
    showMessage(m_lblLoadingLines, false);
}

void frmPicks::ShowNoLinesMessage()
{
    HideLoadingMessage();
    HideNoScheduleMessage();
    showMessage(m_lblNoLines, true);
}

void frmPicks::ShowNoScheduleMessage()
{
    HideLoadingMessage();
    HideNoLinesMessage();
    showMessage(m_lblNoSchedule, true);
}

// Does nothing but repaint while no board is chosen, so hiding messages is allowed at times when
// showing them would raise an error.
void frmPicks::HideLoadingMessage()
{
    if (m_state.iBoard == 0 || m_state.iBoard == 1)
        m_lblLoadingLines[m_state.iBoard]->hide();
    repaint();
}

void frmPicks::HideNoLinesMessage()
{
    if (m_state.iBoard == 0 || m_state.iBoard == 1)
        m_lblNoLines[m_state.iBoard]->hide();
}

void frmPicks::HideNoScheduleMessage()
{
    if (m_state.iBoard == 0 || m_state.iBoard == 1)
        m_lblNoSchedule[m_state.iBoard]->hide();
}

void frmPicks::HideBoardMessages()
{
    HideNoScheduleMessage();
    HideNoLinesMessage();
    HideLoadingMessage();
}

// Takes the shown board back to its top and sizes window and picture to one page of rows. iBoard,
// iLinesRowHeight and iLinesRowsPerPage must be set before the call.
void frmPicks::ResetBoardScroll()
{
    const int board = m_state.iBoard;
    if (board != 0 && board != 1)
        RuntimeError::Raise(RuntimeError::SubscriptOutOfRange, QStringLiteral("frmPicks"));
    m_vsrScroll->SetMin(0);
    m_vsrScroll->SetValue(0);
    // A step is one row. iLinesRowHeight is read for either board, which is why LoadOddsPage puts
    // the odds pitch into it first.
    m_vsrScroll->SetLargeChange(m_state.iLinesRowHeight);
    m_vsrScroll->SetSmallChange(m_state.iLinesRowHeight);
    m_innerHeight[board] = PageHeight(m_state.iLinesRowsPerPage, m_state.iLinesRowHeight);
    m_outerHeight[board] = m_innerHeight[board];
    m_innerTop[board] = 0;
    applyBoardGeometry(board);
}

// ---- The shown board ----------------------------------------------------------------------------

void frmPicks::ShowLinesBoard()
{
    m_fra[1]->hide();
    m_fra[0]->show();
    // A season bet on the point spread uses mode 0 whether ties are allowed or not; ties choose
    // between modes 4 and 1 only without the spread. Both state values have to be set before the
    // board is shown.
    const bool spread = m_state.sSeasonBetStyle.contains(QLatin1String("Point Spread"));
    SetColumnHeaders(spread ? 0 : m_state.bAllowTies ? 4 : 1);
    update();
}

// Swaps the frames and headers but leaves iBoard alone; LoadOddsPage sets it, as LoadLinesPage
// does for the lines board.
void frmPicks::ShowOddsBoard()
{
    m_fra[1]->show();
    m_fra[0]->hide();
    SetColumnHeaders(2);
    update();
}

// Finds the boxes by object name, and a name that is not found is passed over, so renaming a box
// takes it out of this group without an error. Showing brings up both payout boxes in their shared
// place, so the choice between them has to come after this call.
void frmPicks::ShowAmountControls(bool bShow)
{
    for (const char *name : {"lblWager", "lblWagerDollar", "lblPayout", "lblPayoutDollar", "txtWager", "txtPayout",
                             "txtComputePayout"}) {
        if (QWidget *widget = findChild<QWidget *>(QLatin1String(name)))
            widget->setVisible(bShow);
    }
}

// ---- Pages ------------------------------------------------------------------------------------

// The start both boards' pages share: the message for no lines, else the paging line.
bool frmPicks::StartPage(qint32 count)
{
    // False tells the caller to stop: the message for no lines is up and iLastGame has not been
    // set for this page.
    if (count == 0) {
        ShowNoLinesMessage();
        return false;
    }
    // While a wager is being put on the board the loading message is left out.
    if (!m_state.bWagerOnBoard)
        ShowLoadingMessage();
    // The caller's row loop runs up to iLastGame, so it must be set here. SetPageLinks only notes
    // which links apply; ShowPageLinks puts them on the screen.
    m_state.iLastGame = SetPageLinks(count);
    return true;
}

void frmPicks::LoadLinesPage()
{
    // iNextRow stays 0 if the page turns out empty. The steps below depend on each other: the row
    // height first, then the arrangement that uses it, then the board number, then the scroll
    // reset that needs both.
    m_state.iNextRow = 0;
    const QString choice = m_cboData[0]->currentText();
    const bool multiple = choice == QLatin1String("Multiple Straight Wagers");
    m_state.iLinesRowHeight = multiple ? kTallLinesRowPitch : kLinesRowPitch;
    ArrangeBoard(); // re-places every row at the new pitch
    m_state.iBoard = 0;
    ResetBoardScroll();

    const qint32 n = m_oLinesOdds->Count();
    if (!StartPage(n))
        return;

    // What every row of the page shares, worked out once.
    LinesRowInputs in;
    in.seasonChoice = choice;
    in.period = qint16(m_state.iPeriod);
    in.wagerDate = m_state.dWagerDate.date();
    in.connection = m_context.connection;
    in.applyVig = m_state.bApplyVig;
    in.seasonBetStyle = m_state.sSeasonBetStyle;
    // Without a permission function the right counts as missing and the rows do not allow a line
    // change.
    in.allowLineChange = m_context.permissions && m_context.permissions(WriteGuard::kLinesOnTheFlyRight);
    in.hasCustomBet = m_cboCustomBet->currentIndex() >= 0;
    if (in.hasCustomBet)
        in.customBetID = m_cboCustomBet->currentData().toInt();
    in.overID = m_state.iOverID;
    in.underID = m_state.iUnderID;

    qint32 j = 0;
    for (qint32 i = m_state.iFirstGame; i <= m_state.iLastGame; ++i) {
        // i is the game's place in the collection and j the row's place on the page. With
        // iFirstGame at 36, game 36 goes to row 1; if iLastGame is 60, the page ends at row 25 and
        // iNextRow becomes 26.
        j = i - m_state.iFirstGame + 1;
        Platform::XBLinesPick *row = LinesPick(j);
        // Rows are made the first time a page needs them and used again by later pages. j rises by
        // one each time, so new rows join the list in index order.
        if (!row) {
            row = newLinesRow(j);
            placeTwips(row, 0, (j - 1) * m_state.iLinesRowHeight, m_innerWidth[0], m_state.iLinesRowHeight);
        }
        row->raise();
        row->SetAmountsVisible(multiple);
        CLineOdd *line = m_oLinesOdds->Item(QVariant(i));
        if (!line)
            continue; // a position the collection does not hold keeps the row as it was
        in.pagePosition = j;
        FillLinesRow(*row, [line](const QString &column) { return line->Text(column); }, in);
        row->show();
    }
    // Points one past the last row of the page, not counting whether each position held a line.
    if (j > 0)
        m_state.iNextRow = j + 1;
    m_chkTodaysGames->setVisible(multiple || choice == QLatin1String("Todays Games"));
}

void frmPicks::LoadOddsPage()
{
    // Unlike the lines page, this one does not arrange the board again: iOddsRowHeight does not
    // change with the choice of games.
    m_state.iNextRow = 0;
    m_state.iLinesRowHeight = kOddsRowPitch; // the scroll steps of the odds board
    // Set before the calls below, which raise an error while no board is chosen.
    m_state.iBoard = 1;
    ResetBoardScroll();

    const qint32 n = m_oLinesOdds->Count();
    if (!StartPage(n))
        return;

    qint32 j = 0;
    for (qint32 i = m_state.iFirstGame; i <= m_state.iLastGame; ++i) {
        j = i - m_state.iFirstGame + 1;
        Platform::XBOddsPick *row = OddsPick(j);
        if (!row) {
            row = newOddsRow(j);
            placeTwips(row, 10, 10 + (j - 1) * m_state.iOddsRowHeight, m_innerWidth[1], m_state.iOddsRowHeight);
        }
        row->raise();
        CLineOdd *line = m_oLinesOdds->Item(QVariant(i));
        if (!line)
            continue;
        // The odds row gets the place in the collection, i, not the place on the page.
        FillOddsRow(*row, [line](const QString &column) { return line->Text(column); }, i);
        row->show();
    }
    if (j > 0)
        m_state.iNextRow = j + 1;
}

// Notes in m_pageTags which of the board's paging controls should show and returns the number of
// the page's last game. The flags are stored because the links appear later, when ShowPageLinks is
// called.
qint32 frmPicks::SetPageLinks(qint32 iCount)
{
    const int board = m_state.iBoard;
    if (board != 0 && board != 1)
        RuntimeError::Raise(RuntimeError::SubscriptOutOfRange, QStringLiteral("frmPicks"));
    const PageLinks links = PageLinksOf(m_state.iFirstGame, m_state.iGamesPerPage, iCount);
    bool *tags = m_pageTags[board];
    tags[PagePrev] = links.prev;
    tags[PagePrevOff] = links.prevOff;
    tags[PageNext] = links.next;
    tags[PageNextOff] = links.nextOff;
    tags[PageCaption] = links.page;
    // Without a caption to show, the label keeps its old text, as its flag keeps it hidden.
    if (links.page)
        m_lblPage[board]->setText(links.caption);
    return links.last;
}

QWidget *frmPicks::PageLinkWidget(int i, PageControl control) const
{
    switch (control) {
    case PagePrev:
        return m_hlPrev[i];
    case PagePrevOff:
        return m_lblPrev[i];
    case PageNext:
        return m_hlNext[i];
    case PageNextOff:
        return m_lblNext[i];
    case PageCaption:
    case PageControls:
        break;
    }
    // PageCaption ends here. PageControls is the number of controls, used as the loops' end, and
    // is listed in the switch for completeness.
    return m_lblPage[i];
}

// Hiding covers both boards, works with no board chosen and clears the flags, so that a later call
// does not bring back an earlier page's links. Showing applies the stored flags to the current
// board, which must be 0 or 1, and needs SetPageLinks to have run for it.
void frmPicks::ShowPageLinks(bool bHideAll)
{
    if (bHideAll) {
        for (int i = 0; i < 2; ++i) {
            for (int c = 0; c < PageControls; ++c) {
                PageLinkWidget(i, PageControl(c))->hide();
                m_pageTags[i][c] = false;
            }
        }
        return;
    }
    const int board = m_state.iBoard;
    if (board != 0 && board != 1)
        RuntimeError::Raise(RuntimeError::SubscriptOutOfRange, QStringLiteral("frmPicks"));
    for (int c = 0; c < PageControls; ++c)
        PageLinkWidget(board, PageControl(c))->setVisible(m_pageTags[board][c]);
}

// With 35 games to a page, a first game of 36 goes back to 1. Only the first game is moved here;
// the load works out the last one.
void frmPicks::hlPrev_Click(int index)
{
    m_state.iFirstGame -= m_state.iGamesPerPage;
    showPage(index);
}

void frmPicks::hlNext_Click(int index)
{
    // Pages of 35 start at 1, 36, 71 and so on.
    m_state.iFirstGame += m_state.iGamesPerPage;
    showPage(index);
}

// Fits the board to the window, loads the page's lines and then lays the wager's picks over them.
// The picks come last because they are matched to the games the rows now show.
void frmPicks::showPage(int index)
{
    if (index != 0 && index != 1)
        return;
    // The window in whole rows again: the last page may have shrunk it to its few rows.
    const int windowHeight = int(Widgets::PixelsToTwipsY(frameGeometry().height(), this));
    const int statusHeight = int(Widgets::PixelsToTwipsY(m_stbStatus->sizeHint().height(), this));
    const int rowHeight = index == 0 ? m_state.iLinesRowHeight : m_state.iOddsRowHeight;
    m_outerHeight[index] = BoardHeight(windowHeight, FrameTop(), statusHeight, rowHeight);
    applyBoardGeometry(index);
    // The rows take the new page's games: each row's pick and ticks come from the wager again,
    // so that a click writes into the pick of the game the row shows.
    if (index == 0) {
        LoadLinesPage();
        LoadWagerOnLinesBoard();
    } else {
        LoadOddsPage();
        LoadWagerOnOddsBoard();
    }
}

// The picture is moved first, then the board takes the focus back so that keys go to it after the
// bar was used. A hidden picture is not given the focus.
void frmPicks::vsrScroll_Change()
{
    vsrScroll_Scroll();
    const int board = m_state.iBoard == 1 ? 1 : 0;
    if (m_picInner[board]->isVisible())
        m_picInner[board]->setFocus();
}

void frmPicks::vsrScroll_Scroll()
{
    const int board = m_state.iBoard == 1 ? 1 : 0;
    // The picture moves up as the value grows: at 1700 its top stands at -1700, which hides two
    // rows of 850.
    m_innerTop[board] = -m_vsrScroll->Value();
    placeInner(board);
}

void frmPicks::MWheel1_Rotate(int rotation)
{
    // A hidden scroll bar means there is nothing to turn.
    if (!m_vsrScroll->Visible())
        return;
    const int step = m_vsrScroll->SmallChange();
    // A turn towards the user gives a negative rotation and moves down the list; one event is one
    // row, however large its angle. From 850 with a step of 850 it goes to 1700. The limits used
    // below are ordered by the inner max, as std::clamp requires the lower one not to exceed the
    // upper.
    const int value = rotation < 0 ? m_vsrScroll->Value() + step : m_vsrScroll->Value() - step;
    // The bar keeps its value within its range and tells of a real change only.
    m_vsrScroll->SetValue(std::clamp(value, m_vsrScroll->Min(), std::max(m_vsrScroll->Min(), m_vsrScroll->Max())));
}

void frmPicks::fraLines_Click()
{
    HideCalendar();
}

void frmPicks::fraOdds_Click()
{
    HideCalendar();
}

// ---- The window as the handlers see it --------------------------------------------------------

bool frmPicks::ToolbarButtonEnabled(const QString &key) const
{
    // value() gives null for a key that was never added, and the answer is then false.
    QToolButton *button = m_tools.value(key);
    return button && button->isEnabled();
}

// Asks the action, not the button, because the action is what shows or hides a toolbar button.
bool frmPicks::ToolbarButtonVisible(const QString &key) const
{
    QAction *action = m_toolActions.value(key);
    return action && action->isVisible();
}

void frmPicks::HideCalendar()
{
    m_mvGameDate->hide();
}

void frmPicks::CloseScreen()
{
    close();
}

void frmPicks::ShowHelp(int contextID)
{
    if (m_context.showHelp)
        m_context.showHelp(contextID);
}

void frmPicks::SetStatusText(const QString &panel, const QString &text)
{
    m_stbStatus->SetText(panel, text);
}

void frmPicks::SetComputePayoutText(const QString &text)
{
    m_txtComputePayout->setText(text);
}

// Reads the Tag, since the label's text may be just the caption "Wager ID". An empty Tag reads as
// 0, the number of a wager not yet saved.
qint32 frmPicks::WagerNumber() const
{
    return Conv::CLng(Conv::Val(m_panWagerID->property("Tag").toString()));
}

// An empty name clears the panel's text and hides it, so the same call serves to switch the notice
// off.
void frmPicks::ShowTestMode(const QString &sTestPlayer)
{
    m_stbStatus->SetText(QStringLiteral("TestMode"),
                         sTestPlayer.isEmpty() ? QString() : QStringLiteral("Test mode: ") + sTestPlayer);
    m_stbStatus->SetPanelVisible(QStringLiteral("TestMode"), !sTestPlayer.isEmpty());
}

} // namespace Corbalt::WagerBoard
