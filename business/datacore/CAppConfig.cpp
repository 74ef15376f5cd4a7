#include "business/datacore/CAppConfig.h"

#include "business/datacore/WriteGuard.h"
#include "business/datacore/modCorbalt.h"
#include "common/Variant.h"
#include "platform/recordset/Command.h"
#include "platform/recordset/TransactionGuard.h"

namespace Corbalt {

CAppConfig::CAppConfig(QObject *parent)
    : CDataObject(QStringLiteral("AppConfig"), parent)
{
}

QString CAppConfig::GetValue(const QString &sKey, const QString &sDefault)
{
    const QString fallback = sDefault.trimmed();
    try {
        OpenRows(0, QStringLiteral("SELECT * FROM AppConfig WHERE \"key\" = ?"), QVariantList{sKey}, false);
    } catch (const CorbaltError &e) {
        rstData() = Platform::Recordset();
        Raise(e, modCorbalt::kReadFailed, QStringLiteral("Get Value"));
    }
    if (rstData().IsEOF())
        return fallback;
    const QString value = Variant::TrimmedText(rstData().Value(QStringLiteral("Value")));
    if (value.isEmpty() && !fallback.isEmpty())
        return fallback;
    return value;
}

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
    QStringList errors;
    if (sKey.trimmed().isEmpty()) {
        errors << QStringLiteral("Key is required");
        SetErrors(errors);
        Q_EMIT RecordInvalid(errors);
        return false;
    }
    SetErrors(errors);
    const QString source = QStringLiteral("Save App Config Value");
    try {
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
            if (ReportDuplicate(e))
                return false;
            throw;
        }
        // The insert hands back the new row's key and defaults: nothing to read again.
        Q_EMIT RecordSaveComplete();
        if (isNew)
            Q_EMIT RecordAddComplete();
    } catch (const CorbaltError &e) {
        Raise(e, source);
    }
    return true;
}

bool CAppConfig::SaveValues(const QList<std::pair<QString, QString>> &values)
{
    Platform::TransactionGuard transaction(ActiveConnection());
    WriteGuard::Check(ActiveConnection(), QStringLiteral("Save Settings"));
    for (const auto &[key, value] : values) {
        if (!SaveValue(key, value))
            return false;
    }
    transaction.Commit();
    return true;
}

bool CAppConfig::Delete(qint32 lAppConfigID)
{
    try {
        Platform::Command(ActiveConnection())
            .Execute(QStringLiteral("DELETE FROM AppConfig WHERE AppConfigID = ?"), QVariantList{lAppConfigID});
    } catch (const CorbaltError &e) {
        Raise(e, QStringLiteral("Delete AppConfig Value"));
    }
    Q_EMIT RecordDeleteComplete();
    return true;
}

} // namespace Corbalt
