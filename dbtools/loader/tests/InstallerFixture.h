#pragma once

#include "platform/recordset/Command.h"

#include <gtest/gtest.h>

#include <QFile>

namespace Corbalt::Testing {

// A row the installer must keep in a book it finds, on either back-end.
inline void AddKeptSport(Platform::Connection book, const QString &name)
{
    Platform::Command(book).Execute(QStringLiteral("INSERT INTO Sport (Sport) VALUES (?)"), QVariantList{name});
    book.Close();
}

// A backup that starts as its kind does and holds nothing sound after that.
inline void WriteCorruptBackup(const QString &file, const QByteArray &header)
{
    QFile corrupt(file);
    ASSERT_TRUE(corrupt.open(QIODevice::WriteOnly | QIODevice::Truncate));
    corrupt.write(header + QByteArray(4000, '\x5a'));
    corrupt.close();
}

} // namespace Corbalt::Testing
