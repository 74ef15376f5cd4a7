#include "app/wagerboard/BoardPages.h"

#include "business/games/LineSides.h"

#include <algorithm>
#include <limits>

namespace Corbalt::WagerBoard {

namespace {

qint64 pagesFor(qint64 n, qint64 perPage)
{
    return (n + perPage - 1) / perPage;
}

// A column as a 32-bit number; false when it is none (blank, text or out of range).
bool columnLong(const LineColumn &column, const char *name, qint32 &value)
{
    bool ok = false;
    const qint64 v = column(QLatin1String(name)).trimmed().toLongLong(&ok);
    if (!ok || v < std::numeric_limits<qint32>::min() || v > std::numeric_limits<qint32>::max())
        return false;
    value = qint32(v);
    return true;
}

} // namespace

PageLinks PageLinksOf(qint32 firstGame, qint32 gamesPerPage, qint32 count)
{
    PageLinks links;
    const qint64 f = firstGame;
    const qint64 p = gamesPerPage > 0 ? gamesPerPage : std::max<qint64>(count, 1);
    const qint64 n = count;
    if (f == 1) {
        if (n > p) {
            links.last = qint32(p);
            links.prevOff = links.next = links.page = true;
        } else {
            links.last = qint32(n);
        }
    } else if (n - f + 1 > p) {
        links.last = qint32(f + p - 1);
        links.prev = links.next = links.page = true;
    } else {
        // The last page; a first position beyond the count (fewer games after a period change)
        // gives an empty page numbered past the count.
        links.last = qint32(n);
        links.prev = links.nextOff = links.page = true;
    }
    if (links.page)
        links.caption = QStringLiteral("Page %1 of %2").arg(pagesFor(f, p)).arg(pagesFor(n, p));
    return links;
}

qint32 RowColour(qint32 position)
{
    return position % 2 != 0 ? kOddRowColour : kEvenRowColour;
}

void FillLinesRow(Platform::ILinesPickRow &row, const LineColumn &column, const LinesRowInputs &in)
{
    const auto text = [&column](const char *name) { return column(QLatin1String(name)); };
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
    row.SetMoneyLineAway(text("MoneyLineAway"));
    row.SetMoneyLineHome(text("MoneyLineHome"));
    row.SetMoneyLineTie(text("MoneyLineTie"));
    // The stored line is the home team's spread; the away side shows and prices its own.
    row.SetAwayLine(LineSides::SideSpread(text("Line"), true));
    row.SetHomeLine(text("Line"));
    row.SetVigLineAway(text("VigLineAway"));
    row.SetVigLineHome(text("VigLineHome"));
    row.SetOverID(in.overID);
    row.SetUnderID(in.underID);
    row.SetOverAmt(text("OverUnder"));
    row.SetUnderAmt(text("OverUnder"));
    row.SetVigOver(text("VigOver"));
    row.SetVigUnder(text("VigUnder"));
    for (auto setter : {&Platform::ILinesPickRow::SetMoneyWagerAmt, &Platform::ILinesPickRow::SetMoneyPayout,
                        &Platform::ILinesPickRow::SetLineWagerAmt, &Platform::ILinesPickRow::SetLinePayout,
                        &Platform::ILinesPickRow::SetOUWagerAmt, &Platform::ILinesPickRow::SetOUPayout})
        (row.*setter)(QString());
    row.SetAllowLineBuyPoints(false);
    row.SetAllowOUBuyPoints(false);
    row.SetGameLoaded(true);
    row.SetBackColor(RowColour(in.pagePosition));
}

void FillOddsRow(Platform::IOddsPickRow &row, const LineColumn &column, qint32 listPosition)
{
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
    row.SetBackColor(RowColour(listPosition));
}

} // namespace Corbalt::WagerBoard
