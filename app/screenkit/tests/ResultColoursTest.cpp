/*
 * Checks the text colour of a recipient. Blanks around the name are ignored, an unknown name gets
 * an invalid colour, meaning none of its own, and a selected row gets none whatever the name.
 */
#include "app/screenkit/ResultColours.h"

#include <gtest/gtest.h>

using namespace Corbalt;

TEST(ResultColours, ARecipientTakesItsColourAndTheSelectionKeepsItsOwn)
{
    const struct
    {
        const char *recipient;
        QColor colour;
    } cases[] = {
        {"Manager", QColor(255, 0, 0)},
        {"Player", QColor(0, 128, 0)},
        {" Player ", QColor(0, 128, 0)},
        {"Agent", QColor()},
        {"", QColor()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.recipient);
        EXPECT_EQ(ScreenKit::RecipientColour(QString::fromLatin1(c.recipient), false), c.colour);
        // On the blue selection a green or red text cannot be read.
        EXPECT_FALSE(ScreenKit::RecipientColour(QString::fromLatin1(c.recipient), true).isValid());
    }
}
