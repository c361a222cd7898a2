#include "entry/installer_main.h"

#include <commctrl.h>
#include <objbase.h>

#include <cstdlib>
#include <string>

#include "base/com.h"
#include "base/cp936.h"
#include "base/folder_identity.h"
#include "base/install_dir_checks.h"
#include "base/path_exists.h"
#include "base/run_log.h"
#include "base/run_outcome.h"
#include "base/step_trace.h"
#include "engine/held_files.h"
#include "engine/install_dir.h"
#include "engine/install_space.h"
#include "engine/resource_check.h"
#include "engine/usage_report.h"
#include "engine/worker_paths.h"
#include "entry/run_mode.h"
#include "install/install_worker.h"
#include "manifest/install_dir_context.h"
#include "manifest/install_manifest.h"
#include "pages/wizard_flow.h"
#include "product/product_names.h"
#include "skin/skin_image.h"
#include "system/client_close.h"
#include "system/install_lock.h"
#include "winfx/app_module.h"

namespace {

constexpr int kExitCode = 2;
constexpr wchar_t kTraceWord[] = ZK_INSTALL_TRACE_WORD_W;

// The current directory in code page 936; empty when it cannot be read or
// holds a character the code page lacks (it would arrive as '?' and name
// another folder).
std::string CurrentDirectoryText()
{
    wchar_t directory[MAX_PATH];
    DWORD n = GetCurrentDirectoryW(MAX_PATH, directory);
    if (n == 0 || n >= MAX_PATH)
        return {};
    std::wstring wide(directory, n);
    std::string text = WideToCp936(wide);
    return Cp936ToWide(text) == wide ? text : std::string();
}

// The install directory of a silent run, checked before any work: empty
// when it is refused, and then the verdict says why (so does the trace:
// "refused switch /NORESTART").
std::string SilentInstallDir(const RunPlan& plan, InstallManifest& m, FolderVerdict& verdict)
{
    std::string dir;
    InstallDirContext context = InstallDirContextFor(m);
    // A file in the folder's place would fail every entry, and a second run
    // too: refused before any work (the wizard's pages say so themselves).
    context.guard.fileOnTheWay = FileOnTheWay;
    if (plan.mode == RunMode::SilentGivenDirectory) {
        verdict = InstallDirFromArgument(plan.directory, CurrentDirectoryText(), context, dir);
    } else {
        ResolveInstallDir(m.InstallDir);
        dir = SlotText(m.InstallDir);
        verdict = CheckInstallDir(dir, context);
    }
    if (!verdict.Refused())
        return dir;
    TraceStep((L"refused " + VerdictText(verdict)).c_str());
    return {};
}

// The checked directory as the install will use it, for the space check:
// '?' as the space it becomes, trailing spaces and separators gone.
std::wstring SpaceCheckDir(const std::string& dir)
{
    std::wstring wide = Cp936ToWide(InstallDirAsUsed(dir));
    while (!wide.empty() && (wide.back() == L' ' || wide.back() == L'\\' || wide.back() == L'/'))
        wide.pop_back();
    return wide;
}

// The earlier install's files freed for the new ones: a running client of
// that install (by its image path) is asked to close and ended after the
// wait. Empty when every payload file may be written, otherwise the first
// one still held.
std::wstring FilesFreed(const std::wstring& target)
{
    const std::wstring client = target + L"\\" ZK_CLIENT_FILE_W;
    TraceStep(L"close-client");
    // A folder still to be made (or a file in its place) runs no client and
    // holds no file: a fresh install looks no further. Looking at every
    // window and then at each payload file's name took it some 15 ms under Wine.
    if (!FolderExists(target))
        return {};
    // By where the folder leads, as the uninstaller judges it.
    if (!CloseRunningClient(FinalFolderPath(target), kClientCloseWaitMs,
                            [](const std::wstring& step) { TraceStep(step.c_str()); }))
        return client;
    return FirstHeldFile(PayloadFilePaths(g_manifest, target));
}

int RunSilent(const RunPlan& plan, const std::string& dir)
{
    InstallManifest& m = g_manifest;
    TraceStep(L"start-report");
    if (plan.mode == RunMode::SilentGivenDirectory) {
        SendUsageReport(m.StartInstallReport);
        StoreSlotText(m.InstallDir, dir);  // fits: checked before any work
        ReplaceQuestionMarks(m.InstallDir);
    } else {
        SendUsageReport(m.StartInstallReport);
    }
    m.RunAtStartup = false;
    StartInstallWorker(plan.allowShortcuts);
    WaitForInstallDone();
    if (plan.launchClient)
        LaunchClientWrittenByThisRun(m);
    TraceOutcome(kTraceWord, CompletionOutcome(UnfinishedSoFar()));
    return kExitCode;
}

// The common controls are loaded by name, not imported: the import would be
// resolved before the DLL search is restricted. By name, the application
// manifest still selects version 6.
void InitCommonControlClasses()
{
    using InitFn = BOOL(WINAPI*)(const INITCOMMONCONTROLSEX*);
    HMODULE comctl = LoadLibraryW(L"comctl32.dll");
    auto init = comctl ? reinterpret_cast<InitFn>(reinterpret_cast<void*>(GetProcAddress(comctl, "InitCommonControlsEx")))
                       : nullptr;
    static_assert(sizeof(INITCOMMONCONTROLSEX) == 8, "the 8 bytes the installer has always passed");
    INITCOMMONCONTROLSEX controls = {sizeof controls, ICC_BAR_CLASSES};
    if (init)
        init(&controls);
}

void RunGuiMode(HINSTANCE instance, LPWSTR commandLine, int showCommand)
{
    // Decoded on a second thread while this one starts COM and the common controls.
    skin::PrefetchSkinImages(instance, pages::MainPageImages());
    ComApartment apartment;
    // Kept as the installer always made it: an old window-library start-up call for Windows 9x, harmless now.
    DefWindowProcW(nullptr, 0, 0, 0);
    InitCommonControlClasses();
    winfx::Module().Init(instance);
    RunGui(commandLine, showCommand);
    winfx::Module().Term();
}

}  // namespace

int InstallerMain(HINSTANCE instance, HINSTANCE, LPWSTR commandLine, int showCommand)
{
    const int argc = __argc;
    const wchar_t* const* argv = __wargv;
    const std::wstring noLog = StartRunLog(kTraceWord);
    DebugOutputLine(JoinArguments(argc, argv));
    TraceStep((noLog.empty() ? L"run-log " + RunLogPath() : L"run-log: none, " + noLog).c_str());

    RunPlan plan = ChooseRunMode(argc, argv, g_manifest.LaunchAfterInstall);
    if (plan.mode == RunMode::Gui) {
        RunGuiMode(instance, commandLine, showCommand);
        TraceOutcome(kTraceWord, L"cancelled");  // the main page never came up; every other end has said its own
        return kExitCode;
    }
    FolderVerdict verdict;
    std::string dir;
    DamagedResource damaged;
    {
        // Both only read: the check of the carried resources runs on a second
        // processor while the directory is checked, and the run waits for it
        // only once the directory has passed.
        ResourceCheckOnThread check(instance, CarriedResources());
        dir = SilentInstallDir(plan, g_manifest, verdict);
        if (!dir.empty() && !check.Intact())
            damaged = check.Damaged();
    }  // the check's thread has ended: none of its lines comes after the outcome
    if (dir.empty()) {
        // Refused before any work and before the start report.
        TraceOutcome(kTraceWord, RefusedOutcome(VerdictText(verdict)));
        return kExitCode;
    }
    if (damaged) {
        // A damaged installer: nothing written, deleted, registered or started.
        TraceOutcome(kTraceWord, L"damaged " + damaged.Text());
        return kExitCode;
    }
    // The checks that follow look at the machine, not at the installer: their
    // own step, so that the wait for the verdict ends here.
    TraceStep(L"install-lock");
    if (!TakeInstallLock()) {
        TraceOutcome(kTraceWord, L"busy");  // another install is at work: this one changes nothing
        return kExitCode;
    }
    const std::wstring target = SpaceCheckDir(dir);
    const InstallSpace space = InstallSpaceFor(g_manifest, instance, target);
    if (!space.Enough()) {
        TraceOutcome(kTraceWord, NoSpaceOutcome(space.needed, space.free));  // nothing written
        return kExitCode;
    }
    const std::wstring held = FilesFreed(target);
    if (!held.empty()) {
        TraceOutcome(kTraceWord, L"in-use " + held);  // nothing of the earlier install changed
        return kExitCode;
    }
    return RunSilent(plan, dir);
}
