#include <windows.h>

#include "base/scoped_handle.h"

#include "engine/install_dir.h"
#include "engine/resource_check.h"
#include "engine/usage_report.h"
#include "entry/installer_main.h"
#include "manifest/install_manifest.h"
#include "skin/common_dlg.h"
#include "pages/page_texts.h"
#include "pages/resource_gate.h"
#include "pages/wizard_flow.h"

namespace {

constexpr wchar_t kSingleInstanceMutex[] = L"OnlyOneSYL";

// A second GUI instance is refused for as long as the first one lives; the
// first keeps its mutex handle open until the process ends.
bool AnotherInstanceRuns()
{
    ScopedHandle mutex(CreateMutexW(nullptr, FALSE, kSingleInstanceMutex));
    if (mutex.valid() && GetLastError() == ERROR_ALREADY_EXISTS)
        return true;
    mutex.release();  // held open until the process ends
    return false;
}

// Sent only once the carried resources have passed their check: a damaged
// installer starts no program, the report tool included.
DWORD WINAPI SendStartReport(LPVOID)
{
    if (pages::ResourceCheckPassed())
        SendUsageReport(g_manifest.StartInstallReport);
    return 0;
}

bool g_startReportSent = false;  // main thread only

// The start report goes out once the main page is on screen, not before it:
// copying and starting the report tool beside the page's first paint took
// the processor and the system from it, and the page came up later. Not
// waited for either: the tool's start and wait would hold the page back.
void SendStartReportInBackground()
{
    g_startReportSent = true;
    ScopedHandle report(CreateThread(nullptr, 0, SendStartReport, nullptr, 0, nullptr));
    if (!report.valid())
        SendStartReport(nullptr);
}

}  // namespace

int RunGui(LPWSTR, int showCommand)
{
    ResolveInstallDir(g_manifest.InstallDir);
    if (AnotherInstanceRuns()) {
        skin::ShowMessage(pages::kAlreadyRunning);
        return 0;
    }
    pages::StartResourceCheck(GetModuleHandleW(nullptr), CarriedResources());
    int exitCode = pages::RunWizard(showCommand, SendStartReportInBackground);
    if (!g_startReportSent)
        SendStartReport(nullptr);  // the page never came up: the start is reported all the same
    return exitCode;
}
