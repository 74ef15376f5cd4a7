#include "app/screenkit/BoardPaging.h"
#include "common/widgets/Twips.h"

#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QLabel>
#include <QWidget>

#include <algorithm>

using namespace Corbalt;

namespace {

// The room a label leaves its text, as a label draws it: its contents less margin and indent (half
// an "x" on a framed label whose indent is unset).
int roomOf(const QLabel &label)
{
    const int indent =
        label.indent() >= 0 ? label.indent() : (label.frameWidth() > 0 ? label.fontMetrics().horizontalAdvance('x') / 2 : 0);
    return label.contentsRect().width() - 2 * label.margin() - indent;
}

int textOf(const QLabel &label)
{
    int widest = 0;
    for (const QString &line : label.text().split('\n'))
        widest = std::max(widest, label.fontMetrics().horizontalAdvance(line));
    return widest;
}

} // namespace

// A header keeps its box over its column in any face: while its text fits, nothing changes; a
// face with wider letters gets a smaller size until the text is whole, framed or not.
TEST(ColumnHeader, ShrinksItsTypeOnlyWhenItsTextDoesNotFit)
{
    struct Case
    {
        const char *name;
        double share; // the box's width as a share of the text's natural width
        bool framed;
        bool shrinks;
    };
    const Case cases[] = {
        {"fits", 3.0, false, false},
        {"fitsFramed", 3.0, true, false},
        {"cut", 0.8, false, true},
        {"cutFramed", 0.8, true, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QWidget screen;
        auto *header = new QLabel(QStringLiteral("\nEvent Date"), &screen);
        QFont font = header->font();
        font.setPointSizeF(12);
        header->setFont(font);
        if (c.framed)
            header->setFrameShape(QFrame::Panel);
        const int widthTwips = int(Widgets::PixelsToTwipsX(textOf(*header) * c.share, &screen));
        ScreenKit::PlaceTwips(header, &screen, 1200, 300, widthTwips, 480);
        const QRect designed = header->geometry();

        ScreenKit::PlaceColumnHeader(header, &screen, 1200, 300, widthTwips, 480);

        EXPECT_EQ(header->geometry(), designed);
        EXPECT_GE(roomOf(*header), textOf(*header));
        EXPECT_EQ(header->font().pointSizeF() < 12, c.shrinks);
    }
}
