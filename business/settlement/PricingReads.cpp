#include "business/settlement/PricingReads.h"

#include "business/accounts/CManager.h"
#include "business/accounts/CPlayer.h"
#include "business/datacore/CCorbalt.h"
#include "business/datacore/modCorbalt.h"
#include "business/reference/CSeason.h"
#include "common/Conversion.h"
#include "common/CorbaltError.h"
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

// A pricing rule that reads as neither on nor off stays at the book's default, off.
bool RuleOn(const QVariant &value) { return Platform::StoredFlagOn(value, Platform::UnreadableFlag::CountsAsOff); }

QString Value(const Platform::Recordset &rst, const QString &name)
{
    return Variant::TrimmedText(rst.Value(name));
}

// The manager's settings in the order ReadPricingBook takes them, from the row the manager's
// owner reads first, and whether a password carried over in clear is waiting to be hashed.
const QString kManagerSettings = QStringLiteral(
    "SELECT M.ApplyVig, M.ParlayTiesLose, M.TeaserTiesPush, M.IgnoreVigOnParlays, M.NoActionTeaser, "
    "EXISTS (SELECT 1 FROM Manager C WHERE substr(C.PasswordHash, 1, 6) = ?) "
    "FROM Manager M ORDER BY lower(M.Alias) NULLS FIRST, M.ManagerID LIMIT 1");

const QString kReverseSetup = QStringLiteral(
    "SELECT Category, SubCategory, SetupValue FROM ReverseSetup WHERE Category LIKE ? OR Category LIKE ? "
    "ORDER BY ReverseSetupID");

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

    // The reverse setup and the manager's settings are read with a reader of the columns the
    // pricing takes: the owners' full recordsets cost a save more than its statements do. The
    // failures keep the owners' numbers and names.
    try {
        Platform::RowReader reverse;
        reverse.Open(kReverseSetup, connection, QVariantList{QStringLiteral("2-%"), QStringLiteral("3-%")});
        while (reverse.Next())
            book.reverseSetup.append({Variant::TrimmedText(reverse.Value(0)), Variant::TrimmedText(reverse.Value(1)),
                                      Variant::TrimmedText(reverse.Value(2))});
    } catch (const CorbaltError &e) {
        throw CorbaltError(modCorbalt::kReadFailed, QStringLiteral("Get Reverse Odds"), e.Description());
    }

    enum { ApplyVig, ParlayTiesLose, TeaserTiesPush, IgnoreVigOnParlays, NoActionTeaser, Carried };
    const auto takeSettings = [&book](const auto &value) {
        book.ignoreVigOnParlays = RuleOn(value(IgnoreVigOnParlays));
        book.noActionTeaser = RuleOn(value(NoActionTeaser));
        book.parlayTiesLose = RuleOn(value(ParlayTiesLose));
        book.teaserTiesPush = RuleOn(value(TeaserTiesPush));
        book.applyVig = RuleOn(value(ApplyVig));
    };
    bool managerRead = false;
    try {
        // Whether a password carried over in clear waits to be hashed comes with the settings:
        // the manager's owner hashes it before any read, and it seldom has anything to do.
        Platform::RowReader settings;
        settings.Open(kManagerSettings, connection, QVariantList{QStringLiteral("plain$")});
        bool carried = false;
        if (settings.Next()) {
            takeSettings([&settings](int column) { return settings.Value(column); });
            // In doubt the hashing runs: it finds nothing to do rather than leave a password in clear.
            carried = Platform::StoredFlagOn(settings.Value(Carried), Platform::UnreadableFlag::CountsAsOn);
            managerRead = true;
        }
        settings.Close();
        if (carried)
            CManager::HashCarriedPasswords(connection);
    } catch (const CorbaltError &e) {
        throw CorbaltError(modCorbalt::kReadFailed, QStringLiteral("Get Manager"), e.Description());
    }
    // A book without a manager row prices with the row's defaults, as the manager's owner makes them.
    if (!managerRead) {
        CManager manager;
        manager.SetActiveConnection(connection);
        manager.GetManager();
        Platform::Recordset &settings = manager.rstData();
        if (settings.IsOpen() && !settings.IsEOF()) {
            static const QStringList names{QStringLiteral("ApplyVig"), QStringLiteral("ParlayTiesLose"),
                                           QStringLiteral("TeaserTiesPush"), QStringLiteral("IgnoreVigOnParlays"),
                                           QStringLiteral("NoActionTeaser")};
            takeSettings([&settings](int column) { return settings.Value(names[column]); });
        }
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
