/*
 * Grades a single wager against its games' scores and sets the results on the wager's and picks'
 * fields, without saving them. ReadForGrading may fetch the rules and games beforehand; GradeWager
 * uses what it finds there and reads the rest itself. The pricing book, rules and season bet
 * styles can also pass from one CWagers to another through a KeptSetup, while games are not passed
 * on, as their scores may change. Beside these stand the round robin payout of one wager and the
 * date of its earliest game.
 */
#include "business/settlement/Grading.h"
#include "business/settlement/GradingRows.h"
#include "business/wagerbook/CWager.h"
#include "business/wagerbook/CWagers.h"
#include "business/wagerbook/KeptSetup.h"

#include "common/Conversion.h"
#include "common/CorbaltError.h"
#include "common/Variant.h"
#include "platform/recordset/Command.h"
#include "platform/recordset/RowReader.h"

#include <QHash>

#include <exception>
#include <memory>
#include <optional>

// Grading one wager in memory, as the wager entry grades the wager on the screen; the grading run
// over a date's or a week's wagers is CWagers_Grading.cpp.
namespace Corbalt {

using namespace Settlement;
using namespace Settlement::GradingRows;

// Filled by ReadForGrading, or with rules alone by TakeKeptSetup. The period is part of a game's
// key because the same game is read with different scores for each period.
struct CWagers::GradingReads
{
    std::optional<GradingRules> rules;
    QHash<QPair<qint16, qint32>, PickGame> games; // by period and game
};

namespace {

// The games of the keys for a period in one read, by key.
QHash<qint32, PickGame> readGames(const Platform::Connection &connection, const QList<qint32> &scheduleIds,
                                  qint16 iPeriod)
{
    QHash<qint32, PickGame> read;
    // Without keys the statement would end in "IN ()", which PostgreSQL refuses.
    if (scheduleIds.isEmpty())
        return read;
    QStringList marks;
    // The period is bound first, as its placeholder stands ahead of the key list. Keys 7 and 9
    // give "IN (?, ?)" with the values period, 7, 9.
    QVariantList params{int(iPeriod)};
    for (qint32 id : scheduleIds) {
        marks << QStringLiteral("?");
        params << id;
    }
    RowReader rows;
    rows.Open(QStringLiteral("SELECT ") + kGameColumns + QStringLiteral("FROM Schedule Sch ") + kGameJoins
                  + QStringLiteral("WHERE Sch.ScheduleID IN (") + marks.join(QStringLiteral(", ")) + QStringLiteral(")"),
              connection, params);
    const Columns columns(rows, col::GameID, kColumnCount);
    while (rows.Next()) {
        const PickGame game = GameOf(rows, columns, iPeriod);
        read.insert(Number(rows.Value(columns[col::GameID])), game);
    }
    return read;
}

// Keys in the order first met, each once; a pick without a game has no positive key and is left
// out. Picks on 12, 0, 12 and 7 give 12, 7.
QList<qint32> gamesOf(CPicks &picks)
{
    QList<qint32> distinct;
    for (const auto &pick : picks) {
        const qint32 id = Conv::CLng(pick->Number(QStringLiteral("ScheduleID")));
        if (id > 0 && !distinct.contains(id))
            distinct.append(id);
    }
    return distinct;
}

} // namespace

// The rules are read once and then kept. With games false only they are made ready, and GradeWager
// reads the games itself.
void CWagers::ReadForGrading(CWager &oWager, qint16 iPeriod, bool games)
{
    PricingScope scope(*this);
    if (!m_gradingReads)
        m_gradingReads = std::make_shared<GradingReads>();
    GradingReads &reads = *m_gradingReads;
    if (!reads.rules)
        reads.rules = RulesOf(Book(), m_connection);
    if (!games)
        return;
    // A result kept from an earlier read may have changed since: every game is read again.
    const QList<qint32> ids = gamesOf(oWager.Picks());
    // Removed before the read, not just overwritten by it: a game that is gone from Schedule
    // returns no row, and its old scores would otherwise stay. If the read throws, GradeWager
    // finds the keys missing and reads them again.
    for (qint32 id : ids)
        reads.games.remove({iPeriod, id});
    const QHash<qint32, PickGame> read = readGames(m_connection, ids, iPeriod);
    for (auto it = read.cbegin(); it != read.cend(); ++it)
        reads.games.insert({iPeriod, it.key()}, it.value());
}

// Each part may be absent on its own, as a CWagers may have loaded its book without ever needing
// the rules.
struct KeptSetup::Pricing
{
    std::optional<PricingBook> book;
    std::optional<GradingRules> rules;
};

void CWagers::TakeKeptSetup(const KeptSetup &kept)
{
    // Kept styles replace those already held for the same season, whereas the book and rules below
    // only fill what is still empty.
    for (auto it = kept.seasonBetStyles.cbegin(); it != kept.seasonBetStyles.cend(); ++it)
        m_seasonBetStyles.insert(it.key(), it.value());
    if (!kept.pricing)
        return;
    if (kept.pricing->book && !m_pricingBook)
        m_pricingBook = kept.pricing->book;
    if (kept.pricing->rules) {
        if (!m_gradingReads)
            m_gradingReads = std::make_shared<GradingReads>();
        if (!m_gradingReads->rules)
            m_gradingReads->rules = kept.pricing->rules;
    }
}

// What this object has not loaded leaves the kept value as it was. An existing Pricing is filled
// in place, so whoever shares that pointer sees the change.
void CWagers::GiveKeptSetup(KeptSetup &kept) const
{
    for (auto it = m_seasonBetStyles.cbegin(); it != m_seasonBetStyles.cend(); ++it)
        kept.seasonBetStyles.insert(it.key(), it.value());
    if (!kept.pricing)
        kept.pricing = std::make_shared<KeptSetup::Pricing>();
    if (m_pricingBook)
        kept.pricing->book = m_pricingBook;
    if (m_gradingReads && m_gradingReads->rules)
        kept.pricing->rules = m_gradingReads->rules;
}

// Works in two stages: everything is read and graded on copies (wager, games), then the results
// are set on the fields. Keep anything that may fail, such as a read, in the first stage.
void CWagers::GradeWager(CWager &oWager, qint16 iPeriod)
{
    PricingScope scope(*this);
    try {
        const ResultIds &ids = WagerResultIds();
        RequireResultIds(ids, kGradeWagerSource);
        const PricingBook &book = Book();
        // What was read ahead for this wager (ReadForGrading), else read now.
        GradingReads *ahead = m_gradingReads.get();
        const GradingRules rules = ahead && ahead->rules ? *ahead->rules : RulesOf(book, m_connection);

        const qint32 customBetId = Conv::CLng(Conv::Val(Variant::TrimmedText(
            oWager.Fields().Item(QStringLiteral("CustomBetID")) ? oWager.Fields().Item(QStringLiteral("CustomBetID"))->Value()
                                                                : QVariant())));
        // Without a custom bet there is no bet type to grade by nor odds to price with.
        if (customBetId == 0)
            throw CorbaltError(kGradingFailed, kGradeWagerSource, CWager::BetTypeRequired());
        if (oWager.CustomBetID() != customBetId)
            oWager.SetCustomBetID(customBetId);

        CPicks &picks = oWager.Picks();
        PricingWager wager = PricingWagerOf(oWager, picks.SeasonID());
        const CustomBetRow *own = book.FindCustomBet(customBetId);
        // A custom bet that the book does not know leaves the bet type empty rather than failing
        // here.
        wager.betType = own ? Conv::Trim(own->betType) : QString();

        // The games of the picks in one read.
        QList<PickGame> games;
        QList<qint32> scheduleIds;
        // Makes one entry per pick, in pick order, with scheduleIds running parallel. A pick whose
        // game is not found keeps this entry, which holds only its own selections.
        for (const auto &pick : picks) {
            PickGame game;
            game.moneyLineTeamId = Conv::CLng(pick->Number(QStringLiteral("MoneyLineTeamID")));
            game.lineTeamId = Conv::CLng(pick->Number(QStringLiteral("LineTeamID")));
            game.overUnderId = Conv::CLng(pick->Number(QStringLiteral("OverUnderID")));
            games.append(game);
            const qint32 scheduleId = Conv::CLng(pick->Number(QStringLiteral("ScheduleID")));
            scheduleIds.append(scheduleId);
        }
        QHash<qint32, PickGame> read;
        QList<qint32> missing;
        for (qint32 id : gamesOf(picks)) {
            // A game read ahead counts only for the same period and is used as kept; a fresh score
            // comes in through ReadForGrading.
            if (ahead) {
                const auto found = ahead->games.constFind({iPeriod, id});
                if (found != ahead->games.cend()) {
                    read.insert(id, *found);
                    continue;
                }
            }
            missing.append(id);
        }
        read.insert(readGames(m_connection, missing, iPeriod));
        for (qsizetype i = 0; i < games.size(); ++i) {
            const auto found = read.constFind(scheduleIds[i]);
            if (found == read.constEnd())
                continue;
            // The read row belongs to the game, not to the pick, so the pick's own selections are
            // put back over it. Two picks on game 12 with line teams 3 and 5 share its scores, yet
            // each keeps its own team.
            PickGame game = *found;
            game.moneyLineTeamId = games[i].moneyLineTeamId;
            game.lineTeamId = games[i].lineTeamId;
            game.overUnderId = games[i].overUnderId;
            games[i] = game;
        }

        const WagerGrade grade = Settlement::GradeWager(wager, games, book, rules);

        // Written only now, so a failure above leaves the wager as it was.
        qsizetype i = 0;
        // Relies on wager.picks having the same order and length as the wager's picks: graded
        // parts are matched by position, not by key.
        for (const auto &pick : picks) {
            const PricedPick &graded = wager.picks[i++];
            CFields &fields = pick->Fields();
            const auto write = [&fields, &ids](const char *name, ResultKind kind) {
                if (CField *field = fields.Item(QString::fromLatin1(name)))
                    field->SetValue(StoredResult(kind, ids));
            };
            // A future pick has its single part in the spread's place, so its money-line and
            // over/under results are left alone, as GradeOne also does for a run.
            if (!wager.futurePicks)
                write("MoneyLineResultID", graded.moneyLine.result);
            write("LineResultID", graded.spread.result);
            if (!wager.futurePicks)
                write("OUResultID", graded.total.result);
        }
        const qint16 resultId = ids.IdOf(grade.result);
        if (CField *field = oWager.Fields().Item(QStringLiteral("WagerResultID")))
            field->SetValue(int(resultId));
        oWager.SetResult(Variant::Text(Settlement::GetWagerResultName(resultId, WagerResultRows())));
    } catch (const CorbaltError &e) {
        // Callers see one error number and source whatever failed; only the description survives.
        // CorbaltError is itself a std::exception, so it must be caught first.
        throw CorbaltError(kGradingFailed, kGradeWagerSource, e.Description());
    } catch (const std::exception &e) {
        throw CorbaltError(kGradingFailed, kGradeWagerSource, QString::fromUtf8(e.what()));
    }
}

Currency CWagers::ComputeRoundRobinPayout(CWager &oWager, qint32 lSeasonID)
{
    PricingScope scope(*this);
    try {
        PricingWager wager = PricingWagerOf(oWager, lSeasonID);
        return Settlement::ComputeRoundRobinPayout(wager, Book());
    } catch (const CorbaltError &e) {
        // An error that already carries this number and source passes through unchanged; others
        // are given them, with their description kept.
        if (e.Number() == kPayoutFailed && e.Source() == kRoundRobinSource)
            throw;
        throw CorbaltError(kPayoutFailed, kRoundRobinSource, e.Description());
    } catch (const std::exception &e) {
        throw CorbaltError(kPayoutFailed, kRoundRobinSource, QString::fromUtf8(e.what()));
    }
}

// Gives the earliest date among the wager's games. The text is empty for a key below 1, for a
// wager without a dated game and for a failed read, so a caller cannot tell these apart.
QString CWagers::GetCardGameDate(qint32 lWagerID)
{
    if (lWagerID <= 0)
        return QString();
    try {
        const QVariant date = Platform::Command(m_connection)
                                  .ExecuteScalar(QStringLiteral("SELECT Sch.GameDate FROM Picks P INNER JOIN Schedule Sch "
                                                                "ON Sch.ScheduleID = P.ScheduleID WHERE P.WagerID = ? "
                                                                "AND Sch.GameDate IS NOT NULL ORDER BY Sch.GameDate LIMIT 1"),
                                                 QVariantList{lWagerID});
        if (!date.isValid() || date.isNull())
            return QString();
        return Conv::DateValue(date).toString(QStringLiteral("MM/dd/yyyy"));
    } catch (const std::exception &) {
        return QString();
    }
}

} // namespace Corbalt
