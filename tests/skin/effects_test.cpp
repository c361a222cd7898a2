// Fades, corner regions, dragging and the small layout rules, on windows
// that need no screen.
#include <gtest/gtest.h>

#include <vector>

#include "skin/dialog_look.h"
#include "skin/fade.h"
#include "skin/frame_strip.h"
#include "skin/image_ids.h"
#include "skin/percent_static.h"
#include "skin/window_drag.h"
#include "support/wait.h"

namespace {

// Puts the whole fade into one vector so that a single comparison covers it. The expected lists
// have 18 entries, so a changed kFadeSteps fails here as well as a changed alpha.
std::vector<int> Ramp(const skin::FadeRamp& ramp)
{
    std::vector<int> alphas;
    for (int n = 0; n < skin::kFadeSteps; ++n)
        alphas.push_back(skin::FadeAlpha(ramp, n));
    return alphas;
}

// Eighteen values have 17 gaps between them, so the page ramps move by 255 / 17 = 15 a step and
// the notice ramps by 153 / 17 = 9. Both ends are therefore hit exactly, with no rounding on the
// way.
TEST(Fade, AlphaSequences)
{
    EXPECT_EQ(Ramp(skin::kPageFadeIn),
              (std::vector<int>{0, 15, 30, 45, 60, 75, 90, 105, 120, 135, 150, 165, 180, 195, 210, 225, 240, 255}));
    EXPECT_EQ(Ramp(skin::kPageFadeOut),
              (std::vector<int>{255, 240, 225, 210, 195, 180, 165, 150, 135, 120, 105, 90, 75, 60, 45, 30, 15, 0}));
    EXPECT_EQ(Ramp(skin::kNoticeFadeIn),
              (std::vector<int>{0, 9, 18, 27, 36, 45, 54, 63, 72, 81, 90, 99, 108, 117, 126, 135, 144, 153}));
    EXPECT_EQ(Ramp(skin::kNoticeFadeOut),
              (std::vector<int>{153, 144, 135, 126, 117, 108, 99, 90, 81, 72, 63, 54, 45, 36, 27, 18, 9, 0}));
}

// A layered window that runs one fade on its timer and records each alpha set.
class FadingWindow {
public:
    static constexpr UINT_PTR kTimer = 2012;

    explicit FadingWindow(skin::FadeRamp ramp) : ramp_(ramp)
    {
        WNDCLASSW wc = {};
        wc.lpfnWndProc = Procedure;
        wc.lpszClassName = L"ZkFadingWindow";
        wc.hInstance = GetModuleHandleW(nullptr);
        RegisterClassW(&wc);
        window_ = CreateWindowExW(0, L"ZkFadingWindow", L"", WS_POPUP, 0, 0, 50, 50, nullptr, nullptr, nullptr, nullptr);
        // Messages sent while CreateWindowExW runs arrive before this pointer is stored; Procedure
        // then finds null and leaves them to DefWindowProcW. The window keeps the object's
        // address, so the object must stay where it is while the window lives.
        SetWindowLongPtrW(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    }
    ~FadingWindow() { DestroyWindow(window_); }

    HWND window_;
    // The step counter that StartFade and FadeTick work on. It starts at -1, which is no valid
    // step, so the test can tell that StartFade set it to 0.
    int pageFade = -1;
    std::vector<int> alphas;
    int ends = 0;
    int ticksAfterEnd = 0;

private:
    static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
    {
        auto* self = reinterpret_cast<FadingWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
        if (self && message == WM_TIMER && wParam == kTimer) {
            // Checked before FadeTick runs, so the tick that ends the fade does not count itself
            // as one that came too late.
            if (self->ends)
                ++self->ticksAfterEnd;
            bool last = skin::FadeTick(window, kTimer, self->ramp_, self->pageFade);
            BYTE alpha = 0;
            DWORD flags = 0;
            // Reads the alpha back from the window instead of calling FadeAlpha, so the record
            // shows what the tick really applied.
            GetLayeredWindowAttributes(window, nullptr, &alpha, &flags);
            self->alphas.push_back(alpha);
            self->ends += last ? 1 : 0;
            return 0;
        }
        return DefWindowProcW(window, message, wParam, lParam);
    }

    skin::FadeRamp ramp_;
};

TEST(Fade, TimerRunsEighteenStepsThenStops)
{
    FadingWindow fading(skin::kPageFadeOut);
    skin::MakeLayered(fading.window_);
    skin::MakeLayered(fading.window_);  // once is enough
    EXPECT_TRUE(GetWindowLongW(fading.window_, GWL_EXSTYLE) & WS_EX_LAYERED);

    skin::StartFade(fading.window_, FadingWindow::kTimer, 1, fading.pageFade);
    EXPECT_EQ(fading.pageFade, 0);
    EXPECT_TRUE(testing_support::WaitUntil([&] { return fading.ends > 0; }, 5000));
    // A timer still running would tick again: the last tick stopped it. The
    // control: a timer that runs is there to stop.
    EXPECT_FALSE(KillTimer(fading.window_, FadingWindow::kTimer)) << "the fade's timer still runs";
    ASSERT_NE(SetTimer(fading.window_, FadingWindow::kTimer + 1, 1000, nullptr), 0u);
    EXPECT_TRUE(KillTimer(fading.window_, FadingWindow::kTimer + 1));
    EXPECT_EQ(fading.alphas, Ramp(skin::kPageFadeOut));
    EXPECT_EQ(fading.ends, 1);
    EXPECT_EQ(fading.ticksAfterEnd, 0);
    EXPECT_EQ(fading.pageFade, 18);
}

struct RegionCase {
    skin::DialogLook look;
    SIZE size;
    WORD image;
    skin::CornerPolygon corners;
};

// The numbers are written out instead of being taken from LookOf, so a change there shows up.
// Points run clockwise from the left edge just below the top left corner. The message dialog is
// cut by 2 at the top and 3 at the bottom (300 - 3 = 297, 150 - 3 = 147), the notice by 2 at all
// four corners (306 - 2 = 304, 93 - 2 = 91).
const RegionCase kLooks[] = {
    {skin::DialogLook::Message, {300, 150}, skin::kDialogBackground,
     {{{0, 2}, {2, 0}, {298, 0}, {300, 2}, {300, 147}, {297, 150}, {3, 150}, {0, 147}}}},
    {skin::DialogLook::FinishNotice, {306, 93}, skin::kNoticeBackground,
     {{{0, 2}, {2, 0}, {304, 0}, {306, 2}, {306, 91}, {304, 93}, {2, 93}, {0, 91}}}},
};

TEST(DialogLook, SizesImagesAndCornerPoints)
{
    for (const RegionCase& c : kLooks) {
        const skin::DialogLookSpec& spec = skin::LookOf(c.look);
        EXPECT_EQ(spec.size.cx, c.size.cx);
        EXPECT_EQ(spec.size.cy, c.size.cy);
        EXPECT_EQ(spec.imageId, c.image);
        for (size_t i = 0; i < c.corners.size(); ++i) {
            EXPECT_EQ(spec.corners[i].x, c.corners[i].x) << i;
            EXPECT_EQ(spec.corners[i].y, c.corners[i].y) << i;
        }
    }
    EXPECT_EQ(skin::LookOf(skin::DialogLook::Message).text, nullptr);
}

TEST(DialogLook, CutCornersLeaveTheCornersOutOfTheWindow)
{
    for (const RegionCase& c : kLooks) {
        HWND window = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, c.size.cx, c.size.cy, nullptr, nullptr,
                                      nullptr, nullptr);
        skin::CutCorners(window, skin::LookOf(c.look).corners);
        // GetWindowRgn copies into a region that must already exist, hence the empty one. The copy
        // belongs to the test, which deletes it. ERROR would mean that the window has no region at
        // all.
        HRGN region = CreateRectRgn(0, 0, 0, 0);
        ASSERT_NE(GetWindowRgn(window, region), ERROR);
        // The last pixel lies one short of the size: 299 and 149 for a 300 by 150 window.
        const int right = c.size.cx - 1, bottom = c.size.cy - 1;
        // The cut runs from (0, 2) to (2, 0), so (1, 0) must be outside too; it catches a cut that
        // takes away just the corner pixel.
        for (POINT corner : {POINT{0, 0}, POINT{right, 0}, POINT{0, bottom}, POINT{right, bottom}, POINT{1, 0}})
            EXPECT_FALSE(PtInRegion(region, corner.x, corner.y)) << corner.x << "," << corner.y;
        for (POINT inside : {POINT{3, 3}, POINT{c.size.cx / 2, c.size.cy / 2}, POINT{right - 4, bottom - 4}})
            EXPECT_TRUE(PtInRegion(region, inside.x, inside.y)) << inside.x << "," << inside.y;
        DeleteObject(region);
        DestroyWindow(window);
    }
}

TEST(PercentTextX, RightAlignsUpToThreeDigits)
{
    // Each digit moves the start 20 pixels to the left: 40 for one, 20 for two, 0 for three. A
    // fourth digit stays at 0 instead of going to -20, and a minus sign is not counted, so -9
    // gives 40 like 9.
    const struct {
        int value, x;
    } cases[] = {{0, 40}, {5, 40}, {9, 40}, {10, 20}, {42, 20}, {99, 20}, {100, 0}, {1000, 0},
                 {-5, 40}, {-9, 40}, {-10, 20}, {-100, 0}};
    for (auto c : cases)
        EXPECT_EQ(skin::PercentTextX(c.value), c.x) << c.value;
}

TEST(FrameSourceX, FramesSitSideBySide)
{
    EXPECT_EQ(skin::FrameSourceX(0, 30), 0);
    EXPECT_EQ(skin::FrameSourceX(1, 30), 30);
    EXPECT_EQ(skin::FrameSourceX(1, 204), 204);
    EXPECT_EQ(skin::FrameSourceX(1, 13), 13);
}

TEST(WindowDrag, PostsACaptionPressWithThePosition)
{
    HWND window = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 50, 50, nullptr, nullptr, nullptr, nullptr);
    const LPARAM position = MAKELPARAM(17, 23);
    skin::StartWindowDrag(window, position);
    MSG message = {};
    // The message has to be found in the queue, so a drag that sent it instead of posting it would
    // fail here. The second peek below shows that just one was posted.
    ASSERT_TRUE(PeekMessageW(&message, window, WM_NCLBUTTONDOWN, WM_NCLBUTTONDOWN, PM_REMOVE));
    EXPECT_EQ(message.wParam, static_cast<WPARAM>(HTCAPTION));
    EXPECT_EQ(message.lParam, position);
    EXPECT_FALSE(PeekMessageW(&message, window, WM_NCLBUTTONDOWN, WM_NCLBUTTONDOWN, PM_REMOVE));
    DestroyWindow(window);
}

}  // namespace
