#pragma once
// Small image files made by tests: PNG files of any colour type (the pixel
// data stored uncompressed in the zlib stream) and BMP files.
#include <cstdint>
#include <string>
#include <vector>

namespace testing_support {

struct PngSpec {
    int width = 0;
    int height = 0;
    int bitDepth = 8;
    int colourType = 6;                // 0 grey, 2 RGB, 3 palette, 4 grey+alpha, 6 RGBA
    std::vector<std::string> rows;     // packed pixel bytes of each row, top first, no filter byte
    std::string palette;               // PLTE: red, green, blue per entry
    std::string transparency;          // tRNS, when not empty
};

std::string EncodePng(const PngSpec& spec);

// A bottom-up BMP file of 24 or 32 bits per pixel from rows given top first,
// each width * bitsPerPixel / 8 bytes in blue, green, red (, alpha) order.
std::string EncodeBmp(int width, int height, int bitsPerPixel, const std::vector<std::string>& rows);

}  // namespace testing_support
