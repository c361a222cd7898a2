#include "pages/second_main_dlg.h"

#include <shlobj.h>
#include <shlwapi.h>

#include "base/cp936.h"
#include "base/install_dir_checks.h"
#include "base/scoped_memory.h"
#include "engine/directories.h"
#include "engine/free_space.h"
#include "manifest/install_dir_context.h"
#include "manifest/install_manifest.h"
#include "pages/page_fades.h"
#include "pages/page_messages.h"
#include "pages/page_texts.h"
#include "pages/path_rules.h"
#include "pages/progress_listeners.h"
#include "pages/quit_dlg.h"
#include "pages/running_client_guard.h"
#include "pages/third_main_dlg.h"
#include "pages/window_setup.h"
#include "pages/wizard_exit.h"
#include "pages/wizard_lock.h"
#include "skin/check_button.h"
#include "skin/common_dlg.h"
#include "skin/fade.h"
#include "skin/image_ids.h"
#include "winfx/center_window.h"

namespace pages {

namespace {

constexpr WORD kTemplate = 130;
constexpr int kPathFontHeight = 16;
// Limits what the user types. EM_LIMITTEXT does not cut text set by the program, so a longer
// stored or picked path still shows whole, and the read buffer is larger for that reason.
constexpr WPARAM kTypingLimit = 99;
constexpr int kPathBoxChars = 260;  // 259 characters and the terminator
constexpr COLORREF kPathColour = RGB(41, 57, 85);

// The push buttons are tied to kCommands by id. The two check boxes have no command: Accept reads
// their state by window name, so "quicklaunch" and "autorun" must stay the same in both places.
const ControlSpec kControls[] = {
    {L"LOGO", ControlClass::AlphaImage, 1000, {13, 13, 233, 48}, skin::kLogo, nullptr, kImageStyle},
    {L"minisizeButton", ControlClass::PngButton, 2001, {480, 13, 510, 33}, skin::kMinimiseButton, nullptr,
     kClickableStyle},
    {L"minisizeButton", ControlClass::PngButton, 2002, {510, 13, 540, 33}, skin::kCloseButton, nullptr,
     kClickableStyle},
    {L"installButton", ControlClass::PngButton, 2008, {350, 230, 494, 278}, skin::kCustomPageInstall, nullptr,
     kClickableStyle},
    {L"installButton", ControlClass::PngButton, 2007, {421, 145, 497, 177}, skin::kBrowseButton, nullptr,
     kClickableStyle},
    {L"quicklaunch", ControlClass::CheckButton, 2010, {105, 215, 240, 230}, 0,
     L"\u81ea\u52a8\u521b\u5efa\u5feb\u6377\u65b9\u5f0f", kClickableStyle},  // 自动创建快捷方式
    {L"autorun", ControlClass::CheckButton, 2009, {105, 240, 240, 255}, 0, L"\u5f00\u673a\u81ea\u52a8\u8fd0\u884c",
     kClickableStyle},  // 开机自动运行
    {L"pathEdit", ControlClass::SystemEdit, kPathBoxId, {118, 152, 412, 175}, 0, L"",
     WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL},
    {L"backButton", ControlClass::PngButton, 2011, {20, 360, 70, 384}, skin::kBackButton, nullptr, kClickableStyle},
};

const Command<SecondMainDlg> kCommands[] = {
    {2001, &SecondMainDlg::Minimise},
    {2002, &SecondMainDlg::QuitConfirmation},
    {2007, &SecondMainDlg::BrowseForFolder},
    {2008, &SecondMainDlg::InstallByButton},
    {2011, &SecondMainDlg::ReturnToMainPage},
};

}  // namespace

std::span<const ControlSpec> CustomPageControls()
{
    return kControls;
}

SecondMainDlg::SecondMainDlg(HWND mainPage) : Dialog(kTemplate), mainPage_(mainPage) {}

bool SecondMainDlg::ProcessWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    static const winfx::MessageHandler<SecondMainDlg> kMessages[] = {
        {WM_INITDIALOG, &SecondMainDlg::OnInitDialog},
        {WM_SHOWWINDOW, &SecondMainDlg::OnShowWindow},
        {WM_TIMER, &SecondMainDlg::OnTimer},
        {WM_LBUTTONDOWN, &SecondMainDlg::OnButtonDown},
        {WM_LBUTTONUP, &SecondMainDlg::OnButtonUp},
        {WM_COMMAND, &SecondMainDlg::OnCommand},
        {WM_CLOSE, &SecondMainDlg::OnClose},
        {WM_CTLCOLOREDIT, &SecondMainDlg::OnColourEdit},
    };
    // The background base sees only the messages that the table above did not take.
    return winfx::RouteMessage(*this, kMessages, message, wParam, lParam, result) ||
           ProcessBackgroundMessage(window, message, wParam, lParam, result);
}

LRESULT SecondMainDlg::OnInitDialog(UINT, WPARAM, LPARAM, bool&)
{
    HWND window = Handle();
    ResizeAtOrigin(window, 550, 400);
    skin::MakeLayered(window);
    winfx::CenterWindow(window, mainPage_);
    SetCaptionFromCp936(window, g_manifest.WindowTitle);
    SetProgramIcons(window);

    controls_.CreateAll(window, CustomPageControls());
    pathBox_ = GetDlgItem(window, kPathBoxId);
    pathFont_ = std::make_unique<skin::SkinFont>(kPathFontHeight);
    SendMessageW(pathBox_, WM_SETFONT, reinterpret_cast<WPARAM>(pathFont_->Get()), TRUE);
    SendMessageW(pathBox_, EM_LIMITTEXT, kTypingLimit, 0);
    ShowInstallDirInBox();
    return TRUE;
}

LRESULT SecondMainDlg::OnShowWindow(UINT, WPARAM, LPARAM, bool&)
{
    skin::StartFade(Handle(), TIMER_FADE_IN, kFastFadeMs, pageFade_);
    return 0;
}

LRESULT SecondMainDlg::OnTimer(UINT, WPARAM wParam, LPARAM, bool&)
{
    HWND window = Handle();
    if (!PageFadeTick(window, wParam, pageFade_))
        return 0;
    // The timer id tells which exit was asked for. A finished fade-in has no branch, as the page
    // simply stays.
    if (wParam == TIMER_FADE_OUT_HIDE)
        ShowWindow(window, SW_HIDE);
    else if (wParam == TIMER_FADE_OUT_EXIT)
        EndWizardProcess();
    else if (wParam == TIMER_FADE_OUT_CLOSE)
        EndDialog(kReturnedToMainPage);
    return 0;
}

LRESULT SecondMainDlg::OnButtonDown(UINT, WPARAM, LPARAM lParam, bool& handled)
{
    return DragByBackground(Handle(), lParam, handled);
}

LRESULT SecondMainDlg::OnButtonUp(UINT, WPARAM wParam, LPARAM lParam, bool&)
{
    if (wParam == 0)
        RunCommand(*this, kCommands, static_cast<UINT>(lParam));
    return 0;
}

LRESULT SecondMainDlg::OnCommand(UINT, WPARAM wParam, LPARAM, bool& handled)
{
    if (LOWORD(wParam) == kPathBoxId && HIWORD(wParam) == EN_CHANGE)
        InvalidateRect(pathBox_, nullptr, TRUE);
    else if (LOWORD(wParam) == IDOK)
        InstallByEnter();
    else
        handled = false;  // IDCANCEL from Esc among them: default processing keeps the page
    return 0;
}

LRESULT SecondMainDlg::OnClose(UINT, WPARAM, LPARAM, bool&)
{
    QuitConfirmation();
    return 0;
}

LRESULT SecondMainDlg::OnColourEdit(UINT, WPARAM wParam, LPARAM, bool&)
{
    SetTextColor(reinterpret_cast<HDC>(wParam), kPathColour);
    // The returned brush fills the box's background; a stock brush must not be deleted by the
    // page.
    return reinterpret_cast<LRESULT>(GetStockObject(WHITE_BRUSH));
}

void SecondMainDlg::Minimise()
{
    ShowWindow(Handle(), SW_MINIMIZE);
}

void SecondMainDlg::QuitConfirmation()
{
    CQuitDlg quit;
    // On IDCANCEL the quit dialog has already sent the cancel report, so only the listeners are
    // told here. The process ends later, when the fade is over.
    if (quit.DoModal(GetActiveWindow()) != IDCANCEL)
        return;
    BroadcastProgress(kProgressAbandoned);
    skin::StartFade(Handle(), TIMER_FADE_OUT_EXIT, kFastFadeMs, pageFade_);
}

// Shows the stored directory, not the typed one, which is how a rejected entry is put back.
void SecondMainDlg::ShowInstallDirInBox()
{
    SetWindowTextW(pathBox_, Cp936ToWide(CurrentInstallDir()).c_str());
}

bool SecondMainDlg::ReadPathBox(std::wstring& typed, std::string& dir)
{
    wchar_t text[kPathBoxChars] = L"";
    GetWindowTextW(pathBox_, text, kPathBoxChars);
    typed = text;
    dir = WideToCp936(typed);
    if (StoreInstallDir(dir))
        return true;
    // Longer than the slot: never cut (a cut path names another folder).
    ShowInstallDirInBox();
    skin::ShowMessage(kCustomDirMissing);
    return false;
}

bool SecondMainDlg::OverwriteAccepted(const std::wstring& typed)
{
    // True for a file of that name as well as for a folder, so the question comes up for both.
    if (!PathFileExistsW(typed.c_str()))
        return true;
    return skin::ShowMessage(kFolderExists, MB_YESNO) != IDNO;
}

// The checks of the command line come before anything is created: a drive
// root or a system folder would let the stale-file step loose on them.
const wchar_t* SecondMainDlg::DirectoryRefused(const std::wstring& typed, const std::string& dir)
{
    if (!StartsWithDriveAndBackslash(dir))
        return kCustomDirMissing;
    const InstallDirContext context = InstallDirContextFor(g_manifest);
    InstallDirRefusal refusal = CheckInstallDir(dir, context).refusal;
    // The Enter route makes the typed folder's parents before the page's own
    // character check names the character: the parents are judged instead.
    if (LeftToThePagesCharacterCheck(refusal, dir))
        refusal = CheckInstallDir(WideToCp936(typed.substr(0, typed.find_last_of(L'\\'))), context).refusal;
    if (const wchar_t* refused = DirectoryRefusalText(refusal, kCustomDirMissing))
        return refused;
    return CreateParentDirectories(typed.c_str()) && !dir.empty() ? nullptr : kCustomDirMissing;
}

bool SecondMainDlg::Checked(const wchar_t* windowName) const
{
    // A name that yields no check button counts as not ticked.
    auto* box = controls_.Get<skin::CCheckButton>(windowName);
    return box && box->GetState() == skin::CCheckButton::kChecked;
}

bool SecondMainDlg::BeginAttempt(void (*trimTrailingBackslash)(std::string&), std::wstring& typed, std::string& dir)
{
    // Asked before the box is read; declining ends the whole process, not just this attempt.
    if (RunningClientGuardTerminating())
        EndWizardProcess();
    if (!ReadPathBox(typed, dir))
        return false;
    // The rules part at a drive root. For "C:\" the button's rule leaves "C:", which then fails
    // the drive-and-backslash test; the Enter rule keeps all 3 bytes, so the text goes on to the
    // shared check. `typed` keeps its backslash in both cases.
    trimTrailingBackslash(dir);
    // The result needs no test: the text is no longer than the one the slot has just taken.
    StoreInstallDir(dir);
    return OverwriteAccepted(typed);
}

// Looks for illegal characters before DirectoryRefused, so a text with both faults gets the
// character message. "D:a|b" has its bar at the fourth character and no backslash after the colon:
// this route names the characters, the Enter route reports the directory.
void SecondMainDlg::InstallByButton()
{
    std::wstring typed;
    std::string dir;
    if (!BeginAttempt(TrimTrailingBackslashForButton, typed, dir))
        return;
    if (IllegalPathCharacters(dir)) {
        skin::ShowMessage(kButtonIllegalCharacters);
        return;
    }
    if (const wchar_t* refused = DirectoryRefused(typed, dir)) {
        skin::ShowMessage(refused);
        return;
    }
    // Exactly the required amount is enough.
    if (FreeMegabytes(typed.c_str()) < kRequiredMegabytes) {
        skin::ShowMessage(kButtonNoSpace);
        return;
    }
    Accept();
}

// The same checks in another order, with its own texts.
void SecondMainDlg::InstallByEnter()
{
    std::wstring typed;
    std::string dir;
    if (!BeginAttempt(TrimTrailingBackslashForEnter, typed, dir))
        return;
    if (const wchar_t* refused = DirectoryRefused(typed, dir)) {
        skin::ShowMessage(refused);
        return;
    }
    if (IllegalPathCharacters(dir)) {
        skin::ShowMessage(kEnterIllegalCharacters);
        return;
    }
    if (FreeMegabytes(typed.c_str()) < kRequiredMegabytes) {
        skin::ShowMessage(kEnterNoSpace);
        return;
    }
    Accept();
}

void SecondMainDlg::Accept()
{
    // Both choices are stored before the progress page opens, because DoModal returns only after
    // that page has ended.
    SetCreateShortcuts(Checked(L"quicklaunch"));
    SetRunAtStartup(Checked(L"autorun"));
    // Only started here. The progress dialog's modal loop dispatches this page's timer messages
    // too, so the page fades and hides while the other is already up.
    skin::StartFade(Handle(), TIMER_FADE_OUT_HIDE, kFastFadeMs, pageFade_);
    ThirdMainDlg progress;
    progress.DoModal(GetActiveWindow());
}

void SecondMainDlg::BrowseForFolder()
{
    BROWSEINFOW browse = {};
    browse.hwndOwner = Handle();
    browse.lpszTitle = L"\u9009\u62e9\u5b89\u88c5\u76ee\u5f55";  // 选择安装目录
    browse.ulFlags = BIF_RETURNONLYFSDIRS;
    PIDLIST_ABSOLUTE item = SHBrowseForFolderW(&browse);
    // The caller owns the item list the shell returns, so it is released on every way out; it is
    // null after a cancel.
    CoTaskMemory owned(item);
    if (item) {
        wchar_t folder[MAX_PATH] = L"";
        if (SHGetPathFromIDListW(item, folder)) {
            // With a subfolder name "App", "D:\" becomes "D:\App" and "D:\Games" becomes
            // "D:\Games\App". Picking only stores the result; the directory checks run when an
            // install is started.
            std::optional<std::string> picked = PickedInstallDir(WideToCp936(folder), g_manifest.InstallSubdirName);
            if (picked)
                StoreInstallDir(*picked);
            else
                skin::ShowMessage(kCustomDirMissing);  // too long to hold: InstallDir stays as it was
        }
    }
    // Runs after a cancel too: typed text that no install attempt has read is replaced by the
    // stored directory.
    ShowInstallDirInBox();
}

void SecondMainDlg::ReturnToMainPage()
{
    RECT rect = {};
    GetWindowRect(Handle(), &rect);
    // Posted, so this page's thread does not wait for the main page's. The window's corner travels
    // along in the LPARAM, letting the main page take over the position.
    PostMessageW(mainPage_, WM_SHOWWINDOW, RETURN_TO_MAIN_PAGE, PackReturnPosition(rect.left, rect.top));
    skin::StartFade(Handle(), TIMER_FADE_OUT_CLOSE, kFastFadeMs, pageFade_);
}

}  // namespace pages
