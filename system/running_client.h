#pragma once
// Finding a running client: windows that carry a marker (a window property
// whose value is the window's own handle) and processes by file name.
#include <windows.h>

#include "product/product_names.h"

// The client's main window and the window below it that it marks.
constexpr wchar_t kClientMainMarker[] = ZK_CLIENT_MAIN_MARKER_W;
constexpr wchar_t kClientInnerMarker[] = ZK_CLIENT_INNER_MARKER_W;

// A property of that name whose value is another handle does not count.
bool CarriesMarker(HWND window, const wchar_t* marker);

// The first top-level window, in the system's order, that carries the marker.
HWND FindMarkedTopLevel(const wchar_t* marker);
// The first window below parent (all descendants) that carries the marker.
HWND FindMarkedBelow(HWND parent, const wchar_t* marker);
// The window marked inner below the top-level window marked outer.
HWND FindMarkedPair(const wchar_t* outer, const wchar_t* inner);

// The process id of the first process of a fresh snapshot whose executable
// file name equals the name exactly (letter case counts); 0 when none.
DWORD FindProcessByFileName(const wchar_t* fileName);
