/*
 * Reads, checks, saves and deletes the teams of a sport and finds a team's key by its name.
 * GetTeams loads the rows; ValidateColumn checks the loaded row and, through TeamExists, looks for
 * a name clash in the same sport. GetTeamID and TeamExists compare names by the same dialect key,
 * so the check on saving and the look-up agree on which names are equal. DeleteQuestion and Delete
 * take their wagers from one shared query, so the question is about the wagers the delete removes.
 */
#include "business/reference/CTeam.h"

#include "business/datacore/modCorbalt.h"
#include "business/reference/ReferenceHelpers.h"
#include "common/Conversion.h"
#include "common/Variant.h"
#include "platform/recordset/Command.h"
#include "platform/recordset/SqlDialect.h"

namespace Corbalt {

CTeam::CTeam(QObject *parent)
    : CDataObject(QStringLiteral("Team"), parent)
{
    // Written from the maintenance screens (a download hands its own right).
    SetWriteRight(WriteGuard::kMaintenanceRights);
}

bool CTeam::GetTeams(qint32 lSportID, qint32 lTeamID)
{
    try {
        if (lTeamID == 0) {
            // The list the sports and teams screen shows and deletes from.
            TakeReadMark();
            // The dialect supplies the ordering of names, and TeamID settles ties. The sport's key
            // is required here, since the list is filtered by it.
            return OpenRows(0,
                            QStringLiteral("SELECT T.TeamID, T.Team, S.Sport, T.Editable FROM Team T "
                                           "INNER JOIN Sport S ON T.SportID = S.SportID WHERE S.SportID = ? ORDER BY ")
                                + ActiveConnection().Dialect().NameOrder(QStringLiteral("T.Team"))
                                + QStringLiteral(", T.TeamID"),
                            QVariantList{lSportID}, false);
        }
        bool opened = false;
        if (lSportID == 0)
            opened = OpenRows(lTeamID,
                              QStringLiteral("SELECT T.TeamID, T.Team, T.SportID, T.Editable FROM Team T "
                                             "WHERE T.TeamID = ?"),
                              QVariantList{lTeamID}, true);
        else
            opened = OpenRows(lTeamID,
                              QStringLiteral("SELECT T.TeamID, T.Team, T.SportID, T.Editable FROM Team T "
                                             "WHERE T.SportID = ? AND T.TeamID = ?"),
                              QVariantList{lSportID, lTeamID}, true);
        // The new row does not know its sport yet. It is filled in here because the name test
        // reads SportID from the row and skips its query when that is 0 or blank.
        if (opened && lTeamID == -1)
            rstData().SetValue(QStringLiteral("SportID"), lSportID);
        return opened;
    } catch (const CorbaltError &e) {
        AddError(e.Description());
        rstData() = Platform::Recordset();
        Raise(e, modCorbalt::kReadFailed, QStringLiteral("Get Teams"));
    }
}

qint32 CTeam::GetTeamID(qint32 lSportID, const QString &sTeam)
{
    const QString name = sTeam.trimmed();
    if (lSportID == 0 || name.isEmpty())
        return 0;
    try {
        // A team named in another case or without its accents is the same team; the name as
        // stored comes first where an older book holds two of one key.
        const Platform::SqlDialect &dialect = ActiveConnection().Dialect();
        // With 7 "Montreal" and 9 "Montréal" in one sport, asking for "Montréal" gives 9, the
        // exact spelling; "MONTREAL" matches neither spelling exactly, so the lower key 7 is
        // returned.
        const QVariant key =
            Platform::Command(ActiveConnection())
                .ExecuteScalar(QStringLiteral("SELECT T.TeamID FROM Team T WHERE T.SportID = ? AND %1 = %2 "
                                              "ORDER BY CASE WHEN trim(T.Team) = ? THEN 0 ELSE 1 END, T.TeamID")
                                   .arg(dialect.NameKey(QStringLiteral("T.Team")),
                                        dialect.NameKey(QStringLiteral("?"))),
                               QVariantList{lSportID, name, name}, QStringLiteral("Get TeamID"));
        return Reference::KeyOf(key);
    } catch (const CorbaltError &e) {
        // Unlike in GetTeams, a failed look-up leaves the loaded rows in place.
        AddError(e.Description());
        Raise(e, modCorbalt::kReadFailed, QStringLiteral("Get TeamID"));
    }
}

bool CTeam::Save()
{
    return SaveRow(QStringLiteral("Save Team"));
}

void CTeam::ValidateColumn(const Platform::Field &column)
{
    const QString name = column.Name();
    if (name == QLatin1String("Team")) {
        Reference::StoreTrimmed(column);
        if (TeamExists(Reference::KeyOf(rstData().Value(QStringLiteral("TeamID"))),
                       rstData().Value(QStringLiteral("SportID")), Variant::TrimmedText(column.Value())))
            AddError(QStringLiteral("This team is already a member of this sport"));
    } else if (name == QLatin1String("Editable")) {
        // Unlike a sport, which refuses only a new name, such a team refuses every change.
        if (Conv::Val(Variant::TrimmedText(column.Value())) == 0)
            AddError(QStringLiteral("Changes are not permitted"));
    }
}

// The sport arrives as a variant because it comes straight from the row and may be blank; Val
// turns that into 0. Without a sport or a name there is nothing to compare, so the answer is false
// without a query.
bool CTeam::TeamExists(qint32 lTeamID, const QVariant &vSportID, const QString &sTeam)
{
    const QString name = sTeam.trimmed();
    const double sport = Conv::Val(Variant::TrimmedText(vSportID));
    if (sport <= 0 || name.isEmpty())
        return false;
    const QString source = QStringLiteral("Team Exists");
    try {
        // One key, one team of a sport: a name that differs from another only in case or accents
        // would make a look-up of it find either.
        const Platform::SqlDialect &dialect = ActiveConnection().Dialect();
        // NameKey wraps the column and the placeholder alike, so both sides are folded in the same
        // way before they are compared. The row's own key is left out, so an unchanged name does
        // not clash with itself.
        return !Variant::IsEmpty(Platform::Command(ActiveConnection())
                                     .ExecuteScalar(QStringLiteral("SELECT T.TeamID FROM Team T WHERE T.TeamID <> ? "
                                                                   "AND T.SportID = ? AND %1 = %2")
                                                        .arg(dialect.NameKey(QStringLiteral("T.Team")),
                                                             dialect.NameKey(QStringLiteral("?"))),
                                                    QVariantList{lTeamID, Conv::CLng(sport), name}, source));
    } catch (const CorbaltError &e) {
        Raise(e, source);
    }
}

// The key is bound twice, for the away and the home side. DISTINCT lists a wager once: a parlay
// with picks on two of the team's games comes back as one wager.
WagersOf CTeam::WagersOfTeam(qint32 lTeamID) const
{
    // The team, then its games, held first: a game or a pick another computer adds on them
    // meanwhile waits for the delete.
    return Wagers(QStringLiteral("SELECT DISTINCT P.WagerID FROM Picks P "
                                 "INNER JOIN Schedule Sch ON Sch.ScheduleID = P.ScheduleID "
                                 "WHERE Sch.AwayTeamID = ? OR Sch.HomeTeamID = ? ORDER BY P.WagerID"),
                  QVariantList{lTeamID, lTeamID})
        .Holding(QStringLiteral("SELECT TeamID FROM Team WHERE TeamID = ?"), {lTeamID})
        .Holding(QStringLiteral("SELECT ScheduleID FROM Schedule WHERE AwayTeamID = ? OR HomeTeamID = ? "
                                "ORDER BY ScheduleID"),
                 {lTeamID, lTeamID});
}

QString CTeam::DeleteQuestion(qint32 lTeamID, const QString &question) const
{
    return WagersQuestion(WagersOfTeam(lTeamID), question, QStringLiteral("Delete Team"));
}

bool CTeam::Delete(qint32 lTeamID)
{
    // Two values serve the statements that test both sides of a game; the last statement has one
    // placeholder and gets a list of its own.
    const QVariantList team{lTeamID, lTeamID};
    // The lines are found through the team's games, so they must go before the games do; the games
    // name the team as away or home side, so they go before the team.
    return DeleteRows(
        WagersOfTeam(lTeamID),
        {
            {QStringLiteral("DELETE FROM LinesOdds WHERE ScheduleID IN (SELECT Sch.ScheduleID FROM Schedule Sch "
                            "WHERE Sch.AwayTeamID = ? OR Sch.HomeTeamID = ?)"),
             team},
            {QStringLiteral("DELETE FROM Schedule WHERE AwayTeamID = ? OR HomeTeamID = ?"), team},
            {QStringLiteral("DELETE FROM Team WHERE TeamID = ?"), QVariantList{lTeamID}},
        },
        QStringLiteral("Delete Team"));
}

} // namespace Corbalt
