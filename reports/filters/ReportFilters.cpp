/*
 * Turns report parameters into a WHERE clause with bound values, and works out which players
 * without wagers a report still lists. Each builder hands a list of slots to BuildFilterClause,
 * which adds at most one condition per slot while the helpers append the matching values. Text and
 * values must grow in step, because placeholders are matched by position. PlayersWithoutWagers
 * loads its list once, in the constructor, through the same builder. Before and Rest then take
 * players out of that list, so Before has to be called in the list's order and Rest last.
 */
#include "reports/filters/ReportFilters.h"

#include "common/CorbaltError.h"
#include "common/MoneyText.h"
#include "common/Variant.h"
#include "platform/recordset/Recordset.h"
#include "platform/recordset/SqlDialect.h"

#include <QDate>
#include <QDateTime>
#include <QRegularExpression>

#include <algorithm>
#include <utility>

namespace Corbalt::Reports {

namespace {

// The wording goes into the message that refuse throws.
QString nameOf(FilterKind kind)
{
    switch (kind) {
    case FilterKind::Players: return QStringLiteral("players");
    case FilterKind::Seasons: return QStringLiteral("seasons");
    case FilterKind::GameDates: return QStringLiteral("game dates");
    case FilterKind::WagerDates: return QStringLiteral("wager dates");
    case FilterKind::WagerResults: return QStringLiteral("wager results");
    case FilterKind::BetTypes: return QStringLiteral("bet types");
    case FilterKind::WagerIDs: return QStringLiteral("wager ids");
    }
    return {};
}

// One placeholder per id, the ids bound as whole numbers.
QString marksFor(const QStringList &idTexts, QVariantList &values)
{
    // "4,7" binds 4 and 7 and gives "?, ?". Callers check the text against a pattern first, since
    // toLongLong turns text it cannot read into 0 without an error.
    QStringList marks;
    for (const QString &id : idTexts) {
        values << id.toLongLong();
        marks << QStringLiteral("?");
    }
    return marks.join(QStringLiteral(", "));
}

// Being noreturn lets dateOf end on this call without a value. The message quotes the whole
// parameter, even when just one half of a range could not be read.
[[noreturn]] void refuse(FilterKind kind, const QString &value, const QString &what)
{
    throw CorbaltError(kReportError, QStringLiteral("BuildFilterClause"),
                       QStringLiteral("The %1 parameter \"%2\" is not %3.").arg(nameOf(kind), value, what));
}

// An id list is read only when it is nothing but whole numbers and commas; its ids are bound,
// one placeholder each, and the placeholders go into the text.
QString idMarks(FilterKind kind, const QString &value, QVariantList &values)
{
    // At most 18 digits keep each id within a signed 64-bit number, so the conversion in marksFor
    // cannot overflow. The pattern also rules out empty items such as "4,,7" and blanks around the
    // commas.
    static const QRegularExpression ids(QStringLiteral("^\\d{1,18}(,\\d{1,18})*$"));
    if (!ids.match(value).hasMatch())
        refuse(kind, value, QStringLiteral("a list of whole numbers"));
    return marksFor(value.split(QLatin1Char(',')), values);
}

QDate dateOf(FilterKind kind, const QString &value, const QString &text)
{
    for (const QString &pattern : {QStringLiteral("M/d/yyyy"), QStringLiteral("MM/dd/yyyy")}) {
        const QDate date = QDate::fromString(text, pattern);
        if (date.isValid())
            return date;
    }
    refuse(kind, value, QStringLiteral("a range of M/d/yyyy dates"));
}

// A range covers whole days, both end days included: from the start of the first day to before
// the start of the day after the last, whatever time of day the column holds.
void appendRange(QString &s, QVariantList &values, FilterKind kind, const QString &value)
{
    // Open on both sides: no condition and no value is added.
    if (value == QLatin1String(","))
        return;
    const bool gameDate = kind == FilterKind::GameDates;
    const QString column = gameDate ? QStringLiteral("Sch.GameDate") : QStringLiteral("W.AddDate");
    // The game date is compared with a plain date, the wager's AddDate with midnight at the start
    // of the day, because that column may hold a time of day.
    const auto bound = [gameDate](const QDate &day) {
        return gameDate ? QVariant(day) : QVariant(QDateTime(day, QTime(0, 0)));
    };
    QString start, end;
    // With a comma at one end, every comma is removed and the remainder must be a single date. So
    // ",," leaves an empty text and "1/2/2026,1/3/2026," leaves two dates run together; dateOf
    // refuses both.
    if (value.startsWith(QLatin1Char(','))) {
        end = QString(value).remove(QLatin1Char(','));
    } else if (value.endsWith(QLatin1Char(','))) {
        start = QString(value).remove(QLatin1Char(','));
    } else {
        const qsizetype comma = value.indexOf(QLatin1Char(','));
        if (comma < 0)
            refuse(kind, value, QStringLiteral("a range of M/d/yyyy dates"));
        start = value.left(comma);
        end = value.mid(comma + 1);
    }
    // "12/14/2026,12/14/2026" on wager dates binds 12/14 00:00 and 12/15 00:00, so a wager added
    // at 9:30 PM on the 14th is found. A start later than the end is not refused; it matches no
    // row.
    if (!start.isEmpty() && !end.isEmpty()) {
        const QDate first = dateOf(kind, value, start);
        const QDate last = dateOf(kind, value, end);
        s += QStringLiteral("  (%1 >= ? AND ").arg(column) + QStringLiteral("   %1 < ?) AND ").arg(column);
        values << bound(first) << bound(last.addDays(1));
    } else if (!start.isEmpty()) {
        s += QStringLiteral("  %1 >= ? AND ").arg(column);
        values << bound(dateOf(kind, value, start));
    } else {
        s += QStringLiteral("  %1 < ? AND ").arg(column);
        values << bound(dateOf(kind, value, end).addDays(1));
    }
}

// Splits the list into the two card markers and real season ids. "-99,12" becomes (W.ParlayCard =
// 1 OR PK.SeasonID IN (?)) with 12 as the one bound value.
void appendSeasons(QString &s, QVariantList &values, const QString &value)
{
    // The minus sign is allowed for the card markers. Any other negative number passes too and is
    // bound like an ordinary season id.
    static const QRegularExpression signedIds(QStringLiteral("^-?\\d{1,18}(,-?\\d{1,18})*$"));
    if (!signedIds.match(value).hasMatch())
        refuse(FilterKind::Seasons, value, QStringLiteral("a list of whole numbers"));
    bool parlay = false, teaser = false;
    QStringList rest;
    for (const QString &id : value.split(QLatin1Char(','))) {
        if (id == QLatin1String("-99"))
            parlay = true;
        else if (id == QLatin1String("-96"))
            teaser = true;
        else
            rest << id;
    }
    // Just markers were given. The pattern demands at least one number, so one of the flags is set
    // here and a condition is added, without bound values. Returning now avoids an empty IN ()
    // list.
    if (rest.isEmpty()) {
        if (parlay && teaser)
            s += QStringLiteral(" (W.ParlayCard = 1 OR W.TeaserCard = 1) AND ");
        else if (parlay)
            s += QStringLiteral(" W.ParlayCard = 1 AND ");
        else if (teaser)
            s += QStringLiteral(" W.TeaserCard = 1 AND ");
        return;
    }
    // A plain season list leaves the cards out: their picks carry seasons of their own.
    const QString list = marksFor(rest, values);
    // The brackets around each OR are needed: further conditions are joined with AND, which binds
    // tighter and would otherwise apply to the last alternative alone.
    if (parlay && teaser)
        s += QStringLiteral(" (W.ParlayCard = 1 OR W.TeaserCard = 1 OR PK.SeasonID IN (") + list + QStringLiteral(")) AND ");
    else if (parlay)
        s += QStringLiteral(" (W.ParlayCard = 1 OR PK.SeasonID IN (") + list + QStringLiteral(")) AND ");
    else if (teaser)
        s += QStringLiteral(" (W.TeaserCard = 1 OR PK.SeasonID IN (") + list + QStringLiteral(")) AND ");
    else
        s += QStringLiteral(" ((W.ParlayCard = 0 AND W.TeaserCard = 0) AND PK.SeasonID IN (") + list
            + QStringLiteral(")) AND ");
}

QString textOf(const ReportControl &control, short index) { return Variant::TrimmedText(control.Parameter(index)); }

bool isUnset(const ReportControl &control, short index) { return textOf(control, index).isEmpty(); }
// A lone "," counts as open here because appendRange adds no condition for it either.
bool isOpenRange(const ReportControl &control, short index)
{
    const QString value = textOf(control, index);
    return value.isEmpty() || value == QLatin1String(",");
}

} // namespace

// Each condition is written with a trailing "AND ", so slots can be skipped without tracking which
// comes first. Players "4,7" alone yields " WHERE  P.PlayerID IN (?, ?) " with 4 and 7 bound.
FilterClause BuildFilterClause(const ReportControl &control, const QList<FilterSlot> &clauses)
{
    QString s;
    QVariantList values;
    for (const FilterSlot &slot : clauses) {
        const QString value = textOf(control, slot.parameter);
        if (value.isEmpty())
            continue;
        switch (slot.kind) {
        case FilterKind::Players:
            s += QStringLiteral(" P.PlayerID IN (") + idMarks(slot.kind, value, values) + QStringLiteral(") AND ");
            break;
        case FilterKind::Seasons:
            appendSeasons(s, values, value);
            break;
        case FilterKind::GameDates:
        case FilterKind::WagerDates:
            appendRange(s, values, slot.kind, value);
            break;
        case FilterKind::WagerResults:
            s += QStringLiteral(" W.WagerResultID IN (") + idMarks(slot.kind, value, values) + QStringLiteral(") AND ");
            break;
        case FilterKind::BetTypes:
            // A bet type stands for every bet type of the same description (one per sport).
            s += QStringLiteral(" W.CustomBetID IN (SELECT CustomBetID ") + QStringLiteral("FROM   CustomBet ")
                + QStringLiteral("WHERE  Description IN ") + QStringLiteral("           (SELECT Description ")
                + QStringLiteral("            FROM   CustomBet ")
                + QStringLiteral("            WHERE  CustomBetID IN (") + idMarks(slot.kind, value, values)
                + QStringLiteral("))) AND ");
            break;
        case FilterKind::WagerIDs:
            s += QStringLiteral(" W.WagerID IN (") + idMarks(slot.kind, value, values) + QStringLiteral(") AND ");
            break;
        }
    }
    // The text decides, not the values: a season list of "-99" adds a condition but binds nothing.
    if (s.isEmpty())
        return {};
    s.chop(4); // the last "AND "
    return {QStringLiteral(" WHERE ") + s, values};
}

FilterClause AcctDetailFilterClause(const ReportControl &control)
{
    return BuildFilterClause(control, {{FilterKind::Players, 1},
                                       {FilterKind::Seasons, 2},
                                       {FilterKind::GameDates, 3},
                                       {FilterKind::WagerDates, 4},
                                       {FilterKind::WagerResults, 5},
                                       {FilterKind::BetTypes, 6}});
}

// The slots of AcctDetailFilterClause with the wager ids added at index 7.
FilterClause WagerTicketFilterClause(const ReportControl &control)
{
    return BuildFilterClause(control, {{FilterKind::Players, 1},
                                       {FilterKind::Seasons, 2},
                                       {FilterKind::GameDates, 3},
                                       {FilterKind::WagerDates, 4},
                                       {FilterKind::WagerResults, 5},
                                       {FilterKind::BetTypes, 6},
                                       {FilterKind::WagerIDs, 7}});
}

FilterClause ActivityFilterClause(const ReportControl &control, const QString &sDateType)
{
    // The range is listed last although it is parameter 2: conditions and bound values follow the
    // order of the slots, not of the indexes.
    const FilterKind range = sDateType == QLatin1String("Wager Date") ? FilterKind::WagerDates : FilterKind::GameDates;
    return BuildFilterClause(control, {{FilterKind::Players, 3},
                                       {FilterKind::Seasons, 4},
                                       {FilterKind::WagerResults, 5},
                                       {FilterKind::BetTypes, 6},
                                       {range, 2}});
}

FilterClause BalanceSummaryFilterClause(const ReportControl &control)
{
    return BuildFilterClause(control,
                             {{FilterKind::Players, 1}, {FilterKind::WagerDates, 2}, {FilterKind::BetTypes, 3}});
}

bool IncludeOverpaymentPlayers(const ReportControl &control, bool bOverpaymentsExist, bool &bOverpaymentsExcluded)
{
    if (!bOverpaymentsExist) {
        bOverpaymentsExcluded = false;
        return false;
    }
    // The indexes are those of the seasons, results, bet types and two date ranges in
    // AcctDetailFilterClause and WagerTicketFilterClause. A parameter moved there must move here
    // too, or a filtered report would count overpayments in full.
    const bool whole = Variant::Text(control.Parameter(0)) == QLatin1String("Player") && isUnset(control, 2)
        && isUnset(control, 5) && isUnset(control, 6) && isOpenRange(control, 3) && isOpenRange(control, 4);
    bOverpaymentsExcluded = !whole;
    return whole;
}

bool IncludeOverpaymentPlayersBalance(const ReportControl &control, bool bOverpaymentsExist,
                                      bool &bOverpaymentsExcluded)
{
    if (!bOverpaymentsExist) {
        bOverpaymentsExcluded = false;
        return false;
    }
    // Indexes 2 and 3 are the wager dates and bet types of BalanceSummaryFilterClause.
    const bool whole = Variant::Text(control.Parameter(0)) == QLatin1String("Player") && isUnset(control, 3)
        && isOpenRange(control, 2);
    bOverpaymentsExcluded = !whole;
    return whole;
}

PlayersWithoutWagers::PlayersWithoutWagers(const ReportControl &control, short wagerIdsParameter)
{
    // Needed for the call; just the returned answer matters here.
    bool excluded = false;
    if (!IncludeOverpaymentPlayers(control, control.OverpaymentsExist(), excluded))
        return;
    if (wagerIdsParameter >= 0 && !isUnset(control, wagerIdsParameter))
        return;
    // The players with wagers come too, so that the book's order of names (the reports' own)
    // places each player listed alone among the report's groups.
    const FilterClause players = BuildFilterClause(control, {{FilterKind::Players, 1}});
    // "Alone" is 1 for a player with no wager that has a pick, so a wager without picks does not
    // count. The last condition is bracketed because it contains an OR and may follow the player
    // filter's AND.
    const QString sql =
        QStringLiteral("SELECT P.Alias AS \"Alias\", P.OverPayment AS \"OverPayment\", CASE WHEN EXISTS (SELECT 1 FROM "
                       "Wager W INNER JOIN Picks PK ON PK.WagerID = W.WagerID WHERE W.PlayerID = P.PlayerID) THEN 0 "
                       "ELSE 1 END AS \"Alone\" FROM Player P ")
        + (players.text.isEmpty() ? QStringLiteral(" WHERE ") : players.text + QStringLiteral(" AND "))
        + QStringLiteral("(COALESCE(P.OverPayment, 0) <> 0 OR EXISTS (SELECT 1 FROM Wager W INNER JOIN Picks PK ON "
                         "PK.WagerID = W.WagerID WHERE W.PlayerID = P.PlayerID)) ORDER BY ")
        + control.ActiveConnection().Dialect().NameOrder(QStringLiteral("P.Alias")) + QStringLiteral(", P.PlayerID");
    Platform::Recordset rows;
    rows.Open(sql, control.ActiveConnection(), Platform::SqlParameters(players.parameters),
              {{QStringLiteral("OverPayment"), Platform::ColumnKind::Currency}});
    bool any = false;
    for (; !rows.IsEOF(); rows.MoveNext()) {
        const bool alone = rows.Field(2).Value().toInt() == 1;
        any = any || alone;
        m_entries.append({{Variant::TrimmedText(rows.Field(0).Value()), StoredMoney(rows.Field(1).Value())}, alone});
    }
    // Players with wagers serve to place the others, so with nobody to place the list is dropped.
    if (!any)
        m_entries.clear();
}

// Entries with wagers may still remain; they do not count.
bool PlayersWithoutWagers::IsEmpty() const
{
    return std::none_of(m_entries.cbegin(), m_entries.cend(), [](const Entry &e) { return e.alone; });
}

// Given Ann alone, Bob with wagers, Cid alone and Dee with wagers, Before("Bob") returns Ann and
// Before("Dee") then returns Cid. An alias not found, such as Bob asked for a second time, returns
// nothing and leaves the list untouched, so its players still come out of Rest.
QList<PlayersWithoutWagers::Player> PlayersWithoutWagers::Before(const QString &alias)
{
    const QString group = alias.trimmed();
    const auto found = std::find_if(m_entries.cbegin(), m_entries.cend(),
                                    [&group](const Entry &e) { return !e.alone && e.player.alias == group; });
    if (found == m_entries.cend())
        return {};
    QList<Player> taken;
    for (auto e = m_entries.cbegin(); e != found; ++e)
        if (e->alone)
            taken.append(e->player);
    // The group's own entry goes as well. This must follow the loop, since erasing invalidates the
    // iterators it walks with.
    m_entries.erase(m_entries.cbegin(), found + 1);
    return taken;
}

QList<PlayersWithoutWagers::Player> PlayersWithoutWagers::Rest()
{
    QList<Player> taken;
    // The exchange empties the list first, so a second call returns nothing.
    for (const Entry &e : std::exchange(m_entries, {}))
        if (e.alone)
            taken.append(e.player);
    return taken;
}

} // namespace Corbalt::Reports
