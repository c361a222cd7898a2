#pragma once
// The installer's message box: a message and one "continue" button, or with
// MB_YESNO "continue" (IDYES) and "quit" (IDNO). No system close path: Esc,
// Alt+F4 and WM_CLOSE leave it open. While open it carries a marker that
// outside programs look for.
#include <windows.h>

#include <memory>
#include <string>

#include "pages/control_table.h"
#include "skin/dialog_background.h"
#include "skin/skin_text.h"
#include "winfx/dialog.h"

namespace pages {

constexpr wchar_t kMessageDialogMarker[] = L"{9EFEECC8-5439-45FA-8698-C0943B25E6E0}";
constexpr UINT kMessageLabelId = 1001;

class CCommonDlg : public winfx::Dialog {
public:
    CCommonDlg(const wchar_t* text, int style);

    bool ProcessWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

private:
    LRESULT OnInitDialog(UINT, WPARAM, LPARAM, bool&);
    LRESULT OnEraseBackground(UINT, WPARAM, LPARAM, bool&);
    LRESULT OnButtonDown(UINT, WPARAM, LPARAM, bool&);
    LRESULT OnButtonUp(UINT, WPARAM, LPARAM, bool&);
    LRESULT OnColourStatic(UINT, WPARAM, LPARAM, bool&);

    std::wstring text_;
    int style_;
    skin::DialogBackground background_;
    ControlSet controls_;
    std::unique_ptr<skin::SkinFont> labelFont_;
};

// Shows the message over the thread's active window and waits for the answer.
INT_PTR ShowMessage(const wchar_t* text, int style = MB_OK);

}  // namespace pages
