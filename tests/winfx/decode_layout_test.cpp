/*
 * Checks from one table how a source pixel format and its palette size decide the layout an image
 * is decoded into. Formats with alpha become 32-bit ARGB, indexed ones keep their depth if the
 * palette is usable, 5-5-5, 5-6-5 and 24-bit are read as they are, and the other rows fall back to
 * 32-bit RGB.
 */
#include "winfx/decode_layout.h"

#include <gtest/gtest.h>

namespace {

using namespace winfx::gdiplus;

// The format and palette size are the input; the fields after them are the expected layout, so
// bitsPerPixel is the decoded depth and not the source's.
struct LayoutCase {
    const char* what;
    PixelFormat format;
    int paletteEntries;
    int bitsPerPixel;
    bool hasAlpha;
    PixelFormat readAs;
    bool usesPalette;
};

// An 8-bit index can address 256 entries, so palettes of 1 and 256 are kept while 0 and 257 fall
// back to 32-bit.
const LayoutCase kLayouts[] = {
    {"32-bit with alpha", kFormat32bppARGB, 0, 32, true, kFormat32bppARGB, false},
    {"premultiplied alpha is handed over straight", kFormat32bppPARGB, 0, 32, true, kFormat32bppARGB, false},
    {"16-bit with one alpha bit", kFormat16bppARGB1555, 0, 32, true, kFormat32bppARGB, false},
    {"64-bit with alpha", kFormat64bppARGB, 0, 32, true, kFormat32bppARGB, false},
    {"1-bit palette", kFormat1bppIndexed, 2, 1, false, kFormat1bppIndexed, true},
    {"4-bit palette", kFormat4bppIndexed, 16, 4, false, kFormat4bppIndexed, true},
    {"8-bit palette, full", kFormat8bppIndexed, 256, 8, false, kFormat8bppIndexed, true},
    {"8-bit palette, one entry", kFormat8bppIndexed, 1, 8, false, kFormat8bppIndexed, true},
    {"8-bit without a palette", kFormat8bppIndexed, 0, 32, false, kFormat32bppRGB, false},
    {"8-bit with too large a palette", kFormat8bppIndexed, 257, 32, false, kFormat32bppRGB, false},
    {"16-bit 5-5-5", kFormat16bppRGB555, 0, 16, false, kFormat16bppRGB555, false},
    {"16-bit 5-6-5", kFormat16bppRGB565, 0, 16, false, kFormat16bppRGB565, false},
    {"24-bit", kFormat24bppRGB, 0, 24, false, kFormat24bppRGB, false},
    {"32-bit without alpha", kFormat32bppRGB, 0, 32, false, kFormat32bppRGB, false},
    {"16-bit grey", kFormat16bppGrayScale, 0, 32, false, kFormat32bppRGB, false},
    {"48-bit", kFormat48bppRGB, 0, 32, false, kFormat32bppRGB, false},
    {"CMYK", kFormat32bppCMYK, 0, 32, false, kFormat32bppRGB, false},
};

TEST(ChooseDecodeLayout, FollowsTheDecodingRules)
{
    for (const LayoutCase& c : kLayouts) {
        winfx::DecodeLayout layout = winfx::ChooseDecodeLayout(c.format, c.paletteEntries);
        EXPECT_EQ(layout.bitsPerPixel, c.bitsPerPixel) << c.what;
        EXPECT_EQ(layout.hasAlpha, c.hasAlpha) << c.what;
        EXPECT_EQ(layout.readAs, c.readAs) << c.what;
        EXPECT_EQ(layout.usesPalette, c.usesPalette) << c.what;
        // Both 16-bit layouts report 16 bits, so this flag has to tell 5-6-5 from 5-5-5.
        EXPECT_EQ(layout.rgb565, c.format == kFormat16bppRGB565) << c.what;
    }
}

}  // namespace
