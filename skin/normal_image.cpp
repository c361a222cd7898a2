/*
 * Blends one skin image over white into a surface, which every WM_PAINT then copies with white
 * left out. Create comes first, since Compose takes its device context from the window.
 */
#include "skin/normal_image.h"

#include "skin/image_ids.h"
#include "skin/skin_image.h"

namespace skin {

HWND CNormalImage::Create(HWND parent, const RECT& rect, const wchar_t* windowName, DWORD style, DWORD exStyle,
                          UINT id)
{
    return CreateControl(parent, rect, windowName, style, exStyle, id);
}

void CNormalImage::Compose(WORD imageId, int width, int height)
{
    imageId_ = imageId;
    // Replaces the size recorded at creation, so painting copies exactly the composed area.
    width_ = width;
    height_ = height;
    WindowDc window(Handle());
    surface_.Create(window.Get(), width_, height_);
    surface_.Fill(kWhiteKey);
    winfx::Image image;
    LoadSkinImage(&image, imageId_, kSkinImageType);
    // Without an image the surface stays all white, and the keyed copy then writes nothing.
    if (!image.IsNull())
        image.AlphaBlend(surface_.Dc(), 0, 0, width_, height_, 0, 0);
}

bool CNormalImage::ProcessWindowMessage(HWND, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    static const winfx::MessageHandler<CNormalImage> kMessages[] = {
        {WM_PAINT, &CNormalImage::OnPaint},
    };
    return winfx::RouteMessage(*this, kMessages, message, wParam, lParam, result);
}

LRESULT CNormalImage::OnPaint(UINT, WPARAM, LPARAM, bool&)
{
    return Paint(surface_, SurfaceCopy::Keyed);
}

}  // namespace skin
