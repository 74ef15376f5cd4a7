#pragma once

// Queries the schema tests share; a failed statement fails the test that ran it.

#include "platform/recordset/Connection.h"

#include <gtest/gtest.h>

#include <QSqlError>
#include <QSqlQuery>
#include <QVariantList>

namespace SchemaTests {

inline QSqlQuery run(const Corbalt::Platform::Connection &db, const QString &sql, const QVariantList &values = {})
{
    QSqlQuery query(db.database());
    // PostgreSQL prepares only queries and row changes (not EXPLAIN, ANALYZE or DROP).
    const bool ok = values.isEmpty() ? query.exec(sql) : [&] {
        if (!query.prepare(sql))
            return false;
        for (const QVariant &value : values)
            query.addBindValue(value);
        return query.exec();
    }();
    if (!ok)
        ADD_FAILURE() << sql.toStdString() << ": " << query.lastError().text().toStdString();
    return query;
}

inline QVariant scalar(const Corbalt::Platform::Connection &db, const QString &sql, const QVariantList &values = {})
{
    QSqlQuery query = run(db, sql, values);
    return query.next() ? query.value(0) : QVariant();
}

} // namespace SchemaTests
