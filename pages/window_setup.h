#pragma once
// What every page and dialog does to its window while it initialises.
#include <windows.h>

namespace pages {

// Moves to (0, 0) at the given size; centring follows.
void ResizeAtOrigin(HWND window, int width, int height);
// The window's name for the taskbar and the task switcher (never drawn).
void SetCaptionFromCp936(HWND window, const char* caption);
// The large and the small icon from the program's icon group.
void SetProgramIcons(HWND window);

}  // namespace pages
