/*
 * Runs Dialog against real windows, modal and modeless, to pin down its results, its message
 * answers and the lifetime of its window. TestDialog routes a few messages through a handler table
 * and records what arrived; the dialogs derived from it act on a message first and mostly pass it
 * on to that table. Modal tests end themselves by a posted message or a timer, since DoModal does
 * not return until the dialog ends.
 */
#include "winfx/dialog.h"

#include <gtest/gtest.h>

#include <vector>

#include "winfx/message_loop.h"

namespace {

constexpr WORD kEmptyTemplate = 132;
constexpr UINT kEndWith = WM_APP + 1;   // wParam: the result to end with
constexpr UINT kAnswer = WM_APP + 2;    // handled: answers 1234
constexpr UINT kDecline = WM_APP + 3;   // the handler declines it

class TestDialog : public winfx::Dialog {
public:
    TestDialog() : Dialog(kEmptyTemplate) {}

    // Starts at -1 so that a missing WM_INITDIALOG differs from one that carried 0.
    LPARAM initParam = -1;
    int finalMessages = 0;
    int declined = 0;

    bool ProcessWindowMessage(HWND, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override
    {
        static const winfx::MessageHandler<TestDialog> kMessages[] = {
            {WM_INITDIALOG, &TestDialog::OnInitDialog},
            {kEndWith, &TestDialog::OnEndWith},
            {kAnswer, &TestDialog::OnAnswer},
            {kDecline, &TestDialog::OnDecline},
            {WM_CTLCOLORSTATIC, &TestDialog::OnColour},
        };
        return winfx::RouteMessage(*this, kMessages, message, wParam, lParam, result);
    }

protected:
    void OnFinalMessage(HWND) override { ++finalMessages; }

private:
    LRESULT OnInitDialog(UINT, WPARAM, LPARAM lParam, bool&)
    {
        initParam = lParam;
        // A nonzero answer to WM_INITDIALOG lets the dialog manager set the initial focus.
        return 1;
    }
    LRESULT OnEndWith(UINT, WPARAM wParam, LPARAM, bool&)
    {
        EndDialog(static_cast<INT_PTR>(wParam));
        return 0;
    }
    LRESULT OnAnswer(UINT, WPARAM, LPARAM, bool&) { return 1234; }
    LRESULT OnDecline(UINT, WPARAM, LPARAM, bool& handled)
    {
        ++declined;
        // Clearing the flag discards the 99 below, which is why the sender sees 0 from default
        // processing.
        handled = false;
        return 99;
    }
    // The answer is a brush handle. A stock object needs no deleting, so nothing has to keep track
    // of it.
    LRESULT OnColour(UINT, WPARAM, LPARAM, bool&) { return reinterpret_cast<LRESULT>(GetStockObject(NULL_BRUSH)); }
};

// A modal dialog that asks itself to end once its loop runs.
class EndingDialog : public TestDialog {
public:
    bool ProcessWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override
    {
        // Posted, not sent, so the request waits in the queue until initialisation has returned.
        // The message still goes on to the base class, which records initParam.
        if (message == WM_INITDIALOG)
            PostMessageW(window, kEndWith, 77, 0);
        return TestDialog::ProcessWindowMessage(window, message, wParam, lParam, result);
    }
};

TEST(Dialog, ModalReturnsTheEndDialogValue)
{
    EndingDialog dialog;
    EXPECT_EQ(dialog.DoModal(nullptr, 42), 77);
    EXPECT_EQ(dialog.initParam, 42);
    EXPECT_EQ(dialog.finalMessages, 1);
    EXPECT_EQ(dialog.Handle(), nullptr);
}

TEST(Dialog, MissingTemplateFailsBothWays)
{
    class Missing : public winfx::Dialog {
    public:
        Missing() : Dialog(4321) {}
        bool ProcessWindowMessage(HWND, UINT, WPARAM, LPARAM, LRESULT&) override { return false; }
    } missing;
    // The two ways of opening report failure differently: DoModal gives -1, Create a null handle.
    EXPECT_EQ(missing.DoModal(nullptr), -1);
    EXPECT_EQ(missing.Create(nullptr), nullptr);
}

TEST(Dialog, AnswersGoWhereTheDialogManagerLooksForThem)
{
    TestDialog dialog;
    HWND window = dialog.Create(nullptr, 5);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(dialog.Handle(), window);
    // WM_INITDIALOG is handled inside Create, so the parameter is already recorded when it
    // returns.
    EXPECT_EQ(dialog.initParam, 5);

    // An ordinary message's answer travels through DWLP_MSGRESULT ...
    EXPECT_EQ(SendMessageW(window, kAnswer, 0, 0), 1234);
    // ... a colour message's is the procedure's own return value ...
    EXPECT_EQ(SendMessageW(window, WM_CTLCOLORSTATIC, 0, 0), reinterpret_cast<LRESULT>(GetStockObject(NULL_BRUSH)));
    // ... and a declined message gets default processing, not the handler's value.
    EXPECT_EQ(SendMessageW(window, kDecline, 0, 0), 0);
    EXPECT_EQ(dialog.declined, 1);

    DestroyWindow(window);
    EXPECT_EQ(dialog.finalMessages, 1);
    EXPECT_EQ(dialog.Handle(), nullptr);
}

TEST(Dialog, ObjectGoingDestroysItsModelessWindow)
{
    // Declared outside the block so that the handle can still be checked after the dialog object
    // is gone.
    HWND window = nullptr;
    {
        TestDialog dialog;
        window = dialog.Create(nullptr);
        ASSERT_TRUE(IsWindow(window));
    }
    EXPECT_FALSE(IsWindow(window));
}

TEST(ReturnsResultDirectly, OnlyTheMessagesWhoseAnswerIsTheReturnValue)
{
    for (UINT message : {WM_INITDIALOG, WM_CTLCOLOREDIT, WM_CTLCOLORSTATIC, WM_CTLCOLORDLG, WM_COMPAREITEM,
                         WM_VKEYTOITEM, WM_CHARTOITEM, WM_QUERYDRAGICON})
        EXPECT_TRUE(winfx::ReturnsResultDirectly(message)) << message;
    for (UINT message : {WM_ERASEBKGND, WM_LBUTTONUP, WM_TIMER, WM_COMMAND, WM_APP})
        EXPECT_FALSE(winfx::ReturnsResultDirectly(message)) << message;
}

// What the wizard's pages lean on.

DWORD WINAPI RunEndingDialog(LPVOID result)
{
    // The dialog is created and run on this thread because a window's messages go to the queue of
    // the thread that created it.
    EndingDialog dialog;
    *static_cast<INT_PTR*>(result) = dialog.DoModal(nullptr);
    return 0;
}

TEST(Dialog, ModalOnASecondThread)
{
    INT_PTR result = 0;
    HANDLE thread = CreateThread(nullptr, 0, RunEndingDialog, &result, 0, nullptr);
    ASSERT_NE(thread, nullptr);
    // The time limit turns a dialog that never ends into a failed expectation instead of an
    // endless wait.
    EXPECT_EQ(WaitForSingleObject(thread, 10000), WAIT_OBJECT_0);
    CloseHandle(thread);
    EXPECT_EQ(result, 77);
}

// Opens a modal dialog of its own while it initialises, then ends itself.
class AskingDialog : public TestDialog {
public:
    INT_PTR nestedResult = 0;
    HWND nestedOwner = nullptr;

    bool ProcessWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override
    {
        if (message == WM_INITDIALOG) {
            // The nested dialog must finish before the outer one posts its own end message. Its
            // loop dispatches messages for the whole thread, so a request posted earlier would
            // reach the outer window while the nested dialog was still open.
            EndingDialog nested;
            nestedResult = nested.DoModal(window);
            nestedOwner = window;
            PostMessageW(window, kEndWith, 5, 0);
        }
        return TestDialog::ProcessWindowMessage(window, message, wParam, lParam, result);
    }
};

TEST(Dialog, NestedModalInsideInitialisation)
{
    AskingDialog dialog;
    EXPECT_EQ(dialog.DoModal(nullptr, 8), 5);
    EXPECT_EQ(dialog.nestedResult, 77);
    EXPECT_NE(dialog.nestedOwner, nullptr);
    EXPECT_EQ(dialog.initParam, 8);  // the outer dialog still got its own initialisation
}

// A modeless page behind the loop's message filter, as the main page is.
class FilteredPage : public TestDialog, public winfx::MessageFilter {
public:
    std::vector<LPARAM> clicks;

    // IsDialogMessageW returns nonzero when it has already processed and dispatched the message,
    // so a true result means the loop must not dispatch it again.
    bool PreTranslateMessage(MSG& message) override { return IsDialogMessageW(Handle(), &message); }
    bool ProcessWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override
    {
        if (message == WM_LBUTTONUP && wParam == 0) {
            clicks.push_back(lParam);
            // Makes the loop's Run return 3, so the test ends only if the click arrived.
            PostQuitMessage(3);
            result = 0;
            return true;
        }
        return TestDialog::ProcessWindowMessage(window, message, wParam, lParam, result);
    }
};

TEST(Dialog, PostedClickReachesAModelessPageThroughItsFilter)
{
    winfx::MessageLoop loop;
    FilteredPage page;
    HWND window = page.Create(nullptr);
    ASSERT_NE(window, nullptr);
    loop.AddMessageFilter(&page);
    PostMessageW(window, WM_LBUTTONUP, 0, 2000);
    EXPECT_EQ(loop.Run(), 3);
    // The braces make a vector with the single element 2000, not 2000 elements, so this also
    // proves that the click was delivered exactly once.
    EXPECT_EQ(page.clicks, std::vector<LPARAM>{2000});
    // The loop was declared first and outlives the page, so the page's pointer is taken out before
    // the page is destroyed.
    loop.RemoveMessageFilter(&page);
}

// Ends from its own timer, as the custom page ends after its fade.
class TimedDialog : public TestDialog {
public:
    int ticks = 0;

    bool ProcessWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override
    {
        // Windows raises an interval of 1 to its minimum of 10 milliseconds, so three ticks still
        // pass quickly.
        if (message == WM_INITDIALOG)
            SetTimer(window, 2011, 1, nullptr);
        // The count rises only for this timer's id, because the earlier conditions short-circuit.
        // Ticks one and two fall through to the base class; the third stops the timer before
        // ending, and testing for equality means the dialog is ended once.
        if (message == WM_TIMER && wParam == 2011 && ++ticks == 3) {
            KillTimer(window, 2011);
            EndDialog(2011);
        }
        return TestDialog::ProcessWindowMessage(window, message, wParam, lParam, result);
    }
};

TEST(Dialog, EndDialogFromATimer)
{
    TimedDialog dialog;
    EXPECT_EQ(dialog.DoModal(nullptr), 2011);
    EXPECT_EQ(dialog.ticks, 3);
}

}  // namespace
