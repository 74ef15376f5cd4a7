// The one way a write of the book opens, on both back-ends: BookWrite refuses a write whose
// object read nothing, a part of a write or a write that is only ever a part of another refuses
// outside one, and a save's early refusal of a restore tells of the restore.

#include "business/datacore/WriteGuard.h"
#include "common/CorbaltError.h"
#include "dbtools/schema/Migrations.h"
#include "platform/recordset/Command.h"
#include "testing/DbFixture.h"
#include "testing/StatementLog.h"

#include <functional>

namespace Corbalt::Testing {
namespace {

class BookWriteTest : public BackendTest
{
protected:
    int probes()
    {
        return Platform::Command(db()).ExecuteScalar(QStringLiteral("SELECT COUNT(*) FROM AppConfig WHERE \"key\" LIKE 'probe%'")).toInt();
    }
    void probe(const QString &key)
    {
        Platform::Command(db()).Execute(QStringLiteral("INSERT INTO AppConfig (\"key\", \"value\") VALUES (?, 'x')"),
                                        QVariantList{key});
    }
    // The guard's refusal, its text holding `says`.
    static void expectRefused(const std::function<void()> &write, const QString &says)
    {
        try {
            write();
            ADD_FAILURE() << "not refused";
        } catch (const CorbaltError &e) {
            EXPECT_EQ(e.Number(), WriteGuard::kWriteRefused) << e.Description().toStdString();
            EXPECT_EQ(e.Source(), QStringLiteral("Probe"));
            EXPECT_TRUE(e.Description().contains(says)) << e.Description().toStdString();
        }
    }
};

TEST_P(BookWriteTest, AWriteOpensOnlyWithTheMarkItsObjectRead)
{
    expectRefused([&] { BookWrite write(db(), QStringLiteral("Probe"), {}); }, QStringLiteral("without the book's restore mark"));

    const WriteGuard::Mark mark = WriteGuard::ReadMark(db());
    {
        BookWrite write(db(), QStringLiteral("Probe"), mark);
        probe(QStringLiteral("probe kept"));
        write.Commit();
    }
    {
        BookWrite write(db(), QStringLiteral("Probe"), mark);
        probe(QStringLiteral("probe dropped")); // no commit: rolled back
    }
    EXPECT_EQ(probes(), 1);
}

TEST_P(BookWriteTest, APartOfAWriteOnlyInsideOne)
{
    const WriteGuard::Mark mark = WriteGuard::ReadMark(db());
    expectRefused([&] { BookWrite::Require(db(), QStringLiteral("Probe")); }, QStringLiteral("outside a guarded write"));
    expectRefused([&] { BookWritePart part(db(), QStringLiteral("Probe")); }, QStringLiteral("outside a guarded write"));
    {
        BookWrite write(db(), QStringLiteral("Probe"), mark);
        EXPECT_NO_THROW(BookWrite::Require(db(), QStringLiteral("Probe")));
        {
            BookWritePart kept(db(), QStringLiteral("Probe"));
            probe(QStringLiteral("probe kept"));
            kept.Commit();
        }
        {
            // A part that fails goes alone.
            BookWritePart dropped(db(), QStringLiteral("Probe"));
            probe(QStringLiteral("probe dropped"));
        }
        write.Commit();
        // The write is over: its parts with it.
        expectRefused([&] { BookWrite::Require(db(), QStringLiteral("Probe")); }, QStringLiteral("outside a guarded write"));
    }
    EXPECT_EQ(probes(), 1);
    // A write that ended without its commit leaves none open either.
    {
        BookWrite write(db(), QStringLiteral("Probe"), mark);
    }
    expectRefused([&] { BookWritePart part(db(), QStringLiteral("Probe")); }, QStringLiteral("outside a guarded write"));
}

TEST_P(BookWriteTest, ASavesEarlyRefusalTellsOfARestoreAndOfNothingElse)
{
    const WriteGuard::Mark mark = WriteGuard::ReadMark(db());
    EXPECT_NO_THROW(WriteGuard::RefuseIfRestored(db(), QStringLiteral("Probe"), mark));
    EXPECT_NO_THROW(WriteGuard::RefuseIfRestored(db(), QStringLiteral("Probe"), {})) << "left for the write's own refusal";

    Platform::Connection other = otherConnection();
    Platform::Command(other).Execute(
        Schema::MoveSetupMarksStatement(Schema::Database::Product, backend(), Schema::CurrentVersion(other)));
    expectRefused([&] { WriteGuard::RefuseIfRestored(db(), QStringLiteral("Probe"), mark); }, WriteGuard::RestoredText());
    // With the marks a save read already: no read of its own.
    expectRefused([&] { WriteGuard::RefuseIfRestored(db(), QStringLiteral("Probe"), mark, WriteGuard::ReadMark(db())); },
                  WriteGuard::RestoredText());
    expectRefused([&] { BookWrite write(db(), QStringLiteral("Probe"), mark); }, WriteGuard::RestoredText());
    EXPECT_NO_THROW(BookWrite(db(), QStringLiteral("Probe"), WriteGuard::ReadMark(db())));
}

// A batch's rows, each a write inside one transaction under the same mark: the guard's query
// runs for the first only; a row under another mark is still checked and refused, and the next
// transaction checks again.
TEST_P(BookWriteTest, ABatchInOneTransactionIsCheckedOncePerMark)
{
    const WriteGuard::Mark mark = WriteGuard::ReadMark(db());
    const auto checks = [](const QStringList &statements) {
        return statements.filter(QStringLiteral("FROM SetupMark")).size();
    };
    StatementLog log;
    {
        BookWrite batch(db(), QStringLiteral("Probe"), mark);
        for (int row = 0; row < 3; ++row) {
            BookWrite one(db(), QStringLiteral("Probe"), mark);
            probe(QStringLiteral("probe %1").arg(row));
            one.Commit();
        }
        EXPECT_EQ(checks(log.Take()), 1);
        expectRefused([&] { BookWrite stale(db(), QStringLiteral("Probe"), WriteGuard::Mark(*mark + 1)); },
                      WriteGuard::RestoredText());
        batch.Commit();
    }
    EXPECT_EQ(probes(), 3);
    log.Take();
    {
        BookWrite next(db(), QStringLiteral("Probe"), mark);
        BookWrite one(db(), QStringLiteral("Probe"), mark);
        one.Commit();
        next.Commit();
    }
    EXPECT_EQ(checks(log.Take()), 1);
}

// The mark an object holds for its writes: a whole read takes the book's mark as it is now; an
// added read keeps the one held, or takes one when none is; an object handed another's mark
// keeps it at any read, and a mark given for one write is replaced by the next whole read.
TEST_P(BookWriteTest, AWholeReadTakesTheMarkAnAddedReadKeepsIt)
{
    using Step = std::function<void(WriteGuard::HeldMark &, const WriteGuard::Mark &before)>;
    const auto whole = [this](WriteGuard::HeldMark &held, const WriteGuard::Mark &) { held.WholeRead(db()); };
    const auto added = [this](WriteGuard::HeldMark &held, const WriteGuard::Mark &) { held.AddedRead(db()); };
    const auto none = [](WriteGuard::HeldMark &, const WriteGuard::Mark &) {};
    struct Case
    {
        const char *name;
        Step first;     // before the restore on the other computer
        Step then;      // after it
        bool takesNew;  // the held mark is the restored book's
    };
    const Case cases[] = {
        {"a whole read again", whole, whole, true},
        {"an added read", whole, added, false},
        {"an added read with none held", none, added, true},
        {"forgotten, then an added read", whole,
         [&](WriteGuard::HeldMark &held, const WriteGuard::Mark &m) {
             held.reset();
             added(held, m);
         },
         true},
        {"handed, then a whole read", [](WriteGuard::HeldMark &held, const WriteGuard::Mark &m) { held.Hand(m); },
         whole, false},
        {"given for one write, then a whole read", [](WriteGuard::HeldMark &held, const WriteGuard::Mark &m) { held = m; },
         whole, true},
    };
    Platform::Connection other = otherConnection();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        WriteGuard::HeldMark held;
        const WriteGuard::Mark before = WriteGuard::ReadMark(db());
        c.first(held, before);
        Platform::Command(other).Execute(
            Schema::MoveSetupMarksStatement(Schema::Database::Product, backend(), Schema::CurrentVersion(other)));
        const WriteGuard::Mark after = WriteGuard::ReadMark(db());
        ASSERT_NE(after, before);
        c.then(held, before);
        EXPECT_EQ(held.Get(), c.takesNew ? after : before);
    }
}

CORBALT_INSTANTIATE_BACKENDS(BookWriteTest);

} // namespace
} // namespace Corbalt::Testing
