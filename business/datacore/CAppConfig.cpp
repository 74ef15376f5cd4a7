/*
 * Reads and writes the shared settings, one AppConfig row for each key, through the recordset the
 * base class holds. A save checks the key, opens a BookWrite, checks the write right, reads the
 * key's row and then updates or adds it; Commit comes last, so leaving earlier keeps nothing.
 * Reads and saves share that one recordset, so each of them replaces the rows an earlier call left
 * there.
 */
#include "business/datacore/CAppConfig.h"

#include "business/datacore/WriteGuard.h"
#include "business/datacore/modCorbalt.h"
#include "common/Variant.h"
#include "platform/recordset/Command.h"

namespace Corbalt {

CAppConfig::CAppConfig(QObject *parent)
    : CDataObject(QStringLiteral("AppConfig"), parent)
{
    // The book's settings (line rounding, games made inactive) are the manager's: his screen's right.
    SetWriteRight(WriteGuard::kFullMaintenanceRight);
}

QString CAppConfig::GetValue(const QString &sKey, const QString &sDefault)
{
    const QString fallback = sDefault.trimmed();
    try {
        OpenRows(0, QStringLiteral("SELECT * FROM AppConfig WHERE \"key\" = ?"), QVariantList{sKey}, false);
    } catch (const CorbaltError &e) {
        // Dropped so that rows of an earlier read cannot pass for the answer to this one.
        rstData() = Platform::Recordset();
        Raise(e, modCorbalt::kReadFailed, QStringLiteral("Get Value"));
    }
    if (rstData().IsEOF())
        return fallback;
    const QString value = Variant::TrimmedText(rstData().Value(QStringLiteral("Value")));
    // A blank stored value gives way only to a default that has text: stored "  " with default " 5
    // " returns "5".
    if (value.isEmpty() && !fallback.isEmpty())
        return fallback;
    return value;
}

// The rows stay in the recordset for the caller to walk. Only a named group is sorted; the read of
// every row asks for no order.
bool CAppConfig::GetGroupValues(const QString &sGroup)
{
    try {
        if (sGroup.trimmed().isEmpty())
            OpenRows(0, QStringLiteral("SELECT * FROM AppConfig"), {}, false);
        else
            OpenRows(0, QStringLiteral("SELECT * FROM AppConfig A WHERE \"group\" = ? ORDER BY A.SortOrder"),
                     QVariantList{sGroup}, false);
    } catch (const CorbaltError &e) {
        rstData() = Platform::Recordset();
        Raise(e, modCorbalt::kReadFailed, QStringLiteral("Get Group Values"));
    }
    return true;
}

bool CAppConfig::SaveValue(const QString &sKey, const QString &sValue, const QString &)
{
    const QString source = QStringLiteral("Save App Config Value");
    // Comes before the key check, so its refusal wins over "Key is required".
    WriteGuard::RefuseIfRestored(ActiveConnection(), source, ReadMark());
    if (!KeyGiven(sKey))
        return false;
    try {
        BookWrite transaction(ActiveConnection(), source, ReadMark());
        RequireWriteRight(source);
        // A refused duplicate returns here without Commit, so the transaction ends with nothing
        // written.
        if (!WriteValue(sKey, sValue))
            return false;
        transaction.Commit();
    } catch (const CorbaltError &e) {
        Raise(e, source);
    }
    return true;
}

bool CAppConfig::KeyGiven(const QString &sKey)
{
    QStringList errors;
    if (sKey.trimmed().isEmpty()) {
        errors << QStringLiteral("Key is required");
        SetErrors(errors);
        Q_EMIT RecordInvalid(errors);
        return false;
    }
    // Setting the empty list clears the messages of an earlier refused attempt.
    SetErrors(errors);
    return true;
}

bool CAppConfig::WriteValue(const QString &sKey, const QString &sValue)
{
    // Called for its effect, not its result: it leaves the recordset on the key's row, or at the
    // end when there is none, and that decides between update and add.
    GetValue(sKey);
    Platform::Recordset &rst = rstData();
    const bool isNew = rst.IsEOF();
    if (isNew)
        rst.AddNew();
    rst.SetValue(QStringLiteral("Key"), sKey.trimmed());
    rst.SetValue(QStringLiteral("Value"), sValue.trimmed());
    try {
        rst.Update();
    } catch (const Platform::DatabaseError &e) {
        // Only a duplicate key turns into a plain false; any other database error goes on to the
        // caller's handler.
        if (ReportDuplicate(e))
            return false;
        throw;
    }
    // The insert hands back the new row's key and defaults: nothing to read again.
    Q_EMIT RecordSaveComplete();
    if (isNew)
        Q_EMIT RecordAddComplete();
    return true;
}

bool CAppConfig::SaveValues(const QList<std::pair<QString, QString>> &values)
{
    const QString source = QStringLiteral("Save Settings");
    WriteGuard::RefuseIfRestored(ActiveConnection(), source, ReadMark());
    // All keys are checked before the transaction opens, so a blank third key is refused before
    // the first is written.
    for (const auto &[key, value] : values) {
        if (!KeyGiven(key))
            return false;
    }
    // Stands outside the try, so a failure to begin or a missing right leaves as it was raised;
    // only errors of the writes and the commit go through Raise below.
    BookWrite transaction(ActiveConnection(), source, ReadMark());
    RequireWriteRight(source);
    try {
        for (const auto &[key, value] : values) {
            if (!WriteValue(key, value))
                return false;
        }
        transaction.Commit();
    } catch (const CorbaltError &e) {
        Raise(e, QStringLiteral("Save App Config Value"));
    }
    return true;
}

bool CAppConfig::Delete(qint32 lAppConfigID)
{
    const QString source = QStringLiteral("Delete AppConfig Value");
    try {
        BookWrite transaction(ActiveConnection(), source, ReadMark());
        RequireWriteRight(source);
        Platform::Command(ActiveConnection())
            .Execute(QStringLiteral("DELETE FROM AppConfig WHERE AppConfigID = ?"), QVariantList{lAppConfigID}, source);
        transaction.Commit();
    } catch (const CorbaltError &e) {
        Raise(e, source);
    }
    // Sent after the commit, so listeners hear only of a delete that was kept. The held recordset
    // is not touched and may still show the row until the next read.
    Q_EMIT RecordDeleteComplete();
    return true;
}

} // namespace Corbalt
