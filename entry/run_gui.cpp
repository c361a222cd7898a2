#include <windows.h>

#include "engine/install_dir.h"
#include "engine/usage_report.h"
#include "entry/installer_main.h"
#include "manifest/install_manifest.h"
#include "skin/common_dlg.h"
#include "pages/page_texts.h"
#include "pages/wizard_flow.h"

namespace {

constexpr wchar_t kSingleInstanceMutex[] = L"OnlyOneSYL";

// A second GUI instance is refused for as long as the first one lives; the
// first keeps its mutex handle open until the process ends.
bool AnotherInstanceRuns()
{
    HANDLE mutex = CreateMutexW(nullptr, FALSE, kSingleInstanceMutex);
    if (mutex && GetLastError() == ERROR_ALREADY_EXISTS) {
        CloseHandle(mutex);
        return true;
    }
    return false;
}

DWORD WINAPI SendStartReport(LPVOID)
{
    SendUsageReport(g_manifest.StartInstallReport);
    return 0;
}

}  // namespace

int RunGui(LPWSTR, int showCommand)
{
    ResolveInstallDir(g_manifest.InstallDir);
    if (AnotherInstanceRuns()) {
        skin::ShowMessage(pages::kAlreadyRunning);
        return 0;
    }
    // Sent before the main page opens, but not waited for: the report tool's
    // start and its wait would hold the page back.
    HANDLE report = CreateThread(nullptr, 0, SendStartReport, nullptr, 0, nullptr);
    if (report)
        CloseHandle(report);
    else
        SendStartReport(nullptr);
    return pages::RunWizard(showCommand);
}
