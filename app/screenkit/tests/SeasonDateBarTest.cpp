/*
 * Checks a bar of season, period and date lists with a calendar: restoring saved choices, loading
 * the periods and choosing a clicked day. Each test builds fresh Bar objects, whose list entries
 * carry their keys as item data. The bar leaves some of the work to its caller, and the tests pass
 * that in as lambdas: one fills the period list, another turns the clicked day into a position in
 * the date list. Where a date may change, a spy counts the DateChosen signals.
 */
#include "app/screenkit/SeasonDateBar.h"

#include "common/CorbaltError.h"
#include "testing/PromptRecorder.h"

#include <gtest/gtest.h>

#include <QCalendarWidget>
#include <QComboBox>
#include <QDate>
#include <QLabel>
#include <QSignalSpy>

using Corbalt::ScreenKit::SeasonDateBar;

namespace {

// A bar with two seasons, three periods and a list of two dates.
struct Bar
{
    QWidget screen;
    // The screen is the bar's parent and deletes it, so Bar needs no destructor.
    SeasonDateBar *bar = new SeasonDateBar(&screen);

    Bar()
    {
        // The number is the season's key and not its position: Restore is given 12 and has to find
        // entry 1.
        bar->Seasons()->addItem(QStringLiteral("2008 NFL"), 11);
        bar->Seasons()->addItem(QStringLiteral("2008 MLB"), 12);
        for (int period : {0, 1, 2})
            bar->Periods()->addItem(QString::number(period), period);
        // The entry carries a real date, while Restore is given text such as 09/14/2008, so the
        // match cannot be made on the words shown in the list.
        bar->Dates()->addItem(QStringLiteral("September 07, 2008"), QDate(2008, 9, 7));
        bar->Dates()->addItem(QStringLiteral("September 14, 2008"), QDate(2008, 9, 14));
    }
};

} // namespace

TEST(SeasonDateBar, RestoreChoosesWhatIsStillListedAndLeavesTheRest)
{
    struct Case
    {
        qint32 season;
        qint16 period;
        QString dateOrWeek;
        int seasonIndex, periodIndex, dateIndex;
    };
    const Case cases[] = {
        {12, 2, QStringLiteral("09/14/2008"), 1, 2, 1},
        {99, 7, QStringLiteral("10/01/2008"), 0, 0, 0}, // none listed: each list keeps its choice
        {11, 1, QString(), 0, 1, 0},                     // no date: the date list is left alone
    };
    for (const Case &c : cases) {
        Bar b;
        // Puts each list on its first entry, so that 0 afterwards means untouched. This comes
        // before the spy is made, so these moves are not counted.
        for (QComboBox *list : {b.bar->Seasons(), b.bar->Periods(), b.bar->Dates()})
            list->setCurrentIndex(0);
        QSignalSpy dates(b.bar, &SeasonDateBar::DateChosen);
        b.bar->Restore(c.season, c.period, c.dateOrWeek);
        EXPECT_EQ(b.bar->Seasons()->currentIndex(), c.seasonIndex) << c.season;
        EXPECT_EQ(b.bar->Periods()->currentIndex(), c.periodIndex) << c.period;
        EXPECT_EQ(b.bar->Dates()->currentIndex(), c.dateIndex) << c.dateOrWeek.toStdString();
        // The signal is expected once when the date moves to another entry, and not at all when
        // the date is missing from the list or none was saved.
        EXPECT_EQ(dates.count(), c.dateIndex == 0 ? 0 : 1);
    }
}

// A season taken by period shows its periods with the first chosen; one that is not leaves the
// list empty and hidden with its caption.
TEST(SeasonDateBar, PeriodsAreShownChosenOnlyForASeasonTakenByPeriod)
{
    for (const bool byPeriod : {true, false}) {
        Bar b;
        // A child counts as visible only while its window is shown, so the isVisible checks below
        // need this.
        b.screen.show();
        const bool said = b.bar->LoadPeriods([&](QComboBox &list) {
            list.clear();
            list.addItem(QStringLiteral("Game"), 0);
            list.addItem(QStringLiteral("1st Half"), 1);
            // The loader leaves nothing chosen, so the first entry must be chosen by LoadPeriods
            // itself. It also fills the list when it answers false, which shows that LoadPeriods
            // empties the list again.
            list.setCurrentIndex(-1);
            return byPeriod;
        });
        EXPECT_EQ(said, byPeriod);
        EXPECT_EQ(b.bar->Periods()->count(), byPeriod ? 2 : 0);
        EXPECT_EQ(b.bar->Periods()->currentIndex(), byPeriod ? 0 : -1);
        EXPECT_EQ(b.bar->Periods()->isVisible(), byPeriod);
        EXPECT_EQ(b.bar->PeriodLabel()->isVisible(), byPeriod);
    }
}

TEST(SeasonDateBar, ADayClickedChoosesItsEntryOrSaysNothingIsScheduled)
{
    Corbalt::Testing::PromptRecorder prompts;
    Bar b;
    QSignalSpy dates(b.bar, &SeasonDateBar::DateChosen);
    b.bar->OpenCalendar(false, false);
    // The screen is not shown in this test, so isVisible would be false either way; isVisibleTo
    // asks whether the calendar would appear with its screen.
    ASSERT_TRUE(b.bar->Calendar()->isVisibleTo(&b.screen));

    // The lookup answers with a position in the date list: 1 is September 14. The choice closes
    // the calendar and gives one signal, without a prompt.
    b.bar->ChooseDay([] { return 1; }, QStringLiteral("9/14/2008"), false);
    EXPECT_FALSE(b.bar->Calendar()->isVisibleTo(&b.screen));
    EXPECT_EQ(b.bar->Dates()->currentIndex(), 1);
    EXPECT_EQ(dates.count(), 1);
    EXPECT_TRUE(prompts.empty());

    // -1 stands for a day without an entry. The text passed in is used as it is in the message.
    b.bar->ChooseDay([] { return -1; }, QStringLiteral("9/15/2008"), false);
    ASSERT_EQ(prompts.prompts().size(), 1);
    EXPECT_EQ(prompts.last().text, QStringLiteral("No games scheduled on 9/15/2008"));
    EXPECT_EQ(prompts.last().title, QStringLiteral("No Games Found"));

    // A lookup that fails reads as no entry; a futures season speaks of events.
    b.bar->ChooseDay([]() -> int { throw Corbalt::CorbaltError(5, QStringLiteral("test"), QStringLiteral("no week")); },
                     QStringLiteral("9/16/2008"), true);
    EXPECT_EQ(prompts.last().text, QStringLiteral("No events scheduled on 9/16/2008"));
    EXPECT_EQ(prompts.last().title, QStringLiteral("No Events Found"));
    // Neither the missing day nor the failed lookup moved the date or gave another signal; both
    // still stand as the first choice left them.
    EXPECT_EQ(b.bar->Dates()->currentIndex(), 1);
    EXPECT_EQ(dates.count(), 1);
}
