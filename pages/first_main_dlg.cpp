#include "pages/first_main_dlg.h"

#include <shellapi.h>

#include "base/com.h"
#include "base/cp936.h"
#include "base/gdi.h"
#include "base/install_dir_checks.h"
#include "base/scoped_handle.h"
#include "base/scoped_lock.h"
#include "engine/directories.h"
#include "engine/free_space.h"
#include "manifest/install_dir_context.h"
#include "pages/page_fades.h"
#include "pages/page_messages.h"
#include "pages/page_texts.h"
#include "pages/path_rules.h"
#include "pages/progress_listeners.h"
#include "pages/quit_dlg.h"
#include "pages/resource_gate.h"
#include "pages/running_client_guard.h"
#include "pages/second_main_dlg.h"
#include "pages/start_report.h"
#include "pages/third_main_dlg.h"
#include "pages/window_setup.h"
#include "pages/wizard_exit.h"
#include "pages/wizard_lock.h"
#include "product/product_names.h"
#include "skin/check_button.h"
#include "skin/common_dlg.h"
#include "skin/fade.h"
#include "skin/image_ids.h"
#include "skin/skin_text.h"
#include "system/registry.h"
#include "system/running_client.h"
#include "winfx/app_module.h"
#include "winfx/center_window.h"

namespace pages {

namespace {

constexpr WORD kTemplate = 129;
constexpr int kPageFontHeight = 12;
constexpr COLORREF kStockCodeColour = RGB(122, 122, 122);
constexpr COLORREF kCreditColour = RGB(150, 150, 150);
constexpr int kPathTop = 284;
constexpr int kCustomButtonTop = 280;
constexpr SIZE kCustomButtonSize = {73, 24};
constexpr UINT kTextFlags = DT_CENTER | DT_VCENTER | DT_SINGLELINE;

const ControlSpec kControls[] = {
    {L"LOGO", ControlClass::AlphaImage, 1000, {13, 13, 233, 48}, skin::kLogo, nullptr, kImageStyle},
    {L"NOTICE", ControlClass::AlphaImage, 1000, {155, 97, 395, 170}, skin::kNoticePicture, nullptr, kImageStyle},
    {L"PngButton", ControlClass::PngButton, 2000, {174, 193, 378, 259}, skin::kMainInstallButton, nullptr,
     kClickableStyle},
    {L"minisizeButton", ControlClass::PngButton, 2001, {480, 13, 510, 33}, skin::kMinimiseButton, nullptr,
     kClickableStyle},
    {L"closeButton", ControlClass::PngButton, 2002, {510, 13, 540, 33}, skin::kCloseButton, nullptr, kClickableStyle},
    {L"checkButton", ControlClass::CheckButton, 2004, {16, 368, 106, 385}, 0,
     L"\u5df2\u9605\u8bfb\u5e76\u540c\u610f", kClickableStyle},  // 已阅读并同意
    {L"protocol", ControlClass::TextButton, 2005, {111, 368, 163, 385}, 0, L"\u8bb8\u53ef\u534f\u8bae",
     kClickableStyle},  // 许可协议
    {L"customInstall", ControlClass::PngButton, 2003, {435, 360, 508, 384}, skin::kCustomInstallButton, nullptr,
     kClickableStyle},
};

// The check box, id 2004, has no row because a click on it starts nothing; AgreementAccepted reads
// its state when an install is asked for.
const Command<FirstMainDlg> kCommands[] = {
    {2000, &FirstMainDlg::QuickInstall},
    {2001, &FirstMainDlg::Minimise},
    {2002, &FirstMainDlg::QuitConfirmation},
    {2003, &FirstMainDlg::CustomInstall},
    {2005, &FirstMainDlg::OpenAgreement},
};

void DrawLine(HDC dc, const wchar_t* text, RECT rect, int weight, COLORREF colour, UINT extraFlags = 0)
{
    skin::SkinFont font(kPageFontHeight, weight);
    // Declared after the font so that it is destroyed first: GDI must not lose a font that is
    // still selected into the dc.
    ScopedSelection selected(dc, font.Get());
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, colour);
    DrawTextW(dc, text, -1, &rect, kTextFlags | extraFlags);
}

DWORD WINAPI CustomPageThread(LPVOID mainPage)
{
    ComApartment apartment;  // the folder picker needs it on this thread
    SecondMainDlg page(static_cast<HWND>(mainPage));
    // GetActiveWindow sees only windows of the calling thread, and this new thread has none yet,
    // so the parent passed here is null. The page knows the main page through its constructor
    // argument instead.
    page.DoModal(GetActiveWindow());
    return 0;
}

}  // namespace

std::span<const ControlSpec> MainPageControls()
{
    return kControls;
}

FirstMainDlg::FirstMainDlg() : Dialog(kTemplate) {}

// Collects the ids from the control table itself, so a new row with a picture is included without
// a change here. The present table gives seven ids: the background and six controls.
std::vector<WORD> MainPageImages()
{
    std::vector<WORD> ids = {skin::kPageBackground};
    for (const ControlSpec& row : kControls)
        if (row.imageId)
            ids.push_back(row.imageId);
    return ids;
}

// The start report waits for this, not for the page's creation: copying and
// starting the report tool beside the page's first paint took the processor
// and the system from it, and the page came up later.
void FirstMainDlg::Appeared()
{
    TheStartReport().Meet(kPageAppeared);
}

bool FirstMainDlg::ProcessWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    static const winfx::MessageHandler<FirstMainDlg> kMessages[] = {
        {WM_INITDIALOG, &FirstMainDlg::OnInitDialog},
        {WM_SHOWWINDOW, &FirstMainDlg::OnShowWindow},
        {WM_TIMER, &FirstMainDlg::OnTimer},
        {WM_LBUTTONDOWN, &FirstMainDlg::OnButtonDown},
        {WM_LBUTTONUP, &FirstMainDlg::OnButtonUp},
        {WM_CLOSE, &FirstMainDlg::OnClose},
        {WM_DESTROY, &FirstMainDlg::OnDestroy},
        {WM_ACTIVATEAPP, &FirstMainDlg::OnNothing},
        {WM_PROGRESS_LISTEN, &FirstMainDlg::OnListen},
        {WM_PROGRESS_UNLISTEN, &FirstMainDlg::OnUnlisten},
        {WM_RESOURCE_CHECK_ENDED, &FirstMainDlg::OnResourceCheckEnded},
        {WM_NULL, &FirstMainDlg::OnWake},
    };
    // The page's own table goes first; the background painter gets a message only when the table
    // has not dealt with it.
    return winfx::RouteMessage(*this, kMessages, message, wParam, lParam, result) ||
           ProcessBackgroundMessage(window, message, wParam, lParam, result);
}

bool FirstMainDlg::PreTranslateMessage(MSG& message)
{
    // Gives the page dialog keyboard handling such as Tab in the modeless loop. A true result
    // means the message is used up and must not be translated or dispatched again.
    return Handle() && IsDialogMessageW(Handle(), &message);
}

LRESULT FirstMainDlg::OnInitDialog(UINT, WPARAM, LPARAM, bool&)
{
    NotifyResourceCheckEnd(Handle());
    HWND client = FindMarkedTopLevel(kClientMainMarker);
    if (client) {
        if (!ResourcesIntact())  // closing the client changes the machine
            return TRUE;
        Appeared();  // its question comes before the page
    }
    if (RunningClientGuardClosing(client))
        EndWizardProcess();

    HWND window = Handle();
    ResizeAtOrigin(window, 550, 400);
    SetCaptionFromCp936(window, g_manifest.WindowTitle);
    skin::MakeLayered(window);
    winfx::CenterWindow(window);
    SetProgramIcons(window);

    if (winfx::MessageLoop* loop = winfx::Module().GetMessageLoop()) {
        loop->AddMessageFilter(this);
        loop->AddIdleHandler(this);
    }

    controls_.CreateAll(window, MainPageControls());
    {
        ScopedLock hold(WizardLock());
        PreviousLocationLookup(g_manifest);  // keeps the resolved directory when nothing is found
    }
    CopyInstallDirTo(savedInstallDir_);
    ComputeDisplayPath();
    PlaceCustomInstallButton();
    return TRUE;
}

// A hide leaves InstallDir alone: the page hides while the custom page or
// the install worker already owns the directory.
LRESULT FirstMainDlg::OnShowWindow(UINT, WPARAM wParam, LPARAM lParam, bool&)
{
    HWND window = Handle();
    // RETURN_TO_MAIN_PAGE is nonzero too, so coming back from another page also passes through
    // here and drops a directory chosen there in favour of the saved one.
    if (wParam) {
        RestoreInstallDirFrom(savedInstallDir_);
        ComputeDisplayPath();
        InvalidateRect(window, nullptr, TRUE);
        PlaceCustomInstallButton();
    }
    if (wParam == RETURN_TO_MAIN_PAGE) {
        POINT at = UnpackReturnPosition(lParam);
        MoveWindow(window, at.x, at.y, 550, 400, TRUE);
        // When the page was hidden, this call sends a plain WM_SHOWWINDOW of its own, so the
        // handler runs once more inside it. The nested run restores the same directory and skips
        // this branch.
        ShowWindow(window, SW_SHOW);
    }
    skin::StartFade(window, TIMER_FADE_IN, kFastFadeMs, pageFade_);
    return 0;
}

LRESULT FirstMainDlg::OnTimer(UINT, WPARAM wParam, LPARAM, bool&)
{
    HWND window = Handle();
    // Has to run before the test below, which reads the counter the tick has advanced.
    bool ended = PageFadeTick(window, wParam, pageFade_);
    if (wParam == TIMER_FADE_IN && pageFade_ > 1)
        Appeared();  // the step just taken set an alpha above 0
    if (!ended)
        return 0;
    // The end of the fade-in needs no action and falls through to the return.
    if (wParam == TIMER_FADE_OUT_HIDE || wParam == TIMER_FADE_OUT_TO_CUSTOM)
        ShowWindow(window, SW_HIDE);
    else if (wParam == TIMER_FADE_OUT_EXIT)
        EndWizardProcess();
    return 0;
}

LRESULT FirstMainDlg::OnButtonDown(UINT, WPARAM, LPARAM lParam, bool& handled)
{
    return DragByBackground(Handle(), lParam, handled);
}

LRESULT FirstMainDlg::OnButtonUp(UINT, WPARAM wParam, LPARAM lParam, bool&)
{
    if (!ResourcesIntact())
        return 0;
    Appeared();
    // An ordinary mouse release with no key held also has wParam 0, but its lParam is the
    // position, y * 65536 + x. On a page 550 wide that is below 550 for y = 0 and at least 65536
    // otherwise, so it cannot equal an id from 2000 to 2005.
    if (wParam == 0)
        RunCommand(*this, kCommands, static_cast<UINT>(lParam));
    return 0;
}

// Closing the window from outside leads to the same question as the close button.
LRESULT FirstMainDlg::OnClose(UINT, WPARAM, LPARAM, bool&)
{
    if (!ResourcesIntact())
        return 0;
    Appeared();
    QuitConfirmation();
    return 0;
}

LRESULT FirstMainDlg::OnDestroy(UINT, WPARAM, LPARAM, bool&)
{
    if (winfx::MessageLoop* loop = winfx::Module().GetMessageLoop()) {
        loop->RemoveMessageFilter(this);
        loop->RemoveIdleHandler(this);
    }
    return 0;
}

LRESULT FirstMainDlg::OnNothing(UINT, WPARAM, LPARAM, bool&)
{
    return 0;
}

LRESULT FirstMainDlg::OnWake(UINT, WPARAM, LPARAM, bool&)
{
    // WM_NULL has no meaning of its own, so posting it is a way to make this thread look at the
    // request to end.
    EndWizardIfAsked();
    return 0;
}

LRESULT FirstMainDlg::OnListen(UINT, WPARAM wParam, LPARAM, bool&)
{
    AddProgressListener(static_cast<uint32_t>(wParam));
    return 0;
}

LRESULT FirstMainDlg::OnUnlisten(UINT, WPARAM wParam, LPARAM, bool&)
{
    RemoveProgressListener(static_cast<uint32_t>(wParam));
    return 0;
}

LRESULT FirstMainDlg::OnResourceCheckEnded(UINT, WPARAM, LPARAM, bool&)
{
    // Called for its effect: a failed check brings up the damage message even if the user has
    // clicked nothing.
    ResourcesIntact();
    return 0;
}

// Every command, the quit included, may start a program or change the
// machine: a click that comes while the check of the carried resources still
// runs waits for its end, and a damaged installer goes no further. False
// when the caller must stop: the damage message is up, and its end ends the
// process.
bool FirstMainDlg::ResourcesIntact()
{
    if (ResourceCheckPassed())
        return true;
    EndDamagedRun();
    return false;
}

bool FirstMainDlg::AgreementAccepted() const
{
    auto* box = controls_.Get<skin::CCheckButton>(L"checkButton");
    // A missing control counts as not accepted.
    return box && box->GetState() == skin::CCheckButton::kChecked;
}

void FirstMainDlg::QuickInstall()
{
    if (RunningClientGuardClosing(FindMarkedTopLevel(kClientMainMarker)))
        EndWizardProcess();
    if (!AgreementAccepted()) {
        skin::ShowMessage(kAgreementNotAccepted);
        return;
    }
    const std::string dir = CurrentInstallDir();
    const std::wstring wide = Cp936ToWide(dir);
    // The command line's directory checks come before anything is created.
    const InstallDirRefusal refusal = CheckInstallDir(dir, InstallDirContextFor(g_manifest)).refusal;
    const wchar_t* refused = DirectoryRefusalText(refusal, kMainDirMissing);
    if (!refused && (dir.empty() || !CreateParentDirectories(wide.c_str())))
        refused = kMainDirMissing;
    if (refused) {
        skin::ShowMessage(refused);
        return;
    }
    if (FreeMegabytes(wide.c_str()) < kRequiredMegabytes) {
        skin::ShowMessage(kMainNoSpace);
        return;
    }
    SendLaterReport(g_manifest.QuickInstallReport);
    SetRunAtStartup(false);
    skin::StartFade(Handle(), TIMER_FADE_OUT_HIDE, kFastFadeMs, pageFade_);
    ThirdMainDlg progress;
    progress.DoModal(GetActiveWindow());
}

void FirstMainDlg::Minimise()
{
    ShowWindow(Handle(), SW_MINIMIZE);
}

void FirstMainDlg::QuitConfirmation()
{
    CQuitDlg quit;
    // IDCANCEL is the answer that means quit; any other result keeps the page.
    if (quit.DoModal(Handle()) != IDCANCEL)
        return;
    BroadcastProgress(kProgressAbandoned);
    // The process ends when this fade does, in OnTimer, after the listeners have been told.
    skin::StartFade(Handle(), TIMER_FADE_OUT_EXIT, kFastFadeMs, pageFade_);
}

void FirstMainDlg::CustomInstall()
{
    if (!AgreementAccepted()) {
        skin::ShowMessage(kAgreementNotAccepted);
        return;
    }
    SetRunAtStartup(true);  // the custom page sets it from its own box before installing
    skin::StartFade(Handle(), TIMER_FADE_OUT_TO_CUSTOM, kFastFadeMs, pageFade_);
    // Closing the handle does not stop the thread, which lives until the custom page returns.
    ScopedHandle thread(CreateThread(nullptr, 0, CustomPageThread, Handle(), 0, nullptr));  // nobody waits for it
}

void FirstMainDlg::OpenAgreement()
{
    std::wstring url = Cp936ToWide(g_manifest.AgreementUrl ? g_manifest.AgreementUrl : "");
    if (url.size() > 2047)
        url.resize(2047);
    ShellExecuteW(nullptr, L"open", url.c_str(), nullptr, nullptr, SW_SHOWNORMAL);  // a page that cannot open is not reported
}

// Measures with a font of the height that PaintOverBackground draws with. The two must stay equal,
// or the text no longer matches the rectangle and button position worked out from its size.
void FirstMainDlg::ComputeDisplayPath()
{
    HWND window = Handle();
    WindowDc dc(window);
    skin::SkinFont font(kPageFontHeight);
    ScopedSelection selected(dc.Get(), font.Get());
    displayPath_ = FitDisplayPath(Cp936ToWide(CurrentInstallDir()), [&dc](const std::wstring& text) {
        SIZE size = {};
        GetTextExtentPoint32W(dc.Get(), text.c_str(), static_cast<int>(text.size()), &size);
        return size;
    });
}

void FirstMainDlg::PlaceCustomInstallButton()
{
    // The button follows the right end of the centred path. A width of 100 puts it at 244 + 50 =
    // 294, nine pixels past the text rectangle's edge at 285; the widest path, 300, puts it at
    // 394.
    if (skin::SkinControl* button = controls_.Find(L"customInstall"))
        MoveWindow(button->Handle(), 244 + displayPath_.size.cx / 2, kCustomButtonTop, kCustomButtonSize.cx,
                   kCustomButtonSize.cy, TRUE);
}

void FirstMainDlg::PaintOverBackground(HDC dc)
{
    const SIZE size = displayPath_.size;
    DrawLine(dc, displayPath_.text.c_str(), {234 - size.cx / 2, kPathTop, 235 + size.cx / 2, kPathTop + size.cy},
             FW_DONTCARE, kBandTextColour);
    DrawLine(dc, L"(\u80a1\u7968\u4ee3\u7801\uff1a" ZK_STOCK_CODE_W L")", {415, 370, 530, 385}, FW_DONTCARE,
             kStockCodeColour);
    // The bold credit is wider than its place: drawn whole, centred on the place's centre.
    DrawLine(dc, ZK_PRODUCT_NAME_W L"\u79d1\u6280\u8363\u8a89\u51fa\u54c1", {310, 370, 410, 385}, FW_BOLD, kCreditColour,
             DT_NOCLIP);
}

}  // namespace pages
