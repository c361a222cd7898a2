#pragma once
// What the six skinned controls share: a static-control window of their own
// class, the size of their surfaces, how a surface is shown (keyed on white or
// opaque) and the click notification to the parent.
#include <windows.h>

#include "base/gdi.h"
#include "skin/skin_surface.h"
#include "winfx/static_window.h"

namespace skin {

enum class SurfaceCopy {
    Keyed,   // white pixels are not written: the window beneath shows through
    Opaque,  // every pixel is written
};

class SkinControl : public winfx::StaticWindow {
public:
    int Width() const { return width_; }
    int Height() const { return height_; }

protected:
    using winfx::StaticWindow::StaticWindow;

    // Creates the window and records its id and the rectangle's size.
    HWND CreateControl(HWND parent, const RECT& rect, const wchar_t* windowName, DWORD style, DWORD exStyle, UINT id);

    // WM_PAINT: the surface, copied to the window at (0, 0).
    LRESULT Paint(const SkinSurface& surface, SurfaceCopy copy);
    // Shows a surface at once, without erasing first: where a keyed surface is
    // white, the previous look stays on screen.
    void Redraw(const SkinSurface& surface, SurfaceCopy copy);
    // Posts WM_LBUTTONUP with wParam 0 and lParam the control id to the parent.
    void PostClick() const;
    static void SetHandCursor();

    int width_ = 0;
    int height_ = 0;
    UINT id_ = 0;

private:
    void Show(HDC dc, const SkinSurface& surface, SurfaceCopy copy) const;
};

}  // namespace skin
