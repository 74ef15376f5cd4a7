#pragma once

#include "common/CorbaltError.h"
#include "common/Currency.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QVariant>

#include <cstdint>
#include <ostream>

// Readable values in failure messages.
inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo(const QDateTime &d, std::ostream *os)
{
    *os << d.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")).toStdString();
}
inline void PrintTo(const QDate &d, std::ostream *os) { *os << d.toString(Qt::ISODate).toStdString(); }
inline void PrintTo(const QTime &t, std::ostream *os) { *os << t.toString(Qt::ISODateWithMs).toStdString(); }
namespace Corbalt {
inline void PrintTo(const Currency &c, std::ostream *os) { *os << c.ToString().toStdString(); }
} // namespace Corbalt

// Runs statement and checks that it throws CorbaltError with the given number.
#define EXPECT_CORBALT_ERROR(statement, number)                                                      \
    do {                                                                                             \
        bool thrown_ = false;                                                                        \
        try {                                                                                        \
            (void)(statement);                                                                       \
        } catch (const Corbalt::CorbaltError &e) {                                                   \
            thrown_ = true;                                                                          \
            EXPECT_EQ(e.Number(), static_cast<std::uint32_t>(number)) << e.what();                   \
        }                                                                                            \
        EXPECT_TRUE(thrown_) << "no CorbaltError from " #statement;                                   \
    } while (false)

namespace Corbalt::Testing {

// An amount written as the tests write money ("1,234.50", "-110"); the text must be valid.
inline Currency Money(const char *text) { return *Currency::FromText(QString::fromUtf8(text)); }

// Money as a statement binds it to a money column (a test build refuses anything else there): an
// amount text as above, Null when empty; or a number of dollars.
inline QVariant MoneyValue(const QString &text)
{
    return text.isEmpty() ? QVariant(QMetaType::fromType<QString>()) : QVariant::fromValue(*Currency::FromText(text));
}
inline QVariant MoneyValue(double dollars) { return QVariant::fromValue(Currency::FromDouble(dollars)); }

// The child of that name and type, as screen tests find their controls; a failure when there is none.
template <class W>
W *NamedChild(const QObject &parent, const QString &name)
{
    W *widget = parent.findChild<W *>(name);
    EXPECT_NE(widget, nullptr) << name.toStdString();
    return widget;
}

} // namespace Corbalt::Testing
