/*
 * Pins the exact output of the helpers that turn messages into lists, underline a title and form a
 * plural, down to blanks and line breaks. The list functions are also compared with each other, so
 * a change to the bullet format shows up in more than one check.
 */
#include "app/screenkit/MessageTexts.h"

#include <gtest/gtest.h>

using namespace Corbalt;

TEST(MessageTexts, ListsOfMessages)
{
    const QStringList messages{QStringLiteral("Bet Type is required."), QStringLiteral("Wager amount cannot be zero.")};
    EXPECT_EQ(ScreenKit::CollectionToBulletList(messages),
              QStringLiteral("   * Bet Type is required.\r\n   * Wager amount cannot be zero.\r\n"));
    // The first flag gives the three-blank indent, the second the asterisk; with both set the
    // result is the bullet list.
    EXPECT_EQ(ScreenKit::CollectionToList(messages, true, true), ScreenKit::CollectionToBulletList(messages));
    EXPECT_EQ(ScreenKit::CollectionToList(messages, false, true),
              QStringLiteral("* Bet Type is required.\r\n* Wager amount cannot be zero.\r\n"));
    EXPECT_EQ(ScreenKit::CollectionToList(messages, true, false),
              QStringLiteral("   Bet Type is required.\r\n   Wager amount cannot be zero.\r\n"));
    // No messages give no text at all, not even a line break.
    EXPECT_EQ(ScreenKit::CollectionToBulletList({}), QString());
}

TEST(MessageTexts, TitledListsUnderlineNineTenthsOfTheTitleHalvesToEvenAtMost48)
{
    struct Case
    {
        int length, macrons;
    };
    // 0.9 x 17 = 15.3; 0.9 x 5 = 4.5 goes to 4, 0.9 x 15 = 13.5 to 14; 60 is held at 48.
    const Case cases[] = {{0, 0}, {5, 4}, {10, 9}, {15, 14}, {17, 15}, {25, 22}, {53, 48}, {60, 48}, {200, 48}};
    // 25 gives 22.5, which goes to the even 22; 53 gives 47.7 and reaches 48 by rounding, not by
    // the limit.
    for (const Case &c : cases) {
        const QString line = ScreenKit::MacronUnderline(c.length);
        EXPECT_EQ(line.size(), c.macrons) << c.length;
        // Size and count together show that the line holds nothing but macrons.
        EXPECT_EQ(line.count(QChar(0x00AF)), c.macrons) << c.length;
    }
    // "A @ B" has 5 characters, and 4.5 goes to 4. The titled list also ends with a blank line.
    const QString macrons(4, QChar(0x00AF));
    EXPECT_EQ(ScreenKit::TitledBulletList(QStringLiteral("A @ B"), {QStringLiteral("No score.")}),
              QStringLiteral("A @ B\r\n") + macrons + QStringLiteral("\r\n   * No score.\r\n\r\n"));
}

TEST(MessageTexts, PluralWordInCase)
{
    struct Row
    {
        const char *word;
        int mode;
        const char *expected;
    };
    // Mode 1 capitalises each word, 2 gives upper case, 3 lower case, and 5 leaves the letters as
    // they are. Outer blanks are trimmed first, a blank word stays empty instead of becoming "s",
    // and a word already ending in S, as "UnitS", gets no second one.
    for (const Row &row : {Row{" unit ", 1, "Units"}, Row{"dollar", 2, "DOLLARS"}, Row{"POINTS", 3, "points"},
                           Row{"UnitS", 1, "Units"}, Row{"", 2, ""}, Row{"   ", 1, ""}, Row{" uNit ", 5, "uNits"},
                           Row{"big unit", 1, "Big Units"}}) {
        EXPECT_EQ(ScreenKit::PluralWordInCase(QString::fromLatin1(row.word), row.mode), QString::fromLatin1(row.expected))
            << '"' << row.word << "\" " << row.mode;
    }
}
