#pragma once
// The owner of a window that must not outlive the object it belongs to:
// destroyed with its owner unless released first (as the window's last
// message does, when the system destroys it anyway).
#include <windows.h>

#include "base/unique_owner.h"

inline void DestroyOwnedWindow(HWND window)
{
    DestroyWindow(window);
}

using WindowOwner = UniqueOwner<HWND, PointerTraits<HWND, DestroyOwnedWindow>>;
