/*
 * Runs one table of college names through NormalizeCollegeName under both rule sets, the default
 * one for the lines feeds and the Schedule one, so a change to a shared rule shows in both
 * columns. Names come back trimmed and in capitals, and the two results differ here in the "S
 * CAROLINA" row alone.
 */
#include "business/weblines/CollegeNames.h"

#include "testing/TestSupport.h"

#include <gtest/gtest.h>

using namespace Corbalt;

TEST(CollegeNames, BothReadersRules)
{
    struct Case
    {
        const char *name;
        const char *lines;    // the lines feeds' result
        const char *schedule; // the schedule feed's, which keeps a leading "S "
    };
    // Small differences in the text matter. CAL IRVINE becomes UC IRVINE, but with ANTEATERS after
    // it the name stays. TOWSON STA shortens to TOWSON ST, while TOWSON STATE loses the word
    // altogether.
    const Case cases[] = {
        {"  kansas sta ", "KANSAS ST", "KANSAS ST"},
        {"KANSAS STAT", "KANSAS ST", "KANSAS ST"},
        {"KANSAS ST", "KANSAS ST", "KANSAS ST"},
        {"MIAMI (N)", "MIAMI", "MIAMI"},
        {"MIAMI(N)", "MIAMI", "MIAMI"},
        {"BOSTON U", "BOSTON", "BOSTON"},
        {"U", "U", "U"},
        {"BOSTON COLLE", "BOSTON COLLEGE", "BOSTON COLLEGE"},
        {"SO MISS", "SOUTHERN MISS", "SOUTHERN MISS"},
        {"NO IOWA", "NORTHERN IOWA", "NORTHERN IOWA"},
        {"S CAROLINA", "SOUTH CAROLINA", "S CAROLINA"},
        {"SAINT MARYS CA", "ST MARYS", "ST MARYS"},
        {"Saint Mary", "ST MARYS", "ST MARYS"},
        {"cal irvine", "UC IRVINE", "UC IRVINE"},
        {"CAL IRVINE ANTEATERS", "CAL IRVINE ANTEATERS", "CAL IRVINE ANTEATERS"},
        {"TOWSON STA", "TOWSON ST", "TOWSON ST"},
        {"TOWSON STATE", "TOWSON", "TOWSON"},
        {"BOWLING GREE (N)", "BOWLING GREEN", "BOWLING GREEN"},
        {"CS SACRAMENTO", "SACRAMENTO STATE", "SACRAMENTO STATE"},
        {"TENNESSEE CHAT", "CHATTANOOGA", "CHATTANOOGA"},
        {"S ", "S", "S"}, // trimmed first: no "S " left to spell out
        {"", "", ""},
    };
    for (const Case &c : cases) {
        const QString name = QString::fromLatin1(c.name);
        EXPECT_EQ(NormalizeCollegeName(name), QString::fromLatin1(c.lines)) << c.name;
        EXPECT_EQ(NormalizeCollegeName(name, CollegeNameRules::Schedule), QString::fromLatin1(c.schedule)) << c.name;
    }
}
