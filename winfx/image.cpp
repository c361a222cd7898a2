#include "winfx/image.h"

#include <cstddef>
#include <cstring>
#include <utility>
#include <vector>

#include "winfx/decode_layout.h"
#include "winfx/gdiplus_session.h"
#include "winfx/scratch_dc.h"

namespace winfx {

namespace {

struct DibInfo {
    BITMAPINFOHEADER header;
    RGBQUAD colours[256];  // the colour table, or the three bit-field masks
};

// Bytes per row, rounded up to the four-byte boundary DIB rows need: 5 pixels at 24 bits are 120
// bits, (120 + 31) / 32 = 4 units of four bytes, so 16 bytes.
int StrideOf(int width, int bitsPerPixel)
{
    return ((width * bitsPerPixel + 31) / 32) * 4;
}

// The palette of an indexed image as ARGB values; empty when there is none.
std::vector<uint32_t> ReadPalette(const gdiplus::Api& api, gdiplus::GpImage* bitmap)
{
    INT bytes = 0;
    if (api.getImagePaletteSize(bitmap, &bytes) != gdiplus::kOk ||
        bytes < static_cast<INT>(offsetof(gdiplus::Palette, entries)))
        return {};
    std::vector<uint8_t> buffer(bytes);
    auto* palette = reinterpret_cast<gdiplus::Palette*>(buffer.data());
    if (api.getImagePalette(bitmap, palette, bytes) != gdiplus::kOk)
        return {};
    // The entry count is capped by what fits in the buffer: 1032 bytes less the 8 before entries
    // leave room for 256.
    size_t room = (bytes - offsetof(gdiplus::Palette, entries)) / sizeof(uint32_t);
    size_t count = palette->count < room ? palette->count : room;
    return std::vector<uint32_t>(palette->entries, palette->entries + count);
}

}  // namespace

Image::Image()
{
    GdiplusSession::AddImage();
}

Image::~Image()
{
    Destroy();
    GdiplusSession::RemoveImage();
}

void Image::Destroy()
{
    bitmap_.reset();
    top_ = nullptr;
    width_ = height_ = bitsPerPixel_ = pitch_ = 0;
    hasAlpha_ = false;
}

// pitch_ is negative, so going down a row goes back in memory: in a 24-bit image 5 pixels wide,
// with pitch -16, pixel (1, 2) is at top_ - 32 + 3. Below 8 bits per pixel the x term is zero, so
// only row starts can be addressed, which is all Load asks for.
uint8_t* Image::PixelAddress(int x, int y) const
{
    return top_ + static_cast<ptrdiff_t>(y) * pitch_ + static_cast<ptrdiff_t>(x) * (bitsPerPixel_ / 8);
}

bool Image::Create(int width, int height, int bitsPerPixel, bool hasAlpha)
{
    Destroy();
    if (!CreateDib(width, height, bitsPerPixel, nullptr, 0, false))
        return false;
    // Set after CreateDib, since Destroy has cleared the flag and CreateDib leaves it alone.
    hasAlpha_ = hasAlpha;
    return true;
}

bool Image::CopyFrom(const Image& source)
{
    Destroy();
    if (source.IsNull() || (source.BitsPerPixel() != 24 && source.BitsPerPixel() != 32))
        return false;
    if (!Create(source.Width(), source.Height(), source.BitsPerPixel(), source.HasAlpha()))
        return false;
    // Equal width and depth give both bitmaps the same stride, so whole rows, padding included,
    // can be copied.
    size_t rowBytes = static_cast<size_t>(StrideOf(width_, bitsPerPixel_));
    for (int y = 0; y < height_; ++y)
        std::memcpy(PixelAddress(0, y), source.PixelAddress(0, y), rowBytes);
    return true;
}

bool Image::CreateDib(int width, int height, int bitsPerPixel, const uint32_t* palette, int paletteEntries,
                      bool rgb565)
{
    if (width <= 0 || height <= 0)
        return false;
    DibInfo info = {};
    info.header.biSize = sizeof info.header;
    info.header.biWidth = width;
    info.header.biHeight = height;  // positive: rows stored bottom-up
    info.header.biPlanes = 1;
    info.header.biBitCount = static_cast<WORD>(bitsPerPixel);
    info.header.biCompression = rgb565 ? BI_BITFIELDS : BI_RGB;
    if (rgb565) {
        const DWORD masks[3] = {0xF800, 0x07E0, 0x001F};
        std::memcpy(info.colours, masks, sizeof masks);
    }
    for (int i = 0; i < paletteEntries && i < 256; ++i) {
        uint32_t argb = palette[i];  // its alpha is dropped
        info.colours[i] = {static_cast<BYTE>(argb), static_cast<BYTE>(argb >> 8), static_cast<BYTE>(argb >> 16), 0};
    }
    info.header.biClrUsed = static_cast<DWORD>(paletteEntries);

    void* bits = nullptr;
    GdiObject<HBITMAP> bitmap(
        CreateDIBSection(nullptr, reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS, &bits, nullptr, 0));
    if (!bitmap || !bits)
        return false;
    int stride = StrideOf(width, bitsPerPixel);
    bitmap_ = std::move(bitmap);
    width_ = width;
    height_ = height;
    bitsPerPixel_ = bitsPerPixel;
    pitch_ = -stride;
    top_ = static_cast<uint8_t*>(bits) + static_cast<ptrdiff_t>(height - 1) * stride;
    return true;
}

bool Image::Load(IStream* stream)
{
    Destroy();
    if (!stream)
        return false;
    const gdiplus::Api* api = GdiplusSession::Acquire();
    if (!api)
        return false;
    gdiplus::GpImage* decoded = nullptr;
    if (api->createBitmapFromStream(stream, &decoded) != gdiplus::kOk || !decoded)
        return false;

    UINT width = 0, height = 0;
    gdiplus::PixelFormat format = 0;
    bool ok = api->getImageWidth(decoded, &width) == gdiplus::kOk &&
              api->getImageHeight(decoded, &height) == gdiplus::kOk &&
              api->getImagePixelFormat(decoded, &format) == gdiplus::kOk;
    std::vector<uint32_t> palette;
    if (ok && (format & gdiplus::kFormatIndexed))
        palette = ReadPalette(*api, decoded);
    DecodeLayout layout = ChooseDecodeLayout(format, static_cast<int>(palette.size()));
    ok = ok && CreateDib(static_cast<int>(width), static_cast<int>(height), layout.bitsPerPixel,
                         layout.usesPalette ? palette.data() : nullptr,
                         layout.usesPalette ? static_cast<int>(palette.size()) : 0, layout.rgb565);

    gdiplus::Rect all = {0, 0, static_cast<INT>(width), static_cast<INT>(height)};
    gdiplus::BitmapData data = {};
    if (ok && api->bitmapLockBits(decoded, &all, gdiplus::kLockRead, layout.readAs, &data) == gdiplus::kOk) {
        // Pixel bytes without padding, because the GDI+ stride may differ from the DIB's: 10
        // pixels at 1 bit need (10 + 7) / 8 = 2 bytes, though the DIB row takes 4.
        size_t rowBytes = (static_cast<size_t>(width) * layout.bitsPerPixel + 7) / 8;
        for (UINT y = 0; y < height; ++y)
            std::memcpy(PixelAddress(0, static_cast<int>(y)),
                        static_cast<const uint8_t*>(data.scan0) + static_cast<ptrdiff_t>(y) * data.stride, rowBytes);
        api->bitmapUnlockBits(decoded, &data);
        hasAlpha_ = layout.hasAlpha;
    } else {
        ok = false;
    }
    api->disposeImage(decoded);
    if (!ok)
        Destroy();
    return ok;
}

bool Image::AlphaBlend(HDC dest, int xDest, int yDest, int width, int height, int xSrc, int ySrc,
                       BYTE constantAlpha) const
{
    if (!bitmap_)
        return false;
    ScratchDc source(bitmap_.get());
    BLENDFUNCTION blend = {AC_SRC_OVER, 0, constantAlpha, static_cast<BYTE>(hasAlpha_ ? AC_SRC_ALPHA : 0)};
    return GdiAlphaBlend(dest, xDest, yDest, width, height, source.Get(), xSrc, ySrc, width, height, blend) != FALSE;
}

bool Image::BitBlt(HDC dest, int xDest, int yDest, int width, int height, int xSrc, int ySrc, DWORD rop) const
{
    if (!bitmap_)
        return false;
    ScratchDc source(bitmap_.get());
    return ::BitBlt(dest, xDest, yDest, width, height, source.Get(), xSrc, ySrc, rop) != FALSE;
}

bool Image::Draw(HDC dest, const RECT& destRect, const RECT& srcRect) const
{
    if (!bitmap_)
        return false;
    ScratchDc source(bitmap_.get());
    int destWidth = destRect.right - destRect.left, destHeight = destRect.bottom - destRect.top;
    int srcWidth = srcRect.right - srcRect.left, srcHeight = srcRect.bottom - srcRect.top;
    if (hasAlpha_) {
        BLENDFUNCTION blend = {AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
        return GdiAlphaBlend(dest, destRect.left, destRect.top, destWidth, destHeight, source.Get(), srcRect.left,
                             srcRect.top, srcWidth, srcHeight, blend) != FALSE;
    }
    return StretchBlt(dest, destRect.left, destRect.top, destWidth, destHeight, source.Get(), srcRect.left,
                      srcRect.top, srcWidth, srcHeight, SRCCOPY) != FALSE;
}

}  // namespace winfx
