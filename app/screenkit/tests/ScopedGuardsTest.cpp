/*
 * Checks two guards by what they leave behind: a flag put back at the end of its scope, and a wait
 * cursor taken off.
 */
#include "app/screenkit/ScopedGuards.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCursor>
#include <stdexcept>

TEST(ScopedGuards, FlagGuardRestoresWhatItFoundEvenOnAThrow)
{
    bool loading = false;
    try {
        Corbalt::ScreenKit::FlagGuard guard(loading);
        EXPECT_TRUE(loading);
        {
            // A nested load must not clear the outer load's flag.
            Corbalt::ScreenKit::FlagGuard inner(loading);
            // The inner guard found the flag already true, so it puts back true and not false.
            EXPECT_TRUE(inner.before());
        }
        EXPECT_TRUE(loading);
        throw std::runtime_error("load failed");
    } catch (const std::runtime_error &) {
    }
    EXPECT_FALSE(loading);

    bool shown = true;
    {
        // The second argument is the value held during the scope; without it the flag is set to
        // true.
        Corbalt::ScreenKit::FlagGuard guard(shown, false);
        EXPECT_FALSE(shown);
    }
    EXPECT_TRUE(shown);
}

TEST(ScopedGuards, BusyCursorIsTakenAwayOnceOnly)
{
    ASSERT_EQ(QApplication::overrideCursor(), nullptr);
    {
        Corbalt::ScreenKit::BusyCursor busy;
        ASSERT_NE(QApplication::overrideCursor(), nullptr);
        EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
        // After an early release the destructor must not restore again, or it could remove a
        // cursor somebody else had set.
        busy.release();
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    }
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}
