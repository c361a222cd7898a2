#include "engine/usage_report.h"

#include <windows.h>
#include <sddl.h>

#include <cstdio>
#include <memory>

#include "base/cp936.h"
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

std::string TempDirectory()
{
    char path[MAX_PATH];
    DWORD n = GetTempPathA(MAX_PATH, path);
    return n > 0 && n < MAX_PATH ? std::string(path, n) : std::string();
}

// The tool's path quoted, so a temporary directory with spaces still names one file.
std::string ReportCommandLine(const std::string& toolPath, const std::string& argument)
{
    return "\"" + toolPath + "\" " + argument;
}

// The temporary directory (ending in '\\'), "Ver" and the number in hexadecimal.
std::string ReportFolderName(const std::string& tempDirectory, unsigned number)
{
    char name[16];
    std::snprintf(name, sizeof name, "Ver%X", number);
    return tempDirectory + name;
}

// A fresh folder for one report, made here and now with the restricted access
// list; empty when none could be made.
std::string CreateReportFolder(const std::string& tempDirectory)
{
    PSECURITY_DESCRIPTOR raw = nullptr;
    if (!ConvertStringSecurityDescriptorToSecurityDescriptorA(kReportFolderSecurity, SDDL_REVISION_1, &raw, nullptr))
        return {};
    SecurityDescriptor descriptor(raw);
    SECURITY_ATTRIBUTES security = {sizeof security, descriptor.get(), FALSE};

    unsigned number = GetTickCount() ^ (GetCurrentProcessId() << 16);
    for (unsigned attempt = 0; attempt < kFolderAttempts; ++attempt, ++number) {
        std::string path = ReportFolderName(tempDirectory, number);
        if (CreateDirectoryA(path.c_str(), &security))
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
HANDLE HoldFolder(const std::string& path)
{
    return CreateFileA(path.c_str(), FILE_LIST_DIRECTORY, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                       FILE_FLAG_BACKUP_SEMANTICS, nullptr);
}

void DeleteAtNextStart(const std::string& path)
{
    // Refused without administrator rights: the copy then stays until someone removes it.
    MoveFileExA(path.c_str(), nullptr, MOVEFILE_DELAY_UNTIL_REBOOT);
}

}  // namespace

void SendUsageReport(const char* argument)
{
    std::string tempDirectory = TempDirectory();
    std::string folder = tempDirectory.empty() ? std::string() : CreateReportFolder(tempDirectory);
    if (folder.empty())
        return;  // the report is lost rather than run from a place others can change
    ScopedHandle held(HoldFolder(folder));
    char tool[MAX_PATH];
    bool copied = held.valid() && GetTempFileNameA(folder.c_str(), "Ver", 0, tool) != 0;
    if (copied) {
        PayloadWriter(kReportToolId, kReportToolType, Cp936ToWide(tool).c_str());  // an empty copy fails to start
        DeleteAtNextStart(tool);
    }
    DeleteAtNextStart(folder);  // after its file: deletions at start run in the order they were asked for
    if (copied)
        RunCommandNarrow(ReportCommandLine(tool, argument).c_str());
}
