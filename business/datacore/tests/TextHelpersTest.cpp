/*
 * Tests the sorting of text tables and the translation of Spanish day and month names, and holds
 * some enumeration values to their numbers. None of it needs a database.
 */
#include "business/datacore/CEnum.h"
#include "business/datacore/TextHelpers.h"

#include <gtest/gtest.h>

using namespace Corbalt;
using namespace Corbalt::modCorbalt;

// Ordering is by character code, so "B" (66) comes before "a" (97) and "b" (98); ignoring case
// would put "a" first.
TEST(SortArray2D, OrdersDataRowsByCodesAndLeavesTheSpareRowAndColumn)
{
    TextTable table(2, 3); // two data columns, three data rows, one spare of each
    const char *rows[][3] = {{"b", "2", "spare-col0"}, {"a", "1", "spare-col1"}, {"B", "3", "spare-col2"}};
    for (int r = 0; r < 3; ++r) {
        table(0, r) = QString::fromLatin1(rows[r][0]);
        table(1, r) = QString::fromLatin1(rows[r][1]);
        table(2, r) = QString::fromLatin1(rows[r][2]);
    }
    // "0" (48) has a lower code than any of the letters, so it would move to the top if the spare
    // row were sorted too.
    table(0, 3) = QStringLiteral("0");
    SortArray2D(table, 0);
    EXPECT_EQ(table(0, 0), QStringLiteral("B"));
    EXPECT_EQ(table(1, 0), QStringLiteral("3"));
    EXPECT_EQ(table(0, 1), QStringLiteral("a"));
    EXPECT_EQ(table(1, 1), QStringLiteral("1"));
    EXPECT_EQ(table(0, 2), QStringLiteral("b"));
    EXPECT_EQ(table(1, 2), QStringLiteral("2"));
    // This text started beside "b" and now stands beside "B": the spare column doesn't travel with
    // its row.
    EXPECT_EQ(table(2, 0), QStringLiteral("spare-col0"));
    EXPECT_EQ(table(0, 3), QStringLiteral("0"));

    // A single data row has nothing to be compared with and must come through unchanged.
    TextTable one(1, 1);
    one(0, 0) = QStringLiteral("z");
    SortArray2D(one, 0);
    EXPECT_EQ(one(0, 0), QStringLiteral("z"));
}

// Case and accents must both match, so "Sabado" and "LUNES" stay as they are. Words that are no
// day or month, such as "de", are kept, and a text of blanks gives an empty one.
TEST(SpanishDateToEnglish, ReplacesExactNamesOnly)
{
    EXPECT_EQ(SpanishDateToEnglish(QStringLiteral("Sábado, 3 de Enero de 2026")),
              QStringLiteral("Saturday, 3 de January de 2026"));
    EXPECT_EQ(SpanishDateToEnglish(QStringLiteral("Miércoles 1 Diciembre")), QStringLiteral("Wednesday 1 December"));
    EXPECT_EQ(SpanishDateToEnglish(QStringLiteral("sabado Sabado LUNES")), QStringLiteral("sabado Sabado LUNES"));
    EXPECT_EQ(SpanishDateToEnglish(QStringLiteral("   ")), QString());
}

// Reordering the enumerators or inserting one would shift these numbers and fail here.
TEST(Enumerations, KeepTheirFixedValues)
{
    EXPECT_EQ(GetDataType::GameDates, 9);
    EXPECT_EQ(GetDataType::ParlayTeaserOdds, 11);
    EXPECT_EQ(GetDataType::WagerCustomBet, 14);
    EXPECT_EQ(static_cast<int>(WagerSearchType::SummaryGrid), 3);
    EXPECT_EQ(static_cast<int>(WagerSearchType::MadePicksOnly), 2);
    EXPECT_EQ(static_cast<int>(SportType::WNBA), 8);
}
