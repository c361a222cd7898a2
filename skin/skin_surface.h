#pragma once
// An off-screen surface: a memory device context, compatible with the window
// it will be shown in, with a 32-bit bitmap of fixed size selected into it.
// Composed once, copied on every paint, released with its owner.
#include <windows.h>

#include <optional>

#include "base/gdi.h"

namespace skin {

constexpr COLORREF kWhiteKey = RGB(255, 255, 255);

class SkinSurface {
public:
    SkinSurface() = default;
    SkinSurface(const SkinSurface&) = delete;
    SkinSurface& operator=(const SkinSurface&) = delete;

    // A new surface of width x height, its device context compatible with
    // compatibleWith, releasing the one held first.
    bool Create(HDC compatibleWith, int width, int height);
    // Deletes the bitmap, then the device context.
    void Release();

    HDC Dc() const { return dc_.get(); }
    int Width() const { return width_; }
    int Height() const { return height_; }

    // Fills the whole surface with one colour.
    void Fill(COLORREF colour) const;
    // Copies width x height from the surface's origin to (x, y) of dest.
    bool CopyTo(HDC dest, int x, int y, int width, int height) const;
    // The same, leaving out every pixel exactly equal to key.
    bool KeyedCopyTo(HDC dest, int x, int y, int width, int height, COLORREF key) const;

private:
    // Declared in this order, so they go the other way: the bitmap is
    // deselected first (a selected bitmap cannot be deleted), then deleted,
    // then the context.
    MemoryDc dc_;
    GdiObject<HBITMAP> bitmap_;
    std::optional<ScopedSelection> selection_;
    int width_ = 0;
    int height_ = 0;
};

}  // namespace skin
