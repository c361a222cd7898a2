/*
 * Creates real windows through a winfx::StaticWindow subclass and checks which messages its
 * handler table answers and which fall through to the system's static control. The fixture
 * supplies a hidden parent window for each test. The last test covers both ends of the tie between
 * object and window: either one going must release the other.
 */
#include "winfx/static_window.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr UINT kAnswer = WM_APP + 1;
constexpr UINT kDecline = WM_APP + 2;

class TestStatic : public winfx::StaticWindow {
public:
    explicit TestStatic(const wchar_t* className = L"ZkTestStatic") : StaticWindow(className) {}

    int finalMessages = 0;

    bool ProcessWindowMessage(HWND, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override
    {
        static const winfx::MessageHandler<TestStatic> kMessages[] = {
            {kAnswer, &TestStatic::OnAnswer},
            {kDecline, &TestStatic::OnDecline},
        };
        // Returns false when no entry matches or the handler declines, and the message then goes
        // on to the static control.
        return winfx::RouteMessage(*this, kMessages, message, wParam, lParam, result);
    }

protected:
    void OnFinalMessage(HWND) override { ++finalMessages; }

private:
    // Doubling wParam shows in one number that the argument arrived and the result came back: 21
    // gives 42.
    LRESULT OnAnswer(UINT, WPARAM wParam, LPARAM, bool&) { return static_cast<LRESULT>(wParam) * 2; }
    LRESULT OnDecline(UINT, WPARAM, LPARAM, bool& handled)
    {
        // With handled cleared, the 99 must be dropped; the sender sees the static control's 0
        // instead.
        handled = false;
        return 99;
    }
};

class StaticWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        parent_ = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 200, 100, nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(parent_, nullptr);
    }
    void TearDown() override { DestroyWindow(parent_); }

    HWND parent_ = nullptr;
};

TEST_F(StaticWindowTest, TableAnswersTheRestGoesToTheStaticControl)
{
    TestStatic control;
    HWND window = control.Create(parent_, {10, 10, 60, 30}, L"first", WS_CHILD | WS_VISIBLE, 0, 7);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(SendMessageW(window, kAnswer, 21, 0), 42);
    EXPECT_EQ(SendMessageW(window, kDecline, 0, 0), 0);  // the static control knows nothing of it

    // Text handling is the static control's own.
    wchar_t text[16] = {};
    GetWindowTextW(window, text, 16);
    EXPECT_EQ(std::wstring(text), L"first");
    SetWindowTextW(window, L"second");
    GetWindowTextW(window, text, 16);
    EXPECT_EQ(std::wstring(text), L"second");
    EXPECT_EQ(GetDlgCtrlID(window), 7);

    wchar_t className[32] = {};
    GetClassNameW(window, className, 32);
    // The window has a class name of its own although its text handling is the static control's.
    EXPECT_EQ(std::wstring(className), L"ZkTestStatic");
}

TEST_F(StaticWindowTest, MouseReachesItOnlyWithNotify)
{
    TestStatic plain, notify(L"ZkTestStaticNotify");
    HWND transparent = plain.Create(parent_, {0, 0, 50, 20}, L"", WS_CHILD | WS_VISIBLE, 0, 1);
    HWND clickable = notify.Create(parent_, {0, 30, 50, 50}, L"", WS_CHILD | WS_VISIBLE | SS_NOTIFY, 0, 2);
    ASSERT_TRUE(transparent && clickable);
    // Without SS_NOTIFY a static control reports itself as transparent, so mouse input goes to the
    // window beneath it.
    EXPECT_EQ(SendMessageW(transparent, WM_NCHITTEST, 0, 0), HTTRANSPARENT);
    EXPECT_EQ(SendMessageW(clickable, WM_NCHITTEST, 0, 0), HTCLIENT);
}

TEST_F(StaticWindowTest, StyleZeroMeansTheDefaultStyle)
{
    TestStatic control;
    HWND window = control.Create(parent_, {0, 0, 10, 10}, L"", 0, 0, 1);
    ASSERT_NE(window, nullptr);
    DWORD style = static_cast<DWORD>(GetWindowLongW(window, GWL_STYLE));
    // Only the default bits are compared, because the system may add style bits of its own.
    EXPECT_EQ(style & winfx::StaticWindow::kDefaultStyle, winfx::StaticWindow::kDefaultStyle);
}

TEST_F(StaticWindowTest, DestroyingDetachesAndObjectGoingDestroys)
{
    TestStatic control;
    HWND window = control.Create(parent_, {0, 0, 10, 10}, L"", WS_CHILD, 0, 1);
    // Destroyed behind the object's back, so the object must learn of it from the window's last
    // message and clear its handle.
    DestroyWindow(window);
    EXPECT_EQ(control.finalMessages, 1);
    EXPECT_EQ(control.Handle(), nullptr);

    {
        TestStatic shortLived;
        window = shortLived.Create(parent_, {0, 0, 10, 10}, L"", WS_CHILD, 0, 1);
        ASSERT_TRUE(IsWindow(window));
    }
    // The object's destructor has destroyed the window while the parent still exists, so the
    // parent's end cannot be the cause.
    EXPECT_FALSE(IsWindow(window));
}

}  // namespace
