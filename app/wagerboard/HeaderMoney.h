#pragma once

#include "common/Currency.h"

#include <QString>

#include <optional>

// The money of the wager header, kept in Currency from the box to the label.
namespace Corbalt::WagerBoard {

// An amount box as the header reads it: every "$" and "," removed, then the leading number of
// what is left; a text without one is 0. "$1,250.50" is 1250.50 and "abc" is 0. Past the range
// of money it throws CorbaltError 6 "Overflow".
Currency HeaderAmount(const QString &text);

// The three labels under the player box and their colours (red: the player owes or is over his
// credit; blue otherwise; the wager limit keeps its colour).
struct BalanceLabels
{
    QString balance;
    bool balanceRed = false;
    QString wagerLimit;
    QString availCredit;
    bool creditRed = false;
};
// balanceDue: the player's outstanding balance (positive: the book owes him), none when the
// balance query found no row. creditLimit, wagerLimit and balance as the credit check gives them.
BalanceLabels PlayerBalanceLabels(const std::optional<Currency> &balanceDue, Currency creditLimit,
                                  Currency wagerLimit, Currency balance);

} // namespace Corbalt::WagerBoard
