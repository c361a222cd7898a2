#pragma once
// Centring a top-level window on another window or on the work area of the
// nearest monitor, kept inside that work area.
#include <windows.h>

namespace winfx {

// Top-left corner for a window of the given size centred on target and
// clamped to the work area (right and bottom edges first, then left and top,
// so a window larger than the area sits on its left and top edges).
// Divisions truncate.
POINT CenteredOrigin(SIZE window, const RECT& target, const RECT& workArea);

// A reference window counts only while it is visible and not minimised.
bool IsUsableReference(bool visible, bool minimised);

// Centres the window on reference, or on its owner when reference is null;
// on the monitor's work area when neither is usable. Moves without resizing,
// activating or changing the z-order; leaves the window where it is when no
// monitor information is found.
void CenterWindow(HWND window, HWND reference = nullptr);

}  // namespace winfx
