#include "business/accounts/CManager.h"

#include "business/accounts/CPlayer.h"
#include "business/accounts/PasswordHash.h"
#include "business/datacore/OddsText.h"
#include "business/datacore/TableRules.h"
#include "business/datacore/WriteGuard.h"
#include "business/datacore/modCorbalt.h"
#include "common/Conversion.h"
#include "common/Variant.h"
#include "platform/recordset/Command.h"

#include <QScopeGuard>

namespace Corbalt {

using Platform::Command;
using Platform::Recordset;

namespace {

const QString kPassword = QStringLiteral("Password");

// Password is no column of the table: it is where a screen types a new password, and it starts
// empty. The hash stays in the database.
const QString kSelectManager = QStringLiteral(
    "SELECT M.ManagerID, M.Alias, M.FirstName, M.LastName, M.Email, M.Phone, M.Fax, M.PasswordRequired, "
    "CAST(NULL AS VARCHAR(255)) AS Password, M.CurrencyUnit, M.Balance, M.ApplyVig, M.VigAmt, M.ParlayTiesLose, "
    "M.TeaserTiesPush, M.ReverseVig, M.GameSortID, M.InactivateGames, M.ShowWagerResult, M.AllowOverPayments, "
    "M.ConfirmWager, M.PlayerVigs, M.IgnoreVigOnParlays, M.NoActionTeaser "
    "FROM Manager M ORDER BY lower(M.Alias) NULLS FIRST, M.ManagerID");

// The manager's password and vig settings: one that reads as neither on nor off asks for the
// password and checks the vig, never less.
bool isOn(const QVariant &flag) { return Platform::StoredFlagOn(flag, Platform::UnreadableFlag::CountsAsOn); }

} // namespace

CManager::CManager(QObject *parent)
    : CDataObject(QStringLiteral("Manager"), parent)
{
}

bool CManager::ValidateVig(const QString &sVig, QString &sMsg) { return OddsText::ValidVig(sVig, sMsg); }

void CManager::HashCarriedPasswords(const Platform::Connection &connection)
{
    Recordset carried;
    carried.Open(QStringLiteral("SELECT ManagerID, PasswordHash FROM Manager WHERE substr(PasswordHash, 1, 6) = ?"),
                 connection, QVariantList{QStringLiteral("plain$")});
    if (carried.IsEOF())
        return;
    struct Rehash
    {
        QVariant id;
        QString carried;
        QVariant hash;
    };
    QList<Rehash> rows;
    for (; !carried.IsEOF(); carried.MoveNext()) {
        const QString stored = Variant::Text(carried.Value(QStringLiteral("PasswordHash")));
        if (!PasswordHash::IsCarried(stored))
            continue;
        const QString hash = PasswordHash::Make(PasswordHash::CarriedText(stored));
        rows.append({carried.Value(QStringLiteral("ManagerID")), stored,
                     hash.isEmpty() ? Variant::Null() : QVariant(hash)});
    }
    // A password another computer set in the meantime is not overwritten: the row must still
    // carry the text that was hashed. The book's upkeep, not a user's edit: its mark is the one
    // the book holds now, and each row is found by the text read.
    BookWrite transaction(connection, QStringLiteral("Hash Passwords"), WriteGuard::ReadMark(connection));
    Command command(connection);
    for (const Rehash &row : rows) {
        command.Execute(
            QStringLiteral("UPDATE Manager SET PasswordHash = ? WHERE ManagerID = ? AND PasswordHash = ?"),
            QVariantList{row.hash, row.id, row.carried});
    }
    transaction.Commit();
}

bool CManager::GetManager()
{
    try {
        HashCarriedPasswords(ActiveConnection());
        OpenRows(0, kSelectManager, {}, true);
    } catch (const CorbaltError &e) {
        AddError(e.Description());
        rstData() = Recordset();
        Raise(e, modCorbalt::kReadFailed, QStringLiteral("Get Manager"));
    }
    m_verifyPassword.clear();
    if (!rstData().IsEOF())
        return true;
    short cancel = 0;
    Q_EMIT BeforeRecordAdd(cancel);
    if (cancel != 0)
        return false;
    try {
        rstData().AddNew();
        modCorbalt::SetFieldDefaults(rstData(), Table());
    } catch (const CorbaltError &e) {
        AddError(e.Description());
        rstData() = Recordset();
        Raise(e, modCorbalt::kReadFailed, QStringLiteral("Get Manager"));
    }
    return true;
}

QString CManager::GetGameSorting(qint32 lGameSortID)
{
    if (lGameSortID == 0)
        return QString();
    try {
        Recordset rst;
        rst.Open(QStringLiteral("SELECT GameSort FROM GameSort WHERE GameSortID = ?"), ActiveConnection(),
                 QVariantList{lGameSortID});
        return rst.IsEOF() ? QString() : Variant::TrimmedText(rst.Field(0).Value());
    } catch (const CorbaltError &e) {
        AddError(e.Description());
        Raise(e, modCorbalt::kReadFailed, QStringLiteral("Get Game Sorting"));
    }
}

bool CManager::ClearPassword()
{
    const QString source = QStringLiteral("Clear Manager Password");
    try {
        BookWrite transaction(ActiveConnection(), source, ReadMark());
        Command(ActiveConnection())
            .Execute(QStringLiteral("UPDATE Manager SET PasswordRequired = 0, PasswordHash = NULL"), {}, source);
        transaction.Commit();
    } catch (const CorbaltError &e) {
        Raise(e, source);
    }
    return true;
}

bool CManager::Save()
{
    const QString source = QStringLiteral("Save Manager");
    // Whatever the save ends in, the next one clears only when asked again.
    const auto clearOnce = qScopeGuard([this] { m_clearDebitsCredits.reset(); });
    // A screen read before a restore hears of the restore before any rule of the save.
    WriteGuard::RefuseIfRestored(ActiveConnection(), source, ReadMark());
    Recordset &rst = rstData();
    bool isNew = false;
    QVariant typed;
    try {
        isNew = rst.EditMode() == Platform::kEditAdd;
        if (!Validate())
            return false;
        typed = rst.Value(kPassword);
        // Hashed before the transaction: the derivation is slow on purpose.
        const QString hash = PasswordHash::Make(Variant::TrimmedText(typed));
        // The typed text never reaches the table; only its hash does, in the same transaction.
        if (!Variant::IsNull(typed))
            rst.SetValue(kPassword, Variant::Null());
        BookWrite transaction(ActiveConnection(), source, ReadMark());
        WriteGuard::RequireRight(ActiveConnection(), source, WriteGuard::kFullMaintenanceRight);
        rst.Update();
        if (!hash.isEmpty()) {
            Command(ActiveConnection())
                .Execute(QStringLiteral("UPDATE Manager SET PasswordHash = ? WHERE ManagerID = ?"),
                         QVariantList{hash, rst.Value(QStringLiteral("ManagerID"))}, source);
        }
        // Also when the question named nobody: a debit/credit made meanwhile refuses the save.
        if (m_clearDebitsCredits) {
            CPlayer players;
            players.SetActiveConnection(ActiveConnection());
            players.ClearOverpayments(*m_clearDebitsCredits);
        }
        transaction.Commit();
    } catch (const CorbaltError &e) {
        // The edit stays pending, the typed password with it, for the next try.
        if (!Variant::IsNull(typed) && typed.isValid()) {
            try {
                rst.SetValue(kPassword, typed);
            } catch (const CorbaltError &) {
            }
        }
        Raise(e, source);
    }
    m_verifyPassword.clear();
    Q_EMIT RecordSaveComplete();
    if (isNew)
        Q_EMIT RecordAddComplete();
    return true;
}

bool CManager::Delete(qint32 lManagerID)
{
    const QString source = QStringLiteral("Delete Manager");
    try {
        BookWrite transaction(ActiveConnection(), source, ReadMark());
        Command(ActiveConnection())
            .Execute(QStringLiteral("DELETE FROM Manager WHERE ManagerID = ?"), QVariantList{lManagerID}, source);
        transaction.Commit();
    } catch (const CorbaltError &e) {
        Raise(e, source);
    }
    Q_EMIT RecordDeleteComplete();
    return true;
}

bool CManager::DataChanged() const
{
    if (CDataObject::DataChanged())
        return true;
    const Recordset &rst = rstData();
    if (!rst.IsOpen() || rst.IsEOF() || rst.IsBOF())
        return false;
    QString message;
    return isOn(rst.Value(QStringLiteral("PasswordRequired"))) && !PasswordConfirmed(message);
}

bool CManager::PasswordRequired()
{
    try {
        HashCarriedPasswords(ActiveConnection());
        Recordset rst;
        rst.Open(QStringLiteral("SELECT PasswordRequired FROM Manager ORDER BY lower(Alias) NULLS FIRST, ManagerID"),
                 ActiveConnection());
        return !rst.IsEOF() && isOn(rst.Field(0).Value());
    } catch (const CorbaltError &e) {
        Raise(e, modCorbalt::kReadFailed, QStringLiteral("Password Required"));
    }
}

bool CManager::PasswordValid(const QString &sLogin, const QString &sPassword)
{
    const QString login = sLogin.trimmed();
    if (login.isEmpty() || sPassword.trimmed().isEmpty())
        return false;
    try {
        HashCarriedPasswords(ActiveConnection());
        Recordset rst;
        rst.Open(QStringLiteral("SELECT Alias, PasswordHash FROM Manager WHERE lower(trim(Alias)) = lower(?) "
                                "ORDER BY ManagerID"),
                 ActiveConnection(), QVariantList{login});
        if (rst.IsEOF())
            return false;
        if (PasswordHash::Normalized(Variant::Text(rst.Value(QStringLiteral("Alias")))) !=
            PasswordHash::Normalized(login))
            return false;
        // An empty stored password matches only an empty entry, and that was refused above.
        return PasswordHash::Matches(Variant::Text(rst.Value(QStringLiteral("PasswordHash"))), sPassword);
    } catch (const CorbaltError &e) {
        Raise(e, modCorbalt::kReadFailed, QStringLiteral("Password Verification"));
    }
}

void CManager::ValidateColumn(const Platform::Field &column)
{
    const QString name = column.Name();
    if (name.compare(QLatin1String("PasswordRequired"), Qt::CaseInsensitive) == 0) {
        const bool typed = !Variant::TrimmedText(rstData().Value(kPassword)).isEmpty() ||
                           !m_verifyPassword.trimmed().isEmpty();
        QString message;
        if ((isOn(column.Value()) || typed) && !PasswordConfirmed(message))
            AddError(message);
    } else if (name.compare(QLatin1String("ApplyVig"), Qt::CaseInsensitive) == 0 && isOn(column.Value())) {
        const QString vig = Variant::TrimmedText(rstData().Value(QStringLiteral("VigAmt")));
        if (Conv::Val(vig) > 0 && !vig.startsWith(QLatin1Char('+')))
            rstData().SetValue(QStringLiteral("VigAmt"), QStringLiteral("+") + vig);
        QString message;
        if (!ValidateVig(Variant::Text(rstData().Value(QStringLiteral("VigAmt"))), message))
            AddError(message);
    }
}

bool CManager::PasswordConfirmed(QString &sMsg) const
{
    const QString typed = PasswordHash::Normalized(Variant::Text(rstData().Value(kPassword)));
    const QString verify = PasswordHash::Normalized(m_verifyPassword);
    if (typed.isEmpty() && verify.isEmpty()) {
        // Nothing typed keeps the stored password. Only switching the login on with no password
        // to keep needs one: a save of other settings never fails here.
        const Platform::Field required = rstData().Field(QStringLiteral("PasswordRequired"));
        const bool switchedOn = rstData().EditMode() == Platform::kEditAdd || !isOn(required.OriginalValue());
        if (!switchedOn || HasStoredPassword())
            return true;
        sMsg = QStringLiteral("Insufficient password information supplied");
        return false;
    }
    if (typed.isEmpty() || verify.isEmpty()) {
        sMsg = QStringLiteral("Insufficient password information supplied");
        return false;
    }
    if (typed != verify) {
        sMsg = QStringLiteral("The two passwords don't match");
        return false;
    }
    return true;
}

bool CManager::HasStoredPassword() const
{
    if (rstData().EditMode() == Platform::kEditAdd)
        return false;
    return Command(ActiveConnection())
               .ExecuteScalar(QStringLiteral("SELECT COUNT(*) FROM Manager WHERE ManagerID = ? AND PasswordHash IS NOT NULL"),
                              QVariantList{rstData().Value(QStringLiteral("ManagerID"))})
               .toInt() > 0;
}

} // namespace Corbalt
