#pragma once
// Checks of what a window shows against the skin images it is composed of.
#include <windows.h>

#include <cstdint>

#include "support/screen.h"

namespace page_pixels {

// Every pixel of the control's place equals frame 0 of its strip (pure white
// nudged to RGB(255,255,254), which the white key keeps).
void ExpectButtonShowsFrame0(const testing_support::ScreenPixels& page, WORD imageId, const RECT& rect);
// The page background image's own pixel.
void ExpectBackgroundAt(const testing_support::ScreenPixels& page, int x, int y);
// An overlay image blended at (left, top) over the page background: the pixel
// at (x, y) of the page, premultiplied or not as the page composes it.
void ExpectBlendAt(const testing_support::ScreenPixels& page, WORD imageId, int left, int top, int x, int y,
                   bool premultiplied);
// The progress bar's row (y 341 to 353) shows the fill column from x 31 up
// to the edge and one of the three head frames, 20 pixels wide, from the edge on.
bool BarShowsEdgeAt(const testing_support::ScreenPixels& page, int edge);
// The contrast ratio of two colours (0xRRGGBB) by their relative luminance, 1 to 21.
double ContrastRatio(uint32_t a, uint32_t b);
// Pixels within the rectangle close to the colour (0xRRGGBB).
int InkIn(const testing_support::ScreenPixels& page, const RECT& rect, uint32_t colour, int tolerance);
// Pixels within the rectangle whose contrast ratio reaches the given one
// against what is behind them: the page's pixel in column behindX of their row.
int PixelsReaching(const testing_support::ScreenPixels& page, const RECT& rect, int behindX, double ratio);

}  // namespace page_pixels
