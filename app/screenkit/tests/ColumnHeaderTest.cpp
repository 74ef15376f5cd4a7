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

// A header keeps its designed box while its text fits; a face with wider letters widens it about
// its column's middle (never its top or height), framed or not, whatever face the machine has.
TEST(ColumnHeader, WidensAboutItsMiddleOnlyWhenItsTextDoesNotFit)
{
    struct Case
    {
        const char *name;
        int widthTwips;
        bool framed;
        bool widens;
    };
    const Case cases[] = {
        {"fits", 6000, false, false},
        {"fitsFramed", 6000, true, false},
        {"cut", 300, false, true},
        {"cutFramed", 300, true, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QWidget screen;
        QWidget neighbour(&screen);
        auto *header = new QLabel(QStringLiteral("\nEvent Date"), &screen);
        if (c.framed)
            header->setFrameShape(QFrame::Panel);
        ScreenKit::PlaceTwips(header, &screen, 1200, 300, c.widthTwips, 480);
        const QRect designed = header->geometry();
        neighbour.raise();

        ScreenKit::PlaceColumnHeader(header, &screen, 1200, 300, c.widthTwips, 480);

        const QRect placed = header->geometry();
        EXPECT_GE(roomOf(*header), textOf(*header));
        EXPECT_EQ(placed.top(), designed.top());
        EXPECT_EQ(placed.height(), designed.height());
        EXPECT_LE(std::abs(placed.center().x() - designed.center().x()), 1);
        EXPECT_EQ(placed.width() > designed.width(), c.widens);
        // Widened, it stands over its neighbours so that its text shows whole.
        EXPECT_EQ(screen.children().constLast() == header, c.widens);
    }
}
