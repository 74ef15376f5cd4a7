#include "business/datacore/CCorbalt.h"
#include "business/datacore/FieldValues.h"
#include "business/datacore/modCorbalt.h"
#include "business/settlement/Grading.h"
#include "business/settlement/GradingRows.h"
#include "business/settlement/WagerAmounts.h"
#include "business/wagerbook/CWager.h"
#include "business/wagerbook/CWagers.h"

#include "common/CCommon.h"
#include "common/Conversion.h"
#include "common/CorbaltError.h"
#include "common/MoneyText.h"
#include "common/Variant.h"
#include "platform/recordset/BulkRows.h"
#include "platform/recordset/Command.h"
#include "platform/recordset/RowReader.h"
#include "platform/recordset/SchemaCatalogue.h"
#include "platform/recordset/SqlDialect.h"

#include <QDate>
#include <QElapsedTimer>
#include <QHash>
#include <QMetaMethod>
#include <QSet>
#include <QThreadPool>

#include <algorithm>
#include <array>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <future>
#include <numeric>
#include <optional>
#include <vector>

namespace Corbalt {

using namespace Settlement;
using namespace Settlement::GradingRows;
using Platform::RowReader;

namespace {


// Wagers read, graded and written together: a large book is not a statement per wager, nor one
// huge one. Two batches are held at once (one read while the one before is graded), so the run's
// memory is about twice a batch's.
constexpr int kBatchSize = 1000;
// A batch read while nothing is being graded (a run's first, the first after a commit) is
// smaller, and the next ones grow from it: the connection waits for the grading of a batch while it
// has no batch before it to write meanwhile.
constexpr int kOpeningBatchSize = kBatchSize / 4;
constexpr int kPicksReserved = 4;

// A batch's keys as one bound value (see BulkRows): the statement is the same for every batch.
Platform::BulkRows BatchKeys(const Platform::SqlDialect &dialect, const std::vector<qint32> &keys, size_t from,
                             size_t count = kBatchSize)
{
    Platform::BulkRows batch(dialect, {QStringLiteral("INTEGER")});
    const size_t to = std::min(keys.size(), from + count);
    for (size_t i = from; i < to; ++i)
        batch.Add(keys[i]);
    return batch;
}

const QString kGradingPickColumns = QStringLiteral(
    "P.PickID, P.WagerID, P.MoneyLineTeamID, P.MoneyLine, P.MoneyLineTie, P.MoneyLineResultID, P.MoneyLineOrder, "
    "P.LineTeamID, P.Line, P.LineVigAmt, P.LineBuyPoints, P.LineBuyPointsPrice, P.LineResultID, P.LineOrder, "
    "P.OverUnderID, P.OUAmt, P.OUVigAmt, P.OUBuyPoints, P.OUBuyPointsPrice, P.OUResultID, P.OUOrder, ");

// The wagers of a run: with a pick of the season on a game of the season's date or week, found
// from the games and their picks alone (the period is told as each batch is read). Placeholders:
// season, season, date or week.
// A wager comes once for each of its picks there: the run puts the keys in order and makes them
// one each, which costs less than the statement's own sort.
const QString kSelectByDate = QStringLiteral(
    "SELECT SP.WagerID FROM Picks SP INNER JOIN Schedule SSch ON SSch.ScheduleID = SP.ScheduleID "
    "WHERE SP.SeasonID = ? AND SSch.SeasonID = ? AND SSch.GameDate = ?");
const QString kSelectByWeek = QStringLiteral(
    "SELECT SP.WagerID FROM Picks SP INNER JOIN Schedule SSch ON SSch.ScheduleID = SP.ScheduleID "
    "WHERE SP.SeasonID = ? AND SSch.SeasonID = ? AND SSch.WeekID IN "
    "(SELECT Wk.WeekID FROM Week Wk WHERE lower(trim(Wk.Week)) = lower(trim(?)))");

// Null (or a blank text): no value at all.
bool IsBlank(const QVariant &value)
{
    return !WholeNumber(value) && Variant::TrimmedText(value).isEmpty();
}

bool SameResult(const QVariant &stored, const QVariant &graded)
{
    const auto x = WholeNumber(stored), y = WholeNumber(graded);
    if (x && y)
        return *x == *y;
    if (stored.isNull() && graded.isNull())
        return true;
    // A number beside Null (an ungraded part), told apart without either's text.
    if ((x && Variant::IsNull(graded)) || (y && Variant::IsNull(stored)))
        return false;
    const QString a = Variant::TrimmedText(stored);
    const QString b = Variant::TrimmedText(graded);
    if (a.isEmpty() || b.isEmpty())
        return a.isEmpty() == b.isEmpty();
    return Conv::Val(a) == Conv::Val(b);
}

// A whole-number field as Number reads it, straight from the row where it holds one. A row is the
// reader's current one or a copied one (CopiedRows::Row).
template <typename Row>
qint32 NumberAt(const Row &r, int index)
{
    qint64 whole = 0;
    if (r.WholeNumber(index, &whole) && whole >= INT32_MIN && whole <= INT32_MAX)
        return static_cast<qint32>(whole);
    return Number(r.Value(index));
}

// A key or result field as its write binds it again, without the reader's conversion where it
// holds a whole number (most of a large run's fields).
template <typename Row>
QVariant KeyAt(const Row &r, int index)
{
    qint64 whole = 0;
    if (r.WholeNumber(index, &whole))
        return whole >= INT32_MIN && whole <= INT32_MAX ? QVariant(int(whole)) : QVariant(whole);
    if (r.IsNull(index))
        return Variant::Null();
    return r.Value(index);
}

std::optional<int> OrderOf(const QVariant &value)
{
    if (const auto whole = WholeNumber(value))
        return static_cast<int>(*whole);
    const QString text = Variant::TrimmedText(value);
    if (text.isEmpty())
        return std::nullopt;
    return static_cast<int>(Conv::Val(text));
}

template <typename Row>
std::optional<int> OrderAt(const Row &r, int index)
{
    qint64 whole = 0;
    if (r.WholeNumber(index, &whole))
        return static_cast<int>(whole);
    if (r.IsNull(index))
        return std::nullopt;
    return OrderOf(r.Value(index));
}

// A part of a pick from the pick's columns, each read once (by column). The team (or over/under)
// and the result come read already, as the write binds them again.
template <typename Row>
PricedPart PartOf(const Row &r, const Columns &c, const ResultIds &ids, const QVariant &selectedBy,
                  std::optional<Col> line, Col price, std::optional<Col> buyPoints, std::optional<Col> buyPointsPrice,
                  const QVariant &result, Col order)
{
    PricedPart part;
    part.selected = Number(selectedBy) != 0;
    if (line)
        part.line = r.Text(c[*line]);
    part.price = r.Text(c[price]);
    if (buyPoints) {
        part.buyPoints = r.Text(c[*buyPoints]);
        part.buyPointsPrice = r.Text(c[*buyPointsPrice]);
    }
    part.result = ids.KindOf(result);
    part.order = OrderAt(r, c[order]);
    return part;
}

// A pick's game, by its key; none when the pick names none.
template <typename Row>
std::optional<qint32> ScheduleAt(const Row &r, int index)
{
    qint64 schedule = 0;
    if (r.WholeNumber(index, &schedule) && schedule >= INT32_MIN && schedule <= INT32_MAX)
        return static_cast<qint32>(schedule);
    if (!r.IsNull(index) && !IsBlank(r.Value(index)))
        return Number(r.Value(index));
    return std::nullopt;
}

// What a pick's write finds its row by: its key, and the teams and results it held when read.
struct StoredPick
{
    qint32 pickId = 0;
    std::optional<qint32> scheduleId; // none: the pick's game is gone
    QVariant teams[3];   // MoneyLineTeamID, LineTeamID, OverUnderID
    QVariant results[3]; // MoneyLineResultID, LineResultID, OUResultID
};

// The columns of a wager the run reads, in this order; its write finds the row only while every
// one of them still holds what was read.
namespace stored {
enum Column { PlayerID, CustomBetID, WagerResultID, WagerAmt, OrigWagerAmt, PayOut, TotalPayout, AmtPaid, ParlayCard,
              TeaserCard, kCount };
} // namespace stored
constexpr int kStoredColumns = stored::kCount;
constexpr const char *kStoredWagerColumns[kStoredColumns] = {
    "PlayerID", "CustomBetID", "WagerResultID", "WagerAmt", "OrigWagerAmt", "PayOut", "TotalPayout", "AmtPaid",
    "ParlayCard", "TeaserCard"};
// Money reads as Currency; the keys and flags as their whole numbers, without the reader's conversion.
constexpr bool kStoredIsMoney[kStoredColumns] = {false, false, false, true, true, true, true, true, false, false};
// The columns copied as read and made beside the connection (see MakeWagers), then the player's
// vigs, AddDate and ExportStatus.
constexpr stored::Column kCopiedStored[] = {stored::WagerResultID, stored::WagerAmt,    stored::OrigWagerAmt,
                                            stored::PayOut,        stored::TotalPayout, stored::AmtPaid};
constexpr int kCopiedStoredCount = int(std::size(kCopiedStored));
enum CopiedWagerField { kParlayVigField = kCopiedStoredCount, kReverseVigField, kAddDateField, kExportStatusField };

struct RunWager
{
    qint32 wagerId = 0;
    qint32 playerId = 0;
    qint32 customBetId = 0;
    QVariant stored[kStoredColumns];
    bool parlayCard = false;
    bool teaserCard = false;
    QString parlayVig;
    QString reverseVig;
    bool noAddDate = false;
    QString exportStatus;
    // The bet style of the wager's season, read on the run's connection before the wager is
    // graded; or why it could not be read (the wager's failure).
    QString seasonBetStyle;
    std::optional<QString> styleFailure;
    // Its picks: a run of its batch's lists of picks.
    size_t firstPick = 0;
    size_t pickCount = 0;
};

// No amount: Null or a blank text. Money and numbers are never blank, and are told without
// their text, which would cost a text for every amount of a large run.
bool IsBlankAmount(const QVariant &value)
{
    if (value.metaType() == QMetaType::fromType<Currency>())
        return false;
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Double:
        return false;
    default:
        return Variant::TrimmedText(value).isEmpty();
    }
}

// Two amounts as stored or to be stored: Null (or blank) only equals Null.
bool SameAmount(const QVariant &a, const QVariant &b)
{
    const bool aEmpty = IsBlankAmount(a);
    const bool bEmpty = IsBlankAmount(b);
    if (aEmpty || bEmpty)
        return aEmpty == bEmpty;
    return StoredMoney(a) == StoredMoney(b);
}

// A money value to bind where no column converts it: Currency, or Null.
QVariant MoneyParameter(const QVariant &value)
{
    if (IsBlankAmount(value))
        return Variant::Null();
    return QVariant::fromValue(StoredMoney(value));
}

// What the run writes for one wager: its row's new values (WagerResultID, WagerAmt, OrigWagerAmt,
// PayOut, TotalPayout, AmtPaid) and the picks whose results changed.
struct PickWrite
{
    const StoredPick *read = nullptr;
    QVariant results[3]; // MoneyLineResultID, LineResultID, OUResultID
};
struct GradedWrite
{
    const RunWager *run = nullptr;
    std::array<QVariant, 6> values;
    QList<PickWrite> picks;
    std::optional<Currency> toDebitCredit; // a paid amount the regrade dropped (see PaidToDebitCredit)
    QString moveReason;                    // what changed that moved it (PaidMoveReason)
};

// A reverse is settled on its spread and total parts only: a money-line part never decides, so
// such a wager would stay pending for ever.
bool ReverseWithMoneyLine(const PricingWager &wager)
{
    if (wager.betType != QLatin1String("Reverse"))
        return false;
    return std::any_of(wager.picks.cbegin(), wager.picks.cend(),
                       [](const PricedPick &pick) { return pick.moneyLine.selected; });
}

// The stamps a wager written alone takes: ModifiedBy, ModifiedDate, ExportStatus, AddDate when it
// has none.
const QString kWagerStamps = QStringLiteral(
    "ModifiedBy = ?, ModifiedDate = ?, ExportStatus = ?, ExportDate = NULL, AddDate = COALESCE(AddDate, ?) ");

// The guarded updates of one wager, as the batch's fallback writes it.
const QString kWriteWager = QStringLiteral(
    "UPDATE Wager SET WagerResultID = ?, WagerAmt = ?, OrigWagerAmt = ?, PayOut = ?, TotalPayout = ?, AmtPaid = ?, ")
    + kWagerStamps + QStringLiteral(
    "WHERE WagerID = ? AND PlayerID IS NOT DISTINCT FROM ? AND CustomBetID IS NOT DISTINCT FROM ? "
    "AND WagerResultID IS NOT DISTINCT FROM ? AND WagerAmt IS NOT DISTINCT FROM ? "
    "AND OrigWagerAmt IS NOT DISTINCT FROM ? AND PayOut IS NOT DISTINCT FROM ? "
    "AND TotalPayout IS NOT DISTINCT FROM ? AND AmtPaid IS NOT DISTINCT FROM ? "
    "AND ParlayCard IS NOT DISTINCT FROM ? AND TeaserCard IS NOT DISTINCT FROM ?");
const QString kWritePick = QStringLiteral(
    "UPDATE Picks SET MoneyLineResultID = ?, LineResultID = ?, OUResultID = ? WHERE PickID = ? "
    "AND MoneyLineTeamID IS NOT DISTINCT FROM ? AND LineTeamID IS NOT DISTINCT FROM ? "
    "AND OverUnderID IS NOT DISTINCT FROM ? AND MoneyLineResultID IS NOT DISTINCT FROM ? "
    "AND LineResultID IS NOT DISTINCT FROM ? AND OUResultID IS NOT DISTINCT FROM ?");
const QString kChangedMeanwhile = QStringLiteral(
    "The wager was changed by another user while it was graded; it was left as they saved it and is graded by "
    "the next run.");

// The same updates for many rows: each row of values joined to its row. V.column1 is the key, then
// the new values, then (guarded) the values read, which the row must still hold to be found.
// AddDate is set apart, for the few rows without one, and ExportStatus only where it changes:
// naming a column here rewrites its indexes for every row, whatever the value.
QString WriteWagersHead(bool exportStatus)
{
    return QStringLiteral(
               "UPDATE Wager SET WagerResultID = V.column2, WagerAmt = V.column3, OrigWagerAmt = V.column4, "
               "PayOut = V.column5, TotalPayout = V.column6, AmtPaid = V.column7, ModifiedBy = ?, ModifiedDate = ?, ")
        + (exportStatus ? QStringLiteral("ExportStatus = ?, ") : QString())
        + QStringLiteral("ExportDate = NULL FROM ");
}
const QString kWriteWagersWhere = QStringLiteral(
    " WHERE Wager.WagerID = V.column1 AND Wager.PlayerID IS NOT DISTINCT FROM V.column8 "
    "AND Wager.CustomBetID IS NOT DISTINCT FROM V.column9 AND Wager.WagerResultID IS NOT DISTINCT FROM V.column10 "
    "AND Wager.WagerAmt IS NOT DISTINCT FROM V.column11 AND Wager.OrigWagerAmt IS NOT DISTINCT FROM V.column12 "
    "AND Wager.PayOut IS NOT DISTINCT FROM V.column13 AND Wager.TotalPayout IS NOT DISTINCT FROM V.column14 "
    "AND Wager.AmtPaid IS NOT DISTINCT FROM V.column15 AND Wager.ParlayCard IS NOT DISTINCT FROM V.column16 "
    "AND Wager.TeaserCard IS NOT DISTINCT FROM V.column17");
const QString kWriteWagersByKey = QStringLiteral(" WHERE Wager.WagerID = V.column1");
const QString kWriteAddDates = QStringLiteral("UPDATE Wager SET AddDate = ? FROM ");
const QString kWriteAddDatesWhere = QStringLiteral(" WHERE Wager.WagerID = V.column1 AND Wager.AddDate IS NULL");
const QString kWritePicks = QStringLiteral(
    "UPDATE Picks SET MoneyLineResultID = V.column2, LineResultID = V.column3, OUResultID = V.column4 FROM ");
const QString kWritePicksWhere = QStringLiteral(
    " WHERE Picks.PickID = V.column1 AND Picks.MoneyLineTeamID IS NOT DISTINCT FROM V.column5 "
    "AND Picks.LineTeamID IS NOT DISTINCT FROM V.column6 AND Picks.OverUnderID IS NOT DISTINCT FROM V.column7 "
    "AND Picks.MoneyLineResultID IS NOT DISTINCT FROM V.column8 AND Picks.LineResultID IS NOT DISTINCT FROM V.column9 "
    "AND Picks.OUResultID IS NOT DISTINCT FROM V.column10");
const QString kWritePicksByKey = QStringLiteral(" WHERE Picks.PickID = V.column1");
constexpr int kWagerNewValues = 7; // the key and the six values written
constexpr int kPickNewValues = 4;  // the key and the three results

QStringList WagerValueTypes()
{
    const QString integer = QStringLiteral("INTEGER"), money = QStringLiteral("NUMERIC(19,4)");
    return {integer, integer, money, money, money, money, money,               // key, new values
            integer, integer, integer, money, money, money, money, money,      // as read
            QStringLiteral("SMALLINT"), QStringLiteral("SMALLINT")};
}

// head, the rows' FROM item, tail: the rows the statement changed. `fixed` is bound before the
// rows, `after` after them.
qint64 WriteRows(const Platform::Command &command, const QString &head, const Platform::BulkRows &rows,
                 const QString &tail, QVariantList fixed = {}, const QVariantList &after = {})
{
    fixed += rows.Parameters();
    fixed += after;
    return command.Execute(head + rows.Source() + tail, fixed, kUpdateResultsSource);
}

// The batch's wagers and picks as bound rows (see BulkRows), one statement per table: the wagers
// whose ExportStatus changes, those that have it already, the picks, and the wagers without an
// AddDate. Made beside the run's connection, from the graded writes alone.
//
// Guarded, a row is found only while it holds what was read: on the server, where the batch holds
// its players but not their wagers. On SQLite the transaction holds the whole book from before the
// batch is read to after it is written, so that its rows are as read by construction and are found
// by their keys alone (the guard cost a tenth of the writes).
struct PackedWrites
{
    Platform::BulkRows restamped, stamped, picks, undated;
    qint64 pickCount = 0;
    QString exportStatus;
    bool guarded = true;
};

PackedWrites PackWrites(const Platform::SqlDialect &dialect, const std::vector<GradedWrite> &writes,
                        const QString &exportStatus, bool guarded)
{
    static const QStringList allWagerTypes = WagerValueTypes();
    static const QStringList allPickTypes(10, QStringLiteral("INTEGER"));
    const QStringList wagerTypes = guarded ? allWagerTypes : allWagerTypes.mid(0, kWagerNewValues);
    const QStringList pickTypes = guarded ? allPickTypes : allPickTypes.mid(0, kPickNewValues);
    PackedWrites packed{Platform::BulkRows(dialect, wagerTypes), Platform::BulkRows(dialect, wagerTypes),
                        Platform::BulkRows(dialect, pickTypes), Platform::BulkRows(dialect, {QStringLiteral("INTEGER")}),
                        0, exportStatus, guarded};
    for (const GradedWrite &write : writes) {
        Platform::BulkRows &wagers = write.run->exportStatus == exportStatus ? packed.stamped : packed.restamped;
        wagers.Add(write.run->wagerId);
        for (const QVariant &value : write.values)
            wagers.Add(value);
        if (guarded) {
            for (const QVariant &value : write.run->stored)
                wagers.Add(value);
        }
        if (write.run->noAddDate)
            packed.undated.Add(write.run->wagerId);
        for (const PickWrite &pick : write.picks) {
            packed.picks.Add(pick.read->pickId);
            for (const QVariant &value : pick.results)
                packed.picks.Add(value);
            if (guarded) {
                for (const QVariant &value : pick.read->teams)
                    packed.picks.Add(value);
                for (const QVariant &value : pick.read->results)
                    packed.picks.Add(value);
            }
            ++packed.pickCount;
        }
    }
    return packed;
}

// The batch's writes. False when a row was not found (as read, where guarded): the caller undoes
// the batch's writes.
bool WriteBatch(const Platform::Command &command, const PackedWrites &packed, const QVariantList &stamps,
                const QVariant &addDate)
{
    static const QString restampHead = WriteWagersHead(true), keepHead = WriteWagersHead(false);
    const QString &wagersWhere = packed.guarded ? kWriteWagersWhere : kWriteWagersByKey;
    if (!packed.restamped.IsEmpty()
        && WriteRows(command, restampHead, packed.restamped, wagersWhere, stamps) != packed.restamped.Rows())
        return false;
    // A row whose ExportStatus changed since it was read is not as read either.
    static const QString keepWhere = kWriteWagersWhere + QStringLiteral(" AND Wager.ExportStatus = ?");
    if (!packed.stamped.IsEmpty()
        && (packed.guarded
                ? WriteRows(command, keepHead, packed.stamped, keepWhere, stamps.mid(0, 2), {packed.exportStatus})
                : WriteRows(command, keepHead, packed.stamped, kWriteWagersByKey, stamps.mid(0, 2)))
            != packed.stamped.Rows())
        return false;
    if (!packed.undated.IsEmpty())
        WriteRows(command, kWriteAddDates, packed.undated, kWriteAddDatesWhere, {addDate});
    return packed.pickCount == 0
        || WriteRows(command, kWritePicks, packed.picks, packed.guarded ? kWritePicksWhere : kWritePicksByKey)
        == packed.pickCount;
}

// One wager's writes, as the batch's were: thrown kChangedMeanwhile when a row is not as read.
void WriteOne(const Platform::Command &command, const GradedWrite &write, const QVariantList &stamps)
{
    QVariantList values;
    for (const QVariant &value : write.values)
        values << value;
    values << stamps << write.run->wagerId;
    for (const QVariant &value : write.run->stored)
        values << value;
    if (command.Execute(kWriteWager, values, kUpdateResultsSource) != 1)
        throw CorbaltError(kGradingFailed, kUpdateResultsSource, kChangedMeanwhile);
    for (const PickWrite &pick : write.picks) {
        QVariantList pickValues{pick.results[0], pick.results[1], pick.results[2], pick.read->pickId};
        for (const QVariant &value : pick.read->teams)
            pickValues << value;
        for (const QVariant &value : pick.read->results)
            pickValues << value;
        if (command.Execute(kWritePick, pickValues, kUpdateResultsSource) != 1)
            throw CorbaltError(kGradingFailed, kUpdateResultsSource, kChangedMeanwhile);
    }
}

// Whether the wager's row, and each pick the write changes, already hold what the write would
// store: another run graded the wager from the same scores while this one worked. Such a wager
// is graded, not left ungraded.
bool HoldsGrade(const Platform::Connection &connection, const GradedWrite &write)
{
    RowReader row;
    row.Open(QStringLiteral("SELECT WagerResultID, WagerAmt, OrigWagerAmt, PayOut, TotalPayout, AmtPaid FROM Wager "
                            "WHERE WagerID = ?"),
             connection, QVariantList{write.run->wagerId});
    if (!row.Next() || !SameResult(row.Value(0), write.values[0]))
        return false;
    for (int i = 1; i < int(write.values.size()); ++i)
        if (!SameAmount(row.Value(i), write.values[size_t(i)]))
            return false;
    for (const PickWrite &pick : write.picks) {
        RowReader picked;
        picked.Open(QStringLiteral("SELECT MoneyLineResultID, LineResultID, OUResultID FROM Picks WHERE PickID = ?"),
                    connection, QVariantList{pick.read->pickId});
        if (!picked.Next())
            return false;
        for (int i = 0; i < 3; ++i)
            if (!SameResult(picked.Value(i), pick.results[i]))
                return false;
    }
    return true;
}

// The login name as the wager's save writes it into ModifiedBy: cut to the column.
QString ModifiedByLogin(const Platform::Connection &connection)
{
    const QString login = Variant::Text(CCommon().GetUser());
    const Platform::SchemaCatalogue *catalogue = connection.catalogue();
    const Platform::CatalogueColumn *column =
        catalogue ? catalogue->Column(QStringLiteral("Wager"), QStringLiteral("ModifiedBy")) : nullptr;
    return column && column->definedSize > 0 ? login.left(column->definedSize) : login;
}

// What grading a batch needs besides its wagers: copies, as the batch is graded beside the run's
// connection while that reads the next batch.
struct GradingContext
{
    ResultIds ids;
    PricingBook book;
    GradingRules rules;
    QList<WagerResultRow> resultRows;
    qint32 seasonId = 0;
    const Platform::SqlDialect *dialect = nullptr;
    QString exportStatus; // what the run stamps
    bool guarded = true;  // the writes find a row only while it holds what was read (see PackedWrites)
};

// One batch from its read to its write. It is read and written on the run's connection, and
// graded and packed in between on a thread of its own: nothing of it is touched by two threads at
// once.
struct GradedBatch
{
    std::vector<RunWager> wagers;
    Platform::CopiedRows wagerRows; // the rest of each wager, copied in the wagers' order
    // The picks of the batch's wagers in their order as read, copied field by field on the
    // connection, with the games they name: what is made of them is made beside the connection.
    Platform::CopiedRows pickRows;
    std::optional<Columns> pickColumns;
    int scheduleColumn = -1;
    QHash<qint32, PickGame> pickGames;
    // The same picks in three lists of the same order: the first two go to pricing, the last to
    // the writes. Kept for the batch rather than for each wager.
    std::vector<PricedPick> priced;
    std::vector<PickGame> games;
    std::vector<StoredPick> picks;
    QDateTime now; // the server's time as the batch was read: its stamps
    std::vector<GradedWrite> writes;
    std::optional<PackedWrites> packed;
    std::vector<std::pair<qint32, QString>> failures; // wagers that could not be graded, in order
    QStringList problems;
    qint64 graded = 0;
};

// Grades and prices one wager; its write (when grading changed it) joins the batch's. A wager that
// fails is set aside with its cause and nothing of it is written.
void GradeOne(RunWager &run, const GradingContext &c, GradedBatch &batch)
{
    const ResultIds &ids = c.ids;
    if (run.customBetId == 0)
        throw CorbaltError(kGradingFailed, kGradeWagerSource, CWager::BetTypeRequired());
    if (run.styleFailure)
        throw CorbaltError(kGradingFailed, kGradeWagerSource, *run.styleFailure);
    PricingWager wager;
    wager.customBetId = run.customBetId;
    if (const CustomBetRow *own = c.book.FindCustomBet(run.customBetId))
        wager.betType = Conv::Trim(own->betType);
    wager.result = ids.KindOf(run.stored[stored::WagerResultID]);
    wager.wagerAmt = StoredMoney(run.stored[stored::WagerAmt]);
    wager.playerId = run.playerId;
    wager.playerParlayVig = run.parlayVig;
    wager.playerReverseVig = run.reverseVig;
    const bool card = run.parlayCard || run.teaserCard;
    wager.seasonId = run.parlayCard ? -99 : run.teaserCard ? -96 : c.seasonId;
    wager.seasonBetStyle = run.seasonBetStyle;
    wager.futurePicks = !card && wager.seasonBetStyle == QLatin1String("Future");
    // Graded in place: nothing reads the picks as read after this.
    wager.picks.reserve(qsizetype(run.pickCount));
    QList<PickGame> games;
    games.reserve(qsizetype(run.pickCount));
    for (size_t i = run.firstPick; i < run.firstPick + run.pickCount; ++i) {
        wager.picks.append(std::move(batch.priced[i]));
        games.append(batch.games[i]);
    }
    if (ReverseWithMoneyLine(wager)) {
        batch.problems.append(QStringLiteral("Wager ID %1: a reverse with a money-line part cannot be graded, as "
                                             "reverses are settled on spreads and totals only; it was left as it "
                                             "was and holds the player's credit until it is changed or deleted.")
                                  .arg(run.wagerId));
        return;
    }
    const QVariant &origWagerAmt = run.stored[stored::OrigWagerAmt];
    const Currency stake = StakeToPrice(wager, origWagerAmt);
    wager.wagerAmt = stake;

    const WagerGrade grade = Settlement::GradeWager(wager, games, c.book, c.rules);
    Currency payout;
    if (wager.betType == QLatin1String("Round Robin"))
        payout = grade.result == ResultKind::Pending ? Currency() : Settlement::ComputeRoundRobinPayout(wager, c.book);
    else
        payout = Settlement::ComputePayout(wager, c.book);
    const StoredAmounts before{ids.KindOf(run.stored[stored::WagerResultID]), run.stored[stored::PayOut],
                               run.stored[stored::AmtPaid], run.stored[stored::WagerAmt]};
    const AmountColumns amounts = WagerAmountsToWrite(grade.result, payout, stake, origWagerAmt, &before);

    GradedWrite write;
    write.run = &run;
    write.toDebitCredit = PaidToDebitCredit(&before, amounts);
    if (write.toDebitCredit) {
        const auto name = [&](ResultKind kind) {
            return Variant::Text(Settlement::GetWagerResultName(ids.IdOf(kind), c.resultRows));
        };
        write.moveReason = PaidMoveReason(before, amounts, name(before.result), name(grade.result));
    }
    write.values = {int(ids.IdOf(grade.result)),
                    QVariant::fromValue(amounts.wagerAmt),
                    MoneyParameter(amounts.origWagerAmt),
                    QVariant::fromValue(amounts.payOut),
                    QVariant::fromValue(amounts.totalPayout),
                    MoneyParameter(amounts.amtPaid)};
    write.picks.reserve(qsizetype(run.pickCount));
    for (size_t i = 0; i < run.pickCount; ++i) {
        const StoredPick &read = batch.picks[run.firstPick + i];
        const PricedPick &now = wager.picks[qsizetype(i)];
        PickWrite pick{&read,
                       {StoredResult(now.moneyLine.result, ids), StoredResult(now.spread.result, ids),
                        StoredResult(now.total.result, ids)}};
        // A future pick has its one part in the spread's place: the others stay.
        if (wager.futurePicks) {
            pick.results[0] = read.results[0];
            pick.results[2] = read.results[2];
        }
        if (!SameResult(read.results[0], pick.results[0]) || !SameResult(read.results[1], pick.results[1])
            || !SameResult(read.results[2], pick.results[2]))
            write.picks.append(pick);
    }
    const bool rowChanged = !SameResult(run.stored[stored::WagerResultID], write.values[0])
        || !SameAmount(run.stored[stored::WagerAmt], write.values[1]) || !SameAmount(origWagerAmt, write.values[2])
        || !SameAmount(run.stored[stored::PayOut], write.values[3])
        || !SameAmount(run.stored[stored::TotalPayout], write.values[4])
        || !SameAmount(run.stored[stored::AmtPaid], write.values[5]);
    // A wager its grading did not change is not written: it keeps its stamps and its place in the
    // export.
    if (rowChanged || !write.picks.isEmpty())
        batch.writes.push_back(std::move(write));
    ++batch.graded;
}

// The thread batches are graded on: one, kept between runs, so that what grading allocates comes
// from one thread's memory and is used again batch after batch (a thread for each batch spread a
// large run over the memory of many).
QThreadPool &GradingThread()
{
    static QThreadPool pool;
    static const bool once = [] {
        pool.setMaxThreadCount(1);
        pool.setExpiryTimeout(-1);
        return true;
    }();
    Q_UNUSED(once);
    return pool;
}

std::future<void> OnGradingThread(std::function<void()> work)
{
    auto task = std::make_shared<std::packaged_task<void()>>(std::move(work));
    std::future<void> done = task->get_future();
    GradingThread().start([task] { (*task)(); });
    return done;
}

// The batch's picks made from their copied rows: what each part is priced and graded by, its game
// with its scores, and what its write finds its row by. A pick whose game is gone is graded as not
// found; its own columns stay.
void MakePicks(GradedBatch &batch, const ResultIds &ids)
{
    const qsizetype count = batch.pickRows.Rows();
    batch.priced.reserve(size_t(count));
    batch.games.reserve(size_t(count));
    batch.picks.reserve(size_t(count));
    if (count == 0)
        return;
    const Columns &c = *batch.pickColumns;
    for (qsizetype i = 0; i < count; ++i) {
        const Platform::CopiedRows::Row rows = batch.pickRows.At(i);
        StoredPick stored;
        stored.pickId = NumberAt(rows, c[col::PickID]);
        stored.teams[0] = KeyAt(rows, c[col::MoneyLineTeamID]);
        stored.teams[1] = KeyAt(rows, c[col::LineTeamID]);
        stored.teams[2] = KeyAt(rows, c[col::OverUnderID]);
        stored.results[0] = KeyAt(rows, c[col::MoneyLineResultID]);
        stored.results[1] = KeyAt(rows, c[col::LineResultID]);
        stored.results[2] = KeyAt(rows, c[col::OUResultID]);
        stored.scheduleId = ScheduleAt(rows, batch.scheduleColumn);
        PricedPick priced;
        priced.moneyLine = PartOf(rows, c, ids, stored.teams[0], std::nullopt, col::MoneyLine, std::nullopt,
                                  std::nullopt, stored.results[0], col::MoneyLineOrder);
        qint64 tie = 0;
        priced.moneyLine.tie = rows.WholeNumber(c[col::MoneyLineTie], &tie)
            ? tie != 0
            : !rows.IsNull(c[col::MoneyLineTie]) && IsOn(rows.Value(c[col::MoneyLineTie]));
        priced.spread = PartOf(rows, c, ids, stored.teams[1], col::Line, col::LineVigAmt, col::LineBuyPoints,
                               col::LineBuyPointsPrice, stored.results[1], col::LineOrder);
        priced.total = PartOf(rows, c, ids, stored.teams[2], col::OUAmt, col::OUVigAmt, col::OUBuyPoints,
                              col::OUBuyPointsPrice, stored.results[2], col::OUOrder);
        PickGame game;
        if (stored.scheduleId) {
            const auto found = batch.pickGames.constFind(*stored.scheduleId);
            if (found != batch.pickGames.constEnd())
                game = *found;
        }
        game.pickId = stored.pickId;
        game.moneyLineTeamId = Number(stored.teams[0]);
        game.lineTeamId = Number(stored.teams[1]);
        game.overUnderId = Number(stored.teams[2]);
        batch.priced.push_back(std::move(priced));
        batch.games.push_back(game);
        batch.picks.push_back(std::move(stored));
    }
    batch.pickRows = {};
    batch.pickGames = {};
}

// The rest of the batch's wagers from their copied rows.
void MakeWagers(GradedBatch &batch)
{
    for (size_t i = 0; i < batch.wagers.size(); ++i) {
        const Platform::CopiedRows::Row rows = batch.wagerRows.At(qsizetype(i));
        RunWager &w = batch.wagers[i];
        for (int field = 0; field < kCopiedStoredCount; ++field) {
            const int column = kCopiedStored[field];
            w.stored[column] = kStoredIsMoney[column] ? rows.Value(field) : KeyAt(rows, field);
        }
        w.parlayVig = rows.Text(kParlayVigField).trimmed();
        w.reverseVig = rows.Text(kReverseVigField).trimmed();
        w.noAddDate = rows.IsNull(kAddDateField);
        w.exportStatus = rows.Text(kExportStatusField);
    }
    batch.wagerRows = {};
}

// A written batch is let go on the grading thread, once the batch it grades now is graded: its
// many small values cost the connection's thread nothing.
void LetGo(GradedBatch &&batch)
{
    auto spent = std::make_shared<GradedBatch>(std::move(batch));
    GradingThread().start([spent]() mutable { spent.reset(); });
}

// Every wager of the batch graded and priced in memory, then its writes packed. Reads nothing of
// the book: it runs beside the run's connection.
void GradeBatch(GradedBatch &batch, const GradingContext &c)
{
    MakeWagers(batch);
    MakePicks(batch, c.ids);
    batch.writes.reserve(batch.wagers.size());
    for (RunWager &run : batch.wagers) {
        try {
            GradeOne(run, c, batch);
        } catch (const CorbaltError &e) {
            batch.failures.emplace_back(run.wagerId, e.Description());
        } catch (const std::exception &e) {
            batch.failures.emplace_back(run.wagerId, QString::fromUtf8(e.what()));
        }
    }
    // What pricing took is not needed by the writes: the batch waits for its write without it.
    batch.priced = {};
    batch.games = {};
    if (!batch.writes.empty())
        batch.packed = PackWrites(*c.dialect, batch.writes, c.exportStatus, c.guarded);
}

} // namespace

bool CWagers::UpdateResults(qint32 lSeasonID, const QString &sDateorWeek, qint16 iPeriod,
                            const WriteGuard::Mark &callerMark)
{
    struct Running
    {
        bool &flag;
        explicit Running(bool &f) : flag(f) { flag = true; }
        ~Running() { flag = false; }
    };

    PricingScope scope(*this);
    m_gradingErrors.clear();
    m_gradingProblems.clear();
    QList<qint32> failed;
    qint64 graded = 0;
    // A wager that fails is reported and passed over; the run goes on.
    const auto fail = [&](qint32 wagerId, const QString &why) {
        failed.append(wagerId);
        m_gradingErrors.append(QStringLiteral("Wager ID %1: %2").arg(wagerId).arg(why));
        emit WagerResultProgress(QStringLiteral("Wager ID %1 could not be graded: %2").arg(wagerId).arg(why));
    };
    const auto deleted = [this](qint32 wagerId) {
        m_gradingProblems.append(QStringLiteral("Wager ID %1 was deleted while the wagers were graded.").arg(wagerId));
    };
    // A write that landed and dropped a paid amount: the amount moved to the player's debit/credit.
    const auto moved = [this](const GradedWrite &write) {
        if (!write.toDebitCredit)
            return;
        m_gradingProblems.append(PaidMoveMessage(write.run->wagerId, write.moveReason, *write.toDebitCredit));
    };
    // A wager that failed may have been deleted meanwhile: that is no failure of the run.
    const auto gone = [this](qint32 wagerId) {
        try {
            return Platform::Command(m_connection)
                       .ExecuteScalar(QStringLiteral("SELECT COUNT(*) FROM Wager WHERE WagerID = ?"),
                                      QVariantList{wagerId}, kUpdateResultsSource)
                       .toInt()
                == 0;
        } catch (const CorbaltError &) {
            return false;
        }
    };
    try {
        const QString text = Conv::Trim(sDateorWeek);
        const bool byWeek = text.left(4).toUpper() == QLatin1String("WEEK");
        QVariant dateOrWeek = text;
        if (!byWeek) {
            const QDate date = Conv::IsDate(text) ? Conv::DateValue(text) : QDate();
            if (!date.isValid())
                throw CorbaltError(kGradingFailed, kUpdateResultsSource,
                                   QStringLiteral("The game date \"%1\" is not a date.").arg(text));
            dateOrWeek = date;
        }
        // The run's writes stand on the caller's read, or on the book as the run begins reading.
        const WriteGuard::Mark mark = callerMark ? callerMark : WriteGuard::ReadMark(m_connection);
        const QString selection = byWeek ? kSelectByWeek : kSelectByDate;
        const QVariantList selectionParams{lSeasonID, lSeasonID, dateOrWeek};

        const ResultIds &ids = WagerResultIds();
        RequireResultIds(ids, kUpdateResultsSource);
        const PricingBook &book = Book();
        const GradingRules rules = RulesOf(book, m_connection);
        const QString login = ModifiedByLogin(m_connection);

        // The run's wagers are selected once. Selecting them again for every batch read the whole
        // day's picks each time, so the run grew with the square of the day's wagers. Their period
        // is not asked here: beside the picks it had the server scan every wager of the book for
        // each run, its estimate of the period's share being a guess.
        std::vector<qint32> keys;
        {
            RowReader rows;
            rows.Open(selection, m_connection, selectionParams);
            while (rows.Next())
                keys.push_back(NumberAt(rows, 0));
        }
        std::sort(keys.begin(), keys.end());
        keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
        // A batch's wagers are read by their keys; one of another period (or whose period was
        // changed since) is left for its own run, as its picks would be graded against the wrong
        // scores.
        const Platform::SqlDialect &dialect = m_connection.Dialect();
        const QString keySource = BatchKeys(dialect, keys, 0).Source();
        const QString wagerSql = QStringLiteral(
            "SELECT W.WagerID, W.PlayerID, W.CustomBetID, W.WagerResultID, W.WagerAmt, W.OrigWagerAmt, W.PayOut, "
            "W.TotalPayout, W.AmtPaid, W.ParlayCard, W.TeaserCard, W.AddDate, W.ExportStatus, W.Period, PL.ParlayVig, "
            "PL.ReverseVig FROM Wager W LEFT JOIN Player PL ON PL.PlayerID = W.PlayerID "
            "WHERE W.WagerID IN (SELECT V.column1 FROM ") + keySource
            + QStringLiteral(") ORDER BY W.WagerID");
        // The picks, then apart from them the games they name (a few for thousands of picks), each
        // game with its scores and its date's marked winner read once.
        const QString pickSql = QStringLiteral("SELECT ") + kGradingPickColumns
            + QStringLiteral("P.ScheduleID FROM Picks P WHERE P.WagerID IN (SELECT V.column1 FROM ") + keySource
            + QStringLiteral(") ORDER BY P.WagerID, P.PickID");
        const QString gameSql = QStringLiteral("SELECT ") + kGameColumns + QStringLiteral("FROM Schedule Sch ")
            + kGameJoins + QStringLiteral("WHERE Sch.ScheduleID IN (SELECT V.column1 FROM ") + keySource
            + QStringLiteral(")");
        const Platform::Command command(m_connection);

        // A season's bet style is read once and kept; a read that fails is the wager's failure
        // alone, so it runs under a savepoint of its own (PostgreSQL would spoil the batch).
        const auto seasonBetStyle = [this](qint32 seasonId) {
            if (seasonId < 1 || m_seasonBetStyles.contains(seasonId))
                return SeasonBetStyleOf(seasonId);
            BookWritePart read(m_connection, kUpdateResultsSource);
            const QString style = SeasonBetStyleOf(seasonId);
            read.Commit();
            return style;
        };

        // The batch's players are held before its wagers are read (the book's one order: players,
        // then wagers): a payment holds the player, then writes his wagers, and the run must not
        // hold a wager of his and wait for him. Where the server locks rows, every batch commits,
        // so that a transaction holds one batch's players, taken in key order in one statement.
        const bool holdsRows = dialect.LocksRowsForUpdate();
        const QString playerSelect = QStringLiteral(
            "SELECT PL.PlayerID FROM Player PL WHERE PL.PlayerID IN (SELECT W.PlayerID FROM Wager W "
            "WHERE W.WagerID IN (SELECT V.column1 FROM ") + keySource + QStringLiteral(")) ORDER BY PL.PlayerID");
        // Batches share a commit for as long as the back-end's dialect lets them.
        const qint64 commitAfterMs = holdsRows ? 0 : dialect.BatchCommitIntervalMs();
        std::optional<BookWrite> commit;
        QElapsedTimer uncommitted;
        Running running(m_updatingResults);
        // The progress text is made only for a listener: a large run would build one per wager.
        const bool reported = isSignalConnected(QMetaMethod::fromSignal(&CWagers::WagerResultProgress));
        // Where the transaction holds only the batch's players, the writes are guarded (see PackedWrites).
        const GradingContext context{ids, book, rules, WagerResultRows(), lSeasonID, &dialect, QStringLiteral("R"),
                                     holdsRows};

        // The batch's writes, one statement per table. A wager deleted (or, on the server, changed)
        // since it was read leaves its row unmatched, and a refused row fails the statement: either
        // way the batch is written
        // again wager by wager, so that the one at fault is named and the others land.
        const auto store = [&](GradedBatch &done) {
            for (const auto &[wagerId, why] : done.failures)
                fail(wagerId, why);
            m_gradingProblems += done.problems;
            graded += done.graded;
            const std::vector<GradedWrite> &writes = done.writes;
            const QDateTime &now = done.now;
            const QVariantList stamps{login, now, QStringLiteral("R"), now};
            bool written = writes.empty();
            if (!written) {
                try {
                    BookWritePart all(m_connection, kUpdateResultsSource);
                    written = WriteBatch(command, *done.packed, stamps.mid(0, 3), now);
                    if (written) {
                        // The batch's moves in one update of the players and one insert of the log.
                        QList<DebitCreditMove> moves;
                        for (const GradedWrite &write : writes)
                            if (write.toDebitCredit)
                                moves.append({write.run->playerId, write.run->wagerId, *write.toDebitCredit,
                                              PaidMove::Regraded});
                        AddToDebitCredit(moves, now, kUpdateResultsSource);
                        all.Commit();
                        for (const GradedWrite &write : writes)
                            moved(write);
                    }
                } catch (const std::exception &) {
                    written = false;
                }
            }
            if (!written) {
                for (const GradedWrite &write : writes) {
                    try {
                        {
                            BookWritePart one(m_connection, kUpdateResultsSource);
                            WriteOne(command, write, stamps);
                            if (write.toDebitCredit)
                                AddToDebitCredit(write.run->playerId, write.run->wagerId, *write.toDebitCredit,
                                                 PaidMove::Regraded, now, kUpdateResultsSource);
                            one.Commit();
                        }
                        moved(write);
                    } catch (const std::exception &e) {
                        const qint32 wagerId = write.run->wagerId;
                        bool gradedMeanwhile = false;
                        try {
                            gradedMeanwhile = HoldsGrade(m_connection, write);
                        } catch (const CorbaltError &) {
                        }
                        if (gradedMeanwhile)
                            continue;
                        --graded;
                        if (gone(wagerId))
                            deleted(wagerId);
                        else if (const auto *error = dynamic_cast<const CorbaltError *>(&e))
                            fail(wagerId, error->Description());
                        else
                            fail(wagerId, QString::fromUtf8(e.what()));
                    }
                }
            }
        };

        // Each batch is graded on the grading thread while the connection reads the next batch
        // and writes the one before: the run's time is then about its reads and writes. A batch
        // is read and written in one transaction, so the transaction ends only between batches.
        GradedBatch flight; // the batch being graded
        std::future<void> grading;
        // Whatever ends the run, the grading thread is done with the batches before they go.
        struct Joined
        {
            std::future<void> &work;
            ~Joined()
            {
                if (work.valid())
                    work.wait();
            }
        } joined{grading};
        // The batch in flight once graded, or none. It goes once written, before the next batch is
        // read: only the batch being read and the one being graded are held at once.
        const auto land = [&] {
            if (!grading.valid())
                return GradedBatch();
            grading.get();
            return std::move(flight);
        };
        for (size_t from = 0, count = 0; from < keys.size(); from += count) {
            if (commit && uncommitted.elapsed() >= commitAfterMs) {
                GradedBatch landed = land();
                store(landed);
                commit->Commit();
                commit.reset();
            }
            // Each batch at most twice the one being graded, so that its grading ends before the
            // connection has read and written beside it. Where every batch commits, none is graded
            // beside another's reads and writes, and each is whole.
            const size_t opening = commitAfterMs > 0 ? kOpeningBatchSize : kBatchSize;
            count = std::min(keys.size() - from,
                             grading.valid() ? std::min(size_t(kBatchSize), 2 * count) : opening);
            // The batch is read inside its transaction (on SQLite under the write lock), and each
            // write finds its row still as read, so a clerk's edit is never overwritten.
            if (!commit) {
                commit.emplace(m_connection, kUpdateResultsSource, mark);
                // The run grades from the scores and stands on their right, as the role holds it.
                WriteGuard::RequireRight(m_connection, kUpdateResultsSource, WriteGuard::kUpdateScoresRight);
                uncommitted.start();
            }
            GradedBatch next;
            next.now = modCorbalt::GetServerDate(m_connection);
            const QVariantList batchKeys = BatchKeys(dialect, keys, from, count).Parameters();
            QSet<qint32> heldPlayers;
            if (holdsRows) {
                RowReader players;
                players.Open(BookWrite::Holding(m_connection, kUpdateResultsSource, playerSelect), m_connection,
                             batchKeys);
                while (players.Next())
                    heldPlayers.insert(NumberAt(players, 0));
            }
            // One batch: its wagers, then every pick of them with games and scores, each in one read.
            std::vector<RunWager> &batch = next.wagers;
            batch.reserve(count);
            QSet<qint32> otherPeriod;
            {
                RowReader rows;
                rows.Open(wagerSql, m_connection, batchKeys);
                const int cPeriod = rows.IndexOf(QStringLiteral("Period"));
                const int cWager = rows.IndexOf(QStringLiteral("WagerID"));
                const int cParlayVig = rows.IndexOf(QStringLiteral("ParlayVig"));
                const int cReverseVig = rows.IndexOf(QStringLiteral("ReverseVig"));
                const int cAddDate = rows.IndexOf(QStringLiteral("AddDate"));
                const int cExportStatus = rows.IndexOf(QStringLiteral("ExportStatus"));
                int cStored[kStoredColumns];
                for (int i = 0; i < kStoredColumns; ++i)
                    cStored[i] = rows.IndexOf(QString::fromLatin1(kStoredWagerColumns[i]));
                // What the connection needs of a wager (its keys, its cards) is read here; the
                // rest is copied and made on the grading thread.
                QList<int> copied;
                for (const int i : kCopiedStored)
                    copied.append(cStored[i]);
                copied << cParlayVig << cReverseVig << cAddDate << cExportStatus;
                next.wagerRows = Platform::CopiedRows(rows, std::move(copied));
                next.wagerRows.Reserve(qsizetype(count));
                while (rows.Next()) {
                    if ((rows.IsNull(cPeriod) ? 0 : NumberAt(rows, cPeriod)) != iPeriod) {
                        otherPeriod.insert(NumberAt(rows, cWager));
                        continue;
                    }
                    RunWager &w = batch.emplace_back();
                    for (const int i : {stored::PlayerID, stored::CustomBetID, stored::ParlayCard, stored::TeaserCard})
                        w.stored[i] = KeyAt(rows, cStored[i]);
                    w.wagerId = NumberAt(rows, cWager);
                    w.playerId = Number(w.stored[stored::PlayerID]);
                    w.customBetId = Number(w.stored[stored::CustomBetID]);
                    w.parlayCard = IsOn(w.stored[stored::ParlayCard]);
                    w.teaserCard = IsOn(w.stored[stored::TeaserCard]);
                    // Moved to a player the batch does not hold since the hold found its players.
                    if (holdsRows && w.playerId != 0 && !heldPlayers.contains(w.playerId)) {
                        fail(w.wagerId, kChangedMeanwhile);
                        batch.pop_back();
                        continue;
                    }
                    next.wagerRows.Copy(rows);
                }
            }
            // A key the read did not find was deleted since the run selected it (or its period
            // was changed: it is left for its own run).
            for (size_t i = from, at = 0; i < from + count; ++i) {
                while (at < batch.size() && batch[at].wagerId < keys[i])
                    ++at;
                if ((at == batch.size() || batch[at].wagerId != keys[i]) && !otherPeriod.contains(keys[i])
                    && gone(keys[i]))
                    deleted(keys[i]);
            }
            if (!batch.empty()) {
                // The picks are copied as read and made on the grading thread: here each costs
                // only its copy. Their games are read here, once each.
                std::vector<qint32> gameKeys;
                RowReader rows;
                rows.Open(pickSql, m_connection, batchKeys);
                const Columns c(rows, col::PickID, col::GameID);
                const int cSchedule = rows.IndexOf(QStringLiteral("ScheduleID"));
                QList<int> fields(rows.FieldCount());
                std::iota(fields.begin(), fields.end(), 0);
                // Most wagers have a few picks: room for them at once, not grown pick by pick.
                next.pickRows = Platform::CopiedRows(rows, std::move(fields));
                next.pickRows.Reserve(qsizetype(batch.size()) * kPicksReserved);
                next.pickColumns = c;
                next.scheduleColumn = cSchedule;
                // Both reads are in WagerID order: a pick's wager is the current one or a later one.
                size_t at = 0;
                while (rows.Next()) {
                    const qint32 wagerId = NumberAt(rows, c[col::WagerID]);
                    while (at < batch.size() && batch[at].wagerId < wagerId)
                        ++at;
                    if (at == batch.size() || batch[at].wagerId != wagerId)
                        continue;
                    RunWager &w = batch[at];
                    if (w.pickCount++ == 0)
                        w.firstPick = size_t(next.pickRows.Rows());
                    next.pickRows.Copy(rows);
                    if (const auto schedule = ScheduleAt(rows, cSchedule))
                        gameKeys.push_back(*schedule);
                }
                std::sort(gameKeys.begin(), gameKeys.end());
                gameKeys.erase(std::unique(gameKeys.begin(), gameKeys.end()), gameKeys.end());
                if (!gameKeys.empty()) {
                    RowReader gameRows;
                    QVariantList params{int(iPeriod)};
                    params += BatchKeys(dialect, gameKeys, 0, gameKeys.size()).Parameters();
                    gameRows.Open(gameSql, m_connection, params);
                    const Columns g(gameRows, col::GameID, kColumnCount);
                    while (gameRows.Next())
                        next.pickGames.insert(Number(gameRows.Value(g[col::GameID])), GameOf(gameRows, g, iPeriod));
                }
            }

            // What grading asks of the book is asked here, in the wagers' order, before the batch
            // leaves the connection: a season's bet style is read once and kept; a read that fails
            // is the wager's failure alone.
            for (RunWager &run : batch) {
                if (reported)
                    emit WagerResultProgress(QStringLiteral("Determining result for Wager ID:")
                                             + QString::number(run.wagerId));
                if (run.customBetId == 0)
                    continue;
                try {
                    run.seasonBetStyle = seasonBetStyle(run.parlayCard ? -99 : run.teaserCard ? -96 : lSeasonID);
                } catch (const CorbaltError &e) {
                    run.styleFailure = e.Description();
                } catch (const std::exception &e) {
                    run.styleFailure = QString::fromUtf8(e.what());
                }
            }
            GradedBatch previous = land();
            flight = std::move(next);
            grading = OnGradingThread([&flight, &context] { GradeBatch(flight, context); });
            store(previous);
            LetGo(std::move(previous));
        }
        if (commit) {
            GradedBatch landed = land();
            store(landed);
            commit->Commit();
            commit.reset();
        }
    } catch (const CorbaltError &e) {
        // The guard's refusal is told as it is.
        if (e.Number() == WriteGuard::kWriteRefused)
            throw e.withSource(kUpdateResultsSource);
        throw CorbaltError(kGradingFailed, kUpdateResultsSource, e.Description());
    } catch (const std::exception &e) {
        throw CorbaltError(kGradingFailed, kUpdateResultsSource, QString::fromUtf8(e.what()));
    }

    if (!failed.isEmpty()) {
        QStringList list;
        for (qint32 id : failed)
            list << QString::number(id);
        const QString description = QStringLiteral("%1 of %2 wagers could not be graded and were left as they were "
                                                   "(WagerID %3).")
                                        .arg(failed.size())
                                        .arg(graded + failed.size())
                                        .arg(list.join(QStringLiteral(", ")));
        m_gradingErrors.append(description);
        throw CorbaltError(kGradingFailed, kUpdateResultsSource, description);
    }
    return graded > 0;
}

} // namespace Corbalt
