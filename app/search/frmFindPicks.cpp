// The wager search screen: its set-up, the criteria, the quick searches, the search itself, the
// totals panels, clearing and the command wiring. The grid half is frmFindPicksGrid.cpp.

#include "app/search/frmFindPicks.h"

#include "app/screenkit/Icons.h"
#include "app/screenkit/KeyedStatusBar.h"
#include "app/screenkit/MessageTexts.h"
#include "app/screenkit/RecordScreen.h"
#include "app/screenkit/ScopedGuards.h"
#include "app/screenkit/ScreenControls.h"
#include "app/screenkit/WindowKeys.h"
#include "app/screenkit/WindowPlacement.h"
#include "app/screenkit/WindowSize.h"
#include "app/search/SearchRules.h"
#include "business/accounts/CPlayer.h"
#include "business/datacore/CCorbalt.h"
#include "business/datacore/modCorbalt.h"
#include "business/games/CSchedules.h"
#include "business/reference/CSeason.h"
#include "common/Conversion.h"
#include "common/MoneyText.h"
#include "common/PromptService.h"
#include "common/Variant.h"
#include "common/widgets/CAnchor.h"
#include "common/widgets/Twips.h"
#include "controls/datepicker/DatePicker.h"
#include "controls/lookup/Lookup.h"
#include "platform/grid/DataGrid.h"
#include "platform/grid/GridFilter.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QScrollBar>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QToolButton>
#include <QTextEdit>
#include <QVBoxLayout>

namespace Corbalt::Search {

using ScreenKit::kCrLf;

namespace {

const QString kNoWagersText = QStringLiteral("No wagers found matching the search criteria.");
const QString kNoWagersTitle = QStringLiteral("No Wagers Found");
// Greatest window size in twips, 1440 to the inch, which AnchorControls hands to the anchor. At 96
// dpi one pixel is 15 twips, so 19200 by 15000 comes to 1280 by 1000 pixels.
constexpr int kMaxWidthTwips = 19200;
constexpr int kMaxHeightTwips = 15000;

// The buddy must already exist when the label is made, which is why buildCriteria creates its
// fields first and lays out the labelled rows afterwards.
QLabel *criterionLabel(const QString &text, QWidget *buddy, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setBuddy(buddy);
    return label;
}

// The panel joins no layout: placeTotalsPanels puts it under its grid column. It starts hidden,
// GetTotals shows it once there are sums, and emptyTotals can hide it again.
QLabel *totalsPanel(const QString &name, QWidget *parent)
{
    auto *panel = new QLabel(parent);
    panel->setObjectName(name);
    panel->setFrameShape(QFrame::Panel);
    panel->setFrameShadow(QFrame::Sunken);
    panel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    panel->setVisible(false);
    return panel;
}

// The item data of the chosen entry; nothing when no entry is chosen (no error,
// an ordinary answer here).
std::optional<qint32> chosenData(const QComboBox *combo)
{
    // There are three outcomes: no chosen entry gives nothing, an entry without item data gives 0,
    // and otherwise the data comes back as a number. Callers turn the first case into their own
    // neutral value with value_or.
    if (!combo || combo->currentIndex() < 0)
        return std::nullopt;
    const QVariant data = combo->currentData();
    return data.isValid() ? std::optional<qint32>(data.toInt()) : std::optional<qint32>(0);
}

} // namespace

// Builds the widgets and wires them, but reads no data: the lists and the grid stay empty until
// Form_Load passes on the connection. Until then m_loaded also keeps changeEvent from running
// Form_Activate.
frmFindPicks::frmFindPicks(SearchContext context, QWidget *parent)
    : QWidget(parent)
    , m_context(std::move(context))
    , m_oWager(std::make_unique<CWagers>())
    , m_oPlayer(std::make_unique<CPlayer>())
    , m_oSeason(std::make_unique<CSeason>())
    , m_oSchedules(std::make_unique<CSchedules>())
{
    connect(m_oWager.get(), &CWagers::RecordDeleteComplete, this, &frmFindPicks::oWager_RecordDeleteComplete);
    // With this flag the screen is a window of its own even when it is given a parent; a plain
    // QWidget with a parent would be drawn inside it.
    setWindowFlag(Qt::Window);
    setObjectName(QStringLiteral("frmFindPicks"));
    setWindowTitle(QStringLiteral("Search For Existing Wagers"));
    setWindowIcon(ScreenKit::Icon(QStringLiteral("wagers")));

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_menuBar = new QMenuBar(this);
    m_menuBar->setObjectName(QStringLiteral("mnuBar"));
    layout->setMenuBar(m_menuBar);

    auto *body = new QWidget(this);
    auto *bodyLayout = new QVBoxLayout(body);
    auto *top = new QHBoxLayout;
    m_fraCriteria = new QGroupBox(QStringLiteral("Search Criteria"), body);
    m_fraCriteria->setObjectName(QStringLiteral("fraCriteria"));
    buildCriteria(m_fraCriteria);
    top->addWidget(m_fraCriteria);
    // The ticket of the current row, beside the criteria; its lines are never wrapped.
    m_txtMessage = new QTextEdit(body);
    m_txtMessage->setObjectName(QStringLiteral("txtMessage"));
    m_txtMessage->setReadOnly(true);
    m_txtMessage->setAcceptRichText(false);
    m_txtMessage->setLineWrapMode(QTextEdit::NoWrap);
    // A fixed pitch together with unwrapped lines keeps text that is aligned by character position
    // in its columns.
    m_txtMessage->setFont(ScreenKit::FixedPitchFont());
    // The ticket can be clicked, for example to select and copy its text, but Tab passes it by, so
    // it is missing from the order set up below.
    m_txtMessage->setFocusPolicy(Qt::ClickFocus);
    QPalette white = m_txtMessage->palette();
    white.setColor(QPalette::Base, Qt::white);
    m_txtMessage->setPalette(white);
    top->addWidget(m_txtMessage, 1);
    bodyLayout->addLayout(top);

    m_fraResults = new QGroupBox(QStringLiteral("Search Results"), body);
    m_fraResults->setObjectName(QStringLiteral("fraResults"));
    buildResults(m_fraResults);
    bodyLayout->addWidget(m_fraResults, 1);
    layout->addWidget(body, 1);

    m_stbStatus = new ScreenKit::KeyedStatusBar(this);
    m_stbStatus->setObjectName(QStringLiteral("stbStatus"));
    m_stbStatus->AddPanel(QStringLiteral("Prompt"), QString(), {.spring = true});
    m_stbStatus->AddPanel(QStringLiteral("WagerCount"), QString(), {.visible = false});
    m_stbStatus->AddPanel(QStringLiteral("Date"), QString(), {.centred = true});
    layout->addWidget(m_stbStatus);

    buildMenus(m_menuBar);

    // The Tab order a clerk walks: the criteria top to bottom, the commands, then the grid.
    QWidget *order[] = {m_luPlayer, m_cboData[0], m_cboData[1], m_cboCustomBet, m_cboPeriod, m_cboWagerResult,
                        m_dtpWagerDate[0], m_dtpWagerDate[1], m_cmdButton[btnSearch], m_cmdButton[btnClear],
                        m_cmdButton[btnNew], m_cmdButton[btnEdit], m_cmdButton[btnDelete], m_cmdButton[btnPrint],
                        m_cmdButton[btnHelp], m_cmdButton[btnExit], m_grdSearch};
    // Each call links one neighbouring pair, so the 17 entries take 16 calls and must be linked
    // from first to last. The array copies the member pointers, so buildCriteria and buildResults
    // have to run before it is filled.
    for (size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);

    // The filter is set on the application, not on this window, so that Enter and Escape are seen
    // before the focused child handles them. As a result eventFilter receives events of other
    // windows too and has to pick out its own.
    qApp->installEventFilter(this);
    ScreenKit::SizeFromLayout(*this, QSize(kDesignWidth, kDesignHeight));
}

frmFindPicks::~frmFindPicks()
{
    // Taken off before the members are destroyed, so that no application event runs eventFilter on
    // a half-destroyed screen.
    qApp->removeEventFilter(this);
}

// Works in three stages: the input fields, the grid rows that pair them with labels, then the row
// of command buttons. It fills m_cboData, m_dtpWagerDate and m_cmdButton, which the rest of the
// class uses without null checks.
void frmFindPicks::buildCriteria(QWidget *frame)
{
    auto *grid = new QGridLayout(frame);
    m_luPlayer = new Controls::Lookup(frame);
    m_luPlayer->setObjectName(QStringLiteral("luPlayer"));
    m_luPlayer->SetLookupTable(QStringLiteral("Player"));
    m_luPlayer->SetLookupField(QStringLiteral("Alias"));
    m_luPlayer->SetLookupIDField(QStringLiteral("PlayerID"));
    m_luPlayer->SetLookupResultListFields(QStringLiteral("Alias,FirstName AS [First Name],LastName As [Last Name]"));
    m_luPlayer->SetDataField(QStringLiteral("PlayerID"));
    m_luPlayer->SetFormWidth(5565);
    // Widths are given in twips and converted for the screen: at 96 dpi, 3315 twips become 221
    // pixels.
    m_luPlayer->setMinimumWidth(Widgets::TwipsToPixelsX(3315, frame));
    for (int i = 0; i < 2; ++i) {
        m_cboData[i] = new QComboBox(frame);
        m_cboData[i]->setObjectName(ScreenKit::ControlArrayName("cboData", i));
        m_cboData[i]->setMinimumWidth(Widgets::TwipsToPixelsX(3300, frame));
        // The activated signal comes from a choice by the user, not from setCurrentIndex. Code
        // that changes a box itself must therefore call the matching click handler afterwards, as
        // mnuClear and quickSearch do, or the stored criterion would keep its old value.
        connect(m_cboData[i], &QComboBox::activated, this, [this, i] { cboData_Click(i); });
    }
    m_cboCustomBet = new QComboBox(frame);
    m_cboCustomBet->setObjectName(QStringLiteral("cboCustomBet"));
    m_cboCustomBet->setMinimumWidth(Widgets::TwipsToPixelsX(2175, frame));
    // The box takes its width from the 12 characters set below, not from its longest entry, so a
    // long bet name cannot widen the whole criteria frame.
    m_cboCustomBet->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_cboCustomBet->setMinimumContentsLength(12);
    m_cboPeriod = new QComboBox(frame);
    m_cboPeriod->setObjectName(QStringLiteral("cboPeriod"));
    m_cboPeriod->setMinimumWidth(Widgets::TwipsToPixelsX(1095, frame));
    // Stays hidden until LoadPeriodList finds that the chosen season takes wagers by period.
    m_cboPeriod->setVisible(false);
    m_cboWagerResult = new QComboBox(frame);
    m_cboWagerResult->setObjectName(QStringLiteral("cboWagerResult"));
    connect(m_cboCustomBet, &QComboBox::activated, this, &frmFindPicks::cboCustomBet_Click);
    connect(m_cboPeriod, &QComboBox::activated, this, &frmFindPicks::cboPeriod_Click);
    connect(m_cboWagerResult, &QComboBox::activated, this, &frmFindPicks::cboWagerResult_Click);
    for (int i = 0; i < 2; ++i) {
        m_dtpWagerDate[i] = new Controls::DatePicker(frame);
        m_dtpWagerDate[i]->setObjectName(ScreenKit::ControlArrayName("dtpWagerDate", i));
        m_dtpWagerDate[i]->setMinimumWidth(Widgets::TwipsToPixelsX(1515, frame));
    }

    // Made apart from the command table below because it sits beside the player field and has no
    // caption. It must still be in m_cmdButton before the loop at the end connects all the
    // buttons.
    m_cmdButton[btnResult] = new QToolButton(frame);
    m_cmdButton[btnResult]->setObjectName(ScreenKit::ControlArrayName("cmdButton", btnResult));
    m_cmdButton[btnResult]->setIcon(ScreenKit::Icon(QStringLiteral("information")));
    m_cmdButton[btnResult]->setToolTip(QStringLiteral("View wager results"));
    m_cmdButton[btnResult]->setFocusPolicy(Qt::ClickFocus);
    m_cmdButton[btnResult]->setVisible(false);

    auto *playerRow = new QHBoxLayout;
    playerRow->addWidget(m_luPlayer, 1);
    playerRow->addWidget(m_cmdButton[btnResult]);
    auto *betRow = new QHBoxLayout;
    betRow->addWidget(m_cboCustomBet, 1);
    betRow->addWidget(m_cboPeriod);
    auto *dateRow = new QHBoxLayout;
    dateRow->addWidget(m_dtpWagerDate[0]);
    dateRow->addWidget(new QLabel(QStringLiteral("-"), frame));
    dateRow->addWidget(m_dtpWagerDate[1]);
    dateRow->addStretch();

    m_lblGameDate = criterionLabel(QStringLiteral("Game Date:"), m_cboData[1], frame);
    m_lblGameDate->setObjectName(QStringLiteral("lblGameDate"));
    int row = 0;
    // The label is placed on the current row and the field's own statement then moves row on, so
    // both share a line. A new criterion needs the same pair of calls, with the increment in the
    // second.
    grid->addWidget(criterionLabel(QStringLiteral("Player:"), m_luPlayer, frame), row, 0);
    grid->addLayout(playerRow, row++, 1);
    grid->addWidget(criterionLabel(QStringLiteral("Season:"), m_cboData[0], frame), row, 0);
    grid->addWidget(m_cboData[0], row++, 1);
    grid->addWidget(m_lblGameDate, row, 0);
    grid->addWidget(m_cboData[1], row++, 1);
    grid->addWidget(criterionLabel(QStringLiteral("Bet Type:"), m_cboCustomBet, frame), row, 0);
    grid->addLayout(betRow, row++, 1);
    grid->addWidget(criterionLabel(QStringLiteral("Wager Result:"), m_cboWagerResult, frame), row, 0);
    grid->addWidget(m_cboWagerResult, row++, 1);
    grid->addWidget(criterionLabel(QStringLiteral("Wager Date:"), m_dtpWagerDate[0], frame), row, 0);
    grid->addLayout(dateRow, row++, 1);

    struct Command
    {
        Button index;
        const char *caption;
        const char *icon;
        const char *tip;
    };
    const Command commands[] = {
        {btnSearch, "&Search", "reports", "Search for wagers"},
        {btnClear, "&Clear", "undo", "Clear search criteria and results"},
        {btnNew, "&New", "new", "Add a new wager"},
        {btnEdit, "&Edit", "wagers", "Edit the selected wager"},
        {btnDelete, "&Delete", "delete", "Delete selected wager"},
        {btnPrint, "&Print", "print", "Print search results"},
        {btnHelp, "&Help", "help", "Show help"},
        {btnExit, "E&xit", "exit", "Exit this screen"},
    };
    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(2);
    for (const Command &c : commands) {
        // Picture above caption, so that eight buttons fit in one row beside the ticket.
        auto *button = new QToolButton(frame);
        button->setIcon(ScreenKit::Icon(QLatin1String(c.icon)));
        button->setText(QLatin1String(c.caption));
        button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        button->setMinimumWidth(Widgets::TwipsToPixelsX(675, frame));
        button->setObjectName(ScreenKit::ControlArrayName("cmdButton", c.index));
        button->setToolTip(QLatin1String(c.tip));
        button->setFocusPolicy(Qt::StrongFocus);
        // Stored under its enum value, not its place in the table, so the table's order decides
        // just the order on screen.
        m_cmdButton[c.index] = button;
        buttons->addWidget(button);
    }
    // New and Edit make sense beside the wager entry screen, so they appear when Form_Activate
    // finds bFromPicks set.
    m_cmdButton[btnNew]->setVisible(false);
    m_cmdButton[btnEdit]->setVisible(false);
    buttons->addStretch();
    grid->addLayout(buttons, row, 0, 1, 2);
    grid->setColumnStretch(1, 1);
    // Runs over the whole enum, btnResult included, so a new Button value needs a widget by this
    // point; otherwise connect is given a null sender. The index is captured by value, as the loop
    // variable is gone when a click arrives.
    for (int i = 0; i < ButtonCount; ++i)
        connect(m_cmdButton[i], &QToolButton::clicked, this, [this, i] { runButton(i); });
}

void frmFindPicks::buildResults(QWidget *frame)
{
    auto *layout = new QVBoxLayout(frame);
    m_grdSearch = new Platform::DataGrid(frame);
    m_grdSearch->setObjectName(QStringLiteral("grdSearch"));
    m_grdSearch->SetFilterBarVisible(true);
    m_grdSearch->SetKeyColumn(QStringLiteral("Wager ID"));
    m_grdSearch->view()->setWordWrap(false);
    m_grdSearch->view()->horizontalHeader()->setSectionsClickable(true);
    layout->addWidget(m_grdSearch, 1);
    m_totals = new QWidget(frame);
    m_totals->setObjectName(QStringLiteral("totals"));
    m_panWagerAmt = totalsPanel(QStringLiteral("panWagerAmt"), m_totals);
    m_panPayout = totalsPanel(QStringLiteral("panPayout"), m_totals);
    m_panTotalPayout = totalsPanel(QStringLiteral("panTotalPayout"), m_totals);
    m_panBalance = totalsPanel(QStringLiteral("panBalance"), m_totals);
    m_panBalance->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // The four panels are positioned by hand, so the strip has no layout to give it a height. It
    // takes the height one panel asks for plus 4 pixels.
    m_totals->setFixedHeight(m_panBalance->sizeHint().height() + 4);
    layout->addWidget(m_totals);

    connect(m_grdSearch, &Platform::DataGrid::DblClick, this, &frmFindPicks::grdSearch_DblClick);
    connect(m_grdSearch, &Platform::DataGrid::FilterChange, this, &frmFindPicks::grdSearch_FilterChange);
    // The signal also comes when the cell changes within a row. Moving from column 2 to column 3
    // on row 5 gives a last row of 5 and a current row of 5, so the row handler is not run again
    // for the same wager.
    connect(m_grdSearch, &Platform::DataGrid::RowColChange, this, [this](int lastRow, int) {
        if (lastRow != m_grdSearch->CurrentRow())
            grdSearch_RowColChange();
    });
    connect(m_grdSearch->view()->horizontalHeader(), &QHeaderView::sectionClicked, this,
            &frmFindPicks::grdSearch_HeadClick);
    // The panels follow their columns when a column is widened or the grid scrolls sideways.
    connect(m_grdSearch->view()->horizontalHeader(), &QHeaderView::sectionResized, this, [this] { placeTotalsPanels(); });
    connect(m_grdSearch->view()->horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] { placeTotalsPanels(); });
}

// Keeps the action in m_menuItems under its name, where Form_Activate and EnableCommands look it
// up. They use the result without a null check, so a renamed item has to be renamed there as well.
// The action is returned so that a caller can go on to hide it.
QAction *frmFindPicks::addMenuItem(QMenu *menu, const QString &name, const QString &caption,
                                   void (frmFindPicks::*handler)())
{
    QAction *action = menu->addAction(caption);
    action->setObjectName(name);
    m_menuItems.insert(name, action);
    if (handler)
        connect(action, &QAction::triggered, this, handler);
    else
        action->setEnabled(false); // a command this screen does not offer yet
    return action;
}

void frmFindPicks::buildMenus(QMenuBar *bar)
{
    QMenu *file = bar->addMenu(QStringLiteral("&File"));
    file->setObjectName(QStringLiteral("mnuFile"));
    addMenuItem(file, QStringLiteral("mnuNewWager"), QStringLiteral("&New Wager"), &frmFindPicks::mnuNewWager);
    file->addSeparator();
    addMenuItem(file, QStringLiteral("mnuSearch"), QStringLiteral("&Search"), &frmFindPicks::mnuSearch);
    addMenuItem(file, QStringLiteral("mnuEdit"), QStringLiteral("&Edit"), &frmFindPicks::mnuEdit)->setVisible(false);
    addMenuItem(file, QStringLiteral("mnuClear"), QStringLiteral("&Clear"), &frmFindPicks::mnuClear);
    file->addSeparator();
    addMenuItem(file, QStringLiteral("mnuDelete"), QStringLiteral("&Delete Wager"), &frmFindPicks::mnuDelete);
    addMenuItem(file, QStringLiteral("mnuDeleteAllInGrid"), QStringLiteral("Delete Wagers In Grid"),
                &frmFindPicks::mnuDeleteAllInGrid);
    addMenuItem(file, QStringLiteral("mnuDeleteAll"), QStringLiteral("Delete &All Wagers"), &frmFindPicks::mnuDeleteAll);
    file->addSeparator();
    addMenuItem(file, QStringLiteral("mnuResult"), QStringLiteral("&Result"), &frmFindPicks::mnuResult);
    addMenuItem(file, QStringLiteral("mnuPrint"), QStringLiteral("&Print"), &frmFindPicks::mnuPrint);
    file->addSeparator();
    addMenuItem(file, QStringLiteral("mnuExit"), QStringLiteral("E&xit"), &frmFindPicks::mnuExit);

    QMenu *quick = bar->addMenu(QStringLiteral("&Quick Search"));
    quick->setObjectName(QStringLiteral("mnuQuickSearch"));
    // The order is a contract with quickSearch: the menu passes the position counted from 1, and
    // the results table there uses the same number. The third caption, "Player &Won", is sent as 3
    // and finds "Player Won".
    const char *captions[] = {"All &bets", "&Pending", "Player &Won", "Player &Lost", "&No Action",
                              "Won, Lost, or No &Action"};
    for (int day = 0; day < 2; ++day) {
        QMenu *sub = quick->addMenu(day == 0 ? QStringLiteral("&Today") : QStringLiteral("&Yesterday"));
        const QString name = day == 0 ? QStringLiteral("mnuQSToday") : QStringLiteral("mnuQSYesterday");
        for (int i = 1; i <= 6; ++i) {
            QAction *action = sub->addAction(QLatin1String(captions[i - 1]));
            action->setObjectName(ScreenKit::ControlArrayName(name.toLatin1().constData(), i));
            m_menuItems.insert(action->objectName(), action);
            connect(action, &QAction::triggered, this, [this, day, i] {
                if (day == 0)
                    mnuQSToday(i);
                else
                    mnuQSYesterday(i);
            });
        }
    }

    QMenu *exportMenu = bar->addMenu(QStringLiteral("&Export"));
    exportMenu->setObjectName(QStringLiteral("mnuExport"));
    addMenuItem(exportMenu, QStringLiteral("mnuExcel"), QStringLiteral("&Excel"), &frmFindPicks::mnuExcel);
    addMenuItem(exportMenu, QStringLiteral("mnuTabDelimitted"), QStringLiteral("&Tab Delimitted"),
                &frmFindPicks::mnuTabDelimitted);
    addMenuItem(exportMenu, QStringLiteral("mnuCommaDelimitted"), QStringLiteral("&Comma Delimitted"),
                &frmFindPicks::mnuCommaDelimitted);
    addMenuItem(exportMenu, QStringLiteral("mnuHTML"), QStringLiteral("&HTML"), &frmFindPicks::mnuHTML);

    QMenu *help = bar->addMenu(QStringLiteral("&Help"));
    help->setObjectName(QStringLiteral("mnuHelp"));
    addMenuItem(help, QStringLiteral("mnuAbout"), QStringLiteral("&About"), &frmFindPicks::mnuAbout);
    addMenuItem(help, QStringLiteral("mnuOnlineHelp"), QStringLiteral("&Help"), &frmFindPicks::mnuOnlineHelp);
}

// Returns a reference so that a FlagGuard can set the flag in place. When the context supplies a
// flag, it is shared with whoever owns it, and that owner must keep it alive as long as this
// screen; otherwise the screen's own member serves.
bool &frmFindPicks::suppressFlag() const
{
    return m_context.suppressEvents ? *m_context.suppressEvents : m_ownSuppress;
}

// Must run before the first search. The order matters: connections first, then the lists read
// through them, then mnuClear to give the grid its columns, and last the window size that depends
// on those columns.
void frmFindPicks::Form_Load()
{
    const Platform::Connection &connection = m_context.connection;
    m_oWager->SetActiveConnection(connection);
    m_oPlayer->SetActiveConnection(connection);
    m_oSeason->SetActiveConnection(connection);
    m_oSchedules->SetActiveConnection(connection);
    m_luPlayer->SetActiveConnection(connection);
    m_luPlayer->SetValue(-1);

    CCorbalt lookups;
    lookups.SetActiveConnection(connection);
    {
        ScreenKit::ComboListBox seasons(*m_cboData[0]);
        seasons.Clear();
        m_oSeason->GetSeasons(0, &seasons, true, false, false, false, false);
        ScreenKit::ComboListBox bets(*m_cboCustomBet);
        lookups.GetData(WagerCustomBet, &bets, -1, false);
        ScreenKit::ComboListBox results(*m_cboWagerResult);
        lookups.GetData(WagerResult, &results, QVariant(), false);
    }
    // Puts a blank entry with data 0 on top of each list. Choosing it stores 0, the same value the
    // criterion holds when nothing is chosen, so a clerk can take a criterion back without
    // clearing the rest.
    for (QComboBox *combo : {m_cboData[0], m_cboCustomBet, m_cboWagerResult})
        combo->insertItem(0, QString(), 0);
    // This entry does not come from the lookup. It carries its own constant as item data and is
    // searched like any other result. quickSearch finds it by its text, so the wording has to
    // match the last entry of the table there.
    m_cboWagerResult->addItem(QStringLiteral("Won, Lost, or No Action"), kWonLostOrNoAction);

    m_sDateOrWeek.clear();
    m_lCustomBetID = 0;
    m_lSeasonID = 0;
    m_lWagerResultID = 0;
    m_iPeriod = kAnyPeriod;
    // From here on changeEvent lets an activation of the window run Form_Activate.
    m_loaded = true;
    // Besides resetting the criteria, this loads the search's columns without rows; the width
    // worked out next needs those columns in the grid.
    mnuClear();
    // Wide enough for the grid's columns where the desktop allows it; this size is the least.
    const int wanted = width() + m_grdSearch->FittingWidth() - m_grdSearch->view()->width();
    // The window grows by what the grid lacks and never shrinks here. With a window of 900,
    // columns needing 1100 and a view of 860, wanted is 900 + 1100 - 860 = 1140, cut down to the
    // room on the desktop if that is less.
    if (wanted > width())
        resize(std::min(wanted, ScreenKit::WindowRoom(*this).width()), height());
    // Read after the resize, so the widened window becomes the least size. It is stored in twips
    // because the greatest size is too: at 96 dpi, 900 pixels become 13500.
    m_lMinWidth = qRound(Widgets::PixelsToTwipsX(width(), this));
    m_lMinHeight = qRound(Widgets::PixelsToTwipsY(height(), this));
    AnchorControls(false);
}

// The flag is set first because Form_Activate reads it to show the entry commands. Form_Activate
// is called directly since a window that is already active gets no activation change; when one
// does come, the second run repeats the same settings.
void frmFindPicks::ShowFromPicks()
{
    bFromPicks = true;
    show();
    raise();
    activateWindow();
    Form_Activate();
}

// Runs each time the loaded window becomes active. With wagers in the grid the focus goes there;
// without them a criterion that already has the focus keeps it, so coming back from another window
// does not move the clerk to the player field.
void frmFindPicks::Form_Activate()
{
    ShowStatusPrompt(QString());
    if (bFromPicks) {
        m_cmdButton[btnNew]->setVisible(true);
        m_cmdButton[btnEdit]->setVisible(true);
        m_cmdButton[btnResult]->setVisible(true);
        m_menuItems.value(QStringLiteral("mnuEdit"))->setVisible(true);
    }
    // The grid while it has wagers; before a search the first criterion.
    if (hasRows())
        m_grdSearch->view()->setFocus();
    else if (!m_fraCriteria->isAncestorOf(focusWidget()))
        m_luPlayer->textBox()->setFocus();
    ScreenKit::FillWorkAreaHeight(*this);
}

// True drops the anchor object. False creates it if needed and sets the limits again, so it may be
// called repeatedly, but m_lMinWidth and m_lMinHeight must have been measured first.
void frmFindPicks::AnchorControls(bool bRelease)
{
    if (bRelease) {
        m_oAnchor.reset();
        return;
    }
    if (!m_oAnchor)
        m_oAnchor = std::make_unique<CAnchor>();
    // The layout keeps the results frame, grid and panels on the window's edges; what remains of
    // the anchoring is the least size (the size at load) and the greatest.
    m_oAnchor->SetFormDimensions(this, m_lMinWidth, kMaxWidthTwips, m_lMinHeight, kMaxHeightTwips);
}

// ---- Criteria ------------------------------------------------------------------------------------

void frmFindPicks::cboData_Click(int Index)
{
    // Index 0 means the season changed, 1 the game date or week. A season change refills the
    // dates, picks one and calls this method again with 1; that second pass loads the periods and
    // stores the date in the form the search takes.
    QComboBox *seasonBox = m_cboData[0];
    QComboBox *dateBox = m_cboData[1];
    // Without a season there can be no date, so both criteria are dropped and the list emptied,
    // whichever box was changed. mnuClear relies on this branch to reset the two without a query.
    if (seasonBox->currentIndex() < 0 || seasonBox->currentText().isEmpty()) {
        m_lSeasonID = 0;
        dateBox->clear();
        m_sDateOrWeek.clear();
        return;
    }
    m_lSeasonID = chosenData(seasonBox).value_or(0);
    try {
        if (Index == 0) {
            // Lets waiting repaints through before the queries start. User input is held back, so
            // a second click cannot enter this method while the first is still at work.
            QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            CCorbalt lookups;
            lookups.SetActiveConnection(m_context.connection);
            ScreenKit::ComboListBox dates(*dateBox);
            lookups.GetData(GameDates, &dates, m_lSeasonID, false);
            // The blank entry goes in after the list is filled, which puts the first real entry at
            // position 1, where the next test looks.
            dateBox->insertItem(0, QString());
            m_sDateOrWeek = m_oSchedules->GetUpcomingGameDate(m_lSeasonID);
            // The first real entry decides for the whole list. "Week 1" starts with "WEEK" in
            // capitals, so the texts are used as they stand; "September ..." gives "SEPT", so they
            // are treated as dates and converted.
            m_bWeeks = dateBox->count() > 1 && dateBox->itemText(1).left(4).toUpper() == QLatin1String("WEEK");
            if (!m_sDateOrWeek.isEmpty()) {
                const QString text = m_bWeeks ? m_sDateOrWeek
                                               : Conv::Format(Conv::DateValue(m_sDateOrWeek), QStringLiteral("mmmm dd, yyyy"));
                // A text that is not in the list leaves the box without a choice; the date found stays.
                const int found = dateBox->findText(text, Qt::MatchFixedString);
                // The match ignores case. Setting the index raises no activated signal, so the
                // date pass is called by hand; it also turns the long date text back into
                // mm/dd/yyyy.
                if (found >= 0) {
                    dateBox->setCurrentIndex(found);
                    cboData_Click(1);
                } else {
                    dateBox->setCurrentIndex(-1);
                }
            } else if (dateBox->count() > 0) {
                // With no upcoming date the last entry is taken. If the list holds just the blank
                // one, that is entry 0, and the second pass then leaves the date criterion empty.
                dateBox->setCurrentIndex(dateBox->count() - 1);
                cboData_Click(1);
            }
            return;
        }
        {
            // The inner block limits the guard to this one call, so the period handler works again
            // for the clerk's own choices, even after an exception.
            ScreenKit::FlagGuard suppress(suppressFlag());
            LoadPeriodList();
        }
        // No choice and the blank entry both count as an empty text and clear the criterion. A
        // week text is stored unchanged, while a date goes from the long form on screen to
        // mm/dd/yyyy.
        const QString text = dateBox->currentIndex() >= 0 ? dateBox->currentText() : QString();
        if (text.isEmpty())
            m_sDateOrWeek.clear();
        else
            m_sDateOrWeek = m_bWeeks ? text : Conv::Format(Conv::DateValue(text), QStringLiteral("mm/dd/yyyy"));
    } catch (const CorbaltError &e) {
        // The season was stored before the try block, so it stays chosen after an error, while the
        // date criterion keeps whatever it held when the error came.
        ShowError(e);
    }
}

// Runs whenever a date or week is chosen, not just on a new season. It catches its own errors, so
// after a failure here the message is shown and cboData_Click still goes on to store the date.
void frmFindPicks::LoadPeriodList()
{
    try {
        ScreenKit::ComboListBox periods(*m_cboPeriod);
        if (m_oSeason->PeriodWagering(m_lSeasonID, &periods)) {
            m_cboPeriod->insertItem(0, QString(), kAnyPeriod);
            m_cboPeriod->setCurrentIndex(0);
            cboPeriod_Click(); // does nothing: the caller has set bSuppressEvents
            m_cboPeriod->setEnabled(true);
            m_cboPeriod->setVisible(true);
        } else {
            m_cboPeriod->setVisible(false);
        }
        // Reset in both branches, so a period chosen for an earlier date is not carried silently
        // into the next search, least of all when the box has just been hidden.
        m_iPeriod = kAnyPeriod;
    } catch (const CorbaltError &e) {
        Prompts().Show(QStringLiteral("The following error has occurred:") + kCrLf + kCrLf + e.Description(),
                       MsgBox::Critical, QStringLiteral("Error: %1").arg(e.Number()));
    }
}

void frmFindPicks::cboCustomBet_Click()
{
    m_lCustomBetID = chosenData(m_cboCustomBet).value_or(0);
}

void frmFindPicks::cboWagerResult_Click()
{
    m_lWagerResultID = chosenData(m_cboWagerResult).value_or(0);
}

void frmFindPicks::cboPeriod_Click()
{
    // While the list is being filled the stored period must not follow the box; LoadPeriodList
    // sets it itself at the end.
    if (suppressFlag())
        return;
    m_iPeriod = static_cast<qint16>(chosenData(m_cboPeriod).value_or(kAnyPeriod));
}

qint32 frmFindPicks::playerValue() const
{
    return static_cast<qint32>(m_luPlayer->Value());
}

// Asks the recordset of m_oWager, which is also the one the grid shows. The open test comes first,
// so the count is not read from a closed recordset. The const_cast is there to call rstData from a
// const method; nothing is changed.
bool frmFindPicks::hasRows() const
{
    const Platform::Recordset &rst = const_cast<frmFindPicks *>(this)->m_oWager->rstData();
    return rst.IsOpen() && rst.RecordCount() > 0;
}

// ---- Search, quick searches, totals ---------------------------------------------------------------

void frmFindPicks::noWagersFound()
{
    // Emptied before the message opens, so no ticket of an earlier wager stands beside "No wagers
    // found".
    m_txtMessage->clear();
    Prompts().Show(kNoWagersText, MsgBox::Information, kNoWagersTitle);
}

// Hands the criteria to m_oWager, shows its recordset in the grid, then brings widths, commands,
// current row and totals into line with it. The criteria come from the members the click handlers
// keep, except player and dates, which are read from their controls now.
void frmFindPicks::mnuSearch()
{
    // A name typed that matches no player: nothing is searched, the grid keeps its rows.
    if (playerValue() == -1 && !m_luPlayer->Text().isEmpty()) {
        // The value -1 counts as a failed match only while there is text in the field. With the
        // field empty the search goes ahead without this message.
        noWagersFound();
        return;
    }
    try {
        ScreenKit::BusyCursor busy;
        m_oWager->SetSearchWagerResultID(m_lWagerResultID);
        // The text is what tells an empty picker from a filled one; an empty one is passed as a
        // null QDate. The same holds for the end date.
        m_oWager->SetSearchStartDate(m_dtpWagerDate[0]->Text().isEmpty() ? QDate() : m_dtpWagerDate[0]->Value().toDate());
        m_oWager->SetSearchEndDate(m_dtpWagerDate[1]->Text().isEmpty() ? QDate() : m_dtpWagerDate[1]->Value().toDate());
        m_oWager->SetOutstandingBalanceOnly(false);
        m_oWager->GetWagers(0, WagerSearchType::SummaryGrid, m_lSeasonID, m_sDateOrWeek, playerValue(), m_lCustomBetID,
                            m_iPeriod);
        m_grdSearch->SetRecordset(m_oWager->rstData());
        SetColumnWidths();
        EnableCommands();
        // The first wager is the current one, with its ticket beside the criteria.
        if (m_grdSearch->RowCount() > 0)
            m_grdSearch->SetCurrentRow(0);
        // Has to follow the setters above: the wager result and the two dates are not among the
        // arguments of the totals query but are held by m_oWager.
        GetTotals();
        ShowStatusPrompt(QString());
        // The busy cursor ends before the message box may open, or the clerk would have to answer
        // it under an hourglass.
        busy.release();
        if (!hasRows())
            noWagersFound();
    } catch (const CorbaltError &e) {
        ShowError(e);
    }
    m_grdSearch->view()->setFocus();
}

// A text that is not in the list leaves the choice as it was. No activated signal is raised, so
// the caller has to run the box's click handler itself.
void frmFindPicks::setComboToText(QComboBox *combo, const QString &text)
{
    const int found = combo->findText(text, Qt::MatchFixedString);
    if (found >= 0)
        combo->setCurrentIndex(found);
}

void frmFindPicks::quickSearch(int Index, int daysBack)
{
    // Starts from empty criteria, so a season, player or bet type left from an earlier search
    // cannot narrow the quick one.
    mnuClear();
    static const char *const results[] = {"", "", "Pending", "Player Won", "Player Lost", "No Action",
                                          "Won, Lost, or No Action"};
    // Index 1, "All bets", sets no result and keeps the cleared one; the two empty strings at the
    // front just keep the numbering in step with the menu. Index 4, for example, chooses "Player
    // Lost".
    if (Index >= 2 && Index <= 6) {
        setComboToText(m_cboWagerResult, QLatin1String(results[Index]));
        cboWagerResult_Click();
    }
    // The book's one clock, so a search just after midnight takes the new day.
    const QDate day = modCorbalt::GetServerDate(m_context.connection).date().addDays(-daysBack);
    const QString text = Conv::Format(day, QStringLiteral("m/d/yyyy"));
    // The same day at both ends makes a range of a single day. mnuSearch reads the pickers, so
    // both must be set before it is called.
    m_dtpWagerDate[0]->SetText(text);
    m_dtpWagerDate[1]->SetText(text);
    mnuSearch();
}

void frmFindPicks::mnuQSToday(int Index) { quickSearch(Index, 0); }
void frmFindPicks::mnuQSYesterday(int Index) { quickSearch(Index, 1); }

// Clears the four texts and, if asked, hides the panels too. Without hiding, the empty frames keep
// their place under the columns.
void frmFindPicks::emptyTotals(bool hide)
{
    for (QLabel *panel : {m_panWagerAmt, m_panPayout, m_panTotalPayout, m_panBalance}) {
        panel->clear();
        if (hide)
            panel->setVisible(false);
    }
}

// Takes the sums from a query of their own, not by adding up the grid's rows. An answer without a
// record hides the panels; otherwise its first record fills all four.
void frmFindPicks::GetTotals()
{
    try {
        Platform::Recordset totals = m_oWager->GetTotals(0, m_lSeasonID, m_sDateOrWeek, playerValue(), m_lCustomBetID,
                                                         m_iPeriod);
        if (!totals.IsOpen() || totals.RecordCount() == 0) {
            emptyTotals(true);
            return;
        }
        totals.MoveFirst();
        m_panWagerAmt->setText(TotalText(totals.Value(QStringLiteral("Wager Amount"))));
        m_panPayout->setText(TotalText(totals.Value(QStringLiteral("Payout"))));
        m_panTotalPayout->setText(TotalText(totals.Value(QStringLiteral("Total Payout"))));
        // With 150 owed to the player and 100 to the manager the net is 50, shown as "To Player"
        // in dark green. The last argument matters at a net of 0, where "Paid In Full" is shown
        // just when the grid has rows.
        const BalanceShown balance = BalanceText(StoredMoney(totals.Value(QStringLiteral("Amt Paid To Player"))),
                                                 StoredMoney(totals.Value(QStringLiteral("Amt Paid To Manager"))),
                                                 hasRows());
        m_panBalance->setText(balance.text);
        QPalette palette = m_panBalance->palette();
        // WindowText is the colour role a QLabel draws its text with. Changing a copy of the
        // panel's own palette leaves its other colours alone.
        palette.setColor(QPalette::WindowText, balance.colour);
        m_panBalance->setPalette(palette);
        for (QLabel *panel : {m_panWagerAmt, m_panPayout, m_panTotalPayout, m_panBalance})
            panel->setVisible(true);
        placeTotalsPanels();
    } catch (const CorbaltError &e) {
        ShowError(e);
    }
}

// Must be called after each change of the recordset, as mnuSearch and mnuClear do. Edit and Result
// are switched both as button and as menu item, Delete and Print as buttons alone.
void frmFindPicks::EnableCommands()
{
    const bool rows = hasRows();
    for (int index : {btnEdit, btnResult})
        m_cmdButton[index]->setEnabled(rows);
    for (const char *name : {"mnuEdit", "mnuResult"})
        m_menuItems.value(QLatin1String(name))->setEnabled(rows);
    // The menu's delete, print and export commands answer an empty grid themselves.
    for (int index : {btnDelete, btnPrint})
        m_cmdButton[index]->setEnabled(rows);
}

void frmFindPicks::clearComboChoice(QComboBox *combo)
{
    // Position -1 means no entry at all, unlike the blank entry at 0, yet both end up as 0 through
    // chosenData. The click handlers are not triggered by this, so mnuClear calls them next.
    combo->setCurrentIndex(-1);
}

// Brings the screen back to its state after loading: criteria, grid, filter, ticket and totals.
// Form_Load and quickSearch build on it, so a new criterion has to be reset here as well.
void frmFindPicks::mnuClear()
{
    for (QComboBox *combo : {m_cboData[0], m_cboData[1], m_cboCustomBet, m_cboWagerResult, m_cboPeriod})
        clearComboChoice(combo);
    // The season box has no choice by now, so this takes the early way out: season and date are
    // reset and the date list emptied without a lookup.
    cboData_Click(0);
    cboCustomBet_Click();
    cboWagerResult_Click();
    m_luPlayer->SetText(QString());
    // After this playerValue gives 0, not the -1 that mnuSearch takes for an unmatched name when
    // there is text.
    m_luPlayer->SetValue(0);
    for (Controls::DatePicker *picker : m_dtpWagerDate)
        picker->SetValue(QVariant());

    m_cboPeriod->setVisible(false);
    m_cboPeriod->clear();
    // Set directly, because no click handler is called for the period box here.
    m_iPeriod = kAnyPeriod;

    try {
        // The search's own columns with no row: no wager has the number -1.
        m_oWager->GetWagers(-1, WagerSearchType::SummaryGrid, 0, QString(), 0, 0, 0);
        m_grdSearch->SetRecordset(m_oWager->rstData());
        // The grid has just been given another recordset, so the widths are set again, as after a
        // search.
        SetColumnWidths();
        EnableCommands();
    } catch (const CorbaltError &e) {
        ShowError(e);
    }
    // The empty grid in the colour of the window's buttons until the next layout.
    QPalette palette = m_grdSearch->view()->palette();
    palette.setColor(QPalette::Base, QApplication::palette().color(QPalette::Button));
    m_grdSearch->view()->setPalette(palette);
    // Checked because the query above may have failed and left no open recordset to take the
    // filter from.
    if (m_oWager->rstData().IsOpen())
        Platform::ClearGridFilter(*m_grdSearch, m_oWager->rstData());
    m_txtMessage->clear();
    emptyTotals(true);
    ShowStatusPrompt(QString());
}

void frmFindPicks::mnuNewWager()
{
    // Without an entry screen there is nowhere to start a wager, so the command does nothing.
    if (!m_entry)
        return;
    m_entry->NewWager(false, QString());
    ReturnToPicks();
}

void frmFindPicks::mnuEdit()
{
    grdSearch_DblClick();
}

// Sends each button to the method behind its menu item, so button and menu cannot drift apart. An
// index without a case is ignored.
void frmFindPicks::runButton(int index)
{
    switch (index) {
    case btnSearch: mnuSearch(); break;
    case btnClear: mnuClear(); break;
    case btnNew: mnuNewWager(); break;
    case btnEdit: mnuEdit(); break;
    case btnDelete: mnuDelete(); break;
    case btnPrint: mnuPrint(); break;
    case btnHelp: mnuOnlineHelp(); break;
    case btnExit: mnuExit(); break;
    case btnResult: mnuResult(); break;
    default: break;
    }
}

// ---- Window events ---------------------------------------------------------------------------------

bool frmFindPicks::eventFilter(QObject *watched, QEvent *event)
{
    // The panels follow the grid's columns wherever the layout puts the grid and the strip.
    if ((event->type() == QEvent::Resize || event->type() == QEvent::Move) && m_grdSearch &&
        (watched == m_totals || watched == m_grdSearch->view()->horizontalHeader() || watched == m_grdSearch))
        placeTotalsPanels();
    const std::optional<ScreenKit::WindowKey> key = ScreenKit::KeyPressIn(this, watched, event);
    // Passes on whatever is not a key press for this window, and key presses with a modifier too,
    // so Ctrl+Enter, for instance, keeps its usual meaning.
    if (!key || key->modifiers != Qt::NoModifier)
        return QWidget::eventFilter(watched, event);
    if (key->key == Qt::Key_Escape) {
        if (bFromPicks)
            ReturnToPicks();
        // Escape stops here even when the screen was not opened from the entry screen; it then
        // simply has no effect.
        return true;
    }
    if (key->key == Qt::Key_Return || key->key == Qt::Key_Enter) {
        // Enter on a row opens it; among the criteria it searches, as the default button.
        if (key->widget == m_grdSearch->view()) {
            grdSearch_DblClick();
            return true;
        }
        // Tool buttons are left out, so pressing Enter with the focus on Clear or Exit does not
        // start a search; the key goes on to the button instead.
        if (m_fraCriteria->isAncestorOf(key->widget) && !qobject_cast<QToolButton *>(key->widget)) {
            mnuSearch();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void frmFindPicks::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // The event comes both when the window gains and when it loses activation, so isActiveWindow
    // picks out the gain.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && m_loaded)
        Form_Activate();
}

void frmFindPicks::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeTotalsPanels();
}

void frmFindPicks::closeEvent(QCloseEvent *event)
{
    // The control box goes back to the wager entry screen first.
    if (!m_unloaded && bFromPicks)
        ReturnToPicks();
    // Marks the screen as closed, so a second close event does not go back to the entry screen
    // again. ReturnToPicks is called before the flags change, while bFromPicks still holds.
    m_unloaded = true;
    bFromPicks = false;
    m_oAnchor.reset();
    event->accept();
}

} // namespace Corbalt::Search
