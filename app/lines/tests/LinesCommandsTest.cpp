// The lines screen's web download, Off entries and games in progress, schedule shortcut, pick
// sheet and the push of first-half lines to the full game, on a small book.

#include "app/lines/frmLinesOdds.h"
#include "app/reference/frmImport.h"
#include "app/reference/frmSchedule.h"
#include "business/datacore/CField.h"
#include "business/games/CLineOdd.h"
#include "business/weblines/CWebLines.h"
#include "business/webscores/CWebSchedule.h"
#include "platform/grid/DataGrid.h"
#include "platform/pickcontrols/XBLines.h"
#include "platform/recordset/Command.h"
#include "productinfo/tests/MakerTestDatabase.h"
#include "reports/ReportRegistry.h"
#include "reports/host/OutputFile.h"
#include "reports/host/ReportHost.h"
#include "reports/picksheet/PickSheetReport.h"
#include "reports/tests/DummyReport.h"
#include "common/widgets/Twips.h"
#include "testing/DbFixture.h"
#include "testing/PromptRecorder.h"
#include "testing/RecordingSaveDialog.h"
#include "testing/SmallBook.h"
#include "testing/TestClock.h"

#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QTemporaryDir>
#include <QTimeZone>

#include <gtest/gtest.h>

using namespace Corbalt;
using namespace Corbalt::Lines;
using namespace Corbalt::Testing;

namespace {

// The day the tests take as today. It is fixed so that expected texts such as "December 14, 2026"
// can be written out, and it lies in winter, when Central time is one hour behind Eastern and no
// clock change is near.
const QDate kCommandsDay(2026, 12, 14);
// The part after the dot, XBFakeRpt, is also the object name under which the pick sheet test finds
// the hosted control in the window.
const QString kFakePickSheet = QStringLiteral("QZXBFakeRpt.XBFakeRpt");

// Runs the real screen on a test database and replaces what would wait for a user or the internet
// by hooks in LinesContext. The hooks read the fixture's members when they are called, so a test
// can change download, denied, importAnswer or onSchedule after the screen is open. Typical use is
// to fill the book, call openScreen, then choose a season, and then run a command.
class LinesCommandsTest : public BackendTest
{
protected:
    void TearDown() override
    {
        // The window goes first because its hooks and its connection point into this fixture. The
        // maker's connection is closed next, if catalogue() opened one, and the base class, which
        // provides the database, is torn down last.
        window.reset();
        if (qzv)
            qzv->CloseConnection();
        // The registry is shared by the whole process, so a fake left in it would be seen by later
        // tests. This runs after every test here, also those that never registered the fake.
        Reports::ReportRegistry::Instance().Unregister(kFakePickSheet);
        BackendTest::TearDown();
    }

    // Creates the window with the hooks and loads it. Games and lines a test wants in the first
    // lists must be in the book before this call, and catalogue() must have run before it if the
    // test needs the report catalogue.
    frmLinesOdds &openScreen()
    {
        LinesContext context;
        context.connection = db();
        // The text asked for is compared as a whole, not split: to refuse a question that names
        // two functions, denied must hold the complete text with its separator.
        context.permissions = [this](const QString &functions) { return !denied.contains(functions); };
        context.loading = &loading;
        context.showMessage = [this](const QString &caption, const QString &text) { messages << caption + "|" + text; };
        // A popup that really opened would wait for a click. The tests look at the entries and
        // trigger them directly instead.
        context.popupMenu = [](QMenu &, const QPoint &) {};
        context.getLines = [this](CWebLines &web, CLinesOdds &lines, qint16 period, bool autoInactive, bool skipQZV) {
            // The call goes through the member, so a test can assign a new download between two
            // commands on the same screen.
            return download(web, lines, period, autoInactive, skipQZV);
        };
        context.copyFirstHalf = [this](CLinesOdds &lines, qint32 season, const QString &date) {
            // Notes the date and then does the real copy, so a test can check both how often it
            // was called and what it wrote.
            copies << date;
            return lines.Copy1HLinesToFull(season, date);
        };
        context.importSetUp = [this](Reference::frmImport &dialog) {
            // Tests that never set importDay leave it invalid, and the dialog then stays as the
            // screen made it.
            if (importDay.isValid())
                prepareImport(dialog);
        };
        // Stands in for opening the dialog. With Accepted it presses Import on the import dialog
        // before answering, so the import really runs; with Rejected it just answers, as if the
        // user had cancelled.
        context.runDialog = [this](QDialog &dialog) {
            if (auto *import = qobject_cast<Reference::frmImport *>(&dialog); import && importAnswer == QDialog::Accepted)
                import->cmdImport_Click();
            return importAnswer;
        };
        // Called in place of showing the window, so onSchedule runs at the moment the user would
        // be working in the schedule. The cast relies on the schedule being the window that comes
        // through here.
        context.runWindow = [this](QWidget &shown) {
            if (onSchedule)
                onSchedule(static_cast<Reference::frmSchedule &>(shown));
        };
        // Taken over as it is now: a catalogue made after this line would not reach the screen.
        context.qzv = qzv;
        context.reportDialog = &dialog;
        context.reportPresenter = &presenter;
        window = std::make_unique<frmLinesOdds>(std::move(context));
        // Gives the window a fixed height, about 666 pixels at 96 dpi, before the load, so the
        // room for rows does not depend on the computer's screen.
        window->resize(window->width(), Widgets::TwipsToPixelsY(10000, window.get()));
        // Nothing in these tests calls show(), so the loading step is run by hand.
        window->Form_Load();
        return *window;
    }

    // Chooses as a user would, through the combo boxes, so the screen loads in answer to their
    // signals. Without a date or week the screen's own choice for the season stands. A failed
    // assertion leaves this helper but not the test that called it.
    void choose(int seasonID, const QString &dateOrWeek = QString())
    {
        QComboBox *seasons = window->findChild<QComboBox *>(QStringLiteral("cboData_0"));
        // An unknown season gives index -1, which empties the choice; the assertion below turns
        // that into a failure here and not in some later check.
        seasons->setCurrentIndex(seasons->findData(seasonID));
        ASSERT_GE(seasons->currentIndex(), 0);
        if (!dateOrWeek.isEmpty()) {
            QComboBox *dates = window->findChild<QComboBox *>(QStringLiteral("cboData_1"));
            // The text must be exactly the list's own: "December 14, 2026" in a season by days,
            // "WEEK 3" in a season by weeks.
            const int index = dates->findText(dateOrWeek);
            ASSERT_GE(index, 0) << dateOrWeek.toStdString();
            dates->setCurrentIndex(index);
        }
    }
    // Chooses a period by its number, not its caption, and then checks that the screen took it: if
    // a save question had kept the old choice, iPeriod would still hold the old number.
    void choosePeriod(int period)
    {
        QComboBox *periods = window->findChild<QComboBox *>(QStringLiteral("cboPeriod"));
        periods->setCurrentIndex(periods->findData(period));
        ASSERT_EQ(window->iPeriod, period);
    }
    // Reads the loaded record and not the widget of the row, so it also works for lines that have
    // no row on the screen. Items count from 1. The text is trimmed, so padding from a fixed-width
    // column does not matter.
    QString field(int item, const char *name)
    {
        return window->oLinesOdds().Item(QVariant(item))->Fields().Item(QLatin1String(name))->Value().toString().trimmed();
    }
    // Whether a loaded line differs from what was read (asked of the lines, so that the screen's
    // save question stays out of it).
    bool changed()
    {
        for (int i = 1; i <= window->oLinesOdds().Count(); ++i) {
            if (window->oLinesOdds().Item(QVariant(i))->DataChanged())
                return true;
        }
        return false;
    }
    QAction *entry(const char *name) { return window->PopupEntry(QLatin1String(name)); }
    // Changes the database behind the screen's back; a screen that has already loaded does not
    // notice.
    void exec(const QString &sql, const QVariantList &params = {}) { Platform::Command(db()).Execute(sql, params); }

    // The import dialog offers importDay; importing it adds a game with a line on that day.
    void prepareImport(Reference::frmImport &dialog)
    {
        // The dialog's download is asked twice. The first request wants the available dates and
        // gets one, importDay; the next one adds the game and reports it as imported. Each answer
        // is given by the signal a real download would end with, and the return after the first
        // keeps the game from being added too early.
        dialog.SetDownload([this](CWebSchedule &web) {
            if (web.DownloadWhat() == DownloadType::AvailableGameDates) {
                // The C locale keeps the month name English whatever the computer's language,
                // giving "December 19, 2026" for the day used below.
                const QStringList dates{QLocale::c().toString(importDay, QStringLiteral("MMMM dd, yyyy")) + QStringLiteral("|C")};
                web.SetGameDates(dates);
                Q_EMIT web.DownloadComplete(WebScheduleResultType::GamesDatesFoundNoErrors);
                return;
            }
            // Written straight to the test database, the game first because the line needs its
            // number. The text set on the next line is what the dialog is told was added.
            book().Line().Game(book().Game().Season(web.SeasonID()).On(importDay).Teams("Boston", "Denver").Add()).Add();
            web.SetGamesAdded({QStringLiteral("Boston @ Denver")});
            Q_EMIT web.DownloadComplete(WebScheduleResultType::GamesAddedNoErrors);
        });
        // The dialog's result message is swallowed, as a real message window would wait for a
        // click.
        dialog.SetMessageWindow([](const QString &, const QString &, int) {});
    }

    // The catalogue of the maker's database, its pick sheet row naming the control given.
    void catalogue(const QString &identifier)
    {
        // Makes a database of its own, beside the lines database, and opens the catalogue object
        // on it. Call it before openScreen, which hands qzv to the screen.
        maker = std::make_unique<MakerTestDatabase>(GetParam());
        qzv = std::make_shared<CQZV>(QDir::tempPath());
        maker->Open(*qzv);
        qzv->Product()->SetCode(QStringLiteral("XQB"));
        // The Object column names the control the export will create, so this one value decides
        // whether a test meets the fake, the real report or none at all.
        maker->Exec(QStringLiteral("UPDATE Report SET Object = ? WHERE Name = 'Pick Sheet'"), {identifier});
    }
    // A control that keeps its parameters and finds nothing.
    void registerFake()
    {
        Reports::ReportVariant variant;
        variant.buildQuery = [this](Reports::ReportControl &control) {
            // Cleared on each run, so handed shows the parameters of the latest export, as text
            // and in their order.
            handed.clear();
            for (short i = 0; i < control.ParameterCount(); ++i)
                handed << control.Parameter(i).toString();
            // A valid query whose condition is never true: the run passes through the database and
            // then ends with the message that no records match.
            return Reports::ReportQuery{QStringLiteral("SELECT 1 AS X WHERE 1 = 0"), {}, {}};
        };
        // There are no records to write, so the writer can stay empty.
        variant.writer = [](Reports::ReportOutput &, const QString &) {};
        // Both export entries need a format of their own here: text goes to a viewer and HTML to a
        // page.
        variant.formats = {{QStringLiteral("TEXT"), Reports::Presentation::Viewer},
                           {QStringLiteral("HTML"), Reports::Presentation::Page}};
        Reports::ReportRegistry::Instance().Register(Reports::ReportKindInfo{kFakePickSheet, 5, Reports::SheetConstants{}},
                                                     variant);
    }

    // Noon of the fixed day for the whole test. A test that needs another minute makes a further
    // FixedClock of its own, which then takes over.
    FixedClock clock{QDateTime(kCommandsDay, QTime(12, 0))};
    PromptRecorder prompts;
    bool loading = false;
    QStringList denied; // the functions the user lacks
    QStringList messages;
    // One entry per call of copyFirstHalf, holding the date it was called with.
    QStringList copies;
    // By default a download succeeds at once, touches no line and sends no signal.
    std::function<bool(CWebLines &, CLinesOdds &, qint16, bool, bool)> download =
        [](CWebLines &, CLinesOdds &, qint16, bool, bool) { return true; };
    std::function<void(Reference::frmSchedule &)> onSchedule;
    QDate importDay;
    // The default is a cancelled dialog, so a test that wants an import has to say so.
    int importAnswer = QDialog::Rejected;
    std::unique_ptr<MakerTestDatabase> maker;
    std::shared_ptr<CQZV> qzv;
    RecordingSaveDialog dialog;
    Reports::Testing::RecordingPresenter presenter;
    QStringList handed;
    // Declared last, so it is destroyed before the members its hooks and pointers refer to, even
    // if TearDown has not reset it.
    std::unique_ptr<frmLinesOdds> window;
};

// ---- Web download ------------------------------------------------------------------------------

TEST_P(LinesCommandsTest, DownloadMakesStartedGamesInactiveExceptOnALaterDay)
{
    // One season with a game yesterday, today and tomorrow, so the same setting can be tried on
    // each side of the day the clock shows.
    const int days = book().Season().Add();
    for (const QDate &day : {kCommandsDay.addDays(-1), kCommandsDay, kCommandsDay.addDays(1)})
        book().Line().Game(book().Game().Season(days).On(day).Add()).Add();
    const int weeks = book().Season().ByWeeks().Add();
    // This game is on December 17, after today. The case below still expects started games to be
    // made inactive, because a choice by week is not compared with the day.
    book().Line().Game(book().Game().Season(weeks).Week(3).On(kCommandsDay.addDays(3)).Add()).Add();
    // Gives the week the caption the cases look for in the list; it has to be stored before the
    // screen loads its lists.
    exec(QStringLiteral("UPDATE Week SET Week = 'WEEK 3' WHERE WeekID = 3"));
    frmLinesOdds &form = openScreen();

    struct Case
    {
        int season;
        QString choice;
        bool setting;
        bool expected;
    };
    // The argument is expected to be true when the setting is on and the chosen day is not after
    // today: December 13 and 14 pass, December 15 does not, and a week follows the setting alone.
    const Case cases[] = {
        {days, QStringLiteral("December 15, 2026"), true, false}, // a later day never
        {days, QStringLiteral("December 14, 2026"), true, true},
        {days, QStringLiteral("December 14, 2026"), false, false},
        {days, QStringLiteral("December 13, 2026"), true, true},
        {weeks, QStringLiteral("WEEK 3"), true, true},
        {weeks, QStringLiteral("WEEK 3"), false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.choice.toStdString());
        choose(c.season, c.choice);
        // Set after choose(), so that loading the choice cannot replace it.
        form.bInactivateGames = c.setting;
        QList<bool> seen; // enabled, autoInactive, skipQZV, oWeb set
        download = [&](CWebLines &web, CLinesOdds &lines, qint16, bool autoInactive, bool skipQZV) {
            // Taken during the download: the form must be disabled then, and oWeb() must be the
            // very object handed over. Both are checked again afterwards, when the form is enabled
            // and oWeb() is null.
            seen = {form.isEnabled(), autoInactive, skipQZV, form.oWeb() == &web};
            // Changes a loaded record and then sends the completion signal, as a download would;
            // the signal is what makes the screen show the new value in row 1.
            lines.Item(QVariant(1))->Fields().Item(QStringLiteral("Line"))->SetValue(QStringLiteral("-9.5"));
            Q_EMIT web.LinesDownloadComplete();
            return true;
        };
        form.DownloadWebLines();
        EXPECT_EQ(seen, (QList<bool>{false, c.expected, false, true}));
        EXPECT_TRUE(form.isEnabled());
        EXPECT_EQ(form.oWeb(), nullptr);
        // The downloaded line shows, unsaved.
        EXPECT_EQ(form.LinesRow(1)->Text(QStringLiteral("Line")), QStringLiteral("-9.5"));
        EXPECT_TRUE(changed());
        // Takes the downloaded value back. Otherwise the next round's choose() would meet an
        // unsaved change and ask about it, and the check for no prompts after the loop would fail.
        form.UndoLines();
    }
    EXPECT_TRUE(prompts.empty());
}

TEST_P(LinesCommandsTest, DownloadProblemsAreListedAndARaisedErrorLeavesTheFormEnabled)
{
    const int season = book().Season().Add();
    book().Line().Game(book().Game().Season(season).On(kCommandsDay).Add()).Add();
    frmLinesOdds &form = openScreen();
    choose(season);

    // Set from inside the hook, to show that the command with the vig asks the web object for vigs
    // before the download starts.
    bool vigs = false;
    download = [&](CWebLines &web, CLinesOdds &, qint16, bool, bool) {
        vigs = web.DownloadVigs();
        // A download that fails in the expected way leaves its list of errors, sends
        // DownloadErrors and returns false; the screen answers with one message listing them all,
        // not one per error.
        web.SetErrors({QStringLiteral("You are not connected to the internet"), QStringLiteral("User cancelled download")});
        Q_EMIT web.DownloadErrors();
        return false;
    };
    form.DownloadWebLinesAndVig();
    EXPECT_TRUE(vigs);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages.at(0), QStringLiteral("Problem Downloading Lines|The following issues were encountered:\r\n\r\n"
                                             "   * You are not connected to the internet\r\n"
                                             "   * User cancelled download\r\n\r\n"));

    // The other way to fail is an exception. It arrives as a prompt with the error's own text, and
    // the form must come out of its disabled state on this path too.
    download = [](CWebLines &, CLinesOdds &, qint16, bool, bool) -> bool {
        throw CorbaltError(CWebLines::kGetLinesFailed, QStringLiteral("Get Lines"), QStringLiteral("The feed broke."));
    };
    form.DownloadWebLines();
    EXPECT_TRUE(form.isEnabled());
    EXPECT_EQ(form.oWeb(), nullptr);
    ASSERT_EQ(prompts.prompts().size(), 1);
    EXPECT_EQ(prompts.last().text, QStringLiteral("The feed broke."));
    // The title is the error's source followed by its number.
    EXPECT_EQ(prompts.last().title, QStringLiteral("Get Lines (Error: %1)").arg(static_cast<qint32>(CWebLines::kGetLinesFailed)));
}

TEST_P(LinesCommandsTest, ViewOnlyUserCannotDownloadImportOrPush)
{
    // The season has halves and period 1 is chosen, so the push would be possible here; the
    // missing right is the one thing left to stop it.
    const int season = book().Season().Halves().Add();
    book().Line().Game(book().Game().Season(season).On(kCommandsDay).Add()).Add();
    denied << frmLinesOdds::kModifyLines;
    frmLinesOdds &form = openScreen();
    choose(season);
    choosePeriod(1);
    bool called = false;
    // The assignment both notes the call and supplies the return value.
    download = [&](CWebLines &, CLinesOdds &, qint16, bool, bool) { return called = true; };
    // An unsaved change is left on purpose. Had a command saved in spite of the missing right,
    // changed() would be false at the end.
    form.oLinesOdds().Item(QVariant(1))->Fields().Item(QStringLiteral("Line"))->SetValue(QStringLiteral("-1"));

    form.DownloadWebLines();
    form.ImportSchedule();
    form.mnuPushToFullGame_Click();
    EXPECT_FALSE(called);
    EXPECT_TRUE(copies.isEmpty());
    // One refusal for each of the three commands, and none for merely choosing a season and a
    // period.
    ASSERT_EQ(prompts.prompts().size(), 3);
    for (const auto &prompt : prompts.prompts())
        EXPECT_EQ(prompt.title, QStringLiteral("Access Denied"));
    // Nothing was saved.
    EXPECT_TRUE(changed());
}

TEST_P(LinesCommandsTest, ImportShowsTheImportedDateAndACancelChangesNothing)
{
    const int season = book().Season().Sport(SmallBookKeys::kNBA).Add();
    book().Line().Game(book().Game().Season(season).On(kCommandsDay).Add()).Add();
    // December 19, a day the season does not have yet, so the import has to add an entry to the
    // date list.
    importDay = kCommandsDay.addDays(5);
    frmLinesOdds &form = openScreen();
    choose(season);
    QComboBox *dates = form.findChild<QComboBox *>(QStringLiteral("cboData_1"));

    // importAnswer is still Rejected: the dialog answers without importing, so the list keeps its
    // single date and the choice stays on December 14.
    form.ImportSchedule(); // cancelled in the dialog
    EXPECT_EQ(dates->count(), 1);
    EXPECT_EQ(form.sDateOrWeek, QStringLiteral("12/14/2026"));

    // Now the hook presses Import before it answers. The screen has to reload its dates, move to
    // the imported one and show the new game in row 1.
    importAnswer = QDialog::Accepted;
    form.ImportSchedule();
    EXPECT_EQ(dates->count(), 2);
    EXPECT_EQ(dates->currentText(), QStringLiteral("December 19, 2026"));
    EXPECT_EQ(form.LinesRow(1)->Text(QStringLiteral("AwayTeam")), QStringLiteral("Boston"));
    // No site downloads this season's lines: nothing is offered.
    EXPECT_FALSE(form.ToolButton(QStringLiteral("Web"))->isEnabled());
    EXPECT_TRUE(prompts.empty());
}

// ---- Off entries and games in progress -------------------------------------------------------

TEST_P(LinesCommandsTest, OffEntriesChangeEveryLoadedLineOverBothPages)
{
    // Money line with ties, so that all three money line cells are in use and the Off entry has
    // three fields to change.
    const int season = book().Season().BetStyle(SmallBookKeys::kMoneyLine).Ties().Add();
    for (int i = 0; i < 30; ++i)
        book().Line().Game(book().Game().Season(season).On(kCommandsDay).Add()).MoneyLines("+120", "-140", "+300").Add();
    frmLinesOdds &form = openScreen();
    choose(season);
    // The count is checked before anything else, as the loops below rely on the records being
    // loaded and not just those with a row in view.
    ASSERT_EQ(form.oLinesOdds().Count(), 30);
    // Opening the popup is what suits its entries to the season's bet style: this one is offered
    // the money lines and not the lines.
    form.tlbSearch_ButtonClick(QStringLiteral("Off"));
    EXPECT_TRUE(entry("mnuMoneyLineOff")->isVisible());
    EXPECT_FALSE(entry("mnuLineOff")->isVisible());

    entry("mnuMoneyLineOff")->trigger();
    for (int i = 1; i <= 30; ++i) {
        // Reads the records, up to the thirtieth; the row is checked once after the loop to show
        // that the screen was refreshed too.
        EXPECT_EQ(field(i, "MoneyLineAway"), QStringLiteral("OFF")) << i;
        EXPECT_EQ(field(i, "MoneyLineHome"), QStringLiteral("OFF")) << i;
        EXPECT_EQ(field(i, "MoneyLineTie"), QStringLiteral("OFF")) << i;
    }
    EXPECT_EQ(form.LinesRow(1)->Text(QStringLiteral("MoneyLineAway")), QStringLiteral("OFF"));
    // This entry is hidden for the bet style, yet trigger() still runs its handler. So the
    // handlers are tested apart from what the menu offers.
    entry("mnuLineOff")->trigger();
    entry("mnuOverUnderOff")->trigger();
    EXPECT_EQ(field(30, "Line"), QStringLiteral("OFF"));
    EXPECT_EQ(field(30, "OverUnder"), QStringLiteral("OFF"));
    // In memory only until Save.
    EXPECT_TRUE(changed());
    // Nothing was saved, so undo brings back the value the line was added with.
    form.UndoLines();
    EXPECT_EQ(field(1, "MoneyLineTie"), QStringLiteral("+300"));
}

TEST(GameInProgressTest, EarlierDaysAlwaysTodayFromTheMinuteAfterItsStartForTheFullGameOrFirstPeriod)
{
    // An explicit zone makes the cases independent of the computer's own. Central is one hour
    // behind Eastern, so a game at 1:00 PM ET starts at noon here.
    const QTimeZone central("America/Chicago");
    ASSERT_TRUE(central.isValid());
    const auto at = [&](int h, int m, int dayOffset = 0) { return QDateTime(kCommandsDay.addDays(dayOffset), QTime(h, m), central); };
    struct Case
    {
        const char *date, *time;
        qint16 period;
        QDateTime now;
        bool expected;
    };
    // The moment is carried over to Eastern time before it is compared. At 12:00 it is 1:00 PM
    // there, just the start and not yet in progress; at 12:01 it is. At 23:30 it is 00:30 on
    // December 15 there, so the game of the 14th belongs to an earlier day and counts for period 2
    // as well. Spaces, a leading zero and small letters in the time make no difference.
    const Case cases[] = {
        {"12/14/2026", "1:00 PM ET", 0, at(12, 0), false}, // 1:00 PM in the East is noon here
        {"12/14/2026", "1:00 PM ET", 0, at(12, 1), true},
        {"12/14/2026", " 01:00 pm et ", 1, at(12, 1), true},
        {"12/14/2026", "1:00 PM ET", 2, at(12, 1), false}, // the second half starts later
        {"12/13/2026", "11:00 PM ET", 2, at(0, 5), true},  // yesterday's game, whatever the period
        {"12/14/2026", "11:00 PM ET", 2, at(23, 30), true}, // already the next day in the East
        {"12/14/2026", "", 0, at(23, 0), false},
        {"12/13/2026", "1:00 PM", 0, at(12, 1), false},    // no ET: never
    };
    for (const Case &c : cases)
        EXPECT_EQ(GameInProgress(QLatin1String(c.date), QLatin1String(c.time), c.period, c.now), c.expected)
            << c.date << " " << c.time << " " << c.period << " " << c.now.toString().toStdString();
    // A text that ends in ET but holds no time is an error and not a quiet "no", unlike an empty
    // time or one without ET.
    EXPECT_THROW(GameInProgress(QStringLiteral("12/14/2026"), QStringLiteral("TBA ET"), 0, at(12, 1)), CorbaltError);
}

TEST_P(LinesCommandsTest, InProgressEntriesOnACentralTimeComputer)
{
    // The menu entries work from the computer's local time, so the zone is changed for this test.
    // It comes before the clocks below, whose times are local and are to mean Central.
    ScopedTimeZone central("America/Chicago");
    const int season = book().Season().BetStyle(SmallBookKeys::kPointSpread).Add();
    // Three games on one day: one that starts during the test, one two hours later and one without
    // a time. Just the first may change.
    const int started = book().Game().Season(season).On(kCommandsDay).At(QStringLiteral("1:00 PM ET")).Add();
    const int later = book().Game().Season(season).On(kCommandsDay).At(QStringLiteral("3:00 PM ET")).Add();
    const int blank = book().Game().Season(season).On(kCommandsDay).At(QString()).Add();
    for (const int game : {started, later, blank})
        book().Line().Game(game).Add();
    FixedClock noon(QDateTime(kCommandsDay, QTime(12, 0)));
    frmLinesOdds &form = openScreen();
    choose(season);
    form.tlbSearch_ButtonClick(QStringLiteral("Off")); // the popup's entries for a point spread season
    // Finds a line's position by its game, as the order in which lines load is not taken for
    // granted. 0 means not found, and no item has that number.
    const auto lineOf = [&](int game) {
        for (int i = 1; i <= form.oLinesOdds().Count(); ++i) {
            if (form.oLinesOdds().Item(QVariant(i))->Fields().Item(QStringLiteral("ScheduleID"))->Value().toInt() == game)
                return i;
        }
        return 0;
    };

    entry("mnuInProgressOff")->trigger(); // 12:00 here is 1:00 PM ET: not yet
    EXPECT_FALSE(changed());

    // Takes over from the clock above for the rest of the test: 12:01 here is 1:01 PM ET, a minute
    // past the first game's start and well before the 3:00 PM one.
    FixedClock minuteLater(QDateTime(kCommandsDay, QTime(12, 1)));
    entry("mnuInProgressOff")->trigger();
    entry("mnuInactivateInProgress")->trigger();
    EXPECT_EQ(field(lineOf(started), "Line"), QStringLiteral("OFF"));
    EXPECT_EQ(field(lineOf(started), "OverUnder"), QStringLiteral("OFF"));
    EXPECT_EQ(field(lineOf(started), "MoneyLineAway"), QStringLiteral("+150")); // not offered for the style
    EXPECT_EQ(field(lineOf(started), "Inactive"), QStringLiteral("1"));
    for (const int game : {later, blank}) {
        // The line the game was added with is still there, for the later game and for the one with
        // no time.
        EXPECT_EQ(field(lineOf(game), "Line"), QStringLiteral("-3.5"));
        EXPECT_NE(field(lineOf(game), "Inactive"), QStringLiteral("1"));
    }
    EXPECT_TRUE(prompts.empty());
}

// ---- Schedule shortcut -------------------------------------------------------------------------

TEST_P(LinesCommandsTest, ScheduleOpensOnTheSeasonAndDateShownAndReloadsAfter)
{
    // A second season with a game of its own, so that opening on the right season cannot happen by
    // accident.
    const int other = book().Season().Sport(SmallBookKeys::kNBA).Add();
    book().Game().Season(other).On(kCommandsDay).Add();
    const int season = book().Season().Add();
    // The chosen season also has a game a day earlier. The schedule must point to the game of the
    // date shown and not just to the season's first.
    book().Line().Game(book().Game().Season(season).On(kCommandsDay.addDays(1)).Add()).Add();
    const int shownGame = book().Game().Season(season).On(kCommandsDay.addDays(2)).Add();
    book().Line().Game(shownGame).Add();
    frmLinesOdds &form = openScreen();
    choose(season, QStringLiteral("December 16, 2026"));

    qint32 seasonRow = 0, gameRow = 0;
    bool fromLines = false;
    // Runs while the schedule counts as open, so its current rows are read here and checked after
    // OpenSchedule has returned.
    onSchedule = [&](Reference::frmSchedule &schedule) {
        seasonRow = schedule.CurrentSeasonID();
        gameRow = schedule.CurrentScheduleID();
        fromLines = schedule.bFromLinesOddsScreen;
        // A game added meanwhile shows after the schedule closes.
        book().Line().Game(book().Game().Season(season).On(kCommandsDay.addDays(2)).Add()).Add();
    };
    form.OpenSchedule();
    EXPECT_EQ(seasonRow, season);
    EXPECT_EQ(gameRow, shownGame);
    EXPECT_TRUE(fromLines);
    // The game shown before plus the one added by the hook: the screen has read its lines again
    // after the schedule closed.
    EXPECT_EQ(form.oLinesOdds().Count(), 2);

    // The permission hook compares whole texts, so both functions stand here as the one string the
    // screen asks for. The screen already open is affected at once.
    denied << QStringLiteral("Limited Maintenance Access*Full Maintenance Access");
    // If the window were opened after all, the test would fail inside this hook.
    onSchedule = [](Reference::frmSchedule &) { FAIL() << "opened without the right"; };
    form.OpenSchedule();
    EXPECT_EQ(prompts.last().title, QStringLiteral("Access Denied"));
}

// ---- Pick sheet --------------------------------------------------------------------------------

TEST_P(LinesCommandsTest, PickSheetGetsTheSeasonDatesAndPeriodOfTheScreen)
{
    // The catalogue has to name the control before the screen opens, and the fake must be
    // registered under that same name before the export tries to create it.
    catalogue(kFakePickSheet);
    registerFake();
    // The week's games are added on December 18, 15 and 21, out of order on purpose: the range
    // handed over must run from the earliest to the latest, 12/15 to 12/21.
    const int nfl = book().Season().Year(2008).ByWeeks().Add();
    for (const QDate &day : {kCommandsDay.addDays(4), kCommandsDay.addDays(1), kCommandsDay.addDays(7)})
        book().Line().Game(book().Game().Season(nfl).Week(1).On(day).Add()).Add();
    const int nba = book().Season().Sport(SmallBookKeys::kNBA).Halves().Add();
    // The line is stored for period 1, so choosing the half further down has something to show.
    book().Line().Game(book().Game().Season(nba).On(kCommandsDay).Add()).Period(1).Add();
    QTemporaryDir out;
    // The path the recorded save dialog answers with; a name in a temporary folder that goes away
    // with the test.
    dialog.answer = out.filePath(QStringLiteral("sheet.txt"));
    frmLinesOdds &form = openScreen();
    form.sBookCode = QStringLiteral("KT");

    choose(nfl);
    form.mnuTextExport_Click();
    ASSERT_EQ(dialog.calls.size(), 1);
    // The dialog gets its title, a suggested path and a filter. The suggested name is made from
    // the season, the choice and the report's name with hyphens between them, so the slashes of a
    // date turn into hyphens too.
    EXPECT_EQ(dialog.calls.at(0),
              (QStringList{QStringLiteral("Export To Tab Delimited File"),
                           QDir(Reports::DefaultOutputFolder()).filePath(QStringLiteral("NFL-Football-Week-1-Pick-Sheet.txt")),
                           QStringLiteral("Text File (*.txt)")}));
    // In order: the season's number, the first and last date joined by a comma, and the period;
    // the other two are the same in both exports.
    EXPECT_EQ(handed, (QStringList{QString::number(nfl), QStringLiteral("12/15/2026,12/21/2026"), QStringLiteral("0"),
                                   QString(), QStringLiteral("3")}));
    const Reports::ReportControl &text = window->findChild<Reports::HostedReport *>(QStringLiteral("XBFakeRpt"))->Control();
    EXPECT_EQ(text.OutputFormat(), QStringLiteral("TEXT"));
    EXPECT_EQ(text.ReportName(), QStringLiteral("Pick Sheet"));
    EXPECT_EQ(text.FileName(), dialog.answer);
    // The one prompt comes from the fake's empty query. It shows that the export ran to the end
    // and was not refused earlier.
    ASSERT_EQ(prompts.prompts().size(), 1);
    EXPECT_EQ(prompts.last().title, QStringLiteral("Error Processing Report"));
    EXPECT_EQ(prompts.last().text, QStringLiteral(" * No Records Match Your Criteria.\n"));

    // Another sport: the chosen date at both ends, and the half shown.
    choose(nba);
    // Period 1 must turn up as the third parameter, where the first export had 0.
    choosePeriod(1);
    dialog.answer = out.filePath(QStringLiteral("sheet.html"));
    form.mnuHTMLExport_Click();
    EXPECT_EQ(dialog.calls.last().at(1),
              QDir(Reports::DefaultOutputFolder()).filePath(QStringLiteral("NBA-Basketball-12-14-2026-Pick-Sheet.html")));
    EXPECT_EQ(handed, (QStringList{QString::number(nba), QStringLiteral("12/14/2026,12/14/2026"), QStringLiteral("1"),
                                   QString(), QStringLiteral("3")}));
    // The second run replaced the first run's control.
    const QList<Reports::HostedReport *> hosted = window->findChildren<Reports::HostedReport *>();
    // A single hosted control is left, and it carries the second run's format, so exports do not
    // pile up in the window.
    ASSERT_EQ(hosted.size(), 1);
    EXPECT_EQ(hosted.at(0)->Control().OutputFormat(), QStringLiteral("HTML"));

    // Without the reporting right nothing is asked.
    denied << QStringLiteral("Reporting");
    form.mnuTextExport_Click();
    // Still the two calls from before: the right is checked ahead of the save dialog.
    EXPECT_EQ(dialog.calls.size(), 2);
    EXPECT_EQ(prompts.last().title, QStringLiteral("Access Denied"));
}

TEST_P(LinesCommandsTest, PickSheetOfAnUnknownControlIsRefusedAndTheRealOneWritesItsFile)
{
    // A name that nobody has registered, so creating the control must fail.
    catalogue(QStringLiteral("QZXBNoSuchRpt.XBNoSuchRpt"));
    const int season = book().Season().Sport(SmallBookKeys::kNBA).Add();
    book().Line().Game(book().Game().Season(season).On(kCommandsDay).Teams("Boston", "Chicago").Add()).Add();
    QTemporaryDir out;
    dialog.answer = out.filePath(QStringLiteral("sheet.txt"));
    frmLinesOdds &form = openScreen();
    choose(season);

    form.ExportPickSheet(QStringLiteral("TXT"));
    ASSERT_EQ(prompts.prompts().size(), 1);
    EXPECT_EQ(prompts.last().title, QStringLiteral("Error Processing Report - %1").arg(Reports::kCannotCreateReport));
    // The dialog had already supplied a path, yet a report that cannot be created leaves no file
    // there.
    EXPECT_FALSE(QFile::exists(dialog.answer));

    // The screen stays open while the catalogue row changes: the next export reads the row again
    // and finds the real report.
    maker->Exec(QStringLiteral("UPDATE Report SET Object = ? WHERE Name = 'Pick Sheet'"),
                {QString::fromLatin1(Reports::PickSheet::kClassIdentifier)});
    Reports::PickSheet::RegisterPickSheetReport();
    form.ExportPickSheet(QStringLiteral("TXT"));
    // Still the one prompt from the refused run. If there is another, its text is printed with the
    // failure.
    EXPECT_EQ(prompts.prompts().size(), 1) << prompts.last().text.toStdString();
    QFile written(dialog.answer);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    const QString sheet = QString::fromLatin1(written.readAll());
    EXPECT_TRUE(sheet.contains(QStringLiteral("Boston"))) << sheet.toStdString();
    EXPECT_TRUE(sheet.contains(QStringLiteral("Chicago")));
    ASSERT_FALSE(presenter.calls.isEmpty());
    // A text export ends by handing the written file to the viewer.
    EXPECT_TRUE(presenter.calls.last().startsWith(QStringLiteral("viewer ") + dialog.answer));
}

// ---- Push to the full game ---------------------------------------------------------------------

TEST_P(LinesCommandsTest, PushCopiesOncePerDateOfTheWeekInTheOrderFirstMet)
{
    const int season = book().Season().ByWeeks().Halves().Add();
    const QDate first = kCommandsDay.addDays(1), second = kCommandsDay.addDays(2);
    const int full = book().Game().Season(season).Week(1).On(first).Teams("Dallas", "Miami").Add();
    // The same two teams on the same day with "(1H)" before their names: this is how the copy
    // finds the first-half game that belongs to a full game.
    const int half = book().Game().Season(season).Week(1).On(first).Teams("(1H) Dallas", "(1H) Miami").Add();
    book().Line().Game(half).Spread("-2").Add();
    // With the full game's line below, period 1 has two lines on December 15 and one on December
    // 16. That makes three lines but two dates, so two copies are expected.
    for (const QDate &day : {first, second})
        book().Line().Game(book().Game().Season(season).Week(1).On(day).Add()).Period(1).Add();
    // Starts at -7, different from the half game's -2, so the check can tell that the copy
    // replaced it.
    book().Line().Game(full).Period(1).Spread("-7").Add();
    frmLinesOdds &form = openScreen();
    form.sBookCode = QStringLiteral("RW");
    choose(season);
    choosePeriod(1);
    // Opening the Export popup is what enables the push, according to the period shown.
    form.ShowExportMenu();
    EXPECT_TRUE(entry("mnuPushToFullGame")->isEnabled());

    entry("mnuPushToFullGame")->trigger();
    // The date format is the one the copy receives, and the earlier day comes first because its
    // line is met first.
    EXPECT_EQ(copies, (QStringList{first.toString(QStringLiteral("MM/dd/yyyy")), second.toString(QStringLiteral("MM/dd/yyyy"))}));
    // The full game's first half took the first-half game's line.
    const QVariant copied = Platform::Command(db()).ExecuteScalar(
        QStringLiteral("SELECT Line FROM LinesOdds WHERE ScheduleID = ? AND Period = 1"), QVariantList{full});
    // Read from the database and not from the screen, so it proves the copy was stored.
    EXPECT_EQ(copied.toString().trimmed(), QStringLiteral("-2"));
    EXPECT_TRUE(prompts.empty());

    // A refused save copies nothing.
    copies.clear();
    // OFF on the away side alone makes the record invalid. The push saves first, and as that fails
    // it must not go on to copy.
    form.oLinesOdds().Item(QVariant(1))->Fields().Item(QStringLiteral("MoneyLineAway"))->SetValue(QStringLiteral("OFF"));
    form.mnuPushToFullGame_Click();
    EXPECT_TRUE(copies.isEmpty());

    // Any other period greys the entry.
    choosePeriod(0);
    prompts.Answer(MsgBox::No);
    form.ShowExportMenu();
    EXPECT_FALSE(entry("mnuPushToFullGame")->isEnabled());
}

} // namespace

// Runs each LinesCommandsTest once per database backend. GameInProgressTest is a plain test and
// runs once, as it needs no database.
CORBALT_INSTANTIATE_BACKENDS(LinesCommandsTest);
