#pragma once

// The reads the grading of one wager and the grading run share: a pick's game as it is graded,
// the stored form of a result, the book's grading rules. Internal to business/settlement.

#include "business/datacore/CCorbalt.h"
#include "business/datacore/modCorbalt.h"
#include "business/settlement/Grading.h"
#include "common/Conversion.h"
#include "common/CorbaltError.h"
#include "common/Variant.h"
#include "platform/recordset/Connection.h"
#include "platform/recordset/RowReader.h"

#include <QString>
#include <QVariant>

#include <cstdint>
#include <optional>
#include <utility>

namespace Corbalt::Settlement::GradingRows {

using Platform::RowReader;

// What a pick is graded against: its game, the period's score (the period is the first
// placeholder), the season's ties and the marked winner of a futures date.
inline const QString kGameColumns = QStringLiteral(
    "Sch.ScheduleID AS GameID, Sch.AwayTeamID, Sch.HomeTeamID, Sch.AwayScore, Sch.HomeScore, Sch.Postponed, "
    "Sch.NotRegGame, Se.Ties, PS.AwayScore AS PeriodAwayScore, PS.HomeScore AS PeriodHomeScore, "
    "PS.Postponed AS PeriodPostponed, "
    "(SELECT X.AwayTeamID FROM Schedule X WHERE X.SeasonID = Sch.SeasonID AND X.GameDate = Sch.GameDate "
    "AND X.PropWinner = 1 ORDER BY X.ScheduleID LIMIT 1) AS FutureWinner ");
inline const QString kGameJoins = QStringLiteral(
    "LEFT JOIN Season Se ON Se.SeasonID = Sch.SeasonID "
    "LEFT JOIN PeriodScore PS ON PS.ScheduleID = Sch.ScheduleID AND PS.Period = ? ");

// A key or a score as the database returns it: a whole number needs no trip through its text,
// which is most of a large run's reading time.
inline std::optional<qint64> WholeNumber(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UInt:
        return value.isNull() ? std::nullopt : std::optional<qint64>(value.toLongLong());
    default:
        return std::nullopt;
    }
}

inline bool IsOn(const QVariant &value)
{
    if (value.typeId() == QMetaType::Bool)
        return value.toBool();
    if (const auto whole = WholeNumber(value))
        return *whole != 0;
    return Conv::Val(Variant::TrimmedText(value)) != 0;
}

inline qint32 Number(const QVariant &value)
{
    if (const auto whole = WholeNumber(value); whole && *whole >= INT32_MIN && *whole <= INT32_MAX)
        return static_cast<qint32>(*whole);
    // Null reads 0, as its empty text would.
    if (value.isNull())
        return 0;
    return Conv::CLng(Conv::Val(Variant::TrimmedText(value)));
}

inline std::optional<qint64> Score(const QVariant &value)
{
    if (const auto whole = WholeNumber(value))
        return whole;
    const QString text = Variant::TrimmedText(value);
    if (text.isEmpty())
        return std::nullopt;
    return static_cast<qint64>(Conv::Val(text));
}

// A stored result field as it is written: Null for a part not picked, 0 for no result.
inline QVariant StoredResult(ResultKind kind, const ResultIds &ids)
{
    if (kind == ResultKind::Ungraded)
        return Variant::Null();
    return int(ids.IdOf(kind));
}

// The columns of the pick and game reads, looked up once per read.
namespace col {
enum Col {
    PickID, WagerID, MoneyLineTeamID, MoneyLine, MoneyLineTie, MoneyLineResultID,
    MoneyLineOrder, LineTeamID, Line, LineVigAmt, LineBuyPoints, LineBuyPointsPrice,
    LineResultID, LineOrder, OverUnderID, OUAmt, OUVigAmt, OUBuyPoints,
    OUBuyPointsPrice, OUResultID, OUOrder, GameID, AwayTeamID, HomeTeamID,
    AwayScore, HomeScore, Postponed, NotRegGame, Ties, PeriodAwayScore,
    PeriodHomeScore, PeriodPostponed, FutureWinner,
    kColumnCount
};
} // namespace col
using col::Col;
using col::kColumnCount;
inline constexpr const char *kColumnNames[kColumnCount] = {
    "PickID", "WagerID", "MoneyLineTeamID", "MoneyLine", "MoneyLineTie", "MoneyLineResultID",
    "MoneyLineOrder", "LineTeamID", "Line", "LineVigAmt", "LineBuyPoints", "LineBuyPointsPrice",
    "LineResultID", "LineOrder", "OverUnderID", "OUAmt", "OUVigAmt", "OUBuyPoints",
    "OUBuyPointsPrice", "OUResultID", "OUOrder", "GameID", "AwayTeamID", "HomeTeamID",
    "AwayScore", "HomeScore", "Postponed", "NotRegGame", "Ties", "PeriodAwayScore",
    "PeriodHomeScore", "PeriodPostponed", "FutureWinner"};

struct Columns
{
    // The columns first..end-1 of the list: a pick read's or a game read's.
    Columns(const RowReader &r, Col first, int end)
    {
        for (int i = first; i < end; ++i) {
            index[i] = r.IndexOf(QString::fromLatin1(kColumnNames[i]));
            if (index[i] < 0)
                throw CorbaltError(kGradingFailed, kUpdateResultsSource,
                                   QStringLiteral("The column %1 is missing from the read.")
                                       .arg(QString::fromLatin1(kColumnNames[i])));
        }
    }
    int operator[](Col column) const { return index[column]; }
    int index[kColumnCount] = {};
};

// The game columns of a row as what its picks are graded against.
inline PickGame GameOf(const RowReader &r, const Columns &c, qint16 period)
{
    PickGame game;
    game.found = !Variant::TrimmedText(r.Value(c[col::GameID])).isEmpty();
    game.score.awayTeamId = Number(r.Value(c[col::AwayTeamID]));
    game.score.homeTeamId = Number(r.Value(c[col::HomeTeamID]));
    if (period > 0) {
        game.score.awayScore = Score(r.Value(c[col::PeriodAwayScore]));
        game.score.homeScore = Score(r.Value(c[col::PeriodHomeScore]));
        game.score.postponed = IsOn(r.Value(c[col::PeriodPostponed]));
    } else {
        game.score.awayScore = Score(r.Value(c[col::AwayScore]));
        game.score.homeScore = Score(r.Value(c[col::HomeScore]));
        game.score.postponed = IsOn(r.Value(c[col::Postponed]));
        game.score.notRegGame = IsOn(r.Value(c[col::NotRegGame]));
    }
    game.seasonAllowsTies = IsOn(r.Value(c[col::Ties]));
    const QString winner = Variant::TrimmedText(r.Value(c[col::FutureWinner]));
    if (!winner.isEmpty())
        game.futureWinner = Number(winner);
    return game;
}

inline GradingRules RulesOf(const PricingBook &book, const Platform::Connection &connection)
{
    GradingRules rules;
    rules.parlayTiesLose = book.parlayTiesLose;
    rules.teaserTiesPush = book.teaserTiesPush;
    rules.noActionTeaser = book.noActionTeaser;
    // Both keys from one read of the list: the first row of each name in the list's order, as a
    // read of that name alone gives it.
    CCorbalt lookups;
    lookups.SetActiveConnection(connection);
    Platform::Recordset rows = lookups.GetData(GetDataType::OverUnder);
    bool overFound = false, underFound = false;
    for (; rows.IsOpen() && !rows.IsEOF() && !(overFound && underFound); rows.MoveNext()) {
        const QString name = Variant::Text(rows.Value(QStringLiteral("OverUnder"))).toLower();
        if (!overFound && name == QLatin1String("over")) {
            rules.overId = Number(rows.Value(QStringLiteral("OverUnderID")));
            overFound = true;
        } else if (!underFound && name == QLatin1String("under")) {
            rules.underId = Number(rows.Value(QStringLiteral("OverUnderID")));
            underFound = true;
        }
    }
    return rules;
}

inline void RequireResultIds(const ResultIds &ids, const QString &source)
{
    if (ids.won == 0 || ids.lost == 0 || ids.noAction == 0 || ids.pending == 0)
        throw CorbaltError(kGradingFailed, source,
                           QStringLiteral("The result kinds Pending, Player Won, Player Lost and No Action are not all "
                                          "in the book's results."));
}

} // namespace Corbalt::Settlement::GradingRows
