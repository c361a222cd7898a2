/*
 * Builds a skinned modal message window from control tables and turns a button click into the
 * dialog's result. ShowMessage puts the dialog on the stack and runs it; WM_INITDIALOG then sizes
 * the window, composes the background and creates the label and buttons. A click is read from
 * WM_LBUTTONUP with the button id in lParam, and that handler ends the dialog.
 */
#include "pages/common_dlg.h"

#include "pages/page_fades.h"
#include "skin/dialog_look.h"
#include "skin/image_ids.h"
#include "winfx/center_window.h"

namespace pages {

namespace {

constexpr WORD kTemplate = 132;
constexpr COLORREF kMessageColour = RGB(13, 150, 13);

const ControlSpec kLabel = {L"", ControlClass::SystemStatic, kMessageLabelId, {30, 25, 270, 90}, 0, L"",
                            WS_CHILD | WS_VISIBLE | SS_CENTER};

const ControlSpec kTwoButtons[] = {
    {L"continue", ControlClass::PngButton, 1, {70, 100, 142, 126}, skin::kMessageYesButton, nullptr,
     kClickableStyle},
    {L"quit", ControlClass::PngButton, 2, {160, 100, 232, 126}, skin::kMessageNoButton, nullptr, kClickableStyle},
};
const ControlSpec kOneButton[] = {
    {L"continue", ControlClass::PngButton, 1, {114, 100, 186, 126}, skin::kMessageOkButton, nullptr, kClickableStyle},
};

}  // namespace

CCommonDlg::CCommonDlg(const wchar_t* text, int style) : Dialog(kTemplate), text_(text), style_(style) {}

bool CCommonDlg::ProcessWindowMessage(HWND, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    static const winfx::MessageHandler<CCommonDlg> kMessages[] = {
        {WM_INITDIALOG, &CCommonDlg::OnInitDialog},
        {WM_ERASEBKGND, &CCommonDlg::OnEraseBackground},
        {WM_LBUTTONDOWN, &CCommonDlg::OnButtonDown},
        {WM_LBUTTONUP, &CCommonDlg::OnButtonUp},
        {WM_CTLCOLORSTATIC, &CCommonDlg::OnColourStatic},
    };
    return winfx::RouteMessage(*this, kMessages, message, wParam, lParam, result);
}

LRESULT CCommonDlg::OnInitDialog(UINT, WPARAM, LPARAM, bool&)
{
    HWND window = Handle();
    const skin::DialogLookSpec& look = skin::LookOf(skin::DialogLook::Message);
    // Sized before it is centred, since a later resize would keep the top-left corner and shift
    // the middle.
    MoveWindow(window, 0, 0, look.size.cx, look.size.cy, FALSE);
    winfx::CenterWindow(window);
    skin::CutCorners(window, look.corners);
    background_.Compose(window, skin::DialogLook::Message);

    ControlSpec label = kLabel;
    label.label = text_.c_str();
    HWND labelWindow = controls_.Create(window, label);
    // Only the exact value MB_YESNO gives two buttons; combined with an icon flag it would get
    // one.
    if (style_ == MB_YESNO)
        controls_.CreateAll(window, kTwoButtons);
    else
        controls_.CreateAll(window, kOneButton);
    // WM_SETFONT hands over the handle, not a copy, so the font is a member and must outlive the
    // label's use of it.
    labelFont_ = std::make_unique<skin::SkinFont>(14);
    SendMessageW(labelWindow, WM_SETFONT, reinterpret_cast<WPARAM>(labelFont_->Get()), TRUE);

    SetPropW(window, kMessageDialogMarker, window);
    return TRUE;
}

LRESULT CCommonDlg::OnEraseBackground(UINT, WPARAM wParam, LPARAM, bool&)
{
    return background_.Paint(reinterpret_cast<HDC>(wParam));
}

LRESULT CCommonDlg::OnButtonDown(UINT, WPARAM, LPARAM lParam, bool& handled)
{
    return DragByBackground(Handle(), lParam, handled);
}

LRESULT CCommonDlg::OnButtonUp(UINT, WPARAM wParam, LPARAM lParam, bool&)
{
    if (wParam != 0)
        return 0;
    // Ids from the button tables: 1 ends with IDYES, 2 with IDNO. The single button also has id 1,
    // so an MB_OK message returns IDYES, not IDOK.
    if (lParam == 1)
        EndDialog(IDYES);
    else if (lParam == 2)
        EndDialog(IDNO);
    return 0;
}

LRESULT CCommonDlg::OnColourStatic(UINT, WPARAM wParam, LPARAM lParam, bool&)
{
    HDC dc = reinterpret_cast<HDC>(wParam);
    SetBkMode(dc, TRANSPARENT);
    if (GetDlgCtrlID(reinterpret_cast<HWND>(lParam)) == static_cast<int>(kMessageLabelId))
        SetTextColor(dc, kMessageColour);
    // The hollow brush leaves the composed background visible behind the text; a solid one would
    // paint a box over it.
    return reinterpret_cast<LRESULT>(GetStockObject(NULL_BRUSH));
}

INT_PTR ShowMessage(const wchar_t* text, int style)
{
    CCommonDlg dialog(text, style);
    return dialog.DoModal(GetActiveWindow());
}

}  // namespace pages
