/*
 * Shows a modal message with one or two image buttons and returns the answer. ShowUninstallMessage
 * runs an UninstallMessage, whose Initialise builds the window's look, label and buttons on
 * WM_INITDIALOG. After that the dialog lives on messages: a WM_LBUTTONUP carrying a button's id in
 * lParam ends it, while the usual close and command messages are swallowed.
 */
#include "uninstall/message_dialog.h"

#include <memory>
#include <string>
#include <vector>

#include "skin/dialog_background.h"
#include "skin/dialog_look.h"
#include "skin/image_ids.h"
#include "skin/png_button.h"
#include "skin/skin_text.h"
#include "skin/window_drag.h"
#include "winfx/center_window.h"
#include "winfx/dialog.h"

namespace {

constexpr WORD kMessageTemplate = 132;
constexpr UINT kLabelId = 1001;
constexpr UINT kContinueId = 1;
constexpr UINT kQuitId = 2;
constexpr DWORD kButtonStyle = WS_CHILD | WS_VISIBLE | SS_NOTIFY;
constexpr COLORREF kTextColour = RGB(13, 150, 13);
constexpr wchar_t kMessageMarker[] = L"{9EFEECC8-5439-45FA-8698-C0943B25E6E0}";

class UninstallMessage : public winfx::Dialog {
public:
    UninstallMessage(const wchar_t* text, bool twoButtons)
        : Dialog(kMessageTemplate), text_(text), twoButtons_(twoButtons), font_(14)
    {
    }

    bool ProcessWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override
    {
        switch (message) {
        case WM_INITDIALOG:
            Initialise(window);
            result = TRUE;
            return true;
        case WM_ERASEBKGND:
            result = background_.Paint(reinterpret_cast<HDC>(wParam));
            return true;
        case WM_CTLCOLORSTATIC:
            // Transparent text and a hollow brush let the composed background show through the
            // label instead of a filled box.
            SetBkMode(reinterpret_cast<HDC>(wParam), TRANSPARENT);
            SetTextColor(reinterpret_cast<HDC>(wParam), kTextColour);
            result = reinterpret_cast<LRESULT>(GetStockObject(NULL_BRUSH));
            return true;
        case WM_LBUTTONDOWN:
            skin::StartWindowDrag(window, lParam);
            return false;
        case WM_LBUTTONUP:
            // The quit id counts only when that button exists, so a one-button message can end
            // only with IDYES.
            if (wParam == 0 && (lParam == kContinueId || (twoButtons_ && lParam == kQuitId)))
                EndDialog(lParam == kContinueId ? IDYES : IDNO);
            result = 0;
            return true;
        // Enter and Esc send IDOK (1) and IDCANCEL (2), the same numbers as the two button ids,
        // but as WM_COMMAND they stop here.
        case WM_COMMAND:  // Esc and Enter: only the buttons end it
        case WM_CLOSE:
            result = 0;
            return true;
        case WM_DESTROY:
            // Windows expects a window's properties to be removed before it is gone; this undoes
            // the SetPropW in Initialise.
            RemovePropW(window, kMessageMarker);
            return false;
        default:
            return false;
        }
    }

private:
    void Initialise(HWND window)
    {
        const skin::DialogLookSpec& look = skin::LookOf(skin::DialogLook::Message);
        // The final size is set first, because centring depends on it.
        MoveWindow(window, 0, 0, look.size.cx, look.size.cy, FALSE);
        winfx::CenterWindow(window);
        skin::CutCorners(window, look.corners);
        background_.Compose(window, skin::DialogLook::Message);
        HWND label = CreateWindowExW(0, L"STATIC", text_.c_str(), WS_CHILD | WS_VISIBLE | SS_CENTER, 30, 25, 240, 65,
                                     window, reinterpret_cast<HMENU>(static_cast<UINT_PTR>(kLabelId)), nullptr, nullptr);
        // The label does not take over the font, so font_ must live as long as the label does;
        // being a member sees to that.
        SendMessageW(label, WM_SETFONT, reinterpret_cast<WPARAM>(font_.Get()), TRUE);
        if (twoButtons_) {
            // These are edges, not sizes: 70 to 142 makes a button 72 wide and 26 high. The single
            // button below, 114 to 186, is centred on 150, half the dialog's width.
            AddButton(window, {70, 100, 142, 126}, L"continue", kContinueId, skin::kMessageYesButton);
            AddButton(window, {160, 100, 232, 126}, L"quit", kQuitId, skin::kMessageNoButton);
        } else {
            AddButton(window, {114, 100, 186, 126}, L"continue", kContinueId, skin::kMessageOkButton);
        }
        // The value is the window's own handle, which is never null, so GetPropW can tell a marked
        // window from an unmarked one.
        SetPropW(window, kMessageMarker, window);
    }

    void AddButton(HWND window, const RECT& rect, const wchar_t* name, UINT id, WORD imageId)
    {
        // Held by pointer, so a button object keeps its address when the vector grows for the next
        // one.
        buttons_.push_back(std::make_unique<skin::CPngButton>());
        buttons_.back()->Create(window, rect, name, kButtonStyle, 0, id, imageId);
    }

    std::wstring text_;
    bool twoButtons_;
    skin::SkinFont font_;
    skin::DialogBackground background_;
    std::vector<std::unique_ptr<skin::CPngButton>> buttons_;
};

}  // namespace

INT_PTR ShowUninstallMessage(const wchar_t* text, bool twoButtons)
{
    UninstallMessage dialog(text, twoButtons);
    // GetActiveWindow sees only the calling thread's windows and gives null when none of them is
    // active.
    return dialog.DoModal(GetActiveWindow());
}
