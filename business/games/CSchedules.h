#pragma once

#include "business/datacore/CDataObject.h"
#include "business/datacore/WagerRemover.h"
#include "business/datacore/WriteGuard.h"
#include "business/games/CSchedule.h"
#include "business/games/SavedFields.h"
#include "common/KeyedCollection.h"
#include "platform/recordset/Connection.h"
#include "platform/recordset/Recordset.h"

#include <QDate>
#include <QHash>
#include <QStringList>

#include <memory>
#include <vector>

namespace Corbalt {

// The games of the book (table Schedule): reading, adding, validating, saving and deleting the
// games of a season, and the calendar and status questions about them. Items are keyed by the
// game key as text; a game not stored yet has a negative key (-99, -100, ...).
class CSchedules : public CCollectionEvents
{
    Q_OBJECT
public:
    // A save (or a copy of first-half scores) refused because a field it would write was changed
    // on another computer after this collection read it; the description names each game, the
    // period, the value stored now and the one read. Nothing was written.
    static constexpr std::uint32_t kScoreMoved = CPeriodScores::kScoreMoved;

    explicit CSchedules(QObject *parent = nullptr);

    const Platform::Connection &ActiveConnection() const { return m_connection; }
    void SetActiveConnection(const Platform::Connection &connection)
    {
        m_connection = connection;
        m_readMark.reset();
    }
    // The book's restore mark as GetSchedules or GetScheduleForDate last read the games (WriteGuard).
    const WriteGuard::Mark &ReadMark() const { return m_readMark; }
    // The wager book, through which a delete takes the wagers on its games (not owned). Without
    // one, a delete that would take a wager is refused.
    void SetWagerRemover(WagerRemover *remover) { m_wagerRemover = remover; }
    Platform::Recordset &rstData() { return m_rstData; }
    void SetrstData(const Platform::Recordset &rst) { m_rstData = rst; }
    const QStringList &Errors() const { return m_errors; }
    void SetErrors(const QStringList &errors) { m_errors = errors; }
    int Count() const { return static_cast<int>(m_items.Count()); }

    // Validates every held game and writes the new and changed ones (with iPeriod above 0 the
    // period scores of every game instead, CPeriodScores::Write) in one transaction, then reads the
    // written games again under their keys. Of a stored game only the fields changed since the
    // read are written; when one of them moved on another computer since (to another value than
    // the one written), or the game is gone, nothing is written and kScoreMoved is raised. Raises
    // "Save Schedule" on a database failure, nothing written.
    bool Save(bool bScoresOnly, qint16 iPeriod);
    // A new game of the season with every column of Schedule, under a negative key.
    bool AddNew(qint32 lSeasonID);
    bool Clear();
    // One game by key (every column, savable), or the display rows of a whole season.
    bool GetSchedules(qint32 lSeasonID, qint32 lScheduleID, bool bNoCollection, qint16 iPeriod);
    // The games of a date ("12/14/2026") or a week ("Week 3") of a season; with iPeriod above 0
    // each game with its period scores.
    bool GetScheduleForDate(qint32 lSeasonID, const QString &sDateWeek, bool bNoCollection, qint16 iPeriod,
                            bool bSortByRot, bool bInclude1HGames);
    bool ValidateSchedules(bool bScoresOnly);
    bool DataChanged();
    // Deletes the game with the wagers that have a pick on it (through the wager book, which
    // leaves every balance as it stands), its lines and their history and its period scores, in one
    // write of the book under the mark of the last read.
    bool Delete(qint32 lScheduleID);
    // Deletes every game of the season on the date the same way, all in one write.
    bool DeleteGames(qint32 lSeasonID, const QString &sGameDate);
    // The delete questions, led by what goes of the wagers on the game or on the date's games.
    // Raised as "Delete Schedule" and "Delete Multi Games". The delete of the same game or date
    // then takes exactly what its question named: when a game was moved into or out of the date,
    // or a wager it takes was added, paid, graded or changed since, it refuses (kDeleteChanged)
    // and writes nothing.
    QString DeleteQuestion(qint32 lScheduleID, const QString &question);
    QString DeleteGamesQuestion(qint32 lSeasonID, const QString &sGameDate, const QString &question);
    // Whether the betting style key is the futures style.
    bool FuturesBetStyle(qint16 iBetStyleID);

    // Calendar and status.
    // Into rstData: the distinct game dates of the season in date order, or for a season by
    // weeks its weeks in their order (Week, SortOrder); an extra entry of the season box stands
    // for every active season. Season 0 gives false and reads nothing. A failure raises
    // (source "Get Game Dates").
    bool GetGameDates(qint32 lSeasonID);
    // The game's start (its time, or 23:59 ET when it has none) plus the delay of
    // "AutoInactivateDelayMin" has passed on the server's clock. A game that is not there has not
    // started; a failed read raises (source "Game In Progress"), so it never passes for a game
    // not yet begun.
    bool GameInProgress(qint32 lScheduleID);
    // The same without raising: a failed read or a game not found answers false with its text in
    // sError (emptied first), for a caller that refuses on it.
    bool GameInProgress(qint32 lScheduleID, QString *sError);
    // The first game date ("MM/dd/yyyy") from today on, or for a season by weeks its week.
    QString GetUpcomingGameDate(qint32 lSeasonID);
    QString GetWeekOfGameDate(qint32 lSeasonID, const QVariant &sGameDate);
    // Into rstData: the game with its team names, week and half scores.
    void GetGameInfo(qint32 lScheduleID, const QString &sBetType);
    // Copies the scores of the season's first-half games ("(1H)" teams) on the date into period
    // 1 of the full game between the same teams that day, in one transaction, under the mark of
    // the collection's read. A full game's first half held here whose result (scores and mark
    // together) moved on another computer since the read, to another than the copy's, refuses the
    // whole copy (kScoreMoved).
    // Raises on failure.
    bool Copy1HScoresToFull(qint32 lSeasonID, const QString &sGameDate);
    // The first half of each held game as the board shows it, by game key: each field's original
    // value is what the board shows (a value typed there as its save writes it).
    using HalvesShown = QHash<qint32, std::vector<CField>>;
    HalvesShown FirstHalvesShown();
    // The same copy for several dates in one write, standing on the first halves as a board
    // showed them before it saved them and read them again (the push of the scores screen): a
    // first half stored otherwise since, to another result than the copy's, refuses the whole copy.
    bool Copy1HScoresToFull(qint32 lSeasonID, const QStringList &gameDates, const HalvesShown &shown);
    bool AllowImport(qint32 lSeasonID, const QDate &GameDate);
    bool DownloadFromWeb(qint32 lSeasonID, const QDate &GameDate, bool IgnoreWebCheck);

    // By key text ("1234", "-99") or 1-based position; nullptr when there is none.
    CSchedule *Item(const QVariant &vIndex);
    auto begin() { return m_items.begin(); }
    auto end() { return m_items.end(); }

Q_SIGNALS:
    // Every game passed and some have warnings; Cancel = 1 stops the save.
    void Warning(short &Cancel);

private:
    enum class GameStart { NotStarted, Started, Missing, Unreadable };
    GameStart readGameStart(qint32 lScheduleID, QString &sError);
    struct SeasonInfo
    {
        bool found = false;
        bool weeks = false;
        qint16 betStyleID = 0;
        QString betStyle;
    };
    SeasonInfo ReadSeason(qint32 lSeasonID);
    SeasonInfo GetSeasonInfo();
    // The period scores of every game of a read, in one statement: where each game's rows begin.
    struct PeriodRows
    {
        Platform::Recordset rows;
        QHash<qint32, int> firstRow;
    };
    // Without periodRows a game with iPeriod above 0 reads its own period scores.
    void LoadScheduleItem(qint32 key, qint32 lSeasonID, qint16 iPeriod, PeriodRows *periodRows = nullptr);
    void LoadRows(qint32 lSeasonID, qint16 iPeriod, PeriodRows *periodRows = nullptr);
    // The wagers with a pick on one of the games, in one query.
    WagersOf WagersOfGames(const QList<qint32> &scheduleIDs) const;
    QList<qint32> GamesOfDate(qint32 lSeasonID, const QDate &date) const;
    // Inside a delete's write: the games with their wagers, lines, line history and scores; with
    // `players`, the wagers' players the delete held already, before its games.
    void DeleteGameRows(const QList<qint32> &scheduleIDs, const QString &source, const AskedDelete &asked,
                        AskedPart part = AskedPart::Whole, const QSet<qint32> *players = nullptr);
    // Inside the save's write, its games held: the written propositions' odds carried to their
    // full-game lines, set-based. A line stored now as neither what this object read of it nor
    // the odds written was priced on another computer since: its block goes to moved.
    void SaveFuturesOdds(const QList<qint32> &written, QStringList &moved);
    // The full-game lines of the games in m_rstData, as read with them (propositions), in one read.
    void ReadFutureLines();
    // Takes the book's restore mark before a read: always when the collection holds nothing read
    // before (whole), else only when it has none, so the mark is never newer than a held item.
    struct WrittenGame
    {
        qint32 key = 0; // 0: nothing written
        qint32 seasonID = 0;
        bool odds = false; // the proposition's odds were written
    };
    // Writes one game's row (a stored one: only the fields changed since the read). When
    // something it would write moved, writes nothing and adds the game's block to moved.
    WrittenGame WriteGame(CSchedule &item, QStringList &moved);
    // Of the held games a save does not write, in one read: each whose result moved since the
    // read, as a refusal's block (the propositions of a futures date share one winner).
    QStringList MovedResultsOf(const QList<CSchedule *> &typed);
    // What moved of a game's row, unit by unit, as a refusal's lines.
    QStringList MovedText(const std::vector<SavedFields::Compared> &row);
    // The game as a refusal names it, from the fields read with it or else from the book.
    QString TitleOf(const CSchedule &item);
    QString ShownValue(const QString &column, const QVariant &value);
    QDate Today();

    Platform::Connection m_connection; // not owned: the program's one connection
    // The book's restore mark when the held games were read (WriteGuard).
    WriteGuard::HeldMark m_readMark;
    Platform::Recordset m_rstData;
    // A proposition's full-game line as read with the games (no entry: it had none).
    QHash<qint32, QVariant> m_futureLines;
    QStringList m_errors;
    KeyedCollection<std::shared_ptr<CSchedule>> m_items;
    bool m_warningCancelled = false;
    WagerRemover *m_wagerRemover = nullptr; // not owned
    // What the last delete question named, for the delete it asked about.
    AskedDelete m_deleteAsked;
};

} // namespace Corbalt
