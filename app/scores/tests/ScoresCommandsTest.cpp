// The scores screen's commands: saving with the grading of the saved period only, the lists of
// problems, the offer to save before another date, the payouts refresh, the web download, the
// first half pushed to the full game, the team search, game times and printing.

#include "app/players/PayoutsLinks.h"
#include "app/scores/ScoresLayout.h"
#include "app/scores/tests/ScoresFixture.h"
#include "app/screenkit/KeyedStatusBar.h"
#include "app/wagercommands/frmTeamSearch.h"
#include "business/datacore/CAppConfig.h"
#include "business/webscores/CWebScores.h"
#include "common/CCommon.h"
#include "common/Variant.h"
#include "controls/winscroll/WinScroll.h"
#include "platform/pickcontrols/XBLinesScore.h"
#include "platform/pickcontrols/XBOddsScore.h"
#include "printing/print/PainterSurface.h"
#include "printing/print/RecordingSurface.h"
#include "testing/HeldRows.h"

#include <QLineEdit>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

using namespace Corbalt;
using namespace Corbalt::Scores;
using namespace Corbalt::Testing;

namespace {

// These are the WagerResultID values as the Wager table stores them. The tests compare them as
// plain integers with what resultOf reads, so they must change together with the stored IDs.
constexpr int kPendingResult = 1;
constexpr int kWonResult = 2;
constexpr int kLostResult = 3;

// A payouts screen that records what the scores screen asks of it.
class RecordingPayouts final : public QWidget, public Players::PayoutsRefresh
{
public:
    // The answer comes from a field that the test sets before the save. With false the test
    // expects no refresh, with true exactly one for a save.
    bool HasWagerRows() const override { return rows; }
    void RefreshAfterGrading() override { ++refreshed; }
    void CloseForScores() override { ++closed; }

    bool rows = false;
    int refreshed = 0;
    int closed = 0;
};

// A download that does what the test scripts, in place of the score sites.
class ScriptedWebScores final : public CWebScores
{
public:
    // The script is handed the download object itself as well as the games, so it can write scores
    // into the games and then report through Fail or Complete, in whichever order the test needs.
    explicit ScriptedWebScores(std::function<void(ScriptedWebScores &, CSchedules &)> script)
        : m_script(std::move(script))
    {
    }
    // The result depends on what the script leaves behind: true if Errors() is empty, false once
    // Fail has stored a list. An exception thrown by the script is not caught here and passes to
    // the caller, which is how a failing service is played.
    bool GetScores(CSchedules &oSchedules, bool) override
    {
        // The call is counted and the period noted before the script runs, so both are known even
        // when the script throws.
        ++calls;
        period = Period();
        m_script(*this, oSchedules);
        return Errors().isEmpty();
    }
    void Fail(const QStringList &errors)
    {
        // The errors are stored before the signal goes out, so a slot that reads them on
        // DownloadErrors finds them already there.
        SetErrors(errors);
        Q_EMIT DownloadErrors();
    }
    // This only sends the signal. A script has to write its scores into the games first, because
    // whoever listens may read them at once.
    void Complete() { Q_EMIT ScoresDownloadComplete(); }

    // Static, because the object is made by the context's factory and the test holds no pointer to
    // it. The count therefore runs on from one download to the next, and a test that checks it
    // sets it to 0 first.
    static inline int calls = 0;
    static inline int period = -1;

private:
    std::function<void(ScriptedWebScores &, CSchedules &)> m_script;
};

} // namespace

// The time is read as Eastern and turned into the computer's zone, and the date moves with it. On
// 03/08/2026 Eastern is UTC-4, so 7:30 PM is 11:30 PM in UTC and 4:30 PM in Los Angeles. A day
// earlier it is UTC-5, so the same time gives 12:30 AM on the next date. On 11/01/2026 at 12:30 AM
// the clocks have not yet gone back: that is 04:30 UTC, or 9:30 PM of October 31 in Los Angeles.
TEST(ScoresGameTimeTest, EasternTimesFollowTheComputersZoneAndItsDaylightSaving)
{
    const struct
    {
        // The zone, date and time go in; the two texts are what must come out. The date text is
        // checked too, since a conversion across midnight changes it.
        const char *zone, *date, *time, *dateText, *timeText;
    } cases[] = {
        // The spring change: both zones on daylight time that evening.
        {"America/Los_Angeles", "03/08/2026", "07:30 PM ET", "03/08/2026", "4:30 PM"},
        {"UTC", "03/08/2026", "07:30 PM ET", "03/08/2026", "11:30 PM"},
        // The day before it, Eastern standard time: the evening game is past midnight in UTC.
        {"UTC", "03/07/2026", "07:30 PM ET", "03/08/2026", "12:30 AM"},
        // The autumn change: Eastern standard time again that evening.
        {"UTC", "11/01/2026", "07:30 PM ET", "11/02/2026", "12:30 AM"},
        {"America/Los_Angeles", "11/01/2026", "12:30 AM ET", "10/31/2026", "9:30 PM"},
        // Stored without the mark: printed as stored.
        {"America/Los_Angeles", "12/14/2026", "07:30 PM", "12/14/2026", "07:30 PM"},
        {"America/Los_Angeles", "12/14/2026", "TBA", "12/14/2026", "TBA"},
        {"America/Los_Angeles", "12/14/2026", "  ", "12/14/2026", "Time: TBD"},
    };
    QTemporaryDir dir;
    CCommon::SetTimeZoneINIFolder(dir.path()); // no fixed difference of the time-zone file
    for (const auto &c : cases) {
        ScopedTimeZone zone(c.zone);
        // The time zones are cleared after the zone is switched and before the conversion, so that
        // no case is worked out with what the zone before it left behind.
        CCommon().ClearTimeZones();
        QString dateText, timeText;
        frmScores::GameDateTimeText(QLatin1String(c.date), QLatin1String(c.time), dateText, timeText);
        EXPECT_EQ(dateText, QLatin1String(c.dateText)) << c.zone << " " << c.date << " " << c.time;
        EXPECT_EQ(timeText, QLatin1String(c.timeText)) << c.zone << " " << c.date << " " << c.time;
    }
    // The clean-up puts back the shared state: the folder setting would otherwise go on naming a
    // temporary directory that is deleted when the test ends. The checks in the loop are EXPECT
    // and not ASSERT, so a failed case does not skip these lines.
    CCommon().ClearTimeZones();
    CCommon::SetTimeZoneINIFolder(QString());
}

// This adds to the base fixture the steps the command tests share: reading a result or a score
// straight from the tables, typing into a row, moving to another date and setting the book's code.
// A test adds its rows first, then opens the screen, chooses the season and, where needed, the
// period. Answers to prompts are queued before the step that raises them, because the prompt comes
// up inside that step.
class ScoresCommandsTest : public ScoresFixture
{
protected:
    // The result is read from the Wager row and not from the screen, so a grading that was shown
    // but not written would fail the test. A null would come out of toInt as 0, which equals none
    // of the three constants.
    int resultOf(int wagerID)
    {
        return Platform::Command(db())
            .ExecuteScalar(QStringLiteral("SELECT WagerResultID FROM Wager WHERE WagerID = ?"), QVariantList{wagerID})
            .toInt();
    }
    // The value is returned as a QVariant so that a caller can tell null from 0. A test that a
    // score was not saved has to ask Variant::IsNull, since toInt would make a missing score look
    // like a score of 0.
    QVariant stored(const QString &sql, const QVariantList &params)
    {
        return Platform::Command(db()).ExecuteScalar(sql, Platform::SqlParameters(params));
    }
    // Rows count from 1 on the page shown, and an empty text leaves that side blank. Setting the
    // text in code moves no focus, so ValidateAllControls is called to make the screen take the
    // entries; without it they would stay merely text in the boxes.
    static void typeScores(frmScores &window, int row, const QString &away, const QString &home)
    {
        window.LinesRow(row)->Cell(QStringLiteral("AwayScore"))->setText(away);
        window.LinesRow(row)->Cell(QStringLiteral("HomeScore"))->setText(home);
        window.ValidateAllControls();
    }
    // The entry is found by its long date, such as "December 14, 2026", anywhere in its text. The
    // screen reacts inside setCurrentIndex, with its offer to save and its loading of the board,
    // so answers must be queued before this is called.
    void chooseDate(frmScores &window, const QDate &date)
    {
        QComboBox *dates = box(window, "cboData_1");
        for (int i = 0; i < dates->count(); ++i) {
            if (dates->itemText(i).contains(date.toString(QStringLiteral("MMMM dd, yyyy")))) {
                // The loop ends right after the selection because the screen's reaction may change
                // the list being walked.
                dates->setCurrentIndex(i);
                return;
            }
        }
        // This marks the test as failed but does not stop it; the steps that follow would then run
        // on the date that was already showing.
        ADD_FAILURE() << "no entry for " << date.toString().toStdString();
    }
    // The customer book whose screens offer the push of first halves.
    void bookCode(const QString &code)
    {
        CAppConfig config;
        config.SetActiveConnection(db());
        config.TakeReadMark();
        // A failed ASSERT leaves just this helper, not the test that called it. The callers wrap
        // the call in ASSERT_NO_FATAL_FAILURE for that reason, and they call it before they open
        // the screen.
        ASSERT_TRUE(config.SaveValue(QStringLiteral("CorbaltCode"), code));
    }
    std::function<void(WagerCommands::frmTeamSearch &)> searchAnswer;
};

TEST_P(ScoresCommandsTest, SavingFirstHalfScoresGradesOnlyTheFirstHalfWagers)
{
    const int season = book().Season().Halves().Add();
    const int game = book().Game().Season(season).Teams(QStringLiteral("Alpha"), QStringLiteral("Bravo")).On(kToday).Add();
    // The two wagers have the same game, side and spread and differ only in the period, so a
    // difference in their results can come from nothing but the period that was saved.
    const int firstHalf = book().Wager().Period(1).Pick(game).Spread(Side::Away, QStringLiteral("+3.5")).Add();
    const int fullGame = book().Wager().Pick(game).Spread(Side::Away, QStringLiteral("+3.5")).Add();
    auto window = openScreen();
    choose(*window, season);
    choosePeriod(*window, 1);

    // With 10 - 7 the away side at +3.5 stands at 13.5 against 7 and wins the first half. The
    // full-game wager would win on the same numbers, which is why it must be seen to stay pending.
    typeScores(*window, 1, QStringLiteral("10"), QStringLiteral("7"));
    ASSERT_TRUE(window->SaveScores());
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_EQ(resultOf(firstHalf), kWonResult);
    EXPECT_EQ(resultOf(fullGame), kPendingResult) << "a full-game wager waits for the full game's score";
    // The half's score goes to a PeriodScore row keyed by game and period, not to the AwayScore of
    // the Schedule row.
    EXPECT_EQ(stored(QStringLiteral("SELECT AwayScore FROM PeriodScore WHERE ScheduleID = ? AND Period = 1"), {game}).toInt(), 10);
    EXPECT_FALSE(window->bTrackChanges);
    EXPECT_EQ(window->StatusBar().Text(QStringLiteral("Prompt")), QStringLiteral("Update scores."));
    EXPECT_EQ(window->LinesRow(1)->AwayScore(), QStringLiteral("10"));
    // An override cursor is application-wide in Qt, so one left behind by the save would outlive
    // the screen and show in other windows too.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// Two clerks on one game: the final score typed on a screen read before the other clerk saved
// his is refused, the clerk is told which score moved and what is stored now, and the other
// clerk's score and the grading it made stay; read again (Undo), the screen saves and grades.
TEST_P(ScoresCommandsTest, AScoreTypedOnAStaleScreenIsRefusedAndTheClerkIsTold)
{
    const int season = book().Season().Add();
    const int game = book().Game().Season(season).Teams(QStringLiteral("Alpha"), QStringLiteral("Bravo")).On(kToday).Add();
    const int wager = book().Wager().Pick(game).Spread(Side::Away, QStringLiteral("+3.5")).Add();
    // The connection is declared before the screen that uses it, so it is destroyed after that
    // screen.
    Platform::Connection otherComputer = otherConnection();
    // The stale screen has to choose the season before the other one saves. Its board then holds
    // blanks as the values it read, and the conflict is found against those blanks.
    auto stale = openScreen([&otherComputer](ScoresContext &context) { context.connection = otherComputer; });
    choose(*stale, season);
    auto window = openScreen();
    choose(*window, season);
    // 21 + 3.5 is 24.5 against 14, so the first clerk's save wins the wager.
    typeScores(*window, 1, QStringLiteral("21"), QStringLiteral("14"));
    ASSERT_TRUE(window->SaveScores());
    ASSERT_EQ(resultOf(wager), kWonResult);

    // Saved, these scores would turn the wager to a loss, 13.5 against 24. A result that is still
    // Won below therefore proves that the refused save did not grade.
    typeScores(*stale, 1, QStringLiteral("10"), QStringLiteral("24"));
    EXPECT_FALSE(stale->SaveScores());
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0].caption, QStringLiteral("Scores Changed on Another Computer"));
    // The text must give both sides of the conflict: what the table holds now and what this screen
    // had read. Both scores are listed, as both moved from blank.
    EXPECT_TRUE(messages[0].text.contains(QStringLiteral("Alpha @ Bravo, 12/14/2026\r\n"
                                                         "   * Full game away score is now 21 (this screen read blank)\r\n"
                                                         "   * Full game home score is now 14 (this screen read blank)\r\n")))
        << messages[0].text.toStdString();
    EXPECT_EQ(stored(QStringLiteral("SELECT AwayScore || '-' || HomeScore FROM Schedule WHERE ScheduleID = ?"), {game}).toString(),
              QStringLiteral("21-14"));
    EXPECT_EQ(resultOf(wager), kWonResult);
    EXPECT_EQ(stale->LinesRow(1)->AwayScore(), QStringLiteral("10")) << "the entries stay on the board";

    // Undo reads the stored 21 - 14 back onto the board, and those become the values the next save
    // is checked against. The same entries that were refused before now go through.
    stale->UndoChanges();
    EXPECT_EQ(stale->LinesRow(1)->AwayScore(), QStringLiteral("21"));
    typeScores(*stale, 1, QStringLiteral("10"), QStringLiteral("24"));
    ASSERT_TRUE(stale->SaveScores());
    // The list of messages was not cleared, so a count that is still 1 shows that the second save
    // raised nothing.
    EXPECT_EQ(messages.size(), 1);
    EXPECT_EQ(resultOf(wager), kLostResult);
}

// A wager whose row refuses the write: the scores stay saved, the others are graded, the clerk
// is told which wager was not, and a later save grades it.
TEST_P(ScoresCommandsTest, AWagerThatCannotBeGradedIsNamedAndGradedByALaterSave)
{
    const int season = book().Season().Add();
    const int game = book().Game().Season(season).On(kToday).Add();
    const int graded = book().Wager().Pick(game).Spread(Side::Away, QStringLiteral("+3.5")).Add();
    // Both wagers would win alike. The external ID is the one thing that sets this row apart, and
    // the trigger below picks it by that ID.
    const int refused = book().Wager().ExternalID(QStringLiteral("refuse")).Pick(game).Spread(Side::Away, QStringLiteral("+3.5")).Add();
    Platform::Command command(db());
    // The two databases need different statements: SQLite can raise the error inside the trigger's
    // body, while PostgreSQL needs a trigger function made first. Either way an update of that one
    // Wager row fails and the other rows can still be written.
    if (backend() == Platform::Backend::SQLite) {
        command.Execute(QStringLiteral("CREATE TRIGGER tr_refuse BEFORE UPDATE ON Wager WHEN OLD.ExtWagerID = 'refuse' "
                                       "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    } else {
        command.Execute(QStringLiteral("CREATE FUNCTION refuse() RETURNS trigger LANGUAGE plpgsql AS "
                                       "$$ BEGIN RAISE EXCEPTION 'refused'; END $$"));
        command.Execute(QStringLiteral("CREATE TRIGGER tr_refuse BEFORE UPDATE ON Wager FOR EACH ROW "
                                       "WHEN (OLD.ExtWagerID = 'refuse') EXECUTE FUNCTION refuse()"));
    }
    auto window = openScreen();
    choose(*window, season);
    typeScores(*window, 1, QStringLiteral("20"), QStringLiteral("17"));
    // The save returns true although a wager was not graded: the return value speaks for the
    // scores, and a grading problem is told to the clerk through the message alone.
    EXPECT_TRUE(window->SaveScores());
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages.last().caption, QStringLiteral("Problem Grading Wagers"));
    EXPECT_TRUE(messages.last().text.contains(QStringLiteral("   * Wager ID %1: ").arg(refused))) << messages.last().text.toStdString();
    // The refused row does not take the others down with it. 20 + 3.5 is 23.5 against 17, so the
    // wager next to it is graded as won and kept.
    EXPECT_EQ(resultOf(graded), kWonResult);
    EXPECT_EQ(resultOf(refused), kPendingResult);
    EXPECT_EQ(stored(QStringLiteral("SELECT AwayScore FROM Schedule WHERE ScheduleID = ?"), {game}).toInt(), 20);
    EXPECT_FALSE(window->bTrackChanges);
    EXPECT_EQ(window->LinesRow(1)->AwayScore(), QStringLiteral("20"));

    // PostgreSQL names a trigger together with its table, while SQLite takes just the trigger's
    // name.
    command.Execute(backend() == Platform::Backend::SQLite ? QStringLiteral("DROP TRIGGER tr_refuse")
                                                            : QStringLiteral("DROP TRIGGER tr_refuse ON Wager"));
    messages.clear();
    // Nothing new is typed before this save. It shows that saving an unchanged board still grades
    // the wagers that are pending on its games.
    EXPECT_TRUE(window->SaveScores());
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_EQ(resultOf(refused), kWonResult);
}

// A reverse with a money-line part is never settled: a run that grades the others still names it.
TEST_P(ScoresCommandsTest, ARunThatGradesEverythingItCanStillNamesAMoneyLineReverse)
{
    const int season = book().Season().Add();
    const int first = book().Game().Season(season).On(kToday).Add();
    const int second = book().Game().Season(season).On(kToday).Add();
    const int graded = book().Wager().Pick(first).Spread(Side::Away, QStringLiteral("+3.5")).Add();
    // Each pick is followed by its own line: the money line belongs to the first game and the
    // spread to the second.
    const int reverse = book()
                            .Wager()
                            .Bet(book().CustomBet().Reverse(2).Add())
                            .Pick(first)
                            .MoneyLine(Side::Away, QStringLiteral("+150"))
                            .Pick(second)
                            .Spread(Side::Away, QStringLiteral("+3.5"))
                            .Add();
    auto window = openScreen();
    choose(*window, season);
    typeScores(*window, 1, QStringLiteral("20"), QStringLiteral("17"));
    // Both games get a final score, and both parts of the reverse would win: 20 - 17 outright and
    // 23.5 against 17. So neither a missing score nor a losing part can explain why the reverse
    // stays pending; the money-line part does.
    typeScores(*window, 2, QStringLiteral("20"), QStringLiteral("17"));
    EXPECT_TRUE(window->SaveScores());
    EXPECT_EQ(resultOf(graded), kWonResult);
    EXPECT_EQ(resultOf(reverse), kPendingResult);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages.last().caption, QStringLiteral("Problem Grading Wagers"));
    // The opening sentence says that the run itself went through. The wager named after it is an
    // exception to that, not a sign that the save failed.
    EXPECT_TRUE(messages.last().text.startsWith(QStringLiteral("The scores were saved and the wagers graded.")));
    EXPECT_TRUE(messages.last().text.contains(
        QStringLiteral("   * Wager ID %1: a reverse with a money-line part cannot be graded").arg(reverse)))
        << messages.last().text.toStdString();
}

TEST_P(ScoresCommandsTest, FuturesSaveNeedsExactlyOneWinner)
{
    const int season = book().Season().Futures().Add();
    // The IDs are kept in the order the propositions are added, and the cases below point into
    // this list by position.
    QList<int> ids;
    for (const char *name : {"Eagles", "Falcons", "Giants"})
        ids << book().Game().Season(season).On(kToday).Proposition(book().Team().Name(QLatin1String(name)).Add(), QStringLiteral("5/1")).Add();
    auto window = openScreen();
    choose(*window, season);
    // The winners are positions in ids, not schedule IDs. No winner and two winners are both
    // refused, with a text of their own that states how many were selected.
    const struct
    {
        QList<int> winners;
        const char *message;
    } cases[] = {
        {{}, "1 winner must be selected. You selected none."},
        {{0, 2}, "1 winner must be selected. You selected 2."},
    };
    for (const auto &c : cases) {
        messages.clear();
        // Every proposition is written in every case, with 0 for those not chosen, so that no mark
        // is carried over from the case before. The marks go straight into the collection the
        // screen saves from, without touching its controls.
        for (int i = 0; i < ids.size(); ++i)
            window->oSchedules().Item(QString::number(ids.at(i)))->Fields().Item(QStringLiteral("PropWinner"))->SetValue(
                qint16(c.winners.contains(i) ? 1 : 0));
        // Both cases have to be refused before anything is saved; the message then holds the one
        // problem in the common list form, with no game heading above it.
        EXPECT_FALSE(window->SaveScores());
        ASSERT_EQ(messages.size(), 1);
        EXPECT_EQ(messages.last().caption, QStringLiteral("Problem Saving Scores"));
        EXPECT_EQ(messages.last().text, QStringLiteral("The following issues need to be corrected:\r\n\r\n   * ")
                                            + QLatin1String(c.message) + QStringLiteral("\r\n"));
    }
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_P(ScoresCommandsTest, ProblemsOfAPeriodAreListedUnderTheirGame)
{
    const int season = book().Season().Halves().Add();
    book().Game().Season(season).Teams(QStringLiteral("Alpha"), QStringLiteral("Bravo")).On(kToday).Add();
    auto window = openScreen();
    choose(*window, season);
    choosePeriod(*window, 1);
    // One side typed and the other left blank makes the score incomplete, and the save is refused
    // as a whole.
    typeScores(*window, 1, QStringLiteral("3"), QString());
    EXPECT_FALSE(window->SaveScores());
    ASSERT_EQ(messages.size(), 1);
    // "Alpha @ Bravo" is 13 characters: 11.7 macrons make 12.
    EXPECT_EQ(messages.last().text, QStringLiteral("The following issues need to be corrected:\r\n\r\nAlpha @ Bravo\r\n")
                                        + QString(12, QChar(0x00AF))
                                        + QStringLiteral("\r\n   * Scores are incomplete\r\n\r\n"));
    EXPECT_EQ(window->LinesRow(1)->AwayScore(), QStringLiteral("3")) << "the entries stay for correction";
}

// A half above the game's final score is asked about before the save, No the default; No saves
// nothing, grades nothing and keeps the entries; Yes saves.
TEST_P(ScoresCommandsTest, AHalfAboveTheFinalScoreIsAskedAboutBeforeTheSave)
{
    const int season = book().Season().Halves().Add();
    // The game already has its final score of 20 - 17 while period 1 has none, so the question is
    // raised by the half alone.
    const int game = book().Game().Season(season).Teams(QStringLiteral("Alpha"), QStringLiteral("Bravo")).On(kToday)
                         .Score(20, 17).Add();
    const int firstHalf = book().Wager().Period(1).Pick(game).Spread(Side::Away, QStringLiteral("+3.5")).Add();
    auto window = openScreen();
    choose(*window, season);
    choosePeriod(*window, 1);

    // The away score 1010 is above the final 20, while the home score 7 is below 17. One side
    // above its final is enough to raise the question.
    typeScores(*window, 1, QStringLiteral("1010"), QStringLiteral("7"));
    EXPECT_FALSE(window->SaveScores()); // unanswered: the default button
    ASSERT_EQ(prompts.prompts().size(), 1);
    EXPECT_EQ(prompts.last().title, QStringLiteral("Score Above Final"));
    // The default button is part of what is checked: it is the second one, No, so a clerk who just
    // presses Enter does not save a mistyped score.
    EXPECT_EQ(prompts.last().style, MsgBox::YesNo | MsgBox::Question | MsgBox::DefaultButton2);
    EXPECT_EQ(prompts.last().text,
              QStringLiteral("These scores are above the game's final score:\r\n\r\nAlpha @ Bravo\r\n") + QString(12, QChar(0x00AF))
                  + QStringLiteral("\r\n   * The score of period 1, 1010 - 7, is above the final score 20 - 17\r\n\r\n"
                                   "Do you want to save them anyway?"))
        << qPrintable(prompts.last().text);
    // MAX returns a row holding null even when the game has no PeriodScore row at all, so the
    // check covers both a missing row and a blank score.
    EXPECT_TRUE(Variant::IsNull(stored(QStringLiteral("SELECT MAX(AwayScore) FROM PeriodScore WHERE ScheduleID = ?"), {game})));
    EXPECT_EQ(resultOf(firstHalf), kPendingResult);
    EXPECT_EQ(window->LinesRow(1)->AwayScore(), QStringLiteral("1010")) << "the entries stay for correction";
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);

    // Asked again before another period: No there keeps the board as it is.
    prompts.clear();
    // Two questions come up one after the other, and the answers are used in that order: Yes to
    // saving the changes before the period is left, then No to saving a score above the final.
    prompts.Answer(MsgBox::Yes);
    prompts.Answer(MsgBox::No);
    choosePeriod(*window, 0);
    // The screen must stay on period 1, because moving on would replace the board and lose the
    // entries that were not saved.
    EXPECT_EQ(window->iPeriod, 1);
    EXPECT_TRUE(Variant::IsNull(stored(QStringLiteral("SELECT MAX(AwayScore) FROM PeriodScore WHERE ScheduleID = ?"), {game})));

    prompts.clear();
    // With Yes the score is stored as typed, and the wager is graded on it: 1010 + 3.5 against 7
    // wins. The question holds a score back but does not forbid it.
    prompts.Answer(MsgBox::Yes);
    EXPECT_TRUE(window->SaveScores());
    EXPECT_EQ(stored(QStringLiteral("SELECT AwayScore FROM PeriodScore WHERE ScheduleID = ? AND Period = 1"), {game}).toInt(), 1010);
    EXPECT_EQ(resultOf(firstHalf), kWonResult);
}

TEST_P(ScoresCommandsTest, ChangesAreOfferedBeforeAnotherDate)
{
    const int season = book().Season().Add();
    // The ID of the first date's game is kept because the last check finds the other game as the
    // one in this season that is not it.
    const int today = book().Game().Season(season).Teams(QStringLiteral("Alpha"), QStringLiteral("Bravo")).On(kToday).Add();
    book().Game().Season(season).Teams(QStringLiteral("Charlie"), QStringLiteral("Delta")).On(kToday.addDays(1)).Add();
    auto window = openScreen();
    choose(*window, season);
    // The rest of the test depends on the screen opening the season at its first date, so a
    // different start ends the test here.
    ASSERT_EQ(window->sDateOrWeek, QStringLiteral("12/14/2026"));

    // Yes with a score the save refuses: the date stays, with the entry.
    typeScores(*window, 1, QStringLiteral("3"), QString());
    prompts.Answer(MsgBox::Yes);
    chooseDate(*window, kToday.addDays(1));
    ASSERT_FALSE(prompts.empty());
    EXPECT_EQ(prompts.last().title, QStringLiteral("Information Changed"));
    EXPECT_EQ(prompts.last().text, QStringLiteral("Information has changed.\r\n\r\nDo you want to save your changes?"));
    EXPECT_EQ(prompts.last().style, MsgBox::YesNo + MsgBox::Question);
    // The one message is the refusal of the incomplete score. The prompt asked whether to save,
    // and the save that followed failed.
    EXPECT_EQ(messages.size(), 1);
    // The date is held in two places, the screen's own field and the list's selection. The list
    // had already moved to the new date, so it has to be set back or the two would disagree.
    EXPECT_EQ(window->sDateOrWeek, QStringLiteral("12/14/2026"));
    EXPECT_EQ(box(*window, "cboData_1")->currentText(), QStringLiteral("December 14, 2026"));
    EXPECT_EQ(window->LinesRow(1)->AwayScore(), QStringLiteral("3"));

    // No: the next date loads and the entry is gone.
    prompts.clear();
    prompts.Answer(MsgBox::No);
    chooseDate(*window, kToday.addDays(1));
    EXPECT_EQ(prompts.prompts().size(), 1);
    EXPECT_EQ(window->sDateOrWeek, QStringLiteral("12/15/2026"));
    // Leaving with No must not write the entry, so the first game's score is still null in its
    // table.
    EXPECT_TRUE(Variant::IsNull(stored(QStringLiteral("SELECT AwayScore FROM Schedule WHERE ScheduleID = ?"), {today})));

    // Yes with whole scores: saved, then the date loads.
    typeScores(*window, 1, QStringLiteral("14"), QStringLiteral("21"));
    prompts.clear();
    prompts.Answer(MsgBox::Yes);
    chooseDate(*window, kToday);
    EXPECT_EQ(window->sDateOrWeek, QStringLiteral("12/14/2026"));
    // The home score 21 is found on the game that is not today's, which shows that the save ran
    // for the date being left and not for the one being loaded.
    EXPECT_EQ(stored(QStringLiteral("SELECT HomeScore FROM Schedule WHERE ScheduleID <> ? AND SeasonID = ?"), {today, season}).toInt(), 21);
}

TEST_P(ScoresCommandsTest, ClosingWithAScoreThatCannotBeSavedKeepsTheScreenOpen)
{
    const int season = book().Season().Add();
    book().Game().Season(season).On(kToday).Add();
    auto window = openScreen();
    // The window has to be shown, since the checks below tell an open screen from a closed one by
    // isVisible.
    window->show();
    choose(*window, season);
    typeScores(*window, 1, QStringLiteral("3"), QString());

    prompts.Answer(MsgBox::Yes);
    window->ToolButton(QStringLiteral("Exit"))->click();
    EXPECT_TRUE(window->isVisible());
    // Yes led to a save, the save was refused with its message, and the refusal stopped the close.
    // The entry is still on the board to be completed.
    EXPECT_EQ(messages.size(), 1);
    EXPECT_TRUE(window->bTrackChanges);
    EXPECT_EQ(window->LinesRow(1)->AwayScore(), QStringLiteral("3"));

    // The entry is still incomplete, but No skips the save, so nothing stands in the way of
    // closing.
    prompts.Answer(MsgBox::No);
    window->ToolButton(QStringLiteral("Exit"))->click();
    EXPECT_FALSE(window->isVisible());
    // The prompts were not cleared in between: one for each click on Exit, and none more.
    EXPECT_EQ(prompts.prompts().size(), 2);
}

TEST_P(ScoresCommandsTest, WithoutTheRightNothingIsSavedOrOffered)
{
    const int season = book().Season().Add();
    book().Game().Season(season).On(kToday).Add();
    book().Game().Season(season).On(kToday.addDays(1)).Add();
    QStringList denied;
    auto window = openScreen([&denied](ScoresContext &context) {
        // Every right is granted but one, so what is refused below is refused for want of that
        // right alone.
        context.permissions = [](const QString &functions) { return functions != QLatin1String("Update Scores"); };
        context.showAccessDenied = [&denied](const QString &extra) { denied << extra; };
    });
    choose(*window, season);
    typeScores(*window, 1, QStringLiteral("1"), QStringLiteral("2"));
    EXPECT_FALSE(window->SaveScores());
    window->DownloadScores();
    // One refusal comes from the save and one from the download, both without any extra text. That
    // the list holds exactly two also shows that neither command asked twice.
    EXPECT_EQ(denied, (QStringList{QString(), QString()}));
    // A score was typed, yet no offer to save comes up: a clerk who may not save would be refused
    // after saying Yes. The next date loads and the entry is dropped.
    chooseDate(*window, kToday.addDays(1));
    EXPECT_TRUE(prompts.empty());
    EXPECT_EQ(window->sDateOrWeek, QStringLiteral("12/15/2026"));
}

TEST_P(ScoresCommandsTest, UndoShowsTheSavedScoresAgain)
{
    const int season = book().Season().Add();
    book().Game().Season(season).On(kToday).Score(7, 3).Add();
    auto window = openScreen();
    choose(*window, season);
    window->UndoChanges(); // nothing changed: nothing happens
    typeScores(*window, 1, QStringLiteral("70"), QStringLiteral("30"));
    window->ToolButton(QStringLiteral("Undo"))->click();
    EXPECT_EQ(window->LinesRow(1)->AwayScore(), QStringLiteral("7"));
    // The row's box and the field behind it are checked separately. If just the box went back to
    // 7, a later save could still write the 70.
    EXPECT_EQ(Variant::Text(window->oSchedules().Item(1)->Fields().Item(QStringLiteral("AwayScore"))->Value()), QStringLiteral("7"));
    // Undo leaves this flag true while a save leaves it false. A true value therefore does not by
    // itself mean that there are entries waiting to be saved.
    EXPECT_TRUE(window->bTrackChanges);
    EXPECT_TRUE(prompts.empty());
}

TEST_P(ScoresCommandsTest, APayoutsScreenShowingWagersIsRefreshedAndClosedWithTheScores)
{
    const int season = book().Season().Add();
    book().Game().Season(season).On(kToday).Add();
    // The cases cross two questions: whether the scores screen was given the payouts screen, and
    // whether that screen shows wagers. The refresh depends on the rows alone, the closing on who
    // opened it.
    const struct
    {
        const char *name;
        bool openedHere, rows;
        int refreshed;
    } cases[] = {{"with rows", true, true, 1},
                 {"no rows", true, false, 0},
                 {"opened from the menu", false, true, 1},
                 {"opened from the menu, no rows", false, false, 0}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        auto window = openScreen();
        // A new payouts screen is made for each case, so its counts start at 0. It has no parent,
        // and the menu cases never hand it to the scores screen, yet the refresh still has to
        // reach it.
        RecordingPayouts payouts;
        payouts.rows = c.rows;
        if (c.openedHere)
            window->SetPayoutsScreen(&payouts);
        choose(*window, season);
        // From the second case on the game already holds 1 - 2, so these entries equal what is
        // stored. The save must refresh the payouts all the same.
        typeScores(*window, 1, QStringLiteral("1"), QStringLiteral("2"));
        ASSERT_TRUE(window->SaveScores());
        EXPECT_EQ(payouts.refreshed, c.refreshed);
        // The unload is called directly, without closing the window, so the count of closings can
        // be read right afterwards.
        window->Form_Unload();
        EXPECT_EQ(payouts.closed, c.openedHere ? 1 : 0) << "only the screen it opened goes with it";
    }
}

// The toolbar takes no focus, so a score is still in its box when a toolbar command runs.
TEST_P(ScoresCommandsTest, ToolbarCommandsTakeTheScoreStillBeingTyped)
{
    const int season = book().Season().Add();
    const int game = book().Game().Season(season).Teams(QStringLiteral("Alpha"), QStringLiteral("Bravo")).On(kToday).Add();
    const int wager = book().Wager().Pick(game).Spread(Side::Away, QStringLiteral("+3.5")).Add();
    auto window = openScreen();
    choose(*window, season);
    // Unlike typeScores, this does not call ValidateAllControls. The text stays in the box as
    // something the screen has not yet taken, which is the state the toolbar commands have to deal
    // with.
    const auto type = [&window](const char *field, const QString &text) {
        window->LinesRow(1)->Cell(QLatin1String(field))->setText(text);
    };

    type("AwayScore", QStringLiteral("21"));
    type("HomeScore", QStringLiteral("17"));
    // The command itself has to take both boxes before it checks the scores. If it took just one,
    // or neither, the save would be refused as incomplete or would store blanks.
    window->ToolButton(QStringLiteral("Save"))->click();
    EXPECT_TRUE(messages.isEmpty()) << "a first entry is complete";
    EXPECT_EQ(stored(QStringLiteral("SELECT HomeScore FROM Schedule WHERE ScheduleID = ?"), {game}).toInt(), 17);
    // 21 + 3.5 is 24.5 against 17, a win; the correction below to 28 turns it into a loss.
    EXPECT_EQ(resultOf(wager), kWonResult);

    // A corrected score regrades: 21-28 loses where 21-17 won.
    type("HomeScore", QStringLiteral("28"));
    window->ToolButton(QStringLiteral("Save"))->click();
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_EQ(stored(QStringLiteral("SELECT HomeScore FROM Schedule WHERE ScheduleID = ?"), {game}).toInt(), 28);
    EXPECT_EQ(resultOf(wager), int(Result::Lost));

    // Undo drops a score being typed as it drops one entered.
    type("AwayScore", QStringLiteral("99"));
    window->ToolButton(QStringLiteral("Undo"))->click();
    // The box goes back to the stored 21, and no prompt comes up: Undo does not ask before it
    // drops the 99.
    EXPECT_EQ(window->LinesRow(1)->AwayScore(), QStringLiteral("21"));
    EXPECT_TRUE(prompts.empty());
}

// A score row's box that loses the focus while the screen is deleted must not reach the screen.
TEST_P(ScoresCommandsTest, DeletingTheScreenWhileAScoreIsTypedIsQuiet)
{
    const int season = book().Season().Add();
    const int game = book().Game().Season(season).On(kToday).Add();
    auto window = openScreen();
    window->show();
    window->activateWindow();
    // Qt gives keyboard focus to a widget in the active window, so the test waits for the window
    // to become active. Without that the focus check below could fail for reasons that have
    // nothing to do with the screen.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    choose(*window, season);
    QLineEdit *away = window->LinesRow(1)->Cell(QStringLiteral("AwayScore"));
    away->setFocus();
    // Real key events are sent instead of setting the text, so the box is in the middle of an
    // edit, with the focus, when it is destroyed.
    QTest::keyClicks(away, "21");
    ASSERT_EQ(QApplication::focusWidget(), away);
    // Deleting the screen takes the focus away from the box while the screen is being torn down.
    // Anything the box then reported to the screen would reach an object that is partly destroyed.
    window.reset();
    // The row is still there with a null score: the half-typed 21 was not saved on the way out.
    EXPECT_EQ(stored(QStringLiteral("SELECT COUNT(*) FROM Schedule WHERE ScheduleID = ? AND AwayScore IS NULL"), {game}).toInt(), 1);
}

TEST_P(ScoresCommandsTest, DownloadShowsItsScoresUnsavedOrItsProblems)
{
    const int season = book().Season().Add();
    const int game = book().Game().Season(season).On(kToday).Add();
    book().Game().Season(season).On(kToday.addDays(1)).Add();
    // The factory below captures this variable by reference, so each part of the test can put in a
    // new script without opening another screen.
    std::function<void(ScriptedWebScores &, CSchedules &)> script;
    frmScores *screen = nullptr;
    // It starts as true so that a false read later can only have been set by the script while the
    // download ran.
    bool enabledDuring = true;
    auto window = openScreen([&](ScoresContext &context) {
        // The factory is called when a download starts, not when the screen is opened, so screen
        // may be filled in after openScreen returns.
        context.makeWebScores = [&]() -> std::unique_ptr<CWebScores> {
            return std::make_unique<ScriptedWebScores>([&](ScriptedWebScores &web, CSchedules &games) {
                enabledDuring = screen->isEnabled();
                // The keys of the screen's commands do nothing meanwhile.
                QTest::keyClick(screen, Qt::Key_W, Qt::ControlModifier);
                QTest::keyClick(screen, Qt::Key_S, Qt::ControlModifier);
                script(web, games);
            });
        };
    });
    screen = window.get();
    choose(*window, season);

    // A problem before anything was downloaded.
    script = [](ScriptedWebScores &web, CSchedules &) { web.Fail({QStringLiteral("You are not connected to the internet")}); };
    ScriptedWebScores::calls = 0;
    window->DownloadScores();
    EXPECT_EQ(ScriptedWebScores::calls, 1);
    // The screen is disabled while the download runs and enabled again after it, here after a
    // download that reported a problem.
    EXPECT_FALSE(enabledDuring);
    EXPECT_TRUE(window->isEnabled());
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages.last().caption, QStringLiteral("Problem Downloading Scores"));
    EXPECT_EQ(messages.last().text,
              QStringLiteral("The following issues were encountered:\r\n\r\n   * You are not connected to the internet\r\n"));
    EXPECT_EQ(messages.last().width, 6800);
    // The download failed before any score was found, so the board must be as blank as it was.
    EXPECT_EQ(window->LinesRow(1)->AwayScore(), QString());

    // Scores found, then a problem with another site: the board shows them, nothing is saved.
    messages.clear();
    // The scores are written first, then announced by Complete, and the error comes last. This is
    // the mixed case, in which one site delivers and another fails, and the failure must not take
    // back what was already found.
    script = [](ScriptedWebScores &web, CSchedules &games) {
        games.Item(1)->Fields().Item(QStringLiteral("AwayScore"))->SetValue(QStringLiteral("24"));
        games.Item(1)->Fields().Item(QStringLiteral("HomeScore"))->SetValue(QStringLiteral("20"));
        web.Complete();
        web.Fail({QStringLiteral("Internet request timed-out. Please try again.")});
    };
    window->DownloadScores();
    // The period handed to the download is the one the screen shows: 0, the full game.
    EXPECT_EQ(ScriptedWebScores::period, 0);
    EXPECT_EQ(window->LinesRow(1)->AwayScore(), QStringLiteral("24"));
    EXPECT_EQ(window->LinesRow(1)->HomeScore(), QStringLiteral("20"));
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages.last().text.endsWith(QStringLiteral("   * Internet request timed-out. Please try again.\r\n")));
    // The scores are on the board but not in the table; a download fills in entries that the clerk
    // still has to save.
    EXPECT_TRUE(Variant::IsNull(stored(QStringLiteral("SELECT AwayScore FROM Schedule WHERE ScheduleID = ?"), {game})));

    // Leaving the date offers them; No drops them.
    prompts.Answer(MsgBox::No);
    chooseDate(*window, kToday.addDays(1));
    // Downloaded scores count as changes although nobody typed them, so leaving the date raises
    // the same question as for typed ones.
    ASSERT_EQ(prompts.prompts().size(), 1);
    EXPECT_EQ(prompts.last().title, QStringLiteral("Information Changed"));
    EXPECT_TRUE(Variant::IsNull(stored(QStringLiteral("SELECT AwayScore FROM Schedule WHERE ScheduleID = ?"), {game})));

    // A failure of the service itself: its box, and the screen takes input again.
    prompts.clear();
    script = [](ScriptedWebScores &, CSchedules &) {
        // An exception leaves GetScores without the usual error signal, so the screen has to catch
        // it and end the disabled state itself.
        throw CorbaltError(CWebScores::kGetScoresFailed, QStringLiteral("Get Scores"), QStringLiteral("No sites"));
    };
    window->DownloadScores();
    EXPECT_TRUE(window->isEnabled());
    // This failure is shown in a plain critical box, which the test finds among the prompts, not
    // in the list form used for problems with single sites.
    ASSERT_EQ(prompts.prompts().size(), 1);
    EXPECT_EQ(prompts.last().text, QStringLiteral("No sites"));
    EXPECT_EQ(prompts.last().style, MsgBox::Critical);
}

TEST_P(ScoresCommandsTest, PushCopiesTheFirstHalfOfEachDateOfTheWeek)
{
    ASSERT_NO_FATAL_FAILURE(bookCode(QStringLiteral("RW")));
    // In a season by weeks one entry of the date list covers several dates, so a push from one
    // board has to reach games on three different days.
    const int season = book().Season().ByWeeks().Halves().Add();
    QList<int> full;
    // Each day has two games: the full game, which has no score, and a "(1H)" game of the same
    // teams that carries the half's result. The scores differ by day, 10 - 0, 11 - 1 and 12 - 2,
    // so a copy to the wrong date would show.
    for (int day = 0; day < 3; ++day) {
        const QDate date = kToday.addDays(day);
        const QString away = QStringLiteral("Away %1").arg(day), home = QStringLiteral("Home %1").arg(day);
        full << book().Game().Season(season).Week(1).Teams(away, home).On(date).Add();
        book().Game().Season(season).Week(1).Teams(QStringLiteral("(1H) ") + away, QStringLiteral("(1H) ") + home)
            .On(date).Score(10 + day, day).Add();
    }
    auto window = openScreen();
    choose(*window, season);
    ASSERT_TRUE(window->bWeeks);
    choosePeriod(*window, 1);
    // Six games are stored but the first-half board lists three, one for each pair.
    ASSERT_EQ(window->oSchedules().Count(), 3);
    // The window is never shown, so isVisible would be false for any button. isVisibleTo asks
    // whether the button would show if the window did.
    ASSERT_TRUE(window->PushToFull().isVisibleTo(window.get()));

    window->PushToFull().click();
    EXPECT_TRUE(messages.isEmpty());
    for (int day = 0; day < 3; ++day) {
        EXPECT_EQ(stored(QStringLiteral("SELECT AwayScore FROM PeriodScore WHERE ScheduleID = ? AND Period = 1"), {full.at(day)}).toInt(),
                  10 + day)
            << day;
    }
    // The period list and the screen's own number are both checked, because the push has to leave
    // the clerk on the first half in both.
    EXPECT_EQ(window->PeriodBox().currentText(), QStringLiteral("1st Half"));
    EXPECT_EQ(window->iPeriod, 1);
    EXPECT_EQ(window->LinesRow(1)->AwayScore(), QStringLiteral("10"));
}

// The first-half game's score, pushed and saved as the full game, grades the full-game wagers of
// the date; a full game without its own score stays pending.
TEST_P(ScoresCommandsTest, PushGradesTheFullGameWagers)
{
    ASSERT_NO_FATAL_FAILURE(bookCode(QStringLiteral("KT")));
    const int season = book().Season().Halves().Add();
    const int game = book().Game().Season(season).Teams(QStringLiteral("Alpha"), QStringLiteral("Bravo")).On(kToday).Add();
    // The "(1H)" game holds 6 - 13. Wagers on it are placed as full-game wagers, without a period,
    // so they are graded once its score counts as a final one.
    const int half = book().Game().Season(season).Teams(QStringLiteral("(1H) Alpha"), QStringLiteral("(1H) Bravo"))
                         .On(kToday).Score(6, 13).Add();
    const int covers = book().Wager().Pick(half).Spread(Side::Away, QStringLiteral("+7.5")).Add();
    const int shortOf = book().Wager().Pick(half).Spread(Side::Away, QStringLiteral("+3.5")).Add();
    // This wager is on the real game, whose final score stays blank. The push fills in that game's
    // period 1 and must not be taken for its result.
    const int unscored = book().Wager().Pick(game).Spread(Side::Away, QStringLiteral("+3.5")).Add();
    auto window = openScreen();
    choose(*window, season);
    choosePeriod(*window, 1);
    // The "(1H)" game already has its score in the table, yet its wager is pending: a stored score
    // does not grade anything until a save or a push runs.
    ASSERT_EQ(resultOf(covers), kPendingResult);

    window->cmdPushToFull_Click();
    EXPECT_TRUE(messages.isEmpty());
    // 6 + 7.5 is 13.5 against 13 and wins; 6 + 3.5 is 9.5 against 13 and loses.
    EXPECT_EQ(resultOf(covers), kWonResult);
    EXPECT_EQ(resultOf(shortOf), kLostResult);
    EXPECT_EQ(resultOf(unscored), kPendingResult);
    EXPECT_EQ(stored(QStringLiteral("SELECT HomeScore FROM PeriodScore WHERE ScheduleID = ? AND Period = 1"), {game}).toInt(), 13);
    EXPECT_EQ(window->iPeriod, 1) << "back on the first half";
}

// The push stands on the first halves as the board showed them, not on the board its own save
// reads again: a first half another computer saved since is refused, naming the game and the
// stored and read scores, and nothing is copied or graded.
TEST_P(ScoresCommandsTest, PushRefusesAFirstHalfSavedElsewhereSinceTheBoardReadIt)
{
    ASSERT_NO_FATAL_FAILURE(bookCode(QStringLiteral("KT")));
    const int season = book().Season().Halves().Add();
    const int game = book().Game().Season(season).Teams(QStringLiteral("Alpha"), QStringLiteral("Bravo")).On(kToday).Add();
    book().Game().Season(season).Teams(QStringLiteral("(1H) Alpha"), QStringLiteral("(1H) Bravo")).On(kToday).Score(7, 10).Add();
    const int firstHalf = book().Wager().Period(1).Pick(game).Spread(Side::Away, QStringLiteral("+3.5")).Add();
    // This board is read before the other computer saves, so it holds a blank first half. The push
    // must be judged by that blank even if its own save refreshes the board along the way.
    auto window = openScreen();
    choose(*window, season);
    choosePeriod(*window, 1);

    Platform::Connection otherComputer = otherConnection();
    auto elsewhere = openScreen([&otherComputer](ScoresContext &context) { context.connection = otherComputer; });
    choose(*elsewhere, season);
    choosePeriod(*elsewhere, 1);
    // The other clerk enters a half that differs from the "(1H)" game's 7 - 10, and 3 + 3.5
    // against 6 wins the wager.
    typeScores(*elsewhere, 1, QStringLiteral("3"), QStringLiteral("6"));
    ASSERT_TRUE(elsewhere->SaveScores());
    ASSERT_EQ(resultOf(firstHalf), kWonResult);

    window->PushToFull().click();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0].caption, QStringLiteral("Scores Changed on Another Computer"));
    EXPECT_TRUE(messages[0].text.contains(QStringLiteral("Alpha @ Bravo, 12/14/2026\r\n"
                                                         "   * 1st half away score is now 3 (this screen read blank)\r\n"
                                                         "   * 1st half home score is now 6 (this screen read blank)\r\n")))
        << messages[0].text.toStdString();
    // The stored 3 - 6 is the real proof that nothing was copied. The wager's result could not
    // show it, since 7 + 3.5 against 10 would also be a win.
    EXPECT_EQ(stored(QStringLiteral("SELECT AwayScore || '-' || HomeScore FROM PeriodScore WHERE ScheduleID = ? AND Period = 1"),
                     {game})
                  .toString(),
              QStringLiteral("3-6"));
    EXPECT_EQ(resultOf(firstHalf), kWonResult);
}

// The push grades the first-half wagers of the games it copies: one pending is graded, and one
// paid on a first half the push corrects is regraded, its payment moved and named.
TEST_P(ScoresCommandsTest, PushGradesTheFirstHalfWagersOfTheGamesItCopies)
{
    ASSERT_NO_FATAL_FAILURE(bookCode(QStringLiteral("KT")));
    const int season = book().Season().Halves().Add();
    // It adds the "(1H)" game with its score and the full game without one, and returns the full
    // game's ID, because the wagers and the period score belong to that game.
    const auto pair = [&](const QString &away, const QString &home, int awayScore, int homeScore) {
        book().Game().Season(season).Teams(QStringLiteral("(1H) ") + away, QStringLiteral("(1H) ") + home).On(kToday)
            .Score(awayScore, homeScore).Add();
        return book().Game().Season(season).Teams(away, home).On(kToday).Add();
    };
    const int fresh = pair(QStringLiteral("Alpha"), QStringLiteral("Bravo"), 6, 13);
    const int corrected = pair(QStringLiteral("Charlie"), QStringLiteral("Delta"), 6, 20);
    // This game's first half is already stored as 6 - 13, while its "(1H)" game now says 6 - 20.
    // The push therefore corrects a score instead of filling in a blank.
    book().PeriodScore().Game(corrected).Period(1).Score(6, 13).Add();
    const int pending = book().Wager().Period(1).Pick(fresh).Spread(Side::Away, QStringLiteral("+7.5"), QStringLiteral("-110")).Add();
    // The wager was won on the old half, 13.5 against 13, and has been paid; 90.91 is what 100
    // wins at -110. On the corrected half 13.5 against 20 loses, so the payment can no longer
    // stand as it was.
    const int paid = book().Wager().Period(1).Pick(corrected).Spread(Side::Away, QStringLiteral("+7.5"), QStringLiteral("-110"))
                         .Won(QStringLiteral("90.91")).Paid(QStringLiteral("90.91")).Add();
    auto window = openScreen();
    choose(*window, season);
    choosePeriod(*window, 1);

    window->PushToFull().click();
    EXPECT_EQ(resultOf(pending), kWonResult);
    EXPECT_EQ(resultOf(paid), kLostResult);
    // Both wagers were graded, yet there is one message. A result that changes after money was
    // paid is reported to the clerk, while the wager graded for the first time passes without a
    // word.
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0].caption, QStringLiteral("Problem Grading Wagers"));
    EXPECT_TRUE(messages[0].text.contains(QStringLiteral("Wager ID %1: now Player Lost, was Player Won; the 90.91 paid to the player").arg(paid)))
        << messages[0].text.toStdString();
    EXPECT_EQ(window->iPeriod, 1) << "back on the first half";
}

// A result is one fact on the board too: a score corrected on a screen read before another
// computer corrected the other score of the same game is refused, naming the score that moved.
TEST_P(ScoresCommandsTest, APartOfAResultCorrectedElsewhereRefusesTheOtherPart)
{
    const int season = book().Season().Add();
    const int game = book().Game().Season(season).Teams(QStringLiteral("Alpha"), QStringLiteral("Bravo")).On(kToday).Add();
    auto window = openScreen();
    choose(*window, season);
    typeScores(*window, 1, QStringLiteral("21"), QStringLiteral("14"));
    ASSERT_TRUE(window->SaveScores());
    Platform::Connection otherComputer = otherConnection();
    // This screen is opened after the first save, so it reads 21 - 14. The correction made next is
    // what makes it stale.
    auto stale = openScreen([&otherComputer](ScoresContext &context) { context.connection = otherComputer; });
    choose(*stale, season);

    // Just the home score is changed here, and below just the away score. The two clerks touch
    // different fields, so a check of the typed field alone would let the second save through.
    window->LinesRow(1)->Cell(QStringLiteral("HomeScore"))->setText(QStringLiteral("17"));
    window->ValidateAllControls();
    ASSERT_TRUE(window->SaveScores());
    stale->LinesRow(1)->Cell(QStringLiteral("AwayScore"))->setText(QStringLiteral("24"));
    stale->ValidateAllControls();
    EXPECT_FALSE(stale->SaveScores());
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0].caption, QStringLiteral("Scores Changed on Another Computer"));
    EXPECT_TRUE(messages[0].text.contains(QStringLiteral("Alpha @ Bravo, 12/14/2026\r\n"
                                                         "   * Full game home score is now 17 (this screen read 14)\r\n")))
        << messages[0].text.toStdString();
    // Had the second save been let in, the table would hold 24 - 17, a result that neither clerk
    // entered or saw.
    EXPECT_EQ(stored(QStringLiteral("SELECT AwayScore || '-' || HomeScore FROM Schedule WHERE ScheduleID = ?"), {game}).toString(),
              QStringLiteral("21-17"));
}

// Two clerks at the same instant: the other computer is storing a corrected result, not yet
// committed, when this clerk saves another part of it from the board read before, or pushes the
// first halves over it. The save or push waits for it and is refused, naming the game and what
// moved; the other clerk's result stands.
TEST_P(ScoresCommandsTest, AResultSavedWhileAnotherComputerStoresItIsRefused)
{
    // A case gives the period to show, the update the other computer holds open, the clerk's
    // action, the line that names what moved, and the query for the result that must stand.
    const struct
    {
        const char *name;
        int period;
        const char *held;
        std::function<bool(frmScores &)> act;
        const char *moved;
        const char *stored;
    } cases[] = {
        {"a score", 0, "UPDATE Schedule SET HomeScore = 31 WHERE ScheduleID = ?",
         [](frmScores &window) {
             // The clerk changes just the away score, while the other computer is changing the
             // home score of the same game.
             window.LinesRow(1)->Cell(QStringLiteral("AwayScore"))->setText(QStringLiteral("21"));
             window.ValidateAllControls();
             return window.SaveScores();
         },
         "   * Full game home score is now 31 (this screen read 7)\r\n",
         "SELECT AwayScore || '-' || HomeScore FROM Schedule WHERE ScheduleID = ?"},
        {"the push of the first halves", 1,
         "UPDATE PeriodScore SET AwayScore = 7, HomeScore = 13 WHERE ScheduleID = ? AND Period = 1",
         [](frmScores &window) {
             // No book code is set in this test, so it does not count on the button being on view;
             // click() needs a button that is enabled, not one that is visible.
             window.PushToFull().click();
             // A push reports no result, so this value is fixed and the check on it says nothing
             // for this case. The message and the stored score below decide it.
             return false;
         },
         "   * 1st half away score is now 7 (this screen read 10)\r\n   * 1st half home score is now 13 (this screen read 3)",
         "SELECT AwayScore || '-' || HomeScore FROM PeriodScore WHERE ScheduleID = ? AND Period = 1"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        messages.clear();
        // Every case gets a season and a game of its own, so the second case does not see the rows
        // of the first.
        const int season = c.period == 0 ? book().Season().Add() : book().Season().Halves().Add();
        const int game = book().Game().Season(season).Teams(QStringLiteral("Alpha"), QStringLiteral("Bravo")).On(kToday)
                             .Score(10, 7).Add();
        if (c.period != 0) {
            // The stored half is 10 - 3 and the "(1H)" game says 14 - 10, so the push has
            // something to overwrite. The result held by the other computer, 7 - 13, differs from
            // both.
            book().PeriodScore().Game(game).Period(1).Score(10, 3).Add();
            book().Game().Season(season).Teams(QStringLiteral("(1H) Alpha"), QStringLiteral("(1H) Bravo")).On(kToday)
                .Score(14, 10).Add();
        }
        auto window = openScreen();
        choose(*window, season);
        if (c.period != 0)
            choosePeriod(*window, c.period);
        // The other computer starts its write after the board was loaded, so the screen holds the
        // old values when it acts. Starting it sooner would leave no difference to find or would
        // block the loading.
        Testing::HeldElsewhere other(backend(), connectionOpener(), {{QString::fromLatin1(c.held), {game}}});
        other.Saving();
        EXPECT_FALSE(c.act(*window));
        other.Done();
        ASSERT_FALSE(messages.isEmpty());
        EXPECT_EQ(messages.last().caption, QStringLiteral("Scores Changed on Another Computer"));
        EXPECT_TRUE(messages.last().text.contains(QStringLiteral("Alpha @ Bravo, 12/14/2026\r\n") + QString::fromLatin1(c.moved)))
            << messages.last().text.toStdString();
        // The first case ends at 10 - 31: the other clerk's 31 is in and this clerk's 21 is not.
        // The second ends at 7 - 13 and not at the pushed 14 - 10.
        EXPECT_EQ(stored(QString::fromLatin1(c.stored), {game}).toString(), c.period == 0 ? QStringLiteral("10-31") : QStringLiteral("7-13"));
    }
}

// Another computer stopped mid-write holds the game past the limit: the clerk's save is refused in
// the program's words, and the result stays as stored.
TEST_P(ScoresCommandsTest, ASaveThatWaitsPastTheLimitIsRefusedInTheProgramsWords)
{
    const int season = book().Season().Add();
    const int game = book().Game().Season(season).Teams(QStringLiteral("Alpha"), QStringLiteral("Bravo")).On(kToday)
                         .Score(10, 7).Add();
    // The limit is shortened before the connection is opened, and the screen is given that
    // connection instead of the fixture's own.
    const Testing::LockWaitSetting limit(QStringLiteral("0.3"));
    const Platform::Connection mine = otherConnection();
    auto window = openScreen([&mine](ScoresContext &context) { context.connection = mine; });
    choose(*window, season);
    typeScores(*window, 1, QStringLiteral("21"), QStringLiteral("14"));
    {
        // The update sets GameTime to itself, so it holds the game without changing it. It is kept
        // until Done() is called, after the clerk's save has returned, so the wait cannot end in
        // any way but by running past the limit.
        Testing::HeldElsewhere other(backend(), connectionOpener(),
                                     {{QStringLiteral("UPDATE Schedule SET GameTime = GameTime WHERE ScheduleID = ?"), {game}}},
                                     Testing::HeldElsewhere::Until::Done);
        other.Saving();
        EXPECT_FALSE(window->SaveScores());
        other.Done();
    }
    // This is not a conflict between two results, so the list of moved scores does not appear. The
    // refusal comes up as a box instead, with the text the program keeps for a row held elsewhere.
    EXPECT_TRUE(messages.isEmpty());
    ASSERT_EQ(prompts.prompts().size(), 1);
    EXPECT_TRUE(prompts.last().text.contains(Platform::kHeldElsewhereText)) << prompts.last().text.toStdString();
    EXPECT_EQ(stored(QStringLiteral("SELECT AwayScore || '-' || HomeScore FROM Schedule WHERE ScheduleID = ?"), {game}).toString(),
              QStringLiteral("10-7"));
}

TEST_P(ScoresCommandsTest, PushStopsWhenTheFirstHalfIsRefused)
{
    ASSERT_NO_FATAL_FAILURE(bookCode(QStringLiteral("KT")));
    const int season = book().Season().Halves().Add();
    const int game = book().Game().Season(season).Teams(QStringLiteral("Alpha"), QStringLiteral("Bravo")).On(kToday).Add();
    book().Game().Season(season).Teams(QStringLiteral("(1H) Alpha"), QStringLiteral("(1H) Bravo")).On(kToday).Score(6, 3).Add();
    auto window = openScreen();
    choose(*window, season);
    choosePeriod(*window, 1);
    // The first half on the board is incomplete. The push has to save the board before it copies,
    // and this entry makes that save fail.
    typeScores(*window, 1, QStringLiteral("5"), QString());
    window->cmdPushToFull_Click();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages.last().caption, QStringLiteral("Problem Saving Scores"));
    // No row at all: neither the 5 from the board nor the 6 - 3 of the "(1H)" game was written, so
    // the push ended at the refused save.
    EXPECT_EQ(stored(QStringLiteral("SELECT COUNT(*) FROM PeriodScore WHERE ScheduleID = ?"), {game}).toInt(), 0);
    EXPECT_EQ(window->iPeriod, 1);
}

TEST_P(ScoresCommandsTest, FindTeamGoesToThePageAndRowOfTheChosenGame)
{
    const int season = book().Season().Add();
    QList<int> ids;
    QList<int> homes;
    // Forty games make two pages, 35 on the first and 5 on the second. The numbers are padded to
    // two digits so that sorting by name gives the same order as counting.
    for (int n = 1; n <= 40; ++n) {
        const int away = book().Team().Name(QStringLiteral("Away %1").arg(n, 2, 10, QLatin1Char('0'))).Add();
        homes << book().Team().Name(QStringLiteral("Home %1").arg(n, 2, 10, QLatin1Char('0'))).Add();
        ids << book().Game().Season(season).Teams(away, homes.last()).On(kToday).Add();
    }
    int dialogs = 0;
    auto window = openScreen([&](ScoresContext &context) {
        // The hook stands in for running the dialog. It reports Accepted in every case, also in
        // the one that plays a cancel, so there the screen has to go by the team and keys the
        // dialog holds.
        context.runDialog = [&](QDialog &dialog) {
            ++dialogs;
            auto *search = qobject_cast<WagerCommands::frmTeamSearch *>(&dialog);
            EXPECT_NE(search, nullptr);
            if (search && searchAnswer)
                searchAnswer(*search);
            return int(QDialog::Accepted);
        };
    });
    const auto pick = [this](const QString &team, qint32 teamID, qint32 scheduleID) {
        // The inner function copies its values because it runs later, inside LocateTeam, when the
        // arguments of pick are gone.
        searchAnswer = [=](WagerCommands::frmTeamSearch &search) {
            EXPECT_EQ(search.TeamArray->RowCount(), 80) << "both sides of every game";
            search.Team = team;
            search.TeamID = teamID;
            search.ScheduleID = scheduleID;
        };
    };
    window->LocateTeam(); // disabled before a season
    EXPECT_EQ(dialogs, 0);
    choose(*window, season);

    // Position 35: the last row of page 1, its home cell.
    pick(QStringLiteral("Home 35"), homes.at(34), ids.at(34));
    // In row 35 there are 34 rows above the one found, so the bar should stand at 34 * 810 =
    // 27540, or at its maximum if that is less.
    window->LocateTeam();
    EXPECT_EQ(window->PageCaption(0), QStringLiteral("Page 1 of 2"));
    EXPECT_EQ(window->LinesRow(35)->HomeBackColor(), 0xC0E0FF);
    // The game has two cells that could be marked. The home team was searched for, so the away
    // cell must keep its ordinary colour.
    EXPECT_NE(window->LinesRow(35)->AwayBackColor(), 0xC0E0FF);
    // The bar brings the row to the top, as far as it goes.
    if (window->ScrollBar().Visible())
        EXPECT_EQ(window->ScrollBar().Value(), std::min(34 * 810, window->ScrollBar().Max()));

    // Position 36: row 1 of page 2, its away cell.
    const qint32 away36 = qint32(window->oSchedules().Item(36)->Number(QStringLiteral("AwayTeamID")));
    pick(QStringLiteral("Away 36"), away36, ids.at(35));
    window->LocateTeam();
    EXPECT_EQ(window->PageCaption(0), QStringLiteral("Page 2 of 2"));
    EXPECT_EQ(window->LinesRow(1)->ScheduleID(), ids.at(35));
    EXPECT_EQ(window->LinesRow(1)->AwayBackColor(), 0xC0E0FF);

    // Back to page 1 through the previous-page link.
    pick(QStringLiteral("Home 01"), homes.at(0), ids.at(0));
    window->LocateTeam();
    EXPECT_EQ(window->PageCaption(0), QStringLiteral("Page 1 of 2"));
    EXPECT_EQ(window->LinesRow(1)->ScheduleID(), ids.at(0));
    EXPECT_TRUE(prompts.empty());

    // A typed name that is not the chosen row's: the dialog gives -99 for both keys.
    pick(QStringLiteral("Hom"), -99, -99);
    window->LocateTeam();
    ASSERT_EQ(prompts.prompts().size(), 1);
    EXPECT_EQ(prompts.last().text, QStringLiteral("Could not find team: Hom"));
    EXPECT_EQ(prompts.last().title, QStringLiteral("Team Not Found"));

    // Cancelled: nothing said.
    prompts.clear();
    pick(QString(), -99, -99);
    window->LocateTeam();
    EXPECT_TRUE(prompts.empty());
}

class ScoresPrintTest : public ScoresCommandsTest
{
protected:
    // The printer hook counts how often it is asked and then returns either nothing, as for a
    // cancelled dialog, or the recording surface. The surface is passed as a plain pointer to this
    // fixture's member, so the fixture keeps owning it and the recorded pages can be read after
    // the job.
    std::unique_ptr<frmScores> openPrinting(bool cancel = false)
    {
        return openScreen([this, cancel](ScoresContext &context) {
            context.choosePrinter = [this, cancel]() -> std::optional<ScoresContext::Printer> {
                ++dialogs;
                if (cancel)
                    return std::nullopt;
                ScoresContext::Printer printer;
                printer.surface = &surface;
                printer.deviceName = QStringLiteral("Test Printer");
                return printer;
            };
        });
    }
    // Pages count from 1, and the lines come back in printing order. The columns of a line are
    // joined without a gap, which is why the expected texts look run together, as in "02:00
    // PMShort Game Hosts4".
    QStringList allLines() const
    {
        QStringList lines;
        for (int page = 1; page <= surface.Page(); ++page)
            lines += surface.Lines(page);
        return lines;
    }

    Printing::RecordingSurface surface;
    int dialogs = 0;
};

TEST_P(ScoresPrintTest, GamesPrintFourLinesEachWithTheLegendOnEveryPage)
{
    const int season = book().Season().Halves().Add();
    book().Game().Season(season).Teams(QStringLiteral("Postponed Visitors"), QStringLiteral("Postponed Hosts")).On(kToday).At(QStringLiteral("01:00 PM")).Postponed().Add();
    book().Game().Season(season).Teams(QStringLiteral("Short Game Visitors"), QStringLiteral("Short Game Hosts")).On(kToday).At(QStringLiteral("02:00 PM")).Score(5, 4).NotRegular().Add();
    // These ten games are there to fill more than one page. Their names are longer than the column
    // and their away scores differ, so that a row can be told by its score after the name is cut.
    for (int n = 1; n <= 10; ++n)
        book().Game().Season(season).Teams(QStringLiteral("A Very Long Visiting Team Name %1").arg(n), QStringLiteral("Host %1").arg(n)).On(kToday).At(QStringLiteral("07:30 PM ET")).Score(n, 0).Add();
    auto window = openPrinting();
    choose(*window, season);
    // The height must be set before printing starts; it forces the page breaks that the checks on
    // every page depend on.
    surface.SetPrintableHeight(6000); // a few games a page

    window->ToolButton(QStringLiteral("Print"))->click();
    ASSERT_EQ(prompts.prompts().size(), 1);
    EXPECT_EQ(prompts.last().title, QStringLiteral("Printing Completed"));
    EXPECT_EQ(prompts.last().text, QStringLiteral("Output has been sent to Test Printer"));
    ASSERT_GT(surface.Page(), 1);
    // The legend, the season line and the column titles must be repeated on each page, not just
    // printed at the start.
    for (int page = 1; page <= surface.Page(); ++page) {
        const QStringList lines = surface.Lines(page);
        EXPECT_TRUE(lines.contains(QStringLiteral("NRG = Not a regulation game"))) << page;
        EXPECT_TRUE(lines.contains(QStringLiteral("Season:    ") + box(*window, "cboData_0")->currentText())) << page;
        EXPECT_TRUE(lines.contains(QStringLiteral("Game DateTeamsScore"))) << page;
    }
    const QStringList lines = allLines();
    EXPECT_EQ(lines.first(), QStringLiteral("Scores"));
    EXPECT_TRUE(lines.contains(QStringLiteral("Game Date: December 14, 2026")));
    // The word stands where the away score would be, so a postponed game prints no number in
    // either of its rows.
    EXPECT_TRUE(lines.contains(QStringLiteral("MondayPostponed VisitorsPostponed")));
    EXPECT_TRUE(lines.contains(QStringLiteral("01:00 PMPostponed Hosts"))) << "no home score";
    EXPECT_TRUE(lines.contains(QStringLiteral("MondayShort Game Visitors5 (NRG)")));
    EXPECT_TRUE(lines.contains(QStringLiteral("02:00 PMShort Game Hosts4")));
    EXPECT_TRUE(lines.contains(QStringLiteral("12/14/2026@")));
    // Cut to 25 characters; the Eastern time in the computer's zone.
    EXPECT_TRUE(lines.contains(QStringLiteral("MondayA Very Long Visiting Team1")));
    // This is "Host 1" with its score of 0, not "Host 10", whose line would end in 100. The time
    // was 7:30 PM Eastern and is printed three hours earlier.
    EXPECT_TRUE(lines.contains(QStringLiteral("4:30 PMHost 10")));
    EXPECT_EQ(window->StatusBar().Text(QStringLiteral("Prompt")), QStringLiteral("Update scores."));

    // A period adds its line under the date.
    prompts.clear();
    // A new surface drops the pages recorded so far and the small page height, so the lines
    // checked next come from the second job alone.
    surface = Printing::RecordingSurface();
    choosePeriod(*window, 1);
    window->PrintScores();
    EXPECT_TRUE(allLines().contains(QStringLiteral("Period:    1st Half")));
}

TEST_P(ScoresPrintTest, PropositionsPrintTheirWinnerOrThatTheEventWasPostponed)
{
    const int season = book().Season().Futures().Add();
    const int eagles = book().Game().Season(season).On(kToday).Proposition(book().Team().Name(QStringLiteral("Eagles")).Add(), QStringLiteral("5/1")).Add();
    book().Game().Season(season).On(kToday).Proposition(book().Team().Name(QStringLiteral("Falcons")).Add(), QStringLiteral("3/1")).Add();
    // The winner is set in the table before the screen is opened, so the board reads it when the
    // season is chosen.
    Platform::Command(db()).Execute(QStringLiteral("UPDATE Schedule SET PropWinner = 1 WHERE ScheduleID = ?"), QVariantList{eagles});
    auto window = openPrinting();
    choose(*window, season);
    window->PrintScores();
    QStringList lines = allLines();
    EXPECT_EQ(lines.first(), QStringLiteral("Proposition Results"));
    EXPECT_TRUE(lines.contains(QStringLiteral("Event Date: December 14, 2026")));
    EXPECT_TRUE(lines.contains(QStringLiteral("Event DateProposition")));
    EXPECT_TRUE(lines.contains(QStringLiteral("12/14/2026Eagles ** Winner **")));
    // The match is on the whole line, so this also shows that the event that did not win has no
    // mark after its name.
    EXPECT_TRUE(lines.contains(QStringLiteral("12/14/2026Falcons")));
    // Joined lines do not tell how a text was drawn, so the single recorded item is looked up to
    // check that the winner is printed in bold.
    const auto winner = std::find_if(surface.Items().begin(), surface.Items().end(),
                                     [](const auto &item) { return item.text.contains(QLatin1String("Winner")); });
    ASSERT_NE(winner, surface.Items().end());
    EXPECT_TRUE(winner->bold);

    // Postponed: in the sub-header, and no winner.
    Platform::Command(db()).Execute(QStringLiteral("UPDATE Schedule SET Postponed = 1 WHERE SeasonID = ?"), QVariantList{season});
    window->UndoChanges();
    // The rows were changed in the table behind the open screen, so the games are read again for
    // that date. Printing works from the loaded games and would otherwise still show the winner.
    window->oSchedules().GetScheduleForDate(season, QStringLiteral("12/14/2026"), false, 0, false, false);
    surface = Printing::RecordingSurface();
    window->PrintScores();
    lines = allLines();
    EXPECT_TRUE(lines.contains(QStringLiteral("Event Date: December 14, 2026 ** Event Postponed **")));
    // PropWinner is still 1 for this event. Being postponed outranks it, and the name is printed
    // without the winner mark.
    EXPECT_TRUE(lines.contains(QStringLiteral("12/14/2026Eagles")));
}

TEST_P(ScoresPrintTest, NothingLoadedOrACancelledDialogPrintsNothing)
{
    const int season = book().Season().Add();
    book().Game().Season(season).On(kToday).Add();
    auto cancelled = openPrinting(true);
    // Nothing has been chosen yet. The screen must say so before it asks for a printer, which is
    // why the count of dialogs is still 0 below.
    cancelled->PrintScores();
    ASSERT_EQ(prompts.prompts().size(), 1);
    EXPECT_EQ(prompts.last().text, QStringLiteral("A season and game date must be selected."));
    EXPECT_EQ(prompts.last().title, QStringLiteral("Nothing To Print"));
    EXPECT_EQ(dialogs, 0);

    prompts.clear();
    choose(*cancelled, season);
    cancelled->PrintScores();
    // With a date loaded the dialog is asked for once, and cancelling it ends the command quietly:
    // no message, nothing drawn, and the status line as it was.
    EXPECT_EQ(dialogs, 1);
    EXPECT_TRUE(prompts.empty());
    EXPECT_TRUE(surface.Items().isEmpty());
    EXPECT_EQ(cancelled->StatusBar().Text(QStringLiteral("Prompt")), QStringLiteral("Update scores."));

    // A printer that fails: the error's box, and the status back to the board's.
    auto failing = openPrinting();
    choose(*failing, season);
    // The failure is tied to starting a new page, so the page is made only 200 high to be sure
    // that the single game needs one.
    surface.FailOn(QStringLiteral("NewPage"), QStringLiteral("out of paper"));
    surface.SetPrintableHeight(200);
    failing->PrintScores();
    ASSERT_FALSE(prompts.empty());
    EXPECT_TRUE(prompts.last().text.startsWith(QStringLiteral("An error occurred printing.\r\n"))) << prompts.last().text.toStdString();
    EXPECT_EQ(failing->StatusBar().Text(QStringLiteral("Prompt")), QStringLiteral("Update scores."));
}

TEST_P(ScoresPrintTest, APrintedPdfReadsBack)
{
    const int season = book().Season().Add();
    book().Game().Season(season).Teams(QStringLiteral("Portland"), QStringLiteral("Seattle")).On(kToday).Score(27, 24).NotRegular().Add();
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("scores.pdf"));
    auto window = openScreen([&file](ScoresContext &context) {
        context.choosePrinter = [&file]() -> std::optional<ScoresContext::Printer> {
            // The surface is declared after the printer because members are destroyed in reverse
            // order: the surface that draws has to go before the printer it draws on.
            struct Job
            {
                QPrinter printer{QPrinter::HighResolution};
                std::unique_ptr<Printing::PainterSurface> surface;
            };
            auto job = std::make_shared<Job>();
            job->printer.setOutputFormat(QPrinter::PdfFormat);
            // The format and file name are set before the surface is made, since a printer's
            // output cannot be changed once painting on it has begun.
            job->printer.setOutputFileName(file);
            job->surface = std::make_unique<Printing::PainterSurface>(job->printer);
            // The job travels with the printer it returns, so printer and surface live as long as
            // the screen holds that value. A PDF is complete on disk only after the painting on it
            // has ended, and the file is read right after PrintScores.
            return ScoresContext::Printer{job->surface.get(), file, job};
        };
    });
    choose(*window, season);
    window->PrintScores();
    ASSERT_EQ(prompts.last().title, QStringLiteral("Printing Completed"));
    QProcess text;
    // The test needs the pdftotext program on the machine. With "-" as its target it writes to
    // standard output, and -layout keeps the columns of a row side by side.
    text.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), file, QStringLiteral("-")});
    // This is also false if the program could not be started, so a machine without it fails here
    // and not with an empty page below.
    ASSERT_TRUE(text.waitForFinished(30000));
    const QString page = QString::fromUtf8(text.readAllStandardOutput());
    // The texts are looked for one by one, as the spacing between columns in the extracted page is
    // not fixed.
    for (const char *expected : {"Scores", "NRG = Not a regulation game", "Portland", "27 (NRG)", "Seattle", "Monday"})
        EXPECT_TRUE(page.contains(QLatin1String(expected))) << expected << "\n" << page.toStdString();
}

// A TEST_P suite runs nothing until it is instantiated. The print tests derive from the other
// fixture and share its helpers, but they form a suite of their own and need their own line.
CORBALT_INSTANTIATE_BACKENDS(ScoresCommandsTest);
CORBALT_INSTANTIATE_BACKENDS(ScoresPrintTest);
