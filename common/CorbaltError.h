#pragma once

#include <QString>

#include <cstdint>
#include <exception>

namespace Corbalt {

// The component model's base of application-defined error numbers; the system's own errors
// are numbered from 2000 above it (0x800407D0 and up).
inline constexpr std::uint32_t vbObjectError = 0x80040000u;

constexpr std::uint32_t ObjectError(std::uint32_t offset) { return vbObjectError + offset; }

// The one error type of the system: a number, the operation that failed as source, and a
// description fit to show to a user. Validation failures are not errors.
class CorbaltError : public std::exception
{
public:
    CorbaltError(std::uint32_t number, QString source, QString description);

    std::uint32_t Number() const { return m_number; }
    const QString &Source() const { return m_source; }
    const QString &Description() const { return m_description; }

    // The same error under the source of the operation that passes it on.
    CorbaltError withSource(const QString &source) const;

    const char *what() const noexcept override { return m_what.constData(); }

private:
    std::uint32_t m_number;
    QString m_source;
    QString m_description;
    QByteArray m_what;
};

} // namespace Corbalt
