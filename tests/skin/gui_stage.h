#pragma once
// What the GUI tests build on: a dialog painted in one colour that records the
// presses and releases it receives, real pointer input, and waiting while
// messages are dispatched.
#include <windows.h>

#include <vector>

#include "support/pointer.h"
#include "winfx/dialog.h"

namespace skin_gui {

struct Button {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

// A modeless dialog (template 129) of the given screen rectangle and colour.
class Stage : public winfx::Dialog {
public:
    Stage(const RECT& screenRect, COLORREF colour);
    ~Stage() override;

    HWND Window() const { return Handle(); }
    COLORREF Colour() const { return colour_; }
    // Screen position of a client point.
    POINT ToScreen(int x, int y) const;
    // Releases with wParam 0: the click notifications of skinned controls.
    std::vector<LPARAM> Clicks() const;

    std::vector<Button> buttons;  // presses and releases received, in order

    bool ProcessWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

private:
    LRESULT OnEraseBackground(UINT, WPARAM, LPARAM, bool&);
    LRESULT OnButton(UINT, WPARAM, LPARAM, bool&);

    COLORREF colour_;
};

// Dispatches messages for a while (lets windows paint and the screen settle).
void Settle(DWORD milliseconds = 150);

// Real pointer input at screen positions.
using testing_support::ClickAt;
using testing_support::MovePointer;
using testing_support::PressLeft;
using testing_support::ReleaseLeft;
using testing_support::SendMouse;

// The screen colour at a client point of a window.
COLORREF ScreenAt(HWND window, int x, int y);

}  // namespace skin_gui
