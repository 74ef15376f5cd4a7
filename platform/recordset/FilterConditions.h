#pragma once

#include <QList>
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>
#include <vector>

class QRegularExpression;

namespace Corbalt::Platform {

// One cell of a grid's filter row as the recordset takes it: the rows whose column reads as a
// text beginning with `text`, compared without case. "*" and "%" stand for any text; every other
// character stands for itself, so a quote or a bracket needs no escaping. Conditions are joined
// by AND; a condition whose text is blank is no condition.
struct FilterCondition
{
    QString column;
    QString text;

    bool operator==(const FilterCondition &) const = default;
};
using FilterConditions = QList<FilterCondition>;

namespace detail {

// The conditions compiled once against the recordset's columns.
class ConditionFilter
{
public:
    // lookup: a column's index by name (without case), -1 when absent. Throws CorbaltError
    // kInvalidArgument for a column the recordset does not have. Null when no condition is left.
    static std::shared_ptr<const ConditionFilter> Make(const FilterConditions &conditions,
                                                       const std::function<int(const QString &)> &lookup);
    ~ConditionFilter();

    bool Matches(const std::function<QVariant(int column)> &value) const;

    // The pattern a cell's text becomes: "o'b" is ^o'b, "a*c" is ^a.*c (without case).
    static QRegularExpression Pattern(const QString &text);

private:
    ConditionFilter() = default;
    struct Compiled;
    std::vector<Compiled> m_conditions;
};

} // namespace detail

} // namespace Corbalt::Platform
