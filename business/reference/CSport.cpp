/*
 * Reads, checks, saves, copies and deletes the rows of the Sport table. GetSports fills the base's
 * recordset, which ValidateColumn checks and corrects in place column by column; the look-ups by
 * season and by name run queries of their own and leave those rows alone on success. A delete
 * takes two steps that share their queries: DeleteQuestion builds the text to ask the user, and
 * Delete tests the custom bets again. Copy writes a sport and its teams in one transaction. The
 * writes lean on the read mark that listing the sports takes.
 */
#include "business/reference/CSport.h"

#include "business/datacore/OddsText.h"
#include "business/datacore/modCorbalt.h"
#include "business/reference/ReferenceHelpers.h"
#include "common/Conversion.h"
#include "common/Variant.h"
#include "platform/recordset/Command.h"
#include "platform/recordset/Recordset.h"

#include <QStringList>

namespace Corbalt {

namespace {

const QString kGetSports = QStringLiteral("Get Sports");

// Points come in half points: the part of the text from its full stop on ("2.5" gives .5, "2."
// and "2.0" give 0) must read 0 or 0.5.
bool inHalfPoints(const QString &text)
{
    // A text without a full stop has no fraction to test, so whole numbers and a blank both pass;
    // "2.25" leaves ".25" and fails.
    const qsizetype dot = text.indexOf(QLatin1Char('.'));
    if (dot < 0)
        return true;
    const double fraction = Conv::Val(text.mid(dot));
    return fraction == 0.0 || fraction == 0.5;
}

} // namespace

CSport::CSport(QObject *parent)
    : CDataObject(QStringLiteral("Sport"), parent)
{
    // Written from the maintenance screens.
    SetWriteRight(WriteGuard::kMaintenanceRights);
}

bool CSport::GetSports(qint32 lSportID)
{
    try {
        if (lSportID == 0) {
            // The list the sports and teams screen shows and deletes from.
            TakeReadMark();
            return OpenRows(0,
                            QStringLiteral("SELECT S.SportID, CASE S.Active WHEN 1 THEN 'Yes' ELSE 'No' END AS Active, "
                                           "S.Sport, S.Editable, S.BuyPointsPrice, S.MaxBuyPoints, S.Reverse, "
                                           "S.LineInactivateAmt FROM Sport S ORDER BY S.Sport NULLS FIRST, S.SportID"),
                            {}, false);
        }
        return OpenRows(lSportID,
                        QStringLiteral("SELECT S.SportID, S.Active, S.Sport, S.Editable, S.BuyPointsPrice, "
                                       "S.MaxBuyPoints, S.Reverse, S.LineInactivateAmt FROM Sport S WHERE S.SportID = ?"),
                        QVariantList{lSportID}, true);
    } catch (const CorbaltError &e) {
        // The rows of an earlier read are dropped, so a caller that catches the error does not go
        // on with them. Raise does not return, which is why no value follows it.
        AddError(e.Description());
        rstData() = Platform::Recordset();
        Raise(e, modCorbalt::kReadFailed, kGetSports);
    }
}

QString CSport::GetSportBySeasonID(qint32 lSeasonID, qint32 &lSportID)
{
    if (lSeasonID == 0) {
        lSportID = 0;
        return QString();
    }
    try {
        Platform::Recordset rst;
        rst.Open(QStringLiteral("SELECT Spt.SportID, Spt.Sport FROM Sport Spt "
                                "INNER JOIN Season Sea ON Sea.SportID = Spt.SportID WHERE Sea.SeasonID = ?"),
                 ActiveConnection(), QVariantList{lSeasonID});
        if (rst.IsEOF())
            return QString();
        lSportID = Reference::KeyOf(rst.Value(QStringLiteral("SportID")));
        return Variant::Text(rst.Value(QStringLiteral("Sport")));
    } catch (const CorbaltError &e) {
        AddError(e.Description());
        rstData() = Platform::Recordset();
        Raise(e, modCorbalt::kReadFailed, kGetSports);
    }
}

bool CSport::Save()
{
    return SaveRow(QStringLiteral("Save Sport"));
}

// Validate visits Active too (the skip list also serves the change test, which must see it);
// Active has no rule and is not required, so the messages are the same.
void CSport::ValidateColumn(const Platform::Field &column)
{
    const QString name = column.Name();
    const QString text = Variant::TrimmedText(column.Value());
    if (name == QLatin1String("Sport")) {
        Reference::StoreTrimmed(column);
        // Passing false leaves the row's own key out of the test, so a sport saved under its
        // present name does not clash with itself.
        if (SportExists(Reference::KeyOf(rstData().Value(QStringLiteral("SportID"))), text, false))
            AddError(QStringLiteral("Sport already exists"));
    } else if (name == QLatin1String("Editable")) {
        // A sport with Editable 0 is locked by name only: the name as read is compared with the
        // name now, both without outer blanks. "Hockey" to "Hockey " passes, "Hockey" to "hockey"
        // is refused, and a new price under the same name is allowed.
        const QString read = Variant::TrimmedText(rstData().Field(QStringLiteral("Sport")).OriginalValue());
        const QString now = Variant::TrimmedText(rstData().Value(QStringLiteral("Sport")));
        if (Conv::Val(text) == 0 && now != read)
            AddError(QStringLiteral("Changes are not permitted"));
    } else if (name == QLatin1String("BuyPointsPrice")) {
        QString price = text;
        // A price is written with its sign; "110" is kept as "+110" (and then refused).
        if (Conv::IsNumeric(price) && Conv::Val(price) > 0 && !price.startsWith(QLatin1Char('+'))) {
            price.prepend(QLatin1Char('+'));
            column.SetValue(price);
        }
        QString message;
        if (!ValidatePrice(price, message))
            AddError(message);
    } else if (name == QLatin1String("MaxBuyPoints")) {
        // A blank means no limit, so it has to be told apart from a 0 typed in. These two tests
        // exclude each other, but the price test below stands alone: "0" with no price gives two
        // messages, "1.25" with a price gives one.
        if (!text.isEmpty() && Conv::Val(text) == 0)
            AddError(QStringLiteral("Maximum points to buy cannot be zero. Leave blank if there's no limit."));
        else if (!inHalfPoints(text))
            AddError(QStringLiteral("Maximum buy points must be in increments of 0.5 points (e.g. 0.5, 1.0, 1.5)"));
        if (!text.isEmpty() && Variant::TrimmedText(rstData().Value(QStringLiteral("BuyPointsPrice"))).isEmpty())
            AddError(QStringLiteral("Price per 1/2 point required if maximum buy points specified."));
    } else if (name == QLatin1String("LineInactivateAmt")) {
        if (!inHalfPoints(text))
            AddError(QStringLiteral(
                "Line inactivation amount must be in increments of 0.5 points (e.g. 28.0, 28.5, 29.0, 29.5)"));
    }
}

bool CSport::SportExists(qint32 lSportID, const QString &sSport, bool bNew)
{
    const QString name = sSport.trimmed();
    if (name.isEmpty())
        return false;
    QString sql = QStringLiteral("SELECT S.SportID FROM Sport S WHERE lower(trim(S.Sport)) = lower(?)");
    QVariantList params{name};
    if (!bNew) {
        sql += QStringLiteral(" AND S.SportID <> ?");
        params << lSportID;
    }
    const QString source = QStringLiteral("Sport Exists");
    try {
        return !Variant::IsEmpty(Platform::Command(ActiveConnection()).ExecuteScalar(sql, params, source));
    } catch (const CorbaltError &e) {
        Raise(e, source);
    }
}

// A blank price passes and means none is set. Otherwise the text must pass ValidVig and also lie
// below -99, so "-99" and "+110" are refused. The message from ValidVig is dropped for the one
// text that names examples, and sMsg is left as it was on success.
bool CSport::ValidatePrice(const QString &sPrice, QString &sMsg)
{
    const QString price = sPrice.trimmed();
    if (price.isEmpty())
        return true;
    QString vigMessage;
    if (OddsText::ValidVig(price, vigMessage) && Conv::Val(price) < -99)
        return true;
    sMsg = QStringLiteral("Price per 1/2 point is invalid. Acceptable prices are: -105, -110, etc");
    return false;
}

namespace {

// The wagers with a pick in one of the sport's seasons or on one of their games, by the sport
// twice; a wager goes as a whole.
const QString kPicksOfSport = QStringLiteral(
    "SELECT P.WagerID FROM Picks P "
    "WHERE P.SeasonID IN (SELECT Sea.SeasonID FROM Season Sea WHERE Sea.SportID = ?) "
    "OR P.ScheduleID IN (SELECT Sch.ScheduleID FROM Schedule Sch "
    "INNER JOIN Season Sea ON Sea.SeasonID = Sch.SeasonID WHERE Sea.SportID = ?)");

} // namespace

// The picks query holds two placeholders for the sport, so its key is bound twice. DISTINCT lists
// a wager once even when several of its picks fall under the sport; a parlay with three such picks
// counts as one wager.
WagersOf CSport::WagersOfSport(qint32 lSportID) const
{
    // The sport, its seasons, then their games, held first: a season, game or pick another
    // computer adds on them meanwhile waits for the delete.
    return Wagers(QStringLiteral("SELECT DISTINCT S.WagerID FROM (%1) S ORDER BY S.WagerID").arg(kPicksOfSport),
                  QVariantList{lSportID, lSportID})
        .Holding(QStringLiteral("SELECT SportID FROM Sport WHERE SportID = ?"), {lSportID})
        .Holding(QStringLiteral("SELECT SeasonID FROM Season WHERE SportID = ? ORDER BY SeasonID"), {lSportID})
        .Holding(QStringLiteral("SELECT Sch.ScheduleID FROM Schedule Sch WHERE Sch.SeasonID IN (SELECT Sea.SeasonID "
                                "FROM Season Sea WHERE Sea.SportID = ?) ORDER BY Sch.ScheduleID"),
                 {lSportID});
}

QString CSport::CustomBetsInUse(qint32 lSportID, const QString &source) const
{
    // A custom bet in use stays (as its own delete says): the wagers the sport's delete leaves
    // behind that use one of its custom bets keep the sport from going.
    QStringList wagers;
    try {
        Platform::Recordset rows;
        // The first value is for the custom bet's sport, the other two for the query inside NOT
        // IN. That query also picks the wagers Delete takes along, so only wagers that would stay
        // behind are reported here.
        rows.Open(QStringLiteral("SELECT W.WagerID FROM Wager W INNER JOIN CustomBet CB ON CB.CustomBetID = "
                                 "W.CustomBetID WHERE CB.SportID = ? AND W.WagerID NOT IN (%1) ORDER BY W.WagerID")
                      .arg(kPicksOfSport),
                  ActiveConnection(), QVariantList{lSportID, lSportID, lSportID});
        for (; !rows.IsEOF(); rows.MoveNext())
            wagers << Variant::TrimmedText(rows.Value(QStringLiteral("WagerID")));
    } catch (const CorbaltError &e) {
        Raise(e, source);
    }
    if (wagers.isEmpty())
        return QString();
    // Wagers 12 and 40 give "(2 wagers: Wager ID 12, 40)", wager 12 alone "(1 wager: Wager ID
    // 12)".
    return QStringLiteral("Cannot delete this sport since wagers use its custom bets (%1: Wager ID %2). It can be "
                          "made inactive instead.")
        .arg(wagers.size() == 1 ? QStringLiteral("1 wager") : QStringLiteral("%1 wagers").arg(wagers.size()),
             wagers.join(QStringLiteral(", ")));
}

QString CSport::DeleteQuestion(qint32 lSportID, const QString &question) const
{
    const QString source = QStringLiteral("Delete Sport");
    WriteGuard::RefuseIfRestored(ActiveConnection(), source, ReadMark());
    const QString inUse = CustomBetsInUse(lSportID, source);
    // The refusal comes before the question, so nobody is asked to confirm a delete that would be
    // turned down.
    if (!inUse.isEmpty())
        throw CorbaltError(kCustomBetsInUse, source, inUse);
    return WagersQuestion(WagersOfSport(lSportID), question, source);
}

bool CSport::Delete(qint32 lSportID)
{
    const QString source = QStringLiteral("Delete Sport");
    const QVariantList sport{lSportID};
    // Order matters: the lines are found through their seasons, so they go while the Season rows
    // still exist. Seasons and custom bets carry the sport's key and go before the sport itself.
    return DeleteRows(
        WagersOfSport(lSportID),
        {
            {QStringLiteral("DELETE FROM LinesOdds WHERE SeasonID IN "
                            "(SELECT Sea.SeasonID FROM Season Sea WHERE Sea.SportID = ?)"),
             sport},
            {QStringLiteral("DELETE FROM Season WHERE SportID = ?"), sport},
            {QStringLiteral("DELETE FROM CustomBet WHERE SportID = ?"), sport},
            {QStringLiteral("DELETE FROM Sport WHERE SportID = ?"), sport},
        },
        source,
        [&] {
            // The test of DeleteQuestion is made again, because a wager using a custom bet may
            // have been entered while the question stood on the screen.
            const QString inUse = CustomBetsInUse(lSportID, source);
            if (!inUse.isEmpty())
                throw CorbaltError(kCustomBetsInUse, source, inUse);
        });
}

bool CSport::Copy(qint32 lCopyFromID, const QString &sNewSport)
{
    const QString source = QStringLiteral("Copy Sport");
    // A screen read before a restore hears of the restore before any rule of the copy.
    WriteGuard::RefuseIfRestored(ActiveConnection(), source, ReadMark());
    const QString name = sNewSport.trimmed();
    if (name.isEmpty())
        throw CorbaltError(kSportNameRequired, source, QStringLiteral("A sport name is required."));
    const QString exists = QStringLiteral("This sport already exists.");
    bool taken = false;
    try {
        // With true the name is compared with every sport, the copied one too, so copying "Hockey"
        // as "hockey" is refused. The key passed is not used then.
        taken = SportExists(lCopyFromID, name, true);
    } catch (const CorbaltError &e) {
        Raise(e, kCopyFailed, source);
    }
    if (taken)
        throw CorbaltError(kSportExists, source, exists);

    // One path for both back-ends: the new sport's key comes from its insert, and the sport
    // and its teams are written together or not at all.
    try {
        BookWrite transaction(ActiveConnection(), source, ReadMark());
        RequireWriteRight(source);
        Platform::Command command(ActiveConnection());
        // INSERT from SELECT writes no row when lCopyFromID has none, so an empty key below means
        // there was no sport to copy. The new sport and its teams start editable even where the
        // originals were locked; columns left out, such as Reverse, take the table's defaults.
        const QVariant newKey = command.ExecuteScalar(
            QStringLiteral("INSERT INTO Sport (Sport, Editable, Active, BuyPointsPrice, MaxBuyPoints) "
                           "SELECT CAST(? AS VARCHAR(50)), 1, 1, S.BuyPointsPrice, S.MaxBuyPoints "
                           "FROM Sport S WHERE S.SportID = ? RETURNING SportID"),
            QVariantList{name, lCopyFromID}, source);
        if (Variant::IsEmpty(newKey))
            throw CorbaltError(kCopyFailed, source, QStringLiteral("The sport to copy was not found."));
        command.Execute(QStringLiteral("INSERT INTO Team (Team, SportID, Editable) "
                                       "SELECT T.Team, CAST(? AS INTEGER), 1 FROM Team T WHERE T.SportID = ? "
                                       "ORDER BY T.TeamID"),
                        QVariantList{Reference::KeyOf(newKey), lCopyFromID}, source);
        transaction.Commit();
        // Set only after the commit, so a failed copy leaves the key of the last one that
        // succeeded.
        m_copiedID = Reference::KeyOf(newKey);
    } catch (const Platform::DatabaseError &e) {
        // Another computer took the name between the test and the insert.
        if (e.kind() == Platform::DatabaseError::Kind::UniqueViolation)
            throw CorbaltError(kSportExists, source, exists);
        // The kSportExists thrown above leaves Copy unchanged, as a handler does not catch what
        // another handler of the same try throws.
        Raise(e, kCopyFailed, source);
    } catch (const CorbaltError &e) {
        // A refused write keeps its own number, so the caller can tell it from a copy that failed;
        // other errors caught here, the missing source included, go out as kCopyFailed.
        if (e.Number() == WriteGuard::kWriteRefused)
            throw;
        Raise(e, kCopyFailed, source);
    }
    return true;
}

} // namespace Corbalt
