#pragma once
// A clickable line of text (the link to the user agreement): the label is
// the page's, drawn once when the control is made.
#include <windows.h>

#include "product/product_names.h"
#include "skin/skin_control.h"

namespace skin {

class CTextButton : public SkinControl {
public:
    CTextButton() : SkinControl(ZK_CONTROL_CLASS_PREFIX_W L"TextButton") {}

    HWND Create(HWND parent, const RECT& rect, const wchar_t* windowName, DWORD style, DWORD exStyle, UINT id,
                const wchar_t* label);

    bool ProcessWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

private:
    void Compose(const wchar_t* label);
    LRESULT OnPaint(UINT, WPARAM, LPARAM, bool&);
    LRESULT OnMouseMove(UINT, WPARAM, LPARAM, bool&);
    LRESULT OnButtonDown(UINT, WPARAM, LPARAM, bool&);
    LRESULT OnButtonUp(UINT, WPARAM, LPARAM, bool&);
    LRESULT Ignore(UINT, WPARAM, LPARAM, bool&);

    // Filled by Compose during Create; the paint and button handlers read it, so it has to live as
    // long as the window.
    SkinSurface surface_;
};

}  // namespace skin
