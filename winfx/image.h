#pragma once
// A decoded image: at most one device-independent bitmap, stored bottom-up
// (negative pitch). Formats with alpha arrive as 32 bits per pixel, bytes
// blue, green, red, alpha, with straight alpha and the has-alpha flag set;
// the other decoding rules are those of ChooseDecodeLayout. Decoding uses
// GDI+, which runs while image objects exist (GdiplusSession).
#include <windows.h>
#include <objidl.h>

#include <cstdint>

#include "base/gdi.h"

namespace winfx {

class Image {
public:
    Image();
    ~Image();
    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;

    // Decodes the stream, releasing any bitmap held first. On any failure
    // (GDI+ not available, undecodable data) the image stays empty.
    bool Load(IStream* stream);
    // A blank image of the given size and depth, releasing any bitmap first.
    bool Create(int width, int height, int bitsPerPixel, bool hasAlpha);
    // The same pixels as source in a bitmap of its own, releasing any bitmap
    // first. Only for 24 and 32 bits per pixel (no colour table or masks to
    // carry over): false, the image left empty, for any other source.
    bool CopyFrom(const Image& source);
    void Destroy();

    bool IsNull() const { return !bitmap_; }
    HBITMAP Bitmap() const { return bitmap_.get(); }
    int Width() const { return width_; }
    int Height() const { return height_; }
    int BitsPerPixel() const { return bitsPerPixel_; }
    bool HasAlpha() const { return hasAlpha_; }
    // Signed distance in bytes from one row to the row below it.
    int Pitch() const { return pitch_; }
    // The first byte of the top row.
    uint8_t* Bits() const { return top_; }
    // The first byte of pixel (x, y), for depths of 8 bits and more.
    uint8_t* PixelAddress(int x, int y) const;

    // Copies with AlphaBlend: per-pixel alpha when the has-alpha flag is set
    // (the source is then taken as premultiplied), else the source replaces
    // the destination at constant alpha 255. Source and destination sizes
    // are equal. False, drawing nothing, for an empty image.
    bool AlphaBlend(HDC dest, int xDest, int yDest, int width, int height, int xSrc, int ySrc,
                    BYTE constantAlpha = 255) const;
    // Copies a rectangle unchanged (or with another raster operation).
    bool BitBlt(HDC dest, int xDest, int yDest, int width, int height, int xSrc, int ySrc,
                DWORD rop = SRCCOPY) const;
    // AlphaBlend with per-pixel alpha for an image with alpha, otherwise a
    // StretchBlt copy.
    bool Draw(HDC dest, const RECT& destRect, const RECT& srcRect) const;

private:
    bool CreateDib(int width, int height, int bitsPerPixel, const uint32_t* palette, int paletteEntries,
                   bool rgb565);

    GdiObject<HBITMAP> bitmap_;
    uint8_t* top_ = nullptr;
    int width_ = 0;
    int height_ = 0;
    int bitsPerPixel_ = 0;
    int pitch_ = 0;
    bool hasAlpha_ = false;
};

}  // namespace winfx
