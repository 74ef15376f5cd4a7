#pragma once

#include <QVariant>

// Empty (never assigned) and Null (a database null) stay distinct:
// Empty is an invalid QVariant, Null a valid one holding no value.
namespace Corbalt::Variant {

inline QVariant Empty() { return QVariant(); }
QVariant Null();

inline bool IsEmpty(const QVariant &v) { return !v.isValid(); }
inline bool IsNull(const QVariant &v) { return v.isValid() && v.isNull(); }

// The text of a value as the system shows it: Empty and Null give "", booleans "True"/"False",
// numbers without exponent or trailing zeros, dates "M/d/yyyy" (with " h:mm:ss AM" when timed).
QString Text(const QVariant &v);

// Text(v) without leading and trailing blanks; the form loaders and change tests compare.
QString TrimmedText(const QVariant &v);

} // namespace Corbalt::Variant

// The variant type codes a field's DataType and a column's TypeCode give, as the data classes
// compare them.
namespace Corbalt::VarType {

inline constexpr int Empty = 0; // no type the loaders tell apart
inline constexpr int Integer = 2;
inline constexpr int Double = 5;
inline constexpr int Currency = 6;
inline constexpr int Date = 7;
inline constexpr int String = 8;

} // namespace Corbalt::VarType
