#include "pages/quit_dlg.h"

#include "manifest/install_manifest.h"
#include "pages/page_fades.h"
#include "pages/start_report.h"
#include "product/product_names.h"
#include "skin/dialog_look.h"
#include "skin/image_ids.h"

namespace pages {

namespace {

constexpr WORD kTemplate = 100;

constexpr skin::BackgroundText kQuitQuestion = {
    L"\u60a8\u786e\u5b9a\u53d6\u6d88\u5b89\u88c5" ZK_PRODUCT_NAME_W L"\u5417\uff1f",  // 您确定取消安装<ProductName>吗？
    70, 40, 14, RGB(13, 150, 13)};

// OnButtonUp compares against the ids 1 and 2 as plain numbers, so a change here must be made
// there too.
const ControlSpec kControls[] = {
    {L"continue", ControlClass::PngButton, 1, {70, 80, 142, 106}, skin::kContinueButton, nullptr, kClickableStyle},
    {L"quit", ControlClass::PngButton, 2, {160, 80, 232, 106}, skin::kQuitButton, nullptr, kClickableStyle},
};

}  // namespace

std::span<const ControlSpec> QuitDialogControls()
{
    return kControls;
}

const skin::DialogLookSpec& QuitLook()
{
    // Built once, on the first call, from a copy of the message look. The text pointer stays valid
    // because kQuitQuestion lives as long as the process.
    static const skin::DialogLookSpec look = [] {
        skin::DialogLookSpec spec = skin::LookOf(skin::DialogLook::Message);
        spec.text = &kQuitQuestion;
        return spec;
    }();
    return look;
}

CQuitDlg::CQuitDlg() : Dialog(kTemplate) {}

bool CQuitDlg::ProcessWindowMessage(HWND, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    static const winfx::MessageHandler<CQuitDlg> kMessages[] = {
        {WM_INITDIALOG, &CQuitDlg::OnInitDialog},
        {WM_ERASEBKGND, &CQuitDlg::OnEraseBackground},
        {WM_LBUTTONDOWN, &CQuitDlg::OnButtonDown},
        {WM_LBUTTONUP, &CQuitDlg::OnButtonUp},
    };
    return winfx::RouteMessage(*this, kMessages, message, wParam, lParam, result);
}

LRESULT CQuitDlg::OnInitDialog(UINT, WPARAM, LPARAM, bool&)
{
    HWND window = Handle();
    skin::TakeDialogLook(window, QuitLook(), background_);
    controls_.CreateAll(window, QuitDialogControls());
    return TRUE;
}

LRESULT CQuitDlg::OnEraseBackground(UINT, WPARAM wParam, LPARAM, bool&)
{
    return background_.Paint(reinterpret_cast<HDC>(wParam));
}

LRESULT CQuitDlg::OnButtonDown(UINT, WPARAM, LPARAM lParam, bool& handled)
{
    return DragByBackground(Handle(), lParam, handled);
}

LRESULT CQuitDlg::OnButtonUp(UINT, WPARAM wParam, LPARAM lParam, bool&)
{
    if (wParam != 0)
        return 0;
    if (lParam == 1) {
        EndDialog(IDOK);
    } else if (lParam == 2) {
        // SendLaterReport may first wait, up to its bound, for the start report, so the dialog can
        // stay up for a moment after the click.
        SendLaterReport(g_manifest.CancelInstallReport);
        EndDialog(IDCANCEL);
    }
    return 0;
}

}  // namespace pages
