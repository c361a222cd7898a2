#include <windows.h>

#include "base/scoped_handle.h"

#include "engine/install_dir.h"
#include "engine/resource_check.h"
#include "entry/installer_main.h"
#include "manifest/install_manifest.h"
#include "product/product_names.h"
#include "skin/common_dlg.h"
#include "pages/page_texts.h"
#include "pages/resource_gate.h"
#include "pages/start_report.h"
#include "pages/wizard_flow.h"

namespace {

constexpr wchar_t kSingleInstanceMutex[] = ZK_INSTALLER_MUTEX_W;

// A second GUI instance is refused for as long as the first one lives; the
// first keeps its mutex handle open until the process ends. A refused
// instance is no start and sends no report.
bool AnotherInstanceRuns()
{
    ScopedHandle mutex(CreateMutexW(nullptr, FALSE, kSingleInstanceMutex));
    if (mutex.valid() && GetLastError() == ERROR_ALREADY_EXISTS)
        return true;
    mutex.release();  // held open until the process ends
    return false;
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
    int exitCode = pages::RunWizard(showCommand);
    // The page never came up: the start is reported all the same, before the process ends.
    pages::TheStartReport().Meet(pages::kPageAppeared);
    pages::TheStartReport().Await(pages::kStartReportBoundMs);
    return exitCode;
}
