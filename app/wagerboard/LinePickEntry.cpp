/*
 * Turns the state of a lines row into field writes on its pick, handing each one to the caller's
 * setter. Two lookup tables drive this: selectionOf says which row getters belong to a cell, and
 * fieldsOf says which pick fields belong to a part. PartOf links the two, since two or three cells
 * share the fields of one part. The row is only read, so it must already show the click or the new
 * entry when these functions run.
 */
#include "app/wagerboard/LinePickEntry.h"

#include "common/Variant.h"

#include <QVariant>

namespace Corbalt::WagerBoard {

using Platform::ILinesPickRow;
using Platform::PickPart;

namespace {

// One row of the selection table: the cell's state, and what a selected cell writes.
struct Selection
{
    qint16 (ILinesPickRow::*state)() const;
    qint32 (ILinesPickRow::*id)() const;
    QString (ILinesPickRow::*line)() const;
    QString (ILinesPickRow::*vig)() const; // none for the money line
};

// Under takes the return after the switch, so each path yields a full set of getters. A cell added
// to LineCell needs its own case, or it would be read as Under.
Selection selectionOf(LineCell cell)
{
    switch (cell) {
    case LineCell::AwayMoney:
        return {&ILinesPickRow::AwayMoneySelected, &ILinesPickRow::AwayTeamID, &ILinesPickRow::MoneyLineAway, nullptr};
    case LineCell::HomeMoney:
        return {&ILinesPickRow::HomeMoneySelected, &ILinesPickRow::HomeTeamID, &ILinesPickRow::MoneyLineHome, nullptr};
    // The tie writes the home team's ID just as the home cell does, so only MoneyLineTie tells the
    // two picks apart.
    case LineCell::TieMoney:
        return {&ILinesPickRow::TieMoneySelected, &ILinesPickRow::HomeTeamID, &ILinesPickRow::MoneyLineTie, nullptr};
    case LineCell::Away:
        return {&ILinesPickRow::AwaySelected, &ILinesPickRow::AwayTeamID, &ILinesPickRow::AwayLine,
                &ILinesPickRow::VigLineAway};
    case LineCell::Home:
        return {&ILinesPickRow::HomeSelected, &ILinesPickRow::HomeTeamID, &ILinesPickRow::HomeLine,
                &ILinesPickRow::VigLineHome};
    case LineCell::Over:
        return {&ILinesPickRow::OverSelected, &ILinesPickRow::OverID, &ILinesPickRow::OverAmt, &ILinesPickRow::VigOver};
    case LineCell::Under:
        break;
    }
    return {&ILinesPickRow::UnderSelected, &ILinesPickRow::UnderID, &ILinesPickRow::UnderAmt, &ILinesPickRow::VigUnder};
}

// The pick's fields of a part: its team or over/under entry, line, vig, order, amount, payout.
struct PartFields
{
    const char *id;
    const char *line;
    const char *vig;
    const char *order;
    const char *amount;
    const char *payout;
};

// These names must match the pick's fields exactly, as they are passed to the setter as text. The
// money line has no vig field, and its null must be tested before use.
PartFields fieldsOf(PickPart part)
{
    switch (part) {
    case PickPart::MoneyLine:
        return {"MoneyLineTeamID", "MoneyLine", nullptr, "MoneyLineOrder", "MoneyWagerAmt", "MoneyPayout"};
    case PickPart::Spread:
        return {"LineTeamID", "Line", "LineVigAmt", "LineOrder", "LineWagerAmt", "LinePayout"};
    case PickPart::Total:
        break;
    }
    return {"OverUnderID", "OUAmt", "OUVigAmt", "OUOrder", "OUWagerAmt", "OUPayout"};
}

} // namespace

PickPart PartOf(LineCell cell)
{
    switch (cell) {
    case LineCell::AwayMoney:
    case LineCell::HomeMoney:
    case LineCell::TieMoney:
        return PickPart::MoneyLine;
    case LineCell::Away:
    case LineCell::Home:
        return PickPart::Spread;
    case LineCell::Over:
    case LineCell::Under:
        break;
    }
    return PickPart::Total;
}

// Going from a tie to the home money line writes MoneyLineTie Null, then the home team's ID and
// line. Deselecting the home spread writes LineTeamID Null and empty Line and LineVigAmt.
void WriteSelection(const ILinesPickRow &row, LineCell cell, bool multipleStraight, const SetField &set)
{
    const Selection s = selectionOf(cell);
    const PartFields f = fieldsOf(PartOf(cell));
    const bool tie = cell == LineCell::TieMoney;
    // A money line click other than the tie's drops the tie first, whatever the cell's state.
    if (PartOf(cell) == PickPart::MoneyLine && !tie)
        set(QStringLiteral("MoneyLineTie"), Variant::Null());
    // Only state 1 counts as selected; with any other value the part's fields are cleared.
    if ((row.*s.state)() == 1) {
        set(QLatin1String(f.id), (row.*s.id)());
        set(QLatin1String(f.line), (row.*s.line)());
        // Calling through a null member pointer is undefined, so the money line must skip this. A
        // cell has a vig getter exactly when its part has a vig field, and the two tables must
        // stay in step.
        if (s.vig)
            set(QLatin1String(f.vig), (row.*s.vig)());
        if (tie)
            set(QStringLiteral("MoneyLineTie"), qint16(1));
        return;
    }
    set(QLatin1String(f.id), Variant::Null());
    set(QLatin1String(f.line), QString());
    if (f.vig)
        set(QLatin1String(f.vig), QString());
    if (tie)
        set(QStringLiteral("MoneyLineTie"), Variant::Null());
    // Here the amount belongs to the single part: dropping the spread empties LineWagerAmt and
    // LinePayout but leaves MoneyWagerAmt alone. Outside this mode the amounts are not touched.
    if (multipleStraight) {
        set(QLatin1String(f.amount), QString());
        set(QLatin1String(f.payout), QString());
    }
}

// Only the amount loses its commas, and on a local copy, so the row goes on showing "1,250" while
// the pick gets "1250". The payout is passed on as the row has it.
void WriteAmount(const ILinesPickRow &row, PickPart part, const SetField &set)
{
    const PartFields f = fieldsOf(part);
    QString amount;
    QString payout;
    switch (part) {
    case PickPart::MoneyLine:
        amount = row.MoneyWagerAmt();
        payout = row.MoneyPayout();
        break;
    case PickPart::Spread:
        amount = row.LineWagerAmt();
        payout = row.LinePayout();
        break;
    case PickPart::Total:
        amount = row.OUWagerAmt();
        payout = row.OUPayout();
        break;
    }
    set(QLatin1String(f.amount), amount.remove(QLatin1Char(',')));
    set(QLatin1String(f.payout), payout);
}

void WriteOrder(const ILinesPickRow &row, PickPart part, const SetField &set)
{
    // Both money line and spread are tested by name, so the last branch stands for the total.
    const qint16 order = part == PickPart::MoneyLine ? row.MoneyLineOrder()
        : part == PickPart::Spread                   ? row.LineOrder()
                                                     : row.OUOrder();
    set(QLatin1String(fieldsOf(part).order), order == 0 ? Variant::Null() : QVariant(order));
}

} // namespace Corbalt::WagerBoard
