// The wager collection's tickets: the standard result ticket of a stored wager and the ticket
// layouts of the customer books ("KT", "RW").

#include "business/datacore/CAppConfig.h"
#include "business/datacore/modCorbalt.h"
#include "business/tickets/TicketText.h"
#include "business/wagerbook/CWagers.h"
#include "business/wagerbook/WagerSeason.h"

#include "business/datacore/BookNames.h"
#include "common/Conversion.h"
#include "common/CorbaltError.h"
#include "common/Variant.h"

#include <functional>

namespace Corbalt {

using namespace Tickets;

namespace {

// The source that raise() puts on each error it throws, for the customer tickets as well as the
// standard one.
const QString kResultInfoSource = QStringLiteral("Result Info");
using BookNames::kFuture;
// Compared with the Result text of the WagerResult table, both for single picks and for the whole
// wager, so it must match the stored wording exactly.
const QString kNoAction = QStringLiteral("No Action");

// The columns both ticket queries share, after the wager's first twelve (and the rotation
// numbers of the customer query). Every alias is quoted so both back-ends report it as written.
// The season is the wager's, read once over all its picks: a wager of several sports says so.
const QString kWagerColumns =
    QStringLiteral("W.WagerID AS \"WagerID\", WR.Result AS \"Wager Result\", Ply.Alias AS \"Alias\", %1 AS \"Year\", "
                   "%2 AS \"Sport\", ")
        .arg(WagerSeason::Year(WagerSeason::kPerWager), WagerSeason::Sport(WagerSeason::kPerWager))
    + QStringLiteral("Sch.GameDate AS \"Game Date\", Sch.GameTime AS \"Game Time\", "
    "CB.Description AS \"Bet Type\", W.WagerAmt AS \"Wager Amt\", W.PayOut AS \"Wager Payout\", "
    "W.TotalPayout AS \"Total Payout\", W.AddDate AS \"Wager Date\", ");
// The aliases here are the keys by which the code below reads a TicketRow; renaming one means
// changing its readers too. The list ends without a comma, so that kCustomerQuery can append the
// pick id and kResultQuery can go straight on to FROM.
const QString kTicketPickColumns = QStringLiteral(
    "P.MoneyLine AS \"MoneyLine\", P.Line AS \"Line\", P.LineVigAmt AS \"LineVigAmt\", OU.OverUnder AS \"OverUnder\", "
    "P.OUAmt AS \"OUAmt\", OUR.Result AS \"OU Result\", P.OUVigAmt AS \"OUVigAmt\", "
    "P.LineBuyPoints AS \"LineBuyPoints\", P.LineBuyPointsPrice AS \"LineBuyPointsPrice\", "
    "P.OUBuyPoints AS \"OUBuyPoints\", P.OUBuyPointsPrice AS \"OUBuyPointsPrice\", W.ParlayCard AS \"ParlayCard\", "
    "W.TeaserCard AS \"TeaserCard\", Ply.Email AS \"Player Email\", W.Period AS \"Period\", "
    "PT.PeriodName AS \"PeriodName\", CB.Points AS \"Points\", CB.OUPoints AS \"OUPoints\", "
    "BT.BetType AS \"Bet Type Name\", W.OrigWagerAmt AS \"OrigWagerAmt\", P.LineOrder AS \"LineOrder\", "
    "P.MoneyLineOrder AS \"MoneyLineOrder\", P.OUOrder AS \"OUOrder\", Ply.PlayerID AS \"PlayerID\", "
    "W.AddedBy AS \"AddedBy\", W.ModifiedBy AS \"ModifiedBy\", W.ModifiedDate AS \"ModifiedDate\"");
// This has to follow the join of Schedule, because the teams and period scores hang on Sch. The
// left joins keep a pick whose custom bet, team or result is absent, with Null in those columns.
// WagerResult is joined four times: once for the wager and once for each of the three parts of a
// pick. The text ends with the WHERE clause and its single parameter, the wager id, so only ORDER
// BY may come after it.
const QString kJoinsAfterSchedule = QStringLiteral(
    "LEFT JOIN Season Sea ON Sea.SeasonID = P.SeasonID "
    "LEFT JOIN Sport Spt ON Spt.SportID = Sea.SportID "
    "LEFT JOIN Player Ply ON Ply.PlayerID = W.PlayerID "
    "LEFT JOIN CustomBet CB ON CB.CustomBetID = W.CustomBetID "
    "LEFT JOIN BetType BT ON BT.BetTypeID = CB.BetTypeID "
    "LEFT JOIN Team MLT ON MLT.TeamID = P.MoneyLineTeamID "
    "LEFT JOIN Team LT ON LT.TeamID = P.LineTeamID "
    "LEFT JOIN Team AT ON AT.TeamID = Sch.AwayTeamID "
    "LEFT JOIN Team HT ON HT.TeamID = Sch.HomeTeamID "
    "LEFT JOIN OverUnder OU ON OU.OverUnderID = P.OverUnderID "
    "LEFT JOIN WagerResult WR ON W.WagerResultID = WR.WagerResultID "
    "LEFT JOIN WagerResult MLR ON P.MoneyLineResultID = MLR.WagerResultID "
    "LEFT JOIN WagerResult LR ON P.LineResultID = LR.WagerResultID "
    "LEFT JOIN WagerResult OUR ON P.OUResultID = OUR.WagerResultID "
    "LEFT JOIN PeriodType PT ON PT.PeriodTypeID = Sea.PeriodTypeID "
    "LEFT JOIN PeriodScore PS ON PS.ScheduleID = Sch.ScheduleID AND PS.Period = W.Period "
    "WHERE W.WagerID = ? ");

// One row per pick of the wager, in the order of the games; picks of one game in the order they
// were made.
const QString kResultQuery =
    QStringLiteral("SELECT ") + kWagerColumns +
    QStringLiteral(
        "AT.Team AS \"Away Team\", Sch.AwayScore AS \"Away Score\", PS.AwayScore AS \"Away Score Period\", "
        "HT.Team AS \"Home Team\", Sch.HomeScore AS \"Home Score\", PS.HomeScore AS \"Home Score Period\", "
        "Sch.Postponed AS \"Postponed\", Sch.NotRegGame AS \"NotRegGame\", PS.Postponed AS \"Postponed Period\", "
        "LT.Team AS \"Line Picked Team\", LR.Result AS \"Line Result\", "
        "CASE COALESCE(P.MoneyLineTie, 0) WHEN 1 THEN 'Tie' ELSE MLT.Team END AS \"Money Line Picked Team\", "
        "MLR.Result AS \"Money Line Result\", ") +
    kTicketPickColumns +
    QStringLiteral(" FROM Wager W INNER JOIN Picks P ON P.WagerID = W.WagerID "
                   "LEFT JOIN Schedule Sch ON Sch.SeasonID = P.SeasonID AND Sch.ScheduleID = P.ScheduleID ") +
    kJoinsAfterSchedule +
    QStringLiteral("ORDER BY \"Game Date\" NULLS FIRST, \"Game Time\" NULLS FIRST, P.PickID");

// The customer query adds the rotation numbers of the line of the wager's period and cuts the
// picked teams to 23 characters. DISTINCT folds the rows a doubled line would repeat; the pick
// id keeps two alike picks apart and orders the picks of one game.
const QString kCustomerQuery =
    QStringLiteral("SELECT DISTINCT ") + kWagerColumns +
    QStringLiteral(
        "LO.RotAway AS \"RotAway\", AT.Team AS \"Away Team\", Sch.AwayScore AS \"Away Score\", "
        "PS.AwayScore AS \"Away Score Period\", LO.RotHome AS \"RotHome\", HT.Team AS \"Home Team\", "
        "Sch.HomeScore AS \"Home Score\", PS.HomeScore AS \"Home Score Period\", Sch.Postponed AS \"Postponed\", "
        "Sch.NotRegGame AS \"NotRegGame\", PS.Postponed AS \"Postponed Period\", "
        "RTRIM(SUBSTR(LT.Team, 1, 23)) AS \"Line Picked Team\", LR.Result AS \"Line Result\", "
        "CASE COALESCE(P.MoneyLineTie, 0) WHEN 1 THEN 'Tie' ELSE RTRIM(SUBSTR(MLT.Team, 1, 23)) END "
        "AS \"Money Line Picked Team\", MLR.Result AS \"Money Line Result\", ") +
    kTicketPickColumns +
    QStringLiteral(", P.PickID AS \"PickID\" FROM Wager W INNER JOIN Picks P ON P.WagerID = W.WagerID "
                   "LEFT JOIN Schedule Sch ON Sch.SeasonID = P.SeasonID AND Sch.ScheduleID = P.ScheduleID "
                   "LEFT JOIN LinesOdds LO ON LO.ScheduleID = Sch.ScheduleID "
                   "AND COALESCE(LO.Period, 0) = COALESCE(W.Period, 0) ") +
    kJoinsAfterSchedule +
    QStringLiteral("ORDER BY \"Game Date\" NULLS FIRST, \"Game Time\" NULLS FIRST, \"PickID\"");

// Copies the whole result into memory, keyed by column alias, so the header can be built from the
// first row and the picks from all of them without moving the recordset about.
TicketRows readRows(Platform::Recordset &rst)
{
    TicketRows rows;
    // The fields are fetched once and read again after each move, which relies on Value()
    // following the current row.
    const QList<Platform::Field> fields = rst.Fields();
    rst.MoveFirst();
    while (!rst.IsEOF()) {
        TicketRow row;
        for (const Platform::Field &field : fields)
            row.values.insert(field.Name(), field.Value());
        rows.append(row);
        rst.MoveNext();
    }
    // ResultInfo hands this same recordset to its caller, who should find it on the first row and
    // not at the end.
    rst.MoveFirst();
    return rows;
}

// The bet type compared as a stored Null compares: a wager without a custom bet is neither a
// future nor anything else.
bool isFuture(const TicketRow &row)
{
    return !row.IsNull("Bet Type") && row.Text("Bet Type") == kFuture;
}

// This is not the opposite of isFuture: for a Null bet type both are false. A single-part pick of
// such a wager gets no separator after it, and a win gets no note about an adjusted payout.
bool isOtherThanFuture(const TicketRow &row)
{
    return !row.IsNull("Bet Type") && row.Text("Bet Type") != kFuture;
}

// Only the first two letters count and case matters, so each bet type name that begins with "If"
// is taken for an if-wager.
bool isIfWager(const TicketRow &row)
{
    return row.Text("Bet Type Name").left(2) == QLatin1String("If");
}

// Values line up in column 13: "Bet Type:" has 9 characters and gets three blanks. A label longer
// than 12 is not cut but pushes its value to the right. The continuation line in closingNotes uses
// the same width.
QString headerLine(const char *label, const QString &value)
{
    return QString::fromLatin1(label).leftJustified(12, QLatin1Char(' ')) + value + kCrLf;
}

// "Wager Date" and "Changed On" lines: a change within 3 seconds of the entry is the entry itself.
QString entryLines(const TicketRow &row)
{
    const QVariant added = row.Value("Wager Date");
    const QVariant modified = row.Value("ModifiedDate");
    QString lines = headerLine("Wager Date:", row.Text("Wager Date") + QStringLiteral(" (") +
                                                  Variant::Text(row.Value("AddedBy")) + QLatin1Char(')'));
    // The empty texts are ruled out first so that CDate is not given a missing date. A difference
    // of 3 seconds still counts as the entry, 4 seconds gives the second line, and the absolute
    // value treats a change dated before the entry alike.
    if (!row.Text("Wager Date").isEmpty() && !row.Text("ModifiedDate").isEmpty() &&
        qAbs(Conv::DateDiff(QStringLiteral("s"), Conv::CDate(added), Conv::CDate(modified))) > 3)
        lines += headerLine("Changed On:", row.Text("ModifiedDate") + QStringLiteral(" by ") +
                                               Variant::Text(row.Value("ModifiedBy")));
    return lines;
}

// The bet type line; parlay and teaser cards say so. A card flag other than 0 or 1 gives none.
QString betTypeLine(const TicketRow &row)
{
    const double parlayCard = row.Number("ParlayCard");
    const double teaserCard = row.Number("TeaserCard");
    QString betType = row.Text("Bet Type");
    if (parlayCard == 0 && teaserCard == 0) {
    } else if (parlayCard == 1) {
        // The replacement is case-sensitive: "3 team parlay" becomes "3 team parlay card", while
        // "Parlay" stays as it is. The parlay flag is tested first, so it decides the wording when
        // both flags are 1.
        betType.replace(QStringLiteral("parlay"), QStringLiteral("parlay card"));
    } else if (teaserCard == 1) {
        betType.replace(QStringLiteral("teaser"), QStringLiteral("teaser card"));
    } else {
        // An empty text drops the whole line from the header, label included.
        return QString();
    }
    const qint16 period = Conv::CInt(row.Number("Period"));
    return headerLine("Bet Type:", betType + FormatPeriodText(period, row.Text("PeriodName")));
}

// Any flag other than 0 counts, not just 1. With a parlay flag of 2 and no teaser flag the
// standard ticket therefore shows neither a season nor a bet type line.
bool isCard(const TicketRow &row)
{
    return !(row.Number("ParlayCard") == 0 && row.Number("TeaserCard") == 0);
}

// A lost if-wager, reverse or round robin, or a lost parlay at the player's own vig: staked at its
// original amount (OrigWagerAmt), its amount is what the player owes.
bool lostOwingLessThanStake(const TicketRow &first, const std::function<bool()> &ownParlayVig)
{
    if (first.Text("Wager Result") != QLatin1String("Player Lost"))
        return false;
    const QString betType = first.Text("Bet Type Name");
    if (betType.left(2) == QLatin1String("If") || betType == QLatin1String("Reverse") ||
        betType == QLatin1String("Round Robin"))
        return true;
    // The name is looked up inside "parlay*", so "Parlay" and "Parlay*" both match. Null is ruled
    // out first because an empty text is found in every string. The vig comes last, as a callback,
    // so the player's setting is fetched only for a lost parlay.
    return !first.IsNull("Bet Type Name") && QStringLiteral("parlay*").contains(betType.toLower()) && ownParlayVig();
}

// Standard prints each part's result beside the pick and the scores beside the teams. Customer
// prints rotation numbers instead of both.
enum class Layout { Standard, Customer };

// Renders the pick rows of a wager other than an if-wager, in the standard or a customer layout.
class PickWriter
{
public:
    // The teaser points hold for the whole wager and are applied to each spread and total it
    // writes.
    PickWriter(Layout layout, TeaserPoints teaser)
        : m_layout(layout)
        , m_teaser(teaser)
    {
    }

    // Text and count build up in the members, so one writer serves one wager: a second call would
    // return the first text again in front of the new one. NoActionCount() is complete only after
    // this has run.
    QString Write(const TicketRows &rows)
    {
        for (const TicketRow &row : rows)
            writeRow(row);
        return m_text;
    }
    int NoActionCount() const { return m_noAction; }

private:
    void writeRow(const TicketRow &row)
    {
        // Counts which of money line, spread and total hold a value. Two or more make a combined
        // row, whose parts are written one after another; otherwise the row is a single pick.
        const int filled = int(!row.Text("MoneyLine").isEmpty()) + int(!row.Text("Line").isEmpty()) +
                           int(!row.Text("OverUnder").isEmpty());
        const bool moneyLine = !row.Text("Money Line Picked Team").isEmpty();
        const bool spread = !row.Text("Line Picked Team").isEmpty();
        if (filled >= 2) {
            // Every part of a combined row carries its own separator.
            if (moneyLine) {
                writeMoneyLine(row);
                separator();
            }
            if (spread) {
                writeSpread(row);
                separator();
            }
            if (!row.Text("OverUnder").isEmpty()) {
                writeTotal(row);
                separator();
            }
            // Leaving here keeps a combined row from having one of its parts written a second time
            // below.
            return;
        }
        // The order decides the case: a picked money line team first, then a spread team, which
        // for a future means a proposition. A row with neither is taken for a total.
        if (moneyLine)
            writeMoneyLine(row);
        else if (spread && isFuture(row))
            writeProposition(row);
        else if (spread)
            writeSpread(row);
        else
            writeTotal(row);
        // A future's pick stands without a separator.
        if (isOtherThanFuture(row))
            separator();
    }

    void separator() { m_text += PickSeparator() + kCrLf; }

    // The picked team's rotation number: the away side's when the team is the away team.
    static QString rotationOf(const TicketRow &row, const QString &pickedTeam)
    {
        // The customer query cuts the picked team to 23 characters but returns the away team
        // whole, so the away name has to be cut to the same length before the two can be equal.
        // The two lengths must change together.
        return row.Text("Away Team").left(23) == pickedTeam ? row.Text("RotAway") : row.Text("RotHome");
    }

    // The customer form leaves early and shows no score. The standard form passes the period along
    // with both scores, so that SelectPeriodValue can choose between the game's score and the
    // period's.
    void teamLines(const TicketRow &row)
    {
        if (m_layout == Layout::Customer) {
            m_text += QStringLiteral("Game:  ") + row.Text("RotAway") + QLatin1Char(' ') + row.Text("Away Team") + kCrLf;
            m_text += QStringLiteral("       ") + row.Text("RotHome") + QLatin1Char(' ') + row.Text("Home Team") + kCrLf;
            return;
        }
        const qint16 period = Conv::CInt(row.Number("Period"));
        m_text += QStringLiteral("Score: ") + row.Text("Away Team") + QLatin1Char(' ') +
                  SelectPeriodValue(period, row.Text("Away Score"), row.Text("Away Score Period")) + kCrLf;
        m_text += QStringLiteral("       ") + row.Text("Home Team") + QLatin1Char(' ') +
                  SelectPeriodValue(period, row.Text("Home Score"), row.Text("Home Score Period")) + kCrLf;
    }

    // Called once for each part written, so a combined row can add up to three. closingNotes uses
    // the sum to decide whether a won wager's payout needs explaining.
    void count(const TicketRow &row, const char *resultColumn)
    {
        if (row.Text(resultColumn) == kNoAction)
            ++m_noAction;
    }

    void writeMoneyLine(const TicketRow &row)
    {
        const QString team = row.Text("Money Line Picked Team");
        // The customer layout prints this price without its dollar sign. It does so on a copy,
        // because remove() changes the string it is called on.
        const QString price = modCorbalt::MoneyLineText(row.Required("MoneyLine"));
        if (m_layout == Layout::Customer)
            m_text += QStringLiteral("Pick:  ") + rotationOf(row, team) + QLatin1Char(' ') + team + QLatin1Char(' ') +
                      QString(price).remove(QLatin1Char('$')) + QLatin1Char(' ') + kCrLf;
        else
            m_text += QStringLiteral("Pick:  ") + price + QLatin1Char(' ') + team + QStringLiteral(" (") +
                      row.Text("Money Line Result") + QLatin1Char(')') + kCrLf;
        teamLines(row);
        m_text += StatusLine(row, StatusPart::MoneyLine);
        count(row, "Money Line Result");
    }

    void writeSpread(const TicketRow &row)
    {
        const QString team = row.Text("Line Picked Team");
        m_bought = row.Number("LineBuyPoints");
        // Teaser points and bought points are both added to the stored line, in the player's
        // favour: a line of -7 with 6 teaser points and half a point bought gives -0.5.
        const QString line = SignedNumberText(Conv::Val(row.Required("Line")) + m_teaser.line + m_bought);
        if (m_layout == Layout::Customer)
            m_text += QStringLiteral("Pick:  ") + rotationOf(row, team) + QLatin1Char(' ') + team + QLatin1Char(' ') +
                      line + QLatin1Char(' ') + kCrLf;
        else
            m_text += QStringLiteral("Pick:  ") + line + QLatin1Char(' ') + team + QStringLiteral(" (") +
                      row.Text("Line Result") + QLatin1Char(')') + kCrLf;
        teamLines(row);
        m_text += StatusLine(row, StatusPart::SpreadOrTotal);
        // The note is given the same bought points that went into the line above, so the number on
        // the ticket and its explanation agree.
        m_text += BoughtPointsNote(m_bought, row.Text("LineBuyPointsPrice"), QStringLiteral("       Line has been adjusted"));
        count(row, "Line Result");
    }

    void writeTotal(const TicketRow &row)
    {
        const QString side = row.Text("OverUnder");
        m_bought = row.Number("OUBuyPoints");
        const double amount = Conv::Val(row.Required("OUAmt"));
        // The points help the player, so they lower an over and raise an under: 45 with 6 teaser
        // points and half a point bought gives 38.5 for the over and 51.5 for the under. A side
        // other than exactly "Over" is reckoned as an under.
        const double total = side == QLatin1String("Over") ? amount - m_teaser.total - m_bought
                                                           : amount + m_teaser.total + m_bought;
        m_text += QStringLiteral("Pick:  ") + side + QLatin1Char(' ') + NumberText(total) + QLatin1Char(' ');
        // Like the other parts, a total shows its result only in the standard layout.
        if (m_layout == Layout::Standard)
            m_text += QLatin1Char('(') + row.Text("OU Result") + QLatin1Char(')');
        m_text += kCrLf;
        teamLines(row);
        m_text += StatusLine(row, StatusPart::SpreadOrTotal);
        m_text += BoughtPointsNote(m_bought, row.Text("OUBuyPointsPrice"),
                                   QStringLiteral("       Over/Under has been adjusted"));
        count(row, "OU Result");
    }

    // A future's entity and its odds; no score, status or note.
    void writeProposition(const TicketRow &row)
    {
        m_text += QStringLiteral("Proposition Selected:") + kCrLf + PropositionRule() + kCrLf;
        // For a future the entity is read from the away team column and its odds from the line
        // column. The odds are printed as stored, with no teaser or bought points added.
        m_text += row.Text("Away Team") + QStringLiteral(" @ ") + row.Text("Line") + kCrLf;
        count(row, "Line Result");
    }

    Layout m_layout;
    TeaserPoints m_teaser;
    QString m_text;
    // The points bought for the part being written; writeSpread and writeTotal each set it before
    // they use it.
    double m_bought = 0;
    int m_noAction = 0;
};

// The pick section of any wager, the teaser note after it, and the no-action count.
QString pickSection(Layout layout, const TicketRows &rows, int &noActionCount)
{
    // The rows must not be empty. Both ticket methods return before this point when the query
    // finds nothing.
    const TeaserPoints teaser = TeaserPointsOf(rows.first());
    QString text;
    if (isIfWager(rows.first())) {
        // If-wagers are written by FormatOrderedPicks, which is not told the layout, so their pick
        // text comes out the same on standard and customer tickets.
        text = FormatOrderedPicks(rows, teaser.line, teaser.total, noActionCount);
    } else {
        PickWriter writer(layout, teaser);
        text = writer.Write(rows);
        // The writer keeps its own count, while FormatOrderedPicks is given the caller's variable
        // directly; adding here brings both ways to the same place.
        noActionCount += writer.NoActionCount();
    }
    return text + TeaserNote(teaser.line, teaser.total);
}

// The notes that close a header: a won wager paid less for its no-action parts, a postponed event.
QString closingNotes(const TicketRow &first, int noActionCount)
{
    QString notes;
    // Only a won wager is explained, and only when at least one part was no action. The second
    // line starts with 12 blanks to stand under the value of the first.
    if (isOtherThanFuture(first) && first.Text("Wager Result") == QLatin1String("Player Won") && noActionCount > 0)
        notes += headerLine("Note:", QStringLiteral("Payout adjusted since some ")) + QString(12, QLatin1Char(' ')) +
                 QStringLiteral("contests resulted in No Action") + kCrLf;
    if (isFuture(first) && first.Number("Postponed") == 1)
        notes += headerLine("Note:", QStringLiteral("Event has been postponed"));
    // The rule and the blank line close each header, with or without notes before them.
    return notes + HeaderRule() + kCrLf + kCrLf;
}

// An error of the program's own kind keeps its number and description and only gets a new source.
// Any other exception becomes kReadFailed with its own message. Since this never returns, the
// catch blocks that call it need no return value.
[[noreturn]] void raise(const std::exception &failure)
{
    if (const auto *error = dynamic_cast<const CorbaltError *>(&failure))
        throw CorbaltError(error->Number(), kResultInfoSource, error->Description());
    throw CorbaltError(modCorbalt::kReadFailed, kResultInfoSource, QString::fromUtf8(failure.what()));
}

} // namespace

// Returns the wager's pick rows and, when sResult is given, writes the standard ticket into it.
// The text is cleared first, so it is empty for an id of 0 or less, for a wager without rows and
// after a failure.
Platform::Recordset CWagers::ResultInfo(qint32 lWagerID, QString *sResult)
{
    if (sResult)
        sResult->clear();
    if (lWagerID <= 0)
        return Platform::Recordset();
    try {
        Platform::Recordset rst;
        modCorbalt::NewRecordset(rst, m_connection);
        rst.Open(kResultQuery, m_connection, Platform::SqlParameters(QVariantList{lWagerID}));
        // Without rows there is no first row to build a header from, and without sResult nobody
        // wants the text; in both cases the recordset goes back as it is.
        if (rst.RecordCount() == 0 || !sResult)
            return rst;
        const TicketRows rows = readRows(rst);
        const TicketRow &first = rows.first();
        // Only the yes or no of GetPlayerVig matters here, and the vig text it fills in is
        // dropped. The lambda refers to the first row, so it must not outlive rows.
        const auto ownParlayVig = [this, &first] {
            QString vig;
            return GetPlayerVig(Conv::CLng(first.Number("PlayerID")), first.Text("Bet Type Name"), vig);
        };

        QString header = headerLine("Wager ID:", first.Text("WagerID")) + entryLines(first) +
                         headerLine("Player:", first.Text("Alias"));
        // Cards show no season. For other wagers trimming removes the stray blank when the year or
        // the sport is empty.
        if (!isCard(first))
            header += headerLine("Season:", (first.Text("Year") + QLatin1Char(' ') + first.Text("Sport")).trimmed());
        header += betTypeLine(first);
        // The "/Owes" form shows what a lost wager of a stake other than the amount costs.
        if (lostOwingLessThanStake(first, ownParlayVig))
            header += headerLine("Wager Amt:", DollarText(first.Value("OrigWagerAmt")) + QStringLiteral("/Owes ") +
                                                   DollarText(first.Value("Wager Amt")));
        else
            header += headerLine("Wager Amt:", DollarText(first.Value("Wager Amt")) + QLatin1Char('/') +
                                                   DollarText(first.Value("Wager Payout")));

        // The picks come after the header in the text but must be written before the header is
        // finished, because closingNotes needs the count they produce.
        int noActionCount = 0;
        const QString picks = pickSection(Layout::Standard, rows, noActionCount);
        header += headerLine("Result:", first.Text("Wager Result")) + closingNotes(first, noActionCount);
        *sResult = header + picks;
        return rst;
    } catch (const std::exception &failure) {
        raise(failure);
    }
}

// Gives the ticket in the book's own layout, or an empty text when the book has none, the wager is
// not found or building it fails.
QString CWagers::CustomTicketInfo(qint32 lWagerID)
{
    try {
        CAppConfig config;
        config.SetActiveConnection(m_connection);
        // Trimmed and put in upper case, so a setting of " kt " still selects KT. KT_Ticket
        // compares the style exactly and relies on this.
        const QString code = Conv::Trim(config.GetValue(QStringLiteral("CorbaltCode"), QString())).toUpper();
        if (code == QLatin1String("KT") || code == QLatin1String("RW"))
            return KT_Ticket(lWagerID, code);
    } catch (const std::exception &) {
        // A book whose layout cannot be built shows its standard ticket.
    }
    return QString();
}

// Both styles share one query and one header. RW adds the player's alias, and KT adds two closing
// lines after the picks. An id of 0 or less, or a wager without rows, gives an empty text.
QString CWagers::KT_Ticket(qint32 lWagerID, const QString &sTicketStyle)
{
    if (lWagerID <= 0)
        return QString();
    try {
        Platform::Recordset rst;
        modCorbalt::NewRecordset(rst, m_connection);
        rst.Open(kCustomerQuery, m_connection, Platform::SqlParameters(QVariantList{lWagerID}));
        if (rst.RecordCount() == 0)
            return QString();
        const TicketRows rows = readRows(rst);
        const TicketRow &first = rows.first();
        // As in ResultInfo, this is a callback so that the player's vig is looked up only when the
        // bet type leaves the question open.
        const auto ownParlayVig = [this, &first] {
            QString vig;
            return GetPlayerVig(Conv::CLng(first.Number("PlayerID")), first.Text("Bet Type Name"), vig);
        };

        QString header = headerLine("Wager ID:", first.Text("WagerID")) + entryLines(first);
        if (sTicketStyle == QLatin1String("RW"))
            header += headerLine("Player:", first.Text("Alias"));
        header += betTypeLine(first);
        // A lost wager staked at other than what it owes was staked at its original amount.
        header += headerLine("Bet Amt:", AmountText(first.Value(lostOwingLessThanStake(first, ownParlayVig) ? "OrigWagerAmt" : "Wager Amt"))
                                             + QStringLiteral(" pts"));
        // A lost wager shows what is owed and one without action shows 0. Any other result, an
        // empty one included, shows stake plus payout, with Null taken as 0: a stake of 110 paying
        // 100 gives 210.
        const QString result = first.Text("Wager Result");
        if (result == QLatin1String("Player Lost")) {
            header += headerLine("Amt Owed:", AmountText(first.Value("Wager Amt")) + QStringLiteral(" pts"));
        } else if (result == kNoAction) {
            header += headerLine("Win Payout:", QStringLiteral("0 pts"));
        } else {
            // Money added exactly, not as doubles.
            const Currency win = Conv::CCur(first.IsNull("Wager Amt") ? QVariant(0) : first.Value("Wager Amt")) +
                                 Conv::CCur(first.IsNull("Wager Payout") ? QVariant(0) : first.Value("Wager Payout"));
            header += headerLine("Win Payout:", AmountText(QVariant::fromValue(win)) + QStringLiteral(" pts"));
        }

        int noActionCount = 0;
        // Run before closingNotes for the same reason as in ResultInfo: it fills the no-action
        // count.
        const QString picks = pickSection(Layout::Customer, rows, noActionCount);
        header += closingNotes(first, noActionCount);
        if (sTicketStyle == QLatin1String("KT"))
            return header + picks + kCrLf + QStringLiteral("For Handicapping Purposes Only") + kCrLf + kCrLf +
                   QStringLiteral("Ticket is invalid after 14 days");
        return header + picks;
    } catch (const std::exception &failure) {
        // CustomTicketInfo swallows what is thrown here and returns an empty text, while a direct
        // caller gets the error.
        raise(failure);
    }
}

} // namespace Corbalt
