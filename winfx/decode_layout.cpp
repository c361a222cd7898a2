/*
 * Chooses the bitmap layout for a decoded image from its pixel format and palette size alone.
 */
#include "winfx/decode_layout.h"

namespace winfx {

using namespace gdiplus;

DecodeLayout ChooseDecodeLayout(PixelFormat format, int paletteEntries)
{
    // Tested first, so a format with the alpha flag never reaches the cases below, whatever its
    // depth.
    if (format & kFormatAlpha)
        return {32, true, kFormat32bppARGB, false, false};
    switch (format) {
    case kFormat1bppIndexed:
    case kFormat4bppIndexed:
    case kFormat8bppIndexed:
        if (paletteEntries >= 1 && paletteEntries <= 256)
            return {static_cast<int>((format >> 8) & 0xFF), false, format, true, false};
        break;
    case kFormat16bppRGB555:
        return {16, false, format, false, false};
    case kFormat16bppRGB565:
        return {16, false, format, false, true};
    case kFormat24bppRGB:
        return {24, false, format, false, false};
    case kFormat32bppRGB:
        return {32, false, format, false, false};
    default:
        break;
    }
    return {32, false, kFormat32bppRGB, false, false};
}

}  // namespace winfx
