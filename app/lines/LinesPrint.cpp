/*
 * Prints the rows of a lines or odds page as columns of text. PrintLinesOn sets up the fonts,
 * title, footer and sub-headers, then hands the rows to the games or the propositions printer,
 * while the bet style decides which columns appear. The headings are printed once directly and
 * again by a handler when the printer reports a new page. Headings and rows are matched by their
 * column positions alone (1, 20, 50, 65, 85, 105), so a position changed in one has to change in
 * the other.
 */
#include "app/lines/LinesPrint.h"

#include "business/tickets/LineTexts.h"
#include "common/Conversion.h"
#include "common/LineBreak.h"
#include "printing/print/CPrint.h"
#include "printing/print/PrintSurface.h"

#include <algorithm>

namespace Corbalt::Lines {

namespace {

using Printing::CPrint;

const QString &kPrintCrLf = kCrLf;
constexpr int kHeadingStyle = CPrint::fsBold + CPrint::fsUnderline;

// True for the plain spread style and for the one that joins it with the money line, since both
// contain these words.
bool spreadStyle(const QString &betStyle) { return betStyle.contains(QLatin1String("Point Spread")); }

// Vigs print only where the book applies them and the season has spreads.
bool vigColumns(const LinesOutput &output) { return spreadStyle(output.betStyle) && output.applyVig; }

// Prints the two sub-headers, a blank line and the column titles for the bet style. The combined
// style with vig fills the most columns: money line at 50, over/under and line at 65, the two vigs
// at 85 and 105.
void printHeadings(CPrint &print, const LinesOutput &output)
{
    print.BuildLine(CPrint::aAppendPrint, print.SubHeader1(), 1, 0);
    print.BuildLine(CPrint::aAppendPrint, print.SubHeader2(), 1, 0);
    print.BuildLine(CPrint::aBlankLine, QString(), 1, 0);
    const QString &style = output.betStyle;
    if (style == QLatin1String("Future")) {
        print.BuildLine(CPrint::aAppend, QStringLiteral("Event Date"), 1, kHeadingStyle);
        print.BuildLine(CPrint::aAppend, QStringLiteral("Proposition"), 20, kHeadingStyle);
        print.BuildLine(CPrint::aAppend, QStringLiteral("Odds"), 50, kHeadingStyle);
        return;
    }
    print.BuildLine(CPrint::aAppend, QStringLiteral("Game Date"), 1, kHeadingStyle);
    print.BuildLine(CPrint::aAppend, QStringLiteral("Teams"), 20, kHeadingStyle);
    // The exact comparison comes first because the combined style contains these words too. There
    // the money line takes column 50 and moves the spread to 65.
    if (style == QLatin1String("Point Spread")) {
        print.BuildLine(CPrint::aAppend, QStringLiteral("Over/Under & Line"), 50, kHeadingStyle);
    } else if (style.contains(QLatin1String("Money Line"))) {
        print.BuildLine(CPrint::aAppend, QStringLiteral("Money Line"), 50, kHeadingStyle);
        if (spreadStyle(style))
            print.BuildLine(CPrint::aAppend, QStringLiteral("Over/Under & Line"), 65, kHeadingStyle);
    }
    if (vigColumns(output)) {
        print.BuildLine(CPrint::aAppend, QStringLiteral("Vig (ATS)"), 85, kHeadingStyle);
        print.BuildLine(CPrint::aAppendPrint, QStringLiteral("Vig (O/U)"), 105, kHeadingStyle);
    }
}

// "12 Dallas Cowboys": the rotation and at most 22 characters of the name; no rotation, no blank.
QString printedTeam(const QString &rotation, const QString &name)
{
    // The 23 includes the blank, which leaves 22 for the name. The outer trim removes that blank
    // when the rotation is empty.
    return (rotation.trimmed() + (u' ' + name).left(23)).trimmed();
}

// Appends one team's figures to the line its name is on. printGames calls it twice for a game: the
// away call brings the away money line, the away vig and the over vig, the home call the home
// money line, the home vig and the under vig.
void printSideColumns(CPrint &print, const LinesOutput &output, const LinesOutputRow &row, bool away)
{
    const QString &style = output.betStyle;
    // The away line carries the total and the home line the spread, as stored.
    const QString pointsText = away ? QStringLiteral("O/U:  ") + row.overUnder.trimmed()
                                    : QStringLiteral("Line: ") + row.line.trimmed();
    if (style == QLatin1String("Point Spread")) {
        print.BuildLine(CPrint::aAppend, pointsText, 50, 0);
    } else if (style.contains(QLatin1String("Money Line"))) {
        print.BuildLine(CPrint::aAppend, (away ? row.moneyLineAway : row.moneyLineHome).trimmed(), 50, 0);
        if (spreadStyle(style))
            print.BuildLine(CPrint::aAppend, pointsText, 65, 0);
    }
    if (vigColumns(output)) {
        print.BuildLine(CPrint::aAppend, (away ? row.vigLineAway : row.vigLineHome).trimmed(), 85, 0);
        print.BuildLine(CPrint::aAppend, (away ? row.vigOver : row.vigUnder).trimmed(), 105, 0);
    }
}

void printGames(CPrint &print, Printing::PrintSurface &surface, const LinesOutput &output)
{
    // The rule under each game: macrons across the printable width (a longer rule would only
    // run off the paper).
    const double macron = std::max(1.0, surface.TextWidth(QStringLiteral("\u00AF")));
    // The printable width divided by one macron, cut to a whole number and held between 1 and 150:
    // 9000 over 100 gives 90 macrons, while 20000 over 100 would give 200 and is held to 150. The
    // floor of 1.0 on the macron's width prevents a division by zero.
    const QString rule(std::clamp(int(surface.PrintableWidth() / macron), 1, 150), QChar(0x00AF));
    for (const LinesOutputRow &row : output.rows) {
        QString date;
        QString time;
        Tickets::FormatGameTime(row.gameDate, row.gameTime, date, time);
        // The date's parts run down the left side of the block: the weekday beside the away team,
        // the date beside the @ and the time beside the home team.
        print.BuildLine(CPrint::aAppend, Conv::Format(date, QStringLiteral("dddd")), 1, 0);
        print.BuildLine(CPrint::aAppend, printedTeam(row.rotAway, row.awayTeam), 20, 0);
        printSideColumns(print, output, row, true);
        print.BuildLine(CPrint::aAppend, date, 1, 0);
        print.BuildLine(CPrint::aAppendPrint, QStringLiteral("@"), 20, 0);
        print.BuildLine(CPrint::aAppend, time, 1, 0);
        print.BuildLine(CPrint::aAppend, printedTeam(row.rotHome, row.homeTeam), 20, 0);
        printSideColumns(print, output, row, false);
        print.BuildLine(CPrint::aAppendPrint, rule, 1, 0);
        // The next game's four lines go on this page whole, or all on the next.
        print.IsThereEnoughRoom(QStringLiteral("test"), 4);
    }
}

// Gives each proposition its date, its rotation and entity, and its odds, which are stored in the
// row's line field.
void printPropositions(CPrint &print, const LinesOutput &output)
{
    for (const LinesOutputRow &row : output.rows) {
        print.BuildLine(CPrint::aAppend, Conv::Format(row.gameDate.trimmed(), QStringLiteral("Short Date")), 1, 0);
        print.BuildLine(CPrint::aAppend, (row.rotAway.trimmed() + u' ' + row.entity).trimmed(), 20, 0);
        print.BuildLine(CPrint::aAppend, row.line.trimmed(), 50, 0);
    }
}

} // namespace

void PrintLinesOn(Printing::PrintSurface &surface, const LinesOutput &output, int orientation)
{
    CPrint print(surface);
    print.SetOrientation(orientation);
    print.SetFontName(QStringLiteral("Courier New"));
    print.SetFontSize(10);
    const OutputKind kind = OutputKindOf(output.betStyle);
    // A style with nothing to print skips the header, the footer and the rows, and goes on to
    // EndDoc, which still ends the document.
    if (kind != OutputKind::Nothing) {
        const bool games = kind == OutputKind::Games;
        print.SetHeader(games ? QStringLiteral("Lines") : QStringLiteral("Odds"));
        print.SetHeaderFontSize(12);
        print.SetHeaderFontName(print.FontName());
        print.SetHeaderStyle(CPrint::fsCenter + CPrint::fsBold + CPrint::fsUnderline);
        print.SetFooter(QStringLiteral("Date Printed: ")
                        + Conv::Format(output.asOf, QStringLiteral("mm/dd/yyyy hh:mm:ss AMPM")));
        print.SetFooterFontSize(8);
        print.SetFooterFontName(print.FontName());
        print.SetFooterStyle(CPrint::fsRightJustify);
        if (games) {
            print.SetSubHeader1(QStringLiteral("Season:    ") + output.seasonText);
            QString second = (output.weeks ? QStringLiteral("Week:      ") : QStringLiteral("Game Date: "))
                + output.dateOrWeekText;
            // A period above 0 adds a line of its own to the second sub-header, followed by a
            // further line break.
            if (output.period > 0)
                second += kPrintCrLf + QStringLiteral("Period:    ") + output.periodText + kPrintCrLf;
            print.SetSubHeader2(second);
        } else {
            print.SetSubHeader1(QStringLiteral("Season:     ") + output.seasonText);
            print.SetSubHeader2(QStringLiteral("Event Date: ") + output.dateOrWeekText);
        }
        // Connected before any row is printed, so that a page begun in the middle of the rows gets
        // its headings. The handler holds print and output by reference: with print as the context
        // object the connection ends when print is destroyed, and output belongs to the caller and
        // outlives it.
        QObject::connect(&print, &CPrint::NewPageGenerated, &print, [&print, &output] { printHeadings(print, output); });
        print.InitializePrint(true);
        printHeadings(print, output);
        if (games)
            printGames(print, surface, output);
        else
            printPropositions(print, output);
    }
    print.EndDoc();
}

} // namespace Corbalt::Lines
