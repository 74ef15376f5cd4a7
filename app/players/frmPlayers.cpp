/*
 * Shows the players in a grid that can be filtered and sorted, and starts adding, editing,
 * deleting, printing and exporting from it. Toolbar buttons, keys and double-clicks lead to the
 * same methods, which find their player through the grid's current row. The grid, the status bar,
 * the filter and the sort all work on the one recordset held by m_player, and LoadGrid reads it
 * anew after a player is saved or deleted. Keys arrive through an event filter on the whole
 * application, which has to be silenced while the editor is open.
 */
#include "app/players/frmPlayers.h"

#include "app/players/PlayerCommands.h"
#include "app/players/frmPlayerMaint.h"
#include "app/screenkit/DeleteFailure.h"
#include "app/screenkit/GridFileCommands.h"
#include "app/screenkit/MessageTexts.h"
#include "app/screenkit/ScopedGuards.h"

#include "app/screenkit/Icons.h"
#include "app/screenkit/KeyedStatusBar.h"
#include "app/screenkit/RecordScreen.h"
#include "app/screenkit/CloseQuestion.h"
#include "app/screenkit/ScreenControls.h"
#include "app/screenkit/WindowKeys.h"
#include "app/screenkit/WindowSize.h"
#include "common/Clock.h"
#include "common/Conversion.h"
#include "common/PromptService.h"
#include "common/Variant.h"
#include "platform/grid/DataGrid.h"
#include "platform/grid/GridDelegate.h"
#include "platform/grid/GridFilter.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFileDialog>
#include <QPrinter>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace Corbalt::Players {

using ScreenKit::kCrLf;

namespace {

// The legend's middle word sets the same red in its own style sheet, so the two must be changed
// together.
const QColor kPlayerInactiveRed(255, 0, 0);

// Only the text "No" marks a player as inactive; an empty or different value leaves the row black.
bool inactivePlayer(const Platform::GridRow &row)
{
    return Variant::TrimmedText(row.Value(QStringLiteral("Active"))) == QLatin1String("No");
}

// The field name doubles as the heading. Widths are in twips, 1440 to the inch, so 1800 is an inch
// and a quarter.
Platform::GridColumn playerColumn(const QString &field, int widthTwips, bool hidden = false)
{
    Platform::GridColumn c;
    c.field = field;
    c.caption = field;
    c.widthTwips = widthTwips;
    c.hidden = hidden;
    c.alignment = Qt::AlignLeft | Qt::AlignVCenter;
    c.readOnly = true;
    return c;
}

void showPlayerListError(const CorbaltError &e)
{
    Prompts().Show(QStringLiteral("The following error has occurred:") + kCrLf + kCrLf + e.Description(),
                   MsgBox::Critical, QStringLiteral("Error: %1").arg(e.Number()));
}

void unsupportedFilter(const QString &text)
{
    Prompts().Show(text, MsgBox::Information, QStringLiteral("Unsupported Function"));
}

} // namespace

// Builds the window but reads no players: the grid stays empty until LoadGrid is called, directly
// or through SetPlayerEditor.
frmPlayers::frmPlayers(const Platform::Connection &connection, QWidget *parent)
    : QWidget(parent)
    , m_connection(connection)
    , m_player(std::make_unique<CPlayer>())
{
    // The flag makes this a window of its own even when it is given a parent.
    setWindowFlag(Qt::Window);
    setObjectName(QStringLiteral("frmPlayers"));
    setWindowTitle(QStringLiteral("Player List"));
    // Must come before the first GetPlayers, which reads through this connection.
    m_player->SetActiveConnection(connection);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_tlbSearch = ScreenKit::ScreenToolBar(this);
    layout->addWidget(m_tlbSearch);
    addToolButton(QStringLiteral("New"), QStringLiteral("Add a player (Ctrl+N)"), QStringLiteral("new"));
    addToolButton(QStringLiteral("Edit"), QStringLiteral("Edit player (Ctrl+E)"), QStringLiteral("user"));
    QToolButton *del = addToolButton(QStringLiteral("Delete"), QStringLiteral("Delete player (Ctrl+D)"),
                                     QStringLiteral("delete"));
    // The menu offers two deletions: the player, or just his wagers. A click handled by
    // ToolbarClick and the Ctrl+D key both mean the player.
    m_deleteMenu = AddPlayerDeleteMenu(del, [this] { DeleteSelectedPlayer(); }, [this] { DeleteSelectedPlayerWagers(); });
    addToolButton(QStringLiteral("Clear"), QStringLiteral("Clear filters"), QStringLiteral("undo"));
    addToolButton(QStringLiteral("Payments"), QStringLiteral("Payment History"), QStringLiteral("payouts"));
    addToolButton(QStringLiteral("Print"), QStringLiteral("Print players (Ctrl+P)"), QStringLiteral("print"));
    addToolButton(QStringLiteral("Preview"), QStringLiteral("Print preview (Ctrl+V)"), QStringLiteral("reports"));
    addToolButton(QStringLiteral("Export"), QStringLiteral("Export the players shown to a file"),
                  QStringLiteral("save"));
    addToolButton(QStringLiteral("About"), QStringLiteral("About Corbalt"), QStringLiteral("about"));
    addToolButton(QStringLiteral("Help"), QStringLiteral("Help (Ctrl+H)"), QStringLiteral("help"));
    addToolButton(QStringLiteral("Exit"), QStringLiteral("Exit (Ctrl+Q)"), QStringLiteral("exit"));
    // Until the payment history screen is registered.
    ToolButton(QStringLiteral("Payments"))->setEnabled(false);
    // The default editor is the maintenance window. SetPlayerEditor can put another in its place,
    // or an empty one to switch off adding and editing.
    m_editor = [](frmPlayers &list, qint32 playerID) { list.OpenPlayerMaint(playerID); };

    auto *body = new QWidget(this);
    auto *bodyLayout = new QVBoxLayout(body);
    m_grdSearch = new Platform::DataGrid(body);
    m_grdSearch->setObjectName(QStringLiteral("grdSearch"));
    m_grdSearch->view()->setItemDelegate(new Platform::RowColourDelegate(m_grdSearch));
    m_grdSearch->SetFilterBarVisible(true);
    m_grdSearch->SetKeyColumn(QStringLiteral("PlayerID"));
    // Several rows can be selected, yet editing and deleting go by CurrentPlayerID and so touch
    // the current row alone.
    m_grdSearch->SetMultiSelect(true);
    // The window opens wide enough for every column, where the screen allows.
    m_grdSearch->SetWidthHintFromColumns(true);
    m_grdSearch->view()->horizontalHeader()->setSectionsClickable(true);
    bodyLayout->addWidget(m_grdSearch, 1);

    // Takes the grid's place when there are no players. LoadGrid shows one or the other, which is
    // why both are given the same stretch.
    m_fraNoPlayers = new QWidget(body);
    m_fraNoPlayers->setObjectName(QStringLiteral("fraNoPlayers"));
    auto *noneLayout = new QVBoxLayout(m_fraNoPlayers);
    m_lblNoPlayers = new QLabel(QStringLiteral("No Players Setup"), m_fraNoPlayers);
    m_lblNoPlayers->setObjectName(QStringLiteral("lblNoPlayers"));
    m_lblNoPlayers->setAlignment(Qt::AlignCenter);
    QFont bold = m_lblNoPlayers->font();
    bold.setBold(true);
    m_lblNoPlayers->setFont(bold);
    noneLayout->addWidget(m_lblNoPlayers);
    m_fraNoPlayers->setVisible(false);
    bodyLayout->addWidget(m_fraNoPlayers, 1);

    // The legend under the grid: "Players in red are inactive", the middle word in red.
    m_legend = new QWidget(body);
    auto *legend = new QHBoxLayout(m_legend);
    legend->setContentsMargins(0, 0, 0, 0);
    const auto legendLabel = [this](const QString &text, const QString &name) {
        auto *label = new QLabel(text, m_legend);
        label->setObjectName(name);
        return label;
    };
    legend->addWidget(legendLabel(QStringLiteral("Players in"), QStringLiteral("lblInactive1")));
    QLabel *red = legendLabel(QStringLiteral("red"), QStringLiteral("lblInactive2"));
    red->setStyleSheet(QStringLiteral("color: rgb(255, 0, 0);"));
    legend->addWidget(red);
    legend->addWidget(legendLabel(QStringLiteral("are inactive"), QStringLiteral("lblInactive3")));
    legend->addStretch();
    bodyLayout->addWidget(m_legend);
    layout->addWidget(body, 1);

    m_stbStatus = new ScreenKit::KeyedStatusBar(this);
    m_stbStatus->setObjectName(QStringLiteral("stbStatus"));
    m_stbStatus->setSizeGripEnabled(true);
    ScreenKit::PanelOptions prompt;
    prompt.spring = true;
    m_stbStatus->AddPanel(QStringLiteral("Prompt"), QString(), prompt);
    m_stbStatus->AddPanel(QStringLiteral("PlayerCount"), QString(), ScreenKit::PanelOptions());
    ScreenKit::PanelOptions date;
    date.centred = true;
    m_stbStatus->AddPanel(QStringLiteral("Date"), QString(), date);
    layout->addWidget(m_stbStatus);

    connect(m_grdSearch, &Platform::DataGrid::FilterChange, this, &frmPlayers::FilterChange);
    connect(m_grdSearch->view()->horizontalHeader(), &QHeaderView::sectionClicked, this, &frmPlayers::HeadClick);
    connect(m_grdSearch, &Platform::DataGrid::DblClick, this, &frmPlayers::grdSearch_DblClick);

    // Installed on the application because the focus may be in any child, such as a filter cell,
    // and the shortcuts must work from there too. It therefore sees the events of other windows as
    // well, and eventFilter has to sort them out.
    qApp->installEventFilter(this);
    // Left to the end so that the layout already holds all the widgets it is measured from.
    ScreenKit::SizeFromLayout(*this, QSize(15000, 6600));
}

frmPlayers::~frmPlayers()
{
    // Pairs with the installation in the constructor and stops the calls before the members that
    // eventFilter reads are destroyed.
    qApp->removeEventFilter(this);
}

// The pointer is kept as it is and used later by ShowPaymentHistory and the maintenance window, so
// the navigation must outlive its use here. Passing null turns the Payments button off.
void frmPlayers::SetNavigation(ScreenKit::Navigation *navigation)
{
    m_navigation = navigation;
    ToolButton(QStringLiteral("Payments"))
        ->setEnabled(navigation && navigation->CanShowScreen(ScreenKit::Navigation::Screen::PaymentHistory));
}

// An empty editor disables New here and Edit through LoadGrid. The reload passes on the present
// filter and sort, so the user's view survives the change; with no open recordset it passes null
// values, which LoadGrid skips.
void frmPlayers::SetPlayerEditor(PlayerEditor editor)
{
    m_editor = std::move(editor);
    ToolButton(QStringLiteral("New"))->setEnabled(static_cast<bool>(m_editor));
    LoadGrid(m_player->rstData().IsOpen() ? QVariant(m_player->rstData().Filter()) : QVariant(),
             m_player->rstData().IsOpen() ? QVariant(m_player->rstData().Sort()) : QVariant());
}

// The key serves as the name in m_tools and as the text that ToolbarClick compares, so a new
// button needs the same spelling in both places.
QToolButton *frmPlayers::addToolButton(const QString &key, const QString &toolTip, const QString &icon)
{
    QToolButton *button = ScreenKit::AddKeyedToolButton(m_tlbSearch, key, toolTip, ScreenKit::Icon(icon));
    m_tools.insert(key, button);
    connect(button, &QToolButton::clicked, this, [this, key] { ToolbarClick(key); });
    return button;
}

// Reads the players, sets the buttons, applies filter and sort, and hands the result to the grid.
// A null filter or sort, or an empty filter, is not applied.
void frmPlayers::LoadGrid(const QVariant &vFilter, const QVariant &vSort)
{
    try {
        m_player->GetPlayers(0, nullptr, false);
        Platform::Recordset &rst = m_player->rstData();
        // Counted before the filter is set, so this asks whether there are players at all. With 40
        // players and a filter that matches none, the empty grid stays visible with its filter
        // bar, and the user can still change the filter.
        const bool players = rst.RecordCount() > 0;
        ToolButton(QStringLiteral("Delete"))->setEnabled(players);
        ToolButton(QStringLiteral("Edit"))->setEnabled(players && m_editor);
        m_fraNoPlayers->setVisible(!players);
        m_grdSearch->setVisible(players);
        m_legend->setVisible(players);
        if (!vFilter.isNull() && !Variant::Text(vFilter).isEmpty())
            rst.SetFilter(Variant::Text(vFilter));
        if (!vSort.isNull())
            rst.SetSort(Variant::Text(vSort));
        // Comes after filter and sort, so the grid starts with the final rows. The layout follows
        // because its last step fits the columns to their contents.
        m_grdSearch->SetRecordset(rst);
        FormatPlayerGrid();
        // Bookmarks count from 1, so this makes the first row current. The test covers a filter
        // that left no rows.
        if (m_grdSearch->RowCount() > 0)
            m_grdSearch->SetBookmark(1);
    } catch (const CorbaltError &e) {
        showPlayerListError(e);
    }
    // Stands outside the try block, so the count and prompt are brought up to date after a failed
    // read as well.
    UpdateStatusBar();
}

void frmPlayers::FormatPlayerGrid()
{
    Platform::GridLayout layout;
    // The two hidden columns must stay in front: the loop that fits the widths starts at column 2
    // to pass them by. They are kept because PlayerID is the grid's key and Active decides the row
    // colour.
    layout.columns = {playerColumn(QStringLiteral("PlayerID"), 0, true), playerColumn(QStringLiteral("Active"), 0, true),
                      playerColumn(QStringLiteral("Alias"), 2100), playerColumn(QStringLiteral("First Name"), 1800),
                      playerColumn(QStringLiteral("Last Name"), 1800), playerColumn(QStringLiteral("Email"), 1700),
                      playerColumn(QStringLiteral("Phone"), 1500), playerColumn(QStringLiteral("Fax"), 1500),
                      playerColumn(QStringLiteral("Notes"), 2400)};
    // Black is named outright for the active players, while the second colour is left invalid,
    // which in Qt means that none is set.
    layout.rowColours = [](const Platform::GridRow &row) -> Platform::GridRowColours {
        return {inactivePlayer(row) ? kPlayerInactiveRed : QColor(Qt::black), QColor()};
    };
    m_grdSearch->SetLayout(layout);
    m_grdSearch->SetFilterBarVisible(true);
    // The widths are the least: a longer e-mail address or name is not cut.
    for (int column = 2; column < m_grdSearch->ColumnCount(); ++column)
        m_grdSearch->FitColumnToContents(column);
}

QString frmPlayers::PanelText(const QString &key) const
{
    return m_stbStatus->Text(key);
}

void frmPlayers::UpdateStatusBar()
{
    const Platform::Recordset &rst = m_player->rstData();
    // A recordset that was not opened counts as 0, so the prompt then invites the user to add a
    // player.
    const int count = rst.IsOpen() ? rst.RecordCount() : 0;
    m_stbStatus->SetText(QStringLiteral("Prompt"),
                         count != 0 ? QStringLiteral("Add or edit a player.")
                                    : QStringLiteral("Add new a player by clicking on the 'Add' button on the toolbar."));
    m_stbStatus->SetText(QStringLiteral("PlayerCount"), QStringLiteral("Total Players: %1").arg(count));
    // The C locale gives English month names whatever the language of the machine, in line with
    // the other texts on the screen.
    m_stbStatus->SetText(QStringLiteral("Date"),
                         QStringLiteral("  ") + QLocale::c().toString(Clock::Now().date(), QStringLiteral("MMMM d, yyyy")) +
                             QStringLiteral("  "));
}

// Applies what was typed in the filter bar to the recordset. If the filter cannot be applied, the
// user is told and the filter is cleared, so the bar does not show a condition that the rows do
// not follow.
void frmPlayers::FilterChange()
{
    Platform::Recordset &rst = m_player->rstData();
    if (!rst.IsOpen())
        return;
    const Platform::GridFilter::Outcome outcome = Platform::ApplyGridFilter(*m_grdSearch, rst);
    if (outcome != Platform::GridFilter::Outcome::Filter) {
        unsupportedFilter(outcome == Platform::GridFilter::Outcome::DateColumn
                              ? QStringLiteral("Filter not supported for this column.")
                              : QStringLiteral("Filter not supported at this time."));
        Platform::ClearGridFilter(*m_grdSearch, rst);
    }
    // The rows have changed beneath the grid, so it is drawn again on both paths, after the filter
    // has been applied or cleared.
    m_grdSearch->Refresh();
    UpdateStatusBar();
}

// The number of the clicked heading is used directly as a field number, so the grid's columns must
// follow the order of the recordset's fields, hidden ones included.
void frmPlayers::HeadClick(int column)
{
    Platform::Recordset &rst = m_player->rstData();
    try {
        // A click can come before any rows are loaded, and an index outside the fields would have
        // no name to sort by.
        if (!rst.IsOpen() || column < 0 || column >= rst.FieldCount())
            return;
        Platform::SortGridByHeading(*m_grdSearch, rst, column, rst.Field(column).Name());
    } catch (const CorbaltError &) {
        // The rows keep their order.
    }
}

void frmPlayers::ClearFilters()
{
    if (m_player->rstData().IsOpen()) {
        Platform::ClearGridFilter(*m_grdSearch, m_player->rstData());
        m_grdSearch->Refresh();
    }
    UpdateStatusBar();
}

// Gives 0 when there is no current row or the value cannot be read. The grid is asked whether a
// row is current, but the ID comes from the recordset, so this relies on both standing on the same
// record.
qint32 frmPlayers::CurrentPlayerID() const
{
    try {
        if (m_grdSearch->RowCount() == 0 || m_grdSearch->Bookmark().isNull())
            return 0;
        return static_cast<qint32>(Conv::Val(Variant::Text(m_player->rstData().Value(QStringLiteral("PlayerID")))));
    } catch (const CorbaltError &) {
        return 0;
    }
}

// Searches from the first position, counting from 1, and makes the first match current. If the
// player is not among the rows, the grid stays where it was.
void frmPlayers::ShowPlayer(qint32 playerID)
{
    const Platform::Recordset &rst = m_player->rstData();
    try {
        for (int position = 1; rst.IsOpen() && position <= rst.RecordCount(); ++position) {
            // Field 0 must be the PlayerID, so the order of the fields in the query matters here.
            if (rst.ValueAt(position, 0).toInt() == playerID) {
                m_grdSearch->SetBookmark(position);
                return;
            }
        }
    } catch (const CorbaltError &) {
    }
}

// An ID of 0 means a new player. The editor has to finish before it returns, because the list is
// switched on again straight afterwards.
void frmPlayers::EditPlayer(qint32 playerID)
{
    if (!m_editor)
        return;
    // Disabling the window does not stop the application-wide filter, so the shortcuts need a
    // switch of their own. Without it Ctrl+D, for example, could still reach this list from behind
    // the editor.
    m_keysOn = false;
    setEnabled(false);
    m_editor(*this, playerID);
    setEnabled(true);
    m_keysOn = true;
}

void frmPlayers::OpenPlayerMaint(qint32 playerID)
{
    // A window of its own, not a child: the list is disabled while it is open.
    frmPlayerMaint maint(m_connection);
    // Handlers, permissions and navigation are all in place before the player is loaded and the
    // window is shown.
    maint.SetOnAbout(m_onAbout);
    maint.SetOnHelp(m_onHelp);
    maint.SetPermissions(m_permissions);
    maint.SetNavigation(m_navigation);
    maint.SetOnRecordsDeleted([this] { recordsDeleted(); });
    // The list is reloaded while the editor is still open, and the saved player is made current in
    // it. Unlike a deletion from the list, this passes on neither filter nor sort.
    maint.SetOnPlayerSaved([this](qint32 saved) {
        LoadGrid();
        ShowPlayer(saved);
    });
    maint.SetOnPlayerDeleted([this] { LoadGrid(); });
    if (playerID == 0)
        maint.AddPlayer();
    else
        maint.GetPlayer(playerID);
    // Returns when the window closes. The window lives on the stack, so its handlers, which hold
    // this list, end with it.
    maint.ShowModal();
}

void frmPlayers::NewPlayer()
{
    EditPlayer(0);
}

void frmPlayers::grdSearch_DblClick()
{
    const qint32 playerID = CurrentPlayerID();
    // The test is needed because CurrentPlayerID gives 0 for no row, and EditPlayer would take 0
    // as a request for a new player.
    if (playerID != 0)
        EditPlayer(playerID);
}

// The ID is read now and copied into the setup function, so the screen gets the row that was
// current at the click. With no row it gets 0.
void frmPlayers::ShowPaymentHistory()
{
    if (!m_navigation)
        return;
    const qint32 playerID = CurrentPlayerID();
    m_navigation->ShowScreen(
        ScreenKit::Navigation::Screen::PaymentHistory,
        [playerID](QWidget &screen) { screen.setProperty("playerID", playerID > 0 ? playerID : 0); }, {});
}

void frmPlayers::recordsDeleted()
{
    if (m_onRecordsDeleted)
        m_onRecordsDeleted();
}

// Asks first, then checks the right to delete the player's wagers, and then deletes. Listeners are
// told only when the deletion did not throw, and before the list is read again.
void frmPlayers::DeleteSelectedPlayer()
{
    const qint32 playerID = CurrentPlayerID();
    try {
        // With no current row nothing is asked, and the empty result skips the rest just as a
        // missing confirmation does.
        const std::optional<AskedDelete> asked =
            playerID != 0 ? AskDeleteOf(*m_player, playerID, true) : std::nullopt;
        if (asked && MayDeleteWagersOf(m_permissions, *m_player, playerID)) {
            const Platform::Recordset &rst = m_player->rstData();
            // Filter and sort are copied before the deletion, because LoadGrid reads the recordset
            // anew and needs both to restore the view.
            const QString filter = rst.Filter();
            const QString sort = rst.Sort();
            // What AskDeleteOf returned goes along with the deletion, so the two calls belong
            // together.
            m_player->Delete(playerID, &*asked);
            recordsDeleted();
            LoadGrid(filter, sort);
        }
    } catch (const CorbaltError &e) {
        ScreenKit::ShowDeleteFailure(e, QStringLiteral("Delete Player"));
    }
    UpdateStatusBar();
}

// Follows the same steps as DeleteSelectedPlayer; the false tells AskDeleteOf that the player
// himself stays. The rows of the list therefore remain as they are and no reload follows.
void frmPlayers::DeleteSelectedPlayerWagers()
{
    const qint32 playerID = CurrentPlayerID();
    try {
        const std::optional<AskedDelete> asked =
            playerID != 0 ? AskDeleteOf(*m_player, playerID, false) : std::nullopt;
        if (asked && MayDeleteWagersOf(m_permissions, *m_player, playerID)) {
            m_player->DeleteWagers(playerID, &*asked);
            recordsDeleted();
        }
    } catch (const CorbaltError &e) {
        ScreenKit::ShowDeleteFailure(e, QStringLiteral("Delete Player Wagers"));
    }
    UpdateStatusBar();
}

// Printing and preview both take their settings from here, so a change shows in the two alike.
ScreenKit::GridPrintInfo frmPlayers::SetPrintInfo() const
{
    ScreenKit::GridPrintInfo info;
    info.previewCaption = QStringLiteral("Players");
    info.pageHeader = QStringLiteral("Players");
    info.pageHeaderStyle = Printing::CPrint::fsCenter | Printing::CPrint::fsBold | Printing::CPrint::fsUnderline;
    // The doubled backslashes reach the printing code as single ones: \p stands for the page
    // number and \P for the number of pages, so the case of the letter matters.
    info.pageFooter = ScreenKit::PrintedAt() + QString(10, QLatin1Char(' ')) + QStringLiteral("Page \\p of \\P");
    info.repeatColumnHeaders = true;
    info.previewMaximize = true;
    info.previewInitZoom = 80;
    info.fontName = QStringLiteral("Arial");
    return info;
}

void frmPlayers::PrintPlayers()
{
    try {
        QPrinter printer(QPrinter::HighResolution);
        // A page setup function, if one has been set, replaces the dialog. Either way a false
        // answer ends the command before anything is printed.
        const bool chosen = m_pageSetup ? m_pageSetup(printer, this) : ScreenKit::ShowPageSetupDialog(printer, this);
        if (!chosen)
            return;
        // Set after the dialog has closed, so the user does not work in it under a busy cursor.
        ScreenKit::BusyCursor busy;
        ScreenKit::PrintGridRows(ScreenKit::GridRowsToPrint(*m_grdSearch), SetPrintInfo(), printer);
    } catch (const CorbaltError &e) {
        showPlayerListError(e);
    }
}

void frmPlayers::PreviewPlayers()
{
    try {
        ScreenKit::PreviewGridRows(ScreenKit::GridRowsToPrint(*m_grdSearch), SetPrintInfo(), this, m_previewOpener);
    } catch (const CorbaltError &e) {
        showPlayerListError(e);
    }
}

// The name comes from the chooser if one has been set and from the file dialog otherwise. The
// dialog gives an empty name when it is cancelled.
void frmPlayers::ExportPlayers()
{
    ScreenKit::ExportGridToChosenFile(this, *m_grdSearch, [this](QWidget *parent) {
        if (m_exportFileChooser)
            return m_exportFileChooser(parent);
        return QFileDialog::getSaveFileName(parent, QStringLiteral("Export Players"), QStringLiteral("Players.htm"),
                                            QStringLiteral("HTML table (*.htm *.html);;Comma-delimited text (*.csv);;"
                                                           "Tab-delimited text (*.txt)"));
    });
}

void frmPlayers::ToolbarClick(const QString &key)
{
    // Repaints at once, since the command that follows may open a dialog or keep the thread busy,
    // and the window would otherwise wait for its update.
    repaint();
    if (key == QLatin1String("New"))
        NewPlayer();
    else if (key == QLatin1String("Edit"))
        grdSearch_DblClick();
    else if (key == QLatin1String("Delete"))
        DeleteSelectedPlayer();
    else if (key == QLatin1String("Clear"))
        ClearFilters();
    else if (key == QLatin1String("Payments"))
        ShowPaymentHistory();
    else if (key == QLatin1String("Print"))
        PrintPlayers();
    else if (key == QLatin1String("Preview"))
        PreviewPlayers();
    else if (key == QLatin1String("Export"))
        ExportPlayers();
    else if (key == QLatin1String("About")) {
        if (m_onAbout)
            m_onAbout();
    } else if (key == QLatin1String("Help")) {
        if (m_onHelp)
            m_onHelp(kHelpContext);
    } else if (key == QLatin1String("Exit")) {
        close();
    }
}

// Sees every event of the application and keeps the key presses that KeyPressIn finds to belong to
// this window. Everything else goes on to the base class untouched.
bool frmPlayers::eventFilter(QObject *watched, QEvent *event)
{
    const std::optional<ScreenKit::WindowKey> key =
        m_keysOn ? ScreenKit::KeyPressIn(this, watched, event) : std::nullopt;
    if (!key)
        return QWidget::eventFilter(watched, event);
    // Enter on a row edits it; in a filter cell it stays the cell's.
    if (key->modifiers == Qt::NoModifier && (key->key == Qt::Key_Return || key->key == Qt::Key_Enter) &&
        key->widget == m_grdSearch->view()) {
        // Enter is used up even when Edit is disabled, so the grid does not act on it in some way
        // of its own.
        if (ToolButton(QStringLiteral("Edit"))->isEnabled())
            grdSearch_DblClick();
        return true;
    }
    // Each entry ties a letter to a toolbar button and an action, and the last function tells
    // whether that button is enabled, so a shortcut can follow its button's state. Help names no
    // button. The letters are repeated in the tool tips of the constructor and must be changed
    // there too.
    const bool taken = ScreenKit::ListScreenKey(
        *this, *key,
        {{Qt::Key_N, QStringLiteral("New"), [this] { NewPlayer(); }},
         {Qt::Key_E, QStringLiteral("Edit"), [this] { grdSearch_DblClick(); }},
         {Qt::Key_D, QStringLiteral("Delete"), [this] { DeleteSelectedPlayer(); }},
         {Qt::Key_P, QStringLiteral("Print"), [this] { PrintPlayers(); }},
         {Qt::Key_V, QStringLiteral("Preview"), [this] { PreviewPlayers(); }},
         {Qt::Key_H, QString(),
          [this] {
              if (m_onHelp)
                  m_onHelp(kHelpContext);
          }}},
        [this](const QString &button) { return ToolButton(button)->isEnabled(); });
    // True stops the event here, so a key used as a shortcut does not also reach the focused
    // widget.
    return taken || QWidget::eventFilter(watched, event);
}

void frmPlayers::closeEvent(QCloseEvent *event)
{
    ScreenKit::CloseListScreen(event, m_unloaded, m_onUnload);
}

} // namespace Corbalt::Players
