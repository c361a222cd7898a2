#include "uninstall/self_copy.h"

#include <windows.h>

#include "base/scoped_handle.h"
#include "base/step_trace.h"
#include "engine/private_temp_folder.h"
#include "product/product_names.h"
#include "uninstall/file_removal.h"
#include "uninstall/uninstall_run.h"

namespace {

constexpr wchar_t kCopyFolderPrefix[] = L"Uni";

std::wstring FileNameOf(const std::wstring& path)
{
    size_t slash = path.find_last_of(L'\\');
    return slash == std::wstring::npos ? path : path.substr(slash + 1);
}

void Trace(const std::wstring& step)
{
    TraceLine(ZK_UNINSTALL_TRACE_WORD_W, step);
}

// The pipe of an original waiting for this copy's exit code, or nullptr.
// A pipe alone proves nothing: a tool that captures the uninstaller's output
// hands it one too, and the copy's duties (the install's Uninstall.exe moved
// beside it, its own folder deleted at the next start) would then fall on
// whatever folder the tool started it from. A copy runs from a private
// folder its original made in the temporary directory.
HANDLE OriginalsPipe()
{
    if (!IsPrivateFolderName(FolderOf(OwnProgramPath()), TempDirectory(), kCopyFolderPrefix))
        return nullptr;
    HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
    if (!output || output == INVALID_HANDLE_VALUE || GetFileType(output) != FILE_TYPE_PIPE)
        return nullptr;
    return output;
}

}  // namespace

std::wstring OwnProgramPath()
{
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        DWORD n = GetModuleFileNameW(nullptr, &path[0], static_cast<DWORD>(path.size()));
        if (n == 0)
            return {};
        if (n < path.size())
            return path.substr(0, n);
        path.resize(path.size() * 2);
    }
}

int RunFromPrivateCopy(const std::wstring& ownPath, const std::wstring& installDir, bool silent)
{
    const PrivateTempFolder held(kCopyFolderPrefix);  // held until the copy has run
    const std::wstring& folder = held.path();
    if (!held.valid()) {
        Trace(L"failed no private temporary folder");
        NoteUninstallCause(L"incomplete 1 private-copy");
        return kExitFailed;
    }
    // While it waits, nothing of this program may keep the install directory
    // in use. Should the change fail, the copy still runs: the one it starts
    // leaves the folder itself, and the folder held is reported as in use.
    if (!SetCurrentDirectoryW(folder.c_str()))
        Trace(FailureTraceText(L"working directory", folder, GetLastError()));
    const std::wstring copy = folder + L"\\" + FileNameOf(ownPath);
    bool copied = CopyFileW(ownPath.c_str(), copy.c_str(), TRUE);
    if (copied)
        DeleteAtNextStart(copy);
    DeleteAtNextStart(folder);  // after its file: deletions at start run in the order they were asked for
    if (!copied) {
        Trace(L"failed copy " + copy);
        NoteUninstallCause(L"incomplete 1 private-copy " + copy);
        return kExitFailed;
    }

    SECURITY_ATTRIBUTES inheritable = {sizeof inheritable, nullptr, TRUE};
    HANDLE readEnd = nullptr, writeEnd = nullptr;
    if (!CreatePipe(&readEnd, &writeEnd, &inheritable, 0))
        return kExitFailed;
    ScopedHandle reader(readEnd), writer(writeEnd);
    SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);

    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdOutput = writeEnd;
    PROCESS_INFORMATION started = {};
    std::wstring commandLine = WorkerCommandLine(copy, silent, installDir);
    // The copy's current directory is its own folder: nothing keeps the install directory in use.
    BOOL running = CreateProcessW(copy.c_str(), &commandLine[0], nullptr, nullptr, TRUE, 0, nullptr,
                                  folder.c_str(), &startup, &started);
    writer.reset();  // only the copy holds the write end now: its end closes the pipe
    if (!running) {
        Trace(L"failed start " + copy);
        NoteUninstallCause(L"incomplete 1 private-copy " + copy);
        return kExitFailed;
    }
    ScopedHandle process(started.hProcess), thread(started.hThread);
    Trace(L"copy " + copy);

    int reported = kExitFailed;
    DWORD read = 0;
    if (ReadFile(readEnd, &reported, sizeof reported, &read, nullptr) && read == sizeof reported) {
        // Then the words of its outcome, up to the pipe's end: this run's outcome line says what the copy's says.
        std::wstring outcome;
        wchar_t part[128];
        while (ReadFile(readEnd, part, sizeof part, &read, nullptr) && read > 0)
            outcome.append(part, read / sizeof(wchar_t));
        if (!outcome.empty())
            NoteUninstallCause(outcome);
        return reported;
    }
    // Ended, or crashed, before its run was over: its status is no outcome of an uninstall.
    WaitForSingleObject(process.get(), INFINITE);
    DWORD status = 0;
    GetExitCodeProcess(process.get(), &status);
    Trace(L"failed copy ended without its exit code, status " + std::to_wstring(status));
    NoteUninstallCause(L"incomplete 1 private-copy " + copy);
    return kExitFailed;
}

void ReportExitCodeToOriginal(int exitCode)
{
    HANDLE output = OriginalsPipe();
    if (!output)
        return;
    ScopedHandle pipe(output);  // closed once written: the original then reads the pipe's end
    DWORD written = 0;
    WriteFile(pipe.get(), &exitCode, sizeof exitCode, &written, nullptr);  // a lost report gives the original 1
    const std::wstring outcome = UninstallOutcomeText(exitCode, UninstallCause(), UnfinishedSoFar());
    WriteFile(pipe.get(), outcome.data(), static_cast<DWORD>(outcome.size() * sizeof(wchar_t)), &written, nullptr);
    SetStdHandle(STD_OUTPUT_HANDLE, nullptr);
}

void RemoveOriginalFile(const std::wstring& path, RemovalLedger& ledger)
{
    const std::wstring copyFolder = FolderOf(OwnProgramPath());
    if (OriginalsPipe() && !copyFolder.empty() && GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES) {
        const std::wstring parked = copyFolder + L"\\original-" + FileNameOf(path);
        if (MoveFileExW(path.c_str(), parked.c_str(), MOVEFILE_REPLACE_EXISTING)) {
            ledger.Step(L"moved " + path + L" to " + parked);
            ledger.Removed(path);
            // Deletions at the next start run in the order asked: the folder's first request came before this file.
            DeleteAtNextStart(parked);
            DeleteAtNextStart(copyFolder);
            return;
        }
        ledger.Step(L"not-moved " + path + L" error " + std::to_wstring(GetLastError()));  // another volume: deleted at restart
    }
    RemoveFileOrSchedule(path, ledger);
}
