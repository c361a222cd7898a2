#include "winfx/static_window.h"

#include <atomic>

#include "winfx/app_module.h"

namespace winfx {

namespace {

// Per thread, because a window's first message arrives on the thread that calls CreateWindowExW.
thread_local StaticWindow* t_creating = nullptr;

// The static control's procedure, taken from the system class when the first
// of our classes is registered. The same on every thread.
std::atomic<WNDPROC> g_staticProcedure{nullptr};

bool RegisterStaticClass(HINSTANCE instance, const wchar_t* className, WNDPROC procedure)
{
    WNDCLASSEXW existing = {};
    existing.cbSize = sizeof existing;
    if (GetClassInfoExW(instance, className, &existing))
        return true;
    WNDCLASSEXW wc = {};
    wc.cbSize = sizeof wc;
    if (!GetClassInfoExW(nullptr, L"STATIC", &wc))
        return false;
    // Stored before registration, so a window of the new class cannot find it null.
    g_staticProcedure.store(wc.lpfnWndProc);
    wc.lpfnWndProc = procedure;
    wc.hInstance = instance;
    wc.lpszClassName = className;
    // Keeps the copied class local to this instance.
    wc.style &= ~CS_GLOBALCLASS;
    // Two UI threads may race to register the same class: losing is fine.
    return RegisterClassExW(&wc) || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

}  // namespace

HWND StaticWindow::Create(HWND parent, const RECT& rect, const wchar_t* windowName, DWORD style, DWORD exStyle,
                          UINT id)
{
    HINSTANCE instance = Module().Instance();
    if (!RegisterStaticClass(instance, className_, WindowProcedure))
        return nullptr;
    t_creating = this;
    HWND created = CreateWindowExW(exStyle, className_, windowName, style ? style : kDefaultStyle, rect.left,
                                   rect.top, rect.right - rect.left, rect.bottom - rect.top, parent,
                                   reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)), instance, nullptr);
    // Still set if creation failed before any message came; a later window must not pick it up.
    t_creating = nullptr;
    return created;
}

LRESULT CALLBACK StaticWindow::WindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto* self = reinterpret_cast<StaticWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (!self) {
        self = t_creating;
        if (!self)
            return CallWindowProcW(g_staticProcedure.load(), window, message, wParam, lParam);
        t_creating = nullptr;
        self->window_.reset(window);
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    }

    LRESULT result = 0;
    if (!self->ProcessWindowMessage(window, message, wParam, lParam, result))
        result = CallWindowProcW(g_staticProcedure.load(), window, message, wParam, lParam);
    if (message == WM_NCDESTROY) {
        SetWindowLongPtrW(window, GWLP_USERDATA, 0);
        self->window_.release();  // the system destroys it
        self->OnFinalMessage(window);  // may delete the object: not touched below
    }
    return result;
}

}  // namespace winfx
