#include "business/settlement/PricingReads.h"

#include "business/accounts/CManager.h"
#include "business/accounts/CPlayer.h"
#include "business/accounts/CReverse.h"
#include "business/datacore/CCorbalt.h"
#include "business/reference/CSeason.h"
#include "common/Conversion.h"
#include "common/Variant.h"
#include "platform/recordset/Recordset.h"
#include "platform/recordset/RowReader.h"

namespace Corbalt::Settlement {

namespace {

// The columns in the order ReadPricingBook takes them.
const QString kCustomBets = QStringLiteral(
    "SELECT CB.CustomBetID, CB.Teams, CB.Odds, CB.Points, CB.OUPoints, CB.BetTypeID, BT.BetType, CB.SportID, CB.VigAmt, "
    "CB.Description "
    "FROM CustomBet CB INNER JOIN BetType BT ON BT.BetTypeID = CB.BetTypeID ORDER BY CB.CustomBetID");

// A stored setting is on when it is true or its number is not 0.
bool IsOn(const QVariant &value)
{
    if (value.typeId() == QMetaType::Bool)
        return value.toBool();
    return Conv::Val(Variant::TrimmedText(value)) != 0;
}

QString Value(const Platform::Recordset &rst, const QString &name)
{
    return Variant::TrimmedText(rst.Value(name));
}

} // namespace

PricingBook ReadPricingBook(const Platform::Connection &connection)
{
    PricingBook book;
    // Read once per save: passed over, not kept as a recordset.
    Platform::RowReader bets;
    bets.Open(kCustomBets, connection);
    enum { Id, Teams, Odds, Points, OUPoints, BetTypeId, BetType, SportId, VigAmt, Description };
    const auto text = [&bets](int column) { return Variant::TrimmedText(bets.Value(column)); };
    while (bets.Next()) {
        CustomBetRow row;
        row.customBetId = bets.Value(Id).toInt();
        row.teams = static_cast<int>(Conv::Val(text(Teams)));
        row.odds = text(Odds);
        row.points = text(Points);
        row.ouPoints = text(OUPoints);
        row.betTypeId = bets.Value(BetTypeId).toInt();
        row.betType = text(BetType);
        const QVariant sport = bets.Value(SportId);
        if (sport.isValid() && !sport.isNull())
            row.sportId = sport.toInt();
        row.vigAmt = text(VigAmt);
        row.description = text(Description);
        book.customBets.append(row);
    }
    bets.Close();

    CReverse reverse;
    reverse.SetActiveConnection(connection);
    if (reverse.GetReverseOdds()) {
        Platform::Recordset &setup = reverse.rstData();
        for (setup.MoveFirst(); !setup.IsEOF(); setup.MoveNext()) {
            book.reverseSetup.append({Value(setup, QStringLiteral("Category")),
                                      Value(setup, QStringLiteral("SubCategory")),
                                      Value(setup, QStringLiteral("SetupValue"))});
        }
    }

    CManager manager;
    manager.SetActiveConnection(connection);
    manager.GetManager();
    Platform::Recordset &settings = manager.rstData();
    if (settings.IsOpen() && !settings.IsEOF()) {
        book.ignoreVigOnParlays = IsOn(settings.Value(QStringLiteral("IgnoreVigOnParlays")));
        book.noActionTeaser = IsOn(settings.Value(QStringLiteral("NoActionTeaser")));
        book.parlayTiesLose = IsOn(settings.Value(QStringLiteral("ParlayTiesLose")));
        book.teaserTiesPush = IsOn(settings.Value(QStringLiteral("TeaserTiesPush")));
        const QVariant applyVig = settings.Value(QStringLiteral("ApplyVig"));
        book.applyVig = applyVig.typeId() == QMetaType::Bool ? applyVig.toBool()
                                                             : Conv::Val(Variant::Text(applyVig)) == 1;
    }
    return book;
}

QList<WagerResultRow> ReadWagerResultRows(const Platform::Connection &connection)
{
    CCorbalt corbalt;
    corbalt.SetActiveConnection(connection);
    Platform::Recordset rows = corbalt.GetData(GetDataType::WagerResult);
    QList<WagerResultRow> list;
    for (rows.MoveFirst(); !rows.IsEOF(); rows.MoveNext())
        list.append({rows.Value(QStringLiteral("WagerResultID")).toInt(),
                     Variant::Text(rows.Value(QStringLiteral("Result")))});
    return list;
}

ResultIds ReadResultIds(const Platform::Connection &connection)
{
    return ResultIds::From(ReadWagerResultRows(connection));
}

PlayerVigs ReadPlayerVigs(const Platform::Connection &connection, qint32 playerId)
{
    PlayerVigs vigs;
    if (playerId == 0)
        return vigs;
    CPlayer player;
    player.SetActiveConnection(connection);
    player.GetPlayers(playerId);
    Platform::Recordset &row = player.rstData();
    if (!row.IsOpen() || row.IsEOF())
        return vigs;
    vigs.parlayVig = Value(row, QStringLiteral("ParlayVig"));
    vigs.reverseVig = Value(row, QStringLiteral("ReverseVig"));
    return vigs;
}

QString ReadSeasonBetStyle(const Platform::Connection &connection, qint32 seasonId)
{
    if (seasonId < 1)
        return QString();
    CSeason season;
    season.SetActiveConnection(connection);
    return season.SeasonBetStyle(seasonId);
}

} // namespace Corbalt::Settlement
