/*
 * Keeps other spellings of team names and turns a name from a feed into the key of a team.
 * GetTranslations loads one row or a list, and its arguments decide which; ValidateColumn checks
 * the loaded row against the team names and translations of its sport. Translate works apart from
 * the loaded rows: it reduces the name with NormalizedFeedName, then tries the translations and
 * after them the team names themselves. Delete runs its own transaction under the read mark that
 * GetTranslations takes, so the rows are read first.
 */
#include "business/reference/CTeamTranslate.h"

#include "business/datacore/modCorbalt.h"
#include "business/reference/ReferenceHelpers.h"
#include "common/Variant.h"
#include "platform/recordset/Command.h"
#include "platform/recordset/SqlDialect.h"

namespace Corbalt {

namespace {

// The blanks at both ends matter, since the text is put between a column list and a WHERE or ORDER
// BY.
const QString kJoins = QStringLiteral(" FROM TeamTranslate TT INNER JOIN Team T ON T.TeamID = TT.TeamID "
                                      "INNER JOIN Sport S ON S.SportID = T.SportID ");
const QString kListColumns = QStringLiteral("SELECT TT.TranslateID, TT.SportID, TT.TeamID, S.Sport, T.Team, TT.Translation");
// Each sport's teams in the book's one order of names.
QString ListOrder(const Platform::SqlDialect &dialect)
{
    return QStringLiteral(" ORDER BY S.SportID, ") + dialect.NameOrder(QStringLiteral("T.Team"))
           + QStringLiteral(", TT.TranslateID");
}

} // namespace

CTeamTranslate::CTeamTranslate(QObject *parent)
    : CDataObject(QStringLiteral("TeamTranslate"), parent)
{
    // Written from the maintenance screens (a download hands its own right).
    SetWriteRight(WriteGuard::kMaintenanceRights);
}

// A translation's key decides before the other two arguments: (5, 3, 7) reads translation 5 alone.
// With key 0 the arguments that are not 0 filter the list, so (0, 3, 0) lists sport 3, (0, 3, 7)
// team 7 within it and (0, 0, 0) everything.
bool CTeamTranslate::GetTranslations(qint32 lTranslateID, qint32 lSportID, qint32 lTeamID)
{
    try {
        // Saves and deletes stand on what was read, a list too; a new row takes it as it opens.
        if (lTranslateID != -1)
            TakeReadMark();
        bool opened = false;
        const QString listOrder = ListOrder(ActiveConnection().Dialect());
        if (lTranslateID != 0)
            opened = OpenRows(lTranslateID,
                              QStringLiteral("SELECT TT.TranslateID, TT.SportID, TT.TeamID, TT.Translation "
                                             "FROM TeamTranslate TT WHERE TT.TranslateID = ?"),
                              QVariantList{lTranslateID}, false);
        else if (lTeamID != 0 && lSportID == 0)
            opened = OpenRows(0, kListColumns + kJoins + QStringLiteral("WHERE TT.TeamID = ?") + listOrder,
                              QVariantList{lTeamID}, false);
        else if (lSportID != 0 && lTeamID == 0)
            opened = OpenRows(0, kListColumns + kJoins + QStringLiteral("WHERE TT.SportID = ?") + listOrder,
                              QVariantList{lSportID}, false);
        else if (lSportID != 0)
            opened = OpenRows(0,
                              kListColumns + kJoins + QStringLiteral("WHERE TT.TeamID = ? AND TT.SportID = ?") +
                                  listOrder,
                              QVariantList{lTeamID, lSportID}, false);
        else
            opened = OpenRows(0,
                              QStringLiteral("SELECT TT.TranslateID, S.SportID, T.TeamID, S.Sport, T.Team") + kJoins
                                  + listOrder,
                              {}, false);
        // ValidateColumn reads sport and team from the row, so a new one gets both before its
        // translation is checked.
        if (opened && lTranslateID == -1) {
            rstData().SetValue(QStringLiteral("TeamID"), lTeamID);
            rstData().SetValue(QStringLiteral("SportID"), lSportID);
        }
        return opened;
    } catch (const CorbaltError &e) {
        AddError(e.Description());
        rstData() = Platform::Recordset();
        Raise(e, modCorbalt::kReadFailed, QStringLiteral("Get Translations"));
    }
}

bool CTeamTranslate::Save()
{
    return SaveRow(QStringLiteral("Save Translation"));
}

void CTeamTranslate::ValidateColumn(const Platform::Field &column)
{
    if (column.Name() != QLatin1String("Translation"))
        return;
    Reference::StoreTrimmed(column);
    const Platform::Recordset &rst = rstData();
    if (TranslationExists(Reference::KeyOf(rst.Value(QStringLiteral("TranslateID"))),
                          Reference::KeyOf(rst.Value(QStringLiteral("SportID"))),
                          Reference::KeyOf(rst.Value(QStringLiteral("TeamID"))), Variant::TrimmedText(column.Value())))
        AddError(DuplicateMessage());
}

// The team is only tested for a usable key and takes no part in the query: a translation must be
// unique in the whole sport, its own team's name included. So "Tigers" is refused when the sport
// has a team "tigers".
bool CTeamTranslate::TranslationExists(qint32 lCurrentTranslationID, qint32 lNewSportID, qint32 lNewTeamID,
                                       const QString &sNewTranslation)
{
    const QString name = sNewTranslation.trimmed();
    if (name.isEmpty() || lNewSportID <= 0 || lNewTeamID < 0)
        return false;
    // A translation may not repeat a team name of its sport, nor another translation of it: one
    // question for both.
    const QString source = QStringLiteral("Translation Exists");
    try {
        // UNION ALL will do, as a single row from either half proves the clash. Only the second
        // half leaves out the current row, which is a translation and no team. The values are
        // bound in the order of the placeholders.
        const QVariant found = Platform::Command(ActiveConnection())
                                   .ExecuteScalar(QStringLiteral("SELECT T.TeamID FROM Team T WHERE T.SportID = ? "
                                                                 "AND lower(trim(T.Team)) = lower(?) "
                                                                 "UNION ALL "
                                                                 "SELECT TT.TeamID FROM TeamTranslate TT "
                                                                 "WHERE TT.TranslateID <> ? AND TT.SportID = ? "
                                                                 "AND lower(trim(TT.Translation)) = lower(?)"),
                                                  QVariantList{lNewSportID, name, lCurrentTranslationID, lNewSportID, name},
                                                  source);
        return !Variant::IsEmpty(found);
    } catch (const CorbaltError &e) {
        Raise(e, source);
    }
}

// "St. Mary's" becomes "StMarys" and "A^T State" becomes "A&TState". Case is kept, because the
// queries in Translate lower both sides themselves.
QString CTeamTranslate::NormalizedFeedName(const QString &sTranslate)
{
    QString name = sTranslate;
    for (const QChar c : {QLatin1Char(' '), QLatin1Char('\''), QLatin1Char(','), QLatin1Char('-'), QLatin1Char('.')})
        name.remove(c);
    name.replace(QLatin1Char('^'), QLatin1Char('&'));
    return name;
}

qint32 CTeamTranslate::Translate(qint32 lSportID, QString sTranslate, QString &sActualTeam)
{
    // Returning here leaves sActualTeam as the caller had it; past this point it is empty unless a
    // team is found.
    if (lSportID <= 0 || sTranslate.trimmed().isEmpty())
        return 0;
    sActualTeam.clear();
    const QString name = NormalizedFeedName(sTranslate);
    const QString source = QStringLiteral("Translate");
    try {
        // The first match by key wins, so the same translation is chosen on both back-ends.
        Platform::Recordset rst;
        // Translations are tried first, so one wins over a team whose own name would match too. A
        // feed's "N. State" is sent as "NState" and finds the stored "N State", as both sides end
        // up as "nstate".
        rst.Open(QStringLiteral("SELECT TT.TeamID, T.Team") + kJoins +
                     QStringLiteral("WHERE TT.SportID = ? AND lower(replace(TT.Translation, ' ', '')) = lower(?) "
                                    "ORDER BY TT.TranslateID"),
                 ActiveConnection(), QVariantList{lSportID, name});
        // Next the teams' own names are tried, with blanks, full stops and hyphens taken out so
        // that a stored "St. Louis" meets the reduced "StLouis".
        if (rst.IsEOF())
            rst.Open(QStringLiteral("SELECT T.TeamID, T.Team FROM Team T WHERE T.SportID = ? "
                                    "AND lower(replace(replace(replace(T.Team, ' ', ''), '.', ''), '-', '')) = lower(?) "
                                    "ORDER BY T.TeamID"),
                     ActiveConnection(), QVariantList{lSportID, name});
        if (rst.IsEOF())
            return 0;
        sActualTeam = Variant::TrimmedText(rst.Value(QStringLiteral("Team")));
        return Reference::KeyOf(rst.Value(QStringLiteral("TeamID")));
    } catch (const CorbaltError &e) {
        AddError(e.Description());
        sActualTeam.clear();
        Raise(e, kTranslateFailed, source);
    }
}

bool CTeamTranslate::Delete(qint32 lTranslationID)
{
    const QString source = QStringLiteral("Delete Team");
    try {
        // The row goes in a transaction of its own, without the gathering of wagers that deleting
        // a team needs: the statement names translations only.
        BookWrite transaction(ActiveConnection(), source, ReadMark());
        RequireWriteRight(source);
        Platform::Command(ActiveConnection())
            .Execute(QStringLiteral("DELETE FROM TeamTranslate WHERE TranslateID = ?"), QVariantList{lTranslationID},
                     source);
        transaction.Commit();
    } catch (const CorbaltError &e) {
        Raise(e, source);
    }
    // Sent after the commit, so listeners hear only of a delete that went through.
    Q_EMIT RecordDeleteComplete();
    return true;
}

} // namespace Corbalt
