#pragma once
// The few GDI+ flat-API entries the image class needs, declared here from
// their documented binary interface. gdiplus.dll lies outside the loader's
// known set, so it is loaded at run time from the system directory; nothing
// links against it.
#include <windows.h>
#include <objidl.h>

#include <cstdint>

namespace winfx {
namespace gdiplus {

using Status = int;  // 0 is Ok
constexpr Status kOk = 0;

using PixelFormat = uint32_t;

// Flag bits of a pixel format and the formats the decoding rules name.
constexpr PixelFormat kFormatIndexed = 0x00010000;
constexpr PixelFormat kFormatAlpha = 0x00040000;
constexpr PixelFormat kFormat1bppIndexed = 0x00030101;
constexpr PixelFormat kFormat4bppIndexed = 0x00030402;
constexpr PixelFormat kFormat8bppIndexed = 0x00030803;
constexpr PixelFormat kFormat16bppGrayScale = 0x00101004;
constexpr PixelFormat kFormat16bppRGB555 = 0x00021005;
constexpr PixelFormat kFormat16bppRGB565 = 0x00021006;
constexpr PixelFormat kFormat16bppARGB1555 = 0x00061007;
constexpr PixelFormat kFormat24bppRGB = 0x00021808;
constexpr PixelFormat kFormat32bppRGB = 0x00022009;
constexpr PixelFormat kFormat32bppARGB = 0x0026200A;
constexpr PixelFormat kFormat32bppPARGB = 0x000E200B;
constexpr PixelFormat kFormat48bppRGB = 0x0010300C;
constexpr PixelFormat kFormat64bppARGB = 0x0034400D;
constexpr PixelFormat kFormat64bppPARGB = 0x001A400E;
constexpr PixelFormat kFormat32bppCMYK = 0x0000200F;

constexpr UINT kLockRead = 1;

struct StartupInput {
    UINT32 version;
    void* debugEventCallback;
    BOOL suppressBackgroundThread;
    BOOL suppressExternalCodecs;
};

struct Rect {
    INT x, y, width, height;
};

struct BitmapData {
    UINT width;
    UINT height;
    INT stride;
    PixelFormat pixelFormat;
    void* scan0;
    UINT_PTR reserved;
};

struct Palette {
    UINT flags;
    UINT count;
    uint32_t entries[1];  // ARGB, count of them
};

struct GpImage;

// The entries, resolved once from the system's gdiplus.dll.
struct Api {
    Status(WINAPI* startup)(ULONG_PTR* token, const StartupInput* input, void* output);
    void(WINAPI* shutdown)(ULONG_PTR token);
    Status(WINAPI* createBitmapFromStream)(IStream* stream, GpImage** bitmap);
    Status(WINAPI* disposeImage)(GpImage* image);
    Status(WINAPI* getImageWidth)(GpImage* image, UINT* width);
    Status(WINAPI* getImageHeight)(GpImage* image, UINT* height);
    Status(WINAPI* getImagePixelFormat)(GpImage* image, PixelFormat* format);
    Status(WINAPI* getImagePaletteSize)(GpImage* image, INT* bytes);
    Status(WINAPI* getImagePalette)(GpImage* image, Palette* palette, INT bytes);
    Status(WINAPI* bitmapLockBits)(GpImage* bitmap, const Rect* rect, UINT flags, PixelFormat format,
                                   BitmapData* data);
    Status(WINAPI* bitmapUnlockBits)(GpImage* bitmap, BitmapData* data);
};

// Null when the library or one of its entries is missing.
const Api* LoadApi();

}  // namespace gdiplus
}  // namespace winfx
