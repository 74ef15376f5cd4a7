/*
 * Reads custom bets from the book into a keyed collection, checks them and writes them back or
 * deletes them. A read opens m_rstData and turns its rows one after another into CCustomBet
 * records keyed by the text of their identifier; a new record is built the same way from a blank
 * row under a negative temporary identifier. The read also sets m_readMark, on which the later
 * save or delete stands, so the connection must be set first and the records read or added before
 * Save. Save validates before it opens its transaction, writes the changed records, commits, and
 * then reads the stored rows back into the collection.
 */
#include "business/accounts/CCustomBets.h"

#include "business/accounts/CSeasonCustomBets.h"
#include "business/accounts/CustomBetRules.h"
#include "business/datacore/BookNames.h"
#include "business/datacore/CCorbalt.h"
#include "business/datacore/FieldLoader.h"
#include "business/datacore/modCorbalt.h"
#include "common/Conversion.h"
#include "common/Variant.h"
#include "platform/recordset/Command.h"
#include "platform/recordset/SchemaCatalogue.h"
#include "platform/recordset/SqlDialect.h"

#include <QSet>

#include <optional>
#include <vector>

namespace Corbalt {

using Platform::Recordset;

namespace {

// The alias both select lists give to BT.BetType. A record's kind is looked up under this name, so
// the constant and the alias in the SQL have to change together; otherwise Text returns "" and the
// kind tests fail.
const QString kBetType = QStringLiteral("Bet Type");
const QString kParlay = QStringLiteral("Parlay");
const QString kTeaser = QStringLiteral("Teaser");
using BookNames::kReverse;
using BookNames::kRoundRobin;

// Left joins, since a parlay has no sport and must still be listed. This string has to be defined
// above the two select lists: they are built from it during static initialisation, which follows
// the order of definition.
const QString kFrom = QStringLiteral(" FROM CustomBet CB LEFT JOIN BetType BT ON BT.BetTypeID = CB.BetTypeID "
                                     "LEFT JOIN Sport S ON S.SportID = CB.SportID");
// One custom bet by its identifier; the order of the columns is the order its checks report in.
const QString kSelectOne =
    QStringLiteral("SELECT CB.CustomBetID, CB.Teams, CB.BetTypeID, BT.BetType AS \"Bet Type\", CB.Odds, CB.Points, "
                   "CB.SportID, S.Sport, CB.Description, CB.OUPoints, CB.VigAmt, CB.WagerAmts, CB.WinPushID, "
                   "CB.LossPushID, CB.WinLossID, CB.LossLossID, COALESCE(CB.Inactive, 0) AS Inactive") +
    kFrom;
// GetCustomBets takes the identifier from column 0, so CustomBetID must stay first here and in
// kSelectOne; the other columns are reached by name.
const QString kSelectMany =
    QStringLiteral("SELECT CB.CustomBetID, S.Sport, CB.Description, CB.Points, CB.Teams, CB.Odds, CB.SportID, "
                   "CB.BetTypeID, BT.BetType AS \"Bet Type\", CB.OUPoints, CB.VigAmt, CB.WagerAmts, CB.WinPushID, "
                   "CB.LossPushID, CB.WinLossID, CB.LossLossID, COALESCE(CB.Inactive, 0) AS Inactive") +
    kFrom;

// Gives the name under which a kind is stored in BetType. Kinds without one name of their own give
// "": IfWager, for example, stands for two bet types, so GetCustomBets handles it separately and
// AddNew refuses it.
QString betTypeName(GetDataType kind)
{
    switch (kind) {
    case Parlay:
        return kParlay;
    case Teaser:
        return kTeaser;
    case Reverse:
        return kReverse;
    case IfWinWager:
        return QStringLiteral("If Win Wager");
    case IfActionWager:
        return QStringLiteral("If Action Wager");
    case RoundRobin:
        return kRoundRobin;
    default:
        return QString();
    }
}

// The figure as it was read, passed through the same NumberOf as the current one, so that
// ValidateTeamSequence compares numbers and not spellings. A missing field counts as 0.
double originalNumber(const CField *field)
{
    return field ? CustomBetRules::NumberOf(Variant::TrimmedText(field->OriginalValue())) : 0.0;
}

// The custom bets a sequence rule compares with: for a parlay (and a reverse) every one of its
// bet type, for the others those of the same bet type, points and sport.
QString kindFilter(const CCustomBet &oCustomBet, QVariantList &params)
{
    const QString betType = oCustomBet.Text(kBetType);
    // The values are appended in the order of the question marks in the filter. Both callers bind
    // this list as it stands, so a new condition needs its value added at the same place.
    params << static_cast<qint64>(Conv::Val(oCustomBet.Text(QStringLiteral("BetTypeID"))));
    QString filter = QStringLiteral(" WHERE BetTypeID = ?");
    if (betType != kParlay && betType != kReverse) {
        const QString points = oCustomBet.Text(QStringLiteral("Points"));
        const QString sport = oCustomBet.Text(QStringLiteral("SportID"));
        filter += QStringLiteral(" AND Points = ? AND SportID = ?");
        // An empty Points or SportID is bound as Null. In SQL an equality with Null is true for no
        // row, so the callers then find no stored custom bets of the kind.
        params << (points.isEmpty() ? Variant::Null() : QVariant(Conv::Val(points)))
               << (sport.isEmpty() ? Variant::Null() : QVariant(static_cast<qint64>(Conv::Val(sport))));
    }
    return filter;
}

// What makes two custom bets the same one (as the duplicate test of a record compares them);
// "" for the kinds that may repeat.
QString sameKind(const CCustomBet &oCustomBet)
{
    const QString betType = oCustomBet.Text(kBetType);
    // Numbers go through NumberOf and back to text, so two spellings of one figure give the same
    // key. A teaser of 3 teams with 6 points in sport 2 becomes "Teaser|3|6|2", a parlay of 3
    // teams "Parlay|3".
    const auto number = [&](const char *name) {
        return QString::number(CustomBetRules::NumberOf(oCustomBet.Text(QString::fromLatin1(name))));
    };
    if (betType == kParlay || betType == kReverse)
        return betType + QLatin1Char('|') + number("Teams");
    if (betType == kRoundRobin)
        return betType + QLatin1Char('|') + number("Teams") + QLatin1Char('|') + number("Points");
    if (betType == kTeaser)
        return betType + QLatin1Char('|') + number("Teams") + QLatin1Char('|') + number("Points") + QLatin1Char('|') +
            number("SportID");
    return QString();
}

} // namespace

CCustomBets::CCustomBets(QObject *parent)
    : CCollectionEvents(parent)
{
}

// Blank messages are dropped, so a caller that must give a reason has to supply a text of its own
// when an error arrives without one.
void CCustomBets::AddError(const QString &sMessage)
{
    if (!sMessage.trimmed().isEmpty())
        m_errors.append(sMessage);
}

// Save and Delete pass the integer 1 to get the first record, while the keys are identifiers as
// text. The result is null when nothing is found. The collection shares ownership of the record,
// so the pointer must not be kept across a removal or a new read, which replaces the object.
CCustomBet *CCustomBets::Item(const QVariant &vIndex)
{
    auto *item = m_items.FindItem(vIndex);
    return item ? item->get() : nullptr;
}

// 0 does nothing and -1 empties the whole collection; another value removes the record with that
// key. Temporary identifiers start at -99 and go down, so a new record is never mistaken for the
// -1 that means everything.
void CCustomBets::RemoveCustomBet(qint32 lID)
{
    if (lID == 0)
        return;
    if (lID == -1)
        m_items.Clear();
    else
        m_items.Remove(QString::number(lID));
}

// The result is false whatever the collection held, so it says nothing about success.
bool CCustomBets::Clear()
{
    RemoveCustomBet(-1);
    return false;
}

// Builds a record from the row m_rstData stands on, so the caller must have placed it there. The
// identifier becomes the key and its sign decides the edit mode: 41 gives a stored record, -99 a
// new one, and 0 is ignored.
void CCustomBets::LoadCustomBet(qint32 lID, GetDataType GetWhat)
{
    if (lID == 0)
        return;
    auto record = std::make_shared<CCustomBet>();
    LoadFields(record->Fields(), m_rstData, FieldTypeRules{}, QStringLiteral("CustomBetID"), lID);
    // The kinds of the table's own columns decide what a save writes, also for a column the
    // select list reads through an expression (Inactive).
    if (const Platform::SchemaCatalogue *catalogue = m_connection.catalogue()) {
        for (const auto &field : record->Fields()) {
            // A field that the catalogue does not list under CustomBet, such as one that comes
            // from a joined table, keeps the kind it was loaded with.
            if (const Platform::CatalogueColumn *column = catalogue->Column(QStringLiteral("CustomBet"), field->Name()))
                field->SetDataType(Platform::TypeCode(column->kind));
        }
    }
    record->SetActiveConnection(m_connection);
    // The requested kind decides here, not the bet type in the row: a read for every kind leaves
    // the two lists unread even when the row is a reverse. Save therefore asks for Reverse by name
    // when it reads reverses again.
    if (GetWhat == Reverse) {
        record->LoadReverseSports();
        record->LoadReverseBetStyles();
    }
    record->State = lID >= 0 ? Platform::kEditInProgress : Platform::kEditAdd;
    const QString key = QString::number(lID);
    // A record already held under this key is replaced, and edits in it that were not saved are
    // lost with it.
    m_items.Remove(key);
    m_items.Add(record, key);
}

// Gives an empty CustomBet table its two fixed entries. GetCustomBets calls it before every read,
// so a new book is filled the first time its custom bets are asked for.
void CCustomBets::InitializeCustomBets()
{
    try {
        Platform::Command command(m_connection);
        const QString count = QStringLiteral("SELECT COUNT(*) FROM CustomBet");
        // This first count runs outside a transaction, so the usual read of a filled table takes
        // no write lock.
        if (command.ExecuteScalar(count).toLongLong() > 0)
            return;
        // Two computers opening a new book at once: the second waits for the first and writes
        // nothing. SQLite's transaction holds the write lock from its start; a server that locks
        // rows holds the first bet type, which every computer takes first. The count is then
        // read again.
        BookWrite transaction(m_connection, QStringLiteral("Initialize Custom Bets"),
                              WriteGuard::ReadMark(m_connection));
        const Platform::SqlDialect &dialect = m_connection.Dialect();
        if (dialect.LocksRowsForUpdate())
            command.ExecuteScalar(QStringLiteral("SELECT BetTypeID FROM BetType ORDER BY BetTypeID LIMIT 1")
                                  + dialect.ForUpdateClause());
        // The other computer has filled the table in the meantime. Nothing has been written here,
        // so the transaction is left without a commit.
        if (command.ExecuteScalar(count).toLongLong() > 0)
            return;
        CCorbalt corbalt;
        corbalt.SetActiveConnection(m_connection);
        Recordset betTypes = corbalt.GetData(AllBetTypes);
        // Teams is fixed at 1 for both entries; the three values bound are the bet type's
        // identifier, the odds and the description, in that order.
        const QString insert =
            QStringLiteral("INSERT INTO CustomBet (Teams, BetTypeID, Odds, Description) VALUES (1, ?, ?, ?)");
        for (betTypes.MoveFirst(); !betTypes.IsEOF(); betTypes.MoveNext()) {
            // Compared trimmed and in capitals, so the spacing and case of the stored bet type do
            // not matter. A bet type missing from the list simply gets no entry.
            const QString name = Variant::TrimmedText(betTypes.Value(QStringLiteral("BetType"))).toUpper();
            const QVariant id = betTypes.Value(QStringLiteral("BetTypeID"));
            if (name == QLatin1String("STRAIGHT WAGER"))
                command.Execute(insert, QVariantList{id, QStringLiteral("1/1"), QStringLiteral("Straight Wager")});
            else if (name == QLatin1String("FUTURE"))
                command.Execute(insert, QVariantList{id, QString(), QStringLiteral("Future")});
        }
        transaction.Commit();
    } catch (const CorbaltError &e) {
        throw CorbaltError(modCorbalt::kReadFailed, QStringLiteral("Initialize Custom Bets"), e.Description());
    }
}

// Adds the matching custom bets to the collection and returns false when there are none. The
// filters are joined with AND, and 0 leaves one out: a call with Teaser, 3, 0 reads the teasers of
// sport 3. Records read earlier stay unless a row with the same identifier replaces them, so a
// screen that wants a fresh list must clear first.
bool CCustomBets::GetCustomBets(GetDataType GetWhat, qint32 lSportID, qint32 lCustomBetID)
{
    try {
        InitializeCustomBets();
        // A read into an empty collection is the screen's whole read; one that adds to held
        // records stands on the mark those were read under.
        m_readMark.Read(m_connection, m_items.IsEmpty());
        modCorbalt::NewRecordset(m_rstData, m_connection);
        // An identifier selects the single-record column order, in which the record's checks
        // report; a list uses the other.
        QString sql = lCustomBetID != 0 ? kSelectOne : kSelectMany;
        QStringList conditions;
        QVariantList params;
        if (lCustomBetID != 0) {
            conditions << QStringLiteral("CB.CustomBetID = ?");
            params << lCustomBetID;
        }
        if (lSportID > 0) {
            conditions << QStringLiteral("CB.SportID = ?");
            params << lSportID;
        }
        switch (GetWhat) {
        case Parlay:
        case Teaser:
        case Reverse:
        case RoundRobin:
        case IfWinWager:
        case IfActionWager:
            conditions << QStringLiteral("BT.BetType = ?");
            params << betTypeName(GetWhat);
            break;
        case IfWager:
            // An if-wager is stored as one of two bet types, and this kind asks for both.
            conditions << QStringLiteral("BT.BetType IN (?, ?)");
            params << QStringLiteral("If Win Wager") << QStringLiteral("If Action Wager");
            break;
        default:
            break; // every kind
        }
        if (!conditions.isEmpty())
            sql += QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "));
        // Nulls first on both back-ends, the order stored books were listed in; the key settles ties.
        sql += GetWhat == RoundRobin
            ? QStringLiteral(" ORDER BY CB.Teams NULLS FIRST, COALESCE(CB.Points, 0), CB.CustomBetID")
            : QStringLiteral(" ORDER BY lower(BT.BetType) NULLS FIRST, lower(S.Sport) NULLS FIRST, "
                             "COALESCE(CB.Points, 0), CB.Teams NULLS FIRST, CB.CustomBetID");
        m_rstData.Open(sql, m_connection, params);
        // Done before the rows are looked at, so a custom bet that is no longer stored also leaves
        // the collection.
        if (lCustomBetID > 0)
            RemoveCustomBet(lCustomBetID);
        if (m_rstData.IsEOF())
            return false;
        for (; !m_rstData.IsEOF(); m_rstData.MoveNext())
            LoadCustomBet(Conv::CLng(m_rstData.Field(0).Value()), GetWhat);
        // The loop has run to the end; going back to the first row leaves m_rstData ready for
        // reading again.
        m_rstData.MoveFirst();
        return true;
    } catch (const CorbaltError &e) {
        AddError(e.Description());
        // Puts an unopened recordset in place of the failed one, so later code does not meet a
        // half-read result. Records loaded before the failure stay in the collection.
        m_rstData = Recordset();
        throw CorbaltError(modCorbalt::kReadFailed, QStringLiteral("Get Custom Bets"), e.Description());
    }
}

Recordset CCustomBets::GetCustomBetOdds(ListBox *vBox)
{
    try {
        Recordset rst;
        modCorbalt::NewRecordset(rst, m_connection);
        rst.Open(QStringLiteral("SELECT CBO.CustomBetOddsID, CBO.CustomBetOdds FROM CustomBetOdds CBO "
                                "ORDER BY CBO.SortOrder NULLS FIRST, CBO.CustomBetOddsID"),
                 m_connection);
        // The numbers are column positions in the select above: 1 is CustomBetOdds and 0 its
        // identifier. Reordering the columns means changing them here too.
        FillBox(vBox, rst, 1, 0);
        return rst;
    } catch (const CorbaltError &e) {
        AddError(e.Description());
        throw CorbaltError(modCorbalt::kReadFailed, QStringLiteral("Get Custom Bets Odds"), e.Description());
    }
}

// Leaves the query to CSeasonCustomBets and keeps its result in m_rstData as well, which replaces
// the rows of the last GetCustomBets; the records already in the collection are untouched.
Recordset CCustomBets::GetWagerCustomBet(ListBox *vBox, qint32 lSeasonID, bool bActiveOnly)
{
    CSeasonCustomBets offered;
    offered.SetActiveConnection(m_connection);
    m_rstData = offered.GetWagerCustomBet(vBox, lSeasonID, bActiveOnly);
    return m_rstData;
}

Recordset CCustomBets::GetWagerCustomBetIncludingTeasers(ListBox *vBox, bool bIncludeFootballTeasers,
                                                         bool bIncludeBasketballTeasers, bool bActiveOnly)
{
    try {
        // Starts from everything except futures and teasers; the two flags then let the teasers of
        // one sport back in. A custom bet whose bet type is missing gives Null here and is left
        // out.
        QString condition = QStringLiteral("BT.BetType NOT IN (?, ?)");
        QVariantList params{QStringLiteral("Future"), kTeaser};
        // Condition and values are added together, so the question marks and params stay in step
        // whichever flags are set.
        const auto teasersOf = [&](const QString &sport) {
            condition += QStringLiteral(" OR (BT.BetType = ? AND lower(S.Sport) = lower(?))");
            params << kTeaser << sport;
        };
        if (bIncludeFootballTeasers)
            teasersOf(QStringLiteral("NFL Football"));
        if (bIncludeBasketballTeasers)
            teasersOf(QStringLiteral("NBA Basketball"));
        // The brackets are needed because AND binds tighter than OR: without them the active test
        // would cover only the first part and inactive teasers would be listed. The added test has
        // no question mark, so putting it in front does not shift params.
        if (bActiveOnly)
            condition = QStringLiteral("COALESCE(CB.Inactive, 0) = 0 AND (") + condition + QStringLiteral(")");
        // The two CASE expressions swap the sort keys: round robins go by teams and then points,
        // the other kinds by points and then teams.
        const QString sql =
            QStringLiteral("SELECT CB.CustomBetID, CB.Teams, CB.BetTypeID, BT.BetType, CB.Odds, CB.Points, "
                           "CB.Description, S.Sport, CB.OUPoints") +
            kFrom + QStringLiteral(" WHERE ") + condition +
            QStringLiteral(" ORDER BY BT.SortOrder NULLS FIRST, lower(S.Sport) NULLS FIRST, "
                           "CASE BT.BetType WHEN 'Round Robin' THEN CB.Teams ELSE COALESCE(CB.Points, 0) END NULLS FIRST, "
                           "CASE BT.BetType WHEN 'Round Robin' THEN COALESCE(CB.Points, 0) ELSE CB.Teams END NULLS FIRST, "
                           "CB.CustomBetID");
        Recordset rst;
        modCorbalt::NewRecordset(rst, m_connection);
        rst.Open(sql, m_connection, params);
        // Column 6 is Description and column 0 CustomBetID, counted from 0 in the select above.
        FillBox(vBox, rst, 6, 0);
        return rst;
    } catch (const CorbaltError &e) {
        AddError(e.Description());
        throw CorbaltError(modCorbalt::kReadFailed, QStringLiteral("Get Wager Bet Types With Teasers"), e.Description());
    }
}

// Tells whether a held record has a field that differs from what was read, and stops at the first
// one. It looks at fields only, not at a reverse's lists of sports and bet styles. RecordChanged
// is sent on every call that finds a change, not just on the first.
bool CCustomBets::DataChanged()
{
    bool changed = false;
    for (const auto &record : m_items) {
        for (const auto &field : record->Fields()) {
            if (InSkipList(QStringLiteral("CustomBetID*"), field->Name()))
                continue;
            const QString now = Variant::TrimmedText(field->Value());
            const QString read = Variant::TrimmedText(field->OriginalValue());
            // Numbers compare as numbers: a key box's 0 is no change against a Null read.
            const bool number = field->DataType() == VarType::Double || field->DataType() == VarType::Integer;
            const bool differs = number ? Conv::Val(now) != Conv::Val(read) : now != read;
            if (differs) {
                changed = true;
                break;
            }
        }
        // The break above leaves only the loop over the fields; this one ends the loop over the
        // records.
        if (changed)
            break;
    }
    if (changed)
        Q_EMIT RecordChanged();
    return changed;
}

Recordset CCustomBets::GetCustomBetBySport(const QString &sSport, const QString &sCustomBetDesc)
{
    try {
        Recordset rst;
        modCorbalt::NewRecordset(rst, m_connection);
        // The inner join leaves out custom bets without a sport. Case is ignored for both texts,
        // but spaces are trimmed from the stored sport only, not from the stored description.
        rst.Open(QStringLiteral("SELECT * FROM CustomBet CB INNER JOIN Sport S ON S.SportID = CB.SportID "
                                "WHERE lower(CB.Description) = lower(?) AND lower(trim(S.Sport)) = lower(?) "
                                "ORDER BY CB.CustomBetID"),
                 m_connection, QVariantList{sCustomBetDesc.trimmed(), sSport.trimmed()});
        return rst;
    } catch (const CorbaltError &) {
        return Recordset(); // the caller sees no rows
    }
}

bool CCustomBets::SportSupportsCustomBet(const QString &sSport, const QString &sCustomBetDesc)
{
    const Recordset rst = GetCustomBetBySport(sSport, sCustomBetDesc);
    // A failed query comes back as a Recordset that was never opened, so IsOpen is asked before
    // IsEOF. The answer is then false, the same as for no match.
    return rst.IsOpen() && !rst.IsEOF();
}

// Returns 0 when no custom bet has the description. Where several share it, the lowest identifier
// is returned, so the answer is the same each time.
qint32 CCustomBets::GetCustomBetIDByDesc(const QString &sCustomBetDesc)
{
    try {
        const QVariant id = Platform::Command(m_connection)
                                .ExecuteScalar(QStringLiteral("SELECT CustomBetID FROM CustomBet "
                                                              "WHERE lower(Description) = lower(?) "
                                                              "ORDER BY CustomBetID LIMIT 1"),
                                               QVariantList{sCustomBetDesc.trimmed()});
        return Variant::IsEmpty(id) || Variant::IsNull(id) ? 0 : Conv::CLng(id);
    } catch (const CorbaltError &e) {
        AddError(e.Description());
        throw CorbaltError(modCorbalt::kReadFailed, QStringLiteral("Get Custom Bet ID By Desc"), e.Description());
    }
}

// Adds one unsaved record of the given kind to the collection; nothing is stored until Save. It
// returns false for kind 0 or when a listener cancels, and raises an error when the kind has no
// bet type to attach to.
bool CCustomBets::AddNew(GetDataType AddWhat)
{
    if (AddWhat == 0)
        return false;
    short cancel = 0;
    Q_EMIT BeforeRecordAdd(cancel);
    if (cancel != 0)
        return false;
    const QString source = QStringLiteral("Add New Custome Bet");
    try {
        // A new record in an empty collection starts the screen's read; beside held records it
        // stands on their mark.
        m_readMark.Read(m_connection, m_items.IsEmpty());
        CCorbalt corbalt;
        corbalt.SetActiveConnection(m_connection);
        modCorbalt::NewRecordset(m_rstData, m_connection);
        // Finds a temporary identifier below those of the new records already held, so that keys
        // do not collide. The first new record gets -99; with -99 and -100 held, the loop steps to
        // -100 and then to -101. The order of the records makes no difference.
        qint32 temporary = -99;
        for (const auto &record : m_items) {
            const double id = Conv::Val(record->Text(QStringLiteral("CustomBetID")));
            if (record->State == Platform::kEditAdd && id < 0 && id <= temporary)
                temporary = static_cast<qint32>(id) - 1;
        }
        // No stored row is expected under -1; the query is opened for its columns, which give the
        // new record its fields.
        m_rstData.Open(kSelectOne + QStringLiteral(" WHERE CB.CustomBetID = ?"), m_connection, QVariantList{-1});
        const QString name = betTypeName(AddWhat);
        if (name.isEmpty())
            throw CorbaltError(modCorbalt::kAddFailed, source,
                               QStringLiteral("There is no custom bet of kind %1.").arg(int(AddWhat)));
        Recordset betType = corbalt.GetData(AddWhat);
        if (!m_rstData.IsEOF())
            return false;
        if (betType.IsEOF())
            throw CorbaltError(modCorbalt::kAddFailed, source,
                               QStringLiteral("The bet type \"%1\" is missing from the book's list.").arg(name));
        // The blank row lives in the recordset only. Update is not called, so LoadCustomBet can
        // copy it into a record without a write to the table.
        m_rstData.AddNew();
        m_rstData.SetValue(QStringLiteral("BetTypeID"), Conv::CLng(betType.Field(0).Value()));
        m_rstData.SetValue(kBetType, name);
        LoadCustomBet(temporary, GetDataType(0));
    } catch (const CorbaltError &e) {
        AddError(e.Description());
        m_rstData = Recordset();
        throw CorbaltError(modCorbalt::kAddFailed, source, e.Description());
    }
    return true;
}

// Checks the whole collection and returns true only when every record passes. Messages of earlier
// operations are cleared first. A record's own messages stay in its Errors; the collection's list
// receives those of the sequence and duplicate tests.
bool CCustomBets::ValidateCustomBets()
{
    m_errors.clear();
    bool valid = true;
    if (m_items.Count() == 0) {
        AddError(QStringLiteral("Nothing to save."));
        valid = false;
    }
    // Every record is checked, so one pass shows every message.
    const std::vector<std::shared_ptr<CCustomBet>> records(m_items.begin(), m_items.end());
    QSet<QString> pending;
    for (const auto &record : records) {
        // A record that fails its own checks skips the two tests below, which calculate with its
        // teams, points and sport.
        if (!record->ValidateCustomBet()) {
            valid = false;
            continue;
        }
        bool error = false;
        ValidateTeamSequence(*record, error);
        if (error)
            valid = false;
        // The stored rows cannot tell two new records of one save apart: the second of a kind
        // and size would be a copy of the first.
        const QString same = sameKind(*record);
        // With parlays of up to 3 teams stored, two new parlays of 4 teams both pass the sequence
        // test, since each is compared with the table alone. The set catches the second one.
        if (record->State == Platform::kEditAdd && !same.isEmpty()) {
            if (pending.contains(same)) {
                AddError(QStringLiteral("This ") + record->Text(kBetType).toLower() +
                         QStringLiteral(" has already been set up"));
                valid = false;
            }
            pending.insert(same);
        }
    }
    if (!valid)
        Q_EMIT RecordInvalid();
    return valid;
}

// Keeps the numbers of teams within a kind free of gaps: the first has 2 teams and each later one
// has one more than the highest stored. If-wagers, round robins and reverses are exempt. bError is
// reset here, so a caller must act on it before the next call.
void CCustomBets::ValidateTeamSequence(CCustomBet &oCustomBet, bool &bError)
{
    bError = false;
    const QString betType = oCustomBet.Text(kBetType);
    if (betType.startsWith(QLatin1String("If ")) || betType == kRoundRobin || betType == kReverse)
        return;
    const auto fail = [&](const QString &message) {
        AddError(message);
        bError = true;
    };
    // For a stored record the figures that place it in its sequence are frozen. Those are the
    // teams and, for a teaser, also sport and points, because each pair of these has a sequence of
    // its own.
    if (oCustomBet.State != Platform::kEditAdd) {
        const auto changed = [&](const QString &name) {
            return CustomBetRules::NumberOf(oCustomBet.Text(name)) != originalNumber(oCustomBet.Fields().Item(name));
        };
        if (changed(QStringLiteral("Teams")))
            fail(QStringLiteral("Number of teams cannot be changed."));
        if (betType == kTeaser && changed(QStringLiteral("SportID")))
            fail(QStringLiteral("Sport cannot be changed."));
        if (betType == kTeaser && changed(QStringLiteral("Points")))
            fail(QStringLiteral("Points cannot be changed."));
        return;
    }
    try {
        // The rule counts stored rows only.
        QVariantList params;
        const QString filter = kindFilter(oCustomBet, params);
        Recordset rst;
        modCorbalt::NewRecordset(rst, m_connection);
        rst.Open(QStringLiteral("SELECT COUNT(*) AS Stored, MAX(Teams) AS Highest FROM CustomBet") + filter,
                 m_connection, params);
        const double teams = CustomBetRules::NumberOf(oCustomBet.Text(QStringLiteral("Teams")));
        // With parlays of 2, 3 and 4 teams stored, only 5 passes. New parlays of 5 and 6 teams in
        // one save do not both pass: the highest stored is still 4 when the 6 is tested, so it
        // must wait for the next save.
        if (rst.Value(QStringLiteral("Stored")).toLongLong() == 0) {
            if (teams != 2)
                fail(QStringLiteral("Number of teams must be 2 for the first custom ") + betType.toLower());
        } else if (teams != Conv::Val(Variant::Text(rst.Value(QStringLiteral("Highest")))) + 1) {
            fail(QStringLiteral("Number of teams is out of sequence with ") + betType.toLower() +
                 QStringLiteral("s already set-up"));
        }
    } catch (const CorbaltError &e) {
        // A failed query counts as a failed check and is not raised. The text of its own is needed
        // because AddError drops a blank message, and the save would then be refused without a
        // reason.
        fail(e.Description().trimmed().isEmpty() ? QStringLiteral("The sequence of teams could not be checked.")
                                                 : e.Description());
    }
}

// Writes one record to its row and returns the stored identifier, which for a new record differs
// from its temporary one. Save calls it inside its transaction; the caller has to commit.
qint32 CCustomBets::WriteCustomBet(CCustomBet &oCustomBet)
{
    const bool isNew = oCustomBet.State == Platform::kEditAdd;
    Recordset rst;
    modCorbalt::NewRecordset(rst, m_connection);
    // For a new record the query asks for -1, so it brings the table's columns and no row, and
    // AddNew then makes one. A stored record must still be there, or the save stops.
    rst.Open(QStringLiteral("SELECT * FROM CustomBet WHERE CustomBetID = ?"), m_connection,
             QVariantList{isNew ? -1 : Conv::CLng(Conv::Val(oCustomBet.Text(QStringLiteral("CustomBetID"))))});
    if (isNew)
        rst.AddNew();
    else if (rst.IsEOF())
        throw CorbaltError(modCorbalt::kSaveFailed, QStringLiteral("Save Custom Bets"),
                           QStringLiteral("The custom bet %1 was deleted by another user.")
                               .arg(oCustomBet.Text(QStringLiteral("CustomBetID"))));
    // The loop follows the columns of the table, not the fields of the record, so the joined sport
    // and bet type names are not written. The identifier is skipped because it is the row's key.
    for (const Platform::Field &column : rst.Fields()) {
        const QString name = column.Name();
        const CField *field = oCustomBet.Fields().Item(name);
        if (!field || name.compare(QLatin1String("CustomBetID"), Qt::CaseInsensitive) == 0)
            continue;
        QVariant value;
        switch (field->DataType()) {
        case VarType::Integer:
        case VarType::Double: {
            // Checked before the transaction began, so a text here is a number of its kind.
            const std::optional<QVariant> number = FieldWriteValue(*field, Variant::Null());
            value = number ? *number : Variant::Null();
            break;
        }
        case VarType::String:
            // The description is built from kind, teams and points and not taken from the record's
            // field, so it follows the figures being saved.
            value = name.compare(QLatin1String("Description"), Qt::CaseInsensitive) == 0
                ? CustomBetRules::Description(oCustomBet.Text(kBetType), oCustomBet.Text(QStringLiteral("Teams")),
                                              oCustomBet.Text(QStringLiteral("Points")))
                : oCustomBet.Text(name);
            break;
        default:
            continue;
        }
        // Only columns that differ are set on a stored row. The second test is needed because Null
        // and "" are the same as trimmed text and a change between them would be missed.
        if (isNew || Variant::TrimmedText(value) != Variant::TrimmedText(column.Value()) ||
            Variant::IsNull(value) != Variant::IsNull(column.Value()))
            column.SetValue(value);
    }
    rst.Update();
    // Read after Update, when the row of a new record has its identifier.
    return Conv::CLng(rst.Value(QStringLiteral("CustomBetID")));
}

// Returns false when a listener cancels or a check fails, and raises an error when the database or
// the guard refuses. Validation comes before the transaction, so the book is not locked while the
// rules run.
bool CCustomBets::Save()
{
    short cancel = 0;
    Q_EMIT BeforeRecordSave(cancel);
    if (cancel != 0)
        return false;
    const QString source = QStringLiteral("Save Custom Bets");
    // Records the message and hands back the error without raising it; the catch blocks throw the
    // result.
    const auto fail = [&](const CorbaltError &e) {
        AddError(e.Description());
        // The guard's refusal is told as it is: the screen is to be read again.
        if (e.Number() == WriteGuard::kWriteRefused)
            return e.withSource(source);
        return CorbaltError(modCorbalt::kSaveFailed, source, e.Description());
    };
    try {
        // A screen read before a restore hears of the restore before any rule of the save.
        WriteGuard::RefuseIfRestored(m_connection, source, m_readMark);
        if (!ValidateCustomBets())
            return false;
    } catch (const CorbaltError &e) {
        throw fail(e);
    }

    // Written together or not at all; the entries change only once the rows are in.
    const std::vector<std::shared_ptr<CCustomBet>> records(m_items.begin(), m_items.end());
    // Collected during the write and used only after the commit, so a failed save leaves the
    // collection and its temporary identifiers as they were.
    QList<QPair<qint32, qint32>> written; // the record's identifier, the stored one
    try {
        BookWrite transaction(m_connection, source, m_readMark);
        // Custom bets and their if-wager and reverse settings price wagers: the maintenance
        // screens' right, as the role holds it now.
        WriteGuard::RequireRight(m_connection, source, WriteGuard::kMaintenanceRights);
        for (const auto &record : records) {
            // Unchanged records are passed over. A new one is written even when none of its fields
            // differ from their first values.
            if (!record->DataChanged() && record->State != Platform::kEditAdd)
                continue;
            // A reverse's sports and bet styles are written as this collection read them.
            record->SetReadMark(m_readMark);
            // The bet styles are not tried when the sports fail. Returning from here skips the
            // commit, so records written earlier in this loop do not stand either.
            if (record->Text(kBetType) == kReverse &&
                (!record->SaveReverseSports() || !record->SaveReverseBetStyles())) {
                for (const QString &message : record->Errors())
                    AddError(message);
                Q_EMIT RecordInvalid();
                return false;
            }
            const qint32 stored = WriteCustomBet(*record);
            // Reverses are left out of the list because they are read again as a whole below.
            if (record->Text(kBetType) != kReverse)
                written.append({Conv::CLng(Conv::Val(record->Text(QStringLiteral("CustomBetID")))), stored});
        }
        transaction.Commit();
    } catch (const CorbaltError &e) {
        throw fail(e);
    }
    // The rows are already committed here. An error in this part is raised as a failed save,
    // although only the reading back has failed.
    try {
        for (const auto &[before, stored] : written) {
            // The old key goes first: a new record held as -99 and stored as 41 would otherwise
            // stay in the collection next to 41 and be inserted again by the next save.
            RemoveCustomBet(before);
            GetCustomBets(GetDataType(0), 0, stored);
        }
        const CCustomBet *first = Item(1);
        // The first record speaks for the whole collection: when it is a reverse, everything is
        // dropped and the reverses are read again with their sports and bet styles.
        if (first && first->Text(kBetType) == kReverse) {
            RemoveCustomBet(-1);
            GetCustomBets(Reverse, 0, 0);
        }
    } catch (const CorbaltError &e) {
        throw fail(e);
    }
    Q_EMIT RecordSaveComplete();
    return true;
}

// Counts the wagers on a custom bet, how many of them are graded and how many of those have an
// amount paid. With 5 wagers, 3 of them graded and 2 of these paid, the result is 5, 3 and 2.
CCustomBets::WagersInUse CCustomBets::WagersUsing(qint32 lCustomBetID)
{
    const QString source = QStringLiteral("Custom Bet Wagers");
    QVariantList params;
    // The three results are bound twice because the query lists them twice, once for Graded and
    // once for Paid; the identifier takes the seventh and last place.
    for (int i = 0; i < 2; ++i)
        params << QStringLiteral("Player Won") << QStringLiteral("Player Lost") << QStringLiteral("No Action");
    params << lCustomBetID;
    try {
        Recordset rs;
        // The left join keeps wagers without a result in the count. The outer COALESCE turns the
        // Null that SUM gives over no rows into 0.
        rs.Open(QStringLiteral("SELECT COUNT(*) AS Wagers, "
                               "COALESCE(SUM(CASE WHEN WR.Result IN (?, ?, ?) THEN 1 ELSE 0 END), 0) AS Graded, "
                               "COALESCE(SUM(CASE WHEN WR.Result IN (?, ?, ?) AND COALESCE(W.AmtPaid, 0) <> 0 "
                               "THEN 1 ELSE 0 END), 0) AS Paid "
                               "FROM Wager W LEFT JOIN WagerResult WR ON WR.WagerResultID = W.WagerResultID "
                               "WHERE W.CustomBetID = ?"),
                m_connection, params);
        WagersInUse use;
        if (!rs.IsEOF()) {
            use.wagers = rs.Value(QStringLiteral("Wagers")).toLongLong();
            use.graded = rs.Value(QStringLiteral("Graded")).toLongLong();
            use.paid = rs.Value(QStringLiteral("Paid")).toLongLong();
        }
        return use;
    } catch (const CorbaltError &e) {
        throw CorbaltError(e.Number(), source, e.Description());
    }
}

// Builds the text that tells how many wagers a change of price touches, or "" when there is
// nothing to tell. It compares current values with those read, so it has to be asked before Save,
// which reads the records again and so removes the difference.
QString CCustomBets::RepricingNotice()
{
    // The figures a wager is priced from; the teams of a stored custom bet do not change.
    static const char *const pricing[] = {"Odds", "Points", "OUPoints", "VigAmt"};
    QStringList notices;
    for (const auto &record : m_items) {
        // A new record has no stored identifier that a wager could refer to.
        if (record->State == Platform::kEditAdd)
            continue;
        bool repriced = false;
        for (const char *name : pricing) {
            const CField *field = record->Fields().Item(QString::fromLatin1(name));
            if (field && Variant::TrimmedText(field->Value()) != Variant::TrimmedText(field->OriginalValue()))
                repriced = true;
        }
        const qint32 id = Conv::CLng(Conv::Val(record->Text(QStringLiteral("CustomBetID"))));
        if (!repriced || id <= 0)
            continue;
        const WagersInUse use = WagersUsing(id);
        if (use.wagers == 0)
            continue;
        QString notice = (use.wagers == 1 ? QStringLiteral("%1 wager uses \"%2\": %3 graded, %4 paid.")
                                          : QStringLiteral("%1 wagers use \"%2\": %3 graded, %4 paid."))
                             .arg(use.wagers)
                             .arg(record->Text(QStringLiteral("Description")))
                             .arg(use.graded)
                             .arg(use.paid);
        if (use.graded > 0)
            notice += QStringLiteral(" A graded wager is priced again at the new figures the next time its games are "
                                     "graded; what was paid on one whose payout changes moves to the player's "
                                     "debit/credit.");
        notices << notice;
    }
    return notices.join(QLatin1Char(' '));
}

// Returns the reason why a custom bet may not be deleted, or "" when it may. Only the one with the
// most teams of its kind can go: with parlays of 2, 3 and 4 teams, 4 is allowed and 3 refused. If
// 3 went, it could not be entered again, since ValidateTeamSequence asks for the highest plus one.
QString CCustomBets::DeletionProblem(const CCustomBet &oCustomBet)
{
    const QString betType = oCustomBet.Text(kBetType);
    if (betType != kParlay && betType != kTeaser && betType != kReverse)
        return QString();
    QVariantList params;
    const QString filter = kindFilter(oCustomBet, params);
    const QVariant highest = Platform::Command(m_connection)
                                 .ExecuteScalar(QStringLiteral("SELECT MAX(Teams) FROM CustomBet") + filter, params,
                                                QStringLiteral("Delete Custom Bet"));
    // MAX over no rows is Null: there is no sequence that the deletion could break.
    if (Variant::IsEmpty(highest) || Variant::IsNull(highest))
        return QString();
    if (CustomBetRules::NumberOf(oCustomBet.Text(QStringLiteral("Teams"))) == Conv::Val(Variant::Text(highest)))
        return QString();
    return CustomBetRules::DeletionRefusal(betType);
}

// Deletes one stored custom bet. It returns false for an identifier that is not positive or when a
// listener cancels; a refusal by the rules is raised as kDeleteRefused, a failure as
// kDeleteFailed.
bool CCustomBets::Delete(qint32 lCustomBetID)
{
    if (lCustomBetID <= 0)
        return false;
    const QString source = QStringLiteral("Delete Custom Bet");
    WriteGuard::RefuseIfRestored(m_connection, source, m_readMark);
    short cancel = 0;
    Q_EMIT BeforeRecordDelete(cancel);
    if (cancel != 0)
        return false;
    // Kept outside the try block so that the refusal is raised after the transaction has ended,
    // and is not caught below and turned into kDeleteFailed.
    QString refusal;
    try {
        BookWrite transaction(m_connection, source, m_readMark);
        WriteGuard::RequireRight(m_connection, source, WriteGuard::kMaintenanceRights);
        // The record is read from the table into a collection of its own. The rules then see the
        // stored figures rather than unsaved edits, and this collection's records and m_rstData
        // stay as they are.
        CCustomBets target;
        target.SetActiveConnection(m_connection);
        target.GetCustomBets(GetDataType(0), 0, lCustomBetID);
        const CCustomBet *record = target.Item(1);
        if (!record)
            throw CorbaltError(kDeleteFailed, source, QStringLiteral("There is no custom bet %1.").arg(lCustomBetID));
        // Wagers keep their custom bet: one in use stays.
        const qint64 wagers = Platform::Command(m_connection)
                                  .ExecuteScalar(QStringLiteral("SELECT COUNT(*) FROM Wager WHERE CustomBetID = ?"),
                                                 QVariantList{lCustomBetID}, source)
                                  .toLongLong();
        refusal = wagers > 0 ? QStringLiteral("Cannot delete this custom bet since wagers use it (%1 %2). It can be "
                                              "made inactive instead.")
                                   .arg(wagers)
                                   .arg(wagers == 1 ? QStringLiteral("wager") : QStringLiteral("wagers"))
                             : DeletionProblem(*record);
        // With a refusal nothing is deleted and the transaction ends without a commit.
        if (refusal.isEmpty()) {
            Platform::Command(m_connection)
                .Execute(QStringLiteral("DELETE FROM CustomBet WHERE CustomBetID = ?"), QVariantList{lCustomBetID}, source);
            transaction.Commit();
        }
    } catch (const CorbaltError &e) {
        // The guard's refusal is told as it is: the screen is to be read again.
        if (e.Number() == WriteGuard::kWriteRefused)
            throw e.withSource(source);
        throw CorbaltError(kDeleteFailed, source, e.Description());
    }
    if (!refusal.isEmpty())
        throw CorbaltError(kDeleteRefused, source, refusal);
    // Reached only after the commit, so a refused or failed deletion leaves the record in the
    // collection.
    RemoveCustomBet(lCustomBetID);
    Q_EMIT RecordDeleteComplete();
    return true;
}

} // namespace Corbalt
