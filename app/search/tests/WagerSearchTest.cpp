// The wager search screen on both back-ends: criteria to rows, quick searches, totals, the filter
// row, heading sorts, cell colours and opening a wager on the entry screen.

#include "app/search/frmFindPicks.h"

#include "business/reference/CSeason.h"
#include "business/wagerbook/CWagers.h"
#include "common/Variant.h"
#include "controls/datepicker/DatePicker.h"
#include "controls/lookup/Lookup.h"
#include "platform/grid/DataGrid.h"
#include "platform/recordset/Command.h"
#include "testing/DbFixture.h"
#include "testing/PromptRecorder.h"
#include "testing/SmallBook.h"
#include "testing/TestClock.h"
#include "testing/TestSupport.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QTest>
#include <QTextEdit>

using namespace Corbalt;
using namespace Corbalt::Testing;
using Search::frmFindPicks;

namespace {

// The wager entry screen as a recorder: GetWager loads the wager into its own collection unless
// it was deleted meanwhile.
class EntryRecorder final : public Search::IWagerEntry
{
public:
    // Its collection reads from the same database as the search, so a wager deleted there is
    // missing here as well.
    explicit EntryRecorder(const Platform::Connection &db) { wagers.SetActiveConnection(db); }
    void GetWager(qint32 lWagerID, qint32 iPeriod) override
    {
        // The call is noted before loading, so an attempt to open a deleted wager still shows in
        // the list. Wager and period are written out, as in "GetWager 7 1".
        calls << QStringLiteral("GetWager %1 %2").arg(lWagerID).arg(iPeriod);
        wagers.GetWagers(lWagerID, WagerSearchType::Normal);
    }
    // Hands out the collection itself, so the caller can see whether GetWager found its wager.
    CWagers &oWager() override { return wagers; }
    void NewWager(bool bCopy, const QString &sGameChoice) override
    {
        // The flag is written as 0 or 1 and the game choice in quotes, so an empty choice stays
        // visible.
        calls << QStringLiteral("NewWager %1 \"%2\"").arg(bCopy).arg(sGameChoice);
    }
    QString panWagerID() const override { return QStringLiteral("Wager ID"); }
    void EnableToolbarButton(const QString &key) override { calls << QStringLiteral("Enable ") + key; }
    void ShowEntryScreen() override { calls << QStringLiteral("Show"); }

    CWagers wagers;
    QStringList calls;
};

// Four wagers, one for each result, spread over two players, two seasons, three days and two
// periods, so that nearly every criterion picks out a different set. Their stakes of 110, 50, 20
// and 30 add up to the 210 used in the totals.
class WagerSearchTest : public BackendTest
{
protected:
    void SetUp() override
    {
        BackendTest::SetUp();
        // The base class may have skipped or failed; returning here keeps the rest from working
        // without a database.
        if (IsSkipped() || HasFatalFailure())
            return;
        entry = std::make_unique<EntryRecorder>(db());
        day = book().Day();
        clock = std::make_unique<FixedClock>(QDateTime(day, QTime(8, 0)));
        ann = book().Player().Alias("AnnL").Add();
        obrien = book().Player().Alias("O'Brien").Add();
        // One season lists its games by date and has halves, the other lists them by week. The
        // search screen shows its date box and its period box differently for the two.
        dates = book().Season().Halves().Add();
        weeks = book().Season().Sport(SmallBookKeys::kNBA).ByWeeks().Add();
        parlay = book().CustomBet().Parlay(2).Add();
        const int today = book().Game().Season(dates).On(day).Add();
        const int tomorrow = book().Game().Season(dates).On(day.addDays(1)).Add();
        const int weekTwo = book().Game().Season(weeks).On(day).Week(2).Add();
        for (int game : {today, tomorrow, weekTwo})
            lined(game);
        // The first-half wager below needs a line of its own for period 1, beside the full-game
        // one.
        book().Line().Game(today).Period(1).Spread("-1.5").MoneyLines("+120", "-140").Add();
        // Entry times lie at noon, counted in days from the book's day. The results come newest
        // first: day +1, the two of day 0 with the later added one ahead, then day -1.
        const auto at = [this](int days) { return QDateTime(day.addDays(days), QTime(12, 0)); };
        fullGameWon = book().Wager().Player(ann).Amount("110").Pick(today).Spread(Side::Away).Won("100").TakenAt(at(-1)).Add();
        halfLost = book().Wager().Player(ann).Amount("50").Period(1).Pick(today).Spread(Side::Home).Lost().TakenAt(at(0)).Add();
        weekPending = book().Wager().Player(obrien).Amount("20").Pick(weekTwo).MoneyLine(Side::Home).TakenAt(at(0)).Add();
        // This wager has one pick today and one tomorrow, and so is tied to two game dates.
        cardNoAction = book().Wager().Player(obrien).Bet(parlay).Amount("30").Pick(today).Spread(Side::Home)
                           .Pick(tomorrow).Spread(Side::Away).NoAction().TakenAt(at(1)).Add();
        // The card flag is set directly in the table. It is what makes the wager appear under the
        // parlay card entry and not under the season of its games.
        Platform::Command(db()).Execute(QStringLiteral("UPDATE Wager SET ParlayCard = 1 WHERE WagerID = ?"), QVariantList{cardNoAction});
    }
    void TearDown() override
    {
        // The window was given a bare pointer to the entry recorder, so it has to go first. Both
        // go before the base class takes the fixture down.
        window.reset();
        entry.reset();
        clock.reset();
        BackendTest::TearDown();
    }

    // Gives the game its full-game spread and money lines and returns the same ID, so the call can
    // stand inside a Pick().
    int lined(int game)
    {
        book().Line().Game(game).Spread("-3.5").MoneyLines("+150", "-170").Add();
        return game;
    }
    frmFindPicks &open()
    {
        // The search gets the address of the suppress flag, so the tests can watch what it leaves
        // in it.
        window = std::make_unique<frmFindPicks>(Search::SearchContext{db(), {}, {}, &suppress});
        window->SetWagerEntry(entry.get());
        window->Form_Load();
        window->ShowFromPicks();
        return *window;
    }
    // A user's choice in a list: the entry with that item data (or text), then its click.
    static void choose(QComboBox *combo, const QVariant &data)
    {
        // A string is looked up as the visible text, anything else as item data. An empty string
        // still counts as a string and so finds the blank entry.
        const int index = data.typeId() == QMetaType::QString ? combo->findText(data.toString()) : combo->findData(data);
        ASSERT_GE(index, 0) << combo->objectName().toStdString() << " has no " << data.toString().toStdString();
        combo->setCurrentIndex(index);
        // setCurrentIndex does not emit activated, which Qt sends only for a user's choice, so it
        // is sent by hand.
        emit combo->activated(index);
    }
    QList<int> shownWagers() const
    {
        QList<int> ids;
        const Platform::DataGrid *grid = window->grdSearch();
        // Reads the IDs from top to bottom, so a comparison with the list checks the order as well
        // as the rows.
        for (int row = 0; row < grid->RowCount(); ++row)
            ids << grid->model()->index(row, frmFindPicks::colWagerID).data(Qt::EditRole).toInt();
        return ids;
    }
    // Takes the display text, so money columns come back formatted, as in "$1,234.50";
    // shownWagers() reads the raw value instead.
    QStringList column(int position) const
    {
        QStringList texts;
        const Platform::DataGrid *grid = window->grdSearch();
        for (int row = 0; row < grid->RowCount(); ++row)
            texts << grid->model()->index(row, position).data().toString();
        return texts;
    }
    void typeFilter(int position, const QString &text)
    {
        auto *cell = window->grdSearch()->findChild<QLineEdit *>(QStringLiteral("filter%1").arg(position));
        ASSERT_NE(cell, nullptr);
        // Typing replaces the old filter because the text is selected first. An empty text would
        // send no key at all, so the Delete key removes the selection instead.
        cell->selectAll();
        if (text.isEmpty())
            QTest::keyClick(cell, Qt::Key_Delete);
        else
            QTest::keyClicks(cell, text);
    }
    QString panel(const char *name) const { return window->Panel(QLatin1String(name))->text(); }

    QDate day;
    std::unique_ptr<FixedClock> clock;
    int ann = 0, obrien = 0, dates = 0, weeks = 0, parlay = 0;
    int fullGameWon = 0, halfLost = 0, weekPending = 0, cardNoAction = 0;
    bool suppress = false;
    PromptRecorder prompts;
    std::unique_ptr<EntryRecorder> entry;
    std::unique_ptr<frmFindPicks> window;
};

TEST_P(WagerSearchTest, LoadsItsListsAndOpensEmpty)
{
    frmFindPicks &w = open();
    EXPECT_EQ(w.windowTitle(), "Search For Existing Wagers");
    EXPECT_EQ(w.cboData(0)->itemText(0), "");
    // Any place but the first, which is taken by the blank entry.
    EXPECT_GE(w.cboData(0)->findData(CSeason::kParlayCard), 1) << "the parlay card entry";
    EXPECT_EQ(w.cboWagerResult()->itemText(w.cboWagerResult()->count() - 1), "Won, Lost, or No Action");
    // The combined entry has no result row of its own and is known by -99, a number apart from
    // real result IDs.
    EXPECT_EQ(w.cboWagerResult()->itemData(w.cboWagerResult()->count() - 1).toInt(), -99);
    EXPECT_EQ(w.cboWagerResult()->itemText(1), "Pending");
    EXPECT_EQ(w.cboCustomBet()->itemText(0), "");
    EXPECT_EQ(w.grdSearch()->RowCount(), 0);
    EXPECT_FALSE(w.cmdButton(frmFindPicks::btnEdit)->isEnabled());
    EXPECT_FALSE(w.MenuItem("mnuResult")->isEnabled());
    EXPECT_FALSE(w.Panel("panBalance")->isVisible());
    // -99 means that no period is chosen. It cannot be 0, because 0 is the full game.
    EXPECT_EQ(w.Period(), -99);
    EXPECT_EQ(w.StatusText("Prompt"),
              "Enter your search criteria & click the 'Search' button. To add a new wager, click the 'New' button.");
    EXPECT_FALSE(w.StatusPanelVisible("WagerCount"));
    // Before any search a double click and the Result command do nothing.
    w.grdSearch_DblClick();
    w.mnuResult();
    EXPECT_TRUE(entry->calls.isEmpty());
}

TEST_P(WagerSearchTest, CriteriaSelectTheirWagers)
{
    frmFindPicks &w = open();
    struct Case
    {
        const char *name;
        std::function<void()> criteria;
        QList<int> wagers; // newest first
    };
    const auto season = [&](int id) { choose(w.cboData(0), id); };
    const auto dateText = [&](const QDate &d) { choose(w.cboData(1), d.toString("MMMM dd, yyyy")); };
    // Choosing a season also picks its upcoming date, so a case that wants the whole season has to
    // blank the date again.
    const auto blankDate = [&] { choose(w.cboData(1), QString()); };
    const auto period = [&](int p) { choose(w.cboPeriod(), p); };
    const auto result = [&](const QString &text) { choose(w.cboWagerResult(), text); };
    const auto from = [&](const QDate &d) { w.dtpWagerDate(0)->SetValue(d); };
    const auto to = [&](const QDate &d) { w.dtpWagerDate(1)->SetValue(d); };
    // The parlay card is missing from its games' season, even on tomorrow's date where it has a
    // pick, and is found only through the parlay card entry. The combined result leaves out the
    // pending wager. A last day counts in full: from and to on the same day still find the two
    // wagers entered at noon.
    const Case cases[] = {
        {"nothing chosen: every wager", [] {}, {cardNoAction, weekPending, halfLost, fullGameWon}},
        {"a season, its date blank", [&] { season(dates); blankDate(); }, {halfLost, fullGameWon}},
        {"a season and its game date", [&] { season(dates); dateText(day); }, {halfLost, fullGameWon}},
        {"a season on a date without its wagers", [&] { season(dates); dateText(day.addDays(1)); }, {}},
        {"parlay cards", [&] { season(CSeason::kParlayCard); blankDate(); }, {cardNoAction}},
        {"parlay cards of a game date", [&] { season(CSeason::kParlayCard); dateText(day.addDays(1)); }, {cardNoAction}},
        {"a week name", [&] { season(weeks); choose(w.cboData(1), QStringLiteral("Week 2")); }, {weekPending}},
        {"full game finds the wagers without a period",
         [&] { season(dates); blankDate(); period(0); }, {fullGameWon}},
        {"the first half", [&] { season(dates); blankDate(); period(1); }, {halfLost}},
        {"one result", [&] { result(QStringLiteral("Player Lost")); }, {halfLost}},
        {"won, lost or no action", [&] { result(QStringLiteral("Won, Lost, or No Action")); },
         {cardNoAction, halfLost, fullGameWon}},
        {"entered from a day on", [&] { from(day); }, {cardNoAction, weekPending, halfLost}},
        {"entered up to a day", [&] { to(day.addDays(-1)); }, {fullGameWon}},
        {"entered on one day", [&] { from(day); to(day); }, {weekPending, halfLost}},
        {"a player", [&] { w.luPlayer()->SetValue(obrien); }, {cardNoAction, weekPending}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The window is shared by all cases, so each one starts from empty criteria.
        w.mnuClear();
        c.criteria();
        w.mnuSearch();
        EXPECT_EQ(shownWagers(), c.wagers);
        // The prompt comes exactly when no row was found, so every case checks both sides.
        EXPECT_EQ(prompts.empty(), !c.wagers.isEmpty());
        if (c.wagers.isEmpty())
            EXPECT_EQ(prompts.last().title, "No Wagers Found");
        prompts.clear();
    }
}

TEST_P(WagerSearchTest, ASeasonChoosesItsUpcomingDateOrWeekAndItsPeriods)
{
    frmFindPicks &w = open();
    choose(w.cboData(0), dates);
    EXPECT_EQ(w.cboData(1)->currentText(), day.toString("MMMM dd, yyyy"));
    // The list shows the date with its month name, while the criterion is kept as MM/dd/yyyy.
    EXPECT_EQ(w.DateOrWeek(), day.toString("MM/dd/yyyy"));
    EXPECT_FALSE(w.Weeks());
    EXPECT_FALSE(w.cboPeriod()->isHidden()) << "the season takes halves";
    EXPECT_EQ(w.cboPeriod()->itemText(0), "");
    EXPECT_EQ(w.cboPeriod()->itemText(1), "Full Game");
    EXPECT_EQ(w.cboPeriod()->currentIndex(), 0);
    EXPECT_EQ(w.Period(), -99);
    // Measured while the period box takes up room, to compare once the other season hides it.
    const int narrow = w.cboCustomBet()->width();

    choose(w.cboData(0), weeks);
    EXPECT_TRUE(w.Weeks());
    EXPECT_EQ(w.cboData(1)->currentText(), "Week 2");
    EXPECT_EQ(w.DateOrWeek(), "Week 2") << "a week name stays as listed";
    EXPECT_TRUE(w.cboPeriod()->isHidden());
    // The new widths are in force only after the waiting layout events have run.
    QApplication::processEvents();
    EXPECT_GT(w.cboCustomBet()->width(), narrow) << "the bet type box takes the room back";
    EXPECT_FALSE(suppress) << "the flag is given back as found";

    // Past every game: the season's latest date.
    FixedClock later(QDateTime(day.addDays(30), QTime(8, 0)));
    choose(w.cboData(0), dates);
    // The season's games are on the day itself and the day after, both long past for this clock,
    // so the later one is chosen.
    EXPECT_EQ(w.cboData(1)->currentText(), day.addDays(1).toString("MMMM dd, yyyy"));

    // The blank season empties the date box and the criterion.
    choose(w.cboData(0), 0);
    EXPECT_EQ(w.SeasonID(), 0);
    EXPECT_EQ(w.cboData(1)->count(), 0);
    EXPECT_EQ(w.DateOrWeek(), "");
}

TEST_P(WagerSearchTest, PeriodListKeepsAnOuterSuppressFlag)
{
    // An outer caller may already have set the flag. Filling the lists must leave it set and not
    // simply clear it afterwards.
    suppress = true;
    frmFindPicks &w = open();
    choose(w.cboData(0), dates);
    EXPECT_TRUE(suppress);
    EXPECT_FALSE(w.cboPeriod()->isHidden());
}

TEST_P(WagerSearchTest, AnUnmatchedPlayerKeepsTheGrid)
{
    frmFindPicks &w = open();
    w.mnuSearch();
    ASSERT_EQ(shownWagers().size(), 4);
    w.luPlayer()->SetText(QStringLiteral("Nobody"));
    // The lookup reports -1 for a name it does not know. The search then tells the user that
    // nothing matches and leaves the four rows as they were.
    ASSERT_EQ(w.luPlayer()->Value(), -1);
    w.mnuSearch();
    EXPECT_EQ(shownWagers().size(), 4);
    EXPECT_EQ(prompts.last().text, "No wagers found matching the search criteria.");
    EXPECT_EQ(prompts.last().title, "No Wagers Found");
    EXPECT_EQ(prompts.last().style, MsgBox::Information);
}

TEST_P(WagerSearchTest, TotalsPanelsAndTheStatusBar)
{
    frmFindPicks &w = open();
    w.mnuSearch();
    // The stakes 110 + 50 + 20 + 30 make 210, whatever their result. The trailing space belongs to
    // the panel's text.
    EXPECT_EQ(panel("panWagerAmt"), "$210.00 ");
    EXPECT_EQ(panel("panPayout"), "$100.00 ");
    // Owed to the player: the won wager's payout 100; to the manager: the lost stake 50.
    EXPECT_EQ(panel("panBalance"), "$50.00 To Player");
    // Green goes with a balance in the player's favour, here 100 - 50 = 50. The pending and the
    // no-action wager add nothing to it.
    EXPECT_EQ(w.Panel("panBalance")->palette().color(QPalette::WindowText), QColor(0, 128, 0));
    EXPECT_TRUE(w.Panel("panWagerAmt")->isVisible());
    EXPECT_EQ(w.StatusText("WagerCount"), "  Wagers: 4  ");
    EXPECT_EQ(w.StatusText("Prompt"), "Select a wager by double clicking on a row in the grid.");
    EXPECT_TRUE(w.cmdButton(frmFindPicks::btnEdit)->isEnabled());

    // Each panel stands under its column.
    QApplication::processEvents();
    // Panel and column lie in different widgets, so both left edges are converted to window
    // coordinates before they are compared.
    const QHeaderView *header = w.grdSearch()->view()->horizontalHeader();
    const QLabel *amount = w.Panel("panWagerAmt");
    EXPECT_EQ(amount->mapTo(&w, QPoint()).x(),
              header->mapTo(&w, QPoint(header->sectionViewportPosition(frmFindPicks::colWagerAmt), 0)).x());
}

TEST_P(WagerSearchTest, NetZeroIsPaidInFullOnlyWithRows)
{
    // Pays both open balances in full, the stake of the lost wager and the payout of the won one,
    // so the net is zero because nothing is due.
    Platform::Command(db()).Execute(QStringLiteral("UPDATE Wager SET AmtPaid = WagerAmt WHERE WagerID = ?"), QVariantList{halfLost});
    Platform::Command(db()).Execute(QStringLiteral("UPDATE Wager SET AmtPaid = PayOut WHERE WagerID = ?"), QVariantList{fullGameWon});
    frmFindPicks &w = open();
    w.mnuSearch();
    EXPECT_EQ(panel("panBalance"), "Paid In Full");
    EXPECT_EQ(w.Panel("panBalance")->palette().color(QPalette::WindowText), QColor(Qt::black));
    w.luPlayer()->SetValue(ann);
    // Later than the newest wager, so the search finds nothing. Its empty result must not read
    // "Paid In Full", although it also sums to zero.
    w.dtpWagerDate(0)->SetValue(day.addDays(5));
    w.mnuSearch();
    EXPECT_EQ(shownWagers(), QList<int>());
    EXPECT_EQ(panel("panBalance"), "");
    EXPECT_EQ(panel("panWagerAmt"), " ") << "an empty sum";
}

TEST_P(WagerSearchTest, PlayerFilterBlanksTheTotalsUntilItIsEmptied)
{
    frmFindPicks &w = open();
    w.mnuSearch();
    // Lower case finds O'Brien, so case is ignored. The quote is the harder part: in a filter
    // expression it would end the text if it were passed on as it is.
    typeFilter(frmFindPicks::colPlayer, QStringLiteral("o'b"));
    EXPECT_EQ(shownWagers(), (QList<int>{cardNoAction, weekPending})) << "a quote matches a quote";
    // The sums cover the whole search, not the filtered rows, so they are blanked while the count
    // follows the filter.
    EXPECT_EQ(panel("panWagerAmt"), "");
    EXPECT_EQ(panel("panBalance"), "");
    EXPECT_EQ(w.StatusText("WagerCount"), "  Wagers: 2  ");
    typeFilter(frmFindPicks::colPlayer, QString());
    EXPECT_EQ(shownWagers().size(), 4);
    EXPECT_EQ(panel("panWagerAmt"), "$210.00 ");
    EXPECT_EQ(w.StatusText("WagerCount"), "  Wagers: 4  ");

    // A filter that matches nothing shows every row and keeps the text.
    typeFilter(frmFindPicks::colPlayer, QStringLiteral("zz"));
    EXPECT_EQ(shownWagers().size(), 4);
    // The text stays in the box, so the user can correct it while all rows are showing.
    EXPECT_EQ(w.grdSearch()->FilterText(frmFindPicks::colPlayer), "zz");
    EXPECT_TRUE(prompts.empty());
}

TEST_P(WagerSearchTest, UnsupportedFiltersClearTheFilterRow)
{
    frmFindPicks &w = open();
    w.mnuSearch();
    // A number is a valid filter for this column, which sets it apart from the cases below.
    typeFilter(frmFindPicks::colWagerID, QString::number(halfLost));
    EXPECT_EQ(shownWagers(), QList<int>{halfLost});
    struct Case
    {
        const char *name;
        int column;
        const char *text;
    };
    // In "1a" the first key is still a valid number and the second is not, so the refusal comes
    // while typing. The date column refuses from the first key on.
    for (const Case &c : {Case{"letters in a wager number", frmFindPicks::colWagerID, "1a"},
                          Case{"any text in a date", frmFindPicks::colWagerDate, "12"}}) {
        SCOPED_TRACE(c.name);
        // Sets a valid filter in another column first, to show that the refusal empties the whole
        // row and not just the offending cell.
        typeFilter(frmFindPicks::colPlayer, QStringLiteral("A"));
        prompts.clear();
        typeFilter(c.column, QLatin1String(c.text));
        ASSERT_FALSE(prompts.empty());
        EXPECT_EQ(prompts.last().text, "Filter not supported for this column.");
        EXPECT_EQ(prompts.last().title, "Unsupported Filter");
        for (int col = 0; col < w.grdSearch()->ColumnCount(); ++col)
            EXPECT_EQ(w.grdSearch()->FilterText(col), "");
        EXPECT_EQ(shownWagers().size(), 4);
        EXPECT_EQ(panel("panWagerAmt"), "$210.00 ") << "the totals come back";
    }
}

TEST_P(WagerSearchTest, HeadingClicksAlternateTheSort)
{
    frmFindPicks &w = open();
    w.mnuSearch();
    // The direction changes with every click and is shared by all columns: Player sorts Asc, the
    // next click on Bet Type sorts Desc, and only its second click sorts Asc.
    w.grdSearch_HeadClick(frmFindPicks::colPlayer);
    EXPECT_EQ(w.oWager().rstData().Sort(), "[Player] Asc");
    EXPECT_EQ(column(frmFindPicks::colPlayer).first(), "AnnL");
    w.grdSearch_HeadClick(frmFindPicks::colBetType);
    EXPECT_EQ(w.oWager().rstData().Sort(), "[Bet Type] Desc");
    w.grdSearch_HeadClick(frmFindPicks::colBetType);
    EXPECT_EQ(w.oWager().rstData().Sort(), "[Bet Type] Asc");
    EXPECT_FALSE(w.grdSearch()->ColumnVisible(0)) << "the layout again after the sort";
    // Sorting lays the grid out again, so the hidden first column and the money format must both
    // survive it.
    EXPECT_EQ(w.grdSearch()->ColumnNumberFormat(frmFindPicks::colWagerAmt), "$###,###0.#0");
}

TEST_P(WagerSearchTest, ResultAndBalanceCellsTakeTheirColours)
{
    frmFindPicks &w = open();
    w.mnuSearch();
    // The cast is needed for CellColour, which the general model interface does not have.
    const auto *model = static_cast<const Platform::RecordsetModel *>(w.grdSearch()->model());
    const int won = shownWagers().indexOf(fullGameWon);
    const int pending = shownWagers().indexOf(weekPending);
    const auto colour = [&](int row, int col) {
        return model->index(row, col).data(Qt::ForegroundRole).value<QBrush>().color();
    };
    EXPECT_EQ(colour(won, frmFindPicks::colWagerResult), QColor(0, 128, 0));
    EXPECT_EQ(colour(won, frmFindPicks::colBalanceDue), QColor(0, 128, 0));
    EXPECT_EQ(colour(pending, frmFindPicks::colWagerResult), QColor(0, 0, 255));
    // No colour of its own means an invalid value, which leaves the text in the view's normal
    // colour.
    EXPECT_FALSE(model->index(won, frmFindPicks::colPlayer).data(Qt::ForegroundRole).isValid());
    // On the selection: the selection's own text colour.
    EXPECT_FALSE(model->CellColour(model->index(pending, frmFindPicks::colWagerResult), true).isValid());
    // Nothing has been paid on this wager, so its whole payout of 100 is still due.
    EXPECT_EQ(column(frmFindPicks::colBalanceDue).at(won), "$100.00 To Player");
}

TEST_P(WagerSearchTest, TheOriginalStakeIsMoneyAsTheOtherAmounts)
{
    // A stake of 20 with an original of 1234.5 makes the two columns differ, and the value needs
    // both a thousands separator and a second decimal to come out as $1,234.50.
    const int owed = book().Wager().Player(ann).Amount("20").OriginalAmount("1234.5").Pick(
        lined(book().Game().Season(dates).On(day).Add())).Spread(Side::Home).Lost().Add();
    frmFindPicks &w = open();
    w.mnuSearch();
    EXPECT_EQ(w.grdSearch()->ColumnCaption(frmFindPicks::colOrigWagerAmt), QStringLiteral("OrigWagerAmt"));
    EXPECT_EQ(column(frmFindPicks::colOrigWagerAmt).at(shownWagers().indexOf(owed)), "$1,234.50");
    // This wager was added without an original amount, and the column shows its stake of 110.
    EXPECT_EQ(column(frmFindPicks::colOrigWagerAmt).at(shownWagers().indexOf(fullGameWon)), "$110.00");
}

TEST_P(WagerSearchTest, OpeningAWagerFoundAndNotFound)
{
    frmFindPicks &w = open();
    w.mnuSearch();
    // Making a row current is enough to fill the preview; no double click is needed.
    w.grdSearch()->SetCurrentRow(shownWagers().indexOf(halfLost));
    EXPECT_FALSE(w.txtMessage()->toPlainText().isEmpty()) << "the ticket preview";
    EXPECT_EQ(w.txtMessage()->palette().color(QPalette::Text), QColor(255, 0, 0));
    EXPECT_EQ(w.txtMessage()->lineWrapMode(), QTextEdit::NoWrap);
    w.mnuEdit();
    // The first-half wager is opened with period 1. Saving is enabled and the entry screen shown
    // only after the wager was loaded, and the order of the calls is part of the check.
    EXPECT_EQ(entry->calls, (QStringList{QStringLiteral("GetWager %1 1").arg(halfLost), "Enable Save", "Show"}));
    EXPECT_FALSE(w.bFromPicks);
    EXPECT_TRUE(w.isHidden());

    // Deleted by another clerk meanwhile: the search stays, with its standard prompt.
    entry->calls.clear();
    w.ShowFromPicks();
    // Deleted behind the search's back: the row is still in the grid and can be double clicked,
    // but the entry screen no longer finds the wager.
    Platform::Command(db()).Execute(QStringLiteral("DELETE FROM Wager WHERE WagerID = ?"), QVariantList{fullGameWon});
    w.grdSearch()->SetCurrentRow(shownWagers().indexOf(fullGameWon));
    w.grdSearch_DblClick();
    // A wager without a period is asked for with period 0. No Enable and no Show follow, so the
    // user stays in the search.
    EXPECT_EQ(entry->calls, QStringList{QStringLiteral("GetWager %1 0").arg(fullGameWon)});
    EXPECT_TRUE(w.bFromPicks);
    EXPECT_FALSE(w.isHidden());
    EXPECT_EQ(w.StatusText("Prompt"), "Select a wager by double clicking on a row in the grid.");
}

TEST_P(WagerSearchTest, NewExitAndEscapeGoBackToTheEntryScreen)
{
    frmFindPicks &w = open();
    w.mnuNewWager();
    // The first argument says that nothing is copied, and the empty text that no game was chosen.
    EXPECT_EQ(entry->calls, (QStringList{"NewWager 0 \"\"", "Show"}));
    EXPECT_TRUE(w.isHidden());
    entry->calls.clear();
    w.ShowFromPicks();
    w.mnuSearch();
    // The key goes to the grid's inner view, as it would with the focus there after a search, and
    // must still reach the window.
    QTest::keyClick(w.grdSearch()->view(), Qt::Key_Escape);
    EXPECT_EQ(entry->calls, QStringList{"Show"});
    // Hidden, not gone: the next Find shows the same rows.
    w.ShowFromPicks();
    EXPECT_EQ(shownWagers().size(), 4);
    // Not reached from the entry screen, Exit stays.
    w.bFromPicks = false;
    // The flag tells the window whether there is an entry screen to go back to; when it is
    // cleared, Exit leaves the search open.
    w.mnuExit();
    EXPECT_FALSE(w.isHidden());
}

TEST_P(WagerSearchTest, QuickSearchJustAfterMidnightTakesTheNewDay)
{
    frmFindPicks &w = open();
    // The window was opened the day before at eight, so the day has to be read when the command is
    // chosen and not when the form loads.
    FixedClock midnight(QDateTime(day.addDays(1), QTime(0, 5)));
    w.luPlayer()->SetValue(ann);
    w.mnuQSToday(1);
    EXPECT_EQ(shownWagers(), QList<int>{cardNoAction}) << "the player was cleared";
    EXPECT_EQ(w.dtpWagerDate(0)->Value().toDate(), day.addDays(1));
    // Yesterday is now the book's own day, on which one wager was lost and one is pending. Choice
    // 4 finds the lost one and choice 2 the pending one; choice 6 also leaves the pending one out.
    w.mnuQSYesterday(4);
    EXPECT_EQ(w.cboWagerResult()->currentText(), "Player Lost");
    EXPECT_EQ(shownWagers(), QList<int>{halfLost});
    w.mnuQSYesterday(6);
    EXPECT_EQ(shownWagers(), QList<int>{halfLost});
    w.mnuQSYesterday(2);
    EXPECT_EQ(shownWagers(), QList<int>{weekPending});
}

TEST_P(WagerSearchTest, RefreshAfterSaveFindsTheWagerAgain)
{
    frmFindPicks &w = open();
    w.mnuSearch();
    w.grdSearch_HeadClick(frmFindPicks::colPlayer);
    // Sorted by player, this wager stands below AnnL's rows. The wager added next is AnnL's too
    // and goes in above it, so the refresh has to find the wager by its ID and not by its row.
    w.grdSearch()->SetCurrentRow(shownWagers().indexOf(weekPending));
    Platform::Command(db()).Execute(QStringLiteral("UPDATE Wager SET WagerAmt = ? WHERE WagerID = ?"),
                                    QVariantList{QVariant::fromValue(Currency::FromUnits(40)), weekPending});
    const int another = book().Wager().Player(ann).Amount("5").Pick(lined(book().Game().Season(dates).On(day).Add())).Spread(Side::Away).Add();
    w.RefreshAfterSave();
    EXPECT_EQ(shownWagers().size(), 5);
    EXPECT_TRUE(shownWagers().contains(another));
    EXPECT_EQ(w.oWager().rstData().Sort(), "[Player] Asc") << "the sort stays";
    EXPECT_EQ(w.grdSearch()->model()->index(w.grdSearch()->CurrentRow(), frmFindPicks::colWagerID).data(Qt::EditRole).toInt(),
              weekPending);
    // 210 less the old stake of 20, plus the new 40 and the added 5, makes 235.
    EXPECT_EQ(panel("panWagerAmt"), "$235.00 ");
}

TEST_P(WagerSearchTest, ClearEmptiesCriteriaRowsAndTotals)
{
    frmFindPicks &w = open();
    choose(w.cboData(0), dates);
    choose(w.cboCustomBet(), parlay);
    choose(w.cboWagerResult(), QStringLiteral("Pending"));
    w.dtpWagerDate(0)->SetValue(day);
    w.mnuSearch();
    w.mnuClear();
    EXPECT_EQ(w.SeasonID(), 0);
    // Without a season there is no date list either, so the date criterion has to go along with
    // it.
    EXPECT_EQ(w.DateOrWeek(), "");
    EXPECT_EQ(w.CustomBetID(), 0);
    EXPECT_EQ(w.WagerResultID(), 0);
    EXPECT_EQ(w.Period(), -99);
    EXPECT_TRUE(w.cboPeriod()->isHidden());
    EXPECT_EQ(w.dtpWagerDate(0)->Text(), "");
    EXPECT_EQ(w.grdSearch()->RowCount(), 0);
    EXPECT_FALSE(w.Panel("panWagerAmt")->isVisible());
    EXPECT_FALSE(w.cmdButton(frmFindPicks::btnResult)->isEnabled());
}

TEST_P(WagerSearchTest, AnchoringKeepsTheSizeAtLoadAsTheLeast)
{
    frmFindPicks &w = open();
    const QSize least = w.minimumSize();
    EXPECT_GT(least.width(), 0);
    // Qt does not make a widget smaller than its minimum size, so this request is held at the size
    // taken at load.
    w.resize(100, 100);
    EXPECT_GE(w.width(), least.width());
    w.AnchorControls(true);
    // Anchoring lifts that limit for as long as it lasts. Ending it has to bring back exactly the
    // size from loading, not the current one.
    EXPECT_LT(w.minimumSize().width(), least.width());
    w.AnchorControls(false);
    EXPECT_EQ(w.minimumSize(), least);
}

CORBALT_INSTANTIATE_BACKENDS(WagerSearchTest);

} // namespace
