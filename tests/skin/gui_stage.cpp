/*
 * Puts a solid-coloured dialog on the screen for GUI tests and logs the left-button messages it
 * gets. ProcessWindowMessage routes messages by a table to the handlers; OnButton appends to
 * buttons, and Clicks filters that log. Pointer input comes through the message queue, so messages
 * have to be dispatched, as Settle does, before a test reads the log or the screen.
 */
#include "gui_stage.h"

#include "support/screen.h"

namespace skin_gui {

namespace {

constexpr WORD kEmptyTemplate = 129;

}  // namespace

Stage::Stage(const RECT& screenRect, COLORREF colour) : Dialog(kEmptyTemplate), colour_(colour)
{
    Create(nullptr);
    MoveWindow(Handle(), screenRect.left, screenRect.top, screenRect.right - screenRect.left,
               screenRect.bottom - screenRect.top, FALSE);
    ShowWindow(Handle(), SW_SHOW);
    SetForegroundWindow(Handle());
    // Dispatches messages so that the dialog can paint before a test reads its pixels.
    Settle();
}

Stage::~Stage()
{
    DestroyWindow(Handle());
}

POINT Stage::ToScreen(int x, int y) const
{
    POINT point = {x, y};
    ClientToScreen(Handle(), &point);
    return point;
}

std::vector<LPARAM> Stage::Clicks() const
{
    std::vector<LPARAM> clicks;
    // Presses are left out, and so are releases with a modifier key or another button down, whose
    // wParam is not 0.
    for (const Button& button : buttons)
        if (button.message == WM_LBUTTONUP && button.wParam == 0)
            clicks.push_back(button.lParam);
    return clicks;
}

bool Stage::ProcessWindowMessage(HWND, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    static const winfx::MessageHandler<Stage> kMessages[] = {
        {WM_ERASEBKGND, &Stage::OnEraseBackground},
        {WM_LBUTTONDOWN, &Stage::OnButton},
        {WM_LBUTTONUP, &Stage::OnButton},
    };
    return winfx::RouteMessage(*this, kMessages, message, wParam, lParam, result);
}

LRESULT Stage::OnEraseBackground(UINT, WPARAM wParam, LPARAM, bool&)
{
    RECT client;
    GetClientRect(Handle(), &client);
    HBRUSH brush = CreateSolidBrush(colour_);
    FillRect(reinterpret_cast<HDC>(wParam), &client, brush);
    DeleteObject(brush);
    // A nonzero result tells Windows that the background is erased.
    return 1;
}

LRESULT Stage::OnButton(UINT message, WPARAM wParam, LPARAM lParam, bool& handled)
{
    buttons.push_back({message, wParam, lParam});
    handled = false;
    return 0;
}

void Settle(DWORD milliseconds)
{
    testing_support::PumpMessages(milliseconds);
}

COLORREF ScreenAt(HWND window, int x, int y)
{
    POINT point = {x, y};
    ClientToScreen(window, &point);
    return testing_support::ScreenPixel(point.x, point.y);
}

}  // namespace skin_gui
