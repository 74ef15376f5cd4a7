#pragma once

#include "business/accounts/CPlayer.h"
#include "business/wagerbook/CWagers.h"
#include "platform/recordset/Command.h"
#include "testing/SmallBook.h"

#include <gtest/gtest.h>

namespace Corbalt::Testing {

// A player owed `paid` that a delete of his paid loss moved into his debit/credit, the row that
// said so deleted since from his payment history: no wager, no row, and a debit/credit all the same.
inline void OwedAfterItsRowWent(SmallBook &book, const Platform::Connection &db, qint32 player, const QString &paid)
{
    const int lost = book.Wager().Player(player).Amount(paid).Lost().Paid(paid).Add();
    CWagers wagers;
    wagers.SetActiveConnection(db);
    wagers.GetWagers(0, WagerSearchType::SummaryGrid);
    ASSERT_TRUE(wagers.Delete(lost));
    CPlayer payments;
    payments.SetActiveConnection(db);
    payments.TakeReadMark();
    ASSERT_TRUE(payments.DeletePaymentHistory(
        Platform::Command(db)
            .ExecuteScalar(QStringLiteral("SELECT MAX(PaymentHistoryID) FROM PaymentHistory WHERE PlayerID = ?"),
                           QVariantList{player})
            .toInt()));
}

} // namespace Corbalt::Testing
