/*
 * Puts pixels into winfx::Image through PixelAddress or a PNG stream, draws them onto a DIB
 * through real GDI calls and reads the result back from that DIB's memory. Together the tests pin
 * the memory layout, copying, blending and what a failed load leaves behind. The last two tests
 * follow GDI+ starting with a decode and stopping with the last image object. They expect no Image
 * to be alive elsewhere in the process, because the live count is shared by all threads.
 */
#include "winfx/image.h"

#include <gtest/gtest.h>

#include <cstring>
#include <thread>
#include <vector>

#include "support/image_files.h"
#include "winfx/gdiplus_session.h"

namespace {

using testing_support::EncodePng;
using testing_support::PngSpec;

// A stream over a copy of the bytes, as the skin loader makes one.
class MemoryStream {
public:
    explicit MemoryStream(const std::string& bytes)
    {
        // CreateStreamOnHGlobal requires a movable block, so the bytes can only be written between
        // GlobalLock and GlobalUnlock.
        HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
        std::memcpy(GlobalLock(block), bytes.data(), bytes.size());
        GlobalUnlock(block);
        // TRUE hands the block to the stream, which frees it on its last release; a GlobalFree
        // here as well would free it twice.
        CreateStreamOnHGlobal(block, TRUE, &stream_);
    }
    ~MemoryStream()
    {
        if (stream_)
            stream_->Release();
    }
    IStream* Get() const { return stream_; }

private:
    IStream* stream_ = nullptr;
};

std::string SmallRgbaPng()
{
    PngSpec png;
    png.width = 2;
    png.height = 2;
    // The lengths are given because the first row holds zero bytes: without the 8, the string
    // would end after its first four bytes. Each pixel is red, green, blue, alpha, the order PNG
    // stores.
    png.rows = {std::string("\xC8\x64\x32\x80\x00\x00\x00\x00", 8), std::string("\x01\x02\x03\xFF\x04\x05\x06\xFF", 8)};
    return EncodePng(png);
}

// A 32-bit top-down DIB filled with one colour, to blend onto.
class Canvas {
public:
    Canvas(int width, int height, uint32_t fill)
    {
        BITMAPINFO info = {};
        info.bmiHeader.biSize = sizeof info.bmiHeader;
        info.bmiHeader.biWidth = width;
        // A negative height makes the DIB top-down, so At can find row y at y * width_ from the
        // start.
        info.bmiHeader.biHeight = -height;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        void* bits = nullptr;
        bitmap_ = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        pixels_ = static_cast<uint32_t*>(bits);
        width_ = width;
        // Rows of 32-bit pixels have no padding, so one run over width * height values covers the
        // whole bitmap.
        for (int i = 0; i < width * height; ++i)
            pixels_[i] = fill;
        dc_ = CreateCompatibleDC(nullptr);
        previous_ = SelectObject(dc_, bitmap_);
    }
    ~Canvas()
    {
        // A bitmap still selected into a DC cannot be deleted, so the old one goes back first.
        SelectObject(dc_, previous_);
        DeleteDC(dc_);
        DeleteObject(bitmap_);
    }
    HDC Dc() const { return dc_; }
    uint32_t At(int x, int y) const
    {
        // GDI may hold drawing calls in a batch; without the flush, a direct read of the DIB
        // memory could see the pixels from before the drawing.
        GdiFlush();
        // The top byte is dropped because drawing may change it, and the tests compare colours
        // only.
        return pixels_[y * width_ + x] & 0xFFFFFF;
    }

private:
    HBITMAP bitmap_;
    uint32_t* pixels_;
    int width_;
    HDC dc_;
    HGDIOBJ previous_;
};

// For 32-bit images only, as four bytes are written. On little-endian Windows 0xAARRGGBB lands in
// memory as blue, green, red, alpha, the order of a DIB.
void SetPixel32(winfx::Image& image, int x, int y, uint32_t bgra)
{
    std::memcpy(image.PixelAddress(x, y), &bgra, 4);
}

TEST(Image, RowsAreStoredBottomUp)
{
    winfx::Image image;
    ASSERT_TRUE(image.Create(3, 2, 32, true));
    // Three pixels of four bytes make 12; the sign is negative because the next row down lies
    // earlier in memory.
    EXPECT_EQ(image.Pitch(), -12);
    // Bits() points at the top row, not at the start of the allocation, so row 1 is found 12 bytes
    // before it.
    EXPECT_EQ(image.PixelAddress(0, 1), image.Bits() - 12);
    EXPECT_EQ(image.PixelAddress(2, 0), image.Bits() + 8);
    DIBSECTION dib = {};
    // GetObjectW fills a whole DIBSECTION only for a DIB section; for an ordinary bitmap it would
    // return the smaller size of BITMAP.
    ASSERT_EQ(GetObjectW(image.Bitmap(), sizeof dib, &dib), static_cast<int>(sizeof dib));
    // The bitmap's memory starts with the bottom row.
    EXPECT_EQ(static_cast<uint8_t*>(dib.dsBm.bmBits), image.PixelAddress(0, 1));

    ASSERT_TRUE(image.Create(3, 2, 24, false));  // rows padded to four bytes
    // 3 pixels * 3 bytes = 9, rounded up to 12.
    EXPECT_EQ(image.Pitch(), -12);
    ASSERT_TRUE(image.Create(5, 1, 24, false));
    // 5 * 3 = 15, rounded up to 16.
    EXPECT_EQ(image.Pitch(), -16);
}

TEST(Image, CopyTakesPixelsSizeAndAlphaIntoABitmapOfItsOwn)
{
    winfx::Image source;
    ASSERT_TRUE(source.Create(5, 2, 24, false));  // padded rows: the padding is copied with them
    // The top row gets the values 0 to 4 and the second 10 to 14, so a swapped row or column would
    // show in the comparisons below.
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 5; ++x)
            std::memset(source.PixelAddress(x, y), 10 * y + x, 3);
    winfx::Image copy;
    // The target starts with another size, depth and alpha flag, so each of them has to be
    // replaced by the copy.
    ASSERT_TRUE(copy.Create(1, 1, 32, true));  // released first
    ASSERT_TRUE(copy.CopyFrom(source));
    EXPECT_NE(copy.Bitmap(), source.Bitmap());
    EXPECT_EQ(copy.Width(), 5);
    EXPECT_EQ(copy.Height(), 2);
    EXPECT_EQ(copy.BitsPerPixel(), 24);
    EXPECT_FALSE(copy.HasAlpha());
    EXPECT_EQ(std::memcmp(copy.PixelAddress(4, 1), source.PixelAddress(4, 1), 3), 0);
    EXPECT_EQ(*copy.PixelAddress(0, 1), 10);
    *copy.PixelAddress(0, 0) = 99;  // the copy changes alone
    EXPECT_EQ(*source.PixelAddress(0, 0), 0);

    ASSERT_TRUE(source.Create(2, 2, 32, true));
    SetPixel32(source, 1, 1, 0x80402010);
    // The same target goes from 24 bits without alpha to 32 bits with it, which shows that nothing
    // of the earlier copy lingers.
    ASSERT_TRUE(copy.CopyFrom(source));
    EXPECT_TRUE(copy.HasAlpha());
    EXPECT_EQ(std::memcmp(copy.PixelAddress(1, 1), source.PixelAddress(1, 1), 4), 0);

    // Depths with a colour table or masks are not copied.
    ASSERT_TRUE(source.Create(2, 2, 8, false));
    // A refused copy also empties the target: the 2 by 2 picture it held is gone, not kept.
    EXPECT_FALSE(copy.CopyFrom(source));
    EXPECT_TRUE(copy.IsNull());
    winfx::Image empty;
    EXPECT_FALSE(copy.CopyFrom(empty));
}

struct BlendCase {
    const char* what;
    uint32_t source;  // bytes blue, green, red, alpha as one value 0xAARRGGBB
    // Passed to Create, and decides whether the blend reads the source's alpha byte or ignores it.
    bool hasAlpha;
    uint32_t destination;
    uint32_t expected;  // 0x00RRGGBB
};

// Per-pixel alpha presumes premultiplied sources: destination * (255 - alpha) / 255 + source.
const BlendCase kBlends[] = {
    {"opaque source replaces", 0xFF102030, true, 0x808080, 0x102030},
    {"transparent source leaves the destination", 0x00000000, true, 0x808080, 0x808080},
    {"half alpha adds to half the destination", 0x80400000, true, 0x0000FE, 0x40007F},
    {"without the flag the source replaces", 0x00102030, false, 0x808080, 0x102030},
};

TEST(Image, AlphaBlendFollowsTheCompositingSemantics)
{
    for (const BlendCase& c : kBlends) {
        winfx::Image image;
        ASSERT_TRUE(image.Create(1, 1, 32, c.hasAlpha));
        SetPixel32(image, 0, 0, c.source);
        Canvas canvas(1, 1, c.destination);
        ASSERT_TRUE(image.AlphaBlend(canvas.Dc(), 0, 0, 1, 1, 0, 0)) << c.what;
        uint32_t got = canvas.At(0, 0);
        // Channels are compared one by one, so a rounding difference in one cannot disturb
        // another. In the half alpha case blue is 254 * (255 - 128) / 255 = 126.5, which may come
        // out as 126 or 127, while red is 0 + 0x40.
        for (int shift = 0; shift < 24; shift += 8)  // the system may round either way
            EXPECT_NEAR((got >> shift) & 0xFF, (c.expected >> shift) & 0xFF, 1) << c.what;
    }
}

TEST(Image, BlendsTheSourceRectangleAtTheDestination)
{
    winfx::Image strip;
    ASSERT_TRUE(strip.Create(4, 1, 32, true));
    SetPixel32(strip, 0, 0, 0xFF0000FF);
    SetPixel32(strip, 1, 0, 0xFF0000FF);
    SetPixel32(strip, 2, 0, 0xFF00FF00);  // second frame of two 2-pixel frames
    SetPixel32(strip, 3, 0, 0xFF00FF00);
    Canvas canvas(3, 1, 0x000000);
    // Two pixels are taken from x = 2 of the strip and put at x = 1 of the canvas. Canvas pixel 0
    // must stay black, and red anywhere would mean that the source offset was ignored.
    strip.AlphaBlend(canvas.Dc(), 1, 0, 2, 1, 2, 0);
    EXPECT_EQ(canvas.At(0, 0), 0x000000u);
    EXPECT_EQ(canvas.At(1, 0), 0x00FF00u);
    EXPECT_EQ(canvas.At(2, 0), 0x00FF00u);
}

TEST(Image, DrawBlendsWithAlphaAndCopiesWithout)
{
    winfx::Image image;
    ASSERT_TRUE(image.Create(1, 1, 32, true));
    // An all-zero pixel tells the two paths apart: blended it leaves the canvas as it was, copied
    // it would turn the canvas black.
    SetPixel32(image, 0, 0, 0x00000000);
    RECT one = {0, 0, 1, 1};
    Canvas blended(1, 1, 0x123456);
    image.Draw(blended.Dc(), one, one);
    EXPECT_EQ(blended.At(0, 0), 0x123456u);

    winfx::Image opaque;
    ASSERT_TRUE(opaque.Create(1, 1, 24, false));
    // Three bytes in the order blue, green, red, which read back as 0x102030.
    std::memcpy(opaque.PixelAddress(0, 0), "\x30\x20\x10", 3);
    Canvas copied(1, 1, 0x123456);
    opaque.Draw(copied.Dc(), one, one);
    EXPECT_EQ(copied.At(0, 0), 0x102030u);

    Canvas bitblt(1, 1, 0x123456);
    opaque.BitBlt(bitblt.Dc(), 0, 0, 1, 1, 0, 0);
    EXPECT_EQ(bitblt.At(0, 0), 0x102030u);
}

// Each drawing call on an image without a bitmap reports false and leaves the target untouched.
TEST(Image, EmptyImageDrawsNothing)
{
    winfx::Image empty;
    Canvas canvas(1, 1, 0x123456);
    RECT one = {0, 0, 1, 1};
    EXPECT_FALSE(empty.AlphaBlend(canvas.Dc(), 0, 0, 1, 1, 0, 0));
    EXPECT_FALSE(empty.BitBlt(canvas.Dc(), 0, 0, 1, 1, 0, 0));
    EXPECT_FALSE(empty.Draw(canvas.Dc(), one, one));
    EXPECT_EQ(canvas.At(0, 0), 0x123456u);
}

TEST(Image, LoadDecodesStraightAlphaBottomUp)
{
    winfx::Image image;
    MemoryStream stream(SmallRgbaPng());
    ASSERT_TRUE(image.Load(stream.Get()));
    EXPECT_EQ(image.Width(), 2);
    EXPECT_EQ(image.Height(), 2);
    EXPECT_EQ(image.BitsPerPixel(), 32);
    EXPECT_TRUE(image.HasAlpha());
    EXPECT_LT(image.Pitch(), 0);
    // Red 0xC8 and blue 0x32 have changed places from PNG to DIB order. Premultiplied by alpha
    // 0x80, the first byte would be 50 * 128 / 255, about 25, instead of 0x32.
    EXPECT_EQ(std::memcmp(image.PixelAddress(0, 0), "\x32\x64\xC8\x80", 4), 0);  // straight, not premultiplied
    EXPECT_EQ(std::memcmp(image.PixelAddress(1, 1), "\x06\x05\x04\xFF", 4), 0);
}

TEST(Image, FailedLoadLeavesTheImageEmpty)
{
    winfx::Image image;
    ASSERT_TRUE(image.Create(4, 4, 32, true));
    HBITMAP previous = image.Bitmap();
    MemoryStream garbage("this is not an image");
    EXPECT_FALSE(image.Load(garbage.Get()));
    EXPECT_TRUE(image.IsNull());
    EXPECT_EQ(image.Width(), 0);
    EXPECT_FALSE(image.HasAlpha());
    // GetObjectType returns 0 for a handle that no longer names a GDI object.
    EXPECT_EQ(GetObjectType(previous), 0u);  // released before the load
    EXPECT_FALSE(image.Load(nullptr));
}

// GDI+ runs while image objects exist, starting with the first decode.
TEST(GdiplusSession, RunsWhileImagesLive)
{
    // An assertion, since with an image alive elsewhere none of the start and stop checks below
    // would mean anything.
    ASSERT_EQ(winfx::GdiplusSession::LiveImages(), 0);
    EXPECT_FALSE(winfx::GdiplusSession::IsRunning());
    {
        winfx::Image first;
        EXPECT_EQ(winfx::GdiplusSession::LiveImages(), 1);
        EXPECT_FALSE(winfx::GdiplusSession::IsRunning());  // nothing decoded yet
        MemoryStream stream(SmallRgbaPng());
        ASSERT_TRUE(first.Load(stream.Get()));
        EXPECT_TRUE(winfx::GdiplusSession::IsRunning());
        {
            winfx::Image second;
            EXPECT_EQ(winfx::GdiplusSession::LiveImages(), 2);
        }
        // The second image's end takes the count from 2 to 1; only reaching 0 stops GDI+.
        EXPECT_TRUE(winfx::GdiplusSession::IsRunning());
        first.Destroy();  // an empty image still counts
        EXPECT_TRUE(winfx::GdiplusSession::IsRunning());
    }
    EXPECT_FALSE(winfx::GdiplusSession::IsRunning());

    winfx::Image again;  // a later decode starts it again
    MemoryStream stream(SmallRgbaPng());
    EXPECT_TRUE(again.Load(stream.Get()));
    EXPECT_TRUE(winfx::GdiplusSession::IsRunning());
}

// Four threads each create and destroy 25 images, so the live count can fall to zero in one thread
// just as another begins to decode. Each decode must still succeed, and the count must end at
// zero.
TEST(GdiplusSession, ThreadsDecodeWhileOthersStartAndStopIt)
{
    const std::string png = SmallRgbaPng();
    std::vector<std::thread> threads;
    // Sized before the threads start and written by each thread only in its own slot, so it needs
    // no lock.
    std::vector<int> failures(4, 0);
    for (int t = 0; t < 4; ++t) {
        // t is captured by value because the loop goes on changing it; the rest is captured by
        // reference and outlives the threads, which are joined below.
        threads.emplace_back([&, t] {
            for (int round = 0; round < 25; ++round) {
                winfx::Image image;
                MemoryStream stream(png);
                if (!image.Load(stream.Get()) || image.Width() != 2)
                    ++failures[t];
                Canvas canvas(2, 2, 0);
                image.AlphaBlend(canvas.Dc(), 0, 0, 2, 2, 0, 0);
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(failures, std::vector<int>(4, 0));
    EXPECT_EQ(winfx::GdiplusSession::LiveImages(), 0);
    EXPECT_FALSE(winfx::GdiplusSession::IsRunning());
}

}  // namespace
