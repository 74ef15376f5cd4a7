#pragma once

#include "common/Currency.h"

#include <QString>
#include <QStringView>
#include <QVariant>

#include <optional>

// Money read from text: what a user types and what a row holds. Every screen and report reads
// an amount through one of these, so that the same text gives the same amount everywhere.
namespace Corbalt {

// The leading amount as Conv::Val reads it: blanks anywhere are ignored ("1 000" is 1000), the
// number runs to the first character that cannot continue it ("12abc" is 12, "1,000" is 1),
// and a text without one is 0. The characters in `dropped` are removed first (u"," for a box
// shown with thousands separators). Past the range of money it throws CorbaltError 6
// "Overflow": an amount that cannot be held is an error, never 0.
Currency LeadingMoney(const QString &text, QStringView dropped = {});

// As LeadingMoney, but nullopt past the range of money, for a box read while it is typed: the
// handler shows no result and the save says why.
std::optional<Currency> LeadingMoneyInRange(const QString &text, QStringView dropped = {});

// The whole text as one amount, as Conv::IsNumeric reads it ("-5", "$1,000", "(5)", "5-",
// blanks around it); nullopt for anything else ("12abc", "1 000", an empty text) and for an
// amount past the range of money. A caller that tells the two apart asks Conv::IsNumeric.
std::optional<Currency> WholeMoney(const QString &text);

// A stored value as money: a Currency as it is, a number converted, Null, Empty and blank text
// 0; other text exactly when it is numeric, else its leading amount as LeadingMoney reads it.
// Past the range of money it throws CorbaltError 6 "Overflow".
Currency StoredMoney(const QVariant &value);

// An amount as the clerk reads it in a message or a log's comment: unsigned, with thousands'
// commas and two decimals, "1,234.50" for -1234.5.
QString ClerkAmount(Currency amount);

} // namespace Corbalt
