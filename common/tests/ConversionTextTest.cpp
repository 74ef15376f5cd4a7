/*
 * Checks wildcard matching and the text helpers that cut, search, replace and recase strings, with
 * positions counted from one. The Like rows hold inputs and the call is made in the loop. The
 * helper rows hold results computed while the table is being built, so their loops merely compare,
 * and a row's name is not yet in the trace while its call runs. Arguments that must be refused are
 * tested apart from the tables.
 */
#include "testing/TestSupport.h"

#include "common/Conversion.h"
#include "common/RuntimeErrors.h"

#include <gtest/gtest.h>

using namespace Corbalt;
using namespace Corbalt::Conv;

// A star stands for a run of characters, possibly none, a question mark for one character, a hash
// for one digit, and brackets for one character from a list, negated by a leading exclamation
// mark. The pattern must cover the whole text, so "abcd" does not match "a*c".
TEST(Like, MatchesTheWholeTextCaseSensitively)
{
    struct Row
    {
        const char *text;
        const char *pattern;
        bool expected;
    };
    // Stars must be able to give way and retry: in "mississippi" against "m*s*i" the first i after
    // an s is not the last character, so the star has to take more. Inside brackets the wildcards
    // are literal, as are a hyphen at either end and a lone exclamation mark. An empty pair of
    // brackets consumes nothing, so "ab" matches "a[]b".
    const Row rows[] = {
        {"abc", "a*", true},         {"abc", "*c", true},         {"abc", "a?c", true},
        {"abc", "a?", false},        {"abc", "*b*", true},        {"aXbXc", "a*b*c", true},
        {"abcd", "a*c", false},      {"mississippi", "*sip*", true}, {"mississippi", "m*s*i", true},
        {"a1c", "a#c", true},        {"abc", "a#c", false},       {"12/14/2026", "##/##/####", true},
        {"B", "[A-Z]", true},        {"b", "[A-Z]", false},       {"ABC", "abc", false},
        {"x", "[!0-9]", true},       {"5", "[!0-9]", false},      {"b", "[abc]", true},
        {"d", "[abc]", false},       {"Q7", "[A-Z][0-9]", true},  {"[", "[[]", true},
        {"a[b", "a[[]b", true},      {"*", "[*]", true},          {"a", "[*]", false},
        {"?", "[?]", true},          {"#", "[#]", true},          {"a-b", "a[-]b", true},
        {"a-b", "a[a-]b", true},     {"!", "[!]", true},          {"ab", "a[]b", true},
        {"a]", "a]", true},          {"", "*", true},             {"", "", true},
        {"a", "", false},            {"", "?", false},            {"abc", "***", true},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(std::string(row.text) + " Like " + row.pattern);
        EXPECT_EQ(Like(row.text, row.pattern), row.expected);
    }
}

// An unclosed list and a range running downwards raise instead of counting as no match.
TEST(Like, MalformedPatternsRaise)
{
    EXPECT_CORBALT_ERROR(Like("a", "[a"), RuntimeError::InvalidPatternString);
    EXPECT_CORBALT_ERROR(Like("a", "[z-a]"), RuntimeError::InvalidPatternString);
}

TEST(TextHelpers, PiecesCountFromOne)
{
    struct Row
    {
        const char *name;
        QString result;
        const char *expected;
    };
    // Trimming removes spaces but stops at a tab, so the space in front of that tab survives too.
    // Replace takes start, then count, and -1 means no limit; its result begins at start, so
    // "a-b-c" from 3 becomes "b+c". For proper case a word begins after a blank, not after a digit
    // or apostrophe, hence "3rd" and "O'neil".
    const Row rows[] = {
        {"trim spaces only", Trim("  a b \t "), "a b \t"},
        {"ltrim", LTrim("  a  "), "a  "},
        {"rtrim", RTrim("  a  "), "  a"},
        {"left", Left("abc", 2), "ab"},
        {"left beyond", Left("abc", 5), "abc"},
        {"right", Right("abc", 2), "bc"},
        {"mid", Mid("abcdef", 2, 3), "bcd"},
        {"mid to the end", Mid("abcdef", 4), "def"},
        {"mid beyond the end", Mid("abc", 5), ""},
        {"replace all", Replace("a-b-c", "-", "+"), "a+b+c"},
        {"replace count", Replace("a-b-c", "-", "+", 1, 1), "a+b-c"},
        {"replace drops text before start", Replace("a-b-c", "-", "+", 3), "b+c"},
        {"replace with nothing", Replace("aaa", "a", ""), ""},
        {"replace without case", Replace("Abca", "a", "x", 1, -1, Qt::CaseInsensitive), "xbcx"},
        {"replace empty find", Replace("abc", "", "x"), "abc"},
        {"proper case", StrConvProper("JOHN o'NEIL smith"), "John O'neil Smith"},
        {"proper case keeps blanks", StrConvProper("  new\tyork"), "  New\tYork"},
        {"proper case after a digit", StrConvProper("3RD street"), "3rd Street"},
        {"space", Space(3), "   "},
        {"string", String(3, QLatin1Char('x')), "xxx"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.result, QString::fromUtf8(row.expected));
    }
}

TEST(TextHelpers, Positions)
{
    struct Row
    {
        const char *name;
        qsizetype result;
        qsizetype expected;
    };
    // Zero means not found. InStr with a start still counts from the beginning of the text, so
    // searching "abcabc" from 4 finds c at 6. For InStrRev the start bounds where a match may end:
    // with 5, the match on 5 and 6 is out and the one at 2 is found.
    const Row rows[] = {
        {"instr", InStr("abcabc", "c"), 3},
        {"instr from start", InStr(4, "abcabc", "c"), 6},
        {"instr absent", InStr("abc", "x"), 0},
        {"instr empty find", InStr(2, "abc", ""), 2},
        {"instr start beyond", InStr(5, "abc", "a"), 0},
        {"instr empty text", InStr("", "a"), 0},
        {"instr without case", InStr("ABC", "b", Qt::CaseInsensitive), 2},
        {"instr with case", InStr("ABC", "b"), 0},
        {"instrrev", InStrRev("abcabc", "bc"), 5},
        {"instrrev within start", InStrRev("abcabc", "bc", 5), 2},
        {"instrrev absent", InStrRev("abc", "x"), 0},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.result, row.expected);
    }
}

// Negative lengths and positions below one raise, whereas positions past the end quietly give a
// shorter text or 0 in the tables above.
TEST(TextHelpers, RefusedArgumentsRaise)
{
    EXPECT_CORBALT_ERROR(Left("abc", -1), RuntimeError::InvalidProcedureCall);
    EXPECT_CORBALT_ERROR(Mid("abc", 0), RuntimeError::InvalidProcedureCall);
    EXPECT_CORBALT_ERROR(InStr(0, "abc", "a"), RuntimeError::InvalidProcedureCall);
    EXPECT_CORBALT_ERROR(InStrRev("abc", "a", 0), RuntimeError::InvalidProcedureCall);
    EXPECT_CORBALT_ERROR(Space(-1), RuntimeError::InvalidProcedureCall);
}
