#include "uninstall/uninstaller.h"

#include <windows.h>

#include "base/cp936.h"
#include "base/run_command.h"
#include "engine/worker_paths.h"
#include "product/product_names.h"
#include "skin/common_dlg.h"
#include "system/client_close.h"
#include "system/uninstall_file_head.h"
#include "uninstall/file_removal.h"
#include "uninstall/removal_ledger.h"
#include "uninstall/removal_plan.h"
#include "uninstall/self_copy.h"
#include "uninstall/system_removal.h"
#include "uninstall/uninstall_commands.h"
#include "uninstall/uninstall_run.h"

namespace {

constexpr size_t kMaxUninstallDataBytes = 64 * 1024;  // far above any edition's record

// "确定要卸载<ProductName>吗？\n将删除<ProductName>及其所有组件"
constexpr wchar_t kConfirmQuestion[] =
    L"\u786e\u5b9a\u8981\u5378\u8f7d" ZK_PRODUCT_NAME_W L"\u5417\uff1f\n\u5c06\u5220\u9664" ZK_PRODUCT_NAME_W L"\u53ca\u5176\u6240\u6709\u7ec4\u4ef6";
// "卸载程序检测到<ProductName>正在运行\n是否关闭程序继续卸载？"
constexpr wchar_t kClientQuestion[] =
    L"\u5378\u8f7d\u7a0b\u5e8f\u68c0\u6d4b\u5230" ZK_PRODUCT_NAME_W L"\u6b63\u5728\u8fd0\u884c\n"
    L"\u662f\u5426\u5173\u95ed\u7a0b\u5e8f\u7ee7\u7eed\u5378\u8f7d\uff1f";
// "<ProductName>已成功卸载"
constexpr wchar_t kDoneNotice[] = ZK_PRODUCT_NAME_W L"\u5df2\u6210\u529f\u5378\u8f7d";
// "<ProductName>已卸载\n部分文件将在重启电脑后删除"
constexpr wchar_t kRestartNotice[] =
    ZK_PRODUCT_NAME_W L"\u5df2\u5378\u8f7d\n\u90e8\u5206\u6587\u4ef6\u5c06\u5728\u91cd\u542f\u7535\u8111\u540e\u5220\u9664";
// "<ProductName>未能完全卸载\n部分文件或设置无法删除"
constexpr wchar_t kFailedNotice[] =
    ZK_PRODUCT_NAME_W L"\u672a\u80fd\u5b8c\u5168\u5378\u8f7d\n\u90e8\u5206\u6587\u4ef6\u6216\u8bbe\u7f6e\u65e0\u6cd5\u5220\u9664";
// "\n安装目录中您的文件已保留"
constexpr wchar_t kUserFilesKept[] = L"\n\u5b89\u88c5\u76ee\u5f55\u4e2d\u60a8\u7684\u6587\u4ef6\u5df2\u4fdd\u7559";

// The product's own uninstall steps, in the edition's order, each program
// from the install directory and quoted as the installer quotes its install
// commands; each is waited for up to 3 s.
void RunProductUninstallSteps(const InstallManifest& m, const std::wstring& dir, RemovalLedger& ledger)
{
    // The record is read from the install directory, so this has to happen before the files are
    // removed.
    const std::string data = ReadUninstallFileBytes(dir + L"\\uninstall.dat", kMaxUninstallDataBytes);
    const std::vector<std::string> steps = UninstallCommandsToRun(data, m);
    std::string slashDir;
    // The directory is converted only when there is something to run. If it has no exact code page
    // form, all the steps are skipped and the rest of the uninstall goes on.
    if (!steps.empty() && !CommandDirOf(dir, slashDir)) {
        ledger.Step(L"refused product-uninstall-steps " + dir + L": not in code page 936");
        return;
    }
    for (const std::string& step : steps) {
        std::wstring commandLine;
        // A line that does not fit together with the directory is skipped alone; the lines after
        // it are still tried.
        if (!QuoteInstallCommand(slashDir.c_str(), step.c_str(), commandLine)) {
            ledger.Step(L"refused run " + Cp936ToWide(step) + L": too long beside the directory");
            continue;
        }
        ledger.Step(L"run " + commandLine);
        RunCommandWide(&commandLine[0]);
    }
}

bool Confirmed(const wchar_t* question, bool silent)
{
    // A silent run counts as a yes and never reaches the message box.
    return silent || skin::ShowMessage(question, MB_YESNO) == IDYES;
}

}  // namespace

std::wstring FinishNoticeText(int exitCode, bool userFilesLeft)
{
    // Any code other than failed or restart gets the success text. A cancelled run must therefore
    // not come here; RunUninstall returns before the notice in that case.
    std::wstring text = exitCode == kExitFailed          ? kFailedNotice
                        : exitCode == kExitRestartNeeded ? kRestartNotice
                                                         : kDoneNotice;
    return userFilesLeft ? text + kUserFilesKept : text;
}

int RunUninstall(const InstallManifest& m, const UninstallDir& dir, bool silent)
{
    const std::wstring& installDir = dir.path;
    RemovalLedger ledger;
    ledger.Step(L"start " + installDir);
    if (!Confirmed(kConfirmQuestion, silent)) {
        ledger.Step(L"cancelled");
        return kExitCancelled;
    }
    if (ClientIsRunning(dir.final) && !Confirmed(kClientQuestion, silent)) {
        ledger.Step(L"cancelled");
        return kExitCancelled;
    }
    if (!CloseRunningClient(dir.final, kClientCloseWaitMs, [&](const std::wstring& step) { ledger.Step(step); })) {
        ledger.Failed(L"close", L"client", ERROR_TIMEOUT);  // still running after the wait and the end request
        NoteUninstallCause(L"in-use " + dir.final + L"\\" ZK_CLIENT_FILE_W);
        return kExitFailed;
    }

    ledger.Step(L"product-uninstall-steps");
    RunProductUninstallSteps(m, installDir, ledger);
    // The uninstaller, its uninstall.dat and the entry that starts it go
    // last, the entry first: cut at any moment, the machine has either the
    // entry with a program that finishes the work, or no entry at all.
    const std::wstring selfFile = Cp936ToWide(m.UninstallProgram);
    ledger.Step(L"files");
    RemoveInstalledFiles(installDir, InstalledFiles(m), {selfFile, kUninstallData}, ledger);
    ledger.Step(L"links");
    RemoveProductLinks(m, installDir, ledger);
    ledger.Step(L"registry");
    RemoveRegistryEntries(installDir, ledger);
    ledger.Step(L"uninstall-entry");
    if (RemoveUninstallEntry(m, installDir, ledger)) {
        ledger.Step(L"uninstaller-and-directory");
        RemoveFileOrSchedule(installDir + L"\\" + kUninstallData, ledger);
        RemoveOriginalFile(installDir + L"\\" + selfFile, ledger);
        RemoveFolderIfEmpty(installDir, ledger);
    } else {
        ledger.Step(L"uninstaller-and-directory: kept, as the entry that starts them stays");
    }

    int exitCode = ExitCodeFor(ledger.Outcome());
    ledger.Step(L"end " + std::to_wstring(exitCode));
    // Every removal is made: the original may end with the whole run's code, while the notice is still up.
    ReportExitCodeToOriginal(exitCode);
    if (!silent)
        skin::ShowMessage(FinishNoticeText(exitCode, !ledger.Left().empty()).c_str());
    return exitCode;
}
