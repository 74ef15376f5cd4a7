// The score rows: what they raise when the clerk changes them and what they keep quiet about when
// the screen fills them.

#include "platform/pickcontrols/XBLinesScore.h"
#include "platform/pickcontrols/XBOddsScore.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using namespace Corbalt::Platform;

namespace {

// Finds a check box by its Qt object name, so the tests depend on those names as well as on the
// row's methods.
QCheckBox *mark(QWidget &row, const char *name)
{
    return row.findChild<QCheckBox *>(QLatin1String(name));
}

} // namespace

// A fresh row reports -9999 as its schedule until it is given a game. isVisibleTo asks whether the
// mark would show if the row did; plain isVisible would be false for any child here, as the row is
// never shown.
TEST(ScoreRowsTest, NewRowsHoldNoGame)
{
    XBLinesScore games(1);
    XBOddsScore propositions(1);
    EXPECT_EQ(games.ScheduleID(), -9999);
    EXPECT_EQ(propositions.ScheduleID(), -9999);
    EXPECT_FALSE(games.AllowNotRegGame());
    EXPECT_FALSE(mark(games, "NotRegGame")->isVisibleTo(&games));
}

// The spies are attached before the setters run, so a signal raised by filling the row would be
// counted. Each mark starts at 1, and one click must turn it to 0 and raise exactly one signal.
TEST(ScoreRowsTest, MarksSetFromCodeRaiseNothingAndTheClerksClickRaisesTheNewState)
{
    XBLinesScore row(3);
    row.SetAllowNotRegGame(true);
    QSignalSpy postponed(&row, &XBLinesScore::PostponedClick);
    QSignalSpy ignore(&row, &XBLinesScore::IgnoreWebClick);
    QSignalSpy notReg(&row, &XBLinesScore::NotRegGameClick);
    row.SetPostponed(1);
    row.SetIgnoreWeb(1);
    row.SetNotRegGame(1);
    EXPECT_TRUE(postponed.isEmpty() && ignore.isEmpty() && notReg.isEmpty());
    EXPECT_TRUE(mark(row, "Postponed")->isChecked());

    mark(row, "Postponed")->click();
    // ASSERT stops the test when no signal came, which keeps at(0) below from reading an empty
    // list. The arguments are the row's index, 3, and the mark's name.
    ASSERT_EQ(postponed.size(), 1);
    EXPECT_EQ(postponed.at(0).at(0).toInt(), 3);
    EXPECT_EQ(postponed.at(0).at(1).toString(), QStringLiteral("Postponed"));
    EXPECT_EQ(row.Postponed(), 0); // the property holds the new state when the event comes
    mark(row, "NotRegGame")->click();
    ASSERT_EQ(notReg.size(), 1);
    EXPECT_EQ(notReg.at(0).at(1).toString(), QStringLiteral("NotRegGame"));
    EXPECT_EQ(row.NotRegGame(), 0);
    mark(row, "IgnoreWeb")->click();
    ASSERT_EQ(ignore.size(), 1);
    EXPECT_EQ(ignore.at(0).at(1).toString(), QStringLiteral("IgnoreWeb"));
    EXPECT_EQ(row.IgnoreWeb(), 0);
}

// Each handler notes the field it was called for, so the list shows which scores CommitEntry
// handed over.
TEST(ScoreRowsTest, CommitEntryHandsOverOnlyAScoreThatChanged)
{
    XBLinesScore row(2);
    row.SetAwayScore(QStringLiteral("21"));
    row.SetHomeScore(QString());
    QStringList fields;
    QObject::connect(&row, &XBLinesScore::AwayScoreValidate, [&fields](int, const QString &field, bool &) { fields << field; });
    QObject::connect(&row, &XBLinesScore::HomeScoreValidate, [&fields](int, const QString &field, bool &) { fields << field; });
    row.CommitEntry();
    EXPECT_TRUE(fields.isEmpty());

    // Writes into the cell itself, as typing would, instead of through SetHomeScore. The cell now
    // holds 17 against the empty score the row was filled with, while the away score still matches
    // its 21.
    row.Cell(QStringLiteral("HomeScore"))->setText(QStringLiteral("17"));
    row.CommitEntry();
    EXPECT_EQ(fields, QStringList{QStringLiteral("HomeScore")});
    EXPECT_EQ(row.HomeScore(), QStringLiteral("17"));
    row.CommitEntry();
    EXPECT_EQ(fields.size(), 1); // handed over once
}

TEST(ScoreRowsTest, ScoreCellsTakeDigitsOnly)
{
    XBLinesScore row(1);
    QLineEdit *away = row.Cell(QStringLiteral("AwayScore"));
    away->setFocus();
    // keyClicks sends one key event a character, so "a" and "-" are refused singly and the digits
    // around them remain as 21.
    QTest::keyClicks(away, QStringLiteral("2a-1"));
    EXPECT_EQ(away->text(), QStringLiteral("21"));
}

TEST(ScoreRowsTest, WinnerMarkRaisesItsClickAndTheCellsTakeTheirColours)
{
    XBOddsScore row(4);
    QSignalSpy winner(&row, &XBOddsScore::PropWinnerClick);
    row.SetPropWinner(1);
    EXPECT_TRUE(winner.isEmpty());
    mark(row, "PropWinner")->click();
    ASSERT_EQ(winner.size(), 1);
    EXPECT_EQ(winner.at(0).at(0).toInt(), 4);
    EXPECT_EQ(row.PropWinner(), 0);

    // The colour number keeps red in its lowest byte: 0xC0E0FF is blue C0, green E0, red FF, which
    // QColor takes in the order red, green, blue.
    row.SetEntityBackColor(0xC0E0FF);
    EXPECT_EQ(row.EntityBackColor(), 0xC0E0FF);
    EXPECT_EQ(row.findChild<QWidget *>(QStringLiteral("Entity"))->palette().color(QPalette::Window), QColor(0xFF, 0xE0, 0xC0));
}
