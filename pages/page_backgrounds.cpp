#include "pages/page_backgrounds.h"

#include <cstring>

#include "base/cp936.h"
#include "manifest/install_manifest.h"
#include "product/product_names.h"
#include "skin/image_ids.h"
#include "skin/page_background.h"
#include "skin/skin_text.h"

namespace pages {

void ComposeFirstPageBackground(HDC surface, const winfx::Image& background)
{
    background.AlphaBlend(surface, 0, 0, background.Width(), background.Height(), 0, 0);
}

void ComposeSecondPageBackground(HDC surface, const winfx::Image& background)
{
    skin::CopyWholeImage(surface, background);
    skin::BlendSkinImage(surface, {skin::kPathFrame, 110, 145, true});
    skin::DrawSkinText(surface, 50, 150, L"\u5b89\u88c5\u5230:", 16, RGB(41, 57, 85));  // 安装到:
    skin::BlendSkinImage(surface, {skin::kCustomBand, 25, 288, false});
    const char* channelLine = g_manifest.UninstallLineCount > 0 ? g_manifest.UninstallLines[0] : "";
    skin::DrawSkinText(surface, 400, 294, EditionVersionText(channelLine).c_str(), 12, kBandTextColour);
}

std::wstring EditionVersionText(const char* channelLine)
{
    const char* slash = std::strchr(channelLine, '/');
    if (!slash || !slash[1])
        return {};
    return L"\u7248\u672c " + Cp936ToWide(slash + 1);  // 版本
}

void ComposeThirdPageBackground(HDC surface, const winfx::Image& background)
{
    skin::CopyWholeImage(surface, background);
    skin::BlendSkinImage(surface, {skin::kProgressTrack, 25, 340, true});
    // Drawn after the track and one pixel in from its corner, so the bar's end sits inside the
    // frame at 25, 340.
    skin::BlendSkinImage(surface, {skin::kBarLeftEnd, 26, 341, false});
    const COLORREF caption = RGB(200, 225, 200);
    skin::DrawSkinText(surface, 85, 275, L"%", 22, caption);
    skin::DrawSkinText(surface, 25, 310, L"\u6b63\u5728\u4e3a\u60a8\u5b89\u88c5" ZK_PRODUCT_NAME_W, 13, caption);  // 正在为您安装<ProductName>
}

}  // namespace pages
