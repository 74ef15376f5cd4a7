/*
 * Checks the date text parser, the calendar's placement and the picker as a user drives it. The
 * DateText tests are mostly tables of plain function calls that pass today's date in. The Picker
 * tests share a fixture that shows a real window under a fixed clock and sends it keys, clicks and
 * focus changes, so they need a platform that can activate windows. Leaving the picker for one
 * neighbour runs validation, while leaving it for the other runs only the commit.
 */
#include "controls/datepicker/DatePicker.h"
#include "controls/datepicker/DateText.h"
#include "controls/datepicker/frmDate.h"

#include "common/CorbaltError.h"
#include "common/Variant.h"
#include "testing/TestClock.h"

#include <gtest/gtest.h>

#include <QCalendarWidget>
#include <QLineEdit>
#include <QLocale>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

// GoogleTest finds PrintTo through the namespace of the argument's type, so it stands in the
// global namespace with QString; failures then print readable text.
inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }

using namespace Corbalt;
using namespace Corbalt::Controls;

namespace {

// Two-digit and missing years in the expected results depend on this date: 2026 gives the century
// 2000.
const QDate kToday(2026, 12, 14);

// "1252005" reads as month 12, then day 5 because a 5 cannot begin a two-digit day, then year
// 2005. "1/45/05" gives day 4 for the same reason, and the year text "5/05" reads as 5, hence
// 2005. "5" fails for want of a day, whereas "0/0/0" counts as nothing typed because all three
// parts are zero. A time after the year fails because the number reader skips the blank: "2005
// 10:30" becomes 200510, above 9999.
TEST(DateText, ParsesMonthFirstInTheCurrentCentury)
{
    struct Row
    {
        const char *typed;
        const char *parsed;
    };
    const Row rows[] = {
        {"", ""},
        {"   ", ""},
        {"0/0/0", ""},
        {"010205", "1/2/2005"},
        {"1/2/05", "1/2/2005"},
        {"12252005", "12/25/2005"},
        {"1252005", "12/5/2005"},
        {"123", "12/3/2000"},
        {"2/3", "2/3/2000"},
        {"12/31/9999", "12/31/9999"},
        {"1/45/05", "1/4/2005"},
        {"1/2/20 05", "1/2/2005"},
        {" 1-2-2005 ", "1/2/2005"},
        {"5", "ERROR"},
        {"13/1/2005", "ERROR"},
        {"2/30/2005", "ERROR"},
        {"4/31/2005", "ERROR"},
        {"2/29/2024", "2/29/2024"},
        {"1/2/1899", "ERROR"},
        {"1/2/10000", "ERROR"},
        {"1/2/2005 10:30", "ERROR"},
        {"Jan 2, 2005", "ERROR"},
        {"-1/2/05", "ERROR"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.typed);
        EXPECT_EQ(ParseDateText(QString::fromLatin1(row.typed), kToday), QString::fromLatin1(row.parsed));
    }
}

// The century is today's year less its last two digits, with no sliding window: in 2026 "99"
// becomes 2000 + 99 = 2099, and in 1999 "05" becomes 1905. A missing year counts as 0, so "2/3" in
// 2100 gives 2100. Four-digit years stay as typed.
TEST(DateText, TwoDigitYearsTakeTodaysCentury)
{
    struct Row
    {
        QDate today;
        const char *typed;
        const char *parsed;
    };
    const Row rows[] = {
        {QDate(2026, 1, 1), "1/2/99", "1/2/2099"},
        {QDate(2099, 12, 31), "1/2/00", "1/2/2000"},
        {QDate(2100, 1, 1), "1/2/05", "1/2/2105"},
        {QDate(2100, 1, 1), "2/3", "2/3/2100"},
        {QDate(1999, 6, 1), "1/2/05", "1/2/1905"},
        {QDate(1999, 6, 1), "1/2/2005", "1/2/2005"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.typed);
        EXPECT_EQ(ParseDateText(QString::fromLatin1(row.typed), row.today), QString::fromLatin1(row.parsed));
    }
}

TEST(DateText, FormatsWithThePickersPattern)
{
    struct Row
    {
        const char *typed;
        const char *format;
        bool ok;
        const char *result;
    };
    const Row rows[] = {
        {"1/2/05", "MM/DD/YYYY", true, "01/02/2005"},
        {"", "MM/DD/YYYY", true, ""},
        {"0/0/0", "MM/DD/YYYY", true, ""},
        {"2/30/2005", "MM/DD/YYYY", false, ""},
        // Letters read as no number at all: nothing typed.
        {"abc", "MM/DD/YYYY", true, ""},
        {"1/2/", "MM/DD/YYYY", true, "01/02/2000"},
        {"12252005", "", true, "12/25/2005"},
        {"12252005", "mmmm d, yyyy", true, "December 25, 2005"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.typed);
        // Starts with text so that a call which leaves the result untouched fails on the rows that
        // expect it empty.
        QString result = QStringLiteral("stale");
        EXPECT_EQ(FormatDateText(QString::fromLatin1(row.typed), QString::fromLatin1(row.format), result, kToday), row.ok);
        EXPECT_EQ(result, QString::fromLatin1(row.result));
    }
}

TEST(DateText, PlacesTheCalendarBelowUnlessTheScreenEnds)
{
    const QRect screen(0, 0, 800, 600);
    const QSize calendar(200, 150);
    // The right edges meet at 300 + 120 = 420, so the left is 420 - 200 = 220. Below, the calendar
    // spans 120 to 270 and fits; in the next case it would end at 520 + 150 = 670, past 600, so
    // its top moves to 500 - 150 = 350.
    EXPECT_EQ(frmDate::Placement(QRect(300, 100, 120, 20), calendar, screen), QPoint(220, 120));
    EXPECT_EQ(frmDate::Placement(QRect(300, 500, 120, 20), calendar, screen), QPoint(220, 350));
}

// A window with the picker between a text box that causes validation and one that does not
// (as a Cancel button would).
class Picker : public ::testing::Test
{
protected:
    void SetUp() override
    {
        auto *layout = new QVBoxLayout(&m_window);
        m_validating = new QLineEdit(&m_window);
        m_skipping = new QLineEdit(&m_window);
        m_skipping->setProperty(DatePicker::kCausesValidation, false);
        m_picker = new DatePicker(&m_window);
        layout->addWidget(m_validating);
        layout->addWidget(m_picker);
        layout->addWidget(m_skipping);
        m_window.show();
        m_window.activateWindow();
        // Focus events reach the boxes only in an active window, and the commit and validation
        // tests depend on them.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&m_window));
    }

    // Types into the emptied text box and leaves it for the validating or the other box.
    void TypeAndLeave(const QString &text, bool validate)
    {
        m_picker->textBox()->setFocus();
        m_picker->textBox()->selectAll();
        // Keys go through the line edit's own handling, so each one changes the text as it would
        // for a user; an empty text leaves the box cleared.
        QTest::keyClick(m_picker->textBox(), Qt::Key_Delete);
        QTest::keyClicks(m_picker->textBox(), text);
        (validate ? m_validating : m_skipping)->setFocus();
    }

    // Declared before the window, so the fixed time is in place before any widget exists and
    // outlasts them all.
    Testing::FixedClock m_clock{QDateTime(kToday, QTime(12, 0))};
    QWidget m_window;
    QLineEdit *m_validating = nullptr;
    QLineEdit *m_skipping = nullptr;
    DatePicker *m_picker = nullptr;
};

TEST_F(Picker, TypedTextIsCommittedInTheDataFormat)
{
    struct Row
    {
        const char *typed;
        bool validate;
        const char *shown;
        QDate value;
    };
    const Row rows[] = {
        {"010205", true, "01/02/2005", QDate(2005, 1, 2)},
        {"1/2/05", true, "01/02/2005", QDate(2005, 1, 2)},
        {"12252005", false, "12/25/2005", QDate(2005, 12, 25)},
        // Without validation only the parser reads it: the year is the century's first.
        {"12/25", false, "12/25/2000", QDate(2000, 12, 25)},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.typed);
        // A new spy for each row counts only that row's signals. The rows share one picker, so
        // each edit starts from the date of the row before.
        QSignalSpy changes(m_picker, &DatePicker::Change);
        TypeAndLeave(QString::fromLatin1(row.typed), row.validate);
        EXPECT_EQ(m_picker->Text(), QString::fromLatin1(row.shown));
        EXPECT_EQ(m_picker->Value(), QVariant(row.value));
        // Typing can move the date more than once on the way to the full text, so only a minimum
        // is checked.
        EXPECT_GE(changes.count(), 1);
    }
}

TEST_F(Picker, TypingUpdatesTheDateBeforeTheTextIsCommitted)
{
    QSignalSpy textChanges(m_picker, &DatePicker::TextChange);
    m_picker->textBox()->setFocus();
    QTest::keyClicks(m_picker->textBox(), QStringLiteral("0102"));
    // "0102" is month 1 and day 2 with no year, which gives the year 2000; the next two digits
    // turn it into 2005. The focus has not moved, so the text stays as typed, and six keys make
    // six TextChange signals.
    EXPECT_EQ(m_picker->Value(), QVariant(QDate(2000, 1, 2)));
    QTest::keyClicks(m_picker->textBox(), QStringLiteral("05"));
    EXPECT_EQ(m_picker->Value(), QVariant(QDate(2005, 1, 2)));
    EXPECT_EQ(m_picker->Text(), QStringLiteral("010205"));
    EXPECT_EQ(textChanges.count(), 6);
}

TEST_F(Picker, BadTextBringsTheLastGoodValueBack)
{
    // A new picker has no value from before the edit: no date.
    TypeAndLeave(QStringLiteral("abc"), true);
    EXPECT_EQ(m_picker->Text(), QString());
    EXPECT_TRUE(Variant::IsNull(m_picker->Value()));

    TypeAndLeave(QStringLiteral("3/4/2026"), true);
    // The steps below fall back to this date, so the test stops here if it was not taken.
    ASSERT_EQ(m_picker->Text(), QStringLiteral("03/04/2026"));
    TypeAndLeave(QStringLiteral("abc"), true);
    EXPECT_EQ(m_picker->Text(), QStringLiteral("03/04/2026"));
    EXPECT_EQ(m_picker->Value(), QVariant(QDate(2026, 3, 4)));
    // Typing "2/3" on the way moved the stored date; validation still restores the old one.
    TypeAndLeave(QStringLiteral("2/30/2026"), true);
    EXPECT_EQ(m_picker->Text(), QStringLiteral("03/04/2026"));
    EXPECT_EQ(m_picker->Value(), QVariant(QDate(2026, 3, 4)));

    // Empty text cannot be a Value: validation puts the date back.
    TypeAndLeave(QString(), true);
    EXPECT_EQ(m_picker->Text(), QStringLiteral("03/04/2026"));
    EXPECT_EQ(m_picker->Value(), QVariant(QDate(2026, 3, 4)));
}

TEST_F(Picker, EmptiedTextWithoutValidationFollowsAllowNull)
{
    m_picker->SetValue(QDate(2026, 3, 4));
    TypeAndLeave(QString(), false);
    EXPECT_EQ(m_picker->Text(), QString());
    EXPECT_TRUE(Variant::IsNull(m_picker->Value()));

    // The value is set before AllowNull is turned off; in the other order, the picker would first
    // take today's date, because it holds none at that point.
    m_picker->SetValue(QDate(2026, 3, 4));
    m_picker->SetAllowNull(false);
    TypeAndLeave(QString(), false);
    EXPECT_EQ(m_picker->Text(), QStringLiteral("03/04/2026"));
    EXPECT_EQ(m_picker->Value(), QVariant(QDate(2026, 3, 4)));
}

TEST_F(Picker, NullRule)
{
    QSignalSpy changes(m_picker, &DatePicker::Change);
    m_picker->SetValue(QDate(2026, 3, 4));
    EXPECT_EQ(changes.count(), 1);
    EXPECT_EQ(m_picker->Text(), QStringLiteral("03/04/2026"));

    m_picker->SetValue(Variant::Null());
    EXPECT_EQ(m_picker->Text(), QString());
    EXPECT_TRUE(Variant::IsNull(m_picker->Value()));
    // Clearing the date raises no Change, so the count stays at the one from setting it.
    EXPECT_EQ(changes.count(), 1);

    // Without AllowNull no date is no choice: today's date is taken.
    m_picker->SetAllowNull(false);
    EXPECT_EQ(m_picker->Value(), QVariant(kToday));
    EXPECT_EQ(m_picker->Text(), QStringLiteral("12/14/2026"));

    // Null is still accepted by code; the text then shows the zero date, Value stays Null.
    m_picker->SetValue(Variant::Null());
    EXPECT_TRUE(Variant::IsNull(m_picker->Value()));
    EXPECT_EQ(m_picker->Text(), QStringLiteral("12/30/1899"));
}

TEST_F(Picker, SettingValueAndText)
{
    // Both calls must throw and leave the picker as it was, with no date and no text.
    EXPECT_THROW(m_picker->SetValue(QStringLiteral("abc")), CorbaltError);
    EXPECT_THROW(m_picker->SetValue(QString()), CorbaltError);
    EXPECT_TRUE(Variant::IsNull(m_picker->Value()));
    EXPECT_EQ(m_picker->Text(), QString());

    m_picker->SetValue(QStringLiteral("12/25/2026"));
    EXPECT_EQ(m_picker->Value(), QVariant(QDate(2026, 12, 25)));
    // Only the date part of a date with a time is kept.
    m_picker->SetValue(QDateTime(QDate(2026, 7, 4), QTime(19, 30)));
    EXPECT_EQ(m_picker->Value(), QVariant(QDate(2026, 7, 4)));

    m_picker->SetText(QStringLiteral("020305"));
    EXPECT_EQ(m_picker->Text(), QStringLiteral("02/03/2005"));
    EXPECT_EQ(m_picker->Value(), QVariant(QDate(2005, 2, 3)));

    // The month-first parser finds no month in "February 3, 2005" and rejects it, so getting
    // 02/03/2005 back further down rests on the date held, not on the text shown.
    m_picker->SetDataFormat(QStringLiteral("mmmm d, yyyy"));
    EXPECT_EQ(m_picker->Text(), QStringLiteral("February 3, 2005"));
    m_picker->SetDataFormat(QStringLiteral("  "));
    EXPECT_EQ(m_picker->DataFormat(), QStringLiteral("MM/DD/YYYY"));
    EXPECT_EQ(m_picker->Text(), QStringLiteral("02/03/2005"));
}

TEST_F(Picker, LockedHidesTheButton)
{
    m_picker->SetLocked(true);
    EXPECT_TRUE(m_picker->textBox()->isReadOnly());
    // isVisible() is true only inside a shown window, which SetUp provides.
    EXPECT_FALSE(m_picker->button()->isVisible());
    m_picker->SetLocked(false);
    EXPECT_FALSE(m_picker->textBox()->isReadOnly());
    EXPECT_TRUE(m_picker->button()->isVisible());
}

TEST_F(Picker, CalendarSetsTheDateOrClosesWithoutChange)
{
    m_picker->SetValue(QDate(2026, 3, 4));
    QSignalSpy clicks(m_picker, &DatePicker::ButtonClick);
    QSignalSpy changes(m_picker, &DatePicker::Change);
    QDate shownOnOpen;
    QRect calendarRect;
    // Picks the next day with the keyboard.
    QTimer::singleShot(0, [&] {
        frmDate *open = DatePicker::OpenCalendar();
        // A failed ASSERT here returns from the lambda only, not from the test.
        ASSERT_NE(open, nullptr);
        shownOnOpen = open->calendar()->selectedDate();
        EXPECT_EQ(open->calendar()->firstDayOfWeek(), QLocale::system().firstDayOfWeek());
        EXPECT_EQ(open->calendar()->verticalHeaderFormat(), QCalendarWidget::NoVerticalHeader);
        calendarRect = open->geometry();
        auto *days = open->calendar()->findChild<QTableView *>();
        // The popup has to be closed even on failure, because the mouse click that opened it
        // returns only after it closes.
        if (!days) {
            ADD_FAILURE() << "no day table in the calendar";
            open->reject();
            return;
        }
        // Right moves the selection from March 4 to March 5, and Return chooses it, which closes
        // the window.
        QTest::keyClick(days, Qt::Key_Right);
        QTest::keyClick(days, Qt::Key_Return);
    });
    // Blocks while the calendar is open. The timer is therefore queued beforehand and runs during
    // this call, while the locals it captures by reference still exist.
    QTest::mouseClick(m_picker->button(), Qt::LeftButton);
    EXPECT_EQ(clicks.count(), 1);
    EXPECT_EQ(shownOnOpen, QDate(2026, 3, 4));
    EXPECT_EQ(m_picker->Value(), QVariant(QDate(2026, 3, 5)));
    EXPECT_EQ(m_picker->Text(), QStringLiteral("03/05/2026"));
    EXPECT_EQ(changes.count(), 1);
    EXPECT_EQ(DatePicker::OpenCalendar(), nullptr);
    // Only the right edges are compared, since whether the calendar opens above or below depends
    // on the room on the screen.
    const QRect control(m_picker->mapToGlobal(QPoint(0, 0)), m_picker->size());
    EXPECT_EQ(calendarRect.x() + calendarRect.width(), control.x() + control.width());

    QTimer::singleShot(0, [&] {
        frmDate *open = DatePicker::OpenCalendar();
        ASSERT_NE(open, nullptr);
        QTest::keyClick(open, Qt::Key_Escape);
    });
    QTest::mouseClick(m_picker->button(), Qt::LeftButton);
    EXPECT_EQ(m_picker->Value(), QVariant(QDate(2026, 3, 5)));
    // Still the one Change from the first opening; Escape adds none.
    EXPECT_EQ(changes.count(), 1);
    EXPECT_EQ(DatePicker::OpenCalendar(), nullptr);
}

} // namespace
