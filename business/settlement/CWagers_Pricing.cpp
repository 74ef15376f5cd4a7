#include "business/settlement/Pricing.h"
#include "business/settlement/PricingReads.h"
#include "business/wagerbook/CWager.h"
#include "business/wagerbook/CWagers.h"

#include "common/Conversion.h"
#include "common/CorbaltError.h"
#include "common/Variant.h"

#include <exception>

namespace Corbalt {

using namespace Settlement;

namespace {

const QString kSource = QStringLiteral("Compute Payout");

QVariant FieldValue(const CFields &fields, const QString &name)
{
    const CField *field = fields.Item(name);
    return field ? field->Value() : QVariant();
}

QString FieldText(const CFields &fields, const char *name)
{
    return Variant::Text(FieldValue(fields, QString::fromLatin1(name)));
}

double FieldNumber(const CFields &fields, const char *name)
{
    return Conv::Val(Conv::Trim(FieldText(fields, name)));
}

Currency MoneyOf(const QVariant &value)
{
    if (value.typeId() == qMetaTypeId<Currency>())
        return value.value<Currency>();
    if (!value.isValid() || value.isNull())
        return Currency();
    const QString text = Conv::Trim(Variant::Text(value));
    if (text.isEmpty())
        return Currency();
    if (const auto exact = Currency::FromText(text))
        return *exact;
    return Currency::FromDouble(Conv::Val(text));
}

std::optional<int> OrderOf(const QVariant &value)
{
    if (!value.isValid() || value.isNull() || Conv::Trim(Variant::Text(value)).isEmpty())
        return std::nullopt;
    return static_cast<int>(Conv::Val(Conv::Trim(Variant::Text(value))));
}

PricedPart PartOf(const CFields &f, const ResultIds &ids, const char *selectedBy, const char *line, const char *price,
                  const char *buyPoints, const char *buyPointsPrice, const char *result, const char *order)
{
    PricedPart part;
    part.selected = FieldNumber(f, selectedBy) != 0;
    if (line)
        part.line = FieldText(f, line);
    part.price = FieldText(f, price);
    if (buyPoints) {
        part.buyPoints = FieldText(f, buyPoints);
        part.buyPointsPrice = FieldText(f, buyPointsPrice);
    }
    part.result = ids.KindOf(FieldValue(f, QString::fromLatin1(result)));
    part.order = OrderOf(FieldValue(f, QString::fromLatin1(order)));
    return part;
}

// Every failure of pricing, of its reads too, reaches the caller as the pricing layer raises it.
template <typename F>
Currency Guard(F &&routine)
{
    try {
        return routine();
    } catch (const CorbaltError &e) {
        if (e.Number() == kPayoutFailed)
            throw;
        throw CorbaltError(kPayoutFailed, kSource, e.Description());
    } catch (const std::exception &e) {
        throw CorbaltError(kPayoutFailed, kSource, QString::fromUtf8(e.what()));
    }
}

} // namespace

const PricingBook &CWagers::Book()
{
    if (!m_pricingBook)
        m_pricingBook = ReadPricingBook(m_connection);
    return *m_pricingBook;
}

const ResultIds &CWagers::WagerResultIds()
{
    if (!m_resultIds)
        m_resultIds = ReadResultIds(m_connection);
    return *m_resultIds;
}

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
    wager.wagerAmt = MoneyOf(FieldValue(fields, QStringLiteral("WagerAmt")));
    wager.playerId = static_cast<qint32>(FieldNumber(fields, "PlayerID"));
    if (wager.playerId != 0) {
        auto vigs = m_playerVigs.constFind(wager.playerId);
        if (vigs == m_playerVigs.constEnd()) {
            const PlayerVigs read = ReadPlayerVigs(m_connection, wager.playerId);
            vigs = m_playerVigs.insert(wager.playerId, {read.parlayVig, read.reverseVig});
        }
        wager.playerParlayVig = vigs->first;
        wager.playerReverseVig = vigs->second;
    }
    wager.seasonId = lSeasonID;
    if (lSeasonID > 0) {
        auto style = m_seasonBetStyles.constFind(lSeasonID);
        if (style == m_seasonBetStyles.constEnd())
            style = m_seasonBetStyles.insert(lSeasonID, ReadSeasonBetStyle(m_connection, lSeasonID));
        wager.seasonBetStyle = *style;
    }

    // The picks as loaded: no query here.
    CPicks &picks = oWager.Picks();
    wager.futurePicks = picks.BetStyle() == QLatin1String("Future");
    for (const auto &pick : picks) {
        const CFields &f = pick->Fields();
        PricedPick priced;
        priced.moneyLine = PartOf(f, ids, "MoneyLineTeamID", nullptr, "MoneyLine", nullptr, nullptr,
                                  "MoneyLineResultID", "MoneyLineOrder");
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
    return Guard([&] {
        const PricingWager wager = PricingWagerOf(oWager);
        return Settlement::ComputeReversePayout(wager, iTeams, Book().reverseSetup);
    });
}

Currency CWagers::ComputeIfWagerPayout(CWager &oWager, qint16 iTeams)
{
    return Guard([&] { return Settlement::ComputeIfWagerPayout(PricingWagerOf(oWager), iTeams); });
}

Currency CWagers::ComputePayoutWithPlayerParlayVig(CWager &oWager)
{
    return Guard([&] { return Settlement::ComputePayoutWithPlayerParlayVig(PricingWagerOf(oWager)); });
}

Currency CWagers::ComputePointSpreadPayout(CWager &oWager)
{
    return Guard([&] { return Settlement::ComputePointSpreadPayout(PricingWagerOf(oWager), Book()); });
}

} // namespace Corbalt
