#pragma once

#include <QString>

namespace Corbalt::WagerBoard {

// What a custom bet's name tells of its kind, tested on the name in capitals: an if-wager begins
// with "IF"; reverses, round robins, parlays and teasers contain "REVERSE", "ROUND ROBIN",
// "PARLAY" and "TEASER". The one place the wager screens classify a bet type by its name.
class BetTypeName
{
public:
    explicit BetTypeName(const QString &name)
        : m_upper(name.toUpper())
    {
    }

    bool IfWager() const { return m_upper.startsWith(QLatin1String("IF")); }
    bool Reverse() const { return m_upper.contains(QLatin1String("REVERSE")); }
    bool RoundRobin() const { return m_upper.contains(QLatin1String("ROUND ROBIN")); }
    bool Parlay() const { return m_upper.contains(QLatin1String("PARLAY")); }
    bool Teaser() const { return m_upper.contains(QLatin1String("TEASER")); }
    // Reverses, if-wagers, round robins, and parlays at the player's own parlay vig: the stake
    // is shown as the amount staked and a lost wager as what the player owes.
    bool OwedKind(bool ownVigParlay) const
    {
        return Reverse() || IfWager() || RoundRobin() || (Parlay() && ownVigParlay);
    }

private:
    QString m_upper;
};

} // namespace Corbalt::WagerBoard
