#include "business/wagerbook/SaveReads.h"

#include "business/accounts/CPlayer.h"
#include "common/Variant.h"

namespace Corbalt {

SaveReads::Player SaveReads::ReadPlayer(const Platform::Connection &connection, qint32 playerId, SaveReads *reads)
{
    if (reads) {
        const auto kept = reads->players.constFind(playerId);
        if (kept != reads->players.cend())
            return *kept;
    }
    CPlayer player;
    player.SetActiveConnection(connection);
    player.GetPlayers(playerId);
    Platform::Recordset &row = player.rstData();
    Player read;
    read.found = row.IsOpen() && !row.IsEOF();
    if (read.found) {
        read.creditLimit = row.Value(QStringLiteral("CreditLimit"));
        read.wagerLimit = row.Value(QStringLiteral("WagerLimit"));
        read.parlayVig = Variant::TrimmedText(row.Value(QStringLiteral("ParlayVig")));
        read.reverseVig = Variant::TrimmedText(row.Value(QStringLiteral("ReverseVig")));
    }
    if (reads)
        reads->players.insert(playerId, read);
    return read;
}

} // namespace Corbalt
