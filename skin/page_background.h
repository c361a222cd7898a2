#pragma once
// The background of a page: composed once, on the first erase, into a
// surface of the page background image's size, then copied on every erase.
#include <windows.h>

#include "skin/skin_surface.h"
#include "winfx/image.h"

namespace skin {

// Draws a page's background into a new surface; background holds image 201.
// What each page composes is the page's own (pages/page_backgrounds.h).
using PageComposer = void (*)(HDC surface, const winfx::Image& background);

// A skin image placed on a surface.
struct PlacedImage {
    WORD imageId;
    int x;
    int y;
    bool premultiply;  // premultiply its colours by its alpha before blending
};

// Blends a whole skin image at its place; a missing image draws nothing.
void BlendSkinImage(HDC surface, const PlacedImage& placed);
// Copies a whole image to the surface's origin, without blending.
void CopyWholeImage(HDC surface, const winfx::Image& image);

class PageBackground {
public:
    explicit PageBackground(PageComposer compose) : compose_(compose) {}

    // Composes on the first call, then copies the surface to (0, 0) of dc. A
    // missing image 201 gives a 0 x 0 surface: nothing is copied.
    void Paint(HDC dc);

private:
    void Compose(HDC compatibleWith);

    PageComposer compose_;
    SkinSurface surface_;
    int width_ = 0;
    int height_ = 0;
    bool built_ = false;
};

}  // namespace skin
