// The lines screen's entry rows: a cell's event comes after the row holds its new text, a text
// set from code raises nothing, a check box set from code raises its click, and the cells a row
// shows follow its bet style, vig and ties.

#include "platform/pickcontrols/XBLines.h"
#include "platform/pickcontrols/XBOdds.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

using namespace Corbalt::Platform;

TEST(EntryRowsTest, CellEventsComeAfterTheRowHoldsTheText)
{
    XBLines row(3);
    QStringList events;
    QObject::connect(&row, &XBLines::CellValidate, [&](int index, const QString &field, bool &) {
        events << QStringLiteral("%1 %2 %3").arg(index).arg(field, row.Text(field));
    });
    row.SetText(QStringLiteral("MoneyLineAway"), QStringLiteral("+150"));
    EXPECT_TRUE(events.isEmpty()); // from code: nothing
    EXPECT_EQ(row.Cell(QStringLiteral("MoneyLineAway"))->text(), QStringLiteral("+150"));

    row.Cell(QStringLiteral("MoneyLineAway"))->setText(QStringLiteral("+160"));
    row.Cell(QStringLiteral("Line"))->setText(QStringLiteral("-3"));
    row.ValidateEntry();
    events.sort();
    EXPECT_EQ(events, (QStringList{QStringLiteral("3 Line -3"), QStringLiteral("3 MoneyLineAway +160")}));
    events.clear();
    row.ValidateEntry(); // nothing pending: nothing raised
    EXPECT_TRUE(events.isEmpty());
}

TEST(EntryRowsTest, CheckBoxesSetFromCodeRaiseTheirClickWithTheNewValue)
{
    XBLines row(2);
    QStringList clicks;
    QObject::connect(&row, &XBLines::IgnoreWebClick,
                     [&](int index, const QString &field) { clicks << QStringLiteral("%1 %2 %3").arg(index).arg(field).arg(row.IgnoreWeb()); });
    QObject::connect(&row, &XBLines::InactiveClick,
                     [&](int index, const QString &field) { clicks << QStringLiteral("%1 %2 %3").arg(index).arg(field).arg(row.Inactive()); });
    row.SetIgnoreWeb(1);
    row.SetInactive(1);
    row.SetInactive(1); // unchanged: no click
    row.SetInactive(0);
    EXPECT_EQ(clicks, (QStringList{QStringLiteral("2 IgnoreWeb 1"), QStringLiteral("2 Inactive 1"), QStringLiteral("2 Inactive 0")}));
}

TEST(EntryRowsTest, OddsRowRaisesItsEventsWithTheirColumns)
{
    XBOdds row(1);
    EXPECT_EQ(row.LinesOddsID(), EntryRow::kNoRecord);
    EXPECT_EQ(row.BetStyle(), QStringLiteral("Point Spread & Money Line"));
    QStringList events;
    QObject::connect(&row, &XBOdds::CellValidate, [&](int, const QString &field, bool &cancel) {
        events << field;
        cancel = true;
    });
    int history = 0;
    QObject::connect(&row, &XBOdds::HistoryClick, [&](int index) { history = index; });
    row.Cell(QStringLiteral("Line"))->setText(QStringLiteral("5/1"));
    row.ValidateEntry();
    EXPECT_EQ(events, QStringList{QStringLiteral("Line")});
    EXPECT_EQ(row.Text(QStringLiteral("Line")), QStringLiteral("5/1")); // a cancel keeps the text
    emit row.findChild<QPushButton *>(QStringLiteral("History"))->clicked();
    EXPECT_EQ(history, 1);
}

TEST(EntryRowsTest, CellsFollowBetStyleVigAndTies)
{
    XBLines row(1);
    const auto shown = [&row](const char *field) { return !row.Cell(QLatin1String(field))->isHidden(); };
    row.SetBetStyle(QStringLiteral("Point Spread & Money Line"));
    row.SetApplyVig(true);
    EXPECT_TRUE(shown("Line"));
    EXPECT_TRUE(shown("VigOver"));
    EXPECT_FALSE(shown("MoneyLineTie"));
    row.SetApplyVig(false);
    EXPECT_FALSE(shown("VigLineAway"));
    row.SetBetStyle(QStringLiteral("Money Line"));
    row.SetApplyVig(true);
    EXPECT_FALSE(shown("Line"));
    EXPECT_FALSE(shown("VigLineAway"));
    EXPECT_FALSE(shown("MoneyLineTie"));
    row.SetAllowTies(true);
    EXPECT_TRUE(shown("MoneyLineTie"));
}

// The board's rows alternate white and grey: a check box draws the same on both, as an enabled box.
TEST(EntryRowsTest, CheckBoxesDrawAlikeOnWhiteAndGreyRows)
{
    XBLines white(1);
    XBLines grey(2);
    white.SetBackColor(0xFFFFFF);
    grey.SetBackColor(0xE0E0E0);
    for (XBLines *row : {&white, &grey}) {
        row->resize(row->sizeHint());
        row->show();
    }
    const auto picture = [](XBLines &row) {
        return row.findChild<QCheckBox *>(QStringLiteral("IgnoreWeb"))->grab().toImage();
    };
    EXPECT_EQ(picture(white), picture(grey));
}
