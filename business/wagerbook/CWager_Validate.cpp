/*
 * Decides whether a wager may be written. ValidateWager walks the fields, then has the picks check
 * themselves, and last moves a teaser to its sport's own teaser. For the amount it calls
 * CheckLimits, which sets the figure from AtRisk, and the balance owed, against the player's
 * limits. The custom bet's details and m_result must be set before, as they choose which amount
 * and which rule apply. SaveReads, when given, spares queries the save has made already.
 */
#include "business/wagerbook/CWager.h"

#include "business/accounts/CPlayer.h"
#include "business/accounts/CReverse.h"
#include "business/accounts/CUser.h"
#include "business/datacore/BookNames.h"
#include "business/datacore/FieldValues.h"
#include "business/datacore/modCorbalt.h"
#include "business/wagerbook/KeptSetup.h"
#include "business/wagerbook/PaymentLedger.h"
#include "business/wagerbook/SaveReads.h"
#include "business/reference/CSport.h"
#include "common/CCommon.h"
#include "common/Conversion.h"
#include "common/CorbaltError.h"
#include "common/Currency.h"
#include "common/LineBreak.h"
#include "common/MoneyText.h"
#include "common/Variant.h"
#include "platform/recordset/Command.h"

#include <cmath>
#include <optional>

namespace Corbalt {

namespace {

using FieldValues::KeyOf;
using FieldValues::UntrimmedFieldText;

const QString kMoney = QStringLiteral("$###,###0.#0");
const QString &kLineBreak = kCrLf;
using BookNames::kReverse;
using BookNames::kRoundRobin;
using BookNames::kPlayerLost;

QString Money(Currency amount)
{
    return amount.Format(kMoney);
}

bool IsIfWager(const QString &sBetType)
{
    return sBetType.left(2) == QLatin1String("If");
}

// The player's wager and credit limits (0: none) and, when the credit limit is needed, how much
// he owes the book with his pending wagers counted. Anything that cannot be read is raised.
struct PlayerLimits
{
    Currency creditLimit;
    Currency wagerLimit;
};

// A missing player is raised rather than given empty limits, because a limit of 0 means none and
// would let the wager through.
PlayerLimits ReadLimits(const Platform::Connection &connection, qint32 lPlayerID, SaveReads *reads)
{
    const SaveReads::Player player = SaveReads::ReadPlayer(connection, lPlayerID, reads);
    if (!player.found)
        throw CorbaltError(modCorbalt::kReadFailed, QStringLiteral("Check Player Limits"),
                           QStringLiteral("The player %1 was not found.").arg(lPlayerID));
    return {StoredMoney(player.creditLimit), StoredMoney(player.wagerLimit)};
}

// What the player owes the book with his pending wagers, less `ownPending` (what the wager being
// saved again already adds to them as stored); nullopt when the book owes him, which the credit
// limit does not count. The balance read with his row in this save serves once.
std::optional<Currency> OwedToBook(const Platform::Connection &connection, qint32 lPlayerID, SaveReads *reads,
                                   Currency ownPending)
{
    QVariant recipient, due;
    if (const auto taken = reads ? reads->TakeBalance(lPlayerID) : std::nullopt) {
        recipient = taken->recipient;
        due = taken->due;
    } else {
        CPlayer player;
        player.SetActiveConnection(connection);
        player.GetPlayerBalanceIncludingPending(lPlayerID);
        Platform::Recordset &row = player.rstData();
        if (row.IsEOF())
            throw CorbaltError(modCorbalt::kReadFailed, QStringLiteral("Check Player Limits"),
                               QStringLiteral("The balance of the player %1 was not found.").arg(lPlayerID));
        recipient = row.Value(QStringLiteral("Recipient"));
        due = row.Value(QStringLiteral("Balance Due"));
    }
    // With nothing to take off, the recipient says who owes whom, and the sign of the amount does
    // not matter.
    if (ownPending.IsZero()) {
        if (Variant::TrimmedText(recipient) != QLatin1String("To Manager"))
            return std::nullopt;
        return StoredMoney(due).Abs();
    }
    // The view's rule: a balance of 0 or below is owed to the manager.
    const Currency without = StoredMoney(due) + ownPending;
    // Pending wagers lower the balance, so adding ownPending takes this wager's stored part out
    // again. A balance of -150 with 50 of its own gives -100: he owes 100. A balance of -30 gives
    // 20, which the book owes him, so nothing counts against his credit.
    if (without > Currency())
        return std::nullopt;
    return without.Abs();
}

// The opening of a refusal for a wager that risks more than its amount, and its credit-limit line.
QString RiskOpening(Currency amount, Currency risk)
{
    return QStringLiteral("A wager amount of ") + Money(amount) + QStringLiteral(" means the player will be risking ")
        + Money(risk) + QStringLiteral(".") + kLineBreak;
}

QString OverCreditLimit(Currency creditLimit, Currency owed)
{
    return QStringLiteral("     This will cause the player to exceed their credit limit of ") + Money(creditLimit)
        + QStringLiteral(".") + kLineBreak + QStringLiteral("     The player's current balance is ") + Money(owed)
        + QStringLiteral(".");
}

QString Unreadable(const CorbaltError &e)
{
    return QStringLiteral("The player's limits could not be checked: %1").arg(e.Description());
}

} // namespace

// A refusal does not end the loop, so one pass can report several problems, and the picks are
// checked even when a field failed. A CorbaltError from ValidWagerAmount or ValidatePicks leaves
// this method; one met in CheckLimits or MatchTeaserToSport becomes a refusal.
bool CWager::ValidateWager(bool bIgnoreLimits, bool bVerifyLines, bool bIgnoreInactive, bool bPreventInProgressGames,
                           SaveReads *reads)
{
    ClearErrors();
    CUser user;
    user.SetActiveConnection(m_connection);
    bool valid = true;
    // AddError drops a blank message, but valid still turns false, so a refusal without a text
    // counts.
    const auto refuse = [&](const QString &sMessage) {
        AddError(sMessage);
        valid = false;
    };
    qint32 customBetID = 0;
    for (const auto &field : m_fields) {
        const QString &name = field->Name();
        if (QStringLiteral("WagerID*").contains(name, Qt::CaseInsensitive))
            continue;
        const double number = Conv::Val(Variant::Text(field->Value()));
        if (name.compare(QLatin1String("PlayerID"), Qt::CaseInsensitive) == 0) {
            // A missing player gets this one message and is not compared with the login as well.
            if (number <= 0) {
                refuse(QStringLiteral("Player Alias is invalid or missing."));
            } else if (!user.UserMatchesPlayer(KeyOf(number), KeyOf(Conv::Val(Variant::Text(field->OriginalValue()))),
                                               reads && reads->kept ? &reads->kept->tiedLogins : nullptr)) {
                refuse(QStringLiteral("You can only manage players whose alias matches your login ID (%1)")
                           .arg(Variant::Text(CCommon().GetUser())));
            }
        } else if (name.compare(QLatin1String("CustomBetID"), Qt::CaseInsensitive) == 0) {
            customBetID = KeyOf(number);
            if (number == 0)
                refuse(BetTypeRequired());
        } else if (name.compare(QLatin1String("WagerAmt"), Qt::CaseInsensitive) == 0) {
            const Currency amount = StoredMoney(Variant::Text(field->Value()));
            if (amount.IsZero())
                refuse(QStringLiteral("Wager amount cannot be zero."));
            else if (amount < Currency())
                refuse(QStringLiteral("Wager amount cannot be negative."));
            // Ignoring the limits also passes over the list of allowed amounts; the two refusals
            // above still stand.
            if (bIgnoreLimits)
                continue;
            QString sMsg;
            if (!CheckLimits(sMsg, reads))
                refuse(sMsg);
            if ((IsIfWager(m_betType) || m_betType == kReverse) && !m_wagerAmts.isEmpty()) {
                sMsg.clear();
                // A lost wager is compared at the amount first placed, since WagerAmt may by then
                // hold the loss. Otherwise a zero or negative amount has its message already and
                // is not looked up in the list.
                if (m_result == kPlayerLost) {
                    if (!ValidWagerAmount(UntrimmedFieldText(m_fields, QStringLiteral("OrigWagerAmt")), sMsg))
                        refuse(sMsg);
                } else if (amount > Currency()
                           && !ValidWagerAmount(UntrimmedFieldText(m_fields, QStringLiteral("WagerAmt")), sMsg)) {
                    refuse(sMsg);
                }
            }
        }
    }

    const qint16 period = static_cast<qint16>(Conv::Val(UntrimmedFieldText(m_fields, QStringLiteral("Period"))));
    // Must come before ValidatePicks, which finds the bet type and the teams by this key.
    m_picks->SetCustomBetID(customBetID);
    if (!m_picks->ValidatePicks(bVerifyLines, bIgnoreInactive, bPreventInProgressGames, period, reads))
        valid = false;

    // Only a wager that passed everything so far is matched, because the match can change its
    // custom bet.
    if (m_betType == QLatin1String("Teaser") && valid) {
        QString sMsg;
        // A failed search gives no message of its own, yet the wager is not valid.
        if (!MatchTeaserToSport(sMsg, reads))
            refuse(sMsg);
    }
    return valid;
}

// With no amount field, no positive amount or no player there is nothing to weigh, and the answer
// is true. The wager limit is tested before the credit limit, and the first one exceeded gives the
// only message.
bool CWager::CheckLimits(QString &sMsg, SaveReads *reads)
{
    const CField *amountField = m_fields.Item(QStringLiteral("WagerAmt"));
    if (!amountField)
        return true;
    const bool weighed = m_betType == kRoundRobin || m_betType == kReverse;
    // A lost round robin or reverse stores its loss as its amount; it is checked at the amount
    // first placed (OrigWagerAmt), whatever that is.
    const bool lost = weighed && m_result == kPlayerLost;
    // ValidateWager refuses zero and negative amounts itself, so they get no limit message on top.
    // A lost round robin or reverse goes on, since its WagerAmt is not the figure weighed.
    if (!lost && StoredMoney(Variant::Text(amountField->Value())) <= Currency())
        return true;
    // No player chosen (0, or -1 from an empty list) is the player check's message, not a second one here.
    const qint32 playerID = KeyOf(Conv::Val(UntrimmedFieldText(m_fields, QStringLiteral("PlayerID"))));
    if (playerID <= 0)
        return true;
    try {
        const PlayerLimits limits = ReadLimits(m_connection, playerID, reads);
        // Worked out before the limits are compared, so a reverse or round robin whose risk cannot
        // be known is refused even for a player without limits.
        const std::optional<PaymentLedger::AtRisk> weight = AtRisk(reads);
        if (!weight) {
            sMsg = m_betType == kReverse
                ? QStringLiteral("The reverse setup has no risk for a %1-team reverse; the wager cannot be checked "
                                 "against the player's limits.")
                      .arg(m_teams)
                : QStringLiteral("The round robin has too many parlays to be checked against the player's credit "
                                 "limit.");
            return false;
        }
        // With a wager limit of 100, a round robin of 3 parlays at 50 passes on its amount of 50,
        // but puts 150 against the credit limit. A reverse of 60 with a Take of 2 risks 120 and is
        // refused.
        const Currency amount = weight->amount;
        const Currency risk = weight->risk;
        const bool reverse = weight->kind == PaymentLedger::AtRisk::Kind::Reverse;
        // A round robin's wager limit stays on the amount of one parlay; a reverse's is on its risk.
        if (limits.wagerLimit > Currency() && (reverse ? risk : amount) > limits.wagerLimit) {
            sMsg = reverse ? RiskOpening(amount, risk)
                    + QStringLiteral("     This will cause the player to exceed their wager limit of ")
                    + Money(limits.wagerLimit) + QStringLiteral(".")
                           : QStringLiteral("Amount wagered exceeds the player's wager limit of ")
                    + Money(limits.wagerLimit);
            return false;
        }
        // Without a credit limit the balance is not needed, so its query is spared.
        if (limits.creditLimit <= Currency())
            return true;
        const std::optional<Currency> owed = OwedToBook(m_connection, playerID, reads, StoredPendingFigure(playerID));
        // Reaching the limit exactly is allowed: a player who owes 400 and risks 100 passes at a
        // limit of 500, but not if he risks 101.
        if (!owed || *owed + risk <= limits.creditLimit)
            return true;
        if (weight->kind == PaymentLedger::AtRisk::Kind::Stake)
            sMsg = QStringLiteral("This wager will cause the player to exceed their credit limit of ")
                + Money(limits.creditLimit) + QStringLiteral(".") + kLineBreak + QStringLiteral("     Current balance is ")
                + Money(*owed);
        else
            sMsg = RiskOpening(amount, risk) + OverCreditLimit(limits.creditLimit, *owed);
        return false;
    } catch (const CorbaltError &e) {
        // A failed read of the limits, the reverse setup, the balance or the stored figure ends
        // here as a refusal, so ValidateWager can go on to the picks.
        sMsg = Unreadable(e);
        return false;
    }
}

// For a lost round robin or reverse the weight starts from the amount first placed: a reverse
// placed at 50 and stored with a loss of 100 is weighed from 50, not 100.
std::optional<PaymentLedger::AtRisk> CWager::AtRisk(SaveReads *reads)
{
    const bool weighed = m_betType == kRoundRobin || m_betType == kReverse;
    const QString amountText = UntrimmedFieldText(
        m_fields, weighed && m_result == kPlayerLost ? QStringLiteral("OrigWagerAmt") : QStringLiteral("WagerAmt"));
    const Currency amount = StoredMoney(amountText);
    // The parlays come from the parts picked and m_perParlay, so the picks must be in place and
    // the custom bet read before this is called.
    if (m_betType == kRoundRobin)
        return PaymentLedger::RoundRobinRisk(amount, SelectedParts(), m_perParlay);
    if (m_betType == kReverse)
        return PaymentLedger::ReverseRisk(amount, ReverseTake(reads));
    return PaymentLedger::AtRisk{PaymentLedger::AtRisk::Kind::Stake, amount, 0, 0, amount};
}

// One pick can add up to three, one for each key that is not 0: a pick with a line team and an
// over/under counts as 2.
int CWager::SelectedParts() const
{
    int parts = 0;
    for (const auto &pick : *m_picks) {
        for (const QString &team : {QStringLiteral("MoneyLineTeamID"), QStringLiteral("LineTeamID"),
                                    QStringLiteral("OverUnderID")}) {
            if (pick->Number(team) != 0)
                ++parts;
        }
    }
    return parts;
}

std::optional<double> CWager::ReverseTake(SaveReads *reads)
{
    // The first Take row at or after the row of the all-lost pair ("2-002", "3-003"), in key order.
    QList<SaveReads::ReverseRow> setup;
    // The search below depends on the order of these rows, so they are kept in the order in which
    // they were read.
    if (reads && reads->setup) {
        setup = reads->setup->reverseSetup;
    } else {
        CReverse reverse;
        reverse.SetActiveConnection(m_connection);
        reverse.GetReverseOdds();
        Platform::Recordset &rows = reverse.rstData();
        for (; !rows.IsEOF(); rows.MoveNext())
            setup.append({Variant::TrimmedText(rows.Value(QStringLiteral("Category"))),
                          Variant::TrimmedText(rows.Value(QStringLiteral("SubCategory"))),
                          Variant::TrimmedText(rows.Value(QStringLiteral("SetupValue")))});
    }
    const QString teams = QString::number(m_teams);
    const QString category = teams + QStringLiteral("-00") + teams;
    bool atCategory = false;
    for (const SaveReads::ReverseRow &row : setup) {
        // Once the pair's row is met the flag stays set, and that row may itself be the Take row.
        // A Take row ahead of it belongs to another category and is passed over.
        if (!atCategory)
            atCategory = row.category == category;
        if (atCategory && row.subCategory == QLatin1String("Take"))
            return PaymentLedger::ReverseTake(row.setupValue);
    }
    return std::nullopt;
}

Currency CWager::StoredPendingFigure(qint32 lPlayerID) const
{
    // A new wager has no stored row, so the balance holds nothing of it to take off.
    if (m_state != 1)
        return Currency();
    const qint32 key = KeyOf(Conv::Val(UntrimmedFieldText(m_fields, QStringLiteral("WagerID"))));
    if (key <= 0)
        return Currency();
    // What the stored row adds to the player's pending figure, as the balance views count it; a
    // row stored for another player, or settled, adds nothing to this one's pending figure.
    const QVariant figure = Platform::Command(m_connection).ExecuteScalar(
        QStringLiteral("SELECT AtRisk - COALESCE(AmtPaid, 0) FROM vWagerAtRisk "
                       "WHERE WagerID = ? AND PlayerID = ? AND WagerResultID = 1"),
        QVariantList{key, lPlayerID}, QStringLiteral("Check Player Limits"));
    // A row with 200 at risk and 50 paid gives 150. No row gives zero, and OwedToBook then uses
    // the balance as it was read.
    return figure.isValid() && !figure.isNull() ? StoredMoney(figure) : Currency();
}

// A text that is no number is raised as an error, while a number outside the list returns false
// with the accepted amounts in sMsg.
bool CWager::ValidWagerAmount(const QString &sAmount, QString &sMsg)
{
    // An amount that is no number (an empty original amount) cannot be one of the list.
    const QString trimmed = sAmount.trimmed();
    if (!Conv::IsNumeric(trimmed))
        throw CorbaltError(modCorbalt::kReadFailed, QStringLiteral("Validate Wager"),
                           QStringLiteral("The wager amount \"%1\" is not a number.").arg(trimmed));
    CReverse reverse;
    if (reverse.ValidateWagerAmt(StoredMoney(trimmed).ToDouble(), m_wagerAmts))
        return true;
    sMsg = QStringLiteral("Invalid wager amount. Acceptable amounts are: ") + m_wagerAmts;
    return false;
}

// Swaps the teaser for the one of the same description under the picks' sport, and also returns
// true when no swap is needed. The message is set when no such teaser is found; a failed read
// returns false without one.
bool CWager::MatchTeaserToSport(QString &sMsg, const SaveReads *reads)
{
    sMsg.clear();
    try {
        QString sport;
        // The first pick with a line team or an over/under gives the sport. One is enough, because
        // ValidatePicks has already refused picks from different sport groups.
        for (const auto &pick : *m_picks) {
            if (pick->Number(QStringLiteral("LineTeamID")) == 0 && pick->Number(QStringLiteral("OverUnderID")) == 0)
                continue;
            const qint32 season = KeyOf(pick->Number(QStringLiteral("SeasonID")));
            if (reads) {
                sport = reads->SportOfSeason(m_connection, season);
            } else {
                CSport sports;
                sports.SetActiveConnection(m_connection);
                qint32 sportID = 0;
                sport = sports.GetSportBySeasonID(season, sportID);
            }
            break;
        }
        // For these two sports the chosen teaser is kept without a search.
        if (sport == QLatin1String("NBA Basketball") || sport == QLatin1String("NFL Football"))
            return true;
        // The teaser of the same description defined for the picks' sport.
        const QVariant found = Platform::Command(m_connection).ExecuteScalar(
            QStringLiteral("SELECT CB1.CustomBetID FROM CustomBet CB1 "
                           "INNER JOIN Sport Spt ON Spt.SportID = CB1.SportID "
                           "WHERE lower(trim(CB1.Description)) = "
                           "(SELECT lower(trim(CB3.Description)) FROM CustomBet CB3 WHERE CB3.CustomBetID = ?) "
                           "AND lower(trim(Spt.Sport)) = lower(trim(?)) ORDER BY CB1.CustomBetID LIMIT 1"),
            QVariantList{m_customBetID, sport}, QStringLiteral("Match Teaser To Sport"));
        // Where several teasers match, the query gives the lowest CustomBetID.
        if (!found.isValid() || found.isNull()) {
            sMsg = m_betType + QStringLiteral(" odds have not been set for this sport.") + kLineBreak
                + QStringLiteral("     Please define the odds on the Custom Wager screen.");
            return false;
        }
        const qint32 key = KeyOf(Conv::Val(Variant::Text(found)));
        // This reads type, amounts and teams again for the new key. The picks get the same key, so
        // that wager and picks stay on one bet.
        SetCustomBetID(key);
        m_picks->SetCustomBetID(key);
        if (CField *field = m_fields.Item(QStringLiteral("CustomBetID"))) {
            // Value and original value are set alike, so DataChanged does not take this move for
            // an edit.
            field->SetValue(QString::number(key));
            field->SetOriginalValue(key);
        }
        return true;
    } catch (const CorbaltError &) {
        return false;
    }
}

} // namespace Corbalt
