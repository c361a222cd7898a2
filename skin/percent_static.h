#pragma once
// The percentage number of the progress page, drawn over the piece of the
// page background behind it; the "%" sign belongs to the page background.
#include <windows.h>

#include <optional>

#include "base/gdi.h"
#include "product/product_names.h"
#include "skin/skin_control.h"
#include "skin/skin_text.h"
#include "winfx/image.h"

namespace skin {

// Where the number starts: right-aligns up to three digits of the 30-pixel
// font (40 for one digit, 20 for two, 0 for three and more). The divisions
// truncate toward zero, so small negative numbers count as one digit.
int PercentTextX(int value);

class CPercentStatic : public SkinControl {
public:
    CPercentStatic() : SkinControl(ZK_CONTROL_CLASS_PREFIX_W L"PercentStatic") {}

    // Composes when its window is created.
    HWND Create(HWND parent, const RECT& rect, const wchar_t* windowName, DWORD style, DWORD exStyle);
    // Shows the value in decimal, at once.
    void SetPercent(int value);

    bool ProcessWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

private:
    LRESULT OnCreate(UINT, WPARAM, LPARAM, bool&);
    LRESULT OnPaint(UINT, WPARAM, LPARAM, bool&);

    static constexpr int kNumberFontHeight = 30;

    RECT position_ = {};
    SkinSurface surface_;
    winfx::Image background_;
    SkinFont font_{kNumberFontHeight};
    std::optional<ScopedSelection> fontSelected_;  // after the surface and font: undone before they go
    wchar_t text_[8] = {};  // up to 7 characters
};

}  // namespace skin
