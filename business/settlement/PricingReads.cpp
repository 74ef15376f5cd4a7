#include "business/settlement/PricingReads.h"

#include "business/accounts/CManager.h"
#include "business/accounts/CPlayer.h"
#include "business/accounts/CReverse.h"
#include "business/datacore/CCorbalt.h"
#include "business/reference/CSeason.h"
#include "common/Conversion.h"
#include "common/Variant.h"
#include "platform/recordset/Recordset.h"

namespace Corbalt::Settlement {

namespace {

const QString kCustomBets = QStringLiteral(
    "SELECT CB.CustomBetID, CB.Teams, CB.Odds, CB.Points, CB.OUPoints, CB.BetTypeID, BT.BetType, CB.SportID, CB.VigAmt "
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
    Platform::Recordset bets;
    bets.Open(kCustomBets, connection);
    for (bets.MoveFirst(); !bets.IsEOF(); bets.MoveNext()) {
        CustomBetRow row;
        row.customBetId = bets.Value(QStringLiteral("CustomBetID")).toInt();
        row.teams = static_cast<int>(Conv::Val(Value(bets, QStringLiteral("Teams"))));
        row.odds = Value(bets, QStringLiteral("Odds"));
        row.points = Value(bets, QStringLiteral("Points"));
        row.ouPoints = Value(bets, QStringLiteral("OUPoints"));
        row.betTypeId = bets.Value(QStringLiteral("BetTypeID")).toInt();
        row.betType = Value(bets, QStringLiteral("BetType"));
        const QVariant sport = bets.Value(QStringLiteral("SportID"));
        if (sport.isValid() && !sport.isNull())
            row.sportId = sport.toInt();
        row.vigAmt = Value(bets, QStringLiteral("VigAmt"));
        book.customBets.append(row);
    }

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
