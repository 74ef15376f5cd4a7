#pragma once

#include "business/datacore/CDataObject.h"
#include "business/datacore/CEnum.h"
#include "business/wagerbook/CPick.h"
#include "common/KeyedCollection.h"

#include <QHash>
#include <QList>

#include <memory>

namespace Corbalt {

class CSport;
struct SaveReads;

// The game board of one wager: a pick for every line of the games the wager can be placed on
// (the season's date or week, or for the cards and the multi-sport boards every sport's games of
// a window of days), carrying the wager's stored pick where it has one. Picks are keyed by their
// PickID as text; a line without a stored pick gets a temporary key from -99 downward.
class CPicks : public CCollectionEvents
{
    Q_OBJECT
public:
    explicit CPicks(QObject *parent = nullptr);

    Platform::Recordset &rstData() { return m_rstData; }
    void SetrstData(const Platform::Recordset &rst) { m_rstData = rst; }
    const Platform::Connection &ActiveConnection() const { return m_connection; }
    void SetActiveConnection(const Platform::Connection &connection)
    {
        m_connection = connection;
        m_readMark.reset();
    }
    // The book's restore mark the board was read under (WriteGuard): GetPicks takes it, unless
    // the wager collection that reads the board handed its own (SetReadMark); Save stands on it.
    const WriteGuard::Mark &ReadMark() const { return m_readMark; }
    void SetReadMark(const WriteGuard::Mark &mark)
    {
        m_readMark.Hand(mark);
    }
    qint32 Count() const { return static_cast<qint32>(m_items.Count()); }
    // Pick parts chosen (spread, money line and total count one each; a futures pick one).
    qint32 Selected() const;
    // The same, over the first-half games only (away team named "(1H) ...").
    qint32 Selected1H() const;
    // Pick parts graded "No Action".
    qint32 NoActionCount();
    const QStringList &Errors() const { return m_errors; }
    void SetErrors(const QStringList &errors) { m_errors = errors; }
    qint32 WagerID() const { return m_wagerID; }
    // Also writes the wager's key into every pick, once the wager row has its key.
    void SetWagerID(qint32 lWagerID);
    qint32 CustomBetID() const { return m_customBetID; }
    void SetCustomBetID(qint32 lCustomBetID) { m_customBetID = lCustomBetID; }
    qint32 SeasonID() const { return m_seasonID; }
    // Derives BetStyle, ParlayCard (-99) and TeaserCard (-96) from the season.
    void SetSeasonID(qint32 lSeasonID);
    const QString &DateOrWeek() const { return m_dateOrWeek; }
    // A date is kept as "MM/dd/yyyy"; a week name ("Week 3") as typed, trimmed.
    void SetDateOrWeek(const QString &sDateOrWeek);
    const QString &BetStyle() const { return m_betStyle; }
    void SetBetStyle(const QString &sBetStyle) { m_betStyle = sBetStyle.trimmed(); }
    bool ParlayCard() const { return m_parlayCard; }
    void SetParlayCard(bool value) { m_parlayCard = value; }
    bool TeaserCard() const { return m_teaserCard; }
    void SetTeaserCard(bool value) { m_teaserCard = value; }

    // Validates the set (flags off, full game), then writes the new picks that hold a choice and
    // the changed ones, and deletes the stored picks whose choices were cleared, in one BookWrite
    // under the board's mark (a savepoint inside the wager's). The picks keep their keys and
    // states: the wager collection reads the wager again. Raises "Save Picks" on a database
    // failure; the guard's refusal as it is.
    bool Save();
    // Save() in two steps, for the save of a wager that holds the player's row meanwhile: the
    // checks (which read the book) before the row is taken, false when a check fails or the save
    // is cancelled; then the writes, inside the caller's transaction, which undoes them with the
    // wager's row when they fail (raises "Save Picks" as Save does). SaveChecked only inside the
    // BookWrite of the wager's save.
    bool CheckForSave(const SaveReads *reads = nullptr);
    void SaveChecked(const QDateTime &now);
    // Loads the board: true when at least one line came back. With no date or season for a new
    // wager it answers false without a query. Raises "Get Picks & Picks" on failure.
    bool GetPicks(WagerSearchType ResultFormat = WagerSearchType::Normal, bool bMultiStraightWager = false,
                  qint32 lScheduleID = 0);
    // Empties the choice fields of every pick (vigs, orders and PlayerSpecificLine stay); false.
    bool ClearPicks();
    // Removes every pick; false.
    bool Clear();
    // By key text ("1234", "-99") or 1-based position; nullptr when there is none.
    CPick *Item(const QVariant &vIndex);
    auto begin() { return m_items.begin(); }
    auto end() { return m_items.end(); }
    // Any pick field but PickID differs from what was read (trimmed texts), or an order is held
    // for a pick off the board; RecordChanged once.
    bool DataChanged();

    // The wager's stored picks that this board does not hold (a wager over several dates or
    // sports is opened on the board of its first): each a row of the pick's columns (PickID,
    // ScheduleID, the chosen parts, their lines and orders) with its game's GameDate
    // ("MM/dd/yyyy"), Away Team, Home Team, AwayTeamID and HomeTeamID, in game order; none for a
    // wager not stored. One read.
    QList<QHash<QString, QString>> StoredOffBoard() const;
    // An order (LineOrder, OUOrder or MoneyLineOrder) for a part of such a pick, which the next
    // save writes with the board's picks; the save refuses when the pick is no longer the
    // wager's. Emptied when the board is read again.
    void SetOffBoardOrder(qint32 pickID, const QString &orderField, qint16 order);

    // The checks of the picks as a set (season, date, reverse and teaser rules, every pick's own
    // rules, the number of picks). Messages of the set go to Errors, a pick's to its own Errors;
    // RecordInvalid once when anything failed. A look-up that fails raises ("Validate Picks"):
    // a check that cannot be made never lets a wager through. In a save, the custom bet and the
    // manager's ApplyVig come from reads when it holds them.
    bool ValidatePicks(bool bVerifyLines, bool bIgnoreInactive, bool bPreventInProgressGames, qint16 iPeriod,
                       const SaveReads *reads = nullptr);

    // The group of sports that may be teased together: the football sports under "NFL Football",
    // the basketball leagues under "NBA Basketball", any other sport by itself.
    static QString TeaserSportGroup(const QString &sSport);

private:
    bool CrossSportPicks(bool &bMixedSports, const SaveReads *reads);
    bool PicksSupportCustomBet(const QString &sDescription, const SaveReads *reads);
    bool ValidPickCount(QString &sMessage, const QString &sBetType, const SaveReads *reads);
    QString GetCustomBetType(qint32 lCustomBetID, QString &sDescription, const SaveReads *reads);
    bool GetApplyVig(const SaveReads *reads);
    QString GetBetStyle(qint32 lSeasonID);
    qint16 GetWagerResultID(ResultType type);
    // The sport of the pick's season; raises when the season has none.
    QString SportOfPick(const CPick &pick, const SaveReads *reads);
    bool TakesPartInTeaser(const CPick &pick) const;
    bool IsFuture() const;

    void LoadPick(qint32 key);
    void RemovePick(qint32 key);
    bool PickIsEmpty(const CPick &pick) const;
    void WritePick(CPick &pick, const QDateTime &now);
    void WriteChanged(const QDateTime &now);
    void AddError(const QString &sMessage);

    Platform::Connection m_connection; // not owned: the program's one connection
    WriteGuard::HeldMark m_readMark;
    Platform::Recordset m_rstData;
    QStringList m_errors;
    KeyedCollection<std::shared_ptr<CPick>> m_items;
    struct OffBoardOrder
    {
        qint32 pickID = 0;
        QString field;
        qint16 order = 0;
    };
    QList<OffBoardOrder> m_offBoardOrders;
    qint32 m_wagerID = 0;
    qint32 m_customBetID = 0;
    qint32 m_seasonID = 0;
    QString m_dateOrWeek;
    QString m_betStyle;
    bool m_parlayCard = false;
    bool m_teaserCard = false;
};

} // namespace Corbalt
