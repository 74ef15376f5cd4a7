/*
 * Keeps bet style names in one table for the whole process, keyed by connection name and season
 * and guarded by one mutex. Remembered gives back what Remember last stored under a key, until
 * Forget or ForgetAll drops it.
 */
#include "business/reference/SeasonBetStyles.h"

#include <QHash>
#include <QMutex>
#include <QMutexLocker>
#include <QSqlDatabase>

namespace Corbalt::SeasonBetStyles {

namespace {

// By connection, as two databases may number their seasons alike.
using StyleKey = QPair<QString, qint32>;

struct RememberedStyles
{
    QMutex lock;
    QHash<StyleKey, QString> byKey;
};

RememberedStyles &rememberedStyles()
{
    // C++ builds this static once, on first use, even when several threads arrive together.
    static RememberedStyles all;
    return all;
}

StyleKey styleKeyOf(const Platform::Connection &connection, qint32 seasonId)
{
    return {connection.database().connectionName(), seasonId};
}

} // namespace

std::optional<QString> Remembered(const Platform::Connection &connection, qint32 seasonId)
{
    RememberedStyles &s = rememberedStyles();
    const StyleKey key = styleKeyOf(connection, seasonId);
    QMutexLocker locked(&s.lock);
    const auto found = s.byKey.constFind(key);
    // Nothing remembered is told apart from a remembered empty name.
    if (found == s.byKey.constEnd())
        return std::nullopt;
    // Copied out under the lock, since another thread's insert could move the entry.
    return *found;
}

void Remember(const Platform::Connection &connection, qint32 seasonId, const QString &betStyle)
{
    RememberedStyles &s = rememberedStyles();
    const StyleKey key = styleKeyOf(connection, seasonId);
    QMutexLocker locked(&s.lock);
    s.byKey.insert(key, betStyle);
}

void Forget(const Platform::Connection &connection, qint32 seasonId)
{
    RememberedStyles &s = rememberedStyles();
    const StyleKey key = styleKeyOf(connection, seasonId);
    QMutexLocker locked(&s.lock);
    s.byKey.remove(key);
}

void ForgetAll()
{
    RememberedStyles &s = rememberedStyles();
    QMutexLocker locked(&s.lock);
    s.byKey.clear();
}

} // namespace Corbalt::SeasonBetStyles
