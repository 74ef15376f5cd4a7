#pragma once

#include <QSqlDatabase>

namespace Corbalt::Platform::detail {

// Makes corbalt_name(text) known to one open SQLite connection: the name's key
// (Corbalt::NameKey), which SqlDialect::NameKey and NameOrder put into statements. PostgreSQL's
// function of that name comes with the schema. Throws when SQLite refuses it.
void RegisterNameFunction(const QSqlDatabase &db);

} // namespace Corbalt::Platform::detail
