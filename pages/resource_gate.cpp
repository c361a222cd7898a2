#include "pages/resource_gate.h"

#include "base/run_outcome.h"
#include "base/scoped_handle.h"
#include "base/scoped_lock.h"
#include "pages/page_messages.h"
#include "pages/page_texts.h"
#include "pages/start_report.h"
#include "pages/wizard_exit.h"
#include "product/product_names.h"
#include "skin/common_dlg.h"

namespace pages {

namespace {

struct Gate {
    HMODULE module = nullptr;
    ResourceTable table = {};
    ResourceVerdict check = CarriedResourcesIntact;
    HANDLE ended = nullptr;  // manual-reset event, set once the result is stored
    bool passed = false;     // written before `ended` is set
    DamagedResource damaged;  // likewise
    SRWLOCK lock = SRWLOCK_INIT;
    HWND listener = nullptr;  // under lock
    bool done = false;        // under lock
};

Gate g_gate;

void PostEnd(HWND window)
{
    if (window)
        PostMessageW(window, WM_RESOURCE_CHECK_ENDED, 0, 0);
}

DWORD WINAPI CheckThread(LPVOID)
{
    g_gate.passed = g_gate.check(g_gate.module, g_gate.table, &g_gate.damaged);
    if (g_gate.passed)
        TheStartReport().Meet(kResourcesIntact);
    SetEvent(g_gate.ended);
    HWND listener;
    {
        ScopedLock hold(g_gate.lock);
        g_gate.done = true;
        listener = g_gate.listener;
    }
    PostEnd(listener);
    return 0;
}

}  // namespace

void StartResourceCheck(HMODULE module, ResourceTable table, ResourceVerdict check)
{
    g_gate.module = module;
    g_gate.table = table;
    g_gate.check = check;
    g_gate.ended = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    // Waited for through `ended`, not through the thread.
    ScopedHandle thread(g_gate.ended ? CreateThread(nullptr, 0, CheckThread, nullptr, CREATE_SUSPENDED, nullptr)
                                     : nullptr);
    if (!thread.valid()) {
        CheckThread(nullptr);  // no thread to be had: checked here, before the page
        return;
    }
    // Below normal, so the main page's first paint keeps the processor it needs.
    SetThreadPriority(thread.get(), THREAD_PRIORITY_BELOW_NORMAL);
    ResumeThread(thread.get());
}

bool ResourceCheckPassed()
{
    if (g_gate.ended)
        WaitForSingleObject(g_gate.ended, INFINITE);
    return !g_gate.module || g_gate.passed;
}

void NotifyResourceCheckEnd(HWND window)
{
    bool done;
    {
        ScopedLock hold(g_gate.lock);
        g_gate.listener = window;
        done = g_gate.done;
    }
    if (done)
        PostEnd(window);
}

void EndDamagedRun()
{
    static bool shown = false;
    if (shown)
        return;  // the message is up already; its end ends the process
    shown = true;
    TheStartReport().Withdraw();  // no report of a damaged installer, and no wait for one
    if (g_gate.damaged)
        TraceOutcome(ZK_INSTALL_TRACE_WORD_W, L"damaged " + g_gate.damaged.Text());
    skin::ShowMessage(kInstallerDamaged);
    EndWizardProcess();
}

}  // namespace pages
