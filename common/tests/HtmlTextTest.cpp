/*
 * Checks the HTML escaper by running the same texts through both of its modes. Angle brackets,
 * ampersands and double quotes are replaced alike in either mode; the modes differ in whether a
 * non-ASCII character becomes a numeric reference or stays as it is.
 */
#include "testing/TestSupport.h"

#include "common/HtmlText.h"

#include <gtest/gtest.h>

using namespace Corbalt;

// Each page writer's choice: reports carry references, the lines page and grid exports leave
// non-ASCII to their file encoding.
TEST(HtmlText, EscapedMarkupAndNonAscii)
{
    struct Row
    {
        const char *name;
        QString text;
        QString references;
        QString asIs;
    };
    // The first half of a surrogate pair with no second half is not a character. Both modes must
    // turn it into U+FFFD, decimal 65533, even the one that otherwise leaves non-ASCII alone.
    const QString loneHalf = QString(QChar(char16_t(0xD83C))) + u'x';
    // Input counts as plain text, so an existing entity has its ampersand escaped again; escaping
    // twice therefore changes the result. U+1F3C8 takes two UTF-16 units but must yield one
    // reference, 127944.
    const Row rows[] = {
        {"empty", QString(), QString(), QString()},
        {"markup", QStringLiteral("<b>Tom & \"Jo\"</b>"), QStringLiteral("&lt;b&gt;Tom &amp; &quot;Jo&quot;&lt;/b&gt;"),
         QStringLiteral("&lt;b&gt;Tom &amp; &quot;Jo&quot;&lt;/b&gt;")},
        {"apostrophe stays", QStringLiteral("O'Brien"), QStringLiteral("O'Brien"), QStringLiteral("O'Brien")},
        {"already an entity is text", QStringLiteral("&amp;"), QStringLiteral("&amp;amp;"), QStringLiteral("&amp;amp;")},
        {"latin letter", QStringLiteral("Zo\u00eb"), QStringLiteral("Zo&#235;"), QStringLiteral("Zo\u00eb")},
        {"euro", QStringLiteral("\u20ac5"), QStringLiteral("&#8364;5"), QStringLiteral("\u20ac5")},
        {"beyond the first plane", QStringLiteral("\U0001F3C8 & co"), QStringLiteral("&#127944; &amp; co"),
         QStringLiteral("\U0001F3C8 &amp; co")},
        {"lone surrogate", loneHalf, QStringLiteral("&#65533;x"), QStringLiteral("\uFFFDx")},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(Html::Escaped(row.text, Html::NonAscii::CharacterReference), row.references);
        EXPECT_EQ(Html::Escaped(row.text, Html::NonAscii::AsIs), row.asIs);
    }
}
