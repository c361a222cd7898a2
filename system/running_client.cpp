/*
 * Looks for a running client in two independent ways: by windows marked with their own handle, and
 * by the executable name in a process snapshot. The window searches share one callback, which
 * leaves its match in a MarkerSearch on the caller's stack.
 */
#include "system/running_client.h"

#include <tlhelp32.h>

#include <cwchar>

#include "base/scoped_handle.h"

namespace {

struct MarkerSearch {
    const wchar_t* marker;
    HWND found;
};

BOOL CALLBACK MatchMarker(HWND window, LPARAM param)
{
    auto* search = reinterpret_cast<MarkerSearch*>(param);
    if (!CarriesMarker(window, search->marker))
        return TRUE;
    search->found = window;
    return FALSE;
}

}  // namespace

bool CarriesMarker(HWND window, const wchar_t* marker)
{
    // A missing property reads as null, which differs from the handle of any enumerated window.
    return GetPropW(window, marker) == window;
}

HWND FindMarkedTopLevel(const wchar_t* marker)
{
    MarkerSearch search{marker, nullptr};
    EnumWindows(MatchMarker, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

HWND FindMarkedBelow(HWND parent, const wchar_t* marker)
{
    MarkerSearch search{marker, nullptr};
    EnumChildWindows(parent, MatchMarker, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

HWND FindMarkedPair(const wchar_t* outer, const wchar_t* inner)
{
    HWND top = FindMarkedTopLevel(outer);
    // Null means that either window is absent; the test keeps a null parent from widening the
    // search to top-level windows.
    return top ? FindMarkedBelow(top, inner) : nullptr;
}

DWORD FindProcessByFileName(const wchar_t* fileName)
{
    ScopedHandle snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
    if (!snapshot.valid())
        return 0;
    PROCESSENTRY32W entry = {};
    // Process32FirstW fails unless the size is set beforehand.
    entry.dwSize = sizeof entry;
    DWORD found = 0;
    for (BOOL more = Process32FirstW(snapshot.get(), &entry); more && !found; more = Process32NextW(snapshot.get(), &entry)) {
        if (std::wcscmp(entry.szExeFile, fileName) == 0)
            found = entry.th32ProcessID;
    }
    return found;
}
