/*
 * Drives the database maintenance window over a real service and checks both what it asks the user
 * and what it does to the book. Most tests run on an embedded book; one runs on PostgreSQL, where
 * other computers may be connected. The usual path is a backup, a change to the book, the restore
 * option, then cmdButton_0, whose meaning follows the option chosen. Answers are given to the
 * prompt recorder before the click, because the question comes up and is answered while the click
 * is still running. Afterwards the recorded prompts, the list and the book's values tell whether
 * anything was restored.
 */
#include "app/screenkit/tests/WindowChecks.h"
#include "app/shell/frmDBMaint.h"
#include "business/accounts/CPlayer.h"
#include "common/CCommon.h"
#include "dbtools/backup/tests/MaintainedBook.h"
#include "platform/recordset/Command.h"
#include "testing/LoggedPayment.h"
#include "testing/SmallBook.h"
#include "testing/PromptRecorder.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <memory>

namespace {

using namespace Corbalt;
using namespace Corbalt::Testing;
using Corbalt::Platform::Backend;

// The window over the embedded book's services; prompts answered by script.
class DbMaintenanceWindow : public ::testing::Test
{
protected:
    // Finds a control by object name and class, so renaming one in the form or changing its type
    // shows up here at run time, with the name in the failure.
    template <typename T>
    T *control(const char *name)
    {
        T *found = window->findChild<T *>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    // Looks the control up as QAbstractButton, so that push buttons and the option buttons share
    // one helper. Qt ignores click() on a disabled button.
    void click(const char *name) { control<QAbstractButton>(name)->click(); }
    // The rows are read afresh on each call, so a test sees the list as the window's last action
    // left it.
    QStringList listed()
    {
        QStringList list;
        auto *box = control<QListWidget>("lstRestore");
        for (int i = 0; i < box->count(); ++i)
            list << box->item(i)->text();
        return list;
    }

    // The order of these members matters: the window works on book.service and its prompts go to
    // the recorder, so both are made before the window and destroyed after it.
    MaintainedBook book{Backend::SQLite};
    PromptRecorder prompts;
    std::unique_ptr<Shell::frmDBMaint> window = std::make_unique<Shell::frmDBMaint>(*book.service, false);
};

// Takes one restore point through its whole life. Probe is "before" when the backup is taken and
// "after" from then on, so its value shows whether a restore has happened.
TEST_F(DbMaintenanceWindow, BackupThenRestoreAndDelete)
{
    EXPECT_EQ(window->windowTitle(), "Database Maintenance");
    EXPECT_EQ(control<QLineEdit>("txtBackupFolder")->text(),
              QDir::toNativeSeparators(QDir(book.dataFolder).filePath("Backup")) + "/");
    EXPECT_FALSE(control<QPushButton>("cmdButton_3")->isEnabled());
    // The comment is held to 250 characters even when set by code: 300 go in, 250 stay, and the
    // restore option later shows those 250 under "Comments:".
    control<QPlainTextEdit>("txtBackupComment")->setPlainText(QString(300, 'c'));
    EXPECT_EQ(control<QPlainTextEdit>("txtBackupComment")->toPlainText().size(), 250);
    book.SetValue("Probe", "before");
    click("cmdButton_0");
    // A backup asks nothing first: the single prompt is the notice of success.
    ASSERT_EQ(prompts.prompts().size(), 1);
    EXPECT_EQ(prompts.last().title, "Successfull Backup");
    book.SetValue("Probe", "after");

    // Restore: the point listed with its comment; No changes nothing.
    click("optAction_1");
    EXPECT_EQ(control<QPushButton>("cmdButton_0")->text(), "Restore");
    ASSERT_EQ(listed().size(), 1);
    EXPECT_TRUE(control<QPlainTextEdit>("txtRestoreComment")->toPlainText().contains("Comments:\n" + QString(250, 'c')));
    prompts.Answer(MsgBox::No);
    click("cmdButton_0");
    EXPECT_EQ(prompts.last().title, "Warning");
    // Still one point after No, so the automatic restore point is not taken until the user has
    // agreed.
    EXPECT_EQ(listed().size(), 1);
    EXPECT_EQ(book.Value("Probe"), "after");

    prompts.Answer(MsgBox::Yes);
    click("cmdButton_0");
    EXPECT_EQ(prompts.last().title, "Successfull Restore");
    EXPECT_EQ(prompts.last().text, "Database successfully restored. Please restart Corbalt for the changes to take affect.");
    // The value written ahead of the backup is back, which a success message alone would not
    // prove.
    EXPECT_EQ(book.Value("Probe"), "before");
    // The automatic point is listed first; its comment names the point restored.
    ASSERT_EQ(listed().size(), 2);
    // Row 0 is the automatic point and its comment is the one on show; the text must carry the
    // listed name of row 1, the point that was restored.
    EXPECT_TRUE(control<QPlainTextEdit>("txtRestoreComment")
                    ->toPlainText()
                    .contains("This restore point was automatically created by the Wizard when the database was "
                              "restored using data as of " +
                              listed().at(1)));

    // Delete: a point deleted outside the program, then the rest one by one.
    click("optAction_2");
    EXPECT_EQ(control<QPushButton>("cmdButton_0")->text(), "Delete");
    // Each point is a folder under Backup that bears the point's name. Removing it behind the
    // window's back leaves the list out of date, the case wanted here.
    QDir(QDir(book.dataFolder).filePath("Backup/" + window->Points().at(0).name)).removeRecursively();
    click("cmdButton_0");
    EXPECT_EQ(prompts.last().title, "Resote Point Not Found");
    click("optAction_2");
    // Two points less the one removed by hand leaves one.
    ASSERT_EQ(listed().size(), 1);
    prompts.Answer(MsgBox::Yes);
    click("cmdButton_0");
    EXPECT_EQ(prompts.last().title, "Resote Point Deleted");
    EXPECT_EQ(prompts.last().text, "Restore point successfully deleted");
    EXPECT_TRUE(listed().isEmpty());
    // With the last point gone the comment must go too, or it would describe a point that no
    // longer exists.
    EXPECT_TRUE(control<QPlainTextEdit>("txtRestoreComment")->toPlainText().isEmpty());

    // Earlier prompts are still in the recorder, so the check is on the difference: pressing
    // Delete with an empty list adds exactly one message.
    const qsizetype before = prompts.prompts().size();
    click("cmdButton_0");
    EXPECT_EQ(prompts.prompts().size(), before + 1);
    EXPECT_EQ(prompts.last().text, "A restore point hasn't been selected.");
}

// On a shared book the question before a restore names the other computer connected (its user and
// computer) and the wager saved since the point; No restores nothing.
TEST(DbMaintenanceWindowServer, TheRestoreQuestionNamesTheOtherComputersAndTheWagersSince)
{
    CORBALT_REQUIRE_POSTGRES();
    MaintainedBook book{Backend::PostgreSQL};
    PromptRecorder prompts;
    Shell::frmDBMaint window(*book.service, true);
    const int sam = SmallBook(book.link->Connection()).Player().Alias("SAM").Add();
    // The backup goes through the service, not the window, so that its time can be fixed. SAM is
    // in the book by then; the wager saved next is what the question must count.
    book.service->Backup({QDateTime(QDate(2024, 1, 31), QTime(13, 0)), QString()});
    SmallBook(book.link->Connection()).Wager().Player(sam).Amount("50").Add();
    // This session plays the other computer. It is opened by the same user on the same machine,
    // which is why the expected line below is built from this process's own user and computer
    // names.
    Platform::Connection second = book.OtherSession();

    // The handlers are called directly with their indexes here, with no need to show the window or
    // find its controls.
    window.optAction_Click(Shell::frmDBMaint::RestoreAction);
    prompts.Answer(MsgBox::No);
    window.cmdButton_Click(Shell::frmDBMaint::RunButton);

    ASSERT_FALSE(prompts.prompts().isEmpty());
    EXPECT_EQ(prompts.last().title, "Warning");
    CCommon common;
    const QString text = prompts.last().text;
    EXPECT_TRUE(text.contains("   * " + common.GetUser().toString() + " on " + common.GetComputerName() + "\r\n"))
        << text.toStdString();
    EXPECT_TRUE(text.contains("The restored book will not hold what was done since this restore point was taken (the "
                              "automatic restore point will):\r\n   * 1 wager saved\r\n\r\n")) << text.toStdString();
    EXPECT_TRUE(text.endsWith("Do you wish to continue?")) << text.toStdString();
    // No must leave the connections alone as well as the data: the book's own link was not closed,
    // and the second session still answers a query.
    EXPECT_EQ(book.link->closes, 0);
    EXPECT_EQ(Platform::Command(second).ExecuteScalar("SELECT 1").toInt(), 1);
    second.Close();
}

// The question before a restore names what the restore takes away, and No is its default: the
// answer a box gives to Enter restores nothing.
TEST_F(DbMaintenanceWindow, TheRestoreQuestionNamesWhatTheRestoreTakesAwayWithNoAsItsDefault)
{
    const Platform::Connection live = book.link->Connection();
    SmallBook small(live);
    const int sam = small.Player().Alias("SAM").Add();
    // This backup divides the set-up in two. SAM was added before it and is not counted; BROWN,
    // added after it, is the "1 player added" of the question.
    book.service->Backup({QDateTime(QDate(2024, 1, 31), QTime(13, 0)), QString()});
    small.Wager().Player(sam).Amount("50").Add();
    small.Player().Alias("BROWN").Add();
    const QDateTime when(QDate(2024, 1, 31), QTime(14, 0));
    // Both payments are dated 14:00, an hour after the point. The second name decides which sum
    // they join: 1250 units show as $1,250.00 to players, 40 as $40.00 to the manager, and
    // together they make "2 cash payments".
    ASSERT_TRUE(LogPayment(live, sam, "Player", Currency::FromUnits(1250), when));
    ASSERT_TRUE(LogPayment(live, sam, "Manager", Currency::FromUnits(40), when));
    // The game comes with its score and the line belongs to that game; they give the question its
    // one score and its one line.
    const int game = small.Game().Teams("Dallas", "Miami").Score(20, 23).Add();
    small.Line().Game(game).Spread("-3.5").Add();
    book.SetValue("Probe", "after");

    click("optAction_1");
    click("cmdButton_0"); // the question left to its default

    ASSERT_FALSE(prompts.empty());
    EXPECT_EQ(prompts.last().title, "Warning");
    // DefaultButton2 makes the second button of a Yes/No box the default, which is No. The next
    // check confirms that the style resolves to that answer.
    EXPECT_EQ(prompts.last().style, MsgBox::YesNo | MsgBox::Exclamation | MsgBox::DefaultButton2);
    EXPECT_EQ(MsgBox::DefaultAnswer(prompts.last().style), MsgBox::No);
    EXPECT_TRUE(prompts.last().text.startsWith(
        "The restored book will not hold what was done since this restore point was taken (the automatic restore "
        "point will):\r\n"
        "   * 1 wager saved\r\n"
        "   * 2 cash payments ($1,250.00 to players, $40.00 to the manager)\r\n"
        "   * 1 player added\r\n"
        "   * 1 score entered or changed\r\n"
        "   * 1 line added, changed or removed\r\n"
        "\r\nIf you have installed Corbalt updates since this restore point was created"))
        << prompts.last().text.toStdString();
    // Three signs that nothing began: the connection was never closed, Probe keeps its later
    // value, and no automatic point joined the list.
    EXPECT_EQ(book.link->closes, 0);
    EXPECT_EQ(book.Value("Probe"), "after");
    EXPECT_EQ(listed().size(), 1) << "no automatic restore point";
}

// While the restore's question stands, another computer saves a wager: Yes restores nothing, and
// the clerk reads what changed since the question.
TEST_F(DbMaintenanceWindow, WorkSavedWhileTheRestoreQuestionStoodStopsTheRestore)
{
    const Platform::Connection live = book.link->Connection();
    SmallBook small(live);
    const int sam = small.Player().Alias("SAM").Add();
    book.service->Backup({QDateTime(QDate(2024, 1, 31), QTime(13, 0)), QString()});
    small.Wager().Player(sam).Amount("50").Add();

    click("optAction_1");
    // The function runs while the question is up, and only then is Yes given. The window has
    // counted 1 wager by that time; the other session saves a second and closes before the answer
    // arrives.
    prompts.AnswerAfter(
        [&] {
            Platform::Connection other = book.OtherSession();
            SmallBook(other).Wager().Player(sam).Amount("60").Add();
            other.Close();
        },
        MsgBox::Yes);
    click("cmdButton_0");

    ASSERT_FALSE(prompts.empty());
    EXPECT_TRUE(prompts.last().text.contains("Since the question was asked, the book changed: the wagers saved since "
                                             "the restore point are now 2 (the question named 1).\r\n\r\nNothing was "
                                             "restored: restore again to see what the restore takes now."))
        << prompts.last().text.toStdString();
    // Both wagers were saved after the backup, so a restore would have left none. Finding 2 shows
    // that the Yes did not go through.
    EXPECT_EQ(Platform::Command(book.link->Connection()).ExecuteScalar("SELECT COUNT(*) FROM Wager").toInt(), 2);
}

// The book's own service, but for the question's counts, which come as given; it notes the cursor
// the window shows while it counts.
class CountingService final : public Backup::DbMaintenanceService
{
public:
    // Keeps a reference to the wrapped service, which must therefore outlive this object; the
    // counts are kept by value.
    CountingService(Backup::DbMaintenanceService &book, Backup::RestoreOutlook outlook)
        : DbMaintenanceService(book.ProductName())
        , m_book(book)
        , m_outlook(std::move(outlook))
    {
    }
    QString BackupFolder() const override { return m_book.BackupFolder(); }
    Backup::RestorePoint Backup(const Backup::BackupRequest &request) override { return m_book.Backup(request); }
    QList<Backup::RestorePoint> RestorePoints() const override { return m_book.RestorePoints(); }
    bool Exists(const Backup::RestorePoint &point) const override { return m_book.Exists(point); }
    QString Comment(const Backup::RestorePoint &point) const override { return m_book.Comment(point); }
    // The counts given are no book's: the book compares nothing with them.
    Backup::RestorePoint Restore(const Backup::RestorePoint &point, const Backup::BackupRequest &automatic,
                                 const Backup::RestoreOutlook *) override
    {
        return m_book.Restore(point, automatic);
    }
    Backup::RestorePoint PutBack(const Backup::RestorePoint &point, const Backup::BackupRequest &automatic) override
    {
        return m_book.PutBack(point, automatic);
    }
    void Delete(const Backup::RestorePoint &point) override { m_book.Delete(point); }
    // The point is ignored: whichever one is selected, the counts handed to the constructor come
    // back.
    Backup::RestoreOutlook Outlook(const Backup::RestorePoint &) const override
    {
        // overrideCursor() is null when no override is set, so it is tested before its shape is
        // read.
        busyWhileCounting = QApplication::overrideCursor() && QApplication::overrideCursor()->shape() == Qt::WaitCursor;
        return m_outlook;
    }
    QStringList RemoveLeftovers() const override { return m_book.RemoveLeftovers(); }

    // Mutable because Outlook is const and still has to note what it saw.
    mutable bool busyWhileCounting = false;

private:
    Backup::DbMaintenanceService &m_book;
    Backup::RestoreOutlook m_outlook;
};

// The question is counted under a busy cursor, which is gone when it is asked; a count that could
// not be made is named as such, so the clerk never reads "nothing since" for it.
TEST(DbMaintenanceWindowCounts, TheQuestionIsCountedUnderABusyCursorAndNamesWhatCouldNotBeCounted)
{
    MaintainedBook book{Backend::SQLite};
    PromptRecorder prompts;
    // Three kinds of count are set up. 2 becomes "2 wagers saved"; the zeros for players and
    // scores are counts that were made, and get no line; -1 for the lines reads as "could not be
    // counted". The cash payments are left as the struct starts them, and they too must read as
    // not counted.
    Backup::RestoreOutlook outlook;
    outlook.wagersSince = 2;
    outlook.playersSince = 0;
    outlook.scoresSince = 0;
    outlook.linesSince = -1;
    CountingService service(*book.service, outlook);
    // A real point is taken through the book's own service, so that the window has one to select.
    book.service->Backup({QDateTime(QDate(2024, 1, 31), QTime(13, 0)), QString()});
    Shell::frmDBMaint window(service, false);

    window.optAction_Click(Shell::frmDBMaint::RestoreAction);
    prompts.Answer(MsgBox::No);
    window.cmdButton_Click(Shell::frmDBMaint::RunButton);

    EXPECT_TRUE(service.busyWhileCounting);
    // Override cursors stack in Qt, so null here means that each one set was also taken off.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    ASSERT_FALSE(prompts.empty());
    EXPECT_TRUE(prompts.last().text.startsWith(
        "The restored book will not hold what was done since this restore point was taken (the automatic restore "
        "point will):\r\n"
        "   * 2 wagers saved\r\n"
        "   * the cash payments could not be counted\r\n"
        "   * the lines added, changed or removed could not be counted\r\n"
        "\r\nIf you have installed"))
        << prompts.last().text.toStdString();
}

// The callback given to SetOnClosed is how the menu gets control back; it must run once, not once
// for the button and again for the close.
TEST_F(DbMaintenanceWindow, ExitResumesTheMaintenanceMenu)
{
    int resumed = 0;
    window->SetOnClosed([&] { ++resumed; });
    window->show();
    click("cmdButton_1");
    EXPECT_EQ(resumed, 1);
    EXPECT_FALSE(window->isVisible());
}

TEST_F(DbMaintenanceWindow, TabReachesTheRestorePointsBeforeTheirCommands)
{
    window->show();
    window->activateWindow();
    // Key presses go to the focus widget, and there is none until one of the program's windows is
    // active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    EXPECT_TRUE(FitsItsLayout(*window));
    // Run for both options that use the list, each round starting from the option button itself.
    for (const char *action : {"optAction_1", "optAction_2"}) {
        SCOPED_TRACE(action);
        click(action);
        control<QRadioButton>(action)->setFocus();
        QStringList order;
        // Other controls may come between and are passed over; only the order of these three
        // counts. The limit of 8 presses ends the loop when one of them is never reached.
        for (int i = 0; i < 8 && order.size() < 3; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            const QString name = QApplication::focusWidget()->objectName();
            if (name == "lstRestore" || name == "cmdButton_0" || name == "cmdButton_1")
                order << name;
        }
        EXPECT_EQ(order, (QStringList{"lstRestore", "cmdButton_0", "cmdButton_1"}));
    }
}

} // namespace
