#include "entry/installer_main.h"

#include <commctrl.h>
#include <objbase.h>

#include <cstdlib>

#include "engine/install_dir.h"
#include "engine/install_worker.h"
#include "engine/launch.h"
#include "engine/usage_report.h"
#include "entry/install_manifest.h"
#include "entry/run_mode.h"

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
        LaunchClient(L"zelkor.exe");
    return kExitCode;
}

void RunGuiMode(LPWSTR commandLine, int showCommand)
{
    CoInitialize(nullptr);
    DefWindowProcW(nullptr, 0, 0, 0);
    INITCOMMONCONTROLSEX controls = {8, ICC_BAR_CLASSES};
    InitCommonControlsEx(&controls);
    RunGui(commandLine, showCommand);
    CoUninitialize();
}

}  // namespace

int InstallerMain(HINSTANCE, HINSTANCE, LPWSTR commandLine, int showCommand)
{
    const int argc = __argc;
    const wchar_t* const* argv = __wargv;
    OutputDebugStringW(JoinArguments(argc, argv).c_str());

    RunPlan plan = ChooseRunMode(argc, argv, g_manifest.LaunchAfterInstall);
    if (plan.mode == RunMode::Gui) {
        RunGuiMode(commandLine, showCommand);
        return kExitCode;
    }
    Slot checked;
    if (plan.mode == RunMode::SilentGivenDirectory && !DirectoryArgumentToSlot(plan.directory, checked))
        return kExitCode;  // refused before any work: too long, or a double quote in it
    return RunSilent(plan);
}
