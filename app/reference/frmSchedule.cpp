/*
 * Shows the seasons and the schedule of the current season side by side and runs the commands on
 * both. m_season and m_schedules each hold the recordset behind one grid, and a command finds its
 * key by reading that recordset at the grid's current row. Moving to another season reloads the
 * schedule, unless the shared loading flag or bDisableGridUpdate holds that back. Deletes and the
 * season copy take filter and sort off the recordset before the reload and hand them to it.
 * Editors, the copy and the import run modally through RunModal, and an application-wide event
 * filter handles keys.
 */
#include "app/reference/frmSchedule.h"

#include "app/reference/frmCopy.h"
#include "app/reference/frmImport.h"
#include "app/reference/frmScheduleMaint.h"
#include "app/reference/frmSeasonMaint.h"
#include "app/screenkit/DeleteFailure.h"
#include "app/screenkit/Icons.h"
#include "app/screenkit/MessageTexts.h"
#include "app/screenkit/RecordScreen.h"
#include "app/screenkit/ScopedGuards.h"
#include "app/screenkit/WindowKeys.h"
#include "app/screenkit/WindowSize.h"
#include "common/Conversion.h"
#include "common/PromptService.h"
#include "common/Variant.h"
#include "common/widgets/Twips.h"
#include "controls/hyperlink/HyperlinkLabel.h"
#include "platform/grid/DataGrid.h"
#include "platform/grid/GridDelegate.h"
#include "platform/grid/GridFilter.h"

#include <QAction>
#include <QApplication>
#include <QCalendarWidget>
#include <QDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QPainter>
#include <QTextCharFormat>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace Corbalt::Reference {

using ScreenKit::kCrLf;

namespace {

// The Bet Style of a season whose schedule is titled as odds; CurrentSeasonFutures compares it
// exactly, case included.
const QString kFuture = QStringLiteral("Future");

bool inactiveRow(const Platform::GridRow &row)
{
    return Variant::TrimmedText(row.Value(QStringLiteral("Active"))).compare(QLatin1String("No"), Qt::CaseInsensitive) ==
           0;
}

// The seasons grid highlights its current row; an inactive season's Sport stays red in it.
class SeasonsDelegate final : public Platform::GridDelegate
{
public:
    SeasonsDelegate(Platform::DataGrid *grid, CSeason *season)
        : GridDelegate(grid)
        , m_grid(grid)
        , m_season(season)
    {
    }

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        // The red of an unselected row comes from the row colours set in FormatSeasonsGrid, but a
        // selected cell is drawn with HighlightedText. That colour is changed in a copy of the
        // option, so the other cells keep theirs.
        QStyleOptionViewItem look(option);
        if ((option.state & QStyle::State_Selected) && SportCellInactive(index))
            look.palette.setColor(QPalette::HighlightedText, Qt::red);
        GridDelegate::paint(painter, look, index);
    }

    // Model rows count from 0 and recordset positions from 1, so the grid's third row, index 2, is
    // read at position 3. This needs grid and recordset to hold the same rows in the same order. A
    // failed read counts as active, so painting goes on.
    bool SportCellInactive(const QModelIndex &index) const
    {
        if (m_grid->ColumnCaption(index.column()) != QLatin1String("Sport"))
            return false;
        const Platform::Recordset &rst = m_season->rstData();
        try {
            for (int column = 0; column < rst.FieldCount(); ++column)
                if (rst.Field(column).Name() == QLatin1String("Active"))
                    return Variant::TrimmedText(rst.ValueAt(index.row() + 1, column)) == QLatin1String("No");
        } catch (const CorbaltError &) {
        }
        return false;
    }

private:
    Platform::DataGrid *m_grid;
    CSeason *m_season; // the screen's
};

// The current row of the schedule grid is marked by a dotted border, not by a highlight.
class DottedScheduleDelegate final : public Platform::GridDelegate
{
public:
    using GridDelegate::GridDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QStyleOptionViewItem plain(option);
        // Without these two states the base class paints the cell like an unselected one. The
        // dotted lines are then drawn over each cell of the current row, and side by side they run
        // across the grid.
        plain.state &= ~(QStyle::State_Selected | QStyle::State_HasFocus);
        GridDelegate::paint(painter, plain, index);
        const auto *view = qobject_cast<const QTableView *>(option.widget);
        if (!view || view->currentIndex().row() != index.row())
            return;
        painter->save();
        QPen pen(option.palette.color(QPalette::Text));
        pen.setStyle(Qt::DotLine);
        painter->setPen(pen);
        const QRect r = option.rect.adjusted(0, 0, -1, -1);
        painter->drawLine(r.topLeft(), r.topRight());
        painter->drawLine(r.bottomLeft(), r.bottomRight());
        painter->restore();
    }
};

} // namespace

frmSchedule::frmSchedule(const Platform::Connection &connection, QWidget *parent)
    : QWidget(parent)
    , m_connection(connection)
    , m_season(std::make_unique<CSeason>())
    , m_schedules(std::make_unique<CSchedules>())
{
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    setObjectName(QStringLiteral("frmSchedule"));
    setWindowTitle(QStringLiteral("Season & Schedule Maintenance"));
    m_season->SetActiveConnection(connection);
    m_schedules->SetActiveConnection(connection);

    auto *layout = new QVBoxLayout(this);
    auto *sides = new QHBoxLayout;
    m_fraSeasons = buildSide(QStringLiteral("Seasons"), QStringLiteral("Seasons"), m_tlbSeasons, m_grdSeasons,
                             m_fraNoSeasons, m_lblNoSeasons, QStringLiteral("No Seasons Setup"));
    m_fraSchedule = buildSide(QStringLiteral("Schedule"), QStringLiteral("Schedule"), m_tlbSchedule, m_grdSchedule,
                              m_fraNoSchedule, m_lblNoSchedule, QStringLiteral("No Schedule Setup"));
    // The same two numbers serve as minimum widths in twips and as stretch factors, so spare width
    // is shared in the same ratio: 5055 of 11610 parts, about 44 percent, go to the seasons.
    m_fraSeasons->setMinimumWidth(Widgets::TwipsToPixelsX(5055, this));
    m_fraSchedule->setMinimumWidth(Widgets::TwipsToPixelsX(6555, this));
    sides->addWidget(m_fraSeasons, 5055);
    sides->addWidget(m_fraSchedule, 6555);
    layout->addLayout(sides, 1);

    // The double header link sits at the right of the schedule's toolbar.
    m_hlDoubleHeader = new Controls::HyperlinkLabel(m_fraSchedule);
    m_hlDoubleHeader->setObjectName(QStringLiteral("hlDoubleHeader"));
    m_hlDoubleHeader->SetCaption(QStringLiteral("Double header setup"));
    m_hlDoubleHeader->setVisible(false);
    auto *toolRow = qobject_cast<QVBoxLayout *>(m_fraSchedule->layout());
    // Swaps the toolbar, first in the side's layout, for a row that holds toolbar and link. The
    // widget is fetched before its layout item is deleted; removeItem leaves the item to the
    // caller, and deleting the item does not delete the widget.
    if (auto *first = toolRow ? toolRow->itemAt(0) : nullptr) {
        auto *row = new QHBoxLayout;
        QWidget *toolbar = first->widget();
        toolRow->removeItem(first);
        delete first;
        row->addWidget(toolbar, 1);
        row->addWidget(m_hlDoubleHeader, 0, Qt::AlignRight | Qt::AlignTop);
        toolRow->insertLayout(0, row);
    }
    connect(m_hlDoubleHeader, &Controls::HyperlinkLabel::Click, this, [this](const QString &, bool &open) {
        open = false;
        HideCalendar();
        if (m_onHelp)
            m_onHelp(kDoubleHeaderHelp);
    });

    // Each button puts the calendar away before its command runs. The order matters for Find,
    // whose command shows the calendar again: hiding it afterwards would close it at once.
    const auto addButton = [this](QHash<QString, QToolButton *> &buttons, QToolBar *toolbar, const QString &key,
                                  const QString &caption, const QString &tip, const QString &icon,
                                  std::function<void()> command) {
        QToolButton *button = ScreenKit::AddKeyedToolButton(toolbar, key, tip, ScreenKit::Icon(icon));
        button->setText(caption);
        buttons.insert(key, button);
        connect(button, &QToolButton::clicked, this, [this, command] {
            HideCalendar(true);
            command();
        });
    };
    const auto help = [this] {
        if (m_onHelp)
            m_onHelp(kHelpContext);
    };
    addButton(m_seasonButtons, m_tlbSeasons, QStringLiteral("New"), QStringLiteral("Add"), QStringLiteral("Add a Season"),
              QStringLiteral("new"), [this] { NewSeason(); });
    addButton(m_seasonButtons, m_tlbSeasons, QStringLiteral("Edit"), QStringLiteral("Edit"),
              QStringLiteral("Edit Season"), QStringLiteral("sports"), [this] { EditSeason(); });
    addButton(m_seasonButtons, m_tlbSeasons, QStringLiteral("Delete"), QStringLiteral("Delete"),
              QStringLiteral("Delete Season"), QStringLiteral("delete"), [this] { DeleteSeason(); });
    addButton(m_seasonButtons, m_tlbSeasons, QStringLiteral("Copy"), QStringLiteral("Copy"),
              QStringLiteral("Copy a season and it's schedule"), QStringLiteral("schedule"), [this] { CopySeason(); });
    addButton(m_seasonButtons, m_tlbSeasons, QStringLiteral("Help"), QStringLiteral("Help"), QStringLiteral("Help"),
              QStringLiteral("help"), help);
    // showEvent finds Import as action 4 of this toolbar, counted from 0, so these calls have to
    // stay in this order.
    addButton(m_scheduleButtons, m_tlbSchedule, QStringLiteral("New"), QStringLiteral("Add"),
              QStringLiteral("Add a Schedule"), QStringLiteral("new"), [this] { AddScheduleItem(); });
    addButton(m_scheduleButtons, m_tlbSchedule, QStringLiteral("Edit"), QStringLiteral("Edit"),
              QStringLiteral("Edit Schedule"), QStringLiteral("sports"), [this] { EditScheduleItem(); });
    addButton(m_scheduleButtons, m_tlbSchedule, QStringLiteral("Delete"), QStringLiteral("Delete"),
              QStringLiteral("Delete Game"), QStringLiteral("delete"), [this] { ShowScheduleDeleteMenu(); });
    addButton(m_scheduleButtons, m_tlbSchedule, QStringLiteral("Find"), QStringLiteral("Find"),
              QStringLiteral("Find a game date"), QStringLiteral("schedule"), [this] { ShowGameDateFinder(); });
    addButton(m_scheduleButtons, m_tlbSchedule, QStringLiteral("Import"), QStringLiteral("Import"),
              QStringLiteral("Import Schedule"), QStringLiteral("database"), [this] { ImportSchedule(); });
    addButton(m_scheduleButtons, m_tlbSchedule, QStringLiteral("Help"), QStringLiteral("Help"), QStringLiteral("Help"),
              QStringLiteral("help"), help);

    // The legend under the seasons, the about button and the date at the left, Exit at the right.
    auto *legend = new QHBoxLayout;
    legend->addStretch();
    const auto legendLabel = [this, legend](const QString &name, const QString &text, bool red) {
        auto *label = new QLabel(text, this);
        label->setObjectName(name);
        if (red)
            label->setStyleSheet(QStringLiteral("QLabel { color: red; }"));
        legend->addWidget(label);
    };
    legendLabel(QStringLiteral("lblInactive1"), QStringLiteral("Seasons in"), false);
    legendLabel(QStringLiteral("lblInactive2"), QStringLiteral("red"), true);
    legendLabel(QStringLiteral("lblInactive3"), QStringLiteral("are inactive"), false);
    auto *legendRow = new QHBoxLayout;
    legendRow->addLayout(legend);
    legendRow->addStretch(6555);
    layout->addLayout(legendRow);
    auto *rule = new QFrame(this);
    rule->setFrameShape(QFrame::HLine);
    rule->setFrameShadow(QFrame::Sunken);
    layout->addWidget(rule);

    auto *bottom = new QHBoxLayout;
    auto *aboutColumn = new QVBoxLayout;
    m_cmdAbout = new QToolButton(this);
    m_cmdAbout->setObjectName(QStringLiteral("cmdButton_6"));
    m_cmdAbout->setIcon(ScreenKit::Icon(QStringLiteral("about")));
    m_cmdAbout->setToolTip(QStringLiteral("About Corbalt"));
    m_cmdAbout->setAutoRaise(true);
    m_cmdAbout->setFocusPolicy(Qt::NoFocus);
    connect(m_cmdAbout, &QToolButton::clicked, this, [this] {
        HideCalendar();
        if (m_onAbout)
            m_onAbout();
    });
    aboutColumn->addWidget(m_cmdAbout);
    m_lblDate = new QLabel(this);
    m_lblDate->setObjectName(QStringLiteral("lblDate"));
    m_lblDate->setText(QLocale(QLocale::English).toString(QDate::currentDate(), QStringLiteral("MMMM d, yyyy")));
    aboutColumn->addWidget(m_lblDate);
    bottom->addLayout(aboutColumn);
    bottom->addStretch();
    m_cmdExit = new QToolButton(this);
    m_cmdExit->setObjectName(QStringLiteral("cmdButton_7"));
    m_cmdExit->setIcon(ScreenKit::Icon(QStringLiteral("exit")));
    m_cmdExit->setText(QStringLiteral("Exit"));
    m_cmdExit->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    m_cmdExit->setAutoRaise(true);
    m_cmdExit->setFocusPolicy(Qt::NoFocus);
    connect(m_cmdExit, &QToolButton::clicked, this, [this] {
        HideCalendar();
        close();
    });
    bottom->addWidget(m_cmdExit);
    layout->addLayout(bottom);

    // The month view floats over the schedule, below its toolbar, until a date is clicked.
    m_mvGameDate = new QCalendarWidget(this);
    m_mvGameDate->setObjectName(QStringLiteral("mvGameDate"));
    m_mvGameDate->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    m_mvGameDate->setVisible(false);
    connect(m_mvGameDate, &QCalendarWidget::clicked, this, &frmSchedule::mvGameDate_DateClick);
    connect(m_mvGameDate, &QCalendarWidget::activated, this, &frmSchedule::mvGameDate_DateClick);

    m_mnuScheduleDelete = new QMenu(QStringLiteral("Schedule Delete"), this);
    m_mnuScheduleDelete->setObjectName(QStringLiteral("mnuScheduleDelete"));
    m_mnuDeleteSelectedGame = m_mnuScheduleDelete->addAction(QStringLiteral("Delete Selected Game"));
    m_mnuDeleteSelectedGame->setObjectName(QStringLiteral("mnuDeleteSelectedGame"));
    // The date in this text is a stopgap; ShowScheduleDeleteMenu writes the current game's date
    // into it each time the menu opens.
    m_mnuDeleteMultiGames = m_mnuScheduleDelete->addAction(QStringLiteral("Delete MM/DD/YYYY Games"));
    m_mnuDeleteMultiGames->setObjectName(QStringLiteral("mnuDeleteMultiGames"));
    connect(m_mnuDeleteSelectedGame, &QAction::triggered, this, &frmSchedule::DeleteSelectedGame);
    connect(m_mnuDeleteMultiGames, &QAction::triggered, this, &frmSchedule::DeleteGamesOfDate);

    // The delegate keeps the bare pointer to the season object and reads its recordset while
    // painting, so m_season must not be swapped for another object later on.
    m_grdSeasons->view()->setItemDelegate(new SeasonsDelegate(m_grdSeasons, m_season.get()));
    m_grdSchedule->view()->setItemDelegate(new DottedScheduleDelegate(m_grdSchedule));
    // The highlight takes the colours of ordinary cells, so that what is drawn outside the
    // delegate shows no selection either; the dotted lines are the row's mark.
    QPalette plain = m_grdSchedule->view()->palette();
    plain.setColor(QPalette::Highlight, plain.color(QPalette::Base));
    plain.setColor(QPalette::HighlightedText, plain.color(QPalette::Text));
    m_grdSchedule->view()->setPalette(plain);
    m_grdSeasons->SetKeyColumn(QStringLiteral("SeasonID"));
    m_grdSchedule->SetKeyColumn(QStringLiteral("ScheduleID"));
    // The window opens wide enough for every column of the schedule, where the screen allows.
    m_grdSchedule->SetWidthHintFromColumns(true);
    connect(m_grdSeasons, &Platform::DataGrid::RowColChange, this, [this] { SeasonsRowChange(); });
    connect(m_grdSchedule, &Platform::DataGrid::RowColChange, this, [this] { ScheduleRowChange(); });
    connect(m_grdSeasons, &Platform::DataGrid::DblClick, this, &frmSchedule::EditSeason);
    connect(m_grdSchedule, &Platform::DataGrid::DblClick, this, &frmSchedule::EditScheduleItem);
    connect(m_grdSchedule, &Platform::DataGrid::Click, this, [this] { HideCalendar(); });
    connect(m_grdSeasons, &Platform::DataGrid::Click, this, [this] { HideCalendar(); });
    connect(m_grdSeasons->view()->horizontalHeader(), &QHeaderView::sectionClicked, this,
            &frmSchedule::SeasonsHeadClick);
    connect(m_grdSchedule->view()->horizontalHeader(), &QHeaderView::sectionClicked, this,
            &frmSchedule::ScheduleHeadClick);
    setTabOrder(m_grdSeasons->view(), m_grdSchedule->view());

    // Dialogs and record screens are started in different ways, so the kind of window is asked for
    // here. A window that is neither would not be shown at all.
    m_runModal = [](QWidget &window) {
        if (auto *dialog = qobject_cast<QDialog *>(&window))
            dialog->exec();
        else if (auto *screen = qobject_cast<ScreenKit::RecordScreen *>(&window))
            screen->ShowModal();
    };
    // Set on the application and not on this window, because keys and clicks go to the child
    // widgets first and the window itself would not see all of them.
    qApp->installEventFilter(this);
    ScreenKit::SizeFromLayout(*this, QSize(11895, 6750));
}

frmSchedule::~frmSchedule()
{
    // Taken off before the child widgets go: their events would otherwise still reach eventFilter,
    // which looks at the calendar and the grids.
    qApp->removeEventFilter(this);
}

QGroupBox *frmSchedule::buildSide(const QString &caption, const QString &name, QToolBar *&toolbar,
                                  Platform::DataGrid *&grid, QWidget *&frame, QLabel *&label,
                                  const QString &noRecords)
{
    const GridSide side = BuildGridSide(this, caption, name, noRecords);
    toolbar = side.toolbar;
    grid = side.grid;
    frame = side.noRecordsFrame;
    label = side.noRecordsLabel;
    return side.box;
}

// ---- the current rows ----

qint32 frmSchedule::CurrentSeasonID() const
{
    // The grid gives the row and the recordset the value, so the two must belong to the same load.
    // Callers take 0 as no current season and leave without doing anything.
    return KeyValue(CurrentValue(m_grdSeasons, m_season->rstData(), QStringLiteral("SeasonID")));
}

qint32 frmSchedule::CurrentScheduleID() const
{
    return KeyValue(CurrentValue(m_grdSchedule, m_schedules->rstData(), QStringLiteral("ScheduleID")));
}

QString frmSchedule::SeasonText(const QString &column) const
{
    return Variant::TrimmedText(CurrentValue(m_grdSeasons, m_season->rstData(), column));
}

bool frmSchedule::CurrentSeasonFutures() const
{
    return SeasonText(QStringLiteral("Bet Style")) == kFuture;
}

bool frmSchedule::CurrentSeasonWeeks() const
{
    return Conv::Val(SeasonText(QStringLiteral("Weeks"))) == 1;
}

bool frmSchedule::IsDoubleHeaderSport(const QString &sport)
{
    // Blanks at the end are cut and nothing else: "MLB Baseball  " matches, while a leading blank
    // or another case does not. The answer decides whether the double header link is shown.
    QString trimmed = sport;
    while (trimmed.endsWith(QLatin1Char(' ')))
        trimmed.chop(1);
    return trimmed == QLatin1String("MLB Baseball");
}

QDate frmSchedule::CurrentGameDate() const
{
    // The field may arrive as a date, as a date with time, whose time is dropped, or as text. The
    // result can be invalid, which DeleteGamesOfDate checks before it asks to delete a day's
    // games.
    const QVariant value = CurrentValue(m_grdSchedule, m_schedules->rstData(), QStringLiteral("Game Date"));
    if (value.typeId() == QMetaType::QDate)
        return value.toDate();
    if (value.typeId() == QMetaType::QDateTime)
        return value.toDateTime().date();
    return GameDateOf(Variant::TrimmedText(value));
}

// ---- loading ----

void frmSchedule::Form_Load()
{
    // The grids are loaded before the window is measured, because the schedule grid asks for room
    // by its columns.
    LoadSeasonsGrid();
    // The window keeps between its opening size and the largest the screens allow.
    m_anchor = std::make_unique<CAnchor>();
    const QSize opened = ScreenKit::FitLayoutToRoom(*this, QSize(11895, 6750));
    m_anchor->SetFormDimensions(this, Widgets::PixelsToTwipsX(opened.width(), this), kMaxWidthTwips,
                                Widgets::PixelsToTwipsY(opened.height(), this), kMaxHeightTwips);
}

void frmSchedule::LoadSeasonsGrid(const RowsFilter &filter, const QString &sort)
{
    repaint();
    HideCalendar();
    try {
        {
            // Handing the grid its rows and moving its bookmark can raise row changes. While the
            // flag is on, SeasonsRowChange returns early, so the schedule is not loaded for a
            // passing row. The flag ends with this block, before the schedule is loaded on
            // purpose.
            ScreenKit::FlagGuard loading(*m_loading);
            m_season->GetSeasons(0);
            Platform::Recordset &rst = m_season->rstData();
            // Counted before the filter goes on, so a filter that hides every row leaves an empty
            // grid and not the "No Seasons Setup" text, and Edit and Delete go by the unfiltered
            // count.
            const bool rows = rst.RecordCount() > 0;
            SeasonsButton(QStringLiteral("Delete"))->setEnabled(rows);
            SeasonsButton(QStringLiteral("Edit"))->setEnabled(rows);
            m_grdSeasons->setVisible(rows);
            m_fraNoSeasons->setVisible(!rows);
            ApplyFilter(rst, filter);
            if (!sort.isEmpty())
                rst.SetSort(sort);
            m_grdSeasons->SetRecordset(rst);
            FormatSeasonsGrid();
            // The columns of a first season, or wider texts, may need more room than the window has.
            ScreenKit::GrowToLayout(*this);
            PositionFrames();
            // Bookmarks count from 1, so this is the first row. A caller that wants another
            // season, such as CopySeason, moves there afterwards with ShowSeason.
            if (m_grdSeasons->RowCount() > 0)
                m_grdSeasons->SetBookmark(1);
            m_hlDoubleHeader->setVisible(m_grdSeasons->RowCount() > 0 &&
                                         IsDoubleHeaderSport(Variant::Text(CurrentValue(m_grdSeasons, rst, QStringLiteral("Sport")))));
        }
        // One load for the season now current, or with key 0 the empty state. While a season
        // editor is open bDisableGridUpdate keeps the schedule as it is.
        if (!bDisableGridUpdate)
            LoadSchedulesGrid(CurrentSeasonID());
    } catch (const CorbaltError &e) {
        ShowCriticalError(e);
    }
}

void frmSchedule::FormatSeasonsGrid()
{
    // Columns are laid out by their position in the recordset, so a change in the field order of
    // the seasons read has to be matched here. Fields 2, 3 and 4 show, 600, 1650 and 2000 twips
    // wide; 0, 1 and 5 to 7 are hidden. Hidden fields can still be read by name, because lookups
    // such as CurrentValue go to the recordset.
    const Platform::Recordset &rst = m_season->rstData();
    Platform::GridLayout layout;
    for (int i = 0; i < rst.FieldCount(); ++i) {
        const QString name = rst.Field(i).Name();
        Platform::GridColumn column = LeftColumn(name, 0, false);
        switch (i) {
        case 0:
            column.hidden = true;
            break;
        case 1:
            column.hidden = true;
            column.widthTwips = 600;
            column.alignment = Qt::AlignCenter;
            break;
        case 2:
            column.widthTwips = 600;
            column.alignment = Qt::AlignCenter;
            break;
        case 3:
            column.widthTwips = 1650;
            break;
        case 4:
            column.widthTwips = 2000;
            break;
        case 5:
        case 6:
        case 7:
            column.hidden = true;
            break;
        default:
            break;
        }
        layout.columns << column;
    }
    // Inactive seasons are drawn in red.
    layout.rowColours = [](const Platform::GridRow &row) {
        Platform::GridRowColours colours;
        if (inactiveRow(row))
            colours.fore = Qt::red;
        return colours;
    };
    m_grdSeasons->SetLayout(layout);
    FitColumns(m_grdSeasons, 4);
}

void frmSchedule::LoadSchedulesGrid(qint32 lSeasonID, const RowsFilter &filter, const QString &sort)
{
    HideCalendar(true);
    try {
        ScreenKit::FlagGuard loading(*m_loading);
        // Key 0 means no current season: every command but Help is switched off and the text takes
        // the grid's place, without a read.
        if (lSeasonID == 0) {
            for (const char *key : {"New", "Import", "Delete", "Edit", "Find"})
                ScheduleButton(QLatin1String(key))->setEnabled(false);
            m_fraSchedule->setTitle(QStringLiteral("Schedule"));
            m_lblNoSchedule->setText(QStringLiteral("No Schedules Setup"));
            // Kept in a member because PositionFrames needs it again on each resize: 315 twips for
            // this one-line text, 675 for the two-line text that names the season.
            m_scheduleLabelTwips = 315;
            m_fraNoSchedule->setVisible(true);
            m_grdSchedule->setVisible(false);
            ScreenKit::GrowToLayout(*this);
            PositionFrames();
            return;
        }
        m_schedules->GetSchedules(lSeasonID, 0, true, 0);
        ScheduleButton(QStringLiteral("New"))->setEnabled(true);
        ScheduleButton(QStringLiteral("Import"))->setEnabled(m_schedules->AllowImport(lSeasonID, QDate::currentDate()));
        // Year, sport and the odds title come from the current row of the seasons grid and not
        // from lSeasonID, so that grid has to stand on the season before this is called.
        const QString year = SeasonText(QStringLiteral("Year"));
        const QString sport = SeasonText(QStringLiteral("Sport"));
        m_fraSchedule->setTitle(year + QLatin1Char(' ') + sport +
                                (CurrentSeasonFutures() ? QStringLiteral(" Odds") : QStringLiteral(" Schedule")));
        Platform::Recordset &rst = m_schedules->rstData();
        const bool rows = rst.RecordCount() > 0;
        for (const char *key : {"Delete", "Edit", "Find"})
            ScheduleButton(QLatin1String(key))->setEnabled(rows);
        if (!rows) {
            m_lblNoSchedule->setText(QStringLiteral("No Schedule Setup For The") + QLatin1Char('\n') + year +
                                     QLatin1Char(' ') + sport + QStringLiteral(" Season"));
            m_scheduleLabelTwips = 675;
        }
        m_fraNoSchedule->setVisible(!rows);
        m_grdSchedule->setVisible(rows);
        // Filter and sort go on before the grid takes the recordset, so that bookmarks and row
        // numbers fit what is shown.
        ApplyFilter(rst, filter);
        if (!sort.isEmpty())
            rst.SetSort(sort);
        m_grdSchedule->SetRecordset(rst);
        FormatScheduleGrid();
        ScreenKit::GrowToLayout(*this);
        PositionFrames();
        // Each load ends on the first game. Deletes therefore note the row beforehand and go back
        // to it with RestorePosition.
        if (m_grdSchedule->RowCount() > 0)
            m_grdSchedule->SetBookmark(1);
    } catch (const CorbaltError &e) {
        ShowCriticalError(e);
    }
}

void frmSchedule::FormatScheduleGrid()
{
    // Two kinds of recordset come through here: Game Date may stand at position 1 or 2, and
    // position 4 may be Odds. Widths go by position, and the caption settles which kind it is.
    const Platform::Recordset &rst = m_schedules->rstData();
    Platform::GridLayout layout;
    for (int i = 0; i < rst.FieldCount(); ++i)
        layout.columns << LeftColumn(rst.Field(i).Name(), 0, false);
    // Gives null when the recordset has no such column. The pointer leads into layout.columns, so
    // it must not be kept across adding a column.
    const auto named = [&layout](const QString &caption) -> Platform::GridColumn * {
        for (auto &column : layout.columns)
            if (column.caption == caption)
                return &column;
        return nullptr;
    };
    for (int i = 0; i < layout.columns.size(); ++i) {
        Platform::GridColumn &column = layout.columns[i];
        const bool gameDate = column.caption == QLatin1String("Game Date");
        switch (i) {
        case 0:
            column.hidden = true;
            break;
        case 1:
            column.widthTwips = gameDate ? 1020 : 800;
            if (gameDate)
                column.format = QStringLiteral("mm/dd/yyyy");
            break;
        case 2:
            column.widthTwips = gameDate ? 1160 : 950;
            if (gameDate)
                column.format = QStringLiteral("mm/dd/yyyy");
            break;
        case 3:
            column.widthTwips = 1890;
            break;
        case 4:
            // With odds, the time column is hidden and its room goes to the team. Where Team
            // stands before this position, the 2820 replaces the width its own turn gave it;
            // neither column has to be present.
            if (column.caption == QLatin1String("Odds")) {
                column.widthTwips = 1900;
                if (auto *time = named(QStringLiteral("Game Time")))
                    time->hidden = true;
                if (auto *team = named(QStringLiteral("Team")))
                    team->widthTwips = 2820;
            } else {
                column.widthTwips = 1890;
            }
            break;
        case 5:
            column.hidden = true;
            break;
        default:
            break;
        }
    }
    m_grdSchedule->SetLayout(layout);
    FitColumns(m_grdSchedule);
}

// ---- sizing ----

void frmSchedule::PositionNoRecordsFrame(QWidget *frame, QLabel *label, Platform::DataGrid *grid, QGroupBox *outer,
                                         QToolBar *toolbar, int labelTwips)
{
    (void)outer;
    const auto tx = [this](double twips) { return Widgets::TwipsToPixelsX(twips, this); };
    const auto ty = [this](double twips) { return Widgets::TwipsToPixelsY(twips, this); };
    const QRect area = grid->geometry();
    frame->setGeometry(area);
    const int labelWidth = std::max(area.width() - tx(70), 0);
    // The height is at least what the caller asks for, and more when the text wraps in a narrow
    // frame, so no line is cut off.
    const int labelHeight = std::max(ty(labelTwips), label->heightForWidth(labelWidth));
    // Centres the label and lifts it by half the toolbar's height: in an area 400 high, with a
    // label of 40 and a toolbar of 30, the top is 200 - 20 - 15 = 165. In a very low area the
    // result could be negative, and 0 is used.
    const int labelTop = area.height() / 2 - labelHeight / 2 - toolbar->height() / 2;
    label->setGeometry(tx(30), std::max(labelTop, 0), labelWidth, labelHeight);
    frame->raise();
}

void frmSchedule::PositionFrames()
{
    PositionNoRecordsFrame(m_fraNoSeasons, m_lblNoSeasons, m_grdSeasons, m_fraSeasons, m_tlbSeasons, 315);
    PositionNoRecordsFrame(m_fraNoSchedule, m_lblNoSchedule, m_grdSchedule, m_fraSchedule, m_tlbSchedule,
                           m_scheduleLabelTwips);
}

void frmSchedule::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (isMinimized())
        return;
    // The frames are not in a layout that would move them, so they are set over their grids again
    // after each change of size.
    PositionFrames();
}

void frmSchedule::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Import is not offered while the lines screen shows this screen.
    if (QAction *import = m_tlbSchedule->actions().value(4))
        import->setVisible(!bFromLinesOddsScreen);
    // Never less than the loaded grids' columns ask for, within the screen.
    ScreenKit::GrowToLayout(*this);
    PositionFrames();
}

void frmSchedule::closeEvent(QCloseEvent *event)
{
    QWidget::closeEvent(event);
    HideCalendar();
    // The size limits end with the window; Form_Load sets them up again, so a screen opened anew
    // has to go through it.
    m_anchor.reset();
    // Tells the listener true when the screen was opened by itself and false when the lines screen
    // showed it.
    Q_EMIT Closed(!bFromLinesOddsScreen);
}

void frmSchedule::mousePressEvent(QMouseEvent *event)
{
    HideCalendar();
    QWidget::mousePressEvent(event);
}

void frmSchedule::HideCalendar(bool repaintScreen)
{
    // Callers need not know whether the calendar is open. With it closed already, the call does
    // nothing but the repaint, if one was asked for.
    if (m_mvGameDate->isVisible())
        m_mvGameDate->setVisible(false);
    if (repaintScreen)
        update();
}

// ---- moving ----

void frmSchedule::SeasonsRowChange()
{
    HideCalendar();
    // A move made by a load or by ShowSeason is not the user's. Whoever made it loads the schedule
    // itself, so going on here would read it twice or for the wrong season.
    if (*m_loading)
        return;
    const bool rows = m_grdSeasons->RowCount() > 0;
    m_hlDoubleHeader->setVisible(rows && IsDoubleHeaderSport(Variant::Text(
                                             CurrentValue(m_grdSeasons, m_season->rstData(), QStringLiteral("Sport")))));
    SeasonsButton(QStringLiteral("Delete"))->setEnabled(rows);
    if (!bDisableGridUpdate)
        LoadSchedulesGrid(CurrentSeasonID());
}

void frmSchedule::ScheduleRowChange()
{
    HideCalendar();
    ScheduleButton(QStringLiteral("Delete"))->setEnabled(m_grdSchedule->RowCount() > 0);
}

bool frmSchedule::ShowSeason(qint32 lSeasonID)
{
    try {
        const int position = FindForward(m_season->rstData(), QStringLiteral("SeasonID"), lSeasonID);
        if (position > 0) {
            // Moves the grid without loading the schedule, as SeasonsRowChange holds back under
            // the flag. A caller that wants the schedule too has to call LoadSchedulesGrid after a
            // true answer.
            ScreenKit::FlagGuard loading(*m_loading);
            m_grdSeasons->SetBookmark(position);
            m_hlDoubleHeader->setVisible(IsDoubleHeaderSport(SeasonText(QStringLiteral("Sport"))));
            return true;
        }
    } catch (const CorbaltError &) {
    }
    return false;
}

bool frmSchedule::ShowScheduleItem(qint32 lScheduleID)
{
    try {
        // No loading flag is needed for this move, since ScheduleRowChange reloads nothing.
        // Position 0 or less means the item was not found.
        const int position = FindForward(m_schedules->rstData(), QStringLiteral("ScheduleID"), lScheduleID);
        if (position > 0) {
            m_grdSchedule->SetBookmark(position);
            return true;
        }
    } catch (const CorbaltError &) {
    }
    return false;
}

// ---- editors ----

void frmSchedule::recordsDeleted()
{
    if (m_onRecordsDeleted)
        m_onRecordsDeleted();
}

void frmSchedule::RunModal(QWidget &window)
{
    if (m_runModal)
        m_runModal(window);
}

void frmSchedule::SetWagerRemover(WagerRemover *remover)
{
    // Kept for the editors opened later and passed on to both business objects now. The pointer is
    // passed along as it is, so the remover has to outlive their use of it.
    m_wagerRemover = remover;
    m_season->SetWagerRemover(remover);
    m_schedules->SetWagerRemover(remover);
}

void frmSchedule::OpenSeasonEditor(const std::function<void(frmSeasonMaint &)> &load)
{
    // The editor lives on the stack of this call, so RunModal has to return only after it has
    // closed.
    frmSeasonMaint editor(m_connection, this, this);
    editor.SetWagerRemover(m_wagerRemover);
    editor.SetLoadingFlag(m_loading);
    editor.SetOnAbout(m_onAbout);
    editor.SetOnHelp(m_onHelp);
    editor.SetOnRecordsDeleted([this] { recordsDeleted(); });
    // The record is loaded before the editor is shown; if that fails, the error is shown and the
    // editor does not open.
    try {
        load(editor);
    } catch (const CorbaltError &e) {
        ShowCriticalError(e);
        return;
    }
    // The editor has the keys and Esc while it is open; its saves reload the seasons alone.
    ScreenKit::FlagGuard keysOff(m_keysOn, false);
    ScreenKit::FlagGuard escape(m_exitIsEscape, false);
    // Both LoadSeasonsGrid and SeasonsRowChange look at this flag, so the schedule grid stays as
    // it is during the edit and follows row changes again once the flag is cleared.
    bDisableGridUpdate = true;
    RunModal(editor);
    bDisableGridUpdate = false;
}

void frmSchedule::NewSeason()
{
    HideCalendar();
    OpenSeasonEditor([](frmSeasonMaint &editor) { editor.AddSeason(); });
}

void frmSchedule::EditSeason()
{
    HideCalendar();
    const qint32 seasonID = CurrentSeasonID();
    if (seasonID == 0)
        return;
    OpenSeasonEditor([seasonID](frmSeasonMaint &editor) { editor.GetSeason(seasonID); });
}

void frmSchedule::CopySeason()
{
    try {
        HideCalendar();
        const qint32 seasonID = CurrentSeasonID();
        if (seasonID == 0)
            return;
        // Taken now because LoadSeasonsGrid reads the seasons anew, and the filter and sort of the
        // old rows have to be passed to it.
        const RowsFilter filter = FilterOf(m_season->rstData());
        const QString sort = m_season->rstData().Sort();
        // Starts as the current season, so that after a cancelled or refused copy the grid comes
        // back to where it was.
        qint32 shown = seasonID;
        {
            frmCopy dialog(m_connection, this);
            dialog.SetupSeasonCopy(seasonID, KeyValue(CurrentValue(m_grdSeasons, m_season->rstData(),
                                                                    QStringLiteral("SportID"))),
                                   SeasonText(QStringLiteral("Year")), SeasonText(QStringLiteral("Sport")),
                                   m_season->ReadMark());
            RunModal(dialog);
            if (dialog.lCopiedID != 0)
                shown = dialog.lCopiedID;
        }
        // Copied or not, the seasons are read again as they were shown, on the new season or the
        // one the clerk was on: the next command aims at the season just worked on.
        LoadSeasonsGrid(filter, sort);
        // The reload above ended on the first season with that season's schedule. ShowSeason moves
        // without loading, so the schedule is read here for the season shown; if the season is not
        // found, the first one stays with its own schedule.
        if (ShowSeason(shown))
            LoadSchedulesGrid(shown);
    } catch (const CorbaltError &) {
        // The grid stays as it was.
    }
}

void frmSchedule::DeleteSeason()
{
    HideCalendar();
    // The key is read once, before the question, so the season the user agreed to is the one
    // deleted.
    const qint32 seasonID = CurrentSeasonID();
    if (seasonID == 0)
        return;
    const QString question = QStringLiteral("Are you sure you want to delete the ") + SeasonText(QStringLiteral("Year")) +
                             QLatin1Char(' ') + SeasonText(QStringLiteral("Sport")) + QStringLiteral(" season?") +
                             kCrLf + kCrLf +
                             QStringLiteral("Note: This will also delete all wagers & schedule items for this season.");
    if (!ConfirmDelete([&] { return m_season->DeleteQuestion(seasonID, question); }))
        return;
    ScreenKit::BusyCursor busy;
    try {
        const RowsFilter filter = FilterOf(m_season->rstData());
        const QString sort = m_season->rstData().Sort();
        // Delete first, then the notice to the opener, then the reload: if the delete fails,
        // neither of the others runs and the grid keeps its rows.
        m_season->Delete(seasonID);
        recordsDeleted();
        LoadSeasonsGrid(filter, sort);
    } catch (const CorbaltError &e) {
        // The busy cursor goes before the message, which waits for the user; the guard would
        // otherwise hold it until the method ends.
        busy.release();
        ScreenKit::ShowDeleteFailure(e, QStringLiteral("Delete Season"));
    }
}

void frmSchedule::OpenScheduleEditor(bool isNew, qint32 lScheduleID)
{
    frmScheduleMaint editor(m_connection, this, this);
    editor.SetWagerRemover(m_wagerRemover);
    // The season's key, sport and kind are set before SetupForm and taken from the current seasons
    // row, so a new game belongs to the season on screen. lScheduleID counts for an existing item
    // alone.
    editor.lSeasonID = CurrentSeasonID();
    editor.lSportID = KeyValue(CurrentValue(m_grdSeasons, m_season->rstData(), QStringLiteral("SportID")));
    editor.bFutures = CurrentSeasonFutures();
    editor.bWeeks = CurrentSeasonWeeks();
    editor.SetLoadingFlag(m_loading);
    editor.SetOnAbout(m_onAbout);
    editor.SetOnHelp(m_onHelp);
    editor.SetOnRecordsDeleted([this] { recordsDeleted(); });
    try {
        editor.SetupForm(SeasonText(QStringLiteral("Sport")));
        if (isNew)
            editor.AddSchedule();
        else
            editor.GetSchedule(lScheduleID);
    } catch (const CorbaltError &e) {
        ShowCriticalError(e);
        return;
    }
    // eventFilter sees keys from the whole application; with this off it leaves Enter, Esc and
    // Ctrl+Q to the editor.
    ScreenKit::FlagGuard keysOff(m_keysOn, false);
    // Esc of a new item's editor is the editor's, not this screen's Exit.
    ScreenKit::FlagGuard escape(m_exitIsEscape, !isNew && m_exitIsEscape);
    RunModal(editor);
}

void frmSchedule::AddScheduleItem()
{
    HideCalendar();
    if (CurrentSeasonID() == 0)
        return;
    OpenScheduleEditor(true, 0);
}

void frmSchedule::EditScheduleItem()
{
    HideCalendar();
    const qint32 scheduleID = CurrentScheduleID();
    if (scheduleID == 0)
        return;
    OpenScheduleEditor(false, scheduleID);
}

// ---- find ----

void frmSchedule::ShowGameDateFinder()
{
    try {
        QTextCharFormat title;
        title.setBackground(palette().color(QPalette::Highlight));
        title.setForeground(Qt::white);
        m_mvGameDate->setHeaderTextFormat(title);
        QToolButton *find = ScheduleButton(QStringLiteral("Find"));
        // The calendar opens 130 twips right of the Find button's left edge and just under the
        // toolbar. It is pushed left if it would pass the window's right side: in a window 800
        // wide a calendar of 250 starts at 550 at most, and at 0 if the window is narrower than
        // the calendar.
        const QPoint below = find->mapTo(this, QPoint(Widgets::TwipsToPixelsX(130, this), 0));
        const int top = m_tlbSchedule->mapTo(this, QPoint(0, m_tlbSchedule->height())).y();
        m_mvGameDate->adjustSize();
        m_mvGameDate->move(std::min(below.x(), std::max(0, width() - m_mvGameDate->width())), top);
        m_mvGameDate->setSelectedDate(QDate::currentDate());
        m_mvGameDate->setVisible(true);
        m_mvGameDate->raise();
    } catch (const CorbaltError &e) {
        Prompts().Show(e.Description(), MsgBox::Exclamation, e.Source());
    }
}

void frmSchedule::mvGameDate_DateClick(const QDate &dateClicked)
{
    try {
        // The row to return to when the date has no games; rows count from 0 here, while the found
        // position counts from 1.
        const int remembered = m_grdSchedule->Row();
        Platform::Recordset &rst = m_schedules->rstData();
        // The first game of the date in the grid's order, compared as a date.
        int found = 0;
        const int column = ColumnIndex(rst, QStringLiteral("Game Date"));
        // Without a Game Date column the index is negative, the loop does not run and the date
        // counts as not found.
        for (int position = 1; column >= 0 && position <= rst.RecordCount(); ++position) {
            const QVariant value = rst.ValueAt(position, column);
            // The same three cases as in CurrentGameDate, so that a stored time or a date held as
            // text does not spoil the comparison.
            const QDate date = value.typeId() == QMetaType::QDate       ? value.toDate()
                               : value.typeId() == QMetaType::QDateTime ? value.toDateTime().date()
                                                                        : GameDateOf(Variant::TrimmedText(value));
            if (date == dateClicked) {
                found = position;
                break;
            }
        }
        // Put away before the outcome is known, so it covers neither the row found nor the
        // message.
        HideCalendar();
        if (found > 0) {
            m_grdSchedule->SetBookmark(found);
            return;
        }
        if (remembered >= 0 && remembered < m_grdSchedule->RowCount())
            m_grdSchedule->SetRow(remembered);
        Prompts().Show(QStringLiteral("No games scheduled on ") + QLocale().toString(dateClicked, QLocale::ShortFormat),
                       MsgBox::Information, QStringLiteral("No Games Found"));
    } catch (const CorbaltError &) {
    }
}

// ---- delete ----

void frmSchedule::ShowScheduleDeleteMenu()
{
    try {
        // The date comes from the current row and shows the user which games the second command
        // would delete.
        m_mnuDeleteMultiGames->setText(QStringLiteral("Delete ") + CurrentGameDate().toString(QStringLiteral("MM/dd/yyyy")) +
                                       QStringLiteral(" Games"));
        QToolButton *button = ScheduleButton(QStringLiteral("Delete"));
        // popup returns at once. The delete runs later from the action's signal, and its handler
        // reads the current row again.
        m_mnuScheduleDelete->popup(button->mapToGlobal(QPoint(Widgets::TwipsToPixelsX(110, this), button->height())));
    } catch (const CorbaltError &) {
    }
}

void frmSchedule::RestorePosition(int position)
{
    // Takes a row counted from 0 and noted before the delete. Deleting row 9 of 10 leaves 9 rows,
    // and min(9, 8) picks the new last row; deleting row 3 keeps 3, now the game that followed.
    // With no rows left, or no row noted, nothing moves.
    const int rows = m_grdSchedule->RowCount();
    if (rows == 0 || position < 0)
        return;
    try {
        m_grdSchedule->SetRow(std::min(position, rows - 1));
    } catch (const CorbaltError &) {
        // A position the grid cannot take leaves it where the reload put it.
    }
}

void frmSchedule::DeleteSelectedGame()
{
    HideCalendar();
    // Noted before the reload, which goes to the first game.
    const int remembered = m_grdSchedule->Row();
    const qint32 scheduleID = CurrentScheduleID();
    if (scheduleID == 0)
        return;
    const QString question = QStringLiteral("Are you sure you want to delete this schedule item?") + kCrLf + kCrLf +
                             QStringLiteral("Note: This will also delete all wagers made on this game.");
    if (!ConfirmDelete([&] { return m_schedules->DeleteQuestion(scheduleID, question); }))
        return;
    try {
        const RowsFilter filter = FilterOf(m_schedules->rstData());
        const QString sort = m_schedules->rstData().Sort();
        m_schedules->Delete(scheduleID);
        recordsDeleted();
        LoadSchedulesGrid(CurrentSeasonID(), filter, sort);
        RestorePosition(remembered);
    } catch (const CorbaltError &e) {
        ScreenKit::ShowDeleteFailure(e, QStringLiteral("Delete Schedule"));
    }
}

void frmSchedule::DeleteGamesOfDate()
{
    HideCalendar();
    const int remembered = m_grdSchedule->Row();
    const QDate date = CurrentGameDate();
    const qint32 seasonID = CurrentSeasonID();
    if (seasonID == 0 || !date.isValid())
        return;
    // The business object gets the date in this fixed form; the question shows it in the short
    // form of the user's locale.
    const QString dateText = date.toString(QStringLiteral("MM/dd/yyyy"));
    const QString question = QStringLiteral("Are you sure you want to delete all the games scheduled for ") +
                             QLocale().toString(date, QLocale::ShortFormat) + QStringLiteral("?") + kCrLf + kCrLf +
                             QStringLiteral("Note: This will also delete all wagers made on the games.");
    if (!ConfirmDelete([&] { return m_schedules->DeleteGamesQuestion(seasonID, dateText, question); }))
        return;
    ScreenKit::BusyCursor busy;
    try {
        const RowsFilter filter = FilterOf(m_schedules->rstData());
        const QString sort = m_schedules->rstData().Sort();
        // One call deletes every game of the date in this season, even those a filter may hide
        // from the grid; the filter is put back with the reload.
        m_schedules->DeleteGames(seasonID, dateText);
        recordsDeleted();
        LoadSchedulesGrid(seasonID, filter, sort);
        busy.release();
        RestorePosition(remembered);
    } catch (const CorbaltError &e) {
        busy.release();
        ScreenKit::ShowDeleteFailure(e, QStringLiteral("Delete Multi Games"));
    }
}

// ---- import ----

void frmSchedule::ImportSchedule()
{
    HideCalendar();
    const qint32 seasonID = CurrentSeasonID();
    if (seasonID == 0)
        return;
    // Kept outside the inner block, because the dialog is gone before the final reload.
    bool added = false;
    {
        frmImport dialog(m_connection, this);
        dialog.MultipleDownloads = true;
        dialog.SeasonID = seasonID;
        // Shows the new games behind the open dialog after each import. No filter or sort is
        // passed, so the whole schedule of the season is shown.
        dialog.SetOnImported([this] { LoadSchedulesGrid(CurrentSeasonID()); });
        dialog.SelectSeason(SeasonText(QStringLiteral("Year")) + QLatin1Char(' ') + SeasonText(QStringLiteral("Sport")));
        // Has to come before SetupForm, which already starts the first download, so a download or
        // message window set here is used for it.
        if (m_importSetUp)
            m_importSetUp(dialog);
        // False means there is no date to import or the set-up failed, and the dialog is not
        // opened.
        if (dialog.SetupForm()) {
            RunModal(dialog);
            update();
        }
        added = dialog.GamesAdded;
    }
    QApplication::processEvents();
    // Read again even after Cancel, since games may have been added for an earlier date; the focus
    // then goes to the seasons grid.
    if (added) {
        LoadSchedulesGrid(CurrentSeasonID());
        m_grdSeasons->view()->setFocus();
    }
}

// ---- sorting ----

void frmSchedule::SeasonsHeadClick(int column)
{
    SortGridByColumn(m_grdSeasons, m_season->rstData(), column, *m_loading, [this] { FormatSeasonsGrid(); });
}

void frmSchedule::ScheduleHeadClick(int column)
{
    SortGridByColumn(m_grdSchedule, m_schedules->rstData(), column, *m_loading, [this] { FormatScheduleGrid(); });
}

// ---- keys ----

bool frmSchedule::eventFilter(QObject *watched, QEvent *event)
{
    // The press is looked at and not taken: after hiding the calendar it goes on to the widget
    // that was clicked, so a toolbar button still works with one click.
    if (event->type() == QEvent::MouseButtonPress && m_mvGameDate->isVisible()) {
        auto *widget = qobject_cast<QWidget *>(watched);
        // A click on the frames or the toolbars (not on the month view) puts it away.
        if (widget && (widget == m_fraSeasons || widget == m_fraSchedule || widget == m_tlbSeasons ||
                       widget == m_tlbSchedule))
            HideCalendar(true);
    }
    // An empty key means that the event is not a key press for this window or that an editor has
    // the keys; the event then goes on as usual.
    const std::optional<ScreenKit::WindowKey> key =
        m_keysOn ? ScreenKit::KeyPressIn(this, watched, event) : std::nullopt;
    if (!key)
        return QWidget::eventFilter(watched, event);
    // Keys typed in the calendar must not close it, or the arrow keys could not be used to look
    // for a date.
    const bool inCalendar = m_mvGameDate->isAncestorOf(key->widget) || key->widget == m_mvGameDate;
    if (!inCalendar)
        HideCalendar();
    // Esc closes the screen while m_exitIsEscape is on, Ctrl+Q whether it is on or not. True ends
    // the event here, so the closing window's widgets do not handle the key as well.
    if (key->modifiers == Qt::NoModifier && key->key == Qt::Key_Escape && m_exitIsEscape) {
        close();
        return true;
    }
    if (key->modifiers == Qt::ControlModifier && key->key == Qt::Key_Q) {
        close();
        return true;
    }
    if (key->modifiers == Qt::NoModifier && (key->key == Qt::Key_Return || key->key == Qt::Key_Enter)) {
        // Enter edits the current row of the grid the key was pressed in. Anywhere else, as in the
        // calendar, it falls through and keeps its own meaning there.
        if (key->widget == m_grdSeasons->view()) {
            EditSeason();
            return true;
        }
        if (key->widget == m_grdSchedule->view()) {
            EditScheduleItem();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace Corbalt::Reference
