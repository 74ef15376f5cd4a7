/*
 * Tests the shared helpers of modCorbalt: error text, highest key, server time, back-end
 * detection, keyed lookup and money line display. Those that read a database run against each
 * back-end through the ModCorbaltTest fixture, and the rest are plain text or collection checks.
 * The server time tests cover the normal reading, a fixed test clock, the cut to whole seconds and
 * the fallback when the connection is closed.
 */
#include "business/datacore/modCorbalt.h"
#include "platform/recordset/Command.h"
#include "testing/DbFixture.h"
#include "testing/TestClock.h"

#include <QElapsedTimer>
#include <QThread>

using namespace Corbalt;

// Every message gets its own line end, the last one included, and an empty list gives empty text.
TEST(ErrorListText, OneLinePerMessage)
{
    EXPECT_EQ(modCorbalt::ErrorListText({}), QString());
    EXPECT_EQ(modCorbalt::ErrorListText({QStringLiteral("A"), QStringLiteral("B")}),
              QStringLiteral("   * A\r\n   * B\r\n"));
}

namespace {
class ModCorbaltTest : public Testing::BackendTest
{
};
} // namespace

TEST_P(ModCorbaltTest, GetMaxID)
{
    // A blank column or table name gives 0 instead of an error, and a name made of spaces counts
    // as blank.
    EXPECT_EQ(modCorbalt::GetMaxID(QString(), QStringLiteral("Sport"), db()), 0);
    EXPECT_EQ(modCorbalt::GetMaxID(QStringLiteral("SportID"), QStringLiteral("   "), db()), 0);
    // Read from the database itself, so the test doesn't depend on which sports are already there.
    const qint32 max = Platform::Command(db()).ExecuteScalar(QStringLiteral("SELECT MAX(SportID) FROM Sport")).toInt();
    EXPECT_EQ(modCorbalt::GetMaxID(QStringLiteral("SportID"), QStringLiteral("Sport"), db()), max);
    try {
        // An empty table has no highest key, and that is an error, not 0. Its source reads
        // "GetID", not the method's own name.
        modCorbalt::GetMaxID(QStringLiteral("WagerID"), QStringLiteral("Wager"), db());
        FAIL() << "an empty table gave a key";
    } catch (const CorbaltError &e) {
        EXPECT_EQ(e.Source(), QStringLiteral("GetID"));
    }
    // A table name can't be bound as a parameter, so text that is more than a name has to be
    // refused.
    EXPECT_THROW(modCorbalt::GetMaxID(QStringLiteral("SportID"), QStringLiteral("Sport; DROP TABLE Sport"), db()),
                 CorbaltError);
}

TEST_P(ModCorbaltTest, ServerDateIsTheServersClockUnlessFixed)
{
    // Two seconds of slack on each side allow for the cut to whole seconds and for small
    // differences between the clocks.
    const QDateTime before = QDateTime::currentDateTime().addSecs(-2);
    const QDateTime server = modCorbalt::GetServerDate(db());
    EXPECT_GE(server, before);
    EXPECT_LE(server, QDateTime::currentDateTime().addSecs(2));

    const QDateTime fixed(QDate(2026, 12, 14), QTime(19, 30));
    // From here to the end of the test, GetServerDate must give this time even though db() is
    // open.
    Testing::FixedClock clock(fixed);
    EXPECT_EQ(modCorbalt::GetServerDate(db()), fixed);
}

// "Now" is the server's clock cut to whole seconds: never a moment ahead of it, on either back-end.
TEST_P(ModCorbaltTest, ServerDateIsNeverAheadOfTheServersClock)
{
    // Reads the same clock with its fractions of a second, which GetServerDate leaves out.
    const QString clock = backend() == Platform::Backend::SQLite
        ? QStringLiteral("SELECT strftime('%Y-%m-%d %H:%M:%f', 'now', 'localtime') AS Now")
        : QStringLiteral("SELECT LOCALTIMESTAMP AS Now");
    // Until a reading lands in the second half of a second, where rounding would go up.
    QElapsedTimer timer;
    timer.start();
    bool lateInASecond = false;
    // At 5.700 s a rounded reading would say 6 s and lie ahead of the server, while a cut one says
    // 5 s. Only such late readings tell the two apart, so the loop goes on until it meets one or 3
    // seconds pass.
    while (!lateInASecond && timer.elapsed() < 3000) {
        const QDateTime now = modCorbalt::GetServerDate(db());
        const QDateTime after = Platform::Command(db()).ExecuteScalar(clock).toDateTime();
        ASSERT_TRUE(after.isValid());
        EXPECT_EQ(now.time().msec(), 0);
        ASSERT_LE(now, after);
        // 600 and not 500 leaves room for the time between the two reads, so that the first one
        // most likely fell in the second half too.
        lateInASecond = after.time().msec() >= 600;
        QThread::msleep(15);
    }
    EXPECT_TRUE(lateInASecond);
}

namespace {
// Qt takes a plain function as message handler, which can't capture anything, so the warnings are
// gathered in a global.
QStringList g_warnings;
void recordWarning(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (type == QtWarningMsg)
        g_warnings << message;
}
} // namespace

TEST_P(ModCorbaltTest, TheComputersClockStandsInAndSaysSoOncePerFailure)
{
    // The global outlives a test, and this one runs once per back-end.
    g_warnings.clear();
    const QtMessageHandler previous = qInstallMessageHandler(recordWarning);
    // Never opened, so reading the server's time through it fails and the computer's clock is
    // used.
    const Platform::Connection closed;
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    EXPECT_GE(modCorbalt::GetServerDate(closed), before);
    modCorbalt::GetServerDate(closed);
    const int afterTwoFailures = g_warnings.size();
    // The good read ends the run of failures. The total is therefore two warnings: one for the
    // first pair of failures and one for the failure after this.
    modCorbalt::GetServerDate(db()); // a good read
    modCorbalt::GetServerDate(closed);
    // Put back before the checks, because a failing ASSERT returns at once and would leave the
    // handler installed.
    qInstallMessageHandler(previous);

    EXPECT_EQ(afterTwoFailures, 1) << g_warnings.join(QLatin1Char('\n')).toStdString();
    ASSERT_EQ(g_warnings.size(), 2) << "a failure after a good read is told again";
    EXPECT_TRUE(g_warnings.first().contains(QStringLiteral("computer's clock"))) << g_warnings.first().toStdString();
}

TEST_P(ModCorbaltTest, BackEndComesFromTheConnection)
{
    EXPECT_EQ(modCorbalt::IsClientServer(db()), backend() == Platform::Backend::PostgreSQL);
}

CORBALT_INSTANTIATE_BACKENDS(ModCorbaltTest);

TEST(CollectionHasKey, FindsKeysWithoutRegardToCase)
{
    KeyedCollection<int> records;
    records.Add(17, QStringLiteral("17"));
    records.Add(3, QStringLiteral("Abc"));
    EXPECT_TRUE(modCorbalt::CollectionHasKey(records, QStringLiteral("17")));
    EXPECT_TRUE(modCorbalt::CollectionHasKey(records, QStringLiteral("aBC")));
    EXPECT_FALSE(modCorbalt::CollectionHasKey(records, QStringLiteral("18")));
    EXPECT_FALSE(modCorbalt::CollectionHasKey(records, QString()));
}

// The text isn't trimmed: " 150" keeps its blank after the "$", and " off" isn't taken as OFF but
// falls to EVEN, as other text without an amount does. "12O" starts with a number other than zero,
// so it is shown as typed.
TEST(MoneyLineText, SignsTheAmountOrSaysEvenOrOff)
{
    struct Case { const char *line; const char *text; };
    const Case cases[] = {
        {"+150", "+$150"}, {"-110", "-$110"}, {"150", "$150"}, {"0", "EVEN"}, {"", "EVEN"}, {"even", "EVEN"},
        {"Even", "EVEN"}, {"off", "OFF"}, {"OFF", "OFF"}, {"+0", "EVEN"}, {"-0.0", "EVEN"}, {"abc", "EVEN"},
        {"+105.5", "+$105.5"}, {"12O", "$12O"}, {" 150", "$ 150"}, {" off", "EVEN"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(modCorbalt::MoneyLineText(QString::fromLatin1(c.line)), QString::fromLatin1(c.text)) << '"' << c.line << '"';
}
