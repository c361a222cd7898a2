#include "entry/installer_main.h"

#include <commctrl.h>
#include <objbase.h>

#include <cstdlib>

#include "engine/install_dir.h"
#include "engine/launch.h"
#include "engine/usage_report.h"
#include "entry/run_mode.h"
#include "install/install_worker.h"
#include "manifest/install_manifest.h"
#include "winfx/app_module.h"

namespace {

constexpr int kExitCode = 2;

int RunSilent(const RunPlan& plan)
{
    InstallManifest& m = g_manifest;
    if (plan.mode == RunMode::SilentGivenDirectory) {
        SendUsageReport(m.StartInstallReport);
        DirectoryArgumentToSlot(plan.directory, m.InstallDir);  // checked before any work
        ReplaceQuestionMarks(m.InstallDir);
    } else {
        ResolveInstallDir(m.InstallDir);
        SendUsageReport(m.StartInstallReport);
    }
    m.RunAtStartup = false;
    StartInstallWorker(plan.allowShortcuts);
    WaitForInstallDone();
    if (plan.launchClient)
        LaunchClient(m, L"zelkor.exe");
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
    INITCOMMONCONTROLSEX controls = {8, ICC_BAR_CLASSES};
    if (init)
        init(&controls);
}

void RunGuiMode(HINSTANCE instance, LPWSTR commandLine, int showCommand)
{
    CoInitialize(nullptr);
    DefWindowProcW(nullptr, 0, 0, 0);
    InitCommonControlClasses();
    winfx::Module().Init(instance);
    RunGui(commandLine, showCommand);
    winfx::Module().Term();
    CoUninitialize();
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
    Slot checked;
    if (plan.mode == RunMode::SilentGivenDirectory && !DirectoryArgumentToSlot(plan.directory, checked))
        return kExitCode;  // refused before any work: too long, or a double quote in it
    return RunSilent(plan);
}
