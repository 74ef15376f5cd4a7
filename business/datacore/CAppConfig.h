#pragma once

#include "business/datacore/CDataObject.h"

#include <QList>

#include <utility>

namespace Corbalt {

// Settings that every computer of an installation shares: key/value rows of AppConfig.
class CAppConfig : public CDataObject
{
    Q_OBJECT
public:
    explicit CAppConfig(QObject *parent = nullptr);

    // The value of the key (exact, as passed), or the trimmed default when there is no row or
    // the stored value is blank.
    QString GetValue(const QString &sKey, const QString &sDefault = QString());
    // The rows of a group in their order; a blank group reads every row.
    bool GetGroupValues(const QString &sGroup);
    // Writes the value of the key, adding the row when the key is new, in a BookWrite under the
    // mark a settings screen took before it read the values (TakeReadMark). A key that another row
    // holds in other letter case is refused as "Key already exists" (a validation failure).
    bool SaveValue(const QString &sKey, const QString &sValue, const QString &sValueDesc = QString());
    // Several keys written as SaveValue writes each, all or none: the first refused or failed
    // key rolls back those before it (false for a refusal, raised for a failure).
    bool SaveValues(const QList<std::pair<QString, QString>> &values);
    bool Delete(qint32 lAppConfigID);

protected:
    QString DuplicateMessage() const override { return QStringLiteral("Key already exists"); }

private:
    // "Key is required" as a validation failure; true when the key is given.
    bool KeyGiven(const QString &sKey);
    // The row of the key written, inside the caller's BookWrite; false for a refused duplicate.
    bool WriteValue(const QString &sKey, const QString &sValue);
};

} // namespace Corbalt
