/*
 * Builds and runs the search dialog that a lookup box opens over itself. The constructor lays out
 * the criterion rows from the box's properties and searches at once when the first row has text.
 * RunSearch pairs each row with its column, has the box's query build the statement and opens the
 * result in m_rst, which the grid shows. The filter row narrows m_rst in place, and a double-click
 * reads the key from it and writes that to the box. m_labels, m_fields and m_columns run in
 * parallel, with the display field at index 0, and need that first row before Arrange or OrderTabs
 * is called.
 */
#include "controls/lookup/frmLookup.h"

#include "controls/lookup/Lookup.h"

#include "platform/grid/DataGrid.h"

#include "common/Conversion.h"
#include "common/CorbaltError.h"
#include "common/PromptService.h"
#include "common/widgets/Twips.h"

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTimer>

namespace Corbalt::Controls {

namespace {

frmLookup *g_current = nullptr; // not owned: the window open now

// Design places in twips.
constexpr int kLabelLeft = 60, kLabelTop = 510, kLabelWidth = 1395, kLabelHeight = 255;
constexpr int kFieldLeft = 1560, kFieldTop = 480, kFieldWidth = 2175, kFieldHeight = 315;
constexpr int kFindLeft = 3840, kFindTop = 480, kButtonWidth = 735, kButtonHeight = 315;
constexpr int kClearTop = 120;
constexpr int kGridTop = 900;
constexpr int kRowGap = 30;

// Makes a quoted literal for the recordset filter. An apostrophe is doubled so that it stays
// inside the literal: jo'% becomes 'jo''%'.
QString Quoted(const QString &text)
{
    QString doubled = text;
    doubled.replace(QLatin1Char('\''), QLatin1String("''"));
    return QLatin1Char('\'') + doubled + QLatin1Char('\'');
}

} // namespace

frmLookup::frmLookup(Lookup *owner)
    : QDialog(owner)
    , m_lookup(owner)
    , m_find(new QPushButton(QStringLiteral("&Find"), this))
    , m_clear(new QPushButton(QStringLiteral("&Clear"), this))
    , m_grid(new Platform::DataGrid(this))
{
    g_current = this;
    setObjectName(QStringLiteral("frmLookup"));
    setWindowFlags((windowFlags() | Qt::WindowMaximizeButtonHint) & ~Qt::WindowMinimizeButtonHint);
    setSizeGripEnabled(true);
    m_find->setObjectName(QStringLiteral("cmdFind"));
    m_clear->setObjectName(QStringLiteral("cmdClear"));
    m_grid->setObjectName(QStringLiteral("grdMain"));
    // Return in a criterion presses Find. With autoDefault off on both buttons, moving the focus
    // to Clear does not make Clear the default.
    m_find->setDefault(true);
    m_find->setAutoDefault(false);
    m_clear->setAutoDefault(false);

    const auto x = [this](double twips) { return Widgets::TwipsToPixelsX(twips, this); };
    const auto y = [this](double twips) { return Widgets::TwipsToPixelsY(twips, this); };
    m_find->setGeometry(x(kFindLeft), y(kFindTop), x(kButtonWidth), y(kButtonHeight));
    m_clear->setGeometry(x(kFindLeft), y(kClearTop), x(kButtonWidth), y(kButtonHeight));
    m_grid->setGeometry(0, y(kGridTop), x(4650), y(2355));
    m_labelWidth = x(kLabelWidth);
    // The design gap is 900 - (480 + 315) = 105 twips. Arrange keeps it below the last criterion,
    // however many rows there are.
    m_gridGap = y(kGridTop) - y(kFieldTop + kFieldHeight);

    setWindowTitle(QStringLiteral("Lookup ") + owner->LookupField());
    // The size must be set before the rows are built, because AddCriterion adds the height of each
    // further row to it.
    resize(x(owner->FormWidth()), y(owner->FormHeight()));
    BuildCriteriaFields();

    const bool filterBar = owner->FilterBar();
    m_grid->SetFilterBarVisible(filterBar);
    m_clear->setVisible(filterBar);
    if (!filterBar) {
        // Without the Clear button the rows close up.
        m_labels.first()->move(m_labels.first()->x(), y(kClearTop + 60));
        m_fields.first()->move(m_fields.first()->x(), y(kClearTop));
        m_find->move(m_find->x(), y(kClearTop));
        // The grid moves up too: 480 - (120 + 315) leaves a gap of 45 twips.
        m_gridGap = y(kFindTop) - y(kClearTop + kFieldHeight);
    }
    // Needs m_gridGap and the rows in place. OrderTabs follows here as well as in RunSearch, since
    // a window opened with an empty criterion has not searched yet.
    Arrange();
    OrderTabs();
    m_fields.first()->setFocus();

    connect(m_find, &QPushButton::clicked, this, &frmLookup::RunSearch);
    connect(m_clear, &QPushButton::clicked, this, &frmLookup::Clear);
    connect(m_grid, &Platform::DataGrid::FilterChange, this, &frmLookup::FilterChanged);
    connect(m_grid->view(), &QTableView::doubleClicked, this, &frmLookup::ChooseRow);

    if (!Conv::Trim(m_fields.first()->text()).isEmpty())
        RunSearch();
}

frmLookup::~frmLookup()
{
    // A window created later has taken over the pointer, so an older one must not clear it.
    if (g_current == this)
        g_current = nullptr;
}

frmLookup *frmLookup::Current() { return g_current; }

// Appends one row. The first takes the design place; a later one goes below the last row and makes
// the window taller by a box and 30 twips. The new label and box join the lists only at the end,
// so the loops over the lists do not reach them and they are adjusted separately.
void frmLookup::AddCriterion(const QString &caption, const QString &column)
{
    const auto x = [this](double twips) { return Widgets::TwipsToPixelsX(twips, this); };
    const auto y = [this](double twips) { return Widgets::TwipsToPixelsY(twips, this); };
    const int index = static_cast<int>(m_fields.size());
    auto *label = new QLabel(caption, this);
    auto *field = new QLineEdit(this);
    label->setObjectName(QStringLiteral("lblField%1").arg(index));
    field->setObjectName(QStringLiteral("txtField%1").arg(index));
    if (index == 0) {
        label->setGeometry(x(kLabelLeft), y(kLabelTop), m_labelWidth, y(kLabelHeight));
        field->setGeometry(x(kFieldLeft), y(kFieldTop), x(kFieldWidth), y(kFieldHeight));
        // The text box follows a short caption.
        const int captionWidth = label->fontMetrics().horizontalAdvance(caption);
        if (captionWidth < m_labelWidth) {
            label->resize(captionWidth, label->height());
            field->move(label->x() + captionWidth + x(200), field->y());
        }
    } else {
        const QLineEdit *above = m_fields.last();
        // Taking the place from the box above carries over earlier shifts, which keeps the boxes
        // in one column.
        field->setGeometry(above->x(), above->y() + above->height() + y(kRowGap), above->width(), above->height());
        label->setGeometry(m_labels.first()->x(), field->y(), m_labels.first()->width(), m_labels.first()->height());
        resize(width(), height() + above->height() + y(kRowGap));
        // A caption wider than those above widens every label and moves the boxes along.
        const int captionWidth = label->fontMetrics().horizontalAdvance(caption);
        if (captionWidth > label->width()) {
            // With labels 60 pixels wide and a caption of 75, the labels grow to 75 and the boxes
            // move right by 15, so the gap between them stays the same.
            const int shift = captionWidth - label->width();
            for (QLabel *other : std::as_const(m_labels))
                other->resize(captionWidth, other->height());
            label->resize(captionWidth, label->height());
            for (QLineEdit *other : std::as_const(m_fields))
                other->move(other->x() + shift, other->y());
            field->move(field->x() + shift, field->y());
        }
    }
    label->show();
    field->show();
    m_labels << label;
    m_fields << field;
    m_columns << column;
}

void frmLookup::BuildCriteriaFields()
{
    const QString field = Conv::Trim(m_lookup->LookupField());
    // This row is added before the list is parsed, so the constructor has a first row to work with
    // even when the list cannot be read.
    AddCriterion(field, field);
    m_fields.first()->setText(m_lookup->EnteredText());
    try {
        m_list = LookupQuery::ParseResultList(m_lookup->LookupResultListFields());
    } catch (const std::exception &e) {
        Lookup::ShowLookupError(e);
        return;
    }
    if (!m_lookup->FullLookup())
        return;
    for (const LookupListEntry &entry : m_list) {
        // The display field already has the first row. In whatever case the list spells it, it
        // gets no second one.
        if (entry.column.compare(field, Qt::CaseInsensitive) == 0)
            continue;
        AddCriterion(entry.Caption(), entry.column);
    }
}

void frmLookup::RunSearch()
{
    try {
        QList<QPair<QString, QString>> criteria;
        for (int i = 0; i < m_fields.size(); ++i)
            criteria.append({m_columns.at(i), m_fields.at(i)->text()});
        // The statement is built before the old result is dropped: a column that Search refuses
        // leaves the previous rows standing, while a failure in Open leaves the grid empty.
        const LookupStatement st = m_lookup->Query().Search(m_list, criteria);
        ResetResultSet();
        m_rst.Open(st.sql, m_lookup->ActiveConnection(), st.params);
        m_grid->SetRecordset(m_rst);
        // Column 0 is the key. It is hidden from the user but stays in the recordset, where
        // ChooseRow reads it.
        m_grid->view()->setColumnHidden(0, true);
        AutoSizeColumns();
        OrderTabs();
    } catch (const std::exception &e) {
        Lookup::ShowLookupError(e);
    }
}

// A clerk types the criteria first, then finds, then walks the filter row and the rows. The grid
// makes its filter boxes anew for each result, so the order is set again after each search.
void frmLookup::OrderTabs()
{
    QList<QWidget *> order(m_fields.cbegin(), m_fields.cend());
    order << m_find << m_clear;
    for (int c = 0; c < m_grid->ColumnCount(); ++c) {
        // The filter boxes are found by object name, filter0 for column 0 and so on. A column
        // without one is passed over.
        if (auto *box = m_grid->findChild<QLineEdit *>(QStringLiteral("filter%1").arg(c)))
            order << box;
    }
    order << m_grid->view();
    for (qsizetype i = 1; i < order.size(); ++i)
        setTabOrder(order.at(i - 1), order.at(i));
}

void frmLookup::ResetResultSet()
{
    m_rst = Platform::Recordset();
    m_grid->SetRecordset(m_rst);
}

void frmLookup::AutoSizeColumns() { m_grid->view()->resizeColumnsToContents(); }

void frmLookup::Clear()
{
    for (QLineEdit *field : std::as_const(m_fields))
        field->clear();
    // The filter texts are emptied while the grid still has the result's columns to count.
    for (int c = 0; c < m_grid->ColumnCount(); ++c)
        m_grid->SetFilterText(c, QString());
    ResetResultSet();
}

QString frmLookup::BuildFilterClause() const
{
    QStringList conditions;
    if (!m_rst.IsOpen())
        return {};
    for (int c = 0; c < m_rst.FieldCount() && c < m_grid->ColumnCount(); ++c) {
        const QString text = m_grid->FilterText(c);
        // Only the test trims: a blank cell sets no condition, but any other text is used with its
        // spaces.
        if (Conv::Trim(text).isEmpty())
            continue;
        const Platform::Field field = m_rst.Field(c);
        // The brackets let a name with a space, such as an alias, stand in the filter: [Last Name]
        // LIKE 'jo%'.
        const QString name = QLatin1Char('[') + field.Name() + QLatin1Char(']');
        switch (field.Type()) {
        case 8:
            conditions << name + QStringLiteral(" LIKE ") + Quoted(text + QLatin1Char('%'));
            break;
        case 7:
            // A date being typed adds nothing until it reads as one.
            if (Conv::IsDate(text))
                conditions << name + QStringLiteral(" = #") + Conv::Format(Conv::DateValue(text), QStringLiteral("m/d/yyyy"))
                                  + QLatin1Char('#');
            break;
        default:
            // Other types must equal the text, which is quoted as well: 12 gives = '12'.
            conditions << name + QStringLiteral(" = ") + Quoted(text);
            break;
        }
    }
    return conditions.join(QStringLiteral(" AND "));
}

void frmLookup::FilterChanged()
{
    // The filter cell being typed in names the column.
    int column = m_grid->view()->currentIndex().column();
    // The column is worked out before the filter is tried, because the message box shown on
    // failure would take the focus. With the focus elsewhere, the grid's current column stands in;
    // it is -1 when there is none, and then no cell is cleared.
    if (const QWidget *focus = QApplication::focusWidget()) {
        const QString name = focus->objectName();
        if (name.startsWith(QLatin1String("filter")) && m_grid->isAncestorOf(focus))
            column = name.mid(6).toInt();
    }
    try {
        if (!m_rst.IsOpen())
            return;
        m_rst.SetFilter(BuildFilterClause());
        m_grid->Refresh();
    } catch (const std::exception &) {
        Prompts().Show(QStringLiteral("Filter Error"), MsgBox::OKOnly, QStringLiteral("Error"));
        if (column >= 0 && column < m_grid->ColumnCount())
            m_grid->SetFilterText(column, QString());
        // With the refused text gone, the filter is built again from the other cells. If that
        // fails too, no further message is shown.
        try {
            m_rst.SetFilter(BuildFilterClause());
            m_grid->Refresh();
        } catch (const std::exception &) {
        }
    }
}

void frmLookup::ChooseRow(const QModelIndex &index)
{
    try {
        if (m_lookup && m_rst.IsOpen() && index.isValid() && index.row() < m_rst.RecordCount()) {
            // Grid rows count from 0 and recordset positions from 1, so the second row, index 1,
            // is position 2.
            m_rst.SetAbsolutePosition(index.row() + 1);
            m_lookup->SetValue(Conv::CLng(m_rst.Field(0).Value()));
        }
    } catch (const std::exception &) {
        // A row that cannot be chosen leaves Value as it was.
    }
    // The window closes whether or not a value was set.
    accept();
}

void frmLookup::Arrange()
{
    const auto x = [this](double twips) { return Widgets::TwipsToPixelsX(twips, this); };
    const QLineEdit *last = m_fields.last();
    const int gridTop = last->y() + last->height() + m_gridGap;
    m_find->move(width() - x(4650 - kFindLeft), m_find->y());
    m_clear->move(m_find->x(), m_clear->y());
    // Find keeps its distance from the right edge, 4650 - 3840 = 810 twips, and the boxes end 3840
    // - (1560 + 2175) = 105 twips before it. In a window too narrow for that they keep their
    // width.
    const int fieldWidth = m_find->x() - x(kFindLeft - (kFieldLeft + kFieldWidth)) - m_fields.first()->x();
    if (fieldWidth > 0) {
        for (QLineEdit *field : std::as_const(m_fields))
            field->resize(fieldWidth, field->height());
    }
    // A window too low for any grid leaves the grid as it was.
    if (height() - gridTop > 0)
        m_grid->setGeometry(0, gridTop, width(), height() - gridTop);
}

void frmLookup::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    // Arrange takes the first and last box, so a resize that comes before any row exists must not
    // reach it.
    if (!m_fields.isEmpty())
        Arrange();
}

void frmLookup::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Centred over the box, then half its height below or above the box's line.
    const int shift = height() / 2;
    move(x(), y() + (m_lookup && m_lookup->LookupPosition() == Lookup::Above ? -shift : shift));
    // A search made in the constructor sized the columns before the window was shown, so they are
    // sized again here.
    AutoSizeColumns();
    // For a box that is gone or disabled the window closes again. The timer puts that off until
    // the event loop runs, as the dialog is still being shown at this point.
    if (!m_lookup || !m_lookup->Enabled())
        QTimer::singleShot(0, this, &QDialog::reject);
}

} // namespace Corbalt::Controls
