#pragma once
// The private messages and timer ids the pages share with each other and
// with the outside programs that follow an install.
#include <windows.h>

constexpr UINT WM_PROGRESS_LISTEN = 11224;    // wParam: a window to receive progress
constexpr UINT WM_PROGRESS_UNLISTEN = 11225;  // wParam: a window that no longer wants it
constexpr UINT WM_INSTALL_PROGRESS = 11226;   // wParam: 0..100, or -100 when abandoned
// Posted to the main page when the check of the carried resources has ended.
constexpr UINT WM_RESOURCE_CHECK_ENDED = WM_APP + 18;
// WM_SHOWWINDOW with this wParam: show the main page again at the position in lParam.
constexpr WPARAM RETURN_TO_MAIN_PAGE = 50000;

constexpr UINT_PTR TIMER_PROGRESS_TICK = 2010;
constexpr UINT_PTR TIMER_FADE_OUT_CLOSE = 2011;
constexpr UINT_PTR TIMER_FADE_IN = 2012;
constexpr UINT_PTR TIMER_FADE_OUT_HIDE = 2013;
constexpr UINT_PTR TIMER_FADE_OUT_EXIT = 2014;
constexpr UINT_PTR TIMER_FADE_OUT_TO_CUSTOM = 100000;

// As fast as the system's timer resolution allows.
constexpr UINT kFastFadeMs = 1;

// The value abandoned installs broadcast.
constexpr int kProgressAbandoned = -100;

// A window's left and top edge in one lParam: left in the high 16 bits, top
// in the low 16 bits, each as a signed 16-bit value.
LPARAM PackReturnPosition(int left, int top);
POINT UnpackReturnPosition(LPARAM position);
