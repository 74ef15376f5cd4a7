#pragma once

#include "business/datacore/CDataObject.h"
#include "business/settlement/PricingInput.h"
#include "common/Currency.h"
#include "platform/recordset/Connection.h"

#include <QHash>
#include <QPair>
#include <QStringList>

#include <optional>

namespace Corbalt {

class CWager;

// The collection of wagers every screen that handles wagers goes through. For now it counts a
// player's wagers; holding, adding, saving, searching and grading wagers join it later.
class CWagers : public CCollectionEvents
{
    Q_OBJECT
public:
    explicit CWagers(QObject *parent = nullptr);

    const Platform::Connection &ActiveConnection() const { return m_connection; }
    // Another connection is another book: what was read for pricing is read again.
    void SetActiveConnection(const Platform::Connection &connection)
    {
        m_connection = connection;
        m_pricingBook.reset();
        m_resultIds.reset();
        m_resultRows.reset();
        m_playerVigs.clear();
        m_seasonBetStyles.clear();
    }

    // The number of wagers of the player, of every player when lPlayerID is 0, counted in the
    // database. A failure is raised (source "Wager Count").
    qint32 WagerCount(qint32 lPlayerID);

    // Pricing of one wager (its fields and its loaded picks), rounded to cents. The book's custom
    // bets, reverse setup, manager settings and result identifiers are read once per collection,
    // a player's vigs and a season's bet style once per key. Any failure, of a read too, is raised
    // as CorbaltError kPayoutFailed with the source "Compute Payout".
    // The payout of any wager but a round robin, priced in lSeasonID (a season or a pseudo-season).
    Currency ComputePayout(CWager &oWager, qint32 lSeasonID);
    // The payout by the reverse setup with iTeams teams; the odds and vig do not change it.
    Currency ComputeReversePayout(CWager &oWager, qint16 iTeams, const QString &sOdds = QString(),
                                  const QString &sVigAmt = QString());
    // The if-wager's legs walked in order; iTeams does not change the payout.
    Currency ComputeIfWagerPayout(CWager &oWager, qint16 iTeams);
    // What a lost parlay costs the player at his own parlay vig (0 or less, to the ten-thousandth).
    Currency ComputePayoutWithPlayerParlayVig(CWager &oWager);
    // Table odds of the wager's custom bet (multiplied odds where the bet calls for them).
    Currency ComputePointSpreadPayout(CWager &oWager);

    // Result kinds and vig lookups of grading, pricing and tickets. None raises: a failure gives
    // the default (0, an empty value, "", False) as the grading expects.
    // The WagerResultID of a kind (the table is read once per collection); when found and a wager
    // is given, its Result becomes the kind's text.
    qint16 GetWagerResultID(Settlement::ResultKind kind, CWager *oWager = nullptr);
    // The trimmed Result text of the row; an invalid QVariant when there is no such row.
    QVariant GetWagerResultName(qint16 iWagerResultID);
    // The season's bet style name; "" for ids below 1 (pseudo-seasons too) without a read.
    QString GetSeasonBetStyle(qint32 lSeasonID);
    // The player's own vig for the bet type ("Parlay" or "Reverse", any case and blanks): True
    // and written to sVig when he has one; sVig is left as it was otherwise.
    bool GetPlayerVig(qint32 lPlayerID, const QString &sBetType, QString &sVig);
    // A teaser not lost whose parts all finished won or no action, one at least no action, is No
    // Action as a whole when the manager's NoActionTeaser is on.
    bool IsNoActionTeaser(CWager &oWager, const QString &sBetType, qint16 iWagerResultID, qint16 iNoActionCount,
                          qint16 iWonOrNoActionCount);

    // What the pricing above reads, for the grading that prices through the same values.
    const Settlement::PricingBook &Book();
    const Settlement::ResultIds &WagerResultIds();
    // The wager as plain values: its fields, its player's vigs, the season and every pick part.
    Settlement::PricingWager PricingWagerOf(CWager &oWager, qint32 lSeasonID = 0);

    // ---- Tickets (business/tickets/CWagers_Tickets.cpp) ---------------------------------------
    // The stored wager's rows, one per pick with its game, scores and results, on the first row;
    // an unopened recordset when lWagerID is not above 0. With sResult, also its standard ticket
    // text (CR LF lines; "" when the wager has no picks). A failure, a Null money line, spread or
    // total in a printed part too, is raised with the source "Result Info" and sResult left "".
    Platform::Recordset ResultInfo(qint32 lWagerID, QString *sResult = nullptr);
    // The ticket in the layout of the book's "CorbaltCode" ("KT" or "RW", any case); "" for any
    // other book and on any failure, so the caller keeps the standard ticket.
    QString CustomTicketInfo(qint32 lWagerID);
    // The ticket in the customer layout sTicketStyle ("RW" shows the player, "KT" adds the
    // closing lines); "" when lWagerID is not above 0 or finds no picks. Failures as ResultInfo.
    QString KT_Ticket(qint32 lWagerID, const QString &sTicketStyle);
    // ---- end of tickets -------------------------------------------------------------------------

    // ---- Grading (business/settlement/CWagers_Grading.cpp) ------------------------------------
    // Grades every wager of the period (0: full game; a Null period counts as 0) with a pick of
    // the season on a game of that season's date ("M/d/yyyy" and the like) or week ("Week 3", any
    // case): every part of every pick of the wager, on any date, against its game's or period's
    // score, then the wager's result, amount and payout. Each wager is written inside its own
    // savepoint, in batches of a few thousand per commit. False when no wager was selected. A
    // wager that cannot be graded is left as it was, named in GradingErrors and reported by
    // WagerResultProgress; after the others are committed the run then raises kGradingFailed
    // ("Updating Results") naming the count and the WagerIDs. Any other failure is raised the same
    // way; batches committed before it stay.
    bool UpdateResults(qint32 lSeasonID, const QString &sDateorWeek, qint16 iPeriod);
    // Grades one loaded wager in memory: the result fields of its picks, its WagerResultID and
    // Result. Its games and period scores are read in one query. Nothing is changed when it
    // fails: raises kGradingFailed ("Grade Wager").
    void GradeWager(CWager &oWager, qint16 iPeriod);
    // The net of a round robin's parlays (see Settlement::ComputeRoundRobinPayout); raises
    // kPayoutFailed ("Compute Round Robin Payout").
    Currency ComputeRoundRobinPayout(CWager &oWager, qint32 lSeasonID);
    // The earliest game date of a card wager, "MM/dd/yyyy"; "" for an id below 1 or no game.
    QString GetCardGameDate(qint32 lWagerID);
    // True while UpdateResults runs: the collection's save must not grade again then.
    bool UpdatingResults() const { return m_updatingResults; }
    // Progress always goes through WagerResultProgress (the screen that runs the grading shows
    // it); Silent is kept for the callers that set it and changes nothing in the run.
    bool Silent() const { return m_silent; }
    void SetSilent(bool bSilent) { m_silent = bSilent; }
    // The failures of the last run, one line per wager ("Wager ID 12: ...").
    const QStringList &GradingErrors() const { return m_gradingErrors; }

Q_SIGNALS:
    // Once per wager before it is graded ("Determining result for Wager ID:12"), and once per
    // wager that could not be graded ("Wager ID 12 could not be graded: ...").
    void WagerResultProgress(const QString &Message);

private:
    bool m_updatingResults = false;
    bool m_silent = false;
    QStringList m_gradingErrors;
    // ---- end of grading ---------------------------------------------------------------------

private:
    Platform::Connection m_connection; // not owned: the program's one connection
    std::optional<Settlement::PricingBook> m_pricingBook;
    std::optional<Settlement::ResultIds> m_resultIds;
    std::optional<QList<Settlement::WagerResultRow>> m_resultRows;
    QHash<qint32, QPair<QString, QString>> m_playerVigs; // parlay and reverse vig by player
    QHash<qint32, QString> m_seasonBetStyles;

    const QList<Settlement::WagerResultRow> &WagerResultRows();
    QPair<QString, QString> PlayerVigsOf(qint32 lPlayerID);
    QString SeasonBetStyleOf(qint32 lSeasonID);
};

} // namespace Corbalt
