#include <windows.h>

#include "engine/install_dir.h"
#include "engine/usage_report.h"
#include "entry/installer_main.h"
#include "manifest/install_manifest.h"

namespace {

constexpr wchar_t kSingleInstanceMutex[] = L"OnlyOneSYL";
constexpr wchar_t kAlreadyRunning[] = L"Zelkor\u5b89\u88c5\u7a0b\u5e8f\u5df2\u7ecf\u5728\u8fd0\u884c\n\u53ea\u80fd\u8fd0\u884c\u4e00\u4e2a";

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

int RunGui(LPWSTR, int)
{
    ResolveInstallDir(g_manifest.InstallDir);
    if (AnotherInstanceRuns()) {
        MessageBoxW(GetActiveWindow(), kAlreadyRunning, nullptr, MB_OK);
        return 0;
    }
    SendUsageReport(g_manifest.StartInstallReport);
    // The wizard pages start here once they exist; until then a GUI run ends
    // after its start report.
    return 0;
}
