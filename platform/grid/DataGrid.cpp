/*
 * Shows either a recordset or an in-memory array in one table view, by switching the view between
 * two models that live as long as the grid. SetRecordset and SetArray choose the mode, and shown()
 * gives the model in use to the methods that serve both. Frozen columns are a second view laid
 * over the first, and a row of filter boxes follows the header, so both are placed again when
 * columns or sizes change. A change of current row moves the recordset and remembers the row's
 * key, which Refresh uses to find the row again.
 */
#include "platform/grid/DataGrid.h"

#include "platform/grid/GridDelegate.h"

#include "common/CorbaltError.h"
#include "common/Variant.h"
#include "common/widgets/Twips.h"

#include <QEvent>
#include <QFontMetrics>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>

namespace Corbalt::Platform {

namespace {

// The main view of a grid with frozen columns: a cell it scrolls to must not end up under the
// frozen view that covers its left part.
class FrozenAwareView : public QTableView
{
public:
    using QTableView::QTableView;

    void setFrozenCount(int count) { m_frozenCount = count; }

    // Hidden columns add nothing, so this is also the exact width placeFrozen gives the overlay.
    int frozenWidth() const
    {
        int width = 0;
        for (int c = 0; c < m_frozenCount; ++c)
            width += isColumnHidden(c) ? 0 : columnWidth(c);
        return width;
    }

    void scrollTo(const QModelIndex &index, ScrollHint hint = EnsureVisible) override
    {
        if (m_frozenCount <= 0 || !index.isValid()) {
            QTableView::scrollTo(index, hint);
            return;
        }
        // The base class may scroll sideways even for a frozen column, so the old position is kept
        // to be put back.
        const int across = horizontalScrollBar()->value();
        QTableView::scrollTo(index, hint);
        if (index.column() < m_frozenCount) {
            horizontalScrollBar()->setValue(across); // always in sight: only rows scroll
            return;
        }
        // The base class counts a cell as visible although the overlay covers it. With 120 pixels
        // frozen and the cell's left edge at 80, the bar goes back 40 and the cell starts at 120.
        // This takes the bar's unit to be a pixel, which syncFrozen sets.
        const int hidden = frozenWidth() - visualRect(index).left();
        if (hidden > 0)
            horizontalScrollBar()->setValue(horizontalScrollBar()->value() - hidden);
    }

private:
    int m_frozenCount = 0;
};

} // namespace

// Builds both models and the main view, which starts on the recordset model. The main view has to
// be a FrozenAwareView, because ReBind, syncFrozen and placeFrozen cast it to that without a
// check.
DataGrid::DataGrid(QWidget *parent)
    : QWidget(parent)
    , m_model(new RecordsetModel(this))
    , m_view(new FrozenAwareView(this))
    , m_delegate(new GridDelegate(this))
    , m_filterBar(new QWidget(this))
{
    m_view->setObjectName(QStringLiteral("view"));
    m_filterBar->setObjectName(QStringLiteral("filterBar"));
    m_view->setModel(m_model);
    m_view->setItemDelegate(m_delegate);
    m_view->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_view->setSelectionMode(QAbstractItemView::SingleSelection);
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_filterBar);
    layout->addWidget(m_view);
    // The boxes are positioned by hand, not by a layout, so the bar has no height of its own and
    // takes that of a line edit.
    m_filterBar->setFixedHeight(QLineEdit().sizeHint().height());

    // The main header leads: its new width is copied to the frozen view before the overlay is
    // measured and the filter boxes are moved.
    connect(m_view->horizontalHeader(), &QHeaderView::sectionResized, this, [this](int column, int, int width) {
        if (m_frozen && column < frozenCount()) {
            m_frozen->setColumnWidth(column, width);
            placeFrozen();
        }
        placeFilterEdits();
        if (m_widthHintFromColumns)
            updateGeometry();
    });
    connect(m_view->horizontalHeader(), &QHeaderView::sectionMoved, this, [this] { placeFilterEdits(); });
    connect(m_view->horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] { placeFilterEdits(); });
    m_array = new ArrayModel(this);
    // The selection model exists only once setModel has run, and it belongs to that one model, so
    // showModel has to connect again after each switch.
    connectSelection();
    // The width of the row numbers decides where the overlay and the filter boxes begin.
    connect(m_view->verticalHeader(), &QHeaderView::geometriesChanged, this, [this] {
        placeFrozen();
        placeFilterEdits();
    });
    connect(m_view->horizontalHeader(), &QHeaderView::geometriesChanged, this, [this] { placeFilterEdits(); });
    connect(m_model, &RecordsetModel::EditRefused, this, &DataGrid::EditRefused);
    // The view is watched for resizing and its viewport for mouse presses; eventFilter tells them
    // apart.
    m_view->installEventFilter(this);
    m_view->viewport()->installEventFilter(this);
}

DataGrid::~DataGrid()
{
    // The view's parts still signal while QWidget takes them down, when this is a grid no more.
    m_view->removeEventFilter(this);
    m_view->viewport()->removeEventFilter(this);
    disconnect(m_view->horizontalHeader(), nullptr, this, nullptr);
    disconnect(m_view->verticalHeader(), nullptr, this, nullptr);
    disconnect(m_view->horizontalScrollBar(), nullptr, this, nullptr);
    disconnect(m_view->selectionModel(), nullptr, this, nullptr);
}

// The mode is set first, because shown() and frozenCount() depend on it. The layout then needs the
// new columns, syncFrozen copies widths and hidden columns from the main view, and the filter
// boxes are placed against the finished header. Filter texts typed before are lost.
void DataGrid::SetRecordset(const Recordset &rst)
{
    m_arrayMode = false;
    showModel(m_model);
    m_model->SetRecordset(rst);
    applyViewLayout();
    syncFrozen();
    rebuildFilterRow();
}

void DataGrid::Refresh()
{
    if (m_arrayMode) {
        ReBind();
        return;
    }
    const int columns = ColumnCount();
    const QStringList names = m_model->ColumnNames();
    // Copied before the refresh, since any change of the current row writes m_currentKey anew.
    const QVariant key = m_currentKey;
    m_model->Refresh();
    // With the same names in the same order, the layout's widths are not forced on the view again.
    if (names != m_model->ColumnNames())
        applyViewLayout();
    syncFrozen();
    if (columns != ColumnCount())
        rebuildFilterRow();
    if (placeOnKey(key))
        return;
    const Recordset &rst = m_model->recordset();
    // Without a key to go by, the recordset's own position decides. It counts from 1 and model
    // rows from 0, so position 3 is row 2; a position outside the rows leaves the current cell
    // alone.
    const int position = rst.IsOpen() ? rst.AbsolutePosition() : 0;
    if (position >= 1 && position <= RowCount())
        m_view->setCurrentIndex(m_model->index(position - 1, 0));
}

int DataGrid::FindFirst(const QString &field, const QVariant &value)
{
    // Array columns have no field names, so a search in array mode finds nothing.
    const int column = m_arrayMode ? -1 : m_model->ColumnIndex(field);
    if (column < 0)
        return -1;
    const QString wanted = Variant::Text(value).trimmed();
    const Recordset &rst = m_model->recordset();
    // Values are compared as text with outer blanks removed and case respected, so a padded "AB  "
    // matches "AB". The search stops at the shorter of the grid and the recordset, and a hit
    // becomes the current row.
    for (int row = 0; row < RowCount() && row < rst.RecordCount(); ++row) {
        if (Variant::Text(rst.ValueAt(row + 1, column)).trimmed() == wanted) {
            SetCurrentRow(row);
            ShowCurrentRow();
            return row;
        }
    }
    return -1;
}

void DataGrid::ShowCurrentRow()
{
    if (m_view->currentIndex().isValid())
        m_view->scrollTo(m_view->currentIndex());
}

int DataGrid::RowCount() const { return shown()->rowCount(); }
int DataGrid::ColumnCount() const { return shown()->columnCount(); }

QAbstractItemModel *DataGrid::shown() const
{
    return m_arrayMode ? static_cast<QAbstractItemModel *>(m_array) : m_model;
}

void DataGrid::connectSelection()
{
    // The recordset moves before RowColChange goes out, so a listener already finds it on the new
    // row. A step to another column of the same row emits the signal without moving the recordset.
    // The arguments are the cell that was left, or -1 and -1 if there was none.
    connect(m_view->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex &now, const QModelIndex &before) {
                if (!before.isValid() || now.row() != before.row())
                    followCurrentRow();
                emit RowColChange(before.isValid() ? before.row() : -1, before.isValid() ? before.column() : -1);
            });
}

// The view takes the other mode's model with a selection model of its own; the frozen view
// shared the old one, so it is made again when needed.
void DataGrid::showModel(QAbstractItemModel *model)
{
    // Binding the same model again keeps the selection model and the frozen view.
    if (m_view->model() == model)
        return;
    QItemSelectionModel *old = m_view->selectionModel();
    disconnect(old, nullptr, this, nullptr);
    delete m_frozen;
    m_frozen = nullptr;
    m_view->setModel(model);
    // A view does not delete the selection model it gives up in setModel. It can go only now,
    // because the view was still using it before the switch.
    delete old;
    connectSelection();
}

// The grid keeps only the pointer, so the store must stay alive until another one or null is set.
// SetRows resets the model, and ReBind is still needed to put the column widths and hidden columns
// back on the header.
void DataGrid::SetArray(const ArrayRows *rows)
{
    m_arrayMode = true;
    showModel(m_array);
    m_filterBar->hide();
    m_array->SetRows(rows);
    ReBind();
}

void DataGrid::ReBind()
{
    if (!m_arrayMode)
        return;
    m_array->Rebind();
    // Arrays have no frozen columns, so scrollTo must not make room for an overlay.
    static_cast<FrozenAwareView *>(m_view)->setFrozenCount(0);
    // A reset forgets the header's sections: the widths and hidden columns come back from the looks.
    for (int c = 0; c < ColumnCount(); ++c)
        setArrayColumn(c, m_array->Column(c));
}

// A column the layout does not name gets a fresh entry carrying just its field, ready for
// setColumnLayout to append. Past the last column the field is empty, and setColumnLayout ignores
// such an entry.
GridColumn DataGrid::columnLayout(int column) const
{
    if (const GridColumn *layout = m_model->ColumnLayout(column))
        return *layout;
    GridColumn look;
    look.field = m_model->ColumnNames().value(column);
    return look;
}

void DataGrid::setArrayColumn(int column, const ArrayColumn &look)
{
    // Stored before the range check, so a look set ahead of the rows is there when ReBind applies
    // it.
    m_array->SetColumn(column, look);
    if (column < 0 || column >= ColumnCount())
        return;
    // A width of 0 leaves the column as wide as the view has it.
    if (look.widthTwips > 0)
        m_view->setColumnWidth(column, columnWidthFor(look.widthTwips, look.caption));
    m_view->setColumnHidden(column, look.hidden);
}

// A column's design width, widened to its caption in the header's font where a face with wider
// letters than the design's would cut it.
int DataGrid::columnWidthFor(int widthTwips, const QString &caption) const
{
    const int designed = Widgets::TwipsToPixelsX(widthTwips, m_view);
    if (caption.isEmpty())
        return designed;
    const QHeaderView &header = *m_view->horizontalHeader();
    const QFontMetrics metrics(header.font());
    int widest = 0;
    // Each line of a caption is measured alone, since they stand one above the other. A design
    // width of 50 pixels with a widest line of 52 and a margin of 4 gives 60.
    for (const QString &line : caption.split(QLatin1Char('\n')))
        widest = std::max(widest, metrics.horizontalAdvance(line));
    const int margin = header.style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, &header);
    return std::max(designed, widest + 2 * margin);
}

void DataGrid::setColumnLayout(const GridColumn &look)
{
    if (look.field.isEmpty())
        return;
    // The layout is copied, changed and set as a whole, so the view, the overlay and the filter
    // boxes all follow. Fields match without regard to case, which keeps one entry per field.
    GridLayout layout = m_model->Layout();
    auto entry = std::find_if(layout.columns.begin(), layout.columns.end(), [&look](const GridColumn &c) {
        return c.field.compare(look.field, Qt::CaseInsensitive) == 0;
    });
    if (entry == layout.columns.end())
        layout.columns.append(look);
    else
        *entry = look;
    SetLayout(layout);
}

QString DataGrid::ColumnCaption(int column) const
{
    // A column beyond the bound rows still answers in array mode, with the caption set for it or
    // its number; in recordset mode it gives an empty text.
    if (m_arrayMode)
        return m_array->headerData(column, Qt::Horizontal).toString();
    return column >= 0 && column < ColumnCount() ? m_model->headerData(column, Qt::Horizontal).toString() : QString();
}

void DataGrid::SetColumnCaption(int column, const QString &caption)
{
    changeColumn(column, [&](auto &look) { look.caption = caption; });
}

int DataGrid::ColumnWidth(int column) const
{
    // A width that was set wins, even where the view made the column wider for its caption. Only 0
    // falls back to the view's pixels, turned into twips.
    const int set = readColumn(column, [](const auto &look) { return look.widthTwips; });
    if (set > 0 || column < 0 || column >= ColumnCount())
        return set;
    return qRound(Widgets::PixelsToTwipsX(m_view->columnWidth(column), m_view));
}

void DataGrid::SetColumnWidth(int column, int twips)
{
    changeColumn(column, [&](auto &look) { look.widthTwips = twips; });
}

void DataGrid::AutoSizeColumn(int column)
{
    if (column < 0 || column >= ColumnCount())
        return;
    // The view measures first and the result is then stored, as otherwise the next ReBind or
    // SetLayout would bring back the old width.
    m_view->resizeColumnToContents(column);
    // The width the contents asked for is the column's own from now on.
    SetColumnWidth(column, qRound(Widgets::PixelsToTwipsX(m_view->columnWidth(column), m_view)));
}

bool DataGrid::ColumnVisible(int column) const
{
    // Outside the bound columns there is no view state to ask: an array column answers from its
    // stored look, a recordset column counts as not visible.
    if (column < 0 || column >= ColumnCount())
        return m_arrayMode ? !arrayColumn(column).hidden : false;
    return !m_view->isColumnHidden(column);
}

QList<int> DataGrid::ShownColumns() const
{
    const QHeaderView *header = m_view->horizontalHeader();
    QList<int> columns;
    // Walks the header from left to right, so the result is in the order on screen: with column 2
    // moved to the front of three, it is 2, 0, 1.
    for (int visual = 0; visual < ColumnCount(); ++visual) {
        const int column = header->logicalIndex(visual);
        if (ColumnVisible(column))
            columns << column;
    }
    return columns;
}

void DataGrid::SetColumnVisible(int column, bool visible)
{
    changeColumn(column, [&](auto &look) { look.hidden = !visible; });
}

Qt::Alignment DataGrid::ColumnAlignment(int column) const
{
    return readColumn(column, [](const auto &look) { return look.alignment; });
}

void DataGrid::SetColumnAlignment(int column, Qt::Alignment alignment)
{
    changeColumn(column, [&](auto &look) { look.alignment = alignment; });
}

Qt::Alignment DataGrid::ColumnHeadAlignment(int column) const
{
    return readColumn(column, [](const auto &look) { return look.headAlignment; });
}

void DataGrid::SetColumnHeadAlignment(int column, Qt::Alignment alignment)
{
    changeColumn(column, [&](auto &look) { look.headAlignment = alignment; });
}

QString DataGrid::ColumnNumberFormat(int column) const
{
    return readColumn(column, [](const auto &look) { return look.format; });
}

void DataGrid::SetColumnNumberFormat(int column, const QString &format)
{
    changeColumn(column, [&](auto &look) { look.format = format; });
}

// Only ever widens, and leaves the stored look alone, unlike AutoSizeColumn; a later ReBind or
// SetLayout applies the stored width again if there is one.
void DataGrid::FitColumnToContents(int column)
{
    if (column < 0 || column >= ColumnCount() || m_view->isColumnHidden(column))
        return;
    // The cast is needed because QTableView makes sizeHintForColumn protected while its base class
    // has it public.
    const int needed = std::max(static_cast<const QAbstractItemView *>(m_view)->sizeHintForColumn(column), m_view->horizontalHeader()->sectionSizeHint(column));
    if (needed > m_view->columnWidth(column))
        m_view->setColumnWidth(column, needed);
}

void DataGrid::SetWidthHintFromColumns(bool fromColumns)
{
    m_widthHintFromColumns = fromColumns;
    updateGeometry();
}

QSize DataGrid::sizeHint() const
{
    QSize hint = QWidget::sizeHint();
    // The columns can raise the usual hint but not lower it.
    if (m_widthHintFromColumns)
        hint.setWidth(std::max(hint.width(), FittingWidth()));
    return hint;
}

int DataGrid::FittingWidth() const
{
    // Room for the vertical scroll bar is counted even while none is showing. A frame of 1, a bar
    // of 17, row numbers of 20 and columns of 80 and 60 add up to 179.
    int width = 2 * m_view->frameWidth() + m_view->verticalScrollBar()->sizeHint().width();
    if (!m_view->verticalHeader()->isHidden())
        width += m_view->verticalHeader()->sizeHint().width();
    for (int c = 0; c < ColumnCount(); ++c)
        width += m_view->isColumnHidden(c) ? 0 : m_view->columnWidth(c);
    return width;
}

QString DataGrid::ColumnText(int column) const
{
    const QModelIndex current = m_view->currentIndex();
    if (!current.isValid() || column < 0 || column >= ColumnCount())
        return {};
    // An array cell as it was stored; a recordset cell as the grid shows it.
    return shown()->index(current.row(), column).data(m_arrayMode ? Qt::EditRole : Qt::DisplayRole).toString();
}

void DataGrid::SetHeadLines(int lines)
{
    m_headLines = std::max(1, lines);
    m_array->SetHeadLines(m_headLines);
    // Both models learn the line count, so it holds in either mode. The layout goes straight to
    // the model, not through the grid's SetLayout, which would also apply the column widths again.
    GridLayout layout = m_model->Layout();
    if (layout.headLines != m_headLines) {
        layout.headLines = m_headLines;
        m_model->SetLayout(layout);
    }
    applyHeadLines();
}

void DataGrid::applyHeadLines()
{
    QHeaderView *header = m_view->horizontalHeader();
    const QFontMetrics metrics(header->font());
    // Only a minimum is set: three lines at a spacing of 15 ask for 53 pixels, and 0 lets a
    // one-line header find its own height.
    header->setMinimumHeight(m_headLines > 1 ? m_headLines * metrics.lineSpacing() + 8 : 0);
}

void DataGrid::SetRowHeight(double twips)
{
    m_rowHeightTwips = twips;
    applyRowHeight();
}

void DataGrid::applyRowHeight()
{
    // Until a height is set the view keeps its own, also when SetFontSize comes through here.
    if (m_rowHeightTwips <= 0)
        return;
    // The height was made for lines of an 8-point font (225 twips each); in the program's font
    // those lines may need more.
    const int lines = std::max(1, qRound(m_rowHeightTwips / 225.0));
    m_array->SetSingleLine(lines == 1);
    // 450 twips are two lines. At 15 twips to the pixel they make 30 pixels, but a line spacing of
    // 17 needs 2 * 17 + 4, so the rows become 38 high.
    const int height = std::max(Widgets::TwipsToPixelsY(m_rowHeightTwips, m_view),
                                lines * QFontMetrics(m_view->font()).lineSpacing() + 4);
    QHeaderView *rows = m_view->verticalHeader();
    // Rows cannot be smaller than the header's minimum, so it is lowered where the new height is
    // below it, and never raised.
    rows->setMinimumSectionSize(std::min(rows->minimumSectionSize(), height));
    rows->setDefaultSectionSize(height);
    // Both views need the same row height, or the frozen cells would drift away from their rows.
    if (m_frozen)
        m_frozen->verticalHeader()->setDefaultSectionSize(height);
}

double DataGrid::FontSize() const { return m_view->font().pointSizeF(); }

void DataGrid::SetFontSize(double points)
{
    QFont font = m_view->font();
    font.setPointSizeF(points);
    m_view->setFont(font);
    // Row height and header height are both worked out from font metrics, so they are computed
    // again after the font has changed.
    applyRowHeight();
    applyHeadLines();
}

int DataGrid::CurrentRow() const
{
    const QModelIndex current = m_view->currentIndex();
    return current.isValid() ? current.row() : -1;
}

void DataGrid::SetCurrentRow(int row)
{
    if (row < 0 || row >= RowCount())
        refuse(QStringLiteral("Row"));
    // Without a current cell the row is entered at its first column in sight, not a hidden one.
    int column = m_view->currentIndex().column();
    for (int c = 0; column < 0 && c < ColumnCount(); ++c) {
        if (!m_view->isColumnHidden(c))
            column = c;
    }
    // If every column is hidden the search ends without one, and column 0 is used.
    m_view->setCurrentIndex(shown()->index(row, std::max(0, column)));
}

int DataGrid::Row() const
{
    const int current = m_view->currentIndex().isValid() ? m_view->currentIndex().row() : -1;
    if (current < 0)
        return -1;
    // Row counts from the top row in sight, not from the first row: current row 12 with row 10 on
    // top gives 2. rowAt gives -1 where no row lies, which is taken as 0.
    const int top = std::max(0, m_view->rowAt(0));
    return current - top;
}

void DataGrid::SetRow(int row)
{
    const int top = std::max(0, m_view->rowAt(0));
    // The reverse of Row(): with row 10 on top, 2 means row 12. A scroll in between makes the same
    // number mean another row.
    const int target = top + row;
    if (row < 0 || target >= RowCount())
        refuse(QStringLiteral("Row"));
    m_view->setCurrentIndex(shown()->index(target, std::max(0, m_view->currentIndex().column())));
}

QVariant DataGrid::Bookmark() const
{
    const QModelIndex current = m_view->currentIndex();
    // A bookmark is the row's number from 1 at this moment and is not tied to the record, so after
    // a refresh it can name a different one.
    return current.isValid() ? QVariant(current.row() + 1) : Variant::Null();
}

void DataGrid::SetBookmark(const QVariant &bookmark)
{
    bool ok = false;
    const int position = bookmark.toInt(&ok);
    // A value that is no number is refused like one outside 1 to RowCount(), with the error number
    // RestoreGridPosition waits for.
    if (!ok || position < 1 || position > RowCount())
        refuse(QStringLiteral("Bookmark"));
    m_view->setCurrentIndex(shown()->index(position - 1, std::max(0, m_view->currentIndex().column())));
}

QString DataGrid::FilterText(int column) const
{
    return column >= 0 && column < m_filters.size() ? m_filters.at(column)->text() : QString();
}

void DataGrid::SetFilterText(int column, const QString &text)
{
    if (column < 0 || column >= m_filters.size())
        throw CorbaltError(9, QStringLiteral("DataGrid"), QStringLiteral("Subscript out of range"));
    // FilterChange hangs on textEdited, which setText does not emit; the blocker holds back
    // textChanged as well.
    const QSignalBlocker quiet(m_filters.at(column));
    m_filters.at(column)->setText(text);
}

// Asks whether the bar itself was hidden, so the answer also holds while the grid is not yet on
// screen.
bool DataGrid::FilterBarVisible() const { return !m_filterBar->isHidden(); }
void DataGrid::SetFilterBarVisible(bool visible) { m_filterBar->setVisible(visible); }

// The model comes first because the steps after it read the layout from there. syncFrozen then
// copies what applyViewLayout did to the main view, and the boxes are placed last.
void DataGrid::SetLayout(const GridLayout &layout)
{
    m_model->SetLayout(layout);
    applyViewLayout();
    syncFrozen();
    placeFilterEdits();
}

void DataGrid::SetEditable(bool editable)
{
    m_model->SetEditable(editable);
    const QAbstractItemView::EditTriggers triggers = editable
        ? QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed |
              QAbstractItemView::AnyKeyPressed
        : QAbstractItemView::NoEditTriggers;
    m_view->setEditTriggers(triggers);
    // A frozen view made later copies the triggers in syncFrozen; one that already exists has to
    // be told here.
    if (m_frozen)
        m_frozen->setEditTriggers(triggers);
}

void DataGrid::SetKeyColumn(const QString &field)
{
    m_keyColumn = field;
    // Taken at once, so a Refresh before the next change of row already has a key to return to.
    rememberCurrentKey();
}

void DataGrid::SetSelection(GridSelection selection)
{
    m_selection = selection;
    // What was selected as rows must not remain when columns are selected, or the other way round.
    // The frozen view shares the selection model, so clearing once is enough.
    m_view->clearSelection();
    applySelection(m_view);
    if (m_frozen)
        applySelection(m_frozen);
}

void DataGrid::SetMultiSelect(bool multiSelect)
{
    m_multiSelect = multiSelect;
    applySelection(m_view);
    if (m_frozen)
        applySelection(m_frozen);
}

void DataGrid::applySelection(QTableView *view) const
{
    view->setSelectionBehavior(m_selection == GridSelection::Columns ? QAbstractItemView::SelectColumns
                                                                      : QAbstractItemView::SelectRows);
    view->setSelectionMode(m_multiSelect ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
}

namespace {

// The member pointer picks row or column, so one function serves both. The selection's indexes
// come in no promised order, hence the sort.
QList<int> sortedNumbers(const QModelIndexList &indexes, int (QModelIndex::*number)() const)
{
    QList<int> numbers;
    for (const QModelIndex &index : indexes)
        numbers << (index.*number)();
    std::sort(numbers.begin(), numbers.end());
    return numbers;
}

} // namespace

QList<int> DataGrid::SelectedRows() const
{
    // Counts a row only when all of it is selected.
    return sortedNumbers(m_view->selectionModel()->selectedRows(), &QModelIndex::row);
}

QList<int> DataGrid::SelectedColumns() const
{
    return sortedNumbers(m_view->selectionModel()->selectedColumns(), &QModelIndex::column);
}

// Only the columns the layout names are touched: a screen's own widths and hidden columns stay.
void DataGrid::applyViewLayout()
{
    if (m_arrayMode)
        return;
    for (int c = 0; c < ColumnCount(); ++c) {
        const GridColumn *layout = m_model->ColumnLayout(c);
        if (!layout)
            continue;
        if (layout->widthTwips > 0)
            m_view->setColumnWidth(c, columnWidthFor(layout->widthTwips, layout->caption));
        m_view->setColumnHidden(c, layout->hidden);
    }
}

int DataGrid::frozenCount() const
{
    if (m_arrayMode)
        return 0;
    // Held within the columns there are: 5 frozen of 3 columns gives 3, and a negative number
    // gives 0.
    return std::clamp(m_model->Layout().frozenColumns, 0, ColumnCount());
}

// Frozen columns are a second view over the same model and selection, laid over the main view's
// left part; the main view scrolls beneath it, and the two scroll down together.
void DataGrid::syncFrozen()
{
    auto *main = static_cast<FrozenAwareView *>(m_view);
    const int count = frozenCount();
    main->setFrozenCount(count);
    if (count == 0) {
        delete m_frozen;
        m_frozen = nullptr;
        return;
    }
    if (!m_frozen) {
        // A child of the main view, so it moves and is destroyed with it.
        m_frozen = new QTableView(m_view);
        m_frozen->setObjectName(QStringLiteral("frozenView"));
        m_frozen->setModel(m_model);
        // setModel gives the view a selection model of its own, so the shared one has to be set
        // after it.
        m_frozen->setSelectionModel(m_view->selectionModel());
        m_frozen->setItemDelegate(m_delegate);
        m_frozen->setEditTriggers(m_view->editTriggers());
        // The keyboard stays with the main view, whose current cell both views show.
        m_frozen->setFocusPolicy(Qt::NoFocus);
        m_frozen->setFrameShape(QFrame::NoFrame);
        m_frozen->verticalHeader()->hide();
        m_frozen->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
        m_frozen->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        m_frozen->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // The scroll bars pass plain values to each other, which mean the same only if both views
        // scroll by the same unit.
        m_frozen->setVerticalScrollMode(m_view->verticalScrollMode());
        applySelection(m_frozen);
        m_view->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
        m_view->viewport()->stackUnder(m_frozen);
        // The two connections do not chase each other, because a scroll bar emits valueChanged
        // only when its value really changes.
        connect(m_frozen->verticalScrollBar(), &QScrollBar::valueChanged, m_view->verticalScrollBar(),
                &QScrollBar::setValue);
        connect(m_view->verticalScrollBar(), &QScrollBar::valueChanged, m_frozen->verticalScrollBar(),
                &QScrollBar::setValue);
        m_frozen->show();
    }
    // Runs on each call, not just for a new overlay: columns past the count are hidden, and the
    // rest take width and visibility from the main view.
    for (int c = 0; c < ColumnCount(); ++c) {
        m_frozen->setColumnHidden(c, c >= count || m_view->isColumnHidden(c));
        if (c < count)
            m_frozen->setColumnWidth(c, m_view->columnWidth(c));
    }
    m_frozen->verticalHeader()->setDefaultSectionSize(m_view->verticalHeader()->defaultSectionSize());
    m_frozen->verticalScrollBar()->setValue(m_view->verticalScrollBar()->value());
    placeFrozen();
}

void DataGrid::placeFrozen()
{
    if (!m_frozen)
        return;
    // The overlay starts right of the row numbers, and has a header of its own that must cover the
    // main one, so its height is header plus viewport.
    const int left = m_view->frameWidth() + (m_view->verticalHeader()->isHidden() ? 0 : m_view->verticalHeader()->width());
    m_frozen->setGeometry(left, m_view->frameWidth(), static_cast<FrozenAwareView *>(m_view)->frozenWidth(),
                          m_view->viewport()->height() + m_view->horizontalHeader()->height());
}

bool DataGrid::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_view->viewport()) {
        // The filter sees the press before the view does, so during Click the earlier row is still
        // the current one.
        if (event->type() == QEvent::MouseButtonPress)
            emit Click();
        else if (event->type() == QEvent::MouseButtonDblClick) {
            // The row double-clicked is the current one when the screen hears of it.
            const QModelIndex at = m_view->indexAt(static_cast<QMouseEvent *>(event)->position().toPoint());
            if (at.isValid() && at.row() != CurrentRow())
                m_view->setCurrentIndex(at);
            emit DblClick();
        }
    }
    if (watched == m_view && event->type() == QEvent::Resize) {
        placeFrozen();
        placeFilterEdits();
    }
    // The event is not consumed here, so the view still selects, edits and scrolls as usual.
    return QWidget::eventFilter(watched, event);
}

void DataGrid::rebuildFilterRow()
{
    // The old boxes go with their texts. There must be one box per column in model order, since
    // m_filters is indexed by column.
    qDeleteAll(m_filters);
    m_filters.clear();
    for (int c = 0; c < ColumnCount(); ++c) {
        auto *edit = new QLineEdit(m_filterBar);
        edit->setObjectName(QStringLiteral("filter%1").arg(c));
        connect(edit, &QLineEdit::textEdited, this, &DataGrid::FilterChange);
        m_filters << edit;
    }
    placeFilterEdits();
}

void DataGrid::placeFilterEdits()
{
    const QHeaderView *header = m_view->horizontalHeader();
    // The header stands right of the row numbers once the view has laid itself out; the boxes follow it.
    const int left = header->x();
    const int frozen = m_frozen ? frozenCount() : 0;
    for (int c = 0; c < m_filters.size(); ++c) {
        QLineEdit *edit = m_filters.at(c);
        // A frozen column's box stays put, over those that scroll beneath it.
        const int x = c < frozen ? header->sectionPosition(c) : header->sectionViewportPosition(c);
        edit->setGeometry(left + x, 0, header->sectionSize(c), m_filterBar->height());
        edit->setVisible(!header->isSectionHidden(c));
        if (c < frozen)
            edit->raise();
    }
}

void DataGrid::followCurrentRow()
{
    if (m_arrayMode)
        return;
    Recordset &rst = m_model->recordset();
    const QModelIndex current = m_view->currentIndex();
    // Recordset positions count from 1, so row 0 is position 1. Without a current cell, or with a
    // row past the last record, the recordset stays where it is.
    if (rst.IsOpen() && current.isValid() && current.row() < rst.RecordCount())
        rst.SetAbsolutePosition(current.row() + 1);
    rememberCurrentKey();
}

void DataGrid::rememberCurrentKey()
{
    const QModelIndex current = m_view->currentIndex();
    const int column = m_keyColumn.isEmpty() ? -1 : m_model->ColumnIndex(m_keyColumn);
    // Without a key column or a current row the key is cleared, and placeOnKey then declines.
    m_currentKey = current.isValid() && column >= 0 ? m_model->index(current.row(), column).data(Qt::EditRole) : QVariant();
}

bool DataGrid::placeOnKey(const QVariant &key)
{
    const int column = m_keyColumn.isEmpty() ? -1 : m_model->ColumnIndex(m_keyColumn);
    // An empty or null key identifies no record, so Refresh falls back to the recordset's
    // position.
    if (column < 0 || Variant::IsEmpty(key) || Variant::IsNull(key))
        return false;
    const Recordset &rst = m_model->recordset();
    const int row = m_model->FindRow(column, key, rst.IsOpen() ? rst.AbsolutePosition() - 1 : -1);
    if (row < 0)
        return false;
    m_view->setCurrentIndex(m_model->index(row, 0));
    return true;
}

// Always throws, so callers check first and go on below without a return.
void DataGrid::refuse(const QString &what)
{
    throw CorbaltError(kGridInvalidBookmark, QStringLiteral("DataGrid"), what + QStringLiteral(" names no row of the grid."));
}

void RestoreGridPosition(DataGrid &grid, const QVariant &bookmark, int row)
{
    try {
        // Nothing is restored without a bookmark, for row 0, or in an empty grid.
        if (bookmark.toString().isEmpty() || row == 0 || grid.RowCount() == 0)
            return;
        // If SetRow refuses the row, the outer catch ends the attempt quietly and the bookmark is
        // not tried.
        grid.SetRow(row);
        bool ok = false;
        // Bookmark 7 in a grid that now has 5 rows is refused at 7 and 6 and taken at 5. A
        // bookmark that is no number skips the loop, leaving the row SetRow chose.
        for (int position = bookmark.toInt(&ok); ok && position >= 1; --position) {
            try {
                grid.SetBookmark(position);
                return;
            } catch (const CorbaltError &e) {
                // A row that went away: the one before it is the nearest still there.
                if (e.Number() != kGridInvalidBookmark)
                    return;
            }
        }
    } catch (const CorbaltError &) {
    }
}

} // namespace Corbalt::Platform
