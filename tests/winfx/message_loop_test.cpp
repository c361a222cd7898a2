/*
 * Runs winfx::MessageLoop on the test's own thread against real posted messages, then checks how
 * winfx::AppModule keeps loops by thread and chooses the resource module. Most loop tests fill the
 * queue before calling Run, and a hidden window records what gets dispatched. Run returns only on
 * a quit message, so each test that calls it arranges for one, up front or from an idle handler.
 */
#include "winfx/message_loop.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "winfx/app_module.h"

namespace {

constexpr UINT kPing = WM_APP + 1;

// A message-only window that records what is dispatched to it.
class Sink {
public:
    Sink()
    {
        WNDCLASSW wc = {};
        wc.lpfnWndProc = Procedure;
        wc.lpszClassName = L"ZkLoopSink";
        wc.hInstance = GetModuleHandleW(nullptr);
        // The class stays registered after the first Sink, so later registrations fail and the
        // result is not checked; the existing class serves them too.
        RegisterClassW(&wc);
        window_ = CreateWindowExW(0, L"ZkLoopSink", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
        // The window keeps this object's address, so a Sink must not be copied or moved. Messages
        // sent during creation arrive before this line, which is why Procedure checks for null.
        SetWindowLongPtrW(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    }
    ~Sink() { DestroyWindow(window_); }

    HWND window_;
    std::vector<WPARAM> dispatched;

private:
    static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
    {
        auto* self = reinterpret_cast<Sink*>(GetWindowLongPtrW(window, GWLP_USERDATA));
        if (self && message == kPing)
            self->dispatched.push_back(wParam);
        return DefWindowProcW(window, message, wParam, lParam);
    }
};

class RecordingFilter : public winfx::MessageFilter {
public:
    // Filters in one test share the order vector by reference, so it shows the sequence across
    // filters and not just within one.
    RecordingFilter(std::vector<int>& order, int name, WPARAM takes) : order_(order), name_(name), takes_(takes) {}
    bool PreTranslateMessage(MSG& message) override
    {
        if (message.message != kPing)
            return false;
        order_.push_back(name_);
        // True takes the message: no older filter sees it and it is not dispatched.
        return message.wParam == takes_;
    }

private:
    std::vector<int>& order_;
    int name_;
    WPARAM takes_;
};

TEST(MessageLoop, NewestFilterFirstAndATakenMessageIsNotDispatched)
{
    Sink sink;
    std::vector<int> order;
    RecordingFilter older(order, 1, 10), newer(order, 2, 20);
    winfx::MessageLoop loop;
    loop.AddMessageFilter(&older);
    loop.AddMessageFilter(&newer);
    PostMessageW(sink.window_, kPing, 10, 0);  // taken by the older filter
    PostMessageW(sink.window_, kPing, 20, 0);  // taken by the newer one
    PostMessageW(sink.window_, kPing, 30, 0);  // taken by none
    // The quit message is delivered only once the posted messages are used up, so all three pings
    // are handled first.
    PostQuitMessage(42);
    EXPECT_EQ(loop.Run(), 42);
    // Message 10 passes the newer filter and is taken by the older (2, 1), 20 stops at the newer
    // (2), and 30 passes both (2, 1).
    EXPECT_EQ(order, (std::vector<int>{2, 1, 2, 2, 1}));
    EXPECT_EQ(sink.dispatched, (std::vector<WPARAM>{30}));
}

TEST(MessageLoop, RemovedFilterSeesNothing)
{
    Sink sink;
    std::vector<int> order;
    RecordingFilter filter(order, 1, 0);
    winfx::MessageLoop loop;
    loop.AddMessageFilter(&filter);
    loop.RemoveMessageFilter(&filter);
    PostMessageW(sink.window_, kPing, 5, 0);
    PostQuitMessage(0);
    loop.Run();
    EXPECT_TRUE(order.empty());
    EXPECT_EQ(sink.dispatched, (std::vector<WPARAM>{5}));
}

// Idles once per idle period; on its second call it ends the loop.
class CountingIdle : public winfx::IdleHandler {
public:
    explicit CountingIdle(HWND sink) : sink_(sink) {}
    bool OnIdle() override
    {
        ++calls;
        if (calls == 1)
            PostMessageW(sink_, kPing, 1, 0);  // an ordinary message starts a new idle period
        else
            PostQuitMessage(7);
        return false;
    }
    int calls = 0;

private:
    HWND sink_;
};

TEST(MessageLoop, IdleHandlersRunWhenTheQueueRunsDry)
{
    Sink sink;
    CountingIdle idle(sink.window_);
    winfx::MessageLoop loop;
    loop.AddIdleHandler(&idle);
    // The queue starts empty, so the handler runs before any message has come. Its first call
    // posts the ping, whose dispatch opens a second idle period, and the second call posts the
    // quit code 7.
    EXPECT_EQ(loop.Run(), 7);
    EXPECT_EQ(idle.calls, 2);
    EXPECT_EQ(sink.dispatched, (std::vector<WPARAM>{1}));
}

TEST(MessageLoop, PaintsCaretTimersAndStillMiceStartNoIdlePeriod)
{
    winfx::MessageLoop loop;
    MSG message = {};
    message.message = WM_PAINT;
    EXPECT_FALSE(loop.IsIdleMessage(message));
    message.message = 0x0118;
    EXPECT_FALSE(loop.IsIdleMessage(message));
    message.message = WM_TIMER;
    EXPECT_TRUE(loop.IsIdleMessage(message));
    // The loop remembers the last mouse position between calls, so the order of these checks
    // matters: the same point twice counts as no movement.
    message.message = WM_MOUSEMOVE;
    message.pt = {5, 5};
    EXPECT_TRUE(loop.IsIdleMessage(message));
    EXPECT_FALSE(loop.IsIdleMessage(message));  // did not move
    message.pt = {6, 5};
    EXPECT_TRUE(loop.IsIdleMessage(message));
}

TEST(AppModule, OneLoopPerThread)
{
    winfx::AppModule module;
    winfx::MessageLoop mine, theirs;
    ASSERT_TRUE(module.AddMessageLoop(&mine));
    // The calling thread already has a loop, so a second one is refused and the first stays in
    // place.
    EXPECT_FALSE(module.AddMessageLoop(&theirs));
    DWORD otherThread = 0;
    std::thread other([&] {
        otherThread = GetCurrentThreadId();
        EXPECT_EQ(module.GetMessageLoop(), nullptr);
        EXPECT_TRUE(module.AddMessageLoop(&theirs));
    });
    // Joining before the checks makes otherThread and the other registration visible here without
    // a lock.
    other.join();
    EXPECT_EQ(module.GetMessageLoop(), &mine);
    // The registration is kept under the thread's id and remains after that thread has ended,
    // until it is removed.
    EXPECT_EQ(module.GetMessageLoop(otherThread), &theirs);
    EXPECT_TRUE(module.RemoveMessageLoop());
    EXPECT_FALSE(module.RemoveMessageLoop());
    EXPECT_EQ(module.GetMessageLoop(), nullptr);
    // Drops what is still registered, including the loop of another thread.
    module.Term();
    EXPECT_EQ(module.GetMessageLoop(otherThread), nullptr);
}

TEST(AppModule, ResourcesComeFromTheInstanceUnlessAnotherModuleIsNamed)
{
    winfx::AppModule module;
    HINSTANCE self = GetModuleHandleW(nullptr);
    EXPECT_EQ(module.Instance(), self);
    EXPECT_EQ(module.ResourceInstance(), self);
    // kernel32.dll is loaded in every Windows process, so this gives a module other than the
    // program without loading one.
    HINSTANCE other = GetModuleHandleW(L"kernel32.dll");
    module.SetResourceInstance(other);
    EXPECT_EQ(module.ResourceInstance(), other);
    EXPECT_EQ(module.Instance(), self);
    // Null names no module and brings back the program's own instance.
    module.SetResourceInstance(nullptr);
    EXPECT_EQ(module.ResourceInstance(), self);
}

}  // namespace
