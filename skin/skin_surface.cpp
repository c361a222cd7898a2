#include "skin/skin_surface.h"

namespace skin {

bool SkinSurface::Create(HDC compatibleWith, int width, int height)
{
    Release();
    dc_ = CreateCompatibleDC(compatibleWith);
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
    bitmap_ = CreateDIBSection(dc_, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!dc_ || !bitmap_) {
        Release();
        return false;
    }
    previous_ = SelectObject(dc_, bitmap_);
    width_ = width;
    height_ = height;
    return true;
}

void SkinSurface::Release()
{
    if (dc_ && previous_)
        SelectObject(dc_, previous_);  // a bitmap still selected cannot be deleted
    if (bitmap_)
        DeleteObject(bitmap_);
    if (dc_)
        DeleteDC(dc_);
    dc_ = nullptr;
    bitmap_ = nullptr;
    previous_ = nullptr;
    width_ = height_ = 0;
}

void SkinSurface::Fill(COLORREF colour) const
{
    RECT all = {0, 0, width_, height_};
    COLORREF previous = SetBkColor(dc_, colour);
    ExtTextOutW(dc_, 0, 0, ETO_OPAQUE, &all, L"", 0, nullptr);
    SetBkColor(dc_, previous);
}

bool SkinSurface::CopyTo(HDC dest, int x, int y, int width, int height) const
{
    return BitBlt(dest, x, y, width, height, dc_, 0, 0, SRCCOPY) != FALSE;
}

bool SkinSurface::KeyedCopyTo(HDC dest, int x, int y, int width, int height, COLORREF key) const
{
    return GdiTransparentBlt(dest, x, y, width, height, dc_, 0, 0, width, height, key) != FALSE;
}

}  // namespace skin
