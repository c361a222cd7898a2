#include "skin/percent_static.h"

#include <cwchar>

#include "skin/alpha_image.h"
#include "skin/image_ids.h"
#include "skin/skin_image.h"
#include "skin/skin_text.h"

namespace skin {

namespace {

constexpr COLORREF kNumberColour = RGB(200, 225, 200);

}  // namespace

int PercentTextX(int value)
{
    if (value / 10 == 0)
        return 40;
    if (value / 100 == 0)
        return 20;
    return 0;
}

HWND CPercentStatic::Create(HWND parent, const RECT& rect, const wchar_t* windowName, DWORD style, DWORD exStyle)
{
    return CreateControl(parent, rect, windowName, style, exStyle, 0);
}

bool CPercentStatic::ProcessWindowMessage(HWND, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    static const winfx::MessageHandler<CPercentStatic> kMessages[] = {
        {WM_CREATE, &CPercentStatic::OnCreate},
        {WM_PAINT, &CPercentStatic::OnPaint},
    };
    return winfx::RouteMessage(*this, kMessages, message, wParam, lParam, result);
}

// The font stays selected into the surface for the control's life.
LRESULT CPercentStatic::OnCreate(UINT, WPARAM, LPARAM, bool& handled)
{
    RECT client = {};
    GetClientRect(Handle(), &client);
    width_ = client.right;
    height_ = client.bottom;
    position_ = RectInParent(Handle());
    WindowDc window(Handle());
    surface_.Create(window.Get(), width_, height_);
    LoadSkinImage(&background_, kPageBackground, kSkinImageType);
    fontSelected_.emplace(surface_.Dc(), font_.Get());
    SetBkMode(surface_.Dc(), TRANSPARENT);
    SetTextColor(surface_.Dc(), kNumberColour);
    handled = false;  // the static control still sets itself up
    return 0;
}

LRESULT CPercentStatic::OnPaint(UINT, WPARAM, LPARAM, bool&)
{
    return Paint(surface_, SurfaceCopy::Opaque);
}

void CPercentStatic::SetPercent(int value)
{
    wchar_t digits[16];  // room for any int
    std::swprintf(digits, sizeof digits / sizeof digits[0], L"%d", value);
    // The control holds seven characters: a wider number is cut, never overrun.
    lstrcpynW(text_, digits, sizeof text_ / sizeof text_[0]);
    background_.BitBlt(surface_.Dc(), 0, 0, width_, height_, position_.left, position_.top);
    TextOutW(surface_.Dc(), PercentTextX(value), 0, text_, lstrlenW(text_));
    Redraw(surface_, SurfaceCopy::Opaque);
}

}  // namespace skin
