// The payment history window (app/players/frmPaymentHistory): opened without a player (the empty
// grid with its captions), and on every player's payments with a comment shown.

#include "testing/gallery/Gallery.h"

#include "app/players/frmPaymentHistory.h"
#include "business/accounts/CPlayer.h"
#include "common/Currency.h"
#include "platform/grid/DataGrid.h"
#include "platform/recordset/TransactionGuard.h"
#include "testing/SmallBook.h"

namespace Corbalt::Gallery {

namespace {

std::unique_ptr<Players::frmPaymentHistory> paymentHistory(Demo &demo)
{
    Players::PaymentHistoryContext context;
    context.connection = demo.connection();
    auto window = std::make_unique<Players::frmPaymentHistory>(std::move(context));
    window->Form_Load();
    return window;
}

} // namespace

void AddPaymentHistoryEntries(Table &table)
{
    table.Add(QStringLiteral("frmPaymentHistory"), [](Demo &demo) {
        auto window = paymentHistory(demo);
        window->setProperty("playerID", -1);
        return window;
    });
    table.Add(QStringLiteral("frmPaymentHistory-Payments"), [](Demo &demo) {
        // The payments are written and undone: the window keeps its copy of the rows, and the
        // demo book stays as the other pictures need it.
        Platform::TransactionGuard undone(demo.connection());
        // The log entries as the payments that make them write them.
        BookWrite written(demo.connection(), QStringLiteral("Gallery"), WriteGuard::ReadMark(demo.connection()));
        CPlayer payments;
        payments.SetActiveConnection(demo.connection());
        const QDateTime day(demo.book().Day(), QTime(10, 15));
        payments.AddPaymentHistory(demo.ann, QStringLiteral("Manager"), Currency::FromDouble(1250.5), day.addDays(-3),
                                   PaymentKind::Payment, QStringLiteral("Settled the week in cash"));
        payments.AddPaymentHistory(demo.ann, QStringLiteral("Player"), Currency::FromDouble(300), day.addDays(-1),
                                   PaymentKind::Payment, QStringLiteral("Paid out Sunday's parlay"));
        payments.AddPaymentHistory(demo.ann, QStringLiteral("Player"), Currency::FromDouble(300), day.addSecs(-3600),
                                   PaymentKind::Move, QStringLiteral("Wager 12 deleted: paid 300.00 moved to debit/credit"));
        payments.AddPaymentHistory(demo.ann, QStringLiteral("Manager"), Currency::FromDouble(-40), day,
                                   PaymentKind::Adjustment, QStringLiteral("Debit adjusted"));
        auto window = paymentHistory(demo);
        window->LoadGrid(false);
        if (window->grdSearch()->RowCount() > 1)
            window->grdSearch()->SetCurrentRow(1);
        return window;
    });
}

} // namespace Corbalt::Gallery
