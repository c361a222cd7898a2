#pragma once
// The skin's font (face "微软雅黑", requested by the negative of its
// character height) and text drawn with it.
#include <windows.h>

#include "base/gdi.h"

namespace skin {

class SkinFont {
public:
    explicit SkinFont(int height, int weight = FW_DONTCARE);

    HFONT Get() const { return font_.get(); }

private:
    GdiObject<HFONT> font_;
};

// Draws text at (x, y) in the skin font on a transparent background.
void DrawSkinText(HDC dc, int x, int y, const wchar_t* text, int fontHeight, COLORREF colour);

}  // namespace skin
