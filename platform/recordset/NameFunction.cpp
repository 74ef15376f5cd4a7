#include "platform/recordset/NameFunction.h"

#include "common/CorbaltError.h"
#include "common/NameKey.h"
#include "platform/recordset/Recordset.h"

#include <QSqlDriver>

#include <sqlite3.h>

namespace Corbalt::Platform::detail {

namespace {

const QString kNameFunctionSource = QStringLiteral("NameFunction");

void nameKey(sqlite3_context *context, int, sqlite3_value **values)
{
    if (sqlite3_value_type(values[0]) == SQLITE_NULL) {
        sqlite3_result_null(context);
        return;
    }
    const auto *text = reinterpret_cast<const char *>(sqlite3_value_text(values[0]));
    const QByteArray key = Corbalt::NameKey(QString::fromUtf8(text, sqlite3_value_bytes(values[0]))).toUtf8();
    sqlite3_result_text(context, key.constData(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
}

} // namespace

void RegisterNameFunction(const QSqlDatabase &db)
{
    const QVariant handle = db.driver() ? db.driver()->handle() : QVariant();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        throw CorbaltError(kInvalidArgument, kNameFunctionSource,
                           QStringLiteral("The connection is not an SQLite one."));
    sqlite3 *connection = *static_cast<sqlite3 *const *>(handle.constData());
    // Deterministic and innocuous: the same key for the same name, so that an index or a view
    // may use it.
    if (connection == nullptr
        || sqlite3_create_function_v2(connection, "corbalt_name", 1,
                                      SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS, nullptr, &nameKey,
                                      nullptr, nullptr, nullptr)
               != SQLITE_OK)
        throw CorbaltError(kInvalidArgument, kNameFunctionSource,
                           QStringLiteral("SQLite refused the name function: %1")
                               .arg(connection ? QString::fromUtf8(sqlite3_errmsg(connection)) : QString()));
}

} // namespace Corbalt::Platform::detail
