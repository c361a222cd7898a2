#pragma once
// A check box: glyph and label, one look per state. Starts checked; every
// release of the left button over it toggles it and notifies the parent,
// which reads the state when it needs it.
#include <windows.h>

#include "product/product_names.h"
#include "skin/skin_control.h"

namespace skin {

class CCheckButton : public SkinControl {
public:
    enum State { kUnchecked = 0, kChecked = 1 };

    CCheckButton() : SkinControl(ZK_CONTROL_CLASS_PREFIX_W L"CheckButton") {}

    HWND Create(HWND parent, const RECT& rect, const wchar_t* windowName, DWORD style, DWORD exStyle, UINT id,
                const wchar_t* label);

    int GetState() const { return state_; }

    bool ProcessWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

private:
    void Compose(const wchar_t* label);
    LRESULT OnPaint(UINT, WPARAM, LPARAM, bool&);
    LRESULT OnMouseMove(UINT, WPARAM, LPARAM, bool&);
    LRESULT OnButtonUp(UINT, WPARAM, LPARAM, bool&);

    SkinSurface surfaces_[2];  // by state
    int state_ = kChecked;
};

}  // namespace skin
