#pragma once

#include "business/datacore/CDataObject.h"
#include "business/datacore/WriteGuard.h"
#include "business/games/CPeriodScore.h"
#include "business/games/SavedFields.h"
#include "common/CorbaltError.h"
#include "common/KeyedCollection.h"

#include <functional>
#include <memory>
#include <optional>

namespace Corbalt {

// The scores of one game for one half (table PeriodScore), one item keyed by the period ("1").
class CPeriodScores : public CCollectionEvents
{
    Q_OBJECT
public:
    // A save refused because a score it would write was changed on another computer after this
    // collection read it; the description names the game, the half, the score stored now and the
    // one read. Nothing was written.
    static constexpr std::uint32_t kScoreMoved = ObjectError(2011);

    explicit CPeriodScores(QObject *parent = nullptr);

    Platform::Recordset &rstData() { return m_rstData; }
    void SetrstData(const Platform::Recordset &rst) { m_rstData = rst; }
    const Platform::Connection &ActiveConnection() const { return m_connection; }
    void SetActiveConnection(const Platform::Connection &connection)
    {
        m_connection = connection;
        m_readMark.reset();
    }
    int Count() const { return static_cast<int>(m_items.Count()); }
    const QStringList &Errors() const { return m_errors; }
    void SetErrors(const QStringList &errors) { m_errors = errors; }
    qint32 ScheduleID() const { return m_scheduleID; }
    // Also writes the game into every item already held.
    void SetScheduleID(qint32 lScheduleID);
    qint32 SeasonID() const { return m_seasonID; }
    void SetSeasonID(qint32 lSeasonID) { m_seasonID = lSeasonID; }
    qint16 Period() const { return m_period; }
    void SetPeriod(qint16 iPeriod) { m_period = iPeriod; }
    const QString &BetStyle() const { return m_betStyle; }
    void SetBetStyle(const QString &sBetStyle) { m_betStyle = sBetStyle.trimmed(); }

    // The game's row for the period (an item without a stored row when there is none yet), with
    // the book's restore mark the saves compare. False without a query for period 0 or game 0.
    // Raises "Get Period Scores" on failure.
    bool GetPeriodScores(bool bNoCollection);
    // The same item from rows read for many games at once (the columns GetPeriodScores reads,
    // ordered by ScheduleID) under the mark taken before them: the rows of this game from the
    // current one on. The cursor is left after them.
    void LoadFrom(Platform::Recordset &rows, const WriteGuard::Mark &readMark);
    // The statement of those rows: the period's score of every game that the joins and the
    // condition on the schedule alias "S" select. Its parameters: the period twice, then the
    // condition's.
    static QString ManyGamesSql(const QString &joins, const QString &condition);
    // Validates every item, then writes what Write writes in one transaction and reads the
    // written ones again, so a second save updates the rows the first one inserted. Raises "Save
    // Period Scores" on failure, with nothing written; kScoreMoved when a score moved.
    bool Save();
    // Inside the caller's write: writes the fields a user changed since the read, and only those
    // (a half nobody typed into gets no row). A score whose stored value moved since the read, to
    // another than the one this writes, is not written: a "<caption> is now <stored> (this screen
    // read <read>)" line joins moved, and the caller writes nothing. The number of rows written.
    int Write(QStringList &moved);
    // The rows again after a write, under their stored keys; rstData stays as it was.
    void ReadAgain();
    // What the clerk calls a column of a period's score in a refusal ("1st half away score").
    static QString Caption(const QString &column, qint16 period);
    // The refusal's lines of a period's row: what moved of its result (SavedFields::MovedByUnit),
    // "<caption> is now <stored> (this screen read <read>)".
    static QStringList MovedText(const std::vector<SavedFields::Compared> &row, qint16 period);
    // A game's period result as a write read it from the book: its row's key and its away score,
    // home score and postponed mark as stored.
    struct StoredResult
    {
        QVariant periodScoreID;
        QVariant awayScore, homeScore, postponed;
    };
    // What moved of a period's row, given its stored values by column (empty: nothing moved).
    using MovedOf = std::function<QStringList(const std::function<QVariant(const QString &)> &storedOf)>;
    // Inside the caller's BookWrite: writes a game's period result (away score, home score,
    // postponed) over the row as it was read, so that what another computer stored since is never
    // overwritten: an update whose condition carries what was read, or, where no row was read, an
    // insert in a savepoint that the one row per game and period refuses when another computer's
    // came first. Empty when written; otherwise the refusal's lines, naming what is stored now
    // (movedOf of the row as read again), or `changed` where that names nothing.
    static QStringList WriteResult(const Platform::Connection &connection, const QString &source, qint32 scheduleID,
                                   qint16 period, const QVariantList &result, const std::optional<StoredResult> &read,
                                   const MovedOf &movedOf, const QString &changed);
    // The value a save writes for a score or mark field: scores as whole numbers, a blank score
    // Null, a blank mark 0.
    static QVariant WrittenValue(const CField &field);
    // Any item field but the key differs from what was read, numbers compared by value.
    bool DataChanged();
    bool ValidatePeriodScores();
    bool Clear();

    // By the period as text or by 1-based position; nullptr when there is none.
    CPeriodScore *Item(const QVariant &vIndex);
    auto begin() { return m_items.begin(); }
    auto end() { return m_items.end(); }

private:
    void LoadPeriodScore(const Platform::Recordset &rst, qint32 key);

    Platform::Connection m_connection;
    // The book's restore mark when the items were read (WriteGuard).
    WriteGuard::HeldMark m_readMark;
    Platform::Recordset m_rstData;
    QStringList m_errors;
    KeyedCollection<std::shared_ptr<CPeriodScore>> m_items;
    qint32 m_scheduleID = 0;
    qint32 m_seasonID = 0;
    qint16 m_period = 0;
    QString m_betStyle;
};

} // namespace Corbalt
