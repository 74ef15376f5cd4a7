/*
 * Builds the pick sheet page as one HTML string and writes it to the report file at the end. A
 * season's blocks are templates with placeholders that begin with a tilde; they are made from the
 * run's layout and season flags, then filled once per season or game. The writer walks the rows in
 * order and starts a new table whenever the season text changes, so a season's rows must arrive
 * together. The run carries the state between rows: current season, its two flags, the row counter
 * and the loaded game. The flags must be set before the templates are rebuilt, because the
 * templates are shaped by them.
 */
#include "reports/picksheet/PickSheetWriters.h"

#include "common/Clock.h"
#include "common/Conversion.h"
#include "common/HtmlText.h"
#include "reports/ReportControl.h"

#include <QHash>
#include <QStringList>

namespace Corbalt::Reports::PickSheet {

namespace {

const QString kTable = QStringLiteral("<TABLE BORDER=\"0\" CELLPADDING=\"0\" CELLSPACING=\"0\">");
const QString kBottom = QStringLiteral("border-bottom-style: solid; border-bottom-width: 1");
// In a game row the left border goes on the date cell and the right border on the teams cell and
// the last cell of each period group, which draws the vertical rules between groups.
const QString kBottomLeft =
    QStringLiteral("border-bottom-style: solid; border-bottom-width: 1;border-left-style:solid; border-left-width:1px");
const QString kBottomRight =
    QStringLiteral("border-bottom-style: solid; border-bottom-width: 1;border-right-style:solid; border-right-width:1px");
// Belongs in template text only: filled copies that unchanged but passes the values through
// escaping.
const QString kNbsp = QStringLiteral("&nbsp;");

// The text is joined on after arg has run, so a percent sign in it is never taken for a place
// marker. It is not escaped here; callers pass markup, fixed words or placeholders.
QString font(const QString &text, const QString &size = QStringLiteral("2"))
{
    return QStringLiteral("<FONT COLOR=\"#000000\" FACE=\"Verdana\" SIZE=\"%1\" WEIGHT=\"1\">").arg(size) + text +
           QStringLiteral("</FONT>");
}

QString boldFont(const QString &text)
{
    return QStringLiteral("<B>") + font(text) + QStringLiteral("</B>");
}

// White text, readable only on the red background that the two header rows set.
QString headerFont(const QString &text)
{
    return QStringLiteral("<B><FONT COLOR=\"#FFFFFF\" FACE=\"Verdana\" SIZE=\"2\" WEIGHT=\"1\">") + text +
           QStringLiteral("</FONT></B>");
}

// A cell of a plain table: align, valign MIDDLE, white, its width.
QString plainCell(const QString &width, const QString &content)
{
    return QStringLiteral("<TD ALIGN=\"LEFT\" VALIGN=\"MIDDLE\" BGCOLOR=\"#FFFFFF\" WIDTH=\"%1\">").arg(width) + content +
           QStringLiteral("</TD>");
}

// Puts every entry on its own line, an empty one included, so cells with three entries line up
// across a game row: day, date and time beside away team, @ and home team. The background stays a
// placeholder, because the shade is known only when the row is filled.
QString gameCell(const QString &align, const QString &width, const QString &border, const QStringList &lines)
{
    QStringList fonts;
    for (const QString &line : lines)
        fonts << font(line);
    return QStringLiteral("<TD ALIGN=\"%1\" VALIGN=\"MIDDLE\" BGCOLOR=\"~BgColor\" WIDTH=\"%2\" NOWRAP STYLE=\"%3\">"
                          "<P STYLE=\"margin-top: 8px; margin-bottom: 8px\">")
               .arg(align, width, border) +
           fonts.join(QStringLiteral("<BR>")) + QStringLiteral("</P></TD>");
}

// An empty width leaves the WIDTH attribute out. The bottom border is asked for by the caption
// row, the lower of the two header rows.
QString headerCell(const QString &align, const QString &width, const QString &text, bool bottom)
{
    QString cell = QStringLiteral("<TD ALIGN=\"%1\"").arg(align);
    if (!width.isEmpty())
        cell += QStringLiteral(" WIDTH=\"%1\"").arg(width);
    if (bottom)
        cell += QStringLiteral(" STYLE=\"%1\"").arg(kBottom);
    return cell + QLatin1Char('>') + headerFont(text) + QStringLiteral("</TD>");
}

// The period groups of a season's table: a period and its title.
struct Group
{
    Period period;
    QString title;
};

// The groups decide the columns of both the header and the game row, so the two stay in step. With
// the full game in the layout, a season with ties gets one group of three cells under a blank
// title.
QList<Group> groupsOf(const PickSheetRun &run)
{
    // A futures season and one with ties show one untitled group where the layout has the
    // full game.
    if (ShowsFullGame(run.Layout) && (run.IsFuture || run.AllowTies))
        return {{kFullGame, QStringLiteral(" ")}};
    // Also reached by a futures season or one with ties when the layout has no full game; it then
    // keeps its titled period groups.
    QList<Group> groups;
    for (const Period period : ShownPeriods(run.Layout))
        groups.append({period, QString::fromLatin1(kPeriodName[size_t(period)])});
    return groups;
}

// The column header opens a table and does not close it: game or futures rows are to follow, and
// the writer adds the closing tag. The other table blocks, season header and footer, are complete
// in themselves.
struct Templates
{
    QString seasonHeader, columnHeader, gameRow, futureRow, footer;
};

// The season's blocks, from its layout, IsFuture and AllowTies.
Templates BuildPickSheetTemplates(const PickSheetRun &run)
{
    Templates t;
    t.seasonHeader = kTable + QStringLiteral(" <TR> ") + plainCell(QStringLiteral("95"), boldFont(QStringLiteral("Season"))) +
                     QLatin1Char(' ') + plainCell(QStringLiteral("250"), font(QStringLiteral("~Season"))) +
                     QStringLiteral(" </TR> </TABLE>");

    const QList<Group> groups = groupsOf(run);
    // Futures win over ties: a season flagged as both gets no tie cells.
    const bool ties = run.AllowTies && !run.IsFuture;
    const QString rowStart = QStringLiteral("<TR VALIGN=\"MIDDLE\" BGCOLOR=\"#CC0000\"> ");
    QString titles = rowStart + headerCell(QStringLiteral("CENTER"), QStringLiteral("110"), QStringLiteral(" "), false) +
                     QLatin1Char(' ') + headerCell(QStringLiteral("LEFT"), QStringLiteral("230"), QStringLiteral(" "), false);
    QString captions = rowStart +
                       headerCell(QStringLiteral("CENTER"), QStringLiteral("110"), QStringLiteral("Game Date"), true) +
                       QLatin1Char(' ') +
                       headerCell(QStringLiteral("LEFT"), QStringLiteral("230"),
                                  run.IsFuture ? QStringLiteral("&nbsp;Proposition") : QStringLiteral("&nbsp;Teams"), true);
    // Adds three cells of 95 to both header rows for each group, matching the three cells a game
    // row has per group. With the two leading cells of 110 and 230, one group makes a table 625
    // wide and each further group adds 285.
    for (const Group &group : groups) {
        // The title sits in the middle one of the three cells, with a blank cell on either side.
        titles += QLatin1Char(' ') + headerCell(QStringLiteral("~MoneyAlign"), QStringLiteral("95"), QStringLiteral(" "), false) +
                  QLatin1Char(' ') + headerCell(QStringLiteral("CENTER"), QStringLiteral("95"), group.title, false) +
                  QLatin1Char(' ') + headerCell(QStringLiteral("CENTER"), QStringLiteral("95"), QStringLiteral(" "), false);
        captions += QLatin1Char(' ') +
                    (run.IsFuture ? headerCell(QStringLiteral("LEFT"), QStringLiteral("95"), QStringLiteral("Odds"), true)
                                  : headerCell(QStringLiteral("~MoneyAlign"), QStringLiteral("95"), QStringLiteral("Money"), true)) +
                    QLatin1Char(' ') +
                    headerCell(QStringLiteral("CENTER"), QStringLiteral("95"),
                               run.IsFuture || run.AllowTies ? kNbsp : QStringLiteral("Line"), true) +
                    QLatin1Char(' ') +
                    headerCell(QStringLiteral("CENTER"), QStringLiteral("95"),
                               run.IsFuture || run.AllowTies ? kNbsp : QStringLiteral("Over/Under"), true);
    }
    // Both header rows were started without an end tag, so that the loop could append cells; each
    // is closed here. Without any group only the title row is kept.
    t.columnHeader = QStringLiteral("<TABLE CELLPADDING=\"0\" CELLSPACING=\"0\" BORDERCOLOR=\"#000000\"> ") + titles +
                     QStringLiteral(" </TR>");
    if (!groups.isEmpty())
        t.columnHeader += QLatin1Char(' ') + captions + QStringLiteral(" </TR>");

    QString row = QStringLiteral("<TR VALIGN=\"TOP\"> ") +
                  gameCell(QStringLiteral("CENTER"), QStringLiteral("110"), kBottomLeft,
                           {QStringLiteral("~Day"), QStringLiteral("~Date"), QStringLiteral("~Time")}) +
                  QLatin1Char(' ') +
                  gameCell(QStringLiteral("LEFT"), QStringLiteral("230"), kBottomRight,
                           {QStringLiteral("&nbsp;~AwayTeam"), kNbsp.repeated(10) + QLatin1Char('@'),
                            QStringLiteral("&nbsp;~HomeTeam")});
    for (const Group &group : groups) {
        // The writer builds its placeholder names from the same suffix table. A name that differs
        // between the two would stay on the page as literal text.
        const QString p = QString::fromLatin1(kPeriodSuffix[size_t(group.period)]);
        row += QLatin1Char(' ') + gameCell(QStringLiteral("CENTER"), QStringLiteral("95"), kBottom,
                                           {QStringLiteral("~MoneyLineAway_") + p, QString(), QStringLiteral("~MoneyLineHome_") + p});
        // A full game with ties shows the tie price alone in its middle cell, between two blank
        // lines, and borrows the away line's placeholder for it. The third cell stays blank but is
        // still written, to keep the columns aligned and the right border drawn.
        if (ties && group.period == kFullGame) {
            row += QLatin1Char(' ') +
                   gameCell(QStringLiteral("CENTER"), QStringLiteral("95"), kBottom, {kNbsp, QStringLiteral("~LineAway_Full"), kNbsp}) +
                   QLatin1Char(' ') + gameCell(QStringLiteral("CENTER"), QStringLiteral("95"), kBottomRight, {kNbsp, QString(), kNbsp});
        } else {
            row += QLatin1Char(' ') +
                   gameCell(QStringLiteral("CENTER"), QStringLiteral("95"), kBottom,
                            {QStringLiteral("~LineAway_") + p, QString(), QStringLiteral("~LineHome_") + p}) +
                   QLatin1Char(' ') +
                   gameCell(QStringLiteral("CENTER"), QStringLiteral("95"), kBottomRight,
                            {QStringLiteral("~Over_") + p, QString(), QStringLiteral("~Under_") + p});
        }
    }
    t.gameRow = row + QStringLiteral(" </TR>");

    // Does not depend on the run. Its five cells have the widths of the date, the teams and one
    // period group, so it fits under a header with a single group.
    t.futureRow = QStringLiteral("<TR VALIGN=\"TOP\"> ") +
                  gameCell(QStringLiteral("CENTER"), QStringLiteral("110"), kBottomLeft, {QStringLiteral("~Date")}) + QLatin1Char(' ') +
                  gameCell(QStringLiteral("LEFT"), QStringLiteral("230"), kBottom, {QStringLiteral("&nbsp;~Entity")}) + QLatin1Char(' ') +
                  gameCell(QStringLiteral("LEFT"), QStringLiteral("95"), kBottom, {QStringLiteral("&nbsp;~Odds")}) + QLatin1Char(' ') +
                  gameCell(QStringLiteral("LEFT"), QStringLiteral("95"), kBottom, {kNbsp}) + QLatin1Char(' ') +
                  gameCell(QStringLiteral("LEFT"), QStringLiteral("95"), kBottomRight, {kNbsp}) + QStringLiteral(" </TR>");

    QStringList footerRows;
    for (const QString &text : {QStringLiteral("~AsOf"), kNbsp, QStringLiteral("~FooterNote")}) {
        footerRows << QStringLiteral("<TR> ") +
                          plainCell(QStringLiteral("670"), font(text, QStringLiteral("1")) + QStringLiteral("<BR>")) +
                          QStringLiteral(" </TR>");
    }
    t.footer = kTable + QLatin1Char(' ') + footerRows.join(QLatin1Char(' ')) + QStringLiteral(" </TABLE>");
    return t;
}

// Fills a block's placeholders in one pass, so a value that holds a placeholder's text stays text.
// Longer names first: "~LineAway_Full" is not "~LineAway" followed by text.
QString filled(const QString &block, const QList<std::pair<QString, QString>> &values)
{
    QString out;
    out.reserve(block.size() * 2);
    qsizetype i = 0;
    // Everything before i has already been copied or replaced, and the inserted values are never
    // scanned again.
    while (i < block.size()) {
        const qsizetype tilde = block.indexOf(QLatin1Char('~'), i);
        if (tilde < 0) {
            out += QStringView(block).mid(i);
            break;
        }
        out += QStringView(block).mid(i, tilde - i);
        const std::pair<QString, QString> *best = nullptr;
        for (const auto &value : values) {
            // Looks through the whole list and keeps the longest name that fits at this tilde, so
            // the order of the values does not matter.
            if (QStringView(block).mid(tilde).startsWith(value.first) && (!best || value.first.size() > best->first.size()))
                best = &value;
        }
        if (best) {
            // Values are escaped here and nowhere earlier in the writer. Characters outside ASCII
            // become character references, which matters because the page head names no character
            // set.
            out += Html::Escaped(best->second, Html::NonAscii::CharacterReference);
            i = tilde + best->first.size();
        } else {
            // A tilde that starts no known name is copied as it is, and the scan goes on right
            // behind it.
            out += QLatin1Char('~');
            i = tilde + 1;
        }
    }
    return out;
}

QString teamCell(const QString &rotation, const QString &team)
{
    return ReportTextFile::Column(TeamText(rotation, team), 40) + QStringLiteral("  ");
}

// Uses the part before the first blank, so "12/14/2026 7:05 PM" is judged by "12/14/2026", a
// Monday. Text that is no date gives an empty string, and the day line then stays blank without
// shifting the date and time below it.
QString weekdayText(const QString &gameDateTime)
{
    const QString date = gameDateTime.section(QLatin1Char(' '), 0, 0);
    return Conv::IsDate(date) ? Conv::Format(Conv::CDate(date), QStringLiteral("dddd")) : QString();
}

} // namespace

// Reads from the current row to the end and changes the run as it goes. The run should come in
// with an empty CurrentSeason: a name left from earlier use would put a separator before the first
// season, or suppress its headers if the names were equal.
void WritePickSheetHtml(PickSheetRun &run, const ReportControl &control, ReportTextFile &file,
                        Platform::Recordset &rows)
{
    // The refresh tag makes a browser reload the page every 60 seconds.
    const QString head =
        QStringLiteral("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\"> <HTML> <HEAD> "
                       "<META HTTP-EQUIV=REFRESH CONTENT=60> </HEAD> <BODY> ") +
        kTable + QStringLiteral(" <TR> ") +
        plainCell(QStringLiteral("95"), boldFont(QStringLiteral("~ReportName")) + QStringLiteral("<BR>")) +
        QStringLiteral(" </TR> <TR> ") + plainCell(QStringLiteral("1000"), boldFont(QStringLiteral("~CorbaltName"))) +
        QStringLiteral(" </TR> </TABLE> <BR>");
    const QString separator =
        kTable + QStringLiteral(" <TR> <TD ALIGN=\"CENTER\" VALIGN=\"MIDDLE\" BGCOLOR=\"~BgColor\" WIDTH=\"95\" NOWRAP>") +
        font(QStringLiteral(" ")) + QStringLiteral("</TD> </TR> </TABLE> <BR>");

    QString page = filled(head, {{QStringLiteral("~ReportName"), control.ReportName()},
                                 {QStringLiteral("~CorbaltName"), control.CorbaltName()}});
    // Made before any row is read, so that the footer exists even when there are no rows. The
    // footer does not depend on the season, so the later rebuilds do not alter it.
    Templates templates = BuildPickSheetTemplates(run);
    bool tableOpen = false;
    // Safe to call with no table open: it then adds nothing, so a report without rows gets no
    // stray closing tag.
    const auto closeTable = [&] {
        if (tableOpen)
            page += QStringLiteral(" </TABLE>");
        tableOpen = false;
    };

    for (; !rows.IsEOF(); NextRow(rows)) {
        const QString season = Conv::Trim(SeasonText(run, rows));
        if (season != run.CurrentSeason) {
            // Both flags are taken from the first row of a season and hold for the rest of its
            // rows. They have to be set before the next call, which reads them to choose columns
            // and cells.
            run.IsFuture = ColumnText(rows, QStringLiteral("BetStyle")) == QLatin1String("Future");
            run.AllowTies = Conv::Val(ColumnText(rows, QStringLiteral("AllowTies"))) == 1;
            templates = BuildPickSheetTemplates(run);
            closeTable();
            // CurrentSeason still holds the previous season here, so the separator falls between
            // two seasons and not before the first.
            if (!run.CurrentSeason.isEmpty())
                page += QLatin1Char(' ') + filled(separator, {{QStringLiteral("~BgColor"), QStringLiteral("#FFFFFF")}});
            run.CurrentSeason = season;
            page += QLatin1Char(' ') + filled(templates.seasonHeader, {{QStringLiteral("~Season"), season}});
            page += QLatin1Char(' ') + filled(templates.columnHeader, {{QStringLiteral("~MoneyAlign"), QStringLiteral("CENTER")}});
            tableOpen = true;
        }
        // Checked after the season change, so a season whose games are all inactive still shows
        // its headers. A skipped game does not raise RowCounter, which keeps the shading
        // alternating over the rows shown.
        if (IsGameInactive(run, rows))
            continue;
        // Must come before the game is used: the reference below points into the run, and its
        // content is replaced for each row.
        LoadPickSheetGame(run, rows);
        const PickSheetGame &game = run.Game;
        // Even counts are white and odd ones grey. The season change above does not reset the
        // counter, so a new season may begin with a grey row.
        QList<std::pair<QString, QString>> values = {
            {QStringLiteral("~BgColor"), run.RowCounter % 2 == 0 ? QStringLiteral("#FFFFFF") : QStringLiteral("#EFEFEF")},
            {QStringLiteral("~Date"), GameDateText(game.GameDateTime)},
        };
        if (run.IsFuture) {
            // A futures proposition arrives in the away team's fields, and its odds in the full
            // game's line, which is read whatever the layout.
            values.append({QStringLiteral("~Entity"), teamCell(game.RotAway, game.AwayTeam)});
            values.append({QStringLiteral("~Odds"), game.periods[kFullGame].LineAway});
            page += QLatin1Char(' ') + filled(templates.futureRow, values);
        } else {
            values.append({QStringLiteral("~Day"), weekdayText(game.GameDateTime)});
            values.append({QStringLiteral("~Time"), GameTimeText(game.GameDateTime)});
            values.append({QStringLiteral("~AwayTeam"), teamCell(game.RotAway, game.AwayTeam)});
            values.append({QStringLiteral("~HomeTeam"), teamCell(game.RotHome, game.HomeTeam)});
            // Has to agree with the choice of cells in BuildPickSheetTemplates. If only one side
            // took the tie form, placeholders would be left unfilled on the page.
            if (ShowsFullGame(run.Layout) && run.AllowTies) {
                const PeriodLines &full = game.periods[kFullGame];
                values.append({QStringLiteral("~MoneyLineAway_Full"), PickSheetMoneyLineText(run, full.MoneyLineAway)});
                values.append({QStringLiteral("~MoneyLineHome_Full"), PickSheetMoneyLineText(run, full.MoneyLineHome)});
                values.append({QStringLiteral("~LineAway_Full"),
                               QStringLiteral("Tie: ") + PickSheetMoneyLineText(run, full.MoneyLineTie)});
                values.append({QStringLiteral("~LineHome_Full"), QString()});
                values.append({QStringLiteral("~Over_Full"), QString()});
                values.append({QStringLiteral("~Under_Full"), QString()});
            } else {
                for (const Period period : ShownPeriods(run.Layout)) {
                    const PeriodLines &lines = game.periods[size_t(period)];
                    const QString p = QString::fromLatin1(kPeriodSuffix[size_t(period)]);
                    values.append({QStringLiteral("~MoneyLineAway_") + p, PickSheetMoneyLineText(run, lines.MoneyLineAway)});
                    values.append({QStringLiteral("~MoneyLineHome_") + p, PickSheetMoneyLineText(run, lines.MoneyLineHome)});
                    values.append({QStringLiteral("~LineAway_") + p, lines.LineAway});
                    values.append({QStringLiteral("~LineHome_") + p, lines.LineHome});
                    // Over and under share one total and differ in the word and the vig shown with
                    // it.
                    values.append({QStringLiteral("~Over_") + p,
                                   TotalText(run, lines.OverUnder, QStringLiteral("Over"), lines.VigOver)});
                    values.append({QStringLiteral("~Under_") + p,
                                   TotalText(run, lines.OverUnder, QStringLiteral("Under"), lines.VigUnder)});
                }
            }
            page += QLatin1Char(' ') + filled(templates.gameRow, values);
        }
        ++run.RowCounter;
    }
    // The last season has no successor whose header would close its table.
    closeTable();
    const QString asOf = QStringLiteral("Odds as of ") +
                         Conv::Format(Clock::Now(), QStringLiteral("mm/dd/yyyy hh:mm:ss AMPM"));
    // For other codes the note is empty, but its footer row is still written.
    const QString note = control.CorbaltCode() == QLatin1String("KT") ? QStringLiteral("For Handicapping Purposes Only")
                                                                       : QString();
    page += QLatin1Char(' ') + filled(templates.footer, {{QStringLiteral("~AsOf"), asOf}, {QStringLiteral("~FooterNote"), note}});
    page += QStringLiteral(" </BODY> </HTML>");
    // The writer sends nothing to the file before this point, so an exception while reading rows
    // leaves no half-written page.
    file.WriteLine(page);
}

} // namespace Corbalt::Reports::PickSheet
