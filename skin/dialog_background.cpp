/*
 * Gives a small dialog its size, place, outline and background during initialisation, so that
 * erasing it later is a single copy from the stored surface.
 */
#include "skin/dialog_background.h"

#include "skin/image_ids.h"
#include "skin/skin_control.h"
#include "skin/skin_image.h"
#include "skin/skin_text.h"
#include "winfx/center_window.h"

namespace skin {

void DialogBackground::Compose(HWND dialog, const DialogLookSpec& spec)
{
    winfx::Image image;
    LoadSkinImage(&image, spec.imageId, kSkinImageType);
    WindowDc window(dialog);
    // The surface takes the image's size, not the dialog's, and nothing is stretched, so the image
    // should match spec.size.
    surface_.Create(window.Get(), image.Width(), image.Height());
    image.AlphaBlend(surface_.Dc(), 0, 0, image.Width(), image.Height(), 0, 0);
    if (spec.text)
        DrawSkinText(surface_.Dc(), spec.text->x, spec.text->y, spec.text->text, spec.text->fontHeight,
                     spec.text->colour);
}

LRESULT DialogBackground::Paint(HDC dc) const
{
    surface_.CopyTo(dc, 0, 0, surface_.Width(), surface_.Height());
    // Non-zero tells Windows that the background is erased.
    return 1;
}

void TakeDialogLook(HWND dialog, const DialogLookSpec& spec, DialogBackground& background)
{
    MoveWindow(dialog, 0, 0, spec.size.cx, spec.size.cy, FALSE);
    // Centring depends on the final size, so it follows the resize.
    winfx::CenterWindow(dialog);
    CutCorners(dialog, spec.corners);
    background.Compose(dialog, spec);
}

}  // namespace skin
