/*
 * Reads, checks, saves, deletes and copies the seasons, one per sport and year, that games and
 * picks hang on. Reading a list or a single season fills the recordset kept in the base class, and
 * the change test and the column rules then work on its current row. The small lookups by ID open
 * a recordset or command of their own and leave that row alone. Reading the full list also takes
 * the read mark that copying later checks, so a screen lists first and copies afterwards. Saving,
 * deleting and copying make SeasonBetStyles forget what it holds.
 */
#include "business/reference/CSeason.h"

#include "business/datacore/ListBox.h"
#include "business/datacore/TableRules.h"
#include "business/datacore/modCorbalt.h"
#include "business/reference/ReferenceHelpers.h"
#include "business/reference/SeasonBetStyles.h"
#include "common/Conversion.h"
#include "common/Variant.h"
#include "platform/recordset/Command.h"

namespace Corbalt {

namespace {

// Answer for the pseudo seasons, whose entries mix games of several kinds and so have no single
// bet style to look up.
const QString kEitherBetStyle = QStringLiteral("Point Spread & Money Line");

// "1st", "2nd", "3rd", then "th", by the last digit alone (as the period box always read).
QString ordinal(int n)
{
    switch (n % 10) {
    case 1:
        return QString::number(n) + QStringLiteral("st");
    case 2:
        return QString::number(n) + QStringLiteral("nd");
    case 3:
        return QString::number(n) + QStringLiteral("rd");
    default:
        return QString::number(n) + QStringLiteral("th");
    }
}

// Goes through trimmed text, so a column compares the same whether it arrives as a number or as
// text. Callers read 0 as no usable value.
double numberOf(const QVariant &value)
{
    return Conv::Val(Variant::TrimmedText(value));
}

// A column the rows may lack reads as Empty.
QVariant valueOr(const Platform::Recordset &rst, const QString &column)
{
    // Needed for Sport, which the list query returns but the single-season query does not. A
    // single season is therefore added to a box by its year alone, such as "2024".
    for (const Platform::Field &field : rst.Fields())
        if (field.Name().compare(column, Qt::CaseInsensitive) == 0)
            return field.Value();
    return QVariant();
}

// A season date moved to the copy's year; 29 February becomes 28 February.
QVariant shiftedDate(const QVariant &value, int years)
{
    // Null rather than Empty, because the result is bound straight into the insert of Copy and
    // must be stored as NULL there.
    if (Variant::IsEmpty(value) || Variant::IsNull(value) || !Conv::IsDate(value))
        return Variant::Null();
    return Conv::DateValue(value).addYears(years);
}

} // namespace

CSeason::CSeason(QObject *parent)
    : CDataObject(QStringLiteral("Season"), parent)
{
    // Written from the maintenance screens.
    SetWriteRight(WriteGuard::kMaintenanceRights);
}

// An ID of 0 reads the list and any other ID reads that one row. The result is that of opening the
// rows, not whether any were found. Entries are appended to vBox, which is not cleared here, and
// bActiveOnly counts only for the list.
bool CSeason::GetSeasons(qint32 lSeasonID, ListBox *vBox, bool bIncludeParlayCard, bool bActiveOnly,
                         bool bIncludeTodaysGames, bool bIncludeMultiStraightWager, bool bIncludeTeaserCard)
{
    try {
        bool opened = false;
        if (lSeasonID == 0) {
            QString sql = QStringLiteral(
                "SELECT SP.SeasonID, CASE SP.Active WHEN 1 THEN 'Yes' ELSE 'No' END AS Active, SP.Year, S.Sport, "
                "BS.BetStyle AS \"Bet Style\", SP.Editable, SP.SportID, SP.Weeks, SP.PeriodWagering, SP.Periods, "
                "PT.PeriodName, SP.Ties FROM Season SP INNER JOIN Sport S ON SP.SportID = S.SportID "
                "LEFT JOIN BetStyle BS ON SP.BetStyleID = BS.BetStyleID "
                "LEFT JOIN PeriodType PT ON SP.PeriodTypeID = PT.PeriodTypeID");
            // Stays empty without the filter, since the number of values must match the
            // placeholders in the statement.
            QVariantList values;
            if (bActiveOnly) {
                sql += QStringLiteral(" WHERE SP.Active = ?");
                values << 1;
            }
            // Active seasons come first, then the earlier years. SeasonID settles ties, so that
            // equal rows keep the same order from one reading to the next.
            sql += QStringLiteral(" ORDER BY SP.Active DESC NULLS LAST, SP.Year NULLS FIRST, S.Sport NULLS FIRST, "
                                  "SP.SeasonID");
            // The list the seasons screen shows and deletes from, and the schedule screen deletes and
            // copies from.
            TakeReadMark();
            opened = OpenRows(0, sql, values, false);
        } else {
            opened = OpenRows(lSeasonID,
                              QStringLiteral("SELECT S.SeasonID, S.Active, S.Year, S.SportID, S.BetStyleID, S.Weeks, "
                                             "S.Editable, S.PeriodWagering, S.Periods, S.PeriodTypeID, S.EndDate, "
                                             "S.Import, S.StartDate, S.Ties FROM Season S WHERE S.SeasonID = ?"),
                              QVariantList{lSeasonID}, true);
        }
        if (!opened || !vBox)
            return opened;

        // The item data goes to the last position, so this relies on AddItem putting the new entry
        // at the end.
        const auto add = [&](const QString &text, qint32 data) {
            vBox->AddItem(text);
            vBox->SetItemData(vBox->ListCount() - 1, data);
        };
        // The special entries go in ahead of the seasons and carry their constants as item data
        // where a season carries its ID.
        if (bIncludeTodaysGames)
            add(QStringLiteral("Todays Games"), kTodaysGames);
        if (bIncludeMultiStraightWager)
            add(QStringLiteral("Multiple Straight Wagers"), kMultipleStraightWagers);
        // The flag is tested first, so the custom bets are queried only when the caller asked for
        // the card.
        if (bIncludeParlayCard && ParlaysExist())
            add(QStringLiteral("Parlay Card"), kParlayCard);
        if (bIncludeTeaserCard && TeasersExist())
            add(QStringLiteral("Teaser Card"), kTeaserCard);
        Platform::Recordset &rst = rstData();
        // With -1 the box gets just the special entries. An empty result also leaves here, before
        // the cursor is moved over rows that do not exist.
        if (lSeasonID == -1 || rst.RecordCount() == 0)
            return true;
        for (rst.MoveFirst(); !rst.IsEOF(); rst.MoveNext())
            add(QStringLiteral("%1 %2").arg(Variant::TrimmedText(rst.Value(QStringLiteral("Year"))),
                                            Variant::TrimmedText(valueOr(rst, QStringLiteral("Sport"))))
                    .trimmed(),
                Reference::KeyOf(rst.Value(QStringLiteral("SeasonID"))));
        // The loop ends past the last row. Going back to the first gives callers a current row
        // again, without which DataChanged would answer false.
        rst.MoveFirst();
        return true;
    } catch (const CorbaltError &e) {
        AddError(e.Description());
        // Drops whatever was read, so no rows of an earlier or broken reading remain behind the
        // error.
        rstData() = Platform::Recordset();
        Raise(e, modCorbalt::kReadFailed, QStringLiteral("Get Seasons"));
    }
}

// Runs a statement with exactly one placeholder, for the season ID, and returns the first column
// of the first row. When no row matches, the result is an invalid QVariant, which callers turn
// into text or a number. The source names the calling lookup in a raised error.
QVariant CSeason::SeasonValue(const QString &sql, qint32 lSeasonID, const QString &source)
{
    try {
        Platform::Recordset rst;
        rst.Open(sql, ActiveConnection(), QVariantList{lSeasonID});
        if (rst.IsEOF())
            return QVariant();
        return rst.Field(0).Value();
    } catch (const CorbaltError &e) {
        AddError(e.Description());
        Raise(e, modCorbalt::kReadFailed, source);
    }
}

QString CSeason::SeasonBetStyle(qint32 lSeasonID)
{
    if (lSeasonID == 0)
        return QString();
    // Must come before the query, which joins on a Season row that a pseudo season does not have.
    if (IsPseudoSeason(lSeasonID))
        return kEitherBetStyle;
    return Variant::TrimmedText(SeasonValue(QStringLiteral("SELECT B.BetStyle FROM Season S INNER JOIN BetStyle B "
                                                           "ON B.BetStyleID = S.BetStyleID WHERE S.SeasonID = ?"),
                                            lSeasonID, QStringLiteral("Season Bet Style")));
}

QString CSeason::SeasonDesc(qint32 lSeasonID)
{
    if (lSeasonID == 0)
        return QString();
    // The year is cast because it is joined to the sport's name as text, giving for example "2024
    // Football". A missing season gives no row.
    return Variant::TrimmedText(
        SeasonValue(QStringLiteral("SELECT CAST(SP.Year AS VARCHAR(11)) || ' ' || S.Sport AS Season FROM Season SP "
                                   "INNER JOIN Sport S ON SP.SportID = S.SportID WHERE SP.SeasonID = ?"),
                    lSeasonID, QStringLiteral("Season Description")));
}

// Answers a yes/no column, not a number of weeks: only a stored 1 is true. Zero and negative IDs
// answer false without a query.
bool CSeason::Weeks(qint32 lSeasonID)
{
    if (lSeasonID <= 0)
        return false;
    return numberOf(SeasonValue(QStringLiteral("SELECT S.Weeks FROM Season S WHERE S.SeasonID = ?"), lSeasonID,
                                QStringLiteral("Weeks"))) == 1;
}

// Works like Weeks, on the Ties column: a missing season or a value other than 1 does not allow
// ties.
bool CSeason::AllowTies(qint32 lSeasonID)
{
    if (lSeasonID <= 0)
        return false;
    return numberOf(SeasonValue(QStringLiteral("SELECT S.Ties FROM Season S WHERE S.SeasonID = ?"), lSeasonID,
                                QStringLiteral("Allow Ties"))) == 1;
}

// Reads the answer first and fills the box afterwards, so a failed read leaves the box as it was.
// ID 0 also returns before the box is touched. Item data is 0 for the full game and the period's
// number for the others.
bool CSeason::PeriodWagering(qint32 lSeasonID, ListBox *vBox)
{
    if (lSeasonID == 0)
        return false;
    bool result = false;
    int periods = 0;
    QString periodName;
    try {
        Platform::Recordset rst;
        // A pseudo season has no row to ask, so the query supplies a fixed yes and two periods,
        // taking the name from the "Half" period type. If that type is not in the table, no row
        // comes back and the answer is false.
        if (IsPseudoSeason(lSeasonID))
            rst.Open(QStringLiteral("SELECT 1 AS PeriodWagering, PeriodTypeID, 2 AS Periods, PeriodName "
                                    "FROM PeriodType WHERE lower(trim(PeriodName)) = lower(?) ORDER BY PeriodTypeID"),
                     ActiveConnection(), QVariantList{QStringLiteral("Half")});
        else
            rst.Open(QStringLiteral("SELECT S.PeriodWagering, S.PeriodTypeID, S.Periods, PT.PeriodName FROM Season S "
                                    "LEFT JOIN PeriodType PT ON PT.PeriodTypeID = S.PeriodTypeID WHERE S.SeasonID = ?"),
                     ActiveConnection(), QVariantList{lSeasonID});
        if (!rst.IsEOF()) {
            result = numberOf(rst.Field(0).Value()) == 1;
            periods = static_cast<int>(numberOf(rst.Value(QStringLiteral("Periods"))));
            periodName = Variant::TrimmedText(rst.Value(QStringLiteral("PeriodName")));
        }
    } catch (const CorbaltError &e) {
        AddError(e.Description());
        Raise(e, modCorbalt::kReadFailed, QStringLiteral("Period Wagering"));
    }
    if (vBox) {
        vBox->Clear();
        // Periods are offered only with the full game: a season that takes no period wagers
        // shows an empty box whatever its period type says.
        if (result) {
            vBox->AddItem(QStringLiteral("Full Game"));
            vBox->SetItemData(vBox->ListCount() - 1, 0);
            // Only halves are broken out; under another period type the box offers the full game
            // alone. With a type stored as "Half" and 2 periods the entries are "Full Game" (0),
            // "1st Half" (1) and "2nd Half" (2).
            if (periodName.toUpper() == QLatin1String("HALF")) {
                for (int n = 1; n <= periods; ++n) {
                    vBox->AddItem(ordinal(n) + QLatin1Char(' ') + periodName);
                    vBox->SetItemData(vBox->ListCount() - 1, n);
                }
            }
        }
    }
    return result;
}

bool CSeason::Save()
{
    const bool saved = SaveRow(QStringLiteral("Save Season"));
    // Only a successful save changes the table, so a refused one leaves the held bet styles in
    // place.
    if (saved)
        SeasonBetStyles::ForgetAll();
    return saved;
}

// Compares each column of the current row with the value it was read with, as trimmed text, so a
// difference in type or outer blanks is no change. Without an open recordset on a current row
// there is nothing to compare and the answer is false.
bool CSeason::DataChanged() const
{
    const Platform::Recordset &rst = rstData();
    if (!rst.IsOpen() || rst.IsEOF() || rst.IsBOF())
        return false;
    for (const Platform::Field &column : rst.Fields()) {
        const QString name = column.Name();
        // The key is not something the user edits, so it does not count.
        if (name.compare(QLatin1String("SeasonID"), Qt::CaseInsensitive) == 0)
            continue;
        if (Variant::TrimmedText(column.Value()) != Variant::TrimmedText(column.OriginalValue()))
            return true;
        // A year or bet style that holds text but amounts to 0 counts as a change even when it
        // equals the stored value. This is the same test by which ValidateColumn reports the
        // column as required.
        if ((name == QLatin1String("Year") || name == QLatin1String("BetStyleID"))
            && !Variant::TrimmedText(column.Value()).isEmpty() && numberOf(column.Value()) == 0)
            return true;
    }
    return false;
}

// Checks one column and records each broken rule through AddError instead of raising it. Some
// rules look at other columns too, so the recordset must stand on the row being checked.
void CSeason::ValidateColumn(const Platform::Field &column)
{
    const QString name = column.Name();
    const QString text = Variant::TrimmedText(column.Value());
    if (name == QLatin1String("Year") || name == QLatin1String("BetStyleID")) {
        // For the year, 0 is reported as required and 1999 as too early. The second test is an
        // else so that one value does not earn both messages.
        if (!text.isEmpty() && numberOf(column.Value()) == 0)
            AddError(modCorbalt::FieldCaption(name) + QStringLiteral(" is required"));
        else if (name == QLatin1String("Year") && numberOf(column.Value()) < 2004)
            AddError(modCorbalt::FieldCaption(name) + QStringLiteral(" must be 2004 or later"));
    } else if (name == QLatin1String("SportID")) {
        // A season is unique by year and sport together, so the year is taken from the same row.
        // Passing false leaves the row's own ID out of the search; otherwise an existing season
        // would collide with itself when saved again.
        const Platform::Recordset &rst = rstData();
        if (SeasonExists(Reference::KeyOf(rst.Value(QStringLiteral("SeasonID"))),
                         static_cast<qint32>(numberOf(rst.Value(QStringLiteral("Year")))), column.Value(), false))
            AddError(QStringLiteral("This season has already been set up"));
    } else if (name == QLatin1String("Editable") && numberOf(column.Value()) == 0) {
        // A season whose games have been set up keeps what they were set up under.
        for (const char *locked : {"Year", "SportID", "BetStyleID", "Weeks"}) {
            // Compared as numbers against the values read, so 2024 and "2024" are equal. The loop
            // stops at the first difference because one message covers all four columns.
            const Platform::Field field = rstData().Field(QString::fromLatin1(locked));
            if (numberOf(field.Value()) != numberOf(field.OriginalValue())) {
                AddError(QStringLiteral("Changes are not permitted"));
                break;
            }
        }
    }
}

// Looks for a season of the same year and sport. An edit (bCopy false) ignores the season
// lSeasonID itself, while a copy counts every season, its source included: copying a 2024 season
// to 2024 therefore finds the source and is refused. Without a sport or a year there is nothing to
// look for, and the answer is false.
bool CSeason::SeasonExists(qint32 lSeasonID, qint32 iYear, const QVariant &vSportID, bool bCopy)
{
    const double sport = numberOf(vSportID);
    if (sport <= 0 || iYear == 0)
        return false;
    QString sql = QStringLiteral("SELECT S.SeasonID FROM Season S WHERE S.Year = ? AND S.SportID = ?");
    QVariantList values{iYear, static_cast<qint32>(sport)};
    if (!bCopy) {
        sql += QStringLiteral(" AND S.SeasonID <> ?");
        values << lSeasonID;
    }
    const QString source = QStringLiteral("Season Exists");
    try {
        // The scalar stays Empty when no row matched, so any found ID means the season exists.
        return !Variant::IsEmpty(Platform::Command(ActiveConnection()).ExecuteScalar(sql, values, source));
    } catch (const CorbaltError &e) {
        Raise(e, source);
    }
}

// True when at least one custom bet has the given type, compared without case. It swallows its
// errors so that GetSeasons can still list the seasons when this query fails.
bool CSeason::CustomBetsExist(const QString &betType) const
{
    try {
        const QVariant found = Platform::Command(ActiveConnection())
                                   .ExecuteScalar(QStringLiteral("SELECT CB.CustomBetID FROM CustomBet CB "
                                                                 "INNER JOIN BetType BT ON BT.BetTypeID = CB.BetTypeID "
                                                                 "WHERE lower(BT.BetType) = lower(?)"),
                                                  QVariantList{betType}, QStringLiteral("Get Custom Bets"));
        return !Variant::IsEmpty(found);
    } catch (const CorbaltError &) {
        // Without an answer the card is simply not offered.
        return false;
    }
}

bool CSeason::ParlaysExist() const
{
    return CustomBetsExist(QStringLiteral("Parlay"));
}

bool CSeason::TeasersExist() const
{
    return CustomBetsExist(QStringLiteral("Teaser"));
}

// Shared by DeleteQuestion and Delete, so the wagers the user is asked about are chosen by the
// same rule as those deleted.
WagersOf CSeason::WagersOfSeason(qint32 lSeasonID) const
{
    // A wager goes as a whole, picks of other seasons included.
    // The season, then its games, held first: a game or a pick another computer adds on them
    // meanwhile waits for the delete.
    return Wagers(QStringLiteral("SELECT DISTINCT P.WagerID FROM Picks P WHERE P.SeasonID = ? OR P.ScheduleID IN "
                                 "(SELECT S.ScheduleID FROM Schedule S WHERE S.SeasonID = ?) ORDER BY P.WagerID"),
                  QVariantList{lSeasonID, lSeasonID})
        .Holding(QStringLiteral("SELECT SeasonID FROM Season WHERE SeasonID = ?"), {lSeasonID})
        .Holding(QStringLiteral("SELECT ScheduleID FROM Schedule WHERE SeasonID = ? ORDER BY ScheduleID"), {lSeasonID});
}

QString CSeason::DeleteQuestion(qint32 lSeasonID, const QString &question) const
{
    return WagersQuestion(WagersOfSeason(lSeasonID), question, QStringLiteral("Delete Season"));
}

bool CSeason::Delete(qint32 lSeasonID)
{
    const QVariantList season{lSeasonID};
    const QVariantList twice{lSeasonID, lSeasonID};
    // Finds the season's games while the Schedule rows still exist, which is why each statement
    // using it runs before the one that deletes from Schedule.
    const QString games = QStringLiteral("(SELECT S.ScheduleID FROM Schedule S WHERE S.SeasonID = ?)");
    // Rows go before the rows they refer to: lines and scores, then the games, then the season.
    // Lines are matched by season or by game, hence the two values; scores know only their game.
    const bool deleted = DeleteRows(
        WagersOfSeason(lSeasonID),
        {
            {QStringLiteral("DELETE FROM LinesOddsH WHERE SeasonID = ? OR ScheduleID IN %1").arg(games), twice},
            {QStringLiteral("DELETE FROM LinesOdds WHERE SeasonID = ? OR ScheduleID IN %1").arg(games), twice},
            {QStringLiteral("DELETE FROM PeriodScore WHERE ScheduleID IN %1").arg(games), season},
            {QStringLiteral("DELETE FROM Schedule WHERE SeasonID = ?"), season},
            {QStringLiteral("DELETE FROM Season WHERE SeasonID = ?"), season},
        },
        QStringLiteral("Delete Season"));
    SeasonBetStyles::ForgetAll();
    return deleted;
}

// The tests run from cheap to costly: restore, year, existing season, and only then the
// transaction. The new season's ID is kept in m_copiedID.
bool CSeason::Copy(qint32 lCopyFromID, qint32 lSportID, qint16 iNewYear)
{
    const QString source = QStringLiteral("Copy Season");
    // A screen read before a restore hears of the restore before any rule of the copy.
    WriteGuard::RefuseIfRestored(ActiveConnection(), source, ReadMark());
    if (iNewYear < 2004)
        throw CorbaltError(kYearTooEarly, source, QStringLiteral("Season year cannot be prior to 2004."));
    const QString exists = QStringLiteral("This season already exists.");
    bool taken = false;
    // This first test gives the plain answer before a transaction is opened; a failure of the
    // query itself is reported as a failed copy.
    try {
        taken = SeasonExists(lCopyFromID, iNewYear, lSportID, true);
    } catch (const CorbaltError &e) {
        Raise(e, kCopyFailed, source);
    }
    // Thrown outside both try blocks, so it reaches the caller with its own number and is not
    // turned into kCopyFailed.
    if (taken)
        throw CorbaltError(kSeasonExists, source, exists);

    // One path for both back-ends: the new season's key comes from its insert, and the season
    // and its games are written together or not at all.
    try {
        BookWrite transaction(ActiveConnection(), source, ReadMark());
        RequireWriteRight(source);
        Platform::Command command(ActiveConnection());
        Platform::Recordset from;
        from.Open(QStringLiteral("SELECT S.Year, S.SportID, S.BetStyleID, S.Weeks, S.Active, S.StartDate, S.EndDate, "
                                 "S.Import, S.Ties FROM Season S WHERE S.SeasonID = ?"),
                  ActiveConnection(), QVariantList{lCopyFromID});
        if (from.IsEOF())
            throw CorbaltError(kCopyFailed, source, QStringLiteral("The season to copy was not found."));
        // Negative when copying to an earlier year. From 2023 to 2025 it is 2, so a start date of
        // 2023-09-07 becomes 2025-09-07.
        const int years = iNewYear - static_cast<int>(numberOf(from.Value(QStringLiteral("Year"))));
        // A copy starts editable and without period wagering; its dates move with its year.
        const QVariant newKey = command.ExecuteScalar(
            QStringLiteral("INSERT INTO Season (Year, SportID, BetStyleID, Weeks, Editable, Active, PeriodWagering, "
                           "Periods, PeriodTypeID, StartDate, EndDate, Import, Ties) "
                           "VALUES (?, ?, ?, ?, 1, ?, 0, 0, 0, ?, ?, ?, ?) RETURNING SeasonID"),
            QVariantList{iNewYear, from.Value(QStringLiteral("SportID")), from.Value(QStringLiteral("BetStyleID")),
                         from.Value(QStringLiteral("Weeks")), from.Value(QStringLiteral("Active")),
                         shiftedDate(from.Value(QStringLiteral("StartDate")), years),
                         shiftedDate(from.Value(QStringLiteral("EndDate")), years),
                         from.Value(QStringLiteral("Import")), from.Value(QStringLiteral("Ties"))},
            source);
        // The cast gives the bare placeholder in the select list a type. The copied games start
        // with Web and IgnoreWeb at 0, and a season without games simply adds none.
        command.Execute(QStringLiteral("INSERT INTO Schedule (SeasonID, WeekID, GameDate, GameTime, AwayTeamID, "
                                       "HomeTeamID, Odds, Web, IgnoreWeb) "
                                       "SELECT CAST(? AS INTEGER), S.WeekID, S.GameDate, S.GameTime, S.AwayTeamID, "
                                       "S.HomeTeamID, S.Odds, 0, 0 FROM Schedule S WHERE S.SeasonID = ? "
                                       "ORDER BY S.ScheduleID"),
                        QVariantList{Reference::KeyOf(newKey), lCopyFromID}, source);
        transaction.Commit();
        // Set only after the commit, so it does not name a season that was not written.
        m_copiedID = Reference::KeyOf(newKey);
        SeasonBetStyles::ForgetAll();
    } catch (const Platform::DatabaseError &e) {
        // Another computer set the season up between the test and the insert.
        if (e.kind() == Platform::DatabaseError::Kind::UniqueViolation)
            throw CorbaltError(kSeasonExists, source, exists);
        Raise(e, kCopyFailed, source);
    } catch (const CorbaltError &e) {
        // Errors that already carry the right number pass unchanged, such as the missing source
        // season or a refused write; the rest become kCopyFailed. The kSeasonExists thrown by the
        // handler above does not come through here, since a handler does not catch what its
        // neighbour throws.
        if (e.Number() == kCopyFailed || e.Number() == WriteGuard::kWriteRefused)
            throw;
        Raise(e, kCopyFailed, source);
    }
    return true;
}

} // namespace Corbalt
