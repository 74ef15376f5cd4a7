#pragma once

#include <QVariant>

// Empty (never assigned) and Null (a database null) stay distinct, as they were in the original:
// Empty is an invalid QVariant, Null a valid one holding no value.
namespace Corbalt::Variant {

inline QVariant Empty() { return QVariant(); }
QVariant Null();

inline bool IsEmpty(const QVariant &v) { return !v.isValid(); }
inline bool IsNull(const QVariant &v) { return v.isValid() && v.isNull(); }

// The text of a value as the original shows it: Empty and Null give "", booleans "True"/"False",
// numbers without exponent or trailing zeros, dates "M/d/yyyy" (with " h:mm:ss AM" when timed).
QString Text(const QVariant &v);

// Text(v) without leading and trailing blanks; the form loaders and change tests compare.
QString TrimmedText(const QVariant &v);

} // namespace Corbalt::Variant
