/*
 * Composes the control's picture once, as soon as its window exists, and answers WM_PAINT from the
 * stored surface. The piece of background is chosen by the control's place in its parent at that
 * moment, so a control moved later would keep showing the old piece.
 */
#include "skin/alpha_image.h"

#include "skin/image_ids.h"
#include "skin/skin_image.h"

namespace skin {

RECT RectInParent(HWND control)
{
    RECT rect = {};
    GetWindowRect(control, &rect);
    // A RECT is passed as two points, its top left and bottom right corners.
    MapWindowPoints(nullptr, GetParent(control), reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

HWND CAlphaImage::Create(HWND parent, const RECT& rect, const wchar_t* windowName, DWORD style, DWORD exStyle,
                         UINT id, WORD imageId)
{
    imageId_ = imageId;
    if (!CreateControl(parent, rect, windowName, style, exStyle, id))
        return nullptr;
    Compose();
    return Handle();
}

void CAlphaImage::Compose()
{
    RECT position = RectInParent(Handle());
    WindowDc window(Handle());
    surface_.Create(window.Get(), width_, height_);
    LoadSkinImage(&background_, kPageBackground, kSkinImageType);
    // A control at (30, 100) copies the background from (30, 100), so its edges don't show.
    background_.BitBlt(surface_.Dc(), 0, 0, width_, height_, position.left, position.top);
    LoadSkinImage(&overlay_, imageId_, kSkinImageType);
    if (!overlay_.IsNull()) {
        // AlphaBlend expects colours already multiplied by their alpha. Without an overlay the
        // plain background remains.
        PremultiplyAlpha(overlay_, false);
        overlay_.AlphaBlend(surface_.Dc(), 0, 0, width_, height_, 0, 0);
    }
}

bool CAlphaImage::ProcessWindowMessage(HWND, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    static const winfx::MessageHandler<CAlphaImage> kMessages[] = {
        {WM_PAINT, &CAlphaImage::OnPaint},
    };
    return winfx::RouteMessage(*this, kMessages, message, wParam, lParam, result);
}

LRESULT CAlphaImage::OnPaint(UINT, WPARAM, LPARAM, bool&)
{
    return Paint(surface_, SurfaceCopy::Opaque);
}

}  // namespace skin
