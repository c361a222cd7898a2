#pragma once
// An opaque image shown with the white colour key (the progress bar's right
// end). The creator makes the window, then names the image and its size.
#include <windows.h>

#include "product/product_names.h"
#include "skin/skin_control.h"

namespace skin {

class CNormalImage : public SkinControl {
public:
    CNormalImage() : SkinControl(ZK_CONTROL_CLASS_PREFIX_W L"NormalImage") {}

    HWND Create(HWND parent, const RECT& rect, const wchar_t* windowName, DWORD style, DWORD exStyle, UINT id);
    // Composes the image, width x height from its top-left corner.
    void Compose(WORD imageId, int width, int height);

    bool ProcessWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

private:
    LRESULT OnPaint(UINT, WPARAM, LPARAM, bool&);

    SkinSurface surface_;
    WORD imageId_ = 0;
};

}  // namespace skin
