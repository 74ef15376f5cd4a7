/*
 * Checks the anchoring rules in whole pixels on a small form: each anchor combination after the
 * form grows, sizes after it shrinks, and the limits and overflow error. The controls are children
 * of the form, which deletes them, and each anchor object is local to its test and so goes before
 * the form. The expected numbers hold only at 15 twips a pixel, so the tests are skipped
 * elsewhere.
 */
#include "common/widgets/CAnchor.h"

#include "common/CorbaltError.h"
#include "common/widgets/Twips.h"

#include <gtest/gtest.h>

#include <QWidget>

// Lets a failed comparison print a rectangle as "40,30 100x50". It stands in the global namespace
// because GoogleTest finds it through QRect's own namespace.
inline void PrintTo(const QRect &r, std::ostream *os)
{
    *os << r.x() << ',' << r.y() << ' ' << r.width() << 'x' << r.height();
}

using namespace Corbalt;

namespace {

class Anchoring : public ::testing::Test
{
protected:
    // A skip here returns before the form is sized, and GoogleTest then leaves out the test's
    // body.
    void SetUp() override
    {
        // The expected positions below are whole pixels at 15 twips a pixel.
        if (Widgets::TwipsPerPixelX() != 15.0 || Widgets::TwipsPerPixelY() != 15.0)
            GTEST_SKIP() << "the screen is not 96 dpi";
        m_form.resize(400, 300);
    }

    QWidget m_form;
};

// A control at 40,30 sized 100x50 on a 400x300 form (right distance 260, bottom distance 220);
// the form grows to 500x360.
TEST_F(Anchoring, EveryCombinationOnAGrownForm)
{
    struct Row
    {
        const char *name;
        int anchors;
        QRect expected;
    };
    // The growth is 100 by 60 pixels. A carried control shifts by it, 40 to 140 and 30 to 90; a
    // stretched one gains it, 100 to 200 and 50 to 110. With the right anchor the move uses up the
    // growth, so the width stays 100.
    const Row rows[] = {
        {"top left stays", apTop + apLeft, {40, 30, 100, 50}},
        {"bottom carries", apBottom, {140, 90, 100, 50}},
        {"top bottom", apTop + apBottom, {140, 30, 100, 110}},
        {"left bottom", apLeft + apBottom, {40, 90, 100, 50}},
        {"top left bottom", apTop + apLeft + apBottom, {40, 30, 100, 110}},
        {"right", apRight, {140, 90, 100, 50}},
        {"top right", apTop + apRight, {140, 30, 100, 50}},
        {"left right", apLeft + apRight, {40, 90, 200, 50}},
        {"top left right", apTop + apLeft + apRight, {40, 30, 200, 50}},
        {"bottom right", apBottom + apRight, {140, 90, 100, 50}},
        {"top bottom right", apTop + apBottom + apRight, {140, 30, 100, 110}},
        {"left bottom right", apLeft + apBottom + apRight, {40, 90, 200, 50}},
        {"all", apAll, {40, 30, 200, 110}},
        // Alone, top and left carry the control part of the way: (600 + 1500) x 0.5 = 1050
        // twips, and (450 + 900) x 0.6 = 810 twips.
        {"top alone", apTop, {70, 30, 100, 50}},
        {"left alone", apLeft, {40, 54, 100, 50}},
        {"no anchors", 0, {40, 30, 100, 50}},
    };
    CAnchor anchor;
    QList<QWidget *> controls;
    // All controls are registered at the first size, then one resize serves them all. They are
    // kept in the order of the rows, as the check below pairs them by index.
    for (const Row &row : rows) {
        auto *control = new QWidget(&m_form);
        control->setGeometry(40, 30, 100, 50);
        anchor.Anchor(control, row.anchors);
        controls << control;
    }
    m_form.resize(500, 360);
    anchor.Parent_Resize_Event();
    for (qsizetype i = 0; i < controls.size(); ++i) {
        SCOPED_TRACE(rows[i].name);
        EXPECT_EQ(controls[i]->geometry(), rows[i].expected);
    }
}

TEST_F(Anchoring, ShrinkingNeverGivesANegativeSize)
{
    CAnchor anchor;
    anchor.Parent_Resize_Event(); // nothing registered: nothing happens
    auto *control = new QWidget(&m_form);
    control->setGeometry(40, 30, 100, 50);
    anchor.Anchor(control, apAll);
    // The far edge passes the near one: width is 3000 - 600 - 3900 = -1500 twips and height 1500 -
    // 450 - 3300 = -2250, and both are held at 0 while the position stays.
    m_form.resize(200, 100);
    anchor.Parent_Resize_Event();
    EXPECT_EQ(control->geometry(), QRect(40, 30, 0, 0));
}

TEST_F(Anchoring, FormLimitsAndOverflow)
{
    // A minimum unlike the one set below, so that its return can be told apart.
    m_form.setMinimumSize(10, 10);
    {
        CAnchor anchor;
        // At 15 twips a pixel, 3000 and 19200 are 200 and 1280 pixels wide, 1500 and 15000 are 100
        // and 1000 high.
        anchor.SetFormDimensions(&m_form, 3000, 19200, 1500, 15000);
        EXPECT_EQ(m_form.minimumSize(), QSize(200, 100));
        EXPECT_EQ(m_form.maximumSize(), QSize(1280, 1000));
    }
    EXPECT_EQ(m_form.minimumSize(), QSize(10, 10)); // released: the form's own limits again

    // 2200 pixels are 33000 twips, beyond a 16-bit number.
    CAnchor anchor;
    auto *control = new QWidget(&m_form);
    // Only the left position overflows: the right distance, 6000 - (33000 + 150) = -27150, still
    // fits.
    control->setGeometry(2200, 0, 10, 10);
    try {
        anchor.Anchor(control, apAll);
        ADD_FAILURE() << "no overflow";
    } catch (const CorbaltError &error) {
        EXPECT_EQ(error.Number(), 6u);
    }
    EXPECT_EQ(anchor.Count(), 0);
}

} // namespace
