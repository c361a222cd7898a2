#include "uninstall/self_copy.h"

#include <windows.h>

#include "engine/private_temp_folder.h"
#include "base/scoped_handle.h"
#include "base/step_trace.h"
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
    TraceLine(L"zelkor-uninstall", step);
}

}  // namespace

int RunFromPrivateCopy(const std::wstring& ownPath, const std::wstring& installDir, bool silent)
{
    const PrivateTempFolder held(kCopyFolderPrefix);  // held until the copy has run
    const std::wstring& folder = held.path();
    if (!held.valid()) {
        Trace(L"failed no private temporary folder");
        return kExitFailed;
    }
    const std::wstring copy = folder + L"\\" + FileNameOf(ownPath);
    bool copied = CopyFileW(ownPath.c_str(), copy.c_str(), TRUE);
    if (copied)
        DeleteAtNextStart(copy);
    DeleteAtNextStart(folder);  // after its file: deletions at start run in the order they were asked for
    if (!copied) {
        Trace(L"failed copy " + copy);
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
        return kExitFailed;
    }
    ScopedHandle process(started.hProcess), thread(started.hThread);
    Trace(L"copy " + copy);

    int reported = 0;
    DWORD read = 0;
    if (ReadFile(readEnd, &reported, sizeof reported, &read, nullptr) && read == sizeof reported)
        return reported;
    WaitForSingleObject(process.get(), INFINITE);
    DWORD exitCode = kExitFailed;
    GetExitCodeProcess(process.get(), &exitCode);
    return static_cast<int>(exitCode);
}

void ReportExitCodeToOriginal(int exitCode)
{
    HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
    if (!output || output == INVALID_HANDLE_VALUE || GetFileType(output) != FILE_TYPE_PIPE)
        return;
    DWORD written = 0;
    WriteFile(output, &exitCode, sizeof exitCode, &written, nullptr);  // a lost report leaves the original the copy's end
    ScopedHandle(output).reset();
    SetStdHandle(STD_OUTPUT_HANDLE, nullptr);
}
