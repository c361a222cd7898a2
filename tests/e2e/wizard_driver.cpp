#include "wizard_driver.h"

#include <tlhelp32.h>

#include <functional>

#include "support/installer_run.h"
#include "support/process_start.h"
#include "support/screen.h"
#include "support/wait.h"

namespace wizard_driver {

namespace {

struct Search {
    DWORD processId;
    std::function<bool(HWND)> accept;
    HWND found;
};

// Returning FALSE ends the enumeration, so the first accepted window wins; accept runs only for
// windows of the wanted process.
BOOL CALLBACK MatchTopLevel(HWND window, LPARAM param)
{
    auto* search = reinterpret_cast<Search*>(param);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (owner != search->processId || !search->accept(window))
        return TRUE;
    search->found = window;
    return FALSE;
}

HWND FindTopLevel(DWORD processId, const std::function<bool(HWND)>& accept)
{
    Search search{processId, accept, nullptr};
    EnumWindows(MatchTopLevel, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

HWND WaitFor(DWORD processId, const std::function<bool(HWND)>& accept, DWORD timeoutMs)
{
    HWND found = nullptr;
    testing_support::WaitUntil([&] { return (found = FindTopLevel(processId, accept)) != nullptr; }, timeoutMs);
    return found;
}

struct ChildSearch {
    const wchar_t* name;
    bool found;
};

BOOL CALLBACK MatchChildName(HWND child, LPARAM param)
{
    auto* search = reinterpret_cast<ChildSearch*>(param);
    wchar_t text[64] = L"";
    // For a window of another process this gives the stored window name without sending it a
    // message. Names are compared up to 63 characters.
    GetWindowTextW(child, text, 64);
    if (lstrcmpW(text, search->name) != 0)
        return TRUE;
    search->found = true;
    return FALSE;
}

}  // namespace

Wizard::Wizard() : Wizard(testing_support::InstallerPath())
{
}

Wizard::Wizard(const std::wstring& installer)
{
    const testing_support::StartedProcess started = testing_support::StartProcess(installer, L"\"" + installer + L"\"");
    process_.hProcess = started.process;
    process_.dwProcessId = started.id;
}

Wizard::~Wizard()
{
    if (!process_.hProcess)
        return;
    if (Running()) {
        TerminateProcess(process_.hProcess, 1);
        // Termination completes asynchronously; the wait lets the process really end before the
        // next step of a test.
        WaitForSingleObject(process_.hProcess, 10000);
    }
    CloseHandle(process_.hProcess);
}

bool Wizard::Running() const
{
    return process_.hProcess && WaitForSingleObject(process_.hProcess, 0) == WAIT_TIMEOUT;
}

// Also returns -1 when the process was never started.
long Wizard::WaitForExit(DWORD timeoutMs)
{
    if (!process_.hProcess)
        return -1;
    DWORD start = GetTickCount();
    while (Running()) {
        if (GetTickCount() - start > timeoutMs)
            return -1;
        // Wakes on process exit or on input, at the latest after 50 ms, so messages to this
        // thread's windows do not pile up during a long install.
        MsgWaitForMultipleObjects(1, &process_.hProcess, FALSE, 50, QS_ALLINPUT);
        Pump(0);
    }
    DWORD code = 0;
    GetExitCodeProcess(process_.hProcess, &code);
    return static_cast<long>(code);
}

HWND WaitForMarked(DWORD processId, const wchar_t* marker, DWORD timeoutMs)
{
    // The marker counts only when the property's value is the window's own handle; any other value
    // is ignored.
    return WaitFor(processId, [marker](HWND w) { return GetPropW(w, marker) == w; }, timeoutMs);
}

HWND WaitForWindowWithChild(DWORD processId, int childId, DWORD timeoutMs)
{
    // GetDlgItem sees direct children only, whereas the search by name below also visits deeper
    // descendants.
    return WaitFor(processId, [childId](HWND w) { return IsWindowVisible(w) && GetDlgItem(w, childId); }, timeoutMs);
}

HWND WaitForWindowWithChildNamed(DWORD processId, const wchar_t* childName, DWORD timeoutMs)
{
    return WaitFor(
        processId,
        [childName](HWND w) {
            ChildSearch search{childName, false};
            EnumChildWindows(w, MatchChildName, reinterpret_cast<LPARAM>(&search));
            return IsWindowVisible(w) && search.found;
        },
        timeoutMs);
}

HWND WaitForTopmost(DWORD processId, DWORD timeoutMs)
{
    return WaitFor(
        processId, [](HWND w) { return IsWindowVisible(w) && (GetWindowLongW(w, GWL_EXSTYLE) & WS_EX_TOPMOST); },
        timeoutMs);
}

// Takes the full time when nothing appears, but returns false as soon as a marked window does.
bool StaysAbsent(DWORD processId, const wchar_t* marker, DWORD forMs)
{
    return WaitForMarked(processId, marker, forMs) == nullptr;
}

std::wstring ChildText(HWND window, int childId)
{
    wchar_t text[512] = L"";
    GetDlgItemTextW(window, childId, text, 512);
    return text;
}

void SetChildText(HWND window, int childId, const std::wstring& text)
{
    // Sent rather than posted, so the text is in place before a click posted afterwards is
    // handled.
    SendMessageW(GetDlgItem(window, childId), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

std::wstring MessageText(HWND dialog)
{
    return ChildText(dialog, 1001);
}

// Posted, so the call returns at once even when the click opens a modal dialog that the test has
// to answer next.
void Click(HWND page, int controlId)
{
    PostMessageW(page, WM_LBUTTONUP, 0, controlId);
}

std::wstring AnswerMessage(DWORD processId, int button, DWORD timeoutMs)
{
    HWND dialog = WaitForMarked(processId, kMessageMarker, timeoutMs);
    if (!dialog)
        return L"";
    // Read before the click, since the dialog may be gone right after it.
    std::wstring text = MessageText(dialog);
    Click(dialog, button);
    // Gone before the next question may come.
    WaitGone(dialog);
    return text;
}

bool WaitGone(HWND window, DWORD timeoutMs)
{
    return testing_support::WaitUntil([window] { return !IsWindow(window); }, timeoutMs);
}

// Returns 0 both for a fully transparent window and for one without layered alpha, so WaitOpaque
// times out on a window that is not layered.
BYTE LayeredAlpha(HWND window)
{
    BYTE alpha = 0;
    DWORD flags = 0;
    if (!GetLayeredWindowAttributes(window, nullptr, &alpha, &flags) || !(flags & LWA_ALPHA))
        return 0;
    return alpha;
}

bool WaitOpaque(HWND window, DWORD timeoutMs)
{
    return testing_support::WaitUntil([window] { return LayeredAlpha(window) == 255; }, timeoutMs);
}

DWORD FirstProcessNamed(const wchar_t* fileName)
{
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE)
        return 0;
    PROCESSENTRY32W entry = {};
    entry.dwSize = sizeof entry;
    DWORD found = 0;
    // The comparison is case-sensitive, and the loop stops at the first match in snapshot order.
    for (BOOL more = Process32FirstW(snapshot, &entry); more && !found; more = Process32NextW(snapshot, &entry))
        if (lstrcmpW(entry.szExeFile, fileName) == 0)
            found = entry.th32ProcessID;
    CloseHandle(snapshot);
    return found;
}

void Pump(DWORD ms)
{
    testing_support::PumpMessages(ms);
}

ProgressListener::ProgressListener()
{
    WNDCLASSW cls = {};
    cls.lpfnWndProc = Procedure;
    cls.hInstance = GetModuleHandleW(nullptr);
    cls.lpszClassName = L"ZkProgressListener";
    RegisterClassW(&cls);  // already registered by an earlier listener: fine
    window_ = CreateWindowExW(0, cls.lpszClassName, L"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, cls.hInstance, nullptr);
    // The window stores this object's address, so the listener must not move while the window
    // lives. Messages that arrive during creation find no pointer yet, which Procedure checks for.
    SetWindowLongPtrW(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
}

ProgressListener::~ProgressListener()
{
    DestroyWindow(window_);
}

LRESULT CALLBACK ProgressListener::Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == kProgress) {
        auto* self = reinterpret_cast<ProgressListener*>(GetWindowLongPtrW(window, GWLP_USERDATA));
        // Going through the signed INT_PTR keeps a negative value negative, such as the -100 the
        // tests expect when the user quits.
        if (self)
            self->values_.push_back(static_cast<int>(static_cast<INT_PTR>(wParam)));
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace wizard_driver
