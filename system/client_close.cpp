#include "system/client_close.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "base/folder_identity.h"
#include "base/same_name.h"
#include "base/scoped_handle.h"
#include "product/product_names.h"
#include "system/running_client.h"

namespace {

constexpr int kRounds = 4;  // a second client started meanwhile gets its own round
constexpr DWORD kAfterTerminateMs = 5000;
constexpr wchar_t kClientFile[] = ZK_CLIENT_FILE_W;

BOOL CALLBACK CollectMarked(HWND window, LPARAM found)
{
    if (CarriesMarker(window, kClientMainMarker))
        reinterpret_cast<std::vector<HWND>*>(found)->push_back(window);
    return TRUE;
}

std::vector<HWND> MarkedWindows()
{
    std::vector<HWND> found;
    EnumWindows(CollectMarked, reinterpret_cast<LPARAM>(&found));
    return found;
}

std::wstring ImagePathOf(HANDLE process)
{
    wchar_t path[MAX_PATH * 2];
    DWORD size = MAX_PATH * 2;
    return QueryFullProcessImageNameW(process, 0, path, &size) ? std::wstring(path, size) : std::wstring();
}

struct MarkedWindow {
    DWORD processId = 0;
    ScopedHandle process;  // the install's client, open; empty for any other program
    std::wstring image;
};

// The program file is the install's client: its folder, by final path, is the install directory's.
bool IsInstallsClient(const std::wstring& image, const std::wstring& installFinal)
{
    const size_t slash = image.find_last_of(L'\\');
    return slash != std::wstring::npos && !installFinal.empty() && SameName(image.substr(slash + 1), kClientFile) &&
           SameName(FinalFolderPath(image.substr(0, slash)), installFinal);
}

// The window's process, opened by handle, and the window's owner read again
// afterwards: with the window still its own, the handle is that process, not
// a later one that got the id back. Kept open only when its program file is
// the install's client.
MarkedWindow Examine(HWND window, const std::wstring& installFinal)
{
    MarkedWindow marked;
    GetWindowThreadProcessId(window, &marked.processId);
    if (marked.processId == 0 || marked.processId == GetCurrentProcessId())
        return marked;  // never this program itself
    ScopedHandle process(OpenProcess(SYNCHRONIZE | PROCESS_TERMINATE | PROCESS_QUERY_LIMITED_INFORMATION, FALSE,
                                     marked.processId));
    if (!process.valid())
        return marked;
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    marked.image = ImagePathOf(process.get());
    if (owner == marked.processId && IsInstallsClient(marked.image, installFinal))
        marked.process = std::move(process);
    return marked;
}

void PostCloseRequest(HWND window)
{
    if (window)
        PostMessageW(window, WM_CLOSE, 1, 0);
}

}  // namespace

bool ClientIsRunning(const std::wstring& installFinal)
{
    for (HWND window : MarkedWindows()) {
        if (Examine(window, installFinal).process.valid())
            return true;
    }
    return false;
}

bool CloseRunningClient(const std::wstring& installFinal, DWORD waitMs, const ClientCloseNote& note)
{
    std::vector<HWND> named;  // other programs' windows, each named once
    for (int round = 0; round < kRounds; ++round) {
        bool closing = false;
        for (HWND window : MarkedWindows()) {
            const MarkedWindow marked = Examine(window, installFinal);
            const ScopedHandle& process = marked.process;
            if (!process.valid()) {
                if (std::find(named.begin(), named.end(), window) == named.end()) {
                    named.push_back(window);
                    note(L"not-client " + std::to_wstring(marked.processId) + L" " + marked.image);
                }
                continue;
            }
            closing = true;
            note(L"close-client " + std::to_wstring(marked.processId));
            PostCloseRequest(window);
            PostCloseRequest(FindMarkedBelow(window, kClientInnerMarker));
            if (WaitForSingleObject(process.get(), waitMs) == WAIT_OBJECT_0)
                break;
            note(L"end-client " + std::to_wstring(marked.processId));
            if (TerminateProcess(process.get(), 0))
                WaitForSingleObject(process.get(), kAfterTerminateMs);
            break;
        }
        if (!closing)
            return true;
    }
    return !ClientIsRunning(installFinal);
}
