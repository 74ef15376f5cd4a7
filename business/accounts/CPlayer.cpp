#include "business/accounts/CPlayer.h"

#include "business/accounts/CManager.h"
#include "business/accounts/DebitCreditRecord.h"
#include "business/datacore/ListBox.h"
#include "business/datacore/modCorbalt.h"
#include "common/CCommon.h"
#include "common/Conversion.h"
#include "common/LineBreak.h"
#include "common/MoneyText.h"
#include "common/Variant.h"
#include "platform/recordset/BulkRows.h"
#include "platform/recordset/Command.h"
#include "platform/recordset/RowReader.h"
#include "platform/recordset/SqlDialect.h"

#include <QMap>
#include <QScopeGuard>

namespace Corbalt {

namespace {

// Lists of players stand in the book's one order of names (SqlDialect::NameOrder).
QString PlayerList(const Platform::SqlDialect &dialect)
{
    return QStringLiteral("SELECT P.PlayerID, CASE P.Active WHEN 1 THEN 'Yes' ELSE 'No' END AS \"Active\", P.Alias, "
                          "P.FirstName AS \"First Name\", P.LastName AS \"Last Name\", P.Email, P.Phone, P.Fax, "
                          "P.Notes FROM Player P ORDER BY ")
           + dialect.NameOrder(QStringLiteral("P.Alias")) + QStringLiteral(", P.PlayerID");
}

// "Balance Due" here is only the adjustment with its sign turned: the initial balance the
// player screen shows.
const QString kOnePlayer = QStringLiteral(
    "SELECT P.PlayerID, P.Active, P.Alias, P.FirstName, P.LastName, P.Email, P.Phone, P.Fax, P.OverPayment, "
    "-P.OverPayment AS \"Balance Due\", P.StraightVig, P.ParlayVig, P.TeaserVig, P.ReverseVig, P.RoundRobinVig, "
    "P.IfVig, P.CreditLimit, P.WagerLimit, P.Notes FROM Player P WHERE P.PlayerID = ?");

// The balance due comes from vPlayerBalance: what the book owes on won wagers less what the
// player owes on lost ones less the adjustment, summed exactly in the database and compared
// with zero as it stands. A player with neither graded wagers nor an adjustment has a balance of
// exactly 0 there, so "not 0" is the whole outstanding list. (The view's column is written in
// lower case: PostgreSQL keeps the case of a quoted name, SQLite ignores it.)
QString OutstandingBalances(const Platform::SqlDialect &dialect)
{
    return QStringLiteral("SELECT B.PlayerID, B.Alias, B.OverPayment, B.\"balance due\" AS \"Balance Due\" "
                          "FROM vPlayerBalance B WHERE B.\"balance due\" <> 0 ORDER BY ")
           + dialect.NameOrder(QStringLiteral("B.Alias")) + QStringLiteral(", B.PlayerID");
}

// One player's row comes back at any amount, but only when there is something behind it.
const QString kOneBalance = QStringLiteral(
    "SELECT B.PlayerID, B.Alias, B.OverPayment, B.\"balance due\" AS \"Balance Due\" FROM vPlayerBalance B "
    "WHERE B.PlayerID = ? AND (COALESCE(B.OverPayment, 0) <> 0 OR EXISTS (SELECT 1 FROM Wager W "
    "INNER JOIN WagerResult WR ON WR.WagerResultID = W.WagerResultID "
    "WHERE W.PlayerID = B.PlayerID AND WR.Result IN ('Player Won', 'Player Lost')))");

const QString kPaymentColumns = QStringLiteral(
    "SELECT P.Alias, PH.* FROM PaymentHistory PH INNER JOIN Player P ON P.PlayerID = PH.PlayerID");

QString TextOrEmpty(const QString &text)
{
    // A null QString would be bound as a database null; the log keeps what was typed, "" too.
    return text.isNull() ? QStringLiteral("") : text;
}

// A date text of the screens as the day it names; a text that is no date is refused by name.
QDate DayOf(const QString &sDate, const QString &what)
{
    if (!Conv::IsDate(sDate.trimmed()))
        throw CorbaltError(Platform::kInvalidArgument, QString(),
                           QStringLiteral("The %1 \"%2\" is not a date.").arg(what, sDate));
    return Conv::DateValue(sDate.trimmed());
}

// The manager's row, first in the book's order of holds: a write that changes the house setting
// with players' money holds it before any player.
void holdManager(const Platform::Connection &connection, const QString &source)
{
    BookWrite::Hold(connection, source, QStringLiteral("SELECT ManagerID FROM Manager ORDER BY ManagerID"), {});
}

} // namespace

CPlayer::CPlayer(QObject *parent)
    : CAccountObject(QStringLiteral("Player"), parent)
{
}

bool CPlayer::GetPlayers(qint32 lPlayerID, ListBox *vBox, bool bOutstandingBalanceOnly)
{
    try {
        if (lPlayerID == 0) {
            // The players screen deletes from its list.
            TakeReadMark();
            const Platform::SqlDialect &dialect = ActiveConnection().Dialect();
            OpenRows(0, bOutstandingBalanceOnly ? OutstandingBalances(dialect) : PlayerList(dialect), {}, false);
        } else {
            const QString &sql = bOutstandingBalanceOnly ? kOneBalance : kOnePlayer;
            if (lPlayerID == -1)
                OpenNewRow(sql, QVariantList{lPlayerID});
            else
                OpenRows(lPlayerID, sql, QVariantList{lPlayerID}, true);
        }
    } catch (const CorbaltError &e) {
        AddError(e.Description());
        rstData() = Platform::Recordset();
        Raise(e, modCorbalt::kReadFailed, QStringLiteral("Get Players"));
    }
    // The box gets the aliases with the keys as item data; rstData is left on its first row.
    FillBox(vBox, rstData(), ColumnIndex(QStringLiteral("Alias")), 0);
    return true;
}

bool CPlayer::OpenView(const QString &view, qint32 lPlayerID, const QString &source)
{
    // The view names come from the members below, never from a caller.
    try {
        if (lPlayerID != 0)
            OpenRows(0, QStringLiteral("SELECT * FROM %1 WHERE PlayerID = ?").arg(view), QVariantList{lPlayerID},
                     false);
        else
            OpenRows(0,
                     QStringLiteral("SELECT * FROM %1 ORDER BY %2, PlayerID")
                         .arg(view, ActiveConnection().Dialect().NameOrder(QStringLiteral("Alias"))),
                     {}, false);
    } catch (const CorbaltError &e) {
        AddError(e.Description());
        rstData() = Platform::Recordset();
        Raise(e, modCorbalt::kReadFailed, source);
    }
    return true;
}

bool CPlayer::GetPlayerCredit(qint32 lPlayerID)
{
    return OpenView(QStringLiteral("vPlayerCredit"), lPlayerID, QStringLiteral("Get Player Credit"));
}

bool CPlayer::GetPlayerBalance(qint32 lPlayerID)
{
    return OpenView(QStringLiteral("vPlayerBalance"), lPlayerID, QStringLiteral("Get Player Balance"));
}

bool CPlayer::GetPlayerBalanceIncludingPending(qint32 lPlayerID)
{
    return OpenView(QStringLiteral("vPlayerBalanceDueIncludingPending"), lPlayerID,
                    QStringLiteral("Get Player Balance Due Incl Pending"));
}

bool CPlayer::GetPlayerPendingWagerAmt(qint32 lPlayerID)
{
    return OpenView(QStringLiteral("vPlayerPendingWagerAmount"), lPlayerID,
                    QStringLiteral("Get Player Pending Wager Amount"));
}

bool CPlayer::GetPaymentHistory(qint32 lPlayerID, const QString &sStartDate, const QString &sEndDate)
{
    try {
        QStringList conditions;
        QVariantList params;
        if (lPlayerID != 0) {
            conditions << QStringLiteral("P.PlayerID = ?");
            params << lPlayerID;
        }
        if (!sStartDate.trimmed().isEmpty()) {
            conditions << QStringLiteral("PH.PaymentDate >= ?");
            params << QDateTime(DayOf(sStartDate, QStringLiteral("start date")), QTime(0, 0));
        }
        if (!sEndDate.trimmed().isEmpty()) {
            // Up to the start of the next day, that moment excluded: a payment at 23:59:59 is in
            // this range, one at midnight only in the next.
            conditions << QStringLiteral("PH.PaymentDate < ?");
            params << QDateTime(DayOf(sEndDate, QStringLiteral("end date")).addDays(1), QTime(0, 0));
        }
        QString sql = kPaymentColumns;
        if (!conditions.isEmpty())
            sql += QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "));
        sql += lPlayerID != 0 ? QStringLiteral(" ORDER BY PH.PaymentDate DESC NULLS LAST, PH.PaymentHistoryID DESC")
                              : QStringLiteral(" ORDER BY ")
                                    + ActiveConnection().Dialect().NameOrder(QStringLiteral("P.Alias"))
                                    + QStringLiteral(", P.PlayerID, PH.PaymentDate DESC NULLS LAST, "
                                                     "PH.PaymentHistoryID DESC");
        // The history screen changes and deletes the rows it lists.
        TakeReadMark();
        OpenRows(0, sql, params, false);
    } catch (const CorbaltError &e) {
        AddError(e.Description());
        rstData() = Platform::Recordset();
        Raise(e, modCorbalt::kReadFailed, QStringLiteral("Get Payment History"));
    }
    return true;
}

namespace {

const QString kAddPaymentHistory = QStringLiteral("Add Payment History");

// Whole seconds, as both back-ends then hold and compare the same moment.
QDateTime LoggedMoment(const QDateTime &when)
{
    if (!when.isValid())
        throw CorbaltError(Platform::kInvalidArgument, kAddPaymentHistory, QStringLiteral("The payment date is not a date."));
    QDateTime moment = when;
    moment.setTime(QTime(when.time().hour(), when.time().minute(), when.time().second()));
    return moment;
}

} // namespace

bool CPlayer::AddPaymentHistory(qint32 lPlayerID, const QString &sRecipient, Currency dPaymentAmt,
                                const QDateTime &dPaymentDate, PaymentKind kind, const QString &sComment)
{
    const QString &source = kAddPaymentHistory;
    try {
        Platform::BulkRows rows = PaymentRows(ActiveConnection().Dialect());
        rows.Add(lPlayerID);
        rows.Add(TextOrEmpty(sRecipient));
        rows.Add(QVariant::fromValue(dPaymentAmt));
        rows.Add(TextOrEmpty(sComment));
        if (AddPaymentHistories(rows, dPaymentDate, kind) != 1)
            throw CorbaltError(kOverPaymentChanged, source,
                               QStringLiteral("Player %1 was deleted by another user; the payment was not logged.")
                                   .arg(lPlayerID));
    } catch (const CorbaltError &e) {
        Raise(e, source);
    }
    return true;
}

Platform::BulkRows CPlayer::PaymentRows(const Platform::SqlDialect &dialect)
{
    // The texts unbounded here: a cast to the column's length would cut a comment too long
    // without a word, where the column itself refuses it.
    return Platform::BulkRows(dialect, {QStringLiteral("INTEGER"), QStringLiteral("TEXT"),
                                        QStringLiteral("NUMERIC(19,4)"), QStringLiteral("TEXT")});
}

qint64 CPlayer::AddPaymentHistories(const Platform::BulkRows &rows, const QDateTime &when, PaymentKind kind)
{
    const QString &source = kAddPaymentHistory;
    try {
        // Only ever a part of the payment, adjustment or regrade it logs, under that write's check.
        BookWrite::Require(ActiveConnection(), source);
        const QDateTime moment = LoggedMoment(when);
        if (rows.IsEmpty())
            return 0;
        CCommon common;
        // A null text would be bound as a database null; the log keeps what was typed, "" too.
        return Platform::Command(ActiveConnection())
            .Execute(QStringLiteral("INSERT INTO PaymentHistory (PlayerID, Recipient, PaymentAmt, PaymentDate, "
                                    "AddedBy, Comment, PaymentType) "
                                    "SELECT V.column1, COALESCE(V.column2, ''), V.column3, %1, CAST(? AS VARCHAR(50)), "
                                    "COALESCE(V.column4, ''), CAST(? AS VARCHAR(1)) FROM %2 "
                                    "WHERE EXISTS (SELECT 1 FROM Player P WHERE P.PlayerID = V.column1)")
                         .arg(ActiveConnection().Dialect().DateParameter(QStringLiteral("?"), true), rows.Source()),
                     QVariantList{moment, Variant::Text(common.GetUser()), PaymentKindCode(kind)} + rows.Parameters(),
                     source);
    } catch (const CorbaltError &e) {
        Raise(e, source);
    }
}

bool CPlayer::UpdatePaymentHistory(qint32 lPaymentHistoryID, const QString &sComment)
{
    if (lPaymentHistoryID <= 0)
        return false;
    ExecuteInTransaction({{QStringLiteral("UPDATE PaymentHistory SET Comment = ? WHERE PaymentHistoryID = ?"),
                           QVariantList{TextOrEmpty(sComment), lPaymentHistoryID}}},
                         QStringLiteral("Update Payment History"), WriteGuard::kUpdatePaymentsRight);
    return true;
}

bool CPlayer::DeletePaymentHistory(qint32 lPaymentHistoryID)
{
    ExecuteInTransaction({{QStringLiteral("DELETE FROM PaymentHistory WHERE PaymentHistoryID = ?"),
                           QVariantList{lPaymentHistoryID}}},
                         QStringLiteral("Delete Payment History"), WriteGuard::kUpdatePaymentsRight);
    return true;
}

bool CPlayer::OverpaymentsExist()
{
    const QString source = QStringLiteral("Overpayments Exist");
    try {
        return Platform::Command(ActiveConnection())
                   .ExecuteScalar(QStringLiteral("SELECT COUNT(*) FROM Player WHERE COALESCE(OverPayment, 0) <> 0"),
                                  {}, source)
                   .toLongLong()
               > 0;
    } catch (const CorbaltError &e) {
        Raise(e, source);
    }
}

QList<PaymentLedger::DebitCredit> CPlayer::DebitsCredits()
{
    const QString source = QStringLiteral("Debits/Credits");
    QList<PaymentLedger::DebitCredit> list;
    try {
        // Each player with his parts, in one read.
        Platform::Recordset rst;
        rst.Open(QStringLiteral("SELECT P.PlayerID, P.Alias, P.OverPayment, D.Part, D.Amount FROM Player P "
                                "LEFT JOIN DebitCreditPart D ON D.PlayerID = P.PlayerID "
                                "WHERE COALESCE(P.OverPayment, 0) <> 0 ORDER BY ")
                     + ActiveConnection().Dialect().NameOrder(QStringLiteral("P.Alias"))
                     + QStringLiteral(", P.PlayerID, D.Part"),
                 ActiveConnection(), {},
                 Platform::ColumnKinds{{QStringLiteral("OverPayment"), Platform::ColumnKind::Currency},
                                       {QStringLiteral("Amount"), Platform::ColumnKind::Currency}});
        for (; !rst.IsEOF(); rst.MoveNext()) {
            const qint32 player = rst.Value(QStringLiteral("PlayerID")).toInt();
            if (list.isEmpty() || list.last().playerID != player)
                list.append({player, Variant::TrimmedText(rst.Value(QStringLiteral("Alias"))),
                             rst.Value(QStringLiteral("OverPayment")).value<Currency>(), PaymentLedger::DebitCreditParts{}});
            PaymentLedger::DebitCredit &d = list.last();
            const QString code = Variant::TrimmedText(rst.Value(QStringLiteral("Part")));
            const std::optional<PaymentLedger::DebitCreditPart> part = PaymentLedger::DebitCreditPartOf(code);
            if (part && d.parts)
                d.parts->Add(*part, rst.Value(QStringLiteral("Amount")).value<Currency>());
            else if (!code.isEmpty())
                d.parts.reset();
        }
        // Parts that do not make up the amount (a debit/credit written by other means) say nothing.
        for (PaymentLedger::DebitCredit &d : list)
            if (d.parts && d.parts->Total() != d.overPayment)
                d.parts.reset();
    } catch (const CorbaltError &e) {
        Raise(e, source);
    }
    return list;
}

bool CPlayer::ClearOverpayments(const QList<PaymentLedger::DebitCredit> &named)
{
    const QString source = QStringLiteral("Clear Overpayments");
    try {
        // Only ever a part of the manager's save that forbids debits/credits.
        BookWrite::Require(ActiveConnection(), source);
        // Nobody named, nothing is set to zero: the comparison below is all.
        if (!named.isEmpty())
            WriteGuard::RequireRight(ActiveConnection(), source, WriteGuard::kUpdatePaymentsRight);
        // In the book's order: the manager's row (whose setting the clearing goes with), then
        // every player, not only those with a debit/credit: one whose 0 another computer is
        // changing now would otherwise be passed over and keep his amount with debits/credits off.
        // Held, the comparison below and the clearing are one step.
        holdManager(ActiveConnection(), source);
        BookWrite::Hold(ActiveConnection(), source, QStringLiteral("SELECT PlayerID FROM Player ORDER BY PlayerID"), {});
        // As the clerk was asked: a debit/credit changed, made or gone since is the clerk's to see
        // first.
        if (DebitsCredits() != named)
            throw CorbaltError(kOverPaymentChanged, source,
                               QStringLiteral("The players' debits/credits changed after you were asked. Nothing was "
                                              "saved; save again to see them as they are now."));
        if (named.isEmpty())
            return true;
        const Platform::SqlDialect &dialect = ActiveConnection().Dialect();
        Platform::BulkRows keys(dialect, {QStringLiteral("INTEGER")});
        Platform::BulkRows rows = PaymentRows(dialect);
        QList<DebitCreditRecord::Change> changes;
        for (const PaymentLedger::DebitCredit &d : named) {
            keys.Add(d.playerID);
            changes.append({d.playerID, PaymentLedger::DebitCreditPart::Adjustment, -d.overPayment});
            const PaymentLedger::HistoryRow row = PaymentLedger::ClearingHistory(d.overPayment);
            rows.Add(d.playerID);
            rows.Add(row.recipient);
            rows.Add(QVariant::fromValue(row.amount));
            rows.Add(row.comment);
        }
        // Exactly the players named, each at the amount named (held above, compared above).
        Platform::Command(ActiveConnection())
            .Execute(QStringLiteral("UPDATE Player SET OverPayment = 0 WHERE PlayerID IN (SELECT V.column1 FROM %1)")
                         .arg(keys.Source()),
                     keys.Parameters(), source);
        AddPaymentHistories(rows, modCorbalt::GetServerDate(ActiveConnection()), PaymentKind::Adjustment);
        DebitCreditRecord::Add(ActiveConnection(), changes, source);
    } catch (const CorbaltError &e) {
        Raise(e, source);
    }
    return true;
}

qint32 CPlayer::WagerCount(qint32 lPlayerID)
{
    try {
        return CountWagers(ActiveConnection(), lPlayerID);
    } catch (const CorbaltError &) {
        return 0;
    }
}

qint32 CPlayer::CountWagers(const Platform::Connection &connection, qint32 lPlayerID)
{
    const QString source = QStringLiteral("Wager Count");
    try {
        const Platform::Command command(connection);
        const QVariant count =
            lPlayerID == 0
                ? command.ExecuteScalar(QStringLiteral("SELECT COUNT(*) FROM Wager"), {}, source)
                : command.ExecuteScalar(QStringLiteral("SELECT COUNT(*) FROM Wager WHERE PlayerID = ?"),
                                        QVariantList{lPlayerID}, source);
        return count.toInt();
    } catch (const CorbaltError &e) {
        throw CorbaltError(modCorbalt::kReadFailed, source, e.Description());
    }
}

bool CPlayer::Save()
{
    const bool isNew = rstData().IsOpen() && !rstData().IsEOF() && !rstData().IsBOF()
                       && rstData().EditMode() == Platform::kEditAdd;
    // Read after BeforeRecordSave, whose handler may ask for the switch.
    const auto clear = qScopeGuard([this] { m_allowOverPaymentsOnSave = false; });
    const QString source = QStringLiteral("Save Player");
    return SaveCurrentRow(
        source,
        [this, isNew, &source] {
            const QString column = QStringLiteral("OverPayment");
            const Platform::Field field = rstData().Field(column);
            const Currency typed = StoredMoney(field.Value());
            const bool changed = isNew ? !typed.IsZero() : typed != StoredMoney(field.OriginalValue());
            const bool allowOverPayments = m_allowOverPaymentsOnSave && changed && !typed.IsZero();
            // The book's order: the manager's row before the player's.
            if (allowOverPayments)
                holdManager(ActiveConnection(), source);
            if (changed && !isNew) {
                // An initial balance only for a player without wagers whose debit/credit is none or
                // that balance alone: any other change of a stored debit/credit is an adjustment
                // with its row in the log.
                const qint32 key = rstData().Value(QStringLiteral("PlayerID")).toInt();
                BookWrite::Hold(ActiveConnection(), source, QStringLiteral("SELECT PlayerID FROM Player WHERE PlayerID = ?"),
                                QVariantList{key});
                if (!OffersInitialBalance(key))
                    throw CorbaltError(kInitialBalanceClosed, source,
                                       QStringLiteral("This player has wagers, or a debit/credit that is more than an "
                                                      "initial balance: change it with Adjust Debit/Credit on the "
                                                      "payouts screen, which logs the change. Nothing was saved."));
            }
            // Only an initial balance set up by this save turns the setting on.
            if (allowOverPayments
                && Platform::Command(ActiveConnection())
                           .Execute(QStringLiteral("UPDATE Manager SET AllowOverPayments = 1"), {},
                                    QStringLiteral("Save Manager"))
                       == 0)
                throw CorbaltError(kManagerNotUpdated, QStringLiteral("Save Manager"),
                                   QStringLiteral("There is no manager row to allow initial balances."));
            rstData().Update();
            const qint32 saved = rstData().Value(QStringLiteral("PlayerID")).toInt();
            if (changed)
                DebitCreditRecord::Restart(ActiveConnection(), saved, typed, source);
            // The insert hands back the key; a new row is read again so that its computed
            // column ("Balance Due") holds the stored value before anyone hears of the save.
            if (isNew)
                GetPlayers(saved);
        },
        true, WriteGuard::kMaintenanceRights);
}

bool CPlayer::OffersInitialBalance(qint32 lPlayerID)
{
    const QString source = QStringLiteral("Player Initial Balance");
    return Platform::Command(ActiveConnection())
                   .ExecuteScalar(QStringLiteral("SELECT CASE WHEN EXISTS (SELECT 1 FROM Wager WHERE PlayerID = ?) "
                                                 "THEN 1 ELSE 0 END"),
                                  QVariantList{lPlayerID}, source)
                   .toInt()
            == 0
        && DebitCreditRecord::ZeroOrInitialBalance(ActiveConnection(), lPlayerID, source);
}

namespace {

const QString kDeletePlayer = QStringLiteral("Delete Player");
const QString kDeletePlayerWagers = QStringLiteral("Delete Player Wagers");

QString DeleteOf(qint32 lPlayerID, bool withPlayer)
{
    return QStringLiteral("%1 %2").arg(withPlayer ? kDeletePlayer : kDeletePlayerWagers).arg(lPlayerID);
}

QString Counted(qsizetype count, const QString &one, const QString &many)
{
    return count == 0 ? QStringLiteral("no ") + many : QStringLiteral("%1 %2").arg(count).arg(count == 1 ? one : many);
}

} // namespace

AskedDelete CPlayer::ReadGoing(qint32 lPlayerID, bool withPlayer, bool hold, const QString &source)
{
    const Platform::Connection &connection = ActiveConnection();
    const QVariantList key{lPlayerID};
    AskedDelete going;
    going.of = DeleteOf(lPlayerID, withPlayer);
    going.wagers.rule = WagerDeleteRule::Void;
    // Inside the delete: the player's row first, as every wager save and payment takes it (a
    // wager's key on him waits for it too), then his wagers and log rows as they are read, held
    // as rows that go: both go whichever delete it is.
    if (hold)
        BookWrite::Hold(connection, source, QStringLiteral("SELECT PlayerID FROM Player WHERE PlayerID = ?"), key,
                        withPlayer ? BookWrite::HeldFor::Remove : BookWrite::HeldFor::Change);
    const auto read = [&](const QString &select) {
        return hold ? BookWrite::Holding(connection, source, select, BookWrite::HeldFor::Remove) : select;
    };
    Platform::RowReader row;
    row.Open(read(QStringLiteral(
                 "SELECT W.WagerID, W.PlayerID, W.WagerResultID, W.WagerAmt, W.PayOut, W.AmtPaid, "
                 "(SELECT WR.Result FROM WagerResult WR WHERE WR.WagerResultID = W.WagerResultID) AS Result "
                 "FROM Wager W WHERE W.PlayerID = ? ORDER BY W.WagerID")),
             connection, key);
    while (row.Next()) {
        WagerGoing wager;
        wager.wagerID = row.Value(0).toInt();
        wager.playerID = lPlayerID;
        wager.result = Variant::TrimmedText(row.Value(6));
        wager.graded = !wager.result.isEmpty() && wager.result != QLatin1String("Pending");
        // As WagersChanged compares them: player, result, stake, payout, paid.
        wager.stored = {row.Value(1), row.Value(2), row.Value(3), row.Value(4), row.Value(5)};
        going.wagers.wagers.append(wager);
    }
    row.Close();
    row.Open(read(QStringLiteral("SELECT PaymentHistoryID, PaymentAmt, Recipient, PaymentType, PaymentDate "
                                 "FROM PaymentHistory WHERE PlayerID = ? ORDER BY PaymentHistoryID")),
             connection, key);
    while (row.Next())
        going.money.payments.append({row.Value(0), row.Value(1), row.Value(2), row.Value(3), row.Value(4)});
    row.Close();
    // Made of the rows read above and the player's own, held: no lock of its own.
    row.Open(QStringLiteral("SELECT OverPayment, \"balance due\" FROM vPlayerBalance WHERE PlayerID = ?"), connection,
             key);
    if (row.Next()) {
        going.money.debitCredit = StoredMoney(row.Value(0));
        going.money.balanceDue = StoredMoney(row.Value(1));
    }
    return going;
}

AskedDelete CPlayer::WhatGoes(qint32 lPlayerID, bool withPlayer)
{
    const QString &source = withPlayer ? kDeletePlayer : kDeletePlayerWagers;
    // A list read before a restore hears of the restore, not of what the player had.
    WriteGuard::RefuseIfRestored(ActiveConnection(), source, ReadMark());
    try {
        return ReadGoing(lPlayerID, withPlayer, false, source);
    } catch (const CorbaltError &e) {
        Raise(e, source);
    }
}

QString CPlayer::DeleteQuestion(const AskedDelete &what, bool withPlayer)
{
    const PlayerMoneyGoing &money = what.money;
    // The payment history's rows by kind: a move or an adjustment is no money handed over.
    QMap<PaymentKind, qsizetype> kinds;
    for (const QVariantList &row : money.payments)
        ++kinds[PaymentKindOf(row.value(3))];
    QStringList rows;
    for (const PaymentKind kind :
         {PaymentKind::Payment, PaymentKind::Adjustment, PaymentKind::Move, PaymentKind::Netting})
        if (kinds.value(kind) > 0)
            rows << PaymentKindCount(kind, kinds.value(kind));
    QStringList gone{Counted(what.wagers.wagers.size(), QStringLiteral("wager"), QStringLiteral("wagers")),
                     rows.isEmpty() ? QStringLiteral("no payment history")
                                    : QStringLiteral("the payment history (%1)").arg(rows.join(QStringLiteral(", ")))};
    if (!money.debitCredit.IsZero())
        gone << QStringLiteral("the debit/credit (%1 %2)")
                    .arg(PaymentLedger::CommentAmount(money.debitCredit),
                         money.debitCredit > Currency() ? QStringLiteral("owed by the player")
                                                        : QStringLiteral("owed to the player"));
    QString balance;
    if (money.balanceDue.IsZero())
        balance = QStringLiteral("The player's balance due is 0.00.");
    else
        balance = QStringLiteral("The player's balance due of %1, %2, goes with them: nobody owes it afterwards.")
                      .arg(PaymentLedger::CommentAmount(money.balanceDue),
                           money.balanceDue > Currency() ? QStringLiteral("owed by the manager to the player")
                                                         : QStringLiteral("owed by the player to the manager"));
    QString lead = withPlayer ? QStringLiteral("Are you sure you want to delete this player?")
                              : QStringLiteral("Are you sure you want to delete all the wagers for this player?");
    // The note only where there are wagers to go: the line below counts them either way.
    if (withPlayer && !what.wagers.wagers.isEmpty())
        lead += kCrLf + kCrLf + QStringLiteral("Note: This will also delete all wagers made by this player.");
    return lead + kCrLf + kCrLf
        + QStringLiteral("This deletes %1%2. ")
              .arg(withPlayer ? QStringLiteral("the player with ") : QString(), gone.join(QStringLiteral(", ")))
        + balance;
}

void CPlayer::DeleteGoing(qint32 lPlayerID, bool withPlayer, const AskedDelete *asked, const QString &source)
{
    BookWrite transaction(ActiveConnection(), source, ReadMark());
    const AskedDelete going = ReadGoing(lPlayerID, withPlayer, true, source);
    // The right the player screens check, as the role holds it now: "Delete Wagers" when wagers
    // go, else the maintenance that opens them.
    WriteGuard::RequireRight(ActiveConnection(), source,
                             going.wagers.wagers.isEmpty() ? WriteGuard::kMaintenanceRights
                                                           : WriteGuard::kDeleteWagersRight);
    // Under the write, as the clerk was asked: a wager, payment or debit/credit added or changed
    // since is the clerk's to see first.
    if (asked) {
        if (!asked->For(going.of))
            throw CorbaltError(kDeleteChanged, source,
                               QStringLiteral("The question asked was about another delete. Nothing was deleted."));
        const QStringList changes = asked->Changed(going);
        if (!changes.isEmpty())
            RefuseChangedDelete(changes, source);
    }
    // The picks go with their wagers by the database's delete rule. Each statement takes exactly
    // the rows read: the player's row held, nothing of his could be added since.
    const QVariantList key{lPlayerID};
    const Platform::Command command(ActiveConnection());
    const auto takes = [&](const QString &sql, qsizetype read) {
        if (command.Execute(sql, key, source) != read)
            throw CorbaltError(kDeleteChanged, source,
                               QStringLiteral("The player's wagers or payments changed while they were deleted. "
                                              "Nothing was deleted: delete again to see what it takes now."));
    };
    takes(QStringLiteral("DELETE FROM Wager WHERE PlayerID = ?"), going.wagers.wagers.size());
    takes(QStringLiteral("DELETE FROM PaymentHistory WHERE PlayerID = ?"), going.money.payments.size());
    if (withPlayer) {
        takes(QStringLiteral("DELETE FROM Player WHERE PlayerID = ?"), 1);
    } else {
        command.Execute(QStringLiteral("UPDATE Player SET OverPayment = 0 WHERE PlayerID = ?"), key, source);
        DebitCreditRecord::Restart(ActiveConnection(), lPlayerID, Currency(), source);
    }
    transaction.Commit();
}

bool CPlayer::Delete(qint32 lPlayerID, const AskedDelete *asked)
{
    try {
        DeleteGoing(lPlayerID, true, asked, kDeletePlayer);
    } catch (const CorbaltError &e) {
        Raise(e, kDeletePlayer);
    }
    Q_EMIT RecordDeleteComplete();
    return true;
}

bool CPlayer::DeleteWagers(qint32 lPlayerID, const AskedDelete *asked)
{
    try {
        DeleteGoing(lPlayerID, false, asked, kDeletePlayerWagers);
    } catch (const CorbaltError &e) {
        Raise(e, kDeletePlayerWagers);
    }
    Q_EMIT RecordDeleteWagersComplete();
    return true;
}

qint32 CPlayer::GetPlayerIDByAlias(const QString &sPlayerAlias)
{
    try {
        // Typed in another case or without its accents, an alias still finds its player; the
        // alias as stored comes first where an older book holds two of one key.
        const Platform::SqlDialect &dialect = ActiveConnection().Dialect();
        return Platform::Command(ActiveConnection())
            .ExecuteScalar(QStringLiteral("SELECT PlayerID FROM Player WHERE %1 = %2 "
                                          "ORDER BY CASE WHEN trim(Alias) = trim(?) THEN 0 ELSE 1 END, PlayerID "
                                          "LIMIT 1")
                               .arg(dialect.NameKey(QStringLiteral("Alias")), dialect.NameKey(QStringLiteral("?"))),
                           QVariantList{TextOrEmpty(sPlayerAlias), TextOrEmpty(sPlayerAlias)})
            .toInt();
    } catch (const CorbaltError &e) {
        AddError(e.Description());
        Raise(e, modCorbalt::kReadFailed, QStringLiteral("Get Player ID By Desc"));
    }
}

void CPlayer::ValidateColumn(const Platform::Field &column)
{
    const QString name = column.Name();
    if (name == QLatin1String("Alias")) {
        const qint32 key = rstData().Value(QStringLiteral("PlayerID")).toInt();
        if (AliasExists(key, Variant::Text(column.Value())))
            AddError(QStringLiteral("Alias already exists"));
        return;
    }
    static const QList<std::pair<QString, QString>> vigs = {{QStringLiteral("StraightVig"), QStringLiteral("Straight Vig: ")},
                                                            {QStringLiteral("ParlayVig"), QStringLiteral("Parlay Vig: ")},
                                                            {QStringLiteral("ReverseVig"), QStringLiteral("Reverse Vig: ")}};
    // The other vigs are stored and edited only; nothing reads them, so nothing checks them.
    for (const auto &[vig, prefix] : vigs) {
        if (name != vig)
            continue;
        QString message;
        if (!ValidatePlayerVig(Variant::Text(column.Value()), message))
            AddError(prefix + message);
    }
}

bool CPlayer::AliasExists(qint32 lPlayerID, const QString &sAlias)
{
    if (sAlias.trimmed().isEmpty())
        return false;
    try {
        // One key, one player: an alias that differs from another only in case or accents would
        // make a look-up of it find either.
        const Platform::SqlDialect &dialect = ActiveConnection().Dialect();
        return !Variant::IsEmpty(Platform::Command(ActiveConnection())
                                     .ExecuteScalar(QStringLiteral("SELECT 1 FROM Player WHERE PlayerID <> ? "
                                                                   "AND %1 = %2")
                                                        .arg(dialect.NameKey(QStringLiteral("Alias")),
                                                             dialect.NameKey(QStringLiteral("?"))),
                                                    QVariantList{lPlayerID, sAlias}));
    } catch (const CorbaltError &e) {
        Raise(e, QStringLiteral("Alias Exists"));
    }
}

bool CPlayer::ValidatePlayerVig(const QString &sVig, QString &sMsg)
{
    // A blank vig is no error: the player then has no vig of his own for that kind.
    if (sVig.trimmed().isEmpty())
        return true;
    return CManager::ValidateVig(sVig, sMsg);
}

} // namespace Corbalt
