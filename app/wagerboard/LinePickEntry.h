#pragma once

#include "app/wagerboard/WagerPicks.h"
#include "platform/pickcontrols/PickRows.h"

// What a click, an amount or an order number on a lines board row writes into the row's pick,
// apart from the widgets and the records: the handlers of the screen hand each write to a setter.
namespace Corbalt::WagerBoard {

// The seven cells of a row that take a pick.
enum class LineCell { AwayMoney, HomeMoney, TieMoney, Away, Home, Over, Under };

// The fields a click on `cell` writes, as the row shows the cell after the click: the cell's
// team (or over/under entry), line and vig when it is selected; none, and empty texts, when it is
// not, and then in multiple straight wagers mode the part's own amount and payout go too. A tie
// stands on the home team with MoneyLineTie 1; every other money line pick has MoneyLineTie Null.
void WriteSelection(const Platform::ILinesPickRow &row, LineCell cell, bool multipleStraight, const SetField &set);

// The part's amount and payout as the row shows them; the amount without thousands separators,
// so the payout arithmetic reads all of it ("1,250" would read as 1).
void WriteAmount(const Platform::ILinesPickRow &row, Platform::PickPart part, const SetField &set);

// The part's order number; 0 (none) is Null.
void WriteOrder(const Platform::ILinesPickRow &row, Platform::PickPart part, const SetField &set);

// The part a cell belongs to.
Platform::PickPart PartOf(LineCell cell);

} // namespace Corbalt::WagerBoard
