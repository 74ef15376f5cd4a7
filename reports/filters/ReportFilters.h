#pragma once

// The WHERE clause the wager reports build from their controls' parameters, and the test of
// whether a player's overpayment may enter a report's balances.
//
// Parameter forms: an id list is whole numbers joined by "," (a single id may be a number);
// seasons may also hold -99 (parlay cards) and -96 (teaser cards); a date range is "start,end"
// with M/d/yyyy or MM/dd/yyyy dates, either side empty. An empty value, and "," for a range,
// filters nothing. Any other value throws CorbaltError 99 naming the parameter: the report does
// not run on a list it cannot read.

#include "common/Currency.h"
#include "reports/ReportControl.h"

#include <QList>
#include <QString>
#include <QVariantList>

namespace Corbalt::Reports {

enum class FilterKind { Players, Seasons, GameDates, WagerDates, WagerResults, BetTypes, WagerIDs };

// One clause of a report: its kind and the parameter index that feeds it.
struct FilterSlot
{
    FilterKind kind;
    short parameter;
};

// The clause and its bound values (the ids and the dates), in the order of the clause's placeholders.
struct FilterClause
{
    QString text; // "" or " WHERE " and the conditions
    QVariantList parameters;
};

// The conditions of the clauses, in their order. The query must join Player P, Picks PK, Wager W,
// Schedule Sch under these aliases (as far as its clauses need them).
FilterClause BuildFilterClause(const ReportControl &control, const QList<FilterSlot> &clauses);

// The four reports' builders.
FilterClause AcctDetailFilterClause(const ReportControl &control);
FilterClause WagerTicketFilterClause(const ReportControl &control);
// The range of Parameter(2) applies to the wager date when sDateType is "Wager Date", else to
// the game date.
FilterClause ActivityFilterClause(const ReportControl &control, const QString &sDateType);
FilterClause BalanceSummaryFilterClause(const ReportControl &control);

// The account detail's and wager tickets' test: true when the report is grouped by "Player"
// and filters by nothing but players (and wager ids), so a player's overpayment belongs in his
// balance. bOverpaymentsExist is the run's CountOverpayments (ReportControl::OverpaymentsExist):
// false gives false at once. Every call sets bOverpaymentsExcluded: true when some player has an
// overpayment that the report leaves out.
bool IncludeOverpaymentPlayers(const ReportControl &control, bool bOverpaymentsExist, bool &bOverpaymentsExcluded);
// The balance summary's: grouping Parameter(0), bet types Parameter(3), wager dates Parameter(2).
bool IncludeOverpaymentPlayersBalance(const ReportControl &control, bool bOverpaymentsExist,
                                      bool &bOverpaymentsExcluded);

// The players an account report lists with no wagers: while IncludeOverpaymentPlayers lets
// debits/credits into its balances, every player the player filter (Parameter(1)) passes whose
// debit/credit is not 0 counts, and one with no wager listed (none with a pick) is listed without
// wagers, his debit/credit his balance, as the account summary lists him. None while a wager id
// filter (wagerIdsParameter, -1 for none) is set: it passes only the players of those wagers.
// In the order the reports list players, by alias without regard to case as the database sorts
// them: the database places each among the players the report lists with wagers.
class PlayersWithoutWagers
{
public:
    struct Player
    {
        QString alias;
        Currency overPayment;
    };

    PlayersWithoutWagers(const ReportControl &control, short wagerIdsParameter = -1);
    // Whether any player is still to be listed: a report with no wager row still lists them.
    bool IsEmpty() const;
    // The players to list before the group of this player (all that sort before him), taken from the list.
    QList<Player> Before(const QString &alias);
    // The players not yet listed, taken from the list.
    QList<Player> Rest();

private:
    // Every player in the database's order: those listed alone, and those with wagers (by alias
    // only) that place them.
    struct Entry
    {
        Player player;
        bool alone = false;
    };
    QList<Entry> m_entries;
};

} // namespace Corbalt::Reports
