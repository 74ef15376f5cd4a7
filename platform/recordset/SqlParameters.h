#pragma once

#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

namespace Corbalt::Platform {

// The values of a statement's placeholders: positional ("?"), in order, or named (":name"; the
// map's keys may be written with or without the colon). Every value reaches the database bound,
// never written into the text. Callers write the list or map explicitly:
//     Command(db).Execute(sql, QVariantList{id, name});
//     rs.Open(sql, db, QVariantMap{{"id", id}});
class SqlParameters
{
public:
    SqlParameters() = default;
    SqlParameters(QVariantList positional)
        : m_positional(std::move(positional))
    {
    }
    SqlParameters(QVariantMap named)
        : m_named(std::move(named))
        , m_isNamed(true)
    {
    }

    bool IsNamed() const { return m_isNamed; }
    bool IsEmpty() const { return m_positional.isEmpty() && m_named.isEmpty(); }
    const QVariantList &Positional() const { return m_positional; }
    const QVariantMap &Named() const { return m_named; }

private:
    QVariantList m_positional;
    QVariantMap m_named;
    bool m_isNamed = false;
};

} // namespace Corbalt::Platform
