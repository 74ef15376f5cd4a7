/*
 * Drives the status window's timer by hand and checks, through a recorder, what the window shows
 * and how silence and unloading change it.
 */
#include "business/weblines/frmStatus.h"

#include "testing/WebProgressRecorder.h"

#include "testing/TestSupport.h"

#include <gtest/gtest.h>

using namespace Corbalt;
using Corbalt::Testing::WebProgressRecorder;

TEST(frmStatus, ReadersMoveTheBarAndShowTheWindow)
{
    WebProgressRecorder view;
    frmStatus status;
    status.SetShowProgress(true);
    status.SetTimerEnabled(false);
    // The value shown first takes index 0, so tick 49 lands at index 49, tick 50 wraps to 0 and
    // tick 51 gives 1.
    for (int i = 0; i < 51; ++i)
        status.Timer_Timer();
    EXPECT_EQ(view.Calls(), QStringList{QStringLiteral("ShowStatus|Downloading|Downloading...|")});
    // 0 when shown, then 1 to 49 and round again; the maximum itself never shows.
    ASSERT_EQ(view.StatusValues().size(), 52);
    EXPECT_EQ(view.StatusValues()[49], 49);
    EXPECT_EQ(view.StatusValues()[50], 0);
    EXPECT_EQ(view.StatusValues()[51], 1);

    status.Hide();
    status.Unload();
    EXPECT_EQ(view.Calls().last(), QStringLiteral("HideStatus"));
}

TEST(frmStatus, SilentShowsNothingAndUnloadEndsIt)
{
    WebProgressRecorder view;
    frmStatus status;
    status.SetShowProgress(true);
    status.SetSilent(true);
    status.SetTimerEnabled(false);
    status.Timer_Timer();
    // Silence also stops the count, so the tick above leaves the bar at 0.
    status.Show();
    EXPECT_TRUE(view.Calls().isEmpty());
    EXPECT_EQ(status.ProgressValue(), 0);
    status.Unload();
    EXPECT_FALSE(status.Silent());
}
