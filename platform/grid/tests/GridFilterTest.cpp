// The filter text a grid's filter row becomes, and the heading click's sort.

#include "platform/grid/GridFilter.h"

#include <gtest/gtest.h>

using namespace Corbalt::Platform;

namespace {

// Passed as the second member of each GridFilterCell. The same typed text can be a prefix search
// in a kText column and a refusal in a kInteger one.
constexpr int kInteger = 2, kDate = 7, kText = 8;

// Cells as typed and the result they must give. Where the outcome is not Filter, the cases expect
// an empty text.
struct FilterCase
{
    const char *name;
    QList<GridFilterCell> cells;
    GridFilter::Outcome outcome;
    QString text;
};

TEST(GridFilterTest, CellsBecomeOneFilterText)
{
    // One refused cell voids the whole filter: in the last case Alias "a" alone would give a
    // clause, but the date cell beside it leaves the text empty. Blanks around a number are
    // dropped, so " 12 " gives 12.
    const QList<FilterCase> cases = {
        {"nothing filled", {}, GridFilter::Outcome::Filter, QString()},
        {"blank cell is no clause", {{"Alias", kText, "   "}}, GridFilter::Outcome::Filter, QString()},
        {"prefix of a text", {{"Alias", kText, "Sm"}}, GridFilter::Outcome::Filter, "[Alias] LIKE 'Sm%'"},
        {"apostrophe doubled", {{"Last Name", kText, "O'Br"}}, GridFilter::Outcome::Filter,
         "[Last Name] LIKE 'O''Br%'"},
        {"two columns with AND", {{"Alias", kText, "a"}, {"Phone", kText, "555"}}, GridFilter::Outcome::Filter,
         "[Alias] LIKE 'a%' AND [Phone] LIKE '555%'"},
        {"whole number", {{"PlayerID", kInteger, " 12 "}}, GridFilter::Outcome::Filter, "[PlayerID] = 12"},
        {"letters in an integer column", {{"PlayerID", kInteger, "1 OR 1=1"}},
         GridFilter::Outcome::NotWholeNumber, QString()},
        {"decimal in an integer column", {{"PlayerID", kInteger, "1.5"}}, GridFilter::Outcome::NotWholeNumber,
         QString()},
        {"date column", {{"Alias", kText, "a"}, {"Added", kDate, "1/1"}}, GridFilter::Outcome::DateColumn,
         QString()},
    };
    // EXPECT rather than ASSERT lets the remaining cases run after a mismatch, and the name tells
    // which one failed.
    for (const FilterCase &c : cases) {
        const GridFilter filter = BuildGridFilter(c.cells);
        EXPECT_EQ(filter.outcome, c.outcome) << c.name;
        EXPECT_EQ(filter.text, c.text) << c.name;
    }
}

TEST(GridFilterTest, SortDirectionFollowsThePreviousSortText)
{
    // Only the direction in the previous text counts, not its column: an exact "Asc" turns to
    // "Desc", while an empty text, "Desc" or "ASC" gives "Asc".
    EXPECT_EQ(ToggledSort(QString(), "Alias"), "[Alias] Asc");
    EXPECT_EQ(ToggledSort("[Alias] Asc", "Alias"), "[Alias] Desc");
    EXPECT_EQ(ToggledSort("[Alias] Desc", "Alias"), "[Alias] Asc");
    // Ascending on one column, then a click on another: that one descending.
    EXPECT_EQ(ToggledSort("[Alias] Asc", "Last Name"), "[Last Name] Desc");
    // "ASC" in capitals is not "Asc".
    EXPECT_EQ(ToggledSort("Alias ASC", "Alias"), "[Alias] Asc");
}

} // namespace
