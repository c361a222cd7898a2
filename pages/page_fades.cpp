/*
 * Chooses the ramp for a page's timer tick and advances the caller's own step counter with it, and
 * turns a press into a window drag.
 */
#include "pages/page_fades.h"

#include "pages/page_messages.h"
#include "skin/fade.h"
#include "skin/window_drag.h"

namespace pages {

bool PageFadeTick(HWND page, UINT_PTR timerId, int& pageFade)
{
    const skin::FadeRamp& ramp = timerId == TIMER_FADE_IN ? skin::kPageFadeIn : skin::kPageFadeOut;
    return skin::FadeTick(page, timerId, ramp, pageFade);
}

LRESULT DragByBackground(HWND window, LPARAM press, bool& handled)
{
    skin::StartWindowDrag(window, press);
    handled = false;
    return 0;
}

}  // namespace pages
