/*
 * Starts a window move by posting, so the caller returns first.
 */
#include "skin/window_drag.h"

namespace skin {

void StartWindowDrag(HWND window, LPARAM pressPosition)
{
    PostMessageW(window, WM_NCLBUTTONDOWN, HTCAPTION, pressPosition);
}

}  // namespace skin
