/*
 * Answers a save's questions about players and seasons from what was already read, and goes to the
 * database for the rest. ReadPlayer fills the players map that TakeBalance draws on, so there is a
 * balance to take only after a ReadPlayer given the same SaveReads. Season sports go into the kept
 * setup instead, not into this object.
 */
#include "business/wagerbook/SaveReads.h"

#include "business/datacore/modCorbalt.h"
#include "business/reference/CSport.h"
#include "business/wagerbook/KeptSetup.h"
#include "common/CorbaltError.h"
#include "common/Variant.h"
#include "platform/recordset/RowReader.h"

namespace Corbalt {

namespace {

// The balance view leads: its filter on the player reaches its grouping on both back-ends, so
// only his own wagers are summed.
const QString kPlayerWithBalance = QStringLiteral(
    "SELECT P.CreditLimit, P.WagerLimit, P.ParlayVig, P.ReverseVig, B.Recipient, B.\"balance due\" "
    "FROM vPlayerBalanceDueIncludingPending B INNER JOIN Player P ON P.PlayerID = B.PlayerID "
    "WHERE B.PlayerID = ?");

} // namespace

SaveReads::Player SaveReads::ReadPlayer(const Platform::Connection &connection, qint32 playerId, SaveReads *reads)
{
    // A kept row is returned as it stands: once TakeBalance has emptied its balance, the copy has
    // none either, and the row is not read again.
    if (reads) {
        const auto kept = reads->players.constFind(playerId);
        if (kept != reads->players.cend())
            return *kept;
    }
    Player read;
    try {
        Platform::RowReader row;
        row.Open(kPlayerWithBalance, connection, QVariantList{playerId});
        // The enumerators follow the column order of kPlayerWithBalance from 0, so a change to its
        // SELECT list must be made here too.
        enum { CreditLimit, WagerLimit, ParlayVig, ReverseVig, Recipient, Due };
        read.found = row.Next();
        if (read.found) {
            read.creditLimit = row.Value(CreditLimit);
            read.wagerLimit = row.Value(WagerLimit);
            read.parlayVig = Variant::TrimmedText(row.Value(ParlayVig));
            read.reverseVig = Variant::TrimmedText(row.Value(ReverseVig));
            read.balance = Player::Balance{row.Value(Recipient), row.Value(Due)};
        }
    } catch (const CorbaltError &e) {
        throw CorbaltError(modCorbalt::kReadFailed, QStringLiteral("Get Players"), e.Description());
    }
    // A player without a row is kept as well, with found false, so asking for him again runs no
    // query.
    if (reads)
        reads->players.insert(playerId, read);
    return read;
}

QString SaveReads::SportOfSeason(const Platform::Connection &connection, qint32 seasonId) const
{
    if (kept) {
        const auto found = kept->seasonSports.constFind(seasonId);
        if (found != kept->seasonSports.cend())
            return *found;
    }
    CSport sports;
    sports.SetActiveConnection(connection);
    qint32 sportId = 0;
    const QString sport = sports.GetSportBySeasonID(seasonId, sportId);
    if (kept)
        kept->seasonSports.insert(seasonId, sport);
    return sport;
}

std::optional<SaveReads::Player::Balance> SaveReads::TakeBalance(qint32 playerId)
{
    const auto kept = players.find(playerId);
    if (kept == players.end() || !kept->balance)
        return std::nullopt;
    std::optional<Player::Balance> taken = std::move(kept->balance);
    // Moving out of an optional leaves it engaged, so without this reset the next call would hand
    // out a moved-from balance.
    kept->balance.reset();
    return taken;
}

} // namespace Corbalt
