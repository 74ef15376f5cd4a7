/*
 * Builds and runs the query for the custom bets that fit a season or one of the special entries
 * that stand in for a season, and fills a box from the result. The entry decides the bet types;
 * for a real season they also depend on its bet style and on CReverse::ReverseAllowed. The filter
 * text and the bound values grow side by side, so values must be added in the order their marks
 * stand in the final statement. The recordset goes back to the caller and is not kept here.
 */
#include "business/accounts/CSeasonCustomBets.h"

#include "business/accounts/CReverse.h"
#include "business/datacore/ListBox.h"
#include "business/datacore/modCorbalt.h"
#include "business/reference/CSeason.h"

namespace Corbalt {

namespace {

// "lower(BT.BetType) IN (lower(?), ...)" with the names bound; installed names compare as the
// book's names do, without regard to case.
QString betTypeIn(const QStringList &names, QVariantList &values, bool negate = false)
{
    // Two names give IN (lower(?), lower(?)) and two more entries in values. The entries are
    // appended, so whatever is already in the list must belong to marks that stand earlier in the
    // statement.
    QStringList marks;
    for (const QString &name : names) {
        marks << QStringLiteral("lower(?)");
        values << name;
    }
    return QStringLiteral("lower(BT.BetType) %1 (%2)")
        .arg(negate ? QStringLiteral("NOT IN") : QStringLiteral("IN"), marks.join(QStringLiteral(", ")));
}

} // namespace

CSeasonCustomBets::CSeasonCustomBets(QObject *parent)
    : CDataObject(QStringLiteral("CustomBet"), parent)
{
}

QString CSeasonCustomBets::GetSeasonBetStyle(qint32 lSeasonID)
{
    try {
        CSeason season;
        season.SetActiveConnection(ActiveConnection());
        return season.SeasonBetStyle(lSeasonID);
    } catch (const CorbaltError &) {
        // Unknown counts as a style other than futures.
        return QString();
    }
}

Platform::Recordset CSeasonCustomBets::GetWagerCustomBet(ListBox *vBox, qint32 lSeasonID, bool bActiveOnly)
{
    Platform::Recordset rst;
    try {
        modCorbalt::NewRecordset(rst, ActiveConnection());
        QString filter;
        QVariantList values;
        const QString straight = QStringLiteral("Straight Wager");
        const QString parlay = QStringLiteral("Parlay");
        const QString teaser = QStringLiteral("Teaser");
        const QString future = QStringLiteral("Future");
        const QString reverse = QStringLiteral("Reverse");
        const QString ifWin = QStringLiteral("If Win Wager");
        const QString ifAction = QStringLiteral("If Action Wager");
        const QString roundRobin = QStringLiteral("Round Robin");
        switch (lSeasonID) {
        case CSeason::kMultipleStraightWagers:
            filter = betTypeIn({straight}, values);
            break;
        case CSeason::kTodaysGames:
            // Bets without a type stay out, as NOT IN never matched them.
            filter = betTypeIn({future, teaser}, values, true);
            break;
        case CSeason::kParlayCard:
            filter = betTypeIn({parlay, reverse, ifWin, ifAction, roundRobin}, values);
            break;
        case CSeason::kTeaserCard:
            filter = betTypeIn({teaser}, values);
            break;
        default:
            // A key below 1 that met no case above leaves the filter empty, and bets of every type
            // are listed.
            if (lSeasonID >= 1) {
                // An empty style from a failed lookup does not equal the futures name, so such a
                // season takes the other branch.
                if (GetSeasonBetStyle(lSeasonID) == future) {
                    filter = betTypeIn({future}, values);
                } else {
                    QStringList kinds{parlay, straight, ifWin, ifAction, roundRobin};
                    CReverse reverses;
                    reverses.SetActiveConnection(ActiveConnection());
                    // ReverseAllowed answers false on a failure too, so the list still opens then,
                    // only without the Reverse type.
                    if (reverses.ReverseAllowed(lSeasonID))
                        kinds << reverse;
                    // The OR also lets in any bet tied to the season's sport, whatever its type: a
                    // teaser set up for that sport is listed although Teaser is not among the
                    // kinds. The outer brackets keep the OR whole when the active test is joined
                    // on with AND.
                    filter = QStringLiteral("(%1 OR CB.SportID IN (SELECT Sea.SportID FROM Season Sea "
                                            "WHERE Sea.SeasonID = ?))")
                                 .arg(betTypeIn(kinds, values));
                    // Added after betTypeIn has bound the kinds, because the season's mark follows
                    // theirs in the text.
                    values << lSeasonID;
                }
            }
            break;
        }
        if (bActiveOnly) {
            filter += filter.isEmpty() ? QString() : QStringLiteral(" AND ");
            // A null Inactive counts as 0, so a bet without that value is listed as active.
            filter += QStringLiteral("COALESCE(CB.Inactive, 0) = 0");
        }
        QString sql = QStringLiteral(
            "SELECT CB.CustomBetID, CB.Teams, CB.BetTypeID, BT.BetType, CB.Odds, CB.Points, CB.Description, "
            "S.Sport, CB.OUPoints FROM CustomBet CB LEFT JOIN BetType BT ON BT.BetTypeID = CB.BetTypeID "
            "LEFT JOIN Sport S ON S.SportID = CB.SportID");
        if (!filter.isEmpty())
            sql += QStringLiteral(" WHERE ") + filter;
        // Round robins go by teams and then ways, every other kind by points and then teams.
        sql += QStringLiteral(
            " ORDER BY BT.SortOrder NULLS FIRST, S.Sport NULLS FIRST, "
            "CASE WHEN BT.BetType = ? THEN CB.Teams ELSE COALESCE(CB.Points, 0) END NULLS FIRST, "
            "CASE WHEN BT.BetType = ? THEN COALESCE(CB.Points, 0) ELSE CB.Teams END NULLS FIRST, CB.CustomBetID");
        // Both marks of the ORDER BY stand last in the statement, so their values are added after
        // those of the filter.
        values << roundRobin << roundRobin;
        rst.Open(sql, ActiveConnection(), values);
        // Column 6 is the Description and column 0 the CustomBetID; a column added to the SELECT
        // ahead of Description would shift the first number.
        FillBox(vBox, rst, 6, 0, true);
    } catch (const CorbaltError &e) {
        AddError(e.Description());
        Raise(e, modCorbalt::kReadFailed, QStringLiteral("Get Wager Bet Types"));
    }
    return rst;
}

} // namespace Corbalt
