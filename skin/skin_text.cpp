/*
 * Creates the skin's font and draws single lines of text with it, putting the background mode and
 * text colour back afterwards.
 */
#include "skin/skin_text.h"

namespace skin {

namespace {

constexpr wchar_t kSkinFace[] = L"\u5fae\u8f6f\u96c5\u9ed1";  // 微软雅黑

}  // namespace

// The minus sign asks for a character height; a positive value would mean the cell height.
SkinFont::SkinFont(int height, int weight)
    : font_(CreateFontW(-height, 0, 0, 0, weight, FALSE, FALSE, FALSE, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                        CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, kSkinFace))
{
}

void DrawSkinText(HDC dc, int x, int y, const wchar_t* text, int fontHeight, COLORREF colour)
{
    SkinFont font(fontHeight);
    // Declared after the font, so it is destroyed before it.
    ScopedSelection selected(dc, font.Get());
    int previousMode = SetBkMode(dc, TRANSPARENT);
    COLORREF previousColour = SetTextColor(dc, colour);
    TextOutW(dc, x, y, text, lstrlenW(text));
    SetTextColor(dc, previousColour);
    SetBkMode(dc, previousMode);
}

}  // namespace skin
