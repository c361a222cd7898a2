// The client program: a marked main window and a marked window below it, as a
// running client shows them to the installer. It closes when either window
// receives WM_CLOSE with wParam 1, and accepts "-e=1", "-e=4" and "-e=5".
// With %ZK_CLIENT_LIFETIME_MS% set it also ends by itself after that time;
// with %ZK_CLIENT_UNMARKED% set it shows its windows without the markers.
#include <windows.h>

#include <cwchar>

#include "product/product_names.h"
#include "standin_log.h"

namespace {

const wchar_t kMainMarker[] = ZK_CLIENT_MAIN_MARKER_W;
const wchar_t kInnerMarker[] = ZK_CLIENT_INNER_MARKER_W;
const UINT_PTR kLifetimeTimer = 1;
// A close request ends the client a moment later, so that a second request
// sent right after the first (to the inner window) is still received.
const UINT_PTR kClosingTimer = 2;
const UINT kClosingMs = 500;

LRESULT CALLBACK ClientWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CLOSE:
        if (wParam == 1) {
            RecordStandInEvent(GetPropW(window, kInnerMarker) ? L"close-inner" : L"close-main");
            SetTimer(window, kClosingTimer, kClosingMs, nullptr);
        }
        return 0;
    case WM_TIMER:
        if (wParam == kLifetimeTimer || wParam == kClosingTimer)
            PostQuitMessage(0);
        return 0;
    default:
        return DefWindowProcW(window, message, wParam, lParam);
    }
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int)
{
    RecordStandInEvent(L"start");

    WNDCLASSW cls = {};
    cls.lpfnWndProc = ClientWindowProc;
    cls.hInstance = instance;
    cls.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(128));
    cls.lpszClassName = ZK_PRODUCT_NAME_W L"ClientStandIn";
    RegisterClassW(&cls);

    HWND main = CreateWindowExW(0, cls.lpszClassName, ZK_PRODUCT_NAME_W, WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, CW_USEDEFAULT, 400, 300,
                                nullptr, nullptr, instance, nullptr);
    HWND inner = CreateWindowExW(0, cls.lpszClassName, L"", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, main, nullptr, instance, nullptr);
    if (!main || !inner)
        return 1;
    wchar_t unmarked[4] = L"";
    if (GetEnvironmentVariableW(L"ZK_CLIENT_UNMARKED", unmarked, 4) == 0) {
        SetPropW(main, kMainMarker, main);
        SetPropW(inner, kInnerMarker, inner);
    }

    wchar_t lifetime[16];
    if (GetEnvironmentVariableW(L"ZK_CLIENT_LIFETIME_MS", lifetime, 16) > 0)
        SetTimer(main, kLifetimeTimer, static_cast<UINT>(wcstoul(lifetime, nullptr, 10)), nullptr);

    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    return 0;
}
