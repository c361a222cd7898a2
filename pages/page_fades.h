#pragma once
// The pages' fade timers: TIMER_FADE_IN fades in, every other fade timer
// fades out, each over the page ramp.
#include <windows.h>

namespace pages {

// One tick of the page fade of that timer; true when it was the last step
// (the timer is then killed and the caller runs the fade's end).
bool PageFadeTick(HWND page, UINT_PTR timerId, int& pageFade);

// WM_LBUTTONDOWN on a page's or dialog's background: the window moves with
// the pointer; the press itself still goes on to default processing.
LRESULT DragByBackground(HWND window, LPARAM press, bool& handled);

}  // namespace pages
