#pragma once

#include "business/datacore/CDataObject.h"
#include "business/datacore/FieldLoader.h"
#include "business/datacore/WriteGuard.h"
#include "business/games/CLineOdd.h"
#include "common/CorbaltError.h"
#include "common/KeyedCollection.h"
#include "platform/recordset/Connection.h"
#include "platform/recordset/Recordset.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

namespace Corbalt {

class LineHistoryGrid;

// The board of lines and odds: one line per game of a season on a date or in a week (or of every
// season over a window of days for the season box's extra entries), for one period, read from the
// current lines or as they stood at a past moment, optionally with one player's vigs. Saves the
// edited lines, takes started games off the board, copies first-half lines to the full game,
// reads the history of a line and exports a board as XML.
//
// Items are keyed by the line's key as text ("1234"); a game without a line gets a negative
// temporary key (-99, -100, ...) and State 2. A board read for a player or as of a past moment
// shows what was offered to him or then, and cannot be saved over the book's lines.
class CLinesOdds : public CCollectionEvents
{
    Q_OBJECT
public:
    // Exporting an XML file failed.
    static constexpr std::uint32_t kXmlFailed = ObjectError(2010);
    // A save refused because another computer changed a line (or its game's time) that it would
    // write, after this board read it; the description names each line, the value stored now and
    // the one read. Nothing was written.
    static constexpr std::uint32_t kLineMoved = ObjectError(2011);

    explicit CLinesOdds(QObject *parent = nullptr);

    const Platform::Connection &ActiveConnection() const { return m_connection; }
    void SetActiveConnection(const Platform::Connection &connection)
    {
        m_connection = connection;
        m_readMark.reset();
    }
    // After GetLinesOdds the board's rows as a recordset, read when first asked for (the board
    // reads them once, forward); after the other reads what they read.
    Platform::Recordset &rstData();
    void SetrstData(const Platform::Recordset &rst)
    {
        m_rstData = rst;
        m_boardRecordset.reset();
    }
    const QStringList &Errors() const { return m_errors; }
    void SetErrors(const QStringList &errors) { m_errors = errors; }
    int Count() const { return static_cast<int>(m_items.Count()); }

    // Reads the board. sDateorWeek is a game date ("12/14/2026") or a week ("Week 3", any case).
    // dAsOf invalid (or the zero date) reads the current lines, another moment the history's
    // version of each line that was current then. lPlayerID above 0 shows that player's straight
    // vig, when he has one, in the four vig columns. iDaysToShow serves "Todays Games" and
    // "Multiple Straight Wagers" (below 1: the book's setting). False with an empty board for
    // season 0, an empty date or a board without games. Raises "Get Lines & Odds" on failure.
    bool GetLinesOdds(qint32 lSeasonID, const QString &sDateorWeek, bool bOnlyOnesSet, const QDateTime &dAsOf,
                      qint16 iPeriod, bool bSortByRot, bool bActiveGamesOnly, qint32 lPlayerID, qint16 iDaysToShow,
                      bool bInclude1HGames);
    // Into rstData: the line of a game and period with the game's team keys. True when it has one.
    bool GetLinesOddsByScheduleID(qint32 lScheduleID, qint16 iPeriod);

    // Validates every line, writes the lines a user typed into stamped with the server's clock
    // (with bSaveGameTime their games' changed date and time too) in one transaction, and reads the
    // board again; a game without a line that nobody typed into keeps none. Of a stored line only
    // the fields changed since the board read it are written; when one
    // of them (or the line itself) was changed on another computer since, nothing is written and
    // kLineMoved is raised. A board read for a player or as of a past moment is refused (raises
    // "Save Lines Odds").
    bool Save(bool bSaveGameTime);
    // Validates and writes one line of the board (by key text or position), alone and stamped with
    // the server's clock, so that only its game gets a new version in the history; the board is
    // not read again and the line then counts as stored. False with the line's Errors when it is
    // not valid or nothing in it changed; refused like Save on a board read for a player or as of
    // a past moment.
    bool SaveLine(const QVariant &vIndex);
    bool ValidateLinesOdds();
    bool DataChanged();
    bool Clear();
    // Whether Save would be refused: the board shows one player's vigs or a past moment.
    bool ReadOnlyBoard() const { return m_forPlayer || m_asOfPast; }
    bool ReadForPlayer() const { return m_forPlayer; }

    // Takes the full-game and first-half lines of games that have started (the game status rule,
    // with the delay setting) off the board, from three days before the date (a week text: the
    // server's date) through that date. Written under the mark of the board this object read, or
    // of its own read when it read none yet. Raises "Inactivate In-Progress Games" on failure.
    bool InactivateInProgressGames(const QString &sGameDate);
    // Copies the full-game lines of the season's first-half games ("(1H)" away team) on the date
    // to the first-half line of the full game between the same teams, in one transaction, under
    // the mark as InactivateInProgressGames. Raises "Copy 1H Lines To Full" on failure.
    bool Copy1HLinesToFull(qint32 lSeasonID, const QString &sGameDate);

    // History. Every version of one line, newest first, into rstData and the grid when one is
    // given (its columns laid out for the season's bet style). True when it was read.
    bool GetHistory(qint32 lSeasonID, qint32 lLinesOddsID, LineHistoryGrid *grdGrid, bool bAllowTies);
    // Into rstData: the newest iNumberOfMoves versions of the line of a game and period.
    bool GetLineMoves(qint32 lScheduleID, qint16 iPeriod, qint16 iNumberOfMoves);
    // Into rstData: the newest iNumberOfMoves versions of the lines of every period of the games,
    // ordered by game, then period (none as 0), then newest first. One statement for a report
    // that would otherwise ask GetLineMoves once per row. True when there is one.
    bool GetLineMovesOfGames(const QList<qint32> &scheduleIDs, qint16 iNumberOfMoves);
    // Whether a game of the team in the season on that date (or in that week, when lWeekID is not
    // 0) has a line.
    bool LinesExist(qint32 lSeasonID, qint32 lTeamID, const QDate &GameDate, qint32 lWeekID);

    // Writes the current board of the season, date or week and period as one Games element under
    // the file's root (created with the file; bAppend false starts a new file), with a log beside
    // it when bLog. sDateorWeek comes back in capitals. Problems with the input or the file are
    // reported by XMLEvent and answer false; other failures raise "Export XML file".
    bool XMLExport(const QString &XMLFileName, qint32 lSeasonID, QString &sDateorWeek, qint16 iPeriod, bool bLog,
                   bool bIncludeIDs, bool bAppend);

    // By key text ("1234", "-99") or 1-based position; nullptr when there is none. A line's
    // record is built from its row when it is first asked for; going through the lines builds
    // them all.
    CLineOdd *Item(const QVariant &vIndex);
    auto begin()
    {
        BuildLines();
        return m_items.begin();
    }
    auto end() { return m_items.end(); }

Q_SIGNALS:
    void BeforeCreateXML(short &Cancel);
    void CreatedXML();
    void XMLErrors();
    void XMLEvent(const QString &sXMLEvent);

private:
    struct Statement
    {
        QString sql;
        QVariantList params;
        // The rows come without the game time among their keys; it is put in after the read,
        // within each date (and rotation number, when sorted by it).
        bool byGameTime = false;
        bool byRotation = false;
    };

    QString BetStyleOf(qint32 lSeasonID);
    bool GetApplyVig();
    void NewRecordset();
    // Reads the board's rows into m_board and keys its lines (their records not yet built);
    // the number of rows.
    int ReadBoard(const Statement &statement);
    std::shared_ptr<CLineOdd> BuildLine(qint32 key);
    void BuildLines();
    const QList<ColumnShape> &LineColumns();
    void RemoveLineOdd(qint32 key);
    // Writes the line's row (a stored one: only the fields changed since the board read it); its
    // key. When the row, or a field it would write, moved since the read, writes nothing and adds
    // the line's block (its title, then one "   * " line per field) to moved.
    qint32 WriteLine(CLineOdd &item, bool future, const QDateTime &stamp, QStringList &moved);
    // The game's date and time of a saved line, when the board changed them, over the ones it read;
    // a moved one joins the line's block in moved (blocks from movedBefore on are this line's).
    void WriteGameTime(const CLineOdd &item, bool future, QStringList &moved, qsizetype movedBefore);
    // The fields of the stored row that this save would write and that moved since the board read
    // them (to a value other than the one it writes), each as "<caption> is now <stored> (this
    // screen read <read>)".
    static QStringList MovedFields(const Platform::Recordset &stored, const CLineOdd &item, bool future);
    // What a field's column gets from it; none for the kinds a save never copies back (dates).
    static std::optional<QVariant> ValueToWrite(const Platform::Field &column, const CField &field);
    static QString TitleOf(const CLineOdd &item, bool future);
    static QString LinesMovedText(const QStringList &moved);

    Platform::Connection m_connection; // not owned: the program's one connection
    // The book's restore mark at the last board read: the saves are refused once the book was
    // restored since (WriteGuard).
    WriteGuard::HeldMark m_readMark;
    Platform::Recordset m_rstData;
    std::optional<Statement> m_boardRecordset; // the board rstData reads when asked for
    QStringList m_errors;
    // Null until the line's record is built from its row.
    KeyedCollection<std::shared_ptr<CLineOdd>> m_items;
    // The board as read: its statement, its columns and their values row by row, and each line's row.
    struct Board
    {
        Statement statement;
        QList<ColumnShape> columns;
        bool sized = false; // the columns' defined sizes are read
        std::vector<QVariant> values;
        QHash<qint32, int> rowOf;
    } m_board;
    QHash<QString, QList<int>> m_columnSizes; // by statement text
    qint32 m_seasonID = 0;
    QString m_dateOrWeek; // "MM/dd/yyyy" or the week text
    qint16 m_period = 0;
    bool m_forPlayer = false;
    bool m_asOfPast = false;
};

} // namespace Corbalt
