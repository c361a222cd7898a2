/*
 * Sends absolute mouse events through SendInput, then pumps this thread's messages briefly so that
 * its own windows can react. A click is a move, a press and a release, in that order.
 */
#include "support/pointer.h"

#include "support/screen.h"

namespace testing_support {

namespace {

constexpr DWORD kSettleMs = 60;

}  // namespace

void SendMouse(DWORD flags, POINT at)
{
    const int width = GetSystemMetrics(SM_CXSCREEN), height = GetSystemMetrics(SM_CYSCREEN);
    INPUT input = {};
    input.type = INPUT_MOUSE;
    // The centre of the target pixel in the 0..65535 range of absolute input.
    input.mi.dx = static_cast<LONG>((at.x * 65536LL + 32768) / width);
    // On a screen 1080 pixels high, y = 540 gives 32798.
    input.mi.dy = static_cast<LONG>((at.y * 65536LL + 32768) / height);
    input.mi.dwFlags = flags | MOUSEEVENTF_ABSOLUTE | MOUSEEVENTF_MOVE;
    SendInput(1, &input, sizeof input);
}

void MovePointer(POINT to)
{
    SendMouse(0, to);
    PumpMessages(kSettleMs);
}

void PressLeft()
{
    POINT at;
    // SendMouse always moves the pointer too, so the press is sent where it already is.
    GetCursorPos(&at);
    SendMouse(MOUSEEVENTF_LEFTDOWN, at);
    PumpMessages(kSettleMs);
}

void ReleaseLeft()
{
    POINT at;
    GetCursorPos(&at);
    SendMouse(MOUSEEVENTF_LEFTUP, at);
    PumpMessages(kSettleMs);
}

void ClickAt(POINT at)
{
    MovePointer(at);
    PressLeft();
    ReleaseLeft();
}

}  // namespace testing_support
