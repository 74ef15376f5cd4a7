#include "reports/acctsummary/AcctSummaryQuery.h"

#include "business/wagerbook/WagerAmtShown.h"
#include "business/wagerbook/WagerSeason.h"
#include "common/CorbaltError.h"
#include "common/Variant.h"
#include "reports/ReportControl.h"
#include "reports/ReportDataHelpers.h"

#include <QDate>
#include <QDateTime>
#include <QRegularExpression>

#include <algorithm>
#include <optional>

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

// One condition of the filter; pickLevel when it names a pick or its game, so that it has to be
// tested on the wager's picks.
struct Condition
{
    QString sql;
    QVariantList values;
    bool pickLevel = false;
    bool game = false; // names the pick's game
};

QList<Condition> conditionsOf(const AcctSummaryParameters &p, const Aliases &a)
{
    QList<Condition> conditions;
    const QString w = a.wager + QLatin1Char('.');

    if (!p.players.isEmpty()) {
        Condition c;
        c.sql = a.player + QStringLiteral(".PlayerID IN ") + placeholders(wholeNumbers(p.players), c.values);
        conditions << c;
    }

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
        Condition c;
        if (ids.isEmpty()) {
            if (cards.size() == 2)
                c.sql = QLatin1Char('(') + cards.join(QStringLiteral(" OR ")) + QLatin1Char(')');
            else if (cards.size() == 1)
                c.sql = cards.first();
        } else {
            c.pickLevel = true;
            const QString in = a.pick + QStringLiteral(".SeasonID IN ") + placeholders(ids, c.values);
            if (cards.isEmpty())
                c.sql = QStringLiteral("((") + w + QStringLiteral("ParlayCard = 0 AND ") + w
                        + QStringLiteral("TeaserCard = 0) AND ") + in + QLatin1Char(')');
            else
                c.sql = QLatin1Char('(') + cards.join(QStringLiteral(" OR ")) + QStringLiteral(" OR ") + in
                        + QLatin1Char(')');
        }
        if (!c.sql.isEmpty())
            conditions << c;
    }

    if (!noRange(p.gameDates)) {
        Condition c;
        c.sql = rangeCondition(p.gameDates, a.schedule + QStringLiteral(".GameDate"), false, c.values);
        c.pickLevel = c.game = true;
        conditions << c;
    }
    if (!noRange(p.wagerDates)) {
        Condition c;
        c.sql = rangeCondition(p.wagerDates, w + QStringLiteral("AddDate"), true, c.values);
        conditions << c;
    }

    // Every custom bet that shares a description with a chosen one counts.
    if (!p.betTypes.isEmpty()) {
        Condition c;
        c.sql = w + QStringLiteral("CustomBetID IN (SELECT CustomBetID FROM CustomBet WHERE Description IN "
                                   "(SELECT Description FROM CustomBet WHERE CustomBetID IN ")
                + placeholders(wholeNumbers(p.betTypes), c.values) + QStringLiteral("))");
        conditions << c;
    }
    return conditions;
}

// The conditions of one level (or of both) joined by AND, their values appended.
QString joined(const QList<Condition> &conditions, std::optional<bool> pickLevel, QVariantList &values)
{
    QStringList parts;
    for (const Condition &c : conditions) {
        if (pickLevel && c.pickLevel != *pickLevel)
            continue;
        parts << c.sql;
        values += c.values;
    }
    return parts.join(QStringLiteral(" AND "));
}

SqlClause where(const AcctSummaryParameters &p, const Aliases &a)
{
    SqlClause clause;
    const QString conditions = joined(conditionsOf(p, a), std::nullopt, clause.values);
    if (!conditions.isEmpty())
        clause.sql = QStringLiteral(" WHERE ") + conditions;
    return clause;
}

// How a grouping enters the statement. Groups are made by their keys (the custom bet, the season,
// the player), never by their figures, so two groups that add up alike stay two rows.
struct Grouping
{
    QStringList select;  // the key columns of the row, as the writers read them
    QStringList groupBy; // the keys
    QString orderBy;     // so that a group's rows arrive together; the keys break ties
    bool bySeason = false;
};

std::optional<Grouping> groupingOf(const QString &word, const Platform::SqlDialect &dialect)
{
    Grouping g;
    const auto player = [&g, &dialect] {
        g.select << QStringLiteral("P.Alias AS \"Player\"");
        g.groupBy << QStringLiteral("W.PlayerID") << QStringLiteral("P.Alias");
        g.orderBy += QStringLiteral(", ") + dialect.NameOrder(QStringLiteral("P.Alias"));
    };
    if (word == kByPlayer) {
        g.select << QStringLiteral("COALESCE(P.OverPayment, 0) AS \"Overpayment\"") << QStringLiteral("P.Alias AS \"Player\"");
        g.groupBy << QStringLiteral("W.PlayerID") << QStringLiteral("COALESCE(P.OverPayment, 0)") << QStringLiteral("P.Alias");
        // The players without wagers join by a UNION, whose order may name only its columns:
        // the whole is ordered outside it (BuildAcctSummarySQL).
        g.orderBy = dialect.NameOrder(QStringLiteral("U.\"Player\""));
    } else if (word == kByBetType || word == kByBetTypePlayer) {
        g.select << QStringLiteral("CB.Description AS \"Bet Type\"");
        g.groupBy << QStringLiteral("W.CustomBetID") << QStringLiteral("CB.Description");
        g.orderBy = QStringLiteral("\"Bet Type\"");
        if (word == kByBetTypePlayer)
            player();
        g.orderBy += QStringLiteral(", W.CustomBetID");
        if (word == kByBetTypePlayer)
            g.orderBy += QStringLiteral(", W.PlayerID");
    } else if (word == kBySeason || word == kBySeasonPlayer) {
        g.bySeason = true;
        g.select << QStringLiteral("K.ParlayCard AS \"Parlay Card\"") << QStringLiteral("K.TeaserCard AS \"Teaser Card\"")
                 << QStringLiteral("K.SeasonYear AS \"Year\"") << QStringLiteral("K.SportName AS \"Sport\"");
        g.groupBy << QStringLiteral("K.ParlayCard") << QStringLiteral("K.TeaserCard") << QStringLiteral("K.SeasonYear")
                  << QStringLiteral("K.SportName");
        // In the order the season label is found: the parlay cards (a wager marked as both is
        // one), the teaser cards, then the seasons by year and sport. Each label's rows together.
        g.orderBy = QStringLiteral("\"Parlay Card\" DESC, \"Teaser Card\" DESC, \"Year\", \"Sport\"");
        if (word == kBySeasonPlayer) {
            player();
            g.orderBy += QStringLiteral(", W.PlayerID");
        }
    } else {
        return std::nullopt;
    }
    return g;
}

// The thirteen measures over the wagers of the rows, each wager once: W, P, WR and BT are the
// wager, its player, its result and its bet type.
QStringList measureColumns()
{
    const auto count = [](const char *result) {
        return QStringLiteral("COUNT(CASE WHEN WR.Result = '%1' THEN 1 END)").arg(QString::fromLatin1(result));
    };
    const auto orZero = [](const QString &sum) { return QStringLiteral("COALESCE(") + sum + QStringLiteral(", 0)"); };
    const QString won = count("Player Won"), lost = count("Player Lost");
    // A lost multi-part wager counts the stake it was placed with.
    const QString amount = WagerAmtShown::Expression(QStringLiteral("W"), QStringLiteral("WR.Result"),
                                                     QStringLiteral("BT"), QStringLiteral("P"));
    QStringList columns;
    columns << orZero(QStringLiteral("SUM(") + amount + QLatin1Char(')')) + QStringLiteral(" AS \"Wager Amt\"")
            << orZero(QStringLiteral("SUM(W.PayOut)")) + QStringLiteral(" AS \"Payout Amt\"")
            << orZero(QStringLiteral("SUM(W.TotalPayout)")) + QStringLiteral(" AS \"Total Payout\"")
            // A ratio of whole numbers kept as a fraction on both back-ends, 0 without decided wagers.
            << QStringLiteral("CASE WHEN %1 + %2 = 0 THEN 0 ELSE ROUND(1.0 * %1 / (%1 + %2), 4) END AS \"W/L Pct\"")
                   .arg(won, lost)
            << won + QStringLiteral(" AS \"Wagers Won\"") << lost + QStringLiteral(" AS \"Wagers Lost\"")
            << count("Pending") + QStringLiteral(" AS \"Wagers Pending\"")
            << count("No Action") + QStringLiteral(" AS \"No Action\"")
            << QStringLiteral("COUNT(CASE WHEN WR.Result IN ('Player Won', 'Player Lost', 'Pending', 'No Action') "
                              "THEN 1 END) AS \"Total Wagers\"")
            << orZero(QStringLiteral("SUM(W.AmtPaid)")) + QStringLiteral(" AS \"Amt Paid\"")
            << orZero(QStringLiteral(
                   "SUM(CASE WHEN WR.Result = 'Player Lost' THEN COALESCE(W.WagerAmt, 0) - COALESCE(W.AmtPaid, 0) "
                   "WHEN WR.Result = 'Player Won' THEN COALESCE(W.AmtPaid, 0) - COALESCE(W.PayOut, 0) ELSE 0 END)"))
                   + QStringLiteral(" AS \"Balance Due\"")
            << orZero(QStringLiteral("SUM(CASE WR.Result WHEN 'Player Won' THEN W.PayOut WHEN 'Player Lost' THEN "
                                     "W.WagerAmt * -1 ELSE 0 END)"))
                   + QStringLiteral(" AS \"Player P/L\"")
            << orZero(QStringLiteral("SUM(CASE WR.Result WHEN 'Player Won' THEN W.PayOut * -1 WHEN 'Player Lost' "
                                     "THEN W.WagerAmt ELSE 0 END)"))
                   + QStringLiteral(" AS \"Manager P/L\"");
    return columns;
}

// What the measures read beside the wager.
const QString kWagerChain = QStringLiteral(
    " LEFT JOIN Player P ON W.PlayerID = P.PlayerID"
    " LEFT JOIN CustomBet CB ON W.CustomBetID = CB.CustomBetID"
    " LEFT JOIN WagerResult WR ON W.WagerResultID = WR.WagerResultID"
    " LEFT JOIN BetType BT ON BT.BetTypeID = CB.BetTypeID");

// The wagers the filter passes, each once, with what the measures read: FROM and WHERE. A wager
// counts only with a pick, and the pick conditions hold for one of its picks.
QString filteredWagers(const QList<Condition> &conditions, QVariantList &values)
{
    QString sql = QStringLiteral(" FROM Wager W") + kWagerChain;
    const QString wagerLevel = joined(conditions, false, values);
    const bool games = std::any_of(conditions.begin(), conditions.end(),
                                   [](const Condition &c) { return c.game; });
    const QString pickLevel = joined(conditions, true, values);
    sql += QStringLiteral(" WHERE ");
    if (!wagerLevel.isEmpty())
        sql += wagerLevel + QStringLiteral(" AND ");
    sql += QStringLiteral("EXISTS (SELECT 1 FROM Picks PK");
    if (games)
        sql += QStringLiteral(" LEFT JOIN Schedule Sch ON Sch.SeasonID = PK.SeasonID AND Sch.ScheduleID = PK.ScheduleID");
    sql += QStringLiteral(" WHERE PK.WagerID = W.WagerID");
    if (!pickLevel.isEmpty())
        sql += QStringLiteral(" AND ") + pickLevel;
    return sql + QLatin1Char(')');
}

// The season groupings: each wager once, under its season as read over the picks the filter
// passes (a wager of several sports under its own label), so the groups add up to the grand total.
QString wagersBySeason(const QList<Condition> &conditions, QVariantList &values)
{
    QString sql = QStringLiteral(" FROM (SELECT W.WagerID AS WagerID, W.ParlayCard AS ParlayCard, W.TeaserCard AS "
                                 "TeaserCard, %1 AS SeasonYear, %2 AS SportName")
                      .arg(WagerSeason::Year(), WagerSeason::Sport())
                  + QStringLiteral(" FROM Wager W INNER JOIN Picks PK ON W.WagerID = PK.WagerID"
                                   " LEFT JOIN Season Sea ON PK.SeasonID = Sea.SeasonID"
                                   " LEFT JOIN Schedule Sch ON Sch.SeasonID = PK.SeasonID AND Sch.ScheduleID = "
                                   "PK.ScheduleID"
                                   " LEFT JOIN Sport Spt ON Spt.SportID = Sea.SportID"
                                   " LEFT JOIN Player P ON W.PlayerID = P.PlayerID");
    const QString all = joined(conditions, std::nullopt, values);
    if (!all.isEmpty())
        sql += QStringLiteral(" WHERE ") + all;
    return sql + QStringLiteral(" GROUP BY W.WagerID) K INNER JOIN Wager W ON W.WagerID = K.WagerID") + kWagerChain;
}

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

ReportQuery BuildAcctSummarySQL(const AcctSummaryParameters &parameters, const Platform::SqlDialect &dialect)
{
    const std::optional<Grouping> g = groupingOf(parameters.grouping, dialect);
    if (!g)
        return {};
    // Refused before anything is built when a list or a date is not what it must be.
    const QList<Condition> conditions = conditionsOf(parameters, kMain);

    // One pass: every wager of a group once, grouped by the group's keys.
    QVariantList values;
    QString sql = QStringLiteral("SELECT ") + (g->select + measureColumns()).join(QStringLiteral(", "))
                  + (g->bySeason ? wagersBySeason(conditions, values) : filteredWagers(conditions, values))
                  + QStringLiteral(" GROUP BY ") + g->groupBy.join(QStringLiteral(", "));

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
        sql = QStringLiteral("SELECT * FROM (") + sql + QStringLiteral(") U");
    }
    sql += QStringLiteral(" ORDER BY ") + g->orderBy;

    ReportQuery query;
    query.sql = sql;
    query.parameters = Platform::SqlParameters(values);
    query.kinds = measureKinds();
    return query;
}

ReportQuery BuildAcctSummaryGrandTotalSQL(const AcctSummaryParameters &parameters)
{
    QVariantList values;
    ReportQuery query;
    query.sql = QStringLiteral("SELECT ") + measureColumns().join(QStringLiteral(", "))
                + filteredWagers(conditionsOf(parameters, kMain), values);
    query.parameters = Platform::SqlParameters(values);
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
