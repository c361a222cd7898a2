#pragma once
// The skin's font (face "微软雅黑", requested by the negative of its
// character height) and text drawn with it.
#include <windows.h>

namespace skin {

class SkinFont {
public:
    explicit SkinFont(int height, int weight = FW_DONTCARE);
    ~SkinFont();
    SkinFont(const SkinFont&) = delete;
    SkinFont& operator=(const SkinFont&) = delete;

    HFONT Get() const { return font_; }

private:
    HFONT font_;
};

// Selects a GDI object into a device context for one scope.
class ScopedSelection {
public:
    ScopedSelection(HDC dc, HGDIOBJ object) : dc_(dc), previous_(SelectObject(dc, object)) {}
    ~ScopedSelection() { SelectObject(dc_, previous_); }
    ScopedSelection(const ScopedSelection&) = delete;
    ScopedSelection& operator=(const ScopedSelection&) = delete;

private:
    HDC dc_;
    HGDIOBJ previous_;
};

// Draws text at (x, y) in the skin font on a transparent background.
void DrawSkinText(HDC dc, int x, int y, const wchar_t* text, int fontHeight, COLORREF colour);

}  // namespace skin
