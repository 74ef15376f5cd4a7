#include "business/accounts/CPlayer.h"

#include "business/accounts/CManager.h"
#include "business/datacore/ListBox.h"
#include "business/datacore/modCorbalt.h"
#include "common/CCommon.h"
#include "common/Conversion.h"
#include "common/MoneyText.h"
#include "common/Variant.h"
#include "platform/recordset/BulkRows.h"
#include "platform/recordset/Command.h"
#include "platform/recordset/RowReader.h"
#include "platform/recordset/SqlDialect.h"

#include <QScopeGuard>

namespace Corbalt {

namespace {

const QString kPlayerList = QStringLiteral(
    "SELECT P.PlayerID, CASE P.Active WHEN 1 THEN 'Yes' ELSE 'No' END AS \"Active\", P.Alias, "
    "P.FirstName AS \"First Name\", P.LastName AS \"Last Name\", P.Email, P.Phone, P.Fax, P.Notes "
    "FROM Player P ORDER BY P.Alias NULLS FIRST, P.PlayerID");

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
const QString kOutstandingBalances = QStringLiteral(
    "SELECT B.PlayerID, B.Alias, B.OverPayment, B.\"balance due\" AS \"Balance Due\" FROM vPlayerBalance B "
    "WHERE B.\"balance due\" <> 0 ORDER BY B.Alias NULLS FIRST, B.PlayerID");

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
            OpenRows(0, bOutstandingBalanceOnly ? kOutstandingBalances : kPlayerList, {}, false);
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
            OpenRows(0, QStringLiteral("SELECT * FROM %1 ORDER BY Alias NULLS FIRST, PlayerID").arg(view), {}, false);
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
                              : QStringLiteral(" ORDER BY P.Alias NULLS FIRST, P.PlayerID, "
                                               "PH.PaymentDate DESC NULLS LAST, PH.PaymentHistoryID DESC");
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
        // Only ever a part of the payment, adjustment or regrade it logs, under that write's check.
        BookWrite::Require(ActiveConnection(), source);
        const QDateTime when = LoggedMoment(dPaymentDate);
        CCommon common;
        Platform::Command(ActiveConnection())
            .Execute(QStringLiteral("INSERT INTO PaymentHistory (PlayerID, Recipient, PaymentAmt, PaymentDate, "
                                    "AddedBy, Comment, PaymentType) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                     QVariantList{lPlayerID, TextOrEmpty(sRecipient), QVariant::fromValue(dPaymentAmt), when,
                                  Variant::Text(common.GetUser()), TextOrEmpty(sComment), PaymentKindCode(kind)},
                     source);
    } catch (const CorbaltError &e) {
        Raise(e, source);
    }
    return true;
}

void CPlayer::AddPaymentHistories(const Platform::BulkRows &rows, const QDateTime &when, PaymentKind kind)
{
    const QString &source = kAddPaymentHistory;
    if (rows.IsEmpty())
        return;
    try {
        BookWrite::Require(ActiveConnection(), source);
        const QDateTime moment = LoggedMoment(when);
        CCommon common;
        Platform::Command(ActiveConnection())
            .Execute(QStringLiteral("INSERT INTO PaymentHistory (PlayerID, Recipient, PaymentAmt, PaymentDate, "
                                    "AddedBy, Comment, PaymentType) "
                                    "SELECT V.column1, V.column2, V.column3, %1, CAST(? AS VARCHAR(50)), V.column4, "
                                    "CAST(? AS VARCHAR(1)) FROM %2 "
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
        Platform::Recordset rst;
        rst.Open(QStringLiteral("SELECT PlayerID, Alias, OverPayment FROM Player WHERE COALESCE(OverPayment, 0) <> 0 "
                                "ORDER BY lower(Alias), PlayerID"),
                 ActiveConnection(), {}, Platform::ColumnKinds{{QStringLiteral("OverPayment"), Platform::ColumnKind::Currency}});
        for (; !rst.IsEOF(); rst.MoveNext())
            list.append({rst.Value(QStringLiteral("PlayerID")).toInt(), Variant::TrimmedText(rst.Value(QStringLiteral("Alias"))),
                         rst.Value(QStringLiteral("OverPayment")).value<Currency>()});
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
        // Under the write, as the clerk was asked: a debit/credit changed, made or gone since is
        // the clerk's to see first.
        if (DebitsCredits() != named)
            throw CorbaltError(kOverPaymentChanged, source,
                               QStringLiteral("The players' debits/credits changed after you were asked. Nothing was "
                                              "saved; save again to see them as they are now."));
        if (named.isEmpty())
            return true;
        Platform::Command(ActiveConnection())
            .Execute(QStringLiteral("UPDATE Player SET OverPayment = 0 WHERE COALESCE(OverPayment, 0) <> 0"), {}, source);
        // One insert of every player's adjustment row.
        Platform::BulkRows rows(ActiveConnection().Dialect(),
                                {QStringLiteral("INTEGER"), QStringLiteral("VARCHAR(20)"),
                                 QStringLiteral("NUMERIC(19,4)"), QStringLiteral("VARCHAR(1000)")});
        for (const PaymentLedger::DebitCredit &d : named) {
            const PaymentLedger::HistoryRow row = PaymentLedger::ClearingHistory(d.overPayment);
            rows.Add(d.playerID);
            rows.Add(row.recipient);
            rows.Add(QVariant::fromValue(row.amount));
            rows.Add(row.comment);
        }
        AddPaymentHistories(rows, modCorbalt::GetServerDate(ActiveConnection()), PaymentKind::Adjustment);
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
    return SaveCurrentRow(
        QStringLiteral("Save Player"),
        [this, isNew] {
            if (m_allowOverPaymentsOnSave
                && Platform::Command(ActiveConnection())
                           .Execute(QStringLiteral("UPDATE Manager SET AllowOverPayments = 1"), {},
                                    QStringLiteral("Save Manager"))
                       == 0)
                throw CorbaltError(kManagerNotUpdated, QStringLiteral("Save Manager"),
                                   QStringLiteral("There is no manager row to allow initial balances."));
            rstData().Update();
            // The insert hands back the key; a new row is read again so that its computed
            // column ("Balance Due") holds the stored value before anyone hears of the save.
            if (isNew)
                GetPlayers(rstData().Value(QStringLiteral("PlayerID")).toInt());
        },
        true);
}

bool CPlayer::Delete(qint32 lPlayerID)
{
    const QVariantList key{lPlayerID};
    ExecuteInTransaction({{QStringLiteral("DELETE FROM PaymentHistory WHERE PlayerID = ?"), key},
                          {QStringLiteral("DELETE FROM Wager WHERE PlayerID = ?"), key},
                          {QStringLiteral("DELETE FROM Player WHERE PlayerID = ?"), key}},
                         QStringLiteral("Delete Player"));
    Q_EMIT RecordDeleteComplete();
    return true;
}

CPlayer::WagersDeleted CPlayer::WagersToDelete(qint32 lPlayerID)
{
    const QString source = QStringLiteral("Delete Player Wagers");
    WagersDeleted what;
    try {
        Platform::RowReader row;
        row.Open(QStringLiteral("SELECT (SELECT COUNT(*) FROM Wager WHERE PlayerID = ?), "
                                "(SELECT COUNT(*) FROM PaymentHistory WHERE PlayerID = ?), "
                                "(SELECT OverPayment FROM Player WHERE PlayerID = ?)"),
                 ActiveConnection(), QVariantList{lPlayerID, lPlayerID, lPlayerID});
        if (row.Next()) {
            what.wagers = row.Value(0).toLongLong();
            what.payments = row.Value(1).toLongLong();
            what.debitCredit = StoredMoney(row.Value(2));
        }
    } catch (const CorbaltError &e) {
        Raise(e, source);
    }
    return what;
}

QString CPlayer::DeleteWagersQuestion(const WagersDeleted &what)
{
    const auto counted = [](qint64 count, const QString &one, const QString &many) {
        return count == 0 ? QStringLiteral("no ") + many
                          : QStringLiteral("%1 %2").arg(count).arg(count == 1 ? one : many);
    };
    QStringList gone{counted(what.wagers, QStringLiteral("wager"), QStringLiteral("wagers")),
                     counted(what.payments, QStringLiteral("payment"), QStringLiteral("payments"))
                         + QStringLiteral(" of the payment history")};
    if (what.debitCredit != Currency())
        gone << QStringLiteral("the debit/credit (%1 %2)")
                    .arg(PaymentLedger::CommentAmount(what.debitCredit),
                         what.debitCredit > Currency() ? QStringLiteral("owed by the player")
                                                       : QStringLiteral("owed to the player"));
    return QStringLiteral("Are you sure you want to delete all the wagers for this player?\r\n\r\nThis deletes %1, "
                          "and leaves the player's balance due at 0.")
        .arg(gone.join(QStringLiteral(", ")));
}

bool CPlayer::DeleteWagers(qint32 lPlayerID, const std::optional<WagersDeleted> &asked)
{
    const QString source = QStringLiteral("Delete Player Wagers");
    // The picks go with their wagers by the database's delete rule.
    const QVariantList key{lPlayerID};
    try {
        BookWrite transaction(ActiveConnection(), source, ReadMark());
        // Under the write, as the clerk was asked: a wager, payment or debit/credit added or
        // changed since is the clerk's to see first.
        const WagersDeleted going = WagersToDelete(lPlayerID);
        if (asked && going != *asked)
            throw CorbaltError(kDeleteWagersChanged, source,
                               QStringLiteral("The player's wagers, payments or debit/credit changed after you were "
                                              "asked. Nothing was deleted; delete again to see them as they are now."));
        // A player without wagers is reset by anyone who may open him.
        if (going.wagers > 0)
            WriteGuard::RequireRight(ActiveConnection(), source, WriteGuard::kDeleteWagersRight);
        const Platform::Command command(ActiveConnection());
        command.Execute(QStringLiteral("DELETE FROM Wager WHERE PlayerID = ?"), key, source);
        command.Execute(QStringLiteral("DELETE FROM PaymentHistory WHERE PlayerID = ?"), key, source);
        command.Execute(QStringLiteral("UPDATE Player SET OverPayment = 0 WHERE PlayerID = ?"), key, source);
        transaction.Commit();
    } catch (const CorbaltError &e) {
        Raise(e, source);
    }
    Q_EMIT RecordDeleteWagersComplete();
    return true;
}

qint32 CPlayer::GetPlayerIDByAlias(const QString &sPlayerAlias)
{
    try {
        return Platform::Command(ActiveConnection())
            .ExecuteScalar(QStringLiteral("SELECT PlayerID FROM Player WHERE lower(trim(Alias)) = lower(trim(?)) "
                                          "ORDER BY PlayerID LIMIT 1"),
                           QVariantList{TextOrEmpty(sPlayerAlias)})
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
        return !Variant::IsEmpty(Platform::Command(ActiveConnection())
                                     .ExecuteScalar(QStringLiteral("SELECT 1 FROM Player WHERE PlayerID <> ? "
                                                                   "AND lower(trim(Alias)) = lower(trim(?))"),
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
