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
    const QString text = Variant::TrimmedText(code).toUpper();
    if (text == QLatin1String("A"))
        return PaymentKind::Adjustment;
    if (text == QLatin1String("M"))
        return PaymentKind::Move;
    if (text == QLatin1String("N"))
        return PaymentKind::Netting;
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

} // namespace Corbalt
