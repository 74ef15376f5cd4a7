#pragma once

#include "platform/pickcontrols/PickRows.h"

#include <QString>

namespace Corbalt::WagerBoard {

// What an amount pays on one part of a lines row, as the multiple straight wagers take each part
// for a straight wager of its own: the chosen side alone at its own odds (its vig, or the
// standard vig where the row has none; bought points as the row holds them), formatted
// "###,###0.#0". Empty while no side of the part is chosen, for an "OFF" line and for an amount
// or price that does not price.
QString RowPartPayout(const Platform::ILinesPickRow &row, Platform::PickPart part, const QString &amount,
                      const QString &standardVig);

} // namespace Corbalt::WagerBoard
