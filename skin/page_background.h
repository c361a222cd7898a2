#pragma once
// The background of a page: composed once, on the first erase, into a
// surface of the page background image's size, then copied on every erase.
#include <windows.h>

#include "skin/skin_surface.h"
#include "winfx/image.h"

namespace skin {

// Draws a page's background into a new surface; background holds image 201.
using PageComposer = void (*)(HDC surface, const winfx::Image& background);

// Image 201 blended at the origin.
void ComposeFirstPageBackground(HDC surface, const winfx::Image& background);
// Image 201, the frame around the path box and the label "安装到:".
void ComposeSecondPageBackground(HDC surface, const winfx::Image& background);
// Image 201, the progress track, the bar's left end, "%" and the caption.
void ComposeThirdPageBackground(HDC surface, const winfx::Image& background);

class PageBackground {
public:
    explicit PageBackground(PageComposer compose) : compose_(compose) {}

    // Composes on the first call, then copies the surface to (0, 0) of dc. A
    // missing image 201 gives a 0 x 0 surface: nothing is copied.
    void Paint(HDC dc);
    bool IsBuilt() const { return built_; }

private:
    void Compose(HDC compatibleWith);

    PageComposer compose_;
    SkinSurface surface_;
    int width_ = 0;
    int height_ = 0;
    bool built_ = false;
};

}  // namespace skin
