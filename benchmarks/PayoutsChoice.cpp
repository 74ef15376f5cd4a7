// The payouts screen, headless (offscreen), on the generated book: choosing the player who holds
// the book's first 5,000 wagers, beside the query of the wagers the screen's grid shows for him.

#include "app/players/frmPlayerPayouts.h"
#include "platform/grid/DataGrid.h"
#include "benchmarks/BenchSupport.h"
#include "benchmarks/WagerRoad.h"
#include "business/wagerbook/CWagers.h"
#include "platform/recordset/Recordset.h"
#include "testing/PromptRecorder.h"

#include <QListWidget>

namespace Corbalt::Bench {

using Platform::Backend;
using Platform::Connection;

namespace {

// The player's rows as the screen's grid reads them (every wager, whatever its balance).
int gridRows(const Connection &db, qint32 player)
{
    CWagers wagers;
    wagers.SetActiveConnection(db);
    wagers.SetSearchWagerResultID(0);
    wagers.SetSearchStartDate(QDate());
    wagers.SetSearchEndDate(QDate());
    wagers.SetOutstandingBalanceOnly(false);
    wagers.GetWagers(0, WagerSearchType::SummaryGrid, 0, QString(), player, 0, -99);
    Platform::Recordset &rows = wagers.rstData();
    const QList<Platform::Field> fields = rows.Fields();
    int read = 0;
    for (rows.MoveFirst(); !rows.IsEOF(); rows.MoveNext()) {
        for (const Platform::Field &field : fields)
            benchmark::DoNotOptimize(field.Value());
        ++read;
    }
    return read;
}

void choiceQuery(benchmark::State &state, Backend backend)
{
    const qint32 player = TicketPlayer(backend);
    const Connection &db = Database(Purpose::Book, backend);
    int rows = 0;
    for (auto _ : state)
        rows = gridRows(db, player);
    CountRows(state, rows);
    CountAnswer(state, rows);
}

// Every other player chosen first, then him: the pass is his choice.
void choiceScreen(benchmark::State &state, Backend backend)
{
    const qint32 player = TicketPlayer(backend);
    const Connection &db = Database(Purpose::Book, backend);
    Testing::PromptRecorder prompts;
    Players::PayoutsContext context;
    context.connection = db;
    context.permissions = [](const QString &) { return true; };
    context.fullAccess = true;
    context.showAccessDenied = [](const QString &) {};
    context.userMatchesPlayer = [](qint32, qint32) { return true; };
    context.userName = [] { return QStringLiteral("clerk"); };
    auto window = std::make_unique<Players::frmPlayerPayouts>(std::move(context));
    window->bCalledFromMain = true;
    window->Form_Load();
    window->optWagers_Click(1); // every wager of the player, as the query reads them
    window->optPlayers_Click(1);
    QListWidget *list = window->lstPlayers();
    int his = -1, other = -1;
    for (int row = 0; row < list->count(); ++row) {
        if (list->item(row)->data(Qt::UserRole).toInt() == player)
            his = row;
        else if (other < 0)
            other = row;
    }
    if (his < 0 || other < 0) {
        state.SkipWithError("the player is not in the payouts list");
        return;
    }
    int rows = 0;
    for (auto _ : state) {
        state.PauseTiming();
        list->setCurrentRow(other);
        window->lstPlayers_Click();
        list->setCurrentRow(his);
        state.ResumeTiming();
        window->lstPlayers_Click();
        state.PauseTiming();
        rows = window->grdSearch()->RowCount();
        state.ResumeTiming();
    }
    window.reset();
    CountRows(state, rows);
    CountAnswer(state, rows);
}

} // namespace

QList<Case> PayoutsCases()
{
    return {
        {"PayoutsChoice", "Bare", choiceQuery, 0},
        {"PayoutsChoice", "Screen", choiceScreen, 2.0},
    };
}

} // namespace Corbalt::Bench
