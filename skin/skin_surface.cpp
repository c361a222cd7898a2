#include "skin/skin_surface.h"

#include <utility>

namespace skin {

bool SkinSurface::Create(HDC compatibleWith, int width, int height)
{
    Release();
    MemoryDc dc(CreateCompatibleDC(compatibleWith));
    // 32 bits whatever the screen's depth: at 16 bits white and the nudged
    // RGB(255,255,254) would become one colour, and the white key would take
    // the white faces of the buttons with it.
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;  // top-down
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    GdiObject<HBITMAP> bitmap(CreateDIBSection(dc.get(), &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    if (!dc || !bitmap)
        return false;
    dc_ = std::move(dc);
    bitmap_ = std::move(bitmap);
    selection_.emplace(dc_.get(), bitmap_.get());
    width_ = width;
    height_ = height;
    return true;
}

void SkinSurface::Release()
{
    selection_.reset();  // a bitmap still selected cannot be deleted
    bitmap_.reset();
    dc_.reset();
    width_ = height_ = 0;
}

void SkinSurface::Fill(COLORREF colour) const
{
    RECT all = {0, 0, width_, height_};
    COLORREF previous = SetBkColor(dc_.get(), colour);
    ExtTextOutW(dc_.get(), 0, 0, ETO_OPAQUE, &all, L"", 0, nullptr);
    SetBkColor(dc_.get(), previous);
}

bool SkinSurface::CopyTo(HDC dest, int x, int y, int width, int height) const
{
    return BitBlt(dest, x, y, width, height, dc_.get(), 0, 0, SRCCOPY) != FALSE;
}

bool SkinSurface::KeyedCopyTo(HDC dest, int x, int y, int width, int height, COLORREF key) const
{
    return GdiTransparentBlt(dest, x, y, width, height, dc_.get(), 0, 0, width, height, key) != FALSE;
}

}  // namespace skin
