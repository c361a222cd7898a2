#pragma once
// Dragging a borderless window by its background: a press on it is handed to
// the system as a press on a caption, which starts the window-move loop.
#include <windows.h>

namespace skin {

// Posts WM_NCLBUTTONDOWN with HTCAPTION and the press's lParam to the window.
// The caller lets the press itself go on to default processing.
void StartWindowDrag(HWND window, LPARAM pressPosition);

}  // namespace skin
