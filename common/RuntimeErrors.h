#pragma once

#include <QString>

#include <cstdint>

// The runtime error numbers that the shared helpers raise, with their descriptions.
namespace Corbalt::RuntimeError {

inline constexpr std::uint32_t InvalidProcedureCall = 5;
inline constexpr std::uint32_t Overflow = 6;
inline constexpr std::uint32_t SubscriptOutOfRange = 9;
inline constexpr std::uint32_t DivisionByZero = 11;
inline constexpr std::uint32_t TypeMismatch = 13;
inline constexpr std::uint32_t InvalidPatternString = 93;
inline constexpr std::uint32_t InvalidUseOfNull = 94;
inline constexpr std::uint32_t DuplicateKey = 457;

QString Description(std::uint32_t number);

// Throws CorbaltError(number, source, Description(number)).
[[noreturn]] void Raise(std::uint32_t number, const QString &source);

} // namespace Corbalt::RuntimeError
