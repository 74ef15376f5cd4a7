/*
 * Turns the amount at risk on an ungraded round robin or reverse into display text. Weighed
 * decides whether a wager has such a figure and asks the wager for it; WagerAtRiskText then writes
 * it out as a calculation, and AtRiskFigure gives the total alone. A figure that does not apply
 * gives an empty string, while one that cannot be worked out gives words saying so.
 */
#include "app/wagercommands/picks/AtRiskText.h"

#include "business/datacore/BookNames.h"
#include "business/wagerbook/CWager.h"
#include "common/Conversion.h"
#include "common/CorbaltError.h"

namespace Corbalt::WagerCommands {

namespace {

QString Money(Currency amount)
{
    return amount.Format(QStringLiteral("$###,###0.#0"));
}

} // namespace

QString AtRiskText(const std::optional<PaymentLedger::AtRisk> &risk, bool weighed)
{
    using Kind = PaymentLedger::AtRisk::Kind;
    // The flag separates two reasons for a missing figure: true means it was tried and failed,
    // false that there was nothing to try.
    if (!risk)
        return weighed ? QStringLiteral("cannot be known") : QString();
    switch (risk->kind) {
    case Kind::RoundRobin:
        // Three parlays at 10 with a risk of 30 read as 3 parlays x 10 = 30, in money format.
        return QStringLiteral("%1 %2 x %3 = %4")
            .arg(risk->parlays)
            .arg(risk->parlays == 1 ? QStringLiteral("parlay") : QStringLiteral("parlays"), Money(risk->amount),
                 Money(risk->risk));
    case Kind::Reverse:
        return QStringLiteral("%1 x %2 = %3").arg(Money(risk->amount), Conv::Format(risk->take, QStringLiteral("General Number")),
                                                  Money(risk->risk));
    case Kind::Stake:
        break;
    }
    return QString();
}

namespace {

// The wager's figure when it is a round robin or a reverse not yet graded: nothing else is weighed.
// The inner nullopt: it cannot be known.
std::optional<std::optional<PaymentLedger::AtRisk>> Weighed(CWager &wager)
{
    if (wager.BetType() != BookNames::kRoundRobin && wager.BetType() != BookNames::kReverse)
        return std::nullopt;
    // An empty result counts as pending.
    if (!wager.Result().isEmpty() && wager.Result() != BookNames::kPending)
        return std::nullopt;
    try {
        return wager.AtRisk();
    } catch (const CorbaltError &) {
        // The type is spelled out so that the outer optional holds an empty inner one; a bare
        // std::nullopt would say the wager is not weighed at all.
        return std::optional<PaymentLedger::AtRisk>();
    }
}

} // namespace

QString WagerAtRiskText(CWager &wager)
{
    const auto weighed = Weighed(wager);
    return weighed ? AtRiskText(*weighed, true) : QString();
}

QString AtRiskFigure(CWager &wager)
{
    const auto weighed = Weighed(wager);
    if (!weighed)
        return QString();
    // The outer optional was tested above, so this looks at the inner one.
    if (!*weighed)
        return QStringLiteral("risk unknown");
    return (*weighed)->risk.Format(QStringLiteral("###,###0.#0")) + QStringLiteral(" at risk");
}

} // namespace Corbalt::WagerCommands
