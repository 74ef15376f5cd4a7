#pragma once

#include <QString>

namespace Corbalt::WagerBoard {

// What a custom bet's bet type ("Parlay", "If Win Wager", ...) tells of its kind. A custom bet's
// description is the manager's own text ("2 team if win", "Arena 2 team parlay"), so the kind is
// read from the bet type it was made with, never from its name. The one place the wager screens
// classify a custom bet.
class BetTypeName
{
public:
    explicit BetTypeName(const QString &betType)
        : m_type(betType.trimmed())
    {
    }

    bool IfWager() const { return IfWin() || is("If Action Wager"); }
    bool IfWin() const { return is("If Win Wager"); }
    bool Reverse() const { return is("Reverse"); }
    bool RoundRobin() const { return is("Round Robin"); }
    bool Parlay() const { return is("Parlay"); }
    bool Teaser() const { return is("Teaser"); }
    // Reverses, if-wagers, round robins, and parlays at the player's own parlay vig: the stake
    // is shown as the amount staked and a lost wager as what the player owes.
    bool OwedKind(bool ownVigParlay) const
    {
        return Reverse() || IfWager() || RoundRobin() || (Parlay() && ownVigParlay);
    }

private:
    bool is(const char *type) const { return m_type.compare(QLatin1String(type), Qt::CaseInsensitive) == 0; }

    QString m_type;
};

} // namespace Corbalt::WagerBoard
