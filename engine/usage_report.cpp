#include "engine/usage_report.h"

#include <windows.h>
#include <sddl.h>

#include <cwchar>
#include <memory>
#include <string>

#include "base/run_command.h"
#include "base/scoped_handle.h"
#include "engine/payload.h"

const char kReportFolderSecurity[] = "D:P(A;OICI;FA;;;SY)(A;OICI;FA;;;BA)";

namespace {

constexpr WORD kReportToolId = 3001;
constexpr wchar_t kReportToolType[] = L"EXE";
constexpr unsigned kFolderAttempts = 100;

struct LocalFreeDeleter {
    void operator()(void* memory) const { LocalFree(memory); }
};
using SecurityDescriptor = std::unique_ptr<void, LocalFreeDeleter>;

// UTF-16 from the system to the start: in the system's ANSI code page the
// path would be another code page than 936 on most machines, and a user name
// outside it could not be written at all.
std::wstring TempDirectory()
{
    wchar_t path[MAX_PATH + 1];
    DWORD n = GetTempPathW(MAX_PATH + 1, path);
    return n > 0 && n <= MAX_PATH ? std::wstring(path, n) : std::wstring();
}

// The temporary directory (ending in '\\'), "Ver" and the number in hexadecimal.
std::wstring ReportFolderName(const std::wstring& tempDirectory, unsigned number)
{
    wchar_t name[16];
    swprintf(name, 16, L"Ver%X", number);
    return tempDirectory + name;
}

// A fresh folder for one report, made here and now with the restricted access
// list; empty when none could be made.
std::wstring CreateReportFolder(const std::wstring& tempDirectory)
{
    PSECURITY_DESCRIPTOR raw = nullptr;
    if (!ConvertStringSecurityDescriptorToSecurityDescriptorA(kReportFolderSecurity, SDDL_REVISION_1, &raw, nullptr))
        return {};
    SecurityDescriptor descriptor(raw);
    SECURITY_ATTRIBUTES security = {sizeof security, descriptor.get(), FALSE};

    unsigned number = GetTickCount() ^ (GetCurrentProcessId() << 16);
    for (unsigned attempt = 0; attempt < kFolderAttempts; ++attempt, ++number) {
        std::wstring path = ReportFolderName(tempDirectory, number);
        if (CreateDirectoryW(path.c_str(), &security))
            return path;
        // A name that is taken, by anybody, is never used: only a folder made here is fresh.
        if (GetLastError() != ERROR_ALREADY_EXISTS)
            return {};
    }
    return {};
}

// Held open without delete sharing while the report is written and started,
// the folder cannot be renamed away and replaced by someone else's, which the
// user's rights on the temporary directory would otherwise allow.
HANDLE HoldFolder(const std::wstring& path)
{
    return CreateFileW(path.c_str(), FILE_LIST_DIRECTORY, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                       FILE_FLAG_BACKUP_SEMANTICS, nullptr);
}

void DeleteAtNextStart(const std::wstring& path)
{
    // Refused without administrator rights: the copy then stays until someone removes it.
    MoveFileExW(path.c_str(), nullptr, MOVEFILE_DELAY_UNTIL_REBOOT);
}

}  // namespace

void SendUsageReport(const char* argument)
{
    std::wstring tempDirectory = TempDirectory();
    std::wstring folder = tempDirectory.empty() ? std::wstring() : CreateReportFolder(tempDirectory);
    if (folder.empty())
        return;  // the report is lost rather than run from a place others can change
    ScopedHandle held(HoldFolder(folder));
    wchar_t tool[MAX_PATH];
    bool copied = held.valid() && GetTempFileNameW(folder.c_str(), L"Ver", 0, tool) != 0;
    if (copied) {
        PayloadWriter(kReportToolId, kReportToolType, tool);  // an empty copy fails to start
        DeleteAtNextStart(tool);
    }
    DeleteAtNextStart(folder);  // after its file: deletions at start run in the order they were asked for
    if (copied)
        RunCommandNarrow(tool, argument);
}
