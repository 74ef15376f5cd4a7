/*
 * Turns filter texts into caseless regular expressions and tests rows against them. Make looks up
 * each column's index and compiles its text through Pattern, so that Matches, run per row, has
 * only to fetch cells through the caller's function and match them. The filter is handed out as
 * const and keeps its conditions as Make left them.
 */
#include "platform/recordset/FilterConditions.h"

#include "platform/recordset/Recordset.h"
#include "platform/recordset/SqlErrors.h"

#include "common/CorbaltError.h"
#include "common/Variant.h"

#include <QRegularExpression>

namespace Corbalt::Platform::detail {

struct ConditionFilter::Compiled
{
    int column;
    QRegularExpression pattern;
};

// Defined here because destroying the vector needs the complete Compiled, which the header only
// declares.
ConditionFilter::~ConditionFilter() = default;

// Ordinary characters gather in literal and are escaped as one run when a wildcard or the end
// comes: "a.b*c" becomes ^a\.b.*c. With no end anchor, whatever follows the match is accepted.
QRegularExpression ConditionFilter::Pattern(const QString &text)
{
    QString pattern = QStringLiteral("^");
    QString literal;
    for (const QChar c : text) {
        if (c == QLatin1Char('*') || c == QLatin1Char('%')) {
            pattern += QRegularExpression::escape(literal) + QStringLiteral(".*");
            literal.clear();
        } else {
            literal += c;
        }
    }
    pattern += QRegularExpression::escape(literal);
    QRegularExpression re(pattern, QRegularExpression::CaseInsensitiveOption |
                                       QRegularExpression::DotMatchesEverythingOption |
                                       QRegularExpression::UseUnicodePropertiesOption);
    re.optimize();
    return re;
}

std::shared_ptr<const ConditionFilter> ConditionFilter::Make(const FilterConditions &conditions,
                                                             const std::function<int(const QString &)> &lookup)
{
    // The constructor is private, so std::make_shared could not call it.
    std::shared_ptr<ConditionFilter> filter(new ConditionFilter);
    for (const FilterCondition &condition : conditions) {
        if (condition.text.trimmed().isEmpty())
            continue;
        const int column = lookup(condition.column);
        if (column < 0)
            throw CorbaltError(kInvalidArgument, QStringLiteral("Recordset"), kInvalidArgumentText);
        filter->m_conditions.push_back({column, Pattern(condition.text)});
    }
    if (filter->m_conditions.empty())
        return nullptr;
    return filter;
}

bool ConditionFilter::Matches(const std::function<QVariant(int column)> &value) const
{
    for (const Compiled &condition : m_conditions) {
        if (!condition.pattern.match(Variant::Text(value(condition.column))).hasMatch())
            return false;
    }
    return true;
}

} // namespace Corbalt::Platform::detail
