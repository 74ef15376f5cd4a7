#pragma once

#include "business/accounts/PaymentKind.h"
#include "common/Currency.h"

#include <QList>
#include <QString>

#include <optional>

// The payment log's rows as the ledger and the players' own writes make them. They live beside the
// payment kinds so that a player's write (the manager's clearing of debits/credits) can make one
// without reaching up into the wager book; the ledger in business/wagerbook builds on them.
namespace Corbalt::PaymentLedger {

struct HistoryRow
{
    QString recipient; // "Manager" or "Player"
    Currency amount;
    QString comment;   // the row's own comment when the clerk gives none
    PaymentKind kind = PaymentKind::Payment;
};

// A change of `change` to the debit/credit the program makes (kind Move or Netting), logged as
// money handed would move it but never negative: a rise (the player owes more) to the "Player", a
// fall to the "Manager", each by the size of the change. Its kind keeps it out of the cash paid.
HistoryRow DebitCreditHistory(Currency change, const QString &comment, PaymentKind kind);

// An amount as the log's comments and the clerk's messages write it: ClerkAmount, "1,234.50".
QString CommentAmount(Currency amount);

// What a debit/credit is made of, by the payment log, each signed as the debit/credit (> 0 the
// player owes it): amounts paid on wagers and moved there (a wager regraded, given to another
// player, deleted, or paid beyond what it owes), balances still owed on wagers a delete of their
// games moved there, and adjustments typed. The rest of the debit/credit is what payments beyond
// the balance due left.
struct DebitCreditParts
{
    Currency movedPayments;
    Currency deletedBalances;
    Currency adjustments;

    friend bool operator==(const DebitCreditParts &, const DebitCreditParts &) = default;
};

// One player's debit/credit as the book holds it: > 0 the player owes the manager.
struct DebitCredit
{
    qint32 playerID = 0;
    QString player; // the alias
    Currency overPayment;
    std::optional<DebitCreditParts> parts; // none: not read, the question names the amount alone

    friend bool operator==(const DebitCredit &, const DebitCredit &) = default;
};
// Turning debits/credits off sets each one to 0. The question names every player and amount, and,
// where its parts were read, what each amount is; the adjustment row logs one player's, as an
// adjustment typed to 0 would be logged.
QString ClearDebitsCreditsQuestion(const QList<DebitCredit> &debitsCredits);
HistoryRow ClearingHistory(Currency overPayment);

} // namespace Corbalt::PaymentLedger
