#pragma once
// The quit confirmation: "continue" (IDOK) keeps the install, "quit"
// (IDCANCEL) sends the cancel report first. No system close path.
#include <windows.h>

#include "pages/control_table.h"
#include "skin/dialog_background.h"
#include "winfx/dialog.h"

namespace pages {

// The message dialog's look with the question in its background.
const skin::DialogLookSpec& QuitLook();

// The quit question's buttons, in the order they are made.
std::span<const ControlSpec> QuitDialogControls();

class CQuitDlg : public winfx::Dialog {
public:
    CQuitDlg();

    bool ProcessWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

private:
    LRESULT OnInitDialog(UINT, WPARAM, LPARAM, bool&);
    LRESULT OnEraseBackground(UINT, WPARAM, LPARAM, bool&);
    LRESULT OnButtonDown(UINT, WPARAM, LPARAM, bool&);
    LRESULT OnButtonUp(UINT, WPARAM, LPARAM, bool&);

    skin::DialogBackground background_;
    ControlSet controls_;
};

}  // namespace pages
