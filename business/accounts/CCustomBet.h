#pragma once

#include "business/datacore/CField.h"
#include "business/datacore/WriteGuard.h"
#include "platform/recordset/Connection.h"

#include <QString>
#include <QStringList>

namespace Corbalt {

class CCustomBets;

// One custom bet type of the book (a row of CustomBet): a parlay of n teams, a teaser of n teams
// with so many points in one sport, a round robin, a reverse, an if-win or if-action wager, or
// the fixed "Straight Wager" and "Future" entries. The collection CCustomBets reads, keys and
// writes it; the record holds its fields, its own checks and, for reverses, the book's lists of
// sports and bet styles that reverses are offered for.
class CCustomBet
{
public:
    // The edit mode: 1 for a record read from a stored row, 2 for a new one; 0 until set.
    int State = 0;

    const QStringList &ReverseSports() const { return m_reverseSports; }
    void SetReverseSports(const QStringList &sports) { m_reverseSports = sports; }
    const QStringList &ReverseBetStyles() const { return m_reverseBetStyles; }
    void SetReverseBetStyles(const QStringList &styles) { m_reverseBetStyles = styles; }
    CFields &Fields() { return m_fields; }
    const CFields &Fields() const { return m_fields; }
    // The messages of the last ValidateCustomBet, or of a failed reverse list.
    const QStringList &Errors() const { return m_errors; }

    // True when the collection must write the record: a reverse always (its lists are the book's
    // and are written with it), any other when a field differs from what was read.
    bool DataChanged() const;

    // The trimmed text of a field; "" when the record has no such field.
    QString Text(const QString &name) const;

private:
    friend class CCustomBets;

    const Platform::Connection &ActiveConnection() const { return m_connection; }
    void SetActiveConnection(const Platform::Connection &connection) { m_connection = connection; }
    // The mark of the collection's read, which the writes of the two lists stand on.
    void SetReadMark(const WriteGuard::Mark &mark) { m_readMark = mark; }

    // The record's own checks, every message in field order; the odds are rewritten in their
    // stored form when they pass. A failing query is raised.
    bool ValidateCustomBet();
    void LoadReverseSports();
    void LoadReverseBetStyles();
    // Write the two lists; false (messages in Errors) when a sport or bet-style row fails its own
    // validation. Failures of the database are raised. The caller's BookWrite holds them.
    bool SaveReverseSports();
    bool SaveReverseBetStyles();

    bool CustomBetExists() const;
    bool ValidateWays(const QString &ways, const QString &teams, QString &message) const;
    void AddError(const QString &message);

    CFields m_fields;
    QStringList m_reverseSports;
    QStringList m_reverseBetStyles;
    QStringList m_errors;
    Platform::Connection m_connection; // not owned: the program's one connection
    WriteGuard::Mark m_readMark;
};

} // namespace Corbalt
