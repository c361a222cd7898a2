#include <windows.h>

#include "base/run_outcome.h"

#include "engine/install_dir.h"
#include "engine/resource_check.h"
#include "entry/installer_main.h"
#include "manifest/install_manifest.h"
#include "pages/page_texts.h"
#include "pages/resource_gate.h"
#include "pages/start_report.h"
#include "pages/wizard_flow.h"
#include "product/product_names.h"
#include "skin/common_dlg.h"
#include "system/install_lock.h"

namespace {

}  // namespace

int RunGui(LPWSTR, int showCommand)
{
    ResolveInstallDir(g_manifest.InstallDir);
    // A second wizard, or one started while a silent install runs, is refused
    // for as long as the first lives. A refused one is no start and sends no report.
    if (!TakeInstallLock()) {
        TraceOutcome(ZK_INSTALL_TRACE_WORD_W, L"busy");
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
