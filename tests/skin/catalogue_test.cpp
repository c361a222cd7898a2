// The edition's skin images as the installer carries them: each id of the
// catalogue present in its stated format, size and frame layout, and
// decoding to what the controls and painters expect.
#include <gtest/gtest.h>

#include <string>

#include "skin/image_ids.h"
#include "skin/skin_image.h"

namespace {

// Each value stands for a PNG colour type and bit depth, checked in the switch below, and also
// decides whether the decoded image must have alpha.
enum Format { kRgba, kRgb, kPalette4WithTransparency };

struct CatalogueEntry {
    WORD id;
    Format format;
    // Size of the whole decoded image, so a strip counts all its frames together.
    int width, height;
};

const CatalogueEntry kCatalogue[] = {
    {201, kRgb, 550, 400},  {202, kRgba, 220, 35},  {205, kRgba, 60, 20},   {206, kRgba, 408, 66},
    {207, kRgba, 60, 20},   {208, kRgb, 26, 13},    {209, kRgba, 146, 24},  {210, kRgba, 311, 32},
    {211, kRgba, 152, 32},  {212, kRgba, 288, 48},  {213, kRgba, 500, 15},  {214, kRgba, 100, 25},
    {215, kRgba, 300, 150}, {216, kRgba, 144, 26},  {217, kRgba, 144, 26},  {218, kRgb, 5, 13},
    {219, kRgb, 1, 13},     {220, kRgb, 5, 13},     {221, kRgb, 20, 13},    {222, kRgb, 20, 13},
    {223, kRgb, 20, 13},    {225, kRgba, 306, 93},  {226, kRgba, 470, 170}, {227, kPalette4WithTransparency, 240, 73},
    {228, kRgba, 144, 26},  {229, kRgba, 144, 26},  {230, kRgba, 144, 26},  {231, kRgba, 272, 28},
};

// Copies the resource out of the running executable, or returns an empty string if the id is
// absent, which the caller's size check then reports.
std::string ResourceBytes(WORD id)
{
    HMODULE self = GetModuleHandleW(nullptr);
    HRSRC found = FindResourceW(self, MAKEINTRESOURCEW(id), skin::kSkinImageType);
    if (!found)
        return {};
    const char* bytes = static_cast<const char*>(LockResource(LoadResource(self, found)));
    // The explicit length keeps the zero bytes that PNG data contains; the locked memory belongs
    // to the module and needs no release.
    return std::string(bytes, SizeofResource(self, found));
}

TEST(Catalogue, EveryImageInItsFormatAndSize)
{
    for (const CatalogueEntry& entry : kCatalogue) {
        std::string png = ResourceBytes(entry.id);
        // The 8-byte signature and the 25-byte IHDR chunk make 33 bytes, so the fixed offsets read
        // below are in range. A failed ASSERT ends the whole test, while a failed EXPECT lets the
        // remaining entries run.
        ASSERT_GE(png.size(), 33u) << entry.id;
        ASSERT_EQ(png.compare(0, 8, "\x89PNG\r\n\x1a\n"), 0) << entry.id;
        // Signature 8, chunk length 4, chunk type 4, width 4 and height 4 put the bit depth at
        // offset 24, with the colour type right after it.
        int bitDepth = static_cast<unsigned char>(png[24]);
        int colourType = static_cast<unsigned char>(png[25]);
        // The tRNS chunk gives transparency to images without an alpha channel, so the kRgba case
        // does not look at it.
        bool transparency = png.find("tRNS") != std::string::npos;
        switch (entry.format) {
        case kRgba:
            EXPECT_EQ(colourType, 6) << entry.id;
            EXPECT_EQ(bitDepth, 8) << entry.id;
            break;
        case kRgb:
            EXPECT_EQ(colourType, 2) << entry.id;
            EXPECT_EQ(bitDepth, 8) << entry.id;
            EXPECT_FALSE(transparency) << entry.id;
            break;
        case kPalette4WithTransparency:
            EXPECT_EQ(colourType, 3) << entry.id;
            EXPECT_EQ(bitDepth, 4) << entry.id;
            EXPECT_TRUE(transparency) << entry.id;
            break;
        }

        winfx::Image image;
        ASSERT_TRUE(skin::LoadSkinImage(&image, entry.id, skin::kSkinImageType)) << entry.id;
        ASSERT_FALSE(image.IsNull()) << entry.id;
        EXPECT_EQ(image.Width(), entry.width) << entry.id;
        EXPECT_EQ(image.Height(), entry.height) << entry.id;
        // A palette image with transparency must decode to 32 bits with alpha, just like kRgba;
        // only kRgb stays at 24.
        bool alpha = entry.format != kRgb;
        EXPECT_EQ(image.HasAlpha(), alpha) << entry.id;
        EXPECT_EQ(image.BitsPerPixel(), alpha ? 32 : 24) << entry.id;
    }
}

// Shown through the white colour key, the bar's right end must not contain
// the key itself, or holes would show in it.
TEST(Catalogue, KeyedOpaqueImageHasNoPureWhite)
{
    winfx::Image image;
    ASSERT_TRUE(skin::LoadSkinImage(&image, skin::kBarRightEnd, skin::kSkinImageType));
    for (int y = 0; y < image.Height(); ++y)
        for (int x = 0; x < image.Width(); ++x) {
            // Pixels are stored blue, green, red, but the order does not matter here because all
            // three bytes are compared with 255.
            const uint8_t* p = image.PixelAddress(x, y);
            EXPECT_FALSE(p[0] == 255 && p[1] == 255 && p[2] == 255) << x << "," << y;
        }
}

TEST(Catalogue, IconGroupHasTheUsualSizes)
{
    for (int size : {16, 32, 48}) {
        HICON icon = static_cast<HICON>(
            LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(skin::kIconGroup), IMAGE_ICON, size, size, 0));
        ASSERT_NE(icon, nullptr) << size;
        ICONINFO info = {};
        // GetIconInfo creates new colour and mask bitmaps that the caller owns, so both are
        // deleted below, apart from the icon itself.
        ASSERT_TRUE(GetIconInfo(icon, &info));
        BITMAP colour = {};
        GetObjectW(info.hbmColor, sizeof colour, &colour);
        EXPECT_EQ(colour.bmWidth, size);
        DeleteObject(info.hbmColor);
        DeleteObject(info.hbmMask);
        DestroyIcon(icon);
    }
}

}  // namespace
