#include "entry/installer_main.h"

#include <commctrl.h>
#include <objbase.h>

#include <cstdlib>
#include <string>

#include "base/com.h"
#include "base/cp936.h"
#include "base/install_dir_checks.h"
#include "base/step_trace.h"
#include "engine/install_dir.h"
#include "engine/resource_check.h"
#include "engine/usage_report.h"
#include "entry/run_mode.h"
#include "install/install_worker.h"
#include "manifest/install_dir_context.h"
#include "manifest/install_manifest.h"
#include "pages/wizard_flow.h"
#include "skin/skin_image.h"
#include "winfx/app_module.h"

namespace {

constexpr int kExitCode = 2;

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
// when it is refused, and the trace says why ("refused switch /NORESTART").
std::string SilentInstallDir(const RunPlan& plan, InstallManifest& m)
{
    std::string dir;
    InstallDirContext context = InstallDirContextFor(m);
    FolderVerdict verdict;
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
    OutputDebugStringW(JoinArguments(argc, argv).c_str());

    RunPlan plan = ChooseRunMode(argc, argv, g_manifest.LaunchAfterInstall);
    if (plan.mode == RunMode::Gui) {
        RunGuiMode(instance, commandLine, showCommand);
        return kExitCode;
    }
    // Both only read: the check of the carried resources runs on a second
    // processor while the directory is checked, and the run waits for it
    // only once the directory has passed.
    ResourceCheckOnThread check(instance, CarriedResources());
    std::string dir = SilentInstallDir(plan, g_manifest);
    if (dir.empty())
        return kExitCode;  // refused before any work and before the start report
    if (!check.Intact())
        return kExitCode;  // a damaged installer: nothing written, deleted, registered or started
    return RunSilent(plan, dir);
}
