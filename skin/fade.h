#pragma once
// Fades through layered-window transparency: each tick of a window timer
// sets the alpha of the step counter's current step and advances the counter;
// every fade has 18 steps (n = 0 to 17), after which its timer is killed.
#include <windows.h>

namespace skin {

constexpr int kFadeSteps = 18;

// Alpha of step n is first + step * n, kept to a byte.
struct FadeRamp {
    int first;
    int step;
};

constexpr FadeRamp kPageFadeIn = {0, 15};      // 0, 15, ... 255
constexpr FadeRamp kPageFadeOut = {255, -15};  // 255, 240, ... 0
constexpr FadeRamp kNoticeFadeIn = {0, 9};     // 0, 9, ... 153
constexpr FadeRamp kNoticeFadeOut = {153, -9}; // 153, 144, ... 0

BYTE FadeAlpha(const FadeRamp& ramp, int step);

// Adds WS_EX_LAYERED when missing. The window shows nothing until its first
// fade step sets an alpha.
void MakeLayered(HWND window);

// Sets the counter to 0 and starts the fade's timer.
void StartFade(HWND window, UINT_PTR timerId, UINT periodMs, int& pageFade);

// One tick: alpha of step pageFade, counter advanced; true when that was the
// last step, the timer is then killed and the caller runs the fade's end.
bool FadeTick(HWND window, UINT_PTR timerId, const FadeRamp& ramp, int& pageFade);

}  // namespace skin
