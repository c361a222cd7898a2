/*
 * Loads the skin images afresh, works out from their bytes the colours a captured page should
 * show, and compares them with the capture. Image bytes come in the order blue, green, red, while
 * page colours are 0xRRGGBB; Pixel and Channel bridge the two. Buttons and background must match
 * exactly, whereas blends and the progress bar may differ by 2 in a channel. The Expect functions
 * record test failures themselves; the others return a result for the caller to judge. The
 * contrast and ink measures need the page alone.
 */
#include "page_pixels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iterator>

#include "skin/image_ids.h"
#include "skin/skin_image.h"
#include "winfx/image.h"

namespace page_pixels {

using testing_support::ScreenPixels;

namespace {

// The bytes 10 20 30 (hex) give 0x302010.
uint32_t Pixel(const uint8_t* bgr)
{
    return (static_cast<uint32_t>(bgr[2]) << 16) | (bgr[1] << 8) | bgr[0];
}

int Channel(uint32_t colour, int shift)
{
    return static_cast<int>((colour >> shift) & 0xFF);
}

}  // namespace

// The rectangle is in page coordinates, the strip's pixels count from its own corner, so frame 0
// must lie at the strip's top left and be at least as large as the rectangle. Mismatches are
// counted to give one failure with a total instead of one per pixel.
void ExpectButtonShowsFrame0(const ScreenPixels& page, WORD imageId, const RECT& rect)
{
    winfx::Image strip;
    ASSERT_TRUE(skin::LoadSkinImage(&strip, imageId, skin::kSkinImageType));
    int mismatches = 0;
    for (int y = rect.top; y < rect.bottom; ++y)
        for (int x = rect.left; x < rect.right; ++x) {
            uint32_t want = Pixel(strip.PixelAddress(x - rect.left, y - rect.top));
            // Takes one step off blue, so a pixel still pure white on the page counts as a
            // mismatch.
            if (want == 0xFFFFFF)
                want = 0xFFFFFE;
            mismatches += page.At(x, y) != want;
        }
    EXPECT_EQ(mismatches, 0) << "image " << imageId;
}

// The background starts at the page's corner, so the same coordinates serve for both.
void ExpectBackgroundAt(const ScreenPixels& page, int x, int y)
{
    winfx::Image background;
    ASSERT_TRUE(skin::LoadSkinImage(&background, skin::kPageBackground, skin::kSkinImageType));
    EXPECT_EQ(page.At(x, y), Pixel(background.PixelAddress(x, y))) << x << "," << y;
}

// (x, y) must lie within the overlay once it is placed at (left, top). A failed load ends only
// this check; the calling test goes on.
void ExpectBlendAt(const ScreenPixels& page, WORD imageId, int left, int top, int x, int y, bool premultiplied)
{
    winfx::Image background, overlay;
    ASSERT_TRUE(skin::LoadSkinImage(&background, skin::kPageBackground, skin::kSkinImageType));
    ASSERT_TRUE(skin::LoadSkinImage(&overlay, imageId, skin::kSkinImageType));
    const uint8_t* under = background.PixelAddress(x, y);
    const uint8_t* over = overlay.PixelAddress(x - left, y - top);
    // An overlay without alpha counts as opaque, and the background drops out of the sum.
    const int alpha = overlay.HasAlpha() ? over[3] : 255;
    uint32_t want = 0;
    for (int c = 0; c < 3; ++c) {
        // With over 200, alpha 128 and under 100, the premultiplied case gives 100 + 49 = 149.
        // Otherwise the overlay's value goes in whole: 200 + 49 = 249. That second form can pass
        // 255, as 250 + 49 does, hence the limit.
        int source = premultiplied ? over[c] * alpha / 255 : over[c];
        int value = std::min(255, source + under[c] * (255 - alpha) / 255);
        want |= static_cast<uint32_t>(value) << (8 * c);
    }
    const uint32_t got = page.At(x, y);
    // A difference of 2 leaves room for a blend that rounds otherwise than these integer
    // divisions.
    for (int shift : {0, 8, 16})
        EXPECT_LE(std::abs(Channel(got, shift) - Channel(want, shift)), 2)
            << "image " << imageId << " at " << x << "," << y << ": " << std::hex << got << " want " << want;
}

bool BarShowsEdgeAt(const ScreenPixels& page, int edge)
{
    constexpr int kTop = 341, kHeight = 13, kStart = 31, kHeadWidth = 20;
    winfx::Image fill, heads[3];
    if (!skin::LoadSkinImage(&fill, skin::kBarFill, skin::kSkinImageType))
        return false;
    // The three head frames have consecutive ids. An image that does not load gives false, which
    // the caller cannot tell from a bar standing elsewhere.
    for (int f = 0; f < 3; ++f)
        if (!skin::LoadSkinImage(&heads[f], static_cast<WORD>(skin::kBarHead1 + f), skin::kSkinImageType))
            return false;
    // Copied as they are, without blending.
    auto same = [&page](const winfx::Image& image, int ix, int iy, int x, int y) {
        const uint8_t* p = image.PixelAddress(ix, iy);
        const uint32_t got = page.At(x, y);
        for (int c = 0; c < 3; ++c)
            if (std::abs(Channel(got, 8 * c) - p[c]) > 2)
                return false;
        return true;
    };
    // Column 0 of the fill image is repeated across the bar. With the edge at 31 or less there is
    // no fill to check, and the head alone decides.
    for (int y = 0; y < kHeight; ++y)
        for (int x = kStart; x < edge; ++x)
            if (!same(fill, 0, y, x, kTop + y))
                return false;
    // One frame must match throughout; a mixture of two frames does not count.
    return std::any_of(std::begin(heads), std::end(heads), [&](const winfx::Image& head) {
        for (int y = 0; y < kHeight; ++y)
            for (int i = 0; i < kHeadWidth; ++i)
                if (!same(head, i, y, edge + i, kTop + y))
                    return false;
        return true;
    });
}

// The order of the colours does not matter. Black and white give 1.05 / 0.05 = 21, two equal
// colours give 1.
double ContrastRatio(uint32_t a, uint32_t b)
{
    auto luminance = [](uint32_t colour) {
        double sum = 0;
        const double weights[3] = {0.0722, 0.7152, 0.2126};  // blue, green, red
        for (int c = 0; c < 3; ++c) {
            double v = Channel(colour, 8 * c) / 255.0;
            // Undoes the sRGB curve, since luminance adds up linear light. A channel of 10 (0.039)
            // still falls in the straight part, 11 (0.043) in the power part.
            v = v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
            sum += weights[c] * v;
        }
        return sum;
    };
    double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

int InkIn(const ScreenPixels& page, const RECT& rect, uint32_t colour, int tolerance)
{
    int ink = 0;
    for (int y = rect.top; y < rect.bottom; ++y)
        for (int x = rect.left; x < rect.right; ++x) {
            uint32_t got = page.At(x, y);
            int dr = Channel(got, 16) - Channel(colour, 16);
            int dg = Channel(got, 8) - Channel(colour, 8);
            int db = Channel(got, 0) - Channel(colour, 0);
            // Compares squared distances and so needs no root. At tolerance 10, differences of 6,
            // 8 and 0 count (100), while 6, 8 and 1 do not (101).
            ink += dr * dr + dg * dg + db * db <= tolerance * tolerance;
        }
    return ink;
}

int PixelsReaching(const ScreenPixels& page, const RECT& rect, int behindX, double ratio)
{
    int reaching = 0;
    for (int y = rect.top; y < rect.bottom; ++y) {
        // Read once per row, so the background may change from top to bottom but is taken as even
        // along a row. Column behindX must be free of text or drawing in each of the rows.
        const uint32_t behind = page.At(behindX, y);
        for (int x = rect.left; x < rect.right; ++x)
            reaching += ContrastRatio(page.At(x, y), behind) >= ratio;
    }
    return reaching;
}

}  // namespace page_pixels
