#pragma once

#include <QString>

// Amounts typed into the pick controls. A clerk may type them as the boxes show them
// ("1,234.50", "$100"); the controls hand them on as plain numbers ("1234.50"), because the
// screen's conversions read a number only up to its first comma ("1,250" would be 1).
namespace Corbalt::Platform {

// The amount without its "$" and thousands separators; ok is false for anything else than a
// non-negative amount of at most 12 whole digits and 2 decimals, with separators (if any) every
// three digits. Blank text is a valid empty amount.
QString PlainAmount(const QString &text, bool *ok = nullptr);

} // namespace Corbalt::Platform
