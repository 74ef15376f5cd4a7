#include "platform/grid/ArrayRows.h"
#include "platform/grid/DataGrid.h"
#include "platform/grid/GridExport.h"

#include <gtest/gtest.h>

namespace Corbalt::Platform {
namespace {

// One cell per row under the heading "Cell"; the exported lines after the heading.
QStringList exportedLines(const QStringList &cells, GridExportFormat format)
{
    ArrayRows rows(static_cast<int>(cells.size()), 1);
    for (int r = 0; r < cells.size(); ++r)
        rows.SetValue(r, 0, cells.at(r));
    DataGrid grid;
    grid.SetArray(nullptr);
    grid.SetColumnCaption(0, QStringLiteral("Cell"));
    grid.SetArray(&rows);
    QStringList lines = GridExportText(grid, format).split(QStringLiteral("\r\n"));
    EXPECT_EQ(lines.takeFirst(), QStringLiteral("Cell"));
    EXPECT_EQ(lines.takeLast(), QString()) << "every line ends with CR LF";
    return lines;
}

TEST(GridExport, DelimitedFieldsNeverStartAFormulaAndLoseControlCharacters)
{
    struct Case
    {
        QString cell, csv, tab;
    };
    const QList<Case> cases = {
        {"=HYPERLINK(\"http://x.test\",\"Pay\")", "\"'=HYPERLINK(\"\"http://x.test\"\",\"\"Pay\"\")\"",
         "'=HYPERLINK(\"http://x.test\",\"Pay\")"},
        {"+1+1", "'+1+1", "'+1+1"},
        {"@SUM(A1)", "'@SUM(A1)", "'@SUM(A1)"},
        {"-2+3+cmd|' /C calc'!A0", "'-2+3+cmd|' /C calc'!A0", "'-2+3+cmd|' /C calc'!A0"},
        {"-", "'-", "'-"},
        // Numbers and amounts as a whole stay as they are.
        {"-5", "-5", "-5"},
        {"-3.5", "-3.5", "-3.5"},
        {"+150", "+150", "+150"},
        {"-$1,234.50", "\"-$1,234.50\"", "-$1,234.50"},
        {"Smith, J", "\"Smith, J\"", "Smith, J"},
        {"a=b", "a=b", "a=b"},
        // Control characters go, tab and line breaks stay (or become one blank in the tab kind).
        {QString::fromUtf8("A\x01" "b\x1b" "c\x7f"), "Abc", "Abc"},
        {QString::fromUtf8("\x02=1+1"), "'=1+1", "'=1+1"},
        {"Tab\tby", "Tab\tby", "Tab by"},
        {"\t=1+1", "\t=1+1", " =1+1"},
    };
    QStringList cells;
    for (const Case &c : cases)
        cells << c.cell;
    const QStringList csv = exportedLines(cells, GridExportFormat::CommaDelimited);
    const QStringList tab = exportedLines(cells, GridExportFormat::TabDelimited);
    ASSERT_EQ(csv.size(), cases.size());
    ASSERT_EQ(tab.size(), cases.size());
    for (int i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases.at(i).cell.toStdString());
        EXPECT_EQ(csv.at(i), cases.at(i).csv);
        EXPECT_EQ(tab.at(i), cases.at(i).tab);
    }
    // The HTML kind shows the texts as they are, escaped.
    ArrayRows rows(1, 1);
    rows.SetValue(0, 0, QStringLiteral("=1+1"));
    DataGrid grid;
    grid.SetArray(&rows);
    EXPECT_TRUE(GridExportText(grid, GridExportFormat::Html).contains(QStringLiteral("<td>=1+1</td>")));
}

} // namespace
} // namespace Corbalt::Platform
