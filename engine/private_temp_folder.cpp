#include "engine/private_temp_folder.h"

#include <sddl.h>

#include <cstdio>
#include <memory>

const char kPrivateFolderSecurity[] = "D:P(A;OICI;FA;;;SY)(A;OICI;FA;;;BA)";

namespace {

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

}  // namespace

std::string PrivateFolderName(const std::string& tempDirectory, const char* prefix, unsigned number)
{
    char name[24];
    std::snprintf(name, sizeof name, "%.8s%X", prefix, number);
    return tempDirectory + name;
}

std::string CreatePrivateTempFolder(const char* prefix)
{
    std::string tempDirectory = TempDirectory();
    if (tempDirectory.empty())
        return {};
    PSECURITY_DESCRIPTOR raw = nullptr;
    if (!ConvertStringSecurityDescriptorToSecurityDescriptorA(kPrivateFolderSecurity, SDDL_REVISION_1, &raw, nullptr))
        return {};
    SecurityDescriptor descriptor(raw);
    SECURITY_ATTRIBUTES security = {sizeof security, descriptor.get(), FALSE};

    unsigned number = GetTickCount() ^ (GetCurrentProcessId() << 16);
    for (unsigned attempt = 0; attempt < kFolderAttempts; ++attempt, ++number) {
        std::string path = PrivateFolderName(tempDirectory, prefix, number);
        if (CreateDirectoryA(path.c_str(), &security))
            return path;
        // A name that is taken, by anybody, is never used: only a folder made here is fresh.
        if (GetLastError() != ERROR_ALREADY_EXISTS)
            return {};
    }
    return {};
}

HANDLE HoldFolder(const std::string& path)
{
    return CreateFileA(path.c_str(), FILE_LIST_DIRECTORY, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                       FILE_FLAG_BACKUP_SEMANTICS, nullptr);
}

bool DeleteAtNextStart(const std::string& path)
{
    return MoveFileExA(path.c_str(), nullptr, MOVEFILE_DELAY_UNTIL_REBOOT) != 0;
}
