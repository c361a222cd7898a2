#pragma once
// The message box of the installer and of the uninstaller: 300 x 150, cut
// corners, the dialog background, the message centred in green, and one
// "continue" button (IDYES), or with MB_YESNO "continue" (IDYES) and "quit"
// (IDNO). No system close path: Esc, Enter, Alt+F4 and WM_CLOSE leave it
// open. While open it carries a marker that outside programs look for.
#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "product/product_names.h"
#include "skin/dialog_background.h"
#include "skin/png_button.h"
#include "skin/skin_text.h"
#include "winfx/dialog.h"

namespace skin {

constexpr wchar_t kMessageDialogMarker[] = ZK_MESSAGE_DIALOG_MARKER_W;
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
    LRESULT OnCloseRequest(UINT, WPARAM, LPARAM, bool&);
    LRESULT OnDestroy(UINT, WPARAM, LPARAM, bool&);
    void AddButton(const RECT& rect, const wchar_t* name, UINT id, WORD imageId);

    std::wstring text_;
    bool twoButtons_;
    DialogBackground background_;
    std::unique_ptr<SkinFont> labelFont_;
    std::vector<std::unique_ptr<CPngButton>> buttons_;
};

// Shows the message over the thread's active window and waits for the
// answer: IDYES or IDNO, -1 when the dialog could not be made.
INT_PTR ShowMessage(const wchar_t* text, int style = MB_OK);

}  // namespace skin
