#pragma once
// Child windows built on the system's static control: each class registers a
// window class that takes over every attribute of "STATIC" under a name of
// its own, answers messages through its message table and passes the rest to
// the static control's own procedure. So the static control's behaviour stays
// where the table says nothing: without SS_NOTIFY the window is transparent
// to the mouse (presses reach the window beneath), with it the window gets
// mouse input.
#include <windows.h>

#include "base/scoped_window.h"
#include "winfx/message_map.h"

namespace winfx {

class StaticWindow : public MessageMap {
public:
    static constexpr DWORD kDefaultStyle = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;

    explicit StaticWindow(const wchar_t* className) : className_(className) {}
    // A window still alive when its object goes is destroyed with it.
    ~StaticWindow() override = default;
    StaticWindow(const StaticWindow&) = delete;
    StaticWindow& operator=(const StaticWindow&) = delete;

    // Creates the window at the rectangle (parent client coordinates); style 0
    // means kDefaultStyle. Null when it could not be created.
    HWND Create(HWND parent, const RECT& rect, const wchar_t* windowName, DWORD style, DWORD exStyle, UINT id);

    HWND Handle() const { return window_.get(); }

protected:
    // After the window's last message (WM_NCDESTROY); the object is detached.
    virtual void OnFinalMessage(HWND) {}

private:
    static LRESULT CALLBACK WindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    const wchar_t* className_;
    WindowOwner window_;  // released at the window's last message
};

}  // namespace winfx
