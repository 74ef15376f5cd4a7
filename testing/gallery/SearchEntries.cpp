// The windows of app/search: the wager search as the wager entry screen opens it, before a search,
// and after one with its rows, totals and the ticket of the current row; the wager result window
// of a won wager (as after a save, with the don't-show box) and of a pending one; the question
// before deleting a wager paid on.

#include "testing/gallery/Gallery.h"

#include "app/search/DisplayWagerResult.h"
#include "app/search/frmFindPicks.h"
#include "common/PromptService.h"
#include "common/Variant.h"
#include "platform/grid/DataGrid.h"
#include "platform/recordset/Command.h"
#include "platform/recordset/TransactionGuard.h"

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

// The demo player's first wager of a result (2 won, 1 pending).
qint32 wagerOf(Demo &demo, int resultID)
{
    return Variant::Text(Platform::Command(demo.connection())
                             .ExecuteScalar(QStringLiteral("SELECT MIN(WagerID) FROM Wager WHERE PlayerID = ? AND "
                                                           "WagerResultID = ?"),
                                            QVariantList{demo.ann, resultID}))
        .toInt();
}

std::unique_ptr<Search::frmWagerInfo> wagerResult(Demo &demo, int resultID, bool afterSave)
{
    Search::WagerResultContext context;
    context.connection = demo.connection();
    context.navigation = &demo.navigation();
    auto window = modPicks::LoadWagerResult(context, wagerOf(demo, resultID), QString(), afterSave);
    window->Form_Activate();
    return window;
}

void showResult(QWidget &window)
{
    static_cast<Search::frmWagerInfo &>(window).ShowMessage();
}

} // namespace

void AddSearchEntries(Table &table)
{
    table.Add(QStringLiteral("frmWagerInfo"), [](Demo &demo) { return wagerResult(demo, 2, true); }, showResult);
    table.Add(QStringLiteral("frmWagerInfo-Pending"), [](Demo &demo) { return wagerResult(demo, 1, false); },
              showResult);
    table.Add(QStringLiteral("frmFindPicks"), [](Demo &demo) { return wagerSearch(demo); });
    // Delete on a won wager paid to the player: the question names its result and the amount.
    table.Add(QStringLiteral("frmFindPicks-DeletePaidWager"), [](Demo &demo) {
        Platform::TransactionGuard undone(demo.connection());
        const qint32 wagerID = wagerOf(demo, 2);
        Platform::Command(demo.connection())
            .Execute(QStringLiteral("UPDATE Wager SET AmtPaid = PayOut WHERE WagerID = ?"), QVariantList{wagerID});
        auto window = wagerSearch(demo);
        QComboBox *season = window->cboData(0);
        season->setCurrentIndex(season->findData(demo.season));
        window->cboData_Click(0);
        window->mnuSearch();
        window->grdSearch()->FindFirst(QStringLiteral("Wager ID"), wagerID);
        return AskedBox([&window] { window->mnuDelete(); }, 0, {MsgBox::No});
    });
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
