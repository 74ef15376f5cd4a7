/*
 * Free functions that the business objects share: queries for a column's maximum and for the
 * server's clock, a setting read with a default, and texts for errors and money lines.
 * GetServerDate and ServerDateOf form one path: both yield to a fixed clock, both end in
 * computerClock when no usable stamp comes, and both depend on the atomic g_lastFallback to keep a
 * repeated failure out of the log. GetMaxID passes its errors on to the caller, while
 * GetServerDate and GetDaysToShow turn a CorbaltError into a fallback value.
 */
#include "business/datacore/modCorbalt.h"

#include "business/datacore/CAppConfig.h"
#include "common/Clock.h"
#include "common/Conversion.h"
#include "common/Variant.h"
#include "platform/recordset/SqlDialect.h"

#include <QRegularExpression>

#include <atomic>

namespace Corbalt::modCorbalt {

using Platform::Connection;
using Platform::Recordset;

void NewRecordset(Recordset &rst, const Connection &oConnection)
{
    // The check comes before the assignment, so a refused call leaves rst as the caller had it.
    if (!oConnection.IsOpen())
        throw CorbaltError(Platform::kConnectionClosed, QStringLiteral("Initializing Recordset"),
                           QStringLiteral("Operation is not allowed when the object is closed."));
    rst = Recordset();
}

qint32 GetMaxID(const QString &sField, const QString &sTable, const Connection &oConnection)
{
    const QString field = sField.trimmed();
    const QString table = sTable.trimmed();
    if (field.isEmpty() || table.isEmpty())
        return 0;
    // Names cannot be bound as parameters and go into the statement as text, so one plain
    // identifier is accepted, with or without brackets: "[Wager]" passes, "dbo.Wager" throws.
    static const QRegularExpression identifier(QStringLiteral("^(\\[?[A-Za-z_][A-Za-z0-9_]*\\]?)$"));
    if (!identifier.match(field).hasMatch() || !identifier.match(table).hasMatch())
        throw CorbaltError(Platform::kInvalidArgument, QStringLiteral("GetID"),
                           QStringLiteral("Invalid column or table name."));
    auto unbracket = [](QString name) { return name.remove(QLatin1Char('[')).remove(QLatin1Char(']')); };
    try {
        Recordset rst;
        // PostgreSQL matches a quoted name by exact case, hence the lower-casing of the table:
        // "[Wager]" is queried as "wager". The column stays unquoted and is left to the server's
        // own case folding.
        rst.Open(QStringLiteral("SELECT MAX(%1) FROM \"%2\"").arg(unbracket(field), unbracket(table).toLower()),
                 oConnection);
        if (rst.IsEOF())
            return 0;
        const QVariant value = rst.Field(0).Value();
        // MAX over a table without rows still returns one row, holding Null, so the end-of-file
        // test above does not catch that case.
        if (Variant::IsNull(value))
            throw CorbaltError(94, QStringLiteral("GetID"), QStringLiteral("Invalid use of Null"));
        return Conv::CLng(value);
    } catch (const CorbaltError &e) {
        throw e.withSource(QStringLiteral("GetID"));
    }
}

namespace {

enum class ClockFallback { None, Failed, NoRow, Unreadable };

// The kind of the last fallback that was logged: a stamp that keeps failing the same way is
// logged once, not at every call; a good read starts over.
std::atomic<ClockFallback> g_lastFallback{ClockFallback::None};

QDateTime computerClock(ClockFallback kind, const QString &detail)
{
    // The exchange stores the new kind and returns the old one in a single step, so two threads
    // failing alike log once. Failed, Failed, NoRow gives two warnings.
    if (g_lastFallback.exchange(kind) != kind) {
        qWarning().noquote() << QStringLiteral("The database server's date and time could not be read (%1); the "
                                               "computer's clock is used.")
                                    .arg(detail);
    }
    return Clock::Now();
}

} // namespace

QDateTime GetServerDate(const Connection &oConnection)
{
    if (Clock::IsFixed())
        return Clock::Now();
    try {
        Recordset rst;
        rst.Open(oConnection.Dialect().ServerNowStatement(), oConnection);
        if (rst.IsEOF())
            return computerClock(ClockFallback::NoRow, QStringLiteral("no row came back"));
        return ServerDateOf(rst.Field(0).Value());
    } catch (const CorbaltError &e) {
        // A date is always returned: the stamp falls back, the caller goes on.
        return computerClock(ClockFallback::Failed, e.Description());
    }
}

QDateTime ServerDateOf(const QVariant &value)
{
    if (Clock::IsFixed())
        return Clock::Now();
    // A driver may hand the stamp over as text. The format must match in full, so "2024-05-01
    // 13:45:00" is read, while a fraction of a second makes it unreadable.
    const QDateTime stamp = value.typeId() == QMetaType::QDateTime
        ? value.toDateTime()
        : QDateTime::fromString(value.toString(), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (!stamp.isValid())
        return computerClock(ClockFallback::Unreadable,
                             QStringLiteral("\"%1\" is not a date and time").arg(value.toString()));
    g_lastFallback = ClockFallback::None;
    return stamp;
}

QString ErrorListText(const QStringList &oCollection)
{
    QString text;
    for (const QString &message : oCollection)
        text += QStringLiteral("   * ") + message + QStringLiteral("\r\n");
    return text;
}

bool IsClientServer(const Connection &oConnection)
{
    return oConnection.IsOpen() && oConnection.Dialect().IsClientServer();
}

QString MoneyLineText(const QString &sMoneyLine)
{
    const QString upper = sMoneyLine.toUpper();
    if (upper == QLatin1String("OFF") || upper == QLatin1String("EVEN"))
        return upper;
    // The words are tested first because "OFF" holds no number: it would read as 0 here and come
    // out as "EVEN".
    if (Conv::Val(sMoneyLine) == 0)
        return QStringLiteral("EVEN");
    if (sMoneyLine.startsWith(QLatin1Char('+')) || sMoneyLine.startsWith(QLatin1Char('-')))
        return sMoneyLine.left(1) + QLatin1Char('$') + sMoneyLine.mid(1);
    return QLatin1Char('$') + sMoneyLine;
}

qint16 GetDaysToShow(const Connection &oConnection)
{
    try {
        CAppConfig config;
        config.SetActiveConnection(oConnection);
        const double days = Conv::Val(config.GetValue(QStringLiteral("DaysToShow"), QStringLiteral("3")));
        const qint16 rounded = Conv::CInt(days); // out of range raises, and gives 3
        // The test is on the rounded number: 0.6 becomes 1 and stands, 0.4 becomes 0 and gives 3.
        return rounded < 1 ? 3 : rounded;
    } catch (const CorbaltError &) {
        return 3;
    }
}

} // namespace Corbalt::modCorbalt
