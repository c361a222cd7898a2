// Corner regions and dragging with real pointer input.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "gui_stage.h"
#include "skin/dialog_background.h"
#include "skin/image_ids.h"
#include "skin/skin_image.h"
#include "skin/window_drag.h"
#include "support/screen.h"
#include "support/wait.h"

namespace {

constexpr COLORREF kStageColour = RGB(200, 40, 40);

// A small dialog as the message dialog is built: its look's size,
// background and corners, and a drag on every press on its background.
class SmallDialog : public winfx::Dialog {
public:
    SmallDialog(HWND owner, POINT at) : Dialog(100)
    {
        Create(owner);
        const skin::DialogLookSpec& look = skin::LookOf(skin::DialogLook::Message);
        MoveWindow(Handle(), at.x, at.y, look.size.cx, look.size.cy, FALSE);
        skin::CutCorners(Handle(), look.corners);
        background_.Compose(Handle(), look);
        ShowWindow(Handle(), SW_SHOW);
        skin_gui::Settle();
    }
    ~SmallDialog() override { DestroyWindow(Handle()); }

    int presses = 0;

    bool ProcessWindowMessage(HWND, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override
    {
        static const winfx::MessageHandler<SmallDialog> kMessages[] = {
            {WM_ERASEBKGND, &SmallDialog::OnEraseBackground},
            {WM_LBUTTONDOWN, &SmallDialog::OnButtonDown},
        };
        return winfx::RouteMessage(*this, kMessages, message, wParam, lParam, result);
    }

    RECT Rect() const
    {
        RECT rect;
        GetWindowRect(Handle(), &rect);
        return rect;
    }

private:
    LRESULT OnEraseBackground(UINT, WPARAM wParam, LPARAM, bool&)
    {
        return background_.Paint(reinterpret_cast<HDC>(wParam));
    }
    LRESULT OnButtonDown(UINT, WPARAM, LPARAM lParam, bool& handled)
    {
        ++presses;
        skin::StartWindowDrag(Handle(), lParam);
        handled = false;
        return 0;
    }

    skin::DialogBackground background_;
};

// Presses at from, moves by delta and releases. The press starts the system's
// window-move loop on this thread, so the rest of the gesture comes from
// another thread once that loop runs: moves and a release that came before it
// would end it before it moved anything.
void DragBy(POINT from, POINT delta)
{
    skin_gui::MovePointer(from);
    const DWORD pressing = GetCurrentThreadId();
    std::atomic<bool> released = false;
    std::atomic<bool> inLoop = false;
    std::thread rest([=, &released, &inLoop] {
        inLoop = testing_support::WaitUntil(
            [pressing] {
                GUITHREADINFO info = {};
                info.cbSize = sizeof info;
                return GetGUIThreadInfo(pressing, &info) && (info.flags & GUI_INMOVESIZE);
            },
            10000);
        for (int step = 1; step <= 5; ++step) {
            skin_gui::SendMouse(0, {from.x + delta.x * step / 5, from.y + delta.y * step / 5});
            Sleep(40);
        }
        skin_gui::SendMouse(MOUSEEVENTF_LEFTUP, {from.x + delta.x, from.y + delta.y});
        released = true;
    });
    skin_gui::SendMouse(MOUSEEVENTF_LEFTDOWN, from);
    // This thread's messages run the press, and in it the loop, meanwhile.
    testing_support::WaitUntil([&released] { return released.load(); }, 20000);
    rest.join();
    EXPECT_TRUE(inLoop) << "the press started no move loop";
    skin_gui::Settle(100);
}

class Effects : public ::testing::Test {
protected:
    // One page beneath for the suite: showing and destroying windows under X takes a while.
    static void SetUpTestSuite() { stage_ = new skin_gui::Stage({100, 100, 600, 450}, kStageColour); }
    static void TearDownTestSuite()
    {
        delete stage_;
        stage_ = nullptr;
    }
    void SetUp() override
    {
        skin_gui::MovePointer({5, 5});
        stage_->buttons.clear();
    }

    static skin_gui::Stage* stage_;
};

skin_gui::Stage* Effects::stage_ = nullptr;

TEST_F(Effects, PressInACutCornerReachesTheWindowBeneath)
{
    skin_gui::Stage& stage = *stage_;
    SmallDialog dialog(stage.Window(), {200, 200});
    const RECT rect = dialog.Rect();

    // The cut corner shows what lies beneath; just inside, the dialog's background.
    EXPECT_EQ(testing_support::ScreenPixel(rect.left, rect.top), kStageColour);
    EXPECT_EQ(testing_support::ScreenPixel(rect.right - 1, rect.bottom - 1), kStageColour);
    winfx::Image background;
    ASSERT_TRUE(skin::LoadSkinImage(&background, skin::kDialogBackground, skin::kSkinImageType));
    const uint8_t* p = background.PixelAddress(20, 60);
    EXPECT_EQ(testing_support::ScreenPixel(rect.left + 20, rect.top + 60), RGB(p[2], p[1], p[0]));

    skin_gui::ClickAt({rect.left, rect.top});
    skin_gui::Settle();
    EXPECT_EQ(dialog.presses, 0);
    ASSERT_EQ(stage.buttons.size(), 2u);
    EXPECT_EQ(stage.buttons[0].message, static_cast<UINT>(WM_LBUTTONDOWN));
    EXPECT_EQ(stage.buttons[0].lParam, MAKELPARAM(100, 100));
    RECT after = dialog.Rect();
    EXPECT_EQ(after.left, rect.left);  // no drag started
    EXPECT_EQ(after.top, rect.top);
}

TEST_F(Effects, PressOnTheBackgroundDragsTheWindow)
{
    skin_gui::Stage& stage = *stage_;
    SmallDialog dialog(stage.Window(), {200, 200});
    const RECT rect = dialog.Rect();
    DragBy({rect.left + 150, rect.top + 130}, {30, 20});
    EXPECT_EQ(dialog.presses, 1);
    EXPECT_TRUE(stage.buttons.empty());
    RECT after = dialog.Rect();
    EXPECT_EQ(after.left, rect.left + 30);
    EXPECT_EQ(after.top, rect.top + 20);
}

}  // namespace
