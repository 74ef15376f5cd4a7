/*
 * Turns text and stored values into Currency amounts, and an amount back into text for a message.
 * The readers differ in how they treat trailing characters and an amount out of range:
 * LeadingMoney lets the error through, while the two optional readers turn a CorbaltError into
 * nullopt. StoredMoney tries the strict reading of a text before it falls back to LeadingMoney.
 */
#include "common/MoneyText.h"

#include "common/Conversion.h"
#include "common/CorbaltError.h"
#include "common/Variant.h"

namespace Corbalt {

namespace {

QString without(const QString &text, QStringView dropped)
{
    if (dropped.isEmpty())
        return text;
    QString kept;
    kept.reserve(text.size());
    for (QChar c : text) {
        if (!dropped.contains(c))
            kept.append(c);
    }
    return kept;
}

} // namespace

Currency LeadingMoney(const QString &text, QStringView dropped)
{
    return Currency::FromDouble(Conv::Val(without(text, dropped)));
}

std::optional<Currency> LeadingMoneyInRange(const QString &text, QStringView dropped)
{
    try {
        return LeadingMoney(text, dropped);
    } catch (const CorbaltError &) {
        return std::nullopt;
    }
}

std::optional<Currency> WholeMoney(const QString &text)
{
    try {
        return Currency::FromText(text);
    } catch (const CorbaltError &) {
        return std::nullopt;
    }
}

Currency StoredMoney(const QVariant &value)
{
    if (Variant::IsEmpty(value) || Variant::IsNull(value))
        return {};
    if (value.metaType() == QMetaType::fromType<Currency>())
        return value.value<Currency>();
    if (value.typeId() != QMetaType::QString && value.typeId() != QMetaType::QByteArray)
        return Conv::CCur(value);
    const QString text = Variant::Text(value);
    // The whole text goes first because the two readings differ: "1,000" is 1000 as a whole but 1
    // by its leading number.
    if (const auto whole = Currency::FromText(text))
        return *whole;
    return LeadingMoney(text);
}

QString ClerkAmount(Currency amount)
{
    return amount.Abs().Format(QStringLiteral("###,###0.00"));
}

} // namespace Corbalt
