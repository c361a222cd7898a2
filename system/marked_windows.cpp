/*
 * Finds windows that carry a property holding their own handle. Both searches pass a Search on the
 * stack through the enumeration's LPARAM, which works because the enumeration ends before the
 * function returns.
 */
#include "system/marked_windows.h"

const wchar_t kClientMainMarker[] = L"{625922BE-A44B-40a8-B944-805C674807A5}";
const wchar_t kClientInnerMarker[] = L"{FEB89833-9EB9-4240-9647-A0FA64524977}";

namespace {

struct Search {
    const wchar_t* marker;
    HWND found;
};

// TRUE continues the enumeration and FALSE ends it, so the first match is the one kept.
BOOL CALLBACK StopAtMarked(HWND window, LPARAM state)
{
    auto* search = reinterpret_cast<Search*>(state);
    if (!IsMarkValue(window, GetPropW(window, search->marker)))
        return TRUE;
    search->found = window;
    return FALSE;
}

}  // namespace

bool IsMarkValue(HWND window, HANDLE propertyValue)
{
    // A missing property reads as null, so without the first test a null window would count as
    // marked.
    return window && propertyValue == static_cast<HANDLE>(window);
}

HWND FindMarkedTopLevelWindow(const wchar_t* marker)
{
    Search search = {marker, nullptr};
    EnumWindows(StopAtMarked, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

HWND FindMarkedWindowBelow(HWND parent, const wchar_t* marker)
{
    Search search = {marker, nullptr};
    EnumChildWindows(parent, StopAtMarked, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

MarkedClientWindows FindMarkedClientWindows()
{
    MarkedClientWindows windows;
    windows.main = FindMarkedTopLevelWindow(kClientMainMarker);
    // With a null parent EnumChildWindows would go through the top-level windows instead.
    if (windows.main)
        windows.inner = FindMarkedWindowBelow(windows.main, kClientInnerMarker);
    return windows;
}
