#pragma once

#include <QString>
#include <QVariant>

namespace Corbalt {

// What a row of the payment log is. Only a payment is money handed over; the other kinds record a
// change of the player's debit/credit, so a total of cash paid leaves them out. Stored in the
// column PaymentType by its code.
enum class PaymentKind {
    Payment,    // "P": money handed to the player or the manager
    Adjustment, // "A": an adjustment typed in the debit/credit dialog
    Move,       // "M": an amount paid on a wager moved to the debit/credit (regraded, deleted, ...)
    Netting,    // "N": the debit/credit set against wins or losses paid in full
};

QString PaymentKindCode(PaymentKind kind);
// A stored code; anything else (a row logged before the column) is a payment.
PaymentKind PaymentKindOf(const QVariant &code);
// The kind as the payment history shows it.
QString PaymentKindCaption(PaymentKind kind);
// A number of rows of the kind as a question names them: "1 cash payment", "2 debit/credit
// adjustments" (the manager's clearing among them), "1 amount moved to the debit/credit".
QString PaymentKindCount(PaymentKind kind, qsizetype count);

} // namespace Corbalt
