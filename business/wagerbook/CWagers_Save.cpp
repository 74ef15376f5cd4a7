#include "business/wagerbook/CWagers.h"

#include "business/accounts/CPlayer.h"
#include "business/accounts/DebitCreditRecord.h"
#include "business/datacore/BookNames.h"
#include "business/datacore/FieldLoader.h"
#include "business/datacore/FieldValues.h"
#include "business/datacore/modCorbalt.h"
#include "business/reference/CSeason.h"
#include "business/settlement/WagerAmounts.h"
#include "business/wagerbook/CWager.h"
#include "business/wagerbook/KeptSetup.h"
#include "business/wagerbook/SaveReads.h"
#include "common/CCommon.h"
#include "common/Conversion.h"
#include "common/CorbaltError.h"
#include "common/LineBreak.h"
#include "common/MoneyText.h"
#include "common/Variant.h"
#include "platform/recordset/BulkRows.h"
#include "platform/recordset/Command.h"
#include "platform/recordset/RowReader.h"
#include "platform/recordset/SqlDialect.h"

#include <QMetaMethod>

#include <map>
#include <optional>

namespace Corbalt {

using namespace Platform;

namespace {

using FieldValues::KeyOf;
using FieldValues::FieldText;
using FieldValues::FieldNumber;
using FieldValues::FieldValue;

const QString kSaveWagers = QStringLiteral("Save Wagers");
using BookNames::kPlayerLost;
const QString kPending = QStringLiteral("Pending");
using BookNames::kRoundRobin;

using FieldValues::SetField;

bool Is(const QString &name, const char *column)
{
    return name.compare(QLatin1String(column), Qt::CaseInsensitive) == 0;
}

// What a save changes in a wager held in memory, so that a save that fails leaves the wager as
// it was and a second try starts from the same values.
class WagerSnapshot
{
public:
    explicit WagerSnapshot(CWager &wager)
        : m_wager(wager)
        , m_picksWagerID(wager.Picks().WagerID())
        , m_picksCustomBetID(wager.Picks().CustomBetID())
        , m_picksSeasonID(wager.Picks().SeasonID())
        , m_parlayCard(wager.Picks().ParlayCard())
        , m_teaserCard(wager.Picks().TeaserCard())
    {
        for (const auto &field : wager.Fields())
            m_fields.append({field->Name(), field->Value(), field->OriginalValue()});
    }
    void Restore()
    {
        for (const auto &saved : m_fields) {
            if (CField *field = m_wager.Fields().Item(saved.name)) {
                field->SetValue(saved.value);
                field->SetOriginalValue(saved.original);
            }
        }
        CPicks &picks = m_wager.Picks();
        picks.SetWagerID(m_picksWagerID);
        picks.SetCustomBetID(m_picksCustomBetID);
        if (picks.SeasonID() != m_picksSeasonID)
            picks.SetSeasonID(m_picksSeasonID);
        picks.SetParlayCard(m_parlayCard);
        picks.SetTeaserCard(m_teaserCard);
    }

private:
    struct Saved
    {
        QString name;
        QVariant value;
        QVariant original;
    };
    CWager &m_wager;
    QList<Saved> m_fields;
    qint32 m_picksWagerID;
    qint32 m_picksCustomBetID;
    qint32 m_picksSeasonID;
    bool m_parlayCard;
    bool m_teaserCard;
};

// The book's setup as the checks take it.
SaveReads::Setup SetupOf(const Settlement::PricingBook &book)
{
    SaveReads::Setup setup;
    setup.customBets.reserve(book.customBets.size());
    for (const Settlement::CustomBetRow &bet : book.customBets)
        setup.customBets.insert(bet.customBetId, {bet.betType, bet.description, bet.teams});
    for (const Settlement::ReverseSetupRow &row : book.reverseSetup)
        setup.reverseSetup.append({row.category, row.subCategory, row.setupValue});
    setup.applyVig = book.applyVig;
    return setup;
}

} // namespace

bool CWagers::ValidateWagers(bool bIgnoreLimits, bool bVerifyLines, bool bIgnoreInactive,
                             bool bPreventInProgressGames, SaveReads &reads)
{
    m_errors.clear();
    bool valid = true;
    if (m_wagers.IsEmpty()) {
        AddError(QStringLiteral("Nothing to save."));
        valid = false;
    }
    for (auto &wager : m_wagers) {
        if (wager->BetType().isEmpty())
            wager->SetCustomBetID(FieldText(wager->Fields(), QStringLiteral("CustomBetID")));
        if (!wager->ValidateWager(bIgnoreLimits, bVerifyLines, bIgnoreInactive, bPreventInProgressGames, &reads))
            valid = false;
    }
    if (!valid)
        Q_EMIT RecordInvalid();
    return valid;
}

bool CWagers::Save(const SaveOptions &options)
{
    return Save(options.seasonID, options.dateOrWeek, options.noRefresh, options.period, options.ignoreLimits,
                options.verifyLines, options.ignoreInactive, options.preventInProgressGames);
}

bool CWagers::Save(qint32 lSeasonID, const QString &sDateorWeek, bool bNoRefresh, qint16 iPeriod,
                   bool bIgnoreLimits, bool bVerifyLines, bool bIgnoreInactive, bool bPreventInProgressGames)
{
    PricingScope scope(*this);
    m_saveOutcomes.clear();
    short cancel = 0;
    Q_EMIT BeforeRecordSave(cancel);
    if (cancel != 0)
        return false;
    // The book's setup is read once for the whole save: the checks, the picks' checks before the
    // write and the pricing all take it from here, and from one save to the next the connection
    // keeps it while its marks stay. A failed read is left for each of them to meet with a read
    // of its own, as outside a save. A save inside another pricing call keeps nothing: what that
    // call read may be older than the marks.
    SaveReads reads;
    if (m_pricingDepth == 1) {
        try {
            reads.kept = &KeptSetup::Checked(m_connection);
            TakeKeptSetup(*reads.kept);
        } catch (const std::exception &) {
            reads.kept = nullptr;
        }
    }
    // A screen read before a restore hears of the restore before any check of the save: the
    // marks just read tell it, or one small read when they could not be kept.
    if (reads.kept)
        WriteGuard::RefuseIfRestored(m_connection, kSaveWagers, m_readMark, reads.kept->RestoreMark());
    else
        WriteGuard::RefuseIfRestored(m_connection, kSaveWagers, m_readMark);
    try {
        if (reads.kept && reads.kept->setup) {
            reads.setup = reads.kept->setup;
        } else {
            reads.setup = SetupOf(Book());
            if (reads.kept)
                reads.kept->setup = reads.setup;
        }
    } catch (const std::exception &) {
    }
    if (!ValidateWagers(bIgnoreLimits, bVerifyLines, bIgnoreInactive, bPreventInProgressGames, reads))
        return false;
    // A game already over is asked about before the confirmation, and only where someone answers.
    if (isSignalConnected(QMetaMethod::fromSignal(&CWagers::GamesFinished))) {
        for (auto &wager : m_wagers) {
            if (!wager->DataChanged() && wager->State() != kEditAdd)
                continue;
            const QStringList games = FinishedGames(*wager);
            if (games.isEmpty())
                continue;
            Q_EMIT GamesFinished(games, cancel);
            if (cancel != 0) {
                AddError(QStringLiteral("Not saved: ") + games.join(QStringLiteral(", "))
                         + (games.size() == 1 ? QStringLiteral(" is final.") : QStringLiteral(" are final.")));
                return false;
            }
        }
    }
    // The confirmation comes before any transaction: nothing is locked while the user reads it.
    Q_EMIT ConfirmWager(cancel);
    if (cancel != 0)
        return false;

    // The wagers held when the save begins; the reload adds wagers that are not visited again.
    QList<std::shared_ptr<CWager>> wagers;
    for (auto &wager : m_wagers)
        wagers.append(wager);

    QStringList failures;
    bool refused = false;
    for (auto &wager : wagers) {
        SaveOutcome outcome;
        outcome.heldKey = KeyOf(FieldNumber(wager->Fields(), QStringLiteral("WagerID")));
        if (!wager->DataChanged() && wager->State() != kEditAdd) {
            m_saveOutcomes.append(outcome);
            continue;
        }
        // The period the wager was made for, which its reload keeps.
        const qint16 period = static_cast<qint16>(FieldNumber(wager->Fields(), QStringLiteral("Period")));
        WagerSnapshot snapshot(*wager);
        try {
            outcome = SaveWager(*wager, lSeasonID, iPeriod, bIgnoreLimits, reads);
            outcome.heldKey = KeyOf(FieldNumber(wager->Fields(), QStringLiteral("WagerID")));
        } catch (const CorbaltError &e) {
            snapshot.Restore();
            // The guard's refusal stands for every wager of the screen: told as it is.
            if (e.Number() == WriteGuard::kWriteRefused) {
                AddError(e.Description());
                throw;
            }
            outcome.kind = SaveOutcome::Failed;
            outcome.message = e.Description();
        }
        switch (outcome.kind) {
        case SaveOutcome::Refused:
            snapshot.Restore();
            wager->AddError(outcome.message);
            refused = true;
            break;
        case SaveOutcome::Failed:
            AddError(outcome.message);
            failures.append(outcome.message);
            break;
        case SaveOutcome::Saved:
            if (!bNoRefresh) {
                RemoveWager(outcome.heldKey);
                try {
                    GetWagers(outcome.wagerID, WagerSearchType::Normal, lSeasonID, sDateorWeek, 0, 0, period);
                } catch (const CorbaltError &e) {
                    AddError(e.Description());
                    failures.append(e.Description());
                }
            }
            break;
        case SaveOutcome::Unchanged:
            break;
        }
        m_saveOutcomes.append(outcome);
    }
    if (!failures.isEmpty())
        throw CorbaltError(modCorbalt::kSaveFailed, kSaveWagers, failures.join(QStringLiteral("\r\n")));
    if (refused) {
        Q_EMIT RecordInvalid();
        return false;
    }
    Q_EMIT RecordSaveComplete();
    return true;
}

CWagers::SaveOutcome CWagers::SaveWager(CWager &oWager, qint32 lSeasonID, qint16 iPeriod, bool bIgnoreLimits,
                                        SaveReads &reads)
{
    SaveOutcome outcome;
    CFields &fields = oWager.Fields();
    const bool isNew = oWager.State() == kEditAdd;
    const qint32 playerID = KeyOf(FieldNumber(fields, QStringLiteral("PlayerID")));

    // What the save reads and needs no lock for is read before the player's row is taken, so that
    // the row is held only for the limits, the credit check and the writes: the book's setup, the
    // results, the player's vigs and the season's bet style the pricing keeps, the server's clock
    // and the picks' checks. The games it grades by are read inside the write, under their hold.
    // A pricing read that fails here is made again where it is used and fails there, as it always
    // did. The player's row the checks read gives the pricing his vigs.
    if (const auto read = reads.players.constFind(playerID); read != reads.players.cend())
        m_playerVigs.insert(playerID, {read->parlayVig, read->reverseVig});
    try {
        ReadForPricing(oWager, lSeasonID);
        ReadForPricing(oWager, oWager.Picks().SeasonID());
        // The book's setup (custom bets, reverse setup, manager row) and the grading rules.
        Book();
        if (!m_updatingResults)
            ReadForGrading(oWager, iPeriod, false);
    } catch (const std::exception &) {
    }
    if (reads.kept)
        GiveKeptSetup(*reads.kept);
    CPicks &picks = oWager.Picks();
    picks.SetCustomBetID(KeyOf(FieldNumber(fields, QStringLiteral("CustomBetID"))));
    bool picksChecked = false;
    std::optional<CorbaltError> picksUnreadable;
    try {
        picksChecked = picks.CheckForSave(&reads);
    } catch (const CorbaltError &e) {
        picksUnreadable = e;
    }

    BookWrite transaction(m_connection, kSaveWagers, m_readMark, WriteGuard::ShownPlayer{playerID, oWager.PlayerAlias()});
    // The rights as the role holds them now: a new wager stands on adding wagers, a changed one on
    // changing them, and the narrower right holds its user to games not yet begun.
    WriteGuard::RequireRight(m_connection, kSaveWagers,
                             isNew ? WriteGuard::kAddWagersRight
                                   : WriteGuard::kModifyWagersRight + QLatin1Char('*') + WriteGuard::kModifyBeforeStartRight);
    if (!isNew && iPeriod <= 1 && WriteGuard::UserHolds(m_connection, WriteGuard::kModifyBeforeStartRight)
        && WagerContainsInProgressGames(&oWager, KeyOf(FieldNumber(fields, QStringLiteral("WagerID"))))) {
        outcome.kind = SaveOutcome::Refused;
        outcome.message = QStringLiteral("You are not allowed to modify wagers that contain games that have begun. "
                                         "Nothing was saved.");
        return outcome;
    }
    // The player's row is held until the wager is written, so that two clerks cannot both spend
    // the same credit; SQLite's transaction already holds the write lock from its start. The limits
    // are checked with the row as it is now: read with the lock, or read again inside SQLite's.
    // The stamps are the server's clock as the lock was taken.
    const SqlDialect &dialect = m_connection.Dialect();
    const qint32 storedKey = isNew ? 0 : KeyOf(FieldNumber(fields, QStringLiteral("WagerID")));
    // A wager given to another player moves what was paid on it to the first: his row is held
    // with the new one's, in key order, read from the wager without a hold and compared below.
    qint32 storedPlayer = 0;
    if (storedKey != 0)
        storedPlayer = KeyOf(Conv::Val(Variant::TrimmedText(Command(m_connection).ExecuteScalar(
            QStringLiteral("SELECT PlayerID FROM Wager WHERE WagerID = ?"), QVariantList{storedKey}, kSaveWagers))));
    if (storedPlayer != 0 && storedPlayer != playerID && playerID != 0)
        BookWrite::Hold(m_connection, kSaveWagers,
                        QStringLiteral("SELECT PlayerID FROM Player WHERE PlayerID IN (?, ?) ORDER BY PlayerID"),
                        QVariantList{storedPlayer, playerID});
    QDateTime now;
    if (dialect.LocksRowsForUpdate() && playerID != 0) {
        QVariant clock;
        reads.players[playerID] = LockPlayer(playerID, reads.players.value(playerID), clock);
        now = clock.isValid() ? modCorbalt::ServerDateOf(clock) : modCorbalt::GetServerDate(m_connection);
    } else {
        reads.players.remove(playerID);
        now = modCorbalt::GetServerDate(m_connection);
    }
    // Then the games, and the wager itself: what the save grades by is the result stored as it
    // writes, and a game deleted meanwhile is refused in words.
    if (const QString gone = HoldGames(oWager); !gone.isEmpty()) {
        outcome.kind = SaveOutcome::Refused;
        outcome.message = gone;
        return outcome;
    }
    if (storedKey != 0)
        BookWrite::Hold(m_connection, kSaveWagers, QStringLiteral("SELECT WagerID FROM Wager WHERE WagerID = ?"),
                        QVariantList{storedKey});
    try {
        if (!m_updatingResults)
            ReadForGrading(oWager, iPeriod, true);
    } catch (const std::exception &) {
    }
    if (!bIgnoreLimits) {
        QString sMsg;
        if (!oWager.CheckLimits(sMsg, &reads)) {
            outcome.kind = SaveOutcome::Refused;
            outcome.message = sMsg;
            return outcome;
        }
    }

    Recordset row;
    modCorbalt::NewRecordset(row, m_connection);
    const QString login = Variant::Text(CCommon().GetUser());
    const auto cut = [&](const char *column) {
        const CField *field = fields.Item(QString::fromLatin1(column));
        return field && field->Length() > 0 ? login.left(field->Length()) : login;
    };
    if (isNew) {
        row.OpenEmpty(QStringLiteral("Wager"), m_connection);
        row.AddNew();
        SetField(fields, QStringLiteral("AddedBy"), cut("AddedBy"));
        SetField(fields, QStringLiteral("ModifiedBy"), FieldText(fields, QStringLiteral("AddedBy")));
    } else {
        const qint32 key = storedKey;
        row.Open(QStringLiteral("SELECT * FROM Wager WHERE WagerID = ?"), m_connection, QVariantList{key});
        if (row.IsEOF())
            throw CorbaltError(modCorbalt::kSaveFailed, kSaveWagers,
                               QStringLiteral("The wager %1 is no longer stored.").arg(key));
        if (KeyOf(Conv::Val(Variant::TrimmedText(row.Value(QStringLiteral("PlayerID"))))) != storedPlayer) {
            outcome.kind = SaveOutcome::Refused;
            outcome.message = QStringLiteral("Wager ID %1 was given to another player on another computer while "
                                             "it was saved here. Nothing was saved.")
                                  .arg(key);
            return outcome;
        }
        SetField(fields, QStringLiteral("ModifiedBy"), cut("ModifiedBy"));
        SetField(fields, QStringLiteral("ExportStatus"), QStringLiteral("R"));
        SetField(fields, QStringLiteral("ExportDate"), QString());
    }

    const QString moved = WriteWagerRow(oWager, row, lSeasonID, iPeriod, now);
    row.Update();
    const qint32 wagerID = KeyOf(Conv::Val(Variant::TrimmedText(row.Value(QStringLiteral("WagerID")))));
    const qint32 customBetID = KeyOf(Conv::Val(Variant::TrimmedText(row.Value(QStringLiteral("CustomBetID")))));
    row.Close();

    picks.SetWagerID(wagerID);
    picks.SetCustomBetID(customBetID);
    // The picks' checks ran before the lock; their failure is the save's failure here, after the
    // limits, as when they ran inside it.
    if (picksUnreadable)
        throw *picksUnreadable;
    if (!picksChecked) {
        QString why = picks.Errors().join(QStringLiteral("; "));
        for (auto &pick : picks) {
            if (!pick->Errors().isEmpty())
                why += (why.isEmpty() ? QString() : QStringLiteral("; ")) + pick->Errors().join(QStringLiteral("; "));
        }
        throw CorbaltError(modCorbalt::kSaveFailed, kSaveWagers,
                           QStringLiteral("The picks of the wager could not be saved%1")
                               .arg(why.isEmpty() ? QStringLiteral(".") : QStringLiteral(": ") + why));
    }
    picks.SaveChecked(now);
    transaction.Commit();
    outcome.kind = SaveOutcome::Saved;
    outcome.wagerID = wagerID;
    outcome.moved = moved;
    return outcome;
}

SaveReads::Player CWagers::LockPlayer(qint32 lPlayerID, SaveReads::Player player, QVariant &serverClock)
{
    // One round trip: the server's function locks the row, then reads the limits, the balance
    // with the lock held and the clock (a server that locks rows has it).
    RowReader row;
    row.Open(QStringLiteral("SELECT CreditLimit, WagerLimit, Recipient, BalanceDue, ServerNow "
                            "FROM fnLockPlayerForSave(?)"),
             m_connection, QVariantList{lPlayerID});
    enum { CreditLimit, WagerLimit, Recipient, BalanceDue, ServerNow };
    player.found = row.Next();
    player.creditLimit = player.found ? row.Value(CreditLimit) : QVariant();
    player.wagerLimit = player.found ? row.Value(WagerLimit) : QVariant();
    // Only the balance read under the lock serves the check under it.
    player.balance.reset();
    if (player.found)
        player.balance = SaveReads::Player::Balance{row.Value(Recipient), row.Value(BalanceDue)};
    serverClock = player.found ? row.Value(ServerNow) : QVariant();
    return player;
}

QString CWagers::HoldGames(CWager &oWager)
{
    // The chosen picks' games, each once; a pick names its game as the board showed it.
    std::map<qint32, QString> games;
    for (auto &pick : oWager.Picks()) {
        if (pick->Number(QStringLiteral("MoneyLineTeamID")) == 0 && pick->Number(QStringLiteral("LineTeamID")) == 0
            && pick->Number(QStringLiteral("OverUnderID")) == 0)
            continue;
        const qint32 game = KeyOf(pick->Number(QStringLiteral("ScheduleID")));
        if (game == 0 || games.count(game) != 0)
            continue;
        const QString away = pick->Text(QStringLiteral("Away Team")).trimmed();
        const QString home = pick->Text(QStringLiteral("Home Team")).trimmed();
        const QString entity = pick->Text(QStringLiteral("Entity")).trimmed();
        QString name = !away.isEmpty() && !home.isEmpty() ? away + QStringLiteral(" @ ") + home : entity;
        if (name.isEmpty())
            name = QStringLiteral("with ID %1").arg(game);
        games.emplace(game, name);
    }
    if (games.empty())
        return {};
    BulkRows keys(m_connection.Dialect(), {QStringLiteral("INTEGER")});
    for (const auto &[game, name] : games)
        keys.Add(game);
    const QString held = BookWrite::Holding(
        m_connection, kSaveWagers,
        QStringLiteral("SELECT S.ScheduleID FROM Schedule S WHERE S.ScheduleID IN (SELECT V.column1 FROM %1) "
                       "ORDER BY S.ScheduleID")
            .arg(keys.Source()),
        BookWrite::HeldFor::Read);
    RowReader rows;
    rows.Open(held, m_connection, keys.Parameters());
    qint64 found = 0;
    while (rows.Next()) {
        if (rows.WholeNumber(0, &found))
            games.erase(static_cast<qint32>(found));
    }
    rows.Close();
    if (games.empty())
        return {};
    QStringList gone;
    for (const auto &[game, name] : games)
        gone << name;
    return (gone.size() == 1 ? QStringLiteral("The game %1 was deleted on another computer.").arg(gone.first())
                             : QStringLiteral("The games %1 were deleted on another computer.")
                                   .arg(gone.join(QStringLiteral(", "))))
        + QStringLiteral(" Nothing was saved.") + kCrLf + kCrLf
        + QStringLiteral("Read the board again and enter the wager on the games as they are now.");
}

QString CWagers::MoveComment(qint32 lWagerID, Currency amount, PaidMove why)
{
    if (why == PaidMove::Cleared)
        return QStringLiteral("Wager %1 deleted with its games: %2 still owed on it moved to debit/credit")
            .arg(QString::number(lWagerID), PaymentLedger::CommentAmount(amount));
    QString reason = QStringLiteral("given to another player");
    if (why == PaidMove::Regraded)
        reason = QStringLiteral("regraded");
    else if (why == PaidMove::Deleted)
        reason = QStringLiteral("deleted");
    return QStringLiteral("Wager %1 %2: paid %3 moved to debit/credit")
        .arg(QString::number(lWagerID), reason, PaymentLedger::CommentAmount(amount));
}

void CWagers::AddToDebitCredit(qint32 lPlayerID, qint32 lWagerID, Currency amount, PaidMove why,
                               const QDateTime &when, const QString &source)
{
    AddToDebitCredit({{lPlayerID, lWagerID, amount, why}}, when, source);
}

void CWagers::AddToDebitCredit(const QList<DebitCreditMove> &moves, const QDateTime &when, const QString &source)
{
    // Only ever a part of the save, regrade or delete that moved the amounts.
    BookWrite::Require(m_connection, source);
    if (moves.isEmpty())
        return;
    const SqlDialect &dialect = m_connection.Dialect();
    BulkRows changes(dialect, {QStringLiteral("INTEGER"), QStringLiteral("NUMERIC(19,4)")});
    BulkRows rows(dialect, {QStringLiteral("INTEGER"), QStringLiteral("VARCHAR(20)"), QStringLiteral("NUMERIC(19,4)"),
                            QStringLiteral("VARCHAR(1000)")});
    // Each player's moves summed once, so that the update joins one row per player.
    std::map<qint32, Currency> perPlayer;
    QList<DebitCreditRecord::Change> parts;
    for (const DebitCreditMove &move : moves) {
        perPlayer[move.playerID] += move.amount;
        parts.append({move.playerID,
                      move.why == PaidMove::Cleared ? PaymentLedger::DebitCreditPart::DeletedBalance
                                                    : PaymentLedger::DebitCreditPart::MovedPayment,
                      move.amount});
        const PaymentLedger::HistoryRow history = PaymentLedger::DebitCreditHistory(
            move.amount, MoveComment(move.wagerID, move.amount, move.why), PaymentKind::Move);
        rows.Add(move.playerID);
        rows.Add(history.recipient);
        rows.Add(QVariant::fromValue(history.amount));
        rows.Add(history.comment);
    }
    for (const auto &[player, change] : perPlayer) {
        changes.Add(player);
        changes.Add(QVariant::fromValue(change));
    }
    const Command command(m_connection);
    command.Execute(QStringLiteral("UPDATE Player SET OverPayment = COALESCE(OverPayment, 0) + V.column2 FROM %1 "
                                   "WHERE Player.PlayerID = V.column1")
                        .arg(changes.Source()),
                    changes.Parameters(), source);
    DebitCreditRecord::Add(m_connection, parts, source);
    // A player deleted meanwhile takes his wagers with him: there is no one to owe it.
    CPlayer payments;
    payments.SetActiveConnection(m_connection);
    payments.AddPaymentHistories(rows, when, PaymentKind::Move);
}

QString CWagers::WriteWagerRow(CWager &oWager, Recordset &row, qint32 lSeasonID, qint16 iPeriod, const QDateTime &now)
{
    CFields &fields = oWager.Fields();
    const bool isNew = oWager.State() == kEditAdd;
    const QString betType = oWager.BetType().trimmed();

    // A lost wager whose stake was raised to what the player owed is priced from the stake it
    // was placed with.
    Settlement::PricingWager before = PricingWagerOf(oWager, lSeasonID);
    before.result = oWager.Result() == kPlayerLost ? Settlement::ResultKind::Lost : Settlement::ResultKind::Pending;
    const Currency stake = Settlement::StakeToPrice(before, FieldValue(fields, QStringLiteral("OrigWagerAmt")));
    SetField(fields, QStringLiteral("WagerAmt"), stake.ToString());

    if (!m_updatingResults)
        GradeWager(oWager, iPeriod);

    Currency payout;
    if (betType == kRoundRobin)
        payout = oWager.Result() == kPending ? Currency() : ComputeRoundRobinPayout(oWager, lSeasonID);
    else
        payout = ComputePayout(oWager, lSeasonID);
    std::optional<Settlement::StoredAmounts> stored;
    if (!isNew)
        stored = Settlement::StoredAmounts{WagerResultIds().KindOf(row.Value(QStringLiteral("WagerResultID"))),
                                           row.Value(QStringLiteral("PayOut")), row.Value(QStringLiteral("AmtPaid")),
                                           row.Value(QStringLiteral("WagerAmt"))};
    Settlement::AmountColumns amounts = Settlement::WagerAmountsToWrite(
        WagerResultIds().KindOf(FieldValue(fields, QStringLiteral("WagerResultID"))), payout, stake,
        FieldValue(fields, QStringLiteral("OrigWagerAmt")), stored ? &*stored : nullptr);
    // A paid amount stays with the player it was paid to or by: a wager given to another player
    // carries none for him.
    const qint32 storedPlayer = stored ? KeyOf(Conv::Val(Variant::TrimmedText(row.Value(QStringLiteral("PlayerID"))))) : 0;
    const bool playerChanged = stored && storedPlayer != KeyOf(FieldNumber(fields, QStringLiteral("PlayerID")));
    if (playerChanged)
        amounts.amtPaid = Variant::Null();
    QString moved;
    if (const auto paid = Settlement::PaidToDebitCredit(stored ? &*stored : nullptr, amounts)) {
        const qint32 wagerID = KeyOf(Conv::Val(Variant::TrimmedText(row.Value(QStringLiteral("WagerID")))));
        AddToDebitCredit(storedPlayer, wagerID, *paid, playerChanged ? PaidMove::PlayerChanged : PaidMove::Regraded,
                         now, kSaveWagers);
        const QString amount = PaymentLedger::CommentAmount(*paid);
        const QString side = *paid > Currency() ? QStringLiteral("player") : QStringLiteral("manager");
        const auto name = [this](Settlement::ResultKind kind) {
            return Variant::Text(GetWagerResultName(WagerResultIds().IdOf(kind)));
        };
        moved = playerChanged
            ? QStringLiteral("Wager ID %1: the %2 paid to the %3 stays with the player it was paid with; it was moved "
                             "to his debit/credit.")
                  .arg(QString::number(wagerID), amount, side)
            : Settlement::PaidMoveMessage(
                  wagerID,
                  Settlement::PaidMoveReason(*stored, amounts, name(stored->result),
                                             name(WagerResultIds().KindOf(FieldValue(fields, QStringLiteral("WagerResultID"))))),
                  *paid);
    }
    SetField(fields, QStringLiteral("WagerAmt"), amounts.wagerAmt.ToString());
    SetField(fields, QStringLiteral("OrigWagerAmt"),
             Variant::TrimmedText(amounts.origWagerAmt).isEmpty() ? Variant::Null()
                                                                  : QVariant(StoredMoney(amounts.origWagerAmt).ToString()));

    for (const Field &column : row.Fields()) {
        const QString name = column.Name();
        if (Is(name, "WagerID"))
            continue;
        CField *field = fields.Item(name);
        if (!field)
            throw CorbaltError(modCorbalt::kSaveFailed, kSaveWagers,
                               QStringLiteral("The wager has no field %1.").arg(name));
        const int type = field->DataType();
        if (type == VarType::Integer || type == VarType::Double || type == VarType::Currency) {
            if (Is(name, "AmtPaid")) {
                if (Variant::IsNull(amounts.amtPaid))
                    column.SetValue(Variant::Null());
                continue;
            }
            if (Is(name, "PayOut")) {
                column.SetValue(QVariant::fromValue(amounts.payOut));
                continue;
            }
            if (Is(name, "TotalPayout")) {
                column.SetValue(QVariant::fromValue(amounts.totalPayout));
                continue;
            }
            if (lSeasonID == CSeason::kTodaysGames && Is(name, "ParlayCard") && betType == QLatin1String("Parlay")) {
                const qint16 flag = GetParlayCardFlag(oWager);
                field->SetValue(flag);
                field->SetOriginalValue(flag);
            } else if (lSeasonID == CSeason::kTodaysGames && Is(name, "TeaserCard")
                       && betType == QLatin1String("Teaser")) {
                const qint16 flag = GetTeaserCardFlag(oWager);
                field->SetValue(flag);
                field->SetOriginalValue(flag);
            }
            const std::optional<QVariant> value = FieldWriteValue(*field, Variant::Null());
            if (!value)
                throw CorbaltError(modCorbalt::kSaveFailed, kSaveWagers, FieldValueError(*field));
            column.SetValue(*value);
        } else if (type == VarType::String) {
            QString text = Variant::Text(field->Value());
            if (text.isNull())
                text = QStringLiteral("");
            column.SetValue(text);
        }
    }
    if (isNew || Variant::TrimmedText(row.Value(QStringLiteral("AddDate"))).isEmpty())
        row.SetValue(QStringLiteral("AddDate"), now);
    row.SetValue(QStringLiteral("ModifiedDate"), now);
    if (Variant::TrimmedText(row.Value(QStringLiteral("ExportStatus"))) != QLatin1String("E"))
        row.SetValue(QStringLiteral("ExportDate"), Variant::Null());
    return moved;
}

namespace {

// A card is a wager whose chosen picks are on games of more than one season.
bool SpansSeasons(CPicks &picks)
{
    QString reference;
    for (auto &pick : picks) {
        const bool chosen = !pick->Text(QStringLiteral("MoneyLineTeamID")).isEmpty()
            || !pick->Text(QStringLiteral("LineTeamID")).isEmpty() || !pick->Text(QStringLiteral("OverUnderID")).isEmpty();
        const QString season = pick->Text(QStringLiteral("SeasonID"));
        if (!chosen || season.isEmpty())
            continue;
        if (reference.isEmpty())
            reference = season;
        else if (Conv::Val(season) != Conv::Val(reference))
            return true;
    }
    return false;
}

} // namespace

qint16 CWagers::GetParlayCardFlag(CWager &oWager)
{
    if (!SpansSeasons(oWager.Picks()))
        return 0;
    oWager.Picks().SetParlayCard(true);
    return 1;
}

qint16 CWagers::GetTeaserCardFlag(CWager &oWager)
{
    if (!SpansSeasons(oWager.Picks()))
        return 0;
    oWager.Picks().SetTeaserCard(true);
    return 1;
}

bool CWagers::Delete(qint32 lWagerID)
{
    if (lWagerID < 1)
        return false;
    const QString source = QStringLiteral("Delete Wager");
    try {
        // Its picks go with it (the key cascades); what was paid on it stays in the player's books.
        BookWrite transaction(m_connection, source, m_readMark);
        WriteGuard::RequireRight(m_connection, source, WriteGuard::kDeleteWagersRight);
        DeleteMovingPaid({lWagerID}, source);
        transaction.Commit();
    } catch (const CorbaltError &e) {
        throw CorbaltError(e.Number(), source, e.Description());
    }
    RemoveWager(lWagerID);
    Q_EMIT RecordDeleteComplete();
    return true;
}

bool CWagers::DeleteBeforeGameStart(CWager *oWager, qint32 lWagerID, qint16 iPeriod)
{
    if (lWagerID < 1)
        return false;
    const QString source = QStringLiteral("Delete Wager");
    {
        // SQLite's transaction holds the write lock from its start; a server that locks rows
        // holds the wager's player, then its row, so no grading run writes it between the check
        // and the delete.
        BookWrite transaction(m_connection, source, m_readMark);
        WriteGuard::RequireRight(m_connection, source,
                                   WriteGuard::kDeleteWagersRight + QLatin1Char('*') + WriteGuard::kDeleteBeforeStartRight);
        const QSet<qint32> players = HoldPlayersOf({lWagerID}, source);
        BookWrite::Hold(m_connection, source, QStringLiteral("SELECT WagerID FROM Wager WHERE WagerID = ?"),
                        QVariantList{lWagerID}, BookWrite::HeldFor::Remove);
        if (DeleteRefusedBeforeGameStart(oWager, lWagerID, iPeriod))
            return false;
        try {
            DeleteMovingPaid({lWagerID}, source, &players);
            transaction.Commit();
        } catch (const CorbaltError &e) {
            throw CorbaltError(e.Number(), source, e.Description());
        }
    }
    RemoveWager(lWagerID);
    Q_EMIT RecordDeleteComplete();
    return true;
}

bool CWagers::DeleteAll()
{
    try {
        const QString source = QStringLiteral("Delete All Wagers");
        BookWrite transaction(m_connection, source, m_readMark);
        // As weighty as a restore: the right to delete wagers and full maintenance access.
        WriteGuard::RequireRight(m_connection, source, WriteGuard::kDeleteWagersRight);
        WriteGuard::RequireRight(m_connection, source, WriteGuard::kFullMaintenanceRight);
        const Command command(m_connection);
        command.Execute(QStringLiteral("DELETE FROM Wager"), {}, source);
        command.Execute(QStringLiteral("DELETE FROM PaymentHistory"), {}, source);
        command.Execute(QStringLiteral("UPDATE Player SET Overpayment = 0"), {}, source);
        DebitCreditRecord::ClearAll(m_connection, source);
        transaction.Commit();
    } catch (const CorbaltError &e) {
        throw CorbaltError(e.Number(), QStringLiteral("Delete All Wagers"), e.Description());
    }
    Clear();
    return true;
}

} // namespace Corbalt
