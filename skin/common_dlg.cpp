/*
 * Runs a modal message dialog that only its skinned buttons can answer. ShowMessage builds the
 * object on the stack and blocks in DoModal, while OnInitDialog adds the look, the label, the
 * buttons and the marker. A button's release arrives in OnButtonUp, which ends the dialog with the
 * answer. The background, font and buttons are members because the window uses them for as long as
 * it is open.
 */
#include "skin/common_dlg.h"

#include "skin/dialog_look.h"
#include "skin/image_ids.h"
#include "skin/window_drag.h"
#include "winfx/app_module.h"

namespace skin {

namespace {

constexpr WORD kTemplate = 132;
constexpr COLORREF kMessageColour = RGB(13, 150, 13);
constexpr RECT kLabelRect = {30, 25, 270, 90};
constexpr DWORD kLabelStyle = WS_CHILD | WS_VISIBLE | SS_CENTER;
constexpr DWORD kButtonStyle = WS_CHILD | WS_VISIBLE | SS_NOTIFY;
// These ids equal IDOK and IDCANCEL, the commands of Enter and Esc, but can't be confused with
// them: OnButtonUp takes ids from WM_LBUTTONUP, and WM_COMMAND is swallowed.
constexpr UINT kContinueId = 1;
constexpr UINT kQuitId = 2;

}  // namespace

// Any style other than MB_YESNO gives the single button, and a null text gives an empty message.
CCommonDlg::CCommonDlg(const wchar_t* text, int style)
    : Dialog(kTemplate), text_(text ? text : L""), twoButtons_(style == MB_YESNO)
{
}

bool CCommonDlg::ProcessWindowMessage(HWND, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    static const winfx::MessageHandler<CCommonDlg> kMessages[] = {
        {WM_INITDIALOG, &CCommonDlg::OnInitDialog},
        {WM_ERASEBKGND, &CCommonDlg::OnEraseBackground},
        {WM_LBUTTONDOWN, &CCommonDlg::OnButtonDown},
        {WM_LBUTTONUP, &CCommonDlg::OnButtonUp},
        {WM_CTLCOLORSTATIC, &CCommonDlg::OnColourStatic},
        {WM_COMMAND, &CCommonDlg::OnCloseRequest},
        {WM_CLOSE, &CCommonDlg::OnCloseRequest},
        {WM_DESTROY, &CCommonDlg::OnDestroy},
    };
    return winfx::RouteMessage(*this, kMessages, message, wParam, lParam, result);
}

LRESULT CCommonDlg::OnInitDialog(UINT, WPARAM, LPARAM, bool&)
{
    HWND window = Handle();
    TakeDialogLook(window, DialogLook::Message, background_);

    // CreateWindowExW wants a size, not a right and bottom edge: the label is 270 - 30 = 240 wide
    // and 90 - 25 = 65 high.
    HWND label = CreateWindowExW(0, L"STATIC", text_.c_str(), kLabelStyle, kLabelRect.left, kLabelRect.top,
                                 kLabelRect.right - kLabelRect.left, kLabelRect.bottom - kLabelRect.top, window,
                                 reinterpret_cast<HMENU>(static_cast<UINT_PTR>(kMessageLabelId)),
                                 winfx::Module().Instance(), nullptr);
    if (twoButtons_) {
        AddButton({70, 100, 142, 126}, L"continue", kContinueId, kMessageYesButton);
        AddButton({160, 100, 232, 126}, L"quit", kQuitId, kMessageNoButton);
    } else {
        // Centred in the 300 pixel width: the button is 72 wide, and (300 - 72) / 2 = 114.
        AddButton({114, 100, 186, 126}, L"continue", kContinueId, kMessageOkButton);
    }
    // WM_SETFONT hands over only the handle, so the font has to outlive the label; hence a member
    // and not a local.
    labelFont_ = std::make_unique<SkinFont>(14);
    SendMessageW(label, WM_SETFONT, reinterpret_cast<WPARAM>(labelFont_->Get()), TRUE);

    // Set last, so a program that sees the marker finds the label and buttons in place.
    SetPropW(window, kMessageDialogMarker, window);
    return TRUE;
}

void CCommonDlg::AddButton(const RECT& rect, const wchar_t* name, UINT id, WORD imageId)
{
    // Held by pointer so that a button keeps its address when the vector grows.
    buttons_.push_back(std::make_unique<CPngButton>());
    buttons_.back()->Create(Handle(), rect, name, kButtonStyle, 0, id, imageId);
}

LRESULT CCommonDlg::OnEraseBackground(UINT, WPARAM wParam, LPARAM, bool&)
{
    return background_.Paint(reinterpret_cast<HDC>(wParam));
}

LRESULT CCommonDlg::OnButtonDown(UINT, WPARAM, LPARAM lParam, bool& handled)
{
    StartWindowDrag(Handle(), lParam);
    handled = false;
    return 0;
}

// A skinned button tells its dialog its id on release; only the buttons shown end it.
LRESULT CCommonDlg::OnButtonUp(UINT, WPARAM wParam, LPARAM lParam, bool&)
{
    // The dialog's own mouse releases come here too. With Ctrl or Shift held, wParam is not zero
    // and they are dropped; otherwise lParam packs the position, so x 150, y 60 gives 60 * 65536 +
    // 150 = 3932310, which matches neither id.
    if (wParam != 0)
        return 0;
    if (lParam == kContinueId)
        EndDialog(IDYES);
    else if (lParam == kQuitId && twoButtons_)
        EndDialog(IDNO);
    return 0;
}

LRESULT CCommonDlg::OnColourStatic(UINT, WPARAM wParam, LPARAM lParam, bool&)
{
    HDC dc = reinterpret_cast<HDC>(wParam);
    // The transparent mode and the hollow brush together let the composed background show behind
    // the text.
    SetBkMode(dc, TRANSPARENT);
    if (GetDlgCtrlID(reinterpret_cast<HWND>(lParam)) == static_cast<int>(kMessageLabelId))
        SetTextColor(dc, kMessageColour);
    return reinterpret_cast<LRESULT>(GetStockObject(NULL_BRUSH));
}

// Esc and Enter arrive as commands, Alt+F4 as WM_CLOSE: only the buttons end it.
LRESULT CCommonDlg::OnCloseRequest(UINT, WPARAM, LPARAM, bool&)
{
    return 0;
}

LRESULT CCommonDlg::OnDestroy(UINT, WPARAM, LPARAM, bool& handled)
{
    // Properties a program adds have to be removed before the window is gone, and WM_DESTROY is
    // the last good moment.
    RemovePropW(Handle(), kMessageDialogMarker);
    handled = false;
    return 0;
}

INT_PTR ShowMessage(const wchar_t* text, int style)
{
    CCommonDlg dialog(text, style);
    return dialog.DoModal(GetActiveWindow());
}

}  // namespace skin
