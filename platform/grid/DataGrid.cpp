#include "platform/grid/DataGrid.h"

#include "common/CorbaltError.h"
#include "common/Variant.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QScrollBar>
#include <QVBoxLayout>

namespace Corbalt::Platform {

DataGrid::DataGrid(QWidget *parent)
    : QWidget(parent)
    , m_model(new RecordsetModel(this))
    , m_view(new QTableView(this))
    , m_filterBar(new QWidget(this))
{
    m_view->setObjectName(QStringLiteral("view"));
    m_filterBar->setObjectName(QStringLiteral("filterBar"));
    m_view->setModel(m_model);
    m_view->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_view->setSelectionMode(QAbstractItemView::SingleSelection);
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_filterBar);
    layout->addWidget(m_view);
    m_filterBar->setFixedHeight(QLineEdit().sizeHint().height());

    connect(m_view->horizontalHeader(), &QHeaderView::sectionResized, this, [this] { placeFilterEdits(); });
    connect(m_view->horizontalHeader(), &QHeaderView::sectionMoved, this, [this] { placeFilterEdits(); });
    connect(m_view->horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] { placeFilterEdits(); });
    connect(m_view->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { followCurrentRow(); });
}

void DataGrid::SetRecordset(const Recordset &rst)
{
    m_model->SetRecordset(rst);
    rebuildFilterRow();
}

void DataGrid::Refresh()
{
    const int columns = ColumnCount();
    m_model->Refresh();
    if (columns != ColumnCount())
        rebuildFilterRow();
    const Recordset &rst = m_model->recordset();
    const int position = rst.IsOpen() ? rst.AbsolutePosition() : 0;
    if (position >= 1 && position <= RowCount())
        m_view->setCurrentIndex(m_model->index(position - 1, 0));
}

int DataGrid::RowCount() const { return m_model->rowCount(); }
int DataGrid::ColumnCount() const { return m_model->columnCount(); }

int DataGrid::Row() const
{
    const int current = m_view->currentIndex().isValid() ? m_view->currentIndex().row() : -1;
    if (current < 0)
        return -1;
    const int top = std::max(0, m_view->rowAt(0));
    return current - top;
}

void DataGrid::SetRow(int row)
{
    const int top = std::max(0, m_view->rowAt(0));
    const int target = top + row;
    if (row < 0 || target >= RowCount())
        refuse(QStringLiteral("Row"));
    m_view->setCurrentIndex(m_model->index(target, std::max(0, m_view->currentIndex().column())));
}

QVariant DataGrid::Bookmark() const
{
    const QModelIndex current = m_view->currentIndex();
    return current.isValid() ? QVariant(current.row() + 1) : Variant::Null();
}

void DataGrid::SetBookmark(const QVariant &bookmark)
{
    bool ok = false;
    const int position = bookmark.toInt(&ok);
    if (!ok || position < 1 || position > RowCount())
        refuse(QStringLiteral("Bookmark"));
    m_view->setCurrentIndex(m_model->index(position - 1, std::max(0, m_view->currentIndex().column())));
}

QString DataGrid::FilterText(int column) const
{
    return column >= 0 && column < m_filters.size() ? m_filters.at(column)->text() : QString();
}

void DataGrid::SetFilterText(int column, const QString &text)
{
    if (column < 0 || column >= m_filters.size())
        throw CorbaltError(9, QStringLiteral("DataGrid"), QStringLiteral("Subscript out of range"));
    const QSignalBlocker quiet(m_filters.at(column));
    m_filters.at(column)->setText(text);
}

bool DataGrid::FilterBarVisible() const { return !m_filterBar->isHidden(); }
void DataGrid::SetFilterBarVisible(bool visible) { m_filterBar->setVisible(visible); }

void DataGrid::rebuildFilterRow()
{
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
    const int left = m_view->frameWidth() + (m_view->verticalHeader()->isVisible() ? m_view->verticalHeader()->width() : 0);
    for (int c = 0; c < m_filters.size(); ++c) {
        QLineEdit *edit = m_filters.at(c);
        edit->setGeometry(left + header->sectionViewportPosition(c), 0, header->sectionSize(c), m_filterBar->height());
        edit->setVisible(!header->isSectionHidden(c));
    }
}

void DataGrid::followCurrentRow()
{
    Recordset &rst = m_model->recordset();
    const QModelIndex current = m_view->currentIndex();
    if (rst.IsOpen() && current.isValid() && current.row() < rst.RecordCount())
        rst.SetAbsolutePosition(current.row() + 1);
}

void DataGrid::refuse(const QString &what)
{
    throw CorbaltError(kGridInvalidBookmark, QStringLiteral("DataGrid"), what + QStringLiteral(" names no row of the grid."));
}

} // namespace Corbalt::Platform
