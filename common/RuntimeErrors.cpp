/*
 * Gives the description of a runtime error number and raises such an error as a CorbaltError.
 * Raise takes its text from Description, so that number and text stay paired, and a number without
 * a case of its own gets the general text at the end instead of failing.
 */
#include "common/RuntimeErrors.h"

#include "common/CorbaltError.h"

namespace Corbalt::RuntimeError {

QString Description(std::uint32_t number)
{
    switch (number) {
    case InvalidProcedureCall:
        return QStringLiteral("Invalid procedure call or argument");
    case Overflow:
        return QStringLiteral("Overflow");
    case SubscriptOutOfRange:
        return QStringLiteral("Subscript out of range");
    case DivisionByZero:
        return QStringLiteral("Division by zero");
    case TypeMismatch:
        return QStringLiteral("Type mismatch");
    case InvalidPatternString:
        return QStringLiteral("Invalid pattern string");
    case InvalidUseOfNull:
        return QStringLiteral("Invalid use of Null");
    case DuplicateKey:
        return QStringLiteral("This key is already associated with an element of this collection");
    default:
        return QStringLiteral("Application-defined or object-defined error");
    }
}

void Raise(std::uint32_t number, const QString &source)
{
    throw CorbaltError(number, source, Description(number));
}

} // namespace Corbalt::RuntimeError
