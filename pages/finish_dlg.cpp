#include "pages/finish_dlg.h"

#include "base/run_outcome.h"
#include "install/install_worker.h"
#include "manifest/install_manifest.h"
#include "pages/page_messages.h"
#include "pages/window_setup.h"
#include "pages/wizard_exit.h"
#include "product/product_names.h"
#include "skin/dialog_look.h"
#include "skin/fade.h"

namespace pages {

namespace {

constexpr WORD kTemplate = 224;
constexpr UINT kFadeInMs = 20;
constexpr UINT kFadeOutMs = 66;
constexpr DWORD kShownMs = 500;

}  // namespace

CFinishDlg::CFinishDlg() : Dialog(kTemplate) {}

bool CFinishDlg::ProcessWindowMessage(HWND, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    static const winfx::MessageHandler<CFinishDlg> kMessages[] = {
        {WM_INITDIALOG, &CFinishDlg::OnInitDialog},
        {WM_ERASEBKGND, &CFinishDlg::OnEraseBackground},
        {WM_SHOWWINDOW, &CFinishDlg::OnShowWindow},
        {WM_TIMER, &CFinishDlg::OnTimer},
    };
    return winfx::RouteMessage(*this, kMessages, message, wParam, lParam, result);
}

LRESULT CFinishDlg::OnInitDialog(UINT, WPARAM, LPARAM, bool&)
{
    HWND window = Handle();
    // The fades change the window's opacity, which Windows supports for layered windows, so this
    // comes before WM_SHOWWINDOW starts the first fade.
    skin::MakeLayered(window);
    skin::TakeDialogLook(window, skin::DialogLook::FinishNotice, background_);
    SetProgramIcons(window);
    return TRUE;
}

LRESULT CFinishDlg::OnEraseBackground(UINT, WPARAM wParam, LPARAM, bool&)
{
    return background_.Paint(reinterpret_cast<HDC>(wParam));
}

LRESULT CFinishDlg::OnShowWindow(UINT, WPARAM, LPARAM, bool&)
{
    skin::StartFade(Handle(), TIMER_FADE_IN, kFadeInMs, pageFade_);
    return 1;
}

LRESULT CFinishDlg::OnTimer(UINT, WPARAM wParam, LPARAM, bool&)
{
    HWND window = Handle();
    if (wParam == TIMER_FADE_IN) {
        if (skin::FadeTick(window, TIMER_FADE_IN, skin::kNoticeFadeIn, pageFade_))
            skin::StartFade(window, TIMER_FADE_OUT_HIDE, kFadeOutMs, pageFade_);
    } else if (wParam == TIMER_FADE_OUT_HIDE) {
        if (pageFade_ == 0)
            Sleep(kShownMs);  // the notice stays at its fullest for a moment; the thread waits with it
        if (skin::FadeTick(window, TIMER_FADE_OUT_HIDE, skin::kNoticeFadeOut, pageFade_)) {
            ShowWindow(window, SW_HIDE);
            if (g_manifest.LaunchAfterInstall)
                LaunchClientWrittenByThisRun(g_manifest);
            TraceOutcome(ZK_INSTALL_TRACE_WORD_W, L"ok");  // shown only when nothing is unfinished
            EndWizardProcess();
        }
    }
    return 0;
}

}  // namespace pages
