#include "reports/picksheet/PickSheetWriters.h"

#include "common/Conversion.h"
#include "reports/ReportControl.h"
#include "reports/ReportDataHelpers.h"

#include <QHash>

#include <algorithm>

namespace Corbalt::Reports::PickSheet {

namespace {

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
    QString Of(const QString &gameDateTime, bool date)
    {
        return once(date ? m_dates : m_times, gameDateTime,
                    [&] { return date ? GameDateText(gameDateTime) : GameTimeText(gameDateTime); });
    }
    QString MoneyLine(const PickSheetRun &run, const QString &moneyLine)
    {
        return once(m_moneyLines, moneyLine, [&] { return PickSheetMoneyLineText(run, moneyLine); });
    }
    QString Total(const PickSheetRun &run, const QString &total, bool over, const QString &vig)
    {
        return once(over ? m_overs : m_unders, total + QChar(0x1f) + vig, [&] {
            return TotalText(run, total, over ? QStringLiteral("Over") : QStringLiteral("Under"), vig);
        });
    }

private:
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
    const qsizetype kept = std::min<qsizetype>(text.size(), width);
    line.append(QStringView(text).left(kept));
    line.resize(line.size() + (width - kept), QLatin1Char(' '));
}

QString gameLine(const PickSheetRun &run, bool away, LineTexts &texts)
{
    const PickSheetGame &game = run.Game;
    const QList<Period> periods = textPeriods(run);
    QString line;
    line.reserve(kLeftWidth + 39 * periods.size() + 1);
    appendCell(line, texts.Of(game.GameDateTime, away), 12);
    line.append(QLatin1String("  "));
    appendCell(line, away ? TeamText(game.RotAway, game.AwayTeam) : TeamText(game.RotHome, game.HomeTeam), 40);
    line.append(QLatin1String("  "));
    for (const Period period : periods) {
        const PeriodLines &lines = game.periods[size_t(period)];
        line.append(QLatin1String("| "));
        if (futureOdds(run, period)) {
            appendCell(line, lines.LineAway, 8);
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
    if (!rows.IsEOF())
        rows.MoveNext();
}

QString ShortDateText(const QDate &date)
{
    return date.toString(QStringLiteral("M/d/yyyy"));
}

QString GameDateText(const QString &gameDateTime)
{
    const QString date = gameDateTime.section(QLatin1Char(' '), 0, 0);
    return Conv::IsDate(date) ? Conv::Format(Conv::CDate(date), QStringLiteral("mm/dd/yyyy")) : date;
}

QString GameTimeText(const QString &gameDateTime)
{
    const QString time = Conv::Trim(gameDateTime.section(QLatin1Char(' '), 1));
    if (time.isEmpty())
        return QStringLiteral("12:00 AM"); // a date alone is its midnight
    // A time that does not read as one ("TBA") is shown as stored.
    return Conv::IsDate(time) ? Conv::Format(Conv::CDate(time), QStringLiteral("h:mm AMPM")) : time;
}

void WritePickSheetTextHeader(const PickSheetRun &run, ReportTextFile &file)
{
    const QList<Period> periods = textPeriods(run);
    if (periods.isEmpty()) {
        file.WriteLine(QStringLiteral("Game Date") + blanks(5) + QStringLiteral("Teams") + blanks(37));
        return;
    }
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
    for (; !rows.IsEOF(); NextRow(rows)) {
        const QString season = Conv::Trim(ColumnText(rows, QStringLiteral("Season")));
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
        if (IsGameInactive(run, rows)) {
            ++run.RowCounter;
            continue;
        }
        LoadPickSheetGame(run, rows);
        QString last = gameLine(run, true, texts);
        file.WriteLine(last);
        if (!run.IsFuture) {
            last = gameLine(run, false, texts);
            file.WriteLine(last);
            if (run.AllowTies) {
                // One tie line, under the first period's column, always with the full game's odds.
                last = blanks(14) + QStringLiteral("Tie") + blanks(39) + QStringLiteral("| ") +
                       cell(texts.MoneyLine(run, run.Game.periods[kFullGame].MoneyLineTie), 8) +
                       QLatin1Char('|') + blanks(13) + QLatin1Char('|') + blanks(14) + QLatin1Char('|');
                file.WriteLine(last);
            }
        }
        file.WriteLine(QString(last.size(), QLatin1Char('-')));
    }
    if (kt) {
        file.WriteLine();
        file.WriteLine(QStringLiteral("For Handicapping Purposes Only"));
    }
}

} // namespace Corbalt::Reports::PickSheet
