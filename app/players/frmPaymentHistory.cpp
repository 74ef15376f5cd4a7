// The payment history screen: criteria, the grid with its layout, recipient colours, filter row
// and heading sorts, the comment of the current payment, deleting a payment, exports and print.

#include "app/players/frmPaymentHistory.h"

#include "app/players/PaymentRights.h"
#include "app/screenkit/Icons.h"
#include "app/screenkit/KeyedStatusBar.h"
#include "app/screenkit/MessageTexts.h"
#include "app/screenkit/ResultColours.h"
#include "app/screenkit/ScopedGuards.h"
#include "app/screenkit/ScreenControls.h"
#include "app/screenkit/WindowKeys.h"
#include "app/screenkit/WindowSize.h"
#include "business/accounts/CPlayer.h"
#include "business/accounts/PaymentKind.h"
#include "business/wagerbook/PaymentLedger.h"
#include "common/Clock.h"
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
#include <QDynamicPropertyChangeEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace Corbalt::Players {

using ScreenKit::kCrLf;

namespace {

// Field names as the payment query returns them, used to read values by name from the recordset
// and the grid model. They must match the query's own names, not the captions shown to the user.
const QString kPaymentHistoryID = QStringLiteral("PaymentHistoryID");
const QString kRecipient = QStringLiteral("Recipient");
const QString kPaymentAmt = QStringLiteral("PaymentAmt");
const QString kPaymentType = QStringLiteral("PaymentType");
// Upper limits that AnchorControls hands to the anchor. A twip is 1/1440 inch, so at 96 dpi, where
// 15 twips make a pixel, they come to 1280 by 1000 pixels.
constexpr int kMaxWidthTwips = 19200;
constexpr int kMaxHeightTwips = 15000;

// Shown columns by position: caption, width in twips, number format.
struct PaymentColumn
{
    // One of the Column values: the field's place in the query, which is the key SetColumnWidths
    // matches on. The order of entries in the table therefore does not matter.
    int position;
    const char *caption;
    int widthTwips;
    // A null pointer leaves the column's format unset.
    const char *format;
};
// PaymentHistoryID and PlayerID have no entry here; SetColumnWidths hides those two positions, so
// they need no caption or width.
const PaymentColumn kPaymentColumns[] = {
    {frmPaymentHistory::colAlias, "Player", 1800, nullptr},
    {frmPaymentHistory::colRecipient, "Payment Made To", 1500, nullptr},
    {frmPaymentHistory::colPaymentAmt, "Payment Amt", 1200, "$######0.#0"},
    {frmPaymentHistory::colPaymentDate, "Payment Date", 1900, nullptr},
    {frmPaymentHistory::colAddedBy, "Added By", 2500, nullptr},
    {frmPaymentHistory::colComment, "Comment", 1500, nullptr},
    {frmPaymentHistory::colPaymentType, "Kind", 1900, nullptr},
};

// Who was paid, at a glance: the manager in red, the player in green; a row that hands no money
// over (a move, a netting, an adjustment of the debit/credit) in its own colour.
QColor recipientColour(const Platform::GridRow &row, const QString &field, bool highlighted)
{
    // The recipient, amount and kind cells are coloured. Other fields get an invalid QColor, which
    // carries no colour of its own. The comparison ignores case, so the spelling of the field name
    // in the query may vary in that respect.
    if (field.compare(kRecipient, Qt::CaseInsensitive) != 0 && field.compare(kPaymentAmt, Qt::CaseInsensitive) != 0 &&
        field.compare(kPaymentType, Qt::CaseInsensitive) != 0)
        return {};
    // The colour depends on the kind as well as the recipient: an adjustment, a move or a netting
    // gives false here even when the recipient is the player or the manager.
    const bool cash = PaymentKindOf(row.Value(kPaymentType)) == PaymentKind::Payment;
    return ScreenKit::PaymentRowColour(Variant::TrimmedText(row.Value(kRecipient)), cash, highlighted);
}

} // namespace

// Builds and wires the widgets without touching the database. The connection reaches the player
// object and the lookup in Form_Load, so that has to run before a search or OpenFor.
frmPaymentHistory::frmPaymentHistory(PaymentHistoryContext context, QWidget *parent)
    : QWidget(parent)
    , m_context(std::move(context))
    , m_oPlayer(std::make_unique<CPlayer>())
{
    // With this flag the widget is a window of its own even when a parent is given; otherwise it
    // would be drawn inside the parent.
    setWindowFlag(Qt::Window);
    setObjectName(QStringLiteral("frmPaymentHistory"));
    setWindowTitle(QStringLiteral("Payment History"));
    setWindowIcon(ScreenKit::Icon(QStringLiteral("payouts")));

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto *bar = new QMenuBar(this);
    bar->setObjectName(QStringLiteral("mnuBar"));
    layout->setMenuBar(bar);

    auto *body = new QWidget(this);
    auto *bodyLayout = new QVBoxLayout(body);
    // Both builders return boxes without a parent. Adding them to this layout makes body their
    // parent, and with that their owner.
    bodyLayout->addWidget(buildCriteria());
    bodyLayout->addWidget(buildResults(), 1);
    layout->addWidget(body, 1);

    m_stbStatus = new ScreenKit::KeyedStatusBar(this);
    m_stbStatus->setObjectName(QStringLiteral("stbStatus"));
    m_stbStatus->AddPanel(QStringLiteral("Prompt"), QString(), {.spring = true});
    m_stbStatus->AddPanel(QStringLiteral("Date"), QString(), {.centred = true});
    layout->addWidget(m_stbStatus);
    buildMenus(bar);

    // Criteria, the commands, the grid, then the comment and its Save.
    QWidget *order[] = {m_luPlayer, m_dtpPaymentDate[0], m_dtpPaymentDate[1], m_cmdButton[btnSearch],
                        m_cmdButton[btnClear], m_cmdButton[btnDelete], m_cmdButton[btnPrint], m_cmdButton[btnExit],
                        m_grdSearch, m_txtComment, m_cmdSave};
    // Links neighbours pairwise, so the eleven widgets take ten calls, starting at index 1.
    // setTabOrder needs both widgets in the same window, which is why it waits until the boxes are
    // in the layout.
    for (size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);

    // Installed on the application so that keys going to child widgets are seen too. It comes
    // after the widgets are built because eventFilter uses the criteria box and the Search button
    // without checking that they exist.
    qApp->installEventFilter(this);
    ScreenKit::SizeFromLayout(*this, QSize(kDesignWidth, kDesignHeight));
}

frmPaymentHistory::~frmPaymentHistory()
{
    // Taken off before the members are destroyed, so application events no longer reach
    // eventFilter while the window is being torn down.
    qApp->removeEventFilter(this);
}

// Makes a criteria button and files it under its Button value. Those values have gaps (0, 1, 3, 4,
// 6), which a hash takes without empty slots. m_fraCriteria must already exist, as it becomes the
// parent.
QPushButton *frmPaymentHistory::addButton(int index, const QString &caption, const QString &tip, const QString &icon)
{
    auto *button = new QPushButton(ScreenKit::Icon(icon), caption, m_fraCriteria);
    button->setObjectName(ScreenKit::ControlArrayName("cmdButton", index));
    button->setToolTip(tip);
    m_cmdButton.insert(index, button);
    return button;
}

QWidget *frmPaymentHistory::buildCriteria()
{
    m_fraCriteria = new QGroupBox(QStringLiteral("Search Criteria"));
    m_fraCriteria->setObjectName(QStringLiteral("fraCriteria"));
    auto *grid = new QGridLayout(m_fraCriteria);

    m_luPlayer = new Controls::Lookup(m_fraCriteria);
    m_luPlayer->setObjectName(QStringLiteral("luPlayer"));
    // The clerk works with the alias, while the value LoadGrid reads from the box is passed on as
    // the player's ID.
    m_luPlayer->SetLookupTable(QStringLiteral("Player"));
    m_luPlayer->SetLookupField(QStringLiteral("Alias"));
    m_luPlayer->SetLookupIDField(QStringLiteral("PlayerID"));
    m_luPlayer->SetLookupResultListFields(QStringLiteral("Alias,FirstName AS [First Name],LastName As [Last Name]"));
    m_luPlayer->SetDataField(QStringLiteral("PlayerID"));
    m_luPlayer->SetFormWidth(5565);
    // Design sizes are kept in twips and converted for the screen in use: 3315 twips are 221
    // pixels at 96 dpi.
    m_luPlayer->setMinimumWidth(Widgets::TwipsToPixelsX(3315, m_fraCriteria));
    auto *playerLabel = new QLabel(QStringLiteral("Player:"), m_fraCriteria);
    playerLabel->setBuddy(m_luPlayer->textBox());

    auto *dates = new QHBoxLayout;
    for (int i = 0; i < 2; ++i) {
        m_dtpPaymentDate[i] = new Controls::DatePicker(m_fraCriteria);
        m_dtpPaymentDate[i]->setObjectName(ScreenKit::ControlArrayName("dtpPaymentDate", i));
        m_dtpPaymentDate[i]->setMinimumWidth(Widgets::TwipsToPixelsX(1515, m_fraCriteria));
    }
    dates->addWidget(m_dtpPaymentDate[0]);
    dates->addWidget(new QLabel(QStringLiteral("-"), m_fraCriteria));
    dates->addWidget(m_dtpPaymentDate[1]);
    dates->addStretch();
    auto *dateLabel = new QLabel(QStringLiteral("Payment Date:"), m_fraCriteria);
    dateLabel->setBuddy(m_dtpPaymentDate[0]);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(addButton(btnSearch, QStringLiteral("&Search"), QStringLiteral("Search payment history"),
                                 QStringLiteral("reports")));
    buttons->addWidget(addButton(btnClear, QStringLiteral("&Clear"), QStringLiteral("Clear search criteria and results"),
                                 QStringLiteral("undo")));
    buttons->addWidget(
        addButton(btnDelete, QStringLiteral("&Delete"), QStringLiteral("Delete selected payment"), QStringLiteral("delete")));
    buttons->addWidget(
        addButton(btnPrint, QStringLiteral("&Print"), QStringLiteral("Print search results"), QStringLiteral("print")));
    buttons->addWidget(addButton(btnExit, QStringLiteral("E&xit"), QStringLiteral("Exit this screen"), QStringLiteral("exit")));
    buttons->addStretch();
    // In a QDialog the default button answers Enter by itself. This is a plain QWidget, so
    // eventFilter starts the search for the criteria fields.
    m_cmdButton[btnSearch]->setDefault(true);
    // The buttons call the same handlers as the menu items in buildMenus, so a change to a command
    // holds for both.
    connect(m_cmdButton[btnSearch], &QPushButton::clicked, this, &frmPaymentHistory::mnuSearch);
    connect(m_cmdButton[btnClear], &QPushButton::clicked, this, &frmPaymentHistory::mnuClear);
    connect(m_cmdButton[btnDelete], &QPushButton::clicked, this, &frmPaymentHistory::mnuDelete);
    connect(m_cmdButton[btnPrint], &QPushButton::clicked, this, &frmPaymentHistory::mnuPrint);
    connect(m_cmdButton[btnExit], &QPushButton::clicked, this, &frmPaymentHistory::mnuExit);

    grid->addWidget(playerLabel, 0, 0);
    grid->addWidget(m_luPlayer, 0, 1);
    grid->addWidget(dateLabel, 1, 0);
    grid->addLayout(dates, 1, 1);
    // The button row spans three columns while the fields use two. The third column takes the
    // spare width, which keeps the fields at the left when the window grows.
    grid->addLayout(buttons, 2, 0, 1, 3);
    grid->setColumnStretch(2, 1);
    return m_fraCriteria;
}

QWidget *frmPaymentHistory::buildResults()
{
    auto *frame = new QGroupBox(QStringLiteral("Search Results"));
    frame->setObjectName(QStringLiteral("fraResults"));
    auto *layout = new QVBoxLayout(frame);
    m_grdSearch = new Platform::DataGrid(frame);
    m_grdSearch->setObjectName(QStringLiteral("grdSearch"));
    m_grdSearch->SetFilterBarVisible(true);
    // The payment's ID identifies a row although its column is hidden; cmdSave_Click uses it to
    // find the payment again after a reload.
    m_grdSearch->SetKeyColumn(kPaymentHistoryID);
    // A comment may run to 1000 characters; without wrapping it stays on one line of its row.
    m_grdSearch->view()->setWordWrap(false);
    // QHeaderView emits sectionClicked for clickable sections only, and sorting by heading depends
    // on that signal.
    m_grdSearch->view()->horizontalHeader()->setSectionsClickable(true);
    layout->addWidget(m_grdSearch, 1);
    m_lblCashTotal = new QLabel(frame);
    m_lblCashTotal->setObjectName(QStringLiteral("lblCashTotal"));
    layout->addWidget(m_lblCashTotal);

    auto *commentRow = new QHBoxLayout;
    m_lblComment = new QLabel(QStringLiteral("Comment:"), frame);
    m_lblComment->setObjectName(QStringLiteral("lblComment"));
    m_txtComment = new QPlainTextEdit(frame);
    m_txtComment->setObjectName(QStringLiteral("txtComment"));
    m_txtComment->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Tab moves on to Save instead of putting a tab character into the comment.
    m_txtComment->setTabChangesFocus(true);
    // Room for three lines plus 12 pixels for the frame and margins: a line spacing of 16 gives 16
    // * 3 + 12 = 60 pixels.
    m_txtComment->setFixedHeight(m_txtComment->fontMetrics().lineSpacing() * 3 + 12);
    m_lblComment->setBuddy(m_txtComment);
    m_cmdSave = new QPushButton(QStringLiteral("&Save"), frame);
    m_cmdSave->setObjectName(QStringLiteral("cmdSave"));
    m_cmdSave->setToolTip(QStringLiteral("Save Comment"));
    commentRow->addWidget(m_lblComment, 0, Qt::AlignTop);
    commentRow->addWidget(m_txtComment, 1);
    commentRow->addWidget(m_cmdSave, 0, Qt::AlignTop);
    layout->addLayout(commentRow);

    // The comment column holds at most what the box lets a clerk type.
    connect(m_txtComment, &QPlainTextEdit::textChanged, this, [this] {
        const QString text = m_txtComment->toPlainText();
        // This test also ends the recursion. The setPlainText below fires textChanged again, and
        // on that second pass the text is exactly kCommentLength long, so the handler returns.
        if (text.size() <= kCommentLength)
            return;
        QTextCursor cursor = m_txtComment->textCursor();
        // The position is read before setPlainText, which puts the cursor back at the start. It is
        // capped to the shortened text: after a paste that leaves the cursor at 1010 it goes to
        // 1000, while a cursor at 6 stays at 6 and the characters past the limit drop off the end.
        const int at = std::min(cursor.position(), kCommentLength);
        m_txtComment->setPlainText(text.left(kCommentLength));
        cursor = m_txtComment->textCursor();
        cursor.setPosition(at);
        m_txtComment->setTextCursor(cursor);
    });
    connect(m_cmdSave, &QPushButton::clicked, this, &frmPaymentHistory::cmdSave_Click);
    connect(m_grdSearch, &Platform::DataGrid::FilterChange, this, &frmPaymentHistory::grdSearch_FilterChange);
    connect(m_grdSearch, &Platform::DataGrid::RowColChange, this, [this](int lastRow, int) {
        // Moving between columns of the same row must not reload the comment, or text typed but
        // not yet saved would be lost.
        if (lastRow != m_grdSearch->CurrentRow())
            grdSearch_RowColChange();
    });
    // The signal carries the logical index, which stays equal to the field's position even though
    // SetColumnWidths moves the kind column on screen.
    connect(m_grdSearch->view()->horizontalHeader(), &QHeaderView::sectionClicked, this,
            &frmPaymentHistory::grdSearch_HeadClick);
    return frame;
}

// The name serves twice: as the action's object name and as the key under which MenuItem finds it,
// so it must be unique across the menus.
QAction *frmPaymentHistory::addMenuItem(QMenu *menu, const QString &name, const QString &caption,
                                        void (frmPaymentHistory::*handler)())
{
    QAction *action = menu->addAction(caption);
    action->setObjectName(name);
    m_menuItems.insert(name, action);
    connect(action, &QAction::triggered, this, handler);
    return action;
}

void frmPaymentHistory::buildMenus(QMenuBar *bar)
{
    QMenu *file = bar->addMenu(QStringLiteral("&File"));
    file->setObjectName(QStringLiteral("mnuFile"));
    addMenuItem(file, QStringLiteral("mnuSearch"), QStringLiteral("&Search"), &frmPaymentHistory::mnuSearch);
    addMenuItem(file, QStringLiteral("mnuClear"), QStringLiteral("&Clear"), &frmPaymentHistory::mnuClear);
    addMenuItem(file, QStringLiteral("mnuDelete"), QStringLiteral("&Delete"), &frmPaymentHistory::mnuDelete);
    addMenuItem(file, QStringLiteral("mnuPrint"), QStringLiteral("&Print"), &frmPaymentHistory::mnuPrint);
    file->addSeparator();
    addMenuItem(file, QStringLiteral("mnuExit"), QStringLiteral("E&xit"), &frmPaymentHistory::mnuExit);

    QMenu *exports = bar->addMenu(QStringLiteral("&Export"));
    exports->setObjectName(QStringLiteral("mnuExport"));
    addMenuItem(exports, QStringLiteral("mnuExcel"), QStringLiteral("Ex&cel"), &frmPaymentHistory::mnuExcel);
    addMenuItem(exports, QStringLiteral("mnuTabDelimitted"), QStringLiteral("&Tab Delimitted"),
                &frmPaymentHistory::mnuTabDelimitted);
    addMenuItem(exports, QStringLiteral("mnuCommaDelimitted"), QStringLiteral("&Comma Delimitted"),
                &frmPaymentHistory::mnuCommaDelimitted);
    addMenuItem(exports, QStringLiteral("mnuHTML"), QStringLiteral("&HTML"), &frmPaymentHistory::mnuHTML);

    QMenu *help = bar->addMenu(QStringLiteral("&Help"));
    help->setObjectName(QStringLiteral("mnuHelpMenu"));
    addMenuItem(help, QStringLiteral("mnuAbout"), QStringLiteral("&About"), &frmPaymentHistory::mnuAbout);
    addMenuItem(help, QStringLiteral("mnuHelp"), QStringLiteral("&Help"), &frmPaymentHistory::mnuHelp);
}

// Runs once the window has been built and sized. The connections go in first because searches
// depend on them; the current size is then recorded as the least size before AnchorControls passes
// it on.
void frmPaymentHistory::Form_Load()
{
    m_oPlayer->SetActiveConnection(m_context.connection);
    m_luPlayer->SetActiveConnection(m_context.connection);
    m_luPlayer->SetValue(-1);
    // Kept in twips because that is the unit of the limits in AnchorControls. At 96 dpi a window
    // 760 pixels wide gives 11400.
    m_lMinWidth = qRound(Widgets::PixelsToTwipsX(width(), this));
    m_lMinHeight = qRound(Widgets::PixelsToTwipsY(height(), this));
    AnchorControls();
    ShowStatusPrompt(QString());
    // Works before any search has run, since mnuClear leaves the recordset alone unless it is
    // open.
    mnuClear();
    m_luPlayer->textBox()->setFocus();
}

// Called at load, and again by LoadGrid when the least width has grown. The anchor object is made
// on the first call and reused afterwards; closeEvent drops it.
void frmPaymentHistory::AnchorControls()
{
    // The layout keeps the results frame and grid on the window's edges and the comment row on
    // its bottom; the anchor keeps the window between its least and greatest size.
    if (!m_oAnchor)
        m_oAnchor = std::make_unique<CAnchor>();
    m_oAnchor->SetFormDimensions(this, m_lMinWidth, kMaxWidthTwips, m_lMinHeight, kMaxHeightTwips);
}

void frmPaymentHistory::OpenFor(qint32 playerID)
{
    if (playerID >= 1) {
        // The box is set first because LoadGrid takes the player from there and not from an
        // argument.
        m_luPlayer->SetValue(playerID);
        LoadGrid(false);
    } else {
        LoadGrid(true);
    }
}

// Checks that the recordset is open before counting its records, then asks the grid as well: a
// filter that matches nothing leaves the grid without rows, and then there is no payment to act
// on.
bool frmPaymentHistory::hasRows() const
{
    const Platform::Recordset &rst = m_oPlayer->rstData();
    return rst.IsOpen() && rst.RecordCount() > 0 && m_grdSearch->RowCount() > 0;
}

// Returns 0 when there is no current payment, and also when the ID is not a number, as toInt gives
// 0 for that. Callers test for 0 before they act. The ID comes from the recordset's current
// record, so that record has to stay in step with the grid's current row.
qint32 frmPaymentHistory::currentPaymentID() const
{
    if (!hasRows() || m_grdSearch->CurrentRow() < 0)
        return 0;
    return static_cast<qint32>(Variant::TrimmedText(m_oPlayer->rstData().Value(kPaymentHistoryID)).toInt());
}

// Queries, binds the rows, lays out the columns, applies filter and sort, then brings the comment,
// cash total and status bar up to date. A CorbaltError is reported here and not passed on, so
// callers such as cmdSave_Click carry on after a failed load. The busy cursor is released before a
// message is shown.
void frmPaymentHistory::LoadGrid(bool bEmpty, const QVariant &vFilter, const QVariant &vSort)
{
    ScreenKit::BusyCursor busy;
    try {
        m_txtComment->clear();
        if (bEmpty) {
            // A player of -1 asks for no rows, whereas 0 below stands for all players. The fields
            // are still needed, as SetColumnWidths builds the captions from them.
            m_oPlayer->GetPaymentHistory(-1);
        } else {
            // The text decides, not the value: if the box has been emptied but still holds the
            // value 57, the search covers all players.
            const qint32 player = m_luPlayer->Text().trimmed().isEmpty() ? 0 : m_luPlayer->Value();
            m_oPlayer->GetPaymentHistory(player, m_dtpPaymentDate[0]->Text(), m_dtpPaymentDate[1]->Text());
        }
        Platform::Recordset &rst = m_oPlayer->rstData();
        // The rows are bound before the layout is built, because fitting the columns works on what
        // the grid holds.
        m_grdSearch->SetRecordset(rst);
        SetColumnWidths();
        // Opening: wide enough for every column where the desktop allows it; as on the wager
        // search, that size is the least.
        if (!isVisible()) {
            const QRect work = screen() ? screen()->availableGeometry() : QRect();
            // Swaps the grid view's present width for the width the columns need and keeps
            // everything around it. With a window of 760, a view of 720 and 900 needed, this gives
            // 760 + 900 - 720 = 940.
            const int wanted = width() + m_grdSearch->FittingWidth() - m_grdSearch->view()->width();
            // The window is widened here but not narrowed, and not past the work area: a wanted
            // 940 on a desktop 800 wide becomes 800.
            if (wanted > width() && work.isValid()) {
                resize(std::min(wanted, work.width()), height());
                // The new width has to be recorded and handed to the anchor again, which until
                // then works with the least width from Form_Load.
                m_lMinWidth = qRound(Widgets::PixelsToTwipsX(width(), this));
                AnchorControls();
            }
        }
        // Tested before the filter goes on, so the message means that the criteria found nothing,
        // not that the filter hid the rows. A grid opened empty on purpose gives no message.
        if (rst.RecordCount() == 0 && !bEmpty) {
            busy.release();
            Prompts().Show(QStringLiteral("No payment history on file."), MsgBox::Exclamation,
                           QStringLiteral("No Payment History"));
        }
        // An invalid QVariant means no filter was passed, and the same goes for the sort. Both are
        // set before Refresh so that the grid is redrawn with them in force.
        if (vFilter.isValid())
            rst.SetFilter(vFilter.toString());
        if (vSort.isValid())
            rst.SetSort(vSort.toString());
        m_grdSearch->Refresh();
        // Makes the first row current when none is, so that the comment box, Save and Delete have
        // a payment to work on.
        if (m_grdSearch->RowCount() > 0 && m_grdSearch->CurrentRow() < 0)
            m_grdSearch->SetCurrentRow(0);
        // Called directly because the grid's signal may not do it: the handler in buildResults
        // ignores a change that leaves the row number the same, and an empty grid has no row to
        // move to.
        grdSearch_RowColChange();
        ShowCashTotal();
        ShowStatusPrompt(QString());
    } catch (const CorbaltError &e) {
        busy.release();
        Prompts().Show(e.Description(), MsgBox::Exclamation, e.Source());
    }
}

// Adds up the rows in the grid's model, so the total follows the filter row, and must be called
// again whenever the filter or the rows change. Columns are found by field name, not by their
// place on screen.
void frmPaymentHistory::ShowCashTotal()
{
    // A bookmaker totals this screen before he pays: only money handed over counts.
    PaymentLedger::CashHanded cash;
    bool rows = false;
    const Platform::RecordsetModel *model = m_grdSearch->model();
    const Platform::Recordset &rst = m_oPlayer->rstData();
    if (model && rst.IsOpen()) {
        const int recipient = model->ColumnIndex(kRecipient);
        const int amount = model->ColumnIndex(kPaymentAmt);
        const int kind = model->ColumnIndex(kPaymentType);
        // Without a recipient or amount column the loop does not run and the label stays blank. A
        // missing kind column is tolerated: an empty value is passed for the kind.
        for (int row = 0; recipient >= 0 && amount >= 0 && row < m_grdSearch->RowCount(); ++row) {
            // Set before the amount is read, so a row whose amount is left out still counts as
            // shown and the label appears.
            rows = true;
            try {
                // EditRole asks for the underlying value; the display text would be the kind's
                // caption and an amount with its dollar sign.
                PaymentLedger::AddCash(cash, PaymentKindOf(kind >= 0 ? model->index(row, kind).data(Qt::EditRole) : QVariant()),
                                       Variant::TrimmedText(model->index(row, recipient).data(Qt::EditRole)),
                                       StoredMoney(model->index(row, amount).data(Qt::EditRole)));
            } catch (const CorbaltError &) {
                // An amount past the range of money is left out of the total.
            }
        }
    }
    m_lblCashTotal->setText(rows ? QStringLiteral("Cash handed in the rows shown: %1 to the player, %2 to the manager "
                                                  "(moves, nettings and adjustments of the debit/credit are not cash).")
                                       .arg(cash.toPlayer.Format(QStringLiteral("$###,###0.00")),
                                            cash.toManager.Format(QStringLiteral("$###,###0.00")))
                                 : QString());
}

// Builds the whole layout anew from the recordset's fields and gives it to the grid. It runs after
// each successful query and after a heading sort, and does nothing while no recordset is open.
void frmPaymentHistory::SetColumnWidths()
{
    const Platform::Recordset &rst = m_oPlayer->rstData();
    if (!rst.IsOpen())
        return;
    Platform::GridLayout layout;
    const QList<Platform::Field> fields = rst.Fields();
    // The position in the field list is what the Column values refer to, so a change in the order
    // of the query's columns must be made in that enum too.
    for (int position = 0; position < fields.size(); ++position) {
        Platform::GridColumn column;
        column.field = fields.at(position).Name();
        // Cells are not edited in place; a comment is changed in the box below the grid and
        // written by cmdSave_Click.
        column.readOnly = true;
        column.alignment = Qt::AlignLeft | Qt::AlignVCenter;
        // Hidden from view but still in the recordset, where currentPaymentID reads the payment's
        // ID.
        column.hidden = position == colPaymentHistoryID || position == colPlayerID;
        if (position == colPaymentType) {
            // The stored code shown as the kind it stands for.
            column.editor = Platform::GridEditor::LookupList;
            for (const PaymentKind kind :
                 {PaymentKind::Payment, PaymentKind::Adjustment, PaymentKind::Move, PaymentKind::Netting})
                column.lookup.append({PaymentKindCode(kind), PaymentKindCaption(kind)});
        }
        for (const PaymentColumn &shown : kPaymentColumns) {
            if (shown.position != position)
                continue;
            column.caption = QLatin1String(shown.caption);
            column.widthTwips = shown.widthTwips;
            if (shown.format)
                column.format = QLatin1String(shown.format);
        }
        layout.columns.append(column);
    }
    layout.cellColours = recipientColour;
    m_grdSearch->SetLayout(layout);
    // The kind beside the amount: a move or a netting is never read as cash for a comment too
    // wide to leave the last column on the screen.
    if (fields.size() > colPaymentType) {
        // moveSection takes places on screen, hence the visualIndex calls. With the columns in
        // query order the amount is at 4 and the kind at 8, so the kind moves to 5 and the date,
        // the name and the comment shift one to the right. Logical indices do not change.
        QHeaderView *header = m_grdSearch->view()->horizontalHeader();
        header->moveSection(header->visualIndex(colPaymentType), header->visualIndex(colPaymentAmt) + 1);
    }
    // The widths are the least: a caption or text the program's font makes wider is not cut.
    for (int position = 0; position < fields.size(); ++position)
        m_grdSearch->FitColumnToContents(position);
    m_grdSearch->ShowCurrentRow();
}

// ---- Commands -----------------------------------------------------------------------------------------

void frmPaymentHistory::mnuSearch()
{
    // No filter or sort is passed on, so a new search starts with its rows unfiltered, unlike the
    // reload after Save.
    LoadGrid(false);
}

void frmPaymentHistory::mnuClear()
{
    // The rows of the last search stay; only the criteria and the grid's filter go.
    m_txtComment->clear();
    // Text and value are both reset because LoadGrid looks at both: the empty text makes the next
    // search cover all players.
    m_luPlayer->SetText(QString());
    m_luPlayer->SetValue(0);
    for (Controls::DatePicker *picker : m_dtpPaymentDate) {
        picker->SetText(QString());
        picker->SetValue(QVariant());
    }
    Platform::Recordset &rst = m_oPlayer->rstData();
    try {
        if (rst.IsOpen()) {
            Platform::ClearGridFilter(*m_grdSearch, rst);
            m_grdSearch->Refresh();
        }
    } catch (const CorbaltError &) {
        // Clearing never stops on the grid.
    }
    // Removing the filter brings hidden rows back, so the total is worked out after that.
    ShowCashTotal();
    ShowStatusPrompt(QString());
}

// Guards both Save and Delete. With no permission check supplied the right is granted. On a
// refusal the user is told here, through the caller's own message if there is one, so the commands
// simply return.
bool frmPaymentHistory::mayUpdatePayments()
{
    if (!m_context.permissions || m_context.permissions(kUpdatePayments))
        return true;
    if (m_context.showAccessDenied) {
        m_context.showAccessDenied(QString());
    } else {
        Prompts().Show(QStringLiteral("You do not have the necessary permissions to perform this function. ") + kCrLf +
                           kCrLf + QStringLiteral("Please contact the sportsbook manager for assistance."),
                       MsgBox::Critical, QStringLiteral("Access Denied"));
    }
    return false;
}

void frmPaymentHistory::cmdSave_Click()
{
    if (!mayUpdatePayments())
        return;
    // The payment to save is fixed here by its ID, since the row numbers may differ once the grid
    // has been reloaded.
    const qint32 paymentID = currentPaymentID();
    if (paymentID == 0)
        return;
    try {
        const Platform::Recordset &rst = m_oPlayer->rstData();
        // Filter, sort and the filter row's texts are copied before the update, because LoadGrid
        // runs the query again and gives the grid a new layout.
        const QString filter = rst.Filter();
        const QString sort = rst.Sort();
        QStringList typed;
        for (int c = 0; c < m_grdSearch->ColumnCount(); ++c)
            typed << m_grdSearch->FilterText(c);
        // When the update reports false nothing is reloaded, so the typed comment stays in the
        // box.
        if (!m_oPlayer->UpdatePaymentHistory(paymentID, m_txtComment->toPlainText()))
            return;
        // The criteria as they stand in the boxes now, with the filter and sort kept, and the
        // filter row still showing what is in force.
        LoadGrid(false, filter.isEmpty() ? QVariant() : QVariant(filter), sort.isEmpty() ? QVariant() : QVariant(sort));
        // Limited to the smaller of the two counts, so a grid that comes back with fewer columns
        // is not addressed past its end.
        for (int c = 0; c < std::min(int(typed.size()), m_grdSearch->ColumnCount()); ++c)
            m_grdSearch->SetFilterText(c, typed.at(c));
        // A negative result means the payment is no longer among the rows, for instance when its
        // new comment does not match the filter kept in force. The box then keeps the comment of
        // the row LoadGrid settled on.
        if (m_grdSearch->FindFirst(kPaymentHistoryID, paymentID) >= 0)
            grdSearch_RowColChange();
    } catch (const CorbaltError &e) {
        Prompts().Show(e.Description(), MsgBox::Critical, e.Source());
    }
}

void frmPaymentHistory::mnuDelete()
{
    if (!mayUpdatePayments())
        return;
    // Read before the question is asked, so the answer applies to the payment that was current at
    // that moment.
    const qint32 paymentID = currentPaymentID();
    if (paymentID == 0)
        return;
    try {
        // Anything but Yes, including closing the message, leaves the payment alone.
        if (Prompts().Show(QStringLiteral("Are you sure you want to delete this payment?") + kCrLf + kCrLf +
                               QStringLiteral("Note: This won't affect the player's balance."),
                           MsgBox::YesNo | MsgBox::Exclamation, QStringLiteral("Warning")) != MsgBox::Yes)
            return;
        m_oPlayer->DeletePaymentHistory(paymentID);
        // Reached only when the deletion raised no error. The criteria in the boxes are used
        // again, but the filter and sort are not carried over as they are after Save.
        LoadGrid(false);
    } catch (const CorbaltError &e) {
        Prompts().Show(QStringLiteral("The following error has occurred:") + kCrLf + kCrLf + e.Description(),
                       MsgBox::Critical, e.Source() + QStringLiteral(" (Error: %1)").arg(e.Number()));
    }
}

void frmPaymentHistory::exportGrid(ScreenKit::ExportKind kind)
{
    // The payment amount's own format has no thousands separators: every kind writes the grid as shown.
    ScreenKit::ExportGridCommand(this, *m_grdSearch, kind, QStringLiteral("PaymentHistory"), {}, m_exportDialog);
}

void frmPaymentHistory::mnuExcel() { exportGrid(ScreenKit::ExportKind::Excel); }
void frmPaymentHistory::mnuTabDelimitted() { exportGrid(ScreenKit::ExportKind::TabDelimited); }
void frmPaymentHistory::mnuCommaDelimitted() { exportGrid(ScreenKit::ExportKind::CommaDelimited); }
void frmPaymentHistory::mnuHTML() { exportGrid(ScreenKit::ExportKind::Html); }

void frmPaymentHistory::mnuPrint()
{
    ScreenKit::PrintGridCommand(this, *m_grdSearch, QStringLiteral("Payment History"), m_pageSetup);
}

void frmPaymentHistory::mnuAbout()
{
    // The callback is optional, and calling an empty std::function would throw. Without it the
    // menu item does nothing.
    if (m_context.showAbout)
        m_context.showAbout();
}

void frmPaymentHistory::mnuHelp()
{
    if (m_context.showHelp)
        m_context.showHelp(kHelpContext);
}

void frmPaymentHistory::mnuExit()
{
    // The button, the menu item and Escape all come through here, and close() leads to closeEvent
    // just as the window's own close button does.
    close();
}

// ---- The grid ---------------------------------------------------------------------------------------

void frmPaymentHistory::grdSearch_RowColChange()
{
    // Emptied first, so that neither an empty grid nor a failed read leaves the comment of another
    // payment in the box.
    m_txtComment->clear();
    if (currentPaymentID() == 0)
        return;
    try {
        // Filling the box fires textChanged, so the length limit from buildResults applies to
        // stored comments as well as typed ones.
        m_txtComment->setPlainText(Variant::Text(m_oPlayer->rstData().Value(QStringLiteral("Comment"))));
    } catch (const CorbaltError &e) {
        Prompts().Show(e.Description(), MsgBox::Critical, e.Source());
    }
}

// ColIndex is the logical column and so the field's position. A click on Kind, shown right after
// the amount, arrives as 8 and sorts by PaymentType. Indices outside the field list are ignored.
void frmPaymentHistory::grdSearch_HeadClick(int ColIndex)
{
    Platform::Recordset &rst = m_oPlayer->rstData();
    if (!rst.IsOpen() || ColIndex < 0 || ColIndex >= rst.FieldCount())
        return;
    try {
        // By the field: this grid's captions are not its field names.
        Platform::SortGridByHeading(*m_grdSearch, rst, ColIndex, rst.Fields().at(ColIndex).Name());
        SetColumnWidths();
    } catch (const CorbaltError &) {
        // The rows keep their order.
    }
}

// Runs when the filter row changes. It applies the filter to the rows already loaded, then renews
// the comment and the cash total, as the current row and the rows shown may both be different.
void frmPaymentHistory::grdSearch_FilterChange()
{
    Platform::Recordset &rst = m_oPlayer->rstData();
    if (!rst.IsOpen())
        return;
    // The cell being typed in keeps the focus and its place.
    auto *typing = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    // A line edit outside the grid is disregarded, so the focus is not pulled away from, say, a
    // date box.
    if (typing && !m_grdSearch->isAncestorOf(typing))
        typing = nullptr;
    const int cursor = typing ? typing->cursorPosition() : 0;

    // Filtered in memory: nothing typed reaches the database.
    const bool refused = Platform::ApplyGridFilter(*m_grdSearch, rst) != Platform::GridFilter::Outcome::Filter;
    // Any outcome other than Filter counts as refused. The whole filter row is then cleared, which
    // leaves the grid showing its rows unfiltered instead of a partial result.
    if (refused) {
        Prompts().Show(QStringLiteral("Filter not supported at this time."), MsgBox::Information,
                       QStringLiteral("Unsupported Function"));
        Platform::ClearGridFilter(*m_grdSearch, rst);
    }
    m_grdSearch->Refresh();
    m_grdSearch->ShowCurrentRow();
    grdSearch_RowColChange();
    ShowCashTotal();
    // After a refusal the typed text is gone, so the cursor is not restored. Otherwise the same
    // line edit is used again, which relies on the grid keeping its filter cells through Refresh.
    if (typing && !refused) {
        typing->setFocus();
        // Capped in case the text has become shorter: a cursor at 7 in a text of 5 characters goes
        // to 5.
        typing->setCursorPosition(std::min(cursor, int(typing->text().size())));
    }
    ShowStatusPrompt(QString());
}

// A blank prompt stands for the standard hint, which is why many callers pass an empty string. The
// date is written on each call too, so the bar shows the day of the latest update.
void frmPaymentHistory::ShowStatusPrompt(const QString &sPrompt)
{
    const QString prompt = sPrompt.trimmed();
    m_stbStatus->SetText(QStringLiteral("Prompt"), prompt.isEmpty()
                                                       ? QStringLiteral("Enter your search criteria & click the 'Search' button.")
                                                       : prompt);
    // The C locale keeps the month names in English whatever the system's language.
    m_stbStatus->SetText(QStringLiteral("Date"), QStringLiteral("  ") +
                                                     QLocale::c().toString(Clock::Now().date(), QStringLiteral("MMMM d, yyyy")) +
                                                     QStringLiteral("  "));
}

QString frmPaymentHistory::StatusText(const QString &key) const
{
    return m_stbStatus->Text(key);
}

// ---- Window events ------------------------------------------------------------------------------------

bool frmPaymentHistory::event(QEvent *event)
{
    // A caller's set-up names the player through the property "playerID".
    if (event->type() == QEvent::DynamicPropertyChange &&
        static_cast<QDynamicPropertyChangeEvent *>(event)->propertyName() == "playerID")
        OpenFor(property("playerID").toInt());
    // The property change goes on to the base class as well. setProperty delivers this event
    // directly, so OpenFor has finished by the time the caller's setProperty returns.
    return QWidget::event(event);
}

// Receives events for the whole application. Returning true swallows a key before its widget sees
// it; whatever is not handled here goes to the base class and on to the widget.
bool frmPaymentHistory::eventFilter(QObject *watched, QEvent *event)
{
    // While the comment has the focus, Search is not the default button.
    if (watched == m_txtComment && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut))
        m_cmdButton[btnSearch]->setDefault(event->type() == QEvent::FocusOut);
    const std::optional<ScreenKit::WindowKey> key = ScreenKit::KeyPressIn(this, watched, event);
    // Escape or Enter with Shift, Ctrl or Alt held is left to the focused widget.
    if (!key || key->modifiers != Qt::NoModifier)
        return QWidget::eventFilter(watched, event);
    if (key->key == Qt::Key_Escape) {
        mnuExit();
        return true;
    }
    // Search is the default button among the criteria; in the comment Enter starts a new line.
    if ((key->key == Qt::Key_Return || key->key == Qt::Key_Enter) && m_fraCriteria->isAncestorOf(key->widget) &&
        !qobject_cast<QPushButton *>(key->widget)) {
        // Confined to widgets inside the criteria box, so Enter in the grid's filter row does not
        // query the database. Push buttons are left out too, so Enter on Clear or Delete does not
        // start a search.
        mnuSearch();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void frmPaymentHistory::closeEvent(QCloseEvent *event)
{
    // The size limits end with the window. Should AnchorControls run again later, it makes a new
    // anchor.
    m_oAnchor.reset();
    event->accept();
}

} // namespace Corbalt::Players
