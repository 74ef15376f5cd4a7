#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QUrl>

namespace Corbalt {
class CLinesOdds;
} // namespace Corbalt

// The lines screen's print and exports read what the screen shows into LinesOutput once; the
// texts are then built from it by plain functions, so tests build them without the window.
namespace Corbalt::Lines {

// One game (or proposition) as stored, every value as text and a missing one empty.
struct LinesOutputRow
{
    QString gameDate; // "mm/dd/yyyy"; a stored value that is no date, as stored
    QString gameTime;
    QString rotAway, rotHome;
    QString awayTeam, homeTeam, entity;
    QString moneyLineAway, moneyLineHome, moneyLineTie;
    QString line, vigLineAway, vigLineHome;
    QString overUnder, vigOver, vigUnder;
};

// The choice shown on the screen and its lines.
struct LinesOutput
{
    QString seasonText;     // "2026 NFL"
    QString dateOrWeekText; // "December 14, 2026" or a week's name
    QString periodText;
    QString betStyle; // "Point Spread", "Money Line", "Point Spread & Money Line", "Future"
    bool weeks = false;
    bool allowTies = false;
    bool applyVig = false;
    int period = 0; // 0 the full game
    QDateTime asOf; // when the print or export started
    QList<LinesOutputRow> rows;
};

// The rows of the loaded lines, in the collection's order. Each takes its game's date and time
// from its own record, so a line can never be paired with another game's time.
QList<LinesOutputRow> LinesOutputRows(CLinesOdds &lines);

// Which of the page kinds a bet style prints: games, propositions, or nothing.
enum class OutputKind { Games, Propositions, Nothing };
OutputKind OutputKindOf(const QString &betStyle);

// ---- Text export ----

// The two heading lines of the bet style's columns, each ending CR LF; nothing for an unknown style.
void AppendTextHeadings(QString &sText, const QString &sBetStyle);
// The whole file's text: fixed-width columns, CR LF line ends, and the one CR LF more at the end.
QString LinesExportText(const LinesOutput &output);

// ---- HTML export ----

// The "Powered By" row of the page's first table.
struct PoweredByLink
{
    bool hidden = false;  // the product INI's "[LinesOdds]" "HideHTMLLink"
    QString productName;
    QString webSite; // a link only when it is an http or https address
};

struct HtmlPageOptions
{
    QString refreshInterval; // "HTMLAutoRefreshInterval": whole seconds, else no refresh
    PoweredByLink link;
};

// The whole page, one text without line breaks inside, and the final CR LF. Every value is
// escaped; placeholders are filled in each piece before it joins the page.
QString LinesExportHtml(const LinesOutput &output, const HtmlPageOptions &options);

// ---- Files ----

// Windows-1252 bytes; a character the code page lacks is "?", or with characterReferences its
// numeric reference ("&#8364;" stays a euro in the page, "&#20013;" a character of another script).
QByteArray AnsiBytes(const QString &text, bool characterReferences = false);

// "NFL 10-12-2008 Lines": the sport of the season text (after its year), the date as
// mm-dd-yyyy or the week as it is, and "Odds" for futures; characters no file name may hold
// are left out.
QString ProposedExportName(const LinesOutput &output);

// "mailto:?subject=<file name>&body= ", the file name encoded as one value of the query.
QUrl ExportMailLink(const QString &fileName);

} // namespace Corbalt::Lines
