// The HTML page of the lines screen: HTML 4.01 Transitional pieces, in one line, as the book's
// web sites have always taken them.

#include "app/lines/LinesExport.h"

#include "business/tickets/LineTexts.h"
#include "common/Conversion.h"
#include "common/HtmlText.h"

#include <QPair>
#include <algorithm>

namespace Corbalt::Lines {

namespace {

using PieceValues = QList<QPair<QString, QString>>;

const QString kDocType = QStringLiteral("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\">");
// The html, body, table and row pieces carry their own trailing blank, so they can be joined
// without line breaks.
const QString kHtmlStart = QStringLiteral("<html> ");
const QString kBodyStart = QStringLiteral("<body> ");
const QString kTableStart = QStringLiteral("<table border=\"0\" cellpadding=\"0\" cellspacing=\"0\" > ");
const QString kTableEnd = QStringLiteral("</table> ");
const QString kRowStart = QStringLiteral("<tr> ");
const QString kRowEnd = QStringLiteral("</tr> ");
// Leaves its font and cell open; linkRow adds the product name and closes both.
const QString kLinkCellStart = QStringLiteral(
    "<TD align=\"Right\" valign=\"MIDDLE\" bgcolor=\"#FFFFFF\" width=\"670\"><font color=\"#000000\" face=\"Verdana\" "
    "size=\"1\" weight=\"1\">Powered By ");
// Opened by columnHeading and closed by LinesExportHtml after the last row.
const QString kColumnTableStart = QStringLiteral("<table cellpadding=\"0\" cellspacing=\"0\" bordercolor=\"#000000\" > ");
const QString kHeadingRowStart = QStringLiteral("<tr valign=\"MIDDLE\" bgcolor=\"#CC0000\" > ");
const QString kGameRowStart = QStringLiteral("<tr valign=\"TOP\" > ");
// The paragraph is not closed explicitly: HTML 4.01 lets its end tag be left out, and the end of
// the cell ends it.
const QString kParagraph = QStringLiteral("<p style=\"margin-top: 8px; margin-bottom: 8px\"> ");
const QString kFont = QStringLiteral("<font color=\"#000000\" face=\"Verdana\" size=\"2\" weight=\"1\">");
const QString kCellEnd = QStringLiteral("</td> ");
const QString kSeparator = QStringLiteral(" ");
const QString kBorder = QStringLiteral("style=\"border-bottom-style: solid; border-bottom-width: 1\"");

// The label goes into the page as given. The callers pass fixed words such as "Season" or "Week";
// text from the data would have to be escaped first.
QString labelCell(const QString &label)
{
    return QStringLiteral("<TD align=\"LEFT\" valign=\"MIDDLE\" bgcolor=\"#FFFFFF\" width=\"90\"><b><font color=\"#000000\" "
                          "face=\"Verdana\" size=\"2\" weight=\"1\">")
        + label + QStringLiteral("</font></b></TD> ");
}

// Takes a placeholder, not the value: the caller passes the finished cell through filled() with
// the escaped text.
QString valueCell(const QString &placeholder)
{
    return QStringLiteral("<TD align=\"LEFT\" valign=\"MIDDLE\" bgcolor=\"#FFFFFF\" width=\"250\"><font color=\"#000000\" "
                          "face=\"Verdana\" size=\"2\" weight=\"1\">")
        + placeholder + QStringLiteral("</font></TD> ");
}

// A cell of a game row, with the paragraph that follows every cell start.
QString cellStart(const char *align, const char *width)
{
    // ~BgColor stays in the cell as a placeholder, because the row template is built once while
    // the colour changes from row to row.
    return QStringLiteral("<td align=\"") + QLatin1String(align)
        + QStringLiteral("\" valign=\"MIDDLE\" bgcolor=\"~BgColor\" width=\"") + QLatin1String(width)
        + QStringLiteral("\" NOWRAP ") + kBorder + QStringLiteral("> ") + kParagraph;
}

// The heading cells as the page has always written them, the Teams cell with three blanks
// before its width.
QString headingCell(const char *align, const char *width, const QString &text, bool weight = true, int gap = 1)
{
    // The text is not escaped here, since headings such as "&nbsp;Teams" bring their own markup.
    return QStringLiteral("<TD align=\"") + QLatin1String(align) + u'"' + QString(gap, u' ') + QStringLiteral("width=\"")
        + QLatin1String(width)
        + QStringLiteral("\" ") + kBorder + QStringLiteral("><b><font color=\"#FFFFFF\" face=\"Verdana\" size=\"2\" ")
        + (weight ? QStringLiteral("weight=\"1\"") : QString()) + u'>' + text + QStringLiteral("</font></b></TD> ");
}

// An empty text with a line break makes a blank line. The price cells use it between the away and
// home values, so that these stand level with the two teams, which have "@" between them.
QString fontLine(const QString &text, bool lineBreak)
{
    return kFont + text + (lineBreak ? QStringLiteral("</font><br> ") : QStringLiteral("</font> "));
}

// Characters beyond ASCII are left to the file's encoding (AnsiBytes), which writes a reference
// only for those the code page lacks.
QString htmlText(const QString &text)
{
    return Html::Escaped(text, Html::NonAscii::AsIs);
}

// The piece with each placeholder replaced by its value, in one pass: a value is never read
// again, so a name holding "~Date" or "Game Date" is published as it is named.
QString filled(const QString &piece, PieceValues values)
{
    // Longer placeholders are tried first, so one that begins with another's name is not cut
    // short: with "~Line" beside "~LineAway", the longer would win. The list is the function's own
    // copy, so sorting leaves the caller's order alone.
    std::sort(values.begin(), values.end(),
              [](const auto &a, const auto &b) { return a.first.size() > b.first.size(); });
    QString result;
    result.reserve(piece.size() + 64);
    qsizetype i = 0;
    while (i < piece.size()) {
        const qsizetype next = piece.indexOf(u'~', i);
        // No further placeholder: the rest is copied in one go.
        if (next < 0) {
            result += QStringView(piece).mid(i);
            break;
        }
        result += QStringView(piece).mid(i, next - i);
        // Looks for a placeholder that starts exactly at this "~". Each must begin with "~"; an
        // empty one would match anywhere and keep the loop from moving on.
        const auto match = std::find_if(values.cbegin(), values.cend(), [&](const auto &value) {
            return QStringView(piece).mid(next).startsWith(value.first);
        });
        // A "~" that starts no known placeholder is kept as text, and the search goes on behind
        // it.
        if (match == values.cend()) {
            result += u'~';
            i = next + 1;
        } else {
            result += match->second;
            // Continues after the placeholder in the piece. The inserted value is in the result
            // already and is not searched. In "&nbsp;~Odds</font>" the scan resumes at "</font>".
            i = next + match->first.size();
        }
    }
    return result;
}

// Whole seconds, written as a number; any other text gives no refresh.
QString refreshSeconds(const QString &interval)
{
    const QString text = interval.trimmed();
    // Tested digit by digit because toInt would also take a sign: "+5" and "-5" give no refresh,
    // nor does "1.5".
    if (text.isEmpty() || !std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c >= u'0' && c <= u'9'; }))
        return QString();
    bool ok = false;
    const int seconds = text.toInt(&ok);
    // Rewriting the number drops leading zeros, so "060" becomes "60". Zero and numbers too large
    // for an int give no refresh.
    return ok && seconds > 0 ? QString::number(seconds) : QString();
}

QString linkRow(const PoweredByLink &link)
{
    const QUrl site(link.webSite.trimmed(), QUrl::StrictMode);
    const QString scheme = site.scheme().toLower();
    // Only a valid http or https address with a host becomes a link. Anything else, an empty text
    // or an address without a scheme included, shows the product name as plain text.
    const bool web = site.isValid() && !site.host().isEmpty() && (scheme == u"http" || scheme == u"https");
    QString row = kRowStart + kLinkCellStart;
    if (web) {
        // URL encoding does not replace the HTML escaping: an "&" between query values still has
        // to become "&amp;" inside the attribute.
        row += QStringLiteral("<a href=\"") + htmlText(site.toString(QUrl::FullyEncoded))
            + QStringLiteral("\" target=\"_blank\" >") + htmlText(link.productName) + QStringLiteral("</a>");
    } else {
        row += htmlText(link.productName);
    }
    return row + QStringLiteral("</font><br></TD> ") + kRowEnd;
}

// Writes the page from the doctype to the end of the season and date table. The html and body
// elements stay open until pageFooter closes them.
QString headPart(const LinesOutput &output, const HtmlPageOptions &options, const QString &dateLabel)
{
    QString head;
    const QString refresh = refreshSeconds(options.refreshInterval);
    // The page says which code page its bytes are in; the refresh joins the same head.
    head += QStringLiteral("<HEAD> <META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=windows-1252\"> ");
    // The interval stands in the tag without quotes of its own, which works because refreshSeconds
    // returns digits or nothing.
    if (!refresh.isEmpty())
        head += QStringLiteral("<META HTTP-EQUIV=REFRESH CONTENT=") + refresh + QStringLiteral("> ");
    head += QStringLiteral("</HEAD>");
    QString page = kDocType + kHtmlStart + head + kBodyStart + kTableStart;
    if (!options.link.hidden)
        page += linkRow(options.link);
    // Closes the first table whether or not it got a link row, and opens the one for season and
    // date.
    page += kTableEnd + kTableStart;
    page += kRowStart + labelCell(QStringLiteral("Season")) + filled(valueCell(QStringLiteral("~Season")), {{QStringLiteral("~Season"), htmlText(output.seasonText)}}) + kRowEnd;
    page += kRowStart + labelCell(dateLabel)
        + filled(valueCell(QStringLiteral("~GameDate")), {{QStringLiteral("~GameDate"), htmlText(output.dateOrWeekText)}})
        + kRowEnd;
    return page + kTableEnd;
}

// Opens the column table and writes its heading, leaving the table open for the rows. The five
// widths, 110 + 230 + 3 × 110, make 670, the width of the link and footer cells.
QString columnHeading(bool games)
{
    QString heading = kColumnTableStart + kRowStart + kRowEnd + kHeadingRowStart;
    if (games) {
        heading += headingCell("CENTER", "110", QStringLiteral("Game Date"), false)
            + headingCell("LEFT", "230", QStringLiteral("&nbsp;Teams"), true, 3)
            + headingCell("CENTER", "110", QStringLiteral("Money")) + headingCell("CENTER", "110", QStringLiteral("Line"))
            + headingCell("CENTER", "110", QStringLiteral("Over/Under"));
    } else {
        // Propositions need three columns; two blank ones keep the table at five cells and the
        // same width as for games.
        heading += headingCell("CENTER", "110", QStringLiteral("Event Date"), false)
            + headingCell("LEFT", "230", QStringLiteral("&nbsp;Proposition"), true, 3)
            + headingCell("LEFT", "110", QStringLiteral("Odds")) + headingCell("CENTER", "110", QStringLiteral("&nbsp;"))
            + headingCell("CENTER", "110", QStringLiteral("&nbsp;"));
    }
    return heading + kRowEnd;
}

// Builds the template of a game's row once for the whole page; filled() then puts in each game's
// values. A placeholder added here needs its value in LinesExportHtml, or its name appears in the
// page.
QString gameRow(bool allowTies)
{
    QString row = kGameRowStart;
    row += cellStart("CENTER", "110") + fontLine(QStringLiteral("~Day"), true) + fontLine(QStringLiteral("~Date"), true)
        + fontLine(QStringLiteral("~Time"), false) + kCellEnd + kSeparator;
    row += cellStart("LEFT", "230") + fontLine(QStringLiteral("&nbsp;~AwayTeam"), true)
        + fontLine(QStringLiteral("&nbsp;").repeated(10) + u'@', true) + fontLine(QStringLiteral("&nbsp;~HomeTeam"), false)
        + kCellEnd;
    // The money, line and total cells have no cell end of their own: the next cell ends them.
    row += cellStart("CENTER", "110") + fontLine(QStringLiteral("~MoneyLineAway"), true) + fontLine(QString(), true)
        + fontLine(QStringLiteral("~MoneyLineHome"), false);
    // The tie's placeholder is in the row only when ties are allowed, the same condition under
    // which LinesExportHtml supplies its value.
    if (allowTies)
        row += fontLine(QString(), true) + fontLine(QStringLiteral("~MoneyLineTie"), false);
    row += kSeparator + cellStart("CENTER", "110") + fontLine(QStringLiteral("~LineAway"), true) + fontLine(QString(), true)
        + fontLine(QStringLiteral("~LineHome"), false);
    row += kSeparator + cellStart("CENTER", "110") + fontLine(QStringLiteral("~Over"), true) + fontLine(QString(), true)
        + fontLine(QStringLiteral("~Under"), false);
    return row + kRowEnd;
}

// Five cells, as in the proposition heading, the last two holding just a blank.
QString propositionRow()
{
    return kGameRowStart + cellStart("CENTER", "110") + fontLine(QStringLiteral("~Date"), false) + kCellEnd + kSeparator
        + cellStart("LEFT", "230") + fontLine(QStringLiteral("&nbsp;~Entity"), false) + kCellEnd + kSeparator
        + cellStart("LEFT", "110") + fontLine(QStringLiteral("&nbsp;~Odds"), false) + kCellEnd
        + cellStart("LEFT", "110") + fontLine(QStringLiteral("&nbsp;"), false) + kCellEnd + kSeparator
        + cellStart("LEFT", "110") + fontLine(QStringLiteral("&nbsp;"), false) + kCellEnd + kRowEnd;
}

QString rowColour(int counter)
{
    // Counting starts at 1, so the first row is grey, the second white, and so on in turn.
    return counter % 2 == 1 ? QStringLiteral("#EFEFEF") : QStringLiteral("#FFFFFF");
}

// Ends the body and html elements that headPart opened, so it has to come last, after the column
// table is closed.
QString pageFooter(const QString &asOf)
{
    return QStringLiteral("<br> ") + kTableStart + kRowStart
        + QStringLiteral("<TD align=\"RIGHT\" valign=\"MIDDLE\" bgcolor=\"#FFFFFF\" width=\"670\"><font color=\"#000000\" "
                         "face=\"Verdana\" size=\"1\" weight=\"1\">")
        + htmlText(asOf) + QStringLiteral("</font><br></TD> ") + kRowEnd + kTableEnd + QStringLiteral("</body> ")
        + QStringLiteral("</html> ");
}

// "12 Dallas": the rotation and the first 23 characters of the name; no rotation, no blank.
QString pageTeamText(const QString &rotation, const QString &name)
{
    // The rotation is not cut to four characters as in the text export, since a table cell does
    // not depend on a fixed count.
    return (rotation + u' ' + name.left(23)).trimmed();
}

} // namespace

// Puts the page together in order: head, column heading, one filled row for each line, footer. A
// bet style without a layout gives nothing but the final CR LF.
QString LinesExportHtml(const LinesOutput &output, const HtmlPageOptions &options)
{
    const QString asOf = Conv::Format(output.asOf, QStringLiteral("mm/dd/yyyy hh:mm:ss AMPM"));
    QString page;
    switch (OutputKindOf(output.betStyle)) {
    case OutputKind::Games: {
        Tickets::LineTextOptions texts;
        texts.showVig = output.applyVig;
        page += headPart(output, options, output.weeks ? QStringLiteral("Week") : QStringLiteral("Game Date"));
        // The period gets a table of its own because headPart has already closed the one before
        // it. Period 0, the full game, is left out.
        if (output.period > 0) {
            page += kTableStart + kRowStart + labelCell(QStringLiteral("Period"))
                + filled(valueCell(QStringLiteral("~Period")), {{QStringLiteral("~Period"), htmlText(output.periodText)}})
                + kRowEnd + kTableEnd;
        }
        page += columnHeading(true);
        const QString row = gameRow(output.allowTies);
        int counter = 1;
        for (const LinesOutputRow &line : output.rows) {
            QString date;
            QString time;
            // Sets date and time for the values below; the weekday is formatted from the date it
            // returns.
            Tickets::FormatGameTime(line.gameDate, line.gameTime, date, time);
            // Each text is escaped before it goes in, because filled() inserts values as they are.
            // The colour is a constant of this code and needs no escaping.
            PieceValues values{
                {QStringLiteral("~BgColor"), rowColour(counter)},
                {QStringLiteral("~Day"), htmlText(Conv::Format(date, QStringLiteral("dddd")))},
                {QStringLiteral("~Date"), htmlText(date)},
                {QStringLiteral("~Time"), htmlText(time)},
                {QStringLiteral("~AwayTeam"), htmlText(pageTeamText(line.rotAway, line.awayTeam))},
                {QStringLiteral("~HomeTeam"), htmlText(pageTeamText(line.rotHome, line.homeTeam))},
                {QStringLiteral("~MoneyLineAway"), htmlText(Tickets::FormatMoneyLineText(line.moneyLineAway, texts))},
                {QStringLiteral("~MoneyLineHome"), htmlText(Tickets::FormatMoneyLineText(line.moneyLineHome, texts))},
                {QStringLiteral("~LineAway"),
                 htmlText(Tickets::FormatSpreadWithVig(line.line, QStringLiteral("Away"), line.vigLineAway, texts))},
                {QStringLiteral("~LineHome"),
                 htmlText(Tickets::FormatSpreadWithVig(line.line, QStringLiteral("Home"), line.vigLineHome, texts))},
                {QStringLiteral("~Over"),
                 htmlText(Tickets::FormatTotalWithVig(line.overUnder, QStringLiteral("Over"), line.vigOver, texts))},
                {QStringLiteral("~Under"),
                 htmlText(Tickets::FormatTotalWithVig(line.overUnder, QStringLiteral("Under"), line.vigUnder, texts))},
            };
            // The mark "(Tie)" is part of the value, since the team cell has no line for the tie
            // that could name this price.
            if (output.allowTies) {
                values.append({QStringLiteral("~MoneyLineTie"),
                               htmlText(Tickets::FormatMoneyLineText(line.moneyLineTie, texts) + QStringLiteral(" (Tie)"))});
            }
            page += filled(row, values);
            ++counter;
        }
        // The column table must end before the footer, which starts a table of its own.
        page += kTableEnd + pageFooter(QStringLiteral("Lines as of ") + asOf);
        break;
    }
    case OutputKind::Propositions: {
        page += headPart(output, options, QStringLiteral("Event Date"));
        page += columnHeading(false);
        const QString row = propositionRow();
        int counter = 1;
        for (const LinesOutputRow &line : output.rows) {
            // For a proposition the rotation comes from the away side and the odds from the line
            // field, the same fields that the text export reads.
            page += filled(row, {
                {QStringLiteral("~BgColor"), rowColour(counter)},
                {QStringLiteral("~Date"), htmlText(Conv::Format(line.gameDate.trimmed(), QStringLiteral("Short Date")))},
                {QStringLiteral("~Entity"), htmlText(pageTeamText(line.rotAway, line.entity))},
                {QStringLiteral("~Odds"), htmlText(line.line.trimmed())},
            });
            ++counter;
        }
        page += kTableEnd + pageFooter(QStringLiteral("Odds as of ") + asOf);
        break;
    }
    case OutputKind::Nothing:
        break;
    }
    // The only line break of the page, added for each kind.
    return page + QStringLiteral("\r\n");
}

} // namespace Corbalt::Lines
