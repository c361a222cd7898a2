/*
 * Works out a centred position with plain arithmetic, then applies it to a real window.
 * CenterWindow picks the reference and monitor, and CenteredOrigin does the sums in screen
 * coordinates.
 */
#include "winfx/center_window.h"

namespace winfx {

POINT CenteredOrigin(SIZE window, const RECT& target, const RECT& workArea)
{
    // A window 300 wide on a target from 0 to 1000 gets x = 500 - 150 = 350.
    LONG x = (target.left + target.right) / 2 - window.cx / 2;
    LONG y = (target.top + target.bottom) / 2 - window.cy / 2;
    if (x + window.cx > workArea.right)
        x = workArea.right - window.cx;
    // Must follow the right-edge test: a window 1000 wide in an area from 0 to 800 is first moved
    // to -200, then back to 0.
    if (x < workArea.left)
        x = workArea.left;
    if (y + window.cy > workArea.bottom)
        y = workArea.bottom - window.cy;
    if (y < workArea.top)
        y = workArea.top;
    return {x, y};
}

bool IsUsableReference(bool visible, bool minimised)
{
    return visible && !minimised;
}

void CenterWindow(HWND window, HWND reference)
{
    if (!reference)
        reference = GetWindow(window, GW_OWNER);
    if (reference && !IsUsableReference(IsWindowVisible(reference) != FALSE, IsIconic(reference) != FALSE))
        reference = nullptr;

    // With a reference, its monitor is used, so the window can move to another screen than its
    // present one.
    HMONITOR monitor = MonitorFromWindow(reference ? reference : window, MONITOR_DEFAULTTONEAREST);
    MONITORINFO info = {};
    info.cbSize = sizeof info;
    if (!monitor || !GetMonitorInfoW(monitor, &info))
        return;  // nowhere sensible to go: the window stays put

    RECT own;
    GetWindowRect(window, &own);
    RECT target = info.rcWork;
    if (reference)
        GetWindowRect(reference, &target);
    POINT origin = CenteredOrigin({own.right - own.left, own.bottom - own.top}, target, info.rcWork);
    SetWindowPos(window, nullptr, origin.x, origin.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace winfx
