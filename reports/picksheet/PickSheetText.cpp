/*
 * Writes the pick sheet as fixed-width text: a title, a heading block for each new season, then
 * the away line over the home line for each game, with one group of columns per period.
 * WritePickSheetText drives the loop; at a change of season it sets IsFuture and AllowTies first,
 * because the heading and the game lines choose their periods from them. Heading and game lines
 * are built separately and line up only because their widths agree. The row step and the date and
 * time texts defined here also serve the workbook writer.
 */
#include "reports/picksheet/PickSheetWriters.h"

#include "common/Conversion.h"
#include "reports/ReportControl.h"
#include "reports/ReportDataHelpers.h"

#include <QHash>

#include <algorithm>
#include <optional>
#include <utility>

namespace Corbalt::Reports::PickSheet {

namespace {

// The part left of the first period: 12 for date or time, 2 blanks, 40 for the team and 2 blanks
// make 56. The heading and the tie line count on the same sum.
constexpr int kLeftWidth = 56;

QString cell(const QString &text, int width)
{
    return ReportTextFile::Column(text, width);
}

QString blanks(int count)
{
    return QString(count, QLatin1Char(' '));
}

// A futures season or one with ties shows the full game alone when the layout has it.
QList<Period> textPeriods(const PickSheetRun &run)
{
    // A layout without the full game, such as Layout1st, keeps its own periods even for a futures
    // season or one with ties.
    if (ShowsFullGame(run.Layout) && (run.IsFuture || run.AllowTies))
        return {kFullGame};
    return ShownPeriods(run.Layout);
}

bool futureOdds(const PickSheetRun &run, Period period)
{
    return run.IsFuture && period == kFullGame;
}

// The texts many lines share, each worked out once for the run: a game's date and time, a money
// line and a total with its side and vig as shown.
class LineTexts
{
public:
    // A game's date shown depends on its day alone, its time on the rest: many games share each.
    QString Of(const QString &gameDateTime, bool date)
    {
        const qsizetype blank = gameDateTime.indexOf(QLatin1Char(' '));
        // "10/5/2024 7:30 PM" gives the key "10/5/2024" for the date and "7:30 PM" for the time.
        // Without a blank, left(-1) returns the whole text as the date, and the time key is empty.
        const QString key = date ? gameDateTime.left(blank) : blank < 0 ? QString() : gameDateTime.mid(blank + 1);
        return once(date ? m_dates : m_times, key,
                    [&] { return date ? GameDateText(gameDateTime) : GameTimeText(gameDateTime); });
    }
    QString MoneyLine(const PickSheetRun &run, const QString &moneyLine)
    {
        // The key holds the money line alone, not the run's options, so one LineTexts may serve
        // only one run.
        return once(m_moneyLines, moneyLine, [&] { return PickSheetMoneyLineText(run, moneyLine); });
    }
    QString Total(const PickSheetRun &run, const QString &total, bool over, const QString &vig)
    {
        // Over and under have separate hashes, so the side need not be in the key; the separator
        // keeps total and vig from running together.
        return once(over ? m_overs : m_unders, total + QChar(0x1f) + vig, [&] {
            return TotalText(run, total, over ? QStringLiteral("Over") : QStringLiteral("Under"), vig);
        });
    }

private:
    // Calls make only when the key is new, so repeated texts cost one lookup. The result must
    // depend on nothing but the key and what stays fixed for the run.
    template <typename Make>
    static QString once(QHash<QString, QString> &seen, const QString &key, Make make)
    {
        const auto found = seen.constFind(key);
        if (found != seen.cend())
            return *found;
        return seen.insert(key, make()).value();
    }
    QHash<QString, QString> m_dates, m_times, m_moneyLines, m_overs, m_unders;
};

// Appends a fixed-width column (ReportTextFile::Column) without a copy of its own.
void appendCell(QString &line, const QString &text, int width)
{
    // Text longer than the column is cut and shorter text is filled with blanks, so the line grows
    // by exactly the width: "-110" in 8 gets four blanks.
    const qsizetype kept = std::min<qsizetype>(text.size(), width);
    line.append(QStringView(text).left(kept));
    line.resize(line.size() + (width - kept), QLatin1Char(' '));
}

// TeamText in a 40-wide column, without a copy of its own.
void appendTeam(QString &line, const QString &rotation, const QString &team)
{
    // The line already holds the date column, so the team's width is measured from here. "101
    // Hawks" is 9 long and gets 31 blanks.
    const qsizetype start = line.size();
    if (!rotation.isEmpty())
        line.append(rotation).append(QLatin1Char(' '));
    line.append(team);
    const qsizetype width = line.size() - start;
    if (width > 40)
        line.truncate(start + 40);
    else
        line.resize(start + 40, QLatin1Char(' '));
}

QString gameLine(const PickSheetRun &run, const QList<Period> &periods, bool away, LineTexts &texts)
{
    const PickSheetGame &game = run.Game;
    QString line;
    // Each period takes 39: bar and blank with 8 for the money line, the same with 12 for the
    // spread, and with 13 for the total. Three periods make 56 + 117 + 1 = 174 with the closing
    // bar.
    line.reserve(kLeftWidth + 39 * periods.size() + 1);
    // The away line carries the game's date and the home line its time.
    appendCell(line, texts.Of(game.GameDateTime, away), 12);
    line.append(QLatin1String("  "));
    appendTeam(line, away ? game.RotAway : game.RotHome, away ? game.AwayTeam : game.HomeTeam);
    line.append(QLatin1String("  "));
    for (const Period period : periods) {
        const PeriodLines &lines = game.periods[size_t(period)];
        line.append(QLatin1String("| "));
        if (futureOdds(run, period)) {
            appendCell(line, lines.LineAway, 8);
            // Futures odds fill one cell; 2 + 8 + 29 keeps the group at 39, so the closing bar
            // stays under the heading's.
            line.resize(line.size() + 29, QLatin1Char(' '));
            continue;
        }
        appendCell(line, texts.MoneyLine(run, away ? lines.MoneyLineAway : lines.MoneyLineHome), 8);
        line.append(QLatin1String("| "));
        appendCell(line, away ? lines.LineAway : lines.LineHome, 12);
        line.append(QLatin1String("| "));
        appendCell(line, texts.Total(run, lines.OverUnder, away, away ? lines.VigOver : lines.VigUnder), 13);
    }
    line.append(QLatin1Char('|'));
    return line;
}

} // namespace

void NextRow(Platform::Recordset &rows)
{
    // Loading the last game leaves the rows at their end, so the loop's step must not move again
    // from there.
    if (!rows.IsEOF())
        rows.MoveNext();
}

QString ShortDateText(const QDate &date)
{
    return date.toString(QStringLiteral("M/d/yyyy"));
}

namespace {

// "M/d/yyyy" of a real date, zero-padded as "mm/dd/yyyy" without reading it as a date first.
std::optional<QString> paddedUsDate(QStringView date)
{
    int parts[3] = {0, 0, 0}, digits[3] = {0, 0, 0}, part = 0;
    for (const QChar c : date) {
        // Only two slashes are taken as separators; a third falls through to the digit test and
        // rejects the text.
        if (c == QLatin1Char('/') && part < 2) {
            ++part;
            continue;
        }
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
        parts[part] = parts[part] * 10 + (c.unicode() - u'0');
        ++digits[part];
    }
    // "9/5/2024" passes and becomes "09/05/2024", while "2/30/2024" fails the calendar check. The
    // lower bound on the year rules out texts such as "0024", which would lose their zeros when
    // written back as a number.
    if (part != 2 || digits[0] < 1 || digits[0] > 2 || digits[1] < 1 || digits[1] > 2 || digits[2] != 4 ||
        parts[2] < 1000 || !QDate::isValid(parts[2], parts[0], parts[1]))
        return std::nullopt;
    const auto two = [](int n) { return QString::number(n).rightJustified(2, QLatin1Char('0')); };
    return two(parts[0]) + QLatin1Char('/') + two(parts[1]) + QLatin1Char('/') + QString::number(parts[2]);
}

} // namespace

QString GameDateText(const QString &gameDateTime)
{
    const QString date = gameDateTime.section(QLatin1Char(' '), 0, 0);
    // The quick reading covers the plain form; other forms go through the slower conversion, and
    // text that is no date is returned unchanged.
    if (const auto padded = paddedUsDate(date))
        return *padded;
    return Conv::IsDate(date) ? Conv::Format(Conv::CDate(date), QStringLiteral("mm/dd/yyyy")) : date;
}

QString GameTimeText(const QString &gameDateTime)
{
    // Takes everything after the first blank, so "7:30 PM" keeps its second part.
    const QString time = Conv::Trim(gameDateTime.section(QLatin1Char(' '), 1));
    if (time.isEmpty())
        return QStringLiteral("12:00 AM"); // a date alone is its midnight
    // A time that does not read as one ("TBA") is shown as stored.
    return Conv::IsDate(time) ? Conv::Format(Conv::CDate(time), QStringLiteral("h:mm AMPM")) : time;
}

void WritePickSheetTextHeader(const PickSheetRun &run, ReportTextFile &file)
{
    // Reads the run's IsFuture and AllowTies, so the caller must set them for the new season
    // before this call.
    const QList<Period> periods = textPeriods(run);
    if (periods.isEmpty()) {
        file.WriteLine(QStringLiteral("Game Date") + blanks(5) + QStringLiteral("Teams") + blanks(37));
        return;
    }
    // One bar and 38 dashes are the 39 of a period in a game line. The names row (1 + 13 + 25) and
    // both forms of the captions come to 39 as well; a change to one width has to be made in all
    // of them.
    const QString rule = QLatin1Char('|') + QString(38, QLatin1Char('-'));
    QString dashes, names, captions, underline;
    for (const Period period : periods) {
        dashes += rule;
        names += QLatin1Char('|') + blanks(13) + cell(QString::fromLatin1(kPeriodName[size_t(period)]), 25);
        captions += futureOdds(run, period) ? QStringLiteral("| Odds") + blanks(33)
                                            : QStringLiteral("| Money   |   Line      |   O/U        ");
        underline += rule;
    }
    const QString close = QStringLiteral("|  ");
    file.WriteLine(blanks(kLeftWidth) + dashes + close);
    file.WriteLine(blanks(kLeftWidth) + names + close);
    file.WriteLine(blanks(kLeftWidth) + dashes + close);
    file.WriteLine(QStringLiteral("Game Date") + blanks(5) + QStringLiteral("Teams") + blanks(37) + captions + close);
    file.WriteLine(QString(kLeftWidth, QLatin1Char('-')) + underline + close);
}

void WritePickSheetText(PickSheetRun &run, const ReportControl &control, ReportTextFile &file,
                        Platform::Recordset &rows)
{
    QDate start, end;
    GetDateRange(control.Parameter(1), start, end);
    const bool kt = control.CorbaltCode() == QLatin1String("KT");
    file.WriteLine(control.ReportName());
    file.WriteLine(kt ? control.CorbaltName()
                      : QStringLiteral("Game Dates: ") + ShortDateText(start) + QStringLiteral(" - ") + ShortDateText(end));

    LineTexts texts;
    // The periods a game line shows, worked out again when a game's season rules differ.
    QList<Period> periods;
    // Empty at first, so the first game loaded differs from it and works out its periods.
    std::optional<std::pair<bool, bool>> periodsFor;
    for (; !rows.IsEOF(); NextRow(rows)) {
        const QString season = Conv::Trim(SeasonText(run, rows));
        // Runs before the inactive test, so a season gets its heading even when its games are all
        // left out.
        if (season != run.CurrentSeason) {
            run.IsFuture = ColumnText(rows, QStringLiteral("BetStyle")) == QLatin1String("Future");
            run.AllowTies = Conv::Val(ColumnText(rows, QStringLiteral("AllowTies"))) == 1;
            run.CurrentSeason = season;
            const QString rule(season.size(), QLatin1Char('='));
            file.WriteLine();
            file.WriteLine(rule);
            file.WriteLine(season);
            file.WriteLine(rule);
            WritePickSheetTextHeader(run, file);
        }
        // Skips just this row; further rows of the same game come round the loop and are tested in
        // their turn.
        if (IsGameInactive(run, rows)) {
            ++run.RowCounter;
            continue;
        }
        LoadPickSheetGame(run, rows);
        // Checked after loading, because LoadPickSheetGame sets AllowTies from the game's own rows
        // and may change what the season's first row gave.
        if (periodsFor != std::pair(run.IsFuture, run.AllowTies)) {
            periods = textPeriods(run);
            periodsFor = std::pair(run.IsFuture, run.AllowTies);
        }
        QString last = gameLine(run, periods, true, texts);
        file.WriteLine(last);
        // A futures entry has only the line with its odds; no home or tie line follows.
        if (!run.IsFuture) {
            last = gameLine(run, periods, false, texts);
            file.WriteLine(last);
            if (run.AllowTies) {
                // One tie line, under the first period's column, always with the full game's odds.
                last = blanks(14) + QStringLiteral("Tie") + blanks(39) + QStringLiteral("| ") +
                       cell(texts.MoneyLine(run, run.Game.periods[kFullGame].MoneyLineTie), 8) +
                       QLatin1Char('|') + blanks(13) + QLatin1Char('|') + blanks(14) + QLatin1Char('|');
                file.WriteLine(last);
            }
        }
        // The rule is as long as the last line written, for example 56 + 39 + 1 = 96 with one
        // period, which is also the length of the tie line.
        file.WriteLine(QString(last.size(), QLatin1Char('-')));
    }
    if (kt) {
        file.WriteLine();
        file.WriteLine(QStringLiteral("For Handicapping Purposes Only"));
    }
}

} // namespace Corbalt::Reports::PickSheet
