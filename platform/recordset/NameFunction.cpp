#include "platform/recordset/NameFunction.h"

#include "common/CorbaltError.h"
#include "common/NameKey.h"
#include "platform/recordset/Recordset.h"

#include <QHash>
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
    const QByteArray name(text, sqlite3_value_bytes(values[0]));
    // A report orders a million wagers by a few hundred aliases: each name's key is made once
    // (per thread, as SQLite calls on the connection's), not once a row.
    thread_local QHash<QByteArray, QByteArray> keys;
    auto found = keys.constFind(name);
    if (found == keys.cend()) {
        if (keys.size() >= 16384)
            keys.clear();
        found = keys.insert(name, Corbalt::NameKey(QString::fromUtf8(name)).toUtf8());
    }
    sqlite3_result_text(context, found->constData(), static_cast<int>(found->size()), SQLITE_TRANSIENT);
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
