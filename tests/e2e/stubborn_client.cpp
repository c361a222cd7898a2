// A client that will not close: it carries the client's main-window marker
// but ignores the close request, under a file name other than the client's.
// It signals kStubbornClientAskedEvent (when a test made it) each time it is
// asked, and ends by itself after a minute, should nobody end it.
#include "stubborn_client.h"
#include <windows.h>
#include "product/product_names.h"

namespace {

constexpr UINT_PTR kLifetimeTimer = 1;
constexpr UINT kLifetimeMs = 60000;

LRESULT CALLBACK StubbornWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_CLOSE) {
        if (HANDLE asked = OpenEventW(EVENT_MODIFY_STATE, FALSE, kStubbornClientAskedEvent)) {
            SetEvent(asked);
            CloseHandle(asked);
        }
        return 0;
    }
    if (message == WM_TIMER && wParam == kLifetimeTimer)
        PostQuitMessage(0);
    return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int)
{
    WNDCLASSW cls = {};
    cls.lpfnWndProc = StubbornWindowProc;
    cls.hInstance = instance;
    cls.lpszClassName = L"StubbornClient";
    RegisterClassW(&cls);
    HWND main = CreateWindowExW(0, cls.lpszClassName, L"stubborn", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr,
                                nullptr, instance, nullptr);
    if (!main)
        return 1;
    SetPropW(main, ZK_CLIENT_MAIN_MARKER_W, main);
    SetTimer(main, kLifetimeTimer, kLifetimeMs, nullptr);
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0)
        DispatchMessageW(&msg);
    return 0;
}
