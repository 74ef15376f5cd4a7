#include "reports/acctsummary/AcctSummaryQuery.h"

#include "common/CorbaltError.h"
#include "common/Variant.h"
#include "reports/ReportControl.h"
#include "reports/ReportDataHelpers.h"

#include <QDate>
#include <QDateTime>
#include <QRegularExpression>

namespace Corbalt::Reports::AcctSummary {

namespace {

using Platform::ColumnKind;

constexpr int kParlayCards = -99;
constexpr int kTeaserCards = -96;

[[noreturn]] void badParameters()
{
    throw CorbaltError(kReportError, QStringLiteral("BuildAcctSummarySQL"), kCouldNotSetParametersText);
}

// A comma list of whole numbers; anything else is refused, so no parameter text reaches the SQL.
QList<int> wholeNumbers(const QString &list)
{
    static const QRegularExpression number(QStringLiteral(R"(^\s*-?\d{1,9}\s*$)"));
    QList<int> numbers;
    for (const QString &item : list.split(QLatin1Char(','))) {
        if (!number.match(item).hasMatch())
            badParameters();
        numbers.append(item.trimmed().toInt());
    }
    return numbers;
}

// "(?, ?, ?)" for the values, which are appended to the clause's.
QString placeholders(const QList<int> &numbers, QVariantList &values)
{
    QStringList marks;
    for (const int n : numbers) {
        marks << QStringLiteral("?");
        values << n;
    }
    return QLatin1Char('(') + marks.join(QStringLiteral(", ")) + QLatin1Char(')');
}

bool noRange(const QString &range) { return range.isEmpty() || range == QLatin1String(","); }

// The tables a filter names: the main query's or a sub-select's.
struct Aliases
{
    QString wager, player, schedule, pick;
};

const Aliases kMain{QStringLiteral("W"), QStringLiteral("P"), QStringLiteral("Sch"), QStringLiteral("PK")};
const Aliases kSub{QStringLiteral("W2"), QStringLiteral("P2"), QStringLiteral("Sch2"), QStringLiteral("PK2")};

// A range condition on a date column: only the end when the text begins with ",", only the start
// when it ends with ",", else both. A time stamp's day counts whole: before the day after the end.
QString rangeCondition(const QString &range, const QString &column, bool timeStamp, QVariantList &values)
{
    QDate start, end;
    GetDateRange(range, start, end); // throws 99 "Could not set parameters." on a bad date
    const auto bound = [timeStamp](const QDate &day) {
        return timeStamp ? QVariant(QDateTime(day, QTime(0, 0))) : QVariant(day);
    };
    const QString upTo = timeStamp ? column + QStringLiteral(" < ?") : column + QStringLiteral(" <= ?");
    const QDate endBound = timeStamp ? end.addDays(1) : end;
    if (range.startsWith(QLatin1Char(','))) {
        values << bound(endBound);
        return upTo;
    }
    if (range.endsWith(QLatin1Char(','))) {
        values << bound(start);
        return column + QStringLiteral(" >= ?");
    }
    values << bound(start) << bound(endBound);
    return QLatin1Char('(') + column + QStringLiteral(" >= ? AND ") + upTo + QLatin1Char(')');
}

SqlClause where(const AcctSummaryParameters &p, const Aliases &a)
{
    SqlClause clause;
    QStringList conditions;
    const QString w = a.wager + QLatin1Char('.');

    if (!p.players.isEmpty())
        conditions << a.player + QStringLiteral(".PlayerID IN ") + placeholders(wholeNumbers(p.players), clause.values);

    QString seasons = p.seasons.trimmed();
    if (seasons == QLatin1String(","))
        seasons.clear();
    if (seasons.endsWith(QLatin1Char(',')))
        seasons.chop(1);
    if (!seasons.isEmpty()) {
        QList<int> ids = wholeNumbers(seasons);
        const bool parlay = ids.removeAll(kParlayCards) > 0;
        const bool teaser = ids.removeAll(kTeaserCards) > 0;
        QStringList cards;
        if (parlay)
            cards << w + QStringLiteral("ParlayCard = 1");
        if (teaser)
            cards << w + QStringLiteral("TeaserCard = 1");
        if (ids.isEmpty()) {
            if (cards.size() == 2)
                conditions << QLatin1Char('(') + cards.join(QStringLiteral(" OR ")) + QLatin1Char(')');
            else if (cards.size() == 1)
                conditions << cards.first();
        } else {
            const QString in = a.pick + QStringLiteral(".SeasonID IN ") + placeholders(ids, clause.values);
            if (cards.isEmpty())
                conditions << QStringLiteral("((") + w + QStringLiteral("ParlayCard = 0 AND ") + w
                                  + QStringLiteral("TeaserCard = 0) AND ") + in + QLatin1Char(')');
            else
                conditions << QLatin1Char('(') + cards.join(QStringLiteral(" OR ")) + QStringLiteral(" OR ") + in
                                  + QLatin1Char(')');
        }
    }

    if (!noRange(p.gameDates))
        conditions << rangeCondition(p.gameDates, a.schedule + QStringLiteral(".GameDate"), false, clause.values);
    if (!noRange(p.wagerDates))
        conditions << rangeCondition(p.wagerDates, w + QStringLiteral("AddDate"), true, clause.values);

    // Every custom bet that shares a description with a chosen one counts.
    if (!p.betTypes.isEmpty())
        conditions << w + QStringLiteral("CustomBetID IN (SELECT CustomBetID FROM CustomBet WHERE Description IN "
                                         "(SELECT Description FROM CustomBet WHERE CustomBetID IN ")
                          + placeholders(wholeNumbers(p.betTypes), clause.values) + QStringLiteral("))");

    if (!conditions.isEmpty())
        clause.sql = QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "));
    return clause;
}

// How a grouping enters the statement.
struct Grouping
{
    QStringList rowKeys;  // the keys of a sub-select's distinct wager rows
    QStringList subKeys;  // their names, which the sub-select groups by
    QStringList joinKeys; // the main query's expression each is joined to, in the same order
    QStringList select;   // the key columns of the row
    QStringList groupBy;  // the main query's key expressions
    QString orderBy;      // so that a group's rows arrive together
    bool distinct = false;
};

const QString kCardYear = QStringLiteral("CASE WHEN W.ParlayCard = 1 OR W.TeaserCard = 1 THEN 9999 ELSE Sea.Year END");
const QString kCardSport = QStringLiteral("CASE WHEN W.ParlayCard = 0 AND W.TeaserCard = 0 THEN Spt.Sport END");

std::optional<Grouping> groupingOf(const QString &word)
{
    Grouping g;
    const auto season = [&g] {
        g.rowKeys << QStringLiteral("W2.ParlayCard AS ParlayCard") << QStringLiteral("W2.TeaserCard AS TeaserCard")
                  << QStringLiteral("Sea2.Year AS SeasonYear") << QStringLiteral("Spt2.Sport AS SportName");
        g.subKeys << QStringLiteral("ParlayCard") << QStringLiteral("TeaserCard") << QStringLiteral("SeasonYear")
                  << QStringLiteral("SportName");
        g.joinKeys << QStringLiteral("W.ParlayCard") << QStringLiteral("W.TeaserCard") << QStringLiteral("Sea.Year")
                   << QStringLiteral("Spt.Sport");
        g.select << QStringLiteral("W.ParlayCard AS \"Parlay Card\"") << QStringLiteral("W.TeaserCard AS \"Teaser Card\"")
                 << kCardYear + QStringLiteral(" AS \"Year\"") << kCardSport + QStringLiteral(" AS \"Sport\"");
        g.groupBy << QStringLiteral("W.ParlayCard") << QStringLiteral("W.TeaserCard") << QStringLiteral("Sea.Year")
                  << QStringLiteral("Spt.Sport");
        g.distinct = true;
        // In the order the season label is found: the parlay cards (a wager marked as both is
        // one), the teaser cards, then the seasons by year and sport. Each label's rows together.
        g.orderBy = QStringLiteral("\"Parlay Card\" DESC, \"Teaser Card\" DESC, \"Year\", \"Sport\"");
    };
    const auto player = [&g] {
        g.rowKeys << QStringLiteral("P2.Alias AS Alias");
        g.subKeys << QStringLiteral("Alias");
        g.joinKeys << QStringLiteral("P.Alias");
        g.select << QStringLiteral("P.Alias AS \"Player\"");
        g.groupBy << QStringLiteral("P.Alias");
        g.orderBy += QStringLiteral(", \"Player\"");
    };
    if (word == kByPlayer) {
        g.rowKeys << QStringLiteral("W2.PlayerID AS PlayerID");
        g.subKeys << QStringLiteral("PlayerID");
        g.joinKeys << QStringLiteral("W.PlayerID");
        g.select << QStringLiteral("COALESCE(P.OverPayment, 0) AS \"Overpayment\"") << QStringLiteral("P.Alias AS \"Player\"");
        g.groupBy << QStringLiteral("COALESCE(P.OverPayment, 0)") << QStringLiteral("P.Alias");
        g.orderBy = QStringLiteral("\"Player\"");
    } else if (word == kByBetType || word == kByBetTypePlayer) {
        g.rowKeys << QStringLiteral("W2.CustomBetID AS CustomBetID");
        g.subKeys << QStringLiteral("CustomBetID");
        g.joinKeys << QStringLiteral("W.CustomBetID");
        g.select << QStringLiteral("CB.Description AS \"Bet Type\"");
        g.groupBy << QStringLiteral("CB.Description");
        g.orderBy = QStringLiteral("\"Bet Type\"");
        if (word == kByBetTypePlayer)
            player();
    } else if (word == kBySeason || word == kBySeasonPlayer) {
        season();
        if (word == kBySeasonPlayer)
            player();
    } else {
        return std::nullopt;
    }
    return g;
}

// One measure's sub-select: its alias, column, aggregate, the fields of its wager rows beyond the
// keys, the join of the result after the chain, and whether it needs the bet type.
struct Measure
{
    const char *alias;
    const char *column;
    const char *aggregate;
    const char *fields;
    const char *resultJoin;
    bool extended;
};

#define CORBALT_RESULT_IS(text)                                                                                     \
    " INNER JOIN WagerResult WR2 ON WR2.WagerResultID = W2.WagerResultID AND WR2.Result = '" text "'"
#define CORBALT_WON_OR_LOST                                                                                         \
    " INNER JOIN WagerResult WR2 ON WR2.WagerResultID = W2.WagerResultID AND WR2.Result IN ('Player Lost', 'Player Won')"

// A lost multi-part wager counts the stake it had before the loss restored it.
#define CORBALT_WAGER_AMOUNT                                                                                        \
    "CASE WHEN Result = 'Player Lost' THEN CASE WHEN BetType IN ('Reverse', 'Round Robin', 'If Win Wager', "       \
    "'If Action Wager') OR (BetType = 'Parlay' AND ParlayVig <> '') THEN OrigWagerAmt ELSE WagerAmt END "          \
    "ELSE WagerAmt END"

const Measure kMeasures[] = {
    {"WW", "WagerWon", "COUNT(*)", "", CORBALT_RESULT_IS("Player Won"), false},
    {"WL", "WagerLost", "COUNT(*)", "", CORBALT_RESULT_IS("Player Lost"), false},
    {"WP", "WagerPending", "COUNT(*)", "", CORBALT_RESULT_IS("Pending"), false},
    {"WNA", "WagerNoAction", "COUNT(*)", "", CORBALT_RESULT_IS("No Action"), false},
    {"WAmt", "WagerAmt", "SUM(" CORBALT_WAGER_AMOUNT ")",
     ", W2.WagerAmt AS WagerAmt, W2.OrigWagerAmt AS OrigWagerAmt, WR2.Result AS Result, BT2.BetType AS BetType, "
     "COALESCE(P2.ParlayVig, '') AS ParlayVig",
     "", true},
    {"WPay", "Payout", "SUM(Payout)", ", W2.PayOut AS Payout", "", false},
    {"WTot", "TotalPayout", "SUM(TotalPayout)", ", W2.TotalPayout AS TotalPayout", "", false},
    {"PPL", "PlayerPL",
     "SUM(CASE Result WHEN 'Player Won' THEN Payout WHEN 'Player Lost' THEN WagerAmt * -1 ELSE 0 END)",
     ", WR2.Result AS Result, W2.PayOut AS Payout, W2.WagerAmt AS WagerAmt", CORBALT_WON_OR_LOST, false},
    {"MPL", "ManagerPL",
     "SUM(CASE Result WHEN 'Player Won' THEN Payout * -1 WHEN 'Player Lost' THEN WagerAmt ELSE 0 END)",
     ", WR2.Result AS Result, W2.PayOut AS Payout, W2.WagerAmt AS WagerAmt", CORBALT_WON_OR_LOST, false},
    {"AP", "AmtPaid", "SUM(AmtPaid)", ", W2.AmtPaid AS AmtPaid", "", false},
    {"BD", "BalanceDue",
     "SUM(CASE WHEN Result = 'Player Lost' THEN COALESCE(WagerAmt, 0) - COALESCE(AmtPaid, 0) "
     "WHEN Result = 'Player Won' THEN COALESCE(AmtPaid, 0) - COALESCE(Payout, 0) ELSE 0 END)",
     ", W2.WagerAmt AS WagerAmt, W2.PayOut AS Payout, W2.AmtPaid AS AmtPaid, WR2.Result AS Result",
     " LEFT JOIN WagerResult WR2 ON W2.WagerResultID = WR2.WagerResultID", false},
};

#undef CORBALT_RESULT_IS
#undef CORBALT_WON_OR_LOST
#undef CORBALT_WAGER_AMOUNT

const QString kMainChain = QStringLiteral(
    " FROM Wager W"
    " INNER JOIN Picks PK ON W.WagerID = PK.WagerID"
    " LEFT JOIN Season Sea ON PK.SeasonID = Sea.SeasonID"
    " LEFT JOIN Schedule Sch ON Sch.SeasonID = PK.SeasonID AND Sch.ScheduleID = PK.ScheduleID"
    " LEFT JOIN Sport Spt ON Spt.SportID = Sea.SportID"
    " LEFT JOIN Player P ON W.PlayerID = P.PlayerID"
    " LEFT JOIN CustomBet CB ON W.CustomBetID = CB.CustomBetID"
    " LEFT JOIN WagerResult WR ON W.WagerResultID = WR.WagerResultID");

const QString kSubChain = QStringLiteral(
    " FROM Wager W2"
    " INNER JOIN Picks PK2 ON W2.WagerID = PK2.WagerID"
    " LEFT JOIN Player P2 ON W2.PlayerID = P2.PlayerID"
    " LEFT JOIN Season Sea2 ON PK2.SeasonID = Sea2.SeasonID"
    " LEFT JOIN Schedule Sch2 ON Sch2.SeasonID = PK2.SeasonID AND Sch2.ScheduleID = PK2.ScheduleID"
    " LEFT JOIN Sport Spt2 ON Spt2.SportID = Sea2.SportID");

const QString kBetTypeChain = QStringLiteral(
    " LEFT JOIN WagerResult WR2 ON WR2.WagerResultID = W2.WagerResultID"
    " LEFT JOIN CustomBet CB2 ON CB2.CustomBetID = W2.CustomBetID"
    " LEFT JOIN BetType BT2 ON BT2.BetTypeID = CB2.BetTypeID");

// Counts come as whole numbers, amounts as money, the ratio as a fraction.
Platform::ColumnKinds measureKinds()
{
    Platform::ColumnKinds kinds;
    for (const QString &name : MeasureNames())
        kinds.insert(name, ColumnKind::Currency);
    for (const char *count : {"Wagers Won", "Wagers Lost", "Wagers Pending", "No Action", "Total Wagers"})
        kinds.insert(QString::fromLatin1(count), ColumnKind::Integer);
    kinds.insert(QStringLiteral("W/L Pct"), ColumnKind::Double);
    kinds.insert(QStringLiteral("Overpayment"), ColumnKind::Currency);
    return kinds;
}

QString orZero(const QString &expression) { return QStringLiteral("COALESCE(") + expression + QStringLiteral(", 0)"); }

} // namespace

const QStringList &MeasureNames()
{
    static const QStringList names = {
        QStringLiteral("Wager Amt"),    QStringLiteral("Payout Amt"),  QStringLiteral("Total Payout"),
        QStringLiteral("W/L Pct"),      QStringLiteral("Wagers Won"),  QStringLiteral("Wagers Lost"),
        QStringLiteral("Wagers Pending"), QStringLiteral("No Action"), QStringLiteral("Total Wagers"),
        QStringLiteral("Amt Paid"),     QStringLiteral("Balance Due"), QStringLiteral("Player P/L"),
        QStringLiteral("Manager P/L")};
    return names;
}

AcctSummaryParameters AcctSummaryParameters::Of(const ReportControl &control)
{
    const auto text = [&control](short index) { return Variant::Text(control.Parameter(index)); };
    return {text(0), text(1), text(2), text(3), text(4), text(5), text(6), control.OverpaymentsExist()};
}

SqlClause BuildAcctSummaryWhere(const AcctSummaryParameters &parameters, bool subQuery)
{
    return where(parameters, subQuery ? kSub : kMain);
}

ReportQuery BuildAcctSummarySQL(const AcctSummaryParameters &parameters)
{
    const std::optional<Grouping> g = groupingOf(parameters.grouping);
    if (!g)
        return {};
    // Refused before anything is built when a list or a date is not what it must be.
    const SqlClause mainWhere = BuildAcctSummaryWhere(parameters, false);
    const SqlClause subWhere = BuildAcctSummaryWhere(parameters, true);

    ReportQuery query;
    QVariantList values;
    const QString won = orZero(QStringLiteral("WW.WagerWon")), lost = orZero(QStringLiteral("WL.WagerLost"));
    QStringList columns = g->select;
    columns << orZero(QStringLiteral("WAmt.WagerAmt")) + QStringLiteral(" AS \"Wager Amt\"")
            << orZero(QStringLiteral("WPay.Payout")) + QStringLiteral(" AS \"Payout Amt\"")
            << orZero(QStringLiteral("WTot.TotalPayout")) + QStringLiteral(" AS \"Total Payout\"")
            // A ratio of whole numbers kept as a fraction on both back-ends, 0 without decided wagers.
            << QStringLiteral("CASE WHEN %1 + %2 = 0 THEN 0 ELSE ROUND(1.0 * %1 / (%1 + %2), 4) END AS \"W/L Pct\"")
                   .arg(won, lost)
            << won + QStringLiteral(" AS \"Wagers Won\"") << lost + QStringLiteral(" AS \"Wagers Lost\"")
            << orZero(QStringLiteral("WP.WagerPending")) + QStringLiteral(" AS \"Wagers Pending\"")
            << orZero(QStringLiteral("WNA.WagerNoAction")) + QStringLiteral(" AS \"No Action\"")
            << QStringLiteral("%1 + %2 + COALESCE(WP.WagerPending, 0) + COALESCE(WNA.WagerNoAction, 0) AS \"Total Wagers\"")
                   .arg(won, lost)
            << orZero(QStringLiteral("AP.AmtPaid")) + QStringLiteral(" AS \"Amt Paid\"")
            << orZero(QStringLiteral("BD.BalanceDue")) + QStringLiteral(" AS \"Balance Due\"")
            << orZero(QStringLiteral("PPL.PlayerPL")) + QStringLiteral(" AS \"Player P/L\"")
            << orZero(QStringLiteral("MPL.ManagerPL")) + QStringLiteral(" AS \"Manager P/L\"");

    QString sql = g->distinct ? QStringLiteral("SELECT DISTINCT ") : QStringLiteral("SELECT ");
    sql += columns.join(QStringLiteral(", ")) + kMainChain;

    QStringList measureColumns;
    for (const Measure &m : kMeasures) {
        const QString alias = QString::fromLatin1(m.alias);
        const QString column = QString::fromLatin1(m.column);
        QStringList on;
        for (qsizetype i = 0; i < g->subKeys.size(); ++i)
            on << alias + QLatin1Char('.') + g->subKeys.at(i) + QStringLiteral(" = ") + g->joinKeys.at(i);
        sql += QStringLiteral(" LEFT JOIN (SELECT ") + g->subKeys.join(QStringLiteral(", ")) + QStringLiteral(", ")
               + QString::fromLatin1(m.aggregate) + QStringLiteral(" AS ") + column
               + QStringLiteral(" FROM (SELECT DISTINCT W2.WagerID AS WagerID, ") + g->rowKeys.join(QStringLiteral(", "))
               + QString::fromLatin1(m.fields) + kSubChain + (m.extended ? kBetTypeChain : QString())
               + QString::fromLatin1(m.resultJoin) + subWhere.sql + QStringLiteral(") ") + alias
               + QStringLiteral("2 GROUP BY ") + g->subKeys.join(QStringLiteral(", ")) + QStringLiteral(") ") + alias
               + QStringLiteral(" ON ") + on.join(QStringLiteral(" AND "));
        values += subWhere.values;
        measureColumns << alias + QLatin1Char('.') + column;
    }
    sql += mainWhere.sql;
    values += mainWhere.values;
    // The ratio and the total follow from the grouped counts, so they need no entry of their own.
    sql += QStringLiteral(" GROUP BY ") + (g->groupBy + measureColumns).join(QStringLiteral(", "));

    if (parameters.grouping == kByPlayer) {
        // Players who have no wager at all but an overpayment, whatever the other filters say.
        QStringList zeros;
        for (const QString &name : MeasureNames())
            zeros << (name == QLatin1String("W/L Pct") ? QStringLiteral("0.00") : QStringLiteral("0"));
        sql += QStringLiteral(" UNION SELECT COALESCE(P.OverPayment, 0), P.Alias, ") + zeros.join(QStringLiteral(", "))
               + QStringLiteral(" FROM Player P WHERE NOT EXISTS (SELECT W.WagerID FROM Wager W WHERE W.PlayerID = "
                                "P.PlayerID) AND COALESCE(P.OverPayment, 0) <> 0");
        if (!parameters.players.isEmpty())
            sql += QStringLiteral(" AND P.PlayerID IN ") + placeholders(wholeNumbers(parameters.players), values);
    }
    sql += QStringLiteral(" ORDER BY ") + g->orderBy;

    query.sql = sql;
    query.parameters = Platform::SqlParameters(values);
    query.kinds = measureKinds();
    return query;
}

ReportQuery BuildAcctSummaryGrandTotalSQL(const AcctSummaryParameters &parameters)
{
    const SqlClause filter = BuildAcctSummaryWhere(parameters, false);
    const auto count = [](const char *result) {
        return QStringLiteral("COUNT(CASE WHEN WR2.Result = '%1' THEN 1 END)").arg(QString::fromLatin1(result));
    };
    const QString won = count("Player Won"), lost = count("Player Lost");
    const QString amount = QStringLiteral(
        "CASE WHEN WR2.Result = 'Player Lost' THEN CASE WHEN BT2.BetType IN ('Reverse', 'Round Robin', 'If Win Wager', "
        "'If Action Wager') OR (BT2.BetType = 'Parlay' AND COALESCE(P2.ParlayVig, '') <> '') THEN W2.OrigWagerAmt "
        "ELSE W2.WagerAmt END ELSE W2.WagerAmt END");
    QStringList columns;
    columns << orZero(QStringLiteral("SUM(") + amount + QLatin1Char(')')) + QStringLiteral(" AS \"Wager Amt\"")
            << orZero(QStringLiteral("SUM(W2.PayOut)")) + QStringLiteral(" AS \"Payout Amt\"")
            << orZero(QStringLiteral("SUM(W2.TotalPayout)")) + QStringLiteral(" AS \"Total Payout\"")
            << QStringLiteral("CASE WHEN %1 + %2 = 0 THEN 0 ELSE ROUND(1.0 * %1 / (%1 + %2), 4) END AS \"W/L Pct\"")
                   .arg(won, lost)
            << won + QStringLiteral(" AS \"Wagers Won\"") << lost + QStringLiteral(" AS \"Wagers Lost\"")
            << count("Pending") + QStringLiteral(" AS \"Wagers Pending\"")
            << count("No Action") + QStringLiteral(" AS \"No Action\"")
            << QStringLiteral("COUNT(CASE WHEN WR2.Result IN ('Player Won', 'Player Lost', 'Pending', 'No Action') "
                              "THEN 1 END) AS \"Total Wagers\"")
            << orZero(QStringLiteral("SUM(W2.AmtPaid)")) + QStringLiteral(" AS \"Amt Paid\"")
            << orZero(QStringLiteral(
                   "SUM(CASE WHEN WR2.Result = 'Player Lost' THEN COALESCE(W2.WagerAmt, 0) - COALESCE(W2.AmtPaid, 0) "
                   "WHEN WR2.Result = 'Player Won' THEN COALESCE(W2.AmtPaid, 0) - COALESCE(W2.PayOut, 0) ELSE 0 END)"))
                   + QStringLiteral(" AS \"Balance Due\"")
            << orZero(QStringLiteral("SUM(CASE WR2.Result WHEN 'Player Won' THEN W2.PayOut WHEN 'Player Lost' THEN "
                                     "W2.WagerAmt * -1 ELSE 0 END)"))
                   + QStringLiteral(" AS \"Player P/L\"")
            << orZero(QStringLiteral("SUM(CASE WR2.Result WHEN 'Player Won' THEN W2.PayOut * -1 WHEN 'Player Lost' "
                                     "THEN W2.WagerAmt ELSE 0 END)"))
                   + QStringLiteral(" AS \"Manager P/L\"");
    ReportQuery query;
    query.sql = QStringLiteral("SELECT ") + columns.join(QStringLiteral(", "))
                + QStringLiteral(" FROM Wager W2 LEFT JOIN Player P2 ON W2.PlayerID = P2.PlayerID") + kBetTypeChain
                + QStringLiteral(" WHERE W2.WagerID IN (SELECT W.WagerID") + kMainChain + filter.sql + QLatin1Char(')');
    query.parameters = Platform::SqlParameters(filter.values);
    query.kinds = measureKinds();
    return query;
}

bool IncludeOverpaymentPlayers(const AcctSummaryParameters &p, bool &debitsCreditsExcluded)
{
    debitsCreditsExcluded = false;
    if (!p.overpaymentsExist)
        return false;
    const bool include = p.grouping == kByPlayer && p.seasons.isEmpty() && noRange(p.gameDates)
                         && noRange(p.wagerDates) && p.betTypes.isEmpty() && p.extra.isEmpty();
    debitsCreditsExcluded = !include;
    return include;
}

} // namespace Corbalt::Reports::AcctSummary
