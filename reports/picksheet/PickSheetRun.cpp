/*
 * Turns the report's parameters into a run state and folds the rows of a game into that state,
 * with its spreads already formatted for display. Whichever of SeasonText, IsGameInactive or
 * LoadPickSheetGame runs first looks up the column places, and later calls reuse them. IsFuture
 * has to be set before a game is loaded, because it decides how the full game's line is kept. The
 * display functions all draw on one set of options built from ShowVig and CorbaltCode.
 */
#include "reports/picksheet/PickSheetRun.h"

#include "common/Conversion.h"
#include "common/Variant.h"
#include "reports/ReportControl.h"
#include "reports/ReportDataHelpers.h"

#include <QHash>

namespace Corbalt::Reports::PickSheet {

namespace {

// Built afresh on each call from the run. The spread cache does not hold these options in its key,
// so ShowVig and CorbaltCode must stay fixed once the first game is loaded.
Tickets::LineTextOptions sheetOptions(const PickSheetRun &run)
{
    Tickets::LineTextOptions options;
    options.showVig = run.ShowVig;
    options.blankWhenMissing = true;
    options.plusOnHomeSpread = true;
    options.dollarSign = run.CorbaltCode != QLatin1String("KT");
    return options;
}

// Family "Line" and period 1 give "Line_1st". The period indexes the suffix array unchecked, so it
// must be 0, 1 or 2.
QString column(const char *family, int period)
{
    return QString::fromLatin1(family) + QLatin1Char('_') + QString::fromLatin1(kPeriodSuffix[size_t(period)]);
}

// The rows' columns by folded name, once for the run.
void resolveColumns(PickSheetRun &run, const Platform::Recordset &rows)
{
    PickSheetColumns &c = run.Columns;
    // The places found belong to one set of rows; a run that has resolved them cannot go on to
    // rows with another column order.
    if (c.resolved)
        return;
    QHash<QString, int> byName;
    // Should two columns fold to the same name, the later one replaces the earlier in the hash.
    for (int i = 0; i < rows.FieldCount(); ++i)
        byName.insert(rows.Field(i).Name().toLower(), i);
    const auto at = [&byName](const QString &name) { return byName.value(name.toLower(), -1); };
    c.Season = at(QStringLiteral("Season"));
    c.ScheduleID = at(QStringLiteral("ScheduleID"));
    c.GameDate = at(QStringLiteral("GameDate"));
    c.GameTime = at(QStringLiteral("GameTime"));
    c.RotAway = at(QStringLiteral("RotAway"));
    c.RotHome = at(QStringLiteral("RotHome"));
    c.AwayTeam = at(QStringLiteral("AwayTeam"));
    c.HomeTeam = at(QStringLiteral("HomeTeam"));
    c.AllowTies = at(QStringLiteral("AllowTies"));
    // Counts through the enum as plain integers, so the periods must stay consecutive from 0, in
    // step with kPeriodSuffix.
    for (int p = kFullGame; p <= kSecondHalf; ++p) {
        PickSheetColumns::PeriodColumns &pc = c.periods[size_t(p)];
        pc.MoneyLineAway = at(column("MoneyLineAway", p));
        pc.MoneyLineHome = at(column("MoneyLineHome", p));
        pc.MoneyLineTie = at(column("MoneyLineTie", p));
        pc.Line = at(column("Line", p));
        pc.VigLineAway = at(column("VigLineAway", p));
        pc.VigLineHome = at(column("VigLineHome", p));
        pc.OverUnder = at(column("OverUnder", p));
        pc.VigOver = at(column("VigOver", p));
        pc.VigUnder = at(column("VigUnder", p));
        pc.Inactive = at(column("Inactive", p));
    }
    c.resolved = true;
}

// A column of the current row as text, by its place when the run found it, else by name.
QString textAt(const Platform::Recordset &rows, int index, const char *family, int period = -1)
{
    if (index >= 0)
        return rows.Text(index);
    // A period of -1 means the family is already the whole column name, as with "Season".
    return ColumnText(rows, period < 0 ? QString::fromLatin1(family) : column(family, period));
}

// A period's spread as shown, once per distinct line, side and vig of the run.
QString spreadOnce(PickSheetRun &run, const QString &line, qint32 side, const QString &vig)
{
    QString key;
    key.reserve(line.size() + vig.size() + 2);
    // The separator keeps line and side apart: without it, line "-3", side 1, vig "05" and line
    // "-31", side 0, vig "5" would both give "-3105". The side is a single digit, so the vig can
    // follow it directly.
    key.append(line).append(QChar(0x1f)).append(QChar(u'0' + side)).append(vig);
    const auto found = run.SpreadTexts.constFind(key);
    if (found != run.SpreadTexts.cend())
        return *found;
    return run.SpreadTexts.insert(key, SpreadText(run, line, side, vig)).value();
}

} // namespace

// A single period needs its digit alone, while pairs and the full set are found by the digits
// contained, in any order and with any separators. So "2,0" gives LayoutFull2nd, and a text with
// none of the digits, such as "x", ends as LayoutNone.
PeriodLayout LayoutOf(const QVariant &parameter)
{
    const QString s = Conv::Trim(Variant::Text(parameter));
    const bool full = s.contains(QLatin1Char('0')), first = s.contains(QLatin1Char('1')),
               second = s.contains(QLatin1Char('2'));
    if (s.isEmpty() || (full && first && second))
        return PeriodLayout::LayoutAll;
    if (s == QLatin1String("0"))
        return PeriodLayout::LayoutFull;
    if (s == QLatin1String("1"))
        return PeriodLayout::Layout1st;
    if (s == QLatin1String("2"))
        return PeriodLayout::Layout2nd;
    if (full && first)
        return PeriodLayout::LayoutFull1st;
    if (full && second)
        return PeriodLayout::LayoutFull2nd;
    if (first && second)
        return PeriodLayout::Layout1st2nd;
    return PeriodLayout::LayoutNone;
}

bool ActiveGamesOnlyOf(const QVariant &parameter)
{
    const QString s = Conv::Trim(Variant::Text(parameter));
    // A parameter of blanks alone trims to empty and so also asks for active games only; any other
    // text, such as "NO", keeps the inactive ones.
    return s.isEmpty() || s.toUpper() == QLatin1String("YES");
}

bool ShowVigOf(const QVariant &parameter)
{
    const QString s = Variant::Text(parameter);
    return Conv::Trim(s) == QLatin1String("1") || s == QLatin1String("2");
}

// The order of each list matters: its first entry governs IsGameInactive, and the writers lay out
// their columns from left to right in this order.
QList<Period> ShownPeriods(PeriodLayout layout)
{
    switch (layout) {
    case PeriodLayout::LayoutAll:
        return {kFullGame, kFirstHalf, kSecondHalf};
    case PeriodLayout::LayoutFull:
        return {kFullGame};
    case PeriodLayout::Layout1st:
        return {kFirstHalf};
    case PeriodLayout::Layout2nd:
        return {kSecondHalf};
    case PeriodLayout::LayoutFull1st:
        return {kFullGame, kFirstHalf};
    case PeriodLayout::LayoutFull2nd:
        return {kFullGame, kSecondHalf};
    case PeriodLayout::Layout1st2nd:
        return {kFirstHalf, kSecondHalf};
    case PeriodLayout::LayoutNone:
        break;
    }
    return {};
}

bool ShowsFullGame(PeriodLayout layout)
{
    const QList<Period> shown = ShownPeriods(layout);
    // The full game comes first in each list that has it, so looking at the front entry is enough.
    return !shown.isEmpty() && shown.front() == kFullGame;
}

PickSheetRun PreparePickSheet(const ReportControl &control)
{
    // The remaining fields keep their defaults: the row cursor starts at 1 and CurrentSeason is
    // empty, so the first row with a season name counts as a change of season.
    PickSheetRun run;
    run.Layout = LayoutOf(control.Parameter(2));
    run.ActiveGamesOnly = ActiveGamesOnlyOf(control.Parameter(3));
    run.ShowVig = ShowVigOf(control.Parameter(4));
    run.CorbaltCode = control.CorbaltCode();
    return run;
}

QString ColumnText(const Platform::Recordset &rows, const QString &name)
{
    return Variant::Text(rows.Value(name));
}

QString SeasonText(PickSheetRun &run, const Platform::Recordset &rows)
{
    // The lookup may fill run.Columns, which is why a function that only returns text takes the
    // run as non-const.
    resolveColumns(run, rows);
    return textAt(rows, run.Columns.Season, "Season");
}

bool IsGameInactive(PickSheetRun &run, const Platform::Recordset &rows)
{
    if (!run.ActiveGamesOnly)
        return false;
    const QList<Period> shown = ShownPeriods(run.Layout);
    // With no period shown there is no flag to judge by, so the game is kept. This also guards the
    // front() below, which needs a list that is not empty.
    if (shown.isEmpty())
        return false;
    resolveColumns(run, rows);
    // Only the first period shown governs: the halves of an active game show even when off.
    const int first = shown.front();
    // With LayoutFull2nd this reads "Inactive_Full" and ignores "Inactive_2nd".
    return Conv::Val(textAt(rows, run.Columns.periods[size_t(first)].Inactive, "Inactive", first)) == 1;
}

// The rows must stand on a row, not at the end, since the first pass reads before it checks. It
// relies on a game's rows being adjacent: a key that came back later would load as another game.
void LoadPickSheetGame(PickSheetRun &run, Platform::Recordset &rows)
{
    resolveColumns(run, rows);
    const PickSheetColumns &c = run.Columns;
    const QString game = textAt(rows, c.ScheduleID, "ScheduleID");
    PickSheetGame &loaded = run.Game;
    for (;;) {
        // Each further row of the game overwrites the whole game: the last row wins.
        loaded.GameDateTime = FromEasternTime(textAt(rows, c.GameDate, "GameDate"), textAt(rows, c.GameTime, "GameTime"));
        loaded.RotAway = Conv::Trim(textAt(rows, c.RotAway, "RotAway"));
        loaded.RotHome = Conv::Trim(textAt(rows, c.RotHome, "RotHome"));
        loaded.AwayTeam = textAt(rows, c.AwayTeam, "AwayTeam");
        loaded.HomeTeam = textAt(rows, c.HomeTeam, "HomeTeam");
        // Set anew from each row, so after loading it holds the game's own rule, whatever the
        // caller had set for the season.
        run.AllowTies = Conv::Val(textAt(rows, c.AllowTies, "AllowTies")) == 1;
        for (int p = kFullGame; p <= kSecondHalf; ++p) {
            const PickSheetColumns::PeriodColumns &pc = c.periods[size_t(p)];
            PeriodLines &lines = loaded.periods[size_t(p)];
            lines.MoneyLineAway = textAt(rows, pc.MoneyLineAway, "MoneyLineAway", p);
            lines.MoneyLineHome = textAt(rows, pc.MoneyLineHome, "MoneyLineHome", p);
            lines.MoneyLineTie = textAt(rows, pc.MoneyLineTie, "MoneyLineTie", p);
            const QString line = textAt(rows, pc.Line, "Line", p);
            // A futures season keeps its odds in the full game's line, shown as stored.
            lines.LineAway = run.IsFuture && p == kFullGame
                                 ? line
                                 : spreadOnce(run, line, 1, textAt(rows, pc.VigLineAway, "VigLineAway", p));
            // The one stored line serves both teams; side 0 or 1 tells the formatter whose view to
            // show.
            lines.LineHome = spreadOnce(run, line, 0, textAt(rows, pc.VigLineHome, "VigLineHome", p));
            lines.OverUnder = textAt(rows, pc.OverUnder, "OverUnder", p);
            lines.VigOver = textAt(rows, pc.VigOver, "VigOver", p);
            lines.VigUnder = textAt(rows, pc.VigUnder, "VigUnder", p);
        }
        // Moves on before comparing, so the loop ends one row past the game or at the end of the
        // rows.
        rows.MoveNext();
        // A game's rows share its key as read from the one column.
        if (rows.IsEOF() || textAt(rows, c.ScheduleID, "ScheduleID") != game)
            break;
    }
    // Steps back so that the writer's NextRow lands on the next game. With keys 7, 7, 8 the loop
    // stops on 8, returns to the second 7, and NextRow moves to 8 again. At the end of the rows
    // there is no step back, and NextRow then does nothing.
    if (!rows.IsEOF())
        rows.MovePrevious();
}

QString VigText(const PickSheetRun &run, const QString &sVig)
{
    return Tickets::FormatVigText(sVig, sheetOptions(run));
}

QString SpreadText(const PickSheetRun &run, const QString &sLine, qint32 lType, const QString &sVig)
{
    // 0 shows the home team's spread as stored, 1 the away team's; no other side is known.
    const QString side = lType == 0 ? QStringLiteral("Home") : lType == 1 ? QStringLiteral("Away") : QString();
    return Tickets::FormatSpreadWithVig(sLine, side, sVig, sheetOptions(run));
}

QString PickSheetMoneyLineText(const PickSheetRun &run, const QString &sMoneyLine)
{
    return Tickets::FormatMoneyLineText(sMoneyLine, sheetOptions(run));
}

// The writers pass "Over" with the away team's line and "Under" with the home team's; the total
// itself is the same for both.
QString TotalText(const PickSheetRun &run, const QString &sTotal, const QString &sSide, const QString &sVig)
{
    return Tickets::FormatTotalWithVig(sTotal, sSide, sVig, sheetOptions(run));
}

QString TeamText(const QString &rotation, const QString &team)
{
    // Expects a trimmed rotation, as LoadPickSheetGame leaves it; one of blanks would otherwise
    // count as a number. "101" and "Hawks" give "101 Hawks".
    return rotation.isEmpty() ? team : rotation + QLatin1Char(' ') + team;
}

} // namespace Corbalt::Reports::PickSheet
