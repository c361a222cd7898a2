#pragma once
// An image with alpha laid over the page background: the piece of the page
// background (image 201 at the page's origin) behind the control, with the
// premultiplied overlay blended on it, copied opaque. Without SS_NOTIFY it
// lets presses through to the page.
#include <windows.h>

#include "product/product_names.h"
#include "skin/skin_control.h"
#include "winfx/image.h"

namespace skin {

class CAlphaImage : public SkinControl {
public:
    CAlphaImage() : SkinControl(ZK_CONTROL_CLASS_PREFIX_W L"AlphaImage") {}

    HWND Create(HWND parent, const RECT& rect, const wchar_t* windowName, DWORD style, DWORD exStyle, UINT id,
                WORD imageId);

    bool ProcessWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

private:
    void Compose();
    LRESULT OnPaint(UINT, WPARAM, LPARAM, bool&);

    winfx::Image overlay_;
    winfx::Image background_;
    SkinSurface surface_;
    WORD imageId_ = 0;
};

// The control's window rectangle in its parent's client coordinates.
RECT RectInParent(HWND control);

}  // namespace skin
