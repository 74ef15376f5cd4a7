#pragma once

#include "business/wagerbook/SaveReads.h"
#include "platform/recordset/Connection.h"

#include <QHash>
#include <QList>
#include <QString>

#include <memory>
#include <optional>

namespace Corbalt {

// The book's setup as a connection last read it for a save, kept from one save to the next: the
// pricing book (custom bets, reverse setup, the manager's settings), the grading rules (with the
// over/under keys), the seasons' bet styles and sports and whether a login is tied to a player. It holds
// while the database's setup marks are the ones it was read under: every write to the setup's
// tables changes its table's mark (the SetupMark table), so a save reads the marks, one small
// statement, instead of the setup's rows. What it holds is always read after the marks it is kept
// under, never before, so a change that comes between the two is met by the next save.
class KeptSetup
{
public:
    // The connection's kept setup, emptied first when the marks moved since it was filled. A
    // failure to read the marks is raised, and nothing is kept.
    static KeptSetup &Checked(const Platform::Connection &connection);

    // The pricing book and the grading rules, which the pricing keeps (defined where it reads them).
    struct Pricing;
    std::shared_ptr<Pricing> pricing;
    std::optional<SaveReads::Setup> setup; // the book as the checks take it
    QHash<qint32, QString> seasonBetStyles;
    QHash<qint32, QString> seasonSports; // the sport's name by season, as CSport gives it
    QHash<QString, bool> tiedLogins; // by login name as given

    // The book's restore mark as the marks were last read: a save compares it with its screen's
    // before its checks, without a read of its own (WriteGuard::RefuseIfRestored).
    const std::optional<qint64> &RestoreMark() const { return m_restoreMark; }

private:
    QList<qint64> m_marks;
    std::optional<qint64> m_restoreMark;
};

} // namespace Corbalt
