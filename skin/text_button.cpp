#include "skin/text_button.h"

#include "skin/skin_text.h"

namespace skin {

namespace {

constexpr COLORREF kLinkColour = RGB(90, 160, 90);
constexpr int kFontHeight = 12;

}  // namespace

HWND CTextButton::Create(HWND parent, const RECT& rect, const wchar_t* windowName, DWORD style, DWORD exStyle, UINT id,
                         const wchar_t* label)
{
    if (!CreateControl(parent, rect, windowName, style, exStyle, id))
        return nullptr;
    Compose(label);
    return Handle();
}

// Drawn on an opaque white background, which the keyed copy leaves out.
void CTextButton::Compose(const wchar_t* label)
{
    WindowDc window(Handle());
    surface_.Create(window.Get(), width_, height_);
    surface_.Fill(kWhiteKey);
    SkinFont font(kFontHeight);
    ScopedSelection selected(surface_.Dc(), font.Get());
    SetTextColor(surface_.Dc(), kLinkColour);
    TextOutW(surface_.Dc(), 0, 0, label, lstrlenW(label));
}

bool CTextButton::ProcessWindowMessage(HWND, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    static const winfx::MessageHandler<CTextButton> kMessages[] = {
        {WM_PAINT, &CTextButton::OnPaint},
        {WM_MOUSEMOVE, &CTextButton::OnMouseMove},
        {WM_LBUTTONDOWN, &CTextButton::OnButtonDown},
        {WM_LBUTTONUP, &CTextButton::OnButtonUp},
        {WM_MOUSEHOVER, &CTextButton::Ignore},
        {WM_MOUSELEAVE, &CTextButton::Ignore},
    };
    return winfx::RouteMessage(*this, kMessages, message, wParam, lParam, result);
}

LRESULT CTextButton::OnPaint(UINT, WPARAM, LPARAM, bool&)
{
    return Paint(surface_, SurfaceCopy::Keyed);
}

LRESULT CTextButton::OnMouseMove(UINT, WPARAM, LPARAM, bool&)
{
    SetHandCursor();
    return 0;
}

LRESULT CTextButton::OnButtonDown(UINT, WPARAM, LPARAM, bool&)
{
    Redraw(surface_, SurfaceCopy::Keyed);
    return 0;
}

LRESULT CTextButton::OnButtonUp(UINT, WPARAM, LPARAM, bool&)
{
    Redraw(surface_, SurfaceCopy::Keyed);
    PostClick();
    return 0;
}

// Answers hover and leave with 0 and draws nothing, so the text looks the same with or without the
// mouse on it.
LRESULT CTextButton::Ignore(UINT, WPARAM, LPARAM, bool&)
{
    return 0;
}

}  // namespace skin
