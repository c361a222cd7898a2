/*
 * Runs a fade as a step count held by the caller: StartFade zeroes it, and each FadeTick shows one
 * step until the last one kills the timer.
 */
#include "skin/fade.h"

namespace skin {

BYTE FadeAlpha(const FadeRamp& ramp, int step)
{
    return static_cast<BYTE>(ramp.first + ramp.step * step);
}

void MakeLayered(HWND window)
{
    LONG style = GetWindowLongW(window, GWL_EXSTYLE);
    if (!(style & WS_EX_LAYERED))
        SetWindowLongW(window, GWL_EXSTYLE, style | WS_EX_LAYERED);
}

// A timer that fails to start leaves the fade unfinished: nothing retries it.
void StartFade(HWND window, UINT_PTR timerId, UINT periodMs, int& pageFade)
{
    pageFade = 0;
    SetTimer(window, timerId, periodMs, nullptr);
}

bool FadeTick(HWND window, UINT_PTR timerId, const FadeRamp& ramp, int& pageFade)
{
    int step = pageFade;
    SetLayeredWindowAttributes(window, 0, FadeAlpha(ramp, step), LWA_ALPHA);
    pageFade = step + 1;
    // The counter is already advanced: showing step 17 makes it 18, which fails this test and ends
    // the fade.
    if (pageFade <= kFadeSteps - 1)
        return false;
    KillTimer(window, timerId);
    return true;
}

}  // namespace skin
