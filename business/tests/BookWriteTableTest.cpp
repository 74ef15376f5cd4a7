// Every write of the book's classes, on both back-ends, made by a screen read before a restore on
// another computer and made by a user the manager disabled meanwhile: each is refused by the write
// guard (kWriteRefused) and leaves every row of the book as it was. A run without a screen (the
// XML import and export, the grading run, the downloads) takes its mark as it begins reading; its
// restore comes as it opens its first write. The same writes made with nothing in their way do
// write, so that a row refused for another reason cannot pass for the guard's refusal. Every write
// that changes money, a wager, a result, a setting that prices wagers, a reference row, a user or a
// role also stands on its right as the role holds it at the write (a run, on the right of the
// screen that starts it).

#include "business/accounts/CCustomBet.h"
#include "business/accounts/CCustomBets.h"
#include "business/accounts/CManager.h"
#include "business/accounts/CPlayer.h"
#include "business/accounts/CReverse.h"
#include "business/accounts/CRole.h"
#include "business/accounts/CUser.h"
#include "business/accounts/CWagrex.h"
#include "business/datacore/CAppConfig.h"
#include "business/datacore/WriteGuard.h"
#include "business/games/CLinesOdds.h"
#include "business/games/CSchedules.h"
#include "business/reference/CSeason.h"
#include "business/reference/CSport.h"
#include "business/reference/CTeam.h"
#include "business/reference/CTeamTranslate.h"
#include "business/wagerbook/CWager.h"
#include "business/wagerbook/CWagers.h"
#include "business/wagerbook/PaymentLedger.h"
#include "business/wagerbook/tests/WagerBook.h"
#include "business/weblines/CWebDownloadSites.h"
#include "business/weblines/frmStatus.h"
#include "business/webscores/CWebSchedule.h"
#include "common/CorbaltError.h"
#include "dbtools/schema/Migrations.h"
#include "platform/recordset/Recordset.h"
#include "platform/recordset/StatementChecks.h"
#include "platform/recordset/TransactionGuard.h"
#include "testing/HeldRows.h"
#include "testing/LoopbackFeedServer.h"
#include "testing/TestClock.h"
#include "testing/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <functional>
#include <memory>

namespace Corbalt::Testing {
namespace {

using Write = std::function<void()>;

// The restore on the other computer as the run opens its first write: a run takes its mark as
// it begins reading, so only a restore during the run can make it stale.
class RestoreAtFirstWrite
{
public:
    // The observer is a static function with no object to work on, so the restore and its flag are
    // static as well. Two of these alive at once would overwrite each other's state; makeEvery
    // holds at most one, and drops it before the next row.
    explicit RestoreAtFirstWrite(std::function<void()> restore)
    {
        // The state is set before the observer is installed, so that the first statement observed
        // already finds the new restore and a cleared flag.
        s_restore = std::move(restore);
        s_done = false;
        // The observer that was there before is kept, because the destructor has to put it back.
        m_before = Platform::SetStatementObserver(&observe);
    }
    ~RestoreAtFirstWrite()
    {
        // The observer goes first and the restore second, so that no statement is observed while
        // the function is being dropped. The function holds a pointer to the test fixture and must
        // not outlive it.
        Platform::SetStatementObserver(m_before);
        s_restore = nullptr;
    }
    RestoreAtFirstWrite(const RestoreAtFirstWrite &) = delete;
    RestoreAtFirstWrite &operator=(const RestoreAtFirstWrite &) = delete;
    // The flag keeps its value after the object is gone, until the next one is constructed.
    static bool Done() { return s_done; }

private:
    // Runs for the statements the program sends and waits for the first that starts with BEGIN, in
    // capitals. What the run read before that came before the restore, so the mark it took is
    // stale by the time its write is checked.
    static void observe(const QString &sql)
    {
        if (s_done || !s_restore || !sql.startsWith(QLatin1String("BEGIN")))
            return;
        s_done = true; // the restore's own statements are not waited for
        s_restore();
    }
    static inline std::function<void()> s_restore;
    static inline bool s_done = false;
    Platform::StatementObserver m_before = nullptr;
};

// A business object on the connection, shared by a row's read and its write.
template <class T>
std::shared_ptr<T> on(const Platform::Connection &connection)
{
    // The write outlives the function that opened the screen, so the object has to be held by
    // pointer. A copy made for the write might not carry the mark that the read left in the
    // object.
    auto object = std::make_shared<T>();
    object->SetActiveConnection(connection);
    return object;
}

// Runs one table of writes against the book in several ways. Each row first does its screen's read
// and hands back the write as a function, and makeEvery puts the restore, the disabling or nothing
// between the two. The book's rows are compared as text before and after the write. A new write of
// the book's classes is covered by adding a row to rows(), and its table to bookRows() if it is
// not listed there.
class BookWriteTable : public WagerBook
{
protected:
    // How a write finds the book.
    // RightHeld and RightTaken: made by a user whose role holds every function, or every one but
    // those the write stands on (the manager's change made on another computer); only the writes
    // that read their right again.
    enum class Way { Free, Restored, Disabled, RightHeld, RightTaken };

    // One write: what its screen reads (the mark taken with it), and the write made on it.
    struct Row
    {
        // Shown in the trace of a failure, and also the key by which the lock test picks its rows,
        // so renaming a row means changing that test too.
        const char *name;
        bool run; // no screen: the run reads as it begins
        // Does the whole read and returns the write, not yet made. For a row with a screen, a
        // write of the book placed here instead of in the returned function would escape the
        // check.
        std::function<Write()> open;
        // The functions the write stands on, as the roles name them ("A*B": any of them), read
        // again inside the write; null: the screen's own check is all.
        const char *right = nullptr;
    };

    // Builds a book in which each row of the table finds something to change: settled, pending and
    // unstarted wagers, scores, lines, a payment, a translation, a setting and a second user with
    // a role. The order matters, since later records refer to the keys of earlier ones.
    void SetUp() override
    {
        WagerBook::SetUp();
        // A skip or a fatal failure in the base class returns only from its own SetUp, so it has
        // to be asked for here before the book is used.
        if (IsSkipped() || HasFatalFailure())
            return;
        // The status form is shared by the whole program; made silent, it does not hold up a run
        // while the test waits. TearDown unloads it again.
        frmStatus::Default().SetSilent(true);
        ASSERT_TRUE(folder.isValid());
        sea = season(kNFL);
        g1 = game(sea, QStringLiteral("Bears"), QStringLiteral("Lions"), day, QStringLiteral("01:00 PM"));
        g2 = game(sea, QStringLiteral("Packers"), QStringLiteral("Vikings"), day, QStringLiteral("02:00 PM"));
        straight = customBet(kStraight, 1, QStringLiteral("Straight"));
        run(QStringLiteral("UPDATE CustomBet SET Odds = '1/1' WHERE CustomBetID = ?"), {straight});
        parlay = customBet(kParlay, 2, QStringLiteral("2 Team Parlay"));
        pat = player();
        // Sam has no wager, which lets the player delete remove him; the wagers below are all
        // Pat's.
        sam = book().Player().Alias(QStringLiteral("Sam")).Add();
        // The first game carries a won, a lost and an open wager, and the second game one pending
        // wager. Deletes, payments and the grading run each need one of these states.
        won = book().Wager().Player(pat).Bet(straight).Amount("110").Pick(g1.id).Spread(Side::Home).Won("100").Add();
        lost = book().Wager().Player(pat).Bet(straight).Amount("110").Pick(g1.id).Spread(Side::Away).Lost().Add();
        pending = book().Wager().Player(pat).Bet(straight).Amount("110").Pick(g2.id).Spread(Side::Home).Add();
        upcoming = book().Wager().Player(pat).Bet(straight).Amount("55").Pick(g1.id).Spread(Side::Away).Add();
        // The first half of the first game, over at the half, with its line: the pushes to the
        // full game have a score and a line to copy.
        half = game(sea, QStringLiteral("(1H) Bears"), QStringLiteral("(1H) Lions"), day, QStringLiteral("01:00 PM"));
        run(QStringLiteral("UPDATE Schedule SET AwayScore = 10, HomeScore = 3 WHERE ScheduleID = ?"), {half.id});
        // The second game is over: the grading run has a wager to settle.
        run(QStringLiteral("UPDATE Schedule SET AwayScore = 21, HomeScore = 17 WHERE ScheduleID = ?"), {g2.id});
        // The clerk is the user whose right to write is taken away and given back, so the user
        // delete uses temp, who holds a role of his own.
        clerk = book().User().Login(QStringLiteral("clerk")).Add();
        temps = book().Role().Name(QStringLiteral("Temps")).Add();
        temp = book().User().Login(QStringLiteral("temp")).Role(temps).Add();

        // A payment, a translation and a setting, each through the program's own save.
        CWagers payer;
        payer.SetActiveConnection(db());
        // The basis is what the payment form read of the wager, and it goes back into the save.
        // The 110 paid on the lost wager leaves a payment history row for the comment and delete
        // rows to work on.
        const CWagers::PaymentBasis basis = payer.LoadPayment(lost);
        ASSERT_TRUE(payer.SavePayment(lost, basis, Money("110"),
                                      now()));
        // Nothing else is writing, so the highest key is that of the row the payment has just
        // added.
        history = key(QStringLiteral("SELECT MAX(PaymentHistoryID) FROM PaymentHistory"));
        CTeamTranslate translate;
        translate.SetActiveConnection(db());
        // Here -1 opens a new translation, and the one saved is then found by its highest key for
        // the delete row.
        ASSERT_TRUE(translate.GetTranslations(-1, kNFL, g1.away));
        translate.rstData().SetValue(QStringLiteral("Translation"), QStringLiteral("CHI"));
        ASSERT_TRUE(translate.Save());
        translation = key(QStringLiteral("SELECT MAX(TranslateID) FROM TeamTranslate"));
        CAppConfig settings;
        settings.SetActiveConnection(db());
        // Nothing is read through this object, so its mark is taken by hand before the save.
        settings.TakeReadMark();
        ASSERT_TRUE(settings.SaveValue(QStringLiteral("Probe"), QStringLiteral("1")));
        setting = key(QStringLiteral("SELECT AppConfigID FROM AppConfig WHERE \"key\" = 'Probe'"));
    }
    void TearDown() override
    {
        // The form is closed before the base class takes the book down, so that it does not live
        // on into the next test.
        frmStatus::Default().Unload();
        WagerBook::TearDown();
    }

    // A fixed time on the day of the games, half an hour after the fixture's clock, so that
    // payments do not carry the time of the test run.
    QDateTime now() const { return QDateTime(day, QTime(9, 30)); }

    // The search screen's search of every wager; the payouts screen showing Pat. Each is the
    // screen's whole read.
    static void searchAll(CWagers &search) { search.GetWagers(0, WagerSearchType::SummaryGrid); }
    // The one read that fills the payouts screen, shared by its rows in the table and by the test
    // that chooses the player again, so both take the mark in the same way.
    void showPat(CWagers &payouts) { payouts.GetWagers(0, WagerSearchType::SummaryGrid, 0, QString(), pat, 0, -99); }
    std::shared_ptr<CWagers> searchScreen()
    {
        auto search = on<CWagers>(db());
        searchAll(*search);
        return search;
    }
    std::shared_ptr<CWagers> payoutsScreen()
    {
        auto payouts = on<CWagers>(db());
        showPat(*payouts);
        return payouts;
    }
    // The payouts screen's Save of 40 to Pat, or its Paid In Full of his wins.
    void pay(CWagers &payouts, PaymentLedger::Mode mode)
    {
        // The ledger is loaded from the book at the moment of the save, while the mark comes from
        // the screen's earlier read held in payouts. The direction, the mode and the amount then
        // replace what was loaded.
        PaymentLedger::Input input = payouts.LoadLedger(pat);
        input.direction = PaymentLedger::Direction::ToPlayer;
        input.mode = mode;
        input.amount = Money("40");
        // A plain Save passes no input, and the other mode hands over the ledger input it was
        // computed from. The overpayment as loaded goes along in both.
        payouts.SaveLedger(pat, input.overPayment, PaymentLedger::Compute(input), now(), QString(),
                           mode == PaymentLedger::Mode::Save ? nullptr : &input);
    }
    // The folder is removed with the fixture, so the import and export files need no cleaning up.
    QString path(const QString &name) const { return QDir(folder.path()).filePath(name); }
    // The lines screen of the day, full game; a game's line on it.
    std::shared_ptr<CLinesOdds> linesBoard()
    {
        auto lines = on<CLinesOdds>(db());
        // An empty board would let the line rows fail later on an item that is not there, so the
        // read itself is checked here.
        EXPECT_TRUE(lines->GetLinesOdds(sea, dayText, false, QDateTime(), 0, false, false, 0, 0, false));
        return lines;
    }
    QString lineOf(const Game &g)
    {
        // The row without a period is the full-game line. The key is returned as text because the
        // collection of lines is addressed by text.
        return QString::number(key(QStringLiteral("SELECT LinesOddsID FROM LinesOdds WHERE ScheduleID = ? AND Period IS NULL"), {g.id}));
    }

    // Every row of every table a write of the table below could touch, as text, in one order.
    QStringList bookRows()
    {
        // Names of tables cannot be bound as parameters, so they are put into the statement;
        // "user" is quoted because PostgreSQL reserves the word. A change to a table outside this
        // list would go unnoticed by each test that compares the book.
        static const char *const tables[] = {
            "Wager",       "Picks",    "PaymentHistory", "Player",   "Manager", "\"user\"", "Role",
            "RoleAppFunction", "CustomBet", "ReverseSetup", "Sport", "Team",   "Season",   "Schedule",
            "LinesOdds",   "PeriodScore", "TeamTranslate", "AppConfig", "Wagrex",  "Web"};
        QStringList rows;
        for (const char *table : tables) {
            Platform::Recordset read;
            read.Open(QStringLiteral("SELECT * FROM %1").arg(QLatin1String(table)), db());
            QStringList these;
            for (; !read.IsEOF(); read.MoveNext()) {
                QStringList values;
                // Columns are joined in the table's own order, and the name of the table goes in
                // front, so that equal values in two tables do not look like the same row.
                for (int i = 0; i < read.Fields().size(); ++i)
                    values << Variant::Text(read.Field(i).Value());
                these << QLatin1String(table) + u':' + values.join(u'|');
            }
            // The query has no ORDER BY, and an updated row may come back in another place.
            // Sorting keeps that from looking like a change.
            these.sort();
            rows << these;
        }
        return rows;
    }

    // The rows one list has and the other has not, each marked with the side it is on.
    static QStringList changedRows(const QStringList &before, const QStringList &after)
    {
        // Rows are compared by whether they occur, not by how often, so a repeated row would not
        // show. This serves the failure message only; the tests themselves compare the full lists.
        // A changed row appears twice, its old text with a minus and its new text with a plus.
        QStringList changed;
        for (const QString &row : before)
            if (!after.contains(row))
                changed << QStringLiteral("- ") + row;
        for (const QString &row : after)
            if (!before.contains(row))
                changed << QStringLiteral("+ ") + row;
        return changed;
    }

    // The change a restore makes to the marks once the point's data is in, made elsewhere.
    void restoreElsewhere()
    {
        // A connection of its own stands for the other computer, so the change does not pass
        // through the connection under test. Only the marks move, while the data stays, and the
        // rows read before and after can therefore be compared.
        Platform::Connection other = otherConnection();
        Platform::Command(other).Execute(
            Schema::MoveSetupMarksStatement(Schema::Database::Product, backend(), Schema::CurrentVersion(other)));
        other.Close();
    }
    // The clerk's role holds every function but those of `lacking` ("A*B").
    void grantClerkAllBut(const QString &lacking)
    {
        // The role's functions are cleared and granted again from scratch, so that what one row
        // took away does not carry over to the next. With an empty text nothing is removed and the
        // role holds every function.
        Platform::Connection other = otherConnection();
        const Platform::Command command(other);
        const QVariant role = command.ExecuteScalar(QStringLiteral("SELECT RoleID FROM \"user\" WHERE UserID = ?"),
                                                    QVariantList{clerk});
        command.Execute(QStringLiteral("DELETE FROM RoleAppFunction WHERE RoleID = ?"), QVariantList{role});
        command.Execute(QStringLiteral("INSERT INTO RoleAppFunction (RoleID, AppFunctionID) SELECT ?, AppFunctionID FROM AppFunction"),
                        QVariantList{role});
        // For "A*B" both functions have to go, because holding either one is enough for the write.
        for (const QString &function : lacking.split(u'*', Qt::SkipEmptyParts))
            command.Execute(QStringLiteral("DELETE FROM RoleAppFunction WHERE RoleID = ? AND AppFunctionID = "
                                           "(SELECT AppFunctionID FROM AppFunction WHERE AppFunction = ?)"),
                            QVariantList{role, function});
        other.Close();
    }
    void setClerkActive(bool active)
    {
        // The user is changed from another connection, as a manager would do it on another
        // computer. makeEvery calls this again with true after each row, since the clerk is used
        // by all of them.
        Platform::Connection other = otherConnection();
        Platform::Command(other).Execute(QStringLiteral("UPDATE \"user\" SET Active = ? WHERE UserID = ?"),
                                         QVariantList{active ? 1 : 0, clerk});
        other.Close();
    }

    // Each write of the table made the way given: refused and the book unchanged, or (Free)
    // written.
    void makeEvery(Way way)
    {
        // Two of the five ways depend on the role's rights, and two of them expect the write to go
        // through. RightHeld is in both groups.
        const bool byRight = way == Way::RightHeld || way == Way::RightTaken;
        const bool writes = way == Way::Free || way == Way::RightHeld;
        for (const Row &row : rows()) {
            SCOPED_TRACE(row.name);
            // A row without a named right has nothing to take away, so it is left out of both ways
            // that depend on rights. The XML export, the cleared manager password and the
            // calculator buttons are such rows.
            if (byRight && !row.right)
                continue;
            // Done before the outer transaction below is opened: on SQLite, a second connection
            // could not write while that transaction holds the book.
            if (byRight)
                grantClerkAllBut(way == Way::RightTaken ? QString::fromLatin1(row.right) : QString());
            // A write that goes through is undone afterwards, so that each finds the same book.
            std::optional<Platform::TransactionGuard> undone;
            // Opened ahead of row.open(), so that the records a row adds for itself are undone
            // together with its write. The guard is destroyed at the end of each pass without a
            // commit, which rolls the work back.
            if (writes)
                undone.emplace(db());
            // Kept outside the assertion, because the macro wraps its statement in a block of its
            // own and a variable declared there would be gone afterwards.
            Write write;
            ASSERT_NO_FATAL_FAILURE(write = row.open());
            // The user's connection is watched once the test has set up the row: the setup's
            // own statements are not the user's writes.
            if (way == Way::Disabled || byRight)
                WriteGuard::Watch(db(), clerk);
            // The observer is installed after row.open(), or a transaction in the row's own setup
            // would set off the restore too early. For a screen the restore is made at once, since
            // its read is already over.
            std::optional<RestoreAtFirstWrite> restoreInRun;
            if (way == Way::Restored && row.run)
                restoreInRun.emplace([this] { restoreElsewhere(); });
            else if (way == Way::Restored)
                restoreElsewhere();
            // The user is still active during row.open(), so the screen opens as usual and only
            // the write meets the change.
            if (way == Way::Disabled)
                setClerkActive(false);
            // Taken after the setup, the restore and the disabling, so that none of them counts as
            // a change by the write. In the ways that refuse, what a row's setup added stays in
            // the book for the rows that follow.
            const QStringList before = bookRows();
            QString refusal;
            std::uint32_t number = 0;
            // Only the program's own error is taken as a refusal. An exception of another type
            // leaves the test and fails it.
            try {
                write();
            } catch (const CorbaltError &e) {
                number = e.Number();
                refusal = e.Description();
            }
            // Read before the clerk is made active again, because that changes a row of the user
            // table, which is part of the comparison.
            const QStringList after = bookRows();
            if (way == Way::Disabled)
                setClerkActive(true);
            if (way == Way::Disabled || byRight) {
                // The watch and its gate belong to the connection and not to the row. Left in
                // place, they would test the setup statements of the next row against the clerk's
                // rights.
                WriteGuard::Watch(db(), QString());
                Platform::SetWriteGate(db(), {});
            }
            if (restoreInRun) {
                // If the run opened no transaction, the restore did not happen, and a write that
                // went through would prove nothing about the mark.
                EXPECT_TRUE(RestoreAtFirstWrite::Done()) << "the run opened no write";
            }
            restoreInRun.reset();
            if (writes) {
                EXPECT_TRUE(refusal.isEmpty()) << refusal.toStdString();
                // This is read on the same connection while the outer transaction is still open,
                // so the write is visible here although it is rolled back afterwards.
                EXPECT_TRUE(after != before) << "the write wrote nothing";
                continue;
            }
            // The number starts at 0, so a write that raises nothing fails here too, not only one
            // refused with a different error.
            EXPECT_EQ(number, WriteGuard::kWriteRefused) << refusal.toStdString();
            // Each way has a text of its own, so a refusal for a restore cannot pass as a refusal
            // for a disabled user. The text about a right names the functions of this row.
            const QString told = way == Way::Restored   ? WriteGuard::RestoredText()
                                 : way == Way::RightTaken ? WriteGuard::RightRefusedText(QString::fromLatin1(row.right))
                                                          : WriteGuard::UserRefusedText(clerk);
            EXPECT_TRUE(refusal.contains(told)) << refusal.toStdString();
            EXPECT_TRUE(after == before) << "the refused write left a row changed:\n"
                                         << changedRows(before, after).join(u'\n').toStdString();
        }
    }

    std::vector<Row> rows();

    // It is nine in the morning on the day of the games, which start at 1:00 PM and 2:00 PM, so
    // the row that deletes a wager before its game starts finds a game not yet started.
    FixedClock clock{QDateTime(day, QTime(9, 0))};
    QTemporaryDir folder;
    // A member, because the objects of the delete rows keep a pointer to it and use it when the
    // write is made, after row.open() has returned.
    CWagers::Remover wagerBook; // the wager book the reference deletes take wagers through
    static constexpr int kMLB = 5, kLinesKind = 1, kScheduleKind = 3, kSiteList = 7;
    int sea = 0, straight = 0, parlay = 0, pat = 0, sam = 0, won = 0, lost = 0, pending = 0, upcoming = 0;
    int temps = 0, history = 0, translation = 0, setting = 0;
    QString clerk, temp;
    Game g1, g2, half;
};

// Builds the table anew on each call, with the connection and the keys as they are at that moment.
// A test that replaces the connection must therefore do so before it calls this.
std::vector<BookWriteTable::Row> BookWriteTable::rows()
{
    // Local copies of members: a lambda with [=] alone copies these, while a member can be reached
    // only through this, which those lambdas do not capture.
    const Platform::Connection c = db();
    const int season = sea;
    const QString date = dayText;
    return {
        // ---- the wager book -----------------------------------------------------------------
        {"wager save", false,
         [=, this] {
             auto entry = on<CWagers>(c);
             EXPECT_TRUE(entry->AddNew(season, date));
             // Items count from 1, so the item at Count() is the wager just added.
             CWager *wager = entry->Item(entry->Count());
             EXPECT_NE(wager, nullptr);
             // The failed expectation above already marks the test. Returning a write that does
             // nothing avoids a call through a null pointer and lets the table go on.
             if (!wager)
                 return Write([] {});
             wager->Fields().Item(QStringLiteral("PlayerID"))->SetValue(id(pat));
             wager->Fields().Item(QStringLiteral("CustomBetID"))->SetValue(id(straight));
             wager->SetCustomBetID(straight);
             wager->Fields().Item(QStringLiteral("WagerAmt"))->SetValue(QStringLiteral("50"));
             wager->SetPlayerAlias(QStringLiteral("Pat"));
             set(pickOn(wager->Picks(), g1), {{"LineTeamID", id(g1.away)}, {"Line", QStringLiteral("+3.5")},
                                               {"LineVigAmt", QStringLiteral("-110")}});
             // The copy of the pointer keeps the entry screen's object alive, with the mark it
             // took when the wager was added. The same holds for the other writes that capture
             // their screen's object.
             return Write([=] { entry->Save(season, date); });
         }, "Add Wagers"},
        {"wager delete", false,
         [=, this] {
             auto search = searchScreen();
             return Write([=, this] { search->Delete(won); });
         }, "Delete Wagers"},
        {"wagers deleted in the grid", false,
         [=, this] {
             auto search = searchScreen();
             // One settled and one pending wager go in the same call, so a refusal has to hold for
             // the whole selection and not just for its first wager.
             return Write([=, this] { search->DeleteWagers({won, pending}); });
         }, "Delete Wagers"},
        {"wager deleted before its game starts", false,
         [=, this] {
             auto search = searchScreen();
             // The wager deleted stands on the first game, at 1:00 PM, which has not started by
             // the fixture's clock. The right is met by either of the two functions named.
             return Write([=, this] { search->DeleteBeforeGameStart(nullptr, upcoming, 0); });
         }, "Delete Wagers*Delete Wagers Before Game Start"},
        {"every wager deleted", false,
         [=] {
             auto search = on<CWagers>(c);
             search->GetWagers(-1, WagerSearchType::SummaryGrid);
             return Write([=] { search->DeleteAll(); });
         }, "Full Maintenance Access"},
        {"payment on one wager", false,
         [=, this] {
             // The object that reads is gone once the basis is returned, and the save is made on a
             // new one. What ties the save to the earlier read is therefore the basis alone.
             const CWagers::PaymentBasis basis = on<CWagers>(c)->LoadPayment(won);
             return Write([=, this] {
                 on<CWagers>(c)->SavePayment(won, basis, Money("100"), now());
             });
         }, "Update Payments"},
        {"payment on the payouts screen", false,
         [=, this] {
             auto payouts = payoutsScreen();
             // The 40 is a partial payment, recorded against the player rather than against one
             // chosen wager.
             return Write([=, this] { pay(*payouts, PaymentLedger::Mode::Save); });
         }, "Update Payments"},
        {"wins paid in full", false,
         [=, this] {
             auto payouts = payoutsScreen();
             // The same screen and the same read as the row before, but this mode also hands the
             // ledger input to the save.
             return Write([=, this] { pay(*payouts, PaymentLedger::Mode::WinsPaidInFull); });
         }, "Update Payments"},
        {"picks write", false,
         [=, this] {
             // This object is not made through on<CPicks>; the load below ties it to the pending
             // wager and its game.
             auto board = std::make_shared<CPicks>();
             load(*board, season, date, pending, straight);
             set(pickOn(*board, g2), {{"LineVigAmt", QStringLiteral("-115")}});
             // Names the wager the picks belong to, so that the save changes the existing wager
             // instead of serving as part of a new one.
             board->SetWagerID(pending);
             return Write([=] { board->Save(); });
         }, "Modify Wagers"},
        {"XML import", true,
         [=, this] {
             // Writing the file is part of the setup, because it does not touch the book. The
             // import itself reads and writes in the returned function.
             const QString file = path(QStringLiteral("in.xml"));
             QFile out(file);
             EXPECT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
             // The player, the bet type and the season are given by name with empty ids, and only
             // the game and the team picked carry the fixture's keys. The names therefore have to
             // match the records made in SetUp.
             out.write(QStringLiteral(
                           "<Wagers createdBy=\"Partner\" createDate=\"2026-12-13T08:00:00\"><Wager><XQBMWagerID/>"
                           "<ExtWagerID>X-1</ExtWagerID><Player id=\"\">Pat</Player><BetType id=\"\">Straight</BetType>"
                           "<WagerDate/><WagerAmt>50</WagerAmt><PayoutAmt/><TotalPayout/><WagerResult id=\"\">Pending"
                           "</WagerResult><BalanceDue>N/A</BalanceDue><Period>Full Game</Period><Picks><Pick id=\"\">"
                           "<Season id=\"\">2026 NFL Football</Season><Game id=\"%1\"><AwayTeam id=\"\" score=\"\">Bears"
                           "</AwayTeam><HomeTeam id=\"\" score=\"\">Lions</HomeTeam><GameDateTime gameStatus=\"\">"
                           "12/14/2026 1:00 PM</GameDateTime><Week/></Game><TeamPicked id=\"%2\">Bears</TeamPicked>"
                           "<PickType>Spread</PickType><PickResult id=\"\">Pending</PickResult><Line vig=\"-110\">+3.5"
                           "</Line><BuyPoints vig=\"\"></BuyPoints></Pick></Picks></Wager></Wagers>")
                           .arg(g1.id)
                           .arg(g1.away)
                           .toUtf8());
             out.close();
             // The object is made inside the write, since a run takes its mark as it begins
             // reading. Made earlier, it would turn this into the case of a screen.
             return Write([=] { on<CWagers>(c)->XMLImport(file); });
         }, "Add Wagers"},
        {"XML export's marks", true,
         [=, this] {
             const QString file = path(QStringLiteral("out.xml"));
             // The export changes the book by marking the wagers it wrote out, and this is the
             // write the guard has to stop. The row names no right, so the ways that depend on
             // rights pass over it.
             return Write([=] {
                 QStringList waiting;
                 on<CWagers>(c)->XMLExport(file, nullptr, false, false, false, waiting);
             });
         }},
        {"grading run", true,
         [=] { return Write([=] { on<CWagers>(c)->UpdateResults(season, date, 0); }); }, "Update Scores"},
        // ---- lines, scores and the schedule ------------------------------------------------
        {"lines save", false,
         [=, this] {
             auto lines = linesBoard();
             // The edit changes only the object in memory. The book is written in the returned
             // function, after the restore or the disabling.
             lines->Item(lineOf(g1))->Fields().Item(QStringLiteral("Line"))->SetValue(QStringLiteral("-4"));
             return Write([=] { lines->Save(false); });
         }, "Modify Lines/Odds"},
        {"a line changed on the wager board", false,
         [=, this] {
             auto lines = linesBoard();
             const QString line = lineOf(g1);
             lines->Item(line)->Fields().Item(QStringLiteral("Line"))->SetValue(QStringLiteral("-4"));
             // Saves one line by its key instead of the whole board, and stands on a different
             // right from the row above.
             return Write([=] { lines->SaveLine(line); });
         }, "Modify Lines On-The-Fly"},
        {"first-half lines pushed to the full game", false,
         [=, this] {
             auto lines = linesBoard();
             // Has something to copy because SetUp added the first-half game with its line.
             return Write([=] { lines->Copy1HLinesToFull(season, date); });
         }, "Modify Lines/Odds"},
        {"scores save", false,
         [=, this] {
             auto scores = on<CSchedules>(c);
             EXPECT_TRUE(scores->GetScheduleForDate(season, date, false, 0, false, true));
             CFields &fields = scores->Item(QString::number(g1.id))->Fields();
             fields.Item(QStringLiteral("AwayScore"))->SetValue(QStringLiteral("24"));
             fields.Item(QStringLiteral("HomeScore"))->SetValue(QStringLiteral("10"));
             // The new score for the first game differs from what is stored, so a save that goes
             // through is sure to change a row.
             return Write([=] { scores->Save(true, 0); });
         }, "Update Scores"},
        {"first-half scores pushed to the full game", false,
         [=] {
             auto scores = on<CSchedules>(c);
             EXPECT_TRUE(scores->GetScheduleForDate(season, date, false, 1, false, false));
             // The first-half game was given 10 to 3 in SetUp; without that score this push would
             // write nothing and the row would fail in the ways that expect a write.
             return Write([=] { scores->Copy1HScoresToFull(season, date); });
         }, "Update Scores"},
        {"schedule save", false,
         [=, this] {
             auto games = on<CSchedules>(c);
             EXPECT_TRUE(games->GetSchedules(season, g1.id, false, 0));
             // Moves the start from 1:00 PM to 9:15 PM, a change of the game's own row.
             games->Item(QString::number(g1.id))->Fields().Item(QStringLiteral("GameTime"))->SetValue(QStringLiteral("09:15 PM"));
             return Write([=] { games->Save(false, 0); });
         }, "Limited Maintenance Access*Full Maintenance Access"},
        {"game delete", false,
         [=, this] {
             auto games = on<CSchedules>(c);
             EXPECT_TRUE(games->GetSchedules(season, half.id, false, 0));
             // Deletes the first-half game, on which no wager stands, so this row is about the
             // schedule alone.
             return Write([=, this] { games->Delete(half.id); });
         }, "Limited Maintenance Access*Full Maintenance Access"},
        // ---- players, payments, the manager, users and roles ----------------------------------
        {"debit/credit adjustment", false,
         [=, this] {
             auto player = on<CPlayer>(c);
             player->GetPlayers(pat);
             return Write([=, this] {
                 player->AdjustOverPayment(pat, Currency(), Money("10"), Money("10"), QStringLiteral("Player"), now(),
                                           QStringLiteral("adjusted"));
             });
         }, "Update Payments"},
        {"player save", false,
         [=, this] {
             auto player = on<CPlayer>(c);
             player->GetPlayers(pat);
             player->rstData().SetValue(QStringLiteral("Notes"), QStringLiteral("pays on Fridays"));
             return Write([=] { player->Save(); });
         }, "Limited Maintenance Access*Full Maintenance Access"},
        {"new player", false,
         [=] {
             auto player = on<CPlayer>(c);
             // With -1 a new record is opened, where the rows above and below read an existing
             // player or, with 0, the whole list.
             player->GetPlayers(-1);
             player->rstData().SetValue(QStringLiteral("Alias"), QStringLiteral("Newcomer"));
             return Write([=] { player->Save(); });
         }, "Limited Maintenance Access*Full Maintenance Access"},
        {"player delete", false,
         [=, this] {
             auto players = on<CPlayer>(c);
             players->GetPlayers(0);
             return Write([=, this] { players->Delete(sam); });
         }, "Limited Maintenance Access*Full Maintenance Access"}, // a player with no wager
        {"player's wagers deleted", false,
         [=, this] {
             auto player = on<CPlayer>(c);
             player->GetPlayers(pat);
             // Pat holds all four wagers of the fixture, so this delete has settled and pending
             // ones to take.
             return Write([=, this] { player->DeleteWagers(pat); });
         }, "Delete Wagers"},
        {"payment history comment", false,
         [=, this] {
             auto payments = on<CPlayer>(c);
             payments->GetPaymentHistory(pat);
             // The history row is the payment that SetUp saved through the program.
             return Write([=, this] { payments->UpdatePaymentHistory(history, QStringLiteral("counted twice")); });
         }, "Update Payments"},
        {"payment history delete", false,
         [=, this] {
             auto payments = on<CPlayer>(c);
             payments->GetPaymentHistory(pat);
             return Write([=, this] { payments->DeletePaymentHistory(history); });
         }, "Update Payments"},
        {"manager save", false,
         [=] {
             auto manager = on<CManager>(c);
             manager->GetManager();
             manager->rstData().SetValue(QStringLiteral("FirstName"), QStringLiteral("Morgan"));
             return Write([=] { manager->Save(); });
         }, "Full Maintenance Access"},
        {"manager save clearing debits/credits", false,
         [=] {
             auto manager = on<CManager>(c);
             manager->GetManager();
             manager->rstData().SetValue(QStringLiteral("LastName"), QStringLiteral("Lee"));
             auto players = on<CPlayer>(c);
             // The save is given the players' debits and credits as they were when the screen was
             // opened, and clears them along with its own change of the name. Both have to be
             // refused together.
             manager->SetClearDebitsCreditsOnSave(players->DebitsCredits());
             return Write([=] { manager->Save(); });
         }, "Full Maintenance Access"},
        {"manager password cleared", false,
         [=, this] {
             // Sets the requirement first, so that clearing the password has something to change.
             // It runs on the test's connection before any user is watched there.
             run(QStringLiteral("UPDATE Manager SET PasswordRequired = 1"));
             auto manager = on<CManager>(c);
             manager->GetManager();
             return Write([=] { manager->ClearPassword(); });
         }},
        {"user save", false,
         [=, this] {
             auto user = on<CUser>(c);
             user->GetUsers(clerk);
             user->rstData().SetValue(QStringLiteral("UserName"), QStringLiteral("Clerk of the day"));
             // The user saved is the clerk, who is also the one making the write in the ways that
             // watch a user.
             return Write([=] { user->Save(); });
         }, "Full Maintenance Access"},
        {"password change", false,
         [=, this] {
             auto user = on<CUser>(c);
             user->GetUsers(clerk);
             user->rstData().SetValue(QStringLiteral("Password"), QStringLiteral("a new secret"));
             // The password is given twice, as the user form asks for it; the record alone does
             // not carry the second entry.
             user->SetVerifyPassword(QStringLiteral("a new secret"));
             return Write([=] { user->Save(); });
         }, "Full Maintenance Access"},
        {"user delete", false,
         [=, this] {
             auto users = on<CUser>(c);
             users->GetUsers(QString());
             // Temp is deleted and not the clerk, because the clerk's row must remain for the
             // watch and for being made active again.
             return Write([=, this] { users->Delete(temp); });
         }, "Full Maintenance Access"},
        {"role save", false,
         [=, this] {
             auto role = on<CRole>(c);
             role->GetRoles(temps);
             role->rstData().SetValue(QStringLiteral("Role"), QStringLiteral("Temporaries"));
             // Saves the new name together with a list of functions, so this one write touches
             // both the role and its functions.
             return Write([=] { role->Save({1, 2}); });
         }, "Full Maintenance Access"},
        {"role delete", false,
         [=, this] {
             auto roles = on<CRole>(c);
             roles->GetRoles(0);
             return Write([=, this] { roles->Delete(temps); });
         }, "Full Maintenance Access"},
        // ---- custom bets and the wager calculator ----------------------------------------------
        {"custom bet save", false,
         [=] {
             auto bets = on<CCustomBets>(c);
             EXPECT_TRUE(bets->AddNew(Parlay));
             // The collection was empty before AddNew, so the new bet is item 1.
             CCustomBet *added = bets->Item(1);
             EXPECT_NE(added, nullptr);
             if (added) {
                 added->Fields().Item(QStringLiteral("Teams"))->SetValue(QStringLiteral("3"));
                 added->Fields().Item(QStringLiteral("Odds"))->SetValue(QStringLiteral("6/1"));
             }
             return Write([=] { bets->Save(); });
         }, "Limited Maintenance Access*Full Maintenance Access"},
        {"custom bet delete", false,
         [=, this] {
             auto bets = on<CCustomBets>(c);
             bets->GetCustomBets(Parlay, 0, 0);
             // Deletes the two-team parlay, on which the fixture has no wager.
             return Write([=, this] { bets->Delete(parlay); });
         }, "Limited Maintenance Access*Full Maintenance Access"},
        {"if-wager settings", false,
         [=] {
             // The settings tab's pair of if-wager rows, added as the tab adds them.
             auto bets = on<CCustomBets>(c);
             bets->GetCustomBets(IfActionWager, 0, 0);
             if (bets->Count() == 0) {
                 EXPECT_TRUE(bets->AddNew(IfActionWager));
             }
             // The second read goes into the same collection without a Clear between, so both
             // kinds are held together and one Save writes them. A row is added only for a kind
             // the book does not hold yet.
             if (!bets->GetCustomBets(IfWinWager, 0, 0)) {
                 EXPECT_TRUE(bets->AddNew(IfWinWager));
             }
             for (int i = 1; i <= bets->Count(); ++i) {
                 bets->Item(i)->Fields().Item(QStringLiteral("Teams"))->SetValue(3);
                 bets->Item(i)->Fields().Item(QStringLiteral("WagerAmts"))->SetValue(QStringLiteral("50,100"));
             }
             return Write([=] { bets->Save(); });
         }, "Limited Maintenance Access*Full Maintenance Access"},
        {"reverse settings", false,
         [=] {
             auto reverse = on<CReverse>(c);
             reverse->GetReverseOdds();
             reverse->rstData().MoveFirst();
             // The value goes into the first row of the setup, whichever category that is, since
             // the row needs only some change to save.
             reverse->rstData().SetValue(QStringLiteral("SetupValue"), QStringLiteral("3"));
             return Write([=] { reverse->SaveReverseOdds(); });
         }, "Limited Maintenance Access*Full Maintenance Access"},
        {"calculator buttons", false,
         [=] {
             auto calculator = on<CWagrex>(c);
             calculator->GetConfigInfo(QStringLiteral("'BTN'"), QString(), true, false);
             // Moves to a definite record before the edit, so that the value changed is that of
             // the first button.
             calculator->rstData().MoveFirst();
             calculator->rstData().SetValue(QStringLiteral("Value"), QStringLiteral("15"));
             return Write([=] { calculator->Save(); });
         }},
        // ---- sports, teams, seasons and translations -------------------------------------------
        {"sport save", false,
         [=, this] {
             // The sport renamed is one added here, so no game, team or season of the fixture
             // depends on it.
             const int cricket = book().Sport().Name(QStringLiteral("Cricket")).Add();
             auto sport = on<CSport>(c);
             sport->GetSports(cricket);
             sport->rstData().SetValue(QStringLiteral("Sport"), QStringLiteral("Pro Football"));
             return Write([=] { sport->Save(); });
         }, "Limited Maintenance Access*Full Maintenance Access"},
        {"team save", false,
         [=, this] {
             auto team = on<CTeam>(c);
             // Reads the single team picked in the fixture's wagers, so that the edit below falls
             // on its record.
             team->GetTeams(kNFL, g1.away);
             team->rstData().SetValue(QStringLiteral("Team"), QStringLiteral("Chicago Bears"));
             return Write([=] { team->Save(); });
         }, "Limited Maintenance Access*Full Maintenance Access"},
        {"season save", false,
         [=] {
             auto one = on<CSeason>(c);
             one->GetSeasons(season);
             one->rstData().SetValue(QStringLiteral("Year"), 2030);
             return Write([=] { one->Save(); });
         }, "Limited Maintenance Access*Full Maintenance Access"},
        {"season copy", false,
         [=] {
             auto seasons = on<CSeason>(c);
             seasons->GetSeasons(0);
             // Copies the fixture's season under the year 2031, so that the copy is a new season
             // and the old one stays as it is.
             return Write([=] { seasons->Copy(season, kNFL, 2031); });
         }, "Limited Maintenance Access*Full Maintenance Access"},
        {"sport copy", false,
         [=] {
             auto sports = on<CSport>(c);
             sports->GetSports(0);
             return Write([=] { sports->Copy(kNFL, QStringLiteral("Arena Football")); });
         }, "Limited Maintenance Access*Full Maintenance Access"},
        {"team translation save", false,
         [=, this] {
             auto translate = on<CTeamTranslate>(c);
             // The home team of the first game has no translation yet; the away team was given one
             // in SetUp, which the delete row removes.
             translate->GetTranslations(-1, kNFL, g1.home);
             translate->rstData().SetValue(QStringLiteral("Translation"), QStringLiteral("DET"));
             return Write([=] { translate->Save(); });
         }, "Limited Maintenance Access*Full Maintenance Access"},
        {"team translation delete", false,
         [=, this] {
             auto translations = on<CTeamTranslate>(c);
             translations->GetTranslations(0, kNFL, 0);
             return Write([=, this] { translations->Delete(translation); });
         }, "Limited Maintenance Access*Full Maintenance Access"},
        // A reference delete takes the wagers on what it deletes (a graded one too) and moves what
        // was owed on them into the players' debits/credits.
        {"team delete", false,
         [=, this] {
             auto teams = on<CTeam>(c);
             // The reference classes do not delete wagers themselves. They reach the wager book
             // through this object, so it has to be set before the delete.
             teams->SetWagerRemover(&wagerBook);
             teams->GetTeams(kNFL, 0);
             // Asked before the delete, with the same key, as the delete on the screen is
             // confirmed first. The answer is not used here.
             teams->DeleteQuestion(g1.away, QStringLiteral("Delete?"));
             return Write([=, this] { teams->Delete(g1.away); });
         }, "Limited Maintenance Access*Full Maintenance Access"},
        {"season delete", false,
         [=, this] {
             auto seasons = on<CSeason>(c);
             seasons->SetWagerRemover(&wagerBook);
             seasons->GetSeasons(0);
             seasons->DeleteQuestion(season, QStringLiteral("Delete?"));
             // The season holds all three games and every wager of the fixture, so a refusal has
             // to keep both the schedule and the wagers in place.
             return Write([=] { seasons->Delete(season); });
         }, "Limited Maintenance Access*Full Maintenance Access"},
        {"sport delete", false,
         [=, this] {
             auto sports = on<CSport>(c);
             sports->SetWagerRemover(&wagerBook);
             sports->GetSports(0);
             sports->DeleteQuestion(kNFL, QStringLiteral("Delete?"));
             // The widest of the three deletes, since the season, the teams and the games all
             // belong to this sport.
             return Write([=] { sports->Delete(kNFL); });
         }, "Limited Maintenance Access*Full Maintenance Access"},
        // ---- settings --------------------------------------------------------------------------
        {"settings save", false,
         [=] {
             auto settings = on<CAppConfig>(c);
             // The settings object reads nothing in this row, so the mark of the settings screen
             // is taken by hand at the point where the screen would open.
             settings->TakeReadMark();
             return Write([=] {
                 // One existing setting and one other go in a single call, so a refusal must leave
                 // both as they were.
                 settings->SaveValues({{QStringLiteral("Probe"), QStringLiteral("2")},
                                       {QStringLiteral("CorbaltName"), QStringLiteral("Corner Book")}});
             });
         }, "Full Maintenance Access"},
        {"one setting save", false,
         [=] {
             auto settings = on<CAppConfig>(c);
             settings->TakeReadMark();
             return Write([=] { settings->SaveValue(QStringLiteral("Probe"), QStringLiteral("3")); });
         }, "Full Maintenance Access"},
        {"setting delete", false,
         [=, this] {
             auto settings = on<CAppConfig>(c);
             settings->TakeReadMark();
             return Write([=, this] { settings->Delete(setting); });
         }, "Full Maintenance Access"},
        // ---- the downloads ---------------------------------------------------------------------
        {"schedule download's games", true,
         [=, this] {
             // The feed comes from a server on this computer that hands out files from the source
             // folder, so the download needs no network.
             auto server = std::make_shared<LoopbackFeedServer>(QStringLiteral(CORBALT_SOURCE_DIR "/business/webscores/tests/feeds"));
             EXPECT_TRUE(server->Start());
             const int nba = key(QStringLiteral("INSERT INTO Season (Year, SportID, BetStyleID) VALUES (2027, ?, 1) "
                                                "RETURNING SeasonID"),
                                 {kNBA});
             // The translation gives the feed's short name for this team, and the other team is
             // added just with its full name.
             const int hawks = team(kNBA, QStringLiteral("Atlanta Hawks"));
             team(kNBA, QStringLiteral("Boston Celtics"));
             run(QStringLiteral("INSERT INTO TeamTranslate (SportID, TeamID, Translation) VALUES (?, ?, 'ATL')"),
                 {kNBA, hawks});
             // The site's address contains the local server's own address, which is known only
             // once the server has started, so this row is added after Start().
             run(QStringLiteral("INSERT INTO Web (SiteName, URL, SportID, DownloadID, SortOrder) VALUES (?, ?, ?, ?, 1)"),
                 {QStringLiteral("QZV SYSTEMS XML"), server->Url(QStringLiteral("/schedule_nba_{{yyyymmdd}}.xml")), kNBA,
                  kScheduleKind});
             // Naming the server inside the function is what makes [=] capture it. Without that
             // line the last pointer would go when open returns, and the server would be gone
             // before the download begins.
             return Write([=] {
                 (void)server;
                 CWebSchedule download;
                 download.SetSilent(true);
                 download.SetSeasonID(nba);
                 download.SetDownloadWhat(DownloadType::Schedule);
                 download.SetGameDate(QDate(2027, 1, 5));
                 download.SetActiveConnection(c);
                 download.GetSchedule(false);
             });
         }, "Limited Maintenance Access*Full Maintenance Access"},
        {"download sites refreshed", true,
         [=, this] {
             auto server = std::make_shared<LoopbackFeedServer>(QStringLiteral(CORBALT_SOURCE_DIR "/business/weblines/tests/feeds"));
             EXPECT_TRUE(server->Start());
             run(QStringLiteral("INSERT INTO Web (SiteName, URL, SportID, DownloadID, SortOrder) VALUES (?, ?, ?, ?, 1)"),
                 {QStringLiteral("QZV SYSTEMS XML"), server->Url(QStringLiteral("/sites.xml")), kMLB, kSiteList});
             // A second site, of the lines kind, whose address is not one of the local server. It
             // gives the refresh an existing row to bring up to date.
             run(QStringLiteral("INSERT INTO Web (SiteName, URL, SportID, DownloadID, SortOrder) VALUES (?, ?, ?, ?, 1)"),
                 {QStringLiteral("QZV SYSTEMS XML"), QStringLiteral("http://old/maker"), kMLB, kLinesKind});
             return Write([=] {
                 (void)server;
                 // Made inside the write, as in the other runs, so that the mark is taken when the
                 // run starts and the restore at its first transaction makes it stale.
                 CWebDownloadSites sites;
                 sites.SetActiveConnection(c);
                 sites.SetSilent(true);
                 sites.GetDownloadSites(kMLB, DownloadType::Lines);
             });
         }, "Limited Maintenance Access*Full Maintenance Access"},
    };
}

TEST_P(BookWriteTable, EveryWriteWritesWhenNothingStandsInItsWay)
{
    // The control for the refusing tests: each row has to change the book here, or its refusal
    // there would mean nothing.
    makeEvery(Way::Free);
}

TEST_P(BookWriteTable, EveryWriteOfAScreenReadBeforeARestoreIsRefusedAndWritesNothing)
{
    makeEvery(Way::Restored);
}

TEST_P(BookWriteTable, EveryWriteOfAUserDisabledMeanwhileIsRefusedAndWritesNothing)
{
    // Only the user changes between the read and the write, so the mark is still good and the
    // refusal has to come from the user's state.
    makeEvery(Way::Disabled);
}

// The writes that stand on a right read it again inside the write: with it the write goes through;
// taken away since the screen opened (the manager's change on another computer), the write is
// refused and writes nothing.
TEST_P(BookWriteTable, EveryWriteThatStandsOnARightWritesWithIt)
{
    // The control for the next test: the role holds every function, so a refusal there is due to
    // the functions taken away.
    makeEvery(Way::RightHeld);
}

TEST_P(BookWriteTable, EveryWriteWhoseRightWasTakenAwayMeanwhileIsRefusedAndWritesNothing)
{
    // Where a row names two functions, both are taken away, and the refusal has to name them as
    // the row does.
    makeEvery(Way::RightTaken);
}

// The refusal's advice works: the screen's whole read again (a record read again, as Undo reads
// it, a list, a new search, custom bets read into the emptied collection, the payouts screen's
// player chosen again) takes the book's mark again, and the same write then goes through.
TEST_P(BookWriteTable, AWholeReadAgainTakesTheMarkAgainAndTheWriteGoesThrough)
{
    struct Again
    {
        const char *name;
        std::function<void()> read;
        std::function<void()> write;
    };
    // Each case has one object for both of its reads, since the point is that reading again renews
    // the mark inside the same object. The lambdas below refer to these variables, so they must
    // outlive the loop.
    auto player = on<CPlayer>(db());
    auto players = on<CPlayer>(db());
    auto search = on<CWagers>(db());
    auto payouts = on<CWagers>(db());
    auto bets = on<CCustomBets>(db());
    const Again cases[] = {
        {"a record read again",
         [&] {
             player->GetPlayers(pat);
             player->rstData().SetValue(QStringLiteral("Notes"), QStringLiteral("pays on Fridays"));
         },
         [&] { player->Save(); }},
        {"a list read again", [&] { players->GetPlayers(0); }, [&] { players->Delete(sam); }},
        {"a new search", [&] { searchAll(*search); }, [&] { search->Delete(upcoming); }},
        {"custom bets read again",
         [&] {
             // A read adds to the collection, so it is emptied first; this is the whole read that
             // takes the mark again.
             bets->Clear();
             bets->GetCustomBets(Parlay, 0, 0);
         },
         [&] { bets->Delete(parlay); }},
        {"the payouts screen's player chosen again", [&] { showPat(*payouts); },
         [&] { pay(*payouts, PaymentLedger::Mode::Save); }},
    };
    // The writes that go through are not undone here. The cases change different records, so one
    // does not take away what a later one needs.
    for (const Again &c : cases) {
        SCOPED_TRACE(c.name);
        c.read();
        restoreElsewhere();
        const QStringList before = bookRows();
        try {
            c.write();
            ADD_FAILURE() << "a screen read before the restore wrote";
        } catch (const CorbaltError &e) {
            EXPECT_EQ(e.Description(), WriteGuard::RestoredText());
        }
        // Compared before the second read, so that the refused attempt is checked by itself.
        EXPECT_TRUE(bookRows() == before);
        // Repeats the edit as well where the case has one, because reading the record again
        // discards the change made to it.
        c.read();
        EXPECT_NO_THROW(c.write());
        EXPECT_TRUE(bookRows() != before) << "read again, the write went through";
    }
}

// Another computer stopped mid-write holds a game, a wager or a player (on SQLite, the book): the
// write that needs it waits up to the limit, then is refused in the program's words whatever the
// back-end said, and writes nothing.
TEST_P(BookWriteTable, AWriteThatMeetsAnotherComputersWritePastTheLimitIsRefusedAndWritesNothing)
{
    // A wait of 0.3 seconds keeps the test short. It is in force for as long as this object lives,
    // so it must stand before the connection is opened.
    const LockWaitSetting limit(QStringLiteral("0.3"));
    db() = otherConnection(); // this computer's book opened again, under the limit
    // Each statement sets a column to its own value, which locks the row without changing it. The
    // comparison of the book therefore sees no change from the other computer.
    const struct
    {
        // Has to equal the name of a row in the table letter for letter.
        const char *write;
        HeldStatement held;
    } cases[] = {
        {"scores save", {QStringLiteral("UPDATE Schedule SET GameTime = GameTime WHERE ScheduleID = ?"), {g1.id}}},
        {"payment on one wager", {QStringLiteral("UPDATE Wager SET WagerAmt = WagerAmt WHERE WagerID = ?"), {won}}},
        {"payment on the payouts screen", {QStringLiteral("UPDATE Player SET Notes = Notes WHERE PlayerID = ?"), {pat}}},
        {"player's wagers deleted", {QStringLiteral("UPDATE Wager SET WagerAmt = WagerAmt WHERE WagerID = ?"), {won}}},
        {"manager save clearing debits/credits",
         {QStringLiteral("UPDATE Player SET Notes = Notes WHERE PlayerID = ?"), {sam}}},
    };
    // Fetched after the connection was replaced, because the rows copy the connection when they
    // are built and would otherwise write through the old one, without the limit.
    const std::vector<Row> writes = rows();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.write);
        const auto row = std::find_if(writes.begin(), writes.end(),
                                      [&](const Row &r) { return qstrcmp(r.name, c.write) == 0; });
        ASSERT_NE(row, writes.end());
        Write write;
        // The screen's read is made before the other computer takes its lock, so that the write is
        // what meets it.
        ASSERT_NO_FATAL_FAILURE(write = row->open());
        const QStringList before = bookRows();
        QString refusal;
        {
            // The lock is held from another connection until Done() is called, which is longer
            // than the limit, so the write cannot simply outwait it.
            HeldElsewhere held(backend(), connectionOpener(), {c.held}, HeldElsewhere::Until::Done);
            held.Saving();
            try {
                write();
            } catch (const CorbaltError &e) {
                refusal = e.Description();
            }
            // A wait is expected to be seen on PostgreSQL only, where a single row is held. On
            // SQLite the whole book is held, and the refusal text below is the check that counts.
            EXPECT_EQ(held.Waited(), backend() == Platform::Backend::PostgreSQL);
            held.Done();
        }
        // The same words on both back-ends. If the write raised nothing, the text is still empty
        // and this fails.
        EXPECT_EQ(refusal, Platform::kHeldElsewhereText);
        // Read once the other computer has let go, so that the comparison itself does not meet the
        // lock.
        const QStringList after = bookRows();
        EXPECT_TRUE(after == before) << "the refused write left a row changed:\n"
                                     << changedRows(before, after).join(u'\n').toStdString();
    }
}

CORBALT_INSTANTIATE_BACKENDS(BookWriteTable);

} // namespace
} // namespace Corbalt::Testing
