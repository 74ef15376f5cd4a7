/*
 * Builds the display rows for ordering the parts of an if-wager. Each pick can give up to three
 * rows (spread, total, money line), and a part whose game line cannot be found is counted instead
 * of listed. IfWagerRows drives the work: it finds the line, then hands pick and line to the text
 * helpers, which read fields by name through FieldText. Nothing is kept between calls.
 */
#include "app/wagercommands/picks/IfWagerRows.h"

#include "common/Conversion.h"

namespace Corbalt::WagerCommands {

namespace {

QString fieldText(const FieldText &record, const char *name)
{
    return Conv::Trim(record(QLatin1String(name)));
}

double fieldNumber(const FieldText &record, const char *name)
{
    return Conv::Val(record(QLatin1String(name)));
}

QString spreadText(const FieldText &pick, const FieldText &line)
{
    // Bought points are added to the spread: -7 with half a point bought is worked out as -6.5. A
    // sum of zero gets no plus sign.
    const double x = fieldNumber(pick, "Line") + fieldNumber(pick, "LineBuyPoints");
    const QString side = fieldText(line, "AwayTeamID") == fieldText(pick, "LineTeamID") ? line(QStringLiteral("Away Team"))
                                                                                    : line(QStringLiteral("Home Team"));
    const QString s = x > 0 ? QStringLiteral("+") + ReviewNumberText(x) : ReviewNumberText(x);
    return side + QStringLiteral(" (") + s + QLatin1Char(')');
}

QString totalText(const FieldText &pick, qint32 overID)
{
    const double amount = fieldNumber(pick, "OUAmt");
    const double points = fieldNumber(pick, "OUBuyPoints");
    // Bought points move the total the bettor's way, so the direction depends on the side: with
    // one point bought on 45, an over reads 44 and an under 46.
    if (fieldNumber(pick, "OverUnderID") == overID)
        return QStringLiteral("Over ") + ReviewNumberText(amount - points);
    return QStringLiteral("Under ") + ReviewNumberText(amount + points);
}

QString moneyText(const FieldText &pick, const FieldText &line)
{
    const QString price = IfWagerPrice(pick(QStringLiteral("MoneyLine")));
    QString side;
    // The home team is the fallback: it is shown when the team is not the away team and the tie
    // flag is not 1.
    if (fieldText(pick, "MoneyLineTeamID") == fieldText(line, "AwayTeamID"))
        side = line(QStringLiteral("Away Team"));
    else if (fieldNumber(pick, "MoneyLineTie") == 1)
        side = QStringLiteral("Tie");
    else
        side = line(QStringLiteral("Home Team"));
    return side + QStringLiteral(" (") + price + QLatin1Char(')');
}

} // namespace

QString IfWagerPrice(const QString &moneyLine)
{
    const QString p = Conv::Trim(moneyLine);
    if (p.isEmpty() || p.compare(QLatin1String("OFF"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("OFF");
    if (p.compare(QLatin1String("EVEN"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("EVEN");
    // The first character is taken as the sign, so the price must arrive signed: "+150" becomes
    // "+$150".
    return p.left(1) + QLatin1Char('$') + p.mid(1);
}

IfWagerList IfWagerRows(const QList<FieldText> &picks, const QList<FieldText> &lines, qint32 overID)
{
    IfWagerList list;
    // Counts across the whole list, not per pick, so two unordered parts of different picks get
    // 1000 and 1001.
    qint16 nextOrder = 1000;
    for (const FieldText &pick : picks) {
        struct Part
        {
            const char *chosen;
            const char *orderField;
            const char *type;
        };
        // The sequence of this table is the sequence of the rows within a pick.
        static const Part parts[] = {{"LineTeamID", "LineOrder", "Line"},
                                     {"OverUnderID", "OUOrder", "OU"},
                                     {"MoneyLineTeamID", "MoneyLineOrder", "Money"}};
        for (const Part &part : parts) {
            if (fieldText(pick, part.chosen).isEmpty())
                continue;
            const bool money = QLatin1String(part.type) == QLatin1String("Money");
            // A money line is looked up with its team as well; spread and total need just the
            // schedule number.
            const FieldText *line = money ? FindGameLine(lines, pick, fieldText(pick, "MoneyLineTeamID"))
                                          : FindLine(lines, fieldText(pick, "ScheduleID"), {"ScheduleID"});
            if (!line) {
                ++list.unlisted;
                continue;
            }
            IfWagerRow row;
            row.type = QLatin1String(part.type);
            row.scheduleID = Conv::CLng(fieldNumber(*line, "ScheduleID"));
            row.date = (*line)(QStringLiteral("GameDate"));
            row.game = (*line)(QStringLiteral("Away Team")) + QStringLiteral(" @ ") + (*line)(QStringLiteral("Home Team"));
            if (row.type == QLatin1String("Line"))
                row.pick = spreadText(pick, *line);
            else if (row.type == QLatin1String("OU"))
                row.pick = totalText(pick, overID);
            else
                row.pick = moneyText(pick, *line);
            row.order = Conv::CInt(fieldNumber(pick, part.orderField));
            // A zero order means none was saved.
            if (row.order == 0)
                row.order = nextOrder++;
            list.rows.append(row);
        }
    }
    return list;
}

} // namespace Corbalt::WagerCommands
