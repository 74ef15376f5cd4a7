#pragma once

#include "business/accounts/PaymentKind.h"
#include "common/Currency.h"

#include <QList>
#include <QString>

#include <map>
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
// The change of the debit/credit a row of DebitCreditHistory logs.
Currency DebitCreditChange(const HistoryRow &row);

// An amount as the log's comments and the clerk's messages write it: ClerkAmount, "1,234.50".
QString CommentAmount(Currency amount);

// What a debit/credit is made of since it was last zero, each part signed as the debit/credit
// (> 0 the player owes it). Every write that changes a debit/credit adds its change to its part
// (table DebitCreditPart, code in parentheses), so the parts sum to the debit/credit.
enum class DebitCreditPart {
    Earlier,        // "E": held before the parts were kept
    InitialBalance, // "I": typed on a player with no wager and no other debit/credit
    Overpayment,    // "O": payments beyond the balance due
    MovedPayment,   // "M": paid on wagers and moved there (regraded, given away, deleted, paid beyond what they owe)
    DeletedBalance, // "D": still owed on wagers a delete of their games moved there
    Adjustment,     // "A": adjustments typed, and the clearing
    Netting,        // "N": set against open wagers
};
inline constexpr DebitCreditPart kDebitCreditParts[] = {
    DebitCreditPart::Earlier,      DebitCreditPart::InitialBalance, DebitCreditPart::Overpayment,
    DebitCreditPart::MovedPayment, DebitCreditPart::DeletedBalance, DebitCreditPart::Adjustment,
    DebitCreditPart::Netting,
};
QString DebitCreditPartCode(DebitCreditPart part);

// One change a write makes to a debit/credit, filed under its part.
struct PartChange
{
    DebitCreditPart part = DebitCreditPart::Adjustment;
    Currency amount; // > 0 the player owes more
    // Money handed toward the debit/credit's own side (a player paying down his debit): what it
    // lowers, it pays down from the parts the debit/credit is made of; only what it carries past
    // zero is its own part.
    bool paysDown = false;

    friend bool operator==(const PartChange &, const PartChange &) = default;
};
std::optional<DebitCreditPart> DebitCreditPartOf(const QString &code);

struct DebitCreditParts
{
    std::map<DebitCreditPart, Currency> amounts; // parts at 0 are left out

    void Add(DebitCreditPart part, Currency amount);
    Currency Total() const;
    friend bool operator==(const DebitCreditParts &, const DebitCreditParts &) = default;
};

// One player's debit/credit as the book holds it: > 0 the player owes the manager.
struct DebitCredit
{
    qint32 playerID = 0;
    QString player; // the alias
    Currency overPayment;
    // None when the parts kept do not sum to the amount (a debit/credit written by other means):
    // the question then names the amount alone.
    std::optional<DebitCreditParts> parts;

    friend bool operator==(const DebitCredit &, const DebitCredit &) = default;
};
// Turning debits/credits off sets each one to 0. The question names every player and amount, and,
// where its parts are known, what each amount is; the adjustment row logs one player's, as an
// adjustment typed to 0 would be logged.
QString ClearDebitsCreditsQuestion(const QList<DebitCredit> &debitsCredits);
HistoryRow ClearingHistory(Currency overPayment);

} // namespace Corbalt::PaymentLedger
