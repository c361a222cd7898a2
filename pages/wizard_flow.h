#pragma once
// The GUI run after its single-instance check and start report: the main
// page, modeless on this thread, with the thread's message loop.
#include <windows.h>

#include <vector>

#include "product/product_names.h"

namespace pages {

// The installer's main window carries this marker for other programs.
constexpr wchar_t kMainWindowMarker[] = ZK_MAIN_WINDOW_MARKER_W;

// 0 when the main page could not be created, otherwise the loop's exit code
// (every wizard ending ends the process before the loop returns).
int RunWizard(int showCommand);

// The skin images of the main page, to decode ahead of it.
std::vector<WORD> MainPageImages();

}  // namespace pages
