#include "business/datacore/WriteGuard.h"

#include "common/LineBreak.h"
#include "common/Variant.h"
#include "dbtools/schema/Migrations.h"
#include "platform/recordset/Command.h"
#include "platform/recordset/RowReader.h"
#include "platform/recordset/SqlDialect.h"
#include "platform/recordset/TransactionGuard.h"

#include <QDebug>

#include <memory>

namespace Corbalt::WriteGuard {

namespace {

// Its address is the key of what the guard keeps on a connection.
const char kWatchedKey = 0;

struct Watched
{
    QString login; // empty: no user to check
    Mark known;    // the restore mark this computer last knew
};

// The last check that passed inside a transaction: a write nested in the same transaction (a
// batch's rows, each a savepoint) under the same mark stands on it, as nothing of the book can be
// restored under an open transaction, and a user disabled meanwhile is stopped at his next one.
const char kCheckedKey = 0;

struct Checked
{
    quint64 transaction = 0;
    Mark mark;
};

bool checkedInThisTransaction(const Platform::Connection &connection, const Mark &readMark)
{
    if (connection.TransactionDepth() < 2)
        return false;
    const auto *checked = static_cast<const Checked *>(connection.Kept(&kCheckedKey).get());
    return checked && checked->transaction == connection.TransactionSerial() && checked->mark == readMark;
}

void noteChecked(const Platform::Connection &connection, const Mark &readMark)
{
    std::shared_ptr<void> &slot = connection.Kept(&kCheckedKey);
    if (!slot)
        slot = std::make_shared<Checked>();
    auto *checked = static_cast<Checked *>(slot.get());
    checked->transaction = connection.TransactionSerial();
    checked->mark = readMark;
}

Watched *watchedOf(const Platform::Connection &connection)
{
    std::shared_ptr<void> &slot = connection.Kept(&kWatchedKey);
    return static_cast<Watched *>(slot.get());
}

// The refusal of a save whose screen read the book before a restore; this computer now knows
// the mark, so the notice after a reopening need not tell it again.
[[noreturn]] void refuseRestored(const Platform::Connection &connection, const QString &source, const Mark &now)
{
    if (Watched *watched = watchedOf(connection))
        watched->known = now;
    throw CorbaltError(kWriteRefused, source, RestoredText());
}

} // namespace

Mark ReadMark(const Platform::Connection &connection)
{
    const QVariant mark = Platform::Command(connection).ExecuteScalar(
        QStringLiteral("SELECT Mark FROM SetupMark WHERE TableName = 'restore'"), {}, QStringLiteral("Restore Mark"));
    // A book without the mark could not tell a restore: no save may pass on it unseen.
    if (Variant::IsEmpty(mark) || Variant::IsNull(mark))
        throw CorbaltError(kWriteRefused, QStringLiteral("Restore Mark"),
                           QStringLiteral("The book's restore mark is missing; run the installer on the book."));
    return mark.toLongLong();
}

void Watch(const Platform::Connection &connection, const QString &login)
{
    auto watched = std::make_shared<Watched>();
    watched->login = login.trimmed();
    watched->known = ReadMark(connection);
    connection.Kept(&kWatchedKey) = watched;
    // Every statement that changes the book is a part of a BookWrite, a lone one too.
    Platform::SetWriteGate(connection, [](const Platform::Connection &c, const QString &source) {
        BookWrite::Require(c, source);
    });
}

void Check(const Platform::Connection &connection, const QString &source, const Mark &readMark,
           const std::optional<ShownPlayer> &player)
{
    if (connection.TransactionDepth() == 0)
        qWarning().noquote() << QStringLiteral("%1: the write guard was called outside the write's transaction").arg(source);
    Watched *watched = watchedOf(connection);
    const QString login = watched ? watched->login : QString();
    const bool checkPlayer = player && player->playerID > 0 && !player->alias.trimmed().isEmpty();
    if (!checkPlayer && readMark && checkedInThisTransaction(connection, readMark))
        return;
    // On a server, a restore under way holds the restore lock: the write takes it shared for as
    // long as it lasts (the restore waits for it), or is refused before it reads any table the
    // restore is about to replace. A statement of its own, as a statement that reads tables takes
    // them before it runs anything.
    if (connection.backend() == Platform::Backend::PostgreSQL) {
        const QVariant free = Platform::Command(connection).ExecuteScalar(
            QStringLiteral("SELECT pg_try_advisory_xact_lock_shared(?)"), QVariantList{Schema::kRestoreLock}, source);
        if (!free.toBool())
            throw CorbaltError(kWriteRefused, source, RestoreUnderWayText());
    }
    // One round trip, inside the write's transaction (and on a server under its locks).
    Platform::RowReader row;
    row.Open(QStringLiteral("SELECT (SELECT Mark FROM SetupMark WHERE TableName = 'restore'), "
                            "(SELECT COUNT(*) FROM \"user\" U INNER JOIN Role R ON R.RoleID = U.RoleID "
                            "WHERE lower(U.UserID) = lower(?) AND U.Active = 1 AND R.Active = 1), "
                            "(SELECT Alias FROM Player WHERE PlayerID = ?)"),
             connection, QVariantList{login, checkPlayer ? player->playerID : 0});
    if (!row.Next())
        throw CorbaltError(kWriteRefused, source, QStringLiteral("The book's restore mark could not be read."));
    const QVariant mark = row.Value(0);
    const bool active = row.Value(1).toLongLong() > 0;
    const QString stored = Variant::TrimmedText(row.Value(2));
    row.Close();

    if (!login.isEmpty() && !active)
        throw CorbaltError(kWriteRefused, source, UserRefusedText(login));
    if (readMark) {
        const Mark now = Variant::IsNull(mark) || Variant::IsEmpty(mark) ? Mark() : Mark(mark.toLongLong());
        if (now != readMark)
            refuseRestored(connection, source, now);
    }
    if (checkPlayer && stored.compare(player->alias.trimmed(), Qt::CaseInsensitive) != 0)
        throw CorbaltError(kWriteRefused, source, PlayerChangedText(player->playerID, player->alias.trimmed(), stored));
    if (readMark && connection.TransactionDepth() > 0)
        noteChecked(connection, readMark);
}

void RequireRight(const Platform::Connection &connection, const QString &source, const QString &functions)
{
    if (connection.TransactionDepth() == 0)
        qWarning().noquote() << QStringLiteral("%1: a right was checked outside the write's transaction").arg(source);
    const Watched *watched = watchedOf(connection);
    if (!watched || watched->login.isEmpty() || functions.split(u'*', Qt::SkipEmptyParts).isEmpty())
        return;
    if (!UserHolds(connection, functions))
        throw CorbaltError(kWriteRefused, source, RightRefusedText(functions));
}

bool UserHolds(const Platform::Connection &connection, const QString &functions)
{
    const Watched *watched = watchedOf(connection);
    const QStringList names = functions.split(u'*', Qt::SkipEmptyParts);
    if (!watched || watched->login.isEmpty() || names.isEmpty())
        return false;
    QVariantList values{watched->login};
    QStringList marks;
    for (const QString &name : names) {
        values << name.trimmed().toLower();
        marks << QStringLiteral("?");
    }
    const QVariant held = Platform::Command(connection).ExecuteScalar(
        QStringLiteral("SELECT COUNT(*) FROM \"user\" U INNER JOIN Role R ON R.RoleID = U.RoleID "
                       "INNER JOIN RoleAppFunction RAF ON RAF.RoleID = R.RoleID "
                       "INNER JOIN AppFunction AF ON AF.AppFunctionID = RAF.AppFunctionID "
                       "WHERE lower(U.UserID) = lower(?) AND U.Active = 1 AND R.Active = 1 "
                       "AND lower(AF.AppFunction) IN (%1)")
            .arg(marks.join(QStringLiteral(", "))),
        values, QStringLiteral("User Rights"));
    return held.toLongLong() > 0;
}

void RefuseIfRestored(const Platform::Connection &connection, const QString &source, const Mark &readMark)
{
    if (!readMark || connection.TransactionDepth() > 0)
        return;
    Mark now;
    try {
        now = ReadMark(connection);
    } catch (const CorbaltError &e) {
        throw e.withSource(source);
    }
    RefuseIfRestored(connection, source, readMark, now);
}

void RefuseIfRestored(const Platform::Connection &connection, const QString &source, const Mark &readMark,
                      const Mark &now)
{
    if (readMark && now != readMark)
        refuseRestored(connection, source, now);
}

void HeldMark::WholeRead(const Platform::Connection &connection)
{
    if (m_handed)
        AddedRead(connection);
    else
        m_mark = ReadMark(connection);
}

void HeldMark::AddedRead(const Platform::Connection &connection)
{
    if (!m_mark)
        m_mark = ReadMark(connection);
}

void HeldMark::Read(const Platform::Connection &connection, bool whole)
{
    if (whole)
        WholeRead(connection);
    else
        AddedRead(connection);
}

void HeldMark::Hand(const Mark &mark)
{
    m_mark = mark;
    m_handed = true;
}

HeldMark &HeldMark::operator=(const Mark &mark)
{
    m_mark = mark;
    m_handed = false;
    return *this;
}

void HeldMark::reset()
{
    m_mark.reset();
    m_handed = false;
}

bool RestoredSinceKnown(const Platform::Connection &connection)
{
    const Mark now = ReadMark(connection);
    std::shared_ptr<void> &slot = connection.Kept(&kWatchedKey);
    if (!slot) {
        auto watched = std::make_shared<Watched>();
        watched->known = now;
        slot = watched;
        return false;
    }
    Watched &watched = *static_cast<Watched *>(slot.get());
    const bool moved = watched.known && watched.known != now;
    watched.known = now;
    return moved;
}

QString UserRefusedText(const QString &login)
{
    return QStringLiteral("Your user account (%1) is no longer active: the manager disabled or removed it, or its "
                          "role. Nothing was saved.")
               .arg(login)
        + kCrLf + kCrLf + QStringLiteral("Please contact the sportsbook manager for assistance.");
}

QString RightRefusedText(const QString &functions)
{
    QStringList names;
    for (const QString &name : functions.split(u'*', Qt::SkipEmptyParts))
        names << QLatin1Char('"') + name.trimmed() + QLatin1Char('"');
    return QStringLiteral("Your role does not hold the %1 permission (the manager may have changed it since this "
                          "screen opened). Nothing was changed.")
               .arg(names.join(QStringLiteral(" or ")))
        + kCrLf + kCrLf + QStringLiteral("Please contact the sportsbook manager for assistance.");
}

QString RestoredText()
{
    return QStringLiteral("The book was restored from a restore point since this screen read it. Nothing was saved.")
        + kCrLf + kCrLf
        + QStringLiteral("Close the screen and open it again, then enter the work again on the book as it is now.");
}

QString RestoreUnderWayText()
{
    return QStringLiteral("The book is being restored from a restore point on another computer. Nothing was saved.")
        + kCrLf + kCrLf
        + QStringLiteral("When the restore is done, close the screen and open it again, then enter the work again on "
                         "the book as it is then.");
}

QString PlayerChangedText(qint32 playerID, const QString &shownAlias, const QString &storedAlias)
{
    const QString now = storedAlias.isEmpty() ? QStringLiteral("no player has that ID any more")
                                              : QStringLiteral("that ID now belongs to %1").arg(storedAlias);
    return QStringLiteral("The wager is for %1 (player ID %2), but %3. Nothing was saved.")
               .arg(shownAlias, QString::number(playerID), now)
        + kCrLf + kCrLf + QStringLiteral("Close the screen and open it again, then choose the player again.");
}

QString RestoredNoticeText()
{
    // Said alike to every clerk: the mark tells that the book was restored, not who restored it
    // nor where (the clerk who ran it, on this computer, hears it too).
    return QStringLiteral("The connection to the database server was lost and has been opened again. Meanwhile the "
                          "book was restored from a restore point: what the open screens show may no longer be in "
                          "the book, and they will save nothing.")
        + kCrLf + kCrLf + QStringLiteral("Close every open screen and open it again before you go on.");
}

} // namespace Corbalt::WriteGuard

namespace Corbalt {

namespace {

// Its address is the key of the number of BookWrites open on a connection.
const char kOpenWritesKey = 0;

int &openWrites(const Platform::Connection &connection)
{
    std::shared_ptr<void> &slot = connection.Kept(&kOpenWritesKey);
    if (!slot)
        slot = std::make_shared<int>(0);
    return *static_cast<int *>(slot.get());
}

} // namespace

struct BookWrite::Open
{
    explicit Open(const Platform::Connection &c) : connection(c), transaction(c) {}
    ~Open()
    {
        if (!counted)
            return;
        try {
            --openWrites(connection);
        } catch (const std::exception &) {
            // The connection is gone, and what it kept with it.
        }
    }
    Platform::Connection connection;
    Platform::TransactionGuard transaction;
    bool counted = false;
};

BookWrite::BookWrite(const Platform::Connection &connection, const QString &source, const WriteGuard::Mark &readMark,
                     const std::optional<WriteGuard::ShownPlayer> &player)
    : m_open(std::make_unique<Open>(connection))
{
    if (!readMark)
        throw CorbaltError(WriteGuard::kWriteRefused, source,
                           QStringLiteral("This write was started without the book's restore mark, so it could not "
                                          "tell a restore since its data was read. Nothing was saved."));
    // Counted before the check, whose hold of the restore lock is a statement of the write.
    ++openWrites(connection);
    m_open->counted = true;
    WriteGuard::Check(connection, source, readMark, player);
}

BookWrite::~BookWrite() = default;

void BookWrite::Commit()
{
    m_open->transaction.Commit();
    if (m_open->counted) {
        --openWrites(m_open->connection);
        m_open->counted = false;
    }
}

void BookWrite::Require(const Platform::Connection &connection, const QString &source)
{
    if (connection.TransactionDepth() == 0 || openWrites(connection) <= 0)
        throw CorbaltError(WriteGuard::kWriteRefused, source,
                           QStringLiteral("This write was started outside a guarded write of the book. Nothing was "
                                          "saved."));
}

QString BookWrite::Holding(const Platform::Connection &connection, const QString &source, const QString &select,
                           HeldFor heldFor)
{
    Require(connection, source);
    const Platform::SqlDialect &dialect = connection.Dialect();
    if (!dialect.LocksRowsForUpdate())
        return select;
    switch (heldFor) {
    case HeldFor::Remove:
        return select + dialect.ForUpdateClause();
    case HeldFor::Read:
        return select + dialect.ForShareClause();
    case HeldFor::Change:
        break;
    }
    return select + dialect.ForNoKeyUpdateClause();
}

void BookWrite::Hold(const Platform::Connection &connection, const QString &source, const QString &select,
                     const QVariantList &parameters, HeldFor heldFor)
{
    const QString text = Holding(connection, source, select, heldFor);
    if (!connection.Dialect().LocksRowsForUpdate())
        return; // the write's own transaction holds the book
    Platform::RowReader rows;
    rows.Open(text, connection, parameters);
    while (rows.Next()) {
    }
}

struct BookWritePart::Savepoint
{
    explicit Savepoint(const Platform::Connection &connection) : savepoint(connection) {}
    Platform::TransactionGuard savepoint;
};

BookWritePart::BookWritePart(const Platform::Connection &connection, const QString &source)
{
    BookWrite::Require(connection, source);
    m_savepoint = std::make_unique<Savepoint>(connection);
}

BookWritePart::~BookWritePart() = default;

void BookWritePart::Commit()
{
    m_savepoint->savepoint.Commit();
}

} // namespace Corbalt
