// The wizard's gate on the check of the carried resources, with a check
// that ends only when the test lets it: the gate's waits are seen on every
// run, not only when the real check happens to be slower than the page.
#include <gtest/gtest.h>

#include <windows.h>

#include "pages/resource_gate.h"
#include "pages/start_report.h"

namespace {

HANDLE g_asked = nullptr;    // set once the test asks the gate (or lets the check end)
HANDLE g_entered = nullptr;  // set by the check as it begins
bool g_verdict = false;

bool HeldCheck(HMODULE, ResourceTable, DamagedResource* damaged)
{
    SetEvent(g_entered);
    WaitForSingleObject(g_asked, INFINITE);
    if (!g_verdict && damaged)
        *damaged = {L"payload", 5006};
    return g_verdict;
}

void StartHeldCheck(bool verdict)
{
    g_verdict = verdict;
    ResetEvent(g_asked);
    ResetEvent(g_entered);
    pages::StartResourceCheck(GetModuleHandleW(nullptr), {}, HeldCheck);
    ASSERT_EQ(WaitForSingleObject(g_entered, 30000), WAIT_OBJECT_0) << "the check did not begin";
}

// In one process, in this order: the gate and the start report are the process's own, once each.
TEST(ResourceGate, TheStartReportWaitsForAPassedCheckAndTheGateForTheCheck)
{
    g_asked = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    g_entered = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    ASSERT_TRUE(g_asked && g_entered);

    // A failed check: the page is up, so only the check's verdict holds the
    // start report back, and it never leaves.
    StartHeldCheck(false);
    pages::TheStartReport().Meet(pages::kPageAppeared);
    SetEvent(g_asked);
    EXPECT_FALSE(pages::ResourceCheckPassed());
    EXPECT_FALSE(pages::TheStartReport().Await(pages::kStartReportBoundMs)) << "a damaged installer sent its report";
    pages::TheStartReport().Withdraw();  // nothing of the second run below may send it

    // A check that passes, still running when the gate is asked on another
    // thread: the answer waits for the check's end. A gate that answered at
    // once would answer within moments of the call (and say "damaged");
    // this one still has not after a second, and then says "passed".
    StartHeldCheck(true);
    struct Asking {
        HANDLE calling = CreateEventW(nullptr, TRUE, FALSE, nullptr);
        HANDLE answered = CreateEventW(nullptr, TRUE, FALSE, nullptr);
        bool passed = false;
    } asking;
    HANDLE asker = CreateThread(
        nullptr, 0,
        [](LPVOID param) -> DWORD {
            auto* a = static_cast<Asking*>(param);
            SetEvent(a->calling);
            a->passed = pages::ResourceCheckPassed();
            SetEvent(a->answered);
            return 0;
        },
        &asking, 0, nullptr);
    ASSERT_NE(asker, nullptr);
    ASSERT_EQ(WaitForSingleObject(asking.calling, 30000), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(asking.answered, 1000), static_cast<DWORD>(WAIT_TIMEOUT)) << "answered before the check ended";
    SetEvent(g_asked);  // the check ends
    EXPECT_EQ(WaitForSingleObject(asking.answered, 30000), WAIT_OBJECT_0);
    EXPECT_TRUE(asking.passed);
    WaitForSingleObject(asker, 30000);
    CloseHandle(asker);
    CloseHandle(asking.calling);
    CloseHandle(asking.answered);
}

}  // namespace
