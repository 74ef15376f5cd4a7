// The parameter inputs offscreen, without a database: the date range, the multi-value picker and
// the parameter row (as for a product other than XQB, so that no list fills itself).

#include "reporting/frmReports.h"
#include "reporting/rptParameter.h"

#include "common/widgets/Twips.h"
#include "testing/PromptRecorder.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>
#include <QTest>

using namespace Corbalt;
using namespace Corbalt::Reporting;

namespace {

// Constructing an item with the list as its parent appends it and hands it to the list. The key
// goes under Qt::UserRole, the role from which the test on moved entries reads it back.
void AddEntries(QListWidget &list, const QList<std::pair<QString, int>> &entries)
{
    for (const auto &[text, key] : entries) {
        auto *item = new QListWidgetItem(text, &list);
        item->setData(Qt::UserRole, key);
    }
}

QStringList Texts(const QListWidget &list)
{
    QStringList texts;
    for (int i = 0; i < list.count(); ++i)
        texts << list.item(i)->text();
    return texts;
}

} // namespace

// On a row, a value without a comma changes neither date; an empty value empties both.
TEST(DateRangeRow, AValueWithoutACommaChangesNothing)
{
    rptParameter row({});
    row.SetControl(QStringLiteral("DateRange"));
    // The value comes back as it was given, while the box shows the same date padded to two digits
    // for month and day.
    row.SetValue(QStringLiteral("5/1/2026,5/9/2026"));
    EXPECT_EQ(row.Value(), QStringLiteral("5/1/2026,5/9/2026"));
    EXPECT_EQ(row.dpDateRange()->dpStartValue()->Text(), QStringLiteral("05/01/2026"));
    // Without a comma the split fails, and the row swallows that error and keeps both dates.
    row.SetValue(QStringLiteral("6/1/2026"));
    EXPECT_EQ(row.Value(), QStringLiteral("5/1/2026,5/9/2026"));
    // A leading comma is a complete value: it empties the start and sets the end.
    row.SetValue(QStringLiteral(",6/2/2026"));
    EXPECT_EQ(row.Value(), QStringLiteral(",6/2/2026"));
    EXPECT_TRUE(row.dpDateRange()->dpStartValue()->Text().isEmpty());
    row.SetValue(QString());
    EXPECT_EQ(row.Value(), QStringLiteral(","));
}

// The user empties the end box and leaves it: the value ends with the comma; a typed start
// date is taken as the box shows it.
TEST(DateRange, LeavingABoxTakesItsText)
{
    QWidget window;
    auto *range = new RptDateRange(&window);
    // A second widget that can take the focus, so that the date boxes can be left. It is moved
    // down to keep it clear of the range.
    auto *after = new QLineEdit(&window);
    after->move(0, 40);
    window.show();
    window.activateWindow();
    // Focus changes reach the boxes only in an active window, and the checks below depend on them;
    // without one the test stops here.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    range->SetStartDate(QStringLiteral("5/1/2026"));
    range->SetEndDate(QStringLiteral("4/1/2026")); // before the start: accepted
    EXPECT_EQ(range->StartDate(), QStringLiteral("5/1/2026"));
    EXPECT_EQ(range->EndDate(), QStringLiteral("4/1/2026"));

    QLineEdit *end = range->dpEndValue()->textBox();
    end->setFocus();
    end->selectAll();
    QTest::keyClick(end, Qt::Key_Delete);
    // Moving the focus away is what makes the range take over the emptied text.
    after->setFocus();
    EXPECT_EQ(range->EndDate(), QString());

    QLineEdit *start = range->dpStartValue()->textBox();
    start->setFocus();
    start->selectAll();
    QTest::keyClicks(start, QStringLiteral("6/3/2026"));
    after->setFocus();
    // A date typed by the user is stored in the padded form the box shows, unlike one set by code,
    // which stayed "5/1/2026" above.
    EXPECT_EQ(range->StartDate(), QStringLiteral("06/03/2026"));
    // The design's size at the least, and room for a whole date in each box.
    EXPECT_GE(range->width(), Widgets::TwipsToPixelsX(3090, range));
    EXPECT_GE(range->height(), Widgets::TwipsToPixelsY(330, range));
    EXPECT_GE(range->dpStartValue()->width(), DateBoxWidth(*range->dpStartValue()));
    EXPECT_LE(range->dpEndValue()->geometry().right(), range->width());
}

TEST(MultiValue, ValueJoinsTheChosenTextsOrKeys)
{
    struct Row
    {
        const char *dataType;
        QList<std::pair<QString, int>> chosen;
        const char *value;
    };
    const QString a = QStringLiteral("A"), b = QStringLiteral("B");
    // Keys are joined for "Long", texts for "String", and the type is matched by exact case, so
    // "long" gives nothing. A single entry with an empty text reads ",", which sets it apart from
    // no choice at all. A comma inside a text is passed on unchanged.
    const Row rows[] = {
        {"String", {{a, 3}, {b, 7}}, "A,B"},
        {"Long", {{a, 3}, {b, 7}}, "3,7"},
        {"long", {{a, 3}, {b, 7}}, ""},
        {"String", {}, ""},
        {"String", {{QString(), 0}}, ","},
        {"String", {{QStringLiteral("x, y"), 1}}, "x, y"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.dataType);
        RptMultiValue picker({});
        AddEntries(*picker.lstValues(), row.chosen);
        // Moves the entries across in their listed order, which is the order the expected values
        // rely on.
        picker.cmdSelectAll_Click();
        picker.SetDataType(QString::fromLatin1(row.dataType));
        EXPECT_EQ(picker.Value(), QString::fromLatin1(row.value));
    }
}

// Follows five entries with keys 1 to 5 through both lists. The picker's value lists keys in the
// order of choosing, not in the order of the available list.
TEST(MultiValue, MovesKeepTheirKeysAndTheHighlightStepsBack)
{
    RptMultiValue picker({});
    picker.SetDataType(QStringLiteral("Long"));
    QListWidget &values = *picker.lstValues();
    AddEntries(values, {{"a", 1}, {"b", 2}, {"c", 3}, {"d", 4}, {"e", 5}});

    // With nothing highlighted the button moves nothing.
    picker.cmdSelect_Click(); // nothing highlighted
    EXPECT_EQ(picker.lstSelected()->count(), 0);

    // Row 2 is "c". Once it has gone the highlight steps back to row 1, "b"; when row 0, "a", goes
    // next there is no earlier row, so the highlight stays at 0.
    values.setCurrentRow(2);
    picker.cmdSelect_Click();
    EXPECT_EQ(values.currentRow(), 1);
    values.setCurrentRow(0);
    picker.cmdSelect_Click();
    EXPECT_EQ(values.currentRow(), 0);
    EXPECT_EQ(Texts(values), QStringList({"b", "d", "e"}));
    // "c" was chosen before "a", hence 3 before 1.
    EXPECT_EQ(picker.Value(), QStringLiteral("3,1"));

    // A moved-back entry goes to the end of the available list.
    picker.lstSelected()->setCurrentRow(0);
    picker.cmdDeselect_Click();
    EXPECT_EQ(Texts(values), QStringList({"b", "d", "e", "c"}));
    // The key travels with the entry, so "c" still carries 3 in its new place at the end.
    EXPECT_EQ(values.item(3)->data(Qt::UserRole).toInt(), 3);
    picker.cmdDeselectAll_Click();
    EXPECT_EQ(Texts(values), QStringList({"b", "d", "e", "c", "a"}));
    EXPECT_EQ(picker.Value(), QString());
}

// For a product other than XQB the picker has to leave its list empty although it holds a query
// and a known name. The two connections are empty as well, so nothing could be read.
TEST(MultiValue, AnotherProductFillsNothingAndTheSizeHolds)
{
    RptMultiValue picker({QStringLiteral("ZZ9"), {}, {}});
    picker.SetSourceSQL(QStringLiteral("SELECT 1, 'x'"));
    picker.SetParameterName(QStringLiteral("Bet Type"));
    EXPECT_EQ(picker.lstValues()->count(), 0);
    const int height = picker.height();
    picker.SetWidthTwips(3000);
    // 3000 is below the picker's least width and is raised to 4710; 6000 lies above it and is
    // taken as it is.
    EXPECT_EQ(picker.WidthTwips(), 4710);
    picker.SetWidthTwips(6000);
    EXPECT_EQ(picker.WidthTwips(), 6000);
    EXPECT_EQ(picker.height(), height);
    // Widening the picker adds room on its right and does not shift the second list, which stays
    // at 2640 twips.
    EXPECT_EQ(picker.lstSelected()->x(), Widgets::TwipsToPixelsX(2640, &picker)); // children stay
}

TEST(ParameterRow, ARequiredRowIsBoldAndRoomier)
{
    rptParameter row({});
    const QString name = QStringLiteral("Game Date Range");
    row.SetParameterName(name);
    // Measured with the row's font, which stays plain when the label turns bold. This is the base
    // for both widths.
    const int plain = QFontMetrics(row.font()).horizontalAdvance(name);
    EXPECT_EQ(row.LabelWidth(), plain);
    row.SetRequired(true);
    EXPECT_TRUE(row.lblParameter()->font().bold());
    QFont bold = row.font();
    bold.setBold(true);
    // The same rule as in sizeLabel: 1.3 times the plain width rounded up, or the bold text's
    // width if that is larger.
    const int expected = std::max(static_cast<int>(std::ceil(1.3 * plain)), QFontMetrics(bold).horizontalAdvance(name));
    EXPECT_EQ(row.LabelWidth(), expected);
    // A name set afterwards keeps the bold face and its room.
    row.SetParameterName(name);
    EXPECT_TRUE(row.lblParameter()->font().bold());
    EXPECT_EQ(row.LabelWidth(), expected);
    row.SetRequired(false);
    EXPECT_EQ(row.LabelWidth(), plain);
}

// One row goes through the kinds in turn, so each step also checks that the input shown before is
// hidden again.
TEST(ParameterRow, TheKindChoosesTheInputAndTheHeight)
{
    rptParameter row({});
    struct Row
    {
        const char *control;
        const char *input; // objectName; "" for none
        int height;
    };
    // MultiValue comes a second time just before the misspelt "combobox" so that the last case can
    // show the height being kept: no input appears and the row stays at 1755, not 435.
    const Row rows[] = {
        {"MultiValue", "mltValue", 1755}, {"TextBox", "txtValue", 435},     {"ComboBox", "cboValue", 435},
        {"DatePicker", "dpValue", 435},   {"LookUp", "luValue", 435},       {"DateRange", "dpDateRange", 435},
        {"MultiValue", "mltValue", 1755}, {"combobox", "", 1755},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.control);
        row.SetControl(QString::fromLatin1(r.control));
        QWidget *input = row.Input();
        EXPECT_EQ(input ? input->objectName() : QString(), QString::fromLatin1(r.input));
        // The row itself is not shown, so visibility is asked relative to it; isVisible() would be
        // false for every input.
        for (QWidget *each : std::initializer_list<QWidget *>{row.txtValue(), row.cboValue(), row.dpValue(), row.luValue(),
                                                              row.mltValue(), row.dpDateRange()})
            EXPECT_EQ(each->isVisibleTo(&row), each == input) << each->objectName().toStdString();
        EXPECT_EQ(row.HeightTwips(), r.height);
    }
    // 1500 is raised to the name column's 1860, which leaves 1860 - 1860 = 0 for the value box.
    row.SetWidthTwips(1500);
    EXPECT_EQ(row.WidthTwips(), 1860);
    EXPECT_EQ(row.ValueBoxWidthTwips(), 0);
}

// A list row reads its chosen entry as text or key; a value chooses the entry of that text.
TEST(ParameterRow, AComboBoxRowReadsItsChoiceByDataType)
{
    rptParameter row({});
    row.SetControl(QStringLiteral("ComboBox"));
    // The entries are added after SetControl because it clears the list.
    row.cboValue()->addItem(QStringLiteral("Yes"), 1);
    row.cboValue()->addItem(QStringLiteral("No"), 3);
    // Qt chose "Yes" when it was added to the empty list; this takes the choice away again.
    row.cboValue()->setCurrentIndex(-1);
    row.SetDataType(QStringLiteral("Long"));
    EXPECT_EQ(row.Value(), QString());
    row.SetValue(QStringLiteral("No"));
    EXPECT_EQ(row.Value(), QStringLiteral("3"));
    // No entry has this text, so "No" with key 3 stays chosen.
    row.SetValue(QStringLiteral("Maybe"));
    EXPECT_EQ(row.Value(), QStringLiteral("3"));
    // The type is looked up at each read, so the same choice now gives its text, and after
    // "string" nothing.
    row.SetDataType(QStringLiteral("String"));
    EXPECT_EQ(row.Value(), QStringLiteral("No"));
    row.SetDataType(QStringLiteral("string"));
    EXPECT_EQ(row.Value(), QString());
    // Kept as the catalogue's kinds say: a text box passes no value.
    row.SetControl(QStringLiteral("TextBox"));
    row.txtValue()->setText(QStringLiteral("12"));
    EXPECT_EQ(row.Value(), QString());
}

TEST(ParameterRow, ANameWithAPromptExplainsItself)
{
    // The recorder collects the prompts, so no message box waits for an answer during the test.
    Testing::PromptRecorder prompts;
    rptParameter row({});
    row.SetParameterName(QStringLiteral("Season"));
    row.lblParameter_Click();
    EXPECT_TRUE(prompts.empty());
    row.SetPrompt(QStringLiteral("One season.{crlf}Or none."));
    // A real click this time, to take the path through the event filter instead of calling the
    // slot directly.
    QTest::mouseClick(row.lblParameter(), Qt::LeftButton);
    ASSERT_EQ(prompts.prompts().size(), 1);
    EXPECT_EQ(prompts.last().text, QStringLiteral("One season.\nOr none."));
    EXPECT_EQ(prompts.last().title, QStringLiteral("Season"));
    // OKOnly adds no bits to the style, so the icon flag is all that remains.
    EXPECT_EQ(prompts.last().style, MsgBox::Question);
}

TEST(RunReport, OnlyTheseKindsReachTheReport)
{
    struct Row
    {
        const char *dataType, *control;
        bool passed;
    };
    // The data type is compared without regard to case and the control kind exactly: "LONG" with
    // "ComboBox" passes, "Long" with "lookup" does not. The two have to fit each other as well,
    // since "DateRange" passes for "Date" and not for "Long".
    const Row rows[] = {
        {"Long", "LookUp", true},      {"LONG", "ComboBox", true},   {"long", "MultiValue", true},
        {"Long", "DateRange", false},  {"Long", "lookup", false},    {"String", "MultiValue", true},
        {"String", "ComboBox", true},  {"String", "TextBox", false}, {"Date", "DateRange", true},
        {"Date", "DatePicker", false}, {"Text", "ComboBox", false},
    };
    for (const Row &row : rows)
        EXPECT_EQ(frmReports::IsPassedParameter(QString::fromLatin1(row.dataType), QString::fromLatin1(row.control)), row.passed)
            << row.dataType << " " << row.control;
}

TEST(OptionLists, EveryExactMarkerBecomesTheReportsKey)
{
    // The marker is replaced wherever it stands in the text, on both sides of the condition, while
    // the lower-case spelling is left alone.
    EXPECT_EQ(WithReportID(QStringLiteral("SELECT {{ReportID}}, 'a' WHERE 7 = {{ReportID}} OR '{{reportid}}' = ''"), 7),
              QStringLiteral("SELECT 7, 'a' WHERE 7 = 7 OR '{{reportid}}' = ''"));
}
