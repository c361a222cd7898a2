#include "pages/window_setup.h"

#include "base/cp936.h"
#include "skin/program_icon.h"
#include "winfx/app_module.h"

namespace pages {

void ResizeAtOrigin(HWND window, int width, int height)
{
    MoveWindow(window, 0, 0, width, height, FALSE);
}

void SetCaptionFromCp936(HWND window, const char* caption)
{
    // A null caption gives an empty title.
    SetWindowTextW(window, Cp936ToWide(caption ? caption : "").c_str());
}

void SetProgramIcons(HWND window)
{
    HINSTANCE module = winfx::Module().Instance();
    auto load = [module](int sizeX, int sizeY) {
        return reinterpret_cast<LPARAM>(skin::LoadProgramIcon(module, GetSystemMetrics(sizeX), GetSystemMetrics(sizeY)));
    };
    SendMessageW(window, WM_SETICON, ICON_BIG, load(SM_CXICON, SM_CYICON));
    SendMessageW(window, WM_SETICON, ICON_SMALL, load(SM_CXSMICON, SM_CYSMICON));
}

}  // namespace pages
