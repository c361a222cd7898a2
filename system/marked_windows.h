#pragma once
// Windows that mark themselves for other programs: a window is marked with
// the name M when it carries a window property M whose value is its own
// handle. A property of that name with any other value does not count.
#include <windows.h>

// The client's main window and a window below it.
extern const wchar_t kClientMainMarker[];   // "{625922BE-A44B-40a8-B944-805C674807A5}"
extern const wchar_t kClientInnerMarker[];  // "{FEB89833-9EB9-4240-9647-A0FA64524977}"

bool IsMarkValue(HWND window, HANDLE propertyValue);

// The first top-level window carrying the marker, in the system's enumeration
// order; null when there is none.
HWND FindMarkedTopLevelWindow(const wchar_t* marker);

// The first window below the parent (children and their descendants) that
// carries the marker; null when there is none.
HWND FindMarkedWindowBelow(HWND parent, const wchar_t* marker);

struct MarkedClientWindows {
    HWND main = nullptr;   // the running client's main window; null: no client runs
    HWND inner = nullptr;  // the marked window below it, when there is one
};

MarkedClientWindows FindMarkedClientWindows();
