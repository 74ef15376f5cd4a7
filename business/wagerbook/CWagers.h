#pragma once

#include "business/datacore/CDataObject.h"
#include "business/datacore/CEnum.h"
#include "business/datacore/WagerRemover.h"
#include "business/datacore/WriteGuard.h"
#include "business/settlement/PricingInput.h"
#include "business/wagerbook/PaymentLedger.h"
#include "business/wagerbook/SaveReads.h"
#include "common/CorbaltError.h"
#include "common/Currency.h"
#include "common/KeyedCollection.h"
#include "platform/recordset/Connection.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QPair>
#include <QStringList>

#include <memory>
#include <optional>

namespace Corbalt {

class CWager;
class KeptSetup; // KeptSetup.h

// The collection of wagers every screen that handles wagers goes through: it holds wagers keyed
// by their WagerID as text (a new one under a temporary negative key), adds, saves, deletes,
// searches and totals them, and prices them through the settlement routines.
class CWagers : public CCollectionEvents
{
    Q_OBJECT
public:
    explicit CWagers(QObject *parent = nullptr);

    const Platform::Connection &ActiveConnection() const { return m_connection; }
    // Another connection is another book: what was read for pricing is read again.
    void SetActiveConnection(const Platform::Connection &connection)
    {
        m_connection = connection;
        m_readMark.reset();
        DropPricingReads();
        m_resultIds.reset();
        m_resultRows.reset();
    }

    // The book's restore mark as this collection read what it holds: its saves, payments and
    // deletes are refused once the book was restored since (WriteGuard). A search (a summary read)
    // while no wager is held takes it again; a read that adds to held wagers keeps it, as does
    // AddNew. A screen takes it again (TakeReadMark) when it reads anew what its wagers stand on
    // (the wager board's lines). A collection made for one save takes the mark of the screen's
    // own collection.
    const WriteGuard::Mark &ReadMark() const { return m_readMark; }
    void SetReadMark(const WriteGuard::Mark &mark) { m_readMark = mark; }
    void TakeReadMark() { m_readMark.WholeRead(m_connection); }

    // The number of wagers of the player, of every player when lPlayerID is 0, counted in the
    // database. A failure is raised (source "Wager Count").
    qint32 WagerCount(qint32 lPlayerID);
    // The number of wagers of the book, counted no further than `most`: enough to tell a
    // threshold exactly without reading a large book to its end. Raised as WagerCount.
    qint64 WagerCountUpTo(qint64 most);

    // Pricing of one wager (its fields and its loaded picks), rounded to cents. The book's custom
    // bets, reverse setup and manager settings, a player's vigs and a season's bet style are read
    // once per call, save or grading run (the manager edits odds while a screen keeps its
    // collection open); the result identifiers once per collection. Any failure, of a read too, is
    // raised as CorbaltError kPayoutFailed with the source "Compute Payout" and its own description.
    // The payout of any wager but a round robin, priced in lSeasonID (a season or a pseudo-season).
    Currency ComputePayout(CWager &oWager, qint32 lSeasonID);
    // The payout by the reverse setup with iTeams teams; the odds and vig do not change it.
    Currency ComputeReversePayout(CWager &oWager, qint16 iTeams, const QString &sOdds = QString(),
                                  const QString &sVigAmt = QString());
    // The if-wager's legs walked in order; iTeams does not change the payout.
    Currency ComputeIfWagerPayout(CWager &oWager, qint16 iTeams);
    // What a lost parlay costs the player at his own parlay vig (0 or less, to the ten-thousandth).
    Currency ComputePayoutWithPlayerParlayVig(CWager &oWager);
    // Table odds of the wager's custom bet (multiplied odds where the bet calls for them).
    Currency ComputePointSpreadPayout(CWager &oWager);

    // Result kinds and vig lookups for the screens and tickets. None raises: a failure gives the
    // default (0, an empty value, "", False). Grading and saving read through the raising reads
    // below instead, so that a failed read fails the wager rather than pricing it from a default.
    // The WagerResultID of a kind (the table is read once per collection); when found and a wager
    // is given, its Result becomes the kind's text.
    qint16 GetWagerResultID(Settlement::ResultKind kind, CWager *oWager = nullptr);
    // The trimmed Result text of the row; an invalid QVariant when there is no such row.
    QVariant GetWagerResultName(qint16 iWagerResultID);
    // The season's bet style name; "" for ids below 1 (pseudo-seasons too) without a read.
    QString GetSeasonBetStyle(qint32 lSeasonID);
    // The player's own vig for the bet type ("Parlay" or "Reverse", any case and blanks): True
    // and written to sVig when he has one; sVig is left as it was otherwise.
    bool GetPlayerVig(qint32 lPlayerID, const QString &sBetType, QString &sVig);
    // A teaser not lost whose parts all finished won or no action, one at least no action, is No
    // Action as a whole when the manager's NoActionTeaser is on.
    bool IsNoActionTeaser(CWager &oWager, const QString &sBetType, qint16 iWagerResultID, qint16 iNoActionCount,
                          qint16 iWonOrNoActionCount);

    // What the pricing above reads, for the grading that prices through the same values. The book
    // holds until the outermost call, save or run that read it ends.
    const Settlement::PricingBook &Book();
    const Settlement::ResultIds &WagerResultIds();
    // The wager as plain values: its fields, its player's vigs, the season and every pick part.
    Settlement::PricingWager PricingWagerOf(CWager &oWager, qint32 lSeasonID = 0);
    // What PricingWagerOf reads for the wager and season, read and kept without building it.
    void ReadForPricing(CWager &oWager, qint32 lSeasonID);

    // ==== Wager book: holding, adding, saving, deleting and searching wagers ====================
    // (CWagers_Book.cpp, CWagers_Save.cpp, CWagers_Search.cpp, CWagers_InProgress.cpp)

    Platform::Recordset &rstData() { return m_rstData; }
    void SetrstData(const Platform::Recordset &rst) { m_rstData = rst; }
    qint32 Count() const { return static_cast<qint32>(m_wagers.Count()); }
    const QStringList &Errors() const { return m_errors; }
    void SetErrors(const QStringList &errors) { m_errors = errors; }

    // Search filters. A null date is "not set"; setting a null date stores 1/1/1800 (start) or
    // 12/31/9999 (end), as wide as no bound at all.
    qint32 SearchWagerResultID() const { return m_searchWagerResultID; }
    void SetSearchWagerResultID(qint32 value) { m_searchWagerResultID = value; }
    QDate SearchStartDate() const { return m_searchStartDate; }
    void SetSearchStartDate(const QDate &value) { m_searchStartDate = value.isNull() ? QDate(1800, 1, 1) : value; }
    QDate SearchEndDate() const { return m_searchEndDate; }
    void SetSearchEndDate(const QDate &value) { m_searchEndDate = value.isNull() ? QDate(9999, 12, 31) : value; }
    bool OutstandingBalanceOnly() const { return m_outstandingBalanceOnly; }
    void SetOutstandingBalanceOnly(bool value) { m_outstandingBalanceOnly = value; }
    bool Silent() const { return m_silent; }
    void SetSilent(bool value) { m_silent = value; }

    // The wager at a 1-based position (a number) or under a key text ("1234", "-99"); nullptr
    // when there is none. The wager stays the collection's.
    CWager *Item(const QVariant &vIndex);
    auto begin() { return m_wagers.begin(); }
    auto end() { return m_wagers.end(); }
    // Removes every wager; always false.
    bool Clear();
    // True at the first held wager that changed (RecordChanged once).
    bool DataChanged();

    // A new, unsaved wager on the board of the season (or pseudo-season) and the date or week:
    // held under a temporary negative key, result Pending. A missing season or date is raised
    // ("Add New Wagers", kSeasonRequired or kDateRequired); false when BeforeRecordAdd was cancelled.
    static constexpr std::uint32_t kSeasonRequired = ObjectError(2006);
    static constexpr std::uint32_t kDateRequired = ObjectError(2007);
    bool AddNew(qint32 lSeasonID, const QString &sDateorWeek, qint16 iPeriod = 0, bool bMultiStraightWager = false,
                qint32 lScheduleID = 0);

    // Validates every held wager, asks ConfirmWager, then writes each new or changed wager with
    // its picks in a transaction of its own, the player's row locked and his limits checked again
    // inside it. True when every wager was saved (or had nothing to save); false when cancelled,
    // invalid (RecordInvalid; messages in each wager's Errors, "Nothing to save." in Errors) or
    // refused by the limits at the write. A database failure of a wager leaves nothing of that
    // wager written; the others are still saved, and the failures are raised together at the end
    // ("Save Wagers"). SaveOutcomes tells what became of each wager.
    bool Save(qint32 lSeasonID, const QString &sDateorWeek, bool bNoRefresh = false, qint16 iPeriod = 0,
              bool bIgnoreLimits = false, bool bVerifyLines = false, bool bIgnoreInactive = false,
              bool bPreventInProgressGames = false);
    // The same save with its arguments named, for our own callers:
    // Save({.seasonID = id, .dateOrWeek = day, .ignoreLimits = true}).
    struct SaveOptions
    {
        qint32 seasonID = 0;
        QString dateOrWeek;
        bool noRefresh = false;
        qint16 period = 0;
        bool ignoreLimits = false;
        bool verifyLines = false;
        bool ignoreInactive = false;
        bool preventInProgressGames = false;
    };
    bool Save(const SaveOptions &options);
    struct SaveOutcome
    {
        enum Kind { Unchanged, Saved, Refused, Failed };
        qint32 heldKey = 0;   // the key the wager was held under when the save began
        qint32 wagerID = 0;   // the stored key once saved
        Kind kind = Unchanged;
        QString message;      // why it was refused or failed
        QString moved;        // a saved wager's paid amount moved to a debit/credit, for the clerk
    };
    const QList<SaveOutcome> &SaveOutcomes() const { return m_saveOutcomes; }
    // Deletes the stored wager (its picks go with it); false for a key below 1. An amount paid on
    // it moves to its player's debit/credit in the delete's transaction, with its log row, as a
    // regrade moves one: the money changed hands all the same. Raised as "Delete Wager".
    bool Delete(qint32 lWagerID);
    // The same delete for a user held to "Delete Wagers Before Game Start": the rule of
    // DeleteRefusedBeforeGameStart is checked again inside the delete's transaction, the wager's
    // row taken first, so that a wager graded or a game begun while the clerk answered his
    // question is not deleted with its money. False, nothing deleted, when refused then; a failed
    // check is raised as that check is.
    bool DeleteBeforeGameStart(CWager *oWager, qint32 lWagerID, qint16 iPeriod);
    // Every wager and payment, and every player's overpayment back to 0, in one transaction.
    // Raised as "Delete All Wagers".
    bool DeleteAll();
    // The stored wagers of the list (keys below 1 are passed over), all in one transaction with
    // the amounts paid on them moved as Delete moves them: a failure deletes none of them. No
    // RecordDeleteComplete. Raised as "Delete Wagers".
    bool DeleteWagers(const QList<qint32> &wagerIDs);
    // The stored wagers of the list, in key order, as a delete of them would find them now (a
    // wager deleted here is void: what was paid on it moves). Raised as "Delete Wager".
    QList<WagerGoing> DeleteBases(const QList<qint32> &wagerIDs);
    // The question before deleting the wagers: what was paid on them and where it goes, per player
    // (for one graded or paid wager also its result), then `question`. DeleteWagers of the same
    // list then takes exactly what it named.
    QString DeleteQuestion(const QList<qint32> &wagerIDs, const QString &question);
    // The wager book as the deletes of games, game dates, teams, seasons and sports reach it: the
    // wagers they take go through the same delete as the book's own, in their transaction.
    class Remover;

    // Normal and MadePicksOnly load the wagers found into the collection (true when any); the
    // summary formats leave one row per wager and game (or week) in rstData and answer false.
    // Raised as "Get Wagers".
    bool GetWagers(qint32 lWagerID, WagerSearchType ResultFormat, qint32 lSeasonID = 0,
                   const QString &sDateorWeek = QString(), qint32 lPlayerID = 0, qint32 lCustomBetID = 0,
                   qint16 iPeriod = -1);
    // One row of sums over the graded wagers that pass the filters, with the book's bank roll.
    // Raised as "Get Profit/Loss".
    Platform::Recordset GetProfitLoss(qint32 lWagerID = 0, qint32 lSeasonID = 0, const QString &sDateorWeek = QString(),
                                      qint32 lPlayerID = 0, qint32 lCustomBetID = 0, qint16 iPeriod = -1);
    // One row of sums over every wager that passes the filters, with what is still owed each way.
    Platform::Recordset GetTotals(qint32 lWagerID = 0, qint32 lSeasonID = 0, const QString &sDateorWeek = QString(),
                                  qint32 lPlayerID = 0, qint32 lCustomBetID = 0, qint16 iPeriod = -1);

    // What a payment on one wager is made against, as read when its window opened.
    struct PaymentBasis
    {
        qint32 playerID = 0;    // the wager's player, whose payment log gets the entry
        QVariant wagerResultID; // as stored; Null allowed
        QString result;         // its name, "Player Won", "Player Lost", ...
        QVariant payOut;        // as stored; Null allowed
        QVariant wagerAmt;
        QVariant amtPaid;       // as stored; Null is nothing paid
        WriteGuard::Mark mark;  // the book's restore mark the loading collection read it under
        // What a payment settles: the payout of a won wager, the stake of a lost one; none for
        // any other result.
        std::optional<Currency> OpenAmount() const;
    };
    static constexpr std::uint32_t kPaymentChanged = ObjectError(2011);
    // The kPaymentChanged error of a payment on lWagerID, as a window that finds its wager changed
    // reports it too.
    static CorbaltError PaymentChanged(qint32 lWagerID);
    // The wager's result and amounts for a payment; kPaymentChanged when it is gone. Raised as
    // "Save Payment".
    PaymentBasis LoadPayment(qint32 lWagerID);
    // Stores the paid amount on the wager and marks it for the next export, only while the wager still
    // holds the player, result, payout, stake and paid amount of `loaded`, and logs in the
    // player's payment log the cash that changed hands (PaymentLedger::WagerPaymentChange: the
    // change from the paid amount of `loaded` in whole cents, which is what the paid amount then
    // moves by, dated dPaymentDate; nothing when no cent changed hands),
    // all in one transaction: a wager another user paid or the grading run changed meanwhile
    // raises kPaymentChanged, and a failure of either write leaves both undone. An amount below 0
    // or above the open amount, or a wager neither won nor lost, is refused (kInvalidArgument)
    // before anything is written. Raised as "Save Payment".
    bool SavePayment(qint32 lWagerID, const PaymentBasis &loaded, Currency dAmtPaid, const QDateTime &dPaymentDate);

    // The player's open won and lost wagers and his debit/credit, as the payment ledger takes them
    // for a payment about to be saved: a collection whose screen read the book before a restore is
    // refused first (kWriteRefused, "Save Payment"), before any comparison with what it shows.
    // Raised as "Load Payments".
    PaymentLedger::Input LoadLedger(qint32 lPlayerID);
    // Writes what the ledger worked out, in one transaction: each wager only while it still holds
    // the amounts read, the debit/credit only while it still holds dLoadedOverPayment; otherwise
    // kPaymentChanged and nothing is written. With `shown` (what the clerk was shown and asked
    // about), the player's open wagers and debit/credit are read again inside the transaction and
    // must still be those, or kPaymentChanged. The history rows are logged with the moment, their
    // kind and the comment. A refused result writes nothing and raises its refusal
    // (kInvalidArgument). Raised as "Save Payment".
    bool SaveLedger(qint32 lPlayerID, Currency dLoadedOverPayment, const PaymentLedger::Result &writes,
                    const QDateTime &dPaymentDate, const QString &sComment,
                    const PaymentLedger::Input *shown = nullptr);

    // The games of the wager's chosen picks that have their final score (for a wager of a period,
    // that period's score), in key order, each "Away 21 @ Home 17" (" (period 1)" after a period's).
    // Raised as "Finished Games".
    QStringList FinishedGames(CWager &oWager);

    // Whether the stored wager, or a chosen pick of oWager (may be null), is on a game that has
    // started. Raised ("Wager Contains In-Progress Games") when the wager is not stored.
    bool WagerContainsInProgressGames(CWager *oWager, qint32 lWagerID);
    // Whether a user held to "Delete Wagers Before Game Start" is refused the stored wager: it is
    // graded (its result is not Pending), whatever its period, or iPeriod is the full game or the
    // first half and WagerContainsInProgressGames says a game has begun. Raised as that is.
    bool DeleteRefusedBeforeGameStart(CWager *oWager, qint32 lWagerID, qint16 iPeriod);

    // ==== end of the wager book's members ========================================================

    // ---- Tickets (business/tickets/CWagers_Tickets.cpp) ---------------------------------------
    // The stored wager's rows, one per pick with its game, scores and results, on the first row;
    // an unopened recordset when lWagerID is not above 0. With sResult, also its standard ticket
    // text (CR LF lines; "" when the wager has no picks). A failure, a Null money line, spread or
    // total in a printed part too, is raised with the source "Result Info" and sResult left "".
    Platform::Recordset ResultInfo(qint32 lWagerID, QString *sResult = nullptr);
    // The ticket in the layout of the book's "CorbaltCode" ("KT" or "RW", any case); "" for any
    // other book and on any failure, so the caller keeps the standard ticket.
    QString CustomTicketInfo(qint32 lWagerID);
    // The ticket in the customer layout sTicketStyle ("RW" shows the player, "KT" adds the
    // closing lines); "" when lWagerID is not above 0 or finds no picks. Failures as ResultInfo.
    QString KT_Ticket(qint32 lWagerID, const QString &sTicketStyle);
    // ---- end of tickets -------------------------------------------------------------------------

    // ---- Grading (business/settlement/CWagers_Grading.cpp) ------------------------------------
    // Grades every wager of the period (0: full game; a Null period counts as 0) with a pick of
    // the season on a game of that season's date ("M/d/yyyy" and the like) or week ("Week 3", any
    // case): every part of every pick of the wager, on any date, against its game's or period's
    // score, then the wager's result, amount and payout. Each wager is written inside its own
    // savepoint, in batches of a few thousand per commit. A wager its grading changed gets every
    // column its own save writes (amounts by the same rule, ModifiedBy, ModifiedDate, ExportStatus
    // "R", ExportDate Null); one it did not change is not written. A row is written only while it
    // still holds what the run read: one another user changed meanwhile fails. False when no
    // wager was selected. A wager that cannot be graded (no custom bet, a reverse outcome the
    // setup does not price, a failed read ...) is left as it was, named in GradingErrors and
    // reported by WagerResultProgress; after the others are committed the run raises kGradingFailed
    // ("Updating Results") naming the count and the WagerIDs. Any other failure is raised the same
    // way; batches committed before it stay. A wager deleted meanwhile, a reverse with a money-line
    // part (left as it was) and a paid amount the regrade moved to the player's debit/credit are
    // named in GradingProblems and fail nothing.
    // Its writes stand on callerMark, the mark of the screen whose save starts the run (the
    // scores'), or without one on the book as the run begins reading.
    bool UpdateResults(qint32 lSeasonID, const QString &sDateorWeek, qint16 iPeriod,
                       const WriteGuard::Mark &callerMark = {});
    // Grades one loaded wager in memory: the result fields of its picks, its WagerResultID and
    // Result. Its games and period scores are read in one query. Nothing is changed when it
    // fails: raises kGradingFailed ("Grade Wager").
    void GradeWager(CWager &oWager, qint16 iPeriod);
    // Reads ahead what GradeWager of this wager needs (the book's setup, the over and under keys),
    // kept while the outermost pricing scope lasts, so that a save reads it before it locks the
    // player's row; with `games`, its games too, read anew: a save reads them inside its write,
    // under the hold of their rows, so that it grades by the result stored as it writes. A
    // failure is left for GradeWager to meet.
    void ReadForGrading(CWager &oWager, qint16 iPeriod, bool games);
    // The net of a round robin's parlays (see Settlement::ComputeRoundRobinPayout); raises
    // kPayoutFailed ("Compute Round Robin Payout").
    Currency ComputeRoundRobinPayout(CWager &oWager, qint32 lSeasonID);
    // The earliest game date of a card wager, "MM/dd/yyyy"; "" for an id below 1 or no game.
    QString GetCardGameDate(qint32 lWagerID);
    // True while UpdateResults runs: the collection's save must not grade again then.
    bool UpdatingResults() const { return m_updatingResults; }
    // The failures of the last run, one line per wager ("Wager ID 12: ...").
    const QStringList &GradingErrors() const { return m_gradingErrors; }
    // What the manager should see of the last run beside its failures, which do not fail it, one
    // line per wager: a paid amount a regrade moved to the player's debit/credit, a reverse with
    // a money-line part (never graded), a wager deleted while the run graded it.
    const QStringList &GradingProblems() const { return m_gradingProblems; }

Q_SIGNALS:
    // Before anything is written; a handler that sets Cancel stops the save. No lock is held.
    void ConfirmWager(short &Cancel);
    // Raised by Save after the validation and before ConfirmWager, for each new or changed wager
    // with a pick on a game that is over (FinishedGames; read only when a handler is connected):
    // the clerk may enter a ticket after the game, but says so. A handler that sets Cancel stops
    // the save with nothing written, "Not saved: ..." in Errors.
    void GamesFinished(const QStringList &Games, short &Cancel);
    // Once per wager before it is graded ("Determining result for Wager ID:12"), and once per
    // wager that could not be graded ("Wager ID 12 could not be graded: ...").
    void WagerResultProgress(const QString &Message);

private:
    QStringList m_gradingErrors;
    QStringList m_gradingProblems;
    // ---- end of grading ---------------------------------------------------------------------

    // --- XML wager file ---
    // (CWagers_Xml.cpp; the text rules in WagerXmlFile.h)
public:
    // The failure of an export or an import of the XML wager file.
    static constexpr std::uint32_t kXmlFileFailed = ObjectError(2010);
    // The WagerID of every wager waiting for export (ExportStatus 'R'), in key order. Raised as
    // base + 2004, "Get Wagers To Extract".
    QStringList GetWagersToExport();
    // Writes the wagers into the XML wager file, a new one or (bAppend) behind the wagers of an
    // existing one, with a log beside it (bLog). WagerIDs nullptr exports the waiting list and
    // then marks every wager found in the saved file exported ('E'); a list (an empty one means
    // no wager) exports those keys and marks nothing. True when no error was reported through
    // XMLEvent; any other failure is raised as base + 2010, "Export XML file".
    bool XMLExport(const QString &XMLFileName, QStringList *WagerIDs, bool bLog, bool bIncludeIDs, bool bAppend);
    // The same; when WagerIDs is nullptr, WaitingList receives the waiting list that was exported.
    bool XMLExport(const QString &XMLFileName, QStringList *WagerIDs, bool bLog, bool bIncludeIDs, bool bAppend,
                   QStringList &WaitingList);
    // Adds the wagers of the file to the book, each through AddNew and Save of a collection of its
    // own and in a transaction of its own. A refused wager is reported (XMLEvent, log) and the
    // others go on. True when every wager was imported. A file that lacks a required element
    // ends the import there (wagers saved before stay), raised as base + 2010, "Import XML file".
    bool XMLImport(const QString &XMLFileName, bool bLog = false);

Q_SIGNALS:
    // Progress and errors of the export and the import; bError is true for an error.
    void XMLEvent(const QString &sXMLEvent, bool bError);

private:
    struct XmlRun;  // the document, the lookups and the log of one export or import
    struct XmlPick; // one pick of a wager being written
    struct XmlNode; // an element of the file being read
    bool SetExportStatus(qint32 lWagerID, const QString &sStatus);
    bool CreateWagerXMLFile(const QString &sFileName);
    void WriteWagerElement(XmlRun &run, CWager &oWager, qint16 iPeriod);
    void CreatePickElement(XmlRun &run, XmlPick &pick);
    QString GetEarliestGameDate(XmlRun &run, const XmlNode &picks);
    bool ExtWagerIDExists(const QString &sExtWagerID, qint32 &lWagerID);
    bool LogXMLImportError(XmlRun &run, const QString &sMessage);
    void LogXMLImportSaveErrors(XmlRun &run, CWagers &oNewWagers, const QString &sLabel, const QString &sExtWagerID);
    bool ImportWager(XmlRun &run, const XmlNode &wager, const QString &sLabel);
    // --- end XML wager file ---

private:
    Platform::Connection m_connection; // not owned: the program's one connection
    WriteGuard::HeldMark m_readMark;
    // What the last DeleteQuestion named, for the delete of the same list.
    AskedDelete m_deleteAsked;
    // A read that adds to what the collection holds: the mark those were read under stays.
    void KeepReadMark() { m_readMark.AddedRead(m_connection); }
    // The open wagers and debit/credit as LoadLedger gives them, without its refusal.
    PaymentLedger::Input ReadLedger(qint32 lPlayerID);
    std::optional<Settlement::PricingBook> m_pricingBook;
    std::optional<Settlement::ResultIds> m_resultIds;
    std::optional<QList<Settlement::WagerResultRow>> m_resultRows;
    QHash<qint32, QPair<QString, QString>> m_playerVigs; // parlay and reverse vig by player
    QHash<qint32, QString> m_seasonBetStyles;

    const QList<Settlement::WagerResultRow> &WagerResultRows();
    QPair<QString, QString> PlayerVigsOf(qint32 lPlayerID);
    QString SeasonBetStyleOf(qint32 lSeasonID);
    // What GradeWager reads, once read ahead (defined where it grades).
    struct GradingReads;
    std::shared_ptr<GradingReads> m_gradingReads;
    void DropPricingReads()
    {
        m_gradingReads.reset();
        m_pricingBook.reset();
        m_playerVigs.clear();
        m_seasonBetStyles.clear();
    }
    // Keeps what pricing read for as long as the outermost pricing call, save or run lasts.
    class PricingScope
    {
    public:
        explicit PricingScope(CWagers &wagers) : m_wagers(wagers)
        {
            if (m_wagers.m_pricingDepth++ == 0)
                m_wagers.DropPricingReads();
        }
        ~PricingScope()
        {
            if (--m_wagers.m_pricingDepth == 0)
                m_wagers.DropPricingReads();
        }
        PricingScope(const PricingScope &) = delete;
        PricingScope &operator=(const PricingScope &) = delete;

    private:
        CWagers &m_wagers;
    };
    int m_pricingDepth = 0;

    // ==== Wager book: state and helpers ==========================================================
    struct Filter
    {
        QStringList conditions;
        QVariantList params;
        void Add(const QString &condition, const QVariantList &values = {})
        {
            conditions.append(condition);
            params.append(values);
        }
        QString Where() const;
    };
    void LoadWager(qint32 WagerID, qint32 lSeasonID, const QString &sDateorWeek, WagerSearchType ResultFormat,
                   qint16 iPeriod, bool bMultiStraightWager, qint32 lScheduleID);
    void RemoveWager(qint32 WagerID);
    void AddError(const QString &sMessage);
    bool ValidateWagers(bool bIgnoreLimits, bool bVerifyLines, bool bIgnoreInactive, bool bPreventInProgressGames,
                        SaveReads &reads);
    SaveOutcome SaveWager(CWager &oWager, qint32 lSeasonID, qint16 iPeriod, bool bIgnoreLimits, SaveReads &reads);
    // Takes the player's row for the rest of the transaction (PostgreSQL) and gives his limits and
    // his balance as they stand then, the rest of player as it was, and the server's clock.
    SaveReads::Player LockPlayer(qint32 lPlayerID, SaveReads::Player player, QVariant &serverClock);
    // Inside the save's write, after its players: holds the games of the wager's chosen picks for
    // reading, in key order, and names those found gone ("The game ... was deleted on another
    // computer. Nothing was saved."); empty when every one is stored.
    QString HoldGames(CWager &oWager);
    // The pricing and grading reads of the outermost save start from what the connection keeps
    // of the book's setup, and give it back what they read (defined where the grading reads are).
    void TakeKeptSetup(const KeptSetup &kept);
    void GiveKeptSetup(KeptSetup &kept) const;
    // The stored wager's result and amounts; none when it is not stored. Raised as "Save Payment".
    std::optional<PaymentBasis> StoredPaymentBasis(qint32 lWagerID);
    // Why a paid amount left its wager for the player's debit/credit.
    enum class PaidMove { Regraded, PlayerChanged, Deleted, Cleared };
    // Adds amount to the player's debit/credit (> 0 the player owes it) and logs the change as a
    // move (never a negative amount), dated `when`, its comment naming the wager and why: a paid
    // amount a save, a regrade or a delete dropped goes there, and stays with the player it was
    // paid to or by when the wager is given to another.
    void AddToDebitCredit(qint32 lPlayerID, qint32 lWagerID, Currency amount, PaidMove why, const QDateTime &when,
                          const QString &source);
    // One move of an amount to a player's debit/credit, for AddToDebitCredit.
    struct DebitCreditMove
    {
        qint32 playerID = 0;
        qint32 wagerID = 0;
        Currency amount; // > 0 the player owes it
        PaidMove why;    // names the log row's comment and the debit/credit's part
    };
    // The moves of a list of wagers, in one statement per table: each player's debit/credit
    // changed by the sum of his moves, and one log row per move (a player deleted meanwhile has
    // none).
    void AddToDebitCredit(const QList<DebitCreditMove> &moves, const QDateTime &when, const QString &source);
    // The comment of a move's log row.
    static QString MoveComment(qint32 lWagerID, Currency amount, PaidMove why);
    // Inside a delete's transaction: deletes the stored wagers of the list, their players held
    // first (unless `players` names those held already), then their rows read (and held where the
    // server locks rows), and moves what was paid on each to its player's debit/credit. After
    // DeleteQuestion of the same list, refuses (kDeleteChanged, nothing written) when they are not
    // what it named.
    void DeleteMovingPaid(const QList<qint32> &wagerIDs, const QString &source, const QSet<qint32> *players = nullptr);
    // The players of the stored wagers of the list, held in key order (HoldPlayersOfWagers).
    QSet<qint32> HoldPlayersOf(const QList<qint32> &wagerIDs, const QString &source);
    // Deletes the wagers read and writes their moves, one statement per table.
    void DeleteGoing(const WagersGoing &going, const QString &source);
    QList<WagerGoing> ReadDeleteBases(const QList<qint32> &wagerIDs, WagerDeleteRule rule, bool lock);
    // Writes the wager's columns into row; gives what the write moved to a debit/credit, in the
    // words the clerk is told, or "" when nothing moved.
    QString WriteWagerRow(CWager &oWager, Platform::Recordset &row, qint32 lSeasonID, qint16 iPeriod,
                          const QDateTime &now);
    qint16 GetParlayCardFlag(CWager &oWager);
    qint16 GetTeaserCardFlag(CWager &oWager);
    void AddResultCondition(Filter &filter);
    void AddDateRange(Filter &filter) const;
    void AddSeasonDateWeek(Filter &filter, qint32 lSeasonID, const QString &sDateorWeek);
    Filter TotalsFilter(qint32 lWagerID, qint32 lSeasonID, const QString &sDateorWeek, qint32 lPlayerID,
                        qint32 lCustomBetID, qint16 iPeriod);
    // The summary statement with the filter's WHERE and without its order; its values in params.
    QString BuildWagerSummarySQL(WagerSearchType ResultFormat, const Filter &filter, QVariantList &params);

    KeyedCollection<std::shared_ptr<CWager>> m_wagers;
    Platform::Recordset m_rstData;
    QStringList m_errors;
    QList<SaveOutcome> m_saveOutcomes;
    qint32 m_searchWagerResultID = 0;
    QDate m_searchStartDate; // null: not set
    QDate m_searchEndDate;
    bool m_outstandingBalanceOnly = false;
    bool m_silent = false;
    // Set by the grading run while it saves the wagers it has graded: the save then grades nothing.
    bool m_updatingResults = false;
    // ==== end of the wager book's state ==========================================================
};

class CWagers::Remover final : public WagerRemover
{
public:
    WagersGoing ReadGoing(const Platform::Connection &connection, const QList<qint32> &wagerIDs, WagerDeleteRule rule,
                          bool lock) override;
    void Remove(const Platform::Connection &connection, const WagersGoing &going, const QString &source) override;
};

} // namespace Corbalt
