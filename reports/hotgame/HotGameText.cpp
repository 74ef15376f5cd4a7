/*
 * Lays out the hot game report as fixed-width text and holds the pieces the workbook layout
 * shares: LineMoveBook, the date range text and the column reader. WriteHotGameText first builds
 * the book of line moves from all the rows, then walks the rows once, writing a band when the bet
 * type changes, a header, the picked side's line and its moves in pairs. HotGameRun carries the
 * last bet type from row to row, so the rows must arrive with each bet type together. The caller's
 * recordset is left at its end.
 */
#include "reports/hotgame/HotGameWriters.h"

#include "business/games/CLinesOdds.h"
#include "common/Conversion.h"
#include "common/Variant.h"
#include "reports/ReportControl.h"
#include "reports/ReportDataHelpers.h"

#include <QSet>

#include <array>
#include <optional>

namespace Corbalt::Reports::HotGame {

namespace {

constexpr int kMoveCount = 4;
// Width of the left half of a pair: the right move starts at offset 60 on each of its lines,
// however short the left text is.
constexpr int kPairWidth = 60;

QString textField(const QString &text, int width)
{
    return ReportTextFile::Column(text, width);
}

// The three parts of two moves side by side; a line only when it has something.
void writePair(ReportTextFile &file, const std::optional<LineMove> &left, const std::optional<LineMove> &right)
{
    // Index 0 is the date, 1 the away part, 2 the home part, which is the order the loop below
    // prints them in.
    const auto part = [](const LineMove &move, int i) { return i == 0 ? move.date : i == 1 ? move.away : move.home; };
    for (int i = 0; i < 3; ++i) {
        QString line;
        if (left)
            line += textField(part(*left, i), kPairWidth);
        if (right)
            line += part(*right, i);
        // With neither move there is no text at all, so an absent pair takes up no lines, not even
        // its closing empty one.
        if (line.isEmpty())
            continue;
        file.WriteLine(line);
        // The empty line follows the home part only, so a pair that is written takes four lines.
        if (i == 2)
            file.WriteLine();
    }
}

} // namespace

QString ColumnText(const Platform::Recordset &rows, const QString &column)
{
    return Variant::Text(rows.Value(column));
}

QString HotGameDateRangeText(const ReportControl &control)
{
    QDate start, end;
    // Parameter(1) holds both days in one text: "12/14/2026,12/20/2026" comes out as "Game Dates:
    // 12/14/2026 - 12/20/2026".
    GetDateRange(control.Parameter(1), start, end);
    return QStringLiteral("Game Dates: ") + start.toString(QStringLiteral("M/d/yyyy")) + QStringLiteral(" - ") +
           end.toString(QStringLiteral("M/d/yyyy"));
}

LineMoveBook::LineMoveBook(CLinesOdds &lines, const Platform::Recordset &rows)
{
    // The column is looked up once and the rows are then read by position, which leaves the
    // caller's cursor alone. Rows without a ScheduleID column keep -1 here, so the loop below does
    // not run and the book stays empty.
    int column = -1;
    const QList<Platform::Field> fields = rows.Fields();
    for (int i = 0; i < fields.size() && column < 0; ++i)
        if (fields[i].Name().compare(QStringLiteral("ScheduleID"), Qt::CaseInsensitive) == 0)
            column = i;
    QList<qint32> games;
    // A game stands in several rows; the set drops the repeats while the list keeps the order of
    // first appearance.
    QSet<qint32> seen;
    for (int position = 1; column >= 0 && position <= rows.RecordCount(); ++position) {
        const qint32 game = Conv::CLng(Conv::Val(Variant::Text(rows.ValueAt(position, column))));
        if (!seen.contains(game)) {
            seen.insert(game);
            games << game;
        }
    }
    // A bounded list of keys per statement, well inside both back-ends' limits on parameters.
    constexpr qsizetype kGamesPerRead = 500;
    // 600 games make two reads, of 500 and 100; mid() cuts the last batch to what is left.
    for (qsizetype first = 0; first < games.size(); first += kGamesPerRead) {
        lines.GetLineMovesOfGames(games.mid(first, kGamesPerRead), kMoveCount);
        Platform::Recordset &history = lines.rstData();
        for (; !history.IsEOF() && !history.IsBOF(); history.MoveNext()) {
            const auto text = [&history](const char *name) { return Variant::Text(history.Value(QLatin1String(name))); };
            // Moves are filed by game and period together, so a first half move never shows up in
            // the full game's list.
            const std::pair<qint32, qint32> key(Conv::CLng(Conv::Val(text("ScheduleID"))),
                                                Conv::CInt(Conv::Val(text("Period"))));
            QList<Version> &versions = m_versions[key];
            // Keeps the first four moves of each key in the order they are read, so the history
            // has to come newest first for Moves to keep its promise.
            if (versions.size() < kMoveCount)
                versions.append({text("ModifiedDate"), text("MoneyLineAway"), text("MoneyLineHome"), text("Line"),
                                 text("OverUnder")});
        }
    }
}

QList<LineMove> LineMoveBook::Moves(qint32 scheduleID, qint16 period, const QString &awayTeam, const QString &homeTeam,
                                    int nameWidth) const
{
    const auto name = [nameWidth](const QString &team) { return nameWidth > 0 ? textField(team, nameWidth) : team; };
    QList<LineMove> moves;
    // A game and period without history yields an empty list here, hence no moves rather than an
    // error.
    for (const Version &version : m_versions.value(std::pair<qint32, qint32>(scheduleID, period))) {
        // Numbers count from 1 at the newest move, so "1)" is the latest change.
        const int number = int(moves.size()) + 1;
        moves.append({QString::number(number) + QStringLiteral(") Change Date: ") + version.modified,
                      name(awayTeam) + QStringLiteral("  ML: ") + version.moneyLineAway + QStringLiteral("  O/U : ") +
                          version.overUnder,
                      name(homeTeam) + QStringLiteral("  ML: ") + version.moneyLineHome + QStringLiteral("  Line: ") +
                          version.line});
    }
    return moves;
}

QString WagerCountText(const QString &count)
{
    // "3" becomes "    3", five characters with the leading blank; "12345" becomes " 12345".
    const QString trimmed = Conv::Trim(count);
    // A count wider than its four places is written whole rather than cut to its last digits.
    return QLatin1Char(' ') + (trimmed.size() > 4 ? trimmed : Conv::Right(QStringLiteral("    ") + trimmed, 4));
}

void WriteHotGameTextHeader(ReportTextFile &file)
{
    file.WriteLine();
    file.WriteLine(textField(QStringLiteral("Hot Team"), 40) + QStringLiteral("  ") + textField(QStringLiteral("Period"), 9) +
                   QStringLiteral("  ") + textField(QStringLiteral("# Wagers"), 8) + QStringLiteral("  ") +
                   textField(QStringLiteral("Game"), 100) + QStringLiteral("  "));
    // The dashes repeat the widths of the titles above, 40, 9, 8 and 100 with two blanks after
    // each, 165 in all; change both together with the row in WriteHotGameText.
    file.WriteLine(QString(40, QLatin1Char('-')) + QStringLiteral("  ") + QString(9, QLatin1Char('-')) + QStringLiteral("  ") +
                   QString(8, QLatin1Char('-')) + QStringLiteral("  ") + QString(100, QLatin1Char('-')) +
                   QStringLiteral("  "));
}

void WriteHotGameText(HotGameRun &run, const ReportControl &control, ReportTextFile &file, Platform::Recordset &rows)
{
    const QString dateRange = HotGameDateRangeText(control);
    file.WriteLine(control.ReportName());
    file.WriteLine(dateRange);
    CLinesOdds lines;
    lines.SetActiveConnection(control.ActiveConnection());
    // Must come before the loop: it reads every row's game, and the loop below moves the cursor.
    const LineMoveBook lineMoves(lines, rows);

    while (!rows.IsEOF()) {
        const QString betType = Conv::Trim(ColumnText(rows, QStringLiteral("BetType")));
        // LastBetType starts empty, so the first named bet type gets its band too.
        if (betType != run.LastBetType) {
            run.LastBetType = betType;
            const QString rule(betType.size(), QLatin1Char('='));
            file.WriteLine();
            file.WriteLine(rule);
            file.WriteLine(betType);
            file.WriteLine(rule);
        }
        WriteHotGameTextHeader(file);

        run.WagerCountText = WagerCountText(ColumnText(rows, QStringLiteral("WagerCount")));
        run.GameDateTime = FromEasternTime(ColumnText(rows, QStringLiteral("GameDate")), ColumnText(rows, QStringLiteral("GameTime")));
        const qint32 schedule = Conv::CLng(Conv::Val(ColumnText(rows, QStringLiteral("ScheduleID"))));
        const qint16 period = Conv::CInt(Conv::Val(ColumnText(rows, QStringLiteral("PeriodID"))));
        const QString away = ColumnText(rows, QStringLiteral("AwayTeam"));
        const QString home = ColumnText(rows, QStringLiteral("HomeTeam"));
        // Both names are padded to the longer one so that the "ML:" parts line up: "Dallas" and
        // "Miami" both take six places.
        const int nameWidth = int(qMax(away.size(), home.size()));
        const QString game = away + QStringLiteral(" @ ") + home + QStringLiteral(" (") + run.GameDateTime + QLatin1Char(')');
        file.WriteLine(textField(ColumnText(rows, QStringLiteral("TeamPicked")), 40) + QStringLiteral("  ") +
                       textField(ColumnText(rows, QStringLiteral("Period")), 9) + QStringLiteral("  ") +
                       textField(run.WagerCountText, qMax<int>(8, int(run.WagerCountText.size()))) + QStringLiteral("  ") +
                       textField(game, 100) + QStringLiteral("  "));
        file.WriteLine();
        file.WriteLine(QStringLiteral("Last 4 Line Moves"));
        file.WriteLine(QStringLiteral("-----------------"));

        const QList<LineMove> moves = lineMoves.Moves(schedule, period, away, home, nameWidth);
        const auto move = [&moves](int number) -> std::optional<LineMove> {
            // A number past the last move gives no value, which writePair takes as an empty half.
            return number <= moves.size() ? std::optional<LineMove>(moves[number - 1]) : std::nullopt;
        };
        // Pairs read downwards, 1 above 2 and 3 above 4. Three moves leave move 2 alone in the
        // second pair; a single move leaves that pair out.
        writePair(file, move(1), move(3));
        writePair(file, move(2), move(4));
        // 163 is the row's width, 40 + 9 + 8 + 100 and three gaps of two, without its two trailing
        // blanks.
        file.WriteLine(QString(163, QLatin1Char('=')));
        rows.MoveNext();
    }
    // The comparison is case-sensitive, and the note is written once after all rows, even when
    // there were none.
    if (control.CorbaltCode() == QLatin1String("KT")) {
        file.WriteLine();
        file.WriteLine(QStringLiteral("For Handicapping Purposes Only"));
    }
}

} // namespace Corbalt::Reports::HotGame
