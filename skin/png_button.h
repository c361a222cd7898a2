#pragma once
// An image button with a normal and a hover look, taken from the first two
// frames of a strip. Hover after the pointer rests on it, normal when it
// leaves or the button is pressed; a release over it is a click.
#include <windows.h>

#include "product/product_names.h"
#include "skin/skin_control.h"

namespace skin {

class CPngButton : public SkinControl {
public:
    enum State { kNormal = 0, kHover = 1 };

    CPngButton() : SkinControl(ZK_CONTROL_CLASS_PREFIX_W L"PngButton") {}

    HWND Create(HWND parent, const RECT& rect, const wchar_t* windowName, DWORD style, DWORD exStyle, UINT id,
                WORD imageId);

    int GetState() const { return state_; }

    bool ProcessWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

private:
    void Compose();
    void SetState(int state);
    LRESULT OnPaint(UINT, WPARAM, LPARAM, bool&);
    LRESULT OnMouseMove(UINT, WPARAM, LPARAM, bool&);
    LRESULT OnMouseHover(UINT, WPARAM, LPARAM, bool&);
    LRESULT OnMouseLeave(UINT, WPARAM, LPARAM, bool&);
    LRESULT OnButtonDown(UINT, WPARAM, LPARAM, bool&);
    LRESULT OnButtonUp(UINT, WPARAM, LPARAM, bool&);

    SkinSurface surfaces_[2];  // by state
    TRACKMOUSEEVENT tracking_ = {};
    WORD imageId_ = 0;
    int state_ = kNormal;
};

}  // namespace skin
