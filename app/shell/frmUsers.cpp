/*
 * Lists users and roles on two tabs and opens the maintenance window for the selected or a new
 * one. Each grid shows the recordset of its own CUser or CRole, and filters, sorts and row lookups
 * work on that recordset before the grid is refreshed. The current tab decides what New, Edit and
 * Delete mean, whether they come from the toolbar or the keyboard. After a save or delete the
 * affected list is read again. Show wires the callbacks, then calls Load, then puts the window on
 * screen.
 */
#include "app/shell/frmUsers.h"

#include "app/screenkit/Icons.h"
#include "app/screenkit/KeyedStatusBar.h"
#include "app/screenkit/CloseQuestion.h"
#include "app/screenkit/MessageTexts.h"
#include "app/screenkit/ScreenControls.h"
#include "app/screenkit/WindowKeys.h"
#include "app/screenkit/WindowSize.h"
#include "app/shell/Application.h"
#include "app/shell/HelpContext.h"
#include "app/shell/frmAbout.h"
#include "app/shell/frmRoleMaint.h"
#include "app/shell/frmUserMaint.h"
#include "common/Clock.h"
#include "common/Conversion.h"
#include "common/PromptService.h"
#include "common/Variant.h"
#include "platform/grid/DataGrid.h"
#include "platform/grid/GridDelegate.h"
#include "platform/grid/GridFilter.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QPointer>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace Corbalt::Shell {

using ScreenKit::kCrLf;

namespace {

// The same red as the word "red" in the legend; change both together.
const QColor kInactiveRed(255, 0, 0);

// The test is on the text "No", after trimming. Any other value, an empty one included, gives
// black. The second colour is left invalid, so the row sets no colour of its own there.
Platform::GridRowColours inactiveInRed(const Platform::GridRow &row)
{
    if (Variant::TrimmedText(row.Value(QStringLiteral("Active"))) == QLatin1String("No"))
        return {kInactiveRed, QColor()};
    return {QColor(Qt::black), QColor()};
}

Platform::GridColumn shownColumn(const QString &field, const QString &caption, int widthTwips)
{
    Platform::GridColumn c;
    c.field = field;
    c.caption = caption;
    c.widthTwips = widthTwips;
    c.alignment = Qt::AlignLeft | Qt::AlignVCenter;
    c.readOnly = true;
    return c;
}

// A hidden column still takes a place in the grid, which keeps the later columns' numbers in step
// with the recordset's fields.
Platform::GridColumn hiddenColumn(const QString &field)
{
    Platform::GridColumn c;
    c.field = field;
    c.hidden = true;
    return c;
}

void showSecurityError(const CorbaltError &e)
{
    Prompts().Show(QStringLiteral("The following error has occurred:") + kCrLf + kCrLf + e.Description(),
                   MsgBox::Critical, QStringLiteral("Error: %1").arg(e.Number()));
}

// Makes a grid with its filter bar and row colouring but without columns; those come from
// FormatUserGrid or FormatRoleGrid once there are rows.
Platform::DataGrid *makeSecurityGrid(const QString &name, QWidget *parent)
{
    auto *grid = new Platform::DataGrid(parent);
    grid->setObjectName(name);
    grid->view()->setItemDelegate(new Platform::RowColourDelegate(grid));
    grid->SetFilterBarVisible(true);
    // Headers report clicks only while their sections are clickable, and HeadClick depends on
    // those reports.
    grid->view()->horizontalHeader()->setSectionsClickable(true);
    return grid;
}

// Starts hidden; showGrid and SetToolbarForTab swap it with the grid that shares its page.
QLabel *noRowsLabel(const QString &text, const QString &name, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setAlignment(Qt::AlignCenter);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    label->setVisible(false);
    return label;
}

} // namespace

// The default opener shows a maintenance window modally. It can be replaced, but it takes the
// window by reference, and that window is a local of EditUser or EditRole.
frmUsers::frmUsers(const Platform::Connection &connection, QWidget *parent)
    : QWidget(parent)
    , m_connection(connection)
    , m_user(std::make_unique<CUser>())
    , m_role(std::make_unique<CRole>())
    , m_opener([](ScreenKit::RecordScreen &window) { window.ShowModal(); })
{
    setWindowFlag(Qt::Window);
    setObjectName(QStringLiteral("frmUsers"));
    setWindowTitle(QStringLiteral("Security Main Menu"));
    m_user->SetActiveConnection(connection);
    m_role->SetActiveConnection(connection);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_tlbSearch = ScreenKit::ScreenToolBar(this);
    layout->addWidget(m_tlbSearch);
    addToolButton(QStringLiteral("New"), QString());
    addToolButton(QStringLiteral("Edit"), QString());
    addToolButton(QStringLiteral("Delete"), QString());
    addToolButton(QStringLiteral("About"), QStringLiteral("About Corbalt"));
    addToolButton(QStringLiteral("Help"), QStringLiteral("Help (Ctrl+H)"));
    addToolButton(QStringLiteral("Exit"), QStringLiteral("Exit (Ctrl+Q)"));

    auto *body = new QWidget(this);
    auto *bodyLayout = new QVBoxLayout(body);
    // The legend: "Items in red are inactive", the middle word in red, at the right.
    auto *legend = new QHBoxLayout;
    legend->addStretch();
    auto *lblInactive1 = new QLabel(QStringLiteral("Items in"), body);
    lblInactive1->setObjectName(QStringLiteral("lblInactive1"));
    auto *lblInactive2 = new QLabel(QStringLiteral("red"), body);
    lblInactive2->setObjectName(QStringLiteral("lblInactive2"));
    lblInactive2->setStyleSheet(QStringLiteral("color: rgb(255, 0, 0);"));
    auto *lblInactive3 = new QLabel(QStringLiteral("are inactive"), body);
    lblInactive3->setObjectName(QStringLiteral("lblInactive3"));
    legend->addWidget(lblInactive1);
    legend->addWidget(lblInactive2);
    legend->addWidget(lblInactive3);
    bodyLayout->addLayout(legend);

    m_tabSecurity = new QTabWidget(body);
    m_tabSecurity->setObjectName(QStringLiteral("tabSecurity"));
    // Builds one page and writes its grid and label into the members passed by reference. Both
    // grids share FilterChange and HeadClick, each handler carrying its own grid.
    const auto makeTab = [this](Platform::DataGrid *&grid, QLabel *&none, const QString &gridName,
                                const QString &noneText, const QString &noneName, const QString &caption) {
        auto *page = new QWidget(m_tabSecurity);
        auto *pageLayout = new QVBoxLayout(page);
        grid = makeSecurityGrid(gridName, page);
        none = noRowsLabel(noneText, noneName, page);
        pageLayout->addWidget(grid, 1);
        pageLayout->addWidget(none, 1);
        m_tabSecurity->addTab(page, caption);
        Platform::DataGrid *self = grid;
        connect(grid, &Platform::DataGrid::FilterChange, this, [this, self] { FilterChange(self); });
        connect(grid->view()->horizontalHeader(), &QHeaderView::sectionClicked, this,
                [this, self](int c) { HeadClick(self, c); });
    };
    // The order of these two calls fixes the tab indexes, and the rest of the class tests the
    // current index against UsersTab.
    makeTab(m_grdUsers, m_lblNoUsers, QStringLiteral("grdUsers"), QStringLiteral("No Users Setup"),
            QStringLiteral("lblNoUsers"), QStringLiteral("Users"));
    makeTab(m_grdRoles, m_lblNoRoles, QStringLiteral("grdRoles"), QStringLiteral("No Roles Setup"),
            QStringLiteral("lblNoRoles"), QStringLiteral("Roles"));
    connect(m_grdUsers->view(), &QAbstractItemView::doubleClicked, this, &frmUsers::grdUsers_DblClick);
    connect(m_grdRoles->view(), &QAbstractItemView::doubleClicked, this, &frmUsers::grdRoles_DblClick);
    // Connected only after both pages are in. Adding the first page already changes the current
    // index, and SetToolbarForTab would then reach for the status bar, which is made further down.
    connect(m_tabSecurity, &QTabWidget::currentChanged, this, [this](int tab) {
        SetToolbarForTab();
        Platform::DataGrid *grid = tab == UsersTab ? m_grdUsers : m_grdRoles;
        // An empty list has its grid hidden, and then the focus stays where it is. isVisibleTo
        // also answers properly before the window itself is on screen.
        if (grid->isVisibleTo(this))
            grid->view()->setFocus();
    });
    bodyLayout->addWidget(m_tabSecurity, 1);
    layout->addWidget(body, 1);

    m_stbStatus = new ScreenKit::KeyedStatusBar(this);
    m_stbStatus->setObjectName(QStringLiteral("stbStatus"));
    m_stbStatus->setSizeGripEnabled(true);
    ScreenKit::PanelOptions prompt;
    prompt.spring = true;
    m_stbStatus->AddPanel(QStringLiteral("Prompt"), QString(), prompt);
    ScreenKit::PanelOptions date;
    date.centred = true;
    m_stbStatus->AddPanel(QStringLiteral("Date"), QString(), date);
    layout->addWidget(m_stbStatus);

    // The screen sees every key first, its own windows' keys only.
    qApp->installEventFilter(this);
    ScreenKit::SizeFromLayout(*this, QSize(9400, 6400));
}

// The filter sits on the whole application, so it is taken off before the members it uses are
// destroyed.
frmUsers::~frmUsers()
{
    qApp->removeEventFilter(this);
}

// The window deletes itself on closing, so the returned pointer is good only until then. The
// callbacks hold the application by reference, which therefore has to outlive the window.
frmUsers *frmUsers::Show(Application &application, QWidget *back)
{
    auto *window = new frmUsers(application.oCorbalt().ActiveConnection());
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->SetOnAbout([&application, window] {
        frmAbout about(AboutInfoOf(application), window);
        about.exec();
    });
    window->SetOnHelp([](int contextID) { Shell::ShowHelp(contextID); });
    window->SetOnRecordsDeleted([&application] { application.bRecordsDeleted = true; });
    // The calling window may be destroyed while this one is open; the guarded pointer then turns
    // null and nothing is shown again.
    QPointer<QWidget> manager(back);
    // Editing users or roles can change what the current user may do, so the rights are read again
    // before the calling window returns.
    window->SetOnUnload([&application, manager] {
        application.RefreshUserRights();
        if (manager)
            manager->show();
    });
    window->Load();
    window->show();
    return window;
}

// One key serves as the button's name in m_tools, the command sent to ToolbarClick and, in lower
// case, the icon name: "Delete" looks up "delete".
QToolButton *frmUsers::addToolButton(const QString &key, const QString &toolTip)
{
    // No picture of its own for Edit: the person stands for it.
    QToolButton *button = ScreenKit::AddKeyedToolButton(
        m_tlbSearch, key, toolTip, ScreenKit::Icon(key == QLatin1String("Edit") ? QStringLiteral("user") : key.toLower()));
    m_tools.insert(key, button);
    connect(button, &QToolButton::clicked, this, [this, key] { ToolbarClick(key); });
    return button;
}

// Call once the callbacks are set and before the window is shown.
void frmUsers::Load()
{
    LoadUserGrid();
    LoadRoleGrid();
    m_tabSecurity->setCurrentIndex(UsersTab);
    // Called outright because setCurrentIndex sends no signal when the users tab is already the
    // current one.
    SetToolbarForTab();
    // The rows first: arrows walk them, Ctrl+E opens one.
    if (m_grdUsers->isVisibleTo(this))
        m_grdUsers->view()->setFocus();
}

// Reads all the rows afresh and makes the first one current. If the read fails, the error is shown
// and the grid is left as it was.
void frmUsers::LoadUserGrid()
{
    try {
        m_user->GetUsers(QString());
    } catch (const CorbaltError &e) {
        showSecurityError(e);
        return;
    }
    showGrid(m_grdUsers, m_user->rstData(), m_lblNoUsers, [this] { FormatUserGrid(); });
}

// Works as LoadUserGrid does, for roles. EditRole calls ShowRole after it to get back to the saved
// role.
void frmUsers::LoadRoleGrid()
{
    try {
        m_role->GetRoles(0);
    } catch (const CorbaltError &e) {
        showSecurityError(e);
        return;
    }
    showGrid(m_grdRoles, m_role->rstData(), m_lblNoRoles, [this] { FormatRoleGrid(); });
}

// The rows just read, or the label that says there are none.
void frmUsers::showGrid(Platform::DataGrid *grid, const Platform::Recordset &rows, QLabel *none,
                        const std::function<void()> &format)
{
    // The rows go in before the layout is applied, and the layout is applied only when there is at
    // least one row.
    grid->SetRecordset(rows);
    if (rows.RecordCount() > 0) {
        format();
        // The first row is current, as the recordset's cursor is.
        grid->SetBookmark(1);
    } else {
        // SetToolbarForTab below looks after the current tab only. Hiding here covers the other
        // one, as when deleting a role from the Roles tab takes away the last user.
        grid->setVisible(false);
        none->setVisible(true);
    }
    SetToolbarForTab();
}

// The columns must stand in the order of the recordset's fields, hidden ones included:
// FilterChange and HeadClick use a grid column's number as the field's index. User Name is column
// 2 because the hidden Active column holds place 1.
void frmUsers::FormatUserGrid()
{
    Platform::GridLayout layout;
    layout.columns = {shownColumn(QStringLiteral("UserID"), QStringLiteral("User ID"), 2500), hiddenColumn(QStringLiteral("Active")),
                      shownColumn(QStringLiteral("UserName"), QStringLiteral("User Name"), 2800),
                      shownColumn(QStringLiteral("Role"), QStringLiteral("Role"), 2600), hiddenColumn(QStringLiteral("RoleID"))};
    layout.rowColours = inactiveInRed;
    m_grdUsers->SetLayout(layout);
    m_grdUsers->SetFilterBarVisible(true);
}

// The same order rule holds here, and ShowRole also relies on RoleID being the recordset's first
// field.
void frmUsers::FormatRoleGrid()
{
    Platform::GridLayout layout;
    layout.columns = {hiddenColumn(QStringLiteral("RoleID")), hiddenColumn(QStringLiteral("Active")),
                      shownColumn(QStringLiteral("Role"), QStringLiteral("Role"), 2000),
                      shownColumn(QStringLiteral("Description"), QStringLiteral("Description"), 6000)};
    layout.rowColours = inactiveInRed;
    m_grdRoles->SetLayout(layout);
    m_grdRoles->SetFilterBarVisible(true);
}

// Brings the buttons, tool tips, empty-list label and prompt into line with the current tab. Run
// it after anything that changes the tab or the number of rows.
void frmUsers::SetToolbarForTab()
{
    const bool users = m_tabSecurity->currentIndex() == UsersTab;
    Platform::DataGrid *grid = users ? m_grdUsers : m_grdRoles;
    QLabel *none = users ? m_lblNoUsers : m_lblNoRoles;
    // A grid over no row at all says so; a filter that hides every row never gets here, as it
    // is removed.
    const bool rows = grid->RowCount() > 0;
    // Disabling these two also matters to the keyboard, as eventFilter offers the same enabled
    // state to the shortcuts.
    ToolButton(QStringLiteral("Delete"))->setEnabled(rows);
    ToolButton(QStringLiteral("Edit"))->setEnabled(rows);
    grid->setVisible(rows);
    none->setVisible(!rows);
    // New stays available on an empty list, since that is how the first user or role is added.
    ToolButton(QStringLiteral("New"))->setEnabled(true);
    const QString kind = users ? QStringLiteral("user") : QStringLiteral("role");
    ToolButton(QStringLiteral("New"))->setToolTip(QStringLiteral("Add %1 (Ctrl+N)").arg(kind));
    ToolButton(QStringLiteral("Edit"))->setToolTip(QStringLiteral("Edit selected %1 (Ctrl+E)").arg(kind));
    ToolButton(QStringLiteral("Delete"))->setToolTip(QStringLiteral("Delete %1 (Ctrl+D)").arg(kind));
    ShowStatusPrompt();
}

// A blank prompt falls back to the current tab's standard text. Each call also rewrites the date,
// so it catches up after midnight at the next prompt.
void frmUsers::ShowStatusPrompt(const QString &prompt)
{
    QString text = prompt;
    if (text.trimmed().isEmpty())
        text = m_tabSecurity->currentIndex() == UsersTab ? QStringLiteral("Add or edit a user.")
                                                         : QStringLiteral("Add or edit a role.");
    m_stbStatus->SetText(QStringLiteral("Prompt"), text);
    // The C locale gives English month names whatever language the computer is set to.
    m_stbStatus->SetText(QStringLiteral("Date"), QStringLiteral("  ") +
                                                     QLocale::c().toString(Clock::Now().date(),
                                                                           QStringLiteral("MMMM d, yyyy")) +
                                                     QStringLiteral("  "));
}

QString frmUsers::StatusPrompt() const
{
    return m_stbStatus->Text(QStringLiteral("Prompt"));
}

// Returns the business object's own recordset, not a copy, so a filter or sort set through it
// holds for later reads of the current row. Any grid other than the users grid is taken as the
// roles grid.
Platform::Recordset &frmUsers::recordsetOf(const Platform::DataGrid *grid)
{
    return grid == m_grdUsers ? m_user->rstData() : m_role->rstData();
}

// Rebuilds the whole filter from every filter cell each time one changes. Typing "Sm" under User
// Name, column 2, adds the condition UserName with "Sm"; a cell left blank adds none.
void frmUsers::FilterChange(Platform::DataGrid *grid)
{
    Platform::Recordset &rst = recordsetOf(grid);
    if (!rst.IsOpen())
        return;
    // The filter runs on the rows read, each cell a prefix of its column taken literally.
    Platform::FilterConditions conditions;
    const QList<Platform::Field> fields = rst.Fields();
    // Stops at the shorter of the two lists, so a grid column without a matching field is never
    // looked up.
    for (int c = 0; c < grid->ColumnCount() && c < fields.size(); ++c) {
        const QString text = grid->FilterText(c);
        // Trimming serves only to spot a blank cell; the text goes into the condition as typed,
        // spaces included.
        if (!text.trimmed().isEmpty())
            conditions.append({fields.at(c).Name(), text});
    }
    try {
        rst.SetFilter(conditions);
        // Nothing matches: every row shows, and the typed text stays.
        if (rst.RecordCount() == 0)
            rst.SetFilter(Platform::FilterConditions());
    } catch (const CorbaltError &) {
        Prompts().Show(QStringLiteral("Filter not supported at this time."), MsgBox::Information,
                       QStringLiteral("Unsupported Function"));
        // When the filter is refused, both the typed text and the recordset's filter are cleared,
        // so the grid doesn't show a condition that isn't in force.
        Platform::ClearGridFilter(*grid, rst);
    }
    grid->Refresh();
    ShowStatusPrompt();
}

// Sorts by the clicked column and turns the direction round on a repeated click: the User ID
// header gives "[UserID] Asc", then "[UserID] Desc", then "Asc" again.
void frmUsers::HeadClick(Platform::DataGrid *grid, int column)
{
    Platform::Recordset &rst = recordsetOf(grid);
    try {
        if (!rst.IsOpen() || column < 0 || column >= rst.FieldCount())
            return;
        const QString name = rst.Field(column).Name();
        const bool descending = rst.Sort().contains(QLatin1String("Asc"));
        // The brackets keep the field name in one piece within the sort text.
        rst.SetSort(QStringLiteral("[") + name + (descending ? QStringLiteral("] Desc") : QStringLiteral("] Asc")));
        grid->Refresh();
        // The arrow is moved only after the sort has been accepted; an exception skips these lines
        // and the old arrow stays.
        grid->view()->horizontalHeader()->setSortIndicatorShown(true);
        grid->view()->horizontalHeader()->setSortIndicator(column, descending ? Qt::DescendingOrder
                                                                              : Qt::AscendingOrder);
    } catch (const CorbaltError &) {
        // The rows stay in their order.
    }
}

// Makes the role with this ID current, counting positions from 1 as the bookmarks do. If the ID
// isn't among the rows, the current row stays, which after LoadRoleGrid is the first.
void frmUsers::ShowRole(qint32 roleID)
{
    Platform::Recordset &rst = m_role->rstData();
    try {
        if (!rst.IsOpen())
            return;
        for (int position = 1; position <= rst.RecordCount(); ++position) {
            // Field 0 is the role's ID, the first column of the layout in FormatRoleGrid.
            if (rst.ValueAt(position, 0).toInt() == roleID) {
                m_grdRoles->SetBookmark(position);
                return;
            }
        }
    } catch (const CorbaltError &) {
    }
}

// The keys are those given to addToolButton in the constructor; an unknown key does nothing. About
// and Help do nothing until their callbacks are set.
void frmUsers::ToolbarClick(const QString &key)
{
    if (key == QLatin1String("New"))
        NewCommand();
    else if (key == QLatin1String("Edit"))
        EditCommand();
    else if (key == QLatin1String("Delete"))
        DeleteCommand();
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

// Shared by the toolbar and Ctrl+N, as EditCommand and DeleteCommand are by their own buttons and
// keys.
void frmUsers::NewCommand()
{
    if (m_tabSecurity->currentIndex() == UsersTab)
        NewUser();
    else
        NewRole();
}

// Editing takes the double-click path, so both ways pass the same checks for a current row.
void frmUsers::EditCommand()
{
    if (m_tabSecurity->currentIndex() == UsersTab)
        grdUsers_DblClick();
    else
        grdRoles_DblClick();
}

void frmUsers::DeleteCommand()
{
    if (m_tabSecurity->currentIndex() == UsersTab)
        DeleteUser();
    else
        DeleteRole();
}

// Hands on the About and Help callbacks, then runs the window through m_opener. The call has to
// block until the window closes, because the window is destroyed when the caller returns.
void frmUsers::openMaintenance(ScreenKit::RecordScreen &window)
{
    window.SetOnAbout(m_onAbout);
    window.SetOnHelp(m_onHelp);
    // The maintenance window takes the keys while it is up.
    m_keysOn = false;
    m_opener(window);
    m_keysOn = true;
}

void frmUsers::recordsDeleted()
{
    if (m_onRecordsDeleted)
        m_onRecordsDeleted();
}

// An empty ID opens the window for a new user. The callbacks are set before the user is loaded,
// and the list reloads while the window is still open.
void frmUsers::EditUser(const QString &userID)
{
    frmUserMaint window(m_connection, this);
    window.SetOnUsersChanged([this](const QString &) { LoadUserGrid(); });
    window.SetOnRecordsDeleted([this] { recordsDeleted(); });
    if (userID.isEmpty())
        window.AddUser();
    else
        window.GetUser(userID);
    openMaintenance(window);
}

// Role ID 0 stands for a new role.
void frmUsers::EditRole(qint32 roleID)
{
    frmRoleMaint window(m_connection, this);
    // The reload makes the first row current, so ShowRole has to come after it to land on the
    // saved role.
    window.SetOnRoleSaved([this](qint32 saved) {
        LoadRoleGrid();
        ShowRole(saved);
    });
    // Deleting a role also deletes its users, so both lists are read again and the deletion is
    // passed on.
    window.SetOnRoleDeleted([this] {
        LoadRoleGrid();
        LoadUserGrid();
        recordsDeleted();
    });
    if (roleID == 0)
        window.AddRole();
    else
        window.GetRole(roleID);
    openMaintenance(window);
}

void frmUsers::NewUser()
{
    EditUser(QString());
}

void frmUsers::NewRole()
{
    EditRole(0);
}

// Takes the ID from the recordset's current row, not from the clicked cell, which lets the Edit
// command use it too.
void frmUsers::grdUsers_DblClick()
{
    QString userID;
    try {
        if (m_grdUsers->RowCount() > 0 && !m_grdUsers->Bookmark().isNull())
            userID = Variant::Text(m_user->rstData().Value(QStringLiteral("UserID")));
    } catch (const CorbaltError &) {
    }
    // Without this return an empty ID would reach EditUser and open the form for a new user. It
    // also covers an empty grid, no current row and a failed read.
    if (userID.isEmpty())
        return;
    EditUser(userID);
}

// The ID is turned into text and then a number. Zero means no usable row and stops here, since
// EditRole would take it for a new role.
void frmUsers::grdRoles_DblClick()
{
    qint32 roleID = 0;
    try {
        if (m_grdRoles->RowCount() > 0 && !m_grdRoles->Bookmark().isNull())
            roleID = static_cast<qint32>(Conv::Val(Variant::Text(m_role->rstData().Value(QStringLiteral("RoleID")))));
    } catch (const CorbaltError &) {
    }
    if (roleID == 0)
        return;
    EditRole(roleID);
}

// Deletes the current row's user after a Yes. The ID is read before the reload replaces the rows.
void frmUsers::DeleteUser()
{
    try {
        if (Prompts().Show(QStringLiteral("Are you sure you want to delete this user?"),
                           MsgBox::YesNo | MsgBox::Exclamation, QStringLiteral("Warning")) == MsgBox::Yes) {
            m_user->Delete(Variant::Text(m_user->rstData().Value(QStringLiteral("UserID"))));
            // Reached only when the delete did not throw, so a failed delete neither reports a
            // deletion nor reloads the list.
            recordsDeleted();
            LoadUserGrid();
        }
    } catch (const CorbaltError &e) {
        showSecurityError(e);
    }
    // Runs after a Yes, a No or an error alike and puts the tab's standard prompt back.
    ShowStatusPrompt();
}

// Follows the same course as DeleteUser, but the question warns that the role's users go too.
void frmUsers::DeleteRole()
{
    try {
        if (Prompts().Show(QStringLiteral("Are you sure you want to delete this role?") + kCrLf + kCrLf +
                               QStringLiteral("Note: This will also delete any user assigned to the role."),
                           MsgBox::YesNo | MsgBox::Exclamation, QStringLiteral("Warning")) == MsgBox::Yes) {
            m_role->Delete(static_cast<qint32>(
                Conv::Val(Variant::Text(m_role->rstData().Value(QStringLiteral("RoleID"))))));
            recordsDeleted();
            LoadRoleGrid();
            // The role's users went with it.
            LoadUserGrid();
        }
    } catch (const CorbaltError &e) {
        showSecurityError(e);
    }
    ShowStatusPrompt();
}

// Installed on the application, so it is offered events meant for other windows as well;
// KeyPressIn picks out this window's key presses. With m_keysOn off, or for any other event, the
// base class decides.
bool frmUsers::eventFilter(QObject *watched, QEvent *event)
{
    const std::optional<ScreenKit::WindowKey> key =
        m_keysOn ? ScreenKit::KeyPressIn(this, watched, event) : std::nullopt;
    if (!key)
        return QWidget::eventFilter(watched, event);
    // Each entry ties a key to its button's name and command, and the last argument lets the
    // helper ask whether that button is enabled. Returning true ends the event here, so the grid
    // doesn't handle the same key again.
    const bool taken = ScreenKit::ListScreenKey(*this, *key,
                                                {{Qt::Key_N, QStringLiteral("New"), [this] { NewCommand(); }},
                                                 {Qt::Key_E, QStringLiteral("Edit"), [this] { EditCommand(); }},
                                                 {Qt::Key_D, QStringLiteral("Delete"), [this] { DeleteCommand(); }}},
                                                [this](const QString &button) { return ToolButton(button)->isEnabled(); });
    return taken || QWidget::eventFilter(watched, event);
}

// The Exit button arrives here through close(). The helper gets the unload callback, which Show
// uses to refresh the rights and bring the calling window back.
void frmUsers::closeEvent(QCloseEvent *event)
{
    ScreenKit::CloseListScreen(event, m_unloaded, m_onUnload);
}

} // namespace Corbalt::Shell
