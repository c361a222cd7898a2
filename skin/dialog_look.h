#pragma once
// The looks of the small dialogs: size, background image, the text composed
// into the background, and the polygon that cuts their corners. A dialog with
// words of its own in the background takes a look and adds its text
// (pages/quit_dlg.cpp).
#include <windows.h>

#include <array>

namespace skin {

enum class DialogLook {
    Message,           // 300 x 150, image 215
    FinishNotice,      // 306 x 93, image 225
};

using CornerPolygon = std::array<POINT, 8>;

struct BackgroundText {
    const wchar_t* text;
    int x;
    int y;
    int fontHeight;
    COLORREF colour;
};

struct DialogLookSpec {
    SIZE size;
    WORD imageId;
    const BackgroundText* text;  // null when the background carries none
    CornerPolygon corners;       // window coordinates, in order
};

const DialogLookSpec& LookOf(DialogLook look);

// Gives the window the region of the polygon (winding fill), without an
// immediate redraw. Presses inside a cut corner then miss the window.
void CutCorners(HWND window, const CornerPolygon& corners);

}  // namespace skin
