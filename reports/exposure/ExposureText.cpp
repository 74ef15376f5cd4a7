/*
 * Writes the exposure report as fixed-width text and supplies wording that the workbook writer
 * shares: the notes, date range, game date or time and totals. WriteExposureText walks the sorted
 * rows one game and period at a time: LoadExposureGame fills run.Game, and textLine turns it into
 * an away, a home and, where ties are allowed, a tie line. run.LastSeason decides when a season
 * heading is due, so the run must be initialised before the walk and the rows must come grouped by
 * season. The widths in textLine, block and WriteExposureTextHeader are separate literals that
 * have to agree.
 */
#include "reports/exposure/ExposureWriters.h"

#include "common/Conversion.h"
#include "reports/ReportControl.h"
#include "reports/ReportDataHelpers.h"

#include <QHash>

namespace Corbalt::Reports::Exposure {

namespace {

QString field(const QString &text, int width)
{
    return ReportTextFile::Column(text, width);
}

// An exposure as money; "No Bets" and the empty text as they are.
QString moneyText(const QString &exposure)
{
    return Conv::IsNumeric(exposure) ? Conv::Format(QVariant::fromValue(Conv::CCur(QVariant(exposure))), QStringLiteral("$#,##0.00")) : exposure;
}

// One block of two columns: the line and its exposure, between bars.
QString block(const QString &line, const QString &exposure)
{
    // The width is 4 + 14 + 2 + 14 + 1 = 35: a gap of two, then 33 from first bar to last, the
    // length of each '=' rule in the header.
    return QStringLiteral("  | ") + field(line, 14) + QStringLiteral("| ") + field(exposure, 14) + QLatin1Char('|');
}

// The texts many lines share, each worked out once for the run: a game's date and time, an
// exposure as money.
class LineTexts
{
public:
    QString DateOrTime(const QString &gameDateTime, bool date)
    {
        // One stored game date yields both a date and a time text, so each kind needs its own map
        // under the same key.
        QHash<QString, QString> &seen = date ? m_dates : m_times;
        const auto found = seen.constFind(gameDateTime);
        if (found != seen.cend())
            return *found;
        // Returned by value, because a later insert may rehash the map and leave references into
        // it dangling.
        return seen
            .insert(gameDateTime,
                    FormatGameDateTime(gameDateTime, date ? QStringLiteral("mm/dd/yyyy") : QStringLiteral("h:mm AMPM")))
            .value();
    }
    QString Money(const QString &exposure)
    {
        const auto found = m_money.constFind(exposure);
        if (found != m_money.cend())
            return *found;
        return m_money.insert(exposure, moneyText(exposure)).value();
    }

private:
    QHash<QString, QString> m_dates, m_times, m_money;
};

QString textLine(const ExposureGame &game, int side, LineTexts &texts)
{
    // The tie has a money line alone. The empty fields and blocks keep their widths so that the
    // bars still line up with the lines above.
    if (side == 2)
        return field(QString(), 12) + QStringLiteral("  ") + field(QStringLiteral("Tie"), 40) + QStringLiteral("  ") +
               field(QString(), 8) + block(ExposureMoneyLineText(game.MoneyLineTie), texts.Money(game.TieExposure)) +
               block(QString(), QString()) + block(QString(), QString());
    // The away line carries the date and the over, the home line the time and the under.
    const bool away = side == 1;
    return field(texts.DateOrTime(game.GameDateTime, away), 12) + QStringLiteral("  ") +
           field(away ? game.AwayTeam : game.HomeTeam, 40) + QStringLiteral("  ") +
           field(away ? game.AwayScore : game.HomeScore, 8) +
           block(ExposureMoneyLineText(away ? game.MoneyLineAway : game.MoneyLineHome),
                 texts.Money(away ? game.AwayMoneyExposure : game.HomeMoneyExposure)) +
           block(ExposureLineText(game.Spread, side),
                 texts.Money(away ? game.AwaySpreadExposure : game.HomeSpreadExposure)) +
           block(TotalText(away ? QStringLiteral("o") : QStringLiteral("u"), game.Total),
                 texts.Money(away ? game.OverExposure : game.UnderExposure));
}

} // namespace

const QStringList &ExposureNotes()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. The workbook writer styles the first entry as the title of the others.
    static const QStringList notes = {QStringLiteral("Notes:"),
                                      QStringLiteral("1) Only Straight Wagers are included in this report."),
                                      QStringLiteral("2) ATS = Against The Spread.")};
    return notes;
}

QString ExposureDateRangeText(const QDate &start, const QDate &end)
{
    // Month and day have no leading zero: September 5th prints as 9/5, not 09/05.
    return QStringLiteral("Game Dates: ") + start.toString(QStringLiteral("M/d/yyyy")) + QStringLiteral(" - ") +
           end.toString(QStringLiteral("M/d/yyyy"));
}

QString FormatGameDateTime(const QString &gameDateTime, const QString &pattern)
{
    // CDate is reached only for text that IsDate accepts; other text is shown unchanged.
    return Conv::IsDate(gameDateTime) ? Conv::Format(Conv::CDate(gameDateTime), pattern) : gameDateTime;
}

QString TotalText(const QString &prefix, const QString &total)
{
    // A missing total or "OFF" in any case takes no prefix, while "45.5" with "o" becomes "o45.5".
    if (total.isEmpty() || total.toUpper() == QLatin1String("OFF"))
        return total;
    return prefix + total;
}

QString ExposureTextLine(const ExposureGame &game, int side)
{
    // The cache lasts for this one call; a whole run goes through textLine with a shared one.
    LineTexts texts;
    return textLine(game, side, texts);
}

void WriteExposureTextHeader(ReportTextFile &file)
{
    // 66 is where the first bar falls in a game line: 12 + 2 + 40 + 2 + 8, plus the gap of two
    // that opens a block.
    const QString left(66, QLatin1Char(' '));
    const QString rule(33, QLatin1Char('='));
    // The uneven gaps centre the captions: "ATS" begins at 66 + 30 + 2 + 4 + 14 = 116, so its T
    // stands at 117, over the middle bar of the second block (101 + 16).
    file.WriteLine(left + QStringLiteral("           Money Line         ") + QStringLiteral("  ") + QString(4, QLatin1Char(' ')) +
                   QStringLiteral("              ATS             ") + QString(5, QLatin1Char(' ')) +
                   QStringLiteral("          Total Points        "));
    file.WriteLine(left + rule + QStringLiteral("  ") + rule + QStringLiteral("  ") + rule);
    QString titles = field(QStringLiteral("Game Date"), 12) + QStringLiteral("  ") + field(QStringLiteral("Teams"), 40) +
                     QStringLiteral("  ") + field(QStringLiteral("Score"), 8) + QStringLiteral("  ");
    // Each pass adds 15 + 2 + 15 + 3 = 35 characters, a block's width, with bars at offsets 0, 16
    // and 32 as in block.
    for (const char *caption : {"| Current Line", "| Current Line", "| Current O/U"})
        titles += field(QString::fromLatin1(caption), 15) + QStringLiteral(" |") + field(QStringLiteral(" Exposure"), 15) +
                  QStringLiteral("|  ");
    file.WriteLine(titles);
    QString underline = QString(12, QLatin1Char('=')) + QStringLiteral("  ") + QString(40, QLatin1Char('=')) +
                        QStringLiteral("  ") + QString(8, QLatin1Char('=')) + QStringLiteral("  ");
    for (int i = 0; i < 3; ++i)
        underline += QLatin1Char('|') + QString(15, QLatin1Char('=')) + QLatin1Char('|') + QString(15, QLatin1Char('=')) +
                     QStringLiteral("|  ");
    file.WriteLine(underline);
}

void WriteExposureText(ExposureRun &run, const ReportControl &control, ReportTextFile &file, Platform::Recordset &rows)
{
    QDate start, end;
    // The same parameter gives the query its dates in SetExposureParameters, so the printed range
    // is the one queried.
    GetDateRange(control.Parameter(2), start, end);
    file.WriteLine(control.ReportName());
    file.WriteLine(ExposureDateRangeText(start, end));

    LineTexts texts;
    while (!rows.IsEOF()) {
        const QString season = Conv::Trim(ColumnText(rows, QStringLiteral("Season")));
        // Just the last season is remembered: a season that came back later in the rows would get
        // a second heading.
        if (season != run.LastSeason) {
            run.LastSeason = season;
            const QString rule(season.size(), QLatin1Char('='));
            file.WriteLine();
            file.WriteLine(rule);
            file.WriteLine(season);
            file.WriteLine(rule);
            WriteExposureTextHeader(file);
        }
        // The season is read before this call because loading may move the recordset.
        LoadExposureGame(run, rows);
        QString last = textLine(run.Game, 1, texts);
        file.WriteLine(last);
        last = textLine(run.Game, 0, texts);
        file.WriteLine(last);
        if (run.Game.AllowTies) {
            last = textLine(run.Game, 2, texts);
            file.WriteLine(last);
        }
        // Sized from the last line written, so it fits whether or not that was a tie line.
        file.WriteLine(QString(last.size(), QLatin1Char('-')));
        // This steps to the next game, so the load must stop on the last row it used, not on the
        // row after it. It may also have reached the end, where there is nothing to step over.
        if (!rows.IsEOF())
            rows.MoveNext();
    }
    file.WriteLine();
    for (const QString &note : ExposureNotes())
        file.WriteLine(note);
}

} // namespace Corbalt::Reports::Exposure
