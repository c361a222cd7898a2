// Uninstall.exe: removes what the installer put on the machine, and nothing else.
#include <windows.h>

#include <string>
#include <vector>

#include "base/com.h"
#include "base/folder_guard.h"
#include "base/folder_identity.h"
#include "base/path_form.h"
#include "base/protected_folders.h"
#include "base/run_log.h"
#include "base/run_outcome.h"
#include "base/scoped_handle.h"
#include "base/step_trace.h"
#include "base/system_library.h"
#include "manifest/install_manifest.h"
#include "product/product_names.h"
#include "skin/common_dlg.h"
#include "system/install_lock.h"
#include "uninstall/file_removal.h"
#include "uninstall/install_proof.h"
#include "uninstall/self_copy.h"
#include "uninstall/uninstall_run.h"
#include "uninstall/uninstaller.h"
#include "winfx/app_module.h"

namespace {

// "无法从该文件夹卸载\n未删除任何内容"
constexpr wchar_t kRefusedNotice[] =
    L"\u65e0\u6cd5\u4ece\u8be5\u6587\u4ef6\u5939\u5378\u8f7d\n\u672a\u5220\u9664\u4efb\u4f55\u5185\u5bb9";
// "卸载程序已在运行\n未删除任何内容"
constexpr wchar_t kAlreadyRunningNotice[] =
    L"\u5378\u8f7d\u7a0b\u5e8f\u5df2\u5728\u8fd0\u884c\n\u672a\u5220\u9664\u4efb\u4f55\u5185\u5bb9";
// "安装程序正在运行\n未删除任何内容"
constexpr wchar_t kInstallRunsNotice[] =
    L"\u5b89\u88c5\u7a0b\u5e8f\u6b63\u5728\u8fd0\u884c\n\u672a\u5220\u9664\u4efb\u4f55\u5185\u5bb9";

void Trace(const std::wstring& step)
{
    TraceLine(ZK_UNINSTALL_TRACE_WORD_W, step);
}

std::vector<std::wstring> Arguments()
{
    std::vector<std::wstring> arguments;
    for (int i = 1; i < __argc; ++i)
        arguments.push_back(__wargv[i]);
    return arguments;
}

int Refuse(const std::wstring& why, bool silent, const std::wstring& outcome, const wchar_t* notice = kRefusedNotice)
{
    Trace(L"refused " + why);
    NoteUninstallCause(outcome);
    if (!silent)
        skin::ShowMessage(notice);
    return kExitFailed;
}

int UninstallerMain()
{
    const UninstallArguments arguments = ParseUninstallArguments(Arguments());
    const std::wstring own = OwnProgramPath();
    if (!arguments.valid || own.empty()) {
        Trace(L"refused command line");  // no notice: a tool, not a user, passes arguments
        NoteUninstallCause(RefusedOutcome(L"switch"));
        return kExitFailed;
    }
    const std::wstring given = NormalPath(arguments.installDir.empty() ? FolderOf(own) : arguments.installDir);
    // Judged as written and by where it leads (a short name, a second drive
    // letter, a link on the way), by the installer's own guard.
    const FolderVerdict verdict = JudgeFolder(given, FolderUse::Removal, MachineFolderGuard());
    std::wstring refusal = verdict.Refused() ? VerdictText(verdict) : std::wstring();
    std::wstring reason = refusal;  // the outcome's: a word first
    if (refusal.empty() && IsLinkPath(given)) {
        refusal = L"a link";
        reason = L"link " + given;
    }
    if (refusal.empty()) {
        refusal = InstallProofRefusal(GatherInstallEvidence(g_manifest, given, own));
        reason = L"not-an-install " + given;
    }
    if (!refusal.empty())
        return Refuse(given + L": " + refusal, arguments.silent, RefusedOutcome(reason));
    // From here on the folder goes by its final path, however it was written
    // (a short name, another letter case): what names it in the registry and
    // in links compares with that. A missing folder keeps its text.
    const std::wstring final = FinalFolderPath(given);
    const UninstallDir dir = {final.empty() ? given : final, final};
    const std::wstring ownFolder = FinalFolderPath(FolderOf(own));
    if (IsSameOrInside(ownFolder.empty() ? own : ownFolder, dir.path))
        return RunFromPrivateCopy(own, dir.path, arguments.silent);
    // One uninstall at a time: a second would remove the same files and keys
    // under the first one's hands, and each would report the other's work.
    ScopedHandle running(CreateMutexW(nullptr, FALSE, kUninstallRunsMutex));
    if (running.valid() && GetLastError() == ERROR_ALREADY_EXISTS)
        return Refuse(L"another uninstall runs", arguments.silent, L"busy", kAlreadyRunningNotice);
    // Nor beside an install, which holds the lock from before its first
    // change until it ends (the wizard from its first page on).
    if (!TakeInstallLock())
        return Refuse(L"an install runs", arguments.silent, L"busy", kInstallRunsNotice);
    // Nothing of this run may keep the install directory in use. Should the
    // change fail, the run still goes on: the folder it holds is left and
    // reported like any folder in use, and the trace says why.
    if (!SetCurrentDirectoryW(FolderOf(own).c_str()))
        Trace(FailureTraceText(L"working directory", FolderOf(own), GetLastError()));
    return RunUninstall(g_manifest, dir, arguments.silent);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, LPWSTR, int)
{
    // Elevated: never load a DLL planted beside the program.
    RestrictDllSearchToSystem();
    const std::wstring noLog = StartRunLog(ZK_UNINSTALL_TRACE_WORD_W);
    Trace(noLog.empty() ? L"run-log " + RunLogPath() : L"run-log: none, " + noLog);
    ComApartment com;  // the shell's verbs and folders
    winfx::Module().Init(instance);
    int exitCode = UninstallerMain();
    ReportExitCodeToOriginal(exitCode);  // a copy that refused, or was cancelled, ends with a report too
    TraceOutcome(ZK_UNINSTALL_TRACE_WORD_W, UninstallOutcomeText(exitCode, UninstallCause(), UnfinishedSoFar()));
    winfx::Module().Term();
    return exitCode;
}
