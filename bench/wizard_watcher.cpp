// The wizard benchmark's eyes inside Windows: starts a wizard and reports,
// on its standard output, what the benchmark measures.
//   wizard_watcher first-page PROGRAM    seconds from the start of the process
//       to its first visible window: for this installer the first fade step
//       of its marked main page (alpha above 0), for any other program a
//       visible top-level window; then the program is ended. Also the
//       seconds to the window's showing: for this installer the main page
//       still at alpha 0, before its fade; for others the same moment.
//   wizard_watcher hold INSTALLER        a quick install whose worker thread
//       is held from its start, so that the page holds at 94; the page
//       thread's CPU time over the hold, then the install runs to its end.
//   wizard_watcher quick INSTALLER       a quick install to its end.
//   wizard_watcher peer-quick PROGRAM    the same for an NSIS wizard: its
//       default button (Next, Install) pressed on each page, with the
//       default directory, until it ends.
#include <windows.h>
#include <tlhelp32.h>

#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "wizard_driver.h"

using namespace wizard_driver;

namespace {

constexpr DWORD kHoldMeasureMs = 5000;

double Seconds(LARGE_INTEGER from, LARGE_INTEGER to)
{
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    return static_cast<double>(to.QuadPart - from.QuadPart) / static_cast<double>(frequency.QuadPart);
}

struct Started {
    PROCESS_INFORMATION process = {};
    LARGE_INTEGER at = {};
};

bool Start(const std::wstring& program, Started& started)
{
    std::wstring line = L"\"" + program + L"\"";
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    QueryPerformanceCounter(&started.at);
    return CreateProcessW(program.c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                          &started.process) != 0;
}

// One look at the program's top-level windows. A plain program's first page
// counts once it is visible; this installer's marked main page counts as
// shown once it is visible (still at alpha 0, before its fade) and as seen
// at its first fade step with an alpha above 0.
struct VisibleSearch {
    DWORD processId;
    bool marked;
    bool shown = false;
    bool seen = false;
    HWND window = nullptr;
};

BOOL CALLBACK MatchVisible(HWND window, LPARAM param)
{
    auto* search = reinterpret_cast<VisibleSearch*>(param);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (owner != search->processId || !IsWindowVisible(window))
        return TRUE;
    if (search->marked && GetPropW(window, kMainMarker) != window)
        return TRUE;
    search->shown = true;
    search->seen = !search->marked || LayeredAlpha(window) > 0;
    search->window = window;
    return FALSE;
}

int FirstPage(const std::wstring& program)
{
    // Our wizard marks its main page and fades it in; the peer (the bench's own NSIS wizard) does neither.
    const bool marked = program.find(L"nsis_wizard_peer") == std::wstring::npos;
    Started started;
    if (!Start(program, started))
        return 1;
    LARGE_INTEGER shown = {}, seen = {};
    for (DWORD waited = 0; waited < 60000 && !seen.QuadPart; ++waited) {
        VisibleSearch search{started.process.dwProcessId, marked};
        EnumWindows(MatchVisible, reinterpret_cast<LPARAM>(&search));
        if (search.shown && !shown.QuadPart)
            QueryPerformanceCounter(&shown);
        if (search.seen)
            QueryPerformanceCounter(&seen);
        else
            Sleep(1);
    }
    TerminateProcess(started.process.hProcess, 0);
    WaitForSingleObject(started.process.hProcess, 10000);
    if (!seen.QuadPart)
        return 1;
    std::printf("first-shown %.4f\n", Seconds(started.at, shown));
    std::printf("first-visible %.4f\n", Seconds(started.at, seen));
    return 0;
}

std::set<DWORD> ThreadsOf(DWORD processId)
{
    std::set<DWORD> threads;
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
    if (snapshot == INVALID_HANDLE_VALUE)
        return threads;
    THREADENTRY32 entry = {};
    entry.dwSize = sizeof entry;
    for (BOOL more = Thread32First(snapshot, &entry); more; more = Thread32Next(snapshot, &entry))
        if (entry.th32OwnerProcessID == processId)
            threads.insert(entry.th32ThreadID);
    CloseHandle(snapshot);
    return threads;
}

double ThreadCpuSeconds(HANDLE thread)
{
    FILETIME created, ended, kernel, user;
    if (!GetThreadTimes(thread, &created, &ended, &kernel, &user))
        return -1;
    auto value = [](FILETIME t) { return (static_cast<ULONGLONG>(t.dwHighDateTime) << 32) | t.dwLowDateTime; };
    return static_cast<double>(value(kernel) + value(user)) / 1e7;
}

bool WaitForValue(const ProgressListener& listener, int atLeast, DWORD timeoutMs)
{
    for (DWORD waited = 0; waited < timeoutMs; waited += 10) {
        if (!listener.Values().empty() && listener.Values().back() >= atLeast)
            return true;
        Pump(10);
    }
    return false;
}

int QuickInstall(bool hold)
{
    ProgressListener listener;
    Wizard wizard;
    HWND main = wizard.Started() ? WaitForMarked(wizard.Id(), kMainMarker) : nullptr;
    if (!main || !WaitOpaque(main))
        return 1;
    PostMessageW(main, kListen, reinterpret_cast<WPARAM>(listener.Window()), 0);
    const DWORD pageThread = GetWindowThreadProcessId(main, nullptr);
    const std::set<DWORD> before = ThreadsOf(wizard.Id());
    Click(main, 2000);

    if (hold) {
        // The worker starts as the progress page opens (it broadcasts 0 just
        // before): held from its first moments, it cannot finish before 94.
        if (!WaitForValue(listener, 0, 60000))
            return 1;
        std::vector<HANDLE> held;
        for (int tries = 0; tries < 2000 && held.empty(); ++tries) {
            for (DWORD id : ThreadsOf(wizard.Id()))
                if (!before.count(id) && id != pageThread)
                    if (HANDLE t = OpenThread(THREAD_SUSPEND_RESUME, FALSE, id)) {
                        SuspendThread(t);
                        held.push_back(t);
                    }
            if (held.empty())
                Sleep(1);
        }
        if (!WaitForValue(listener, 94, 60000))
            return 1;
        Pump(1000);  // held at 94
        HANDLE page = OpenThread(THREAD_QUERY_INFORMATION, FALSE, pageThread);
        const size_t values = listener.Values().size();
        const double cpuBefore = ThreadCpuSeconds(page);
        Pump(kHoldMeasureMs);
        const double cpuAfter = ThreadCpuSeconds(page);
        std::printf("hold-shown %d\nhold-broadcasts %zu\nhold-cpu %.4f\nhold-seconds %.3f\nworker-threads-held %zu\n",
                    listener.Values().back(), listener.Values().size() - values, cpuAfter - cpuBefore,
                    kHoldMeasureMs / 1000.0, held.size());
        if (page)
            CloseHandle(page);
        for (HANDLE t : held) {
            ResumeThread(t);
            CloseHandle(t);
        }
    }
    long code = wizard.WaitForExit(300000);
    std::printf("exit-code %ld\nlast-value %d\n", code, listener.Values().empty() ? -1 : listener.Values().back());
    return code == 0 ? 0 : 1;
}

// The NSIS wizard's default button: Next, Install, Close.
constexpr int kNsisNextButton = 1;
constexpr DWORD kNsisPageSettleMs = 100;

int PeerQuickInstall(const std::wstring& program)
{
    Started started;
    if (!Start(program, started))
        return 1;
    const HANDLE process = started.process.hProcess;
    for (DWORD waited = 0; WaitForSingleObject(process, kNsisPageSettleMs) == WAIT_TIMEOUT;
         waited += kNsisPageSettleMs) {
        if (waited > kInstallTimeoutMs) {
            TerminateProcess(process, 1);
            return 1;
        }
        VisibleSearch search{started.process.dwProcessId, false};
        EnumWindows(MatchVisible, reinterpret_cast<LPARAM>(&search));
        HWND next = search.window ? GetDlgItem(search.window, kNsisNextButton) : nullptr;
        if (next && IsWindowEnabled(next) && IsWindowVisible(next))
            PostMessageW(next, BM_CLICK, 0, 0);
    }
    DWORD code = 1;
    GetExitCodeProcess(process, &code);
    std::printf("exit-code %lu\n", code);
    return code == 0 ? 0 : 1;
}

}  // namespace

int wmain(int argc, wchar_t** argv)
{
    if (argc < 3)
        return 2;
    const std::wstring mode = argv[1];
    int result = 2;
    if (mode == L"first-page")
        result = FirstPage(argv[2]);
    else if (mode == L"peer-quick")
        result = PeerQuickInstall(argv[2]);
    else if (mode == L"hold" || mode == L"quick") {
        SetEnvironmentVariableW(L"ZK_INSTALLER", argv[2]);
        result = QuickInstall(mode == L"hold");
    }
    std::fflush(stdout);
    return result;
}
