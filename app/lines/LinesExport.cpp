/*
 * Turns the loaded lines into text copies and builds the plain-text export from them, along with
 * the bytes, the proposed file name and the mail link that the HTML export uses as well.
 * LinesOutputRows reads the fields into rows, the screen puts these into a LinesOutput,
 * LinesExportText lays them out in columns and AnsiBytes encodes the result. The bet style picks
 * the layout through OutputKindOf, which the HTML page asks too. Apart from a code page table that
 * AnsiBytes builds once, the functions keep no state between calls.
 */
#include "app/lines/LinesExport.h"

#include "business/datacore/CField.h"
#include "business/games/CLineOdd.h"
#include "business/games/CLinesOdds.h"
#include "business/tickets/LineTexts.h"
#include "common/Conversion.h"
#include "common/HtmlText.h"
#include "common/LineBreak.h"
#include "common/Variant.h"
#include "platform/web/TextDecoding.h"

#include <QHash>
#include <QUrlQuery>

namespace Corbalt::Lines {

namespace {

// CR LF on every platform: the export writes its bytes without line-end translation, so the text
// must already hold both characters.
const QString &kTextCrLf = kCrLf;

// A value as stored, untrimmed: the total's text goes into its text exactly as it was passed.
QString storedText(const CLineOdd &line, const char *name)
{
    const CField *field = line.Fields().Item(QLatin1String(name));
    return field ? Variant::Text(field->Value()) : QString();
}

QString storedDate(const CLineOdd &line)
{
    const CField *field = line.Fields().Item(QStringLiteral("GameDate"));
    if (!field)
        return QString();
    const QVariant value = field->Value();
    // A value that reads as a date is brought to one form, such as "10/12/2008"; anything else,
    // say "TBA", is kept as trimmed text.
    if (Conv::IsDate(value))
        return Conv::Format(Conv::CDate(value), QStringLiteral("mm/dd/yyyy"));
    return Variant::TrimmedText(value);
}

// A column of width w: the text and blanks, cut to exactly w characters.
QString textColumn(const QString &text, int width)
{
    // The last argument makes it cut as well as pad. Without it a long name would stay whole and
    // push the columns after it to the right.
    return text.leftJustified(width, u' ', true);
}

QString asOfText(const QDateTime &asOf)
{
    return Conv::Format(asOf, QStringLiteral("mm/dd/yyyy hh:mm:ss AMPM"));
}

Tickets::LineTextOptions textOptions(const LinesOutput &output)
{
    // The vig is the one option that follows the screen; the others keep their defaults.
    Tickets::LineTextOptions options;
    options.showVig = output.applyVig;
    return options;
}

// Writes one game as three lines, away team, "@" and home team, with a fourth for the tie where
// ties are allowed. Its column widths must match those of AppendTextHeadings.
void appendGameText(QString &text, const LinesOutput &output, const LinesOutputRow &row)
{
    const Tickets::LineTextOptions options = textOptions(output);
    QString date;
    QString time;
    // Fills date and time through its reference arguments, so it must run before the weekday is
    // formatted from date.
    Tickets::FormatGameTime(row.gameDate, row.gameTime, date, time);
    const auto teamText = [](const QString &rotation, const QString &team) {
        // At most 4 characters, a blank and 23 make 28, which leaves at least two blanks in the
        // column of 30.
        return rotation.left(4) + u' ' + team.left(23);
    };
    text += textColumn(Conv::Format(date, QStringLiteral("dddd")), 12)
        + textColumn(teamText(row.rotAway, row.awayTeam), 30)
        + textColumn(Tickets::FormatMoneyLineText(row.moneyLineAway, options), 7)
        + textColumn(Tickets::FormatSpreadWithVig(row.line, QStringLiteral("Away"), row.vigLineAway, options), 14)
        + textColumn(Tickets::FormatTotalWithVig(row.overUnder, QStringLiteral("Over"), row.vigOver, options), 12)
        + kTextCrLf;
    text += textColumn(date, 12) + textColumn(QStringLiteral("      @"), 25) + kTextCrLf;
    // No line end follows the home team yet: either the tie's line or the closing rule adds it.
    text += textColumn(time, 12) + textColumn(teamText(row.rotHome, row.homeTeam), 30)
        + textColumn(Tickets::FormatMoneyLineText(row.moneyLineHome, options), 7)
        + textColumn(Tickets::FormatSpreadWithVig(row.line, QStringLiteral("Home"), row.vigLineHome, options), 14)
        + textColumn(Tickets::FormatTotalWithVig(row.overUnder, QStringLiteral("Under"), row.vigUnder, options), 12);
    if (output.allowTies) {
        // The tie's money line stands under the other two.
        text += kTextCrLf + QString(16, u' ') + textColumn(QStringLiteral("Tie"), 26)
            + textColumn(Tickets::FormatMoneyLineText(row.moneyLineTie, options), 7);
    }
    // The rule is as long as the columns together: 12 + 30 + 7 + 14 + 12 = 75. A change of a width
    // changes this number too.
    text += kTextCrLf + QString(75, u'-') + kTextCrLf + kTextCrLf;
}

// A character no file name may hold on any of the systems the file may travel to.
bool badInFileName(QChar c)
{
    return c.unicode() < 32 || QStringLiteral("\\/:*?\"<>|").contains(c);
}

} // namespace

QList<LinesOutputRow> LinesOutputRows(CLinesOdds &lines)
{
    QList<LinesOutputRow> rows;
    rows.reserve(lines.Count());
    for (auto &item : lines) {
        const CLineOdd &line = *item;
        LinesOutputRow row;
        // These names must match the record's fields exactly. storedText turns a field it does not
        // find into empty text, so a misspelt name would show as nothing but an empty column.
        row.gameDate = storedDate(line);
        row.gameTime = storedText(line, "GameTime");
        row.rotAway = storedText(line, "RotAway");
        row.rotHome = storedText(line, "RotHome");
        row.awayTeam = storedText(line, "Away Team");
        row.homeTeam = storedText(line, "Home Team");
        row.entity = storedText(line, "Entity");
        row.moneyLineAway = storedText(line, "MoneyLineAway");
        row.moneyLineHome = storedText(line, "MoneyLineHome");
        row.moneyLineTie = storedText(line, "MoneyLineTie");
        row.line = storedText(line, "Line");
        row.vigLineAway = storedText(line, "VigLineAway");
        row.vigLineHome = storedText(line, "VigLineHome");
        row.overUnder = storedText(line, "OverUnder");
        row.vigOver = storedText(line, "VigOver");
        row.vigUnder = storedText(line, "VigUnder");
        rows.append(row);
    }
    return rows;
}

// The comparison is exact, case included. The three game styles share one layout, and an empty or
// unknown style gives Nothing, for which both exports write no content.
OutputKind OutputKindOf(const QString &betStyle)
{
    if (betStyle == QLatin1String("Point Spread") || betStyle == QLatin1String("Money Line")
        || betStyle == QLatin1String("Point Spread & Money Line"))
        return OutputKind::Games;
    if (betStyle == QLatin1String("Future"))
        return OutputKind::Propositions;
    return OutputKind::Nothing;
}

void AppendTextHeadings(QString &sText, const QString &sBetStyle)
{
    switch (OutputKindOf(sBetStyle)) {
    case OutputKind::Games:
        sText += textColumn(QStringLiteral("Game Date"), 12) + textColumn(QStringLiteral("Teams"), 30)
            + textColumn(QStringLiteral("Money"), 7) + textColumn(QStringLiteral("Line"), 14)
            + textColumn(QStringLiteral("Total"), 12) + kTextCrLf;
        // Each underline is shorter than its column, 5 of 7 under "Money" for example, so a gap
        // stays between neighbours.
        sText += textColumn(QString(9, u'='), 12) + textColumn(QString(23, u'='), 30) + textColumn(QString(5, u'='), 7)
            + textColumn(QString(12, u'='), 14) + textColumn(QString(12, u'='), 12) + kTextCrLf;
        break;
    case OutputKind::Propositions:
        // The widths 12, 28 and 14 are those of the proposition rows in LinesExportText; change
        // them together.
        sText += textColumn(QStringLiteral("Event Date"), 12) + textColumn(QStringLiteral("Proposition"), 28)
            + textColumn(QStringLiteral("Odds"), 14) + kTextCrLf;
        sText += textColumn(QString(10, u'-'), 12) + textColumn(QString(11, u'-'), 28) + textColumn(QString(4, u'-'), 14)
            + kTextCrLf;
        break;
    case OutputKind::Nothing:
        break;
    }
}

QString LinesExportText(const LinesOutput &output)
{
    QString text;
    switch (OutputKindOf(output.betStyle)) {
    case OutputKind::Games:
        text += QStringLiteral("Lines (As of ") + asOfText(output.asOf) + u')' + kTextCrLf + kTextCrLf;
        text += QStringLiteral("Season:    ") + output.seasonText + kTextCrLf;
        // The labels are padded to 11 characters each, so the values below one another start in
        // the same column.
        text += (output.weeks ? QStringLiteral("Week:      ") : QStringLiteral("Game Date: ")) + output.dateOrWeekText
            + kTextCrLf;
        // Period 0 is the full game and gets no line of its own.
        if (output.period > 0)
            text += QStringLiteral("Period:    ") + output.periodText + kTextCrLf;
        text += kTextCrLf;
        AppendTextHeadings(text, output.betStyle);
        for (const LinesOutputRow &row : output.rows)
            appendGameText(text, output, row);
        break;
    case OutputKind::Propositions:
        text += QStringLiteral("Odds (As of ") + asOfText(output.asOf) + u')' + kTextCrLf + kTextCrLf;
        text += QStringLiteral("Season:     ") + output.seasonText + kTextCrLf;
        text += QStringLiteral("Event Date: ") + output.dateOrWeekText + kTextCrLf + kTextCrLf;
        AppendTextHeadings(text, output.betStyle);
        // A proposition keeps its odds in the line field. Four characters of rotation and a blank
        // leave 23 of the 28 for the entity.
        for (const LinesOutputRow &row : output.rows) {
            text += textColumn(Conv::Format(row.gameDate.trimmed(), QStringLiteral("Short Date")), 12)
                + textColumn(row.rotAway.left(4) + u' ' + row.entity.trimmed(), 28) + textColumn(row.line.trimmed(), 14)
                + kTextCrLf;
        }
        break;
    case OutputKind::Nothing:
        break;
    }
    // Added for each kind, so a style that prints nothing still gives a text of one CR LF.
    return text + kTextCrLf;
}

QByteArray AnsiBytes(const QString &text, bool characterReferences)
{
    // The code page's upper half, read back from its decoder: one table for both directions.
    static const QHash<char16_t, char> upperHalf = [] {
        QHash<char16_t, char> table;
        QByteArray bytes;
        for (int code = 0x80; code <= 0xFF; ++code)
            bytes.append(char(code));
        // The position in the decoded text stands for the byte, so the decoder must give one
        // UTF-16 unit per byte. Byte 0x80 decodes to the euro sign, and the table then leads from
        // U+20AC back to 0x80.
        const QString decoded = Platform::FromWindows1252(bytes);
        for (int i = 0; i < decoded.size(); ++i)
            table.insert(decoded.at(i).unicode(), char(0x80 + i));
        return table;
    }();
    QByteArray bytes;
    bytes.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        // ASCII has the same values in the code page and needs no lookup.
        if (c < 0x80) {
            bytes.append(char(c));
            continue;
        }
        const auto found = upperHalf.constFind(c);
        if (found != upperHalf.cend()) {
            bytes.append(*found);
            continue;
        }
        // A character beyond the first plane is two halves of one code point.
        char32_t point = c;
        // Both halves are used up together, so the character gives one "?" or one reference:
        // U+1F3C8 becomes "&#127944;" and not two broken numbers.
        if (text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            point = QChar::surrogateToUcs4(text.at(i), text.at(i + 1));
            ++i;
        }
        if (characterReferences)
            bytes.append(Html::CharacterReference(point).toLatin1());
        else
            bytes.append('?');
    }
    return bytes;
}

QString ProposedExportName(const LinesOutput &output)
{
    // "December 14, 2026" becomes "12-14-2026", with hyphens because a slash may not stand in a
    // file name. A week's name passes unchanged.
    const QString dateOrWeek = Conv::IsDate(output.dateOrWeekText)
        ? Conv::Format(output.dateOrWeekText, QStringLiteral("mm-dd-yyyy"))
        : output.dateOrWeekText;
    QString name = output.seasonText.mid(5) + u' ' + dateOrWeek
        + (output.betStyle == QLatin1String("Future") ? QStringLiteral(" Odds") : QStringLiteral(" Lines"));
    // Removal comes before simplified(), which closes the gap it leaves: "Week 1 / 2" ends as
    // "Week 1 2".
    name.removeIf(badInFileName);
    return name.simplified();
}

QUrl ExportMailLink(const QString &fileName)
{
    QUrlQuery query;
    // Encoded beforehand because "&", "#" or "%" in a name would otherwise be read as part of the
    // link: "A & B.txt" becomes "A%20%26%20B.txt". The body is a single encoded blank.
    query.setQueryItems({{QStringLiteral("subject"), QString::fromLatin1(QUrl::toPercentEncoding(fileName))},
                         {QStringLiteral("body"), QStringLiteral("%20")}});
    QUrl link(QStringLiteral("mailto:"));
    // The query is handed over fully encoded and taken strictly, so the "%26" above stays as it
    // is.
    link.setQuery(query.query(QUrl::FullyEncoded), QUrl::StrictMode);
    return link;
}

} // namespace Corbalt::Lines
