#pragma once

#include <QLibrary>
#include <QString>

namespace Corbalt::Platform {

// A C library that one of Qt's SQL drivers loads itself (libsqlite3.so.0, libpq.so.5), for the
// functions QtSql does not offer: taken by name from the same library, so that the program needs
// no header or link of its own. The library stays loaded (QLibrary does not unload on
// destruction).
class DriverLibrary
{
public:
    DriverLibrary(const QString &name, int version)
        : m_library(name, version)
    {
        if (!m_library.load())
            m_failure = m_library.errorString();
    }

    // Sets function to the library's function of that name; a missing one is noted in Failure().
    template <typename Function>
    void Resolve(Function &function, const char *name)
    {
        function = m_failure.isEmpty() ? reinterpret_cast<Function>(m_library.resolve(name)) : nullptr;
        if (!function && m_failure.isEmpty())
            m_failure = QStringLiteral("%1 has no %2").arg(m_library.fileName(), QLatin1String(name));
    }

    // Why the library, or a function asked for, cannot be had; empty when all are there.
    const QString &Failure() const { return m_failure; }

private:
    QLibrary m_library;
    QString m_failure;
};

} // namespace Corbalt::Platform
