#pragma once

#include "business/accounts/CCustomBet.h"
#include "business/datacore/CDataObject.h"
#include "business/datacore/CEnum.h"
#include "business/datacore/ListBox.h"
#include "business/datacore/WriteGuard.h"
#include "common/CorbaltError.h"
#include "common/KeyedCollection.h"

#include <QVariant>

#include <memory>

namespace Corbalt {

// The custom bet types of the book, keyed by the identifier as decimal text ("15"; a new,
// unsaved one carries a temporary negative identifier, "-99", "-100", ...). The setup screens
// load one kind, edit and save; the wager screens, grading and the wager file only read.
class CCustomBets : public CCollectionEvents
{
    Q_OBJECT
public:
    static constexpr std::uint32_t kDeleteFailed = ObjectError(2003);
    static constexpr std::uint32_t kDeleteRefused = ObjectError(2005);

    explicit CCustomBets(QObject *parent = nullptr);

    Platform::Recordset &rstData() { return m_rstData; }
    void SetrstData(const Platform::Recordset &rst) { m_rstData = rst; }
    Platform::Recordset &rstReverse() { return m_rstReverse; }
    void SetrstReverse(const Platform::Recordset &rst) { m_rstReverse = rst; }
    const Platform::Connection &ActiveConnection() const { return m_connection; }
    void SetActiveConnection(const Platform::Connection &connection)
    {
        m_connection = connection;
        m_readMark.reset();
    }
    // The book's restore mark as the collection read the custom bets it holds (WriteGuard): a
    // read into an empty collection takes it again, one that adds to held records keeps it. Its
    // saves and deletes are refused once the book was restored since.
    const WriteGuard::Mark &ReadMark() const { return m_readMark; }
    void SetReadMark(const WriteGuard::Mark &mark) { m_readMark = mark; }
    qint32 Count() const { return static_cast<qint32>(m_items.Count()); }
    const QStringList &Errors() const { return m_errors; }
    void SetErrors(const QStringList &errors) { m_errors = errors; }

    // Validates every record, then writes the new and changed ones in one transaction: all are
    // written or none. Afterwards each written record is replaced by its stored row under its
    // new key (after a reverse, every reverse is read again). False when cancelled or invalid
    // (messages in Errors and in the records' Errors); a failure is raised (kSaveFailed).
    bool Save();
    // Deletes a stored custom bet. Refused (kDeleteRefused, nothing deleted) when wagers use it
    // or when it would leave a gap in its kind's numbers of teams; other failures kDeleteFailed.
    bool Delete(qint32 lCustomBetID);
    // Empties the collection; always false.
    bool Clear();
    // Appends a new record of one of the six kinds (Parlay, Teaser, Reverse, IfWinWager,
    // IfActionWager, RoundRobin) under the next temporary identifier. 0 gives false; another kind
    // is raised (kAddFailed).
    bool AddNew(GetDataType AddWhat);

    // Loads the custom bets of a kind (0 or another value: every kind), of a sport (lSportID > 0)
    // or one by its identifier into the collection; records already held stay, one read again
    // replaces its entry. True when a row was read. An empty table first gets its "Straight
    // Wager" and "Future" rows.
    bool GetCustomBets(GetDataType GetWhat, qint32 lSportID, qint32 lCustomBetID);
    // The odds lookup in its order; the box gets each odds text with its key.
    Platform::Recordset GetCustomBetOdds(ListBox *vBox = nullptr);
    // The custom bets of the wager entry screen: every kind but futures and teasers, with the
    // teasers of "NFL Football" and of "NBA Basketball" on request; the box gets the descriptions.
    Platform::Recordset GetWagerCustomBetIncludingTeasers(ListBox *vBox, bool bIncludeFootballTeasers,
                                                          bool bIncludeBasketballTeasers, bool bActiveOnly);
    // The custom bets offered for a season's wagers, as CSeasonCustomBets decides them; left in
    // rstData too.
    Platform::Recordset GetWagerCustomBet(ListBox *vBox, qint32 lSeasonID, bool bActiveOnly);

    // By key (text: the identifier in decimal) or by position (number, from 1); nullptr when
    // there is none.
    CCustomBet *Item(const QVariant &vIndex);
    auto begin() { return m_items.begin(); }
    auto end() { return m_items.end(); }

    // True (and RecordChanged) when a field of any record differs from what was read; a double
    // or whole number compares as a number ("1.50" is "1.5", Null is 0). Unlike the record's own
    // test, a reverse counts only when edited.
    bool DataChanged();

    // Descriptions and sport names compare without regard to case and outer blanks, as every
    // text key of the book does; both come from imported files, so they are bound.
    bool SportSupportsCustomBet(const QString &sSport, const QString &sCustomBetDesc);
    Platform::Recordset GetCustomBetBySport(const QString &sSport, const QString &sCustomBetDesc);
    qint32 GetCustomBetIDByDesc(const QString &sCustomBetDesc);

    // The wagers that use a stored custom bet: all of them, the graded ones (won, lost or no
    // action) and, of those, the ones with an amount paid.
    struct WagersInUse
    {
        qint64 wagers = 0;
        qint64 graded = 0;
        qint64 paid = 0;
    };
    WagersInUse WagersUsing(qint32 lCustomBetID);
    // What a save would change for the wagers already taken: for each stored custom bet whose
    // odds, points or vig were changed and that wagers use, how many wagers, graded and paid, it
    // reprices at their next grading. Empty when the save reprices none; the screen asks with it
    // before it saves.
    QString RepricingNotice();

    // Writes the "Straight Wager" and "Future" custom bets into an empty custom bet table, so that
    // a new book can take a wager; a table with any row is left as it is. The book's upkeep: its
    // write stands on the mark the book holds as it finds the table empty.
    void InitializeCustomBets();

private:
    // Builds a record from the current row of rstData and adds it under lID (replacing an entry
    // of that key). Reverse also reads the book's reverse lists into it.
    void LoadCustomBet(qint32 lID, GetDataType GetWhat);
    // 0: nothing; -1: every entry; otherwise the entry of that key, if any.
    void RemoveCustomBet(qint32 lID);
    void AddError(const QString &sMessage);
    bool ValidateCustomBets();
    // The numbers of teams of parlays, and of the teasers of one sport and points, run 2, 3, 4
    // ... and a stored one keeps its teams (and a teaser its sport and points). True when the
    // rule failed; the messages go to Errors.
    void ValidateTeamSequence(CCustomBet &oCustomBet, bool &bError);
    // Writes one record's row; the stored identifier.
    qint32 WriteCustomBet(CCustomBet &oCustomBet);
    // The refusal text of a deletion, or "" when the custom bet may go.
    QString DeletionProblem(const CCustomBet &oCustomBet);

    Platform::Recordset m_rstData;
    Platform::Recordset m_rstReverse;
    Platform::Connection m_connection; // not owned: the program's one connection
    QStringList m_errors;
    KeyedCollection<std::shared_ptr<CCustomBet>> m_items;
    WriteGuard::HeldMark m_readMark;
};

} // namespace Corbalt
