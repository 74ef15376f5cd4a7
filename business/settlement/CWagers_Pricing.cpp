/*
 * Turns a wager's row fields and picks into a PricingWager and hands it to the Settlement
 * functions that work out payouts, vigs and result names. The book, the result rows and ids, the
 * player vigs and the season bet styles are read on first use and kept in members, so later calls
 * share one read. Failures take two routes: the payout methods raise them as kPayoutFailed through
 * Guard, while the lookups that return an id, name, style or flag swallow standard exceptions and
 * give zero, an empty value or false.
 */
#include "business/settlement/Pricing.h"
#include "business/datacore/FieldValues.h"
#include "business/settlement/PricingReads.h"
#include "business/settlement/Pricing_p.h"
#include "business/wagerbook/CWager.h"
#include "business/wagerbook/CWagers.h"

#include "common/Conversion.h"
#include "common/CorbaltError.h"
#include "common/MoneyText.h"
#include "common/Variant.h"

#include <exception>
#include <tuple>

namespace Corbalt {

using namespace Settlement;

namespace {

using FieldValues::FieldValue;
using FieldValues::UntrimmedFieldText;

using Settlement::detail::kPayoutSource;

double FieldNumber(const CFields &fields, const char *name)
{
    return Conv::Val(Conv::Trim(UntrimmedFieldText(fields, QString::fromLatin1(name))));
}

// Keeps "no order" apart from order zero: an invalid, null or blank value gives nullopt, while the
// text "0" gives 0. A fraction is cut toward zero by the cast.
std::optional<int> pricedOrderOf(const QVariant &value)
{
    if (!value.isValid() || value.isNull() || Conv::Trim(Variant::Text(value)).isEmpty())
        return std::nullopt;
    return static_cast<int>(Conv::Val(Conv::Trim(Variant::Text(value))));
}

// A null line or buyPoints name means this kind of bet has no such column, and the member keeps
// its default. buyPointsPrice is looked at only when buyPoints is given, so the two names must be
// passed together.
PricedPart PartOf(const CFields &f, const ResultIds &ids, const char *selectedBy, const char *line, const char *price,
                  const char *buyPoints, const char *buyPointsPrice, const char *result, const char *order)
{
    PricedPart part;
    // The id column doubles as the selection flag. A LineTeamID of 12 marks the spread as
    // selected, and an OverUnderID of 0 leaves the total unselected.
    part.selected = FieldNumber(f, selectedBy) != 0;
    if (line)
        part.line = UntrimmedFieldText(f, QString::fromLatin1(line));
    part.price = UntrimmedFieldText(f, QString::fromLatin1(price));
    if (buyPoints) {
        part.buyPoints = UntrimmedFieldText(f, QString::fromLatin1(buyPoints));
        part.buyPointsPrice = UntrimmedFieldText(f, QString::fromLatin1(buyPointsPrice));
    }
    part.result = ids.KindOf(FieldValue(f, QString::fromLatin1(result)));
    part.order = pricedOrderOf(FieldValue(f, QString::fromLatin1(order)));
    return part;
}

// Every failure of pricing, of its reads too, reaches the caller as the pricing layer raises it.
template <typename F>
Currency Guard(F &&routine)
{
    try {
        return routine();
    } catch (const CorbaltError &e) {
        // A failure that already carries the pricing number is rethrown as the same object,
        // keeping its own source. Any other CorbaltError keeps just its description and gets the
        // pricing number and source.
        if (e.Number() == kPayoutFailed)
            throw;
        throw CorbaltError(kPayoutFailed, kPayoutSource, e.Description());
    } catch (const std::exception &e) {
        throw CorbaltError(kPayoutFailed, kPayoutSource, QString::fromUtf8(e.what()));
    }
}

} // namespace

const PricingBook &CWagers::Book()
{
    // A read that throws leaves the member empty, so the next call tries again. The reference
    // returned points into the member and is good only while that value stays in place.
    if (!m_pricingBook)
        m_pricingBook = ReadPricingBook(m_connection);
    return *m_pricingBook;
}

const QList<WagerResultRow> &CWagers::WagerResultRows()
{
    if (!m_resultRows)
        m_resultRows = ReadWagerResultRows(m_connection);
    return *m_resultRows;
}

const ResultIds &CWagers::WagerResultIds()
{
    // Built from WagerResultRows(), so ids and names come from the same single read.
    if (!m_resultIds)
        m_resultIds = ResultIds::From(WagerResultRows());
    return *m_resultIds;
}

// Returns a copy, so a later insert into the cache cannot disturb a caller's pair. Zero is not
// filtered here; the callers test for a missing player first.
QPair<QString, QString> CWagers::PlayerVigsOf(qint32 lPlayerID)
{
    auto vigs = m_playerVigs.constFind(lPlayerID);
    if (vigs == m_playerVigs.constEnd()) {
        const PlayerVigs read = ReadPlayerVigs(m_connection, lPlayerID);
        vigs = m_playerVigs.insert(lPlayerID, {read.parlayVig, read.reverseVig});
    }
    return *vigs;
}

QString CWagers::SeasonBetStyleOf(qint32 lSeasonID)
{
    // Ids below 1 mean no season: the answer is empty, with no read and no cache entry.
    if (lSeasonID < 1)
        return QString();
    auto style = m_seasonBetStyles.constFind(lSeasonID);
    if (style == m_seasonBetStyles.constEnd())
        style = m_seasonBetStyles.insert(lSeasonID, ReadSeasonBetStyle(m_connection, lSeasonID));
    return *style;
}

qint16 CWagers::GetWagerResultID(ResultKind kind, CWager *oWager)
{
    PricingScope scope(*this);
    try {
        const qint16 id = Settlement::GetWagerResultID(static_cast<int>(kind), WagerResultRows());
        // The wager is changed only when an id was found, and a null oWager asks for the id alone.
        // Zero therefore means either no id or a failure.
        if (id != 0 && oWager)
            oWager->SetResult(ResultText(kind));
        return id;
    } catch (const std::exception &) {
        return 0;
    }
}

QVariant CWagers::GetWagerResultName(qint16 iWagerResultID)
{
    PricingScope scope(*this);
    try {
        return Settlement::GetWagerResultName(iWagerResultID, WagerResultRows());
    } catch (const std::exception &) {
        return QVariant();
    }
}

QString CWagers::GetSeasonBetStyle(qint32 lSeasonID)
{
    PricingScope scope(*this);
    try {
        return SeasonBetStyleOf(lSeasonID);
    } catch (const std::exception &) {
        return QString();
    }
}

bool CWagers::GetPlayerVig(qint32 lPlayerID, const QString &sBetType, QString &sVig)
{
    // sVig is left untouched on this early return.
    if (lPlayerID == 0 || sBetType.isEmpty())
        return false;
    PricingScope scope(*this);
    try {
        // Only the player id and the two vigs are filled in, as there is no real wager behind this
        // lookup.
        PricingWager vigs;
        vigs.playerId = lPlayerID;
        std::tie(vigs.playerParlayVig, vigs.playerReverseVig) = PlayerVigsOf(lPlayerID);
        return Settlement::GetPlayerVig(vigs, sBetType, sVig);
    } catch (const std::exception &) {
        return false;
    }
}

bool CWagers::IsNoActionTeaser(CWager &oWager, const QString &sBetType, qint16 iWagerResultID,
                               qint16 iNoActionCount, qint16 iWonOrNoActionCount)
{
    PricingScope scope(*this);
    try {
        // The id is first mapped back to a ResultKind, because the rule works on kinds and not on
        // the ids stored in the table.
        const ResultKind soFar = WagerResultIds().KindOf(QVariant(int(iWagerResultID)));
        return Settlement::IsNoActionTeaser(sBetType, soFar, iNoActionCount, iWonOrNoActionCount,
                                            oWager.Picks().Selected(), Book().noActionTeaser);
    } catch (const std::exception &) {
        return false;
    }
}

// Fills the caches that PricingWagerOf draws on and drops the returned values, so a later pricing
// with the same player and season finds them ready. There is no Guard here, so a failed read
// reaches the caller as it was thrown. Its conditions must follow those in PricingWagerOf, or that
// method will have to read after all.
void CWagers::ReadForPricing(CWager &oWager, qint32 lSeasonID)
{
    WagerResultIds();
    // PricingWagerOf needs the book only to look up a missing bet type. A payout that passes
    // Book() itself still reads it later if nothing has done so.
    if (oWager.BetType().isEmpty())
        Book();
    if (const auto playerId = static_cast<qint32>(FieldNumber(oWager.Fields(), "PlayerID")); playerId != 0)
        PlayerVigsOf(playerId);
    SeasonBetStyleOf(lSeasonID);
}

// Copies everything pricing needs into a plain value, so the Settlement functions work without the
// wager object or the connection. May throw, and so is called inside Guard.
PricingWager CWagers::PricingWagerOf(CWager &oWager, qint32 lSeasonID)
{
    const ResultIds &ids = WagerResultIds();
    const CFields &fields = oWager.Fields();
    PricingWager wager;
    wager.customBetId = static_cast<qint32>(FieldNumber(fields, "CustomBetID"));
    wager.betType = oWager.BetType();
    if (wager.betType.isEmpty()) {
        // A wager read without its custom bet set still has the bet type of its row.
        if (const CustomBetRow *own = Book().FindCustomBet(wager.customBetId))
            wager.betType = own->betType;
    }
    wager.result = ids.KindOf(FieldValue(fields, QStringLiteral("WagerResultID")));
    wager.wagerAmt = StoredMoney(FieldValue(fields, QStringLiteral("WagerAmt")));
    wager.playerId = static_cast<qint32>(FieldNumber(fields, "PlayerID"));
    if (wager.playerId != 0)
        std::tie(wager.playerParlayVig, wager.playerReverseVig) = PlayerVigsOf(wager.playerId);
    wager.seasonId = lSeasonID;
    wager.seasonBetStyle = SeasonBetStyleOf(lSeasonID);

    // The picks as loaded: no query here.
    CPicks &picks = oWager.Picks();
    // The comparison is exact and case-sensitive; any other style counts as not future.
    wager.futurePicks = picks.BetStyle() == QLatin1String("Future");
    for (const auto &pick : picks) {
        const CFields &f = pick->Fields();
        PricedPick priced;
        // A money line has neither a line nor buy points, hence the null names. All three parts
        // are filled for every pick, selected or not, and the selected flag tells them apart.
        priced.moneyLine = PartOf(f, ids, "MoneyLineTeamID", nullptr, "MoneyLine", nullptr, nullptr,
                                  "MoneyLineResultID", "MoneyLineOrder");
        // Set after PartOf, which replaces the whole part and knows nothing of ties.
        priced.moneyLine.tie = FieldNumber(f, "MoneyLineTie") != 0;
        priced.spread = PartOf(f, ids, "LineTeamID", "Line", "LineVigAmt", "LineBuyPoints", "LineBuyPointsPrice",
                               "LineResultID", "LineOrder");
        priced.total = PartOf(f, ids, "OverUnderID", "OUAmt", "OUVigAmt", "OUBuyPoints", "OUBuyPointsPrice",
                              "OUResultID", "OUOrder");
        wager.picks.append(priced);
    }
    return wager;
}

Currency CWagers::ComputePayout(CWager &oWager, qint32 lSeasonID)
{
    PricingScope scope(*this);
    // The test for a custom bet sits inside the guarded routine too, so a failure while reading
    // that field is also raised as kPayoutFailed.
    return Guard([&] {
        // A wager without a custom bet is worth nothing and needs no read.
        if (FieldNumber(oWager.Fields(), "CustomBetID") == 0)
            return Currency();
        const PricingWager wager = PricingWagerOf(oWager, lSeasonID);
        return Settlement::ComputePayout(wager, Book());
    });
}

Currency CWagers::ComputeReversePayout(CWager &oWager, qint16 iTeams, const QString &, const QString &)
{
    PricingScope scope(*this);
    return Guard([&] {
        const PricingWager wager = PricingWagerOf(oWager);
        return Settlement::ComputeReversePayout(wager, iTeams, Book().reverseSetup);
    });
}

Currency CWagers::ComputeIfWagerPayout(CWager &oWager, qint16 iTeams)
{
    PricingScope scope(*this);
    // The book is not passed on here; it is read only if PricingWagerOf has to find the bet type.
    return Guard([&] { return Settlement::ComputeIfWagerPayout(PricingWagerOf(oWager), iTeams); });
}

Currency CWagers::ComputePayoutWithPlayerParlayVig(CWager &oWager)
{
    PricingScope scope(*this);
    return Guard([&] { return Settlement::ComputePayoutWithPlayerParlayVig(PricingWagerOf(oWager)); });
}

Currency CWagers::ComputePointSpreadPayout(CWager &oWager)
{
    PricingScope scope(*this);
    // The two arguments may be evaluated in either order. Both go through the same cached book, so
    // the order does not change the values passed.
    return Guard([&] { return Settlement::ComputePointSpreadPayout(PricingWagerOf(oWager), Book()); });
}

} // namespace Corbalt
