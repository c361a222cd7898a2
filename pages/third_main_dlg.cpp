#include "pages/third_main_dlg.h"

#include "base/gdi.h"
#include "base/run_outcome.h"
#include "install/install_worker.h"
#include "pages/finish_dlg.h"
#include "pages/page_fades.h"
#include "pages/page_messages.h"
#include "pages/page_texts.h"
#include "pages/progress_listeners.h"
#include "pages/window_setup.h"
#include "pages/wizard_exit.h"
#include "product/product_names.h"
#include "skin/common_dlg.h"
#include "skin/fade.h"
#include "skin/image_ids.h"
#include "skin/percent_static.h"
#include "skin/skin_image.h"
#include "winfx/center_window.h"

namespace pages {

namespace {

constexpr WORD kTemplate = 131;
constexpr UINT kProgressTickMs = 30;
constexpr int kBarTop = 341;
constexpr int kBarHeight = 13;

// The names "progress" and "percentStatic" are the keys by which ProgressStep and ShowPercent find
// their controls, so they must change together. "progress" has no WS_VISIBLE and stays hidden
// until the bar is full; its rectangle continues the bar, 341 to 354 being kBarTop plus
// kBarHeight.
const ControlSpec kControls[] = {
    {L"LOGO", ControlClass::AlphaImage, 1000, {13, 13, 233, 48}, skin::kLogo, nullptr, kImageStyle},
    {L"LOGO", ControlClass::AlphaImage, 1000, {30, 100, 500, 270}, skin::kIllustration, nullptr, kImageStyle},
    {L"progress", ControlClass::NormalImage, 1000, {519, 341, 524, 354}, skin::kBarRightEnd, nullptr, WS_CHILD},
    {L"percentStatic", ControlClass::PercentStatic, 0, {25, 270, 82, 310}, 0, nullptr, kImageStyle},
};

// The image lives only for this call: its pixels are copied, so later painting needs the surface
// alone. The surface has to be created first, because BitBlt draws into its device context.
void ComposeFrom(skin::SkinSurface& surface, HDC compatibleWith, WORD imageId, int width)
{
    surface.Create(compatibleWith, width, kBarHeight);
    winfx::Image image;
    skin::LoadSkinImage(&image, imageId, skin::kSkinImageType);
    image.BitBlt(surface.Dc(), 0, 0, width, kBarHeight, 0, 0);
}

}  // namespace

std::span<const ControlSpec> ProgressPageControls()
{
    return kControls;
}

ThirdMainDlg::ThirdMainDlg() : Dialog(kTemplate) {}

bool ThirdMainDlg::ProcessWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    static const winfx::MessageHandler<ThirdMainDlg> kMessages[] = {
        {WM_INITDIALOG, &ThirdMainDlg::OnInitDialog},
        {WM_SHOWWINDOW, &ThirdMainDlg::OnShowWindow},
        {WM_TIMER, &ThirdMainDlg::OnTimer},
        {WM_PAINT, &ThirdMainDlg::OnPaint},
        {WM_LBUTTONDOWN, &ThirdMainDlg::OnButtonDown},
    };
    // The page's own handlers come first; the background is asked only about messages they leave
    // unrouted.
    return winfx::RouteMessage(*this, kMessages, message, wParam, lParam, result) ||
           ProcessBackgroundMessage(window, message, wParam, lParam, result);
}

LRESULT ThirdMainDlg::OnInitDialog(UINT, WPARAM, LPARAM, bool&)
{
    HWND window = Handle();
    ResizeAtOrigin(window, 550, 400);
    skin::MakeLayered(window);
    winfx::CenterWindow(window, GetParent(window));
    SetProgramIcons(window);

    {
        WindowDc dc(window);
        const WORD heads[3] = {skin::kBarHead1, skin::kBarHead2, skin::kBarHead3};
        for (int i = 0; i < 3; ++i)
            ComposeFrom(heads_[i], dc.Get(), heads[i], kBarHeadWidth);
        ComposeFrom(fill_, dc.Get(), skin::kBarFill, 1);
    }

    controls_.CreateAll(window, ProgressPageControls());
    ShowPercent(0);
    BroadcastProgress(0);
    StartInstallWorker(1);
    pace_ = ProgressPace();
    return TRUE;
}

LRESULT ThirdMainDlg::OnShowWindow(UINT, WPARAM, LPARAM, bool&)
{
    // Both fades share pageFade_. They can't overlap, because the fade-out starts from a progress
    // tick and those begin only after the fade-in has ended.
    skin::StartFade(Handle(), TIMER_FADE_IN, kFastFadeMs, pageFade_);
    return 0;
}

LRESULT ThirdMainDlg::OnTimer(UINT, WPARAM wParam, LPARAM, bool&)
{
    HWND window = Handle();
    switch (wParam) {
    case TIMER_FADE_IN:
        if (PageFadeTick(window, TIMER_FADE_IN, pageFade_))
            SetTimer(window, TIMER_PROGRESS_TICK, kProgressTickMs, nullptr);
        break;
    case TIMER_PROGRESS_TICK:
        ProgressStep();
        break;
    case TIMER_FADE_OUT_HIDE:
        if (PageFadeTick(window, TIMER_FADE_OUT_HIDE, pageFade_))
            EndInstall();
        break;
    default:
        break;
    }
    return 0;
}

// Left fully transparent behind the notice or the message, whose end ends the
// process. An install that could not write everything it needs is never
// shown as done, nor is its client started: the user is told to run the
// installer again, which finishes it.
void ThirdMainDlg::EndInstall()
{
    const Unfinished unfinished = UnfinishedSoFar();
    if (unfinished.count == 0) {
        CFinishDlg finish;
        finish.DoModal(GetActiveWindow());
        return;
    }
    TraceOutcome(ZK_INSTALL_TRACE_WORD_W, CompletionOutcome(unfinished));
    skin::ShowMessage(kInstallIncomplete);
    EndWizardProcess();
}

void ThirdMainDlg::ProgressStep()
{
    // The acquire load pairs with a release store: once the flag reads true, what the storing
    // thread wrote before it is visible here too.
    ProgressTick tick = AdvanceProgress(pace_, InstallDone.load(std::memory_order_acquire));
    // A negative percent means there is no number to report on this tick; the bar is still redrawn
    // below.
    if (tick.percent >= 0) {
        BroadcastProgress(tick.percent);
        ShowPercent(tick.percent);
    }
    // The last tick sets 100 itself, whatever percent it carried. The progress timer is stopped
    // before the fade-out starts, so that no further tick can finish a second time and restart the
    // fade.
    if (tick.finished) {
        HWND window = Handle();
        if (skin::SkinControl* rightEnd = controls_.Find(L"progress"))
            ShowWindow(rightEnd->Handle(), SW_SHOW);
        PaintBar();
        BroadcastProgress(100);
        ShowPercent(100);
        KillTimer(window, TIMER_PROGRESS_TICK);
        skin::StartFade(window, TIMER_FADE_OUT_HIDE, kFastFadeMs, pageFade_);
    }
    PaintBar();
}

void ThirdMainDlg::ShowPercent(int percent)
{
    if (auto* number = controls_.Get<skin::CPercentStatic>(L"percentStatic"))
        number->SetPercent(percent);
}

// Drawn straight onto the window: the moving parts change every step and
// never go through the background.
void ThirdMainDlg::PaintBar()
{
    WindowDc dc(Handle());
    const BarPieces pieces = BarPiecesAt(pace_.barEdge);
    // Stretches the single column sideways only: a fillWidth of 200 repeats it 200 times, while
    // the height stays 13 to 13.
    if (pieces.fillWidth > 0)
        StretchBlt(dc.Get(), pieces.fillLeft, kBarTop, pieces.fillWidth, kBarHeight, fill_.Dc(), 0, 0, 1, kBarHeight,
                   SRCCOPY);
    // A negative headLeft means no head is drawn. headFrame indexes heads_ and so must stay within
    // 0 to 2.
    if (pieces.headLeft >= 0)
        heads_[pace_.headFrame].CopyTo(dc.Get(), pieces.headLeft, kBarTop, kBarHeadWidth, kBarHeight);
}

LRESULT ThirdMainDlg::OnPaint(UINT, WPARAM, LPARAM, bool&)
{
    PaintDc paint(Handle());  // the update region is validated; the bar draws through a window DC of its own
    PaintBar();
    return 0;
}

LRESULT ThirdMainDlg::OnButtonDown(UINT, WPARAM, LPARAM lParam, bool& handled)
{
    return DragByBackground(Handle(), lParam, handled);
}

}  // namespace pages
