/*
 * Turns the database rows of a wager into the printed lines of its picks. WritePickLines first
 * reads the rows into a list of texts, sorted by place for an if-wager, and then builds the lines
 * of each pick from that list. Reading therefore ends before the first line is written, and the
 * recordset already stands past the wager by then. The lines go out through WriteReportLine, which
 * decides between file and sheet and counts the sheet's rows.
 */
#include "reports/wagerticket/TicketLines.h"

#include "business/datacore/TextHelpers.h"
#include "business/datacore/modCorbalt.h"
#include "business/tickets/TicketText.h"
#include "common/Conversion.h"
#include "common/Variant.h"
#include "reports/ReportDataHelpers.h"

#include <QList>

#include <array>
#include <utility>
#include <vector>

namespace Corbalt::Reports::WagerTicket {

namespace {

constexpr int kColumns = 17; // the pick table's columns in use; one more stays spare
constexpr qint16 kLineColumn = 2;
// As wide as "Score   : ", so the home team and the game time stand under the away team.
const QString kTen(10, QLatin1Char(' '));

using PickRow = std::array<QString, kColumns>;

// The fields of a wager's rows as trimmed texts, each found by name once for all its rows.
class RowTexts
{
public:
    // Keeps a reference, so the recordset must outlive this object.
    explicit RowTexts(const Platform::Recordset &rows)
        : m_rows(rows)
    {
    }
    QString operator()(const char *name)
    {
        // This compares pointers, not characters. The same name at another address just adds a
        // second entry for the same field, with the same value.
        for (const auto &[known, field] : m_fields)
            if (known == name)
                return Variant::TrimmedText(field.Value());
        // The field is kept while the recordset moves on, and its value is asked for anew on each
        // call, so it follows the current row.
        m_fields.emplace_back(name, m_rows.Field(QLatin1String(name)));
        return Variant::TrimmedText(m_fields.back().second.Value());
    }

private:
    const Platform::Recordset &m_rows;
    std::vector<std::pair<const char *, Platform::Field>> m_fields;
};

} // namespace

void WriteReportLine(const QString &sOutput, const QString &sLine, const QString &sIndent, qint32 &lRow, qint16 iCol,
                     ReportTextFile *file, ReportSheet *sheet)
{
    if (sOutput == QLatin1String("Text")) {
        // lRow stays as it is here, since lines in a file simply follow one another.
        if (file)
            file->WriteLine(sIndent + sLine);
    } else if (sOutput == QLatin1String("Excel")) {
        if (sheet && !sLine.trimmed().isEmpty())
            sheet->SetValue(lRow, iCol, sLine);
        // Counted even when the sheet is null or the line blank, so a blank line shows as an empty
        // row.
        ++lRow;
    }
}

QString PeriodOrdinal(qint16 iPeriod, const QString &sPeriodName)
{
    if (sPeriodName.isEmpty() || iPeriod == 0 || sPeriodName.toUpper() != QLatin1String("HALF"))
        return QString();
    const QString number = QString::number(iPeriod);
    // 11, 12 and 13 take "th", whatever their last digit.
    const int lastTwo = std::abs(iPeriod) % 100;
    QString suffix = QStringLiteral("th ");
    // 111 and 112 stay with "th" because their last two digits are 11 and 12, while 21 and 22 go
    // by the last digit: "21st", "22nd".
    if (lastTwo < 11 || lastTwo > 13) {
        if (number.endsWith(QLatin1Char('1')))
            suffix = QStringLiteral("st ");
        else if (number.endsWith(QLatin1Char('2')))
            suffix = QStringLiteral("nd ");
        else if (number.endsWith(QLatin1Char('3')))
            suffix = QStringLiteral("rd ");
    }
    // The name is compared in upper case but printed as it came: 1 and "half" give "1st half".
    return number + suffix + sPeriodName;
}

// The two wager keys must be separate strings. sWagerID changes as the rows are read, and one
// string passed for both would match until the recordset ends.
void WritePickLines(const QString &sOutput, QString &sWagerID, const QString &sCurrentWagerID, const QString &sBetType,
                    Platform::Recordset &rows, double dLinePoints, double dOUPoints, qint32 &lRowOrFileNum,
                    ReportTextFile *file, ReportSheet *sheet)
{
    const bool toText = sOutput == QLatin1String("Text");
    const QString indent = toText ? QString(11, QLatin1Char(' ')) : QString();
    qint32 row = lRowOrFileNum;
    const bool ifWager = sBetType.left(2).toUpper() == QLatin1String("IF");

    // Read the wager's rows: up to three picks a row, the money line, then the spread, then the total.
    RowTexts text(rows);
    QList<PickRow> picks;
    while (!rows.IsEOF() && sWagerID == sCurrentWagerID) {
        const bool period = Conv::Val(text("Period")) != 0;
        // Adds one pick from the current row. The arguments name the columns that differ by kind
        // of pick; price and bought are null for a kind without bought points.
        const auto add = [&](const char *order, const char *kind, const char *value, const char *side,
                             const char *result, const char *price, const char *bought) {
            PickRow pick;
            // An if-wager prints and sorts by its stored place; other picks are numbered as they
            // are read, from 1.
            pick[0] = ifWager ? text(order) : QString::number(picks.size() + 1);
            pick[1] = QLatin1String(kind);
            pick[2] = text(value);
            pick[3] = text(side);
            pick[4] = text(result);
            pick[5] = text("Away Team");
            pick[6] = text("Home Team");
            pick[7] = text(period ? "Away Score Period" : "Away Score");
            pick[8] = text(period ? "Home Score Period" : "Home Score");
            pick[9] = text("Period");
            pick[10] = period ? text("PeriodName") : QString();
            pick[11] = text(period ? "Postponed Period" : "Postponed");
            pick[12] = text("Game Date");
            pick[13] = text("Game Time");
            pick[14] = price ? text(price) : QString();
            pick[15] = bought ? text(bought) : QString();
            // A pick on a period stores "0" whatever the game's own mark says, so it gets no
            // regulation note.
            pick[16] = period ? QStringLiteral("0") : text("NotRegGame");
            picks.append(pick);
        };
        // The three tests are independent: a row holding all three gives three picks, numbered in
        // this order.
        if (!text("MoneyLine").isEmpty())
            add("MoneyLineOrder", "Money", "MoneyLine", "Money Line Picked Team", "Money Line Result", nullptr, nullptr);
        if (!text("Line").isEmpty())
            add("LineOrder", "Line", "Line", "Line Picked Team", "Line Result", "LineBuyPointsPrice", "LineBuyPoints");
        // OverUnder holds the side picked, while the total itself comes from OUAmt.
        if (!text("OverUnder").isEmpty())
            add("OUOrder", "Over/Under", "OUAmt", "OverUnder", "OU Result", "OUBuyPointsPrice", "OUBuyPoints");
        rows.MoveNext();
        sWagerID = rows.IsEOF() ? QString() : text("Wager ID");
    }
    // Checked after the loop, so the recordset has moved on to the next wager even when nothing is
    // written.
    if (picks.isEmpty())
        return;

    if (ifWager) {
        // The places as texts, character by character ("10" before "2"), as the if-wager's order.
        modCorbalt::TextTable table(kColumns, int(picks.size()));
        // The table is indexed by column and then row, the list by row and then column. Column 0,
        // the sort key, is the pick's place.
        for (int r = 0; r < picks.size(); ++r)
            for (int c = 0; c < kColumns; ++c)
                table(c, r) = picks.at(r).at(c);
        modCorbalt::SortArray2D(table, 0);
        for (int r = 0; r < picks.size(); ++r)
            for (int c = 0; c < kColumns; ++c)
                picks[r][c] = table(c, r);
    }

    // The row is captured by reference, so on a sheet each line lands one below the last.
    const auto line = [&](const QString &s) { WriteReportLine(sOutput, s, indent, row, kLineColumn, file, sheet); };
    for (const PickRow &pick : std::as_const(picks)) {
        double dBuyPoints = 0;
        bool bNotRegGame = false;
        // Pads to two characters, "1" to " 1" while "12" stays, so the colons line up.
        const QString number = (QStringLiteral("  ") + pick[0]).right(2);
        QString pickLine = QStringLiteral("Pick ") + number + QStringLiteral(" : ");
        // A money line leaves dBuyPoints at 0 and bNotRegGame false, so neither note below can
        // appear for it.
        if (pick[1] == QLatin1String("Money")) {
            pickLine += modCorbalt::MoneyLineText(pick[2]) + QLatin1Char(' ') + pick[3] + QLatin1Char(' ');
        } else if (pick[1] == QLatin1String("Line")) {
            dBuyPoints = Conv::Val(pick[15]);
            // Points are added whichever team was picked: -7 with 6 teaser points and half a point
            // bought becomes -0.5.
            const double adjusted = Conv::Val(pick[2]) + dLinePoints + dBuyPoints;
            pickLine += Tickets::SignedNumberText(adjusted) + QLatin1Char(' ')
                + pick[3] + QLatin1Char(' ');
            bNotRegGame = Conv::Val(pick[16]) == 1;
        } else {
            dBuyPoints = Conv::Val(pick[15]);
            // Teaser and bought points move a total in the bettor's favour.
            const double adjusted = pick[3] == QLatin1String("Over")
                ? Conv::Val(pick[2]) - dOUPoints - dBuyPoints
                : Conv::Val(pick[2]) + dOUPoints + dBuyPoints;
            // The adjusted total is printed, not the stored one: with 6 teaser points Over 44
            // reads 38 and Under 44 reads 50.
            pickLine += pick[3] + QLatin1Char(' ') + Tickets::NumberText(adjusted) + QLatin1Char(' ');
            bNotRegGame = Conv::Val(pick[16]) == 1;
        }
        // Period 1 named "Half" puts "- 1st Half " before the result.
        if (Conv::Val(pick[9]) != 0)
            pickLine += QStringLiteral("- ") + PeriodOrdinal(qint16(Conv::Val(pick[9])), pick[10]) + QLatin1Char(' ');
        pickLine += QLatin1Char('(') + pick[4] + QLatin1Char(')');
        line(pickLine);
        line(QStringLiteral("Score   : ") + pick[5] + QLatin1Char(' ') + pick[7]);
        line(kTen + pick[6] + QLatin1Char(' ') + pick[8]);
        const QString when = FromEasternTime(pick[12], pick[13]);
        // Postponed comes first, so it shows even when scores are stored. After that an empty
        // score on either side means no final yet; a score of "0" is not empty and counts.
        if (Conv::Val(pick[11]) == 1)
            line(QStringLiteral("          ** GAME POSTPONED **") + QStringLiteral(" (") + when + QLatin1Char(')'));
        else if (pick[8].isEmpty() || pick[7].isEmpty())
            line(kTen + when);
        else
            line(QStringLiteral("          FINAL") + (bNotRegGame ? QStringLiteral(" - Not a regulation game") : QString())
                 + QStringLiteral(" (") + when + QLatin1Char(')'));
        // The note ends with the kind of pick, as in "Line has been adjusted" or "Over/Under has
        // been adjusted".
        if (dBuyPoints > 0) {
            line(QString());
            line(QStringLiteral("          Note: ") + Tickets::BoughtPointsText(dBuyPoints) + QStringLiteral(" point(s) bought (") + pick[14]
                 + QStringLiteral(" per 1/2 point). ") + pick[1] + QStringLiteral(" has been adjusted"));
        }
        // Parts this pick from the next. After the last pick it also leaves row past an empty row,
        // and the caller goes on from there.
        line(QString());
    }
    if (!toText)
        lRowOrFileNum = row;
}

} // namespace Corbalt::Reports::WagerTicket
