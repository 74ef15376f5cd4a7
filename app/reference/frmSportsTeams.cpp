/*
 * Shows the sports and the teams of the current sport side by side, and runs the commands that
 * add, edit, copy and delete them. The constructor only builds the window; Form_Load reads the
 * sports, and LoadSportsGrid goes on to read the teams of the row it lands on, as SportsRowChange
 * does when the clerk moves. Both grids sit on the recordsets of m_sports and m_teams, so a value
 * is read from the recordset's current row. Two flags steer the reloads: m_loading silences the
 * row handlers while a grid is filled, and bDisableGridUpdate keeps the teams as they are while a
 * sport editor is open.
 */
#include "app/reference/frmSportsTeams.h"

#include "app/reference/frmCopy.h"
#include "app/reference/frmSportMaint.h"
#include "app/reference/frmTeamMaint.h"
#include "app/screenkit/DeleteFailure.h"
#include "app/screenkit/Icons.h"
#include "app/screenkit/MessageTexts.h"
#include "app/screenkit/RecordScreen.h"
#include "app/screenkit/ScopedGuards.h"
#include "app/screenkit/WindowKeys.h"
#include "app/screenkit/WindowSize.h"
#include "common/PromptService.h"
#include "common/Variant.h"
#include "common/widgets/Twips.h"
#include "platform/grid/DataGrid.h"
#include "platform/grid/GridDelegate.h"
#include "platform/grid/GridFilter.h"

#include <QApplication>
#include <QDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace Corbalt::Reference {

using ScreenKit::kCrLf;

namespace {

// The current row of a detail grid is marked by a dotted border, not by a highlight.
class DottedRowDelegate final : public Platform::GridDelegate
{
public:
    using GridDelegate::GridDelegate;

    // The base paints the cell as if it were neither selected nor focused, then each cell of the
    // current row adds its part of the border. Top and bottom lines come from every visible cell,
    // the sides only from the outer ones, so the parts join into one box around the row.
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QStyleOptionViewItem plain(option);
        plain.state &= ~(QStyle::State_Selected | QStyle::State_HasFocus);
        GridDelegate::paint(painter, plain, index);
        // The current row is known only to the view, so without a view there is no border to draw.
        const auto *view = qobject_cast<const QAbstractItemView *>(option.widget);
        if (!view || view->currentIndex().row() != index.row())
            return;
        // The painter is shared with the cells painted next; save and restore keep the dotted pen
        // from reaching them.
        painter->save();
        QPen pen(option.palette.color(QPalette::Text));
        pen.setStyle(Qt::DotLine);
        painter->setPen(pen);
        // Pulls the right and bottom lines one pixel inside the cell. A cell at 0,0 of 100 by 20
        // pixels ends at 99,19, so the lines run at x 98 and y 18.
        const QRect r = option.rect.adjusted(0, 0, -1, -1);
        painter->drawLine(r.topLeft(), r.topRight());
        painter->drawLine(r.bottomLeft(), r.bottomRight());
        const QAbstractItemModel *model = index.model();
        const auto *table = qobject_cast<const QTableView *>(view);
        int first = -1;
        int last = -1;
        // Looks for the outermost columns in sight. Hidden ones such as the key are skipped, or
        // the left side would be assigned to a cell that is never painted and the box would stay
        // open.
        for (int column = 0; model && column < model->columnCount(); ++column) {
            if (table && table->isColumnHidden(column))
                continue;
            if (first < 0)
                first = column;
            last = column;
        }
        // With a single visible column first and last are the same, and that cell draws both
        // sides.
        if (index.column() == first)
            painter->drawLine(r.topLeft(), r.bottomLeft());
        if (index.column() == last)
            painter->drawLine(r.topRight(), r.bottomRight());
        painter->restore();
    }
};

// Every column left-aligned; the named ones hidden or given their width.
Platform::GridLayout layoutOf(const Platform::Recordset &rst, const QHash<QString, std::pair<int, bool>> &looks)
{
    Platform::GridLayout layout;
    for (int i = 0; i < rst.FieldCount(); ++i) {
        const QString name = rst.Field(i).Name();
        // The names are looked up in lower case, so the keys of the table passed in must be lower
        // case too. A column missing from it gets width 0 and is not marked hidden.
        const auto look = looks.value(name.toLower(), {0, false});
        layout.columns << LeftColumn(name, look.first, look.second);
    }
    return layout;
}

} // namespace

frmSportsTeams::frmSportsTeams(const Platform::Connection &connection, QWidget *parent)
    : QWidget(parent)
    , m_connection(connection)
    , m_sports(std::make_unique<CSport>())
    , m_teams(std::make_unique<CTeam>())
{
    // Qt::Window makes this a window of its own even with a parent. There is no maximize hint
    // among the flags.
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    setObjectName(QStringLiteral("frmSportsTeams"));
    setWindowTitle(QStringLiteral("Sports & Team Maintenance"));
    // Both record objects need the connection before the first read, which comes with Form_Load
    // and not here.
    m_sports->SetActiveConnection(connection);
    m_teams->SetActiveConnection(connection);

    auto *layout = new QVBoxLayout(this);
    auto *sides = new QHBoxLayout;
    // buildSide fills the toolbar, grid, frame and label members through its reference parameters,
    // so the code below that uses them has to come after these two calls.
    m_fraSports = buildSide(QStringLiteral("Sports"), QStringLiteral("Sports"), m_tlbSports, m_sportButtons,
                            m_grdSports, m_fraNoSports, m_lblNoSports, QStringLiteral("No Sports Setup"));
    m_fraTeams = buildSide(QStringLiteral("Teams"), QStringLiteral("Teams"), m_tlbTeams, m_teamButtons, m_grdTeams,
                           m_fraNoTeams, m_lblNoTeams, QStringLiteral("No Teams Setup"));
    sides->addWidget(m_fraSports);
    sides->addWidget(m_fraTeams);
    layout->addLayout(sides, 1);

    // Adds one captioned button, files it under its key for later enabling and disabling, and ties
    // it to a member function. The repaint happens at once, so the window is drawn up to date
    // before a command opens an editor or starts a long read.
    const auto addButton = [this](QHash<QString, QToolButton *> &buttons, QToolBar *toolbar, const QString &key,
                                  const QString &caption, const QString &tip, const QString &icon,
                                  void (frmSportsTeams::*command)()) {
        QToolButton *button = ScreenKit::AddKeyedToolButton(toolbar, key, tip, ScreenKit::Icon(icon));
        button->setText(caption);
        buttons.insert(key, button);
        connect(button, &QToolButton::clicked, this, [this, command] {
            repaint();
            (this->*command)();
        });
    };
    // The callback is looked up at the click and not now, so it may be set after construction;
    // without one the button does nothing.
    const auto help = [this] {
        if (m_onHelp)
            m_onHelp(kHelpContext);
    };
    addButton(m_sportButtons, m_tlbSports, QStringLiteral("New"), QStringLiteral("Add"), QStringLiteral("Add a Sport"),
              QStringLiteral("new"), &frmSportsTeams::NewSport);
    addButton(m_sportButtons, m_tlbSports, QStringLiteral("Edit"), QStringLiteral("Edit"), QStringLiteral("Edit Sport"),
              QStringLiteral("sports"), &frmSportsTeams::EditSport);
    addButton(m_sportButtons, m_tlbSports, QStringLiteral("Delete"), QStringLiteral("Delete"),
              QStringLiteral("Delete Sport"), QStringLiteral("delete"), &frmSportsTeams::DeleteSport);
    addButton(m_sportButtons, m_tlbSports, QStringLiteral("Copy"), QStringLiteral("Copy"),
              QStringLiteral("Copy a sport and all it's teams"), QStringLiteral("schedule"), &frmSportsTeams::CopySport);
    // Help runs a lambda and not a member function, so it cannot go through addButton and is
    // created, filed and connected by hand.
    QToolButton *sportsHelp = ScreenKit::AddKeyedToolButton(m_tlbSports, QStringLiteral("Help"), QStringLiteral("Help"),
                                                            ScreenKit::Icon(QStringLiteral("help")));
    m_sportButtons.insert(QStringLiteral("Help"), sportsHelp);
    connect(sportsHelp, &QToolButton::clicked, this, help);
    addButton(m_teamButtons, m_tlbTeams, QStringLiteral("New"), QStringLiteral("Add"), QStringLiteral("Add a Team"),
              QStringLiteral("new"), &frmSportsTeams::NewTeam);
    addButton(m_teamButtons, m_tlbTeams, QStringLiteral("Edit"), QStringLiteral("Edit"), QStringLiteral("Edit Team"),
              QStringLiteral("players"), &frmSportsTeams::EditTeam);
    addButton(m_teamButtons, m_tlbTeams, QStringLiteral("Delete"), QStringLiteral("Delete"), QStringLiteral("Delete Team"),
              QStringLiteral("delete"), &frmSportsTeams::DeleteTeam);
    QToolButton *teamsHelp = ScreenKit::AddKeyedToolButton(m_tlbTeams, QStringLiteral("Help"), QStringLiteral("Help"),
                                                           ScreenKit::Icon(QStringLiteral("help")));
    m_teamButtons.insert(QStringLiteral("Help"), teamsHelp);
    connect(teamsHelp, &QToolButton::clicked, this, help);

    // The about button at the left, the Exit button with its caption under it at the right.
    auto *bottom = new QHBoxLayout;
    m_cmdAbout = new QToolButton(this);
    m_cmdAbout->setObjectName(QStringLiteral("cmdButton_6"));
    m_cmdAbout->setIcon(ScreenKit::Icon(QStringLiteral("about")));
    m_cmdAbout->setToolTip(QStringLiteral("About Corbalt"));
    m_cmdAbout->setAutoRaise(true);
    // A click leaves the focus where it was, so the grid keeps the keyboard.
    m_cmdAbout->setFocusPolicy(Qt::NoFocus);
    connect(m_cmdAbout, &QToolButton::clicked, this, [this] {
        if (m_onAbout)
            m_onAbout();
    });
    bottom->addWidget(m_cmdAbout, 0, Qt::AlignBottom);
    bottom->addStretch();
    m_cmdExit = new QToolButton(this);
    m_cmdExit->setObjectName(QStringLiteral("cmdButton_7"));
    m_cmdExit->setIcon(ScreenKit::Icon(QStringLiteral("exit")));
    m_cmdExit->setText(QStringLiteral("Exit"));
    m_cmdExit->setToolTip(QStringLiteral("Exit (Ctrl+Q)"));
    m_cmdExit->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    m_cmdExit->setAutoRaise(true);
    m_cmdExit->setFocusPolicy(Qt::NoFocus);
    // Exit takes the same way out as Esc and Ctrl+Q in eventFilter.
    connect(m_cmdExit, &QToolButton::clicked, this, &QWidget::close);
    bottom->addWidget(m_cmdExit);
    layout->addLayout(bottom);

    m_grdSports->view()->setItemDelegate(new Platform::GridDelegate(m_grdSports));
    m_grdTeams->view()->setItemDelegate(new DottedRowDelegate(m_grdTeams));
    // The view fills a selected row's background itself: no highlight colour on the teams.
    QPalette plain = m_grdTeams->view()->palette();
    plain.setColor(QPalette::Highlight, plain.color(QPalette::Base));
    plain.setColor(QPalette::HighlightedText, plain.color(QPalette::Text));
    m_grdTeams->view()->setPalette(plain);
    m_grdSports->SetKeyColumn(QStringLiteral("SportID"));
    m_grdTeams->SetKeyColumn(QStringLiteral("TeamID"));
    // These are connected before any rows are loaded, so filling a grid can reach the handlers
    // too; they return at once while m_loading is on.
    connect(m_grdSports, &Platform::DataGrid::RowColChange, this, [this] { SportsRowChange(); });
    connect(m_grdTeams, &Platform::DataGrid::RowColChange, this, [this] { TeamsRowChange(); });
    connect(m_grdSports, &Platform::DataGrid::DblClick, this, &frmSportsTeams::EditSport);
    connect(m_grdTeams, &Platform::DataGrid::DblClick, this, &frmSportsTeams::EditTeam);
    connect(m_grdSports->view()->horizontalHeader(), &QHeaderView::sectionClicked, this,
            &frmSportsTeams::SportsHeadClick);
    connect(m_grdTeams->view()->horizontalHeader(), &QHeaderView::sectionClicked, this,
            &frmSportsTeams::TeamsHeadClick);
    setTabOrder(m_grdSports->view(), m_grdTeams->view());

    // The default way to run a window until it closes: a dialog through exec, a record screen
    // through ShowModal. A window of neither kind is not shown at all.
    m_runModal = [](QWidget &window) {
        if (auto *dialog = qobject_cast<QDialog *>(&window))
            dialog->exec();
        else if (auto *screen = qobject_cast<ScreenKit::RecordScreen *>(&window))
            screen->ShowModal();
    };
    // The filter sits on the application, so Esc, Ctrl+Q and Enter are seen whichever child widget
    // has the focus.
    qApp->installEventFilter(this);
    ScreenKit::SizeFromLayout(*this, QSize(8325, 6630));
}

frmSportsTeams::~frmSportsTeams()
{
    // Taken off before the members that eventFilter reads are destroyed.
    qApp->removeEventFilter(this);
}

// Builds one half of the window, the same way for sports and teams, and returns its group box
// while the other parts go out through the references. The button table is left alone here; the
// constructor fills it when it adds the buttons.
QGroupBox *frmSportsTeams::buildSide(const QString &caption, const QString &name, QToolBar *&toolbar,
                                     QHash<QString, QToolButton *> &buttons, Platform::DataGrid *&grid,
                                     QWidget *&frame, QLabel *&label, const QString &noRecords)
{
    (void)buttons;
    const GridSide side = BuildGridSide(this, caption, name, noRecords);
    toolbar = side.toolbar;
    grid = side.grid;
    frame = side.noRecordsFrame;
    label = side.noRecordsLabel;
    label->setForegroundRole(QPalette::PlaceholderText);
    return side.box;
}

// Callers take 0 to mean that there is no current sport and then do nothing, or show the empty
// teams side.
qint32 frmSportsTeams::CurrentSportID() const
{
    return KeyValue(CurrentValue(m_grdSports, m_sports->rstData(), QStringLiteral("SportID")));
}

qint32 frmSportsTeams::CurrentTeamID() const
{
    return KeyValue(CurrentValue(m_grdTeams, m_teams->rstData(), QStringLiteral("TeamID")));
}

void frmSportsTeams::Form_Load()
{
    LoadSportsGrid();
}

// Reads all the sports again, puts back the given filter and sort, selects the first row and then
// reads that sport's teams. A caller that wants another row selected has to call ShowSport
// afterwards.
void frmSportsTeams::LoadSportsGrid(const RowsFilter &filter, const QString &sort)
{
    try {
        {
            // Covers the filling and the move to the first row. Without it a row change raised on
            // the way would read teams before the grid is ready.
            ScreenKit::FlagGuard loading(*m_loading);
            m_sports->GetSports(0);
            Platform::Recordset &rst = m_sports->rstData();
            // Counted before the filter goes on, so the No Sports frame stands for an empty list
            // and not for a filter that matches nothing.
            const bool rows = rst.RecordCount() > 0;
            SportsButton(QStringLiteral("Delete"))->setEnabled(rows);
            SportsButton(QStringLiteral("Edit"))->setEnabled(rows);
            m_grdSports->setVisible(rows);
            m_fraNoSports->setVisible(!rows);
            // Filter and sort are set before the grid gets the recordset, so row 1 below is the
            // first row as the clerk sees it.
            ApplyFilter(rst, filter);
            if (!sort.isEmpty())
                rst.SetSort(sort);
            m_grdSports->SetRecordset(rst);
            FormatSportsGrid();
            PositionFrames();
            if (m_grdSports->RowCount() > 0)
                m_grdSports->SetBookmark(1);
            // Having rows is not enough for Delete: the sport now current must also be editable.
            // This is read after the move to row 1, because Value takes the recordset's current
            // row.
            if (rows)
                SportsButton(QStringLiteral("Delete"))->setEnabled(IsEditable(rst.Value(QStringLiteral("Editable"))));
        }
        // Skipped while a sport editor is open, since the editor loads the teams for its own sport
        // after a save.
        if (!bDisableGridUpdate) {
            LoadTeamsGrid(CurrentSportID());
            m_grdSports->view()->setFocus();
        }
    } catch (const CorbaltError &e) {
        ShowCriticalError(e);
    }
}

// Fills the teams side for one sport. There are three outcomes: no sport at all switches off the
// buttons, a sport without teams shows its name in the frame and leaves New on, and a sport with
// teams shows the grid on its first row.
void frmSportsTeams::LoadTeamsGrid(qint32 lSportID, const RowsFilter &filter, const QString &sort)
{
    try {
        ScreenKit::FlagGuard loading(*m_loading);
        // A team needs a sport to belong to, so with none New is switched off as well. The old
        // rows stay in m_teams, but their grid is hidden.
        if (lSportID == 0) {
            for (const char *key : {"New", "Delete", "Edit"})
                TeamsButton(QLatin1String(key))->setEnabled(false);
            m_lblNoTeams->setText(QStringLiteral("No Teams Setup"));
            m_teamsLabelTwips = 315;
            m_grdTeams->setVisible(false);
            m_fraNoTeams->setVisible(true);
            PositionFrames();
            return;
        }
        m_teams->GetTeams(lSportID, 0);
        TeamsButton(QStringLiteral("New"))->setEnabled(true);
        Platform::Recordset &rst = m_teams->rstData();
        const bool rows = rst.RecordCount() > 0;
        TeamsButton(QStringLiteral("Delete"))->setEnabled(rows);
        TeamsButton(QStringLiteral("Edit"))->setEnabled(rows);
        if (!rows) {
            QString sport;
            // The name only decorates the label, so a failed read leaves it out and does not stop
            // the load.
            try {
                sport = Variant::TrimmedText(m_sports->rstData().Value(QStringLiteral("Sport")));
            } catch (const CorbaltError &) {
            }
            m_lblNoTeams->setText(QStringLiteral("No Teams Setup For ") + QLatin1Char('\n') + sport);
            // Taller than the 315 used for the plain text, because this label has a second line
            // with the sport's name.
            m_teamsLabelTwips = 675;
        }
        m_grdTeams->setVisible(rows);
        m_fraNoTeams->setVisible(!rows);
        ApplyFilter(rst, filter);
        if (!sort.isEmpty())
            rst.SetSort(sort);
        m_grdTeams->SetRecordset(rst);
        FormatTeamsGrid();
        PositionFrames();
        // RowCount is taken after the filter, so the first row is selected, and its Editable read,
        // only when a row is left to stand on.
        if (m_grdTeams->RowCount() > 0) {
            m_grdTeams->SetBookmark(1);
            TeamsButton(QStringLiteral("Delete"))->setEnabled(IsEditable(rst.Value(QStringLiteral("Editable"))));
        }
    } catch (const CorbaltError &e) {
        ShowCriticalError(e);
    }
}

void frmSportsTeams::FormatSportsGrid()
{
    // Only the sport's name stays in sight. The key, Active and Editable are hidden but remain in
    // the recordset, where the commands read them.
    const Platform::Recordset &rst = m_sports->rstData();
    m_grdSports->SetLayout(layoutOf(rst, {{QStringLiteral("sportid"), {0, true}},
                                          {QStringLiteral("active"), {0, true}},
                                          {QStringLiteral("sport"), {3220, false}},
                                          {QStringLiteral("editable"), {0, true}}}));
    FitColumns(m_grdSports);
    // Every sport in sight, none cut in half; a long list scrolls by whole rows.
    ScreenKit::FitHeightToRows(*m_grdSports->view(), 5, 15);
}

void frmSportsTeams::FormatTeamsGrid()
{
    const Platform::Recordset &rst = m_teams->rstData();
    m_grdTeams->SetLayout(layoutOf(rst, {{QStringLiteral("teamid"), {0, true}},
                                         {QStringLiteral("team"), {3150, false}},
                                         {QStringLiteral("sportid"), {0, true}},
                                         {QStringLiteral("sport"), {0, true}}}));
    FitColumns(m_grdTeams);
}

// Lays the frame with the no-records text over the place of the grid, a little higher than its
// top, and centres the label in it. The twip distances are turned into pixels for this window
// first.
void frmSportsTeams::PositionNoRecordsFrame(QWidget *frame, QLabel *label, Platform::DataGrid *grid,
                                            QGroupBox *outer, QToolBar *toolbar)
{
    const auto tx = [this](double twips) { return Widgets::TwipsToPixelsX(twips, this); };
    const auto ty = [this](double twips) { return Widgets::TwipsToPixelsY(twips, this); };
    const QRect area = grid->geometry();
    const int top = std::max(0, area.top() - ty(100));
    // Grows by the same amount the top moved up, so the lower edge still meets that of the grid.
    const int height = area.height() + ty(100);
    const int width = outer->width() - tx(225);
    frame->setGeometry(area.left(), top, std::max(width, 0), height);
    const int labelWidth = std::max(width - tx(70), 0);
    // Only the teams label changes its height, from one line to two; the sports label always has
    // 315.
    const int designHeight = label == m_lblNoTeams ? ty(m_teamsLabelTwips) : ty(315);
    // The label is never lower than its lines need in the program's font.
    const int labelHeight = std::max(designHeight, label->heightForWidth(labelWidth));
    // Centred, then raised by half the toolbar's height. With a frame of 300, a label of 40 and a
    // toolbar of 30 pixels this gives 150 - 20 - 15 = 115.
    const int labelTop = height / 2 - labelHeight / 2 - toolbar->height() / 2;
    label->setGeometry(tx(30), std::max(labelTop, 0), labelWidth, labelHeight);
    frame->raise();
}

// The frames are placed by hand from the grids' geometry, so this has to run again after each
// load, resize and show.
void frmSportsTeams::PositionFrames()
{
    PositionNoRecordsFrame(m_fraNoSports, m_lblNoSports, m_grdSports, m_fraSports, m_tlbSports);
    PositionNoRecordsFrame(m_fraNoTeams, m_lblNoTeams, m_grdTeams, m_fraTeams, m_tlbTeams);
}

void frmSportsTeams::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    PositionFrames();
}

void frmSportsTeams::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The opening size is the least, and never less than the loaded grids' columns ask for.
    resize(size().expandedTo(sizeHint()));
    // Comes after the resize, so the grown size is what becomes the minimum.
    setMinimumSize(size());
    PositionFrames();
}

// Follows the clerk to another sport: Delete is set for the new row, then its teams are read.
// CopySport also calls it, after a ShowSport that selected the row silently.
void frmSportsTeams::SportsRowChange()
{
    if (*m_loading)
        return;
    const Platform::Recordset &rst = m_sports->rstData();
    bool editable = false;
    try {
        // A failed read leaves editable false, so Delete is off when in doubt.
        editable = m_grdSports->RowCount() > 0 && IsEditable(rst.Value(QStringLiteral("Editable")));
    } catch (const CorbaltError &) {
    }
    SportsButton(QStringLiteral("Delete"))->setEnabled(editable);
    if (!bDisableGridUpdate) {
        LoadTeamsGrid(CurrentSportID());
        // Gives the focus back to the sports, so the arrow keys go on moving through them after
        // the teams were loaded.
        m_grdSports->view()->setFocus();
    }
}

void frmSportsTeams::TeamsRowChange()
{
    if (*m_loading)
        return;
    bool editable = false;
    try {
        editable = m_grdTeams->RowCount() > 0 && IsEditable(m_teams->rstData().Value(QStringLiteral("Editable")));
    } catch (const CorbaltError &) {
    }
    TeamsButton(QStringLiteral("Delete"))->setEnabled(editable);
}

// Selects a sport without loading its teams, because the row handler is silenced during the move.
// The caller does that itself when true comes back; false means the sport is not among the rows or
// could not be looked up.
bool frmSportsTeams::ShowSport(qint32 lSportID)
{
    try {
        const int position = FindForward(m_sports->rstData(), QStringLiteral("SportID"), lSportID);
        if (position > 0) {
            ScreenKit::FlagGuard loading(*m_loading);
            m_grdSports->SetBookmark(position);
            return true;
        }
    } catch (const CorbaltError &) {
        // The grid stays where the reload put it.
    }
    return false;
}

void frmSportsTeams::ShowTeam(qint32 lTeamID)
{
    try {
        const int position = FindForward(m_teams->rstData(), QStringLiteral("TeamID"), lTeamID);
        if (position > 0) {
            m_grdTeams->SetBookmark(position);
            // Called outright, so that Delete fits the team even if the move raises no row change.
            TeamsRowChange();
        }
    } catch (const CorbaltError &) {
    }
}

void frmSportsTeams::RunEditor(QWidget &window, bool master)
{
    // The editor has the keys and Esc while it is open; a master editor's saves reload the
    // sports alone.
    ScreenKit::FlagGuard keysOff(m_keysOn, false);
    // A master editor is one for sports. The flag goes on before the window runs, because its
    // saves call LoadSportsGrid while it is still open.
    if (master)
        bDisableGridUpdate = true;
    if (m_runModal)
        m_runModal(window);
    // The editor's delete handler may have cleared the flag already; clearing it again changes
    // nothing.
    if (master)
        bDisableGridUpdate = false;
}

void frmSportsTeams::recordsDeleted()
{
    if (m_onRecordsDeleted)
        m_onRecordsDeleted();
}

// The same remover goes to both record objects here and to each editor in OpenEditor. It is kept
// as a plain pointer and not deleted by this window, so it has to stay valid while the window uses
// it.
void frmSportsTeams::SetWagerRemover(WagerRemover *remover)
{
    m_wagerRemover = remover;
    m_sports->SetWagerRemover(remover);
    m_teams->SetWagerRemover(remover);
}

// The common way into all editors: first the shared services, then the record, then the window.
// The callbacks are copied over at each opening, so an editor gets those set at that moment.
void frmSportsTeams::OpenEditor(MaintenanceEditor &editor, bool master, const std::function<void()> &load)
{
    editor.SetWagerRemover(m_wagerRemover);
    editor.SetLoadingFlag(m_loading);
    editor.SetOnAbout(m_onAbout);
    editor.SetOnHelp(m_onHelp);
    editor.SetOnRecordsDeleted([this] { recordsDeleted(); });
    // If the record cannot be read the error is shown and the editor never opens, so the clerk
    // does not face an empty form.
    try {
        load();
    } catch (const CorbaltError &e) {
        ShowCriticalError(e);
        return;
    }
    RunEditor(editor, master);
}

void frmSportsTeams::NewSport()
{
    // The editor can live on the stack because OpenEditor returns only after the window has been
    // run.
    frmSportMaint editor(m_connection, this);
    OpenEditor(editor, true, [&editor] { editor.AddSport(); });
}

void frmSportsTeams::EditSport()
{
    const qint32 sportID = CurrentSportID();
    if (sportID == 0)
        return;
    frmSportMaint editor(m_connection, this);
    OpenEditor(editor, true, [&editor, sportID] { editor.GetSport(sportID); });
}

void frmSportsTeams::NewTeam()
{
    frmTeamMaint editor(m_connection, this);
    // Set before AddTeam, so the sport is known when the new team's record is made.
    editor.SetlSportID(CurrentSportID());
    OpenEditor(editor, false, [&editor] { editor.AddTeam(); });
}

void frmSportsTeams::EditTeam()
{
    const qint32 teamID = CurrentTeamID();
    if (teamID == 0)
        return;
    frmTeamMaint editor(m_connection, this);
    editor.SetlSportID(CurrentSportID());
    // Passed as not a master: a team editor does not hold back the reading of teams.
    OpenEditor(editor, false, [&editor, teamID] { editor.GetTeam(teamID); });
}

void frmSportsTeams::CopySport()
{
    const qint32 sportID = CurrentSportID();
    if (sportID == 0)
        return;
    QString sport;
    try {
        sport = Variant::Text(m_sports->rstData().Value(QStringLiteral("Sport")));
    } catch (const CorbaltError &) {
    }
    // The filter and sort are noted before the dialog runs, because the reload starts again from
    // all sports and needs both handed back.
    const RowsFilter filter = FilterOf(m_sports->rstData());
    const QString sort = m_sports->rstData().IsOpen() ? m_sports->rstData().Sort() : QString();
    qint32 shown = sportID;
    {
        frmCopy dialog(m_connection, this);
        dialog.SetupSportCopy(sportID, sport, m_sports->ReadMark());
        if (m_runModal)
            m_runModal(dialog);
        // 0 means nothing was copied, and the sport that was current stays the one to show.
        if (dialog.lCopiedID != 0)
            shown = dialog.lCopiedID;
    }
    // Copied or not, the sports are read again as they were shown, on the new sport or the one
    // the clerk was on: the next command aims at the sport just worked on.
    LoadSportsGrid(filter, sort);
    // LoadSportsGrid has read the teams of the first row. ShowSport moves on silently, so the
    // handler is run by hand to bring in the right teams and set Delete.
    if (ShowSport(shown))
        SportsRowChange();
}

void frmSportsTeams::DeleteSport()
{
    const qint32 sportID = CurrentSportID();
    if (sportID == 0)
        return;
    QString sport;
    try {
        sport = Variant::TrimmedText(m_sports->rstData().Value(QStringLiteral("Sport")));
    } catch (const CorbaltError &) {
    }
    // The name is read with errors ignored, so the question may lack it; the delete itself goes by
    // the key.
    const QString question = QStringLiteral("Are you sure you want to delete %1?").arg(sport) + kCrLf + kCrLf +
                             QStringLiteral("Note: This will also delete all wagers, teams & seasons for this sport.");
    if (!ConfirmDelete([&] { return m_sports->DeleteQuestion(sportID, question); }))
        return;
    // Starts after the question is answered, so the clerk confirms with the normal cursor.
    ScreenKit::BusyCursor busy;
    try {
        const RowsFilter filter = FilterOf(m_sports->rstData());
        const QString sort = m_sports->rstData().Sort();
        // If this throws, the listeners are not told and the grid is not reloaded; only the
        // failure message follows.
        m_sports->Delete(sportID);
        recordsDeleted();
        LoadSportsGrid(filter, sort);
    } catch (const CorbaltError &e) {
        // The normal cursor comes back before the message waits for an answer.
        busy.release();
        ScreenKit::ShowDeleteFailure(e, QStringLiteral("Delete Sport"));
    }
}

// Works like DeleteSport but without the busy cursor, and reloads only the teams of the current
// sport, so the sports grid keeps its row.
void frmSportsTeams::DeleteTeam()
{
    const qint32 teamID = CurrentTeamID();
    if (teamID == 0)
        return;
    QString team;
    try {
        team = Variant::TrimmedText(m_teams->rstData().Value(QStringLiteral("Team")));
    } catch (const CorbaltError &) {
    }
    const QString question =
        QStringLiteral("Are you sure you want to delete %1?").arg(team) + kCrLf + kCrLf +
        QStringLiteral("Note: This will also delete all wagers made on this team & any games scheduled.");
    if (!ConfirmDelete([&] { return m_teams->DeleteQuestion(teamID, question); }))
        return;
    try {
        // Taken while the rows are still loaded, so the list comes back filtered and sorted as
        // before.
        const RowsFilter filter = FilterOf(m_teams->rstData());
        const QString sort = m_teams->rstData().Sort();
        m_teams->Delete(teamID);
        recordsDeleted();
        LoadTeamsGrid(CurrentSportID(), filter, sort);
    } catch (const CorbaltError &e) {
        ScreenKit::ShowDeleteFailure(e, QStringLiteral("Delete Team"));
    }
}

// The sort helper is given the loading flag and the format function along with the grid, so the
// column layout can be applied again after sorting.
void frmSportsTeams::SportsHeadClick(int column)
{
    SortGridByColumn(m_grdSports, m_sports->rstData(), column, *m_loading, [this] { FormatSportsGrid(); });
}

void frmSportsTeams::TeamsHeadClick(int column)
{
    SortGridByColumn(m_grdTeams, m_teams->rstData(), column, *m_loading, [this] { FormatTeamsGrid(); });
}

bool frmSportsTeams::eventFilter(QObject *watched, QEvent *event)
{
    // While an editor or other window is run by RunEditor m_keysOn is off, so Esc there does not
    // close this window as well.
    const std::optional<ScreenKit::WindowKey> key =
        m_keysOn ? ScreenKit::KeyPressIn(this, watched, event) : std::nullopt;
    if (!key)
        return QWidget::eventFilter(watched, event);
    const Qt::KeyboardModifiers modifiers = key->modifiers;
    QWidget *const widget = key->widget;
    if (modifiers == Qt::NoModifier && key->key == Qt::Key_Escape) {
        // True stops the key here, so the focused widget does not act on it too.
        close();
        return true;
    }
    if (modifiers == Qt::ControlModifier && key->key == Qt::Key_Q) {
        close();
        return true;
    }
    // Enter edits the current row of the grid that has the focus, as a double click does. On any
    // other widget it falls through and keeps its usual effect.
    if (modifiers == Qt::NoModifier && (key->key == Qt::Key_Return || key->key == Qt::Key_Enter)) {
        if (widget == m_grdSports->view()) {
            EditSport();
            return true;
        }
        if (widget == m_grdTeams->view()) {
            EditTeam();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace Corbalt::Reference
