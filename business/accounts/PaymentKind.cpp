/*
 * Maps payment kinds to one-letter codes and back, and to the wording shown for them. Payment is
 * the fallback in both directions, so reading a code does not fail. A new kind needs its case in
 * each switch and its letter in PaymentKindOf, or it would be stored and read back as a payment.
 */
#include "business/accounts/PaymentKind.h"

#include "common/Variant.h"

namespace Corbalt {

QString PaymentKindCode(PaymentKind kind)
{
    switch (kind) {
    case PaymentKind::Adjustment: return QStringLiteral("A");
    case PaymentKind::Move: return QStringLiteral("M");
    case PaymentKind::Netting: return QStringLiteral("N");
    case PaymentKind::Payment: break;
    }
    return QStringLiteral("P");
}

PaymentKind PaymentKindOf(const QVariant &code)
{
    // Blanks and letter case are evened out first, so " m " still reads as Move.
    const QString text = Variant::TrimmedText(code).toUpper();
    if (text == QLatin1String("A"))
        return PaymentKind::Adjustment;
    if (text == QLatin1String("M"))
        return PaymentKind::Move;
    if (text == QLatin1String("N"))
        return PaymentKind::Netting;
    // "P", a blank text and any unknown code all end here.
    return PaymentKind::Payment;
}

QString PaymentKindCaption(PaymentKind kind)
{
    switch (kind) {
    case PaymentKind::Adjustment: return QStringLiteral("Debit/credit adjustment");
    case PaymentKind::Move: return QStringLiteral("Moved to debit/credit");
    case PaymentKind::Netting: return QStringLiteral("Netted with debit/credit");
    case PaymentKind::Payment: break;
    }
    return QStringLiteral("Cash");
}

QString PaymentKindCount(PaymentKind kind, qsizetype count)
{
    // Only exactly 1 takes the singular; a count of 0 gives "0 cash payments".
    const bool one = count == 1;
    QString name;
    switch (kind) {
    case PaymentKind::Adjustment:
        name = one ? QStringLiteral("debit/credit adjustment") : QStringLiteral("debit/credit adjustments");
        break;
    case PaymentKind::Move:
        name = one ? QStringLiteral("amount moved to the debit/credit")
                   : QStringLiteral("amounts moved to the debit/credit");
        break;
    case PaymentKind::Netting:
        name = one ? QStringLiteral("netting with the debit/credit") : QStringLiteral("nettings with the debit/credit");
        break;
    case PaymentKind::Payment:
        name = one ? QStringLiteral("cash payment") : QStringLiteral("cash payments");
        break;
    }
    return QStringLiteral("%1 %2").arg(count).arg(name);
}

} // namespace Corbalt
