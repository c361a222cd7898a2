/*
 * Keeps one composed surface per state and shows the one that state_ selects. Create makes the
 * window and composes both surfaces from the strip; after that, mouse messages only switch the
 * state and redraw. Each move asks for hover and leave tracking, and the two messages that result
 * turn the hover look on and off. A release also posts the click to the parent.
 */
#include "skin/png_button.h"

#include "skin/frame_strip.h"
#include "skin/image_ids.h"
#include "skin/skin_image.h"

namespace skin {

namespace {

constexpr DWORD kHoverTimeMs = 1;

}  // namespace

HWND CPngButton::Create(HWND parent, const RECT& rect, const wchar_t* windowName, DWORD style, DWORD exStyle, UINT id,
                        WORD imageId)
{
    imageId_ = imageId;
    // Compose needs the window's device context and the size recorded here, so a failed creation
    // stops before it.
    if (!CreateControl(parent, rect, windowName, style, exStyle, id))
        return nullptr;
    Compose();
    return Handle();
}

// Both looks on white, so that the keyed copy leaves out what the strip
// leaves transparent; premultiplied with keepWhite, so that white drawn by
// the strip itself stays visible.
void CPngButton::Compose()
{
    WindowDc window(Handle());
    for (SkinSurface& surface : surfaces_) {
        surface.Create(window.Get(), width_, height_);
        surface.Fill(kWhiteKey);
    }
    winfx::Image strip;
    LoadSkinImage(&strip, imageId_, kSkinImageType);
    if (!strip.IsNull()) {
        PremultiplyAlpha(strip, true);
        // The frame number is also the state: for a button 72 wide, kNormal is read from x = 0 and
        // kHover from x = 72.
        for (int frame = 0; frame < 2; ++frame)
            strip.AlphaBlend(surfaces_[frame].Dc(), 0, 0, width_, height_, FrameSourceX(frame, width_), 0);
    }
    tracking_.cbSize = sizeof tracking_;
    tracking_.dwFlags = TME_HOVER | TME_LEAVE;
    tracking_.hwndTrack = Handle();
    tracking_.dwHoverTime = kHoverTimeMs;
    state_ = kNormal;
}

bool CPngButton::ProcessWindowMessage(HWND, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    static const winfx::MessageHandler<CPngButton> kMessages[] = {
        {WM_PAINT, &CPngButton::OnPaint},
        {WM_MOUSEMOVE, &CPngButton::OnMouseMove},
        {WM_MOUSEHOVER, &CPngButton::OnMouseHover},
        {WM_MOUSELEAVE, &CPngButton::OnMouseLeave},
        {WM_LBUTTONDOWN, &CPngButton::OnButtonDown},
        {WM_LBUTTONUP, &CPngButton::OnButtonUp},
    };
    return winfx::RouteMessage(*this, kMessages, message, wParam, lParam, result);
}

void CPngButton::SetState(int state)
{
    // Stored before drawing, so that a later WM_PAINT shows the same look.
    state_ = state;
    Redraw(surfaces_[state_], SurfaceCopy::Keyed);
}

LRESULT CPngButton::OnPaint(UINT, WPARAM, LPARAM, bool&)
{
    return Paint(surfaces_[state_], SurfaceCopy::Keyed);
}

LRESULT CPngButton::OnMouseMove(UINT, WPARAM, LPARAM, bool&)
{
    SetHandCursor();
    // The system drops a hover or leave request once it has reported it, so each move has to ask
    // again.
    TrackMouseEvent(&tracking_);
    return 0;
}

LRESULT CPngButton::OnMouseHover(UINT, WPARAM, LPARAM, bool&)
{
    SetState(kHover);
    return 0;
}

LRESULT CPngButton::OnMouseLeave(UINT, WPARAM, LPARAM, bool&)
{
    SetState(kNormal);
    return 0;
}

LRESULT CPngButton::OnButtonDown(UINT, WPARAM, LPARAM, bool&)
{
    SetState(kNormal);
    return 0;
}

LRESULT CPngButton::OnButtonUp(UINT, WPARAM, LPARAM, bool&)
{
    // The pointer is still over the button, so the hover look returns without waiting for another
    // WM_MOUSEHOVER.
    SetState(kHover);
    PostClick();
    return 0;
}

}  // namespace skin
