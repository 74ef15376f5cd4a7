/*
 * Copies one record of the lines or the odds into a row of the board, asking for each column by
 * name through the LineColumn it is given. Texts are passed on as they come, apart from the away
 * spread, which is derived from the home line. IDs are parsed first and set only when they are
 * valid 32-bit numbers.
 */
#include "app/wagerboard/BoardPages.h"

#include "business/games/LineSides.h"

#include <algorithm>
#include <limits>

namespace Corbalt::WagerBoard {

namespace {

// A column as a 32-bit number; false when it is none (blank, text or out of range).
bool columnLong(const LineColumn &column, const char *name, qint32 &value)
{
    // Parsed as 64 bits and then checked against the range, so that "3000000000" is refused
    // instead of wrapping to another ID. " 42 " gives 42, while "42.0" is refused because only
    // whole numbers parse. On false, value is left untouched.
    bool ok = false;
    const qint64 v = column(QLatin1String(name)).trimmed().toLongLong(&ok);
    if (!ok || v < std::numeric_limits<qint32>::min() || v > std::numeric_limits<qint32>::max())
        return false;
    value = qint32(v);
    return true;
}

} // namespace

// Calls only the setters for lines, totals and their prices, so it needs none of the inputs
// FillLinesRow takes.
void ShowBookLines(Platform::ILinesPickRow &row, const LineColumn &column)
{
    const auto text = [&column](const char *name) { return column(QLatin1String(name)); };
    row.SetMoneyLineAway(text("MoneyLineAway"));
    row.SetMoneyLineHome(text("MoneyLineHome"));
    row.SetMoneyLineTie(text("MoneyLineTie"));
    // The stored line is the home team's spread; the away side shows and prices its own.
    row.SetAwayLine(LineSides::SideSpread(text("Line"), true));
    row.SetHomeLine(text("Line"));
    row.SetVigLineAway(text("VigLineAway"));
    row.SetVigLineHome(text("VigLineHome"));
    // Over and under share the one stored total; only their vigs differ.
    row.SetOverAmt(text("OverUnder"));
    row.SetUnderAmt(text("OverUnder"));
    row.SetVigOver(text("VigOver"));
    row.SetVigUnder(text("VigUnder"));
}

void FillLinesRow(Platform::ILinesPickRow &row, const LineColumn &column, const LinesRowInputs &in)
{
    const auto text = [&column](const char *name) { return column(QLatin1String(name)); };
    // Without a valid number the setter is not called at all, so no made-up 0 reaches the row as
    // an ID.
    const auto setLong = [&column](const char *name, auto setter) {
        qint32 value = 0;
        if (columnLong(column, name, value))
            setter(value);
    };
    row.SetSeasonChoice(in.seasonChoice);
    row.SetPeriod(in.period);
    row.SetWagerDate(in.wagerDate);
    row.SetActiveConnection(in.connection);
    row.SetApplyVig(in.applyVig);
    // A number other than 0 allows ties, "-1" as well as "1"; a blank or a text does not.
    bool ok = false;
    const double ties = text("Ties").trimmed().toDouble(&ok);
    row.SetTiesAllowed(ok && ties != 0);
    row.SetSeasonBetStyle(in.seasonBetStyle);
    setLong("ScheduleID", [&row](qint32 v) { row.SetScheduleID(v); });
    setLong("SeasonID", [&row](qint32 v) { row.SetSeasonID(v); });
    row.SetAllowOnTheFlyLineChange(in.allowLineChange);
    if (in.hasCustomBet)
        row.SetCustomBetID(in.customBetID);
    row.SetGameDate(text("GameDate"));
    row.SetGameTime(text("GameTime"));
    row.SetAwayTeam(text("Away Team"));
    setLong("AwayTeamID", [&row](qint32 v) { row.SetAwayTeamID(v); });
    row.SetHomeTeam(text("Home Team"));
    setLong("HomeTeamID", [&row](qint32 v) { row.SetHomeTeamID(v); });
    row.SetRotAway(text("RotAway"));
    row.SetRotHome(text("RotHome"));
    row.SetInfoAway(text("InfoAway"));
    row.SetInfoHome(text("InfoHome"));
    ShowBookLines(row, column);
    row.SetOverID(in.overID);
    row.SetUnderID(in.underID);
    // Empties the six stake and payout texts, so that a row filled again does not show amounts
    // entered for its previous game.
    for (auto setter : {&Platform::ILinesPickRow::SetMoneyWagerAmt, &Platform::ILinesPickRow::SetMoneyPayout,
                        &Platform::ILinesPickRow::SetLineWagerAmt, &Platform::ILinesPickRow::SetLinePayout,
                        &Platform::ILinesPickRow::SetOUWagerAmt, &Platform::ILinesPickRow::SetOUPayout})
        (row.*setter)(QString());
    row.SetAllowLineBuyPoints(false);
    row.SetAllowOUBuyPoints(false);
    // Comes after the game, its lines and the emptied amounts, so the flag is not raised by a fill
    // that is half done.
    row.SetGameLoaded(true);
    row.SetBackColor(RowColour(in.pagePosition));
}

void FillOddsRow(Platform::IOddsPickRow &row, const LineColumn &column, qint32 listPosition)
{
    // Shared by the three IDs, yet one cannot leak into the next: value is used only right after
    // columnLong has succeeded and written it.
    qint32 value = 0;
    if (columnLong(column, "ScheduleID", value))
        row.SetScheduleID(value);
    if (columnLong(column, "SeasonID", value))
        row.SetSeasonID(value);
    row.SetGameDate(column(QStringLiteral("GameDate")));
    row.SetEntity(column(QStringLiteral("Entity")));
    if (columnLong(column, "EntityID", value))
        row.SetEntityID(value);
    row.SetRotAway(column(QStringLiteral("RotAway")));
    row.SetLine(column(QStringLiteral("Line")));
    // Coloured by the position in the list, where FillLinesRow goes by the position on the page.
    row.SetBackColor(RowColour(listPosition));
}

} // namespace Corbalt::WagerBoard
