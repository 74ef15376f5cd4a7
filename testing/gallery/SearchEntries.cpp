// The windows of app/search: the wager search as the wager entry screen opens it, before a search,
// and after one with its rows, totals and the ticket of the current row.

#include "testing/gallery/Gallery.h"

#include "app/search/frmFindPicks.h"
#include "platform/grid/DataGrid.h"

#include <QComboBox>

namespace Corbalt::Gallery {

namespace {

std::unique_ptr<Search::frmFindPicks> wagerSearch(Demo &demo)
{
    auto window = std::make_unique<Search::frmFindPicks>(Search::SearchContext{demo.connection(), {}, {}, nullptr});
    window->Form_Load();
    window->bFromPicks = true;
    window->Form_Activate();
    return window;
}

} // namespace

void AddSearchEntries(Table &table)
{
    table.Add(QStringLiteral("frmFindPicks"), [](Demo &demo) { return wagerSearch(demo); });
    table.Add(QStringLiteral("frmFindPicks-Rows"), [](Demo &demo) {
        auto window = wagerSearch(demo);
        QComboBox *season = window->cboData(0);
        season->setCurrentIndex(season->findData(demo.season));
        window->cboData_Click(0);
        window->mnuSearch();
        if (window->grdSearch()->RowCount() > 1)
            window->grdSearch()->SetCurrentRow(1);
        return window;
    });
}

} // namespace Corbalt::Gallery
