/*
 * Builds a page background on the first Paint and only copies it afterwards; the drawing itself is
 * left to the composer function given at construction.
 */
#include "skin/page_background.h"

#include "skin/image_ids.h"
#include "skin/skin_image.h"

namespace skin {

void BlendSkinImage(HDC surface, const PlacedImage& placed)
{
    winfx::Image image;
    LoadSkinImage(&image, placed.imageId, kSkinImageType);
    // No white to keep here: PageBackground copies its surface opaquely, without a colour key.
    if (placed.premultiply)
        PremultiplyAlpha(image, false);
    image.AlphaBlend(surface, placed.x, placed.y, image.Width(), image.Height(), 0, 0);
}

void CopyWholeImage(HDC surface, const winfx::Image& image)
{
    RECT all = {0, 0, image.Width(), image.Height()};
    image.Draw(surface, all, all);
}

void PageBackground::Compose(HDC compatibleWith)
{
    winfx::Image background;
    LoadSkinImage(&background, kPageBackground, kSkinImageType);
    width_ = background.Width();
    height_ = background.Height();
    surface_.Create(compatibleWith, width_, height_);
    compose_(surface_.Dc(), background);
}

void PageBackground::Paint(HDC dc)
{
    if (!built_) {
        Compose(dc);
        // Set whatever Compose achieved, so a failed load is not tried again.
        built_ = true;
    }
    surface_.CopyTo(dc, 0, 0, width_, height_);
}

}  // namespace skin
