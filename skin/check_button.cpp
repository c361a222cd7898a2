/*
 * Draws both looks, glyph and label, at creation; state_ then picks one, so painting and toggling
 * only copy a surface. A release changes state_ and redraws before it notifies the parent, so
 * GetState already returns the new value when the parent asks.
 */
#include "skin/check_button.h"

#include "skin/frame_strip.h"
#include "skin/image_ids.h"
#include "skin/skin_image.h"
#include "skin/skin_text.h"

namespace skin {

namespace {

constexpr int kGlyphSize = 13;
constexpr int kGlyphTop = 1;
constexpr int kLabelX = 17;
constexpr int kLabelFontHeight = 12;

}  // namespace

HWND CCheckButton::Create(HWND parent, const RECT& rect, const wchar_t* windowName, DWORD style, DWORD exStyle,
                          UINT id, const wchar_t* label)
{
    if (!CreateControl(parent, rect, windowName, style, exStyle, id))
        return nullptr;
    Compose(label);
    return Handle();
}

// The label keeps the surface's default text settings: black on an opaque
// white background, which the keyed copy then leaves out.
void CCheckButton::Compose(const wchar_t* label)
{
    WindowDc window(Handle());
    winfx::Image glyphs;
    LoadSkinImage(&glyphs, kCheckGlyph, kSkinImageType);
    SkinFont font(kLabelFontHeight);
    // The frame number is also the State value: frame 0 becomes the unchecked look and frame 1 the
    // checked one, so the glyph strip must keep that order.
    for (int frame = 0; frame < 2; ++frame) {
        SkinSurface& surface = surfaces_[frame];
        surface.Create(window.Get(), width_, height_);
        // Comes before the glyph and the label: whatever they leave uncovered keeps the key colour
        // and is left out by the keyed copy.
        surface.Fill(kWhiteKey);
        glyphs.AlphaBlend(surface.Dc(), 0, kGlyphTop, kGlyphSize, kGlyphSize, FrameSourceX(frame, kGlyphSize), 0);
        // The selection ends with each pass, while the font lives until after the loop, so the
        // font is never deleted while selected.
        ScopedSelection selected(surface.Dc(), font.Get());
        TextOutW(surface.Dc(), kLabelX, 0, label, lstrlenW(label));
    }
    state_ = kChecked;
}

bool CCheckButton::ProcessWindowMessage(HWND, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    static const winfx::MessageHandler<CCheckButton> kMessages[] = {
        {WM_PAINT, &CCheckButton::OnPaint},
        {WM_MOUSEMOVE, &CCheckButton::OnMouseMove},
        {WM_LBUTTONUP, &CCheckButton::OnButtonUp},
    };
    return winfx::RouteMessage(*this, kMessages, message, wParam, lParam, result);
}

LRESULT CCheckButton::OnPaint(UINT, WPARAM, LPARAM, bool&)
{
    return Paint(surfaces_[state_], SurfaceCopy::Keyed);
}

LRESULT CCheckButton::OnMouseMove(UINT, WPARAM, LPARAM, bool&)
{
    SetHandCursor();
    return 0;
}

LRESULT CCheckButton::OnButtonUp(UINT, WPARAM, LPARAM, bool&)
{
    // The remainder is taken first: 1 gives 1 - 1 = 0, and 0 gives 1 - 0 = 1.
    state_ = 1 - state_ % 2;
    Redraw(surfaces_[state_], SurfaceCopy::Keyed);
    PostClick();
    return 0;
}

}  // namespace skin
