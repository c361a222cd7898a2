/*
 * Checks how a window's position follows from its size, a target rectangle and a work area, first
 * as plain arithmetic from a table, then with real windows. The window tests get their expected
 * position from CenteredOrigin itself, so they prove only which target was chosen and rely on the
 * table for the arithmetic. The fixture's popups start hidden, and a test that needs the reference
 * visible or minimised shows it before calling CenterWindow.
 */
#include "winfx/center_window.h"

#include <gtest/gtest.h>

namespace {

struct CentringCase {
    const char* what;
    SIZE window;
    RECT target;
    RECT workArea;
    POINT expected;
};

// The origin is the target's centre less half the window, then kept inside the work area. Near the
// right edge, 900 + (200 - 300) / 2 gives 850, but 850 + 300 passes 1024, so x becomes 724. For an
// oversized window the left and top limits win over the right and bottom ones. In the last row
// -301 / 2 truncates to -150, and less 5 gives -155; rounding down would give -156.
const CentringCase kCentring[] = {
    {"550x400 on an even work area", {550, 400}, {0, 0, 1024, 768}, {0, 0, 1024, 768}, {237, 184}},
    {"odd sizes truncate", {551, 401}, {0, 0, 1023, 767}, {0, 0, 1023, 767}, {236, 183}},
    {"work area below a top task bar", {550, 400}, {0, 40, 1024, 768}, {0, 40, 1024, 768}, {237, 204}},
    {"larger than the work area: left and top edges", {550, 400}, {0, 0, 500, 300}, {0, 0, 500, 300}, {0, 0}},
    {"target near the right edge: kept inside", {300, 200}, {900, 100, 1100, 300}, {0, 0, 1024, 768}, {724, 100}},
    {"target above and left of the area", {100, 100}, {-200, -100, 0, 0}, {0, 40, 1024, 768}, {0, 40}},
    {"centred on a smaller window", {300, 150}, {237, 184, 787, 584}, {0, 0, 1024, 768}, {362, 309}},
    {"negative halves truncate toward zero", {10, 10}, {-301, -301, 0, 0}, {-1000, -1000, 1000, 1000}, {-155, -155}},
};

TEST(CenteredOrigin, FollowsTheCentringRule)
{
    for (const CentringCase& c : kCentring) {
        POINT origin = winfx::CenteredOrigin(c.window, c.target, c.workArea);
        EXPECT_EQ(origin.x, c.expected.x) << c.what;
        EXPECT_EQ(origin.y, c.expected.y) << c.what;
    }
}

TEST(IsUsableReference, OnlyVisibleAndNotMinimised)
{
    EXPECT_TRUE(winfx::IsUsableReference(true, false));
    EXPECT_FALSE(winfx::IsUsableReference(false, false));
    EXPECT_FALSE(winfx::IsUsableReference(true, true));
    EXPECT_FALSE(winfx::IsUsableReference(false, true));
}

// Real top-level windows: which rectangle CenterWindow centres on.
class CenterWindowTest : public ::testing::Test {
protected:
    static HWND Popup(int x, int y, int width, int height, HWND owner = nullptr)
    {
        return CreateWindowExW(0, L"STATIC", L"", WS_POPUP, x, y, width, height, owner, nullptr, nullptr, nullptr);
    }

    // The work area is read at run time because it differs between machines. The window starts at
    // 3,5, away from the expected positions, so a CenterWindow that moved nothing would be
    // noticed.
    void SetUp() override
    {
        MONITORINFO info = {};
        info.cbSize = sizeof info;
        ASSERT_TRUE(GetMonitorInfoW(MonitorFromPoint({0, 0}, MONITOR_DEFAULTTOPRIMARY), &info));
        work_ = info.rcWork;
        window_ = Popup(3, 5, 550, 400);
        reference_ = Popup(10, 20, 300, 200);
        ASSERT_TRUE(window_ && reference_);
    }

    void TearDown() override
    {
        DestroyWindow(window_);
        DestroyWindow(reference_);
    }

    POINT Origin() const
    {
        RECT rect;
        GetWindowRect(window_, &rect);
        return {rect.left, rect.top};
    }

    POINT OnWorkArea() const { return winfx::CenteredOrigin({550, 400}, work_, work_); }

    RECT work_ = {};
    HWND window_ = nullptr;
    HWND reference_ = nullptr;
};

TEST_F(CenterWindowTest, WithoutReferenceOrOwnerGoesToTheWorkArea)
{
    winfx::CenterWindow(window_);
    EXPECT_EQ(Origin().x, OnWorkArea().x);
    EXPECT_EQ(Origin().y, OnWorkArea().y);
}

TEST_F(CenterWindowTest, VisibleReferenceIsTheTarget)
{
    ShowWindow(reference_, SW_SHOWNOACTIVATE);
    winfx::CenterWindow(window_, reference_);
    // The raw origin is 160 - 275 = -115 and 120 - 200 = -80, so on the primary monitor this
    // expects the work area's top left corner, not its centre.
    POINT expected = winfx::CenteredOrigin({550, 400}, {10, 20, 310, 220}, work_);
    EXPECT_EQ(Origin().x, expected.x);
    EXPECT_EQ(Origin().y, expected.y);
}

TEST_F(CenterWindowTest, HiddenOrMinimisedReferenceCountsAsNone)
{
    winfx::CenterWindow(window_, reference_);  // hidden
    EXPECT_EQ(Origin().x, OnWorkArea().x);
    EXPECT_EQ(Origin().y, OnWorkArea().y);

    // The first call has already centred the window; without moving it away again, the second
    // check would pass even if nothing happened.
    SetWindowPos(window_, nullptr, 3, 5, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    ShowWindow(reference_, SW_SHOWMINNOACTIVE);
    ASSERT_TRUE(IsIconic(reference_));
    winfx::CenterWindow(window_, reference_);
    EXPECT_EQ(Origin().x, OnWorkArea().x);
    EXPECT_EQ(Origin().y, OnWorkArea().y);
}

TEST_F(CenterWindowTest, OwnerIsTheDefaultReference)
{
    ShowWindow(reference_, SW_SHOWNOACTIVATE);
    HWND owned = Popup(0, 0, 100, 50, reference_);
    winfx::CenterWindow(owned);
    RECT rect;
    GetWindowRect(owned, &rect);
    POINT expected = winfx::CenteredOrigin({100, 50}, {10, 20, 310, 220}, work_);
    EXPECT_EQ(rect.left, expected.x);
    EXPECT_EQ(rect.top, expected.y);
    EXPECT_EQ(rect.right - rect.left, 100);  // never resized
    DestroyWindow(owned);
}

}  // namespace
