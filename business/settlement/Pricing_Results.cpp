/*
 * Translates between stored result identifiers and result kinds, and answers the small questions
 * the pricing asks of a wager: its bet style, the player's own vig, and how many parts are
 * selected or No Action. The identifiers are looked up by name once into a ResultIds, which then
 * maps both ways without the rows. An identifier of 0 stands for a name that was not found.
 */
#include "business/settlement/Pricing_p.h"

#include "common/Conversion.h"
#include "common/RuntimeErrors.h"

namespace Corbalt::Settlement {

namespace detail {

void FailPayout()
{
    throw CorbaltError(kPayoutFailed, kPayoutSource, PayoutFailedMessage());
}

bool IsNoAction(const PricedPart &part) { return part.result == ResultKind::NoAction; }

// The search runs from the type into the pattern: "Parlay" and "PARLAY" are found in it, while a
// longer text such as "Parlay Card" is not.
bool BetTypeIsParlay(const QString &betType)
{
    // Trimmed of spaces only; compared without a lower-cased copy, as every wager's price asks.
    QStringView type(betType);
    while (type.startsWith(u' '))
        type = type.mid(1);
    while (type.endsWith(u' '))
        type.chop(1);
    return QLatin1String("parlay*").contains(type, Qt::CaseInsensitive);
}

} // namespace detail

QString PayoutFailedMessage() { return QStringLiteral("Payout could not be computed for this wager."); }

QString ResultText(ResultKind kind)
{
    switch (kind) {
    case ResultKind::Pending:
        return QStringLiteral("Pending");
    case ResultKind::Won:
        return QStringLiteral("Player Won");
    case ResultKind::Lost:
        return QStringLiteral("Player Lost");
    case ResultKind::NoAction:
        return QStringLiteral("No Action");
    default:
        return QString();
    }
}

// The names are compared with their case, and the first matching row wins. A kind outside 1 to 4
// looks for an empty name, so it yields 0 unless a row's name is blank.
qint16 GetWagerResultID(int kind, const QList<WagerResultRow> &rows)
{
    const QString text = kind >= 1 && kind <= 4 ? ResultText(static_cast<ResultKind>(kind)) : QString();
    for (const WagerResultRow &row : rows) {
        if (Conv::Trim(row.result) == text)
            return static_cast<qint16>(row.wagerResultId);
    }
    return 0;
}

// An invalid QVariant tells an unknown identifier from a row whose name is blank.
QVariant GetWagerResultName(qint16 wagerResultId, const QList<WagerResultRow> &rows)
{
    for (const WagerResultRow &row : rows) {
        if (row.wagerResultId == wagerResultId)
            return Conv::Trim(row.result);
    }
    return QVariant();
}

ResultIds ResultIds::From(const QList<WagerResultRow> &rows)
{
    ResultIds ids;
    ids.won = GetWagerResultID(static_cast<int>(ResultKind::Won), rows);
    ids.lost = GetWagerResultID(static_cast<int>(ResultKind::Lost), rows);
    ids.noAction = GetWagerResultID(static_cast<int>(ResultKind::NoAction), rows);
    ids.pending = GetWagerResultID(static_cast<int>(ResultKind::Pending), rows);
    return ids;
}

// Null and blank come out as Ungraded, which RequireResult refuses, while a stored identifier that
// matches none of the four comes out as Other and passes it.
ResultKind ResultIds::KindOf(const QVariant &wagerResultId) const
{
    if (!wagerResultId.isValid() || wagerResultId.isNull())
        return ResultKind::Ungraded;
    double id = 0;
    // The stored key as read: a whole number needs no trip through its text.
    if (wagerResultId.typeId() == QMetaType::Int || wagerResultId.typeId() == QMetaType::LongLong) {
        id = static_cast<double>(wagerResultId.toLongLong());
    } else {
        const QString text = Conv::Trim(wagerResultId.toString());
        if (text.isEmpty())
            return ResultKind::Ungraded;
        // Kept as a double, so that a text such as "2.5" equals no identifier instead of being cut
        // to 2.
        id = Conv::Val(text);
    }
    // An identifier not looked up (0) matches nothing.
    const auto is = [id](qint16 known) { return known != 0 && id == known; };
    if (is(won))
        return ResultKind::Won;
    if (is(lost))
        return ResultKind::Lost;
    if (is(noAction))
        return ResultKind::NoAction;
    if (is(pending))
        return ResultKind::Pending;
    return ResultKind::Other;
}

qint16 ResultIds::IdOf(ResultKind kind) const
{
    switch (kind) {
    case ResultKind::Won:
        return won;
    case ResultKind::Lost:
        return lost;
    case ResultKind::NoAction:
        return noAction;
    case ResultKind::Pending:
        return pending;
    default:
        return 0;
    }
}

// The pointer leads into customBets itself, so it holds only as long as that list is not changed.
const CustomBetRow *PricingBook::FindCustomBet(qint32 customBetId) const
{
    for (const CustomBetRow &row : customBets) {
        if (row.customBetId == customBetId)
            return &row;
    }
    return nullptr;
}

QString PayoutBetStyle(qint32 seasonId, const QString &seasonBetStyle)
{
    // Parlay card, today's games, multiple straight wagers and teaser card.
    if (seasonId >= -99 && seasonId <= -96)
        return QStringLiteral("Point Spread & Money Line");
    // Reached by 0 and by the negative seasons outside -99 to -96, which have no style of their
    // own.
    if (seasonId <= 0)
        return QString();
    return Conv::Trim(seasonBetStyle);
}

// sVig is written only when true is returned; on false the caller's text stays as it was. A type
// that is part of neither word, such as "If Win Wager", has no player vig.
bool GetPlayerVig(const PricingWager &wager, const QString &betType, QString &sVig)
{
    if (wager.playerId == 0 || betType.isEmpty())
        return false;
    const QString type = Conv::Trim(betType).toLower();
    QString vig;
    if (Conv::InStr(QStringLiteral("parlay"), type) > 0)
        vig = wager.playerParlayVig;
    else if (Conv::InStr(QStringLiteral("reverse"), type) > 0)
        vig = wager.playerReverseVig;
    vig = Conv::Trim(vig);
    if (vig.isEmpty())
        return false;
    sVig = vig;
    return true;
}

// What a lost parlay costs at the player's own vig, as a negative amount: -120 on a stake of 100
// gives -120. Zero means that no such vig applies, and a vig that cannot be read ends as zero too
// instead of raising.
Currency ComputePayoutWithPlayerParlayVig(const PricingWager &wager)
{
    try {
        if (wager.playerId == 0)
            return Currency();
        QString vig;
        GetPlayerVig(wager, QStringLiteral("Parlay"), vig);
        if (vig.toUpper() == QLatin1String("EVEN") || vig == QLatin1String("1/1") || vig.isEmpty())
            return Currency();
        // -110 and +110 alike cost 110 on 100.
        const Exact v = Exact::Number(vig);
        const Exact amount = -(v.Abs() / Exact::FromInteger(100)) * Exact::FromCurrency(wager.wagerAmt);
        return amount.ToCurrency(4);
    } catch (const CorbaltError &) {
        return Currency();
    }
}

// For future picks only the spread part counts; for the others a pick adds up to three.
int SelectedParts(const PricingWager &wager)
{
    int count = 0;
    for (const PricedPick &pick : wager.picks) {
        if (wager.futurePicks) {
            count += pick.spread.selected ? 1 : 0;
            continue;
        }
        count += (pick.moneyLine.selected ? 1 : 0) + (pick.spread.selected ? 1 : 0) + (pick.total.selected ? 1 : 0);
    }
    return count;
}

// Counts over the same parts as SelectedParts, so that the two figures can be compared.
int NoActionCount(const PricingWager &wager)
{
    int count = 0;
    for (const PricedPick &pick : wager.picks) {
        if (wager.futurePicks) {
            count += detail::IsNoAction(pick.spread) ? 1 : 0;
            continue;
        }
        count += (detail::IsNoAction(pick.moneyLine) ? 1 : 0) + (detail::IsNoAction(pick.spread) ? 1 : 0)
            + (detail::IsNoAction(pick.total) ? 1 : 0);
    }
    return count;
}

// With two parts won and one No Action of three selected, the counts are 1 and 3 against 3, and
// the teaser is No Action. A teaser with every part won has a No Action count of 0 and is not.
bool IsNoActionTeaser(const QString &betType, ResultKind resultSoFar, int noActionCount, int wonOrNoActionCount,
                      int selectedParts, bool noActionTeaserSetting)
{
    if (betType != QLatin1String("Teaser") || resultSoFar == ResultKind::Lost || !noActionTeaserSetting)
        return false;
    return noActionCount >= 1 && wonOrNoActionCount == selectedParts;
}

} // namespace Corbalt::Settlement
