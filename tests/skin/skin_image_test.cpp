/*
 * Checks the skin image code at two levels: alpha premultiplication on images filled by hand, and
 * loading from module resources. The loading tests encode small PNG and BMP files in memory, put
 * them as "PNG" resources into a module built once for the suite, and point the app module's
 * resource instance at it around each test, so expected pixel bytes can be traced to a literal
 * here. Where the same checks repeat, the cases come from tables. The last tests leave the
 * resource instance alone and follow bitmap handles to see when they are released.
 */
#include "skin/skin_image.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "skin/image_ids.h"
#include "support/image_files.h"
#include "support/resource_module.h"
#include "winfx/app_module.h"

namespace {

using testing_support::EncodeBmp;
using testing_support::EncodePng;
using testing_support::PngSpec;

// One pixel before and after. A colour byte becomes colour * alpha / 255 with the fraction
// dropped: 200 at alpha 128 gives 100.39, stored as 100.
struct PremultiplyCase {
    const char* what;
    uint8_t before[4];  // blue, green, red, alpha
    bool keepWhite;
    uint8_t after[4];
};

// With keepWhite a fully opaque white pixel gets blue 254, one step off pure white. Alpha 254
// already takes white to 254 in each channel, so that row expects no further change. In the last
// row 2 * 127 / 255 is 0.996, which rounding would turn into 1.
const PremultiplyCase kPremultiply[] = {
    {"opaque white kept visible", {255, 255, 255, 255}, true, {254, 255, 255, 255}},
    {"opaque white without keepWhite", {255, 255, 255, 255}, false, {255, 255, 255, 255}},
    {"half alpha halves, truncating", {200, 100, 50, 128}, false, {100, 50, 25, 128}},
    {"fully transparent becomes zero", {255, 128, 7, 0}, true, {0, 0, 0, 0}},
    {"near-opaque white is no longer white", {255, 255, 255, 254}, true, {254, 254, 254, 254}},
    {"opaque colour unchanged", {10, 20, 30, 255}, true, {10, 20, 30, 255}},
    {"truncation, not rounding", {255, 1, 2, 127}, false, {127, 0, 0, 127}},
};

TEST(PremultiplyAlpha, EveryPixelOfA32BitImage)
{
    for (const PremultiplyCase& c : kPremultiply) {
        // The case's pixel at every place of a 3 x 2 image: all rows are visited.
        winfx::Image image;
        // A new image for each case, so no pixel is premultiplied twice.
        ASSERT_TRUE(image.Create(3, 2, 32, true));
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 3; ++x)
                std::memcpy(image.PixelAddress(x, y), c.before, 4);
        skin::PremultiplyAlpha(image, c.keepWhite);
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 3; ++x)
                EXPECT_EQ(std::memcmp(image.PixelAddress(x, y), c.after, 4), 0) << c.what << " at " << x << "," << y;
    }
}

// The first pixel is white and keepWhite is set, so a function that also worked on 24-bit data
// would show up as a changed byte.
TEST(PremultiplyAlpha, OtherDepthsAreLeftAlone)
{
    winfx::Image image;
    ASSERT_TRUE(image.Create(2, 2, 24, false));
    // Two pixels of three bytes fill 6 bytes of a row; the padding after them is neither written
    // nor compared.
    for (int y = 0; y < 2; ++y)
        std::memcpy(image.PixelAddress(0, y), "\xFF\xFF\xFF\x80\x40\x20", 6);
    skin::PremultiplyAlpha(image, true);
    for (int y = 0; y < 2; ++y)
        EXPECT_EQ(std::memcmp(image.PixelAddress(0, y), "\xFF\xFF\xFF\x80\x40\x20", 6), 0);

    winfx::Image empty;
    skin::PremultiplyAlpha(empty, true);  // nothing to do, nothing to crash on
    EXPECT_TRUE(empty.IsNull());
}

// Images made here, stored as "PNG" resources of a module of the test's own.
constexpr WORD kRgba = 901, kRgb = 902, kPaletteAlpha = 903, kPalette = 904, kOneBit = 905, kBmp24 = 906,
               kBmp32 = 907, kGarbage = 908;

// Pixels are red, green, blue, alpha, top row first. The lengths are spelled out because a string
// built from the literal alone would end at its first zero byte, which would leave the second row
// empty.
std::string RgbaPng()
{
    PngSpec png;
    png.width = 2;
    png.height = 2;
    png.rows = {std::string("\xC8\x64\x32\x80\x0A\x14\x1E\xFF", 8), std::string("\x00\x00\x00\x00\xFF\xFF\xFF\xFF", 8)};
    return EncodePng(png);
}

std::string RgbPng()
{
    PngSpec png;
    png.width = 2;
    png.height = 2;
    png.colourType = 2;
    png.rows = {std::string("\x11\x22\x33\x44\x55\x66", 6), std::string("\x77\x88\x99\xAA\xBB\xCC", 6)};
    return EncodePng(png);
}

// Four entries: red, green, blue, white; index per pixel in 4-bit nibbles.
std::string PalettePng(bool withTransparency)
{
    PngSpec png;
    png.width = 4;
    png.height = 2;
    png.colourType = 3;
    png.bitDepth = 4;
    png.palette = std::string("\xFF\x00\x00\x00\xFF\x00\x00\x00\xFF\xFF\xFF\xFF", 12);
    // One alpha per entry: red opaque, green 128, blue 0, white opaque. The rows below use the
    // indices 0, 1, 2, 3 and then 3, 2, 1, 0.
    if (withTransparency)
        png.transparency = std::string("\xFF\x80\x00\xFF", 4);
    png.rows = {std::string("\x01\x23", 2), std::string("\x32\x10", 2)};
    return EncodePng(png);
}

std::string OneBitPng()
{
    PngSpec png;
    png.width = 8;
    png.height = 1;
    png.colourType = 0;
    png.bitDepth = 1;
    png.rows = {std::string("\xA5", 1)};
    return EncodePng(png);
}

class SkinImageLoading : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        module_ = new testing_support::ResourceModule;
        module_->Add(L"PNG", kRgba, RgbaPng());
        module_->Add(L"PNG", kRgb, RgbPng());
        module_->Add(L"PNG", kPaletteAlpha, PalettePng(true));
        module_->Add(L"PNG", kPalette, PalettePng(false));
        module_->Add(L"PNG", kOneBit, OneBitPng());
        // Two BMP files go in under the type "PNG", to show that the resource type does not decide
        // the format.
        module_->Add(L"PNG", kBmp24, EncodeBmp(2, 2, 24, {std::string("\x01\x02\x03\x04\x05\x06", 6),
                                                          std::string("\x07\x08\x09\x0A\x0B\x0C", 6)}));
        module_->Add(L"PNG", kBmp32, EncodeBmp(1, 2, 32, {std::string("\x01\x02\x03\x00", 4),
                                                          std::string("\x04\x05\x06\x00", 4)}));
        module_->Add(L"PNG", kGarbage, "not an image at all");
        ASSERT_NE(module_->Build(), nullptr);
    }
    static void TearDownTestSuite()
    {
        delete module_;
        module_ = nullptr;
    }
    // Loads look in the test module only between SetUp and TearDown; the null handle afterwards
    // keeps later tests from searching a module that has been deleted.
    void SetUp() override { winfx::Module().SetResourceInstance(module_->Handle()); }
    void TearDown() override { winfx::Module().SetResourceInstance(nullptr); }

    static testing_support::ResourceModule* module_;
};

testing_support::ResourceModule* SkinImageLoading::module_ = nullptr;

// A resource and what it must decode to. The comparison covers bitsPerPixel / 8 bytes, in blue,
// green, red, alpha order; for the 4-bit and 1-bit rows that length is 0, so they carry no bytes.
struct DecodeCase {
    const char* what;
    WORD id;
    int width, height, bitsPerPixel;
    bool hasAlpha;
    int x, y;               // a pixel to look at (32 and 24 bits) ...
    const char* bytes;      // ... and its bytes as stored
};

// PNG's red, green, blue order is swapped on the way in: C8 64 32 80 is expected as 32 64 C8 80.
// The colours are still straight, so blue with alpha 0 keeps its FF until PremultiplyAlpha runs.
const DecodeCase kDecoding[] = {
    {"RGBA: 32 bits, straight alpha", kRgba, 2, 2, 32, true, 0, 0, "\x32\x64\xC8\x80"},
    {"RGBA: bottom row", kRgba, 2, 2, 32, true, 1, 1, "\xFF\xFF\xFF\xFF"},
    {"RGB: kept at 24 bits", kRgb, 2, 2, 24, false, 1, 1, "\xCC\xBB\xAA"},
    {"palette with transparency: 32 bits with alpha", kPaletteAlpha, 4, 2, 32, true, 1, 0, "\x00\xFF\x00\x80"},
    {"palette with transparency: a transparent entry", kPaletteAlpha, 4, 2, 32, true, 2, 0, "\xFF\x00\x00\x00"},
    {"palette without transparency: kept at 4 bits", kPalette, 4, 2, 4, false, 0, 0, nullptr},
    {"one bit: kept at 1 bit", kOneBit, 8, 1, 1, false, 0, 0, nullptr},
    {"BMP stored as PNG: 24 bits", kBmp24, 2, 2, 24, false, 0, 1, "\x07\x08\x09"},
    {"32-bit BMP without alpha", kBmp32, 1, 2, 32, false, 0, 0, nullptr},
};

TEST_F(SkinImageLoading, DecodingRules)
{
    for (const DecodeCase& c : kDecoding) {
        winfx::Image image;
        // ASSERT ends the whole test, as an image that did not load has no pixels to look at; the
        // EXPECT checks further down let one run report several differing properties.
        ASSERT_TRUE(skin::LoadSkinImage(&image, c.id, L"PNG")) << c.what;
        ASSERT_FALSE(image.IsNull()) << c.what;
        EXPECT_EQ(image.Width(), c.width) << c.what;
        EXPECT_EQ(image.Height(), c.height) << c.what;
        EXPECT_EQ(image.BitsPerPixel(), c.bitsPerPixel) << c.what;
        EXPECT_EQ(image.HasAlpha(), c.hasAlpha) << c.what;
        // A negative pitch means the rows lie bottom-up in memory: the next row down is at a lower
        // address.
        EXPECT_LT(image.Pitch(), 0) << c.what;
        if (c.bytes) {
            EXPECT_EQ(std::memcmp(image.PixelAddress(c.x, c.y), c.bytes, c.bitsPerPixel / 8), 0) << c.what;
        }
    }
}

// An indexed image keeps its palette (without alpha) as the bitmap's colour table.
TEST_F(SkinImageLoading, PaletteBecomesTheColourTable)
{
    winfx::Image image;
    ASSERT_TRUE(skin::LoadSkinImage(&image, kPalette, L"PNG"));
    ASSERT_EQ(image.BitsPerPixel(), 4);
    // GetDIBColorTable reads the table of the bitmap selected into a device context. Putting the
    // previous bitmap back before DeleteDC leaves this one free to be deleted with its image.
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ previous = SelectObject(dc, image.Bitmap());
    RGBQUAD table[16] = {};
    UINT entries = GetDIBColorTable(dc, 0, 16, table);
    SelectObject(dc, previous);
    DeleteDC(dc);
    ASSERT_GE(entries, 4u);
    EXPECT_EQ(table[0].rgbRed, 0xFF);
    EXPECT_EQ(table[1].rgbGreen, 0xFF);
    EXPECT_EQ(table[2].rgbBlue, 0xFF);
    EXPECT_EQ(table[0].rgbReserved, 0);
    EXPECT_EQ(image.PixelAddress(0, 0)[0], 0x01);  // indices 0 and 1
    EXPECT_EQ(image.PixelAddress(0, 1)[0], 0x32);
}

// The return value tells whether the resource was found, not whether it decoded: garbage gives
// true with a null image, an absent id gives false. A caller that needs pixels has to test IsNull
// as well.
TEST_F(SkinImageLoading, UndecodableDataLoadsAsAnEmptyImage)
{
    winfx::Image image;
    EXPECT_TRUE(skin::LoadSkinImage(&image, kGarbage, L"PNG"));
    EXPECT_TRUE(image.IsNull());
}

TEST_F(SkinImageLoading, PalettePngPremultipliesLikeAnyRgbaImage)
{
    winfx::Image image;
    ASSERT_TRUE(skin::LoadSkinImage(&image, kPaletteAlpha, L"PNG"));
    skin::PremultiplyAlpha(image, false);
    EXPECT_EQ(std::memcmp(image.PixelAddress(1, 0), "\x00\x80\x00\x80", 4), 0);  // green at half alpha
}

// The program's own art: ids the catalogue leaves out, and reloading.
class OwnArt : public ::testing::Test {};

// A resource is found by id and type together, so a known id under "JPG" fails like an unknown
// one. A null image pointer is refused with false.
TEST_F(OwnArt, AbsentIdsFailAndLeaveTheImageEmpty)
{
    for (WORD id : {203, 204, 224}) {
        winfx::Image image;
        EXPECT_FALSE(skin::LoadSkinImage(&image, id, skin::kSkinImageType)) << id;
        EXPECT_TRUE(image.IsNull()) << id;
    }
    winfx::Image image;
    EXPECT_FALSE(skin::LoadSkinImage(&image, skin::kPageBackground, L"JPG"));  // same id, other type
    EXPECT_FALSE(skin::LoadSkinImage(nullptr, skin::kPageBackground, skin::kSkinImageType));
}

TEST_F(OwnArt, LoadingAgainReleasesTheBitmapFirst)
{
    winfx::Image image;
    ASSERT_TRUE(skin::LoadSkinImage(&image, skin::kPageBackground, skin::kSkinImageType));
    // Kept as a bare handle, because the next load replaces the one in image. GetObjectType
    // returns 0 for a handle that no longer names a GDI object, which shows that the old bitmap
    // was deleted and not merely dropped.
    HBITMAP background = image.Bitmap();
    ASSERT_TRUE(skin::LoadSkinImage(&image, skin::kCloseButton, skin::kSkinImageType));
    EXPECT_EQ(GetObjectType(background), 0u);
    EXPECT_EQ(image.Width(), 60);
    EXPECT_TRUE(image.HasAlpha());

    HBITMAP button = image.Bitmap();
    EXPECT_FALSE(skin::LoadSkinImage(&image, 224, skin::kSkinImageType));  // a failing load releases it too
    EXPECT_EQ(GetObjectType(button), 0u);
    EXPECT_TRUE(image.IsNull());
    // Size and alpha flag must go back to their empty values too, or a caller would still see the
    // button's width of 60.
    EXPECT_EQ(image.Width(), 0);
    EXPECT_FALSE(image.HasAlpha());
}

}  // namespace
