#include "skin/page_background.h"

#include "skin/image_ids.h"
#include "skin/skin_image.h"
#include "skin/skin_text.h"

namespace skin {

namespace {

struct Placed {
    WORD imageId;
    int x;
    int y;
    bool premultiply;
};

// Blends a whole image at (x, y); a missing image draws nothing.
void BlendImage(HDC surface, const Placed& placed)
{
    winfx::Image image;
    LoadSkinImage(&image, placed.imageId, kSkinImageType);
    if (placed.premultiply)
        PremultiplyAlpha(image, false);
    image.AlphaBlend(surface, placed.x, placed.y, image.Width(), image.Height(), 0, 0);
}

void CopyWhole(HDC surface, const winfx::Image& background)
{
    RECT all = {0, 0, background.Width(), background.Height()};
    background.Draw(surface, all, all);
}

}  // namespace

void ComposeFirstPageBackground(HDC surface, const winfx::Image& background)
{
    background.AlphaBlend(surface, 0, 0, background.Width(), background.Height(), 0, 0);
}

void ComposeSecondPageBackground(HDC surface, const winfx::Image& background)
{
    CopyWhole(surface, background);
    BlendImage(surface, {kPathFrame, 110, 145, true});
    DrawSkinText(surface, 50, 150, L"\u5b89\u88c5\u5230:", 16, RGB(41, 57, 85));  // 安装到:
}

void ComposeThirdPageBackground(HDC surface, const winfx::Image& background)
{
    CopyWhole(surface, background);
    BlendImage(surface, {kProgressTrack, 25, 340, true});
    BlendImage(surface, {kBarLeftEnd, 26, 341, false});
    const COLORREF caption = RGB(200, 225, 200);
    DrawSkinText(surface, 85, 275, L"%", 22, caption);
    DrawSkinText(surface, 25, 310, L"\u6b63\u5728\u4e3a\u60a8\u5b89\u88c5Zelkor", 13, caption);  // 正在为您安装Zelkor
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
        built_ = true;
    }
    surface_.CopyTo(dc, 0, 0, width_, height_);
}

}  // namespace skin
