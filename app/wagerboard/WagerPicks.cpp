/*
 * Carries picks between a wager's records and the rows of the lines board, and works out the
 * book's lines from a row the clerk has changed. ShowPickOnRow ticks the row's cells from the
 * pick's fields and then lays the player's own lines over them; TakeRowLines goes the other way,
 * from the ticked cells into fields. Records are reached through the FieldText and SetField
 * functions the caller passes in, and nothing is kept between calls.
 */
#include "app/wagerboard/WagerPicks.h"

#include "business/games/LineSides.h"
#include "common/Conversion.h"

#include <QVariant>

namespace Corbalt::WagerBoard {

// The blank test comes first because Conv::Val reads blank text as 0, which would match an
// identifier of 0.
bool MatchesID(const QString &text, qint32 id)
{
    return !text.trimmed().isEmpty() && Conv::Val(text) == double(id);
}

// Half to even means that "2.5" gives 2 and "3.5" gives 4.
qint16 OrderOf(const QString &text)
{
    return Conv::CInt(QVariant(Conv::Val(text)));
}

QString AwayLineOf(const QString &line)
{
    const double value = Conv::Val(line);
    // "PK" has no number and reads as 0; returning the text itself keeps it from turning into "0"
    // or "-0".
    if (value == 0)
        return line;
    QString text = QString::number(-value, 'g', 15);
    // "-0.5" becomes 0.5, printed "0.5", and loses its first character; "0.5" becomes "-0.5" and
    // loses the zero after the sign, giving "-.5".
    if (text.startsWith(QLatin1String("0.")))
        text.remove(0, 1);
    else if (text.startsWith(QLatin1String("-0.")))
        text.remove(1, 1);
    return text;
}

// The row's cells must be ticked before this runs, since each block asks the row which side is
// chosen. A row without ticks keeps the book's lines.
void ShowPlayerLinesOnRow(Platform::ILinesPickRow &row, const FieldText &pick)
{
    if (Conv::Val(pick(QStringLiteral("PlayerSpecificLine"))) != 1)
        return;
    const QString moneyLine = pick(QStringLiteral("MoneyLine"));
    const QString line = pick(QStringLiteral("Line"));
    const QString lineVig = pick(QStringLiteral("LineVigAmt"));
    const QString points = pick(QStringLiteral("OUAmt"));
    const QString totalVig = pick(QStringLiteral("OUVigAmt"));
    if (row.AwayMoneySelected() == 1)
        row.SetMoneyLineAway(moneyLine);
    if (row.HomeMoneySelected() == 1)
        row.SetMoneyLineHome(moneyLine);
    if (row.TieMoneySelected() == 1)
        row.SetMoneyLineTie(moneyLine);
    // The pick's line is its own side's spread; the other side shows the same line turned.
    if (row.AwaySelected() == 1) {
        // The vig goes to the chosen side alone; the other side keeps the vig it had, though its
        // spread changes.
        row.SetAwayLine(line);
        row.SetHomeLine(LineSides::SideSpread(line, true));
        row.SetVigLineAway(lineVig);
    }
    if (row.HomeSelected() == 1) {
        row.SetAwayLine(LineSides::SideSpread(line, true));
        row.SetHomeLine(line);
        row.SetVigLineHome(lineVig);
    }
    if (row.OverSelected() == 1) {
        // Over and under show one number, so both boxes take the pick's points whichever side was
        // chosen.
        row.SetOverAmt(points);
        row.SetUnderAmt(points);
        row.SetVigOver(totalVig);
    }
    if (row.UnderSelected() == 1) {
        row.SetOverAmt(points);
        row.SetUnderAmt(points);
        row.SetVigUnder(totalVig);
    }
}

// The row must already hold its game: the ticks come from comparing the pick's fields with the
// row's own team and over/under identifiers, and from whether the row allows ties.
void ShowPickOnRow(Platform::ILinesPickRow &row, const FieldText &pick, const PickOnRow &in)
{
    row.SetWagerDate(in.wagerDate);
    row.SetPickID(Conv::CLng(QVariant(Conv::Val(pick(QStringLiteral("PickID"))))));
    row.SetSeasonID(Conv::CLng(QVariant(Conv::Val(pick(QStringLiteral("SeasonID"))))));
    row.SetScheduleID(Conv::CLng(QVariant(Conv::Val(pick(QStringLiteral("ScheduleID"))))));
    row.SetAllowOnTheFlyLineChange(in.allowLineChange);

    row.SetLineOrder(OrderOf(pick(QStringLiteral("LineOrder"))));
    row.SetMoneyLineOrder(OrderOf(pick(QStringLiteral("MoneyLineOrder"))));
    row.SetOUOrder(OrderOf(pick(QStringLiteral("OUOrder"))));

    // A tie is stored under the home team's identifier with MoneyLineTie at 1. On a row that
    // allows ties, that identifier with 1 ticks the tie cell and with 0 the home cell. On other
    // rows the flag is ignored and the tie cell is not written.
    const QString money = pick(QStringLiteral("MoneyLineTeamID"));
    const bool tie = Conv::Val(pick(QStringLiteral("MoneyLineTie"))) == 1;
    const bool untied = Conv::Val(pick(QStringLiteral("MoneyLineTie"))) == 0;
    row.SetAwayMoneySelected(MatchesID(money, row.AwayTeamID()) ? 1 : 0);
    if (!row.TiesAllowed()) {
        row.SetHomeMoneySelected(MatchesID(money, row.HomeTeamID()) ? 1 : 0);
    } else {
        row.SetTieMoneySelected(MatchesID(money, row.HomeTeamID()) && tie ? 1 : 0);
        row.SetHomeMoneySelected(MatchesID(money, row.HomeTeamID()) && untied ? 1 : 0);
    }
    const QString side = pick(QStringLiteral("LineTeamID"));
    row.SetAwaySelected(MatchesID(side, row.AwayTeamID()) ? 1 : 0);
    row.SetHomeSelected(MatchesID(side, row.HomeTeamID()) ? 1 : 0);
    const QString total = pick(QStringLiteral("OverUnderID"));
    row.SetOverSelected(MatchesID(total, row.OverID()) ? 1 : 0);
    row.SetUnderSelected(MatchesID(total, row.UnderID()) ? 1 : 0);

    // Comes after the ticks it depends on and before the "OFF" tests below, which then see the
    // player's own lines.
    ShowPlayerLinesOnRow(row, pick);

    // The sport gives the starting value, points already bought on the pick switch buying on
    // whatever the sport says, and an "OFF" line switches it off last, overruling both.
    const bool sportBuys = Conv::Val(pick(QStringLiteral("SportBuyPointsPrice"))) != 0;
    row.SetAllowLineBuyPoints(sportBuys);
    row.SetAllowOUBuyPoints(sportBuys);
    if (Conv::Val(pick(QStringLiteral("LineBuyPoints"))) != 0) {
        row.SetAllowLineBuyPoints(true);
        row.SetLinePointsBought(true);
    } else {
        row.SetLinePointsBought(false);
    }
    if (Conv::Val(pick(QStringLiteral("OUBuyPoints"))) != 0) {
        row.SetAllowOUBuyPoints(true);
        row.SetOUPointsBought(true);
    } else {
        row.SetOUPointsBought(false);
    }
    if (row.AwayLine() == QLatin1String("OFF"))
        row.SetAllowLineBuyPoints(false);
    if (row.OverAmt() == QLatin1String("OFF"))
        row.SetAllowOUBuyPoints(false);

    // Other wagers get empty text instead of being skipped, so that a row used again does not go
    // on showing an earlier wager's amounts.
    const auto amount = [&](const char *name) { return in.multipleStraight ? pick(QLatin1String(name)) : QString(); };
    row.SetMoneyWagerAmt(amount("MoneyWagerAmt"));
    row.SetMoneyPayout(amount("MoneyPayout"));
    row.SetLineWagerAmt(amount("LineWagerAmt"));
    row.SetLinePayout(amount("LinePayout"));
    row.SetOUWagerAmt(amount("OUWagerAmt"));
    row.SetOUPayout(amount("OUPayout"));
}

// bookLine is the home spread, so the away box is compared with it turned. With a book line of -3,
// an away box changed to 3.5 and a home box still at -3, only away has changed and the line
// becomes -3.5. When both changed and agree, or neither changed, the home box is taken.
BookLines BookLinesFromRow(const QString &bookLine, const QString &bookTotal, const Platform::ILinesPickRow &row)
{
    using LineSides::SameSpread;
    BookLines out;
    const QString away = row.AwayLine();
    const QString home = row.HomeLine();
    const QString homeOfAway = LineSides::SideSpread(away, true);
    const bool awayChanged = !SameSpread(away, LineSides::SideSpread(bookLine, true));
    const bool homeChanged = !SameSpread(home, bookLine);
    if (awayChanged && homeChanged && !SameSpread(home, homeOfAway)) {
        out.refusal = QStringLiteral("The away spread (%1) and the home spread (%2) do not make one line: the away "
                                     "spread must be the home spread with its sign turned. Nothing was changed.")
                          .arg(away.trimmed(), home.trimmed());
        return out;
    }
    out.line = awayChanged && !homeChanged ? homeOfAway : home;
    const QString over = row.OverAmt();
    const QString under = row.UnderAmt();
    const bool overChanged = !SameSpread(over, bookTotal);
    const bool underChanged = !SameSpread(under, bookTotal);
    if (overChanged && underChanged && !SameSpread(over, under)) {
        out.refusal = QStringLiteral("The over (%1) and the under (%2) do not make one total: both must be the same "
                                     "number. Nothing was changed.")
                          .arg(over.trimmed(), under.trimmed());
        // The line was already filled in above; clearing it keeps a refusal from carrying half a
        // result.
        out.line.clear();
        return out;
    }
    out.overUnder = underChanged && !overChanged ? under : over;
    return out;
}

bool TakeRowLines(const Platform::ILinesPickRow &row, const SetField &set)
{
    bool any = false;
    const auto take = [&](bool chosen, std::initializer_list<std::pair<const char *, QString>> fields) {
        if (!chosen)
            return;
        any = true;
        for (const auto &[name, value] : fields)
            set(QLatin1String(name), value);
    };
    // The calls run in this order and write at once, so with both sides of a pair ticked the
    // second one overwrites the first one's fields.
    take(row.AwaySelected() == 1, {{"Line", row.AwayLine()}, {"LineVigAmt", row.VigLineAway()}});
    take(row.HomeSelected() == 1, {{"Line", row.HomeLine()}, {"LineVigAmt", row.VigLineHome()}});
    take(row.AwayMoneySelected() == 1, {{"MoneyLine", row.MoneyLineAway()}});
    take(row.HomeMoneySelected() == 1, {{"MoneyLine", row.MoneyLineHome()}});
    take(row.TieMoneySelected() == 1, {{"MoneyLine", row.MoneyLineTie()}});
    take(row.OverSelected() == 1, {{"OUAmt", row.OverAmt()}, {"OUVigAmt", row.VigOver()}});
    take(row.UnderSelected() == 1, {{"OUAmt", row.UnderAmt()}, {"OUVigAmt", row.VigUnder()}});
    return any;
}

} // namespace Corbalt::WagerBoard
