#include <windows.h>

#include "engine/install_dir.h"
#include "engine/usage_report.h"
#include "entry/installer_main.h"
#include "manifest/install_manifest.h"
#include "pages/common_dlg.h"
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

}  // namespace

int RunGui(LPWSTR, int showCommand)
{
    ResolveInstallDir(g_manifest.InstallDir);
    if (AnotherInstanceRuns()) {
        pages::ShowMessage(pages::kAlreadyRunning);
        return 0;
    }
    SendUsageReport(g_manifest.StartInstallReport);
    return pages::RunWizard(showCommand);
}
