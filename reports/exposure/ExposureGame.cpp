/*
 * Gathers consecutive rows of one game and period into a single ExposureGame, and turns stored
 * spreads and money lines into display text. LoadExposureGame starts at the current row, files
 * each payout and pick count under the side that the row names, and stops when ScheduleID or
 * Period changes, so rows of one block must lie side by side. It ends on the block's last row,
 * which lets the caller's own step forward reach the next block. InitExposureReport resets the
 * whole run, while a load replaces only its game.
 */
#include "reports/exposure/ExposureGame.h"

#include "common/Conversion.h"
#include "common/Variant.h"
#include "reports/ReportDataHelpers.h"

#include <cmath>
#include <exception>

namespace Corbalt::Reports::Exposure {

namespace {

const QString kNoBets = QStringLiteral("No Bets");

// The whole number a key column reads as; a text without one is 0.
qint64 keyOf(const Platform::Recordset &rows, const QString &column)
{
    // Keys are compared as rounded numbers, not as texts, so a different spelling of one number
    // does not split a block.
    return std::llround(Conv::Val(ColumnText(rows, column)));
}

void noBetsWhenEmpty(QString &exposure)
{
    if (exposure.isEmpty())
        exposure = kNoBets;
}

QString withoutChar(QString text, QChar c)
{
    return text.remove(c);
}

} // namespace

QString ColumnText(const Platform::Recordset &rows, const QString &column)
{
    return Variant::Text(rows.Value(column));
}

void InitExposureReport(ExposureRun &run)
{
    // A fresh object brings back the defaults from the header, RowCounter 1 and BoxTopRow 4 among
    // them, so a field added there is reset too.
    run = ExposureRun();
}

void LoadExposureGame(ExposureRun &run, Platform::Recordset &rows)
{
    run.Game = ExposureGame();
    ExposureGame &game = run.Game;
    bool postponed = false;
    qint64 period = 0;
    // An exception leaves through the return in the catch, which skips the clearing, the "No Bets"
    // texts, the period prefix and the step back.
    try {
        const qint64 schedule = keyOf(rows, QStringLiteral("ScheduleID"));
        period = keyOf(rows, QStringLiteral("Period"));
        for (;;) {
            // Normally true for the first row only; while the date text stays empty, the next row
            // is tried. HomeScore is assigned anew each time, so " PPD" is not added twice.
            if (game.GameDateTime.isEmpty()) {
                game.GameDateTime =
                    FromEasternTime(ColumnText(rows, QStringLiteral("GameDate")), ColumnText(rows, QStringLiteral("GameTime")));
                game.AwayTeam = ColumnText(rows, QStringLiteral("AwayTeam"));
                game.HomeTeam = ColumnText(rows, QStringLiteral("HomeTeam"));
                game.AwayScore = ColumnText(rows, QStringLiteral("AwayScore"));
                game.HomeScore = ColumnText(rows, QStringLiteral("HomeScore"));
                postponed = Conv::Trim(ColumnText(rows, QStringLiteral("Postponed"))) == QLatin1String("1");
                if (postponed)
                    game.HomeScore += QStringLiteral(" PPD");
            }
            game.AllowTies = Conv::Val(ColumnText(rows, QStringLiteral("AllowTies"))) == 1;

            // Team names are compared exactly: a pick that names neither team stores nothing.
            const QString away = ColumnText(rows, QStringLiteral("AwayTeam"));
            const QString home = ColumnText(rows, QStringLiteral("HomeTeam"));
            const QString payout = ColumnText(rows, QStringLiteral("TotalPayout"));
            const QString picks = ColumnText(rows, QStringLiteral("PickCount"));
            const QString moneyPick = ColumnText(rows, QStringLiteral("MoneyLinePick"));
            // The three kinds of pick are tested separately, so one row can fill more than one.
            // Payouts are set, not added: a later row for the same side replaces the earlier one.
            if (!moneyPick.isEmpty()) {
                game.MoneyLineAway = ColumnText(rows, QStringLiteral("MoneyLineAway"));
                game.MoneyLineHome = ColumnText(rows, QStringLiteral("MoneyLineHome"));
                game.MoneyLineTie = ColumnText(rows, QStringLiteral("MoneyLineTie"));
                if (moneyPick == away) {
                    game.AwayMoneyExposure = payout;
                    game.AwayMoneyPicks = picks;
                } else if (moneyPick == home) {
                    game.HomeMoneyExposure = payout;
                    game.HomeMoneyPicks = picks;
                } else if (moneyPick.toUpper() == QLatin1String("TIE")) {
                    game.TieExposure = payout;
                    game.TiePicks = picks;
                }
            }
            const QString linePick = ColumnText(rows, QStringLiteral("LinePick"));
            if (!linePick.isEmpty()) {
                game.Spread = ColumnText(rows, QStringLiteral("Line"));
                if (linePick == away) {
                    game.AwaySpreadExposure = payout;
                    game.AwaySpreadPicks = picks;
                } else if (linePick == home) {
                    game.HomeSpreadExposure = payout;
                    game.HomeSpreadPicks = picks;
                }
            }
            const QString totalPick = ColumnText(rows, QStringLiteral("OverUnderPick"));
            if (!totalPick.isEmpty()) {
                game.Total = ColumnText(rows, QStringLiteral("OverUnder"));
                if (totalPick == QLatin1String("Over")) {
                    game.OverExposure = payout;
                    game.OverPicks = picks;
                } else if (totalPick == QLatin1String("Under")) {
                    game.UnderExposure = payout;
                    game.UnderPicks = picks;
                }
            }
            rows.MoveNext();
            // The end is tested first because there is no current row to read keys from after it.
            if (rows.IsEOF() || keyOf(rows, QStringLiteral("ScheduleID")) != schedule ||
                keyOf(rows, QStringLiteral("Period")) != period)
                break;
        }
    } catch (const std::exception &) {
        // The partly read game is printed; the layout goes on after the row that failed.
        return;
    }

    // Must come before the "No Bets" step: with the lines emptied, that step finds nothing to
    // fill. Scores and pick counts stay.
    if (postponed) {
        for (QString *field : {&game.MoneyLineAway, &game.MoneyLineHome, &game.MoneyLineTie, &game.Spread, &game.Total,
                               &game.AwayMoneyExposure, &game.HomeMoneyExposure, &game.TieExposure,
                               &game.AwaySpreadExposure, &game.HomeSpreadExposure, &game.OverExposure,
                               &game.UnderExposure})
            field->clear();
    }
    // A kind of wager with a row for the game shows "No Bets" on its other sides.
    if (!game.MoneyLineAway.isEmpty()) {
        // With a single row on the away team, away keeps its payout while home and tie read "No
        // Bets". The tie side is filled whatever AllowTies holds.
        noBetsWhenEmpty(game.AwayMoneyExposure);
        noBetsWhenEmpty(game.HomeMoneyExposure);
        noBetsWhenEmpty(game.TieExposure);
    }
    if (!game.Spread.isEmpty()) {
        noBetsWhenEmpty(game.AwaySpreadExposure);
        noBetsWhenEmpty(game.HomeSpreadExposure);
    }
    if (!game.Total.isEmpty()) {
        noBetsWhenEmpty(game.OverExposure);
        noBetsWhenEmpty(game.UnderExposure);
    }
    // Period 0 gets no prefix; period 2 puts "(2H) " before both names. The picks were matched
    // against the row's own names, which have no prefix.
    if (period != 0) {
        const QString prefix = QStringLiteral("(%1H) ").arg(period);
        game.AwayTeam.prepend(prefix);
        game.HomeTeam.prepend(prefix);
    }
    // The loop has already stepped onto the next block: if rows 1 to 3 belong together it stops on
    // 4 and goes back to 3.
    if (!rows.IsEOF())
        rows.MovePrevious();
}

QString ExposureLineText(const QString &sLine, int iSide)
{
    const QString line = Conv::Trim(sLine);
    const double value = Conv::Val(line);
    if (line.toUpper() == QLatin1String("OFF") || value == 0)
        return line;
    // Old signs are removed so that none is doubled. A stored "-3.5" gives "+3.5" for side 1 and
    // "-3.5" for side 0; "7" gives "-7" and "+7".
    const QString plain = withoutChar(line, QLatin1Char('+'));
    const QString unsigned_ = withoutChar(line, QLatin1Char('-'));
    if (iSide == 1)
        return value > 0 ? QLatin1Char('-') + plain : QLatin1Char('+') + unsigned_;
    if (iSide == 0)
        return value > 0 ? QLatin1Char('+') + plain : QLatin1Char('-') + unsigned_;
    return QString();
}

QString ExposureMoneyLineText(const QString &sMoneyLine)
{
    // The words are tested before the number, since a text that reads as 0 comes back empty.
    const QString upper = sMoneyLine.toUpper();
    if (upper == QLatin1String("OFF") || upper == QLatin1String("EVEN"))
        return upper;
    if (Conv::Val(sMoneyLine) == 0)
        return QString();
    if (sMoneyLine.startsWith(QLatin1Char('+')) || sMoneyLine.startsWith(QLatin1Char('-')))
        return sMoneyLine.left(1) + QLatin1Char('$') + sMoneyLine.mid(1);
    // An unsigned number gets no plus: "150" becomes "$150".
    return QLatin1Char('$') + sMoneyLine;
}

} // namespace Corbalt::Reports::Exposure
