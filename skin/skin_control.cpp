#include "skin/skin_control.h"

namespace skin {

HWND SkinControl::CreateControl(HWND parent, const RECT& rect, const wchar_t* windowName, DWORD style, DWORD exStyle,
                                UINT id)
{
    // Recorded before the window exists, so a size set by a WM_CREATE handler is not overwritten
    // afterwards.
    width_ = rect.right - rect.left;
    height_ = rect.bottom - rect.top;
    id_ = id;
    return Create(parent, rect, windowName, style, exStyle, id);
}

void SkinControl::Show(HDC dc, const SkinSurface& surface, SurfaceCopy copy) const
{
    if (copy == SurfaceCopy::Keyed)
        surface.KeyedCopyTo(dc, 0, 0, width_, height_, kWhiteKey);
    else
        surface.CopyTo(dc, 0, 0, width_, height_);
}

LRESULT SkinControl::Paint(const SkinSurface& surface, SurfaceCopy copy)
{
    PaintDc paint(Handle());
    Show(paint.Get(), surface, copy);
    return 0;
}

void SkinControl::Redraw(const SkinSurface& surface, SurfaceCopy copy)
{
    WindowDc dc(Handle());
    Show(dc.Get(), surface, copy);
}

void SkinControl::PostClick() const
{
    // Posted rather than sent, so the control does not wait for the parent's handler.
    PostMessageW(GetParent(Handle()), WM_LBUTTONUP, 0, static_cast<LPARAM>(id_));
}

void SkinControl::SetHandCursor()
{
    SetCursor(LoadCursorW(nullptr, IDC_HAND));
}

}  // namespace skin
