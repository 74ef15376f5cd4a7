// What a lines row's click, amount and order number write into its pick, on a row of plain values.

#include "app/wagerboard/LinePickEntry.h"
#include "common/Variant.h"

#include <QMap>

#include <gtest/gtest.h>

using namespace Corbalt;
using namespace Corbalt::WagerBoard;
using Platform::PickPart;

namespace {

// The writes in order, Null shown as "<null>".
struct Writes
{
    // Holds each name as it is written, so a field written twice appears twice, while the map
    // keeps only its last value.
    QStringList order;
    QMap<QString, QString> value;
    SetField setter()
    {
        // The function holds a pointer to this object, so the object has to stay in place for as
        // long as the function is used.
        return [this](const QString &name, const QVariant &v) {
            order << name;
            // Null gets a text of its own so that the tests can tell it from an empty string,
            // which the code under test also writes.
            value[name] = Variant::IsNull(v) ? QStringLiteral("<null>") : v.toString();
        };
    }
};

// The money lines and the vigs are all different, so a value taken from the wrong cell shows up.
// Nothing is selected and no amounts are set; each test adds what it needs.
Platform::LinesPickValues gameRow()
{
    Platform::LinesPickValues row;
    row.SetAwayTeamID(11);
    row.SetHomeTeamID(22);
    row.SetOverID(1);
    row.SetUnderID(2);
    row.SetMoneyLineAway(QStringLiteral("+150"));
    row.SetMoneyLineHome(QStringLiteral("-170"));
    row.SetMoneyLineTie(QStringLiteral("+600"));
    row.SetAwayLine(QStringLiteral("3.5"));
    row.SetHomeLine(QStringLiteral("-3.5"));
    row.SetVigLineAway(QStringLiteral("-105"));
    row.SetVigLineHome(QStringLiteral("-115"));
    row.SetOverAmt(QStringLiteral("44.5"));
    row.SetUnderAmt(QStringLiteral("44.5"));
    row.SetVigOver(QStringLiteral("-110"));
    row.SetVigUnder(QStringLiteral("-120"));
    return row;
}

TEST(LinePickEntry, ASelectedCellWritesItsTeamLineAndVig)
{
    // The three writes are compared in order. The away and home money cells drop the tie first and
    // then write team and line. The tie cell writes the home team and the tie's line, and sets the
    // tie mark last. A spread or total cell writes its id, its line or amount, and its vig.
    const struct
    {
        LineCell cell;
        // A pointer to the row's setter lets each case select its own cell and no other.
        void (Platform::LinesPickValues::*select)(qint16);
        QStringList expected; // field=value in the order written
    } cases[] = {
        {LineCell::AwayMoney, &Platform::LinesPickValues::SetAwayMoneySelected,
         {"MoneyLineTie=<null>", "MoneyLineTeamID=11", "MoneyLine=+150"}},
        {LineCell::HomeMoney, &Platform::LinesPickValues::SetHomeMoneySelected,
         {"MoneyLineTie=<null>", "MoneyLineTeamID=22", "MoneyLine=-170"}},
        // A tie stands on the home team.
        {LineCell::TieMoney, &Platform::LinesPickValues::SetTieMoneySelected,
         {"MoneyLineTeamID=22", "MoneyLine=+600", "MoneyLineTie=1"}},
        {LineCell::Away, &Platform::LinesPickValues::SetAwaySelected, {"LineTeamID=11", "Line=3.5", "LineVigAmt=-105"}},
        {LineCell::Home, &Platform::LinesPickValues::SetHomeSelected, {"LineTeamID=22", "Line=-3.5", "LineVigAmt=-115"}},
        {LineCell::Over, &Platform::LinesPickValues::SetOverSelected, {"OverUnderID=1", "OUAmt=44.5", "OUVigAmt=-110"}},
        {LineCell::Under, &Platform::LinesPickValues::SetUnderSelected, {"OverUnderID=2", "OUAmt=44.5", "OUVigAmt=-120"}},
    };
    for (const auto &c : cases) {
        // A new row for each case, so the cell selected before does not stay selected.
        Platform::LinesPickValues row = gameRow();
        (row.*c.select)(1);
        Writes w;
        // Passing true here shows that multiple straights alone do not touch the amounts: a
        // selected cell still makes just its three writes.
        WriteSelection(row, c.cell, true, w.setter());
        QStringList written;
        for (const QString &name : std::as_const(w.order))
            written << name + QLatin1Char('=') + w.value.value(name);
        EXPECT_EQ(written, c.expected) << int(c.cell);
    }
}

TEST(LinePickEntry, AnUnselectedCellBlanksItsPartAndOnlyMultipleStraightsDropTheAmount)
{
    const struct
    {
        LineCell cell;
        const char *id;
        const char *amount;
        const char *payout;
    } cases[] = {
        {LineCell::AwayMoney, "MoneyLineTeamID", "MoneyWagerAmt", "MoneyPayout"},
        {LineCell::TieMoney, "MoneyLineTeamID", "MoneyWagerAmt", "MoneyPayout"},
        {LineCell::Home, "LineTeamID", "LineWagerAmt", "LinePayout"},
        {LineCell::Under, "OverUnderID", "OUWagerAmt", "OUPayout"},
    };
    for (const auto &c : cases) {
        // Both settings are tried for each cell. The id goes to Null either way, but the amount
        // and payout are written only for multiple straights.
        for (bool multiple : {false, true}) {
            Writes w;
            WriteSelection(gameRow(), c.cell, multiple, w.setter());
            EXPECT_EQ(w.value.value(QLatin1String(c.id)), QStringLiteral("<null>"));
            // The list of names is checked because the map gives empty text for a field that was
            // never written, and that would look the same as one that was blanked.
            EXPECT_EQ(w.order.contains(QLatin1String(c.amount)), multiple) << c.amount;
            EXPECT_EQ(w.order.contains(QLatin1String(c.payout)), multiple) << c.payout;
            // The amount is blanked with empty text and not with Null, unlike the id.
            if (multiple)
                EXPECT_TRUE(w.value.value(QLatin1String(c.amount)).isEmpty());
        }
    }
    // A tie let go is no tie any more; the other money cells drop it first in any state.
    Writes tie;
    // The row has no tie selected, so this is the write made when the tie is taken off.
    WriteSelection(gameRow(), LineCell::TieMoney, false, tie.setter());
    EXPECT_EQ(tie.value.value(QStringLiteral("MoneyLineTie")), QStringLiteral("<null>"));
    EXPECT_EQ(tie.value.value(QStringLiteral("MoneyLine")), QString());
}

TEST(LinePickEntry, AmountsLoseTheirSeparatorsOnEveryPartAndPayoutsStayAsShown)
{
    Platform::LinesPickValues row = gameRow();
    row.SetMoneyWagerAmt(QStringLiteral("1,250"));
    row.SetMoneyPayout(QStringLiteral("1,875.00"));
    row.SetLineWagerAmt(QStringLiteral("1,250"));
    row.SetLinePayout(QStringLiteral("1,136.36"));
    row.SetOUWagerAmt(QStringLiteral("12,500.50"));
    row.SetOUPayout(QString());
    // One record can gather all three parts, as each part writes fields of its own.
    Writes w;
    WriteAmount(row, PickPart::MoneyLine, w.setter());
    WriteAmount(row, PickPart::Spread, w.setter());
    WriteAmount(row, PickPart::Total, w.setter());
    EXPECT_EQ(w.value.value(QStringLiteral("MoneyWagerAmt")), QStringLiteral("1250"));
    EXPECT_EQ(w.value.value(QStringLiteral("MoneyPayout")), QStringLiteral("1,875.00"));
    EXPECT_EQ(w.value.value(QStringLiteral("LineWagerAmt")), QStringLiteral("1250"));
    EXPECT_EQ(w.value.value(QStringLiteral("LinePayout")), QStringLiteral("1,136.36"));
    // Only the thousands separator goes; the decimal point and both decimals stay.
    EXPECT_EQ(w.value.value(QStringLiteral("OUWagerAmt")), QStringLiteral("12500.50"));
    EXPECT_EQ(w.value.value(QStringLiteral("OUPayout")), QString());
}

// Zero stands for no order number and becomes Null. Other values pass as they are, even -1, so the
// rule is a test for zero and not for positive numbers.
TEST(LinePickEntry, OrderZeroIsNull)
{
    Platform::LinesPickValues row = gameRow();
    row.SetMoneyLineOrder(0);
    row.SetLineOrder(3);
    row.SetOUOrder(-1);
    Writes w;
    WriteOrder(row, PickPart::MoneyLine, w.setter());
    WriteOrder(row, PickPart::Spread, w.setter());
    WriteOrder(row, PickPart::Total, w.setter());
    EXPECT_EQ(w.value.value(QStringLiteral("MoneyLineOrder")), QStringLiteral("<null>"));
    EXPECT_EQ(w.value.value(QStringLiteral("LineOrder")), QStringLiteral("3"));
    EXPECT_EQ(w.value.value(QStringLiteral("OUOrder")), QStringLiteral("-1"));
}

} // namespace
