/*
 * Walks through page text by cutting it down marker by marker and reading the values in between.
 * CutPast shortens the remaining text, called W here, while ValueBefore only looks into it, so a
 * value can be read again until the next cut. Positions count from 1, and 0 means not found.
 */
#include "business/weblines/TextWalk.h"

#include "common/CorbaltError.h"

#include "testing/TestSupport.h"

#include <gtest/gtest.h>

using namespace Corbalt;

TEST(TextWalk, CutsPastMarkersAndReadsValuesBeforeEndTags)
{
    TextWalk walk(QStringLiteral("<div class=\"rot-number\">901</div><div class=\"name\"><a>Reds</a></div>"));
    walk.CutPast(QStringLiteral("<div class=\"rot-number\""));
    EXPECT_EQ(walk.Position(), 1);
    EXPECT_EQ(walk.ValueBefore(QStringLiteral("</div>")), QStringLiteral("901"));
    // W is now ">901</div>" and so on, which puts "</div>" at position 5; the value is what lies
    // between the last '>' and the marker.
    EXPECT_EQ(walk.Position(), 5); // the value step leaves W as it was
    walk.CutPast(QStringLiteral("<a>"));
    EXPECT_EQ(walk.ValueBefore(QStringLiteral("</a>")), QStringLiteral("Reds")); // no '>' before: from W's start
    EXPECT_EQ(walk.Text(), QStringLiteral("Reds</a></div>"));
}

TEST(TextWalk, AMissingMarkerKeepsWalkingButAMissingEndFails)
{
    // Both outcomes of CutPast fit one sum, position + length - 1: the 23-character marker found
    // at 1 above drops 23 characters, and "XYZ" at 0 drops 0 + 3 - 1 = 2.
    TextWalk walk(QStringLiteral("abcdef>x</td>"));
    walk.CutPast(QStringLiteral("XYZ"));
    EXPECT_EQ(walk.Position(), 0);
    EXPECT_EQ(walk.Text(), QStringLiteral("cdef>x</td>")); // loses length - 1 characters
    EXPECT_EQ(walk.Find(QStringLiteral("</span>")), 0);
    // The failed read leaves the walk usable, as the next read on the same text shows.
    EXPECT_THROW(walk.ValueBefore(QStringLiteral("</span>")), CorbaltError);
    // An end marker that begins with '>' gives an empty value.
    EXPECT_EQ(walk.ValueBefore(QStringLiteral(">x</td>")), QString());
}

TEST(TextWalk, OffRuleAndCellNumbers)
{
    // The rule is not a test for blankness: a price followed by four "&nbsp;" turns into "OFF",
    // while three "&nbsp;" alone come back unchanged.
    struct Case { const char *value; const char *expected; };
    for (const Case &c : {Case{"-", "OFF"}, Case{"", "OFF"}, Case{"-110&nbsp;&nbsp;&nbsp;&nbsp;", "OFF"},
                          Case{"-110", "-110"}, Case{"--", "--"}, Case{"&nbsp;&nbsp;&nbsp;", "&nbsp;&nbsp;&nbsp;"}})
        EXPECT_EQ(TextWalk::OffRule(QString::fromLatin1(c.value)), QString::fromLatin1(c.expected)) << c.value;
    EXPECT_EQ(TextWalk::CellNumber(QStringLiteral("25")), 25);
    // A cell that does not begin with a number counts as 0; text after a leading number is
    // ignored.
    EXPECT_EQ(TextWalk::CellNumber(QStringLiteral("&nbsp;")), 0);
    EXPECT_EQ(TextWalk::CellNumber(QStringLiteral("12 (OT)")), 12);
}
