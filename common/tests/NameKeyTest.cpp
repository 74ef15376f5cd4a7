/*
 * Checks which spellings of a name count as the same by comparing the keys of two texts, never a
 * key with a fixed text, so the form of the key itself stays free to change.
 */
#include "testing/TestSupport.h"

#include "common/NameKey.h"

#include <gtest/gtest.h>

using namespace Corbalt;

TEST(NameKey, BlanksCaseAndAccentsAside)
{
    struct Row
    {
        const char *name;
        QString a;
        QString b;
        bool same;
    };
    // The accented capital is one code point in one text and a letter plus U+0301 in the other;
    // both must give one key. Blanks are dropped at the ends only, so "New York" and "NewYork"
    // stay apart.
    const Row rows[] = {
        {"case", QStringLiteral("2030 Curling"), QStringLiteral("2030 curling"), true},
        {"accent and case", QStringLiteral("C\u00daRLING"), QStringLiteral("curling"), true},
        {"composed and decomposed", QStringLiteral("\u00c9mile"), QStringLiteral("E\u0301MILE"), true},
        {"tab at the end", QStringLiteral("Curling\t"), QStringLiteral("Curling"), true},
        {"no-break space at the end", QStringLiteral("Curling\u00a0"), QStringLiteral(" curling "), true},
        {"inner blank counts", QStringLiteral("New York"), QStringLiteral("NewYork"), false},
        {"other letters differ", QStringLiteral("Curling"), QStringLiteral("Hurling"), false},
        {"empty and blanks", QString(), QStringLiteral(" \t"), true},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(NameKey(row.a) == NameKey(row.b), row.same) << NameKey(row.a).toStdString() << " / "
                                                              << NameKey(row.b).toStdString();
    }
}
