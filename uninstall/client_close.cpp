#include "uninstall/client_close.h"

#include "base/scoped_handle.h"
#include "system/running_client.h"

namespace {

constexpr int kRounds = 4;  // a second client started meanwhile gets its own round
constexpr DWORD kAfterTerminateMs = 5000;
constexpr DWORD kPollMs = 100;

void PostCloseRequest(HWND window)
{
    if (window)
        PostMessageW(window, WM_CLOSE, 1, 0);
}

// Without a handle of its process, the window's own end is the sign.
void WaitForWindowToGo(HWND window, DWORD waitMs)
{
    for (DWORD waited = 0; IsWindow(window) && waited < waitMs; waited += kPollMs)
        Sleep(kPollMs);
}

}  // namespace

bool ClientIsRunning()
{
    return FindMarkedTopLevel(kClientMainMarker) != nullptr;
}

bool CloseRunningClient(DWORD waitMs, RemovalLedger& ledger)
{
    for (int round = 0; round < kRounds; ++round) {
        HWND client = FindMarkedTopLevel(kClientMainMarker);
        if (!client)
            return true;
        DWORD processId = 0;
        GetWindowThreadProcessId(client, &processId);
        if (processId == GetCurrentProcessId())
            return false;  // never this program itself
        // Opened before the request, so the process waited for and ended is the window's own, even if its id is reused.
        ScopedHandle process(OpenProcess(SYNCHRONIZE | PROCESS_TERMINATE, FALSE, processId));
        ledger.Step(L"close-client " + std::to_wstring(processId));
        PostCloseRequest(client);
        PostCloseRequest(FindMarkedBelow(client, kClientInnerMarker));
        if (!process.valid()) {
            WaitForWindowToGo(client, waitMs);
            continue;
        }
        if (WaitForSingleObject(process.get(), waitMs) == WAIT_OBJECT_0)
            continue;
        ledger.Step(L"end-client " + std::to_wstring(processId));
        if (TerminateProcess(process.get(), 0))
            WaitForSingleObject(process.get(), kAfterTerminateMs);
    }
    return !ClientIsRunning();
}
