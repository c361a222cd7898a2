#include "pages/control_table.h"

#include <cwchar>

#include "skin/alpha_image.h"
#include "skin/check_button.h"
#include "skin/normal_image.h"
#include "skin/percent_static.h"
#include "skin/png_button.h"
#include "skin/text_button.h"
#include "winfx/app_module.h"

namespace pages {

namespace {

HWND CreateSystemControl(HWND page, const ControlSpec& row, const wchar_t* className)
{
    // Rows store edges while the call wants a size: {30, 25, 270, 90} becomes 240 by 65. For a
    // child window the menu argument carries the control id.
    return CreateWindowExW(0, className, row.label, row.style, row.rect.left, row.rect.top,
                           row.rect.right - row.rect.left, row.rect.bottom - row.rect.top, page,
                           reinterpret_cast<HMENU>(static_cast<UINT_PTR>(row.id)), winfx::Module().Instance(), nullptr);
}

}  // namespace

HWND ControlSet::Create(HWND page, const ControlSpec& row)
{
    const RECT& r = row.rect;
    std::unique_ptr<skin::SkinControl> control;
    HWND window = nullptr;
    switch (row.cls) {
    case ControlClass::AlphaImage: {
        auto c = std::make_unique<skin::CAlphaImage>();
        window = c->Create(page, r, row.windowName, row.style, 0, row.id, row.imageId);
        control = std::move(c);
        break;
    }
    case ControlClass::PngButton: {
        auto c = std::make_unique<skin::CPngButton>();
        window = c->Create(page, r, row.windowName, row.style, 0, row.id, row.imageId);
        control = std::move(c);
        break;
    }
    case ControlClass::CheckButton: {
        auto c = std::make_unique<skin::CCheckButton>();
        window = c->Create(page, r, row.windowName, row.style, 0, row.id, row.label);
        control = std::move(c);
        break;
    }
    case ControlClass::TextButton: {
        auto c = std::make_unique<skin::CTextButton>();
        window = c->Create(page, r, row.windowName, row.style, 0, row.id, row.label);
        control = std::move(c);
        break;
    }
    case ControlClass::NormalImage: {
        auto c = std::make_unique<skin::CNormalImage>();
        window = c->Create(page, r, row.windowName, row.style, 0, row.id);
        if (window)
            c->Compose(row.imageId, r.right - r.left, r.bottom - r.top);
        control = std::move(c);
        break;
    }
    case ControlClass::PercentStatic: {
        auto c = std::make_unique<skin::CPercentStatic>();
        window = c->Create(page, r, row.windowName, row.style, 0);
        control = std::move(c);
        break;
    }
    case ControlClass::SystemEdit:
        return CreateSystemControl(page, row, L"EDIT");
    case ControlClass::SystemStatic:
        return CreateSystemControl(page, row, L"STATIC");
    }
    if (window)
        controls_.push_back({row.windowName, std::move(control)});
    return window;
}

skin::SkinControl* ControlSet::Find(const wchar_t* windowName) const
{
    for (const Entry& entry : controls_)
        if (std::wcscmp(entry.windowName, windowName) == 0)
            return entry.control.get();
    return nullptr;
}

}  // namespace pages
