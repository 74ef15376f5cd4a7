#pragma once

#include "controls/lookup/LookupQuery.h"

#include "platform/recordset/Recordset.h"

#include <QDialog>
#include <QList>
#include <QPointer>

class QLabel;
class QLineEdit;
class QModelIndex;
class QPushButton;

namespace Corbalt::Platform {
class DataGrid;
}

namespace Corbalt::Controls {

class Lookup;

// The search window of a lookup box: one criterion row for the box's display field (with
// FullLookup, one more for each other column of the result list), a grid of the rows whose
// columns begin with the criteria, and optionally the grid's filter row to narrow them further.
// Double-clicking a row sets the box's Value and closes the window; Escape closes it without a
// change. Shown modally by the box, one at a time per process.
class frmLookup : public QDialog
{
    Q_OBJECT

public:
    explicit frmLookup(Lookup *owner);
    ~frmLookup() override;

    Lookup *luMain() const { return m_lookup; }
    // The window open now, if any.
    static frmLookup *Current();

    int CriterionCount() const { return static_cast<int>(m_fields.size()); }
    QLabel *lblField(int index) const { return m_labels.value(index); }
    QLineEdit *txtField(int index) const { return m_fields.value(index); }
    QPushButton *cmdFind() const { return m_find; }
    QPushButton *cmdClear() const { return m_clear; }
    Platform::DataGrid *grdMain() const { return m_grid; }
    const Platform::Recordset &ResultSet() const { return m_rst; }

    // Lists the rows that match every criterion; a failure shows the lookup error and the
    // window stays open.
    void RunSearch();
    // Empties the criteria and the filter row and drops the rows, without a new search.
    void Clear();
    // The recordset filter of the filter row's texts: texts begin with, numbers equal, dates
    // equal once the text reads as a date.
    QString BuildFilterClause() const;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void BuildCriteriaFields();
    void AddCriterion(const QString &caption, const QString &column);
    void ResetResultSet();
    void AutoSizeColumns();
    void FilterChanged();
    void ChooseRow(const QModelIndex &index);
    void Arrange();
    void OrderTabs();

    QPointer<Lookup> m_lookup;
    QList<QLabel *> m_labels;    // owned by this window
    QList<QLineEdit *> m_fields; // owned by this window
    QStringList m_columns;       // the column each criterion searches
    QList<LookupListEntry> m_list;
    QPushButton *m_find;         // owned by this window
    QPushButton *m_clear;        // owned by this window
    Platform::DataGrid *m_grid;  // owned by this window
    Platform::Recordset m_rst;
    int m_labelWidth = 0;        // pixels, the design width of the first label
    int m_gridGap = 0;           // pixels between the last criterion and the grid
};

} // namespace Corbalt::Controls
