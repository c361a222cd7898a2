#pragma once
// The decoding rules: which bitmap a decoded image becomes, by the pixel
// format the decoder reports.
#include "winfx/gdiplus_api.h"

namespace winfx {

struct DecodeLayout {
    int bitsPerPixel;
    bool hasAlpha;
    gdiplus::PixelFormat readAs;  // the format the decoder hands the pixels over in
    bool usesPalette;             // indexed: the palette becomes the colour table
    bool rgb565;                  // 16 bits with the 5-6-5 layout: needs bit-field masks
};

// - any format with alpha: 32 bits, blue-green-red-alpha, straight alpha;
// - what the screen renders natively (indexed 1, 4 or 8 bits with 1 to 256
//   palette entries; 16 bits 5-5-5 or 5-6-5; 24 bits; 32 bits RGB): kept;
// - anything else: 32 bits without alpha.
DecodeLayout ChooseDecodeLayout(gdiplus::PixelFormat format, int paletteEntries);

}  // namespace winfx
