/*
 * Drives the pick rows, the wager box and the amount parser as a user and a screen would, mostly
 * through mouse clicks, typed keys and signals. The helpers build a filled row and reach its child
 * widgets by object name, so renaming a cell breaks these tests. Many handlers read the row or box
 * back from inside the signal, which pins the order of state change first and event second. Tests
 * that ask for isVisible show the widget first, because a child of a hidden window is reported as
 * not visible.
 */
#include "platform/pickcontrols/AmountText.h"
#include "platform/pickcontrols/PickCell.h"
#include "platform/pickcontrols/XBLinesPick.h"
#include "platform/pickcontrols/XBOddsPick.h"
#include "platform/pickcontrols/XBWagrex.h"

#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>

using namespace Corbalt::Platform;

namespace {

// A row as the lines board fills one.
std::unique_ptr<XBLinesPick> gameRow(int index = 4)
{
    // Index 4 is what the signal handlers below expect to receive, so a change of the default has
    // to be made there too.
    auto row = std::make_unique<XBLinesPick>(index);
    row->SetAwayTeam(QStringLiteral("Dallas"));
    row->SetHomeTeam(QStringLiteral("Miami"));
    row->SetMoneyLineAway(QStringLiteral("+150"));
    row->SetMoneyLineHome(QStringLiteral("-170"));
    row->SetMoneyLineTie(QStringLiteral("+250"));
    row->SetAwayLine(QStringLiteral("+3.5"));
    row->SetHomeLine(QStringLiteral("-3.5"));
    row->SetOverAmt(QStringLiteral("44.5"));
    row->SetUnderAmt(QStringLiteral("44.5"));
    // No layout or window sizes the row here; it takes its own hint so that the cells have room to
    // be clicked.
    row->resize(row->sizeHint());
    return row;
}

// Gives nullptr when no PickCell of that name exists; clickCell checks for it, the direct uses
// below do not.
PickCell *cell(QWidget &row, const char *name)
{
    return row.findChild<PickCell *>(QLatin1String(name));
}

void clickCell(QWidget &row, const char *name)
{
    PickCell *target = cell(row, name);
    // ASSERT_NE leaves only this helper, not the calling test, so a missing cell is reported and
    // the test goes on to its own checks.
    ASSERT_NE(target, nullptr) << name;
    QTest::mouseClick(target, Qt::LeftButton);
}

} // namespace

TEST(XBLinesPickTest, ClickTurnsTheCellOverBeforeTheRowTells)
{
    auto row = gameRow();
    QList<qint16> seen;
    // The handler reads the state while the signal is being raised. If the row raised it before
    // toggling, seen would be 0, 1 instead of 1, 0.
    QObject::connect(row.get(), &XBLinesPick::AwayMoneyClick, [&](int index) {
        EXPECT_EQ(index, 4);
        seen.append(row->AwayMoneySelected());
    });
    clickCell(*row, "AwayMoney");
    clickCell(*row, "AwayMoney");
    EXPECT_EQ(seen, (QList<qint16>{1, 0})); // a second click reports the cell cleared
    EXPECT_EQ(row->AwayMoneySelected(), 0);
}

// Clicks one cell of a pair and then the other. The first has to end cleared and the second
// selected, whichever side was clicked first for the Away and Home pair.
TEST(XBLinesPickTest, APairKeepsOneSelectionWithOneSignal)
{
    struct Case
    {
        const char *first, *second;
        // The states are read through the ILinesPickRow interface, so the getters that other code
        // uses for a row are the ones tested.
        std::function<qint16(const ILinesPickRow &)> firstState, secondState;
    };
    const auto away = [](const ILinesPickRow &r) { return r.AwaySelected(); };
    const auto home = [](const ILinesPickRow &r) { return r.HomeSelected(); };
    const Case cases[] = {
        {"Away", "Home", away, home},
        {"Home", "Away", home, away},
        {"Over", "Under", [](const ILinesPickRow &r) { return r.OverSelected(); },
         [](const ILinesPickRow &r) { return r.UnderSelected(); }},
        {"HomeMoney", "AwayMoney", [](const ILinesPickRow &r) { return r.HomeMoneySelected(); },
         [](const ILinesPickRow &r) { return r.AwayMoneySelected(); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.first);
        // Each case takes a new row, so a selection left by the case before cannot hide a failure.
        auto row = gameRow();
        int raised = 0;
        // The list works because the six signals share one signature; one with other parameters
        // could not be added to it.
        for (auto signal : {&XBLinesPick::AwayClick, &XBLinesPick::HomeClick, &XBLinesPick::OverClick,
                            &XBLinesPick::UnderClick, &XBLinesPick::AwayMoneyClick, &XBLinesPick::HomeMoneyClick})
            QObject::connect(row.get(), signal, [&](int) { ++raised; });
        clickCell(*row, c.first);
        clickCell(*row, c.second);
        EXPECT_EQ(c.firstState(*row), 0);
        EXPECT_EQ(c.secondState(*row), 1);
        // Two clicks give two signals. A third would mean that clearing the opposite cell was
        // reported as a click of its own.
        EXPECT_EQ(raised, 2);
    }
}

TEST(XBLinesPickTest, TheDrawIsAThirdMoneyCellOnlyWhenTiesAreAllowed)
{
    auto row = gameRow();
    row->show();
    EXPECT_FALSE(cell(*row, "TieMoney")->isVisible());
    QSignalSpy tie(row.get(), &XBLinesPick::TieMoneyClick);
    // Called directly, because the hidden cell is no target for a user's click: the row itself has
    // to ignore the draw, with no signal and no selection.
    row->ClickTieMoney();
    EXPECT_EQ(tie.count(), 0);
    EXPECT_EQ(row->TieMoneySelected(), 0);

    row->SetTiesAllowed(true);
    EXPECT_TRUE(cell(*row, "TieMoney")->isVisible());
    EXPECT_FALSE(cell(*row, "Away")->isVisible()); // the money line spans the board's columns
    // Away money is picked first so that the draw has something to clear; then the home pick has
    // to clear the draw, which shows that the three cells exclude each other.
    clickCell(*row, "AwayMoney");
    clickCell(*row, "TieMoney");
    EXPECT_EQ(tie.count(), 1);
    EXPECT_EQ(row->TieMoneySelected(), 1);
    EXPECT_EQ(row->AwayMoneySelected(), 0);
    clickCell(*row, "HomeMoney");
    EXPECT_EQ(row->TieMoneySelected(), 0);
}

TEST(XBLinesPickTest, BuyPointsButtonsFollowTheirSwitches)
{
    auto row = gameRow();
    row->show();
    const auto button = [&](const char *name) { return row->findChild<QToolButton *>(QLatin1String(name)); };
    // Both buttons start hidden, and the line switch must not bring up the over/under button.
    EXPECT_FALSE(button("BuyLinePoints")->isVisible());
    EXPECT_FALSE(button("BuyOUPoints")->isVisible());
    row->SetAllowLineBuyPoints(true);
    EXPECT_TRUE(button("BuyLinePoints")->isVisible());
    EXPECT_FALSE(button("BuyOUPoints")->isVisible());
    EXPECT_FALSE(button("ClearLinePoints")->isVisible());
    // The clear button needs points already bought: allowing the purchase alone left it hidden
    // just above.
    row->SetLinePointsBought(true);
    EXPECT_TRUE(button("ClearLinePoints")->isVisible());

    QSignalSpy buy(row.get(), &XBLinesPick::LineBuyPointsClick);
    QSignalSpy clear(row.get(), &XBLinesPick::ClearLineBuyPoints);
    QTest::mouseClick(button("BuyLinePoints"), Qt::LeftButton);
    QTest::mouseClick(button("ClearLinePoints"), Qt::LeftButton);
    ASSERT_EQ(buy.count(), 1);
    // The first argument of the first recorded signal is the row's index, 4 from gameRow.
    EXPECT_EQ(buy.first().first().toInt(), 4);
    EXPECT_EQ(clear.count(), 1);
}

// Tries the same change twice, first with the switch off and then with it on, so that only the
// switch can explain the different outcome.
TEST(XBLinesPickTest, LinesChangeOnTheRowOnlyWhenAllowed)
{
    auto row = gameRow();
    row->show();
    auto *edit = row->findChild<QToolButton *>(QStringLiteral("EditLines"));
    EXPECT_FALSE(edit->isVisible());
    // Starts from the row's current lines and alters two fields, which leaves the money lines and
    // totals as they were.
    XBLinesPick::Lines lines = row->CurrentLines();
    lines.awayLine = QStringLiteral("+4");
    lines.homeLine = QStringLiteral("-4");
    // Starts as true, the opposite of the false passed to ChangeLines, so the last check fails
    // unless the handler really received the flag.
    bool reported = true;
    int updates = 0;
    QObject::connect(row.get(), &XBLinesPick::LinesUpdated, [&](int, bool &bAllPlayers) {
        ++updates;
        reported = bAllPlayers;
        EXPECT_EQ(row->AwayLine(), QStringLiteral("+4")); // the new values are in place first
    });
    row->ChangeLines(lines, false);
    // With the switch off the change is dropped whole: no event, and the away line stays at +3.5.
    EXPECT_EQ(updates, 0);
    EXPECT_EQ(row->AwayLine(), QStringLiteral("+3.5"));

    row->SetAllowOnTheFlyLineChange(true);
    EXPECT_TRUE(edit->isVisible());
    row->ChangeLines(lines, false);
    EXPECT_EQ(updates, 1);
    EXPECT_FALSE(reported);
}

TEST(XBLinesPickTest, AmountsGoOnWithoutSeparatorsAndArePricedBeforeTheEvent)
{
    auto row = gameRow();
    row->SetAmountsVisible(true);
    QString priced;
    // Stands in for the screen's pricing and records the amount it was handed, so the test can
    // tell the parsed text from the typed one.
    row->SetPayoutFunction([&](const ILinesPickRow &r, PickPart part, const QString &amount) {
        EXPECT_EQ(r.Index(), 4);
        EXPECT_EQ(part, PickPart::MoneyLine);
        priced = amount;
        return QStringLiteral("1,851.75");
    });
    QString payoutAtEvent;
    QObject::connect(row.get(), &XBLinesPick::MoneyWagerAmtValidate,
                     [&](int, short &) { payoutAtEvent = row->MoneyPayout(); });
    auto *box = row->findChild<QLineEdit *>(QStringLiteral("MoneyWagerAmt"));
    ASSERT_NE(box, nullptr);
    box->setText(QStringLiteral("1,234.50"));
    // setText does not raise editingFinished, so the signal is emitted by hand to act as the end
    // of typing.
    emit box->editingFinished();
    EXPECT_EQ(priced, QStringLiteral("1234.50"));
    EXPECT_EQ(row->MoneyWagerAmt(), QStringLiteral("1234.50"));
    EXPECT_EQ(payoutAtEvent, QStringLiteral("1,851.75"));

    // A malformed amount is refused and the box shows the amount taken before.
    int validated = 0;
    // Connected only now, so the count leaves out the valid amount above and has to stay at 0.
    QObject::connect(row.get(), &XBLinesPick::MoneyWagerAmtValidate, [&](int, short &) { ++validated; });
    // The comma is followed by two digits and not three, so the text is refused and 1234.50 comes
    // back into the box.
    box->setText(QStringLiteral("1,23"));
    emit box->editingFinished();
    EXPECT_EQ(validated, 0);
    EXPECT_EQ(row->MoneyWagerAmt(), QStringLiteral("1234.50"));
    EXPECT_EQ(box->text(), QStringLiteral("1234.50"));
}

TEST(XBLinesPickTest, OrderNumbersAreReadAfterTheyAreTyped)
{
    auto row = gameRow();
    row->SetOrdersVisible(true);
    // Starts at -1, so a signal that never came would not pass for an order number.
    qint16 seen = -1;
    QObject::connect(row.get(), &XBLinesPick::LineOrderChange, [&](int) { seen = row->LineOrder(); });
    auto *box = row->findChild<QLineEdit *>(QStringLiteral("LineOrder"));
    ASSERT_NE(box, nullptr);
    // Real key events make the editor raise textEdited, which setText would not do.
    QTest::keyClicks(box, QStringLiteral("2"));
    EXPECT_EQ(seen, 2);
}

// The found colour has to reach the home team and home money cells and leave the away team white.
// Setting kRowColour on the side then gives it the row's own colour again.
TEST(XBLinesPickTest, TheFoundSideTakesItsColour)
{
    auto row = gameRow();
    row->SetBackColor(0xFFFFFF);
    row->SetHomeBackColor(kFoundColour);
    EXPECT_EQ(cell(*row, "HomeTeam")->Background(), QColor(0xFF, 0xE0, 0xC0));
    EXPECT_EQ(cell(*row, "HomeMoney")->Background(), QColor(0xFF, 0xE0, 0xC0));
    EXPECT_EQ(cell(*row, "AwayTeam")->Background(), QColor(Qt::white));
    row->SetHomeBackColor(kRowColour);
    EXPECT_EQ(cell(*row, "HomeTeam")->Background(), QColor(Qt::white));
}

// Uses a bare row and not gameRow, because the defaults are what is tested: the spread reads OFF
// and its cell cannot be clicked.
TEST(XBLinesPickTest, ANewRowHasNoPickAndNoSpread)
{
    XBLinesPick row(1);
    EXPECT_EQ(row.PickID(), kNoPick);
    EXPECT_EQ(row.AwayLine(), QStringLiteral("OFF"));
    EXPECT_FALSE(cell(row, "Away")->isEnabled());
}

TEST(XBOddsPickTest, ClickTurnsTheOddsOverBeforeTheRowTells)
{
    // An index other than the 4 of the lines rows; the handler has to get back the one given to
    // the constructor.
    XBOddsPick row(36);
    row.SetEntity(QStringLiteral("Kansas City"));
    row.SetLine(QStringLiteral("5/2"));
    row.resize(row.sizeHint());
    QList<qint16> seen;
    QObject::connect(&row, &XBOddsPick::OddsClick, [&](int index) {
        EXPECT_EQ(index, 36);
        seen.append(row.Selected());
    });
    clickCell(row, "Odds");
    clickCell(row, "Odds");
    EXPECT_EQ(seen, (QList<qint16>{1, 0}));
}

TEST(XBWagrexTest, ValueReadsTheAmountWithoutSeparators)
{
    XBWagrex box;
    box.SetValue(QStringLiteral("1,234.50"));
    EXPECT_EQ(box.Value(), QStringLiteral("1234.50"));
    // Text keeps the comma that Value drops: reading the value does not rewrite what the box
    // shows.
    EXPECT_EQ(box.Text(), QStringLiteral("1,234.50"));
    box.SetValue(QStringLiteral("abc"));
    EXPECT_EQ(box.Value(), QStringLiteral("abc")); // the screen's own check refuses it
}

TEST(XBWagrexTest, BeforeCalculateAlwaysComesBeforeAmountCalculated)
{
    XBWagrex box;
    QStringList order;
    // Pricing and both signals write to one list, so their relative order is checked and not just
    // that each happened.
    box.SetPayoutFunction([&](const QString &amount) {
        order.append(QStringLiteral("price ") + amount);
        return QStringLiteral("90.91");
    });
    QObject::connect(&box, &XBWagrex::BeforeCalculate, [&] {
        order.append(QStringLiteral("before"));
        box.SetCustomBet(QStringLiteral("Straight"));
    });
    QObject::connect(&box, &XBWagrex::AmountCalculated, [&] { order.append(QStringLiteral("after ") + box.Payout()); });
    box.SetValue(QStringLiteral("$100"));
    QTest::mouseClick(box.findChild<QToolButton *>(QStringLiteral("Calculate")), Qt::LeftButton);
    // The dollar sign is gone by the time of pricing, and "after 90.91" shows that the payout is
    // already stored when AmountCalculated is raised.
    EXPECT_EQ(order, (QStringList{QStringLiteral("before"), QStringLiteral("price 100"), QStringLiteral("after 90.91")}));

    order.clear();
    // A group of two digits after the comma is no amount, so neither signal nor the pricing may
    // run.
    box.SetValue(QStringLiteral("12,34"));
    EXPECT_FALSE(box.Calculate());
    EXPECT_TRUE(order.isEmpty());
}

TEST(XBWagrexTest, EditableAndButtonVisible)
{
    XBWagrex box;
    box.show();
    box.SetEditable(false);
    box.SetButtonVisible(false);
    EXPECT_TRUE(box.Editor()->isReadOnly());
    EXPECT_FALSE(box.findChild<QToolButton *>(QStringLiteral("Calculate"))->isVisible());
    QSignalSpy help(&box, &XBWagrex::HelpRequest);
    // F1 is sent while the editor is read-only: help has to work there too.
    QTest::keyClick(box.Editor(), Qt::Key_F1);
    EXPECT_EQ(help.count(), 1);
}

// Fixes the accepted forms. Commas must split off groups of three, at most two decimals are taken,
// and signs and exponents are refused. Twelve digits before the point pass, as in
// 999,999,999,999.99, while thirteen fail with or without commas.
TEST(PlainAmountTest, Table)
{
    struct Case
    {
        const char *text;
        const char *plain;
        bool ok;
    };
    const Case cases[] = {
        {"1,234.50", "1234.50", true}, {"$1,250", "1250", true},    {"100", "100", true},
        {".5", ".5", true},            {"", "", true},              {"1,23", "", false},
        {"12,34.5", "", false},        {"-100", "", false},         {"1.234", "", false},
        {"1e5", "", false},            {"1234567890123", "", false}, {"999,999,999,999.99", "999999999999.99", true},
        {"1,000,000,000,000", "", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        // Starts as the opposite of the expected result, so a call that leaves ok untouched fails
        // the case.
        bool ok = !c.ok;
        EXPECT_EQ(PlainAmount(QLatin1String(c.text), &ok), QLatin1String(c.plain));
        EXPECT_EQ(ok, c.ok);
    }
}
