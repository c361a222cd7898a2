#include "pages/wizard_exit.h"

#include <atomic>
#include <cstdlib>

#include "base/run_outcome.h"
#include "pages/start_report.h"
#include "product/product_names.h"

namespace pages {

namespace {

constexpr int kWizardExitCode = 0;

std::atomic<DWORD> g_mainThread{0};
std::atomic<HWND> g_mainPage{nullptr};
std::atomic<bool> g_endAsked{false};

[[noreturn]] void EndHere()
{
    // Every other end (the finish, a damaged installer) has said its outcome
    // before: what is left is the user's quit or declined question.
    TraceOutcome(ZK_INSTALL_TRACE_WORD_W, L"cancelled");
    TheStartReport().Await(kStartReportBoundMs);  // past the bound the process ends all the same
    std::exit(kWizardExitCode);
}

}  // namespace

void SetWizardMainThread(HWND mainPage)
{
    g_mainThread = GetCurrentThreadId();
    g_mainPage = mainPage;
}

void EndWizardProcess()
{
    HWND mainPage = g_mainPage;
    if (GetCurrentThreadId() == g_mainThread || !mainPage)
        EndHere();
    g_endAsked = true;
    // Any message wakes the page; only the flag, which no other program can
    // set, makes it end the process.
    if (!PostMessageW(mainPage, WM_NULL, 0, 0))
        EndHere();  // the main page is gone: nobody else is left to end it
    for (;;)
        Sleep(INFINITE);  // touches nothing until the main thread has ended the process
}

void EndWizardIfAsked()
{
    if (g_endAsked && GetCurrentThreadId() == g_mainThread)
        EndHere();
}

}  // namespace pages
